#!/usr/bin/python3
"""The Python module's batches against the same loops in C++.

Draws N problems (a mix of grounds, frictions, slopes and surcharges, as
the wedge-check bench does), writes them for bench/solver_batch.cc, and
times in CPU seconds of the working thread (so that what other work on a
shared machine takes does not count), each the best of ten runs, the C++
and the Python runs in turn:

  - wedge.largest_thrust on all N problems at once (numpy arrays), against
    the C++ loop of maximize_thrust over them (goal: within 1.3x);
  - a Python loop of wedge.search over the first M problems, against the
    C++ loop of search_wedge and compute_resultant that keeps the same
    trials and results (goal: within 2x); and the same Python loop reading
    every result's trials as well.

usage: bench/python_bench.py [BUILD_DIR] [N] [M]
       (default build/release 1000000 100000)

Run it with Debian's /usr/bin/python3, the interpreter the module is built
for.
"""
import os
import platform
import subprocess
import sys
import tempfile
import time

import numpy as np

# Runs of each side; the best counts. A shared machine needs a good few.
RUNS = 10


def problems(n, rng):
    """YC .. WSC of n problems: the default problem's ground, a slope far
    from the wall, or level ground; PHI 26 to 36, surcharge 0 to 2 ksf."""
    kind = rng.integers(0, 3, n)
    XG = np.choose(kind, [3.75, 100.0, 0.0])
    YG = np.choose(kind, [18.25, 66.375, 16.375])
    BETA = np.choose(kind, [26.5651, 26.5651, 0.0])
    return np.stack([np.full(n, 16.375), XG, YG, np.full(n, 0.11),
                     rng.uniform(26.0, 36.0, n), BETA,
                     rng.uniform(0.0, 2.0, n)], axis=1)


def timed(call):
    """The thread's CPU time of call(), as the C++ side measures its own."""
    start = time.thread_time()
    result = call()
    took = time.thread_time() - start
    del result  # freed outside the timing, as the C++ loop frees its own
    return took


def cpp_loop(tool, path, kind):
    """The best of three runs in one process: the first pays for the
    process's fresh memory, as the first Python run does."""
    out = subprocess.run([tool, path, kind, "3"], check=True,
                         capture_output=True, text=True).stdout
    return float(out.split()[0])


def best_pair(runs, cpp, python):
    """The best times of the C++ loop and of the Python call, taken in turn
    so that both meet the same load of a shared machine."""
    pairs = [(cpp(), timed(python)) for _ in range(runs)]
    return min(c for c, _ in pairs), min(p for _, p in pairs)


def cpu_model():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return platform.processor() or "unknown CPU"


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                            else "build/release")
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    m = int(sys.argv[3]) if len(sys.argv) > 3 else 100_000
    sys.path.insert(0, os.path.join(build, "python"))
    import wedge
    tool = os.path.join(build, "bench", "solver_batch")

    batch = problems(n, np.random.default_rng(1))
    columns = [np.ascontiguousarray(batch[:, k]) for k in range(7)]
    rows = [tuple(float(x) for x in row) for row in batch[:m]]

    with tempfile.TemporaryDirectory() as work:
        all_path = os.path.join(work, "all.bin")
        first_path = os.path.join(work, "first.bin")
        batch.tofile(all_path)
        batch[:m].tofile(first_path)
        cpp_largest, py_largest = best_pair(
            RUNS, lambda: cpp_loop(tool, all_path, "largest"),
            lambda: wedge.largest_thrust(*columns))
        cpp_search, py_search = best_pair(
            RUNS, lambda: cpp_loop(tool, first_path, "search"),
            lambda: [wedge.search(*r) for r in rows])
        py_trials = min(timed(lambda: [wedge.search(*r).trials for r in rows])
                        for _ in range(RUNS))

    print(f"machine: {cpu_model()}, {os.cpu_count()} cores, "
          f"{platform.system()} {platform.release()}, "
          f"Python {platform.python_version()}")
    print(f"largest_thrust, {n} problems: C++ loop {cpp_largest:.3f} s, "
          f"wedge.largest_thrust {py_largest:.3f} s, "
          f"ratio {py_largest / cpp_largest:.2f} (goal <= 1.3)")
    print(f"search, {m} problems: C++ loop {cpp_search:.3f} s, "
          f"Python loop of wedge.search {py_search:.3f} s, "
          f"ratio {py_search / cpp_search:.2f} (goal <= 2)")
    print(f"search, {m} problems, every result's trials read: "
          f"{py_trials:.3f} s, ratio {py_trials / cpp_search:.2f}")


if __name__ == "__main__":
    main()
