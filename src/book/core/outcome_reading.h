#pragma once

#include "book_document.h"

#include "command/outcome.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading a command's outcome for the book: the texts a page ended up
// showing, the figures behind them, and where it stopped.
namespace book {

// The last text written to a box or label, or nothing when it was not written.
std::optional<std::string> shownText(const command::Outcome& outcome, std::string_view control);

// The last memo lines written, empty when none were.
std::vector<std::string> shownLines(const command::Outcome& outcome, std::string_view control);

// The last figure of that name, at full precision.
std::optional<double> figure(const command::Outcome& outcome, std::string_view name);

// The body of a grid as the outcome leaves it, from `firstRow` on: each row
// the run wrote to (cleared rows that got no new text are left out), its
// cells in column order, empty where nothing was written.
std::vector<std::vector<std::string>> gridRows(const command::Outcome& outcome, std::string_view control,
                                               int columns, int firstRow, int lastRow);

// The stop of the outcome as the page showed it, or nothing.
std::optional<StopNotice> stopNotice(const command::Outcome& outcome);

// A block that shows where the calculation stopped, when it did.
void addStop(Section& section, const command::Outcome& outcome);

// The number a box's text reads as, or nothing where it reads as none.
std::optional<double> boxNumber(const std::string& text, std::string_view decimalSeparator);

}  // namespace book
