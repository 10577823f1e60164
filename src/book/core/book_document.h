#pragma once

#include "table_rows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The calculation book (计算书) as a document: a title block and one section
// per calculation, each a run of blocks (captioned values, formulas, tables,
// paragraphs and the box where a calculation stopped). Plain data, so that
// the window renders it with Qt (PDF, print) and hydrocalc writes it as HTML
// from the same model.
namespace book {

// The fields of the title block that the user fills in (计算书设置).
struct BookProject {
    std::string project;   // 工程名称
    std::string system;    // 子项/系统
    std::string designer;  // 设计
    std::string checker;   // 校对
    std::string date;      // 日期, as typed
};

struct TitleBlock {
    std::string heading;  // "计算书"
    BookProject project;
    std::string programName;  // "水管计算程序"
    std::string version;
};

// A sub-heading inside a section ("输入数据", "计算公式", "计算结果").
struct Heading {
    std::string text;
};

struct Paragraph {
    std::string text;
    bool monospace = false;  // memo lines that line up in columns
};

// One captioned value: the caption as the page shows it, the value, and
// the unit where the caption does not carry one.
struct Field {
    std::string caption;
    std::string value;
    std::string unit;
};

struct Fields {
    std::vector<Field> fields;
};

// A symbol of a formula with what it stands for and its unit.
struct Symbol {
    std::string symbol;
    std::string meaning;
    std::string unit;
};

// A formula in engineering notation, its symbols explained, then the same
// formula with the values put in and the result, so that a checker can
// follow it by hand.
struct Formula {
    std::string title;        // what it computes
    std::string expression;   // "q = 0.2·α·√N + k·N"
    std::vector<Symbol> symbols;
    std::string substituted;  // "q = 0.2 × 2.5 × √100 + 0 × 100 = 5.00 L/s"; empty when it was not reached
};

// A table: its heading rows are repeated where it breaks across pages.
struct Table {
    std::string caption;
    std::vector<std::string> heading;
    TableRows rows;
    bool compact = false;  // many narrow columns: set in a smaller face
};

// Where the calculation stopped, as the page showed it.
struct StopNotice {
    enum class Kind { Message, Error };
    Kind kind;
    std::string text;
};

// A vector drawing (the sprinkler network's calculation diagram) in the
// drawing's own pixels, shown to the width of the page and never larger
// than drawn: lines, then circles, then texts on top. Colours are 0xRRGGBB.
struct Figure {
    struct Line {
        double x1, y1, x2, y2;
        std::uint32_t colour;
        double width;
    };
    struct Circle {
        double x, y, radius;
        std::uint32_t stroke;
        std::optional<std::uint32_t> fill;  // none: hollow
        double width;
    };
    struct Text {
        enum class Anchor { Start, Middle, End };
        double x, y;  // the baseline's start, middle or end
        std::string text;
        Anchor anchor;
        double size;  // pixels
        bool bold;
        std::uint32_t colour;
    };
    std::string caption;
    double width = 0;
    double height = 0;
    std::vector<Line> lines;
    std::vector<Circle> circles;
    std::vector<Text> texts;
};

using Block = std::variant<Heading, Paragraph, Fields, Formula, Table, StopNotice, Figure>;

struct Section {
    Section() = default;
    Section(std::string key, std::string title, std::vector<Block> blocks = {}, std::string name = {})
        : key(std::move(key)), title(std::move(title)), blocks(std::move(blocks)), name(std::move(name))
    {
    }

    std::string key;    // "supply", "drainage", ...: the kind of calculation
    std::string title;  // "生活给水系统": the page's title for it
    std::vector<Block> blocks;
    std::string name;   // the user's name for the calculation ("1#楼 JL-1 给水立管"), or empty
};

// The section's heading: the user's name for the calculation with the
// page's title beside it, or the page's title alone.
std::string sectionHeading(const Section& section);

struct BookDocument {
    TitleBlock title;
    std::vector<Section> sections;
};

// Every text the document holds, in reading order: what a reader of the
// exported book can find in it.
std::vector<std::string> documentTexts(const BookDocument& document);

}  // namespace book
