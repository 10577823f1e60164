#include "box_number.h"

#include "numeric/faults.h"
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

std::optional<double> guardedBoxNumber(const QString& text)
{
    try {
        return boxNumber(text);
    } catch (const numeric::ConversionError&) {
        return std::nullopt;
    }
}

QString fixedQText(long double value, int width, int decimals)
{
    return QString::fromStdString(numeric::fixedText(value, width, decimals));
}
