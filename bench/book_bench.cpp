// The calculation book at the size of a large sprinkler network, on the
// paths users run.
//
// hydrocalc as a process: `hydrocalc book --sections sprinkler --sprinkler
// FILE -o BOOK.html` beside `hydrocalc sprinkler FILE -o REPORT.dat` on the
// same generated data file: wall and processor seconds, peak memory and the
// size of what each writes, and the book's figures as multiples of the
// report's (the goals: within 2x in time and memory, the HTML within 2x of
// the report's size).
//
// The PDF export of the window (QT_QPA_PLATFORM=offscreen), in a child
// process of its own: the book of the sprinkler calculation alone exported
// to PDF, its wall and processor seconds, peak memory and pages; then, where
// pdftotext is installed, how many pages hold the segment table's heading
// row (repeated on every page the table runs over).
//
//   book-bench [--pdf SEGMENTS...] [SEGMENTS...]
//   defaults: 10^4, 10^5 and 10^6 segments for hydrocalc; 10^4 and 10^5 for the PDF
#include "network_generator.h"
#include "process_figures.h"

#include "book/core/book_builder.h"
#include "book/qt/book_renderer.h"
#include "sprinkler/sprinkler_book_section.h"

#include <QGuiApplication>
#include <QPdfWriter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ProcessFigures {
    bool succeeded = false;
    double wall = 0;       // s
    double processor = 0;  // s, user and system
    double peakMegabytes = 0;
};

ProcessFigures runProcess(const std::vector<std::string>& arguments, const char* output = "/dev/null")
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, elapsed.count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024};
}

double megabytes(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : double(size) / 1e6;
}

void hydrocalcBook(const std::string& folder, long long wanted)
{
    const std::string dataFile = folder + "/network.txt";
    const long long segments = bench::writeNetworkFile(dataFile, bench::NetworkShape::Realistic, wanted);
    const std::string report = folder + "/report.dat";
    const std::string book = folder + "/book.html";
    const ProcessFigures sprinkler = runProcess({HYDROCALC_EXE, "sprinkler", dataFile, "-o", report});
    const ProcessFigures written =
        runProcess({HYDROCALC_EXE, "book", "--sections", "sprinkler", "--sprinkler", dataFile, "-o", book});
    const ProcessFigures printed = runProcess(
        {HYDROCALC_EXE, "book", "--sections", "sprinkler", "--sprinkler", dataFile}, (folder + "/stdout.html").c_str());
    const auto line = [](const char* what, const ProcessFigures& figures, double size) {
        std::printf("  %-34s %s %8.2f %8.2f %9.1f %9.1f\n", what, figures.succeeded ? "  " : "!!", figures.wall,
                    figures.processor, figures.peakMegabytes, size);
    };
    std::printf("%lld segments                         wall s   proc s   peak MB   file MB\n", segments);
    line("hydrocalc sprinkler -o REPORT", sprinkler, megabytes(report));
    line("hydrocalc book --sprinkler -o BOOK", written, megabytes(book));
    line("hydrocalc book --sprinkler > BOOK", printed, megabytes(folder + "/stdout.html"));
    std::printf("  book -o / sprinkler -o: wall %.2fx, processor %.2fx, peak memory %.2fx, size %.2fx\n\n",
                written.wall / sprinkler.wall, written.processor / sprinkler.processor,
                written.peakMegabytes / sprinkler.peakMegabytes, megabytes(book) / megabytes(report));
    std::filesystem::remove(report);
    std::filesystem::remove(book);
    std::filesystem::remove(folder + "/stdout.html");
}

struct PdfFigures {
    double wall = 0;
    double processor = 0;
    double peakMegabytes = 0;
    int pages = 0;
};

// Pages holding the segment table's heading row, as pdftotext reads them;
// -1 when pdftotext is missing.
int pagesWithHeading(const std::string& pdf, int pages)
{
    if (std::system("command -v pdftotext > /dev/null") != 0) return -1;
    const std::string text = pdf + ".txt";
    if (std::system(("pdftotext -layout '" + pdf + "' '" + text + "'").c_str()) != 0) return -1;
    std::FILE* file = std::fopen(text.c_str(), "rb");
    if (!file) return -1;
    std::string content;
    char buffer[1 << 16];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, read);
    std::fclose(file);
    std::filesystem::remove(text);
    int holding = 0;
    std::size_t start = 0;
    for (int page = 0; page < pages && start <= content.size(); ++page) {
        const std::size_t end = std::min(content.find('\f', start), content.size());
        if (content.substr(start, end - start).find("节点流量") != std::string::npos) ++holding;
        start = end + 1;
    }
    return holding;
}

void pdfExport(const std::string& folder, long long wanted)
{
    const std::string dataFile = folder + "/network.txt";
    const long long segments = bench::writeNetworkFile(dataFile, bench::NetworkShape::Realistic, wanted);
    const std::string pdf = folder + "/book.pdf";
    PdfFigures figures{};
    const bool measured = bench::measuredInChild(
        [&] {
            int argc = 1;
            char name[] = "book-bench";
            char* argv[] = {name, nullptr};
            QGuiApplication application(argc, argv);
            const double processor = bench::processorSeconds();
            const long resident = bench::residentKilobytes();
            const auto start = std::chrono::steady_clock::now();
            book::Book book;
            book.calculations.push_back(
                sprinkler::bookCalculation({"network.txt"}, sprinkler::computeForBook(dataFile)));
            const book::BookDocument document = book::buildBook(book);
            QPdfWriter writer(QString::fromStdString(pdf));
            writer.setResolution(300);
            PdfFigures result{};
            result.pages = book::paintBook(document, writer);
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            result.wall = elapsed.count();
            result.processor = bench::processorSeconds() - processor;
            result.peakMegabytes = double(bench::peakKilobytes() - resident) / 1024;
            return result;
        },
        figures);
    const int headed = measured ? pagesWithHeading(pdf, figures.pages) : -1;
    std::printf("PDF of %lld segments: %s wall %.1f s, processor %.1f s, peak %.0f MB above start, %d pages, "
                "%.1f MB; the table's heading on %d pages\n",
                segments, measured ? "" : "(failed)", figures.wall, figures.processor, figures.peakMegabytes,
                figures.pages, megabytes(pdf), headed);
    std::filesystem::remove(pdf);
}

}  // namespace

int main(int argc, char* argv[])
{
    std::vector<long long> sizes;
    std::vector<long long> pdfSizes;
    bool pdf = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--pdf") pdf = true;
        else (pdf ? pdfSizes : sizes).push_back(std::atoll(argument.c_str()));
    }
    if (sizes.empty() && pdfSizes.empty()) {
        sizes = {10000, 100000, 1000000};
        pdfSizes = {10000, 100000};
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure seen as soon as it is measured
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("book-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (long long segments : sizes) hydrocalcBook(folder.string(), segments);
    for (long long segments : pdfSizes) pdfExport(folder.string(), segments);
    std::filesystem::remove_all(folder);
    return 0;
}
