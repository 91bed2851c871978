"""The walls of the verification manual: the closed forms of docs/walls.md
over grids of their inputs, and the published cases of
DOCS_DIR/verification/wall_cases.toml, written as wall files and run
through wedge-check.

Every expected value here is computed from its closed form in this file, or
is the value a source prints; none comes from the programs.
"""

import csv
import io
import math
import os
import subprocess
import tempfile
import tomllib

# wedge-check's general wall is exact to about 1e-9 in its thrust and its
# resultant's height (docs/walls.md): a figure further than these from its
# closed form, in percent, fails the manual.
TOL_THRUST = 1e-5
TOL_ARM = 1e-4

# The grids, in US units (ft, k/ft3, deg, ksf, k/ft).
H, GAMMA = 20.0, 0.120
COULOMB_PHI = [30.0, 40.0]
COULOMB_DELTA = [0.0, 15.0, 25.0]
COULOMB_BETA = [0.0, 15.0]
COULOMB_BATTER = [-15.0, 0.0, 15.0]
MO_PHI, MO_DELTA = 35.0, 17.5
MO_BETA = [0.0, 10.0]
MO_KH = [0.1, 0.2, 0.3]
MO_KV = [-0.1, 0.0, 0.1]
# (BETA, kh, kv) just short of the limit psi = PHI - BETA, where the
# critical plane lies nearly along the ground, and just beyond it, where
# Mononobe-Okabe's root is of a negative number and no wedge holds.
MO_NEAR = [(0.0, 0.68, 0.0), (10.0, 0.44, 0.0)]
MO_BEYOND = [(0.0, 0.71, 0.0), (10.0, 0.47, 0.0), (0.0, 0.6, 0.15)]
WATER_PHI = [30.0, 35.0]
WATER_DEPTH = [0.0, 6.0, 14.0, 20.0]
GAMMA_SAT, GAMMA_W = 0.130, 0.0624
STRIP_PHI = [30.0, 35.0]
STRIP_DELTA = [0.0, 20.0]
STRIP_Q = [0.25, 1.0]
LINE_PHI, LINE_DELTA = 30.0, 0.0
LINE_LOAD = [2.0, 10.0]
LINE_AT = [4.0, 7.0, 10.0, 14.0, 18.0, 22.0, 30.0]
# One ground point this far along a plane slope stands for the slope.
SLOPE_RUN = 1000.0


def rad(deg):
    return deg * math.pi / 180.0


def coulomb_k(phi, delta, beta, theta, psi=0.0):
    """Coulomb's coefficient, and Mononobe-Okabe's with psi, for a back
    leaning theta from the vertical with the heel under the soil."""
    p, d, b, t, s = (rad(x) for x in (phi, delta, beta, theta, psi))
    root = math.sqrt(math.sin(p + d) * math.sin(p - b - s)
                     / (math.cos(d + t + s) * math.cos(b - t)))
    return (math.cos(p - t - s) ** 2
            / (math.cos(s) * math.cos(t) ** 2 * math.cos(d + t + s)
               * (1.0 + root) ** 2))


def coulomb_pah(gamma, height, phi, delta, beta, batter, kh=0.0, kv=0.0):
    theta = -batter
    psi = math.degrees(math.atan(kh / (1.0 - kv)))
    K = coulomb_k(phi, delta, beta, theta, psi)
    return 0.5 * gamma * height ** 2 * (1.0 - kv) * K * math.cos(
        rad(delta + theta))


def layered(phi, depth):
    """Rankine's thrust and its height above the heel on level ground with
    the water table `depth` below the top, from the pieces of Ka times the
    effective vertical stress: above the table, and below it."""
    ka = (1.0 - math.sin(rad(phi))) / (1.0 + math.sin(rad(phi)))
    d = min(depth, H)
    hw = H - d
    buoyant = GAMMA_SAT - GAMMA_W
    # (force, height of its centroid above the heel)
    pieces = [(0.5 * ka * GAMMA * d ** 2, hw + d / 3.0),
              (ka * GAMMA * d * hw, hw / 2.0),
              (0.5 * ka * buoyant * hw ** 2, hw / 3.0)]
    pah = sum(f for f, _ in pieces)
    return pah, sum(f * y for f, y in pieces) / pah, hw


def line_load_pah(height, phi, delta, load, at, gamma=GAMMA):
    """The largest thrust of soil and a line load `load` at `at` from a
    vertical back on level ground: the largest of the three planes of
    docs/walls.md."""
    p, d = rad(phi), rad(delta)
    alpha = 0.5 * gamma * height ** 2

    def pah(c, weight):
        den = math.sin(p + d) + math.cos(p + d) * c
        return weight * math.cos(d) * (math.cos(p) - math.sin(p) * c) / den

    def root(extra):
        a = math.sin(p) * math.cos(p + d)
        b = 2.0 * math.sin(p) * math.sin(p + d)
        c0 = extra / alpha * math.cos(d) - math.cos(p) * math.sin(p + d)
        disc = b * b - 4.0 * a * c0
        if disc < 0.0:
            return None
        r = (-b + math.sqrt(disc)) / (2.0 * a)
        return r if r > 0.0 else None

    # (thrust, which plane: 1, 2 or 3 as numbered there)
    candidates = []
    c_soil = root(0.0)
    if c_soil * height < at:
        candidates.append((pah(c_soil, alpha * c_soil), 1))
    c_at = at / height
    if math.cos(p) - math.sin(p) * c_at > 0.0:
        candidates.append((pah(c_at, alpha * c_at + load), 2))
    c_both = root(load)
    if c_both is not None and c_both * height >= at:
        candidates.append((pah(c_both, alpha * c_both + load), 3))
    return max(candidates)


def integral(f, a, b, n=20000):
    """Simpson's rule over n intervals: the resultant's height by an
    integral of its own, not the engine's."""
    h = (b - a) / n
    s = f(a) + f(b)
    for i in range(1, n):
        s += (4.0 if i % 2 else 2.0) * f(a + i * h)
    return s * h / 3.0


class WallRow:
    """One wall of the manual, what it is held to and what wedge-check
    gave for it."""

    def __init__(self, label, wall, expected, units="US", form=""):
        self.label = label
        self.wall = wall
        self.expected = expected  # figure name -> value
        self.units = units
        self.form = form  # the closed form wedge-check must name
        self.result = None


def base_wall(phi, delta, batter=0.0, beta=0.0, height=H, gamma=GAMMA):
    wall = {"height": height, "batter": batter, "wall_friction": delta,
            "soil": {"unit_weight": gamma, "friction_angle": phi}}
    if beta:
        wall["ground"] = {"points": [[SLOPE_RUN,
                                      SLOPE_RUN * math.tan(rad(beta))]]}
    return wall


def coulomb_rows():
    rows = []
    for phi in COULOMB_PHI:
        for delta in COULOMB_DELTA:
            for beta in COULOMB_BETA:
                for batter in COULOMB_BATTER:
                    pah = coulomb_pah(GAMMA, H, phi, delta, beta, batter)
                    rows.append(WallRow(
                        "%g / %g / %g / %g" % (phi, delta, beta, batter),
                        base_wall(phi, delta, batter, beta),
                        {"MAX_PAH": pah, "CLOSED_PAH": pah, "ARM": H / 3.0},
                        form="Coulomb"))
    return rows


def mononobe_okabe_rows():
    rows = []
    grid = [(b, kh, kv) for b in MO_BETA for kh in MO_KH for kv in MO_KV]
    for beta, kh, kv in grid + MO_NEAR:
        pah = coulomb_pah(GAMMA, H, MO_PHI, MO_DELTA, beta, 0.0, kh, kv)
        wall = base_wall(MO_PHI, MO_DELTA, 0.0, beta)
        wall["seismic"] = {"kh": kh, "kv": kv}
        rows.append(WallRow(
            "%g / %g / %g" % (beta, kh, kv), wall,
            {"MAX_PAH": pah, "CLOSED_PAH": pah, "ARM": H / 3.0},
            form="Mononobe-Okabe"))
    return rows


def beyond_rows():
    """Walls past Mononobe-Okabe's limit: the closed form has no value, and
    wedge-check must give none but its no-check."""
    rows = []
    for beta, kh, kv in MO_BEYOND:
        psi = math.degrees(math.atan(kh / (1.0 - kv)))
        if not math.sin(rad(MO_PHI - beta - psi)) < 0.0:
            raise ValueError("%g / %g / %g is not beyond the limit"
                             % (beta, kh, kv))
        wall = base_wall(MO_PHI, MO_DELTA, 0.0, beta)
        wall["seismic"] = {"kh": kh, "kv": kv}
        row = WallRow("%g / %g / %g" % (beta, kh, kv), wall, {})
        row.psi = psi
        rows.append(row)
    return rows


NO_WEDGE = "no active wedge in equilibrium"


def beyond_table(rows, out):
    lines = ["| BETA / kh / kv | psi, deg | PHI - BETA, deg | MAX_PAH | "
             "no_check |", "|---|---:|---:|---:|---|"]
    for row in rows:
        r = row.result
        if r["MAX_PAH"] or not r["no_check"].startswith(NO_WEDGE):
            out.fail("walls beyond the limit %s: MAX_PAH %r, no_check %r"
                     % (row.label, r["MAX_PAH"], r["no_check"]))
        beta = math.degrees(math.atan2(row.wall["ground"]["points"][0][1],
                                       row.wall["ground"]["points"][0][0])
                            ) if "ground" in row.wall else 0.0
        lines.append("| %s | %.3f | %.3f | %s | %s |"
                     % (row.label, row.psi, MO_PHI - beta,
                        r["MAX_PAH"] or "-", r["no_check"] or "-"))
    return lines


def water_rows():
    rows = []
    for phi in WATER_PHI:
        for depth in WATER_DEPTH:
            pah, arm, hw = layered(phi, depth)
            wall = base_wall(phi, 0.0)
            wall["soil"]["saturated_unit_weight"] = GAMMA_SAT
            wall["water"] = {"depth": depth, "unit_weight": GAMMA_W}
            expected = {"MAX_PAH": pah, "ARM": arm,
                        "WATER_PAH": 0.5 * GAMMA_W * hw ** 2}
            if hw > 0.0:
                expected["CLOSED_PAH"] = pah
                expected["WATER_ARM"] = hw / 3.0
            rows.append(WallRow("%g / %g" % (phi, depth), wall, expected,
                                form="Rankine" if hw > 0.0 else "Coulomb"))
    return rows


def strip_rows():
    rows = []
    for phi in STRIP_PHI:
        for delta in STRIP_DELTA:
            K = coulomb_k(phi, delta, 0.0, 0.0) * math.cos(rad(delta))
            for q in STRIP_Q:
                soil, load = 0.5 * K * GAMMA * H ** 2, K * q * H
                wall = base_wall(phi, delta)
                wall["strip"] = [{"from": 0.0, "to": math.inf,
                                  "pressure": q}]
                rows.append(WallRow(
                    "%g / %g / %g" % (phi, delta, q), wall,
                    {"MAX_PAH": soil + load,
                     "ARM": (soil * H / 3.0 + load * H / 2.0)
                     / (soil + load)}))
    return rows


def line_rows():
    rows = []
    for load in LINE_LOAD:
        for at in LINE_AT:
            pah, plane = line_load_pah(H, LINE_PHI, LINE_DELTA, load, at)
            arm = integral(lambda z: line_load_pah(z, LINE_PHI, LINE_DELTA,
                                                   load, at)[0]
                           if z > 0 else 0.0, 0.0, H) / pah
            wall = base_wall(LINE_PHI, LINE_DELTA)
            wall["line"] = [{"at": at, "load": load}]
            rows.append(WallRow("%g / %g (%d)" % (load, at, plane), wall,
                                {"MAX_PAH": pah, "ARM": arm}))
    return rows


def closed_form_groups():
    return {"coulomb": coulomb_rows(), "mo": mononobe_okabe_rows(),
            "beyond": beyond_rows(),
            "water": water_rows(), "strip": strip_rows(),
            "line": line_rows()}


def toml_value(x):
    if isinstance(x, str):
        return '"%s"' % x
    if isinstance(x, list):
        return "[%s]" % ", ".join(toml_value(v) for v in x)
    if x == math.inf:
        return "inf"
    return repr(float(x))


def wall_text(row):
    """The [[wall]] of `row` in a wall file."""
    w = row.wall
    lines = ["[[wall]]", "title = %s" % toml_value(row.label)]
    lines += ["%s = %s" % (k, toml_value(w[k]))
              for k in ("height", "batter", "wall_friction")]
    for table in ("soil", "ground", "water", "seismic"):
        if table in w:
            lines.append("[wall.%s]" % table)
            lines += ["%s = %s" % (k, toml_value(v))
                      for k, v in w[table].items()]
    for table in ("strip", "line"):
        for entry in w.get(table, []):
            lines.append("[[wall.%s]]" % table)
            lines += ["%s = %s" % (k, toml_value(v))
                      for k, v in entry.items()]
    return "\n".join(lines) + "\n"


def run_walls(rows, wedge_check):
    """Runs wedge-check on one wall file per system of units and stores
    each wall's CSV row in its row."""
    with tempfile.TemporaryDirectory() as work:
        names = []
        for units in sorted({r.units for r in rows}):
            mine = [r for r in rows if r.units == units]
            name = "WALLS_%s.toml" % units
            with open(os.path.join(work, name), "w", encoding="utf-8") as f:
                f.write('units = "%s"\n\n' % units)
                f.write("\n".join(wall_text(r) for r in mine))
            names.append((name, mine))
        done = subprocess.run(
            [os.path.abspath(wedge_check), "--csv", "-"]
            + [n for n, _ in names],
            cwd=work, capture_output=True, text=True, timeout=120)
    if done.returncode not in (0, 1):
        raise RuntimeError("wedge-check ended with status %d on the walls:"
                           "\n%s" % (done.returncode, done.stderr))
    table = list(csv.DictReader(io.StringIO(done.stdout)))
    by_place = {(line["file"], int(line["wall"])): line for line in table}
    for name, mine in names:
        for n, row in enumerate(mine, start=1):
            line = by_place.get((name, n))
            if line is None or line["title"] != row.label:
                raise RuntimeError("wedge-check gave no row for wall %d of "
                                   "%s" % (n, name))
            row.result = line


def rel(value, reference):
    return 100.0 * (value - reference) / reference


def tolerance(key):
    return TOL_ARM if key.endswith("ARM") else TOL_THRUST


def closed_table(rows, heading, keys, out, what):
    """A table of one closed form: the expected figures, wedge-check's and
    their differences in percent; a difference beyond its tolerance, or a
    closed form other than the one expected, fails the manual."""
    head = "| %s | " % heading + " | ".join(
        "%s | wedge-check | diff %%" % k for k in keys) + " | closed_form |"
    lines = [head, "|---|" + "---:|---:|---:|" * len(keys) + "---|"]
    largest = {k: 0.0 for k in keys}
    for row in rows:
        cells = []
        for k in keys:
            if k not in row.expected:
                cells.append("- | %s | -" % (row.result[k] or "-"))
                continue
            text = row.result[k]
            if not text:
                out.fail("walls %s %s: %s has no value"
                         % (what, row.label, k))
                cells.append("%.6f | - | -" % row.expected[k])
                continue
            got = float(text)
            if row.expected[k] == 0.0:
                d = 0.0 if got == 0.0 else math.inf
            else:
                d = rel(got, row.expected[k])
            largest[k] = max(largest[k], abs(d))
            if abs(d) > tolerance(k):
                out.fail("walls %s %s: %s %.2e %%" % (what, row.label, k, d))
            cells.append("%.6f | %.6f | %.1e" % (row.expected[k], got, d))
        form = row.result["closed_form"]
        if form != row.form:
            out.fail("walls %s %s: closed_form %r, not %r"
                     % (what, row.label, form, row.form))
        lines.append("| %s | %s | %s |" % (row.label, " | ".join(cells),
                                           form or "-"))
    lines.append("| largest difference | " + " | ".join(
        " | | %.1e" % largest[k] for k in keys) + " | |")
    return lines


# Published cases -----------------------------------------------------------

def published_rows(docs):
    """The cases of wall_cases.toml as rows, with the published P, PAH and
    PAV where the source prints them, and P from K where it prints only K;
    none where the file is absent."""
    path = os.path.join(docs, "verification", "wall_cases.toml")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        data = tomllib.load(f)
    rows = []
    for case in data.get("case", []):
        wall = case["wall"]
        pub = case["published"]
        expected = {}
        derived = []
        for key, name in (("P", "MAX_P"), ("PAH", "MAX_PAH"),
                          ("PAV", "MAX_PAV")):
            if key in pub:
                expected[name] = float(pub[key])
        if "MAX_P" not in expected:
            kv = wall.get("seismic", {}).get("kv", 0.0)
            expected["MAX_P"] = (0.5 * wall["soil"]["unit_weight"]
                                 * wall["height"] ** 2 * (1.0 - kv)
                                 * float(pub["K"]))
            derived.append("MAX_P")
        row = WallRow(case["id"], wall, expected, case["units"].upper())
        row.case = case
        row.derived = derived
        rows.append(row)
    return rows


UNITS = {"SI": "kN/m", "US": "k/ft"}


def published_table(rows, sources, out):
    lines = ["| Case | Source | Where | The wall as fed | Tolerance | "
             "Why that tolerance |", "|---|---|---|---|---:|---|"]
    for row in rows:
        c = row.case
        fed = wall_text(row).strip().split("\n")[2:]
        lines.append("| %s | %s | %s | `%s` | %g %% | %s |"
                     % (row.label, sources[c["source"]]["short"], c["where"],
                        "; ".join(fed), c["tolerance"],
                        c["tolerance_reason"]))
    lines += ["", "| Case | Published, as given | Compared | Published | "
              "wedge-check | diff % | ARM | flags | verdict |",
              "|---|---|---|---:|---:|---:|---:|---|---|"]
    notes = []
    for row in rows:
        c = row.case
        given = "; ".join("%s = %s" % (k, v)
                          for k, v in c["published"].items())
        first = True
        bad = []
        compared = []
        for key in ("MAX_P", "MAX_PAH", "MAX_PAV"):
            if key not in row.expected:
                continue
            got = float(row.result[key]) if row.result[key] else math.nan
            d = rel(got, row.expected[key])
            if not abs(d) <= c["tolerance"]:
                bad.append(key)
            compared.append((key, got, d))
        verdict = "outside (%s)" % ", ".join(bad) if bad else "within"
        if bad and "explanation" not in c:
            out.fail("%s: %s" % (row.label, verdict))
        for key, got, d in compared:
            label = key + (" from K" if key in row.derived else "")
            lines.append("| %s | %s | %s | %.2f %s | %.2f | %+.3f | %s | %s "
                         "| %s |"
                         % (row.label if first else "",
                            given if first else "", label,
                            row.expected[key], UNITS[row.units], got, d,
                            ("%.3f" % float(row.result["ARM"]))
                            if first and row.result["ARM"] else "",
                            (row.result["flags"] or "-") if first else "",
                            verdict if first else ""))
            first = False
        notes.append(wrap_note(row.label, c["note"]))
        if "explanation" in c:
            notes.append(wrap_note(row.label, c["explanation"]))
    return lines + [""] + notes


def wrap_note(label, text):
    import textwrap
    return textwrap.fill("Note on %s: %s" % (label, text), width=79,
                         break_long_words=False,
                         break_on_hyphens=False) + "\n"


def digits_tolerance(text):
    """Half a unit of the last digit printed in `text`, in percent of it."""
    decimals = len(text.split(".")[1]) if "." in text else 0
    return 100.0 * 0.5 * 10.0 ** -decimals / float(text)


# What a coefficient fed as a wall adds to its printed digits: wedge-check's
# own error is a millionth of that, so this is margin only.
COEFFICIENT_MARGIN = 0.01


def coefficient_rows(problem_cases, height, gamma):
    """The published coefficients of the problems' cases that have a wall
    friction of their own (a vertical back, level ground, no surcharge), fed
    as walls with that wall friction on a wall `height` high of `gamma`: P =
    0.5 gamma height^2 K along the wall friction, held to the digits
    printed."""
    rows = []
    for case in problem_cases:
        if "delta" not in case or "K" not in case or "thrust" in case:
            continue
        if case["BETA"] != 0.0 or case.get("q"):
            continue
        wall = base_wall(case["PHI"], case["delta"], height=height,
                         gamma=gamma)
        row = WallRow(case["id"] + "-wall", wall,
                      {"MAX_P": 0.5 * gamma * height ** 2
                       * float(case["K"])})
        row.case = case
        row.tolerance = digits_tolerance(case["K"]) + COEFFICIENT_MARGIN
        rows.append(row)
    return rows


def coefficient_table(rows, sources, out):
    lines = ["| Case | Source | PHI | delta | K, as printed | P from K | "
             "MAX_P | diff % | tolerance % | verdict |",
             "|---|---|---:|---:|---:|---:|---:|---:|---:|---|"]
    largest = 0.0
    for row in rows:
        c = row.case
        got = float(row.result["MAX_P"]) if row.result["MAX_P"] else math.nan
        d = rel(got, row.expected["MAX_P"])
        ok = abs(d) <= row.tolerance
        if ok:
            largest = max(largest, abs(d))
        elif "explanation" not in c:
            out.fail("%s: outside (MAX_P)" % row.label)
        lines.append("| %s | %s | %g | %g | %s | %.4f | %.4f | %+.4f | "
                     "%.4f | %s |"
                     % (row.label, sources[c["source"]]["short"], c["PHI"],
                        c["delta"], c["K"], row.expected["MAX_P"], got, d,
                        row.tolerance,
                        "within" if ok else "outside, see its note in "
                        "section 1"))
    lines.append("| largest difference within | | | | | | | %.4f | | |"
                 % largest)
    return lines
