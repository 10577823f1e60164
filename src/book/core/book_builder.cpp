/*
 * Turns a book into plain data that a writer can render. buildBook asks each calculation for its
 * section and puts the title block in front, and documentTexts flattens the result back into a
 * list of strings. A calculation that could not run takes the same path: stoppedCalculation wraps
 * the stop in an ordinary Calculation whose section builder emits a single notice, so the callers
 * need no special case.
 */
#include "book_builder.h"

#include <ctime>
#include <type_traits>

namespace book {

std::string programName()
{
    return "水管计算程序";
}

std::string programVersion()
{
    return HYDROCALC_VERSION;
}

TitleBlock titleBlock(const BookProject& project)
{
    return TitleBlock{"计算书", project, programName(), programVersion()};
}

namespace {

struct StoppedRun {
    std::string key;
    std::string title;
};

Section stoppedSection(const StoppedRun& run, const command::Stop& stop)
{
    // Only Kind::Message stays a message; any other kind is shown as an error.
    const auto kind = stop.kind == command::Stop::Kind::Message ? StopNotice::Kind::Message : StopNotice::Kind::Error;
    return Section{run.key, run.title, {StopNotice{kind, stop.text}}};
}

}  // namespace

Calculation stoppedCalculation(std::string key, std::string title, command::Stop stop)
{
    // The key is copied here because the next line moves it into the Calculation; moving it
    // already here would leave the calculation's own key empty.
    StoppedRun run{key, std::move(title)};
    // The stop is handed over twice: as the result that stoppedSection reads, and as the optional
    // that Calculation::stop() reports.
    return Calculation(std::move(key), std::move(run), stop, std::optional<command::Stop>(stop), &stoppedSection);
}

std::string todayText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The two platforms take the arguments in opposite order.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // "2026-12-16" takes 10 characters and the terminator, so 16 are enough; strftime returns the
    // length without the terminator.
    char text[16];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return std::string(text, length);
}

BookDocument buildBook(const Book& book)
{
    BookDocument document;
    document.title = titleBlock(book.project);
    // Builds and keeps all the sections at once, so memory grows with the whole book, unlike
    // writeHtml on a Book.
    for (const Calculation& calculation : book.calculations) document.sections.push_back(calculation.section());
    return document;
}

std::string sectionHeading(const Section& section)
{
    // With a name "JL-1" and the title "生活给水系统" the heading reads "JL-1（生活给水系统）", in full-width
    // brackets.
    if (section.name.empty()) return section.title;
    return section.name + "（" + section.title + "）";
}

namespace {

void collectTexts(const Block& block, std::vector<std::string>& texts)
{
    std::visit(
        [&](const auto& item) {
            using Item = std::decay_t<decltype(item)>;
            // A block type without a branch in this chain compiles and adds no text, so a new
            // alternative of Block needs its own branch here.
            if constexpr (std::is_same_v<Item, Heading> || std::is_same_v<Item, Paragraph> ||
                          std::is_same_v<Item, StopNotice>) {
                texts.push_back(item.text);
            } else if constexpr (std::is_same_v<Item, Fields>) {
                for (const Field& field : item.fields) {
                    texts.push_back(field.caption);
                    texts.push_back(field.value);
                    if (!field.unit.empty()) texts.push_back(field.unit);
                }
            } else if constexpr (std::is_same_v<Item, Formula>) {
                texts.push_back(item.title);
                texts.push_back(item.expression);
                for (const Symbol& symbol : item.symbols) {
                    texts.push_back(symbol.symbol);
                    texts.push_back(symbol.meaning);
                    texts.push_back(symbol.unit);
                }
                texts.push_back(item.substituted);
            } else if constexpr (std::is_same_v<Item, Figure>) {
                texts.push_back(item.caption);
                for (const Figure::Text& text : item.texts) texts.push_back(text.text);
            } else if constexpr (std::is_same_v<Item, Table>) {
                texts.push_back(item.caption);
                for (const std::string& cell : item.heading) texts.push_back(cell);
                item.rows.forEach([&](const std::vector<std::string>& row) {
                    for (const std::string& cell : row) texts.push_back(cell);
                });
            }
        },
        block);
}

}  // namespace

TableRows::Row TableRows::operator[](std::size_t index) const
{
    // Held rows are copied out after the bounds check of at(); with a source the row is formed
    // anew on each call, by filling an empty one.
    if (!source_) return held_.at(index);
    Row cells;
    source_(index, cells);
    return cells;
}

std::vector<std::string> documentTexts(const BookDocument& document)
{
    const TitleBlock& title = document.title;
    // The order follows the title table of the HTML page: heading, project, system, designer,
    // checker, date, then program and version.
    std::vector<std::string> texts{title.heading,          title.project.project, title.project.system,
                                   title.project.designer, title.project.checker, title.project.date,
                                   title.programName,      title.version};
    for (const Section& section : document.sections) {
        texts.push_back(sectionHeading(section));
        for (const Block& block : section.blocks) collectTexts(block, texts);
    }
    return texts;
}

}  // namespace book
