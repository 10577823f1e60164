/*
 * Turns option values from the command line into input values, words defaults for the help, and
 * reads shown texts and figures back out of an Outcome. The readers return nothing for a value
 * they refuse, leaving the wording of the problem to their caller. The outcome readers rely on the
 * outputs being in the order written: they search backwards, so that the last write to a control
 * counts.
 */
#include "sub_command.h"

#include "utf8_text.h"

#include <charconv>
#include <limits>

namespace command {

namespace {

bool isAsciiBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view withoutAsciiBlanks(std::string_view text)
{
    while (!text.empty() && isAsciiBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isAsciiBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A whole number in decimal with an optional sign.
std::optional<int> wholeNumber(std::string_view text)
{
    // from_chars accepts a minus but no plus, so the plus is removed by hand; "+-5" is refused
    // here, as it would otherwise read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int value = 0;
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: "12x" converts to 12 but stops at the x, while an empty text or a
    // number too large for int sets ec.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Simple case folding of the characters that can fold onto the ASCII
// letters of a button's name: the ASCII capitals, the long s and the Kelvin
// sign.
char32_t foldedCase(char32_t code)
{
    if (code >= 'A' && code <= 'Z') return code - 'A' + 'a';
    if (code == 0x017F) return 's';
    if (code == 0x212A) return 'k';
    return code;
}

bool equalIgnoringCase(std::string_view name, std::string_view value)
{
    const std::u32string a = utf8Characters(name);
    const std::u32string b = utf8Characters(value);
    // Characters are counted, not bytes: the Kelvin sign takes three bytes in UTF-8 and still
    // equals "k", because each character folds to exactly one.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldedCase(a[i]) != foldedCase(b[i])) return false;
    }
    return true;
}

std::u32string trimmed(std::u32string text)
{
    std::size_t first = 0;
    while (first < text.size() && isSpaceCharacter(text[first])) ++first;
    // Bounded by first, so a text of blanks alone ends up empty.
    std::size_t last = text.size();
    while (last > first && isSpaceCharacter(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

UsageProblem optionProblem(std::string_view option, std::string_view what)
{
    return UsageProblem{"--" + std::string(option) + ": " + std::string(what)};
}

std::optional<int> itemByIndexOrText(std::string_view value, const std::vector<std::string_view>& items)
{
    // The index is tried first: with five items, "3" picks index 3 even if another item reads "3".
    // "100" is no valid index there and can still match an item of that text, compared with its
    // blanks kept.
    const std::optional<int> index = wholeNumber(withoutAsciiBlanks(value));
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < items.size()) return index;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == value) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<bool> switchWord(std::string_view value)
{
    std::u32string word = trimmed(utf8Characters(value));
    // Only ASCII capitals are lowered here; the wider folding of button names does not apply to
    // these words.
    for (char32_t& code : word) {
        if (code >= 'A' && code <= 'Z') code = code - 'A' + 'a';
    }
    for (std::u32string_view yes : {U"yes", U"y", U"true", U"on", U"1"}) {
        if (word == yes) return true;
    }
    for (std::u32string_view no : {U"no", U"n", U"false", U"off", U"0"}) {
        if (word == no) return false;
    }
    return std::nullopt;
}

std::optional<int> choiceByNameOrCaption(std::string_view value, const std::vector<Choice>& choices)
{
    for (const Choice& choice : choices) {
        // The first match in list order wins, and the caption must agree byte for byte.
        if (equalIgnoringCase(choice.name, value) || choice.caption == value) return choice.value;
    }
    return std::nullopt;
}

std::string quotedDefault(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

std::string itemDefault(int index, const std::vector<std::string_view>& items)
{
    // An index outside the list is still shown, with empty brackets: -1 gives "-1 ()".
    const bool valid = index >= 0 && static_cast<std::size_t>(index) < items.size();
    return std::to_string(index) + " (" + std::string(valid ? items[static_cast<std::size_t>(index)] : "") + ")";
}

std::string switchDefault(bool checked)
{
    return checked ? "yes" : "no";
}

std::string choiceDefault(int value, const std::vector<Choice>& choices)
{
    for (const Choice& choice : choices) {
        if (choice.value == value) return std::string(choice.name) + " (" + std::string(choice.caption) + ")";
    }
    return {};
}

std::optional<std::string> shownText(const Outcome& outcome, std::string_view control, int column, int row)
{
    // Going backwards, whichever comes first decides: a cell written after its row was cleared
    // gives its text, one written before gives nothing. Clearing other rows has no effect.
    for (auto it = outcome.outputs.rbegin(); it != outcome.outputs.rend(); ++it) {
        if (it->control != control) continue;
        // A cell is empty again once its row is cleared.
        if (it->kind == Output::Kind::ClearRow && column >= 0 && it->row == row) return std::nullopt;
        if (it->kind != Output::Kind::ClearRow && it->column == column && it->row == row) return it->text;
    }
    return std::nullopt;
}

void setFigures(Json& object, const Output& output)
{
    // Assigning by key replaces the value of a name already in the object, which keeps its place
    // in the order.
    for (const Figure& figure : output.figures) object[figure.name] = figure.value;
}

std::vector<std::string> shownTexts(const Outcome& outcome, std::initializer_list<std::string_view> controls)
{
    std::vector<std::string> texts;
    for (std::string_view control : controls) {
        // A control last written with an empty text still contributes an empty string, and so a
        // line.
        if (std::optional<std::string> text = shownText(outcome, control)) texts.push_back(std::move(*text));
    }
    return texts;
}

void setShown(Json& object, const Output* output, std::string_view textName)
{
    if (!output) return;
    setFigures(object, *output);
    // Set after the figures, so the text prevails if a figure has the same name.
    object[std::string(textName)] = output->text;
}

}  // namespace command
