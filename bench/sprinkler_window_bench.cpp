// Times the sprinkler page as a user runs it, on the real page offscreen:
// open the data file (read and shown in Memo4), compute (read, solve, name,
// form and write the report) and show the report in Memo4, painted. Beside
// it, the library path alone on the same file: the compute command without
// a window (read, solve, form, write).
//
//   sprinkler-window-bench [segments...]      default: 10000 100000 1000000
//
// The data files come from sprinkler-bench's generator (networks shaped like
// real layouts). Each path and size runs in a child process of its own, so
// that its peak memory is its own. Prints wall and processor seconds, the
// window path's wall and processor time as multiples of the library path's
// (the machine may be shared: the processor time tells more then), the peak
// memory per segment above what the process held before the run, and the
// lines Memo4 shows.
#include "process_figures.h"

#include "sprinkler/command/compute_command.h"
#include "sprinkler/gui/sprinkler_page.h"
#include "ui/report_view.h"
#include "ui/window_services.h"

#include <QApplication>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The dialogs answer with the files of the run; no box is expected.
class BenchServices : public WindowServices {
public:
    BenchServices(QString dataFile, QString reportFile) : dataFile_(std::move(dataFile)), reportFile_(std::move(reportFile)) {}

    void information(const QString& text) override { boxes.push_back(text); }
    bool confirm(const QString&) override { return true; }
    void error(const QString& text) override { boxes.push_back(text); }
    std::optional<QString> openFile(const FileDialog&) override { return dataFile_; }
    std::optional<QString> saveFile(const FileDialog&, const CanClose& canClose) override
    {
        if (!canClose(reportFile_)) return std::nullopt;
        return reportFile_;
    }
    int choose(const QString&, const QStringList&) override { return -1; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }

    QStringList boxes;

private:
    QString dataFile_;
    QString reportFile_;
};

struct RunFigures {
    double seconds = 0;
    double processorSeconds = 0;
    long peakKilobytes = 0;
    long baselineKilobytes = 0;
    long long shownLines = 0;  // the lines Memo4 shows (window path)
    bool succeeded = false;
};

class Stopwatch {
public:
    Stopwatch() : processorStart_(bench::processorSeconds()), start_(std::chrono::steady_clock::now()) {}
    void stop(RunFigures& figures) const
    {
        figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        figures.processorSeconds = bench::processorSeconds() - processorStart_;
        figures.peakKilobytes = bench::peakKilobytes();
    }

private:
    double processorStart_;
    std::chrono::steady_clock::time_point start_;
};

RunFigures runLibraryPath(const std::filesystem::path& dataFile, const std::filesystem::path& reportFile)
{
    RunFigures figures;
    sprinkler::SprinklerComputeInput input;
    input.dataFile = dataFile.string();
    input.reportName = reportFile.string();
    figures.baselineKilobytes = bench::residentKilobytes();
    const Stopwatch watch;
    {
        const sprinkler::SprinklerComputeOutcome result = sprinkler::SprinklerComputeCommand(input);
        figures.succeeded = result.succeeded();
    }
    watch.stop(figures);
    return figures;
}

RunFigures runWindowPath(const std::filesystem::path& dataFile, const std::filesystem::path& reportFile)
{
    RunFigures figures;
    int argc = 1;
    char name[] = "sprinkler-window-bench";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    BenchServices services(QString::fromStdString(dataFile.string()), QString::fromStdString(reportFile.string()));
    SprinklerPage page(services);
    page.show();
    QApplication::processEvents();
    figures.baselineKilobytes = bench::residentKilobytes();

    const Stopwatch watch;
    page.BitBtn2->click();
    page.Memo4->viewport()->repaint();
    page.BitBtn3->click();
    page.Memo4->viewport()->repaint();
    watch.stop(figures);

    figures.shownLines = static_cast<long long>(page.Memo4->lineCount());
    figures.succeeded = services.boxes.isEmpty() && figures.shownLines > 0;
    for (const QString& box : services.boxes) std::fprintf(stderr, "box: %s\n", qPrintable(box));
    return figures;
}

// Runs one path in a child process of its own; see bench::measuredInChild.
template <class Path>
bool runInChild(Path path, RunFigures& figures)
{
    return bench::measuredInChild(path, figures) && figures.succeeded;
}

// The generated network's exact size, as sprinkler-bench prints it.
long long generateDataFile(const std::filesystem::path& dataFile, long long segments)
{
    const std::string command = std::string(SPRINKLER_BENCH) + " --data-file '" + dataFile.string() + "' " +
                                std::to_string(segments);
    std::FILE* generator = popen(command.c_str(), "r");
    if (!generator) return 0;
    long long written = 0;
    if (std::fscanf(generator, "%lld", &written) != 1) written = 0;
    return pclose(generator) == 0 ? written : 0;
}

double bytesPerSegment(const RunFigures& figures, long long segments)
{
    return static_cast<double>(figures.peakKilobytes - figures.baselineKilobytes) * 1024 / static_cast<double>(segments);
}

}  // namespace

int main(int argc, char* argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<long long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoll(argv[i]));
    if (sizes.empty()) sizes = {10'000, 100'000, 1'000'000};

    char folderTemplate[] = "/tmp/hc-sprinkler-window-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) return 1;
    const std::filesystem::path folder(folderTemplate);
    const std::filesystem::path dataFile = folder / "network.txt";

    std::printf("%10s | %9s %9s %11s | %9s %9s %11s | %9s %9s | %10s\n", "segments", "library s", "cpu s",
                "peak B/seg", "window s", "cpu s", "peak B/seg", "x wall", "x cpu", "shown");
    bool allRan = true;
    for (const long long wanted : sizes) {
        const long long segments = generateDataFile(dataFile, wanted);
        RunFigures library;
        RunFigures window;
        const bool ran = segments > 0 &&
                         runInChild([&] { return runLibraryPath(dataFile, folder / "library.dat"); }, library) &&
                         runInChild([&] { return runWindowPath(dataFile, folder / "window.dat"); }, window);
        if (!ran) {
            std::printf("%10lld   failed\n", wanted);
            allRan = false;
            continue;
        }
        std::printf("%10lld | %9.3f %9.3f %11.0f | %9.3f %9.3f %11.0f | %9.2f %9.2f | %10lld\n", segments,
                    library.seconds, library.processorSeconds, bytesPerSegment(library, segments), window.seconds,
                    window.processorSeconds, bytesPerSegment(window, segments), window.seconds / library.seconds,
                    window.processorSeconds / library.processorSeconds, window.shownLines);
    }
    std::filesystem::remove_all(folder);
    return allRan ? 0 : 1;
}
