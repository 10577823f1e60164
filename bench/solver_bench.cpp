// Times the three passes of the sprinkler solution, each on its own, on one
// network read once: solver-bench [--runs N] DATA_FILE. Prints the median
// processor seconds (user and system) of each pass over N runs, and of the
// whole solution as SolveNetwork forms it.
#include "process_figures.h"

#include "sprinkler/core/data_file_reader.h"
#include "sprinkler/core/hydraulic_solver.h"
#include "sprinkler/core/network_walk.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

template <class Work>
double timed(Work work)
{
    const double start = bench::processorSeconds();
    work();
    return bench::processorSeconds() - start;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 11;
    std::string dataFile;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else {
            dataFile = argument;
        }
    }
    if (dataFile.empty() || runs < 1) {
        std::fprintf(stderr, "usage: solver-bench [--runs N] DATA_FILE\n");
        return 2;
    }
    sprinkler::SprinklerNetwork network = sprinkler::ReadNetwork(dataFile);
    sprinkler::Line& line = network.MainLine;
    std::vector<double> coefficients, pressures, scaling, whole;
    for (int run = 0; run < runs; ++run) {
        coefficients.push_back(timed([&] { sprinkler::ComputeCoefficients(line); }));
        sprinkler::TrialMinimum minimum;
        minimum.MinPressure = 10 * network.RequiredPressure;
        pressures.push_back(timed([&] { sprinkler::DistributePressure(line, network.RequiredPressure, minimum); }));
        const double scaleFactor = network.RequiredPressure / minimum.MinPressure;
        scaling.push_back(timed([&] { sprinkler::ScaleSolution(line, scaleFactor); }));
        whole.push_back(timed([&] { sprinkler::SolveNetwork(network); }));
    }
    const std::size_t segments = sprinkler::networkSize(line).segments;
    std::printf("%zu segments, median of %d runs, processor ms:\n", segments, runs);
    std::printf("  coefficients %7.2f\n  pressures    %7.2f\n  scaling      %7.2f\n  SolveNetwork %7.2f\n",
                1e3 * bench::median(coefficients), 1e3 * bench::median(pressures), 1e3 * bench::median(scaling),
                1e3 * bench::median(whole));
    return 0;
}
