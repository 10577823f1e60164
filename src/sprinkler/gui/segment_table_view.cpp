/*
 * Shows the segments of a solved network as a table that sorts by column and reports the row the
 * user moves to. The model holds the segments in report order and a sort proxy stands between it
 * and the view, so a segment number passed in or out is a row of the model, not the row seen on
 * screen. mapToSource and mapFromSource translate between the two. While the code itself changes
 * the network or the selection, quiet_ holds segmentSelected back.
 */
#include "segment_table_view.h"

#include "sprinkler/schematic/schematic_layout.h"

#include "numeric/number_text.h"
#include "ui/result_copy.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <array>

using namespace sprinkler;

namespace {

// The headings of the report's row columns.
// The report's headings with the units of its line "单位：".
const std::array<QString, 13> Headings{
    QStringLiteral("起点"),         QStringLiteral("终点"),         QStringLiteral("起点压力(mH2O)"),
    QStringLiteral("K"),            QStringLiteral("节点流量(L/s)"), QStringLiteral("管道流量(L/s)"),
    QStringLiteral("管长(m)"),      QStringLiteral("当量长度(m)"),  QStringLiteral("管径(mm)"),
    QStringLiteral("水力坡降(mH2O/m)"), QStringLiteral("流速(m/s)"), QStringLiteral("损失(mH2O)"),
    QStringLiteral("终点压力(mH2O)")};

// The proxy compares the numbers given under this role instead of the shown texts; as text,
// "10.00" would come before "9.50".
constexpr int SortRole = Qt::UserRole;

// A column's value, at full precision, for sorting.
double valueOf(const Tjd& s, int column)
{
    // The case numbers are positions in Headings and textOf uses the same ones, so moving or
    // adding a column means changing all three together.
    switch (column) {
    case 0: return s.StartNode;
    case 1: return s.EndNode;
    case 2: return s.StartPressure;
    case 3: return s.SprinklerK;
    case 4: return s.NodeFlow;
    case 5: return s.PipeFlow;
    case 6: return s.PipeLength;
    case 7: return s.EquivalentLength;
    case 8: return s.NominalDiameter;
    case 9: return s.Gradient;
    case 10: return s.Velocity;
    case 11: return s.Loss;
    // Column 12 is the start pressure plus the loss: 10.00 and 0.25 sort as 10.25.
    default: return double(static_cast<numeric::Real>(s.StartPressure) + s.Loss);
    }
}

// The column's text as the report's row field holds it, without the blanks that centre it.
QString textOf(const Tjd& s, int column)
{
    switch (column) {
    case 0: return QString::number(s.StartNode);
    case 1: return QString::number(s.EndNode);
    case 3: return QString::fromStdString(numeric::fixedText(s.SprinklerK, 2, 0)).trimmed();
    case 8: return QString::number(s.NominalDiameter);
    case 12:
        // The sum reaches fixedText without the conversion to double that valueOf makes, so the
        // digits come from the unconverted value.
        return QString::fromStdString(numeric::fixedText(static_cast<numeric::Real>(s.StartPressure) + s.Loss, 1, 2));
    default: return QString::fromStdString(numeric::fixedText(valueOf(s, column), 1, 2));
    }
}

}  // namespace

class SegmentTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setNetwork(std::shared_ptr<const SolvedSprinklerNetwork> solved)
    {
        beginResetModel();
        solved_ = std::move(solved);
        // The argument has been moved from by now, so the rows are taken from the member; without
        // a network there are none.
        rows_ = solved_ ? segmentsInReportOrder(solved_->network.MainLine) : std::vector<const Tjd*>{};
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(Headings.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        const Tjd& s = *rows_[std::size_t(index.row())];
        if (role == Qt::DisplayRole) return textOf(s, index.column());
        if (role == SortRole) return valueOf(s, index.column());
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Horizontal) return Headings[std::size_t(section)];
        // The proxy asks with the source row, so the number stays with its segment when the table
        // is sorted: segment 0 is labelled 1 wherever it stands.
        return section + 1;
    }

    // Takes a row of this model, which must be below rowCount(); it is not checked here.
    QString text(std::size_t row, int column) const { return textOf(*rows_[row], column); }

private:
    // Keeps alive the segments that rows_ points to, so the two must be replaced together.
    std::shared_ptr<const SolvedSprinklerNetwork> solved_;
    std::vector<const Tjd*> rows_;
};

SegmentTable::SegmentTable(QWidget* parent)
    : QTableView(parent), model_(new SegmentTableModel(this)), sorted_(new QSortFilterProxyModel(this))
{
    setObjectName(QStringLiteral("SegmentTable"));
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(SortRole);
    setModel(sorted_);
    setSortingEnabled(true);
    // Enabling sorting sorts at once by the header's current section; column -1 returns the proxy
    // to the model's own order.
    sortByColumn(-1, Qt::AscendingOrder);
    form::offerRowCopy(this);
    // The selected row shows as plainly while the diagram or the editor has
    // the focus.
    QPalette shown = palette();
    shown.setColor(QPalette::Inactive, QPalette::Highlight, shown.color(QPalette::Active, QPalette::Highlight));
    shown.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   shown.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(shown);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(64);
    // Each column as wide as its heading with its unit, never cut; the rows'
    // texts are narrower. Wider than the view, the table scrolls sideways.
    for (int column = 0; column < model_->columnCount(); ++column) {
        const QString heading = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int width = horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 24;
        // A heading 30 pixels wide gives 54 and is raised to 64; one of 100 gives 124. The
        // sections exist once setModel has run.
        horizontalHeader()->resizeSection(column, std::max(64, width));
    }
    // setModel installs a new selection model, so this connection has to follow it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (quiet_ || !current.isValid()) return;
        emit segmentSelected(std::size_t(sorted_->mapToSource(current).row()));
    });
}

SegmentTable::~SegmentTable() = default;

void SegmentTable::setNetwork(std::shared_ptr<const SolvedSprinklerNetwork> solved)
{
    quiet_ = true;
    model_->setNetwork(std::move(solved));
    quiet_ = false;
}

int SegmentTable::segmentCount() const
{
    return model_->rowCount();
}

QString SegmentTable::text(std::size_t segment, int column) const
{
    return model_->text(segment, column);
}

std::optional<std::size_t> SegmentTable::selectedSegment() const
{
    const QModelIndex current = currentIndex();
    // Clearing the selection leaves the current index in place, so a current row that is not
    // selected counts as none.
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), {})) return std::nullopt;
    return std::size_t(sorted_->mapToSource(current).row());
}

void SegmentTable::selectSegment(std::optional<std::size_t> segment)
{
    quiet_ = true;
    // With five segments the last is 4, so 5 clears the selection just as no segment does.
    if (!segment || int(*segment) >= model_->rowCount()) {
        clearSelection();
    } else {
        const QModelIndex row = sorted_->mapFromSource(model_->index(int(*segment), 0));
        // Selecting the whole row is what lets selectedSegment find it through isRowSelected.
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(row);
    }
    quiet_ = false;
}
