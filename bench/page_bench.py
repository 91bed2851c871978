#!/usr/bin/env python3
"""The page in headless Chromium against the native programs, on one long
input file of random, varied problems.

Times the page from the choice of the file to the end of its run (the page's
own performance marks), against `wedge` on the same file (screen on
/dev/null) plus `wedge-check --csv` on it (table on /dev/null), each the best
of three. Then downloads the page's report and CSV, gives their sizes and the
room they take in the page's private storage against its quota, and counts
the records that differ from the native programs' (the report's stamps
aside). Also the
total size of the page's files and the time from navigation to ready to solve
from localhost, the median of five loads without the browser's cache.

Usage: bench/page_bench.py [WEB_DIR] [PROGRAMS_DIR] [N]
       (default build/web build/release 100000)
"""
import math
import os
import random
import re
import shutil
import statistics
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
from chromium import Browser, StaticServer  # noqa: E402
from file_run_bench import best_of  # noqa: E402


def value_record(rng):
    """A value record of a random problem: a wall from 5 to 40 ft, the ground
    level, on a slope to its end or on a slope that ends at G (sometimes
    described a little off the slope), PHI from 20 to 45, GAMMA from 0.09 to
    0.14 and a surcharge up to 3 ksf, each as the file's columns hold it."""
    yc = rng.uniform(5.0, 40.0)
    phi = rng.uniform(20.0, 45.0)
    kind = rng.randrange(4)
    if kind == 0:
        xg, beta = 0.0, 0.0
        yg = yc
    else:
        beta = rng.uniform(0.0, min(40.0, phi + 5.0))
        xg = rng.uniform(1.0, 60.0) if kind < 3 else 99.0
        yg = yc + xg * math.tan(beta / 57.29578)
        if kind == 2:
            yg += rng.uniform(-0.5, 0.5)
    gamma = rng.uniform(0.09, 0.14)
    wsc = rng.choice([0.0, 0.0, rng.uniform(0.0, 3.0)])
    return (f"{yc:7.3f}{xg:7.3f}{min(yg, 999.999):7.3f}{gamma:5.3f}{phi:7.3f}"
            f"{beta:7.4f}{wsc:6.3f}")


def input_file(problems, seed=20):
    rng = random.Random(seed)
    lines = ["RANDOM WALLS", value_record(rng), "RUN.OUT"]
    for i in range(1, problems):
        lines += [f"WALL {i + 1}", value_record(rng)]
    lines.append("END")
    return "\n".join(lines) + "\n"


def mask_stamps(report):
    report = re.sub(rb"\d\d-[A-Z]{3}-\d\d", b"DD-MMM-YY", report, count=1)
    return re.sub(rb"\d\d:\d\d:\d\d", b"HH:MM:SS", report, count=1)


def differing(page, native, separator):
    """How many records differ, of how many, and the first three that do."""
    a, b = page.split(separator), native.split(separator)
    pairs = [(i + 1, x, y) for i, (x, y) in enumerate(zip(a, b)) if x != y]
    return len(pairs) + abs(len(a) - len(b)), len(b), pairs[:3]


def beyond_last_digits(page, native):
    """How many CSV rows differ in more than a number's last digits: a text
    cell that differs, or a number more than 1e-12 of its value away."""
    def close(x, y):
        try:
            a, b = float(x), float(y)
        except ValueError:
            return False
        return math.isfinite(a) and math.isfinite(b) and abs(a - b) <= 1e-12 * abs(b)
    count = 0
    for a, b in zip(page.split(b"\r\n"), native.split(b"\r\n")):
        if a != b:
            x, y = a.decode().split(","), b.decode().split(",")
            count += len(x) != len(y) or any(p != q and not close(p, q) for p, q in zip(x, y))
    return count


def download(browser, selector):
    known = set(browser.downloads)
    browser.evaluate(f"document.querySelector('{selector}').click()")
    return browser.wait_download(known, timeout=600)


def main():
    web = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/web")
    programs = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/release")
    problems = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
    work = tempfile.mkdtemp(prefix="page-bench-")
    try:
        path = os.path.join(work, "WALLS.DAT")
        with open(path, "w") as f:
            f.write(input_file(problems))

        wedge_s, _, status = best_of(3, [os.path.join(programs, "wedge")], work,
                                     "WALLS.DAT\n", os.devnull)
        if status != 0:
            sys.exit(f"wedge ended with status {status}")
        check_s, _, status = best_of(
            3, [os.path.join(programs, "wedge-check"), "WALLS.DAT", "--csv", "NATIVE.CSV"],
            work, "", os.devnull)
        if status not in (0, 1):
            sys.exit(f"wedge-check ended with status {status}")
        # The timing runs remove the report before each run: one more keeps it.
        best_of(1, [os.path.join(programs, "wedge")], work, "WALLS.DAT\n", os.devnull)
        os.rename(os.path.join(work, "RUN.OUT"), os.path.join(work, "NATIVE.OUT"))

        downloads = os.path.join(work, "downloads")
        os.mkdir(downloads)
        with StaticServer(web) as server, Browser(downloads, timeout=600) as browser:
            browser.send("Network.setCacheDisabled", session=browser.session,
                         cacheDisabled=True)
            ready = []
            for _ in range(5):
                browser.navigate(server.origin + "/index.html")
                browser.wait_for("document.body && document.body.dataset.ready === 'yes'")
                ready.append(browser.evaluate(
                    "performance.getEntriesByName('wedge-ready')[0].startTime"))
            browser.evaluate("window.fileDone = new Promise((resolve) => document"
                             ".addEventListener('wedge-file-done', resolve, {once: true}))")
            started = time.monotonic()
            browser.set_files("#file-input", [path])
            browser.evaluate("window.fileDone", await_promise=True, timeout=3600)
            outside_s = time.monotonic() - started
            state = browser.evaluate("document.getElementById('file-results').dataset.state")
            if state != "done":
                sys.exit("the page's run did not end well: " + browser.evaluate(
                    "document.getElementById('file-summary').textContent"))
            page_s = browser.evaluate(
                "performance.getEntriesByName('wedge-file-run')[0].duration") / 1000
            heap = browser.send("Runtime.getHeapUsage", session=browser.session)
            # A link the page does not show is an output it did not keep.
            offered = browser.evaluate("""(() => {
                const shown = (id) => document.getElementById(id).offsetParent !== null;
                const note = document.getElementById("file-too-large");
                return {report: shown("file-report-link"), csv: shown("file-csv-link"),
                        note: note.hidden ? "" : note.textContent};
            })()""")
            if not (offered["report"] and offered["csv"]):
                sys.exit("the page did not offer both downloads: " + offered["note"])
            storage = browser.evaluate("navigator.storage.estimate()", await_promise=True)
            _, report = download(browser, "#file-report-link")
            _, csv = download(browser, "#file-csv-link")

        native_sizes = [os.path.getsize(os.path.join(work, name))
                        for name in ("NATIVE.OUT", "NATIVE.CSV")]
        with open(os.path.join(work, "NATIVE.OUT"), "rb") as f:
            native_report = mask_stamps(f.read())
        report_diff = differing(mask_stamps(report), native_report, b"\r\n")
        # The report echoes a problem's values before its trials: the echoes
        # up to a record number the problem it belongs to.
        echoes = [i + 1 for i, record in enumerate(native_report.split(b"\r\n"))
                  if b"CHECK OF INPUT VALUES" in record]
        lines = input_file(problems).split("\n")
        value_records = [lines[1]] + lines[4:-2:2]
        del native_report
        with open(os.path.join(work, "NATIVE.CSV"), "rb") as f:
            native_csv = f.read()
        csv_diff = differing(csv, native_csv, b"\n")
        csv_beyond = beyond_last_digits(csv, native_csv)
        del native_csv
        sizes = {os.path.relpath(os.path.join(folder, name), web):
                 os.path.getsize(os.path.join(folder, name))
                 for folder, _, names in os.walk(web) for name in names}
        sizes = dict(sorted(sizes.items()))
        total = sum(sizes.values())
        native_s = wedge_s + check_s

        print(f"problems                               {problems}")
        print(f"page, file chosen to run done          {page_s:.3f} s "
              f"({outside_s:.3f} s seen from the driver)")
        print(f"native wedge + wedge-check --csv       {native_s:.3f} s "
              f"(wedge {wedge_s:.3f} s, wedge-check {check_s:.3f} s)")
        print(f"page / native                          {page_s / native_s:.2f} (goal <= 3)")
        print(f"page's JS heap after the run           {heap['usedSize'] / 2**20:.1f} MiB used")
        print(f"downloads                              report {len(report)} bytes, "
              f"CSV {len(csv)} bytes (native {native_sizes[0]} and {native_sizes[1]})")
        print(f"page's private storage after the run   {storage['usage'] / 1e9:.3f} GB used "
              f"of a quota of {storage['quota'] / 1e9:.1f} GB")
        print(f"report records differing               {report_diff[0]} of {report_diff[1]}")
        for number, page, native in report_diff[2]:
            problem = sum(1 for echo in echoes if echo < number)
            print(f"  record {number} (problem {problem}, values {value_records[problem - 1]!r}): "
                  f"page {page.decode()!r}, native {native.decode()!r}")
        print(f"CSV rows differing                     {csv_diff[0]} of {csv_diff[1]}, "
              f"{csv_beyond} beyond a number's last digits (1e-12 of it)")
        print(f"page's files                           {total} bytes "
              f"({total / 2**20:.3f} MiB, goal < 1 MiB): "
              + ", ".join(f"{name} {size}" for name, size in sizes.items()))
        print(f"navigation to ready to solve           median {statistics.median(ready):.0f} ms "
              f"of {', '.join(f'{r:.0f}' for r in ready)} (goal <= 1000 ms)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
