#include "sprinkler_page.h"

#include "path_bytes.h"
#include "sprinkler/command/compute_command.h"
#include "data_editor_view.h"
#include "network_workspace_window.h"
#include "sprinkler/command/report_name.h"
#include "sprinkler/files/text_files.h"

#include "ui/form_builder.h"
#include "ui/outcome_view.h"
#include "ui/report_view.h"
#include "ui/window_services.h"
#include "numeric/faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>

#include <new>
#include <utility>

using namespace sprinkler;

namespace {

const WindowServices::FileDialog OpenDialog1{QStringLiteral("打开数据文件"), QStringLiteral("数据文件(*.txt)")};
const WindowServices::FileDialog SaveDialog1{QStringLiteral("计算结果保存为"), QStringLiteral("数据文件(*.dat)")};

// An information box lists at most this many branch lines left out.
constexpr std::size_t ListedUnattachedBranches = 20;

QString qText(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The data file's text in UTF-8, or nothing when it cannot be read.
std::optional<std::string> dataFileText(const QString& path)
{
    FileResult<std::string> text = readDataFileText(pathBytes(path));
    if (!text) return std::nullopt;
    return std::move(*text);
}

}  // namespace

SprinklerPage::SprinklerPage(WindowServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("TabSheet3"));
    buildControls();
}

void SprinklerPage::buildControls()
{
    GroupBox11 = form::groupBox(this, "GroupBox11", QString(), {0, 0, 609, 327});
    BitBtn2 = form::button(GroupBox11, "BitBtn2", QStringLiteral("打开数据文件"), {16, 15, 75, 25});
    BitBtn3 = form::button(GroupBox11, "BitBtn3", QStringLiteral("计    算"), {118, 15, 74, 25});
    BitBtn4 = form::button(GroupBox11, "BitBtn4", QStringLiteral("管网编辑…"), {219, 15, 90, 25});
    // The report's rows and rule lines fit the memo's width, so the columns
    // stay under their headings; a longer line (a long path after
    // "结果保存在：", a long line of a data file) scrolls sideways.
    Memo4 = new ReportView(GroupBox11);
    Memo4->setObjectName(QStringLiteral("Memo4"));
    Memo4->setGeometry(2, 45, 605, 280);
    Memo4->setFont(form::songtiFont(12));
    Memo4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo4->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    setTabOrder(Memo4, BitBtn3);
    setTabOrder(BitBtn3, BitBtn2);
    setTabOrder(BitBtn2, BitBtn4);

    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

void SprinklerPage::setStartupDefaults()
{
}

bool SprinklerPage::BitBtn2Click()
{
    const std::optional<QString> chosen = services_.openFile(OpenDialog1);
    if (!chosen) return true;
    return openDataFile(*chosen);
}

bool SprinklerPage::openDataFile(const QString& path)
{
    DataFileName = path;
    keptNetwork_.reset();
    ++networkOpened_;
    Memo4->clear();
    const command::Outcome outcome = command::run([this](command::Outcome&) {
        std::optional<std::string> text = dataFileText(DataFileName);
        if (!text)
            throw numeric::Fault("Cannot open file \"" + QDir::toNativeSeparators(DataFileName).toStdString() + "\"");
        Memo4->setText(std::move(*text));
    });
    return showOutcome(*this, outcome, services_);
}

bool SprinklerPage::BitBtn3Click()
{
    SprinklerComputeInput input;
    input.dataFile = pathBytes(DataFileName);
    input.dataText = keptNetwork_;
    input.chooseReportName = [this] { return chooseReportName(); };
    // The calculation book forms its segment table from the solved network.
    input.keepNetwork = true;
    SprinklerComputeOutcome result = SprinklerComputeCommand(input);
    if (!result.reportFile.empty()) ResultFileName = pathText(result.reportFile);
    if (result.succeeded()) showReport(result);
    // Kept once the report has moved to the memo: the book needs no copy of it.
    if (!result.cancelled) {
        lastCalculation_ = Calculation{DataFileName, result};
        emit calculationRun();
    }
    const bool withoutError = showOutcome(*this, result.outcome, services_);
    if (result.succeeded() && !result.unattached.empty())
        services_.information(qText(UnattachedBranchesText(result.unattached, ListedUnattachedBranches)));
    return withoutError;
}

std::optional<std::string> SprinklerPage::networkText() const
{
    if (keptNetwork_) return keptNetwork_;
    if (DataFileName.isEmpty()) return std::nullopt;
    return dataFileText(DataFileName);
}

void SprinklerPage::openKeptNetwork(const QString& dataFile, std::string text)
{
    DataFileName = dataFile;
    Memo4->setText(text);
    keptNetwork_ = std::move(text);
    ++networkOpened_;
}

std::optional<SprinklerPage::WorkspaceNetwork> SprinklerPage::workspaceNetwork() const
{
    if (!workspace_) return std::nullopt;
    const QString& file = workspace_->fileName();
    return WorkspaceNetwork{file.isEmpty() ? QStringLiteral("未命名") : QDir::toNativeSeparators(file),
                            workspace_->editor()->toPlainText().toStdString()};
}

void SprinklerPage::BitBtn4Click()
{
    if (!workspace_) {
        workspace_ = new NetworkWorkspace(services_, this);
        workspace_->centreOver(*this);
        connect(workspace_, &NetworkWorkspace::computed, this, &SprinklerPage::workspaceComputed);
    }
    handNetworkToWorkspace();
    workspace_->show();
    workspace_->raise();
    workspace_->activateWindow();
}

// The workspace starts from the network on the page: the data file last
// opened, or the text kept in a project with the name it was read from. A
// network opened on the page since replaces the one in the workspace unless
// the workspace holds edits of its own.
void SprinklerPage::handNetworkToWorkspace()
{
    if (networkOpened_ == networkInWorkspace_ || DataFileName.isEmpty()) return;
    if (workspace_->editor()->document()->isModified()) return;
    networkInWorkspace_ = networkOpened_;
    if (keptNetwork_)
        workspace_->openKeptText(*keptNetwork_, DataFileName);
    else
        workspace_->openPath(DataFileName);
}

std::optional<std::string> SprinklerPage::chooseReportName()
{
    const std::optional<QString> chosen =
        services_.saveFile(SaveDialog1, [this](const QString& name) { return SaveDialog1CanClose(name); });
    if (!chosen) return std::nullopt;
    return pathBytes(*chosen);
}

// The memo shows the report as written. It is cleared first: a report that
// cannot be shown whole leaves it empty, with the report-file message.
void SprinklerPage::showReport(SprinklerComputeOutcome& result)
{
    Memo4->clear();
    try {
        Memo4->setText(std::move(result.report));
    } catch (const std::bad_alloc&) {
        result.outcome.message(SprinklerMessageText(SprinklerMessage::ReportFileFailure));
    }
}

bool SprinklerPage::SaveDialog1CanClose(const QString& chosenName)
{
    ResultFileName = pathText(withReportExtension(pathBytes(chosenName)));
    // The report would replace the network it is computed from.
    if (!DataFileName.isEmpty() && sameFile(pathBytes(ResultFileName), pathBytes(DataFileName))) {
        services_.information(ResultFileName + QStringLiteral("是原数据文件，计算结果不能保存为它"));
        return false;
    }
    if (!QFileInfo::exists(ResultFileName)) return true;
    return services_.confirm(ResultFileName + QStringLiteral("已经存在,替换？"));
}
