#!/usr/bin/env python3
"""Random walk over the main window, the quantity window and the transport cost window.

Each script is made from the seed alone (the same seed gives the same scripts, whatever the
runs do), then run through velcaro-scenario. A run fails only on a crash, a sanitizer report or
a hang; failed checks (exit 1) and script errors (exit 2) are the walk's business as usual.
A failing script is cut down by removing lines while the same failure persists, and written to
--out.

  walk.py --seed 1 --steps 2000 [--qt] [--runner PATH] [--out DIR]
"""
import argparse
import os
import random
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

CONTAINER = ("sql \"INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, "
             "Altezza, \\\"Larghezza Utile\\\", \\\"Lunghezza Utile\\\", \\\"Altezza Utile\\\", "
             "\\\"Portata Massima\\\", Tara, Costo, NeedPallet) VALUES ('T1', 'CASSA di LEGNO', "
             "'Cassa prova', 800, 1200, 560, 750, 1150, 500, 400, 25.5, 50.5, 1)\"")

PIECE = ["mePesoManufatto", "meLarghezzaManufatto", "meLunghezzaManufatto", "meAltezzaManufatto"]
COMPENETRA = ["meLarghezzaCompenetra", "meLunghezzaCompenetra", "meAltezzaCompenetra"]
MAIN_LISTS = ["cbCategorieContenitori", "cbNormalizzato", "cbMezzo"]


ASCII_ONLY = False


def nasty_value(rnd):
    value = nasty_any(rnd)
    if ASCII_ONLY:
        # The Qt driver types key by key through QTest, which aborts on a non-ASCII key.
        value = value.encode("ascii", "replace").decode("ascii")
    return value


def nasty_any(rnd):
    pick = rnd.randrange(20)
    if pick == 0:
        return ""
    if pick == 1:
        return rnd.choice(["abc", "x", "dieci", "1a", "a1", "--", "+", "e", "1e5", "0x10"])
    if pick == 2:
        return rnd.choice(["99999999999", "2147483647", "2147483648", "-2147483648",
                           "-2147483649", "4294967296", "9223372036854775808",
                           "1" + "0" * 40, "-99999999999"])
    if pick == 3:
        return rnd.choice(["1,5", "1.5", "0,001", ",5", ".5", "5,", "1.234,56", "1,234.56",
                           "1.000.000", "1,,2", "-0,0", "3,14159265358979"])
    if pick == 4:
        return rnd.choice(["x", "9", "é", " ", ","]) * 5000
    if pick == 5:
        return rnd.choice(["àèéìòù", "€", "Größe", "日本語", "😀", "\u200b", "ñ" * 300,
                           "\t1", "1\n2", "\"", "\\", "%s%n", "'; DROP TABLE Calcoli;--"])
    if pick == 6:
        return rnd.choice(["0", "-0", "00", "000000", "-1", "-250", " 12 ", "1 000"])
    return str(rnd.choice([1, 2, 5, 10, 50, 100, 200, 250, 300, 400, 500, 750, 1150, 1200,
                           rnd.randrange(1, 2000)]))


def small_int(rnd):
    return rnd.choice([0, 1, 2, 3, -1, 6, 7, 100, 2147483647, -2147483648, rnd.randrange(-5, 20)])


class Walk:
    """Writes one script; tracks only what the script itself makes certain."""

    def __init__(self, rnd):
        self.rnd = rnd
        self.lines = []
        self.steps = 0
        self.action_lines = set()  # 1-based line numbers of the actions, for counting
        self.tramezzi = False      # "Si" chosen: the separator controls are enabled

    def act(self, line):
        self.lines.append(line)
        self.steps += 1
        self.action_lines.add(len(self.lines))


    # The main window, with no form of its own open.
    def main_step(self):
        r, c = self.rnd, self.rnd.random()
        if c < 0.30:
            self.act("type MainForm.%s %s" % (r.choice(PIECE + COMPENETRA), common.quote(nasty_value(r))))
        elif c < 0.40:
            self.act("%s MainForm.%s" % (r.choice(["leave", "focus"]), r.choice(PIECE + COMPENETRA)))
        elif c < 0.55:
            ctl = r.choice(MAIN_LISTS)
            if r.random() < 0.5:
                self.act("choose MainForm.%s #%d" % (ctl, r.randrange(0, 3)))
            elif ctl == "cbCategorieContenitori":
                self.act('choose MainForm.cbCategorieContenitori "CASSA di LEGNO"')
            else:
                self.act("dropdown MainForm.%s" % ctl)
        elif c < 0.62:
            i = r.randrange(0, 2)
            self.act('choose MainForm.rgTramezzi #%d' % i)
            self.tramezzi = i == 1
        elif c < 0.70:
            if self.tramezzi:
                ctl = r.choice(["cbFondo", "cbTesta", "cbOndeSeparatori", "DBlcbTipo"])
                if ctl.startswith("cb") and ctl != "cbOndeSeparatori":
                    self.act("%s MainForm.%s" % (r.choice(["tick", "untick"]), ctl))
                else:
                    self.act("choose MainForm.%s #%d" % (ctl, r.randrange(0, 2)))
            else:
                self.act('choose MainForm.rgTramezzi "Si"')
                self.tramezzi = True
        elif c < 0.78:
            button = r.choice(["bbHelp", "bbCancel", "bbCancel"])
            self.act("click MainForm.%s" % button)
            if button == "bbCancel":
                self.tramezzi = False
        elif c < 0.84:
            self.act("key MainForm %s" % r.choice(["Esc", "F1", "F3", '"c"', '"1"', '","']))
        elif c < 0.88:
            self.act("click MainForm.bbSplash")
            self.act(r.choice(["key AboutBox Enter", "click AboutBox.bbOK"]))
        else:
            self.act("dropdown MainForm.%s" % r.choice(MAIN_LISTS))

    def valid_calculation(self):
        """The flow of calc_full.scn, ending in the quantity window."""
        if self.tramezzi:
            self.act('choose MainForm.rgTramezzi "No"')
            self.tramezzi = False
        for name in COMPENETRA:
            self.act('type MainForm.%s "0"' % name)
        self.act('choose MainForm.cbCategorieContenitori "CASSA di LEGNO"')
        self.act('choose MainForm.cbNormalizzato "Cassa prova"')
        for name, val in zip(PIECE, ["250", "300", "400", "200"]):
            self.act("type MainForm.%s %s" % (name, common.quote(val)))
        self.lines.append("answer Yes")
        self.act("click MainForm.bbCalcoli")

    def calc_step(self):
        r, c = self.rnd, self.rnd.random()
        if c < 0.15:
            self.act("row fCalcoli.DBGrid1 %d" % r.randrange(1, 7))
        elif c < 0.30:
            # The navigator's buttons towards an end are off at that end: stand away from it.
            row = r.randrange(1, 7)
            self.act("row fCalcoli.DBGrid1 %d" % row)
            moves = (["first", "prior"] if row > 1 else []) + (["next", "last"] if row < 6 else [])
            self.act("nav fCalcoli.dbnCalcoli %s" % r.choice(moves + ["refresh"]))
        elif c < 0.45:
            arg = r.choice(["up", "down", "up", "down", str(small_int(r))])
            self.act("spin fCalcoli.seModificaStrati %s" % arg)
        elif c < 0.52:
            self.act("click fCalcoli.bbScriviStrati")
        elif c < 0.60:
            button = r.choice(["tbCalcolatrice", "ToolButton4", "tbStop"])
            if button == "tbStop":
                # "Non è stata apportata alcuna variante … Confermi?": No keeps the window open.
                self.lines.append("answer No")
            self.act("click fCalcoli.%s" % button)
        elif c < 0.70:
            self.act("key fCalcoli %s" % r.choice(["Enter", "Esc", "F1"]))
        elif c < 0.78:
            self.act("dropdown fCalcoli.cbUltimoStrato")
        elif c < 0.84:
            self.act("spin fCalcoli.seUltimoStrato %s" % r.choice(["up", "down", str(small_int(r))]))
        elif c < 0.92:
            self.act("key fCalcoli %s" % r.choice(['"1"', '"a"', "F3"]))
        else:
            self.act("untick fCalcoli.cbAggiungereStrato")

    def calculation(self, n):
        self.valid_calculation()
        if self.rnd.random() < 0.4:
            # Right after the calculation the second row (solution 4) has room to fill.
            self.act("row fCalcoli.DBGrid1 2")
            self.act("click fCalcoli.bbRiempiVuoti")
            if self.rnd.random() < 0.5:
                self.act("click fCalcoli.bbEliminaRiempimento")
        for _ in range(n):
            self.calc_step()
        if self.rnd.random() < 0.2:
            self.lines.append("answer OK")
            self.act("click fCalcoli.tbStop")
        else:
            self.act(self.rnd.choice(["click fCalcoli.bbClose", "close fCalcoli"]))

    def cost(self, n, index):
        """After a calculation: the export's cost window, then the export or not."""
        r = self.rnd
        accept = r.random() < 0.5
        asks = False  # the export ends with "Desideri aprire il File?"
        if r.random() < 0.5:
            self.lines.append("cancelfile")
        else:
            self.lines.append('savefile "EXCEL/walk%d"' % index)
            asks = accept
            if r.random() < 0.3:
                stop = r.choice(["Yes", "No"])
                self.lines.append("stop-at %d %s" % (r.randrange(1, 8), stop))
                asks = accept and stop == "No"
        self.act("click MainForm.bbStampa")
        for _ in range(n):
            c = r.random()
            if c < 0.5:
                self.act("type fCostoTrasporto.meCostoTrasporto %s" % common.quote(nasty_value(r)))
            elif c < 0.65:
                self.act("%s fCostoTrasporto.meCostoTrasporto" % r.choice(["leave", "focus"]))
            elif c < 0.75:
                self.act("click fCostoTrasporto.BitBtn1")
            else:
                self.act("key fCostoTrasporto %s" % r.choice(["F1", '"5"', '","', '"a"']))
        if accept:
            self.act("type fCostoTrasporto.meCostoTrasporto %s" % common.quote(str(r.randrange(1, 999999))))
            if asks:
                self.lines.append("answer %s" % r.choice(["Yes", "No"]))
            self.act("click fCostoTrasporto.bbOK")
        else:
            self.act(r.choice(["click fCostoTrasporto.bbCANCEL", "key fCostoTrasporto Esc"]))


def make_script(rnd, budget):
    """One script of about `budget` steps."""
    w = Walk(rnd)
    w.lines.append("# velcaro walk")
    if rnd.random() < 0.3:
        w.lines.append("locale en")
    w.lines.append(CONTAINER)
    w.lines.append("start")
    calculated = False
    index = 0
    while w.steps < budget:
        c = rnd.random()
        if c < 0.45:
            for _ in range(rnd.randrange(1, 8)):
                w.main_step()
            calculated = False  # the main window's changes may undo the calculation
        elif c < 0.80:
            w.calculation(rnd.randrange(2, 15))
            calculated = True
        elif calculated:
            index += 1
            w.cost(rnd.randrange(0, 6), index)
            calculated = False
        else:
            w.calculation(rnd.randrange(0, 4))
            index += 1
            w.cost(rnd.randrange(0, 6), index)
    return "\n".join(w.lines) + "\n", w.action_lines


def minimise(runner, text, verdict, qt, timeout, log):
    """Delta debugging over the lines after the header: drop chunks, then single lines,
    keeping every cut that still fails the same way."""
    lines = text.splitlines()
    head, body = lines[:1], lines[1:]

    def fails(candidate):
        v, _, _ = common.run_script(runner, "\n".join(head + candidate) + "\n", qt, timeout)
        return v == verdict

    n = 2
    while len(body) >= 2:
        chunk = max(1, len(body) // n)
        cut = False
        for i in range(0, len(body), chunk):
            candidate = body[:i] + body[i + chunk:]
            if candidate and fails(candidate):
                body, n, cut = candidate, max(n - 1, 2), True
                log("  minimised to %d lines" % len(body))
                break
        if not cut:
            if chunk == 1:
                break
            n = min(len(body), n * 2)
    return "\n".join(head + body) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--steps", type=int, default=500)
    ap.add_argument("--qt", action="store_true", help="through the real widgets, offscreen")
    ap.add_argument("--runner", default=None)
    ap.add_argument("--out", default="walk-failures")
    ap.add_argument("--per-script", type=int, default=40, help="steps in one script")
    ap.add_argument("--timeout", type=float, default=60.0, help="seconds before a run is a hang")
    ap.add_argument("--min-complete", type=float, default=0.5,
                    help="least share of scripts that must run to their end (exit 0 or 1); "
                         "fewer means the walk no longer matches the windows")
    ap.add_argument("--print-scripts", action="store_true")
    ap.add_argument("--ascii", action="store_true",
                    help="typed texts in ASCII only (non-ASCII keys abort the Qt driver)")
    args = ap.parse_args()
    global ASCII_ONLY
    ASCII_ONLY = args.ascii
    runner = args.runner or common.default_runner()
    rnd = random.Random(args.seed)
    mode = "qt" if args.qt else "scripted"

    def log(msg):
        print(msg, flush=True)

    steps = walked = scripts = 0
    by_rc = {0: 0, 1: 0, 2: 0}
    failures = []
    errors = {}
    t0 = time.time()
    # The scripts depend on the seed only, never on how the runs went.
    while steps < args.steps:
        text, actions = make_script(rnd, min(args.per_script, args.steps - steps))
        scripts += 1
        steps += len(actions)
        if args.print_scripts:
            print(text)
            continue
        verdict, rc, out = common.run_script(runner, text, args.qt, args.timeout)
        if verdict is None:
            by_rc[rc] += 1
            stop = None
            if rc == 2:
                m = re.search(r"walk\.scn:(\d+): (.*)", out)
                if m:
                    stop = int(m.group(1))
                    key = m.group(2).strip()[:100]
                    errors[key] = errors.get(key, 0) + 1
            walked += sum(1 for a in actions if stop is None or a < stop)
            continue
        walked += len(actions)
        log("FAILURE %s in script %d (seed %d)" % (verdict, scripts, args.seed))
        log("\n".join(out.splitlines()[-30:]))
        small = minimise(runner, text, verdict, args.qt, args.timeout, log)
        os.makedirs(args.out, exist_ok=True)
        name = os.path.join(args.out, "walk-%s-seed%d-%d.scn" % (mode, args.seed, scripts))
        with open(name, "w", encoding="utf-8") as f:
            f.write("# %s, %s mode\n" % (verdict, mode) + small)
        log("minimised script: %s\n%s" % (name, small))
        failures.append((verdict, name))
    if args.print_scripts:
        return 0
    complete = by_rc[0] + by_rc[1]
    log("walk %s seed %d: %d steps written, %d walked, in %d scripts, %.0f s; "
        "ended 0:%d 1:%d 2:%d; failures %d"
        % (mode, args.seed, steps, walked, scripts, time.time() - t0, by_rc[0], by_rc[1],
           by_rc[2], len(failures)))
    for verdict, name in failures:
        log("  %s: %s" % (verdict, name))
    for key, count in sorted(errors.items(), key=lambda kv: -kv[1])[:8]:
        log("  script error x%d: %s" % (count, key))
    if failures:
        return 1
    if scripts and complete < args.min_complete * scripts:
        log("only %d of %d scripts ran to their end" % (complete, scripts))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
