/*
 * Takes the decimal separator from Qt's default locale and leaves fixed-point formatting to
 * numeric::fixedText.
 */
#include "box_number.h"

#include "numeric/number_text.h"

#include <QLocale>

QString regionalDecimalSeparator()
{
    return QLocale().decimalPoint();
}

QString fixedQText(long double value, int width, int decimals)
{
    return QString::fromStdString(numeric::fixedText(value, width, decimals));
}
