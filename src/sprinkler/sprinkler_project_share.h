#pragma once

#include "project/page_share.h"

#include <string>
#include <variant>

namespace sprinkler {

// A sprinkler zone as the project keeps it: the data file's text inside the
// project, with the name it was read from for reference. The file's object
// is {"data-file": name, "data": [the text's lines]}: a line per element, so
// that a change to the network shows as the lines it changed.
struct StoredNetwork {
    std::string dataFile;  // as it was opened; never read again
    std::string text;      // UTF-8, line ends as they were
};

// The object of a network; a text that is not UTF-8 (a GBK remark after
// the header's two numbers) is decoded from GBK first.
project::Json networkInput(const StoredNetwork& network);
std::variant<project::InputProblem, StoredNetwork> storedNetwork(const project::Json& input);

// The sprinkler page's share of the project: the network solved from the
// kept text and its report formed without a file, as hydrocalc prints it;
// its key result the most unfavourable node and the total flow.
project::PageShare projectShare();

}  // namespace sprinkler
