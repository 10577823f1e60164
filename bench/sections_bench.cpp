// Times the design tables (给水管段水力计算表, 雨水管渠水力计算表) as their users
// run them:
// - the table's computation alone, on the rows of a generated table;
// - the grid window offscreen: the table pasted in, one cell edited (every
//   edit recomputes the whole table and shows it), a header box typed into;
// - hydrocalc supply-sections (storm-sections) on the same table written as
//   a file, as a process, beside hydrocalc --help.
//
//   sections-bench [rows...]              default: 200 2000
//   sections-bench --screenshot FILE [TABLE.tsv]        grabs the supply window with the example table (or TABLE.tsv)
//   sections-bench --storm-screenshot FILE [TABLE.tsv]  the same of the storm sewer table
#include "process_figures.h"

#include "sections/table_text.h"
#include "sections/table_window.h"
#include "storm_sections/storm_sections_table.h"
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

sections::SharedDefinition stormTable()
{
    return std::make_shared<const sections::TableDefinition>(storm_sections::tableDefinition());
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

// What is timed of a table: a generated table of some rows, the column of
// a cell edited and the header box typed into.
struct BenchedTable {
    const char* title;
    sections::SharedDefinition definition;
    std::string (*generated)(int rows);
    int editedColumn;
    const char* headerBox;
    const char* command;
};

// A storm sewer of `rows` sections: a trunk taking a lateral at every
// other section, so that catchments and flow times add up along both; some
// of the first trunk sections at a typed slope, with ground levels and the head's
// invert so that the inverts and cover are worked throughout.
std::string generatedStormTable(int rows)
{
    std::string text = "管段\t本段面积(ha)\t上游管段\t管长L(m)\t坡度i(‰)\t指定管径(mm)\t地面标高起点(m)\t地面标高终点(m)\t起点管内底(m)\n";
    std::string trunk;
    for (int row = 0; row < rows; ++row) {
        const std::string name = "S" + std::to_string(row);
        const bool lateral = row % 2 == 0 && row > 0;
        std::string upstream = trunk.empty() ? "-" : trunk;
        if (lateral) upstream = "-";
        const std::string slope = !lateral && row % 20 == 1 && row < 200 ? "3" : "";
        text += name + "\t0.0" + std::to_string(1 + row % 9) + "\t" + upstream + "\t" + std::to_string(40 + row % 5 * 10) +
                "\t" + slope + "\t\t20\t19.9\t" + (row == 0 || lateral ? "18" : "") + "\n";
        if (!lateral) trunk = name;
        else trunk = trunk + "," + name;  // the next trunk section takes both
    }
    return text;
}

void timeTable(const BenchedTable& table, int rows)
{
    const sections::SharedDefinition& definition = table.definition;
    const std::string text = table.generated(rows);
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
    const double edit = medianOf(15, [&](int run) {
        window.Grid->item(rows / 2, table.editedColumn)->setText(QString::number(3 + run));
        QApplication::processEvents();
    });
    auto* box = window.findChild<QLineEdit*>(QString::fromLatin1(table.headerBox));
    const double header = medianOf(15, [&](int run) {
        box->setText(QString::number(20 + run));
        emit box->textEdited(box->text());
        QApplication::processEvents();
    });

    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("sections-bench-" + std::to_string(rows) + ".tsv");
    std::ofstream(file, std::ios::binary) << text;
    std::vector<double> commandTimes;
    std::vector<double> helpTimes;
    for (int run = 0; run < 5; ++run) {
        commandTimes.push_back(bench::timedProcess(HYDROCALC_EXE, {table.command, file.string()}).wall);
        helpTimes.push_back(bench::timedProcess(HYDROCALC_EXE, {"--help"}).wall);
    }
    std::filesystem::remove(file);
    std::printf("%6d rows  compute %7.2f ms  window: paste %7.1f ms  edit a cell %7.2f ms  edit the header %7.2f ms  "
                "hydrocalc %s %6.1f ms (--help %5.1f ms)\n",
                rows, compute, paste, edit, header, table.command, bench::median(commandTimes), bench::median(helpTimes));
}

int screenshot(const sections::SharedDefinition& table, const QString& tableFile, const char* path)
{
    TableWindow window(table);
    QFile example(tableFile);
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
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--screenshot")
        return screenshot(supplyTable(), QString::fromLocal8Bit(argc == 4 ? argv[3] : EXAMPLE_TABLE), argv[2]);
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--storm-screenshot")
        return screenshot(stormTable(), QString::fromLocal8Bit(argc == 4 ? argv[3] : STORM_EXAMPLE_TABLE), argv[2]);
    std::vector<int> sizes;
    for (int index = 1; index < argc; ++index) sizes.push_back(std::atoi(argv[index]));
    if (sizes.empty()) sizes = {200, 2000};
    const BenchedTable tables[] = {
        {"supply design table", supplyTable(), generatedTable, supply_sections::LengthColumn, "local-loss",
         "supply-sections"},
        {"storm sewer design table", stormTable(), generatedStormTable, 3, "inlet-time", "storm-sections"},
    };
    for (const BenchedTable& table : tables) {
        std::printf("%s, medians in milliseconds (wall clock; the machine is shared)\n", table.title);
        for (const int rows : sizes) timeTable(table, rows);
    }
    return 0;
}
