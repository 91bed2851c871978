"""wedge-check --sheet, run as a child process on a table of problems: the
PDF's text (pdftotext) holds the header on every page, the inputs and
every figure with the CSV's digits, each flag's verdict line, the program's
version and the input's SHA-256; its page count is what its pages say; its
fonts are embedded (pdffonts); nothing is drawn in the margin of any page
(pdftoppm), so nothing was cut at the page's edge; and a long run's sheet
is written within an address space that would not hold all its parts.

Usage: sheet_test.py WEDGE_CHECK
"""

import csv
import hashlib
import io
import os
import pathlib
import re
import resource
import runpy
import subprocess
import sys
import tempfile
import unittest

WEDGE_CHECK = None
HEADER = {"--project": "Riverside retaining walls, stage 2",
          "--job": "J-2027-014", "--by": "A. Calculator",
          "--checked-by": "B. Checker", "--revision": "C"}
# Widths of the seven fields of a value record, each written with its point.
WIDTHS = (7, 7, 7, 5, 7, 7, 6)
LONG_TITLE = ("WALL ALONG THE NORTH EMBANKMENT OF THE RIVERSIDE DEVELOPMENT "
              "BETWEEN CHAINAGES 0+120 AND 0+480 WITH A SURCHARGE FROM THE "
              "ACCESS ROAD AND ITS PARKING, CHECKED FOR THE LONG TERM "
              "SUPERCALIFRAGILISTICEXPIALIDOCIOUSLYLONGWORDTHATFITSNOCOLUMN")
# Every figure of the CSV that the sheet shows with the CSV's digits.
FIGURES = ("YC", "XG", "YG", "GAMMA", "PHI", "BETA", "WSC", "THETA", "PAH",
           "MOT", "XB", "RATIO", "MAX_THETA", "MAX_PAH", "MAX_XB",
           "PAH_SHARE", "ARM", "MAX_MOT")


def record(values):
    fields = []
    for v, w in zip(values, WIDTHS):
        text = f"{v:.{max(0, w - len(str(int(abs(v)))) - 2)}f}"
        assert len(text) <= w, (v, w)
        fields.append(text.rjust(w))
    return "".join(fields)


def input_file(problems):
    """The text of an input file holding `problems`: (title, values)."""
    lines = []
    for i, (title, values) in enumerate(problems):
        lines += [title, record(values)]
        if i == 0:
            lines.append("SHEET.OUT")
    return "\n".join(lines) + "\nEND\n"


CASES = {
    # name: (problems, options)
    "ordinary": ([("LEVEL GROUND", (20, 900, 20, .12, 30, 0, 0))], []),
    "flagged": ([("FIRST PROBLEM", (16.375, 3.75, 18.25, .11, 28, 26.5651,
                                    1.5)),
                 ("SECOND PROBLEM", (16.375, 3.75, 18.25, .11, 30, 26.5651,
                                     1.5))], []),
    "no_check": ([("OUT OF ITS DOMAIN", (20, 900, 20, .12, 95, 0, 0))], []),
    "si": ([("SI WALL", (6, 0, 6, 18, 30, 0, 10))], ["--units", "si"]),
    "long_title_a4": ([(LONG_TITLE, (20, 5, 22, .12, 32, 21.8, 1))],
                      ["--paper", "a4"]),
    "trials_300": ([("NO FRICTION", (20, 900, 20, .12, 0, 0, 0))], []),
}


def run(args, cwd, stdin=None):
    result = subprocess.run([WEDGE_CHECK] + args, cwd=cwd, input=stdin,
                            capture_output=True, timeout=120)
    # A sanitizer's report ends a run with status 1, as a flag does.
    assert b"Sanitizer" not in result.stderr, result.stderr.decode()
    return result


def squeezed(text):
    return re.sub(r"\s+", "", text)


def spaced(text):
    return re.sub(r"\s+", " ", text)


def blank_margin(pgm, margin):
    """Whether every pixel within `margin` pixels of the edge is white."""
    header, rest = pgm.split(b"\n", 1)
    assert header == b"P5"
    size, rest = rest.split(b"\n", 1)
    width, height = map(int, size.split())
    _, pixels = rest.split(b"\n", 1)
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        if y < margin or y >= height - margin:
            if min(row) < 250:
                return False
        elif min(row[:margin]) < 250 or min(row[-margin:]) < 250:
            return False
    return True


WALLS = """units = "SI"
[sheet]
project = "Harbour quay"
job = "Q-77"
by = "C. Designer"
checked_by = "D. Reviewer"
revision = "2"

[[wall]]
title = "Quay wall with water and an earthquake"
height = 5.0
batter = 0.0
wall_friction = 15.0
[wall.soil]
unit_weight = 18.0
saturated_unit_weight = 20.0
friction_angle = 32.0
[[wall.strip]]
from = 1.0
to = inf
pressure = 10.0
[wall.water]
depth = 2.0
[wall.seismic]
kh = 0.1
kv = 0.0

[[wall]]
title = "Slope too steep"
height = 4.0
batter = 0.0
wall_friction = 10.0
[wall.soil]
unit_weight = 18.0
friction_angle = 30.0
[wall.ground]
points = [[10.0, 8.0]]
"""
WALL_FIGURES = ("MAX_P", "MAX_PAH", "MAX_PAV", "PLANE", "PLANE_X", "PLANE_Y",
                "ARM", "MAX_MOT", "WATER_PAH", "WATER_ARM", "TOTAL_PAH",
                "TOTAL_MOT", "CLOSED_PAH")


class SheetTest(unittest.TestCase):

    def sheet(self, name):
        problems, options = CASES[name]
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        data = input_file(problems).encode()
        (folder / "walls.dat").write_bytes(data)
        args = options + ["--sheet", "sheet.pdf", "walls.dat"]
        for option, value in HEADER.items():
            args += [option, value]
        result = run(args, folder)
        self.assertIn(result.returncode, (0, 1), result.stderr)
        rows = list(csv.DictReader(io.StringIO(
            run(options + ["--csv", "-", "walls.dat"], folder)
            .stdout.decode())))
        self.assertEqual(len(rows), len(problems))
        pdf = folder / "sheet.pdf"
        text = subprocess.run(["pdftotext", str(pdf), "-"],
                              capture_output=True, check=True,
                              timeout=60).stdout.decode()
        return folder, pdf, data, rows, text

    def test_text_holds_the_header_inputs_figures_and_verdicts(self):
        for name in CASES:
            with self.subTest(name):
                _, pdf, data, rows, text = self.sheet(name)
                pages = text.split("\f")[:-1]
                info = subprocess.run(["pdfinfo", str(pdf)],
                                      capture_output=True, check=True,
                                      timeout=60).stdout.decode()
                count = int(re.search(r"Pages:\s+(\d+)", info).group(1))
                self.assertEqual(len(pages), count)
                for n, page in enumerate(pages, 1):
                    self.assertIn(f"sheet {n} of {count}", page)
                    for value in HEADER.values():
                        self.assertIn(value, page, f"page {n}")
                self.assertIn("wedge-check 1.0", text)
                self.assertIn(hashlib.sha256(data).hexdigest(), squeezed(text))
                flat, words = squeezed(text), spaced(text)
                for row in rows:
                    for column in FIGURES:
                        if row[column]:
                            self.assertIn(row[column], flat, column)
                    flags = row["flags"].split(";") if row["flags"] else []
                    for flag in flags:
                        self.assertIn(f"! {flag}: ", words)
                    if not flags:
                        self.assertIn("no flag: ", words)
                    if row["no_check"]:
                        self.assertIn(spaced(row["no_check"]), words)
                    # The title in full in the body, if cut in the header.
                    for word in row["title"].split():
                        self.assertIn(word, flat)

    def test_verdicts_say_by_how_much_and_what_to_design_with(self):
        _, _, _, rows, text = self.sheet("flagged")
        words = spaced(text)
        loss = (1 - float(rows[0]["PAH_SHARE"])) * 100
        self.assertIn(f"surcharge-loss: wedge's PAH is {loss:.1f} % below the "
                      "largest thrust: design with MAX_PAH", words)
        self.assertIn("Design with MAX_PAH = " + rows[0]["MAX_PAH"], words)

    def test_long_runs_and_extreme_titles_stay_inside_the_page(self):
        for name in ("ordinary", "long_title_a4", "trials_300", "no_check"):
            with self.subTest(name):
                folder, pdf, _, _, _ = self.sheet(name)
                fonts = subprocess.run(["pdffonts", str(pdf)],
                                       capture_output=True, check=True,
                                       timeout=60).stdout.decode()
                lines = fonts.splitlines()[2:]
                self.assertTrue(lines)
                for line in lines:
                    # name, type, encoding, then emb sub uni as yes/no
                    self.assertEqual(line.split()[-5], "yes", line)
                subprocess.run(["pdftoppm", "-r", "36", "-gray", str(pdf),
                                str(folder / "page")], check=True, timeout=120)
                pictures = sorted(folder.glob("page-*.pgm"))
                self.assertTrue(pictures)
                for picture in pictures:
                    # 24 pt of the 36 pt margin, at half a pixel a point.
                    self.assertTrue(blank_margin(picture.read_bytes(), 12),
                                    picture.name)

    @unittest.skipIf(os.environ.get("WEDGE_SANITIZED") == "1",
                     "the sanitizer's shadow memory needs terabytes of "
                     "address space")
    def test_a_long_run_is_written_in_bounded_memory(self):
        # A hundred problems of five pages or so: held all at once, as
        # parts and then as pages, they would take over 30 MiB more than
        # the limit leaves above what the libraries take.
        grounds = ((3.75, 18.25, 26.5651), (100, 66.375, 26.5651),
                   (0, 16.375, 0))
        problems = [(f"PROBLEM {i}",
                     (16.375, *grounds[i % 3][:2], .11, 26 + i % 11,
                      grounds[i % 3][2], i % 5 * .5)) for i in range(100)]
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        (folder / "many.dat").write_text(input_file(problems))
        limit = 128 << 20

        def limited():
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

        # glibc reserves 64 MiB of address space for each thread's own
        # arena, which would measure the libraries' threads, not the run.
        result = subprocess.run(
            [WEDGE_CHECK, "--sheet", "many.pdf", "many.dat"], cwd=folder,
            env=dict(os.environ, MALLOC_ARENA_MAX="1"), preexec_fn=limited,
            capture_output=True, timeout=280)
        self.assertIn(result.returncode, (0, 1), result.stderr)
        self.assertEqual(result.stderr, b"")
        pdf = folder / "many.pdf"
        info = subprocess.run(["pdfinfo", str(pdf)], capture_output=True,
                              check=True, timeout=60).stdout.decode()
        count = int(re.search(r"Pages:\s+(\d+)", info).group(1))
        pages = subprocess.run(["pdftotext", str(pdf), "-"],
                               capture_output=True, check=True,
                               timeout=60).stdout.decode().split("\f")[:-1]
        self.assertEqual(len(pages), count)
        self.assertGreater(count, 4 * len(problems))
        for n, page in enumerate(pages, 1):
            self.assertIn(f"sheet {n} of {count}", page)
        # The cover, then each problem's pages in the order of the file.
        covers = sum("Cover and index" in page for page in pages)
        self.assertTrue(all("Cover and index" in p for p in pages[:covers]))
        starts = [next(n for n, page in enumerate(pages[covers:], covers)
                       if f"PROBLEM {i}\n" in page)
                  for i in range(len(problems))]
        self.assertEqual(starts[0], covers)
        self.assertEqual(starts, sorted(set(starts)))

    def test_the_cover_counts_what_the_verification_manual_shows(self):
        root = pathlib.Path(__file__).resolve().parents[2]
        counts = runpy.run_path(str(root / "tools" / "build_facts.py"))["counts"]
        p, pw, c, cw, w, ww = counts(
            (root / "docs" / "verification.md").read_text(encoding="utf-8"))
        self.assertGreater(w, 0)
        words = spaced(self.sheet("ordinary")[4])
        self.assertIn(f"they meet {pw} of {p} published cases, {cw} of {c} "
                      f"closed forms for fixed-column problems and {ww} of "
                      f"{w} closed forms for walls", words)

    def test_the_300_trials_appear_in_the_appendix(self):
        _, _, _, rows, text = self.sheet("trials_300")
        self.assertIn("no-convergence", rows[0]["flags"])
        self.assertGreaterEqual(text.count("THETA="), 2 * 300)

    def test_walls_take_their_header_from_the_file_and_show_every_figure(self):
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        (folder / "quay.toml").write_text(WALLS)
        # The command line's field wins over the file's; the rest are the
        # file's.
        result = run(["--sheet", "quay.pdf", "--job", "Q-78", "quay.toml"],
                     folder)
        self.assertIn(result.returncode, (0, 1), result.stderr)
        rows = list(csv.DictReader(io.StringIO(
            run(["--csv", "-", "quay.toml"], folder).stdout.decode())))
        self.assertEqual(len(rows), 2)
        text = subprocess.run(["pdftotext", str(folder / "quay.pdf"), "-"],
                              capture_output=True, check=True,
                              timeout=60).stdout.decode()
        pages = text.split("\f")[:-1]
        self.assertGreater(len(pages), 3)
        # The cover's header too; the file's own job only in the cover's
        # table of what each file gives.
        for n, page in enumerate(pages):
            for value in ("Harbour quay", "Q-78", "C. Designer",
                          "D. Reviewer"):
                self.assertIn(value, page)
            self.assertEqual(page.count("Q-77"), 1 if n == 0 else 0, n)
        flat, words = squeezed(text), spaced(text)
        self.assertIn(hashlib.sha256(WALLS.encode()).hexdigest(), flat)
        self.assertIn("Mononobe-Okabe", words)
        for row in rows:
            for column in WALL_FIGURES:
                if row[column]:
                    self.assertIn(row[column], flat, column)
            flags = row["flags"].split(";") if row["flags"] else []
            for flag in flags:
                self.assertIn(f"! {flag}: ", words)
            if not flags:
                self.assertIn("no flag: ", words)
        self.assertIn("unstable-slope", rows[1]["flags"])
        self.assertIn("Design with TOTAL_PAH = " + rows[0]["TOTAL_PAH"], words)

    def wall_file(self, sheet, title):
        return (f'units = "SI"\n[sheet]\n{sheet}\n[[wall]]\n'
                f'title = "{title}"\nheight = 4.0\nbatter = 0.0\n'
                'wall_friction = 10.0\n[wall.soil]\nunit_weight = 18.0\n'
                'friction_angle = 30.0\n')

    def pages_of(self, folder, args):
        result = run(["--sheet", "run.pdf"] + args, folder)
        self.assertIn(result.returncode, (0, 1), result.stderr)
        text = subprocess.run(["pdftotext", str(folder / "run.pdf"), "-"],
                              capture_output=True, check=True,
                              timeout=60).stdout.decode()
        return text.split("\f")[:-1]

    def test_the_cover_takes_only_what_every_wall_file_gives_alike(self):
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        # The same job; different projects; "by" from one file only.
        (folder / "north.toml").write_text(self.wall_file(
            'project = "North quay"\njob = "Q-77"\nby = "C. Designer"',
            "North wall"))
        (folder / "south.toml").write_text(self.wall_file(
            'project = "South quay"\njob = "Q-77"', "South wall"))
        pages = self.pages_of(folder, ["north.toml", "south.toml"])
        cover, walls = pages[0], pages[1:]
        # On the cover each project once, in its file's row of the table,
        # and not in the header's box; the job in the header and its row;
        # the one file's "by" in the header and its row.
        self.assertEqual(cover.count("North quay"), 1)
        self.assertEqual(cover.count("South quay"), 1)
        self.assertEqual(cover.count("Q-77"), 2)
        self.assertEqual(cover.count("C. Designer"), 2)
        self.assertIn("job Q-77 north.toml, south.toml", spaced(cover))
        self.assertIn("The files give different values of project: the "
                      "header of this cover takes none of them",
                      spaced(cover))
        self.assertTrue(walls)
        for page in walls:
            own, other = (("North quay", "South quay") if "North wall" in page
                          else ("South quay", "North quay"))
            self.assertIn(own, page)
            self.assertNotIn(other, page)
            self.assertIn("Q-77", page)
        self.assertTrue(any("South wall" in page for page in walls))

    def test_a_wall_files_header_beside_a_fixed_column_file(self):
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        (folder / "north.toml").write_text(self.wall_file(
            'project = "North quay"\nrevision = "B"', "North wall"))
        (folder / "walls.dat").write_text(input_file(CASES["ordinary"][0]))
        pages = self.pages_of(folder, ["walls.dat", "north.toml"])
        cover = pages[0]
        # The cover's header and the file's row; the problem's pages have
        # no [sheet] of their own, the wall's have its file's.
        self.assertEqual(cover.count("North quay"), 2)
        self.assertNotIn("different values", spaced(cover))
        problem = [p for p in pages[1:] if "LEVEL GROUND" in p]
        wall = [p for p in pages[1:] if "North wall" in p]
        self.assertTrue(problem and wall)
        for page in problem:
            self.assertNotIn("North quay", page)
        for page in wall:
            self.assertIn("North quay", page)

    def test_inputs_without_a_file_to_hash_say_so(self):
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        data = input_file(CASES["ordinary"][0]).encode()
        result = run(["--sheet", "s.pdf", "--values", "20 900 20 .12 30 0 0", "-"],
                     folder, stdin=data)
        self.assertEqual(result.returncode, 0, result.stderr)
        text = spaced(subprocess.run(["pdftotext", str(folder / "s.pdf"), "-"],
                                     capture_output=True, check=True,
                                     timeout=60).stdout.decode())
        self.assertIn("Input SHA-256 not known: read from a pipe", text)
        self.assertIn("Input SHA-256 none: the values were typed, not read "
                      "from a file", text)

    def test_sheet_over_its_own_input_is_refused(self):
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        data = input_file(CASES["ordinary"][0]).encode()
        (folder / "walls.dat").write_bytes(data)
        result = run(["--sheet", "walls.dat", "walls.dat"], folder)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"--sheet walls.dat is the same file as INPUT",
                      result.stderr)
        self.assertEqual((folder / "walls.dat").read_bytes(), data)
        for args in (["--paper", "a5"], ["--sheet", ""]):
            with self.subTest(args):
                result = run(args + ["--sheet", "x.pdf", "walls.dat"]
                             if args[0] == "--paper" else args + ["walls.dat"],
                             folder)
                self.assertEqual(result.returncode, 2)
                self.assertFalse((folder / "x.pdf").exists())


if __name__ == "__main__":
    WEDGE_CHECK = sys.argv.pop(1)
    unittest.main()
