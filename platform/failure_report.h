#pragma once
// Why a file the pet needed was of no use, for the person who asks. The pet carries on
// alike whatever the reason (a frame it cannot read is skipped, a sound it cannot read is
// not heard), so it says nothing unless TIBBO_EXPLAIN is set to anything but "" or "0";
// then each such file gets one line on standard error:
//   tibbo: frame /path/to/animations/C01.jpg not used: it is a folder
#include <string>
#include <string_view>

#include "platform/files.h"

namespace tibbo::platform {

// Whether TIBBO_EXPLAIN asks for the lines; read once.
bool failuresExplained();

// The line for a file of the given kind ("frame", "sound", ...) and the reason it was of no
// use, without its newline.
std::string failureLine(std::string_view kind, std::string_view path, std::string_view why);

// Writes failureLine() to standard error, in one write, if failuresExplained().
void explainFailure(std::string_view kind, std::string_view path, std::string_view why);
// The same for a file that could not be read or was empty; a file with bytes says nothing.
void explainFailure(std::string_view kind, std::string_view path, const FileRead& read);

}  // namespace tibbo::platform
