#pragma once

#include <QWidget>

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
    // Each false when the calculation ended in the general error report.
    bool Button3Click();
    bool Button5Click();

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

private:
    void buildRainfallGroup();
    void buildSewerGroup();
    void setTabOrders();
    void connectButtons();
    storm::StormRainfallInput rainfallInput() const;
    storm::StormSewerInput sewerInput() const;

    WindowServices& services_;
};
