"""Fails when a source of the portable core reaches a header outside it.

The portable core builds for the console and for the page from one source, so
none of its files may include, directly or through the program's own headers,
a POSIX, console or third-party header: only the C++ standard library, the
two header-only libraries of number text and the core's own headers. A program header belongs to the core when its source file
is one of the core's, or when it has no source file and includes only what the
core may.

Usage: portable_includes.py ROOT SOURCE...
"""

import pathlib
import re
import sys

# The headers of the C++ standard library the core may use.
STANDARD = set("""
algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv
chrono cinttypes climits cmath compare concepts cstddef cstdint cstdio cstdlib
cstring ctime cwchar deque exception functional initializer_list iomanip ios
iosfwd iterator limits list map memory new numbers numeric optional ostream
queue random ranges ratio set span sstream stdexcept string string_view
system_error tuple type_traits typeinfo unordered_map unordered_set utility
variant vector
""".split())

# The header-only number-text libraries, which build for both targets from
# the build's folder of their headers alone.
PORTABLE_LIBRARIES = {"dragonbox/dragonbox.h", "fast_float/fast_float.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    sources = {pathlib.Path(s).resolve() for s in sys.argv[2:]}
    faults = []
    seen = set()

    def allowed_header(header):
        source = header.with_suffix(".cc")
        return source in sources or not source.exists()

    def visit(path, chain):
        if path in seen:
            return
        seen.add(path)
        for kind, name in INCLUDE.findall(path.read_text()):
            where = " <- ".join(str(p.relative_to(root)) for p in chain)
            if kind == "<":
                if name not in STANDARD and name not in PORTABLE_LIBRARIES:
                    faults.append(f"<{name}> in {where}")
                continue
            header = (root / name).resolve()
            if not header.exists():
                faults.append(f'"{name}" (no such file) in {where}')
            elif not allowed_header(header):
                faults.append(f'"{name}", outside the portable core, in {where}')
            else:
                visit(header, [header] + chain)

    for source in sorted(sources):
        visit(source, [source])
    for fault in faults:
        print("portable core includes " + fault)
    print(f"{len(seen)} files of the portable core checked")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
