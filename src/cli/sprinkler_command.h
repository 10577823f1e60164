#pragma once

#include <QString>
#include <QStringList>

namespace cli {

QString sprinklerSummary();
// hydrocalc sprinkler DATAFILE [-o REPORT] [--json]
int runSprinkler(const QStringList& arguments);

}  // namespace cli
