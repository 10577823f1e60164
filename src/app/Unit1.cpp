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

std::unique_ptr<WindowServices> servicesFor(WindowServices* given, QWidget* owner)
{
    if (given) return nullptr;
    return std::make_unique<QtWindowServices>(owner);
}

}  // namespace

TForm1::TForm1(WindowServices* services, QWidget* parent)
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
    buildPages();
    projectWindow_ = new ProjectWindow(services_, projectPageAccess(), this);
    buildProjectMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TForm1::~TForm1() = default;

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
    buildTableMenu();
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

void TForm1::buildTableMenu()
{
    for (sections::SharedDefinition& definition : tableDefinitions()) {
        const QString title = QString::fromUtf8(definition->title.data(), static_cast<qsizetype>(definition->title.size()));
        QAction* action = N1->addAction(title + QStringLiteral("…"));
        action->setObjectName(QString::fromUtf8(definition->key.data(), static_cast<qsizetype>(definition->key.size())));
        const std::size_t index = tables_.size();
        connect(action, &QAction::triggered, this, [this, index] { openTable(index); });
        tables_.push_back({std::move(definition), action, nullptr});
    }
}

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
    tableInFront_ = shown.window;
    return *shown.window;
}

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
    if (!tableInFront_ || !tableInFront_->isVisible()) return nullptr;
    for (const Table& table : tables_) {
        if (table.window == tableInFront_) return &table;
    }
    return nullptr;
}

void TForm1::buildPages()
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

    // Each page is built inside its tab's holder, so that its controls, and
    // the labels that size themselves to their text, already have the
    // window's font.
    for (PageEntry& entry : pageEntries()) {
        QWidget* page = entry.create(services_, addPageHolder(entry.caption));
        page->setFixedSize(PageWidth, PageHeight);
        page->move((ClientWidth - PageWidth) / 2, 0);
        pages_.push_back({std::move(entry), page});
    }
    TabSheet1 = findChild<SupplyPage*>(QStringLiteral("TabSheet1"));
    TabSheet4 = findChild<DrainagePage*>(QStringLiteral("TabSheet4"));
    TabSheet2 = findChild<HydrantPage*>(QStringLiteral("TabSheet2"));
    TabSheet3 = findChild<SprinklerPage*>(QStringLiteral("TabSheet3"));
    TabSheet5 = findChild<StormPage*>(QStringLiteral("TabSheet5"));
    PageControl1->setCurrentIndex(0);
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
        if (projectWindow_->newProject()) ShowProjectClick();
    });
    connect(OpenProject, &QAction::triggered, this, [this] {
        if (projectWindow_->openProject()) ShowProjectClick();
    });
    connect(SaveProject, &QAction::triggered, this, [this] { projectWindow_->saveProject(); });
    connect(SaveProjectAs, &QAction::triggered, this, [this] { projectWindow_->saveProjectAs(); });
    connect(ShowProject, &QAction::triggered, this, [this] { ShowProjectClick(); });
    connect(ProjectMenu, &QMenu::aboutToShow, this, [this] { fillRecentProjects(); });
    fillRecentProjects();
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
            if (projectWindow_->openProject(path)) ShowProjectClick();
        });
    }
}

ProjectPageAccess TForm1::projectPageAccess()
{
    const auto currentPage = [this]() -> const Page* {
        const int index = PageControl1->currentIndex();
        return index >= 0 && index < static_cast<int>(pages_.size()) ? &pages_[static_cast<std::size_t>(index)] : nullptr;
    };
    return {
        .currentPage =
            [this, currentPage] {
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
                for (std::size_t index = 0; index < tables_.size(); ++index) {
                    if (tables_[index].definition->key != calculation.page) continue;
                    auto taken = sections::takeProjectInput(tables_[index].definition, calculation.input);
                    if (const auto* input = std::get_if<sections::TableInput>(&taken)) openTable(index).setInput(*input);
                    return;
                }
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
    projectWindow_->show();
    projectWindow_->raise();
    projectWindow_->activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!projectWindow_->confirmLeaving()) {
        event->ignore();
        return;
    }
    projectWindow_->removeRecoveryCopy();
    QMainWindow::closeEvent(event);
}

QWidget* TForm1::addPageHolder(const QString& caption)
{
    auto* holder = new QWidget(PageControl1);
    PageControl1->addTab(holder, caption);
    return holder;
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) tableInFront_ = nullptr;
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) {
        // Runs once, after the activation has been handled, so that the boxes
        // a calculation may show open over a window that is already shown.
        QTimer::singleShot(0, this, [this] { FormActivate(); });
        activated_ = true;
    }
}

void TForm1::FormActivate()
{
    activated_ = true;
    prepareDefaults();
    runPageCalculations();
}

// Setting an item index this way runs no change handler: those answer only
// the user's own picks.
void TForm1::prepareDefaults()
{
    for (const Page& page : pages_) {
        if (page.entry.setStartupDefaults) page.entry.setStartupDefaults(*page.widget);
    }
}

// The pages' start-up calculations in the order of their ranks. An error in
// one ends the routine: the pages after it keep the texts they were created
// with until their buttons are pressed.
void TForm1::runPageCalculations()
{
    struct Calculation {
        const PageEntry::StartupCalculation* calculation;
        QWidget* page;
    };
    std::vector<Calculation> calculations;
    for (const Page& page : pages_) {
        for (const PageEntry::StartupCalculation& calculation : page.entry.startupCalculations)
            calculations.push_back({&calculation, page.widget});
    }
    std::stable_sort(calculations.begin(), calculations.end(),
                     [](const Calculation& a, const Calculation& b) { return a.calculation->rank < b.calculation->rank; });
    for (const Calculation& calculation : calculations) {
        bool completed = false;
        runHandler(services_, [&] { completed = calculation.calculation->run(*calculation.page); });
        if (!completed) return;
    }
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

book::Book TForm1::book() const
{
    book::Book book;
    book.project = book::loadBookProject();
    for (const Page& page : pages_) {
        if (!page.entry.bookCalculations) continue;
        for (book::Calculation& calculation : page.entry.bookCalculations(*page.widget))
            book.calculations.push_back(std::move(calculation));
    }
    // Each table opened since start, as its window holds it.
    for (const Table& table : tables_) {
        if (!table.window) continue;
        sections::TableInput input = table.window->input();
        if (!input.rows.empty()) book.calculations.push_back(sections::bookCalculation(table.definition, std::move(input)));
    }
    return book;
}

bool TForm1::exportBook(const QString& fileName, const std::vector<std::string>& sections, QString* error) const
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
