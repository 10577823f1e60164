/*
 * Builds the main window, a fixed-size tab widget with a menu, and runs the start-up calculations
 * of its pages. Start-up comes in two parts: the first page is built, computed and painted, and
 * only then are the other pages built and their calculations run. finishStartUp() brings the
 * second part forward when a tab, a project or the book needs it, and nextStartupStep_ keeps the
 * place in the ranked list between the two. Page runs are logged in runs_; these, the design
 * tables or an open project supply the calculations offered for the book, which is exported or
 * printed.
 */
#include "Unit1.h"

#include "app_texts.h"
#include "book/qt/book_export_dialog.h"
#include "book/qt/book_renderer.h"
#include "book/qt/book_settings.h"
#include "book/qt/book_settings_dialog.h"
#include "page_list.h"
#include "plugin_folders.h"
#include "print_preview.h"
#include "program_icon.h"
#include "project/project_book.h"
#include "project/project_pages.h"
#include "ui/box_number.h"
#include "ui/form_builder.h"
#include "ui/handler_runner.h"
#include "ui/examples_folder.h"
#include "ui/qt_window_services.h"
#include "ui/window_services.h"

#include "sections/table_book_section.h"
#include "sections/table_project_share.h"
#include "sections/table_window.h"

#include "drainage/drainage_page.h"
#include "hydrant/hydrant_page.h"
#include "sprinkler/gui/sprinkler_page.h"
#include "storm/storm_page.h"
#include "supply/supply_page.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The page is 8 pixels narrower than the tab widget, so buildPage() places it at x = (617 - 609) /
// 2 = 4, with 4 pixels free on either side.
constexpr int ClientWidth = 617;
constexpr int ClientHeight = 358;
constexpr int PageWidth = 609;
constexpr int PageHeight = 327;
// How long after the window is shown the first page waits to be painted
// with its results, should the window not become active.
constexpr int FirstPageHoldLimit = 250;  // ms

// Null when the caller brings its own services, so ownServices_ holds an object only where the
// window has to make one. The caller's object stays the caller's and has to live as long as the
// window.
std::unique_ptr<WindowServices> servicesFor(WindowServices* given, QWidget* owner)
{
    if (given) return nullptr;
    return std::make_unique<QtWindowServices>(owner);
}

}  // namespace

// The order of the steps matters. buildMenu() creates the menus the later steps fill, buildTabs()
// fills pages_, and the ranking then keeps pointers into those entries. The tab signal is
// connected after the tabs are in, so adding them does not set off finishStartUp(). With AllAtOnce
// no page is held back from painting.
TForm1::TForm1(WindowServices* services, QWidget* parent, PageBuilding building)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ownServices_(servicesFor(services, this)),
      services_(services ? *services : *ownServices_)
{
    // Built with Qt's plugin folders set aside (plugin_folders.h).
    const PluginFoldersSetAside pluginFoldersSetAside;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ApplicationTitle);
    setWindowIcon(programIcon());
    setFont(form::windowFont());
    buildMenu();
    buildTabs();
    rankStartupCalculations();
    if (building == PageBuilding::AllAtOnce) {
        buildRemainingPages();
    } else {
        buildPage(0);
        // The holder paints nothing until revealFirstPage(), so the page is not seen first with
        // its initial texts and a moment later with its results.
        pages_[0].holder->setUpdatesEnabled(false);
        firstPageHeld_ = true;
    }
    // A page not yet built is wanted at once when its tab is chosen.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // The index is -1 when no tab is left, and must not reach pages_.
        if (index >= 0 && !pages_[static_cast<std::size_t>(index)].widget) finishStartUp();
    });
    buildProjectMenu();
    // The window takes its size from its contents, the fixed tab widget and the menu bar, and the
    // user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    readGroupBoxFrame();
}

// The style draws a group box's frame from an image it reads, and keeps,
// when it first draws one. Drawn once here, out of sight, the image is read
// while the plugin folders are set aside rather than at the first paint.
void TForm1::readGroupBoxFrame()
{
    // Whichever group box comes first will do, since only the style's reading of the image
    // matters. If no page built so far has one, nothing is drawn here.
    const auto* box = findChild<QGroupBox*>();
    if (!box) return;
    QStyleOptionFrame frame;
    frame.initFrom(box);
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    box->style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, box);
}

// The tabs go with the window: their removal builds no page.
TForm1::~TForm1()
{
    // The base class deletes the tab widget after this class's members are gone, while connections
    // to this object still stand. Left connected, a change of the current tab during that deletion
    // would run the lambda on a destroyed pages_.
    disconnect(PageControl1, nullptr, this, nullptr);
}

void TForm1::buildMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    N1 = menuBar()->addMenu(QStringLiteral("菜单"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = N1->addAction(QStringLiteral("关于"));
    N2->setObjectName(QStringLiteral("N2"));
    N4 = N1->addAction(QStringLiteral("说明"));
    N4->setObjectName(QStringLiteral("N4"));
    OpenExample = N1->addAction(QStringLiteral("打开示例…"));
    OpenExample->setObjectName(QStringLiteral("OpenExample"));
    N1->addSeparator();
    BookSettings = N1->addAction(QStringLiteral("计算书设置…"));
    BookSettings->setObjectName(QStringLiteral("BookSettings"));
    ExportBook = N1->addAction(QStringLiteral("导出计算书…"));
    ExportBook->setObjectName(QStringLiteral("ExportBook"));
    PrintBook = N1->addAction(QStringLiteral("打印计算书…"));
    PrintBook->setObjectName(QStringLiteral("PrintBook"));
    N1->addSeparator();
    // The table actions land where this call stands, between the two separators. N1 must exist by
    // now.
    buildTableMenu();
    N1->addSeparator();
    // Only the empty submenu is made here, to fix its place; buildProjectMenu() fills it later.
    ProjectMenu = N1->addMenu(QStringLiteral("工程"));
    ProjectMenu->setObjectName(QStringLiteral("ProjectMenu"));
    N1->addSeparator();
    N3 = N1->addAction(QStringLiteral("退出"));
    N3->setObjectName(QStringLiteral("N3"));
    connect(N2, &QAction::triggered, this, [this] { runHandler(services_, [this] { N2Click(); }); });
    connect(N4, &QAction::triggered, this, [this] { runHandler(services_, [this] { N4Click(); }); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(OpenExample, &QAction::triggered, this, [this] { OpenExampleClick(); });
    connect(BookSettings, &QAction::triggered, this, [this] { BookSettingsClick(); });
    connect(ExportBook, &QAction::triggered, this, [this] { ExportBookClick(); });
    connect(PrintBook, &QAction::triggered, this, [this] { PrintBookClick(); });
}

// Adds one action for each design table and an entry in tables_ whose window stays null until
// openTable() first needs it.
void TForm1::buildTableMenu()
{
    for (sections::SharedDefinition& definition : tableDefinitions()) {
        const QString title = QString::fromUtf8(definition->title.data(), static_cast<qsizetype>(definition->title.size()));
        QAction* action = N1->addAction(title + QStringLiteral("…"));
        action->setObjectName(QString::fromUtf8(definition->key.data(), static_cast<qsizetype>(definition->key.size())));
        // Taken before the push, this is the place the new entry will have. The action keeps the
        // index rather than a pointer because tables_ may move its entries as it grows.
        const std::size_t index = tables_.size();
        connect(action, &QAction::triggered, this, [this, index] { openTable(index); });
        // The definition is moved away last, since the title and the key are read from it above.
        tables_.push_back({std::move(definition), action, nullptr});
    }
}

// The window is created at the first call and shown again by later ones, so a table keeps its
// input while the program runs. An index outside tables_ throws std::out_of_range.
TableWindow& TForm1::openTable(std::size_t table)
{
    Table& shown = tables_.at(table);
    if (!shown.window) {
        shown.window = new TableWindow(shown.definition, this);
        connect(shown.window, &TableWindow::activated, this, [this, window = shown.window] { tableInFront_ = window; });
    }
    shown.window->show();
    shown.window->raise();
    shown.window->activateWindow();
    // Set here as well as by the activated signal, so the table counts as the one in front without
    // waiting for the window system to activate it.
    tableInFront_ = shown.window;
    return *shown.window;
}

// Null until the table has been opened for the first time.
TableWindow* TForm1::tableWindow(std::size_t table) const
{
    return tables_.at(table).window;
}

std::vector<QAction*> TForm1::tableActions() const
{
    std::vector<QAction*> actions;
    for (const Table& table : tables_) actions.push_back(table.action);
    return actions;
}

const TForm1::Table* TForm1::tableInFront() const
{
    // A table window that was closed is only hidden and tableInFront_ may still point to it, so
    // visibility is checked too.
    if (!tableInFront_ || !tableInFront_->isVisible()) return nullptr;
    for (const Table& table : tables_) {
        if (table.window == tableInFront_) return &table;
    }
    return nullptr;
}

// Every page's tab, with an empty holder for the page.
void TForm1::buildTabs()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFixedSize(ClientWidth, ClientHeight);
    PageControl1->setDocumentMode(true);
    PageControl1->tabBar()->setExpanding(false);
    // The page tabs are drawn as push buttons, the one in front pressed in.
    PageControl1->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: palette(button); border: 1px solid palette(dark); border-radius: 3px;"
        " padding: 3px 9px; margin: 2px 1px 3px 1px; }"
        "QTabBar::tab:selected { background: palette(midlight); border-color: palette(shadow);"
        " border-top-width: 2px; border-left-width: 2px; }"
        "QTabBar::tab:hover:!selected { background: palette(light); }"));
    setCentralWidget(PageControl1);
    for (PageEntry& entry : pageEntries()) {
        auto* holder = new QWidget(PageControl1);
        PageControl1->addTab(holder, entry.caption);
        // Entries are added in the order of the tabs, so an index into pages_ is also the tab's
        // index; other methods rely on this. The caption is read before the entry is moved.
        pages_.push_back({std::move(entry), holder});
    }
    PageControl1->setCurrentIndex(0);
}

// The page is built inside its tab's holder, so that its controls, and the
// labels that size themselves to their text, already have the window's
// font. A page built after the activation routine set the defaults gets
// its own at once.
void TForm1::buildPage(std::size_t index)
{
    Page& page = pages_[index];
    // A page is built once, which lets buildRemainingPages() be called at any time and as often as
    // needed.
    if (page.widget) return;
    page.widget = page.entry.create(services_, page.holder);
    page.widget->setFixedSize(PageWidth, PageHeight);
    page.widget->move((ClientWidth - PageWidth) / 2, 0);
    // Connected before the page's start-up calculations can run, so that runs the page reports
    // from them are logged as well.
    watchPageRuns(page);
    if (defaultsSet_ && page.entry.setStartupDefaults) page.entry.setStartupDefaults(*page.widget);
    findPageMembers();
}

void TForm1::buildRemainingPages()
{
    for (std::size_t index = 0; index < pages_.size(); ++index) buildPage(index);
}

// Looks the pages up by type and object name below the window. It runs after each page is built,
// and the members of pages not yet built are null until then.
void TForm1::findPageMembers()
{
    TabSheet1 = findChild<SupplyPage*>(QStringLiteral("TabSheet1"));
    TabSheet4 = findChild<DrainagePage*>(QStringLiteral("TabSheet4"));
    TabSheet2 = findChild<HydrantPage*>(QStringLiteral("TabSheet2"));
    TabSheet3 = findChild<SprinklerPage*>(QStringLiteral("TabSheet3"));
    TabSheet5 = findChild<StormPage*>(QStringLiteral("TabSheet5"));
}

// The pages' start-up calculations in the order of their ranks.
void TForm1::rankStartupCalculations()
{
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        // Each step points to a calculation inside pages_, so neither pages_ nor its entries may
        // change after this.
        for (const PageEntry::StartupCalculation& calculation : pages_[index].entry.startupCalculations)
            startupSteps_.push_back({index, &calculation});
    }
    // The sort is stable, so equal ranks keep the order of the tabs. With rank 3 on page 0 and
    // ranks 1 and 3 on page 1, the steps run as page 1 (1), page 0 (3), page 1 (3).
    std::stable_sort(startupSteps_.begin(), startupSteps_.end(), [](const StartupStep& a, const StartupStep& b) {
        return a.calculation->rank < b.calculation->rank;
    });
}

void TForm1::buildProjectMenu()
{
    NewProject = ProjectMenu->addAction(QStringLiteral("新建工程"));
    NewProject->setObjectName(QStringLiteral("NewProject"));
    OpenProject = ProjectMenu->addAction(QStringLiteral("打开工程…"));
    OpenProject->setObjectName(QStringLiteral("OpenProject"));
    SaveProject = ProjectMenu->addAction(QStringLiteral("保存工程"));
    SaveProject->setObjectName(QStringLiteral("SaveProject"));
    SaveProjectAs = ProjectMenu->addAction(QStringLiteral("工程另存为…"));
    SaveProjectAs->setObjectName(QStringLiteral("SaveProjectAs"));
    ProjectMenu->addSeparator();
    ShowProject = ProjectMenu->addAction(QStringLiteral("工程窗口…"));
    ShowProject->setObjectName(QStringLiteral("ShowProject"));
    // This separator must directly follow ShowProject: fillRecentProjects() counts from that
    // action to find where the recent files begin.
    ProjectMenu->addSeparator();
    connect(NewProject, &QAction::triggered, this, [this] {
        // The project window comes up only when newProject() reports success; the same holds for
        // opening a project.
        if (projectWindow()->newProject()) ShowProjectClick();
    });
    connect(OpenProject, &QAction::triggered, this, [this] {
        if (projectWindow()->openProject()) ShowProjectClick();
    });
    connect(SaveProject, &QAction::triggered, this, [this] { projectWindow()->saveProject(); });
    connect(SaveProjectAs, &QAction::triggered, this, [this] { projectWindow()->saveProjectAs(); });
    connect(ShowProject, &QAction::triggered, this, [this] { ShowProjectClick(); });
    // The recent projects are read from the settings when the submenu opens.
    connect(ProjectMenu, &QMenu::aboutToShow, this, [this] { fillRecentProjects(); });
}

// The last five projects, below the second separator, numbered as menus
// number recent files.
void TForm1::fillRecentProjects()
{
    // A copy of the list, so removing actions from the menu does not shift the indices.
    // ShowProject is at 5 and the separator at 6, so the old recent entries start at 5 + 2 = 7.
    const QList<QAction*> actions = ProjectMenu->actions();
    for (qsizetype index = actions.indexOf(ShowProject) + 2; index < actions.size(); ++index) {
        ProjectMenu->removeAction(actions[index]);
        actions[index]->deleteLater();
    }
    int number = 0;
    for (const QString& path : recentProjects()) {
        // The number goes in first and the file name last, so a percent sign in the name is not
        // taken for a place marker. The first entry reads "&1 name", with 1 as its access key.
        QAction* recent = ProjectMenu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(QFileInfo(path).fileName()));
        recent->setObjectName(QStringLiteral("RecentProject%1").arg(number));
        recent->setToolTip(QDir::toNativeSeparators(path));
        connect(recent, &QAction::triggered, this, [this, path] {
            if (projectWindow()->openProject(path)) ShowProjectClick();
        });
    }
}

ProjectWindow* TForm1::projectWindow()
{
    // Created when first needed. Code that merely asks about a project, such as closeEvent() and
    // offeredBook(), tests projectWindow_ for null instead of calling this.
    if (!projectWindow_) projectWindow_ = new ProjectWindow(services_, projectPageAccess(), this);
    return projectWindow_;
}

// The page in front is always built: choosing a tab builds its page.
ProjectPageAccess TForm1::projectPageAccess()
{
    const auto currentPage = [this]() -> const Page* {
        const int index = PageControl1->currentIndex();
        return index >= 0 && index < static_cast<int>(pages_.size()) ? &pages_[static_cast<std::size_t>(index)] : nullptr;
    };
    return {
        .currentPage =
            [this, currentPage] {
                // A table window in front goes before the page in the tabs, both here and for the
                // input below, so key and input describe the same calculation.
                if (const Table* table = tableInFront()) return std::string(table->definition->key);
                return currentPage() ? currentPage()->entry.projectKey : std::string();
            },
        .currentInput =
            [this, currentPage] {
                if (const Table* table = tableInFront())
                    return sections::projectInput(*table->definition, table->window->input());
                const Page* page = currentPage();
                return page && page->entry.projectInput ? page->entry.projectInput(*page->widget) : command::Json();
            },
        .openOnPage =
            [this](const project::Calculation& calculation) {
                // The page looked for may not be built yet, and its widget is dereferenced below.
                finishStartUp();
                for (std::size_t index = 0; index < tables_.size(); ++index) {
                    if (tables_[index].definition->key != calculation.page) continue;
                    auto taken = sections::takeProjectInput(tables_[index].definition, calculation.input);
                    // The table opens only if the stored input could be taken as a TableInput. The
                    // search ends at the matching key either way.
                    if (const auto* input = std::get_if<sections::TableInput>(&taken)) openTable(index).setInput(*input);
                    return;
                }
                for (std::size_t index = 0; index < pages_.size(); ++index) {
                    const Page& page = pages_[index];
                    // A page without openProjectInput cannot take stored input and is passed over.
                    if (page.entry.projectKey != calculation.page || !page.entry.openProjectInput) continue;
                    PageControl1->setCurrentIndex(static_cast<int>(index));
                    runHandler(services_, [&] { page.entry.openProjectInput(*page.widget, calculation.input); });
                    return;
                }
            },
    };
}

void TForm1::ShowProjectClick()
{
    ProjectWindow* projects = projectWindow();
    projects->show();
    projects->raise();
    projects->activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A refusal keeps the window open and leaves the recovery copy in place; the copy is removed
    // only once leaving is settled.
    if (projectWindow_ && !projectWindow_->confirmLeaving()) {
        event->ignore();
        return;
    }
    ProjectWindow::removeRecoveryCopy();
    QMainWindow::closeEvent(event);
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // With the main window active again, the page in the tabs is what project and book actions
    // refer to, no longer a table.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) tableInFront_ = nullptr;
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activationScheduled_) {
        // Runs once, after the activation has been handled, so that the boxes
        // a calculation may show open over a window that is already shown.
        QTimer::singleShot(0, this, [this] { activateBuiltPages(); });
        activationScheduled_ = true;
    }
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The fallback for a window that is shown but never activated. If the page has been revealed
    // by then, the timer's call does nothing.
    if (firstPageHeld_) QTimer::singleShot(FirstPageHoldLimit, this, [this] { revealFirstPage(); });
}

void TForm1::revealFirstPage()
{
    if (!firstPageHeld_) return;
    firstPageHeld_ = false;
    pages_[0].holder->setUpdatesEnabled(true);
}

bool TForm1::event(QEvent* event)
{
    // The base class handles the event first, so the painting is done before the rest of the
    // start-up is queued.
    const bool handled = QMainWindow::event(event);
    // The window's update request paints what changed: the first page's
    // results are on screen, and the rest of the start-up may follow.
    if (event->type() == QEvent::UpdateRequest && awaitingFirstPaint_) {
        awaitingFirstPaint_ = false;
        QTimer::singleShot(0, this, [this] { finishStartUp(); });
    }
    return handled;
}

// Runs the whole activation routine at once, from the first step and over all pages, without
// waiting for a paint. Setting activationScheduled_ keeps a later activation of the window from
// scheduling it again.
void TForm1::FormActivate()
{
    activationScheduled_ = true;
    buildRemainingPages();
    nextStartupStep_ = 0;
    activateBuiltPages();
}

// The activation routine as far as the pages built so far take it.
void TForm1::activateBuiltPages()
{
    // Set before any calculation runs, because finishStartUp() goes on with the calculations only
    // when the window has been activated.
    activated_ = true;
    // Painted once this routine is done, or behind the first box it shows.
    revealFirstPage();
    prepareDefaults();
    runPageCalculations();
    // With pages or steps still outstanding, the rest waits for the next paint. The flag is set
    // only after the calculations return, so a paint behind an open box does not start the rest.
    if (hasFinishedStartUp()) return;
    awaitingFirstPaint_ = true;
    // Asks for a repaint even if no result changed a text; without an update request, event()
    // would not go on with the start-up.
    PageControl1->currentWidget()->update();
}

// May be called at any time and repeatedly: built pages are skipped and the calculations go on
// from nextStartupStep_. Before the activation it only builds pages, and their calculations wait
// for activateBuiltPages().
void TForm1::finishStartUp()
{
    awaitingFirstPaint_ = false;
    buildRemainingPages();
    if (activated_) runPageCalculations();
}

bool TForm1::hasFinishedStartUp() const
{
    const bool allBuilt = std::all_of(pages_.begin(), pages_.end(), [](const Page& page) { return page.widget; });
    // Before the activation no calculation is due, so having all pages built is enough.
    return allBuilt && (!activated_ || nextStartupStep_ >= startupSteps_.size());
}

// Setting an item index this way runs no change handler: those answer only
// the user's own picks.
void TForm1::prepareDefaults()
{
    for (const Page& page : pages_) {
        if (page.widget && page.entry.setStartupDefaults) page.entry.setStartupDefaults(*page.widget);
    }
    // From here on buildPage() sets the defaults of a page itself, so pages built before and after
    // this point both get them.
    defaultsSet_ = true;
}

// The start-up calculations in the order of their ranks, from where the
// routine stands up to the first whose page is not yet built. An error in
// one ends the routine: the pages after it keep the texts they were created
// with until their buttons are pressed. A calculation's box runs an event
// loop of its own; the calculations after it wait until it has been closed.
void TForm1::runPageCalculations()
{
    // A box's event loop can lead back here through finishStartUp(). The inner call returns at
    // once, and the outer loop then finds the newly built pages, since it reads each widget
    // afresh.
    if (runningStartupSteps_) return;
    runningStartupSteps_ = true;
    while (nextStartupStep_ < startupSteps_.size()) {
        const StartupStep& step = startupSteps_[nextStartupStep_];
        QWidget* page = pages_[step.page].widget;
        // Stops rather than skips, to keep the ranks in order. With steps for pages 0, 2 and 0 and
        // only page 0 built, the first step runs and nextStartupStep_ stays at 1; the third waits
        // although its page exists.
        if (!page) break;
        ++nextStartupStep_;
        bool completed = false;
        runHandler(services_, [&] { completed = step.calculation->run(*page); });
        // The flag stays false if the calculation reports failure or throws before it is assigned.
        // Moving to the end drops the remaining steps and lets hasFinishedStartUp() count the
        // routine as done.
        if (!completed) nextStartupStep_ = startupSteps_.size();
    }
    runningStartupSteps_ = false;
}

void TForm1::N2Click()
{
    services_.information(aboutText());
}

void TForm1::N4Click()
{
    services_.information(instructionsText());
}

void TForm1::N3Click()
{
    // Goes through closeEvent(), so the question about an open project can still keep the window.
    close();
}

void TForm1::OpenExampleClick()
{
    const QString folder = examplesFolder();
    if (folder.isEmpty()) {
        services_.information(QStringLiteral("找不到示例文件夹"));
        return;
    }
    const std::optional<QString> chosen =
        services_.openFile({QStringLiteral("打开示例"), QStringLiteral("示例(*.txt *.hcproj)"), folder});
    if (!chosen) return;
    // A project file opens in the project window, whatever the case of its suffix; another file
    // goes to TabSheet3 as a data file.
    if (QFileInfo(*chosen).suffix().compare(QLatin1String("hcproj"), Qt::CaseInsensitive) == 0) {
        if (projectWindow()->openProject(*chosen)) ShowProjectClick();
        return;
    }
    // The tab widget holds the page's holder, not the page itself, so the holder is made current.
    PageControl1->setCurrentWidget(TabSheet3->parentWidget());
    TabSheet3->openDataFile(*chosen);
}

namespace {

const QString LastBookFileKey = QStringLiteral("book/lastFile");

// The offered calculations, keyed by their place and titled by their
// labels, for the export dialog.
std::vector<std::pair<std::string, std::string>> offeredChoices(const TForm1::OfferedBook& book)
{
    std::vector<std::pair<std::string, std::string>> choices;
    for (std::size_t index = 0; index < book.offered.size(); ++index)
        choices.emplace_back(std::to_string(index), book.offered[index].label.toStdString());
    return choices;
}

std::vector<std::size_t> chosenPlaces(const std::vector<std::string>& keys)
{
    // The reverse of offeredChoices(): the keys "0" and "2" become the places 0 and 2. A key that
    // is not a number makes std::stoul throw.
    std::vector<std::size_t> places;
    for (const std::string& key : keys) places.push_back(std::stoul(key));
    return places;
}

// Joins the calculations of the chosen places in the order given; an empty choice takes the whole
// offer. If the offer's entries hold 2, 1 and 3 calculations, places 0 and 2 give a book of 5.
// They are moved out, so a place may be named only once, and one outside the offer throws.
book::Book bookOf(TForm1::OfferedBook offered, const std::vector<std::size_t>& chosen)
{
    book::Book book;
    book.project = std::move(offered.project);
    const auto take = [&](TForm1::OfferedCalculation& calculation) {
        for (book::Calculation& made : calculation.calculations) book.calculations.push_back(std::move(made));
    };
    if (chosen.empty()) {
        for (TForm1::OfferedCalculation& calculation : offered.offered) take(calculation);
    } else {
        for (std::size_t place : chosen) take(offered.offered.at(place));
    }
    return book;
}

// A run's input names the data file it read where the page reads one.
QString dataFileOf(const command::Json& input)
{
    const auto name = input.find("data-file");
    // Without a file name stored as text the result is empty, and the label then goes without one.
    if (name == input.end() || !name->is_string()) return QString();
    return QFileInfo(QString::fromStdString(name->get<std::string>())).fileName();
}

}  // namespace

// Each run of the page is logged for the book.
void TForm1::watchPageRuns(const Page& page)
{
    if (!page.entry.watchRuns) return;
    // The key is copied into the callback, which therefore does not depend on the page reference
    // passed in.
    page.entry.watchRuns(*page.widget, [this, key = page.entry.projectKey](const command::Json& input, bool revision) {
        runs_.record(key, input, revision, QTime::currentTime());
    });
}

QString TForm1::pageCaption(const std::string& key) const
{
    for (const Page& page : pages_) {
        if (page.entry.projectKey == key) return page.entry.caption;
    }
    for (const Table& table : tables_) {
        if (table.definition->key == key)
            return QString::fromUtf8(table.definition->title.data(), static_cast<qsizetype>(table.definition->title.size()));
    }
    // A key that matches neither a page nor a table is shown as it stands.
    return QString::fromStdString(key);
}

std::vector<TForm1::OfferedCalculation> TForm1::offeredProject()
{
    const std::string separator = regionalDecimalSeparator().toStdString();
    std::vector<OfferedCalculation> offered;
    // Needs an existing project window; offeredBook() checks that before it calls this.
    for (const project::Calculation& calculation : projectWindow_->project().calculations) {
        offered.push_back({QStringLiteral("%1（%2）").arg(QString::fromStdString(calculation.name),
                                                          pageCaption(calculation.page)),
                           project::bookCalculations(calculation, separator)});
    }
    return offered;
}

std::vector<TForm1::OfferedCalculation> TForm1::offeredRuns()
{
    const std::string separator = regionalDecimalSeparator().toStdString();
    const project::ProjectPages shares;
    std::vector<OfferedCalculation> offered;
    // Going through the pages outside and the log inside groups the runs by tab, and within a tab
    // keeps the order of the log.
    for (const Page& page : pages_) {
        for (PageRuns::Run& run : runs_.runs()) {
            if (run.calculation.page != page.entry.projectKey) continue;
            // Worked out when the run is first offered and kept in the log entry, so later offers
            // do not compute it again.
            if (!run.keyResult) run.keyResult = shares.compute(run.calculation, separator).keyResult;
            QString label = QStringLiteral("%1　%2　%3")
                                .arg(page.entry.caption, run.time.toString(QStringLiteral("HH:mm:ss")),
                                     QString::fromStdString(*run.keyResult));
            const QString dataFile = dataFileOf(run.calculation.input);
            if (!dataFile.isEmpty())
                label += (run.revision ? QStringLiteral("（管网编辑：%1）") : QStringLiteral("（%1）")).arg(dataFile);
            offered.push_back({label, project::bookCalculations(run.calculation, separator)});
        }
    }
    // Each design table opened since start-up, as its window holds it now.
    for (const Table& table : tables_) {
        if (!table.window) continue;
        sections::TableInput input = table.window->input();
        // A table without rows has nothing to put in the book.
        if (input.rows.empty()) continue;
        const QString label = QStringLiteral("%1　%2").arg(
            QString::fromUtf8(table.definition->title.data(), static_cast<qsizetype>(table.definition->title.size())),
            QString::fromStdString(table.definition->keyResult(table.window->result())));
        std::vector<book::Calculation> calculations;
        // The input is moved only here, after its rows have been checked.
        calculations.push_back(sections::bookCalculation(table.definition, std::move(input)));
        offered.push_back({label, std::move(calculations)});
    }
    return offered;
}

// Every page's runs are wanted, so the start-up is finished first.
TForm1::OfferedBook TForm1::offeredBook()
{
    finishStartUp();
    // An open project replaces the runs of this session altogether; a project window with no
    // project open does not.
    if (projectWindow_ && projectWindow_->isProjectOpen()) {
        return {project::bookProject(projectWindow_->project().title, book::todayText()),
                QStringLiteral("工程中的计算"), offeredProject()};
    }
    return {book::loadBookProject(), QStringLiteral("本次运行中已计算的"), offeredRuns()};
}

book::Book TForm1::book()
{
    return bookOf(offeredBook(), {});
}

bool TForm1::exportBook(const QString& fileName, const std::vector<std::size_t>& chosen, QString* error)
{
    // The offer is made anew here, so the chosen places refer to the calculations as they stand at
    // this call. An empty choice exports them all.
    return book::exportBook(book::buildBook(bookOf(offeredBook(), chosen)), fileName, error);
}

void TForm1::BookSettingsClick()
{
    book::BookSettingsDialog dialog(book::loadBookProject(), this);
    if (dialog.exec() == QDialog::Accepted) book::saveBookProject(dialog.project());
}

void TForm1::ExportBookClick()
{
    // The same offer fills the dialog and the book, so the places chosen in the dialog still fit
    // when the book is made.
    OfferedBook offered = offeredBook();
    const QString lastFile = QSettings().value(LastBookFileKey).toString();
    book::BookExportDialog dialog(offeredChoices(offered), offered.scope,
                                  lastFile.isEmpty() ? QDir::home().filePath(QStringLiteral("计算书.pdf")) : lastFile,
                                  this);
    if (dialog.exec() != QDialog::Accepted) return;
    QString error;
    const book::BookDocument document = book::buildBook(bookOf(std::move(offered), chosenPlaces(dialog.chosenSections())));
    if (!book::exportBook(document, dialog.fileName(), &error)) {
        services_.information(QStringLiteral("计算书不能写入：") + QDir::toNativeSeparators(dialog.fileName()) +
                              QStringLiteral("\r") + error);
        return;
    }
    // Remembered only after the file was written, so a failed export does not change the
    // suggestion for next time.
    QSettings().setValue(LastBookFileKey, dialog.fileName());
}

void TForm1::PrintBookClick()
{
    // The name before :: is looked up as a namespace or type, so book::buildBook is the
    // namespace's function while book() is this class's method.
    const book::BookDocument document = book::buildBook(book());
    QString error;
    if (!showPrintPreview(this, QStringLiteral("打印计算书"),
                          [&document](QPagedPaintDevice& printer) { book::paintBook(document, printer); }, &error))
        services_.information(QStringLiteral("计算书不能打印：") + error);
}
