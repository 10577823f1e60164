#include "text_files.h"

#include "gbk_codec.h"

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sprinkler {

std::filesystem::path nativePath(const std::string& path)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
    return std::filesystem::path(path);
#endif
}

namespace {

// A new file is written as "NAME.hydrocalc-XXXXXXXX.tmp" beside NAME, so
// that one left by a killed run is known for what it is.
constexpr std::string_view TemporaryInfix = ".hydrocalc-";
constexpr std::string_view TemporaryEnding = ".tmp";
constexpr std::size_t TemporaryTagLength = 8;

// A suffix for a temporary name nobody else is using.
std::string randomSuffix(unsigned attempt)
{
    std::uint64_t value = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        value ^= (std::uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
    }
    value ^= attempt * 0x9E3779B97F4A7C15ULL;
    constexpr std::string_view digits = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(TemporaryInfix);
    for (std::size_t i = 0; i < TemporaryTagLength; ++i, value /= digits.size()) suffix += digits[value % digits.size()];
    return suffix.append(TemporaryEnding);
}

constexpr unsigned TemporaryNameAttempts = 64;

// True when `entry` is a new file that a run writing `finalBase` makes
// beside it.
bool isTemporaryOf(std::string_view finalBase, std::string_view entry)
{
    if (entry.size() != finalBase.size() + TemporaryInfix.size() + TemporaryTagLength + TemporaryEnding.size())
        return false;
    return entry.starts_with(finalBase) && entry.substr(finalBase.size()).starts_with(TemporaryInfix) &&
           entry.ends_with(TemporaryEnding);
}

#ifdef _WIN32

std::wstring widePath(const std::string& path)
{
    if (path.empty() || path.size() > 0x7FFFFFFF) return {};
    const int length = static_cast<int>(path.size());
    const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, nullptr, 0);
    if (count <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, wide.data(), count) != count) return {};
    return wide;
}

std::string utf8Name(const wchar_t* wide)
{
    const int count = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 1) return {};
    std::string name(static_cast<std::size_t>(count), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, name.data(), count, nullptr, nullptr) != count) return {};
    name.pop_back();  // the terminating zero
    return name;
}

// Removes the new files a killed run left beside `finalName`. A writer opens
// its new file sharing nothing with anyone, so while it lives the file cannot
// be deleted; one that can be has nobody writing it.
void removeLeftovers(const std::string& finalName)
{
    const std::size_t separator = finalName.find_last_of("\\/:");
    const std::string folder = separator == std::string::npos ? std::string() : finalName.substr(0, separator + 1);
    const std::string base = separator == std::string::npos ? finalName : finalName.substr(separator + 1);
    const std::wstring pattern =
        widePath(finalName + std::string(TemporaryInfix) + "*" + std::string(TemporaryEnding));
    if (pattern.empty()) return;
    WIN32_FIND_DATAW entry;
    const HANDLE listing = FindFirstFileW(pattern.c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return;
    do {
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        const std::string name = utf8Name(entry.cFileName);
        if (!isTemporaryOf(base, name)) continue;
        const std::wstring leftover = widePath(folder + name);
        if (!leftover.empty()) DeleteFileW(leftover.c_str());
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
}

}  // namespace

// A file written under a temporary name beside its final one and put in its
// place only when it is complete and on disk.
class AtomicFile {
public:
    ~AtomicFile() { abandon(); }

    std::optional<FileFailure> open(const std::string& path)
    {
        finalName_ = widePath(path);
        if (finalName_.empty()) return FileFailure::CannotOpen;
        const DWORD attributes = GetFileAttributesW(finalName_.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileFailure::NotARegularFile;
            if (attributes & FILE_ATTRIBUTE_READONLY) return FileFailure::CannotWrite;
        }
        if (!isDiskFileOrMissing()) return FileFailure::NotARegularFile;
        removeLeftovers(path);
        for (unsigned attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
            const std::string suffix = randomSuffix(attempt);
            temporaryName_ = finalName_ + std::wstring(suffix.begin(), suffix.end());
            // Shared with nobody, not even for deleting: see removeLeftovers.
            handle_ = CreateFileW(temporaryName_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
            if (handle_ != INVALID_HANDLE_VALUE) return std::nullopt;
            if (GetLastError() != ERROR_FILE_EXISTS) break;
        }
        temporaryName_.clear();
        return FileFailure::CannotWrite;
    }

    bool write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data(), piece, &written, nullptr) || written == 0) return false;
            bytes.remove_prefix(written);
        }
        return true;
    }

    // The new file complete and on disk, not yet in place.
    bool finish()
    {
        const bool flushed = FlushFileBuffers(handle_) != 0;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return flushed && closed;
    }

    bool putInPlace()
    {
        if (!MoveFileExW(temporaryName_.c_str(), finalName_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        temporaryName_.clear();
        return true;
    }

    bool interrupted() const { return false; }

private:
    // Devices (NUL, CON, COM1) and pipes answer to file names as well.
    bool isDiskFileOrMissing() const
    {
        const HANDLE existing = CreateFileW(finalName_.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (existing == INVALID_HANDLE_VALUE) {
            // A missing folder is no file either: creating the new file then
            // fails as a write into a folder that is not there.
            const DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        }
        const bool disk = GetFileType(existing) == FILE_TYPE_DISK;
        CloseHandle(existing);
        return disk;
    }

    void abandon()
    {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        if (!temporaryName_.empty()) DeleteFileW(temporaryName_.c_str());
        temporaryName_.clear();
    }

    std::wstring finalName_;
    std::wstring temporaryName_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

#else

// The file a path names once its links are followed: links to links too,
// a relative link taken from the folder of the link. A path that names
// nothing yet is its own target.
std::optional<std::string> linkTarget(std::string path)
{
    for (int links = 0; links < 40; ++links) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) return errno == ENOENT ? std::optional(path) : std::nullopt;
        if (!S_ISLNK(status.st_mode)) return path;
        std::array<char, 4096> target{};
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
        const std::string link(target.data(), static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        path = link.front() == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    }
    return std::nullopt;  // a loop of links
}

// The signals that ask a program to stop (Ctrl-C, kill, a closed
// terminal), held back on this thread while a new file exists, so that the
// program removes it before it ends.
sigset_t interruptions()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

class InterruptionHold {
public:
    InterruptionHold()
    {
        const sigset_t held = interruptions();
        pthread_sigmask(SIG_BLOCK, &held, &saved_);
    }
    // A signal that arrived meanwhile is delivered now.
    ~InterruptionHold() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    InterruptionHold(const InterruptionHold&) = delete;
    InterruptionHold& operator=(const InterruptionHold&) = delete;

    static bool arrived()
    {
        sigset_t pending;
        if (sigpending(&pending) != 0) return false;
        return sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1 ||
               sigismember(&pending, SIGHUP) == 1;
    }

private:
    sigset_t saved_{};
};

// Removes the new files a killed run left beside `finalName`. A writer holds
// a lock on its new file as long as it lives, so one that can be locked has
// nobody writing it.
void removeLeftovers(const std::string& finalName)
{
    const std::size_t slash = finalName.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : finalName.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? finalName : finalName.substr(slash + 1);
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        if (!isTemporaryOf(base, entry->d_name)) continue;
        const int leftover = openat(dirfd(listing), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (leftover < 0) continue;
        struct stat status {};
        if (fstat(leftover, &status) == 0 && S_ISREG(status.st_mode) && flock(leftover, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirfd(listing), entry->d_name, 0);
        ::close(leftover);
    }
    closedir(listing);
}

}  // namespace

class AtomicFile {
public:
    ~AtomicFile() { abandon(); }

    std::optional<FileFailure> open(const std::string& path)
    {
        if (path.empty()) return FileFailure::CannotOpen;
        const std::optional<std::string> target = linkTarget(path);
        if (!target) return FileFailure::CannotOpen;
        finalName_ = *target;
        struct stat existing {};
        const bool exists = stat(finalName_.c_str(), &existing) == 0;
        if (exists && !S_ISREG(existing.st_mode)) return FileFailure::NotARegularFile;
        // A file the user may not write is not replaced either.
        if (exists && access(finalName_.c_str(), W_OK) != 0) return FileFailure::CannotWrite;
        removeLeftovers(finalName_);
        for (unsigned attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
            temporaryName_ = finalName_ + randomSuffix(attempt);
            // Created as any new file (0666 less the umask); a replacement
            // keeps the permissions of the file it replaces.
            descriptor_ = ::open(temporaryName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor_ >= 0) {
                // Held until the file is in place or removed: see removeLeftovers.
                if (flock(descriptor_, LOCK_EX | LOCK_NB) != 0) return FileFailure::CannotWrite;
                if (exists && fchmod(descriptor_, existing.st_mode & 07777) != 0) return FileFailure::CannotWrite;
                startPastCache();
                return std::nullopt;
            }
            if (errno != EEXIST) break;
        }
        temporaryName_.clear();
        return FileFailure::CannotWrite;
    }

    // Through the page cache, gathered into pieces of this size, so that a
    // report of a million rows is a few hundred writes, each after a look
    // for a signal held back.
    static constexpr std::size_t PieceSize = std::size_t{1} << 16;

    bool write(std::string_view bytes)
    {
        if (blocks_) return gather(bytes);
        if (buffer_.size() + bytes.size() < PieceSize) {
            buffer_.append(bytes);
            return true;
        }
        if (!flushBuffer()) return false;
        if (bytes.size() < PieceSize) {
            buffer_.append(bytes);
            return true;
        }
        return writeThrough(bytes);
    }

    // The new file complete and on disk, not yet in place.
    bool finish() { return (blocks_ ? flushBlocks() : flushBuffer()) && fsync(descriptor_) == 0; }

    bool putInPlace()
    {
        if (InterruptionHold::arrived() || rename(temporaryName_.c_str(), finalName_.c_str()) != 0) return false;
        temporaryName_.clear();
        return true;
    }

    bool interrupted() const { return InterruptionHold::arrived(); }

private:
    // A file is written past the page cache where its file system allows
    // it (O_DIRECT), from a buffer of whole blocks: the kernel then copies
    // no report of a hundred megabytes into pages of its own, and has no
    // such pages to free when the file is replaced. The bytes reach the disk
    // before the file is put in place all the same. The last bytes, less
    // than a block, go through the page cache.
    static constexpr std::size_t BlockPieceSize = std::size_t{4} << 20;
    // A block of every disk's size or a multiple of it: the alignment of the
    // buffer, of every piece's length and of the file's offset.
    static constexpr std::size_t Block = 4096;

    struct AlignedRelease {
        void operator()(char* bytes) const { ::operator delete[](bytes, std::align_val_t{Block}); }
    };

    // Writes past the page cache from here on, when the file system takes
    // it and there is memory for the buffer; otherwise as any file.
    void startPastCache()
    {
        const int flags = fcntl(descriptor_, F_GETFL);
        if (flags < 0) return;
        blocks_.reset(static_cast<char*>(::operator new[](BlockPieceSize, std::align_val_t{Block}, std::nothrow)));
        if (!blocks_) return;
        if (fcntl(descriptor_, F_SETFL, flags | O_DIRECT) != 0) {
            blocks_.reset();
            return;
        }
        pastCache_ = true;
    }

    // Through the page cache from here on: for the last bytes, and for a
    // file system that refuses a write past it after all.
    bool stopPastCache()
    {
        pastCache_ = false;
        const int flags = fcntl(descriptor_, F_GETFL);
        return flags >= 0 && fcntl(descriptor_, F_SETFL, flags & ~O_DIRECT) == 0;
    }

    bool gather(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::size_t taken = std::min(bytes.size(), BlockPieceSize - blocksUsed_);
            std::memcpy(blocks_.get() + blocksUsed_, bytes.data(), taken);
            blocksUsed_ += taken;
            bytes.remove_prefix(taken);
            if (blocksUsed_ == BlockPieceSize) {
                blocksUsed_ = 0;
                if (!writeThrough({blocks_.get(), BlockPieceSize})) return false;
            }
        }
        return true;
    }

    // The whole blocks gathered, then the rest through the page cache.
    bool flushBlocks()
    {
        const std::size_t whole = blocksUsed_ / Block * Block;
        const std::string_view rest(blocks_.get() + whole, blocksUsed_ - whole);
        blocksUsed_ = 0;
        if (whole > 0 && !writeThrough({blocks_.get(), whole})) return false;
        if (rest.empty()) return true;
        return (!pastCache_ || stopPastCache()) && writeThrough(rest);
    }

    bool flushBuffer()
    {
        const bool written = writeThrough(buffer_);
        buffer_.clear();
        return written;
    }

    bool writeThrough(std::string_view bytes)
    {
        if (InterruptionHold::arrived()) return false;
        while (!bytes.empty()) {
            const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            // A file system that takes no write of this length or place past
            // the page cache (a write cut short at a size limit) refuses it
            // and writes nothing: it goes through the cache, as every later one.
            if (written < 0 && errno == EINVAL && pastCache_) {
                if (!stopPastCache()) return false;
                continue;
            }
            if (written <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    void abandon()
    {
        if (!temporaryName_.empty()) unlink(temporaryName_.c_str());
        temporaryName_.clear();
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = -1;
    }

    // Released last, once the new file is in place or gone.
    InterruptionHold hold_;
    std::string finalName_;
    std::string temporaryName_;
    std::string buffer_;
    // Set when the file is written past the page cache: its bytes are
    // gathered here in whole blocks.
    std::unique_ptr<char[], AlignedRelease> blocks_;
    std::size_t blocksUsed_ = 0;
    bool pastCache_ = false;
    int descriptor_ = -1;
};

#endif

namespace {

// The bytes of a file, at most `maxBytes` of them.
FileResult<std::string> readBytes(const std::string& path, std::uint64_t maxBytes)
{
    const std::filesystem::path name = nativePath(path);
    std::error_code error;
    if (std::filesystem::is_directory(name, error)) return FileFailure::NotARegularFile;
    std::ifstream file(name, std::ios::binary);
    if (!file) return FileFailure::CannotOpen;
    std::string bytes;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    if (!error) {
        if (size > maxBytes) return FileFailure::TooLarge;
        bytes.reserve(static_cast<std::size_t>(size));
    }
    // A device or a pipe has no size: it is read a piece at a time, up to
    // the limit.
    std::string piece(std::size_t{1} << 20, '\0');
    while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())) || file.gcount() > 0) {
        const auto count = static_cast<std::size_t>(file.gcount());
        if (bytes.size() + count > maxBytes) return FileFailure::TooLarge;
        bytes.append(piece.data(), count);
    }
    if (file.bad()) return FileFailure::CannotRead;
    return bytes;
}

}  // namespace

struct OutputFiles::Output {
    std::unique_ptr<AtomicFile> file;
    std::uint64_t bytes = 0;
    std::optional<FileFailure> failure;
};

OutputFiles::OutputFiles() = default;

// The files last opened go first, so that the signals held back since the
// first was opened are let through only once every new file is gone.
OutputFiles::~OutputFiles()
{
    while (!files_.empty()) files_.pop_back();
}

FileResult<std::size_t> OutputFiles::open(const std::string& path)
{
    auto file = std::make_unique<AtomicFile>();
    if (const std::optional<FileFailure> failure = file->open(path)) return *failure;
    files_.push_back(Output{std::move(file), 0, std::nullopt});
    return files_.size() - 1;
}

bool OutputFiles::write(std::size_t file, std::string_view bytes)
{
    Output& output = files_.at(file);
    if (output.failure) return false;
    if (!output.file->write(bytes)) {
        output.failure = output.file->interrupted() ? FileFailure::Interrupted : FileFailure::CannotWrite;
        return false;
    }
    output.bytes += bytes.size();
    return true;
}

// ASCII stands for itself in GBK and goes to the file as it is: a report of
// a million rows is written without a copy. Only the runs of other
// characters are converted.
bool OutputFiles::writeGbk(std::size_t file, std::string_view utf8Piece)
{
    while (!utf8Piece.empty()) {
        const std::size_t ascii = asciiLength(utf8Piece);
        if (ascii > 0) {
            if (!write(file, utf8Piece.substr(0, ascii))) return false;
            utf8Piece.remove_prefix(ascii);
            continue;
        }
        std::size_t other = 0;
        while (other < utf8Piece.size() && static_cast<unsigned char>(utf8Piece[other]) >= 0x80) ++other;
        const std::optional<std::string> gbk = utf8ToGbk(utf8Piece.substr(0, other));
        if (!gbk) {
            files_.at(file).failure = FileFailure::CannotWrite;
            return false;
        }
        if (!write(file, *gbk)) return false;
        utf8Piece.remove_prefix(other);
    }
    return !files_.at(file).failure;
}

std::optional<std::size_t> OutputFiles::commit()
{
    for (std::size_t file = 0; file < files_.size(); ++file) {
        Output& output = files_[file];
        if (!output.failure && !output.file->finish())
            output.failure = output.file->interrupted() ? FileFailure::Interrupted : FileFailure::CannotWrite;
        if (output.failure) return file;
    }
    for (std::size_t file = 0; file < files_.size(); ++file) {
        Output& output = files_[file];
        if (!output.file->putInPlace()) {
            output.failure = output.file->interrupted() ? FileFailure::Interrupted : FileFailure::CannotWrite;
            return file;
        }
    }
    return std::nullopt;
}

std::uint64_t OutputFiles::bytesWritten(std::size_t file) const
{
    return files_.at(file).bytes;
}

FileFailure OutputFiles::failure(std::size_t file) const
{
    return files_.at(file).failure.value_or(FileFailure::CannotWrite);
}

namespace {

template <class Write>
FileResult<std::uint64_t> writeOneFile(const std::string& path, Write&& write)
{
    OutputFiles files;
    const FileResult<std::size_t> file = files.open(path);
    if (!file) return *file.failure();
    write(files, *file);
    if (files.commit()) return files.failure(*file);
    return files.bytesWritten(*file);
}

}  // namespace

FileResult<std::uint64_t> writeGbkFile(const std::string& path, std::string_view utf8Text)
{
    return writeOneFile(path, [&](OutputFiles& files, std::size_t file) { files.writeGbk(file, utf8Text); });
}

Utf8FileWriter::Utf8FileWriter() = default;
Utf8FileWriter::~Utf8FileWriter() = default;

std::optional<FileFailure> Utf8FileWriter::open(const std::string& path)
{
    files_ = std::make_unique<OutputFiles>();
    const FileResult<std::size_t> file = files_->open(path);
    if (!file) {
        files_.reset();
        return *file.failure();
    }
    file_ = *file;
    return std::nullopt;
}

bool Utf8FileWriter::write(std::string_view piece)
{
    return files_ && files_->write(file_, piece);
}

FileResult<std::uint64_t> Utf8FileWriter::commit()
{
    if (!files_) return FileFailure::CannotWrite;
    const std::unique_ptr<OutputFiles> files = std::move(files_);
    if (files->commit()) return files->failure(file_);
    return files->bytesWritten(file_);
}

FileResult<std::uint64_t> writeUtf8File(const std::string& path, std::string_view utf8Text)
{
    return writeOneFile(path, [&](OutputFiles& files, std::size_t file) { files.write(file, utf8Text); });
}

namespace {

// The file a write to `path` replaces: on Linux the target of a link, which
// a write follows.
std::filesystem::path writtenPath(const std::string& path)
{
#ifdef _WIN32
    return nativePath(path);
#else
    return std::filesystem::path(linkTarget(path).value_or(path));
#endif
}

}  // namespace

bool sameFile(const std::string& first, const std::string& second)
{
    const std::filesystem::path a = writtenPath(first);
    const std::filesystem::path b = writtenPath(second);
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) return true;
    if (std::filesystem::exists(a, error) || std::filesystem::exists(b, error)) return false;
    std::error_code errorA;
    std::error_code errorB;
    const std::filesystem::path canonicalA = std::filesystem::weakly_canonical(a, errorA);
    const std::filesystem::path canonicalB = std::filesystem::weakly_canonical(b, errorB);
    return !errorA && !errorB && canonicalA == canonicalB;
}

FileResult<std::string> readGbkFile(const std::string& path, std::uint64_t maxBytes)
{
    FileResult<std::string> bytes = readBytes(path, maxBytes);
    if (!bytes) return *bytes.failure();
    std::optional<std::string> text = gbkToUtf8(*bytes);
    if (!text) return FileFailure::NotGbk;
    return std::move(*text);
}

FileResult<std::string> readDataFileText(const std::string& path, std::uint64_t maxBytes)
{
    FileResult<std::string> bytes = readBytes(path, maxBytes);
    if (!bytes) return *bytes.failure();
    if (isValidUtf8(*bytes)) return bytes;
    std::optional<std::string> text = gbkToUtf8Replacing(*bytes);
    if (!text) return FileFailure::CannotRead;
    return std::move(*text);
}

}  // namespace sprinkler
