/*
 * Holds the table of the five page calculations, each entry tying option names to the window's
 * controls by object name and carrying two functions. The first runs the page's button handler on
 * a window whose controls are already set; the second reads the shown texts back, so it must run
 * after the first. No formula is evaluated here: the JSON figures are picked out of the shown text
 * by position, so they carry the digits the page shows and depend on its wording.
 */
#include "command_line.h"
#include "output.h"

#include "app/Unit1.h"
#include "drainage/drainage_page.h"
#include "ui/form_builder.h"
#include "hydrant/hydrant_page.h"
#include "storm/storm_page.h"
#include "supply/supply_page.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTableWidget>

namespace cli {

namespace {

QString boxText(const TForm1& window, const char* name)
{
    // findChild searches the window at any depth and gives null when no line edit has this exact
    // name. The text is then empty, which shownNumber turns into 0, so a wrong name shows as an
    // empty result and not as a crash.
    const auto* box = window.findChild<QLineEdit*>(QString::fromLatin1(name));
    return box ? box->text() : QString();
}

double shownNumber(const QString& text, int position = 0)
{
    // QList::value gives 0 when the text holds fewer numbers than position asks for, so a 0 in the
    // JSON may stand for a blank cell as well as for a shown zero.
    return shownNumbers(text).value(position);
}

Result supplyResult(const TForm1& window)
{
    const SupplyPage& page = *window.TabSheet1;
    Result result;
    result.lines << page.Edj2->text() << page.Label2->text();
    QJsonArray rows;
    // Row 0 is left out of both the lines and the JSON. cellText takes the column before the row.
    for (int row = 1; row <= 9; ++row) {
        const QString size = form::cellText(page.StringGrid1, 0, row);
        const QString velocity = form::cellText(page.StringGrid1, 1, row);
        const QString gradient = form::cellText(page.StringGrid1, 2, row);
        result.lines << size + '\t' + velocity + '\t' + gradient;
        rows.append(QJsonObject{{"size", size}, {"velocity", shownNumber(velocity)}, {"gradient", shownNumber(gradient)}});
    }
    result.json = QJsonObject{{"flowBox", page.Edj2->text()},
                              {"flow", shownNumber(page.Label2->text())},
                              {"caption", page.Label2->text()},
                              {"rows", rows}};
    return result;
}

Result drainageResult(const TForm1& window)
{
    const QString designFlow = boxText(window, "Edw6");
    const QString capacity = boxText(window, "Edw7");
    // Takes all that follows the first h/D= and is empty when that mark is absent; it stays a
    // string in the JSON. Flow and velocity are the first and second numbers of the same text, so
    // a digit placed ahead of them would shift both.
    const QString fullness = capacity.section(QStringLiteral("h/D="), 1);
    Result result;
    result.lines << designFlow << capacity;
    result.json = QJsonObject{{"designFlow", shownNumber(designFlow)},
                              {"capacity", shownNumber(capacity, 0)},
                              {"velocity", shownNumber(capacity, 1)},
                              {"fullness", fullness}};
    return result;
}

Result hydrantResult(const TForm1& window)
{
    const QString text = boxText(window, "Edx2");
    Result result;
    result.lines << text;
    result.json = QJsonObject{{"flow", shownNumber(text, 0)}, {"outletPressure", shownNumber(text, 1)}};
    return result;
}

Result stormResult(const TForm1& window)
{
    const QStringList lines = form::memoLines(window.findChild<QTextEdit*>(QStringLiteral("Memo2")));
    Result result;
    result.lines = lines;
    const QStringList fields{"duration", "returnPeriod", "area", "runoff", "intensity", "flow"};
    for (int index = 0; index < fields.size(); ++index) {
        // The line's own label holds no digits but the t, P, F, q, Q of its name.
        const QString value = lines.value(index + 1).section(QLatin1Char('='), 1);
        result.json.insert(fields[index], shownNumber(value));
    }
    return result;
}

Result sewerResult(const TForm1& window)
{
    const QTableWidget* grid = window.TabSheet5->StringGrid2;
    Result result;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid->columnCount(); ++column) cells << form::cellText(grid, column, row);
        result.lines << cells.join(QLatin1Char('\t'));
    }
    QJsonArray pipes;
    // The JSON goes by column: each column from 1 on is one pipe, with diameter, flow and velocity
    // in its rows 0, 1 and 2. Column 0 appears in the printed lines only.
    for (int column = 1; column < grid->columnCount(); ++column) {
        pipes.append(QJsonObject{{"diameter", shownNumber(form::cellText(grid, column, 0))},
                                 {"flow", shownNumber(form::cellText(grid, column, 1))},
                                 {"velocity", shownNumber(form::cellText(grid, column, 2))}});
    }
    result.json = QJsonObject{{"slope", boxText(window, "Edy9")}, {"pipes", pipes}};
    return result;
}

std::vector<Command> buildCommands()
{
    using K = Option::Kind;
    std::vector<Command> list;
    // The material option leaves its control empty because its choices name the six radio buttons
    // themselves. Edj2 is both the box the flow option sets and the first line supplyResult
    // prints.
    list.push_back(
        {"supply",
         "生活给水系统: design flow and the hydraulic table of the chosen pipe material",
         {{K::Switch, "by-fixture-units", "CheckBox1", "根据当量数计算流量: compute the flow from the fixture units", {}},
          {K::Selector, "category", "Cbj1", "建筑物类别: building category, index 0-10 or item text", {}},
          {K::Text, "fixture-units", "Edj1", "当量数: number of fixture units", {}},
          {K::Switch, "flush-valve", "CheckBox2", "自闭式大便器冲洗阀: self-closing flush valves", {}},
          {K::Text, "flow", "Edj2", "流量(L/s): the flow used when --by-fixture-units=no", {}},
          {K::RadioChoice, "material", "", "管材: pipe material, by name or caption",
           {"Rbjg", "Rbjgcs", "Rbjgts", "Rbjppr", "Rbjupvc", "Rbjpap"}}},
         [](TForm1& window) { window.TabSheet1->Button1Click(); },
         supplyResult});
    // Object names are compared with case, so edw1 and Edw3 must keep their different first
    // letters.
    list.push_back({"drainage",
                    "室内污水系统: design drainage flow and partial-flow capacity of a drain",
                    {{K::Text, "alpha", "edw1", "系数a: coefficient of the design-flow formula", {}},
                     {K::Text, "fixture-units", "edw2", "总当量数Np: total fixture units", {}},
                     {K::Text, "qmax", "Edw3", "qmax(L/s): largest discharge of one fixture", {}},
                     {K::Selector, "material", "Cbw1", "管材: 0 塑料管, 1 铸铁管", {}},
                     {K::Selector, "size", "Cbw2",
                      "管径: 0-5 or DN50 ... DN200; presets slope and fullness as picking it does", {}},
                     {K::Text, "slope", "Edw4", "管坡: pipe slope", {}},
                     {K::Text, "fullness", "edw5", "h/D: fullness", {}}},
                    [](TForm1& window) { window.TabSheet4->Button4Click(); },
                    drainageResult});
    list.push_back({"hydrant",
                    "消火栓系统: jet flow and pressure at the hydrant outlet",
                    {{K::Selector, "hose-material", "Cbx1", "龙带材质: 0 麻织, 1 衬胶", {}},
                     {K::Selector, "hose-diameter", "Cbx2", "龙带直径: 0 50mm, 1 65mm, 2 80mm", {}},
                     {K::Selector, "hose-length", "Cbx3", "龙带长度: 0 20m, 1 25m", {}},
                     {K::Selector, "nozzle", "Cbx4", "水抢口径: 0 13mm, 1 16mm, 2 19mm, 3 22mm", {}},
                     {K::Text, "jet-length", "edx1", "充实水柱长度(m): length of the dense jet", {}}},
                    [](TForm1& window) { window.TabSheet2->Button2Click(); },
                    hydrantResult});
    list.push_back({"storm",
                    "室外雨水管计算: design rainfall intensity and storm flow",
                    {{K::Text, "a1", "Edy1", "A1: coefficient of the intensity formula", {}},
                     {K::Text, "c", "Edy2", "C: coefficient of the return-period term", {}},
                     {K::Text, "b", "Edy3", "b: minutes added to the duration", {}},
                     {K::Text, "n", "Edy4", "n: exponent of the duration term", {}},
                     {K::Text, "duration", "Edy5", "降雨历时t(min): rainfall duration", {}},
                     {K::Text, "return-period", "Edy6", "重现期P(年): return period", {}},
                     {K::Text, "area", "Edy7", "流域面积(ha): catchment area", {}},
                     {K::Text, "runoff", "Edy8", "综合径流系数: runoff coefficient", {}}},
                    [](TForm1& window) { window.TabSheet5->Button3Click(); },
                    stormResult});
    // Works on the same page as storm, but runs another button and reads the grid instead of the
    // memo.
    list.push_back({"sewer",
                    "室外雨水管计算: full-bore capacity and velocity of the storm sewers",
                    {{K::Text, "slope", "Edy9", "坡度(千分之一): slope in per mille", {}}},
                    [](TForm1& window) { window.TabSheet5->Button5Click(); },
                    sewerResult});
    return list;
}

}  // namespace

const std::vector<Command>& commands()
{
    // Built on the first call and kept until the program ends, so the reference and pointers into
    // the list stay valid.
    static const std::vector<Command> list = buildCommands();
    return list;
}

}  // namespace cli
