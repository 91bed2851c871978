# The package holds the compiled module and re-exports it, with its
# documentation, under the name users import. The functions that take a
# problem's values are wrapped in functions of the package: these carry the
# signatures that help() and inspect show (the stubs give their types), and
# pickle by name, which a compiled function cannot, so that multiprocessing
# sends them to its workers; so is analyse, for a pool that maps it over
# walls.
from wedge import _wedge
from wedge._wedge import (
    InputError,
    LargestThrust,
    LineLoad,
    Problem,
    Search,
    Seismic,
    Sheet,
    Soil,
    Strip,
    Trial,
    Wall,
    WallAnalysis,
    WallFileError,
    WallIterator,
    Water,
    __doc__,
    analyse_walls,
    read_problems,
    read_walls,
)

__all__ = [
    "InputError",
    "LargestThrust",
    "LineLoad",
    "Problem",
    "Search",
    "Seismic",
    "Sheet",
    "Soil",
    "Strip",
    "Trial",
    "Wall",
    "WallAnalysis",
    "WallFileError",
    "WallIterator",
    "Water",
    "analyse",
    "analyse_walls",
    "largest_thrust",
    "plane_thrust",
    "read_problems",
    "read_walls",
    "resultant_height",
    "search",
    "wall_of",
]


def search(YC, XG, YG, GAMMA, PHI, BETA, WSC):
    return _wedge.search(YC, XG, YG, GAMMA, PHI, BETA, WSC)


def largest_thrust(YC, XG, YG, GAMMA, PHI, BETA, WSC):
    return _wedge.largest_thrust(YC, XG, YG, GAMMA, PHI, BETA, WSC)


def resultant_height(YC, XG, YG, GAMMA, PHI, BETA, WSC):
    return _wedge.resultant_height(YC, XG, YG, GAMMA, PHI, BETA, WSC)


def plane_thrust(YC, XG, YG, GAMMA, PHI, BETA, WSC, THETA):
    return _wedge.plane_thrust(YC, XG, YG, GAMMA, PHI, BETA, WSC, THETA)


def wall_of(YC, XG, YG, GAMMA, PHI, BETA, WSC):
    return _wedge.wall_of(YC, XG, YG, GAMMA, PHI, BETA, WSC)


def analyse(wall):
    return _wedge.analyse(wall)


for _function in (search, largest_thrust, resultant_height, plane_thrust,
                  wall_of, analyse):
    _function.__doc__ = getattr(_wedge, _function.__name__).__doc__
del _function
