/*
 * Keeps a bounded list of past page runs. Recording first drops the page's latest run if the new
 * one repeats or revises it, then appends the new run and trims the page to its limit.
 */
#include "page_runs.h"

#include <algorithm>

namespace {

// The workspace keeps revising the network of one file: a revision stands
// for an earlier one of that file only.
bool sameFile(const command::Json& a, const command::Json& b)
{
    return a.value("data-file", std::string()) == b.value("data-file", std::string());
}

}  // namespace

std::vector<PageRuns::Run>::iterator PageRuns::lastOf(const std::string& page)
{
    const auto found = std::find_if(runs_.rbegin(), runs_.rend(),
                                    [&](const Run& run) { return run.calculation.page == page; });
    // base() points one past the found run, so stepping back reaches it: with pages A, B, A,
    // looking for A yields index 2.
    return found == runs_.rend() ? runs_.end() : std::prev(found.base());
}

void PageRuns::record(const std::string& page, const command::Json& input, bool revision, QTime time)
{
    const auto last = lastOf(page);
    if (last != runs_.end()) {
        const bool repeated = !revision && !last->revision && last->calculation.input == input;
        const bool revised = revision && last->revision && sameFile(last->calculation.input, input);
        if (repeated || revised) runs_.erase(last);
    }
    Run run;
    run.calculation.page = page;
    run.calculation.input = input;
    run.time = time;
    run.revision = revision;
    runs_.push_back(std::move(run));

    const auto ofPage = [&](const Run& kept) { return kept.calculation.page == page; };
    // One run is added per call, so erasing the page's first is enough.
    if (static_cast<std::size_t>(std::count_if(runs_.begin(), runs_.end(), ofPage)) > RunsPerPage)
        runs_.erase(std::find_if(runs_.begin(), runs_.end(), ofPage));
}
