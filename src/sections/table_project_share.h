#pragma once

#include "table_sub_command.h"

#include "project/page_share.h"

#include <variant>

// A table's share of the project: its header keyed as hydrocalc's options
// (the values those options take, as a page's input is kept) and its rows
// under "rows", each an object of its cells as typed, keyed by the columns'
// names:
//
//   "input": {
//     "category": 9,
//     "material": "Rbjgcs",
//     "local-loss": "30",
//     "rows": [
//       {"name": "1-2", "fixture-units": "2", "flow": "", "length": "3.5", "size": ""}
//     ]
//   }
namespace sections {

command::Json projectInput(const TableDefinition& definition, const TableInput& input);

// The start-up input with the stored header values and rows set (a key
// not stored keeps its start-up value), or the first key that cannot be used.
std::variant<project::InputProblem, TableInput> takeProjectInput(const SharedDefinition& definition,
                                                                 const command::Json& stored);

project::PageShare projectShare(SharedDefinition definition);

}  // namespace sections
