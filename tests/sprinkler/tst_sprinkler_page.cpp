/*
 * Tests the sprinkler page, the view that shows its reports and the compute command behind it, by
 * driving real widgets with scripted dialog answers. A page test usually writes a data file into a
 * fresh folder, queues answers in the services, clicks a button, and then checks the recorded
 * messages, the memo and the folder. Answers have to be queued before the click that uses them.
 * View tests work on a view of their own through keys, mouse and clipboard, while command tests
 * call the command directly with a callback in place of the save dialog. Expected reports come
 * from golden files compared byte by byte.
 */
#include "sprinkler/command/compute_command.h"
#include "sprinkler/core/data_file_reader.h"
#include "sprinkler/gui/sprinkler_page.h"
#include "sprinkler/files/gbk_codec.h"
#include "ui/form_builder.h"
#include "ui/report_view.h"

#include "tests/support/platform_fonts.h"
#include "tests/support/scripted_services.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <thread>
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// These two texts are the first line of a failure message. Where a cause is known, the expected
// message goes on after a "\r" with the place or the reason.
const QString DataFileFailure = QStringLiteral("请仔细检查原数据文件是否有误");
const QString ReportFileFailure = QStringLiteral("请检查输出文件是否有误");

// HC_TEST_DATA has to be a string literal, since it is joined to the folder name by the
// preprocessor. A missing fixture ends the whole run through qFatal instead of failing a single
// test.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(HC_TEST_DATA "/sprinkler/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// A missing file and an empty one both give empty bytes, so only a comparison with non-empty bytes
// also proves that the file exists.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens without text mode, so the line ends in the bytes reach the disk unchanged on any platform.
// An existing file of that name is emptied first.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// What the memo shows of a text file: its lines, without the last line end.
QString shownLines(QString text)
{
    // CR LF has to be joined before the end is looked at, and only one line end is dropped:
    // "a\r\n\r\n" becomes "a\n\n" and then "a\n", which keeps the empty last line. A lone CR is
    // left as it is.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

// Through the program's own GBK codec: Qt's converters have no GBK on Windows.
QString decodedGbk(const QByteArray& bytes)
{
    // Text that cannot be converted comes back empty, so a comparison with a real report then
    // fails instead of stopping the run.
    return QString::fromStdString(sprinkler::gbkToUtf8Replacing(bytes.toStdString()).value_or(std::string()));
}

#ifndef _WIN32
// Limits the size of any file this process writes, as a full disk would; a
// write beyond it fails instead of raising the signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // The signal is ignored before the limit is lowered, and the destructor lifts the limit
        // before it restores the handler. In the other order a write in between could end the
        // process by SIGXFSZ.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the previous values leaves the hard limit alone. Lowering that too would
        // keep an ordinary process from raising the limit again in the destructor.
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another limit's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// Feeds a text into a FIFO from a thread of its own, as another program
// would: it waits for a reader to open the FIFO, writes the text and closes
// it. It gives up when no reader comes.
class FifoWriter {
public:
    // The thread gets its own copies of the path and the text, so the caller's may go away while
    // it runs.
    FifoWriter(const QString& path, QByteArray text) : thread_([this, path, text] { feed(path, text); }) {}
    ~FifoWriter()
    {
        // Setting the flag ends a wait for a reader that never came. The join is needed in either
        // case: destroying a thread object that is still joinable terminates the program.
        stop_ = true;
        thread_.join();
    }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

private:
    void feed(const QString& path, const QByteArray& text)
    {
        const QByteArray name = QFile::encodeName(path);
        int fifo = -1;
        while (fifo < 0 && !stop_) {
            // With O_NONBLOCK, opening a FIFO for writing fails at once while nobody reads it. A
            // blocking open would wait inside the system, where stop_ cannot reach it, and the
            // destructor's join would hang.
            fifo = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fifo < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (fifo < 0) return;
        ::fcntl(fifo, F_SETFL, 0);
        // The descriptor is back in blocking mode here, so a text larger than the pipe's buffer
        // waits for the reader instead of being cut short.
        [[maybe_unused]] const ssize_t written = ::write(fifo, text.constData(), static_cast<size_t>(text.size()));
        ::close(fifo);
    }

    // Declared before thread_ because members are initialised in this order and the new thread
    // reads the flag straight away.
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};
#endif

// The page's memo font on a view of the memo's size, shown.
std::unique_ptr<ReportView> shownView(std::string text)
{
    // The view has no parent, so it is a window of its own, and it closes when the caller's
    // pointer goes out of scope.
    auto view = std::make_unique<ReportView>();
    view->setFont(form::songtiFont(12));
    view->resize(605, 280);
    view->setText(std::move(text));
    view->show();
    return view;
}

// Where the character at `column` of line `line` stands in the view, the
// view scrolled to its start; every character of these tests is ASCII.
QPoint characterPoint(const ReportView& view, int line, int column)
{
    const QFontMetricsF metrics(view.font());
    const int lineHeight = qCeil(metrics.height());
    return QPoint(ReportView::TextMargin + qRound(column * metrics.horizontalAdvance(QLatin1Char('0'))) + 1,
                  ReportView::TextMargin + line * lineHeight + lineHeight / 2);
}

QString clipboardAfterCopy(ReportView& view)
{
    // Cleared first, so that an empty result means the copy put nothing there, and text left by an
    // earlier check cannot pass for a copy.
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(&view, QKeySequence::Copy);
    return QGuiApplication::clipboard()->text();
}

}  // namespace

// Each test works in a fresh folder that is also the current folder, so that
// the names typed in the save dialog are plain names, as in the golden report.
class TestSprinklerPage : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before and cleanup after each test function, and again for each data row,
    // so no row sees the files or answers of another.
    void init();
    void cleanup();

    void buildsPage();
    void computesWorkedExample();
    void alignsReportColumns();
    void showsDataFile_data();
    void showsDataFile();
    void keepsEverythingWhenOpenIsCancelled();
    void reportsUnreadableDataFile();
    void reportsDataFileFailures_data();
    void reportsDataFileFailures();
    void savesUnderConfirmedName_data();
    void savesUnderConfirmedName();
    void keepsEarlierFileWhenWriteFails();
    void writesNothingForOperatingAreaZero_data();
    void writesNothingForOperatingAreaZero();
    void writesNothingIntoMissingFolder();
    void refusesTheDataFileAsReport();
    void reportsSpecialDataFiles_data();
    void reportsSpecialDataFiles();
    void listsBranchLinesLeftOut();

    void viewSplitsLines_data();
    void viewSplitsLines();
    void viewSelectsWithKeys_data();
    void viewSelectsWithKeys();
    void viewSelectsWithMouse();
    void viewCopiesFromMenu();
    void viewShowsLongReportWhole();

    void commandFormsGoldenReport();
    void commandFormsReportWithoutFile();
    void commandStops_data();
    void commandStops();
    void listsUnattachedBranches_data();
    void listsUnattachedBranches();

private:
    // Gives an absolute path, which does not depend on the current folder.
    QString path(const QString& name) const { return QDir(folder_->path()).filePath(name); }
    // Opens a data file of the given text through the page's open command.
    void openDataFile(const QByteArray& text, const QString& name = QStringLiteral("data.txt"));
    // Hidden files are included so that a leftover temporary file would show up. Subfolders are
    // not listed, so tests may create them without changing the count.
    QStringList folderEntries() const { return QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden); }
    // What the memo shows: its lines, one a line.
    QString memoText() const { return page_->Memo4->lines().join(QLatin1Char('\n')); }

    // The page is built on the services and is therefore declared after them: members are
    // destroyed in reverse order, so the page goes first even without cleanup.
    std::unique_ptr<QTemporaryDir> folder_;
    QString previousFolder_;
    std::unique_ptr<ScriptedServices> services_;
    std::unique_ptr<SprinklerPage> page_;
};

void TestSprinklerPage::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // Has to be read before the change of folder, since cleanup returns there.
    previousFolder_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder_->path()));
    services_ = std::make_unique<ScriptedServices>();
    page_ = std::make_unique<SprinklerPage>(*services_);
}

void TestSprinklerPage::cleanup()
{
    // The page goes before the services it was given.
    page_.reset();
    services_.reset();
    // The process leaves the temporary folder before it is deleted, because Windows does not
    // remove a folder that is some process's current one.
    QDir::setCurrent(previousFolder_);
    folder_.reset();
}

void TestSprinklerPage::openDataFile(const QByteArray& text, const QString& name)
{
    writeFile(path(name), text);
    // Queued before the click, as the open command asks for the name while click() is still
    // running.
    services_->openAnswers.push_back(path(name));
    page_->BitBtn2->click();
}

void TestSprinklerPage::buildsPage()
{
    SprinklerPage& page = *page_;
    QCOMPARE(page.objectName(), "TabSheet3");
    // The positions are fixed pixel values. The memo begins at y 45, below the buttons, which end
    // at 15 + 25 = 40, and it ends at 45 + 280 = 325, inside the box's 327.
    QCOMPARE(page.GroupBox11->geometry(), QRect(0, 0, 609, 327));
    QCOMPARE(page.BitBtn2->objectName(), "BitBtn2");
    QCOMPARE(page.BitBtn2->text(), "打开数据文件");
    QCOMPARE(page.BitBtn2->geometry(), QRect(16, 15, 75, 25));
    QCOMPARE(page.BitBtn3->objectName(), "BitBtn3");
    QCOMPARE(page.BitBtn3->text(), "计    算");
    QCOMPARE(page.BitBtn3->geometry(), QRect(118, 15, 74, 25));
    QCOMPARE(page.Memo4->objectName(), "Memo4");
    QCOMPARE(page.Memo4->geometry(), QRect(2, 45, 605, 280));
    // Read-only: typing changes nothing.
    QTest::keyClicks(page.Memo4, QStringLiteral("10 160"));
    QVERIFY(memoText().isEmpty());
    QVERIFY(memoText().isEmpty());
    QCOMPARE(page.Memo4->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // A vertical bar that is always there keeps the width left for text the same for short and
    // long reports, which the width check in alignsReportColumns relies on.
    QCOMPARE(page.Memo4->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(page.Memo4->font().pixelSize(), 12);
    QVERIFY(page.DataFileName.isEmpty());
    QVERIFY(page.ResultFileName.isEmpty());
}

void TestSprinklerPage::computesWorkedExample()
{
    const QByteArray data = fixture(QStringLiteral("worked_example.txt"));
    openDataFile(data);
    QCOMPARE(page_->DataFileName, path("data.txt"));
    // The memo shows the file's text but not its last line end, hence the comparison through
    // shownLines.
    QCOMPARE(memoText(), shownLines(QString::fromLatin1(data)));

    // One entry is the list of names typed into one save dialog. The name here has no extension,
    // and the page completes it to report.dat.
    services_->saveAnswers.push_back({QStringLiteral("report")});
    page_->BitBtn3->click();

    QVERIFY2(services_->boxes.empty(), qPrintable(services_->informationTexts().join('|')));
    QCOMPARE(page_->ResultFileName, "report.dat");
    const QByteArray golden = fixture(QStringLiteral("worked_example_report.dat"));
    // The report's name is relative, so the file lands in the current folder, which init made the
    // same folder that path() points into.
    QCOMPARE(contents(path("report.dat")), golden);
    // The file holds GBK bytes while the memo holds decoded text, so the golden report is decoded
    // before it is compared.
    QCOMPARE(memoText(), shownLines(decodedGbk(golden)));

    QCOMPARE(services_->openDialogs.size(), 1u);
    QCOMPARE(services_->openDialogs[0].title, "打开数据文件");
    QCOMPARE(services_->openDialogs[0].filter, "数据文件(*.txt)");
    QCOMPARE(services_->saveDialogs.size(), 1u);
    QCOMPARE(services_->saveDialogs[0].title, "计算结果保存为");
    QCOMPARE(services_->saveDialogs[0].filter, "数据文件(*.dat)");
}

// In the memo's font a Chinese character is two ASCII widths, so the
// headings stand over their columns, and the widest report line, the
// 96-dash rule, fits the memo without wrapping.
void TestSprinklerPage::alignsReportColumns()
{
    // The widths below hold only for a font that really has Chinese characters at twice the ASCII
    // width.
    HC_SKIP_WITHOUT_REAL_FONTS();
    page_->show();
    // The viewport's width is settled only when the page is laid out and shown, so it is read
    // after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
    const QFontMetrics metrics(page_->Memo4->font());
    const int ascii = metrics.horizontalAdvance(QLatin1Char('0'));
    // Four Chinese characters of two widths each make 8.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("起点压力")), 8 * ascii);
    // The heading has 36 Chinese characters, 72 widths, and 23 ASCII characters, the K and 22
    // spaces, which makes 95: one less than the rule of 96 dashes.
    QCOMPARE(metrics.horizontalAdvance(
                 QStringLiteral("起点 终点 起点压力  K  节点流量 管道流量  管长  当量长度  管径  水力坡降  流速   损失  终点压力")),
             95 * ascii);
    // The margin is taken off on both sides. The viewport is already without the scroll bar and
    // the frame.
    const int room = page_->Memo4->viewport()->width() - 2 * ReportView::TextMargin;
    QVERIFY2(metrics.horizontalAdvance(QString(96, QLatin1Char('-'))) <= room, qPrintable(QString::number(room)));
}

void TestSprinklerPage::showsDataFile_data()
{
    // The first two rows carry one remark in two encodings and expect the same text. The page is
    // told nothing about the encoding and has to find it from the bytes.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8 remark") << QByteArray("10 160 作用面积\r\n1 80 25 3.5 1.2 2\r\n")
                                  << "10 160 作用面积\n1 80 25 3.5 1.2 2";
    QTest::newRow("GBK remark") << QByteArray("10 160 \xd7\xf7\xd3\xc3\xc3\xe6\xbb\xfd\r\n1 80 25 3.5 1.2 2\r\n")
                                << "10 160 作用面积\n1 80 25 3.5 1.2 2";
    QTest::newRow("LF line ends") << QByteArray("10 160\n1 80 25 3.5 1.2 2\n") << "10 160\n1 80 25 3.5 1.2 2";
    // A CR alone also ends a line, and the last line needs no line end to be shown.
    QTest::newRow("CR line ends") << QByteArray("10 160\r1 80 25 3.5 1.2 2") << "10 160\n1 80 25 3.5 1.2 2";
}

void TestSprinklerPage::showsDataFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    openDataFile(file);
    QVERIFY(services_->boxes.empty());
    QCOMPARE(memoText(), shown);
}

void TestSprinklerPage::keepsEverythingWhenOpenIsCancelled()
{
    openDataFile("10 160\r\n");
    // An empty name stands for a cancelled dialog.
    services_->openAnswers.push_back(QString());
    page_->BitBtn2->click();
    QCOMPARE(page_->DataFileName, path("data.txt"));
    QCOMPARE(memoText(), "10 160");
    QVERIFY(services_->boxes.empty());
}

// The name is taken before the file is loaded; the memo, cleared first,
// stays empty, and the error goes to the general error report.
void TestSprinklerPage::reportsUnreadableDataFile()
{
    // Loads a good file first, so that the emptied memo and the changed name below are visible
    // effects of the second, failing open.
    openDataFile("10 160\r\n");
    services_->openAnswers.push_back(path("missing.txt"));
    page_->BitBtn2->click();
    QCOMPARE(page_->DataFileName, path("missing.txt"));
    QVERIFY(memoText().isEmpty());
    // The system's own form of the name: backslashes on Windows.
    QCOMPARE(services_->errorTexts(),
             QStringList{"Cannot open file \"" + QDir::toNativeSeparators(path("missing.txt")) + "\"."});
}

void TestSprinklerPage::reportsDataFileFailures_data()
{
    // When this is false the page is left without a data file name, and the columns about the
    // file's content have no effect.
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("removedAfterOpening");
    QTest::addColumn<QString>("message");

    QTest::newRow("no data file chosen") << false << QByteArray() << false << DataFileFailure;
    // An empty file and a required pressure of 0 share this message, because missing numbers at
    // the head of the file are read as 0.
    const QString noPressure = DataFileFailure + "\r数据文件开头：最不利点所需压力须大于0（空文件读作0）";
    QTest::newRow("empty data file") << true << QByteArray() << false << noPressure;
    // The calculation reads the file again from disk, so the text still held in the memo does not
    // help once the file is gone.
    QTest::newRow("data file removed after opening")
        << true << fixture(QStringLiteral("worked_example.txt")) << true << DataFileFailure;
    QTest::newRow("required pressure 0") << true << QByteArray("0 160\r\n1 80 25 3.5 1.2 2\r\n") << false
                                         << noPressure;
    QTest::newRow("first segment without sprinkler or branch line, with its line")
        << true << QByteArray("10 160\r\n1 0 25 3.5 1.2 2\r\n") << false
        << DataFileFailure + "\r第2行，节点1→2的管段：起点没有喷头，也没有支管在此接入，管段没有流量";
    QTest::newRow("nominal diameter 0, with its line")
        << true << QByteArray("10 160\r\n1 80 25 3.5 1.2 2\r\n3 80 0 3.5 1.2 1\r\n") << false
        << DataFileFailure + "\r第3行，节点3→1的管段：管径须大于0";
    // Columns count from 1: in "1 80 25.0" the 1 is column 1, 80 starts at column 3 and 25.0 at
    // column 6.
    QTest::newRow("decimal point in a diameter, with its place")
        << true << QByteArray("10 160\r\n1 80 25.0 3.5 1.2 2\r\n") << false
        << DataFileFailure + "\r第2行第6列的“25.0”不是有效的整数";
    // Numbers after a complete segment begin the next one even on the same line. Here 80 and 32 do
    // so and the file then ends. The line has 23 characters, so the place given is column 24, just
    // past the last one.
    QTest::newRow("segment cut short, with its place")
        << true << QByteArray("10 160\r\n1 80 25 3.5 1.2 2 80 32") << false
        << DataFileFailure + "\r第2行第24列：文件在一个管段的中途结束";
}

// Nothing is written, no save dialog is shown, and the memo keeps what it showed.
void TestSprinklerPage::reportsDataFileFailures()
{
    QFETCH(bool, opened);
    QFETCH(QByteArray, file);
    QFETCH(bool, removedAfterOpening);
    QFETCH(QString, message);

    if (opened) openDataFile(file);
    if (removedAfterOpening) QVERIFY(QFile::remove(path("data.txt")));
    const QString shownBefore = memoText();
    const QStringList filesBefore = folderEntries();
    // Queued although no dialog is expected: if one did open, it would get a usable name, and the
    // checks on dialogs and files below would show it.
    services_->saveAnswers.push_back({QStringLiteral("report")});

    page_->BitBtn3->click();

    // The whole list is compared, so a second message would fail the test as well.
    QCOMPARE(services_->informationTexts(), QStringList{message});
    QVERIFY(services_->errorTexts().isEmpty());
    QVERIFY(services_->saveDialogs.empty());
    QCOMPARE(memoText(), shownBefore);
    QCOMPARE(folderEntries(), filesBefore);
}

void TestSprinklerPage::savesUnderConfirmedName_data()
{
    QTest::addColumn<QStringList>("existing");
    // The names typed one after another into a single dialog. When they run out the dialog counts
    // as cancelled, and an empty list is a dialog cancelled at once.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("answers");  // the answers to the replace question, y or n
    QTest::addColumn<QString>("written");  // empty: nothing written
    QTest::addColumn<QStringList>("questions");

    QTest::newRow("name without extension gets .dat") << QStringList() << QStringList{"report"} << "" << "report.dat"
                                                      << QStringList();
    QTest::newRow("other extension is kept") << QStringList() << QStringList{"report.txt"} << "" << "report.txt"
                                             << QStringList();
    // A final dot counts as an extension, though nothing follows it, so no .dat is added.
    QTest::newRow("name ending in a dot is kept") << QStringList() << QStringList{"report."} << "" << "report."
                                                  << QStringList();
    // Only the last part of the path is searched for a dot. Otherwise the dot in run.1 would leave
    // the report without .dat.
    QTest::newRow("dot in a folder name is no extension")
        << QStringList() << QStringList{"run.1/report"} << "" << "run.1/report.dat" << QStringList();
    // The question names report.dat, so the extension is added before the check for an existing
    // file. A check for "report" would find nothing to replace.
    QTest::newRow("existing file replaced after Yes")
        << QStringList{"report.dat"} << QStringList{"report"} << "y" << "report.dat"
        << QStringList{"report.dat已经存在,替换？"};
    // The name old becomes old.dat, which exists, and the answer n sends the user back to the same
    // dialog. The second name becomes new.dat, which is free, so only one question is asked.
    QTest::newRow("No keeps the dialog open for another name")
        << QStringList{"old.dat"} << QStringList{"old", "new"} << "n" << "new.dat"
        << QStringList{"old.dat已经存在,替换？"};
    QTest::newRow("cancel after No writes nothing")
        << QStringList{"old.dat"} << QStringList{"old"} << "n" << "" << QStringList{"old.dat已经存在,替换？"};
    QTest::newRow("cancelled dialog writes nothing") << QStringList() << QStringList() << "" << "" << QStringList();
}

void TestSprinklerPage::savesUnderConfirmedName()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, names);
    QFETCH(QString, answers);
    QFETCH(QString, written);
    QFETCH(QStringList, questions);

    // Made for each row, though only one uses it. It does not disturb the file counts, since
    // folderEntries leaves folders out.
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("run.1")));
    const QByteArray earlier = "earlier report\r\n";
    for (const QString& name : existing) writeFile(path(name), earlier);
    openDataFile(fixture(QStringLiteral("worked_example.txt")));
    const QString dataShown = memoText();
    if (!names.isEmpty()) services_->saveAnswers.push_back(names);
    for (const QChar answer : answers) services_->confirmAnswers.push_back(answer == QLatin1Char('y'));

    page_->BitBtn3->click();

    QCOMPARE(services_->confirmationTexts(), questions);
    QVERIFY(services_->informationTexts().isEmpty());
    // Every file that was not chosen in the end, including one refused with No, has to keep its
    // bytes.
    for (const QString& name : existing) {
        if (name != written) QCOMPARE(contents(path(name)), earlier);
    }
    if (written.isEmpty()) {
        QCOMPARE(memoText(), dataShown);
        // A temporary file left behind would make the count too high.
        QCOMPARE(folderEntries().size(), existing.size() + 1);  // the data file
        return;
    }
    // The first line of the report names the file itself, so the decoded text shows which name the
    // page passed on.
    const QString report = decodedGbk(contents(path(written)));
    // The file's name as the system writes it: with backslashes, and on
    // Windows without a dot at its end.
    QString shownName = QDir::toNativeSeparators(written);
#ifdef _WIN32
    while (shownName.endsWith(QLatin1Char('.'))) shownName.chop(1);
#endif
    QVERIFY2(report.startsWith("结果保存在：" + shownName + "\r\n"), qPrintable(report.left(80)));
    // The page keeps the name with forward slashes, as typed and completed. Only the report's text
    // uses the system's form.
    QCOMPARE(page_->ResultFileName, written);
    QCOMPARE(memoText(), shownLines(report));
}

// The report is written through a temporary file: when the disk fills up
// while it is written, the earlier report stays as it was.
void TestSprinklerPage::keepsEarlierFileWhenWriteFails()
{
#ifdef _WIN32
    QSKIP("a full disk is made with a file size limit of Linux");
#else
    // Kept for a byte comparison at the end, which shows that the replacement the user agreed to
    // did not take place.
    const QByteArray earlier = "earlier report\r\n";
    writeFile(path("report.dat"), earlier);
    openDataFile(fixture(QStringLiteral("worked_example.txt")));
    const QString dataShown = memoText();
    services_->saveAnswers.push_back({QStringLiteral("report")});
    services_->confirmAnswers.push_back(true);
    {
        // Lives in a block of its own so that the limit is lifted before the checks. The data file
        // is written before it, as the limit applies to every file of the process. The report is
        // longer than 256 bytes, so its write fails partway.
        const FileSizeLimit diskNearlyFull(256);
        page_->BitBtn3->click();
    }
    QCOMPARE(services_->informationTexts(),
             QStringList{ReportFileFailure + "\rreport.dat：无法写入（文件夹不存在、没有权限、文件只读或磁盘已满），没有改动任何文件"});
    QCOMPARE(contents(path("report.dat")), earlier);
    QCOMPARE(memoText(), dataShown);
    // The list holds just the two known files, so the partly written temporary file has been
    // removed.
    QCOMPARE(folderEntries(), (QStringList{"data.txt", "report.dat"}));
#endif
}

void TestSprinklerPage::writesNothingForOperatingAreaZero_data()
{
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("no earlier file") << false;
    QTest::newRow("earlier file") << true;
}

// The average intensity divides by the operating area: the report fails
// before any file is touched.
void TestSprinklerPage::writesNothingForOperatingAreaZero()
{
    QFETCH(bool, earlierFile);
    const QByteArray earlier = "earlier report\r\n";
    if (earlierFile) writeFile(path("report.dat"), earlier);
    // The first line holds the required pressure, 10, and the operating area, 0. The segment
    // itself can be calculated, so the failure appears only when the report is formed.
    openDataFile("10 0\r\n1 80 25 3.5 1.2 2\r\n");
    const QString dataShown = memoText();
    services_->saveAnswers.push_back({QStringLiteral("report")});

    page_->BitBtn3->click();

    QCOMPARE(services_->informationTexts(),
             QStringList{ReportFileFailure + "\r原因：数据文件的作用面积为0或过小，无法计算平均喷水强度"});
    QCOMPARE(QFile::exists(path("report.dat")), earlierFile);
    if (earlierFile) QCOMPARE(contents(path("report.dat")), earlier);
    QCOMPARE(memoText(), dataShown);
    // The name is taken as soon as the dialog is answered, so it stays set although the report
    // failed.
    QCOMPARE(page_->ResultFileName, "report.dat");
}

void TestSprinklerPage::writesNothingIntoMissingFolder()
{
    openDataFile(fixture(QStringLiteral("worked_example.txt")));
    // The folder "missing" is not made anywhere in this test, and the last check makes sure the
    // page does not create it either.
    services_->saveAnswers.push_back({QStringLiteral("missing/report")});
    page_->BitBtn3->click();
    QCOMPARE(services_->informationTexts(),
             QStringList{ReportFileFailure + "\r" + QDir::toNativeSeparators(QStringLiteral("missing/report.dat")) +
                         "：无法写入（文件夹不存在、没有权限、文件只读或磁盘已满），没有改动任何文件"});
    QVERIFY(!QDir(path("missing")).exists());
}

// The save dialog refuses the data file itself, by any of its names, and
// stays open for another.
void TestSprinklerPage::refusesTheDataFileAsReport()
{
    const QByteArray data = fixture(QStringLiteral("worked_example.txt"));
    openDataFile(data);
    // The name already has an extension, so it is not turned into data.txt.dat and does mean the
    // data file.
    QStringList names{QStringLiteral("data.txt")};
#ifndef _WIN32
    // On Windows QFile::link makes a shortcut file, not a second name of the file.
    QVERIFY(QFile::link(path("data.txt"), path("link.txt")));
    // A symbolic link has another name but leads to the same file, so comparing names alone would
    // not be enough to refuse it.
    names.append(QStringLiteral("link.txt"));
#endif
    QStringList refusals;
    for (const QString& name : names) refusals.append(name + "是原数据文件，计算结果不能保存为它");
    // All names go into one dialog: the refused ones come first, and "report" is then accepted
    // without the dialog being opened again.
    services_->saveAnswers.push_back(names + QStringList{QStringLiteral("report")});
    page_->BitBtn3->click();
    QCOMPARE(services_->informationTexts(), refusals);
    // Both refused names exist, yet no replace question is asked: the refusal comes first and a
    // Yes could not overrule it.
    QVERIFY(services_->confirmationTexts().isEmpty());
    QCOMPARE(contents(path("data.txt")), data);
    QVERIFY(decodedGbk(contents(path("report.dat"))).startsWith("结果保存在：report.dat\r\n"));
}

void TestSprinklerPage::reportsSpecialDataFiles_data()
{
    QTest::addColumn<QString>("dataFile");  // empty: a FIFO fed with `fed`
    QTest::addColumn<QByteArray>("fed");
    // Reading the null device gives no bytes, so it ends like an empty data file.
    QTest::newRow("device") << QStringLiteral("/dev/null") << QByteArray();
    // The text is well formed, but its only segment has no sprinkler and so no flow. That stops
    // the calculation with the data-file message, which also proves that the FIFO was read.
    QTest::newRow("FIFO") << QString() << QByteArray("10 160\r\n1 0 25 3.5 1.2 2\r\n");
}

// A data file that is a device or a FIFO ends with the data-file message,
// before any dialog.
void TestSprinklerPage::reportsSpecialDataFiles()
{
#ifdef _WIN32
    QSKIP("devices and FIFOs of Linux");
#else
    QFETCH(QString, dataFile);
    QFETCH(QByteArray, fed);
    std::unique_ptr<FifoWriter> writer;
    if (dataFile.isEmpty()) {
        dataFile = path("data.txt");
        QCOMPARE(::mkfifo(QFile::encodeName(dataFile).constData(), 0600), 0);
        // Started before the calculation, because opening a FIFO for reading waits until a writer
        // opens it too.
        writer = std::make_unique<FifoWriter>(dataFile, fed);
    }
    // Set directly instead of through the open command: that would load the file into the memo,
    // and a FIFO gives its text only once.
    page_->DataFileName = dataFile;
    services_->saveAnswers.push_back({QStringLiteral("report")});

    // The handler is called directly, and it returns true even though the calculation ended with a
    // message.
    QVERIFY(page_->BitBtn3Click());
    // Joins the writer's thread before the checks. If the page had not opened the FIFO, this also
    // ends the thread's wait.
    writer.reset();

    const QStringList messages = services_->informationTexts();
    QCOMPARE(messages.size(), 1);
    // Only the start is compared, since the detail after it differs between the two rows.
    QVERIFY2(messages[0].startsWith(DataFileFailure), qPrintable(messages[0]));
    QVERIFY(services_->errorTexts().isEmpty());
    QVERIFY(services_->saveDialogs.empty());
#endif
}

// After the report is saved, one box lists the branch lines that joined
// nothing; the report itself is the report of the network without them.
void TestSprinklerPage::listsBranchLinesLeftOut()
{
    const QByteArray data = fixture(QStringLiteral("worked_example_mistyped_junction.txt"));
    openDataFile(data);
    services_->saveAnswers.push_back({QStringLiteral("report")});

    QVERIFY(page_->BitBtn3Click());

    QCOMPARE(services_->informationTexts(), QStringList{"以下支管未能连接到管网，计算中已忽略：\r第3行：连接节点 33"});
    const QString report = decodedGbk(contents(path("report.dat")));
    QCOMPARE(memoText(), shownLines(report));
    // A row of the report starts with its two node numbers in this spacing, so the segment from 5
    // to 6 must be absent from the table and not just named in the message.
    QVERIFY(!report.contains(QStringLiteral("  5   6 ")));
}

void TestSprinklerPage::viewSplitsLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lines");
    // An empty text has no lines at all, not one empty line.
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("CR LF, LF and CR") << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    // A line end closes its line and does not open another, so this is one line and not two.
    QTest::newRow("line end at the end") << QByteArray("a\r\n") << QStringList{"a"};
    // Three line ends in a row, CR LF, LF and CR, close three empty lines. Reading CR LF as two
    // ends would give four.
    QTest::newRow("empty lines") << QByteArray("\r\n\n\r") << QStringList{"", "", ""};
    // The first CR is not followed by LF and ends "a" alone. The CR LF after it then ends an empty
    // line.
    QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("long lines, Chinese and tabs")
        << (QByteArray(100, 'x') + "\r\n单位：K—特性系数\tmH2O\r\n")
        << QStringList{QString(100, QLatin1Char('x')), "单位：K—特性系数\tmH2O"};
}

void TestSprinklerPage::viewSplitsLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lines);
    const std::unique_ptr<ReportView> view = shownView(text.toStdString());
    QCOMPARE(view->lineCount(), static_cast<std::size_t>(lines.size()));
    QCOMPARE(view->lines(), lines);
    QTest::keySequence(view.get(), QKeySequence::SelectAll);
    // The copy uses LF whatever the text had, and no line end follows the last line. For the empty
    // text the clipboard stays as cleared.
    QCOMPARE(clipboardAfterCopy(*view), lines.join(QLatin1Char('\n')));
}

void TestSprinklerPage::viewSelectsWithKeys_data()
{
    // The caret starts before the first character of the text set up in viewSelectsWithKeys. A
    // QKeySequence holds at most four key presses, which limits how long a row can be.
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("copied");
    QTest::newRow("Shift+Right twice") << QKeySequence("Shift+Right, Shift+Right") << "起点";
    QTest::newRow("Shift+End") << QKeySequence("Shift+End") << "起点 终点";
    // The caret goes from the start of the first line to the start of the third, so the line end
    // before it is selected too and the copy ends in "\n".
    QTest::newRow("Shift+Down twice") << QKeySequence("Shift+Down, Shift+Down") << "起点 终点\nab\tcd\n";
    QTest::newRow("Down, End, Shift+Left") << QKeySequence("Down, End, Shift+Left") << "d";
    // All five lines fit on one page, and the caret then goes to the end of the last line instead
    // of staying in column 0.
    QTest::newRow("Shift+Page Down") << QKeySequence("Shift+PgDown") << "起点 终点\nab\tcd\n\nxyz\nlast";
    QTest::newRow("Ctrl+End, Shift+Home") << QKeySequence("Ctrl+End, Shift+Home") << "last";
    QTest::newRow("Ctrl+End, Ctrl+Shift+Home")
        << QKeySequence("Ctrl+End, Ctrl+Shift+Home") << "起点 终点\nab\tcd\n\nxyz\nlast";
    QTest::newRow("Ctrl+A") << QKeySequence("Ctrl+A") << "起点 终点\nab\tcd\n\nxyz\nlast";
    // Nothing is selected at the end, so the copy that follows must leave the cleared clipboard
    // empty.
    QTest::newRow("moving drops the selection") << QKeySequence("Shift+Down, Right") << "";
}

void TestSprinklerPage::viewSelectsWithKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, copied);
    // The text mixes CR LF with a lone CR and has an empty third line and a tab, so caret steps
    // over each of these are covered.
    const std::unique_ptr<ReportView> view = shownView("起点 终点\r\nab\tcd\r\n\r\nxyz\rlast");
    QTest::keySequence(view.get(), keys);
    QCOMPARE(view->selectedText(), copied);
    QCOMPARE(clipboardAfterCopy(*view), copied);
}

void TestSprinklerPage::viewSelectsWithMouse()
{
    const std::unique_ptr<ReportView> view = shownView("first\r\nab\tcd\r\n\r\nxyz\r\nlast");
    // Mouse events of a scroll area belong to its viewport, and characterPoint gives its points in
    // the viewport's coordinates.
    QWidget* area = view->viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, characterPoint(*view, 1, 1));
    QTest::mouseMove(area, characterPoint(*view, 3, 2));
    QTest::mouseRelease(area, Qt::LeftButton, {}, characterPoint(*view, 3, 2));
    QCOMPARE(clipboardAfterCopy(*view), "b\tcd\n\nxy");

    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, characterPoint(*view, 4, 2));
    QCOMPARE(clipboardAfterCopy(*view), "b\tcd\n\nxyz\nla");
}

void TestSprinklerPage::viewCopiesFromMenu()
{
    const std::unique_ptr<ReportView> view = shownView("first\r\nlast\r\n");
    auto* copy = view->findChild<QAction*>(QStringLiteral("copySelection"));
    auto* selectAll = view->findChild<QAction*>(QStringLiteral("selectAll"));
    QVERIFY(copy && selectAll);
    QCOMPARE(copy->text(), "复制");
    QCOMPARE(selectAll->text(), "全选");
    // Puts a known text on the clipboard to show that copying without a selection leaves it alone.
    // clipboardAfterCopy would not do here, since it clears the clipboard first.
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), "earlier");
    selectAll->trigger();
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), "first\nlast");
}

// A report of a hundred thousand lines: the view holds it as one buffer,
// shows its first and its last line, and copies it whole.
void TestSprinklerPage::viewShowsLongReportWhole()
{
    constexpr int Lines = 100'000;
    std::string report = "结果保存在：report.dat\r\n";
    // Runs from 1 to Lines - 2, which makes 99,998 lines. With the first and the last line that is
    // exactly 100,000.
    for (int i = 1; i < Lines - 1; ++i) report += "  " + std::to_string(i) + "   " + std::to_string(i + 1) + "  10.00\r\n";
    report += "总流量=5.90L/s\r\n";
    const std::unique_ptr<ReportView> view = shownView(report);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));

    QCOMPARE(view->lineCount(), static_cast<std::size_t>(Lines));
    QCOMPARE(view->line(0), "结果保存在：report.dat");
    QCOMPARE(view->line(Lines - 1), "总流量=5.90L/s");
    QCOMPARE(view->verticalScrollBar()->value(), 0);

    QTest::keySequence(view.get(), QKeySequence::MoveToEndOfDocument);
    QScrollBar* lines = view->verticalScrollBar();
    QCOMPARE(lines->value(), lines->maximum());
    // The scroll bar counts in lines: its value is the first line shown and its page step the
    // lines on a page, so at the bottom the two add up to the whole count and no blank space
    // follows the last line.
    QCOMPARE(lines->value() + lines->pageStep(), Lines);
    // The caret is at the end of the text, so selecting back to the start of the line takes
    // exactly the last line.
    QTest::keySequence(view.get(), QKeySequence::SelectStartOfLine);
    QCOMPARE(clipboardAfterCopy(*view), "总流量=5.90L/s");

    QTest::keySequence(view.get(), QKeySequence::SelectAll);
    QString whole = QString::fromStdString(report);
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The view has no line after the final line end, so the copy ends without one.
    whole.chop(1);
    QCOMPARE(clipboardAfterCopy(*view), whole);
}

// The command on its main path writes and returns the golden report, with
// the figures behind its summary line.
void TestSprinklerPage::commandFormsGoldenReport()
{
    int asked = 0;
    sprinkler::SprinklerComputeInput input;
    // The command takes the path as bytes in the system's file name encoding, not as a QString.
    input.dataFile = QFile::encodeName(QStringLiteral(HC_TEST_DATA "/sprinkler/worked_example.txt")).toStdString();
    // Takes the place of the save dialog. The counter shows that the command asks for a name just
    // once.
    input.chooseReportName = [&]() -> std::optional<std::string> {
        ++asked;
        // Given without an extension. The command itself completes it to report.dat, so this does
        // not depend on the page.
        return "report";
    };
    const sprinkler::SprinklerComputeOutcome result = sprinkler::SprinklerComputeCommand(input);

    QVERIFY(result.succeeded());
    QCOMPARE(asked, 1);
    QCOMPARE(result.reportFile, "report.dat");
    const QByteArray golden = fixture(QStringLiteral("worked_example_report.dat"));
    QCOMPARE(contents(path("report.dat")), golden);
    QCOMPARE(QString::fromStdString(result.report), decodedGbk(golden));
    QVERIFY(result.outcome.outputs.empty());
    QVERIFY(result.unattached.empty());
    QVERIFY(result.figures);
    const sprinkler::ReportFigures& figures = *result.figures;
    QCOMPARE(figures.mostUnfavourableNode, std::optional<std::int32_t>(1));
    // Figures are compared as text with two decimals, the form the report's summary line uses, so
    // digits beyond these do not matter.
    QCOMPARE(QString::number(figures.totalFlow, 'f', 2), "5.90");
    QCOMPARE(figures.operatingArea, 160.0);
    QCOMPARE(QString::number(figures.averageIntensity, 'f', 2), "2.21");
    // The flow is per second and the intensity per minute, hence the 60: 5.90 / 160 * 60 is about
    // 2.21.
    QCOMPARE(figures.averageIntensity, figures.totalFlow / 160 * 60);
    QCOMPARE(QString::number(figures.inletPressure, 'f', 2), "22.59");
}

// For standard output the report is formed for the name as given, and no
// file is touched.
void TestSprinklerPage::commandFormsReportWithoutFile()
{
    sprinkler::SprinklerComputeInput input;
    input.dataFile = QFile::encodeName(QStringLiteral(HC_TEST_DATA "/sprinkler/worked_example.txt")).toStdString();
    // A name given this way is used unchanged, without .dat, and no chooser is set, so nothing is
    // asked.
    input.reportName = "标准输出";
    input.writeFile = false;
    const sprinkler::SprinklerComputeOutcome result = sprinkler::SprinklerComputeCommand(input);

    QVERIFY(result.succeeded());
    QCOMPARE(result.reportFile, "标准输出");
    // Only the line with the file's name may differ from the golden report, so the expected text
    // is made by replacing that name.
    QString expected = decodedGbk(fixture(QStringLiteral("worked_example_report.dat")));
    expected.replace(QStringLiteral("结果保存在：report.dat"), QStringLiteral("结果保存在：标准输出"));
    QCOMPARE(QString::fromStdString(result.report), expected);
    // The data file is read from the test data folder, so the working folder has to be completely
    // empty.
    QCOMPARE(folderEntries(), QStringList());
}

void TestSprinklerPage::commandStops_data()
{
    // The last two columns show how far the command got: a bad data file stops it before the name
    // is asked for, while an operating area of 0 stops it after the name is known.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("chooserRunsOutOfMemory");
    QTest::addColumn<bool>("error");  // the general error report, else the page's message
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("asked");   // how often the report's name was asked for
    QTest::addColumn<QString>("reportFile");

    QTest::newRow("data allow no solution: before the dialog")
        << QByteArray("0 160\r\n1 80 25 3.5 1.2 2\r\n") << false << false
        << DataFileFailure + "\r数据文件开头：最不利点所需压力须大于0（空文件读作0）" << 0 << "";
    QTest::newRow("number that does not convert, with its place")
        << QByteArray("10 160\r\n1 80 25.0 3.5 1.2 2\r\n") << false << false
        << DataFileFailure + "\r第2行第6列的“25.0”不是有效的整数" << 0 << "";
    QTest::newRow("operating area 0: after the dialog, nothing written")
        << QByteArray("10 0\r\n1 80 25 3.5 1.2 2\r\n") << false << false
        << ReportFileFailure + "\r原因：数据文件的作用面积为0或过小，无法计算平均喷水强度" << 1 << "report.dat";
    // The chooser throws here. The exception must not leave the command but come back as a stop
    // marked as an error, and the report's name stays empty because none was returned.
    QTest::newRow("out of memory in the dialog: general error")
        << fixture(QStringLiteral("worked_example.txt")) << true << true << "Out of memory." << 1 << "";
}

void TestSprinklerPage::commandStops()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, chooserRunsOutOfMemory);
    QFETCH(bool, error);
    QFETCH(QString, text);
    QFETCH(int, asked);
    QFETCH(QString, reportFile);

    writeFile(path("data.txt"), data);
    int timesAsked = 0;
    sprinkler::SprinklerComputeInput input;
    input.dataFile = QFile::encodeName(path("data.txt")).toStdString();
    input.chooseReportName = [&]() -> std::optional<std::string> {
        ++timesAsked;
        if (chooserRunsOutOfMemory) throw std::bad_alloc();
        return "report";
    };
    const sprinkler::SprinklerComputeOutcome result = sprinkler::SprinklerComputeCommand(input);

    QVERIFY(!result.succeeded());
    QVERIFY(result.outcome.stop);
    QCOMPARE(result.outcome.stoppedByError(), error);
    QCOMPARE(QString::fromStdString(result.outcome.stop->text), text);
    QCOMPARE(timesAsked, asked);
    QCOMPARE(QString::fromStdString(result.reportFile), reportFile);
    // Whatever the reason for the stop, no partial report or figures come back, so a caller cannot
    // show them by mistake.
    QVERIFY(result.report.empty());
    QVERIFY(!result.figures);
    QCOMPARE(folderEntries(), QStringList{"data.txt"});
}

void TestSprinklerPage::listsUnattachedBranches_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shownAtMost");
    QTest::addColumn<QString>("listed");
    const QString heading = QStringLiteral("以下支管未能连接到管网，计算中已忽略：");
    // With nothing left out the text is empty, without even the heading, so a caller can tell that
    // there is nothing to show.
    QTest::newRow("none") << 0 << 20 << "";
    QTest::newRow("two") << 2 << 20 << heading + "\r第3行：连接节点 100\r第4行：连接节点 101";
    // Of 5 branches 2 are listed, and the last line gives the number of the rest, 5 - 2 = 3.
    QTest::newRow("more than shown") << 5 << 2 << heading + "\r第3行：连接节点 100\r第4行：连接节点 101\r……另有3条支管";
}

void TestSprinklerPage::listsUnattachedBranches()
{
    QFETCH(int, count);
    QFETCH(int, shownAtMost);
    QFETCH(QString, listed);
    std::vector<sprinkler::UnattachedBranch> unattached;
    for (int i = 0; i < count; ++i) unattached.push_back({3 + i, 100 + i});
    QCOMPARE(QString::fromStdString(
                 sprinkler::UnattachedBranchesText(unattached, static_cast<std::size_t>(shownAtMost))),
             listed);
}

// The test class is declared in a source file and not in a header, so its generated meta-object
// code has to be included below, after the class is complete.
QTEST_MAIN(TestSprinklerPage)
#include "tst_sprinkler_page.moc"
