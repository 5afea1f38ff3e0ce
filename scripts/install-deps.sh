#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and is missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config clang-format-14
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl1-mesa-dev
  libsqlite3-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-openpyxl poppler-utils xvfb xauth
  qt6-translations-l10n openbox xdotool imagemagick
  dpkg-dev file lintian desktop-file-utils appstream
  locales
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run under an Italian desktop's locale as well as C.UTF-8 (and a French one for its
# multibyte thousands separator). Debian's `locales` package brings their sources; with root
# they are compiled into the system's locale archive here. Without root, scripts/test.sh
# compiles them into the build folder and points LOCPATH there.
have_locale() { locale -a 2>/dev/null | grep -qiE "^$1\.utf-?8$"; }
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ -z "$SUDO" ] || command -v sudo >/dev/null 2>&1; then
  for loc in it_IT fr_FR; do
    if ! have_locale "$loc"; then
      echo "Generating the locale $loc.UTF-8"
      $SUDO localedef -i "$loc" -f UTF-8 "$loc.UTF-8" || true
    fi
  done
fi

# A spreadsheet program that prints the exported workbook headless, for the test that counts
# its pages (about 300 MB with what it needs; the test says so and skips where this fails).
if ! command -v soffice >/dev/null 2>&1; then
  echo "Installing libreoffice-calc-nogui (large)"
  $SUDO apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    libreoffice-calc-nogui || echo "libreoffice-calc-nogui could not be installed: its test will skip"
fi
