#pragma once

#include <QString>

#include <optional>
#include <string_view>

// Reading a number from a box with the user's regional decimal separator,
// and the fixed-point text w:d as a QString.
double boxNumber(const QString& text);
// The guarded reading: nothing when the text is not a number or lies beyond
// the double range, where the page shows its own message.
std::optional<double> guardedBoxNumber(const QString& text);
QString regionalDecimalSeparator();
QString fixedQText(long double value, int width, int decimals);

// A UTF-8 text of the calculations (a table entry, a message) for the window.
inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
