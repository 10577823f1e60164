#pragma once

#include "book/core/book_document.h"

#include <QString>

class QPagedPaintDevice;

// The calculation book on paper: laid out by Qt's text document on A4
// portrait, a Latin serif and a sans CJK face for the body, the page number "第 N 页 共 M 页"
// in every footer, and the heading row of a table repeated where it breaks
// across pages.
namespace book {

// The family the body's Chinese is set in: Windows' "Microsoft YaHei" or
// "Noto Sans CJK SC" where one is installed, else another CJK face, else the
// application's font.
QString bodyFontFamily();

// Paints the whole book on a paged device (a PDF writer or a printer),
// setting its page layout to A4 portrait with the book's margins. Returns
// the number of pages painted, 0 when the device cannot be painted on.
int paintBook(const BookDocument& document, QPagedPaintDevice& device);

// Writes the book to a file, as PDF or as HTML by the file's suffix (".pdf";
// ".html" or ".htm"), replacing an existing file only once the new one is
// written whole. False when it cannot be written; `error` then says why.
bool exportBook(const BookDocument& document, const QString& fileName, QString* error = nullptr);

}  // namespace book
