/*
 * Offers the hydrant sub-command to the project, with the figure "text" as key result, or an empty
 * string when that figure is absent.
 */
#include "hydrant_project_share.h"

#include "hydrant_sub_commands.h"

namespace hydrant {

project::PageShare projectShare()
{
    return project::singleCommandShare("hydrant", "消火栓系统", hydrantSubCommand(),
                                       [](const project::CalculationResult& result) {
                                           return result.figures.value("text", std::string());
                                       });
}

}  // namespace hydrant
