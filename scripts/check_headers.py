#!/usr/bin/env python3
"""Fails when a public header brings in the JSON library, Bullet or SDL.

The engine's public headers (every header under platform/ but the private ones below) and
the game's own headers are preprocessed one by one; any of them that reaches
<nlohmann/json.hpp>, a Bullet header or an SDL header is named with the chain of includes
that brought it in. The JSON library's declarations alone (<nlohmann/json_fwd.hpp>) are
allowed: component headers name the type their fields are read from. Game sources may not
include the libraries or the private headers directly either.

Usage: check-headers.sh [ROOT]   (ROOT defaults to the repository root)
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

# Headers that exist to wrap a library for the engine's own sources (and tests).
PRIVATE = {
    "platform/core/json_read.h": "the fast JSON reader",
    "platform/core/json_limits.h": "the JSON reader's limits",
    "platform/scene/scene_include.h": "scene file assembly, inside the scene loader",
    "platform/physics/bt_world.h": "the Bullet world behind PhysicsWorld",
    "platform/physics/bt_convert.h": "conversions to and from Bullet's types",
    "platform/physics/shape_checks.h": "Bullet shape checks",
    "platform/sdl/sdl_library.h": "SDL opened on demand",
    "platform/input/input_event.h": "SDL's event inside the input system's event",
}
# Stand-ins for system headers that only the web build's compiler sees.
SYSTEM_STAND_INS = ("platform/web/include/", "platform/web/compat/")
GAME_FOLDERS = ["gameplay", "passengers", "world", "traffic", "frontend", "presentation", "game", "autopilot"]
LIBRARIES = [
    ("the JSON library", re.compile(r"/nlohmann/json\.hpp$")),
    ("Bullet", re.compile(r"/bullet/")),
    ("SDL", re.compile(r"/SDL2/")),
]
DIRECT = re.compile(r'^\s*#\s*include\s*[<"]((nlohmann/json\.hpp)|(SDL2?/[^">]+|SDL\.h)|(bt\w+\.h|Bullet\w*/[^">]+|LinearMath/[^">]+))[">]')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def compiler_flags(root):
    flags = ["-std=c++20", "-x", "c++", "-I", root, "-DGLM_FORCE_CXX17", "-DGLM_ENABLE_EXPERIMENTAL"]
    out = subprocess.run(["pkg-config", "--cflags-only-I", "sdl2", "bullet"], capture_output=True, text=True)
    for f in out.stdout.split():
        flags += ["-isystem", f[2:]]
    for d in ("/usr/include/recastnavigation", "/usr/include/stb"):
        if os.path.isdir(d):
            flags += ["-isystem", d]
    return flags


def headers(root, folder):
    for base, _, files in os.walk(os.path.join(root, folder)):
        for f in sorted(files):
            if f.endswith((".h", ".hpp")):
                yield os.path.relpath(os.path.join(base, f), root).replace(os.sep, "/")


def check_header(root, compiler, flags, rel):
    """Problems with one public header: '<rel>: brings in <lib> (a.h -> b.h -> lib)'."""
    run = subprocess.run([compiler, *flags, "-E", "-H", "-o", os.devnull, os.path.join(root, rel)],
                         capture_output=True, text=True)
    if run.returncode != 0:
        return ["%s: does not preprocess on its own:\n%s" % (rel, run.stderr.strip())]
    chain = [rel]
    problems = []
    for line in run.stderr.splitlines():
        m = re.match(r"^(\.+) (.*)$", line)
        if not m:
            continue
        depth, path = len(m.group(1)), os.path.normpath(m.group(2))
        shown = os.path.relpath(path, root) if path.startswith(root + os.sep) else path
        del chain[depth:]
        chain.append(shown)
        for name, pattern in LIBRARIES:
            if pattern.search(path) and not any(name in p for p in problems):
                problems.append("%s: brings in %s (%s)" % (rel, name, " -> ".join(chain)))
    return problems


def check_sources(root):
    problems = []
    for folder in GAME_FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for f in sorted(files):
                if not f.endswith((".h", ".hpp", ".cpp", ".cc")):
                    continue
                path = os.path.join(base, f)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as src:
                    for n, line in enumerate(src, 1):
                        if DIRECT.match(line):
                            problems.append("%s:%d: game code includes a library the engine wraps: %s"
                                            % (rel, n, line.strip()))
                        m = INCLUDE.match(line)
                        if m and m.group(1) in PRIVATE:
                            problems.append("%s:%d: game code includes the engine's private %s (%s)"
                                            % (rel, n, m.group(1), PRIVATE[m.group(1)]))
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    compiler = os.environ.get("CXX") or shutil.which("g++") or "c++"
    flags = compiler_flags(root)
    public = [h for h in headers(root, "platform") if h not in PRIVATE and not h.startswith(SYSTEM_STAND_INS)]
    for folder in GAME_FOLDERS:
        public += list(headers(root, folder))
    problems = check_sources(root)
    jobs = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs or 1) as pool:
        for found in pool.map(lambda h: check_header(root, compiler, flags, h), public):
            problems += found
    for p in problems:
        print(p)
    if problems:
        print("check-headers: %d problem(s); public headers must not bring in the JSON library, Bullet "
              "or SDL (see scripts/check_headers.py)" % len(problems), file=sys.stderr)
        return 1
    print("check-headers: ok (%d public headers)" % len(public))
    return 0


if __name__ == "__main__":
    sys.exit(main())
