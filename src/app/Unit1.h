#pragma once

#include <QMainWindow>

#include "book/core/book_builder.h"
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
    // The calculation book: its title block's fields, its export to PDF or
    // HTML with a choice of calculations, and its printing with a preview.
    void BookSettingsClick();
    void ExportBookClick();
    void PrintBookClick();

    // The book of every page calculation run since start (each its page's
    // last run), in the order of the pages, with the remembered title block.
    book::Book book() const;
    // The book of the chosen sections (all when none are named) with the
    // remembered title block, written as PDF or HTML by the file's suffix.
    bool exportBook(const QString& fileName, const std::vector<std::string>& sections = {},
                    QString* error = nullptr) const;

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

    std::unique_ptr<WindowServices> ownServices_;
    WindowServices& services_;
    std::vector<Page> pages_;
    std::vector<Table> tables_;
    // The table window that was last in front, where it was in front after
    // the main window: the project's 加入当前页 takes it.
    QPointer<TableWindow> tableInFront_;
    bool activated_ = false;
    ProjectWindow* projectWindow_ = nullptr;
};
