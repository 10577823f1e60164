#pragma once

#include "book_builder.h"
#include "book_document.h"

#include <functional>
#include <string>
#include <string_view>

namespace book {

// Receives the book a piece at a time, in order.
using TextSink = std::function<void(std::string_view piece)>;

// The book as one UTF-8 XHTML page that Word and WPS open with its tables
// intact: plain bordered tables, the look of every element in one
// stylesheet in the head, the heading row of each table in <thead> so that
// it repeats on every printed page. Each calculation's section is built,
// written and dropped in turn, and a table's rows are written as they are
// formed, so the page is never held whole: the sink receives pieces of
// about 64 KB.
void writeHtml(const Book& book, const TextSink& sink);
// The same of a document whose sections are built.
void writeHtml(const BookDocument& document, const TextSink& sink);
std::string writeHtml(const BookDocument& document);

}  // namespace book
