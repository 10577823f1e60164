#pragma once

#include "data_file_errors.h"
#include "network_model.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace sprinkler {

// Reads a network from the text of a data file: the required pressure and
// the operating area, the rest of their line ignored; then the main line and
// the branch lines, each a first start node followed by five numbers per
// segment (sprinkler K, nominal diameter, pipe length, equivalent length, end
// node). Branch lines are attached as they are read; one that finds no
// junction is left out and listed in UnattachedBranches. Throws
// DataFileReadError at the first word that does not convert, or
// numeric::FloatFault for lengths whose sum lies beyond the double range.
SprinklerNetwork ReadNetworkText(std::string_view fileText);

// Reads the data file at `path` piece by piece, taking at most `maxBytes`
// bytes. Throws DataFileOpenError when it cannot be opened or read, and
// DataFileReadError or numeric::FloatFault as ReadNetworkText does.
SprinklerNetwork ReadNetwork(const std::filesystem::path& path, std::uint64_t maxBytes = DataFileLimit);

}  // namespace sprinkler
