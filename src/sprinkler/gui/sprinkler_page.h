#pragma once

#include "sprinkler/command/compute_command.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class NetworkWorkspace;
class QGroupBox;
class QPushButton;
class ReportView;
class WindowServices;

namespace sprinkler {
struct SprinklerComputeOutcome;
}  // namespace sprinkler

// The page "自动喷洒": a sprinkler network read from a data file, solved, and
// written as a fixed-column report.
class SprinklerPage : public QWidget {
    Q_OBJECT
public:
    SprinklerPage(WindowServices& services, QWidget* parent = nullptr);

    // The page has nothing to set at start-up: it stays empty until a data
    // file is opened.
    void setStartupDefaults();

    // Each handler returns false when it ended with the general error report.
    // Opens a data file and shows it.
    bool BitBtn2Click();
    // Opens the data file `path` as the open button does with a file chosen.
    bool openDataFile(const QString& path);
    // Reads the data file again, solves the network and writes the report.
    bool BitBtn3Click();
    // The last compute command run since start (one the user did not cancel),
    // as it ran: the data file it read and what it did, the solved network
    // kept and the report moved to the memo. The calculation book is made
    // from it.
    struct Calculation {
        QString dataFile;
        sprinkler::SprinklerComputeOutcome result;
    };
    const std::optional<Calculation>& lastCalculation() const { return lastCalculation_; }
    // Opens the network workspace, a window of its own, centred over the
    // main window the first time; it starts from the network on the page.
    void BitBtn4Click();
    // The network as a project keeps it: the text of the data file last
    // opened (or of the network last put here from a project), or nothing
    // when none is open or it cannot be read.
    std::optional<std::string> networkText() const;
    // A network kept in a project, put on the page as if its data file had
    // been opened: shown, and read by the compute command in place of a file.
    void openKeptNetwork(const QString& dataFile, std::string text);
    // The network last computed in the workspace: its file's name ("未命名"
    // for a new one) and the editor's text; nothing before the workspace
    // has computed.
    struct WorkspaceNetwork {
        QString dataFile;
        std::string text;
    };
    std::optional<WorkspaceNetwork> workspaceNetwork() const;
    // Runs when a name is confirmed in the save dialog; false keeps the
    // dialog open.
    bool SaveDialog1CanClose(const QString& chosenName);

    QGroupBox* GroupBox11;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    ReportView* Memo4;

    // The data file last opened and the report last named; empty at start.
    QString DataFileName;
    QString ResultFileName;

signals:
    // The compute command ran (one the user did not cancel): the book
    // offers each run.
    void calculationRun();
    // The workspace computed its network: the book offers it, in place of
    // what the workspace computed before.
    void workspaceComputed();

private:
    void buildControls();
    std::optional<std::string> chooseReportName();
    void showReport(sprinkler::SprinklerComputeOutcome& result);
    void handNetworkToWorkspace();

    WindowServices& services_;
    std::optional<Calculation> lastCalculation_;
    // The text of a network put here from a project; cleared when a data
    // file is opened.
    std::optional<std::string> keptNetwork_;
    QPointer<NetworkWorkspace> workspace_;
    // Counts the networks opened on the page, and which of them the
    // workspace was last given.
    unsigned networkOpened_ = 0;
    unsigned networkInWorkspace_ = 0;
};
