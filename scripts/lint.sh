#!/usr/bin/env bash
# clang-tidy over the program's sources (src/), with the checks of .clang-tidy,
# from the compile commands of a configured build (default build/release).
# Exits non-zero when any check reports.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint: $build/compile_commands.json is missing; configure the build first" >&2
  exit 2
fi
jobs="${JOBS:-$(nproc)}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
# The compiler's own warnings are the build's business (CI makes them errors
# there); -Wno-error keeps a build configured with -Werror from turning clang's
# reading of them into lint failures.
run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-error "$PWD/src/.*\.cpp\$" > "$log" 2>&1 ||
  status=$?
# Keep the findings and their context; drop the per-file command lines.
grep -v '^clang-tidy\|^/usr/bin/clang-tidy\|warnings generated\|^Suppressed\|^Use -header-filter\|^Running clang-tidy' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "lint: clang-tidy reported problems" >&2
  exit 1
fi
echo "lint: no findings in src/"
