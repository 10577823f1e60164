#pragma once

#include "sprinkler/core/hydraulic_solver.h"
#include "sprinkler/core/network_model.h"
#include "text_files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sprinkler {

// Forms the report for the file `resultFileName` and writes it to `path` in
// GBK a piece at a time, as writeGbkFile writes a whole text (the earlier
// file replaced whole or left as it was, regular files only), without ever
// holding the whole report. Gives the number of bytes written. Throws
// numeric::FloatFault for an operating area of 0, before anything is
// written.
FileResult<std::uint64_t> writeReportFile(const std::string& path, std::string_view resultFileName,
                                          const SprinklerNetwork& network, const SprinklerSolution& solution);

// The same, into the new file `file` of a set of outputs that are put in
// place together: false when the writing failed (files.failure says why).
// Forming stops at the first write that fails.
bool writeReportFile(OutputFiles& files, std::size_t file, std::string_view resultFileName,
                     const SprinklerNetwork& network, const SprinklerSolution& solution);

}  // namespace sprinkler
