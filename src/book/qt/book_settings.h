#pragma once

#include "book/core/book_document.h"

// The title block's fields, remembered between runs in the program's
// settings (group "book").
namespace book {

// The fields last saved; the date is today's where none was saved.
BookProject loadBookProject();
void saveBookProject(const BookProject& project);

}  // namespace book
