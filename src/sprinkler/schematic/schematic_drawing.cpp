/*
 * Turns a computed layout into lines, circles and texts in drawing pixels, and writes them with a
 * legend as an SVG document. drawSchematic fixes positions, colours and sizes and knows nothing of
 * SVG; schematicSvg calls it, puts the legend in a band above, and chooses by the export scale
 * what is written. Items are stored by kind and written from halos through pipes and circles to
 * texts, so that later ones cover earlier ones. A look is one string of attributes, which also
 * decides what can share a path or a group.
 */
#include "schematic_drawing.h"

#include "sprinkler/core/report_number_text.h"

#include "numeric/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace sprinkler {

namespace {

constexpr std::uint32_t NodeColour = 0x212529;
constexpr std::uint32_t LabelColour = 0x343a40;
constexpr std::uint32_t PressureColour = 0x1864ab;
constexpr std::uint32_t SprinklerColour = 0xc2255c;
constexpr std::uint32_t MostUnfavourableColour = 0xe03131;
constexpr double PipeWidth = 3;
constexpr double HaloWidth = 11;
constexpr double LabelSize = 11;
constexpr double LabelOffset = 5;

// The report's own text of a figure, 1:2, formed the report's short way:
// a diagram of a hundred thousand segments writes half a million figures.
std::string twoDecimals(double value)
{
    numeric::FixedTextRoom room;
    return std::string(reportFixedText(value, 1, 2, room));
}

// Moves layout units to pixels so that the layout's top left corner lands inside the padding: a
// point one unit to its right is drawn at x = 1 * 130 + 20 = 150.
struct Frame {
    SchematicPoint topLeft;
    SchematicPoint at(SchematicPoint p) const
    {
        return {(p.x - topLeft.x) * SchematicScale + SchematicPadding,
                (p.y - topLeft.y) * SchematicScale + SchematicPadding};
    }
};

// A segment's nominal diameter on one side of its middle and its flow on the
// other: above and below a horizontal pipe, right of a vertical one.
void labelSegment(const SchematicSegment& segment, SchematicPoint from, SchematicPoint to,
                  std::vector<DrawnText>& texts)
{
    const SchematicPoint middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    const std::string diameter = "DN" + numeric::integerText(segment.nominalDiameter);
    const std::string flow = twoDecimals(segment.pipeFlow) + "L/s";
    if (segment.horizontal) {
        texts.push_back({{middle.x, middle.y - LabelOffset}, diameter, DrawnText::Anchor::Middle, LabelSize, false, LabelColour});
        // A text's y is its baseline and y grows downward, so the text below the pipe goes down by
        // a text height too: 5 + 11 = 16 pixels under the middle, against 5 above it for the
        // diameter.
        texts.push_back({{middle.x, middle.y + LabelOffset + LabelSize}, flow, DrawnText::Anchor::Middle, LabelSize - 1,
                         false, LabelColour});
    } else {
        texts.push_back({{middle.x + LabelOffset + 2, middle.y - 2}, diameter, DrawnText::Anchor::Start, LabelSize, false,
                         LabelColour});
        texts.push_back({{middle.x + LabelOffset + 2, middle.y + LabelSize}, flow, DrawnText::Anchor::Start,
                         LabelSize - 1, false, LabelColour});
    }
}

// A node's number above right of it and its pressure below right; a
// sprinkler as a hollow circle with its K above left.
void drawNode(const SchematicNode& node, SchematicPoint at, SchematicDrawing& drawing)
{
    if (node.sprinklerK != 0) {
        // The white fill covers the pipe running through the ring; the dot has to come after it,
        // or the fill would hide it.
        drawing.circles.push_back({at, 6, SprinklerColour, 0xffffff, 1.5});
        drawing.circles.push_back({at, 2, SprinklerColour, SprinklerColour, 1});
        drawing.texts.push_back({{at.x - LabelOffset - 3, at.y - LabelOffset - 3},
                                 "K" + numeric::fixedText(node.sprinklerK, 1, 0), DrawnText::Anchor::End, LabelSize - 1,
                                 false, SprinklerColour});
    } else {
        drawing.circles.push_back({at, 3, NodeColour, NodeColour, 1});
    }
    // Radius 10 with a 2 pixel stroke covers 9 to 11, clear of the sprinkler ring, which ends at
    // 6.75; without a fill it leaves the marks inside visible.
    if (node.mostUnfavourable) drawing.circles.push_back({at, 10, MostUnfavourableColour, std::nullopt, 2});
    drawing.texts.push_back({{at.x + LabelOffset + 3, at.y - LabelOffset - 1}, numeric::integerText(node.number),
                             DrawnText::Anchor::Start, LabelSize, true, node.mostUnfavourable ? MostUnfavourableColour : NodeColour});
    drawing.texts.push_back({{at.x + LabelOffset + 3, at.y + LabelOffset + LabelSize + 1}, twoDecimals(node.pressure),
                             DrawnText::Anchor::Start, LabelSize - 1, false, PressureColour});
}

// Needed for texts such as the legend's first band, where a bare < would open a tag. Going byte by
// byte works for UTF-8, as the bytes of its longer characters all lie above the ASCII range.
void appendEscaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

// A coordinate or size to two decimals, without trailing zeros: a
// diagram's coordinates are mostly whole pixels.
std::string number(double value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    if (error != std::errc()) return "0";
    // Two decimals have been written, so the run of zeros ends at the point at the latest: 150.00
    // gives 150 and 2.50 gives 2.5. A value such as -0.001 comes out as -0, which is turned into 0
    // below.
    char* last = end;
    while (last[-1] == '0') --last;
    if (last[-1] == '.') --last;
    std::string written(text, last);
    return written == "-0" ? "0" : written;
}

std::string colour(std::uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xffffff));
    return text;
}

std::string lineLook(const DrawnLine& line, std::string_view cap)
{
    return "fill=\"none\" stroke=\"" + colour(line.colour) + "\" stroke-width=\"" + number(line.width) +
           "\" stroke-linecap=\"" + std::string(cap) + "\"";
}

std::string circleLook(const DrawnCircle& circle)
{
    return "stroke=\"" + colour(circle.stroke) + "\" stroke-width=\"" + number(circle.width) + "\" fill=\"" +
           (circle.fill ? colour(*circle.fill) : std::string("none")) + "\"";
}

std::string textLook(const DrawnText& text)
{
    // Indexed by the value of DrawnText::Anchor, so the order has to be that of the enum.
    static constexpr const char* anchors[] = {"start", "middle", "end"};
    std::string look = "font-size=\"" + number(text.size) + "\" text-anchor=\"" +
                       anchors[static_cast<int>(text.anchor)] + "\" fill=\"" + colour(text.colour) + "\"";
    if (text.bold) look += " font-weight=\"bold\"";
    return look;
}

// Lines one after another of one look as one path, so that drawing order
// stays as it was.
void appendLines(std::string& out, const std::vector<DrawnLine>& lines, std::string_view cap)
{
    std::string look;
    bool open = false;
    for (const DrawnLine& line : lines) {
        std::string next = lineLook(line, cap);
        // Just the look of the line before is compared: looks A, A, B, A make three paths, as
        // joining the last to the first would paint it under B.
        if (!open || next != look) {
            if (open) out += "\"/>\n";
            look = std::move(next);
            out += "<path " + look + " d=\"";
            open = true;
        }
        // A new M for each line makes it a separate stroke within the path, so the lines need not
        // touch; the capital letters stand for absolute coordinates.
        out += 'M' + number(line.from.x) + ' ' + number(line.from.y);
        if (line.to.y == line.from.y) {
            out += 'H' + number(line.to.x);
        } else if (line.to.x == line.from.x) {
            out += 'V' + number(line.to.y);
        } else {
            out += 'L' + number(line.to.x) + ' ' + number(line.to.y);
        }
    }
    if (open) out += "\"/>\n";
}

// Elements grouped by their look, the looks in the order first drawn. Only
// circles and texts are grouped: each belongs to one node or pipe, and the
// nodes stand a layout unit apart, so that grouping changes no pixel; the
// circles of one node keep their order, as their looks were first drawn in
// it (a sprinkler's ring before its dot).
template <class Element, class Look, class Write>
void appendGrouped(std::string& out, const std::vector<Element>& elements, Look look, Write write)
{
    std::vector<std::string> looks;
    std::vector<std::string> bodies;
    for (const Element& element : elements) {
        const std::string key = look(element);
        // A plain search is enough because looks are few: the diagram's texts have at most eight
        // and its circles at most four, whatever the number of nodes.
        const auto found = std::find(looks.begin(), looks.end(), key);
        const std::size_t group = static_cast<std::size_t>(found - looks.begin());
        if (found == looks.end()) {
            looks.push_back(key);
            bodies.emplace_back();
        }
        write(bodies[group], element);
    }
    for (std::size_t group = 0; group < looks.size(); ++group) out += "<g " + looks[group] + ">\n" + bodies[group] + "</g>\n";
}

void appendCircle(std::string& out, const DrawnCircle& circle)
{
    out += "<circle cx=\"" + number(circle.centre.x) + "\" cy=\"" + number(circle.centre.y) + "\" r=\"" +
           number(circle.radius) + "\"/>\n";
}

void appendText(std::string& out, const DrawnText& text)
{
    out += "<text x=\"" + number(text.at.x) + "\" y=\"" + number(text.at.y) + "\">";
    appendEscaped(out, text.text);
    out += "</text>\n";
}

void appendLegend(std::string& out)
{
    const SchematicDrawing legend = schematicLegend();
    appendLines(out, legend.pipes, "butt");
    appendGrouped(out, legend.texts, textLook, appendText);
}

}  // namespace

// x runs from left to right: the caption at 20, the first band's sample at 90, then a further
// sample every 70 pixels. schematicSvg computes the final width again by itself, so a changed step
// has to be changed there too.
SchematicDrawing schematicLegend()
{
    SchematicDrawing legend;
    double x = SchematicPadding;
    const double y = 22;
    legend.texts.push_back({{x, y}, VelocityLegendCaption, DrawnText::Anchor::Start, 12, true, NodeColour});
    x += 70;
    for (std::size_t band = 0; band < VelocityBandCount; ++band) {
        legend.pipes.push_back({{x, y - 4}, {x + 24, y - 4}, velocityBandColour(band), 5, std::nullopt});
        legend.texts.push_back({{x + 28, y}, velocityBandText(band), DrawnText::Anchor::Start, 12, false, NodeColour});
        x += 70;
    }
    legend.pipes.push_back({{x, y - 4}, {x + 24, y - 4}, CriticalPathColour, HaloWidth, std::nullopt});
    legend.texts.push_back({{x + 28, y}, CriticalPathCaption, DrawnText::Anchor::Start, 12, false, NodeColour});
    legend.width = x + 130;
    legend.height = SchematicLegendHeight;
    return legend;
}

SchematicDrawing drawSchematic(const SchematicLayout& layout)
{
    SchematicDrawing drawing;
    const Frame frame{layout.topLeft};
    drawing.width = (layout.bottomRight.x - layout.topLeft.x) * SchematicScale + 2 * SchematicPadding;
    drawing.height = (layout.bottomRight.y - layout.topLeft.y) * SchematicScale + 2 * SchematicPadding;
    drawing.pipes.reserve(layout.segments.size());
    // Two labels for a segment, and a number and a pressure for a node: 10 segments in a tree have
    // 11 nodes, which gives 20 + 22 = 42. The K texts come on top, and the vector can grow for
    // them.
    drawing.texts.reserve(4 * layout.segments.size() + 2);
    for (std::size_t i = 0; i < layout.segments.size(); ++i) {
        const SchematicSegment& segment = layout.segments[i];
        const SchematicPoint from = frame.at(segment.start), to = frame.at(segment.end);
        // Halos have a list of their own so that none covers a neighbouring pipe; pipes gets one
        // line for each segment, critical or not, which keeps their indexes equal.
        if (segment.critical) drawing.halos.push_back({from, to, CriticalPathColour, HaloWidth, std::nullopt});
        drawing.pipes.push_back({from, to, velocityBandColour(velocityBand(segment.velocity)), PipeWidth, i});
        labelSegment(segment, from, to, drawing.texts);
    }
    for (const SchematicNode& node : layout.nodes) drawNode(node, frame.at(node.at), drawing);
    return drawing;
}

std::string velocityBandText(std::size_t band)
{
    if (band == 0) return "<" + numeric::integerText(static_cast<long long>(VelocityBandLimits[0]));
    // With n limits there are n + 1 bands, so the band at index n is open upward; a larger index
    // is given the same text.
    if (band >= std::size(VelocityBandLimits))
        return "≥" + numeric::integerText(static_cast<long long>(VelocityBandLimits[std::size(VelocityBandLimits) - 1]));
    return numeric::integerText(static_cast<long long>(VelocityBandLimits[band - 1])) + "~" +
           numeric::integerText(static_cast<long long>(VelocityBandLimits[band]));
}

std::string schematicSvg(const SchematicLayout& layout)
{
    const SchematicDrawing drawing = drawSchematic(layout);
    const double legendWidth = SchematicPadding + 70 * (VelocityBandCount + 1) + 130;
    const double width = std::max(drawing.width, legendWidth);
    const double height = drawing.height + SchematicLegendHeight;
    // At 20000 x 20000 the area is 400 million, so the scale is sqrt(64 / 400) = 0.4: the picture
    // is 8000 pixels wide, node marks show (0.4 * 6 = 2.4) and labels do not (0.4 * 11 = 4.4,
    // below 5).
    const double scale = exportScale(width, height);
    std::string out;
    out.reserve(64 * (drawing.pipes.size() + drawing.texts.size()) + 1024);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Just the outer size is scaled; the viewBox stays in drawing pixels, so the coordinates below
    // are written unscaled.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width * scale) + "\" height=\"" +
           number(height * scale) + "\" viewBox=\"0 0 " + number(width) + " " + number(height) +
           "\" font-family=\"Noto Sans CJK SC, Microsoft YaHei, sans-serif\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    appendLegend(out);
    out += "<g transform=\"translate(0 " + number(SchematicLegendHeight) + ")\">\n";
    appendLines(out, drawing.halos, "round");
    appendLines(out, drawing.pipes, "butt");
    if (showsNodeMarks(scale)) appendGrouped(out, drawing.circles, circleLook, appendCircle);
    if (showsLabels(scale)) appendGrouped(out, drawing.texts, textLook, appendText);
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace sprinkler
