#include "start_up.h"

#include "Unit1.h"
#include "program_icon.h"
#include "project_window.h"

#include "ui/form_builder.h"
#include "ui/qt_translation.h"
#include "ui/settings_file.h"

#include <QApplication>
#include <QScreen>

int runProgram(QApplication& application, const std::function<void(TForm1&)>& beforeShow)
{
    prepareApplication(application);
    const SettingsFileGuard settingsFile;
    const std::unique_ptr<TForm1> built = buildMainWindow();
    TForm1& window = *built;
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

// While the window is built the application's font is the window's: a line
// edit lays out its first, empty text in the application's font before it
// takes its parent's, and the platform's face would be loaded for that
// alone, about a millisecond before the first paint. The menus' popups, the
// boxes and the other windows keep the platform's font, put back as soon as
// the window is built. QGuiApplication's own setter leaves the fonts the
// platform gives single kinds of control (menus, message boxes) as they
// are; QApplication's would drop them.
std::unique_ptr<TForm1> buildMainWindow(WindowServices* services)
{
    const QFont platformFont = QGuiApplication::font();
    QGuiApplication::setFont(form::windowFont());
    auto window = std::make_unique<TForm1>(services, nullptr, TForm1::PageBuilding::FirstPageFirst);
    QGuiApplication::setFont(platformFont);
    return window;
}

void prepareApplication(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("hydrocalc"));
    // The settings (the file dialogs' folders) live under this name.
    QApplication::setOrganizationName(QStringLiteral("hydrocalc"));
    QApplication::setApplicationVersion(QStringLiteral(HYDROCALC_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.hydrocalc.Hydrocalc"));
    QApplication::setWindowIcon(programIcon());
    form::installQtChinese(application);
}

void showMainWindow(TForm1& window)
{
    window.show();
    // Centred on the screen when first shown.
    if (const QScreen* screen = window.screen()) window.move(screen->availableGeometry().center() - window.rect().center());
    window.activateWindow();
}
