/*
 * Stores one folder per dialog title in QSettings, under a key both methods build with
 * settingsKey; a reworded title therefore starts with no remembered folder.
 */
#include "dialog_folders.h"

#include <QFileInfo>
#include <QSettings>

namespace {

QString settingsKey(const QString& dialogTitle)
{
    return QStringLiteral("dialogFolders/") + dialogTitle;
}

}  // namespace

QString DialogFolders::startFolder(const QString& dialogTitle) const
{
    const QString folder = QSettings().value(settingsKey(dialogTitle)).toString();
    // Checked on each read, since the folder may have gone since it was stored.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
    return folder;
}

void DialogFolders::remember(const QString& dialogTitle, const QString& chosenFile)
{
    QSettings().setValue(settingsKey(dialogTitle), QFileInfo(chosenFile).absolutePath());
}
