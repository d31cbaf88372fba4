#!/usr/bin/env python3
"""Draws skeleton poses into one PNG for looking at the art without the game.

  preview.py OUT.png PNG_DIR  SKELETON:ANIMATION:TIME[:SCALE] ...

PNG_DIR holds the rasterised images (the build's assets/images). The poses are laid out in a
row-major grid; each cell is drawn with the same rules as the engine (setup pose plus one
animation at the given time, slot colour times attachment colour).
"""

import json
import math
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def colour(c):
    if c is None:
        return [1, 1, 1, 1]
    if isinstance(c, str):
        h = c.lstrip("#")
        v = [int(h[i:i + 2], 16) / 255 for i in range(0, len(h), 2)]
        return v + [1] * (4 - len(v))
    return list(c) + [1] * (4 - len(c))


def sample(keys, t, fields, rotate=False):
    if t <= keys[0]["time"]:
        k = keys[0]
        return [k.get(f, 0) for f in fields]
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t < b["time"]:
            if a.get("curve") == "stepped":
                return [a.get(f, 0) for f in fields]
            u = (t - a["time"]) / (b["time"] - a["time"])
            out = []
            for f in fields:
                va, vb = a.get(f, 0), b.get(f, 0)
                if rotate:
                    d = (vb - va + 180) % 360 - 180
                    out.append(va + d * u)
                else:
                    out.append(va + (vb - va) * u)
            return out
    return [keys[-1].get(f, 0) for f in fields]


def mat(tx, ty, rot, sx, sy):
    r = math.radians(rot)
    c, s = math.cos(r), math.sin(r)
    return [c * sx, -s * sy, s * sx, c * sy, tx, ty]  # a b c d tx ty


def mul(m, n):
    a, b, c, d, tx, ty = m
    a2, b2, c2, d2, tx2, ty2 = n
    return [a * a2 + b * c2, a * b2 + b * d2, c * a2 + d * c2, c * b2 + d * d2, a * tx2 + b * ty2 + tx,
            c * tx2 + d * ty2 + ty]


def pose(data, anim, t):
    bones = {b["name"]: b for b in data["bones"]}
    a = data.get("animations", {}).get(anim, {}) if anim else {}
    dur = a.get("duration", 0) or 1
    t = t % dur if a.get("duration") else t
    world = {}
    for b in data["bones"]:
        x, y, r = b.get("x", 0), b.get("y", 0), b.get("rotation", 0)
        sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
        tl = a.get("bones", {}).get(b["name"], {})
        if "rotate" in tl:
            r += sample(tl["rotate"], t, ["angle"], True)[0]
        if "translate" in tl:
            dx, dy = sample(tl["translate"], t, ["x", "y"])
            x, y = x + dx, y + dy
        if "scale" in tl:
            ks = [dict(k, x=k.get("x", 1), y=k.get("y", 1)) for k in tl["scale"]]
            mx, my = sample(ks, t, ["x", "y"])
            sx, sy = sx * mx, sy * my
        m = mat(x, y, r, sx, sy)
        world[b["name"]] = mul(world[b["parent"]], m) if b.get("parent") else m
    _ = bones
    items = []
    for s in data.get("slots", []):
        name = s.get("attachment")
        col = colour(s.get("color"))
        st = a.get("slots", {}).get(s["name"], {})
        if "attachment" in st:
            ks = st["attachment"]
            cur = ks[0]["name"]
            for k in ks:
                if k["time"] <= t:
                    cur = k["name"]
            name = cur
        if "color" in st:
            ks = [dict(time=k["time"], r=colour(k["color"])[0], g=colour(k["color"])[1], b=colour(k["color"])[2],
                       a=colour(k["color"])[3], curve=k.get("curve")) for k in st["color"]]
            col = sample(ks, t, ["r", "g", "b", "a"])
        if not name or col[3] <= 0:
            continue
        att = data["attachments"][s["bone"] and s["name"]][name]
        ac = colour(att.get("color"))
        tint = [col[i] * ac[i] for i in range(4)]
        m = mul(world[s["bone"]], mat(att.get("x", 0), att.get("y", 0), att.get("rotation", 0), 1, 1))
        items.append((att, m, tint))
    return items


def svg_items(items, png_dir):
    out = []
    filters = {}
    for att, m, tint in items:
        typ = att.get("type", "image")
        mt = "matrix(%g %g %g %g %g %g)" % (m[0], m[2], m[1], m[3], m[4], m[5])
        fill = "rgb(%d,%d,%d)" % tuple(int(255 * v) for v in tint[:3])
        px, py = att.get("pivot", [0.5, 0.5])
        if typ == "image":
            w, h = att["width"], att["height"]
            key = tuple(round(v, 3) for v in tint)
            fid = filters.setdefault(key, "f%d" % len(filters))
            out.append('<g transform="%s"><image href="%s.png" x="%g" y="%g" width="%g" height="%g" '
                       'preserveAspectRatio="none" transform="scale(1,-1)" filter="url(#%s)"/></g>' % (
                           mt, att.get("image", ""), -px * w, -(1 - py) * h, w, h, fid))
        elif typ in ("rect", "roundedRect", "ellipse", "circle"):
            if typ == "circle":
                w = h = 2 * att["radius"]
            else:
                w, h = att["width"], att["height"]
            x0, y0 = -px * w, -py * h
            if typ in ("ellipse", "circle"):
                out.append('<ellipse transform="%s" cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" fill-opacity="%g"/>' % (
                    mt, x0 + w / 2, y0 + h / 2, w / 2, h / 2, fill, tint[3]))
            else:
                r = min(att.get("radius", 0), w / 2, h / 2) if typ == "roundedRect" else 0
                out.append('<rect transform="%s" x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" '
                           'fill-opacity="%g"/>' % (mt, x0, y0, w, h, r, fill, tint[3]))
        elif typ == "polygon":
            pts = " ".join("%g,%g" % tuple(p) for p in att["points"])
            out.append('<polygon transform="%s" points="%s" fill="%s" fill-opacity="%g"/>' % (mt, pts, fill, tint[3]))
    defs = "".join('<filter id="%s" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                   'values="%g 0 0 0 0 0 %g 0 0 0 0 0 %g 0 0 0 0 0 %g 0"/></filter>' % (fid, *key)
                   for key, fid in filters.items())
    return defs, "".join(out)


def main():
    out, png_dir = sys.argv[1], sys.argv[2]
    args = sys.argv[3:]
    cols = int(next((s.split("=")[1] for s in args if s.startswith("cols=")), 4))
    cell = [float(v) for v in next((s.split("=")[1] for s in args if s.startswith("cell=")), "440,560").split(",")]
    poses = [s for s in args if "=" not in s]
    body, defs_all = [], []
    for i, pose_text in enumerate(poses):
        parts = pose_text.split(":")
        name, anim, t = parts[0], parts[1] if len(parts) > 1 else "", float(parts[2]) if len(parts) > 2 else 0
        sc = float(parts[3]) if len(parts) > 3 else 1.0
        data = json.loads((ROOT / "assets" / "skeletons" / (name + ".json")).read_text())
        defs, items = svg_items(pose(data, anim, t), png_dir)
        defs = defs.replace('id="f', 'id="s%d_f' % i)
        items = items.replace("url(#f", "url(#s%d_f" % i)
        defs_all.append(defs)
        cx, cy = (i % cols) * cell[0] + cell[0] / 2, (i // cols + 1) * cell[1] - 20
        body.append('<g transform="translate(%g %g) scale(%g,%g)">%s</g>' % (cx, cy, sc, -sc, items))
    rows = (len(poses) + cols - 1) // cols
    W, H = cols * cell[0], rows * cell[1]
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><defs>%s</defs>'
           '<rect width="100%%" height="100%%" fill="#e9dcc8"/>%s</svg>') % (W, H, "".join(defs_all), "".join(body))
    tmp = Path(png_dir) / "_preview.svg"
    tmp.write_text(svg)
    subprocess.run(["rsvg-convert", str(tmp), "-o", out], check=True)


if __name__ == "__main__":
    main()
