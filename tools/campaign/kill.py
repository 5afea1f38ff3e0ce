#!/usr/bin/env python3
"""Kill test: velcaro-scenario is killed with SIGKILL at a random moment of a script that
calculates, writes layers, fills, imports or exports; the database left in the killed run's
program folder must then be whole:

- PRAGMA integrity_check answers ok (a hot journal is rolled back first, as the program's next
  start would);
- the results table Calcoli holds 0 or 6 rows (a calculation is one transaction);
- the catalogues Contenitori, Pallet, Separatori and Automezzi hold the rows of the template
  plus those the script's own set-up inserted before the kill.

  kill.py --runs 100 [--seed S] [--runner PATH] [--qt-share F]
"""
import argparse
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPTS = ["calc_full", "quant_layers", "quant_top_layers", "quant_separators",
           "calc_separators", "export_full", "export_stop", "costo_accettato"]
CATALOGUES = ["Contenitori", "Pallet", "Separatori", "Automezzi"]


def counts(db):
    con = sqlite3.connect(db)
    try:
        return tuple(con.execute('SELECT COUNT(*) FROM "%s"' % t).fetchone()[0] for t in CATALOGUES)
    finally:
        con.close()


def allowed_counts(template_db, script_path, work):
    """The catalogue counts after each prefix of the script's set-up statements."""
    copy = os.path.join(work, "ref.db")
    shutil.copyfile(template_db, copy)
    allowed = {counts(copy)}
    con = sqlite3.connect(copy)
    with open(script_path, encoding="utf-8") as f:
        for line in f:
            words = common.unquote_words(line.strip())
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "start":
                break
            if words[0] == "sql" and len(words) > 1:
                con.execute(words[1])
                con.commit()
                allowed.add(counts(copy))
    con.close()
    os.remove(copy)
    return allowed


def copied(tmp, template_size):
    """Whether the runner's copy of the database is complete."""
    for d in os.listdir(tmp):
        db = os.path.join(tmp, d, "Dati", "Velcaro.db")
        if d.startswith("velcaro-scn-") and os.path.exists(db) and os.path.getsize(db) >= template_size:
            return True
    return False


def check_db(db, allowed):
    """The faults of one killed run's database; empty when it is whole."""
    faults = []
    con = sqlite3.connect(db, timeout=5)
    try:
        ic = [r[0] for r in con.execute("PRAGMA integrity_check").fetchall()]
        if ic != ["ok"]:
            faults.append("integrity_check: " + "; ".join(ic[:5]))
        n = con.execute("SELECT COUNT(*) FROM Calcoli").fetchone()[0]
        if n not in (0, 6):
            faults.append("Calcoli holds %d rows" % n)
    except sqlite3.DatabaseError as e:
        faults.append("unreadable: %s" % e)
        return faults
    finally:
        con.close()
    c = counts(db)
    if c not in allowed:
        faults.append("catalogue rows %s, expected one of %s"
                      % (dict(zip(CATALOGUES, c)), sorted(allowed)))
    return faults


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--runs", type=int, default=20)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--runner", default=None)
    ap.add_argument("--qt-share", type=float, default=0.5, help="share of runs in Qt mode")
    args = ap.parse_args()
    runner = args.runner or common.default_runner()
    template = os.path.join(common.program_dir(), "Dati", "Velcaro.db")
    template_size = os.path.getsize(template)
    rnd = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="velcaro-kill-")
    durations = {}
    allowed = {}
    tally = {"checked": 0, "no database": 0, "no folder": 0, "finished": 0, "faults": 0}
    try:
        for run in range(1, args.runs + 1):
            name = rnd.choice(SCRIPTS)
            qt = rnd.random() < args.qt_share
            path = os.path.join(common.SCENARIOS, name + ".scn")
            if name not in allowed:
                allowed[name] = allowed_counts(template, path, work)
            key = (name, qt)
            if key not in durations:
                # One whole run tells how long the script takes: the kill lands inside it.
                t0 = time.monotonic()
                verdict, rc, out = common.run_script(runner, open(path, encoding="utf-8").read(), qt)
                durations[key] = time.monotonic() - t0
                if verdict:
                    print("whole run of %s failed: %s\n%s" % (name, verdict, out[-2000:]))
                    tally["faults"] += 1
            share = rnd.random()
            tmp = os.path.join(work, "tmp%d" % run)
            os.mkdir(tmp)
            cmd = [runner] + (["--qt"] if qt else []) + [path]
            t0 = time.monotonic()
            proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    env=common.runner_env(tmp))
            # The kill lands in the program's life: after the runner has copied the database,
            # at a random share of the time the whole run took.
            while proc.poll() is None and not copied(tmp, template_size):
                time.sleep(0.001)
            delay = share * max(0.0, durations[key] - (time.monotonic() - t0))
            time.sleep(delay)
            proc.send_signal(signal.SIGKILL)
            rc = proc.wait()
            if rc != -signal.SIGKILL:
                tally["finished"] += 1  # ended before the kill: its folder is gone
                # The first whole run may have been slow (cold caches): aim within this one.
                durations[key] = min(durations[key], time.monotonic() - t0)
            folders = [os.path.join(tmp, d) for d in os.listdir(tmp) if d.startswith("velcaro-scn-")]
            if not folders:
                tally["no folder"] += 1
            for folder in folders:
                db = os.path.join(folder, "Dati", "Velcaro.db")
                # Killed while the runner copied the program folder, or removed it after the
                # script: no database of the program's to check.
                if not os.path.exists(db) or os.path.getsize(db) < template_size:
                    tally["no database"] += 1
                    continue
                faults = check_db(db, allowed[name])
                tally["checked"] += 1
                if faults:
                    tally["faults"] += 1
                    print("run %d (%s%s, killed after %.3f s): %s"
                          % (run, name, " --qt" if qt else "", delay, "; ".join(faults)))
            shutil.rmtree(tmp, ignore_errors=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("kill seed %d: %d runs; %d databases checked, %d folders without a whole database "
          "(copy or clean-up), %d runs without a folder, %d ended before the kill; %d faults"
          % (args.seed, args.runs, tally["checked"], tally["no database"], tally["no folder"],
             tally["finished"], tally["faults"]))
    return 1 if tally["faults"] else 0


if __name__ == "__main__":
    sys.exit(main())
