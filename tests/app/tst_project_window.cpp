#include "app/Unit1.h"
#include "app/project_window.h"
#include "book/core/book_builder.h"
#include "hydrant/hydrant_page.h"
#include "project/project_file.h"
#include "sprinkler/gui/network_workspace_window.h"
#include "sprinkler/gui/sprinkler_page.h"
#include "storm/storm_page.h"
#include "supply/supply_page.h"
#include "tests/support/scripted_services.h"
#include "tests/support/until_activated.h"
#include "ui/form_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

QString exampleProject()
{
    return QStringLiteral(HC_EXAMPLES "/building.hcproj");
}

// The texts of the list: each page's caption, then its calculations'
// names and key results.
QStringList listed(const QTreeWidget& list)
{
    QStringList texts;
    for (int group = 0; group < list.topLevelItemCount(); ++group) {
        const QTreeWidgetItem* page = list.topLevelItem(group);
        texts << page->text(0);
        for (int child = 0; child < page->childCount(); ++child)
            texts << page->child(child)->text(0) + " | " + page->child(child)->text(1);
    }
    return texts;
}

// What the book shows of each calculation, its heading aside: the project's
// names head its sections, the runs of the pages have none.
std::vector<std::vector<std::string>> sectionTexts(book::Book made)
{
    std::vector<std::vector<std::string>> texts;
    for (const book::Calculation& calculation : made.calculations) {
        book::BookDocument one;
        one.sections.push_back(calculation.section());
        one.sections.back().name.clear();
        texts.push_back(book::documentTexts(one));
    }
    return texts;
}

void typeInto(QLineEdit& box, const QString& text)
{
    box.selectAll();
    QTest::keyClicks(&box, text);
}

}  // namespace

class TestProjectWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void projectMenu();
    void listsCalculationsByPageWithKeyResults();
    void openingFillsThePageAndAddingKeepsTheSameInput();
    void unsavedMarkAndLeaving_data();
    void unsavedMarkAndLeaving();
    void refusedFileChangesNothing();
    void recoveryCopyIsOfferedAndRemoved();
    void movesStayWithinAPage();
    void titleBlockIsTheProjects();
    void bookOfTheProjectIsTheBookTypedByHand();
    void bookOffersEveryRunWithoutAProject();
    void bookOffersTheWorkspacesNetwork();
    void openingOnAPageNotYetBuilt();

private:
    QTemporaryDir folder_;
};

void TestProjectWindow::initTestCase()
{
    QVERIFY(folder_.isValid());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.filePath(QStringLiteral("settings")));
    QCoreApplication::setOrganizationName(QStringLiteral("hydrocalc-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_project_window"));
}

void TestProjectWindow::init()
{
    QSettings().clear();
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/recovery.hcproj");
}

void TestProjectWindow::projectMenu()
{
    ScriptedServices services;
    TForm1 window(&services);
    QStringList texts;
    for (QAction* item : window.ProjectMenu->actions())
        if (!item->isSeparator()) texts << item->text();
    QCOMPARE(texts, QStringList({"新建工程", "打开工程…", "保存工程", "工程另存为…", "工程窗口…"}));

    // Opening a project puts it first among the recent ones.
    QVERIFY(window.projectWindow()->openProject(exampleProject()));
    emit window.ProjectMenu->aboutToShow();
    QCOMPARE(window.ProjectMenu->actions().last()->text(), "&1 building.hcproj");
}

void TestProjectWindow::listsCalculationsByPageWithKeyResults()
{
    ScriptedServices services;
    TForm1 window(&services);
    ProjectWindow& projects = *window.projectWindow();
    QVERIFY(projects.openProject(exampleProject()));
    // The list comes at once; the key results fill in as they are computed.
    QTRY_COMPARE(listed(*projects.Calculations),
             QStringList({"生活给水系统", "1#楼 JL-1 给水立管 | Q=6.10L/s", "1#楼 引入管 | Q=3.21L/s", "室内污水系统",
                          "1#楼 WL-1 排水横干管 | Q=2.38L/s  Q=7.90L/s  V=1.14m/s  h/D=0.6", "消火栓系统",
                          "室内消火栓 最不利点 | 流量=5.42(L/s)   消火栓口压力=19.86(m)", "自动喷洒",
                          "地下车库 喷淋一区 | 最不利点是：1  总流量=5.90L/s", "室外雨水管计算",
                          "室外雨水 Y-1 | 设计雨水流量Q=215.69(L/s)"}));
    QCOMPARE(projects.windowTitle(), "工程 - building[*]");
    QVERIFY(!projects.isWindowModified());
    // Opening a project leaves the pages as they are.
    QCOMPARE(window.TabSheet1->Edj1->text(), "100");
    QVERIFY(services.boxes.empty());
}

// Every calculation of the example opens to its page and computes there as
// typed; adding the page then stores the very same input, with the same key
// result; and the project saved and opened again is the same project.
void TestProjectWindow::openingFillsThePageAndAddingKeepsTheSameInput()
{
    ScriptedServices services;
    TForm1 window(&services);
    window.FormActivate();
    ProjectWindow& projects = *window.projectWindow();
    QVERIFY(projects.openProject(exampleProject()));
    const project::Project example = projects.project();
    const std::size_t count = example.calculations.size();
    for (std::size_t index = 0; index < count; ++index) {
        projects.selectCalculation(index);
        // The sprinkler page asks where its report goes, as its button does.
        if (example.calculations[index].page == "sprinkler") services.saveAnswers.push_back({folder_.filePath("report")});
        projects.OpenOnPage->click();
        if (index == 0) QCOMPARE(window.TabSheet1->Edj2->text(), "6.10");
        services.textAnswers.push_back(QString::fromStdString(example.calculations[index].name));
        projects.AddCurrent->click();
        const project::Calculation& added = projects.project().calculations.back();
        QCOMPARE(added.page, example.calculations[index].page);
        // Computing from the fixture units writes the design flow into the
        // flow box, which the page then holds.
        project::Json expected = example.calculations[index].input;
        if (added.page == "supply" && expected["by-fixture-units"] == true) expected["flow"] = added.input["flow"];
        QVERIFY2(added.input == expected, added.input.dump().c_str());
        QCOMPARE(projects.keyResult(projects.project().calculations.size() - 1), projects.keyResult(index));
    }
    QVERIFY2(services.informationTexts().isEmpty(), qPrintable(services.informationTexts().join('\n')));
    QVERIFY(services.errorTexts().isEmpty());
    QCOMPARE(QFileInfo(folder_.filePath("report.dat")).size() > 0, true);

    services.saveAnswers.push_back({folder_.filePath("again")});
    QVERIFY(projects.saveProjectAs());
    const project::Project saved = projects.project();
    const bool reopened = projects.openProject(folder_.filePath("again.hcproj"));
    QVERIFY2(reopened, qPrintable(services.informationTexts().join(QLatin1Char(10))));
    QVERIFY(projects.project() == saved);
    QCOMPARE(projects.project().calculations.size(), 2 * count);
}

void TestProjectWindow::unsavedMarkAndLeaving_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<bool>("saved");
    QTest::newRow("保存") << 0 << true << true;
    QTest::newRow("不保存") << 1 << true << false;
    QTest::newRow("取消") << 2 << false << false;
}

void TestProjectWindow::unsavedMarkAndLeaving()
{
    QFETCH(int, answer);
    QFETCH(bool, leaves);
    QFETCH(bool, saved);
    ScriptedServices services;
    TForm1 window(&services);
    window.FormActivate();
    ProjectWindow& projects = *window.projectWindow();
    const QString path = folder_.filePath("leaving.hcproj");
    QFile::remove(path);
    services.textAnswers.push_back("JL-1");
    projects.AddCurrent->click();
    QCOMPARE(projects.project().calculations.size(), std::size_t{1});
    QVERIFY(projects.isWindowModified());
    QCOMPARE(projects.windowTitle(), "工程 - 未命名[*]");

    services.chooseAnswers.push_back(answer);
    services.saveAnswers.push_back({folder_.filePath("leaving")});
    QCOMPARE(window.close(), leaves);
    QCOMPARE(services.texts(ScriptedServices::Box::Choice), QStringList{"工程“未命名工程”已修改，要保存吗？"});
    QCOMPARE(services.choiceButtons.front(), QStringList({"保存", "不保存", "取消"}));
    QCOMPARE(QFile::exists(path), saved);
    if (saved) {
        QVERIFY(!projects.isWindowModified());
        QCOMPARE(projects.windowTitle(), "工程 - leaving[*]");
        const auto reread = project::ProjectPages().openFile(path.toStdString());
        QCOMPARE(std::get<project::Project>(reread).calculations.front().name, "JL-1");
    }
}

void TestProjectWindow::refusedFileChangesNothing()
{
    ScriptedServices services;
    TForm1 window(&services);
    ProjectWindow& projects = *window.projectWindow();
    QVERIFY(projects.openProject(exampleProject()));
    QVERIFY(!projects.openProject(QStringLiteral(HC_TEST_DATA "/project/wrong_type.hcproj")));
    QCOMPARE(services.informationTexts().size(), 1);
    QVERIFY2(services.informationTexts().first().endsWith("calculations[0].input.nozzle：类型不对（应为整数）"),
             qPrintable(services.informationTexts().first()));
    QCOMPARE(projects.project().calculations.size(), std::size_t{6});
    QCOMPARE(QFileInfo(projects.fileName()).fileName(), "building.hcproj");
}

void TestProjectWindow::recoveryCopyIsOfferedAndRemoved()
{
    const QString recovery = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/recovery.hcproj";
    {
        ScriptedServices services;
        TForm1 window(&services);
        window.FormActivate();
        services.textAnswers.push_back("未保存的计算");
        window.projectWindow()->AddCurrent->click();
        window.projectWindow()->writeRecoveryCopy();
        QVERIFY(QFile::exists(recovery));
        // The window goes without a clean exit: the copy stays.
    }
    ScriptedServices services;
    TForm1 window(&services);
    services.chooseAnswers.push_back(0);  // 恢复
    window.projectWindow()->offerRecoveryCopy();
    QCOMPARE(services.choiceButtons.front(), QStringList({"恢复", "丢弃"}));
    QCOMPARE(window.projectWindow()->project().calculations.front().name, "未保存的计算");
    QVERIFY(window.projectWindow()->isProjectModified());

    services.chooseAnswers.push_back(1);  // 不保存, on leaving
    QVERIFY(window.close());
    QVERIFY(!QFile::exists(recovery));
}

void TestProjectWindow::movesStayWithinAPage()
{
    ScriptedServices services;
    TForm1 window(&services);
    ProjectWindow& projects = *window.projectWindow();
    QVERIFY(projects.openProject(exampleProject()));
    projects.selectCalculation(1);  // 1#楼 引入管, the second supply calculation
    projects.MoveUp->click();
    QCOMPARE(projects.project().calculations[0].name, "1#楼 引入管");
    QCOMPARE(projects.selectedCalculation(), std::optional<std::size_t>(0));
    projects.MoveUp->click();  // already first of its page
    QCOMPARE(projects.project().calculations[0].name, "1#楼 引入管");
    projects.selectCalculation(3);  // the hydrant: the only one of its page
    projects.MoveDown->click();
    QCOMPARE(projects.project().calculations[3].page, "hydrant");
    projects.Duplicate->click();
    QCOMPARE(projects.project().calculations[4].name, "室内消火栓 最不利点（副本）");
    services.textAnswers.push_back("消火栓 2");
    projects.Rename->click();
    QCOMPARE(projects.project().calculations[4].name, "消火栓 2");
    services.confirmAnswers.push_back(true);
    projects.Remove->click();
    QCOMPARE(projects.project().calculations.size(), std::size_t{6});
    QVERIFY(projects.isWindowModified());
}

void TestProjectWindow::titleBlockIsTheProjects()
{
    ScriptedServices services;
    TForm1 window(&services);
    ProjectWindow& projects = *window.projectWindow();
    QVERIFY(projects.openProject(exampleProject()));
    project::TitleBlock title = projects.project().title;
    projects.setTitleBlock(title);
    QVERIFY(!projects.isWindowModified());
    title.checker = "王五";
    projects.setTitleBlock(title);
    QVERIFY(projects.isWindowModified());
    QCOMPARE(projects.project().title.checker, "王五");
}

// The book of an open project holds its calculations, each computed afresh,
// in its order, under its title block; the same inputs typed on the pages
// by hand, with no project open, give the same sections.
void TestProjectWindow::bookOfTheProjectIsTheBookTypedByHand()
{
    ScriptedServices services;
    TForm1 fromProject(&services);
    QVERIFY(fromProject.projectWindow()->openProject(exampleProject()));
    const project::Project example = fromProject.projectWindow()->project();
    const book::Book projectBook = fromProject.book();
    QCOMPARE(projectBook.project.project, "某宿舍楼");
    QCOMPARE(projectBook.project.checker, "李四");
    std::vector<std::string> names;
    for (const book::Calculation& calculation : projectBook.calculations) names.push_back(calculation.name());
    QCOMPARE(names, (std::vector<std::string>{"1#楼 JL-1 给水立管", "1#楼 引入管", "1#楼 WL-1 排水横干管",
                                              "室内消火栓 最不利点", "地下车库 喷淋一区", "室外雨水 Y-1",
                                              "室外雨水 Y-1"}));
    // Opening the project computed nothing on the pages.
    QVERIFY(fromProject.pageRuns().runs().empty());

    TForm1 byHand(&services);
    byHand.prepareDefaults();
    SupplyPage& supply = *byHand.TabSheet1;
    const auto tick = [](QCheckBox& box, bool checked) {
        if (box.isChecked() != checked) box.click();
        QCOMPARE(box.isChecked(), checked);
    };
    tick(*supply.CheckBox1, true);
    supply.Cbj1->setCurrentIndex(9);
    typeInto(*supply.Edj1, "100");
    tick(*supply.CheckBox2, true);
    supply.Rbjgcs->click();
    supply.Button1->click();
    tick(*supply.CheckBox1, false);
    typeInto(*supply.Edj2, "3.21");
    supply.Rbjppr->click();
    supply.Button1->click();
    // The other pages get their inputs as the project window opens them,
    // exactly as if typed.
    ProjectWindow& opener = *byHand.projectWindow();
    QVERIFY(opener.openProject(exampleProject()));
    services.saveAnswers.push_back({folder_.filePath("typed-report")});
    for (std::size_t index = 2; index < example.calculations.size(); ++index) {
        opener.selectCalculation(index);
        opener.OpenOnPage->click();
    }
    QVERIFY(opener.newProject());
    QVERIFY(!opener.isProjectOpen());
    const book::Book typedBook = byHand.book();
    QVERIFY2(services.informationTexts().isEmpty(), qPrintable(services.informationTexts().join('\n')));
    QCOMPARE(typedBook.calculations.size(), projectBook.calculations.size());
    QCOMPARE(sectionTexts(typedBook), sectionTexts(projectBook));
}

// Without a project the book offers every run of a page since start-up, in
// the order of the pages, each named by its time and key result; a repeated
// run with the same input stands in the place of the one before.
void TestProjectWindow::bookOffersEveryRunWithoutAProject()
{
    ScriptedServices services;
    TForm1 window(&services);
    window.FormActivate();
    HydrantPage& hydrant = *window.TabSheet2;
    typeInto(*hydrant.edx1, "10");
    hydrant.Button2->click();
    hydrant.Button2->click();
    const TForm1::OfferedBook offered = window.offeredBook();
    QCOMPARE(offered.scope, "本次运行中已计算的");
    QStringList labels;
    for (const TForm1::OfferedCalculation& calculation : offered.offered) {
        // The time between the caption and the key result.
        const QStringList parts = calculation.label.split(QStringLiteral("　"));
        QCOMPARE(parts.size(), 3);
        QVERIFY(QTime::fromString(parts[1], QStringLiteral("HH:mm:ss")).isValid());
        labels << parts[0] + " " + parts[2];
    }
    QCOMPARE(labels, QStringList({"生活给水系统 Q=5.00L/s", "室内污水系统 Q=2.38L/s  Q=5.80L/s  V=1.38m/s  h/D=0.5",
                                  "消火栓系统 流量=5.15(L/s)   消火栓口压力=19.69(m)",
                                  "消火栓系统 流量=4.62(L/s)   消火栓口压力=15.85(m)",
                                  "室外雨水管计算 设计雨水流量Q=176.18(L/s)"}));
    // The storm run gives both of its sections.
    QCOMPARE(offered.offered.back().calculations.size(), std::size_t(2));

    const QString file = folder_.filePath(QStringLiteral("runs.html"));
    QVERIFY(window.exportBook(file, {2, 3}));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    QVERIFY(html.contains("流量=5.15(L/s)   消火栓口压力=19.69(m)"));
    QVERIFY(html.contains("流量=4.62(L/s)   消火栓口压力=15.85(m)"));
    QVERIFY(!html.contains("生活给水系统"));
}

// A network computed in the workspace is the sprinkler calculation the book
// offers, named by the workspace's file; computing it again as the user
// edits revises that one calculation; another file is another.
void TestProjectWindow::bookOffersTheWorkspacesNetwork()
{
    ScriptedServices services;
    TForm1 window(&services);
    window.TabSheet3->BitBtn4Click();
    auto* workspace = window.TabSheet3->findChild<NetworkWorkspace*>();
    QVERIFY(workspace);
    QVERIFY(workspace->openPath(QStringLiteral(HC_EXAMPLES "/worked_example.txt")));
    workspace->compute();
    QVERIFY(workspace->openPath(QStringLiteral(HC_EXAMPLES "/sample_300_sprinklers.txt")));
    workspace->compute();
    workspace->compute();

    const TForm1::OfferedBook offered = window.offeredBook();
    QCOMPARE(offered.offered.size(), std::size_t(2));
    QVERIFY2(offered.offered[0].label.endsWith("（管网编辑：worked_example.txt）"), qPrintable(offered.offered[0].label));
    const TForm1::OfferedCalculation& large = offered.offered[1];
    QVERIFY2(large.label.endsWith("（管网编辑：sample_300_sprinklers.txt）"), qPrintable(large.label));
    const book::BookDocument document = book::buildBook(book::Book{{}, large.calculations});
    const std::vector<std::string> texts = book::documentTexts(document);
    QVERIFY(std::find(texts.begin(), texts.end(), "73.89") != texts.end());
    QVERIFY(std::any_of(document.sections[0].blocks.begin(), document.sections[0].blocks.end(),
                        [](const book::Block& block) { return std::holds_alternative<book::Figure>(block); }));
}

// A calculation opened on a page that a window started with its first page
// has not built yet finds the page as the whole activation routine leaves
// it, and computes there as on a window built all at once.
void TestProjectWindow::openingOnAPageNotYetBuilt()
{
    const auto openHydrant = [](TForm1& window) {
        ProjectWindow& projects = *window.projectWindow();
        QVERIFY(projects.openProject(exampleProject()));
        const std::vector<project::Calculation>& calculations = projects.project().calculations;
        const auto hydrant = std::find_if(calculations.begin(), calculations.end(),
                                          [](const project::Calculation& calculation) { return calculation.page == "hydrant"; });
        QVERIFY(hydrant != calculations.end());
        projects.selectCalculation(static_cast<std::size_t>(hydrant - calculations.begin()));
        projects.OpenOnPage->click();
    };
    ScriptedServices expectedServices;
    TForm1 expected(&expectedServices);
    expected.FormActivate();
    openHydrant(expected);

    ScriptedServices services;
    TForm1 window(&services, nullptr, TForm1::PageBuilding::FirstPageFirst);
    window.show();
    untilActivated(window);
    QVERIFY(!window.hasFinishedStartUp());
    openHydrant(window);
    QVERIFY(window.hasFinishedStartUp());
    QCOMPARE(window.PageControl1->currentIndex(), 2);
    QCOMPARE(window.findChild<QLineEdit*>("Edx2")->text(), expected.findChild<QLineEdit*>("Edx2")->text());
    QCOMPARE(form::cellText(window.TabSheet5->StringGrid2, 1, 1), form::cellText(expected.TabSheet5->StringGrid2, 1, 1));
    QCOMPARE(services.boxes.size(), expectedServices.boxes.size());
}

QTEST_MAIN(TestProjectWindow)
#include "tst_project_window.moc"
