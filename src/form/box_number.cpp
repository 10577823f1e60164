/*
 * Bridges Qt strings and the numeric module's std::string routines, asking the default QLocale for
 * the decimal separator on each call.
 */
#include "box_number.h"

#include "numeric/number_text.h"

#include <QLocale>

QString regionalDecimalSeparator()
{
    return QLocale().decimalPoint();
}

double boxNumber(const QString& text)
{
    return numeric::textToFloat(text.toStdString(), regionalDecimalSeparator().toStdString());
}

QString fixedQText(long double value, int width, int decimals)
{
    return QString::fromStdString(numeric::fixedText(value, width, decimals));
}
