"""What the walker and the kill test share: finding the runner and the program folder, and
running one script with a time limit."""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SCENARIOS = os.path.join(REPO, "tests", "scenarios")

# What a sanitizer prints; UBSan's halt exits with 1 by default, so the text is what tells.
SANITIZER_RE = re.compile(
    r"ERROR: (Address|Leak|Memory|Thread|UndefinedBehavior)Sanitizer|runtime error:|"
    r"SUMMARY: (Address|Leak|Undefined)")


def default_runner():
    """VELCARO_SCENARIO, else the runner of the build folder beside the sources."""
    env = os.environ.get("VELCARO_SCENARIO")
    if env:
        return env
    return os.path.join(REPO, "build", "tools", "velcaro-scenario")


def program_dir():
    env = os.environ.get("VELCARO_PROGRAM_DIR")
    if env:
        return env
    return os.path.join(REPO, "build", "Velcaro")


def runner_env(tmpdir=None):
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0")
    env.setdefault("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1")
    if tmpdir:
        env["TMPDIR"] = tmpdir
    return env


def run_script(runner, text, qt=False, timeout=60.0):
    """Runs one script; returns (verdict, rc, output). verdict is None for a run that ended
    normally (0 passed, 1 failed checks, 2 script error), else a short name of the failure.
    Each run gets its own TMPDIR so that a killed child's folder is found and removed."""
    work = tempfile.mkdtemp(prefix="velcaro-walk-")
    try:
        path = os.path.join(work, "walk.scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        tmp = os.path.join(work, "tmp")
        os.mkdir(tmp)
        cmd = [runner] + (["--qt"] if qt else []) + [path]
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                env=runner_env(tmp), start_new_session=True)
        try:
            out, _ = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            out, _ = proc.communicate()
            return "hang", None, out.decode("utf-8", "replace")
        out = out.decode("utf-8", "replace")
        rc = proc.returncode
        m = SANITIZER_RE.search(out)
        if m:
            return "sanitizer:" + (m.group(1) or m.group(2) or "runtime error"), rc, out
        if rc < 0:
            return "signal:%d" % -rc, rc, out
        if rc not in (0, 1, 2):
            return "exit:%d" % rc, rc, out
        return None, rc, out
    finally:
        shutil.rmtree(work, ignore_errors=True)


def quote(s):
    """A word of the scenario language in double quotes."""
    s = s.replace("\\", "\\\\").replace('"', '\\"').replace("\r", "\\r").replace("\n", "\\n")
    return '"' + s + '"'


def unquote_words(line):
    """The words of one script line, quotes and escapes undone."""
    words, i, n = [], 0, len(line)
    while i < n:
        if line[i].isspace():
            i += 1
            continue
        if line[i] == '"':
            i += 1
            w = []
            while i < n and line[i] != '"':
                if line[i] == "\\" and i + 1 < n:
                    i += 1
                    w.append({"r": "\r", "n": "\n"}.get(line[i], line[i]))
                else:
                    w.append(line[i])
                i += 1
            i += 1
            words.append("".join(w))
        else:
            j = i
            while j < n and not line[j].isspace():
                j += 1
            words.append(line[i:j])
            i = j
    return words
