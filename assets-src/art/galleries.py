#!/usr/bin/env python3
"""Writes the preview scenes (not in the build list) used to look at the art and take the
screenshots in docs/images/:

  PortraitGrid         every portrait in every face (rows: speakers, columns: faces)
  PortraitLineup       every portrait side by side, large, in its plain face, to tell them apart
  GalleryWalk          every walking skeleton and car, moving
  GalleryStreetHome    the street at Kavel's home (x = 0)
  GalleryStreetBazaar  the street at the carpet bazaar (x = -65)
  GalleryStreetPolice  the street at the police station and terminal (x = -188)
  GalleryHome, GalleryCafe   the two interiors

Run:  python3 assets-src/art/galleries.py
"""

import json
import runpy
import sys
import types
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCENES = ROOT / "assets" / "scenes"
sys.path.insert(0, str(Path(__file__).parent))

from portraits import FACES, SPEAKERS  # noqa: E402
from walkers import WALKERS  # noqa: E402

town = types.SimpleNamespace(**runpy.run_path(str(ROOT / "tools" / "scenes" / "make_town.py")))


def write(name, objects):
    (SCENES / (name + ".json")).write_text(json.dumps({"objects": objects}, ensure_ascii=False, indent=1) + "\n",
                                           encoding="utf-8")


def camera(x, y, size=5, background="#9fd3f0"):
    return {"name": "Main Camera", "position": [x, y, -10],
            "components": [{"type": "Camera", "orthographicSize": size, "depth": 0, "background": background}]}


def portrait_grid():
    header, row_h, col_w = 60, 85, 240
    scale = round((row_h - 4) / 540, 3)
    widgets = []
    for c, face in enumerate(FACES):
        widgets.append({"name": "Face%d" % c, "components": [
            {"type": "RectTransform", "anchor": [0, 0], "pivot": [0.5, 0], "position": [col_w * (c + 0.5), 8],
             "size": [col_w, header - 10]},
            {"type": "Text", "text": face, "fontSize": 30, "bold": True, "color": "#5a2e1a"}]})
    for r, name in enumerate(SPEAKERS):
        for c, face in enumerate(FACES):
            widgets.append({"name": "P%02d_%d" % (r, c), "components": [
                {"type": "RectTransform", "anchor": [0, 0], "pivot": [0.5, 0],
                 "position": [col_w * (c + 0.5), header + row_h * r], "size": [col_w, row_h]},
                {"type": "SkeletonGraphic", "skeletonDataAsset": name, "startingAnimation": face, "scale": scale}]})
    write("PortraitGrid", [
        camera(0, 0, background="#e9dcc8"),
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": widgets},
    ])


def portrait_lineup():
    per_row, col_w, row_h = 6, 320, 520
    scale = round((row_h - 60) / 540, 3)
    widgets = []
    for i, name in enumerate(SPEAKERS):
        r, c = divmod(i, per_row)
        widgets.append({"name": "L%02d" % i, "components": [
            {"type": "RectTransform", "anchor": [0, 0], "pivot": [0.5, 0],
             "position": [col_w * (c + 0.5), 20 + row_h * (1 - r) + 40], "size": [col_w, row_h - 60]},
            {"type": "SkeletonGraphic", "skeletonDataAsset": name, "startingAnimation": "idle-adi", "scale": scale}]})
        widgets.append({"name": "N%02d" % i, "components": [
            {"type": "RectTransform", "anchor": [0, 0], "pivot": [0.5, 0],
             "position": [col_w * (c + 0.5), 20 + row_h * (1 - r)], "size": [col_w, 40]},
            {"type": "Text", "text": SPEAKERS[name]["key"], "fontSize": 30, "bold": True, "color": "#5a2e1a"}]})
    write("PortraitLineup", [
        camera(0, 0, background="#e9dcc8"),
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": widgets},
    ])


def gallery_walk():
    names = list(WALKERS)
    objects = [camera(0, 0.6, size=6, background="#e9dcc8")]
    rows = [names[:7], names[7:14], names[14:] + ["car_1", "car_2"]]
    for r, row in enumerate(rows):
        y = 2.9 - r * 4.0
        x = -9.2
        for k, name in enumerate(row):
            car = name.startswith("car_")
            if car:
                x = 4.4 if name == "car_1" else 8.6
            objects.append({"name": name, "position": [round(x, 2), y, 0], "components": [
                {"type": "SkeletonAnimation", "skeleton": name, "animation": "drive" if car else "walk",
                 "scale": 0.008 if car else 0.01, "timeScale": 1.0 if car else 0.7 + 0.05 * k,
                 "sortingOrder": 10}]})
            x += 2.9
    objects.append({"name": "Floor", "children": [
        {"name": "Line%d" % r, "position": [0, 2.9 - r * 4.0 - 0.08, 1], "components": [
            {"type": "ShapeRenderer", "shape": "rect", "size": [24, 0.16], "color": "#c9b08a", "sortingOrder": 0}]}
        for r in range(3)]})
    write("GalleryWalk", objects)


def street_at(name, x, people):
    objects = town.street() + [camera(x, town.CAMERA_Y)]
    for k, (who, dx, walking) in enumerate(people):
        look = town.person_look(who, order=20)
        anim = look["components"][0]
        anim["animation"] = "walk" if walking else "idle"
        objects.append({"name": "%s%d" % (who, k), "position": [x + dx, town.GROUND_Y, 0], "children": [look]})
    write(name, objects)


def interior_at(name, view):
    v = view()
    v["active"] = True
    v["children"] = [ch for ch in v.get("children", []) if ch["name"] == "Room"]
    write(name, [v])


def main():
    portrait_grid()
    portrait_lineup()
    gallery_walk()
    street_at("GalleryStreetHome", 0, [("Kavel", -2.0, True), ("Ghasem", 2.5, False), ("Mirza", 6.5, False)])
    street_at("GalleryStreetBazaar", -65, [("Kavel", -3, True), ("ShagerdFarshForoosh", 2.5, False)])
    street_at("GalleryStreetPolice", -192, [("Police_1", -1.0, False), ("Kavel", -4.5, True)])
    interior_at("GalleryHome", town.home_view)
    interior_at("GalleryCafe", town.cafe_view)


if __name__ == "__main__":
    main()
