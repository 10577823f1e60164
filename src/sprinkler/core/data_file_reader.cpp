#include "data_file_reader.h"

#include "branch_attachment.h"
#include "data_file_scanner.h"
#include "memory_advice.h"

#include "numeric/checked_math.h"
#include "numeric/real.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

namespace sprinkler {

namespace {

template <class T>
using LargeBuffer = std::vector<T, LargeBufferAllocator<T>>;

// A segment's figures as the data file gives them: a line's are gathered in
// room kept from line to line, under a third of a segment's size, and its
// segments are then made in a line of their own exact size. The start node
// is the end node before, and the total length the sum of the two lengths,
// formed again as the segment is made.
struct SegmentData {
    std::int32_t endNode;
    std::int32_t nominalDiameter;
    double sprinklerK;
    double pipeLength;
    double equivalentLength;
};

// Room for the figures of one line, written only as far as a line goes. Most
// lines are short and fit in the first room, of ordinary pages, which grows
// by doubling up to the size of a huge page. A longer line moves once more,
// into room for as many segments as the file can hold, in huge pages; only
// an input of unknown size grows by doubling beyond that.
class GatheredFigures {
public:
    GatheredFigures() : data_(static_cast<SegmentData*>(allocateLargeBuffer(FirstRoom * sizeof(SegmentData)))) {}
    ~GatheredFigures() { freeLargeBuffer(data_, capacity_ * sizeof(SegmentData)); }
    GatheredFigures(const GatheredFigures&) = delete;
    GatheredFigures& operator=(const GatheredFigures&) = delete;

    std::size_t capacity() const { return capacity_; }
    SegmentData& operator[](std::size_t index) { return data_[index]; }

    // Room for twice as many figures as now, or at least `mostSegments` once
    // that takes huge pages; the first `kept` figures are kept.
    void enlarge(std::size_t mostSegments, std::size_t kept)
    {
        if (capacity_ > (static_cast<std::size_t>(-1) / sizeof(SegmentData)) / 2) throw std::bad_alloc();
        const std::size_t doubled = 2 * capacity_;
        const std::size_t capacity =
            doubled * sizeof(SegmentData) < SmallRoom ? doubled : std::max(mostSegments, doubled);
        auto* const larger = static_cast<SegmentData*>(allocateLargeBuffer(capacity * sizeof(SegmentData)));
        std::copy_n(data_, kept, larger);
        freeLargeBuffer(data_, capacity_ * sizeof(SegmentData));
        data_ = larger;
        capacity_ = capacity;
    }

private:
    static constexpr std::size_t FirstRoom = 4096;
    static constexpr std::size_t SmallRoom = std::size_t{2} << 20;  // bytes, of ordinary pages
    static_assert(std::is_trivially_copyable_v<SegmentData>);

    SegmentData* data_;
    std::size_t capacity_ = FirstRoom;
};

// The data file, as the reader takes it:
//
//   file       = header-line main-line { branch-line }
//   header-line = real real { any character } line-break
//   main-line  = line
//   branch-line = line
//   line       = integer { segment }                      one segment after another
//                                                         until a line end
//   segment    = real integer real real integer           K, DN, pipe length,
//                                                         equivalent length, end node
//
// Words are separated by blanks (codes 0 to 32 but 26), line breaks included,
// so that a segment may run on across a line break. A line ends only where
// the reader tests for it, directly after the first node number of a line and
// after every end node: the test succeeds on a line break or the end of the
// file, and on blanks that run to the end of the file; any other blank means
// that another segment follows. Before every branch line the reader tests for
// the end of the file, on the very next character. Where only blanks are left,
// a header number or a first node number reads as 0; inside a segment that is
// a read failure. Every word that does not convert is one too: the reader
// stops there.
class NetworkReader {
public:
    NetworkReader(DataFileScanner& scanner, std::uint64_t expectedBytes)
        : scanner_(scanner),
          expectedSegments_(static_cast<std::size_t>(expectedBytes / 24)),
          mostSegments_(static_cast<std::size_t>(expectedBytes / 10)),
          expectedBranchLines_(static_cast<std::size_t>(expectedBytes / 48)),
          segments_(std::make_shared<SegmentArena>(expectedSegments_ * sizeof(Tjd)))
    {
        // Memory never written costs address space only.
        startNodes_.reserve(mostSegments_);
    }

    SprinklerNetwork read()
    {
        SprinklerNetwork network;
        network.RequiredPressure = headerReal();
        network.OperatingArea = headerReal();
        scanner_.skipRestOfLine();
        int startLine = 0;
        network.MainLine = line(startLine, segments_);
        // The branch lines are all read before the first is attached. A
        // branch line joins only lines that stand before it in the file, and
        // a read failure ends the whole reading, so attaching them in the
        // order read gives the network that attaching each as soon as it is
        // read gives; their junction nodes, known by then, are all the index
        // of start nodes has to hold.
        LargeBuffer<ReadBranch> branches;
        std::vector<std::int32_t> junctionNodes;
        // Room from the start for three times the branch lines of a layout
        // of the usual kind, some 160 bytes each, written only as they come;
        // a file of shorter ones grows it by doubling.
        branches.reserve(expectedBranchLines_);
        // A branch line borrows the arena: it ends in the Branches of a
        // segment of the same arena, or is dropped, while the main line keeps
        // the arena alive.
        const SegmentAllocator<Tjd> borrowed = SegmentAllocator<Tjd>::borrowing(*segments_.arena());
        while (!scanner_.atEndOfFile()) {
            Line branch = line(startLine, borrowed);
            if (branch.empty()) continue;
            junctionNodes.push_back(branch.back().EndNode);
            branches.push_back({std::move(branch), startLine});
        }
        std::span<const std::int32_t> startNodes(startNodes_);
        const auto take = [&startNodes](std::size_t count) {
            const std::span<const std::int32_t> taken = startNodes.first(count);
            startNodes = startNodes.subspan(count);
            return taken;
        };
        JunctionIndex junctions(network.MainLine, take(network.MainLine.size()), junctionNodes);
        for (ReadBranch& branch : branches) {
            const std::span<const std::int32_t> branchStartNodes = take(branch.line.size());
            attach(std::move(branch), branchStartNodes, junctions, network);
        }
        return network;
    }

private:
    struct ReadBranch {
        Line line;
        int startLine;
    };

    static void attach(ReadBranch branch, std::span<const std::int32_t> startNodes, JunctionIndex& junctions,
                       SprinklerNetwork& network)
    {
        const std::int32_t junctionNode = branch.line.back().EndNode;
        if (!junctions.attach(std::move(branch.line), startNodes))
            network.UnattachedBranches.push_back({branch.startLine, junctionNode});
    }

    Line line(int& startLine, const SegmentAllocator<Tjd>& memory)
    {
        const std::int32_t firstStartNode = lineStartNode(startLine);
        std::size_t count = 0;
        while (!scanner_.atLineEnd()) {
            if (count == gathered_.capacity()) gathered_.enlarge(mostSegments_, count);
            gathered_[count] = segment();
            ++count;
        }
        // Each segment is made from its figures in one go: made empty first
        // and then filled, a segment would be written twice.
        Line line(memory);
        line.reserve(count);
        std::int32_t startNode = firstStartNode;
        for (std::size_t i = 0; i < count; ++i) {
            const SegmentData& data = gathered_[i];
            line.emplace_back(startNode, data.endNode, data.nominalDiameter, data.sprinklerK, data.pipeLength,
                              data.equivalentLength, totalLength(data.pipeLength, data.equivalentLength));
            startNodes_.push_back(startNode);
            startNode = data.endNode;
        }
        return line;
    }

    // The five numbers of a segment, read in the order the file gives them.
    SegmentData segment()
    {
        SegmentData s;
        using Then = DataFileScanner::Then;
        s.sprinklerK = segmentReal();
        s.nominalDiameter = segmentInteger(Then::NextNumber);
        s.pipeLength = segmentReal();
        s.equivalentLength = segmentReal(&lastWord_);
        // Formed here for its range only: the reading stops at the
        // equivalent length that takes the sum beyond it.
        totalLength(s.pipeLength, s.equivalentLength);
        s.endNode = segmentInteger(Then::LineEndTest);
        return s;
    }

    // Header numbers and first start nodes read as 0 where only blanks are
    // left: an empty file is an empty network, and blanks after the last line
    // make an empty branch line, which is ignored.
    double headerReal()
    {
        const std::string_view word = scanner_.nextWord();
        if (word.empty()) return 0;
        return converted(parseDataFileReal(word), word, DataFileReadError::Kind::NotAReal);
    }

    std::int32_t lineStartNode(int& startLine)
    {
        const std::string_view word = scanner_.nextWord();
        startLine = scanner_.positionOf(word).line;
        if (word.empty()) return 0;
        return converted(parseDataFileInteger(word), word, DataFileReadError::Kind::NotAnInteger);
    }

    // The numbers of a segment. Plain numbers are taken inline in one pass;
    // any other word is read apart, out of the way of the common path.
    // `word`, where given, takes the word of the real. A segment's reals are
    // followed by further numbers of it.
    [[gnu::always_inline]] double segmentReal(std::string_view* word = nullptr)
    {
        double value;
        if (scanner_.takePlainReal(value, DataFileScanner::Then::NextNumber, word)) [[likely]]
            return value;
        return segmentWordAsReal();
    }

    [[gnu::always_inline]] std::int32_t segmentInteger(DataFileScanner::Then then)
    {
        std::int32_t value;
        if (scanner_.takePlainInteger(value, then)) [[likely]]
            return value;
        return segmentWordAsInteger();
    }

    [[gnu::noinline]] double segmentWordAsReal()
    {
        const std::string_view word = segmentWord();
        return converted(parseDataFileReal(word), word, DataFileReadError::Kind::NotAReal);
    }

    [[gnu::noinline]] std::int32_t segmentWordAsInteger()
    {
        const std::string_view word = segmentWord();
        return converted(parseDataFileInteger(word), word, DataFileReadError::Kind::NotAnInteger);
    }

    // Inside a segment the end of the file is a failure: a file cut short
    // would otherwise give a segment of zeros.
    std::string_view segmentWord()
    {
        const std::string_view word = scanner_.nextWord();
        if (word.empty()) fail(DataFileReadError::Kind::SegmentCutShort, word);
        lastWord_ = word;
        return word;
    }

    // Two lengths each within range can add up beyond it: the equivalent
    // length just read is where the reading stops then. Formed again for
    // lengths already read, the sum is the same and within range.
    double totalLength(double pipeLength, double equivalentLength)
    {
        if (sumIsExactAsReal(pipeLength, equivalentLength)) [[likely]]
            return pipeLength + equivalentLength;
        const numeric::Real total = static_cast<numeric::Real>(pipeLength) + equivalentLength;
        if (total > std::numeric_limits<double>::max() || total < -std::numeric_limits<double>::max())
            fail(DataFileReadError::Kind::OutOfRange, lastWord_);
        return numeric::toDouble(total);
    }

    // Two doubles below 2^1022 whose binary exponents differ by ten at most
    // add up exactly in the 64 bits of a Real's mantissa, and so do a double
    // and zero: the Real sum rounded to a double is then the double sum, and
    // lies within range.
    static bool sumIsExactAsReal(double a, double b)
    {
        const auto exponent = [](double x) {
            return std::max<int>(static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7FF), 1);
        };
        constexpr int largestExponent = 0x7FD;  // of 2^1022
        const int ea = exponent(a);
        const int eb = exponent(b);
        if (ea > largestExponent || eb > largestExponent) return false;
        return (ea > eb ? ea - eb : eb - ea) <= 10 || a == 0 || b == 0;
    }

    template <class Number>
    Number converted(std::optional<Number> number, std::string_view word, DataFileReadError::Kind kind)
    {
        if (!number || scanner_.wordCutShort()) fail(kind, word);
        return *number;
    }

    [[noreturn]] void fail(DataFileReadError::Kind kind, std::string_view word)
    {
        const TextPosition at = scanner_.positionOf(word);
        throw DataFileReadError(kind, at.line, at.column, word);
    }

    DataFileScanner& scanner_;
    std::string_view lastWord_;  // the equivalent length just read, while the scanner still holds it
    std::size_t expectedSegments_;  // a guess from the file size, for sizing the arena
    std::size_t mostSegments_;      // the file can hold, none taking fewer than ten bytes
    std::size_t expectedBranchLines_;  // many more than a file of the usual kind holds
    SegmentAllocator<Tjd> segments_;
    GatheredFigures gathered_;
    // The start nodes of all segments read, line after line in the order of
    // the file, for the index of start nodes.
    LargeBuffer<std::int32_t> startNodes_;
};

// A data file read a piece at a time.
class FileBytes : public ByteSource {
public:
    explicit FileBytes(const std::filesystem::path& path) : path_(path), file_(path, std::ios::binary)
    {
        if (!file_) throw DataFileOpenError(path_);
    }

    std::size_t read(char* into, std::size_t room) override
    {
        file_.read(into, static_cast<std::streamsize>(room));
        if (file_.bad()) throw DataFileOpenError(path_);
        return static_cast<std::size_t>(file_.gcount());
    }

private:
    const std::filesystem::path& path_;
    std::ifstream file_;
};

}  // namespace

SprinklerNetwork ReadNetworkText(std::string_view fileText)
{
    DataFileScanner scanner(fileText);
    return NetworkReader(scanner, fileText.size()).read();
}

SprinklerNetwork ReadNetwork(const std::filesystem::path& path, std::uint64_t maxBytes)
{
    FileBytes bytes(path);
    // The size sizes the index of start nodes; a device or a pipe has none.
    std::error_code noSize;
    const std::uintmax_t size = std::filesystem::file_size(path, noSize);
    DataFileScanner scanner(bytes, maxBytes);
    return NetworkReader(scanner, noSize ? 0 : std::min<std::uintmax_t>(size, maxBytes)).read();
}

}  // namespace sprinkler
