#include "output_channel.h"

#include <cerrno>
#include <unistd.h>

namespace cli {

namespace {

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
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno != EINTR) failure_ = errno;
            continue;
        }
        // Nothing written and no error would repeat for ever.
        if (written == 0) failure_ = EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace cli
