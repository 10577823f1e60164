/*
 * Writes UTF-8 text and one-line reports to the standard streams, the reports returning their exit
 * status for the caller to pass on, and reads numbers back out of shown texts.
 */
#include "output.h"

#include "command_line.h"

#include <QRegularExpression>

namespace cli {

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

int usageError(const QString& command, const QString& problem)
{
    const QString help = command.isEmpty() ? QStringLiteral("hydrocalc --help")
                                           : QStringLiteral("hydrocalc %1 --help").arg(command);
    print(stderr, QStringLiteral("hydrocalc: %1 (try '%2')\n").arg(problem, help));
    return UsageError;
}

int pageMessage(QString message)
{
    print(stderr, message.replace(QLatin1Char('\r'), QLatin1Char('\n')) + QLatin1Char('\n'));
    return PageMessage;
}

QList<double> shownNumbers(const QString& text)
{
    // An exponent needs a capital E and a sign: 1.5E-3 is one number, but 1.5e3 gives 1.5 and 3. A
    // minus directly before a digit is taken as its sign, so 2-3 gives 2 and -3.
    static const QRegularExpression number(QStringLiteral(R"(-?\d+(?:\.\d+)?(?:E[+-]\d+)?)"));
    QList<double> numbers;
    for (const QRegularExpressionMatch& match : number.globalMatch(text)) numbers << match.captured().toDouble();
    return numbers;
}

}  // namespace cli
