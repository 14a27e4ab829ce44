#!/bin/bash
# Runs a test binary (or some of its tests) many times and counts the runs
# that fail: a test that fails one run in seven passes most single runs.
#
#   tests/x11/run-repeatedly.sh [--busy] [--jobs N] [--logs DIR] BINARY FILTER COUNT
#
# FILTER is a --gtest_filter pattern ('*' for all tests). --jobs N runs N
# repetitions at a time (each test starts its own X server, so they do not
# meet). --busy keeps every core busy meanwhile with one `yes > /dev/null`
# per core, started here and ended here. The output of every failed run is
# kept in DIR (default: a fresh directory under /tmp). The last line is
#   runs=COUNT passed=P failed=F busy=yes|no jobs=N load=<1-minute load average>
# and the exit status is 0 only when no run failed.
set -u

busy=no
jobs=1
logs=""
while [ $# -gt 0 ]; do
    case "$1" in
        --busy) busy=yes; shift ;;
        --jobs) jobs="$2"; shift 2 ;;
        --logs) logs="$2"; shift 2 ;;
        --) shift; break ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
if [ $# -ne 3 ]; then
    echo "usage: $0 [--busy] [--jobs N] [--logs DIR] BINARY FILTER COUNT" >&2
    exit 2
fi
binary="$1"
filter="$2"
count="$3"
[ -x "$binary" ] || { echo "$binary is not an executable" >&2; exit 2; }
[ -n "$logs" ] || logs="$(mktemp -d /tmp/run-repeatedly-XXXXXX)"
mkdir -p "$logs"
results="$logs/results"
: > "$results"

loaders=()
stop_loaders() {
    for pid in "${loaders[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${loaders[@]}"; do wait "$pid" 2>/dev/null; done
    loaders=()
}
trap stop_loaders EXIT
trap 'exit 130' INT TERM
if [ "$busy" = yes ]; then
    for _ in $(seq "$(nproc)"); do
        yes > /dev/null &
        loaders+=("$!")
    done
fi

# One repetition: PASS or FAIL with its number, the output kept on failure.
run_once() {
    local n="$1" out="$logs/run-$1.log"
    if "$binary" --gtest_filter="$filter" > "$out" 2>&1; then
        echo "PASS $n" >> "$results"
        rm -f "$out"
    else
        echo "FAIL $n" >> "$results"
    fi
}
export -f run_once
export binary filter logs results

load_sum=0
samples=0
seq "$count" | xargs -P "$jobs" -I{} bash -c 'run_once {}' &
runner=$!
while kill -0 "$runner" 2>/dev/null; do
    load_sum=$(awk -v s="$load_sum" '{print s + $1}' /proc/loadavg)
    samples=$((samples + 1))
    sleep 5
done
wait "$runner"

passed=$(grep -c '^PASS' "$results")
failed=$(grep -c '^FAIL' "$results")
load=$(awk -v s="$load_sum" -v n="$samples" 'BEGIN { printf "%.1f", n ? s / n : 0 }')
grep '^FAIL' "$results" | sed "s|^FAIL \(.*\)|failed run \1: $logs/run-\1.log|"
echo "runs=$count passed=$passed failed=$failed busy=$busy jobs=$jobs load=$load" \
     "cores=$(nproc) binary=$(basename "$binary") filter=$filter"
[ "$failed" -eq 0 ]
