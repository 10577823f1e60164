// hydrocalc's own argument parser and help layout against QCommandLineParser,
// whose behaviour (error texts, "-abc", "--name=value", wrapping at 79
// columns) hydrocalc's users have always had: both are run on the same
// random argument lists and descriptions.
#include "cli/argument_parser.h"
#include "cli/help_text.h"

#include <QCommandLineParser>
#include <QtTest>

#include <random>

namespace {

// Mixes the names known to the syntax below with unknown, empty-valued and non-ASCII ones. Some
// words change meaning with the mode: "-flow" is the option flow where a single dash starts a long
// option, and f with the value "low" where short options run together.
const std::vector<std::string> Words{
    "--help", "-h", "--json", "-json", "--flow", "--flow=", "--flow=2", "-flow", "-f", "-o", "-oreport", "-o=x",
    "-ho", "-oh", "--output=x", "--output", "-hj", "-xyz", "--unknown", "--", "-", "x", "value", "=", "-h=3",
    "--json=1", "---x", "--=", "-é", "-hé", "--h", "水力"};

// The pieces that strain wrapping are an unbreakable word of 68 letters, line feeds, double,
// ideographic and no-break spaces, and Chinese text without blanks.
const std::vector<std::string> DescriptionWords{
    "a", "flow", "compute", "the", "fixture-units", "[default:", "\"100\"]", "建筑物类别:", "集合宿舍、旅馆、招待所、宾馆",
    "verylongwordwithoutanybreakswhatsoeverthatgoesonandonandonandonandon", "DN50", "(GBK,", "\n", "  ", "\u3000",
    "\u00a0", "；", "水力计算表(q=5.00L/s)"};

// Puts a list into one string, {"2", "x"} as "2|x", so that order and repeats count in a
// comparison. An empty list and a list of one empty string both give "", so whether an option is
// set is compared separately.
std::string joined(const std::vector<std::string>& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "|" : "") + values[i];
    return text;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parserReadsArgumentsAsQtDid_data();
    void parserReadsArgumentsAsQtDid();
    void helpIsLaidOutAsQtDid();
};

void TestCommandLine::parserReadsArgumentsAsQtDid_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("a single dash starts a long option") << int(command::SingleDashWords::LongOptions);
    QTest::newRow("a single dash starts short options") << int(command::SingleDashWords::CompactedShortOptions);
}

void TestCommandLine::parserReadsArgumentsAsQtDid()
{
    QFETCH(int, mode);
    const std::vector<cli::OptionSyntax> syntax{
        {{"h", "help"}, false}, {{"o", "output"}, true}, {{"flow"}, true}, {{"f"}, true}, {{"json"}, false}};
    // The seed is fixed and set anew for each row, so a failure repeats and both modes meet the
    // same lists.
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<std::string> words(random() % 6);
        for (std::string& word : words) word = Words[random() % Words.size()];

        QCommandLineParser qt;
        qt.setSingleDashWordOptionMode(mode == int(command::SingleDashWords::LongOptions)
                                           ? QCommandLineParser::ParseAsLongOptions
                                           : QCommandLineParser::ParseAsCompactedShortOptions);
        // Qt's parser skips the first argument as the program's name; parseArguments is given the
        // words alone.
        QStringList qtArguments{"hydrocalc"};
        for (const cli::OptionSyntax& option : syntax) {
            QStringList names;
            for (const std::string& name : option.names) names << QString::fromStdString(name);
            qt.addOption(QCommandLineOption(names, "x", option.takesValue ? "value" : ""));
        }
        for (const std::string& word : words) qtArguments << QString::fromStdString(word);
        // parse() reports a refusal through its result, where process() would end the test
        // program.
        const bool qtParsed = qt.parse(qtArguments);

        const std::vector<std::string_view> arguments(words.begin(), words.end());
        const cli::ParsedArguments ours =
            cli::parseArguments(arguments, syntax, static_cast<command::SingleDashWords>(mode));
        const QByteArray context = QByteArray::fromStdString("arguments: " + joined(words));
        QVERIFY2(qtParsed == !ours.error, context);
        if (!qtParsed) {
            // The error can be dereferenced here because the check above has just shown that both
            // parsers refused the list.
            QCOMPARE(QString::fromStdString(*ours.error), qt.errorText());
            continue;
        }
        for (std::size_t option = 0; option < syntax.size(); ++option) {
            // Qt finds an option by any of its names and ours by its index in syntax, so one name
            // is enough.
            const QString name = QString::fromStdString(syntax[option].names.back());
            QVERIFY2(qt.isSet(name) == ours.isSet(option), context);
            if (syntax[option].takesValue)
                QCOMPARE(QString::fromStdString(joined(ours.values[option])), qt.values(name).join('|'));
        }
        QCOMPARE(QString::fromStdString(joined(ours.positional)), qt.positionalArguments().join('|'));
    }
}

void TestCommandLine::helpIsLaidOutAsQtDid()
{
    std::mt19937 random(20240612);
    // The bound is exclusive: description(5) joins zero to four pieces. About one piece in three
    // gets no space after it, so words also run together.
    const auto description = [&](int mostWords) {
        std::string text;
        for (int word = static_cast<int>(random() % mostWords); word > 0; --word)
            text += DescriptionWords[random() % DescriptionWords.size()] + (random() % 3 ? " " : "");
        return text;
    };
    for (int trial = 0; trial < 5000; ++trial) {
        QCommandLineParser qt;
        std::vector<cli::HelpEntry> options;
        for (int i = 0, count = 1 + static_cast<int>(random() % 5); i < count; ++i) {
            // The index keeps the names within one parser distinct, which addOption requires: i =
            // 2 gives either "c" or "option2" followed by up to 49 letters x.
            const std::string name = random() % 4 == 0 ? std::string(1, char('a' + i))
                                                       : "option" + std::to_string(i) + std::string(random() % 50, 'x');
            const std::string value = random() % 2 ? "text" : "";
            const std::string text = description(30);
            qt.addOption(QCommandLineOption(QString::fromStdString(name), QString::fromStdString(text),
                                            QString::fromStdString(value)));
            options.push_back({{name}, value, text});
        }
        std::vector<cli::HelpEntry> arguments;
        if (random() % 2) {
            const std::string text = description(20);
            qt.addPositionalArgument("datafile", QString::fromStdString(text));
            arguments.push_back({{"datafile"}, "", text});
        }
        const std::string summary = description(5);
        qt.setApplicationDescription(QString::fromStdString(summary));

        // The usage line names the program, which differs; the rest is the layout.
        QString expected = qt.helpText();
        // The line feed itself stays, so both texts begin with it.
        expected.remove(0, expected.indexOf('\n'));
        QString ours = QString::fromStdString(cli::helpText("hydrocalc", summary, options, arguments));
        ours.remove(0, ours.indexOf('\n'));
        QCOMPARE(ours, expected);
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
