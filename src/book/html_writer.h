#pragma once

#include "book_document.h"

#include <string>

namespace book {

// The book as one UTF-8 XHTML page that Word and WPS open with its tables
// intact: plain bordered tables, inline styles only, the heading row of each
// table in <thead> so that it repeats on every printed page.
std::string writeHtml(const BookDocument& document);

}  // namespace book
