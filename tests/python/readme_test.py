"""The README's Python examples print what the README shows."""
import os
import re
import subprocess
import sys

import pytest

from conftest import SOURCE_DIR


def example(text):
    """The first Python example of `text` and the output shown after it."""
    return re.search(r"```python\n(.*?)```.*?```\n(.*?)```", text,
                     re.S).groups()


@pytest.mark.parametrize("part", ["problems", "walls"])
def test_the_readme_example_prints_what_the_readme_shows(tmp_path, part):
    with open(os.path.join(SOURCE_DIR, "README.md")) as f:
        readme = f.read()
    section = readme.split("\n## From Python\n", 1)[1].split("\n## ", 1)[0]
    problems, walls = section.split("\n### Walls as drawn\n", 1)
    if part == "problems":
        code, shown = example(problems)
        assert len(code.splitlines()) == 5
    else:
        code, shown = example(walls)
    done = subprocess.run([sys.executable, "-c", code], cwd=tmp_path,
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    assert done.stdout == shown
