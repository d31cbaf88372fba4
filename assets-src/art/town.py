"""The town: sky and far layers, house facades, shops, street furniture, interiors, markers, the
taxi, the menu and end pictures, the on-screen skin and the quest pictures.

World drawings use 100 design units to a world unit and are rasterised at 120 pixels to a world
unit (a 5-unit house is 600 pixels tall). SVG coordinates here are plain y-down.
"""

import math
import random

from common import INK, shade, stroke, svg_doc, write_svg

PPU = 1.2          # output pixels per design unit (120 per world unit)
FA = 'font-family="Vazirmatn" font-weight="bold" text-anchor="middle" direction="rtl"'
SIZES = {}         # image name -> (width, height) in world units, for the scene script


def world(name, w, h, body, ppu=PPU):
    """A drawing of w x h world units; `body` in design units (100 per world unit)."""
    SIZES[name] = (w, h)
    write_svg(name, svg_doc(w * 100, h * 100, body, px_width=w * 100 * ppu, px_height=h * 100 * ppu))


def S(w=5):
    return stroke(w)


# ----------------------------------------------------------------------------------------------
# Facade pieces.

def brick_pattern(pid, colour, w=40, h=18):
    dark = shade(colour, 0.82)
    return ('<pattern id="%s" width="%d" height="%d" patternUnits="userSpaceOnUse">'
            '<rect width="%d" height="%d" fill="%s"/>'
            '<path d="M0,%g H%d M0,%g H%d M%g,0 V%g M%g,%g V%g M0,%g V%g" stroke="%s" stroke-width="2.5"/>'
            '</pattern>') % (pid, w, h * 2, w, h * 2, colour, h - 1, w, 2 * h - 1, w, w / 2, h - 1, 0, h, 2 * h - 1,
                             0, h - 1, dark)


def tile_band(x, y, w, h, colours=("#2f7fa8", "#f2d7a0", "#3aa6a0")):
    n = max(1, int(w // h))
    step = w / n
    out = ['<rect x="%g" y="%g" width="%g" height="%g" fill="%s" %s/>' % (x, y, w, h, colours[1], S(3.5))]
    for i in range(n):
        cx, cy = x + step * (i + 0.5), y + h / 2
        r = h * 0.38
        out.append('<path d="M%g,%g L%g,%g L%g,%g L%g,%g Z" fill="%s"/>' % (
            cx, cy - r, cx + r, cy, cx, cy + r, cx - r, cy, colours[0]))
        out.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r * 0.35, colours[2]))
    return "".join(out)


def arched_window(x, y, w, h, frame="#3aa6a0", glass="#ffe6a0", lit=True, grille=True, shutters=None):
    r = w / 2
    d = "M%g,%g V%g A%g,%g 0 0 1 %g,%g V%g Z" % (x, y + h, y + r, r, r, x + w, y + r, y + h)
    out = []
    if shutters:
        out.append('<rect x="%g" y="%g" width="%g" height="%g" rx="4" fill="%s" %s/>' % (
            x - w * 0.45, y + r * 0.5, w * 0.42, h - r * 0.5, shutters, S(4)))
        out.append('<rect x="%g" y="%g" width="%g" height="%g" rx="4" fill="%s" %s/>' % (
            x + w * 1.03, y + r * 0.5, w * 0.42, h - r * 0.5, shutters, S(4)))
        for k in range(4):
            yy = y + r * 0.5 + (h - r * 0.5) * (k + 0.6) / 4.4
            for xx in (x - w * 0.4, x + w * 1.08):
                out.append('<path d="M%g,%g h%g" stroke="%s" stroke-width="3"/>' % (xx, yy, w * 0.32,
                                                                                  shade(shutters, 0.7)))
    out.append('<path d="%s" fill="%s" %s/>' % (d, frame, S(5)))
    inset = 7
    d2 = "M%g,%g V%g A%g,%g 0 0 1 %g,%g V%g Z" % (x + inset, y + h - inset, y + r, r - inset, r - inset,
                                                   x + w - inset, y + r, y + h - inset)
    out.append('<path d="%s" fill="%s"/>' % (d2, glass if lit else "#9fc9dc"))
    out.append('<path d="M%g,%g q%g,%g %g,%g" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.55"/>' % (
        x + w * 0.25, y + h * 0.7, w * 0.05, -h * 0.3, w * 0.2, -h * 0.45))
    if grille:
        out.append('<path d="M%g,%g V%g M%g,%g H%g" stroke="%s" stroke-width="4"/>' % (
            x + w / 2, y + inset, y + h - inset, x + inset, y + r + (h - r) * 0.35, x + w - inset, shade(frame, 0.7)))
    out.append('<rect x="%g" y="%g" width="%g" height="10" rx="3" fill="%s" %s/>' % (
        x - 8, y + h - 2, w + 16, "#e8d2a6", S(3.5)))
    return "".join(out)


def flowerpot(x, y, s=1.0):
    out = ['<path d="M%g,%g L%g,%g L%g,%g L%g,%g Z" fill="#c9673a" %s/>' % (
        x - 22 * s, y - 30 * s, x + 22 * s, y - 30 * s, x + 16 * s, y, x - 16 * s, y, S(3.5))]
    rnd = random.Random(int(x * 7 + y))
    for k in range(5):
        lx = x + (k - 2) * 9 * s
        out.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % (
            lx, y - 38 * s - rnd.uniform(0, 8) * s, 10 * s, 7 * s, "#4f8f3a", S(2.5)))
    for k in range(3):
        fx = x + (k - 1) * 14 * s
        fy = y - 52 * s - rnd.uniform(0, 10) * s
        out.append('<circle cx="%g" cy="%g" r="%g" fill="#e0443a" %s/>' % (fx, fy, 8 * s, S(2.5)))
        out.append('<circle cx="%g" cy="%g" r="%g" fill="#ff8a70"/>' % (fx - 2 * s, fy - 2 * s, 3 * s))
    return "".join(out)


def wooden_door(x, y, w, h, colour="#8a5232", arched=True, knockers=True):
    r = w / 2 if arched else 8
    if arched:
        d = "M%g,%g V%g A%g,%g 0 0 1 %g,%g V%g Z" % (x, y + h, y + r, r, r, x + w, y + r, y + h)
    else:
        d = "M%g,%g V%g H%g V%g Z" % (x, y + h, y, x + w, y + h)
    out = ['<path d="%s" fill="%s" %s/>' % (d, colour, S(6))]
    out.append('<path d="M%g,%g V%g" stroke="%s" stroke-width="5"/>' % (x + w / 2, y + (r if arched else 0),
                                                                        y + h, shade(colour, 0.65)))
    for k in range(2):
        for side in (0, 1):
            px = x + 12 + side * w / 2
            py = y + (r if arched else 12) + 14 + k * (h - r - 30) / 2
            out.append('<rect x="%g" y="%g" width="%g" height="%g" rx="5" fill="none" stroke="%s" '
                       'stroke-width="4"/>' % (px, py, w / 2 - 24, (h - r - 50) / 2, shade(colour, 0.7)))
    for k in range(6):
        for side in (0, 1):
            out.append('<circle cx="%g" cy="%g" r="3" fill="#f2b632"/>' % (
                x + 8 + side * (w - 16), y + (r if arched else 10) + 10 + k * (h - r - 20) / 5))
    if knockers:
        for dx in (-14, 14):
            out.append('<circle cx="%g" cy="%g" r="7" fill="none" stroke="#f2b632" stroke-width="4"/>' % (
                x + w / 2 + dx, y + h * 0.55))
    out.append('<rect x="%g" y="%g" width="%g" height="12" fill="#d8c4a0" %s/>' % (x - 14, y + h - 6, w + 28, S(3.5)))
    return "".join(out)


# ----------------------------------------------------------------------------------------------
# Houses.

HOUSES = [
    # wall, trim, door, window frame, variant features
    dict(wall="#c9784f", brick=True, door="#6b3f24", frame="#3aa6a0", roof="parapet", w=5.4, h=5.4),
    dict(wall="#f3dcb8", door="#2f7fa8", frame="#8a5232", roof="dome", w=6.0, h=6.0, shutters="#3d7c47"),
    dict(wall="#e8b27a", brick=True, door="#8a5232", frame="#2f7fa8", roof="badgir", w=6.2, h=6.2),
    dict(wall="#e6dcc0", door="#a83232", frame="#3aa6a0", roof="balcony", w=5.6, h=5.8),
    dict(wall="#d9a07a", brick=True, door="#3d7c47", frame="#f2d7a0", roof="parapet", w=6.4, h=5.2, tiles=True),
    dict(wall="#f0c9a0", door="#6b3f24", frame="#a83232", roof="dish", w=5.6, h=5.6, shutters="#2f7fa8"),
    dict(wall="#c98e6a", brick=True, door="#2f5f8a", frame="#f2b632", roof="dome", w=6.0, h=6.2),
    dict(wall="#f2d7a0", door="#8a5232", frame="#3d7c47", roof="balcony", w=6.6, h=5.6, tiles=True),
    dict(wall="#e0a884", brick=True, door="#6b3f24", frame="#3aa6a0", roof="badgir", w=5.4, h=6.4),
    dict(wall="#ecd6c0", door="#c0603a", frame="#2f7fa8", roof="dish", w=6.2, h=5.4, shutters="#a83232"),
    dict(wall="#b86a48", brick=True, door="#3d7c47", frame="#f2d7a0", roof="parapet", w=5.8, h=6.0, tiles=True),
    dict(wall="#f6e2c6", door="#2f7fa8", frame="#c0603a", roof="dome", w=6.4, h=5.8, shutters="#8a5232"),
]


def house_svg(i, d, number):
    W, H = d["w"] * 100, d["h"] * 100
    rnd = random.Random(i * 31 + 5)
    body_top = 120 if d["roof"] in ("dome", "badgir", "dish") else 60
    out = ["<defs>%s</defs>" % brick_pattern("br%d" % i, d["wall"])]
    wall_fill = "url(#br%d)" % i if d.get("brick") else d["wall"]
    # roof features behind the wall top
    if d["roof"] == "dome":
        cx = W * (0.3 if i % 2 else 0.7)
        out.append('<rect x="%g" y="%g" width="70" height="40" fill="%s" %s/>' % (cx - 35, body_top - 36, d["wall"], S(5)))
        out.append('<path d="M%g,%g A55,60 0 0 1 %g,%g Z" fill="%s" %s/>' % (
            cx - 55, body_top - 30, cx + 55, body_top - 30, "#3aa6a0", S(5)))
        out.append('<path d="M%g,%g V%g" stroke="%s" stroke-width="5"/><circle cx="%g" cy="%g" r="7" fill="#f2b632" %s/>' % (
            cx, body_top - 90, body_top - 108, INK, cx, body_top - 110, S(3)))
        out.append('<path d="M%g,%g q20,-40 40,-50" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.4"/>' % (
            cx - 38, body_top - 36))
    if d["roof"] == "badgir":
        bx = W * (0.72 if i % 2 else 0.22)
        out.append('<rect x="%g" y="%g" width="64" height="110" fill="%s" %s/>' % (bx - 32, body_top - 100,
                                                                                   shade(d["wall"], 0.95), S(5)))
        for k in range(3):
            out.append('<rect x="%g" y="%g" width="12" height="56" rx="5" fill="%s"/>' % (
                bx - 26 + k * 20, body_top - 88, shade(d["wall"], 0.55)))
        out.append('<rect x="%g" y="%g" width="76" height="14" fill="%s" %s/>' % (bx - 38, body_top - 108,
                                                                                  "#e8d2a6", S(4)))
    # the wall
    out.append('<rect x="6" y="%g" width="%g" height="%g" fill="%s" %s/>' % (body_top, W - 12, H - body_top - 4,
                                                                            wall_fill, S(6)))
    out.append('<rect x="6" y="%g" width="%g" height="%g" fill="#000000" opacity="0.08"/>' % (
        H - 70, W - 12, 66))
    # cornice
    out.append('<rect x="0" y="%g" width="%g" height="22" rx="4" fill="#e8d2a6" %s/>' % (body_top - 6, W, S(5)))
    if d.get("tiles"):
        out.append(tile_band(20, body_top + 24, W - 40, 26))
    if d["roof"] == "dish":
        dx = W * 0.78
        out.append('<path d="M%g,%g V%g" stroke="%s" stroke-width="5"/>' % (dx, body_top - 6, body_top - 40, INK))
        out.append('<ellipse cx="%g" cy="%g" rx="30" ry="22" fill="#e8e8e8" %s transform="rotate(-25 %g %g)"/>' % (
            dx, body_top - 50, S(4), dx, body_top - 50))
        out.append('<rect x="%g" y="%g" width="40" height="28" fill="#dcdcdc" %s/>' % (W * 0.2, body_top - 34, S(4)))
    # door
    dw, dh = 120, 230
    door_x = W * (0.64 if i % 3 == 0 else (0.24 if i % 3 == 1 else 0.5)) - dw / 2
    door_x = max(30, min(W - dw - 30, door_x))
    door_y = H - dh - 8
    out.append('<path d="M%g,%g V%g A%g,%g 0 0 1 %g,%g V%g Z" fill="#e8d2a6" %s/>' % (
        door_x - 18, H - 8, door_y + dw / 2, dw / 2 + 18, dw / 2 + 18, door_x + dw + 18, door_y + dw / 2, H - 8,
        S(5)))
    out.append(wooden_door(door_x, door_y, dw, dh, d["door"]))
    # lamp by the door
    out.append('<rect x="%g" y="%g" width="18" height="28" rx="5" fill="#ffe6a0" %s/>' % (
        door_x + dw + 26, door_y + 30, S(3.5)))
    # windows: ground floor beside the door, upper floor across
    wy_up = body_top + (70 if d.get("tiles") else 40)
    n_up = 2 if W < 600 else 3
    ww = 80
    for k in range(n_up):
        wx = W * (k + 0.5) / n_up - ww / 2
        out.append(arched_window(wx, wy_up, ww, 120, d["frame"], lit=rnd.random() < 0.5, shutters=d.get("shutters")
                                 if k % 2 == 0 else None))
        out.append(flowerpot(wx + ww / 2, wy_up + 128, 0.9))
    if d["roof"] == "balcony":
        by = wy_up + 124
        out.append('<rect x="%g" y="%g" width="%g" height="14" fill="#8a5232" %s/>' % (W * 0.12, by, W * 0.76, S(4)))
        out.append('<rect x="%g" y="%g" width="%g" height="56" fill="none" stroke="%s" stroke-width="4"/>' % (
            W * 0.12, by - 56, W * 0.76, INK))
        for k in range(14):
            x = W * 0.12 + W * 0.76 * k / 13
            out.append('<path d="M%g,%g V%g" stroke="%s" stroke-width="4"/>' % (x, by - 56, by, INK))
    side_x = door_x - 140 if door_x > 200 else door_x + dw + 70
    if 20 < side_x < W - 120:
        out.append(arched_window(side_x, H - 250, 90, 130, d["frame"], lit=True))
    # pot by the door
    out.append(flowerpot(door_x - 40 if door_x > 60 else door_x + dw + 50, H - 10, 1.2))
    # top edge ornaments
    if d["roof"] == "parapet":
        for k in range(int(W // 50)):
            out.append('<rect x="%g" y="%g" width="26" height="20" fill="%s" %s/>' % (
                12 + k * 50, body_top - 24, "#e8d2a6", S(3.5)))
    # plaster cracks and a house number plate
    out.append('<rect x="%g" y="%g" width="40" height="24" rx="4" fill="#2f7fa8" %s/>' % (door_x + dw / 2 - 20,
                                                                                    door_y - 40, S(3)))
    out.append('<text x="%g" y="%g" font-family="Vazirmatn" font-size="18" font-weight="bold" fill="#ffffff" '
               'text-anchor="middle">%s</text>' % (door_x + dw / 2, door_y - 22, persian_digits(number)))
    return "\n".join(out)


# Houses along the street, left to right; the designs repeat, the numbers on their plates do not.
STREET_HOUSES = 18


def persian_digits(number):
    return "".join(chr(0x06F0 + int(c)) for c in str(number))


def house(n):
    """House n of the street: design n mod the designs, number 2(n + 1) on its plate."""
    i = n % len(HOUSES)
    d = HOUSES[i]
    world("house_%02d" % (n + 1), d["w"], d["h"], house_svg(i, d, 2 * (n + 1)))


# ----------------------------------------------------------------------------------------------
# Special buildings.

def sign(x, y, w, h, text, colour, size, fg="#ffe9a8"):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>'
            '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="none" stroke="#f2b632" stroke-width="4"/>'
            '<text x="%g" y="%g" %s font-size="%g" fill="%s">%s</text>') % (
        x, y, w, h, h / 4, colour, S(6), x + 10, y + 10, w - 20, h - 20, h / 5, x + w / 2, y + h * 0.68, FA, size,
        fg, text)


def awning(x, y, w, h, a="#3d7c47", b="#fff3dc"):
    n = int(w // 50)
    step = w / n
    out = []
    for k in range(n):
        out.append('<path d="M%g,%g H%g L%g,%g Q%g,%g %g,%g Z" fill="%s"/>' % (
            x + k * step, y, x + (k + 1) * step, x + (k + 1) * step + 6, y + h, x + (k + 0.5) * step, y + h + 18,
            x + k * step - 6 if k else x - 6, y + h, a if k % 2 == 0 else b))
    out.append('<path d="M%g,%g H%g L%g,%g H%g Z" fill="none" %s/>' % (x, y, x + w, x + w + 6, y + h, x - 6, S(5)))
    return "".join(out)


def crate(x, y, fruit):
    out = ['<rect x="%g" y="%g" width="90" height="50" rx="4" fill="#c9a06a" %s/>' % (x, y, S(4)),
           '<path d="M%g,%g H%g" stroke="%s" stroke-width="3"/>' % (x + 6, y + 25, x + 84, "#8a6a40")]
    for k in range(5):
        out.append('<circle cx="%g" cy="%g" r="13" fill="%s" %s/>' % (x + 12 + k * 16.5, y - 4 - (k % 2) * 6, fruit,
                                                                     S(3)))
    return "".join(out)


def grocery():
    W, H = 800, 600
    o = ['<rect x="6" y="80" width="788" height="516" fill="#fbe3c0" %s/>' % S(6),
         '<rect x="0" y="72" width="800" height="22" rx="4" fill="#e8d2a6" %s/>' % S(5),
         sign(150, 110, 500, 110, "بقالی میرزا", "#2f5f37", 68),
         awning(40, 240, 720, 70),
         '<rect x="70" y="330" width="420" height="250" fill="#fff6e0" %s/>' % S(6)]
    # shelves with jars and boxes inside the window
    for r in range(3):
        y = 380 + r * 70
        o.append('<rect x="80" y="%g" width="400" height="8" fill="#8a5232"/>' % y)
        for k in range(8):
            c = ["#e0443a", "#f2b632", "#3aa6a0", "#8e5ea2", "#3d7c47"][(k + r) % 5]
            o.append('<rect x="%g" y="%g" width="34" height="44" rx="6" fill="%s" %s/>' % (90 + k * 48, y - 44, c, S(3)))
    o.append('<path d="M80,340 L200,340 L120,560 Z" fill="#ffffff" opacity="0.3"/>')
    o.append(wooden_door(540, 340, 150, 250, "#3d7c47", arched=False, knockers=False))
    o.append('<rect x="560" y="360" width="110" height="110" fill="#ffe6a0" %s/>' % S(4))
    o.append(crate(60, 540, "#e0443a") + crate(170, 540, "#f2b632") + crate(280, 540, "#4f8f3a"))
    o.append(crate(700, 540, "#ff9a3a"))
    world("shop_grocery", W / 100, H / 100, "\n".join(o))


def cafe():
    W, H = 800, 600
    o = ['<rect x="6" y="80" width="788" height="516" fill="#e9cfae" %s/>' % S(6),
         '<rect x="0" y="72" width="800" height="22" rx="4" fill="#e8d2a6" %s/>' % S(5),
         tile_band(20, 100, 760, 34),
         sign(170, 150, 460, 100, "قهوه‌خانه", "#5a2e1a", 64)]
    # big arch with a warm inside
    o.append('<path d="M250,596 V380 A150,150 0 0 1 550,380 V596 Z" fill="#e8d2a6" %s/>' % S(6))
    o.append('<path d="M272,596 V382 A128,128 0 0 1 528,382 V596 Z" fill="#7a3e2a" %s/>' % S(4))
    o.append('<path d="M290,596 V390 A110,110 0 0 1 510,390 V596 Z" fill="#ffcf7a"/>')
    # samovar inside the arch
    o.append(samovar_body(400, 470, 0.9))
    o.append('<rect x="300" y="560" width="200" height="30" fill="#8a5232" %s/>' % S(4))
    for x in (80, 600):
        o.append(arched_window(x, 300, 120, 170, "#3aa6a0", lit=True))
    # bench outside with tea glasses
    o.append('<rect x="40" y="530" width="170" height="20" rx="5" fill="#8a5232" %s/>' % S(4))
    o.append('<rect x="50" y="548" width="14" height="44" fill="#6b3f24" %s/><rect x="186" y="548" width="14" '
             'height="44" fill="#6b3f24" %s/>' % (S(3), S(3)))
    o.append('<rect x="60" y="500" width="130" height="30" fill="#a83232" %s/>' % S(3))
    o.append(tea_glass(110, 500, 0.8) + tea_glass(150, 500, 0.8))
    o.append(flowerpot(700, 596, 1.3) + flowerpot(610, 596, 1.0))
    world("shop_cafe", W / 100, H / 100, "\n".join(o))


def carpets():
    W, H = 1000, 620
    o = ['<rect x="6" y="90" width="988" height="526" fill="#f0c987" %s/>' % S(6),
         '<rect x="0" y="80" width="1000" height="22" rx="4" fill="#e8d2a6" %s/>' % S(5),
         sign(230, 110, 540, 110, "فرش‌فروشی", "#6b1f28", 68)]
    for k, x in enumerate((60, 650)):
        o.append('<path d="M%g,616 V330 A150,150 0 0 1 %g,330 V616 Z" fill="#e8d2a6" %s/>' % (x, x + 290, S(5)))
        o.append('<path d="M%g,616 V334 A130,130 0 0 1 %g,334 V616 Z" fill="#5a2e1a"/>' % (x + 20, x + 270))
    # hanging carpets
    for k, (x, c1, c2) in enumerate(((90, "#a83232", "#2f5f8a"), (200, "#2f5f8a", "#f2b632"), (680, "#8c2f39", "#f2d7a0"),
                                     (790, "#3d7c47", "#e0443a"))):
        o.append(carpet_rect(x, 300, 110, 250, c1, c2))
    o.append(wooden_door(430, 360, 140, 250, "#6b3f24"))
    # rolled carpets leaning at the door
    for k, c in enumerate(("#a83232", "#2f5f8a", "#8e5ea2")):
        o.append('<rect x="%g" y="%g" width="34" height="200" rx="16" fill="%s" %s transform="rotate(%g %g 610)"/>' % (
            585 + k * 26, 410, c, S(4), -6 + k * 4, 600 + k * 26))
    world("shop_carpet", W / 100, H / 100, "\n".join(o))


def carpet_rect(x, y, w, h, c1, c2):
    o = ['<rect x="%g" y="%g" width="%g" height="%g" fill="%s" %s/>' % (x, y, w, h, c1, S(4)),
         '<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="%s" stroke-width="6"/>' % (
             x + 10, y + 10, w - 20, h - 20, c2),
         '<path d="M%g,%g L%g,%g L%g,%g L%g,%g Z" fill="%s" %s/>' % (
             x + w / 2, y + 30, x + w - 24, y + h / 2, x + w / 2, y + h - 30, x + 24, y + h / 2, c2, S(2.5)),
         '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x + w / 2, y + h / 2, w * 0.12, c1)]
    for k in range(int(w // 10)):
        o.append('<path d="M%g,%g v12" stroke="#f2d7a0" stroke-width="3"/>' % (x + 5 + k * 10, y + h))
    return "".join(o)


def police():
    W, H = 1000, 640
    o = ['<rect x="6" y="100" width="988" height="536" fill="#cfd8e3" %s/>' % S(6),
         '<rect x="0" y="90" width="1000" height="24" rx="4" fill="#eef2f6" %s/>' % S(5),
         sign(280, 130, 440, 110, "کلانتری", "#22364f", 70, fg="#ffffff"),
         '<rect x="470" y="40" width="60" height="56" rx="10" fill="#2f7fa8" %s/>' % S(5),
         '<rect x="484" y="52" width="32" height="30" rx="8" fill="#9fd6ff"/>']
    for x in (60, 200, 700, 840):
        o.append('<rect x="%g" y="300" width="100" height="140" rx="8" fill="#ffffff" %s/>' % (x, S(5)))
        o.append('<rect x="%g" y="310" width="80" height="120" fill="#bfe3f5"/>' % (x + 10))
        o.append('<path d="M%g,300 V440 M%g,370 H%g" stroke="%s" stroke-width="4"/>' % (x + 50, x, x + 100, "#8aa0b8"))
    o.append('<rect x="380" y="290" width="240" height="20" fill="#22364f" %s/>' % S(4))
    o.append('<rect x="400" y="380" width="200" height="250" fill="#2f4a6b" %s/>' % S(6))
    o.append('<rect x="410" y="390" width="85" height="160" fill="#bfe3f5"/><rect x="505" y="390" width="85" '
             'height="160" fill="#bfe3f5"/>')
    o.append('<path d="M500,380 V630" stroke="%s" stroke-width="5"/>' % INK)
    # badge emblem
    star = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 34 if k % 2 == 0 else 15
        star.append("%g,%g" % (500 + math.cos(a) * r, 345 + math.sin(a) * r * 0.85))
    o.append('<circle cx="500" cy="344" r="34" fill="#f2b632" %s/>' % S(4))
    o.append('<polygon points="%s" fill="#22364f"/>' % " ".join(star))
    o.append('<rect x="360" y="610" width="280" height="26" fill="#b0b8c4" %s/>' % S(4))
    o.append(flowerpot(330, 630, 1.2) + flowerpot(670, 630, 1.2))
    world("police_station", W / 100, H / 100, "\n".join(o))


def terminal():
    W, H = 900, 560
    o = ['<rect x="6" y="120" width="888" height="436" fill="#e0e0d0" %s/>' % S(6),
         '<path d="M0,130 L450,60 L900,130 Z" fill="#5b5b5b" %s/>' % S(6),
         sign(250, 140, 400, 100, "ترمینال", "#3a3a3a", 64, fg="#ffd27a")]
    for k in range(6):
        x = 40 + k * 140
        o.append('<rect x="%g" y="270" width="120" height="230" fill="#bfe3f5" %s/>' % (x, S(5)))
        o.append('<path d="M%g,270 V500" stroke="#8aa0b8" stroke-width="4"/>' % (x + 60))
        o.append('<path d="M%g,300 L%g,280" stroke="#ffffff" stroke-width="8" opacity="0.6"/>' % (x + 14, x + 44))
    # bus icon
    o.append('<rect x="390" y="300" width="120" height="80" rx="14" fill="#f2b632" %s/>' % S(4))
    o.append('<rect x="402" y="312" width="96" height="34" rx="6" fill="#ffffff"/>')
    o.append('<circle cx="420" cy="384" r="12" fill="#2b2b2b"/><circle cx="480" cy="384" r="12" fill="#2b2b2b"/>')
    o.append('<rect x="0" y="500" width="900" height="56" fill="#b8b8a8" %s/>' % S(4))
    world("terminal", W / 100, H / 100, "\n".join(o))


def home():
    W, H = 640, 640
    o = ['<defs>%s</defs>' % brick_pattern("hb", "#e8b27a"),
         '<rect x="6" y="100" width="628" height="536" fill="url(#hb)" %s/>' % S(6),
         '<rect x="0" y="90" width="640" height="24" rx="4" fill="#e8d2a6" %s/>' % S(5),
         tile_band(30, 124, 580, 30),
         '<path d="M160,636 V390 A120,120 0 0 1 480,390 V636 Z" fill="#f3dcb8" %s/>' % S(6),
         wooden_door(250, 400, 140, 230, "#2f7fa8"),
         arched_window(60, 200, 110, 150, "#3aa6a0", lit=True, shutters=None),
         arched_window(470, 200, 110, 150, "#3aa6a0", lit=True),
         '<path d="M70,210 Q115,260 70,340 M160,210 Q115,260 160,340" fill="#e0443a" opacity="0.5"/>',
         flowerpot(115, 362, 1.0), flowerpot(525, 362, 1.0), flowerpot(120, 636, 1.3), flowerpot(520, 636, 1.3),
         # a blue tile over the arch, with nothing on it that looks like a control
         '<rect x="292" y="196" width="56" height="40" rx="6" fill="#2f7fa8" %s/>' % S(4),
         '<path d="M320,203 L334,216 L320,229 L306,216 Z" fill="#f3dcb8"/>']
    world("home_kavel", W / 100, H / 100, "\n".join(o))


def apprentice_spot():
    W, H = 220, 170
    o = ['<rect x="20" y="70" width="180" height="90" rx="8" fill="#c9a06a" %s/>' % S(5),
         '<path d="M20,100 H200 M20,130 H200" stroke="#8a6a40" stroke-width="4"/>',
         '<rect x="10" y="50" width="200" height="26" rx="8" fill="#8a5232" %s/>' % S(5)]
    for k, c in enumerate(("#e0443a", "#f2b632", "#4f8f3a", "#ff9a3a", "#e0443a")):
        o.append('<circle cx="%g" cy="%g" r="16" fill="%s" %s/>' % (45 + k * 33, 40 - (k % 2) * 8, c, S(3)))
    o.append('<rect x="60" y="156" width="20" height="12" fill="#6b3f24"/><rect x="140" y="156" width="20" '
             'height="12" fill="#6b3f24"/>')
    world("apprentice_spot", W / 100, H / 100, "\n".join(o))


def promo_board(n, colour, icon):
    W, H = 260, 340
    o = ['<rect x="120" y="150" width="20" height="186" fill="#6b3f24" %s/>' % S(4),
         '<rect x="10" y="10" width="240" height="180" rx="22" fill="%s" %s/>' % (colour, S(6)),
         '<rect x="26" y="26" width="208" height="148" rx="14" fill="#fff3dc" %s/>' % S(4),
         icon,
         '<path d="M90,336 L170,336" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % INK]
    world("promo_board_%d" % n, W / 100, H / 100, "\n".join(o))


def quest_marker():
    W, H = 160, 160
    o = ['<defs><radialGradient id="g"><stop offset="0" stop-color="#fff3a0" stop-opacity="0.95"/>'
         '<stop offset="0.5" stop-color="#ffd24a" stop-opacity="0.5"/><stop offset="1" stop-color="#ffb400" '
         'stop-opacity="0"/></radialGradient></defs>',
         '<circle cx="80" cy="80" r="78" fill="url(#g)"/>']
    star = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 52 if k % 2 == 0 else 24
        star.append("%g,%g" % (80 + math.cos(a) * r, 84 + math.sin(a) * r))
    o.append('<polygon points="%s" fill="#ffc21a" %s/>' % (" ".join(star), S(6)))
    o.append('<path d="M80,58 V92" stroke="%s" stroke-width="10" stroke-linecap="round"/>'
             '<circle cx="80" cy="106" r="6" fill="%s"/>' % (INK, INK))
    world("quest_marker", W / 100, H / 100, "\n".join(o))
    W, H = 160, 460
    world("quest_beam", W / 100, H / 100, (
        '<defs><linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffd76a" '
        'stop-opacity="0"/><stop offset="0.6" stop-color="#ffd76a" stop-opacity="0.45"/><stop offset="1" '
        'stop-color="#ffe9a0" stop-opacity="0.7"/></linearGradient></defs>'
        '<path d="M40,0 H120 L150,460 H10 Z" fill="url(#b)"/>'
        '<ellipse cx="80" cy="446" rx="72" ry="12" fill="#ffe9a0" opacity="0.8"/>'))


def work_marker():
    """The badge that floats over Mirza's shop (and marks the town's shop button): an apron with a
    coin on the shop's green."""
    W, H = 140, 140
    o = ['<circle cx="70" cy="73" r="64" fill="#2f5f37"/>',
         '<circle cx="70" cy="69" r="64" fill="#3d7c47" %s/>' % S(6),
         '<circle cx="70" cy="69" r="52" fill="none" stroke="#f2b632" stroke-width="4"/>',
         '<path d="M54,46 Q70,22 86,46" fill="none" stroke="#fff3dc" stroke-width="7" stroke-linecap="round"/>',
         '<path d="M40,66 L26,74 M100,66 L114,74" stroke="#fff3dc" stroke-width="6" stroke-linecap="round"/>',
         '<path d="M54,44 H86 L88,64 L100,66 L96,106 Q70,114 44,106 L40,66 L52,64 Z" fill="#fff3dc" %s/>' % S(4),
         '<rect x="58" y="78" width="24" height="16" rx="4" fill="#f3dcb8" %s/>' % S(3),
         '<circle cx="100" cy="100" r="19" fill="#b8860b"/>',
         '<circle cx="100" cy="97" r="19" fill="#ffcc33" %s/>' % S(4),
         '<circle cx="100" cy="97" r="10" fill="none" stroke="#e0a020" stroke-width="4"/>']
    world("work_marker", W / 100, H / 100, "\n".join(o))


def trigger_marker():
    W, H = 140, 150
    o = ['<path d="M20,10 H120 A14,14 0 0 1 134,24 V100 A14,14 0 0 1 120,114 H82 L70,140 L58,114 H20 '
         'A14,14 0 0 1 6,100 V24 A14,14 0 0 1 20,10 Z" fill="#fff6e8" %s/>' % S(6),
         # phone handset
         '<path d="M40,72 C34,58 34,48 44,40 L54,50 C50,56 52,62 58,70 C64,76 70,78 76,74 L86,84 C78,94 66,92 '
         '54,84 C48,80 44,76 40,72 Z" fill="#c0392b" %s/>' % S(4.5),
         '<path d="M88,38 Q100,44 102,58 M92,24 Q114,34 116,58" fill="none" stroke="#c0392b" stroke-width="6" '
         'stroke-linecap="round"/>']
    world("trigger_phone", W / 100, H / 100, "\n".join(o))
    # The same bubble for a talk face to face: three dots of speech instead of the handset.
    o = o[:1] + ['<circle cx="%d" cy="62" r="11" fill="#c0392b" %s/>' % (x, S(3)) for x in (44, 70, 96)]
    world("trigger_talk", W / 100, H / 100, "\n".join(o))


def taxi():
    W, H = 520, 230
    body = ('M14,190 C6,180 8,150 22,142 L110,132 L160,62 C166,54 176,50 188,50 L330,50 C344,50 354,56 362,66 '
            'L410,130 L496,140 C512,144 516,170 510,190 Z')
    o = ['<path d="%s" fill="#f2c230" %s/>' % (body, S(6)),
         '<path d="M170,124 L204,66 L262,66 L262,124 Z" fill="#bfe3f5" %s/>' % S(5),
         '<path d="M276,124 L276,66 L330,66 C338,66 344,70 348,76 L384,124 Z" fill="#bfe3f5" %s/>' % S(5),
         '<path d="M14,158 H510" stroke="#2b2b2b" stroke-width="14"/>',
         '<g fill="#2b2b2b">%s</g>' % "".join('<rect x="%d" y="151" width="14" height="7"/>' % x for x in range(20, 500, 28)),
         '<path d="M268,130 V186" stroke="%s" stroke-width="4"/>' % shade("#f2c230", 0.6),
         '<rect x="210" y="22" width="100" height="30" rx="8" fill="#2b2b2b" %s/>' % S(4),
         '<text x="260" y="45" %s font-size="22" fill="#ffd24a">تاکسی</text>' % FA,
         '<rect x="494" y="150" width="20" height="16" rx="4" fill="#fff3a0" %s/>' % S(3),
         '<rect x="6" y="150" width="14" height="16" rx="4" fill="#e0443a" %s/>' % S(3)]
    for x in (120, 410):
        o.append('<path d="M%g,190 A52,52 0 0 1 %g,190 Z" fill="%s"/>' % (x - 52, x + 52, INK))
        o.append('<circle cx="%g" cy="190" r="38" fill="#2b2b2b" %s/><circle cx="%g" cy="190" r="18" fill="#d8d8d8" '
                 '%s/>' % (x, S(5), x, S(3)))
    world("taxi", W / 100, H / 100, "\n".join(o))


# ----------------------------------------------------------------------------------------------
# Far layers.

def sky():
    world("bg_sky", 20, 11, (
        '<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7cc4ec"/>'
        '<stop offset="0.6" stop-color="#b9e0f2"/><stop offset="1" stop-color="#ffe9c4"/></linearGradient>'
        '<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6c0"/>'
        '<stop offset="0.35" stop-color="#ffe28a"/><stop offset="1" stop-color="#ffe28a" stop-opacity="0"/>'
        '</radialGradient></defs>'
        '<rect width="2000" height="1100" fill="url(#s)"/>'
        '<circle cx="1500" cy="260" r="220" fill="url(#sun)"/><circle cx="1500" cy="260" r="80" fill="#fff3b0"/>'), ppu=0.4)


def clouds():
    o = []
    rnd = random.Random(4)
    for k in range(5):
        x, y, s = 200 + k * 400 + rnd.uniform(-60, 60), rnd.uniform(80, 260), rnd.uniform(0.7, 1.2)
        parts = [(0, 0, 70), (60, -20, 60), (120, 0, 55), (-60, 10, 45), (170, 14, 40)]
        o.append('<g transform="translate(%g %g) scale(%g)">' % (x, y, s))
        o.append("".join('<circle cx="%g" cy="%g" r="%g" fill="#ffffff" stroke="#e8d8c8" stroke-width="4"/>' % p
                         for p in parts))
        o.append("".join('<circle cx="%g" cy="%g" r="%g" fill="#ffffff"/>' % (p[0], p[1], p[2] - 4) for p in parts))
        o.append('<rect x="-50" y="10" width="210" height="50" rx="25" fill="#ffffff"/></g>')
    world("bg_clouds", 20, 4, "\n".join(o), ppu=0.8)


def ridge(width, base, amp, seed, n, smooth=True):
    rnd = random.Random(seed)
    pts = [base - rnd.uniform(0.2, 1) * amp for _ in range(n)]
    pts.append(pts[0])
    step = width / n
    d = "M0,%g " % pts[0]
    for k in range(n):
        x0, x1 = k * step, (k + 1) * step
        if smooth:
            d += "C%g,%g %g,%g %g,%g " % (x0 + step / 2, pts[k], x1 - step / 2, pts[k + 1], x1, pts[k + 1])
        else:
            d += "L%g,%g L%g,%g " % ((x0 + x1) / 2, min(pts[k], pts[k + 1]) - amp * 0.3, x1, pts[k + 1])
    return d, pts


def mountains():
    W, H = 3000, 600
    d, pts = ridge(W, 330, 240, 11, 8, smooth=False)
    o = ['<path d="%s L%g,%g L0,%g Z" fill="#b7a6c9" stroke="#8f7fa8" stroke-width="5"/>' % (d, W, H, H)]
    # snow caps on the peaks
    step = W / 8
    for k in range(8):
        px = k * step + step / 2
        py = min(pts[k], pts[k + 1]) - 240 * 0.3
        o.append('<path d="M%g,%g L%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" fill="#fbf6ff"/>' % (
            px, py, px + 60, py + 60, px + 30, py + 50, px, py + 66, px - 30, py + 50, px - 60, py + 60))
    d2, _ = ridge(W, 470, 110, 12, 10)
    o.append('<path d="%s L%g,%g L0,%g Z" fill="#c8b89a" stroke="#a8987a" stroke-width="5"/>' % (d2, W, H, H))
    world("bg_mountains", W / 100, H / 100, "\n".join(o), ppu=0.6)


def city():
    W, H = 2400, 500
    o = []
    rnd = random.Random(21)
    col, edge = "#d9a57a", "#b07a52"
    x = 0
    while x < W:
        w = rnd.uniform(120, 240)
        h = rnd.uniform(120, 220)
        o.append('<rect x="%g" y="%g" width="%g" height="%g" fill="%s" stroke="%s" stroke-width="4"/>' % (
            x, H - h, w, h, col, edge))
        for k in range(int(w // 50)):
            o.append('<rect x="%g" y="%g" width="18" height="26" rx="9" fill="%s"/>' % (x + 18 + k * 50, H - h + 30,
                                                                                       edge))
        x += w
    for cx in (300, 1100, 1800):
        o.append('<rect x="%g" y="%g" width="200" height="140" fill="%s" stroke="%s" stroke-width="4"/>' % (
            cx - 100, H - 300, col, edge))
        o.append('<path d="M%g,%g C%g,%g %g,%g %g,%g Z" fill="#5ab0b4" stroke="#3a8a8e" stroke-width="5"/>' % (
            cx - 110, H - 300, cx - 110, H - 470, cx + 110, H - 470, cx + 110, H - 300))
        o.append('<path d="M%g,%g V%g" stroke="#3a8a8e" stroke-width="6"/>' % (cx, H - 430, H - 480))
        for mx in (cx - 170, cx + 170):
            o.append('<rect x="%g" y="%g" width="30" height="330" fill="%s" stroke="%s" stroke-width="4"/>' % (
                mx - 15, H - 330, col, edge))
            o.append('<rect x="%g" y="%g" width="44" height="16" fill="%s" stroke="%s" stroke-width="4"/>' % (
                mx - 22, H - 300, col, edge))
            o.append('<path d="M%g,%g L%g,%g L%g,%g Z" fill="#5ab0b4" stroke="#3a8a8e" stroke-width="4"/>' % (
                mx - 18, H - 330, mx, H - 380, mx + 18, H - 330))
    world("bg_city", W / 100, H / 100, "\n".join(o), ppu=0.7)


def trees():
    W, H = 2000, 360
    o = []
    rnd = random.Random(9)
    x = 40
    while x < W - 40:
        h = rnd.uniform(200, 320)
        kind = rnd.random()
        o.append('<rect x="%g" y="%g" width="14" height="%g" fill="#8a6a4a" stroke="#6b4a2a" stroke-width="3"/>' % (
            x - 7, H - h * 0.45, h * 0.45))
        if kind < 0.5:  # poplar
            o.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#8fb56a" stroke="#6f9550" stroke-width="4"/>' % (
                x, H - h * 0.6, 32, h * 0.42))
        else:
            o.append('<circle cx="%g" cy="%g" r="%g" fill="#9cbf72" stroke="#6f9550" stroke-width="4"/>' % (
                x, H - h * 0.62, h * 0.28))
        x += rnd.uniform(70, 160)
    o.append('<rect x="0" y="%g" width="%g" height="30" fill="#b8a078"/>' % (H - 30, W))
    world("bg_trees", W / 100, H / 100, "\n".join(o), ppu=0.8)


def pavement():
    W, H = 800, 80
    o = ['<rect width="800" height="80" fill="#c9b08a"/>',
         '<rect width="800" height="14" fill="#e6d2ac" stroke="%s" stroke-width="4"/>' % "#8f7d66"]
    for r in range(3):
        y = 14 + r * 22
        off = 0 if r % 2 == 0 else 25
        for k in range(-1, 17):
            o.append('<rect x="%g" y="%g" width="48" height="20" rx="3" fill="%s" stroke="#a08a66" stroke-width="2"/>'
                     % (k * 50 + off, y + 1, ["#c9b08a", "#d4bc96", "#bfa47e"][(k + r) % 3]))
    world("street_pavement", W / 100, H / 100, "\n".join(o))


# ----------------------------------------------------------------------------------------------
# Interiors (rooms are 22 x 12 world units).

def samovar_body(cx, cy, s=1.0):
    """A brass samovar centred at (cx, cy), about 200 x 300 design units at s = 1."""
    g = ('<g transform="translate(%g %g) scale(%g)">'
         '<ellipse cx="0" cy="140" rx="80" ry="14" fill="#000000" opacity="0.15"/>'
         '<path d="M-60,130 L-40,100 L40,100 L60,130 Z" fill="#c9962a" %s/>'
         '<path d="M-70,100 C-90,20 -80,-60 -50,-80 L50,-80 C80,-60 90,20 70,100 Z" fill="#e0b040" %s/>'
         '<path d="M-50,-40 C-60,0 -56,50 -44,80" fill="none" stroke="#fff3b0" stroke-width="10" opacity="0.6" '
         'stroke-linecap="round"/>'
         '<rect x="-56" y="-20" width="112" height="16" fill="#c0392b" %s/>'
         '<path d="M70,20 H110 V40 H96" fill="none" stroke="%s" stroke-width="8"/>'
         '<path d="M-70,-10 C-110,-20 -110,40 -72,40" fill="none" stroke="%s" stroke-width="9"/>'
         '<path d="M70,-10 C110,-20 110,40 72,40" fill="none" stroke="%s" stroke-width="9"/>'
         '<rect x="-30" y="-100" width="60" height="24" fill="#c9962a" %s/>'
         '<path d="M-40,-100 C-40,-150 40,-150 40,-100 Z" fill="#f2f2f2" %s/>'
         '<path d="M-30,-130 C-40,-150 -20,-160 -10,-150 C0,-170 30,-160 24,-140 Z" fill="#3aa6a0" %s/>'
         '<path d="M-6,-160 V-176 M6,-160 V-176" stroke="%s" stroke-width="5"/>'
         '<path d="M-14,-176 c-6,-12 10,-18 4,-30 M10,-176 c-6,-12 10,-18 4,-30" fill="none" stroke="#ffffff" '
         'stroke-width="5" opacity="0.7" stroke-linecap="round"/></g>') % (
        cx, cy, s, S(5), S(6), S(4), INK, INK, INK, S(4), S(5), S(4), INK)
    return g


def tea_glass(x, y, s=1.0):
    return ('<g transform="translate(%g %g) scale(%g)"><ellipse cx="0" cy="0" rx="24" ry="6" fill="#f2f2f2" %s/>'
            '<path d="M-14,-2 L-16,-44 L16,-44 L14,-2 Z" fill="#c0392b" fill-opacity="0.85" %s/>'
            '<path d="M-16,-44 L16,-44 L15,-34 L-15,-34 Z" fill="#ffe6c0" opacity="0.6"/>'
            '<path d="M-8,-8 L-10,-38" stroke="#ffffff" stroke-width="4" opacity="0.6"/></g>') % (x, y, s, S(3.5),
                                                                                                S(3.5))


def room(name, wall, accent, extra):
    W, H = 2200, 1200
    o = ['<rect width="2200" height="1200" fill="%s"/>' % wall,
         '<rect y="880" width="2200" height="320" fill="#b07a4a"/>',
         '<path d="M0,880 H2200" stroke="%s" stroke-width="8"/>' % INK]
    for k in range(12):
        o.append('<path d="M%g,880 L%g,1200" stroke="#8a5a3a" stroke-width="4"/>' % (k * 200, k * 200 - 120))
    o.append('<rect y="820" width="2200" height="60" fill="%s" stroke="%s" stroke-width="6"/>' % (accent, INK))
    o.append(tile_band(0, 60, 2200, 40))
    o.append(extra)
    world(name, W / 100, H / 100, "\n".join(o), ppu=0.6)


def framed(x, y, w, h, kind, wood="#8a5232"):
    """A picture on the wall in a carved frame, drawn as the street is: ink outlines, flat colours."""
    i = 14  # the frame's width
    cx, cw, ch = x + i, w - 2 * i, h - 2 * i
    clip = "f%d_%d" % (x, y)
    inner = {
        # Damavand over green hills
        "mountain": ('<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#9fd3f0"/>'
                     '<path d="M{x},{y6} L{m1},{y3} L{m2},{y5} L{m3},{y2} L{m4},{y6} Z" fill="#8a7aa8"/>'
                     '<path d="M{m3a},{y2b} L{m3},{y2} L{m3b},{y2b} L{m3c},{y2c} Z" fill="#ffffff"/>'
                     '<path d="M{x},{y7} C{c1},{y6} {c2},{y8} {xe},{y6} V{ye} H{x} Z" fill="#93b978"/>'),
        # a champion of the old wrestling house, moustache and all
        "pahlavan": ('<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#e8d2a6"/>'
                     '<path d="M{b1},{ye} C{b1},{y6} {b2},{y6} {b2},{ye} Z" fill="#a83232" stroke="#3b2314" '
                     'stroke-width="3"/><circle cx="{mx}" cy="{y4}" r="{r}" fill="#d8a46b" stroke="#3b2314" '
                     'stroke-width="3"/><path d="M{mh1},{y3} C{mh1},{y1} {mh2},{y1} {mh2},{y3} Z" fill="#2a1a10"/>'
                     '<path d="M{mm1},{y45} Q{mx},{y4} {mm2},{y45} Q{mx},{y44} {mm1},{y45} Z" fill="#2a1a10"/>'),
        # a glass of tea on its saucer, steaming
        "tea": ('<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#2f5f8a"/>'
                '<ellipse cx="{mx}" cy="{y7}" rx="{r2}" ry="{r3}" fill="#f2d7a0" stroke="#3b2314" stroke-width="3"/>'
                '<path d="M{g1},{y3} L{g2},{y3} L{g3},{y7} L{g4},{y7} Z" fill="#c0392b" stroke="#3b2314" '
                'stroke-width="3"/><path d="M{mx},{y2} q8,-10 0,-20 M{s2},{y2} q8,-10 0,-20" fill="none" '
                'stroke="#ffffff" stroke-width="3" opacity="0.7"/>'),
        # two brothers on a day out: the tall one and the small one
        "brothers": ('<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#f6e2c6"/>'
                     '<rect x="{x}" y="{y6}" width="{w}" height="{hb}" fill="#93b978"/>'
                     '<circle cx="{p1}" cy="{y3}" r="{r}" fill="#f1c27d" stroke="#3b2314" stroke-width="2.5"/>'
                     '<path d="M{p1a},{ye} V{y45} Q{p1},{y4} {p1b},{y45} V{ye} Z" fill="#d95f43" stroke="#3b2314" '
                     'stroke-width="2.5"/><circle cx="{p2}" cy="{y5}" r="{rs}" fill="#f6d2ad" stroke="#3b2314" '
                     'stroke-width="2.5"/><path d="M{p2a},{ye} V{y6} Q{p2},{y55} {p2b},{y6} V{ye} Z" fill="#f2c230" '
                     'stroke="#3b2314" stroke-width="2.5"/>'),
        # a garden: a cypress by a long pool
        "garden": ('<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#bfe3f2"/>'
                   '<rect x="{x}" y="{y6}" width="{w}" height="{hb}" fill="#93b978"/>'
                   '<path d="M{mx},{y1} C{c3},{y4} {c3},{y6} {mx},{y7} C{c4},{y6} {c4},{y4} {mx},{y1} Z" fill="#3d7c47" '
                   'stroke="#3b2314" stroke-width="2.5"/><path d="M{g1},{y8} L{g2},{y8} L{xe},{ye} L{x},{ye} Z" '
                   'fill="#2f7fa8"/>'),
    }[kind]
    f = lambda k: y + i + ch * k / 10.0  # noqa: E731
    vals = dict(x=cx, y=y + i, w=cw, h=ch, xe=cx + cw, ye=y + i + ch, hb=ch * 0.4,
                y1=f(1), y2=f(2), y2b=f(3.2), y2c=f(2.6), y3=f(3), y4=f(4), y44=f(4.6), y45=f(4.3), y5=f(5),
                y55=f(5.6), y6=f(6), y7=f(7), y8=f(8),
                m1=cx + cw * 0.15, m2=cx + cw * 0.35, m3=cx + cw * 0.6, m4=cx + cw * 1.0, m3a=cx + cw * 0.5,
                m3b=cx + cw * 0.7, m3c=cx + cw * 0.6, c1=cx + cw * 0.3, c2=cx + cw * 0.7,
                mx=cx + cw / 2, r=cw * 0.16, rs=cw * 0.11, r2=cw * 0.3, r3=ch * 0.06,
                b1=cx + cw * 0.18, b2=cx + cw * 0.82, mh1=cx + cw * 0.36, mh2=cx + cw * 0.64,
                mm1=cx + cw * 0.32, mm2=cx + cw * 0.68, g1=cx + cw * 0.36, g2=cx + cw * 0.64, g3=cx + cw * 0.58,
                g4=cx + cw * 0.42, s2=cx + cw * 0.6, c3=cx + cw * 0.62, c4=cx + cw * 0.38,
                p1=cx + cw * 0.38, p1a=cx + cw * 0.24, p1b=cx + cw * 0.52, p2=cx + cw * 0.68, p2a=cx + cw * 0.58,
                p2b=cx + cw * 0.78)
    body = inner.format(**{k: round(v, 1) for k, v in vals.items()})
    return ('<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="{wood}" {s}/>'
            '<defs><clipPath id="{clip}"><rect x="{cx}" y="{cy}" width="{cw}" height="{ch}"/></clipPath></defs>'
            '<g clip-path="url(#{clip})">{body}</g>'
            '<rect x="{cx}" y="{cy}" width="{cw}" height="{ch}" fill="none" {s2}/>'
            '<path d="M{x},{y} l{i},{i} M{xe},{y} l-{i},{i} M{x},{ye} l{i},-{i} M{xe},{ye} l-{i},-{i}" '
            'stroke="#3b2314" stroke-width="2"/>').format(
        x=x, y=y, w=w, h=h, wood=wood, s=S(6), clip=clip, cx=cx, cy=y + i, cw=cw, ch=ch, body=body, s2=S(3),
        i=i, xe=x + w, ye=y + h)


def wall_rug(x, y, w, h):
    """A small carpet hung on the wall, fringed at top and bottom."""
    o = ['<rect x="%g" y="%g" width="%g" height="%g" fill="#a83232" %s/>' % (x, y, w, h, S(5)),
         '<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="#f2d7a0" stroke-width="6"/>' % (
             x + 12, y + 12, w - 24, h - 24),
         '<path d="M%g,%g L%g,%g L%g,%g L%g,%g Z" fill="#2f5f8a" %s/>' % (
             x + w / 2, y + 30, x + w - 30, y + h / 2, x + w / 2, y + h - 30, x + 30, y + h / 2, S(3)),
         '<path d="M%g,%g L%g,%g L%g,%g L%g,%g Z" fill="#f2d7a0"/>' % (
             x + w / 2, y + 56, x + w - 56, y + h / 2, x + w / 2, y + h - 56, x + 56, y + h / 2)]
    for k in range(int(w // 14)):
        for yy in (y - 10, y + h):
            o.append('<path d="M%g,%g v10" stroke="#f2d7a0" stroke-width="3"/>' % (x + 7 + k * 14, yy))
    return "".join(o)


def wall_clock(cx, cy, r=56):
    return ('<circle cx="%g" cy="%g" r="%g" fill="#8a5232" %s/><circle cx="%g" cy="%g" r="%g" fill="#fff3dc" %s/>'
            '<path d="M%g,%g V%g M%g,%g L%g,%g" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
            '%s') % (cx, cy, r, S(5), cx, cy, r - 12, S(3), cx, cy, cy - r * 0.55, cx, cy, cx + r * 0.4, cy + 6, INK,
                     "".join('<circle cx="%g" cy="%g" r="3.5" fill="%s"/>' % (
                         cx + (r - 22) * math.sin(a * math.pi / 6), cy - (r - 22) * math.cos(a * math.pi / 6), INK)
                         for a in range(12)))



def interiors():
    niches = "".join('<path d="M%g,780 V520 A70,70 0 0 1 %g,520 V780 Z" fill="#e8c89e" stroke="%s" stroke-width="6"/>'
                     % (x, x + 140, INK) for x in (1560, 1780))
    # things in the niches: a vase of narcissus and a stack of books
    niches += ('<path d="M1610,780 C1596,740 1604,712 1630,706 C1656,712 1664,740 1650,780 Z" fill="#2f7fa8" %s/>'
               '<path d="M1630,706 V640 M1618,704 L1600,656 M1642,704 L1660,652" stroke="#3d7c47" stroke-width="5"/>'
               '%s'
               '<rect x="1812" y="744" width="80" height="18" fill="#a83232" %s/>'
               '<rect x="1806" y="762" width="92" height="18" fill="#3d7c47" %s/>'
               '<rect x="1816" y="726" width="72" height="18" fill="#f2b632" %s/>') % (
        S(4), "".join('<circle cx="%g" cy="%g" r="9" fill="#ffffff" %s/><circle cx="%g" cy="%g" r="4" fill="#f2b632"/>'
                      % (px, py, S(2.5), px, py) for px, py in ((1630, 636), (1598, 650), (1662, 646))),
        S(3), S(3), S(3))
    # around the shelf (which the scene hangs at the wall's middle) and between it and the niches
    home_walls = (framed(1010, 150, 220, 170, "brothers") + wall_clock(1400, 250) +
                  framed(1000, 530, 170, 210, "garden") + wall_rug(1230, 520, 240, 240))
    room("room_home", "#f6e2c6", "#d8b48a", niches + home_walls)
    cafe_walls = (framed(250, 180, 260, 220, "mountain") + framed(1480, 170, 220, 250, "pahlavan") +
                  framed(1780, 200, 180, 200, "tea") + wall_rug(760, 150, 260, 360) + wall_clock(1200, 260, 50) +
                  # a shelf of tea glasses under the pictures
                  '<rect x="1440" y="480" width="560" height="22" rx="4" fill="#8a5232" %s/>' % S(5) +
                  "".join(tea_glass(1470 + k * 70, 440, 0.8) for k in range(7)))
    room("room_cafe", "#ecd3b0", "#7a3e2a", cafe_walls)
    # home things
    world("home_carpet", 9, 1.6, carpet_floor())
    world("home_cushions", 4.4, 1.4, (
        '<rect x="10" y="30" width="420" height="100" rx="40" fill="#a83232" %s/>'
        '<path d="M30,80 H410" stroke="#f2b632" stroke-width="6" stroke-dasharray="18 10"/>'
        '<rect x="20" y="4" width="130" height="90" rx="30" fill="#e0a030" %s/>'
        '<rect x="290" y="4" width="130" height="90" rx="30" fill="#3aa6a0" %s/>'
        '<circle cx="85" cy="49" r="16" fill="#a83232"/><circle cx="355" cy="49" r="16" fill="#f2d7a0"/>') % (
        S(6), S(6), S(6)))
    world("samovar", 2.4, 3.6, samovar_body(120, 190, 1.0))
    world("home_window", 4.4, 3.6, (
        '<rect x="10" y="10" width="420" height="330" rx="20" fill="#8a5232" %s/>'
        '<rect x="36" y="36" width="368" height="278" fill="#9fd3f0"/>'
        '<path d="M36,250 C120,200 200,240 300,200 C350,180 380,200 404,190 V314 H36 Z" fill="#93b978"/>'
        '<circle cx="320" cy="100" r="30" fill="#ffe28a"/>'
        '<path d="M220,36 V314 M36,175 H404" stroke="#8a5232" stroke-width="12"/>'
        '<path d="M20,20 C80,120 60,250 40,340 L10,340 L10,20 Z" fill="#e0443a" %s/>'
        '<path d="M420,20 C360,120 380,250 400,340 L430,340 L430,20 Z" fill="#e0443a" %s/>'
        '<rect x="0" y="330" width="440" height="24" rx="6" fill="#e8d2a6" %s/>') % (S(6), S(5), S(5), S(4)))
    world("phone_old", 1.4, 1.0, (
        '<path d="M14,96 L26,40 H114 L126,96 Z" fill="#2f2f2f" %s/>'
        '<path d="M10,36 C10,6 130,6 130,36 C130,46 108,46 104,36 L36,36 C32,46 10,46 10,36 Z" fill="#3a3a3a" %s/>'
        '<circle cx="70" cy="68" r="20" fill="#f2f2f2" %s/><circle cx="70" cy="68" r="6" fill="#2f2f2f"/>') % (
        S(5), S(5), S(3)))
    world("home_shelf", 5.0, 1.6, (
        '<rect x="0" y="120" width="500" height="30" rx="4" fill="#8a5232" %s/>'
        '<rect x="40" y="40" width="50" height="80" rx="6" fill="#3aa6a0" %s/>'
        '<rect x="100" y="60" width="40" height="60" rx="6" fill="#e0443a" %s/>'
        '<path d="M200,120 C180,80 200,40 240,40 C280,40 300,80 280,120 Z" fill="#e8d2a6" %s/>'
        '%s') % (S(5), S(4), S(4), S(4), framed(330, 20, 130, 100, "brothers", wood="#c0603a")))
    # cafe things
    world("cafe_bench", 4.6, 1.6, (
        '<rect x="10" y="20" width="440" height="90" fill="#a83232" %s/>'
        '<g fill="none" stroke="#f2b632" stroke-width="5">%s</g>'
        '<rect x="0" y="100" width="460" height="24" rx="6" fill="#8a5232" %s/>'
        '<rect x="20" y="120" width="24" height="38" fill="#6b3f24" %s/><rect x="416" y="120" width="24" height="38" '
        'fill="#6b3f24" %s/>') % (S(5), "".join('<path d="M%d,40 l20,30 l20,-30"/>' % x for x in range(30, 420, 60)),
                                  S(5), S(4), S(4)))
    glasses = "".join(tea_glass(60 + k * 70, 40, 0.9) for k in range(4))
    world("cafe_table", 3.6, 1.8, (
        '<rect x="10" y="40" width="340" height="24" rx="6" fill="#a0522d" %s/>'
        '<rect x="40" y="62" width="20" height="110" fill="#6b3f24" %s/><rect x="300" y="62" width="20" height="110" '
        'fill="#6b3f24" %s/>' % (S(5), S(4), S(4))) + glasses.replace("translate(", "translate(").replace(
        " 40) scale", " 42) scale"))
    world("cafe_counter", 9, 2.4, (
        '<rect x="10" y="30" width="880" height="200" fill="#7a3e2a" %s/>'
        '<rect x="0" y="10" width="900" height="30" rx="6" fill="#a0522d" %s/>'
        '%s') % (S(6), S(5), tile_band(40, 80, 820, 60, ("#2f7fa8", "#fff3dc", "#e0443a"))))
    world("cafe_lamp", 1.6, 2.4, (
        '<path d="M80,0 V90" stroke="%s" stroke-width="5"/>'
        '<defs><radialGradient id="l"><stop offset="0" stop-color="#fff3a0"/><stop offset="1" stop-color="#ffd24a" '
        'stop-opacity="0"/></radialGradient></defs><circle cx="80" cy="160" r="78" fill="url(#l)"/>'
        '<path d="M40,90 H120 L140,150 C110,170 50,170 20,150 Z" fill="#3aa6a0" %s/>'
        '<path d="M50,100 L60,150 M80,95 V158 M110,100 L100,150" stroke="#f2b632" stroke-width="4"/>') % (INK, S(5)))
    world("cafe_menu", 3.2, 2.4, (
        '<rect x="10" y="10" width="300" height="220" rx="14" fill="#3b2a20" %s/>'
        '<rect x="24" y="24" width="272" height="192" rx="8" fill="none" stroke="#f2b632" stroke-width="4"/>'
        '<text x="160" y="78" %s font-size="40" fill="#ffe9a8">چای</text>'
        '<text x="160" y="130" %s font-size="30" fill="#fff3dc">قلیان · دیزی</text>'
        '<text x="160" y="180" %s font-size="30" fill="#fff3dc">نان و پنیر</text>') % (S(6), FA, FA, FA))


def carpet_floor():
    W, H = 900, 160
    o = ['<rect x="10" y="10" width="880" height="140" rx="10" fill="#a83232" %s/>' % S(6),
         '<rect x="30" y="26" width="840" height="108" fill="none" stroke="#f2d7a0" stroke-width="8"/>',
         '<rect x="48" y="42" width="804" height="76" fill="none" stroke="#2f5f8a" stroke-width="6"/>',
         '<path d="M450,50 L560,80 L450,110 L340,80 Z" fill="#2f5f8a" %s/>' % S(3),
         '<path d="M450,62 L520,80 L450,98 L380,80 Z" fill="#f2d7a0"/>']
    for x in (150, 750):
        o.append('<circle cx="%g" cy="80" r="22" fill="#f2b632" %s/>' % (x, S(3)))
    for k in range(44):
        for y in (4, 150):
            o.append('<path d="M%g,%g v8" stroke="#f2d7a0" stroke-width="3"/>' % (16 + k * 20, y - 2))
    return "\n".join(o)


# ----------------------------------------------------------------------------------------------
# Whole pictures: the menu background and the end of the story.

def sunset_street(title=False):
    W, H = 1920, 1080
    o = ['<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6a4a8a"/>'
         '<stop offset="0.45" stop-color="#f28a5a"/><stop offset="0.8" stop-color="#ffd08a"/></linearGradient>'
         '<radialGradient id="sun"><stop offset="0" stop-color="#fff3c0"/><stop offset="0.4" stop-color="#ffd27a"/>'
         '<stop offset="1" stop-color="#ffb060" stop-opacity="0"/></radialGradient></defs>',
         '<rect width="1920" height="1080" fill="url(#s)"/>',
         '<circle cx="960" cy="640" r="360" fill="url(#sun)"/><circle cx="960" cy="640" r="120" fill="#fff0b0"/>']
    # far city silhouette
    rnd = random.Random(3)
    x = 0
    while x < W:
        w, h = rnd.uniform(90, 180), rnd.uniform(80, 200)
        o.append('<rect x="%g" y="%g" width="%g" height="%g" fill="#a85a6a"/>' % (x, 760 - h, w, h + 10))
        x += w
    for cx in (420, 1500):
        o.append('<path d="M%g,640 C%g,500 %g,500 %g,640 Z" fill="#a85a6a"/>' % (cx - 110, cx - 110, cx + 110, cx + 110))
        o.append('<rect x="%g" y="620" width="220" height="150" fill="#a85a6a"/>' % (cx - 110))
        for mx in (cx - 170, cx + 170):
            o.append('<rect x="%g" y="440" width="30" height="330" fill="#a85a6a"/>'
                     '<path d="M%g,440 L%g,390 L%g,440 Z" fill="#a85a6a"/>' % (mx - 15, mx - 18, mx, mx + 18))
    # near houses left and right, warm lit windows
    for side in (0, 1):
        for k in range(3):
            bx = (k * 230) if side == 0 else (W - 230 * (k + 1))
            bh = 520 - k * 90
            o.append('<rect x="%g" y="%g" width="230" height="%g" fill="%s" %s/>' % (
                bx, 1000 - bh, bh, ["#7a3e3a", "#8a4a40", "#6a3434"][k], S(6)))
            for r in range(2):
                for c in range(2):
                    wx, wy = bx + 40 + c * 100, 1000 - bh + 60 + r * 150
                    o.append('<path d="M%g,%g V%g A25,25 0 0 1 %g,%g V%g Z" fill="#ffd27a" %s/>' % (
                        wx, wy + 90, wy + 25, wx + 50, wy + 25, wy + 90, S(4)))
            o.append('<path d="M%g,1000 V%g A40,40 0 0 1 %g,%g V1000 Z" fill="#4a2a20" %s/>' % (
                bx + 75, 1000 - 110, bx + 155, 1000 - 110, S(4)))
    o.append('<rect y="990" width="1920" height="90" fill="#5a3a3a"/>')
    o.append('<rect y="990" width="1920" height="16" fill="#8a5a4a"/>')
    # street lamps
    for lx in (760, 1160):
        o.append('<rect x="%g" y="720" width="12" height="280" fill="#3b2314"/>'
                 '<circle cx="%g" cy="712" r="60" fill="#ffe9a0" opacity="0.35"/>'
                 '<rect x="%g" y="690" width="36" height="44" rx="8" fill="#ffe6a0" %s/>' % (lx, lx + 6, lx - 12, S(4)))
    return o


def person_silhouette(x, y, s, colour="#3b2314"):
    return ('<g transform="translate(%g %g) scale(%g)" fill="%s"><circle cx="0" cy="-230" r="32"/>'
            '<path d="M-30,-190 Q0,-200 30,-190 L36,-90 L22,-90 L24,0 L6,0 L2,-80 L-2,-80 L-6,0 L-24,0 L-22,-90 '
            'L-36,-90 Z"/></g>') % (x, y, s, colour)


def menu_background():
    o = sunset_street()
    o.append(person_silhouette(900, 1000, 1.25))
    o.append(person_silhouette(1000, 1000, 0.85))
    o.append('<path d="M932,830 Q960,850 984,836" fill="none" stroke="#3b2314" stroke-width="12"/>')
    write_svg("menu_background", svg_doc(1920, 1080, "\n".join(o)))


def end_story():
    o = sunset_street()
    o.append(person_silhouette(880, 1000, 1.3))
    o.append(person_silhouette(990, 1000, 0.9))
    o.append('<path d="M916,822 Q950,846 972,834" fill="none" stroke="#3b2314" stroke-width="12"/>')
    # a suitcase by Kavel and a heart of lamp light over them
    o.append('<rect x="790" y="930" width="70" height="60" rx="8" fill="#3b2314"/>')
    o.append('<path d="M940,560 C900,500 840,560 940,620 C1040,560 980,500 940,560 Z" fill="#ffe9a0" opacity="0.85" %s/>'
             % S(5))
    write_svg("end_story", svg_doc(1920, 1080, "\n".join(o)))


# ----------------------------------------------------------------------------------------------
# The on-screen skin (reference pixels).

def ui():
    write_svg("ui_button", svg_doc(300, 120, (
        '<rect x="6" y="10" width="288" height="104" rx="46" fill="#8a4a2a"/>'
        '<rect x="6" y="4" width="288" height="100" rx="46" fill="#f2b632" %s/>'
        '<rect x="22" y="14" width="256" height="34" rx="17" fill="#ffffff" opacity="0.35"/>') % S(6)))
    write_svg("ui_button_pressed", svg_doc(300, 120, (
        '<rect x="6" y="14" width="288" height="100" rx="46" fill="#d8961a" %s/>'
        '<rect x="22" y="60" width="256" height="34" rx="17" fill="#000000" opacity="0.12"/>') % S(6)))
    write_svg("ui_panel", svg_doc(600, 400, (
        '<rect x="8" y="8" width="584" height="384" rx="48" fill="#fff3dc" %s/>'
        '<rect x="26" y="26" width="548" height="348" rx="34" fill="none" stroke="#e8c89e" stroke-width="6" '
        'stroke-dasharray="2 14" stroke-linecap="round"/>'
        '%s') % (stroke(8, "#5a2e1a"), "".join(
            '<circle cx="%g" cy="%g" r="10" fill="#f2b632" %s/>' % (x, y, S(3)) for x, y in
            ((40, 40), (560, 40), (40, 360), (560, 360))))))
    write_svg("ui_dialogue_box", svg_doc(1760, 330, (
        '<rect x="8" y="14" width="1744" height="310" rx="46" fill="#5a2e1a" opacity="0.35"/>'
        '<rect x="8" y="6" width="1744" height="310" rx="46" fill="#fff6e8" %s/>'
        '<rect x="30" y="26" width="1700" height="270" rx="32" fill="none" stroke="#e8c89e" stroke-width="5"/>'
        '%s') % (stroke(8, "#5a2e1a"), tile_band(640, 0, 480, 22))))
    # The speaker's name plate on the dialogue box's top edge.
    write_svg("ui_name_plate", svg_doc(320, 84, (
        '<rect x="6" y="12" width="308" height="66" rx="33" fill="#3b1d10" opacity="0.4"/>'
        '<rect x="6" y="6" width="308" height="66" rx="33" fill="#5a2e1a" %s/>'
        '<rect x="18" y="16" width="284" height="46" rx="23" fill="none" stroke="#f2b632" stroke-width="3"/>'
        '<circle cx="30" cy="39" r="5" fill="#f2b632"/><circle cx="290" cy="39" r="5" fill="#f2b632"/>') % S(5)))
    # A caller on the phone: the portrait stands in a phone's screen, with a call bar under it.
    write_svg("ui_call_phone", svg_doc(400, 560, (
        '<rect x="14" y="12" width="372" height="540" rx="54" fill="#1e1a22" opacity="0.35"/>'
        '<rect x="10" y="4" width="372" height="540" rx="54" fill="#2b2530" %s/>'
        '<rect x="30" y="46" width="332" height="480" rx="30" fill="#bfe3f2"/>'
        '<circle cx="196" cy="90" r="84" fill="#ffffff" opacity="0.35"/>'
        '<rect x="146" y="20" width="100" height="12" rx="6" fill="#4a4450"/>'
        '<circle cx="262" cy="26" r="6" fill="#4a4450"/>') % S(6)))
    write_svg("ui_call_bar", svg_doc(332, 96, (
        '<rect x="0" y="0" width="332" height="96" rx="0" fill="#2f7d4a" opacity="0.92"/>'
        '<g transform="translate(250 48) rotate(-20)"><path d="M-18,-14 C-22,-4 -16,10 -4,18 C6,24 16,22 20,16 '
        'L12,8 C8,10 4,10 0,6 C-4,2 -6,-2 -4,-6 L-10,-16 Z" fill="#ffffff"/></g>'
        '<circle cx="250" cy="48" r="30" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.6"/>'
        '<circle cx="250" cy="48" r="40" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.3"/>')))
    write_svg("ui_coin", svg_doc(96, 96, (
        '<circle cx="48" cy="50" r="42" fill="#b8860b"/><circle cx="48" cy="46" r="42" fill="#ffcc33" %s/>'
        '<circle cx="48" cy="46" r="30" fill="none" stroke="#e0a020" stroke-width="5"/>'
        '<path d="M48,26 L54,40 L68,40 L57,50 L61,64 L48,56 L35,64 L39,50 L28,40 L42,40 Z" fill="#e0a020"/>'
        '<path d="M26,30 Q36,16 52,14" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.6" '
        'stroke-linecap="round"/>') % S(5)))
    arrow = ('<circle cx="130" cy="136" r="118" fill="#8a4a2a"/>'
             '<circle cx="130" cy="130" r="118" fill="#f0e0c0" %s/>'
             '<path d="M100,70 L170,130 L100,190 Z" fill="#d95f43" %s/>'
             '<path d="M40,90 Q60,40 120,26" fill="none" stroke="#ffffff" stroke-width="10" opacity="0.5" '
             'stroke-linecap="round"/>') % (S(8), S(7))
    write_svg("ui_arrow_right", svg_doc(260, 260, arrow))
    # The screen-edge pointers: to the quest (a gold star, as the quest point's) and to the street
    # deliveries (a parcel), each an arrow with its own mark.
    star = ('<path d="M0,-46 L13,-15 L46,-14 L20,7 L29,40 L0,21 L-29,40 L-20,7 L-46,-14 L-13,-15 Z" fill="#f2b632" %s/>'
            % S(5))
    parcel = ('<rect x="-38" y="-30" width="76" height="62" rx="6" fill="#c98e4a" %s/>'
              '<path d="M-38,-8 H38 M0,-30 V32" stroke="#8a5232" stroke-width="7"/>'
              '<path d="M-12,-30 L0,-44 L12,-30" fill="none" stroke="#8a5232" stroke-width="5"/>') % S(5)
    for kind, mark, ring in (("quest", star, "#f2b632"), ("parcel", parcel, "#3d7c47")):
        body = ('<circle cx="130" cy="136" r="118" fill="#8a4a2a"/>'
                '<circle cx="130" cy="130" r="118" fill="#fff3dc" %s/>'
                '<circle cx="130" cy="130" r="100" fill="none" stroke="%s" stroke-width="10"/>'
                '<path d="M214,130 L176,92 L176,168 Z" fill="#d95f43" %s/>'
                '<g transform="translate(112 130)">%s</g>') % (S(8), ring, S(6), mark)
        write_svg("ui_pointer_%s_right" % kind, svg_doc(260, 260, body))
        flipped = body.replace('<g transform="translate(112 130)">', '<g transform="translate(260,0) scale(-1,1) '
                               'translate(112 130)">').replace('<path d="M214,130', '<path transform="translate(260,0) '
                                                               'scale(-1,1)" d="M214,130')
        write_svg("ui_pointer_%s_left" % kind, svg_doc(260, 260, flipped))
    write_svg("ui_arrow_left", svg_doc(260, 260, '<g transform="translate(260,0) scale(-1,1)">%s</g>' % arrow.replace(
        'M40,90 Q60,40 120,26', 'M220,90 Q200,40 140,26')))


# ----------------------------------------------------------------------------------------------
# Quest pictures (420 x 300 reference pixels, drawn at 1.5x).

def quest(name, body):
    write_svg(name, svg_doc(420, 300, '<rect x="6" y="6" width="408" height="288" rx="28" fill="#fbe9cc" %s/>%s' % (
        S(5), body), px_width=630, px_height=450))


def counter(y=230):
    return '<rect x="20" y="%g" width="380" height="60" rx="10" fill="#a0522d" %s/>' % (y, S(5))


def quests():
    quest("quest_icecream", counter() + (
        '<path d="M110,230 L80,120 L140,120 Z" fill="#e0a050" %s/>'
        '<path d="M84,132 L136,132 M90,154 L130,154 M96,178 L124,178" stroke="#b87a30" stroke-width="4"/>'
        '<circle cx="110" cy="104" r="36" fill="#7a4a2a" %s/><circle cx="96" cy="92" r="8" fill="#a06a40"/>'
        '<rect x="170" y="120" width="90" height="110" rx="14" fill="#f2b632" %s/><rect x="270" y="130" width="80" '
        'height="100" rx="14" fill="#e0443a" %s/>'
        '<text x="215" y="185" %s font-size="26" fill="#5a2e1a">پفک</text><text x="310" y="190" %s font-size="24" '
        'fill="#fff3dc">پفک</text>'
        '<rect x="330" y="200" width="50" height="26" rx="8" fill="#f28ab0" %s/>') % (
        S(5), S(5), S(5), S(5), FA, FA, S(3)))
    quest("quest_tea_plan", (
        '<rect x="170" y="90" width="200" height="170" fill="#fffdf4" %s transform="rotate(6 270 175)"/>'
        '<path d="M200,130 L250,130 L250,180 L320,180 M220,210 L300,150" fill="none" stroke="#5a5a5a" stroke-width="4" '
        'stroke-dasharray="10 6" transform="rotate(6 270 175)"/>'
        '<circle cx="320" cy="180" r="10" fill="none" stroke="#e0443a" stroke-width="4"/>'
        '<rect x="300" y="60" width="12" height="130" rx="4" fill="#f2b632" %s transform="rotate(38 306 125)"/>'
        '<ellipse cx="110" cy="240" rx="70" ry="18" fill="#f2f2f2" %s/>' % (S(4), S(3), S(4))) +
        tea_glass(110, 236, 2.4))
    flowers = "".join(('<path d="M%g,230 Q%g,160 %g,%g" fill="none" stroke="#4f8f3a" stroke-width="6"/>'
                       '%s<circle cx="%g" cy="%g" r="11" fill="#f2c230" %s/>') % (
        210, 210 + dx * 0.5, 210 + dx, 110 + dy,
        "".join('<ellipse cx="%g" cy="%g" rx="12" ry="20" fill="#ffffff" %s transform="rotate(%d %g %g)"/>' % (
            210 + dx, 110 + dy - 16, S(3), a, 210 + dx, 110 + dy) for a in (0, 72, 144, 216, 288)),
        210 + dx, 110 + dy, S(3)) for dx, dy in ((-60, 20), (-20, -20), (30, -10), (70, 30), (0, 40)))
    quest("quest_narcissus", flowers + (
        '<path d="M130,170 L290,170 L240,280 L180,280 Z" fill="#f2e6c8" %s/>'
        '<path d="M150,200 L270,200" stroke="#e0443a" stroke-width="8"/>') % S(5))
    glasses = "".join(tea_glass(60 + (k % 6) * 52, 150 + (k // 6) * 30, 1.1) for k in range(10))
    quest("quest_cafe_table", counter(170) + glasses + (
        '<path d="M270,60 L380,50 L390,270 L280,280 Z" fill="#fffdf4" %s/>%s') % (S(4), "".join(
            '<path d="M290,%d L%d,%d" stroke="#5a5a5a" stroke-width="4"/>' % (80 + k * 22, 360 - (k % 3) * 20,
                                                                              78 + k * 22) for k in range(8))))
    quest("quest_storeroom_key", (
        '<rect x="60" y="150" width="300" height="110" rx="8" fill="#7a4a2a" %s/>'
        '<rect x="70" y="140" width="280" height="110" rx="8" fill="#f6efe0" %s/>'
        '<path d="M210,140 V250" stroke="%s" stroke-width="4"/>'
        '<circle cx="140" cy="160" r="46" fill="none" stroke="#5a5a6a" stroke-width="16"/>'
        '<path d="M182,172 L350,172 M300,172 V200 M330,172 V196" stroke="#5a5a6a" stroke-width="16" '
        'stroke-linecap="round"/>'
        '<circle cx="100" cy="90" r="4" fill="#c8b8a0"/><circle cx="320" cy="100" r="3" fill="#c8b8a0"/>') % (
        S(5), S(4), INK))
    pot = ('<path d="M%g,240 C%g,150 %g,150 %g,240 Z" fill="#b5532f" %s/>'
           '<ellipse cx="%g" cy="170" rx="44" ry="14" fill="#8a3a20" %s/>'
           '<path d="M%g,150 c-10,-16 10,-26 0,-44 M%g,150 c-10,-16 10,-26 0,-44" fill="none" stroke="#ffffff" '
           'stroke-width="5" opacity="0.7" stroke-linecap="round"/>')
    quest("quest_dizi", counter(240) + "".join(pot % (x - 60, x - 60, x + 60, x + 60, S(5), x, S(4), x - 14, x + 14)
                                                for x in (110, 240)) + (
        '<path d="M300,200 L390,190 L400,236 L306,244 Z" fill="#e8c080" %s/>'
        '<path d="M340,236 L350,180 C360,176 372,180 372,186 L360,236 Z" fill="#8a8a8a" %s/>') % (S(4), S(4)))
    quest("quest_golnar_carpet", (
        '<rect x="60" y="150" width="300" height="90" rx="40" fill="#a83232" %s/>'
        '<rect x="100" y="150" width="16" height="90" fill="#f2d7a0"/><rect x="300" y="150" width="16" height="90" '
        'fill="#f2d7a0"/>'
        '<path d="M300,150 L400,100 L400,200 L330,240 Z" fill="#a83232" %s/>'
        '<path d="M350,150 c10,-18 30,-18 30,0 c10,0 10,14 0,16 l-30,4 Z" fill="#2f7fa8" %s/>'
        '<ellipse cx="60" cy="195" rx="22" ry="45" fill="#f2d7a0" %s/>') % (S(5), S(5), S(3), S(4)))
    quest("quest_magnifier", (
        '<circle cx="150" cy="140" r="64" fill="#dff3ff" fill-opacity="0.6" stroke="#e0443a" stroke-width="18"/>'
        '<path d="M196,186 L260,250" stroke="#e0443a" stroke-width="26" stroke-linecap="round"/>'
        '<path d="M120,110 Q140,94 164,100" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>'
        '<path d="M250,140 C250,80 370,80 370,140 Z" fill="#c9a06a" %s/>'
        '<path d="M240,140 L390,140 C392,150 380,156 370,154 L260,154 C250,156 238,150 240,140 Z" fill="#8a6a40" %s/>'
        '<path d="M270,110 H350 M262,126 H360 M290,90 V140 M330,90 V140" stroke="#8a6a40" stroke-width="4"/>') % (
        S(5), S(4)))
    quest("quest_ointment", (
        '<path d="M60,120 L200,100 L210,140 L70,160 Z" fill="#f6efe0" %s/>'
        '<rect x="196" y="108" width="30" height="30" rx="6" fill="#3aa6a0" %s/>'
        '<path d="M110,120 l40,-6" stroke="#e0443a" stroke-width="10"/>'
        '<rect x="240" y="80" width="90" height="90" rx="45" fill="#fffdf4" %s/><circle cx="285" cy="125" r="20" '
        'fill="none" stroke="#e8d8c0" stroke-width="6"/>'
        '<path d="M60,250 C60,200 200,190 220,240 Z" fill="#e8c080" %s/>'
        '<rect x="230" y="210" width="130" height="44" rx="8" fill="#fff8e0" %s/>') % (S(4), S(3), S(4), S(4), S(4)))
    quest("quest_bail_receipt", (
        '<rect x="90" y="30" width="240" height="250" rx="6" fill="#fffdf4" %s/>'
        '<text x="210" y="74" %s font-size="28" fill="#22364f">رسید وثیقه</text>%s'
        '<circle cx="270" cy="220" r="40" fill="none" stroke="#2f5f9a" stroke-width="6" opacity="0.8"/>'
        '<circle cx="270" cy="220" r="28" fill="none" stroke="#2f5f9a" stroke-width="3" opacity="0.8"/>'
        '<path d="M258,220 l10,10 l16,-20" fill="none" stroke="#2f5f9a" stroke-width="5" opacity="0.8"/>') % (
        S(5), FA, "".join('<path d="M120,%d H%d" stroke="#8a8a8a" stroke-width="4"/>' % (110 + k * 24, 300 - (k % 2) * 40)
                          for k in range(4))))
    quest("quest_sweets_box", (
        '<rect x="70" y="150" width="200" height="110" rx="10" fill="#f28ab0" %s/>'
        '<path d="M170,150 V260 M70,200 H270" stroke="#f2b632" stroke-width="12"/>'
        '<path d="M170,150 c-40,-40 -60,0 0,0 c40,-40 60,0 0,0" fill="#f2b632" %s/>'
        '<path d="M300,260 L320,140 M320,260 L350,150 M340,260 L370,160" stroke="#4f8f3a" stroke-width="6"/>'
        '<circle cx="320" cy="130" r="20" fill="#e0443a" %s/><circle cx="352" cy="140" r="18" fill="#f2c230" %s/>'
        '<circle cx="374" cy="156" r="16" fill="#e0443a" %s/>'
        '<path d="M290,260 L380,180 L390,270 Z" fill="#f6efe0" %s/>') % (S(5), S(3), S(3), S(3), S(3), S(4)))
    quest("quest_baggage_ticket", (
        '<rect x="60" y="110" width="210" height="160" rx="20" fill="#8a4a2a" %s/>'
        '<path d="M130,110 V80 H200 V110" fill="none" stroke="%s" stroke-width="10"/>'
        '<rect x="88" y="110" width="16" height="160" fill="#f2b632"/><rect x="226" y="110" width="16" height="160" '
        'fill="#f2b632"/>'
        '<path d="M90,150 C70,140 64,180 90,170" fill="none" stroke="%s" stroke-width="4"/>'
        '<path d="M200,90 Q260,70 290,100" fill="none" stroke="%s" stroke-width="3"/>'
        '<rect x="280" y="90" width="110" height="70" rx="8" fill="#fff3dc" %s transform="rotate(12 335 125)"/>'
        '<text x="336" y="136" %s font-size="24" fill="#3a3a3a" transform="rotate(12 335 125)">بار</text>') % (
        S(6), INK, INK, INK, S(4), FA))


def main():
    for n in range(STREET_HOUSES):
        house(n)
    grocery()
    cafe()
    carpets()
    police()
    terminal()
    home()
    apprentice_spot()
    icons = [
        '<circle cx="130" cy="96" r="40" fill="#8e5ea2" %s/><path d="M110,96 l14,14 l26,-28" fill="none" '
        'stroke="#fff3dc" stroke-width="10"/>' % S(4),
        '<rect x="70" y="60" width="120" height="80" rx="10" fill="#2f6fb0" %s/><circle cx="130" cy="100" r="22" '
        'fill="#fff3dc"/>' % S(4),
        '<path d="M130,50 L150,90 L195,95 L160,122 L170,165 L130,142 L90,165 L100,122 L65,95 L110,90 Z" '
        'fill="#3f8f6b" %s/>' % S(4),
    ]
    for n, (c, icon) in enumerate(zip(("#8e5ea2", "#2f6fb0", "#3f8f6b"), icons), 1):
        promo_board(n, c, icon)
    quest_marker()
    work_marker()
    trigger_marker()
    taxi()
    sky()
    clouds()
    mountains()
    city()
    trees()
    pavement()
    interiors()
    menu_background()
    end_story()
    ui()
    quests()


if __name__ == "__main__":
    main()
