#!/usr/bin/env bash
# Measures the scheduler's fire latency on the real clock (idle, then with every
# core busy) and prints the missed seconds, p50, p99 and the maximum. Options
# before BUILD_DIR go to the benchmark (--default-slack).
# Usage: run_fire_latency.sh [--default-slack] BUILD_DIR [SECONDS] [CHECKFREQ]
set -euo pipefail
options=()
while [ "${1:-}" = "--default-slack" ]; do options+=("$1"); shift; done
build=${1:?usage: run_fire_latency.sh [--default-slack] BUILD_DIR [SECONDS_PER_PHASE] [CHECKFREQ]}
exec "$build/bench/scheduler/zelvaret_fire_latency_bench" "${options[@]}" "${2:-1210}" "${3:-250}"
