// hydrocalc: every calculation of the window program without a window. Each
// sub-command fills the page's controls from its options, runs the page's own
// handler and prints the texts the page then shows, so a result obtained in a
// script is the result the page gives.
#include "cli_services.h"
#include "command_line.h"
#include "output.h"
#include "sprinkler_command.h"

#include "app/Unit1.h"
#include "ui/handler_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdio>
#include <optional>

namespace {

using namespace cli;

QString boolText(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

std::optional<bool> parseSwitch(const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v == "yes" || v == "y" || v == "true" || v == "on" || v == "1") return true;
    if (v == "no" || v == "n" || v == "false" || v == "off" || v == "0") return false;
    return std::nullopt;
}

// The option's default: what the control holds once the window has set its
// defaults.
QString defaultOf(const TForm1& window, const Option& option)
{
    switch (option.kind) {
    case Option::Text: return '"' + window.findChild<QLineEdit*>(option.control)->text() + '"';
    case Option::Selector: {
        const auto* selector = window.findChild<QComboBox*>(option.control);
        return QStringLiteral("%1 (%2)").arg(selector->currentIndex()).arg(selector->currentText());
    }
    case Option::Switch: return boolText(window.findChild<QCheckBox*>(option.control)->isChecked());
    case Option::RadioChoice:
        for (const QString& name : option.choices) {
            const auto* button = window.findChild<QRadioButton*>(name);
            if (button->isChecked()) return QStringLiteral("%1 (%2)").arg(name, button->text());
        }
    }
    return {};
}

QString valueName(const Option& option)
{
    switch (option.kind) {
    case Option::Text: return QStringLiteral("text");
    case Option::Selector: return QStringLiteral("item");
    case Option::Switch: return QStringLiteral("yes|no");
    case Option::RadioChoice: return QStringLiteral("name");
    }
    return {};
}

void addOptions(QCommandLineParser& parser, const TForm1& window, const Command& command)
{
    for (const Option& option : command.options) {
        QString description = option.description + QStringLiteral(" [default: %1]").arg(defaultOf(window, option));
        if (option.kind == Option::RadioChoice) {
            QStringList names;
            for (const QString& name : option.choices)
                names << name + '=' + window.findChild<QRadioButton*>(name)->text();
            description += QStringLiteral("; one of ") + names.join(QStringLiteral(", "));
        }
        parser.addOption(QCommandLineOption(option.name, description, valueName(option)));
    }
    parser.addOption(QCommandLineOption(QStringLiteral("json"), QStringLiteral("print the results as a JSON object")));
}

// Puts an option's value into its control as the user would: typing the
// text, picking the item, clicking the box or the button.
std::optional<QString> applyOption(TForm1& window, const Option& option, const QString& value)
{
    switch (option.kind) {
    case Option::Text: window.findChild<QLineEdit*>(option.control)->setText(value); return std::nullopt;
    case Option::Selector: {
        auto* selector = window.findChild<QComboBox*>(option.control);
        bool isIndex = false;
        int index = value.toInt(&isIndex);
        if (!isIndex || index < 0 || index >= selector->count()) index = selector->findText(value, Qt::MatchExactly);
        if (index < 0) return QStringLiteral("--%1: no item '%2'").arg(option.name, value);
        selector->setCurrentIndex(index);
        emit selector->activated(index);
        return std::nullopt;
    }
    case Option::Switch: {
        const std::optional<bool> checked = parseSwitch(value);
        if (!checked) return QStringLiteral("--%1: '%2' is neither yes nor no").arg(option.name, value);
        auto* box = window.findChild<QCheckBox*>(option.control);
        if (box->isChecked() != *checked) box->click();
        return std::nullopt;
    }
    case Option::RadioChoice:
        for (const QString& name : option.choices) {
            auto* button = window.findChild<QRadioButton*>(name);
            if (name.compare(value, Qt::CaseInsensitive) == 0 || button->text() == value) {
                if (!button->isChecked()) button->click();
                return std::nullopt;
            }
        }
        return QStringLiteral("--%1: no material '%2'").arg(option.name, value);
    }
    return std::nullopt;
}

int printOutcome(const CliServices& services, const Result& result, bool json)
{
    if (!services.errorText.isEmpty()) {
        print(stderr, services.errorText + '\n');
        return GeneralError;
    }
    if (!services.message.isEmpty()) return pageMessage(services.message);
    if (json) print(stdout, QString::fromUtf8(QJsonDocument(result.json).toJson(QJsonDocument::Indented)));
    else if (!result.lines.isEmpty()) print(stdout, result.lines.join(QLatin1Char('\n')) + '\n');
    return Success;
}

int runCommand(const Command& command, const QStringList& arguments)
{
    CliServices services;
    TForm1 window(&services);
    window.prepareDefaults();

    QCommandLineParser parser;
    parser.setApplicationDescription(command.summary);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("show this help")));
    addOptions(parser, window, command);
    if (!parser.parse(arguments)) return usageError(command.name, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        QString help = parser.helpText();
        help.replace(0, help.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: hydrocalc %1 [options]").arg(command.name));
        print(stdout, help);
        return Success;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(command.name, QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    for (const Option& option : command.options) {
        if (!parser.isSet(option.name)) continue;
        if (const auto problem = applyOption(window, option, parser.value(option.name)))
            return usageError(command.name, *problem);
    }
    runHandler(services, [&] { command.calculate(window); });
    return printOutcome(services, command.result(window), parser.isSet(QStringLiteral("json")));
}

QString overallHelp()
{
    QString text = QStringLiteral(
        "Usage: hydrocalc <command> [options]\n"
        "Every calculation of 水管计算程序 without a window; the texts printed are those the page shows.\n\n"
        "Commands:\n");
    for (const Command& command : commands()) text += QStringLiteral("  %1  %2\n").arg(command.name, -10).arg(command.summary);
    text += QStringLiteral("  %1  %2\n").arg(QStringLiteral("sprinkler"), -10).arg(sprinklerSummary());
    text += QStringLiteral(
        "\nRun 'hydrocalc <command> --help' for the options of a command and their defaults.\n"
        "Exit status: 0 computed, 1 the page's own message (on standard error), 2 a calculation error\n"
        "(on standard error), 64 a usage error.\n");
    return text;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    const QString program = arguments.takeFirst();
    if (arguments.isEmpty()) return usageError({}, QStringLiteral("no command given"));
    const QString name = arguments.takeFirst();
    if (name == "--help" || name == "-h" || name == "help") {
        print(stdout, overallHelp());
        return Success;
    }
    arguments.prepend(program);
    if (name == "sprinkler") return runSprinkler(arguments);
    for (const Command& command : commands()) {
        if (command.name == name) return runCommand(command, arguments);
    }
    return usageError({}, QStringLiteral("unknown command '%1'").arg(name));
}
