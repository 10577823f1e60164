#include "sprinkler/sprinkler_page.h"
#include "ui/report_view.h"

#include "tests/support/scripted_services.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

const QString DataFileFailure = QStringLiteral("请仔细检查原数据文件是否有误");
const QString ReportFileFailure = QStringLiteral("请检查输出文件是否有误");

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(HC_TEST_DATA "/sprinkler/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// What the memo shows of a text file: its lines, without the last line end.
QString shownLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

QString decodedGbk(const QByteArray& bytes)
{
    QStringDecoder fromGbk("GBK");
    return fromGbk.decode(bytes);
}

// Limits the size of any file this process writes, as a full disk would; a
// write beyond it fails instead of raising the signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace

// Each test works in a fresh folder that is also the current folder, so that
// the names typed in the save dialog are plain names, as in the golden report.
class TestSprinklerPage : public QObject {
    Q_OBJECT
private slots:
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

private:
    QString path(const QString& name) const { return QDir(folder_->path()).filePath(name); }
    // Opens a data file of the given text through the page's open command.
    void openDataFile(const QByteArray& text, const QString& name = QStringLiteral("data.txt"));
    QStringList folderEntries() const { return QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden); }
    // What the memo shows: its lines, one a line.
    QString memoText() const { return page_->Memo4->lines().join(QLatin1Char('\n')); }

    std::unique_ptr<QTemporaryDir> folder_;
    QString previousFolder_;
    std::unique_ptr<ScriptedServices> services_;
    std::unique_ptr<SprinklerPage> page_;
};

void TestSprinklerPage::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    previousFolder_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder_->path()));
    services_ = std::make_unique<ScriptedServices>();
    page_ = std::make_unique<SprinklerPage>(*services_);
}

void TestSprinklerPage::cleanup()
{
    page_.reset();
    services_.reset();
    QDir::setCurrent(previousFolder_);
    folder_.reset();
}

void TestSprinklerPage::openDataFile(const QByteArray& text, const QString& name)
{
    writeFile(path(name), text);
    services_->openAnswers.push_back(path(name));
    page_->BitBtn2->click();
}

void TestSprinklerPage::buildsPage()
{
    SprinklerPage& page = *page_;
    QCOMPARE(page.objectName(), "TabSheet3");
    QCOMPARE(page.GroupBox11->geometry(), QRect(0, 0, 609, 327));
    QCOMPARE(page.BitBtn2->objectName(), "BitBtn2");
    QCOMPARE(page.BitBtn2->text(), "打开数据文件");
    QCOMPARE(page.BitBtn2->geometry(), QRect(16, 15, 75, 25));
    QCOMPARE(page.BitBtn3->objectName(), "BitBtn3");
    QCOMPARE(page.BitBtn3->text(), "计    算");
    QCOMPARE(page.BitBtn3->geometry(), QRect(118, 15, 74, 25));
    QCOMPARE(page.Memo4->objectName(), "Memo4");
    QCOMPARE(page.Memo4->geometry(), QRect(2, 45, 605, 280));
    QVERIFY(page.Memo4->isReadOnly());
    QVERIFY(memoText().isEmpty());
    QCOMPARE(page.Memo4->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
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
    QCOMPARE(memoText(), shownLines(QString::fromLatin1(data)));

    services_->saveAnswers.push_back({QStringLiteral("report")});
    page_->BitBtn3->click();

    QVERIFY2(services_->boxes.empty(), qPrintable(services_->informationTexts().join('|')));
    QCOMPARE(page_->ResultFileName, "report.dat");
    const QByteArray golden = fixture(QStringLiteral("worked_example_report.dat"));
    QCOMPARE(contents(path("report.dat")), golden);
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
    page_->show();
    QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
    const QFontMetrics metrics(page_->Memo4->font());
    const int ascii = metrics.horizontalAdvance(QLatin1Char('0'));
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("起点压力")), 8 * ascii);
    QCOMPARE(metrics.horizontalAdvance(
                 QStringLiteral("起点 终点 起点压力  K  节点流量 管道流量  管长  当量长度  管径  水力坡降  流速   损失  终点压力")),
             95 * ascii);
    const int room = page_->Memo4->viewport()->width() - 2 * ReportView::TextMargin;
    QVERIFY2(metrics.horizontalAdvance(QString(96, QLatin1Char('-'))) <= room, qPrintable(QString::number(room)));
}

void TestSprinklerPage::showsDataFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8 remark") << QByteArray("10 160 作用面积\r\n1 80 25 3.5 1.2 2\r\n")
                                  << "10 160 作用面积\n1 80 25 3.5 1.2 2";
    QTest::newRow("GBK remark") << QByteArray("10 160 \xd7\xf7\xd3\xc3\xc3\xe6\xbb\xfd\r\n1 80 25 3.5 1.2 2\r\n")
                                << "10 160 作用面积\n1 80 25 3.5 1.2 2";
    QTest::newRow("LF line ends") << QByteArray("10 160\n1 80 25 3.5 1.2 2\n") << "10 160\n1 80 25 3.5 1.2 2";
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
    openDataFile("10 160\r\n");
    services_->openAnswers.push_back(path("missing.txt"));
    page_->BitBtn2->click();
    QCOMPARE(page_->DataFileName, path("missing.txt"));
    QVERIFY(memoText().isEmpty());
    QCOMPARE(services_->errorTexts(), QStringList{"Cannot open file \"" + path("missing.txt") + "\"."});
}

void TestSprinklerPage::reportsDataFileFailures_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("removedAfterOpening");
    QTest::addColumn<QString>("message");

    QTest::newRow("no data file chosen") << false << QByteArray() << false << DataFileFailure;
    QTest::newRow("empty data file") << true << QByteArray() << false << DataFileFailure;
    QTest::newRow("data file removed after opening")
        << true << fixture(QStringLiteral("worked_example.txt")) << true << DataFileFailure;
    QTest::newRow("required pressure 0") << true << QByteArray("0 160\r\n1 80 25 3.5 1.2 2\r\n") << false
                                         << DataFileFailure;
    QTest::newRow("first segment without sprinkler or branch line")
        << true << QByteArray("10 160\r\n1 0 25 3.5 1.2 2\r\n") << false << DataFileFailure;
    QTest::newRow("nominal diameter 0") << true << QByteArray("10 160\r\n1 80 0 3.5 1.2 2\r\n") << false
                                        << DataFileFailure;
    QTest::newRow("decimal point in a diameter, with its place")
        << true << QByteArray("10 160\r\n1 80 25.0 3.5 1.2 2\r\n") << false
        << DataFileFailure + "\r第2行第6列的“25.0”不是有效的整数";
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
    services_->saveAnswers.push_back({QStringLiteral("report")});

    page_->BitBtn3->click();

    QCOMPARE(services_->informationTexts(), QStringList{message});
    QVERIFY(services_->errorTexts().isEmpty());
    QVERIFY(services_->saveDialogs.empty());
    QCOMPARE(memoText(), shownBefore);
    QCOMPARE(folderEntries(), filesBefore);
}

void TestSprinklerPage::savesUnderConfirmedName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("answers");  // the answers to the replace question, y or n
    QTest::addColumn<QString>("written");  // empty: nothing written
    QTest::addColumn<QStringList>("questions");

    QTest::newRow("name without extension gets .dat") << QStringList() << QStringList{"report"} << "" << "report.dat"
                                                      << QStringList();
    QTest::newRow("other extension is kept") << QStringList() << QStringList{"report.txt"} << "" << "report.txt"
                                             << QStringList();
    QTest::newRow("name ending in a dot is kept") << QStringList() << QStringList{"report."} << "" << "report."
                                                  << QStringList();
    QTest::newRow("dot in a folder name is no extension")
        << QStringList() << QStringList{"run.1/report"} << "" << "run.1/report.dat" << QStringList();
    QTest::newRow("existing file replaced after Yes")
        << QStringList{"report.dat"} << QStringList{"report"} << "y" << "report.dat"
        << QStringList{"report.dat已经存在,替换？"};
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
    for (const QString& name : existing) {
        if (name != written) QCOMPARE(contents(path(name)), earlier);
    }
    if (written.isEmpty()) {
        QCOMPARE(memoText(), dataShown);
        QCOMPARE(folderEntries().size(), existing.size() + 1);  // the data file
        return;
    }
    const QString report = decodedGbk(contents(path(written)));
    QVERIFY(report.startsWith("结果保存在：" + written + "\r\n"));
    QCOMPARE(page_->ResultFileName, written);
    QCOMPARE(memoText(), shownLines(report));
}

// The report is written through a temporary file: when the disk fills up
// while it is written, the earlier report stays as it was.
void TestSprinklerPage::keepsEarlierFileWhenWriteFails()
{
    const QByteArray earlier = "earlier report\r\n";
    writeFile(path("report.dat"), earlier);
    openDataFile(fixture(QStringLiteral("worked_example.txt")));
    const QString dataShown = memoText();
    services_->saveAnswers.push_back({QStringLiteral("report")});
    services_->confirmAnswers.push_back(true);
    {
        const FileSizeLimit diskNearlyFull(256);
        page_->BitBtn3->click();
    }
    QCOMPARE(services_->informationTexts(), QStringList{ReportFileFailure});
    QCOMPARE(contents(path("report.dat")), earlier);
    QCOMPARE(memoText(), dataShown);
    QCOMPARE(folderEntries(), (QStringList{"data.txt", "report.dat"}));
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
    openDataFile("10 0\r\n1 80 25 3.5 1.2 2\r\n");
    const QString dataShown = memoText();
    services_->saveAnswers.push_back({QStringLiteral("report")});

    page_->BitBtn3->click();

    QCOMPARE(services_->informationTexts(), QStringList{ReportFileFailure});
    QCOMPARE(QFile::exists(path("report.dat")), earlierFile);
    if (earlierFile) QCOMPARE(contents(path("report.dat")), earlier);
    QCOMPARE(memoText(), dataShown);
    QCOMPARE(page_->ResultFileName, "report.dat");
}

void TestSprinklerPage::writesNothingIntoMissingFolder()
{
    openDataFile(fixture(QStringLiteral("worked_example.txt")));
    services_->saveAnswers.push_back({QStringLiteral("missing/report")});
    page_->BitBtn3->click();
    QCOMPARE(services_->informationTexts(), QStringList{ReportFileFailure});
    QVERIFY(!QDir(path("missing")).exists());
}

QTEST_MAIN(TestSprinklerPage)
#include "tst_sprinkler_page.moc"
