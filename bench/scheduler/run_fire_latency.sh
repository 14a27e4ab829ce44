#!/usr/bin/env bash
# Measures the scheduler's fire latency on the real clock (idle, then with every
# core busy) and prints p50 and p99. Usage: run_fire_latency.sh BUILD_DIR [SECONDS] [CHECKFREQ]
set -euo pipefail
build=${1:?usage: run_fire_latency.sh BUILD_DIR [SECONDS_PER_PHASE] [CHECKFREQ]}
exec "$build/bench/scheduler/zelvaret_fire_latency_bench" "${2:-200}" "${3:-250}"
