#include "process_setup.h"

#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace cli {

void settleSignalsAndStreams()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) == -1) {
            // open() takes the lowest free number, which is this one.
            [[maybe_unused]] const int held = ::open("/dev/null", O_RDONLY);
        }
    }
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string regionalDecimalSeparator()
{
    std::string separator = ".";
    if (std::setlocale(LC_NUMERIC, "")) {
        const std::lconv* conventions = std::localeconv();
        if (conventions && conventions->decimal_point && *conventions->decimal_point)
            separator = conventions->decimal_point;
    }
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

}  // namespace cli
