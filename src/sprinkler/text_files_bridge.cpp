/*
 * Turns a native-byte path into a QString for the QString overload of writeGbkFile.
 */
#include "text_files_bridge.h"

#include "text_files.h"

#include <QFile>

namespace sprinkler {

bool writeGbkFile(const std::string& path, std::string_view utf8Text)
{
    return writeGbkFile(QFile::decodeName(QByteArray::fromStdString(path)), utf8Text);
}

}  // namespace sprinkler
