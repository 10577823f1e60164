/*
 * Carries a command line from its arguments to an exit status. run picks the sub-command by its
 * first argument, runSubCommand parses the rest into a request and runs it, and printRun or
 * usageError writes the outcome. Results go to the out channel, while problems and warnings pass
 * through say, which flushes out first so that the two streams keep their order. The option list
 * has one fixed order, help, own options, json, on which the reading of the parsed values relies.
 */
#include "hydrocalc.h"

#include "argument_parser.h"
#include "help_text.h"
#include "process_setup.h"

#include "command/utf8_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

namespace cli {

namespace {

using command::Json;
using command::SubCommand;

// A box's text starts a new line at each carriage return; so do the
// message on standard error and in the JSON.
std::string withLineFeeds(std::string text)
{
    // Each carriage return is replaced by itself, so a CR LF pair would become two line feeds.
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

std::string paddedName(std::string_view name, std::size_t width)
{
    std::string padded(name);
    // Counted in characters, since a name with multi-byte letters would otherwise get too few
    // blanks. A name longer than width is returned whole.
    const std::size_t characters = command::utf8Characters(name).size();
    if (characters < width) padded.append(width - characters, ' ');
    return padded;
}

// The options of a sub-command as the parser and the help see them: the
// help first, then the sub-command's own, then --json.
std::vector<OptionSyntax> optionSyntax(const SubCommand& subCommand)
{
    // runSubCommand finds options by their place in this list: help is 0, the sub-command's option
    // i is i + 1 and json is the last. An entry added or moved here must be matched there.
    std::vector<OptionSyntax> syntax{{{"h", "help"}, false}};
    for (const command::Option& option : subCommand.options) {
        OptionSyntax names{{}, true};
        if (!option.shortName.empty()) names.names.emplace_back(option.shortName);
        names.names.emplace_back(option.name);
        syntax.push_back(std::move(names));
    }
    syntax.push_back({{"json"}, false});
    return syntax;
}

std::string helpDescription(const command::Option& option)
{
    std::string description(option.description);
    // A finished description may read "text [default: 0]; one of 0=first, 1=second".
    if (option.shownDefault) description += " [default: " + *option.shownDefault + "]";
    if (!option.choices.empty()) {
        description += "; one of ";
        for (std::size_t i = 0; i < option.choices.size(); ++i) {
            if (i > 0) description += ", ";
            description.append(option.choices[i].first).append("=").append(option.choices[i].second);
        }
    }
    return description;
}

}  // namespace

// Only references are kept, so the sub-commands and both channels must outlive this object.
Hydrocalc::Hydrocalc(const command::SubCommands& subCommands, OutputChannel& out, OutputChannel& err)
    : subCommands_(subCommands), out_(out), err_(err)
{
}

int Hydrocalc::run(const std::vector<std::string_view>& arguments)
{
    if (arguments.empty()) return usageError({}, "no command given", false);
    const std::string_view name = arguments.front();
    // Tested before the sub-commands, so one named help could not be reached.
    if (name == "--help" || name == "-h" || name == "help") {
        out_.write(overallHelp());
        return Success;
    }
    const std::vector<std::string_view> rest(arguments.begin() + 1, arguments.end());
    for (const SubCommand& subCommand : subCommands_) {
        if (subCommand.name == name) return runSubCommand(subCommand, rest);
    }
    // An unknown command has no option list to parse with, so --json is looked for by hand to give
    // the error in the form the caller asked for.
    const bool json = std::find(arguments.begin(), arguments.end(), "--json") != arguments.end();
    return usageError({}, "unknown command '" + std::string(name) + "'", json);
}

int Hydrocalc::runSubCommand(const SubCommand& subCommand, const std::vector<std::string_view>& arguments)
{
    const std::vector<OptionSyntax> syntax = optionSyntax(subCommand);
    const std::size_t help = 0;
    const std::size_t jsonOption = syntax.size() - 1;
    const ParsedArguments parsed = parseArguments(arguments, syntax, subCommand.singleDashWords);
    const bool json = parsed.isSet(jsonOption);
    // A parsing error comes before the help: --help beside an unknown option is still a usage
    // error. The json flag is read first so that this error too can be given as JSON.
    if (parsed.error) return usageError(subCommand.name, *parsed.error, json);
    // Answered before the positional arguments are counted, so the help can be had without the
    // argument the sub-command needs.
    if (parsed.isSet(help)) {
        out_.write(subCommandHelp(subCommand));
        return Success;
    }

    command::Request request;
    if (subCommand.argument) {
        if (parsed.positional.size() != 1) return usageError(subCommand.name, subCommand.argument->countProblem, json);
        request.argument = parsed.positional.front();
    } else if (!parsed.positional.empty()) {
        return usageError(subCommand.name, "unexpected argument '" + parsed.positional.front() + "'", json);
    }
    for (std::size_t option = 0; option < subCommand.options.size(); ++option) {
        // The shift by 1 steps over the help entry. Exactly one value is pushed for each option,
        // empty when it was not given, so request.values runs parallel to subCommand.options.
        const std::vector<std::string>& given = parsed.values[option + 1];
        // An option given twice takes its last value.
        request.values.push_back(given.empty() ? std::nullopt : std::optional(given.back()));
    }
    // Asked only now: the locale is not loaded for a help or a usage error.
    request.decimalSeparator = regionalDecimalSeparator();
    request.json = json;

    // Declared outside the try block because the result is read after it; the optional is filled
    // whenever the catch has not returned.
    std::optional<std::variant<command::UsageProblem, command::Printout>> run;
    try {
        run = subCommand.run(request);
    } catch (const std::bad_alloc&) {
        // Whatever the run had begun to write was left as it was when the
        // memory ran out; the outputs it was to replace are untouched.
        command::Printout printout;
        printout.stop = command::errorStop("Out of memory");
        return printRun(printout, json);
    }
    // get_if gives null when the variant holds a printout, so the std::get below cannot throw.
    if (const auto* problem = std::get_if<command::UsageProblem>(&*run))
        return usageError(subCommand.name, problem->text, json);
    return printRun(std::get<command::Printout>(*run), json);
}

int Hydrocalc::printRun(const command::Printout& printout, bool json)
{
    if (json) {
        // A copy, because the printout is const and the warnings and the stop text are added to
        // its figures.
        Json object = printout.json;
        if (!printout.warnings.empty()) {
            Json& warnings = object["warnings"] = Json::array();
            for (const std::string& warning : printout.warnings) warnings.push_back(withLineFeeds(warning));
        }
        if (printout.stop) {
            const bool message = printout.stop->kind == command::Stop::Kind::Message;
            object[message ? "message" : "error"] = withLineFeeds(printout.stop->text);
        }
        out_.write(command::jsonText(object));
    } else if (printout.streamedText) {
        // The text is handed over piece by piece and so need not exist as one string.
        printout.streamedText([this](std::string_view piece) { out_.write(piece); });
    } else {
        out_.write(printout.text);
    }
    // Also done with --json, so warnings and the stop text then appear both in the object and on
    // standard error.
    for (const std::string& warning : printout.warnings) say(withLineFeeds(warning) + '\n');
    if (!printout.stop) return Success;
    say(withLineFeeds(printout.stop->text) + '\n');
    // A message ends with status 1, any other kind of stop with 2; warnings alone leave the status
    // at 0.
    return printout.stop->kind == command::Stop::Kind::Message ? PageMessage : GeneralError;
}

int Hydrocalc::usageError(std::string_view subCommand, std::string_view problem, bool json)
{
    if (json) {
        Json object = Json::object();
        object["usageError"] = std::string(problem);
        out_.write(command::jsonText(object));
    }
    // An empty subCommand means none was recognised, and the hint names the overall help:
    // "hydrocalc: no command given (try 'hydrocalc --help')".
    const std::string help =
        subCommand.empty() ? "hydrocalc --help" : "hydrocalc " + std::string(subCommand) + " --help";
    say("hydrocalc: " + std::string(problem) + " (try '" + help + "')\n");
    return UsageError;
}

std::string Hydrocalc::overallHelp() const
{
    std::string text =
        "Usage: hydrocalc <command> [options]\n"
        "Every calculation of 水管计算程序 without a window; the texts printed are those the page shows.\n\n"
        "Commands:\n";
    // The calculations from options alone come first, the sub-commands that
    // read a data file after them.
    std::vector<const SubCommand*> listed;
    // Pointers are sorted in place of the sub-commands, which are const here; the stable partition
    // keeps the given order within both groups.
    for (const SubCommand& subCommand : subCommands_) listed.push_back(&subCommand);
    std::stable_partition(listed.begin(), listed.end(), [](const SubCommand* s) { return !s->argument; });
    for (const SubCommand* subCommand : listed)
        text.append("  ").append(paddedName(subCommand->name, 10)).append("  ").append(subCommand->summary).append("\n");
    text +=
        "\nRun 'hydrocalc <command> --help' for the options of a command and their defaults.\n"
        "Exit status: 0 computed, 1 the page's own message (on standard error), 2 a calculation error\n"
        "(on standard error), 64 a usage error.\n";
    return text;
}

std::string Hydrocalc::subCommandHelp(const SubCommand& subCommand) const
{
    // Follows the order of optionSyntax, so the help lists the options as the parser knows them.
    std::vector<HelpEntry> options{{{"h", "help"}, "", "show this help"}};
    for (const command::Option& option : subCommand.options) {
        HelpEntry entry{{}, std::string(option.valueName), helpDescription(option)};
        if (!option.shortName.empty()) entry.names.emplace_back(option.shortName);
        entry.names.emplace_back(option.name);
        options.push_back(std::move(entry));
    }
    options.push_back({{"json"}, "", std::string(subCommand.jsonDescription)});
    std::vector<HelpEntry> arguments;
    std::string usage = "hydrocalc " + std::string(subCommand.name) + " [options]";
    // The condition tests whether the optional holds an argument, not the reference itself.
    if (const std::optional<command::Argument>& argument = subCommand.argument) {
        arguments.push_back({{std::string(argument->name)}, "", std::string(argument->description)});
        usage.append(" ").append(argument->name);
    }
    return helpText(usage, std::string(subCommand.summary), options, arguments);
}

void Hydrocalc::say(std::string_view text)
{
    // Without this flush, text still buffered in out would appear after the message when both
    // streams go to one terminal. A failure here is kept by the channel and found by the last
    // flush in main.
    out_.flush();
    err_.write(text);
    err_.flush();
}

int outputFailure(int error, OutputChannel& err)
{
#ifdef _WIN32
    // The reader went away (a pipe closed early, as by a pager that quit):
    // hydrocalc ends quietly, as a broken pipe ends it on Linux.
    if (error == EPIPE) return OutputFailure;
#endif
    // Goes to err alone, as out can no longer be written; main returns the status given here in
    // place of that of the run.
    err.write("hydrocalc: cannot write to standard output: " + std::string(std::strerror(error)) + '\n');
    err.flush();
    return OutputFailure;
}

}  // namespace cli
