#pragma once

#include <QMainWindow>

#include "book/core/book_builder.h"
#include "page_runs.h"
#include "project_window.h"
#include "ui/page_entry.h"

#include "sections/table_sub_command.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class DrainagePage;
class HydrantPage;
class QAction;
class QMenu;
class ProjectWindow;
class QTabWidget;
class SprinklerPage;
class StormPage;
class TableWindow;
class SupplyPage;
class WindowServices;

// The program's one window: the calculator pages of the list of pages and
// the menu. When it first becomes active each page sets its grid headings and
// default items, and then every page's start-up calculation runs once.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    enum class PageBuilding {
        // Every page is built with the window.
        AllAtOnce,
        // The window is built with every tab but only the first page, which
        // is all the user sees at first. The first page's start-up
        // calculations run when the window first becomes active, and the
        // page is first painted with their results, not with the texts they
        // replace (should the window not become active, it is painted a
        // moment after it is shown). Once those results are on screen the
        // other pages are built and the rest of the activation routine
        // runs. Whatever needs another page before then (switching to its
        // tab, the project window, the calculation book) finishes the
        // start-up at once, so it finds every page as the whole routine
        // leaves it.
        FirstPageFirst,
    };

    // With no services given the window shows real boxes and dialogs.
    explicit TForm1(WindowServices* services = nullptr, QWidget* parent = nullptr,
                    PageBuilding building = PageBuilding::AllAtOnce);
    ~TForm1() override;

    // The whole activation routine at once, building any page not yet built.
    void FormActivate();
    // The activation routine up to its calculations: the grid headings and
    // the default item of every selector, on the pages built so far.
    void prepareDefaults();
    void N2Click();
    void N3Click();
    void N4Click();
    // The examples shipped with the program: a data file opens on the
    // sprinkler page, a project in the project window.
    void OpenExampleClick();
    // The calculation book: its title block's fields, its export to PDF or
    // HTML with a choice of calculations, and its printing with a preview.
    void BookSettingsClick();
    void ExportBookClick();
    void PrintBookClick();

    // What the book offers, each calculation computed afresh by its page's
    // own command: with a project open, the project's calculations in its
    // order, each headed by its name, under the project's title block;
    // without one, every run of a page since start-up, in the order of the
    // pages and then of the runs, each named by its time and key result,
    // under the remembered title block.
    struct OfferedCalculation {
        QString label;  // as 导出计算书 lists it
        std::vector<book::Calculation> calculations;  // two for the storm page
    };
    struct OfferedBook {
        book::BookProject project;
        QString scope;  // what the calculations are: "工程中的计算", "本次运行中已计算的"
        std::vector<OfferedCalculation> offered;
    };
    OfferedBook offeredBook();
    // The book of every calculation offered; the start-up is finished first.
    book::Book book();
    // The book of the chosen offered calculations (all when none are
    // chosen), written as PDF or HTML by the file's suffix.
    bool exportBook(const QString& fileName, const std::vector<std::size_t>& chosen = {}, QString* error = nullptr);
    const PageRuns& pageRuns() const { return runs_; }

    // The activation routine has run, the first page's share at least.
    bool hasActivated() const { return activated_; }
    // Builds the pages not yet built and, once the window has become active,
    // runs what remains of the activation routine.
    void finishStartUp();
    // Every page built and, once active, the activation routine run to its end.
    bool hasFinishedStartUp() const;

    // The project (工程): its window, which holds the open project, and the
    // submenu's commands. The window is made when first asked for.
    ProjectWindow* projectWindow();
    void ShowProjectClick();

    // The design tables under 菜单, each opening its grid window, made when
    // first opened.
    TableWindow& openTable(std::size_t table);
    // The table's window, if it has been opened.
    TableWindow* tableWindow(std::size_t table) const;
    std::vector<QAction*> tableActions() const;

    QTabWidget* PageControl1;
    // Null until their page has been built (see PageBuilding).
    SupplyPage* TabSheet1 = nullptr;
    DrainagePage* TabSheet4 = nullptr;
    HydrantPage* TabSheet2 = nullptr;
    SprinklerPage* TabSheet3 = nullptr;
    StormPage* TabSheet5 = nullptr;
    QMenu* N1;
    QAction* N2;
    QAction* N4;
    QAction* N3;
    QAction* OpenExample;
    QAction* BookSettings;
    QAction* ExportBook;
    QAction* PrintBook;
    QMenu* ProjectMenu;
    QAction* NewProject;
    QAction* OpenProject;
    QAction* SaveProject;
    QAction* SaveProjectAs;
    QAction* ShowProject;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Leaving with unsaved project changes asks first (保存/不保存/取消).
    void closeEvent(QCloseEvent* event) override;

private:
    struct Page {
        PageEntry entry;
        QWidget* holder;  // the tab
        QWidget* widget = nullptr;  // null until built
    };
    // One start-up calculation of the activation routine, in the order of ranks.
    struct StartupStep {
        std::size_t page;
        const PageEntry::StartupCalculation* calculation;
    };
    struct Table {
        sections::SharedDefinition definition;
        QAction* action;
        QPointer<TableWindow> window;
    };

    void buildMenu();
    void readGroupBoxFrame();
    void buildProjectMenu();
    void buildTableMenu();
    const Table* tableInFront() const;
    void fillRecentProjects();
    ProjectPageAccess projectPageAccess();
    void buildTabs();
    void buildPage(std::size_t index);
    void buildRemainingPages();
    void findPageMembers();
    void rankStartupCalculations();
    void activateBuiltPages();
    void revealFirstPage();
    void runPageCalculations();
    void watchPageRuns(const Page& page);
    std::vector<OfferedCalculation> offeredProject();
    std::vector<OfferedCalculation> offeredRuns();
    QString pageCaption(const std::string& key) const;

    std::unique_ptr<WindowServices> ownServices_;
    WindowServices& services_;
    std::vector<Page> pages_;
    std::vector<Table> tables_;
    // The table window that was last in front, where it was in front after
    // the main window: the project's 加入当前页 takes it.
    QPointer<TableWindow> tableInFront_;
    std::vector<StartupStep> startupSteps_;
    // The routine's next calculation; past the end once it has ended.
    std::size_t nextStartupStep_ = 0;
    bool runningStartupSteps_ = false;
    bool activationScheduled_ = false;
    bool defaultsSet_ = false;
    bool activated_ = false;
    // The first page is not painted until its start-up calculations have run.
    bool firstPageHeld_ = false;
    // The first page's results are to be painted before the rest of the start-up.
    bool awaitingFirstPaint_ = false;
    ProjectWindow* projectWindow_ = nullptr;
    PageRuns runs_;
};
