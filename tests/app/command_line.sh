#!/usr/bin/env bash
# Velcaro's and Dorvik's command lines, as a user types them on a terminal with no display
# (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM all unset): each line gets its exact answer
# and exit status, in the Italian and in the plain locale alike, and nothing aborts.
# Usage: command_line.sh PROGRAM_FOLDER VERSION
set -u
folder=$(cd "$1" && pwd -P) version="$2"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

velcaro_help='Uso: Velcaro [OPZIONE]...
Analisi dell'"'"'imballo: quanti pezzi in un contenitore, quanti contenitori in un automezzo.

Opzioni:
  --cartelle  scrive le cartelle delle risorse e dei dati e il database, ed esce
  -h, --help  mostra questo aiuto ed esce
  --version   mostra la versione ed esce

Sono accettate anche le opzioni di Qt, come -platform NOME e -style NOME.
Senza opzioni il programma apre la sua finestra.'
dorvik_help='Uso: Dorvik [OPZIONE]...
Informazioni sul motore di database, il dialetto InterBase e la prova del motore.

Opzioni:
  -h, --help  mostra questo aiuto ed esce
  --version   mostra la versione ed esce

Sono accettate anche le opzioni di Qt, come -platform NOME e -style NOME.
Senza opzioni il programma apre la sua finestra.'
wrong() { printf '%s: %s\nPer l'"'"'elenco delle opzioni: %s --help' "$1" "$2" "$1"; }
no_screen() { printf '%s: nessuno schermo disponibile (né DISPLAY né WAYLAND_DISPLAY sono impostate).\nIl programma ha bisogno di un desktop grafico; %s --help elenca le opzioni che non lo richiedono.' "$1" "$1"; }
folders="risorse: $folder
dati: $folder
database: $folder/Dati/Velcaro.db"

# check PROGRAM "ARGS" STATUS STDOUT STDERR
check() {
  local program="$1" args="$2" status="$3" out="$4" err="$5" loc rc
  for loc in C.UTF-8 it_IT.UTF-8; do
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG="$loc" LC_ALL="$loc" \
      timeout 20 "$folder/$program" $args >"$work/out" 2>"$work/err"
    rc=$?
    local got_out got_err
    got_out=$(cat "$work/out") got_err=$(grep -v '^QStandardPaths:' "$work/err")
    if [ "$rc" != "$status" ] || [ "$got_out" != "$out" ] || [ "$got_err" != "$err" ]; then
      echo "FALLITO [$loc] $program $args: stato $rc (atteso $status)"
      diff <(printf '%s\n' "$out") <(printf '%s\n' "$got_out") | sed 's/^/  stdout /'
      diff <(printf '%s\n' "$err") <(printf '%s\n' "$got_err") | sed 's/^/  stderr /'
      failures=$((failures + 1))
    fi
  done
  printf '%-10s %-28s %s\n' "$program" "${args:-(nessuna opzione)}" "$status"
}

echo "programma  riga di comando              stato"
check Velcaro "--help" 0 "$velcaro_help" ""
check Velcaro "-h" 0 "$velcaro_help" ""
check Velcaro "--version" 0 "Velcaro $version" ""
check Velcaro "--sconosciuta" 2 "" "$(wrong Velcaro 'opzione sconosciuta: --sconosciuta')"
check Velcaro "--cartelle --sconosciuta" 2 "" "$(wrong Velcaro 'opzione sconosciuta: --sconosciuta')"
check Velcaro "Riepilogo.xlsx" 2 "" "$(wrong Velcaro 'argomento non previsto: Riepilogo.xlsx')"
check Velcaro "--cartelle" 0 "$folders" ""
check Velcaro "" 1 "" "$(no_screen Velcaro)"
check Dorvik "--help" 0 "$dorvik_help" ""
check Dorvik "--version" 0 "Dorvik $version" ""
check Dorvik "--sconosciuta" 2 "" "$(wrong Dorvik 'opzione sconosciuta: --sconosciuta')"
check Dorvik "--cartelle" 2 "" "$(wrong Dorvik 'opzione sconosciuta: --cartelle')"
check Dorvik "" 1 "" "$(no_screen Dorvik)"
[ "$failures" -eq 0 ] || { echo "$failures righe sbagliate"; exit 1; }
echo OK
