#!/usr/bin/env bash
# tools/story-map on the shipped story (an SVG that parses and names every quest, and a PNG) and
# on a small fixture story (its figures, line by line; a missing dialogue is refused).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
here="$root/tests/story_map"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

"$root/tools/story-map" "$out/story.svg" >"$out/story.txt"
"$root/tools/story-map" "$out/story.png" >/dev/null
python3 - "$root" "$out" <<'PY'
import json, sys, xml.etree.ElementTree as ET
from pathlib import Path
root, out = Path(sys.argv[1]), Path(sys.argv[2])
texts = [t.text for t in ET.parse(out / "story.svg").getroot().iter("{http://www.w3.org/2000/svg}text")]
names = json.loads((root / "assets/story/quests.json").read_text(encoding="utf-8"))["quests"]
rows = (out / "story.txt").read_text(encoding="utf-8").splitlines()
assert len(rows) == len(names), "one line per quest: %d lines, %d quests" % (len(rows), len(names))
for name in names:
    title = json.loads((root / "assets/story/quests" / (name + ".json")).read_text(encoding="utf-8"))["questName"]
    assert title in texts, "the picture does not show the quest " + name
assert (out / "story.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n", "story.png is not a PNG"
PY

"$root/tools/story-map" --story "$here/fixture" "$out/fixture.svg" >"$out/fixture.txt"
diff -u "$here/fixture.expected" "$out/fixture.txt"

cp -r "$here/fixture" "$out/broken"
rm "$out/broken/dialogues/b_after.json"
if "$root/tools/story-map" --story "$out/broken" "$out/broken.svg" >/dev/null 2>"$out/broken.err"; then
  echo "a quest naming a missing dialogue was drawn" >&2
  exit 1
fi
grep -q "b_after" "$out/broken.err"
echo "story-map: ok"
