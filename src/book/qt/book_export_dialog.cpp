/*
 * Builds the export dialog from a list of key and title pairs and hands the caller back the ticked
 * keys and a file name. The state lives in the widgets themselves: chosenSections() and fileName()
 * read them on each call, so nothing has to be kept in step. Edits to the list or the name lead to
 * updateAcceptance(), which decides whether OK can be pressed. The dialog writes no file itself.
 */
#include "book_export_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace book {

namespace {

// browse() offers these two strings and compares the picked filter with them, so the offered and
// the compared text must stay the same.
const QString PdfFilter = QStringLiteral("PDF 文件 (*.pdf)");
const QString HtmlFilter = QStringLiteral("HTML 文件 (*.html *.htm)");

}  // namespace

BookExportDialog::BookExportDialog(const std::vector<std::pair<std::string, std::string>>& sections,
                                   const QString& scope, const QString& fileName, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BookExport"));
    setWindowTitle(QStringLiteral("导出计算书"));
    auto* layout = new QVBoxLayout(this);

    auto* choice = new QGroupBox(QStringLiteral("计算书包括（%1）").arg(scope));
    auto* choiceLayout = new QVBoxLayout(choice);
    sectionList = new QListWidget;
    sectionList->setObjectName(QStringLiteral("sections"));
    for (const auto& [key, title] : sections) {
        auto* item = new QListWidgetItem(QString::fromStdString(title), sectionList);
        item->setData(Qt::UserRole, QString::fromStdString(key));
        // Without Qt::ItemIsSelectable a row can only be ticked, not highlighted, so a highlight
        // cannot be mistaken for a choice.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // As many rows in sight as there are, up to a dozen; the rest scroll.
    const int rows = std::clamp(sectionList->count(), 1, 12);
    // Each row is reckoned at one and a half font heights: 4 rows of a 16 pixel font give 96
    // pixels, plus the frame above and below.
    sectionList->setMinimumHeight(rows * sectionList->fontMetrics().height() * 3 / 2 + 2 * sectionList->frameWidth());
    // Wide enough for the longest name with its key result, within reason;
    // a longer one scrolls.
    const int widest = sectionList->sizeHintForColumn(0) + 2 * sectionList->frameWidth() +
                       sectionList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    sectionList->setMinimumWidth(std::min(widest, 760));
    // Connected only after the rows are filled: setting data and ticks emits itemChanged too, and
    // updateAcceptance() uses buttons_, which is not created until further down.
    connect(sectionList, &QListWidget::itemChanged, this, [this] { updateAcceptance(); });
    choiceLayout->addWidget(sectionList);
    layout->addWidget(choice);

    auto* fileRow = new QHBoxLayout;
    fileBox = new QLineEdit(fileName);
    fileBox->setObjectName(QStringLiteral("fileName"));
    fileBox->setMinimumWidth(320);
    connect(fileBox, &QLineEdit::textChanged, this, [this] { updateAcceptance(); });
    auto* browseButton = new QPushButton(QStringLiteral("浏览…"));
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    fileRow->addWidget(fileBox);
    fileRow->addWidget(browseButton);
    layout->addLayout(fileRow);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);
    // Sets the first state of OK, since no signal has fired yet; an empty section list or file
    // name opens with it disabled.
    updateAcceptance();
}

std::vector<std::string> BookExportDialog::chosenSections() const
{
    std::vector<std::string> chosen;
    for (int row = 0; row < sectionList->count(); ++row) {
        const QListWidgetItem* item = sectionList->item(row);
        if (item->checkState() == Qt::Checked) chosen.push_back(item->data(Qt::UserRole).toString().toStdString());
    }
    return chosen;
}

QString BookExportDialog::fileName() const
{
    const QString name = fileBox->text().trimmed();
    // "book" becomes "book.pdf" while "book.html" stays; an empty name stays empty rather than
    // turning into a bare ".pdf".
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
    return name + QStringLiteral(".pdf");
}

void BookExportDialog::browse()
{
    // Passed by address below, so it preselects the type matching the current name and afterwards
    // holds the one the user picked.
    QString filter = fileName().endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? PdfFilter : HtmlFilter;
    QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("导出计算书"), fileName(),
                                                  PdfFilter + QStringLiteral(";;") + HtmlFilter, &filter);
    if (chosen.isEmpty()) return;
    // A name typed without a suffix takes it from the picked filter; left bare, fileName() would
    // make it a PDF even under the HTML filter.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += filter == HtmlFilter ? QStringLiteral(".html") : QStringLiteral(".pdf");
    fileBox->setText(chosen);
}

void BookExportDialog::updateAcceptance()
{
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!fileBox->text().trimmed().isEmpty() &&
                                                       !chosenSections().empty());
}

}  // namespace book
