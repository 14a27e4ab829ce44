#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zelvaret need.
# Only missing packages are installed; with all present this does nothing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # user interface
  qt6-base-dev libgl-dev fonts-dejavu-core fonts-noto-core
  # real desktop backend
  libx11-dev libxtst-dev libxres-dev libxext-dev libxi-dev
  libcanberra-dev libcanberra-pulse libsystemd-dev xdg-utils
  # the Wayland backend (wayland-scanner is in libwayland-bin)
  libwayland-dev libwayland-bin libxkbcommon-dev
  # tests, benchmarks and lint (clang and its runtime for the fuzz harnesses,
  # clang-tidy for `make lint`, clang-format for `make format`)
  clang libclang-rt-dev clang-tidy clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox x11-xkb-utils x11-utils xdotool
  sway xwayland qt6-wayland wtype
  pulseaudio pulseaudio-utils dbus python3-dbusmock locales poppler-utils
  # installing and packaging: the icons drawn from their SVG, the Debian package
  # with its library dependencies, and the checks of the desktop entry, the
  # AppStream metadata and the manual page
  librsvg2-bin file dpkg-dev desktop-file-utils appstream groff-base
  # accessibility bus and its client, for the screen-reader test
  at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Zelvaret set-up: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  cat >&2 <<MSG
Zelvaret set-up: these Debian packages are missing and this user may not install them:
  ${missing[*]}
Ask an administrator to run, or run as root:
  apt-get update && apt-get install -y ${missing[*]}
then run this command again.
MSG
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
