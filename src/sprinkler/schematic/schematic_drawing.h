#pragma once

#include "schematic_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The calculation diagram as pictures are made of it: lines, circles and
// texts in pixels, with the look decided once, so that the window, its PNG
// and PDF, and the SVG of hydrocalc show the same picture.
namespace sprinkler {

struct DrawnLine {
    SchematicPoint from;
    SchematicPoint to;
    std::uint32_t colour = 0;  // 0xRRGGBB
    double width = 1;
    std::optional<std::size_t> segment;  // the pipe segment drawn, none for a halo
};

struct DrawnCircle {
    SchematicPoint centre;
    double radius = 1;
    std::uint32_t stroke = 0;
    std::optional<std::uint32_t> fill;  // none: hollow
    double width = 1;
};

struct DrawnText {
    enum class Anchor { Start, Middle, End };
    SchematicPoint at;  // the baseline's start, middle or end
    std::string text;   // UTF-8
    Anchor anchor = Anchor::Start;
    double size = 11;  // pixels
    bool bold = false;
    std::uint32_t colour = 0;
};

struct SchematicDrawing {
    double width = 0;  // pixels
    double height = 0;
    // Drawn in this order: halos of the most unfavourable path, pipes,
    // node marks and sprinklers, then the texts on top.
    std::vector<DrawnLine> halos;
    std::vector<DrawnLine> pipes;  // pipes[i] draws segment i of the layout
    std::vector<DrawnCircle> circles;
    std::vector<DrawnText> texts;
};

// Pixels per layout unit, and the room around the diagram.
inline constexpr double SchematicScale = 130;
inline constexpr double SchematicPadding = 20;
inline constexpr std::uint32_t CriticalPathColour = 0xffd43b;

SchematicDrawing drawSchematic(const SchematicLayout& layout);

// What a picture of the diagram shows at a scale (its pixels per pixel of
// the drawing): node marks and sprinklers below a pixel and a half vanish
// into the pipes; labels below five pixels of text height are left out.
inline constexpr double SmallestLabel = 5;
inline bool showsNodeMarks(double scale)
{
    return scale * 6 >= 1.5;
}
inline bool showsLabels(double scale)
{
    return scale * 11 >= SmallestLabel;
}

// The scale of an exported picture of width x height drawing pixels: a very
// large network is drawn smaller, within 64 million pixels.
inline double exportScale(double width, double height)
{
    return std::min(1.0, std::sqrt(64e6 / std::max(1.0, width * height)));
}

// The legend of the velocity scale: one text per band ("<2", "2~3", ... "≥5")
// and the caption of the most unfavourable path.
std::string velocityBandText(std::size_t band);
inline constexpr const char* VelocityLegendCaption = "流速(m/s)";
inline constexpr const char* CriticalPathCaption = "最不利点至入口";

// The legend above the diagram, in a band of its own this high: a sample
// line of each velocity band and of the most unfavourable path (as pipes),
// with their texts.
inline constexpr double SchematicLegendHeight = 34;
SchematicDrawing schematicLegend();

// The diagram as a standalone SVG document (UTF-8), the legend at its top,
// sized at the export's scale and holding what shows at that scale, as the
// PNG export does. Elements of one look share it: lines in a row as one
// path, circles and texts in groups that carry their look.
std::string schematicSvg(const SchematicLayout& layout);

}  // namespace sprinkler
