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
struct PartialFlow;
}

// The page "室内污水系统": the design drainage flow of a pipe section from its
// fixture units, and the capacity and velocity of a drain pipe running partly
// full, beside a reference table of sanitary fixtures.
class DrainagePage : public QWidget {
    Q_OBJECT
public:
    DrainagePage(WindowServices& services, QWidget* parent = nullptr);

    void Button4Click();
    void Cbw2Change();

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
    void showDesignFlow(double flow);
    void showPipeCapacity(const drainage::PartialFlow& flow, const QString& fullnessText);

    WindowServices& services_;
};
