#!/usr/bin/env python3
"""Hostile content, saves and command lines, as a hand-edited or damaged install would bring them.

Each case changes one thing in a copy of the built content (or in a save, or on the command
line), runs the game as a player or the build would, and checks the exit status and the one line
that tells the user what is wrong. A case fails when the status differs, when no line of the
output holds the expected text, or when the sanitizers report anything.

    hostile_cases.py KAVEL ASSETS_FOLDER
"""
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

KAVEL, ASSETS = sys.argv[1], sys.argv[2]
WORK = tempfile.mkdtemp(prefix="hostile-", dir=os.environ.get("TEST_TMPDIR") or None)


def content_copy(name):
    """A copy of the content made of hard links: a case replaces the files it changes."""
    dest = os.path.join(WORK, name, "assets")
    shutil.copytree(ASSETS, dest, copy_function=os.link)
    return dest


def replace(root, path, data):
    file = os.path.join(root, path)
    if os.path.exists(file):
        os.unlink(file)  # never write through a link into the built content
    with open(file, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def png(width, height, cut=0, bad_crc=False):
    def chunk(kind, body):
        crc = zlib.crc32(kind + body) ^ (1 if bad_crc and kind == b"IDAT" else 0)
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = zlib.compress(b"\x00" + b"\xff" * 4 * min(width, 4))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", data) + chunk(b"IEND", b"")
    return out[: len(out) - cut] if cut else out


def nested_scene(depth):
    inner = '{"name": "Deep"}'
    for _ in range(depth):
        inner = '{"name": "Deep", "children": [' + inner + "]}"
    return '{"objects": [' + inner + "]}"


def scene_with(root, scene, edit):
    import json
    path = os.path.join(root, "scenes", scene + ".json")
    doc = json.load(open(path, encoding="utf-8"))
    edit(doc)
    replace(root, "scenes/" + scene + ".json", json.dumps(doc, ensure_ascii=False))


def first_position(doc):
    doc["objects"][0]["position"] = [1e300, 0, 0]


def zip_of(root, name, patch):
    """The content packed in a zip archive, with one entry's headers changed by `patch`."""
    file = os.path.join(WORK, name + ".zip")
    with zipfile.ZipFile(file, "w", zipfile.ZIP_DEFLATED) as z:
        for dirpath, _, files in os.walk(root):
            for f in files:
                full = os.path.join(dirpath, f)
                z.write(full, os.path.relpath(full, root))
    data = bytearray(open(file, "rb").read())
    patch(data)
    open(file, "wb").write(bytes(data))
    return file


def entry_headers(data, entry):
    """Offsets of an entry's local header and central directory header."""
    name = entry.encode()
    central = data.find(b"PK\x01\x02" + b"", 0)
    while central >= 0:
        n = struct.unpack_from("<H", data, central + 28)[0]
        if data[central + 46 : central + 46 + n] == name:
            local = struct.unpack_from("<I", data, central + 42)[0]
            return local, central
        central = data.find(b"PK\x01\x02", central + 4)
    raise SystemExit("no entry " + entry)


def claim_size(entry, size):
    def patch(data):
        local, central = entry_headers(data, entry)
        struct.pack_into("<I", data, local + 22, size)
        struct.pack_into("<I", data, central + 24, size)
    return patch


def claim_method(entry, method):
    def patch(data):
        local, central = entry_headers(data, entry)
        struct.pack_into("<H", data, local + 8, method)
        struct.pack_into("<H", data, central + 10, method)
    return patch


def save_with(name, rows):
    """A data folder whose save holds `rows` (key, kind, value) as a hand edit leaves them."""
    folder = os.path.join(WORK, name, "data")
    os.makedirs(folder)
    db = sqlite3.connect(os.path.join(folder, "kavel.db"))
    db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
    db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", [("IsFirstTime", 0, 1), ("FirstDialogue", 0, 1)] + rows)
    db.commit()
    db.close()
    return folder


def check(root):
    return ["--check-content", "--assets", root]


def play(folder, scene="GamePlay", seconds="2"):
    return ["--headless", "--assets", ASSETS, "--data-dir", folder, "--scene", scene, "--seconds", seconds]


def script(name, text):
    file = os.path.join(WORK, name + ".script")
    open(file, "w").write(text)
    return ["--headless", "--assets", ASSETS, "--data-dir", os.path.join(WORK, name, "data"), "--script", file]


def case_content(name, files):
    root = content_copy(name)
    for path, data in files.items():
        if data is None:
            os.unlink(os.path.join(root, path))
        elif callable(data):
            data(root)
        else:
            replace(root, path, data)
    return check(root)


def huge_file(path, size):
    def make(root):
        replace(root, path, b"")
        os.truncate(os.path.join(root, path), size)  # sparse: no disk is spent
    return make


def many_bones(count):
    bones = ",".join('{"name": "b%d"}' % i for i in range(count))
    return '{"bones": [' + bones + "]}"


# name, arguments (made when the case runs), exit status, text of the line the user sees
CASES = [
    # Content, checked as the build and a start after a change check it.
    ("scene nested 10 000 deep",
     lambda: case_content("deep", {"scenes/Menu.json": nested_scene(10000)}), 2,
     "/children/0: objects nested more than 64 levels deep"),
    ("scene number beyond a float",
     lambda: case_content("float", {"x": lambda root: scene_with(root, "Menu", first_position)}), 2,
     "scenes/Menu.json: /objects/0/position: number out of range"),
    ("scene file of 1 GB",
     lambda: case_content("bigscene", {"scenes/Menu.json": huge_file("scenes/Menu.json", 1 << 30)}), 2,
     "scenes/Menu.json: /: the scene file cannot be read (1073741824 bytes, larger than the 64 MB a content file may be)"),
    ("image claiming 100 000 x 100 000 pixels",
     lambda: case_content("bigpng", {"images/menu_background.png": png(100000, 100000)}), 2,
     "images/menu_background.png): the PNG header gives 100000x100000 pixels, more than the 4096x4096 an image may have"),
    ("image cut short",
     lambda: case_content("cutpng", {"images/ui_coin.png": png(4, 4, cut=20)}), 2,
     "images/ui_coin.png): the PNG ends inside"),
    ("image with a damaged chunk",
     lambda: case_content("crcpng", {"images/ui_panel.png": png(4, 4, bad_crc=True)}), 2,
     "images/ui_panel.png): the PNG's \"IDAT\" chunk is damaged (its checksum is wrong)"),
    ("image that is not a PNG",
     lambda: case_content("notpng", {"images/menu_background.png": "GIF89a"}), 2,
     "images/menu_background.png): not a PNG image"),
    ("sound that is not a sound",
     lambda: case_content("badsound", {"sounds/click.ogg": b"OggS" + b"\x00" * 60}), 2,
     "sound \"click\" cannot be decoded"),
    ("voice clip missing",
     lambda: case_content("novoice", {"sounds/voice/first_dialogue_0.ogg": None}), 2,
     "story/dialogues/first_dialogue.json: /dialogueDetails/0: missing voice \"voice/first_dialogue_0\""),
    ("voice clip broken",
     lambda: case_content("badvoice", {"sounds/voice/first_dialogue_1.ogg": "not a sound"}), 2,
     "sound \"voice/first_dialogue_1\" cannot be decoded"),
    ("portrait skeleton missing",
     lambda: case_content("noportrait", {"skeletons/Kavel_SkeletonData.json": None}), 2,
     "missing portrait skeleton"),
    ("cast of speakers missing",
     lambda: case_content("nocast", {"story/characters.json": None}), 2,
     "story/characters.json: /: the cast of speakers cannot be read (missing)"),
    ("speaker's portrait misspelt in the cast",
     lambda: case_content("castportrait", {"story/characters.json": open(os.path.join(ASSETS, "story", "characters.json"),
                                                                          encoding="utf-8").read()
                                           .replace('"Kavel_SkeletonData"', '"Kavle_SkeletonData"')}), 2,
     "story/characters.json: /0/portrait: missing portrait skeleton"),
    ("portrait skeleton broken",
     lambda: case_content("badportrait", {"skeletons/Kavel_SkeletonData.json": "{\"bones\": ["}), 2,
     "skeletons/Kavel_SkeletonData.json: /: not valid JSON"),
    ("portrait skeleton with 200 000 bones",
     lambda: case_content("bones", {"skeletons/Kavel_SkeletonData.json": many_bones(200000)}), 2,
     "skeletons/Kavel_SkeletonData.json: /bones: 200000 bones, more than the 256 a skeleton may have"),
    ("portrait image missing",
     lambda: case_content("noportraitimage", {"x": lambda root: [os.unlink(os.path.join(root, "images", f))
                                                                 for f in os.listdir(os.path.join(root, "images"))
                                                                 if f.startswith("portrait_kavel")]}), 2,
     "cannot be drawn"),
    # Content packed in a zip archive, as a phone holds it.
    ("zip entry claiming 4 GB",
     lambda: check(zip_of(ASSETS, "claim", claim_size("scenes/Menu.json", 0xFFFFFFF0))), 2,
     "scenes/Menu.json: /: the scene file cannot be read (4294967280 bytes, larger than the 64 MB"),
    ("zip entry packed with an unknown method",
     lambda: check(zip_of(ASSETS, "method", claim_method("scenes/Menu.json", 99))), 2,
     "entries stored with a compression method this build cannot unpack: scenes/Menu.json (method 99)"),
    # Saves edited by hand: the game starts, says what it did not take, and plays on.
    ("quest index of -2147483648",
     lambda: play(save_with("questmin", [("CurrentQuestIndex", 0, -2147483648)])), 0,
     "store: 'CurrentQuestIndex' holds -2147483648, not a whole number from 0 to"),
    ("quest index past the story",
     lambda: play(save_with("questmax", [("CurrentQuestIndex", 0, 2147483647)])), 0,
     "store: 'CurrentQuestIndex' holds 2147483647, not a whole number from 0 to"),
    ("trigger index negative",
     lambda: play(save_with("trigger", [("CurrentIndex", 0, -7)])), 0,
     "store: 'CurrentIndex' holds -7, not a whole number from 0 to"),
    ("coins as text",
     lambda: play(save_with("coinstext", [("Coins", 2, "lots")]), "Menu"), 0,
     "store: 'Coins' holds the text 'lots', not a whole number"),
    ("coins as a decimal",
     lambda: play(save_with("coinsdec", [("Coins", 1, 12.5)]), "Menu"), 0,
     "store: 'Coins' holds the decimal 12.5"),
    ("volume beyond a float",
     lambda: play(save_with("volume", [("MusicVolume", 1, 1e300)]), "Menu"), 0,
     "store: skipping key 'MusicVolume'"),
    # Numbers on the command line and in scripts that no integer or float holds.
    ("--frames 1e300", lambda: ["--headless", "--frames", "1e300"], 2,
     "--frames: \"1e300\" is not a whole number from 0 to"),
    ("--seconds nan", lambda: ["--headless", "--seconds", "nan"], 2,
     "--seconds: \"nan\" is not a number from 0 to"),
    ("script frame 1e300", lambda: script("frames", "frame 1e300 key Left\n"), 2,
     "frames.script:1: expected a whole frame number from 0 to 1e15 after \"frame\", found \"1e300\""),
    ("script point out of reach", lambda: script("point", "at 1 tap 5 -1e40\n"), 2,
     "point.script:1: a point's coordinates go from -1e6 to 1e6"),
]


def main():
    failed = 0
    for name, args, status, line in CASES:
        run = subprocess.run([KAVEL] + args(), capture_output=True, text=True, errors="replace", timeout=240)
        out = run.stdout + run.stderr
        problems = []
        if run.returncode != status:
            problems.append("exit status %d, expected %d" % (run.returncode, status))
        if not any(line in l for l in out.splitlines()):
            problems.append("no line says: " + line)
        if "runtime error:" in out or "AddressSanitizer" in out:
            problems.append("the sanitizers report a fault")
        if problems:
            failed += 1
            print("FAIL: %s: %s" % (name, "; ".join(problems)))
            print("  output: " + "\n  ".join(out.splitlines()[:12]))
        else:
            print("ok: %s" % name)
    shutil.rmtree(WORK, ignore_errors=True)
    print("%d of %d hostile cases failed" % (failed, len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
