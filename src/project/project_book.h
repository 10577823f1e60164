#pragma once

#include "project_model.h"

#include "book/core/book_builder.h"

#include <string_view>
#include <vector>

// The calculation book of a project: its title block, and every calculation
// computed afresh by its page's own command, in the project's order.
namespace project {

// The book's fields of the project's title block; an empty date is today's
// (`today`, as the book shows a date).
book::BookProject bookProject(const TitleBlock& title, const std::string& today);

// The book's calculations of one calculation of a project (two for the storm
// page, one for each of its groups), each section headed by the
// calculation's name. A page this program lacks gives a section that says so.
std::vector<book::Calculation> bookCalculations(const Calculation& calculation, std::string_view decimalSeparator);

// The book of a whole project.
book::Book projectBook(const Project& project, const std::string& today, std::string_view decimalSeparator);

}  // namespace project
