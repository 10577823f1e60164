#pragma once

#include "drainage_command.h"

#include <QWidget>

#include <optional>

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
    // The last calculation run since start, as it ran: what the controls
    // held and what the command did. The calculation book is made from it.
    struct Calculation {
        drainage::DrainageInput input;
        command::Outcome outcome;
    };
    const std::optional<Calculation>& lastCalculation() const { return lastCalculation_; }
    bool Cbw2Change();
    // What the main window's activation does for this page before the first
    // calculation: the default material and size, without presetting the
    // slope and the fullness.
    void setStartupDefaults();
    // What the controls hold, and an input put into them as if typed (the
    // size set without its presets, which only the user's pick runs: the
    // input holds its own slope and fullness).
    drainage::DrainageInput input() const;
    void setInput(const drainage::DrainageInput& input);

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

signals:
    // A calculation of the page ran (its button, or the window's start-up
    // or a project opening it): the book offers each run.
    void calculationRun();

private:
    void buildControls();
    void buildFixtureReference();
    void buildFlowInputs();
    void buildPipeInputs();
    void buildResults();
    void setTabOrders();

    WindowServices& services_;
    std::optional<Calculation> lastCalculation_;
};
