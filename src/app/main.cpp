#include "Unit1.h"
#include "start_up.h"

#include "ui/settings_file.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    prepareApplication(application);
    const SettingsFileGuard settingsFile;
    TForm1 window;
    showMainWindow(window);
    // A project given on the command line (a double-click on a .hcproj file)
    // opens in the project window; otherwise a recovery copy left by a run
    // that did not end cleanly is offered.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        if (window.projectWindow()->openProject(arguments.at(1))) window.ShowProjectClick();
    } else {
        window.projectWindow()->offerRecoveryCopy();
    }
    return QApplication::exec();
}
