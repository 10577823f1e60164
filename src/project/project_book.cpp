/*
 * Builds a project's calculation book by looking up each calculation's page in pageBooks() and
 * running that page's function on the stored input. A page that is not in the list yields a
 * stopped section in place of a failure, so the calculations after it still reach the book.
 */
#include "project_book.h"

#include "project_book_list.h"

#include <algorithm>

namespace project {

book::BookProject bookProject(const TitleBlock& title, const std::string& today)
{
    return {title.project, title.subproject, title.designer, title.checker, title.date.empty() ? today : title.date};
}

std::vector<book::Calculation> bookCalculations(const Calculation& calculation, std::string_view decimalSeparator)
{
    const std::vector<PageBook> books = pageBooks();
    const auto page = std::find_if(books.begin(), books.end(),
                                   [&](const PageBook& book) { return book.key == calculation.page; });
    std::vector<book::Calculation> calculations;
    if (page == books.end()) {
        calculations.push_back(book::stoppedCalculation(
            calculation.page, calculation.page,
            command::Stop{command::Stop::Kind::Message, "本程序没有页面“" + calculation.page + "”"}));
    } else {
        calculations = page->calculations(calculation.input, decimalSeparator);
    }
    // Set here for the stopped section as well as for computed ones. Where a page gives several
    // sections, each gets the same name.
    for (book::Calculation& made : calculations) made.setName(calculation.name);
    return calculations;
}

book::Book projectBook(const Project& project, const std::string& today, std::string_view decimalSeparator)
{
    book::Book book;
    book.project = bookProject(project.title, today);
    for (const Calculation& calculation : project.calculations) {
        // One calculation may add several sections; they are appended together, which keeps the
        // project's order.
        for (book::Calculation& made : bookCalculations(calculation, decimalSeparator))
            book.calculations.push_back(std::move(made));
    }
    return book;
}

}  // namespace project
