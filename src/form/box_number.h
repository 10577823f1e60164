#pragma once

#include <QString>

// Reading a number from a box with the user's regional decimal separator,
// and the fixed-point text w:d as a QString.
double boxNumber(const QString& text);
QString regionalDecimalSeparator();
QString fixedQText(long double value, int width, int decimals);
