#include "stale_results.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {

const char* const StaleProperty = "staleResult";

// The grey of disabled text, for every role a result's text is drawn in.
QPalette greyed(QPalette palette)
{
    const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, grey);
        palette.setColor(QPalette::Inactive, role, grey);
    }
    return palette;
}

}  // namespace

StaleResults::StaleResults(QAbstractButton* compute, const QList<QWidget*>& inputs, const QList<QWidget*>& results,
                           QObject* parent)
    : QObject(parent)
{
    for (QWidget* result : results) results_.push_back({result, result->palette(), false});
    for (QWidget* input : inputs) {
        // Only the user's own changes: what a handler writes into a box is
        // a result, not a new input.
        if (auto* box = qobject_cast<QLineEdit*>(input)) {
            connect(box, &QLineEdit::textEdited, this, [this, input] { inputChanged(input); });
            connect(box, &QLineEdit::returnPressed, compute, &QAbstractButton::click);
        } else if (auto* selector = qobject_cast<QComboBox*>(input)) {
            connect(selector, &QComboBox::activated, this, [this, input] { inputChanged(input); });
            if (QLineEdit* editable = selector->lineEdit()) {
                connect(editable, &QLineEdit::textEdited, this, [this, input] { inputChanged(input); });
                connect(editable, &QLineEdit::returnPressed, compute, &QAbstractButton::click);
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(input)) {
            connect(button, &QAbstractButton::clicked, this, [this, input] { inputChanged(input); });
        }
    }
    // Connected after the page's own handler, so it runs once the results are written.
    connect(compute, &QAbstractButton::clicked, this, [this] { computed(); });
}

bool StaleResults::isStale(const QWidget* widget)
{
    return widget && widget->property(StaleProperty).toBool();
}

void StaleResults::inputChanged(QWidget* input)
{
    for (Result& result : results_) {
        if (!result.widget) continue;
        // What the user types over is the user's, not a stale result.
        const bool edited = result.widget == input;
        if (edited && result.stale) {
            result.widget->setPalette(result.palette);
            result.widget->setProperty(StaleProperty, false);
            result.stale = false;
        } else if (!edited && !result.stale) {
            result.palette = result.widget->palette();
            result.widget->setPalette(greyed(result.palette));
            result.widget->setProperty(StaleProperty, true);
            result.stale = true;
        }
    }
}

void StaleResults::computed()
{
    for (Result& result : results_) {
        if (!result.widget || !result.stale) continue;
        result.widget->setPalette(result.palette);
        result.widget->setProperty(StaleProperty, false);
        result.stale = false;
    }
}
