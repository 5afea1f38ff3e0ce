#!/usr/bin/env python3
"""The scenario runner copies a program folder that holds symbolic links: a link to a file
beside it, a link to a folder, a link to nothing. Each is copied as the link it is, and the
script runs.

    template_links.py RUNNER PROGRAM_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    runner, program = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="velcaro-links-")
    try:
        template = os.path.join(work, "Velcaro")
        shutil.copytree(program, template, symlinks=True)
        os.symlink("Famiglie Pallet.txt", os.path.join(template, "Testo", "link.txt"))
        os.symlink("Images", os.path.join(template, "Immagini"))
        os.symlink("manca", os.path.join(template, "collegamento rotto"))
        script = os.path.join(work, "links.scn")
        with open(script, "w", encoding="utf-8") as f:
            f.write('start\nexpect file "Testo/link.txt" exists\nexpect shown MainForm\n')
        env = dict(os.environ, VELCARO_PROGRAM_DIR=template, TMPDIR=work)
        p = subprocess.run([runner, script], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=120)
        out = p.stdout.decode("utf-8", "replace")
        print(out)
        if p.returncode != 0 or "2 passed, 0 failed" not in out:
            return 1
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
