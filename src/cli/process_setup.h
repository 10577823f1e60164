#pragma once

#include <string>

// What hydrocalc settles before it reads its arguments.
namespace cli {

// Standard input, output and error that were closed by the caller are held
// by /dev/null opened for reading, so that no file hydrocalc opens takes
// their numbers and a write to them fails as it should. A broken pipe ends
// hydrocalc quietly, as it ends other tools in a pipeline. A file-size limit
// makes a write fail (with EFBIG) instead of ending the process, so that a
// report cut short is reported.
void settleSignalsAndStreams();

// The user's regional decimal separator from the C library's locale
// (LC_ALL, LC_NUMERIC, LANG), "." when none is set or it is not installed.
// The numeric locale is set back to "C" afterwards: nothing else in
// hydrocalc reads or writes numbers by it.
std::string regionalDecimalSeparator();

}  // namespace cli
