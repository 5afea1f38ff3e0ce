"""The pallet and vehicle blocks of the summary sheet after a stowage confirmed with OK, read
back with an independent reader (openpyxl).

    check_export.py VELCARO_SCENARIO TEMPLATE [--qt]

Writes the scenario TEMPLATE with @OUT@ replaced by a fresh folder, runs it with the scenario
runner (in its Qt mode with --qt), then reads every workbook of WORKBOOKS that the template
exports and checks every cell of the pallet block (K4:N28), of the vehicle block (P4:R9) and
the container cells the stowage writes (D16, D17). Exit status 0 when every check passes."""
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl

SHEET = "Riepilogo Imballo"

# With pallet: the worked example (800 x 1200 pallet, 3 layers of 4, 66 in the hold).
WITH_PALLET = {
    "K4": "LEGNO", "K5": "Pallet prova 800x1200", "M6": 12.5,
    "M8": 800, "M9": 1200, "M10": 150, "M12": 25, "M13": 1500,
    "M15": 400, "N15": 800, "M16": 600, "N16": 1200, "M17": 12,
    "M19": 800, "N19": 2450, "M20": 1200, "N20": 13600,
    "M21": 2, "M22": 66, "M24": 4, "M25": 3, "M26": 1050, "M28": 480,
    "P4": "Bilico prova", "R5": 2450, "R6": 13600, "R7": 2700, "R8": 480, "R9": 31680,
    "D14": 40, "D16": 0, "D17": 0,
}

# Without pallet: "-" and zeros in the pallet block, the containers stacked and stowed.
WITHOUT_PALLET = dict(WITH_PALLET)
WITHOUT_PALLET.update({cell: 0 for cell in WITH_PALLET if cell[0] in "MN"})
WITHOUT_PALLET.update({"K4": "-", "K5": "-", "R9": 47520, "D16": 9, "D17": 1188})

# Saturated on the pallet and on the floor: a 450 x 300 box, 16 pieces, 6 a layer of the EUR
# pallet as the best pattern lays them (the grid 4), 3 layers; 25 pallets on the floor of a
# 40-foot container (the grid 20), two high. The association cells are the lists' sides in
# order, no owner side having been chosen.
SATURATED = dict(WITH_PALLET)
SATURATED.update({
    "M15": 300, "M16": 450, "M17": 18, "N19": 2352, "N20": 12032,
    "M21": 2, "M22": 50, "M24": 6, "M25": 3, "M28": 288,
    "P4": "Container prova", "R5": 2352, "R6": 12032, "R7": 2393, "R9": 14400,
    "D14": 16,
})

WORKBOOKS = {
    "con_pallet.xlsx": WITH_PALLET,
    "senza_pallet.xlsx": WITHOUT_PALLET,
    "satura.xlsx": SATURATED,
}


def check(path, expected):
    failures = []
    sheet = openpyxl.load_workbook(path)[SHEET]
    for cell, want in sorted(expected.items()):
        got = sheet[cell].value
        same = got == want if isinstance(want, str) else (
            isinstance(got, (int, float)) and not isinstance(got, bool) and abs(got - want) < 1e-9)
        if not same:
            failures.append("%s %s: expected %r, got %r" % (os.path.basename(path), cell, want, got))
    # The pallet's weight stays a formula of the sheet.
    formula = sheet["M27"].value
    if not (isinstance(formula, str) and formula.startswith("=")):
        failures.append("%s M27: expected a formula, got %r" % (os.path.basename(path), formula))
    return failures


def main(argv):
    runner, template = argv[1], argv[2]
    qt = "--qt" in argv[3:]
    out = tempfile.mkdtemp(prefix="velcaro-stow-export-")
    try:
        with open(template, encoding="utf-8") as f:
            script = f.read().replace("@OUT@", out)
        scn = os.path.join(out, "stow_export.scn")
        with open(scn, "w", encoding="utf-8") as f:
            f.write(script)
        env = dict(os.environ)
        if qt:
            env.setdefault("QT_QPA_PLATFORM", "offscreen")
        run = subprocess.run([runner] + (["--qt"] if qt else []) + [scn], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        print(run.stdout.strip())
        if run.returncode != 0:
            print("the scenario failed (%d)" % run.returncode)
            return 1
        failures = []
        checked = 0
        for name, expected in WORKBOOKS.items():
            if "@OUT@/" + name in script.replace(out, "@OUT@"):
                failures += check(os.path.join(out, name), expected)
                checked += len(expected) + 1
        for f in failures:
            print(f)
        print("%d cells checked, %d wrong" % (checked, len(failures)))
        return 1 if failures else 0
    finally:
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
