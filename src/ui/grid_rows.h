#pragma once

#include <QtGlobal>

class QTableWidget;

namespace form {

// The row height, at most three pixels below the given one, that is a whole
// number of device pixels. At a fractional scale factor rows of any other
// height are drawn unevenly: at 1.5, rows of 25 pixels alternate between 37
// and 38 device pixels, rows of 24 are all 36. Keeps the given height when
// it is whole already or no height near it is.
int wholeDeviceRowHeight(int rowHeight, qreal devicePixelRatio);

// Gives the grid's rows that height on the screen it shows on, now and
// whenever it moves to another screen.
void keepRowsWhole(QTableWidget* grid, int rowHeight);

}  // namespace form
