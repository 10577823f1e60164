#pragma once

#include <QList>
#include <QString>

#include <cstdio>

namespace cli {

// Writes a text to a standard stream in UTF-8.
void print(std::FILE* stream, const QString& text);

// A usage error: one line with a hint on standard error; the exit status.
int usageError(const QString& command, const QString& problem);

// The page's own message as its box shows it, one line for each carriage
// return, on standard error; the exit status.
int pageMessage(QString message);

// The numbers a result text shows, in order, with exactly the digits shown.
QList<double> shownNumbers(const QString& text);

}  // namespace cli
