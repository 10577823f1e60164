#pragma once

#include "table_book_section.h"
#include "table_project_share.h"
#include "table_sub_command.h"

#include "project/page_book.h"

#include <memory>
#include <string_view>
#include <vector>

// What a table folder offers the lists the program is generated from (the
// list of tables, HYDROCALC_TABLES in src/CMakeLists.txt), each made from the
// table's one description: its hydrocalc sub-command, its share of the
// project and what hydrocalc book offers of it. The lists hold these as
// they hold a page's functions.
namespace sections {

using DefinitionFunction = TableDefinition (*)();

// The table's description, made once: the lists ask for it per calculation.
template <DefinitionFunction definition>
SharedDefinition sharedDefinition()
{
    static const SharedDefinition shared = std::make_shared<const TableDefinition>(definition());
    return shared;
}

template <DefinitionFunction definition>
command::SubCommands subCommandsOf()
{
    return {tableSubCommand(sharedDefinition<definition>())};
}

template <DefinitionFunction definition>
project::PageShare projectShareOf()
{
    return projectShare(sharedDefinition<definition>());
}

template <DefinitionFunction definition>
book::OfferedCalculations bookOffersOf()
{
    return bookOffers(sharedDefinition<definition>());
}

// The table's word in the project and the book ("supply-sections"): a
// literal of its description.
template <DefinitionFunction definition>
std::string_view tableKey()
{
    return sharedDefinition<definition>()->key;
}

// The book of a table kept in a project: its rows computed afresh, as a
// page's stored input is.
template <DefinitionFunction definition>
std::vector<book::Calculation> projectBookCalculationsOf(const command::Json& stored, std::string_view decimalSeparator)
{
    const SharedDefinition shared = sharedDefinition<definition>();
    std::variant<project::InputProblem, TableInput> taken = takeProjectInput(shared, stored);
    if (const project::InputProblem* problem = std::get_if<project::InputProblem>(&taken))
        return {project::refusedBookCalculation(std::string(shared->key), std::string(shared->title), *problem)};
    TableInput input = std::get<TableInput>(std::move(taken));
    input.decimalSeparator = decimalSeparator;
    std::vector<book::Calculation> calculations;
    calculations.push_back(bookCalculation(shared, std::move(input)));
    return calculations;
}

}  // namespace sections
