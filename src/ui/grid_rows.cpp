#include "grid_rows.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

#include <cmath>

namespace form {

namespace {

// Rows shorter than this could clip the cells' text.
constexpr int MostShortening = 3;

bool wholeInDevicePixels(int height, qreal devicePixelRatio)
{
    const qreal devicePixels = height * devicePixelRatio;
    return std::abs(devicePixels - std::round(devicePixels)) < 1e-6;
}

// Sets the rows' height again when the grid first shows and when its
// window moves to a screen of another scale factor.
class WholeRows : public QObject {
public:
    WholeRows(QTableWidget* grid, int rowHeight) : QObject(grid), grid_(grid), rowHeight_(rowHeight) { apply(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == grid_ && (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal))
            apply();
        return false;
    }

    void apply()
    {
        grid_->verticalHeader()->setDefaultSectionSize(
            wholeDeviceRowHeight(rowHeight_, grid_->devicePixelRatioF()));
    }

private:
    QTableWidget* grid_;
    int rowHeight_;
};

}  // namespace

int wholeDeviceRowHeight(int rowHeight, qreal devicePixelRatio)
{
    for (int height = rowHeight; height >= rowHeight - MostShortening && height > 0; --height)
        if (wholeInDevicePixels(height, devicePixelRatio)) return height;
    return rowHeight;
}

void keepRowsWhole(QTableWidget* grid, int rowHeight)
{
    grid->installEventFilter(new WholeRows(grid, rowHeight));
}

}  // namespace form
