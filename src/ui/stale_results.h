#pragma once

#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QAbstractButton;
class QWidget;

// A page's results drawn greyed from the moment the user changes one of its
// inputs until the page computes again, so that no figure looks as if it
// belonged to the inputs beside it; the texts themselves stay as they are.
// Enter in one of the page's boxes computes as its button does.
class StaleResults : public QObject {
public:
    // `inputs`: boxes, selectors, check boxes and radio buttons the user
    // changes; `results`: what the computation writes. A control may be both
    // (a box the computation fills and the user may overwrite): it is not
    // greyed while the user edits it.
    StaleResults(QAbstractButton* compute, const QList<QWidget*>& inputs, const QList<QWidget*>& results,
                 QObject* parent);

    // Whether `widget` is drawn greyed as a result no longer current.
    static bool isStale(const QWidget* widget);

private:
    void inputChanged(QWidget* input);
    void computed();

    struct Result {
        QPointer<QWidget> widget;
        QPalette palette;  // as it was before it was greyed
        bool stale = false;
    };
    QList<Result> results_;
};
