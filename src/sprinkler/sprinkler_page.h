#pragma once

#include <QWidget>

class QGroupBox;
class WindowServices;

// The page "自动喷洒": a sprinkler network read from a data file, solved, and
// written as a fixed-column report.
class SprinklerPage : public QWidget {
    Q_OBJECT
public:
    SprinklerPage(WindowServices& services, QWidget* parent = nullptr);

    QGroupBox* GroupBox11;

private:
    WindowServices& services_;
};
