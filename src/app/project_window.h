#pragma once

#include "project/project_model.h"
#include "project/project_pages.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class WindowServices;

// How the project window reaches the main window's pages.
struct ProjectPageAccess {
    // The page in front: its word in the list of pages, and its input as
    // the project keeps it (null when it has nothing to keep yet).
    std::function<std::string()> currentPage;
    std::function<project::Json()> currentInput;
    // Brings a calculation's page to the front, fills its controls with the
    // stored input and computes, exactly as if typed.
    std::function<void(const project::Calculation& calculation)> openOnPage;
};

// The window 工程: the open project's calculations grouped by page, each with
// its name and its key result as the page shows it, and the commands on
// them. It holds the open project: the 工程 submenu's commands (new, open,
// save, save as) work on it, the title shows its name and "*" while it has
// unsaved changes, and a recovery copy of unsaved changes is written every
// minute. Non-modal: the pages stay in use while it is open.
class ProjectWindow : public QWidget {
    Q_OBJECT
public:
    ProjectWindow(WindowServices& services, ProjectPageAccess pages, QWidget* parent = nullptr);

    // The submenu's commands; each false when the user cancelled or it failed.
    bool newProject();
    bool openProject(const QString& path = QString());  // asks for the file when none is given
    bool saveProject();
    bool saveProjectAs();
    // Before the project is closed: with unsaved changes asks 保存, 不保存 or
    // 取消; true to go on.
    bool confirmLeaving();
    // After a clean exit: no recovery copy is left.
    static void removeRecoveryCopy();
    // A run that did not end cleanly left a recovery copy.
    static bool hasRecoveryCopy();
    // At start-up: a recovery copy left by a run that did not end cleanly is
    // offered (恢复, 丢弃).
    void offerRecoveryCopy();
    void writeRecoveryCopy();

    // The project's title block (the calculation book's), edited in the
    // book's own dialog.
    void editTitleBlock();
    void setTitleBlock(const project::TitleBlock& title);

    // The calculation commands.
    void addCurrentPage();
    void updateFromCurrentPage();
    void openSelected();
    void renameSelected();
    void removeSelected();
    void moveSelected(int steps);
    void duplicateSelected();

    const project::Project& project() const { return project_; }
    const QString& fileName() const { return fileName_; }
    bool isProjectModified() const { return modified_; }
    // A project is open once it has a file or a calculation: the book then
    // offers the project's calculations in place of the page runs.
    bool isProjectOpen() const { return !fileName_.isEmpty() || !project_.calculations.empty(); }
    // The calculation chosen in the list, as its place in the project.
    std::optional<std::size_t> selectedCalculation() const;
    void selectCalculation(std::size_t index);
    // The key result of a calculation, computed now if the list has not yet
    // come to it.
    QString keyResult(std::size_t index);

    QTreeWidget* Calculations;
    QPushButton* AddCurrent;
    QPushButton* UpdateFromCurrent;
    QPushButton* OpenOnPage;
    QPushButton* Rename;
    QPushButton* Remove;
    QPushButton* MoveUp;
    QPushButton* MoveDown;
    QPushButton* Duplicate;
    QPushButton* TitleBlock;

signals:
    // The project, its name or its recent list changed.
    void projectChanged();

private:
    void buildControls();
    void setProject(project::Project project, const QString& fileName, bool modified);
    void changed();
    std::string computedKeyResult(std::size_t index) const;
    // Computes the key results the list still lacks, a slice at a time, so
    // that a large project lists at once and its results fill in.
    void computePendingKeyResults();
    void fillList();
    void updateTitle();
    void updateButtons();
    bool writeTo(const QString& path);
    std::optional<QString> askName(const QString& title, const QString& name);

    WindowServices& services_;
    ProjectPageAccess pages_;
    project::ProjectPages shares_;
    project::Project project_;
    std::vector<std::optional<std::string>> keyResults_;
    std::vector<QTreeWidgetItem*> items_;  // by calculation
    QTimer* keyResultTimer_;
    QString fileName_;
    bool modified_ = false;
    QTimer* recoveryTimer_;
};

// The projects opened or saved last, newest first, at most five.
QStringList recentProjects();
