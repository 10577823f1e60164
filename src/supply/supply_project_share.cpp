/*
 * Describes the supply page's part of a project through its sub-command, with the table's flow
 * text as the key result.
 */
#include "supply_project_share.h"

#include "supply_sub_commands.h"

namespace supply {

project::PageShare projectShare()
{
    return project::singleCommandShare("supply", "生活给水系统", supplySubCommand(),
                                       [](const project::CalculationResult& result) {
                                           return "Q=" + result.figures.value("flowText", std::string()) + "L/s";
                                       });
}

}  // namespace supply
