// Times hydrocalc as a user's script runs it: each run a process of its own
// (fork, exec, wait), standard output to /dev/null. Every sub-command of a
// page, --help, and the floor (a program that prints a line and links the
// same libraries) run in turn, round after round, so that a busy moment of
// the shared machine falls on all of them alike; the median of each is
// printed beside its difference from --help, with the median processor time
// (user and system) of the process, which a busy machine disturbs less.
//
//   cli-bench [rounds]      default: 201
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Case {
    std::string name;
    std::string program;
    std::vector<std::string> arguments;
    std::vector<double> milliseconds = {};
    std::vector<double> processorMilliseconds = {};
};

struct Timing {
    double wall;       // ms, from fork to the end of wait; negative when the run failed
    double processor;  // ms of user and system time of the child
};

// One run; a program that does not end with status 0 has failed.
Timing timedRun(const Case& run)
{
    std::vector<char*> argv{const_cast<char*>(run.program.c_str())};
    for (const std::string& argument : run.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execv(run.program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return {succeeded ? elapsed.count() : -1, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
            const Timing timing = timedRun(run);
            if (timing.wall < 0) {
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
