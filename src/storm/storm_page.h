#pragma once

#include <QWidget>

class QGroupBox;
class QTableWidget;
class WindowServices;

// The page "室外雨水管计算": rainfall intensity and storm flow, and the
// full-bore capacity table of the storm sewers.
class StormPage : public QWidget {
    Q_OBJECT
public:
    StormPage(WindowServices& services, QWidget* parent = nullptr);

    void Button3Click();
    void Button5Click();

    QGroupBox* GroupBox2;
    QGroupBox* GroupBox7;
    QTableWidget* StringGrid2;

private:
    WindowServices& services_;
};
