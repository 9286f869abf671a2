#!/usr/bin/env python3
"""Prints which folder of the program includes which, and checks it against the guide.

Usage: tools/include_graph.py [REPOSITORY]

Reads every #include "folder/File.h" of app/, screen/, items/, content/ and settings/, prints
the folder graph (with the files behind each edge that is not a plain folder rule), and
exits with status 1 when an include crosses folders in a way that the "include-rules" block
of docs/architecture.md does not allow. A rule is one line `FROM -> TO ...`: FROM and TO
are a folder ("items/"), a file ("items/ScreenItem.h") or a class, its header and its source
("screen/EditModeBorderRenderer"); `-> nothing` says that FROM includes nothing of the
program but its own header.
"""

import pathlib
import re
import sys

FOLDERS = ["app", "screen", "items", "content", "settings"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+/[^"]+)"', re.MULTILINE)


def matches(pattern, path):
    if pattern.endswith("/"):
        return path.startswith(pattern)
    return path == pattern or path.rsplit(".", 1)[0] == pattern


def read_rules(guide):
    text = guide.read_text(encoding="utf-8")
    block = re.search(r"```include-rules\n(.*?)```", text, re.DOTALL)
    if not block:
        sys.exit(f"{guide}: no include-rules block")
    rules = []
    for line in block.group(1).splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        source, _, targets = line.partition("->")
        rules.append((source.strip(), targets.split()))
    return rules


def includes(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).glob("*.[ch]*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            name = path.relative_to(root).as_posix()
            for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if target.split("/", 1)[0] in FOLDERS:
                    yield name, target


def allowed(rules, source, target):
    """Whether a rule allows the include; None when a leaf rule forbids it outright."""
    if source.rsplit(".", 1)[0] == target.rsplit(".", 1)[0]:
        return True
    for pattern, targets in rules:
        if matches(pattern, source) and targets == ["nothing"]:
            return None
    if source.split("/", 1)[0] == target.split("/", 1)[0]:
        return True
    return any(
        matches(pattern, source) and any(matches(t, target) for t in targets)
        for pattern, targets in rules
    )


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    rules = read_rules(root / "docs" / "architecture.md")
    folder_rules = {(p, t) for p, ts in rules if p.endswith("/") for t in ts}
    edges = {}
    wrong = []
    for source, target in includes(root):
        verdict = allowed(rules, source, target)
        if not verdict:
            wrong.append(f"{source} includes {target}")
        a, b = source.split("/", 1)[0], target.split("/", 1)[0]
        if a != b:
            edges.setdefault((a, b), []).append(f"{source} -> {target}")

    print("Folder includes (includer -> included, number of includes):")
    for (a, b), files in sorted(edges.items(), key=lambda e: (FOLDERS.index(e[0][0]),
                                                              FOLDERS.index(e[0][1]))):
        print(f"  {a}/ -> {b}/  {len(files)}")
        if (a + "/", b + "/") not in folder_rules:
            for line in sorted(set(files)):
                print(f"      {line}")
    if wrong:
        print("Includes that docs/architecture.md does not list:")
        for line in wrong:
            print(f"  {line}")
        return 1
    print("Every include is one that docs/architecture.md lists.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
