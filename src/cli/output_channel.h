#pragma once

#include <string>
#include <string_view>

namespace cli {

// A standard stream written with write(2): buffered, every write checked,
// and the first failure kept (the stream closed, the disk full, the file
// size limit reached), so that hydrocalc can say that its output was lost
// instead of ending as if it had been printed.
class OutputChannel {
public:
    explicit OutputChannel(int descriptor) : descriptor_(descriptor) {}
    OutputChannel(const OutputChannel&) = delete;
    OutputChannel& operator=(const OutputChannel&) = delete;

    void write(std::string_view bytes);
    // Writes what is buffered; false once any write has failed.
    bool flush();
    // The errno of the first failed write, or 0.
    int failure() const { return failure_; }

private:
    void writeAll(std::string_view bytes);

    int descriptor_;
    std::string buffer_;
    int failure_ = 0;
};

}  // namespace cli
