"""The vectorised functions release the GIL while they run: another Python
thread keeps running beside a long call."""
import threading
import time

import numpy as np

import wedge


def longest_pause_beside(call):
    """Runs call() on a thread and returns how long it took and the longest
    time within it that this thread went without running Python."""
    started = threading.Event()
    span = []

    def run():
        span.append(time.perf_counter())
        started.set()
        call()
        span.append(time.perf_counter())

    thread = threading.Thread(target=run)
    thread.start()
    started.wait()
    stamps = []
    while thread.is_alive():
        stamps.append(time.perf_counter())
    thread.join()
    start, end = span
    points = [start] + [t for t in stamps if start < t < end] + [end]
    return end - start, max(b - a for a, b in zip(points, points[1:]))


def test_other_threads_run_during_a_call():
    # Held through the call, the GIL would stop this thread for all of it;
    # released, this thread pauses only as long as the scheduler makes it.
    rng = np.random.default_rng(1)

    def heights(n):
        PHI = rng.uniform(20.0, 40.0, n)
        return lambda: wedge.resultant_height(16.375, 3.75, 18.25, 0.11, PHI,
                                              26.5651, 1.5)

    # A batch long enough to tell, sized from a short one.
    t0 = time.perf_counter()
    heights(1000)()
    n = int(1000 * 1.5 / (time.perf_counter() - t0))
    took, longest = longest_pause_beside(heights(n))
    assert took > 0.5, "the batch is too short to tell"
    assert longest < took / 4
