"""Walking people (side view, facing right) and the street's cars, as skeletons.

Skeleton units: 100 to a world unit, so SkeletonAnimation `scale` is 0.01. The feet are at the
origin; an adult stands 260 units (2.6 world units) tall, others are scaled by their root bone.
Animations: "idle", "walk" and "run" (cars: "idle" and "drive").
"""

import math

from common import (INK, Y, keys_attach, keys_rotate, keys_xy, shade, stroke, svg_doc, write_skeleton,
                    write_svg)

HEAD = Y(-50, -10, 62, 104)   # head-bone space (origin at the base of the neck)
TORSO = Y(-40, -50, 44, 92)   # hip-bone space
HIP_Y = 118
THIGH, SHIN, ANKLE = 58, 52, 8
UPPER, FORE = 44, 38
SHOE = "#4a2c1c"

# name -> look. shirt/trousers/skin/hair follow the town's character table.
WALKERS = {
    "walk_kavel": dict(shirt="#d95f43", trousers="#34495e", skin="#f1c27d", hair="#3b2a20", style="short",
                       height=2.6),
    "walk_kavel_suitcase": dict(shirt="#d95f43", trousers="#34495e", skin="#f1c27d", hair="#3b2a20",
                                style="short", height=2.6, suitcase=True),
    "walk_atefe": dict(shirt="#8e5ea2", trousers="#4b3a6b", skin="#f5d0a9", hair="#2c1b10", style="scarf",
                       scarf="#a070b8", height=2.4, coat=True),
    "walk_esmal": dict(shirt="#3f8f6b", trousers="#2e3b2f", skin="#e0ac69", hair="#1d1d1d", style="quiff",
                       height=2.7, slim=True),
    "walk_javad": dict(shirt="#e0a030", trousers="#5b4636", skin="#d8a46b", hair="#4a3020", style="curly",
                       height=2.8, burly=True, leopard=True, mustache="#4a3020"),
    "walk_khosro": dict(shirt="#2f6fb0", trousers="#22303f", skin="#eac086", hair="#6b4a2b", style="short",
                        height=2.7, glasses=True),
    "walk_payam": dict(shirt="#e07aa0", trousers="#3a3a52", skin="#f0c8a0", hair="#2a1a10", style="cap",
                       cap="#c04a7a", height=2.5, hoodie=True),
    "walk_shagerdfarsh": dict(shirt="#e8dcc0", vest="#9b3d2e", trousers="#4d3b2a", skin="#d9a066", hair="#1a1a1a",
                              style="spiky", height=2.3, carpet=True),
    "walk_shagerd": dict(shirt="#f6efe0", apron="#4aa0a0", trousers="#3a4a55", skin="#eec39a", hair="#5a3420",
                         style="short", height=2.3),
    "walk_police1": dict(shirt="#2b4c7e", trousers="#1f2f4a", skin="#e8b98a", hair="#1a1a1a", style="police",
                         cap="#2b4c7e", height=2.8, belt=True),
    "walk_police2": dict(shirt="#4d5a3a", trousers="#2e3524", skin="#d2a07a", hair="#9a9a9a", style="police",
                         cap="#4d5a3a", height=2.9, belt=True, mustache="#a8a8a8", burly=True),
    "walk_ghasem": dict(shirt="#f2c230", trousers="#4a6fa5", skin="#f6d2ad", hair="#5a3a22", style="tuft",
                        height=1.8, child=True),
    "walk_mirza": dict(shirt="#8a7a5a", apron="#e8dcc0", trousers="#4a4035", skin="#e2b48c", hair="#e8e8e8",
                       style="araqchin", cap="#f6efe0", beard="#f2f2f2", height=2.5, old=True),
    "walk_passerby1": dict(shirt="#2b2530", trousers="#2b2530", skin="#e8b98a", hair="#2b2530", style="chador",
                           height=2.35, coat=True, chador=True, old=True),
    "walk_passerby2": dict(shirt="#7a6a58", trousers="#3b3b45", skin="#d8a878", hair="#2a2a2a", style="hat",
                           hat="#5a4a3a", height=2.7, mustache="#2a2a2a"),
    "walk_passerby3": dict(shirt="#c97b4a", trousers="#5a3a2a", skin="#f2c9a0", hair="#2a1a10", style="scarf",
                           scarf="#3d8f6a", height=2.45, coat=True, bag=True),
    "walk_passerby4": dict(shirt="#6b5a8a", trousers="#3a3a3a", skin="#c89468", hair="#d0d0d0", style="bald",
                           height=2.55, mustache="#e0e0e0", old=True, burly=True),
    "promo_1": dict(shirt="#3aa6a0", trousers="#34495e", skin="#e8b98a", hair="#3b2a20", style="cap",
                    cap="#f2b632", height=2.6, board=True),
    "promo_2": dict(shirt="#e0443a", trousers="#3a3a52", skin="#f5d0a9", hair="#2c1b10", style="scarf",
                    scarf="#f2b632", height=2.45, coat=True, balloons=True),
}


# ----------------------------------------------------------------------------------------------
# Shared limbs: drawn light and tinted by the attachment colour.

def _nose(path):
    def draw(h, skin):
        return '<path d="%s" fill="%s" %%s/>' % (h.path(*path), skin)
    return draw


# Side-view noses that match the portraits' (assets-src/art/portraits.py NOSES), drawn under and over
# the head outline so they merge with it.
NOSES = {
    "plain": lambda h, skin: '<ellipse cx="%g" cy="%g" rx="6.5" ry="6" fill="%s" %%s/>' % (h.cx(34), h.cy(38), skin),
    "button": lambda h, skin: '<circle cx="%g" cy="%g" r="4.8" fill="%s" %%s/>' % (h.cx(33.5), h.cy(37), skin),
    "long": _nose(("M", (28, 48), "C", (34, 44), (44, 36), (45, 31), "C", (44, 27), (36, 27), (30, 30), "Z")),
    "pointed": _nose(("M", (29, 46), "L", (43, 34), "L", (30, 31), "Z")),
    "upturned": _nose(("M", (29, 45), "C", (33, 42), (40, 38), (40, 36), "C", (40, 32), (34, 31), (30, 32), "Z")),
    "broad": lambda h, skin: '<ellipse cx="%g" cy="%g" rx="7.5" ry="8" fill="%s" %%s/>' % (h.cx(34), h.cy(37), skin),
}


def portrait_face(key):
    """A walker's face features taken from the portrait of the same person."""
    import portraits
    for c in portraits.SPEAKERS.values():
        if c["key"] == key:
            f = dict(c.get("features", {}))
            eye = "narrow" if f.get("ry", 15) <= 12 else "round" if f.get("ry", 15) >= 17 else None
            out = {k: f[k] for k in ("nose", "lid", "brow", "bags", "marks") if k in f}
            if eye:
                out["eye"] = eye
            if c.get("freckles"):
                out["freckles"] = True
            if c.get("stubble"):
                out["stubble"] = True
            return out
    raise KeyError(key)


def limb_svg(length, width, name):
    w2 = width / 2
    box = Y(-w2 - 4, -length - w2 - 4, w2 + 4, w2 + 4)
    d = box.path("M", (-w2, 0), "L", (-w2 * 0.92, -length), "A") + " %g %g 0 0 0 %s " % (
        w2 * 0.92, w2 * 0.92, box.p(w2 * 0.92, -length)) + box.path("L", (w2, 0), "A") + " %g %g 0 0 0 %s Z" % (
        w2, w2, box.p(-w2, 0))
    body = ('<path d="%s" fill="#ffffff" %s/><path d="%s" fill="none" stroke="#c8c8c8" stroke-width="3" '
            'stroke-linecap="round"/>') % (d, stroke(4), box.path("M", (w2 * 0.4, -4), "L", (w2 * 0.3, -length + 6)))
    write_svg(name, svg_doc(box.w, box.h, body))
    return box


def shared_parts():
    boxes = {
        "walk_thigh": limb_svg(THIGH + 6, 30, "walk_thigh"),
        "walk_shin": limb_svg(SHIN + 4, 25, "walk_shin"),
        "walk_upperarm": limb_svg(UPPER + 2, 21, "walk_upperarm"),
        "walk_forearm": limb_svg(FORE - 4, 18, "walk_forearm"),
    }
    b = Y(-14, -14, 14, 14)
    write_svg("walk_hand", svg_doc(b.w, b.h, '<circle cx="14" cy="14" r="10" fill="#ffffff" %s/>' % stroke(4)))
    s = Y(-16, -12, 34, 14)
    shoe = s.path("M", (-12, 6), "C", (-12, 12), (4, 12), (8, 8), "C", (18, 6), (30, 2), (30, -4), "L", (30, -8),
                  "L", (-12, -8), "Z")
    write_svg("walk_shoe", svg_doc(s.w, s.h, '<path d="%s" fill="%s" %s/><path d="%s" fill="none" stroke="#e8d8c8" '
                                   'stroke-width="3" opacity="0.5"/>' % (shoe, SHOE, stroke(4),
                                                                        s.path("M", (-10, -4), "L", (28, -4)))))
    boxes["walk_shoe"] = s
    boxes["walk_hand"] = b
    # props
    sc = Y(-34, -62, 34, 8)
    write_svg("walk_suitcase", svg_doc(sc.w, sc.h, (
        '<path d="%s" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
        '<rect x="%g" y="%g" width="64" height="50" rx="9" fill="#8a4a2a" %s/>'
        '<rect x="%g" y="%g" width="10" height="50" fill="#f2b632" %s/><rect x="%g" y="%g" width="10" height="50" '
        'fill="#f2b632" %s/>') % (sc.path("M", (-10, 0), "L", (-10, -10), "L", (10, -10), "L", (10, 0)), INK,
                                 sc.cx(-32), sc.cy(-10), stroke(4), sc.cx(-22), sc.cy(-10), stroke(3), sc.cx(12),
                                 sc.cy(-10), stroke(3))))
    boxes["walk_suitcase"] = sc
    bg = Y(-22, -50, 22, 6)
    write_svg("walk_bag", svg_doc(bg.w, bg.h, (
        '<path d="%s" fill="none" stroke="%s" stroke-width="4"/>'
        '<path d="%s" fill="#f6efe0" %s/><path d="%s" fill="#4f8f3a" %s/><circle cx="%g" cy="%g" r="6" '
        'fill="#e0443a" %s/>') % (bg.path("M", (-8, 0), "L", (-12, -14), "M", (8, 0), "L", (12, -14)), INK,
                                  bg.path("M", (-18, -14), "L", (18, -14), "L", (14, -48), "L", (-14, -48), "Z"),
                                  stroke(4), bg.path("M", (-6, -14), "C", (-10, -2), (-2, 2), (0, -14), "Z"),
                                  stroke(2.5), bg.cx(6), bg.cy(-12), stroke(2.5))))
    boxes["walk_bag"] = bg
    bl = Y(-40, -10, 40, 230)
    balloons = []
    for (x, y, c) in ((-18, 190, "#e0443a"), (16, 200, "#3aa6a0"), (0, 214, "#f2b632")):
        balloons.append('<path d="%s" fill="none" stroke="%s" stroke-width="2"/>' % (
            bl.path("M", (0, 0), "Q", (x * 0.4, y * 0.5), (x, y - 22)), INK))
        balloons.append('<ellipse cx="%g" cy="%g" rx="17" ry="21" fill="%s" %s/>'
                        '<ellipse cx="%g" cy="%g" rx="4" ry="7" fill="#ffffff" opacity="0.6"/>' % (
                            bl.cx(x), bl.cy(y), c, stroke(4), bl.cx(x - 6), bl.cy(y + 6)))
    write_svg("walk_balloons", svg_doc(bl.w, bl.h, "".join(balloons)))
    boxes["walk_balloons"] = bl
    bd = Y(-36, -70, 36, 20)
    write_svg("walk_board", svg_doc(bd.w, bd.h, (
        '<rect x="%g" y="%g" width="72" height="84" rx="8" fill="#fff3dc" %s/>'
        '<rect x="%g" y="%g" width="56" height="18" rx="5" fill="#e0443a"/>'
        '<path d="%s" fill="none" stroke="#3aa6a0" stroke-width="6" stroke-linecap="round"/>'
        '<circle cx="%g" cy="%g" r="9" fill="#f2b632" %s/>') % (
        bd.cx(-36), bd.cy(14), stroke(4), bd.cx(-28), bd.cy(6), bd.path("M", (-24, -30), "L", (24, -30), "M", (-24, -42),
                                                                          "L", (10, -42)),
        bd.cx(0), bd.cy(-56), stroke(3))))
    boxes["walk_board"] = bd
    return boxes


# ----------------------------------------------------------------------------------------------
# Per-person head and torso.

def head_svg(c):
    h = HEAD
    skin, hair = c["skin"], c["hair"]
    s = stroke(4.5)
    p = []
    dark = shade(hair, 0.7) if hair not in ("#e8e8e8", "#d0d0d0") else "#a0a0a0"

    def fill(d, colour, extra=""):
        p.append('<path d="%s" fill="%s" %s %s/>' % (d, colour, s, extra))

    # behind the head
    if c["style"] == "scarf":
        fill(h.path("M", (-30, 4), "C", (-46, 40), (-40, 84), (2, 86), "C", (40, 86), (50, 50), (38, 24),
                    "L", (20, -4), "Z"), shade(c["scarf"], 0.85))
    if c["style"] == "chador":
        fill(h.path("M", (-34, -10), "C", (-50, 40), (-40, 90), (4, 90), "C", (44, 90), (50, 50), (40, 20),
                    "L", (30, -10), "Z"), "#2b2530")
    # neck
    p.append('<rect x="%g" y="%g" width="20" height="22" fill="%s" %s/>' % (h.cx(-8), h.cy(20), skin, s))
    # nose under the head outline, then the head, then the nose fill again to merge
    f = c.get("face", {})
    nose = NOSES[f.get("nose", "plain")](h, skin)
    p.append(nose % s)
    p.append('<circle cx="%g" cy="%g" r="31" fill="%s" %s/>' % (h.cx(4), h.cy(42), skin, s))
    p.append('<path d="%s" fill="%s" %s/>' % (h.path("M", (-10, 18), "C", (4, 8), (24, 8), (30, 22), "L", (16, 30),
                                                     "Z"), skin, ""))
    p.append(nose % "")
    p.append('<path d="%s" fill="none" %s/>' % (h.path("M", (-4, 13), "C", (10, 9), (22, 10), (30, 20)), s))
    # ear, eye, brow, mouth, blush
    if c["style"] not in ("chador",):
        p.append('<ellipse cx="%g" cy="%g" rx="6.5" ry="9" fill="%s" %s/>' % (h.cx(-4), h.cy(40), skin, stroke(3.5)))
    # the eye, its lid and the brow as the portrait draws them, seen from the side
    ery = {"narrow": 4.2, "round": 7.5}.get(f.get("eye"), 6)
    erx = 4.2 if f.get("eye") != "round" else 5
    p.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#2a1a10"/><circle cx="%g" cy="%g" r="1.6" '
             'fill="#ffffff"/>' % (h.cx(21), h.cy(46), erx, ery, h.cx(22.5), h.cy(48)))
    lid = f.get("lid")
    if lid == "heavy":
        p.append('<path d="%s" fill="none" %s/>' % (h.path("M", (15, 51), "Q", (21, 54), (27, 50)), stroke(3.5)))
    elif lid == "lashes":
        p.append('<path d="%s" fill="none" %s/>' % (h.path("M", (24, 51), "l", (5, 3), "M", (25, 48), "l", (5, 1)),
                                                    stroke(2.2)))
    elif lid == "droop":
        p.append('<path d="%s" fill="none" %s/>' % (h.path("M", (15, 50), "Q", (22, 53), (27, 46)), stroke(3)))
    elif lid == "hooded":
        p.append('<path d="%s" fill="none" %s/>' % (h.path("M", (15, 52), "Q", (21, 55), (27, 51)), stroke(2.5)))
    if f.get("bags") or lid == "hooded":
        p.append('<path d="%s" fill="none" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>' % (
            h.path("M", (16, 38), "Q", (21, 36), (26, 39)), shade(skin, 0.66)))
    brow = c.get("brow", hair if hair not in ("#2b2530",) else "#2a1a10")
    brow = shade(brow, 0.9) if c.get("old") else brow
    bstyle = f.get("brow", "plain")
    bw = {"thick": 6.5, "bushy": 6.5, "light": 3, "arch": 3}.get(bstyle, 4)
    bpath = {"angled": ("M", (13, 60), "L", (28, 55)), "arch": ("M", (14, 57), "Q", (20, 63), (28, 58)),
             "straight": ("M", (14, 58), "L", (28, 58)), "bushy": ("M", (12, 58), "Q", (20, 63), (30, 57))}.get(
        bstyle, ("M", (14, 57), "Q", (21, 61), (28, 57)))
    p.append('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
        h.path(*bpath), brow, bw))
    marks = f.get("marks", ())
    ms = 'fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"' % shade(skin, 0.62)
    if "crow" in marks:
        p.append('<path d="%s" %s/>' % (h.path("M", (10, 48), "l", (-5, 2), "M", (10, 44), "l", (-5, -2)), ms))
    if "forehead" in marks:
        p.append('<path d="%s" %s/>' % (h.path("M", (18, 66), "Q", (24, 67), (30, 64)), ms))
    if "cheeklines" in marks:
        p.append('<path d="%s" %s/>' % (h.path("M", (26, 34), "Q", (22, 30), (22, 24)), ms))
    if "mole" in marks:
        p.append('<circle cx="%g" cy="%g" r="2.2" fill="%s"/>' % (h.cx(12), h.cy(28), shade(skin, 0.45)))
    if "scar" in marks:
        p.append('<path d="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % (
            h.path("M", (8, 38), "L", (16, 30)), shade(skin, 0.6)))
    if "dimples" in marks:
        p.append('<path d="%s" %s/>' % (h.path("M", (20, 28), "q", (2, -3), (0, -6)), ms))
    if f.get("freckles"):
        for dx, dy in ((0, 0), (5, 3), (9, -1)):
            p.append('<circle cx="%g" cy="%g" r="1.4" fill="%s" opacity="0.7"/>' % (
                h.cx(14 + dx), h.cy(36 + dy), shade(skin, 0.7)))
    if f.get("stubble"):
        p.append('<path d="%s" fill="%s" opacity="0.12"/>' % (
            h.path("M", (-6, 34), "C", (-4, 10), (14, 4), (32, 12), "C", (36, 18), (34, 26), (30, 30),
                   "C", (20, 22), (8, 24), (-6, 34), "Z"), hair))
    p.append('<ellipse cx="%g" cy="%g" rx="7" ry="4" fill="#ff7a6a" opacity="0.3"/>' % (h.cx(14), h.cy(32)))
    if c.get("glasses"):
        p.append('<rect x="%g" y="%g" width="18" height="14" rx="5" fill="#dff3ff" fill-opacity="0.3" stroke="#2b2b40" '
                 'stroke-width="3.5"/><path d="%s" fill="none" stroke="#2b2b40" stroke-width="3"/>' % (
                     h.cx(13), h.cy(53), h.path("M", (13, 48), "L", (-2, 46))))
    if c.get("beard"):
        fill(h.path("M", (-6, 30), "C", (-6, 4), (14, -8), (30, 0), "C", (40, 6), (38, 20), (34, 26), "C", (28, 18),
                    (16, 20), (8, 30), "Z"), c["beard"])
    if c.get("mustache"):
        fill(h.path("M", (18, 28), "C", (24, 32), (34, 32), (38, 26), "C", (34, 22), (24, 22), (18, 28), "Z"),
             c["mustache"])
    # hair and headwear
    st = c["style"]
    if st == "short":
        fill(h.path("M", (-24, 24), "C", (-36, 50), (-24, 80), (6, 78), "C", (30, 78), (40, 64), (36, 54),
                    "C", (26, 60), (14, 56), (8, 62), "C", (0, 54), (-8, 56), (-12, 50), "C", (-14, 40), (-14, 30),
                    (-24, 24), "Z"), hair)
    elif st == "quiff":
        fill(h.path("M", (-24, 26), "C", (-38, 56), (-20, 84), (6, 82), "C", (24, 96), (46, 88), (42, 70),
                    "C", (40, 62), (30, 58), (22, 62), "C", (10, 56), (-10, 54), (-12, 46), "C", (-14, 36),
                    (-16, 30), (-24, 26), "Z"), hair)
    elif st == "curly":
        d = ["M", (-26, 24)]
        for i, (x, y) in enumerate(((-34, 44), (-30, 64), (-14, 78), (6, 82), (26, 76), (38, 62))):
            d += ["Q", (x - 10 if i < 3 else x + 4, y + 8), (x, y)]
        d += ["C", (28, 58), (16, 62), (8, 56), "C", (-4, 60), (-10, 50), (-14, 42), "C", (-16, 34), (-20, 28),
              (-26, 24), "Z"]
        fill(h.path(*d), hair)
    elif st == "spiky":
        d = ["M", (-24, 24), "L", (-40, 40), "L", (-30, 50), "L", (-42, 64), "L", (-22, 68), "L", (-22, 86),
             "L", (-4, 76), "L", (8, 92), "L", (14, 74), "L", (32, 84), "L", (30, 66), "L", (44, 62), "L", (30, 56),
             "L", (12, 60), "L", (0, 52), "L", (-12, 48), "L", (-16, 32), "Z"]
        fill(h.path(*d), hair)
    elif st == "tuft":
        fill(h.path("M", (-24, 24), "C", (-36, 50), (-24, 80), (4, 78), "C", (10, 92), (24, 96), (18, 78),
                    "C", (34, 74), (40, 62), (36, 56), "C", (24, 60), (14, 54), (4, 60), "C", (-6, 54), (-12, 50),
                    (-14, 40), "C", (-16, 32), (-18, 28), (-24, 24), "Z"), hair)
    elif st == "scarf":
        fill(h.path("M", (-30, 8), "C", (-44, 40), (-34, 84), (4, 84), "C", (34, 84), (46, 64), (40, 50),
                    "C", (34, 60), (20, 66), (8, 64), "C", (-6, 62), (-14, 50), (-14, 36), "C", (-14, 22), (-4, 12),
                    (8, 6), "L", (-6, -6), "Z"), c["scarf"])
        p.append('<path d="%s" fill="%s"/>' % (h.path("M", (12, 64), "C", (22, 64), (32, 60), (38, 52), "C", (30, 58),
                                                      (20, 58), (12, 64), "Z"), hair))
    elif st == "chador":
        fill(h.path("M", (-34, -10), "C", (-46, 40), (-34, 88), (6, 88), "C", (36, 88), (46, 66), (40, 50),
                    "C", (34, 62), (20, 68), (8, 66), "C", (-6, 64), (-14, 50), (-14, 36), "C", (-14, 20), (-4, 8),
                    (6, 0), "L", (-4, -10), "Z"), "#2b2530")
    elif st == "cap":
        fill(h.path("M", (-24, 26), "C", (-32, 40), (-28, 50), (-14, 50), "L", (-14, 30), "Z"), hair)
        fill(h.path("M", (-28, 48), "C", (-30, 80), (30, 84), (36, 56), "Z"), c["cap"])
        fill(h.path("M", (28, 58), "C", (40, 60), (54, 58), (58, 52), "C", (50, 50), (40, 50), (26, 52), "Z"),
             shade(c["cap"], 0.8))
    elif st == "police":
        fill(h.path("M", (-24, 26), "C", (-32, 40), (-28, 52), (-14, 52), "L", (-14, 30), "Z"), hair)
        fill(h.path("M", (-30, 52), "L", (-36, 80), "C", (0, 90), (30, 88), (44, 76), "L", (32, 52), "Z"), c["cap"])
        fill(h.path("M", (-30, 52), "L", (32, 52), "L", (32, 60), "L", (-30, 60), "Z"), "#1d1d1d")
        fill(h.path("M", (24, 54), "C", (36, 54), (48, 52), (52, 46), "C", (44, 46), (34, 48), (22, 50), "Z"), "#1d1d1d")
        p.append('<circle cx="%g" cy="%g" r="5" fill="#f2c230" %s/>' % (h.cx(20), h.cy(70), stroke(2.5)))
    elif st == "araqchin":
        fill(h.path("M", (-24, 26), "C", (-34, 40), (-30, 52), (-16, 56), "L", (-12, 34), "Z"), hair)
        fill(h.path("M", (-26, 56), "C", (-24, 80), (26, 82), (32, 60), "C", (10, 54), (-10, 52), (-26, 56), "Z"),
             c["cap"])
        p.append('<path d="%s" fill="none" stroke="#c0392b" stroke-width="3"/>' % h.path(
            "M", (-20, 62), "L", (-12, 70), "L", (-4, 62), "L", (4, 70), "L", (12, 62), "L", (20, 70)))
    elif st == "hat":
        fill(h.path("M", (-24, 26), "C", (-32, 40), (-28, 52), (-14, 52), "L", (-14, 30), "Z"), hair)
        fill(h.path("M", (-26, 58), "C", (-26, 84), (30, 86), (30, 58), "Z"), c["hat"])
        fill(h.path("M", (-40, 58), "L", (46, 58), "C", (48, 50), (-40, 50), (-40, 58), "Z"), shade(c["hat"], 0.8))
        p.append('<path d="%s" fill="none" stroke="#c0392b" stroke-width="4"/>' % h.path("M", (-25, 63), "L", (29, 63)))
    elif st == "bald":
        fill(h.path("M", (-24, 24), "C", (-34, 36), (-30, 50), (-18, 54), "C", (-16, 44), (-14, 34), (-24, 24), "Z"),
             hair)
        p.append('<ellipse cx="%g" cy="%g" rx="10" ry="5" fill="#ffffff" opacity="0.35"/>' % (h.cx(0), h.cy(66)))
    return svg_doc(h.w, h.h, "\n".join(p))


def torso_svg(c):
    t = TORSO
    col = c["shirt"]
    w = 30 if c.get("burly") else (22 if c.get("slim") else 26)
    front = w + 2
    top = 78
    s = stroke(4.5)
    bottom = -40 if c.get("coat") else -4
    d = t.path("M", (-w, bottom), "L", (-w, 56), "C", (-w, 72), (-w + 8, top), (0, top), "C", (front - 8, top),
               (front, 72), (front + 2, 56), "C", (front + 4, 40), (front, 20), (front, bottom), "Z")
    p = ['<defs><clipPath id="t"><path d="%s"/></clipPath></defs>' % d, '<path d="%s" fill="%s"/>' % (d, col)]
    g = []
    if c.get("leopard"):
        import random
        rnd = random.Random(3)
        for _ in range(16):
            x, y = rnd.uniform(-w, front), rnd.uniform(0, top)
            g.append('<ellipse cx="%g" cy="%g" rx="5" ry="4" fill="#c77a1e" stroke="#5a3010" stroke-width="2.5" '
                     'stroke-dasharray="6 3"/>' % (t.cx(x), t.cy(y)))
    if c.get("apron"):
        g.append('<path d="%s" fill="%s" %s/>' % (t.path("M", (2, -10), "L", (4, 60), "L", (front + 6, 60),
                                                         "L", (front + 6, -10), "Z"), c["apron"], stroke(3.5)))
        g.append('<path d="%s" fill="none" stroke="%s" stroke-width="5"/>' % (t.path("M", (-w, 36), "L", (front, 36)),
                                                                           shade(c["apron"], 0.85)))
    if c.get("vest"):
        g.append('<path d="%s" fill="%s" %s/>' % (t.path("M", (-w - 4, -10), "L", (-w - 4, 80), "L", (10, 80),
                                                         "L", (front - 10, 30), "L", (front - 14, -10), "Z"),
                                                  c["vest"], stroke(3.5)))
    if c.get("belt"):
        g.append('<rect x="%g" y="%g" width="%g" height="9" fill="#1d1d1d"/>' % (t.cx(-w - 4), t.cy(14), w + front + 8))
        g.append('<rect x="%g" y="%g" width="10" height="9" fill="#f2c230"/>' % (t.cx(front - 12), t.cy(14)))
        g.append('<path d="%s" fill="#f2c230" %s/>' % (t.path("M", (12, 60), "L", (22, 60), "L", (17, 48), "Z"),
                                                      stroke(2)))
    if c.get("coat") and not c.get("chador"):
        g.append('<path d="%s" fill="none" stroke="%s" stroke-width="3.5"/>' % (
            t.path("M", (front - 6, 60), "L", (front - 6, bottom)), shade(col, 0.7)))
        for y in (46, 24, 2):
            g.append('<circle cx="%g" cy="%g" r="3" fill="%s"/>' % (t.cx(front - 11), t.cy(y), shade(col, 0.6)))
    if c.get("hoodie"):
        # a hoodie as in the portrait: the hood gathered at the back of the neck, a pocket, a string
        g.append('<path d="%s" fill="%s" %s/>' % (t.path("M", (-w - 2, top + 4), "C", (-w + 2, 60), (-4, 58), (4, top + 4),
                                                         "Z"), shade(col, 0.82), stroke(3)))
        g.append('<path d="%s" fill="%s" %s/>' % (t.path("M", (-4, 10), "L", (front + 4, 10), "L", (front + 4, 30),
                                                         "L", (2, 30), "Z"), shade(col, 0.88), stroke(3)))
        g.append('<path d="%s" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>' % t.path(
            "M", (16, 70), "L", (18, 44)))
    if c.get("chador"):
        g.append('<path d="%s" fill="none" stroke="#463c4e" stroke-width="4"/>' % t.path(
            "M", (front - 4, 70), "C", (front + 2, 30), (front - 2, 0), (front, bottom)))
    else:
        g.append('<path d="%s" fill="%s" %s/>' % (t.path("M", (-6, top + 2), "L", (12, 64), "L", (20, top + 2), "Z"),
                                                  shade(col, 0.8), stroke(3)))
    g.append('<path d="%s" fill="none" stroke="%s" stroke-width="4" opacity="0.45"/>' % (
        t.path("M", (-w + 6, 8), "Q", (-w + 10, 34), (-w + 8, 60)), shade(col, 0.65)))
    p.append('<g clip-path="url(#t)">%s</g>' % "".join(g))
    p.append('<path d="%s" fill="none" %s/>' % (d, s))
    if c.get("carpet"):
        p.append('<g transform="translate(%g %g) rotate(-14)"><rect x="-44" y="-13" width="88" height="26" rx="12" '
                 'fill="#a83232" %s/><rect x="-30" y="-13" width="7" height="26" fill="#f2d7a0"/>'
                 '<rect x="22" y="-13" width="7" height="26" fill="#f2d7a0"/>'
                 '<ellipse cx="42" cy="0" rx="6" ry="13" fill="#f2d7a0" %s/></g>' % (
                     t.cx(-4), t.cy(80), stroke(4), stroke(3)))
    return svg_doc(t.w, t.h, "\n".join(p))


# ----------------------------------------------------------------------------------------------
# Skeletons.

def img(name, box, pivot_xy=(0, 0), color=None, x=0, y=0, scale=1.0):
    """An image whose design box `box` puts the design origin on the bone origin."""
    px = (pivot_xy[0] - box.x0) / box.w
    py = (pivot_xy[1] - box.y0) / box.h
    a = {"image": name, "width": round(box.w * scale, 2), "height": round(box.h * scale, 2),
         "pivot": [round(px, 4), round(py, 4)]}
    if x:
        a["x"] = x
    if y:
        a["y"] = y
    if color:
        a["color"] = color
    return a


def person(name, c, boxes):
    k = name
    write_svg(k + "_head", head_svg(c))
    write_svg(k + "_torso", torso_svg(c))
    scale = c["height"] / 2.6
    head_scale = 1.0
    if c.get("child"):
        head_scale = 1.3
        scale = c["height"] / 2.6 / 1.05
    bones = [
        {"name": "root", "scaleX": round(scale, 3), "scaleY": round(scale, 3)},
        {"name": "hip", "parent": "root", "y": HIP_Y},
        {"name": "torso", "parent": "hip", "length": 76},
        {"name": "head", "parent": "torso", "x": 2, "y": 74, "scaleX": head_scale, "scaleY": head_scale,
         "length": 70},
    ]
    for side, dx in (("back", -3), ("front", 3)):
        bones += [
            {"name": "thigh_" + side, "parent": "hip", "x": dx, "rotation": 0, "length": THIGH},
            {"name": "shin_" + side, "parent": "thigh_" + side, "y": -THIGH, "length": SHIN},
            {"name": "foot_" + side, "parent": "shin_" + side, "y": -SHIN, "length": 20},
        ]
    for side, dx in (("back", -2), ("front", 4)):
        bones += [
            {"name": "arm_" + side, "parent": "torso", "x": dx, "y": 66, "length": UPPER},
            {"name": "forearm_" + side, "parent": "arm_" + side, "y": -UPPER, "length": FORE},
            {"name": "hand_" + side, "parent": "forearm_" + side, "y": -FORE, "length": 10},
        ]
    back_dim = 0.82
    sleeve = c["shirt"]
    legs = c["trousers"]

    def dim(col):
        return shade(col, back_dim)

    slots, att = [], {}

    def slot(sname, bone, attachment, setup=True):
        s = {"name": sname, "bone": bone}
        if setup:
            s["attachment"] = sname
        slots.append(s)
        att[sname] = {sname: attachment}

    def arm(side, col_f):
        slot("arm_" + side, "arm_" + side, img("walk_upperarm", boxes["walk_upperarm"], color=col_f(sleeve)))
        slot("forearm_" + side, "forearm_" + side, img("walk_forearm", boxes["walk_forearm"], color=col_f(sleeve)))
        slot("hand_" + side, "hand_" + side, img("walk_hand", boxes["walk_hand"], color=col_f(c["skin"])))

    def leg(side, col_f):
        slot("thigh_" + side, "thigh_" + side, img("walk_thigh", boxes["walk_thigh"], color=col_f(legs)))
        slot("shin_" + side, "shin_" + side, img("walk_shin", boxes["walk_shin"], color=col_f(legs)))
        slot("shoe_" + side, "foot_" + side, img("walk_shoe", boxes["walk_shoe"], (0, ANKLE),
                                                 color=None if side == "front" else "#cfcfcf"))

    arm("back", dim)
    leg("back", dim)
    slot("torso", "torso", img(k + "_torso", TORSO))
    leg("front", lambda col: col)
    slot("head", "head", img(k + "_head", HEAD))
    if c.get("bag"):
        slot("bag", "hand_front", img("walk_bag", boxes["walk_bag"]))
    arm("front", lambda col: col)
    if c.get("suitcase"):
        slot("suitcase", "hand_front", img("walk_suitcase", boxes["walk_suitcase"]))
    if c.get("balloons"):
        slot("balloons", "hand_front", img("walk_balloons", boxes["walk_balloons"]))
    if c.get("board"):
        slot("board", "torso", img("walk_board", boxes["walk_board"], x=22, y=40))
    # keep the hands over the bag, suitcase and balloons
    data = {"bones": bones, "slots": slots, "attachments": att, "animations": person_animations(c)}
    write_skeleton(name, data)


def cycle(period, values, phase=0.0):
    """Keys of a looping timeline from evenly spaced values (the last key repeats the first)."""
    n = len(values)
    shift = int(round(phase * n)) % n
    vals = values[shift:] + values[:shift]
    return [(round(period * i / n, 4), v) for i, v in enumerate(vals)] + [(period, vals[0])]


def person_animations(c):
    carry = c.get("suitcase") or c.get("balloons") or c.get("bag")
    anims = {}

    def gait(name, T, thigh, shin, foot, arm, forearm, bob, lean):
        bones = {}
        for side, ph in (("front", 0.0), ("back", 0.5)):
            bones["thigh_" + side] = {"rotate": keys_rotate(*cycle(T, thigh, ph))}
            bones["shin_" + side] = {"rotate": keys_rotate(*cycle(T, shin, ph))}
            bones["foot_" + side] = {"rotate": keys_rotate(*cycle(T, foot, ph))}
            arm_side_phase = 0.5 if side == "front" else 0.0
            if carry and side == "front":
                a = [v * 0.2 for v in arm]
                bones["arm_" + side] = {"rotate": keys_rotate(*cycle(T, a, arm_side_phase))}
                bones["forearm_" + side] = {"rotate": keys_rotate(*cycle(T, [6] * len(arm), 0))}
            else:
                bones["arm_" + side] = {"rotate": keys_rotate(*cycle(T, arm, arm_side_phase))}
                bones["forearm_" + side] = {"rotate": keys_rotate(*cycle(T, forearm, arm_side_phase))}
        bones["hip"] = {"translate": [{"time": t, "x": 0, "y": v} for t, v in cycle(T, bob)]}
        bones["torso"] = {"rotate": keys_rotate(*[(t, lean + v * 0.3) for t, v in cycle(T, bob)])}
        bones["head"] = {"rotate": keys_rotate(*[(t, -lean * 0.5 - v * 0.4) for t, v in cycle(T, bob)])}
        anims[name] = {"duration": T, "bones": bones}

    # eight evenly spaced poses per step cycle, starting with the front heel down
    walk_thigh = [26, 14, 0, -12, -22, -6, 12, 24]
    walk_shin = [-2, -4, -6, -10, -20, -52, -40, -12]
    walk_foot = [-14, 0, 4, 10, 22, 28, 10, -6]
    walk_arm = [-20, -12, 0, 12, 20, 12, 0, -12]
    walk_fore = [8, 12, 18, 24, 28, 24, 18, 12]
    walk_bob = [-3, 0, 3, 0, -3, 0, 3, 0]
    old = c.get("old")
    gait("walk", 1.0 if old else 0.8, walk_thigh, walk_shin, walk_foot, walk_arm, walk_fore, walk_bob,
         -4 if old else -2)
    run_thigh = [32, 18, 0, -22, -34, -8, 20, 30]
    run_shin = [-6, -14, -24, -20, -40, -100, -90, -40]
    run_foot = [-10, 6, 14, 24, 36, 30, 10, -6]
    run_arm = [-40, -26, 0, 26, 42, 26, 0, -26]
    run_fore = [70, 76, 82, 88, 92, 88, 82, 76]
    run_bob = [-8, 2, 8, 2, -8, 2, 8, 2]
    gait("run", 0.5, run_thigh, run_shin, run_foot, run_arm, run_fore, run_bob, -10)
    T = 3.0
    idle = {
        "hip": {"translate": keys_xy((0, 0, 0), (T / 2, 0, -1.5), (T, 0, 0))},
        "torso": {"rotate": keys_rotate((0, 0), (T / 2, 1.2), (T, 0)),
                  "scale": [{"time": 0, "x": 1, "y": 1}, {"time": T / 2, "x": 1.01, "y": 1.02},
                            {"time": T, "x": 1, "y": 1}]},
        "head": {"rotate": keys_rotate((0, 0), (1.0, 3), (2.0, -1), (T, 0))},
        "arm_front": {"rotate": keys_rotate((0, 2), (T / 2, -2), (T, 2))},
        "arm_back": {"rotate": keys_rotate((0, -2), (T / 2, 2), (T, -2))},
        "forearm_front": {"rotate": keys_rotate((0, 6), (T / 2, 9), (T, 6))},
        "forearm_back": {"rotate": keys_rotate((0, 6), (T / 2, 9), (T, 6))},
        "thigh_front": {"rotate": keys_rotate((0, 3), (T, 3))},
        "thigh_back": {"rotate": keys_rotate((0, -3), (T, -3))},
    }
    if c.get("board"):
        pass
    anims["idle"] = {"duration": T, "bones": idle}
    if c.get("suitcase"):
        anims["walk_ch"] = anims["walk"]
        anims["run_ch"] = anims["run"]
    return anims


# ----------------------------------------------------------------------------------------------
# Cars (side view, facing right). 100 units to a world unit, wheels on the ground at y = 0.

CAR = Y(-230, -10, 240, 170)


def car_svg(body_colour, kind):
    b = CAR
    s = stroke(6)
    p = []
    if kind == "sedan":
        body = b.path("M", (-214, 30), "C", (-222, 40), (-220, 70), (-206, 78), "L", (-140, 86), "L", (-96, 140),
                      "C", (-90, 146), (-80, 148), (-70, 148), "L", (70, 148), "C", (82, 148), (90, 144), (96, 138),
                      "L", (140, 88), "L", (206, 80), "C", (222, 76), (226, 50), (220, 30), "Z")
        windows = [b.path("M", (-82, 92), "L", (-84, 136), "L", (-12, 136), "L", (-12, 92), "Z"),
                   b.path("M", (0, 92), "L", (0, 136), "L", (66, 136), "L", (118, 92), "Z")]
        windows[0] = b.path("M", (-126, 92), "L", (-90, 134), "L", (-12, 134), "L", (-12, 92), "Z")
    else:  # pickup
        body = b.path("M", (-214, 30), "C", (-222, 40), (-220, 70), (-206, 84), "L", (20, 84), "L", (30, 148),
                      "L", (110, 148), "C", (120, 148), (128, 142), (134, 134), "L", (160, 90), "L", (210, 82),
                      "C", (224, 76), (226, 50), (220, 30), "Z")
        windows = [b.path("M", (42, 94), "L", (46, 136), "L", (104, 136), "L", (140, 94), "Z")]
    p.append('<path d="%s" fill="%s" %s/>' % (body, body_colour, s))
    p.append('<path d="%s" fill="none" stroke="%s" stroke-width="6" opacity="0.6"/>' % (
        b.path("M", (-206, 58), "L", (214, 58)), shade(body_colour, 0.7)))
    for w in windows:
        p.append('<path d="%s" fill="#bfe3f5" %s/>' % (w, stroke(5)))
        p.append('<path d="%s" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.6"/>' % w.split(" L ")[0].replace(
            "M", "M"))
    if kind == "pickup":
        p.append('<path d="%s" fill="none" %s/>' % (b.path("M", (-206, 84), "L", (-206, 96), "L", (18, 96)), s))
        p.append('<rect x="%g" y="%g" width="90" height="40" rx="6" fill="#c9a06a" %s/>' % (b.cx(-170), b.cy(132),
                                                                                         stroke(4)))
        p.append('<rect x="%g" y="%g" width="70" height="30" rx="6" fill="#4f8f3a" %s/>' % (b.cx(-70), b.cy(122),
                                                                                         stroke(4)))
    # lights, bumpers, door lines
    p.append('<rect x="%g" y="%g" width="16" height="14" rx="4" fill="#fff3a0" %s/>' % (b.cx(206), b.cy(74),
                                                                                     stroke(3)))
    p.append('<rect x="%g" y="%g" width="12" height="14" rx="3" fill="#e0443a" %s/>' % (b.cx(-222), b.cy(74),
                                                                                     stroke(3)))
    for x in (-228, 210):
        p.append('<rect x="%g" y="%g" width="22" height="14" rx="6" fill="#bdbdbd" %s/>' % (b.cx(x), b.cy(38),
                                                                                         stroke(3.5)))
    p.append('<path d="%s" fill="none" stroke="%s" stroke-width="4"/>' % (b.path("M", (-6, 86), "L", (-6, 34)),
                                                                       shade(body_colour, 0.6)))
    for x in (-140, 120):  # wheel arches
        p.append('<path d="%s" fill="%s" %s/>' % (b.path("M", (x - 48, 30), "A") + " 48 48 0 0 1 %s Z" % b.p(x + 48, 30),
                                                  "#3b2314", s))
    return svg_doc(b.w, b.h, "\n".join(p))


def wheel_svg():
    b = Y(-40, -40, 40, 40)
    return svg_doc(b.w, b.h, (
        '<circle cx="40" cy="40" r="35" fill="#2b2b2b" %s/><circle cx="40" cy="40" r="18" fill="#d8d8d8" %s/>'
        '<path d="M40,24 L40,56 M24,40 L56,40" stroke="#8a8a8a" stroke-width="5"/>'
        '<circle cx="40" cy="40" r="5" fill="#5a5a5a"/>') % (stroke(5), stroke(3.5)))


def car(name, colour, kind):
    write_svg(name + "_body", car_svg(colour, kind))
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 0},
             {"name": "wheel_back", "parent": "root", "x": -140, "y": 36},
             {"name": "wheel_front", "parent": "root", "x": 120, "y": 36}]
    wbox = Y(-40, -40, 40, 40)
    slots = [{"name": "body", "bone": "body", "attachment": "body"},
             {"name": "wheel_back", "bone": "wheel_back", "attachment": "wheel"},
             {"name": "wheel_front", "bone": "wheel_front", "attachment": "wheel"}]
    att = {"body": {"body": img(name + "_body", CAR)},
           "wheel_back": {"wheel": img("car_wheel", wbox)}, "wheel_front": {"wheel": img("car_wheel", wbox)}}
    spin = keys_rotate((0, 0), (0.15, -90), (0.3, -180), (0.45, -270), (0.6, -360))
    anims = {
        "idle": {"duration": 0.4, "bones": {"body": {"translate": keys_xy((0, 0, 0), (0.2, 0, 1.5), (0.4, 0, 0))}}},
        "drive": {"duration": 0.6, "bones": {
            "wheel_back": {"rotate": spin}, "wheel_front": {"rotate": spin},
            "body": {"translate": keys_xy((0, 0, 0), (0.15, 0, 2.5), (0.3, 0, 0), (0.45, 0, 2), (0.6, 0, 0)),
                     "rotate": keys_rotate((0, 0), (0.3, 0.4), (0.6, 0))}}},
    }
    write_skeleton(name, {"bones": bones, "slots": slots, "attachments": att, "animations": anims})


# Story characters' walkers wear the faces of their portraits.
PORTRAIT_OF = {'walk_kavel': 'kavel', 'walk_kavel_suitcase': 'kavel', 'walk_atefe': 'atefe', 'walk_esmal': 'esmal', 'walk_javad': 'javad', 'walk_khosro': 'khosro', 'walk_payam': 'payam', 'walk_shagerdfarsh': 'shagerdfarsh', 'walk_shagerd': 'shagerd', 'walk_police1': 'police', 'walk_police2': 'reiszendan', 'walk_ghasem': 'ghasem', 'walk_mirza': 'mirza'}
for _walker, _key in PORTRAIT_OF.items():
    WALKERS[_walker].setdefault("face", portrait_face(_key))


def main():
    boxes = shared_parts()
    for name, c in WALKERS.items():
        person(name, c, boxes)
    write_svg("car_wheel", wheel_svg())
    car("car_1", "#3f7fc0", "sedan")
    car("car_2", "#e07a3a", "pickup")


if __name__ == "__main__":
    main()
