#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// hydrocalc run as a process, as a script runs it: HYDROCALC_EXE names the
// program the test was built beside.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

inline Run hydrocalc(const QStringList& arguments, const QString& folder = QString())
{
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(QStringLiteral(HYDROCALC_EXE), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The lines of an output, without the empty one after its last line feed.
inline QStringList lines(const QString& text)
{
    QStringList result = text.split('\n');
    if (!result.isEmpty() && result.last().isEmpty()) result.removeLast();
    return result;
}
