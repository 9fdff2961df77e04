#!/bin/sh
# Every DLL that a program file imports directly (its import table, as objdump -p lists it)
# must be one that Windows' loader takes from the system's folder whatever lies beside the
# program: a library planted in the program's folder under another name would otherwise run
# inside the pet before its first line. Libraries bound at run time are loaded by their full
# path or from the system's folder alone (platform/windows/outside_functions.cpp), so they
# do not appear here.
#
#   check-imports.sh OBJDUMP FILE...     e.g. x86_64-w64-mingw32-objdump build-windows/tibbo.exe
set -eu

if [ $# -lt 2 ]; then
  echo "usage: $0 OBJDUMP FILE..." >&2
  exit 2
fi
objdump=$1
shift

# The known DLLs of Windows 10 and 11 (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\
# KnownDLLs): mapped from the system's folder for every process, never searched for.
known="advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32
msctf msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi
user32 wldap32 ws2_32"

# The system's own that are not on that list, each with the reason the loader takes it from
# the system and from nowhere else:
#   ntdll     mapped into every process by the kernel before any DLL is looked for;
#   comctl32  both files name the Common Controls assembly in their manifest (tibbo.exe's is
#             the process's, which the engine shares), so the loader takes it from the
#             system's assembly store, where system assemblies are looked for first.
system_own="ntdll comctl32"

allowed() {
  case "$1" in
    # API set names: resolved by the loader's schema to system files, never searched for.
    api-ms-win-*|ext-ms-win-*) return 0 ;;
  esac
  for candidate in $known $system_own; do
    [ "$1" = "$candidate" ] && return 0
  done
  return 1
}

status=0
for file in "$@"; do
  if ! dump=$("$objdump" -p "$file" 2>&1); then
    echo "$file: objdump could not read it: $dump" >&2
    status=1
    continue
  fi
  imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' |
            tr 'A-Z' 'a-z' | sed 's/\.dll[[:space:]]*$//' | sort -u)
  if [ -z "$imports" ]; then
    echo "$file: no import table found" >&2
    status=1
    continue
  fi
  for name in $imports; do
    if allowed "$name"; then
      echo "$file: $name.dll"
    else
      echo "$file: $name.dll is neither a known DLL nor the system's own: a file of that" \
           "name beside the program would be loaded in its place" >&2
      status=1
    fi
  done
done
exit $status
