#pragma once

#include "book/core/book_document.h"

#include <QDialog>

class QLineEdit;

namespace book {

// "计算书设置": the fields of the title block (project, sub-project or
// system, designer, checker, date).
class BookSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit BookSettingsDialog(const BookProject& project, QWidget* parent = nullptr);

    BookProject project() const;

    QLineEdit* projectBox;
    QLineEdit* systemBox;
    QLineEdit* designerBox;
    QLineEdit* checkerBox;
    QLineEdit* dateBox;
};

}  // namespace book
