#!/usr/bin/env bash
# Runs the X11 backend benchmark beside xdotool on an Xvfb of its own.
#   bench/x11/run.sh [build directory] [--openbox] [rounds]
set -euo pipefail
build=${1:-build/release}
shift || true
with_openbox=no
rounds=3
for arg in "$@"; do
  case "$arg" in
    --openbox) with_openbox=yes ;;
    *) rounds=$arg ;;
  esac
done
bench="$build/bench/x11/x11_backend_bench"
recorder=$(find "$build" -name zelvaret_key_recorder -type f -perm -u+x | head -n 1)
if [ ! -x "$bench" ] || [ -z "$recorder" ]; then
  echo "build x11_backend_bench and zelvaret_key_recorder in $build first" >&2
  exit 1
fi

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null &
pids+=($!)
read -r -t 20 number <&"$fd"
export DISPLAY=":$number"
if [ "$with_openbox" = yes ]; then
  openbox --sm-disable 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  # Openbox names itself before it manages windows.
  sleep 1
fi
echo "display $DISPLAY, window manager: $with_openbox"
"$bench" "$recorder" "$rounds"
