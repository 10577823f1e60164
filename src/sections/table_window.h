#pragma once

#include "table_sub_command.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The grid window of a design table: the header's values in a form above,
// the rows in a grid (the columns the user fills, then the computed ones and
// 备注), the totals below. Every edit recomputes the whole table at once; a
// cell that cannot be read is tinted and says why in its tooltip, and the
// rest of the table stays computed. Rows are added, inserted, removed and
// moved; a block copied from a spreadsheet pastes into the grid (Ctrl+V) and
// the whole table copies out as tab-separated text.
class TableWindow : public QWidget {
    Q_OBJECT
public:
    explicit TableWindow(sections::SharedDefinition definition, QWidget* parent = nullptr);

    const sections::TableDefinition& definition() const { return *definition_; }
    const sections::SharedDefinition& sharedDefinition() const { return definition_; }

    // The header's values and the rows as typed; blank rows at the end,
    // which the grid keeps for typing into, are left out.
    sections::TableInput input() const;
    void setInput(const sections::TableInput& input);
    const sections::TableResult& result() const { return result_; }

    // Pastes tab-separated text at the current cell: a block with a heading
    // line by its columns' names from the current row, any other block cell
    // by cell from the current cell; the grid grows to take it.
    void pasteText(const QString& text);
    // The whole table, the heading line first, as tab-separated text.
    QString tableText() const;

    void addRow();
    void insertRow();
    void removeRows();
    void moveRows(int steps);
    void recompute();

    QTableWidget* Grid;
    QLabel* Totals;
    QPushButton* AddRow;
    QPushButton* InsertRow;
    QPushButton* RemoveRows;
    QPushButton* MoveUp;
    QPushButton* MoveDown;
    QPushButton* Paste;
    QPushButton* CopyTable;

signals:
    // The user changed a value or a row.
    void edited();
    // The window came to the front.
    void activated();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct HeaderControl {
        QLineEdit* box = nullptr;
        QComboBox* selector = nullptr;
        QCheckBox* check = nullptr;
        QWidget* widget = nullptr;  // whichever of the three it is
    };

    void buildHeader(class QHBoxLayout* form);
    void buildGrid();
    void buildButtons(class QHBoxLayout* buttons);
    QWidget* headerControl(std::size_t field);
    std::string headerValue(std::size_t field) const;
    void setHeaderValue(std::size_t field, const std::string& word);
    std::vector<std::string> rowCells(int row) const;
    void setRowCells(int row, const std::vector<std::string>& cells);
    void setCellText(int row, int column, const QString& text);
    void showResult(const sections::TableInput& input);
    void showProblems();
    void ensureBlankRows();
    std::vector<int> selectedRows() const;

    sections::SharedDefinition definition_;
    std::vector<HeaderControl> header_;
    sections::TableResult result_;
    bool filling_ = false;
    int inputColumns_ = 0;
};
