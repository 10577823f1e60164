#pragma once

#include "book_document.h"
#include "calculation.h"

#include <string>
#include <vector>

namespace book {

// A book to write: the title block's fields and the calculations, each of
// which gets a section, in the order given.
struct Book {
    BookProject project;
    std::vector<Calculation> calculations;
};

// The program's name and version as the title block shows them.
std::string programName();
std::string programVersion();

TitleBlock titleBlock(const BookProject& project);

// Today's date in the local time zone as the title block shows a date
// nobody typed: "2026-12-16".
std::string todayText();

// A calculation that could not be run at all (an input its page does not
// take, a page this program lacks): its section holds the stop alone.
Calculation stoppedCalculation(std::string key, std::string title, command::Stop stop);

// The book with every section built, in the order of its calculations.
BookDocument buildBook(const Book& book);

}  // namespace book
