#pragma once

#include "sprinkler/schematic/data_file_source.h"

#include <QPlainTextEdit>

#include <cstddef>
#include <optional>
#include <vector>

class DataFileHighlighter;

// The data file as the user edits it: line numbers in a margin, each number
// coloured by its role (sprinkler K, nominal diameter, pipe length,
// equivalent length, end node; the first node of a line and the header set
// apart), so that a number shifted by one column shows at once. Undo and
// redo are the editor's own.
class DataEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DataEditor(QWidget* parent = nullptr);

    // The numbers found in the text as it was last scanned; positions are in
    // the editor's characters.
    struct Token {
        int position;
        int length;
        sprinkler::TokenRole role;
    };
    void setTokens(const sprinkler::DataFileSource& source, const std::string& scannedUtf8);
    const std::vector<Token>& tokens() const { return tokens_; }
    // The token at a character position, if any.
    std::optional<std::size_t> tokenAt(int position) const;

    // Underlines the word where the reading stopped; none clears it.
    void markReadFailure(std::optional<int> line, int column, int length);
    // Puts the cursor at a line and column from 1 and shows it.
    void goTo(int line, int column = 1);
    // Selects the characters from one token's start to another's end.
    void selectTokens(std::size_t first, std::size_t last);

    int lineNumberWidth() const;
    void paintLineNumbers(QPaintEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMarginWidth();
    void updateMargin(const QRect& rect, int dy);
    int characterPosition(int line, int column) const;

    QWidget* margin_;
    DataFileHighlighter* highlighter_;
    std::vector<Token> tokens_;
};

// The colour of each role, shared by the editor and its legend.
QColor tokenRoleColour(sprinkler::TokenRole role);
