/*
 * Drives the window's controls and services through Qt Test: copying from grids and memos, the
 * folders file dialogs start in, message boxes, row heights, the settings file, greyed results and
 * cell painting. A test builds a bare page through the form helpers, or a whole TForm1 on
 * ScriptedServices, then compares what the clipboard, settings or pixels hold. A modal box blocks
 * its caller, so such tests queue a handler with whenModalShows first and read what it captured
 * after the call returns. Settings and clipboard are shared by the whole process: initTestCase
 * sends the settings to a temporary folder, and init resets both before each test.
 */
#include "app/Unit1.h"
#include "drainage/drainage_command.h"
#include "hydrant/hydrant_command.h"
#include "storm/storm_command.h"
#include "supply/supply_command.h"
#include "tests/support/scripted_services.h"
#include "ui/dialog_folders.h"
#include "ui/examples_folder.h"
#include "ui/form_builder.h"
#include "ui/grid_rows.h"
#include "ui/outcome_view.h"
#include "ui/qt_translation.h"
#include "ui/qt_window_services.h"
#include "ui/report_view.h"
#include "ui/result_copy.h"
#include "ui/settings_file.h"
#include "ui/stale_results.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#endif

// Qt Test runs the private slots in the order declared. A slot ending in _data supplies the rows
// of the slot it is named after, and init runs again before each row.
class TestUi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void outcomesNameTheirPagesControls();
    void standardButtonsSpeakChinese();
    void programTextsStayAsTheyAre();

    void gridCopiesSelectedRectangle_data();
    void gridCopiesSelectedRectangle();
    void gridCopiesWholeTable();
    void gridCopyKeepsClipboardWhenNothingSelected();
    void memoCopiesSelectedText_data();
    void memoCopiesSelectedText();
    void readOnlyBoxCopies();
    void everyGridAndMemoOfTheWindowOffersCopy();

    void dialogFolderRememberedPerDialog();
    void dialogFolderForgottenWhenGone();
    void fileDialogsOpenWhereLastChosen();
    void examplesFolderBesideOrUnderThePrefix_data();
    void examplesFolderBesideOrUnderThePrefix();

    void boxesLeaveRoomForTheirTitle_data();
    void boxesLeaveRoomForTheirTitle();

    void rowHeightWholeInDevicePixels_data();
    void rowHeightWholeInDevicePixels();

    void settingsFileOnlyWhereItIsARegularFile_data();
    void settingsFileOnlyWhereItIsARegularFile();
    void resultsGreyedUntilComputedAgain();
    void gridCellsPaintAsTheStyleDoes_data();
    void gridCellsPaintAsTheStyleDoes();

private:
    // Holds the settings for the whole run. The settings file test points QSettings back here when
    // it ends.
    QTemporaryDir settingsFolder_;
    // Shared by the tests and not emptied between them, so each works in subfolders of its own
    // choosing and must bear with files already there.
    QTemporaryDir files_;
};

namespace {

// Runs `handle` on the modal window once the event loop shows it.
void whenModalShows(const std::function<void(QWidget*)>& handle)
{
    // The timer is queued before the modal exists and fires inside the modal's own event loop. The
    // handler is copied into it because this function has returned by then. A handler has to close
    // the modal, or the call that opened it never returns.
    QTimer::singleShot(0, qApp, [handle] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        handle(modal);
    });
}

// Makes the missing parent folders and a three-byte file, and returns its absolute path, or an
// empty string when the file can't be opened.
QString createFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("0\r\n");
    return QFileInfo(path).absoluteFilePath();
}

// Three columns by ten rows, with the headings as ordinary cells of row 0. setCell takes the
// column before the row, so (2, 1) is the 456.78 under the third heading. Rows 3 to 9 stay
// unwritten, and the copy tests count on that.
QTableWidget* filledGrid(QWidget* parent)
{
    QTableWidget* grid = form::grid(parent, "StringGrid1", {0, 0, 273, 265}, 3, 10, 88, 25);
    form::setCell(grid, 0, 0, QStringLiteral("管径(mm)"));
    form::setCell(grid, 1, 0, QStringLiteral("流速V(m/s)"));
    form::setCell(grid, 2, 0, QStringLiteral("坡降i(pa/m)"));
    form::setCell(grid, 0, 1, QStringLiteral("15"));
    form::setCell(grid, 1, 1, QStringLiteral("1.23"));
    form::setCell(grid, 2, 1, QStringLiteral("456.78"));
    form::setCell(grid, 0, 2, QStringLiteral("20"));
    form::setCell(grid, 2, 2, QStringLiteral("99.10"));  // column 1 of row 2 is never written
    return grid;
}

// Gives null when the control has no action of that name, which is what the test over the whole
// window checks for.
QAction* action(QWidget* control, const char* name)
{
    return control->findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

void TestUi::initTestCase()
{
    QVERIFY(settingsFolder_.isValid());
    QVERIFY(files_.isValid());
    // These two names pick the settings that a plain QSettings() opens, so they are set before the
    // first one is made. The settings file test builds its expected path from them too.
    QCoreApplication::setOrganizationName(QStringLiteral("hydrocalc-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_ui"));
    // Redirects the settings file on Unix. On Windows the native format is the registry, which
    // setPath doesn't move, and there the names above keep the tests' keys apart.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
    QVERIFY2(form::installQtChinese(*qApp), "Qt's zh_CN translation (qt6-translations-l10n) is not installed");
}

void TestUi::init()
{
    // Without this, a folder remembered by one test would be the starting folder of the next.
    QSettings().clear();
    // A known text, so that a test can tell a copy that did nothing from one that replaced the
    // clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

// Every output of a page's commands names a control of the page; a name that
// matches none is found and named, where the page would otherwise skip it.
void TestUi::outcomesNameTheirPagesControls()
{
    ScriptedServices services;
    TForm1 window(&services);
    // The commands run on default inputs, as only the names of their outputs matter here.
    // TabSheet5 stands twice because two commands write to that page.
    const std::pair<const char*, command::Outcome> pages[] = {
        {"TabSheet1", supply::SupplyCommand({})},
        {"TabSheet4", drainage::DrainageCommand({})},
        {"TabSheet2", hydrant::HydrantCommand({})},
        {"TabSheet5", storm::StormRainfallCommand({})},
        {"TabSheet5", storm::StormSewerCommand({})},
    };
    for (const auto& [name, outcome] : pages) {
        const QWidget* page = window.findChild<QWidget*>(name);
        QVERIFY(page);
        // An outcome with no outputs would pass the next check without testing a name.
        QVERIFY(!outcome.outputs.empty());
        QCOMPARE(unknownControls(*page, outcome), QStringList());
    }
    command::Outcome misspelt = supply::SupplyCommand({});
    // The same wrong name is written twice and expected once, so the check has to report a name
    // without repeats.
    misspelt.text("Edj9", "5.00");
    misspelt.text("Edj9", "5.00");
    QCOMPARE(unknownControls(*window.findChild<QWidget*>("TabSheet1"), misspelt), QStringList{"Edj9"});
}

void TestUi::standardButtonsSpeakChinese()
{
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), "确定");
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), "取消");
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    // Only the start is compared, because Qt's translation can add a shortcut key after the word.
    QVERIFY(box.button(QMessageBox::Yes)->text().startsWith("是"));
    QVERIFY(box.button(QMessageBox::No)->text().startsWith("否"));
}

void TestUi::programTextsStayAsTheyAre()
{
    QString title;
    QString text;
    // The handler captures by reference, which holds because confirm doesn't return until the box
    // is closed. Clicking No is what makes confirm give false below.
    whenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    QtWindowServices services(nullptr);
    QVERIFY(!services.confirm(QStringLiteral("文件已存在，是否覆盖？")));
    QCOMPARE(title, "Confirm");
    QCOMPARE(text, "文件已存在，是否覆盖？");
}

void TestUi::gridCopiesSelectedRectangle_data()
{
    QTest::addColumn<QTableWidgetSelectionRange>("selection");
    QTest::addColumn<QString>("copied");
    // A selection range is top, left, bottom, right, so rows come first, the reverse of setCell.
    // The column case (0, 2, 2, 2) is column 2 over rows 0 to 2.
    QTest::newRow("one cell") << QTableWidgetSelectionRange(1, 1, 1, 1) << "1.23";
    QTest::newRow("a row") << QTableWidgetSelectionRange(0, 0, 0, 2) << "管径(mm)\t流速V(m/s)\t坡降i(pa/m)";
    QTest::newRow("a column") << QTableWidgetSelectionRange(0, 2, 2, 2) << "坡降i(pa/m)\n456.78\n99.10";
    // An unwritten cell still gets its tab: row 2 gives 20, an empty field and 99.10, and the
    // untouched row 3 gives two tabs with nothing around them.
    QTest::newRow("cells never written are empty fields")
        << QTableWidgetSelectionRange(1, 0, 3, 2) << "15\t1.23\t456.78\n20\t\t99.10\n\t\t";
}

void TestUi::gridCopiesSelectedRectangle()
{
    QFETCH(QTableWidgetSelectionRange, selection);
    QFETCH(QString, copied);
    QWidget page;
    QTableWidget* grid = filledGrid(&page);
    // The key press further down needs a shown window that can take focus.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    grid->setRangeSelected(selection, true);
    QCOMPARE(form::selectedCellsText(grid), copied);

    action(grid, form::CopyActionName)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);

    // Emptied so that the shortcut has to fill the clipboard itself; the text left by the action
    // would otherwise satisfy the check.
    QGuiApplication::clipboard()->clear();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestUi::gridCopiesWholeTable()
{
    QWidget page;
    QTableWidget* grid = filledGrid(&page);
    // The three written rows are followed by seven empty ones to make the grid's ten, each a line
    // feed and two tabs.
    const QString rows = QStringLiteral("管径(mm)\t流速V(m/s)\t坡降i(pa/m)\n15\t1.23\t456.78\n20\t\t99.10") +
                         QStringLiteral("\n\t\t").repeated(7);

    // Nothing is selected here, so copying the whole table can't depend on a selection.
    action(grid, form::CopyAllActionName)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), rows);

    action(grid, form::SelectAllActionName)->trigger();
    action(grid, form::CopyActionName)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), rows);

    // With this context menu policy Qt lists the widget's actions in the order they were added, so
    // their order is the order of the menu.
    const QStringList menu{grid->actions()[0]->text(), grid->actions()[1]->text(), grid->actions()[2]->text()};
    QCOMPARE(menu, QStringList({"复制", "全选", "复制整表"}));
    QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestUi::gridCopyKeepsClipboardWhenNothingSelected()
{
    QWidget page;
    QTableWidget* grid = filledGrid(&page);
    // Copying with no selection must leave the text that init put there, not replace it with an
    // empty one.
    action(grid, form::CopyActionName)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), "before");
}

void TestUi::memoCopiesSelectedText_data()
{
    QTest::addColumn<bool>("compact");
    QTest::newRow("memo") << false;
    QTest::newRow("compact memo") << true;
}

void TestUi::memoCopiesSelectedText()
{
    QFETCH(bool, compact);
    QWidget page;
    const QStringList lines{QStringLiteral("暴雨强度q=  1.23"), QStringLiteral("流量Q=  4.56")};
    QWidget* control = nullptr;
    // QTextEdit and QPlainTextEdit share no base class that offers a text cursor. The control is
    // therefore held as a QWidget, the cursor is made through this function, and compact decides
    // the cast back.
    std::function<QTextCursor()> cursor;
    if (compact) {
        QTextEdit* memo = form::compactMemo(&page, "Memo2", {0, 0, 273, 136}, form::songtiFont(14), 18);
        form::setMemoLines(memo, lines);
        cursor = [memo] { return QTextCursor(memo->document()); };
        control = memo;
    } else {
        QPlainTextEdit* memo = form::memo(&page, "Memo4", {0, 0, 605, 280}, form::songtiFont(12), true);
        form::setMemoLines(memo, lines);
        cursor = [memo] { return QTextCursor(memo->document()); };
        control = memo;
    }
    // "1.23\n流量" across the line break: the first line's last four
    // characters and the next line's first two.
    QTextCursor selection = cursor();
    // The first line has 12 characters, so the selection runs from 8 to 15: four characters, the
    // line break counted as one, and two more.
    selection.setPosition(lines[0].size() - 4);
    selection.setPosition(lines[0].size() + 3, QTextCursor::KeepAnchor);
    if (compact)
        static_cast<QTextEdit*>(control)->setTextCursor(selection);
    else
        static_cast<QPlainTextEdit*>(control)->setTextCursor(selection);
    // A text cursor reports a paragraph break as U+2029, while the clipboard has to carry a plain
    // line feed.
    const QString copied = QStringLiteral("1.23\n流量");

    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    control->setFocus();
    QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);

    QGuiApplication::clipboard()->clear();
    action(control, form::CopyActionName)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);

    // The whole text comes back with line feeds between the lines and none after the last.
    action(control, form::SelectAllActionName)->trigger();
    action(control, form::CopyActionName)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), lines.join('\n'));
}

void TestUi::readOnlyBoxCopies()
{
    QWidget page;
    QLineEdit* box = form::editBox(&page, "Edw6", QStringLiteral("12.34"), {0, 0, 227, 21}, true);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), "12.34");
    // The text is still selected from Ctrl+A, so a box that accepted edits would lose it to this
    // cut.
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(box->text(), "12.34");
}

void TestUi::everyGridAndMemoOfTheWindowOffersCopy()
{
    ScriptedServices services;
    TForm1 window(&services);
    // Gathered by type from the whole window, so a grid or memo added later is checked without a
    // change here. The minimum count below stops the loop from passing on an empty list.
    QList<QWidget*> controls;
    for (QWidget* grid : window.findChildren<QTableWidget*>()) controls << grid;
    for (QWidget* memo : window.findChildren<QPlainTextEdit*>()) controls << memo;
    for (QWidget* memo : window.findChildren<QTextEdit*>()) controls << memo;
    for (QWidget* report : window.findChildren<ReportView*>()) controls << report;
    QVERIFY(controls.size() >= 6);  // two grids, three memos and the report view
    for (QWidget* control : controls)
        QVERIFY2(action(control, form::CopyActionName), qPrintable(control->objectName()));
}

void TestUi::dialogFolderRememberedPerDialog()
{
    const QString data = createFile(files_.filePath(QStringLiteral("数据/network.txt")));
    const QString report = createFile(files_.filePath(QStringLiteral("reports/result.dat")));
    const QString openTitle = QStringLiteral("打开数据文件");
    const QString saveTitle = QStringLiteral("计算结果保存为");
    {
        // Its scope ends before nextRun is made, so what nextRun knows can only have come through
        // the settings, as after a restart.
        DialogFolders firstRun;
        QCOMPARE(firstRun.startFolder(openTitle), QString());
        firstRun.remember(openTitle, data);
        firstRun.remember(saveTitle, report);
    }
    DialogFolders nextRun;
    QCOMPARE(nextRun.startFolder(openTitle), QFileInfo(data).absolutePath());
    QCOMPARE(nextRun.startFolder(saveTitle), QFileInfo(report).absolutePath());
    // Folders are stored under the dialog's title, so a title not used before has none and gives
    // an empty string.
    QCOMPARE(nextRun.startFolder(QStringLiteral("另一个对话框")), QString());
    // Only the folder is kept, never the file.
    QVERIFY(!QSettings().value(QStringLiteral("dialogFolders/") + openTitle).toString().endsWith("network.txt"));
}

void TestUi::dialogFolderForgottenWhenGone()
{
    // A folder of its own, because it is deleted before the question is asked. The remembered path
    // is still in the settings then, and startFolder must not hand it out.
    QTemporaryDir gone;
    const QString data = createFile(gone.filePath(QStringLiteral("network.txt")));
    DialogFolders().remember(QStringLiteral("打开数据文件"), data);
    QVERIFY(gone.remove());
    QCOMPARE(DialogFolders().startFolder(QStringLiteral("打开数据文件")), QString());
}

void TestUi::fileDialogsOpenWhereLastChosen()
{
    const QString data = createFile(files_.filePath(QStringLiteral("networks/network.txt")));
    const QString report = files_.filePath(QStringLiteral("reports/result.dat"));
    // A file to be saved need not exist, but its folder must for the dialog to start there next
    // time.
    QDir().mkpath(QFileInfo(report).absolutePath());
    const WindowServices::FileDialog open{QStringLiteral("打开数据文件"), QStringLiteral("数据文件(*.txt)")};
    const WindowServices::FileDialog save{QStringLiteral("计算结果保存为"), QStringLiteral("数据文件(*.dat)")};
    QStringList startFolders;
    // Queues the answer for one dialog, so it is called once before each open or save.
    auto choose = [&](const QString& path) {
        whenModalShows([&startFolders, path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // Read before selectFile, which can itself move the dialog to the folder of the path
            // it is given.
            startFolders << dialog->directory().absolutePath();
            dialog->selectFile(path);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so it
            // still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
    };
    auto accept = [](const QString&) { return true; };
    {
        QtWindowServices firstRun(nullptr);
        choose(data);
        QCOMPARE(firstRun.openFile(open), data);
        choose(report);
        QCOMPARE(firstRun.saveFile(save, accept), report);
    }
    QtWindowServices nextRun(nullptr);
    choose(data);
    QCOMPARE(nextRun.openFile(open), data);
    choose(report);
    QCOMPARE(nextRun.saveFile(save, accept), report);
    // Entries 0 and 1 come from the first run, which had nothing remembered, so they are not
    // compared. Entries 2 and 3 are the second run's.
    QCOMPARE(startFolders.size(), 4);
    QCOMPARE(startFolders[2], QFileInfo(data).absolutePath());
    QCOMPARE(startFolders[3], QFileInfo(report).absolutePath());

    // A dialog given its folder (the examples) opens there, and leaves the
    // folder last chosen as it was.
    const QString example = createFile(files_.filePath(QStringLiteral("examples/example.txt")));
    // Has the same title as the ordinary open dialog and so shares its remembered folder. Choosing
    // the example would overwrite the networks folder if a dialog with a given folder were
    // remembered.
    const WindowServices::FileDialog examples{QStringLiteral("打开数据文件"), QStringLiteral("数据文件(*.txt)"),
                                              QFileInfo(example).absolutePath()};
    choose(example);
    QCOMPARE(nextRun.openFile(examples), example);
    QCOMPARE(startFolders.last(), QFileInfo(example).absolutePath());
    QCOMPARE(DialogFolders().startFolder(open.title), QFileInfo(data).absolutePath());
}

void TestUi::examplesFolderBesideOrUnderThePrefix_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("examples");
    // Both paths are relative to the test's folder; an empty second one means that no examples are
    // to be found.
    QTest::newRow("beside the program (a build tree, Windows)") << "build/app" << "build/app/examples";
    QTest::newRow("under the prefix (installed)") << "usr/bin" << "usr/share/hydrocalc/examples";
    QTest::newRow("none") << "bare/bin" << "";
}

void TestUi::examplesFolderBesideOrUnderThePrefix()
{
    QFETCH(QString, program);
    QFETCH(QString, examples);
    // bare/examples is a decoy: it lies beside the program's bin folder, in neither of the two
    // accepted places, and must not be found.
    for (const char* folder : {"build/app/examples", "usr/bin", "usr/share/hydrocalc/examples", "bare/bin", "bare/examples"})
        QDir().mkpath(files_.filePath(QString::fromLatin1(folder)));
    const QString found = examplesFolderOf(files_.filePath(program));
    // The expected path is canonical because the temporary folder may itself be reached through a
    // link.
    QCOMPARE(found, examples.isEmpty() ? QString() : QFileInfo(files_.filePath(examples)).canonicalFilePath());
}

void TestUi::boxesLeaveRoomForTheirTitle_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("information") << 0;
    QTest::newRow("confirmation") << 1;
    QTest::newRow("error") << 2;
}

void TestUi::boxesLeaveRoomForTheirTitle()
{
    QFETCH(int, kind);
    QSize shown;
    QString title;
    // The size is read while the box is on screen, and closing it lets the service call below
    // return.
    whenModalShows([&](QWidget* modal) {
        shown = modal->size();
        title = modal->windowTitle();
        modal->close();
    });
    QtWindowServices services(nullptr);
    if (kind == 0) services.information(QStringLiteral("错了吧"));
    if (kind == 1) services.confirm(QStringLiteral("覆盖？"));
    if (kind == 2) services.error(QStringLiteral("Floating point overflow."));
    // Wide enough for the title and the title bar's icon and buttons.
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    QVERIFY2(shown.width() >= titleFont.horizontalAdvance(title) + 150, qPrintable(QString::number(shown.width())));
}

void TestUi::rowHeightWholeInDevicePixels_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("height");
    QTest::newRow("unscaled") << 25 << 1.0 << 25;
    QTest::newRow("doubled") << 25 << 2.0 << 25;
    // 25 × 1.5 is 37.5 device pixels, while 24 × 1.5 is exactly 36, so the row loses one pixel. At
    // height 20 the product is already 30 and nothing changes.
    QTest::newRow("1.5, odd height") << 25 << 1.5 << 24;
    QTest::newRow("1.5, even height") << 20 << 1.5 << 20;
    QTest::newRow("1.25") << 25 << 1.25 << 24;
    // 27, 26 and 25 give 47.25, 45.5 and 43.75; 24 gives 42, the first whole number on the way
    // down.
    QTest::newRow("1.75") << 27 << 1.75 << 24;
    // The nearest lower height that comes out whole is 20, giving 22. That is five pixels away, so
    // the height given is kept.
    QTest::newRow("none near") << 25 << 1.1 << 25;
}

void TestUi::rowHeightWholeInDevicePixels()
{
    QFETCH(int, given);
    QFETCH(double, ratio);
    QFETCH(int, height);
    QCOMPARE(form::wholeDeviceRowHeight(given, ratio), height);
}

void TestUi::settingsFileOnlyWhereItIsARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    // True where the guard must keep off the file and the settings go elsewhere. A link is judged
    // by what it points to.
    QTest::addColumn<bool>("leftAlone");
    QTest::newRow("nothing yet") << "none" << false;
    QTest::newRow("a regular file") << "file" << false;
    QTest::newRow("a link to a regular file") << "link to file" << false;
    QTest::newRow("a FIFO") << "fifo" << true;
    QTest::newRow("a link to a FIFO") << "link to fifo" << true;
    QTest::newRow("a link to a device") << "link to device" << true;
    QTest::newRow("a folder") << "folder" << true;
}

// Whatever stands at the settings file's name that is not a regular file is
// neither read (a FIFO would hold the program) nor written (a device would
// be overwritten): the run keeps its settings elsewhere.
void TestUi::settingsFileOnlyWhereItIsARegularFile()
{
#ifdef _WIN32
    QSKIP("FIFOs, devices and a settings file are of Linux; Windows keeps the settings in the registry");
#else
    QFETCH(QString, kind);
    QFETCH(bool, leftAlone);
    QTemporaryDir folder;
    // On Unix, QSettings keeps a user's native settings in a folder named after the organization,
    // in a file named after the application.
    const QString settingsDir = folder.filePath(QCoreApplication::organizationName());
    const QString file = settingsDir + '/' + QCoreApplication::applicationName() + ".conf";
    QVERIFY(QDir().mkpath(settingsDir));
    // Made for every row, even those that don't link to it, because the closing checks look at it
    // each time.
    const QString fifo = folder.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The temporary QFile closes at the end of the statement and leaves an empty file. That is why
    // a size above zero at the end proves the settings were written through the link.
    if (kind == "file") QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    if (kind == "link to file") {
        QVERIFY(QFile(folder.filePath("target.conf")).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(folder.filePath("target.conf"), file));
    }
    if (kind == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    if (kind == "link to fifo") QVERIFY(QFile::link(fifo, file));
    if (kind == "link to device") QVERIFY(QFile::link(QStringLiteral("/dev/null"), file));
    if (kind == "folder") QVERIFY(QDir().mkpath(file));

    {
        // The guard comes before the QSettings, which settles its file when it is constructed.
        const SettingsFileGuard guard(folder.path());
        QCOMPARE(guard.leftAlone(), leftAlone);
        QSettings settings;
        settings.setValue(QStringLiteral("key"), 1);
        // Forces the write now, so that a file that can't be used would show itself inside the
        // test.
        settings.sync();
        QCOMPARE(settings.value(QStringLiteral("key")).toInt(), 1);
        QCOMPARE(settings.fileName() == file, !leftAlone);
    }
    // The guard turned the settings towards this test's folder, which is deleted on return. Both
    // formats go back to the shared folder for the rows and tests that follow.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_.path());
    struct stat status {};
    // stat looks at the FIFO without opening it; opening one for reading waits for a writer.
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    if (kind == "fifo") QCOMPARE(QFileInfo(file).isFile(), false);
    if (kind == "folder") QVERIFY(QFileInfo(file).isDir());
    if (kind == "link to file") QVERIFY(QFile(folder.filePath("target.conf")).size() > 0);
#endif
}

// A change by the user greys the results without touching their texts;
// what a handler writes changes nothing; Enter computes as the button does
// and the results come back.
void TestUi::resultsGreyedUntilComputedAgain()
{
    QWidget page;
    auto* input = new QLineEdit(QStringLiteral("100"), &page);
    // Stands in both lists below, as an input and a result at once.
    auto* both = new QLineEdit(QStringLiteral("5.00"), &page);
    auto* table = form::grid(&page, "grid", {0, 40, 200, 100}, 2, 2, 80, 20);
    form::setCell(table, 0, 0, QStringLiteral("5.00"));
    auto* compute = new QPushButton(QStringLiteral("计算"), &page);
    int computed = 0;
    QObject::connect(compute, &QPushButton::clicked, &page, [&] {
        ++computed;
        both->setText(QStringLiteral("6.00"));
    });
    // The page is the parent and deletes it.
    new StaleResults(compute, {input, both}, {both, table}, &page);
    page.show();
    const QColor shown = table->palette().color(QPalette::Active, QPalette::Text);

    // setText raises textChanged but not textEdited; the typed key after it raises both. Only the
    // second may grey the results.
    input->setText(QStringLiteral("120"));  // as a handler writes it
    QVERIFY(!StaleResults::isStale(table));
    QTest::keyClicks(input, QStringLiteral("0"));
    QVERIFY(StaleResults::isStale(table));
    QVERIFY(StaleResults::isStale(both));
    QVERIFY(table->palette().color(QPalette::Active, QPalette::Text) != shown);
    QCOMPARE(table->item(0, 0)->text(), "5.00");
    QCOMPARE(both->text(), "5.00");

    // Typing over a result makes it the user's own, no longer stale.
    QTest::keyClicks(both, QStringLiteral("1"));
    QVERIFY(!StaleResults::isStale(both));
    QVERIFY(StaleResults::isStale(table));

    // Enter in an input must press the button exactly once, and that computation is what restores
    // the colour noted at the start.
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(computed, 1);
    QVERIFY(!StaleResults::isStale(table));
    QCOMPARE(table->palette().color(QPalette::Active, QPalette::Text), shown);
}

void TestUi::gridCellsPaintAsTheStyleDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    // Applied by makeGrid, except for focused, which has to wait until the picture is taken.
    QTest::addColumn<QString>("state");
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    QTest::newRow("number") << "38050.94" << left << "";
    QTest::newRow("heading") << "管径(mm)" << left << "";
    QTest::newRow("centred") << "DN100" << int(Qt::AlignCenter) << "";
    QTest::newRow("right, top") << "0.5" << int(Qt::AlignRight | Qt::AlignTop) << "";
    QTest::newRow("empty") << "" << left << "";
    QTest::newRow("too wide: elided") << "12345678901234567890" << left << "";
    QTest::newRow("two lines") << "1\n2" << left << "";
    QTest::newRow("selected") << "5.92" << left << "selected";
    QTest::newRow("current, focused") << "5.92" << left << "focused";
    QTest::newRow("greyed") << "5.92" << left << "greyed";
    QTest::newRow("disabled") << "5.92" << left << "disabled";
}

// The grids' own delegate paints every cell exactly as the style paints it.
void TestUi::gridCellsPaintAsTheStyleDoes()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(QString, state);
    QWidget window;
    window.setFont(form::windowFont());
    window.resize(300, 120);
    // Builds the same grid at two heights in the window, so that the delegate is the only thing
    // that can make the pictures differ.
    const auto makeGrid = [&](int top) {
        QTableWidget* grid = form::grid(&window, "grid", {10, top, 280, 50}, 2, 2, 88, 25);
        grid->setFont(form::songtiFont(12));
        form::setCell(grid, 0, 0, text);
        form::setCell(grid, 1, 1, QStringLiteral("DN25"));
        grid->item(0, 0)->setTextAlignment(Qt::Alignment(alignment));
        if (state == "selected") grid->item(0, 0)->setSelected(true);
        if (state == "greyed") {
            QPalette greyed = grid->palette();
            // The grid stays enabled and only its active text colour becomes the disabled one,
            // unlike the disabled state below.
            greyed.setColor(QPalette::Active, QPalette::Text, greyed.color(QPalette::Disabled, QPalette::Text));
            grid->setPalette(greyed);
        }
        grid->setEnabled(state != "disabled");
        return grid;
    };
    QTableWidget* ours = makeGrid(5);
    QTableWidget* styles = makeGrid(60);
    // Qt's standard delegate gives the reference picture. A view doesn't take ownership of its
    // delegate, so the grid is made its parent.
    styles->setItemDelegate(new QStyledItemDelegate(styles));
    window.show();
    window.activateWindow();
    // Focus and the active palette colours show only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto picture = [&](QTableWidget* grid) {
        // Only one widget has focus at a time, so each grid takes it just before its own picture.
        if (state == "focused") {
            grid->setFocus();
            grid->setCurrentCell(0, 0);
        }
        return grid->grab().toImage();
    };
    QCOMPARE(picture(ours), picture(styles));
}

// Creates the QApplication before the test object, since the clipboard, the translation and every
// widget here need one.
QTEST_MAIN(TestUi)
#include "tst_ui.moc"
