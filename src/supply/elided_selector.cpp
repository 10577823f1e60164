#include "elided_selector.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

ElidedSelector::ElidedSelector(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) { setToolTip(text); });
}

// The room the style gives the closed box's text, less the pixel it keeps
// clear on either side.
QRect ElidedSelector::textRoom(const QStyleOptionComboBox& option) const
{
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return field.adjusted(1, 0, -1, 0);
}

QString ElidedSelector::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, textRoom(option).width());
}

// Drawn as QComboBox draws itself, with the current text elided.
void ElidedSelector::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, textRoom(option).width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
