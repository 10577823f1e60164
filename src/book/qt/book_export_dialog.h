#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class QDialogButtonBox;
class QLineEdit;
class QListWidget;

namespace book {

// "导出计算书": which calculations go in (every one offered, all ticked at
// first, in a list that scrolls however many there are) and the file, PDF
// or HTML by its type.
class BookExportDialog : public QDialog {
    Q_OBJECT
public:
    // The calculations on offer: key and title, in their order; `scope`
    // says what they are ("本次运行中已计算的", "工程中的计算").
    BookExportDialog(const std::vector<std::pair<std::string, std::string>>& sections, const QString& scope,
                     const QString& fileName, QWidget* parent = nullptr);

    std::vector<std::string> chosenSections() const;
    // The file as typed or chosen, with ".pdf" added when it has no suffix.
    QString fileName() const;

    // An item a calculation, checkable, its key in Qt::UserRole.
    QListWidget* sectionList;
    QLineEdit* fileBox;

private:
    void browse();
    void updateAcceptance();

    QDialogButtonBox* buttons_;
};

}  // namespace book
