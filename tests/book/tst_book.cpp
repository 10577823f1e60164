/*
 * Builds calculation books from fixed inputs and checks what they hold, first as a document of
 * sections and blocks, then as HTML, as PDF read back with external tools, and through the export
 * dialog and the main window. The start-up book comes from running the page commands on their
 * default inputs, and one helper runs those commands again so that the expected texts are computed
 * rather than typed. Text helpers reduce reports and books to counted figures, so differing
 * layouts can still be compared. Settings and exported files go to one temporary folder that lives
 * as long as the test object, and the settings path has to be set before the settings are first
 * used.
 */
#include "app/Unit1.h"
#include "book/core/book_builder.h"
#include "book/qt/book_export_dialog.h"
#include "book/qt/book_renderer.h"
#include "book/qt/book_settings.h"
#include "book/qt/book_settings_dialog.h"
#include "book/core/html_writer.h"
#include "book/page_book_offers.h"
#include "book/core/pdf_text_map.h"
#include "drainage/drainage_book_section.h"
#include "hydrant/hydrant_book_section.h"
#include "hydrant/hydrant_page.h"
#include "sprinkler/sprinkler_book_section.h"
#include "storm/storm_book_section.h"
#include "supply/supply_book_section.h"
#include "tests/support/scripted_services.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <map>
#include <tuple>

using namespace book;

namespace {

// The start-up calculations of the window (what it shows once it has
// opened): the supply, drainage, hydrant and the two storm commands on their
// default inputs. The sprinkler page runs nothing at start-up.
Book startupInputs()
{
    // Each entry pairs an input with the outcome of the command run on that same input, both left
    // at their defaults here. The order is the order of the pages: startupWithSprinkler inserts at
    // a fixed position in it, and the window test expects the same sequence of keys.
    Book inputs;
    inputs.calculations = {
        supply::bookCalculation({}, supply::SupplyCommand(supply::SupplyInput{})),
        drainage::bookCalculation({}, drainage::DrainageCommand(drainage::DrainageInput{})),
        hydrant::bookCalculation({}, hydrant::HydrantCommand(hydrant::HydrantInput{})),
        storm::rainfallBookCalculation({}, storm::StormRainfallCommand(storm::StormRainfallInput{})),
        storm::sewerBookCalculation({}, storm::StormSewerCommand(storm::StormSewerInput{}))};
    return inputs;
}

// Returns a pointer into the given document, so the document must outlive it; callers keep it in a
// named variable. The first section with the key wins, and nullptr means there is none, which
// callers check before use.
const Section* findSection(const BookDocument& document, const std::string& key)
{
    for (const Section& section : document.sections)
        if (section.key == key) return &section;
    return nullptr;
}

QStringList sectionTexts(const Section& section)
{
    // documentTexts works on a whole document, so the section is copied into one of its own. Texts
    // of other sections then cannot satisfy a check by accident.
    BookDocument alone;
    alone.sections.push_back(section);
    QStringList texts;
    for (const std::string& text : documentTexts(alone)) texts << QString::fromStdString(text);
    return texts;
}

// Every text the page ends up showing after the command: the last text of
// each box, grid cell and memo.
QStringList shownTexts(const command::Outcome& outcome)
{
    // The key is control, column and row, so a later output to the same place replaces the earlier
    // one instead of adding to it.
    std::map<std::tuple<std::string, int, int>, QStringList> last;
    for (const command::Output& output : outcome.outputs) {
        QStringList& texts = last[{output.control, output.column, output.row}];
        // Clearing comes before the kind is looked at, so an empty text also wipes what was there:
        // a box written "5" and then "" contributes nothing to the result.
        texts.clear();
        if (output.kind == command::Output::Kind::Lines) {
            for (const std::string& line : output.lines) texts << QString::fromStdString(line);
        } else if (!output.text.empty()) {
            texts << QString::fromStdString(output.text);
        }
    }
    // The texts come out in the order of the map's keys, not in the order of writing, so callers
    // test for presence and not for sequence.
    QStringList shown;
    for (const auto& [control, texts] : last) shown << texts;
    return shown;
}

// The outcome of a start-up calculation, run again on its start-up input.
command::Outcome startupOutcome(const QString& key)
{
    // The inputs must stay the same as those in startupInputs, since the results are looked up in
    // the book built from them. A key that matches none of the four comparisons gets the sewer
    // outcome.
    if (key == "supply") return supply::SupplyCommand(supply::SupplyInput{});
    if (key == "drainage") return drainage::DrainageCommand(drainage::DrainageInput{});
    if (key == "hydrant") return hydrant::HydrantCommand(hydrant::HydrantInput{});
    if (key == "stormRainfall") return storm::StormRainfallCommand(storm::StormRainfallInput{});
    return storm::StormSewerCommand(storm::StormSewerInput{});
}

sprinkler::SprinklerComputeOutcome workedSprinklerExample()
{
    sprinkler::SprinklerComputeInput input;
    // HC_TEST_DATA is a string literal from the build, joined to the path by the compiler.
    input.dataFile = HC_TEST_DATA "/sprinkler/worked_example.txt";
    input.reportName = "report.dat";
    input.writeFile = false;
    // The network is kept wherever a test reads the segment table, because the rows of that table
    // are taken from the solved network and not from the report text.
    input.keepNetwork = true;
    return sprinkler::SprinklerComputeCommand(input);
}

// The start-up book with the worked sprinkler example in its place among the
// pages, after the hydrant.
Book startupWithSprinkler()
{
    // Position 3 follows supply, drainage and hydrant at 0, 1 and 2, so the sprinkler lands before
    // the two storm calculations. A page added before it in startupInputs would shift this
    // position.
    Book inputs = startupInputs();
    inputs.project = {"某某大厦", "给排水", "张三", "李四", "2026-01-15"};
    inputs.calculations.insert(inputs.calculations.begin() + 3,
                               sprinkler::bookCalculation({"worked_example.txt"}, workedSprinklerExample()));
    return inputs;
}

// The figures of a text: every number with or without decimals, each as
// often as it occurs.
std::map<QString, int> figuresOf(const QString& text)
{
    // The summary "总流量=5.90L/s  作用面积=160.00平方米" gives 5.90 and 160.00, once each. A hyphen
    // directly before a digit counts as a sign, so "1-2" gives 1 and -2. The figures stay text, so
    // 5.9 and 5.90 are different.
    static const QRegularExpression number(QStringLiteral("-?\\d+(?:\\.\\d+)?"));
    std::map<QString, int> figures;
    for (const QRegularExpressionMatch& match : number.globalMatch(text)) ++figures[match.captured()];
    return figures;
}

// The figures of the worked example's report that a reader looks for: its
// segment rows, the most unfavourable node and the summary line.
std::map<QString, int> reportFigures(const std::string& report)
{
    // Lines are chosen by where they stand: once five lines starting with "---" have passed,
    // whatever follows is kept, while the two lines known by their opening words are kept wherever
    // they stand. The dashed lines themselves are dropped.
    QString kept;
    int rules = 0;
    for (const QString& line : QString::fromStdString(report).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QStringLiteral("---"))) {
            ++rules;
            continue;
        }
        // The newline put back after each line keeps the last number of one line from joining the
        // first number of the next.
        if (line.startsWith(QStringLiteral("最不利点是")) || line.startsWith(QStringLiteral("总流量=")) || rules >= 5)
            kept += line + QLatin1Char('\n');
    }
    return figuresOf(kept);
}

// A failed QVERIFY2 returns from this helper alone: the failure is recorded, but the calling test
// carries on with its next statement.
void verifyHoldsFigures(const std::map<QString, int>& expected, const QString& text)
{
    const std::map<QString, int> found = figuresOf(text);
    for (const auto& [figure, count] : expected) {
        // The book may show a figure more often than the report does, since other sections and the
        // worked formulas repeat numbers. A figure expected twice and found three times passes;
        // found once, it fails.
        const auto at = found.find(figure);
        QVERIFY2(at != found.end() && at->second >= count,
                 qPrintable(QStringLiteral("%1 (%2 times)").arg(figure).arg(count)));
    }
}

// The first CJK radical in a text (a Kangxi radical or one of the radicals
// supplement), or an empty text when there is none.
QString firstRadical(const QString& text)
{
    // The two blocks lie side by side, 2E80 to 2EFF and 2F00 to 2FDF, so one range covers both.
    // They need no surrogate pairs, which makes looking at single QChars enough.
    for (const QChar c : text)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) return QString(c);
    return {};
}

// A PDF object holding one stream.
QByteArray streamObject(int number, const QByteArray& data)
{
    // /Length counts the data alone, without the line break before endstream. Replacing one
    // four-digit code by another leaves it correct.
    return QByteArray::number(number) + " 0 obj\n<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n" +
           data + "\nendstream\nendobj\n";
}

// A font's ToUnicode CMap as the PDF writer forms it, around the given
// bfrange and bfchar sections.
QByteArray toUnicodeCMap(const QByteArray& sections)
{
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           sections + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// A font dictionary as the PDF writer forms it, naming its face and its
// ToUnicode CMap.
QByteArray fontObject(int number, const QByteArray& baseFont, int toUnicode)
{
    // The six capitals and the plus sign are the mark of a font subset in PDF, so the face name
    // begins after the plus. /ToUnicode refers to the CMap by object number, which ties a face to
    // the stream that may be rewritten.
    return QByteArray::number(number) + " 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+" + baseFont +
           " /Encoding /Identity-H /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>\nendobj\n";
}

QByteArray pdfWith(const QByteArray& objects)
{
    // There is no cross-reference table, and /Size stays 9 even when a font is numbered 105.
    // Objects can therefore be found only from the text of the file.
    return "%PDF-1.4\n" + objects + "trailer\n<< /Size 9 >>\n%%EOF\n";
}

bool havePoppler()
{
    // Both tools must be on the search path. Tests that read a PDF back are skipped otherwise, so
    // a machine without them reports a skip and not a failure.
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
}

QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // A tool that does not start, takes longer than 60 seconds or exits with an error gives the
    // same empty text as one that prints nothing. Callers notice it through their checks on the
    // number of pages or lines.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page of a PDF, as pdftotext reads it back.
QStringList pdfPages(const QString& file)
{
    QStringList pages = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages "a\fb\f" split into "a", "b" and an
    // empty piece, which is dropped here. Just one piece goes, so a blank last page still counts.
    // A failed run gives an empty list.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The text content of an XHTML page, or an empty text when it does not parse.
QString htmlText(const std::string& html, QString* error)
{
    QXmlStreamReader reader(QByteArray::fromStdString(html));
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isCharacters()) text += reader.text();
        // The line break keeps neighbouring cells apart: without it, cells holding 5 and 7 would
        // read as 57 and the count of figures would be wrong.
        if (reader.isEndElement()) text += QLatin1Char('\n');
    }
    // The error text is written only on failure, so the caller's string stays empty for a page
    // that parses. The text gathered up to the error is thrown away.
    if (reader.hasError()) {
        *error = reader.errorString() + QStringLiteral(" at line ") + QString::number(reader.lineNumber());
        return {};
    }
    return text;
}

}  // namespace

// Qt Test calls the private slots in the order they are declared, with initTestCase ahead of them.
// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row.
class TestBook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void glyphsNamedByIdeographs_data();
    void glyphsNamedByIdeographs();
    void startupBookHoldsEveryShownText_data();
    void startupBookHoldsEveryShownText();
    void formulasWithTheValuesPutIn_data();
    void formulasWithTheValuesPutIn();
    void stoppedCalculation_data();
    void stoppedCalculation();
    void sprinklerSection();
    void sprinklerDataFileMessage();
    void sprinklerRowsOfWideNodeNumbers();
    void everyPageOffersItsSection();
    void htmlParsesAndHoldsTheFigures();
    void pdfHoldsTheFiguresWithEmbeddedFonts();
    void longTableRepeatsItsHeading();
    void settingsRemembered();
    void exportDialogChoosesSections();
    void windowMenuAndExport();

private:
    // Holds the settings and the exported files, and is removed with its contents when the test
    // object is destroyed.
    QTemporaryDir folder_;
};

void TestBook::initTestCase()
{
    // A failure here stops the run before the first test, so the others can rely on the folder.
    QVERIFY(folder_.isValid());
    // The path and the two names come before the first QSettings object, which picks its storage
    // from them when it is constructed. On Unix this keeps the tests away from the user's own
    // settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.filePath(QStringLiteral("settings")));
    QCoreApplication::setOrganizationName(QStringLiteral("hydrocalc-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_book"));
    QSettings().clear();
}

void TestBook::glyphsNamedByIdeographs_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<QByteArray>("expected");
    // Writes a CMap together with a font that refers to it, numbered 100 higher: CMap 5 belongs to
    // font 105. The Noto face is what makes its radicals subject to renaming, so rows that need
    // another face or no font build their objects by hand.
    const auto cmap = [](int number, const QByteArray& sections) {
        return streamObject(number, toUnicodeCMap(sections)) +
               fontObject(number + 100, "NotoSerifCJKsc-Regular", number);
    };
    // 2F54, 2F63 and 2EC6 are radicals and become 6C34, 751F and 89D2. 7BA1 is an ideograph
    // already and stays, as does the 0000 entry.
    const QByteArray array = "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<2F54> <7BA1> <2F63> <2EC6> ]\n"
                             "endbfrange\n";
    const QByteArray arrayNamed = "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<6C34> <7BA1> <751F> <89D2> ]\n"
                                  "endbfrange\n";
    QTest::newRow("array") << pdfWith(cmap(5, array)) << pdfWith(cmap(5, arrayNamed));
    // A range of a single glyph names just that glyph, so its start code can be replaced: 2EDA
    // becomes 9875.
    QTest::newRow("single") << pdfWith(cmap(5, "1 beginbfrange\n<0007> <0007> <2EDA>\nendbfrange\n"))
                            << pdfWith(cmap(5, "1 beginbfrange\n<0007> <0007> <9875>\nendbfrange\n"));
    // The second code is in lower case, so hex digits of either case have to be recognised; the
    // replacement is in upper case.
    QTest::newRow("bfchar") << pdfWith(cmap(5, "2 beginbfchar\n<0003> <2ED3>\n<0004> <2f3e>\nendbfchar\n"))
                            << pdfWith(cmap(5, "2 beginbfchar\n<0003> <957F>\n<0004> <6237>\nendbfchar\n"));
    // One glyph may stand for several characters. Each group of four digits is replaced by itself,
    // 2F63 by 751F and 2F54 by 6C34.
    QTest::newRow("several code units") << pdfWith(cmap(5, "1 beginbfchar\n<0003> <2F632F54>\nendbfchar\n"))
                                        << pdfWith(cmap(5, "1 beginbfchar\n<0003> <751F6C34>\nendbfchar\n"));
    // Ten glyphs, 0010 to 0019, take the names 2F00 to 2F09 by counting up. Replacing the start by
    // 4E00 would name the second glyph 4E01, while the ideograph of radical 2F01 is 4E28, so the
    // range has to stay as it is.
    const QByteArray linear = "1 beginbfrange\n<0010> <0019> <2F00>\nendbfrange\n";
    QTest::newRow("linear range") << pdfWith(cmap(5, linear)) << pdfWith(cmap(5, linear));
    // The codes on the left are glyph numbers, not characters. 2F63, 2F54 and 2EDA must survive
    // there even though they look like radicals, and just the 2F54 inside the brackets is a name
    // to replace.
    QTest::newRow("glyph codes like radicals")
        << pdfWith(cmap(5, "2 beginbfrange\n<2F63> <2F63> <0041>\n<2F54> <2F55> [<2F54> <0042>]\nendbfrange\n"
                           "1 beginbfchar\n<2EDA> <0043>\nendbfchar\n"))
        << pdfWith(cmap(5, "2 beginbfrange\n<2F63> <2F63> <0041>\n<2F54> <2F55> [<6C34> <0042>]\nendbfrange\n"
                           "1 beginbfchar\n<2EDA> <0043>\nendbfchar\n"));
    // A page's text and a CMap-like section in a stream that is no ToUnicode CMap.
    const QByteArray other =
        "q 1 0 0 1 72 720 cm BT /F1 12 Tf <2F63> Tj ET Q\n1 beginbfchar\n<0003> <2F63>\nendbfchar\n";
    // Object 6 stands between two CMaps that do change, which shows that the search picks up again
    // after a stream it leaves alone.
    QTest::newRow("two CMaps and other streams")
        << pdfWith(cmap(5, array) + streamObject(6, other) + cmap(7, "1 beginbfchar\n<0003> <2F63>\nendbfchar\n"))
        << pdfWith(cmap(5, arrayNamed) + streamObject(6, other) +
                   cmap(7, "1 beginbfchar\n<0003> <751F>\nendbfchar\n"));
    // A target with a blank inside is kept whole, even though its first four digits alone would
    // read as a radical.
    QTest::newRow("hex with a blank") << pdfWith(cmap(5, "1 beginbfchar\n<0003> <2F63 2F5>\nendbfchar\n"))
                                      << pdfWith(cmap(5, "1 beginbfchar\n<0003> <2F63 2F5>\nendbfchar\n"));
    // 3B35 lies outside the radical blocks, so the replacements cannot be limited to the range
    // that firstRadical looks at.
    QTest::newRow("a variant the sans faces draw as 胶")
        << pdfWith(cmap(5, "1 beginbfchar\n<0003> <3B35>\nendbfchar\n"))
        << pdfWith(cmap(5, "1 beginbfchar\n<0003> <80F6>\nendbfchar\n"));
    // Only the Noto CJK faces share a radical's glyph with its ideograph.
    const QByteArray radical = streamObject(5, toUnicodeCMap("1 beginbfchar\n<0003> <2F54>\nendbfchar\n"));
    QTest::newRow("another face: SimSun")
        << pdfWith(radical + fontObject(8, "SimSun", 5)) << pdfWith(radical + fontObject(8, "SimSun", 5));
    // Without a font referring to it, the CMap has no known face, and it stays unchanged just as
    // for a face outside the Noto CJK family.
    QTest::newRow("a CMap of no font") << pdfWith(radical) << pdfWith(radical);
    // The font dictionary comes before its CMap here and after it in the other renamed rows, so
    // the link between them must not depend on the order of the objects.
    QTest::newRow("the sans mono face, named before its CMap")
        << pdfWith(fontObject(8, "NotoSansMonoCJKsc-Regular", 5) + radical)
        << pdfWith(fontObject(8, "NotoSansMonoCJKsc-Regular", 5) +
                   streamObject(5, toUnicodeCMap("1 beginbfchar\n<0003> <6C34>\nendbfchar\n")));
    // 2E80 lies in the radicals supplement but has no ideograph to take its place, so it keeps its
    // code.
    QTest::newRow("radical of no ideograph") << pdfWith(cmap(5, "1 beginbfchar\n<0003> <2E80>\nendbfchar\n"))
                                             << pdfWith(cmap(5, "1 beginbfchar\n<0003> <2E80>\nendbfchar\n"));
    // The section never ends within its own stream. What stands before the cut is still renamed,
    // but the search must stop with the stream: the 2F63 in object 6 would otherwise be taken for
    // the rest of the array.
    QTest::newRow("section cut short")
        << pdfWith(cmap(5, "1 beginbfrange\n<0001> <0004> [<2F54> <7BA1") + streamObject(6, "<2F63> ]\nendbfrange"))
        << pdfWith(cmap(5, "1 beginbfrange\n<0001> <0004> [<6C34> <7BA1") + streamObject(6, "<2F63> ]\nendbfrange"));
    const QByteArray whole = pdfWith(cmap(5, array));
    // The 6 keeps the found "<2F63>" itself. Both the end of the stream and the font dictionary
    // are cut off, so even the complete 2F54 before it stays unchanged.
    const QByteArray truncated = whole.left(whole.indexOf("<2F63>") + 6);
    QTest::newRow("file cut short") << truncated << truncated;
}

void TestBook::glyphsNamedByIdeographs()
{
    QFETCH(QByteArray, pdf);
    QFETCH(QByteArray, expected);
    std::string named = pdf.toStdString();
    // The text is changed in place, so the fetched original remains for comparing the size.
    nameGlyphsByIdeographs(named);
    // The length must not change: a PDF refers to its objects by byte offset and gives the length
    // of its streams, so one added byte would break both.
    QCOMPARE(named.size(), std::size_t(pdf.size()));
    QCOMPARE(QByteArray::fromStdString(named), expected);
}

void TestBook::startupBookHoldsEveryShownText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("inputs");
    // The lists hold the labels and default values a reader should find among the inputs. They are
    // typed by hand, so a changed default or label has to be changed here too, while the results
    // are computed in the test itself.
    QTest::newRow("supply") << "supply"
                            << QStringList{"根据当量数计算流量", "建筑物类别：", "集合宿舍、旅馆、招待所、宾馆",
                                           "当量数：", "100", "自闭式大便器冲洗阀", "衬塑钢管"};
    QTest::newRow("drainage") << "drainage"
                              << QStringList{"系数a：", "1.5", "总当量数Np：", "24", "qmax(L/s):", "管材:", "塑料管",
                                             "管径：", "DN100", "管坡：", "0.020", "h/D:", "0.5"};
    QTest::newRow("hydrant") << "hydrant"
                             << QStringList{"龙带材质：", "麻织", "龙带直径：", "65mm", "龙带长度：", "25m",
                                            "水抢口径：", "19mm", "充实水柱长度(m):", "12"};
    QTest::newRow("storm rainfall") << "stormRainfall"
                                    << QStringList{"A1:", "5.838", "C:", "0.745", "b:", "0", "n:", "0.442",
                                                   "降雨历时t(min)：", "10", "重现期P(年):", "1", "流域面积(ha)：",
                                                   "1.0", "综合径流系数：", "0.5"};
    QTest::newRow("storm sewer") << "stormSewer" << QStringList{"坡度(千分之一)：", "3"};
}

void TestBook::startupBookHoldsEveryShownText()
{
    QFETCH(QString, key);
    QFETCH(QStringList, inputs);
    const Book given = startupInputs();
    const BookDocument document = buildBook(given);
    const Section* section = findSection(document, key.toStdString());
    QVERIFY(section);
    const QStringList texts = sectionTexts(*section);
    // contains on a list compares whole texts, so "1" is not satisfied by "100", and a label must
    // match to the last colon.
    for (const QString& input : inputs) QVERIFY2(texts.contains(input), qPrintable(input));
    const QStringList shown = shownTexts(startupOutcome(key));
    // With nothing shown, the loop below would pass without checking a single text.
    QVERIFY(!shown.isEmpty());
    for (const QString& text : shown) QVERIFY2(texts.contains(text), qPrintable(text));
}

void TestBook::formulasWithTheValuesPutIn_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("substituted");
    // 0.2 × 2.5 × 10 + 0 gives 5.00 L/s. The next row uses this flow as 0.005 m³/s: 0.02 / (π ×
    // 0.000576) = 11.05 m/s.
    QTest::newRow("supply design flow") << "supply" << "q = 0.2 × 2.5 × √100 + 0 × 100 = 5.00 L/s";
    QTest::newRow("supply first row") << "supply" << "DN25：v = 4 × 0.005 / (π × 0.024²) = 11.05 m/s";
    // 0.18 × 4.899 is 0.88, and with 1.5 added 2.38.
    QTest::newRow("drainage flow") << "drainage" << "q = 0.12 × 1.5 × √24 + 1.5 = 2.38 L/s";
    // The printed factors multiply to 5.82, not 5.80: the result fits a factor of about 1.376,
    // which prints as 1.38. Expected texts therefore cannot be worked out from the rounded numbers
    // they show.
    QTest::newRow("drainage capacity") << "drainage" << "Q = 1000 × 1.38 × 0.004215 = 5.80 L/s";
    QTest::newRow("hydrant") << "hydrant" << "H = ";
    // lg 1 is 0, so the bracket is 1 and 974.946 / 10^0.442 gives 352.36; half of that over 1 ha
    // is 176.18 L/s.
    QTest::newRow("storm") << "stormRainfall"
                           << "q = 167 × 5.838 × (1 + 0.745 × lg 1) / (10 + 0)^0.442 = 352.36 L/(s·ha)；"
                              "Q = 0.5 × 352.36 × 1 = 176.18 L/s";
    // The hydrant and sewer rows give just a part of the formula, which is enough because the test
    // searches within the text.
    QTest::newRow("sewer") << "stormSewer" << "/ 0.013 = 0.75 m/s";
}

void TestBook::formulasWithTheValuesPutIn()
{
    QFETCH(QString, key);
    QFETCH(QString, substituted);
    const BookDocument document = buildBook(startupInputs());
    const Section* section = findSection(document, key.toStdString());
    QVERIFY(section);
    bool found = false;
    for (const Block& block : section->blocks) {
        // A block is one of several types, and get_if gives a null pointer for those that are not
        // formulas, so tables and headings are passed over.
        if (const auto* formula = std::get_if<Formula>(&block))
            found = found || QString::fromStdString(formula->substituted).contains(substituted);
    }
    QVERIFY2(found, qPrintable(substituted));
}

void TestBook::stoppedCalculation_data()
{
    QTest::addColumn<QString>("key");
    // The kind travels as an int, a type the test table takes without further registration.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keptText");  // written before the stop, still shown
    QTest::addColumn<int>("worked");        // formulas with the values put in: the steps reached

    QTest::newRow("supply zero units") << "supply" << int(StopNotice::Kind::Message) << "零当量不用计算" << "" << 0;
    QTest::newRow("hydrant not a number") << "hydrant" << int(StopNotice::Kind::Message) << "错了吧" << "" << 0;
    // This row stops late: the flow has been worked out and written before the fullness of 1.2
    // ends the calculation, so one formula and its text remain. The other rows stop with no
    // formula worked, hence 0 and no kept text.
    QTest::newRow("drainage overfull") << "drainage" << int(StopNotice::Kind::Error)
                                       << "Invalid floating point operation." << "Q=2.38L/s" << 1;
    QTest::newRow("storm A1 zero") << "stormRainfall" << int(StopNotice::Kind::Message) << "A1不能小于等于0" << "" << 0;
    QTest::newRow("sewer zero slope") << "stormSewer" << int(StopNotice::Kind::Message) << "坡度不能小于等于0" << "" << 0;
}

void TestBook::stoppedCalculation()
{
    QFETCH(QString, key);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, keptText);
    QFETCH(int, worked);
    Book inputs;
    if (key == "supply") {
        supply::SupplyInput input;
        input.fixtureUnits = "0";
        // The same input goes to the command and to the book, so the section shows the values that
        // led to the stop. Each branch changes one field and leaves the rest at the defaults.
        inputs.calculations.push_back(supply::bookCalculation(input, supply::SupplyCommand(input)));
    } else if (key == "hydrant") {
        hydrant::HydrantInput input;
        input.denseJetLength = "十二";
        inputs.calculations.push_back(hydrant::bookCalculation(input, hydrant::HydrantCommand(input)));
    } else if (key == "drainage") {
        drainage::DrainageInput input;
        input.fullness = "1.2";
        inputs.calculations.push_back(drainage::bookCalculation(input, drainage::DrainageCommand(input)));
    } else if (key == "stormRainfall") {
        storm::StormRainfallInput input;
        input.A1 = "0";
        inputs.calculations.push_back(storm::rainfallBookCalculation(input, storm::StormRainfallCommand(input)));
    } else {
        storm::StormSewerInput input;
        input.slope = "0";
        inputs.calculations.push_back(storm::sewerBookCalculation(input, storm::StormSewerCommand(input)));
    }
    const BookDocument document = buildBook(inputs);
    QCOMPARE(document.sections.size(), std::size_t(1));
    const Section& section = document.sections.front();
    // The notice has to be the last block, as nothing may follow the point where the calculation
    // stopped. For a block of another type the pointer is null and the next check fails.
    const auto* notice = std::get_if<StopNotice>(&section.blocks.back());
    QVERIFY(notice);
    QCOMPARE(int(notice->kind), kind);
    QCOMPARE(QString::fromStdString(notice->text), text);
    if (!keptText.isEmpty()) QVERIFY(sectionTexts(section).contains(keptText));
    // No formula shows a result the calculation never reached.
    const auto substituted = std::count_if(section.blocks.begin(), section.blocks.end(), [](const Block& block) {
        // A formula may still be listed in symbols after a stop; what counts is whether its text
        // with the values put in is filled.
        const auto* formula = std::get_if<Formula>(&block);
        return formula && !formula->substituted.empty();
    });
    QCOMPARE(int(substituted), worked);
}

void TestBook::sprinklerSection()
{
    const BookDocument document = buildBook(startupWithSprinkler());
    const Section* section = findSection(document, "sprinkler");
    // The order check below subtracts the start of the vector from this pointer, which gives the
    // index of the section because findSection returns an address inside that vector.
    QVERIFY(section);
    // In the order of the pages: after the hydrant, before the storm page.
    QCOMPARE(section - document.sections.data(), 3);
    const Table* segments = nullptr;
    const Table* totals = nullptr;
    for (const Block& block : section->blocks) {
        // The compact table is the one of the segments, the other the totals. If there were
        // several of a kind, the last would be taken.
        if (const auto* table = std::get_if<Table>(&block)) (table->compact ? segments : totals) = table;
    }
    QVERIFY(segments && totals);
    QCOMPARE(segments->heading.size(), std::size_t(13));
    QCOMPARE(segments->rows.size(), std::size_t(5));
    // The figures hang together: 80 × √(0.1 × 10.00) / 60 is the flow of 1.33, and the pressure of
    // 10.00 at the start plus the loss of 3.65 gives 13.65 at the end.
    const std::vector<std::string> first{"1",    "2",    "10.00", "80",   "1.33", "1.33", "3.50",
                                         "1.20", "25",   "0.78",  "2.51", "3.65", "13.65"};
    QCOMPARE(segments->rows.front(), first);
    // The last segment has 0 where the first has 80, the factor of the flow formula.
    QCOMPARE(segments->rows.back()[3], std::string("0"));
    // 5.90 L/s is 354 L/min, and over 160.00 square metres that makes 2.21.
    QCOMPARE(totals->rows.front(), (std::vector<std::string>{"5.90", "160.00", "2.21", "22.59"}));
    const QStringList texts = sectionTexts(*section);
    QVERIFY(texts.contains("最不利点是：1"));
    QVERIFY(texts.contains("总流量=5.90L/s  作用面积=160.00平方米 平均喷水强度=2.21L/min.平方米  总入口压力=22.59m"));
    // The texts are joined first because the expected words may be just a part of one of them; the
    // two checks above need a whole text.
    QVERIFY(texts.join('\n').contains("1→2：q = 80 × √(0.1 × 10.00) / 60 = 1.33 L/s"));
}

void TestBook::sprinklerDataFileMessage()
{
    sprinkler::SprinklerComputeInput input;
    input.dataFile = HC_TEST_DATA "/sprinkler/no_such_file.txt";
    input.reportName = "report.dat";
    input.writeFile = false;
    Book inputs;
    // A file that cannot be read still gives a calculation with a section, and the message closes
    // it.
    inputs.calculations.push_back(
        sprinkler::bookCalculation({"no_such_file.txt"}, sprinkler::SprinklerComputeCommand(input)));
    const BookDocument document = buildBook(inputs);
    const auto* notice = std::get_if<StopNotice>(&document.sections.front().blocks.back());
    QVERIFY(notice);
    // Just the opening words are compared, so the message may go on after them.
    QVERIFY(QString::fromStdString(notice->text).startsWith("请仔细检查原数据文件是否有误"));
}

// Node numbers of five digits fill their columns of the report, so that the
// row's fields run together there; the table's rows come from the solved
// network, field by field.
void TestBook::sprinklerRowsOfWideNodeNumbers()
{
    sprinkler::SprinklerComputeInput input;
    input.dataFile = HC_TEST_DATA "/sprinkler/five_digit_nodes.txt";
    input.writeFile = false;
    input.keepNetwork = true;
    // Takes the section straight from the outcome, without a calculation or a book around it.
    const Section section = sprinkler::bookSection({"five_digit_nodes.txt"}, sprinkler::SprinklerComputeCommand(input));
    const Table* segments = nullptr;
    for (const Block& block : section.blocks) {
        if (const auto* table = std::get_if<Table>(&block); table && table->compact) segments = table;
    }
    QVERIFY(segments);
    QCOMPARE(segments->rows.size(), std::size_t(2));
    const std::vector<std::string> first = segments->rows[0];
    const std::vector<std::string> second = segments->rows[1];
    QCOMPARE(first.size(), std::size_t(13));
    QCOMPARE(first[0], std::string("10001"));
    QCOMPARE(first[1], std::string("10002"));
    QCOMPARE(first[2], std::string("10.00"));
    QCOMPARE(first[3], std::string("80"));
    QCOMPARE(first[8], std::string("25"));
    QCOMPARE(second[0], std::string("10002"));
    QCOMPARE(second[1], std::string("10003"));
    QCOMPARE(second[8], std::string("32"));
    // Comparing the two cells with each other needs no typed figure: the row of the second segment
    // has to start from the pressure with which the first one ends.
    QCOMPARE(second[2], first[12]);  // the pressure at node 10002, where one segment ends and the next starts
}

// Every calculation of the list of pages, run as hydrocalc book runs it on
// its start-up input (one read from a file on the worked example), gets a
// section of its own that shows its inputs, its formulas with the values put
// in and its results, and the book holds them in the order of the pages,
// each headed by the name given to it.
void TestBook::everyPageOffersItsSection()
{
    const OfferedCalculations offers = pageBookOffers();
    QVERIFY(offers.size() >= 5);
    Book book;
    for (const OfferedCalculation& offered : offers) {
        // The name is given as data and length, so both are passed on and no closing zero is
        // relied on.
        const QString name = QString::fromUtf8(offered.name.data(), qsizetype(offered.name.size()));
        // One value for each option, in the order of the options. Those left empty are not given,
        // which leaves the page at its start-up input.
        std::vector<std::optional<std::string>> values(offered.options.size());
        for (std::size_t option = 0; option < values.size(); ++option) {
            // The sprinkler's worked example; a design table's example
            // table of the package's examples.
            if (offered.options[option].kind != command::OptionKind::Path) continue;
            // Pages other than the sprinkler read the example table that bears their own name, so
            // a new page with a file option needs a table called after it in the examples folder.
            values[option] = offered.name == "sprinkler"
                                 ? std::string(HC_TEST_DATA "/sprinkler/worked_example.txt")
                                 : HC_TEST_DATA "/../../examples/" + std::string(offered.name) + ".tsv";
        }
        auto calculated = offered.calculate(values, ".");
        // Two things are checked at once: that the result holds a calculation type at all, and
        // that the optional within it is not empty.
        const auto* calculation = std::get_if<std::optional<Calculation>>(&calculated);
        QVERIFY2(calculation && *calculation, qPrintable(name));
        QVERIFY2(!(*calculation)->stop(), qPrintable(name));
        const Section section = (*calculation)->section();
        QCOMPARE(section.key, (*calculation)->key());
        QVERIFY(!section.title.empty());
        std::vector<std::string> headings;
        bool worked = false;
        bool results = false;
        for (const Block& block : section.blocks) {
            if (const auto* heading = std::get_if<Heading>(&block)) headings.push_back(heading->text);
            if (const auto* formula = std::get_if<Formula>(&block)) worked = worked || !formula->substituted.empty();
            // True once a block that is no heading follows the third one. The heading is counted
            // earlier in the same pass, so the second condition is needed to keep it from counting
            // as its own result.
            results = results || (headings.size() == 3 && !std::holds_alternative<Heading>(block));
        }
        QCOMPARE(headings, (std::vector<std::string>{"输入数据", "计算公式", "计算结果"}));
        QVERIFY2(worked, qPrintable(name));
        QVERIFY2(results, qPrintable(name));
        book.calculations.push_back(**calculation);
        // The size is read after the calculation has been added, so the first is named "第1项".
        book.calculations.back().setName("第" + std::to_string(book.calculations.size()) + "项");
    }

    // Written a section at a time, the book reads as the one built whole.
    std::string streamed;
    // This overload hands over the page in pieces, which are joined here and must equal the page
    // written from the finished document, character for character.
    writeHtml(book, [&](std::string_view piece) { streamed += piece; });
    const BookDocument document = buildBook(book);
    QCOMPARE(streamed, writeHtml(document));
    for (std::size_t index = 0; index < document.sections.size(); ++index) {
        const Section& section = document.sections[index];
        QCOMPARE(section.key, book.calculations[index].key());
        const std::string heading = std::to_string(index + 1) + "　第" + std::to_string(index + 1) + "项（" +
                                    section.title + "）";
        QVERIFY2(streamed.find("<h2>" + heading + "</h2>") != std::string::npos, heading.c_str());
    }
}

void TestBook::htmlParsesAndHoldsTheFigures()
{
    const Book inputs = startupWithSprinkler();
    const std::string html = writeHtml(buildBook(inputs));
    QVERIFY(html.find("charset=utf-8") != std::string::npos);
    QString error;
    const QString text = htmlText(html, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The expected figures come from the text report of a second run, a different route from the
    // section's tables, so a figure lost on the way into the book is noticed.
    verifyHoldsFigures(reportFigures(workedSprinklerExample().report), text);
    for (const QString& shown : shownTexts(startupOutcome("supply"))) QVERIFY2(text.contains(shown), qPrintable(shown));
    QVERIFY(text.contains("某某大厦"));
    QVERIFY(text.contains("水管计算程序 " + QString::fromStdString(programVersion())));
    // Blanks that line up memo columns are kept as non-breaking ones.
    QVERIFY(text.contains(QString(" 设计降雨强度q=352.36(L/s.ha)").replace(' ', QChar(0xA0))));
}

void TestBook::pdfHoldsTheFiguresWithEmbeddedFonts()
{
    if (!havePoppler()) QSKIP("pdftotext and pdffonts (poppler-utils) are not installed");
    const Book inputs = startupWithSprinkler();
    const QString file = folder_.filePath(QStringLiteral("book.pdf"));
    QString error;
    QVERIFY2(exportBook(buildBook(inputs), file, &error), qPrintable(error));

    const QStringList pages = pdfPages(file);
    // A failed pdftotext gives an empty list, so this check also catches a file that could not be
    // read.
    QVERIFY(pages.size() >= 2);
    const QString text = pages.join('\n');
    verifyHoldsFigures(reportFigures(workedSprinklerExample().report), text);
    QVERIFY(text.contains("计算书"));
    QVERIFY(text.contains("生活给水系统"));
    // Every Chinese glyph is named by its ideograph: the text is found by a
    // search and copied as it reads.
    QVERIFY(text.contains("给水"));
    QVERIFY(text.contains("生活"));
    // Searches can succeed while other glyphs are still named by radicals, so the whole text is
    // gone through; the message shows the first one found.
    QVERIFY2(firstRadical(text).isEmpty(), qPrintable(firstRadical(text)));
    for (int page = 0; page < pages.size(); ++page) {
        // "第 N 页 共 M 页"; the blanks come back as the reader guesses them.
        const QRegularExpression footer(
            QStringLiteral("第\\s*%1\\s*页\\s*共\\s*%2\\s*页").arg(page + 1).arg(pages.size()));
        QVERIFY2(pages[page].contains(footer), qPrintable(footer.pattern()));
    }

    // Each line after the two heading lines ends with embedded, subset, unicode and the two
    // numbers of the object. Embedded is thus the fifth column from the end; counting from the
    // front would fail because a font type such as "CID TrueType" contains a blank.
    const QStringList fonts = runTool(QStringLiteral("pdffonts"), {file}).split('\n', Qt::SkipEmptyParts);
    QVERIFY(fonts.size() > 2);  // two heading lines, then a line per font
    for (const QString& line : fonts.mid(2)) {
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 6 && columns[columns.size() - 5] == "yes", qPrintable(line));
    }
    // The face depends on the fonts of the machine, so its name is checked only where the serif
    // Noto face was chosen.
    if (bodyFontFamily() == "Noto Serif CJK SC") QVERIFY(fonts.join('\n').contains("NotoSerifCJK"));
}

void TestBook::longTableRepeatsItsHeading()
{
    if (!havePoppler()) QSKIP("pdftotext (poppler-utils) is not installed");
    BookDocument document;
    Section section{"long", "长表", {}};
    Table table;
    table.heading = {"甲列标题", "乙列标题"};
    // The second column is seven times the row number, so the last row holds 1120, a figure no
    // other cell has. Finding it on the last page shows that the table was not cut off.
    for (int row = 1; row <= 160; ++row) table.rows.push_back({std::to_string(row), std::to_string(row * 7)});
    section.blocks.push_back(table);
    document.sections.push_back(section);
    const QString file = folder_.filePath(QStringLiteral("long.pdf"));
    QVERIFY(exportBook(document, file));
    const QStringList pages = pdfPages(file);
    // Three pages or more give at least one between the first and the last, where the heading has
    // to be repeated as well.
    QVERIFY(pages.size() >= 3);
    QVERIFY(pages.first().contains("长表"));
    for (const QString& page : pages) QVERIFY2(page.contains("甲列标题"), qPrintable(page.left(200)));
    QVERIFY(pages.last().contains("1120"));
}

void TestBook::settingsRemembered()
{
    // Starts from empty settings whatever ran before, because the checks on a fresh project depend
    // on it.
    QSettings().clear();
    const BookProject fresh = loadBookProject();
    QVERIFY(fresh.project.empty());
    // With nothing saved, the date is today's in ISO form.
    QCOMPARE(QString::fromStdString(fresh.date), QDate::currentDate().toString(Qt::ISODate));

    BookSettingsDialog dialog(fresh);
    dialog.projectBox->setText("某某大厦");
    dialog.systemBox->setText("给水");
    dialog.designerBox->setText("张三");
    dialog.checkerBox->setText("李四");
    // Not a complete date, on purpose: the date is kept as free text and must come back as typed.
    dialog.dateBox->setText("2026年1月");
    saveBookProject(dialog.project());
    const BookProject saved = loadBookProject();
    QCOMPARE(saved.project, std::string("某某大厦"));
    QCOMPARE(saved.system, std::string("给水"));
    QCOMPARE(saved.designer, std::string("张三"));
    QCOMPARE(saved.checker, std::string("李四"));
    QCOMPARE(saved.date, std::string("2026年1月"));
    // Leaves no project behind for the tests that follow.
    QSettings().clear();
}

void TestBook::exportDialogChoosesSections()
{
    // Each pair is a section's key and its title, and the last argument is the file name offered
    // at first.
    BookExportDialog dialog({{"supply", "生活给水系统"}, {"hydrant", "消火栓系统"}}, "book");
    QCOMPARE(dialog.chosenSections(), (std::vector<std::string>{"supply", "hydrant"}));
    // A name without an ending gets ".pdf", while "book.html" below keeps its own.
    QCOMPARE(dialog.fileName(), "book.pdf");
    // The check boxes carry the key of their section as object name, which is how they are found
    // here. The chosen keys keep the order in which the sections were given.
    dialog.findChild<QCheckBox*>("supply")->setChecked(false);
    QCOMPARE(dialog.chosenSections(), (std::vector<std::string>{"hydrant"}));
    dialog.fileBox->setText("book.html");
    QCOMPARE(dialog.fileName(), "book.html");
}

void TestBook::windowMenuAndExport()
{
    // Declared before the window, which holds a pointer to it, so that it is destroyed after the
    // window.
    ScriptedServices services;
    TForm1 window(&services);
    QStringList items;
    // Separators are left out, so the comparison covers the texts and order of the entries but not
    // their grouping.
    for (QAction* item : window.N1->actions())
        if (!item->isSeparator()) items << item->text();
    QStringList expected{"关于", "说明", "计算书设置…", "导出计算书…", "打印计算书…"};
    // The entries for the tables are taken from the window itself and stand between printing and
    // "工程", so a new table needs no change here.
    for (const QAction* table : window.tableActions()) expected << table->text();
    expected << "工程" << "退出";
    QCOMPARE(items, expected);
    QCOMPARE(window.ExportBook->objectName(), "ExportBook");
    QCOMPARE(window.PrintBook->objectName(), "PrintBook");

    // Before any calculation the book has no section.
    QVERIFY(buildBook(window.book()).sections.empty());
    // Activating the form runs the start-up calculations. The sprinkler is missing from the keys
    // below because its page calculates nothing until asked.
    window.FormActivate();
    const BookDocument document = buildBook(window.book());
    std::vector<std::string> keys;
    for (const Section& section : document.sections) keys.push_back(section.key);
    QCOMPARE(keys, (std::vector<std::string>{"supply", "drainage", "hydrant", "stormRainfall", "stormSewer"}));

    // A later press of a page's button replaces that page's calculation.
    window.TabSheet2->findChild<QLineEdit*>("edx1")->setText("10");
    // The page is calculated again with 10 in place of the start-up value, so the export must show
    // the new result.
    window.TabSheet2->Button2Click();
    const QString file = folder_.filePath(QStringLiteral("window.html"));
    // Just the sections named are written; the supply section has been calculated too, and the
    // last check makes sure that it stays out.
    QVERIFY(window.exportBook(file, {"hydrant"}));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    QVERIFY(html.contains("流量=4.62(L/s)   消火栓口压力=15.85(m)"));
    QVERIFY(!html.contains("生活给水系统"));
}

// The tests create dialogs and a window, so the main function made here has to set up an
// application with widgets. The moc output is included after it because the class with Q_OBJECT is
// declared in this source and not in a header.
QTEST_MAIN(TestBook)
#include "tst_book.moc"
