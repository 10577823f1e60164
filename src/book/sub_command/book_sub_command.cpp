/*
 * Defines the sub-command that computes calculations and gives them out as one HTML book.
 * bookSubCommand lists the book's own options first and those of the offered calculations after
 * them, and its run closure calls runBook. That checks the request, has booked assemble the book
 * from option values or from a project file, and then writes a file or hands back a streaming
 * writer, with JSON entries where asked. Values are matched to options by position throughout, so
 * OwnOption, the option list and request.values must keep the same order. Wrong usage is returned
 * as a UsageProblem, whereas a stopped calculation or a failed file is reported in the printout.
 */
#include "book_sub_command.h"

#include "book/core/book_builder.h"
#include "book/core/html_writer.h"

#include "project/project_book.h"
#include "project/project_pages.h"
#include "sprinkler/command/compute_command.h"
#include "sprinkler/files/gbk_codec.h"
#include "sprinkler/files/text_files.h"

#include <memory>
#include <span>
#include <string>
#include <utility>

namespace book {

namespace {

// The book's own options; the offered calculations' options follow them.
enum OwnOption { Output, Sections, Project, OwnOptionCount };

// Shared with the run closure, so the calculations live on after bookSubCommand has returned.
struct Offers {
    OfferedCalculations calculations;
    std::string sectionsDescription;  // --sections names every calculation offered
};

// Lists the same names that chosenSections compares with, so the help text follows the
// calculations offered.
std::string sectionsDescription(const OfferedCalculations& calculations)
{
    std::string names;
    for (const OfferedCalculation& offered : calculations) names.append(names.empty() ? "" : ", ").append(offered.name);
    return "the sections to hold, separated by commas, of " + names + " [default: all]";
}

// Strips blanks only; a tab stays part of the name. The result is a view into the same text.
std::string_view trimmed(std::string_view name)
{
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

// By offered calculation: whether --sections names it (all without the
// option), or the usage problem of a name that is none of them.
std::variant<command::UsageProblem, std::vector<bool>> chosenSections(const OfferedCalculations& calculations,
                                                                      const std::optional<std::string>& list)
{
    // The fill value is true without a list and false with one, so the loop below only has to
    // switch on what is named.
    std::vector<bool> chosen(calculations.size(), !list);
    if (!list) return chosen;
    std::string_view rest = *list;
    // Each round takes the piece before the next comma. " supply , supply" marks the same section
    // twice, which changes nothing, and the order of the names has no effect because the result
    // goes by calculation. An empty piece, such as the one after the comma in "supply,", is looked
    // up like a name and refused when no calculation has it.
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = trimmed(rest.substr(0, comma));
        std::size_t index = 0;
        while (index < calculations.size() && calculations[index].name != name) ++index;
        if (index == calculations.size())
            return command::optionProblem("sections", "no section '" + std::string(name) + "'");
        chosen[index] = true;
        if (comma == std::string_view::npos) return chosen;
        rest.remove_prefix(comma + 1);
    }
}

// Every value but a file name is text that the book declares UTF-8: a value
// holding other bytes is refused, naming its option.
std::optional<command::UsageProblem> textProblem(const std::vector<command::Option>& options,
                                                 const command::Request& request)
{
    // Options and values are paired by index, and the loop stops at the shorter of the two. The
    // first offending option is the one reported.
    for (std::size_t index = 0; index < options.size() && index < request.values.size(); ++index) {
        const std::optional<std::string>& value = request.values[index];
        if (value && options[index].kind != command::OptionKind::Path && !sprinkler::isValidUtf8(*value))
            return command::optionProblem(options[index].name, "the value is not UTF-8 text");
    }
    return std::nullopt;
}

// A file an offered calculation reads (the sprinkler's data file) that the
// book would be written over: refused before anything is computed.
std::optional<command::UsageProblem> outputOverInput(const std::vector<command::Option>& options,
                                                     const command::Request& request, const std::string& output)
{
    // Starting at Project leaves out Output, which would otherwise be compared with itself, and
    // Sections, which is no file. The project file is included, so a book cannot be written over
    // the project it is made from.
    for (std::size_t index = Project; index < options.size() && index < request.values.size(); ++index) {
        const std::optional<std::string>& input = request.values[index];
        if (options[index].kind == command::OptionKind::Path && input && sprinkler::sameFile(output, *input))
            return command::optionProblem("output", "'" + output + "' is the file of --" + options[index].name +
                                                        "; the book would replace it");
    }
    return std::nullopt;
}

// The book of the sections chosen, in the order offered, with the name
// --sections gives each.
struct ChosenBook {
    Book book;
    // Runs parallel to book.calculations: both are extended together, and stoppedSections reads
    // them with one index.
    std::vector<std::string> names;
};

// Walks through the calculations while cutting each one's own values out of the request. Needs
// request.values to cover the book's options and those of every calculation, since the slices are
// taken without a check.
std::variant<command::UsageProblem, ChosenBook> bookOf(const Offers& offers, const command::Request& request)
{
    std::variant<command::UsageProblem, std::vector<bool>> sections =
        chosenSections(offers.calculations, request.values[Sections]);
    if (command::UsageProblem* problem = std::get_if<command::UsageProblem>(&sections)) return *problem;
    const std::vector<bool>& chosen = std::get<std::vector<bool>>(sections);
    const std::span<const std::optional<std::string>> values(request.values);

    ChosenBook chosenBook;
    // The calculations' values begin after the book's own three. If the first calculation has four
    // options, it gets values 3 to 6 and the second starts at 7.
    std::size_t first = OwnOptionCount;
    for (std::size_t index = 0; index < offers.calculations.size(); ++index) {
        const OfferedCalculation& offered = offers.calculations[index];
        const std::size_t count = offered.options.size();
        // Done for calculations that were not chosen too, so a wrong value in their options is
        // refused even when --sections leaves them out.
        auto calculated = offered.calculate(values.subspan(first, count), request.decimalSeparator);
        first += count;
        if (command::UsageProblem* problem = std::get_if<command::UsageProblem>(&calculated)) return *problem;
        std::optional<Calculation>& calculation = std::get<std::optional<Calculation>>(calculated);
        // No calculation means its options gave it nothing to compute. That is a problem only when
        // --sections names it; without the list chosen is true for all, hence the extra test, and
        // the section is silently left out.
        if (!calculation && request.values[Sections] && chosen[index])
            return command::optionProblem("sections", offered.neededOptions);
        if (calculation && chosen[index]) {
            chosenBook.book.calculations.push_back(std::move(*calculation));
            chosenBook.names.emplace_back(offered.name);
        }
    }
    return chosenBook;
}

// Options that choose the calculations one by one, given beside --project,
// which gives them all.
std::optional<command::UsageProblem> mixedWithProject(const std::vector<command::Option>& options,
                                                      const command::Request& request)
{
    for (std::size_t index = 0; index < options.size() && index < request.values.size(); ++index) {
        // Only --output may accompany --project, so --sections is refused here along with the
        // calculations' options.
        if (index == Output || index == Project || !request.values[index]) continue;
        return command::optionProblem(options[index].name, "--project gives the book's calculations; --" +
                                                               options[index].name + " cannot be given with it");
    }
    return std::nullopt;
}

// The book of a project file: every calculation computed afresh by its
// page's command, in the project's order, each named by the user's name; or
// the message of a file that is not a project this program can open.
std::variant<command::Stop, ChosenBook> projectBookOf(const std::string& file, std::string_view decimalSeparator)
{
    std::variant<project::Refusal, project::Project> opened = project::ProjectPages().openFile(file);
    if (const project::Refusal* refusal = std::get_if<project::Refusal>(&opened))
        return command::Stop{command::Stop::Kind::Message, refusal->text()};
    const project::Project& read = std::get<project::Project>(opened);
    ChosenBook chosen;
    chosen.book.project = project::bookProject(read.title, todayText());
    for (const project::Calculation& calculation : read.calculations) {
        // One calculation of the project can give several in the book. Its name is repeated for
        // each of them, which keeps names in step with the book.
        for (Calculation& made : project::bookCalculations(calculation, decimalSeparator)) {
            chosen.book.calculations.push_back(std::move(made));
            chosen.names.push_back(calculation.name);
        }
    }
    return chosen;
}

// The sections that stopped, each named as --sections names it, with the
// page's message or error: "supply: 零当量不用计算".
std::optional<command::Stop> stoppedSections(const ChosenBook& chosen, command::Json& json)
{
    // Joins the stops into one message with "\r" between them, and adds the same facts to json as
    // a list of entries. Returns nothing when no section stopped.
    std::string listed;
    command::Json* stopped = nullptr;
    for (std::size_t index = 0; index < chosen.book.calculations.size(); ++index) {
        const std::optional<command::Stop>& stop = chosen.book.calculations[index].stop();
        if (!stop) continue;
        const std::string& name = chosen.names[index];
        listed.append(listed.empty() ? "" : "\r").append(name).append(": ").append(stop->text);
        // The array is made at the first stop, so the key is absent when there is none. The
        // pointer is kept across rounds, which add no other key to json.
        if (!stopped) stopped = &(json["stoppedSections"] = command::Json::array());
        command::Json entry = command::Json::object();
        entry["section"] = name;
        // The kind of the section's own stop is kept in its key here, whereas the joined stop
        // returned below is a Message whatever the kinds were.
        entry[stop->kind == command::Stop::Kind::Message ? "message" : "error"] = stop->text;
        stopped->push_back(std::move(entry));
    }
    if (listed.empty()) return std::nullopt;
    return command::Stop{command::Stop::Kind::Message, listed};
}

// The book asked for: of the project file given, or of the offered
// calculations.
std::variant<command::UsageProblem, command::Stop, ChosenBook> booked(const Offers& offers,
                                                                      const std::vector<command::Option>& options,
                                                                      const command::Request& request)
{
    const std::optional<std::string>& file = request.values[Project];
    if (!file) {
        std::variant<command::UsageProblem, ChosenBook> made = bookOf(offers, request);
        if (command::UsageProblem* problem = std::get_if<command::UsageProblem>(&made)) return *problem;
        return std::get<ChosenBook>(std::move(made));
    }
    // Tested before the mixing of options, so an empty name is the problem reported when both
    // apply.
    if (file->empty()) return command::optionProblem("project", "no file name given");
    if (std::optional<command::UsageProblem> problem = mixedWithProject(options, request)) return *problem;
    std::variant<command::Stop, ChosenBook> made = projectBookOf(*file, request.decimalSeparator);
    if (command::Stop* refused = std::get_if<command::Stop>(&made)) return *refused;
    return std::get<ChosenBook>(std::move(made));
}

// The order matters: the checks on the output name, the text values and overwriting come before
// the book is computed, and the output file is opened only once there is a book to write. A usage
// problem or a refused project therefore leaves an existing output file untouched.
std::variant<command::UsageProblem, command::Printout> runBook(const Offers& offers,
                                                               const std::vector<command::Option>& options,
                                                               const command::Request& request)
{
    const std::optional<std::string>& output = request.values[Output];
    if (output && output->empty()) return command::optionProblem("output", "no file name given");
    if (std::optional<command::UsageProblem> problem = textProblem(options, request)) return *problem;
    if (output) {
        if (std::optional<command::UsageProblem> problem = outputOverInput(options, request, *output)) return *problem;
    }
    std::variant<command::UsageProblem, command::Stop, ChosenBook> made = booked(offers, options, request);
    if (command::UsageProblem* problem = std::get_if<command::UsageProblem>(&made)) return *problem;
    command::Printout printout;
    if (command::Stop* refused = std::get_if<command::Stop>(&made)) {
        // Not a project this program can open: no book, and the file named.
        printout.stop = std::move(*refused);
        if (request.json) printout.json["book"] = command::Json();
        return printout;
    }
    // Must read the book before the next line moves it out of made.
    printout.stop = stoppedSections(std::get<ChosenBook>(made), printout.json);
    // Shared ownership lets the streaming closure below keep the book after this function has
    // returned.
    auto book = std::make_shared<Book>(std::move(std::get<ChosenBook>(made).book));
    if (output) {
        sprinkler::Utf8FileWriter file;
        std::optional<sprinkler::FileFailure> failure = file.open(*output);
        if (!failure) {
            writeHtml(*book, [&](std::string_view piece) { file.write(piece); });
            // The file counts as written only once commit succeeds; a failure to open skips both
            // the writing and the commit.
            const sprinkler::FileResult<std::uint64_t> committed = file.commit();
            if (!committed) failure = committed.failure();
        }
        const bool written = !failure;
        // A file failure takes the place of the message about stopped sections in printout.stop,
        // while the stoppedSections entries already in the JSON remain.
        if (failure)
            printout.stop = command::Stop{command::Stop::Kind::Message,
                                          sprinkler::ReportFileFailureText(*output, *failure)};
        // The JSON names the file when it was written and holds null when it was not. It is also
        // null when no output was asked for, as the book itself is not put into the JSON.
        if (request.json) printout.json["book"] = written ? command::Json(*output) : command::Json();
    } else if (request.json) {
        printout.json["book"] = command::Json();
    } else {
        // Nothing is rendered here: the HTML is produced piece by piece when the caller runs this
        // function with its writer.
        printout.streamedText = [book](const std::function<void(std::string_view)>& write) { writeHtml(*book, write); };
    }
    return printout;
}

}  // namespace

command::SubCommand bookSubCommand(OfferedCalculations offered)
{
    auto offers = std::make_shared<Offers>();
    offers->calculations = std::move(offered);
    offers->sectionsDescription = sectionsDescription(offers->calculations);

    command::SubCommand described;
    described.name = "book";
    described.summary = "计算书: the calculation book of the pages' calculations as HTML";
    // These three must stand in the order of OwnOption, which is how their values are looked up.
    described.options = {
        {"output", "o", command::OptionKind::Path, "file",
         "write the book to this HTML file (UTF-8; an existing file is replaced) [default: print it to standard "
         "output]",
         std::nullopt,
         {}},
        {"sections", "", command::OptionKind::Text, "list", offers->sectionsDescription, std::nullopt, {}},
        {"project", "", command::OptionKind::Path, "file",
         "the book of this project file (*.hcproj): its title block and every calculation in its order, each "
         "computed afresh and headed by its name; not with the options below or --sections",
         std::nullopt,
         {}},
    };
    // Appended in the order offered, because bookOf slices the values by walking the calculations
    // in that order.
    for (const OfferedCalculation& calculation : offers->calculations)
        described.options.insert(described.options.end(), calculation.options.begin(), calculation.options.end());
    described.jsonDescription = "print the name of the book file as a JSON object instead of the book";
    // The closure takes its own copy of the option list, so it has to be created after the
    // calculations' options were added; otherwise the checks in runBook would not see them.
    described.run = [offers, options = described.options](const command::Request& request) {
        return runBook(*offers, options, request);
    };
    return described;
}

}  // namespace book
