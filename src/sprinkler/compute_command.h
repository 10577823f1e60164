#pragma once

#include "hydraulic_solution.h"
#include "network_model.h"

#include <QString>

#include <optional>
#include <string>
#include <variant>

namespace sprinkler {

struct SolvedNetwork {
    SprinklerNetwork network;
    SprinklerSolution solution;
};

// The compute command up to the report: the data file read and solved, or
// the message shown when it cannot be (a file that cannot be opened, a number
// that cannot be read, with where the reading stopped, or data that allow no
// solution). No data file chosen reads as an empty network.
std::variant<SolvedNetwork, QString> SolveDataFile(const QString& dataFileName);

// The report for the file `resultFileName` in UTF-8 with CR LF line ends, or
// nothing where the operating area leaves the average intensity undefined.
std::optional<std::string> FormReportFor(const QString& resultFileName, const SolvedNetwork& solved);

// The message of a report that cannot be formed, written or shown.
QString ReportFileFailure();

}  // namespace sprinkler
