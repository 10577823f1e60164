#include "sprinkler_command.h"

#include "command_line.h"

#include <cstdio>

namespace cli {

QString sprinklerSummary()
{
    return QStringLiteral("自动喷洒: read, solve and report a sprinkler network data file");
}

int runSprinkler(const QStringList&)
{
    std::fputs("hydrocalc: sprinkler is not available yet\n", stderr);
    return UsageError;
}

}  // namespace cli
