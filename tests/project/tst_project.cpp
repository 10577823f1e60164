#include "project/project_file.h"
#include "project/project_pages.h"

#include "tests/support/hydrocalc_run.h"

#include <QProcess>
#include <QtTest>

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

}  // namespace

class TestProject : public QObject {
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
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

QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
