#pragma once

#include "output_channel.h"

#include "command/sub_command.h"

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Exit statuses of hydrocalc.
enum ExitStatus { Success = 0, PageMessage = 1, GeneralError = 2, UsageError = 64, OutputFailure = 74 };

// hydrocalc on its arguments: the overall help, or one sub-command parsed,
// run and printed. The shown texts go to standard output; a page's message,
// the general error report, warnings and usage errors go to standard error
// after what was printed before them. With --json the figures, and any
// message, error or usage error, go to standard output as one JSON object.
class Hydrocalc {
public:
    Hydrocalc(const command::SubCommands& subCommands, OutputChannel& out, OutputChannel& err);

    // The arguments without the program's name; returns the exit status.
    int run(const std::vector<std::string_view>& arguments);

private:
    int runSubCommand(const command::SubCommand& subCommand, const std::vector<std::string_view>& arguments);
    int printRun(const command::Printout& printout, bool json);
    int usageError(std::string_view subCommand, std::string_view problem, bool json);
    std::string overallHelp() const;
    std::string subCommandHelp(const command::SubCommand& subCommand) const;
    // A text on standard error, once standard output holds all printed before it.
    void say(std::string_view text);

    const command::SubCommands& subCommands_;
    OutputChannel& out_;
    OutputChannel& err_;
};

// The report of a failed write to standard output; the exit status.
int outputFailure(int error, OutputChannel& err);

}  // namespace cli
