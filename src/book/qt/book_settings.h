#pragma once

#include "book/core/book_document.h"

// The title block's fields, remembered between runs in the program's
// settings (group "book").
namespace book {

// The fields last saved; the date is today's where none was typed.
BookProject loadBookProject();
// A date equal to today's is kept as none typed, so that it moves on with
// the calendar.
void saveBookProject(const BookProject& project);

}  // namespace book
