#include "book_sub_command.h"

#include "book_builder.h"
#include "html_writer.h"

#include "sprinkler/compute_command.h"
#include "sprinkler/report_name.h"
#include "sprinkler/text_files.h"

#include <string>
#include <utility>

namespace book {

namespace {

enum OptionIndex { Output, SprinklerDataFile };

// The sprinkler section of a data file: its report formed for the name the
// window would show and written nowhere.
CalculationRun<SprinklerData, sprinkler::SprinklerComputeOutcome> sprinklerRun(const std::string& dataFile)
{
    sprinkler::SprinklerComputeInput input;
    input.dataFile = dataFile;
    input.writeFile = false;
    input.reportName = "计算书";
    return {SprinklerData{sprinkler::shownReportName(dataFile)}, sprinkler::SprinklerComputeCommand(input)};
}

std::variant<command::UsageProblem, command::Printout> runBook(const command::Request& request)
{
    const std::optional<std::string>& output = request.values[Output];
    const std::optional<std::string>& dataFile = request.values[SprinklerDataFile];
    if (output && output->empty()) return command::optionProblem("output", "no file name given");
    if (dataFile && dataFile->empty()) return command::optionProblem("sprinkler", "no file name given");

    BookInputs inputs = startupInputs();
    if (dataFile) inputs.sprinkler = sprinklerRun(*dataFile);
    std::string html = writeHtml(buildBook(inputs));

    command::Printout printout;
    if (output) {
        if (!sprinkler::writeUtf8File(*output, html))
            printout.stop = command::Stop{command::Stop::Kind::Message,
                                          sprinkler::SprinklerMessageText(sprinkler::SprinklerMessage::ReportFileFailure)};
        if (request.json) printout.json.set("book", printout.stop ? command::Json() : command::Json(*output));
    } else if (request.json) {
        printout.json.set("book", command::Json());
    } else {
        printout.text = std::move(html);
    }
    return printout;
}

}  // namespace

command::SubCommand bookSubCommand()
{
    command::SubCommand described;
    described.name = "book";
    described.summary = "计算书: the calculation book of the start-up calculations as HTML";
    described.options = {
        {"output", "o", command::OptionKind::Text, "file",
         "write the book to this HTML file (UTF-8; an existing file is replaced) [default: print it to standard "
         "output]",
         std::nullopt,
         {}},
        {"sprinkler", "", command::OptionKind::Text, "datafile",
         "add the sprinkler section, computed from this network data file", std::nullopt, {}},
    };
    described.jsonDescription = "print the name of the book file as a JSON object instead of the book";
    described.run = runBook;
    return described;
}

}  // namespace book
