#!/usr/bin/env python3
"""The page's calculation sheets in a real browser: of the problem typed in
the form, of the wall form's wall, of a wall file chosen and of a range of a
fixed-column file's problems. Each is made with the header typed and
printed with Chromium's Page.printToPDF, and the PDF's text is wedge-check
--sheet's for the same input (the form's values given by --values, the wall
form's wall file, the file itself), on the same paper, word for word but for
the stamps of the run's date and time and of the build's commit.

Usage: sheet_print_test.py WEB_DIR WEDGE_CHECK EXAMPLES_DIR [unittest arguments]
"""
import base64
import collections
import hashlib
import shutil
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Browser, StaticServer  # noqa: E402

WEB_DIR = WEDGE_CHECK = EXAMPLES = None
NAMES = ["YC", "XG", "YG", "GAMMA", "PHI", "BETA", "WSC"]
HEADER = {"project": "Riverside walls", "job": "J-14", "by": "A. Calculator",
          "checked-by": "B. Checker", "revision": "C"}
# The run's date and time, and the report's stamps of them; and the build's
# stamp, the commit with its note, which two builds made on either side of
# a commit do not share.
STAMP = re.compile(r"^(\d{4}-\d{2}-\d{2}|\d{2}:\d{2}:\d{2}|\d{2}-[A-Z]{3}-\d{2}|[0-9a-f]{40})$")


def without_build_note(text):
    return re.sub(r"\((as committed|with changes)\)", "", text)


def pdf_text(path):
    return subprocess.run(["pdftotext", str(path), "-"], capture_output=True,
                          check=True, timeout=60).stdout.decode()


def pdf_info(path):
    info = subprocess.run(["pdfinfo", str(path)], capture_output=True,
                          check=True, timeout=60).stdout.decode()
    pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info)
    return pages, (round(float(size.group(1))), round(float(size.group(2))))


def words(text):
    return collections.Counter(w for w in without_build_note(text).split()
                               if not STAMP.match(w))


# A number written to the last digit that tells it, as the worked plane
# writes its numbers, with what follows it in the sentence.
LONG_NUMBER = re.compile(r"^(-?\d+\.\d{9,})([.,;:)]?)$")
# The browser's maths library differs from glibc's in the last bit of a
# tan, and the plane of the largest thrust, at the top of a flat curve,
# moves by about the square root of that: such numbers are held to this
# share of their size, and every other word to its letters.
LONG_NUMBER_SHARE = 1e-7


def words_and_long_numbers(text):
    exact, numbers = collections.Counter(), []
    for w in without_build_note(text).split():
        long_number = LONG_NUMBER.match(w)
        if long_number:
            numbers.append(float(long_number.group(1)))
            exact[long_number.group(2)] += 1
        elif not STAMP.match(w):
            exact[w] += 1
    return exact, numbers


class SheetPrintTest(unittest.TestCase):

    def setUp(self):
        self.work = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.server = self.enterContext(StaticServer(WEB_DIR))
        self.browser = self.enterContext(Browser(str(self.work)))
        self.browser.set_width(1280)
        self.browser.navigate(self.server.origin + "/index.html")
        self.browser.wait_for("document.body && document.body.dataset.ready === 'yes'")

    def printed(self, paper, header):
        """Types `header`, chooses `paper`, makes the sheet of what the
        sheet's choice holds, and prints it: the PDF's path."""
        fields = "".join(f"document.getElementById('sheet-{k}').value = {json.dumps(v)};"
                         for k, v in header.items())
        self.browser.evaluate(fields + f"document.getElementById('sheet-paper').value = "
                              f"{json.dumps(paper)};")
        # A drawing still loading above would move the button under the click.
        self.browser.wait_for("[...document.images].every((i) => i.complete)")
        self.browser.click("#sheet-make")
        self.browser.wait_for("document.body.dataset.sheet === 'shown' || "
                              "document.getElementById('sheet-status').textContent"
                              ".startsWith('The sheet was not made')")
        status = self.browser.evaluate("document.getElementById('sheet-status').textContent")
        self.assertNotIn("not made", status)
        result = self.browser.send("Page.printToPDF", session=self.browser.session,
                                   preferCSSPageSize=True, printBackground=True)
        page_pdf = self.work / "page.pdf"
        page_pdf.write_bytes(base64.b64decode(result["data"]))
        return page_pdf

    def console_sheet(self, inputs, paper, header):
        """wedge-check --sheet's PDF of `inputs`, run in the test's folder."""
        console_pdf = self.work / "console.pdf"
        args = [WEDGE_CHECK, *inputs, "--sheet", str(console_pdf), "--paper", paper]
        for k, v in header.items():
            args += ["--" + k, v]
        run = subprocess.run(args, capture_output=True, timeout=120, cwd=self.work)
        self.assertIn(run.returncode, (0, 1), run.stderr)
        return console_pdf

    def assert_same_sheet(self, page_pdf, console_pdf, *shown):
        self.assertEqual(pdf_info(page_pdf), pdf_info(console_pdf))
        page, console = pdf_text(page_pdf), pdf_text(console_pdf)
        for text in shown:
            self.assertIn(text, page)
        (page_words, page_numbers), (console_words, console_numbers) = (
            words_and_long_numbers(page), words_and_long_numbers(console))
        self.assertEqual(page_words, console_words,
                         (page_words - console_words, console_words - page_words))
        self.assertEqual(len(page_numbers), len(console_numbers))
        for got, want in zip(page_numbers, console_numbers):
            self.assertAlmostEqual(got, want, delta=LONG_NUMBER_SHARE * abs(want))

    def choose_file(self, path, drawn=False):
        """Runs the file at `path` on the page; `drawn` where it is a wall
        file, whose first wall's drawing comes after its rows (and moves
        what is below it)."""
        self.browser.set_files("#file-input", [path])
        self.browser.wait_for("['done', 'failed'].includes("
                              "document.getElementById('file-results').dataset.state)")
        self.browser.wait_for("document.getElementById('sheet-source').value === 'file'")
        if drawn:
            self.browser.wait_for("document.querySelector('#wall-file-drawing img') !== null")

    def print_sheet(self, values, paper):
        set_values = "".join(
            f"document.getElementById('v-{n}').value = {json.dumps(v)};"
            for n, v in zip(NAMES, values))
        self.browser.evaluate(set_values + "document.getElementById('title').value = '';"
                              "document.getElementById('status').textContent = '';")
        self.browser.click("#solve")
        self.browser.wait_for("document.getElementById('status').textContent === 'Solved.'")
        fields = "".join(f"document.getElementById('sheet-{k}').value = {json.dumps(v)};"
                         for k, v in HEADER.items())
        self.browser.evaluate(fields + f"document.getElementById('sheet-paper').value = "
                              f"{json.dumps(paper)};")
        self.browser.click("#sheet-make")
        self.browser.wait_for("document.body.dataset.sheet === 'shown'")
        result = self.browser.send("Page.printToPDF", session=self.browser.session,
                                   preferCSSPageSize=True, printBackground=True)
        page_pdf = self.work / "page.pdf"
        page_pdf.write_bytes(base64.b64decode(result["data"]))
        console_pdf = self.work / "console.pdf"
        args = [WEDGE_CHECK, "--values", " ".join(values), "--sheet", str(console_pdf),
                "--paper", paper]
        for k, v in HEADER.items():
            args += ["--" + k, v]
        run = subprocess.run(args, capture_output=True, timeout=120)
        self.assertIn(run.returncode, (0, 1), run.stderr)
        return page_pdf, console_pdf

    def test_the_printed_sheet_is_the_consoles(self):
        # A problem whose numbers the browser's maths library gives to the
        # last bit as glibc's (docs/web.md: a tan may differ in its last bit).
        values = ["16.375", "3.75", "18.25", "0.11", "28", "26.5651", "1.5"]
        for paper in ("letter", "a4"):
            with self.subTest(paper):
                page_pdf, console_pdf = self.print_sheet(values, paper)
                self.assertEqual(pdf_info(page_pdf), pdf_info(console_pdf))
                page, console = pdf_text(page_pdf), pdf_text(console_pdf)
                self.assertIn("Riverside walls", page)
                self.assertEqual(words(page), words(console),
                                 (words(page) - words(console),
                                  words(console) - words(page)))

    def test_the_wall_forms_sheet_is_the_consoles_of_its_wall_file(self):
        # The form's own wall, with a water table and an earthquake, named
        # as the file it downloads is named; in SI the run's units, which
        # the cover names, are the wall's.
        self.browser.evaluate("document.getElementById('w-water').click();"
                              "document.getElementById('w-seismic').click();"
                              "document.getElementById('w-title').value = 'Wall of the form';"
                              "document.getElementById('w-file-name').value = 'form wall.toml';")
        for units, unit_weight in (("US", "0.11"), ("SI", "18")):
            with self.subTest(units):
                self.browser.evaluate(f"document.querySelector('input[name=\"wall-units\"]"
                                      f"[value=\"{units}\"]').click();"
                                      f"document.getElementById('w-unit_weight').value = "
                                      f"'{unit_weight}';"
                                      "document.getElementById('status').textContent = '';")
                self.browser.click("#wall-solve")
                self.browser.wait_for("document.getElementById('status').textContent === "
                                      "'Solved the wall.'")
                self.assertEqual(self.browser.evaluate(
                    "document.getElementById('sheet-source').value"), "wall")
                known = set(self.browser.downloads)
                self.browser.click("#wall-file-link")
                name, text = self.browser.wait_download(known)
                self.assertEqual(name, "form wall.toml")
                self.assertIn(f'units = "{units}"', text.decode())
                (self.work / name).write_bytes(text)
                page_pdf = self.printed("a4", HEADER)
                console_pdf = self.console_sheet(["--units", units.lower(), "form wall.toml"],
                                                 "a4", HEADER)
                self.assert_same_sheet(page_pdf, console_pdf, "Wall of the form",
                                       "Riverside walls", hashlib.sha256(text).hexdigest())

    def test_a_wall_files_sheet_is_the_consoles(self):
        # The example's walls under a [sheet] table: the one field typed
        # stands in the headers, and the others are the table's (which the
        # cover lists as well).
        text = (pathlib.Path(EXAMPLES) / "walls.toml").read_text(encoding="utf-8")
        self.assertIn('\nunits = "US"\n', text)
        text = text.replace('\nunits = "US"\n', '\nunits = "US"\n[sheet]\n'
                            'project = "Harbour road"\njob = "HR-7"\nby = "F. Filed"\n', 1)
        path = self.work / "walls.toml"
        path.write_text(text, encoding="utf-8")
        self.choose_file(path, drawn=True)
        typed = {"by": "T. Typed"}
        page_pdf = self.printed("letter", typed)
        console_pdf = self.console_sheet(["walls.toml"], "letter", typed)
        self.assert_same_sheet(page_pdf, console_pdf, "Abutment A, north", "Harbour road",
                               "T. Typed", hashlib.sha256(path.read_bytes()).hexdigest())

    def test_a_fixed_column_files_sheet_is_the_consoles(self):
        # Two problems, the second flagged, as the console reads them; the
        # range is offered as the whole file.
        path = self.work / "two.dat"
        path.write_bytes(b"First wall\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\n"
                         b"TWO.OUT\nSecond wall\n  20.0    0.0   20.0 0.12  30.0   0.0  0.0\n")
        self.choose_file(path)
        self.assertEqual(self.browser.evaluate(
            "[document.getElementById('sheet-first').value,"
            " document.getElementById('sheet-last').value]"), ["1", "2"])
        page_pdf = self.printed("letter", HEADER)
        console_pdf = self.console_sheet(["two.dat"], "letter", HEADER)
        self.assert_same_sheet(page_pdf, console_pdf, "First wall", "Second wall",
                               hashlib.sha256(path.read_bytes()).hexdigest())
        # Each answer's link to the sheet chooses its sheet.
        self.browser.click("#solve")
        self.browser.wait_for("document.getElementById('sheet-source').value === 'form'")
        for which in ("file", "form", "file"):
            self.browser.click(f"a[data-sheet='{which}']")
            self.assertEqual(self.browser.evaluate(
                "document.getElementById('sheet-source').value"), which)
        self.assertEqual(self.browser.evaluate(
            "document.getElementById('sheet-range').hidden"), False)
        # The range the page refuses, in the core's words.
        self.browser.evaluate("document.getElementById('sheet-first').value = '2';"
                              "document.getElementById('sheet-last').value = '1';")
        self.browser.click("#sheet-make")
        self.browser.wait_for("document.getElementById('sheet-status').textContent"
                              ".startsWith('The sheet was not made')")
        self.assertIn("the last problem comes before the first", self.browser.evaluate(
            "document.getElementById('sheet-status').textContent"))


if __name__ == "__main__":
    WEB_DIR, WEDGE_CHECK, EXAMPLES = (os.path.abspath(sys.argv.pop(1)) for _ in range(3))
    unittest.main()
