#include "project/project_file.h"
#include "project/project_pages.h"

#include "tests/support/hydrocalc_run.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

using project::Project;
using project::Refusal;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(HC_TEST_DATA "/project/") + QLatin1String(name);
}

QString exampleProject()
{
    return QStringLiteral(HC_EXAMPLES "/building.hcproj");
}

std::string fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void writeFile(const QString& path, const std::string& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// The options of a page's sub-command that set the stored input: a switch
// as yes or no, everything else as the word stored.
QStringList optionsOf(const project::Json& input)
{
    QStringList options;
    for (const auto& [key, value] : input.items()) {
        options << "--" + QString::fromStdString(key);
        if (value.is_boolean()) options << (value.get<bool>() ? "yes" : "no");
        else if (value.is_number_integer()) options << QString::number(value.get<int>());
        else options << QString::fromStdString(value.get<std::string>());
    }
    return options;
}

// The sections of an HTML book, each from its heading on, with the user's
// name taken out of the heading: "<h2>1　名称（生活给水系统）</h2>" reads
// "生活给水系统</h2>", as a section with no name is headed.
QStringList bookSections(const QString& html)
{
    QStringList sections = html.left(html.indexOf(QStringLiteral("</body>"))).split(QStringLiteral("<h2>"));
    sections.removeFirst();  // the title block
    static const QRegularExpression heading(QStringLiteral("^\\d+　(?:.*（(.*)）|(.*))</h2>"));
    for (QString& section : sections) {
        const QRegularExpressionMatch match = heading.match(section);
        if (!match.hasMatch()) continue;
        const QString title = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        section.replace(0, match.capturedLength(), title + QStringLiteral("</h2>"));
    }
    return sections;
}

// hydrocalc book's options that give a page's stored input: the page's
// options under its name (the storm page's slope is the sewer's).
QStringList bookOptionsOf(const std::string& page, const project::Json& input)
{
    QStringList options;
    if (page == "sprinkler") return {"--sprinkler", QString::fromStdString(input["data-file"].get<std::string>())};
    const QStringList given = optionsOf(input);
    for (qsizetype index = 0; index + 1 < given.size(); index += 2) {
        const QString key = given[index].mid(2);
        const QString prefix = page == "storm" && key == "slope" ? QStringLiteral("sewer") : QString::fromStdString(page);
        options << "--" + prefix + "-" + key << given[index + 1];
    }
    return options;
}

// A project large enough that saving it takes a while: `calculations` of
// the supply page, each named with `version`.
Project largeProject(const std::string& version, int calculations)
{
    Project large;
    large.title.project = version;
    for (int index = 0; index < calculations; ++index) {
        project::Calculation calculation;
        calculation.page = "supply";
        calculation.name = version + " 给水立管 JL-" + std::to_string(index);
        calculation.input = {{"fixture-units", std::to_string(index)}, {"category", index % 10}};
        large.calculations.push_back(std::move(calculation));
    }
    return large;
}

constexpr int LargeProjectSize = 5000;
// Set for the child that saves the new version over and over until killed.
constexpr const char* SavingChild = "HC_TEST_SAVE_UNTIL_KILLED";

}  // namespace

class TestProject : public QObject {
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void bookOfAProjectIsTheBookOfItsInputsGiven();
    void bookOfAProjectThatStops();
    void designTableInAProject();
    void bookOfAProjectRefused_data();
    void bookOfAProjectRefused();
    void killedMidSaveLeavesAWholeFile();
    void textReadsBackByteForByte_data();
    void textReadsBackByteForByte();
    void renamingChangesOneLine();
    void savingKeepsThePreviousVersion();
    void eachPageInputReadsBackUnchanged();
    void projectPrintsWhatThePageSubCommandsPrint();
    void stoppedCalculationLetsTheRunGoOn();
    void refusedFileOnTheCommandLine();
};

void TestProject::refusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("where");
    QTest::newRow("plain text") << "plain_text.hcproj" << int(Refusal::Kind::NotJson) << "第1行第1列";
    QTest::newRow("a JSON fault") << "syntax_error.hcproj" << int(Refusal::Kind::NotJson) << "第5行第26列";
    QTest::newRow("cut short") << "cut_short.hcproj" << int(Refusal::Kind::CutShort) << "第15行第3列";
    QTest::newRow("another program's JSON") << "other_json.hcproj" << int(Refusal::Kind::NotAProject) << "format";
    QTest::newRow("newer version") << "newer_version.hcproj" << int(Refusal::Kind::Newer) << "version";
    QTest::newRow("wrong type") << "wrong_type.hcproj" << int(Refusal::Kind::WrongType)
                                << "calculations[0].input.nozzle";
    QTest::newRow("unknown page") << "unknown_page.hcproj" << int(Refusal::Kind::UnknownPage)
                                  << "calculations[1].page";
    QTest::newRow("item that does not exist") << "bad_item.hcproj" << int(Refusal::Kind::BadValue)
                                              << "calculations[0].input.category";
    QTest::newRow("missing file") << "no such file.hcproj" << int(Refusal::Kind::CannotOpen) << "";
}

void TestProject::refusals()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(QString, where);
    const project::ProjectPages pages;
    const std::variant<Refusal, Project> opened = pages.openFile(fixture(file.toUtf8().constData()).toStdString());
    QVERIFY(std::holds_alternative<Refusal>(opened));
    const Refusal& refusal = std::get<Refusal>(opened);
    QCOMPARE(int(refusal.kind), kind);
    QCOMPARE(QString::fromStdString(refusal.where), where);
    QVERIFY(!refusal.why.empty());
}

void TestProject::textReadsBackByteForByte_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("example") << exampleProject();
    QTest::newRow("keys of a newer program") << fixture("unknown_keys.hcproj");
}

// A file written by this program reads back and writes again to the same
// bytes, keys this program does not know included.
void TestProject::textReadsBackByteForByte()
{
    QFETCH(QString, file);
    const std::string text = fileText(file);
    const std::variant<Refusal, Project> opened = project::ProjectPages().open(text);
    if (const Refusal* refusal = std::get_if<Refusal>(&opened)) QFAIL(refusal->text().c_str());
    QCOMPARE(project::projectText(std::get<Project>(opened)), text);
}

void TestProject::renamingChangesOneLine()
{
    const std::string before = fileText(exampleProject());
    Project renamed = std::get<Project>(project::readProject(before));
    renamed.calculations[2].name = "1#楼 WL-2 排水横干管";
    const QStringList a = QString::fromStdString(before).split('\n');
    const QStringList b = QString::fromStdString(project::projectText(renamed)).split('\n');
    QCOMPARE(a.size(), b.size());
    int changed = 0;
    for (int line = 0; line < a.size(); ++line) changed += a[line] != b[line];
    QCOMPARE(changed, 1);
}

void TestProject::savingKeepsThePreviousVersion()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("工程.hcproj");
    Project first;
    first.title.project = "第一版";
    QVERIFY(!project::saveProject(path.toStdString(), first));
    QVERIFY(!QFile::exists(path + "~"));
    Project second = first;
    second.title.project = "第二版";
    QVERIFY(!project::saveProject(path.toStdString(), second));
    QCOMPARE(fileText(path), project::projectText(second));
    QCOMPARE(fileText(path + "~"), project::projectText(first));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);

    // A folder where the file should be is refused and left as it is.
    QVERIFY(QDir(folder.path()).mkdir("folder.hcproj"));
    QVERIFY(project::saveProject(folder.filePath("folder.hcproj").toStdString(), first));
    QVERIFY(QFileInfo(folder.filePath("folder.hcproj")).isDir());
}

// The start-up input of every page, and the example's inputs, go through
// the file's object and back to the same object.
void TestProject::eachPageInputReadsBackUnchanged()
{
    const project::ProjectPages pages;
    QVERIFY(pages.shares().size() >= 5);  // the pages, then the design tables
    for (const project::PageShare& page : pages.shares()) {
        const project::Json input = page.startUpInput();
        QVERIFY2(!page.check(input), page.key.data());
        QVERIFY2(!page.compute(input, ".").keyResult.empty() || page.key == "sprinkler", page.key.data());
    }
    const Project example = std::get<Project>(pages.openFile(exampleProject().toStdString()));
    const QStringList keyResults = {"Q=6.10L/s", "Q=3.21L/s", "Q=2.38L/s  Q=7.90L/s  V=1.14m/s  h/D=0.6",
                                    "流量=5.42(L/s)   消火栓口压力=19.86(m)", "最不利点是：1  总流量=5.90L/s",
                                    "设计雨水流量Q=215.69(L/s)"};
    QCOMPARE(example.calculations.size(), std::size_t(keyResults.size()));
    for (std::size_t index = 0; index < example.calculations.size(); ++index)
        QCOMPARE(QString::fromStdString(pages.compute(example.calculations[index]).keyResult), keyResults[int(index)]);
}

// hydrocalc project prints, under each calculation's name, exactly what
// the page's own sub-command prints for the same input.
void TestProject::projectPrintsWhatThePageSubCommandsPrint()
{
    const Run run = hydrocalc({"project", exampleProject()});
    QCOMPARE(run.err, "");
    QCOMPARE(run.status, 0);
    const Project example = std::get<Project>(project::readProject(fileText(exampleProject())));
    QTemporaryDir folder;
    QStringList expected;
    for (const project::Calculation& calculation : example.calculations) {
        if (!expected.isEmpty()) expected << "";
        expected << "【" + QString::fromStdString(calculation.name) + "】";
        if (calculation.page == "sprinkler") {
            const QString data = folder.filePath("network.txt");
            std::string text;
            for (const auto& line : calculation.input["data"]) text += line.get<std::string>() + '\n';
            text.pop_back();
            writeFile(data, text);
            expected << lines(hydrocalc({"sprinkler", data}).out);
        } else if (calculation.page == "storm") {
            project::Json rainfall = calculation.input;
            rainfall.erase("slope");
            expected << lines(hydrocalc(QStringList{"storm"} + optionsOf(rainfall)).out);
            expected << lines(hydrocalc({"sewer", "--slope", QString::fromStdString(calculation.input["slope"])}).out);
        } else {
            expected << lines(hydrocalc(QStringList{QString::fromStdString(calculation.page)} +
                                        optionsOf(calculation.input)).out);
        }
    }
    QCOMPARE(lines(run.out), expected);

    const Run json = hydrocalc({"project", exampleProject(), "--json"});
    QCOMPARE(json.status, 0);
    const project::Json printed = project::Json::parse(json.out.toStdString());
    QCOMPARE(printed["calculations"].size(), example.calculations.size());
    // Compared as text: QCOMPARE of two JSON values would look for a way to
    // print them that Windows' Qt headers make ambiguous.
    QCOMPARE(QString::fromStdString(printed["calculations"][3]["results"].dump()),
             QString::fromStdString(
                 project::Json::parse(
                     hydrocalc({"hydrant", "--hose-material", "1", "--jet-length", "13", "--json"}).out.toStdString())
                     .dump()));
}

void TestProject::stoppedCalculationLetsTheRunGoOn()
{
    const Run run = hydrocalc({"project", fixture("stops_and_goes_on.hcproj")});
    QCOMPARE(run.status, 1);
    QCOMPARE(lines(run.out), QStringList({"【零当量】", "", "【消火栓】", "流量=5.15(L/s)   消火栓口压力=19.69(m)"}));
    QCOMPARE(run.err, "零当量：零当量不用计算\n1项计算未完成\n");

    const Run json = hydrocalc({"project", fixture("stops_and_goes_on.hcproj"), "--json"});
    QCOMPARE(json.status, 1);
    const project::Json printed = project::Json::parse(json.out.toStdString());
    QCOMPARE(QString::fromStdString(printed["calculations"][0]["message"].get<std::string>()),
             QStringLiteral("零当量不用计算"));
    QCOMPARE(QString::fromStdString(printed["calculations"][1]["results"]["text"].get<std::string>()),
             QStringLiteral("流量=5.15(L/s)   消火栓口压力=19.69(m)"));
    QCOMPARE(QString::fromStdString(printed["message"].get<std::string>()), QStringLiteral("1项计算未完成"));
}

void TestProject::refusedFileOnTheCommandLine()
{
    const Run run = hydrocalc({"project", fixture("unknown_page.hcproj")});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, "");
    QCOMPARE(run.err, "calculations[1].page：本程序没有页面“pump”\n");
}

// hydrocalc book --project: every calculation of the example computed afresh,
// in the project's order, each headed by its name, under the project's title
// block; each section is the one the book gives of the same inputs through
// the pages' options.
void TestProject::bookOfAProjectIsTheBookOfItsInputsGiven()
{
    QTemporaryDir folder;
    const std::variant<Refusal, Project> opened = project::ProjectPages().openFile(exampleProject().toStdString());
    const Project& example = std::get<Project>(opened);
    // The sprinkler zone names the file it was read from; the book of the
    // options reads the same network from a file of that name.
    QVERIFY(QFile::copy(QStringLiteral(HC_TEST_DATA "/sprinkler/worked_example.txt"),
                        folder.filePath(QStringLiteral("worked_example.txt"))));

    const Run run = hydrocalc({"book", "--project", exampleProject(), "-o", "project.html"}, folder.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, "");
    const QString html = QString::fromStdString(fileText(folder.filePath("project.html")));
    QVERIFY(html.contains(QStringLiteral("<h2>1　1#楼 JL-1 给水立管（生活给水系统）</h2>")));
    QVERIFY(html.contains(QStringLiteral("某宿舍楼")));
    QVERIFY(html.contains(QStringLiteral("李四")));

    QStringList given;
    for (const project::Calculation& calculation : example.calculations) {
        const QString sections = calculation.page == "storm" ? "storm,sewer" : QString::fromStdString(calculation.page);
        const Run page = hydrocalc(QStringList{"book", "--sections", sections} +
                                       bookOptionsOf(calculation.page, calculation.input),
                                   folder.path());
        QCOMPARE(page.status, 0);
        given << bookSections(page.out);
    }
    QCOMPARE(bookSections(html), given);
}

// A design table kept in a project is computed by its own command, into
// hydrocalc project's texts and into the project's book, as from its file.
void TestProject::designTableInAProject()
{
    QTemporaryDir folder;
    const Run table = hydrocalc({"supply-sections", QStringLiteral(HC_EXAMPLES "/supply-sections.tsv")});
    QCOMPARE(table.status, 0);
    const Run listed = hydrocalc({"project", fixture("supply_sections_project.hcproj")});
    QCOMPARE(listed.status, 0);
    QVERIFY2(listed.out.contains(table.out.trimmed()), qPrintable(listed.out));

    const Run run = hydrocalc({"book", "--project", fixture("supply_sections_project.hcproj"), "-o", "book.html"},
                              folder.path());
    QCOMPARE(run.status, 0);
    const QString html = QString::fromStdString(fileText(folder.filePath("book.html")));
    QVERIFY(html.contains(QStringLiteral("<h2>1　1#楼 给水最不利管路（给水管段水力计算表）</h2>")));
    const QStringList sections = bookSections(html);
    QCOMPARE(sections.size(), 1);
    QVERIFY(sections[0].contains(QStringLiteral("241.365")));
}

// A calculation that stops is shown in its section with its message; the
// book goes on with the next, names each stopped one on standard error and
// ends with status 1.
void TestProject::bookOfAProjectThatStops()
{
    QTemporaryDir folder;
    const Run run = hydrocalc({"book", "--project", fixture("stops_and_goes_on.hcproj"), "-o", "book.html"},
                              folder.path());
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, "零当量: 零当量不用计算\n");
    const QStringList sections = bookSections(QString::fromStdString(fileText(folder.filePath("book.html"))));
    QCOMPARE(sections.size(), 2);
    QVERIFY(sections[0].contains(QStringLiteral("零当量不用计算")));
    QVERIFY(sections[1].contains(QStringLiteral("流量=5.15(L/s)   消火栓口压力=19.69(m)")));

    const Run json = hydrocalc({"book", "--project", fixture("stops_and_goes_on.hcproj"), "--json"});
    QCOMPARE(json.status, 1);
    const project::Json printed = project::Json::parse(json.out.toStdString());
    QCOMPARE(QString::fromStdString(printed["stoppedSections"][0]["section"].get<std::string>()), "零当量");
}

// What book --project refuses: nothing is written, an earlier book stays.
void TestProject::bookOfAProjectRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("the book over the project") << QStringList{"--project", "p.hcproj", "-o", "p.hcproj"} << 64
                                               << "--output: 'p.hcproj' is the file of --project";
#ifndef Q_OS_WIN
    // On Windows QFile::link makes a shortcut file, which is not the project.
    QTest::newRow("the book over a link to the project")
        << QStringList{"--project", "p.hcproj", "-o", "link.html"} << 64 << "--output: 'link.html' is the file of --project";
#endif
    QTest::newRow("a page's option beside it") << QStringList{"--project", "p.hcproj", "--supply-flow", "3", "-o", "b.html"}
                                               << 64 << "--supply-flow: --project gives the book's calculations";
    QTest::newRow("sections beside it") << QStringList{"--project", "p.hcproj", "--sections", "supply", "-o", "b.html"}
                                        << 64 << "--sections: --project gives the book's calculations";
    QTest::newRow("no project file") << QStringList{"--project", "", "-o", "b.html"} << 64 << "--project: no file name given";
    QTest::newRow("a page this program lacks") << QStringList{"--project", "unknown.hcproj", "-o", "b.html"} << 1
                                               << "calculations[1].page：本程序没有页面“pump”";
}

void TestProject::bookOfAProjectRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QVERIFY(QFile::copy(exampleProject(), folder.filePath("p.hcproj")));
    QVERIFY(QFile::copy(fixture("unknown_page.hcproj"), folder.filePath("unknown.hcproj")));
    QVERIFY(QFile::link(folder.filePath("p.hcproj"), folder.filePath("link.html")));
    writeFile(folder.filePath("b.html"), "earlier");
    const std::string project = fileText(folder.filePath("p.hcproj"));

    const Run run = hydrocalc(QStringList{"book"} + arguments, folder.path());
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    QCOMPARE(fileText(folder.filePath("p.hcproj")), project);
    QCOMPARE(fileText(folder.filePath("b.html")), std::string("earlier"));
}

// A program killed outright (SIGKILL, as a crash or a power cut ends it)
// while it saves leaves the project file whole: the old project or the new
// one, never a part of either.
void TestProject::killedMidSaveLeavesAWholeFile()
{
#ifndef Q_OS_UNIX
    QSKIP("SIGKILL is a POSIX signal");
#else
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.hcproj"));
    const Project old = largeProject("旧", LargeProjectSize);
    const Project newer = largeProject("新", LargeProjectSize);
    QVERIFY(!project::saveProject(path.toStdString(), old));
    int replaced = 0;
    // Killed at once, then later and later into its first saves and those
    // after them.
    for (const int delay : {0, 25, 75, 150, 400, 1000}) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(SavingChild), path);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(60000));  // the project is formed: saving starts
        QTest::qWait(delay);
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        std::variant<Refusal, std::string> bytes = project::readProjectFileBytes(path.toStdString());
        QVERIFY(std::holds_alternative<std::string>(bytes));
        const std::variant<Refusal, Project> read = project::readProject(std::get<std::string>(bytes));
        const Refusal* refused = std::get_if<Refusal>(&read);
        QVERIFY2(!refused, refused ? refused->text().c_str() : "");
        const Project& found = std::get<Project>(read);
        QVERIFY(found == old || found == newer);
        if (found == newer) ++replaced;
    }
    qInfo("the new project was in place after %d of the kills", replaced);
#endif
}

int main(int argc, char** argv)
{
    if (const char* path = std::getenv(SavingChild)) {
        const Project newer = largeProject("新", LargeProjectSize);
        std::fputs("saving\n", stdout);
        std::fflush(stdout);
        while (true) project::saveProject(path, newer);
    }
    QCoreApplication application(argc, argv);
    TestProject test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_project.moc"
