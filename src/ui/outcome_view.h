#pragma once

#include "command/outcome.h"

#include <QStringList>

class QWidget;
class WindowServices;

// Shows a command's outcome on its page: each output applied to the control
// of its name under `page`, in the order written, then the box of its stop,
// if any: the page's message in an information box, the general error report
// in an error box. Returns false when the command ended with the general
// error report, which ends the start-up calculations too. An output whose
// control the page does not have is a fault of the command or the page: a
// debug build stops on it; a release build leaves it unshown.
bool showOutcome(QWidget& page, const command::Outcome& outcome, WindowServices& services);

// The control names of the outcome's outputs that match no control under
// `page`, each once, in the order written.
QStringList unknownControls(const QWidget& page, const command::Outcome& outcome);
