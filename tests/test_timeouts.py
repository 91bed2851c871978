"""Fails when a test registered with CTest in a build tree has no TIMEOUT.

A test without a time limit that hangs holds the whole run up for CTest's
default of 1500 seconds, or for ever under a runner that sets none.

Usage: test_timeouts.py CTEST BUILD_DIR
"""

import json
import subprocess
import sys


def main():
    ctest, build = sys.argv[1:3]
    listing = subprocess.run(
        [ctest, "--show-only=json-v1", "--test-dir", build],
        check=True, capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    if not tests:
        sys.exit("no tests registered in " + build)
    missing = [
        test["name"] for test in tests
        if not any(p["name"] == "TIMEOUT" for p in test.get("properties", []))
    ]
    for name in missing:
        print("no TIMEOUT:", name)
    print(len(tests), "tests,", len(missing), "without a TIMEOUT")
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
