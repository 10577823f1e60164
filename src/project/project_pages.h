#pragma once

#include "page_share.h"
#include "project_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A project against the program's pages: every calculation's page known and
// its input one the page takes, and a calculation computed by its page's
// own command.
namespace project {

class ProjectPages {
public:
    ProjectPages();  // every page of the list of pages, in its order
    explicit ProjectPages(std::vector<PageShare> shares) : shares_(std::move(shares)) {}

    const std::vector<PageShare>& shares() const { return shares_; }
    const PageShare* find(std::string_view key) const;

    // The first calculation whose page is unknown or whose input its page
    // refuses, as a refusal naming the key.
    std::optional<Refusal> check(const Project& project) const;

    // A project file's text read and checked; nothing of a refused text is kept.
    std::variant<Refusal, Project> open(std::string_view text) const;
    std::variant<Refusal, Project> openFile(const std::string& path) const;

    CalculationResult compute(const Calculation& calculation, std::string_view decimalSeparator = ".") const;

    // A new calculation of a page with the given input.
    Calculation calculation(std::string_view page, std::string name, Json input) const;

private:
    std::vector<PageShare> shares_;
};

}  // namespace project
