/*
 * Matches each calculation of a project to the page share with its key and leaves the work to that
 * share's functions. Opening goes in stages, file bytes, then readProject, then check, and the
 * first Refusal ends it, so a Project that comes out has passed them all. compute and calculation
 * run no check themselves: compute only looks up the page, and calculation stores the page key as
 * given.
 */
#include "project_pages.h"

#include "project_page_list.h"

namespace project {

ProjectPages::ProjectPages() : shares_(pageShares()) {}

// The pointer leads into shares_ and lasts no longer than this object; with two shares of one key
// the first wins.
const PageShare* ProjectPages::find(std::string_view key) const
{
    for (const PageShare& share : shares_) {
        if (share.key == key) return &share;
    }
    return nullptr;
}

std::optional<Refusal> ProjectPages::check(const Project& project) const
{
    for (std::size_t index = 0; index < project.calculations.size(); ++index) {
        const Calculation& calculation = project.calculations[index];
        // Places count from 0: a bad key "x" in the third calculation is reported as
        // calculations[2].input.x.
        const std::string where = "calculations[" + std::to_string(index) + "]";
        const PageShare* page = find(calculation.page);
        if (!page) return Refusal{Refusal::Kind::UnknownPage, where + ".page", "本程序没有页面“" + calculation.page + "”"};
        if (std::optional<InputProblem> problem = page->check(calculation.input))
            return Refusal{problem->kind, where + ".input." + problem->key, problem->why};
    }
    return std::nullopt;
}

std::variant<Refusal, Project> ProjectPages::open(std::string_view text) const
{
    std::variant<Refusal, Project> read = readProject(text);
    if (const Project* project = std::get_if<Project>(&read)) {
        if (std::optional<Refusal> refusal = check(*project)) return *refusal;
    }
    return read;
}

std::variant<Refusal, Project> ProjectPages::openFile(const std::string& path) const
{
    std::variant<Refusal, std::string> bytes = readProjectFileBytes(path);
    if (const Refusal* refusal = std::get_if<Refusal>(&bytes)) return *refusal;
    return open(std::get<std::string>(bytes));
}

CalculationResult ProjectPages::compute(const Calculation& calculation, std::string_view decimalSeparator) const
{
    if (const PageShare* page = find(calculation.page)) return page->compute(calculation.input, decimalSeparator);
    // An unknown page is answered with a stop, its text also given as the key result.
    CalculationResult unknown;
    unknown.stop = command::Stop{command::Stop::Kind::Message, "本程序没有页面“" + calculation.page + "”"};
    unknown.keyResult = unknown.stop->text;
    return unknown;
}

Calculation ProjectPages::calculation(std::string_view page, std::string name, Json input) const
{
    Calculation calculation;
    calculation.page = std::string(page);
    calculation.name = std::move(name);
    calculation.input = std::move(input);
    return calculation;
}

}  // namespace project
