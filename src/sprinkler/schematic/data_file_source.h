#pragma once

#include "sprinkler/core/network_model.h"
#include "schematic_layout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where each number of a data file stands and what it means, found by the
// reader's own rules, so that an editor can colour the numbers by their role
// and go from a segment of the solved network to its numbers and back.
namespace sprinkler {

enum class TokenRole {
    Header,            // the required pressure and the operating area
    FirstNode,         // the first start node of a line
    SprinklerK,
    NominalDiameter,
    PipeLength,
    EquivalentLength,
    EndNode,
};
inline constexpr std::size_t TokenRoleCount = 7;

struct DataToken {
    std::size_t offset = 0;  // bytes from the start of the text
    std::size_t length = 0;
    TokenRole role = TokenRole::Header;
    int line = 0;  // counted from 1
};

// A segment as written: its numbers are the five tokens from `firstToken`
// on; its start node is the token `startToken` (the line's first node or the
// end node of the segment before).
struct DataSegment {
    std::int32_t startNode = 0;
    std::int32_t endNode = 0;
    double pipeLength = 0;
    double equivalentLength = 0;
    std::size_t firstToken = 0;
    std::size_t startToken = 0;
};

struct DataLine {
    int fileLine = 0;  // where its first node stands, from 1
    std::size_t firstSegment = 0;
    std::size_t segmentCount = 0;
};

struct DataFileSource {
    std::vector<DataToken> tokens;
    std::vector<DataSegment> segments;
    std::vector<DataLine> lines;  // the main line first, then the branch lines, as written
};

// Scans a data file as the reader reads it and stops where the reader
// stops: at the first number that does not convert or a segment cut short.
DataFileSource scanDataFile(std::string_view text);

// For each segment of the layout, the data segment it was read from; none
// where the text and the network do not agree (a text edited since it was
// computed). A branch line is found by its last end node, its first start
// node and its number of segments: lines alike in all three join the same
// segment, in the order written, so they pair off in that order.
std::vector<std::optional<std::size_t>> matchLayoutToSource(const SchematicLayout& layout,
                                                            const DataFileSource& source);

// What a network's data says that the calculation passes over in silence.
struct NetworkWarning {
    enum class Kind { UnattachedBranch, RepeatedStartNode, ZeroLength };
    Kind kind;
    int line;           // the data-file line to go to, from 1
    std::string text;   // UTF-8, as listed
    std::optional<std::size_t> token;  // the number to select, where there is one
};

// Branch lines that join nothing, start nodes written for more than one
// segment (with the segment that a branch line ending there joined: the
// first of them in the order searched, as the layout shows), segments whose
// pipe length is zero. `match` is matchLayoutToSource of `layout`.
std::vector<NetworkWarning> networkWarnings(const DataFileSource& source,
                                            const std::vector<UnattachedBranch>& unattached,
                                            const SchematicLayout& layout,
                                            const std::vector<std::optional<std::size_t>>& match);

}  // namespace sprinkler
