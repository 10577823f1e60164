#pragma once

#include "hydrant_command.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class WindowServices;

namespace hydrant {
struct HydrantInput;
}

// The page "消火栓系统": the flow of a hydrant's jet and the pressure needed
// at the hydrant outlet for the chosen hose, nozzle and dense-jet length,
// beside excerpts of the fire codes on indoor hydrants.
class HydrantPage : public QWidget {
    Q_OBJECT
public:
    HydrantPage(WindowServices& services, QWidget* parent = nullptr);

    // The selections the window's start-up makes before its calculations.
    void setStartupDefaults();
    // What the controls hold, and an input put into them as if typed.
    hydrant::HydrantInput input() const;
    void setInput(const hydrant::HydrantInput& input);
    // False when the calculation ended in the general error report.
    bool Button2Click();
    // The last calculation run since start, as it ran: what the controls
    // held and what the command did. The calculation book is made from it.
    struct Calculation {
        hydrant::HydrantInput input;
        command::Outcome outcome;
    };
    const std::optional<Calculation>& lastCalculation() const { return lastCalculation_; }

    QGroupBox* GroupBox3;
    QLabel* Label6;
    QPlainTextEdit* Memo1;
    QGroupBox* GroupBox4;
    QLabel* Lbx1;
    QComboBox* Cbx1;
    QLabel* Lbx2;
    QComboBox* Cbx2;
    QLabel* Lbx3;
    QComboBox* Cbx3;
    QLabel* Lbx4;
    QComboBox* Cbx4;
    QLabel* Lbx5;
    QLineEdit* edx1;
    QPushButton* Button2;
    QLabel* Lbx6;
    QLineEdit* Edx2;

signals:
    // A calculation of the page ran (its button, or the window's start-up
    // or a project opening it): the book offers each run.
    void calculationRun();

private:
    void buildControls();
    void buildCodeExcerpts();
    void buildHoseAndNozzleSelectors();
    void setTabOrders();

    WindowServices& services_;
    std::optional<Calculation> lastCalculation_;
};
