"""The example study runs on a small sample, prints its distributions and
its probability, and draws its histogram."""
import os
import re
import subprocess
import sys

import matplotlib.image

from conftest import SOURCE_DIR


def test_the_study_runs_on_a_small_sample(tmp_path):
    png = tmp_path / "study.png"
    done = subprocess.run(
        [sys.executable, os.path.join(SOURCE_DIR, "examples/reliability.py"),
         "--samples", "2000", "--seed", "7", "--png", str(png)],
        cwd=tmp_path, capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    out = done.stdout

    assert re.search(r"^samples +2000 \(seed 7\), 0 without a thrust$", out,
                     re.M)
    medians = {name: float(m) for name, m in re.findall(
        r"^(wedge PAH|largest thrust) .* median +([0-9.]+)", out, re.M)}
    # The nominal wall gives PAH 7.6081 and a largest thrust of 9.9829.
    assert 7.0 < medians["wedge PAH"] < 8.2
    assert 9.0 < medians["largest thrust"] < 11.0
    p = float(re.search(r"^P\(shortfall > 10%\) +([0-9.]+) ", out, re.M)[1])
    assert 0.9 < p <= 1.0

    image = matplotlib.image.imread(png)
    assert image.shape[:2] == (450, 1100)
