// Times the sprinkler network workspace's picture on generated networks
// shaped like real layouts (sprinkler-bench's generator):
// - the layout of the calculation diagram (layoutSchematic) and its drawing
//   (drawSchematic), read and solved beforehand;
// - a frame of the schematic at 10^4 segments, fitted to the window and
//   zoomed in to the labels' own size, painted offscreen into an image;
// - the workspace as a user opens a data file: read into the editor,
//   computed, laid out and its first frame painted.
//
//   sprinkler-workspace-bench [segments...]        default: 10000 100000
//   sprinkler-workspace-bench --screenshots DIR    grabs workspace-1.png and workspace-2.png
#include "network_generator.h"

#include "sprinkler/gui/data_editor_view.h"
#include "sprinkler/core/data_file_reader.h"
#include "sprinkler/core/hydraulic_solver.h"
#include "sprinkler/gui/schematic_view.h"
#include "sprinkler/gui/network_workspace_window.h"
#include "sprinkler/schematic/schematic_drawing.h"
#include "sprinkler/schematic/schematic_layout.h"
#include "sprinkler/gui/segment_table_view.h"
#include "ui/window_services.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Answers the window's questions without opening a dialog: messages go to standard output,
// confirmations get yes, and file, choice and text questions come back as not answered. A run
// therefore cannot stop at a box that nobody is there to close.
class QuietServices : public WindowServices {
public:
    void information(const QString& text) override { std::printf("box: %s\n", qPrintable(text)); }
    bool confirm(const QString&) override { return true; }
    void error(const QString& text) override { std::printf("error: %s\n", qPrintable(text)); }
    std::optional<QString> openFile(const FileDialog&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialog&, const CanClose&) override { return std::nullopt; }
    int choose(const QString&, const QStringList&) override { return -1; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The best of a few runs, in milliseconds.
template <class Run>
double best(int runs, Run run)
{
    // Larger than any real run, so the first measurement replaces it. The minimum is kept rather
    // than the mean because other load on the machine can only make a run longer.
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        run();
        fastest = std::min(fastest, millisecondsSince(start));
    }
    return fastest;
}

// Writes a generated network into the temporary folder and hands back its path. The segment count
// is part of the name, so 10000 and 100000 get files of their own; the caller removes the file
// when it is done.
std::string dataFile(long long segments)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("workspace-bench-" + std::to_string(segments) + ".txt")).string();
    bench::writeNetworkFile(path, bench::NetworkShape::Realistic, segments);
    return path;
}

// Reading and solving stay outside the clocks, but must come first: the layout takes the most
// unfavourable node, the total flow and the inlet pressure from the solution.
void timeLayout(long long requested)
{
    const std::string path = dataFile(requested);
    sprinkler::SprinklerNetwork network = sprinkler::ReadNetwork(path);
    const sprinkler::SprinklerSolution solution = sprinkler::SolveNetwork(network);
    sprinkler::SchematicLayout layout;
    // Assigns to the variable outside the lambda, so the last run's layout is still there for the
    // drawing, the SVG and the segment count below.
    const double layoutMs = best(3, [&] {
        layout = sprinkler::layoutSchematic(network.MainLine, solution.MostUnfavourableNode, solution.TotalFlow,
                                            solution.InletPressure);
    });
    sprinkler::SchematicDrawing drawing;
    const double drawMs = best(3, [&] { drawing = sprinkler::drawSchematic(layout); });
    std::string svg;
    // A single run, unlike the best of three for the layout and the drawing.
    const double svgMs = best(1, [&] { svg = sprinkler::schematicSvg(layout); });
    // Milliseconds times 1e6 are nanoseconds: 2 ms for 10000 segments prints as 200 ns/segment.
    // The count is the layout's own, not the requested one, and a megabyte here is 1e6 bytes.
    std::printf("%9zu segments  layout %8.2f ms (%5.0f ns/segment)  drawing %8.2f ms  svg %8.2f ms (%.1f MB)\n",
                layout.segments.size(), layoutMs, layoutMs * 1e6 / double(layout.segments.size()), drawMs, svgMs,
                double(svg.size()) / 1e6);
    std::filesystem::remove(path);
}

// Paints the schematic widget into an image without ever showing it, so the figures hold the
// painting alone, with no window system in between.
void timeFrames(long long requested)
{
    const std::string path = dataFile(requested);
    sprinkler::SprinklerNetwork network = sprinkler::ReadNetwork(path);
    const sprinkler::SprinklerSolution solution = sprinkler::SolveNetwork(network);
    NetworkSchematic schematic;
    // The size comes before the image and the fit, since the image takes its size from the widget
    // and fitting depends on it.
    schematic.resize(1200, 800);
    schematic.setLayout(sprinkler::layoutSchematic(network.MainLine, solution.MostUnfavourableNode));
    QImage frame(schematic.size(), QImage::Format_ARGB32_Premultiplied);
    // The painter lives for one run only. It has to end before the next run begins another on the
    // same image, as an image takes one painter at a time.
    const auto paint = [&] {
        QPainter painter(&frame);
        schematic.render(&painter);
    };
    schematic.fitToWindow();
    // Read before the zoom is changed below, for the printed line.
    const double fittedZoom = schematic.zoom();
    const double fitted = best(5, paint);
    // The point (600, 400) is the middle of the 1200 x 800 widget.
    schematic.setZoom(1, QPointF(600, 400));
    const double labels = best(5, paint);
    schematic.setZoom(0.3, QPointF(600, 400));
    const double between = best(5, paint);
    // The zooms are printed in rising order, which is not the order they were measured in: zoom 1
    // is timed before zoom 0.3.
    std::printf("%9zu segments  frame fitted (zoom %.3f) %6.2f ms   zoom 0.3 %6.2f ms   zoom 1 (labels) %6.2f ms\n",
                schematic.schematicLayout().segments.size(), fittedZoom, fitted, between, labels);
    std::filesystem::remove(path);
}

// Measured once per size, on a fresh workspace. Building and resizing the workspace happen before
// the clock starts and are not part of the figure.
void timeOpening(long long requested)
{
    const std::string path = dataFile(requested);
    QuietServices services;
    NetworkWorkspace workspace(services);
    workspace.resize(1400, 900);
    const Clock::time_point start = Clock::now();
    workspace.openPath(QString::fromStdString(path));
    // Grabbing renders the whole window although it was never shown, which makes the first frame
    // part of the measured time.
    const QImage first = workspace.grab().toImage();
    const double ms = millisecondsSince(start);
    std::printf("%9d segments  open, compute, lay out and paint the first frame: %8.1f ms\n",
                workspace.table()->segmentCount(), ms);
    std::filesystem::remove(path);
}

// About 200 sprinklers: a feed main with four cross mains, each with three
// pairs of branch lines of eight or nine sprinklers.
std::string twoHundredSprinklers()
{
    // New nodes count from 101, clear of the feed main's nodes 1 to 6.
    int lastNode = 100;
    const auto newNode = [&] { return ++lastNode; };
    std::string main = "1";
    for (int c = 1; c <= 4; ++c) main += std::string(c < 3 ? " 0 200 6 2 " : " 0 250 6 2 ") + std::to_string(c + 1);
    main += " 0 300 20 5 6";
    std::string lines;
    const char* crossPipes[] = {" 0 100 3.2 1 ", " 0 150 3.2 1 ", " 0 150 3.2 1 "};
    for (int c = 1; c <= 4; ++c) {
        std::vector<int> crossNodes{newNode()};
        std::string cross = std::to_string(crossNodes.back());
        for (int n = 0; n < 3; ++n) {
            // The third pipe joins the cross main to feed main node c; the first two end at new
            // nodes. Cross main 1 thus runs 101, 102, 103, 1, and its branch lines hang from 101,
            // 102 and 103.
            const int end = n == 2 ? c : newNode();
            cross += crossPipes[n] + std::to_string(end);
            if (n != 2) crossNodes.push_back(end);
        }
        lines += cross + "\n";
        for (int crossNode : crossNodes) {
            for (int side = 0; side < 2; ++side) {
                // Gives 9 and 8 for an odd c, 8 and 9 for an even one, so a pair has 17 sprinklers
                // and the whole network 4 x 3 x 17 = 204.
                const int sprinklers = 8 + (c + side) % 2;
                std::string branch = std::to_string(newNode());
                for (int s = 1; s <= sprinklers; ++s) {
                    // Sized by the number of sprinklers upstream, as the code's table does.
                    const char* pipe = s == 1   ? " 80 25 3.6 0.5 "
                                       : s <= 3 ? " 80 32 3.6 0.5 "
                                       : s <= 5 ? " 80 40 3.6 0.8 "
                                       : s <= 7 ? " 80 50 3.6 0.8 "
                                                : " 80 65 3.6 1.0 ";
                    // The last pipe of a branch ends at the cross main's node, the others at a new
                    // node each.
                    branch += pipe + std::to_string(s == sprinklers ? crossNode : newNode());
                }
                lines += branch + "\n";
            }
        }
    }
    // The feed main stands before the cross mains, and each cross main before its branches, so a
    // line ends at a node that a line above it has already named.
    return "10 160\n" + main + "\n" + lines;
}

// Saves the pictures into a folder that must already exist, as saving an image creates none. The
// two blocks keep the workspaces apart: the first is gone before the second is built.
void screenshots(const QString& folder)
{
    QuietServices services;
    {
        NetworkWorkspace workspace(services);
        workspace.resize(1400, 860);
        workspace.newFile();  // the example: the worked example of the data file
        workspace.show();
        workspace.schematic()->fitToWindow();
        workspace.selectSegment(2);
        // Lets the pending layout and paint events run before the window is grabbed.
        QApplication::processEvents();
        workspace.grab().save(folder + QStringLiteral("/workspace-1.png"));
    }
    {
        NetworkWorkspace workspace(services);
        workspace.resize(1600, 1000);
        workspace.show();
        workspace.editor()->setPlainText(QString::fromStdString(twoHundredSprinklers()));
        workspace.compute();
        // Zoomed to the labels' own size on the most unfavourable node, which
        // the table and the editor select.
        NetworkSchematic* schematic = workspace.schematic();
        const sprinkler::SchematicLayout& layout = schematic->schematicLayout();
        // Looks for the first segment that starts at the most unfavourable node. Its index in the
        // layout also serves as the segment number for the selection; without a match, zoom and
        // selection stay as they are.
        for (std::size_t i = 0; i < layout.segments.size(); ++i) {
            if (layout.segments[i].startNode != layout.mostUnfavourableNode) continue;
            schematic->setZoom(0.9, QPointF(schematic->width() / 2.0, schematic->height() / 2.0));
            workspace.selectSegment(i);
            break;
        }
        QApplication::processEvents();
        workspace.grab().save(folder + QStringLiteral("/workspace-2.png"));
        // The whole diagram, as exported.
        schematic->exportPng(folder + QStringLiteral("/workspace-3.png"));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Taken from the application, not from argv, because Qt has by then removed the options meant
    // for itself, such as -platform.
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--screenshots")) {
        screenshots(arguments[1]);
        return 0;
    }
    std::vector<long long> sizes;
    for (const QString& argument : arguments) sizes.push_back(argument.toLongLong());
    if (sizes.empty()) sizes = {10000, 100000};
    std::printf("Layout and drawing of the calculation diagram (best of 3):\n");
    for (long long size : sizes) timeLayout(size);
    std::printf("A frame of the schematic, 1200 x 800 (best of 5):\n");
    // Stays at 10000 segments whatever sizes are given on the command line.
    timeFrames(10000);
    std::printf("The workspace as a user opens a data file:\n");
    for (long long size : sizes) timeOpening(size);
    return 0;
}
