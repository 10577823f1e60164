/*
 * Looks at what stands at the user's settings path and points QSettings at a temporary folder when
 * that is neither a regular file nor absent.
 */
#include "settings_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace {

// What QSettings would open: "<folder>/<organisation>/<application>.conf".
QString settingsFile(const QString& folder)
{
    return folder + '/' + QCoreApplication::organizationName() + '/' + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
}

// A regular file (links followed) or nothing at all.
bool safeToUse(const QString& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(QFile::encodeName(path).toStdString(), error);
    // Tested before `error`, which may be set for a missing file too; any other failure, such as a
    // folder that may not be searched, counts as unusable.
    if (status.type() == std::filesystem::file_type::not_found) return true;
    return !error && status.type() == std::filesystem::file_type::regular;
}

}  // namespace

SettingsFileGuard::SettingsFileGuard(const QString& settingsFolder)
{
    QString folder = settingsFolder;
    if (!safeToUse(settingsFile(settingsFolder))) {
        // QTemporaryDir removes its folder when destroyed, so the guard must outlive the use of
        // the settings.
        scratch_ = std::make_unique<QTemporaryDir>();
        folder = scratch_->path();
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

QString SettingsFileGuard::userSettingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}
