#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class WindowServices;

// The page "室内污水系统": design drainage flow and partial-flow pipe capacity.
class DrainagePage : public QWidget {
    Q_OBJECT
public:
    DrainagePage(WindowServices& services, QWidget* parent = nullptr);

    void Button4Click();
    void Cbw2Change();

    QGroupBox* GroupBox10;
    QComboBox* Cbw1;
    QComboBox* Cbw2;

private:
    WindowServices& services_;
};
