#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class WindowServices;

namespace drainage {
struct DrainageInput;
}

// The page "室内污水系统": the design drainage flow of a pipe section from its
// fixture units, and the capacity and velocity of a drain pipe running partly
// full, beside a reference table of sanitary fixtures.
class DrainagePage : public QWidget {
    Q_OBJECT
public:
    DrainagePage(WindowServices& services, QWidget* parent = nullptr);

    // Each runs its command on what the controls hold and shows the outcome;
    // false when it ended in the general error report.
    bool Button4Click();
    bool Cbw2Change();
    // What the main window's activation does for this page before the first
    // calculation: the default material and size, without presetting the
    // slope and the fullness.
    void setStartupDefaults();

    QGroupBox* GroupBox10;
    QLabel* Lbw1;
    QPlainTextEdit* Memo3;
    QGroupBox* GroupBox12;
    QLabel* Lbw2;
    QLineEdit* edw1;
    QLabel* Lbw3;
    QLineEdit* edw2;
    QLabel* Lbw4;
    QLineEdit* Edw3;
    QGroupBox* GroupBox13;
    QLabel* Lbw5;
    QComboBox* Cbw1;
    QLabel* Lbw6;
    QComboBox* Cbw2;
    QLabel* Lbw7;
    QLineEdit* Edw4;
    QLabel* Lbw8;
    QLineEdit* edw5;
    QGroupBox* GroupBox14;
    QLabel* Lbw9;
    QLineEdit* Edw6;
    QLabel* Lbw10;
    QLineEdit* Edw7;
    QPushButton* Button4;

private:
    void buildControls();
    void buildFixtureReference();
    void buildFlowInputs();
    void buildPipeInputs();
    void buildResults();
    void setTabOrders();
    drainage::DrainageInput input() const;

    WindowServices& services_;
};
