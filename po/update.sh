#!/usr/bin/env bash
# Writes po/tibbo.pot from the sources and brings every language of po/LINGUAS up to date
# with it; translate what msgmerge leaves empty or fuzzy, then build (msgfmt checks each).
#
#   po/update.sh           rewrite tibbo.pot, merge it into each .po
#   po/update.sh --check   change nothing; fail if tibbo.pot is not what the sources give, or
#                          if a language lacks a translation or has a fuzzy one (CI)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-update}
case "$mode" in
  update | --check) ;;
  *)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

mapfile -t languages < <(grep -v '^#' po/LINGUAS)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

common=(--from-code=UTF-8 --add-comments=Translators: --add-location=file --sort-by-file
        --package-name=tibbo --msgid-bugs-address=hello@tibbo.example.org --force-po)
# data/user_words.h holds nothing but the words, so all of its texts are taken; elsewhere only
# what translated() or toTranslate() marks.
xgettext "${common[@]}" --language=C++ --extract-all -o "$work/words.pot" data/user_words.h
mapfile -t sources < <(git ls-files 'app/*.cpp' 'app/*.h' 'platform/*.cpp' 'platform/*.h' \
                       'settings/*.cpp' 'settings/*.h' |
                       grep -v '^platform/translation\.h$')
xgettext "${common[@]}" --language=C++ --keyword= --keyword=translated --keyword=toTranslate \
         -o "$work/marked.pot" "${sources[@]}"
msgcat --use-first --add-location=file --sort-by-file -o "$work/tibbo.pot" \
       "$work/words.pot" "$work/marked.pot"

# The creation date changes at every run and says nothing about the texts.
without_date() { grep -v '^"POT-Creation-Date:' "$1"; }

if [ "$mode" = --check ]; then
  status=0
  if ! diff -u <(without_date po/tibbo.pot) <(without_date "$work/tibbo.pot"); then
    echo "po/tibbo.pot is out of date: run po/update.sh" >&2
    status=1
  fi
  for language in "${languages[@]}"; do
    counts=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "po/$language.po" 2>&1)
    if ! msgcmp "po/$language.po" po/tibbo.pot || [[ "$counts" =~ fuzzy|untranslated ]]; then
      echo "po/$language.po: $counts" >&2
      status=1
    fi
  done
  exit "$status"
fi

if ! diff -q <(without_date po/tibbo.pot 2>/dev/null) <(without_date "$work/tibbo.pot") >/dev/null
then
  cp "$work/tibbo.pot" po/tibbo.pot
fi
for language in "${languages[@]}"; do
  msgmerge --quiet --update --backup=none --add-location=file "po/$language.po" po/tibbo.pot
done
