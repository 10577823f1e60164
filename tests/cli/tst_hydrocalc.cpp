#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run hydrocalc(const QStringList& arguments, const QString& folder = QString())
{
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(QStringLiteral(HYDROCALC_EXE), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList lines(const QString& text)
{
    QStringList result = text.split('\n');
    if (!result.isEmpty() && result.last().isEmpty()) result.removeLast();
    return result;
}

}  // namespace

class TestHydrocalc : public QObject {
    Q_OBJECT
private slots:
    void supplyDefaults();
    void supplyCases_data();
    void supplyCases();
    void pageTexts_data();
    void pageTexts();
    void jsonOfEachPage_data();
    void jsonOfEachPage();
    void outcomes_data();
    void outcomes();
    void jsonCarriesTheShownValues();
    void sprinklerReportFileIsThePagesBytes();
    void sprinklerReportOnStandardOutput();
    void sprinklerFailures_data();
    void sprinklerFailures();
    void help_data();
    void help();
};

void TestHydrocalc::supplyDefaults()
{
    const Run run = hydrocalc({"supply"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, "");
    const QStringList out = lines(run.out);
    QCOMPARE(out.size(), 11);
    QCOMPARE(out[0], "5.00");
    QCOMPARE(out[1], "水力计算表(q=5.00L/s)");
    QCOMPARE(out[2], "DN25\t11.05\t38050.94");
    QCOMPARE(out[10], "DN150\t0.28\t5.85");
}

void TestHydrocalc::supplyCases_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("category by index") << QStringList{"supply", "--category", "0"} << 0 << "2.60";
    QTest::newRow("category by text") << QStringList{"supply", "--category", "普住（无沐浴设备、大便器、洗涤盆）"} << 0 << "2.60";
    QTest::newRow("flush valves") << QStringList{"supply", "--flush-valve=yes"} << 0 << "6.10";
    QTest::newRow("steel by name, typed flow")
        << QStringList{"supply", "--by-fixture-units=no", "--flow", "1.34", "--material", "Rbjg"} << 3
        << "DN32\t1.41\t1685.38";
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
    const QString shown = lines(run.out).value(line);
    // A text ending in a tab is the beginning of the line.
    if (text.endsWith('\t')) QVERIFY2(shown.startsWith(text), qPrintable(shown));
    else QCOMPARE(shown, text);
}

void TestHydrocalc::pageTexts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("out");
    const QStringList sewerAtThree{"管径(mm)\t300\t400\t500\t600\t700\t800\t900\t1000",
                                   "流量(l/s)\t52.97\t114.07\t206.82\t336.31\t507.30\t724.28\t991.55\t1313.21",
                                   "流速(m/s)\t0.75\t0.91\t1.05\t1.19\t1.32\t1.44\t1.56\t1.67"};
    QTest::newRow("drainage defaults") << QStringList{"drainage"}
                                       << QStringList{"Q=2.38L/s", "Q=5.80L/s  V=1.38m/s  h/D=0.5"};
    QTest::newRow("drainage size presets slope and fullness")
        << QStringList{"drainage", "--material", "铸铁管", "--size", "5"}
        << QStringList{"Q=2.38L/s", "Q=19.71L/s  V=1.00m/s  h/D=0.6"};
    QTest::newRow("drainage fullness as typed") << QStringList{"drainage", "--fullness", "1"}
                                                << QStringList{"Q=2.38L/s", "Q=11.60L/s  V=1.38m/s  h/D=1"};
    QTest::newRow("hydrant defaults") << QStringList{"hydrant"} << QStringList{"流量=5.15(L/s)   消火栓口压力=19.69(m)"};
    QTest::newRow("hydrant rubber-lined hose")
        << QStringList{"hydrant", "--hose-material", "衬胶", "--jet-length", "10"}
        << QStringList{"流量=4.62(L/s)   消火栓口压力=14.47(m)"};
    QTest::newRow("hydrant 13 mm nozzle") << QStringList{"hydrant", "--nozzle", "0"}
                                          << QStringList{"流量=2.56(L/s)   消火栓口压力=19.71(m)"};
    QTest::newRow("storm defaults") << QStringList{"storm"}
                                    << QStringList{"计算结果:", " 设计降雨历时t=10.00分钟", " 设计降雨重现期P= 1.00年",
                                                   " 设计汇水面积F= 1.00(ha)", " 设计径流系数ψ= 0.50",
                                                   " 设计降雨强度q=352.36(L/s.ha)", " 设计雨水流量Q=176.18(L/s)"};
    QTest::newRow("sewer defaults") << QStringList{"sewer"} << sewerAtThree;
    QTest::newRow("sewer slope with blanks") << QStringList{"sewer", "--slope", " 3 "} << sewerAtThree;
    QTest::newRow("sewer slope 3e0") << QStringList{"sewer", "--slope", "3e0"} << sewerAtThree;
}

void TestHydrocalc::pageTexts()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, out);
    const Run run = hydrocalc(arguments);
    QCOMPARE(run.err, "");
    QCOMPARE(run.status, 0);
    QCOMPARE(lines(run.out), out);
}

void TestHydrocalc::jsonOfEachPage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::newRow("drainage design flow") << QStringList{"drainage"} << "designFlow" << 2.38;
    QTest::newRow("drainage capacity") << QStringList{"drainage"} << "capacity" << 5.80;
    QTest::newRow("drainage velocity") << QStringList{"drainage"} << "velocity" << 1.38;
    QTest::newRow("hydrant flow") << QStringList{"hydrant"} << "flow" << 5.15;
    QTest::newRow("hydrant pressure") << QStringList{"hydrant"} << "outletPressure" << 19.69;
    QTest::newRow("storm intensity") << QStringList{"storm", "--return-period", "0.01"} << "intensity" << -172.65;
    QTest::newRow("storm flow") << QStringList{"storm", "--return-period", "0.01"} << "flow" << -86.33;
    QTest::newRow("storm area") << QStringList{"storm", "--area", "2.5"} << "area" << 2.5;
}

void TestHydrocalc::jsonOfEachPage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, field);
    QFETCH(double, value);
    const Run run = hydrocalc(arguments << "--json");
    QCOMPARE(run.status, 0);
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object[field].toDouble(), value);
}

void TestHydrocalc::outcomes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::newRow("page message") << QStringList{"supply", "--fixture-units", "0"} << 1 << "零当量不用计算\n";
    QTest::newRow("guarded reading") << QStringList{"supply", "--fixture-units", "abc"} << 1 << "错了吧\n";
    QTest::newRow("general error report")
        << QStringList{"supply", "--by-fixture-units=no", "--flow", "-1"} << 2 << "Invalid floating point operation.\n";
    QTest::newRow("drainage fault after the design flow")
        << QStringList{"drainage", "--fullness", "1.2"} << 2 << "Invalid floating point operation.\n";
    QTest::newRow("drainage conversion error")
        << QStringList{"drainage", "--qmax", "x"} << 2 << "'x' is not a valid floating point value.\n";
    QTest::newRow("hydrant jet too long") << QStringList{"hydrant", "--jet-length", "40"} << 1
                                          << "充实水柱太大了没有试验数据不能计算\n";
    QTest::newRow("storm first bad box") << QStringList{"storm", "--a1", "0", "--b", "x"} << 1 << "错了吧\n";
    QTest::newRow("storm zero duration") << QStringList{"storm", "--duration", "0"} << 1 << "降雨历时不能等于0\n";
    QTest::newRow("storm log of zero") << QStringList{"storm", "--b", "-10"} << 2
                                       << "Floating point division by zero.\n";
    QTest::newRow("sewer per mille sign") << QStringList{"sewer", "--slope", "3‰"} << 1 << "错了吧\n";
    QTest::newRow("sewer zero slope") << QStringList{"sewer", "--slope", "0"} << 1 << "坡度不能小于等于0\n";
    QTest::newRow("unknown command") << QStringList{"boil"} << 64 << "";
    QTest::newRow("no command") << QStringList{} << 64 << "";
    QTest::newRow("unknown option") << QStringList{"supply", "--colour", "red"} << 64 << "";
    QTest::newRow("no such item") << QStringList{"supply", "--category", "11"} << 64 << "";
    QTest::newRow("no such material") << QStringList{"supply", "--material", "Rbjt"} << 64 << "";
    QTest::newRow("not a switch value") << QStringList{"supply", "--flush-valve", "maybe"} << 64 << "";
    QTest::newRow("stray argument") << QStringList{"supply", "extra"} << 64 << "";
    QTest::newRow("sprinkler without a data file") << QStringList{"sprinkler"} << 64 << "";
}

void TestHydrocalc::outcomes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    const Run run = hydrocalc(arguments);
    QCOMPARE(run.status, status);
    if (status == 64) {
        QCOMPARE(lines(run.err).size(), 1);
        QVERIFY(run.err.contains("--help"));
    } else {
        QCOMPARE(run.err, err);
    }
    if (status != 0) QCOMPARE(run.out, "");
}

void TestHydrocalc::jsonCarriesTheShownValues()
{
    const Run text = hydrocalc({"supply", "--material", "Rbjupvc"});
    const Run json = hydrocalc({"supply", "--material", "Rbjupvc", "--json"});
    QCOMPARE(json.status, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    const QStringList shown = lines(text.out);
    QCOMPARE(object["flowBox"].toString(), shown[0]);
    QCOMPARE(object["caption"].toString(), shown[1]);
    QCOMPARE(object["flow"].toDouble(), 5.0);
    const QJsonArray rows = object["rows"].toArray();
    QCOMPARE(rows.size(), 9);
    for (int row = 0; row < 9; ++row) {
        const QStringList cells = shown[row + 2].split('\t');
        const QJsonObject r = rows[row].toObject();
        QCOMPARE(r["size"].toString(), cells[0]);
        QCOMPARE(r["velocity"].toDouble(), cells[1].toDouble());
        QCOMPARE(r["gradient"].toDouble(), cells[2].toDouble());
    }
}

void TestHydrocalc::sprinklerReportFileIsThePagesBytes()
{
    QTemporaryDir folder;
    const QString data = QStringLiteral(HC_TEST_DATA "/sprinkler/worked_example.txt");
    const Run run = hydrocalc({"sprinkler", data, "-o", "report", "--json"}, folder.path());
    QCOMPARE(run.err, "");
    QCOMPARE(run.status, 0);
    QFile written(folder.filePath("report.dat"));
    QFile golden(QStringLiteral(HC_TEST_DATA "/sprinkler/worked_example_report.dat"));
    QVERIFY(written.open(QIODevice::ReadOnly) && golden.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), golden.readAll());

    const QJsonObject figures = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(figures["mostUnfavourableNode"].toInt(), 1);
    QCOMPARE(figures["totalFlow"].toDouble(), 5.90);
    QCOMPARE(figures["operatingArea"].toDouble(), 160.0);
    QCOMPARE(figures["averageIntensity"].toDouble(), 2.21);
    QCOMPARE(figures["inletPressure"].toDouble(), 22.59);
    QCOMPARE(figures["report"].toString(), "report.dat");
}

void TestHydrocalc::sprinklerReportOnStandardOutput()
{
    const Run run = hydrocalc({"sprinkler", QStringLiteral(HC_TEST_DATA "/sprinkler/worked_example.txt")});
    QCOMPARE(run.status, 0);
    const QStringList out = lines(run.out);
    QCOMPARE(out.size(), 19);
    QCOMPARE(out[0], "结果保存在：标准输出");
    QCOMPARE(out[4], "最不利点是：1");
    QCOMPARE(out[10], "  1   2    10.00   80    1.33     1.33    3.50    1.20     25     0.78    2.51   3.65   13.65 ");
    QCOMPARE(out[17], "总流量=5.90L/s  作用面积=160.00平方米 平均喷水强度=2.21L/min.平方米  总入口压力=22.59m");
    QVERIFY(!run.out.contains('\r'));
}

void TestHydrocalc::sprinklerFailures_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("missing data file") << "no such file.txt" << 1 << "请仔细检查原数据文件是否有误";
    QTest::newRow("decimal point in a diameter") << "10 160\n1 80 25.0 3.5 1.2 2\n" << 1 << "请仔细检查原数据文件是否有误";
    QTest::newRow("no required pressure") << "0 160\n1 80 25 3.5 1.2 2\n" << 1 << "请仔细检查原数据文件是否有误";
    QTest::newRow("operating area 0") << "10 0\n1 80 25 3.5 1.2 2\n" << 1 << "请检查输出文件是否有误";
}

void TestHydrocalc::sprinklerFailures()
{
    QFETCH(QString, data);
    QFETCH(int, status);
    QFETCH(QString, firstLine);
    QTemporaryDir folder;
    QString path = folder.filePath(data);
    if (data.contains('\n')) {
        path = folder.filePath("network.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data.toLatin1());
    }
    for (const QStringList& output : {QStringList{}, QStringList{"-o", "report"}}) {
        const Run run = hydrocalc(QStringList{"sprinkler", path} + output, folder.path());
        QCOMPARE(run.status, status);
        QCOMPARE(lines(run.err).value(0), firstLine);
        QCOMPARE(run.out, "");
        QVERIFY(!QFile::exists(folder.filePath("report.dat")));
    }
}

void TestHydrocalc::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("overall") << QStringList{"--help"}
                             << QStringList{"supply", "drainage", "hydrant", "storm", "sewer", "sprinkler"};
    QTest::newRow("supply") << QStringList{"supply", "--help"}
                            << QStringList{"--fixture-units", "[default: \"100\"]", "--category", "9 (集合宿舍"};
    QTest::newRow("drainage") << QStringList{"drainage", "--help"} << QStringList{"--slope", "--fullness"};
    QTest::newRow("hydrant") << QStringList{"hydrant", "--help"} << QStringList{"--jet-length", "--nozzle"};
    QTest::newRow("storm") << QStringList{"storm", "--help"} << QStringList{"--return-period", "--runoff"};
    QTest::newRow("sewer") << QStringList{"sewer", "--help"} << QStringList{"--slope", "[default: \"3\"]"};
    QTest::newRow("sprinkler") << QStringList{"sprinkler", "--help"} << QStringList{"datafile", "--output", "--json"};
}

void TestHydrocalc::help()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, mentions);
    const Run run = hydrocalc(arguments);
    QCOMPARE(run.status, 0);
    for (const QString& mention : mentions) QVERIFY2(run.out.contains(mention), qPrintable(mention));
}

QTEST_GUILESS_MAIN(TestHydrocalc)
#include "tst_hydrocalc.moc"
