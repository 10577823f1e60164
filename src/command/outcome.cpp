/*
 * Records a command's outputs as an ordered list, plus at most one stop. Recording appends without
 * replacing what the same control received before, so find searches from the back.
 */
#include "outcome.h"

#include <utility>

namespace command {

void Outcome::text(std::string_view control, std::string shown, std::vector<Figure> figures)
{
    outputs.push_back({Output::Kind::Text, std::string(control), -1, -1, std::move(shown), {}, std::move(figures)});
}

void Outcome::cell(std::string_view control, int column, int row, std::string shown, std::vector<Figure> figures)
{
    outputs.push_back(
        {Output::Kind::Cell, std::string(control), column, row, std::move(shown), {}, std::move(figures)});
}

void Outcome::clearRow(std::string_view control, int row)
{
    // The column stays -1, so find for a cell of this row passes over the clearing; shownText
    // takes it into account.
    outputs.push_back({Output::Kind::ClearRow, std::string(control), -1, row, {}, {}, {}});
}

void Outcome::lines(std::string_view control, std::vector<std::string> shown, std::vector<Figure> figures)
{
    outputs.push_back({Output::Kind::Lines, std::string(control), -1, -1, {}, std::move(shown), std::move(figures)});
}

void Outcome::message(std::string shown)
{
    // Only records the stop: the calling steps must return by themselves, and a later message
    // replaces this one.
    stop = Stop{Stop::Kind::Message, std::move(shown)};
}

const Output* Outcome::find(std::string_view control, int column, int row) const
{
    for (auto it = outputs.rbegin(); it != outputs.rend(); ++it) {
        // The pointer leads into outputs, so recording another output may invalidate it.
        if (it->control == control && it->column == column && it->row == row) return &*it;
    }
    return nullptr;
}

Stop errorStop(std::string_view faultText)
{
    return Stop{Stop::Kind::Error, std::string(faultText) + '.'};
}

}  // namespace command
