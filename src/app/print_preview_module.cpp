// The module hydrocalc-print: the print preview, the only part of the
// program that needs Qt's print support (see print_preview.h).
#include "print_preview.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QString>

#include <type_traits>

extern "C" Q_DECL_EXPORT void hydrocalcPrintPreview(QWidget* parent, const QString& title, const PrintedPages& pages)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&pages](QPrinter* target) { pages(*target); });
    // At the width of the page the text reads as printed; the whole page in
    // view is too small to read.
    // Through the dialog's own "Fit width" button, so that its toolbar shows
    // the zoom in use.
    if (auto* fitWidth = preview.findChild<QAction*>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto* view = preview.findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    preview.exec();
}

// The entry point is the one the program looks up.
static_assert(std::is_same_v<decltype(hydrocalcPrintPreview), PrintPreviewEntry>);
