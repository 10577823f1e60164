#pragma once

#include "table_sub_command.h"

#include "book/core/calculation.h"
#include "book/core/offered_calculation.h"

// A table's section of the calculation book: the header's values with their
// captions, the formulas of a row worked by hand for the first row, the
// whole table, and the totals as formulas with their values put in; where
// rows could not be computed, each with its reason and the note that the
// totals leave them out.
namespace sections {

// What the book keeps of one run of a table.
struct TableRunForBook {
    SharedDefinition definition;
    TableInput input;
};

book::Section bookSection(const TableRunForBook& run, const TableResult& result);
book::Calculation bookCalculation(SharedDefinition definition, TableInput input);
// What hydrocalc book offers of the table: --<table> FILE.tsv adds its
// section, with the header's options under the table's name
// (--supply-sections-material).
book::OfferedCalculations bookOffers(SharedDefinition definition);

}  // namespace sections
