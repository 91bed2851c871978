"""help(wedge) shows every public name with its documentation, and the type
stubs declare the names, parameters and attributes that the module has."""
import ast
import inspect
import os
import pydoc
import re

import wedge

VALUES = ["YC", "XG", "YG", "GAMMA", "PHI", "BETA", "WSC"]
PARAMETERS = {"search": VALUES, "largest_thrust": VALUES,
              "resultant_height": VALUES, "plane_thrust": VALUES + ["THETA"],
              "read_problems": ["path"], "wall_of": VALUES,
              "analyse": ["wall"], "analyse_walls": ["walls"],
              "read_walls": ["path"]}


def runtime_parameters(function):
    """The parameter names of a function and the documentation that follows
    them: from its own signature, or for a compiled function from the one
    that pybind11 writes at the head of its docstring."""
    doc = function.__doc__ or ""
    if inspect.isfunction(function):
        return list(inspect.signature(function).parameters), doc
    head, _, rest = doc.partition("\n")
    inside = re.fullmatch(rf"{function.__name__}\((.*)\) -> .*", head)[1]
    return [p.split(":")[0].strip() for p in inside.split(",")], rest


def test_help_shows_every_public_name_with_its_documentation():
    text = pydoc.render_doc(wedge, renderer=pydoc.plaintext)
    assert wedge.__doc__.splitlines()[0] in text
    for name in wedge.__all__:
        doc = getattr(wedge, name).__doc__
        if name in PARAMETERS:
            parameters, doc = runtime_parameters(getattr(wedge, name))
            assert parameters == PARAMETERS[name]
            assert f"{name}({', '.join(parameters)}" in text
        lines = [line.strip() for line in (doc or "").splitlines()
                 if line.strip()]
        assert lines and lines[0] in text, name


def test_the_stubs_declare_what_the_module_has():
    path = os.path.join(os.path.dirname(wedge.__file__), "__init__.pyi")
    with open(path) as f:
        tree = ast.parse(f.read())
    functions = [n for n in tree.body if isinstance(n, ast.FunctionDef)]
    classes = [n for n in tree.body if isinstance(n, ast.ClassDef)]
    assert {n.name for n in functions + classes} == set(wedge.__all__)

    for f in functions:  # every overload
        assert [a.arg for a in f.args.args] == PARAMETERS[f.name], f.name
    for c in classes:
        declared = {n.name for n in c.body if isinstance(n, ast.FunctionDef)
                    and not n.name.startswith("_")}
        declared |= {n.target.id for n in c.body
                     if isinstance(n, ast.AnnAssign)}
        if c.name == "InputError":  # attributes set on each error raised
            assert issubclass(wedge.InputError, ValueError)
            assert declared == {"file", "line", "column", "reason"}
            continue
        if c.name == "WallFileError":  # and the key of a wall file's
            assert issubclass(wedge.WallFileError, wedge.InputError)
            assert declared == {"key"}
            continue
        runtime = {n for n in dir(getattr(wedge, c.name))
                   if not n.startswith("_")}
        assert declared == runtime, c.name
        # The records that users build: the same keywords, all keyword-only.
        for init in (n for n in c.body if isinstance(n, ast.FunctionDef)
                     and n.name == "__init__"):
            assert [a.arg for a in init.args.args] == ["self"], c.name
            head = getattr(wedge, c.name).__init__.__doc__.partition("\n")[0]
            inside = re.fullmatch(
                r"__init__\(self: [\w.]+, \*, (.*)\) -> None", head)[1]
            keywords = [p.split(":")[0] for p in inside.split(", ")]
            assert [a.arg for a in init.args.kwonlyargs] == keywords, c.name
