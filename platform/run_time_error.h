#pragma once
// The host's run-time error: a box with the message, then the process ends with -1
// without the exit routine. The only message the pet ever shows.
#include <string>
#include <string_view>

namespace tibbo::platform {

inline constexpr int runTimeErrorExitCode = -1;

inline constexpr std::string_view startWindowLoadFailedMessage = "载入启动窗口失败";
inline constexpr std::string_view runTimeErrorTitle = "错误";

// The box's whole text around the message.
std::string runTimeErrorText(std::string_view message);

// "could not find function F in library L", or without a library when none was named.
std::string missingFunctionMessage(std::string_view library, std::string_view function);
std::string outOfMemoryMessage(long long bytes);

// Shows the box (on standard error too, and only there without a display) and ends the
// process with -1. Does not return.
[[noreturn]] void raiseRunTimeError(std::string_view message);

}  // namespace tibbo::platform
