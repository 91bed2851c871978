"""What tools/build_facts.py counts in a verification manual for the sheet's
cover: the published cases by their verdicts, the fixed-column problems'
closed forms and the walls' closed forms, each with how many are met, on a
small manual whose rows sit on either side of each tolerance.

Usage: build_facts_test.py BUILD_FACTS_PY
"""

import runpy
import sys
import unittest

BUILD_FACTS = None

MANUAL = """# A manual

| Case | Published | MAX_PAH | diff % | verdict |
|---|---|---:|---:|---|
| A-1 | 8.0 | 8.0 | 0.00 | within |
|  |  | 4.0 | 0.00 |  |
| A-2 | 9.0 | 9.9 | 10.0 | outside |
| largest difference within | | | 0.00 | |

| PHI / BETA | closed form PAH | wedge PAH | diff % | wedge MOT | diff % | MAX_PAH | diff % | ARM | diff % | MAX_MOT | diff % | flags |
|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|
| 30 / 0 | 8.0 | 8.0 | 0.000 | 53.3 | 0.000 | 8.0 | 0.0000 | 6.667 | 0.0000 | 53.3 | 0.0000 | - |
| 30 / 10 | 8.3 | 8.2 | -0.150 | 55.0 | -0.150 | 8.3 | 0.0000 | 6.667 | 0.0000 | 55.1 | 0.0000 | - |
| largest difference | | | 0.150 | | 0.150 | | 0.0000 | | 0.0000 | | 0.0000 | |

### Walls

| PHI / depth | MAX_PAH | wedge-check | diff % | CLOSED_PAH | wedge-check | diff % | ARM | wedge-check | diff % | WATER_ARM | wedge-check | diff % | closed_form |
|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|
| 30 / 0 | 4.5 | 4.5 | 4.0e-06 | 4.5 | 4.5 | 0.0e+00 | 6.6 | 6.6 | -5.0e-05 | 6.6 | 6.6 | 0.0e+00 | Rankine |
| 30 / 6 | 6.2 | 6.2 | -5.0e-05 | 6.2 | 6.2 | 0.0e+00 | 7.2 | 7.2 | 0.0e+00 | 4.6 | 4.6 | 0.0e+00 | Rankine |
| 30 / 14 | 7.6 | 7.6 | 0.0e+00 | 7.6 | 7.6 | 0.0e+00 | 6.8 | 6.8 | 0.0e+00 | 2.0 | - | - | Rankine |
| 30 / 20 | 8.0 | 8.0 | 3.3e-14 | - | 8 | - | 6.6 | 6.6 | 6.0e-05 | - | - | - | Coulomb |
| largest difference |  | | 5.0e-05 |  | | 0.0e+00 |  | | 5.0e-05 |  | | 0.0e+00 | |

Beyond the limit no figure but a no-check:

| BETA / kh / kv | psi, deg | MAX_PAH | no_check |
|---|---:|---:|---|
| 0 / 0.71 / 0 | 35.375 | - | no active wedge in equilibrium |
| 10 / 0.47 / 0 | 25.174 | 3.2 | |
"""


class CountsTest(unittest.TestCase):

    def test_each_kind_is_counted_apart_and_met_within_its_tolerance(self):
        counts = runpy.run_path(BUILD_FACTS)["counts"]
        # Published: A-1 (its continuation row no case) and A-2, one within.
        # Fixed-column closed forms: wedge's 0.15 % fails the second.
        # Walls: the first meets (its ARM is a height, held to 0.0001 %,
        # not to a thrust's 1e-05 %); the second's MAX_PAH is a thrust,
        # held to 1e-05 %; the third lacks a figure its closed form gives;
        # the fourth meets, leaving out the figures its closed form has
        # none of. Beyond the limit the first meets with its no-check, the
        # second gives a figure. No largest difference row is a case.
        self.assertEqual(counts(MANUAL), (2, 1, 2, 1, 6, 3))


if __name__ == "__main__":
    BUILD_FACTS = sys.argv.pop(1)
    unittest.main()
