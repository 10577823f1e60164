#pragma once

#include "sprinkler/command/compute_command.h"

#include <QTableView>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class SegmentTableModel;
class QSortFilterProxyModel;

// One row per segment with the report's thirteen columns and the report's
// texts, in the order of its rows until the user sorts by a column.
class SegmentTable : public QTableView {
    Q_OBJECT
public:
    explicit SegmentTable(QWidget* parent = nullptr);
    ~SegmentTable() override;

    // Shows the segments of a solved network; none empties the table.
    void setNetwork(std::shared_ptr<const sprinkler::SolvedSprinklerNetwork> solved);
    int segmentCount() const;
    // The shown text of a segment's column, as the report writes it.
    QString text(std::size_t segment, int column) const;

    std::optional<std::size_t> selectedSegment() const;
    // Selects a segment's row (none clears) and scrolls to it; emits nothing.
    void selectSegment(std::optional<std::size_t> segment);

signals:
    void segmentSelected(std::size_t segment);

private:
    SegmentTableModel* model_;
    QSortFilterProxyModel* sorted_;
    bool quiet_ = false;
};
