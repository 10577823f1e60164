#pragma once

#include "storm_command.h"

#include <QWidget>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QPushButton;
class QTableWidget;
class WindowServices;

namespace storm {
struct StormRainfallInput;
struct StormSewerInput;
}  // namespace storm

// The page "室外雨水管计算": rainfall intensity and storm flow, and the
// full-bore capacity table of the storm sewers.
class StormPage : public QWidget {
    Q_OBJECT
public:
    StormPage(WindowServices& services, QWidget* parent = nullptr);

    // The sewer grid's headings, which the window's start-up writes before
    // its calculations.
    void setStartupDefaults();
    // What the two groups' boxes hold, and inputs put into them as if typed.
    storm::StormRainfallInput rainfallInput() const;
    storm::StormSewerInput sewerInput() const;
    void setInputs(const storm::StormRainfallInput& rainfall, const storm::StormSewerInput& sewer);
    // Each false when the calculation ended in the general error report.
    bool Button3Click();
    bool Button5Click();
    // The last run of each calculation since start, as it ran: what the
    // boxes held and what the command did. The calculation book is made
    // from them.
    template <class Input>
    struct Calculation {
        Input input;
        command::Outcome outcome;
    };
    using RainfallCalculation = Calculation<storm::StormRainfallInput>;
    using SewerCalculation = Calculation<storm::StormSewerInput>;
    const std::optional<RainfallCalculation>& lastRainfall() const { return lastRainfall_; }
    const std::optional<SewerCalculation>& lastSewer() const { return lastSewer_; }

    QGroupBox* GroupBox2;
    QLabel* Lby1;
    QLineEdit* Edy1;
    QLabel* Lby2;
    QLineEdit* Edy2;
    QLabel* Lby3;
    QLineEdit* Edy3;
    QLabel* Lby4;
    QLineEdit* Edy4;
    QLabel* Lby5;
    QLineEdit* Edy5;
    QLabel* Lby6;
    QLineEdit* Edy6;
    QLabel* Lby7;
    QLineEdit* Edy7;
    QLabel* Lby8;
    QLineEdit* Edy8;
    QPushButton* Button3;
    QLabel* Label16;
    QTextEdit* Memo2;

    QGroupBox* GroupBox7;
    QLabel* Lby9;
    QLineEdit* Edy9;
    QPushButton* Button5;
    QTableWidget* StringGrid2;

signals:
    // A calculation of the page ran (its button, or the window's start-up
    // or a project opening it): the book offers each run.
    void calculationRun();

private:
    void buildRainfallGroup();
    void buildSewerGroup();
    void setTabOrders();
    void connectButtons();

    WindowServices& services_;
    std::optional<RainfallCalculation> lastRainfall_;
    std::optional<SewerCalculation> lastSewer_;
};
