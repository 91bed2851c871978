// The module's docstrings: what help() shows of the package, its functions
// and its error. The tests of the documentation hold these to the package's
// behaviour.

#pragma once

namespace wedge::python {

inline constexpr const char* kModuleDoc =
    R"(The solver of the wedge program, for studies in Python.

Every function takes the seven values of one problem as the arguments
YC, XG, YG, GAMMA, PHI, BETA, WSC, in this order or by these names:

  YC      height of the wall back, from the heel A to the top C  ft
  XG, YG  G, the end of the slope; the ground is level beyond G  ft
  GAMMA   unit weight of the soil                                k/ft3
  PHI     angle of friction of the soil                          deg
  BETA    slope of the ground, also the direction of the thrust  deg
  WSC     surcharge on the level ground beyond G                 ksf

search() is wedge's own trial-wedge search: its numbers are the doubles
that wedge prints, bit for bit. largest_thrust(), resultant_height() and
plane_thrust() give the second opinion of wedge-check: the largest
Coulomb thrust over the planes through the heel, the height of its
resultant, and the thrust of one plane. These three take numbers or
array-likes: where any argument is an array, all are broadcast by
numpy's rules and every result is a float64 array of the broadcast
shape, NaN where a value does not exist. They release the GIL while
they run, and a long call ends at Ctrl-C with KeyboardInterrupt.
read_problems() reads the problems of an input file in wedge's file
layout.

Walls as engineers draw them (a battered back, any ground line, chosen
wall friction, strip and line loads, water, earthquake coefficients)
are Wall records, with the wall file's names; analyse() gives a Wall's
figures by the general wedge, analyse_walls() those of many without
the GIL, read_walls() yields the walls of a wall file and gives its
[sheet] table's header fields, and wall_of() is the wall of a
fixed-column problem.

An argument that is not real numbers (None, text, booleans, complex
numbers, a masked array) raises TypeError, which names it. Results,
problems, walls and sheets pickle, and the functions pickle by name, so
that multiprocessing can share out the work.)";

inline constexpr const char* kSearchDoc =
    R"(Searches THETA as wedge does and returns a Search.

From THETA = 10 degrees in steps of 10, each step divided by ten where
the search passes the critical plane, until WABD / WACGB lies within
0.0008 of 1, or 300 trials have failed. The Search holds the trials
that did not converge, in order, the converged trial (None at the
bound), and PAH, ARM (YC / 3) and MOT (NaN at the bound). One problem
per call: each argument is one real number, Python's or numpy's.)";

inline constexpr const char* kLargestThrustDoc =
    R"(Returns the largest Coulomb thrust over the planes through the heel.

A LargestThrust: PAH (k/ft), the THETA of its plane above the PHI line
(deg), and XB, where that plane meets the ground (ft); floats, or arrays
of the broadcast shape. NaN where a value does not exist: every field
for a problem outside the domain of a thrust (YC > 0, XG >= 0,
GAMMA > 0, WSC >= 0, 0 <= PHI < 90, -PHI <= BETA < 90, all finite);
THETA and XB where no plane cuts off any weight (PAH is then 0); XB
where the thrust is only approached at the PHI line (THETA is then 0).)";

inline constexpr const char* kResultantHeightDoc =
    R"(Returns ARM, the height of the largest thrust's resultant above the heel, ft.

By the incremental-height method: the integral over the wall of the
largest thrust of its top part, divided by the largest thrust of the
whole wall. A float, or an array of the broadcast shape; NaN where the
largest thrust is NaN, 0 or only a limit at the PHI line, except on
ground level with the top of the wall (YG = YC), where that limit is a
fluid's and so is ARM: YC (GAMMA YC / 6 + WSC / 2) / (GAMMA YC / 2 + WSC).)";

inline constexpr const char* kPlaneThrustDoc =
    R"(Returns the horizontal thrust of the plane at THETA above the PHI line, k/ft.

The curve whose top largest_thrust() finds. A float, or an array of
the broadcast shape of all eight arguments; NaN for a problem outside
the domain of a thrust and for THETA outside (0, 90 - PHI].)";

inline constexpr const char* kReadProblemsDoc =
    R"(Yields the problems of an input file in wedge's file layout.

The file holds a title record, the first problem's value record, the
output-file name, then a title record and a value record for every
further problem; the values are read from their fixed columns by
wedge's own rules, in bounded memory whatever the length of a line.
Each Problem has its title (the record as read, without its line end,
its first 256 bytes) and the seven values. A value record that wedge
would refuse, or a NUL byte, which no input file holds, raises
InputError, whose file, line, column and reason say where and why; a
file that cannot be opened or read raises OSError. Either ends the
iteration. The problems end with the file, wherever it ends. While it
waits for input (a FIFO that no writer has opened yet, a terminal),
Ctrl-C raises KeyboardInterrupt, which ends the iteration too.)";

inline constexpr const char* kInputErrorDoc =
    R"(A record of an input file that is refused: a value record that is not
seven numbers, or a record holding a NUL byte.

Attributes: file (the path as given), line (of the record, from 1),
column (of the byte at fault, from 1) and reason (what is wrong there).)";

inline constexpr const char* kWallDoc =
    R"(A wall as engineers draw it, with the wall file's names.

Every argument is a keyword: height (H, the heel A to the top of the
back C), batter (deg from the vertical, positive with C over the soil),
wall_friction (delta, deg, or "slope": the angle of the first ground
segment), soil (a Soil), ground (the points after C as (x, y) pairs
from C, x into the soil and y up; level beyond the last, and level
from C where there are none), strip (Strips), line (LineLoads), water
(a Water or None), seismic (a Seismic or None), title, and units ("US":
ft, k/ft3, deg, ksf, k/ft; or "SI": m, kN/m3, deg, kPa, kN/m), which
gives the water's unit weight where it has none. Each table may also
be a mapping with the wall file's own keys, so that a wall of a file
read with tomllib is Wall(**wall, units=file["units"]): soil and water
take their keys, ground {"points": [...]}, each strip {"from", "to",
"pressure"} (from_ in Python's own words, as from is a keyword) and
each line {"at", "load"}. A value that is not a real number raises
TypeError, as does a key a table does not hold or a required key it
lacks; a value without meaning (a negative height) is not refused here
but gives analyse() its no_check. Walls do not change, and pickle.)";

inline constexpr const char* kSoilDoc =
    R"(The soil behind a wall: unit_weight (above the water table),
friction_angle (PHI, deg), and saturated_unit_weight (below the water
table; None, the default, means unit_weight).)";

inline constexpr const char* kStripDoc =
    R"(A uniform vertical pressure on the ground between two horizontal
distances from C: from_ (the file's key from), to (inf: to the end of
the ground) and pressure.)";

inline constexpr const char* kLineLoadDoc =
    R"(A vertical load along the wall, on the ground: at (the horizontal
distance from C) and load (per length of wall).)";

inline constexpr const char* kWaterDoc =
    R"(A level water table: depth (below C) and unit_weight (None, the
default: 0.0624 k/ft3 for a wall in US units, 9.81 kN/m3 in SI).)";

inline constexpr const char* kSeismicDoc =
    R"(Pseudo-static earthquake coefficients: kh (horizontal, toward the
wall), kv (vertical; kv > 0 lightens the wedge to W (1 - kv)) and
load_inertia (whether strips and line loads have inertia too; True by
default).)";

inline constexpr const char* kWallAnalysisDoc =
    R"(The figures of a wall, floats in its units: MAX_P (the largest active
thrust over the planes through the heel, along delta), MAX_PAH and
MAX_PAV (its horizontal and vertical parts), PLANE (the critical plane,
deg from the horizontal), PLANE_X and PLANE_Y (where it meets the
ground, from C), ARM (the height of the resultant above the heel, by
incremental heights), MAX_MOT (MAX_PAH ARM), WATER_PAH and WATER_ARM
(the water's force on the back and its height), TOTAL_PAH and
TOTAL_MOT (with the water), CLOSED_PAH (the closed form's PAH of the
same wall, named by closed_form: "Coulomb", "Mononobe-Okabe", "Rankine"
or ""), and no_check: "" where the wall has figures, otherwise the
condition it breaks, every figure then NaN.)";

inline constexpr const char* kAnalyseDoc =
    R"(Returns the WallAnalysis of one Wall.

The largest thrust by the force balance of a rigid wedge over the
planes through the heel, with every ground vertex, strip edge, line
load and water crossing among the planes tried; the wall of a
fixed-column problem (wall_of()) gets that problem's second opinion,
bit for bit. The GIL is released while it runs.)";

inline constexpr const char* kAnalyseWallsDoc =
    R"(Returns the WallAnalysis of every Wall of a sequence, as a list.

The GIL is released while it runs, so that threads can share out a
batch, and a long call ends at Ctrl-C with KeyboardInterrupt.)";

inline constexpr const char* kWallOfDoc =
    R"(Returns the Wall that a fixed-column problem describes.

Its delta is BETA, its ground rises from C to G and is level beyond,
and WSC is a strip from G to the end of the ground; its angles are in
the fixed-column degrees of 57.29578, so that analyse() gives the
problem's own second opinion: MAX_PAH is largest_thrust()'s PAH and ARM
resultant_height(), bit for bit. Each argument is one real number.)";

inline constexpr const char* kReadWallsDoc =
    R"(Yields the walls of a wall file (TOML), in order.

The file is read and checked at the call: a file that cannot be opened
or read raises OSError there. The walls come with their titles and
the file's units; where the file has an error (an unknown key, a
misplaced table, a missing key, a value of the wrong type or without
meaning), the walls before it are yielded first, as they keep their
results, and then WallFileError is raised, which ends the iteration.
Its sheet is the Sheet of the file's [sheet] table, the header of a
calculation sheet: project, job, by, checked_by and revision, each ""
where the file gives none. Where the file's error lies in that table,
or in the TOML itself, sheet raises that WallFileError.)";

inline constexpr const char* kWallIteratorDoc =
    R"(The walls of one wall file, in order, and its sheet: the Sheet of
its [sheet] table.)";

inline constexpr const char* kSheetDoc =
    R"(The header fields of a calculation sheet that a wall file's [sheet]
table gives, as text, with the file's keys: project, job, by,
checked_by and revision; "" where the file gives none. Sheets do not
change, and pickle.)";

inline constexpr const char* kWallFileErrorDoc =
    R"(A wall file that is refused, at its first error; an InputError.

Attributes: file (the path as given), line and column (from 1), key
(the dotted path of the key or table at fault, as "wall[2].water.kh";
empty for a fault of the TOML itself) and reason. Its text is
FILE:LINE:COLUMN: KEY: REASON.)";

}  // namespace wedge::python
