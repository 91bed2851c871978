# Type stubs of the wedge module, so that editors and type checkers know its
# names. The functions of a problem take its seven values in this order:
# YC, XG, YG, GAMMA, PHI, BETA, WSC; a Wall takes the wall file's names.

import os
from collections.abc import Iterator, Mapping, Sequence
from typing import Any, Literal, overload

import numpy as np
from numpy.typing import ArrayLike, NDArray

_Values = float | NDArray[np.float64]

class InputError(ValueError):
    file: str
    line: int
    column: int
    reason: str

class WallFileError(InputError):
    key: str

class Trial:
    @property
    def THETA(self) -> float: ...
    @property
    def XB(self) -> float: ...
    @property
    def YB(self) -> float: ...
    @property
    def WABD(self) -> float: ...
    @property
    def WACGB(self) -> float: ...
    @property
    def RATIO(self) -> float: ...

class Search:
    @property
    def trials(self) -> tuple[Trial, ...]: ...
    @property
    def converged(self) -> Trial | None: ...
    @property
    def PAH(self) -> float: ...
    @property
    def ARM(self) -> float: ...
    @property
    def MOT(self) -> float: ...

class LargestThrust:
    @property
    def THETA(self) -> _Values: ...
    @property
    def PAH(self) -> _Values: ...
    @property
    def XB(self) -> _Values: ...

class Problem:
    @property
    def title(self) -> str: ...
    @property
    def YC(self) -> float: ...
    @property
    def XG(self) -> float: ...
    @property
    def YG(self) -> float: ...
    @property
    def GAMMA(self) -> float: ...
    @property
    def PHI(self) -> float: ...
    @property
    def BETA(self) -> float: ...
    @property
    def WSC(self) -> float: ...
    @property
    def values(
        self,
    ) -> tuple[float, float, float, float, float, float, float]: ...

def search(
    YC: float,
    XG: float,
    YG: float,
    GAMMA: float,
    PHI: float,
    BETA: float,
    WSC: float,
) -> Search: ...
def largest_thrust(
    YC: ArrayLike,
    XG: ArrayLike,
    YG: ArrayLike,
    GAMMA: ArrayLike,
    PHI: ArrayLike,
    BETA: ArrayLike,
    WSC: ArrayLike,
) -> LargestThrust: ...
@overload
def resultant_height(
    YC: float,
    XG: float,
    YG: float,
    GAMMA: float,
    PHI: float,
    BETA: float,
    WSC: float,
) -> float: ...
@overload
def resultant_height(
    YC: ArrayLike,
    XG: ArrayLike,
    YG: ArrayLike,
    GAMMA: ArrayLike,
    PHI: ArrayLike,
    BETA: ArrayLike,
    WSC: ArrayLike,
) -> NDArray[np.float64]: ...
@overload
def plane_thrust(
    YC: float,
    XG: float,
    YG: float,
    GAMMA: float,
    PHI: float,
    BETA: float,
    WSC: float,
    THETA: float,
) -> float: ...
@overload
def plane_thrust(
    YC: ArrayLike,
    XG: ArrayLike,
    YG: ArrayLike,
    GAMMA: ArrayLike,
    PHI: ArrayLike,
    BETA: ArrayLike,
    WSC: ArrayLike,
    THETA: ArrayLike,
) -> NDArray[np.float64]: ...
def read_problems(path: str | bytes | os.PathLike[str]) -> Iterator[Problem]: ...

class Soil:
    def __init__(
        self,
        *,
        unit_weight: float,
        friction_angle: float,
        saturated_unit_weight: float | None = None,
    ) -> None: ...
    @property
    def unit_weight(self) -> float: ...
    @property
    def friction_angle(self) -> float: ...
    @property
    def saturated_unit_weight(self) -> float | None: ...

class Strip:
    def __init__(self, *, from_: float, to: float, pressure: float) -> None: ...
    @property
    def from_(self) -> float: ...
    @property
    def to(self) -> float: ...
    @property
    def pressure(self) -> float: ...

class LineLoad:
    def __init__(self, *, at: float, load: float) -> None: ...
    @property
    def at(self) -> float: ...
    @property
    def load(self) -> float: ...

class Water:
    def __init__(
        self, *, depth: float, unit_weight: float | None = None
    ) -> None: ...
    @property
    def depth(self) -> float: ...
    @property
    def unit_weight(self) -> float | None: ...

class Seismic:
    def __init__(
        self, *, kh: float, kv: float, load_inertia: bool = True
    ) -> None: ...
    @property
    def kh(self) -> float: ...
    @property
    def kv(self) -> float: ...
    @property
    def load_inertia(self) -> bool: ...

# A table may be given as a mapping with the wall file's own keys.
_Table = Mapping[str, Any]

class Wall:
    def __init__(
        self,
        *,
        height: float,
        batter: float,
        wall_friction: float | Literal["slope"],
        soil: Soil | _Table,
        ground: Sequence[Sequence[float]] | _Table | None = None,
        strip: Sequence[Strip | _Table] = (),
        line: Sequence[LineLoad | _Table] = (),
        water: Water | _Table | None = None,
        seismic: Seismic | _Table | None = None,
        title: str = "",
        units: Literal["US", "SI"] = "US",
    ) -> None: ...
    @property
    def title(self) -> str: ...
    @property
    def units(self) -> Literal["US", "SI"]: ...
    @property
    def height(self) -> float: ...
    @property
    def batter(self) -> float: ...
    @property
    def wall_friction(self) -> float | Literal["slope"]: ...
    @property
    def soil(self) -> Soil: ...
    @property
    def ground(self) -> tuple[tuple[float, float], ...]: ...
    @property
    def strip(self) -> tuple[Strip, ...]: ...
    @property
    def line(self) -> tuple[LineLoad, ...]: ...
    @property
    def water(self) -> Water | None: ...
    @property
    def seismic(self) -> Seismic | None: ...
    @property
    def radians_per_degree(self) -> float: ...

class WallAnalysis:
    @property
    def no_check(self) -> str: ...
    @property
    def MAX_P(self) -> float: ...
    @property
    def MAX_PAH(self) -> float: ...
    @property
    def MAX_PAV(self) -> float: ...
    @property
    def PLANE(self) -> float: ...
    @property
    def PLANE_X(self) -> float: ...
    @property
    def PLANE_Y(self) -> float: ...
    @property
    def ARM(self) -> float: ...
    @property
    def MAX_MOT(self) -> float: ...
    @property
    def WATER_PAH(self) -> float: ...
    @property
    def WATER_ARM(self) -> float: ...
    @property
    def TOTAL_PAH(self) -> float: ...
    @property
    def TOTAL_MOT(self) -> float: ...
    @property
    def CLOSED_PAH(self) -> float: ...
    @property
    def closed_form(self) -> str: ...

def wall_of(
    YC: float,
    XG: float,
    YG: float,
    GAMMA: float,
    PHI: float,
    BETA: float,
    WSC: float,
) -> Wall: ...
def analyse(wall: Wall) -> WallAnalysis: ...
def analyse_walls(walls: Sequence[Wall]) -> list[WallAnalysis]: ...

class Sheet:
    @property
    def project(self) -> str: ...
    @property
    def job(self) -> str: ...
    @property
    def by(self) -> str: ...
    @property
    def checked_by(self) -> str: ...
    @property
    def revision(self) -> str: ...

class WallIterator(Iterator[Wall]):
    def __next__(self) -> Wall: ...
    @property
    def sheet(self) -> Sheet: ...

def read_walls(path: str | bytes | os.PathLike[str]) -> WallIterator: ...
