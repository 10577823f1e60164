#include "book_export_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace book {

namespace {

const QString PdfFilter = QStringLiteral("PDF 文件 (*.pdf)");
const QString HtmlFilter = QStringLiteral("HTML 文件 (*.html *.htm)");

}  // namespace

BookExportDialog::BookExportDialog(const std::vector<std::pair<std::string, std::string>>& sections,
                                   const QString& fileName, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BookExport"));
    setWindowTitle(QStringLiteral("导出计算书"));
    auto* layout = new QVBoxLayout(this);

    auto* choice = new QGroupBox(QStringLiteral("计算书包括（本次运行中已计算的）"));
    auto* choiceLayout = new QVBoxLayout(choice);
    for (const auto& [key, title] : sections) {
        auto* box = new QCheckBox(QString::fromStdString(title));
        box->setObjectName(QString::fromStdString(key));
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, [this] { updateAcceptance(); });
        choiceLayout->addWidget(box);
        sectionBoxes.emplace_back(key, box);
    }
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
    updateAcceptance();
}

std::vector<std::string> BookExportDialog::chosenSections() const
{
    std::vector<std::string> chosen;
    for (const auto& [key, box] : sectionBoxes)
        if (box->isChecked()) chosen.push_back(key);
    return chosen;
}

QString BookExportDialog::fileName() const
{
    const QString name = fileBox->text().trimmed();
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
    return name + QStringLiteral(".pdf");
}

void BookExportDialog::browse()
{
    QString filter = fileName().endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? PdfFilter : HtmlFilter;
    QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("导出计算书"), fileName(),
                                                  PdfFilter + QStringLiteral(";;") + HtmlFilter, &filter);
    if (chosen.isEmpty()) return;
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
