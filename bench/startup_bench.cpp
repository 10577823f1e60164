// Times the window's start-up to its first shown, computed page beside a
// bare Qt Widgets window with one QTabWidget, each run a process of its own,
// the programs in turn round after round so that a busy moment of the shared
// machine falls on all alike. Prints the medians of the wall clock and of
// the processor time (user and system) and the window's as a multiple of
// the bare window's; and, for the whole of the work, the window going on
// to build its other pages and run the rest of the activation routine, as
// it does right after that first paint.
//
//   startup-bench [rounds]      default: 21
//
// The platform is Qt's own choice (QT_QPA_PLATFORM), offscreen where no
// display is set.
#include "process_figures.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    struct Case {
        const char* name;
        std::string program;
        std::vector<std::string> arguments = {};
        std::vector<double> wall = {};
        std::vector<double> processor = {};
    };
    Case cases[] = {{"bare window", STARTUP_BARE_EXE},
                    {"hydrocalc window", STARTUP_WINDOW_EXE},
                    {"  + other pages", STARTUP_WINDOW_EXE, {"--all-pages"}}};
    for (Case& run : cases) bench::timedProcess(run.program, run.arguments);  // libraries and fonts in the page cache
    for (int round = 0; round < rounds; ++round) {
        for (Case& run : cases) {
            const bench::ProcessTiming timing = bench::timedProcess(run.program, run.arguments);
            if (!timing.succeeded) {
                std::fprintf(stderr, "startup-bench: %s failed\n", run.name);
                return 1;
            }
            run.wall.push_back(timing.wall);
            run.processor.push_back(timing.processor);
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("%d runs each, platform %s; medians of a whole process, in ms\n", rounds, platform ? platform : "(default)");
    std::printf("%-18s %10s %10s %10s %10s\n", "start-up", "wall", "x bare", "processor", "x bare");
    const double bareWall = bench::median(cases[0].wall);
    const double bareProcessor = bench::median(cases[0].processor);
    for (const Case& run : cases) {
        const double wall = bench::median(run.wall);
        const double processor = bench::median(run.processor);
        std::printf("%-18s %10.1f %10.2f %10.1f %10.2f\n", run.name, wall, wall / bareWall, processor,
                    processor / bareProcessor);
    }
    return 0;
}
