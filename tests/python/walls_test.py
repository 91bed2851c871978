"""Walls in Python: built from keywords or from the wall file's own tables,
read from wall files, analysed one by one and in batches, and pickled."""
import math
import multiprocessing
import pickle
import tomllib

import numpy as np
import pytest

import wedge
from conftest import TABLE, bits

FIGURES = ("MAX_P", "MAX_PAH", "MAX_PAV", "PLANE", "PLANE_X", "PLANE_Y", "ARM",
           "MAX_MOT", "WATER_PAH", "WATER_ARM", "TOTAL_PAH", "TOTAL_MOT",
           "CLOSED_PAH")


def figure_bits(a):
    """Every figure of a WallAnalysis as bit patterns, with its names."""
    return ([bits(getattr(a, name)) for name in FIGURES], a.no_check,
            a.closed_form)


def soil(PHI, GAMMA=0.11):
    return wedge.Soil(unit_weight=GAMMA, friction_angle=PHI)


def coulomb_pah(H, GAMMA, PHI, delta, BETA, batter):
    """Coulomb's active thrust, horizontally, of a plane backfill at BETA
    against a back at `batter` from the vertical, the thrust at delta to its
    normal: Ka = sin^2(alpha + PHI) / (sin^2(alpha) sin(alpha - delta)
    (1 + sqrt(sin(PHI + delta) sin(PHI - BETA) / (sin(alpha - delta)
    sin(alpha + BETA))))^2), P = Ka GAMMA H^2 / 2, with alpha the back's
    angle from the horizontal on the wall's side, 90 + batter (a back whose
    top leans over the soil cuts off a smaller wedge)."""
    r = math.radians
    alpha, phi, d, b = r(90.0 + batter), r(PHI), r(delta), r(BETA)
    root = math.sqrt(math.sin(phi + d) * math.sin(phi - b) /
                     (math.sin(alpha - d) * math.sin(alpha + b)))
    Ka = math.sin(alpha + phi) ** 2 / (
        math.sin(alpha) ** 2 * math.sin(alpha - d) * (1.0 + root) ** 2)
    return 0.5 * Ka * GAMMA * H * H * math.cos(d - r(batter))


@pytest.mark.parametrize("PHI,delta,BETA,batter", [
    (30.0, 0.0, 0.0, 0.0),
    (30.0, 20.0, 0.0, 0.0),
    (34.0, 22.5, 15.0, 0.0),
    (28.0, 14.0, 10.0, 8.0),     # C over the soil
    (36.0, 24.0, 20.0, -12.0),   # C back from the soil
    (40.0, 10.0, -10.0, 5.0),    # ground falling away
    (32.0, "slope", 18.0, 4.0),  # delta taken from the ground
])
def test_a_plane_backfill_gives_coulombs_thrust(PHI, delta, BETA, batter):
    H = 16.375
    # A plane far beyond any critical plane's reach, level only past it.
    far = 50.0 * H
    ground = [] if BETA == 0.0 else [(far, far * math.tan(math.radians(BETA)))]
    wall = wedge.Wall(height=H, batter=batter, wall_friction=delta,
                      soil=soil(PHI), ground=ground)
    a = wedge.analyse(wall)
    d = BETA if delta == "slope" else delta
    assert a.no_check == ""
    expected = coulomb_pah(H, 0.11, PHI, d, BETA, batter)
    assert a.MAX_PAH == pytest.approx(expected, rel=1e-9, abs=0.0)
    assert a.CLOSED_PAH == pytest.approx(expected, rel=1e-12, abs=0.0)
    assert a.MAX_P == pytest.approx(
        a.MAX_PAH / math.cos(math.radians(d - batter)), rel=1e-12)
    if (d, BETA, batter) == (0.0, 0.0, 0.0):  # Rankine's plane
        assert a.PLANE == pytest.approx(45.0 + PHI / 2.0, rel=1e-6)
        assert a.PLANE_X == pytest.approx(
            H / math.tan(math.radians(a.PLANE)), rel=1e-12)
        assert a.PLANE_Y == 0.0
    assert a.MAX_PAV == pytest.approx(
        a.MAX_PAH * math.tan(math.radians(d - batter)), rel=1e-12, abs=1e-15)
    assert a.closed_form == "Coulomb"
    # A triangle of pressure: the resultant at a third of the height.
    assert a.ARM == pytest.approx(H / 3.0, rel=1e-6)
    assert a.MAX_MOT == a.MAX_PAH * a.ARM
    assert math.isnan(a.WATER_PAH) or a.WATER_PAH == 0.0
    assert a.TOTAL_PAH == a.MAX_PAH


def test_a_fixed_column_problem_is_its_wall_bit_for_bit():
    for name, YC, XG, YG, GAMMA, PHI, BETA, WSC, _ in TABLE:
        values = (YC, XG, YG, GAMMA, PHI, BETA, WSC)
        wall = wedge.wall_of(*values)
        assert wall.radians_per_degree == 1.0 / float(np.float32(57.29578))
        assert wall.wall_friction == BETA
        assert wall.strip[0].from_ == XG and wall.strip[0].to == math.inf
        a = wedge.analyse(wall)
        largest = wedge.largest_thrust(*values)
        if math.isnan(largest.PAH):  # outside the domain of a thrust
            assert a.no_check != "", name
            assert all(math.isnan(getattr(a, f)) for f in FIGURES), name
            continue
        assert a.no_check == "", name
        assert bits(a.MAX_PAH) == bits(largest.PAH), name
        assert bits(a.PLANE_X) == bits(largest.XB), name
        assert bits(a.ARM) == bits(wedge.resultant_height(*values)), name


def test_the_same_wall_built_by_its_names_agrees_in_exact_degrees():
    # Written with the wall file's names, the wall of a fixed-column problem
    # takes exact degrees and the general search: the thrust then differs
    # from the fixed-column one only by the degree, about 2e-8 at most.
    checked = 0
    for name, YC, XG, YG, GAMMA, PHI, BETA, WSC, _ in TABLE:
        values = (YC, XG, YG, GAMMA, PHI, BETA, WSC)
        largest = wedge.largest_thrust(*values)
        if not largest.PAH > 0.0 or math.isnan(largest.THETA):
            continue
        ground = [] if XG == 0.0 and YG == YC else [(XG, YG - YC)]
        wall = wedge.Wall(height=YC, batter=0.0, wall_friction=BETA,
                          soil=soil(PHI, GAMMA), ground=ground,
                          strip=[wedge.Strip(from_=XG, to=math.inf,
                                             pressure=WSC)])
        a = wedge.analyse(wall)
        assert a.MAX_PAH == pytest.approx(largest.PAH, rel=1e-7), name
        assert a.ARM == pytest.approx(wedge.resultant_height(*values),
                                      rel=1e-6), name
        checked += 1
    assert checked >= 20


# Two walls in US units: every table, the file's `from`, an infinite `to`,
# the water's usual unit weight; and a wall with delta from its ground.
GOOD = """\
units = "US"
[[wall]]
title = "Abutment A, north"
height = 16.375
batter = 0.0
wall_friction = 17.5
[wall.soil]
unit_weight = 0.11
saturated_unit_weight = 0.125
friction_angle = 32.0
[wall.ground]
points = [[3.75, 1.875], [20.0, 1.875]]
[[wall.strip]]
from = 3.75
to = inf
pressure = 1.5
[[wall.line]]
at = 8.0
load = 2.0
[wall.water]
depth = 6.0
[wall.seismic]
kh = 0.05
kv = 0.02
load_inertia = false

[[wall]]
title = "Wing"
height = 10
batter = 4.0
wall_friction = "slope"
[wall.soil]
unit_weight = 0.12
friction_angle = 34.0
[wall.ground]
points = [[5.0, 1.0]]
"""


def write(tmp_path, text, name="walls.toml"):
    path = tmp_path / name
    path.write_text(text)
    return path


def test_a_wall_file_gives_its_walls_as_the_file_names_them(tmp_path):
    first, second = wedge.read_walls(write(tmp_path, GOOD))
    assert (first.title, first.units, first.height, first.wall_friction) == \
        ("Abutment A, north", "US", 16.375, 17.5)
    assert (first.soil.unit_weight, first.soil.saturated_unit_weight,
            first.soil.friction_angle) == (0.11, 0.125, 32.0)
    assert first.ground == ((3.75, 1.875), (20.0, 1.875))
    (strip,) = first.strip
    assert (strip.from_, strip.to, strip.pressure) == (3.75, math.inf, 1.5)
    assert [(x.at, x.load) for x in first.line] == [(8.0, 2.0)]
    assert (first.water.depth, first.water.unit_weight) == (6.0, 0.0624)
    assert (first.seismic.kh, first.seismic.kv,
            first.seismic.load_inertia) == (0.05, 0.02, False)
    assert first.radians_per_degree == math.pi / 180.0
    assert (second.wall_friction, second.batter, second.water,
            second.seismic, second.strip, second.line) == \
        ("slope", 4.0, None, None, (), ())
    assert second.soil.saturated_unit_weight == 0.12

    # The file's tables read by tomllib make the same walls: a mapping with
    # the file's keys is what Wall takes for each table.
    document = tomllib.loads(GOOD)
    for read, table in zip((first, second), document["wall"]):
        built = wedge.Wall(**table, units=document["units"])
        assert pickle.dumps(built) == pickle.dumps(read)
        assert figure_bits(wedge.analyse(built)) == \
            figure_bits(wedge.analyse(read))

    a = wedge.analyse(first)
    assert a.no_check == ""
    assert a.WATER_PAH == pytest.approx(0.5 * 0.0624 * (16.375 - 6.0) ** 2,
                                        rel=1e-15)
    assert a.TOTAL_PAH == a.MAX_PAH + a.WATER_PAH


def test_a_wall_in_si_units_takes_the_waters_usual_si_weight(tmp_path):
    text = GOOD.replace('units = "US"', 'units = "SI"').replace(
        "saturated_unit_weight = 0.125", "saturated_unit_weight = 20.0")
    first, second = wedge.read_walls(write(tmp_path, text))
    assert (first.units, second.units) == ("SI", "SI")
    assert first.water.unit_weight == 9.81
    built = wedge.Wall(height=5.0, batter=0.0, wall_friction=0.0,
                       soil={"unit_weight": 18.0, "friction_angle": 30.0,
                             "saturated_unit_weight": 20.0},
                       water={"depth": 2.0}, units="SI")
    assert built.water.unit_weight == 9.81
    assert wedge.Water(depth=2.0).unit_weight is None


@pytest.mark.parametrize("change,line,column,key,reason", [
    # A key of another table: never ignored.
    ("[wall.water]\ndepth = 6.0\nkh = 0.1\n", 37, 1, "wall[2].water.kh",
     "unknown key ([wall.water] holds depth, unit_weight)"),
    # A missing key: at the table that lacks it.
    ("[wall.seismic]\nkh = 0.1\n", 35, 1, "wall[2].seismic.kv",
     "missing ([wall.seismic] needs it)"),
    # A value without meaning: at the value.
    ("[wall.seismic]\nkh = -0.1\nkv = 0.0\n", 36, 6, "wall[2].seismic.kh",
     "must be a number at least 0"),
], ids=["unknown key", "missing key", "meaningless value"])
def test_a_refused_wall_file_says_where_and_why(tmp_path, change, line, column,
                                                key, reason):
    text = GOOD.replace("[wall.ground]\npoints = [[5.0, 1.0]]\n", change)
    path = write(tmp_path, text)
    walls = wedge.read_walls(path)
    assert next(walls).title == "Abutment A, north"
    with pytest.raises(wedge.WallFileError) as raised:
        next(walls)
    error = raised.value
    assert isinstance(error, wedge.InputError)
    assert (error.file, error.line, error.column, error.key, error.reason) == \
        (str(path), line, column, key, reason)
    assert str(error) == f"{path}:{line}:{column}: {key}: {reason}"
    assert list(walls) == []  # the iteration is over


def test_a_file_that_is_not_toml_names_no_key(tmp_path):
    path = write(tmp_path, 'units = "US"\n[[wall]\n')
    with pytest.raises(wedge.WallFileError) as raised:
        list(wedge.read_walls(path))
    error = raised.value
    assert (error.line, error.key) == (2, "")
    assert error.reason
    assert str(error) == f"{path}:2:{error.column}: {error.reason}"


def test_a_wall_file_that_cannot_be_read_raises_an_os_error(tmp_path):
    with pytest.raises(FileNotFoundError) as raised:
        wedge.read_walls(tmp_path / "missing.toml")
    assert raised.value.filename == str(tmp_path / "missing.toml")


def keywords(**changes):
    """A wall's keywords, with `changes`."""
    base = dict(height=10.0, batter=0.0, wall_friction=20.0,
                soil={"unit_weight": 0.12, "friction_angle": 30.0})
    base.update(changes)
    return base


@pytest.mark.parametrize("changes,error,message", [
    ({"height": "16"}, TypeError, "height must be a real number, not str"),
    ({"batter": True}, TypeError, "batter must be a real number, not bool"),
    ({"wall_friction": "slop"}, ValueError,
     "wall_friction must be a number of degrees or 'slope', not 'slop'"),
    ({"units": "metric"}, ValueError,
     "units must be 'US' or 'SI', not 'metric'"),
    ({"soil": {"unit_weight": 0.12}}, TypeError,
     "soil lacks its key 'friction_angle'"),
    ({"soil": 0.12}, TypeError,
     "soil must be a Soil or a mapping of its keys, not float"),
    ({"ground": [(1.0, 2.0, 3.0)]}, TypeError,
     "ground[0] must be a pair (x, y), not 3 numbers"),
    ({"ground": {"points": [(1.0, None)]}}, TypeError,
     "ground.points[0][1] must be a real number, not NoneType"),
    ({"strip": [{"from_": 0.0, "to": 1.0, "pressure": 1.0}]}, TypeError,
     "strip[0] has no key 'from_'; its keys are from, to, pressure"),
    ({"strip": wedge.Strip(from_=0.0, to=1.0, pressure=1.0)}, TypeError,
     "strip must be a sequence of strips, not Strip"),
    ({"line": [{"at": 1.0}]}, TypeError, "line[0] lacks its key 'load'"),
    ({"water": {"depth": 1.0, "kh": 0.1}}, TypeError,
     "water has no key 'kh'; its keys are depth, unit_weight"),
    ({"seismic": {"kh": 0.1, "kv": 0.0, "load_inertia": 1}}, TypeError,
     "seismic.load_inertia must be True or False, not int"),
])
def test_a_wall_refuses_what_has_no_place_in_it(changes, error, message):
    with pytest.raises(error) as raised:
        wedge.Wall(**keywords(**changes))
    assert str(raised.value) == message


def test_a_value_without_meaning_gives_a_no_check_not_an_error():
    a = wedge.analyse(wedge.Wall(**keywords(height=-1.0)))
    assert a.no_check != ""
    assert all(math.isnan(getattr(a, f)) for f in FIGURES)
    assert a.closed_form == ""


def full_wall():
    """A wall with every part, in SI units."""
    return wedge.Wall(
        title="Quay \u00e9", units="SI", height=6.0, batter=3.0,
        wall_friction=20.0,
        soil=wedge.Soil(unit_weight=18.0, saturated_unit_weight=20.0,
                        friction_angle=34.0),
        ground=[(2.0, 0.5), (9.0, 0.5)],
        strip=[wedge.Strip(from_=1.0, to=4.0, pressure=10.0),
               {"from": 6.0, "to": math.inf, "pressure": 5.0}],
        line=[wedge.LineLoad(at=3.0, load=15.0)],
        water=wedge.Water(depth=2.5),
        seismic=wedge.Seismic(kh=0.1, kv=0.05, load_inertia=False))


def test_batches_give_each_walls_own_figures():
    walls = [full_wall(), wedge.wall_of(*TABLE[0][1:8]),
             wedge.Wall(**keywords(height=-1.0)),
             wedge.Wall(**keywords(seismic={"kh": 0.6, "kv": 0.0}))]
    one_by_one = [figure_bits(wedge.analyse(w)) for w in walls]
    assert [figure_bits(a) for a in wedge.analyse_walls(walls)] == one_by_one
    assert [figure_bits(a) for a in wedge.analyse_walls(tuple(walls))] == \
        one_by_one
    assert wedge.analyse_walls([]) == []
    assert one_by_one[0][1] == "" and one_by_one[3][1] != ""
    with multiprocessing.Pool(2) as pool:
        assert [figure_bits(a) for a in pool.map(wedge.analyse, walls)] == \
            one_by_one
    with pytest.raises(TypeError) as raised:
        wedge.analyse_walls([walls[0], TABLE[0][1:8]])
    assert str(raised.value) == "walls[1] must be a Wall, not tuple"


def test_walls_and_their_figures_pickle_to_themselves():
    for wall in (full_wall(), wedge.wall_of(*TABLE[0][1:8])):
        again = pickle.loads(pickle.dumps(wall))
        assert type(again) is wedge.Wall
        assert repr(again) == repr(wall)
        assert bits(again.radians_per_degree) == bits(wall.radians_per_degree)
        assert pickle.dumps(again) == pickle.dumps(wall)
        a = wedge.analyse(wall)
        assert a.no_check == ""
        assert figure_bits(wedge.analyse(again)) == figure_bits(a)
        a_again = pickle.loads(pickle.dumps(a))
        assert figure_bits(a_again) == figure_bits(a)
        assert repr(a_again) == repr(a)
    for part in full_wall().strip + full_wall().line + (
            full_wall().soil, full_wall().water, full_wall().seismic):
        assert repr(pickle.loads(pickle.dumps(part))) == repr(part)
    state = wedge.analyse(full_wall()).__getstate__()
    with pytest.raises(ValueError):
        wedge.Wall.__new__(wedge.Wall).__setstate__(state)
    with pytest.raises(ValueError):
        wedge.WallAnalysis.__new__(wedge.WallAnalysis).__setstate__(
            (99,) + state[1:])


SHEET_KEYS = ("project", "job", "by", "checked_by", "revision")


def with_sheet(table):
    """GOOD with `table` after its units: the header of its sheet."""
    return GOOD.replace('units = "US"\n', 'units = "US"\n' + table, 1)


@pytest.mark.parametrize("table,fields", [
    ('[sheet]\nproject = "Bridge 12"\njob = "J-0042"\nby = "A. Engineer"\n'
     'checked_by = "B. Checker"\nrevision = "C"\n',
     ("Bridge 12", "J-0042", "A. Engineer", "B. Checker", "C")),
    # Some keys: the others are empty, in their own places.
    ('[sheet]\nchecked_by = "B. Checker"\nproject = "Quai \u00e9 \u6a4b"\n',
     ("Quai \u00e9 \u6a4b", "", "", "B. Checker", "")),
    ("[sheet]\n", ("", "", "", "", "")),
    ("", ("", "", "", "", "")),
], ids=["every key", "some keys", "empty table", "no table"])
def test_a_wall_files_sheet_gives_its_header_fields(tmp_path, table, fields):
    walls = wedge.read_walls(write(tmp_path, with_sheet(table)))
    sheet = walls.sheet
    assert type(sheet) is wedge.Sheet
    assert tuple(getattr(sheet, key) for key in SHEET_KEYS) == fields
    # The walls are the file's all the same, and the sheet stays after them.
    assert [w.title for w in walls] == ["Abutment A, north", "Wing"]
    assert tuple(getattr(walls.sheet, key) for key in SHEET_KEYS) == fields
    again = pickle.loads(pickle.dumps(sheet))
    assert type(again) is wedge.Sheet and repr(again) == repr(sheet)
    assert repr(sheet) == "Sheet(" + ", ".join(
        f"{key}={value!r}" for key, value in zip(SHEET_KEYS, fields)) + ")"


@pytest.mark.parametrize("table,line,column,key,reason", [
    ('[sheet]\nproject = "Bridge 12"\nrevision = 3\n', 4, 12,
     "sheet.revision", "must be text in quotes"),
    ('sheet = "Bridge 12"\n', 2, 9, "sheet", "must be a table [sheet]"),
    ('[sheet]\ndate = "2027-01-02"\n', 3, 1, "sheet.date",
     "unknown key ([sheet] holds project, job, by, checked_by, revision)"),
    ('[sheet]\nproject = "Bridge 12\n', 3, None, "", None),  # not TOML
], ids=["wrong type", "not a table", "unknown key", "not toml"])
def test_a_refused_sheet_raises_the_readers_error(tmp_path, table, line,
                                                  column, key, reason):
    path = write(tmp_path, with_sheet(table))
    walls = wedge.read_walls(path)
    with pytest.raises(wedge.WallFileError) as raised:
        walls.sheet
    error = raised.value
    assert (error.file, error.line, error.key) == (str(path), line, key)
    assert error.column == column or column is None
    assert error.reason == reason or (reason is None and error.reason)
    # The iteration raises the same error: no wall comes before it.
    with pytest.raises(wedge.WallFileError) as again:
        next(walls)
    assert str(again.value) == str(error)
    assert list(walls) == []


def walls_until_error(walls):
    """The walls that an iteration yields before its WallFileError."""
    yielded = []
    with pytest.raises(wedge.WallFileError):
        for wall in walls:
            yielded.append(wall)
    return yielded


def test_a_sheet_after_the_walls_is_refused_after_them(tmp_path):
    path = write(tmp_path, GOOD + '[sheet]\nby = 7\n')
    walls = wedge.read_walls(path)
    with pytest.raises(wedge.WallFileError) as raised:
        walls.sheet
    assert (raised.value.line, raised.value.key) == (38, "sheet.by")
    assert [w.title for w in walls_until_error(walls)] == \
        ["Abutment A, north", "Wing"]


def test_an_error_in_a_wall_leaves_the_sheet_of_the_walls_before_it(
        tmp_path):
    text = with_sheet('[sheet]\nproject = "Bridge 12"\n').replace(
        "height = 10\n", "height = -10\n")
    walls = wedge.read_walls(write(tmp_path, text))
    assert walls.sheet.project == "Bridge 12"
    assert [w.title for w in walls_until_error(walls)] == ["Abutment A, north"]
    assert walls.sheet.project == "Bridge 12"


def test_a_sheets_pickled_state_must_be_five_texts():
    state = ("Bridge 12", "J-0042", "A. Engineer", "", "C")
    again = wedge.Sheet.__new__(wedge.Sheet)
    again.__setstate__(state)
    assert again.project == "Bridge 12" and again.revision == "C"
    for bad in (state[:4], state[:4] + (3,), state[:4] + (b"C",)):
        with pytest.raises(ValueError):
            wedge.Sheet.__new__(wedge.Sheet).__setstate__(bad)
