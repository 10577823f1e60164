#include "result_report.h"

#include "memory_advice.h"
#include "network_walk.h"
#include "report_number_text.h"

#include "numeric/checked_math.h"
#include "numeric/number_text.h"
#include "numeric/real.h"

#include <algorithm>
#include <bit>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <tuple>

namespace sprinkler {

namespace {

const std::string RuleLine(96, '-');

constexpr std::string_view StandardLine = "按《自动喷水灭火系统设计规范》(GB 50084-2001)中有关规定计算";
constexpr std::string_view UnitsLine =
    "单位：K—特性系数 压力—mH2O 流量—L/s 管长—m 管径—mm 水力坡降—mH2O/m 流速—m/s 损失—mH2O";
constexpr std::string_view HeadingLine =
    "起点 终点 起点压力  K  节点流量 管道流量  管长  当量长度  管径  水力坡降  流速   损失  终点压力";

// Field widths of a segment row, in the order of the headings.
constexpr std::array<int, 13> FieldWidths{4, 4, 10, 4, 9, 9, 8, 8, 8, 8, 8, 6, 8};
constexpr std::size_t RowLength = 94;

// The fields whose figures neighbouring rows of a report repeat: the
// sprinkler coefficient, the pipe lengths and the diameter along a line.
// Pressures, flows, gradients, velocities and losses change from every
// segment to the next, and an end node is never the one before: keeping
// those would cost a compare and a store each for nothing. (A start node
// is most often the end node of the row before.)
constexpr std::array<bool, 13> RepeatingFields{false, false, false, true, false, false, true,
                                               true,  true,  false, false, false, false};

std::string fixed(numeric::Real value)
{
    return numeric::fixedText(value, 1, 2);
}

}  // namespace

std::string SummaryLine(const SprinklerNetwork& network, const SprinklerSolution& solution)
{
    const numeric::Real intensity =
        numeric::checkedMul(numeric::checkedDiv(solution.TotalFlow, network.OperatingArea), 60);
    return "总流量=" + fixed(solution.TotalFlow) + "L/s" + "  作用面积=" + fixed(network.OperatingArea) + "平方米" +
           " 平均喷水强度=" + fixed(intensity) + "L/min.平方米" + "  总入口压力=" + fixed(solution.InletPressure) +
           "m";
}

namespace {

std::string mostUnfavourableNodeText(const SprinklerSolution& solution)
{
    // A network without segments has no most unfavourable node: nothing is named.
    if (!solution.MostUnfavourableNode) return {};
    return numeric::integerText(*solution.MostUnfavourableNode);
}

}  // namespace

void CenterText(std::string& text, int width)
{
    const int difference = width - static_cast<int>(text.size());
    if (difference <= 0) return;
    const int after = difference / 2;
    const int before = difference - after;
    text.insert(0, static_cast<std::size_t>(before), ' ');
    text.append(static_cast<std::size_t>(after), ' ');
}

namespace {

// A row is put together in a buffer of its own and appended at once: a
// report may hold millions of rows. Figures are written straight into their
// centred places, without a text of their own in between.
class RowText {
public:
    // Puts a text centred in its field, as CenterText does.
    void putCentred(std::string_view text, int width)
    {
        const Centring at = centring(static_cast<int>(text.size()), width);
        std::memcpy(blanked() + at.before, text.data(), text.size());
        end_ += at.total;
    }

    // The fixed-point text textWidth:decimals of a figure (a stored double or
    // an extended value), centred in its field.
    template <class Value>
    void putFigure(Value value, std::size_t field, int textWidth, int decimals)
    {
        const int width = FieldWidths[field];
        const std::optional<ShortFigure> figure = shortFigure(value, decimals);
        if (!figure) {
            numeric::FixedTextRoom room;
            putCentred(numeric::fixedText(value, textWidth, decimals, room), width);
            return;
        }
        // Blanks on the left up to the text's width come from the field's blanks.
        const int length = std::max(figure->length, textWidth);
        const Centring at = centring(length, width);
        writeShortFigure(*figure, blanked() + at.before + length);
        end_ += at.total;
    }

    void putSum(double first, double second, std::size_t field)
    {
        putFigure(static_cast<numeric::Real>(first) + second, field, 1, 2);
    }

    void putInteger(std::int32_t value, std::size_t field)
    {
        const int width = FieldWidths[field];
        ShortFigure figure;
        figure.negative = value < 0;
        figure.digits = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                  : static_cast<std::uint64_t>(value);
        figure.length = 1 + (figure.negative ? 1 : 0);
        for (std::uint64_t rest = figure.digits; rest >= 10; rest /= 10) ++figure.length;
        const Centring at = centring(figure.length, width);
        writeShortFigure(figure, blanked() + at.before + figure.length);
        end_ += at.total;
    }

    std::string_view text() const { return {row_.data(), static_cast<std::size_t>(end_ - row_.data())}; }

private:
    struct Centring {
        int before;
        int total;
    };

    // The odd blank goes in front; a text as long as its field or longer
    // has none.
    static Centring centring(int length, int width)
    {
        const int difference = width - length;
        if (difference <= 0) return {0, length};
        return {difference - difference / 2, width};
    }

    // The next field's place, filled with blanks: every field is narrower
    // than that.
    char* blanked()
    {
        std::memset(end_, ' ', FieldBlanks);
        return end_;
    }

    static constexpr std::size_t FieldBlanks = 16;
    static_assert(*std::max_element(FieldWidths.begin(), FieldWidths.end()) <= static_cast<int>(FieldBlanks));

    // Every field fits its room: the widths add up to 94, and no figure is
    // longer than its room.
    std::array<char, FieldWidths.size() * std::tuple_size_v<numeric::FixedTextRoom> + FieldBlanks> row_;
    char* end_ = row_.data();
};

// The texts of 0.00 to 99.99 by their hundredths, each as the bytes of a
// word: the text first, blanks after it.
constexpr std::array<std::uint64_t, 10000> HundredthsTexts = [] {
    std::array<std::uint64_t, 10000> texts{};
    for (int units = 0; units < 10000; ++units) {
        std::array<char, 8> text{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        std::size_t at = 0;
        if (units >= 1000) text[at++] = static_cast<char>('0' + units / 1000);
        text[at++] = static_cast<char>('0' + units / 100 % 10);
        text[at++] = '.';
        text[at++] = static_cast<char>('0' + units / 10 % 10);
        text[at++] = static_cast<char>('0' + units % 10);
        std::uint64_t word = 0;
        for (std::size_t i = text.size(); i-- > 0;) word = word << 8 | static_cast<unsigned char>(text[i]);
        texts[static_cast<std::size_t>(units)] = word;
    }
    return texts;
}();

// A row written straight into the report's buffer. A field's text of up to
// eight characters is one word: the field's place is covered with sixteen
// blanks, then the word is stored in its centred place. The blanks beyond
// the field fall on the next field's place before that field is stored, so
// every place is covered and no store reaches left of its own field. A
// longer text (figures of a million and more, large node
// numbers) is written digit by digit into a place blanked for it. A figure
// only the general way writes (10^15 and more) leaves the row to RowText.
class WordRow {
public:
    // A field's word shifted to its place: stored at `offset` from the
    // field's start, the next field `advance` further on.
    struct PlacedWord {
        std::uint64_t bytes = 0;
        int offset = 0;
        int advance = 0;
    };

    // The placed words of the last figure of each repeating field (and of
    // the last end node): neighbouring rows of a report repeat those
    // figures, each formed once. A word kept stands for the bits it was
    // formed from, whatever rows came after them.
    struct Memory {
        struct Field {
            std::uint64_t bits = 0;
            PlacedWord word;
            bool known = false;
        };
        std::array<Field, FieldWidths.size()> fields;
    };

    WordRow(char* at, Memory& memory) : at_(at), memory_(memory) {}

    [[gnu::always_inline]] void putInteger(std::int32_t value, std::size_t field)
    {
        const auto bits = static_cast<std::uint64_t>(static_cast<std::uint32_t>(value));
        // A segment starts most often where the one before ended; both node
        // fields are placed alike. An end node is never the one before.
        static_assert(FieldWidths[0] == FieldWidths[1]);
        if (field == 0 && remembered(1, bits)) {
            store(memory_.fields[1].word);
            return;
        }
        if (RepeatingFields[field] && remembered(field, bits)) {
            store(memory_.fields[field].word);
            return;
        }
        const bool negative = value < 0;
        const auto widened = static_cast<std::int64_t>(value);
        const std::uint64_t magnitude =
            negative ? std::uint64_t{0} - static_cast<std::uint64_t>(widened) : static_cast<std::uint64_t>(widened);
        if (magnitude >= (negative ? 10000000 : 100000000)) {
            at_ += putLongText(shortFigureOf(magnitude, 0, negative), FieldWidths[field], 0, at_);
            return;
        }
        const PlacedWord word = placedIn(integerWord(magnitude, negative), 0, field);
        if (field == 1 || RepeatingFields[field]) remember(field, bits, word);
        store(word);
    }

    [[gnu::always_inline]] void putFigure(double value, std::size_t field, int textWidth, int decimals)
    {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (RepeatingFields[field] && remembered(field, bits)) {
            store(memory_.fields[field].word);
            return;
        }
        if (decimals == 2) {
            putHundredths(value, value, bits, field, textWidth);
            return;
        }
        if (const TextWord word = wholeWordClearOfTie(std::fabs(value), std::signbit(value))) {
            keepAndStore(field, bits, placedIn(word, textWidth, field));
            return;
        }
        if (const TextWord general = putGeneral(value, field, textWidth, decimals))
            keepAndStore(field, bits, placedIn(general, textWidth, field));
    }

    // The end-node pressure, the start pressure plus the loss in extended
    // arithmetic, with two decimals. Its hundredths are taken from the sum
    // in double arithmetic, near enough for every figure clear of a tie
    // (see ClearOfTie), and its sign too: a sum of two doubles is 0 in both
    // arithmetics alike, and otherwise of one sign in both.
    [[gnu::always_inline]] void putSum(double first, double second, std::size_t field)
    {
        const double sum = first + second;
        putHundredths(sum, static_cast<numeric::Real>(first) + second, std::bit_cast<std::uint64_t>(sum), field, 1);
    }

    // The end of the row after its line end, or nothing when a figure only
    // the general way writes.
    char* finish()
    {
        if (!fits_) return nullptr;
        std::memcpy(at_, ReportLineEnd.data(), ReportLineEnd.size());
        return at_ + ReportLineEnd.size();
    }

    // The longest text a field holds this way: a figure below 10^15 with a
    // sign, a point and two decimals.
    static constexpr int LongestText = 19;
    // Room a row needs beyond its start: every field at its longest, the
    // line end, and the blanks stored after the last text.
    static constexpr std::size_t Room = FieldWidths.size() * LongestText + 2 * LongestText;

private:
    bool remembered(std::size_t field, std::uint64_t bits) const
    {
        const Memory::Field& known = memory_.fields[field];
        return known.known && known.bits == bits;
    }

    // The text textWidth:2 of a figure whose hundredths are taken from
    // `shown` wherever they lie clear of a tie, and from `exact`, the
    // figure itself, by the general way near one: from the table of short
    // texts, as a word, as a longer text in place, or the general way's.
    template <class Exact>
    [[gnu::always_inline]] void putHundredths(double shown, Exact exact, std::uint64_t bits, std::size_t field,
                                              int textWidth)
    {
        const double scaled = std::fabs(shown) * 100;
        const bool negative = std::signbit(shown);
        PlacedWord placed;
        if (shortHundredths(scaled, negative, field, placed)) {
            keepAndStore(field, bits, placed);
            return;
        }
        if (const TextWord word = twoDecimalWordClearOfTie(scaled, negative)) {
            keepAndStore(field, bits, placedIn(word, textWidth, field));
            return;
        }
        if (const int advance = putLongHundredths(scaled, negative, field, at_)) {
            at_ += advance;
            return;
        }
        if (const TextWord general = putGeneral(exact, field, textWidth, 2))
            keepAndStore(field, bits, placedIn(general, textWidth, field));
    }

    // Stores a field's word, kept for the next row where the field repeats.
    [[gnu::always_inline]] void keepAndStore(std::size_t field, std::uint64_t bits, PlacedWord word)
    {
        if (RepeatingFields[field]) remember(field, bits, word);
        store(word);
    }

    // A figure of fewer than 10^4 hundredths clear of a tie, the most
    // common by far, from the table of texts: false for any other.
    [[gnu::always_inline]] static bool shortHundredths(double scaled, bool negative, std::size_t field,
                                                       PlacedWord& placed)
    {
        constexpr std::uint64_t limit = HundredthsTexts.size();
        const std::uint64_t units = nearestClearOfTie(scaled, limit);
        if (units >= limit) return false;
        std::uint64_t text = HundredthsTexts[units];
        int length = units >= 1000 ? 5 : 4;
        if (negative) {
            text = text << 8 | std::uint64_t{'-'};
            ++length;
        }
        // Every field of two decimals holds such a text, centred.
        const int width = FieldWidths[field];
        static_assert(std::min({FieldWidths[2], FieldWidths[4], FieldWidths[5], FieldWidths[6], FieldWidths[7],
                                FieldWidths[9], FieldWidths[10], FieldWidths[11], FieldWidths[12]}) >= 6);
        placed = {text, (width - length + 1) / 2, width};
        return true;
    }

    // A figure of 10^6 hundredths up to 10^12, clear of a tie, written in
    // its place at `at`: its text of eight to fourteen characters as the
    // sign, the digits above the last five whole ones, and a word of those
    // five, the point and the decimals. Gives the length of its field, or 0
    // for any other figure.
    [[gnu::always_inline]] static int putLongHundredths(double scaled, bool negative, std::size_t field, char* at)
    {
        return longHundredths(scaled, negative, FieldWidths[field], at);
    }

    [[gnu::noinline]] static int longHundredths(double scaled, bool negative, int width, char* at)
    {
        constexpr std::uint64_t least = 1000000;
        constexpr std::uint64_t limit = 1000000000000;
        static_assert(limit < ClearRoundingLimit);
        const std::uint64_t units = nearestClearOfTie(scaled, limit);
        if (units < least || units >= limit) return 0;
        const std::uint64_t whole = units / 100;
        const std::uint64_t high = whole / 100000;
        const std::uint64_t low = whole - high * 100000;
        const std::uint64_t lowTenThousands = low / 10000;
        const std::uint64_t tail = (std::uint64_t{'0'} + lowTenThousands) |
                                   std::uint64_t{FourDigits[low - lowTenThousands * 10000]} << 8 |
                                   std::uint64_t{'.'} << 40 | textword::digitPair(units - whole * 100) << 48;
        const int highDigits = high == 0 ? 0 : digitCount(high);
        const int length = highDigits + 8 + (negative ? 1 : 0);
        const int before = width > length ? (width - length + 1) / 2 : 0;
        // The field and the blanks after the text: at most sixteen.
        std::memcpy(at, SixteenBlanks.data(), SixteenBlanks.size());
        char* text = at + before;
        if (negative) *text++ = '-';
        if (highDigits > 0) {
            // The leading digits at the word's start; the tail covers the rest of it.
            const std::uint64_t head = eightDigitWord(high) >> (8 * (8 - highDigits));
            std::memcpy(text, &head, sizeof head);
        }
        std::memcpy(text + highDigits, &tail, sizeof tail);
        return std::max(width, length);
    }

    void remember(std::size_t field, std::uint64_t bits, PlacedWord word)
    {
        Memory::Field& known = memory_.fields[field];
        known.bits = bits;
        known.word = word;
        known.known = true;
    }

    // A figure near a tie of its last decimal or too long for a word, by
    // shortFigure's own steps: its word, or no word when it is written here
    // already (or cannot be: the row is left to RowText).
    template <class Value>
    [[gnu::always_inline]] TextWord putGeneral(Value value, std::size_t field, int textWidth, int decimals)
    {
        const GeneralText text = generalText(value, FieldWidths[field], textWidth, decimals, at_);
        fits_ = fits_ && text.fits;
        at_ += text.advance;
        return text.word;
    }

    // What the general way gave for a figure: its word; or the length of
    // the longer text it wrote in place; or that it fits no row of words.
    struct GeneralText {
        TextWord word;
        int advance = 0;
        bool fits = true;
    };

    // Kept out of the row's own code, which holds its place in a register
    // only while no function it calls is given the row.
    template <class Value>
    [[gnu::noinline]] static GeneralText generalText(Value value, int width, int textWidth, int decimals, char* at)
    {
        const std::optional<ShortFigure> figure = shortFigure(value, decimals);
        if (!figure) return {{}, 0, false};
        if (const TextWord word = textWordOf(*figure)) return {word, 0, true};
        return {{}, putLongText(*figure, width, textWidth, at), true};
    }

    // A text longer than a word, centred in its blanked place at `at`;
    // gives the length of its field.
    [[gnu::noinline]] static int putLongText(const ShortFigure& figure, int width, int textWidth, char* at)
    {
        const int length = std::max(figure.length, textWidth);
        const int end = std::max(length, (width + length + 1) / 2);
        std::memset(at, ' ', 2 * LongestText);
        writeShortFigure(figure, at + end);
        return std::max(length, width);
    }

    [[gnu::always_inline]] static PlacedWord placedIn(TextWord word, int textWidth, std::size_t field)
    {
        const int width = FieldWidths[field];
        // Blanks on the left up to the text's width are part of the word.
        const int length = std::max(word.length, textWidth);
        // Centred, the odd blank in front: the text ends here in its field.
        // A field of eight or more never overflows; its place is a constant.
        const bool wide = width >= 8;
        const int end = wide ? (width + length + 1) / 2 : std::max(length, (width + length + 1) / 2);
        const int inWord = std::min(end, 8);
        // Shifted so that the text ends at `inWord`, blanks above it.
        const std::uint64_t placed =
            (word.bytes >> (8 * (8 - inWord))) | ((textword::EightBlanks << (4 * inWord)) << (4 * inWord));
        return {placed, end - inWord, wide ? width : std::max(length, width)};
    }

    // Sixteen blanks, then the word: a field is at most ten wide, and its
    // word starts at most three after the field's start.
    [[gnu::always_inline]] void store(PlacedWord word)
    {
        static_assert(*std::max_element(FieldWidths.begin(), FieldWidths.end()) <= int{SixteenBlanks.size()});
        std::memcpy(at_, SixteenBlanks.data(), SixteenBlanks.size());
        std::memcpy(at_ + word.offset, &word.bytes, sizeof word.bytes);
        at_ += word.advance;
    }

    static constexpr std::array<char, 16> SixteenBlanks{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

    char* at_;
    Memory& memory_;
    bool fits_ = true;
};

// Gives `sink` each field of a segment's row, in the order of the headings:
// sink.putInteger(value, field) for a whole number,
// sink.putFigure(value, field, textWidth, decimals) for the fixed-point text
// textWidth:decimals of a figure, and sink.putSum(first, second, field) for
// the text 1:2 of the sum of two figures in extended arithmetic (the
// end-node pressure); each centred in a field of
// FieldWidths[field]. Fields go by their number, so that an inlined sink
// has each width as a constant.
template <class Sink>
[[gnu::always_inline]] inline void segmentFields(const Tjd& segment, Sink& sink)
{
    sink.putInteger(segment.StartNode, 0);
    sink.putInteger(segment.EndNode, 1);
    sink.putFigure(segment.StartPressure, 2, 1, 2);
    sink.putFigure(segment.SprinklerK, 3, 2, 0);
    sink.putFigure(segment.NodeFlow, 4, 1, 2);
    sink.putFigure(segment.PipeFlow, 5, 1, 2);
    sink.putFigure(segment.PipeLength, 6, 1, 2);
    sink.putFigure(segment.EquivalentLength, 7, 1, 2);
    sink.putInteger(segment.NominalDiameter, 8);
    sink.putFigure(segment.Gradient, 9, 1, 2);
    sink.putFigure(segment.Velocity, 10, 1, 2);
    sink.putFigure(segment.Loss, 11, 1, 2);
    sink.putSum(segment.StartPressure, segment.Loss, 12);
}

// Room for a row with its line end, however long its fields.
constexpr std::size_t RowRoom = std::max(sizeof(RowText), WordRow::Room) + ReportLineEnd.size();

// Writes a segment's row and its line end at `at`, which has RowRoom bytes
// of room; gives the end of the row.
char* writeSegmentRow(const Tjd& segment, char* at, WordRow::Memory& memory)
{
    WordRow words(at, memory);
    segmentFields(segment, words);
    if (char* const end = words.finish()) return end;
    RowText row;
    segmentFields(segment, row);
    const std::string_view text = row.text();
    std::memcpy(at, text.data(), text.size());
    std::memcpy(at + text.size(), ReportLineEnd.data(), ReportLineEnd.size());
    return at + text.size() + ReportLineEnd.size();
}

// The fields of a row as texts of their own, without the blanks that centre
// them (a table's cells).
class FieldTexts {
public:
    void putInteger(std::int32_t value, std::size_t) { fields_[field_++] = numeric::integerText(value); }
    void putFigure(numeric::Real value, std::size_t, int textWidth, int decimals)
    {
        // The sprinkler coefficient's text of width 2 and the scientific form
        // put blanks in front of the figure.
        std::string_view text = reportFixedText(value, textWidth, decimals, room_);
        text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        fields_[field_++] = std::string(text);
    }
    void putSum(double first, double second, std::size_t field)
    {
        putFigure(static_cast<numeric::Real>(first) + second, field, 1, 2);
    }
    std::array<std::string, FieldWidths.size()> take() { return std::move(fields_); }

private:
    std::array<std::string, FieldWidths.size()> fields_;
    std::size_t field_ = 0;
    numeric::FixedTextRoom room_;
};

}  // namespace

std::string SegmentRow(const Tjd& segment)
{
    std::array<char, RowRoom> room;
    WordRow::Memory memory;
    const char* const end = writeSegmentRow(segment, room.data(), memory);
    return std::string(room.data(), static_cast<std::size_t>(end - room.data()) - ReportLineEnd.size());
}

namespace {

// The report formed a piece at a time into one buffer, each piece handed
// to `deliver` once it holds PieceSize bytes: the rows are written where
// they are delivered from, without a copy in between.
template <class Deliver>
class ReportPieces {
public:
    static constexpr std::size_t PieceSize = std::size_t{256} << 10;

    explicit ReportPieces(Deliver& deliver)
        : deliver_(deliver), buffer_(std::make_unique_for_overwrite<char[]>(PieceSize + RowRoom)), at_(buffer_.get())
    {
    }

    void line(std::string_view text) { append(text, isAscii(text)); }

    void ruleLine() { append(RuleLine, true); }

    void row(const Tjd& segment)
    {
        at_ = writeSegmentRow(segment, at_, rowMemory_);
        flushWhenFull();
    }

    void flush()
    {
        if (used() > 0) deliver_(std::string_view(buffer_.get(), used()), ascii_);
        at_ = buffer_.get();
        ascii_ = true;
    }

private:
    std::size_t used() const { return static_cast<std::size_t>(at_ - buffer_.get()); }

    void append(std::string_view text, bool ascii)
    {
        const std::size_t length = text.size() + ReportLineEnd.size();
        if (used() + length > PieceSize + RowRoom) {
            flush();
            // A line longer than the buffer (a long file name) is a piece of its own.
            if (length > PieceSize + RowRoom) {
                deliver_(std::string(text) + std::string(ReportLineEnd), ascii);
                return;
            }
        }
        ascii_ = ascii_ && ascii;
        std::memcpy(at_, text.data(), text.size());
        std::memcpy(at_ + text.size(), ReportLineEnd.data(), ReportLineEnd.size());
        at_ += length;
        flushWhenFull();
    }

    static bool isAscii(std::string_view text)
    {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    }

    // A full piece leaves RowRoom for the next row.
    void flushWhenFull()
    {
        if (used() >= PieceSize) flush();
    }

    Deliver& deliver_;
    std::unique_ptr<char[]> buffer_;
    char* at_;
    // Rows are ASCII; only the statement, units, heading and summary lines
    // may hold other characters.
    bool ascii_ = true;
    WordRow::Memory rowMemory_;
};

// Rows and rule lines of a line and the branch lines below it.
template <class Pieces>
void formSegmentRows(const Line& line, Pieces& pieces)
{
    struct RowWriter : WalkVisitor {
        Pieces& pieces;
        explicit RowWriter(Pieces& out) : pieces(out) {}
        void leave(const Tjd& segment, const Line&, std::size_t, const Tjd*) { pieces.row(segment); }
        void leaveLine(const Line&, const Tjd*) { pieces.ruleLine(); }
    };
    walkNetwork(line, SegmentOrder::FirstToLast, RowWriter(pieces));
}

// Forms the report, handing it to `deliver` a piece at a time. The summary
// line is formed first: it throws before anything is delivered.
template <class Deliver>
void formReport(std::string_view resultFileName, const SprinklerNetwork& network, const SprinklerSolution& solution,
                Deliver deliver)
{
    const std::string summary = SummaryLine(network, solution);
    ReportPieces<Deliver> pieces(deliver);
    for (const std::string& statement : ReportStatementLines(resultFileName, solution)) {
        pieces.line(statement);
        pieces.line(RuleLine);
    }
    pieces.line(UnitsLine);
    pieces.line(RuleLine);
    pieces.line(HeadingLine);
    pieces.line(RuleLine);
    formSegmentRows(network.MainLine, pieces);
    pieces.line(summary);
    pieces.line(RuleLine);
    pieces.flush();
}

}  // namespace

std::array<std::string, 13> SegmentFields(const Tjd& segment)
{
    FieldTexts texts;
    segmentFields(segment, texts);
    return texts.take();
}

std::vector<const Tjd*> SegmentsInReportOrder(const Line& line)
{
    struct Collector : WalkVisitor {
        std::vector<const Tjd*>& segments;
        explicit Collector(std::vector<const Tjd*>& out) : segments(out) {}
        void leave(const Tjd& segment, const Line&, std::size_t, const Tjd*) { segments.push_back(&segment); }
    };
    std::vector<const Tjd*> segments;
    segments.reserve(networkSize(line).segments);
    walkNetwork(line, SegmentOrder::FirstToLast, Collector(segments));
    return segments;
}

std::vector<std::string> ReportStatementLines(std::string_view resultFileName, const SprinklerSolution& solution)
{
    return {"结果保存在：" + std::string(resultFileName), std::string(StandardLine),
            "最不利点是：" + mostUnfavourableNodeText(solution)};
}

void WriteSegmentRows(const Line& line, std::string& report)
{
    auto append = [&](std::string_view piece, bool) { report += piece; };
    ReportPieces<decltype(append)> pieces(append);
    formSegmentRows(line, pieces);
    pieces.flush();
}

std::string FormReport(std::string_view resultFileName, const SprinklerNetwork& network,
                       const SprinklerSolution& solution)
{
    // Room for every row and every rule line, so that a report of a million
    // rows is never copied while it grows. Rows grow past their 94
    // characters where a figure outgrows its field (node numbers of five
    // digits and more); the room kept for that is never touched otherwise,
    // and untouched memory costs address space only.
    constexpr std::size_t rowRoom = RowLength + 32 + ReportLineEnd.size();
    const NetworkSize size = networkSize(network.MainLine);
    std::string report;
    report.reserve(4096 + resultFileName.size() + size.segments * rowRoom +
                   size.lines * (RuleLine.size() + ReportLineEnd.size()));
    adviseHugePages(report.data(), report.capacity());
    formReport(resultFileName, network, solution, [&](std::string_view piece, bool) { report += piece; });
    return report;
}

void FormReport(std::string_view resultFileName, const SprinklerNetwork& network, const SprinklerSolution& solution,
                const ReportSink& sink)
{
    formReport(resultFileName, network, solution, [&](std::string_view piece, bool ascii) { sink(piece, ascii); });
}

}  // namespace sprinkler
