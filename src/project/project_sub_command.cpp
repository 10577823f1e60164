/*
 * Opens a project file, computes its calculations one after another and gathers what they give
 * into a single Printout. A file that cannot be opened ends the run at once, with the refusal as
 * its stop. A calculation that stops is only counted and warned of, and the count becomes the
 * Printout's stop after the loop. Text and JSON are alternatives: the loop fills one of them
 * according to request.json.
 */
#include "project_sub_command.h"

#include "project_pages.h"

namespace project {

namespace {

struct ProjectRun {
    std::string file;
};

std::string stoppedText(std::size_t count)
{
    return std::to_string(count) + "项计算未完成";
}

// The warnings, message and error keys are written only when there is something to put in them, so
// a reader must test for them first.
Json calculationJson(const Calculation& calculation, const CalculationResult& result)
{
    Json entry = Json::object();
    entry["page"] = calculation.page;
    entry["name"] = calculation.name;
    entry["results"] = result.figures;
    if (!result.warnings.empty()) entry["warnings"] = result.warnings;
    if (result.stop) entry[result.stop->kind == command::Stop::Kind::Message ? "message" : "error"] = result.stop->text;
    return entry;
}

command::Printout runProject(const ProjectRun& run, const command::Request& request)
{
    command::Printout printout;
    const ProjectPages pages;
    std::variant<Refusal, Project> opened = pages.openFile(run.file);
    if (const Refusal* refusal = std::get_if<Refusal>(&opened)) {
        printout.stop = command::Stop{command::Stop::Kind::Message, refusal->text()};
        return printout;
    }
    const Project& project = std::get<Project>(opened);
    // This reference points into printout.json, so printout.json must not be replaced before the
    // loop is done; text mode empties it only afterwards.
    Json& calculations = printout.json["calculations"] = Json::array();
    std::size_t stopped = 0;
    for (const Calculation& calculation : project.calculations) {
        const CalculationResult result = pages.compute(calculation, request.decimalSeparator);
        if (request.json) {
            calculations.push_back(calculationJson(calculation, result));
        } else {
            // The text so far ends in a line end, so one more leaves an empty line between two
            // calculations and none before the first.
            if (!printout.text.empty()) printout.text += '\n';
            printout.text += "【" + calculation.name + "】\n";
            for (const std::string& line : result.lines) printout.text += line + '\n';
        }
        for (const std::string& warning : result.warnings) printout.warnings.push_back(calculation.name + "：" + warning);
        if (result.stop) {
            ++stopped;
            printout.warnings.push_back(calculation.name + "：" + result.stop->text);
        }
    }
    if (!request.json) printout.json = Json::object();
    if (stopped > 0) printout.stop = command::Stop{command::Stop::Kind::Message, stoppedText(stopped)};
    return printout;
}

}  // namespace

command::SubCommand projectSubCommand()
{
    return command::describe<ProjectRun>({
        .name = "project",
        .summary = "工程: compute every calculation of a project file (*.hcproj) in its order",
        .startUp = ProjectRun{},
        .options = {},
        .argument = {{"file", "the project file (*.hcproj)", "one project file expected"}, &ProjectRun::file},
        .jsonDescription = "print one object per calculation, in order, under \"calculations\"",
        .run = runProject,
    });
}

}  // namespace project
