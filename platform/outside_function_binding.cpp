// What binding means to the program, on either system: a function it cannot find is the
// run-time error. Finding it is the system's own (linux/ and windows/outside_functions.cpp).
#include "platform/outside_functions.h"
#include "platform/run_time_error.h"

namespace tibbo::platform {

void* bindOutsideFunction(const char* library, const char* function, LibraryPlace place) {
  BindResult result = tryBindOutsideFunction(library, function, place);
  if (result.function == nullptr) raiseRunTimeError(result.error);
  return result.function;
}

}  // namespace tibbo::platform
