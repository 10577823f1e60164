#pragma once

#include "sprinkler/core/data_file_errors.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    Interrupted,  // Ctrl-C, SIGTERM or SIGHUP arrived while it was written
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

// The outputs of one run (a report and its diagram), each written into a new
// file beside its own name and put in place together: only once every one of
// them is complete and on disk is any earlier file replaced. Destroyed
// before commit, it leaves every earlier file as it was and no trace of the
// new ones. While it holds a new file, an interrupting signal (Ctrl-C,
// SIGTERM, SIGHUP) is held back: the write that sees it fails, the new files
// are removed, and only then does the signal end the program. A run ended
// by SIGKILL or a power cut can leave a new file behind, named
// "NAME.hydrocalc-XXXXXXXX.tmp" beside NAME; opening NAME again removes
// those that no running program is writing.
class OutputFiles {
public:
    OutputFiles();
    ~OutputFiles();
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // A new output for `path`: its number in this set, or why it cannot be written.
    FileResult<std::size_t> open(const std::string& path);
    // Bytes as they stand. False once anything has failed for this file.
    bool write(std::size_t file, std::string_view bytes);
    // A piece of UTF-8 text, ending at the end of a character, written in GBK.
    bool writeGbk(std::size_t file, std::string_view utf8Piece);
    // Every file put in place. Nothing when all are; otherwise the number of
    // the file that failed, and no earlier file has been replaced (unless
    // the system refuses a rename after another one succeeded, which on one
    // disk it does not).
    std::optional<std::size_t> commit();
    std::uint64_t bytesWritten(std::size_t file) const;
    // Why a file failed, once write or commit has said it did.
    FileFailure failure(std::size_t file) const;

private:
    struct Output;
    std::vector<Output> files_;
};

// A UTF-8 text (an HTML book) written a piece at a time as it stands, as
// the only file of its set of outputs: put in place by commit once it is
// complete and on disk, the earlier file left as it was until then.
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
    std::unique_ptr<OutputFiles> files_;
    std::size_t file_ = 0;
};

// True when both names reach one file: the same file through links, hard
// links or different spellings of its path, or, for names that exist
// neither, the same name to be written (links followed as a write follows
// them). An output that is one of the inputs would replace what it is made
// from.
bool sameFile(const std::string& first, const std::string& second);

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
