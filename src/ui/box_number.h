#pragma once

#include <QString>

#include <string_view>

// The user's regional decimal separator, with which the commands read the
// boxes, and the fixed-point text w:d as a QString.
QString regionalDecimalSeparator();
QString fixedQText(long double value, int width, int decimals);

// A UTF-8 text of the calculations (a table entry, a message) for the window.
inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
