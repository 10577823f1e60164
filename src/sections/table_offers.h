#pragma once

#include "table_book_section.h"
#include "table_project_share.h"
#include "table_sub_command.h"

#include <memory>

// What a table folder offers the lists the program is generated from (the
// list of tables, HYDROCALC_TABLES in src/CMakeLists.txt), each made from the
// table's one description: its hydrocalc sub-command, its share of the
// project and what hydrocalc book offers of it. The lists hold these as
// they hold a page's functions.
namespace sections {

using DefinitionFunction = TableDefinition (*)();

template <DefinitionFunction definition>
SharedDefinition sharedDefinition()
{
    return std::make_shared<const TableDefinition>(definition());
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

}  // namespace sections
