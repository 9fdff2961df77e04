#!/usr/bin/env bash
# Builds the Windows lane's libraries as static MinGW-w64 libraries into
# build-windows-deps/prefix (the toolchain file looks there):
#
#   libjpeg-turbo  from Debian's own source package (`apt-get source`, Debian's patches
#                  applied), with its SIMD code (nasm) and without DLLs
#   liblzma        from Debian's xz-utils source package the same way, static, for the
#                  skin engine's reader
#   GoogleTest     from /usr/src/googletest (the googletest package), so the cross build
#                  finds GTest::gtest and GTest::gtest_main with find_package as the Linux
#                  build does, and no clean build of build-windows compiles it again
#
# The machine's apt configuration is left as it is: the deb-src lines come from the sources
# it has configured, written into a private sources list beside a private state and cache
# (build-windows-deps/apt/apt.conf, usable by hand with APT_CONFIG=). The source indices are
# fetched once; `--update` fetches them again. A run that finds each library built from the
# same version, with the same script and toolchain file, does nothing.
#
# TIBBO_WINDOWS_DEPS_CACHE, a folder outside the tree, keeps all this there instead, in a
# folder of its own for each version of this script and the toolchain file, and
# build-windows-deps/prefix becomes a link to its prefix: a fresh clone then finds the
# libraries built (CI sets it). Runs that share it take turns.
#
#   scripts/windows/build-deps.sh [--update]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

update=no
case "${1:-}" in
  "") ;;
  --update) update=yes ;;
  *)
    echo "usage: $0 [--update]" >&2
    exit 2
    ;;
esac

toolchain=$root/cmake/toolchains/mingw-w64-x86_64.cmake
jobs=${TIBBO_DEPS_JOBS:-2}
# What a library's build depends on besides its source: this script and the toolchain file.
recipe=$(cat "$0" "$toolchain" | sha256sum | cut -c1-16)

deps=$root/build-windows-deps
if [ -n "${TIBBO_WINDOWS_DEPS_CACHE:-}" ]; then
  deps=$TIBBO_WINDOWS_DEPS_CACHE/$recipe
  mkdir -p "$deps" "$root/build-windows-deps"
  # One run at a time builds into it; the others wait, then find it built.
  exec 9>"$deps/lock"
  flock 9
  if [ -e "$root/build-windows-deps/prefix" ] && [ ! -L "$root/build-windows-deps/prefix" ]; then
    rm -rf "$root/build-windows-deps/prefix"
  fi
  ln -sfn "$deps/prefix" "$root/build-windows-deps/prefix"
fi
prefix=$deps/prefix
stamps=$prefix/share/tibbo-deps
mkdir -p "$deps" "$stamps"

# up_to_date <name> <version>: whether <name> was built from <version> by this recipe.
up_to_date() {
  [ "$(cat "$stamps/$1" 2>/dev/null)" = "$2 $recipe" ]
}

# cross_build <source> <build> <cmake option>...: configure, build and install into the
# prefix, quietly; the whole log is shown if a step fails.
cross_build() {
  local source=$1 build=$2 log=$2.log
  shift 2
  rm -rf "$build"
  if ! {
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DTIBBO_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
      cmake --build "$build" -j "$jobs" &&
      cmake --install "$build"
  } >"$log" 2>&1; then
    cat "$log" >&2
    echo "building $(basename "$build") failed (log: $log)" >&2
    exit 1
  fi
}

# --- GoogleTest -------------------------------------------------------------------------
gtest_version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null) || {
  echo "the googletest package is not installed: run scripts/windows/install-tools.sh" >&2
  exit 1
}
if ! up_to_date googletest "$gtest_version"; then
  echo "building GoogleTest $gtest_version for Windows"
  cross_build /usr/src/googletest "$deps/build-googletest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  echo "$gtest_version $recipe" >"$stamps/googletest"
fi

# --- the sources --------------------------------------------------------------------------
# A private apt: its own sources list, state and cache, everything else as the machine has
# it (apt.conf.d still applies, proxies included). The settings go into APT_CONFIG and, since
# apt reads apt.conf.d after APT_CONFIG, again as -o options, which nothing overrides.
apt_dir=$deps/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
apt_settings=(
  "Dir::Etc::sourcelist=$apt_dir/sources.list"
  "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
  "Dir::State=$apt_dir/state"
  "Dir::State::lists=$apt_dir/state/lists"
  "Dir::Cache=$apt_dir/cache"
  "Dir::Cache::archives=$apt_dir/cache/archives"
  # downloads into folders of ours, as the user who runs this
  "APT::Sandbox::User=$(id -un)"
)
{
  for setting in "${apt_settings[@]}"; do
    printf '%s "%s";\n' "${setting%%=*}" "${setting#*=}"
  done
} >"$apt_dir/apt.conf"
export APT_CONFIG=$apt_dir/apt.conf
apt_options=()
for setting in "${apt_settings[@]}"; do
  apt_options+=(-o "$setting")
done

# The machine's binary sources (deb822 files in /etc/apt/sources.list.d and one-line
# entries in /etc/apt/sources.list) as deb-src entries, with the same archives, suites,
# components and keys; written again, and the indices fetched again, when they change.
system_sources=$({ cat /etc/apt/sources.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } |
  sha256sum | cut -c1-16)
private_sources=$apt_dir/sources.list.d/deb-src.sources
if [ "$(cat "$apt_dir/system-sources" 2>/dev/null)" != "$system_sources" ] ||
  [ ! -s "$private_sources" ]; then
  update=yes
  python3 - "$private_sources" <<'PYTHON'
import glob, re, sys

stanzas = []
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    with open(path, encoding="utf-8") as file:
        text = file.read()
    for block in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for line in block.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and key:
                fields[key] += "\n" + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if "deb" not in fields.get("types", "").split():
            continue
        if fields.get("enabled", "yes").lower() == "no":
            continue
        stanzas.append(fields)

try:
    with open("/etc/apt/sources.list", encoding="utf-8") as file:
        lines = file.read().splitlines()
except FileNotFoundError:
    lines = []
for line in lines:
    line = line.split("#", 1)[0].split()
    if not line or line[0] != "deb":
        continue
    options = {}
    words = line[1:]
    if words and words[0].startswith("["):
        text = " ".join(words)
        inside, _, rest = text[1:].partition("]")
        words = rest.split()
        for option in inside.split():
            name, _, value = option.partition("=")
            options[name.lower()] = value
    if len(words) < 2:
        continue
    fields = {"uris": words[0], "suites": words[1], "components": " ".join(words[2:])}
    if "signed-by" in options:
        fields["signed-by"] = options["signed-by"]
    stanzas.append(fields)

if not stanzas:
    sys.exit("no Debian sources configured in /etc/apt")
with open(sys.argv[1], "w", encoding="utf-8") as out:
    for fields in stanzas:
        out.write("Types: deb-src\n")
        for name in ("uris", "suites", "components", "signed-by"):
            if fields.get(name):
                value = fields[name].replace("\n", "\n ")
                out.write(f"{name.title()}: {value}\n")
        out.write("\n")
PYTHON
  echo "$system_sources" >"$apt_dir/system-sources"
fi

if [ "$update" = yes ] || ! compgen -G "$apt_dir/state/lists/*Sources*" >/dev/null; then
  echo "fetching the source indices of the configured Debian archives"
  apt-get -qq "${apt_options[@]}" update
fi
# newest_source_version <package>: the newest version of a source package in the indices,
# asked of apt again only when the indices changed.
indices=$(stat -c '%n %Y %s' "$apt_dir"/state/lists/*Sources* | sha256sum | cut -c1-16)
newest_source_version() {
  local known_indices version
  read -r known_indices version 2>/dev/null <"$apt_dir/$1.version" || true
  if [ "${known_indices:-}" != "$indices" ] || [ -z "${version:-}" ]; then
    version=$(apt-cache "${apt_options[@]}" showsrc --only-source "$1" 2>/dev/null |
      sed -n 's/^Version: //p' | sort -V | tail -n1)
    echo "$indices $version" >"$apt_dir/$1.version"
  fi
  if [ -z "$version" ]; then
    echo "no source package $1 in the configured archives" >&2
    exit 1
  fi
  echo "$version"
}

# unpacked_source <package> <version> <folder prefix>: the package's source, Debian's patches
# applied, in a fresh folder of its own; prints the folder.
unpacked_source() {
  local source_dir=$deps/source-$1 unpacked
  rm -rf "$source_dir"
  mkdir -p "$source_dir"
  (cd "$source_dir" && apt-get -qq "${apt_options[@]}" source "$1=$2" >/dev/null)
  unpacked=$(find "$source_dir" -mindepth 1 -maxdepth 1 -type d -name "$3-*" | head -n1)
  [ -n "$unpacked" ] || {
    echo "apt-get source left no $3 folder in $source_dir" >&2
    exit 1
  }
  echo "$unpacked"
}

# --- libjpeg-turbo ----------------------------------------------------------------------
jpeg_version=$(newest_source_version libjpeg-turbo)
if ! up_to_date libjpeg-turbo "$jpeg_version"; then
  echo "building libjpeg-turbo $jpeg_version for Windows"
  unpacked=$(unpacked_source libjpeg-turbo "$jpeg_version" libjpeg-turbo)
  # With SIMD a frame decodes some three times faster under Wine; REQUIRE_SIMD makes a
  # missing nasm an error rather than a quietly slower library.
  command -v nasm >/dev/null || {
    echo "no nasm, which libjpeg-turbo's SIMD code needs: run scripts/windows/install-tools.sh" >&2
    exit 1
  }
  cross_build "$unpacked" "$deps/build-libjpeg-turbo" -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF
  echo "$jpeg_version $recipe" >"$stamps/libjpeg-turbo"
fi

# --- liblzma (xz-utils), for the skin engine's reader -------------------------------------
xz_version=$(newest_source_version xz-utils)
if ! up_to_date liblzma "$xz_version"; then
  echo "building liblzma $xz_version for Windows"
  unpacked=$(unpacked_source xz-utils "$xz_version" xz-utils)
  cross_build "$unpacked" "$deps/build-liblzma" -DBUILD_SHARED_LIBS=OFF
  echo "$xz_version $recipe" >"$stamps/liblzma"
fi
echo "Windows libraries in $prefix: libjpeg-turbo $jpeg_version, liblzma $xz_version," \
  "GoogleTest $gtest_version"
