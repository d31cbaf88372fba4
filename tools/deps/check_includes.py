#!/usr/bin/env python3
"""Refuses an include that goes up, and a circle of more than two files inside a folder.

The order is the dependency line of docs/architecture.md (the line starting "Folders, top
first:"), folders joined by "→" from the top down, folders of one tier joined by "|". A source
file of a folder may include its own folder's files and those of folders below it; an include of
a folder above it, or of another folder of its own tier, is refused with the file, the line and
the two folders. Inside a folder, files (a header and its source counted as one) may include
each other in pairs, but a circle of three or more is refused with its members: such a circle
is one knot of code that can only be read, built and changed as a whole. The lowest tier (the
engine) is not held to that: its world, objects, components and their kinds know each other by
design, as one model. Tests (`tests/` inside
a folder) sit above what they test and are not checked.

`--root DIR` checks another tree laid out the same way (the default: this checkout).
Exit status 0: every include goes down; 1: some go up (each printed); 2: the order is unreadable.
"""

import argparse
import pathlib
import re
import sys

ORDER_LINE = "Folders, top first:"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')
INCLUDE_FILE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/([^"]+)\.(?:h|hpp)"')
SOURCES = (".h", ".cpp", ".hpp", ".cc")


def sources(base):
    """A folder's own source files, its tests left out."""
    for path in sorted(base.rglob("*")):
        if path.suffix in SOURCES and "tests" not in path.relative_to(base).parts:
            yield path


def read_order(doc):
    """The tier of each folder named on the order line: 0 for the top."""
    for line in doc.read_text(encoding="utf-8").splitlines():
        if line.startswith(ORDER_LINE):
            tiers = [t.strip() for t in line[len(ORDER_LINE):].strip().strip(".").split("→")]
            rank = {}
            for i, tier in enumerate(tiers):
                for folder in tier.split("|"):
                    folder = folder.strip().strip("`").rstrip("/")
                    if not folder or folder in rank:
                        raise ValueError("%s: \"%s\": folder named twice or empty" % (doc, line))
                    rank[folder] = i
            return rank
    raise ValueError("%s: no line starting \"%s\"" % (doc, ORDER_LINE))


def upward_includes(root, rank):
    """(file, line number, includer's folder, included folder) of every include that goes up."""
    found = []
    for folder in sorted(rank):
        base = root / folder
        if not base.is_dir():
            continue
        for path in sources(base):
            for n, text in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = INCLUDE.match(text)
                if not m or m.group(1) == folder or m.group(1) not in rank:
                    continue
                if rank[m.group(1)] <= rank[folder]:
                    found.append((path.relative_to(root), n, folder, m.group(1)))
    return found


def circles(root, rank):
    """Each circle of three or more files inside one folder, as a sorted list of their names."""
    found = []
    bottom = max(rank.values(), default=0)
    for folder in sorted(f for f in rank if rank[f] != bottom):
        base = root / folder
        if not base.is_dir():
            continue
        edges = {}
        for path in sources(base):
            unit = path.relative_to(base).with_suffix("").as_posix()
            edges.setdefault(unit, set())
            for text in path.read_text(encoding="utf-8", errors="replace").splitlines():
                m = INCLUDE_FILE.match(text)
                if m and m.group(1) == folder and m.group(2) != unit:
                    edges[unit].add(m.group(2))
        # Strongly connected parts (Tarjan's), walked with a stack of our own.
        index, low, on, stack, counter = {}, {}, set(), [], [0]
        for start in sorted(edges):
            if start in index:
                continue
            work = [(start, iter(sorted(edges[start])))]
            index[start] = low[start] = counter[0]
            counter[0] += 1
            stack.append(start)
            on.add(start)
            while work:
                v, it = work[-1]
                w = next(it, None)
                if w is not None:
                    if w not in edges:
                        continue
                    if w not in index:
                        index[w] = low[w] = counter[0]
                        counter[0] += 1
                        stack.append(w)
                        on.add(w)
                        work.append((w, iter(sorted(edges[w]))))
                    elif w in on:
                        low[v] = min(low[v], index[w])
                    continue
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[v])
                if low[v] == index[v]:
                    part = []
                    while True:
                        w = stack.pop()
                        on.discard(w)
                        part.append(w)
                        if w == v:
                            break
                    if len(part) > 2:
                        found.append((folder, sorted(part)))
    return found


def main():
    here = pathlib.Path(__file__).resolve().parents[2]
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", type=pathlib.Path, default=here)
    args = ap.parse_args()
    doc = args.root / "docs" / "architecture.md"
    try:
        rank = read_order(doc)
    except (OSError, ValueError) as e:
        print("check_includes: %s" % e, file=sys.stderr)
        return 2
    found = upward_includes(args.root, rank)
    for path, n, folder, target in found:
        how = "of its own tier" if rank[target] == rank[folder] else "above it"
        print("%s:%d: %s/ includes %s/, a folder %s (docs/architecture.md: \"%s\")"
              % (path, n, folder, target, how, ORDER_LINE), file=sys.stderr)
    knots = circles(args.root, rank)
    for folder, part in knots:
        print("%s/: %d files include each other in a circle: %s" % (folder, len(part), ", ".join(part)),
              file=sys.stderr)
    return 1 if found or knots else 0


if __name__ == "__main__":
    sys.exit(main())
