#pragma once

#include <QString>
#include <QTextBrowser>

// The help page 数据文件格式: the README's description of the sprinkler data
// file, the one text the program and its README share, shown in a window of
// its own beside the workspace.
class DataFileFormatHelp : public QTextBrowser {
    Q_OBJECT
public:
    explicit DataFileFormatHelp(QWidget* parent = nullptr);
};

// The part of a Markdown text under the level-2 heading `heading`, the
// heading itself included, up to the next heading of level 1 or 2; empty
// when there is no such heading. Lines inside code fences are never taken
// for headings.
QString markdownSection(const QString& markdown, const QString& heading);
// The README's section on the data file, as built into the program.
QString dataFileFormatMarkdown();
