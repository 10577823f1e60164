/*
 * Turns a project into its JSON text and back, and carries that text to and from the disk. Reading
 * settles the format and version first, then goes through the title block and the calculations,
 * and the first problem ends it with a Refusal. ObjectReader remembers which keys were asked for,
 * so that the rest can be kept as unknown and written back by projectText. saveProject sets a
 * backup aside before it replaces the file.
 */
#include "project_file.h"

#include "sprinkler/files/text_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace project {

namespace {

// Indexed by the numeric value of Refusal::Kind, so the order must match the enumerators: CutShort
// is 2 and takes the third text. A new kind needs its text at the same place.
constexpr std::string_view WhyText[] = {
    "无法读取文件",
    "不是有效的JSON文本",
    "文件不完整，在此处中断",
    "不是工程文件",
    "工程文件的版本比本程序新，请用新版程序打开",
    "类型不对",
    "本程序没有这个页面",
    "页面不接受这个值",
};

Refusal refusal(Refusal::Kind kind, std::string where, std::string detail = {})
{
    std::string why(WhyText[static_cast<int>(kind)]);
    if (!detail.empty()) why += "（" + detail + "）";
    return {kind, std::move(where), std::move(why)};
}

// UTF-8 continuation bytes have the form 10xxxxxx, which the mask 0xC0 reduces to 0x80. Every
// other byte begins a character, so a three-byte character such as "第" counts once.
bool startsUtf8Character(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// A known key's value, checked for its type.
class ObjectReader {
public:
    // Keeps a reference to the object, which must therefore outlive the reader. An empty path
    // marks the top level, where keys are reported without a prefix.
    ObjectReader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

    std::string key(std::string_view name) const { return path_.empty() ? std::string(name) : path_ + "." + std::string(name); }

    // The text under `name`, "" when absent.
    std::variant<Refusal, std::string> text(std::string_view name)
    {
        // Noted before the lookup, so a name counts as known whether or not the object holds it.
        known_.emplace_back(name);
        const auto found = object_.find(name);
        if (found == object_.end()) return std::string();
        if (!found->is_string()) return refusal(Refusal::Kind::WrongType, key(name), "应为文字");
        return found->get<std::string>();
    }

    // The pointer leads into the object being read, and null means the key is absent. A stored
    // JSON null still gives a pointer, so the caller has to check the type.
    const Json* member(std::string_view name)
    {
        known_.emplace_back(name);
        const auto found = object_.find(name);
        return found == object_.end() ? nullptr : &*found;
    }

    // Every member not asked for, in its order.
    Json unknown() const
    {
        // Correct only once every known key has been asked for. A known key missed until then
        // would be kept as unknown, and on saving its old value would overwrite the field's
        // current one.
        Json kept = Json::object();
        for (const auto& [name, value] : object_.items()) {
            if (std::find(known_.begin(), known_.end(), name) == known_.end()) kept[name] = value;
        }
        return kept;
    }

private:
    const Json& object_;
    std::string path_;
    std::vector<std::string> known_;
};

// Copies a refusal into `out` so that callers whose variants hold different types can return it as
// their own; on success `out` is left untouched.
template <class T>
bool failed(const std::variant<Refusal, T>& value, Refusal& out)
{
    if (const Refusal* problem = std::get_if<Refusal>(&value)) {
        out = *problem;
        return true;
    }
    return false;
}

std::variant<Refusal, TitleBlock> readTitle(const Json* title)
{
    TitleBlock block;
    if (!title) return block;
    if (!title->is_object()) return refusal(Refusal::Kind::WrongType, "title", "应为对象");
    ObjectReader reader(*title, "title");
    Refusal problem;
    // Pairs each key with the member it fills, so one loop reads and checks them all. A field
    // added here must also be written in projectText.
    for (auto [name, field] : {std::pair{"project", &TitleBlock::project}, std::pair{"subproject", &TitleBlock::subproject},
                               std::pair{"designer", &TitleBlock::designer}, std::pair{"checker", &TitleBlock::checker},
                               std::pair{"date", &TitleBlock::date}}) {
        std::variant<Refusal, std::string> value = reader.text(name);
        if (failed(value, problem)) return problem;
        block.*field = std::get<std::string>(std::move(value));
    }
    block.unknown = reader.unknown();
    return block;
}

std::variant<Refusal, Calculation> readCalculation(const Json& object, std::string path)
{
    if (!object.is_object()) return refusal(Refusal::Kind::WrongType, path, "应为对象");
    ObjectReader reader(object, path);
    Calculation calculation;
    Refusal problem;
    for (auto [name, field] : {std::pair{"page", &Calculation::page}, std::pair{"name", &Calculation::name},
                               std::pair{"note", &Calculation::note}}) {
        std::variant<Refusal, std::string> value = reader.text(name);
        if (failed(value, problem)) return problem;
        calculation.*field = std::get<std::string>(std::move(value));
    }
    // An absent page and an empty one both arrive here as "", and both are refused. The name and
    // the note may be empty.
    if (calculation.page.empty()) return refusal(Refusal::Kind::WrongType, reader.key("page"), "缺少页面");
    if (const Json* input = reader.member("input")) {
        if (!input->is_object()) return refusal(Refusal::Kind::WrongType, reader.key("input"), "应为对象");
        calculation.input = *input;
    }
    calculation.unknown = reader.unknown();
    return calculation;
}

// The parse fault as a refusal at its line and column.
Refusal syntaxRefusal(std::string_view text, const Json::parse_error& error)
{
    // The parser counts the byte it stopped at from 1.
    const std::size_t byte = error.byte > 0 ? error.byte - 1 : 0;
    // A fault at or past the last byte means that the text ran out. If the parser reports byte 6
    // of a 5-byte text, `byte` is 5 and the file counts as cut short. The message is searched too,
    // for an early end reported at an earlier byte.
    const bool atEnd = byte >= text.size() || std::string_view(error.what()).find("end of input") != std::string_view::npos;
    if (atEnd) return refusal(Refusal::Kind::CutShort, linePosition(text, std::min(byte, text.size())));
    return refusal(Refusal::Kind::NotJson, linePosition(text, byte));
}

}  // namespace

std::string Refusal::text() const
{
    return where.empty() ? why : where + "：" + why;
}

std::string linePosition(std::string_view text, std::size_t byte)
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t at = 0; at < byte && at < text.size(); ++at) {
        if (text[at] == '\n') {
            ++line;
            column = 1;
        } else if (startsUtf8Character(text[at])) {
            ++column;
        }
    }
    return "第" + std::to_string(line) + "行第" + std::to_string(column) + "列";
}

std::variant<Refusal, Project> readProject(std::string_view text)
{
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        return syntaxRefusal(text, error);
    }
    if (!document.is_object()) return refusal(Refusal::Kind::NotAProject, "");
    ObjectReader reader(document, "");
    const Json* format = reader.member("format");
    // Tested before the version, so that JSON of another kind is reported as no project even when
    // it has a "version" of its own.
    if (!format || *format != FormatName) return refusal(Refusal::Kind::NotAProject, "format");
    const Json* version = reader.member("version");
    if (!version || !version->is_number_integer() || version->get<std::int64_t>() < 1)
        return refusal(Refusal::Kind::WrongType, "version", "应为正整数");
    // Refused before the title or the calculations are looked at, since a newer version may give
    // them another shape. With FormatVersion 1, a file of version 2 shows "2 > 1".
    if (version->get<std::int64_t>() > FormatVersion)
        return refusal(Refusal::Kind::Newer, "version",
                       std::to_string(version->get<std::int64_t>()) + " > " + std::to_string(FormatVersion));

    Project project;
    Refusal problem;
    std::variant<Refusal, TitleBlock> title = readTitle(reader.member("title"));
    if (failed(title, problem)) return problem;
    project.title = std::get<TitleBlock>(std::move(title));

    if (const Json* calculations = reader.member("calculations")) {
        if (!calculations->is_array()) return refusal(Refusal::Kind::WrongType, "calculations", "应为数组");
        project.calculations.reserve(calculations->size());
        for (std::size_t index = 0; index < calculations->size(); ++index) {
            // The index in the path counts from 0, so a fault in the third calculation is reported
            // under "calculations[2]".
            std::variant<Refusal, Calculation> calculation =
                readCalculation((*calculations)[index], "calculations[" + std::to_string(index) + "]");
            if (failed(calculation, problem)) return problem;
            project.calculations.push_back(std::get<Calculation>(std::move(calculation)));
        }
    }
    // Comes after the last member() call, because the reader now knows every top-level key that
    // has a field of its own.
    project.unknown = reader.unknown();
    return project;
}

std::string projectText(const Project& project)
{
    Json document = Json::object();
    document["format"] = FormatName;
    document["version"] = FormatVersion;
    Json& title = document["title"] = Json::object();
    title["project"] = project.title.project;
    title["subproject"] = project.title.subproject;
    title["designer"] = project.title.designer;
    title["checker"] = project.title.checker;
    title["date"] = project.title.date;
    // update() replaces keys that already exist. The leftovers gathered in reading exclude the
    // known names, so they only add to the title; the same holds for the entries and the document
    // below.
    title.update(project.title.unknown);
    Json& calculations = document["calculations"] = Json::array();
    for (const Calculation& calculation : project.calculations) {
        Json entry = Json::object();
        entry["page"] = calculation.page;
        entry["name"] = calculation.name;
        entry["note"] = calculation.note;
        entry["input"] = calculation.input;
        entry.update(calculation.unknown);
        calculations.push_back(std::move(entry));
    }
    document.update(project.unknown);
    return command::jsonText(std::move(document), 2);
}

std::variant<Refusal, std::string> readProjectFileBytes(const std::string& path)
{
    // Binary mode keeps the bytes as stored, without line-end translation, so positions reported
    // later match the file.
    std::ifstream file(sprinkler::nativePath(path), std::ios::binary);
    if (!file) return refusal(Refusal::Kind::CannotOpen, "");
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return refusal(Refusal::Kind::CannotOpen, "");
    return bytes;
}

std::optional<std::string> saveProject(const std::string& path, const Project& project)
{
    // Formed before any file is touched, so a failure while forming it leaves both the project
    // file and its backup alone.
    const std::string text = projectText(project);
    // The version being replaced stays beside it: a hard link where the
    // file system has them (no bytes copied), a copy where not. Made before
    // the new file is put in place, so that a failure anywhere leaves the
    // file at `path` whole.
    const std::filesystem::path file = sprinkler::nativePath(path);
    const std::filesystem::path backup = sprinkler::nativePath(path + "~");
    std::error_code error;
    // A first save finds no file at `path` and so makes no backup.
    if (std::filesystem::is_regular_file(file, error)) {
        // A hard link cannot be created over an existing name, so the previous backup has to go
        // first.
        std::filesystem::remove(backup, error);
        // Both names now lead to the same contents. The backup keeps the old version only because
        // the save puts a new file in place by renaming; writing into the existing file would
        // change the backup with it.
        std::filesystem::create_hard_link(file, backup, error);
        // `error` now tells of the link alone, as each of these calls sets it afresh; a failed
        // removal of the old backup does not by itself lead to the copy.
        if (error) std::filesystem::copy_file(file, backup, std::filesystem::copy_options::overwrite_existing, error);
    }
    if (!sprinkler::writeUtf8File(path, text)) return std::string("无法保存工程文件");
    return std::nullopt;
}

}  // namespace project
