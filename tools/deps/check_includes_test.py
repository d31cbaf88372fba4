#!/usr/bin/env python3
"""The include check on small trees: what it lets through and what it refuses."""

import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parent / "check_includes.py"
DOC = "# Architecture\n\nFolders, top first: app → town → street | shop → story → engine\n"

# (name, files of the tree, expected exit status, words the report must hold)
CASES = [
    ("includes going down pass", {"town/a.cpp": '#include "story/b.h"\n#include "engine/c.h"\n',
                                  "story/b.h": '#include "engine/c.h"\n#include "story/d.h"\n'}, 0, []),
    ("an include going up is refused", {"story/b.cpp": '#include "engine/c.h"\n#include "town/a.h"\n'}, 1,
     ["story/b.cpp:2", "story/ includes town/", "above it"]),
    ("an include beside it is refused", {"street/a.cpp": '#  include "shop/b.h"\n'}, 1,
     ["street/a.cpp:1", "its own tier"]),
    ("a folder's tests may include anything", {"story/tests/t.cpp": '#include "app/x.h"\n'}, 0, []),
    ("two files of a folder may include each other", {"story/a.h": '#include "story/b.h"\n',
                                                      "story/b.cpp": '#include "story/a.h"\n'}, 0, []),
    ("three files of a folder in a circle are refused",
     {"story/a.h": '#include "story/b.h"\n', "story/b.cpp": '#include "story/c.h"\n',
      "story/c.h": '#include "story/a.h"\n', "story/d.h": '#include "story/a.h"\n'}, 1,
     ["story/: 3 files include each other in a circle: a, b, c"]),
    ("the engine's own knot is its design", {"engine/a.h": '#include "engine/b.h"\n', "engine/b.h": '#include "engine/c.h"\n',
                                             "engine/c.cpp": '#include "engine/a.h"\n'}, 0, []),
    ("folders off the line are not checked", {"tools/x.cpp": '#include "app/x.h"\n',
                                              "engine/y.h": '#include "nlohmann/json.hpp"\n'}, 0, []),
]


def run(files, doc=DOC):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        if doc is not None:
            (root / "docs").mkdir()
            (root / "docs" / "architecture.md").write_text(doc, encoding="utf-8")
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        p = subprocess.run([sys.executable, str(CHECK), "--root", str(root)], capture_output=True, text=True)
        return p.returncode, p.stderr


def main():
    failures = 0
    for name, files, status, words in CASES:
        rc, err = run(files)
        missing = [w for w in words if w not in err]
        if rc != status or missing:
            failures += 1
            print("FAIL %s: exit %d (wanted %d), report %r lacks %r" % (name, rc, status, err, missing))
    for name, doc in [("no order line", "# Architecture\n"), ("a folder twice", "Folders, top first: a → b | a\n")]:
        rc, err = run({}, doc)
        if rc != 2 or "docs/architecture.md" not in err:
            failures += 1
            print("FAIL %s: exit %d (wanted 2), report %r" % (name, rc, err))
    print("%d failure(s)" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
