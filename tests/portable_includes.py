"""Fails when a file of a portable folder reaches past the portable line.

Every folder of the program is portable, built for the console and for the
page from one source, but the platform folders, whose names say so: posix/
(the console's layer over POSIX), web/wasm/ (the page's bindings) and python/
(the Python module). A file of a portable folder includes only the C++
standard library, the header-only libraries both builds are given, and
headers of portable folders; and it calls none of the POSIX functions that
come through a standard header (localtime_r through <ctime>, say).

Usage: portable_includes.py ROOT
"""

import pathlib
import re
import sys

# The folders of the program; below them, the platform folders.
PORTABLE_ROOTS = ["check", "drawing", "io", "report", "run", "sheet", "solver",
                  "web"]
PLATFORM = re.compile(r"(^|/)(posix|wasm|static)(/|$)")

# The headers of the C++ standard library portable code may use.
STANDARD = set("""
algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv
chrono cinttypes climits cmath compare concepts cstddef cstdint cstdio cstdlib
cstring ctime cwchar deque exception functional initializer_list iomanip ios
iosfwd iterator limits list map memory new numbers numeric optional ostream
queue random ranges ratio set span sstream stdexcept string string_view
system_error tuple type_traits typeinfo unordered_map unordered_set utility
variant vector
""".split())

# Header-only libraries from Debian's packages that both builds compile: the
# page's build is given just their folders.
HEADER_LIBRARIES = {"toml++/toml.h", "dragonbox/dragonbox.h", "fast_float/fast_float.h"}

# POSIX calls that a standard header may declare on the console's C library.
POSIX_CALL = re.compile(
    r"(?<![\w.>:])(?:::)?(localtime_r|gmtime_r|strerror_r|getpid|isatty|"
    r"fileno|fdopen|popen|mkfifo|fcntl|ioctl|mmap|poll|ppoll|pthread_\w+|"
    r"sigaction|sigprocmask|dlopen|dlsym|backtrace\w*|fork|execv\w*|"
    r"clock_gettime|gettimeofday|nanosleep|usleep|fstat|lstat)\s*\(")
GLOBAL_CALL = re.compile(r"(?<![\w:])::(open|read|write|close|stat)\s*\(")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)


def portable(relative):
    return (relative.parts[0] in PORTABLE_ROOTS
            and not PLATFORM.search(relative.as_posix()))


def faults_of(root, path):
    relative = path.relative_to(root)
    text = path.read_text()
    faults = []
    for kind, name in INCLUDE.findall(text):
        if kind == "<":
            if name not in STANDARD and name not in HEADER_LIBRARIES:
                faults.append(f"{relative} includes <{name}>")
            continue
        header = root / name
        if not header.exists():
            faults.append(f'{relative} includes "{name}", no such file')
        elif not portable(pathlib.Path(name)):
            faults.append(f'{relative} includes "{name}", a platform header')
    code = COMMENT_OR_TEXT.sub("", text)
    for match in list(POSIX_CALL.finditer(code)) + list(GLOBAL_CALL.finditer(code)):
        faults.append(f"{relative} calls {match.group(1)}, a POSIX call")
    return faults


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    files = sorted(p for folder in PORTABLE_ROOTS
                   for p in (root / folder).rglob("*")
                   if p.suffix in (".cc", ".h")
                   and portable(p.relative_to(root)))
    faults = [f for path in files for f in faults_of(root, path)]
    for fault in faults:
        print("portable folder: " + fault)
    print(f"{len(files)} files of the portable folders checked")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
