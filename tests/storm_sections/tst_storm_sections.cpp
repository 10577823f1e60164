/*
 * Checks a storm sewer calculation against figures worked by hand, and then checks that the ways
 * of showing it agree. The first tests call computeStormSections or checkHeader directly on small
 * grids built with row(), comparing rounded texts, refusals, marks and totals. The later ones read
 * an example file holding the same worked sewer and pass it through the window, hydrocalc, the
 * book section, the project JSON and a paste. WorkedFigures ties the two halves together: it is
 * indexed by row, so its order has to match both WorkedSewer and the example file.
 */
#include "storm_sections/storm_sections_calculation.h"

#include "storm_sections/storm_sections_table.h"

#include "book/core/book_document.h"
#include "numeric/number_text.h"
#include "sections/table_book_section.h"
#include "sections/table_offers.h"
#include "sections/table_project_share.h"
#include "sections/table_text.h"
#include "sections/table_window.h"
#include "tests/support/hydrocalc_run.h"

#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <initializer_list>
#include <vector>

using namespace storm_sections;

// QTest columns and QFETCH carry their values through QVariant, so the custom types used in data
// tables are declared here, at global scope as Qt requires. Rows is an alias of the vector
// declared first, and declaring SectionMark lets QList<SectionMark> work as a column too.
Q_DECLARE_METATYPE(std::vector<storm_sections::SectionCells>)
Q_DECLARE_METATYPE(storm_sections::RowRefusal)
Q_DECLARE_METATYPE(storm_sections::Column)
Q_DECLARE_METATYPE(storm_sections::HeaderRefusal)
Q_DECLARE_METATYPE(storm_sections::SectionMark)
Q_DECLARE_METATYPE(storm_sections::StormSectionsHeader)

namespace {

// A row of the grid: the cells from the name on, the rest left empty.
SectionCells row(std::initializer_list<const char*> texts)
{
    // Texts fill the columns from the left without gaps, so a cell skipped in the middle needs an
    // explicit "". Passing {"B", "0.2"} sets name and area and leaves upstream, length and the
    // rest blank. There is no bounds check: a list must not be longer than SectionCells.
    SectionCells cells;
    int column = 0;
    for (const char* text : texts) cells[column++] = text;
    return cells;
}

using Rows = std::vector<SectionCells>;

// Results are compared as rounded text, the way a reader sees them, so a hand-worked figure needs
// no tolerance: 476.09 matches when the computed value rounds to it at two decimals.
QString shown(double value, int decimals = 2)
{
    return QString::fromStdString(numeric::fixedText(value, 1, decimals));
}

// An absent value becomes empty text. It then differs from an expected figure and fails the
// comparison, where dereferencing it would be undefined.
QString shown(const std::optional<double>& value)
{
    return value ? shown(*value) : QString();
}

// The sewer of the worked example:
//
//   1-2 -> 2-3 -> 3-4 --.
//   5-6 -> 6-4 ---------+-> 4-7 --.
//                       8-7 ------+-> 7-9 (outlet)
//
// with the rainfall of a two-year return period, runoff 0.6 and an inlet time of 8 min.
StormSectionsHeader workedHeader()
{
    // Three fields are set; the remaining rainfall parameters and the design minimums keep their
    // defaults. The hand-worked figures rest on those defaults as well, so changing one of them
    // means working WorkedFigures again.
    StormSectionsHeader header;
    header.P = 2;
    header.psi = 0.6;
    header.inletTime = 8;
    return header;
}

// The order of the rows carries meaning: an empty upstream cell takes the row above, so 2-3 drains
// 1-2, while "-" and "无" both start a new branch. The list for 4-7 uses an ASCII comma and the one
// for 7-9 a full-width comma, so both separators are exercised. Upper inverts are typed just at
// the three branch heads; further down they follow from the sections above.
const Rows WorkedSewer{
    // name, own area (ha), upstream, length (m), slope (per mille), fixed size, ground upper, lower, upper invert (m)
    row({"1-2", "0.25", "-", "80", "", "", "10.50", "10.30", "8.80"}),
    row({"2-3", "0.20", "", "70", "", "", "10.30", "10.10"}),
    row({"3-4", "0.30", "", "90", "", "", "10.10", "9.90"}),
    row({"5-6", "0.22", "-", "75", "", "", "10.60", "10.40", "9.00"}),
    row({"6-4", "0.18", "", "85", "3", "", "10.40", "9.90"}),
    row({"4-7", "0.35", "3-4, 6-4", "100", "", "", "9.90", "9.70"}),
    row({"8-7", "0.15", "无", "60", "4", "300", "10.00", "9.70", "9.10"}),
    row({"7-9", "0.20", "4-7，8-7", "110", "2", "", "9.70", "9.50"}),
};

// The table is computed on the first call and kept, so the data rows of workedSewer and the totals
// test read one and the same result. Callers get a const reference to it, which stays valid for
// the whole run.
const StormSectionsTable& workedTable()
{
    static const StormSectionsTable table = computeStormSections(workedHeader(), WorkedSewer);
    return table;
}

// The figures of each section of the worked sewer as the table shows them,
// worked by hand from the storm page's formulas:
// q = 167 A1 (1 + C lg P) / t^n (b = 0), Q = psi q F; full-bore Manning with
// n = 0.013, v = R^(2/3) sqrt(S) / n and capacity = pi r^2 R^(2/3) sqrt(S) / n.
// 1-2: t = 8, q = 167 x 5.838 x (1 + 0.745 lg 2) / 8^0.442 = 476.09,
//      Q = 0.6 x 476.09 x 0.25 = 71.41. 300 mm at its 3 per mille carries
//      only 52.97; 400 mm reaches 0.745 m/s at 2.03 per mille (over its 2.0)
//      and carries 93.83 there. Flow time 80 / (60 x 0.7467) = 1.79 min;
//      invert 8.800 - 80 x 0.00203 = 8.638, cover 10.30 - 8.638 - 0.4 = 1.26.
// 2-3: t = 8 + 1.79, F = 0.45; 500 mm, crown level with 1-2's: 8.638 - 0.1.
// 3-4: 600 mm at its minimum 1.20 per mille (0.752 m/s).
// 6-4: typed 3 per mille: 300 mm carries 52.97 < 105.06, 400 mm 114.07.
// 4-7: F = 0.75 + 0.40 + 0.35; t = 8 + the longer of 1.79 + 1.56 + 1.99
//      (via 3-4) and 1.67 + 1.56 (via 6-4); 700 mm carries 292.9 at 1.0 per
//      mille, 800 mm 376.35 at 0.81 (its velocity slope); invert at the
//      lower of 8.224 - 0.2 (from 600) and 8.593 - 0.4 (from 400).
// 8-7: fixed 300 mm at 4 per mille; its typed invert leaves 0.60 m of cover.
// 7-9: at 2 per mille 700 mm would carry 393.76, but 800 mm drains into it;
//      invert at the lower of 7.943 (800 into 800) and 8.860 - 0.5.
struct WorkedRow {
    // Doubles as the data tag of the test row, which is why it is a plain C string.
    const char* name;
    QStringList figures;  // F, t, q, Q, D, slope, v, capacity, flow time
    QStringList profile;  // upper and lower invert, upper and lower cover
    // True where the slope cell was left empty and the calculation chose the slope; false for the
    // typed slopes of 6-4, 8-7 and 7-9.
    bool slopeFound;
    // Set for 8-7 alone, whose cover is 0.60 m at the upper end and 0.54 m at the lower.
    bool coverMark;
};
// Must stay in the order of WorkedSewer: the position here is used as the row index into the
// computed table and into the window's grid.
const std::vector<WorkedRow> WorkedFigures{
    {"1-2", {"0.250", "8.00", "476.09", "71.41", "400", "2.03", "0.75", "93.83", "1.79"},
     {"8.800", "8.638", "1.30", "1.26"}, true, false},
    {"2-3", {"0.450", "9.79", "435.53", "117.59", "500", "1.51", "0.75", "146.73", "1.56"},
     {"8.538", "8.432", "1.26", "1.17"}, true, false},
    {"3-4", {"0.750", "11.35", "407.94", "183.58", "600", "1.20", "0.75", "212.70", "1.99"},
     {"8.332", "8.224", "1.17", "1.08"}, true, false},
    {"5-6", {"0.220", "8.00", "476.09", "62.84", "400", "2.03", "0.75", "93.83", "1.67"},
     {"9.000", "8.848", "1.20", "1.15"}, true, false},
    {"6-4", {"0.400", "9.67", "437.74", "105.06", "400", "3.00", "0.91", "114.07", "1.56"},
     {"8.848", "8.593", "1.15", "0.91"}, false, false},
    {"4-7", {"1.500", "13.34", "379.77", "341.80", "800", "0.81", "0.75", "376.35", "2.23"},
     {"8.024", "7.943", "1.08", "0.96"}, true, false},
    {"8-7", {"0.150", "8.00", "476.09", "42.85", "300", "4.00", "0.87", "61.16", "1.16"},
     {"9.100", "8.860", "0.60", "0.54"}, false, true},
    {"7-9", {"1.850", "15.57", "354.73", "393.76", "800", "2.00", "1.18", "591.37", "1.56"},
     {"7.943", "7.723", "0.96", "0.98"}, false, false},
};

}  // namespace

// QTest runs the private slots as tests, and a slot whose name ends in _data fills the table for
// its namesake just before it. Renaming one of such a pair without the other leaves the test
// without its data.
class TestStormSections : public QObject {
    Q_OBJECT

private slots:
    void workedSewer_data();
    void workedSewer();
    void workedSewerTotals();
    void rowRefusals_data();
    void rowRefusals();
    void loopRefusesEverySectionInIt();
    void marks_data();
    void marks();
    void flowBeyondTheLargestSizeSteepensIt();
    void noCatchmentGivesNoFlow();
    void factorScalesTheFlowTime();
    void blankRowsAreNoSections();
    void headerChecks_data();
    void headerChecks();
    void windowHydrocalcAndBookAgree();
    void hydrocalcReportsRowAndColumn();
    void projectKeepsTheTable();
    void pastedSpreadsheetBlockGivesTheSameRows();
};

void TestStormSections::workedSewer_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("figures");  // F, t, q, Q, D, slope, v, capacity, flow time
    QTest::addColumn<QStringList>("profile");  // upper and lower invert, upper and lower cover
    QTest::addColumn<bool>("slopeFound");
    QTest::addColumn<bool>("coverMark");

    for (int index = 0; index < int(WorkedFigures.size()); ++index) {
        const WorkedRow& worked = WorkedFigures[std::size_t(index)];
        QTest::newRow(worked.name) << index << worked.figures << worked.profile << worked.slopeFound << worked.coverMark;
    }
}

void TestStormSections::workedSewer()
{
    QFETCH(int, index);
    QFETCH(QStringList, figures);
    QFETCH(QStringList, profile);
    QFETCH(bool, slopeFound);
    QFETCH(bool, coverMark);

    // The worked sewer has no blank rows, so position in the result and grid row coincide here;
    // the next check confirms it. blankRowsAreNoSections covers the case where they differ.
    const SectionRow& section = workedTable().rows.at(index);
    QCOMPARE(section.row, index);
    const SectionResult& r = section.result;
    QVERIFY(!r.problem);
    QVERIFY(r.diameter);
    // The order of these texts has to follow the order of WorkedRow::figures, since the lists are
    // compared position by position. Area takes three decimals and the diameter is a whole number
    // of millimetres; the others use two decimals.
    const QStringList got{shown(r.area, 3),  shown(r.concentrationTime), shown(r.intensity),
                          shown(r.flow),     QString::number(*r.diameter), shown(r.slope),
                          shown(r.velocity), shown(r.capacity),          shown(r.flowTime)};
    QCOMPARE(got, figures);
    QVERIFY(r.profile);
    const QStringList gotProfile{shown(r.profile->upperInvert, 3), shown(r.profile->lowerInvert, 3),
                                 shown(r.profile->upperCover), shown(r.profile->lowerCover)};
    QCOMPARE(gotProfile, profile);
    QCOMPARE(r.slopeFound, slopeFound);
    // The whole list of marks is compared, so an unexpected extra mark fails as surely as a
    // missing one.
    const std::vector<SectionMark> expectedMarks =
        coverMark ? std::vector<SectionMark>{SectionMark::CoverBelowMinimum} : std::vector<SectionMark>{};
    QVERIFY(r.marks == expectedMarks);
}

void TestStormSections::workedSewerTotals()
{
    // The area is the sum of the own areas, 0.25 + 0.20 + 0.30 + 0.22 + 0.18 + 0.35 + 0.15 + 0.20
    // = 1.85 ha, equal to what the outlet 7-9 drains. The outlet is given by its row index, 7.
    const StormSectionsTotals& totals = workedTable().totals;
    QVERIFY(totals.complete());
    QCOMPARE(shown(totals.area), QString("1.85"));
    QCOMPARE(shown(totals.length), QString("670.00"));
    QCOMPARE(totals.outlets, std::vector<int>{7});
}

// Each table has one faulty row; the rows it names as computed still are,
// and the totals say the table is incomplete.
void TestStormSections::rowRefusals_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("faultyRow");
    QTest::addColumn<RowRefusal>("refusal");
    QTest::addColumn<Column>("column");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QList<int>>("computedRows");
    QTest::addColumn<QList<int>>("notComputedBelow");  // refused because the faulty row drains into them

    // A valid branch head put before the faulty row, to show that a refusal leaves an independent
    // row computed.
    const SectionCells head = row({"A", "0.2", "-", "50"});
    // B is refused for naming X. C has an empty upstream cell and so takes B, which makes it the
    // row that is refused in turn.
    QTest::newRow("unknown upstream") << Rows{head, row({"B", "0.2", "X", "50"}), row({"C", "0.2", "", "50"})} << 1
                                      << RowRefusal::UnknownUpstream << Column::Upstream << "X" << QList<int>{0}
                                      << QList<int>{2};
    QTest::newRow("drains into itself") << Rows{head, row({"B", "0.2", "A B", "50"})} << 1 << RowRefusal::UpstreamLoop
                                        << Column::Upstream << "B" << QList<int>{0} << QList<int>{};
    QTest::newRow("negative area") << Rows{head, row({"B", "-0.2", "", "50"})} << 1 << RowRefusal::NegativeValue
                                   << Column::Area << "-0.2" << QList<int>{0} << QList<int>{};
    // The last row repeats the name A. The expected count of refused rows is 3 - 0 = 3, so it has
    // to be refused as well, although neither list of rows names it.
    QTest::newRow("negative length") << Rows{row({"A", "0.2", "-", "-5"}), row({"B", "0.2", "", "50"}), head}
                                     << 0 << RowRefusal::NegativeValue << Column::Length << "-5" << QList<int>{}
                                     << QList<int>{1};
    QTest::newRow("zero length") << Rows{row({"A", "0.2", "-", "0"})} << 0 << RowRefusal::LengthNotPositive
                                 << Column::Length << "0" << QList<int>{} << QList<int>{};
    QTest::newRow("missing name") << Rows{head, row({"", "0.2", "", "50"})} << 1 << RowRefusal::MissingCell
                                  << Column::Name << "" << QList<int>{0} << QList<int>{};
    // A cell holding a single space counts as missing, and the reported detail is the trimmed,
    // empty text.
    QTest::newRow("missing area") << Rows{head, row({"B", " ", "", "50"})} << 1 << RowRefusal::MissingCell
                                  << Column::Area << "" << QList<int>{0} << QList<int>{};
    QTest::newRow("missing length") << Rows{head, row({"B", "0.2"})} << 1 << RowRefusal::MissingCell << Column::Length
                                    << "" << QList<int>{0} << QList<int>{};
    QTest::newRow("slope not a number") << Rows{head, row({"B", "0.2", "", "50", "3‰"})} << 1
                                        << RowRefusal::NotANumber << Column::Slope << "3‰" << QList<int>{0}
                                        << QList<int>{};
    QTest::newRow("zero slope") << Rows{head, row({"B", "0.2", "", "50", "0"})} << 1 << RowRefusal::SlopeNotPositive
                                << Column::Slope << "0" << QList<int>{0} << QList<int>{};
    // 350 is a valid number but no size in the list, so it is refused as an unknown size and not
    // as a malformed number.
    QTest::newRow("size not a sewer size") << Rows{head, row({"B", "0.2", "", "50", "", "350"})} << 1
                                           << RowRefusal::UnknownSize << Column::FixedSize << "350" << QList<int>{0}
                                           << QList<int>{};
    // The second character is the letter O, not a zero. The text has to be refused whole; reading
    // just its leading 1 would give a wrong ground level.
    QTest::newRow("ground not a number") << Rows{head, row({"B", "0.2", "", "50", "", "", "1O.5"})} << 1
                                         << RowRefusal::NotANumber << Column::GroundUpper << "1O.5" << QList<int>{0}
                                         << QList<int>{};
    QTest::newRow("name twice") << Rows{head, row({"A", "0.2", "", "50"})} << 1 << RowRefusal::DuplicateName
                                << Column::Name << "A" << QList<int>{0} << QList<int>{};
    // B forgot its "-" and so takes A, which C names as well: A's catchment
    // would be counted twice.
    QTest::newRow("upstream drains elsewhere") << Rows{head, row({"B", "0.2", "", "50"}), row({"C", "0.2", "A B", "50"})}
                                               << 2 << RowRefusal::UpstreamTaken << Column::Upstream << "A"
                                               << QList<int>{0, 1} << QList<int>{};
    // 1e308 still fits a double, but multiplied by an intensity in the hundreds and the runoff
    // coefficient it passes the limit of about 1.8e308. No single cell is malformed, so the fault
    // is reported at the name column, with the text of the arithmetic fault as its detail.
    QTest::newRow("overflow") << Rows{head, row({"B", "1e308", "", "50"})} << 1 << RowRefusal::CalculationFault
                              << Column::Name << "Floating point overflow" << QList<int>{0} << QList<int>{};
}

void TestStormSections::rowRefusals()
{
    QFETCH(Rows, rows);
    QFETCH(int, faultyRow);
    QFETCH(RowRefusal, refusal);
    QFETCH(Column, column);
    QFETCH(QString, detail);
    QFETCH(QList<int>, computedRows);
    QFETCH(QList<int>, notComputedBelow);

    const StormSectionsTable table = computeStormSections({}, rows);
    // Refused rows stay in the result, which keeps the indexes used below in step with the input
    // rows.
    QCOMPARE(table.rows.size(), rows.size());
    const std::optional<RowProblem>& problem = table.rows[faultyRow].result.problem;
    // QVERIFY returns from the test when it fails, so the dereferences that follow are reached
    // with a problem present.
    QVERIFY(problem);
    QCOMPARE(problem->refusal, refusal);
    QCOMPARE(problem->column, column);
    QCOMPARE(QString::fromStdString(problem->detail), detail);
    for (int computed : computedRows) QVERIFY2(table.rows[computed].result.computed(), qPrintable(QString::number(computed)));
    for (int below : notComputedBelow) {
        const std::optional<RowProblem>& belowProblem = table.rows[below].result.problem;
        QVERIFY(belowProblem);
        QCOMPARE(belowProblem->refusal, RowRefusal::UpstreamNotComputed);
    }
    // The count covers the faulty row and those refused because of it. For "unknown upstream" that
    // is 3 rows less 1 computed, giving 2. A new data row therefore has to list in computedRows
    // each row that is computed, or this check fails.
    QCOMPARE(table.totals.refusedRows, int(rows.size()) - int(computedRows.size()));
    QVERIFY(!table.totals.complete());
}

// A loop among three sections refuses all three; the section draining into
// the loop, and the one beside it, are computed.
void TestStormSections::loopRefusesEverySectionInIt()
{
    // B drains D, D drains C and C drains B, while A stands alone. X is a sound head that flows
    // into B: it is still computed, because a refusal passes downstream and not back up.
    const StormSectionsTable table = computeStormSections(
        {}, {row({"A", "0.2", "-", "50"}), row({"B", "0.2", "D X", "50"}), row({"C", "0.2", "B", "50"}),
             row({"D", "0.2", "C", "50"}), row({"X", "0.2", "-", "50"})});
    // The detail names the upstream section that lies on the loop. B lists "D X" and is reported
    // with D, since X is not part of the cycle.
    const QStringList detail{"", "D", "B", "C", ""};
    for (int i = 1; i <= 3; ++i) {
        const std::optional<RowProblem>& problem = table.rows[i].result.problem;
        QVERIFY(problem);
        QCOMPARE(problem->refusal, RowRefusal::UpstreamLoop);
        QCOMPARE(QString::fromStdString(problem->detail), detail[i]);
    }
    QVERIFY(table.rows[0].result.computed());
    QVERIFY(table.rows[4].result.computed());
    QCOMPARE(table.totals.refusedRows, 3);
}

void TestStormSections::marks_data()
{
    // These cases use the default header. A mark is a warning on a computed row, not a refusal, so
    // the rows here must come out without a problem.
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("markedRow");
    QTest::addColumn<QList<SectionMark>>("marks");
    QTest::addColumn<QString>("diameter");  // empty: no size

    // 2 ha at 0.5 runoff: Q = 352.36 L/s at t = 10 min.
    QTest::newRow("no size at a flat slope") << Rows{row({"A", "2", "-", "50", "0.3"})} << 0
                                             << QList<SectionMark>{SectionMark::NoSizeCarries} << "";
    // With the slope left empty, the slope gives way instead of the size. 300 mm carries 52.97 L/s
    // at 3 per mille, so 352.36 L/s needs roughly 3 × (352.36 / 52.97)² = 133 per mille, and
    // nothing is left to mark.
    QTest::newRow("fixed size at the slope that carries the flow") << Rows{row({"A", "2", "-", "50", "", "300"})} << 0
                                                                  << QList<SectionMark>{} << "300";
    // Here both size and slope are typed, so neither can be adjusted: 300 mm at 3 per mille
    // carries 52.97 L/s against 352.36 and is kept, with a mark.
    QTest::newRow("fixed size too small at a typed slope") << Rows{row({"A", "2", "-", "50", "3", "300"})} << 0
                                                           << QList<SectionMark>{SectionMark::OverCapacity} << "300";
    // 1000 mm at 0.5 per mille runs at about 0.68 m/s and lies under its minimum slope of 0.6,
    // which gives two marks. Their order matters, because the lists are compared in sequence.
    QTest::newRow("fixed size flat and slow") << Rows{row({"A", "0.1", "-", "50", "0.5", "1000"})} << 0
                                              << QList<SectionMark>{SectionMark::BelowMinimumVelocity,
                                                                    SectionMark::SlopeBelowMinimum}
                                              << "1000";
    // A needs 800 mm, as 700 mm carries just 292.9 L/s at its minimum slope. B's fixed 300 mm gets
    // a slope steep enough for its flow, so the smaller size is the one thing to mark.
    QTest::newRow("fixed size smaller than upstream")
        << Rows{row({"A", "2", "-", "50"}), row({"B", "0.1", "", "50", "", "300"})} << 1
        << QList<SectionMark>{SectionMark::SmallerThanUpstream} << "300";
    // The flow is about 17.6 L/s, and 300 mm would carry about 30.6 at 1.0 per mille. The choice
    // still moves up to 700 mm, the first size whose minimum slope is no steeper than the typed
    // one; 600 mm needs 1.20.
    QTest::newRow("typed slope skips sizes it is too flat for")
        << Rows{row({"A", "0.1", "-", "50", "1.0"})} << 0 << QList<SectionMark>{} << "700";
    // The upper end has 10.5 - 9.2 - 0.3 = 1.00 m of cover. At 3 per mille the invert falls 0.15 m
    // to 9.05, leaving 10 - 9.05 - 0.3 = 0.65 m at the lower end, and that alone brings the mark.
    QTest::newRow("cover at the lower end") << Rows{row({"A", "0.1", "-", "50", "", "", "10.5", "10", "9.2"})} << 0
                                            << QList<SectionMark>{SectionMark::CoverBelowMinimum} << "300";
}

void TestStormSections::marks()
{
    QFETCH(Rows, rows);
    QFETCH(int, markedRow);
    QFETCH(QList<SectionMark>, marks);
    QFETCH(QString, diameter);

    const StormSectionsTable table = computeStormSections({}, rows);
    const SectionResult& r = table.rows[markedRow].result;
    QVERIFY(!r.problem);
    QCOMPARE(QList<SectionMark>(r.marks.begin(), r.marks.end()), marks);
    QCOMPARE(r.diameter ? QString::number(*r.diameter) : QString(), diameter);
    // A row without a size is not refused, yet it makes the totals incomplete. No case has more
    // than one such row, so the count follows from the marked row.
    QCOMPARE(table.totals.unsizedRows, r.diameter ? 0 : 1);
    QCOMPARE(table.totals.complete(), r.diameter.has_value());
}

// 10 ha: 1761.78 L/s, beyond 1000 mm at its minimum slope (587 L/s at 0.6 per
// mille); the slope is raised until it carries the flow, to 0.01 per mille.
void TestStormSections::flowBeyondTheLargestSizeSteepensIt()
{
    // Full-bore capacity grows with the square root of the slope, so the slope needed is about 0.6
    // × (1761.78 / 587.3)² = 5.399 per mille, taken up to the next hundredth, 5.40.
    const StormSectionsTable table = computeStormSections({}, {row({"A", "10", "-", "50"})});
    const SectionResult& r = table.rows[0].result;
    QCOMPARE(r.diameter, std::optional<int>(1000));
    QCOMPARE(shown(r.flow), QString("1761.78"));
    QCOMPARE(shown(r.slope), QString("5.40"));
    QVERIFY(r.capacity >= r.flow);
    // One step flatter would not carry it.
    const StormSectionsTable flatter = computeStormSections({}, {row({"A", "10", "-", "50", "5.39", "1000"})});
    QVERIFY(flatter.rows[0].result.capacity < r.flow);
    QVERIFY(table.totals.complete());
}

void TestStormSections::noCatchmentGivesNoFlow()
{
    // A typed zero area is accepted, unlike a blank or a negative one. The intensity depends on
    // time and not on area, so it is still worked out, and the zero flow gets 300 mm at that
    // size's minimum slope.
    const StormSectionsTable table = computeStormSections({}, {row({"A", "0", "-", "50"})});
    const SectionResult& r = table.rows[0].result;
    QVERIFY(!r.problem);
    QCOMPARE(shown(r.intensity), QString("352.36"));
    QCOMPARE(r.flow, 0.0);
    QCOMPARE(r.diameter, std::optional<int>(300));
    QCOMPARE(shown(r.slope), QString("3.00"));
}

void TestStormSections::factorScalesTheFlowTime()
{
    // The factor stretches the travel time, not the inlet time, and upstreamFlowTime stays the
    // unscaled sum. A's 120 m take about 2.67 min, so B starts at 10 + 2 × 2.67 = 15.34 min; with
    // B's 1.33 min added, C starts at about 18.01.
    StormSectionsHeader header;
    header.flowTimeFactor = 2;
    const StormSectionsTable table =
        computeStormSections(header, {row({"A", "0.1", "-", "120"}), row({"B", "0.1", "", "60"}), row({"C", "0.1", "", "60"})});
    const SectionResult& a = table.rows[0].result;
    const SectionResult& b = table.rows[1].result;
    const SectionResult& c = table.rows[2].result;
    QCOMPARE(a.concentrationTime, 10.0);
    QCOMPARE(shown(b.concentrationTime), shown(10 + 2 * a.flowTime));
    QCOMPARE(shown(c.upstreamFlowTime), shown(a.flowTime + b.flowTime));
    QCOMPARE(shown(c.concentrationTime), shown(10 + 2 * (a.flowTime + b.flowTime)));
}

// A blank row is no section: the row after it takes the section above the blank.
void TestStormSections::blankRowsAreNoSections()
{
    const StormSectionsTable table =
        computeStormSections({}, {row({"A", "0.1", "-", "50"}), row({" ", "", "\t"}), row({"B", "0.1", "", "50"})});
    QCOMPARE(table.rows.size(), std::size_t(2));
    // The result has two entries, yet B keeps its grid row 2, so SectionRow::row is not a position
    // in table.rows. The outlets hold grid rows as well, and must not be used to index table.rows.
    QCOMPARE(table.rows[1].row, 2);
    QCOMPARE(shown(table.rows[1].result.area), QString("0.20"));
    QCOMPARE(table.totals.outlets, std::vector<int>{2});
}

void TestStormSections::headerChecks_data()
{
    QTest::addColumn<StormSectionsHeader>("header");
    QTest::addColumn<HeaderRefusal>("refusal");
    QTest::addColumn<QString>("faultText");

    // Starts from the default header and makes a single change, so the refusal can come from
    // nothing else. The generic lambda lets each case write its change inline.
    const auto with = [](auto change) {
        StormSectionsHeader header;
        change(header);
        return header;
    };
    QTest::newRow("A1") << with([](auto& h) { h.A1 = 0; }) << HeaderRefusal::Rainfall << "";
    QTest::newRow("return period") << with([](auto& h) { h.P = -1; }) << HeaderRefusal::Rainfall << "";
    // The value cancels the default inlet time of 10 min, so the rainfall formula divides by zero.
    // That surfaces as an arithmetic fault with its own text, apart from the plain range refusals.
    QTest::newRow("t1 + b zero") << with([](auto& h) { h.b = -10; }) << HeaderRefusal::RainfallFault
                                 << "Floating point division by zero";
    QTest::newRow("inlet time") << with([](auto& h) { h.inletTime = -1; }) << HeaderRefusal::InletTimeNotPositive << "";
    QTest::newRow("factor") << with([](auto& h) { h.flowTimeFactor = 0; }) << HeaderRefusal::FactorNotPositive << "";
    QTest::newRow("velocity") << with([](auto& h) { h.minVelocity = -0.1; }) << HeaderRefusal::MinVelocityNegative
                              << "";
    // One bad entry in the list of minimum slopes is enough to refuse the header.
    QTest::newRow("slope") << with([](auto& h) { h.minSlope[7] = 0; }) << HeaderRefusal::MinSlopeNotPositive << "";
    QTest::newRow("cover") << with([](auto& h) { h.minCover = -0.5; }) << HeaderRefusal::MinCoverNegative << "";
}

void TestStormSections::headerChecks()
{
    QFETCH(StormSectionsHeader, header);
    QFETCH(HeaderRefusal, refusal);
    QFETCH(QString, faultText);

    // The default header has to pass first; otherwise a refusal below might owe nothing to the
    // changed field.
    QVERIFY(!checkHeader({}));
    const std::optional<HeaderProblem> problem = checkHeader(header);
    QVERIFY(problem);
    QCOMPARE(problem->refusal, refusal);
    QCOMPARE(QString::fromStdString(problem->faultText), faultText);
}

namespace {

const QString ExampleTable = QStringLiteral(HC_EXAMPLES "/storm-sections.tsv");
// Alternating names and values, used twice: as hydrocalc's command line and, with the dashes
// removed, as header keys in workedInput. The values have to match workedHeader, or the
// hand-worked figures no longer apply.
const QStringList WorkedOptions{"--return-period", "2", "--runoff", "0.6", "--inlet-time", "8"};

sections::SharedDefinition definition()
{
    return sections::sharedDefinition<&storm_sections::tableDefinition>();
}

// A file that cannot be opened gives an empty text and no error here. The bytes are read without
// newline translation, so line ends arrive as they are stored.
std::string fileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// The example table under the worked sewer's rainfall, as the window and
// the book take it.
sections::TableInput workedInput()
{
    const sections::SharedDefinition table = definition();
    // Begins with the start-up header and overwrites the three worked options, which mirrors how
    // workedHeader changes the defaults. "--return-period" loses its first two characters and is
    // looked up as "return-period".
    sections::TableInput input = sections::startUpInput(*table);
    for (qsizetype option = 0; option < WorkedOptions.size(); option += 2) {
        const int field = sections::headerIndex(*table, WorkedOptions[option].mid(2).toStdString());
        input.header[std::size_t(field)] = WorkedOptions[option + 1].toStdString();
    }
    input.rows = sections::inputRows(*table, fileText(ExampleTable));
    return input;
}

using TextRows = QList<QStringList>;

TextRows textRows(const std::vector<std::vector<std::string>>& rows)
{
    TextRows texts;
    for (const std::vector<std::string>& row : rows) {
        QStringList cells;
        for (const std::string& cell : row) cells << QString::fromStdString(cell);
        texts << cells;
    }
    return texts;
}

}  // namespace

// The worked sewer from the example file: the grid, hydrocalc's table and
// the book's table show the same texts in every cell, and the hand-worked
// figures.
void TestStormSections::windowHydrocalcAndBookAgree()
{
    const sections::SharedDefinition table = definition();
    const sections::TableInput input = workedInput();
    // Checked first because the loops below index the grid and WorkedFigures with the same row
    // number.
    QCOMPARE(input.rows.size(), WorkedFigures.size());

    TableWindow window(table);
    window.setInput(input);
    const int columns = int(sections::tableHeadings(*table).size());
    TextRows grid;
    for (int row = 0; row < int(input.rows.size()); ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column) {
            // QTableWidget returns a null item for a cell that was not filled, which counts as
            // empty text here.
            const QTableWidgetItem* item = window.Grid->item(row, column);
            cells << (item ? item->text() : QString());
        }
        grid << cells;
    }

    const Run run = hydrocalc(QStringList{"storm-sections", ExampleTable} + WorkedOptions);
    QCOMPARE(run.status, 0);
    TextRows printed;
    const QStringList printedLines = lines(run.out);
    for (qsizetype line = 1; line <= qsizetype(input.rows.size()); ++line) printed << printedLines[line].split('\t');

    const book::Section section = sections::bookSection({table, input}, table->compute(input));
    TextRows booked;
    // Rows are gathered from the tables of the section in order, so the comparison holds whether
    // the book uses one table or several.
    for (const book::Block& block : section.blocks) {
        if (const auto* bookTable = std::get_if<book::Table>(&block)) {
            for (std::size_t row = 0; row < bookTable->rows.size(); ++row) booked << textRows({bookTable->rows[row]});
        }
    }

    QCOMPARE(printed, grid);
    // The book leaves out the typed upper invert: its computed column shows it.
    TextRows gridLessInvert = grid;
    for (QStringList& cells : gridLessInvert) cells.removeAt(int(storm_sections::Column::UpperInvert));
    QCOMPARE(booked, gridLessInvert);
    // The result columns follow the input columns in the grid, so a result's enum value is an
    // offset from here and not a column number.
    const int firstResult = storm_sections::InputColumns;
    for (std::size_t row = 0; row < WorkedFigures.size(); ++row) {
        const WorkedRow& worked = WorkedFigures[row];
        const QStringList& cells = grid[qsizetype(row)];
        QCOMPARE(cells[0], QString(worked.name));
        const QStringList figures{cells[firstResult + storm_sections::AreaResult],
                                  cells[firstResult + storm_sections::ConcentrationTimeResult],
                                  cells[firstResult + storm_sections::IntensityResult],
                                  cells[firstResult + storm_sections::FlowResult],
                                  cells[firstResult + storm_sections::DiameterResult],
                                  cells[firstResult + storm_sections::SlopeResult],
                                  cells[firstResult + storm_sections::VelocityResult],
                                  cells[firstResult + storm_sections::CapacityResult],
                                  cells[firstResult + storm_sections::FlowTimeResult]};
        QCOMPARE(figures, worked.figures);
        // Takes four neighbouring columns at once, which relies on upper invert, lower invert,
        // upper cover and lower cover staying next to each other in that order.
        QCOMPARE(cells.mid(firstResult + storm_sections::UpperInvertResult, 4), worked.profile);
        QCOMPARE(cells.last().isEmpty(), !worked.coverMark);
    }
    // The printed factors multiply to 393.75, not 393.76: the flow is worked from the unrounded
    // intensity and rounded at the end.
    QVERIFY(window.Totals->text().contains("出口管段 7-9 雨水设计流量 Q = 0.6 × 354.73 × 1.850 = 393.76 L/s"));
    QVERIFY(run.out.contains("出口管段 7-9 雨水设计流量 Q = 0.6 × 354.73 × 1.850 = 393.76 L/s"));
    QVERIFY(!window.Totals->text().contains(QString::fromUtf8(sections::IncompleteTotals.data())));
}

// A refused row stops hydrocalc with status 1, naming its row and column;
// the rest of the table is printed.
void TestStormSections::hydrocalcReportsRowAndColumn()
{
    const QString path = QDir(QDir::tempPath()).filePath("storm-sections-unknown-upstream.tsv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("管段\t本段面积(ha)\t上游管段\t管长L(m)\nA\t0.2\t-\t50\nB\t0.2\tX\t50\n");
    // Closing flushes the buffered text, so hydrocalc reads the complete table.
    file.close();
    const Run run = hydrocalc({"storm-sections", path});
    // Removed before the checks, because a failing check returns at once and would leave the file
    // behind.
    QFile::remove(path);
    QCOMPARE(run.status, 1);
    // The row number counts sections from 1 and leaves out the heading: B stands on the third line
    // of the file and is reported as row 2.
    QVERIFY2(run.err.contains("第2行 上游管段：找不到上游管段“X”"), qPrintable(run.err));
    QVERIFY(run.err.contains(QString::fromUtf8(sections::IncompleteTotals.data())));
    QVERIFY(lines(run.out).at(1).contains("352.36"));
}

void TestStormSections::projectKeepsTheTable()
{
    const sections::SharedDefinition table = definition();
    const sections::TableInput input = workedInput();
    // Goes through the written JSON text and not just the Json object, so anything lost in writing
    // or parsing shows up as well.
    const command::Json stored = command::Json::parse(command::jsonText(sections::projectInput(*table, input)));
    const auto reopened = sections::takeProjectInput(table, stored);
    QVERIFY(std::holds_alternative<sections::TableInput>(reopened));
    const sections::TableInput& back = std::get<sections::TableInput>(reopened);
    QCOMPARE(back.header, input.header);
    QCOMPARE(textRows(back.rows), textRows(input.rows));
}

// A block copied from a spreadsheet: CR LF line ends, the heading line, a
// cell the spreadsheet quoted.
void TestStormSections::pastedSpreadsheetBlockGivesTheSameRows()
{
    const sections::TableInput input = workedInput();
    QString block = QString::fromStdString(fileText(ExampleTable));
    // Quotes the one cell that contains a comma and a space, the upstream list of 4-7. The quotes
    // must be gone after the paste, or the rows differ from the example's.
    block.replace("\n", "\r\n").replace("\t3-4, 6-4\t", "\t\"3-4, 6-4\"\t");
    TableWindow window(definition());
    // The header is kept and the rows are emptied, so the rows compared below can come from
    // nowhere but the paste.
    window.setInput({input.header, {}, "."});
    window.Grid->setCurrentCell(0, 0);
    window.pasteText(block);
    QCOMPARE(textRows(window.input().rows), textRows(input.rows));
    QCOMPARE(window.result().problems.size(), std::size_t(0));
}

// The tests create a TableWindow, and widgets need an application object, which this main sets up
// before running the slots. The moc include after it is needed because the Q_OBJECT class is
// defined in a source file, not in a header.
QTEST_MAIN(TestStormSections)
#include "tst_storm_sections.moc"
