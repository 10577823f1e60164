/*
 * Lets a project check and compute the storm page's stored input without the page's widgets. Both
 * groups live in one JSON object: firstProblem checks them in page order, and compute runs both
 * commands and merges their lines, figures and stops into one result.
 */
#include "storm_project_share.h"

#include "storm_sub_commands.h"

#include <memory>

namespace storm {

namespace {

// Built once in projectShare and shared read-only by the three callbacks.
struct StormGroups {
    command::PageSubCommand<StormRainfallInput> rainfall = rainfallSubCommand();
    command::PageSubCommand<StormSewerInput> sewer = sewerSubCommand();
};

std::optional<project::InputProblem> firstProblem(const StormGroups& groups, const project::Json& input)
{
    // Rainfall is checked first, so its problem is the one reported when both groups have one.
    auto rainfall = project::takeInput(groups.rainfall, input);
    if (auto* problem = std::get_if<project::InputProblem>(&rainfall)) return *problem;
    auto sewer = project::takeInput(groups.sewer, input);
    if (auto* problem = std::get_if<project::InputProblem>(&sewer)) return *problem;
    return std::nullopt;
}

// The last line of the rainfall memo, the design storm flow, without the
// memo's leading blank.
std::string designFlowLine(const project::CalculationResult& rainfall)
{
    if (rainfall.lines.empty()) return {};
    const std::string& line = rainfall.lines.back();
    // For a line of blanks only, find_first_not_of gives npos, which substr would reject with an
    // exception; the minimum turns it into the line's length and the result into an empty text.
    return line.substr(std::min(line.find_first_not_of(' '), line.size()));
}

project::CalculationResult compute(const StormGroups& groups, const project::Json& input,
                                   std::string_view decimalSeparator)
{
    project::CalculationResult result;
    // Returning here is what allows the std::get calls below, which would throw if takeInput had
    // given an InputProblem.
    if (std::optional<project::InputProblem> problem = firstProblem(groups, input)) {
        result.stop = command::Stop{command::Stop::Kind::Message, problem->key + "：" + problem->why};
        result.keyResult = project::stopText(*result.stop);
        return result;
    }
    // The page's two buttons compute independently: a stop of the rainfall
    // group leaves the sewer table to be computed all the same.
    project::CalculationResult rainfall = project::runPage(
        groups.rainfall, std::get<StormRainfallInput>(project::takeInput(groups.rainfall, input)), decimalSeparator);
    project::CalculationResult sewer = project::runPage(
        groups.sewer, std::get<StormSewerInput>(project::takeInput(groups.sewer, input)), decimalSeparator);
    result.lines = rainfall.lines;
    result.lines.insert(result.lines.end(), sewer.lines.begin(), sewer.lines.end());
    result.figures = rainfall.figures;
    result.figures.update(sewer.figures);
    // One stop is reported, the rainfall's before the sewer's. If only the sewer stops, the
    // rainfall lines stay in the result, but the key result becomes the stop's text instead of the
    // design flow.
    result.stop = rainfall.stop ? rainfall.stop : sewer.stop;
    result.keyResult = result.stop ? project::stopText(*result.stop) : designFlowLine(rainfall);
    return result;
}

}  // namespace

project::PageShare projectShare()
{
    // The callbacks outlive this function, so each holds a shared pointer that keeps the groups
    // alive.
    auto groups = std::make_shared<const StormGroups>();
    return {
        .key = "storm",
        .caption = "室外雨水管计算",
        .startUpInput =
            [groups] {
                project::Json input = project::inputObject(groups->rainfall, groups->rainfall.startUp);
                project::putInput(input, groups->sewer.options, groups->sewer.startUp);
                return input;
            },
        .check = [groups](const project::Json& input) { return firstProblem(*groups, input); },
        .compute = [groups](const project::Json& input,
                            std::string_view decimalSeparator) { return compute(*groups, input, decimalSeparator); },
    };
}

}  // namespace storm
