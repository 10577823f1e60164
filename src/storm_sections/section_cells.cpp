/*
 * Turns one row of text cells into a section, or into the first problem met in it. readSection
 * takes a CellReader through the columns in a fixed order; once the reader holds a problem, later
 * reads give nothing and later checks are ignored, so the row is read straight through and the
 * problem looked at once, at the end. The upstream cell is left to readUpstream, which yields
 * names and not numbers. Blanks around a cell are dropped before it is judged.
 */
#include "section_cells.h"

#include "sewer_sizing.h"

#include "numeric/number_text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace storm_sections {

namespace {

// The marks that make a section the head of a sewer: nothing drains into it.
constexpr std::array<std::string_view, 2> NoUpstream{"-", "无"};
// Names in the upstream cell are parted by blanks, commas or semicolons,
// ASCII or full-width, or the enumeration comma.
constexpr std::array<std::string_view, 7> NameSeparators{" ", "\t", ",", ";", "，", "；", "、"};

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Separators are compared as whole strings because the full-width ones take several bytes; other
// text is copied byte by byte. In "A1, A2" the comma ends "A1", and the blank after it finds
// nothing collected, so no empty name arises.
std::vector<std::string> splitNames(std::string_view text)
{
    std::vector<std::string> names;
    std::string current;
    const auto flush = [&] {
        if (!current.empty()) names.push_back(std::move(current));
        // A moved-from string has no specified content, so it is emptied before the next name is
        // collected.
        current.clear();
    };
    while (!text.empty()) {
        const auto separator = std::find_if(NameSeparators.begin(), NameSeparators.end(),
                                            [&](std::string_view s) { return text.starts_with(s); });
        if (separator != NameSeparators.end()) {
            flush();
            text.remove_prefix(separator->size());
        } else {
            current.push_back(text.front());
            text.remove_prefix(1);
        }
    }
    // The last name has no separator after it to end it.
    flush();
    return names;
}

// Reads the cells in the order of the columns; the first problem stops it.
class CellReader {
public:
    CellReader(const SectionCells& cells, std::string_view decimalSeparator)
        : cells_(cells), decimalSeparator_(decimalSeparator)
    {
    }

    const std::optional<RowProblem>& problem() const { return problem_; }

    std::string_view text(Column column) const { return trimmed(cells_[static_cast<int>(column)]); }

    // Nothing comes back for an earlier problem, an empty cell or an unreadable one; only the last
    // records a new problem.
    std::optional<double> optionalNumber(Column column)
    {
        if (problem_ || text(column).empty()) return std::nullopt;
        const std::optional<double> value = numeric::guardedTextToFloat(text(column), decimalSeparator_);
        if (!value) refuse(RowRefusal::NotANumber, column, std::string(text(column)));
        return value;
    }

    // The 0 returned on a problem is a filler. With an empty length cell MissingCell is recorded
    // first, so the check for a length of 0 that follows changes nothing.
    double requiredNumber(Column column)
    {
        if (!problem_ && text(column).empty()) refuse(RowRefusal::MissingCell, column);
        return optionalNumber(column).value_or(0);
    }

    void refuseIf(bool fault, RowRefusal refusal, Column column)
    {
        if (fault && !problem_) refuse(refusal, column, std::string(text(column)));
    }

private:
    // Overwrites whatever is stored, so callers make sure first that no problem is held.
    void refuse(RowRefusal refusal, Column column, std::string detail = {})
    {
        problem_ = RowProblem{refusal, column, std::move(detail)};
    }

    // Borrowed, like the separator's text: both must outlive the reader.
    const SectionCells& cells_;
    std::string_view decimalSeparator_;
    std::optional<RowProblem> problem_;
};

}  // namespace

std::optional<std::vector<std::string>> readUpstream(const SectionCells& cells)
{
    const std::string_view text = trimmed(cells[static_cast<int>(Column::Upstream)]);
    if (text.empty()) return std::nullopt;
    // A mark counts only as the whole cell: "-" is a head, while "A-1" goes on to be split and
    // stays one name.
    if (std::find(NoUpstream.begin(), NoUpstream.end(), text) != NoUpstream.end()) return std::vector<std::string>{};
    return splitNames(text);
}

bool isBlankRow(const SectionCells& cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const std::string& cell) { return trimmed(cell).empty(); });
}

std::string sectionName(const SectionCells& cells)
{
    return std::string(trimmed(cells[static_cast<int>(Column::Name)]));
}

SectionInputOrProblem readSection(const SectionCells& cells, std::string_view decimalSeparator)
{
    CellReader reader(cells, decimalSeparator);
    SectionInput section;
    section.name = sectionName(cells);
    reader.refuseIf(section.name.empty(), RowRefusal::MissingCell, Column::Name);
    section.area = reader.requiredNumber(Column::Area);
    reader.refuseIf(section.area < 0, RowRefusal::NegativeValue, Column::Area);
    section.length = reader.requiredNumber(Column::Length);
    reader.refuseIf(section.length < 0, RowRefusal::NegativeValue, Column::Length);
    // A length of -5 has already been refused as NegativeValue, so this catches only 0. An area of
    // 0 is accepted.
    reader.refuseIf(section.length == 0, RowRefusal::LengthNotPositive, Column::Length);
    section.slope = reader.optionalNumber(Column::Slope);
    // An empty slope passes, as it is left to be found.
    reader.refuseIf(section.slope && !(*section.slope > 0), RowRefusal::SlopeNotPositive, Column::Slope);
    if (const std::optional<double> diameter = reader.optionalNumber(Column::FixedSize)) {
        // The diameter must equal a listed size exactly: 300 gives index 0, 450 gives nothing and
        // is refused.
        section.fixedSize = sewerSizeIndex(*diameter);
        reader.refuseIf(!section.fixedSize, RowRefusal::UnknownSize, Column::FixedSize);
    }
    // Levels may lie below zero, so they are read without a check of their sign.
    section.groundUpper = reader.optionalNumber(Column::GroundUpper);
    section.groundLower = reader.optionalNumber(Column::GroundLower);
    section.upperInvert = reader.optionalNumber(Column::UpperInvert);
    if (reader.problem()) return *reader.problem();
    return section;
}

}  // namespace storm_sections
