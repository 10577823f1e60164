// The window program started as main starts it, ending once its first page
// has been painted after the activation routine computed every page: the
// start-up a user waits for. Timed by startup-bench.
#include "first_paint.h"

#include "app/Unit1.h"
#include "app/start_up.h"

#include <QApplication>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    prepareApplication(application);
    TForm1 window;
    const bench::FirstPaint firstPaint([&] { return window.PageControl1->currentWidget(); },
                                       [&] { return window.hasActivated(); });
    showMainWindow(window);
    return QApplication::exec();
}
