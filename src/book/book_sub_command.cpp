/*
 * Describes the "book" sub-command and runs it. Its option list is the book's own three options
 * followed by those of five pages under prefixed names; the values of a request are read back by
 * position, so both sides must keep the same order. A run checks the file names and section list,
 * computes the wanted pages, builds the book as HTML and sends it to a file or to standard output.
 * A usage problem found on the way returns before anything is written.
 */
#include "book_sub_command.h"

#include "book_builder.h"
#include "html_writer.h"

#include "drainage/drainage_sub_commands.h"
#include "hydrant/hydrant_sub_commands.h"
#include "sprinkler/compute_command.h"
#include "sprinkler/report_name.h"
#include "sprinkler/text_files.h"
#include "storm/storm_sub_commands.h"
#include "supply/supply_sub_commands.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace book {

namespace {

// The book's own options; the pages' options follow them.
enum OwnOption { Output, SprinklerDataFile, Sections, OwnOptionCount };

// The sections hydrocalc can put in the book, named as its sub-commands are,
// in the order of the pages.
constexpr std::array<std::string_view, 6> SectionNames{"supply", "drainage", "hydrant",
                                                       "sprinkler", "storm", "sewer"};

// The page sub-commands whose options the book offers under their names
// (--supply-material sets what supply --material sets), each named as its
// section is.
struct OfferedPages {
    command::PageSubCommand<supply::SupplyInput> supply = supply::supplySubCommand();
    command::PageSubCommand<drainage::DrainageInput> drainage = drainage::drainageSubCommand();
    command::PageSubCommand<hydrant::HydrantInput> hydrant = hydrant::hydrantSubCommand();
    command::PageSubCommand<storm::StormRainfallInput> rainfall = storm::rainfallSubCommand();
    command::PageSubCommand<storm::StormSewerInput> sewer = storm::sewerSubCommand();

    // Calls visit on each page and the calculation of the book it gives, in
    // the order of the book's options: the one list both the help and the
    // reading of the values follow.
    template <class Visit>
    void each(Visit&& visit) const
    {
        // The second argument is a pointer to member, so one generic visitor can fill the matching
        // run of a BookInputs without choosing by page. The sprinkler calculation is not visited:
        // it is driven by a data file, through one of the book's own options.
        visit(supply, &BookInputs::supply);
        visit(drainage, &BookInputs::drainage);
        visit(hydrant, &BookInputs::hydrant);
        visit(rainfall, &BookInputs::stormRainfall);
        visit(sewer, &BookInputs::stormSewer);
    }
};

// Gives "supply-" for the page named "supply". The options are offered and their values read with
// this same prefix, so the two cannot drift apart.
template <class Input>
std::string prefixOf(const command::PageSubCommand<Input>& page)
{
    return std::string(page.name) + "-";
}

// The sections named in --sections ("supply,storm"), or the usage problem of
// a name that is none of them.
std::variant<command::UsageProblem, std::array<bool, SectionNames.size()>> chosenSections(
    const std::optional<std::string>& list)
{
    // Starts with nothing chosen; "supply, storm" then sets places 0 and 4, the blanks around a
    // name being trimmed. Naming a section twice changes nothing.
    std::array<bool, SectionNames.size()> chosen{};
    if (!list) {
        // Without the option the sprinkler is marked as wanted too; bookInputs leaves it out when
        // there is no data file.
        chosen.fill(true);
        return chosen;
    }
    std::string_view rest = *list;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a further comma, find gives npos and substr takes the whole rest, which is the
        // last name.
        std::string_view name = rest.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        std::size_t section = 0;
        while (section < SectionNames.size() && SectionNames[section] != name) ++section;
        // An empty name matches no section, so an empty list or a trailing comma, as in "supply,",
        // is a usage problem too.
        if (section == SectionNames.size())
            return command::optionProblem("sections", "no section '" + std::string(name) + "'");
        chosen[section] = true;
        if (comma == std::string_view::npos) return chosen;
        rest.remove_prefix(comma + 1);
    }
}

// A name missing from SectionNames counts as not chosen. A page whose name differed from its
// section's would therefore drop out of the book without a message.
bool chosen(const std::array<bool, SectionNames.size()>& sections, std::string_view name)
{
    for (std::size_t section = 0; section < SectionNames.size(); ++section)
        if (SectionNames[section] == name) return sections[section];
    return false;
}

// The sprinkler section of a data file: its report formed for the name the
// window would show and written nowhere.
CalculationRun<SprinklerData, sprinkler::SprinklerComputeOutcome> sprinklerRun(const std::string& dataFile)
{
    sprinkler::SprinklerComputeInput input;
    input.dataFile = dataFile;
    input.writeFile = false;
    input.reportName = "计算书";
    // The calculation reads the path as given, while the book keeps the form that shownReportName
    // makes of it.
    return {SprinklerData{sprinkler::shownReportName(dataFile)}, sprinkler::SprinklerComputeCommand(input)};
}

// Runs each page's calculation on its start-up input with the values given
// to its offered options, as the window would on those inputs.
class PageRuns {
public:
    // Keeps a reference, so the request must outlive this object. run must be called once per page
    // in the order of OfferedPages::each, because the position in the values moves on with each
    // call.
    explicit PageRuns(const command::Request& request) : request_(request) {}

    template <class Input>
    void run(const command::PageSubCommand<Input>& page, bool wanted,
             std::optional<CalculationRun<Input>>& calculation)
    {
        // The span runs from the page's first value to the end of the list. The min keeps the
        // start within the list: subspan past the end is undefined, whereas a list that is too
        // short now gives an empty span.
        const std::span<const std::optional<std::string>> values =
            std::span(request_.values).subspan(std::min(next_, request_.values.size()));
        // Moves on before any return and for unwanted pages as well, so the next page starts at
        // its own values. If the first page had 4 options, it would read from place 3 and the
        // second from place 7.
        next_ += page.options.size();
        // The first problem is the one reported; later pages are neither read nor computed.
        if (problem_) return;
        // Read before wanted is looked at, so a bad value for a page left out of the book is still
        // a usage problem.
        std::variant<command::UsageProblem, Input> input = command::offeredInput(page, prefixOf(page), values);
        if (command::UsageProblem* problem = std::get_if<command::UsageProblem>(&input)) {
            problem_ = std::move(*problem);
            return;
        }
        Input& given = std::get<Input>(input);
        // Stored in the input as well as passed to the command, so the recorded run keeps the
        // separator it was computed with.
        given.decimalSeparator = request_.decimalSeparator;
        if (wanted) calculation = CalculationRun<Input>{given, page.command(given, request_.decimalSeparator)};
    }

    const std::optional<command::UsageProblem>& problem() const { return problem_; }

private:
    const command::Request& request_;
    // The book's own options take places 0 to 2, so the first page's values start at 3.
    std::size_t next_ = OwnOptionCount;
    std::optional<command::UsageProblem> problem_;
};

std::variant<command::UsageProblem, BookInputs> bookInputs(const OfferedPages& pages,
                                                           const command::Request& request)
{
    const std::optional<std::string>& dataFile = request.values[SprinklerDataFile];
    if (dataFile && dataFile->empty()) return command::optionProblem("sprinkler", "no file name given");
    auto sections = chosenSections(request.values[Sections]);
    if (command::UsageProblem* problem = std::get_if<command::UsageProblem>(&sections)) return *problem;
    // Refers into the variant above, which must stay alive and unchanged while wanted is in use.
    const std::array<bool, SectionNames.size()>& wanted = std::get<1>(sections);
    // Refused only when the sprinkler was asked for by name. With neither option given it is
    // wanted by default, and the book simply has no sprinkler section.
    if (request.values[Sections] && chosen(wanted, "sprinkler") && !dataFile)
        return command::optionProblem("sections", "the sprinkler section needs --sprinkler <datafile>");

    BookInputs inputs;
    PageRuns runs(request);
    pages.each([&](const auto& page, auto calculation) {
        runs.run(page, chosen(wanted, page.name), inputs.*calculation);
    });
    // Pages computed before the problem was met are dropped with inputs.
    if (runs.problem()) return *runs.problem();
    // A data file given together with a list that omits the sprinkler, such as "supply", is not
    // computed.
    if (dataFile && chosen(wanted, "sprinkler")) inputs.sprinkler = sprinklerRun(*dataFile);
    return inputs;
}

std::variant<command::UsageProblem, command::Printout> runBook(const OfferedPages& pages,
                                                               const command::Request& request)
{
    const std::optional<std::string>& output = request.values[Output];
    if (output && output->empty()) return command::optionProblem("output", "no file name given");
    const std::optional<std::string>& dataFile = request.values[SprinklerDataFile];
    // Compared even when the sprinkler section is not chosen, since writing the book would destroy
    // the data file either way.
    if (output && dataFile && sprinkler::sameFile(*output, *dataFile))
        return command::optionProblem("output", "'" + *output + "' is the sprinkler data file; the book would replace it");
    std::variant<command::UsageProblem, BookInputs> inputs = bookInputs(pages, request);
    if (command::UsageProblem* problem = std::get_if<command::UsageProblem>(&inputs)) return *problem;
    // The whole text is formed before the output file is touched, so a usage problem leaves an
    // existing file as it was.
    std::string html = writeHtml(buildBook(std::get<BookInputs>(inputs)));

    command::Printout printout;
    if (output) {
        // A failed write is not a usage problem: it travels in the printout as a stop with its
        // message, and the JSON name below becomes null.
        if (const sprinkler::FileResult<std::uint64_t> written = sprinkler::writeUtf8File(*output, html); !written)
            printout.stop = command::Stop{command::Stop::Kind::Message,
                                          sprinkler::ReportFileFailureText(*output, *written.failure())};
        if (request.json) printout.json.set("book", printout.stop ? command::Json() : command::Json(*output));
    } else if (request.json) {
        // With JSON asked for and no output file, the book's name is null and the HTML is not
        // printed.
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
    described.summary = "计算书: the calculation book of the pages' calculations as HTML";
    // These three must stay in the order of OwnOption, whose values index the request's values.
    described.options = {
        {"output", "o", command::OptionKind::Text, "file",
         "write the book to this HTML file (UTF-8; an existing file is replaced) [default: print it to standard "
         "output]",
         std::nullopt,
         {}},
        {"sprinkler", "", command::OptionKind::Text, "datafile",
         "add the sprinkler section, computed from this network data file", std::nullopt, {}},
        {"sections", "", command::OptionKind::Text, "list",
         "the sections to hold, separated by commas, of supply, drainage, hydrant, sprinkler, storm, sewer "
         "[default: all]",
         std::nullopt,
         {}},
    };
    // Shared with the run function below, which is called after this function has returned and
    // needs the same pages whose options were offered here.
    auto pages = std::make_shared<const OfferedPages>();
    pages->each([&](const auto& page, auto) {
        for (command::Option& option : command::offeredOptions(page, prefixOf(page)))
            described.options.push_back(std::move(option));
    });
    described.jsonDescription = "print the name of the book file as a JSON object instead of the book";
    described.run = [pages](const command::Request& request) { return runBook(*pages, request); };
    return described;
}

}  // namespace book
