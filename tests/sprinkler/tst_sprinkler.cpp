/*
 * Runs the sprinkler library end to end and compares what comes out with fixed figures, golden
 * bytes or the result of a second, slower way. Data-file text is read into a network, SolveNetwork
 * writes the computed figures into its segments and returns the totals, FormReport turns both into
 * UTF-8 text, and the file functions store that as GBK. The tests share only constants and
 * helpers, so none of them needs another to have run first. A slot ending in _data supplies the
 * rows for the slot of the same name without the ending. Random inputs come from fixed seeds, so
 * that a failure can be repeated.
 */
#include "network_shape.h"

#include "sprinkler/core/branch_attachment.h"
#include "sprinkler/core/data_file_reader.h"
#include "sprinkler/core/data_file_scanner.h"
#include "sprinkler/files/gbk_codec.h"
#include "sprinkler/core/hydraulic_solver.h"
#include "sprinkler/files/report_file.h"
#include "sprinkler/core/report_number_text.h"
#include "sprinkler/core/result_report.h"
#include "sprinkler/files/text_files.h"

#include "numeric/checked_math.h"
#include "numeric/faults.h"
#include "numeric/number_text.h"
#include "numeric/real.h"
#include "supply/pipe_catalogue.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <bit>
#include <climits>
#include <limits>
#include <cmath>
#include <csignal>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sprinkler;

// QFETCH takes a column's value out of a QVariant, which needs the type known to Qt's meta-type
// system. The macro specialises a Qt template and therefore stands at global scope, before the
// unnamed namespace.
Q_DECLARE_METATYPE(sprinkler::DataFileReadError::Kind)
Q_DECLARE_METATYPE(sprinkler::SolutionFault::Cause)

namespace {

// The header gives the required pressure 10 and the operating area 160. A line then holds its
// first node and five numbers per segment: K, nominal diameter, pipe length, equivalent length,
// end node. Thus "1 80 25 3.5 1.2 2" is segment 1>2 with total length 3.5 + 1.2 = 4.7, and the
// next five numbers start again from node 2. The second line ends at node 3 and so hangs on the
// segment that starts there.
const QByteArray WorkedExample = "10 160\r\n"
                                 "1 80 25 3.5 1.2 2 80 32 3.5 1.5 3 0 50 10 3 4\r\n"
                                 "5 80 25 3 1.2 6 80 32 2 1.5 3\r\n";
const QString WorkedExampleShape = QStringLiteral("1>2 2>3 3>4[5>6 6>3]");

// Tests often pass a temporary, which is gone by the time they look at the network, so the network
// must not refer back to this text.
SprinklerNetwork read(const QByteArray& text)
{
    return ReadNetworkText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

// Figures are compared as two-decimal text with a minimum width of 1, so that no padding gets into
// the expected strings. Taking a Real lets a caller pass a sum that has not been rounded to a
// double.
QString text2(numeric::Real value)
{
    return QString::fromStdString(numeric::fixedText(value, 1, 2));
}

// Looks at a segment first and then at the branch lines directly on it, one level deep, which is
// enough for the worked example. The first match wins where start nodes repeat. The reference
// points into the given line and is valid as long as that line is.
const Tjd& segmentStartingAt(const Line& line, std::int32_t node)
{
    for (const Tjd& segment : line) {
        if (segment.StartNode == node) return segment;
        for (const Line& branch : segment.Branches) {
            for (const Tjd& inner : branch) {
                if (inner.StartNode == node) return inner;
            }
        }
    }
    // Ending the program here keeps a wrong node number in a test from turning into a comparison
    // with some unrelated segment.
    qFatal("no segment starts at node %d", node);
}

// The segment that the largest-flow rule (the first segment visited with the
// strictly largest flow) would take the inlet figures from.
const Tjd& firstOfLargestFlow(const Line& mainLine)
{
    // The line must hold at least one segment, as front() of an empty line is undefined.
    const Tjd* largest = &mainLine.front();
    for (const Tjd& segment : mainLine) {
        // The strict comparison keeps the earlier segment on equal flows: with 2.89, 2.89, 2.89
        // the first one is returned, not the inlet.
        if (segment.PipeFlow > largest->PipeFlow) largest = &segment;
    }
    return *largest;
}

// A random network as data-file text: node numbers drawn from `nodes`, so
// that start nodes repeat, and every branch line ends at a start node
// written before it, so that most lines attach, many of them deep down.
QByteArray repeatedNodeNetwork(unsigned seed, const std::vector<std::int32_t>& nodes, int branchLines)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, nodes.size() - 1);
    std::uniform_int_distribution<int> segments(1, 4);
    std::vector<std::int32_t> startNodes;
    // Builds one line that ends at the given junction; a junction of 0 asks for a random end. If 0
    // is itself among the node numbers and gets drawn as junction, that line ends at random too
    // and may find nothing to attach to.
    const auto lineText = [&](std::int32_t junction) {
        std::int32_t node = nodes[pick(random)];
        QByteArray text = QByteArray::number(node);
        for (int i = segments(random); i > 0; --i) {
            // A segment's start node is recorded while its line is being built. The junction was
            // chosen before the call, so a line can be aimed only at lines written before it.
            startNodes.push_back(node);
            // The count runs down, so i == 1 is the last segment, the one whose end node decides
            // where the line attaches.
            node = i == 1 && junction != 0 ? junction : nodes[pick(random)];
            text += " 80 25 1 1 " + QByteArray::number(node);
        }
        return text + "\r\n";
    };
    QByteArray file = "10 160\r\n" + lineText(0);
    for (int i = 0; i < branchLines; ++i) {
        // The range is set up anew for every line because startNodes has grown since the last one;
        // an older distribution would leave out the newest lines.
        std::uniform_int_distribution<std::size_t> earlier(0, startNodes.size() - 1);
        file += lineText(startNodes[earlier(random)]);
    }
    return file;
}

// The lines of a data file attached one by one by the ordered search.
Line attachedInOrder(const QByteArray& file)
{
    // Expects the header on one line and each network line on one line of its own, as
    // repeatedNodeNetwork writes them. The pieces keep their CR, and the last piece, after the
    // final LF, is empty.
    const QList<QByteArray> lines = file.split('\n');
    // Each line is read behind a header of its own, which makes it the main line of a small
    // separate network. That way the reader never sees two lines together and its index of start
    // nodes has no part in the result.
    Line mainLine = read("10 160\r\n" + lines[1]).MainLine;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        Line branch = read("10 160\r\n" + lines[i]).MainLine;
        // The empty last piece gives an empty line and is passed over. A line that finds no
        // junction is dropped without notice here, which has to match what the reader does with
        // it.
        if (!branch.empty()) AttachBranch(mainLine, std::move(branch));
    }
    return mainLine;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A missing file must not pass for an empty one, which could compare equal to another empty
    // result, so the program ends instead.
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Feeds a FIFO from a thread of its own: the start, then the rest over and
// over until the reader closes its end, if there is a rest.
class FifoWriter {
public:
    // Opening a FIFO for writing waits until somebody opens it for reading. On a thread of its own
    // that wait does not hold up the test, which goes on to be the reader. The thread takes its
    // own copies of the path and texts and needs nothing from the caller.
    FifoWriter(const QString& path, QByteArray start, QByteArray repeated = {})
        : thread_([path = path.toStdString(), start = std::move(start), repeated = std::move(repeated)] {
              // A write after the reader has gone fails with EPIPE instead
              // of ending the test program.
              sigset_t pipeSignal;
              sigemptyset(&pipeSignal);
              sigaddset(&pipeSignal, SIGPIPE);
              // The mask applies to this thread alone, and SIGPIPE goes to the thread whose write
              // failed, so the rest of the test program keeps its signal handling.
              pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
              const int fd = ::open(path.c_str(), O_WRONLY);
              if (fd < 0) return;
              const auto writeAll = [fd](const QByteArray& text) {
                  // A short write counts as a failure just like -1, so the repetition ends as soon
                  // as one piece does not go out whole.
                  return ::write(fd, text.constData(), static_cast<std::size_t>(text.size())) == text.size();
              };
              // With nothing to repeat, the descriptor is closed right after the start, and the
              // reader meets the end of its input there.
              if (writeAll(start) && !repeated.isEmpty()) {
                  while (writeAll(repeated)) {
                  }
              }
              ::close(fd);
          })
    {
    }
    // Joining waits for the write loop to end, which happens once the reader has closed its end.
    // The writer must therefore be used where the FIFO is opened for reading before the scope is
    // left.
    ~FifoWriter() { thread_.join(); }

private:
    std::thread thread_;
};

// The FIFO lies in the temporary folder and is removed with it, so the folder has to outlive its
// users. Tests declare the folder before the writer; destruction in reverse order then joins the
// thread first.
QString makeFifo(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("network.txt"));
    if (mkfifo(path.toLocal8Bit().constData(), 0600) != 0) qFatal("mkfifo failed");
    return path;
}

// Turns the expected failure into a value that can be compared. An exception of another type
// passes through and fails the test under its own name.
DataFileReadError::Kind readFailureKind(const QString& path, std::uint64_t maxBytes)
{
    try {
        ReadNetwork(path.toStdString(), maxBytes);
    } catch (const DataFileReadError& failure) {
        return failure.kind();
    }
    // qFatal does not return, so this path needs no value.
    qFatal("%s read without a failure", qPrintable(path));
}

QString decodedGbk(const QByteArray& bytes)
{
    QStringDecoder fromGbk("GBK");
    // QStringDecoder::decode returns a proxy that converts only when it is turned into a QString.
    // The return does that while the decoder still exists; keeping the proxy in an auto variable
    // and returning it would not.
    return fromGbk.decode(bytes);
}

}  // namespace

// Qt Test finds the tests as private slots through the meta-object and runs them in the order
// declared here. A name_data slot is called before its test, which then runs once per row. Both
// need their declaration here, or the pair comes apart.
class TestSprinkler : public QObject {
    Q_OBJECT
private slots:
    void readsDataFiles_data();
    void readsDataFiles();
    void readsSegmentFields();
    void convertsWords_data();
    void convertsWords();
    void readsNumbersAsTheirWordsConvert();
    void addsLengthsAsReals_data();
    void addsLengthsAsReals();
    void reportsReadFailures_data();
    void reportsReadFailures();
    void attachesBranchLines_data();
    void attachesBranchLines();
    void indexKeepsOrderedSearchResult();
    void indexKeepsOrderedSearchResultOnRepeatedNodes_data();
    void indexKeepsOrderedSearchResultOnRepeatedNodes();
    void listsUnattachedBranches();
    void keepsBranchLinesOfOtherMemory();
    void readsFilesPieceByPiece();
    void stopsAtTruncatedInput();
    void stopsEndlessInput_data();
    void stopsEndlessInput();
    void refusesOverlongWord();

    void solvesWorkedExamplePassByPass();
    void solvesWorkedExample();
    void solvesMainLineAlone();
    void usesNominalSizeOutsideSteelTable();
    void reportsFirstTestedOfEqualLowestPressures();
    void failsWithoutSolution_data();
    void failsWithoutSolution();
    void solvesNetworkWithoutSegments();
    void takesInletFiguresFromInlet_data();
    void takesInletFiguresFromInlet();
    void storesGradientAsThroughLogarithms();

    void centresTexts_data();
    void centresTexts();
    void formsSegmentRows_data();
    void formsSegmentRows();
    void formsWorkedExampleReport();
    void formsReportOfNetworkWithoutSegments();
    void failsReportForOperatingAreaZero();
    void formsFiguresAsTheGeneralText();
    void formsRowsAsTheGeneralTexts();
    void formsStoredFiguresAsTheGeneralText();

    void handlesMillionDeepNetwork();

    void writesGoldenReportBytes();
    void writesReportFilePieceByPiece();
    void encodesEveryCharacterAsCodePage936();
    void decodesEveryCellAsCodePage936();
    void writesOnlyRegularFiles_data();
    void writesOnlyRegularFiles();
    void writesLargeFilesWhole_data();
    void writesLargeFilesWhole();
    void readsReportFiles_data();
    void readsReportFiles();
    void readsDataFileTexts_data();
    void readsDataFileTexts();
};

// An empty optional in a row means that the file operation is expected to succeed, so one column
// covers both outcomes.
Q_DECLARE_METATYPE(std::optional<sprinkler::FileFailure>)

// ---- Reading -------------------------------------------------------------

void TestSprinkler::readsDataFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("requiredPressure");
    QTest::addColumn<double>("operatingArea");
    QTest::addColumn<QString>("shape");

    // The variants are derived from the worked example, so they differ from it in their line ends
    // and nothing else.
    QByteArray lf = WorkedExample;
    lf.replace("\r\n", "\n");
    QByteArray cr = WorkedExample;
    cr.replace("\r\n", "\r");

    QTest::newRow("worked example") << WorkedExample << 10.0 << 160.0 << WorkedExampleShape;
    QTest::newRow("remark after the header")
        << QByteArray("10 160 作用面积 remark 7 7\r\n1 80 25 3.5 1.2 2\r\n") << 10.0 << 160.0 << "1>2";
    QTest::newRow("header on two lines, rest of the second ignored")
        << QByteArray("10\r\n160 7 7\r\n1 80 25 3.5 1.2 2\r\n") << 10.0 << 160.0 << "1>2";
    QTest::newRow("blank lines between and after lines")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2 0 50 10 3 4\r\n\r\n\r\n5 80 25 3 1.2 2\r\n\r\n  \r\n") << 10.0
        << 160.0 << "1>2 2>4[5>2]";
    QTest::newRow("no final line break") << WorkedExample.chopped(2) << 10.0 << 160.0 << WorkedExampleShape;
    // The blank after node 2 keeps the line open across the CR LF, so "80 32 3.5 1.5 3" becomes
    // segment 2>3. Without it, 80 would be the first node of a new branch line.
    QTest::newRow("blank after the last number of a line continues it")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2 \r\n80 32 3.5 1.5 3\r\n") << 10.0 << 160.0 << "1>2 2>3";
    QTest::newRow("tab after the last number of a line continues it")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2\t\r\n80 32 3.5 1.5 3\r\n") << 10.0 << 160.0 << "1>2 2>3";
    // Neither the break after 25 nor the empty line after 80 ends a line, as a segment is still
    // unfinished at both places.
    QTest::newRow("line broken inside a segment")
        << QByteArray("10 160\r\n1 80 25\r\n3.5 1.2 2\r\n5 80\r\n\r\n25 3 1.2 1\r\n") << 10.0 << 160.0 << "1>2[5>1]";
    // The byte 0x1A is added as a string of its own because a hex escape takes in every hex digit
    // that follows: "\x1a1" would be one escape. What comes after it holds the word x, which would
    // fail the reading if it were looked at.
    QTest::newRow("Ctrl-Z ends the file") << WorkedExample + "\x1a" + "1.0 x\r\n9 80 25 3 1.2 1\r\n" << 10.0 << 160.0
                                          << WorkedExampleShape;
    QTest::newRow("Ctrl-Z ends the line")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2\x1a 80 32 3.5 1.5 3\r\n") << 10.0 << 160.0 << "1>2";
    // Node 7 has no segment after it and the line is dropped, while the line after it is still
    // read and attached at node 1.
    QTest::newRow("line holding only its first node is ignored")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2\r\n7\r\n5 80 25 3 1.2 1\r\n") << 10.0 << 160.0 << "1>2[5>1]";
    // .35e1 is 3.5 and +1.6E2 is 160. Nodes take a sign as well, so -2 is an ordinary end node.
    QTest::newRow("reals with sign, point and exponent")
        << QByteArray("1.0e1 +1.6E2\r\n+1 8e1 25 .35e1 1.2 -2\r\n") << 10.0 << 160.0 << "1>-2";
    // An empty file is read without a failure and gives zeros; it is the solver that refuses the
    // required pressure of 0, as failsWithoutSolution expects.
    QTest::newRow("empty file") << QByteArray() << 0.0 << 0.0 << "";
    QTest::newRow("file ending after the header line") << QByteArray("10 160\r\n") << 10.0 << 160.0 << "";
    QTest::newRow("main line of its first node only")
        << QByteArray("10 160\r\n1\r\n5 80 25 3 1.2 1\r\n") << 10.0 << 160.0 << "";

    // Skipping the header line up to a CR alone would consume a whole LF
    // file, leaving an empty network and an empty report.
    QTest::newRow("LF line ends read like CR LF") << lf << 10.0 << 160.0 << WorkedExampleShape;
    QTest::newRow("CR line ends read like CR LF") << cr << 10.0 << 160.0 << WorkedExampleShape;
    QTest::newRow("mixed line ends")
        << QByteArray("10 160\n1 80 25 3.5 1.2 2 80 32 3.5 1.5 3 0 50 10 3 4\r5 80 25 3 1.2 6 80 32 2 1.5 3\r\n")
        << 10.0 << 160.0 << WorkedExampleShape;
    // With a number read as 0 where only blanks are left, a blank after the
    // file's very last number would add an all-zero segment 2>0 whose
    // diameter of 0 makes the network fail.
    QTest::newRow("blank after the file's last number") << QByteArray("10 160\r\n1 80 25 3.5 1.2 2 ") << 10.0 << 160.0
                                                      << "1>2";
    QTest::newRow("blanks and line breaks after the last number")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2 \t\r\n \r\n") << 10.0 << 160.0 << "1>2";
}

// QCOMPARE allows two doubles a small relative difference. That suffices for these short decimals;
// tests that need the exact double compare its bits instead.
void TestSprinkler::readsDataFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(double, requiredPressure);
    QFETCH(double, operatingArea);
    QFETCH(QString, shape);

    const SprinklerNetwork network = read(file);
    QCOMPARE(network.RequiredPressure, requiredPressure);
    QCOMPARE(network.OperatingArea, operatingArea);
    QCOMPARE(networkShape(network.MainLine), shape);
}

void TestSprinkler::readsSegmentFields()
{
    const SprinklerNetwork network = read(WorkedExample);
    // The third main segment is 3>4, whose single branch line begins with 5>6, so this reaches a
    // segment that has gone through attaching as well as reading.
    const Tjd& branchFirst = network.MainLine[2].Branches[0][0];
    QCOMPARE(branchFirst.StartNode, 5);
    QCOMPARE(branchFirst.EndNode, 6);
    QCOMPARE(branchFirst.SprinklerK, 80.0);
    QCOMPARE(branchFirst.NominalDiameter, 25);
    QCOMPARE(branchFirst.PipeLength, 3.0);
    QCOMPARE(branchFirst.EquivalentLength, 1.2);
    // The reader itself forms the total: 3 + 1.2 = 4.2 here, and 10 + 3 = 13 for the inlet segment
    // below.
    QCOMPARE(branchFirst.TotalLength, 4.2);
    const Tjd& inlet = network.MainLine[2];
    QCOMPARE(inlet.SprinklerK, 0.0);
    QCOMPARE(inlet.NominalDiameter, 50);
    QCOMPARE(inlet.TotalLength, 13.0);
    // Fields that the solver fills must be 0 after reading, so that figures left over from
    // elsewhere cannot pass for results.
    for (double computed : {inlet.StartPressure, inlet.NodeFlow, inlet.PipeFlow, inlet.Gradient, inlet.Velocity,
                            inlet.Loss, inlet.CharacteristicCoefficient})
        QCOMPARE(computed, 0.0);
}

// Where a word does not convert, the value column is a filler that the test does not look at.
// Integers are expected as doubles, which hold every 32-bit integer exactly.
void TestSprinkler::convertsWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("isReal");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<double>("value");

    QTest::newRow("real with point") << "3.5" << true << true << 3.5;
    QTest::newRow("real of 15 digits") << "3.14159265358979" << true << true << 3.14159265358979;
    // Seventeen digits can name a double exactly: this word is closest to the same double as 0.1.
    QTest::newRow("real of 17 digits") << "0.10000000000000001" << true << true << 0.1;
    QTest::newRow("real of 16 digits") << "123456789012345.6" << true << true << 123456789012345.6;
    QTest::newRow("point first") << ".25" << true << true << 0.25;
    QTest::newRow("point last") << "-2." << true << true << -2.0;
    QTest::newRow("exponent") << "1.5E-3" << true << true << 0.0015;
    // A number too small for a double becomes 0 and still converts, whereas one too large, in the
    // next row, is refused.
    QTest::newRow("too small: zero") << "1e-400" << true << true << 0.0;
    QTest::newRow("too large") << "1e400" << true << false << 0.0;
    QTest::newRow("point alone") << "." << true << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << true << false << 0.0;
    QTest::newRow("sign alone, real") << "+" << true << false << 0.0;
    QTest::newRow("real of 20 digits") << "12345678901234567890" << true << true << 12345678901234567890.0;
    QTest::newRow("exponent without digits") << "1e" << true << false << 0.0;
    QTest::newRow("two signs") << "+-1" << true << false << 0.0;
    QTest::newRow("infinity") << "inf" << true << false << 0.0;
    QTest::newRow("integer") << "25" << false << true << 25.0;
    QTest::newRow("signed integer") << "+25" << false << true << 25.0;
    QTest::newRow("smallest integer") << "-2147483648" << false << true << -2147483648.0;
    QTest::newRow("largest integer") << "2147483647" << false << true << 2147483647.0;
    // 2147483648 is one more than the largest 32-bit integer. It must be refused and not wrap
    // round to a negative node number.
    QTest::newRow("integer beyond 32 bits") << "2147483648" << false << false << 0.0;
    QTest::newRow("integer with point") << "25.0" << false << false << 0.0;
    QTest::newRow("integer with exponent") << "1e2" << false << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << false << 0.0;
}

void TestSprinkler::convertsWords()
{
    QFETCH(QString, word);
    QFETCH(bool, isReal);
    QFETCH(bool, converts);
    QFETCH(double, value);
    const std::string text = word.toStdString();
    if (isReal) {
        const std::optional<double> real = parseDataFileReal(text);
        QCOMPARE(real.has_value(), converts);
        // The value is read only after the check that the word converts as expected, since an
        // empty optional has none.
        if (converts) QCOMPARE(*real, value);
    } else {
        const std::optional<std::int32_t> integer = parseDataFileInteger(text);
        QCOMPARE(integer.has_value(), converts);
        if (converts) QCOMPARE(static_cast<double>(*integer), value);
    }
}

// Every number of a segment, whether the scanner converts it as it passes
// over it or takes its word apart, reads as its word converts: plain forms
// beside their limits, and digits that come back with other decimal places.
void TestSprinkler::readsNumbersAsTheirWordsConvert()
{
    // 35, 3.5 and 0.35 share their digits and differ in the place of the point, as do 120, 12.0
    // and 1.20. The long words lie on both sides of fifteen digits.
    const std::vector<std::string> reals{"0", "-0", "3", "3.5", "-3.5", "0.5", ".5", "5.", "-.5", "007.250",
                                         "1.20", "12.0", "120", "0.35", "35", "3.5", "123456789012345",
                                         "12345678901234.5", "-0.00000000000001", "1234567890123456",
                                         "0.000000000000001", "+2.5", "2.5e0", "25E-1"};
    const std::vector<std::string> integers{"0", "-0", "-7", "25", "123456789", "-123456789", "1234567890",
                                            "2147483647", "-2147483648", "+5", "0000000001", "-000000012"};
    // All segments go on one main line, each starting at the end node of the one before, so the
    // index in the list is the index in the network.
    QByteArray file = "10 160\r\n1";
    for (std::size_t i = 0; i < reals.size(); ++i) {
        const std::string& real = reals[i];
        // There are 24 reals and 12 integers, so each integer serves twice as diameter and,
        // shifted by five, twice as end node. For i = 0 the diameter word is "0" and the end node
        // word "-123456789".
        const std::string& integer = integers[i % integers.size()];
        const std::string& endNode = integers[(i + 5) % integers.size()];
        // The same real stands as K, pipe length and equivalent length, which checks it at three
        // places of the segment.
        file += QByteArray::fromStdString(" " + real + " " + integer + " " + real + " " + real + " " + endNode);
    }
    file += "\r\n";
    const SprinklerNetwork network = read(file);
    QCOMPARE(network.MainLine.size(), reals.size());
    // Comparing bits tells -0 from 0 and sees a difference in the last binary place, both of which
    // QCOMPARE on doubles lets pass.
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    for (std::size_t i = 0; i < reals.size(); ++i) {
        const Tjd& segment = network.MainLine[i];
        // The expected value comes from the conversion of the single word, which convertsWords
        // checks against literals.
        const double real = *parseDataFileReal(reals[i]);
        QCOMPARE(bits(segment.SprinklerK), bits(real));
        QCOMPARE(bits(segment.PipeLength), bits(real));
        QCOMPARE(bits(segment.EquivalentLength), bits(real));
        QCOMPARE(segment.NominalDiameter, *parseDataFileInteger(integers[i % integers.size()]));
        QCOMPARE(segment.EndNode, *parseDataFileInteger(integers[(i + 5) % integers.size()]));
    }
}

void TestSprinkler::addsLengthsAsReals_data()
{
    QTest::addColumn<QByteArray>("pipeLength");
    QTest::addColumn<QByteArray>("equivalentLength");

    QTest::newRow("common lengths") << QByteArray("3.5") << QByteArray("1.2");
    QTest::newRow("no equivalent length") << QByteArray("7") << QByteArray("0");
    QTest::newRow("zeros of either sign") << QByteArray("-0") << QByteArray("0");
    QTest::newRow("negative zeros") << QByteArray("-0") << QByteArray("-0");
    QTest::newRow("lengths of opposite signs") << QByteArray("-2.75") << QByteArray("1e-3");
    // The exact sum lies just above the midpoint of two doubles; rounded to
    // 64 bits first it lies on the midpoint, and then rounds to the even one.
    QTest::newRow("sum rounded twice") << QByteArray("1") << QByteArray("1.1102230246251568e-16");
    QTest::newRow("just below 2^1022") << QByteArray("4.4e307") << QByteArray("4.4e307");
    // The sum 1.6e308 is still below the largest double, about 1.8e308. Two lengths of 1e308 are
    // not, and reportsReadFailures expects those to be refused.
    QTest::newRow("beyond 2^1022") << QByteArray("8e307") << QByteArray("8e307");
    // The smaller length is the least positive double. It is lost in the sum, which has to come
    // out as 1e300 without a fault.
    QTest::newRow("tiny beside large") << QByteArray("1e300") << QByteArray("4.9e-324");
}

// The total length is the sum formed as a Real, rounded to a double.
void TestSprinkler::addsLengthsAsReals()
{
    QFETCH(QByteArray, pipeLength);
    QFETCH(QByteArray, equivalentLength);
    // The lengths go in as text, so they take the same way through the reader as in a real file.
    const SprinklerNetwork network = read("10 160\r\n1 80 25 " + pipeLength + " " + equivalentLength + " 2\r\n");
    QCOMPARE(network.MainLine.size(), std::size_t{1});
    const Tjd& segment = network.MainLine[0];
    // Widening one operand makes the addition happen in Real; the outer cast then rounds a second
    // time. Adding the doubles directly would round once and can differ in the last place.
    const double expected =
        static_cast<double>(static_cast<numeric::Real>(segment.PipeLength) + segment.EquivalentLength);
    QCOMPARE(std::bit_cast<std::uint64_t>(segment.TotalLength), std::bit_cast<std::uint64_t>(expected));
    // Checks that this row really tells the two ways apart. Rounded once, the sum goes up to the
    // double after 1; rounded twice it is 1. Without this a row that had lost its point would go
    // on passing.
    if (QTest::currentDataTag() == QByteArrayLiteral("sum rounded twice"))
        QVERIFY(expected != segment.PipeLength + segment.EquivalentLength);
}

// Lines and columns count from 1, and a column points at the start of the word. In "1 80 25.0" the
// words begin at 1, 3 and 6, so the bad diameter is reported at column 6.
void TestSprinkler::reportsReadFailures_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<DataFileReadError::Kind>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("where");

    using Kind = DataFileReadError::Kind;
    // Ending the reading without a word at any of these would let the
    // calculation run on the part read before it.
    QTest::newRow("decimal point in a diameter")
        << QByteArray("10 160\r\n1 80 25.0 3.5 1.2 2\r\n") << Kind::NotAnInteger << 2 << 6 << "25.0"
        << "第2行第6列的“25.0”不是有效的整数";
    QTest::newRow("decimal point in an end node")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2.0\r\n") << Kind::NotAnInteger << 2 << 17 << "2.0"
        << "第2行第17列的“2.0”不是有效的整数";
    QTest::newRow("decimal point in a first node")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2\r\n5.0 80 25 3 1.2 2\r\n") << Kind::NotAnInteger << 3 << 1 << "5.0"
        << "第3行第1列的“5.0”不是有效的整数";
    QTest::newRow("stray letter") << QByteArray("10 160\r\n1 80 25 3.5x 1.2 2\r\n") << Kind::NotAReal << 2 << 9
                                  << "3.5x" << "第2行第9列的“3.5x”不是有效的数";
    QTest::newRow("comma") << QByteArray("10 160\r\n1 80 25 3,5 1.2 2\r\n") << Kind::NotAReal << 2 << 9 << "3,5"
                           << "第2行第9列的“3,5”不是有效的数";
    // The first word is the digit 1 followed by a capital letter O, so the failure has to come
    // from the header, before a segment is read.
    QTest::newRow("header number") << QByteArray("1O 160\r\n") << Kind::NotAReal << 1 << 1 << "1O"
                                   << "第1行第1列的“1O”不是有效的数";
    QTest::newRow("node beyond 32 bits")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2147483648\r\n") << Kind::NotAnInteger << 2 << 17 << "2147483648"
        << "第2行第17列的“2147483648”不是有效的整数";
    QTest::newRow("real beyond the double range") << QByteArray("10 1e999\r\n") << Kind::NotAReal << 1 << 4
                                                  << "1e999" << "第1行第4列的“1e999”不是有效的数";
    QTest::newRow("on the third line of an LF file")
        << QByteArray("10 160\n1 80 25 3.5 1.2 2\n5 80 x 3 1.2 2\n") << Kind::NotAnInteger << 3 << 6 << "x"
        << "第3行第6列的“x”不是有效的整数";
    // Each length fits a double by itself and only their sum does not. The failure is placed at
    // the second length, column 15, where the sum is formed.
    QTest::newRow("lengths adding up beyond the double range")
        << QByteArray("10 160\r\n1 80 25 1e308 1e308 2\r\n") << Kind::OutOfRange << 2 << 15 << "1e308"
        << "第2行第15列的“1e308”与管长相加超出数值范围";
    // Read as 0, the missing numbers would give a segment of zeros.
    QTest::newRow("segment cut short by the end of the file")
        << QByteArray("10 160\r\n1 80 25 3.5") << Kind::SegmentCutShort << 2 << 12 << ""
        << "第2行第12列：文件在一个管段的中途结束";
    QTest::newRow("segment cut short before blank lines")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 \r\n\r\n") << Kind::SegmentCutShort << 4 << 1 << ""
        << "第4行第1列：文件在一个管段的中途结束";
    // Ctrl-Z counts as the end of the file, so its own column, 8, is reported although more
    // numbers follow it.
    QTest::newRow("segment cut short by Ctrl-Z")
        << QByteArray("10 160\r\n1 80 25\x1a 3.5 1.2 2\r\n") << Kind::SegmentCutShort << 2 << 8 << ""
        << "第2行第8列：文件在一个管段的中途结束";
}

void TestSprinkler::reportsReadFailures()
{
    QFETCH(QByteArray, file);
    QFETCH(DataFileReadError::Kind, kind);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, word);
    QFETCH(QString, where);

    try {
        read(file);
        // Reading without an exception has to fail the test here, as otherwise the comparisons in
        // the handler would just be skipped.
        QFAIL("the file read without a failure");
    } catch (const DataFileReadError& failure) {
        QCOMPARE(failure.kind(), kind);
        QCOMPARE(failure.line(), line);
        QCOMPARE(failure.column(), column);
        QCOMPARE(QString::fromStdString(failure.text()), word);
        QCOMPARE(QString::fromStdString(failure.where()), where);
    }
}

// The rows fix the order of the search for a junction: a segment itself, then the branch lines on
// it with all that hangs on them, then the next segment. The first segment starting at the line's
// end node takes the line, behind those it already has.
void TestSprinkler::attachesBranchLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shape");

    QTest::newRow("at the first segment of the main line")
        << QByteArray("10 160\r\n1 80 25 1 1 2 80 25 1 1 3\r\n5 80 25 1 1 1\r\n") << "1>2[5>1] 2>3";
    QTest::newRow("branch of a branch")
        << QByteArray("10 160\r\n1 80 25 1 1 2 80 25 1 1 3\r\n5 80 25 1 1 6 80 25 1 1 2\r\n7 80 25 1 1 5\r\n")
        << "1>2 2>3[5>6[7>5] 6>2]";
    QTest::newRow("several branch lines at one segment, in file order")
        << QByteArray("10 160\r\n1 80 25 1 1 2 80 25 1 1 3\r\n5 80 25 1 1 2\r\n6 80 25 1 1 2\r\n")
        << "1>2 2>3[5>2][6>2]";
    QTest::newRow("equal junctions: the first main segment")
        << QByteArray("10 160\r\n1 80 25 1 1 2 80 25 1 1 1 80 25 1 1 4\r\n9 80 25 1 1 1\r\n")
        << "1>2[9>1] 2>1 1>4";
    // Node 2 starts both main segment 2>3 and branch segment 2>6. The main segment is visited
    // first, so 9>2 hangs beside the earlier branch line and not on it.
    QTest::newRow("equal junctions: a main segment before the branch lines on it")
        << QByteArray("10 160\r\n1 80 25 1 1 2 80 25 1 1 3\r\n2 80 25 1 1 6 80 25 1 1 2\r\n9 80 25 1 1 2\r\n")
        << "1>2 2>3[2>6 6>2][9>2]";
    // Node 3 starts main segment 3>4 and also 3>2, which hangs on the earlier main segment 2>3.
    // The search goes down into the branch first, so 9>3 lands there.
    QTest::newRow("equal junctions: branch lines on a segment before the next main segment")
        << QByteArray("10 160\r\n1 80 25 1 1 2 80 25 1 1 3 80 25 1 1 4\r\n7 80 25 1 1 3 80 25 1 1 2\r\n"
                      "9 80 25 1 1 3\r\n")
        << "1>2 2>3[7>3 3>2[9>3]] 3>4";
    // Node 3 is an end node only. Attaching needs a segment that starts at the junction, and none
    // does at the inlet.
    QTest::newRow("ending at the inlet: discarded")
        << QByteArray("10 160\r\n1 80 25 1 1 2 80 25 1 1 3\r\n9 80 25 1 1 3\r\n") << "1>2 2>3";
    QTest::newRow("ending at a line further down the file: discarded, and so is a line on it")
        << QByteArray("10 160\r\n1 80 25 1 1 2 80 25 1 1 3\r\n9 80 25 1 1 5\r\n11 80 25 1 1 9\r\n"
                      "5 80 25 1 1 2\r\n")
        << "1>2 2>3[5>2]";
}

void TestSprinkler::attachesBranchLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shape);
    QCOMPARE(networkShape(read(file).MainLine), shape);
}

// Networks whose node numbers repeat all over, read through the index of
// start nodes, against the same lines attached one by one by the ordered
// search.
void TestSprinkler::indexKeepsOrderedSearchResult()
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> node(1, 9);
        std::uniform_int_distribution<int> segments(1, 3);
        // End nodes are drawn freely from 1 to 9, so a line may also find no junction. Both ways
        // must then drop it alike.
        const auto lineText = [&] {
            QByteArray text = QByteArray::number(node(random));
            for (int i = segments(random); i > 0; --i) text += " 80 25 1 1 " + QByteArray::number(node(random));
            return text + "\r\n";
        };
        QByteArray file = "10 160\r\n" + lineText();
        Line expected = read(file).MainLine;
        for (int i = 0; i < 60; ++i) {
            const QByteArray branchText = lineText();
            file += branchText;
            // The expected tree grows in step with the file text: each new line is added to the
            // text and attached by the ordered search, while the reader later sees the whole text
            // at once.
            AttachBranch(expected, read("10 160\r\n" + branchText).MainLine);
        }
        QCOMPARE(networkShape(read(file).MainLine), networkShape(expected));
    }
}

void TestSprinkler::indexKeepsOrderedSearchResultOnRepeatedNodes_data()
{
    QTest::addColumn<std::vector<std::int32_t>>("nodes");
    QTest::newRow("a dozen small numbers") << std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Numbers that agree in their low bits, the extremes of the range and
    // negative numbers: the patterns that crowd a hash of the number alone.
    std::vector<std::int32_t> clustered;
    // The multiples of 2^24 from -8 to 8 have their low 24 bits all zero, so a table that looks at
    // the low bits alone would put them in one place.
    for (std::int32_t k = -8; k <= 8; ++k) clustered.push_back(k * (1 << 24));
    clustered.insert(clustered.end(), {INT_MIN, INT_MAX, INT_MAX - 1, -1, 65536, 131072});
    QTest::newRow("clustered numbers") << clustered;
    // With two numbers to choose from, nearly every junction is shared by many segments, and the
    // place in the tree has to decide each time.
    QTest::newRow("two numbers") << std::vector<std::int32_t>{7, -7};
}

// Many lines attach deep down in the tree, at start nodes that several
// segments share, which only the comparison of their places decides.
void TestSprinkler::indexKeepsOrderedSearchResultOnRepeatedNodes()
{
    QFETCH(std::vector<std::int32_t>, nodes);
    for (unsigned seed = 1; seed <= 30; ++seed) {
        // With 300 branch lines of one to four segments over a few node numbers, the same start
        // node occurs at many depths.
        const QByteArray file = repeatedNodeNetwork(seed, nodes, 300);
        QCOMPARE(networkShape(read(file).MainLine), networkShape(attachedInOrder(file)));
    }
}

// Branch lines of a network read from a file live in its arena and go with
// it whole. Lines from elsewhere (made by hand, or the main line of another
// network that is gone by then) may still be attached anywhere; the network
// then keeps them alive and releases them itself. The sanitizer build checks
// that nothing leaks and nothing is used after it is freed.
void TestSprinkler::keepsBranchLinesOfOtherMemory()
{
    const auto handMade = [](std::int32_t start, std::int32_t end) {
        Line line(1);
        line[0].StartNode = start;
        line[0].EndNode = end;
        line[0].SprinklerK = 80;
        line[0].NominalDiameter = 25;
        line[0].PipeLength = line[0].EquivalentLength = 1;
        // The reader forms this sum for segments from a file; a segment made by hand has to bring
        // it along: 1 + 1 = 2.
        line[0].TotalLength = 2;
        return line;
    };
    SprinklerNetwork network = read("10 160\r\n1 80 25 1 1 2 80 25 1 1 3\r\n4 80 25 1 1 2\r\n");
    // Three kinds of line are mixed on purpose: 5>1 made by hand, 6>5 from a temporary network and
    // hung on that hand-made line, and 7>4 by hand on a line from the file.
    QVERIFY(AttachBranch(network.MainLine, handMade(5, 1)));
    QVERIFY(AttachBranch(network.MainLine, read("10 160\r\n6 80 25 1 1 5\r\n").MainLine));
    QVERIFY(AttachBranch(network.MainLine, handMade(7, 4)));
    QCOMPARE(networkShape(network.MainLine), "1>2[5>1[6>5]] 2>3[4>2[7>4]]");

    Line mainLine = handMade(3, 9);
    // Turns ownership round: the network's former main line ends at node 3 and becomes a branch of
    // the hand-made 3>9. The network's main line is moved from until it is assigned again below.
    QVERIFY(AttachBranch(mainLine, std::move(network.MainLine)));
    // Attaches to segment 6>5, which itself came from another network, now three levels below the
    // new main line.
    QVERIFY(AttachBranch(mainLine, read("10 160\r\n8 80 25 1 1 6\r\n").MainLine));
    network.MainLine = std::move(mainLine);
    QCOMPARE(networkShape(network.MainLine), "3>9[1>2[5>1[6>5[8>6]]] 2>3[4>2[7>4]]]");

    // The same network, read whole from one file, gives the same figures.
    SprinklerNetwork whole = read("10 160\r\n3 80 25 1 1 9\r\n1 80 25 1 1 2 80 25 1 1 3\r\n5 80 25 1 1 1\r\n"
                                  "6 80 25 1 1 5\r\n4 80 25 1 1 2\r\n7 80 25 1 1 4\r\n8 80 25 1 1 6\r\n");
    QCOMPARE(networkShape(whole.MainLine), networkShape(network.MainLine));
    const SprinklerSolution pieced = SolveNetwork(network);
    const SprinklerSolution fromFile = SolveNetwork(whole);
    QCOMPARE(pieced.TotalFlow, fromFile.TotalFlow);
    QCOMPARE(pieced.InletPressure, fromFile.InletPressure);
}

void TestSprinkler::listsUnattachedBranches()
{
    SprinklerNetwork network =
        read(fileBytes(QStringLiteral(HC_TEST_DATA "/sprinkler/worked_example_mistyped_junction.txt")));
    QCOMPARE(network.UnattachedBranches.size(), std::size_t{1});
    // Line numbers are those of the whole file, header included, so a user can find the line in an
    // editor.
    QCOMPARE(network.UnattachedBranches[0].line, 3);
    QCOMPARE(network.UnattachedBranches[0].junctionNode, 33);
    QCOMPARE(networkShape(network.MainLine), "1>2 2>3 3>4");
    // The figures are those of the network without it.
    const SprinklerSolution solution = SolveNetwork(network);
    // 2.89 is the total flow of the main line alone, as in solvesMainLineAlone; with the branch
    // line attached it would be 5.90.
    QCOMPARE(text2(solution.TotalFlow), "2.89");

    const SprinklerNetwork worked = read(WorkedExample);
    QVERIFY(worked.UnattachedBranches.empty());
    const SprinklerNetwork several = read("10 160\r\n1 80 25 1 1 2\r\n\r\n9 80 25 1 1 7\r\n5 80 25 1 1 1\r\n"
                                          "  8 80 25 1 1 -3\r\n");
    QCOMPARE(several.UnattachedBranches.size(), std::size_t{2});
    QCOMPARE(several.UnattachedBranches[0].line, 4);
    QCOMPARE(several.UnattachedBranches[0].junctionNode, 7);
    QCOMPARE(several.UnattachedBranches[1].line, 6);
    QCOMPARE(several.UnattachedBranches[1].junctionNode, -3);
}

// A file of several megabytes, read from disk a megabyte at a time, gives
// what the same text read whole gives: words and line breaks cut by the
// pieces included, and so does a failure at its very end.
void TestSprinkler::readsFilesPieceByPiece()
{
    // The main line runs from 1 to 149999 without a break, so the reader's pieces are bound to end
    // inside it.
    QByteArray text = "10 160 remark\r\n1";
    for (int node = 2; node < 150'000; ++node) text += " 80 25 3.25 1.5 " + QByteArray::number(node);
    text += "\n";
    // A branch line for every third node, with several blanks in a row and CR line ends after the
    // LF of the main line. Start nodes begin at 200002, so they cannot be mistaken for nodes of
    // the main line.
    for (int node = 2; node < 150'000; node += 3)
        text += QByteArray::number(200'000 + node) + " 80 25 3.25    1.5 " + QByteArray::number(node) + "\r";
    // The shift binds more tightly than the comparison: the text must be longer than 3 MiB, or it
    // would not span several pieces.
    QVERIFY(text.size() > 3 << 20);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("network.txt"));
    // The second text puts a bad diameter behind everything else, so its line number is right only
    // if the breaks in every earlier piece were counted once.
    for (const QByteArray& contents : {text, text + "\r\n7 80 25.0 3 1.2 2\r\n"}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        // Brings a network and a failure to one form, a string. The last total length is added
        // because the shape shows node numbers and no figures.
        const auto outcome = [](auto readIt) -> QString {
            try {
                const SprinklerNetwork network = readIt();
                return networkShape(network.MainLine) + QString::number(network.MainLine.back().TotalLength);
            } catch (const DataFileReadError& failure) {
                return QString::fromStdString(failure.where());
            }
        };
        const QString streamed = outcome([&] { return ReadNetwork(path.toStdString()); });
        QCOMPARE(streamed, outcome([&] { return read(contents); }));
        // Two equal results could both be wrong, so the text is also checked for the expected
        // start or the expected message.
        QVERIFY(streamed.startsWith(QStringLiteral("1>2 2>3[200002>2] 3>4")) || streamed.endsWith("的“25.0”不是有效的整数"));
    }
}

void TestSprinkler::stopsAtTruncatedInput()
{
    QTemporaryDir folder;
    const QString fifo = makeFifo(folder);
    FifoWriter writer(fifo, "10 160\r\n1 80 25 3.5 1.2 2 80 32 3.5");
    try {
        ReadNetwork(fifo.toStdString());
        QFAIL("a truncated network read without a failure");
    } catch (const DataFileReadError& failure) {
        QCOMPARE(failure.kind(), DataFileReadError::Kind::SegmentCutShort);
        QCOMPARE(QString::fromStdString(failure.where()), "第2行第28列：文件在一个管段的中途结束");
    }
}

void TestSprinkler::stopsEndlessInput_data()
{
    QTest::addColumn<bool>("fromFifo");
    QTest::newRow("a pipe that never closes, of segments") << true;
    QTest::newRow("a device of blanks") << false;
}

// Endless input stops the reading once it has given more than the reader
// may take, with the read failure, never an exhausted memory.
void TestSprinkler::stopsEndlessInput()
{
    QFETCH(bool, fromFifo);
    // 3 MiB, the same size that the failure message names below as 3MB.
    constexpr std::uint64_t limit = 3 << 20;
    QTemporaryDir folder;
    if (fromFifo) {
        const QString fifo = makeFifo(folder);
        // Each repetition starts with a blank and adds the segments 1>2 and 2>1. No line break
        // ever comes, so the input is a valid main line without end, and only the limit can stop
        // it.
        FifoWriter writer(fifo, "10 160\r\n1", " 80 25 3.5 1.2 2 80 25 3.5 1.2 1");
        QCOMPARE(readFailureKind(fifo, limit), DataFileReadError::Kind::TooLarge);
    } else {
        // The device gives zero bytes without end. They are passed over as blanks, so the expected
        // failure is the size and not a bad word.
        QVERIFY(QFile::exists(QStringLiteral("/dev/zero")));
        try {
            ReadNetwork("/dev/zero", limit);
            QFAIL("an endless input read without a failure");
        } catch (const DataFileReadError& failure) {
            QCOMPARE(failure.kind(), DataFileReadError::Kind::TooLarge);
            QVERIFY(QString::fromStdString(failure.where()).contains(QStringLiteral("数据文件超过3MB")));
        }
    }
}

// A streamed word is kept whole up to a megabyte; one longer is no number.
void TestSprinkler::refusesOverlongWord()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("network.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The word is 2 MiB of zeros and then a 1. Its value would be plain 1, so it is refused for
    // its length and not for its value.
    file.write("10 160\r\n1 80 25 " + QByteArray(2 << 20, '0') + "1 1.2 2\r\n");
    file.close();
    // The limit has to lie above the size of this file, or the failure would be TooLarge instead
    // of NotAReal.
    QCOMPARE(readFailureKind(path, DataFileLimit), DataFileReadError::Kind::NotAReal);
}

// ---- Solution ------------------------------------------------------------

void TestSprinkler::solvesWorkedExamplePassByPass()
{
    SprinklerNetwork network = read(WorkedExample);
    Line& mainLine = network.MainLine;
    // A reference, not a copy: the passes write into the segments in place, and the checks below
    // see the new figures through it.
    const Line& branch = mainLine[2].Branches[0];

    // The passes build on one another: coefficients first, then trial pressures that give the
    // lowest one, then the scaling of all figures by one factor.
    ComputeCoefficients(mainLine);
    const auto coefficient = [](const Tjd& segment) {
        return QString::fromStdString(numeric::fixedText(segment.CharacteristicCoefficient, 1, 5));
    };
    // The coefficient is the pipe flow over the root of the pressure at the segment's end. With
    // the figures of solvesWorkedExample, 1.33 / sqrt(13.65) is about 0.36 and 5.90 / sqrt(22.59)
    // about 1.24.
    QCOMPARE(coefficient(mainLine[0]), "0.36090");
    QCOMPARE(coefficient(mainLine[1]), "0.68969");
    QCOMPARE(coefficient(mainLine[2]), "1.24153");
    QCOMPARE(coefficient(branch[0]), "0.36615");
    QCOMPARE(coefficient(branch[1]), "0.71799");

    TrialMinimum minimum;
    // A start value above the trial pressures, so that the first lower one replaces it. Starting
    // from 0 would leave no node as the most unfavourable.
    minimum.MinPressure = 100;
    // The 10 is a trial pressure at the inlet. Times the factor 2.2589 found below, it becomes
    // 22.59, the inlet pressure that solvesWorkedExample expects.
    DistributePressure(mainLine, 10, minimum);
    QCOMPARE(QString::fromStdString(numeric::fixedText(minimum.MinPressure, 1, 4)), "4.4269");
    QCOMPARE(minimum.MostUnfavourableNode.value_or(0), 1);
    QCOMPARE(QString::fromStdString(numeric::fixedText(branch[0].StartPressure, 1, 4)), "4.8726");

    // The factor lifts the lowest pressure to the required one: 10 / 4.4269 = 2.2589. The branch
    // line's first node goes from 4.8726 to 11.01 by the same factor.
    const double scaleFactor = 10 / minimum.MinPressure;
    QCOMPARE(QString::fromStdString(numeric::fixedText(scaleFactor, 1, 4)), "2.2589");
    ScaleSolution(mainLine, scaleFactor);
    QCOMPARE(text2(mainLine[0].StartPressure), "10.00");
}

void TestSprinkler::solvesWorkedExample()
{
    SprinklerNetwork network = read(WorkedExample);
    const SprinklerSolution solution = SolveNetwork(network);
    QCOMPARE(solution.MostUnfavourableNode.value_or(0), 1);
    QCOMPARE(text2(solution.TotalFlow), "5.90");
    QCOMPARE(text2(solution.InletPressure), "22.59");

    // start node: start pressure, node flow, pipe flow, gradient, velocity, loss, end pressure
    const std::vector<std::pair<int, QStringList>> table{
        {1, {"10.00", "1.33", "1.33", "0.78", "2.51", "3.65", "13.65"}},
        {2, {"13.65", "1.56", "2.89", "0.78", "3.05", "3.92", "17.57"}},
        {3, {"17.57", "0.00", "5.90", "0.39", "2.78", "5.02", "22.59"}},
        {5, {"11.01", "1.40", "1.40", "0.85", "2.63", "3.59", "14.60"}},
        {6, {"14.60", "1.61", "3.01", "0.85", "3.17", "2.98", "17.57"}},
    };
    for (const auto& [node, figures] : table) {
        const Tjd& s = segmentStartingAt(network.MainLine, node);
        // The end pressure is no field of a segment. It is summed as a Real, the same way as in
        // the last column of a report row.
        const QStringList computed{text2(s.StartPressure), text2(s.NodeFlow), text2(s.PipeFlow),  text2(s.Gradient),
                                   text2(s.Velocity),      text2(s.Loss),     text2(static_cast<numeric::Real>(s.StartPressure) + s.Loss)};
        QCOMPARE(computed, figures);
    }
    // The most unfavourable node has to come out at the required pressure itself, which two
    // decimals alone would not show.
    QCOMPARE(segmentStartingAt(network.MainLine, 1).StartPressure, 10.0);
}

void TestSprinkler::solvesMainLineAlone()
{
    SprinklerNetwork network = read("10 160\r\n1 80 25 3.5 1.2 2 80 32 3.5 1.5 3\r\n");
    const SprinklerSolution solution = SolveNetwork(network);
    QCOMPARE(solution.MostUnfavourableNode.value_or(0), 1);
    QCOMPARE(solution.TotalFlow, network.MainLine[1].PipeFlow);
    QCOMPARE(text2(solution.TotalFlow), "2.89");
    // Without the branch line the inlet is node 3, whose pressure of 17.57 is the same as in the
    // full example, because node 1 sets the scale in both.
    QCOMPARE(text2(solution.InletPressure), "17.57");
}

void TestSprinkler::usesNominalSizeOutsideSteelTable()
{
    SprinklerNetwork network = read("10 160\r\n1 80 65 3.5 1.2 2\r\n");
    SolveNetwork(network);
    const Tjd& segment = network.MainLine[0];
    // For 65 the size itself is the bore, 0.065 m. For a size in the table it is not: 1.33 L/s at
    // 2.51 m/s in the worked example means a bore near 26 mm for nominal 25.
    const numeric::Real metres = 0.065L;
    // Velocity is flow over cross-section, 4q / (pi d^2), with the flow turned from litres into
    // cubic metres per second.
    const numeric::Real velocity = 4 * (segment.PipeFlow / 1000.0L) / (std::acos(-1.0L) * metres * metres);
    QVERIFY(std::fabs(segment.Velocity - velocity) < 1e-12);
}

// The branch line's remote node has exactly the pressure of the main line's
// remote node; the branch line is tested first, before its junction segment.
void TestSprinkler::reportsFirstTestedOfEqualLowestPressures()
{
    SprinklerNetwork network = read("10 160\r\n1 80 25 3 1.2 2 0 50 10 3 3\r\n5 80 25 3 1.2 2\r\n");
    const SprinklerSolution solution = SolveNetwork(network);
    // Makes sure that the two pressures really are equal, as otherwise the reported node would say
    // nothing about the rule for ties.
    QCOMPARE(network.MainLine[0].StartPressure, network.MainLine[1].Branches[0][0].StartPressure);
    QCOMPARE(solution.MostUnfavourableNode.value_or(0), 5);
}

// Each fault names its cause and the segment being worked out (none for the
// header), so that the message can say where the data are wrong.
void TestSprinkler::failsWithoutSolution_data()
{
    using Cause = SolutionFault::Cause;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<int>("startNode");  // 0: no segment named
    QTest::newRow("empty file: 0 / 0") << QByteArray() << Cause::RequiredPressure << 0;
    QTest::newRow("required pressure 0") << QByteArray("0 160\r\n1 80 25 3.5 1.2 2\r\n") << Cause::RequiredPressure << 0;
    QTest::newRow("negative required pressure") << QByteArray("-10 160\r\n1 80 25 3.5 1.2 2\r\n")
                                                << Cause::RequiredPressure << 0;
    // K is 0 and nothing hangs on the segment, so no flow enters it. Further down a line the same
    // segment would be fine, as it carries the flow from before it.
    QTest::newRow("first segment without sprinkler or branch line")
        << QByteArray("10 160\r\n1 0 25 3.5 1.2 2\r\n") << Cause::NoFlow << 1;
    QTest::newRow("nominal diameter 0") << QByteArray("10 160\r\n1 80 0 3.5 1.2 2\r\n") << Cause::Diameter << 1;
    QTest::newRow("negative nominal diameter") << QByteArray("10 160\r\n1 80 -25 3.5 1.2 2\r\n") << Cause::Diameter
                                               << 1;
    QTest::newRow("negative lengths") << QByteArray("10 160\r\n1 80 25 -100 -100 2\r\n") << Cause::NegativeLength
                                      << 1;
    // Segment 2>3 has no sprinkler but carries the flow of 1>2, so its negative length is the
    // first thing wrong, and the fault must name start node 2.
    QTest::newRow("negative lengths on a later segment")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2 0 25 -9 -9 3\r\n") << Cause::NegativeLength << 2;
    // 1e308 is a valid double and is read without a failure. The range is exceeded in the
    // calculation, and no single segment is to blame.
    QTest::newRow("required pressure beyond range") << QByteArray("1e308 160\r\n1 80 25 3.5 1.2 2\r\n")
                                                    << Cause::OutOfRange << 0;
}

void TestSprinkler::failsWithoutSolution()
{
    QFETCH(QByteArray, file);
    QFETCH(SolutionFault::Cause, cause);
    QFETCH(int, startNode);
    try {
        SprinklerNetwork network = read(file);
        SolveNetwork(network);
        QFAIL("solved without a fault");
    } catch (const SolutionFault& fault) {
        QCOMPARE(fault.cause(), cause);
        // 0 stands for a fault that names no segment; the rows use no start node 0, so the two
        // cannot be confused.
        QCOMPARE(fault.segment() ? fault.segment()->startNode : 0, startNode);
    }
}

void TestSprinkler::solvesNetworkWithoutSegments()
{
    // The main line has a first node and no segment, so the solver has no last segment to take
    // figures from and must return zeros and no node.
    SprinklerNetwork network = read("10 160\r\n1\r\n");
    const SprinklerSolution solution = SolveNetwork(network);
    QVERIFY(!solution.MostUnfavourableNode);
    QCOMPARE(solution.TotalFlow, 0.0);
    QCOMPARE(solution.InletPressure, 0.0);
}

// Segments without sprinkler or branch line at the end of the main line all
// carry the flow of the segment before them: the largest-flow rule would
// take the pressure partway up the riser.
void TestSprinkler::takesInletFiguresFromInlet_data()
{
    QTest::addColumn<QByteArray>("file");
    // The segments from node 3 on have K 0 and no branch lines. Their flows are equal in principle
    // and differ at most by rounding, which differs with the diameter.
    QTest::newRow("rounding makes a riser segment the largest")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2 80 32 3.5 1.5 3 0 25 2.8 1.0 4 0 50 4.2 3.2 5 0 25 2.7 2.3 6\r\n");
    QTest::newRow("equal flows up the riser")
        << QByteArray("10 160\r\n1 80 25 3.5 1.2 2 80 32 3.5 1.5 3 0 32 5.8 3.0 4 0 70 2.0 3.6 5 0 80 2.2 3.5 6\r\n");
}

void TestSprinkler::takesInletFiguresFromInlet()
{
    QFETCH(QByteArray, file);
    SprinklerNetwork network = read(file);
    const SprinklerSolution solution = SolveNetwork(network);
    const Tjd& inlet = network.MainLine.back();
    // The row is of use only if the largest-flow rule would pick another segment than the inlet.
    QVERIFY(&firstOfLargestFlow(network.MainLine) != &inlet);
    QCOMPARE(solution.TotalFlow, inlet.PipeFlow);
    QCOMPARE(solution.InletPressure, inlet.StartPressure + inlet.Loss);
    const Tjd& largest = firstOfLargestFlow(network.MainLine);
    // The margin of 1 shows that taking the wrong segment would change the reported pressure
    // visibly, not just in its last place.
    QVERIFY(solution.InletPressure > largest.StartPressure + largest.Loss + 1);
}

// The stored gradient is the double of the gradient through logarithms for
// every flow, however close that lies to the midway point between two
// doubles: flows of every magnitude a network has and beyond it, the sizes
// of the steel table and odd ones; and the same fault for flows of zero or
// less.
void TestSprinkler::storesGradientAsThroughLogarithms()
{
    std::vector<numeric::Real> powers;
    // Sizes are turned from millimetres to metres before the power 5.3 is formed. 65 is outside
    // the steel table, and the last four are far from real pipes.
    for (const int size : {25, 32, 40, 50, 65, 70, 80, 100, 125, 150, 1, 3, 7000, 123456})
        powers.push_back(numeric::expLnPower(static_cast<numeric::Real>(supply::SteelCalcDiameter(size)) / 1000, 5.3L));
    // Zeros of both signs and negative flows must give the same fault on both ways. The others go
    // far beyond real flows, and 5.90 L/s is the total of the worked example.
    std::vector<double> flows{0.0,  -0.0, -1.0, -1e-300, 5e-324, 1e-300, 1e-27, 1e-26, 1e33, 1e34,
                              1e150, 1e300, 1.0,  1.33,    5.900726184290079};
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> exponent(-8, 8);
    std::uniform_real_distribution<double> usual(0.05, 200);
    // Makes 600,000 flows, half spread evenly over sixteen powers of ten and half over usual
    // flows. Each is tried with every power above.
    for (int i = 0; i < 300'000; ++i) {
        flows.push_back(std::pow(10.0, exponent(random)));
        flows.push_back(usual(random));
    }
    // The double, or the fault as its kind.
    const auto outcome = [](auto gradient) -> std::pair<double, int> {
        try {
            return {gradient(), -1};
        } catch (const numeric::FloatFault& fault) {
            return {0, static_cast<int>(fault.kind())};
        }
    };
    for (const numeric::Real power : powers) {
        for (const double q : flows) {
            // The conversion to double is inside the lambda because it can fault as well, and that
            // fault belongs to the expected outcome.
            const auto expected = outcome([&] { return numeric::toDouble(HydraulicGradient(q, power)); });
            const auto stored = outcome([&] { return StoredGradient(q, power); });
            if (stored != expected)
                QFAIL(qPrintable(QStringLiteral("q %1: %2 (fault %3), not %4 (fault %5)")
                                     .arg(q, 0, 'g', 17)
                                     .arg(stored.first, 0, 'g', 17)
                                     .arg(stored.second)
                                     .arg(expected.first, 0, 'g', 17)
                                     .arg(expected.second)));
        }
    }
}

// ---- Report --------------------------------------------------------------

void TestSprinkler::centresTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("centred");
    QTest::newRow("odd blank in front") << "1" << 4 << "  1 ";
    QTest::newRow("even difference") << "80" << 4 << " 80 ";
    // K is formed with a minimum width of 2, so the text to be centred already begins with a
    // blank.
    QTest::newRow("K text with its blank") << " 0" << 4 << "  0 ";
    QTest::newRow("pressure in 10") << "10.00" << 10 << "   10.00  ";
    QTest::newRow("negative value") << "-1.50" << 8 << "  -1.50 ";
    QTest::newRow("exactly the width") << "1234" << 4 << "1234";
    QTest::newRow("longer: never cut") << "12345" << 4 << "12345";
    QTest::newRow("empty") << "" << 3 << "   ";
}

void TestSprinkler::centresTexts()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, centred);
    std::string field = text.toStdString();
    CenterText(field, width);
    QCOMPARE(QString::fromStdString(field), centred);
}

void TestSprinkler::formsSegmentRows_data()
{
    QTest::addColumn<int>("startNode");
    QTest::addColumn<double>("sprinklerK");
    QTest::addColumn<double>("startPressure");
    QTest::addColumn<QString>("row");

    // A segment 1>2 of DN 25 with every other figure 0; the fields of the
    // row one after another.
    const auto row = [](const char* start, const char* pressure, const char* k, const char* end) {
        return QString::fromLatin1(start) + "  2 " + pressure + k + "   0.00  " + "   0.00  " + "  0.00  " + "  0.00  " +
               "   25   " + "  0.00  " + "  0.00  " + " 0.00 " + end;
    };
    // K is shown without decimals, so 5.6 rounds to 6.
    QTest::newRow("K 5.6 shows as 6") << 1 << 5.6 << 0.0 << row("  1 ", "   0.00   ", "  6 ", "  0.00  ");
    QTest::newRow("K 0 shows as 0") << 1 << 0.0 << 0.0 << row("  1 ", "   0.00   ", "  0 ", "  0.00  ");
    QTest::newRow("K 115 fills the field") << 1 << 115.0 << 0.0 << row("  1 ", "   0.00   ", " 115", "  0.00  ");
    // Five digits in a field of four: the row grows by one character and everything after it moves
    // right.
    QTest::newRow("five-digit node pushes the row right")
        << 12345 << 80.0 << 0.0 << row("12345", "   0.00   ", " 80 ", "  0.00  ");
    // With a loss of 0 the end pressure equals the start pressure, so -1.50 appears twice, centred
    // in 10 and in 8 characters.
    QTest::newRow("negative pressure") << 1 << 80.0 << -1.5 << row("  1 ", "   -1.50  ", " 80 ", "  -1.50 ");
}

void TestSprinkler::formsSegmentRows()
{
    QFETCH(int, startNode);
    QFETCH(double, sprinklerK);
    QFETCH(double, startPressure);
    QFETCH(QString, row);

    Tjd segment;
    segment.StartNode = startNode;
    segment.EndNode = 2;
    segment.SprinklerK = sprinklerK;
    segment.NominalDiameter = 25;
    segment.StartPressure = startPressure;
    QCOMPARE(QString::fromStdString(SegmentRow(segment)), row);
}

void TestSprinkler::formsWorkedExampleReport()
{
    QFile golden(QStringLiteral(HC_TEST_DATA "/sprinkler/worked_example_report.dat"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    SprinklerNetwork network = read(WorkedExample);
    const SprinklerSolution solution = SolveNetwork(network);
    const std::string report = FormReport("report.dat", network, solution);
    // FormReport gives UTF-8 while the golden file holds GBK, so both are brought to QString. The
    // bytes themselves are compared in writesGoldenReportBytes.
    QCOMPARE(QString::fromStdString(report), decodedGbk(golden.readAll()));
}

void TestSprinkler::formsReportOfNetworkWithoutSegments()
{
    SprinklerNetwork network = read("10 160\r\n");
    const SprinklerSolution solution = SolveNetwork(network);
    const QStringList lines = QString::fromStdString(FormReport("r.dat", network, solution)).split("\r\n");
    const QString rule(96, QLatin1Char('-'));
    // Thirteen lines and the empty piece behind the last break; a missing or extra line would
    // shift the indices below.
    QCOMPARE(lines.size(), 14);  // the last CR LF leaves an empty piece
    QCOMPARE(lines[4], "最不利点是：");
    QCOMPARE(lines[9], rule);
    QCOMPARE(lines[10], rule);
    QCOMPARE(lines[11], "总流量=0.00L/s  作用面积=160.00平方米 平均喷水强度=0.00L/min.平方米  总入口压力=0.00m");
    QCOMPARE(lines[12], rule);
}

void TestSprinkler::failsReportForOperatingAreaZero()
{
    SprinklerNetwork network = read("10 0\r\n1 80 25 3.5 1.2 2\r\n");
    // Solving succeeds because the operating area plays no part in it. The area is needed for the
    // average intensity in the report's summary, where 0 must give a fault and not an infinite
    // figure.
    const SprinklerSolution solution = SolveNetwork(network);
    QVERIFY_THROWS_EXCEPTION(numeric::FloatFault, FormReport("r.dat", network, solution));
}

// The report's own way to its figures gives the general fixed-point text for
// every value: random magnitudes from 10^-20 to 10^20, ties at the dropped
// digit, powers of ten and their neighbours, extended sums, zeros, and what
// the general way alone handles (beyond 10^15, infinities).
void TestSprinkler::formsFiguresAsTheGeneralText()
{
    // 0.125 and 2.5 are exact ties in binary, while 0.005 and 2.675 are just the nearest values to
    // one. The way a tie rounds and the side such a neighbour falls on must both match.
    std::vector<numeric::Real> values{0.0L, -0.0L, 0.005L, 0.015L, 0.125L, 2.675L, 2.5L, 0.5L, 1.5L, 9.995L, 99.995L,
                                      1e15L, 1e15L - 1, 9.999999999999999e14L, 1e16L, 1e300L, 1e-320L,
                                      std::numeric_limits<numeric::Real>::infinity(),
                                      std::numeric_limits<numeric::Real>::quiet_NaN()};
    for (int k = -20; k <= 20; ++k) {
        const numeric::Real p = std::pow(10.0L, static_cast<numeric::Real>(k));
        // Next to a power of ten a rounding can add a digit to the text. The last value is the
        // power as a double, which can differ from the Real one.
        for (const numeric::Real v : {p, std::nextafter(p, 0.0L), std::nextafter(p, 1e30L), static_cast<numeric::Real>(static_cast<double>(p))})
            values.push_back(v);
    }
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> exponent(-20, 20);
    std::uniform_int_distribution<long long> hundredths(0, 10'000'000);
    for (int i = 0; i < 400'000; ++i) {
        values.push_back(std::pow(10.0, exponent(random)));
        // A draw of 1235 becomes 1.235. About one draw in ten ends in 5 at the third decimal,
        // close to where two decimals change over.
        const double tie = static_cast<double>(hundredths(random)) / 1000;
        values.push_back(tie);
        // Adds a fraction that no double sum would hold exactly, so that Reals with their full
        // precision are tried, as in the end pressure.
        values.push_back(static_cast<numeric::Real>(tie) + static_cast<double>(hundredths(random)) / 997);
    }
    // Each text is a view into the room it was written to. With one room for both, the second call
    // would overwrite the first text before the comparison.
    numeric::FixedTextRoom fast;
    numeric::FixedTextRoom general;
    for (const numeric::Real magnitude : values) {
        for (const numeric::Real value : {magnitude, -magnitude}) {
            // A pair is minimum width and decimals: the plain figures, K without decimals, and a
            // width that makes the text start with blanks.
            for (const auto& [width, decimals] : {std::pair{1, 2}, std::pair{2, 0}, std::pair{8, 2}}) {
                const std::string_view expected = numeric::fixedText(value, width, decimals, general);
                const std::string_view text = reportFixedText(value, width, decimals, fast);
                // The check stays outside the QCOMPARE macro, and the message is built only on a
                // difference, since this runs more than seven million times.
                if (text != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 at %2:%3 gives %4, not %5")
                                         .arg(static_cast<double>(value), 0, 'g', 21)
                                         .arg(width)
                                         .arg(decimals)
                                         .arg(QString::fromLatin1(text.data(), text.size()))
                                         .arg(QString::fromLatin1(expected.data(), expected.size()))));
            }
        }
    }
}

// A row written field by field in its place gives the general texts
// centred one after another, whatever the figures: random segments with
// figures of every size and sign, fields that outgrow their width, node
// numbers at the ends of their range, values only the general way writes.
void TestSprinkler::formsRowsAsTheGeneralTexts()
{
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> exponent(-4, 17);
    std::uniform_int_distribution<int> pick(0, 15);
    const auto figure = [&] {
        // Five of the sixteen draws select special cases, among them 1e300, whose text is far
        // wider than its field. The rest are powers of ten from 10^-4 to 10^17.
        switch (pick(random)) {
        case 0: return 0.0;
        case 1: return -0.0;
        case 2: return 1e300;
        case 3: return -std::pow(10.0, exponent(random));
        case 4: return static_cast<double>(pick(random)) + 0.005;
        default: return std::pow(10.0, exponent(random));
        }
    };
    const auto node = [&] {
        switch (pick(random)) {
        case 0: return std::numeric_limits<std::int32_t>::min();
        case 1: return std::numeric_limits<std::int32_t>::max();
        case 2: return -pick(random);
        // Halving the exponent keeps the number below 10^8.5, about 316 million, so the conversion
        // to 32 bits stays in range. Values below 1 become node 0.
        default: return static_cast<std::int32_t>(std::pow(10.0, exponent(random) / 2));
        }
    };
    // CenterText changes its argument, so the text is taken by value and returned.
    const auto centred = [](std::string text, int width) {
        CenterText(text, width);
        return text;
    };
    const auto fixed = [&](numeric::Real value) { return numeric::fixedText(value, 1, 2); };
    for (int i = 0; i < 100'000; ++i) {
        Tjd s;
        s.StartNode = node();
        s.EndNode = node();
        s.StartPressure = figure();
        s.SprinklerK = figure();
        s.NodeFlow = figure();
        s.PipeFlow = figure();
        s.PipeLength = figure();
        s.EquivalentLength = figure();
        s.NominalDiameter = node();
        s.Gradient = figure();
        s.Velocity = figure();
        s.Loss = figure();
        // Thirteen fields in the order of the report's columns. The last, the end pressure, is no
        // field of a segment and is added up as a Real before it is rounded to two decimals.
        const std::string expected =
            centred(numeric::integerText(s.StartNode), 4) + centred(numeric::integerText(s.EndNode), 4) +
            centred(fixed(s.StartPressure), 10) + centred(numeric::fixedText(s.SprinklerK, 2, 0), 4) +
            centred(fixed(s.NodeFlow), 9) + centred(fixed(s.PipeFlow), 9) + centred(fixed(s.PipeLength), 8) +
            centred(fixed(s.EquivalentLength), 8) + centred(numeric::integerText(s.NominalDiameter), 8) +
            centred(fixed(s.Gradient), 8) + centred(fixed(s.Velocity), 8) + centred(fixed(s.Loss), 6) +
            centred(fixed(static_cast<numeric::Real>(s.StartPressure) + s.Loss), 8);
        const std::string row = SegmentRow(s);
        if (row != expected) QFAIL(qPrintable(QString::fromStdString("\n" + row + "\n" + expected)));
    }
}

// A stored figure takes the report's shortest way wherever its last decimal
// is clear of a tie: every double next to a tie of the last decimal, next
// to 10^k - 0.005 and to the largest magnitude that way takes, with both
// signs, gives the general text, as do the zeros.
void TestSprinkler::formsStoredFiguresAsTheGeneralText()
{
    std::vector<double> values{0.0, -0.0, 0x1p40 / 100, 0x1p40, 1e15, 9.999999999999998e14, 5e-324};
    // Adds the value itself and the four doubles on either side of it, where a comparison with the
    // tie that is off by one place would show.
    const auto withNeighbours = [&](double v) {
        double below = v;
        double above = v;
        for (int i = 0; i < 4; ++i) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 1e300);
            values.insert(values.end(), {below, above});
        }
        values.push_back(v);
    };
    // Gives 0.005, 0.015, 0.025 and so on up to 1999.995, the ties of two decimals.
    for (long long units = 0; units < 200'000; ++units) withNeighbours((static_cast<double>(units) + 0.5) / 100);
    for (int k = -3; k <= 15; ++k) {
        const double p = std::pow(10.0, k);
        // Just below a power of ten the rounding decides the length of the text: near 99.995 it is
        // 99.99 or 100.00, and near 99.5 without decimals it is 99 or 100.
        for (const double v : {p, p - 0.005, p - 0.5, p + 0.005}) withNeighbours(v);
    }
    for (const double v : {0x1p40 / 100, 0x1p40, 0x1p40 / 100 - 0.005, 0x1p40 - 0.5}) withNeighbours(v);
    std::mt19937_64 random(40);
    // Draws up to 2^42 hundredths reach four times as far as 2^40 / 100, so values on both sides
    // of that magnitude are tried.
    std::uniform_int_distribution<long long> units(0, 1LL << 42);
    for (int i = 0; i < 200'000; ++i) withNeighbours((static_cast<double>(units(random)) + 0.5) / 100);

    numeric::FixedTextRoom room;
    for (const double magnitude : values) {
        for (const double value : {magnitude, -magnitude}) {
            for (const int decimals : {2, 0}) {
                // Copied into a string because the room is used again for the next value.
                const std::string expected(numeric::fixedText(value, 1, decimals, room));
                const std::optional<ShortFigure> figure = shortFigure(value, decimals);
                // Below 1e15 a figure must come back for every value. From there on none is
                // required, and such values are passed over.
                QVERIFY(figure || std::fabs(value) >= 1e15);
                if (!figure) continue;
                // The text has exactly the length that the figure announces, and the writer is
                // given its end: the digits go into the places before that pointer. A wrong length
                // shows as a blank left over.
                std::string text(static_cast<std::size_t>(figure->length), ' ');
                writeShortFigure(*figure, text.data() + text.size());
                if (text != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 with %2 decimals gives %3, not %4")
                                         .arg(value, 0, 'g', 17)
                                         .arg(decimals)
                                         .arg(QString::fromStdString(text), QString::fromStdString(expected))));
            }
        }
    }
}

// ---- Depth ---------------------------------------------------------------

// Each line hangs on the one before it: a million levels of branch lines.
// A walk that recursed over the levels would exhaust the stack.
void TestSprinkler::handlesMillionDeepNetwork()
{
    constexpr int levels = 1'000'000;
    // Segment 1>0 is the main line. Each later line starts at its own number and ends at the one
    // before it, so every line is a single segment one level deeper than the last.
    std::string file = "10 160\r\n1 0 100 1 0 0\r\n";
    // A line here takes at most about 25 characters, so 32 per level spares the string from
    // growing while it is filled.
    file.reserve(static_cast<std::size_t>(levels) * 32);
    for (int node = 2; node < levels; ++node)
        file += std::to_string(node) + " 0 100 1 0 " + std::to_string(node - 1) + "\r\n";
    // The deepest line has the only sprinkler. The search for the lowest pressure has to get down
    // there, and its flow has to come back up through all levels.
    file += std::to_string(levels) + " 80 100 1 0 " + std::to_string(levels - 1) + "\r\n";

    {
        // The inner scope ends the network's life within the test, so releasing a million levels
        // is tried as well.
        SprinklerNetwork network = ReadNetworkText(file);
        const SprinklerSolution solution = SolveNetwork(network);
        QCOMPARE(solution.MostUnfavourableNode.value_or(0), levels);
        QVERIFY(solution.InletPressure > network.RequiredPressure);
        const std::string report = FormReport("deep.dat", network, solution);
        const auto lineCount = std::count(report.begin(), report.end(), '\n');
        // 10 + 2 * 1,000,000 + 2 = 2,000,012 line breaks.
        QCOMPARE(lineCount, std::ptrdiff_t{10 + 2 * levels + 2});  // header, a row and a rule line per level, summary, rule
    }  // the network is released here, level by level
}

// ---- Files ---------------------------------------------------------------

namespace {

// The file functions take the name as bytes, and encodeName gives those that Qt itself uses for
// file names. Names with Chinese characters depend on both being the same.
std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The file is closed when it goes out of scope, so the bytes are on their way out before a
    // test opens the path again.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

}  // namespace

void TestSprinkler::writesGoldenReportBytes()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.dat"));
    SprinklerNetwork network = read(WorkedExample);
    const std::string report = FormReport("report.dat", network, SolveNetwork(network));
    const FileResult<std::uint64_t> written = writeGbkFile(native(path), report);
    QVERIFY(written);
    const QByteArray golden = fileBytes(QStringLiteral(HC_TEST_DATA "/sprinkler/worked_example_report.dat"));
    QCOMPARE(fileBytes(path), golden);
    // The result counts the bytes in the file, that is after the conversion to GBK, where a
    // Chinese character takes two bytes and not the three of UTF-8.
    QCOMPARE(*written, static_cast<std::uint64_t>(golden.size()));
    const FileResult<std::string> shown = readGbkFile(native(path));
    QVERIFY(shown);
    // Reading the file back closes the circle: the text is again the UTF-8 that FormReport gave.
    QCOMPARE(*shown, report);
}

// A report of several megabytes written a piece at a time is the report
// formed whole, byte for byte; one that cannot be formed leaves the earlier
// file as it was.
void TestSprinkler::writesReportFilePieceByPiece()
{
    QByteArray text = "10 160\r\n1 80 2000 1 1 2\r\n";
    // Each pass writes a line of five segments, such as 10>11 to 14>1, and all of them hang on the
    // main segment 1>2. This gives nearly 50,000 segments.
    for (int node = 10; node < 50'000; node += 5) {
        text += QByteArray::number(node);
        for (int next = node + 1; next < node + 5; ++next) text += " 80 25 3.5 1.2 " + QByteArray::number(next);
        text += " 80 25 3.5 1.2 1\r\n";
    }
    SprinklerNetwork network = read(text);
    const SprinklerSolution solution = SolveNetwork(network);
    QTemporaryDir folder;
    const QString whole = folder.filePath(QStringLiteral("whole.dat"));
    const QString pieces = folder.filePath(QStringLiteral("报告.dat"));
    // The name passed to FormReport is the same for both files. It is part of the report text, so
    // different names would make the bytes differ.
    QVERIFY(writeGbkFile(native(whole), FormReport("报告.dat", network, solution)));
    const FileResult<std::uint64_t> written = writeReportFile(native(pieces), "报告.dat", network, solution);
    QVERIFY(written);
    const QByteArray bytes = fileBytes(pieces);
    QVERIFY(bytes.size() > 3 << 20);
    QCOMPARE(*written, static_cast<std::uint64_t>(bytes.size()));
    QVERIFY(bytes == fileBytes(whole));

    SprinklerNetwork noArea = read("10 0\r\n1 80 25 3.5 1.2 2\r\n");
    const SprinklerSolution noAreaSolution = SolveNetwork(noArea);
    // The fault arises while the report is formed, and it must leave the function as an exception,
    // not as a FileFailure.
    QVERIFY_THROWS_EXCEPTION(numeric::FloatFault, writeReportFile(native(pieces), "r.dat", noArea, noAreaSolution));
    QVERIFY(fileBytes(pieces) == bytes);
    // The two reports are all that remains, so the failed attempt has left no partly written file
    // in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

// The report's name may hold any character: each one becomes the bytes code
// page 936 gives it, as the Qt converter has written them so far, "?" for
// one it lacks and nothing for an invisible format character.
void TestSprinkler::encodesEveryCharacterAsCodePage936()
{
    for (char32_t block = 0x80; block < 0x110000; block += 0x100) {
        QString text;
        for (char32_t c = block; c < block + 0x100; ++c) {
            // Surrogates are no characters of their own and valid UTF-8 cannot carry them, so they
            // are left out here and tested as a refusal below.
            if (c < 0xD800 || c > 0xDFFF) text += QString::fromUcs4(&c, 1);
        }
        if (text.isEmpty()) continue;
        const QByteArray expected = QStringEncoder("GBK").encode(text);
        const std::optional<std::string> gbk = utf8ToGbk(text.toStdString());
        QVERIFY(gbk);
        if (QByteArray::fromStdString(*gbk) != expected) QFAIL(qPrintable(QString::number(block, 16)));
        // What GBK holds comes back.
        if (!expected.contains('?')) {
            const std::optional<std::string> back = gbkToUtf8(*gbk);
            QVERIFY(back);
            // Compared with what Qt decodes and not with the original text, since characters that
            // are encoded as nothing are missing from both.
            QCOMPARE(QString::fromStdString(*back), QStringDecoder("GBK").decode(expected));
        }
    }
    // 0xC3 announces a second byte of its sequence, which "(" cannot be.
    QVERIFY(!utf8ToGbk("report\xC3(.dat"));  // not UTF-8
    QVERIFY(!utf8ToGbk("\xED\xA0\x80"));     // a surrogate
    // The first two characters become two bytes each. U+FFFD and the emoji, two units in UTF-16,
    // become one "?" each, and the zero-width space U+200B leaves nothing.
    QCOMPARE(*utf8ToGbk("一—\xEF\xBF\xBD😀\xE2\x80\x8B."), std::string("\xD2\xBB\xA1\xAA??."));
}

void TestSprinkler::decodesEveryCellAsCodePage936()
{
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0x30; trail <= 0xFF; ++trail) {
            QByteArray cell(1, static_cast<char>(lead));
            // Bytes from 0x81 to 0xFE begin a pair and are tried with each second byte. 0x80 and
            // 0xFF stand alone and are tried once, at the first value of the inner loop.
            if (lead >= 0x81 && lead <= 0xFE) {
                cell += static_cast<char>(trail);
            } else if (trail != 0x30) {
                continue;
            }
            QStringDecoder fromGbk("GBK");
            const QString expected = fromGbk.decode(cell);
            // A cell counts as GBK if Qt neither reports an error nor puts in a replacement
            // character; gbkToUtf8 must refuse exactly the others.
            const bool isGbk = !fromGbk.hasError() && !expected.contains(QChar::ReplacementCharacter);
            const std::optional<std::string> text = gbkToUtf8(cell.toStdString());
            QCOMPARE(text.has_value(), isGbk);
            if (isGbk) QCOMPARE(QString::fromStdString(*text), expected);
            QVERIFY(gbkToUtf8Replacing(cell.toStdString()));
        }
    }
    // A space cannot be a second byte, so the first 0x81 alone is replaced and the space survives.
    // The last 0x81 has nothing after it and is replaced too.
    QCOMPARE(*gbkToUtf8Replacing("a\x81 b\x81"), std::string("a\xEF\xBF\xBD b\xEF\xBF\xBD"));
}

void TestSprinkler::writesOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<std::optional<FileFailure>>("failure");
    QTest::newRow("a new file") << "" << std::optional<FileFailure>();
    QTest::newRow("an earlier report") << "file" << std::optional<FileFailure>();
    QTest::newRow("a link to an earlier report: its target replaced") << "link to file" << std::optional<FileFailure>();
    QTest::newRow("a link to nothing yet: its target created") << "link to nothing" << std::optional<FileFailure>();
    QTest::newRow("a FIFO") << "fifo" << std::optional(FileFailure::NotARegularFile);
    QTest::newRow("a link to a FIFO") << "link to fifo" << std::optional(FileFailure::NotARegularFile);
    QTest::newRow("a link to a device") << "link to device" << std::optional(FileFailure::NotARegularFile);
    QTest::newRow("a folder") << "folder" << std::optional(FileFailure::NotARegularFile);
    QTest::newRow("a file that may not be written") << "read-only file" << std::optional(FileFailure::CannotWrite);
    QTest::newRow("a missing folder") << "missing folder" << std::optional(FileFailure::CannotWrite);
}

// Whatever stands at the report's name is replaced whole or left as it was,
// and only a regular file is replaced.
void TestSprinkler::writesOnlyRegularFiles()
{
    QFETCH(QString, setUp);
    QFETCH(std::optional<FileFailure>, failure);
    QTemporaryDir folder;
    // For the missing folder the path leads through a directory that is not created, so no file
    // can be made there.
    const QString path = folder.filePath(setUp == "missing folder" ? "missing/report.dat" : "report.dat");
    const QString target = folder.filePath(QStringLiteral("target.dat"));
    const auto link = [&](const QString& to) { QVERIFY(symlink(QFile::encodeName(to).constData(), native(path).c_str()) == 0); };
    if (setUp == "file" || setUp == "read-only file") writeBytes(path, "earlier\r\n");
    // Permissions do not hold the superuser back, so the expected failure would not come.
    if (setUp == "read-only file" && geteuid() == 0) QSKIP("the superuser may write any file");
    // The folder itself stays writable, so replacing the file by a rename would still succeed. The
    // expected CannotWrite means that the file's own permission has to count.
    if (setUp == "read-only file") QVERIFY(chmod(native(path).c_str(), 0444) == 0);
    // The file gets a definite mode, so that the check below can see whether the replacement has
    // kept it.
    if (setUp == "file") QVERIFY(chmod(native(path).c_str(), 0640) == 0);
    if (setUp == "link to file") writeBytes(target, "earlier\r\n");
    // A relative link is resolved from the folder it lies in, not from the working directory; a
    // writer that follows it has to do the same.
    if (setUp.startsWith("link to file") || setUp == "link to nothing") link(QStringLiteral("target.dat"));
    // Nobody reads from the FIFO, so a writer that simply opened it would wait for ever. It has to
    // be recognised before that.
    if (setUp.endsWith("fifo")) QVERIFY(mkfifo(native(setUp == "fifo" ? path : target).c_str(), 0600) == 0);
    if (setUp == "link to fifo") link(target);
    if (setUp == "link to device") link(QStringLiteral("/dev/null"));
    if (setUp == "folder") QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("report.dat")));
    // Starts as zeros: where nothing stands at the path yet, lstat fails and the mode stays 0,
    // which marks the case for the comparison below. lstat looks at a link itself and not at its
    // target.
    struct stat before {};
    lstat(native(path).c_str(), &before);

    const FileResult<std::uint64_t> written = writeGbkFile(native(path), "结果\r\n");
    QCOMPARE(written.failure(), failure);

    struct stat after {};
    lstat(native(path).c_str(), &after);
    if (before.st_mode != 0) QCOMPARE(after.st_mode, before.st_mode);  // a link stays a link, a FIFO a FIFO
    // A successful write through a link ends up in the target file, while the link stays in place.
    const QString written_to = setUp.startsWith("link to") ? target : path;
    if (!failure) {
        // The four bytes are the two characters in GBK; the line break is written as it is.
        QCOMPARE(fileBytes(written_to), QByteArray("\xBD\xE1\xB9\xFB\r\n"));
        struct stat result {};
        stat(native(written_to).c_str(), &result);
        if (setUp == "file") QCOMPARE(result.st_mode & 0777, 0640u);
    } else if (setUp == "read-only file") {
        QCOMPARE(fileBytes(path), QByteArray("earlier\r\n"));
    }
    // No temporary file is left behind.
    const QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : left) QVERIFY2(!name.contains(QStringLiteral(".dat.")), qPrintable(name));
}

void TestSprinkler::writesLargeFilesWhole_data()
{
    constexpr qint64 piece = 4 << 20;  // a writer's largest piece
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("sizeLimit");  // of any file the process writes; 0 for none
    // 8 MiB make two full pieces, then come three blocks of 4096 bytes and 77 bytes that fill no
    // block.
    QTest::newRow("pieces, whole blocks and a rest") << 2 * piece + 3 * 4096 + 77 << qint64{0};
    QTest::newRow("whole blocks alone") << piece + 8192 << qint64{0};
    QTest::newRow("less than a block") << qint64{4095} << qint64{0};
    // The limit falls in the middle of a block of the second piece, so the first piece goes out
    // whole and the failure comes later.
    QTest::newRow("a full disk within the second piece") << 2 * piece + 77 << piece + 4096 * 5 + 123;
    // Both pieces fit and so do 50 of the last 77 bytes. An error in this last short write must
    // count like one in a large piece.
    QTest::newRow("a full disk within the rest") << 2 * piece + 77 << 2 * piece + 50;
}

// A file of many megabytes is written byte for byte however its length
// falls on the pieces and blocks of the writer; a write that fails at any
// point leaves the earlier file as it was and no new file behind.
void TestSprinkler::writesLargeFilesWhole()
{
    QFETCH(qint64, size);
    QFETCH(qint64, sizeLimit);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.dat"));
    writeBytes(path, "earlier\r\n");
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    // The product wraps modulo 2^32, and as the factor is odd, different lines give different
    // numbers. A piece that is repeated, left out or misplaced therefore shows in the comparison.
    for (std::uint32_t line = 0; text.size() < static_cast<std::size_t>(size); ++line)
        text += std::to_string(line * 2654435761u) + "\r\n";
    text.resize(static_cast<std::size_t>(size));

    rlimit previous {};
    getrlimit(RLIMIT_FSIZE, &previous);
    // A write past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error, much as a full disk does.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (sizeLimit > 0) {
        rlimit limit = previous;
        // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
        // without special rights.
        limit.rlim_cur = static_cast<rlim_t>(sizeLimit);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    const FileResult<std::uint64_t> written = writeUtf8File(native(path), text);
    // Limit and handler hold for the whole process and are restored before the first check: a
    // failing check returns at once, and later tests would run under the limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    if (sizeLimit == 0) {
        QVERIFY(written);
        QCOMPARE(*written, static_cast<std::uint64_t>(size));
        QVERIFY(fileBytes(path) == QByteArray::fromStdString(text));
    } else {
        QCOMPARE(written.failure(), std::optional(FileFailure::CannotWrite));
        QCOMPARE(fileBytes(path), QByteArray("earlier\r\n"));
    }
    // The earlier file or its replacement must be the only file left, after a failure as well as
    // after a success.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.dat")});
}

void TestSprinkler::readsReportFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::uint64_t>("limit");
    QTest::addColumn<std::optional<FileFailure>>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("GBK") << QByteArray("\xD2\xBB\r\n") << ReportFileLimit << std::optional<FileFailure>() << "一\r\n";
    // 0xD2 begins a pair, and CR cannot be its second byte. The failure has to be reported, since
    // an empty text would look like an empty report.
    QTest::newRow("not GBK: said so, no empty text")
        << QByteArray("\xD2\r\n") << ReportFileLimit << std::optional(FileFailure::NotGbk) << "";
    QTest::newRow("larger than the limit: said so")
        << QByteArray(100, '-') << std::uint64_t{99} << std::optional(FileFailure::TooLarge) << "";
    // The limit is the largest size still read: 99 bytes pass with a limit of 99, while 100 in the
    // row above do not.
    QTest::newRow("as large as the limit") << QByteArray(99, '-') << std::uint64_t{99} << std::optional<FileFailure>()
                                           << QString(99, '-');
}

void TestSprinkler::readsReportFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::uint64_t, limit);
    QFETCH(std::optional<FileFailure>, failure);
    QFETCH(QString, text);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.dat"));
    writeBytes(path, bytes);
    const FileResult<std::string> shown = readGbkFile(native(path), limit);
    QCOMPARE(shown.failure(), failure);
    if (!failure) QCOMPARE(QString::fromStdString(*shown), text);
    // This check and the next do not depend on the row and simply run with each one.
    QCOMPARE(readGbkFile(native(folder.filePath(QStringLiteral("none.dat")))).failure(), FileFailure::CannotOpen);
    // The device has no size to ask for beforehand, so the limit has to hold while reading.
    QCOMPARE(readGbkFile("/dev/zero", 1 << 20).failure(), FileFailure::TooLarge);
}

void TestSprinkler::readsDataFileTexts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << WorkedExample << QString::fromLatin1(WorkedExample);
    QTest::newRow("UTF-8 remark") << QByteArray("10 160 作用面积\r\n") << "10 160 作用面积\r\n";
    // D7 F7 and D3 C3 are two characters in GBK and no valid UTF-8, so the encoding can be told
    // from the bytes.
    QTest::newRow("GBK remark") << QByteArray("10 160 \xD7\xF7\xD3\xC3\r\n") << "10 160 作用\r\n";
    // 0x81 before a space is no pair and becomes U+FFFD, while 0xFF and 0x80 have single
    // characters of their own here. A text that is neither encoding is still shown, so that the
    // numbers in it can be read.
    QTest::newRow("bytes of neither") << QByteArray("10 \x81 160\xFF\x80") << "10 \uFFFD 160\uF8F5€";
}

void TestSprinkler::readsDataFileTexts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("network.txt"));
    writeBytes(path, bytes);
    const FileResult<std::string> shown = readDataFileText(native(path));
    QVERIFY(shown);
    QCOMPARE(QString::fromStdString(*shown), text);
    // Each row has more than three bytes, so a limit of 3 must be exceeded in every one.
    QCOMPARE(readDataFileText(native(path), 3).failure(), FileFailure::TooLarge);
    // A folder exists and can be named, so it gets its own failure and not the one for a file that
    // cannot be opened.
    QCOMPARE(readDataFileText(native(folder.path())).failure(), FileFailure::NotARegularFile);
}

// Creates a QCoreApplication without a GUI, so the tests run without a display. The moc output has
// to be included after it because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestSprinkler)
#include "tst_sprinkler.moc"
