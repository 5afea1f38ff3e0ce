"""Prints what an independent reader (openpyxl) finds in a workbook, one fact a line:
key<TAB>value. Numbers are printed as n:<value>, texts as s:<text>, truth values as
b:<value>. Pictures (which openpyxl reads only with an imaging library) are read from the
file's own parts: SHEET!pictures<TAB>count and SHEET!picture.CELL<TAB>png|WxH|description.
Used by the workbook round-trip test and the export's tests."""
import posixpath
import struct
import sys
import xml.etree.ElementTree as ET
import zipfile

import openpyxl
from openpyxl.utils import get_column_letter

NS = {
    "main": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "rel": "http://schemas.openxmlformats.org/package/2006/relationships",
    "xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
}


def rels(z, part):
    """The relationships of a part: id -> target path inside the package."""
    folder, name = posixpath.split(part)
    path = posixpath.join(folder, "_rels", name + ".rels")
    if path not in z.namelist():
        return {}
    out = {}
    for r in ET.fromstring(z.read(path)).findall("rel:Relationship", NS):
        out[r.get("Id")] = posixpath.normpath(posixpath.join(folder, r.get("Target")))
    return out


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return "not-png"
    w, h = struct.unpack(">II", data[16:24])
    return "png|%dx%d" % (w, h)


def pictures(path):
    """Per sheet name: [(cell, 'png|WxH|description')]."""
    out = {}
    with zipfile.ZipFile(path) as z:
        book = "xl/workbook.xml"
        book_rels = rels(z, book)
        for sheet in ET.fromstring(z.read(book)).find("main:sheets", NS):
            part = book_rels[sheet.get("{%s}id" % NS["r"])]
            sheet_rels = rels(z, part)
            found = []
            drawing = ET.fromstring(z.read(part)).find("main:drawing", NS)
            if drawing is not None:
                dpart = sheet_rels[drawing.get("{%s}id" % NS["r"])]
                drels = rels(z, dpart)
                for anchor in ET.fromstring(z.read(dpart)):
                    frm = anchor.find("xdr:from", NS)
                    pic = anchor.find("xdr:pic", NS)
                    if frm is None or pic is None:
                        continue
                    col = int(frm.find("xdr:col", NS).text) + 1
                    row = int(frm.find("xdr:row", NS).text) + 1
                    descr = pic.find("xdr:nvPicPr/xdr:cNvPr", NS).get("descr", "")
                    blip = pic.find("xdr:blipFill/a:blip", NS).get("{%s}embed" % NS["r"])
                    found.append((get_column_letter(col) + str(row),
                                  "%s|%s" % (png_size(z.read(drels[blip])), descr)))
            out[sheet.get("name")] = found
    return out


def typed(v):
    if isinstance(v, bool):
        return "b:%s" % v
    if isinstance(v, (int, float)):
        return "n:%r" % float(v)
    if v is None:
        return "none:"
    return "s:%s" % str(v).replace("\n", "\\n").replace("\t", "\\t")


def rgb(color):
    if color is None or getattr(color, "type", None) != "rgb":
        return None
    return str(color.rgb)


def main(path):
    wb = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    out = []
    out.append(("sheets", ",".join(wb.sheetnames)))
    out.append(("active", wb.active.title))
    for name, found in pictures(path).items():
        if found:
            out.append((name + "!pictures", str(len(found))))
        for cell, what in found:
            out.append((name + "!picture." + cell, what))
    out.append(("styles", str(len(wb._cell_styles))))
    props = wb.properties
    for key in ("title", "subject", "creator", "keywords", "description", "category"):
        value = getattr(props, key)
        if value:
            out.append(("property." + key, value))
    if props.created:
        out.append(("property.created", props.created.strftime("%Y-%m-%dT%H:%M:%SZ")))
    with zipfile.ZipFile(path) as z:
        if "docProps/app.xml" in z.namelist():
            app = ET.fromstring(z.read("docProps/app.xml"))
            company = app.find("{http://schemas.openxmlformats.org/officeDocument/2006/extended-properties}Company")
            out.append(("property.company", company.text or "" if company is not None else "(none)"))
    for ws in wb.worksheets:
        p = ws.title + "!"
        out.append((p + "gridlines", str(ws.sheet_view.showGridLines)))
        out.append((p + "print_scale", str(ws.page_setup.scale)))
        ps = ws.page_setup
        pr = ws.sheet_properties.pageSetUpPr
        out.append((p + "orientation", str(ps.orientation)))
        out.append((p + "paper", str(ps.paperSize)))
        out.append((p + "fit_to_page", str(bool(pr is not None and pr.fitToPage))))
        # Pages across and down; absent from the file, the format's default of 1.
        out.append((p + "fit", "%s x %s" % tuple(1 if v is None else v
                                                  for v in (ps.fitToWidth, ps.fitToHeight))))
        area = ws.print_area
        out.append((p + "print_area", ",".join(area) if isinstance(area, list) else str(area)))
        out.append((p + "centred", "%s|%s" % (ws.print_options.horizontalCentered,
                                               ws.print_options.verticalCentered)))
        m = ws.page_margins
        out.append((p + "margins", "%r|%r|%r|%r|%r|%r" % (m.left, m.right, m.top, m.bottom,
                                                         m.header, m.footer)))
        for line, hf in (("header", ws.oddHeader), ("footer", ws.oddFooter)):
            for part in ("left", "center", "right"):
                text = getattr(hf, part).text
                if text:
                    out.append((p + line + "." + part, text))
        for i in range(1, 27):
            letter = get_column_letter(i)
            if letter in ws.column_dimensions and ws.column_dimensions[letter].width:
                out.append((p + letter + ".width", "n:%r" % float(ws.column_dimensions[letter].width)))
        cached = values[ws.title]
        for row in ws.iter_rows():
            for c in row:
                k = p + c.coordinate + "."
                if c.value is not None:
                    out.append((k + "value", typed(c.value)))
                    out.append((k + "cached", typed(cached[c.coordinate].value)))
                if c.number_format != "General":
                    out.append((k + "format", c.number_format))
                f = c.font
                if f is not None and c.has_style:
                    out.append((k + "font", "%s|%s|%s" % (f.name, float(f.sz) if f.sz else None, bool(f.b))))
                    col = rgb(f.color)
                    if col:
                        out.append((k + "font.color", col))
                if c.fill is not None and c.fill.fill_type:
                    out.append((k + "fill", "%s|%s" % (c.fill.fill_type, rgb(c.fill.fgColor))))
                if c.alignment is not None and c.alignment.horizontal:
                    out.append((k + "align", c.alignment.horizontal))
                for side in ("left", "right", "top", "bottom"):
                    s = getattr(c.border, side)
                    if s is not None and s.style:
                        out.append((k + "border." + side, s.style))
    for k, v in out:
        print("%s\t%s" % (k, v))


if __name__ == "__main__":
    main(sys.argv[1])
