/*
 * Converts paths between text and native bytes, both ways through QFile's own file-name encoding.
 */
#include "path_bytes.h"

#include <QFile>

namespace sprinkler {

std::string pathBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString pathText(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace sprinkler
