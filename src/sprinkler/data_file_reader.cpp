#include "data_file_reader.h"

#include "branch_attachment.h"
#include "data_file_scanner.h"
#include "memory_advice.h"

#include "numeric/checked_math.h"
#include "numeric/real.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

namespace sprinkler {

DataFileOpenError::DataFileOpenError(const std::filesystem::path& path)
    : std::runtime_error("cannot read the data file"), path_(path)
{
}

namespace {

// A word too long to show whole is cut after this many bytes.
constexpr std::size_t ShownWordLength = 40;

std::string shownWord(std::string_view word)
{
    if (word.size() <= ShownWordLength) return "“" + std::string(word) + "”";
    return "“" + std::string(word.substr(0, ShownWordLength)) + "…”";
}

std::string readFailureMessage(DataFileReadError::Kind kind, int line, int column, std::string_view text)
{
    const std::string place = "第" + std::to_string(line) + "行第" + std::to_string(column) + "列";
    switch (kind) {
    case DataFileReadError::Kind::NotAReal: return place + "的" + shownWord(text) + "不是有效的数";
    case DataFileReadError::Kind::NotAnInteger: return place + "的" + shownWord(text) + "不是有效的整数";
    case DataFileReadError::Kind::SegmentCutShort: break;
    }
    return place + "：文件在一个管段的中途结束";
}

}  // namespace

DataFileReadError::DataFileReadError(Kind kind, int line, int column, std::string_view text)
    : std::runtime_error(readFailureMessage(kind, line, column, text)),
      kind_(kind),
      line_(line),
      column_(column),
      text_(text)
{
}

std::string DataFileReadError::where() const
{
    return what();
}

namespace {

// The grammar of the data file on top of its lexical rules.
class NetworkReader {
public:
    explicit NetworkReader(std::string_view fileText) : scanner_(fileText), expectedSegments_(fileText.size() / 24) {}

    SprinklerNetwork read()
    {
        SprinklerNetwork network;
        network.RequiredPressure = headerReal();
        network.OperatingArea = headerReal();
        scanner_.skipRestOfLine();
        network.MainLine = line();
        JunctionIndex junctions(network.MainLine, expectedSegments_);
        while (!scanner_.atEndOfFile()) {
            Line branch = line();
            if (!branch.empty()) junctions.attach(std::move(branch));
        }
        return network;
    }

private:
    // A line is gathered in a vector kept from line to line and then moved
    // into one of its own exact size.
    Line line()
    {
        std::int32_t startNode = lineStartNode();
        gathered_.clear();
        while (!scanner_.atLineEnd()) {
            gathered_.push_back(segment(startNode));
            startNode = gathered_.back().EndNode;
        }
        return Line(std::make_move_iterator(gathered_.begin()), std::make_move_iterator(gathered_.end()));
    }

    Tjd segment(std::int32_t startNode)
    {
        Tjd s;
        s.StartNode = startNode;
        s.SprinklerK = segmentReal();
        s.NominalDiameter = segmentInteger();
        s.PipeLength = segmentReal();
        s.EquivalentLength = segmentReal();
        s.EndNode = segmentInteger();
        s.TotalLength = numeric::toDouble(static_cast<numeric::Real>(s.PipeLength) + s.EquivalentLength);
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

    std::int32_t lineStartNode()
    {
        const std::string_view word = scanner_.nextWord();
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
        return word;
    }

    template <class Number>
    Number converted(std::optional<Number> number, std::string_view word, DataFileReadError::Kind kind)
    {
        if (!number) fail(kind, word);
        return *number;
    }

    [[noreturn]] void fail(DataFileReadError::Kind kind, std::string_view word)
    {
        const TextPosition at = scanner_.positionOf(scanner_.offsetOf(word));
        throw DataFileReadError(kind, at.line, at.column, word);
    }

    DataFileScanner scanner_;
    std::size_t expectedSegments_;  // a guess from the file size, for sizing the index
    Line gathered_;
};

}  // namespace

SprinklerNetwork ReadNetworkText(std::string_view fileText)
{
    return NetworkReader(fileText).read();
}

SprinklerNetwork ReadNetwork(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw DataFileOpenError(path);
    std::string text;
    std::error_code sizeUnknown;
    const auto size = std::filesystem::file_size(path, sizeUnknown);
    if (!sizeUnknown) {
        text.reserve(static_cast<std::size_t>(size));
        adviseHugePages(text.data(), text.capacity());
    }
    std::array<char, 1 << 16> chunk;
    while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0)
        text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    if (file.bad()) throw DataFileOpenError(path);
    return ReadNetworkText(text);
}

}  // namespace sprinkler
