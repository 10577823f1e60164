/*
 * Finds a selector's item by searching for its current text, without consulting the selector's
 * current index.
 */
#include "typed_item.h"

#include <QComboBox>

std::optional<int> namedItem(const QComboBox& selector)
{
    const QString text = selector.currentText().trimmed();
    if (text.isEmpty()) return std::nullopt;
    const int index = selector.findText(text, Qt::MatchFixedString);  // whole text, any letter case
    if (index < 0) return std::nullopt;
    return index;
}
