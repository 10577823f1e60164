#include "start_up.h"

#include "Unit1.h"
#include "project_window.h"

#include "ui/qt_translation.h"
#include "ui/settings_file.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int runProgram(QApplication& application, const std::function<void(TForm1&)>& beforeShow)
{
    prepareApplication(application);
    const SettingsFileGuard settingsFile;
    TForm1 window(nullptr, nullptr, TForm1::PageBuilding::FirstPageFirst);
    if (beforeShow) beforeShow(window);
    showMainWindow(window);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        if (window.projectWindow()->openProject(arguments.at(1))) window.ShowProjectClick();
    } else if (ProjectWindow::hasRecoveryCopy()) {
        window.projectWindow()->offerRecoveryCopy();
    }
    return QApplication::exec();
}

void prepareApplication(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("hydrocalc"));
    // The settings (the file dialogs' folders) live under this name.
    QApplication::setOrganizationName(QStringLiteral("hydrocalc"));
    QApplication::setApplicationVersion(QStringLiteral(HYDROCALC_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.hydrocalc.Hydrocalc"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/hydrocalc.xpm")));
    form::installQtChinese(application);
}

void showMainWindow(TForm1& window)
{
    window.show();
    // Centred on the screen when first shown.
    if (const QScreen* screen = window.screen()) window.move(screen->availableGeometry().center() - window.rect().center());
    window.activateWindow();
}
