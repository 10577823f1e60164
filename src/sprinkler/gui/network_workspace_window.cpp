/*
 * The window for editing a pipe network as text beside its diagram, segment table and report. An
 * edit starts a timer whose end runs compute; showComputed then scans the same text, refills the
 * views and rebuilds sourceOf_ and segmentOfToken_, the two maps that tie drawn segments to
 * numbers in the text. select uses them to keep the editor, table and diagram on one segment.
 * Between an edit and the next computation stale_ is set and the maps are not used, since the text
 * may have moved. Opening, saving and closing share mayDiscardEdits, setText and writeDataFile.
 */
#include "network_workspace_window.h"
#include "ui/form_builder.h"

#include "path_bytes.h"
#include "data_editor_view.h"
#include "data_file_format_help.h"
#include "schematic_view.h"
#include "warnings_view.h"
#include "sprinkler/command/report_name.h"
#include "sprinkler/schematic/schematic_layout.h"
#include "segment_table_view.h"
#include "sprinkler/files/text_files.h"

#include "numeric/number_text.h"
#include "ui/outcome_view.h"
#include "ui/examples_folder.h"
#include "ui/report_view.h"
#include "ui/window_services.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace sprinkler;

namespace {

const WindowServices::FileDialog OpenDataFile{QStringLiteral("打开数据文件"), QStringLiteral("数据文件(*.txt)")};
const WindowServices::FileDialog SaveDataFile{QStringLiteral("数据文件保存为"), QStringLiteral("数据文件(*.txt)")};
const QString OpenExampleTitle = QStringLiteral("打开示例");
const WindowServices::FileDialog SaveReport{QStringLiteral("计算结果保存为"), QStringLiteral("数据文件(*.dat)")};

// The example a new data file starts from: the header line (required
// pressure in mH2O, operating area in m2), a main line of three segments
// and a branch line joining it at node 3.
const QString NewFileTemplate = QStringLiteral("10 160\n"
                                               "1 80 25 3.5 1.2 2 80 32 3.5 1.5 3 0 50 10 3 4\n"
                                               "5 80 25 3 1.2 6 80 32 2 1.5 3\n");

const QString SettingsSize = QStringLiteral("NetworkWorkspace/size");
// Logical pixels left around the window for the window manager's frame.
constexpr int FrameAllowance = 40;
constexpr std::size_t ListedUnattachedBranches = 20;

// QSettings cannot be copied; returning the temporary directly constructs it in the caller.
QSettings settings()
{
    return QSettings(QStringLiteral("hydrocalc"), QStringLiteral("hydrocalc"));
}

// The role legend above the editor, in the editor's colours.
QString roleLegend()
{
    const std::pair<TokenRole, const char*> roles[] = {
        {TokenRole::Header, "压力 面积"}, {TokenRole::FirstNode, "起点"}, {TokenRole::SprinklerK, "K"},
        {TokenRole::NominalDiameter, "管径"}, {TokenRole::PipeLength, "管长"}, {TokenRole::EquivalentLength, "当量长度"},
        {TokenRole::EndNode, "终点"}};
    QString legend;
    for (const auto& [role, name] : roles)
        legend += QStringLiteral("<span style='color:%1'>■ %2</span>&nbsp;&nbsp;").arg(tokenRoleColour(role).name(), QString::fromUtf8(name));
    return legend;
}

}  // namespace

NetworkWorkspace::NetworkWorkspace(WindowServices& services, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      ownServices_(services.forWindow(this)),
      services_(*ownServices_),
      computeTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("NetworkWorkspace"));
    // Closing hides the window and keeps the object, so it can be shown again with its contents;
    // closeEvent prepares them for that.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The order matters: the connections below need the widgets of buildWindow, and buildMenus
    // looks up the actions that buildActions has named.
    buildWindow();
    buildActions();
    buildMenus();
    // Each start of a single-shot timer begins the wait anew, so a run of keystrokes leads to one
    // computation after the last of them.
    computeTimer_->setSingleShot(true);
    computeTimer_->setInterval(AutoComputeDelayMs);
    connect(computeTimer_, &QTimer::timeout, this, &NetworkWorkspace::compute);
    connect(editor_, &QPlainTextEdit::textChanged, this, &NetworkWorkspace::textEdited);
    connect(editor_->document(), &QTextDocument::modificationChanged, this, [this] { updateTitle(); });
    connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, &NetworkWorkspace::editorCursorMoved);
    connect(table_, &SegmentTable::segmentSelected, this, [this](std::size_t s) { select(s, From::Table); });
    connect(schematic_, &NetworkSchematic::segmentClicked, this, [this](std::size_t s) { select(s, From::Schematic); });
    connect(message_, &QLabel::linkActivated, this, [this] { goToReadFailure(); });
    connect(staleBanner_, &QLabel::linkActivated, this, [this] { goToReadFailure(); });
    connect(warnings_, &NetworkWarnings::warningChosen, this, [this](const NetworkWarning& warning) {
        // A token index is good only for the text that was scanned. After an edit, or for a
        // warning without a token, the line number has to do.
        if (warning.token && !stale_ && *warning.token < editor_->tokens().size())
            editor_->selectTokens(*warning.token, *warning.token);
        else
            editor_->goTo(warning.line);
        // goTo takes the focus itself, selectTokens does not.
        editor_->setFocus();
    });
    resize(sizeWithinScreen(settings().value(SettingsSize, QSize(1280, 800)).toSize()));
    updateTitle();
}

// The remembered size, or the default, cut to what the screen offers
// (logical pixels, so at any scale factor), and never smaller than the
// window can usefully be.
QSize NetworkWorkspace::sizeWithinScreen(QSize wanted) const
{
    const QScreen* shown = screen();
    if (!shown) return wanted;
    const QSize available = shown->availableGeometry().size();
    // Room for the window manager's frame around the window.
    const QSize room(available.width() - FrameAllowance, available.height() - 2 * FrameAllowance);
    // A stored value that is no size gives an invalid QSize, and the room is used instead. With
    // 1280 by 720 available the room is 1240 by 640, so the default of 1280 by 800 is cut to that.
    wanted = wanted.isValid() ? wanted.boundedTo(room) : room;
    // The minimum is bounded too, so that on a small screen it cannot push the window past the
    // room again.
    return wanted.expandedTo(minimumSizeHint().boundedTo(room));
}

NetworkWorkspace::~NetworkWorkspace() = default;

void NetworkWorkspace::buildWindow()
{
    editor_ = new DataEditor;
    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("ComputeMessage"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::RichText);
    warnings_ = new NetworkWarnings;
    warnings_->setVisible(false);
    warnings_->setMaximumHeight(140);
    auto* legend = new QLabel(roleLegend());
    legend->setTextFormat(Qt::RichText);

    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(legend);
    column->addWidget(editor_, 1);
    column->addWidget(message_);
    column->addWidget(warnings_);

    schematic_ = new NetworkSchematic;
    table_ = new SegmentTable;
    report_ = new ReportView;
    report_->setObjectName(QStringLiteral("WorkspaceReport"));
    QFont reportFont;
    reportFont.setFamilies(form::fixedColumnFamilies());
    reportFont.setPixelSize(12);
    report_->setFont(reportFont);
    auto* tabs = new QTabWidget;
    tabs->addTab(table_, QStringLiteral("管段表"));
    tabs->addTab(report_, QStringLiteral("计算结果"));

    results_ = new QSplitter(Qt::Vertical);
    results_->addWidget(schematic_);
    results_->addWidget(tabs);
    results_->setStretchFactor(0, 3);
    results_->setStretchFactor(1, 2);

    // Over the results while the text holds a number that cannot be read.
    staleBanner_ = new QLabel;
    staleBanner_->setObjectName(QStringLiteral("StaleBanner"));
    staleBanner_->setWordWrap(true);
    staleBanner_->setTextFormat(Qt::RichText);
    staleBanner_->setStyleSheet(QStringLiteral("QLabel { background: #fff3bf; color: #5c3c00; padding: 4px; }"));
    staleBanner_->setVisible(false);
    // A veil of the window's background over the results, letting the mouse
    // through to them.
    fade_ = new QWidget;
    fade_->setObjectName(QStringLiteral("StaleFade"));
    fade_->setAttribute(Qt::WA_TransparentForMouseEvents);
    fade_->setAttribute(Qt::WA_StyledBackground);
    fade_->setStyleSheet(QStringLiteral("QWidget#StaleFade { background: rgba(255, 255, 255, 170); }"));
    fade_->setVisible(false);
    auto* right = new QWidget;
    auto* rightColumn = new QGridLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    rightColumn->addWidget(staleBanner_, 0, 0);
    rightColumn->addWidget(results_, 1, 0);
    // Put into the same grid cell as the results, so the layout keeps the veil exactly over them
    // at any size.
    rightColumn->addWidget(fade_, 1, 0);
    rightColumn->setRowStretch(1, 1);
    fade_->raise();

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 5);
    setCentralWidget(split);
}

void NetworkWorkspace::buildActions()
{
    QToolBar* bar = addToolBar(QStringLiteral("管网编辑"));
    bar->setObjectName(QStringLiteral("WorkspaceToolBar"));
    bar->setMovable(false);
    // Makes a toolbar button and its command in one. The object name is more than a label:
    // buildMenus finds the action by it.
    const auto action = [&](const char* name, const QString& text, QKeySequence key, auto handler) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    action("NewAction", QStringLiteral("新建"), QKeySequence::New, [this] { newFile(); });
    action("OpenAction", QStringLiteral("打开…"), QKeySequence::Open, [this] { openFile(); });
    action("SaveAction", QStringLiteral("保存"), QKeySequence::Save, [this] { save(); });
    action("SaveAsAction", QStringLiteral("另存为…"), QKeySequence::SaveAs, [this] { saveAs(); });
    bar->addSeparator();
    // No shortcut is set for undo and redo, because the editor handles those keys itself.
    action("UndoAction", QStringLiteral("撤销"), QKeySequence(), [this] { editor_->undo(); });
    action("RedoAction", QStringLiteral("重做"), QKeySequence(), [this] { editor_->redo(); });
    bar->addSeparator();
    action("ComputeAction", QStringLiteral("计算 (F5)"), QKeySequence(Qt::Key_F5), [this] { compute(); });
    action("ExportReportAction", QStringLiteral("导出报告…"), QKeySequence(), [this] { exportReport(); });
    bar->addSeparator();
    action("FitAction", QStringLiteral("适合窗口"), QKeySequence(), [this] { schematic_->fitToWindow(); });
    action("ExportPngAction", QStringLiteral("导出PNG…"), QKeySequence(), [this] { exportPicture(QStringLiteral("PNG")); });
    action("ExportSvgAction", QStringLiteral("导出SVG…"), QKeySequence(), [this] { exportPicture(QStringLiteral("SVG")); });
    action("ExportPdfAction", QStringLiteral("导出PDF…"), QKeySequence(), [this] { exportPicture(QStringLiteral("PDF")); });
}

// The file commands again under 文件, beside the examples; the help page
// under 帮助.
void NetworkWorkspace::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("WorkspaceMenu"));
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件"));
    file->setObjectName(QStringLiteral("FileMenu"));
    // Gives the toolbar's own QAction, so menu and toolbar share one handler and one shortcut. A
    // name that buildActions did not set gives null.
    const auto existing = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); };
    file->addAction(existing("NewAction"));
    file->addAction(existing("OpenAction"));
    QAction* example = file->addAction(QStringLiteral("打开示例…"));
    example->setObjectName(QStringLiteral("OpenExampleAction"));
    connect(example, &QAction::triggered, this, [this] { openExample(); });
    file->addAction(existing("SaveAction"));
    file->addAction(existing("SaveAsAction"));
    file->addSeparator();
    file->addAction(existing("ExportReportAction"));
    file->addSeparator();
    QAction* closing = file->addAction(QStringLiteral("关闭"));
    closing->setObjectName(QStringLiteral("CloseAction"));
    // Goes through closeEvent, so unsaved edits are asked about here as well.
    connect(closing, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction* format = help->addAction(QStringLiteral("数据文件格式"));
    format->setObjectName(QStringLiteral("DataFileFormatAction"));
    connect(format, &QAction::triggered, this, [this] { showDataFileFormat(); });
}

void NetworkWorkspace::centreOver(const QWidget& owner)
{
    const QRect ownerFrame = owner.window()->frameGeometry();
    QRect placed(QPoint(), size());
    placed.moveCenter(ownerFrame.center());
    if (const QScreen* shown = owner.screen()) {
        const QRect available = shown->availableGeometry();
        // The inner max keeps the clamp's upper bound from falling below its lower one when the
        // window is wider than the screen; the left edge then stays in view. On a screen from 0 to
        // 1919, a window 1280 wide centred at 1800 would start near 1160 and is moved back to 639.
        placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - placed.width())));
        placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - placed.height())));
    }
    move(placed.topLeft());
}

void NetworkWorkspace::textEdited()
{
    // Set at once, not when the timer ends: from this moment the token positions may no longer fit
    // the text, and select and editorCursorMoved must leave them alone.
    stale_ = true;
    // Above the limit nothing is computed while typing; the results stay as they are until compute
    // is called.
    if (editor_->document()->characterCount() <= AutoComputeLimit)
        computeTimer_->start();
    else
        showMessage(QStringLiteral("管网较大，按 F5 计算"), false);
}

// Asks but discards nothing: the caller replaces the text. An unmodified text is given up without
// a question.
bool NetworkWorkspace::mayDiscardEdits()
{
    if (!editor_->document()->isModified()) return true;
    return services_.confirm(QStringLiteral("数据文件已修改，放弃修改？"));
}

void NetworkWorkspace::setText(const QString& text, const QString& fileName, const QString& keptFrom)
{
    // The names come first because the title is made from them. An empty file name makes the next
    // save ask for one.
    fileName_ = fileName;
    keptFrom_ = keptFrom;
    editor_->setPlainText(text);
    editor_->document()->setModified(false);
    updateTitle();
    // Replacing the text has already run textEdited, which may have started the timer. The new
    // text is computed right here instead, even when it is over the limit for automatic computing.
    computeTimer_->stop();
    compute();
    // Another network: the whole of it in view.
    schematic_->fitToWindow();
}

bool NetworkWorkspace::newFile()
{
    if (!mayDiscardEdits()) return false;
    setText(NewFileTemplate, QString());
    return true;
}

bool NetworkWorkspace::openFile()
{
    // Asked before the dialog opens; openPath itself does not ask.
    if (!mayDiscardEdits()) return false;
    const std::optional<QString> chosen = services_.openFile(OpenDataFile);
    if (!chosen) return false;
    return openPath(*chosen);
}

namespace {

// The editor ends its lines with LF; saving puts CR LF back.
QString editorText(const std::string& dataText)
{
    QString shown = QString::fromStdString(dataText);
    // CR LF has to go first: with single CRs replaced before it, "10 160\r\n" would end in two
    // line breaks instead of one.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace

// Replaces the text without asking, so callers settle unsaved edits first. When the file cannot be
// read, the text, its name and the results stay as they were.
bool NetworkWorkspace::openPath(const QString& path)
{
    FileResult<std::string> text = readDataFileText(pathBytes(path));
    if (!text) {
        services_.information(QStringLiteral("无法打开数据文件：") + path);
        return false;
    }
    setText(editorText(*text), path);
    return true;
}

void NetworkWorkspace::openKeptText(const std::string& text, const QString& readFrom)
{
    // Kept beside the editor's text so that restoreSaved can bring it back after edits are given
    // up.
    keptText_ = text;
    setText(editorText(text), QString(), readFrom);
}

bool NetworkWorkspace::openExample()
{
    const QString folder = examplesFolder();
    // Checked before the question about edits, so nobody is asked to give them up when there is
    // nothing to open.
    if (folder.isEmpty()) {
        services_.information(QStringLiteral("找不到示例文件夹"));
        return false;
    }
    if (!mayDiscardEdits()) return false;
    const std::optional<QString> chosen =
        services_.openFile({OpenExampleTitle, QStringLiteral("数据文件(*.txt)"), folder});
    if (!chosen) return false;
    // The example becomes the open file like any other, so save writes to its path.
    return openPath(*chosen);
}

void NetworkWorkspace::showDataFileFormat()
{
    // Made on first use and kept; later calls bring the same window to the front.
    if (!help_) help_ = new DataFileFormatHelp(this);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

bool NetworkWorkspace::save()
{
    if (fileName_.isEmpty()) return saveAs();
    return writeDataFile(fileName_);
}

bool NetworkWorkspace::saveAs()
{
    // The check run on a name the user picks: a new name passes, an existing file needs a yes.
    const std::optional<QString> chosen = services_.saveFile(SaveDataFile, [this](const QString& name) {
        if (!QFileInfo::exists(name)) return true;
        return services_.confirm(name + QStringLiteral("已经存在,替换？"));
    });
    if (!chosen) return false;
    if (!writeDataFile(*chosen)) return false;
    // The window takes the new name only after the write succeeded; a failed one leaves it with
    // its old file and its unsaved mark.
    fileName_ = *chosen;
    keptFrom_.clear();
    keptText_.clear();
    // writeDataFile may already have refreshed the title by clearing the modified mark, but with
    // the old name.
    updateTitle();
    return true;
}

// The data file as the program reads it: CR LF line ends, nothing added;
// written beside the old file and put in its place whole.
bool NetworkWorkspace::writeDataFile(const QString& path)
{
    QString text = editor_->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The file is written in GBK even if it was read as UTF-8. On failure the modified mark stays,
    // so the edits still count as unsaved.
    if (!writeGbkFile(pathBytes(path), text.toStdString())) {
        services_.information(QStringLiteral("无法保存数据文件：") + path);
        return false;
    }
    editor_->document()->setModified(false);
    return true;
}

void NetworkWorkspace::compute()
{
    computeTimer_->stop();
    // One copy of the text serves both the computation and the scan in showComputed; the scan's
    // byte offsets are valid for exactly this text.
    const std::string text = editor_->toPlainText().toStdString();
    SprinklerComputeInput input;
    input.dataText = text;
    // Computing for the views writes no report; exportReport does that.
    input.writeFile = false;
    input.reportName = pathBytes(resultFileName_);
    // The table and the diagram are filled from the network itself, not from the report's text.
    input.keepNetwork = true;
    SprinklerComputeOutcome result = SprinklerComputeCommand(input);
    showComputed(result, text);
    emit computed();
}

void NetworkWorkspace::showComputed(SprinklerComputeOutcome& result, const std::string& scanned)
{
    source_ = scanDataFile(scanned);
    editor_->setTokens(source_, scanned);
    // Editor positions and tokens agree again from here on, so selecting may use them.
    stale_ = false;
    // Has to be set before showMessage, which turns the message into a link when a place is known.
    readFailure_ = result.readFailure;
    editor_->markReadFailure(readFailure_ ? std::optional<int>(readFailure_->line) : std::nullopt,
                             readFailure_ ? readFailure_->column : 0, readFailure_ ? int(readFailure_->length) : 0);
    showResultsStale(result.readFailure.has_value(),
                     result.outcome.stop ? QString::fromStdString(result.outcome.stop->text) : QString());
    if (!result.succeeded()) {
        // The last picture stays, but no longer answers to the text.
        sourceOf_.assign(sourceOf_.size(), std::nullopt);
        // With both maps emptied, the old table and diagram still select each other, but neither
        // leads into the text and the cursor leads to neither.
        segmentOfToken_.assign(source_.tokens.size(), std::nullopt);
        QString text = QString::fromStdString(result.outcome.stop ? result.outcome.stop->text : std::string());
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        showMessage(text, true);
        showWarnings({});
        return;
    }
    solved_ = result.solved;
    const SprinklerSolution& solution = solved_->solution;
    // The layout has to be set before the matching below, which reads it back from the view.
    schematic_->setLayout(layoutSchematic(solved_->network.MainLine, solution.MostUnfavourableNode, solution.TotalFlow,
                                          solution.InletPressure));
    table_->setNetwork(solved_);
    report_->setText(std::move(result.report));

    // sourceOf_ gives for each drawn segment its index in the scanned segments, or nothing where
    // no match was found; segmentOfToken_ is the way back from a number in the text.
    sourceOf_ = matchLayoutToSource(schematic_->schematicLayout(), source_);
    segmentOfToken_.assign(source_.tokens.size(), std::nullopt);
    for (std::size_t s = 0; s < sourceOf_.size(); ++s) {
        if (!sourceOf_[s]) continue;
        const DataSegment& written = source_.segments[*sourceOf_[s]];
        // Five numbers in a row belong to a segment: with firstToken 8, entries 8 to 12 all point
        // to it. Numbers outside a matched segment keep an empty entry.
        for (std::size_t t = written.firstToken; t < written.firstToken + 5; ++t) segmentOfToken_[t] = s;
    }
    // Comes after the matching, since showWarnings passes sourceOf_ on.
    showWarnings(result.unattached);

    const ReportFigures& figures = *result.figures;
    const auto fixed = [](double value) { return QString::fromStdString(numeric::fixedText(value, 1, 2)); };
    showMessage(QStringLiteral("最不利点 %1，总流量 %2 L/s，平均喷水强度 %3 L/min.平方米，总入口压力 %4 m")
                    .arg(figures.mostUnfavourableNode ? QString::number(*figures.mostUnfavourableNode) : QString())
                    .arg(fixed(figures.totalFlow), fixed(figures.averageIntensity), fixed(figures.inletPressure)),
                false);
}

// The diagram, the table and the report of the last text that read, drawn
// faded under a banner that says where the reading stops now.
void NetworkWorkspace::showResultsStale(bool stale, QString failure)
{
    staleBanner_->setVisible(stale);
    fade_->setVisible(stale);
    if (!stale) return;
    // Only what follows the first CR goes into the banner: "A\rB" gives "B". A text without a CR
    // is shown whole.
    const int lineBreak = failure.indexOf(QLatin1Char('\r'));
    const QString where = lineBreak >= 0 ? failure.mid(lineBreak + 1) : failure;
    staleBanner_->setText(QStringLiteral("<a href='go'>%1</a>：下面的简图、管段表和计算结果属于上次能读入的数据")
                              .arg(where.toHtmlEscaped()));
    fade_->raise();
}

bool NetworkWorkspace::resultsStale() const
{
    // isHidden tells whether the veil itself was hidden. isVisible would also be false while the
    // window is not on screen. Unlike stale_, this stays true across further edits until a text
    // can be read.
    return !fade_->isHidden();
}

void NetworkWorkspace::showMessage(const QString& text, bool failure)
{
    if (failure && readFailure_) {
        // Escaped first and broken into lines afterwards; the other way round the <br> tags would
        // be shown as text.
        message_->setText(QStringLiteral("<a href='go' style='color:#c92a2a'>%1</a>").arg(text.toHtmlEscaped().replace('\n', "<br>")));
    } else {
        message_->setText(QStringLiteral("<span style='color:%1'>%2</span>")
                              .arg(failure ? QStringLiteral("#c92a2a") : QStringLiteral("#2b8a3e"),
                                   text.toHtmlEscaped().replace('\n', "<br>")));
    }
}

void NetworkWorkspace::showWarnings(const std::vector<UnattachedBranch>& unattached)
{
    // Without a picture that answers to the text, no junction is named.
    const SchematicLayout none;
    // False until a computation has first succeeded, as there is no layout to name junctions from
    // before that.
    const bool drawn = !sourceOf_.empty() && solved_;
    warnings_->setWarnings(networkWarnings(source_, unattached, drawn ? schematic_->schematicLayout() : none,
                                           drawn ? sourceOf_ : std::vector<std::optional<std::size_t>>{}));
}

void NetworkWorkspace::goToReadFailure()
{
    if (readFailure_) editor_->goTo(readFailure_->line, readFailure_->column);
}

void NetworkWorkspace::selectSegment(std::size_t segment)
{
    select(segment, From::Elsewhere);
}

void NetworkWorkspace::select(std::size_t segment, From from)
{
    // Selecting in the editor moves its cursor, which calls editorCursorMoved and would come back
    // here; selecting_ ends that circle. A segment number outside the current layout is ignored.
    if (selecting_ || segment >= schematic_->schematicLayout().segments.size()) return;
    selecting_ = true;
    // The view the choice came from is skipped, because it already shows the selection.
    if (from != From::Schematic) schematic_->selectSegment(segment);
    if (from != From::Table) table_->selectSegment(segment);
    if (from != From::Editor && !stale_ && segment < sourceOf_.size() && sourceOf_[segment]) {
        const std::size_t first = source_.segments[*sourceOf_[segment]].firstToken;
        // The five numbers of the segment, first to last: with firstToken 8, tokens 8 to 12.
        editor_->selectTokens(first, first + 4);
    }
    selecting_ = false;
}

void NetworkWorkspace::editorCursorMoved()
{
    if (selecting_ || stale_) return;
    const std::optional<std::size_t> token = editor_->tokenAt(editor_->textCursor().position());
    // A cursor between numbers, or on one that belongs to no drawn segment, leaves the earlier
    // selection in place.
    if (!token || *token >= segmentOfToken_.size() || !segmentOfToken_[*token]) return;
    select(*segmentOfToken_[*token], From::Editor);
}

bool NetworkWorkspace::exportReport()
{
    SprinklerComputeInput input;
    // Computes anew from the editor's current text, so an edit still waiting for the timer is in
    // the report.
    input.dataText = editor_->toPlainText().toStdString();
    input.chooseReportName = [this]() -> std::optional<std::string> {
        const std::optional<QString> chosen = services_.saveFile(SaveReport, [this](const QString& name) {
            // The extension is added before the checks, so they look at the name the report will
            // have and not at the one typed.
            resultFileName_ = pathText(withReportExtension(pathBytes(name)));
            if (refusedAsDataFile(resultFileName_)) return false;
            if (!QFileInfo::exists(resultFileName_)) return true;
            return services_.confirm(resultFileName_ + QStringLiteral("已经存在,替换？"));
        });
        if (!chosen) return std::nullopt;
        return pathBytes(*chosen);
    };
    SprinklerComputeOutcome result = SprinklerComputeCommand(input);
    // The name the computation reports back replaces the one noted in the dialog, and compute uses
    // it for later reports.
    if (!result.reportFile.empty()) resultFileName_ = pathText(result.reportFile);
    if (result.succeeded()) report_->setText(std::move(result.report));
    showOutcome(*this, result.outcome, services_);
    if (result.succeeded() && !result.unattached.empty())
        services_.information(QString::fromStdString(UnattachedBranchesText(result.unattached, ListedUnattachedBranches)));
    return result.succeeded();
}

void NetworkWorkspace::exportPicture(const QString& kind)
{
    const QString suffix = kind.toLower();
    const WindowServices::FileDialog dialog{QStringLiteral("计算简图保存为"),
                                            QStringLiteral("%1(*.%2)").arg(kind, suffix)};
    std::optional<QString> chosen = services_.saveFile(dialog, [this, &suffix](const QString& name) {
        // An extension is added only where the name has none: for PNG, "plan" becomes "plan.png",
        // while "plan.svg" stays as it is. The same rule is applied again after the dialog,
        // because this check does not change the chosen name.
        const QString path = QFileInfo(name).suffix().isEmpty() ? name + '.' + suffix : name;
        if (refusedAsDataFile(path)) return false;
        if (!QFileInfo::exists(path)) return true;
        return services_.confirm(path + QStringLiteral("已经存在,替换？"));
    });
    if (!chosen) return;
    if (QFileInfo(*chosen).suffix().isEmpty()) *chosen += '.' + suffix;
    // The kind decides the format, not the name's extension; whatever is neither SVG nor PDF is
    // written as PNG.
    const bool written = kind == QLatin1String("SVG")   ? schematic_->exportSvg(*chosen)
                         : kind == QLatin1String("PDF") ? schematic_->exportPdf(*chosen)
                                                        : schematic_->exportPng(*chosen);
    if (!written) services_.information(QStringLiteral("无法保存计算简图：") + *chosen);
}

bool NetworkWorkspace::refusedAsDataFile(const QString& path)
{
    // Compared as files and not as text, so a link to the data file or another spelling of its
    // path is refused too. Without an open file there is nothing to compare with.
    if (fileName_.isEmpty() || !sameFile(pathBytes(path), pathBytes(fileName_))) return false;
    services_.information(path + QStringLiteral("是原数据文件，不能保存为它"));
    return true;
}

void NetworkWorkspace::updateTitle()
{
    // The open file's name comes before the project's, and a network with neither is shown as
    // unnamed.
    const QString name = !fileName_.isEmpty() ? QFileInfo(fileName_).fileName()
                         : !keptFrom_.isEmpty() ? QFileInfo(keptFrom_).fileName() + QStringLiteral("（取自工程）")
                                                : QStringLiteral("未命名");
    setWindowTitle(QStringLiteral("管网编辑 - %1%2").arg(name, editor_->document()->isModified() ? "*" : ""));
}

// The network as it was last saved or handed over: the file, the text kept
// in a project, or a new network's template.
void NetworkWorkspace::restoreSaved()
{
    // If the file can no longer be read, openPath says so and the text falls back to the project's
    // copy or the template.
    if (!fileName_.isEmpty() && openPath(fileName_)) return;
    if (!keptFrom_.isEmpty())
        setText(editorText(keptText_), QString(), keptFrom_);
    else
        setText(NewFileTemplate, QString());
}

void NetworkWorkspace::closeEvent(QCloseEvent* event)
{
    if (!mayDiscardEdits()) {
        // Ignoring the event keeps the window open with its edits.
        event->ignore();
        return;
    }
    // The edits given up are gone: opened again, the window shows the file
    // as it was saved (a new network, its template).
    if (editor_->document()->isModified()) restoreSaved();
    settings().setValue(SettingsSize, size());
    event->accept();
}
