/*
 * Writes a book as one HTML page in a fixed sequence: head, title table, numbered sections,
 * closing tags. Each step appends to an HtmlStream, which gathers the text in a buffer and hands
 * it to the sink in large pieces. Markup goes in through operator<< as it stands, while text from
 * the document has to pass through escaped(). The stream does not flush itself when destroyed, so
 * a page is complete only after writeEnd.
 */
#include "html_writer.h"

#include <charconv>
#include <type_traits>

namespace book {

namespace {

// The look of the page, once for every element of its kind.
constexpr std::string_view StyleSheet =
    "@page { size: A4 portrait; margin: 20mm 18mm; }\n"
    // Latin in a serif, the Chinese in a sans face (as in the PDF: the serif
    // CJK faces print paler than the Latin beside them); a browser takes each
    // character from the first family that has it.
    "body { font-family: 'DejaVu Serif', 'Times New Roman', 'Microsoft YaHei', 'Noto Sans CJK SC', "
    "'Source Han Sans SC', SimHei, serif; font-size: 10.5pt; }\n"
    "h1 { text-align: center; font-size: 22pt; margin: 24pt 0 12pt 0; }\n"
    "h2 { font-size: 15pt; margin: 18pt 0 6pt 0; border-bottom: 1px solid #000000; }\n"
    "h3 { font-size: 12pt; margin: 10pt 0 4pt 0; }\n"
    "table { border-collapse: collapse; margin: 4pt 0 8pt 0; }\n"
    "th, td { border: 1px solid #000000; padding: 2pt 4pt; }\n"
    "table.title { width: 100%; }\n"
    "table.title th { width: 25%; text-align: left; }\n"
    "table.symbols { margin-left: 12pt; }\n"
    "table.data th { text-align: center; }\n"
    "table.data td { text-align: right; }\n"
    "table.compact { font-size: 8pt; }\n"
    "p { margin: 2pt 0; }\n"
    "p.caption { margin: 6pt 0 2pt 0; font-weight: bold; }\n"
    "p.indented { margin: 2pt 0 2pt 12pt; }\n"
    "p.substituted { margin: 2pt 0 6pt 12pt; }\n"
    "p.memo { font-family: 'Noto Sans Mono CJK SC', NSimSun, '新宋体', monospace; margin: 0; }\n"
    "p.stop { margin: 6pt 0; padding: 4pt; border: 1px solid #000000; }\n"
    "svg.figure { display: block; width: 100%; height: auto; margin: 4pt 0 8pt 0; }\n"
    "svg.figure text { font-family: 'Noto Sans CJK SC', 'Source Han Sans SC', SimHei, '黑体', sans-serif; }\n";

// The page formed into a buffer that goes to the sink whenever it has grown
// past a piece.
class HtmlStream {
public:
    // Only a reference to the sink is kept, so the sink must outlive the stream. The extra 4096
    // bytes leave room for the element that takes the buffer past a piece, which usually avoids a
    // reallocation.
    explicit HtmlStream(const TextSink& sink) : sink_(sink) { buffer_.reserve(PieceSize + 4096); }

    HtmlStream& operator<<(std::string_view text)
    {
        // Nothing is escaped here; pass only markup, numbers and fixed strings.
        buffer_ += text;
        return *this;
    }

    // The text with the characters that mark up escaped; a carriage return
    // (a line break in a box's text) is dropped, or starts a new line where
    // `lineBreaks` asks for it, as a line feed does, and blanks are kept as
    // non-breaking ones where `keepBlanks` asks for it.
    HtmlStream& escaped(std::string_view text, bool keepBlanks = false, bool lineBreaks = false)
    {
        char previous = 0;
        for (char c : text) {
            // With line breaks on, "a\r\nb" gives one break: the return writes it and the line
            // feed after it is skipped. The previous character is not carried over from one call
            // to the next.
            const bool lineFeedAfterReturn = c == '\n' && previous == '\r';
            previous = c;
            if (lineBreaks && lineFeedAfterReturn) continue;
            switch (c) {
            case '&': buffer_ += "&amp;"; break;
            case '<': buffer_ += "&lt;"; break;
            case '>': buffer_ += "&gt;"; break;
            case '"': buffer_ += "&quot;"; break;
            case '\r':
                if (lineBreaks) buffer_ += "<br />";
                break;
            case '\n':
                buffer_ += lineBreaks ? "<br />" : "\n";
                break;
            case ' ':
                // Written as a number because the page is XHTML, and XML does not predefine the
                // name nbsp.
                buffer_ += keepBlanks ? "&#160;" : " ";
                break;
            // The bytes of a multi-byte UTF-8 character are all above the ASCII range, so they
            // match no case and pass through unchanged.
            default: buffer_ += c;
            }
        }
        return *this;
    }

    // Hands the buffer over once it holds a piece.
    void pieceDone()
    {
        // The buffer is checked only where a caller asks, after a row, a drawing element or a
        // block, so a piece may exceed 64 KB by whatever was written since the last check.
        if (buffer_.size() >= PieceSize) flush();
    }

    void flush()
    {
        // The sink gets a view of the buffer, which is cleared right after the call; a sink that
        // needs the text later must copy it. An empty buffer is not passed on.
        if (!buffer_.empty()) sink_(buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t PieceSize = std::size_t{64} << 10;
    const TextSink& sink_;
    std::string buffer_;
};

void cell(HtmlStream& html, std::string_view tag, std::string_view text)
{
    html << "<" << tag << ">";
    // Only the text is escaped; the tag goes out as it is and must be a plain element name.
    html.escaped(text);
    html << "</" << tag << ">";
}

void writeHead(HtmlStream& html, const TitleBlock& title)
{
    html << "<!DOCTYPE html>\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"zh-CN\">\n<head>\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
            "<meta charset=\"utf-8\" />\n<title>";
    html.escaped(title.heading + " " + title.project.project);
    // The stylesheet is inserted unescaped, so it must not contain "<" or "&", which an XML parser
    // would take for markup.
    html << "</title>\n<style type=\"text/css\">\n" << StyleSheet << "</style>\n</head>\n<body>\n";
}

void writeTitle(HtmlStream& html, const TitleBlock& title)
{
    html << "<h1>";
    html.escaped(title.heading);
    html << "</h1>\n<table class=\"title\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tbody>\n";
    // Empty fields keep their row, so the title table has the same shape in each book.
    const std::pair<const char*, std::string> rows[] = {
        {"工程名称", title.project.project}, {"子项/系统", title.project.system}, {"设计", title.project.designer},
        {"校对", title.project.checker},     {"日期", title.project.date},
        {"计算程序", title.programName + " " + title.version}};
    for (const auto& [caption, value] : rows) {
        html << "<tr>";
        cell(html, "th", caption);
        cell(html, "td", value);
        html << "</tr>\n";
    }
    html << "</tbody></table>\n";
}

void writeFields(HtmlStream& html, const Fields& fields)
{
    html << "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tbody>\n";
    for (const Field& field : fields.fields) {
        html << "<tr>";
        cell(html, "td", field.caption);
        // Value and unit share one cell with a blank between them, as in "5.00 L/s"; without a
        // unit no blank is left at the end.
        cell(html, "td", field.unit.empty() ? field.value : field.value + " " + field.unit);
        html << "</tr>\n";
    }
    html << "</tbody></table>\n";
}

void writeFormula(HtmlStream& html, const Formula& formula)
{
    html << "<p class=\"caption\">";
    html.escaped(formula.title);
    html << "</p>\n<p class=\"indented\">";
    html.escaped(formula.expression);
    html << "</p>\n";
    // A formula without symbols gets neither the introductory line nor an empty table.
    if (!formula.symbols.empty()) {
        html << "<p class=\"indented\">式中：</p>\n"
                "<table class=\"symbols\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tbody>\n";
        for (const Symbol& symbol : formula.symbols) {
            html << "<tr>";
            cell(html, "td", symbol.symbol);
            cell(html, "td", symbol.meaning);
            cell(html, "td", symbol.unit);
            html << "</tr>\n";
        }
        html << "</tbody></table>\n";
    }
    // The substituted line is empty when the calculation stopped before reaching this formula; the
    // label is then left out as well.
    if (!formula.substituted.empty()) {
        html << "<p class=\"substituted\">代入：";
        html.escaped(formula.substituted);
        html << "</p>\n";
    }
}

void writeTable(HtmlStream& html, const Table& table)
{
    if (!table.caption.empty()) {
        html << "<p class=\"caption\">";
        html.escaped(table.caption);
        html << "</p>\n";
    }
    // A compact table keeps the class "data", so it takes the alignment rules of that class and
    // only adds the smaller font.
    html << (table.compact ? "<table class=\"data compact\"" : "<table class=\"data\"")
         << " border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr>";
    for (const std::string& heading : table.heading) cell(html, "th", heading);
    html << "</tr></thead>\n<tbody>\n";
    table.rows.forEach([&](const std::vector<std::string>& row) {
        html << "<tr>";
        for (const std::string& text : row) cell(html, "td", text);
        html << "</tr>\n";
        // Checked after each row, so a long table leaves in pieces instead of gathering in the
        // buffer.
        html.pieceDone();
    });
    html << "</tbody></table>\n";
}

void writeStop(HtmlStream& html, const StopNotice& notice)
{
    html << "<p class=\"stop\"><b>"
         << (notice.kind == StopNotice::Kind::Message ? "计算中止（提示）：" : "计算中止（错误）：") << "</b>";
    // Line breaks are turned on because a browser would otherwise fold the lines of a stop text
    // into one.
    html.escaped(notice.text, false, true);
    html << "</p>\n";
}

// A coordinate to a hundredth of a pixel: what a drawing can show.
std::string coordinate(double value)
{
    char text[32];
    // to_chars ignores the locale, so the decimal separator is a point, as SVG requires, even
    // where the system uses a comma.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string_view shown(text, static_cast<std::size_t>(written.ptr - text));
    while (shown.ends_with('0')) shown.remove_suffix(1);
    // Two decimals are always formed, so the zeros removed above end at the point at the latest:
    // "12.50" becomes "12.5", and "100.00" becomes "100." and then "100".
    if (shown.ends_with('.')) shown.remove_suffix(1);
    return std::string(shown);
}

std::string colour(std::uint32_t rgb)
{
    constexpr char Digits[] = "0123456789abcdef";
    std::string text = "#";
    // Takes six hexadecimal digits from the highest down, so leading zeros stay: 0x00ff80 gives
    // "#00ff80". Bits above the lower 24 are ignored.
    for (int shift = 20; shift >= 0; shift -= 4) text += Digits[(rgb >> shift) & 0xf];
    return text;
}

// The figure as an inline SVG scaled to the page's width, no wider than drawn.
void writeFigure(HtmlStream& html, const Figure& figure)
{
    if (!figure.caption.empty()) {
        html << "<p class=\"caption\">";
        html.escaped(figure.caption);
        html << "</p>\n";
    }
    // The viewBox keeps the drawing's own pixel coordinates while the stylesheet stretches the
    // figure to the full width; max-width stops that at the drawn size.
    html << "<svg class=\"figure\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << coordinate(figure.width)
         << " " << coordinate(figure.height) << "\" style=\"max-width: " << coordinate(figure.width) << "px\">\n";
    // SVG paints in document order, so the order of the three loops decides what covers what:
    // circles hide the line ends beneath them, and texts lie on top.
    for (const Figure::Line& line : figure.lines) {
        html << "<line x1=\"" << coordinate(line.x1) << "\" y1=\"" << coordinate(line.y1) << "\" x2=\""
             << coordinate(line.x2) << "\" y2=\"" << coordinate(line.y2) << "\" stroke=\"" << colour(line.colour)
             << "\" stroke-width=\"" << coordinate(line.width) << "\" stroke-linecap=\"round\"/>\n";
        html.pieceDone();
    }
    for (const Figure::Circle& circle : figure.circles) {
        // A hollow circle needs an explicit "none", since SVG fills shapes with black by default.
        html << "<circle cx=\"" << coordinate(circle.x) << "\" cy=\"" << coordinate(circle.y) << "\" r=\""
             << coordinate(circle.radius) << "\" stroke=\"" << colour(circle.stroke) << "\" stroke-width=\""
             << coordinate(circle.width) << "\" fill=\"" << (circle.fill ? colour(*circle.fill) : "none") << "\"/>\n";
        html.pieceDone();
    }
    // Indexed by the value of Figure::Text::Anchor, so the order must match that enum: Start,
    // Middle, End.
    constexpr std::string_view Anchors[] = {"start", "middle", "end"};
    for (const Figure::Text& text : figure.texts) {
        // Both endings of the last piece begin with the quote that closes the fill attribute; bold
        // only puts one more attribute before the bracket.
        html << "<text x=\"" << coordinate(text.x) << "\" y=\"" << coordinate(text.y) << "\" font-size=\""
             << coordinate(text.size) << "\" text-anchor=\"" << Anchors[static_cast<int>(text.anchor)] << "\" fill=\""
             << colour(text.colour) << (text.bold ? "\" font-weight=\"bold\">" : "\">");
        html.escaped(text.text);
        html << "</text>\n";
        html.pieceDone();
    }
    html << "</svg>\n";
}

void writeBlock(HtmlStream& html, const Block& block)
{
    std::visit(
        [&](const auto& item) {
            using Item = std::decay_t<decltype(item)>;
            // As in collectTexts, a block type without a branch is left out silently, so a new
            // alternative of Block must be added in both places.
            if constexpr (std::is_same_v<Item, Heading>) {
                html << "<h3>";
                html.escaped(item.text);
                html << "</h3>\n";
            } else if constexpr (std::is_same_v<Item, Paragraph>) {
                html << (item.monospace ? "<p class=\"memo\">" : "<p>");
                // Monospaced lines keep their blanks, because HTML folds a run of blanks into one
                // and the columns would no longer line up.
                html.escaped(item.text, item.monospace);
                html << "</p>\n";
            } else if constexpr (std::is_same_v<Item, Fields>) {
                writeFields(html, item);
            } else if constexpr (std::is_same_v<Item, Formula>) {
                writeFormula(html, item);
            } else if constexpr (std::is_same_v<Item, Table>) {
                writeTable(html, item);
            } else if constexpr (std::is_same_v<Item, StopNotice>) {
                writeStop(html, item);
            } else if constexpr (std::is_same_v<Item, Figure>) {
                writeFigure(html, item);
            }
        },
        block);
    html.pieceDone();
}

void writeSection(HtmlStream& html, int number, const Section& section)
{
    // The number is followed by a full-width space, which HTML does not fold away.
    html << "<h2>" << std::to_string(number) << "　";
    html.escaped(sectionHeading(section));
    html << "</h2>\n";
    for (const Block& block : section.blocks) writeBlock(html, block);
}

void writeEnd(HtmlStream& html)
{
    html << "</body>\n</html>\n";
    // Hands over what is left below the piece size; without it the end of the page, or the whole
    // of a short one, would not reach the sink.
    html.flush();
}

}  // namespace

void writeHtml(const Book& book, const TextSink& sink)
{
    HtmlStream html(sink);
    const TitleBlock title = titleBlock(book.project);
    writeHead(html, title);
    writeTitle(html, title);
    int number = 0;
    // The section is a temporary that ends with each pass, so only one built section exists at a
    // time. Numbers start at 1 and follow the order of the calculations.
    for (const Calculation& calculation : book.calculations) writeSection(html, ++number, calculation.section());
    writeEnd(html);
}

void writeHtml(const BookDocument& document, const TextSink& sink)
{
    // Takes the same steps as the overload for a Book, on sections already built; a change to the
    // sequence belongs in both.
    HtmlStream html(sink);
    writeHead(html, document.title);
    writeTitle(html, document.title);
    int number = 0;
    for (const Section& section : document.sections) writeSection(html, ++number, section);
    writeEnd(html);
}

std::string writeHtml(const BookDocument& document)
{
    std::string html;
    // The lambda becomes a temporary TextSink that lives until this call returns, which is long
    // enough for the stream's reference to it. Each piece is appended at once, as its view does
    // not outlast the sink call.
    writeHtml(document, [&](std::string_view piece) { html += piece; });
    return html;
}

}  // namespace book
