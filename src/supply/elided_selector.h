#pragma once

#include <QComboBox>

// A pick-only selector whose closed box shows its item cut short with "…"
// where the item is wider than the box, the whole item in its tooltip. The
// open list shows every item whole.
class ElidedSelector : public QComboBox {
public:
    explicit ElidedSelector(QWidget* parent = nullptr);

    // The text the closed box shows: the current item, elided to the room
    // beside the arrow.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRoom(const QStyleOptionComboBox& option) const;
};
