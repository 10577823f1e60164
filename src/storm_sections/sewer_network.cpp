#include "sewer_network.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace storm_sections {

namespace {

class NetworkBuilder {
public:
    explicit NetworkBuilder(const std::vector<NetworkEntry>& entries) : entries_(entries)
    {
        const std::size_t size = entries.size();
        network_.upstream.resize(size);
        network_.downstream.assign(size, -1);
        network_.problems.resize(size);
    }

    SewerNetwork build()
    {
        indexNames();
        for (int entry = 0; entry < count(); ++entry) {
            if (!network_.problems[entry]) connect(entry);
        }
        orderFromHeads();
        markLoops();
        return std::move(network_);
    }

private:
    int count() const { return int(entries_.size()); }

    void refuse(int entry, RowRefusal refusal, Column column, std::string detail)
    {
        network_.problems[entry] = RowProblem{refusal, column, std::move(detail)};
    }

    // The first entry of a name is the one other entries name.
    void indexNames()
    {
        for (int entry = 0; entry < count(); ++entry) {
            const std::string& name = entries_[entry].name;
            if (name.empty()) continue;
            if (!byName_.emplace(name, entry).second) refuse(entry, RowRefusal::DuplicateName, Column::Name, name);
        }
    }

    // The entries draining into this one, or its problem. An empty upstream
    // cell names the entry above.
    std::optional<std::vector<int>> resolveUpstream(int entry)
    {
        const std::optional<std::vector<std::string>>& names = entries_[entry].upstream;
        if (!names) return entry == 0 ? std::vector<int>{} : std::vector<int>{entry - 1};
        std::vector<int> resolved;
        for (const std::string& name : *names) {
            const auto found = byName_.find(name);
            if (found == byName_.end()) {
                refuse(entry, RowRefusal::UnknownUpstream, Column::Upstream, name);
                return std::nullopt;
            }
            if (found->second == entry) {
                refuse(entry, RowRefusal::UpstreamLoop, Column::Upstream, name);
                return std::nullopt;
            }
            if (std::find(resolved.begin(), resolved.end(), found->second) == resolved.end())
                resolved.push_back(found->second);
        }
        return resolved;
    }

    void connect(int entry)
    {
        const std::optional<std::vector<int>> upstream = resolveUpstream(entry);
        if (!upstream) return;
        for (int above : *upstream) {
            // A section drains into one other only: its catchment would be counted twice.
            if (network_.downstream[above] != -1) {
                refuse(entry, RowRefusal::UpstreamTaken, Column::Upstream, entries_[above].name);
                return;
            }
        }
        for (int above : *upstream) network_.downstream[above] = entry;
        network_.upstream[entry] = *upstream;
    }

    // Heads first, each entry once everything above it is placed.
    void orderFromHeads()
    {
        std::vector<int> waiting(entries_.size());
        std::deque<int> ready;
        for (int entry = 0; entry < count(); ++entry) {
            waiting[entry] = int(network_.upstream[entry].size());
            if (waiting[entry] == 0) ready.push_back(entry);
        }
        placed_.assign(entries_.size(), false);
        while (!ready.empty()) {
            const int entry = ready.front();
            ready.pop_front();
            network_.order.push_back(entry);
            placed_[entry] = true;
            const int below = network_.downstream[entry];
            if (below != -1 && --waiting[below] == 0) ready.push_back(below);
        }
    }

    // What is left unplaced lies on a loop: every entry drains into one other
    // at most, so nothing can drain out of a loop. Following the downstream
    // links from an unplaced entry comes back onto the path walked (a new
    // loop) or reaches an entry already walked.
    void markLoops()
    {
        enum class Walk { NotYet, OnPath, Done };
        std::vector<Walk> walk(entries_.size(), Walk::NotYet);
        for (int start = 0; start < count(); ++start) {
            if (placed_[start] || walk[start] != Walk::NotYet) continue;
            std::vector<int> path;
            int entry = start;
            while (entry != -1 && !placed_[entry] && walk[entry] == Walk::NotYet) {
                walk[entry] = Walk::OnPath;
                path.push_back(entry);
                entry = network_.downstream[entry];
            }
            if (entry != -1 && walk[entry] == Walk::OnPath) markLoop(entry);
            for (int walked : path) walk[walked] = Walk::Done;
        }
    }

    void markLoop(int first)
    {
        int entry = first;
        do {
            const int below = network_.downstream[entry];
            refuse(below, RowRefusal::UpstreamLoop, Column::Upstream, entries_[entry].name);
            entry = below;
        } while (entry != first);
    }

    const std::vector<NetworkEntry>& entries_;
    SewerNetwork network_;
    std::unordered_map<std::string, int> byName_;
    std::vector<bool> placed_;
};

}  // namespace

SewerNetwork buildSewerNetwork(const std::vector<NetworkEntry>& entries)
{
    return NetworkBuilder(entries).build();
}

}  // namespace storm_sections
