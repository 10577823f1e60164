// The calculations and commands without Qt: a plain test program that builds
// and runs wherever the command-line program does (here and, cross-built,
// under Windows), so both give the same shown texts byte for byte.
//
//   core-tests [data folder]      checks, exit status 0 when all pass
//   core-tests --dump             prints the shown outcomes of the cases
#include "drainage/drainage_command.h"
#include "hydrant/hydrant_command.h"
#include "numeric/number_text.h"
#include "sprinkler/command/compute_command.h"
#include "sprinkler/files/gbk_codec.h"
#include "sprinkler/files/text_files.h"
#include "storm/storm_command.h"
#include "supply/supply_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Raised only by check and turned into the exit status by main, so one failed check does not keep
// the later ones from running.
int failures = 0;

// The caller builds the text whether the check passes or not, so whatever goes into it must be
// valid in both cases. A failure does not end the caller: code that cannot go on after one has to
// return by itself.
void check(bool passed, const std::string& what)
{
    if (passed) return;
    ++failures;
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
}

// Binary mode keeps CR LF as it stands in the file. A file that cannot be opened gives an empty
// string, which checkPageOutcomes takes as missing.
std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the page would show: every output and the stop, one line each. The
// figures behind the texts are left out: only the shown texts must agree to
// the byte on every run-time library.
std::string shown(const command::Outcome& outcome)
{
    std::ostringstream text;
    for (const command::Output& output : outcome.outputs) {
        text << output.control;
        // A negative column and row mean the output is not a grid cell. One of them at zero or
        // above is enough to print both, so column 2, row 0 shows as "[2,0]".
        if (output.column >= 0 || output.row >= 0) text << '[' << output.column << ',' << output.row << ']';
        switch (output.kind) {
        case command::Output::Kind::Text:
        case command::Output::Kind::Cell: text << " = " << output.text << '\n'; break;
        case command::Output::Kind::ClearRow: text << " cleared\n"; break;
        case command::Output::Kind::Lines:
            text << " lines\n";
            for (const std::string& line : output.lines) text << "  | " << line << '\n';
            break;
        }
    }
    // The stop comes after the outputs, so a case that ends in an error still shows what was
    // written before it.
    if (outcome.stop) {
        text << (outcome.stop->kind == command::Stop::Kind::Message ? "message: " : "error: ") << outcome.stop->text
             << '\n';
    }
    return text.str();
}

// The command is kept as a function, so building the list computes nothing; each call of run
// computes the case anew.
struct Case {
    std::string name;
    std::function<command::Outcome()> run;
};

// Input cannot be deduced and must be named by the caller. The change is made on a default-built
// input, so a case states only the fields in which it differs from the defaults.
template <class Input, class Change>
Input changed(Change change)
{
    Input input;
    change(input);
    return input;
}

// Names and order both go into the dump. A case added, renamed or moved therefore changes the text
// that checkPageOutcomes compares, and page_outcomes.txt has to change with it.
std::vector<Case> pageCases()
{
    using supply::SupplyInput;
    using drainage::DrainageInput;
    using hydrant::HydrantInput;
    using storm::StormRainfallInput;
    using storm::StormSewerInput;
    std::vector<Case> cases{
        {"supply defaults", [] { return supply::SupplyCommand({}); }},
        {"supply flush valves, category 2",
         [] { return supply::SupplyCommand(changed<SupplyInput>([](auto& i) { i.flushValve = true; i.category = 2; })); }},
        {"supply typed flow 2.675",
         [] { return supply::SupplyCommand(changed<SupplyInput>([](auto& i) { i.byFixtureUnits = false; i.flow = "2.675"; })); }},
        {"supply zero units", [] { return supply::SupplyCommand(changed<SupplyInput>([](auto& i) { i.fixtureUnits = "0"; })); }},
        {"supply overflow", [] { return supply::SupplyCommand(changed<SupplyInput>([](auto& i) { i.fixtureUnits = "1e308"; })); }},
        {"drainage defaults", [] { return drainage::DrainageCommand({}); }},
        {"drainage cast iron DN150",
         [] { return drainage::DrainageCommand(changed<DrainageInput>([](auto& i) { i.material = 1; i.size = 4; i.fullness = "0.6"; })); }},
        {"drainage not a number", [] { return drainage::DrainageCommand(changed<DrainageInput>([](auto& i) { i.slope = "x"; })); }},
        {"drainage size preset DN200", [] { return drainage::DrainageSizePreset(5); }},
        {"hydrant defaults", [] { return hydrant::HydrantCommand({}); }},
        {"hydrant lined 80 mm, 22 mm nozzle, 15 m",
         [] {
             return hydrant::HydrantCommand(changed<HydrantInput>([](auto& i) {
                 i.hoseMaterial = 1;
                 i.hoseDiameter = 2;
                 i.nozzle = 3;
                 i.denseJetLength = "15";
             }));
         }},
        {"hydrant not a number", [] { return hydrant::HydrantCommand(changed<HydrantInput>([](auto& i) { i.denseJetLength = "abc"; })); }},
        {"storm defaults", [] { return storm::StormRainfallCommand({}); }},
        {"storm 5 years, 25 minutes",
         [] { return storm::StormRainfallCommand(changed<StormRainfallInput>([](auto& i) { i.P = "5"; i.t = "25"; })); }},
        {"storm zero area", [] { return storm::StormRainfallCommand(changed<StormRainfallInput>([](auto& i) { i.F = "0"; })); }},
        {"sewer defaults", [] { return storm::StormSewerCommand({}); }},
        {"sewer 1.5 per mille", [] { return storm::StormSewerCommand(changed<StormSewerInput>([](auto& i) { i.slope = "1.5"; })); }},
        {"sewer zero slope", [] { return storm::StormSewerCommand(changed<StormSewerInput>([](auto& i) { i.slope = "0"; })); }},
    };
    for (int material = 0; material < 6; ++material) {
        // The outer function captures the material by value because it runs after the loop has
        // ended. The inner one may use a reference, since changed calls it before returning.
        cases.push_back({"supply material " + std::to_string(material), [material] {
                             return supply::SupplyCommand(changed<SupplyInput>([&](auto& i) { i.material = material; }));
                         }});
    }
    return cases;
}

std::string dumpOfCases()
{
    std::string dump;
    // The "# " line names the case whose outcome follows, so a difference reported by line number
    // can be traced back to its case.
    for (const Case& c : pageCases()) dump += "# " + c.name + '\n' + shown(c.run());
    return dump;
}

void checkPageOutcomes(const std::filesystem::path& data)
{
    const std::string expected = readBytes(data / "core" / "page_outcomes.txt");
    const std::string actual = dumpOfCases();
    // With the file missing the comparison still goes on, and each line of the actual dump is then
    // reported against "(none)".
    check(!expected.empty(), "core/page_outcomes.txt is missing");
    if (expected == actual) return;
    // Every line that differs is reported, so that one run shows all a
    // change did; a line one side lacks shows as "(none)".
    std::istringstream e(expected), a(actual);
    // The loop has no end condition of its own: it returns once both texts have run out, so the
    // longer one is read to its end.
    for (int line = 1;; ++line) {
        // Both strings start empty in each round, so a side that has run out holds no text from
        // the line before.
        std::string el, al;
        const bool moreExpected = static_cast<bool>(std::getline(e, el));
        const bool moreActual = static_cast<bool>(std::getline(a, al));
        if (!moreExpected && !moreActual) return;
        // The second test catches a blank line facing a missing one: both strings are empty then
        // and only the flags differ.
        if (el != al || moreExpected != moreActual) {
            const auto quoted = [](bool present, const std::string& text) {
                return present ? '"' + text + '"' : std::string("(none)");
            };
            check(false, "page outcomes differ at line " + std::to_string(line) + ": expected " +
                             quoted(moreExpected, el) + ", got " + quoted(moreActual, al));
        }
    }
}

void checkFixedText()
{
    struct Example {
        long double value;
        int width, decimals;
        const char* text;
    };
    // Halves are expected to go away from zero: 0.125 gives 0.13 and 2.5 gives 3. The 2.675 has no
    // L on purpose: as a double it lies just below 2.675 and must give 2.67. A negative value
    // keeps its sign even when its digits round to zero, and width 8 pads "12.35" with three
    // blanks.
    const Example examples[] = {{0.995L, 1, 2, "1.00"}, {0.125L, 1, 2, "0.13"}, {2.675, 1, 2, "2.67"},
                                {2.5L, 1, 0, "3"},       {-0.001L, 1, 2, "-0.00"}, {1e40L, 1, 2, " 1.0E+0040"},
                                {12.345L, 8, 2, "   12.35"}};
    for (const Example& example : examples) {
        const std::string text = numeric::fixedText(example.value, example.width, example.decimals);
        check(text == example.text, "fixed text " + std::string(example.text) + " came out as " + text);
    }
}

// The worked example's report, written where a relative name puts it, is
// the golden report to the byte: GBK, CR LF.
void checkWorkedReport(const std::filesystem::path& data)
{
    // The same error object serves every call below, and each call overwrites it. The check after
    // the change of folder therefore speaks of that change alone.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "hydrocalc-core-tests";
    std::filesystem::create_directories(folder, error);
    // The working folder belongs to the whole process, so it is noted before the change and put
    // back at the end for the checks that follow.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder, error);
    check(!error, "cannot enter " + folder.string());

    sprinkler::SprinklerComputeInput input;
    input.dataFile = (data / "sprinkler" / "worked_example.txt").string();
    // Given without an extension: the command is expected to make it report.dat and to write it in
    // the current folder.
    input.reportName = "report";
    const sprinkler::SprinklerComputeOutcome outcome = sprinkler::SprinklerComputeCommand(input);
    check(outcome.succeeded(), "the worked example did not compute");
    check(outcome.reportFile == "report.dat", "report name " + outcome.reportFile);
    check(readBytes("report.dat") == readBytes(data / "sprinkler" / "worked_example_report.dat"),
          "the worked example's report differs from the golden report");
    // The figures are tested for presence first, so an outcome without them fails the check
    // instead of being dereferenced.
    check(outcome.figures && outcome.figures->mostUnfavourableNode == 1, "most unfavourable node");

    // Removed before the folder is left, because the relative name means this file only while the
    // test folder is current.
    std::filesystem::remove("report.dat", error);
    std::filesystem::current_path(before, error);
}

// The new files beside an output, in name order.
std::vector<std::string> temporariesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Both the marker inside the name and the ending are needed, so a finished output such as
        // r.dat is not counted.
        if (name.find(".hydrocalc-") != std::string::npos && name.ends_with(".tmp")) names.push_back(name);
    }
    // A directory is listed in no particular order; sorting lets the result be compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// A new file left by a killed run is removed by the next output of the same
// name; one that a live writer holds (here another set of outputs of this
// program, locked on Linux, shared with nobody on Windows) is left to it,
// as are those of other names.
void checkLeftoversRemoved()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "hydrocalc-core-leftovers";
    // Anything an interrupted earlier test run left here would upset the counts below, so the
    // folder starts out empty.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    const std::string report = (folder / "r.dat").string();
    // The unnamed stream closes at the end of the statement, so the file is there but nobody holds
    // it, as after a killed run.
    std::ofstream(folder / "other.dat.hydrocalc-k1ll3d00.tmp") << "another output's";
    {
        // This set stays open while the next one opens the same report, which makes it the live
        // writer. The block ends both sets before the folder is looked at for the last time.
        sprinkler::OutputFiles writing;
        const auto first = writing.open(report);
        check(static_cast<bool>(first), "the first output did not open");
        // Taken before the killed run's r.dat file is planted, so the list holds just the two
        // names that must survive.
        const std::vector<std::string> held = temporariesIn(folder);  // another output's and the first's
        std::ofstream(folder / "r.dat.hydrocalc-k1ll3d00.tmp") << "half a report";
        // This set is never committed; the check after the block expects its new file to be gone
        // as well.
        sprinkler::OutputFiles next;
        check(static_cast<bool>(next.open(report)), "the second output did not open");
        const std::vector<std::string> after = temporariesIn(folder);
        check(std::find(after.begin(), after.end(), "r.dat.hydrocalc-k1ll3d00.tmp") == after.end(),
              "a killed run's new file was not removed");
        for (const std::string& name : held)
            check(std::find(after.begin(), after.end(), name) != after.end(), name + " was removed");
        // Two files were held and the planted one is gone, so a third can only be the second set's
        // own.
        check(after.size() == held.size() + 1, "the second output has no new file of its own");
        if (first) {
            // The commit is tried only after a successful write. Its result is negated: the check
            // passes when commit returns something that tests as false.
            check(writing.write(*first, "report") && !writing.commit(), "the first output was not put in place");
            check(readBytes(folder / "r.dat") == "report", "the first output's file");
        }
    }
    // Left alone to the end: no output named other.dat was opened, so nothing here had a claim on
    // its file.
    check(temporariesIn(folder) == std::vector<std::string>{"other.dat.hydrocalc-k1ll3d00.tmp"},
          "new files were left behind");
    std::filesystem::remove_all(folder, error);
}

void checkGbkRoundTrip()
{
    const std::string text = "结果保存在：按《自动喷水灭火系统设计规范》节点压力（m）流量(L/s)";
    const std::optional<std::string> gbk = sprinkler::utf8ToGbk(text);
    check(gbk.has_value(), "GBK encoding failed");
    // check does not stop the function, and the empty result must not be dereferenced below.
    if (!gbk) return;
    // A Chinese character takes two bytes in GBK and three in UTF-8, so text handed back unchanged
    // would fail here.
    check(gbk->size() < text.size(), "GBK is not shorter than UTF-8 for Chinese text");
    const std::optional<std::string> back = sprinkler::gbkToUtf8(*gbk);
    check(back && *back == text, "GBK round trip");
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string first = argc > 1 ? argv[1] : "";
    // The dump runs no checks and needs no data folder; its output has the form of
    // page_outcomes.txt.
    if (first == "--dump") {
        std::fputs(dumpOfCases().c_str(), stdout);
        return 0;
    }
    // Without an argument the data folder is the one compiled in through HC_TEST_DATA.
    const std::filesystem::path data = first.empty() ? std::filesystem::path(HC_TEST_DATA) : std::filesystem::path(first);
    checkFixedText();
    checkPageOutcomes(data);
    checkWorkedReport(data);
    checkGbkRoundTrip();
    checkLeftoversRemoved();
    if (failures == 0) std::puts("core-tests: all passed");
    return failures == 0 ? 0 : 1;
}
