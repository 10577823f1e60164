#pragma once

#include <cstddef>
#include <string>

namespace bench {

// The least any reader of a data file must do: read the file and turn every
// word into a number with std::from_chars, into one array. Gives how many
// numbers it read (a word that does not convert counts as 0).
std::size_t parseNumbersFloor(const std::string& path);

}  // namespace bench
