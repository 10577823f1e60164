#pragma once

#include <QString>
#include <QWidget>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class WindowServices;

namespace sprinkler {
struct SolvedNetwork;
}  // namespace sprinkler

// The page "自动喷洒": a sprinkler network read from a data file, solved, and
// written as a fixed-column report.
class SprinklerPage : public QWidget {
    Q_OBJECT
public:
    SprinklerPage(WindowServices& services, QWidget* parent = nullptr);

    // Opens a data file and shows it.
    void BitBtn2Click();
    // Reads the data file again, solves the network and writes the report.
    void BitBtn3Click();
    // Runs when a name is confirmed in the save dialog; false keeps the
    // dialog open.
    bool SaveDialog1CanClose(const QString& chosenName);

    QGroupBox* GroupBox11;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPlainTextEdit* Memo4;

    // The data file last opened and the report last named; empty at start.
    QString DataFileName;
    QString ResultFileName;

private:
    void buildControls();
    // False when the report could not be formed, written or shown.
    bool WriteReport(const sprinkler::SolvedNetwork& solved);
    void showText(const QString& text);

    WindowServices& services_;
};
