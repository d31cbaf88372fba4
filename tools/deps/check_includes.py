#!/usr/bin/env python3
"""Refuses an include that goes up: from a folder to one above it in the folders' order.

The order is the dependency line of docs/architecture.md (the line starting "Folders, top
first:"), folders joined by "→" from the top down, folders of one tier joined by "|". A source
file of a folder may include its own folder's files and those of folders below it; an include of
a folder above it, or of another folder of its own tier, is refused with the file, the line and
the two folders. Tests (`tests/` inside a folder) sit above what they test and are not checked.

`--root DIR` checks another tree laid out the same way (the default: this checkout).
Exit status 0: every include goes down; 1: some go up (each printed); 2: the order is unreadable.
"""

import argparse
import pathlib
import re
import sys

ORDER_LINE = "Folders, top first:"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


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
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".cpp", ".hpp", ".cc") or "tests" in path.relative_to(base).parts:
                continue
            for n, text in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = INCLUDE.match(text)
                if not m or m.group(1) == folder or m.group(1) not in rank:
                    continue
                if rank[m.group(1)] <= rank[folder]:
                    found.append((path.relative_to(root), n, folder, m.group(1)))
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
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
