#pragma once

#include "project_model.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The project file's text: formed from a project, and read back with every
// refusal saying where (line and column, or the key) and why. Reading here
// checks the file's shape; whether each page is known and its input fits is
// checked against the list of pages (project_pages.h).
namespace project {

struct Refusal {
    enum class Kind {
        CannotOpen,   // the file cannot be read
        NotJson,      // a fault in the JSON text itself
        CutShort,     // the text ends before the JSON does
        NotAProject,  // JSON, but not this program's project
        Newer,        // a version this program does not know
        WrongType,    // a key whose value has the wrong type
        UnknownPage,  // a calculation of a page this program lacks
        BadValue,     // a value its page refuses (an item that does not exist)
    };
    Kind kind;
    std::string where;  // "第3行第5列", or the key: "calculations[2].input.category"
    std::string why;

    // As the message box and hydrocalc show it: where, then why.
    std::string text() const;
};

// The position of a byte in a text as its line and column from 1, the
// column counted in characters.
std::string linePosition(std::string_view text, std::size_t byte);

std::variant<Refusal, Project> readProject(std::string_view text);
std::string projectText(const Project& project);

// The file's bytes, or why they cannot be read.
std::variant<Refusal, std::string> readProjectFileBytes(const std::string& path);

// Writes the project into a new file beside `path`, flushed, and renames it
// over `path`; the file it replaces stays beside it as `path~`. Gives why it
// failed, or nothing; on failure the file at `path` is as it was.
std::optional<std::string> saveProject(const std::string& path, const Project& project);

}  // namespace project
