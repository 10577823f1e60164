// Times the supply design table (给水管段水力计算表) as its users run it:
// - the table's computation alone, on the rows of a generated table;
// - the grid window offscreen: the table pasted in, one cell edited (every
//   edit recomputes the whole table and shows it), a header box typed into;
// - hydrocalc supply-sections on the same table written as a file, as a
//   process, beside hydrocalc --help.
//
//   sections-bench [rows...]              default: 200 2000
//   sections-bench --screenshot FILE      grabs the window with the example table
#include "process_figures.h"

#include "sections/table_text.h"
#include "sections/table_window.h"
#include "supply_sections/supply_sections_table.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <class Run>
double medianOf(int runs, Run run)
{
    std::vector<double> times;
    for (int index = 0; index < runs; ++index) {
        const Clock::time_point start = Clock::now();
        run(index);
        times.push_back(millisecondsSince(start));
    }
    return bench::median(times);
}

sections::SharedDefinition supplyTable()
{
    return std::make_shared<const sections::TableDefinition>(supply_sections::tableDefinition());
}

// A supply pipe of `rows` sections whose fixture units grow towards the
// inlet, as a tab-separated file with its heading line; every tenth
// section's size fixed.
std::string generatedTable(int rows)
{
    std::string text = "管段\t当量数N\t流量(L/s)\t管长L(m)\t指定管径\n";
    for (int row = 0; row < rows; ++row) {
        text += std::to_string(row + 1) + "-" + std::to_string(row + 2) + "\t" + std::to_string(1 + row % 400) +
                "\t\t" + std::to_string(2 + row % 7) + ".5\t" + (row % 10 == 9 ? "DN50" : "") + "\n";
    }
    return text;
}

void timeTable(int rows)
{
    const sections::SharedDefinition definition = supplyTable();
    const std::string text = generatedTable(rows);
    sections::TableInput input = sections::startUpInput(*definition);
    input.rows = sections::inputRows(*definition, text);
    const double compute = medianOf(9, [&](int) { definition->compute(input); });

    TableWindow window(definition);
    window.show();
    const double paste = medianOf(3, [&](int) {
        window.setInput(sections::startUpInput(*definition));
        window.Grid->setCurrentCell(0, 0);
        window.pasteText(QString::fromStdString(text));
        QApplication::processEvents();
    });
    const int lengthColumn = supply_sections::LengthColumn;
    const double edit = medianOf(15, [&](int run) {
        window.Grid->item(rows / 2, lengthColumn)->setText(QString::number(3 + run));
        QApplication::processEvents();
    });
    auto* localLoss = window.findChild<QLineEdit*>(QStringLiteral("local-loss"));
    const double header = medianOf(15, [&](int run) {
        localLoss->setText(QString::number(20 + run));
        emit localLoss->textEdited(localLoss->text());
        QApplication::processEvents();
    });

    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("sections-bench-" + std::to_string(rows) + ".tsv");
    std::ofstream(file, std::ios::binary) << text;
    std::vector<double> commandTimes;
    std::vector<double> helpTimes;
    for (int run = 0; run < 5; ++run) {
        commandTimes.push_back(bench::timedProcess(HYDROCALC_EXE, {"supply-sections", file.string()}).wall);
        helpTimes.push_back(bench::timedProcess(HYDROCALC_EXE, {"--help"}).wall);
    }
    std::filesystem::remove(file);
    std::printf("%6d rows  compute %7.2f ms  window: paste %7.1f ms  edit a cell %7.2f ms  edit the header %7.2f ms  "
                "hydrocalc supply-sections %6.1f ms (--help %5.1f ms)\n",
                rows, compute, paste, edit, header, bench::median(commandTimes), bench::median(helpTimes));
}

int screenshot(const char* path)
{
    TableWindow window(supplyTable());
    QFile example(QStringLiteral(EXAMPLE_TABLE));
    if (!example.open(QIODevice::ReadOnly)) return 1;
    window.pasteText(QString::fromUtf8(example.readAll()));
    window.resize(1180, 560);
    window.show();
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(path)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--screenshot") return screenshot(argv[2]);
    std::vector<int> sizes;
    for (int index = 1; index < argc; ++index) sizes.push_back(std::atoi(argv[index]));
    if (sizes.empty()) sizes = {200, 2000};
    std::printf("supply design table, medians in milliseconds (wall clock; the machine is shared)\n");
    for (const int rows : sizes) timeTable(rows);
    return 0;
}
