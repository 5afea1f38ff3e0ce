#!/usr/bin/env bash
# Runs the window-geometry test under a virtual display of the size given, with a window
# manager (the frames are its own), at the scale given (1 = 100 %, 1.5 = 150 %).
# Usage: screens.sh WIDTHxHEIGHT SCALE TEST_PROGRAM
set -u
size="$1" scale="$2" program="$3"
for tool in xvfb-run openbox; do
  command -v "$tool" >/dev/null || { echo "manca $tool"; exit 1; }
done
export program scale
exec timeout 170 xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" QT_AUTO_SCREEN_SCALE_FACTOR=0 "$program" 2>&1 | grep -v XDG_RUNTIME
  rc=${PIPESTATUS[0]}
  kill $wm 2>/dev/null
  exit $rc
'
