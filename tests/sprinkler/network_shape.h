#pragma once

#include "sprinkler/core/network_model.h"

#include <QString>
#include <QStringList>

// A network written as its segments "start>end" in line order, each
// segment's branch lines in brackets after it: "1>2 2>3 3>4[5>6 6>3]".
// Test fixtures are shallow, so a recursive walk is fine here.
inline QString networkShape(const sprinkler::Line& line)
{
    QStringList segments;
    for (const sprinkler::Tjd& segment : line) {
        QString text = QStringLiteral("%1>%2").arg(segment.StartNode).arg(segment.EndNode);
        for (const sprinkler::Line& branch : segment.Branches) text += QLatin1Char('[') + networkShape(branch) + QLatin1Char(']');
        segments << text;
    }
    return segments.join(QLatin1Char(' '));
}
