#!/usr/bin/env python3
"""Writes the verification manual: published cases and closed forms, each
run through both programs.

usage: verification.py WEDGE WEDGE_CHECK DOCS_DIR

Reads the cases typed in from their sources (DOCS_DIR/verification/
cases.toml), adds the closed forms over a grid of PHI and BETA, writes every
problem to one input file, runs the program WEDGE and WEDGE_CHECK on it, and
writes DOCS_DIR/verification.md with one table per section and the figures
DOCS_DIR/figures/verification_*.svg. Exits with status 1 when a row lies
outside its tolerance and the case gives no explanation for it.
"""

import csv
import fractions
import io
import math
import os
import subprocess
import sys
import tempfile
import textwrap
import tomllib

import matplotlib

matplotlib.use("svg")
import matplotlib.pyplot as plt  # noqa: E402

import wall_verification as walls  # noqa: E402
import wedge_run  # noqa: E402

# Exact unit factors: the international foot and pound-force.
M_PER_FT = 0.3048
KN_PER_KIP = 4.4482216152605
KN_PER_TF = 9.80665  # a tonne-force, the metric ton of older SI sources
KCF_PER_KN_M3 = M_PER_FT ** 3 / KN_PER_KIP
KSF_PER_KPA = M_PER_FT ** 2 / KN_PER_KIP
KFT_PER_KN_M = M_PER_FT / KN_PER_KIP

# Widths of the seven fields of a value record, YC ... WSC.
WIDTHS = [7, 7, 7, 5, 7, 7, 6]
NAMES = ["YC", "XG", "YG", "GAMMA", "PHI", "BETA", "WSC"]

# How far G lies along an unbroken slope: far enough that B never reaches it.
SLOPE_RUN = 900.0

# The closed forms: wedge's search stops where WABD / WACGB is within 0.0008
# of 1, so its PAH lies within about 0.08 % of the plane's thrust, and PAH is
# printed to 0.00005; wedge-check's largest thrust is exact to 1e-9 and its
# ARM to 1e-6 (solver/largest_thrust.h), and the fields carry the values
# exactly as written.
TOL_WEDGE = 0.1
TOL_CHECK = 0.001
CLOSED_PHI = [25.0, 30.0, 35.0, 40.0, 45.0]
CLOSED_BETA = [0.0, 10.0, 20.0, 30.0]
CLOSED_H, CLOSED_GAMMA = 20.0, 0.120
# Coulomb's wall friction on level ground, in degrees.
FRICTION_DELTA = [10.0, 20.0]

# Rankine with a uniform surcharge on level ground from the wall back.
SURCHARGE_PHI = [25.0, 30.0, 35.0, 40.0]
SURCHARGE_Q = [0.25, 1.0]

# Coefficients from tables are turned into thrusts on this wall.
TABLE_H, TABLE_GAMMA = 20.0, 0.120


def fit(value, width):
    """The text of `value` in a field `width` columns wide, with as many
    decimals as fit (at most 6), a leading "0" dropped where that gains one.
    Raises ValueError when not even the integer part fits."""
    for decimals in range(6, -1, -1):
        text = "%.*f" % (decimals, value)
        if text.startswith("0.") and len(text) == width + 1:
            text = text[1:]
        if len(text) <= width:
            return text.rjust(width)
    raise ValueError("%r does not fit %d columns" % (value, width))


def record(values):
    return "".join(fit(v, w) for v, w in zip(values, WIDTHS))


def fed(values):
    """The values as wedge reads them back from their fields."""
    return [float(fit(v, w)) for v, w in zip(values, WIDTHS)]


def rankine_k(PHI, BETA):
    """Rankine's coefficient for a slope BETA, the thrust parallel to it;
    Coulomb's for a vertical wall with wall friction BETA is the same."""
    c = math.cos(math.radians(BETA))
    s = math.sqrt(c * c - math.cos(math.radians(PHI)) ** 2)
    return c * (c - s) / (c + s)


def slope_problem(YC, GAMMA, PHI, BETA):
    """An unbroken slope through C with G far up it, no surcharge."""
    YC = float(fit(YC, WIDTHS[0]))
    YG = YC + SLOPE_RUN * math.tan(math.radians(BETA))
    return [YC, SLOPE_RUN, round(YG, 3), GAMMA, PHI, BETA, 0.0]


def surcharge_problem(YC, GAMMA, PHI, WSC):
    """Level ground at the top of the wall from the wall back on, the
    surcharge on all of it."""
    return [YC, 0.0, YC, GAMMA, PHI, 0.0, WSC]


def wall_friction_problem(YC, GAMMA, PHI, delta):
    """Level ground from the wall back on, no surcharge, the thrust at the
    wall friction delta: with G at C the ground has no slope to follow,
    and BETA is left as the angle of the thrust alone."""
    return [YC, 0.0, YC, GAMMA, PHI, delta, 0.0]


def to_us(case):
    """The wall height (ft), unit weight (k/ft3) and surcharge (ksf) of a
    case, and the text that shows the conversion."""
    H, gamma, q = case["H"], case["gamma"], case.get("q", 0.0)
    unit = case["gamma_unit"]
    if case["units"] == "si":
        scale = {"kN/m3": 1.0, "tf/m3": KN_PER_TF}[unit]
        YC = H / M_PER_FT
        GAMMA = gamma * scale * KCF_PER_KN_M3
        WSC = q * scale * KSF_PER_KPA
        words = ["H %g m = %.4f ft" % (H, YC)]
        if unit == "tf/m3":
            words.append("%g tf/m3 = %.4f kN/m3 = %.6f k/ft3"
                         % (gamma, gamma * scale, GAMMA))
            if q:
                words.append("q %g tf/m2 = %.4f kPa = %.5f ksf"
                             % (q, q * scale, WSC))
        else:
            words.append("%g kN/m3 = %.6f k/ft3" % (gamma, GAMMA))
            if q:
                words.append("q %g kPa = %.5f ksf" % (q, WSC))
        return YC, GAMMA, WSC, "; ".join(words)
    scale = {"pcf": 0.001, "kcf": 1.0}[unit]
    qscale = {"pcf": 0.001, "kcf": 1.0}[case.get("q_unit", unit)]
    words = []
    if unit == "pcf":
        words.append("%g pcf = %g k/ft3" % (gamma, gamma * scale))
    if q and qscale != 1.0:
        words.append("q %g psf = %g ksf" % (q, q * qscale))
    return H, gamma * scale, q * qscale, "; ".join(words)


# Force units a published thrust may be given in, in kips.
KIPS_PER = {"kN": 1.0 / KN_PER_KIP, "tf": KN_PER_TF / KN_PER_KIP,
            "kip": 1.0, "lb": 0.001}


def force_unit(case):
    """The unit of the published force: the case's thrust_unit, or the one
    that goes with its unit weight."""
    if "thrust_unit" in case:
        return case["thrust_unit"]
    if case["units"] == "si":
        return "tf" if case["gamma_unit"] == "tf/m3" else "kN"
    return "lb" if case["gamma_unit"] == "pcf" else "kip"


def thrust_unit(case):
    """The unit of the published thrust as the manual shows it: a force per
    unit length of wall, or per the width of wall the source gives it for."""
    length = "m" if case["units"] == "si" else "ft"
    if "width" in case:
        return "%s per %g %s of wall" % (force_unit(case), case["width"],
                                         length)
    return "%s/%s" % (force_unit(case), length)


def thrust_to_kft(case, value):
    """A published thrust in k/ft of wall."""
    kips = value * KIPS_PER[force_unit(case)]
    width = length_to_ft(case, case.get("width", 1.0))
    return kips / width


def length_to_ft(case, value):
    return value / M_PER_FT if case["units"] == "si" else value


def phi_from_k(K):
    """The friction angle, in degrees, whose Rankine coefficient on level
    ground is K: sin(PHI) = (1 - K) / (1 + K)."""
    return math.degrees(math.asin((1.0 - K) / (1.0 + K)))


def number(value):
    """A number typed as a decimal or as a quotient such as "10/3" or
    "9.71/3"."""
    if isinstance(value, str):
        top, _, bottom = value.partition("/")
        quotient = fractions.Fraction(top)
        if bottom:
            quotient /= fractions.Fraction(bottom)
        return float(quotient)
    return float(value)


class Row:
    """One problem of the manual: its values, what it is checked against,
    and what the two programs gave."""

    def __init__(self, label, values, expected_pah, expected_arm=None):
        self.label = label
        self.values = fed(values)
        self.expected_pah = expected_pah
        self.expected_arm = expected_arm
        self.wedge = None
        self.check = None


def case_phi(case):
    """PHI as given, or from the published level-ground coefficient where
    the source gives K and no friction angle."""
    if "PHI" in case:
        return case["PHI"]
    if case["BETA"] != 0.0:
        raise ValueError("%s: PHI from K needs level ground" % case["id"])
    return phi_from_k(number(case["K"]))


def published_row(case):
    YC, GAMMA, WSC, conversion = to_us(case)
    PHI = case_phi(case)
    if "PHI" not in case:
        conversion = "; ".join(
            w for w in (conversion, "PHI from Ka %s on level ground = "
                        "%.4f deg" % (case["K"], PHI)) if w)
    conversion = conversion or "none"
    if "delta" in case:
        if case["BETA"] != 0.0 or WSC:
            raise ValueError("%s: delta needs level ground without a "
                             "surcharge" % case["id"])
        values = wall_friction_problem(YC, GAMMA, PHI, case["delta"])
        angle = case["delta"]
    elif case["section"] == "limitation":
        values = surcharge_problem(YC, GAMMA, PHI, WSC)
        angle = 0.0
    else:
        values = slope_problem(YC, GAMMA, PHI, case["BETA"])
        angle = case["BETA"]
    # The angle of the thrust to the horizontal: the slope's, or the wall
    # friction's where the source gives one.
    beta = math.radians(angle)
    if "thrust" in case:
        along = thrust_to_kft(case, case["thrust"])
        inclined = case["thrust_dir"] in ("slope", "wall friction")
        pah = along * (math.cos(beta) if inclined else 1.0)
    else:
        fed_values = fed(values)
        pah = (0.5 * fed_values[3] * fed_values[0] ** 2 * number(case["K"])
               * math.cos(beta))
    arm = None
    if "arm" in case:
        arm = length_to_ft(case, number(case["arm"]))
    row = Row(case["id"], values, pah, arm)
    row.case = case
    row.conversion = conversion
    return row


def run_programs(rows, wedge, wedge_check):
    """Runs both programs on one input file of every row's problem and
    stores their results in the rows."""
    lines = []
    for n, row in enumerate(rows):
        lines.append(row.label)
        lines.append(record(row.values))
        if n == 0:
            lines.append("CASES.OUT")
    lines.append("END")
    text = "\n".join(lines) + "\n"

    done = wedge_run.run(wedge, "CASES.DAT\n", {"CASES.DAT": text})
    blocks = wedge_run.results(done.stdout)
    if len(blocks) != len(rows):
        raise RuntimeError("wedge gave %d results for %d problems"
                           % (len(blocks), len(rows)))

    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "CASES.DAT"), "w",
                  encoding="ascii") as f:
            f.write(text)
        checked = subprocess.run(
            [os.path.abspath(wedge_check), "--csv", "-", "CASES.DAT"],
            cwd=work, capture_output=True, text=True, timeout=120)
    if checked.returncode not in (0, 1):
        raise RuntimeError("wedge-check ended with status %d:\n%s"
                           % (checked.returncode, checked.stderr))
    table = list(csv.DictReader(io.StringIO(checked.stdout)))
    if len(table) != len(rows):
        raise RuntimeError("wedge-check gave %d rows for %d problems"
                           % (len(table), len(rows)))
    for row, block, line in zip(rows, blocks, table):
        if [float(line[name]) for name in NAMES] != row.values:
            raise RuntimeError("%s: wedge-check read other values"
                               % row.label)
        row.wedge = block
        row.check = line


def wrap(text):
    """A paragraph of prose, filled to 79 columns."""
    return textwrap.fill(text, width=79, break_long_words=False,
                         break_on_hyphens=False)


def percent(value, reference):
    return 100.0 * (value - reference) / reference


def signed(x, digits=3):
    text = "%+.*f" % (digits, x)
    return "0.%s" % ("0" * digits) if float(text) == 0.0 else text


def check_numbers(row):
    c = row.check
    return (float(c["MAX_PAH"]), float(c["ARM"]), float(c["MAX_MOT"]))


class Failures:
    """The rows that lie outside their tolerance, as lines to report."""

    def __init__(self):
        self.failures = []

    def fail(self, text):
        self.failures.append(text)


def differences(row):
    """Percent differences of wedge's PAH and MOT and of wedge-check's
    MAX_PAH, ARM and MAX_MOT from the expected values; None where the
    expected value is not known."""
    pah, mot = float(row.wedge["PAH"]), float(row.wedge["MOT"])
    max_pah, arm, max_mot = check_numbers(row)
    d = {"PAH": percent(pah, row.expected_pah),
         "MAX_PAH": percent(max_pah, row.expected_pah)}
    if row.expected_arm is not None:
        expected_mot = row.expected_pah * row.expected_arm
        d["MOT"] = percent(mot, expected_mot)
        d["ARM"] = percent(arm, row.expected_arm)
        d["MAX_MOT"] = percent(max_mot, expected_mot)
    return d


def cell(d, key):
    return signed(d[key]) if key in d else "-"


def values_text(row):
    return " ".join(fit(v, w).strip() for v, w in zip(row.values, WIDTHS))


def scatter(path, title, xlabel, series):
    """A figure of computed against expected, one point per case, with the
    line of equality. `series` is a list of (label, marker, xs, ys)."""
    plt.rcParams["svg.hashsalt"] = "wedge-verification"
    plt.rcParams["svg.fonttype"] = "none"
    fig, ax = plt.subplots(figsize=(5.5, 5.0))
    everything = [v for _, _, xs, ys in series for v in xs + ys]
    top = max(everything) * 1.05
    ax.plot([0, top], [0, top], color="0.6", linewidth=1,
            label="computed = expected")
    for label, marker, xs, ys in series:
        ax.plot(xs, ys, linestyle="none", marker=marker, markersize=6,
                markerfacecolor="none", label=label)
    ax.set_xlim(0, top)
    ax.set_ylim(0, top)
    ax.set_aspect("equal")
    ax.set_xlabel(xlabel)
    ax.set_ylabel("computed PAH, k/ft")
    ax.set_title(title, fontsize=10)
    ax.grid(True, color="0.9")
    ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    text = io.StringIO()
    fig.savefig(text, format="svg", metadata={"Date": None, "Creator": None})
    plt.close(fig)
    # The repository's text files carry no trailing blanks; matplotlib's
    # SVG ends some lines with one, which means nothing there.
    with open(path, "w") as out:
        out.write("".join(line.rstrip() + "\n"
                          for line in text.getvalue().splitlines()))


def published_section(rows, sources, section, heading, intro, out):
    """The lines of a section of published cases: a table of what each case
    is and where it comes from, and a table of the results."""
    lines = [heading, "", wrap(intro), ""]
    if not rows:
        lines += ["No case of this kind is included.", ""]
        return lines
    lines += ["| Case | Source | Where | Conversion | YC XG YG GAMMA PHI "
              "BETA WSC, as fed | Tolerance | Why that tolerance |",
              "|---|---|---|---|---|---:|---|"]
    for row in rows:
        c = row.case
        lines.append("| %s | %s | %s | %s | `%s` | %g %% | %s |"
                     % (row.label, sources[c["source"]]["short"], c["where"],
                        row.conversion, values_text(row), c["tolerance"],
                        c["tolerance_reason"]))
    lines += ["",
              "| Case | Published, as given | PAH from it | wedge PAH | "
              "diff % | wedge MOT | diff % | MAX_PAH | diff % | ARM | "
              "diff % | MAX_MOT | diff % | flags | verdict |",
              "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
              "---:|---|---|"]
    notes = []
    for row in rows:
        c = row.case
        d = differences(row)
        max_pah, arm, max_mot = check_numbers(row)
        given = []
        if "K" in c:
            given.append("K = %s" % c["K"])
        if "thrust" in c:
            given.append("P = %s %s %s" % (
                c["thrust"], thrust_unit(c), DIRECTIONS[c["thrust_dir"]]))
        if "arm" in c:
            given.append("arm %s %s" % (c["arm"],
                                        "m" if c["units"] == "si" else "ft"))
        tol = c["tolerance"]
        if section == "limitation":
            verdict, failed = limitation_verdict(row, d, tol, tol)
        else:
            failed = [k for k in d if abs(d[k]) > tol]
            verdict = "within" if not failed else "outside (%s)" % ", ".join(
                failed)
        if failed and section != "limitation":
            if "explanation" in c:
                notes.append((row.label, c["explanation"]))
                verdict += ", see note"
            else:
                out.fail("%s: %s" % (row.label, verdict))
        elif failed:
            out.fail("%s: %s" % (row.label, verdict))
        lines.append(
            "| %s | %s | %.4f | %s | %s | %s | %s | %.4f | %s | %s | %s | "
            "%s | %s | %s | %s |"
            % (row.label, "; ".join(given), row.expected_pah,
               row.wedge["PAH"], cell(d, "PAH"), row.wedge["MOT"],
               cell(d, "MOT"), max_pah, cell(d, "MAX_PAH"),
               "%.3f" % arm, cell(d, "ARM"), "%.4f" % max_mot,
               cell(d, "MAX_MOT"), row.check["flags"] or "-", verdict))
    lines.append("")
    for label, text in notes:
        lines += [wrap("Note on %s: %s" % (label, text)), ""]
    for row in rows:
        if "choices" in row.case:
            lines += [wrap(choice_note(row.case)), ""]
    return lines


# How a published thrust is directed, as the tables say it.
DIRECTIONS = {"slope": "along the slope", "horizontal": "horizontal",
              "wall friction": "at the wall friction"}


def choice_note(case):
    """What a multiple-choice answer states: only which of the printed
    choices is nearest, so the thrust lies between the midpoints to the
    neighbouring choices."""
    choices = sorted(case["choices"])
    if case["thrust"] not in choices:
        raise ValueError("%s: the answer is not among its choices"
                         % case["id"])
    at = choices.index(case["thrust"])
    low = (choices[at - 1] + choices[at]) / 2 if at > 0 else None
    high = (choices[at] + choices[at + 1]) / 2 if at + 1 < len(choices) \
        else None
    unit = thrust_unit(case)
    if low is None:
        band = "below %g %s (+%.1f %%)" % (
            high, unit, percent(high, case["thrust"]))
    elif high is None:
        band = "above %g %s (%.1f %%)" % (
            low, unit, percent(low, case["thrust"]))
    else:
        band = "between %g and %g %s (%.1f %% to +%.1f %%)" % (
            low, high, unit, percent(low, case["thrust"]),
            percent(high, case["thrust"]))
    return ("Precision of %s: its answer is one choice of %s (%s %s), so "
            "all it states is that the thrust is nearer %g than any other "
            "choice, %s. The tolerance above is the case's own, from the "
            "question's data, and is stricter than the answer itself."
            % (case["id"], NUMBER_WORDS.get(len(choices), len(choices)),
               ", ".join("%g" % c for c in choices), unit, case["thrust"],
               band))


NUMBER_WORDS = {1: "one", 2: "two", 3: "three", 4: "four", 5: "five", 6: "six"}


def limitation_verdict(row, d, tol_check, tol_wedge):
    """With a surcharge on the wedge, wedge's PAH must read low by more than
    `tol_wedge` and be flagged, and wedge-check's numbers must meet the
    expected ones to `tol_check`."""
    problems = [k for k in ("MAX_PAH", "ARM", "MAX_MOT")
                if k in d and abs(d[k]) > tol_check]
    flags = row.check["flags"].split(";")
    if not d["PAH"] < -tol_wedge:
        problems.append("wedge PAH not low")
    if "surcharge-loss" not in flags:
        problems.append("no surcharge-loss")
    if problems:
        return "outside (%s)" % ", ".join(problems), problems
    return "limitation shown; wedge-check within", []


def closed_rows():
    rows = []
    for PHI in CLOSED_PHI:
        for BETA in CLOSED_BETA:
            if BETA >= PHI:
                continue
            values = slope_problem(CLOSED_H, CLOSED_GAMMA, PHI, BETA)
            v = fed(values)
            pah = (0.5 * v[3] * v[0] ** 2 * rankine_k(v[4], v[5])
                   * math.cos(math.radians(v[5])))
            rows.append(Row("%g / %g" % (PHI, BETA), values, pah, v[0] / 3.0))
    return rows


def surcharge_rows():
    rows = []
    for PHI in SURCHARGE_PHI:
        for q in SURCHARGE_Q:
            v = fed(surcharge_problem(CLOSED_H, CLOSED_GAMMA, PHI, q))
            K = rankine_k(v[4], 0.0)
            soil = 0.5 * K * v[3] * v[0] ** 2
            load = K * v[6] * v[0]
            pah = soil + load
            arm = (soil * v[0] / 3.0 + load * v[0] / 2.0) / pah
            row = Row("%g / %g" % (PHI, q), v, pah, arm)
            rows.append(row)
    return rows


def coulomb_level_k(PHI, delta):
    """Coulomb's coefficient for a vertical back and level ground with wall
    friction delta, the thrust at delta to the horizontal."""
    p, d = math.radians(PHI), math.radians(delta)
    root = math.sqrt(math.sin(p + d) * math.sin(p) / math.cos(d))
    return math.cos(p) ** 2 / (math.cos(d) * (1.0 + root) ** 2)


def friction_rows():
    rows = []
    for PHI in CLOSED_PHI:
        for delta in FRICTION_DELTA:
            v = fed(wall_friction_problem(CLOSED_H, CLOSED_GAMMA, PHI,
                                          delta))
            pah = (0.5 * v[3] * v[0] ** 2 * coulomb_level_k(v[4], v[5])
                   * math.cos(math.radians(v[5])))
            rows.append(Row("%g / %g" % (PHI, delta), v, pah, v[0] / 3.0))
    return rows


def closed_section(rows, out, heading="PHI / BETA"):
    keys = ["PAH", "MOT", "MAX_PAH", "ARM", "MAX_MOT"]
    lines = ["| %s | closed form PAH | wedge PAH | diff %% | " % heading +
             "wedge MOT | diff % | MAX_PAH | diff % | ARM | diff % | "
             "MAX_MOT | diff % | flags |",
             "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
             "---|"]
    largest = {k: 0.0 for k in keys}
    for row in rows:
        d = differences(row)
        max_pah, arm, max_mot = check_numbers(row)
        for k in keys:
            largest[k] = max(largest[k], abs(d[k]))
        for k in keys:
            tol = TOL_WEDGE if k in ("PAH", "MOT") else TOL_CHECK
            if abs(d[k]) > tol:
                out.fail("closed form %s: %s %s %%" % (row.label, k,
                                                       signed(d[k])))
        lines.append("| %s | %.4f | %s | %s | %s | %s | %.4f | %s | %.3f | "
                     "%s | %.4f | %s | %s |"
                     % (row.label, row.expected_pah, row.wedge["PAH"],
                        signed(d["PAH"]), row.wedge["MOT"], signed(d["MOT"]),
                        max_pah, signed(d["MAX_PAH"], 4), arm,
                        signed(d["ARM"], 4), max_mot, signed(d["MAX_MOT"], 4),
                        row.check["flags"] or "-"))
    lines.append("| largest difference | | | %.3f | | %.3f | | %.4f | | "
                 "%.4f | | %.4f | |"
                 % (largest["PAH"], largest["MOT"], largest["MAX_PAH"],
                    largest["ARM"], largest["MAX_MOT"]))
    return lines


def surcharge_section(rows, out):
    lines = ["| PHI / WSC | closed form PAH | closed form arm | wedge PAH | "
             "diff % | wedge MOT | diff % | MAX_PAH | diff % | ARM | "
             "diff % | MAX_MOT | diff % | flags |",
             "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
             "---:|---|"]
    largest = {k: 0.0 for k in ("MAX_PAH", "ARM", "MAX_MOT")}
    for row in rows:
        d = differences(row)
        max_pah, arm, max_mot = check_numbers(row)
        verdict, failed = limitation_verdict(row, d, TOL_CHECK, TOL_WEDGE)
        if failed:
            out.fail("surcharge %s: %s" % (row.label, verdict))
        for k in largest:
            largest[k] = max(largest[k], abs(d[k]))
        lines.append("| %s | %.4f | %.3f | %s | %s | %s | %s | %.4f | %s | "
                     "%.3f | %s | %.4f | %s | %s |"
                     % (row.label, row.expected_pah, row.expected_arm,
                        row.wedge["PAH"], signed(d["PAH"]), row.wedge["MOT"],
                        signed(d["MOT"]), max_pah, signed(d["MAX_PAH"], 4),
                        arm, signed(d["ARM"], 4), max_mot,
                        signed(d["MAX_MOT"], 4), row.check["flags"] or "-"))
    lines.append("| largest difference of wedge-check | | | | | | | | %.4f "
                 "| | %.4f | | %.4f | |"
                 % (largest["MAX_PAH"], largest["ARM"], largest["MAX_MOT"]))
    return lines


def points(rows):
    xs = [r.expected_pah for r in rows]
    return (xs, [float(r.wedge["PAH"]) for r in rows],
            [check_numbers(r)[0] for r in rows])


def figure(docs, name, title, xlabel, rows):
    xs, wedge_pah, max_pah = points(rows)
    scatter(os.path.join(docs, "figures", name), title, xlabel,
            [("wedge PAH", "o", xs, wedge_pah),
             ("wedge-check MAX_PAH", "x", xs, max_pah)])
    return "![%s](figures/%s)" % (title, name)


def label_sources(listed):
    """The sources by id, each with its label: [1], [2] ... for the named
    sources in the order listed, [L1], [L2] ... for the lesser ones."""
    count = {"named": 0, "lesser": 0}
    for s in listed:
        standing = s.get("standing")
        if standing not in count:
            raise ValueError("%s: standing must be named or lesser"
                             % s["id"])
        if standing == "lesser" and not s.get("why_kept"):
            raise ValueError("%s: a lesser source needs why_kept" % s["id"])
        count[standing] += 1
        s["short"] = ("[%d]" if standing == "named" else "[L%d]") % (
            count[standing])
    return {s["id"]: s for s in listed}


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    wedge, wedge_check, docs = argv[1], argv[2], argv[3]
    with open(os.path.join(docs, "verification", "cases.toml"), "rb") as f:
        data = tomllib.load(f)
    sources = label_sources(data["source"])
    cases = data["case"]
    published = {name: [published_row(c) for c in cases
                        if c["section"] == name]
                 for name in ("coefficients", "examples", "limitation")}
    closed = closed_rows()
    friction = friction_rows()
    surcharge = surcharge_rows()
    everything = (published["coefficients"] + published["examples"]
                  + published["limitation"] + closed + friction + surcharge)
    run_programs(everything, wedge, wedge_check)
    wall_groups = walls.closed_form_groups()
    wall_cases = walls.published_rows(docs)
    wall_coefficients = walls.coefficient_rows(cases, TABLE_H, TABLE_GAMMA)
    walls.run_walls([r for g in wall_groups.values() for r in g]
                    + wall_cases + wall_coefficients, wedge_check)
    data["wall_case"] = [r.case for r in wall_cases]

    out = Failures()
    doc = write_document(docs, data, sources, published, closed, friction,
                         surcharge, out, wall_groups, wall_cases,
                         wall_coefficients)
    with open(os.path.join(docs, "verification.md"), "w",
              encoding="utf-8") as f:
        f.write(doc)
    if out.failures:
        for text in out.failures:
            print("verification: outside tolerance: %s" % text,
                  file=sys.stderr)
        sys.exit(1)


def tally(data, used):
    """The sentence that counts the published cases by the standing of
    their sources."""
    counts = {}
    for standing in ("named", "lesser"):
        ids = {s["id"] for s in data["source"]
               if s["standing"] == standing and s["id"] in used}
        cases = [c for c in data["case"] if c["source"] in ids]
        counts[standing] = (len(cases), len(ids))
    return ("%d published cases from %d sources: %d from %d named sources "
            "and %d from %d lesser sources"
            % (len(data["case"]), len(used), counts["named"][0],
               counts["named"][1], counts["lesser"][0],
               counts["lesser"][1]))


def steepest_published(data):
    """The steepest slope of a published case, in degrees."""
    return max(c["BETA"] for c in data["case"])


def named_remaining(data):
    """The sentence that says what rests on the named sources alone."""
    named = [s["id"] for s in data["source"] if s["standing"] == "named"]
    cases = [c for c in data["case"] if c["source"] in named]
    text = "%s named %s, with %d cases." % (
        str(NUMBER_WORDS.get(len(named), len(named))).capitalize(),
        "source remains" if len(named) == 1 else "sources remain",
        len(cases))
    if not any("delta" in c for c in cases):
        others = sorted({s["short"] for s in data["source"]
                         for c in data["case"]
                         if "delta" in c and c["source"] == s["id"]})
        text += (" None of them has a wall friction other than the slope: "
                 "there the closed forms of section 3.1 are the "
                 "verification, and %s the published check."
                 % " and ".join(others))
    return text


def source_list(data, standing):
    """The entries of the sources of one standing, as listed."""
    lines = []
    for s in data["source"]:
        if s["standing"] != standing:
            continue
        ids = [c["id"] for c in data["case"] if c["source"] == s["id"]]
        wall_ids = [c["id"] for c in data["wall_case"]
                    if c["source"] == s["id"]]
        text = "%s %s Read at %s. Cases: %s." % (
            s["short"], s["citation"], s["read_at"], ", ".join(ids) or "none")
        if wall_ids:
            text += " Walls (section 5.6): %s." % ", ".join(wall_ids)
        if standing == "lesser":
            text += " Kept because %s" % s["why_kept"]
        lines += [wrap(text), ""]
    return lines


def line_load_figure(docs, rows):
    """The line load's thrust against its distance from the back: the
    closed form as a curve, wedge-check's walls as points."""
    name = "verification_line_load.svg"
    plt.rcParams["svg.hashsalt"] = "wedge-verification"
    plt.rcParams["svg.fonttype"] = "none"
    fig, ax = plt.subplots(figsize=(6.0, 4.2))
    top = max(walls.LINE_AT) * 1.1
    at = [top * i / 400.0 for i in range(1, 401)]
    for load, marker in zip(walls.LINE_LOAD, ("o", "s")):
        ax.plot(at, [walls.line_load_pah(walls.H, walls.LINE_PHI,
                                         walls.LINE_DELTA, load, a)[0]
                     for a in at],
                linewidth=1, label="closed form, Q = %g k/ft" % load)
        mine = [r for r in rows if r.wall["line"][0]["load"] == load]
        ax.plot([r.wall["line"][0]["at"] for r in mine],
                [float(r.result["MAX_PAH"]) for r in mine],
                linestyle="none", marker=marker, markerfacecolor="none",
                color="black", label="wedge-check MAX_PAH, Q = %g" % load)
    soil = walls.line_load_pah(walls.H, walls.LINE_PHI, walls.LINE_DELTA,
                               0.0, top)[0]
    ax.axhline(soil, color="0.6", linewidth=1, linestyle="--",
               label="soil alone")
    ax.set_xlim(0, top)
    ax.set_ylim(0, None)
    ax.set_xlabel("distance a of the line load from the back, ft")
    ax.set_ylabel("PAH, k/ft")
    ax.set_title("A line load on level ground: H %g ft, PHI %g deg, "
                 "delta %g deg" % (walls.H, walls.LINE_PHI,
                                   walls.LINE_DELTA), fontsize=10)
    ax.grid(True, color="0.9")
    ax.legend(loc="upper right", fontsize=8)
    fig.tight_layout()
    text = io.StringIO()
    fig.savefig(text, format="svg", metadata={"Date": None, "Creator": None})
    plt.close(fig)
    with open(os.path.join(docs, "figures", name), "w") as f:
        f.write("".join(line.rstrip() + "\n"
                        for line in text.getvalue().splitlines()))
    return "![A line load on level ground](figures/%s)" % name


def walls_section(docs, groups, cases, coefficients, sources, out):
    """The section of wall files: each closed form of docs/walls.md over
    its grid, and the published walls."""
    tol = ("Tolerance: %g %% in a thrust and %g %% in a height (the engine "
           "is exact to about 1e-9); diff %% is (wedge-check - closed form) "
           "/ closed form in percent. closed_form is the column of that "
           "name: the closed form wedge-check itself names for the wall, "
           "which must be the one shown." % (walls.TOL_THRUST, walls.TOL_ARM))
    lines = [
        "## 5. General walls",
        "",
        wrap("Walls as drawn, written as wall files and run through "
             "`wedge-check` (`docs/walls.md` sets out the model). Angles "
             "are exact degrees. The expected figures of sections 5.1 to "
             "5.5 are the closed forms of `docs/walls.md`, which this "
             "manual's generator computes itself; those of section 5.6 are "
             "what the sources print. US units: H %g ft, unit_weight %g "
             "k/ft3 unless a table says otherwise; a plane slope is one "
             "ground point %g ft out along it. %s"
             % (walls.H, walls.GAMMA, walls.SLOPE_RUN, tol)),
        "",
        "### 5.1 Coulomb over PHI, delta, BETA and batter",
        "",
        wrap("A plane ground at BETA from C, a back battered by `batter` "
             "(positive with C over the backfill), wall friction delta. "
             "With theta = -batter, K = cos^2(PHI - theta) / (cos^2 theta "
             "cos(delta + theta) (1 + sqrt(sin(PHI + delta) sin(PHI - BETA) "
             "/ (cos(delta + theta) cos(BETA - theta))))^2) and MAX_PAH = "
             "0.5 GAMMA H^2 K cos(delta + theta), the pressure triangular, "
             "so ARM = H/3. Rows PHI / delta / BETA / batter in degrees."),
        "",
    ]
    lines += walls.closed_table(groups["coulomb"], "PHI / delta / BETA / "
                                "batter", ["MAX_PAH", "CLOSED_PAH", "ARM"],
                                out, "Coulomb")
    lines += [
        "",
        "### 5.2 Mononobe-Okabe over kh and kv",
        "",
        wrap("PHI %g deg, delta %g deg, a vertical back, the ground level "
             "or a plane slope BETA. With psi = atan(kh / (1 - kv)), K = "
             "cos^2(PHI - psi) / (cos psi cos(delta + psi) (1 + "
             "sqrt(sin(PHI + delta) sin(PHI - BETA - psi) / (cos(delta + "
             "psi) cos BETA)))^2) and MAX_PAH = 0.5 GAMMA H^2 (1 - kv) K "
             "cos delta, at H/3 (every force of the wedge grows as the "
             "square of its height). Rows BETA / kh / kv."
             % (walls.MO_PHI, walls.MO_DELTA)),
        "",
    ]
    lines += walls.closed_table(groups["mo"], "BETA / kh / kv",
                                ["MAX_PAH", "CLOSED_PAH", "ARM"], out,
                                "Mononobe-Okabe")
    lines += [
        "",
        wrap("The last rows lie just short of the limit psi = PHI - BETA. "
             "Beyond it the root in K is of a negative number: no wedge is "
             "in equilibrium on the slope itself, and wedge-check must give "
             "no figure but the no-check `%s`:" % walls.NO_WEDGE),
        "",
    ]
    lines += walls.beyond_table(groups["beyond"], out)
    lines += [
        "",
        "### 5.3 Rankine's layered form with water",
        "",
        wrap("Level ground, delta 0, a vertical back, saturated_unit_weight "
             "%g and water %g k/ft3, the table at `depth` below C, h_w = H - "
             "depth above the heel. MAX_PAH = Ka (GAMMA (H^2 - h_w^2) + "
             "(GAMMA_sat - gamma_w) h_w^2) / 2 with Ka = (1 - sin PHI) / "
             "(1 + sin PHI); ARM is the height of the centroid of Ka times "
             "the effective vertical stress, summed from its three pieces "
             "(the triangle above the table, the rectangle and the triangle "
             "below it); WATER_PAH = gamma_w h_w^2 / 2 at WATER_ARM = h_w / "
             "3. A table at the heel leaves no water on the wall: the wall "
             "is Coulomb's, with WATER_PAH 0. Rows PHI / depth."
             % (walls.GAMMA_SAT, walls.GAMMA_W)),
        "",
    ]
    lines += walls.closed_table(groups["water"], "PHI / depth",
                                ["MAX_PAH", "CLOSED_PAH", "ARM", "WATER_PAH",
                                 "WATER_ARM"], out, "water")
    lines += [
        "",
        "### 5.4 A strip over the whole ground",
        "",
        wrap("Level ground and a vertical back, one strip from 0 to inf of "
             "pressure q: the same as a uniform surcharge, MAX_PAH = K "
             "cos(delta) (0.5 GAMMA H^2 + q H) with Coulomb's K of section "
             "5.1, at (GAMMA H^3 / 6 + q H^2 / 2) / (0.5 GAMMA H^2 + q H) "
             "above the heel. The engine names no closed form for a wall "
             "with loads. Rows PHI / delta / q in degrees and ksf."),
        "",
    ]
    lines += walls.closed_table(groups["strip"], "PHI / delta / q",
                                ["MAX_PAH", "ARM"], out, "strip")
    lines += [
        "",
        "### 5.5 A line load on level ground",
        "",
        wrap("PHI %g deg, delta %g deg, a vertical back, one line load Q "
             "at the distance a from it. MAX_PAH is the largest of the "
             "three planes derived in `docs/walls.md`: (1) the soil's own "
             "critical plane where it passes short of the load, (2) the "
             "plane through the load's point, (3) the critical plane of "
             "soil and load where it passes beyond the load; the row names "
             "the plane that wins. ARM is the integral of the same closed "
             "form's thrust of the top z of the wall over z, by Simpson's "
             "rule on 20000 intervals, divided by MAX_PAH: an integral of "
             "its own, not the engine's. Rows Q / a (plane) in k/ft and "
             "ft." % (walls.LINE_PHI, walls.LINE_DELTA)),
        "",
    ]
    lines += walls.closed_table(groups["line"], "Q / a (plane)",
                                ["MAX_PAH", "ARM"], out, "line load")
    lines += ["", line_load_figure(docs, groups["line"]), ""]
    every = [(label, marker, groups[key]) for key, label, marker in (
        ("coulomb", "Coulomb", "o"), ("mo", "Mononobe-Okabe", "x"),
        ("water", "Rankine with water", "s"), ("strip", "strip", "^"),
        ("line", "line load", "D"))]
    scatter(os.path.join(docs, "figures", "verification_walls.svg"),
            "General walls: wedge-check against the closed forms",
            "closed-form PAH, k/ft",
            [(label, marker, [r.expected["MAX_PAH"] for r in rows],
              [float(r.result["MAX_PAH"]) for r in rows])
             for label, marker, rows in every])
    lines += ["![General walls](figures/verification_walls.svg)", ""]
    lines += [
        "### 5.6 Published walls",
        "",
        wrap("Published cases of a wall friction other than the slope, a "
             "battered back, water and an earthquake, from "
             "`docs/verification/wall_cases.toml`, each in the source's "
             "units and fed as the wall file shown. Where the source "
             "prints a coefficient and no thrust, the thrust along the "
             "wall friction is derived from it, P = 0.5 unit_weight "
             "height^2 (1 - kv) K, and marked so. diff % is (wedge-check - "
             "published) / published; a case outside its tolerance fails "
             "the manual. No stored source found prints an answer for a "
             "strip or line load set back from the wall, a water table part "
             "way down it, or Mononobe-Okabe set against trial wedges on a "
             "broken slope (the leads found are listed at the end of that "
             "file): there the closed forms of sections 5.3 to 5.5 are the "
             "check."),
        "",
    ]
    if cases:
        lines += walls.published_table(cases, sources, out)
    else:
        lines += ["No case of this kind is included.", ""]
    lines += [
        "### 5.7 Published coefficients with a wall friction, as walls",
        "",
        wrap("The coefficients of section 1 that carry a wall friction of "
             "their own (a vertical back and level ground), fed as walls "
             "with that wall friction rather than as problems with BETA = "
             "delta: a wall %g ft high of %g k/ft3, and the thrust along "
             "the wall friction P = 0.5 GAMMA H^2 K set beside MAX_P. "
             "Without wedge's search to allow for, each is held to half a "
             "unit of the last digit of K as printed, plus %g %%."
             % (TABLE_H, TABLE_GAMMA, walls.COEFFICIENT_MARGIN)),
        "",
    ]
    if coefficients:
        lines += walls.coefficient_table(coefficients, sources, out)
    else:
        lines += ["No case of this kind is included."]
    lines.append("")
    return lines


def write_document(docs, data, sources, published, closed, friction,
                   surcharge, out, wall_groups, wall_cases,
                   wall_coefficients):
    used = {c["source"] for c in data["case"]}
    lines = [
        "# Verification manual",
        "",
        "<!-- Generated by docs/tools/make_verification.sh from",
        "     docs/verification/cases.toml: edit those, not this file. -->",
        "",
        wrap("This manual runs `wedge` and `wedge-check` on cases whose "
             "answers were published by others, and on closed forms, and "
             "sets the programs' numbers beside them. Each published case "
             "names its source, the place in it, the values as the source "
             "gives them and their conversion to the programs' units (ft, "
             "k/ft3, deg, ksf), the published answer, what each program "
             "gives, the differences, and a verdict against a tolerance "
             "stated for that case with its reason."),
        "",
        wrap(tally(data, used)
             + "; %d closed-form problems; %d published walls from %d "
             "sources (section 5.6, some of them cases above fed again as "
             "walls) and %d closed-form walls."
             % (len(closed) + len(friction) + len(surcharge),
                len(wall_cases), len({c["source"] for c in data["wall_case"]}),
                sum(len(g) for g in wall_groups.values()))),
        "",
        wrap("How a published answer becomes a thrust: the programs' wall "
             "has a vertical back and the thrust acts at BETA to the "
             "horizontal, the wall friction equal to the slope. That is "
             "Rankine's sloping backfill, whose thrust is parallel to the "
             "slope, and Coulomb's thrust on a vertical wall with wall "
             "friction BETA, which is the same. A published thrust P along "
             "the slope gives PAH = P cos(BETA); a published coefficient K "
             "gives PAH = 0.5 GAMMA H^2 K cos(BETA) on a wall of height H. A "
             "source in SI units is converted exactly (1 ft = 0.3048 m, "
             "1 kip = 4.4482216152605 kN, 1 tf = 9.80665 kN), and each "
             "value is fed in its "
             "field of wedge's input record with as many decimals as the "
             "field holds. Where a source gives the height of its thrust, "
             "the published moment is PAH times that height, set beside "
             "wedge's MOT and wedge-check's MAX_MOT, and the height beside "
             "wedge-check's ARM."),
        "",
        wrap("A wall friction other than the slope: the programs' ground "
             "rises at BETA from C to G and is level beyond, so with G at C "
             "(XG 0, YG = YC) the ground is level from the wall and BETA is "
             "left only as the angle of the thrust. A source's Coulomb "
             "coefficient for a vertical back, level backfill and wall "
             "friction delta is fed so, with BETA = delta, and gives PAH = "
             "0.5 GAMMA H^2 K cos(delta)."),
        "",
        wrap("Columns: diff %% is (computed - published) / published, in "
             "percent. MAX_PAH, ARM and MAX_MOT are wedge-check's largest "
             "thrust, the height of its resultant above the heel and its "
             "moment; flags are wedge-check's. A problem on an unbroken "
             "slope has G at XG = %g ft up the slope, so far that the "
             "critical plane never reaches it." % SLOPE_RUN),
        "",
        wrap("Not covered by a published case: a slope steeper than %g "
             "deg (no stored source found prints an answer for one), a "
             "broken-back slope (ground rising to G and level beyond) and a "
             "trial-wedge or graphical construction printed with its "
             "answer. There the closed forms of sections 3 and 4 are the "
             "check; those of section 3 run to slopes of %g deg."
             % (steepest_published(data), max(CLOSED_BETA))),
        "",
        "## Sources",
        "",
        "### Named sources",
        "",
        wrap("Each is a book, a handbook, a paper or an examination "
             "paper that identifies itself on the stored page, by its title "
             "(or its examining body, year and paper) and the chapter, "
             "example, table, question or page of the case, so an engineer "
             "can open it and point to the place; where its author is not "
             "on the stored pages, its entry says so."),
        "",
    ]
    lines += source_list(data, "named")
    lines += [
        "### Lesser sources",
        "",
        wrap("Anonymous uploads, question banks and books whose stored "
             "pages name no author or title: nothing on the stored page "
             "names an author, book, examining body or year, so a report "
             "cannot rest on them. Their cases are kept, labelled [L1], "
             "[L2] ... in the tables, only where they check something that "
             "no named source here prints, each for the reason given; the "
             "named sources and the closed forms are the verification. "
             "%s" % named_remaining(data)),
        "",
    ]
    lines += source_list(data, "lesser")

    lines += published_section(
        published["coefficients"], sources, "coefficients",
        "## 1. Published tables",
        "Tables of coefficients and of thrusts, for PHI and a slope BETA, "
        "where the table's wall friction is BETA (Rankine's sloping "
        "backfill, Coulomb's with delta = beta, or delta = 0 on level "
        "ground), and Coulomb's coefficients with a wall friction delta on "
        "level ground, fed with G at C and BETA = delta (see above). A "
        "coefficient K "
        "alone is turned into the thrust on a wall H = %g ft high with "
        "GAMMA = %g k/ft3: the coefficient is the published value, the "
        "thrust is derived from it. Where the table gives a thrust, that "
        "is the published value, with the table's own H and GAMMA." % (
            TABLE_H, TABLE_GAMMA), out)
    if published["coefficients"]:
        lines += [figure(docs, "verification_coefficients.svg",
                         "Published tables", "published PAH, k/ft",
                         published["coefficients"]), ""]

    lines += published_section(
        published["examples"], sources, "examples",
        "## 2. Worked examples from textbooks and design manuals",
        "Level and sloping backfill on a vertical wall, with the answer the "
        "source prints. The tolerance of each case comes from the digits "
        "the source prints and carries through its working, plus 0.1 % for "
        "wedge's search.", out)
    if published["examples"]:
        lines += [figure(docs, "verification_examples.svg",
                         "Worked examples", "published PAH, k/ft",
                         published["examples"]), ""]

    lines += [
        "## 3. Closed forms on an unbroken slope",
        "",
        wrap("The closed form that `docs/method.md` uses: Rankine's thrust "
             "for a slope BETA, the same as Coulomb's on a vertical wall "
             "with wall friction BETA, PAH = 0.5 GAMMA YC^2 Ka cos(BETA), "
             "with its resultant at YC/3. YC %g ft, GAMMA %g k/ft3, no "
             "surcharge; rows PHI / BETA in degrees. Tolerance: %g %% for "
             "wedge (its search stops where WABD / WACGB is within 0.0008 "
             "of 1, and PAH is printed to 0.00005), %g %% for wedge-check "
             "(its largest thrust is exact to 1e-9 and ARM to 1e-6)."
             % (CLOSED_H, CLOSED_GAMMA, TOL_WEDGE, TOL_CHECK)),
        "",
    ]
    lines += closed_section(closed, out)
    lines += ["", figure(docs, "verification_closed_forms.svg",
                         "Closed forms on an unbroken slope",
                         "closed-form PAH, k/ft", closed), ""]
    lines += [
        "### 3.1 Wall friction on level ground",
        "",
        wrap("Coulomb's thrust on a vertical wall with level ground and "
             "wall friction delta, fed with G at C and BETA = delta: PAH = "
             "0.5 GAMMA YC^2 Ka cos(delta), Ka = cos^2(PHI) / (cos(delta) "
             "(1 + sqrt(sin(PHI + delta) sin(PHI) / cos(delta)))^2), with "
             "its resultant at YC/3. YC %g ft, GAMMA %g k/ft3; rows PHI / "
             "delta in degrees; the same tolerances as above."
             % (CLOSED_H, CLOSED_GAMMA)),
        "",
    ]
    lines += closed_section(friction, out, "PHI / delta")
    lines.append("")

    lines += [
        "## 4. The known limitation: a surcharge on the wedge",
        "",
        wrap("With a surcharge on the wedge, wedge's search stops past the "
             "plane of largest thrust and its PAH reads low, and its lever "
             "arm YC/3 is too short (`docs/method.md`, Known limitation). "
             "Each row here must show that: wedge's PAH below the expected "
             "value by more than wedge's %g %% and the flag "
             "`surcharge-loss` set, while wedge-check's MAX_PAH, ARM and "
             "MAX_MOT meet the expected values." % TOL_WEDGE),
        "",
        wrap("Rankine with a uniform surcharge WSC on level ground from the "
             "wall back on (XG 0, YG = YC, BETA 0): PAH = Ka (0.5 GAMMA "
             "YC^2 + WSC YC), with its resultant at (Ka GAMMA YC^3 / 6 + Ka "
             "WSC YC^2 / 2) / PAH above the heel. Coulomb's wedge with the "
             "surcharge on it gives the same thrust on the same plane, so "
             "wedge-check's largest thrust must meet it. YC %g ft, GAMMA %g "
             "k/ft3; rows PHI / WSC in degrees and ksf; tolerance for "
             "wedge-check %g %%." % (CLOSED_H, CLOSED_GAMMA, TOL_CHECK)),
        "",
    ]
    lines += surcharge_section(surcharge, out)
    lines.append("")
    lines += published_section(
        published["limitation"], sources, "limitation",
        "### 4.1 Published cases with a surcharge on the wedge",
        "Published examples of a uniform surcharge on level ground, checked "
        "the same way, each against its own tolerance.", out)
    lines += [figure(docs, "verification_limitation.svg",
                     "Surcharge on the wedge",
                     "closed-form or published PAH, k/ft",
                     surcharge + published["limitation"]), ""]

    lines += walls_section(docs, wall_groups, wall_cases, wall_coefficients,
                           sources, out)

    lines += [
        "## Regenerating",
        "",
        "    cmake --build --preset release --target wedge wedge-check",
        "    docs/tools/make_verification.sh build/release",
        "",
        wrap("rewrites this manual and its figures. The test "
             "`doc_verification_current` fails when they differ from what "
             "the programs give now, or when a case leaves its tolerance "
             "without an explanation; `doc_verification_gate` feeds the "
             "generator cases just outside their tolerance and sees it "
             "fail. Each published case's tolerance is the sum of the "
             "parts its reason names."),
    ]
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    main(sys.argv)
