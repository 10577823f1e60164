/*
 * Turns recorded calculation runs into a book document, and flattens a finished document into the
 * plain strings it shows. buildBook fills the title block, then hands each run that is present to
 * its own section function, which returns a complete section. The remaining functions are small
 * helpers: one reads a number as a control held it, another adds a stop notice to a section. No
 * state is kept between calls.
 */
#include "book_builder.h"

#include "outcome_reading.h"
#include "sections.h"

#include "numeric/number_text.h"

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

// An empty separator falls back to ".", so an input that carries no separator is still read: "1.5"
// is then parsed with the point as its decimal mark.
std::optional<double> boxNumber(const std::string& text, std::string_view decimalSeparator)
{
    return numeric::guardedTextToFloat(text, decimalSeparator.empty() ? std::string_view(".") : decimalSeparator);
}

// Adds nothing when the outcome yields no notice. The notice goes behind the blocks already in the
// section, so the moment of the call decides where the reader meets it.
void addStop(Section& section, const command::Outcome& outcome)
{
    if (auto notice = stopNotice(outcome)) section.blocks.push_back(std::move(*notice));
}

// Only the presence of a run is tested, not how it ended, so a stopped calculation is still passed
// to its section function. The order of the tests is the order in the book: with drainage and
// stormSewer alone, the document has two sections, drainage first.
BookDocument buildBook(const BookInputs& inputs)
{
    BookDocument document;
    document.title = TitleBlock{"计算书", inputs.project, programName(), programVersion()};
    if (inputs.supply) document.sections.push_back(supplySection(*inputs.supply));
    if (inputs.drainage) document.sections.push_back(drainageSection(*inputs.drainage));
    if (inputs.hydrant) document.sections.push_back(hydrantSection(*inputs.hydrant));
    if (inputs.sprinkler) document.sections.push_back(sprinklerSection(*inputs.sprinkler));
    if (inputs.stormRainfall) document.sections.push_back(stormRainfallSection(*inputs.stormRainfall));
    if (inputs.stormSewer) document.sections.push_back(stormSewerSection(*inputs.stormSewer));
    return document;
}

namespace {

// Appends the block's strings in reading order. A block type without a branch here adds nothing
// and raises no compile error, so a new type that holds text needs its own branch.
void collectTexts(const Block& block, std::vector<std::string>& texts)
{
    std::visit(
        [&](const auto& item) {
            using Item = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<Item, Heading> || std::is_same_v<Item, Paragraph> ||
                          std::is_same_v<Item, StopNotice>) {
                texts.push_back(item.text);
            } else if constexpr (std::is_same_v<Item, Fields>) {
                for (const Field& field : item.fields) {
                    texts.push_back(field.caption);
                    texts.push_back(field.value);
                    // An empty unit is left out, so a field gives two or three strings; a
                    // formula's symbol below gives three even when its unit is empty.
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
            } else if constexpr (std::is_same_v<Item, Table>) {
                texts.push_back(item.caption);
                for (const std::string& cell : item.heading) texts.push_back(cell);
                for (const auto& row : item.rows)
                    for (const std::string& cell : row) texts.push_back(cell);
            }
        },
        block);
}

}  // namespace

// The eight title strings come first, even where empty, then each section's title followed by its
// blocks' texts. Repeated strings are kept.
std::vector<std::string> documentTexts(const BookDocument& document)
{
    const TitleBlock& title = document.title;
    std::vector<std::string> texts{title.heading,          title.project.project, title.project.system,
                                   title.project.designer, title.project.checker, title.project.date,
                                   title.programName,      title.version};
    for (const Section& section : document.sections) {
        texts.push_back(section.title);
        for (const Block& block : section.blocks) collectTexts(block, texts);
    }
    return texts;
}

}  // namespace book
