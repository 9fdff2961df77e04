#include "platform/translation.h"

#include <libintl.h>

#include <mutex>
#include <string>

#include "platform/files.h"

namespace tibbo::platform {
namespace {

constexpr const char* textDomain = "tibbo";

// The build writes its compiled catalogues to locale/ beside the program, so that the pet
// run from the build folder speaks the user's language before it is installed. An installed
// pet has no such folder and reads the system's (TIBBO_LOCALE_DIR, from the install's
// layout).
void bindCatalogues() {
  const std::string folder = runDirectory();
  const std::string besideProgram = folder.empty() ? std::string() : folder + "/locale";
  const bool fromBuild = !besideProgram.empty() && fileExists(besideProgram);
  bindtextdomain(textDomain, fromBuild ? besideProgram.c_str() : TIBBO_LOCALE_DIR);
  // GTK wants UTF-8 whatever the locale's own encoding is.
  bind_textdomain_codeset(textDomain, "UTF-8");
}

}  // namespace

const char* translated(const char* english) {
  static std::once_flag bound;
  std::call_once(bound, bindCatalogues);
  // The pet's domain by name, so that GTK's own words keep theirs.
  return dgettext(textDomain, english);
}

}  // namespace tibbo::platform
