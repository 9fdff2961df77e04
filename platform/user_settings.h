#pragma once
// Where the user's settings are kept, and whether the pet starts with the user's desktop:
// the system's places for both. The file's contents are settings/'s; the store that reads
// and writes it is platform/settings_store.h.
#include <string>

namespace tibbo::platform {

// The settings file: on Linux $XDG_CONFIG_HOME/tibbo/settings.ini (~/.config when that is
// unset or not absolute), on Windows tibbo's folder in the roaming application data,
// %APPDATA%\Tibbo\settings.ini. Empty when the system names no such folder.
std::string settingsFilePath();

// Makes the folder, and any missing folder above it, for the user alone. True when it is
// a folder afterwards.
bool makeFolders(const std::string& path);

// The running program's absolute path, the one that starts it again. Empty if unknown.
std::string programPath();

// Whether the system will start the pet when the user's desktop starts, read from where it
// says so now (Linux: <config>/autostart/tibbo.desktop; Windows: the value Tibbo under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Run), not remembered by the program.
bool startsWithDesktop();

// Makes the system start programPath() with the desktop, or no longer. True when the
// system says so afterwards as asked; false when it could not be done, or on Linux when an
// entry of that name that the pet did not write would have to be removed (it is left).
bool setStartWithDesktop(bool start);

}  // namespace tibbo::platform
