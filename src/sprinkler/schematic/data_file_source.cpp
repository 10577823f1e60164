/*
 * Reads a data file into tokens, segments and lines that point to one another by index, pairs the
 * segments of a computed layout with them, and lists doubtful places in the data. Scanning comes
 * first; matchLayoutToSource needs its result and the layout, and networkWarnings needs both
 * together with that match. A word becomes a token before it is converted, but a segment is stored
 * when its five numbers have all converted. The results hold offsets and indexes, not views, so
 * they outlive the text but fit just the text scanned.
 */
#include "data_file_source.h"

#include "sprinkler/core/data_file_scanner.h"
#include "sprinkler/core/data_file_errors.h"

#include "numeric/number_text.h"

#include <map>
#include <tuple>
#include <unordered_map>

namespace sprinkler {

namespace {

// Follows the reader step by step, noting every word it takes.
class SourceScanner {
public:
    explicit SourceScanner(std::string_view text) : text_(text), scanner_(text) {}

    // Can run once per scanner object, as it moves the result out. The header numbers come first,
    // then the main line, then branch lines until the text ends or a line fails; what was gathered
    // before a stop is still returned.
    DataFileSource scan()
    {
        try {
            if (!header() || !header()) return std::move(source_);
            scanner_.skipRestOfLine();
            if (!line()) return std::move(source_);
            while (!scanner_.atEndOfFile()) {
                if (!line()) break;
            }
        } catch (const DataFileReadError&) {
            // The scanner's own stops (a file too large) end the scan as they end the reading.
        }
        return std::move(source_);
    }

private:
    // Stores the next word as a token and leaves it in word_ for the caller to convert, so a word
    // that fails to convert is still the last token. An empty word adds no token.
    std::optional<std::size_t> take(TokenRole role)
    {
        const std::string_view word = scanner_.nextWord();
        if (word.empty()) return std::nullopt;
        const TextPosition at = scanner_.positionOf(word);
        source_.tokens.push_back({static_cast<std::size_t>(word.data() - text_.data()), word.size(), role, at.line});
        word_ = word;
        return source_.tokens.size() - 1;
    }

    bool header() { return take(TokenRole::Header) && parseDataFileReal(word_); }

    // Reads a first node and then segments up to the line's end. False tells scan to stop;
    // segments completed before the failure are kept and counted in the line.
    bool line()
    {
        const std::optional<std::size_t> first = take(TokenRole::FirstNode);
        if (!first) return false;
        const std::optional<std::int32_t> firstNode = parseDataFileInteger(word_);
        if (!firstNode) return false;
        DataLine line{source_.tokens[*first].line, source_.segments.size(), 0};
        std::int32_t startNode = *firstNode;
        std::size_t startToken = *first;
        bool complete = true;
        while (!scanner_.atLineEnd()) {
            std::optional<DataSegment> read = segment(startNode, startToken);
            if (!read) {
                complete = false;
                break;
            }
            source_.segments.push_back(*read);
            startNode = read->endNode;
            // The fifth token of a segment is its end node, which is also the next start. After
            // two header tokens and a first node at index 2, the first segment has tokens 3 to 7;
            // the second starts at token 7 and has its own five from 8 on.
            startToken = read->firstToken + 4;
        }
        line.segmentCount = source_.segments.size() - line.firstSegment;
        // A branch line without a segment is left out, so matchLayoutToSource can look up the last
        // segment of a branch line without checking for none. The first line is kept even when
        // empty, so that index 0 remains the main line.
        if (line.segmentCount > 0 || source_.lines.empty()) source_.lines.push_back(line);
        return complete;
    }

    // The takes follow the order of the numbers on the line, and the fixed distances from
    // firstToken used elsewhere depend on it: the pipe length is at +2, the end node at +4. On
    // failure the tokens already taken stay, with no segment made of them.
    std::optional<DataSegment> segment(std::int32_t startNode, std::size_t startToken)
    {
        DataSegment s;
        s.startNode = startNode;
        s.startToken = startToken;
        const std::optional<std::size_t> k = take(TokenRole::SprinklerK);
        if (!k || !parseDataFileReal(word_)) return std::nullopt;
        s.firstToken = *k;
        if (!take(TokenRole::NominalDiameter) || !parseDataFileInteger(word_)) return std::nullopt;
        if (!take(TokenRole::PipeLength)) return std::nullopt;
        const std::optional<double> pipe = parseDataFileReal(word_);
        if (!pipe) return std::nullopt;
        if (!take(TokenRole::EquivalentLength)) return std::nullopt;
        const std::optional<double> equivalent = parseDataFileReal(word_);
        if (!equivalent) return std::nullopt;
        if (!take(TokenRole::EndNode)) return std::nullopt;
        const std::optional<std::int32_t> end = parseDataFileInteger(word_);
        if (!end) return std::nullopt;
        s.pipeLength = *pipe;
        s.equivalentLength = *equivalent;
        s.endNode = *end;
        return s;
    }

    std::string_view text_;
    DataFileScanner scanner_;
    DataFileSource source_;
    std::string_view word_;
};

using LineKey = std::tuple<std::int32_t, std::int32_t, std::size_t>;  // last end node, first start node, segments

}  // namespace

DataFileSource scanDataFile(std::string_view text)
{
    return SourceScanner(text).scan();
}

std::vector<std::optional<std::size_t>> matchLayoutToSource(const SchematicLayout& layout, const DataFileSource& source)
{
    std::vector<std::optional<std::size_t>> match(layout.segments.size());
    if (layout.lines.empty() || source.lines.empty()) return match;

    // The branch lines as written, alike ones in the order written.
    std::map<LineKey, std::vector<std::size_t>> written;
    for (std::size_t l = 1; l < source.lines.size(); ++l) {
        const DataLine& line = source.lines[l];
        const DataSegment& first = source.segments[line.firstSegment];
        const DataSegment& last = source.segments[line.firstSegment + line.segmentCount - 1];
        written[{last.endNode, first.startNode, line.segmentCount}].push_back(l);
    }
    std::map<LineKey, std::size_t> taken;

    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        const SchematicLine& drawn = layout.lines[l];
        if (drawn.segmentCount == 0) continue;
        const auto segmentAt = [&](std::size_t i) { return layout.lineSegments[drawn.firstSegment + i]; };
        std::optional<std::size_t> sourceLine;
        if (l == 0) {
            sourceLine = 0;
        } else {
            const LineKey key{layout.segments[segmentAt(drawn.segmentCount - 1)].endNode,
                              layout.segments[segmentAt(0)].startNode, drawn.segmentCount};
            const auto found = written.find(key);
            std::size_t& next = taken[key];
            if (found != written.end() && next < found->second.size()) sourceLine = found->second[next++];
        }
        // For a branch line the key has already settled the count; the check matters for the main
        // line, whose edited text may have more or fewer segments than were computed.
        if (!sourceLine || source.lines[*sourceLine].segmentCount != drawn.segmentCount) continue;
        for (std::size_t i = 0; i < drawn.segmentCount; ++i) {
            const std::size_t s = source.lines[*sourceLine].firstSegment + i;
            const SchematicSegment& segment = layout.segments[segmentAt(i)];
            // Nodes are compared segment by segment, so a line changed in the middle still matches
            // where its nodes agree.
            if (source.segments[s].startNode == segment.startNode && source.segments[s].endNode == segment.endNode)
                match[segmentAt(i)] = s;
        }
    }
    return match;
}

namespace {

std::string lineText(int line)
{
    return "第" + numeric::integerText(line) + "行";
}

std::string segmentText(const DataSegment& segment)
{
    return numeric::integerText(segment.startNode) + "→" + numeric::integerText(segment.endNode);
}

}  // namespace

std::vector<NetworkWarning> networkWarnings(const DataFileSource& source,
                                            const std::vector<UnattachedBranch>& unattached,
                                            const SchematicLayout& layout,
                                            const std::vector<std::optional<std::size_t>>& match)
{
    std::vector<NetworkWarning> warnings;
    for (const UnattachedBranch& branch : unattached) {
        warnings.push_back({NetworkWarning::Kind::UnattachedBranch, branch.line,
                            lineText(branch.line) + "的支管未能连接：没有以节点 " +
                                numeric::integerText(branch.junctionNode) + " 为起点的管段",
                            std::nullopt});
    }

    // Start nodes written for more than one segment, in the order first met.
    std::unordered_map<std::int32_t, std::vector<std::size_t>> startedAt;
    std::vector<std::int32_t> order;
    for (std::size_t s = 0; s < source.segments.size(); ++s) {
        std::vector<std::size_t>& at = startedAt[source.segments[s].startNode];
        if (at.empty()) order.push_back(source.segments[s].startNode);
        at.push_back(s);
    }
    // Where each branch line joined, by its junction node.
    std::unordered_map<std::int32_t, std::size_t> joinedAt;
    for (const SchematicLine& line : layout.lines) {
        // match must have an entry for each segment of layout. A junction without a source segment
        // is passed over, and the text then names no joining place for it.
        if (!line.junctionSegment || !match[*line.junctionSegment]) continue;
        joinedAt.emplace(layout.segments[*line.junctionSegment].startNode, *match[*line.junctionSegment]);
    }
    for (std::int32_t node : order) {
        const std::vector<std::size_t>& at = startedAt[node];
        if (at.size() < 2) continue;
        std::string text = "节点 " + numeric::integerText(node) + " 是多个管段的起点：";
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (i > 0) text += "、";
            text += lineText(source.tokens[source.segments[at[i]].firstToken].line) + " " + segmentText(source.segments[at[i]]);
        }
        const auto joined = joinedAt.find(node);
        if (joined != joinedAt.end()) {
            const DataSegment& segment = source.segments[joined->second];
            text += "；支管接在" + lineText(source.tokens[segment.firstToken].line) + "的 " + segmentText(segment) + " 上";
        }
        // The warning leads to the second segment with this start node, the first place where it
        // is repeated. If node 7 starts segments 2 and 9, the text names both and the start token
        // of 9 is the one to select.
        const DataSegment& first = source.segments[at[1]];
        warnings.push_back({NetworkWarning::Kind::RepeatedStartNode, source.tokens[first.startToken].line, text,
                            first.startToken});
    }

    for (const DataSegment& segment : source.segments) {
        if (segment.pipeLength != 0) continue;
        const DataToken& length = source.tokens[segment.firstToken + 2];
        warnings.push_back({NetworkWarning::Kind::ZeroLength, length.line,
                            lineText(length.line) + "：管段 " + segmentText(segment) + " 的管长为零",
                            segment.firstToken + 2});
    }
    return warnings;
}

}  // namespace sprinkler
