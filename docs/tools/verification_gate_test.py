#!/usr/bin/env python3
"""The verification manual's tolerance gate: a published case outside its
band must end verification.py with status 1 and name the case, so that the
manual's test fails the build; a case within its band, or one whose
explanation says why it lies outside, must not.

usage: verification_gate_test.py WEDGE WEDGE_CHECK

Each case is written alone into the cases file of a scratch documentation
folder and the real generator is run on it with both programs.
"""

import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = []

SOURCE = '''[[source]]
id = "book"
citation = "A textbook."
read_at = "a stored page"
standing = "named"
'''

# Coulomb's coefficient for PHI 30 deg, level ground, no wall friction, is
# 1/3; with a wall friction of 20 deg it is 0.2973. A uniform surcharge of
# 0.25 ksf on a 20 ft wall of 0.12 k/ft3 with Ka 1/3 gives 9.6667 k/ft.
COEFFICIENT = '''[[case]]
id = "GATE-1"
section = "coefficients"
source = "book"
where = "Table 1"
units = "us"
H = 20.0
gamma = 0.120
gamma_unit = "kcf"
PHI = 30.0
BETA = 0.0
tolerance = 0.13
tolerance_reason = "printed to 4 decimals, plus the search"
'''

SURCHARGE = '''[[case]]
id = "GATE-Q"
section = "limitation"
source = "book"
where = "Example 1"
units = "us"
H = 20.0
gamma = 0.120
gamma_unit = "kcf"
PHI = 30.0
BETA = 0.0
q = 0.25
thrust_dir = "horizontal"
tolerance = 0.2
tolerance_reason = "printed to 5 digits, plus the fields"
'''

# Coulomb's thrust along a wall friction of 20 deg on a vertical back with
# level ground, PHI 30 deg, 0.12 k/ft3, 20 ft: 0.5 x 0.12 x 400 x 0.29731 =
# 7.1355 k/ft, of which cos 20 deg, 6.7052 k/ft, is horizontal.
WALL = '''[[case]]
id = "GATE-W"
source = "book"
where = "Example 2"
read_at = "a stored page"
units = "US"
tolerance = 0.05
tolerance_reason = "printed to 5 digits"
note = "as printed"
%s[case.wall]
height = 20.0
batter = 0.0
wall_friction = 20.0
[case.wall.soil]
unit_weight = 0.12
friction_angle = 30.0
[case.published]
'''


def run_generator(cases, walls=None):
    """Runs verification.py on one scratch folder holding `cases` and, where
    given, the published walls `walls`; returns its status, its error output
    and the manual it wrote."""
    with tempfile.TemporaryDirectory() as docs:
        os.mkdir(os.path.join(docs, "figures"))
        os.mkdir(os.path.join(docs, "verification"))
        with open(os.path.join(docs, "verification", "cases.toml"), "w",
                  encoding="utf-8") as f:
            f.write(SOURCE + "\n" + cases)
        if walls is not None:
            with open(os.path.join(docs, "verification", "wall_cases.toml"),
                      "w", encoding="utf-8") as f:
                f.write(walls)
        done = subprocess.run(
            [sys.executable, os.path.join(TOOLS, "verification.py")]
            + PROGRAMS + [docs],
            capture_output=True, text=True, timeout=100,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
        manual = ""
        path = os.path.join(docs, "verification.md")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                manual = f.read()
    return done.returncode, done.stderr, manual


class ToleranceGate(unittest.TestCase):

    def test_published_cases_against_their_bands(self):
        # (what, extra lines of the case, status, text in the error output,
        # text in the manual)
        table = [
            ("Rankine's Ka, within", COEFFICIENT + 'K = "0.3333"\n',
             0, None, "| GATE-1 | K = 0.3333 |"),
            ("Ka 0.2 % high, just outside its 0.13 %",
             COEFFICIENT + 'K = "0.3340"\n',
             1, "outside tolerance: GATE-1: outside (PAH, MAX_PAH)",
             "outside (PAH, MAX_PAH)"),
            ("Ka 0.2 % high, explained", COEFFICIENT + 'K = "0.3340"\n'
             'explanation = "the table is misprinted"\n',
             0, None, "Note on GATE-1: the table is misprinted"),
            ("wall friction 20 deg, within",
             COEFFICIENT + 'K = "0.2973"\ndelta = 20.0\n', 0, None,
             "`20.0000 .000000 20.0000 .1200 30.0000 20.0000 .00000`"),
            ("the level column's Ka fed with wall friction, outside",
             COEFFICIENT + 'K = "0.3333"\ndelta = 20.0\n', 1,
             "outside tolerance: GATE-1: outside (PAH, MAX_PAH)", None),
            ("surcharge thrust, wedge-check within",
             SURCHARGE + "thrust = 9.6667\n", 0, None,
             "limitation shown; wedge-check within"),
            ("surcharge thrust 0.5 % high, wedge-check just outside",
             SURCHARGE + "thrust = 9.7150\n", 1,
             "outside tolerance: GATE-Q: outside (MAX_PAH)", None),
        ]
        for what, cases, status, error, text in table:
            with self.subTest(what):
                code, stderr, manual = run_generator(cases)
                self.assertEqual(code, status, stderr)
                if error is None:
                    self.assertNotIn("outside tolerance", stderr)
                else:
                    self.assertIn(error, stderr)
                if text is not None:
                    self.assertIn(text, manual)

    def test_published_walls_against_their_bands(self):
        # (what, the problems' case, the published wall's lines before its
        # wall, its published values, status, text in the error output, text
        # in the manual)
        level = COEFFICIENT + 'K = "0.3333"\n'
        table = [
            ("thrust and its horizontal part, within", level, "",
             'K = "0.2973"\nP = 7.1355\nPAH = 6.7052\n', 0, None,
             "| GATE-W | K = 0.2973; P = 7.1355; PAH = 6.7052 | MAX_P |"),
            ("the horizontal thrust 0.1 % high, just outside its 0.05 %", level,
             "", 'K = "0.2973"\nP = 7.1355\nPAH = 6.7119\n', 1,
             "outside tolerance: GATE-W: outside (MAX_PAH)", None),
            ("the thrust from K alone, 0.6 % high, outside", level, "",
             'K = "0.2990"\n', 1,
             "outside tolerance: GATE-W: outside (MAX_P)", "MAX_P from K"),
            ("the same, explained", level,
             'explanation = "the coefficient is misprinted"\n',
             'K = "0.2990"\n', 0, None,
             "Note on GATE-W: the coefficient is misprinted"),
            # 0.05 % high: within the problem's 0.13 %, outside the wall's
            # half a unit of the fifth decimal plus 0.01 %.
            ("a coefficient with wall friction, outside only as a wall",
             COEFFICIENT + 'K = "0.29745"\ndelta = 20.0\n', "",
             'K = "0.2973"\n', 1,
             "outside tolerance: GATE-1-wall: outside (MAX_P)", None),
        ]
        for what, cases, head, published, status, error, text in table:
            with self.subTest(what):
                code, stderr, manual = run_generator(
                    cases, WALL % head + published)
                self.assertEqual(code, status, stderr)
                if error is None:
                    self.assertNotIn("outside tolerance", stderr)
                else:
                    self.assertIn(error, stderr)
                # The problem's own band holds it in every row here.
                self.assertNotIn("GATE-1: outside", stderr)
                if text is not None:
                    self.assertIn(text, manual)

if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__.split("\n\n")[1])
    PROGRAMS[:] = [os.path.abspath(p) for p in sys.argv[1:3]]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
