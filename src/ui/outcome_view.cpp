/*
 * Applies a command's outputs to the widgets they name, then reports the command's stop in a box.
 * showOutcome hands each output to apply, which finds the widget by object name and picks the
 * setter by the output's kind; setText and setLines then go by the widget's own class. Each output
 * is looked up and applied in turn, so a later one overwrites an earlier one to the same place.
 */
#include "outcome_view.h"

#include "form_builder.h"
#include "window_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

namespace {

QString qText(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QStringList qLines(const std::vector<std::string>& lines)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) list << qText(line);
    return list;
}

void setText(QWidget* control, const QString& text)
{
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        box->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // A label sizes itself to its text from its position.
        label->setText(text);
        label->adjustSize();
    }
}

void setLines(QWidget* control, const QStringList& lines)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) form::setMemoLines(memo, lines);
    else if (auto* compact = qobject_cast<QTextEdit*>(control)) form::setMemoLines(compact, lines);
}

void apply(QWidget& page, const command::Output& output)
{
    using Kind = command::Output::Kind;
    QWidget* control = page.findChild<QWidget*>(qText(output.control));
    // An output without a widget is passed over, and so is one whose widget is of a class its kind
    // does not handle.
    if (!control) return;
    switch (output.kind) {
    case Kind::Text: setText(control, qText(output.text)); break;
    case Kind::Cell:
        if (auto* grid = qobject_cast<QTableWidget*>(control)) form::setCell(grid, output.column, output.row, qText(output.text));
        break;
    case Kind::ClearRow:
        if (auto* grid = qobject_cast<QTableWidget*>(control)) form::clearGridRow(grid, output.row);
        break;
    case Kind::Lines: setLines(control, qLines(output.lines)); break;
    }
}

}  // namespace

QStringList unknownControls(const QWidget& page, const command::Outcome& outcome)
{
    QStringList unknown;
    for (const command::Output& output : outcome.outputs) {
        const QString name = qText(output.control);
        // The list is asked first, so that a name already in it is not searched for again.
        if (!unknown.contains(name) && !page.findChild<QWidget*>(name)) unknown << name;
    }
    return unknown;
}

bool showOutcome(QWidget& page, const command::Outcome& outcome, WindowServices& services)
{
    // Runs before anything is applied, and is left out with its search of the page where
    // assertions are off.
    Q_ASSERT_X(unknownControls(page, outcome).isEmpty(), "showOutcome",
               qPrintable(QStringLiteral("no control named ") + unknownControls(page, outcome).join(QLatin1Char(' '))));
    for (const command::Output& output : outcome.outputs) apply(page, output);
    if (!outcome.stop) return true;
    // A message is a normal end, hence true; only the other kind of stop returns false.
    if (outcome.stop->kind == command::Stop::Kind::Message) {
        services.information(qText(outcome.stop->text));
        return true;
    }
    services.error(qText(outcome.stop->text));
    return false;
}
