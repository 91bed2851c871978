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

An argument that is not real numbers (None, text, booleans, complex
numbers, a masked array) raises TypeError, which names it. Results
and problems pickle, and the functions pickle by name, so that
multiprocessing can share out the work.)";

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

}  // namespace wedge::python
