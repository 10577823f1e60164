// The peer of the window's start-up: a bare Qt Widgets window with one
// QTabWidget of one page, of the main window's size, ending once that page
// has been painted. Timed by startup-bench.
#include "first_paint.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("生活给水系统"));
    window.setCentralWidget(tabs);
    window.resize(617, 358);
    const bench::FirstPaint firstPaint([&] { return tabs->currentWidget(); }, [] { return true; });
    window.show();
    return QApplication::exec();
}
