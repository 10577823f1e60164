#pragma once

#include "app/Unit1.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

// Processes a shown window's events until its activation routine has run
// the first page's calculations, and no further: Qt delivers what that pass
// queued (the page's paint, the rest of a start-up begun with the first
// page) in the next pass.
inline void untilActivated(TForm1& window)
{
    const QDeadlineTimer deadline(5000);
    while (!window.hasActivated() && !deadline.hasExpired()) QCoreApplication::processEvents();
}
