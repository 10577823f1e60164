/*
 * Turns a list of warnings into rows in the same order, so that the index of a clicked row finds
 * its warning in the stored copy, which is then sent out as a signal.
 */
#include "warnings_view.h"

NetworkWarnings::NetworkWarnings(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("NetworkWarnings"));
    setWordWrap(true);
    setAlternatingRowColors(true);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int index = row(item);
        if (index >= 0 && std::size_t(index) < warnings_.size()) emit warningChosen(warnings_[std::size_t(index)]);
    });
}

void NetworkWarnings::setWarnings(const std::vector<sprinkler::NetworkWarning>& warnings)
{
    warnings_ = warnings;
    clear();
    for (const sprinkler::NetworkWarning& warning : warnings_) {
        auto* item = new QListWidgetItem(QStringLiteral("⚠ ") + QString::fromStdString(warning.text), this);
        item->setForeground(QColor(0xa6, 0x1e, 0x4d));
    }
    // With nothing to warn about, the list hides itself.
    setVisible(!warnings_.empty());
}
