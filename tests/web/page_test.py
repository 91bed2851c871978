#!/usr/bin/env python3
"""The page in a real browser, against the native programs.

Serves the built page on a free port, drives a headless Chromium through the
DevTools protocol as a person would (values typed into the fields found by
their labels, Solve clicked or Enter pressed, links followed with the
keyboard, a file chosen in the file input), and compares what the page shows
and downloads with what `wedge` and `wedge-check` give for the same input.
Saves screenshots at 360 and 1280 px wide into the output folder.

Usage: page_test.py WEB_DIR PROGRAMS_DIR OUTPUT_DIR [unittest arguments]
"""
import csv as csv_module
import io
import json
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Browser, StaticServer  # noqa: E402

NAMES = ["YC", "XG", "YG", "GAMMA", "PHI", "BETA", "WSC"]
# Columns of each value on the console's value line.
WIDTHS = [7, 7, 7, 5, 7, 7, 6]
WIDTHS_SHOT = (1280, 360)

WEB_DIR = PROGRAMS_DIR = OUTPUT_DIR = None


def console_line(texts):
    """The console's value line with each text right-justified in its
    columns; the texts must hold their decimal points."""
    for text, width in zip(texts, WIDTHS):
        assert len(text) <= width and "." in text, f"{text!r} does not fit the console"
    return "".join(text.rjust(width) for text, width in zip(texts, WIDTHS))


def run(args, cwd, stdin=b""):
    return subprocess.run(args, cwd=cwd, input=stdin, capture_output=True, timeout=120)


def mask_stamps(report):
    """The report with the date and time of its page header masked."""
    report = re.sub(rb"\d\d-[A-Z]{3}-\d\d", b"DD-MMM-YY", report, count=1)
    return re.sub(rb"\d\d:\d\d:\d\d", b"HH:MM:SS", report, count=1)


def close_numbers(x, y):
    """Two CSV cells that are finite numbers within 12 significant digits."""
    try:
        a, b = float(x), float(y)
    except ValueError:
        return False
    return math.isfinite(a) and math.isfinite(b) and abs(a - b) <= 1e-12 * abs(b)


def lines(text):
    return text.replace("\r\n", "\n").split("\n")


def many_problems(count, seed):
    """An input file of `count` random walls, as varied as the page meets:
    level ground, a slope to its end or ending at G, a surcharge or none;
    about half of them flagged."""
    rng = random.Random(seed)
    records = []
    for i in range(count):
        yc, phi = rng.uniform(5.0, 40.0), rng.uniform(20.0, 45.0)
        beta = rng.choice([0.0, rng.uniform(0.0, min(40.0, phi + 5.0))])
        xg = 0.0 if beta == 0.0 else rng.uniform(1.0, 60.0)
        yg = min(999.999, yc + xg * math.tan(math.radians(beta)))
        wsc = rng.choice([0.0, rng.uniform(0.0, 3.0)])
        values = (f"{yc:7.3f}{xg:7.3f}{yg:7.3f}{rng.uniform(0.09, 0.14):5.3f}{phi:7.3f}"
                  f"{beta:7.4f}{wsc:6.3f}")
        records += [f"WALL {i + 1}", values] + (["LONG.OUT"] if i == 0 else [])
    return "\n".join(records + ["END"]) + "\n"


# Stand-ins for a browser's storage, put before the page's worker in a copy
# of the page: one with no private storage for the page (as on a plain http
# address), one whose blob storage refuses Blobs past a size, one whose
# private storage holds only so much a file.
NO_PRIVATE_STORAGE = """
navigator.storage.getDirectory = () => Promise.reject(new DOMException("none", "SecurityError"));
"""
BLOBS_REFUSED_PAST = """
(() => {
  const sizeOf = new WeakMap();
  const slice = Blob.prototype.slice, read = Blob.prototype.arrayBuffer;
  Blob.prototype.slice = function (...args) {
    const part = slice.apply(this, args);
    sizeOf.set(part, sizeOf.get(this) || this.size);
    return part;
  };
  Blob.prototype.arrayBuffer = function () {
    return (sizeOf.get(this) || this.size) > LIMIT
        ? Promise.reject(new DOMException("not kept", "NotReadableError")) : read.call(this);
  };
})();
"""
FILES_FULL_PAST = """
(() => {
  const write = FileSystemSyncAccessHandle.prototype.write;
  FileSystemSyncAccessHandle.prototype.write = function (bytes, options) {
    if (options.at + bytes.length > LIMIT) throw new DOMException("full", "QuotaExceededError");
    return write.call(this, bytes, options);
  };
})();
"""


def form_guide(texts):
    """A flag's meaning and action as the form shows them, from the help
    page's paragraphs of the flag: the form's own where it has them."""
    def without(prefix, text):
        assert text.startswith(prefix), text
        return text[len(prefix):]
    meaning = without("On the form: ", texts["form-meaning"]) if "form-meaning" in texts \
        else texts["meaning"]
    action = without("What to do on the form: ", texts["form-action"]) \
        if "form-action" in texts else without("What to do: ", texts["action"])
    return [meaning, "What to do: " + action]


def single(x):
    """`x` rounded to single precision and widened back to a double."""
    return struct.unpack("f", struct.pack("f", x))[0]


def stamps(report):
    """The date and the time a report's page header is stamped with."""
    found = re.match(rb"\n(\d\d-[A-Z]{3}-\d\d) .*?\r\n(\d\d:\d\d:\d\d) ", report, re.S)
    return found.groups() if found else None


class PageTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="page-test-")
        cls.downloads = os.path.join(cls.work, "downloads")
        os.mkdir(cls.downloads)
        cls.server = cls.browser = None
        # unittest skips tearDownClass when this fails: stop what started.
        try:
            cls.server = StaticServer(WEB_DIR)
            cls.browser = Browser(cls.downloads)
            cls.browser.set_width(1280)
            cls.browser.navigate(cls.server.origin + "/index.html")
            try:
                cls.browser.wait_for("document.body && document.body.dataset.ready === 'yes'")
            except TimeoutError:
                status = cls.browser.evaluate("document.getElementById('status').textContent")
                raise AssertionError(f"the page never became ready; it says: {status}")
            # The page's own text: the screen block is the program's output
            # verbatim, NaN included where the program prints it.
            cls.browser.evaluate("""window.pageText = () => {
                const copy = document.body.cloneNode(true);
                for (const pre of copy.querySelectorAll("pre.screen")) pre.remove();
                return copy.innerText;
            }""")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        if cls.browser:
            cls.browser.close()
        if cls.server:
            cls.server.__exit__()
        shutil.rmtree(cls.work, ignore_errors=True)

    def tearDown(self):
        # Whatever the test did, the page asked for nothing but its own files.
        requests = self.browser.requests
        self.assertIn(self.server.origin + "/wedge.wasm", requests)
        own = (self.server.origin + "/", "blob:" + self.server.origin + "/")
        self.assertEqual([url for url in requests if not url.startswith(own)], [])

    # ---- driving the page ----------------------------------------------------

    def native(self, name):
        return os.path.join(PROGRAMS_DIR, name)

    def type_into(self, label, text):
        """Types `text` into the field whose label starts with `label`,
        replacing what it holds."""
        found = self.browser.evaluate(f"""(() => {{
            const label = [...document.querySelectorAll("label")].find(
                (l) => l.firstChild.textContent.trim() === {json.dumps(label)});
            if (!label || !label.control) return false;
            label.control.focus();
            label.control.select();
            return true;
        }})()""")
        self.assertTrue(found, f"no field labelled {label}")
        if text:
            self.browser.insert_text(text)
        else:
            self.browser.evaluate("document.activeElement.value = ''")

    def choose_units(self, units):
        self.browser.evaluate(
            f"document.querySelector('input[name=units][value={units}]').click()")

    def solve(self, texts, units="us", title="", report_name="WALL.OUT", by="enter"):
        """Types a problem and solves it with the Solve button or with Enter
        in the last value's field."""
        self.choose_units(units)
        self.browser.evaluate("document.getElementById('status').textContent = ''")
        self.type_into("Title", title)
        self.type_into("Report name", report_name)
        for name, text in zip(NAMES, texts):
            self.type_into(name, text)
        if by == "enter":
            self.browser.press("Enter")
        else:
            self.browser.click("#solve")
        self.browser.wait_for("document.getElementById('status').textContent !== ''")
        self.browser.wait_for("[...document.querySelectorAll('#drawing img')]"
                              ".every((img) => img.complete)")

    def shown(self):
        """What the page shows of one problem."""
        return self.browser.evaluate("""(() => {
            const $ = (id) => document.getElementById(id);
            const img = document.querySelector("#drawing img");
            const errors = {};
            for (const p of document.querySelectorAll(".field-error")) {
              if (!p.hidden) errors[p.id.slice(2)] = p.textContent;
            }
            return {
              hidden: $("results").hidden,
              screen: $("screen").textContent,
              table: $("check-table").textContent,
              figures: Object.fromEntries([...$("figures").tBodies[0].rows].map(
                  (r) => [r.cells[0].firstChild.textContent, r.cells[1].textContent])),
              flags: [...document.querySelectorAll("#flags li:not(.no-flag)")].map((li) => [
                  li.querySelector(".flag-name").textContent,
                  li.querySelector(".meaning").textContent,
                  li.querySelector(".action").textContent]),
              noCheck: $("no-check").hidden ? "" : $("no-check").textContent,
              converted: Object.fromEntries([...document.querySelectorAll(".converted")].map(
                  (o) => [o.id.slice(2), o.textContent])),
              drawing: img ? {blob: img.src.startsWith("blob:"), width: img.naturalWidth} : null,
              errors: errors,
              focused: document.activeElement.id,
              text: pageText(),
            };
        })()""")

    def download(self, selector):
        """Follows a download link with the keyboard; returns the name it
        downloads under and its bytes."""
        known = set(self.browser.downloads)
        self.browser.evaluate(f"document.querySelector({json.dumps(selector)}).focus()")
        self.browser.press("Enter")
        return self.browser.wait_download(known)

    def screenshots(self, name):
        for width in WIDTHS_SHOT:
            self.browser.screenshot(os.path.join(OUTPUT_DIR, f"page-{name}-{width}.png"), width)
        self.browser.set_width(1280)

    def assertPrefix(self, text, prefix):
        """`text` starts with `prefix`; names the first line that differs."""
        if text.startswith(prefix):
            return
        for number, (a, b) in enumerate(zip(text.split("\n"), prefix.split("\n")), 1):
            if a != b:
                self.fail(f"line {number}: {b!r}, expected {a!r}")
        self.fail(f"{len(prefix)} characters where {len(text)} were expected")

    def assertSameCsv(self, page, native):
        """The same CSV: every text cell exactly, every number exactly or,
        where the browser's libm gives a double one bit away from glibc's
        (docs/web.md), to 12 significant digits. Names the cells that differ
        beyond that, and says how many rows differ in their last digits."""
        page_rows, native_rows = page.decode().split("\r\n"), native.decode().split("\r\n")
        self.assertEqual(len(page_rows), len(native_rows), "CSV rows")
        header = native_rows[0].split(",")
        wrong, last_digits = [], 0
        for number, (a, b) in enumerate(zip(page_rows, native_rows)):
            a, b = a.split(","), b.split(",")
            self.assertEqual(len(a), len(b), f"cells of CSV row {number}")
            if a == b:
                continue
            last_digits += 1
            for name, x, y in zip(header, a, b):
                if x != y and not close_numbers(x, y):
                    wrong.append(f"row {number} {name}: {x}, expected {y}")
        self.assertEqual(wrong, [])
        if last_digits:
            print(f"\n{last_digits} CSV rows differ in last digits only", file=sys.stderr)

    def assertNoBadText(self, text):
        for word in ("NaN", "undefined", "missing from the solver"):
            at = text.find(word)
            self.assertEqual(at, -1, f"{word} shown: ...{text[max(0, at - 200):at + 50]}...")

    # ---- the native programs -------------------------------------------------

    def native_keyboard(self, console_texts, report_name):
        """wedge's screen and report for a problem typed at its keyboard."""
        cwd = tempfile.mkdtemp(dir=self.work)
        stdin = f"\n{console_line(console_texts)}\n{report_name}\n".encode()
        result = run([self.native("wedge")], cwd, stdin)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(cwd, report_name), "rb") as f:
            return result.stdout.decode("ascii"), f.read()

    def native_check(self, texts, units="us"):
        """wedge-check's table lines and CSV row for one problem."""
        args = [self.native("wedge-check"), "--values", " ".join(texts), "--csv", "-"]
        table = run(args[:3] + ["--units", units], self.work)
        self.assertIn(table.returncode, (0, 1), table.stderr)
        csv = run(args + ["--units", units], self.work)
        header, row = csv.stdout.decode().splitlines()[:2]
        return table.stdout.decode().splitlines()[:3], dict(zip(header.split(","), row.split(",")))

    # ---- one problem -----------------------------------------------------------

    def check_problem(self, page_texts, console_texts, by, shots=None):
        """Solves one problem in the page and holds every part of the answer
        to the native programs' output for the same problem."""
        self.solve(page_texts, title="Wall under test", report_name="WALL1.OUT", by=by)
        shown = self.shown()
        self.assertFalse(shown["hidden"])
        self.assertEqual(shown["errors"], {})
        self.assertNoBadText(shown["text"])

        screen, report = self.native_keyboard(console_texts, "WALL1.OUT")
        # The screen lines: every trial line and the result block, as they
        # follow the report's name on the console, up to the input echo.
        after_prompt = screen.split(" ENTER OUTPUT FILE NAME:\r\n", 1)[1].replace("\r\n", "\n")
        solution = after_prompt.split("\n\n       CHECK OF INPUT VALUES", 1)[0]
        self.assertPrefix(after_prompt, shown["screen"].replace("\r\n", "\n"))
        self.assertPrefix(shown["screen"], solution)

        table, csv = self.native_check(console_texts)
        self.assertEqual(lines(shown["table"]), table)
        columns = table[2].split()
        expected = dict(zip(["PAH", "MAX_PAH", "share", "MOT", "MAX_MOT"], columns[2:7]))
        for name, text in expected.items():
            self.assertEqual(shown["figures"][name], "none" if text == "-" else text, name)
        arm = shown["figures"]["ARM"]
        if csv["ARM"] == "":
            self.assertEqual(arm, "none")
        else:
            self.assertIn(".", arm)
            decimals = len(arm.split(".")[1])
            self.assertEqual(arm, f"{float(csv['ARM']):.{decimals}f}")
        self.assertEqual([f[0] for f in shown["flags"]],
                         csv["flags"].split(";") if csv["flags"] else [])
        for name, meaning, action in shown["flags"]:
            self.assertTrue(len(meaning) > 10 and len(action) > 20, name)
        self.assertEqual(shown["noCheck"], f"no-check: {csv['no_check']}" if csv["no_check"] else "")

        self.assertTrue(shown["drawing"]["blob"])
        self.assertGreater(shown["drawing"]["width"], 0)

        name, downloaded = self.download("#report-link")
        self.assertEqual(name, "WALL1.OUT")
        self.assertEqual(mask_stamps(downloaded), mask_stamps(report))
        self.assertNotEqual(mask_stamps(downloaded), downloaded, "no stamps in the report")
        if shots:
            self.screenshots(shots)

    def test_one_problem_matches_the_programs(self):
        cases = [
            # page texts, console texts, how Solve is asked, screenshots
            (["16.375", "3.75", "18.25", "0.11", "28.0", "26.5651", "1.5"], None,
             "enter", "problem"),  # the default wall: surcharge-loss, moment-loss
            (["16.375", "0.0", "16.375", "0.11", "30.0", "0.0", "0.0"], None,
             "click", None),  # level ground, no surcharge: no flag
            ([" 16.375 ", "3.75", "18.25", "0.11", "28", "26.5651", "1.5e1"],
             ["16.375", "3.75", "18.25", "0.11", "28.0", "26.5651", "15.0"],
             "enter", None),  # a form's numbers: 28 is 28, not 0.0028
            (["16.375", "3.75", "18.25", "0.11", "0.0", "26.5651", "1.5"], None,
             "click", "no-convergence"),  # no PAH: figures that do not exist
            (["16.375", "3.75", "18.25", "0.11", "95.0", "26.5651", "1.5"], None,
             "enter", None),  # outside the domain of a thrust: no-check
        ]
        for page_texts, console_texts, by, shots in cases:
            with self.subTest(values=page_texts):
                self.check_problem(page_texts, console_texts or page_texts, by, shots)

    def test_si_values_are_converted_before_solving(self):
        texts = ["5.0", "1.2", "5.6", "17.5", "30.0", "26.5651", "70.0"]
        self.solve(texts, units="si")
        shown = self.shown()
        self.assertFalse(shown["hidden"])
        self.assertNoBadText(shown["text"])
        converted = []
        for name, unit in zip(NAMES, ["ft", "ft", "ft", "k/ft3", "deg", "deg", "ksf"]):
            match = re.fullmatch(rf"= (\S+) {re.escape(unit)}", shown["converted"][name])
            self.assertIsNotNone(match, shown["converted"][name])
            converted.append(float(match.group(1)))
        self.assertEqual(converted[4:6], [30.0, 26.5651])  # angles stay as typed
        self.assertNotEqual(converted[0], 5.0)
        # The second opinion is of the values as typed, labelled in SI.
        table, _ = self.native_check(texts, units="si")
        self.assertEqual(lines(shown["table"]), table)
        # The report is wedge's for the converted values: its echo shows them.
        _, report = self.download("#report-link")
        records = report.decode("ascii").split("\r\n")
        heading = next(i for i, r in enumerate(records) if "CHECK OF INPUT VALUES" in r)
        self.assertEqual(records[heading + 2].split(), [f"{value:.4f}" for value in converted])
        self.choose_units("us")

    def test_bad_values_are_named_beside_their_fields(self):
        good = ["16.375", "3.75", "18.25", "0.11", "28.0", "26.5651", "1.5"]
        self.solve(good)
        self.assertFalse(self.shown()["hidden"])
        cases = [
            # field texts, the fields named
            (["16.375", "3.75", "18.25", "abc", "28.0", "26.5651", "1,5"], ["GAMMA", "WSC"]),
            (["", "3.75", "18.25", "0.11", "28.0", "26.5651", "1.5"], ["YC"]),
            (["16.375", "3.75", "18.25", "0.11", "28.0.1", "26.5651", "1.5"], ["PHI"]),
        ]
        for texts, bad in cases:
            with self.subTest(texts=texts):
                self.solve(texts)
                shown = self.shown()
                self.assertTrue(shown["hidden"])
                self.assertEqual(shown["screen"], "")
                self.assertIsNone(shown["drawing"])
                self.assertEqual(sorted(shown["errors"]), sorted(bad))
                for name in bad:
                    self.assertTrue(shown["errors"][name].startswith(name + ": "))
                self.assertEqual(shown["focused"], "v-" + bad[0])
                self.assertNoBadText(shown["text"])
        self.screenshots("bad-input")
        self.solve(good)

    # ---- a file of problems ------------------------------------------------------

    def run_file(self, name, content):
        """Chooses an input file in the page and waits for its run to end;
        returns the native programs' outputs for the same file."""
        cwd = tempfile.mkdtemp(dir=self.work)
        path = os.path.join(cwd, name)
        with open(path, "w") as f:
            f.write(content)
        self.browser.evaluate("window.fileDone = new Promise((resolve) => document"
                              ".addEventListener('wedge-file-done', resolve, {once: true}))")
        self.browser.set_files("#file-input", [path])
        self.browser.evaluate("window.fileDone", await_promise=True)
        wedge = run([self.native("wedge")], cwd, f"{name}\n".encode())
        check = run([self.native("wedge-check"), name, "--csv", "native.csv"], cwd)
        with open(os.path.join(cwd, "native.csv"), "rb") as f:
            csv = f.read()
        return cwd, wedge, check, csv

    def file_shown(self):
        return self.browser.evaluate("""(() => {
            const $ = (id) => document.getElementById(id);
            return {
              state: $("file-results").dataset.state,
              summary: $("file-summary").textContent,
              stopped: $("file-stopped").hidden ? "" : $("file-stopped").textContent,
              errors: [...$("file-error-list").children].map((li) => [
                  li.querySelector(".where").textContent, li.querySelector("code").textContent]),
              rows: [...$("file-table").tBodies[0].rows].map(
                  (r) => [...r.cells].map((c) => c.textContent)),
              pages: $("page-text").textContent,
              text: pageText(),
            };
        })()""")

    def assertSameCounts(self, summary, check):
        """The page's summary counts what wedge-check's last line counts:
        problems checked, flagged, and records not read."""
        last = check.stdout.decode().splitlines()[-1]
        self.assertEqual(re.findall(r"\d+", summary), re.findall(r"\d+", last), last)

    def check_file_outputs(self, cwd, wedge, csv, report_name):
        name, report = self.download("#file-report-link")
        self.assertEqual(name, report_name)
        with open(os.path.join(cwd, report_name), "rb") as f:
            self.assertEqual(mask_stamps(report), mask_stamps(f.read()))
        name, page_csv = self.download("#file-csv-link")
        self.assertTrue(name.endswith(".csv"))
        self.assertSameCsv(page_csv, csv)

    def test_file_of_problems_matches_the_programs(self):
        values = [
            " 16.375  3.750 18.2500.110 28.00026.5651 1.500",  # flagged
            " 16.375  0.000 16.3750.110 30.000 0.0000 0.000",  # no flag
            " 16.375  3.750 18.2500.110 95.00026.5651 1.500",  # no-check
            "  16375   3750  182500110  30000 265651  1500",  # implied decimals
        ]
        records = ["FIRST WALL", values[0], "FILE1.OUT"]
        for i, record in enumerate(values[1:], 2):
            records += [f"WALL {i}", record]
        records.append("END")
        cwd, wedge, check, csv = self.run_file("WALLS.DAT", "\n".join(records) + "\n")
        self.assertEqual(wedge.returncode, 0, wedge.stderr)
        shown = self.file_shown()
        self.assertEqual(shown["state"], "done", shown["summary"])
        self.assertEqual(shown["errors"], [])
        self.assertSameCounts(shown["summary"], check)
        self.assertNoBadText(shown["text"])
        table = check.stdout.decode().splitlines()[2:-1]
        self.assertEqual(len(shown["rows"]), len(table))
        for row, native in zip(shown["rows"], table):
            columns = native.split()
            self.assertEqual(row[0], columns[1])
            self.assertEqual(row[2:4] + row[5:7], [columns[2], columns[3], columns[5], columns[6]])
            self.assertEqual(row[4], columns[4])
        self.screenshots("file")
        self.check_file_outputs(cwd, wedge, csv, "FILE1.OUT")

    def test_file_with_a_bad_record_keeps_the_others(self):
        records = ["FIRST WALL", " 16.375  3.750 18.2500.110 28.00026.5651 1.500", "FILE2.OUT",
                   "SECOND", " 16.375  3.750 18.2500.110 30.00026.5651 1.500",
                   "THIRD", " 16.375  3.750 18.2500.110 3x.00026.5651 1.500",
                   "FOURTH", " 16.375  3.750 18.2500.110 32.00026.5651 1.500",
                   "END"]
        cwd, wedge, check, csv = self.run_file("BAD.DAT", "\n".join(records) + "\n")
        self.assertNotEqual(wedge.returncode, 0)
        shown = self.file_shown()
        self.assertEqual(shown["state"], "done", shown["summary"])
        messages = check.stderr.decode().splitlines()
        self.assertEqual([e[1] for e in shown["errors"]], messages)
        self.assertTrue(shown["errors"][0][0].startswith("line 7, column "), shown["errors"])
        self.assertNotEqual(shown["stopped"], "")
        self.assertEqual(len(shown["rows"]), 3)
        self.assertSameCounts(shown["summary"], check)
        self.assertNoBadText(shown["text"])
        self.screenshots("file-error")
        self.check_file_outputs(cwd, wedge, csv, "FILE2.OUT")

    def test_file_of_several_pieces(self):
        # The worker feeds the core 64 KiB at a time: a file of three pieces
        # and more, whose flagged problems and progress span them all.
        content = many_problems(2500, seed=25)
        self.assertGreater(len(content), 2 * 64 * 1024)
        self.browser.evaluate("""(() => {
            const bar = document.getElementById("file-bar");
            window.barSeen = [];
            new MutationObserver(() => barSeen.push([bar.value, bar.max])).observe(
                bar, {attributes: true, attributeFilter: ["value", "max"]});
        })()""")
        cwd, wedge, check, csv = self.run_file("LONG.DAT", content)
        self.assertEqual(wedge.returncode, 0, wedge.stderr)
        shown = self.file_shown()
        self.assertEqual(shown["state"], "done", shown["summary"])
        self.assertSameCounts(shown["summary"], check)

        # The bar only ever moves on, through each piece, to the file's end.
        seen = self.browser.evaluate("barSeen")
        self.assertEqual(seen[-1], [len(content), len(content)], seen)
        self.assertEqual(seen, sorted(seen, key=lambda s: s[0] / s[1]))
        self.assertGreaterEqual(len({value for value, _ in seen if 0 < value}), 3, seen)

        # Only flagged: every page, first to last, against wedge-check's flags.
        flagged = [(row["problem"], " ".join(row["flags"].split(";")) +
                    (f" ({row['no_check']})" if row["no_check"] else ""))
                   for row in csv_module.DictReader(io.StringIO(csv.decode())) if row["flags"]]
        self.assertGreater(len(flagged), 200)
        self.assertLess(len(flagged), 2500)
        self.browser.click("#only-flagged")
        listed = []
        while True:
            page = self.file_shown()["rows"]
            listed += [(row[0], row[-1]) for row in page]
            if self.browser.evaluate("document.getElementById('page-next').disabled"):
                break
            self.browser.click("#page-next")
        self.assertEqual(listed, flagged)
        self.assertEqual(self.file_shown()["pages"],
                         f"rows {len(flagged) - (len(flagged) - 1) % 50} to {len(flagged)} "
                         f"of {len(flagged)}")
        self.browser.click("#only-flagged")
        self.check_file_outputs(cwd, wedge, csv, "LONG.OUT")

    def test_downloads_only_what_the_browser_kept(self):
        # The same file through a page whose worker meets each kind of
        # storage: every output offered is whole, and one the browser did
        # not keep has no link but a word on what to do.
        content = many_problems(6000, seed=26)
        cwd, wedge, check, native_csv = self.run_file("MANY.DAT", content)
        with open(os.path.join(cwd, "LONG.OUT"), "rb") as f:
            native_report = f.read()
        # Between the CSV (with its wall figures) and the report.
        limit = 4 * 2**20
        self.assertGreater(len(native_report), 8 * 2**20)  # two Blob parts of the worker
        self.assertLess(len(native_csv), limit)
        cases = [
            # folder, stand-ins before the worker, the report kept
            ("blobs", NO_PRIVATE_STORAGE, True),
            ("blobs-refused", NO_PRIVATE_STORAGE + BLOBS_REFUSED_PAST, False),
            ("files-full", FILES_FULL_PAST, False),
        ]
        root = tempfile.mkdtemp(dir=self.work)
        for folder, shim, _ in cases:
            shutil.copytree(WEB_DIR, os.path.join(root, folder))
            with open(os.path.join(root, folder, "worker.js"), "r+") as f:
                worker = f.read()
                f.seek(0)
                f.write(shim.replace("LIMIT", str(limit)) + worker)
        path = os.path.join(cwd, "MANY.DAT")
        downloads = os.path.join(self.work, "kept-downloads")
        os.mkdir(downloads)
        with StaticServer(root) as server, Browser(downloads) as browser:
            for folder, _, report_kept in cases:
                with self.subTest(storage=folder):
                    browser.navigate(f"{server.origin}/{folder}/index.html")
                    browser.wait_for("document.body && document.body.dataset.ready === 'yes'")
                    browser.evaluate("window.fileDone = new Promise((resolve) => document"
                                     ".addEventListener('wedge-file-done', resolve, "
                                     "{once: true}))")
                    browser.set_files("#file-input", [path])
                    browser.evaluate("window.fileDone", await_promise=True)
                    shown = browser.evaluate("""(() => {
                        const shown = (id) => document.getElementById(id).offsetParent !== null;
                        const note = document.getElementById("file-too-large");
                        return {report: shown("file-report-link"), csv: shown("file-csv-link"),
                                note: note.hidden ? "" : note.textContent,
                                summary: document.getElementById("file-summary").textContent};
                    })()""")
                    self.assertSameCounts(shown["summary"], check)
                    self.assertEqual(shown["report"], report_kept)
                    self.assertTrue(shown["csv"])
                    if report_kept:
                        self.assertEqual(shown["note"], "")
                        _, report = self.download_from(browser, "#file-report-link")
                        self.assertEqual(mask_stamps(report), mask_stamps(native_report))
                    else:
                        self.assertRegex(shown["note"], r"^The report LONG\.OUT is too large for "
                                         r"this browser to keep: .* Run wedge on this file")
                        self.assertNotIn("CSV", shown["note"])
                        for width in WIDTHS_SHOT:
                            browser.screenshot(
                                os.path.join(OUTPUT_DIR, f"page-{folder}-{width}.png"), width)
                    _, csv = self.download_from(browser, "#file-csv-link")
                    self.assertSameCsv(csv, native_csv)
            self.assertEqual([url for url in browser.requests
                              if not url.startswith((server.origin, "blob:" + server.origin))],
                             [])

    def test_a_run_in_another_tab_leaves_the_downloads_whole(self):
        # Each run's outputs are files of the origin's private storage, which
        # every tab of the page shares; a run in a second tab must not take
        # away the files the first still offers.
        content = many_problems(1500, seed=27)
        cwd, wedge, check, csv = self.run_file("FIRST.DAT", content)
        self.assertEqual(self.file_shown()["state"], "done")
        browser = self.browser
        first = browser.session
        target = browser.send("Target.createTarget", url="about:blank")["targetId"]
        try:
            browser.session = browser.send("Target.attachToTarget", targetId=target,
                                           flatten=True)["sessionId"]
            for method in ("Page.enable", "Runtime.enable", "DOM.enable"):
                browser.send(method, session=browser.session)
            browser.navigate(self.server.origin + "/index.html")
            browser.wait_for("document.body && document.body.dataset.ready === 'yes'")
            self.run_file("SECOND.DAT", many_problems(200, seed=28))
            self.assertEqual(browser.evaluate(
                "document.getElementById('file-results').dataset.state"), "done")
        finally:
            browser.session = first
            browser.send("Target.closeTarget", targetId=target)
        self.check_file_outputs(cwd, wedge, csv, "LONG.OUT")

    @staticmethod
    def download_from(browser, selector):
        known = set(browser.downloads)
        browser.evaluate(f"document.querySelector({json.dumps(selector)}).click()")
        return browser.wait_download(known)

    # ---- what a user reads: labels, names, stamps, counts ---------------------

    def native_units(self, units):
        """The unit labels of wedge-check's table heading, by column."""
        values = "16.375 3.75 18.25 0.11 28 26.5651 1.5"
        table = run([self.native("wedge-check"), "--values", values, "--units", units],
                    self.work).stdout.decode().splitlines()
        return dict(zip(table[0].split()[2:7], table[1].split()))

    def labels_shown(self):
        return self.browser.evaluate("""(() => ({
            figures: Object.fromEntries([...document.getElementById("figures").tBodies[0].rows]
                .map((r) => [r.cells[0].firstChild.textContent, r.cells[2].textContent])),
            table: Object.fromEntries([...document.querySelectorAll("#file-table thead th")]
                .map((th) => [th.firstChild.textContent.trim(),
                              th.querySelector(".u") ? th.querySelector(".u").textContent : ""])),
            fields: Object.fromEntries([...document.querySelectorAll("#problem-form .unit")]
                .map((u) => [u.id.slice(2), u.textContent])),
            answerUnits: document.getElementById("answer-units").hidden ? ""
                : document.getElementById("answer-units").textContent,
            kept: document.getElementById("units-kept").hidden ? ""
                : document.getElementById("units-kept").textContent,
            fileUnits: document.getElementById("file-units").textContent,
            drawing: (document.querySelector("#drawing img") || {}).src || "",
        }))()""")

    def assertUnitsOf(self, shown, units, what):
        """The five figures' labels as wedge-check gives them in `units`;
        ARM in the length of the same units."""
        native = self.native_units(units)
        self.assertEqual({k: shown[k] for k in native}, native, what)
        if "ARM" in shown:
            self.assertEqual(shown["ARM"], {"us": "ft", "si": "m"}[units], what)

    def test_labels_stay_with_the_units_an_answer_was_made_in(self):
        default = ["16.375", "3.75", "18.25", "0.11", "28.0", "26.5651", "1.5"]
        walls = "\n".join(["FIRST", " 16.375  3.750 18.2500.110 28.00026.5651 1.500",
                           "UNITS.OUT", "SECOND", " 16.375  0.000 16.3750.110 30.000 0.0000 0.000",
                           "END"]) + "\n"
        for first, then in (("us", "si"), ("si", "us")):
            with self.subTest(run_in=first):
                self.solve(default, units=first)
                self.run_file("UNITS.DAT", walls)
                shown = self.labels_shown()
                self.assertUnitsOf(shown["figures"], first, "the answer")
                self.assertUnitsOf(shown["table"], first, "the file's table")
                self.assertEqual(shown["answerUnits"], "")
                self.assertIn(f"in {first.upper()} units, as the file was run.",
                              shown["fileUnits"])
                self.choose_units(then)
                after = self.labels_shown()
                self.assertEqual(after["figures"], shown["figures"])
                self.assertEqual(after["table"], shown["table"])
                self.assertEqual(after["drawing"], shown["drawing"])
                self.assertEqual(after["fields"]["YC"], {"us": "ft", "si": "m"}[then])
                self.assertIn(f"solved in {first.upper()} units", after["answerUnits"])
                self.assertIn(f"run it in {then.upper()} units", after["fileUnits"])
                self.assertIn("kept as typed", after["kept"])
                # The fields hold what was typed, under the new labels.
                self.assertEqual(self.browser.evaluate(
                    "document.getElementById('v-YC').value"), "16.375")
                if then == "si":
                    self.screenshots("units-switched")
        self.choose_units("us")

    def test_form_reads_numbers_as_a_form_does(self):
        # PHI in SI: an angle is shown as read beside its field.
        good = ["5.0", "1.2", "5.6", "17.5", "30.0", "26.5651", "70.0"]
        cases = [("+1.5", "1.5"), ("1.5e1", "15"), ("30.", "30"), (".5e2", "50"),
                 ("1e+1", "10"), ("1e", None), ("e5", None), ("+-1", None), ("1 e1", None)]
        for text, read in cases:
            with self.subTest(text=text):
                self.solve(good[:4] + [text] + good[5:], units="si")
                shown = self.shown()
                if read is None:
                    self.assertTrue(shown["hidden"])
                    self.assertEqual(list(shown["errors"]), ["PHI"])
                else:
                    self.assertEqual(shown["errors"], {})
                    self.assertEqual(shown["converted"]["PHI"], f"= {read} deg")
        self.choose_units("us")

    def test_yc_0_gives_the_default_problem_in_both_halves(self):
        # Whatever else is typed, and in either units: wedge's default wall.
        default = ["16.375", "3.75", "18.25", str(single(0.11)), "28",
                   str(single(26.5651)), "1.5"]
        table, _ = self.native_check(default)
        screen, report = self.native_keyboard(["0.0", "1.0", "2.0", "0.12", "34.0", "0.0", "0.0"],
                                              "WALL1.OUT")
        solution = screen.split(" ENTER OUTPUT FILE NAME:\r\n", 1)[1].replace("\r\n", "\n")
        for units in ("us", "si"):
            with self.subTest(units=units):
                self.solve(["0", "1", "2", "0.12", "34", "0", "0"], units=units,
                           report_name="WALL1.OUT")
                shown = self.shown()
                self.assertEqual(lines(shown["table"]), table)
                self.assertPrefix(solution, shown["screen"].replace("\r\n", "\n"))
                self.assertIn("YC 0 gives the program's default problem", shown["text"])
                self.assertEqual(shown["converted"]["YC"], "= 16.375 ft")
                self.assertUnitsOf(self.labels_shown()["figures"], "us", "default problem")
                _, downloaded = self.download("#report-link")
                self.assertEqual(mask_stamps(downloaded), mask_stamps(report))
                if units == "si":
                    self.screenshots("default-problem")
        self.choose_units("us")

    def fix_clock(self, stamp):
        """The page's clock stands at `stamp` (year, month, day, hour,
        minute, second) until the page is reloaded."""
        self.browser.evaluate(f"""(() => {{
            const Real = window.RealDate || Date;
            window.RealDate = Real;
            window.Date = class extends Real {{
              constructor(...a) {{ if (a.length) super(...a); else super(...{json.dumps(stamp)}); }}
            }};
        }})()""")

    def test_download_names_and_stamps(self):
        # Months count from 0 in JavaScript's Date.
        self.fix_clock([2027, 0, 2, 10, 22, 37])
        try:
            self.solve(["16.375", "3.75", "18.25", "0.11", "28.0", "26.5651", "1.5"],
                       report_name="  WALL2.OUT   ")
            name, report = self.download("#report-link")
            self.assertEqual(name, "WALL2.OUT")
            self.assertEqual(self.browser.evaluate(
                "document.getElementById('report-link').textContent"),
                "Download the report WALL2.OUT")
            self.assertEqual(stamps(report), (b"02-JAN-27", b"10:22:37"))
            record = " 16.375  3.750 18.2500.110 28.00026.5651 1.500"
            for input_name, csv_name in (("BIG.DAT", "BIG.csv"), ("walls", "walls.csv"),
                                         ("my.walls.dat", "my.walls.csv")):
                with self.subTest(input=input_name):
                    cwd, wedge, check, csv = self.run_file(
                        input_name, f"TITLE\n{record}\nFILE3.OUT     \nEND\n")
                    written = [n for n in os.listdir(cwd) if n.startswith("FILE3")]
                    self.assertEqual(written, ["FILE3.OUT"])
                    name, page_report = self.download("#file-report-link")
                    self.assertEqual(name, written[0])
                    self.assertEqual(stamps(page_report), (b"02-JAN-27", b"10:22:37"))
                    name, _ = self.download("#file-csv-link")
                    self.assertEqual(name, csv_name)
        finally:
            self.browser.evaluate("window.Date = window.RealDate || Date")

    def test_file_table_flags_errors_and_counts_read_as_the_programs(self):
        good = " 16.375  3.750 18.2500.110 28.00026.5651 1.500"  # two flags
        records = ["FIRST", good, "FILE4.OUT",
                   "LEVEL", " 16.375  0.000 16.3750.110 30.000 0.0000 0.000",
                   "BAD", " 16.375  3.750 18.2500.110 3x.00026.5651 1.500",
                   "NO CHECK", " 16.375  3.750 18.2500.110 95.00026.5651 1.500",
                   "BAD AGAIN", "  abc"]
        # Past the first 64 KiB piece, so that lines are counted across pieces.
        for i in range(1500):
            records += [f"WALL {i}", good]
        records += ["LAST BAD", " 16.375  3.750 18.2500.110 28.00026.5651 1.5x0", "END"]
        cwd, wedge, check, csv = self.run_file("FLAGS.DAT", "\n".join(records) + "\n")
        shown = self.file_shown()
        self.assertSameCounts(shown["summary"], check)
        native = [dict(zip(csv.decode().split("\r\n")[0].split(","), row.split(",")))
                  for row in csv.decode().split("\r\n")[1:] if row]
        self.assertEqual(shown["pages"], f"rows 1 to 50 of {len(native)}")
        for row, want in zip(shown["rows"], native):
            flags = " ".join(want["flags"].split(";")) if want["flags"] else "none"
            if want["no_check"]:
                flags += f" ({want['no_check']})"
            self.assertEqual((row[0], row[-1]), (want["problem"], flags))
        # Each error's place is the one its own message names.
        self.assertEqual(len(shown["errors"]), 3)
        for where, message in shown["errors"]:
            place = re.match(r"wedge-check: FLAGS\.DAT:(\d+): column (\d+): ", message)
            self.assertIsNotNone(place, message)
            self.assertEqual(where, f"line {place[1]}, column {place[2]}: ")
        self.assertEqual([m for _, m in shown["errors"]], check.stderr.decode().splitlines())

    # ---- stopped and replaced runs ---------------------------------------------

    def big_file(self, problems):
        records = ["FIRST", " 16.375  3.750 18.2500.110 28.00026.5651 1.500", "FILE5.OUT"]
        for i in range(2, problems + 1):
            phi = 20 + i % 15
            records += [f"WALL {i}", f" 16.375  3.750 18.2500.110 {phi:2d}.00026.5651 1.500"]
        return records

    def choose_file(self, name, content):
        path = os.path.join(tempfile.mkdtemp(dir=self.work), name)
        with open(path, "w") as f:
            f.write(content)
        self.browser.set_files("#file-input", [path])

    def leaving_is_asked(self):
        return self.browser.evaluate("""(() => {
            const e = new Event("beforeunload", {cancelable: true});
            window.dispatchEvent(e);
            return e.defaultPrevented;
        })()""")

    def test_stop_offers_the_problems_done(self):
        records = self.big_file(60000)
        self.browser.evaluate("window.fileDone = new Promise((resolve) => document"
                              ".addEventListener('wedge-file-done', resolve, {once: true}))")
        self.choose_file("MANY.DAT", "\n".join(records) + "\n")
        self.browser.wait_for("/^[1-9]/.test(document.getElementById('file-progress-text')"
                              ".textContent)")
        self.assertTrue(self.leaving_is_asked())
        self.browser.click("#file-stop")
        self.browser.evaluate("window.fileDone", await_promise=True)
        self.assertFalse(self.leaving_is_asked())
        shown = self.file_shown()
        self.assertEqual(shown["state"], "stopped", shown["summary"])
        done = int(re.match(r"Stopped after (\d+) problems", shown["summary"])[1])
        self.assertLess(done, 60000)
        self.assertEqual(shown["pages"], f"rows 1 to 50 of {done}")
        self.screenshots("stopped")
        # What was done is what the programs give for the file cut after
        # those problems.
        cut = records[:3 + 2 * (done - 1)]
        cwd = tempfile.mkdtemp(dir=self.work)
        with open(os.path.join(cwd, "MANY.DAT"), "w") as f:
            f.write("\n".join(cut) + "\n")
        run([self.native("wedge")], cwd, b"MANY.DAT\n")
        check = run([self.native("wedge-check"), "MANY.DAT", "--csv", "native.csv"], cwd)
        self.assertSameCounts(shown["summary"], check)
        with open(os.path.join(cwd, "native.csv"), "rb") as f:
            native_csv = f.read()
        self.check_file_outputs(cwd, None, native_csv, "FILE5.OUT")

    def test_a_replaced_run_never_speaks_for_the_new_one(self):
        self.browser.evaluate("""(() => {
            const Real = window.RealWorker || Worker;
            window.RealWorker = Real;
            window.workers = [];
            window.Worker = class extends Real {
              constructor(...a) { super(...a); window.workers.push(this); }
            };
        })()""")
        try:
            self.choose_file("MANY.DAT", "\n".join(self.big_file(60000)) + "\n")
            self.browser.wait_for("/^[1-9]/.test(document.getElementById('file-progress-text')"
                                  ".textContent)")
            cwd, wedge, check, csv = self.run_file("WALLS.DAT", "\n".join([
                "FIRST", " 16.375  0.000 16.3750.110 30.000 0.0000 0.000", "FILE6.OUT",
                "END"]) + "\n")
            before = self.file_shown()
            self.assertSameCounts(before["summary"], check)
            self.assertEqual(before["state"], "done")
            # Late words from the first run's worker, as if they were still on their way.
            self.browser.evaluate("""(() => {
                const old = window.workers[0];
                old.dispatchEvent(new MessageEvent("message", {data: {type: "failed",
                    reason: "late"}}));
                old.dispatchEvent(new MessageEvent("message", {data: {type: "progress",
                    rows: ['["9","late","1","1","1","1","1","1","",""]'], flagged: [],
                    errors: [], loaded: 1, total: 2}}));
                old.dispatchEvent(new ErrorEvent("error", {message: "late"}));
            })()""")
            self.assertEqual(self.file_shown(), before)
            self.check_file_outputs(cwd, wedge, csv, "FILE6.OUT")
        finally:
            self.browser.evaluate("window.Worker = window.RealWorker || Worker")

    # ---- keyboard ---------------------------------------------------------------

    def test_keyboard_reaches_every_field_in_order(self):
        # Tab from the page's heading: the help link, the units, then the
        # fields in order and Solve, each with a visible focus ring.
        self.browser.click("h1")
        stops = []
        for _ in range(12):
            self.browser.press("Tab")
            stops.append(self.browser.evaluate(
                "(() => { const el = document.activeElement;"
                " return [el.id || el.tagName, getComputedStyle(el).outlineStyle]; })()"))
        ids = [stop[0] for stop in stops]
        wanted = [f"v-{name}" for name in NAMES] + ["title", "report-name", "solve"]
        self.assertEqual(ids[:2], ["A", "INPUT"])
        self.assertEqual(ids[2:2 + len(wanted)], wanted)
        self.assertEqual([stop for stop in stops if stop[1] == "none"], [])

    # ---- what an engineer reads ---------------------------------------------------

    def open_in_frame(self, url):
        """Loads `url` of the page's origin into a frame of the page and waits
        for it and its images; returns whether it loaded as a page."""
        return self.browser.evaluate(f"""new Promise((resolve) => {{
            document.getElementById("test-frame")?.remove();
            const frame = document.createElement("iframe");
            frame.id = "test-frame";
            frame.style.width = "1200px";
            frame.addEventListener("load", () => {{
              const images = [...frame.contentDocument.images];
              Promise.all(images.map((img) => img.decode().catch(() => null)))
                  .then(() => resolve(frame.contentDocument.contentType === "text/html"));
            }}, {{once: true}});
            frame.src = {json.dumps(url)};
            document.body.appendChild(frame);
        }})""", await_promise=True)

    def close_frame(self):
        self.browser.evaluate("document.getElementById('test-frame')?.remove()")

    def help_flags(self):
        """The help page's flags: name, when it fires, and its texts by class."""
        self.assertTrue(self.open_in_frame("help.html"))
        try:
            return self.browser.evaluate("""(() => {
                const doc = document.getElementById("test-frame").contentDocument;
                return [...doc.querySelectorAll("dl.flag-list dd")].map((dd) => {
                  const dt = dd.previousElementSibling;
                  const texts = {};
                  for (const p of dd.querySelectorAll("p")) texts[p.className] = p.textContent;
                  return {name: dd.dataset.flag, dt: dt.querySelector("code").textContent,
                          when: dt.querySelector(".when").textContent, texts: texts};
                });
            })()""")
        finally:
            self.close_frame()

    def element_tops(self, ids):
        return self.browser.evaluate(f"""Object.fromEntries({json.dumps(ids)}.map(
            (id) => [id, document.getElementById(id).getBoundingClientRect().top
                         + window.scrollY]))""")

    def cues_shown(self, ids=("screen-cue", "drawing-cue", "file-table-cue")):
        """Whether each cue of `ids` shows: those of a problem's answer and of
        a file's table by default."""
        return self.browser.evaluate(f"""Object.fromEntries({json.dumps(list(ids))}.map(
            (id) => [id, !document.getElementById(id).hidden]))""")

    def test_phone_shows_the_answer_first_and_says_what_scrolls_sideways(self):
        texts = ["16.375", "3.75", "18.25", "0.11", "28.0", "26.5651", "1.5"]
        records = ["FIRST WALL", console_line(texts), "PHONE.OUT", "END"]
        try:
            self.browser.set_width(360)
            self.solve(texts)
            tops = self.element_tops(["figures", "flags", "screen", "drawing"])
            self.assertLess(tops["figures"], tops["screen"], tops)
            self.assertLess(tops["flags"], tops["screen"], tops)
            self.run_file("PHONE.DAT", "\n".join(records) + "\n")
            self.assertEqual(self.cues_shown(), {"screen-cue": True, "drawing-cue": True,
                                                 "file-table-cue": True})
            self.screenshots("answer-first")
            # Wide enough for all of it: no cue, and the answer still first.
            self.browser.set_width(1280)
            self.browser.wait_for("document.getElementById('drawing-cue').hidden")
            self.assertEqual(self.cues_shown(), {"screen-cue": False, "drawing-cue": False,
                                                 "file-table-cue": False})
            tops = self.element_tops(["figures", "screen"])
            self.assertLessEqual(tops["figures"], tops["screen"], tops)
        finally:
            self.browser.set_width(1280)

    def test_each_block_says_its_units_and_conversions_show_six_digits(self):
        texts = ["5.0", "1.2", "5.6", "17.5", "30.0", "26.5651", "70.0"]
        cases = [
            # units, values, the second opinion's units and labels: force,
            # moment, length, pressure
            ("us", texts, "US", ["k/ft", "k-ft/ft", "ft", "ksf"]),
            # YC 0: the program's default problem, in its units
            ("si", ["0"] + texts[1:], "US", ["k/ft", "k-ft/ft", "ft", "ksf"]),
            ("si", texts, "SI", ["kN/m", "kN-m/m", "m", "kPa"]),
        ]
        for units, values, system, (force, moment, length, pressure) in cases:
            with self.subTest(units=units, YC=values[0]):
                self.solve(values, units=units)
                notes = self.browser.evaluate("""Object.fromEntries(
                    ["screen-units", "opinion-units", "drawing-units"].map(
                        (id) => [id, document.getElementById(id).textContent]))""")
                # The screen lines and the report are the program's, in its
                # units, whatever was chosen.
                self.assertIn("ft, k/ft3, deg and ksf", notes["screen-units"])
                self.assertIn("PAH in k/ft, MOT in k-ft/ft", notes["screen-units"])
                self.assertEqual(
                    notes["opinion-units"],
                    f"In {system} units: PAH and MAX_PAH in {force}, "
                    f"MOT and MAX_MOT in {moment}, ARM in {length}.")
                self.assertEqual(
                    notes["drawing-units"],
                    f"Labelled in {system} units: lengths in {length}, thrusts in {force}, "
                    f"pressures in {pressure}.")
                # The table as wedge-check prints it carries the same labels.
                table = self.shown()["table"]
                self.assertIn(force, table)
                self.assertIn(moment, table)
        converted = self.browser.evaluate("""[...document.querySelectorAll(".converted")].map(
            (o) => [o.textContent, o.title])""")
        _, report = self.download("#report-link")
        records = report.decode("ascii").split("\r\n")
        heading = next(i for i, r in enumerate(records) if "CHECK OF INPUT VALUES" in r)
        echoed = records[heading + 2].split()
        for (text, title), echo, name in zip(converted, echoed, NAMES):
            shown = re.fullmatch(r"= (\S+) \S+", text)
            exact = re.fullmatch(r"solved as (\S+) \S+", title)
            self.assertIsNotNone(shown, text)
            self.assertIsNotNone(exact, title)
            digits = re.sub(r"e.*|[-.]", "", shown.group(1)).lstrip("0")
            self.assertLessEqual(len(digits), 6, f"{name}: {text}")
            self.assertEqual(shown.group(1), f"{float(exact.group(1)):.6g}", name)
            # What wedge solved and echoes is the exact conversion.
            self.assertEqual(echo, f"{float(exact.group(1)):.4f}", name)
        self.assertEqual(float(re.search(r"solved as (\S+)", converted[0][1]).group(1)),
                         5.0 / 0.3048)
        self.screenshots("si-units")
        self.choose_units("us")

    def test_form_guidance_is_the_forms_own(self):
        help_texts = {flag["name"]: flag["texts"] for flag in self.help_flags()}
        cases = [
            # values, the flags that fire
            (["16.375", "10.0", "30.0", "0.11", "25.0", "53.7", "0.0"], "unstable-slope"),
            (["16.375", "3.75", "18.25", "0.11", "0.0", "26.5651", "1.5"], "no-convergence"),
            (["16.375", "3.75", "18.25", "0.11", "95.0", "26.5651", "1.5"], "no-check"),
            (["16.375", "0.0", "16.375", "0.11", "30.0", "0.0", "1e308"], "no-check"),
        ]
        for texts, flag in cases:
            with self.subTest(values=texts):
                self.solve(texts)
                shown = {name: (meaning, action) for name, meaning, action in self.shown()["flags"]}
                self.assertIn(flag, shown)
                for name, (meaning, action) in shown.items():
                    self.assertEqual([meaning, action], form_guide(help_texts[name]), name)
                    for word in ("column", "blank"):
                        self.assertNotIn(word, meaning + action, name)
        # The file's own texts do speak of columns where a flag needs them.
        self.assertIn("column", help_texts["unstable-slope"]["action"])

    def test_help_page_lists_every_flag_with_the_programs_texts(self):
        help_text = run([self.native("wedge-check"), "--help"], self.work).stdout.decode()
        listed = help_text.split("Flags (", 1)[1].split("\n")[1:]
        programs = [line.split(None, 1) for line in listed if line.startswith("  ")]
        self.assertEqual(len(programs), 8)
        flags = self.help_flags()
        self.assertEqual([[f["dt"], f["when"]] for f in flags], programs)
        self.assertEqual([f["name"] for f in flags], [name for name, _ in programs])
        for flag in flags:
            self.assertGreater(len(flag["texts"].get("meaning", "")), 20, flag["name"])
            self.assertTrue(flag["texts"].get("action", "").startswith("What to do"))

    def test_documents_are_pages_reachable_from_the_page(self):
        docs = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs")
        self.assertTrue(self.browser.evaluate(
            "[...document.links].some((a) => a.getAttribute('href') === 'help.html')"))
        self.assertTrue(self.open_in_frame("help.html"))
        links = self.browser.evaluate("""[...document.getElementById("test-frame")
            .contentDocument.links].map((a) => a.getAttribute("href"))""")
        for name in ("method", "verification"):
            with self.subTest(document=name):
                self.assertIn(f"{name}.html", links)
                with open(os.path.join(docs, f"{name}.md"), encoding="utf-8") as f:
                    markdown = f.read()
                self.assertTrue(self.open_in_frame(f"{name}.html"))
                page = self.browser.evaluate("""(() => {
                    const doc = document.getElementById("test-frame").contentDocument;
                    return {
                      h1: doc.querySelector("h1") ? doc.querySelector("h1").textContent : "",
                      tables: doc.querySelectorAll("table").length,
                      cells: [...doc.querySelectorAll("tr")].map((r) => r.cells.length),
                      images: [...doc.images].map((i) => [i.getAttribute("src"), i.naturalWidth]),
                      links: [...doc.links].map((a) => a.getAttribute("href")),
                    };
                })()""")
                self.assertEqual(page["h1"],
                                 re.search(r"^# (.+)$", markdown, re.M).group(1).replace("`", ""))
                self.assertEqual(len(page["images"]), markdown.count("!["))
                for src, width in page["images"]:
                    self.assertGreater(width, 0, src)
                if re.search(r"^\|.*\|$", markdown, re.M):
                    self.assertGreater(page["tables"], 0)
                # Every row of every table, with its cells: the page leaves
                # out the end tags that HTML makes optional.
                self.assertEqual(page["cells"], [
                    len(re.split(r"(?<!\\)\|", line.strip().strip("|")))
                    for line in markdown.splitlines()
                    if line.startswith("|") and not re.match(r"^\|[-: |]+\|?$", line)])
                # Every link within the site leads to a file the page ships.
                local = [link.split("#")[0] for link in page["links"]
                         if not link.startswith(("#", "https://", "http://"))]
                self.assertEqual([link for link in local
                                  if not os.path.isfile(os.path.join(WEB_DIR, link))], [])
        self.close_frame()
        total = sum(os.path.getsize(os.path.join(folder, f))
                    for folder, _, files in os.walk(WEB_DIR) for f in files)
        self.assertLess(total, 1_000_000, "the page's files together")

    def test_plain_words_for_a_too_large_value_and_for_wedges_stop(self):
        self.solve(["1e309", "3.75", "18.25", "0.11", "28.0", "26.5651", "1.5"])
        error = self.shown()["errors"]["YC"]
        self.assertEqual(error, "YC: too large: '1e309' is beyond the largest value the "
                                "program holds, 1.7976931348623157e+308")
        records = ["FIRST WALL", " 16.375  3.750 18.2500.110 28.00026.5651 1.500", "STOP.OUT",
                   "SECOND", " 16.375  3.750 18.2500.110 30.00026.5651 1.500",
                   "THIRD", " 16.375  3.750 18.2500.110 3x.00026.5651 1.500", "END"]
        cwd, wedge, _, _ = self.run_file("STOP.DAT", "\n".join(records) + "\n")
        stop = self.browser.evaluate("""[document.getElementById("file-stopped-why").textContent,
            document.getElementById("file-stopped-line").textContent]""")
        native = wedge.stderr.decode().splitlines()[0]
        self.assertEqual(stop[1], native.replace(os.path.join(os.path.realpath(cwd), ""), ""))
        self.assertTrue(stop[0].startswith(
            "wedge stops at the value record of problem 3, whose values do not read as "
            "numbers, and its report holds the 2 problems solved before it."), stop[0])
        self.assertNotIn("forrtl", stop[0])

    # ---- a wall as drawn -------------------------------------------------------

    # The wall the form opens with, as its fields hold it.
    WALL_FIELDS = {"height": "16.375", "batter": "0", "wall_friction": "17.5",
                   "unit_weight": "0.11", "saturated_unit_weight": "",
                   "friction_angle": "28"}
    # The critical plane tops a smooth maximum: a last bit of the thrust in
    # the browser's libm moves it by about the square root of a double's
    # precision (tests/web/core_test.js measures it).
    PLANE_COLUMNS = ("PLANE", "PLANE_X", "PLANE_Y")

    def type_at(self, selector, text):
        """Types `text` into the input `selector`, replacing what it holds."""
        self.browser.evaluate(f"""(() => {{
            const input = document.querySelector({json.dumps(selector)});
            input.focus();
            input.select();
        }})()""")
        if text:
            self.browser.insert_text(text)
        else:
            self.browser.evaluate("document.activeElement.value = ''")

    def wall_rows(self, kind):
        return self.browser.evaluate(f"""[...document.querySelectorAll(
            "#w-{kind} .wall-row")].map((r) => [...r.querySelectorAll("input")].map(
                (i) => i.value))""")

    def set_wall_rows(self, kind, rows):
        """Removes the rows of `kind` with their buttons and adds `rows`."""
        while self.wall_rows(kind):
            self.browser.click(f"#w-{kind} .wall-row .remove-row")
        for number, texts in enumerate(rows, 1):
            self.browser.click(f"#w-{kind} .add-row")
            for i, text in enumerate(texts):
                self.type_at(f"#w-{kind} .wall-row:nth-child({number}) "
                             f".row-value:nth-of-type({i + 1}) input", text)
        self.assertEqual(self.wall_rows(kind), [list(r) for r in rows])

    def set_wall(self, units="US", fields=None, ground=(), strips=(), lines_=(), water=None,
                 seismic=None, title="", file_name="wall.toml"):
        self.browser.evaluate(
            f"document.querySelector('input[name=wall-units][value={units}]').click()")
        for key, text in dict(self.WALL_FIELDS, **(fields or {})).items():
            self.type_at("#w-" + key, text)
        self.set_wall_rows("ground", ground)
        self.set_wall_rows("strip", strips)
        self.set_wall_rows("line", lines_)
        for part, values in (("water", water), ("seismic", seismic)):
            ticked = self.browser.evaluate(f"document.getElementById('w-{part}').checked")
            if ticked != (values is not None):
                self.browser.click(f"#w-{part}")
            for key, text in (values or {}).items():
                self.type_at("#w-" + key, text)
        self.type_at("#w-title", title)
        self.type_at("#w-file-name", file_name)

    def solve_wall(self):
        """Solves the wall with Enter in its height field."""
        self.browser.evaluate("document.getElementById('status').textContent = ''")
        self.browser.evaluate("document.getElementById('w-height').focus()")
        self.browser.press("Enter")
        self.browser.wait_for("document.getElementById('status').textContent !== ''")
        self.browser.wait_for("[...document.querySelectorAll('#wall-drawing img')]"
                              ".every((img) => img.complete)")
        return self.browser.evaluate("""(() => {
            const $ = (id) => document.getElementById(id);
            const img = document.querySelector("#wall-drawing img");
            const errors = [...$("wall-form").querySelectorAll(".field-error")]
                .filter((p) => !p.hidden).map((p) => [
                    p.parentElement.dataset.key || p.parentElement.id ||
                    p.parentElement.className, p.textContent]);
            return {
              status: $("status").textContent,
              hidden: $("wall-results").hidden,
              table: $("wall-check-table").textContent,
              figures: [...$("wall-figures").tBodies[0].rows].map((r) => [
                  r.cells[0].firstChild.textContent, r.cells[1].textContent,
                  r.cells[2].textContent, r.cells[0].querySelector(".meaning").textContent]),
              flags: [...document.querySelectorAll("#wall-flags li:not(.no-flag)")].map(
                  (li) => li.querySelector(".flag-name").textContent),
              noCheck: $("wall-no-check").hidden ? "" : $("wall-no-check").textContent,
              drawing: img ? {blob: img.src.startsWith("blob:"), width: img.naturalWidth} : null,
              errors: errors,
              invalid: [...document.querySelectorAll('#wall-form [aria-invalid="true"]')].map(
                  (i) => i.id || i.closest(".wall-row").parentElement.parentElement.id),
              text: pageText(),
            };
        })()""")

    def wall_toml(self, units, title, fields, ground=(), strips=(), lines_=(), water=None,
                  seismic=None):
        """The wall file of a wall, written here by hand."""
        f = dict(self.WALL_FIELDS, **fields)
        friction = '"slope"' if f["wall_friction"] == "slope" else f["wall_friction"]
        text = [f'units = "{units}"', "[[wall]]", f"title = {json.dumps(title)}",
                f"height = {f['height']}", f"batter = {f['batter']}",
                f"wall_friction = {friction}", "[wall.soil]",
                f"unit_weight = {f['unit_weight']}", f"friction_angle = {f['friction_angle']}"]
        if f["saturated_unit_weight"]:
            text.append(f"saturated_unit_weight = {f['saturated_unit_weight']}")
        if ground:
            text += ["[wall.ground]",
                     "points = [" + ", ".join(f"[{x}, {y}]" for x, y in ground) + "]"]
        for a, b, p in strips:
            text += ["[[wall.strip]]", f"from = {a}", f"to = {b}", f"pressure = {p}"]
        for a, p in lines_:
            text += ["[[wall.line]]", f"at = {a}", f"load = {p}"]
        if water:
            text += ["[wall.water]", f"depth = {water['water_depth']}"]
        if seismic:
            text += ["[wall.seismic]", f"kh = {seismic['kh']}", f"kv = {seismic['kv']}"]
        return "\n".join(text) + "\n"

    def native_walls(self, name, text, *options):
        """wedge-check on the wall file `name` holding `text`, in a folder of
        its own: its table, CSV, drawings and messages."""
        cwd = tempfile.mkdtemp(dir=self.work)
        with open(os.path.join(cwd, name), "w") as f:
            f.write(text)
        check = run([self.native("wedge-check"), name, "--csv", "native.csv", "--svg", "svg",
                     *options], cwd)
        with open(os.path.join(cwd, "native.csv"), "rb") as f:
            csv = f.read()
        stem = name.rsplit(".", 1)[0]
        drawings = []
        while os.path.exists(os.path.join(cwd, "svg", f"{stem}-{len(drawings) + 1}.svg")):
            with open(os.path.join(cwd, "svg", f"{stem}-{len(drawings) + 1}.svg")) as f:
                drawings.append(f.read())
        return {"cwd": cwd, "path": os.path.join(cwd, name), "table": check.stdout.decode(),
                "stderr": check.stderr.decode(), "csv": csv, "drawings": drawings}

    def assertSameWallCsv(self, page, native):
        """The same CSV as assertSameCsv holds it, the critical plane's columns
        to 1e-7."""
        page_rows, native_rows = page.decode().split("\r\n"), native.decode().split("\r\n")
        self.assertEqual(len(page_rows), len(native_rows), "CSV rows")
        self.assertEqual(page_rows[0], native_rows[0])
        header = native_rows[0].split(",")
        for a, b in zip(page_rows[1:], native_rows[1:]):
            for name, x, y in zip(header, a.split(","), b.split(",")):
                if x == y or close_numbers(x, y):
                    continue
                self.assertIn(name, self.PLANE_COLUMNS, f"{name}: {x}, expected {y}")
                self.assertLessEqual(abs(float(x) - float(y)), 1e-7 * abs(float(y)), name)

    def wall_table_rows(self):
        return self.browser.evaluate("""[...document.getElementById("wall-table").tBodies[0]
            .rows].map((r) => [...r.cells].map((c) => c.textContent))""")

    def assertDrawn(self, figure, svg):
        """The image in `figure` is the drawing `svg` decoded: the page's
        policy lets nothing read a Blob back, so the sizes tell, and
        tests/web/core_test.js holds the core's SVG to wedge-check's bytes."""
        size = self.browser.evaluate(f"""(() => {{
            const img = document.querySelector("#{figure} img");
            return img && img.src.startsWith("blob:") ? [img.naturalWidth, img.naturalHeight]
                                                        : null;
        }})()""")
        width, height = (re.search(rf'<svg[^>]* {w}="([0-9.]+)"', svg).group(1)
                         for w in ("width", "height"))
        self.assertEqual(size, [round(float(width)), round(float(height))])

    def run_wall_file(self, path):
        self.browser.evaluate("window.fileDone = new Promise((resolve) => document"
                              ".addEventListener('wedge-file-done', resolve, {once: true}))")
        self.browser.set_files("#file-input", [path])
        self.browser.evaluate("window.fileDone", await_promise=True)
        self.browser.wait_for("[...document.querySelectorAll('#wall-file-drawing img')]"
                              ".some((img) => img.complete && img.naturalWidth > 0)")

    def test_wall_form_solves_as_wedge_check_and_its_file_opens_again(self):
        # Rows added and removed: the second ground point and the strip go.
        ground = [("3.75", "0.9375"), ("6", "3"), ("9", "1.5")]
        self.set_wall(ground=ground, strips=[("3.75", "inf", "1.5")],
                      lines_=[("8", "2"), ("12", "1.5")],
                      fields={"saturated_unit_weight": "0.125"},
                      water={"water_depth": "6", "water_unit_weight": ""},
                      seismic={"kh": "0.15", "kv": "0"}, title="Abutment, \"north\"",
                      file_name="abutment.toml")
        self.browser.click("#w-ground .wall-row:nth-child(2) .remove-row")
        self.browser.click("#w-strip .wall-row .remove-row")
        self.browser.click("#w-line .add-row")
        self.browser.click("#w-line .wall-row:nth-child(3) .remove-row")
        self.assertEqual(self.wall_rows("ground"), [["3.75", "0.9375"], ["9", "1.5"]])
        self.assertEqual(self.wall_rows("strip"), [])
        shown = self.solve_wall()
        self.assertEqual(shown["errors"], [])
        self.assertFalse(shown["hidden"])
        self.assertEqual(shown["noCheck"], "")
        self.assertNoBadText(shown["text"])
        # The wall written here by hand, with the rows left.
        native = self.native_walls("abutment.toml", self.wall_toml(
            "US", 'Abutment, "north"', {"saturated_unit_weight": "0.125"},
            ground=[("3.75", "0.9375"), ("9", "1.5")], lines_=[("8", "2"), ("12", "1.5")],
            water={"water_depth": "6"}, seismic={"kh": "0.15", "kv": "0"}))
        table = native["table"].splitlines()
        self.assertEqual(shown["table"], "\n".join(table[:3]))
        cells = table[2].split()[2:15]
        self.assertEqual([f[1] if f[1] != "none" else "-" for f in shown["figures"]], cells)
        self.assertEqual([f[2] for f in shown["figures"]], table[1].split())
        self.assertEqual(shown["drawing"]["blob"], True)
        self.assertDrawn("wall-drawing", native["drawings"][0])
        self.screenshots("wall-form")

        # The wall file downloaded gives wedge-check the same table, and
        # chosen in the file input the same row, CSV and drawing.
        name, composed = self.download("#wall-file-link")
        self.assertEqual(name, "abutment.toml")
        again = self.native_walls(name, composed.decode())
        self.assertEqual(again["table"], native["table"])
        # Opened in the form, it gives the form its rows and the same answer.
        self.set_wall(ground=[("1", "1")], title="another", file_name="other.toml")
        self.browser.evaluate("document.getElementById('status').textContent = ''")
        self.browser.set_files("#w-open", [again["path"]])
        self.browser.wait_for("document.getElementById('status').textContent !== ''")
        self.assertEqual(self.wall_rows("ground"), [["3.75", "0.9375"], ["9", "1.5"]])
        self.assertEqual(self.wall_rows("strip"), [])
        self.assertEqual(self.wall_rows("line"), [["8", "2"], ["12", "1.5"]])
        reopened = self.solve_wall()
        self.assertEqual(reopened["table"], shown["table"])
        self.assertEqual(reopened["figures"], shown["figures"])
        self.run_wall_file(again["path"])
        shown_file = self.file_shown()
        self.assertEqual(re.findall(r"\d+", shown_file["summary"]),
                         re.findall(r"\d+", table[-1]), table[-1])
        rows = self.wall_table_rows()
        self.assertEqual(rows[0][2:15], cells)
        self.assertEqual(rows[0][:2], ["1", 'Abutment, "north"'])
        _, csv = self.download("#file-csv-link")
        self.assertSameWallCsv(csv, again["csv"])
        self.assertDrawn("wall-file-drawing", again["drawings"][0])

    def test_wall_form_refuses_at_the_field_as_the_file_reader_does(self):
        # (what to type, where the page shows it, the fault in a file of
        # wedge-check's, whose reason the page must give)
        cases = [
            ({"fields": {"height": "-1"}}, "height", {"height": "-1"}),
            ({"fields": {"friction_angle": "abc"}}, "soil.friction_angle",
             {"friction_angle": "abc"}),
            ({"fields": {"batter": ".5"}}, "batter", {"batter": ".5"}),
            ({"ground": [("3", "1"), ("2", "2")]}, "w-ground 2",
             {"ground": [("3", "1"), ("2", "2")]}),
            ({"strips": [("1", "inf", "-1")]}, "w-strip 1", {"strips": [("1", "inf", "-1")]}),
            ({"seismic": {"kh": "-0.1", "kv": "0"}}, "seismic.kh",
             {"seismic": {"kh": "-0.1", "kv": "0"}}),
        ]
        for typed, place, fault in cases:
            with self.subTest(place=place):
                self.set_wall(**typed)
                shown = self.solve_wall()
                self.assertTrue(shown["hidden"])
                self.assertTrue(shown["status"].startswith("Nothing was solved"))
                self.assertEqual(len(shown["errors"]), 1, shown["errors"])
                where, message = shown["errors"][0]
                if place.startswith("w-"):
                    kind, number = place.split()
                    where = self.browser.evaluate(f"""(() => {{
                        const rows = [...document.querySelectorAll("#{kind} .wall-row")];
                        const bad = document.querySelector(
                            "#{kind} .wall-row .field-error:not([hidden])");
                        return "{kind} " + (rows.indexOf(bad.parentElement) + 1);
                    }})()""")
                self.assertEqual(where, place)
                fields = {k: v for k, v in fault.items() if k in self.WALL_FIELDS}
                others = {k: v for k, v in fault.items() if k not in self.WALL_FIELDS}
                native = self.native_walls("fault.toml",
                                           self.wall_toml("US", "", fields, **others))
                reason = native["stderr"].split(": ", 2)[2].strip()
                self.assertTrue(message.startswith(reason), f"{message!r} for {reason!r}")
                self.assertRegex(message, r"\(line \d+, column \d+ of the wall file\)$")
                # The same fault in a wall file opened in the form.
                self.browser.set_files("#w-open", [native["path"]])
                self.browser.wait_for("!document.getElementById('w-open-error').hidden")
                note = self.browser.evaluate("document.getElementById('w-open-error').textContent")
                self.assertIn(reason, note)
                self.browser.evaluate("document.getElementById('w-open-error').hidden = true")
        # A wall file needs a name to download under.
        self.set_wall(file_name="")
        shown = self.solve_wall()
        self.assertEqual(shown["errors"], [["name-row", "Type a name for the wall file."]])

    def test_wall_in_si_and_an_extreme_wall(self):
        # SI on a plane slope without loads: Coulomb's closed form holds.
        fields = {"height": "5", "batter": "10", "wall_friction": "slope",
                  "unit_weight": "18", "friction_angle": "34"}
        self.set_wall(units="SI", fields=fields, ground=[("50", "10")])
        shown = self.solve_wall()
        self.assertEqual(shown["errors"], [])
        native = self.native_walls("wall.toml", self.wall_toml("SI", "", fields,
                                                               ground=[("50", "10")]))
        table = native["table"].splitlines()
        self.assertEqual(shown["table"], "\n".join(table[:3]))
        units = {f[0]: f[2] for f in shown["figures"]}
        self.assertEqual((units["MAX_PAH"], units["ARM"], units["MAX_MOT"]),
                         ("kN/m", "m", "kN-m/m"))
        closed = [f for f in shown["figures"] if f[0] == "CLOSED_PAH"][0]
        self.assertIn("(Coulomb)", closed[3])
        self.assertDrawn("wall-drawing", native["drawings"][0])

        # Broken ground, a battered back leaning out, loads at every edge,
        # water at the top and an earthquake: near what the soil holds, and
        # beyond it on ground steeper than the soil stands.
        extreme = {"height": "30", "batter": "-25", "wall_friction": "30",
                   "unit_weight": "0.135", "saturated_unit_weight": "0.14",
                   "friction_angle": "40"}
        strips = [("0", "2", "8"), ("5", "9", "0.25"), ("20", "inf", "3")]
        lines_ = [("0.5", "20"), ("9", "0.1"), ("40", "5")]
        water = {"water_depth": "0", "water_unit_weight": ""}
        title = "Everything at once, " + "very long title " * 4
        walls = [
            ("wall-extreme", [("0.5", "0.3"), ("2", "1.3"), ("5", "3.5"), ("9", "4"),
                              ("14", "2"), ("30", "10")], {"kh": "0.05", "kv": "-0.2"}, ""),
            ("wall-no-check", [("0.5", "4"), ("2", "4.5"), ("5", "12"), ("9", "12.5"),
                               ("14", "9"), ("30", "20")], {"kh": "0.3", "kv": "-0.2"},
             "no-check: no active wedge in equilibrium"),
        ]
        for shots, ground, seismic, no_check in walls:
            self.set_wall(fields=extreme, ground=ground, strips=strips, lines_=lines_,
                          water=water, seismic=seismic, title=title)
            shown = self.solve_wall()
            self.assertEqual(shown["errors"], [])
            self.assertNoBadText(shown["text"])
            self.assertTrue(shown["noCheck"].startswith(no_check), shown["noCheck"])
            native = self.native_walls("wall.toml", self.wall_toml(
                "US", title, extreme, ground=ground, strips=strips, lines_=lines_, water=water,
                seismic=seismic))
            self.assertEqual(shown["table"], "\n".join(native["table"].splitlines()[:3]))
            self.assertDrawn("wall-drawing", native["drawings"][0])
            self.screenshots(shots)

    def test_wall_file_through_the_file_input(self):
        # The examples' walls (one no-check), then a file whose second wall
        # has a typo: the first keeps its row.
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                               "examples", "walls.toml")) as f:
            examples = f.read()
        typo = examples.split("[[wall]]")[0] + "[[wall]]" + examples.split("[[wall]]")[2] + \
            '[[wall]]\ntitle = "typo"\nheight = 4.0\n[wall.water]\ndepth = 1.0\nkh = 0.1\n'
        for name, text in (("walls.toml", examples), ("WALLS.DAT", typo)):
            with self.subTest(name=name):
                native = self.native_walls(name, text)
                self.run_wall_file(native["path"])
                shown = self.file_shown()
                table = native["table"].splitlines()
                rows = self.wall_table_rows()
                self.assertEqual(len(rows), len(table) - 3)
                for row, line in zip(rows, table[2:]):
                    cells = line.split(None, 16)
                    self.assertEqual(row[0], cells[1])
                    self.assertEqual(row[2:16], cells[2:16])
                    flags = cells[16] if len(cells) > 16 else "none"
                    self.assertEqual(row[16], flags)
                counts = re.findall(r"\d+", table[-1])[:2]
                self.assertEqual(re.findall(r"\d+", shown["summary"])[:2], counts)
                errors = [e[1] for e in shown["errors"]]
                self.assertEqual(["wedge-check: " + e for e in errors],
                                 [e for e in native["stderr"].splitlines() if e])
                _, csv = self.download("#file-csv-link")
                self.assertSameWallCsv(csv, native["csv"])
                # The drawing of each wall chosen. The image shown before the
                # choice (the run's drawing of wall 1, or the last choice's)
                # is replaced when the drawing asked for comes; until then
                # it may be of the same wall, so only a new image will do.
                for number in range(1, len(rows) + 1):
                    self.browser.evaluate(f"""(() => {{
                        window.drawingBefore = document.querySelector("#wall-file-drawing img");
                        const choice = document.getElementById("wall-choice");
                        choice.value = "{number}";
                        choice.dispatchEvent(new Event("change"));
                    }})()""")
                    self.browser.wait_for(f"""(() => {{
                        const img = document.querySelector("#wall-file-drawing img");
                        return img && img !== window.drawingBefore && img.complete
                            && img.alt.includes("wall {number} ");
                    }})()""")
                    self.assertDrawn("wall-file-drawing", native["drawings"][number - 1])
        self.screenshots("wall-file")

def main():
    global WEB_DIR, PROGRAMS_DIR, OUTPUT_DIR
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    WEB_DIR, PROGRAMS_DIR, OUTPUT_DIR = (os.path.abspath(a) for a in sys.argv[1:4])
    os.makedirs(OUTPUT_DIR, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)


if __name__ == "__main__":
    main()
