#!/usr/bin/env bash
# The real program under a virtual display with a window manager: its splash is on screen
# and painted (a capture of the screen, not of the widget), the main window comes, Alt+C
# ("Chiudi") closes it, and the program ends with exit status 0. The main window's class is
# the menu entry's StartupWMClass, so the desktop shows it under the entry's icon.
# Usage: program_life.sh PROGRAM_FOLDER DESKTOP_FILE
set -u
folder="$1"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$2")
[ -n "$wm_class" ] || { echo "nessuna StartupWMClass in $2"; exit 1; }
export wm_class
for tool in xvfb-run xdotool import convert openbox xprop; do
  command -v "$tool" >/dev/null || { echo "manca $tool"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$folder" "$work/V"
export work
timeout 90 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox >/dev/null 2>&1 &
  sleep 0.5
  "$work/V/Velcaro" >"$work/out" 2>&1 & pid=$!
  splash=no
  for _ in $(seq 1 60); do
    main=$(xdotool search --onlyvisible --name "^Velcaro$" 2>/dev/null | head -n 1)
    [ -n "$main" ] && break
    w=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -n 1)
    if [ -n "$w" ] && [ "$splash" = no ]; then
      eval "$(xdotool getwindowgeometry --shell "$w")"
      if [ "${WIDTH:-0}" -gt 50 ]; then
        import -window root "$work/screen.png" 2>/dev/null
        # A painted splash has text and a picture: its pixels differ; a black box does not.
        spread=$(convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -colorspace Gray -format "%[fx:standard_deviation]" info: 2>/dev/null)
        mean=$(convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -colorspace Gray -format "%[fx:mean]" info: 2>/dev/null)
        echo "splash: mean $mean, spread $spread"
        awk -v s="$spread" -v m="$mean" "BEGIN { exit !(s > 0.05 && m > 0.1) }" && splash=yes
      fi
    fi
    sleep 0.1
  done
  [ -n "$main" ] || { kill $pid; echo "la finestra principale non è comparsa"; exit 1; }
  [ "$splash" = yes ] || { kill $pid; echo "lo splash non è stato visto dipinto"; exit 1; }
  class=$(xprop -id "$main" WM_CLASS | sed -n "s/^WM_CLASS(STRING) = \"[^\"]*\", \"\(.*\)\"$/\1/p")
  [ "$class" = "$wm_class" ] || { kill $pid; echo "classe della finestra \"$class\", la voce di menu dice \"$wm_class\""; exit 1; }
  echo "classe della finestra: $class"
  sleep 0.5
  xdotool windowactivate --sync "$main" 2>/dev/null
  xdotool key --window "$main" alt+c
  for _ in $(seq 1 40); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
  if kill -0 $pid 2>/dev/null; then kill $pid; echo "ancora in esecuzione dopo Alt+C"; exit 1; fi
  wait $pid; rc=$?
  cat "$work/out" | grep -v XDG_RUNTIME >&2
  [ $rc -eq 0 ] || { echo "stato di uscita $rc dopo Alt+C"; exit 1; }
  echo "uscita 0"
'
