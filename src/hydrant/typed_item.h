#pragma once

#include <optional>

class QComboBox;

// The hydrant page's selectors are drop-down lists with an editable text
// field, so their text may have been typed rather than picked. The item a
// selector stands for is the one its text names, blanks around the text and
// letter case aside ("19MM " names "19mm"); a text naming no item stands for
// none, whatever item was picked before, so no table is read outside its
// range.
std::optional<int> namedItem(const QComboBox& selector);
