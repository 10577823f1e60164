/*
 * Sets up the process around a command: stream and signal state, the console's code page, the
 * arguments as byte strings and the decimal separator of the user's locale. The first three have
 * one implementation per platform, while the separator is read by the same code on both.
 * ConsoleShowingUtf8 carries the replaced code page from construction to destruction.
 */
#include "process_setup.h"

#include <clocale>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#else
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cli {

#ifdef _WIN32

void settleSignalsAndStreams()
{
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
}

ConsoleShowingUtf8::ConsoleShowingUtf8() : previous_(GetConsoleOutputCP())
{
    SetConsoleOutputCP(CP_UTF8);
}

ConsoleShowingUtf8::~ConsoleShowingUtf8()
{
    // 0: there was no console to put back.
    if (previous_ != 0) SetConsoleOutputCP(previous_);
}

namespace {

std::string utf8Of(const wchar_t* wide)
{
    // A length of -1 makes the size count the terminating null: "ab" needs 3, an empty string 1,
    // and 0 reports a failure.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();  // the terminating null
    return text;
}

}  // namespace

std::vector<std::string> commandLineArguments(int, char*[])
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i) arguments.push_back(utf8Of(wide[i]));
    LocalFree(wide);
    return arguments;
}

#else

void settleSignalsAndStreams()
{
    // Ascending order matters: with 0 and 1 both closed, the first open takes 0 and the next takes
    // 1.
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) == -1) {
            // open() takes the lowest free number, which is this one.
            [[maybe_unused]] const int held = ::open("/dev/null", O_RDONLY);
        }
    }
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> commandLineArguments(int argc, char* argv[])
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

ConsoleShowingUtf8::ConsoleShowingUtf8() = default;
ConsoleShowingUtf8::~ConsoleShowingUtf8() = default;

#endif

std::string regionalDecimalSeparator()
{
    std::string separator = ".";
    if (std::setlocale(LC_NUMERIC, "")) {
        const std::lconv* conventions = std::localeconv();
        if (conventions && conventions->decimal_point && *conventions->decimal_point)
            separator = conventions->decimal_point;
    }
    // The separator has been copied by now, as a further setlocale may overwrite what localeconv
    // returned.
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

}  // namespace cli
