#pragma once

#include "section_table.h"

#include "command/json.h"

// A computed table as hydrocalc's --json prints it and the project window
// keeps its figures: the header's values, each row's cells as typed and its
// figures at full precision beside their shown texts, the problems, and the
// totals.
namespace sections {

command::Json tableJson(const TableDefinition& definition, const TableInput& input, const TableResult& result);

}  // namespace sections
