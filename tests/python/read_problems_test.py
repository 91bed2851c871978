"""read_problems: wedge's file layout, its field rules, and where a refused
record is."""
import errno

import pytest

import wedge

NAMES = ("YC", "XG", "YG", "GAMMA", "PHI", "BETA", "WSC")

# Three problems: implied decimals, a written point, a comma ending a field
# early and a short record, a CR LF line end, and an output-file name
# between the first two problems.
THREE = (b"FIRST WALL\n"
         b"  16375   3750  182500.110 28.00026.5651 1.500\n"
         b"WALL1.OUT\n"
         b"SECOND WALL  \r\n"
         b"   20.00,10.0,0.12,30.0\r\n"
         b"THIRD \xe9 WALL\n"
         b"   10.5\n"
         b"END\n")


def write(tmp_path, data, name="WALL.DAT"):
    path = tmp_path / name
    path.write_bytes(data)
    return path


def test_problems_come_with_their_titles_and_values(tmp_path):
    problems = list(wedge.read_problems(write(tmp_path, THREE)))
    assert [p.title for p in problems] == \
        ["FIRST WALL", "SECOND WALL  ", "THIRD \udce9 WALL"]
    assert [p.values for p in problems] == [
        (16.375, 3.75, 18.25, 0.11, 28.0, 26.5651, 1.5),
        (20.0, 0.0, 10.0, 0.12, 30.0, 0.0, 0.0),
        (10.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0)]
    p = problems[0]
    assert [getattr(p, n) for n in NAMES] == list(p.values)
    assert wedge.search(*p.values).PAH == \
        wedge.search(16.375, 3.75, 18.25, 0.11, 28.0, 26.5651, 1.5).PAH


@pytest.mark.parametrize("data,count", [
    (b"", 0),                                   # nothing at all
    (b"TITLE\n", 0),                            # a title, no values
    (b"TITLE\n 16.375\n", 1),                   # no output-file name
    (b"TITLE\n 16.375\nOUT\nNEXT\n", 1),        # a last title alone
    (b"TITLE\n 16.375\nOUT\nNEXT\n 20.0", 2),   # no final line feed
])
def test_the_problems_end_with_the_file(tmp_path, data, count):
    assert len(list(wedge.read_problems(write(tmp_path, data)))) == count


def test_a_refused_record_says_where_and_why(tmp_path):
    data = THREE.replace(b"0.12,", b"0.1B,")
    path = write(tmp_path, data)
    problems = wedge.read_problems(str(path))
    assert next(problems).title == "FIRST WALL"
    with pytest.raises(wedge.InputError) as raised:
        next(problems)
    error = raised.value
    assert isinstance(error, ValueError)
    assert (error.file, error.line, error.column, error.reason) == \
        (str(path), 5, 18, "unexpected character 'B'")
    assert str(error) == f"{path}:5: column 18: unexpected character 'B'"
    assert list(problems) == []  # the iteration is over


def test_a_nul_byte_ends_the_reading():
    # /dev/zero would otherwise be one endless record.
    with pytest.raises(wedge.InputError) as raised:
        list(wedge.read_problems("/dev/zero"))
    error = raised.value
    assert (error.line, error.column, error.reason) == \
        (1, 1, "a NUL byte, which no input file holds")


def test_a_long_title_keeps_its_first_bytes(tmp_path):
    data = b"T" * 1_000_000 + b"\n 16.375\nOUT\n"
    (problem,) = wedge.read_problems(write(tmp_path, data))
    assert problem.title == "T" * 256
    assert problem.YC == 16.375


def test_files_that_cannot_be_read_raise_os_errors(tmp_path):
    with pytest.raises(FileNotFoundError) as raised:
        wedge.read_problems(tmp_path / "MISSING.DAT")
    assert raised.value.filename == str(tmp_path / "MISSING.DAT")
    problems = wedge.read_problems(tmp_path)  # opens, but cannot be read
    with pytest.raises(OSError) as raised:
        next(problems)
    assert raised.value.errno == errno.EISDIR
