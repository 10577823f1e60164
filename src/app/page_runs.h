#pragma once

#include "project/project_model.h"

#include <QTime>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Every run of a page since start-up, as the book offers them when no
// project is open: each run's input as a project keeps it, so that the book
// computes it afresh by the page's own command exactly as it does a
// project's calculation.
class PageRuns {
public:
    struct Run {
        project::Calculation calculation;  // the page and its input; no name
        QTime time;
        bool revision = false;              // the workspace's network, revised as the user types
        std::optional<std::string> keyResult;  // filled in when the book first offers the run
    };

    // At most this many runs of one page are kept, the oldest given up first.
    static constexpr std::size_t RunsPerPage = 100;

    // A run with the same input as the page's run before it stands in its
    // place, as does a revision of the workspace's network of the same file.
    void record(const std::string& page, const command::Json& input, bool revision, QTime time);

    std::vector<Run>& runs() { return runs_; }
    const std::vector<Run>& runs() const { return runs_; }

private:
    std::vector<Run>::iterator lastOf(const std::string& page);

    std::vector<Run> runs_;  // in the order run
};
