#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The settings (the dialogs' folders, the book's title block, the
// workspace's size) are kept in a file only where that file is a regular
// file, a link to one, or nothing yet. Anything else at its name (a device,
// a FIFO, a socket or a folder, or a link to one) is left alone, never read
// or written: the settings of this run then live in a scratch folder that
// goes with the run, and the program starts with its defaults.
class SettingsFileGuard {
public:
    // Looks at the user's settings file under `settingsFolder`, the folder
    // QSettings keeps the user's settings in, and points QSettings there or
    // at the scratch folder. Before any QSettings is made: a FIFO would hold
    // the program at its first read.
    explicit SettingsFileGuard(const QString& settingsFolder = userSettingsFolder());

    // True when the settings file was left alone.
    bool leftAlone() const { return scratch_ != nullptr; }

    static QString userSettingsFolder();

private:
    std::unique_ptr<QTemporaryDir> scratch_;
};
