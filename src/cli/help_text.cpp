/*
 * Lays out a help text in two columns, names on the left and wrapped descriptions on the right.
 * helpText first builds the names of every option to find the column width, then passes each entry
 * through wrapped, which fills both columns line by line. The work is done in UTF-32, so that a
 * width is a count of characters and not of bytes, and turned back into UTF-8 at the end.
 */
#include "help_text.h"

#include "command/utf8_text.h"

#include <algorithm>

namespace cli {

namespace {

constexpr std::size_t LineWidth = 79;
constexpr std::size_t WidestNameColumn = 50;
constexpr std::u32string_view Indentation = U"  ";

std::u32string namesColumn(const HelpEntry& entry)
{
    std::string names;
    // Gives, for example, "-h, --help" or "--flow <value>"; the dashes are chosen by the name's
    // length in bytes.
    for (const std::string& name : entry.names) {
        if (!names.empty()) names += ", ";
        names += (name.size() == 1 ? "-" : "--") + name;
    }
    if (!entry.valueName.empty()) names += " <" + entry.valueName + ">";
    return command::utf8Characters(names);
}

std::u32string leftJustified(std::u32string text, std::size_t width)
{
    if (text.size() < width) text.append(width - text.size(), U' ');
    return text;
}

// One entry: the description wrapped at its blanks into the room the names
// column leaves, a word longer than the room cut where it reaches it, a line
// feed in the description starting a new line; a names column wider than
// its room goes on over the following lines.
std::u32string wrapped(const std::u32string& names, std::size_t nameWidth, const std::u32string& description)
{
    std::size_t nameIndex = 0;
    // Hands out the next nameWidth characters of the names at each call, and an empty text once
    // they are used up, which leaves the column blank beside the later description lines.
    const auto nextNameSection = [&] {
        const std::u32string section = names.substr(std::min(nameIndex, names.size()), nameWidth);
        nameIndex += section.size();
        return section;
    };

    std::u32string text;
    // With a names column of 11 the room is 79 - (2 + 11 + 1) = 65. The column is at most 50 wide,
    // so at least 26 remain and the unsigned subtraction cannot wrap round.
    const std::size_t room = LineWidth - (Indentation.size() + nameWidth + 1);
    const std::size_t length = description.size();
    std::size_t lineStart = 0;
    constexpr std::size_t None = std::u32string::npos;
    std::size_t lastBreakable = None;
    std::size_t column = 0;
    for (std::size_t i = 0; i < length; ++i) {
        ++column;
        const char32_t c = description[i];
        if (command::isSpaceCharacter(c)) lastBreakable = i;

        std::size_t breakAt = None;
        std::size_t nextLineStart = 0;
        // With a room of 65 and the last blank at column 60, a word reaching column 66 ends the
        // line after 59 characters, and the blank itself is dropped. Without a blank the word is
        // cut after its 65th character.
        if (column > room && lastBreakable != None) {
            breakAt = lastBreakable;
            nextLineStart = lastBreakable + 1;
        } else if ((column > room - 1 && lastBreakable == None) || i == length - 1) {
            breakAt = i + 1;
            nextLineStart = i + 1;
        } else if (c == U'\n') {
            breakAt = i;
            nextLineStart = i + 1;
        }

        if (breakAt != None) {
            text.append(Indentation).append(leftJustified(nextNameSection(), nameWidth)).append(U" ");
            text += description.substr(lineStart, breakAt - lineStart) + U'\n';
            column = 0;
            lastBreakable = None;
            lineStart = nextLineStart;
            // A line never starts with a blank; the character at the new
            // line's start is not counted again.
            if (lineStart < length && command::isSpaceCharacter(description[lineStart])) ++lineStart;
            i = lineStart;
        }
    }
    while (nameIndex < names.size()) text.append(Indentation).append(nextNameSection()).append(U"\n");
    return text;
}

}  // namespace

std::string helpText(const std::string& usage, const std::string& description, const std::vector<HelpEntry>& options,
                     const std::vector<HelpEntry>& arguments)
{
    std::u32string text = command::utf8Characters("Usage: " + usage + "\n");
    if (!description.empty()) text += command::utf8Characters(description) + U'\n';
    text += U'\n';
    if (!options.empty()) text += U"Options:\n";

    std::vector<std::u32string> names;
    std::size_t longest = 0;
    for (const HelpEntry& option : options) {
        names.push_back(namesColumn(option));
        longest = std::max(longest, names.back().size());
    }
    // The added 1 also keeps the width above zero, without which the closing loop of wrapped would
    // never advance. Names 60 characters long get a column of 50 and put their last 10 on the next
    // line.
    const std::size_t nameWidth = std::min(WidestNameColumn, longest + 1);
    for (std::size_t i = 0; i < options.size(); ++i)
        text += wrapped(names[i], nameWidth, command::utf8Characters(options[i].description));

    if (!arguments.empty()) {
        if (!options.empty()) text += U'\n';
        text += U"Arguments:\n";
        // Arguments share the width found from the options, so both lists line up. Only the first
        // name is shown, without dashes, and the list of names must not be empty.
        for (const HelpEntry& argument : arguments)
            text += wrapped(command::utf8Characters(argument.names.front()), nameWidth,
                            command::utf8Characters(argument.description));
    }
    return command::utf8Text(text);
}

}  // namespace cli
