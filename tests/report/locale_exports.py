"""The summary exported under C.UTF-8 and under it_IT.UTF-8, in both runner modes, must be
the same file.

    locale_exports.py VELCARO_SCENARIO TEMPLATE.scn.in

For each runner mode (scripted, --qt) the scenario TEMPLATE (its @OUT@ replaced by a folder
of this run) exports a workbook and a PDF under each locale. Then:
- every part of the workbook package is the same, byte for byte, as under C.UTF-8 (the times
  in docProps/core.xml aside);
- an independent reader (openpyxl) opens every sheet of the Italian export, and every cell
  (value, cached result, number format), the page set-up, the header and footer and the
  document properties equal those of the C.UTF-8 export;
- the PDF is the same, byte for byte, its dates and document identifiers aside.
A locale that is not installed is a failure, not a skip (scripts/test.sh makes it_IT.UTF-8)."""
import os
import re
import subprocess
import sys
import tempfile
import zipfile

import openpyxl

LOCALES = ("C.UTF-8", "it_IT.UTF-8")
MODES = (("scripted", []), ("qt", ["--qt"]))

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def locale_available(name):
    env = dict(os.environ, LC_ALL=name)
    probe = subprocess.run(["/usr/bin/python3", "-c", "import locale; locale.setlocale(locale.LC_ALL, '')"],
                           env=env, capture_output=True)
    return probe.returncode == 0


def export(runner, template, folder, mode_args, loc):
    os.makedirs(folder, exist_ok=True)
    with open(template, encoding="utf-8") as f:
        script = f.read().replace("@OUT@", folder)
    path = os.path.join(folder, "export.scn")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    # QT_HASH_SEED=0: Qt's PDF writer lists its fonts in the order of a hash table that is
    # seeded at random in each process; a fixed seed leaves the locale as the only difference.
    env = dict(os.environ, LANG=loc, LC_ALL=loc, QT_QPA_PLATFORM="offscreen", QT_HASH_SEED="0")
    run = subprocess.run([runner] + mode_args + [path], env=env, capture_output=True, text=True)
    if run.returncode != 0:
        fail("%s under %s: the scenario failed (%d)\n%s%s" % (mode_args, loc, run.returncode,
                                                              run.stdout, run.stderr))
        return None
    return folder


CORE_TIMES = re.compile(rb"(<dcterms:(created|modified)[^>]*>)[^<]*(</dcterms:\2>)")


def package_parts(path):
    with zipfile.ZipFile(path) as z:
        parts = {}
        for name in z.namelist():
            data = z.read(name)
            if name == "docProps/core.xml":
                data = CORE_TIMES.sub(rb"\1(time)\3", data)
            parts[name] = data
        return parts


def cells(path):
    """What openpyxl reads: per sheet, its page set-up and every cell."""
    facts = {}
    book = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    p = book.properties
    facts["properties"] = (p.title, p.subject, p.creator, p.keywords, p.description, p.category)
    for ws in book.worksheets:
        ps = ws.page_setup
        facts[ws.title + "!page"] = (
            ps.orientation, ps.paperSize, ps.fitToWidth, ps.fitToHeight, ps.scale,
            ws.sheet_properties.pageSetUpPr.fitToPage if ws.sheet_properties.pageSetUpPr else None,
            ws.print_area, ws.print_options.horizontalCentered,
            ws.page_margins.left, ws.page_margins.right, ws.page_margins.top,
            ws.page_margins.bottom, ws.page_margins.header, ws.page_margins.footer,
            ws.oddHeader.left.text, ws.oddHeader.center.text, ws.oddHeader.right.text,
            ws.oddFooter.left.text, ws.oddFooter.center.text, ws.oddFooter.right.text)
        for letter, dim in ws.column_dimensions.items():
            facts["%s!%s.width" % (ws.title, letter)] = dim.width
        cached = values[ws.title]
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and c.number_format == "General":
                    continue
                facts["%s!%s" % (ws.title, c.coordinate)] = (
                    c.value, cached[c.coordinate].value, c.number_format)
    return facts


PDF_VARYING = [
    re.compile(rb"/(CreationDate|ModDate) \(D:[^)]*\)"),
    re.compile(rb"<xmp:(CreateDate|ModifyDate|MetadataDate)>[^<]*</xmp:\1>"),
    re.compile(rb"<xmpMM:(DocumentID|InstanceID)>[^<]*</xmpMM:\1>"),
    re.compile(rb"/ID \[[^\]]*\]"),
]


def pdf_without_dates(path):
    with open(path, "rb") as f:
        data = f.read()
    for pattern in PDF_VARYING:
        data = pattern.sub(lambda m: b"(varies)", data)
    return data


def main(runner, template):
    for loc in LOCALES:
        if not locale_available(loc):
            fail("the locale %s is not installed: scripts/install-deps.sh or scripts/test.sh "
                 "makes it (localedef)" % loc)
    if failures:
        return 1
    with tempfile.TemporaryDirectory(prefix="velcaro-locale-") as tmp:
        for mode, args in MODES:
            out = {loc: export(runner, template, os.path.join(tmp, mode, loc), args, loc)
                   for loc in LOCALES}
            if None in out.values():
                continue
            c, it = out["C.UTF-8"], out["it_IT.UTF-8"]
            cx, ix = os.path.join(c, "riepilogo.xlsx"), os.path.join(it, "riepilogo.xlsx")
            cparts, iparts = package_parts(cx), package_parts(ix)
            if sorted(cparts) != sorted(iparts):
                fail("%s: the packages hold different parts: %s / %s" % (mode, sorted(cparts), sorted(iparts)))
            for name in sorted(set(cparts) & set(iparts)):
                if cparts[name] != iparts[name]:
                    fail("%s: part %s differs under it_IT.UTF-8:\n%s\n---\n%s" % (
                        mode, name, iparts[name][:2000], cparts[name][:2000]))
            try:
                cfacts, ifacts = cells(cx), cells(ix)
            except Exception as e:  # the reader refuses the file: that is the fault
                fail("%s: openpyxl cannot read the export: %s" % (mode, e))
                continue
            if len(ifacts) < 200:
                fail("%s: only %d facts read back" % (mode, len(ifacts)))
            for key in sorted(set(cfacts) | set(ifacts)):
                if cfacts.get(key) != ifacts.get(key):
                    fail("%s: %s is %r under it_IT.UTF-8, %r under C.UTF-8" % (
                        mode, key, ifacts.get(key), cfacts.get(key)))
            if pdf_without_dates(os.path.join(c, "riepilogo.pdf")) != \
                    pdf_without_dates(os.path.join(it, "riepilogo.pdf")):
                fail("%s: the PDF differs under it_IT.UTF-8" % mode)
            print("%s: workbook (%d parts, %d facts) and PDF compared" % (mode, len(iparts), len(ifacts)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
