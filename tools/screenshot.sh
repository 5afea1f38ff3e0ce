#!/usr/bin/env bash
# Pictures of Velcaro's windows under Xvfb: tools/screenshot.sh BUILD_DIR OUT_DIR
# Saves the windows' pictures and the PDF summary's pages (pdf-N.png) at 100 % and, in
# OUT_DIR/150, at 150 %. The screen is wide enough for the quantity window with its drawing
# at 150 %.
set -euo pipefail
build="${1:-build}"
out="${2:-/tmp/velcaro-shots}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
screen="-screen 0 2560x1600x24"
# The tool works on a copy: the calculation rewrites the result tables.
cp -r "$build/Velcaro" "$work/Velcaro"
xvfb-run -a -s "$screen" "$build/tools/velcaro-screenshot" "$out" "$work/Velcaro"
QT_SCALE_FACTOR=1.5 xvfb-run -a -s "$screen" "$build/tools/velcaro-screenshot" "$out/150" "$work/Velcaro"
# The PDF's pages as a screen shows them: 96 pixels to the inch at 100 %, 144 at 150 %.
pdftoppm -r 96 -png "$out/riepilogo.pdf" "$out/pdf"
pdftoppm -r 144 -png "$out/150/riepilogo.pdf" "$out/150/pdf"
