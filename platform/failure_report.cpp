/*
 * Turns the outcome of a file read into a short reason, and writes one line per unusable file to
 * standard error, but only when the TIBBO_EXPLAIN environment variable asks for it.
 */
#include "platform/failure_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/texts.h"

namespace tibbo::platform {

std::string readFailureText(const FileRead& read) {
  std::string why;
  switch (read.failure) {
    case ReadFailure::none:
      // A read that succeeded carries no system error, so these returns skip the suffix added
      // below.
      return read.bytes.empty() ? "it is empty" : "it was read";
    case ReadFailure::noName:
      why = "the name is empty or not a name the system can use";
      break;
    case ReadFailure::missing:
      why = "no such file";
      break;
    case ReadFailure::notPermitted:
      why = "not allowed to read it";
      break;
    case ReadFailure::folder:
      why = "it is a folder";
      break;
    case ReadFailure::notAFile:
      why = "it is not a regular file (a pipe, a socket or a device)";
      break;
    case ReadFailure::tooLarge:
      why = "it is larger than allowed";
      break;
    case ReadFailure::noMemory:
      why = "no memory left to read it";
      break;
    case ReadFailure::changedWhileOpened:
      why = "it was replaced by something else while it was opened";
      break;
    case ReadFailure::readError:
      why = "the system could not read it";
      break;
  }
  // The system's own message for the error number is added in parentheses, as in "no such file (No
  // such file or directory)".
  if (read.systemError != 0) why += " (" + std::system_category().message(read.systemError) + ")";
  return why;
}

bool failuresExplained() {
  // The environment is read once, on the first call, under the static's thread-safe
  // initialisation; later changes to TIBBO_EXPLAIN are not seen.
  static const bool asked = [] {
    const char* value = std::getenv("TIBBO_EXPLAIN");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
  }();
  return asked;
}

std::string failureLine(std::string_view kind, std::string_view path, std::string_view why) {
  std::string line = "tibbo: ";
  line.append(kind).append(" ").append(onOneLine(path)).append(" not used: ");
  line.append(onOneLine(why));
  return line;
}

void explainFailure(std::string_view kind, std::string_view path, std::string_view why) {
  if (!failuresExplained()) return;
  // One write, so that lines from the sound threads and the window never interleave.
  const std::string line = failureLine(kind, path, why) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);  // the Windows program may end without flushing its streams
}

void explainFailure(std::string_view kind, std::string_view path, const FileRead& read) {
  // A failed read and an empty file both get a line; for the empty file the reason reads "it is
  // empty".
  if (!read || read.bytes.empty()) explainFailure(kind, path, readFailureText(read));
}

}  // namespace tibbo::platform
