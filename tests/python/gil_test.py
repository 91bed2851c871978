"""The vectorised functions and the batches of walls release the GIL while
they run: another Python thread runs while a long call is under way."""
import sys
import threading

import numpy as np
import pytest

import wedge


def problems():
    PHI = np.linspace(20.0, 40.0, 100_000)
    return lambda: wedge.resultant_height(16.375, 3.75, 18.25, 0.11, PHI,
                                          26.5651, 1.5)


def walls():
    # Walls of the general search, with a strip, a line load and water.
    batch = [wedge.Wall(height=16.375, batter=2.0, wall_friction=20.0,
                        soil={"unit_weight": 0.11, "friction_angle": PHI,
                              "saturated_unit_weight": 0.125},
                        ground=[(3.75, 1.875)],
                        strip=[{"from": 3.75, "to": float("inf"),
                                "pressure": 1.5}],
                        line=[{"at": 8.0, "load": 2.0}],
                        water={"depth": 6.0})
             for PHI in np.linspace(30.0, 40.0, 500)]
    return lambda: wedge.analyse_walls(batch)


@pytest.mark.parametrize("make_call", [problems, walls],
                         ids=["a vectorised call", "a batch of walls"])
def test_other_threads_run_during_a_call(make_call):
    # With a switch interval longer than the test, a thread that waits for
    # the GIL gets it only when its holder gives it up. The caller gives it
    # up between setting and clearing `in_call` only if the call releases
    # it, so the first thing this thread sees on getting the GIL again tells
    # which. The batch only has to outlast this thread's wait to be
    # scheduled once it may run: a fixed size, many times that even on a
    # loaded machine.
    batch = make_call()
    in_call = False

    def call():
        nonlocal in_call
        in_call = True
        batch()
        in_call = False

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    try:
        thread = threading.Thread(target=call)
        thread.start()  # returns once `call`'s thread gives up the GIL
        ran_during_the_call = in_call
        thread.join()
    finally:
        sys.setswitchinterval(interval)
    assert ran_during_the_call
    assert not in_call
