/*
 * Runs the handler under a catch for numeric::Fault alone; an exception of another type passes on
 * to the caller.
 */
#include "handler_runner.h"

#include "window_services.h"

#include "numeric/faults.h"

bool runHandler(WindowServices& services, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const numeric::Fault& fault) {
        services.error(QString::fromStdString(fault.text()) + QLatin1Char('.'));
        return false;
    }
}
