# Type stubs of the wedge module, so that editors and type checkers know its
# names. Each function takes the seven values of a problem in this order:
# YC, XG, YG, GAMMA, PHI, BETA, WSC.

import os
from collections.abc import Iterator
from typing import overload

import numpy as np
from numpy.typing import ArrayLike, NDArray

_Values = float | NDArray[np.float64]

class InputError(ValueError):
    file: str
    line: int
    column: int
    reason: str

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
