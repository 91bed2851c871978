#!/usr/bin/env python3
"""User instructions per record of a file-mode run, counted by callgrind.

Runs the program under valgrind's callgrind on an input file of N problems
(the same problems as bench/file_run_bench.py), the screen on /dev/null,
and prints the instructions the run executed in user space, the records it
wrote (screen and report) and the instructions per record, start-up
included. Callgrind counts the same on every run of the same binary, so the
figure compares builds, not machines.

Usage: bench/file_run_instructions.py [BUILD_DIR] [N]
       (default build/release 2000; BUILD_DIR holds the wedge to count)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from file_run_bench import count_in_file, input_file  # noqa: E402


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    problems = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    wedge = os.path.join(build, "wedge")
    if not shutil.which("valgrind"):
        sys.exit("valgrind is not installed")
    work = tempfile.mkdtemp(prefix="wedge-instructions-")
    try:
        with open(os.path.join(work, "WALL.DAT"), "w") as f:
            f.write(input_file(problems))
        screen = os.path.join(work, "screen.out")
        with open(screen, "wb") as out:
            run = subprocess.run(
                ["valgrind", "--tool=callgrind",
                 "--callgrind-out-file=" + os.path.join(work, "callgrind.out"),
                 wedge], cwd=work, input=b"WALL.DAT\n", stdout=out,
                stderr=subprocess.PIPE, check=False)
        if run.returncode != 0:
            sys.exit(f"the run ended with status {run.returncode}")
        found = re.search(r"Collected : (\d+)", run.stderr.decode())
        if not found:
            sys.exit("callgrind reported no count")
        instructions = int(found.group(1))
        screen_records = count_in_file(screen, b"\r\n")
        report_records = count_in_file(os.path.join(work, "RUN.OUT"), b"\r")
        records = screen_records + report_records
        print(f"problems {problems}; records {records} ({screen_records} "
              f"screen, {report_records} report); instructions "
              f"{instructions}; per record {instructions / records:.0f} "
              f"(goal <= 700)")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
