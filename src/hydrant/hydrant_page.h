#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class WindowServices;

// The page "消火栓系统": jet flow and pressure at the hydrant outlet.
class HydrantPage : public QWidget {
    Q_OBJECT
public:
    HydrantPage(WindowServices& services, QWidget* parent = nullptr);

    void Button2Click();

    QGroupBox* GroupBox3;
    QComboBox* Cbx1;
    QComboBox* Cbx2;
    QComboBox* Cbx3;
    QComboBox* Cbx4;

private:
    WindowServices& services_;
};
