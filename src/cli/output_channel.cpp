#include "output_channel.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <stdlib.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace cli {

namespace {

long writeSome(int descriptor, std::string_view bytes)
{
#ifdef _WIN32
    // In binary mode (see settleSignalsAndStreams): the bytes as they are,
    // in pieces of at most 64 KiB, for which the C run-time passes the
    // system's error on (a pipe whose reader went away among them).
    constexpr std::size_t Largest = 64 * 1024;
    return ::_write(descriptor, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), Largest)));
#else
    return ::write(descriptor, bytes.data(), bytes.size());
#endif
}

// Why the last write failed. On Windows the C run-time reports a pipe whose
// reader went away as an invalid argument; the system's own error tells it.
int lastWriteError()
{
#ifdef _WIN32
    switch (_doserrno) {
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
    default: break;
    }
#endif
    return errno;
}

// Large enough that a page's lines go out in one write, small enough that a
// long report streams.
constexpr std::size_t BufferSize = 64 * 1024;

}  // namespace

void OutputChannel::write(std::string_view bytes)
{
    if (failure_) return;
    if (buffer_.size() + bytes.size() <= BufferSize) {
        buffer_ += bytes;
        return;
    }
    flush();
    if (bytes.size() >= BufferSize) writeAll(bytes);
    else buffer_ += bytes;
}

bool OutputChannel::flush()
{
    if (!buffer_.empty()) {
        writeAll(buffer_);
        buffer_.clear();
    }
    return failure_ == 0;
}

void OutputChannel::writeAll(std::string_view bytes)
{
    while (!bytes.empty() && !failure_) {
        const long written = writeSome(descriptor_, bytes);
        if (written < 0) {
            if (errno != EINTR) failure_ = lastWriteError();
            continue;
        }
        // Nothing written and no error would repeat for ever.
        if (written == 0) failure_ = EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace cli
