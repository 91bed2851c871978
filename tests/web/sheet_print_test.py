#!/usr/bin/env python3
"""The page's calculation sheet in a real browser: the problem typed in the
form is solved, its sheet made with the header typed and printed with
Chromium's Page.printToPDF, and the PDF's text is wedge-check --sheet's for
the same problem given by --values, on the same paper, word for word but
for the stamps of the run's date and time and of the build's commit.

Usage: sheet_print_test.py WEB_DIR WEDGE_CHECK [unittest arguments]
"""
import base64
import collections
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

WEB_DIR = WEDGE_CHECK = None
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


class SheetPrintTest(unittest.TestCase):

    def setUp(self):
        self.work = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.server = self.enterContext(StaticServer(WEB_DIR))
        self.browser = self.enterContext(Browser(str(self.work)))
        self.browser.set_width(1280)
        self.browser.navigate(self.server.origin + "/index.html")
        self.browser.wait_for("document.body && document.body.dataset.ready === 'yes'")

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


if __name__ == "__main__":
    WEB_DIR, WEDGE_CHECK = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
