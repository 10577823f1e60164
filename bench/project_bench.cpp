// The project (工程) on the paths a user runs: a project of 10,000
// calculations, and one of 100 sprinkler zones of about 10^4 segments each,
// written, read and checked, opened and listed in the project window
// offscreen (the list, then every key result computed), saved from the window, and run by
// hydrocalc project as a process. Prints wall-clock seconds; asserts nothing.
//
//   project-bench [calculations [zones [segments]]]
#include "app/Unit1.h"
#include "app/project_window.h"
#include "network_generator.h"
#include "project/project_file.h"
#include "project/project_pages.h"
#include "tests/support/scripted_services.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// Runs the step once and returns its wall time. The clock is a steady one, so an adjustment of the
// system time during a run can't distort the figure. A step's result leaves through what its
// lambda captures by reference.
template <class Step>
double seconds(Step&& step)
{
    const Clock::time_point start = Clock::now();
    step();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened yields an empty
// string, not an error.
std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The example's calculations of the four small pages, repeated.
project::Project smallCalculations(const project::Project& example, std::size_t count)
{
    // At least one calculation of another page than sprinkler has to be in the example: the loop
    // below takes its index modulo the size of this list.
    std::vector<project::Calculation> pattern;
    for (const project::Calculation& calculation : example.calculations)
        if (calculation.page != "sprinkler") pattern.push_back(calculation);
    project::Project project;
    project.title = example.title;
    for (std::size_t index = 0; index < count; ++index) {
        project.calculations.push_back(pattern[index % pattern.size()]);
        // The number keeps repeats of one calculation apart by name. With a pattern of four, index
        // 5 copies pattern[1] and appends " #6".
        project.calculations.back().name += " #" + std::to_string(index + 1);
    }
    return project;
}

// The file is read once, but every zone gets its own copy of all its lines, so the project's size
// grows with zones times segments.
project::Project sprinklerZones(const std::string& dataFile, std::size_t zones)
{
    const std::string text = fileText(dataFile);
    project::Project project;
    for (std::size_t zone = 0; zone < zones; ++zone) {
        project::Calculation calculation;
        calculation.page = "sprinkler";
        calculation.name = "喷淋 " + std::to_string(zone + 1) + " 区";
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Cuts at each newline and drops it. What follows the last newline is added after the
        // loop, so "a\nb" gives two lines, and "a\nb\n" gives a third, empty one.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        lines.push_back(text.substr(start));
        calculation.input["data-file"] = "zone.txt";
        calculation.input["data"] = lines;
        project.calculations.push_back(std::move(calculation));
    }
    return project;
}

// The order of the steps matters: the save creates the file at `path` that the direct opening, the
// window and the hydrocalc process then take.
void measure(const char* what, const project::Project& project, const QString& path)
{
    const project::ProjectPages pages;
    std::string text;
    const double forming = seconds([&] { text = project::projectText(project); });
    const double saving = seconds([&] { project::saveProject(path.toStdString(), project); });
    // Reads from the string formed above, so no disk access is counted here; the opening below
    // starts from the file.
    const double reading = seconds([&] { (void)project::readProject(text); });
    const double opening = seconds([&] { (void)pages.openFile(path.toStdString()); });
    std::printf("%s: %zu calculations, %.1f MB\n", what, project.calculations.size(), text.size() / 1e6);
    std::printf("  form the text %.3f s, save %.3f s, read %.3f s, open (read and check every input) %.3f s\n",
                forming, saving, reading, opening);

    // Declared before the window that is given its address, so it is destroyed after it.
    ScriptedServices services;
    TForm1 window(&services);
    ProjectWindow& projects = *window.projectWindow();
    projects.show();
    // Handling the pending events inside the timed step counts the work that opening leaves to the
    // event loop, not just the call itself.
    const double listing = seconds([&] {
        projects.openProject(path);
        QApplication::processEvents();
    });
    // The key results fill in after the list is shown; here all at once.
    const double results = seconds([&] {
        for (std::size_t index = 0; index < project.calculations.size(); ++index) (void)projects.keyResult(index);
    });
    const double windowSave = seconds([&] { projects.saveProject(); });
    std::printf("  window: open and list %.3f s, then every key result %.3f s; save %.3f s\n", listing, results,
                windowSave);

    QProcess hydrocalc;
    // Covers starting the process as well as its work. The -1 lifts the default limit of 30
    // seconds, which a large project could exceed.
    const double running = seconds([&] {
        hydrocalc.start(QStringLiteral(HYDROCALC_EXE), {QStringLiteral("project"), path});
        hydrocalc.waitForFinished(-1);
        hydrocalc.readAllStandardOutput();
    });
    std::printf("  hydrocalc project: %.3f s (status %d)\n", running, hydrocalc.exitCode());
}

}  // namespace

int main(int argc, char* argv[])
{
    // Has to come before the QApplication, which picks its platform plugin when constructed; set
    // later, it would have no effect and a display would be needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Points the standard paths at test locations, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    const std::size_t calculations = argc > 1 ? std::stoul(argv[1]) : 10000;
    const std::size_t zones = argc > 2 ? std::stoul(argv[2]) : 100;
    const long long segments = argc > 3 ? std::stoll(argv[3]) : 10000;

    QTemporaryDir folder;
    const project::ProjectPages pages;
    const auto example = pages.openFile(EXAMPLE_PROJECT);
    if (!std::holds_alternative<project::Project>(example)) return 1;
    measure("small calculations", smallCalculations(std::get<project::Project>(example), calculations),
            folder.filePath("calculations.hcproj"));

    const std::string dataFile = folder.filePath("zone.txt").toStdString();
    // The heading prints the count the generator returns, not the one asked for.
    const long long written = bench::writeNetworkFile(dataFile, bench::NetworkShape::Realistic, segments);
    std::printf("\nsprinkler zones of %lld segments each\n", written);
    measure("sprinkler zones", sprinklerZones(dataFile, zones), folder.filePath("zones.hcproj"));
    return 0;
}
