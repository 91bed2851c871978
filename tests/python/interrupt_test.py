"""Ctrl-C ends a long call: a child Python process in a vectorised call or a
batch of walls far too long to finish, or reading a FIFO that no writer
opens, is sent SIGINT once it is known to be inside the call, and the call
raises KeyboardInterrupt."""
import os
import select
import signal
import subprocess
import sys
import textwrap

import pytest

# Runs CALL in the main thread. A second thread, woken just before, can take
# the GIL only when the main thread gives it up, which with a switch interval
# longer than the test it does only inside the call: so the line it prints
# says that the call is under way.
CHILD = """
import sys
import threading

import numpy as np

import wedge

sys.setswitchinterval(1000.0)
go = threading.Event()


def watch():
    go.wait()
    print("in the call", flush=True)


threading.Thread(target=watch, daemon=True).start()
go.set()
try:
    {call}
    print("the call returned", flush=True)
except KeyboardInterrupt:
    print("interrupted", flush=True)
"""

# The default wall over 2e7 problems: minutes of work, beyond the waits
# below however fast the machine.
BATCH = ("wedge.resultant_height(16.375, 3.75, 18.25, 0.11, "
         "np.linspace(20.0, 40.0, 20_000).reshape(-1, 1), 26.5651, "
         "np.linspace(0.0, 3.0, 1000))")

# A million walls of the general search: longer still.
WALLS = ("wedge.analyse_walls([wedge.Wall(height=16.375, batter=0.0, "
         "wall_friction=20.0, soil=dict(unit_weight=0.11, "
         "friction_angle=30.0), ground=[(3.75, 1.875)], "
         "line=[dict(at=8.0, load=2.0)])] * 1_000_000)")

# How long the child may take to be in the call, and then to end.
WAIT = 60


def read_line(child):
    ready, _, _ = select.select([child.stdout], [], [], WAIT)
    assert ready, "the child said nothing"
    return child.stdout.readline()


@pytest.mark.parametrize("call", [
    BATCH,
    WALLS,
    "list(wedge.read_problems(sys.argv[1]))",
], ids=["a vectorised call", "a batch of walls", "a FIFO with no writer"])
def test_ctrl_c_ends_the_call(call, tmp_path):
    fifo = tmp_path / "WALL.DAT"
    os.mkfifo(fifo)
    script = textwrap.dedent(CHILD).format(call=call)
    with subprocess.Popen([sys.executable, "-c", script, str(fifo)],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True) as child:
        try:
            assert read_line(child) == "in the call\n"
            child.send_signal(signal.SIGINT)
            out, err = child.communicate(timeout=WAIT)
        finally:
            child.kill()
    assert (out, err, child.returncode) == ("interrupted\n", "", 0)
