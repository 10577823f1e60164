// Times hydrocalc as a user's script runs it: each run a process of its own
// (fork, exec, wait), standard output to /dev/null. Every sub-command of a
// page, --help, and the floor (a program that prints a line and links the
// same libraries) run in turn, round after round, so that a busy moment of
// the shared machine falls on all of them alike; the median of each is
// printed beside its difference from --help, with the median processor time
// (user and system) of the process, which a busy machine disturbs less.
//
//   cli-bench [rounds]      default: 201
#include "process_figures.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Case {
    std::string name;
    std::string program;
    std::vector<std::string> arguments;
    std::vector<double> milliseconds = {};
    std::vector<double> processorMilliseconds = {};
};

// One run; a program that does not end with status 0 has failed.
bench::ProcessTiming timedRun(const Case& run)
{
    return bench::timedProcess(run.program, run.arguments);
}

using bench::median;

}  // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 201;
    const std::string hydrocalc = HYDROCALC_EXE;
    std::vector<Case> cases{
        {"print a line (floor)", PRINT_LINE_EXE, {}},
        {"--help", hydrocalc, {"--help"}},
        {"supply", hydrocalc, {"supply"}},
        {"supply --json", hydrocalc, {"supply", "--json"}},
        {"drainage", hydrocalc, {"drainage"}},
        {"hydrant", hydrocalc, {"hydrant"}},
        {"storm", hydrocalc, {"storm"}},
        {"sewer", hydrocalc, {"sewer"}},
        {"sprinkler (worked example)", hydrocalc, {"sprinkler", WORKED_EXAMPLE}},
    };
    for (Case& run : cases) timedRun(run);  // the files in the page cache
    for (int round = 0; round < rounds; ++round) {
        for (Case& run : cases) {
            const bench::ProcessTiming timing = timedRun(run);
            if (!timing.succeeded) {
                std::fprintf(stderr, "cli-bench: %s failed\n", run.name.c_str());
                return 1;
            }
            run.milliseconds.push_back(timing.wall);
            run.processorMilliseconds.push_back(timing.processor);
        }
    }
    const double help = median(cases[1].milliseconds);
    const double helpProcessor = median(cases[1].processorMilliseconds);
    std::printf("%d runs each; medians of a whole process, in ms\n", rounds);
    std::printf("%-28s %10s %10s %12s %12s\n", "run", "wall", "processor", "wall-help", "proc-help");
    for (const Case& run : cases) {
        const double wall = median(run.milliseconds);
        const double processor = median(run.processorMilliseconds);
        std::printf("%-28s %10.3f %10.3f %+12.3f %+12.3f\n", run.name.c_str(), wall, processor, wall - help,
                    processor - helpProcessor);
    }
    return 0;
}
