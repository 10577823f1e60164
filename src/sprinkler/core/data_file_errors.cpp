/*
 * Builds the texts of the exceptions that end the reading of a data file. An open error has a
 * fixed text and keeps the path beside it. A read error composes its sentence from kind, position
 * and word before the base class is made, so what() already holds what where() returns.
 */
#include "data_file_errors.h"

namespace sprinkler {

DataFileOpenError::DataFileOpenError(const std::filesystem::path& path)
    : std::runtime_error("cannot read the data file"), path_(path)
{
}

namespace {

// A word too long to show whole is cut after this many bytes.
constexpr std::size_t ShownWordLength = 40;

std::string shownWord(std::string_view word)
{
    // A word of 40 bytes is shown whole; one of 41 loses its last byte to the ellipsis.
    if (word.size() <= ShownWordLength) return "“" + std::string(word) + "”";
    return "“" + std::string(word.substr(0, ShownWordLength)) + "…”";
}

std::string place(int line, int column)
{
    return "第" + std::to_string(line) + "行第" + std::to_string(column) + "列";
}

std::string readFailureMessage(DataFileReadError::Kind kind, int line, int column, std::string_view text)
{
    switch (kind) {
    case DataFileReadError::Kind::NotAReal: return place(line, column) + "的" + shownWord(text) + "不是有效的数";
    case DataFileReadError::Kind::NotAnInteger:
        return place(line, column) + "的" + shownWord(text) + "不是有效的整数";
    case DataFileReadError::Kind::TooLarge: return place(line, column) + "：数据文件太大，没有全部读入";
    case DataFileReadError::Kind::OutOfRange:
        return place(line, column) + "的" + shownWord(text) + "与管长相加超出数值范围";
    // Leaves the switch for the return below, which shows no word.
    case DataFileReadError::Kind::SegmentCutShort: break;
    }
    return place(line, column) + "：文件在一个管段的中途结束";
}

// Megabytes where the limit is whole megabytes, bytes otherwise.
std::string sizeText(std::uint64_t bytes)
{
    constexpr std::uint64_t megabyte = 1 << 20;
    // 268435456 gives 256MB, 1048577 stays in bytes, and the first test keeps 0 from becoming 0MB.
    if (bytes >= megabyte && bytes % megabyte == 0) return std::to_string(bytes / megabyte) + "MB";
    return std::to_string(bytes) + "字节";
}

}  // namespace

DataFileReadError::DataFileReadError(Kind kind, int line, int column, std::string_view text)
    : DataFileReadError(kind, line, column, text, readFailureMessage(kind, line, column, text))
{
}

// The word is copied into text_, so the exception can outlive the buffer the view points into.
DataFileReadError::DataFileReadError(Kind kind, int line, int column, std::string_view text, std::string message)
    : std::runtime_error(message), kind_(kind), line_(line), column_(column), text_(text)
{
}

DataFileReadError DataFileReadError::tooLarge(int line, int column, std::uint64_t limit)
{
    // Passes its own message because the one made from the kind alone cannot name the limit.
    return DataFileReadError(Kind::TooLarge, line, column, {},
                             place(line, column) + "：数据文件超过" + sizeText(limit) + "，没有全部读入");
}

std::string DataFileReadError::where() const
{
    return what();
}

}  // namespace sprinkler
