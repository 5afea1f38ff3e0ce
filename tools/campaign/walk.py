#!/usr/bin/env python3
"""Random walk over the main window, the quantity window, the transport cost window, the
stowage and dislocation windows, the four catalogue windows with the filter window, and the
text editor.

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

# The stowage runs on a box whose sizes the walk knows: 40 pieces of 600 g make 25 kg gross
# with the tare of 1 kg; laid 400 x 600, 300 high.
BOX_DESCRIPTION = "Scatola walk 600x400 H 300"
BOX = ("sql \"INSERT INTO Contenitori (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, "
       "Altezza, \\\"Larghezza Utile\\\", \\\"Lunghezza Utile\\\", \\\"Altezza Utile\\\", "
       "\\\"Portata Massima\\\", Tara, Costo, NeedPallet) VALUES ('W1', 'SCATOLA di CARTONE', "
       "'%s', 400, 600, 300, 390, 590, 285, 2000, 1, 1.6, 1)\"" % BOX_DESCRIPTION)
BOX_SIDES = (400, 600)
BOX_HEIGHT = 300
BOX_TARE = 1
BOX_GROSS = 25

# The pallets of the family LEGNO, by code: width, length, height, payload. The sample's three,
# and the walk's own for the refusals: no payload (below the tare), a payload below the gross
# weight, too high for any vehicle (the pallet section starts again), square, too small for
# the box either way round.
PALLETS = {
    "EPAL": (800, 1200, 144, 1500),
    "ISO1012": (1000, 1200, 144, 1500),
    "EPAL6": (600, 800, 144, 500),
    "WP0": (800, 1200, 150, 0),
    "WPL": (800, 1200, 150, 20),
    "WPH": (800, 1200, 2900, 1500),
    "WPQ": (1140, 1140, 150, 1500),
    "WPS": (500, 500, 150, 1500),
}
WALK_PALLETS = [c for c in PALLETS if c.startswith("W")]
# The sample's vehicles by description: width, length, height.
VEHICLES = {
    "Semirimorchio telonato 13,6 m": (2480, 13600, 2700),
    "Semirimorchio mega 13,6 m": (2480, 13600, 3000),
    "Container 20 piedi": (2352, 5898, 2393),
    "Container 40 piedi": (2352, 12032, 2393),
    "Container 40 piedi High Cube": (2352, 12032, 2698),
    "Motrice 7,2 m": (2450, 7200, 2600),
    "Furgone 4,3 m": (1800, 4300, 1900),
}


def pallet_sql(code):
    w, l, h, payload = PALLETS[code]
    return ("sql \"INSERT INTO Pallet (Codice, Famiglia, Descrizione, Larghezza, Lunghezza, "
            "Altezza, \\\"Portata Massima\\\", Tara, Costo) VALUES ('%s', 'LEGNO', "
            "'Pallet walk %s', %d, %d, %d, %d, 1, 5)\"" % (code, code, w, l, h, payload))


# The editor's files: two the walk wrote, one missing, one a pipe with no writer.
EDITOR_FILES = {"Testo/walk1.txt": "CASSA di LEGNO\r\nLEGNO\r\nPLASTICA",
                "Testo/walk2.txt": "LEGNO LEGNOSO legno\r\n\r\nfine"}
EDITOR_PIPE = "Testo/tubo.txt"
EDITOR_BAD_PATHS = ["Testo/manca.txt", EDITOR_PIPE]
EDITOR_SAVE_PATHS = ["Testo/walk1.txt", "Testo/walk3.txt", "Testo/salvato.txt"]
EDITOR_REFUSED_SAVES = ["Manca/lista.txt", "Testo"]
WORDS = ["LEGNO", "legno", "CASSA", "a", "LEGNO MASSELLO", "", "fine", "x" * 40]

# The catalogue windows: how the main window opens each, its pages, grid and fields.
CATALOGUES = {
    "fTabellaContenitori": dict(
        button="sbContenitori", edit="tsEditContenitori", table="tsTabellaContenitori",
        grid="DBGrid1", texts=["DBEdit1", "dbeDescrizione"],
        numbers=["dbeLunghezza", "dbeLarghezza", "dbeAltezza", "dbeLunghezzaUtile",
                 "dbeLarghezzaUtile", "dbeAltezzaUtile", "dbeTara", "dbePortataMassima",
                 "dbePesoMovimentabile", "dbeCosto"],
        family="DBComboBox1", family_free=True, families=5, yesno="dbrgNeedPallet",
        filter="bbFiltriRicercheCONTENITORI", kind=1,
        columns=["Codice", "Descrizione", "Famiglia", "Lunghezza", "Tara", "Volume Esterno",
                 "Stivaggio su Pallet"]),
    "fTabellaPallet": dict(
        button="sbTabellaPallet", edit="tsEditPallet", table="tsTabellaPallet",
        grid="dbgTabellaPallet", texts=["dbeCodicePallet", "dbeDescrizione", "dbeSezione"],
        numbers=["dbeLunghezza", "dbeLarghezza", "dbeAltezza", "dbeSuole", "dbeVie", "dbeTara",
                 "dbePortataMassima", "dbeCosto"],
        family="dbcbFamigliaPallet", family_free=True, families=4,
        filter="bbFiltriRicerchePALLETS", kind=2,
        columns=["Codice", "Famiglia", "Larghezza", "Sezione", "Costo"]),
    "fTabellaSeparatori": dict(
        button="sbSeparatori", edit="tsEditSeparatori", table="tsTabellaSeparatori",
        grid="DBGrid1", texts=["DBEdit1", "dbeDescrizione", "dbeNOTE"],
        numbers=["dbeSpessore", "dbeGrammatura", "dbeCosto"],
        family="DBcbMateriale", family_free=False, families=3, editor="sbEditor",
        columns=["ID", "Codice", "Materiale", "Costo [€/m²]"]),
    "fAutomezzi": dict(
        button="sbAutomezzi", edit="tsEditAutomezzi", table="tsTabellaAutomezzi",
        grid="DBGrid1", texts=["dbeCodice", "dbeDescrizione"],
        numbers=["dbeLunghezza", "dbeLarghezza", "dbeAltezza"],
        columns=["Codice", "Descrizione", "Lunghezza", "Altezza", "Volume"]),
}
# Codes the filter window's search finds, by its kind (1 containers, 2 pallets).
FOUND_CODES = {1: ["CM1208A", "cl1208", "T1", "W1"], 2: ["EPAL", "pp1210", "WPQ", "AL1208"]}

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
        self.marks = 0             # texts typed once only, so that typing them changes a field
        # A catalogue record may have been written or deleted: the calculation and stowage
        # records the walk relies on may be gone, so no calculation follows.
        self.dirty = False
        self.deleted = False       # a record may be gone: a code searched may not be found
        # What lasts between showings. None where the walk cannot know.
        self.filtered = {1: False, 2: False}  # the catalogue cursor narrowed to a family
        self.filter_ticked = False
        self.filter_family_on = True
        self.filter_code = ""      # the text in the filter window's code box
        self.editor_modified = False
        self.editor_text = ""
        self.editor_file = ""      # "" none, "known" one the walk saved or opened, None unknown
        self.find_next_on = False  # "Cerca Prossimo" enabled once the find dialog was shown

    def act(self, line):
        self.lines.append(line)
        self.steps += 1
        self.action_lines.add(len(self.lines))

    def mark(self):
        self.marks += 1
        return "walk %d" % self.marks

    def answer(self, button):
        self.lines.append("answer %s" % button)

    # ---- the stowage and dislocation windows ------------------------------------------------

    def stowage(self, n):
        """A calculation of the box, a vehicle, and the stowage window with its pallet, the
        dislocations it asks and its totals; the window is closed at the end."""
        r = self.rnd
        vehicle = r.choice(sorted(VEHICLES))
        self.valid_calculation(box=True)
        self.act("click fCalcoli.tbCalcolatrice")  # the figures the stowage reads
        self.act(r.choice(["click fCalcoli.bbClose", "close fCalcoli"]))
        self.act("choose MainForm.cbMezzo %s" % common.quote(vehicle))
        self.act("click MainForm.sbMezzo")
        vw, vl, vh = VEHICLES[vehicle]
        s = dict(pallet=False, family=None, code=None, shown=None, ok=False)
        for _ in range(n):
            self.stowage_step(s, vw, vl, vh)
        c = r.random()
        if c < 0.4:
            self.act("click fStivaggio.bbClose")
        elif c < 0.7:
            self.act("close fStivaggio")
        else:
            self.answer("OK")
            self.act(r.choice(["click fStivaggio.bbCancel", "key fStivaggio Esc"]))

    def stowage_step(self, s, vw, vl, vh):
        r, c = self.rnd, self.rnd.random()

        def reset():
            s.update(pallet=False, family=None, code=None, shown=None, ok=False)

        if c < 0.12:
            choice = r.choice(['"Si"', '"No"', "#0", "#1", '"Si"'])
            self.act("choose fStivaggio.rgConsiderarePallet %s" % choice)
            s["pallet"] = choice in ('"Si"', "#1")  # the box needs a pallet: "Si" holds
        elif c < 0.20 and s["pallet"]:
            i = r.choice([0, 0, 0, 1, 2, 3])
            self.act("choose fStivaggio.cbPallet %s" % (r.choice(['"LEGNO"', "#0"]) if i == 0 else "#%d" % i))
            s["family"] = "LEGNO" if i == 0 else "other"
        elif c < 0.32 and s["pallet"] and s["family"] == "LEGNO":
            code = r.choice(sorted(PALLETS))
            self.act("choose fStivaggio.dblcbPallet %s" % common.quote(code))
            w, l, h, _ = PALLETS[code]
            if vh < BOX_HEIGHT + h:
                reset()  # too high: the error, and the pallet section starts again
            else:
                s["code"], s["shown"] = code, (w, l)
        elif c < 0.40 and s["pallet"]:
            self.act("spin fStivaggio.seAltezzaPallet %s" % r.choice(
                ["up", "up", "down", str(small_int(r)), str(r.randrange(0, 3200))]))
        elif c < 0.50 and s["pallet"]:
            self.act("click fStivaggio.bbAssocia_ImballoPallet")
            if s["shown"]:
                self.dislocation(BOX_SIDES, s["shown"])
        elif c < 0.58 and s["pallet"]:
            self.act("click fStivaggio.bbAssocia_PalletMezzo")
            if s["shown"]:
                self.dislocation(s["shown"], (vw, vl))
        elif c < 0.70:
            if not s["pallet"]:
                self.act("click fStivaggio.bbCalcoliPallet")
                s["ok"] = True
                self.dislocation(BOX_SIDES, (vw, vl))
            elif s["family"] and s["code"] and PALLETS[s["code"]][3] >= max(BOX_TARE, BOX_GROSS):
                # "Procedere con il Calcolo?": Yes computes and enables OK.
                yes = r.random() < 0.8
                self.answer("Yes" if yes else "No")
                self.act("click fStivaggio.bbCalcoliPallet")
                s["ok"] = s["ok"] or yes
            else:
                self.act("click fStivaggio.bbCalcoliPallet")  # refused: no pallet, or too weak
        elif c < 0.78:
            self.act("spin fStivaggio.seQtaImpilabile %s" % r.choice(
                ["up", "up", "down", str(small_int(r)), str(r.randrange(1, 12))]))
        elif c < 0.84 and s["ok"]:
            self.act("click fStivaggio.bbOK")
        elif c < 0.88:
            self.act(r.choice(["click fStivaggio.BitBtn1", "key fStivaggio F1"]))
        elif c < 0.92:
            # Cancel's question answered No: the window stays.
            self.answer("No")
            self.act("click fStivaggio.bbCancel")
        elif c < 0.95:
            self.act("click fStivaggio.sbTabellaPallet")
            self.catalogue_session("fTabellaPallet", self.rnd.randrange(1, 6), commit=False)
        else:
            self.act("dropdown fStivaggio.cbPallet" if s["pallet"] else "key fStivaggio F1")

    def dislocation(self, pack, owner):
        """The dislocation window as it opens on pack (width, length) over owner: it closes at
        an OK the walk knows to pass, or with its close buttons."""
        r = self.rnd
        d = dict(p1=0, p2=1, o1=-1, o2=-1, satura=False)
        lists = ["cbFirstDimensionPack", "cbSecondDimensionPack", "cbFirstDimensionOwner",
                 "cbSecondDimensionOwner"]
        keys = ["p1", "p2", "o1", "o2"]
        for _ in range(r.randrange(0, 8)):
            c = r.random()
            if c < 0.55:
                i = r.randrange(4)
                d[keys[i]] = r.randrange(2)
                self.act("choose fDislocazione.%s #%d" % (lists[i], d[keys[i]]))
            elif c < 0.70:
                d["satura"] = r.random() < 0.6
                self.act('choose fDislocazione.rgSaturaPallet "%s"' % ("Si" if d["satura"] else "No"))
            elif c < 0.78:
                self.act(r.choice(["click fDislocazione.BitBtn1", "key fDislocazione F1"]))
            elif c < 0.84:
                self.act("dropdown fDislocazione.%s" % r.choice(lists))
            else:
                # Enter goes to the button that has the focus, under the real widgets maybe
                # "Chiudi": only the click is sure to be OK.
                self.act("click fDislocazione.bbOk")
                if self.dislocation_passes(d, pack, owner):
                    return
        if r.random() < 0.6:
            # An arrangement that fits, chosen in full.
            fits = [(i, j) for i in (0, 1) for j in (0, 1)
                    if pack[i] <= owner[j] and pack[1 - i] <= owner[1 - j]]
            if fits:
                i, j = r.choice(fits)
                for name, value in zip(lists, (i, 1 - i, j, 1 - j)):
                    self.act("choose fDislocazione.%s #%d" % (name, value))
                # From the list just chosen, Enter is the default button's.
                self.act(r.choice(["click fDislocazione.bbOk", "key fDislocazione Enter"]))
                return
        self.act(r.choice(["click fDislocazione.bbClose", "close fDislocazione"]))

    @staticmethod
    def dislocation_passes(d, pack, owner):
        """Whether OK closes the window: every list chosen ("Si" chooses the owner's lines
        left open), the owner's two sides distinct unless square, each pack side within."""
        if d["satura"]:
            o1, o2 = d["o1"], d["o2"]
            if o1 < 0:
                o1 = 0 if o2 < 0 else 1 - o2
            if o2 < 0:
                o2 = 1 - o1
            d["o1"], d["o2"] = o1, o2
        if d["o1"] < 0 or d["o2"] < 0:
            return False
        p1, p2 = pack[d["p1"]], pack[d["p2"]]
        o1, o2 = owner[d["o1"]], owner[d["o2"]]
        if o1 == o2 and owner[0] != owner[1]:
            return False
        return p1 <= o1 and p2 <= o2

    # ---- the catalogue windows and the filter window ---------------------------------------

    def catalogue(self, n):
        form = self.rnd.choice(sorted(CATALOGUES))
        self.act("click MainForm.%s" % CATALOGUES[form]["button"])
        commit = self.rnd.random() < 0.3
        self.catalogue_session(form, n, commit)

    def catalogue_session(self, form, n, commit):
        """A catalogue window just opened (page "Edit" in front, no record in edit): typing,
        pages, grid, navigator, filter, help; with commit a record is written or deleted.
        The window is closed at the end."""
        r = self.rnd
        cat = CATALOGUES[form]
        # page: the page in front ("edit", "table" or None); editing: a record in edit
        # (None: maybe). A move while editing asks "Confermi la modifica?", left unanswered:
        # No drops the edit and brings "Edit" to the front.
        st = dict(page="edit", editing=False)
        kind = cat.get("kind")

        def page(which):
            if st["page"] != which:
                self.act("click %s.%s" % (form, cat[which]))
                st["page"] = which

        def moved():
            if st["editing"] is not False:
                st["page"] = None
            st["editing"] = False

        for _ in range(n):
            c = r.random()
            if c < 0.22:
                page("edit")
                if r.random() < 0.5:
                    self.act("type %s.%s %s" % (form, r.choice(cat["numbers"]), common.quote(nasty_value(r))))
                else:
                    name = r.choice(cat["texts"])
                    text = self.mark() if r.random() < 0.5 else nasty_value(r)
                    self.act("type %s.%s %s" % (form, name, common.quote(text)))
                    if text.startswith("walk "):
                        st["editing"] = True  # a text never typed before changes the field
                st["editing"] = True if st["editing"] is True else None
            elif c < 0.28 and cat.get("family"):
                page("edit")
                if cat["family_free"] and r.random() < 0.4:
                    self.act("type %s.%s %s" % (form, cat["family"], common.quote(nasty_value(r))))
                else:
                    self.act("choose %s.%s #%d" % (form, cat["family"], r.randrange(cat["families"])))
                st["editing"] = True if st["editing"] is True else None
            elif c < 0.31 and cat.get("yesno"):
                page("edit")
                self.act("choose %s.%s #%d" % (form, cat["yesno"], r.randrange(2)))
                st["editing"] = True if st["editing"] is True else None
            elif c < 0.38:
                which = r.choice(["edit", "table"])
                self.act("click %s.%s" % (form, cat[which]))
                st["page"] = which
            elif c < 0.48 and not (kind and self.filtered[kind] is not False):
                page("table")
                self.act("row %s.%s %d" % (form, cat["grid"], r.randrange(1, 7)))
                moved()
                if r.random() < 0.5:
                    # Away from both ends, every move of the navigator is on.
                    page("table")
                    self.act("row %s.%s %d" % (form, cat["grid"], r.randrange(2, 6)))
                    self.act("click %s.%s" % (form, cat["edit"]))  # the navigator's page
                    st["page"] = "edit"
                    self.act("nav %s.DBNavigator1 %s" % (form, r.choice(["first", "prior", "next", "last"])))
                    moved()
            elif c < 0.54:
                page("table")
                self.act("choose %s.%s %s" % (form, cat["grid"], common.quote(r.choice(cat["columns"]))))
                self.act("type %s.%s %s" % (form, cat["grid"], common.quote(
                    self.mark() if r.random() < 0.5 else nasty_value(r))))
                st["editing"] = True if st["editing"] is True else None
            elif c < 0.60:
                page("edit")  # the navigator stands on it
                self.act("nav %s.DBNavigator1 %s" % (form, r.choice(["insert", "refresh"])))
                insert = self.lines[-1].endswith("insert")
                moved()
                st["editing"] = "unchanged" if insert else False
            elif c < 0.64 and st["editing"] is False:
                page("edit")  # the navigator stands on it
                self.act("nav %s.DBNavigator1 edit" % form)
                st["editing"] = "unchanged"
            elif c < 0.68 and st["editing"] in (True, "unchanged"):
                page("edit")  # the navigator stands on it
                # Post answered No drops the edit; Cancel drops it without a question.
                if r.random() < 0.5 and st["editing"] is True:
                    self.answer("No")
                    self.act("nav %s.DBNavigator1 post" % form)
                    moved()
                else:
                    self.act("nav %s.DBNavigator1 cancel" % form)
                    st["editing"] = False
            elif c < 0.74 and commit:
                # Written: a description of its own makes the edit certain, Yes writes it (or
                # the store refuses what was typed before it, and the record stays in edit).
                page("edit")
                self.act("type %s.dbeDescrizione %s" % (form, common.quote(self.mark())))
                self.answer("Yes")
                self.act("nav %s.DBNavigator1 post" % form)
                st["editing"], st["page"] = None, None
                self.dirty = True
            elif c < 0.77 and st["editing"] is False and not (kind and self.filtered[kind] is not False):
                page("edit")  # the navigator stands on it
                # "Eliminare il record?": OK deletes, Cancel keeps the record.
                self.answer("OK" if commit else "Cancel")
                self.act("nav %s.DBNavigator1 delete" % form)
                if commit:
                    st["editing"] = False
                    self.dirty = self.deleted = True
            elif c < 0.83 and cat.get("filter"):
                page("table")
                self.act("click %s.%s" % (form, cat["filter"]))
                if self.filter_session(kind, r.randrange(0, 6)):
                    moved()
            elif c < 0.87 and cat.get("editor"):
                page("edit")
                self.act("click %s.%s" % (form, cat["editor"]))
                self.editor_session(r.randrange(1, 8))
            elif c < 0.93:
                self.act(r.choice(["click %s.HelpBtn" % form, "key %s F1" % form]))
            else:
                key = r.choice(['"1"', '"a"', "F3"])
                self.act("key %s %s" % (form, key))
                if key != "F3":
                    # Typed into the control that has the focus, maybe a field.
                    st["editing"] = True if st["editing"] is True else None
        # OK writes a record in edit after its question (unanswered here: No drops it) and
        # closes; Cancel and the close box drop it.
        self.act(r.choice(["click %s.OKBtn" % form, "click %s.CancelBtn" % form, "close %s" % form]))

    def filter_session(self, kind, n):
        """The filter window over the catalogue of kind; it is closed at the end. Returns
        whether its OK moved the catalogue's cursor."""
        r = self.rnd
        family_chosen = False  # the family list is read afresh at every showing
        families = 5 if kind == 1 else 4

        def code_found():
            return not self.deleted and self.filter_code in FOUND_CODES[kind]

        def tick(on):
            self.act("%s fFiltraggioRicerche.cbFiltroAttivo" % ("tick" if on else "untick"))
            if on != self.filter_ticked:
                self.filter_ticked = on
                self.filter_family_on = on
                self.filter_code = ""  # ticking empties it; unticking leaves it empty

        for _ in range(n):
            c = r.random()
            if c < 0.25:
                on = not self.filter_ticked
                tick(on)
                family_chosen = family_chosen and on  # unticking empties the family list's choice
            elif c < 0.45 and self.filter_family_on:
                self.act("choose fFiltraggioRicerche.cbFiltraggioFamiglia #%d" % r.randrange(families))
                family_chosen = True
            elif c < 0.65 and not self.filter_ticked:
                code = r.choice(FOUND_CODES[kind]) if r.random() < 0.4 else nasty_value(r)
                self.act("type fFiltraggioRicerche.eRicercaCodice %s" % common.quote(code))
                self.filter_code = code
            elif c < 0.80:
                self.act("click fFiltraggioRicerche.BitBtn3")
                if self.filter_ticked and family_chosen:
                    self.filtered[kind] = True
                    return True
                if not self.filter_ticked and self.filter_code and code_found():
                    return True
            elif c < 0.90:
                self.act(r.choice(["click fFiltraggioRicerche.BitBtn4", "key fFiltraggioRicerche F1"]))
            elif self.filter_family_on:
                self.act("dropdown fFiltraggioRicerche.cbFiltraggioFamiglia")
        c = r.random()
        if c < 0.3 and self.filter_ticked:
            self.act("choose fFiltraggioRicerche.cbFiltraggioFamiglia #%d" % r.randrange(families))
            self.act("click fFiltraggioRicerche.BitBtn3")
            self.filtered[kind] = True
            return True
        if c < 0.5 and not self.filter_ticked and not self.deleted:
            self.filter_code = r.choice(FOUND_CODES[kind])
            self.act("type fFiltraggioRicerche.eRicercaCodice %s" % common.quote(self.filter_code))
            self.act("click fFiltraggioRicerche.BitBtn3")
            return True
        if c < 0.8:
            # Cancel: all the records again, the window's controls as at the start.
            self.act("click fFiltraggioRicerche.BitBtn2")
            self.filtered[kind] = False
            if self.filter_ticked:
                self.filter_ticked = self.filter_family_on = False
            self.filter_code = ""
            return True
        self.act(r.choice(["click fFiltraggioRicerche.BitBtn1", "close fFiltraggioRicerche"]))
        return False

    # ---- the text editor -------------------------------------------------------------------

    def editor(self, n):
        self.act("click MainForm.sbEditor")
        self.editor_session(n)

    def editor_session(self, n):
        """The editor just shown (its find and replace dialogs closed with it last time); it
        is closed at the end, its question answered so that it closes."""
        r = self.rnd
        dialogs = {"find": False, "replace": False}
        for _ in range(n):
            c = r.random()
            if c < 0.25:
                text = nasty_value(r) if r.random() < 0.6 else r.choice(WORDS) + "\r" + r.choice(WORDS)
                self.act("type fEditor.Memo1 %s" % common.quote(text))
                if text != self.editor_text:
                    self.editor_modified = True
                elif not self.editor_modified:
                    self.editor_modified = None
                self.editor_text = text
            elif c < 0.33:
                self.act(r.choice(["click fEditor.SpeedButton2", "click fEditor.miCerca"]))
                dialogs["find"] = self.find_next_on = True
            elif c < 0.38:
                self.act(r.choice(["click fEditor.SpeedButton4", "click fEditor.miRimpiazza"]))
                dialogs["replace"] = True
            elif c < 0.48 and (dialogs["find"] or dialogs["replace"]):
                opts = " ".join(o for o in ("up", "case", "word") if r.random() < 0.3)
                self.act(("find %s %s" % (common.quote(self.search_text()), opts)).rstrip())
            elif c < 0.55 and dialogs["replace"]:
                opts = " ".join(o for o in ("up", "case", "word") if r.random() < 0.3)
                self.act(("replace %s %s %s %s" % (common.quote(self.search_text()),
                                                   common.quote(self.search_text()),
                                                   r.choice(["once", "all"]), opts)).rstrip())
                self.editor_text = None
                if self.editor_modified is not True:
                    self.editor_modified = None
            elif c < 0.60:
                if self.find_next_on and r.random() < 0.5:
                    self.act("click fEditor.miCercaProssimo")
                else:
                    self.act(r.choice(["key fEditor F3", "click fEditor.SpeedButton3"]))
            elif c < 0.64:
                self.act(r.choice(["click fEditor.SpeedButton5", "click fEditor.miNuovo"]))
                self.editor_modified, self.editor_text, self.editor_file = False, "", ""
            elif c < 0.72:
                path = r.choice(sorted(EDITOR_FILES) + EDITOR_BAD_PATHS)
                if r.random() < 0.15:
                    self.lines.append("cancelfile")
                else:
                    self.lines.append("openfile %s" % common.quote(path))
                    if path in EDITOR_FILES:
                        # Read (the walk may have saved over it): the text is not known.
                        self.editor_modified, self.editor_text, self.editor_file = False, None, "known"
                self.act(r.choice(["click fEditor.SpeedButton6", "click fEditor.miApri"]))
            elif c < 0.78 and self.editor_file is not None:
                if self.editor_file == "":
                    self.queue_save()
                self.act(r.choice(["click fEditor.SpeedButton7", "click fEditor.miSalva"]))
            elif c < 0.84:
                self.queue_save()
                self.act(r.choice(["click fEditor.SpeedButton8", "click fEditor.miSalvaConNome"]))
            elif c < 0.88:
                self.act(r.choice(["click fEditor.miStampa", "click fEditor.miFont",
                                   "click fEditor.SpeedButton9"]))
            else:
                self.act(r.choice(["click fEditor.SpeedButton10", "key fEditor F1"]))
        # Closing asks only about a changed text; No closes without saving.
        if self.editor_modified is None:
            if r.random() < 0.5:
                self.act("click fEditor.miNuovo")
                self.editor_modified, self.editor_text, self.editor_file = False, "", ""
            else:
                self.editor_text = self.mark()
                self.act("type fEditor.Memo1 %s" % common.quote(self.editor_text))
                self.editor_modified = True
        if self.editor_modified:
            # Closed unsaved: the window keeps its text, still changed, for its next showing.
            self.answer("No")
        self.act(r.choice(["click fEditor.SpeedButton1", "click fEditor.miExit", "close fEditor"]))

    def search_text(self):
        value = self.rnd.choice(WORDS) if self.rnd.random() < 0.7 else nasty_value(self.rnd)
        # The find dialog's box takes one line; its buttons are off while it is empty.
        return value.replace("\r", "").replace("\n", "") or "LEGNO"

    def queue_save(self):
        """The next save dialog's answer; the current file afterwards."""
        r = self.rnd
        c = r.random()
        if c < 0.15:
            self.lines.append("cancelfile")
        elif c < 0.3:
            self.lines.append("savefile %s" % common.quote(r.choice(EDITOR_REFUSED_SAVES)))
        else:
            self.lines.append("savefile %s" % common.quote(r.choice(EDITOR_SAVE_PATHS)))
            # A text the code page cannot hold is refused, and nothing changes.
            if ASCII_ONLY or self.editor_file == "known":
                self.editor_file = "known"
            else:
                self.editor_file = None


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

    def valid_calculation(self, box=False):
        """The flow of calc_full.scn, ending in the quantity window; with box, the flow of the
        stowage scenarios (40 pieces in the box)."""
        if self.tramezzi:
            self.act('choose MainForm.rgTramezzi "No"')
            self.tramezzi = False
        for name in COMPENETRA:
            self.act('type MainForm.%s "0"' % name)
        if box:
            self.act('choose MainForm.cbCategorieContenitori "SCATOLA di CARTONE"')
            self.act('choose MainForm.cbNormalizzato "%s"' % BOX_DESCRIPTION)
            piece = ["600", "97", "118", "140"]
        else:
            self.act('choose MainForm.cbCategorieContenitori "CASSA di LEGNO"')
            self.act('choose MainForm.cbNormalizzato "Cassa prova"')
            piece = ["250", "300", "400", "200"]
        for name, val in zip(PIECE, piece):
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
        # The save dialog comes only after an accepted cost: an answer queued for nothing
        # would go to the next file dialog (the editor's).
        if not accept:
            pass
        elif r.random() < 0.5:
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
    w.lines.append(BOX)
    for code in WALK_PALLETS:
        w.lines.append(pallet_sql(code))
    for path, content in sorted(EDITOR_FILES.items()):
        w.lines.append("file %s %s" % (common.quote(path), common.quote(content)))
    w.lines.append("pipe %s" % common.quote(EDITOR_PIPE))
    w.lines.append("start")
    calculated = False
    index = 0
    while w.steps < budget:
        c = rnd.random()
        if c < 0.25:
            for _ in range(rnd.randrange(1, 8)):
                w.main_step()
            calculated = False  # the main window's changes may undo the calculation
        elif c < 0.45 and not w.dirty:
            w.calculation(rnd.randrange(2, 15))
            calculated = True
        elif c < 0.55 and not w.dirty:
            if not calculated:
                w.calculation(rnd.randrange(0, 4))
            index += 1
            w.cost(rnd.randrange(0, 6), index)
            calculated = False
        elif c < 0.72 and not w.dirty:
            w.stowage(rnd.randrange(3, 25))
            calculated = False
        elif c < 0.88:
            w.catalogue(rnd.randrange(2, 20))
        else:
            w.editor(rnd.randrange(2, 15))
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
                m = re.search(r"walk\.scn:(\d+): errore: (.*)", out)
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
