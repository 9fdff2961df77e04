#pragma once
// The entry that starts the pet with the user's desktop on Linux: a Desktop Entry file in
// the user's autostart folder, as the freedesktop.org desktop sessions read it.
#include <optional>
#include <string>
#include <string_view>

namespace tibbo::settings {

// A path as the whole of an Exec value, as the file holds it: in double quotes if it holds
// any of the characters the format reserves, with ", `, $ and \ escaped inside them, % as
// %%, and then the file's own escape of the backslash. Nothing for a path that the format
// cannot hold: empty, not UTF-8, or with control characters.
std::optional<std::string> execValue(std::string_view programPath);

// The whole entry that starts the program at `programPath`, marked as written by the pet.
// Nothing for a path that execValue refuses.
std::optional<std::string> autostartEntryText(std::string_view programPath);

// Whether an entry's text starts a program when the desktop starts: a key file with an
// Exec in its [Desktop Entry], not hidden (Hidden=true is how a user turns one off).
bool entryStartsAProgram(std::string_view text);

// Whether the pet wrote the entry (autostartEntryText's mark), so that it may remove it:
// an entry that the user or another program wrote under that name is left alone.
bool entryWrittenByThePet(std::string_view text);

}  // namespace tibbo::settings
