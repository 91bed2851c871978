"""Solves one problem with the installed Python package and prints what the
C++ consumer prints for it. Written with types, so that a type checker run
over it sees the package as a consumer's project does.

Usage: consumer.py PACKAGE_DIR (where the package must be imported from)."""
import sys

import wedge


def main(package_dir: str) -> None:
    assert wedge.__file__.startswith(package_dir + "/wedge/"), wedge.__file__
    values = (16.375, 3.75, 18.25, 0.11, 30.0, 26.5651, 1.5)
    s: wedge.Search = wedge.search(*values)
    converged: wedge.Trial | None = s.converged
    assert converged is not None
    largest: wedge.LargestThrust = wedge.largest_thrust(*values)
    # The same problem as a wall, and a wall of its own written with the
    # wall file's names: the stubs must take both.
    wall: wedge.Wall = wedge.wall_of(*values)
    figures: wedge.WallAnalysis = wedge.analyse(wall)
    assert figures.MAX_PAH == largest.PAH, (figures.MAX_PAH, largest.PAH)
    drawn = wedge.Wall(height=16.375, batter=2.0, wall_friction="slope",
                       soil=wedge.Soil(unit_weight=0.11, friction_angle=30.0),
                       ground=[(3.75, 1.875)],
                       strip=[wedge.Strip(from_=3.75, to=float("inf"),
                                          pressure=1.5)],
                       line=[wedge.LineLoad(at=8.0, load=2.0)],
                       water=wedge.Water(depth=6.0),
                       seismic=wedge.Seismic(kh=0.05, kv=0.0), units="US")
    batch: list[wedge.WallAnalysis] = wedge.analyse_walls([wall, drawn])
    no_check: str = batch[1].no_check
    assert no_check == "", no_check
    print(f"{len(s.trials)} trials, THETA {converged.THETA:.4f}, "
          f"PAH {s.PAH:.4f}, MOT {s.MOT:.4f}, largest {largest.PAH:.4f}")


if __name__ == "__main__":
    main(sys.argv[1])
