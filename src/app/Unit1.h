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
    // With no services given the window shows real boxes and dialogs.
    explicit TForm1(WindowServices* services = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    void FormActivate();
    // The activation routine up to its calculations: the grid headings and
    // the default item of every selector.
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
    // The book of every calculation offered.
    book::Book book();
    // The book of the chosen offered calculations (all when none are
    // chosen), written as PDF or HTML by the file's suffix.
    bool exportBook(const QString& fileName, const std::vector<std::size_t>& chosen = {}, QString* error = nullptr);
    const PageRuns& pageRuns() const { return runs_; }

    bool hasActivated() const { return activated_; }

    // The project (工程): its window, which holds the open project, and the
    // submenu's commands.
    ProjectWindow* projectWindow() const { return projectWindow_; }
    void ShowProjectClick();

    // The design tables under 菜单, each opening its grid window, made when
    // first opened.
    TableWindow& openTable(std::size_t table);
    // The table's window, if it has been opened.
    TableWindow* tableWindow(std::size_t table) const;
    std::vector<QAction*> tableActions() const;

    QTabWidget* PageControl1;
    SupplyPage* TabSheet1;
    DrainagePage* TabSheet4;
    HydrantPage* TabSheet2;
    SprinklerPage* TabSheet3;
    StormPage* TabSheet5;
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
    void changeEvent(QEvent* event) override;
    // Leaving with unsaved project changes asks first (保存/不保存/取消).
    void closeEvent(QCloseEvent* event) override;

private:
    struct Page {
        PageEntry entry;
        QWidget* widget;
    };
    struct Table {
        sections::SharedDefinition definition;
        QAction* action;
        QPointer<TableWindow> window;
    };

    void buildMenu();
    void buildProjectMenu();
    void buildTableMenu();
    const Table* tableInFront() const;
    void fillRecentProjects();
    ProjectPageAccess projectPageAccess();
    void buildPages();
    QWidget* addPageHolder(const QString& caption);
    void runPageCalculations();
    void watchPageRuns();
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
    bool activated_ = false;
    ProjectWindow* projectWindow_ = nullptr;
    PageRuns runs_;
};
