// The window program started as main starts it, ending once its first page
// has been painted after the activation routine computed it: the start-up
// a user waits for. With --all-pages it then builds the other pages and
// runs the rest of the routine before it ends, as the window does right
// after that first paint. Timed by startup-bench.
#include "first_paint.h"

#include "app/Unit1.h"
#include "app/start_up.h"

#include <QApplication>
#include <QTabWidget>

#include <cstring>
#include <functional>
#include <memory>

int main(int argc, char* argv[])
{
    const bool allPages = argc > 1 && std::strcmp(argv[1], "--all-pages") == 0;
    int qtArgc = 1;  // no project to open
    QApplication application(qtArgc, argv);
    std::unique_ptr<bench::FirstPaint> firstPaint;
    return runProgram(application, [&](TForm1& window) {
        std::function<void()> last;
        if (allPages) last = [&window] { window.finishStartUp(); };
        firstPaint = std::make_unique<bench::FirstPaint>([&window] { return window.PageControl1->currentWidget(); },
                                                         [&window] { return window.hasActivated(); }, last);
    });
}
