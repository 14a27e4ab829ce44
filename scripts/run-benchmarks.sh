#!/usr/bin/env bash
# Runs every benchmark against the release build (`make bench` builds it first).
# The fire latency run (1,210 s a phase, for 600 samples each) and the idle
# run take many minutes on the real clock.
#   scripts/run-benchmarks.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build/release}
cd "$(dirname "$0")/.."

echo "== Data file load and save beside a plain read"
"$build/bench/core/data_file_bench"
echo "== The table at 1,000, 10,000 and 100,000 records: load, index, list, Open, --simulate"
"$build/bench/table/zelvaret_table_scaling_bench"
echo "== Due check over 10,000 records"
"$build/bench/scheduler/zelvaret_due_check_bench"
echo "== A week of a 1,000-record file through --simulate"
"$build/bench/scheduler/zelvaret_preview_week_bench"
echo "== zelvaret --check over 10,000 records"
"$build/bench/engine/zelvaret_table_check_bench"
echo "== Typing and window search beside xdotool"
bench/x11/run.sh "$build"
echo "== Typing on a headless sway beside wtype"
bench/wayland/run.sh "$build"
echo "== Fire latency on the real clock (idle, then every core busy)"
bench/scheduler/run_fire_latency.sh "$build" 1210
echo "== Idle cost with 10,000 records loaded"
bench/idle/run_idle.sh "$build" 60 10000
