#!/usr/bin/env bash
# Fuzzes the readers of what anyone may put beside the pet or hand it (its frames, cursor
# files, sounds, skins and the user's settings file) for a short while: builds the fuzz preset (clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer), runs every hostile JPEG through the
# frame fuzzer once, then runs the fuzzers side by side from their seeds. Fails on any crash,
# leak, timeout or running out of memory.
#   scripts/run-fuzzers.sh [seconds for each fuzzer, 60 if not given]
# At the end, the skin fuzzer's finds go through the whole skin engine and GTK behind it,
# on an X display of their own (the fuzzer itself reaches the engine's readers only).
# The seeds come from the default build (which draws the frames, pointer pictures, sounds
# and skins, and writes the hostile JPEGs and skins): a build/ that the README's first
# command made (the pet alone) is configured with the tests, as the README's second command
# does, and built first if need be. TIBBO_SEEDS_BUILD names another build folder. What the
# fuzzers find on the way is dropped at the end; an input that fails is kept in
# build-fuzz/fuzz/failures/, and replays with
#   build-fuzz/fuzz/<name>_fuzzer <file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
native=${TIBBO_SEEDS_BUILD:-build}

if [ "$native" = build ]; then
  grep -qs '^TIBBO_TESTS:BOOL=ON$' build/CMakeCache.txt || cmake --preset default
else
  cmake -S . -B "$native" -DTIBBO_TESTS=ON >/dev/null
fi
if ! cmake --build "$native" --target help | grep -q '^fuzz_seeds:'; then
  echo "run-fuzzers.sh: the seeds need the tests' tools, which $native was configured without;" \
    "run ./scripts/setup-debian.sh (the README's second command) first" >&2
  exit 1
fi
if ! command -v clang++ >/dev/null; then
  echo "run-fuzzers.sh: the fuzzers need clang; run ./scripts/setup-debian.sh first" >&2
  exit 1
fi
cmake --build "$native" --target fuzz_seeds hostile_jpegs tibbo_skin_engine_tests
seeds=$native/fuzz/seeds
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
fuzzers=build-fuzz/fuzz
failures=$fuzzers/failures
mkdir -p "$failures"
work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
options=(-rss_limit_mb=512 -timeout=5 -print_final_stats=1)

echo "+ the hostile JPEGs through the frame fuzzer, each once"
"$fuzzers/frame_fuzzer" "${options[@]}" "$native"/tests/hostile-jpegs/*.jpg >"$work/hostile.log" 2>&1 ||
  { cat "$work/hostile.log"; exit 1; }
grep -c '^Executed ' "$work/hostile.log" | sed 's/$/ JPEGs ran clean/'

# All at once. Every input each finds goes to its folder in $work; the seeds are only read.
names=(frame cursor wav skin settings)
for name in "${names[@]}"; do
  mkdir "$work/$name"
  from=$seeds/${name}s
  [ "$name" = settings ] && from=fuzz/settings_seeds  # hand-written, in the source tree
  echo "+ ${name}_fuzzer for ${seconds} s from $from"
  "$fuzzers/${name}_fuzzer" "${options[@]}" -max_total_time="$seconds" \
    -artifact_prefix="$failures/$name-" "$work/$name" "$from" >"$work/$name.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "--- ${name}_fuzzer: nothing found"
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::' "$work/$name.log" || true
  else
    failed=1
    echo "--- ${name}_fuzzer FAILED; the end of its log:"
    tail -n 80 "$work/$name.log"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "failing inputs kept in $failures:"
  ls -l "$failures"
  exit 1
fi

echo "+ the skin fuzzer's finds and seeds through the engine and GTK, on a display"
cp "$seeds"/skins/* "$work/skin/"
if ! TIBBO_REPLAY_SKINS=$work/skin PYTHONDONTWRITEBYTECODE=1 timeout 900 \
  python3 tests/e2e/on_display.py "$native/tests/tibbo_skin_engine_tests" \
  --gtest_filter='*ReplaysTheFuzzersSkins' >"$work/replay.log" 2>&1; then
  cat "$work/replay.log"
  cp -r "$work/skin" "$failures/replayed-skins"
  echo "the replay failed; the skins it replayed are kept in $failures/replayed-skins"
  exit 1
fi
grep '^replayed ' "$work/replay.log"
