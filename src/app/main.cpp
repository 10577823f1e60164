#include "Unit1.h"
#include "start_up.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    prepareApplication(application);
    TForm1 window;
    showMainWindow(window);
    return QApplication::exec();
}
