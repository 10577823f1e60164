// Times the sprinkler compute command without a window (read the data file,
// solve the network, form the report, write it in GBK) on generated networks
// shaped like real layouts: a feed main, a cross main at each of its nodes,
// and two branch lines of eight sprinklers at each node of a cross main.
//
//   sprinkler-bench [segments...]      default: 1000 10000 100000 1000000
//   sprinkler-bench --data-file PATH SEGMENTS   only writes a generated data file
//
// Each size runs in a child process of its own, so that its peak memory is
// its own. Prints seconds, segments per second and peak memory per segment.
#include "sprinkler/data_file_reader.h"
#include "sprinkler/hydraulic_solution.h"
#include "sprinkler/network_walk.h"
#include "sprinkler/result_report.h"
#include "sprinkler/text_files.h"

#include "supply/pipe_catalogue.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int SprinklersPerBranchLine = 8;
constexpr int BranchLinesPerCrossNode = 2;
constexpr int CrossMainSegments = 12;
constexpr int SegmentsPerFeedNode = 1 + CrossMainSegments * (1 + BranchLinesPerCrossNode * SprinklersPerBranchLine);
// A sprinkler of K 80 gives 1.33 L/s at 10 mH2O and somewhat more nearer
// the inlet; pipes are sized for this flow at a velocity of 2.5 m/s.
constexpr double FlowPerSprinkler = 1.6;  // L/s
constexpr double DesignVelocity = 2.5;    // m/s

// The nominal size for a flow: the smallest steel size wide enough, or for
// the huge feed mains of a generated network the diameter itself in mm,
// which the solver takes as it stands.
int nominalSizeFor(double flow)
{
    const double diameter = std::sqrt(4 * flow / 1000 / (std::numbers::pi * DesignVelocity)) * 1000;
    for (const int size : supply::SteelNominalSizes) {
        if (supply::SteelCalcDiameter(size) >= diameter) return size;
    }
    return static_cast<int>(std::ceil(diameter));
}

class NetworkFile {
public:
    explicit NetworkFile(const std::filesystem::path& path) : out_(path, std::ios::binary) {}

    // Writes a network of about `segments` segments; returns the exact count.
    long long write(long long segments)
    {
        const long long feedNodes = std::max(1LL, segments / SegmentsPerFeedNode);
        out_ << "10 " << feedNodes * CrossMainSegments * 12 << " generated network\r\n";
        // The feed main first, from its remote end to the inlet; every line
        // after it hangs on a line written before it.
        const int sprinklersPerFeedNode = CrossMainSegments * BranchLinesPerCrossNode * SprinklersPerBranchLine;
        std::vector<int> feedNodeNumbers;
        feedNodeNumbers.push_back(nextNode_++);
        out_ << feedNodeNumbers.back();
        for (long long i = 1; i <= feedNodes; ++i) {
            feedNodeNumbers.push_back(nextNode_++);
            segment(0, nominalSizeFor(static_cast<double>(i * sprinklersPerFeedNode) * FlowPerSprinkler), 3.0, 1.0,
                    feedNodeNumbers.back());
        }
        out_ << "\r\n";
        for (long long i = 0; i < feedNodes; ++i) crossMain(feedNodeNumbers[static_cast<std::size_t>(i)]);
        return feedNodes * SegmentsPerFeedNode;
    }

private:
    void crossMain(int junction)
    {
        std::vector<int> nodes;
        nodes.push_back(nextNode_++);
        out_ << nodes.back();
        for (int j = 1; j <= CrossMainSegments; ++j) {
            nodes.push_back(j == CrossMainSegments ? junction : nextNode_++);
            const int sprinklers = j * BranchLinesPerCrossNode * SprinklersPerBranchLine;
            segment(0, nominalSizeFor(sprinklers * FlowPerSprinkler), 3.5, 1.0, nodes.back());
        }
        out_ << "\r\n";
        for (int j = 0; j < CrossMainSegments; ++j) {
            for (int side = 0; side < BranchLinesPerCrossNode; ++side) branchLine(nodes[static_cast<std::size_t>(j)]);
        }
    }

    void branchLine(int junction)
    {
        out_ << nextNode_++;
        for (int k = 1; k <= SprinklersPerBranchLine; ++k) {
            const int end = k == SprinklersPerBranchLine ? junction : nextNode_++;
            segment(80, nominalSizeFor(k * FlowPerSprinkler), 3.0, 0.5, end);
        }
        out_ << "\r\n";
    }

    void segment(double k, int nominalSize, double length, double equivalentLength, int endNode)
    {
        out_ << ' ' << k << ' ' << nominalSize << ' ' << length << ' ' << equivalentLength << ' ' << endNode;
    }

    std::ofstream out_;
    int nextNode_ = 1;
};

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long value = 0;
        if (key == "VmRSS:" && status >> value) return value;
    }
    return 0;
}

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct RunFigures {
    long long segments = 0;
    double seconds = 0;
    double processorSeconds = 0;  // user and system time: what the run costs when others share the machine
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

RunFigures run(long long wanted, const std::filesystem::path& folder)
{
    const std::filesystem::path dataFile = folder / "network.txt";
    const std::filesystem::path reportFile = folder / "network.dat";
    RunFigures figures;
    figures.segments = NetworkFile(dataFile).write(wanted);
    figures.baselineKilobytes = residentKilobytes();

    const double processorStart = processorSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::size_t lines = 0;
    {
        sprinkler::SprinklerNetwork network = sprinkler::ReadNetwork(dataFile);
        const sprinkler::SprinklerSolution solution = sprinkler::SolveNetwork(network);
        const std::string report = sprinkler::FormReport(reportFile.string(), network, solution);
        lines = sprinkler::networkSize(network.MainLine).lines;
        if (!sprinkler::writeGbkFile(reportFile.string(), report)) return figures;
    }
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.processorSeconds = processorSeconds() - processorStart;
    figures.peakKilobytes = peakKilobytes();

    // Header, a row per segment, a rule line per line, summary and rule.
    const long long expectedLines = 10 + figures.segments + static_cast<long long>(lines) + 2;
    figures.reportBytes = static_cast<long long>(std::filesystem::file_size(reportFile));
    figures.reportComplete = lineCount(reportFile) == expectedLines;
    return figures;
}

// Runs one size in a child process and hands its figures back through a pipe.
bool runInChild(long long wanted, const std::filesystem::path& folder, RunFigures& figures)
{
    int channel[2];
    if (pipe(channel) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        RunFigures measured;
        try {
            measured = run(wanted, folder);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%lld segments: %s\n", wanted, failure.what());
        }
        const bool sent = write(channel[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    const bool received = read(channel[0], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::string(argv[1]) == "--data-file") {
        const long long segments = NetworkFile(argv[2]).write(std::atoll(argv[3]));
        std::printf("%lld segments\n", segments);
        return 0;
    }
    std::vector<long long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoll(argv[i]));
    if (sizes.empty()) sizes = {1'000, 10'000, 100'000, 1'000'000};

    char folderTemplate[] = "/tmp/hc-sprinkler-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) return 1;
    const std::filesystem::path folder(folderTemplate);

    std::printf("%10s %9s %9s %13s %12s %12s %10s %8s\n", "segments", "seconds", "cpu s", "segments/s",
                "ns/segment", "peak B/seg", "report MB", "report");
    bool allWritten = true;
    for (const long long wanted : sizes) {
        RunFigures figures;
        if (!runInChild(wanted, folder, figures) || figures.segments == 0) {
            std::printf("%10lld   failed\n", wanted);
            allWritten = false;
            continue;
        }
        const double perSegment = figures.seconds / static_cast<double>(figures.segments);
        const double peakBytes = static_cast<double>(figures.peakKilobytes - figures.baselineKilobytes) * 1024;
        std::printf("%10lld %9.3f %9.3f %13.0f %12.0f %12.0f %10.1f %8s\n", figures.segments, figures.seconds,
                    figures.processorSeconds, 1 / perSegment, perSegment * 1e9, peakBytes / static_cast<double>(figures.segments),
                    static_cast<double>(figures.reportBytes) / 1e6, figures.reportComplete ? "complete" : "SHORT");
        allWritten = allWritten && figures.reportComplete;
    }
    std::filesystem::remove_all(folder);
    return allWritten ? 0 : 1;
}
