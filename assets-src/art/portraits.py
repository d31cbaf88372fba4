"""Dialogue portraits: bust skeletons (head and shoulders) with eight faces each.

Skeleton units are reference pixels of the 1920x1080 on-screen layer: at SkeletonGraphic scale 1
a bust is about 420 x 520. The origin is the bottom centre of the bust.

Each speaker is drawn from a few parts (body, neck, head, hair, beard, glasses) coloured for them;
the face parts (eyes, brows, nose, mouths, the thinking hand) are shared and tinted.
"""

import math

from common import (INK, INK_SOFT, Y, keys_attach, keys_colour, keys_rotate, keys_xy, rgba, shade, stroke,
                    svg_doc, write_skeleton, write_svg)

HEAD = Y(-170, -40, 170, 340)     # head-bone space box for head, hair, beard, glasses
BODY = Y(-220, 0, 220, 300)       # body-bone space box for the clothes
NECK = Y(-60, -70, 60, 50)        # neck-bone space box
EYE_W, EYE_H = 64, 56
FACES = ["idle-adi", "idle-asabani", "idle-narahat", "idle-khande", "idle-tajob", "idle-fekr", "idle-adi-1",
         "idle-adi-2"]

# ----------------------------------------------------------------------------------------------
# Shared face parts (SVG coordinates, y down).


def eye_set(f):
    """The eyes of one speaker (SVG bodies by name) from his or her features `f`: the almond's size,
    the iris's size and colour, the upper lid (a plain line, a heavy line, lashes, a hooded fold or
    an old man's droop) and bags under the eyes."""
    s35 = stroke(3.5)
    iris, pupil = f.get("iris", "#5a3420"), "#1e120a"
    RX, RY, IR = f.get("rx", 26), f.get("ry", 15), f.get("ir", 11.5)
    lid_style = f.get("lid", "line")

    def almond(cx=32, cy=28, rx=RX, ry=RY):
        return "M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            cx - rx, cy, cx - rx * 0.6, cy - ry * 1.25, cx + rx * 0.6, cy - ry * 1.25, cx + rx, cy,
            cx + rx * 0.6, cy + ry * 1.05, cx - rx * 0.6, cy + ry * 1.05, cx - rx, cy)

    def upper(ry):
        top = 28 - ry * 1.45
        if lid_style == "heavy":
            return '<path d="M5,%g C13,%g 51,%g 59,%g" fill="none" %s/>' % (28, top - 2, top - 2, 27, stroke(8.5))
        if lid_style == "hooded":
            return ('<path d="M5,27 C13,%g 51,%g 59,27" fill="none" %s/>'
                    '<path d="M8,%g C20,%g 46,%g 58,%g" fill="none" %s/>') % (
                top, top, stroke(5.5), top - 4, top - 9, top - 9, top - 2, stroke(3.5))
        if lid_style == "lashes":
            return ('<path d="M5,27 C13,%g 51,%g 59,27" fill="none" %s/>'
                    '<path d="M50,%g l8,-6 M55,%g l8,-3 M44,%g l5,-7" %s/>') % (
                top, top, stroke(5.5), top + 6, top + 11, top + 3, stroke(3.5))
        if lid_style == "droop":
            return '<path d="M6,24 C14,%g 48,%g 60,31" fill="none" %s/>' % (top, top + 1, stroke(5.5))
        return '<path d="M5,27 C13,%g 51,%g 59,27" fill="none" %s/>' % (top, top, stroke(5.5))

    def bags():
        if not f.get("bags"):
            return ""
        return '<path d="M12,%g Q32,%g 52,%g" fill="none" stroke="#7a4a30" stroke-opacity="0.45" ' \
               'stroke-width="3" stroke-linecap="round"/>' % (28 + RY * 1.3, 28 + RY * 1.9, 28 + RY * 1.3)

    def eye(ix=33, iy=28, clip_poly=None, lid=None, extra="", rx=RX, ry=RY, ir=IR):
        a = almond(rx=rx, ry=ry)
        clip = '<clipPath id="c"><path d="%s"/></clipPath>' % a
        if clip_poly:
            clip += '<clipPath id="k"><polygon points="%s"/></clipPath>' % clip_poly
        inner = ('<g clip-path="url(#c)"><path d="%s" fill="#fffdf7"/>'
                 '<circle cx="%g" cy="%g" r="%g" fill="%s"/><circle cx="%g" cy="%g" r="%g" fill="%s"/>'
                 '<circle cx="%g" cy="%g" r="3.2" fill="#ffffff"/></g>') % (
            a, ix, iy, ir, iris, ix, iy, ir * 0.48, pupil, ix + 4, iy - 4)
        outline = '<path d="%s" fill="none" %s/>' % (a, s35)
        body = inner + outline
        if clip_poly:
            body = '<g clip-path="url(#k)">%s</g>' % body
        if lid:
            body += '<path d="%s" fill="none" %s/>' % (lid, stroke(6))
        else:
            body += upper(ry)
        return "<defs>%s</defs>%s%s%s" % (clip, body, bags(), extra)

    def mirrored(body):
        return '<g transform="translate(%d,0) scale(-1,1)">%s</g>' % (EYE_W, body)

    eyes = {
        "open": eye(),
        "side": eye(ix=22, iy=24),
        "wide": eye(rx=RX - 1, ry=RY + 6, ir=IR - 2.5, iy=28, ix=32),
        "closed": '<path d="M7,26 Q32,40 57,26" fill="none" %s/><path d="M10,31 l-5,5 M54,31 l5,5" %s/>%s' % (
            stroke(5.5), stroke(3), bags()),
        "happy": '<path d="M8,36 Q32,10 56,36" fill="none" %s/>%s' % (stroke(6.5), bags()),
        "angry_l": eye(clip_poly="0,12 64,30 64,56 0,56", lid="M3,13 L61,30"),
        "sad_l": eye(clip_poly="0,30 64,14 64,56 0,56", lid="M3,31 L61,13", iy=31),
    }
    eyes["angry_r"] = mirrored(eyes["angry_l"])
    eyes["sad_r"] = mirrored(eyes["sad_l"])
    return eyes


# Brows (76 x 30, the right brow; the left one is its mirror), thick at the inner end (on its left).
BROWS = {
    "plain": "M6,24 C14,8 48,2 70,13 C72,19 66,21 60,19 C46,14 26,15 12,27 C8,29 5,27 6,24 Z",
    "straight": "M4,22 C16,12 50,10 72,14 C74,20 68,22 62,21 C46,19 26,20 10,27 C6,28 3,26 4,22 Z",
    "thick": "M3,26 C10,4 50,-2 73,12 C75,22 68,25 60,23 C46,18 26,20 12,29 C6,31 2,29 3,26 Z",
    "arch": "M8,24 C20,6 50,4 72,18 C72,21 69,22 66,21 C48,11 28,12 12,26 C9,28 7,27 8,24 Z",
    "angled": "M4,12 C20,10 52,14 73,26 C73,29 69,29 64,28 C46,22 26,20 10,20 C4,20 2,15 4,12 Z",
    "bushy": ("M2,26 C6,6 30,0 50,4 C62,6 72,12 75,18 C76,24 70,26 64,24 C56,20 48,18 40,19 "
              "C28,20 18,24 10,30 C5,32 1,30 2,26 Z"),
    "light": "M10,22 C20,12 48,8 68,16 C69,19 66,20 62,19 C46,15 28,16 14,24 C11,25 9,24 10,22 Z",
}

# Noses (44 x 48): a line down and round the nostril, lit on the bridge.
NOSES = {
    "plain": ('<path d="M22,6 C24,18 31,26 29,33 C27,39 18,39 13,35" fill="none" stroke="#7a4a30" '
              'stroke-opacity="0.75" stroke-width="4.5" stroke-linecap="round"/>'
              '<ellipse cx="26" cy="24" rx="5" ry="7" fill="#ffffff" opacity="0.25"/>'),
    "long": ('<path d="M18,2 C22,16 34,28 34,36 C34,42 26,44 20,40 M14,40 Q10,38 9,35" fill="none" stroke="#7a4a30" '
             'stroke-opacity="0.8" stroke-width="5" stroke-linecap="round"/>'
             '<ellipse cx="25" cy="22" rx="5" ry="10" fill="#ffffff" opacity="0.25"/>'),
    "button": ('<path d="M15,30 Q22,38 29,30" fill="none" stroke="#7a4a30" stroke-opacity="0.7" stroke-width="4.5" '
               'stroke-linecap="round"/><circle cx="22" cy="26" r="6" fill="#ffffff" opacity="0.28"/>'),
    "broad": ('<path d="M20,4 C20,16 22,24 22,28 M8,30 C6,40 14,42 22,38 C30,42 38,40 36,30" fill="none" '
              'stroke="#7a4a30" stroke-opacity="0.75" stroke-width="4.5" stroke-linecap="round"/>'
              '<ellipse cx="22" cy="30" rx="9" ry="6" fill="#ffffff" opacity="0.18"/>'),
    "pointed": ('<path d="M20,6 L31,34 L16,36" fill="none" stroke="#7a4a30" stroke-opacity="0.8" stroke-width="4.5" '
                'stroke-linecap="round" stroke-linejoin="round"/>'
                '<path d="M24,16 L28,28" stroke="#ffffff" stroke-width="4" opacity="0.3" stroke-linecap="round"/>'),
    "upturned": ('<path d="M20,8 C22,20 30,26 30,30 C30,34 24,34 20,32 M13,31 Q16,28 20,32" fill="none" '
                 'stroke="#7a4a30" stroke-opacity="0.75" stroke-width="4.5" stroke-linecap="round"/>'
                 '<circle cx="25" cy="24" r="5" fill="#ffffff" opacity="0.25"/>'),
}


def shared_parts():
    for name, body in eye_set({}).items():
        write_svg("portrait_eye_" + name, svg_doc(EYE_W, EYE_H, body))

    brow = ('<path d="M6,24 C14,8 48,2 70,13 C72,19 66,21 60,19 C46,14 26,15 12,27 C8,29 5,27 6,24 Z" '
            'fill="#ffffff" stroke="#8c8c8c" stroke-width="2" stroke-linejoin="round"/>')
    # thick at the inner end: the right brow's inner end is on its left
    write_svg("portrait_brow_r", svg_doc(76, 30, brow))
    write_svg("portrait_brow_l", svg_doc(76, 30, '<g transform="translate(76,0) scale(-1,1)">%s</g>' % brow))
    write_svg("portrait_nose", svg_doc(44, 48, (
        '<path d="M22,6 C24,18 31,26 29,33 C27,39 18,39 13,35" fill="none" stroke="#7a4a30" '
        'stroke-opacity="0.75" stroke-width="4.5" stroke-linecap="round"/>'
        '<ellipse cx="26" cy="24" rx="5" ry="7" fill="#ffffff" opacity="0.25"/>')))

    lip = stroke(5.5)
    mouth_inside = "#6b1f1f"
    mouths = {
        "neutral": '<path d="M36,38 Q60,46 84,38" fill="none" %s/>' % lip,
        "smile": '<path d="M26,30 Q60,64 94,30" fill="none" %s/><path d="M22,26 l6,6 M98,26 l-6,6" %s/>' % (
            lip, stroke(3.5)),
        "laugh": ('<defs><clipPath id="m"><path d="M20,24 Q60,30 100,24 Q94,72 60,72 Q26,72 20,24 Z"/>'
                  '</clipPath></defs><path d="M20,24 Q60,30 100,24 Q94,72 60,72 Q26,72 20,24 Z" fill="%s"/>'
                  '<g clip-path="url(#m)"><path d="M16,20 L104,20 L102,38 Q60,44 18,38 Z" fill="#ffffff"/>'
                  '<ellipse cx="60" cy="68" rx="24" ry="12" fill="#e0666a"/></g>'
                  '<path d="M20,24 Q60,30 100,24 Q94,72 60,72 Q26,72 20,24 Z" fill="none" %s/>') % (
            mouth_inside, stroke(5)),
        "frown": '<path d="M30,50 Q60,26 90,50" fill="none" %s/>' % lip,
        "angry": ('<path d="M24,32 Q60,22 96,32 L92,52 Q60,44 28,52 Z" fill="#ffffff" %s/>'
                  '<path d="M27,42 Q60,34 93,42" fill="none" %s/>'
                  '<path d="M46,27 L46,48 M60,25 L60,46 M74,27 L74,48" %s/>') % (
            stroke(5), stroke(2.5), stroke(2.5)),
        "sad": '<path d="M34,48 Q46,34 60,37 Q74,34 86,48" fill="none" %s/>' % lip,
        "o": ('<ellipse cx="60" cy="40" rx="15" ry="20" fill="%s" %s/>'
              '<ellipse cx="60" cy="52" rx="8" ry="5" fill="#e0666a"/>') % (mouth_inside, stroke(5)),
        "hmm": '<path d="M38,42 Q58,44 82,32" fill="none" %s/><path d="M82,32 l6,-2" %s/>' % (lip, stroke(3.5)),
    }
    for name, body in mouths.items():
        write_svg("portrait_mouth_" + name, svg_doc(120, 76, body))

    write_svg("portrait_hand", svg_doc(110, 120, (
        '<rect x="20" y="52" width="72" height="64" rx="28" fill="#fff4ea" %s/>'
        '<rect x="54" y="4" width="24" height="66" rx="12" fill="#fff4ea" %s/>'
        '<path d="M30,70 Q44,64 56,70 M28,88 Q44,82 58,88" fill="none" %s/>'
        '<path d="M60,12 Q66,9 72,12" fill="none" stroke="#d8c0b0" stroke-width="3" stroke-linecap="round"/>') % (
        stroke(5), stroke(5), stroke(3))))
    write_svg("portrait_sleeve", svg_doc(80, 150, (
        '<path d="M8,146 L14,18 Q40,2 66,18 L74,146 Z" fill="#f4f4f4" %s/>'
        '<path d="M14,30 Q40,16 66,30" fill="none" stroke="#bdbdbd" stroke-width="4"/>') % stroke(5)))
    write_svg("portrait_bandage", svg_doc(90, 56, (
        '<g transform="rotate(-18 45 28)"><rect x="8" y="16" width="74" height="24" rx="8" fill="#f6e7c8" %s/>'
        '<rect x="33" y="16" width="24" height="24" fill="#e8d2a6"/>'
        '<circle cx="39" cy="24" r="1.8" fill="#b89a70"/><circle cx="51" cy="24" r="1.8" fill="#b89a70"/>'
        '<circle cx="39" cy="33" r="1.8" fill="#b89a70"/><circle cx="51" cy="33" r="1.8" fill="#b89a70"/>'
        '<rect x="8" y="16" width="74" height="24" rx="8" fill="none" %s/></g>'
        '<g transform="rotate(40 45 28)"><rect x="22" y="19" width="46" height="18" rx="6" fill="#f6e7c8" %s/></g>') % (
        stroke(4), stroke(4), stroke(4))))


# ----------------------------------------------------------------------------------------------
# Per-speaker parts.

def face_path(h, jaw=1.0, width=1.0):
    w = 104 * width
    return h.path("M", (0, 258), "C", (w * 0.6, 258), (w, 218), (w, 150), "C", (w, 86 - 10 * (jaw - 1)),
                  (w * 0.55 * jaw, 12), (0, 10), "C", (-w * 0.55 * jaw, 12), (-w, 86 - 10 * (jaw - 1)),
                  (-w, 150), "C", (-w, 218), (-w * 0.6, 258), (0, 258), "Z")


def head_svg(c):
    h = HEAD
    skin = c["skin"]
    wdt = c.get("face_width", 1.0)
    ear_x = 102 * wdt
    parts = []
    for sx in (-1, 1):
        parts.append('<ellipse cx="%g" cy="%g" rx="19" ry="29" fill="%s" %s/>' % (
            h.cx(sx * ear_x), h.cy(142), skin, stroke(6)))
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
            h.path("M", (sx * (ear_x + 6), 160), "Q", (sx * (ear_x - 4), 146), (sx * (ear_x + 4), 126)),
            shade(skin, 0.72)))
    fp = face_path(h, c.get("jaw", 1.0), wdt)
    parts.append('<path d="%s" fill="%s" %s/>' % (fp, skin, stroke(6)))
    # soft light on the forehead, shade under the cheekbones
    parts.append('<ellipse cx="%g" cy="%g" rx="58" ry="34" fill="#ffffff" opacity="0.16"/>' % (h.cx(-18), h.cy(212)))
    parts.append('<path d="%s" fill="none" stroke="%s" stroke-opacity="0.22" stroke-width="10" '
                 'stroke-linecap="round"/>' % (h.path("M", (-70, 40), "Q", (0, 0), (70, 40)), shade(skin, 0.75)))
    if c.get("old"):
        ws = 'fill="none" stroke="%s" stroke-width="3.5" stroke-linecap="round"' % shade(skin, 0.68)
        parts.append('<path d="%s" %s/>' % (h.path("M", (-46, 226), "Q", (0, 234), (46, 226)), ws))
        parts.append('<path d="%s" %s/>' % (h.path("M", (-34, 238), "Q", (0, 244), (34, 238)), ws))
        for sx in (-1, 1):
            parts.append('<path d="%s" %s/>' % (h.path("M", (sx * 74, 156), "l", (sx * 12, 6)), ws))
            parts.append('<path d="%s" %s/>' % (h.path("M", (sx * 74, 146), "l", (sx * 13, -2)), ws))
            parts.append('<path d="%s" %s/>' % (h.path("M", (sx * 30, 100), "Q", (sx * 46, 80), (sx * 44, 58)), ws))
    if c.get("freckles"):
        for sx in (-1, 1):
            for dx, dy in ((0, 0), (10, 6), (18, -3), (7, -9)):
                parts.append('<circle cx="%g" cy="%g" r="2.6" fill="%s" opacity="0.6"/>' % (
                    h.cx(sx * (52 + dx)), h.cy(118 + dy), shade(skin, 0.7)))
    marks = c.get("features", {}).get("marks", ())
    ms = 'fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"' % shade(skin, 0.66)
    if "crow" in marks:  # lines at the outer corners of the eyes: a man who squints in the sun
        for sx in (-1, 1):
            for dy in (-8, 0, 8):
                parts.append('<path d="%s" %s/>' % (h.path("M", (sx * 76, 150 + dy), "l", (sx * 11, dy * 0.6)), ms))
    if "forehead" in marks:  # two lines across the forehead
        for y in (222, 234):
            parts.append('<path d="%s" %s/>' % (h.path("M", (-36, y), "Q", (0, y + 6), (36, y)), ms))
    if "cheeklines" in marks:  # from the nose to the corners of the mouth
        for sx in (-1, 1):
            parts.append('<path d="%s" %s/>' % (h.path("M", (sx * 26, 100), "Q", (sx * 44, 80), (sx * 40, 56)), ms))
    if "mole" in marks:
        parts.append('<circle cx="%g" cy="%g" r="4.5" fill="%s"/>' % (h.cx(52), h.cy(86), shade(skin, 0.45)))
    if "scar" in marks:  # an old cut across the cheek
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
            h.path("M", (-74, 118), "L", (-56, 92)), shade(skin, 0.6)))
    if "dimples" in marks:
        for sx in (-1, 1):
            parts.append('<path d="%s" %s/>' % (h.path("M", (sx * 50, 76), "q", (sx * 4, -6), (0, -12)), ms))
    if "chin" in marks:  # a cleft chin
        parts.append('<path d="%s" %s/>' % (h.path("M", (0, 22), "l", (0, 12)), ms))
    if c.get("stubble"):
        parts.append('<path d="%s" fill="%s" opacity="0.1"/>' % (
            h.path("M", (-96, 110), "C", (-80, 20), (-40, 12), (0, 12), "C", (40, 12), (80, 20), (96, 110),
                   "C", (60, 70), (-60, 70), (-96, 110), "Z"), c["hair"]))
    return svg_doc(h.w, h.h, "\n".join(parts))


def hair_svg(c):
    """The front hair or headwear of a speaker, in head space."""
    h = HEAD
    col = c["hair"]
    dark = shade(col, 0.7) if col not in ("#d8d8d8", "#e8e8e8") else "#a8a8a8"
    s = stroke(6)
    style = c["hair_style"]
    p = []

    def fill(d, colour=col, extra=""):
        p.append('<path d="%s" fill="%s" %s %s/>' % (d, colour, s, extra))

    def line(d, colour=dark, width=4):
        p.append('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
            d, colour, width))

    if style == "short":
        fill(h.path("M", (-106, 160), "C", (-116, 240), (-60, 292), (4, 290), "C", (70, 290), (118, 250),
                    (106, 160), "C", (98, 190), (92, 206), (80, 214), "C", (56, 226), (30, 214), (10, 226),
                    "C", (-10, 214), (-40, 226), (-62, 214), "C", (-80, 206), (-96, 190), (-106, 160), "Z"))
        line(h.path("M", (-40, 262), "Q", (-10, 276), (24, 268)))
        line(h.path("M", (30, 250), "Q", (60, 252), (80, 236)))
    elif style == "quiff":
        fill(h.path("M", (-104, 168), "C", (-120, 250), (-80, 300), (-30, 300), "C", (-20, 330), (40, 340),
                    (60, 312), "C", (100, 300), (120, 240), (104, 168), "C", (90, 200), (80, 220), (60, 222),
                    "C", (30, 210), (0, 232), (-30, 220), "C", (-60, 228), (-90, 210), (-104, 168), "Z"))
        line(h.path("M", (-20, 296), "Q", (10, 316), (44, 306)))
        line(h.path("M", (-50, 250), "Q", (-20, 270), (20, 262)))
    elif style == "curly":
        bumps = []
        for i in range(9):
            a = math.pi * (0.05 + 0.9 * i / 8)
            bumps.append((-math.cos(a) * 108, 150 + math.sin(a) * 128))
        d = ["M", (-108, 150)]
        for bx, by in bumps[1:]:
            d += ["Q", (bx * 1.18, by + 18 if by > 200 else by), (bx, by)]
        d += ["L", (108, 150), "C", (94, 196), (70, 212), (40, 206), "C", (10, 224), (-20, 204), (-50, 214),
              "C", (-80, 210), (-98, 190), (-108, 150), "Z"]
        fill(h.path(*d))
        for bx, by in ((-50, 240), (0, 256), (46, 238), (-20, 220), (70, 200), (-76, 196)):
            line(h.path("M", (bx - 10, by), "q", (10, 10), (20, 0)))
    elif style == "sidepart":
        fill(h.path("M", (-108, 150), "C", (-114, 246), (-64, 290), (0, 290), "C", (72, 290), (116, 244),
                    (108, 150), "C", (100, 190), (96, 210), (84, 218), "C", (40, 222), (-10, 216), (-34, 256),
                    "C", (-50, 226), (-80, 212), (-96, 196), "Z"))
        line(h.path("M", (-34, 256), "Q", (-30, 274), (-20, 286)), dark, 5)
        line(h.path("M", (0, 250), "Q", (50, 262), (86, 232)))
    elif style == "spiky":
        d = ["M", (-106, 156)]
        pts = [(-112, 220), (-96, 236), (-96, 270), (-66, 262), (-50, 300), (-22, 272), (4, 308), (22, 274),
               (56, 300), (64, 262), (98, 274), (94, 238), (114, 226), (106, 156)]
        for q in pts:
            d += ["L", q]
        d += ["C", (96, 196), (74, 214), (50, 204), "L", (30, 222), (10, 206), (-14, 224), (-34, 206),
              (-60, 218), (-80, 200), "Z"]
        fill(h.path(*d))
    elif style == "fringe":
        fill(h.path("M", (-108, 140), "C", (-118, 246), (-60, 294), (4, 292), "C", (70, 292), (120, 244),
                    (108, 140), "C", (100, 176), (96, 196), (90, 200), "C", (70, 190), (56, 200), (44, 186),
                    "C", (26, 200), (6, 190), (-10, 200), "C", (-30, 190), (-50, 200), (-70, 186),
                    "C", (-86, 196), (-100, 170), (-108, 140), "Z"))
        line(h.path("M", (-60, 250), "Q", (-30, 236), (-20, 208)))
        line(h.path("M", (20, 262), "Q", (40, 240), (40, 210)))
    elif style == "tuft":
        fill(h.path("M", (-106, 150), "C", (-112, 240), (-60, 286), (0, 286), "C", (20, 310), (50, 320),
                    (40, 290), "C", (90, 284), (116, 236), (106, 150), "C", (96, 186), (86, 206), (66, 210),
                    "C", (46, 216), (30, 200), (14, 214), "C", (-6, 202), (-30, 218), (-50, 206),
                    "C", (-76, 212), (-96, 190), (-106, 150), "Z"))
        line(h.path("M", (-40, 256), "Q", (0, 270), (30, 254)))
    elif style == "scarf":
        sc = c["scarf"]
        # a fringe of dark hair under the scarf
        fill(h.path("M", (-86, 196), "C", (-70, 236), (40, 246), (86, 196), "C", (60, 214), (20, 206),
                    (-4, 222), "C", (-30, 204), (-60, 214), (-86, 196), "Z"), c["hair"])
        fill(h.path("M", (-124, 20), "C", (-150, 140), (-130, 300), (0, 304), "C", (130, 300), (150, 140),
                    (124, 20), "L", (98, 40), "C", (110, 120), (104, 230), (0, 236), "C", (-104, 230),
                    (-110, 120), (-98, 40), "Z"), sc)
        line(h.path("M", (-100, 250), "Q", (0, 300), (100, 250)), shade(sc, 0.75), 5)
        for i, x in enumerate((-60, -20, 20, 60)):
            p.append('<circle cx="%g" cy="%g" r="6" fill="%s"/>' % (h.cx(x), h.cy(276 + (6 if i in (1, 2) else 0)),
                                                                  shade(sc, 1.35)))
    elif style == "cap":
        capc = c["cap"]
        fill(h.path("M", (-108, 170), "C", (-110, 120), (-100, 110), (-96, 110), "L", (-90, 170), "Z"), c["hair"])
        fill(h.path("M", (108, 170), "C", (110, 120), (100, 110), (96, 110), "L", (90, 170), "Z"), c["hair"])
        fill(h.path("M", (-110, 196), "C", (-112, 280), (-50, 306), (0, 306), "C", (50, 306), (112, 280),
                    (110, 196), "Z"), capc)
        fill(h.path("M", (-44, 200), "C", (-40, 270), (40, 270), (44, 200), "Z"), "#fff3dc")
        p.append('<circle cx="%g" cy="%g" r="8" fill="%s" %s/>' % (h.cx(0), h.cy(304), capc, stroke(4)))
        fill(h.path("M", (-118, 206), "C", (-60, 180), (60, 180), (118, 206), "C", (120, 196), (110, 186),
                    (100, 184), "C", (40, 170), (-40, 170), (-100, 184), "C", (-110, 186), (-120, 196), (-118, 206),
                    "Z"), shade(capc, 0.8))
    elif style in ("police", "chief"):
        capc = c["cap"]
        fill(h.path("M", (-108, 176), "C", (-112, 130), (-104, 112), (-100, 112), "L", (-92, 176), "Z"), c["hair"])
        fill(h.path("M", (108, 176), "C", (112, 130), (104, 112), (100, 112), "L", (92, 176), "Z"), c["hair"])
        top = 318 if style == "chief" else 296
        fill(h.path("M", (-104, 206), "L", (-130, top - 10), "C", (-60, top + 16), (60, top + 16), (130, top - 10),
                    "L", (104, 206), "Z"), capc)
        fill(h.path("M", (-106, 206), "L", (106, 206), "L", (104, 238), "L", (-104, 238), "Z"),
             "#2a2a2a" if style == "police" else shade(capc, 0.6))
        if style == "chief":
            line(h.path("M", (-100, 224), "L", (100, 224)), "#e8b830", 6)
        fill(h.path("M", (-112, 212), "C", (-60, 176), (60, 176), (112, 212), "C", (80, 196), (-80, 196),
                    (-112, 212), "Z"), "#1d1d1d")
        # badge
        bx, by = 0, 266 if style == "police" else 278
        star = []
        for i in range(10):
            a = math.pi / 2 + i * math.pi / 5
            r = 20 if i % 2 == 0 else 9
            star.append(h.p(bx + math.cos(a) * r, by + math.sin(a) * r))
        p.append('<polygon points="%s" fill="#f2c230" %s/>' % (" ".join(star), stroke(3.5)))
        if style == "chief":
            for sx in (-1, 1):
                p.append('<path d="%s" fill="#e8b830" %s/>' % (
                    h.path("M", (sx * 26, 262), "Q", (sx * 60, 270), (sx * 78, 292), "Q", (sx * 52, 276),
                           (sx * 26, 274), "Z"), stroke(2.5)))
    elif style == "araqchin":
        fill(h.path("M", (-108, 190), "C", (-118, 140), (-104, 110), (-98, 106), "L", (-86, 190), "Z"), col)
        fill(h.path("M", (108, 190), "C", (118, 140), (104, 110), (98, 106), "L", (86, 190), "Z"), col)
        capc = c["cap"]
        fill(h.path("M", (-100, 222), "C", (-96, 290), (96, 290), (100, 222), "C", (60, 212), (-60, 212),
                    (-100, 222), "Z"), capc)
        for x in (-60, -20, 20, 60):
            p.append('<path d="%s" fill="none" stroke="#c0392b" stroke-width="4"/>' % h.path(
                "M", (x - 10, 236), "L", (x, 250), "L", (x + 10, 236)))
            p.append('<circle cx="%g" cy="%g" r="4" fill="#2f7fa8"/>' % (h.cx(x), h.cy(262)))
        line(h.path("M", (-98, 228), "C", (-60, 218), (60, 218), (98, 228)), "#c0392b", 5)
    return svg_doc(h.w, h.h, "\n".join(p))


def hair_back_svg(c):
    h = HEAD
    sc = c["scarf"]
    d = h.path("M", (-128, -40), "C", (-170, 100), (-160, 320), (0, 318), "C", (160, 320), (170, 100),
               (128, -40), "Z")
    return svg_doc(h.w, h.h, '<path d="%s" fill="%s" %s/>' % (d, shade(sc, 0.82), stroke(6)))


def beard_svg(c):
    h = HEAD
    col = c["beard"]
    d = h.path("M", (-104, 150), "C", (-110, 60), (-70, -30), (0, -36), "C", (70, -30), (110, 60), (104, 150),
               "C", (92, 110), (70, 84), (40, 86), "C", (20, 40), (-20, 40), (-40, 86), "C", (-70, 84), (-92, 110),
               (-104, 150), "Z")
    lines = "".join('<path d="%s" fill="none" stroke="#b8b0a8" stroke-width="3.5" stroke-linecap="round"/>' %
                    h.path("M", (x, 30), "q", (x * 0.1, -26), (0, -50)) for x in (-50, -20, 14, 46))
    return svg_doc(h.w, h.h, '<path d="%s" fill="%s" %s/>%s' % (d, col, stroke(6), lines))


def mustache_svg(c):
    h = HEAD
    col = c["mustache"]
    big = c.get("mustache_big", False)
    w = 66 if big else 50
    d = h.path("M", (0, 96), "C", (20, 104), (w * 0.7, 100), (w, 86), "C", (w + 8, 72), (w - 6, 62), (w - 18, 70),
               "C", (w * 0.5, 80), (16, 76), (0, 84), "C", (-16, 76), (-w * 0.5, 80), (-w + 18, 70),
               "C", (-w + 6, 62), (-w - 8, 72), (-w, 86), "C", (-w * 0.7, 100), (-20, 104), (0, 96), "Z")
    return svg_doc(h.w, h.h, '<path d="%s" fill="%s" %s/>' % (d, col, stroke(5)))


def glasses_svg(c):
    h = HEAD
    p = []
    for sx in (-1, 1):
        p.append('<rect x="%g" y="%g" width="72" height="54" rx="22" fill="#dff3ff" fill-opacity="0.25" '
                 'stroke="%s" stroke-width="7"/>' % (h.cx(sx * 42 - 36), h.cy(148 + 27), c.get("frame", "#2b2b40")))
    p.append('<path d="%s" fill="none" stroke="%s" stroke-width="6"/>' % (
        h.path("M", (-8, 156), "Q", (0, 164), (8, 156)), c.get("frame", "#2b2b40")))
    for sx in (-1, 1):
        p.append('<path d="%s" fill="none" stroke="%s" stroke-width="6"/>' % (
            h.path("M", (sx * 78, 160), "L", (sx * 104, 166)), c.get("frame", "#2b2b40")))
        p.append('<path d="%s" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.7"/>'
                 % h.path("M", (sx * 42 - 20, 164), "l", (10, 8)))
    return svg_doc(h.w, h.h, "\n".join(p))


def neck_svg(c):
    n = NECK
    w = c.get("neck_w", 44)
    skin = c["skin"]
    d = n.path("M", (-w, -70), "L", (-w, 30), "Q", (0, 46), (w, 30), "L", (w, -70), "Z")
    sh = n.path("M", (-w, 24), "Q", (0, -10), (w, 24), "L", (w, 30), "Q", (0, 46), (-w, 30), "Z")
    return svg_doc(n.w, n.h, '<path d="%s" fill="%s" %s/><path d="%s" fill="%s" opacity="0.55"/>' % (
        d, skin, stroke(6), sh, shade(skin, 0.78)))


def body_svg(c):
    b = BODY
    S = c.get("shoulder", 190)
    H = c.get("shoulder_h", 190)
    N = c.get("neck_w", 44) + 6
    T = H + 26
    col = c["shirt"]
    out = []
    outline = b.path("M", (-S, 0), "C", (-S, H - 70), (-S + 6, H - 10), (-S + 70, H + 6), "L", (-N - 6, T),
                     "Q", (0, T - 40), (N + 6, T), "L", (S - 70, H + 6), "C", (S - 6, H - 10), (S, H - 70), (S, 0),
                     "Z")
    out.append('<defs><clipPath id="b"><path d="%s"/></clipPath></defs>' % outline)
    out.append('<path d="%s" fill="%s"/>' % (outline, col))
    g = []  # decorations clipped to the body
    style = c["body"]
    if style == "leopard":
        import random
        rnd = random.Random(7)
        for _ in range(46):
            x, y = rnd.uniform(-S, S), rnd.uniform(0, T)
            r = rnd.uniform(9, 15)
            g.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="none" stroke="#5a3010" stroke-width="5" '
                     'stroke-dasharray="14 7" transform="rotate(%d %g %g)"/>' % (
                         b.cx(x), b.cy(y), r, r * 0.75, rnd.randint(0, 180), b.cx(x), b.cy(y)))
            g.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#c77a1e"/>' % (b.cx(x), b.cy(y), r * 0.5,
                                                                                   r * 0.35))
    if style in ("apron", "apron_old"):
        ap = c["apron"]
        g.append('<path d="%s" fill="%s" %s/>' % (
            b.path("M", (-S * 0.5, -10), "L", (-S * 0.45, H - 20), "Q", (0, H - 6), (S * 0.45, H - 20),
                   "L", (S * 0.5, -10), "Z"), ap, stroke(5)))
        for sx in (-1, 1):
            g.append('<path d="%s" fill="none" stroke="%s" stroke-width="16"/>' % (
                b.path("M", (sx * S * 0.4, H - 26), "L", (sx * (N + 8), T - 4)), ap))
        g.append('<rect x="%g" y="%g" width="%g" height="56" rx="10" fill="%s" %s/>' % (
            b.cx(-S * 0.22), b.cy(70), S * 0.44, shade(ap, 0.88), stroke(4)))
    if style == "vest":
        vc = c["vest"]
        for sx in (-1, 1):
            g.append('<path d="%s" fill="%s" %s/>' % (
                b.path("M", (sx * (N + 4), T), "L", (sx * 30, 0), "L", (sx * S * 1.1, 0), "L", (sx * S * 1.1, H + 30),
                       "Z"), vc, stroke(5)))
    if style in ("police", "chief"):
        for sx in (-1, 1):
            g.append('<path d="%s" fill="%s" %s/>' % (
                b.path("M", (sx * (N + 10), T - 12), "L", (sx * (S - 30), H - 2), "L", (sx * (S - 26), H - 30),
                       "L", (sx * (N + 16), T - 44), "Z"), shade(col, 0.75), stroke(4)))
            g.append('<rect x="%g" y="%g" width="62" height="46" rx="8" fill="%s" %s/>' % (
                b.cx(sx * (S * 0.55) - 31), b.cy(H - 60), shade(col, 0.9), stroke(4)))
        if style == "chief":
            for sx in (-1, 1):
                for k in range(3):
                    x = sx * (S - 60 - k * 20)
                    g.append('<circle cx="%g" cy="%g" r="7" fill="#f2c230" %s/>' % (b.cx(x), b.cy(H - 8 + k * 4),
                                                                                  stroke(2.5)))
            for k, rc in enumerate(("#c0392b", "#2f7fa8", "#3d7c47")):
                g.append('<rect x="%g" y="%g" width="20" height="12" fill="%s" %s/>' % (
                    b.cx(-S * 0.55 - 30 + k * 22), b.cy(H - 66), rc, stroke(2)))
        else:
            g.append('<path d="%s" fill="#f2c230" %s/>' % (
                b.path("M", (S * 0.55 - 16, H - 70), "L", (S * 0.55 + 16, H - 70), "L", (S * 0.55 + 12, H - 100),
                       "L", (S * 0.55, H - 110), "L", (S * 0.55 - 12, H - 100), "Z"), stroke(3)))
    if style == "scarf":
        sc = c["scarf"]
        g.append('<path d="%s" fill="%s" %s/>' % (
            b.path("M", (-S * 0.9, H + 20), "C", (-S * 0.7, H - 90), (-60, 60), (0, 40), "C", (60, 60),
                   (S * 0.7, H - 90), (S * 0.9, H + 20), "L", (N + 30, T + 30), "L", (-N - 30, T + 30), "Z"),
            sc, stroke(5)))
        g.append('<path d="%s" fill="none" stroke="%s" stroke-width="5"/>' % (
            b.path("M", (-S * 0.5, H - 30), "C", (-40, 80), (40, 80), (S * 0.5, H - 30)), shade(sc, 0.75)))
    if style in ("shirt", "leopard", "tshirt", "hoodie", "apron", "apron_old", "vest"):
        if style == "hoodie":
            g.append('<path d="%s" fill="%s" %s/>' % (
                b.path("M", (-N - 44, T + 10), "C", (-N - 40, T - 60), (N + 40, T - 60), (N + 44, T + 10),
                       "L", (N + 8, T - 4), "Q", (0, T - 44), (-N - 8, T - 4), "Z"), shade(col, 0.85), stroke(5)))
            for sx in (-1, 1):
                g.append('<path d="%s" fill="none" stroke="#fff3dc" stroke-width="5"/>' % b.path(
                    "M", (sx * 20, T - 40), "L", (sx * 24, T - 100)))
        elif style == "tshirt":
            g.append('<path d="%s" fill="none" stroke="%s" stroke-width="12"/>' % (
                b.path("M", (-N - 8, T - 2), "Q", (0, T - 46), (N + 8, T - 2)), shade(col, 0.8)))
            g.append('<circle cx="%g" cy="%g" r="26" fill="#fff3dc" %s/>' % (b.cx(-S * 0.4), b.cy(90), stroke(4)))
            g.append('<path d="%s" fill="#e0443a"/>' % b.path("M", (-S * 0.4, 100), "l", (10, -18), "l", (-20, 0), "Z"))
        else:
            collar = c.get("collar", shade(col, 0.85) if style != "leopard" else "#f3d28a")
            for sx in (-1, 1):
                g.append('<path d="%s" fill="%s" %s/>' % (
                    b.path("M", (sx * (N + 12), T + 4), "L", (sx * 6, T - 52), "L", (sx * (N + 40), T - 30), "Z"),
                    collar, stroke(5)))
            if style in ("shirt", "leopard"):
                for k in range(3):
                    g.append('<circle cx="%g" cy="%g" r="6" fill="%s" %s/>' % (
                        b.cx(0), b.cy(T - 80 - k * 50), "#fff3dc", stroke(3)))
    if style == "carpet":
        pass
    # the body's own folds
    g.append('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.5"/>' % (
        b.path("M", (-S + 40, 20), "Q", (-S + 60, 90), (-S + 50, 140)), shade(col, 0.7)))
    g.append('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.5"/>' % (
        b.path("M", (S - 40, 20), "Q", (S - 60, 90), (S - 50, 140)), shade(col, 0.7)))
    out.append('<g clip-path="url(#b)">%s</g>' % "".join(g))
    out.append('<path d="%s" fill="none" %s/>' % (outline, stroke(7)))
    if c.get("carpet"):
        # a rolled carpet over the right shoulder
        cx0, cy0 = 30, 150
        cx1, cy1 = S + 30, H + 96
        ang = math.degrees(math.atan2(cy1 - cy0, cx1 - cx0))
        ln = math.hypot(cx1 - cx0, cy1 - cy0)
        tr = 'transform="translate(%g %g) rotate(%g)"' % (b.cx(cx0), b.cy(cy0), -ang)
        stripes = "".join('<rect x="%g" y="-34" width="12" height="68" fill="%s"/>' % (x, col2)
                          for x, col2 in ((20, "#f2d7a0"), (50, "#2f5f8a"), (ln - 64, "#2f5f8a"), (ln - 34, "#f2d7a0")))
        out.append('<g %s><rect x="0" y="-34" width="%g" height="68" rx="30" fill="#a83232" %s/>%s'
                   '<rect x="0" y="-34" width="%g" height="68" rx="30" fill="none" %s/>'
                   '<ellipse cx="%g" cy="0" rx="16" ry="34" fill="#f2d7a0" %s/>'
                   '<ellipse cx="%g" cy="0" rx="7" ry="16" fill="none" stroke="#a83232" stroke-width="4"/></g>' % (
                       tr, ln, stroke(6), stripes, ln, stroke(6), ln - 4, stroke(5), ln - 4))
    return svg_doc(b.w, b.h, "\n".join(out))


# ----------------------------------------------------------------------------------------------
# The speakers.

SPEAKERS = {
    "Kavel_SkeletonData": dict(key="kavel", features=dict(iris="#6a4424", rx=25, ry=15, brow="straight", nose="plain", mouth_w=1.0, marks=("chin",)), skin="#f1c27d", hair="#3b2a20", hair_style="short", shirt="#d95f43",
                               body="shirt", stubble=True),
    "atefe_SkeletonData": dict(key="atefe", features=dict(iris="#3c2a1a", rx=27, ry=17, ir=12, lid="lashes", brow="arch", brow_w=0.9, brow_h=0.8, nose="button", nose_scale=0.85, eye_dx=39, mouth_w=0.85, mouth_up=4), skin="#f5d0a9", hair="#2c1b10", hair_style="scarf", scarf="#8e5ea2",
                               shirt="#6a3d82", body="scarf", jaw=0.9, face_width=0.95, lashes=True,
                               cheek=0.3, shoulder=170),
    "esmal_SkeletonData": dict(key="esmal", features=dict(iris="#2a1a10", rx=24, ry=11, ir=10, lid="heavy", brow="angled", nose="pointed", eye_dx=36, eye_y=154, mouth_w=1.05, marks=("scar",)), skin="#e0ac69", hair="#1d1d1d", hair_style="quiff", shirt="#3f8f6b",
                               body="shirt", shoulder=165, neck_up=14, head_scale=(0.93, 1.06), stubble=True),
    "Javad-palang-final_SkeletonData": dict(key="javad", features=dict(iris="#3a2412", rx=23, ry=12, ir=10.5, lid="hooded", brow="thick", brow_w=1.15, brow_h=1.2, nose="long", nose_scale=1.15, eye_dx=45, mouth_w=1.15, marks=("crow", "mole", "cheeklines")), skin="#d8a46b", hair="#4a3020", hair_style="curly",
                                            shirt="#e0a030", body="leopard", shoulder=212, neck_w=56,
                                            mustache="#4a3020", mustache_big=True, face_width=1.08, jaw=1.15),
    "khosro_SkeletonData": dict(key="khosro", features=dict(iris="#4a6a3a", brow="plain", nose="broad", mouth_w=1.1, marks=("dimples",)), skin="#eac086", hair="#6b4a2b", hair_style="sidepart",
                                shirt="#2f6fb0", body="shirt", glasses=True),
    "payam_SkeletonData": dict(key="payam", features=dict(iris="#6b7a3a", rx=26, ry=17, ir=12.5, brow="light", nose="upturned", eye_dx=37, eye_y=146, brow_up=4, mouth_w=0.95, marks=("dimples",)), skin="#f0c8a0", hair="#2a1a10", hair_style="cap", cap="#c04a7a",
                               shirt="#e07aa0", body="hoodie", shoulder=172, freckles=True, head_scale=(0.97, 0.97)),
    "shagerdFarshForoshi_SkeletonData": dict(key="shagerdfarsh", features=dict(iris="#2a1a10", rx=27, ry=18, ir=13, brow="light", nose="button", eye_dx=38, mouth_w=0.9), skin="#d9a066", hair="#1a1a1a",
                                             hair_style="spiky", shirt="#e8dcc0", vest="#9b3d2e", body="vest",
                                             carpet=True, shoulder=160, shoulder_h=170, neck_down=20,
                                             head_scale=(0.95, 0.95)),
    "Shagerd-istade-final_SkeletonData": dict(key="shagerd", features=dict(iris="#7a5a3a", rx=25, ry=16, ir=12, brow="straight", brow_h=0.85, nose="upturned", eye_dx=39, mouth_w=0.92), skin="#eec39a", hair="#5a3420", hair_style="fringe",
                                              shirt="#f6efe0", apron="#4aa0a0", body="apron", shoulder=165,
                                              shoulder_h=175, neck_down=14, head_scale=(0.96, 0.96)),
    "police-final_SkeletonData": dict(key="police", features=dict(iris="#3a3a3a", rx=24, ry=13, lid="heavy", brow="straight", brow_h=1.2, nose="broad", eye_dx=42, mouth_w=1.05, marks=("chin",)), skin="#e8b98a", hair="#1a1a1a", hair_style="police",
                                      cap="#2b4c7e", shirt="#2b4c7e", body="police", shoulder=200, neck_w=50,
                                      stubble=True, jaw=1.1),
    "reisZendan-final_SkeletonData": dict(key="reiszendan", features=dict(iris="#4a4a4a", rx=22, ry=11, ir=10, lid="droop", bags=True, brow="bushy", brow_h=1.2, nose="long", eye_dx=42, mouth_w=1.0, marks=("forehead", "cheeklines")), skin="#d2a07a", hair="#9a9a9a", brow="#bdbdbd",
                                          hair_style="chief", cap="#4d5a3a", shirt="#5a6a44", body="chief",
                                          shoulder=205, neck_w=52, mustache="#a8a8a8", mustache_big=True,
                                          old=True, jaw=1.1),
    "baradar-kocheke-final_SkeletonData": dict(key="ghasem", features=dict(iris="#5a3420", rx=28, ry=19, ir=14, brow="light", brow_w=0.85, nose="button", nose_scale=0.8, eye_dx=38, eye_y=144, mouth_w=0.85), skin="#f6d2ad", hair="#5a3a22", hair_style="tuft",
                                               shirt="#f2c230", body="tshirt", shoulder=140, shoulder_h=140,
                                               neck_down=60, neck_w=36, head_scale=(1.0, 0.98), child=True,
                                               cheek=0.38, face_width=1.04, jaw=0.85),
    "mashRamezoon_SkeletonData": dict(key="mirza", features=dict(iris="#5a4a3a", rx=23, ry=12, ir=10, lid="droop", bags=True, brow="bushy", brow_w=1.05, nose="broad", nose_scale=1.1, eye_dx=41, marks=("crow", "forehead")), skin="#e2b48c", hair="#e8e8e8", brow="#f4f4f4",
                                      hair_style="araqchin", cap="#f6efe0", shirt="#8a7a5a", apron="#e8dcc0",
                                      body="apron_old", beard="#f2f2f2", mustache="#f4f4f4", old=True,
                                      shoulder=190),
}


def write_parts(c):
    k = c["key"]
    f = c.get("features", {})
    for name, body in eye_set(f).items():
        write_svg("portrait_%s_eye_%s" % (k, name), svg_doc(EYE_W, EYE_H, body))
    brow = ('<path d="%s" fill="#ffffff" stroke="#8c8c8c" stroke-width="2" stroke-linejoin="round"/>' %
            BROWS[f.get("brow", "plain")])
    write_svg("portrait_%s_brow_r" % k, svg_doc(76, 30, brow))
    write_svg("portrait_%s_brow_l" % k, svg_doc(76, 30, '<g transform="translate(76,0) scale(-1,1)">%s</g>' % brow))
    write_svg("portrait_%s_nose" % k, svg_doc(44, 48, NOSES[f.get("nose", "plain")]))
    write_svg("portrait_%s_head" % k, head_svg(c))
    write_svg("portrait_%s_hair" % k, hair_svg(c))
    write_svg("portrait_%s_body" % k, body_svg(c))
    write_svg("portrait_%s_neck" % k, neck_svg(c))
    if c.get("scarf"):
        write_svg("portrait_%s_hairback" % k, hair_back_svg(c))
    if c.get("beard"):
        write_svg("portrait_%s_beard" % k, beard_svg(c))
    if c.get("mustache"):
        write_svg("portrait_%s_mustache" % k, mustache_svg(c))
    if c.get("glasses"):
        write_svg("portrait_%s_glasses" % k, glasses_svg(c))


def img(name, w, h, x=0, y=0, pivot=None, color=None, rotation=0):
    a = {"image": name, "width": w, "height": h}
    if x:
        a["x"] = x
    if y:
        a["y"] = y
    if pivot:
        a["pivot"] = pivot
    if color:
        a["color"] = color
    if rotation:
        a["rotation"] = rotation
    return a


def skeleton(c, bruised_variant):
    k = c["key"]
    S = c.get("shoulder_h", 190)
    neck_y = S + 15 + c.get("neck_up", 0) - c.get("neck_down", 0) * 0.25
    hs = c.get("head_scale", (1, 1))
    eye_scale = 1.15 if c.get("child") else 1.0
    f = c.get("features", {})
    eye_dx, eye_y = f.get("eye_dx", 40), f.get("eye_y", 150)
    bones = [
        {"name": "root"},
        {"name": "body", "parent": "root", "length": 200},
        {"name": "neck", "parent": "body", "y": round(neck_y, 1), "length": 30},
        {"name": "head", "parent": "neck", "y": 22, "scaleX": hs[0], "scaleY": hs[1], "length": 260},
        {"name": "eye_l", "parent": "head", "x": -eye_dx, "y": eye_y},
        {"name": "eye_r", "parent": "head", "x": eye_dx, "y": eye_y},
        {"name": "brow_l", "parent": "head", "x": -eye_dx - 2, "y": eye_y + 42 + f.get("brow_up", 0)},
        {"name": "brow_r", "parent": "head", "x": eye_dx + 2, "y": eye_y + 42 + f.get("brow_up", 0)},
        {"name": "mouth", "parent": "head", "y": 66 + f.get("mouth_up", 0), "scaleX": f.get("mouth_w", 1.0)},
        {"name": "hand", "parent": "body", "x": 58, "y": 128},
    ]
    hc = HEAD.centre()
    brow_col = c.get("brow", c["hair"])
    slots, att = [], {}

    def slot(name, bone, attachments, setup, color=None):
        s = {"name": name, "bone": bone}
        if setup:
            s["attachment"] = setup
        if color:
            s["color"] = color
        slots.append(s)
        att[name] = attachments

    if c.get("scarf"):
        slot("hairback", "head", {"hairback": img("portrait_%s_hairback" % k, HEAD.w, HEAD.h, hc[0], hc[1])},
             "hairback")
    slot("neck", "neck", {"neck": img("portrait_%s_neck" % k, NECK.w, NECK.h, *NECK.centre())}, "neck")
    slot("body", "body", {"body": img("portrait_%s_body" % k, BODY.w, BODY.h, pivot=[0.5, 0], x=0, y=0)}, "body")
    slot("head", "head", {"head": img("portrait_%s_head" % k, HEAD.w, HEAD.h, hc[0], hc[1])}, "head")
    for side, sx in (("l", -1), ("r", 1)):
        slot("cheek_" + side, "head", {"blush": {"type": "ellipse", "width": 46, "height": 26, "x": sx * 62,
                                                 "y": 100}}, "blush", rgba("#ff7a6a", c.get("cheek", 0.18)))
    if c.get("beard"):
        slot("beard", "head", {"beard": img("portrait_%s_beard" % k, HEAD.w, HEAD.h, hc[0], hc[1])}, "beard")
    nose_scale = f.get("nose_scale", 1.0)
    slot("nose", "head", {"nose": img("portrait_%s_nose" % k, 44 * nose_scale, 48 * nose_scale, 2, 114)}, "nose")
    mouths = ["neutral", "smile", "laugh", "frown", "angry", "sad", "o", "hmm"]
    slot("mouth", "mouth", {m: img("portrait_mouth_" + m, 120, 76) for m in mouths}, "neutral")
    if c.get("mustache"):
        slot("mustache", "mouth", {"mustache": img("portrait_%s_mustache" % k, HEAD.w, HEAD.h, hc[0],
                                                   hc[1] - 66)}, "mustache")
    if bruised_variant:
        slot("bruise", "eye_l", {"bruise": {"type": "ellipse", "width": 84, "height": 64, "y": -2}}, None,
             rgba("#6a3d8a", 0.55))
    for side in ("l", "r"):
        eyes = {}
        for e in ("open", "closed", "wide", "happy", "side"):
            eyes[e] = img("portrait_%s_eye_%s" % (k, e), EYE_W * eye_scale, EYE_H * eye_scale)
        eyes["angry"] = img("portrait_%s_eye_angry_%s" % (k, side), EYE_W * eye_scale, EYE_H * eye_scale)
        eyes["sad"] = img("portrait_%s_eye_sad_%s" % (k, side), EYE_W * eye_scale, EYE_H * eye_scale)
        slot("eye_" + side, "eye_" + side, eyes, "open")
    for side, sx in (("l", -1), ("r", 1)):
        w = (84 if c.get("old") else 72) * f.get("brow_w", 1.0)
        brow = img("portrait_%s_brow_%s" % (k, side), w, 30 * f.get("brow_h", 1.0), color=brow_col)
        slot("brow_" + side, "brow_" + side, {"brow": brow}, "brow")
    slot("hair", "head", {"hair": img("portrait_%s_hair" % k, HEAD.w, HEAD.h, hc[0], hc[1])}, "hair")
    if c.get("glasses"):
        slot("glasses", "head", {"glasses": img("portrait_%s_glasses" % k, HEAD.w, HEAD.h, hc[0], hc[1])},
             "glasses")
    if bruised_variant:
        slot("bandage", "head", {"bandage": img("portrait_bandage", 90, 56, 58, 226)}, None)
    slot("sleeve", "hand", {"sleeve": img("portrait_sleeve", 100, 150, 2, 22, pivot=[0.5, 1],
                                          color=c["shirt"] if c["body"] not in ("vest",) else c["vest"])}, None)
    slot("hand", "hand", {"hand": img("portrait_hand", 140, 152, 0, -12, pivot=[0.5, 0], color=c["skin"])}, None)
    return {"bones": bones, "slots": slots, "attachments": att,
            "animations": animations(c, bruised_variant)}


def blink(eye, times, base):
    keys = [(0, base)]
    for t in times:
        keys += [(t, "closed"), (round(t + 0.12, 2), base)]
    return {"attachment": keys_attach(*keys)}


def breathe(d, amount=0.012):
    return {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": d / 2, "x": 1 + amount / 3, "y": 1 + amount},
                      {"time": d, "x": 1, "y": 1}]}


def animations(c, bruised_variant):
    cheek = rgba("#ff7a6a", c.get("cheek", 0.18))
    red = rgba("#ff3b2a", 0.6)
    anims = {}

    def face(name, d, eyes, mouth, brows=(0, 0, 0), head=None, body_amount=0.012, blinks=(2.3,), extra=None,
             cheeks=None, head_tint=None):
        bones = {"body": breathe(d, body_amount)}
        bones["head"] = head or {"rotate": keys_rotate((0, 0), (d / 2, 1.5), (d, 0)),
                                 "translate": keys_xy((0, 0, 0), (d / 2, 0, 3), (d, 0, 0))}
        lift, tilt_l, tilt_r = brows
        if lift or tilt_l:
            bones["brow_l"] = {"translate": keys_xy((0, 0, lift), (d, 0, lift)),
                               "rotate": keys_rotate((0, tilt_l), (d, tilt_l))}
        if lift or tilt_r:
            bones["brow_r"] = {"translate": keys_xy((0, 0, lift), (d, 0, lift)),
                               "rotate": keys_rotate((0, tilt_r), (d, tilt_r))}
        slots = {}
        for side in ("l", "r"):
            e = eyes if isinstance(eyes, str) else eyes[0 if side == "l" else 1]
            slots["eye_" + side] = blink(side, blinks, e) if e not in ("closed", "happy") else {
                "attachment": keys_attach((0, e))}
        slots["mouth"] = {"attachment": keys_attach((0, mouth))} if isinstance(mouth, str) else {
            "attachment": keys_attach(*mouth)}
        if cheeks:
            for side in ("l", "r"):
                slots["cheek_" + side] = {"color": keys_colour(*cheeks)}
        if head_tint:
            slots["head"] = {"color": keys_colour(*head_tint)}
        a = {"duration": d, "bones": bones, "slots": slots}
        if extra:
            extra(a)
        anims[name] = a

    face("idle-adi", 3.0, "open", "neutral", blinks=(2.3,))
    face("idle-asabani", 3.0, ("angry", "angry"), "angry", brows=(-10, -16, 16), body_amount=0.025,
         head={"rotate": keys_rotate((0, 0), (0.12, -2.5), (0.24, 2.5), (0.36, -1.5), (0.48, 0), (1.5, 0),
                                     (1.62, -2), (1.74, 2), (1.86, 0), (3, 0)),
               "translate": keys_xy((0, 0, 0), (0.75, 0, -3), (1.5, 0, 0), (2.25, 0, -3), (3, 0, 0))},
         blinks=(2.6,),
         cheeks=[(0, red), (1.5, rgba("#ff3b2a", 0.8)), (3, red)],
         head_tint=[(0, [1, 0.9, 0.86, 1]), (1.5, [1, 0.84, 0.8, 1]), (3, [1, 0.9, 0.86, 1])])
    face("idle-narahat", 3.2, ("sad", "sad"), "sad", brows=(6, 14, -14),
         head={"rotate": keys_rotate((0, -4), (1.6, -6), (3.2, -4)),
               "translate": keys_xy((0, 0, -4), (1.6, 0, -7), (3.2, 0, -4))},
         blinks=(1.2, 2.8), cheeks=[(0, rgba("#b0a0ff", 0.12)), (3.2, rgba("#b0a0ff", 0.12))])
    bob = []
    for i in range(11):
        bob.append((round(i * 0.3, 2), 0, 7 if i % 2 else 0))
    face("idle-khande", 3.0, "happy", "laugh", brows=(8, 6, -6), body_amount=0.02,
         head={"translate": keys_xy(*bob),
               "rotate": keys_rotate((0, 0), (0.6, 3), (1.2, -1), (1.8, 3), (2.4, -1), (3, 0))},
         cheeks=[(0, rgba("#ff6a6a", 0.4)), (3, rgba("#ff6a6a", 0.4))])
    face("idle-tajob", 3.0, "wide", "o", brows=(18, 4, -4),
         head={"translate": keys_xy((0, 0, 0), (0.15, 0, 10), (0.5, 0, 6), (3, 0, 6)),
               "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.15, "x": 0.98, "y": 1.04},
                         {"time": 0.5, "x": 1, "y": 1.02}, {"time": 3, "x": 1, "y": 1.02}]},
         blinks=(2.7,))

    def thinking(a):
        a["bones"]["brow_l"] = {"translate": keys_xy((0, 0, 12), (3.4, 0, 12)),
                                "rotate": keys_rotate((0, 8), (3.4, 8))}
        a["bones"]["brow_r"] = {"translate": keys_xy((0, 0, -3), (3.4, 0, -3))}
        a["bones"]["hand"] = {"rotate": keys_rotate((0, 0), (0.4, 4), (0.8, 0), (1.2, 4), (1.6, 0), (3.4, 0)),
                              "translate": keys_xy((0, 0, 0), (0.4, 0, 4), (0.8, 0, 0), (1.2, 0, 4), (1.6, 0, 0))}
        a["slots"]["hand"] = {"attachment": keys_attach((0, "hand"))}
        a["slots"]["sleeve"] = {"attachment": keys_attach((0, "sleeve"))}

    face("idle-fekr", 3.4, "side", "hmm",
         head={"rotate": keys_rotate((0, 6), (1.7, 8), (3.4, 6)), "translate": keys_xy((0, 0, 0), (3.4, 0, 0))},
         blinks=(2.9,), extra=thinking)
    face("idle-adi-1", 4.0, "open", [(0, "smile"), (2.6, "neutral"), (3.4, "smile")],
         head={"rotate": keys_rotate((0, 0), (1.0, -3), (2.0, -3), (3.0, 2), (4.0, 0)),
               "translate": keys_xy((0, 0, 0), (2, 0, 4), (4, 0, 0))},
         blinks=(0.8, 3.2), body_amount=0.01)
    if bruised_variant:
        def bruised(a):
            a["slots"]["bruise"] = {"attachment": keys_attach((0, "bruise"))}
            a["slots"]["bandage"] = {"attachment": keys_attach((0, "bandage"))}
            a["slots"]["eye_l"] = {"attachment": keys_attach((0, "closed"))}

        face("idle-adi-2", 3.4, ("closed", "sad"), "sad", brows=(4, 10, -10),
             head={"rotate": keys_rotate((0, -3), (1.7, -5), (3.4, -3)),
                   "translate": keys_xy((0, 0, -3), (1.7, 0, -5), (3.4, 0, -3))},
             blinks=(2.5,), extra=bruised, cheeks=[(0, rgba("#ff5a4a", 0.35)), (3.4, rgba("#ff5a4a", 0.35))])
    else:
        face("idle-adi-2", 3.6, ["open", "open"], [(0, "neutral"), (1.2, "smile"), (3.0, "neutral")],
             head={"rotate": keys_rotate((0, 0), (0.6, -2), (1.2, 2), (1.8, -1), (2.4, 0), (3.6, 0)),
                   "translate": keys_xy((0, 0, 0), (0.6, 0, -5), (1.2, 0, 0), (1.8, 0, -4), (2.4, 0, 0))},
             blinks=(2.0, 3.2))
    _ = cheek
    return anims


def main():
    shared_parts()
    for name, c in SPEAKERS.items():
        write_parts(c)
        write_skeleton(name, skeleton(c, bruised_variant=(c["key"] == "esmal")))


if __name__ == "__main__":
    main()
