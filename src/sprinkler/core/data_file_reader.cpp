#include "data_file_reader.h"

#include "branch_attachment.h"
#include "data_file_scanner.h"
#include "memory_advice.h"

#include "numeric/checked_math.h"
#include "numeric/real.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace sprinkler {

namespace {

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
          segments_(std::make_shared<SegmentArena>(expectedSegments_ * sizeof(Tjd)))
    {
        // Room for a long main line from the start; memory never written
        // costs address space only.
        constexpr std::size_t firstRoom = std::size_t{1} << 19;
        gathered_.reserve(std::min(expectedSegments_, firstRoom));
        adviseHugePages(gathered_.data(), gathered_.capacity() * sizeof(SegmentData));
    }

    SprinklerNetwork read()
    {
        SprinklerNetwork network;
        network.RequiredPressure = headerReal();
        network.OperatingArea = headerReal();
        scanner_.skipRestOfLine();
        int startLine = 0;
        network.MainLine = line(startLine);
        // The branch lines are all read before the first is attached. A
        // branch line joins only lines that stand before it in the file, and
        // a read failure ends the whole reading, so attaching them in the
        // order read gives the network that attaching each as soon as it is
        // read gives; their junction nodes, known by then, are all the index
        // of start nodes has to hold.
        std::vector<ReadBranch> branches;
        std::vector<std::int32_t> junctionNodes;
        while (!scanner_.atEndOfFile()) {
            Line branch = line(startLine);
            if (branch.empty()) continue;
            junctionNodes.push_back(branch.back().EndNode);
            branches.push_back({std::move(branch), startLine});
        }
        JunctionIndex junctions(network.MainLine, junctionNodes);
        for (ReadBranch& branch : branches) attach(std::move(branch), junctions, network);
        return network;
    }

private:
    struct ReadBranch {
        Line line;
        int startLine;
    };

    static void attach(ReadBranch branch, JunctionIndex& junctions, SprinklerNetwork& network)
    {
        const std::int32_t junctionNode = branch.line.back().EndNode;
        if (!junctions.attach(std::move(branch.line)))
            network.UnattachedBranches.push_back({branch.startLine, junctionNode});
    }

    // A segment's figures as the data file gives them: a line's are gathered
    // in a vector kept from line to line, under half a segment's size, and its
    // segments are then made in a line of their own exact size.
    struct SegmentData {
        std::int32_t startNode;
        std::int32_t endNode;
        std::int32_t nominalDiameter;
        double sprinklerK;
        double pipeLength;
        double equivalentLength;
        double totalLength;
    };

    Line line(int& startLine)
    {
        std::int32_t startNode = lineStartNode(startLine);
        gathered_.clear();
        while (!scanner_.atLineEnd()) {
            if (gathered_.size() == gathered_.capacity()) makeRoom();
            gathered_.push_back(segment(startNode));
            startNode = gathered_.back().endNode;
        }
        // Each segment is made from its figures in one go: made empty first
        // and then filled, a segment would be written twice.
        Line line(segments_);
        line.reserve(gathered_.size());
        for (const SegmentData& data : gathered_)
            line.emplace_back(data.startNode, data.endNode, data.nominalDiameter, data.sprinklerK, data.pipeLength,
                              data.equivalentLength, data.totalLength);
        return line;
    }

    // A line of a million segments is gathered in memory that grows by
    // doubling, each time advised to be backed by huge pages before it is
    // first written.
    void makeRoom()
    {
        std::vector<SegmentData> larger;
        larger.reserve(std::max<std::size_t>(64, 2 * gathered_.capacity()));
        adviseHugePages(larger.data(), larger.capacity() * sizeof(SegmentData));
        std::move(gathered_.begin(), gathered_.end(), std::back_inserter(larger));
        gathered_ = std::move(larger);
    }

    // The five numbers of a segment, read in the order the file gives them.
    SegmentData segment(std::int32_t startNode)
    {
        SegmentData s;
        s.startNode = startNode;
        s.sprinklerK = segmentReal();
        s.nominalDiameter = segmentInteger();
        s.pipeLength = segmentReal();
        s.equivalentLength = segmentReal();
        s.totalLength = totalLength(s.pipeLength, s.equivalentLength);
        s.endNode = segmentInteger();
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

    // Inside a segment the end of the file is a failure: a file cut short
    // would otherwise give a segment of zeros.
    double segmentReal()
    {
        const std::string_view word = segmentWord();
        return converted(parseDataFileReal(word), word, DataFileReadError::Kind::NotAReal);
    }

    std::int32_t segmentInteger()
    {
        const std::string_view word = segmentWord();
        return converted(parseDataFileInteger(word), word, DataFileReadError::Kind::NotAnInteger);
    }

    std::string_view segmentWord()
    {
        const std::string_view word = scanner_.nextWord();
        if (word.empty()) fail(DataFileReadError::Kind::SegmentCutShort, word);
        lastWord_ = word;
        return word;
    }

    // Two lengths each within range can add up beyond it: the equivalent
    // length just read is where the reading stops then.
    double totalLength(double pipeLength, double equivalentLength)
    {
        const numeric::Real total = static_cast<numeric::Real>(pipeLength) + equivalentLength;
        if (total > std::numeric_limits<double>::max() || total < -std::numeric_limits<double>::max())
            fail(DataFileReadError::Kind::OutOfRange, lastWord_);
        return numeric::toDouble(total);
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
    std::string_view lastWord_;  // the last number of a segment read, while the scanner still holds it
    std::size_t expectedSegments_;  // a guess from the file size, for sizing the arena
    SegmentAllocator<Tjd> segments_;
    std::vector<SegmentData> gathered_;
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
