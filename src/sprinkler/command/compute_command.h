#pragma once

#include "sprinkler/core/hydraulic_solver.h"
#include "sprinkler/core/network_model.h"
#include "sprinkler/files/text_files.h"

#include "command/outcome.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The compute command of the page "自动喷洒" ("计    算"), without a window:
// the data file read and solved, the report named, formed and written. The
// page runs it with a save dialog as the chooser; hydrocalc runs it with the
// name given on its command line, or forms the report for standard output
// without writing a file.
namespace sprinkler {

struct SprinklerComputeInput {
    // The data file, as native path bytes; empty when none has been chosen
    // (which reads as an empty network and ends with the data-file message).
    std::string dataFile;
    // The data file's text, unsaved edits included, as an editor holds it;
    // when present it is read in place of `dataFile`.
    std::optional<std::string> dataText;
    // Asked once the network is solved, never before: the report's name as
    // the user confirmed it (".dat" not yet added), or nothing when the user
    // cancels, which ends the command quietly. When empty, `reportName` is
    // the name.
    std::function<std::optional<std::string>()> chooseReportName;
    // The name when there is no chooser, as native path bytes.
    std::string reportName;
    // False: the report is formed for `reportName` as it stands (no ".dat"
    // added, no file touched), as hydrocalc prints it on standard output.
    bool writeFile = true;
    // Keep the solved network in the outcome, for a view that draws it.
    bool keepNetwork = false;
    // False: the report is written a piece at a time as it is formed, never
    // held whole, and `report` stays empty (hydrocalc -o shows nothing);
    // with `writeFile` false as well, no report is formed at all, only its
    // figures (the calculation book reads the kept network instead).
    bool keepReport = true;
    // When given (with keepReport false), the report is written as a new
    // file of this set and left for the caller to put in place with the
    // other outputs of its run.
    OutputFiles* outputs = nullptr;
};

// A network with its solution.
struct SolvedSprinklerNetwork {
    SprinklerNetwork network;
    SprinklerSolution solution;
};

// The figures of the report, at full precision.
struct ReportFigures {
    std::optional<std::int32_t> mostUnfavourableNode;  // none for a network without segments
    double totalFlow = 0;         // L/s, entering at the inlet
    double operatingArea = 0;     // m2, as the data file gives it
    double averageIntensity = 0;  // L/min per m2: total flow / operating area x 60
    double inletPressure = 0;     // mH2O
};

struct SprinklerComputeOutcome {
    // The stop, if any: the page's message (the data-file message, with
    // where the reading stopped, or the report-file message) or the general
    // error report (out of memory). The outputs stay empty: the report is
    // held whole in `report`, not line by line.
    command::Outcome outcome;
    // The user cancelled the save dialog: no stop, nothing formed or written.
    bool cancelled = false;
    // The report's name with ".dat" added where the rule asks for it, as
    // native path bytes; set as soon as a name is confirmed, even when
    // forming or writing then fails. Empty when no name was chosen.
    std::string reportFile;
    // The report in UTF-8 with CR LF line ends: exactly the text the file
    // holds in GBK. Empty unless the report was formed (and, when
    // `writeFile`, written).
    std::string report;
    // Present whenever `report` is.
    std::optional<ReportFigures> figures;
    // The branch lines left out of the network, in the order read; the
    // report and its figures do not show them.
    std::vector<UnattachedBranch> unattached;
    // Where the reading stopped, when the data-file message says so: the
    // line and column from 1 and the length of the word that did not
    // convert (0 at the end of the file).
    struct ReadFailure {
        int line;
        int column;
        std::size_t length;
    };
    std::optional<ReadFailure> readFailure;
    // The solved network (its branch lines left out moved to `unattached`)
    // when `keepNetwork` was asked for and the report was formed.
    std::shared_ptr<const SolvedSprinklerNetwork> solved;

    // True when the report was formed (and written, where asked).
    bool succeeded() const { return !outcome.stop && !cancelled; }
};

// Reads the data file and solves the network first, so that a data-file
// message comes before any dialog; then asks for the report's name (when
// cancelled: no stop, nothing written); then forms the whole report and
// writes it in GBK, replacing an earlier file only once the new one is
// written whole.
SprinklerComputeOutcome SprinklerComputeCommand(const SprinklerComputeInput& input);

// The page's two messages.
enum class SprinklerMessage {
    DataFileFailure,    // the data file cannot be opened or read, or allows no solution
    ReportFileFailure,  // the report cannot be formed, written or shown
};
std::string SprinklerMessageText(SprinklerMessage message);
// The report-file message with a second line naming the file that could not
// be written and why.
std::string ReportFileFailureText(const std::string& file, FileFailure failure);

// The information text that lists the branch lines left out of the network
// (the data-file line where each starts and the node it was to join), one a
// line, at most `shownAtMost` of them followed by how many more there are.
// Empty for an empty list.
std::string UnattachedBranchesText(const std::vector<UnattachedBranch>& unattached,
                                   std::size_t shownAtMost = std::numeric_limits<std::size_t>::max());

}  // namespace sprinkler
