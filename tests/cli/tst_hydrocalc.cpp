/*
 * Runs the built program as a child process and judges it from outside: exit status, standard
 * output, standard error and the files it writes or leaves alone. Ordinary runs go through
 * hydrocalc(), whose Run holds decoded text; runs that need raw argument bytes, an unusable
 * standard output or a resource limit fill a RawLaunch, which runRaw turns into a RawRun. Expected
 * results are literal texts, golden files or a second run of the program. Tests that write files
 * use temporary folders of their own, so no test depends on what another left.
 */
#include "tests/support/hydrocalc_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object and a
// warning with the whole output. The caller's next field comparison then fails with the cause
// already in the log.
QJsonObject jsonOf(const Run& run)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning("not a JSON object: %s (%s)", qPrintable(run.out), qPrintable(error.errorString()));
        return {};
    }
    return document.object();
}

// HC_TEST_DATA has to be a string literal, since it is joined to the folder name at compile time.
// The name is read as Latin-1, so it should be plain ASCII.
QString dataFile(const char* name)
{
    return QStringLiteral(HC_TEST_DATA "/sprinkler/") + QLatin1String(name);
}

// A missing or unreadable file gives the same empty array as an empty file. A test for which the
// difference matters asks for the file's existence itself, as sprinklerFailures does.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A run with what QProcess cannot give: arguments that are not UTF-8,
// standard output closed, full or a broken pipe, a file-size limit.
struct RawLaunch {
    // Byte strings without the program's name, which runRaw puts in front. They reach the program
    // unconverted.
    std::vector<std::string> arguments;
    // The working folder of the run, against which relative file names resolve; when empty, the
    // run stays in the folder of the test program.
    std::string folder;
    // Only File fills RawRun::out. With the other kinds no capture file is created, so out is
    // empty whatever the program tried to print.
    enum class Out { File, Closed, Full, BrokenPipe } out = Out::File;
    // Bytes that any one file written by the run may reach. This includes the captured standard
    // output and standard error, so a limit must leave room for the message a test expects.
    std::optional<rlim_t> fileSizeLimit = std::nullopt;
    std::optional<rlim_t> memoryLimit = std::nullopt;  // bytes of address space
};

// The two exit statuses 126 and 127 come from runRaw's own child code: the folder could not be
// entered, or the program could not be started. A value left at its defaults, status -1 with
// signal 0, means that no run took place.
struct RawRun {
    int status = -1;  // the exit status, or -1 when ended by a signal
    int signal = 0;
    QByteArray out;
    QByteArray err;
};

// Prepares all strings and pointers, forks, lets the child set folder, streams and limits before
// it becomes the program, then waits and reads the captures. Output goes to files and not to
// pipes, so a run with much output cannot block while the parent is only waiting for its end.
RawRun runRaw(const RawLaunch& launch)
{
    QTemporaryDir captures;
    const std::string outPath = captures.filePath("out").toStdString();
    const std::string errPath = captures.filePath("err").toStdString();
    const std::string program = HYDROCALC_EXE;
    // execv wants a null-terminated array of pointers to non-const characters. The pointers refer
    // to program and launch.arguments, which outlive the call, and the vector is filled before the
    // fork because allocating memory in the child is not async-signal-safe.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The value -1 means that there is no pipe; the parent tests for it before closing the writing
    // end.
    int brokenPipe[2] = {-1, -1};
    if (launch.out == RawLaunch::Out::BrokenPipe) {
        if (::pipe(brokenPipe) != 0) return {};
        // The reading end is closed before the child exists, so that its
        // first write already finds no reader.
        ::close(brokenPipe[0]);
    }

    // Only async-signal-safe calls between fork and exec.
    const pid_t child = ::fork();
    if (child == 0) {
        // The folder is entered first, so the program's path is resolved from there too:
        // HYDROCALC_EXE has to be absolute for a launch that names a folder.
        if (!launch.folder.empty() && ::chdir(launch.folder.c_str()) != 0) ::_exit(126);
        // Standard error is opened before standard output is touched. Were standard output closed
        // first, open() would return the free descriptor 1, and the run meant to have no standard
        // output would find the error file there.
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, STDERR_FILENO);
        switch (launch.out) {
        case RawLaunch::Out::File: ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO); break;
        case RawLaunch::Out::Closed: ::close(STDOUT_FILENO); break;
        // On Linux each write to this device fails with "No space left on device", without a disk
        // being filled.
        case RawLaunch::Out::Full: ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO); break;
        // An ignored signal stays ignored across exec, so the program starts with SIGPIPE ignored,
        // and its writes fail with an error instead of ending it unless it restores the default
        // action.
        case RawLaunch::Out::BrokenPipe:
            ::dup2(brokenPipe[1], STDOUT_FILENO);
            // Ignored by the caller, as some callers do: hydrocalc must
            // still end quietly.
            ::signal(SIGPIPE, SIG_IGN);
            break;
        }
        // Soft and hard limit are set alike, so an ordinary program cannot raise the limit again.
        // A write beyond it raises SIGXFSZ, which by default kills the process; where that signal
        // is ignored the write fails instead.
        if (launch.fileSizeLimit) {
            const rlimit limit{*launch.fileSizeLimit, *launch.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // This is the last step before exec. The limit carries over to the new program and counts
        // its whole address space, shared libraries included, not just what it allocates.
        if (launch.memoryLimit) {
            const rlimit limit{*launch.memoryLimit, *launch.memoryLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // The parent's copy of the writing end is of no use after the fork, and would otherwise stay
    // open for the rest of the test program.
    if (brokenPipe[1] >= 0) ::close(brokenPipe[1]);
    int wait = 0;
    ::waitpid(child, &wait, 0);
    RawRun run;
    // Without stop reporting, waitpid returns only for an exit or a death by signal, so just one
    // of these two lines applies and the other field keeps its default.
    if (WIFEXITED(wait)) run.status = WEXITSTATUS(wait);
    if (WIFSIGNALED(wait)) run.signal = WTERMSIG(wait);
    // The captures folder is deleted when this function returns, so the bytes are read into the
    // result now.
    run.out = fileBytes(captures.filePath("out"));
    run.err = fileBytes(captures.filePath("err"));
    return run;
}

// The worked example with the junction of its branch line (line 3) typed as
// 33, a node that no segment has.
// A network of `segments` segments on one main line, its sprinkler at the
// remote end: written as a data file into `folder`, its report and diagram
// tens of megabytes for a few hundred thousand segments.
QString longNetwork(const QTemporaryDir& folder, int segments)
{
    // The first line gives the required pressure and the operating area. A segment is then
    // sprinkler, diameter, length, equivalent length and next node after its starting node. For
    // three segments the text continues "0 150 3 0 3" and "0 150 3 0 4", which makes 1→2, 2→3 and
    // 3→4 with a sprinkler at node 1 alone.
    QByteArray text = "10 160\r\n1 80 25 3.5 1.2 2";
    for (int node = 2; node <= segments; ++node) text += " 0 150 3 0 " + QByteArray::number(node + 1);
    text += "\r\n";
    const QString path = folder.filePath(QStringLiteral("long.txt"));
    QFile file(path);
    // A file that cannot be opened or takes fewer bytes than asked gives an empty path.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return {};
    return path;
}

// QVERIFY and QCOMPARE leave the enclosing function with a plain return, which is why this one
// returns void. A failure here marks the running test as failed, but the test itself goes on after
// the call.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The new files of an output that a run left behind.
QStringList temporariesIn(const QString& folder)
{
    // The names have the form of the output's name, ".hydrocalc-", a varying part and ".tmp". They
    // come back without the folder and sorted by name, and hidden ones are included because an
    // output's name may begin with a dot.
    return QDir(folder).entryList({QStringLiteral("*.hydrocalc-*.tmp")}, QDir::Files | QDir::Hidden);
}

const QByteArray MistypedJunction = "10 160\r\n1 80 25 3.5 1.2 2 80 32 3.5 1.5 3 0 50 10 3 4\r\n5 80 25 3 1.2 6 80 32 2 1.5 33\r\n";

}  // namespace

// QtTest fills a table by the slot ending in _data and runs the slot of the same name once for
// each row. A failed check leaves the slot at once, so later checks may build on earlier ones.
class TestHydrocalc : public QObject {
    Q_OBJECT
private slots:
    void supplyDefaults();
    void supplyCases_data();
    void supplyCases();
    void pageTexts_data();
    void pageTexts();
    void helpTextsAsBefore_data();
    void helpTextsAsBefore();
    void outcomes_data();
    void outcomes();
    void jsonOfEachPage_data();
    void jsonOfEachPage();
    void jsonCarriesFullValuesBesideTheShownTexts();
    void jsonReportsEveryEnd_data();
    void jsonReportsEveryEnd();
    void sprinklerReportFileIsThePagesBytes();
    void sprinklerReportOnStandardOutput();
    void sprinklerSchematic();
    void calculationBook();
    void bookWithStoppedSections();
    void bookOfGivenValues_data();
    void bookOfGivenValues();
    void sprinklerFailures_data();
    void sprinklerFailures();
    void reportNamesInJson_data();
    void reportNamesInJson();
    void namesThatAreNotUtf8();
    void unattachedBranchLines();
    void fileSizeLimit();
    void runsWithoutADisplay();
    void failedStandardOutput_data();
    void failedStandardOutput();
    void brokenPipeEndsQuietly();
    void outputOverAnInput_data();
    void outputOverAnInput();
    void interruptedWritesLeaveNoTemporary_data();
    void interruptedWritesLeaveNoTemporary();
    void leftoverOfAKilledRunIsRemoved();
    void outOfMemoryReplacesNothing();
    void reportAndDiagramTogetherOrNeither();
    void reportNameWithALineFeed();
};

void TestHydrocalc::supplyDefaults()
{
    const Run run = hydrocalc({"supply"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, "");
    const QStringList out = lines(run.out);
    // Eleven lines are the flow, the caption and nine pipe sizes. The count is checked first
    // because the lines are then taken by index, which must not run past the end of the list.
    QCOMPARE(out.size(), 11);
    QCOMPARE(out[0], "5.00");
    QCOMPARE(out[1], "水力计算表(q=5.00L/s)");
    QCOMPARE(out[2], "DN25\t11.05\t38050.94");
    QCOMPARE(out[10], "DN150\t0.28\t5.85");
}

void TestHydrocalc::supplyCases_data()
{
    QTest::addColumn<QStringList>("arguments");
    // An index into the printed lines: 0 is the flow, 1 the caption, and 2 the first row of the
    // table.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("category by index") << QStringList{"supply", "--category", "0"} << 0 << "2.60";
    // Blanks around an index are dropped, so " 3" is item 3; 2.70 tells it apart from the 2.60 of
    // item 0 and the 5.00 of the start-up category.
    QTest::newRow("category by index with blanks") << QStringList{"supply", "--category", " 3"} << 0 << "2.70";
    QTest::newRow("category by text") << QStringList{"supply", "--category", "普住（无沐浴设备、大便器、洗涤盆）"} << 0 << "2.60";
    QTest::newRow("flush valves") << QStringList{"supply", "--flush-valve=yes"} << 0 << "6.10";
    QTest::newRow("switch word in capitals and blanks") << QStringList{"supply", "--flush-valve", " ON "} << 0 << "6.10";
    QTest::newRow("single dash long option") << QStringList{"supply", "-fixture-units", "50"} << 0 << "3.54";
    // Both spellings of a value are mixed here. 50 units give 3.54, as the row above shows, so
    // 3.87 proves that the later 60 was used.
    QTest::newRow("last value wins")
        << QStringList{"supply", "--fixture-units", "50", "--fixture-units=60"} << 0 << "3.87";
    // The word "--json" becomes the value of --flow, so the output stays plain text. That value
    // does no harm, because the flow is taken from the fixture units unless --by-fixture-units is
    // switched off.
    QTest::newRow("option that wants a value takes the next word")
        << QStringList{"supply", "--flow", "--json"} << 0 << "5.00";
    QTest::newRow("steel by name, typed flow")
        << QStringList{"supply", "--by-fixture-units=no", "--flow", "1.34", "--material", "Rbjg"} << 3
        << "DN32\t1.41\t1685.38";
    // Material names are matched without regard to case. The text of a list item is not:
    // outcomes_data expects "dn150" to be refused for --size.
    QTest::newRow("material name in any case")
        << QStringList{"supply", "--by-fixture-units=no", "--flow", "1.34", "--material", "RBJPPR"} << 2
        << "de20\t7.01\t30358.49";
    QTest::newRow("composite by caption")
        << QStringList{"supply", "--by-fixture-units", "no", "--flow", "1.34", "--material", "铝塑复合管"} << 2
        << "de12\t24.77\t";
}

void TestHydrocalc::supplyCases()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, line);
    QFETCH(QString, text);
    const Run run = hydrocalc(arguments);
    QCOMPARE(run.status, 0);
    // value() gives an empty string for a line that is not there, so output that is too short
    // fails the comparison and does not stop the test program.
    const QString shown = lines(run.out).value(line);
    // A text ending in a tab is the beginning of the line.
    if (text.endsWith('\t')) QVERIFY2(shown.startsWith(text), qPrintable(shown));
    else QCOMPARE(shown, text);
}

void TestHydrocalc::pageTexts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("out");
    // Shared by three rows: the start-up slope, " 3 " and "3e0" must give the same table, as the
    // slope is read as a number and blanks around it are dropped.
    const QStringList sewerAtThree{"管径(mm)\t300\t400\t500\t600\t700\t800\t900\t1000",
                                   "流量(l/s)\t52.97\t114.07\t206.82\t336.31\t507.30\t724.28\t991.55\t1313.21",
                                   "流速(m/s)\t0.75\t0.91\t1.05\t1.19\t1.32\t1.44\t1.56\t1.67"};
    QTest::newRow("drainage defaults")
        << QStringList{"drainage"} << QStringList{"Q=2.38L/s", "Q=5.80L/s  V=1.38m/s  h/D=0.5", "0.020", "0.5"};
    // Choosing a size changes slope and fullness to 0.008 and 0.6, and the last two lines show the
    // values used. The design flow in the first line does not depend on the pipe and stays 2.38.
    QTest::newRow("drainage size presets slope and fullness")
        << QStringList{"drainage", "--material", "铸铁管", "--size", "5"}
        << QStringList{"Q=2.38L/s", "Q=19.71L/s  V=1.00m/s  h/D=0.6", "0.008", "0.6"};
    // The slope stands before the size on purpose of the row's claim: if options were applied in
    // the order given, the size's own slope would replace 0.01. The slope is shown as typed, not
    // with three decimals.
    QTest::newRow("drainage slope given overrides the preset, wherever it stands")
        << QStringList{"drainage", "--slope", "0.01", "--size", "DN75"}
        << QStringList{"Q=2.38L/s", "Q=1.46L/s  V=0.75m/s  h/D=0.5", "0.01", "0.5"};
    // A full pipe carries twice the flow of a half-full one at the same velocity: 5.80 becomes
    // 11.60 while V stays 1.38. The fullness is shown as "1", just as it was typed.
    QTest::newRow("drainage fullness as typed")
        << QStringList{"drainage", "--fullness", "1"}
        << QStringList{"Q=2.38L/s", "Q=11.60L/s  V=1.38m/s  h/D=1", "0.020", "1"};
    QTest::newRow("hydrant defaults") << QStringList{"hydrant"} << QStringList{"流量=5.15(L/s)   消火栓口压力=19.69(m)"};
    QTest::newRow("hydrant rubber-lined hose")
        << QStringList{"hydrant", "--hose-material", "衬胶", "--jet-length", "10"}
        << QStringList{"流量=4.62(L/s)   消火栓口压力=14.47(m)"};
    QTest::newRow("hydrant 13 mm nozzle") << QStringList{"hydrant", "--nozzle", "0"}
                                          << QStringList{"流量=2.56(L/s)   消火栓口压力=19.71(m)"};
    // The flow is intensity times runoff coefficient times area: 352.36 × 0.50 × 1.00 = 176.18.
    QTest::newRow("storm defaults") << QStringList{"storm"}
                                    << QStringList{"计算结果:", " 设计降雨历时t=10.00分钟", " 设计降雨重现期P= 1.00年",
                                                   " 设计汇水面积F= 1.00(ha)", " 设计径流系数ψ= 0.50",
                                                   " 设计降雨强度q=352.36(L/s.ha)", " 设计雨水流量Q=176.18(L/s)"};
    // A one-letter name works with one dash on a page where a single dash also starts long
    // options. The flow follows from the shown values: 1207.11 × 0.90 × 1.00 = 1086.40.
    QTest::newRow("storm one-letter option with one dash")
        << QStringList{"storm", "-c", "0.5", "--a1", "20", "--runoff", "0.9"}
        << QStringList{"计算结果:", " 设计降雨历时t=10.00分钟", " 设计降雨重现期P= 1.00年",
                       " 设计汇水面积F= 1.00(ha)", " 设计径流系数ψ= 0.90",
                       " 设计降雨强度q=1207.11(L/s.ha)", " 设计雨水流量Q=1086.40(L/s)"};
    QTest::newRow("sewer defaults") << QStringList{"sewer"} << sewerAtThree;
    QTest::newRow("sewer slope with blanks") << QStringList{"sewer", "--slope", " 3 "} << sewerAtThree;
    QTest::newRow("sewer slope 3e0") << QStringList{"sewer", "--slope", "3e0"} << sewerAtThree;
}

void TestHydrocalc::pageTexts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, out);
    const Run run = hydrocalc(arguments);
    // Standard error is compared before the status, so a run that stops shows its message in the
    // test log and not just a number.
    QCOMPARE(run.err, "");
    QCOMPARE(run.status, 0);
    QCOMPARE(lines(run.out), out);
}

// The help texts as hydrocalc has always printed them, byte for byte.
void TestHydrocalc::helpTextsAsBefore_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("golden");
    QTest::newRow("overall") << QStringList{"--help"} << "help.txt";
    // A further word after "help" changes nothing; the overall help is still printed.
    QTest::newRow("overall, by word") << QStringList{"help", "extra"} << "help.txt";
    QTest::newRow("supply") << QStringList{"supply", "--help"} << "help_supply.txt";
    // Help wins over --json: the text is printed as it is and not wrapped in an object.
    QTest::newRow("supply, with --json and a single dash") << QStringList{"supply", "-help", "--json"} << "help_supply.txt";
    QTest::newRow("drainage") << QStringList{"drainage", "-h"} << "help_drainage.txt";
    QTest::newRow("hydrant") << QStringList{"hydrant", "--help"} << "help_hydrant.txt";
    QTest::newRow("storm") << QStringList{"storm", "--help"} << "help_storm.txt";
    QTest::newRow("sewer") << QStringList{"sewer", "--help"} << "help_sewer.txt";
    QTest::newRow("sprinkler") << QStringList{"sprinkler", "--help"} << "help_sprinkler.txt";
    QTest::newRow("supply-sections") << QStringList{"supply-sections", "--help"} << "help_supply_sections.txt";
    QTest::newRow("storm-sections") << QStringList{"storm-sections", "--help"} << "help_storm_sections.txt";
    // Here h and o are read from one word and "x" becomes the value of o. No data file is given,
    // so the row also shows that help is answered before the arguments are checked.
    QTest::newRow("sprinkler, short options run together") << QStringList{"sprinkler", "-ho", "x"} << "help_sprinkler.txt";
}

void TestHydrocalc::helpTextsAsBefore()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, golden);
    // Started directly and not through hydrocalc(), so that the raw bytes are compared without a
    // conversion to text in between.
    QProcess process;
    process.start(QStringLiteral(HYDROCALC_EXE), arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.readAllStandardOutput(), fileBytes(QStringLiteral(HC_TEST_DATA "/cli/") + golden));
}

// A stop prints the outputs written before it on standard output, then the
// message or the error on standard error.
void TestHydrocalc::outcomes_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The statuses used here are 1 for a page's own message, 2 for a calculation or conversion
    // error and 64 for a command line that cannot be used.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("page message") << QStringList{"supply", "--fixture-units", "0"} << 1 << "" << "零当量不用计算\n";
    QTest::newRow("guarded reading") << QStringList{"supply", "--fixture-units", "abc"} << 1 << "" << "错了吧\n";
    // The flow of so few units is not zero but rounds to 0.00. It is printed first, and the
    // message about zero flow follows on standard error.
    QTest::newRow("message after the flow box")
        << QStringList{"supply", "--fixture-units", "1e-6"} << 1 << "0.00\n" << "零流量不用计算\n";
    // The flow is echoed as typed, "-1", while the caption formats it as -1.00. The error comes
    // only with the table, so both lines are already out.
    QTest::newRow("general error after the caption")
        << QStringList{"supply", "--by-fixture-units=no", "--flow", "-1"} << 2 << "-1\n水力计算表(q=-1.00L/s)\n"
        << "Invalid floating point operation.\n";
    QTest::newRow("drainage fault after the design flow")
        << QStringList{"drainage", "--fullness", "1.2"} << 2 << "Q=2.38L/s\n" << "Invalid floating point operation.\n";
    // The text is refused before the design flow is shown, so standard output is empty, unlike the
    // row above, where the fullness fails later.
    QTest::newRow("drainage conversion error")
        << QStringList{"drainage", "--qmax", "x"} << 2 << "" << "'x' is not a valid floating point value.\n";
    QTest::newRow("hydrant jet too long")
        << QStringList{"hydrant", "--jet-length", "40"} << 1 << "" << "充实水柱太大了没有试验数据不能计算\n";
    QTest::newRow("storm first bad box") << QStringList{"storm", "--a1", "0", "--b", "x"} << 1 << "" << "错了吧\n";
    QTest::newRow("storm zero duration") << QStringList{"storm", "--duration", "0"} << 1 << "" << "降雨历时不能等于0\n";
    // The start-up duration is 10 minutes, so b = -10 brings duration plus b to exactly 0.
    QTest::newRow("storm log of zero")
        << QStringList{"storm", "--b", "-10"} << 2 << "" << "Floating point division by zero.\n";
    QTest::newRow("sewer per mille sign") << QStringList{"sewer", "--slope", "3‰"} << 1 << "" << "错了吧\n";
    QTest::newRow("sewer zero slope") << QStringList{"sewer", "--slope", "0"} << 1 << "" << "坡度不能小于等于0\n";

    // Builds the one-line form of a usage error. usage("no command given") ends in (try 'hydrocalc
    // --help'), and with "supply" as second argument the hint becomes 'hydrocalc supply --help'.
    const auto usage = [](const QString& problem, const QString& subCommand = QString()) {
        const QString help = subCommand.isEmpty() ? "hydrocalc --help" : "hydrocalc " + subCommand + " --help";
        return "hydrocalc: " + problem + " (try '" + help + "')\n";
    };
    QTest::newRow("unknown command") << QStringList{"boil"} << 64 << "" << usage("unknown command 'boil'");
    QTest::newRow("no command") << QStringList{} << 64 << "" << usage("no command given");
    QTest::newRow("unknown option")
        << QStringList{"supply", "--colour", "red"} << 64 << "" << usage("Unknown option 'colour'.", "supply");
    // Here --flow is the last word and there is nothing to take as its value. With any word after
    // it, even one that looks like an option, that word would be the value, as supplyCases shows.
    QTest::newRow("missing value")
        << QStringList{"supply", "--flow"} << 64 << "" << usage("Missing value after '--flow'.", "supply");
    QTest::newRow("value of a switch without one")
        << QStringList{"supply", "--help=yes"} << 64 << "" << usage("Unexpected value after '--help'.", "supply");
    QTest::newRow("no such item")
        << QStringList{"supply", "--category", "11"} << 64 << "" << usage("--category: no item '11'", "supply");
    QTest::newRow("item text in another case")
        << QStringList{"drainage", "--size", "dn150"} << 64 << "" << usage("--size: no item 'dn150'", "drainage");
    QTest::newRow("no such material")
        << QStringList{"supply", "--material", "Rbjt"} << 64 << "" << usage("--material: no material 'Rbjt'", "supply");
    QTest::newRow("not a switch value")
        << QStringList{"supply", "--flush-valve", "maybe"} << 64 << ""
        << usage("--flush-valve: 'maybe' is neither yes nor no", "supply");
    QTest::newRow("stray argument")
        << QStringList{"supply", "extra"} << 64 << "" << usage("unexpected argument 'extra'", "supply");
    QTest::newRow("after --, an option is an argument")
        << QStringList{"supply", "--", "--json"} << 64 << "" << usage("unexpected argument '--json'", "supply");
    QTest::newRow("sprinkler without a data file")
        << QStringList{"sprinkler"} << 64 << "" << usage("one data file expected", "sprinkler");
    // The sprinkler command reads "-json" letter by letter: j and s are unknown, and o is the
    // report option, which takes the remaining "n" as its value. Hence the message names j and s
    // but not o or n.
    QTest::newRow("sprinkler short options run together")
        << QStringList{"sprinkler", "-json", "x.txt"} << 64 << "" << usage("Unknown options: j, s.", "sprinkler");
    // A name that is given but empty is an error; it is not treated as a missing -o, which would
    // send the report to standard output.
    QTest::newRow("sprinkler empty report name")
        << QStringList{"sprinkler", dataFile("worked_example.txt"), "-o", ""} << 64 << ""
        << usage("--output: no file name given", "sprinkler");
}

void TestHydrocalc::outcomes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // An empty working folder, so that the last check can tell whether a stopped run wrote any
    // visible file under a relative name.
    QTemporaryDir folder;
    const Run run = hydrocalc(arguments, folder.path());
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

void TestHydrocalc::jsonOfEachPage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("shown");
    QTest::newRow("drainage design flow") << QStringList{"drainage"} << "designFlow" << 2.38;
    QTest::newRow("drainage capacity") << QStringList{"drainage"} << "capacity" << 5.80;
    QTest::newRow("drainage velocity") << QStringList{"drainage"} << "velocity" << 1.38;
    QTest::newRow("drainage slope used") << QStringList{"drainage", "--size", "DN150"} << "slope" << 0.010;
    QTest::newRow("drainage fullness used") << QStringList{"drainage", "--size", "DN150"} << "fullness" << 0.6;
    QTest::newRow("hydrant flow") << QStringList{"hydrant"} << "flow" << 5.15;
    QTest::newRow("hydrant pressure") << QStringList{"hydrant"} << "outletPressure" << 19.69;
    // A return period this short makes the intensity negative. The page shows it as it is and
    // raises no error, and the flow is half of it, as the runoff coefficient is 0.50 and the area
    // 1.00.
    QTest::newRow("storm intensity") << QStringList{"storm", "--return-period", "0.01"} << "intensity" << -172.65;
    QTest::newRow("storm flow") << QStringList{"storm", "--return-period", "0.01"} << "flow" << -86.33;
    QTest::newRow("storm area") << QStringList{"storm", "--area", "2.5"} << "area" << 2.5;
}

// A figure is the full value that the page shows with two decimals.
void TestHydrocalc::jsonOfEachPage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, field);
    QFETCH(double, shown);
    const Run run = hydrocalc(arguments << "--json");
    QCOMPARE(run.status, 0);
    const QJsonObject object = jsonOf(run);
    QVERIFY2(object[field].isDouble(), qPrintable(run.out));
    // Half a unit of the second decimal: a page that shows 2.38 may stand for a value from 2.375
    // to 2.385.
    QVERIFY2(qAbs(object[field].toDouble() - shown) <= 0.005, qPrintable(run.out));
}

void TestHydrocalc::jsonCarriesFullValuesBesideTheShownTexts()
{
    for (const QString& material : QStringList{"Rbjupvc", "Rbjg"}) {
        // The page is run twice with the same options, once as text and once as JSON, so the
        // expected strings come from the program itself and not from a table kept here.
        const Run text = hydrocalc({"supply", "--material", material});
        const Run json = hydrocalc({"supply", "--material", material, "--json"});
        QCOMPARE(json.status, 0);
        const QJsonObject object = jsonOf(json);
        const QStringList shown = lines(text.out);
        QCOMPARE(object["flowText"].toString(), shown[0]);
        QCOMPARE(object["caption"].toString(), shown[1]);
        QCOMPARE(object["designFlow"].toDouble(), 5.0);
        QCOMPARE(object["flow"].toDouble(), 5.0);
        const QJsonArray rows = object["rows"].toArray();
        QCOMPARE(rows.size(), 9);
        for (int row = 0; row < 9; ++row) {
            const QStringList cells = shown[row + 2].split('\t');
            const QJsonObject r = rows[row].toObject();
            QCOMPARE(r["size"].toString(), cells[0]);
            QCOMPARE(r["velocityText"].toString(), cells[1]);
            QCOMPARE(r["gradientText"].toString(), cells[2]);
            // The full value rounded to two decimals must give the shown cell, which ties each
            // number to the text beside it.
            QCOMPARE(QString::number(r["velocity"].toDouble(), 'f', 2), cells[1]);
            QCOMPARE(QString::number(r["gradient"].toDouble(), 'f', 2), cells[2]);
        }
    }
}

// Every end of a run is one JSON object on standard output, with the same
// exit status and the same text on standard error as without --json.
void TestHydrocalc::jsonReportsEveryEnd_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // Fields that must be present besides the one with the text. For a run that stopped these are
    // the results it had reached before the stop.
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("success") << QStringList{"hydrant"} << 0 << "text" << "流量=5.15(L/s)   消火栓口压力=19.69(m)"
                             << QStringList{"flow", "outletPressure"};
    QTest::newRow("message") << QStringList{"supply", "--fixture-units", "1e-6"} << 1 << "message" << "零流量不用计算"
                             << QStringList{"designFlow", "flowText"};
    QTest::newRow("error") << QStringList{"drainage", "--fullness", "1.2"} << 2 << "error"
                           << "Invalid floating point operation." << QStringList{"designFlow", "designFlowText"};
    QTest::newRow("usage error") << QStringList{"supply", "--colour", "red"} << 64 << "usageError"
                                 << "Unknown option 'colour'." << QStringList{};
    QTest::newRow("usage error of an option value")
        << QStringList{"hydrant", "--nozzle", "9"} << 64 << "usageError" << "--nozzle: no item '9'" << QStringList{};
    QTest::newRow("unknown command") << QStringList{"boil"} << 64 << "usageError" << "unknown command 'boil'"
                                     << QStringList{};
    QTest::newRow("sprinkler data file message")
        << QStringList{"sprinkler", "no such file.txt"} << 1 << "message" << "请仔细检查原数据文件是否有误"
        << QStringList{};
}

void TestHydrocalc::jsonReportsEveryEnd()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QStringList, kept);
    // This run has to come first: the next line appends "--json" to arguments itself, not to a
    // copy.
    const Run plain = hydrocalc(arguments);
    const Run run = hydrocalc(arguments << "--json");
    QCOMPARE(run.status, status);
    QCOMPARE(run.err, plain.err);
    const QJsonObject object = jsonOf(run);
    QCOMPARE(object[key].toString(), text);
    for (const QString& field : kept) QVERIFY2(object.contains(field), qPrintable(field));
    // A usage error is found before any calculation, so its object holds no results.
    if (key == "usageError") QCOMPARE(object.keys(), QStringList{"usageError"});
}

void TestHydrocalc::sprinklerReportFileIsThePagesBytes()
{
    QTemporaryDir folder;
    // The name is given without an extension and ".dat" is added, which the JSON must report as
    // well.
    const Run run = hydrocalc({"sprinkler", dataFile("worked_example.txt"), "-o", "report", "--json"}, folder.path());
    QCOMPARE(run.err, "");
    QCOMPARE(run.status, 0);
    QCOMPARE(fileBytes(folder.filePath("report.dat")), fileBytes(dataFile("worked_example_report.dat")));

    const QJsonObject figures = jsonOf(run);
    QCOMPARE(figures["report"].toString(), "report.dat");
    QCOMPARE(figures["mostUnfavourableNode"].toInt(), 1);
    const std::pair<const char*, double> shown[] = {
        {"totalFlow", 5.90}, {"operatingArea", 160.0}, {"averageIntensity", 2.21}, {"inletPressure", 22.59}};
    // The JSON carries unrounded figures and the table the two decimals of the report, so they may
    // differ by half of the last shown digit.
    for (const auto& [field, value] : shown)
        QVERIFY2(qAbs(figures[field].toDouble() - value) <= 0.005, field);
    QCOMPARE(figures["unattachedBranches"].toArray().size(), 0);

    // The other spellings of the report option.
    for (const QString& output : QStringList{"-oreport", "--output=report", "-o=report"}) {
        // A new folder for each spelling, so that a report from the previous pass cannot be taken
        // for this one.
        QTemporaryDir another;
        QCOMPARE(hydrocalc({"sprinkler", dataFile("worked_example.txt"), output}, another.path()).status, 0);
        QCOMPARE(fileBytes(another.filePath("report.dat")), fileBytes(dataFile("worked_example_report.dat")));
    }
}

// The calculation diagram beside the report: every node with its pressure,
// laid out by the workspace's own code; the report is the same as without it.
void TestHydrocalc::sprinklerSchematic()
{
    QTemporaryDir folder;
    const Run run = hydrocalc({"sprinkler", dataFile("worked_example.txt"), "-o", "report", "--schematic", "net.svg"},
                              folder.path());
    QCOMPARE(run.err, "");
    QCOMPARE(run.status, 0);
    QCOMPARE(fileBytes(folder.filePath("report.dat")), fileBytes(dataFile("worked_example_report.dat")));
    const QString svg = QString::fromUtf8(fileBytes(folder.filePath("net.svg")));
    QVERIFY(svg.startsWith(QStringLiteral("<?xml")) || svg.startsWith(QStringLiteral("<svg")));
    // The node numbers are looked for between tag brackets, so that ">1<" matches a whole label
    // and not a digit within some coordinate. The remaining texts are pressures, of which 22.59 is
    // the one at the inlet.
    for (const char* shown : {">1<", ">2<", ">3<", ">4<", ">5<", ">6<", "10.00", "13.65", "17.57", "11.01", "14.60", "22.59"})
        QVERIFY2(svg.contains(QLatin1String(shown)), shown);

    // The folder itself is given as the diagram's name. It exists but is not a regular file, so
    // the run ends with the output-file message and a second line that says why.
    const Run failed = hydrocalc({"sprinkler", dataFile("worked_example.txt"), "--schematic", folder.path()});
    QCOMPARE(failed.status, 1);
    QCOMPARE(failed.err, "请检查输出文件是否有误\n" + folder.path() + "：不是普通文件（文件夹、设备或管道），未写入\n");
}

// The book of the start-up calculations, with the sprinkler section of a
// data file: the figures the pages show, as the window's HTML export holds them.
void TestHydrocalc::calculationBook()
{
    QTemporaryDir folder;
    const Run run = hydrocalc({"book", "-o", "book.html", "--sprinkler", dataFile("worked_example.txt")}, folder.path());
    QCOMPARE(run.err, "");
    QCOMPARE(run.status, 0);
    const QString html = QString::fromUtf8(fileBytes(folder.filePath("book.html")));
    // One or more texts from each section: the supply caption, the hydrant and storm flows, the
    // drainage design flow, and the inlet pressure and total flow of the data file.
    for (const char* shown : {"计算书", "水力计算表(q=5.00L/s)", "流量=5.15(L/s)", "176.18", "Q=2.38L/s", "22.59", "5.90"})
        QVERIFY2(html.contains(QString::fromUtf8(shown)), shown);
    // Without a data file the book holds the five pages' start-up calculations only.
    const Run startUp = hydrocalc({"book"});
    QCOMPARE(startUp.status, 0);
    QVERIFY(startUp.out.contains(QStringLiteral("水力计算表(q=5.00L/s)")));
    // 22.59 is the inlet pressure of the worked example, so its absence shows that no sprinkler
    // section was added.
    QVERIFY(!startUp.out.contains(QStringLiteral("22.59")));
    QCOMPARE(hydrocalc({"book", "-o", ""}).status, 64);
    // A value an offered option refuses, or a section that is none, is a usage error.
    QCOMPARE(hydrocalc({"book", "--hydrant-nozzle", "9"}).err,
             "hydrocalc: --hydrant-nozzle: no item '9' (try 'hydrocalc book --help')\n");
    QCOMPARE(hydrocalc({"book", "--sections", "supply,pump"}).status, 64);
    // The section exists but needs a data file; asking for it without --sprinkler is a usage
    // error, not a stopped section.
    QCOMPARE(hydrocalc({"book", "--sections", "sprinkler"}).status, 64);
    // A text option holding bytes that are not UTF-8 is refused by name; a
    // file name is used as the bytes it is.
    const RawRun notUtf8 = runRaw({{"book", "--storm-area", "2\xff"}, folder.path().toStdString()});
    QCOMPARE(notUtf8.status, 64);
    QVERIFY2(notUtf8.err.startsWith("hydrocalc: --storm-area: "), notUtf8.err.constData());
}

// A book whose sections stopped is still written whole, each stop in its
// section; the run names the stopped sections with the page's messages and
// ends with status 1.
void TestHydrocalc::bookWithStoppedSections()
{
    QTemporaryDir folder;
    const Run run = hydrocalc({"book", "-o", "book.html", "--supply-fixture-units", "0", "--sprinkler",
                               dataFile("no_such_file.txt"), "--sections", "supply,hydrant,sprinkler"},
                              folder.path());
    QCOMPARE(run.status, 1);
    // The stopped sections are named in the order of the book. The hydrant section, which was
    // calculated, is not mentioned.
    QCOMPARE(run.err, "supply: 零当量不用计算\nsprinkler: 请仔细检查原数据文件是否有误\n");
    const QString html = QString::fromUtf8(fileBytes(folder.filePath("book.html")));
    // One heading for each section asked for, so a stopped section keeps its place.
    QCOMPARE(html.count(QStringLiteral("<h2")), 3);
    QVERIFY(html.contains(QStringLiteral("零当量不用计算")));
    QVERIFY(html.contains(QStringLiteral("流量=5.15(L/s)")));

    // The jet length is a word that is not read as a number. Without -o the JSON object goes to
    // standard output, and it lists the stopped section by name with the page's message.
    const Run json = hydrocalc({"book", "--hydrant-jet-length", "十二", "--json"});
    QCOMPARE(json.status, 1);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    const QJsonArray stopped = object.value("stoppedSections").toArray();
    QCOMPARE(stopped.size(), 1);
    QCOMPARE(stopped.first().toObject().value("section").toString(), "hydrant");
    QCOMPARE(stopped.first().toObject().value("message").toString(), "错了吧");
}

// Each page's options offered by the book under the page's name: the book's
// section of the values given holds every text the page's own sub-command
// shows for them, and the message where it stopped.
void TestHydrocalc::bookOfGivenValues_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("supply, a flow as typed") << "supply" << QStringList{"--by-fixture-units", "no", "--flow", "2",
                                                                         "--material", "Rbjppr"};
    QTest::newRow("supply, by fixture units") << "supply" << QStringList{"--category", "3", "--fixture-units", "250",
                                                                          "--flush-valve", "yes"};
    // The flow is not a number, so the page's command and the book's section both have to stop
    // with the same message.
    QTest::newRow("supply, stopped") << "supply" << QStringList{"--by-fixture-units", "no", "--flow", "abc"};
    QTest::newRow("drainage, a size presets slope and fullness") << "drainage" << QStringList{"--size", "DN150",
                                                                                              "--fixture-units", "60"};
    QTest::newRow("hydrant") << "hydrant" << QStringList{"--nozzle", "3", "--jet-length", "13", "--hose-material", "1"};
    QTest::newRow("storm") << "storm" << QStringList{"--area", "2.5", "--duration", "15", "--return-period", "3"};
    QTest::newRow("sewer") << "sewer" << QStringList{"--slope", "5"};
}

void TestHydrocalc::bookOfGivenValues()
{
    QFETCH(QString, page);
    QFETCH(QStringList, options);
    const Run shown = hydrocalc(QStringList{page} + options);
    QStringList bookArguments{"book", "--sections", page};
    // Turns the page's options into the book's: "--flow" of supply becomes "--supply-flow", and a
    // word without two leading dashes passes as a value. Values in the table must therefore not
    // begin with "--".
    for (const QString& option : options)
        bookArguments << (option.startsWith(QStringLiteral("--")) ? "--" + page + "-" + option.mid(2) : option);
    const Run book = hydrocalc(bookArguments);
    // A section that stopped is named on standard error with the page's
    // message, and the book ends with the page message's status.
    QCOMPARE(book.err, shown.err.isEmpty() ? QString() : page + ": " + shown.err);
    // The book has one status for stopped sections, so a page that ends with 2 would also give 1
    // here.
    QCOMPARE(book.status, shown.status == 0 ? 0 : 1);
    QCOMPARE(book.out.count(QStringLiteral("<h2")), 1);
    // The book keeps a text's leading blanks as no-break spaces.
    const QString bookText = QString(book.out).replace(QStringLiteral("&#160;"), QStringLiteral(" "));
    for (const QString& line : lines(shown.out)) {
        // The page separates cells by tabs, which the book does not keep, so the cells are looked
        // for one by one. Empty parts are skipped, because an empty text is contained in anything.
        for (const QString& text : line.split(QLatin1Char('\t'), Qt::SkipEmptyParts))
            QVERIFY2(bookText.contains(text), qPrintable(text));
    }
    if (!shown.err.isEmpty()) QVERIFY2(bookText.contains(shown.err.trimmed()), qPrintable(shown.err));
    // The start-up book differs, so the values given were used.
    QVERIFY(book.out != hydrocalc({"book", "--sections", page}).out);
}

void TestHydrocalc::sprinklerReportOnStandardOutput()
{
    const Run run = hydrocalc({"sprinkler", dataFile("worked_example.txt")});
    QCOMPARE(run.status, 0);
    const QStringList out = lines(run.out);
    QCOMPARE(out.size(), 19);
    QCOMPARE(out[0], "结果保存在：标准输出");
    QCOMPARE(out[4], "最不利点是：1");
    // The row can be followed by hand: the pipe and fitting lengths 3.50 + 1.20 make 4.70 m, which
    // at about 0.78 per metre lose 3.65, and 10.00 + 3.65 = 13.65 is the pressure at node 2.
    QCOMPARE(out[10], "  1   2    10.00   80    1.33     1.33    3.50    1.20     25     0.78    2.51   3.65   13.65 ");
    // The intensity is the total flow per minute over the area: 5.90 × 60 / 160 = 2.21.
    QCOMPARE(out[17], "总流量=5.90L/s  作用面积=160.00平方米 平均喷水强度=2.21L/min.平方米  总入口压力=22.59m");
    // Lines on standard output end in a line feed alone, while the report file uses CR LF.
    QVERIFY(!run.out.contains('\r'));
}

// Each refusal of a data file says where and what: the reader's with the
// place it stopped, the solution's with the segment and its line, and the
// report's with the operating area that leaves the intensity undefined.
void TestHydrocalc::sprinklerFailures_data()
{
    // Text with a line feed is the content of a data file to be written; text without one is only
    // a file name, and no such file is created.
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("secondLine");
    const QString dataFailure = "请仔细检查原数据文件是否有误";
    QTest::newRow("missing data file") << "no such file.txt" << 1 << dataFailure << "";
    // Columns count characters from 1: in "1 80 25.0" the diameter starts at the sixth.
    QTest::newRow("decimal point in a diameter")
        << "10 160\n1 80 25.0 3.5 1.2 2\n" << 1 << dataFailure << "第2行第6列的“25.0”不是有效的整数";
    QTest::newRow("no required pressure") << "0 160\n1 80 25 3.5 1.2 2\n" << 1 << dataFailure
                                          << "数据文件开头：最不利点所需压力须大于0（空文件读作0）";
    // A single line feed stands for the empty file, because the test recognises content by its
    // line feed.
    QTest::newRow("empty file") << "\n" << 1 << dataFailure << "数据文件开头：最不利点所需压力须大于0（空文件读作0）";
    QTest::newRow("diameter 0") << "10 160\r\n1 80 25 3.5 1.2 2 80 0 3 1 3\r\n" << 1 << dataFailure
                                << "第2行，节点2→3的管段：管径须大于0";
    // The second data line starts at node 7 with 0 in the sprinkler's place, and no segment ends
    // at 7, so nothing flows from 7 to 8.
    QTest::newRow("no flow") << "10 160\r\n1 80 25 3.5 1.2 2 0 50 10 3 4\r\n7 0 25 3 1 8 80 25 3 1 2\r\n" << 1 << dataFailure
                             << "第3行，节点7→8的管段：起点没有喷头，也没有支管在此接入，管段没有流量";
    // -35 + 1.2 is below zero. The check is on the sum of both lengths, as the message says.
    QTest::newRow("negative length") << "10 160\r\n1 80 25 -35 1.2 2\r\n" << 1 << dataFailure
                                     << "第2行，节点1→2的管段：管长与当量长度之和为负";
    // Each number fits a double, whose largest value is about 1.8e308, but their sum of 2e308 does
    // not. The second one starts at column 15, and that is where the message points.
    QTest::newRow("lengths that overflow") << "10 160\r\n1 80 25 1e308 1e308 2\r\n" << 1 << dataFailure
                                           << "第2行第15列的“1e308”与管长相加超出数值范围";
    // The figure is a valid number, but the flow it causes loses more pressure than there is, so
    // the calculation stops at that segment and not in the reader.
    QTest::newRow("a sprinkler beyond reason") << "10 160\r\n1 1e300 25 3.5 1.2 2\r\n" << 1 << dataFailure
                                               << "第2行，节点1→2的管段：损失大于压力，压力降到0以下";
    QTest::newRow("a required pressure beyond range") << "1e308 160\r\n1 80 25 3.5 1.2 2\r\n" << 1 << dataFailure
                                                      << "数值过大或过小，超出计算范围";
    QTest::newRow("operating area 0") << "10 0\n1 80 25 3.5 1.2 2\n" << 1 << "请检查输出文件是否有误"
                                      << "原因：数据文件的作用面积为0或过小，无法计算平均喷水强度";
    // Not zero, but still too small: the 1.33 L/s of this sprinkler are about 80 L/min, and 80 /
    // 1e-307 is beyond the range of a double. The refusal comes with the output message because
    // the intensity belongs to the report.
    QTest::newRow("operating area 1e-307") << "10 1e-307\n1 80 25 3.5 1.2 2\n" << 1 << "请检查输出文件是否有误"
                                           << "原因：数据文件的作用面积为0或过小，无法计算平均喷水强度";
}

void TestHydrocalc::sprinklerFailures()
{
    QFETCH(QString, data);
    QFETCH(int, status);
    QFETCH(QString, firstLine);
    QFETCH(QString, secondLine);
    QTemporaryDir folder;
    QString path = folder.filePath(data);
    if (data.contains('\n')) {
        path = folder.filePath("network.txt");
        writeBytes(path, data.toUtf8());
    }
    // Each refusal is checked for a report on standard output and for one in a file, since neither
    // may contain a part of the report.
    for (const QStringList& output : {QStringList{}, QStringList{"-o", "report"}}) {
        const Run run = hydrocalc(QStringList{"sprinkler", path} + output, folder.path());
        QCOMPARE(run.status, status);
        QCOMPARE(lines(run.err).value(0), firstLine);
        // value(1) is empty when there is no second line, so a row with an empty secondLine also
        // requires that no further reason is printed.
        QCOMPARE(lines(run.err).value(1), secondLine);
        QCOMPARE(run.out, "");
        QVERIFY(!QFile::exists(folder.filePath("report.dat")));
    }
}

void TestHydrocalc::reportNamesInJson_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("line break") << "two\nlines";
    QTest::newRow("quote, backslash, tab") << "a \"quoted\"\\name\twith tab";
    // The blanks after the escapes are needed: in "\x1bde" the letters d and e would be read as
    // further hexadecimal digits.
    QTest::newRow("control characters") << QString("bell\a escape\x1b delete\x7f");
    QTest::newRow("line separator") << QString("line") + QChar(0x2028) + "separator";
}

// The report's name is a string like any other in the JSON: escaped, and
// the figures beside it unharmed.
void TestHydrocalc::reportNamesInJson()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    const Run run = hydrocalc({"sprinkler", dataFile("worked_example.txt"), "-o", name, "--json"}, folder.path());
    QCOMPARE(run.status, 0);
    const QJsonObject figures = jsonOf(run);
    // The parsed string must equal the name given, so it does not matter which of JSON's escapes
    // the program uses.
    QCOMPARE(figures["report"].toString(), name + ".dat");
    QCOMPARE(figures["mostUnfavourableNode"].toInt(), 1);
    QVERIFY(QFile::exists(folder.filePath(name + ".dat")));
}

// Arguments are byte strings: a GBK-encoded data file name opens, and a
// report name that is not UTF-8 is the name written.
void TestHydrocalc::namesThatAreNotUtf8()
{
    // Declared before the guard below and therefore destroyed after it, when the names it cannot
    // remove are already gone.
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString();
    const std::string gbkName = "\xb9\xdc\xcd\xf8.txt";  // 管网.txt in GBK
    // The byte FF occurs in no UTF-8 text. The extension is already there, and the checks below
    // expect it not to be added twice.
    const std::string reportName = "out\xff.dat";
    // QTemporaryDir cannot remove names that are not UTF-8.
    const auto removeNames = qScopeGuard([&] {
        ::unlink((folder + '/' + gbkName).c_str());
        ::unlink((folder + '/' + reportName).c_str());
    });
    {
        const QByteArray network = fileBytes(dataFile("worked_example.txt"));
        // Opened by its bytes through the system call, as a QFile name passes through QString,
        // which cannot carry these bytes unchanged.
        const int file = ::open((folder + '/' + gbkName).c_str(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(file >= 0);
        QCOMPARE(::write(file, network.constData(), static_cast<std::size_t>(network.size())), network.size());
        ::close(file);
    }
    const RawRun run = runRaw({{"sprinkler", gbkName, "-o", reportName}, folder});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY(::access((folder + '/' + reportName).c_str(), F_OK) == 0);
    // These three bytes are U+FFFD in UTF-8. A file of this name would mean that the report's name
    // had been converted to text and back on its way.
    QVERIFY(::access((folder + "/out\xef\xbf\xbd.dat").c_str(), F_OK) != 0);

    const RawRun json = runRaw({{"sprinkler", gbkName, "-o", reportName, "--json"}, folder});
    QCOMPARE(json.status, 0);
    // JSON is Unicode: the byte that is not UTF-8 reads as U+FFFD there.
    const QJsonObject figures = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(figures["report"].toString(), QString("out") + QChar(0xFFFD) + ".dat");
}

void TestHydrocalc::unattachedBranchLines()
{
    QTemporaryDir folder;
    QFile network(folder.filePath("network.txt"));
    QVERIFY(network.open(QIODevice::WriteOnly));
    network.write(MistypedJunction);
    // Closed before the run so that the buffered bytes are in the file when the program reads it.
    network.close();

    const Run run = hydrocalc({"sprinkler", network.fileName()});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, "以下支管未能连接到管网，计算中已忽略：\n第3行：连接节点 33\n");
    QVERIFY2(run.out.contains("总流量=2.89L/s"), qPrintable(run.out));

    const Run json = hydrocalc({"sprinkler", network.fileName(), "--json"});
    QCOMPARE(json.status, 0);
    QCOMPARE(json.err, run.err);
    const QJsonObject figures = jsonOf(json);
    // The JSON holds the same warning without the final line feed, which belongs to the printing
    // on standard error.
    QCOMPARE(figures["warnings"].toArray(),
             QJsonArray{"以下支管未能连接到管网，计算中已忽略：\n第3行：连接节点 33"});
    const QJsonObject branch = figures["unattachedBranches"].toArray().at(0).toObject();
    QCOMPARE(branch["line"].toInt(), 3);
    QCOMPARE(branch["junctionNode"].toInt(), 33);
}

// A report cut short by a file-size limit is reported, not a death by
// SIGXFSZ, and no report is left.
void TestHydrocalc::fileSizeLimit()
{
    QTemporaryDir folder;
    const RawRun run =
        runRaw({{"sprinkler", dataFile("worked_example.txt").toStdString(), "-o", "report"},
                folder.path().toStdString(), RawLaunch::Out::File, rlim_t{1000}});
    // Checked before the status: a death by signal would leave the status at -1 and hide which
    // signal it was.
    QCOMPARE(run.signal, 0);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray("请检查输出文件是否有误\nreport.dat：无法写入（文件夹不存在、没有权限、文件只读或磁盘已满），没有改动任何文件\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

void TestHydrocalc::runsWithoutADisplay()
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    // The xcb platform needs an X display, and both display variables are gone. A program that
    // started Qt's graphical side would fail here, so a normal result shows that it does without.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(HYDROCALC_EXE), {"supply"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QVERIFY(process.readAllStandardOutput().startsWith("5.00\n水力计算表(q=5.00L/s)\nDN25\t11.05\t38050.94\n"));
}

void TestHydrocalc::failedStandardOutput_data()
{
    QTest::addColumn<int>("out");
    // The system's own text for the failed write. It depends on how the output fails, which is why
    // each kind of output has its row.
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("full") << int(RawLaunch::Out::Full) << QByteArray("No space left on device");
    QTest::newRow("closed") << int(RawLaunch::Out::Closed) << QByteArray("Bad file descriptor");
}

void TestHydrocalc::failedStandardOutput()
{
    QFETCH(int, out);
    QFETCH(QByteArray, reason);
    // Four kinds of output: a page, a help text, a JSON object and a report. Each of them must
    // notice that its text did not arrive.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"supply"}, std::vector<std::string>{"--help"},
          std::vector<std::string>{"hydrant", "--json"},
          std::vector<std::string>{"sprinkler", dataFile("worked_example.txt").toStdString()}}) {
        const RawRun run = runRaw({arguments, {}, static_cast<RawLaunch::Out>(out)});
        // The calculation itself succeeded, so the status is one of its own, apart from the 1, 2
        // and 64 of the other ends.
        QCOMPARE(run.status, 74);
        QCOMPARE(run.err, "hydrocalc: cannot write to standard output: " + reason + "\n");
    }
}

void TestHydrocalc::brokenPipeEndsQuietly()
{
    const RawRun run = runRaw({{"sprinkler", dataFile("worked_example.txt").toStdString()}, {}, RawLaunch::Out::BrokenPipe});
    // The run must die by the signal even though runRaw starts it with SIGPIPE ignored; an exit
    // with a status would leave signal at 0.
    QCOMPARE(run.signal, SIGPIPE);
    QCOMPARE(run.err, QByteArray());
}

// An output that names an input, by its own name, through a link, a hard
// link or another spelling, or two outputs that name one file: a usage error
// before anything is read, and nothing written.
void TestHydrocalc::outputOverAnInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The option that the message must name, which is the output that clashes.
    QTest::addColumn<QString>("option");
    QTest::newRow("report over the data file") << QStringList{"sprinkler", "net.txt", "-o", "net.txt"} << "--output";
    QTest::newRow("report through a link") << QStringList{"sprinkler", "net.txt", "-o", "link.txt"} << "--output";
    QTest::newRow("report over a hard link") << QStringList{"sprinkler", "net.txt", "-o", "hard.txt"} << "--output";
    // "net" becomes "net.dat", so the clash shows only after the extension has been added.
    QTest::newRow("report named without .dat") << QStringList{"sprinkler", "net.dat", "-o", "net"} << "--output";
    // Input and output are both spelled differently from the real file: one is a symbolic link,
    // the other goes through a subfolder and back.
    QTest::newRow("data file through a link") << QStringList{"sprinkler", "link.txt", "-o", "./sub/../net.txt"}
                                              << "--output";
    QTest::newRow("diagram over the data file") << QStringList{"sprinkler", "net.txt", "-o", "r.dat", "--schematic",
                                                               "net.txt"}
                                                << "--schematic";
    // The report "r" becomes "r.dat". Neither file exists yet, so the clash can be found only from
    // the names and not by comparing files on disk.
    QTest::newRow("diagram over the report") << QStringList{"sprinkler", "net.txt", "-o", "r", "--schematic", "r.dat"}
                                             << "--schematic";
    QTest::newRow("book over the data file") << QStringList{"book", "--sprinkler", "net.txt", "-o", "net.txt"}
                                             << "--output";
    // With --json the clash must also appear as an object with usageError.
    QTest::newRow("book through a link") << QStringList{"book", "--sprinkler", "net.txt", "-o", "link.txt", "--json"}
                                         << "--output";
}

void TestHydrocalc::outputOverAnInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);
    QTemporaryDir folder;
    const QByteArray worked = fileBytes(dataFile("worked_example.txt"));
    writeBytes(folder.filePath("net.txt"), worked);
    writeBytes(folder.filePath("net.dat"), worked);
    // The folder has to exist, because the system walks through "sub" when it resolves
    // "./sub/../net.txt".
    QVERIFY(QDir(folder.path()).mkdir("sub"));
    // The target is relative and resolves from the folder of the link, so it points to the net.txt
    // beside it.
    QVERIFY(QFile::link("net.txt", folder.filePath("link.txt")));
    QCOMPARE(::link(QFile::encodeName(folder.filePath("net.txt")).constData(),
                    QFile::encodeName(folder.filePath("hard.txt")).constData()),
             0);
    // Taken after all inputs and links are in place, so any difference after the run is something
    // the program added or removed.
    const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::System);

    const Run run = hydrocalc(arguments, folder.path());
    QCOMPARE(run.status, 64);
    QVERIFY2(run.err.startsWith("hydrocalc: " + option + ": "), qPrintable(run.err));
    QCOMPARE(fileBytes(folder.filePath("net.txt")), worked);
    QCOMPARE(fileBytes(folder.filePath("net.dat")), worked);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::System), before);
    if (arguments.contains("--json")) QVERIFY(jsonOf(run).contains("usageError"));
}

void TestHydrocalc::interruptedWritesLeaveNoTemporary_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl-C") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// A signal that stops a run while its report and diagram are being written
// ends it by that signal, with the earlier files as they were and no new
// file left behind.
void TestHydrocalc::interruptedWritesLeaveNoTemporary()
{
    QFETCH(int, signal);
    QTemporaryDir folder;
    // So large a network keeps the run writing for long enough to be caught at it.
    const QString network = longNetwork(folder, 300000);
    writeBytes(folder.filePath("r.dat"), "earlier report");
    writeBytes(folder.filePath("r.svg"), "earlier diagram");
    // All strings are made before the fork, as allocating memory in the child is not
    // async-signal-safe. The fork is done here and not by runRaw, which returns only after the run
    // has ended, when there is nothing left to signal.
    const std::string program = HYDROCALC_EXE;
    const std::string data = network.toStdString();
    const std::string report = folder.filePath("r.dat").toStdString();
    const std::string diagram = folder.filePath("r.svg").toStdString();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(program.c_str(), program.c_str(), "sprinkler", data.c_str(), "-o", report.c_str(), "--schematic",
                diagram.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The signal comes while a new file is there.
    QDeadlineTimer deadline(60000);
    bool writing = false;
    // The assignment inside the condition is intended: the loop ends as soon as a temporary file
    // is seen, and writing keeps that result for the lines below.
    while (!deadline.hasExpired() && !(writing = !temporariesIn(folder.path()).isEmpty())) {
        // The run ended before it was seen writing. It is collected here, so the later waitpid
        // finds no child and leaves wait at 0, and the test is skipped.
        if (::waitpid(child, nullptr, WNOHANG) == child) break;
        ::usleep(200);
    }
    // When writing is true the child has not been waited for, so its process number cannot belong
    // to another process yet.
    if (writing) ::kill(child, signal);
    int wait = 0;
    ::waitpid(child, &wait, 0);
    // Skipped only after the wait, so that the child is not left behind as a zombie.
    if (!writing) QSKIP("the run ended before it was seen writing");
    QVERIFY(WIFSIGNALED(wait));
    QCOMPARE(WTERMSIG(wait), signal);
    QCOMPARE(fileBytes(folder.filePath("r.dat")), QByteArray("earlier report"));
    QCOMPARE(fileBytes(folder.filePath("r.svg")), QByteArray("earlier diagram"));
    QCOMPARE(temporariesIn(folder.path()), QStringList());
}

// A new file left by a run that was killed outright is removed by the next
// run that writes the same output; one that a running program still writes
// (it holds its lock) is not.
void TestHydrocalc::leftoverOfAKilledRunIsRemoved()
{
    QTemporaryDir folder;
    writeBytes(folder.filePath("r.dat.hydrocalc-k1ll3d00.tmp"), "half a report");
    writeBytes(folder.filePath("r.dat.hydrocalc-wr1t1ng0.tmp"), "a report being written");
    // Left by a run for a different output; this run has no claim to it and must leave it alone.
    writeBytes(folder.filePath("other.dat.hydrocalc-k1ll3d00.tmp"), "another output's");
    const int held = ::open(QFile::encodeName(folder.filePath("r.dat.hydrocalc-wr1t1ng0.tmp")).constData(), O_RDONLY);
    QVERIFY(held >= 0);
    // The lock belongs to this open file, so closing it would give it up. It stays held until the
    // run has ended, which makes the file look like one that a running program still writes.
    QCOMPARE(::flock(held, LOCK_EX), 0);
    const Run run = hydrocalc({"sprinkler", dataFile("worked_example.txt"), "-o", "r.dat"}, folder.path());
    ::close(held);
    QCOMPARE(run.status, 0);
    // The list is sorted by name. Only the unlocked leftover of r.dat is gone, and the run's own
    // temporary file has not stayed either.
    QCOMPARE(temporariesIn(folder.path()),
             (QStringList{"other.dat.hydrocalc-k1ll3d00.tmp", "r.dat.hydrocalc-wr1t1ng0.tmp"}));
    QVERIFY(fileBytes(folder.filePath("r.dat")).contains("22.59m\r\n"));
}

// Under a memory limit a run either writes everything or ends with the
// out-of-memory error and replaces nothing: never an abort, never a report
// without its diagram.
void TestHydrocalc::outOfMemoryReplacesNothing()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer's shadow memory takes more address space than any limit this test sets");
#endif
    QTemporaryDir folder;
    const std::string network = longNetwork(folder, 100000).toStdString();
    bool ranOut = false;
    // Address space in units of 2^20 bytes, so 40 << 20 is 41,943,040. The steps make memory run
    // out at different points of the work, and where a run begins to succeed depends on the
    // machine's libraries.
    for (const rlim_t megabytes : {40, 60, 80, 100, 130, 160, 200}) {
        // Written anew on each pass, because a run that succeeded has replaced them and the next
        // one may fail.
        writeBytes(folder.filePath("r.dat"), "earlier report");
        writeBytes(folder.filePath("r.svg"), "earlier diagram");
        const RawRun run = runRaw({{"sprinkler", network, "-o", "r.dat", "--schematic", "r.svg"},
                                   folder.path().toStdString(), RawLaunch::Out::File, std::nullopt,
                                   megabytes << 20});
        QCOMPARE(run.signal, 0);
        QCOMPARE(temporariesIn(folder.path()), QStringList());
        // Success is allowed at any of the limits; the checks further down are for runs that
        // stopped.
        if (run.status == 0) {
            QVERIFY(fileBytes(folder.filePath("r.svg")).startsWith("<"));
            continue;
        }
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, QByteArray("Out of memory.\n"));
        QCOMPARE(fileBytes(folder.filePath("r.dat")), QByteArray("earlier report"));
        QCOMPARE(fileBytes(folder.filePath("r.svg")), QByteArray("earlier diagram"));
        ranOut = true;
    }
    // If no limit had been too small, the checks on a failed run would never have been reached and
    // the test would show nothing.
    QVERIFY(ranOut);
}

// The report fits under a file-size limit and the diagram does not: the
// message names the diagram, and neither earlier file is replaced.
void TestHydrocalc::reportAndDiagramTogetherOrNeither()
{
    QTemporaryDir folder;
    writeBytes(folder.filePath("r.dat"), "earlier report");
    writeBytes(folder.filePath("r.svg"), "earlier diagram");
    // The golden report comes from the same data, so it gives the size to expect. Reports carry
    // their own file name in the first line, which makes the size vary a little, and the 100 bytes
    // on top of it leave room for that.
    const qint64 reportSize = fileBytes(dataFile("worked_example_report.dat")).size();
    const RawRun run = runRaw({{"sprinkler", dataFile("worked_example.txt").toStdString(), "-o", "r.dat",
                                "--schematic", "r.svg"},
                               folder.path().toStdString(), RawLaunch::Out::File, rlim_t(reportSize + 100)});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray("请检查输出文件是否有误\nr.svg：无法写入（文件夹不存在、没有权限、文件只读或磁盘已满），没有改动任何文件\n"));
    // The report could be written in full, yet the earlier one has to stay: no output may take its
    // place before the other is complete too.
    QCOMPARE(fileBytes(folder.filePath("r.dat")), QByteArray("earlier report"));
    QCOMPARE(fileBytes(folder.filePath("r.svg")), QByteArray("earlier diagram"));
    QCOMPARE(temporariesIn(folder.path()), QStringList());
}

// A line feed in the report's name shows in its first line as a character
// the report can hold, so the report keeps its CR LF lines; the name written
// is the name given.
void TestHydrocalc::reportNameWithALineFeed()
{
    QTemporaryDir folder;
    const Run run = hydrocalc({"sprinkler", dataFile("worked_example.txt"), "-o", "two\nlines"}, folder.path());
    QCOMPARE(run.status, 0);
    // The file on disk carries the real line feed; only the name shown inside the report is
    // changed.
    const QByteArray report = fileBytes(folder.filePath("two\nlines.dat"));
    QVERIFY(report.startsWith("\xBD\xE1\xB9\xFB\xB1\xA3\xB4\xE6\xD4\xDA\xA3\xBAtwo?lines.dat\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    QCOMPARE(report.count('\n'), report.count("\r\n"));
}

QTEST_GUILESS_MAIN(TestHydrocalc)
#include "tst_hydrocalc.moc"
