#include "network_generator.h"

#include "supply/pipe_catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

constexpr int SprinklersPerBranchLine = 8;
constexpr int BranchLinesPerCrossNode = 2;
constexpr int CrossMainSegments = 12;
constexpr int SegmentsPerFeedNode = 1 + CrossMainSegments * (1 + BranchLinesPerCrossNode * SprinklersPerBranchLine);
// A sprinkler of K 80 gives 1.33 L/s at 10 mH2O and somewhat more nearer
// the inlet; pipes are sized for this flow at a velocity of 2.5 m/s.
constexpr double FlowPerSprinkler = 1.6;  // L/s
constexpr double DesignVelocity = 2.5;    // m/s

constexpr std::array<std::string_view, 5> ShapeNames{"realistic", "one-line", "clustered", "repeated-junction",
                                                     "single-junction"};

// The nominal size for a flow: the smallest steel size wide enough, or for
// the huge mains of a generated network the diameter itself in mm, which the
// solver takes as it stands.
int nominalSizeFor(double flow)
{
    const double diameter = std::sqrt(4 * flow / 1000 / (std::numbers::pi * DesignVelocity)) * 1000;
    for (const int size : supply::SteelNominalSizes) {
        if (supply::SteelCalcDiameter(size) >= diameter) return size;
    }
    return static_cast<int>(std::ceil(diameter));
}

// Node numbers whose slots in the old start-node table (Fibonacci hashing
// into a table of 2^19 slots, enough for 250,000 segments) all lie in its
// first 4096 slots.
class ClusteredNumbers {
public:
    std::int32_t next()
    {
        for (;;) {
            const auto n = static_cast<std::uint32_t>(++candidate_);
            const std::size_t slot = static_cast<std::size_t>(n * 0x9E3779B97F4A7C15ULL >> 20) & ((1u << 19) - 1);
            if (slot < 4096) return static_cast<std::int32_t>(n);
        }
    }

private:
    std::int64_t candidate_ = 0;
};

class NetworkFile {
public:
    NetworkFile(const std::string& path, bool clustered) : out_(path, std::ios::binary), clustered_(clustered)
    {
        if (!out_) throw std::runtime_error("cannot write " + path);
    }

    long long realistic(long long segments)
    {
        const long long feedNodes = std::max(1LL, segments / SegmentsPerFeedNode);
        out_ << "10 " << feedNodes * CrossMainSegments * 12 << " generated network\r\n";
        // The feed main first, from its remote end to the inlet; every line
        // after it hangs on a line written before it.
        const int sprinklersPerFeedNode = CrossMainSegments * BranchLinesPerCrossNode * SprinklersPerBranchLine;
        std::vector<std::int32_t> feedNodes_;
        feedNodes_.push_back(node());
        out_ << feedNodes_.back();
        for (long long i = 1; i <= feedNodes; ++i) {
            feedNodes_.push_back(node());
            segment(0, nominalSizeFor(static_cast<double>(i * sprinklersPerFeedNode) * FlowPerSprinkler), 3.0, 1.0,
                    feedNodes_.back());
        }
        out_ << "\r\n";
        for (long long i = 0; i < feedNodes; ++i) crossMain(feedNodes_[static_cast<std::size_t>(i)]);
        return feedNodes * SegmentsPerFeedNode;
    }

    long long oneLine(long long segments)
    {
        out_ << "10 " << segments * 12 << " one line\r\n" << node();
        for (long long k = 1; k <= segments; ++k)
            segment(80, nominalSizeFor(static_cast<double>(k) * FlowPerSprinkler), 3.0, 0.5, node());
        out_ << "\r\n";
        return segments;
    }

    // Three main segments 1>2, 2>(1 or 4), then to the inlet; every branch
    // line joins node 1.
    long long junction(long long segments, bool repeated)
    {
        const long long branchLines = std::max(1LL, (segments - 3) / SprinklersPerBranchLine);
        const double flow = static_cast<double>(branchLines * SprinklersPerBranchLine) * FlowPerSprinkler;
        const int size = nominalSizeFor(flow);
        out_ << "10 " << branchLines * 96 << " junction\r\n1";
        segment(80, size, 3.0, 1.0, 2);
        segment(80, size, 3.0, 1.0, repeated ? 1 : 4);
        segment(0, size, 3.0, 1.0, 3);
        out_ << "\r\n";
        nextNode_ = 10;
        for (long long i = 0; i < branchLines; ++i) branchLine(1);
        return 3 + branchLines * SprinklersPerBranchLine;
    }

private:
    std::int32_t node() { return clustered_ ? clusteredNumbers_.next() : nextNode_++; }

    void crossMain(std::int32_t junction)
    {
        std::vector<std::int32_t> nodes;
        nodes.push_back(node());
        out_ << nodes.back();
        for (int j = 1; j <= CrossMainSegments; ++j) {
            nodes.push_back(j == CrossMainSegments ? junction : node());
            const int sprinklers = j * BranchLinesPerCrossNode * SprinklersPerBranchLine;
            segment(0, nominalSizeFor(sprinklers * FlowPerSprinkler), 3.5, 1.0, nodes.back());
        }
        out_ << "\r\n";
        for (int j = 0; j < CrossMainSegments; ++j) {
            for (int side = 0; side < BranchLinesPerCrossNode; ++side) branchLine(nodes[static_cast<std::size_t>(j)]);
        }
    }

    void branchLine(std::int32_t junction)
    {
        out_ << node();
        for (int k = 1; k <= SprinklersPerBranchLine; ++k) {
            const std::int32_t end = k == SprinklersPerBranchLine ? junction : node();
            segment(80, nominalSizeFor(k * FlowPerSprinkler), 3.0, 0.5, end);
        }
        out_ << "\r\n";
    }

    void segment(double k, int nominalSize, double length, double equivalentLength, std::int32_t endNode)
    {
        out_ << ' ' << k << ' ' << nominalSize << ' ' << length << ' ' << equivalentLength << ' ' << endNode;
    }

    std::ofstream out_;
    bool clustered_;
    ClusteredNumbers clusteredNumbers_;
    std::int32_t nextNode_ = 1;
};

}  // namespace

std::string_view shapeName(NetworkShape shape)
{
    return ShapeNames[static_cast<std::size_t>(shape)];
}

bool shapeNamed(std::string_view name, NetworkShape& shape)
{
    const auto found = std::find(ShapeNames.begin(), ShapeNames.end(), name);
    if (found == ShapeNames.end()) return false;
    shape = static_cast<NetworkShape>(found - ShapeNames.begin());
    return true;
}

long long writeNetworkFile(const std::string& path, NetworkShape shape, long long segments)
{
    NetworkFile file(path, shape == NetworkShape::Clustered);
    switch (shape) {
    case NetworkShape::OneLine: return file.oneLine(segments);
    case NetworkShape::RepeatedJunction: return file.junction(segments, true);
    case NetworkShape::SingleJunction: return file.junction(segments, false);
    case NetworkShape::Realistic:
    case NetworkShape::Clustered: break;
    }
    return file.realistic(segments);
}

namespace {

// Draws the numbers of a random network.
class RandomDraw {
public:
    explicit RandomDraw(std::uint64_t seed) : engine_(seed) {}

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool oneIn(int n) { return between(1, n) == 1; }

    // A figure with up to three decimals, sometimes a tie of two decimals.
    std::string figure(double low, double high)
    {
        const double value = std::uniform_real_distribution<double>(low, high)(engine_);
        std::ostringstream text;
        text.precision(between(0, 3));
        text << std::fixed << value;
        if (oneIn(8)) text << '5';
        return text.str();
    }

    int nominalSize()
    {
        if (oneIn(20)) return between(10, 400);
        return supply::SteelNominalSizes[static_cast<std::size_t>(between(0, static_cast<int>(supply::SteelNominalSizes.size()) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace

void writeRandomNetworkFile(const std::string& path, std::uint64_t seed, int maxSegments)
{
    RandomDraw draw(seed);
    const bool faulty = draw.oneIn(10);
    std::ostringstream file;
    file << draw.figure(5, 50) << ' ' << (faulty && draw.oneIn(3) ? std::string("0") : draw.figure(20, 300))
         << " random network\r\n";
    const int segments = draw.between(1, std::max(1, maxSegments));
    std::vector<std::int32_t> startNodes;
    std::int32_t nextNode = draw.oneIn(4) ? draw.between(1, 2'000'000'000) : 1;
    const auto segmentText = [&](std::int32_t endNode, bool sprinkler) {
        std::ostringstream text;
        const int size = faulty && draw.oneIn(40) ? 0 : draw.nominalSize();
        const std::string length = faulty && draw.oneIn(40) ? "-" + draw.figure(1, 5) : draw.figure(0.5, 12);
        // Now and then a segment runs on across a line break.
        const char* const afterSize = draw.oneIn(40) ? "\r\n" : " ";
        text << (sprinkler ? (draw.oneIn(3) ? draw.figure(40, 200) : std::string("80")) : std::string("0")) << ' '
             << size << afterSize << length << ' ' << draw.figure(0, 6) << ' ' << endNode;
        return text.str();
    };
    int written = 0;
    bool mainLine = true;
    while (written < segments) {
        const int length = std::min(segments - written, mainLine ? draw.between(1, 60) : draw.between(1, 14));
        std::int32_t junction = 0;
        if (!mainLine) {
            junction = draw.oneIn(30) ? -draw.between(1, 1000) : startNodes[static_cast<std::size_t>(draw.between(0, static_cast<int>(startNodes.size()) - 1))];
        }
        std::int32_t start = nextNode++;
        // Now and then a start node that the network already has.
        if (!startNodes.empty() && draw.oneIn(25)) start = startNodes[static_cast<std::size_t>(draw.between(0, static_cast<int>(startNodes.size()) - 1))];
        file << start;
        for (int i = 0; i < length; ++i) {
            startNodes.push_back(start);
            const bool last = i + 1 == length;
            const std::int32_t end = last && !mainLine ? junction : nextNode++;
            // The remote end of every line has a sprinkler, so that every segment carries a flow.
            file << ' ' << segmentText(end, i == 0 || draw.oneIn(2));
            start = end;
        }
        file << (draw.oneIn(10) ? "\n" : "\r\n");
        written += length;
        mainLine = false;
    }
    std::ofstream out(path, std::ios::binary);
    out << file.str();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace bench
