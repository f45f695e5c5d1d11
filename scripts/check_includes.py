#!/usr/bin/env python3
"""Fails on any #include that runs against the direction of the layers.

    platform/                 the engine: includes only platform/
    gameplay/                 the hub: the engine and itself
    world/ passengers/ presentation/ traffic/ frontend/
                              subsystems: the engine, the hub and themselves
    game/                     the one registration: every folder above, never app/
    autopilot/                plays the game as a player does: the hub, the subsystems and
                              the engine, never game/ or app/
    app/                      the top: anything

Usage: check-includes.sh [ROOT]   (ROOT defaults to the repository root)
"""
import os
import re
import sys

SUBSYSTEMS = {"world", "passengers", "presentation", "traffic", "frontend"}
HUB = "gameplay"
GAME_FOLDERS = SUBSYSTEMS | {HUB}
AUTOPILOT = "autopilot"
CHECKED = GAME_FOLDERS | {"platform", "game", AUTOPILOT}
OURS = CHECKED | {"app", "tests", "bench"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def allowed(src, dst):
    """Whether code in top folder src may include code in top folder dst."""
    if src == dst:
        return True
    if dst == "platform":
        return src != "platform"
    if src == "platform":
        return False
    if dst == HUB:
        return src in SUBSYSTEMS or src in ("game", AUTOPILOT)
    if dst in SUBSYSTEMS:
        return src in ("game", AUTOPILOT)
    return False  # game/, autopilot/, app/, tests/, bench/ are included by nothing checked here


def why(src, dst):
    if dst == "app":
        return "nothing below app/ may include app/"
    if src == "platform":
        return "the engine may not include game code"
    if src == HUB and dst in SUBSYSTEMS:
        return "the hub may not include a subsystem (reach it through a role in gameplay/roles.h)"
    if src in SUBSYSTEMS and dst in SUBSYSTEMS:
        return "a subsystem may not include another subsystem"
    if dst == AUTOPILOT:
        return "only app/ may include the autopilot"
    return "%s/ may not include %s/" % (src, dst)


def top_folder(root, including_file, target):
    """The top folder of the file an include names, or None for third-party headers."""
    first = target.replace("\\", "/").split("/", 1)[0]
    if first in OURS:
        return first
    # A path relative to the including file ("x.h", "../y/z.h").
    resolved = os.path.normpath(os.path.join(os.path.dirname(including_file), target))
    if not os.path.exists(resolved):
        return None
    rel = os.path.relpath(resolved, root).replace("\\", "/")
    if rel.startswith(".."):
        return None
    head = rel.split("/", 1)[0]
    return head if head in OURS else None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = []
    for folder in sorted(CHECKED):
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for lineno, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        dst = top_folder(root, path, m.group(1))
                        if dst is None or allowed(folder, dst):
                            continue
                        rel = os.path.relpath(path, root)
                        faults.append("%s:%d: includes \"%s\": %s" % (rel, lineno, m.group(1), why(folder, dst)))
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("check-includes: %d include(s) against the direction of the layers" % len(faults), file=sys.stderr)
        return 1
    print("check-includes: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
