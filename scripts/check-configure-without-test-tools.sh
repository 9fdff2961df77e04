#!/usr/bin/env bash
# Configures as if neither GoogleTest nor Google Benchmark were installed, with the tests and
# benchmarks asked for: the configure must succeed, say what it leaves out, and set up the
# pet alone; and the fuzzers' script, given that folder, must say what to run first. A
# configure only, in a folder of its own that it removes.
set -euo pipefail
cd "$(dirname "$0")/.."

folder=$(mktemp -d build-no-test-tools.XXXXXX)
trap 'rm -rf "$folder"' EXIT
output=$(cmake -S . -B "$folder" -G Ninja -DTIBBO_TESTS=ON -DTIBBO_BENCH=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON 2>&1) || {
  echo "$output"
  echo "the configure failed without GoogleTest and Benchmark" >&2
  exit 1
}
echo "$output"
for said in "GoogleTest not found" "Google Benchmark not found"; do
  grep -q "$said" <<<"$output" || { echo "the configure did not say: $said" >&2; exit 1; }
done
rules=$folder/build.ninja
grep -q '^build tibbo:' "$rules" || { echo "no rule builds the pet" >&2; exit 1; }
if grep -E '^build [^:]*(tibbo_unit_tests|frame_cost_bench):' "$rules"; then
  echo "tests or benchmarks set up without their tools" >&2
  exit 1
fi
echo "configured: the pet alone"

# The fuzzers' script, pointed at such a build, says in one line what to run first.
if said=$(TIBBO_SEEDS_BUILD=$folder scripts/run-fuzzers.sh 1 2>&1 >/dev/null); then
  echo "run-fuzzers.sh went on without the tests' tools" >&2
  exit 1
fi
said=$(grep '^run-fuzzers.sh: ' <<<"$said" || true)
echo "$said"
if [ "$(grep -c . <<<"$said")" -ne 1 ] || ! grep -q 'setup-debian.sh' <<<"$said"; then
  echo "run-fuzzers.sh did not say in one line what to run first" >&2
  exit 1
fi
