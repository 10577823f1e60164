#pragma once

#include <string>
#include <vector>

// What hydrocalc settles before it reads its arguments.
namespace cli {

// On Linux: standard input, output and error that were closed by the caller
// are held by /dev/null opened for reading, so that no file hydrocalc opens
// takes their numbers and a write to them fails as it should; a broken pipe
// ends hydrocalc quietly, as it ends other tools in a pipeline; a file-size
// limit makes a write fail (with EFBIG) instead of ending the process, so
// that a report cut short is reported.
// On Windows: standard output and error in binary mode, so that the report's
// CR LF is not doubled.
void settleSignalsAndStreams();

// On Windows, the console shows UTF-8 while this lives, and afterwards the
// code page it showed before, so that the console the user goes on typing in
// is as it was. Nothing elsewhere.
class ConsoleShowingUtf8 {
public:
    ConsoleShowingUtf8();
    ~ConsoleShowingUtf8();
    ConsoleShowingUtf8(const ConsoleShowingUtf8&) = delete;
    ConsoleShowingUtf8& operator=(const ConsoleShowingUtf8&) = delete;

private:
    [[maybe_unused]] unsigned previous_ = 0;
};

// The arguments after the program's name as byte strings: on Linux the
// bytes as given, whatever their encoding; on Windows the wide command line
// in UTF-8, so that Chinese file names reach the file boundary whole.
std::vector<std::string> commandLineArguments(int argc, char* argv[]);

// The user's regional decimal separator from the C library's locale
// (LC_ALL, LC_NUMERIC, LANG; the regional settings on Windows), "." when
// none is set or it is not installed. The numeric locale is set back to
// "C" afterwards: nothing else in hydrocalc reads or writes numbers by it.
std::string regionalDecimalSeparator();

}  // namespace cli
