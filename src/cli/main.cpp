// hydrocalc: every calculation of the window program without a window. Each
// sub-command sets a page command's input from its options, runs the
// command and prints the texts the page would show, so a result obtained in
// a script is the result the page gives.
#include "hydrocalc.h"
#include "output_channel.h"
#include "page_sub_commands.h"
#include "process_setup.h"

#include "book/sub_command/book_sub_command.h"
#include "book/page_book_offers.h"
#include "project/project_sub_command.h"

#include <string>
#include <string_view>
#include <vector>

int main(int argc, char* argv[])
{
    cli::settleSignalsAndStreams();
    const cli::ConsoleShowingUtf8 console;
    cli::OutputChannel out(1);
    cli::OutputChannel err(2);
    const std::vector<std::string> given = cli::commandLineArguments(argc, argv);
    const std::vector<std::string_view> arguments(given.begin(), given.end());
    command::SubCommands subCommands = cli::pageSubCommands();
    subCommands.push_back(book::bookSubCommand(book::pageBookOffers()));
    subCommands.push_back(project::projectSubCommand());
    int status = cli::Hydrocalc(subCommands, out, err).run(arguments);
    if (!out.flush()) status = cli::outputFailure(out.failure(), err);
    return status;
}
