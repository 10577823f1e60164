#pragma once

#include "section_table.h"

#include "command/sub_command.h"

#include <memory>
#include <optional>
#include <string>

// A table on the command line: `hydrocalc <table> FILE.tsv` reads the rows
// from a tab-separated file (one heading line, the grid's columns), takes
// the header's values as options with the window's defaults, and prints the
// whole table and its totals (--json: the figures). A row that cannot be
// computed is reported with its row and column, and the run ends with
// status 1.
namespace sections {

using SharedDefinition = std::shared_ptr<const TableDefinition>;

// The rows of a table file, or why it cannot be read.
std::variant<std::vector<std::vector<std::string>>, std::string> readTableFile(const TableDefinition& definition,
                                                                                  const std::string& path);

// The header field's option: its word set in the input's header.
command::InputOption<TableInput> headerOption(const SharedDefinition& definition, std::size_t field);

// The options of every header field, in the header's order.
std::vector<command::InputOption<TableInput>> headerOptions(const SharedDefinition& definition);

// The stop of a computed table: every problem with its row and column, and
// that the totals are incomplete; nothing for a complete table.
std::optional<command::Stop> tableStop(const TableDefinition& definition, const TableResult& result);

command::SubCommand tableSubCommand(SharedDefinition definition);

}  // namespace sections
