#!/usr/bin/env bash
# The house style over all our C++ (app, art, behaviour, bench, common, data, fuzz, platform, settings, skin, tests, tools):
# clang-format must leave every file as it is, and clang-tidy (.clang-tidy) must find
# nothing. clang-tidy reads the compile commands of the default build, which is configured
# here if it is not yet (nothing needs to be built), and checks as many files at once as
# there are cores.
#   scripts/check-style.sh
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
folders=(app art behaviour bench common data fuzz platform settings skin tests tools)

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}")
echo "+ clang-format over ${#files[@]} files"
# As many at once as there are cores; xargs fails if any of them does.
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 clang-format --dry-run --Werror

if [ ! -f build/compile_commands.json ]; then cmake --preset default; fi
echo "+ clang-tidy over the default build's compile commands"
# Our folders only: never the sources the build generates in its own folder. One clang-tidy
# per core; TIBBO_CLANG_TIDY_CACHE (a folder) remembers the files found clean, so that a file
# whose own text, headers, compile command and clang-tidy settings are all unchanged is not
# checked again (scripts/clang-tidy-cached.py, which also checks a source compiled twice with
# one command once and starts the longest first).
sources="^$top/($(IFS='|'; echo "${folders[*]}"))/"
python3 scripts/clang-tidy-cached.py build "$sources" --jobs "$(nproc)"
