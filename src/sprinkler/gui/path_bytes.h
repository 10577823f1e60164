#pragma once

#include <QString>

#include <string>

// The sprinkler's commands take paths as the system's bytes (native path
// bytes); the page and the workspace keep them as text.
namespace sprinkler {

// A path's native bytes, as QFile names the file.
std::string pathBytes(const QString& path);
// The text of a path's native bytes.
QString pathText(const std::string& bytes);

}  // namespace sprinkler
