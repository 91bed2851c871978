#!/usr/bin/env python3
"""Draws the figures of docs/method.md from the solver's own numbers.

usage: draw_figures.py WEDGE_FIGURES DOCS_DIR

WEDGE_FIGURES is the built docs/tools/wedge_figures.cc. Writes
DOCS_DIR/figures/wedge_geometry.svg (the default problem's converged wedge,
to scale) and DOCS_DIR/figures/thrust_against_theta.svg (the horizontal
wedge thrust against THETA), and rewrites two sections of DOCS_DIR/method.md:
"search", the trials of the default problem, and "thrust", the table of the
converged and the largest thrusts and their lever arms.
"""

import math
import os
import subprocess
import sys

from sections import replace_section

# The default problem, as the program holds it, and the same without its
# surcharge. The tool's own default is the first; the second is typed.
DEFAULT = []
NO_SURCHARGE = ["16.375", "3.75", "18.25", "0.10999999940395355", "28",
                "26.565099716186523", "0"]


def run_tool(tool, command, values):
    out = subprocess.run([tool, command] + values, check=True,
                         capture_output=True, text=True).stdout
    lines = [line.split() for line in out.splitlines()]
    return lines


def read_geometry(tool):
    g = {"points": {}}
    for words in run_tool(tool, "geometry", DEFAULT):
        key, rest = words[0], words[1:]
        if key == "point":
            g["points"][rest[0]] = (float(rest[1]), float(rest[2]))
        elif key == "surface":
            g["surface"] = rest[0]
        else:
            g[key] = [float(x) for x in rest]
    return g


def read_thrust(tool, values):
    t = {"trials": []}
    for words in run_tool(tool, "thrust", values):
        key, rest = words[0], words[1:]
        if key == "trial":
            t["trials"].append({
                "THETA": float(rest[0]), "surface": rest[1],
                "WACGB": float(rest[2]), "WABD": float(rest[3]),
                "wedge": float(rest[4]), "formula": float(rest[5])})
        else:
            t[key] = [float(x) for x in rest]
    return t


def f(x):
    """A coordinate as SVG text: two decimals, no negative zero."""
    text = "%.2f" % x
    return "0.00" if text == "-0.00" else text


class Svg:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.items = []

    def add(self, item):
        self.items.append(item)

    def line(self, a, b, style):
        self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>'
                 % (f(a[0]), f(a[1]), f(b[0]), f(b[1]), style))

    def polyline(self, points, style):
        self.add('<polyline points="%s" %s/>'
                 % (" ".join("%s,%s" % (f(x), f(y)) for x, y in points), style))

    def polygon(self, points, style):
        self.add('<polygon points="%s" %s/>'
                 % (" ".join("%s,%s" % (f(x), f(y)) for x, y in points), style))

    def circle(self, c, r, style):
        self.add('<circle cx="%s" cy="%s" r="%s" %s/>'
                 % (f(c[0]), f(c[1]), f(r), style))

    def text(self, at, words, anchor="start", size=14, style=""):
        escaped = (words.replace("&", "&amp;").replace("<", "&lt;")
                   .replace(">", "&gt;"))
        self.add('<text x="%s" y="%s" font-size="%d" text-anchor="%s"%s>%s'
                 '</text>' % (f(at[0]), f(at[1]), size, anchor,
                              " " + style if style else "", escaped))

    def write(self, path):
        with open(path, "w", encoding="utf-8") as out:
            out.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" '
                      'height="%d" viewBox="0 0 %d %d" '
                      'font-family="sans-serif">\n'
                      % (self.width, self.height, self.width, self.height))
            out.write('<defs><marker id="arrow" viewBox="0 0 10 10" refX="10" '
                      'refY="5" markerWidth="7" markerHeight="7" '
                      'orient="auto-start-reverse"><path d="M0,0 L10,5 L0,10 '
                      'z"/></marker></defs>\n')
            out.write('<rect width="100%" height="100%" fill="white"/>\n')
            for item in self.items:
                out.write(item + "\n")
            out.write("</svg>\n")


def draw_geometry(g, path):
    pts = g["points"]
    YC, XG, YG, _, PHI, BETA, _ = g["problem"]
    THETA = g["theta"][0]
    PAH, ARM, _ = g["resultant"]
    scale = 30.0  # pixels per foot
    x_min, x_max, y_min, y_max = -4.5, 25.0, -2.5, 21.5
    svg = Svg(int((x_max - x_min) * scale), int((y_max - y_min) * scale))

    def at(x, y):
        return ((x - x_min) * scale, (y_max - y) * scale)

    def p(name):
        return at(*pts[name])

    def polar(r, degrees, centre=(0.0, 0.0)):
        a = math.radians(degrees)
        return at(centre[0] + r * math.cos(a), centre[1] + r * math.sin(a))

    def arc(centre, r, a1, a2, style):
        s, e = polar(r, a1, centre), polar(r, a2, centre)
        svg.add('<path d="M%s,%s A%s,%s 0 0 0 %s,%s" fill="none" %s/>'
                % (f(s[0]), f(s[1]), f(r * scale), f(r * scale), f(e[0]),
                   f(e[1]), style))

    x_end = 24.0  # where the drawing stops the level ground and the PHI line
    tan_phi = math.tan(math.radians(PHI))

    # Soil wedge ACGB and triangle ABD, under everything else.
    wedge = ["A", "C", "G", "B"] if g["surface"] == "level" else ["A", "C", "B"]
    svg.polygon([p(n) for n in wedge], 'fill="#f2dfb6"')
    svg.polygon([p("A"), p("B"), p("D")],
                'fill="#9cc3e6" fill-opacity="0.55"')

    # Wall, footing line and the ground with its surcharge.
    svg.polygon([at(-1.5, 0.0), at(0.0, 0.0), at(0.0, YC), at(-1.5, YC)],
                'fill="#d0d0d0" stroke="black" stroke-width="1.5"')
    svg.line(at(-4.0, 0.0), at(2.5, 0.0), 'stroke="black" stroke-width="1"')
    svg.polyline([p("C"), p("G"), at(x_end, YG)],
                 'fill="none" stroke="#7a4a12" stroke-width="3"')
    x = XG + 0.6
    while x < x_end:
        svg.line(at(x, YG + 1.6), at(x, YG + 0.08),
                 'stroke="#7a4a12" stroke-width="1.2" marker-end="url(#arrow)"')
        x += 1.5
    svg.line(at(XG + 0.6, YG + 1.6), at(x - 1.5, YG + 1.6),
             'stroke="#7a4a12" stroke-width="1.2"')
    svg.text(at((XG + x_end) / 2.0, YG + 2.1),
             "surcharge WSC on the level ground beyond G", "middle")

    # PHI line, trial plane, BD, and the two perpendiculars BF and CP.
    svg.line(p("A"), at(x_end, x_end * tan_phi),
             'stroke="#555" stroke-width="1.5" stroke-dasharray="10,5"')
    svg.text(at(x_end - 0.2, x_end * tan_phi - 1.1), "PHI line", "end")
    svg.line(p("A"), p("B"), 'stroke="#b01010" stroke-width="2.5"')
    svg.line(p("B"), p("D"), 'stroke="#1050a0" stroke-width="2"')
    svg.line(p("B"), p("F"),
             'stroke="#1050a0" stroke-width="1.5" stroke-dasharray="6,4"')
    svg.line(p("C"), p("P"),
             'stroke="#333" stroke-width="1.5" stroke-dasharray="3,3"')

    def right_angle(corner, towards_a, towards_b, size=0.6):
        c = pts[corner]
        ua = unit(pts[towards_a], c)
        ub = unit(pts[towards_b], c)
        svg.polyline([at(c[0] + size * ua[0], c[1] + size * ua[1]),
                      at(c[0] + size * (ua[0] + ub[0]),
                         c[1] + size * (ua[1] + ub[1])),
                      at(c[0] + size * ub[0], c[1] + size * ub[1])],
                     'fill="none" stroke="#333" stroke-width="1"')

    right_angle("F", "B", "A")
    right_angle("P", "C", "A")

    # Angles at A and at C.
    plane = PHI + THETA
    arc((0.0, 0.0), 3.0, 0.0, PHI, 'stroke="#555" stroke-width="1.2"')
    svg.text(polar(3.4, PHI / 2.0), "PHI", size=13)
    arc((0.0, 0.0), 5.5, PHI, plane, 'stroke="#b01010" stroke-width="1.2"')
    svg.text(polar(5.9, (PHI + plane) / 2.0), "THETA", size=13,
             style='fill="#b01010"')
    C = pts["C"]
    svg.line(p("C"), at(C[0] + 3.2, C[1]),
             'stroke="#555" stroke-width="1" stroke-dasharray="2,3"')
    arc(C, 2.6, 0.0, BETA, 'stroke="#555" stroke-width="1.2"')
    svg.text(polar(2.9, BETA / 2.0, C), "BETA", size=13)

    # The thrust on the wall: inclined at BETA, YC/3 above the heel.
    tail = (3.2 * math.cos(math.radians(BETA)),
            ARM + 3.2 * math.sin(math.radians(BETA)))
    svg.line(at(*tail), at(0.0, ARM),
             'stroke="black" stroke-width="2.5" marker-end="url(#arrow)"')
    svg.text(at(tail[0] + 0.2, tail[1] + 0.2), "thrust, at BETA", size=13)
    svg.text(at(-2.65, ARM - 0.15), "YC/3", "end", size=13)
    svg.line(at(-2.6, ARM), at(0.0, ARM),
             'stroke="black" stroke-width="1" stroke-dasharray="2,2"')

    # Wall height.
    svg.line(at(-3.4, 0.0), at(-3.4, YC),
             'stroke="black" stroke-width="1" marker-start="url(#arrow)" '
             'marker-end="url(#arrow)"')
    svg.text(at(-3.55, YC / 2.0), "YC", "end", size=13)

    # Points and their names.
    offsets = {"A": (-0.35, -0.75, "end"), "C": (-0.3, 0.35, "end"),
               "G": (0.0, -0.8, "middle"), "B": (0.25, -0.75, "start"),
               "D": (0.35, -0.2, "start"), "F": (0.2, -0.8, "start"),
               "P": (0.4, -0.15, "start")}
    for name, (dx, dy, anchor) in offsets.items():
        x0, y0 = pts[name]
        svg.circle(at(x0, y0), 3.5, 'fill="black"')
        svg.text(at(x0 + dx, y0 + dy), name, anchor, size=16,
                 style='font-weight="bold"')

    svg.text(at(11.0, 2.6), "soil wedge ACGB: weight WACGB", size=13)
    svg.text(at(11.0, 1.7), "triangle ABD: weight WABD", size=13)
    svg.text(at(11.0, 0.8), "BF and CP are perpendiculars", size=13)
    svg.line(at(x_max - 6.0, y_min + 1.0), at(x_max - 1.0, y_min + 1.0),
             'stroke="black" stroke-width="2"')
    svg.text(at(x_max - 3.5, y_min + 1.35), "5 ft", "middle", size=13)
    svg.text(at(x_min + 0.3, y_min + 0.6),
             "Default problem at the converged plane THETA %.2f: "
             "B on the %s ground, PAH %.4f k/ft" % (THETA, g["surface"], PAH),
             size=13)
    svg.write(path)


def unit(to, frm):
    dx, dy = to[0] - frm[0], to[1] - frm[1]
    n = math.hypot(dx, dy)
    return dx / n, dy / n


def nice_top(value, step):
    return step * math.ceil(value / step)


def draw_thrust(loaded, bare, path):
    width, height = 800, 500
    left, right, top, bottom = 70, 20, 30, 120
    svg = Svg(width, height)
    theta_max = 10.0 * math.ceil(loaded["trials"][-1]["THETA"] / 10.0)
    values = [t["wedge"] for t in loaded["trials"]]
    values += [t["formula"] for t in loaded["trials"]]
    pah_max = nice_top(max(values), 2.0)

    def at(theta, pah):
        return (left + theta / theta_max * (width - left - right),
                top + (1.0 - pah / pah_max) * (height - top - bottom))

    # Axes, grid and ticks.
    plot_bottom = height - bottom
    for k in range(0, int(theta_max) + 1, 10):
        svg.line(at(k, 0.0), at(k, pah_max), 'stroke="#e4e4e4"')
        svg.text((at(k, 0.0)[0], plot_bottom + 18), "%d" % k, "middle", 13)
    for k in range(0, int(pah_max) + 1, 2):
        svg.line(at(0.0, k), at(theta_max, k), 'stroke="#e4e4e4"')
        svg.text((left - 8, at(0.0, k)[1] + 4), "%d" % k, "end", 13)
    svg.polyline([at(0.0, pah_max), at(0.0, 0.0), at(theta_max, 0.0)],
                 'fill="none" stroke="black"')
    svg.text(((left + width - right) / 2.0, plot_bottom + 40),
             "THETA, degrees above the PHI line", "middle", 14)
    svg.add('<text x="18" y="%s" font-size="14" text-anchor="middle" '
            'transform="rotate(-90 18 %s)">horizontal thrust, k/ft</text>'
            % (f((top + plot_bottom) / 2.0), f((top + plot_bottom) / 2.0)))

    # Where B passes G: the trial turns from the level to the slope case.
    level = [t for t in loaded["trials"] if t["surface"] == "level"]
    slope = [t for t in loaded["trials"] if t["surface"] == "slope"]
    if level and slope:
        theta_g = (level[-1]["THETA"] + slope[0]["THETA"]) / 2.0
        svg.line(at(theta_g, 0.0), at(theta_g, pah_max),
                 'stroke="#7a4a12" stroke-dasharray="2,3"')
        svg.text((at(theta_g, 0.0)[0] + 4, top + 14), "B reaches G",
                 size=12, style='fill="#7a4a12"')

    curves = [
        (loaded, "wedge", 'stroke="black" stroke-width="2"',
         "wedge ACGB in equilibrium, wall friction BETA"),
        (loaded, "formula",
         'stroke="#1050a0" stroke-width="2" stroke-dasharray="8,5"',
         "program's formula cos(BETA) GAMMA LBD LBF / 2"),
        (bare, "wedge", 'stroke="#888" stroke-width="2" stroke-dasharray="2,3"',
         "wedge in equilibrium without surcharge (WSC 0)"),
    ]
    for n, (data, key, style, label) in enumerate(curves):
        svg.polyline([at(t["THETA"], t[key]) for t in data["trials"]],
                     'fill="none" ' + style)
        y = plot_bottom + 62 + 18 * n
        svg.line((left + 10, y - 4), (left + 50, y - 4), style)
        svg.text((left + 58, y), label, size=13)

    # The program's planes and the largest thrust, named in the legend's
    # second column.
    c_theta, c_pah = loaded["converged"][0], loaded["converged"][1]
    m_theta, m_pah = loaded["maximum"][:2]
    b_theta, b_pah = bare["converged"][0], bare["converged"][1]
    svg.line(at(c_theta, 0.0), at(c_theta, pah_max),
             'stroke="#1050a0" stroke-width="1" stroke-dasharray="4,3"')
    marks = [
        (c_theta, c_pah, 'fill="#1050a0"',
         "program: THETA %.2f, PAH %.4f" % (c_theta, c_pah)),
        (m_theta, m_pah, 'fill="#b01010"',
         "largest: THETA %.2f, PAH %.4f" % (m_theta, m_pah)),
        (b_theta, b_pah, 'fill="#888"',
         "program, WSC 0: THETA %.2f, PAH %.4f" % (b_theta, b_pah)),
    ]
    for n, (theta, pah, style, label) in enumerate(marks):
        svg.circle(at(theta, pah), 5, style)
        y = plot_bottom + 62 + 18 * n
        svg.circle((left + 420, y - 4), 5, style)
        svg.text((left + 432, y), label, size=13)
    svg.write(path)


def read_search(tool):
    return [(float(w[1]), float(w[2]), w[3])
            for w in run_tool(tool, "search", DEFAULT)]


def short(theta):
    return ("%.4f" % theta).rstrip("0").rstrip(".")


def search_table(trials):
    """The default problem's trials, one row per step size."""
    lines = ["| Step | Trials, THETA | RATIO of the last |",
             "|---:|---|---:|"]
    step, row = 10.0, []
    for theta, ratio, verdict in trials:
        row.append(theta)
        if verdict == "advance":
            continue
        shown = ", ".join(short(t) for t in row)
        if len(row) > 4:
            shown = "%s, %s, ..., %s" % (short(row[0]), short(row[1]),
                                         short(row[-1]))
        outcome = "passes 1" if verdict == "back" else "converged"
        lines.append("| %s | %s | %.5f (%s) |"
                     % (short(step), shown, ratio, outcome))
        step, row = step / 10.0, []
    return "\n".join(lines) + "\n"


def thrust_table(loaded, bare):
    rows = [("default problem, WSC 1.5 ksf", loaded),
            ("the same ground, WSC 0", bare)]
    lines = ["| Problem | THETA, program | PAH, program | THETA, largest |"
             " PAH, largest | program / largest | ARM, program |"
             " ARM, largest |",
             "|---|---:|---:|---:|---:|---:|---:|---:|"]
    for name, t in rows:
        c_theta, c_pah = t["converged"][0], t["converged"][1]
        m_theta, m_pah, m_arm = t["maximum"]
        lines.append("| %s | %.2f | %.4f | %.2f | %.4f | %.3f | %.3f | %.3f |"
                     % (name, c_theta, c_pah, m_theta, m_pah, c_pah / m_pah,
                        t["problem"][0] / 3.0, m_arm))
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.split("\n\n")[1])
    tool, docs = argv[1], argv[2]
    os.makedirs(os.path.join(docs, "figures"), exist_ok=True)
    draw_geometry(read_geometry(tool),
                  os.path.join(docs, "figures", "wedge_geometry.svg"))
    loaded = read_thrust(tool, DEFAULT)
    bare = read_thrust(tool, NO_SURCHARGE)
    draw_thrust(loaded, bare,
                os.path.join(docs, "figures", "thrust_against_theta.svg"))
    replace_section(os.path.join(docs, "method.md"), "search",
                    search_table(read_search(tool)))
    replace_section(os.path.join(docs, "method.md"), "thrust",
                    thrust_table(loaded, bare))


if __name__ == "__main__":
    main(sys.argv)
