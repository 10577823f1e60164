#include "text_files.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>
#include <cstring>

namespace sprinkler {

namespace {

const char* const ReportEncoding = "GBK";

// ASCII stands for itself in GBK: only the lines that hold other characters
// go through the encoder, which a report of a million rows of figures would
// otherwise keep busy for nothing.
bool isAscii(std::string_view text)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0) return false;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    }
    return true;
}

// The length of the run of whole lines at the start of `text` that are
// pure ASCII, at most about a megabyte at a time.
std::size_t asciiLinesLength(std::string_view text)
{
    constexpr std::size_t step = 1 << 12;
    std::size_t length = 0;
    while (length < text.size() && length < (std::size_t{1} << 20)) {
        const std::string_view block = text.substr(length, step);
        if (!isAscii(block)) break;
        length += block.size();
    }
    if (length == text.size()) return length;
    const std::size_t lineStart = text.substr(0, length).rfind('\n');
    return lineStart == std::string_view::npos ? 0 : lineStart + 1;
}

// The line at the start of `text`, with its line end.
std::size_t firstLineLength(std::string_view text)
{
    const std::size_t lineEnd = text.find('\n');
    return lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
}

bool writeAll(QSaveFile& file, const char* data, qint64 size)
{
    return file.write(data, size) == size;
}

std::optional<QByteArray> readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

}  // namespace

bool writeGbkFile(const QString& path, std::string_view utf8Text)
{
    QStringEncoder toGbk(ReportEncoding);
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in the count that
    // write returns: a buffered short write goes unnoticed by commit.
    if (!toGbk.isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    while (!utf8Text.empty()) {
        std::size_t length = asciiLinesLength(utf8Text);
        if (length > 0) {
            if (!writeAll(file, utf8Text.data(), static_cast<qint64>(length))) return false;
        } else {
            length = firstLineLength(utf8Text);
            const QByteArray encoded =
                toGbk.encode(QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(length)));
            if (!writeAll(file, encoded.constData(), encoded.size())) return false;
        }
        utf8Text.remove_prefix(length);
    }
    return file.commit();
}

std::optional<QString> readGbkFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    QStringDecoder fromGbk(ReportEncoding);
    if (!fromGbk.isValid()) return std::nullopt;
    return QString(fromGbk.decode(*bytes));
}

std::optional<QString> readDataFileText(const QString& path)
{
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    QStringDecoder fromUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = fromUtf8.decode(*bytes);
    if (!fromUtf8.hasError()) return text;
    QStringDecoder fromGbk(ReportEncoding);
    if (!fromGbk.isValid()) return std::nullopt;
    return QString(fromGbk.decode(*bytes));
}

}  // namespace sprinkler
