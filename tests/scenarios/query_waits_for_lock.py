#!/usr/bin/env python3
"""Another program holds the database's write lock while a script checks it with `expect query`:
the runner waits for the lock to go, then reads what the other program wrote, rather than
reporting the database locked or an empty result.

The lock is held longer than one connection's wait, so the answer needs the runner's own
retries. The script's program folder reaches the database through a link to a file of this
test's, and two pipes hold the script back (its `file` command opens a pipe for writing and
waits for this test to read it): the lock is taken after the program has started and before
the query, the same order on every run.

    query_waits_for_lock.py RUNNER PROGRAM_DIR
"""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HOLD_SECONDS = 5  # longer than the connection's own wait of 3 s


def main():
    runner, program = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="velcaro-lock-")
    try:
        template = os.path.join(work, "Velcaro")
        shutil.copytree(program, template, symlinks=True)
        shared = os.path.join(work, "condiviso.db")
        shutil.move(os.path.join(template, "Dati", "Velcaro.db"), shared)
        os.symlink(shared, os.path.join(template, "Dati", "Velcaro.db"))
        gates = []
        for name in ("avviato", "chiuso"):
            gate = os.path.join(work, name)
            os.mkfifo(gate)
            os.symlink(gate, os.path.join(template, name))
            gates.append(gate)
        script = os.path.join(work, "lock.scn")
        with open(script, "w", encoding="utf-8") as f:
            f.write('start\nfile "avviato" "x"\nfile "chiuso" "x"\n'
                    'expect query "SELECT Descrizione FROM Automezzi WHERE Codice = \'LK\'"'
                    ' = "Mezzo scritto sotto chiave"\n')
        env = dict(os.environ, VELCARO_PROGRAM_DIR=template, TMPDIR=work)
        proc = subprocess.Popen([runner, script], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)
        out = []
        reader = threading.Thread(target=lambda: out.append(proc.stdout.read()))
        reader.start()
        try:
            hold_lock_while_the_script_queries(shared, gates)
        except BaseException:
            # The runner would wait on its pipes for ever.
            proc.kill()
            raise
        finally:
            proc.wait()
        reader.join()
        text = out[0].decode("utf-8", "replace") if out else ""
        print(text)
        if proc.returncode != 0 or "1 passed, 0 failed" not in text:
            return 1
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def hold_lock_while_the_script_queries(shared, gates):
    with open(gates[0], "rb") as g:  # the program has started
        g.read()
    holder = sqlite3.connect(shared, isolation_level=None, timeout=30)
    holder.execute("BEGIN EXCLUSIVE")
    holder.execute("INSERT INTO Automezzi (Codice, Descrizione, Lunghezza, Larghezza, "
                   "Altezza) VALUES ('LK', 'Mezzo scritto sotto chiave', 13600, 2450, "
                   "2700)")
    # The script goes on to its query only now, with the lock taken.
    with open(gates[1], "rb") as g:
        g.read()
    time.sleep(HOLD_SECONDS)
    holder.execute("COMMIT")
    holder.close()


if __name__ == "__main__":
    sys.exit(main())
