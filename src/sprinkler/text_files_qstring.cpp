// The Qt forms of the report and data-file functions, for the page until it
// calls the plain forms itself.
#include "text_files.h"

#include <QFile>
#include <QString>

namespace sprinkler {

namespace {

std::string nativeName(const QString& path)
{
#ifdef _WIN32
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

std::optional<QString> qtText(const FileResult<std::string>& text)
{
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

}  // namespace

bool writeGbkFile(const QString& path, std::string_view utf8Text)
{
    return static_cast<bool>(writeGbkFile(nativeName(path), utf8Text));
}

std::optional<QString> readGbkFile(const QString& path)
{
    return qtText(readGbkFile(nativeName(path)));
}

std::optional<QString> readDataFileText(const QString& path)
{
    return qtText(readDataFileText(nativeName(path)));
}

}  // namespace sprinkler
