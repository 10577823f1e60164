/*
 * Ties the page's sub-command to its project share and condenses a run's figures into one line,
 * flow before capacity.
 */
#include "drainage_project_share.h"

#include "drainage_sub_commands.h"

namespace drainage {

project::PageShare projectShare()
{
    return project::singleCommandShare("drainage", "室内污水系统", drainageSubCommand(),
                                       [](const project::CalculationResult& result) {
                                           // A figure the run did not produce becomes an empty
                                           // string.
                                           return result.figures.value("designFlowText", std::string()) + "  " +
                                                  result.figures.value("capacityText", std::string());
                                       });
}

}  // namespace drainage
