#!/usr/bin/env python3
"""Rewrites every SVG in assets-src/images/, every skeleton in assets/skeletons/ and the preview
scenes, and removes SVGs no script writes any more. Run after changing any art script:

  python3 assets-src/art/make_all.py && python3 tools/scenes/make_town.py
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))

import common  # noqa: E402
import galleries  # noqa: E402
import portraits  # noqa: E402
import shop  # noqa: E402
import town  # noqa: E402
import walkers  # noqa: E402


def main():
    portraits.main()
    walkers.main()
    town.main()
    shop.main()
    galleries.main()
    keep = set(common.written())
    for svg in common.IMAGES.glob("*.svg"):
        if svg.stem not in keep:
            print("removing", svg.name)
            svg.unlink()
    print("%d images" % len(keep))


if __name__ == "__main__":
    main()
