"""The vectorised functions and the batches of walls release the GIL while
they run: another Python thread runs while a long call is under way."""
import _thread
import signal
import sys
import threading

import numpy as np
import pytest

import wedge


def problems():
    # The default wall over 2e7 problems: minutes of work.
    PHI = np.linspace(20.0, 40.0, 20_000).reshape(-1, 1)
    WSC = np.linspace(0.0, 3.0, 1000)
    return lambda: wedge.resultant_height(16.375, 3.75, 18.25, 0.11, PHI,
                                          26.5651, WSC)


def walls():
    # 100 000 walls of the general search, with a strip, a line load and
    # water: minutes of work too.
    wall = wedge.Wall(height=16.375, batter=2.0, wall_friction=20.0,
                      soil={"unit_weight": 0.11, "friction_angle": 35.0,
                            "saturated_unit_weight": 0.125},
                      ground=[(3.75, 1.875)],
                      strip=[{"from": 3.75, "to": float("inf"),
                              "pressure": 1.5}],
                      line=[{"at": 8.0, "load": 2.0}],
                      water={"depth": 6.0})
    return lambda: wedge.analyse_walls([wall] * 100_000)


class CallEnded(Exception):
    pass


# How long the watching thread may take to get the interpreter once the
# call gives it up; a call that keeps it is ended then and fails the test.
BOUND = 30


@pytest.mark.parametrize("make_call", [problems, walls],
                         ids=["a vectorised call", "a batch of walls"])
def test_other_threads_run_during_a_call(make_call):
    # With a switch interval longer than the test, the watching thread,
    # woken just before the call, gets the GIL only when this thread gives
    # it up, which it does only inside the call if the call releases it.
    # So what the watcher sees of `in_call` tells which; it then ends the
    # call as a signal would, by the handler that the call runs between
    # runs of its problems. Nothing here waits on the call's length.
    call = make_call()
    in_call = False
    seen = []
    go = threading.Event()

    def watch():
        go.wait()
        seen.append(in_call)
        _thread.interrupt_main(signal.SIGUSR1)

    def end(signum, frame):
        raise CallEnded

    def kept(signum, frame):
        raise AssertionError(f"no other thread ran in {BOUND} s of the call")

    interval = sys.getswitchinterval()
    handlers = signal.signal(signal.SIGUSR1, end), signal.signal(
        signal.SIGALRM, kept)
    watcher = threading.Thread(target=watch)
    try:
        sys.setswitchinterval(1000.0)
        watcher.start()  # returns once the watcher waits for `go`
        signal.alarm(BOUND)
        in_call = True
        go.set()
        with pytest.raises(CallEnded):
            call()
    finally:
        in_call = False
        signal.alarm(0)
        sys.setswitchinterval(interval)
        watcher.join()
        signal.signal(signal.SIGUSR1, handlers[0])
        signal.signal(signal.SIGALRM, handlers[1])
    assert seen == [True]
