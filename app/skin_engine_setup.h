#pragma once
// The skin steps at the pet window's creation: the skin engine's library written beside
// the program when it is missing or is not the engine the program carries, skin 13 handed
// to the engine, its glass switched on, and the process's unused memory handed back.
#include <cstdint>
#include <string>

namespace tibbo {

inline constexpr const char* skinEngineLibrary = "SkinH_EL.dll";
// The engine's two functions, bound by these names.
inline constexpr const char* attachResFunction = "SkinH_AttachRes";
inline constexpr const char* setAeroFunction = "SkinH_SetAero";
inline constexpr int petSkinNumber = 13;

// The engine's two functions as the skin steps call them. The program binds them by name
// from the engine's library at their first call and keeps them; tests pass a stand-in.
class SkinEngineCalls {
 public:
  virtual ~SkinEngineCalls() = default;
  // Reads the skin during the call and keeps no pointer into `skin`.
  virtual std::int32_t SkinH_AttachRes(const std::uint8_t* skin, std::int32_t length,
                                       const char* password, std::int32_t hue,
                                       std::int32_t saturation, std::int32_t brightness) = 0;
  virtual std::int32_t SkinH_SetAero(std::int32_t on) = 0;
};

SkinEngineCalls& boundSkinEngineCalls();

// Where the engine's library belongs and the calls that reach it: the program's folder and
// the bound calls, unless a test says otherwise.
void useSkinEngine(SkinEngineCalls& calls, std::string folder);

// Makes the file of the engine's library in the program's folder the engine this program
// carries: a file with exactly its bytes is left as it is (hidden or not); anything else
// that bears the name (an older version's engine, another library, junk, an empty file, a
// link, even a dangling one) is replaced in one step by the carried engine, hidden, as is a
// missing file written: whole or not at all, with no temporary file left behind. A folder
// of that name, or a file in a folder that cannot be written, is left as it is: the first
// engine call then loads it only if the binding rule trusts it (platform/outside_functions.h),
// and otherwise fails.
void installSkinEngine();

// Installs the engine, then hands it a copy of skin 1..33 (head included; the engine gets
// the bytes after the head), released when the call returns. Any other number hands it a
// null pointer and length 0. The engine's answer is not examined.
void applyEmbeddedSkin(int skinNumber);

// Installs the engine (nothing is written when it is there), then switches its glass on.
void enableSkinAero();

// Hands the memory that the process has freed back to the system.
void trimWorkingSet();

// The three steps in their order, with skin `skinNumber`: the end of the created handler.
void dressPetWindow(int skinNumber = petSkinNumber);

}  // namespace tibbo
