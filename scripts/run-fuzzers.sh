#!/usr/bin/env bash
# Fuzzes the readers of what anyone may put beside the pet or hand it (its frames, cursor
# files, sounds and skins) for a short while: builds the fuzz preset (clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer), runs every hostile JPEG through the
# frame fuzzer once, then runs the fuzzers side by side from their seeds. Fails on any crash,
# leak, timeout or running out of memory.
#   scripts/run-fuzzers.sh [seconds for each fuzzer, 60 if not given]
# The seeds come from the default build (which draws the frames, pointer pictures, sounds
# and skins), and it is built first if need be. What the fuzzers find on the way is dropped
# at the end; an input that fails is kept in build-fuzz/fuzz/failures/, and replays with
#   build-fuzz/fuzz/<name>_fuzzer <file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

if [ ! -f build/CMakeCache.txt ]; then cmake --preset default; fi
cmake --build --preset default --target fuzz_seeds
seeds=build/fuzz/seeds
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
"$fuzzers/frame_fuzzer" "${options[@]}" build/tests/hostile-jpegs/*.jpg >"$work/hostile.log" 2>&1 ||
  { cat "$work/hostile.log"; exit 1; }
grep -c '^Executed ' "$work/hostile.log" | sed 's/$/ JPEGs ran clean/'

# All at once. Every input each finds goes to its folder in $work; the seeds are only read.
names=(frame cursor wav skin)
for name in "${names[@]}"; do
  mkdir "$work/$name"
  echo "+ ${name}_fuzzer for ${seconds} s from $seeds/${name}s"
  "$fuzzers/${name}_fuzzer" "${options[@]}" -max_total_time="$seconds" \
    -artifact_prefix="$failures/$name-" "$work/$name" "$seeds/${name}s" >"$work/$name.log" 2>&1 &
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
fi
exit "$failed"
