#include "text_files.h"

#include "gbk_codec.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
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
    std::string suffix = ".";
    for (int i = 0; i < 8; ++i, value /= digits.size()) suffix += digits[value % digits.size()];
    return suffix;
}

constexpr unsigned TemporaryNameAttempts = 64;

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
        for (unsigned attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
            const std::string suffix = randomSuffix(attempt);
            temporaryName_ = finalName_ + std::wstring(suffix.begin(), suffix.end());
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

    bool commit()
    {
        const bool flushed = FlushFileBuffers(handle_) != 0;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        if (!flushed || !closed ||
            !MoveFileExW(temporaryName_.c_str(), finalName_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        temporaryName_.clear();
        return true;
    }

private:
    // Devices (NUL, CON, COM1) and pipes answer to file names as well.
    bool isDiskFileOrMissing() const
    {
        const HANDLE existing = CreateFileW(finalName_.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (existing == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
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
        for (unsigned attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
            temporaryName_ = finalName_ + randomSuffix(attempt);
            // Created as any new file (0666 less the umask); a replacement
            // keeps the permissions of the file it replaces.
            descriptor_ = ::open(temporaryName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor_ >= 0) {
                if (exists && fchmod(descriptor_, existing.st_mode & 07777) != 0) return FileFailure::CannotWrite;
                return std::nullopt;
            }
            if (errno != EEXIST) break;
        }
        temporaryName_.clear();
        return FileFailure::CannotWrite;
    }

    bool write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    bool commit()
    {
        const bool synced = fsync(descriptor_) == 0;
        const bool closed = ::close(descriptor_) == 0;
        descriptor_ = -1;
        if (!synced || !closed || rename(temporaryName_.c_str(), finalName_.c_str()) != 0) return false;
        temporaryName_.clear();
        return true;
    }

private:
    void abandon()
    {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = -1;
        if (!temporaryName_.empty()) unlink(temporaryName_.c_str());
        temporaryName_.clear();
    }

    std::string finalName_;
    std::string temporaryName_;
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

GbkFileWriter::GbkFileWriter() = default;
GbkFileWriter::~GbkFileWriter() = default;

std::optional<FileFailure> GbkFileWriter::open(const std::string& path)
{
    file_ = std::make_unique<AtomicFile>();
    bytes_ = 0;
    failed_ = false;
    std::optional<FileFailure> failure = file_->open(path);
    if (failure) file_.reset();
    return failure;
}

// ASCII stands for itself in GBK and goes to the file as it is: a report of
// a million rows is written without a copy. Only the runs of other
// characters are converted.
bool GbkFileWriter::write(std::string_view utf8Piece)
{
    if (!file_ || failed_) return false;
    while (!utf8Piece.empty() && !failed_) {
        const std::size_t ascii = asciiLength(utf8Piece);
        if (ascii > 0) {
            failed_ = !file_->write(utf8Piece.substr(0, ascii));
            bytes_ += ascii;
            utf8Piece.remove_prefix(ascii);
            continue;
        }
        std::size_t other = 0;
        while (other < utf8Piece.size() && static_cast<unsigned char>(utf8Piece[other]) >= 0x80) ++other;
        const std::optional<std::string> gbk = utf8ToGbk(utf8Piece.substr(0, other));
        failed_ = !gbk || !file_->write(*gbk);
        if (gbk) bytes_ += gbk->size();
        utf8Piece.remove_prefix(other);
    }
    return !failed_;
}

FileResult<std::uint64_t> GbkFileWriter::commit()
{
    const bool written = file_ && !failed_ && file_->commit();
    file_.reset();
    if (!written) return FileFailure::CannotWrite;
    return bytes_;
}

FileResult<std::uint64_t> writeGbkFile(const std::string& path, std::string_view utf8Text)
{
    GbkFileWriter file;
    if (const std::optional<FileFailure> failure = file.open(path)) return *failure;
    file.write(utf8Text);
    return file.commit();
}

Utf8FileWriter::Utf8FileWriter() = default;
Utf8FileWriter::~Utf8FileWriter() = default;

std::optional<FileFailure> Utf8FileWriter::open(const std::string& path)
{
    file_ = std::make_unique<AtomicFile>();
    bytes_ = 0;
    failed_ = false;
    std::optional<FileFailure> failure = file_->open(path);
    if (failure) file_.reset();
    return failure;
}

bool Utf8FileWriter::write(std::string_view piece)
{
    if (!file_ || failed_) return false;
    failed_ = !file_->write(piece);
    bytes_ += piece.size();
    return !failed_;
}

FileResult<std::uint64_t> Utf8FileWriter::commit()
{
    const bool written = file_ && !failed_ && file_->commit();
    file_.reset();
    if (!written) return FileFailure::CannotWrite;
    return bytes_;
}

FileResult<std::uint64_t> writeUtf8File(const std::string& path, std::string_view utf8Text)
{
    Utf8FileWriter file;
    if (const std::optional<FileFailure> failure = file.open(path)) return *failure;
    file.write(utf8Text);
    return file.commit();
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
