#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace book {

// The body rows of a table: held, or formed one at a time when they are
// read, from what the calculation keeps (the segments of a solved network),
// so that a table of a million rows is never held as text.
class TableRows {
public:
    using Row = std::vector<std::string>;
    // Forms the cells of row `index` into `cells`, which may hold the cells
    // of the row formed before it.
    using RowSource = std::function<void(std::size_t index, Row& cells)>;

    TableRows() = default;
    TableRows(std::vector<Row> rows) : held_(std::move(rows)) {}
    TableRows(std::size_t count, RowSource source) : count_(count), source_(std::move(source)) {}

    std::size_t size() const { return source_ ? count_ : held_.size(); }
    bool empty() const { return size() == 0; }
    Row operator[](std::size_t index) const;
    Row front() const { return (*this)[0]; }
    Row back() const { return (*this)[size() - 1]; }
    // Adds a row to held rows.
    void push_back(Row row) { held_.push_back(std::move(row)); }

    // Calls visit(row) for each row in order; a formed row lives until the
    // next one is formed.
    template <class Visit>
    void forEach(Visit&& visit) const
    {
        if (!source_) {
            for (const Row& row : held_) visit(row);
            return;
        }
        Row cells;
        for (std::size_t index = 0; index < count_; ++index) {
            source_(index, cells);
            visit(static_cast<const Row&>(cells));
        }
    }

private:
    std::vector<Row> held_;
    std::size_t count_ = 0;
    RowSource source_;
};

}  // namespace book
