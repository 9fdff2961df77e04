#pragma once
// Words the user reads in the system's language: the menu, the About box and the settings'
// messages. The pet's own older texts (the button's caption, the label, the run-time error)
// are never passed through here and stay as they are.
//
// Every text is written in English in the source, inside translated() or toTranslate(), where
// xgettext finds it (po/update.sh); po/<language>.po holds its translation. Linux reads the
// catalogue that gettext finds for LANGUAGE / LC_MESSAGES; Windows carries the catalogues
// inside the program and chooses by the user's UI language.

namespace tibbo::platform {

// The text in the user's language: the English itself when there is no catalogue for that
// language, or no entry for the text in it. Never null; the text lives as long as the program.
// printf-style placeholders stay as they are in every language (msgfmt -c checks them).
const char* translated(const char* english);

// The same text untouched: marks an English text kept in a table for the catalogue, to be
// passed through translated() where it is shown.
constexpr const char* toTranslate(const char* english) { return english; }

}  // namespace tibbo::platform
