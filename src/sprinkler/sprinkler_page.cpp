#include "sprinkler_page.h"

#include "compute_command.h"
#include "text_files.h"

#include "ui/handler_runner.h"
#include "ui/window_services.h"
#include "ui/form_builder.h"
#include "numeric/faults.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>
#include <string>
#include <variant>

using namespace sprinkler;

namespace {

const WindowServices::FileDialog OpenDialog1{QStringLiteral("打开数据文件"), QStringLiteral("数据文件(*.txt)")};
const WindowServices::FileDialog SaveDialog1{QStringLiteral("计算结果保存为"), QStringLiteral("数据文件(*.dat)")};


// A name has an extension when, of the characters that can end a name part,
// the last one is a dot. The slash counts with the backslash and the colon:
// the dialog gives paths with slashes, and a dot in a folder name makes no
// extension.
QString withReportExtension(const QString& name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name[i];
        if (c == QLatin1Char('.')) return name;
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('/')) break;
    }
    return name + QStringLiteral(".dat");
}

// One line of the memo for each line of the file, whatever its line ends.
QString memoText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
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
    Memo4 = form::memo(GroupBox11, "Memo4", {2, 45, 605, 280}, form::songtiFont(12), true);
    // A vertical scroll bar only; a line too long for the memo (a long path
    // after "结果保存在：") wraps instead of running out of sight. The rows
    // and rule lines fit its width, so the columns stay under their headings.
    Memo4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo4->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    setTabOrder(Memo4, BitBtn3);
    setTabOrder(BitBtn3, BitBtn2);

    connect(BitBtn2, &QPushButton::clicked, this, [this] { runHandler(services_, [this] { BitBtn2Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { runHandler(services_, [this] { BitBtn3Click(); }); });
}

void SprinklerPage::BitBtn2Click()
{
    const std::optional<QString> chosen = services_.openFile(OpenDialog1);
    if (!chosen) return;
    DataFileName = *chosen;
    Memo4->clear();
    const std::optional<QString> text = readDataFileText(DataFileName);
    if (!text) throw numeric::Fault("Cannot open file \"" + QDir::toNativeSeparators(DataFileName).toStdString() + "\"");
    showText(*text);
}

void SprinklerPage::BitBtn3Click()
{
    // The network lives for this command only and is released when it ends,
    // whichever way it ends.
    std::variant<SolvedNetwork, QString> solved = SolveDataFile(DataFileName);
    if (const QString* message = std::get_if<QString>(&solved)) {
        services_.information(*message);
        return;
    }
    if (!WriteReport(std::get<SolvedNetwork>(solved))) services_.information(ReportFileFailure());
}

bool SprinklerPage::WriteReport(const SolvedNetwork& solved)
{
    const std::optional<QString> chosen =
        services_.saveFile(SaveDialog1, [this](const QString& name) { return SaveDialog1CanClose(name); });
    if (!chosen) return true;
    ResultFileName = withReportExtension(*chosen);

    // The whole report is formed before the file is touched, so a failure
    // leaves the user's earlier file as it was.
    const std::optional<std::string> report = FormReportFor(ResultFileName, solved);
    if (!report || !writeGbkFile(ResultFileName, *report)) return false;

    Memo4->clear();
    const std::optional<QString> shown = readGbkFile(ResultFileName);
    if (!shown) return false;
    showText(*shown);
    return true;
}

bool SprinklerPage::SaveDialog1CanClose(const QString& chosenName)
{
    ResultFileName = withReportExtension(chosenName);
    if (!QFileInfo::exists(ResultFileName)) return true;
    return services_.confirm(ResultFileName + QStringLiteral("已经存在,替换？"));
}

void SprinklerPage::showText(const QString& text)
{
    Memo4->setPlainText(memoText(text));
}
