/*
 * Draws a network diagram in a widget that pans and zooms, and exports it as PNG, PDF or SVG.
 * setLayout turns a layout into lines, circles and texts and files each kind in a grid, and
 * paintDrawing uses the grids to visit only what lies near the visible area. The screen, PNG and
 * PDF share paintDrawing, while SVG is made from the layout itself. A drawing point appears in the
 * widget at point * zoom_ + offset_. The grids hold indices into the drawing's vectors, so the two
 * must be replaced together.
 */
#include "schematic_view.h"

#include <QSaveFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

using namespace sprinkler;

namespace {

// Strip kept for the legend above the drawing: widget pixels on screen, drawing units in the PNG
// and PDF exports.
constexpr double LegendHeight = 30;

QColor colourOf(std::uint32_t rgb)
{
    return QColor::fromRgb(QRgb(0xff000000u | rgb));
}

QPointF pointOf(SchematicPoint p)
{
    return {p.x, p.y};
}

QFont labelFont(double size, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")});
    // Qt needs a pixel size above zero, so a size of 0.4, which rounds to 0, becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setBold(bold);
    return font;
}

// Normalized because a line may run leftwards or upwards. The margin also gives a level or upright
// line a rectangle with area, as QRectF::intersects is false for an empty one.
QRectF boundsOf(const DrawnLine& line)
{
    return QRectF(pointOf(line.from), pointOf(line.to)).normalized().adjusted(-line.width, -line.width, line.width, line.width);
}

// A text's room, roughly: wide enough for its characters at the label size.
QRectF boundsOf(const DrawnText& text)
{
    // Counts bytes, so UTF-8 text beyond ASCII is judged wider than its characters. Five ASCII
    // characters at size 10 get 10 * 0.7 * 5 = 35.
    const double width = text.size * 0.7 * double(text.text.size());
    double left = text.at.x;
    if (text.anchor == DrawnText::Anchor::Middle) left -= width / 2;
    if (text.anchor == DrawnText::Anchor::End) left -= width;
    // The text's y is its baseline, so the box reaches one size above it and 0.3 below for
    // descenders.
    return {left, text.at.y - text.size, width, text.size * 1.3};
}

QRectF boundsOf(const DrawnCircle& circle)
{
    const QPointF c = pointOf(circle.centre);
    return {c.x() - circle.radius, c.y() - circle.radius, 2 * circle.radius, 2 * circle.radius};
}

// Where the elements of one kind lie: a grid of square cells over the
// drawing, each listing the elements whose bounds reach into it, so that a
// frame showing a small part of a large diagram visits only what lies near
// that part.
class ElementGrid {
public:
    // Cell c owns items_ from offsets_[c] up to offsets_[c + 1], which is why offsets_ has one
    // entry more than there are cells.
    template <class Element>
    ElementGrid(const std::vector<Element>& elements, const QRectF& extent)
        : origin_(extent.topLeft()),
          columns_(cellsAlong(extent.width())),
          rows_(cellsAlong(extent.height())),
          offsets_(std::size_t(columns_) * std::size_t(rows_) + 1, 0)
    {
        // Counted first, then filled: one array for all cells.
        forEachCell(elements, [&](std::size_t cell, std::size_t) { ++offsets_[cell + 1]; });
        // Running sums turn counts into starts: cells holding 2, 0 and 3 elements give 0, 2, 2, 5.
        for (std::size_t cell = 1; cell < offsets_.size(); ++cell) offsets_[cell] += offsets_[cell - 1];
        items_.resize(offsets_.back());
        // A copy of the starts serves as the write position of each cell and moves on as it fills,
        // leaving offsets_ intact.
        std::vector<std::size_t> filled(offsets_.begin(), offsets_.end() - 1);
        forEachCell(elements, [&](std::size_t cell, std::size_t element) { items_[filled[cell]++] = element; });
    }

    // The elements that may meet `visible`, in drawing order; nothing when
    // most cells are in sight, where every element is visited anyway.
    std::optional<std::vector<std::size_t>> near(const QRectF& visible) const
    {
        const auto [left, top, right, bottom] = cellRange(visible);
        // Gives up when the range covers more than a quarter of the cells: of 100 cells, 25 are
        // still looked up and 30 are not.
        if (std::size_t(right - left + 1) * std::size_t(bottom - top + 1) * 4 > std::size_t(columns_) * std::size_t(rows_))
            return std::nullopt;
        std::vector<std::size_t> found;
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) {
                const std::size_t cell = std::size_t(row) * std::size_t(columns_) + std::size_t(column);
                found.insert(found.end(), items_.begin() + std::ptrdiff_t(offsets_[cell]),
                             items_.begin() + std::ptrdiff_t(offsets_[cell + 1]));
            }
        }
        // An element reaching into several cells is found once in each. Sorting restores the
        // drawing order and brings the repeats together, as unique needs.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    static constexpr double CellSize = 256;  // drawing pixels

    // At least one cell, even for an empty drawing, so that the clamps in cellRange have a valid
    // upper bound. A length of 1000 gives 4 cells.
    static int cellsAlong(double length) { return std::clamp(int(std::ceil(length / CellSize)), 1, 1 << 20); }

    struct CellRange {
        int left, top, right, bottom;
    };

    // What lies outside the grid is clamped into its border cells. Clamping keeps the order of
    // positions, so areas that overlap out there still share a cell and nothing is missed.
    CellRange cellRange(const QRectF& area) const
    {
        const auto column = [&](double x) { return std::clamp(int(std::floor((x - origin_.x()) / CellSize)), 0, columns_ - 1); };
        const auto row = [&](double y) { return std::clamp(int(std::floor((y - origin_.y()) / CellSize)), 0, rows_ - 1); };
        return {column(area.left()), row(area.top()), column(area.right()), row(area.bottom())};
    }

    // The constructor runs this twice, to count and to fill. Both passes must visit the same
    // cells, or the filled entries would not match the counts.
    template <class Element, class Visit>
    void forEachCell(const std::vector<Element>& elements, Visit visit) const
    {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const auto [left, top, right, bottom] = cellRange(boundsOf(elements[i]));
            for (int row = top; row <= bottom; ++row) {
                for (int column = left; column <= right; ++column)
                    visit(std::size_t(row) * std::size_t(columns_) + std::size_t(column), i);
            }
        }
    }

    QPointF origin_;
    // columns_ and rows_ must stay declared before offsets_, whose size is computed from them
    // during construction.
    int columns_;
    int rows_;
    std::vector<std::size_t> offsets_;
    std::vector<std::size_t> items_;
};

// Visits the elements whose bounds meet `visible`, in drawing order.
template <class Element, class Visit>
void forEachInSight(const std::vector<Element>& elements, const ElementGrid& grid, const QRectF& visible, Visit visit)
{
    // Cells are coarse, so the grid yields only candidates and each element's own bounds are still
    // tested.
    const auto visitIfInSight = [&](const Element& element) {
        if (visible.intersects(boundsOf(element))) visit(element);
    };
    if (const std::optional<std::vector<std::size_t>> near = grid.near(visible)) {
        for (const std::size_t i : *near) visitIfInSight(elements[i]);
    } else {
        for (const Element& element : elements) visitIfInSight(element);
    }
}

// The fonts of the labels, each made once a frame: a frame close up draws
// hundreds of labels in two or three sizes.
class LabelFonts {
public:
    // Must be called before width(), which reads the entry chosen here. The painter's font must
    // not be changed elsewhere meanwhile, since setFont is skipped when the entry is already
    // current.
    void use(QPainter& painter, double size, bool bold)
    {
        const auto same = [&](const Entry& entry) { return entry.size == size && entry.bold == bold; };
        auto found = std::find_if(entries_.begin(), entries_.end(), same);
        if (found == entries_.end()) {
            const QFont font = labelFont(size, bold);
            // Metrics are taken for the painter's device, so that measured widths match what is
            // drawn on it.
            entries_.push_back({size, bold, font, QFontMetricsF(font, painter.device())});
            // push_back may move the entries and invalidate the iterator, so it is taken afresh.
            found = entries_.end() - 1;
        }
        if (current_ != std::size_t(found - entries_.begin())) {
            current_ = std::size_t(found - entries_.begin());
            painter.setFont(found->font);
        }
    }
    double width(const QString& text) const { return entries_[current_].metrics.horizontalAdvance(text); }

private:
    struct Entry {
        double size;
        bool bold;
        QFont font;
        QFontMetricsF metrics;
    };
    std::vector<Entry> entries_;
    // No entry has this index, so the first use() is sure to set the painter's font.
    std::size_t current_ = std::size_t(-1);
};

}  // namespace

// One grid per kind, because the indices in a grid refer to that kind's vector in the drawing.
struct DrawingGrids {
    ElementGrid halos;
    ElementGrid pipes;
    ElementGrid circles;
    ElementGrid texts;
};

NetworkSchematic::NetworkSchematic(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NetworkSchematic"));
    setMinimumSize(200, 150);
    // Without tracking, move events arrive only while a button is held, which is all that dragging
    // needs.
    setMouseTracking(false);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void NetworkSchematic::setLayout(SchematicLayout layout)
{
    // Fitted only when no segments were shown before, so a recomputed network keeps the user's
    // zoom and position.
    const bool first = layout_.segments.empty();
    layout_ = std::move(layout);
    drawing_ = drawSchematic(layout_);
    const QRectF extent(0, 0, drawing_.width, drawing_.height);
    grids_ = std::make_shared<const DrawingGrids>(DrawingGrids{ElementGrid(drawing_.halos, extent), ElementGrid(drawing_.pipes, extent),
                                                               ElementGrid(drawing_.circles, extent), ElementGrid(drawing_.texts, extent)});
    // The selection is kept by index: index 9 survives while there are at least 10 segments and is
    // dropped otherwise.
    if (selected_ && *selected_ >= layout_.segments.size()) selected_.reset();
    if (first) fitToWindow();
    update();
}

// Emptying the layout also makes the next setLayout fit the drawing to the window again.
void NetworkSchematic::clear()
{
    layout_ = {};
    drawing_ = {};
    grids_.reset();
    selected_.reset();
    update();
}

void NetworkSchematic::fitToWindow()
{
    // With no drawing or no width there is nothing to fit yet; resizeEvent tries again while the
    // flag is set.
    if (drawing_.width <= 0 || width() <= 0) {
        fitPending_ = true;
        return;
    }
    fitPending_ = false;
    const double room = std::max(1.0, height() - LegendHeight);
    // A small network is shown no larger than half again its drawn size.
    zoom_ = std::clamp(std::min(width() / drawing_.width, room / drawing_.height), 0.005, 1.5);
    // Centres the drawing in the room below the legend. A 1600 by 600 drawing in an 800 by 630
    // widget gets zoom 0.5 and offset (0, 180).
    offset_ = {(width() - drawing_.width * zoom_) / 2, LegendHeight + (room - drawing_.height * zoom_) / 2};
    update();
}

void NetworkSchematic::setZoom(double zoom, QPointF around)
{
    // Must be taken before zoom_ changes: it is the drawing point under `around`, and the new
    // offset puts it back there. Going from zoom 1 to 2 around (100, 100) with no offset gives
    // offset (-100, -100).
    const QPointF fixed = toDrawing(around);
    zoom_ = std::clamp(zoom, 0.005, 8.0);
    offset_ = around - fixed * zoom_;
    update();
}

// The inverse of widgetPoint. It divides by zoom_, which fitToWindow and setZoom hold at 0.005 or
// more.
QPointF NetworkSchematic::toDrawing(QPointF widgetPoint) const
{
    return (widgetPoint - offset_) / zoom_;
}

QPointF NetworkSchematic::widgetPoint(SchematicPoint drawingPoint) const
{
    return pointOf(drawingPoint) * zoom_ + offset_;
}

// An index past the last pipe clears the selection. No signal is emitted here, so selecting from
// code does not come back as a click.
void NetworkSchematic::selectSegment(std::optional<std::size_t> segment)
{
    selected_ = segment && *segment < drawing_.pipes.size() ? segment : std::nullopt;
    if (selected_) {
        const DrawnLine& pipe = drawing_.pipes[*selected_];
        const QPointF middle = (pointOf(pipe.from) + pointOf(pipe.to)) / 2 * zoom_ + offset_;
        // The view moves only when the pipe's middle is outside the widget or within about 40
        // pixels of its edge; it is then centred, with the zoom unchanged.
        if (!rect().adjusted(40, 40, -40, -40).contains(middle.toPoint())) offset_ += QPointF(rect().center()) - middle;
    }
    update();
}

// Measures the distance to every pipe and keeps the smallest below the tolerance, in drawing
// units. On a tie the earlier pipe wins.
std::optional<std::size_t> NetworkSchematic::pipeAt(QPointF p, double tolerance) const
{
    std::optional<std::size_t> nearest;
    double best = tolerance;
    for (std::size_t i = 0; i < drawing_.pipes.size(); ++i) {
        const DrawnLine& pipe = drawing_.pipes[i];
        const QPointF a = pointOf(pipe.from), b = pointOf(pipe.to);
        const QPointF ab = b - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        // Position of the nearest point along the pipe, held between its ends; a pipe of no length
        // uses its start. From (0, 0) to (10, 0), the point (13, 4) gives 1.3, held to 1, and a
        // distance of 5.
        const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0;
        const QPointF d = p - (a + ab * t);
        const double distance = std::hypot(d.x(), d.y());
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

// The painter must already be set to drawing units, in which `visible` is given too. `scale` does
// not transform anything here: it decides the detail shown and the least line widths. Later layers
// cover earlier ones.
void NetworkSchematic::paintDrawing(QPainter& painter, const QRectF& visible, double scale) const
{
    if (!grids_) return;
    painter.setRenderHint(QPainter::Antialiasing, scale > 0.2);
    forEachInSight(drawing_.halos, grids_->halos, visible, [&](const DrawnLine& halo) {
        // Dividing by the scale sets a least width on screen: at scale 0.5, 6 pixels are 12
        // drawing units.
        painter.setPen(QPen(colourOf(halo.colour), std::max(halo.width, 6 / scale), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(pointOf(halo.from), pointOf(halo.to));
    });
    // Painted after the halos and before the pipes, so the selection shows as a band around its
    // pipe without hiding the pipe's colour.
    if (selected_ && *selected_ < drawing_.pipes.size()) {
        const DrawnLine& pipe = drawing_.pipes[*selected_];
        painter.setPen(QPen(QColor(0x74, 0xc0, 0xfc, 200), std::max(14.0, 6 / scale), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(pointOf(pipe.from), pointOf(pipe.to));
    }
    // Below a pixel on screen a pipe is still drawn one pixel wide.
    const double thinnest = 1 / scale;
    forEachInSight(drawing_.pipes, grids_->pipes, visible, [&](const DrawnLine& pipe) {
        painter.setPen(QPen(colourOf(pipe.colour), std::max(pipe.width, thinnest), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(pointOf(pipe.from), pointOf(pipe.to));
    });
    // Returning here leaves out the labels as well as the node marks.
    if (!showsNodeMarks(scale)) return;
    forEachInSight(drawing_.circles, grids_->circles, visible, [&](const DrawnCircle& circle) {
        painter.setPen(QPen(colourOf(circle.stroke), circle.width));
        painter.setBrush(circle.fill ? QBrush(colourOf(*circle.fill)) : QBrush(Qt::NoBrush));
        painter.drawEllipse(pointOf(circle.centre), circle.radius, circle.radius);
    });
    painter.setBrush(Qt::NoBrush);
    if (!showsLabels(scale)) return;
    LabelFonts fonts;
    forEachInSight(drawing_.texts, grids_->texts, visible, [&](const DrawnText& text) {
        fonts.use(painter, text.size, text.bold);
        painter.setPen(colourOf(text.colour));
        const QString shown = QString::fromStdString(text.text);
        // drawText starts at the left end, so the anchor is resolved with the measured width, not
        // the estimate in boundsOf: a middle anchor at 100 with width 30 starts at 85.
        double x = text.at.x;
        if (text.anchor == DrawnText::Anchor::Middle) x -= fonts.width(shown) / 2;
        if (text.anchor == DrawnText::Anchor::End) x -= fonts.width(shown);
        painter.drawText(QPointF(x, text.at.y), shown);
    });
}

void NetworkSchematic::paintLegend(QPainter& painter, QPointF at) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(labelFont(12, true));
    painter.setPen(Qt::black);
    painter.drawText(at + QPointF(0, 16), QString::fromUtf8(VelocityLegendCaption));
    // The caption has 72 units of room. Each band then takes 66: a swatch of 22, a gap of 4 and
    // the rest for its text.
    double x = at.x() + 72;
    painter.setFont(labelFont(12, false));
    for (std::size_t band = 0; band < VelocityBandCount; ++band) {
        painter.fillRect(QRectF(x, at.y() + 9, 22, 6), colourOf(velocityBandColour(band)));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x + 26, at.y() + 16), QString::fromStdString(velocityBandText(band)));
        x += 66;
    }
    // Taller than the velocity swatches but centred on the same height, 12 below the top.
    painter.fillRect(QRectF(x, at.y() + 7, 22, 10), colourOf(CriticalPathColour));
    painter.drawText(QPointF(x + 26, at.y() + 16), QString::fromUtf8(CriticalPathCaption));
}

void NetworkSchematic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (drawing_.pipes.empty()) {
        painter.setPen(QColor(0x86, 0x8e, 0x96));
        painter.drawText(rect(), Qt::AlignCenter, tr("计算后在此显示管网计算简图"));
        return;
    }
    // Saved and restored so that the legend below is painted in plain widget pixels, unaffected by
    // pan and zoom.
    painter.save();
    painter.translate(offset_);
    painter.scale(zoom_, zoom_);
    paintDrawing(painter, QRectF(toDrawing(QPointF(0, 0)), toDrawing(QPointF(width(), height()))), zoom_);
    painter.restore();
    // Nearly opaque, so the legend stays readable when the drawing is dragged beneath it.
    painter.fillRect(QRectF(0, 0, width(), LegendHeight - 4), QColor(255, 255, 255, 230));
    paintLegend(painter, QPointF(8, 2));
}

void NetworkSchematic::wheelEvent(QWheelEvent* event)
{
    // A usual wheel notch is 120 units and zooms by 1.25; one notch back gives 0.8. Smaller deltas
    // zoom by a matching fraction of a step.
    const double steps = event->angleDelta().y() / 120.0;
    setZoom(zoom_ * std::pow(1.25, steps), event->position());
    event->accept();
}

void NetworkSchematic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // While dragFrom_ is set, a left press is in progress; the move and release handlers do
    // nothing without it.
    dragFrom_ = event->position();
    dragged_ = false;
}

void NetworkSchematic::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragFrom_) return;
    const QPointF moved = event->position() - *dragFrom_;
    // Below 4 pixels the press still counts as a click. dragFrom_ is not advanced until then, so
    // slow small moves add up and none of the movement is lost.
    if (!dragged_ && std::abs(moved.x()) + std::abs(moved.y()) < 4) return;
    dragged_ = true;
    offset_ += moved;
    dragFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
    update();
}

void NetworkSchematic::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragFrom_ || event->button() != Qt::LeftButton) return;
    dragFrom_.reset();
    unsetCursor();
    if (dragged_) return;
    // The reach is 8 pixels on screen whatever the zoom: at zoom 0.5 it is 16 drawing units.
    const std::optional<std::size_t> hit = pipeAt(toDrawing(event->position()), 8 / zoom_);
    if (!hit) return;
    // Selected before the signal goes out, so directly connected slots find the new selection in
    // place. A click that misses leaves the old one.
    selectSegment(hit);
    emit segmentClicked(*hit);
}

void NetworkSchematic::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a fit that was put off is done here; otherwise resizing keeps the zoom and offset.
    if (fitPending_) fitToWindow();
}

bool NetworkSchematic::exportPng(const QString& path) const
{
    // A very large network is drawn smaller, so that the image stays within memory.
    const double scale = exportScale(drawing_.width, drawing_.height + LegendHeight);
    QImage image(QSize(int(std::ceil(drawing_.width * scale)), int(std::ceil((drawing_.height + LegendHeight) * scale))),
                 QImage::Format_RGB32);
    // QImage is null when its memory cannot be allocated or its size is not valid.
    if (image.isNull()) return false;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintLegend(painter, QPointF(SchematicPadding, 2));
    // Moves the origin below the legend, so the drawing is painted in its own coordinates from (0,
    // 0).
    painter.translate(0, LegendHeight);
    paintDrawing(painter, QRectF(0, 0, drawing_.width, drawing_.height), scale);
    painter.end();
    return image.save(path, "PNG");
}

bool NetworkSchematic::exportPdf(const QString& path) const
{
    QPdfWriter pdf(path);
    pdf.setResolution(96);
    const double height = drawing_.height + LegendHeight;
    // The page is one point per drawing unit and is set before painting begins, so that it applies
    // to the first page.
    pdf.setPageSize(QPageSize(QSizeF(drawing_.width, height), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    // Device pixels per drawing unit: a drawing 720 wide makes a page of 720 points, 960 pixels at
    // 96 per inch, so the scale is about 1.33.
    const double scale = painter.device()->width() / std::max(1.0, drawing_.width);
    painter.scale(scale, scale);
    paintLegend(painter, QPointF(SchematicPadding, 2));
    painter.translate(0, LegendHeight);
    // Passing 1 judges detail and least widths at the drawn size, independent of the page's pixel
    // scale.
    paintDrawing(painter, QRectF(0, 0, drawing_.width, drawing_.height), 1);
    return painter.end();
}

// QSaveFile replaces the target only on commit, so a failed or short write leaves an existing file
// as it was. The selection is not passed to schematicSvg.
bool NetworkSchematic::exportSvg(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const std::string svg = schematicSvg(layout_);
    return file.write(svg.data(), qint64(svg.size())) == qint64(svg.size()) && file.commit();
}
