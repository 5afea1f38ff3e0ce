#!/usr/bin/env python3
"""Fails the program's file operations one at a time and checks what the user is told.

For each write path (the workbook, the PDF, the editor's save, Dorvik's registry file, the
database), a first run without failures counts the write/fsync/close/rename operations on the
files of that path (libvelcaro_faultinject.so, see faultinject.c). Then, for every n up to
that count and for each error (ENOSPC, EIO), the same run is made with the n-th operation
failing ("once"), and with every operation from the n-th on failing ("from"). Each run must:

  * end normally (no crash, no sanitizer report, no hang);
  * tell the user in Italian, with the reason the disk gave ("il disco è pieno", "errore di
    scrittura sul disco"), and never claim success;
  * leave the old file (or the old rows) exactly as they were and no temporary file behind.

The run with n one past the count must succeed. The scenario runner plays the user, so the
boxes checked are the program's own; Dorvik's file is written by a small driver that calls the
function Dorvik saves with.

    python3 tools/faultinject/sweep.py --build build            # everything
    python3 tools/faultinject/sweep.py --build build --short    # a few points per path (CTest)
    python3 tools/faultinject/sweep.py --build build --paths pdf,workbook --errors EIO

Prints one line per path and error with the points tried and the failures; exit status 1 when
any run broke a rule (the first few are printed in full).
"""
import argparse
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

REASON = {"ENOSPC": "il disco è pieno", "EIO": "errore di scrittura sul disco"}

CALCULATION = r'''sql "INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, Altezza, \"Larghezza Utile\", \"Lunghezza Utile\", \"Altezza Utile\", \"Portata Massima\", Tara, Costo, NeedPallet) VALUES ('T1', 'CASSA di LEGNO', 'Cassa prova', 800, 1200, 560, 750, 1150, 500, 400, 25.5, 50.5, 1)"
start
choose MainForm.cbCategorieContenitori "CASSA di LEGNO"
choose MainForm.cbNormalizzato "Cassa prova"
type MainForm.mePesoManufatto "250"
type MainForm.meLarghezzaManufatto "300"
type MainForm.meLunghezzaManufatto "400"
type MainForm.meAltezzaManufatto "200"
answer Yes
click MainForm.bbCalcoli
expect dialog confirmation ~ "Procedere con il Calcolo?"
close fCalcoli
expect nodialog
'''

EXPORT = CALCULATION + r'''savefile "@TARGET@"
answer No
click MainForm.bbStampa
type fCostoTrasporto.meCostoTrasporto "150"
click fCostoTrasporto.bbOK
'''

# Each failure the program must report: the start of its error box, and what follows it.
WORKBOOK_ERROR = 'Impossibile salvare il File di EXCEL.\\rErrore di scrittura o di inizializzazione!\\rImpossibile salvare il file \\"@TARGET@\\": '
WORKBOOK_AFTER = ['confirmation "I dati Riepilogativi non sono stati\\rsalvati sul Foglio di EXCEL.\\rDesideri vedere il Foglio non salvato?"']
WORKBOOK_SAVED = ['confirmation "I dati Riepilogativi sono stati\\rsalvati sul Foglio di EXCEL.\\rDesideri aprire il File?"']
PDF_ERROR = 'Impossibile salvare il Documento PDF.\\rIl file \\"@TARGET@\\" non è stato scritto: '
PDF_SAVED = ['confirmation "I dati Riepilogativi sono stati\\rsalvati nel Documento PDF.\\rDesideri aprire il File?"']
EDITOR = r"""start
click MainForm.sbEditor
type fEditor.Memo1 "CARTONE ONDULATO\rSPUGNA è"
savefile "@TARGET@"
click fEditor.miSalvaConNome
@PROBES@
answer No
click fEditor.miExit
"""
DATABASE = r"""start
click MainForm.sbContenitori
click fTabellaContenitori.tsTabellaContenitori
row fTabellaContenitori.DBGrid1 6
click fTabellaContenitori.tsEditContenitori
type fTabellaContenitori.dbeDescrizione "Cassone grigliato rinforzato"
answer Yes
nav fTabellaContenitori.DBNavigator1 post
@PROBES@
expect query "SELECT Descrizione FROM Contenitori WHERE Codice = 'CM1208G'" = "-"
answer No No
close fTabellaContenitori
"""
EDITOR_ERROR = 'Impossibile salvare il file \\"@TARGET@\\": '

# Three probes that can never pass: each prints the oldest dialog not yet checked ("got KIND
# TEXT") and checks it off, which gives the sweep the dialogs in the order they came.
PROBES = 'expect dialog message "-"\n' * 3 + "expect nodialog\n"
# English that must never reach the user: the system's texts, the libraries' words.
ENGLISH = re.compile(r"No space left|Input/output error|\b(error|Error|failed|not a valid)\b")

def run(cmd, env, timeout):
    try:
        p = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=timeout)
        return p.returncode, p.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        return "hang", ""


def complete(name, data, clean):
    """Is this a whole file of its kind (the clean run's bytes for a text)?"""
    if name.endswith(".pdf"):
        return data.startswith(b"%PDF-") and b"%%EOF" in data[-16:] and len(data) == len(clean)
    if name.endswith(".xlsx"):
        try:
            with zipfile.ZipFile(io.BytesIO(data)) as z:
                return z.testzip() is None and "xl/workbook.xml" in z.namelist()
        except zipfile.BadZipFile:
            return False
    return data == clean


def dialogs(output):
    """The dialogs the probes saw, as 'KIND "TEXT"' (quoted as the runner quotes)."""
    seen = []
    for line in output.splitlines():
        if 'expected message "-", got ' in line:
            got = line.split('expected message "-", got ', 1)[1]
            if got != "no dialog":
                seen.append(got)
    return seen


class Sweep:
    def __init__(self, args):
        self.args = args
        build = args.build or "build"
        self.runner = args.runner or os.path.join(build, "tools", "velcaro-scenario")
        self.lib = os.path.abspath(args.lib or os.path.join(
            build, "tools", "faultinject", "libvelcaro_faultinject.so"))
        self.dorvik = args.dorvik or os.path.join(build, "tools", "faultinject",
                                                  "velcaro-faultinject-dorvik")
        self.problems = []
        self.lines = []

    def env(self, work, match, at, mode, error, report, skip=""):
        env = dict(os.environ)
        env.update({
            "VELCARO_FAULT_SKIP": skip,
            "LD_PRELOAD": self.lib,
            "VELCARO_FAULT_MATCH": match,
            "VELCARO_FAULT_AT": str(at),
            "VELCARO_FAULT_FROM": "1" if mode == "from" else "0",
            "VELCARO_FAULT_ERRNO": error,
            "VELCARO_FAULT_REPORT": report,
            "TMPDIR": work,
            "QT_QPA_PLATFORM": "offscreen",
        })
        # A sanitizer build's runtime would otherwise insist on coming first.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
        # Leaks of other libraries on the failing-disk paths forced here are not ours to mend.
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
        env["LSAN_OPTIONS"] = (env.get("LSAN_OPTIONS", "") + ":suppressions=" +
                               suppressions).lstrip(":")
        return env

    def script(self, work, text):
        path = os.path.join(work, "sweep.scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def points(self, count):
        if self.args.last:
            return [count]
        if not self.args.short or count <= 6:
            return list(range(1, count + 1))
        # The first, the last and a few between: the last write is the one a lost flush hides.
        step = max(1, count // 3)
        return sorted(set([1, count - 1, count] + list(range(step, count, step))))

    def scenario(self, work, out, text, n, mode, error, skip=""):
        report = os.path.join(work, "report")
        if os.path.exists(report):
            os.remove(report)
        # The probes go where the script marks them, or at its end.
        text = text.replace("@PROBES@\n", PROBES) if "@PROBES@" in text else text + PROBES
        rc, output = run([self.runner] + self.args.qt + [self.script(work, text)],
                         self.env(work, out, n, mode, error, report, skip), self.args.timeout)
        count = None
        if os.path.exists(report):
            with open(report) as f:
                count = int(f.read().split()[0])
        return rc, output, count

    # --- files written by the program, with a good old file in place -------------------------

    def file_path(self, name, body, error_start, after, saved, target_name):
        for error in self.args.errors:
            work = tempfile.mkdtemp(prefix="sweep-")
            try:
                out = os.path.join(work, "velcaro-sweep-out")
                os.mkdir(out)
                target = os.path.join(out, target_name)
                text = body.replace("@TARGET@", target)
                # The good old file: the save made without failures. Every probe fails, so
                # the run ends with 1 when it got through.
                rc, output, count = self.scenario(work, out, text, 0, "once", error)
                if rc != 1 or dialogs(output) != saved or not os.path.exists(target) or not count:
                    self.problems.append("%s %s: the run without failures did not save (%s)\n%s"
                                         % (name, error, rc, output))
                    continue
                with open(target, "rb") as f:
                    old = f.read()
                clean = old
                start = error_start.replace("@TARGET@", target)
                tried = 0
                for mode in ("once", "from"):
                    for n in self.points(count):
                        tried += 1
                        where = "%s %s %s n=%d" % (name, error, mode, n)
                        with open(target, "wb") as f:
                            f.write(old)
                        rc, output, _ = self.scenario(work, out, text, n, mode, error)
                        shown = dialogs(output)
                        text_shown = shown[0][len('error "'):] if shown else ""
                        if rc != 1:
                            self.problems.append("%s: exit %s\n%s" % (where, rc, output))
                        elif (not shown or not shown[0].startswith('error "' + start) or
                              REASON[error] not in text_shown or shown[1:] != after or
                              ENGLISH.search(text_shown)):
                            self.problems.append("%s: dialogs %s" % (where, shown))
                        with open(target, "rb") as f:
                            now = f.read()
                        # Failing from the rename on, the old file cannot be put back (that
                        # rename fails too): the whole new file stands, and the user was told
                        # the save failed.
                        if now != old and not (mode == "from" and complete(target_name, now,
                                                                             clean)):
                            self.problems.append("%s: the old file was changed" % where)
                        left = sorted(set(os.listdir(out)) - {target_name})
                        if left:
                            self.problems.append("%s: left behind %s" % (where, left))
                # One past the last counted operation: nothing fails, the save succeeds with a
                # whole file (the same size as the first: its dates have fixed widths).
                with open(target, "wb") as f:
                    f.write(old)
                rc, output, _ = self.scenario(work, out, text, count + 1, "once", error)
                with open(target, "rb") as f:
                    now = f.read()
                if dialogs(output) != saved or not complete(target_name, now, old):
                    self.problems.append("%s %s n=%d (past the end): %s, %d bytes" %
                                         (name, error, count + 1, dialogs(output), len(now)))
                self.lines.append("| %s | %s | %d | %d |" % (name, error, count, tried))
            finally:
                shutil.rmtree(work, ignore_errors=True)

    # --- Dorvik's registry file -----------------------------------------------------------

    def dorvik_path(self):
        for error in self.args.errors:
            work = tempfile.mkdtemp(prefix="sweep-")
            try:
                out = os.path.join(work, "velcaro-sweep-out")
                os.mkdir(out)
                target = os.path.join(out, "registro.ini")
                report = os.path.join(work, "report")
                old = b"[SOFTWARE\\Borland\\Database Engine]\r\nDLLPATH=C:\\BDE\r\n"
                new = "[SOFTWARE\\Borland\\Database Engine]\r\nDLLPATH=D:\\BDE\r\n"
                with open(target, "wb") as f:
                    f.write(old)
                rc, text = run([self.dorvik, target, new],
                               self.env(work, out, 0, "once", error, report), self.args.timeout)
                with open(report) as f:
                    count = int(f.read().split()[0])
                tried = 0
                for mode in ("once", "from"):
                    for n in self.points(count):
                        tried += 1
                        with open(target, "wb") as f:
                            f.write(old)
                        rc, text = run([self.dorvik, target, new],
                                       self.env(work, out, n, mode, error, report),
                                       self.args.timeout)
                        where = "dorvik %s %s n=%d" % (error, mode, n)
                        with open(target, "rb") as f:
                            now = f.read()
                        if rc != 0 or text.strip() != "non salvato":
                            self.problems.append("%s: %s %s" % (where, rc, text.strip()))
                        if now != old and not (mode == "from" and now == new.encode()):
                            self.problems.append("%s: the old file was changed" % where)
                        left = sorted(set(os.listdir(out)) - {"registro.ini"})
                        if left:
                            self.problems.append("%s: left behind %s" % (where, left))
                self.lines.append("| dorvik | %s | %d | %d |" % (error, count, tried))
            finally:
                shutil.rmtree(work, ignore_errors=True)

    # --- the database ---------------------------------------------------------------------

    def database_path(self):
        # A container edited in its catalogue and saved: one transaction on the file and its
        # journal. Every write or sync failing must end in the program's Italian message; the
        # record is then the old one or the new one, never half (SQLite's journal). A failed
        # close after a sync loses nothing and SQLite rightly lets it pass, so closes are not
        # failed here.
        body = DATABASE
        match = "/Dati/Velcaro.db"
        skip = "-verificato"  # the note beside the file is a cache, written without a word
        for error in self.args.errors:
            work = tempfile.mkdtemp(prefix="sweep-")
            try:
                os.environ["VELCARO_FAULT_OPS"] = "write,fsync"
                rc, output, count = self.scenario(work, match, body, 0, "once", error, skip)
                if not count or dialogs(output)[:1] != ['confirmation "Confermi la modifica?"']:
                    self.problems.append("database %s: the run without failures did not save "
                                         "(%s)\n%s" % (error, count, output))
                    continue
                tried = 0
                for mode in ("once", "from"):
                    for n in self.points(count):
                        tried += 1
                        where = "database %s %s n=%d" % (error, mode, n)
                        rc, output, _ = self.scenario(work, match, body, n, mode, error, skip)
                        shown = dialogs(output)
                        errors = [d for d in shown if d.startswith("error")]
                        if rc not in (1, 2):
                            self.problems.append("%s: exit %s\n%s" % (where, rc, output))
                        elif (shown[:1] != ['confirmation "Confermi la modifica?"'] or
                              not errors or
                              not all(d.startswith('error "Impossibile salvare') for d in errors)):
                            self.problems.append("%s: dialogs %s" % (where, shown))
                        elif any(ENGLISH.search(d.split(" ", 1)[1]) for d in shown):
                            self.problems.append("%s: English text %s" % (where, shown))
                        # After one failure the program reads on: the record is the old one
                        # (the save failed) or the new one, nothing else. (With every later
                        # write failing too, SQLite's rollback cannot write either; the file's
                        # journal puts it right at the next opening, as the kill test checks.)
                        stored = re.search(r'expected "-", got "([^"]*)"', output)
                        if mode == "once" and (not stored or stored.group(1) not in (
                                "Cassone grigliato 1200x800 H 975",
                                "Cassone grigliato rinforzato")):
                            self.problems.append("%s: record %s" % (
                                where, stored.group(1) if stored else "unread"))
                self.lines.append("| database | %s | %d | %d |" % (error, count, tried))
            finally:
                if self.args.ops:
                    os.environ["VELCARO_FAULT_OPS"] = self.args.ops
                else:
                    os.environ.pop("VELCARO_FAULT_OPS", None)
                shutil.rmtree(work, ignore_errors=True)

    def go(self):
        paths = self.args.paths
        if "workbook" in paths:
            self.file_path("workbook", EXPORT, WORKBOOK_ERROR, WORKBOOK_AFTER, WORKBOOK_SAVED,
                           "riepilogo.xlsx")
        if "pdf" in paths:
            self.file_path("pdf", EXPORT, PDF_ERROR, [], PDF_SAVED, "riepilogo.pdf")
        if "editor" in paths:
            self.file_path("editor", EDITOR, EDITOR_ERROR, [], [], "lista.txt")
        if "dorvik" in paths:
            self.dorvik_path()
        if "database" in paths:
            self.database_path()
        print("| path | error | operations counted | runs |")
        print("|---|---|---|---|")
        for line in self.lines:
            print(line)
        print("problems: %d" % len(self.problems))
        for p in self.problems[:10]:
            print("----\n" + p)
        return 1 if self.problems else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", help="the build folder (default: build)")
    ap.add_argument("--runner", help="velcaro-scenario (default: in the build folder)")
    ap.add_argument("--lib", help="libvelcaro_faultinject.so (default: in the build folder)")
    ap.add_argument("--dorvik", help="velcaro-faultinject-dorvik (default: in the build folder)")
    ap.add_argument("--short", action="store_true")
    ap.add_argument("--qt", action="store_const", const=["--qt"], default=[])
    ap.add_argument("--paths", default="workbook,pdf,editor,dorvik,database")
    ap.add_argument("--errors", default="ENOSPC,EIO")
    ap.add_argument("--timeout", type=int, default=120)
    ap.add_argument("--show", type=int, default=10, help="problems printed in full")
    ap.add_argument("--ops", help="the operations that count, e.g. write (default: all four)")
    ap.add_argument("--last", action="store_true",
                    help="only the last operation that counts (with --ops write: the last write)")
    args = ap.parse_args()
    args.paths = args.paths.split(",")
    if args.ops:
        os.environ["VELCARO_FAULT_OPS"] = args.ops
    args.errors = args.errors.split(",")
    return Sweep(args).go()


if __name__ == "__main__":
    sys.exit(main())
