#pragma once
// The skin's pictures as files GTK can open by URL, served from memory: GTK reads a CSS
// url() through GIO, and GIO has no scheme for bytes in memory, so the engine adds one.
#include <glib.h>

#include <map>
#include <string>

namespace tibbo::skin {

// Registers the scheme with GIO's default VFS, once; false if GIO will not take it.
bool servePictureFiles();

// Each set of pictures has a prefix of its own: a style sheet names its pictures with the
// next set's prefix and the name, and once GTK has taken the sheet the set is served in
// place of the one before.
std::string nextPictureUrlPrefix();
void replaceServedPictures(std::map<std::string, GBytes*> pictures);  // takes the references

}  // namespace tibbo::skin
