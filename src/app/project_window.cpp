/*
 * Holds the open project, shows its calculations in a tree grouped by page, and loads, saves and
 * recovers its file. Edits change project_ and then go through changed(), which marks the project
 * modified, rebuilds the tree and tells listeners; loading goes through setProject() instead.
 * keyResults_ runs parallel to project_.calculations, so both must be altered at the same index
 * before the tree is rebuilt. Results not yet known are worked out in short timer slices after the
 * tree is shown. A second timer writes a recovery copy while there are unsaved changes.
 */
#include "project_window.h"

#include "book/qt/book_settings_dialog.h"
#include "project/project_file.h"
#include "ui/box_number.h"
#include "ui/window_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

const QString RecentKey = QStringLiteral("project/recent");
const QString RecoveryOfKey = QStringLiteral("project/recoveryOf");
constexpr int RecentCount = 5;
constexpr int RecoveryInterval = 60 * 1000;  // ms: a minute of work at most is lost in a crash
// Rows store their index into project_.calculations under this role; page headings store nothing,
// which is how selectedCalculation() tells them apart.
constexpr int CalculationRole = Qt::UserRole;

const WindowServices::FileDialog OpenDialog{QStringLiteral("打开工程"), QStringLiteral("工程文件(*.hcproj)")};
const WindowServices::FileDialog SaveDialog{QStringLiteral("工程另存为"), QStringLiteral("工程文件(*.hcproj)")};

QString qText(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// A path as the native bytes the plain file code takes: UTF-8 on Windows,
// the file system's own bytes elsewhere.
std::string pathBytes(const QString& path)
{
#ifdef _WIN32
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString recoveryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery.hcproj");
}

// Absolute paths make one file reached by two relative paths count once. With a, b, c, d, e
// remembered, opening c gives c, a, b, d, e, and opening f after that drops e.
void rememberRecent(const QString& path)
{
    QStringList recent = recentProjects();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > RecentCount) recent.removeLast();
    QSettings().setValue(RecentKey, recent);
}

// A name that already has a suffix is left alone, so applying this twice gives the same path as
// applying it once.
QString withExtension(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QString::fromUtf8(project::FileExtension.data()) : path;
}

}  // namespace

QStringList recentProjects()
{
    return QSettings().value(RecentKey).toStringList();
}

ProjectWindow::ProjectWindow(WindowServices& services, ProjectPageAccess pages, QWidget* parent)
    : QWidget(parent, Qt::Window),
      services_(services),
      pages_(std::move(pages)),
      keyResultTimer_(new QTimer(this)),
      recoveryTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("ProjectWindow"));
    buildControls();
    connect(recoveryTimer_, &QTimer::timeout, this, [this] { writeRecoveryCopy(); });
    recoveryTimer_->start(RecoveryInterval);
    // With a zero interval a repeating timer would fire on every pass of the event loop;
    // single-shot makes each slice ask for the next.
    keyResultTimer_->setSingleShot(true);
    connect(keyResultTimer_, &QTimer::timeout, this, [this] { computePendingKeyResults(); });
    // Must come last: it fills the tree, sets the buttons' state and starts keyResultTimer_, so
    // the controls and both timers have to exist.
    setProject({}, QString(), false);
}

void ProjectWindow::buildControls()
{
    resize(760, 440);
    Calculations = new QTreeWidget(this);
    Calculations->setObjectName(QStringLiteral("Calculations"));
    Calculations->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("结果"), QStringLiteral("备注")});
    Calculations->setRootIsDecorated(true);
    Calculations->setUniformRowHeights(true);
    Calculations->header()->resizeSection(0, 240);
    Calculations->header()->resizeSection(1, 300);
    connect(Calculations, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(Calculations, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });

    auto* buttons = new QHBoxLayout;
    // Creates a button, stores it in the given member and appends it to the row, so the order of
    // the calls below is the order on screen. The stretch before the last call pushes that button
    // to the far end.
    const auto button = [&](QPushButton*& member, const char* name, const QString& text, auto handler) {
        member = new QPushButton(text, this);
        member->setObjectName(QString::fromLatin1(name));
        connect(member, &QPushButton::clicked, this, handler);
        buttons->addWidget(member);
    };
    button(AddCurrent, "AddCurrent", QStringLiteral("加入当前页"), [this] { addCurrentPage(); });
    button(UpdateFromCurrent, "UpdateFromCurrent", QStringLiteral("用当前页更新"), [this] { updateFromCurrentPage(); });
    button(OpenOnPage, "OpenOnPage", QStringLiteral("打开到页面"), [this] { openSelected(); });
    button(Rename, "Rename", QStringLiteral("重命名"), [this] { renameSelected(); });
    button(Remove, "Remove", QStringLiteral("删除"), [this] { removeSelected(); });
    button(MoveUp, "MoveUp", QStringLiteral("上移"), [this] { moveSelected(-1); });
    button(MoveDown, "MoveDown", QStringLiteral("下移"), [this] { moveSelected(1); });
    button(Duplicate, "Duplicate", QStringLiteral("复制"), [this] { duplicateSelected(); });
    buttons->addStretch();
    button(TitleBlock, "TitleBlock", QStringLiteral("工程信息…"), [this] { editTitleBlock(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Calculations);
    layout->addLayout(buttons);
}

// ---- The project and its file ----

void ProjectWindow::setProject(project::Project project, const QString& fileName, bool modified)
{
    project_ = std::move(project);
    fileName_ = fileName;
    modified_ = modified;
    // An empty entry means not computed yet. The vector gets its size before fillList(), which
    // reads it by calculation index.
    keyResults_.assign(project_.calculations.size(), std::nullopt);
    fillList();
    updateTitle();
    emit projectChanged();
}

// To be called after an edit, once keyResults_ matches the calculations again. Rebuilding the tree
// loses the selection, so callers that want a row to stay selected call selectCalculation()
// afterwards.
void ProjectWindow::changed()
{
    modified_ = true;
    fillList();
    updateTitle();
    emit projectChanged();
}

bool ProjectWindow::newProject()
{
    if (!confirmLeaving()) return false;
    setProject({}, QString(), false);
    return true;
}

// An empty path asks the user for a file. False means that the user kept the current project,
// picked nothing, or chose a file that was refused; project_ is not replaced in these cases.
bool ProjectWindow::openProject(const QString& path)
{
    if (!confirmLeaving()) return false;
    QString chosen = path;
    if (chosen.isEmpty()) {
        const std::optional<QString> picked = services_.openFile(OpenDialog);
        if (!picked) return false;
        chosen = *picked;
    }
    std::variant<project::Refusal, project::Project> opened = shares_.openFile(pathBytes(chosen));
    if (const project::Refusal* refusal = std::get_if<project::Refusal>(&opened)) {
        services_.information(QStringLiteral("不能打开工程：") + QDir::toNativeSeparators(chosen) +
                              QStringLiteral("\r") + qText(refusal->text()));
        return false;
    }
    // Reached only after a successful read, so a refused file does not enter the recent list.
    rememberRecent(chosen);
    setProject(std::get<project::Project>(std::move(opened)), QFileInfo(chosen).absoluteFilePath(), false);
    return true;
}

// Both ways of saving end here. On failure fileName_ and modified_ keep their values, so the
// project still counts as unsaved and its recovery copy stays.
bool ProjectWindow::writeTo(const QString& path)
{
    if (std::optional<std::string> failure = project::saveProject(pathBytes(path), project_)) {
        services_.information(QStringLiteral("工程不能保存：") + QDir::toNativeSeparators(path) + QStringLiteral("\r") +
                              qText(*failure));
        return false;
    }
    rememberRecent(path);
    fileName_ = QFileInfo(path).absoluteFilePath();
    modified_ = false;
    // The saved file now holds everything the copy did; left in place, the copy would be offered
    // at the next start as unsaved work.
    removeRecoveryCopy();
    updateTitle();
    emit projectChanged();
    return true;
}

bool ProjectWindow::saveProject()
{
    if (fileName_.isEmpty()) return saveProjectAs();
    return writeTo(fileName_);
}

bool ProjectWindow::saveProjectAs()
{
    // The question about replacing a file is asked for the name with its extension added, because
    // that is the file writeTo() will write, not the bare name typed.
    const std::optional<QString> chosen = services_.saveFile(SaveDialog, [this](const QString& name) {
        const QString path = withExtension(name);
        return !QFileInfo::exists(path) ||
               services_.confirm(QDir::toNativeSeparators(path) + QStringLiteral(" 已存在，要替换它吗？"));
    });
    if (!chosen) return false;
    return writeTo(withExtension(*chosen));
}

// True means the caller may replace or drop the project.
bool ProjectWindow::confirmLeaving()
{
    if (!modified_) return true;
    const QString name = fileName_.isEmpty() ? QStringLiteral("未命名工程") : QFileInfo(fileName_).fileName();
    switch (services_.choose(QStringLiteral("工程“%1”已修改，要保存吗？").arg(name),
                             {QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")})) {
    // Leaving depends on the save itself: a failed write or a cancelled file dialog returns false
    // and the project stays open.
    case 0: return saveProject();
    // Declining to save also gives up the recovery copy, so the abandoned changes are not offered
    // again at the next start.
    case 1: removeRecoveryCopy(); return true;
    default: return false;
    }
}

// ---- The recovery copy ----

void ProjectWindow::writeRecoveryCopy()
{
    if (!modified_) return;
    const QString path = recoveryFile();
    QDir().mkpath(QFileInfo(path).path());
    // saveProject() returns a failure text, so an empty result is success. The original's path is
    // recorded only then, to go with the copy just written; it is empty for a project that has
    // never been saved.
    if (!project::saveProject(pathBytes(path), project_)) QSettings().setValue(RecoveryOfKey, fileName_);
}

void ProjectWindow::removeRecoveryCopy()
{
    QFile::remove(recoveryFile());
    QFile::remove(recoveryFile() + QStringLiteral("~"));
    QSettings().remove(RecoveryOfKey);
}

bool ProjectWindow::hasRecoveryCopy()
{
    return QFileInfo::exists(recoveryFile());
}

void ProjectWindow::offerRecoveryCopy()
{
    const QString path = recoveryFile();
    if (!QFileInfo::exists(path)) return;
    // An answer other than these two leaves the copy on disk, to be offered again next time.
    const int answer = services_.choose(QStringLiteral("上次程序没有正常退出，留下了未保存的工程。要恢复它吗？"),
                                        {QStringLiteral("恢复"), QStringLiteral("丢弃")});
    std::variant<project::Refusal, project::Project> recovered = shares_.openFile(pathBytes(path));
    if (answer == 0 && std::holds_alternative<project::Project>(recovered)) {
        // The project gets back its original path and is marked modified, so saving goes to the
        // original file and not to the recovery file. The copy itself stays until the project is
        // saved or its changes are declined, which covers a second crash.
        setProject(std::get<project::Project>(std::move(recovered)), QSettings().value(RecoveryOfKey).toString(), true);
        show();
        raise();
        return;
    }
    // Discarded, or a copy that cannot be read (cut short by the crash itself).
    if (answer == 1 || answer == 0) removeRecoveryCopy();
}

// ---- The title block ----

void ProjectWindow::editTitleBlock()
{
    const project::TitleBlock& title = project_.title;
    book::BookSettingsDialog dialog({title.project, title.subproject, title.designer, title.checker, title.date}, this);
    dialog.setWindowTitle(QStringLiteral("工程信息"));
    if (dialog.exec() != QDialog::Accepted) return;
    const book::BookProject edited = dialog.project();
    // Starting from the current title block keeps whatever fields it has beyond the five edited
    // here. The dialog calls the subproject system.
    project::TitleBlock changedTitle = title;
    changedTitle.project = edited.project;
    changedTitle.subproject = edited.system;
    changedTitle.designer = edited.designer;
    changedTitle.checker = edited.checker;
    changedTitle.date = edited.date;
    setTitleBlock(changedTitle);
}

void ProjectWindow::setTitleBlock(const project::TitleBlock& title)
{
    // Accepting the dialog without an edit must not mark the project modified.
    if (title == project_.title) return;
    project_.title = title;
    changed();
}

// ---- The calculations ----

std::optional<QString> ProjectWindow::askName(const QString& title, const QString& name)
{
    // Cancelling and entering only blanks both count as no name; otherwise the surrounding blanks
    // are cut off.
    const std::optional<QString> answer = services_.askText(title, QStringLiteral("名称："), name);
    if (!answer || answer->trimmed().isEmpty()) return std::nullopt;
    return answer->trimmed();
}

void ProjectWindow::addCurrentPage()
{
    const std::string page = pages_.currentPage();
    const project::PageShare* share = shares_.find(page);
    // A null input means the page has nothing to store yet, for example a sprinkler page with no
    // data file open.
    project::Json input = pages_.currentInput();
    if (!share || input.is_null()) {
        services_.information(QStringLiteral("当前页还没有可以加入工程的输入（自动喷洒：先打开数据文件）。"));
        return;
    }
    // The suggested name is the page's caption plus the count of its calculations and one: with
    // two already there it ends in 3.
    const std::size_t sameKind = static_cast<std::size_t>(std::count_if(
        project_.calculations.begin(), project_.calculations.end(),
        [&](const project::Calculation& calculation) { return calculation.page == page; }));
    const std::optional<QString> name =
        askName(QStringLiteral("加入当前页"), qText(std::string(share->caption)) + QString::number(sameKind + 1));
    if (!name) return;
    project_.calculations.push_back(shares_.calculation(page, name->toStdString(), std::move(input)));
    // The calculation has to be in the project first, since computedKeyResult() looks it up by
    // index. Computing it here means the new row shows its result at once, not the placeholder.
    keyResults_.push_back(computedKeyResult(project_.calculations.size() - 1));
    changed();
    selectCalculation(project_.calculations.size() - 1);
}

void ProjectWindow::updateFromCurrentPage()
{
    const std::optional<std::size_t> index = selectedCalculation();
    if (!index) return;
    project::Calculation& calculation = project_.calculations[*index];
    // The stored input belongs to one kind of page; merging another page's keys into it would mix
    // two calculations.
    if (pages_.currentPage() != calculation.page) {
        const project::PageShare* share = shares_.find(calculation.page);
        services_.information(QStringLiteral("请先切换到页面“%1”。").arg(qText(std::string(share ? share->caption : ""))));
        return;
    }
    project::Json input = pages_.currentInput();
    if (input.is_null()) return;
    // Keys a newer program stored and this page does not know stay.
    for (auto& [key, value] : input.items()) calculation.input[key] = value;
    // The cached result belongs to the old input, and the timer skips entries that are filled, so
    // it has to be replaced here.
    keyResults_[*index] = computedKeyResult(*index);
    changed();
    selectCalculation(*index);
}

void ProjectWindow::openSelected()
{
    // Also runs on a double-click, where a page heading yields no index and nothing happens.
    if (const std::optional<std::size_t> index = selectedCalculation())
        pages_.openOnPage(project_.calculations[*index]);
}

void ProjectWindow::renameSelected()
{
    const std::optional<std::size_t> index = selectedCalculation();
    if (!index) return;
    project::Calculation& calculation = project_.calculations[*index];
    const std::optional<QString> name = askName(QStringLiteral("重命名"), qText(calculation.name));
    // An unchanged name returns early, so the project is not marked modified.
    if (!name || name->toStdString() == calculation.name) return;
    calculation.name = name->toStdString();
    changed();
    selectCalculation(*index);
}

void ProjectWindow::removeSelected()
{
    const std::optional<std::size_t> index = selectedCalculation();
    if (!index) return;
    if (!services_.confirm(QStringLiteral("删除计算项“%1”？").arg(qText(project_.calculations[*index].name)))) return;
    // The same index is erased from both vectors; otherwise every later row would show its
    // neighbour's result. No row is selected again afterwards.
    project_.calculations.erase(project_.calculations.begin() + static_cast<std::ptrdiff_t>(*index));
    keyResults_.erase(keyResults_.begin() + static_cast<std::ptrdiff_t>(*index));
    changed();
}

// The list shows a page's calculations together, so a move passes the next
// calculation of the same page.
void ProjectWindow::moveSelected(int steps)
{
    const std::optional<std::size_t> index = selectedCalculation();
    if (!index) return;
    const std::string& page = project_.calculations[*index].page;
    std::ptrdiff_t other = static_cast<std::ptrdiff_t>(*index);
    // Steps over calculations of other pages. With pages A, B, A, moving index 2 up passes B at 1
    // and stops at 0; entries 0 and 2 are swapped and B keeps its place.
    do {
        other += steps;
    } while (other >= 0 && other < static_cast<std::ptrdiff_t>(project_.calculations.size()) &&
             project_.calculations[static_cast<std::size_t>(other)].page != page);
    // Running off either end means the calculation is already first or last of its page, so
    // nothing changes.
    if (other < 0 || other >= static_cast<std::ptrdiff_t>(project_.calculations.size())) return;
    std::swap(project_.calculations[*index], project_.calculations[static_cast<std::size_t>(other)]);
    std::swap(keyResults_[*index], keyResults_[static_cast<std::size_t>(other)]);
    changed();
    selectCalculation(static_cast<std::size_t>(other));
}

void ProjectWindow::duplicateSelected()
{
    const std::optional<std::size_t> index = selectedCalculation();
    if (!index) return;
    // Taken as a separate copy because the insertion below may move the vector's elements.
    project::Calculation copy = project_.calculations[*index];
    copy.name += "（副本）";
    const auto at = static_cast<std::ptrdiff_t>(*index) + 1;
    project_.calculations.insert(project_.calculations.begin() + at, std::move(copy));
    // The input is the same, so the result is carried over without computing. One still pending is
    // copied as pending, and the timer fills in both.
    keyResults_.insert(keyResults_.begin() + at, keyResults_[*index]);
    changed();
    selectCalculation(*index + 1);
}

// ---- The list ----

std::string ProjectWindow::computedKeyResult(std::size_t index) const
{
    // Runs the page's own calculation in full, which is why results are cached and not recomputed
    // for each rebuild of the list.
    return shares_.compute(project_.calculations[index], regionalDecimalSeparator().toStdString()).keyResult;
}

// Computes on first request and keeps the answer. An index past the end gives an empty text.
QString ProjectWindow::keyResult(std::size_t index)
{
    if (index >= keyResults_.size()) return QString();
    if (!keyResults_[index]) keyResults_[index] = computedKeyResult(index);
    return qText(*keyResults_[index]);
}

// Works through the missing results in index order without freezing the window. Entries filled by
// an earlier slice or by an edit are skipped, so each slice resumes where work remains.
void ProjectWindow::computePendingKeyResults()
{
    constexpr auto Slice = std::chrono::milliseconds(30);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t index = 0; index < keyResults_.size(); ++index) {
        if (keyResults_[index]) continue;
        // The time is checked before a calculation and not during it, so one long calculation can
        // overrun the 30 ms. The zero-interval timer then lets the event loop handle input and
        // painting before the next slice.
        if (std::chrono::steady_clock::now() - start > Slice) {
            keyResultTimer_->start(0);
            return;
        }
        items_[index]->setText(1, keyResult(index));
    }
}

void ProjectWindow::fillList()
{
    // Holds back repainting until the whole tree is rebuilt.
    Calculations->setUpdatesEnabled(false);
    // Clearing deletes the rows, so the pointers in items_ are dead from here on and are reset
    // before the timer can use them.
    Calculations->clear();
    items_.assign(project_.calculations.size(), nullptr);
    // The shares set the order of the groups, and the project sets the order within each. With
    // shares A, B and calculations B, A, B, group A lists index 1 and group B lists 0 and 2. A
    // page without calculations gets no heading.
    for (const project::PageShare& share : shares_.shares()) {
        QTreeWidgetItem* group = nullptr;
        for (std::size_t index = 0; index < project_.calculations.size(); ++index) {
            const project::Calculation& calculation = project_.calculations[index];
            if (calculation.page != share.key) continue;
            if (!group) {
                group = new QTreeWidgetItem(Calculations, {qText(std::string(share.caption))});
                // Enabled but not selectable, so a heading cannot become the target of the
                // buttons.
                group->setFlags(Qt::ItemIsEnabled);
                group->setFirstColumnSpanned(true);
            }
            const QString result = keyResults_[index] ? qText(*keyResults_[index]) : QStringLiteral("计算中…");
            auto* item = new QTreeWidgetItem(group, {qText(calculation.name), result, qText(calculation.note)});
            item->setData(0, CalculationRole, static_cast<qulonglong>(index));
            items_[index] = item;
        }
    }
    Calculations->expandAll();
    Calculations->setUpdatesEnabled(true);
    updateButtons();
    // Started on every rebuild; if nothing is pending, the pass ends without doing anything.
    // Waiting for the event loop lets the rows appear before the computing begins.
    keyResultTimer_->start(0);
}

std::optional<std::size_t> ProjectWindow::selectedCalculation() const
{
    const QList<QTreeWidgetItem*> selected = Calculations->selectedItems();
    // A row without a stored index is a page heading and counts as no selection.
    if (selected.isEmpty() || !selected.first()->data(0, CalculationRole).isValid()) return std::nullopt;
    return static_cast<std::size_t>(selected.first()->data(0, CalculationRole).toULongLong());
}

// Finds the row by its stored index, because grouping by page makes a row's position differ from
// its place in the project. Selecting it also refreshes the buttons through the selection signal.
void ProjectWindow::selectCalculation(std::size_t index)
{
    for (int group = 0; group < Calculations->topLevelItemCount(); ++group) {
        QTreeWidgetItem* page = Calculations->topLevelItem(group);
        for (int child = 0; child < page->childCount(); ++child) {
            if (page->child(child)->data(0, CalculationRole).toULongLong() == index) {
                Calculations->setCurrentItem(page->child(child));
                return;
            }
        }
    }
}

void ProjectWindow::updateTitle()
{
    const QString name = fileName_.isEmpty() ? QStringLiteral("未命名") : QFileInfo(fileName_).completeBaseName();
    // Qt shows its modified mark at [*] when setWindowModified(true) is set and hides the
    // placeholder otherwise.
    setWindowTitle(QStringLiteral("工程 - %1[*]").arg(name));
    setWindowModified(modified_);
}

void ProjectWindow::updateButtons()
{
    // These commands act on one calculation, so they are off when none is selected. Adding the
    // current page and editing the title block need no selection and are left out.
    const bool chosen = selectedCalculation().has_value();
    for (QPushButton* button : {UpdateFromCurrent, OpenOnPage, Rename, Remove, MoveUp, MoveDown, Duplicate})
        button->setEnabled(chosen);
}
