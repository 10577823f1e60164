/*
 * Shows one section of the built-in README as a help window. dataFileFormatMarkdown reads the
 * resource and markdownSection cuts out the part under DataFileHeading; the constructor renders it
 * and then changes the font of the code blocks. When the resource or the heading is missing the
 * text is empty, and so is the page.
 */
#include "data_file_format_help.h"

#include "ui/form_builder.h"

#include <QFile>
#include <QScreen>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Compared with the whole heading line, so it must change together with the README's heading.
const QString DataFileHeading = QStringLiteral("The sprinkler data file");

// Only a fence at the very start of a line counts; an indented one is taken for text.
bool isFence(const QString& line)
{
    return line.startsWith(QLatin1String("```")) || line.startsWith(QLatin1String("~~~"));
}

bool endsSection(const QString& line)
{
    return line.startsWith(QLatin1String("# ")) || line.startsWith(QLatin1String("## "));
}

// The report's columns line up only in a face whose Chinese characters are
// two digits wide: the code blocks take the report's own.
void setCodeInReportFont(QTextDocument& document)
{
    QTextCharFormat reportFont;
    reportFont.setFontFamilies(form::fixedColumnFamilies());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().hasProperty(QTextFormat::BlockCodeFence) && !block.charFormat().fontFixedPitch())
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // Merging replaces the font families and leaves the rest of the block's character format
        // as it was.
        cursor.mergeCharFormat(reportFont);
    }
}

}  // namespace

QString markdownSection(const QString& markdown, const QString& heading)
{
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    const QString start = QStringLiteral("## ") + heading;
    QStringList section;
    // Followed from the first line on, before the section is found, so that a "## " line inside an
    // earlier code block cannot start it.
    bool inFence = false;
    for (const QString& line : lines) {
        const bool fenceLine = isFence(line);
        if (!inFence && !fenceLine) {
            if (section.isEmpty() && line.trimmed() == start) {
                section << line;
                continue;
            }
            if (!section.isEmpty() && endsSection(line)) break;
        }
        if (fenceLine) inFence = !inFence;
        if (!section.isEmpty()) section << line;
    }
    return section.join(QLatin1Char('\n')).trimmed();
}

QString dataFileFormatMarkdown()
{
    QFile readme(QStringLiteral(":/docs/README.md"));
    if (!readme.open(QIODevice::ReadOnly)) return {};
    return markdownSection(QString::fromUtf8(readme.readAll()), DataFileHeading);
}

DataFileFormatHelp::DataFileFormatHelp(QWidget* parent) : QTextBrowser(parent)
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("DataFileFormatHelp"));
    setWindowTitle(QStringLiteral("数据文件格式"));
    setOpenExternalLinks(true);
    setMarkdown(dataFileFormatMarkdown());
    // Has to follow setMarkdown, which builds the blocks it walks through.
    setCodeInReportFont(*document());
    // Wide enough for the report's rule lines; never beyond the screen.
    QSize wanted(820, 680);
    // With 800 by 600 available, the window becomes 760 by 520.
    if (const QScreen* shown = screen()) wanted = wanted.boundedTo(shown->availableGeometry().size() - QSize(40, 80));
    resize(wanted);
}
