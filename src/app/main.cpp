#include "Unit1.h"

#include "ui/qt_translation.h"
#include "ui/settings_file.h"
#include "ui/window_services.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hydrocalc"));
    // The settings (the file dialogs' folders) live under this name.
    QApplication::setOrganizationName(QStringLiteral("hydrocalc"));
    QApplication::setApplicationVersion(QStringLiteral(HYDROCALC_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.hydrocalc.Hydrocalc"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/hydrocalc.xpm")));
    const SettingsFileGuard settingsFile;
    form::installQtChinese(application);
    TForm1 window;
    window.show();
    // Centred on the screen when first shown.
    if (const QScreen* screen = window.screen()) window.move(screen->availableGeometry().center() - window.rect().center());
    window.activateWindow();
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
