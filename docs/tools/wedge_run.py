"""Runs the built program the way a user does, and reads its screen."""

import os
import re
import subprocess
import tempfile

# The seven values of a value record: width and decimals of each field, with
# the decimal point always written.
VALUE_FIELDS = [(7, 3), (7, 3), (7, 3), (5, 3), (7, 4), (7, 4), (6, 3)]

RESULT_LINE = re.compile(
    r"^ (THETA|WABD|WACGB|PAH|MOT|XB)\.+ *(\S+)(?: +RATIO=(\S+))?$")


def value_record(values):
    """The input-file record of the seven values YC ... WSC.

    Raises ValueError when a value does not fit its field.
    """
    record = ""
    for value, (width, decimals) in zip(values, VALUE_FIELDS):
        field = "%*.*f" % (width, decimals, value)
        if len(field) != width:
            raise ValueError("%r does not fit F%d.%d" % (value, width, decimals))
        record += field
    return record


def input_file(problems, report_name):
    """The text of an input file that solves `problems` and ends normally."""
    lines = []
    for n, values in enumerate(problems):
        lines.append("PROBLEM %d" % (n + 1))
        lines.append(value_record(values))
        if n == 0:
            lines.append(report_name)
    lines.append("END")
    return "\n".join(lines) + "\n"


def run(wedge, stdin_text, files=None):
    """Runs `wedge` in a new empty directory holding `files` (name: text).

    Returns the completed process, with its screen as text. Raises
    RuntimeError when the run does not end with exit status 0.
    """
    with tempfile.TemporaryDirectory() as work:
        for name, text in (files or {}).items():
            with open(os.path.join(work, name), "w", encoding="ascii") as f:
                f.write(text)
        done = subprocess.run([os.path.abspath(wedge)], input=stdin_text,
                              cwd=work, capture_output=True, text=True,
                              timeout=60)
    if done.returncode != 0:
        raise RuntimeError("wedge ended with status %d:\n%s"
                           % (done.returncode, done.stderr))
    return done


def results(screen):
    """The final results blocks on `screen`, in order: one dict per problem
    from each label (THETA, WABD, WACGB, PAH, MOT, XB, RATIO) to its text,
    and "lines", the block's lines as shown.
    """
    blocks = []
    for line in screen.replace("\r\n", "\n").split("\n"):
        match = RESULT_LINE.match(line)
        if not match:
            continue
        label, value, ratio = match.groups()
        if label == "THETA":
            blocks.append({"lines": []})
        if not blocks:
            raise ValueError("results line before THETA: %r" % line)
        blocks[-1][label] = value
        blocks[-1]["lines"].append(line)
        if ratio is not None:
            blocks[-1]["RATIO"] = ratio
    return blocks
