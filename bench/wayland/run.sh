#!/usr/bin/env bash
# Runs the Wayland backend benchmark beside wtype on a headless sway of its
# own (as nobody when started as root: sway refuses to run as root).
#   bench/wayland/run.sh [build directory] [rounds]
set -euo pipefail
build=$(realpath "${1:-build/release}")
rounds=${2:-3}
bench="$build/bench/wayland/wayland_backend_bench"
target=$(find "$build" -name zelvaret_qt_typing_target -type f -perm -u+x | head -n 1)
if [ ! -x "$bench" ] || [ -z "$target" ]; then
  echo "build wayland_backend_bench and zelvaret_qt_typing_target in $build first" >&2
  exit 1
fi
command -v wtype >/dev/null || echo "wtype is not installed: only zelvaret is measured" >&2

runtime=$(mktemp -d /tmp/zelvaret-wl-bench-XXXXXX)
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$runtime"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
sway_pid=
cleanup() {
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT

cat > "$runtime/config" <<CONFIG
xwayland enable
exec sh -c 'echo "\$DISPLAY" > $runtime/x-display.part && mv $runtime/x-display.part $runtime/x-display'
CONFIG
session=(env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK -u QT_QPA_PLATFORM
  XDG_RUNTIME_DIR="$runtime" HOME="$runtime"
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman)
"${as_user[@]}" "${session[@]}" sway -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 200); do
  [ -e "$runtime/x-display" ] && break
  sleep 0.05
done
socket=$(ls "$runtime" | grep -E '^wayland-[0-9]+$' | head -n 1)
ipc=$(ls "$runtime" | grep -E '^sway-ipc\.' | head -n 1)
if [ -z "$socket" ] || [ -z "$ipc" ]; then
  echo "sway did not start:" >&2
  cat "$runtime/sway.log" >&2
  exit 1
fi
echo "headless sway $(sway --version | awk '{print $3}'), socket $socket"
"${as_user[@]}" "${session[@]}" WAYLAND_DISPLAY="$runtime/$socket" SWAYSOCK="$runtime/$ipc" \
  DISPLAY="$(cat "$runtime/x-display")" "$bench" "$target" "$rounds" "$runtime"
