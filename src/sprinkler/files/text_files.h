#pragma once

#include "sprinkler/core/data_file_errors.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sprinkler {

// A file name of the system from the native bytes of a path: the bytes as
// they stand on Linux, UTF-8 on Windows (where the wide API takes the name).
std::filesystem::path nativePath(const std::string& path);

// The files at the sprinkler page's boundary: the report written in GBK and
// read back, and the data file read for showing. Paths hold the native bytes
// of a file name (UTF-8 on Windows, converted to UTF-16 there); texts are
// UTF-8.

// Why a file could not be read or written.
enum class FileFailure {
    CannotOpen,       // missing, no access, an invalid name
    NotARegularFile,  // a folder, a device, a FIFO or a socket (or a link to one)
    CannotRead,
    CannotWrite,  // no room, no access to the folder, a file that may not be written
    TooLarge,     // more bytes than the reader may take
    NotGbk,       // a report whose bytes are not GBK
};

// A value, or the failure that left none.
template <class T>
class FileResult {
public:
    FileResult(T value) : value_(std::move(value)) {}
    FileResult(FileFailure failure) : failure_(failure) {}

    explicit operator bool() const { return !failure_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    std::optional<FileFailure> failure() const { return failure_; }

private:
    std::optional<T> value_;
    std::optional<FileFailure> failure_;
};

// The largest report that is read back to be shown, in bytes: the report
// of the largest data file the reader takes fits.
inline constexpr std::uint64_t ReportFileLimit = std::uint64_t{2} << 30;

// Writes a UTF-8 text to `path` in GBK, into a new file in the same folder
// that replaces the file at `path` only once the whole text is on disk: the
// earlier file is replaced whole or left as it was. A link is followed and
// its target replaced, the link kept; an existing path that is not a
// regular file (a device, a FIFO, a socket) is refused and left as it is, as
// is a file that may not be written. Gives the number of bytes written.
FileResult<std::uint64_t> writeGbkFile(const std::string& path, std::string_view utf8Text);

class AtomicFile;

// A GBK file written from UTF-8 a piece at a time, as writeGbkFile writes a
// whole text: into a new file beside it, put in place by commit once it is
// complete and on disk. Destroyed before commit, it leaves the earlier file
// as it was and no trace of the new one.
class GbkFileWriter {
public:
    GbkFileWriter();
    ~GbkFileWriter();
    GbkFileWriter(const GbkFileWriter&) = delete;
    GbkFileWriter& operator=(const GbkFileWriter&) = delete;

    // Nothing when the file is open for writing.
    std::optional<FileFailure> open(const std::string& path);
    // A piece of UTF-8 text that ends at the end of a character. False once
    // anything has failed.
    bool write(std::string_view utf8Piece);
    // Puts the file in place; gives the number of bytes written.
    FileResult<std::uint64_t> commit();

private:
    std::unique_ptr<AtomicFile> file_;
    std::uint64_t bytes_ = 0;
    bool failed_ = false;
};

// A UTF-8 text (an HTML book) written a piece at a time as it stands, as
// GbkFileWriter writes: put in place by commit once it is complete and on
// disk, the earlier file left as it was until then.
class Utf8FileWriter {
public:
    Utf8FileWriter();
    ~Utf8FileWriter();
    Utf8FileWriter(const Utf8FileWriter&) = delete;
    Utf8FileWriter& operator=(const Utf8FileWriter&) = delete;

    // Nothing when the file is open for writing.
    std::optional<FileFailure> open(const std::string& path);
    // False once anything has failed.
    bool write(std::string_view piece);
    // Puts the file in place; gives the number of bytes written.
    FileResult<std::uint64_t> commit();

private:
    std::unique_ptr<AtomicFile> file_;
    std::uint64_t bytes_ = 0;
    bool failed_ = false;
};

// Writes a UTF-8 text as it stands (an SVG picture), as writeGbkFile writes:
// replaced whole or left as it was, regular files only.
FileResult<std::uint64_t> writeUtf8File(const std::string& path, std::string_view utf8Text);

// The text of a GBK file in UTF-8; fails on bytes that are not GBK and on a
// file larger than `maxBytes`.
FileResult<std::string> readGbkFile(const std::string& path, std::uint64_t maxBytes = ReportFileLimit);

// The text of a data file in UTF-8: as it stands when it is valid UTF-8,
// otherwise decoded from GBK, any bytes that are not GBK shown as U+FFFD.
// Fails on a file larger than `maxBytes`.
FileResult<std::string> readDataFileText(const std::string& path, std::uint64_t maxBytes = DataFileLimit);

}  // namespace sprinkler
