#pragma once

#include <functional>

class QPagedPaintDevice;
class QString;
class QWidget;

// What a print preview prints: its pages painted on the printer.
using PrintedPages = std::function<void(QPagedPaintDevice&)>;

// Qt's print preview of `pages` on the printer at high resolution, modal
// over `parent` and titled `title`, shown at the width of the page.
//
// The preview lives in a module of its own (hydrocalc-print), loaded when
// it is first shown: only 打印计算书 needs Qt's print support, and linked
// with the program its loading and symbol binding were part of every
// start-up. Returns false, with the reason in `error`, where the module
// cannot be loaded.
bool showPrintPreview(QWidget* parent, const QString& title, const PrintedPages& pages, QString* error);

// The module's entry point, by the name it is looked up by.
extern "C" {
using PrintPreviewEntry = void(QWidget* parent, const QString& title, const PrintedPages& pages);
}
inline constexpr const char* PrintPreviewEntryName = "hydrocalcPrintPreview";
