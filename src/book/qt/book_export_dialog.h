#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;

namespace book {

// "导出计算书": which calculations go in (every one run since start, all
// ticked at first) and the file, PDF or HTML by its type.
class BookExportDialog : public QDialog {
    Q_OBJECT
public:
    // The sections on offer: key and title, in the order of the pages.
    BookExportDialog(const std::vector<std::pair<std::string, std::string>>& sections, const QString& fileName,
                     QWidget* parent = nullptr);

    std::vector<std::string> chosenSections() const;
    // The file as typed or chosen, with ".pdf" added when it has no suffix.
    QString fileName() const;

    std::vector<std::pair<std::string, QCheckBox*>> sectionBoxes;
    QLineEdit* fileBox;

private:
    void browse();
    void updateAcceptance();

    QDialogButtonBox* buttons_;
};

}  // namespace book
