#pragma once

#include "command/outcome.h"

class QWidget;
class WindowServices;

// Shows a command's outcome on its page: each output applied to the control
// of its name under `page`, in the order written, then the box of its stop,
// if any: the page's message in an information box, the general error report
// in an error box. Returns false when the command ended with the general
// error report, which ends the start-up calculations too.
bool showOutcome(QWidget& page, const command::Outcome& outcome, WindowServices& services);
