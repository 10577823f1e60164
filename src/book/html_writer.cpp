/*
 * Renders a whole BookDocument as one HTML string that links to no other resource. writeHtml opens
 * the page, writes the title table, then walks the sections in order and hands each block to
 * writeBlock, which picks the markup by the block's type. The helpers append to the same string,
 * so call order is output order and each helper must close the tags it opens. Document text goes
 * through escaped exactly once, either directly or by way of cell or keptBlanks.
 */
#include "html_writer.h"

#include <type_traits>

namespace book {

namespace {

// Font names are in single quotes because this text lands inside a double-quoted style attribute;
// a double quote here would end the attribute early.
constexpr const char* BodyStyle =
    "font-family: 'Noto Serif CJK SC', 'Source Han Serif SC', SimSun, '宋体', serif; font-size: 10.5pt;";
constexpr const char* TableStyle = "border-collapse: collapse; margin: 4pt 0 8pt 0;";
// The closing semicolon matters: cell appends further declarations straight after it.
constexpr const char* CellStyle = "border: 1px solid #000000; padding: 2pt 4pt;";
constexpr const char* MonospaceStyle =
    "font-family: 'Noto Sans Mono CJK SC', NSimSun, '新宋体', monospace; margin: 0;";

// Works in one pass over the raw text, so the ampersands it adds are not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c". Calling it on its own result would double the escapes. Bytes outside the
// listed cases are copied as they are, which keeps multi-byte UTF-8 text whole.
std::string escaped(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        // Carriage returns are dropped, so a CR LF pair leaves a single line feed.
        case '\r': break;
        default: result += c;
        }
    }
    return result;
}

// Blanks that line columns up must survive every reader: non-breaking ones.
std::string keptBlanks(const std::string& text)
{
    std::string result;
    // Escaping comes first; in the other order the ampersand of each "&#160;" would itself be
    // escaped and shown as text. The entities escaped adds hold no blanks, so this loop cannot
    // split them.
    for (char c : escaped(text)) {
        if (c == ' ') result += "&#160;";
        else result += c;
    }
    return result;
}

// Writes one complete cell. Only the text is escaped: tag and extraStyle go in raw, so they must
// be markup-ready literals. On a clash, extraStyle wins over CellStyle because it comes later in
// the same attribute.
void cell(std::string& html, const char* tag, const std::string& text, const char* extraStyle = "")
{
    html += "<";
    html += tag;
    html += " style=\"";
    html += CellStyle;
    html += extraStyle;
    html += "\">";
    html += escaped(text);
    html += "</";
    html += tag;
    html += ">";
}

void writeTitle(std::string& html, const TitleBlock& title)
{
    html += "<h1 style=\"text-align: center; font-size: 22pt; margin: 24pt 0 12pt 0;\">" + escaped(title.heading) +
            "</h1>\n";
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"" + std::string(TableStyle) +
            " width: 100%;\"><tbody>\n";
    const std::pair<const char*, std::string> rows[] = {
        {"工程名称", title.project.project}, {"子项/系统", title.project.system}, {"设计", title.project.designer},
        {"校对", title.project.checker},     {"日期", title.project.date},
        {"计算程序", title.programName + " " + title.version}};
    // A row is written even when its value is empty, so the title table keeps the same six rows in
    // every book.
    for (const auto& [caption, value] : rows) {
        html += "<tr>";
        cell(html, "th", caption, " width: 25%; text-align: left;");
        cell(html, "td", value);
        html += "</tr>\n";
    }
    html += "</tbody></table>\n";
}

void writeFields(std::string& html, const Fields& fields)
{
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"" + std::string(TableStyle) +
            "\"><tbody>\n";
    for (const Field& field : fields.fields) {
        html += "<tr>";
        cell(html, "td", field.caption);
        // The blank is added only together with a unit: "3.5" with "kW" gives "3.5 kW", while a
        // value without a unit gets no trailing blank.
        cell(html, "td", field.unit.empty() ? field.value : field.value + " " + field.unit);
        html += "</tr>\n";
    }
    html += "</tbody></table>\n";
}

void writeFormula(std::string& html, const Formula& formula)
{
    html += "<p style=\"margin: 6pt 0 2pt 0;\"><b>" + escaped(formula.title) + "</b></p>\n";
    html += "<p style=\"margin: 2pt 0 2pt 12pt;\">" + escaped(formula.expression) + "</p>\n";
    // Without symbols the introducing line is left out along with the table, so it cannot stand
    // there with nothing below it.
    if (!formula.symbols.empty()) {
        html += "<p style=\"margin: 2pt 0 2pt 12pt;\">式中：</p>\n";
        html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"" + std::string(TableStyle) +
                " margin-left: 12pt;\"><tbody>\n";
        for (const Symbol& symbol : formula.symbols) {
            html += "<tr>";
            cell(html, "td", symbol.symbol);
            cell(html, "td", symbol.meaning);
            cell(html, "td", symbol.unit);
            html += "</tr>\n";
        }
        html += "</tbody></table>\n";
    }
    if (!formula.substituted.empty())
        html += "<p style=\"margin: 2pt 0 6pt 12pt;\">代入：" + escaped(formula.substituted) + "</p>\n";
}

void writeTable(std::string& html, const Table& table)
{
    if (!table.caption.empty())
        html += "<p style=\"margin: 6pt 0 2pt 0;\"><b>" + escaped(table.caption) + "</b></p>\n";
    // The compact font size is appended to the table's own style and reaches the cells by
    // inheritance, since CellStyle sets no size.
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"" + std::string(TableStyle) +
            (table.compact ? " font-size: 8pt;" : "") + "\">\n<thead><tr>";
    for (const std::string& heading : table.heading) cell(html, "th", heading, " text-align: center;");
    html += "</tr></thead>\n<tbody>\n";
    for (const auto& row : table.rows) {
        html += "<tr>";
        // A row yields as many cells as it holds; it is neither padded nor cut to the number of
        // headings.
        for (const std::string& text : row) cell(html, "td", text, " text-align: right;");
        html += "</tr>\n";
    }
    html += "</tbody></table>\n";
}

// Each branch is an if constexpr because it reads members that only its own block type has; a
// plain if would not compile. The chain has no final else, so a type added to Block without a
// branch here would compile and write nothing.
void writeBlock(std::string& html, const Block& block)
{
    std::visit(
        [&](const auto& item) {
            using Item = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<Item, Heading>) {
                html += "<h3 style=\"font-size: 12pt; margin: 10pt 0 4pt 0;\">" + escaped(item.text) + "</h3>\n";
            } else if constexpr (std::is_same_v<Item, Paragraph>) {
                if (item.monospace)
                    html += "<p style=\"" + std::string(MonospaceStyle) + "\">" + keptBlanks(item.text) + "</p>\n";
                else
                    html += "<p style=\"margin: 2pt 0;\">" + escaped(item.text) + "</p>\n";
            } else if constexpr (std::is_same_v<Item, Fields>) {
                writeFields(html, item);
            } else if constexpr (std::is_same_v<Item, Formula>) {
                writeFormula(html, item);
            } else if constexpr (std::is_same_v<Item, Table>) {
                writeTable(html, item);
            } else if constexpr (std::is_same_v<Item, StopNotice>) {
                const char* label = item.kind == StopNotice::Kind::Message ? "计算中止（提示）：" : "计算中止（错误）：";
                // Escaped before the line breaks are put in, or the br tags would appear as text.
                // With carriage returns already gone, "a\r\nb" gives one break, not two.
                std::string text = escaped(item.text);
                std::string lines;
                for (char c : text) {
                    if (c == '\n') lines += "<br />";
                    else lines += c;
                }
                html += "<p style=\"margin: 6pt 0; padding: 4pt; border: 1px solid #000000;\"><b>" +
                        std::string(label) + "</b>" + lines + "</p>\n";
            }
        },
        block);
}

}  // namespace

std::string writeHtml(const BookDocument& document)
{
    // The page rule sits in a style element because @page cannot be written in a style attribute;
    // the other styling is inline on the elements.
    std::string html =
        "<!DOCTYPE html>\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"zh-CN\">\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
        "<meta charset=\"utf-8\" />\n<title>" +
        escaped(document.title.heading + " " + document.title.project.project) +
        "</title>\n<style type=\"text/css\">@page { size: A4 portrait; margin: 20mm 18mm; }</style>\n</head>\n"
        "<body style=\"" +
        std::string(BodyStyle) + "\">\n";
    writeTitle(html, document.title);
    // Raised before use, so the first section is numbered 1. The count follows document order and
    // includes sections that have no blocks.
    int number = 0;
    for (const Section& section : document.sections) {
        html += "<h2 style=\"font-size: 15pt; margin: 18pt 0 6pt 0; border-bottom: 1px solid #000000;\">" +
                std::to_string(++number) + "　" + escaped(section.title) + "</h2>\n";
        for (const Block& block : section.blocks) writeBlock(html, block);
    }
    html += "</body>\n</html>\n";
    return html;
}

}  // namespace book
