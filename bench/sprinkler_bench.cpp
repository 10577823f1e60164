// Times the sprinkler path a user runs without a window: read the data file,
// solve the network, form the report and write it in GBK (a piece at a
// time, as hydrocalc -o does); side by side with the
// floor (read the same file and parse every number with std::from_chars,
// nothing else), on generated networks of several shapes and sizes.
//
//   sprinkler-bench                            the standard table
//   sprinkler-bench [--shape S] SEGMENTS...    shapes: realistic, one-line,
//                                              clustered, repeated-junction,
//                                              single-junction
//   sprinkler-bench --data-file PATH SEGMENTS [--shape S]   only writes a file
//   sprinkler-bench --runs N ...               each figure the median of N runs
//   sprinkler-bench --command 'PROGRAM ARGS' [--shape S] [SEGMENTS...]
//                                              times a program on the file:
//                                              {} in ARGS stands for its path
//
// Each run is a child process of its own, so that its peak memory is its
// own. Times are processor seconds (user and system), which tell more than
// the wall clock on a shared machine; the wall clock is printed as well.
#include "network_generator.h"
#include "number_floor.h"
#include "process_figures.h"

#include "sprinkler/core/data_file_reader.h"
#include "sprinkler/core/hydraulic_solver.h"
#include "sprinkler/core/network_walk.h"
#include "sprinkler/files/report_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::NetworkShape;

struct Clock {
    double wall = 0;
    double processor = 0;
};

Clock now()
{
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return {wall, bench::processorSeconds()};
}

Clock since(const Clock& start)
{
    const Clock end = now();
    return {end.wall - start.wall, end.processor - start.processor};
}

struct RunFigures {
    bool ok = false;
    Clock floor;
    Clock read, solve, report, total;
    long peakKilobytes = 0;
    long baselineKilobytes = 0;
    long long reportBytes = 0;
    bool reportComplete = false;
};

long long lineCount(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chunk(1 << 16);
    long long lines = 0;
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
        lines += std::count(chunk.begin(), chunk.begin() + in.gcount(), '\n');
    return lines;
}

RunFigures libraryPath(const std::filesystem::path& dataFile, long long segments)
{
    RunFigures figures;
    const std::filesystem::path reportFile = dataFile.parent_path() / "network.dat";
    const Clock floorStart = now();
    bench::parseNumbersFloor(dataFile.string());
    figures.floor = since(floorStart);
    figures.baselineKilobytes = bench::residentKilobytes();

    std::size_t lines = 0;
    const Clock start = now();
    {
        Clock step = now();
        sprinkler::SprinklerNetwork network = sprinkler::ReadNetwork(dataFile);
        figures.read = since(step);
        step = now();
        const sprinkler::SprinklerSolution solution = sprinkler::SolveNetwork(network);
        figures.solve = since(step);
        lines = sprinkler::networkSize(network.MainLine).lines;
        step = now();
        if (!sprinkler::writeReportFile(reportFile.string(), reportFile.string(), network, solution)) return figures;
        figures.report = since(step);
    }
    figures.total = since(start);
    figures.peakKilobytes = bench::peakKilobytes();

    // Header, a row per segment, a rule line per line, summary and rule.
    const long long expectedLines = 10 + segments + static_cast<long long>(lines) + 2;
    figures.reportBytes = static_cast<long long>(std::filesystem::file_size(reportFile));
    figures.reportComplete = lineCount(reportFile) == expectedLines;
    figures.ok = true;
    return figures;
}

// Runs `work` in a child process of its own; see bench::measuredInChild.
template <class Work>
bool inChild(Work work, RunFigures& figures)
{
    return bench::measuredInChild(work, figures) && figures.ok;
}

// A program and its arguments, split at blanks, {} standing for the file.
std::vector<std::string> commandFor(const std::string& command, const std::string& file)
{
    std::vector<std::string> words;
    std::istringstream in(command);
    for (std::string word; in >> word;) {
        for (std::size_t at = word.find("{}"); at != std::string::npos; at = word.find("{}", at + file.size()))
            word.replace(at, 2, file);
        words.push_back(word);
    }
    return words;
}

// Times a program as a process of its own: wall clock, its processor time
// and its peak memory.
std::optional<RunFigures> timeCommand(const std::vector<std::string>& words)
{
    if (words.empty()) return std::nullopt;
    const Clock start = now();
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> arguments;
        for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return std::nullopt;
    RunFigures figures;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    figures.total = {since(start).wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
    figures.peakKilobytes = usage.ru_maxrss;
    figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

void printHeading(bool command)
{
    if (command) {
        std::printf("%-18s %9s %8s %8s %7s %8s %7s %10s %10s %s\n", "shape", "segments", "floor", "command", "x floor",
                    "wall", "x wall", "ns/seg", "peak B/seg", "status");
        return;
    }
    std::printf("%-18s %9s %8s %8s %7s %8s %7s %7s %7s %7s %8s %10s %9s\n", "shape", "segments", "floor", "library",
                "x floor", "wall", "x wall", "read", "solve", "report", "ns/seg", "peak B/seg", "report");
}

// The run of the median processor time of several, by the figure `of`.
template <class Of>
RunFigures medianRun(std::vector<RunFigures> runs, Of of)
{
    std::sort(runs.begin(), runs.end(), [&](const RunFigures& a, const RunFigures& b) { return of(a) < of(b); });
    return runs[runs.size() / 2];
}

bool runOne(NetworkShape shape, long long wanted, const std::filesystem::path& folder, const std::string& command,
            int runs)
{
    const std::filesystem::path dataFile = folder / "network.txt";
    const long long segments = bench::writeNetworkFile(dataFile.string(), shape, wanted);
    const std::string name(bench::shapeName(shape));
    RunFigures figures;
    if (!command.empty()) {
        // The floor and the program in turn, so that a busy moment of the
        // shared machine falls on both alike; the medians of their runs.
        std::vector<RunFigures> floors;
        std::vector<RunFigures> programs;
        for (int i = 0; i < runs; ++i) {
            RunFigures floorRun;
            const bool floorRan = inChild(
                [&] {
                    RunFigures f;
                    const Clock start = now();
                    bench::parseNumbersFloor(dataFile.string());
                    f.floor = since(start);
                    f.ok = true;
                    return f;
                },
                floorRun);
            const std::optional<RunFigures> programRun = timeCommand(commandFor(command, dataFile.string()));
            if (!floorRan || !programRun) {
                std::printf("%-18s %9lld   failed\n", name.c_str(), segments);
                return false;
            }
            floors.push_back(floorRun);
            programs.push_back(*programRun);
        }
        const RunFigures floor = medianRun(floors, [](const RunFigures& f) { return f.floor.processor; });
        const std::optional<RunFigures> run = medianRun(programs, [](const RunFigures& f) { return f.total.processor; });
        const double perSegment = run->total.processor / static_cast<double>(segments);
        std::printf("%-18s %9lld %8.3f %8.3f %7.1f %8.3f %7.1f %10.0f %10.0f %s\n", name.c_str(), segments,
                    floor.floor.processor, run->total.processor, run->total.processor / floor.floor.processor,
                    run->total.wall, run->total.wall / floor.floor.wall, perSegment * 1e9,
                    static_cast<double>(run->peakKilobytes) * 1024 / static_cast<double>(segments),
                    run->ok ? "exit 0" : "FAILED");
        return run->ok;
    }
    std::vector<RunFigures> libraryRuns;
    for (int i = 0; i < runs; ++i) {
        if (!inChild([&] { return libraryPath(dataFile, segments); }, figures)) {
            std::printf("%-18s %9lld   failed\n", name.c_str(), segments);
            return false;
        }
        libraryRuns.push_back(figures);
    }
    // The floor's and the path's medians, each of its own runs.
    figures = medianRun(libraryRuns, [](const RunFigures& f) { return f.total.processor; });
    const RunFigures floorMedian = medianRun(libraryRuns, [](const RunFigures& f) { return f.floor.processor; });
    figures.floor = floorMedian.floor;
    const double perSegment = figures.total.processor / static_cast<double>(segments);
    const double peakBytes = static_cast<double>(figures.peakKilobytes - figures.baselineKilobytes) * 1024;
    std::printf("%-18s %9lld %8.3f %8.3f %7.1f %8.3f %7.1f %7.3f %7.3f %7.3f %8.0f %10.0f %9s\n", name.c_str(),
                segments, figures.floor.processor, figures.total.processor,
                figures.total.processor / figures.floor.processor, figures.total.wall,
                figures.total.wall / figures.floor.wall, figures.read.processor, figures.solve.processor,
                figures.report.processor, perSegment * 1e9,
                peakBytes / static_cast<double>(segments), figures.reportComplete ? "complete" : "SHORT");
    return figures.reportComplete;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: sprinkler-bench [--shape S] [--runs N] [--command 'PROGRAM ARGS'] [SEGMENTS...]\n"
                 "       sprinkler-bench --data-file PATH SEGMENTS [--shape S]\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    std::optional<NetworkShape> shape;
    std::string command;
    std::string dataFile;
    std::vector<long long> sizes;
    int repeats = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--shape" && i + 1 < argc) {
            NetworkShape named{};
            if (!bench::shapeNamed(argv[++i], named)) return usage();
            shape = named;
        } else if (argument == "--command" && i + 1 < argc) {
            command = argv[++i];
        } else if (argument == "--runs" && i + 1 < argc) {
            repeats = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--data-file" && i + 1 < argc) {
            dataFile = argv[++i];
        } else if (!argument.empty() && argument.find_first_not_of("0123456789") == std::string::npos) {
            sizes.push_back(std::atoll(argument.c_str()));
        } else {
            return usage();
        }
    }
    if (!dataFile.empty()) {
        if (sizes.size() != 1) return usage();
        const long long segments = bench::writeNetworkFile(dataFile, shape.value_or(NetworkShape::Realistic), sizes[0]);
        std::printf("%lld segments\n", segments);
        return 0;
    }

    std::vector<std::pair<NetworkShape, long long>> runs;
    if (shape || !sizes.empty()) {
        if (sizes.empty()) sizes = {10'000, 100'000, 1'000'000};
        for (const long long size : sizes) runs.emplace_back(shape.value_or(NetworkShape::Realistic), size);
    } else {
        for (const NetworkShape s : {NetworkShape::Realistic, NetworkShape::OneLine}) {
            for (const long long size : {10'000LL, 100'000LL, 1'000'000LL}) runs.emplace_back(s, size);
        }
        // The adversarial files beside networks of the same size without them.
        runs.emplace_back(NetworkShape::Realistic, 300'000);
        runs.emplace_back(NetworkShape::Clustered, 300'000);
        runs.emplace_back(NetworkShape::SingleJunction, 800'003);
        runs.emplace_back(NetworkShape::RepeatedJunction, 800'003);
    }

    char folderTemplate[] = "/tmp/hc-sprinkler-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) return 1;
    const std::filesystem::path folder(folderTemplate);
    printHeading(!command.empty());
    bool allRan = true;
    for (const auto& [runShape, size] : runs) allRan = runOne(runShape, size, folder, command, repeats) && allRan;
    std::filesystem::remove_all(folder);
    return allRan ? 0 : 1;
}
