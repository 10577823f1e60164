#include "sections/table_book_section.h"
#include "sections/table_project_share.h"
#include "sections/table_text.h"
#include "sections/table_window.h"
#include "sections/tsv_text.h"
#include "supply_sections/supply_sections_table.h"

#include "app/Unit1.h"
#include "book/core/book_document.h"
#include "project/project_file.h"
#include "project/project_pages.h"

#include "tests/support/hydrocalc_run.h"
#include "tests/support/scripted_services.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using sections::TableInput;
using sections::TableResult;
using sections::TsvRows;

Q_DECLARE_METATYPE(TsvRows)

namespace {

const QString WorkedTable = QStringLiteral(HC_EXAMPLES "/supply-sections.tsv");
const QString RefusalsTable = QStringLiteral(HC_TEST_DATA "/sections/supply_refusals.tsv");

std::string fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

sections::SharedDefinition supplyTable()
{
    return std::make_shared<const sections::TableDefinition>(supply_sections::tableDefinition());
}

TableInput tableOfFile(const QString& path)
{
    TableInput input = sections::startUpInput(*supplyTable());
    input.rows = sections::inputRows(*supplyTable(), fileText(path));
    return input;
}

// The computed cells of every row, as the whole table shows them after the
// columns typed: q, size, v, limit, i, hf, hj, h, Σh and 备注.
QStringList computedLines(const TsvRows& table)
{
    QStringList lines;
    for (std::size_t row = 1; row < table.size(); ++row) {
        QStringList cells;
        for (std::size_t column = 5; column < table[row].size(); ++column)
            cells << QString::fromStdString(table[row][column]);
        lines << cells.join('\t');
    }
    return lines;
}

QStringList gridLines(const QTableWidget& grid, int rows)
{
    QStringList lines;
    for (int row = 0; row < rows; ++row) {
        QStringList cells;
        for (int column = 5; column < grid.columnCount(); ++column)
            cells << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
        lines << cells.join('\t');
    }
    return lines;
}

}  // namespace

class TestSections : public QObject {
    Q_OBJECT

private slots:
    void tabSeparatedText_data();
    void tabSeparatedText();
    void rowsOfAFile_data();
    void rowsOfAFile();
    void workedTableEverywhereAlike();
    void refusedRows();
    void headerThatCannotBeRead();
    void projectKeepsTheTable();
    void pastedBlockGivesTheSameRows();
    void gridEditsAndRows();
};

// ---- Tab-separated text ----

void TestSections::tabSeparatedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TsvRows>("rows");
    QTest::newRow("lines ended by LF") << "a\tb\n1\t2\n" << TsvRows{{"a", "b"}, {"1", "2"}};
    QTest::newRow("CR LF, no ending") << "a\tb\r\n1\t2" << TsvRows{{"a", "b"}, {"1", "2"}};
    QTest::newRow("empty cells kept") << "\t\tx\n" << TsvRows{{"", "", "x"}};
    QTest::newRow("a spreadsheet's quoted cells") << "\"a\tb\"\t\"say \"\"hi\"\"\"\n\"two\nlines\"\tz\n"
                                                   << TsvRows{{"a\tb", "say \"hi\""}, {"two\nlines", "z"}};
    QTest::newRow("a quote inside a cell is a quote") << "5\"\tx\n" << TsvRows{{"5\"", "x"}};
    QTest::newRow("nothing") << "" << TsvRows{};
}

// Read as a spreadsheet copies its cells, and written so that it reads back.
void TestSections::tabSeparatedText()
{
    QFETCH(QString, text);
    QFETCH(TsvRows, rows);
    QCOMPARE(sections::readTsv(text.toStdString()), rows);
    QCOMPARE(sections::readTsv(sections::writeTsv(rows)), rows);
}

void TestSections::rowsOfAFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TsvRows>("rows");
    QTest::newRow("headings as the grid's") << "管段\t当量数N\t流量(L/s)\t管长L(m)\t指定管径\n1-2\t4\t\t3\t\n"
                                            << TsvRows{{"1-2", "4", "", "3", ""}};
    QTest::newRow("columns in another order, by name") << "length\tname\tflow\n3\t1-2\t0.5\n"
                                                       << TsvRows{{"1-2", "", "0.5", "3", ""}};
    QTest::newRow("a copied whole table: the computed columns left aside")
        << "管段\t当量数N\t流量(L/s)\t管长L(m)\t指定管径\tq(L/s)\t管径\t备注\n1-2\t4\t\t3\t\t1.00\tDN32\t\n"
        << TsvRows{{"1-2", "4", "", "3", ""}};
    QTest::newRow("no heading line: the columns in order, short lines filled")
        << "1-2\t4\t\t3\n2-3\t9\n" << TsvRows{{"1-2", "4", "", "3", ""}, {"2-3", "9", "", "", ""}};
    QTest::newRow("blank lines are no rows") << "管段\t管长L(m)\n\n \t \n1-2\t3\n\n"
                                             << TsvRows{{"1-2", "", "", "3", ""}};
}

void TestSections::rowsOfAFile()
{
    QFETCH(QString, text);
    QFETCH(TsvRows, rows);
    QCOMPARE(sections::inputRows(*supplyTable(), text.toStdString()), rows);
}

// ---- The supply table ----

// Six sections of 衬塑钢管 in a hostel (category 9: α = 2.5, k = 0), worked by
// hand from the supply page's formulas:
//   q = 0.2·α·√N, shown to two decimals and read back (as the page does);
//   v = 4Q/(πD²), D the calculation diameter (24, 32.8, 38, 50, 65 mm ...);
//   the smallest size with v within its limit (DN25~DN40 1.2, DN50~DN70 1.5);
//   i = 8.502·Q^1.774/D^4.774 Pa/m; hf = i·L/1000; hj = 30 % hf; h = hf + hj.
// 1-2: q = 0.5·1 = 0.50; DN25 v = 1.1052 ≤ 1.2; i = 640.2733; hf = 1.60068
// 2-3: q = 0.5·2 = 1.00; DN25 v = 2.21 > 1.2, DN32 v = 1.1835; i = 492.8779
// 3-4: q = 1.50; DN40 v = 1.3226 > 1.2, DN50 v = 0.7639 ≤ 1.5; i = 135.2148
// 4-5: q = 2.00 in DN32 as fixed: v = 2.3670 > 1.2, marked; i = 1685.6468
// 5-6: q = 3.00; DN50 v = 1.528 > 1.5, DN70 v = 0.9041; i = 132.1557
// 6-7: the flow 3.2 typed; DN70 v = 0.9643; i = 148.1866
// H2 = 21.36462 kPa; H = 10·10 + H2 + 20 + 100 = 241.36462 kPa.
void TestSections::workedTableEverywhereAlike()
{
    const QStringList expected{
        "0.50\tDN25\t1.11\t1.20\t640.27\t1.601\t0.480\t2.081\t2.081\t",
        "1.00\tDN32\t1.18\t1.20\t492.88\t1.479\t0.444\t1.922\t4.003\t",
        "1.50\tDN50\t0.76\t1.50\t135.21\t0.406\t0.122\t0.527\t4.530\t",
        "2.00\tDN32\t2.37\t1.20\t1685.65\t10.114\t3.034\t13.148\t17.678\t指定管径，流速超限",
        "3.00\tDN70\t0.90\t1.50\t132.16\t1.057\t0.317\t1.374\t19.053\t",
        "3.20\tDN70\t0.96\t1.50\t148.19\t1.778\t0.533\t2.312\t21.365\t",
    };
    const QStringList totals{"管路总水头损失 H2 = 2.081 + 1.922 + 0.527 + 13.148 + 1.374 + 2.312 = 21.365 kPa",
                             "引入管所需压力 H = 10 × 10 + 21.365 + 20 + 100 = 241.365 kPa",
                             "引入管所需压力(MPa) H = 241.365 / 1000 = 0.241 MPa"};
    const sections::SharedDefinition definition = supplyTable();
    const TableInput input = tableOfFile(WorkedTable);
    const TableResult result = definition->compute(input);
    QVERIFY(result.complete());
    const TsvRows whole = sections::tableTsv(*definition, input, result);
    QCOMPARE(computedLines(whole), expected);
    QVERIFY(std::abs(result.totals.at(0).value - 21.36462) < 1e-5);

    // hydrocalc, from the example file as installed.
    const Run run = hydrocalc({"supply-sections", WorkedTable});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    const QStringList printed = lines(run.out);
    QCOMPARE(printed.size(), 1 + 6 + 3);
    QCOMPARE(computedLines(sections::readTsv(run.out.toStdString())).mid(0, 6), expected);
    QCOMPARE(printed.mid(7), totals);
    const Run json = hydrocalc({"supply-sections", "--json", WorkedTable});
    QVERIFY2(json.out.contains("\"inletPressureMPa\": 0.24136"), qPrintable(json.out));

    // The window, opened from 菜单.
    ScriptedServices services;
    TForm1 window(&services);
    window.tableActions().at(0)->trigger();
    TableWindow& table = *window.tableWindow(0);
    table.setInput(input);
    QCOMPARE(gridLines(*table.Grid, 6), expected);
    QCOMPARE(table.Totals->text().split('\n'), totals);

    // The book, as the window's book and as hydrocalc book write it.
    bool found = false;
    for (const book::Calculation& calculation : window.book().calculations) {
        if (calculation.key() != "supply-sections") continue;
        found = true;
        const book::Section section = calculation.section();
        std::vector<std::string> formulas;
        for (const book::Block& block : section.blocks) {
            if (const auto* shown = std::get_if<book::Table>(&block)) {
                // The book leaves out the flow and the size typed, which the
                // computed columns show.
                TsvRows held{shown->heading};
                shown->rows.forEach([&](const book::TableRows::Row& row) {
                    held.push_back(row);
                    held.back().insert(held.back().begin() + 2, "");
                    held.back().insert(held.back().begin() + 4, "");
                });
                QCOMPARE(computedLines(held), expected);
            }
            if (const auto* formula = std::get_if<book::Formula>(&block)) formulas.push_back(formula->title + " " + formula->substituted);
        }
        QCOMPARE(QString::fromStdString(formulas.at(formulas.size() - 3)), totals[0]);
        QCOMPARE(QString::fromStdString(formulas.back()), totals[2]);
    }
    QVERIFY(found);
    // Its PDF, where all fifteen columns must fit the page's width.
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        QTemporaryDir folder;
        const QString pdf = qEnvironmentVariableIsSet("HC_KEEP_BOOK") ? qEnvironmentVariable("HC_KEEP_BOOK")
                                                                      : folder.filePath("book.pdf");
        QVERIFY(window.exportBook(pdf, {"supply-sections"}));
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        // Each row's figures on one line: no column so narrow that a number breaks.
        for (const QString& line : expected) {
            const QString figures = line.section('\t', 0, 8).replace('\t', ' ');
            QVERIFY2(shown.contains(figures), qPrintable(figures));
        }
        QVERIFY(shown.contains("241.365 kPa"));
    }
    const Run html = hydrocalc({"book", "--sections", "supply-sections", "--supply-sections", WorkedTable});
    QCOMPARE(html.status, 0);
    for (const QString& line : expected) QVERIFY2(html.out.contains(line.section('\t', 0, 1).replace('\t', "</td><td>")), qPrintable(line));
    QVERIFY(html.out.contains("241.365 kPa"));
}

// Each row that cannot be computed says why, in its row and column; the
// other rows are computed and the totals say they leave rows out.
void TestSections::refusedRows()
{
    const QStringList expected{
        "第1行 管段：缺少管段名称",
        "第2行 当量数N：不是数字“abc”",
        "第3行 管长L(m)：不能为负数",
        "第4行 指定管径：管材没有这个管径（DN25、DN32、DN40、DN50、DN70、DN80、DN100、DN125、DN150）",
        "第5行 当量数N：零当量不用计算",
        "第7行 当量数N：缺少当量数或流量",
    };
    const sections::SharedDefinition definition = supplyTable();
    const TableInput input = tableOfFile(RefusalsTable);
    const TableResult result = definition->compute(input);
    QStringList problems;
    for (const sections::RowProblem& problem : result.problems)
        problems << QString::fromStdString(sections::problemText(*definition, problem));
    QCOMPARE(problems, expected);
    QVERIFY(!result.complete());
    QCOMPARE(result.rows.at(5).cells.at(supply_sections::SizeResult).text, std::string("DN32"));
    QCOMPARE(result.totals.at(0).text, std::string("1.922 kPa"));

    const Run run = hydrocalc({"supply-sections", RefusalsTable});
    QCOMPARE(run.status, 1);
    QCOMPARE(lines(run.err), expected + QStringList{"合计不完整：有的行未能计算，合计未计入这些行"});
    QVERIFY(lines(run.out).contains("合计不完整：有的行未能计算，合计未计入这些行"));
    const Run json = hydrocalc({"supply-sections", "--json", RefusalsTable});
    QCOMPARE(json.status, 1);
    QVERIFY(json.out.contains("\"complete\": false"));
    QVERIFY(json.out.contains("\"column\": \"length\""));
}

void TestSections::headerThatCannotBeRead()
{
    const Run run = hydrocalc({"supply-sections", "--local-loss", "三成", WorkedTable});
    QCOMPARE(run.status, 1);
    QCOMPARE(lines(run.err).first(), "局部损失占沿程损失(%)：不是数字“三成”");
    const Run refused = hydrocalc({"supply-sections", "--material", "铜管", WorkedTable});
    QCOMPARE(refused.status, 64);  // a usage error
    QVERIFY(refused.err.contains("--material"));
    const Run missing = hydrocalc({"supply-sections", QStringLiteral(HC_TEST_DATA "/sections/no such file.tsv")});
    QCOMPARE(missing.status, 1);
}

// Added to a project from the table's window, saved, and opened again in
// another window: the header and the rows exactly as typed.
void TestSections::projectKeepsTheTable()
{
    TableInput typed = tableOfFile(WorkedTable);
    typed.header[supply_sections::LocalLossField] = "25";
    typed.header[supply_sections::MaterialField] = "Rbjppr";
    typed.rows[1][supply_sections::LengthColumn] = " 3.00 ";
    typed.rows.push_back({"7-8", "abc", "", "1", ""});

    QTemporaryDir folder;
    const QString path = folder.filePath("tables.hcproj");
    {
        ScriptedServices services;
        TForm1 window(&services);
        window.openTable(0).setInput(typed);
        window.projectWindow()->addCurrentPage();
        QCOMPARE(window.projectWindow()->project().calculations.size(), std::size_t{1});
        QCOMPARE(window.projectWindow()->project().calculations[0].page, "supply-sections");
        QVERIFY(!project::saveProject(path.toStdString(), window.projectWindow()->project()));
    }
    ScriptedServices services;
    TForm1 window(&services);
    QVERIFY(window.projectWindow()->openProject(path));
    QCOMPARE(window.projectWindow()->keyResult(0), "H=0.235MPa（不完整）");
    window.projectWindow()->selectCalculation(0);
    window.projectWindow()->openSelected();
    QVERIFY(window.tableWindow(0));
    const TableInput reopened = window.tableWindow(0)->input();
    QCOMPARE(reopened.header, typed.header);
    QCOMPARE(reopened.rows, typed.rows);
}

// A block copied out of a spreadsheet, with its heading line or without,
// fills the grid with the rows the file gives.
void TestSections::pastedBlockGivesTheSameRows()
{
    TableWindow window(supplyTable());
    const std::string text = fileText(WorkedTable);
    window.pasteText(QString::fromStdString(text));
    QCOMPARE(window.input().rows, sections::inputRows(*supplyTable(), text));

    // The whole table copied out pastes back as the same rows.
    TableWindow copy(supplyTable());
    copy.pasteText(window.tableText());
    QCOMPARE(copy.input().rows, window.input().rows);

    // Cells without headings go where the current cell is, the grid growing.
    window.Grid->setCurrentCell(5, supply_sections::LengthColumn);
    window.pasteText("20\tDN80\n7.5\r\n");
    QCOMPARE(window.input().rows.size(), std::size_t{7});
    QCOMPARE(window.input().rows[5], (std::vector<std::string>{"6-7", "", "3.2", "20", "DN80"}));
    QCOMPARE(window.input().rows[6], (std::vector<std::string>{"", "", "", "7.5", ""}));
}

// Every edit recomputes; a cell that cannot be read is tinted and says why,
// and the rest stays computed; rows move and go.
void TestSections::gridEditsAndRows()
{
    TableWindow window(supplyTable());
    window.setInput(tableOfFile(WorkedTable));
    const int size = 5 + supply_sections::SizeResult;
    window.Grid->item(1, supply_sections::LengthColumn)->setText("三");
    QTableWidgetItem* refused = window.Grid->item(1, supply_sections::LengthColumn);
    QCOMPARE(refused->toolTip(), "不是数字“三”");
    QVERIFY(refused->background() != QBrush());
    QCOMPARE(window.Grid->item(1, size)->text(), QString());
    QCOMPARE(window.Grid->item(2, size)->text(), "DN50");
    QVERIFY(window.Totals->text().contains("合计不完整"));
    window.Grid->item(1, supply_sections::LengthColumn)->setText("3.0");
    QCOMPARE(refused->toolTip(), QString());
    QVERIFY(!window.Totals->text().contains("合计不完整"));

    // A header box recomputes as it is typed into.
    auto* localLoss = window.findChild<QLineEdit*>("local-loss");
    QVERIFY(localLoss);
    localLoss->selectAll();
    QTest::keyClicks(localLoss, "0");
    QCOMPARE(window.Grid->item(0, 5 + supply_sections::LocalLossResult)->text(), "0.000");

    window.Grid->setCurrentCell(0, 0);
    window.Grid->selectRow(0);
    window.moveRows(1);
    QCOMPARE(window.input().rows[0][0], "2-3");
    QCOMPARE(window.input().rows[1][0], "1-2");
    QCOMPARE(window.Grid->item(0, 5 + supply_sections::RunningLossResult)->text(),
             window.Grid->item(0, 5 + supply_sections::LossResult)->text());
    window.Grid->clearSelection();
    window.Grid->setCurrentCell(1, 0);
    window.removeRows();
    QCOMPARE(window.input().rows.size(), std::size_t{5});
    QCOMPARE(window.input().rows[1][0], "3-4");
    window.Grid->setCurrentCell(0, 0);
    window.insertRow();
    QCOMPARE(window.input().rows.size(), std::size_t{6});
    QCOMPARE(window.input().rows[0][0], "");
    QVERIFY(window.result().complete());  // a blank row is no section
}

QTEST_MAIN(TestSections)
#include "tst_sections.moc"
