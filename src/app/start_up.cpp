#include "start_up.h"

#include "Unit1.h"

#include "ui/qt_translation.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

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
