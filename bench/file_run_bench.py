#!/usr/bin/env python3
"""A long file-mode run, measured from outside.

Builds an input file of N problems, runs the program on it, and reports:
problems per second; the run's time against a replay of the same records
with one plain write each, once with the screen in a file and once with the
screen on /dev/null (each run and each replay the best of five); write
system calls per record (counted with strace; each record must reach the
system in exactly one write); and the peak resident memory against a
one-problem run.

Usage: bench/file_run_bench.py [BUILD_DIR] [N]   (default build/release 20000)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

VALUES = " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n"


def input_file(problems):
    lines = ["TITLE\n", VALUES, "RUN.OUT\n"]
    for _ in range(problems - 1):
        lines += ["NEXT\n", VALUES]
    lines.append("END\n")
    return "".join(lines)


GNU_TIME = "/usr/bin/time"


def run(argv, cwd, stdin_text, stdout_path):
    """Runs argv; returns (seconds, peak resident KiB, exit status).

    The peak is measured by GNU time where it is installed: a child forked
    from this script would otherwise count the script's own pages.
    """
    rss_file = os.path.join(cwd, ".rss")
    if os.path.exists(GNU_TIME):
        argv = [GNU_TIME, "-f", "%M", "-o", rss_file] + argv
    # A report left by the run before would bring the overwrite question.
    if os.path.exists(os.path.join(cwd, "RUN.OUT")):
        os.remove(os.path.join(cwd, "RUN.OUT"))
    with open(stdout_path, "wb") as out:
        start = time.perf_counter()
        child = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.PIPE,
                                 stdout=out, stderr=subprocess.PIPE)
        child.stdin.write(stdin_text.encode())
        child.stdin.close()
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
    child.stderr.close()
    rss = usage.ru_maxrss
    if os.path.exists(GNU_TIME):
        with open(rss_file) as f:
            rss = int(f.read().split()[-1])
    return seconds, rss, os.waitstatus_to_exitcode(status)


def count_in_file(path, pattern):
    """Counts `pattern` in a file without holding the file in memory."""
    total = 0
    carry = b""
    with open(path, "rb") as f:
        while chunk := f.read(1 << 20):
            block = carry + chunk
            total += block.count(pattern)
            # A pattern cut by the block's end is counted with the next block.
            carry = block[-(len(pattern) - 1):] if len(pattern) > 1 else b""
    return total


def best_of(times, argv, cwd, stdin_text, stdout_path):
    results = [run(argv, cwd, stdin_text, stdout_path) for _ in range(times)]
    return min(r[0] for r in results), max(r[1] for r in results), results[0][2]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    problems = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    wedge = os.path.join(build, "wedge")
    replay = os.path.join(build, "bench", "replay_records")
    work = tempfile.mkdtemp(prefix="wedge-bench-")
    try:
        with open(os.path.join(work, "WALL.DAT"), "w") as f:
            f.write(input_file(problems))
        with open(os.path.join(work, "ONE.DAT"), "w") as f:
            f.write(input_file(1))
        screen = os.path.join(work, "screen.out")

        seconds, rss, status = best_of(5, [wedge], work, "WALL.DAT\n", screen)
        if status != 0:
            sys.exit(f"the run ended with status {status}")
        report = os.path.join(work, "report.kept")
        os.rename(os.path.join(work, "RUN.OUT"), report)
        screen_records = count_in_file(screen, b"\r\n")
        report_records = count_in_file(report, b"\r")
        records = screen_records + report_records
        null_seconds, _, status = best_of(5, [wedge], work, "WALL.DAT\n",
                                          os.devnull)
        if status != 0:
            sys.exit(f"the run with its screen on {os.devnull} ended with "
                     f"status {status}")

        def replay_seconds(screen_copy):
            best = None
            for _ in range(5):
                printed = subprocess.run(
                    [replay, screen, report, screen_copy,
                     os.path.join(work, "r.copy")],
                    check=True, capture_output=True, text=True).stdout
                t = float(printed)
                best = t if best is None else min(best, t)
            return best

        replay_file = replay_seconds(os.path.join(work, "s.copy"))
        replay_null = replay_seconds(os.devnull)

        _, one_rss, _ = best_of(3, [wedge], work, "ONE.DAT\n",
                                os.path.join(work, "one.out"))
        if os.path.exists(os.path.join(work, "RUN.OUT")):
            os.remove(os.path.join(work, "RUN.OUT"))

        print(f"problems              {problems}")
        print(f"records written       {records} "
              f"({screen_records} screen, {report_records} report)")
        print(f"screen in a file      run {seconds:.3f} s, "
              f"{problems / seconds:.0f} problems/s; replay {replay_file:.3f} s; "
              f"run / replay {seconds / replay_file:.2f} (goal <= 1.3)")
        print(f"screen on /dev/null   run {null_seconds:.3f} s, "
              f"{problems / null_seconds:.0f} problems/s; replay "
              f"{replay_null:.3f} s; run / replay "
              f"{null_seconds / replay_null:.2f} (goal <= 1.5)")
        print(f"peak RSS              {rss} KiB; one problem {one_rss} KiB; "
              f"ratio {rss / one_rss:.3f} (goal <= 1.10)")

        if shutil.which("strace"):
            trace = os.path.join(work, "trace")
            subprocess.run(["strace", "-f", "-e", "trace=write", "-o", trace,
                            wedge], cwd=work, input=b"WALL.DAT\n",
                           stdout=subprocess.DEVNULL, check=True)
            with open(trace) as f:
                writes = sum(1 for line in f if " write(" in line
                             or line.startswith("write("))
            # The close adds one write: the LF that ends the report's last line.
            print(f"write calls           {writes}; per record "
                  f"{(writes - 1) / records:.4f} (goal exactly 1)")
        else:
            print("write calls           strace not installed; not counted")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
