#include "examples_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString examplesFolderOf(const QString& programFolder)
{
    const QDir program(programFolder);
    for (const QString& relative : {QStringLiteral("examples"), QStringLiteral("../share/hydrocalc/examples")}) {
        const QFileInfo folder(program.filePath(relative));
        if (folder.isDir()) return folder.canonicalFilePath();
    }
    return {};
}

QString examplesFolder()
{
    const QString besideProgram = examplesFolderOf(QCoreApplication::applicationDirPath());
    if (!besideProgram.isEmpty()) return besideProgram;
    // A program moved away from its prefix still finds the examples where the
    // system keeps shared data (/usr/local/share, /usr/share).
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("hydrocalc/examples"),
                                  QStandardPaths::LocateDirectory);
}
