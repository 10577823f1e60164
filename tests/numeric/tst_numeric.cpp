/*
 * Exercises the numeric helpers through Qt Test: writing a figure as fixed or scientific text,
 * reading text back into a double, arithmetic that throws instead of returning infinity or NaN,
 * and narrowing to double. Most checks are tables: a function ending in _data adds rows, and the
 * slot of the same name runs once per row and fetches the columns by name. The formatter is also
 * compared in bulk with a second implementation on generated figures. The checks share no state,
 * so they can run in any order or singly.
 */
#include "numeric/checked_math.h"
#include "numeric/faults.h"
#include "numeric/number_text.h"
#include "tests/numeric/independent_fixed_text.h"

#include <QtTest>

#include <cfloat>
#include <random>
#include <vector>
#include <cmath>
#include <limits>

using namespace numeric;

// Lets the enum travel in a QVariant, which addColumn and QFETCH use for the fault table. It has
// to stand at global scope and ahead of that table.
Q_DECLARE_METATYPE(numeric::FloatFaultKind)

class TestNumeric : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the table by the slot's name plus "_data", so the two must be renamed
    // together.
    void fixedText_data();
    void fixedText();
    void agreesWithAnIndependentWay();
    void scientificText_data();
    void scientificText();
    void readsNumbers_data();
    void readsNumbers();
    void rejectsTexts_data();
    void rejectsTexts();
    void readsRegionalSeparator();
    void checkedOperationsFault_data();
    void checkedOperationsFault();
    void realPowerRule_data();
    void realPowerRule();
    void narrowingToDouble();
};

void TestNumeric::fixedText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    // 0.125 is exact in binary and so a true tie; rounding half to even would give 0.12.
    QTest::newRow("0.125 rounds half up") << 0.125 << 1 << 2 << "0.13";
    QTest::newRow("2.675 lies below its tie") << 2.675 << 1 << 2 << "2.67";
    // The double nearest 0.995 is 0.994999999999999995559..., which becomes 0.99500000000000000 at
    // 17 decimals and only then rounds up to 1.00. The double for 1.005 is 1.00499999999999989...,
    // still below the tie after that first step, so it gives 1.00.
    QTest::newRow("0.995 is rounded at 17 decimals first") << 0.995 << 1 << 2 << "1.00";
    QTest::newRow("0.015 likewise") << 0.015 << 1 << 2 << "0.02";
    QTest::newRow("1.005 lies below its tie") << 1.005 << 1 << 2 << "1.00";
    QTest::newRow("2.5 at 1:0") << 2.5 << 1 << 0 << "3";
    QTest::newRow("0.5 at 2:0") << 0.5 << 2 << 0 << " 1";
    QTest::newRow("0 at 2:0") << 0.0 << 2 << 0 << " 0";
    QTest::newRow("5.6 at 2:0") << 5.6 << 2 << 0 << " 6";
    QTest::newRow("80 at 2:0") << 80.0 << 2 << 0 << "80";
    // The sign comes from the figure, not from the rounded digits, so it stays even when only
    // zeros are left.
    QTest::newRow("-0.001 keeps its sign") << -0.001 << 1 << 2 << "-0.00";
    QTest::newRow("negative zero") << -0.0 << 1 << 2 << "-0.00";
    QTest::newRow("zero") << 0.0 << 1 << 2 << "0.00";
    QTest::newRow("negative") << -172.6549 << 1 << 2 << "-172.65";
    QTest::newRow("width pads on the left") << 1.0 << 5 << 2 << " 1.00";
    // The sign counts towards the width: "-5.00" is already five characters and gets no blank.
    QTest::newRow("negative one digit fills width 5") << -5.0 << 5 << 2 << "-5.00";
    QTest::newRow("longer text is never cut") << 120.0 << 5 << 2 << "120.00";
    QTest::newRow("carry into a new digit") << 9.999 << 1 << 2 << "10.00";
    QTest::newRow("carry at 99.995") << 99.995 << 1 << 2 << "100.00";
    QTest::newRow("gradient") << 38050.94 << 1 << 2 << "38050.94";
    QTest::newRow("just below ten") << 9.994999999999999 << 1 << 2 << "9.99";
    // No tie here: doubles of this size lie about 0.000015 apart, and the nearest one ends in
    // .3450012, so it rounds up.
    QTest::newRow("large whole") << 123456789012.345 << 1 << 2 << "123456789012.35";
    QTest::newRow("1e17") << 1e17 << 1 << 2 << "100000000000000000.00";
    QTest::newRow("digits beyond the 19th are zero") << 1.2345678901234567e25 << 1 << 0
                                                     << "12345678901234566100000000";
    QTest::newRow("tiny") << 1e-20 << 1 << 2 << "0.00";
    QTest::newRow("denormal") << std::numeric_limits<double>::denorm_min() << 1 << 2 << "0.00";
    QTest::newRow("three decimals") << 0.0205 << 1 << 3 << "0.021";
    // The exact integer begins 1329227995784915577.7559; kept to 19 digits it ends in 578, and
    // zeros fill the remaining 18 places. At 2^120 the text turns scientific, as the other table
    // shows.
    QTest::newRow("just below 2^120 stays fixed") << std::ldexp(1.0, 120) * (1 - DBL_EPSILON) << 1 << 0
                                                  << "1329227995784915578000000000000000000";
}

void TestNumeric::fixedText()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(numeric::fixedText(value, width, decimals)), text);
}

// 600,000 figures in three formats against a way to the same texts that
// emulates the extended-precision rounding in integer arithmetic.
void TestNumeric::agreesWithAnIndependentWay()
{
    // Figures without the L suffix are rounded to double first and carry that error with them;
    // those with it keep the precision of long double.
    std::vector<numeric::Real> values{0.0L,    -0.0L,   0.125L,  2.675,    0.995,    0.015,     1.005,   9.995,
                                      99.995,  0.005,   0.0049,  5e-18L,   9.5,      0.5,       1.5,     2.5,
                                      1e15L,   1e15L - 1, 999999999999999.5L, 123456789012.345, 1e-300L, 37.125,
                                      -172.6549, 10.0L};
    // The fixed seed repeats the same figures on each run, though the standard leaves the
    // distributions' algorithms to the library, so another standard library may draw others.
    std::mt19937_64 random(2024);
    // Drawing the exponent instead of the figure gives each power of ten from 1e-20 to 1e16 an
    // equal share.
    std::uniform_real_distribution<double> exponent(-20, 16);
    std::uniform_int_distribution<int> sign(0, 1);
    for (int i = 0; i < 200000; ++i) {
        const numeric::Real magnitude = std::pow(10.0L, static_cast<numeric::Real>(exponent(random)));
        values.push_back(sign(random) ? -magnitude : magnitude);
        // Magnitudes under 0.0005 round to 0 here, which leaves 0.005 itself, the tie at two
        // decimals.
        values.push_back(static_cast<double>(std::round(magnitude * 1000) / 1000) + 0.005);  // near a rounding tie
        // An end-node pressure: the extended sum of two doubles.
        values.push_back(static_cast<numeric::Real>(static_cast<double>(magnitude)) + static_cast<double>(exponent(random)));
    }
    for (const numeric::Real value : values) {
        for (const auto& [width, decimals] : {std::pair{1, 2}, std::pair{2, 0}, std::pair{8, 1}}) {
            // Each figure is tried as it is and narrowed to double, since narrowing can move it
            // across a tie.
            for (const numeric::Real figure : {value, static_cast<numeric::Real>(static_cast<double>(value))}) {
                const std::string text = numeric::fixedText(figure, width, decimals);
                numeric::FixedTextRoom room;
                const std::optional<std::string> other = independent::fixedText(figure, width, decimals);
                // The independent way may give no answer; that skips only its own comparison, and
                // the overload writing into the room must still agree. QFAIL leaves the function,
                // so the first mismatch ends the run.
                if ((other && *other != text) ||
                    numeric::fixedText(figure, width, decimals, room) != text)
                    QFAIL(qPrintable(QStringLiteral("%1 at %2:%3 gives %4")
                                         .arg(static_cast<double>(figure), 0, 'g', 21)
                                         .arg(width)
                                         .arg(decimals)
                                         .arg(QString::fromStdString(text))));
            }
        }
    }
}

void TestNumeric::scientificText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");

    QTest::newRow("1e40 at 1:2") << 1e40 << 1 << " 1.0E+0040";
    QTest::newRow("2^120 itself") << std::ldexp(1.0, 120) << 1 << " 1.3E+0036";
    QTest::newRow("negative") << -1e40 << 1 << "-1.0E+0040";
    // Sign column, point and the six characters of the exponent take 8 places, so width 12 leaves
    // 4 digits. Width 1 still gets two digits and ten characters.
    QTest::newRow("width 12 gives four digits") << 1.2345e50 << 12 << " 1.235E+0050";
    QTest::newRow("rounding carries into the exponent") << 9.96e99 << 1 << " 1.0E+0100";
    QTest::newRow("largest double") << DBL_MAX << 1 << " 1.8E+0308";
    // 18 digits make 25 characters, so 15 blanks fill the width of 40. The final 3 belongs to the
    // double nearest 1e40.
    QTest::newRow("at most 18 digits") << 1e40 << 40 << "               1.00000000000000003E+0040";
}

void TestNumeric::scientificText()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    // The two decimals asked for have no effect in this form: the width alone sets the number of
    // digits.
    QCOMPARE(QString::fromStdString(numeric::fixedText(value, width, 2)), text);
}

void TestNumeric::readsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("integer") << "100" << 100.0;
    QTest::newRow("decimal") << "1.34" << 1.34;
    QTest::newRow("blanks around") << "  3  " << 3.0;
    QTest::newRow("plus sign") << "+2.5" << 2.5;
    QTest::newRow("minus sign") << "-5" << -5.0;
    QTest::newRow("exponent") << "3e0" << 3.0;
    QTest::newRow("upper exponent with sign") << "1.5E-2" << 0.015;
    QTest::newRow("exponent without digits") << "2e" << 2.0;
    QTest::newRow("exponent sign without digits") << "2e+" << 2.0;
    QTest::newRow("separator alone") << "." << 0.0;
    QTest::newRow("signed separator") << "-." << 0.0;
    QTest::newRow("leading separator") << ".5" << 0.5;
    QTest::newRow("trailing separator") << "5." << 5.0;
    QTest::newRow("separator with exponent") << ".e3" << 0.0;
    // Too small a number quietly becomes zero, whereas one too large is refused, as "1e309" is in
    // the table of rejected texts.
    QTest::newRow("underflow reads as zero") << "1e-400" << 0.0;
    QTest::newRow("largest double") << "1.7976931348623157e308" << DBL_MAX;
    QTest::newRow("correctly rounded") << "0.1" << 0.1;
}

void TestNumeric::readsNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(textToFloat(text.toStdString()), value);
}

void TestNumeric::rejectsTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("sign only") << "-";
    // Only blanks are skipped around a number; a tab is refused on either side.
    QTest::newRow("tab before") << "\t3";
    QTest::newRow("tab after") << "3\t";
    QTest::newRow("INF") << "INF";
    QTest::newRow("NAN") << "NAN";
    QTest::newRow("inf") << "inf";
    QTest::newRow("group separator") << "1,000";
    QTest::newRow("blank inside") << "1 000";
    QTest::newRow("per mille sign") << "3‰";
    QTest::newRow("word") << "abc";
    QTest::newRow("exponent first") << "e5";
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("hex") << "0x10";
    QTest::newRow("beyond the double range") << "1e309";
    // This exponent does not fit a 64-bit integer, so it must be refused without wrapping round to
    // a small one.
    QTest::newRow("far beyond") << "1e99999999999999999999";
    QTest::newRow("double sign") << "--1";
}

void TestNumeric::rejectsTexts()
{
    QFETCH(QString, text);
    try {
        textToFloat(text.toStdString());
        // Reached only if nothing was thrown. QFAIL records the failure and returns.
        QFAIL("accepted");
    } catch (const ConversionError& error) {
        QCOMPARE(QString::fromStdString(error.text()), "'" + text + "' is not a valid floating point value");
    }
}

void TestNumeric::readsRegionalSeparator()
{
    // The given separator replaces the point instead of joining it, so "1.5" is refused once the
    // comma is set.
    QCOMPARE(textToFloat("1,5", ","), 1.5);
    QVERIFY_THROWS_EXCEPTION(ConversionError, textToFloat("1.5", ","));
    QVERIFY_THROWS_EXCEPTION(ConversionError, textToFloat("1,5", "."));
}

// The operation column is an index into the switch in checkedOperationsFault, so rows and cases
// must be kept in step. Number 12 has no case of its own and lands in default.
void TestNumeric::checkedOperationsFault_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<numeric::FloatFaultKind>("kind");
    QTest::newRow("0/0") << 0 << FloatFaultKind::InvalidOperation;
    QTest::newRow("1/0") << 1 << FloatFaultKind::DivisionByZero;
    QTest::newRow("sqrt(-1)") << 2 << FloatFaultKind::InvalidOperation;
    QTest::newRow("ln 0") << 3 << FloatFaultKind::DivisionByZero;
    QTest::newRow("ln -1") << 4 << FloatFaultKind::InvalidOperation;
    QTest::newRow("lg 0") << 5 << FloatFaultKind::DivisionByZero;
    // e^20000 is about 10^8685, beyond even the 80-bit extended range, which ends near 10^4932.
    QTest::newRow("exp 20000") << 6 << FloatFaultKind::Overflow;
    QTest::newRow("arccos 1.2") << 7 << FloatFaultKind::InvalidOperation;
    // expLnPower takes the logarithm first, so 0^2 and (-8)^3 fault although both powers exist.
    // realPower, by contrast, gives 0 for 0^2.5 and -8 for (-2)^3.
    QTest::newRow("e^(y ln 0)") << 8 << FloatFaultKind::DivisionByZero;
    QTest::newRow("e^(y ln -8) even for a whole y") << 9 << FloatFaultKind::InvalidOperation;
    QTest::newRow("0^-1") << 10 << FloatFaultKind::DivisionByZero;
    QTest::newRow("(-8)^(1/3)") << 11 << FloatFaultKind::InvalidOperation;
    QTest::newRow("10^5000 by squaring") << 12 << FloatFaultKind::Overflow;
}

void TestNumeric::checkedOperationsFault()
{
    QFETCH(int, operation);
    QFETCH(numeric::FloatFaultKind, kind);
    const auto run = [operation]() -> Real {
        switch (operation) {
        case 0: return checkedDiv(0, 0);
        case 1: return checkedDiv(1, 0);
        case 2: return checkedSqrt(-1);
        case 3: return checkedLn(0);
        case 4: return checkedLn(-1);
        case 5: return checkedLog10(0);
        case 6: return checkedExp(20000);
        case 7: return checkedArcCos(1.2L);
        case 8: return expLnPower(0, 2);
        case 9: return expLnPower(-8, 3);
        case 10: return realPower(0, -1);
        case 11: return realPower(-8, 1.0L / 3);
        default: return realPower(10, 5000);
        }
    };
    try {
        run();
        QFAIL("no fault");
    } catch (const FloatFault& fault) {
        QCOMPARE(fault.kind(), kind);
    }
}

// A zero exponent gives 1 whatever the base in these rows, and a negative base is accepted with a
// whole exponent, while (-8)^(1/3) faults in the table above.
void TestNumeric::realPowerRule_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("exponent");
    QTest::addColumn<double>("result");
    QTest::newRow("zero exponent") << -3.0 << 0.0 << 1.0;
    QTest::newRow("zero exponent of zero") << 0.0 << 0.0 << 1.0;
    QTest::newRow("zero base") << 0.0 << 2.5 << 0.0;
    QTest::newRow("whole exponent of a negative base") << -2.0 << 3.0 << -8.0;
    QTest::newRow("negative whole exponent") << 2.0 << -2.0 << 0.25;
    QTest::newRow("fractional exponent") << 8.0 << 1.0 / 3 << 2.0;
    QTest::newRow("2^62 exactly") << 2.0 << 62.0 << 4611686018427387904.0;
}

void TestNumeric::realPowerRule()
{
    QFETCH(double, base);
    QFETCH(double, exponent);
    QFETCH(double, result);
    // Comparing as doubles brings in QCOMPARE's relative tolerance of about 1e-12, which the
    // fractional row relies on, 1.0 / 3 not being exactly a third.
    QCOMPARE(static_cast<double>(realPower(base, exponent)), result);
}

void TestNumeric::narrowingToDouble()
{
    QCOMPARE(toDouble(1.5L), 1.5);
    // 1e-320 is below the smallest normal double, yet it narrows to a denormal without a fault;
    // only the overflows below throw.
    QCOMPARE(toDouble(1e-320L), 1e-320);
    QVERIFY_THROWS_EXCEPTION(FloatFault, toDouble(1e309L));
    QVERIFY_THROWS_EXCEPTION(FloatFault, toDouble(-1e400L));
}

// No application object is created, so a test added here cannot count on an event loop.
QTEST_APPLESS_MAIN(TestNumeric)
#include "tst_numeric.moc"
