#!/usr/bin/env bash
# Idle cost of the program: with 10,000 records loaded (none of them due) and
# the main window shown under an Xvfb of its own, the CPU time the process
# uses over 60 idle seconds (utime + stime from /proc/PID/stat) and its
# resident memory (VmRSS).
#
#   bench/idle/run_idle.sh BUILD_DIR [SECONDS] [RECORDS] [WM]
#
# WM is "none" (default) or "openbox". The program keeps its files in a
# temporary ZELVARET_HOME, removed at the end.
set -euo pipefail

build=${1:?usage: run_idle.sh BUILD_DIR [SECONDS] [RECORDS] [WM]}
seconds=${2:-60}
records=${3:-10000}
wm=${4:-none}
program="$build/src/app/zelvaret"
here="$(cd "$(dirname "$0")" && pwd)"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

home=$(mktemp -d /tmp/zelvaret-idle-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

# Records that never fall due while the benchmark runs: switched on, every
# day, at hours spread over the day but never in the current hour.
python3 - "$home" "$records" "$here/../../tests/e2e" <<'PY'
import sys, time
home, count, lib = sys.argv[1], int(sys.argv[2]), sys.argv[3]
sys.dont_write_bytecode = True
sys.path.insert(0, lib)
import eventdata
now = time.localtime()
kinds = ["Event", "Alarm", "Task", "Multi"]
records = []
for i in range(count):
    hour = (now.tm_hour + 2 + i % 20) % 24
    records.append(eventdata.record("Record %d" % i, kinds[i % 4], hour, i % 60, (i * 7) % 60,
                                    f1="/usr/bin/", f2="true", f16="Alarm %d" % i))
eventdata.write(home + "/Event.dat", records)
with open(home + "/zelvaret.ini", "w", newline="") as ini:
    ini.write("[zelvaret]\r\nDataFilePath=%s/\r\nDataFileName=Event.dat\r\nKeepLog=0\r\n"
              "CheckFreq=250\r\nWindowStyle=Normal\r\n" % home)
PY

display_pipe="$home/display"
mkfifo "$display_pipe"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_pipe" >/dev/null 2>&1 &
pids+=($!)
read -r number <"$display_pipe"
export DISPLAY=":$number"
if [ "$wm" = openbox ]; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi

ZELVARET_HOME="$home" "$program" >"$home/output.txt" 2>&1 &
program_pid=$!
pids+=($program_pid)
sleep 5  # start-up: reading the records, building the list, showing the window

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
before=$(cpu)
sleep "$seconds"
after=$(cpu)
rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$program_pid/status")

awk -v b="$before" -v a="$after" -v t="$ticks" -v s="$seconds" -v r="$rss_kb" -v n="$records" \
    -v wm="$wm" 'BEGIN {
  cpu = (a - b) / t
  printf "idle, %d records, window manager %s, %d s\n", n, wm, s
  printf "  CPU time   %.2f s  = %.3f %% of one core\n", cpu, 100 * cpu / s
  printf "  VmRSS      %.1f MB\n", r / 1024
}'
