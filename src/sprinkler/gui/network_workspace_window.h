#pragma once

#include "sprinkler/command/compute_command.h"
#include "sprinkler/schematic/data_file_source.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DataEditor;
class DataFileFormatHelp;
class NetworkSchematic;
class NetworkWarnings;
class QAction;
class QLabel;
class QSplitter;
class QTimer;
class ReportView;
class SegmentTable;
class WindowServices;

// The sprinkler network workspace: the data file edited in place, computed
// as the user types with the page's own command, and shown as a calculation
// diagram, a table of segments and the report, with what the data passes
// over in silence listed beside the editor. A window of its own, beside the
// main window; it remembers its size.
class NetworkWorkspace : public QMainWindow {
    Q_OBJECT
public:
    explicit NetworkWorkspace(WindowServices& services, QWidget* parent = nullptr);
    ~NetworkWorkspace() override;

    // Networks up to about this many characters are computed as the user
    // types; larger ones when asked (F5).
    static constexpr int AutoComputeLimit = 400000;
    static constexpr int AutoComputeDelayMs = 300;

    // Each returns false when the user cancelled or it failed.
    bool newFile();
    bool openFile();
    bool openPath(const QString& path);
    // Opens a network whose text is kept elsewhere (in a project), with the
    // name of the file it was read from shown; saving asks for a file.
    void openKeptText(const std::string& text, const QString& readFrom);
    // The examples shipped with the program, in the open dialog.
    bool openExample();
    // The help page on the data file's format, beside the workspace.
    void showDataFileFormat();
    // Puts the window over the middle of `owner`, inside its screen.
    void centreOver(const QWidget& owner);
    bool save();
    bool saveAs();
    // Computes the editor's text now; writes no file.
    void compute();
    // Writes the report of the editor's text as the page does: the save
    // dialog, the name rules, GBK, replaced whole.
    bool exportReport();
    void exportPicture(const QString& kind);  // "PNG", "SVG" or "PDF"

    // Selects a segment (in the order of the report's rows) in the table,
    // the schematic and the editor.
    void selectSegment(std::size_t segment);
    // Goes to where the reading stopped.
    void goToReadFailure();

    DataEditor* editor() const { return editor_; }
    NetworkSchematic* schematic() const { return schematic_; }
    SegmentTable* table() const { return table_; }
    NetworkWarnings* warnings() const { return warnings_; }
    ReportView* report() const { return report_; }
    QLabel* message() const { return message_; }
    QLabel* staleBanner() const { return staleBanner_; }
    // True while the diagram, the table and the report are drawn faded
    // because the text holds a number that cannot be read.
    bool resultsStale() const;
    const QString& fileName() const { return fileName_; }
    const QString& resultFileName() const { return resultFileName_; }

signals:
    // The editor's text was computed (as the user typed, on F5 or on
    // opening a file), whether or not it solved.
    void computed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class From { Table, Schematic, Editor, Elsewhere };

    void buildWindow();
    void buildActions();
    void buildMenus();
    void textEdited();
    bool mayDiscardEdits();
    void setText(const QString& text, const QString& fileName, const QString& keptFrom = {});
    void showComputed(sprinkler::SprinklerComputeOutcome& result, const std::string& scanned);
    void showMessage(const QString& text, bool failure);
    void showResultsStale(bool stale, QString failure);
    void showWarnings(const std::vector<sprinkler::UnattachedBranch>& unattached);
    void select(std::size_t segment, From from);
    void editorCursorMoved();
    // An export named after the data file would replace what it is made
    // from: refused with a box, and the save dialog stays open.
    bool refusedAsDataFile(const QString& path);
    void updateTitle();
    QSize sizeWithinScreen(QSize wanted) const;
    bool writeDataFile(const QString& path);
    void restoreSaved();

    // The page's services, with the boxes and dialogs owned by this window.
    std::unique_ptr<WindowServices> ownServices_;
    WindowServices& services_;
    DataEditor* editor_;
    NetworkSchematic* schematic_;
    SegmentTable* table_;
    NetworkWarnings* warnings_;
    ReportView* report_;
    QLabel* message_;
    QLabel* staleBanner_;
    QSplitter* results_;  // the diagram above the table and the report
    QWidget* fade_;       // over the results while they are stale
    QTimer* computeTimer_;
    QPointer<DataFileFormatHelp> help_;

    QString fileName_;        // the data file being edited; empty for a new one
    QString keptFrom_;        // for a network kept in a project: the file it was read from
    std::string keptText_;    // and its text, which discarded edits go back to
    QString resultFileName_;  // the report last exported
    std::optional<sprinkler::SprinklerComputeOutcome::ReadFailure> readFailure_;
    std::shared_ptr<const sprinkler::SolvedSprinklerNetwork> solved_;
    sprinkler::DataFileSource source_;
    std::vector<std::optional<std::size_t>> sourceOf_;  // per segment: its data segment
    std::vector<std::optional<std::size_t>> segmentOfToken_;  // per token: the segment it belongs to
    bool stale_ = true;    // the text changed since it was last computed
    bool selecting_ = false;
};
