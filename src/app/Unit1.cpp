#include "Unit1.h"

#include "app_texts.h"
#include "book/qt/book_export_dialog.h"
#include "book/qt/book_renderer.h"
#include "book/qt/book_settings.h"
#include "book/qt/book_settings_dialog.h"
#include "page_list.h"
#include "ui/form_builder.h"
#include "ui/handler_runner.h"
#include "ui/qt_window_services.h"
#include "ui/window_services.h"

#include "drainage/drainage_page.h"
#include "hydrant/hydrant_page.h"
#include "sprinkler/gui/sprinkler_page.h"
#include "storm/storm_page.h"
#include "supply/supply_page.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int ClientWidth = 617;
constexpr int ClientHeight = 358;
constexpr int PageWidth = 609;
constexpr int PageHeight = 327;
// How long after the window is shown the first page waits to be painted
// with its results, should the window not become active.
constexpr int FirstPageHoldLimit = 250;  // ms

std::unique_ptr<WindowServices> servicesFor(WindowServices* given, QWidget* owner)
{
    if (given) return nullptr;
    return std::make_unique<QtWindowServices>(owner);
}

}  // namespace

TForm1::TForm1(WindowServices* services, QWidget* parent, PageBuilding building)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ownServices_(servicesFor(services, this)),
      services_(services ? *services : *ownServices_)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ApplicationTitle);
    setWindowIcon(QIcon(QStringLiteral(":/hydrocalc.xpm")));
    setFont(form::windowFont());
    buildMenu();
    buildTabs();
    rankStartupCalculations();
    if (building == PageBuilding::AllAtOnce) {
        buildRemainingPages();
    } else {
        buildPage(0);
        pages_[0].holder->setUpdatesEnabled(false);
        firstPageHeld_ = true;
    }
    // A page not yet built is wanted at once when its tab is chosen.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && !pages_[static_cast<std::size_t>(index)].widget) finishStartUp();
    });
    buildProjectMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The tabs go with the window: their removal builds no page.
TForm1::~TForm1()
{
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
    N1->addSeparator();
    BookSettings = N1->addAction(QStringLiteral("计算书设置…"));
    BookSettings->setObjectName(QStringLiteral("BookSettings"));
    ExportBook = N1->addAction(QStringLiteral("导出计算书…"));
    ExportBook->setObjectName(QStringLiteral("ExportBook"));
    PrintBook = N1->addAction(QStringLiteral("打印计算书…"));
    PrintBook->setObjectName(QStringLiteral("PrintBook"));
    N1->addSeparator();
    ProjectMenu = N1->addMenu(QStringLiteral("工程"));
    ProjectMenu->setObjectName(QStringLiteral("ProjectMenu"));
    N1->addSeparator();
    N3 = N1->addAction(QStringLiteral("退出"));
    N3->setObjectName(QStringLiteral("N3"));
    connect(N2, &QAction::triggered, this, [this] { runHandler(services_, [this] { N2Click(); }); });
    connect(N4, &QAction::triggered, this, [this] { runHandler(services_, [this] { N4Click(); }); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(BookSettings, &QAction::triggered, this, [this] { BookSettingsClick(); });
    connect(ExportBook, &QAction::triggered, this, [this] { ExportBookClick(); });
    connect(PrintBook, &QAction::triggered, this, [this] { PrintBookClick(); });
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
    if (page.widget) return;
    page.widget = page.entry.create(services_, page.holder);
    page.widget->setFixedSize(PageWidth, PageHeight);
    page.widget->move((ClientWidth - PageWidth) / 2, 0);
    if (defaultsSet_ && page.entry.setStartupDefaults) page.entry.setStartupDefaults(*page.widget);
    findPageMembers();
}

void TForm1::buildRemainingPages()
{
    for (std::size_t index = 0; index < pages_.size(); ++index) buildPage(index);
}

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
        for (const PageEntry::StartupCalculation& calculation : pages_[index].entry.startupCalculations)
            startupSteps_.push_back({index, &calculation});
    }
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
    ProjectMenu->addSeparator();
    connect(NewProject, &QAction::triggered, this, [this] {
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
    const QList<QAction*> actions = ProjectMenu->actions();
    for (qsizetype index = actions.indexOf(ShowProject) + 2; index < actions.size(); ++index) {
        ProjectMenu->removeAction(actions[index]);
        actions[index]->deleteLater();
    }
    int number = 0;
    for (const QString& path : recentProjects()) {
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
        .currentPage = [currentPage] { return currentPage() ? currentPage()->entry.projectKey : std::string(); },
        .currentInput =
            [currentPage] {
                const Page* page = currentPage();
                return page && page->entry.projectInput ? page->entry.projectInput(*page->widget) : command::Json();
            },
        .openOnPage =
            [this](const project::Calculation& calculation) {
                finishStartUp();
                for (std::size_t index = 0; index < pages_.size(); ++index) {
                    const Page& page = pages_[index];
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
    const bool handled = QMainWindow::event(event);
    // The window's update request paints what changed: the first page's
    // results are on screen, and the rest of the start-up may follow.
    if (event->type() == QEvent::UpdateRequest && awaitingFirstPaint_) {
        awaitingFirstPaint_ = false;
        QTimer::singleShot(0, this, [this] { finishStartUp(); });
    }
    return handled;
}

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
    activated_ = true;
    // Painted once this routine is done, or behind the first box it shows.
    revealFirstPage();
    prepareDefaults();
    runPageCalculations();
    if (hasFinishedStartUp()) return;
    awaitingFirstPaint_ = true;
    PageControl1->currentWidget()->update();
}

void TForm1::finishStartUp()
{
    awaitingFirstPaint_ = false;
    buildRemainingPages();
    if (activated_) runPageCalculations();
}

bool TForm1::hasFinishedStartUp() const
{
    const bool allBuilt = std::all_of(pages_.begin(), pages_.end(), [](const Page& page) { return page.widget; });
    return allBuilt && (!activated_ || nextStartupStep_ >= startupSteps_.size());
}

// Setting an item index this way runs no change handler: those answer only
// the user's own picks.
void TForm1::prepareDefaults()
{
    for (const Page& page : pages_) {
        if (page.widget && page.entry.setStartupDefaults) page.entry.setStartupDefaults(*page.widget);
    }
    defaultsSet_ = true;
}

// The start-up calculations in the order of their ranks, from where the
// routine stands up to the first whose page is not yet built. An error in
// one ends the routine: the pages after it keep the texts they were created
// with until their buttons are pressed. A calculation's box runs an event
// loop of its own; the calculations after it wait until it has been closed.
void TForm1::runPageCalculations()
{
    if (runningStartupSteps_) return;
    runningStartupSteps_ = true;
    while (nextStartupStep_ < startupSteps_.size()) {
        const StartupStep& step = startupSteps_[nextStartupStep_];
        QWidget* page = pages_[step.page].widget;
        if (!page) break;
        ++nextStartupStep_;
        bool completed = false;
        runHandler(services_, [&] { completed = step.calculation->run(*page); });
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
    close();
}

namespace {

const QString LastBookFileKey = QStringLiteral("book/lastFile");

// The sections of a book, keyed and titled, for the export dialog.
std::vector<std::pair<std::string, std::string>> sectionChoices(const book::BookDocument& document)
{
    std::vector<std::pair<std::string, std::string>> choices;
    for (const book::Section& section : document.sections) choices.emplace_back(section.key, section.title);
    return choices;
}

void keepSections(book::BookDocument& document, const std::vector<std::string>& keys)
{
    if (keys.empty()) return;
    std::erase_if(document.sections, [&](const book::Section& section) {
        return std::find(keys.begin(), keys.end(), section.key) == keys.end();
    });
}

}  // namespace

book::Book TForm1::book()
{
    finishStartUp();
    book::Book book;
    book.project = book::loadBookProject();
    for (const Page& page : pages_) {
        if (!page.entry.bookCalculations) continue;
        for (book::Calculation& calculation : page.entry.bookCalculations(*page.widget))
            book.calculations.push_back(std::move(calculation));
    }
    return book;
}

bool TForm1::exportBook(const QString& fileName, const std::vector<std::string>& sections, QString* error)
{
    book::BookDocument document = book::buildBook(book());
    keepSections(document, sections);
    return book::exportBook(document, fileName, error);
}

void TForm1::BookSettingsClick()
{
    book::BookSettingsDialog dialog(book::loadBookProject(), this);
    if (dialog.exec() == QDialog::Accepted) book::saveBookProject(dialog.project());
}

void TForm1::ExportBookClick()
{
    const book::BookDocument document = book::buildBook(book());
    const QString lastFile = QSettings().value(LastBookFileKey).toString();
    book::BookExportDialog dialog(sectionChoices(document),
                                  lastFile.isEmpty() ? QDir::home().filePath(QStringLiteral("计算书.pdf")) : lastFile,
                                  this);
    if (dialog.exec() != QDialog::Accepted) return;
    QString error;
    if (!exportBook(dialog.fileName(), dialog.chosenSections(), &error)) {
        services_.information(QStringLiteral("计算书不能写入：") + QDir::toNativeSeparators(dialog.fileName()) +
                              QStringLiteral("\r") + error);
        return;
    }
    QSettings().setValue(LastBookFileKey, dialog.fileName());
}

void TForm1::PrintBookClick()
{
    const book::BookDocument document = book::buildBook(book());
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("打印计算书"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&document](QPrinter* target) { book::paintBook(document, *target); });
    // At the width of the page the text reads as printed; the whole page in
    // view is too small to read.
    // Through the dialog's own "Fit width" button, so that its toolbar shows
    // the zoom in use.
    if (auto* fitWidth = preview.findChild<QAction*>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto* pages = preview.findChild<QPrintPreviewWidget*>())
        pages->setZoomMode(QPrintPreviewWidget::FitToWidth);
    preview.exec();
}
