# The package holds the compiled module and re-exports it, with its
# documentation, under the name users import.
from wedge._wedge import (
    InputError,
    LargestThrust,
    Problem,
    Search,
    Trial,
    __doc__,
    largest_thrust,
    plane_thrust,
    read_problems,
    resultant_height,
    search,
)

__all__ = [
    "InputError",
    "LargestThrust",
    "Problem",
    "Search",
    "Trial",
    "largest_thrust",
    "plane_thrust",
    "read_problems",
    "resultant_height",
    "search",
]
