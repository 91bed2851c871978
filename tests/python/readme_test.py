"""The README's Python example prints what the README shows."""
import os
import re
import subprocess
import sys

from conftest import SOURCE_DIR


def test_the_readme_example_prints_what_the_readme_shows(tmp_path):
    with open(os.path.join(SOURCE_DIR, "README.md")) as f:
        readme = f.read()
    section = readme.split("\n## From Python\n", 1)[1].split("\n## ", 1)[0]
    code, shown = re.search(r"```python\n(.*?)```.*?```\n(.*?)```", section,
                            re.S).groups()
    assert len(code.splitlines()) == 5
    done = subprocess.run([sys.executable, "-c", code], cwd=tmp_path,
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    assert done.stdout == shown
