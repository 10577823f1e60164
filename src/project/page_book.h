#pragma once

#include "page_share.h"

#include "book/core/book_builder.h"
#include "book/core/calculation.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A page's share of the calculation book from an input as a project keeps it:
// the page's own command(s) run on the stored input, each run turned into the
// page's book calculation, exactly as a run of the page's button would be.
// Each page folder offers <page>::projectBookCalculations beside its section
// (<page>/<page>_book_section.h); the list of pages gathers them
// (project_book.h).
namespace project {

using PageBookCalculations = std::vector<book::Calculation> (*)(const Json& input, std::string_view decimalSeparator);

// An input the page cannot take: a section that holds only where it stopped.
inline book::Calculation refusedBookCalculation(std::string key, std::string title, const InputProblem& problem)
{
    return book::stoppedCalculation(std::move(key), std::move(title),
                                    command::Stop{command::Stop::Kind::Message, problem.key + "：" + problem.why});
}

// The book calculation of a page with one command.
template <class Input>
std::vector<book::Calculation> singleCommandBook(const command::PageSubCommand<Input>& page, std::string_view title,
                                                 book::Calculation (*bookCalculation)(Input, command::Outcome),
                                                 const Json& stored, std::string_view decimalSeparator)
{
    std::variant<InputProblem, Input> taken = takeInput(page, stored);
    if (const InputProblem* problem = std::get_if<InputProblem>(&taken))
        return {refusedBookCalculation(std::string(page.name), std::string(title), *problem)};
    Input input = std::get<Input>(std::move(taken));
    input.decimalSeparator = decimalSeparator;
    command::Outcome outcome = page.command(input, decimalSeparator);
    std::vector<book::Calculation> calculations;
    calculations.push_back(bookCalculation(std::move(input), std::move(outcome)));
    return calculations;
}

}  // namespace project
