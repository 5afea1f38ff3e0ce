#!/usr/bin/env bash
# The Debian package as a user gets it:
#  - cpack builds it; its Depends name Qt, SQLite and libxlsxwriter; lintian finds no error;
#    the menu entry and the metainfo pass desktop-file-validate and appstreamcli validate;
#  - it is unpacked into a temporary root (dpkg -x) and the installed Velcaro is started
#    offscreen with an empty $XDG_DATA_HOME: the user's data folder is made from the
#    shipped defaults; a second unpacking (a newer package) leaves the user's catalogue;
#  - a calculation runs through the scenario runner on the user's data;
#  - a damaged user database is set aside and made anew, with the Italian notice;
#  - database= in the user's configuration moves the database;
#  - nothing at all is written under the installed folder;
#  - one version everywhere: the package's is the project's, and the changelog, the manual
#    pages and the installed programs' --version (run without a display) say the same;
#  - the programs are built hardened (lintian, its informational tags shown, reports no
#    hardening-* tag; readelf finds BIND_NOW, RELRO and the stack protector); the manual pages
#    are not hyphenated; the menu entry names the window's class.
# Usage: package_install.sh BUILD_DIR VELCARO_SCENARIO SCRIPT.scn plain|sanitized|unhardened VERSION
set -u
build="$1" runner="$2" script="$3" flavour="$4" version="$5"
fail() { echo "FALLITO: $*"; exit 1; }
for tool in cpack dpkg-deb desktop-file-validate appstreamcli /usr/bin/python3; do
  command -v "$tool" >/dev/null || fail "manca $tool (scripts/install-deps.sh lo installa)"
done
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# --- The package ----------------------------------------------------------------------
cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/velcaro_*.deb 2>/dev/null | head -n 1)
[ -f "$deb" ] || fail "nessun pacchetto in $work/pkg"
echo "pacchetto: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0 libxlsxwriter; do
  grep -q "$lib" <<<"$depends" || fail "Depends senza $lib"
done

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "versione del pacchetto $(dpkg-deb -f "$deb" Version), attesa $version"
[ "$(basename "$deb")" = "velcaro_${version}_$(dpkg --print-architecture).deb" ] || fail "nome del pacchetto"

if [ "$flavour" = plain ]; then
  # The sanitized build's package is no package anyone ships: lintian judges the plain one.
  command -v lintian >/dev/null || fail "manca lintian"
  lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
  lint=$?
  cat "$work/lintian.log"
  [ $lint -eq 0 ] || fail "lintian riporta errori"
  ! grep -E '^[EWIP]: .*hardening-' "$work/lintian.log" || fail "lintian: programmi senza le protezioni di Debian"
fi

root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x"
share="$root/usr/share/velcaro"
app_id=org.velcaro.Velcaro
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "voce di menu non valida"
grep -qx "Icon=$app_id" "$root/usr/share/applications/$app_id.desktop" || fail "la voce di menu non usa l'icona"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "metainfo non valido"
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "manca l'icona $size"
  /usr/bin/python3 - "$icon" "$size" <<'EOF' || fail "icona $size non del lato giusto"
import struct, sys
with open(sys.argv[1], 'rb') as f:
    head = f.read(24)
w, h = struct.unpack('>II', head[16:24])
sys.exit(0 if head[:8] == b'\x89PNG\r\n\x1a\n' and w == h == int(sys.argv[2]) else 1)
EOF
done
for page in Velcaro Dorvik velcaro-pattern; do
  [ -f "$root/usr/share/man/man1/$page.1.gz" ] || fail "manca la pagina di manuale $page(1)"
done
for f in "$root/usr/bin/Velcaro" "$root/usr/bin/Dorvik" "$root/usr/bin/velcaro-pattern" "$share/HELP/AIUTO.HLP" \
         "$share/Images/BOX.ICO" "$share/Dati/Velcaro.db" "$share/Testo/Famiglie Pallet.txt"; do
  [ -f "$f" ] || fail "manca ${f#$root}"
done

# --- One version; hardened programs; pages without hyphenation; the window's class ---------
zcat "$root/usr/share/doc/velcaro/changelog.gz" | head -n 1 | grep -qF "velcaro ($version) " ||
  fail "il changelog non comincia dalla versione $version"
grep -qx "StartupWMClass=Velcaro" "$root/usr/share/applications/$app_id.desktop" || fail "StartupWMClass"
for program in Velcaro Dorvik; do
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version 2>&1)
  [ "$got" = "$program $version" ] || fail "$program --version: '$got'"
done
if [ "$flavour" = plain ]; then
  for program in Velcaro Dorvik velcaro-pattern; do
    bin="$root/usr/bin/$program"
    readelf -d "$bin" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "$program: senza BIND_NOW"
    readelf -lW "$bin" | grep -q GNU_RELRO || fail "$program: senza RELRO"
    readelf --dyn-syms -W "$bin" | grep -q '__stack_chk_fail' || fail "$program: senza protezione dello stack"
  done
fi
for page in Velcaro Dorvik velcaro-pattern; do
  src="$root/usr/share/man/man1/$page.1.gz"
  zcat "$src" | head -n 1 | grep -qF "\"Velcaro $version\"" || fail "$page(1): non porta la versione $version"
  for width in 40 50 65 80; do
    # No automatic hyphenation: a line never ends in the hyphen groff adds to break a word.
    zcat "$src" | groff -K utf8 -man -Tutf8 -rLL=${width}n -P-cbou 2>/dev/null >"$work/page.txt"
    [ -s "$work/page.txt" ] || fail "$page(1) non si legge"
    if grep -n '‐$' "$work/page.txt"; then fail "$page(1) spezza le parole con il trattino ($width colonne)"; fi
  done
done
echo "versione $version, protezioni e pagine di manuale: ok"

# Everything under the root, with sizes, times and modes: compared at the end.
snapshot() { find "$root" -printf '%P|%s|%T@|%m\n' | sort; }
snapshot >"$work/before"
chmod -R a-w "$root" # a guard for the ordinary user; root writes anyway, hence the snapshot

export XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config" HOME="$work/home"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
user="$XDG_DATA_HOME/Velcaro"
sql() { /usr/bin/python3 -c 'import sqlite3, sys
c = sqlite3.connect(sys.argv[1]); r = c.execute(sys.argv[2]).fetchall(); c.commit()
print("|".join(";".join(str(v) for v in row) for row in r))' "$@"; }

# --- First start, the real program offscreen -------------------------------------------
"$root/usr/bin/Velcaro" >"$work/start.log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  [ -f "$user/Dati/Velcaro.db" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -f "$user/Dati/Velcaro.db" ] || { cat "$work/start.log"; fail "il programma installato non ha creato $user"; }
# The start goes on to the main window; a program that fails on the installed layout ends.
sleep 3
kill -0 "$pid" 2>/dev/null || { cat "$work/start.log"; fail "il programma installato si è chiuso all'avvio"; }
kill "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "avvio offscreen: cartella dei dati creata"
for f in "Dati/Velcaro.db" "Testo/Famiglie Contenitori.txt" "Testo/Famiglie Pallet.txt" \
         "Testo/Famiglie Separatori.txt"; do
  [ -f "$user/$f" ] || fail "manca $f nella cartella dei dati"
done
[ -d "$user/EXCEL" ] || fail "manca EXCEL nella cartella dei dati"
cmp -s "$user/Dati/Velcaro.db" "$share/Dati/Velcaro.db" || fail "il database dell'utente non è il catalogo di esempio"

folders() { "$root/usr/bin/Velcaro" --cartelle >"$work/folders.log" 2>&1 || { cat "$work/folders.log"; fail "Velcaro --cartelle"; }; cat "$work/folders.log"; }
folders
grep -qx "risorse: $share" "$work/folders.log" || fail "cartella delle risorse"
grep -qx "dati: $user" "$work/folders.log" || fail "cartella dei dati"
grep -qx "database: $user/Dati/Velcaro.db" "$work/folders.log" || fail "database"

# --- The user's own catalogue survives a newer package ----------------------------------
sql "$user/Dati/Velcaro.db" "INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, \"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", \"Portata Massima\", Tara, Costo, NeedPallet) VALUES ('UTENTE1', 'CASSA di LEGNO', 'Cassa dell''utente', 800, 1200, 560, 750, 1150, 500, 400, 25.5, 50.5, 1)" >/dev/null
printf 'PALLET DELL UTENTE\r\n' >>"$user/Testo/Famiglie Pallet.txt"
chmod -R u+w "$root"
dpkg -x "$deb" "$root" || fail "seconda dpkg -x"
snapshot >"$work/before" # the same package again: only the times may move
chmod -R a-w "$root"
folders
[ "$(sql "$user/Dati/Velcaro.db" "SELECT Descrizione FROM Contenitori WHERE Codice = 'UTENTE1'")" = "Cassa dell'utente" ] ||
  fail "il catalogo dell'utente è stato sovrascritto"
grep -q "PALLET DELL UTENTE" "$user/Testo/Famiglie Pallet.txt" || fail "l'elenco delle famiglie dell'utente è stato sovrascritto"

# --- A calculation through the runner on the user's data --------------------------------
# The runner works on a copy of one program folder: the installed pictures and help with
# the user's data beside them.
mkdir -p "$work/V"
cp -r "$share/Images" "$share/HELP" "$work/V/"
cp -r "$user/Dati" "$user/Testo" "$user/EXCEL" "$work/V/"
chmod -R u+w "$work/V"
VELCARO_PROGRAM_DIR="$work/V" "$runner" "$script" || fail "calcolo sui dati dell'utente"

# --- A damaged database is set aside ----------------------------------------------------
printf 'questo non è un database\n' >"$user/Dati/Velcaro.db"
folders
grep -q "messo da parte" "$work/folders.log" || fail "nessun avviso del database danneggiato"
aside=$(ls "$user/Dati/" | grep '^Velcaro\.db\.danneggiato-' | head -n 1)
[ -n "$aside" ] || fail "il database danneggiato non è stato messo da parte"
grep -q "questo non è un database" "$user/Dati/$aside" || fail "il file messo da parte non è quello danneggiato"
[ "$(sql "$user/Dati/Velcaro.db" "PRAGMA quick_check")" = ok ] || fail "il nuovo database non è sano"
[ "$(sql "$user/Dati/Velcaro.db" "SELECT count(*) > 0 FROM Contenitori")" = 1 ] || fail "il nuovo database è vuoto"

# --- Another database from the user's configuration -------------------------------------
mkdir -p "$XDG_CONFIG_HOME/Velcaro"
cp "$share/Dati/Velcaro.db" "$work/comune.db"
printf '# catalogo condiviso\ndatabase=%s\n' "$work/comune.db" >"$XDG_CONFIG_HOME/Velcaro/Velcaro.conf"
folders
grep -qx "database: $work/comune.db" "$work/folders.log" || fail "database= della configurazione ignorato"

# --- Nothing written under the installed folder -----------------------------------------
chmod -R u+w "$root"
snapshot >"$work/after"
chmod -R a-w "$root"
# chmod itself changes no time or size; the modes are compared as they were snapshotted.
diff "$work/before" "$work/after" || fail "qualcosa è stato scritto nella cartella installata"
echo "OK"
