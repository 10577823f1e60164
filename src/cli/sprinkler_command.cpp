/*
 * Takes a network data file to a finished report, delivered to a file or to standard output.
 * runSprinkler parses the arguments and picks the path: with an output name, writeReportFile
 * drives the page's own handler through a window built on CliServices; without one, printReport
 * calls the compute command directly. Both read the JSON figures back out of the report's lines
 * through reportFigures, so the figures carry the digits the report shows.
 */
#include "sprinkler_command.h"

#include "cli_services.h"
#include "command_line.h"
#include "output.h"

#include "app/Unit1.h"
#include "ui/handler_runner.h"
#include "ui/report_view.h"
#include "sprinkler/compute_command.h"
#include "sprinkler/sprinkler_page.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace cli {

namespace {

// Line 1 of a report printed to standard output names it so.
const QString StandardOutputName = QStringLiteral("标准输出");

// The figures of a report as it shows them: the most unfavourable node
// (line 5) and the summary line's total flow, operating area, average
// intensity and inlet pressure.
QJsonObject reportFigures(const QStringList& lines, const QString& reportFile)
{
    // The summary is the last line but one: of 12 lines, index 10. A report too short for that
    // yields an empty string here, not an access out of range.
    const QList<double> summary = shownNumbers(lines.value(lines.size() - 2));
    const QString node = lines.value(4).section(QStringLiteral("："), 1);
    QJsonObject figures{{"mostUnfavourableNode", node.isEmpty() ? QJsonValue() : QJsonValue(node.toInt())},
                        {"totalFlow", summary.value(0)},
                        {"operatingArea", summary.value(1)},
                        {"averageIntensity", summary.value(2)},
                        {"inletPressure", summary.value(3)}};
    figures.insert("report", reportFile.isEmpty() ? QJsonValue() : QJsonValue(reportFile));
    return figures;
}

// With a report file the page's own command runs, so the file holds the
// very bytes the page writes (GBK, CR LF), ".dat" added to a name without
// extension and an existing file replaced.
int writeReportFile(const QString& dataFile, const QString& reportFile, bool json)
{
    // Declared before the window, which holds its address, so that it is destroyed after it.
    CliServices services;
    services.savePath = reportFile;
    TForm1 window(&services);
    SprinklerPage& page = *window.TabSheet3;
    page.DataFileName = dataFile;
    runHandler(services, [&] { page.BitBtn3Click(); });
    // An error takes precedence over a message, and either one returns before any figures are
    // printed.
    if (!services.errorText.isEmpty()) {
        print(stderr, services.errorText + QLatin1Char('\n'));
        return GeneralError;
    }
    if (!services.message.isEmpty()) return pageMessage(services.message);
    if (json) {
        // The name is read from the page, not from the argument, because the two differ once an
        // extension has been added.
        const QJsonObject figures = reportFigures(page.Memo4->lines(), page.ResultFileName);
        print(stdout, QString::fromUtf8(QJsonDocument(figures).toJson()));
    }
    return Success;
}

// Without one the report goes to standard output in UTF-8 with LF line ends.
int printReport(const QString& dataFile, bool json)
{
    sprinkler::SprinklerComputeInput input;
    input.dataFile = QFile::encodeName(dataFile).toStdString();
    input.reportName = StandardOutputName.toStdString();
    input.writeFile = false;
    const sprinkler::SprinklerComputeOutcome result = sprinkler::SprinklerComputeCommand(input);
    if (result.outcome.stop) return pageMessage(QString::fromStdString(result.outcome.stop->text));
    QString text = QString::fromStdString(result.report);
    // Done before the split below, or each line would keep its carriage return.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (json) {
        QStringList lines = text.split(QLatin1Char('\n'));
        // A text ending in a line feed splits into one empty string too many: "a\nb\n" gives "a",
        // "b" and "". Without this removal the last line but one would no longer be the summary.
        lines.removeLast();
        print(stdout, QString::fromUtf8(QJsonDocument(reportFigures(lines, {})).toJson()));
    } else {
        print(stdout, text);
    }
    return Success;
}

}  // namespace

QString sprinklerSummary()
{
    return QStringLiteral("自动喷洒: read, solve and report a sprinkler network data file");
}

int runSprinkler(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(sprinklerSummary());
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("show this help")));
    parser.addOption(QCommandLineOption(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("write the report to this file as the page does (GBK, CR LF; \".dat\" added to a name "
                       "without extension; an existing file is replaced) [default: print it to standard "
                       "output in UTF-8]"),
        QStringLiteral("report")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("json"),
        QStringLiteral("print the report's figures as a JSON object instead of the report")));
    parser.addPositionalArgument(QStringLiteral("datafile"), QStringLiteral("the network data file (*.txt)"));
    // parse() reports a bad option by returning false, where process() would end the program
    // itself. It skips the first element as the program's name, so the caller must pass one.
    if (!parser.parse(arguments)) return usageError(QStringLiteral("sprinkler"), parser.errorText());
    // Checked before the data file is counted, so that --help works alone.
    if (parser.isSet(QStringLiteral("help"))) {
        QString help = parser.helpText();
        // Only the first line, up to its line feed, is exchanged; the parser's list of options
        // stays as generated.
        help.replace(0, help.indexOf(QLatin1Char('\n')),
                     QStringLiteral("Usage: hydrocalc sprinkler [options] datafile"));
        print(stdout, help);
        return Success;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) return usageError(QStringLiteral("sprinkler"), QStringLiteral("one data file expected"));
    const bool json = parser.isSet(QStringLiteral("json"));
    // Being given decides, not the value: an empty output name still takes the file path.
    if (parser.isSet(QStringLiteral("output")))
        return writeReportFile(positional.first(), parser.value(QStringLiteral("output")), json);
    return printReport(positional.first(), json);
}

}  // namespace cli
