#!/usr/bin/env bash
# The house style over all our C++ (app, art, behaviour, bench, common, data, fuzz, platform, settings, skin, tests, tools):
# clang-format must leave every file as it is, and clang-tidy (.clang-tidy) must find
# nothing. clang-tidy reads the compile commands of the default build, which is configured
# here if it is not yet (nothing needs to be built).
#   scripts/check-style.sh
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
folders=(app art behaviour bench common data fuzz platform settings skin tests tools)

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}")
echo "+ clang-format over ${#files[@]} files"
clang-format --dry-run --Werror "${files[@]}"

if [ ! -f build/compile_commands.json ]; then cmake --preset default; fi
echo "+ clang-tidy over the default build's compile commands"
run_clang_tidy=$(command -v run-clang-tidy || command -v run-clang-tidy-14)
# Our folders only: never the sources the build generates in its own folder.
sources="^$top/($(IFS='|'; echo "${folders[*]}"))/"
"$run_clang_tidy" -p build -j 2 -quiet "$sources" >build/clang-tidy.log 2>&1 ||
  { grep -v '^[0-9]* warnings\? generated\.$' build/clang-tidy.log; exit 1; }
if grep -qE '(warning|error):' build/clang-tidy.log; then
  grep -v '^[0-9]* warnings\? generated\.$' build/clang-tidy.log
  exit 1
fi
echo "clang-tidy: nothing found"
