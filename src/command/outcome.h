#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a page command did, as data: every output the page's handler writes,
// in the order written, and where the handler stopped, the message or the
// general error text. The window applies an outcome to its controls,
// hydrocalc prints it, and the calculation book and the network workspace
// read it: nobody reads a result back out of a widget.
namespace command {

// A figure behind a shown text, at full precision, named for the JSON and
// the calculation book ("flow", "velocity", "inletPressure").
struct Figure {
    std::string name;
    double value;
};

struct Output {
    enum class Kind {
        Text,      // the text of a box or the caption of a label
        Cell,      // one grid cell
        ClearRow,  // every cell of one grid row emptied
        Lines,     // all lines of a memo replaced
    };
    Kind kind;
    std::string control;  // the control's name: "Edj2", "StringGrid1", "Memo2"
    int column = -1;      // grid cells: zero-based column and row
    int row = -1;
    std::string text;                // as the page shows it (Text and Cell)
    std::vector<std::string> lines;  // the memo's new lines (Lines)
    std::vector<Figure> figures;     // the values the text shows
};

struct Stop {
    enum class Kind {
        Message,  // the page's own information box
        Error,    // the general error report: the fault's text and a full stop
    };
    Kind kind;
    std::string text;  // as the box shows it; a carriage return starts a new line
};

struct Outcome {
    std::vector<Output> outputs;
    std::optional<Stop> stop;

    bool stoppedByMessage() const { return stop && stop->kind == Stop::Kind::Message; }
    bool stoppedByError() const { return stop && stop->kind == Stop::Kind::Error; }

    // Recording, in the order the handler writes.
    void text(std::string_view control, std::string text, std::vector<Figure> figures = {});
    void cell(std::string_view control, int column, int row, std::string text, std::vector<Figure> figures = {});
    void clearRow(std::string_view control, int row);
    void lines(std::string_view control, std::vector<std::string> lines, std::vector<Figure> figures = {});
    void message(std::string text);

    // The last output written to `control` (for a grid, to that cell), or nothing.
    const Output* find(std::string_view control, int column = -1, int row = -1) const;
};

// Runs a command's steps on a fresh outcome. A fault the steps do not catch
// ends them where they stand, the outputs written so far kept, as the general
// error report; so does running out of memory.
template <class Steps>
Outcome run(Steps&& steps);

// The general error stop of a fault's text.
Stop errorStop(std::string_view faultText);

}  // namespace command

#include "outcome_run.h"
