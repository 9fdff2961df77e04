#include "platform/run_time_error.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/event_pump.h"
#include "platform/host.h"
#include "platform/windows/wide_text.h"

namespace tibbo::platform {

void raiseRunTimeError(std::string_view message) {
  setEventDelivery(false);
  takeEndStep();
  const std::string text = runTimeErrorText(message);
  // Standard error is in text mode, which writes every "\n" as "\r\n" itself.
  std::string lines = text;
  std::erase(lines, '\r');
  std::fprintf(stderr, "tibbo: %s: %s", std::string(runTimeErrorTitle).c_str(), lines.c_str());
  std::fflush(stderr);
  MessageBoxW(nullptr, wideText(text).c_str(), wideText(runTimeErrorTitle).c_str(),
              MB_OK | MB_ICONERROR);
  // The exit routine is skipped: the program ends where it stands.
  ExitProcess(static_cast<UINT>(runTimeErrorExitCode));
}

}  // namespace tibbo::platform
