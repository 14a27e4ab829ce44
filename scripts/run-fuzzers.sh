#!/usr/bin/env bash
# Runs every libFuzzer harness built by the fuzz preset for the given number
# of seconds each (60 by default). Each starts from its seed corpus in
# fuzz/corpus/NAME (read only) and keeps what it finds in build/fuzz/corpus/NAME;
# an input that breaks a property or crashes is saved under
# build/fuzz/artifacts/NAME/. Copy such an input into fuzz/corpus/NAME once the
# fault is mended, so the test suite replays it from then on.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
failed=()

shopt -s nullglob
harnesses=("$build"/fuzz/*_fuzzer)
if [ ${#harnesses[@]} -eq 0 ]; then
  echo "run-fuzzers: no harnesses in $build/fuzz (run: make build-fuzz)" >&2
  exit 1
fi

for harness in "${harnesses[@]}"; do
  name="$(basename "$harness" _fuzzer)"
  work="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$work" "$artifacts"
  echo "== $name: ${seconds} s"
  if ! "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$work" "$root/fuzz/corpus/$name" >"$build/$name.log" 2>&1; then
    failed+=("$name")
    tail -n 40 "$build/$name.log" >&2
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/$name.log" || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "run-fuzzers: failed: ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
echo "run-fuzzers: every harness ran ${seconds} s without a fault"
