#pragma once

#include "sprinkler/schematic/schematic_drawing.h"
#include "sprinkler/schematic/schematic_layout.h"

#include <QPointF>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>

class QPainter;
struct DrawingGrids;

// The calculation diagram on screen: the same drawing as the SVG, zoomed with
// the wheel, panned by dragging, fitted to the window on demand. Only what
// lies in sight is painted, and the labels are left out once they would be
// too small to read, so that a network of ten thousand segments pans
// smoothly. A click on a pipe selects its segment.
class NetworkSchematic : public QWidget {
    Q_OBJECT
public:
    explicit NetworkSchematic(QWidget* parent = nullptr);

    void setLayout(sprinkler::SchematicLayout layout);
    void clear();
    const sprinkler::SchematicLayout& schematicLayout() const { return layout_; }
    const sprinkler::SchematicDrawing& drawing() const { return drawing_; }

    void fitToWindow();
    double zoom() const { return zoom_; }
    void setZoom(double zoom, QPointF around);

    // Where a point of the drawing stands in the widget.
    QPointF widgetPoint(sprinkler::SchematicPoint drawingPoint) const;

    std::optional<std::size_t> selectedSegment() const { return selected_; }
    // Selects a segment (none clears) and brings it into sight; emits nothing.
    void selectSegment(std::optional<std::size_t> segment);

    // The whole diagram with its legend, at the drawing's own scale.
    bool exportPng(const QString& path) const;
    bool exportPdf(const QString& path) const;
    bool exportSvg(const QString& path) const;

    // Paints the part of the diagram in `visible` (drawing pixels).
    void paintDrawing(QPainter& painter, const QRectF& visible, double scale) const;

signals:
    void segmentClicked(std::size_t segment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF toDrawing(QPointF widgetPoint) const;
    std::optional<std::size_t> pipeAt(QPointF drawingPoint, double tolerance) const;
    void paintLegend(QPainter& painter, QPointF at) const;

    sprinkler::SchematicLayout layout_;
    sprinkler::SchematicDrawing drawing_;
    // Where the drawing's elements lie, for finding those in sight.
    std::shared_ptr<const DrawingGrids> grids_;
    double zoom_ = 1;
    QPointF offset_;  // where the drawing's origin stands in the widget
    std::optional<std::size_t> selected_;
    std::optional<QPointF> dragFrom_;
    bool dragged_ = false;
    bool fitPending_ = true;
};
