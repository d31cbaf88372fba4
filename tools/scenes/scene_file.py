"""Writing a generated scene file, or checking that the committed one is what its script makes."""

import json
import sys


def write_or_check(out, scene, script):
    """Writes `scene` to `out`; with --check on the command line, only compares. Returns the exit status."""
    text = json.dumps(scene, ensure_ascii=False, indent=1) + "\n"
    if "--check" in sys.argv:
        if not out.exists() or out.read_text(encoding="utf-8") != text:
            print("%s is not what %s makes; run it" % (out, script), file=sys.stderr)
            return 1
        return 0
    out.write_text(text, encoding="utf-8")
    return 0
