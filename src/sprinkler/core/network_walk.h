#pragma once

#include "network_model.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace sprinkler {

enum class SegmentOrder { FirstToLast, LastToFirst };

// Visitors derive from this to leave out the calls they do not need.
struct WalkVisitor {
    template <class Segment, class LineType>
    bool enter(Segment&, LineType&, std::size_t, Segment*)
    {
        return true;
    }
    template <class Segment, class LineType>
    void leave(Segment&, LineType&, std::size_t, Segment*)
    {
    }
    template <class LineType, class Segment>
    void leaveLine(LineType&, Segment*)
    {
    }
};

// The segments of a line and of every branch line below it in the order
// walkNetwork enters them, one at a time.
template <class LineType>
class EnteredSegments {
public:
    using Segment = std::conditional_t<std::is_const_v<LineType>, const Tjd, Tjd>;

    EnteredSegments(LineType& start, SegmentOrder order) : order_(order), stack_{{&start, 0, 0, false}} {}

    // None past the last.
    Segment* next()
    {
        while (!stack_.empty()) {
            Pending& top = stack_.back();
            LineType& line = *top.line;
            if (top.segmentsDone == line.size()) {
                stack_.pop_back();
                continue;
            }
            const std::size_t index =
                order_ == SegmentOrder::FirstToLast ? top.segmentsDone : line.size() - 1 - top.segmentsDone;
            Segment& segment = line[index];
            if (!top.entered) {
                top.entered = true;
                top.branchesDone = 0;
                return &segment;
            }
            if (top.branchesDone < segment.Branches.size()) {
                LineType* branch = &segment.Branches[top.branchesDone++];
                stack_.push_back({branch, 0, 0, false});  // `top` is not used after this
                continue;
            }
            top.entered = false;
            ++top.segmentsDone;
        }
        return nullptr;
    }

private:
    struct Pending {
        LineType* line;
        std::size_t segmentsDone;
        std::size_t branchesDone;
        bool entered;
    };
    SegmentOrder order_;
    std::vector<Pending> stack_;
};

// How many segments ahead of a walk their memory is asked for. The passes
// over a large network are bound by reading its segments, and a walk jumps
// from line to line, where the processor cannot foresee the next address.
inline constexpr int WalkLookahead = 8;

// Asks for a segment's memory without waiting for it; changes nothing. A
// segment spans two cache lines of 64 bytes, or three where it does not
// start on one.
template <class Segment>
void prefetchSegment(Segment* segment)
{
    static_assert(sizeof(Tjd) <= 128);
    if (!segment) return;
    const char* bytes = reinterpret_cast<const char*>(segment);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + sizeof(Tjd) - 1);
}

// Walks a line and every branch line below it, depth first. For each segment
// of a line, in the given order: visitor.enter(segment, line, index, junction),
// then the whole walk of each of the segment's branch lines in the order they
// were attached, then visitor.leave(segment, line, index, junction); after the
// line's last segment, visitor.leaveLine(line, junction). `junction` is the
// segment whose Branches hold the line, null for the line the walk starts at.
// enter returns false to end the whole walk at once.
//
// The pending lines are kept on a heap-allocated stack, so the depth of the
// network costs memory, never call stack. A second walk, WalkLookahead
// segments ahead, asks for their memory before they are reached.
template <class LineType, class Visitor>
void walkNetwork(LineType& start, SegmentOrder order, Visitor&& visitor)
{
    using Segment = std::conditional_t<std::is_const_v<LineType>, const Tjd, Tjd>;
    struct Pending {
        LineType* line;
        Segment* junction;
        std::size_t segmentsDone;
        std::size_t branchesDone;
        bool entered;
    };
    std::vector<Pending> stack{{&start, nullptr, 0, 0, false}};
    EnteredSegments<LineType> ahead(start, order);
    for (int i = 0; i < WalkLookahead; ++i) prefetchSegment(ahead.next());
    while (!stack.empty()) {
        Pending& top = stack.back();
        LineType& line = *top.line;
        if (top.segmentsDone == line.size()) {
            visitor.leaveLine(line, top.junction);
            stack.pop_back();
            continue;
        }
        const std::size_t index =
            order == SegmentOrder::FirstToLast ? top.segmentsDone : line.size() - 1 - top.segmentsDone;
        Segment& segment = line[index];
        if (!top.entered) {
            prefetchSegment(ahead.next());
            top.entered = true;
            top.branchesDone = 0;
            if (!visitor.enter(segment, line, index, top.junction)) return;
        }
        if (top.branchesDone < segment.Branches.size()) {
            LineType* branch = &segment.Branches[top.branchesDone++];
            stack.push_back({branch, &segment, 0, 0, false});  // `top` is not used after this
            continue;
        }
        visitor.leave(segment, line, index, top.junction);
        top.entered = false;
        ++top.segmentsDone;
    }
}

struct NetworkSize {
    std::size_t segments = 0;
    std::size_t lines = 0;
};

// The segments and lines of a line and of all branch lines below it, the
// line itself included.
NetworkSize networkSize(const Line& line);

}  // namespace sprinkler
