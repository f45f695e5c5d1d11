#!/usr/bin/env python3
"""Fails, naming each, on an engine function over 100 lines or an engine file over 600.

A file is counted with its header: foo.cpp and foo.h in one folder are one file of their
lines added up. A function is counted from the first line of its signature to its closing
brace, inline ones in headers and class bodies too; lambdas count in the function that
holds them. The reading is textual (comments, strings and preprocessor lines blanked, then
braces matched), which is enough for the project's own code.

Usage: check-sizes.sh [--list] [ROOT [FOLDER...]]
    ROOT     the repository (default: this script's)
    FOLDER   the folders held to the limits (default: platform)
    --list   print every function and file with its size, longest first, and pass
"""
import os
import re
import sys

MAX_FUNCTION_LINES = 100
MAX_FILE_LINES = 600
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")

RAW_STRING = re.compile(r'R"([^()\\ ]{0,16})\(')


def blank(text):
    """The text with comments, string and character literals and preprocessor lines
    replaced by spaces, newlines kept, so line numbers stay."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        m = RAW_STRING.match(text, i)
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + m.group(1) + '"'
            end = text.find(close, m.end())
            end = n if end < 0 else end + len(close)
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        if c in "\"'":
            # A digit separator (1'000) is not a character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def without_parens(head):
    """The head with everything inside parentheses taken out."""
    out, depth = [], 0
    for c in head:
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def kind_of(head):
    """What a brace opens, from the text before it: container, function or other."""
    flat = " ".join(head.split())
    if re.search(r"\b(namespace|extern)\b", flat):
        return "container"
    outside = without_parens(flat)
    if re.search(r"\b(class|struct|union|enum)\b", outside) and "(" not in flat.split(":")[0]:
        return "container"
    if "(" not in flat:
        return "other"
    if re.search(r"\boperator\b", flat):
        return "function"
    # An initializer (x = {...}, a lambda assigned at namespace scope) is not a function.
    if "=" in outside.replace("==", "").replace("!=", "").replace("<=", "").replace(">=", ""):
        return "other"
    if re.search(r"\b(if|for|while|switch|catch|return)\b\s*$", outside.split("(")[0] if "(" in outside else outside):
        return "other"
    return "function"


def function_name(head):
    flat = " ".join(head.split())
    m = re.search(r"([~\w:<>]+(?:operator\s*\S+?)?)\s*\(", flat)
    return m.group(1) if m else flat[:40]


def functions(text):
    """(name, first line, last line) of every function body in the text, and whether its
    braces balance (when not, the reading went wrong and the figures mean nothing)."""
    code = blank(text)
    found = []
    stack = []  # (kind, head start offset, name)
    head_start = 0
    line_of = [0] * (len(code) + 1)
    line = 1
    for i, c in enumerate(code):
        line_of[i] = line
        if c == "\n":
            line += 1
    line_of[len(code)] = line
    for i, c in enumerate(code):
        if c == "{":
            inside_code = any(k in ("function", "other") for k, _, _ in stack)
            if inside_code:
                stack.append(("inner", i, ""))
            else:
                head = code[head_start:i]
                kind = kind_of(head)
                start = head_start + (len(head) - len(head.lstrip()))
                stack.append((kind, start, function_name(head) if kind == "function" else ""))
            head_start = i + 1
        elif c == "}":
            if not stack:
                return found, False
            kind, start, name = stack.pop()
            if kind == "function":
                found.append((name, line_of[start], line_of[i]))
            head_start = i + 1
        elif c == ";":
            if not any(k in ("function", "other", "inner") for k, _, _ in stack):
                head_start = i + 1
        elif c == ":" and not any(k in ("function", "other", "inner") for k, _, _ in stack):
            # Access labels (public:) end a head; a scope (a::b) or an initializer list does not.
            before = code[head_start:i].strip()
            if before in ("public", "private", "protected"):
                head_start = i + 1
    return found, not stack


def sources(root, folder):
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
        dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
        for f in sorted(filenames):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, f)


def main(argv):
    listing = "--list" in argv
    args = [a for a in argv if a != "--list"]
    root = os.path.abspath(args[0]) if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folders = args[1:] or ["platform"]
    long_functions, files, unread = [], {}, []
    for folder in folders:
        for path in sources(root, folder):
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            rel = os.path.relpath(path, root)
            stem = os.path.splitext(rel)[0]
            files.setdefault(stem, []).append((rel, text.count("\n")))
            found, balanced = functions(text)
            if not balanced:
                unread.append(rel)
            for name, first, last in found:
                long_functions.append((last - first + 1, f"{rel}:{first}", name))
    sized = sorted(((sum(n for _, n in parts), " + ".join(p for p, _ in sorted(parts))) for parts in files.values()),
                   reverse=True)
    long_functions.sort(reverse=True)
    if listing:
        for n, where, name in long_functions:
            print(f"{n:5} {where} {name}")
        for n, names in sized:
            print(f"{n:5} {names}")
        return 0
    bad = 0
    for rel in unread:
        print(f"{rel}: its braces do not balance as this check reads them (a brace in a macro?); lengths not known")
        bad += 1
    for n, where, name in long_functions:
        if n > MAX_FUNCTION_LINES:
            print(f"{where}: {name} is {n} lines (at most {MAX_FUNCTION_LINES})")
            bad += 1
    for n, names in sized:
        if n > MAX_FILE_LINES:
            print(f"{names}: {n} lines with its header (at most {MAX_FILE_LINES})")
            bad += 1
    if bad:
        print(f"{bad} past the limits in {', '.join(folders)}/: split them into smaller functions and files")
        return 1
    print(f"sizes: every function in {', '.join(folders)}/ within {MAX_FUNCTION_LINES} lines, every file within {MAX_FILE_LINES}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
