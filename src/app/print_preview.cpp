#include "print_preview.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QString>

// The module is in HYDROCALC_MODULE_FOLDER, relative to the program's own
// folder: where the package installs it, where the Windows folder holds it,
// and where the build puts it beside each program that prints. It stays
// loaded once loaded.
bool showPrintPreview(QWidget* parent, const QString& title, const PrintedPages& pages, QString* error)
{
    QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/" HYDROCALC_MODULE_FOLDER "/") +
                    QStringLiteral(HYDROCALC_PRINT_MODULE));
    // QFunctionPointer, void (*)(), stands for any function.
    const auto entry = reinterpret_cast<PrintPreviewEntry*>(module.resolve(PrintPreviewEntryName));
    if (!entry) {
        if (error) *error = module.errorString();
        return false;
    }
    entry(parent, title, pages);
    return true;
}
