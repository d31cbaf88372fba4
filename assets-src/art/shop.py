"""The grocery shop's shift: the inside of Mirza's shop, the ten items on its shelves, the
customers' faces, the order card, the shift clock and the tutorial picture.

All pictures are on-screen pictures in reference pixels (SVG coordinates y-down, one unit a
pixel). Items are drawn once each, in a local box whose origin is the middle of the item's
bottom edge and which is about 100 units wide, so the shelf stock, the single copy and the
tutorial place the same drawing at different sizes.

The customers are built from the dialogue portraits' own parts (head, hair, body, eyes, mouth),
so they share the portraits' round heads and dot-and-line faces.
"""

import re

import portraits
from common import INK, PAL, shade, stroke, svg_doc, write_svg
from town import tile_band  # the diamond tiles of the town's facades

FA = 'font-family="Vazirmatn" font-weight="bold" text-anchor="middle" direction="rtl"'

# The interior's fixed places, which the shop scene lays its items and cards on.
SHELF_X0, SHELF_X1 = 160, 1760
SHELF_TOPS = (600, 900)      # the planks' top surfaces
PLANK_H = 34
CALM_BAND = 330              # the top band the order cards cover


def S(w=4):
    return stroke(w)


def at(x, y, s, body):
    return '<g transform="translate(%g %g) scale(%g)">%s</g>' % (x, y, s, body)


# ----------------------------------------------------------------------------------------------
# The ten items, each in its local box (origin at the bottom middle, about 100 wide).

def bread():
    # a golden loaf of barbari with its long grooves and sesame
    out = ['<path d="M-50,0 C-56,-26 -34,-40 0,-40 C34,-40 56,-26 50,0 Z" fill="#d9a05b" %s/>' % S(4),
           '<path d="M-40,-4 C-42,-22 -26,-32 0,-32 C26,-32 42,-22 40,-4" fill="none" stroke="#f2c27a" '
           'stroke-width="5" stroke-linecap="round"/>']
    for x in (-24, 0, 24):
        out.append('<path d="M%g,-8 Q%g,-22 %g,-32" fill="none" stroke="#a8662e" stroke-width="4" '
                   'stroke-linecap="round"/>' % (x - 6, x, x + 4))
    for x, y in ((-32, -16), (-12, -26), (10, -14), (30, -22), (-20, -10), (36, -10), (2, -30)):
        out.append('<ellipse cx="%g" cy="%g" rx="2.4" ry="1.4" fill="#fff3dc"/>' % (x, y))
    return "".join(out)


def milk():
    # a glass bottle of milk with a blue cap and label
    body = ("M-22,0 Q-24,0 -24,-6 L-24,-58 C-24,-70 -12,-74 -11,-82 L-11,-90 L11,-90 L11,-82 "
            "C12,-74 24,-70 24,-58 L24,-6 Q24,0 22,0 Z")
    return ('<path d="%s" fill="#fbfbf4" %s/>'
            '<rect x="-24" y="-46" width="48" height="26" fill="#2f6fb0"/>'
            '<text x="0" y="-27" %s font-size="15" fill="#ffffff">شیر</text>'
            '<path d="%s" fill="none" %s/>'
            '<rect x="-13" y="-100" width="26" height="12" rx="3" fill="#2f6fb0" %s/>'
            '<path d="M-15,-62 L-15,-10" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.9"/>'
            '<path d="M-17,-66 Q-12,-74 -7,-78" fill="none" stroke="#dfe8ee" stroke-width="3"/>') % (
        body, S(4), FA, body, S(4), S(3.5))


def cheese():
    # a wedge of cheese with its holes
    front = "M-50,0 L50,0 L50,-48 L-50,-20 Z"
    top = "M-50,-20 L50,-48 L40,-58 L-50,-26 Z"
    out = ['<path d="%s" fill="#f6cf4a" %s/>' % (front, S(4)),
           '<path d="%s" fill="#ffe488" %s/>' % (top, S(4))]
    for x, y, r in ((-30, -9, 5), (-6, -14, 7), (24, -10, 5), (36, -32, 6), (8, -30, 3.5), (-34, -20, 2.5)):
        out.append('<circle cx="%g" cy="%g" r="%g" fill="#dca12c" stroke="#c08520" stroke-width="1.5"/>' % (x, y, r))
    out.append('<path d="M-44,-4 L44,-4" stroke="#ffffff" stroke-width="3" opacity="0.35" stroke-linecap="round"/>')
    return "".join(out)


def eggs():
    # a carton of six, the eggs' tops showing
    out = []
    for k, col in enumerate(("#f6e6cc", "#e9c79a", "#f6e6cc")):
        x = -30 + k * 30
        out.append('<ellipse cx="%g" cy="-30" rx="15" ry="19" fill="%s" %s/>' % (x, col, S(3.5)))
        out.append('<ellipse cx="%g" cy="-38" rx="4" ry="6" fill="#ffffff" opacity="0.7"/>' % (x - 5))
    out.append('<path d="M-50,-26 L50,-26 L44,0 L-44,0 Z" fill="#cdbb9a" %s/>' % S(4))
    for k in range(3):
        x = -30 + k * 30
        out.append('<path d="M%g,-26 Q%g,-14 %g,-26" fill="none" stroke="#a8977a" stroke-width="3"/>' % (
            x - 14, x, x + 14))
    out.append('<path d="M-40,-8 H40" stroke="#a8977a" stroke-width="3"/>')
    return "".join(out)


def tea():
    # a tall box of tea: green and gold, a glass of tea on it
    return ('<path d="M24,0 L36,-8 L36,-96 L24,-88 Z" fill="#245538" %s/>'
            '<path d="M-30,-88 L-18,-96 L36,-96 L24,-88 Z" fill="#4f9a64" %s/>'
            '<rect x="-30" y="-88" width="54" height="88" fill="#2f6b45" %s/>'
            '<rect x="-30" y="-80" width="54" height="10" fill="#f2b632"/>'
            '<rect x="-30" y="-14" width="54" height="6" fill="#f2b632"/>'
            '<path d="M-13,-48 L-11,-26 Q-3,-22 5,-26 L7,-48 Z" fill="#c0392b" %s/>'
            '<path d="M-13,-48 L7,-48" stroke="#fff3dc" stroke-width="2.5"/>'
            '<ellipse cx="-3" cy="-23" rx="11" ry="3" fill="#f2b632" %s/>'
            '<text x="-3" y="-56" %s font-size="12" fill="#ffe9a8">چای</text>'
            '<rect x="-30" y="-88" width="54" height="88" fill="none" %s/>') % (
        S(3.5), S(3.5), S(4), S(2.5), S(2.5), FA, S(4))


def rice():
    # a burlap sack of rice, tied, with grains at its mouth
    sack = ("M-34,0 C-44,0 -44,-10 -42,-30 C-40,-56 -30,-66 -18,-72 L-22,-82 C-10,-78 10,-78 22,-82 L18,-72 "
            "C30,-66 40,-56 42,-30 C44,-10 44,0 34,0 Z")
    out = ['<path d="%s" fill="#d9bf8a" %s/>' % (sack, S(4))]
    for y in (-14, -28, -42, -56):
        out.append('<path d="M-38,%g Q0,%g 38,%g" fill="none" stroke="#bfa06a" stroke-width="2.5"/>' % (y, y + 4, y))
    out.append('<path d="M-18,-72 Q0,-66 18,-72" fill="none" stroke="#8a5232" stroke-width="5"/>')
    out.append('<rect x="-22" y="-46" width="44" height="26" rx="4" fill="#3d7c47" %s/>' % S(3))
    out.append('<text x="0" y="-28" %s font-size="14" fill="#ffffff">برنج</text>' % FA)
    for x, y, a in ((-10, -83, 20), (-2, -86, -30), (6, -84, 40), (13, -82, -10), (1, -80, 70), (-14, -80, -50)):
        out.append('<ellipse cx="%g" cy="%g" rx="3.4" ry="1.8" fill="#ffffff" stroke="#b8a888" stroke-width="1" '
                   'transform="rotate(%d %g %g)"/>' % (x, y, a, x, y))
    return "".join(out)


def dates():
    # a small wooden box heaped with dark, glossy dates
    out = []
    for x, y, a in ((-34, -30, -20), (-12, -32, 10), (10, -31, -15), (32, -29, 20), (-22, -42, 15), (2, -44, -10),
                    (24, -41, 5), (-8, -54, 30), (14, -53, -25)):
        out.append('<ellipse cx="%g" cy="%g" rx="14" ry="9" fill="#6a2a1a" %s transform="rotate(%d %g %g)"/>' % (
            x, y, S(3), a, x, y))
        out.append('<ellipse cx="%g" cy="%g" rx="5" ry="2.2" fill="#c87a5a" opacity="0.8" '
                   'transform="rotate(%d %g %g)"/>' % (x - 3, y - 3, a, x - 3, y - 3))
    out.append('<rect x="-50" y="-28" width="100" height="28" rx="3" fill="#d8a86a" %s/>' % S(4))
    out.append('<path d="M-46,-14 H46" stroke="#a8743a" stroke-width="3"/>')
    out.append('<path d="M-30,-24 V-4 M30,-24 V-4" stroke="#a8743a" stroke-width="3"/>')
    return "".join(out)


def yogurt():
    # a white tub with a turquoise lid
    return ('<path d="M-32,0 L-40,-52 L40,-52 L32,0 Z" fill="#fbfbf4" %s/>'
            '<path d="M-37,-34 L37,-34 L35,-20 L-35,-20 Z" fill="#3aa6a0"/>'
            '<text x="0" y="-23" %s font-size="12" fill="#ffffff">ماست</text>'
            '<path d="M-32,0 L-40,-52 L40,-52 L32,0 Z" fill="none" %s/>'
            '<rect x="-44" y="-62" width="88" height="12" rx="5" fill="#3aa6a0" %s/>'
            '<path d="M-26,-46 L-22,-8" stroke="#ffffff" stroke-width="4" opacity="0.8" stroke-linecap="round"/>') % (
        S(4), FA, S(4), S(3.5))


def tomatopaste():
    # a red tin with silver rims and a tomato on its label
    return ('<rect x="-30" y="-64" width="60" height="64" rx="6" fill="#d8402e" %s/>'
            '<rect x="-31" y="-64" width="62" height="8" rx="3" fill="#c8c8d0" %s/>'
            '<rect x="-31" y="-8" width="62" height="8" rx="3" fill="#c8c8d0" %s/>'
            '<ellipse cx="0" cy="-32" rx="17" ry="15" fill="#fff3dc" %s/>'
            '<circle cx="0" cy="-31" r="10" fill="#e0443a" %s/>'
            '<path d="M-6,-41 L0,-37 L6,-41 M0,-37 V-44" fill="none" stroke="#4f8f3a" stroke-width="3" '
            'stroke-linecap="round"/>'
            '<path d="M-22,-50 V-14" stroke="#ffffff" stroke-width="4" opacity="0.45" stroke-linecap="round"/>') % (
        S(4), S(3), S(3), S(2.5), S(2))


def sugar():
    # an open purple box of sugar lumps
    out = []
    for x, y in ((-30, -50), (-12, -52), (6, -50), (24, -51), (-20, -64), (-2, -65), (16, -63), (-10, -77),
                 (8, -76)):
        out.append('<rect x="%g" y="%g" width="16" height="14" rx="2" fill="#ffffff" %s/>' % (x, y, S(2.5)))
        out.append('<path d="M%g,%g h10" stroke="#e4e4ec" stroke-width="2"/>' % (x + 3, y + 10))
    out.append('<path d="M40,-4 L48,-12 L48,-50 L40,-42 Z" fill="#5e3476" %s/>' % S(3.5))
    out.append('<rect x="-40" y="-42" width="80" height="42" fill="#7d4a9a" %s/>' % S(4))
    out.append('<path d="M-40,-42 L-48,-54 L-12,-54 L-4,-42 Z" fill="#9a6ab6" %s/>' % S(3))
    out.append('<text x="0" y="-14" %s font-size="15" fill="#ffe9a8">قند</text>' % FA)
    return "".join(out)


ITEMS = {
    "bread": (bread, "نان"),
    "milk": (milk, "شیر"),
    "cheese": (cheese, "پنیر"),
    "eggs": (eggs, "تخم‌مرغ"),
    "tea": (tea, "چای"),
    "rice": (rice, "برنج"),
    "dates": (dates, "خرما"),
    "yogurt": (yogurt, "ماست"),
    "tomatopaste": (tomatopaste, "رب گوجه"),
    "sugar": (sugar, "قند"),
}

# Each item's size in local units, to fit and centre the single copy.
ITEM_WIDTH = {"bread": 106, "milk": 48, "cheese": 100, "eggs": 100, "tea": 66, "rice": 88, "dates": 100,
              "yogurt": 88, "tomatopaste": 62, "sugar": 96}
ITEM_HEIGHT = {"bread": 40, "milk": 100, "cheese": 58, "eggs": 49, "tea": 96, "rice": 87, "dates": 63,
               "yogurt": 62, "tomatopaste": 64, "sugar": 77}

# The shelf stock: copies as (x, bottom y, scale) in the 200 x 200 picture, back to front.
STOCK = {
    "bread": [(100, 150, 0.9), (52, 192, 0.92), (148, 192, 0.92), (100, 196, 0.95)],
    "milk": [(56, 196, 0.92), (144, 196, 0.92), (100, 198, 1.0)],
    "cheese": [(70, 170, 0.9), (120, 196, 1.05)],
    "eggs": [(100, 146, 0.95), (100, 196, 1.05)],
    "tea": [(50, 196, 0.95), (100, 196, 0.95), (150, 196, 0.95)],
    "rice": [(60, 196, 1.05), (136, 196, 1.05)],
    "dates": [(100, 138, 0.9), (100, 196, 1.1)],
    "yogurt": [(100, 136, 0.9), (56, 196, 0.95), (144, 196, 0.95)],
    "tomatopaste": [(100, 130, 0.95), (64, 196, 0.95), (136, 196, 0.95)],
    "sugar": [(100, 172, 0.8), (56, 196, 0.86), (144, 196, 0.86)],
}


def item_stock(key):
    draw = ITEMS[key][0]
    return "".join(at(x, y, s, draw()) for x, y, s in STOCK[key])


def item_one(key, size=140):
    draw = ITEMS[key][0]
    s = min(112 / ITEM_WIDTH[key], 112 / ITEM_HEIGHT[key], 1.35) * size / 140
    h = ITEM_HEIGHT[key] * s
    return at(size / 2, size / 2 + h / 2, s, draw())


def items():
    for key in ITEMS:
        write_svg("item_" + key, svg_doc(200, 200, item_stock(key)))
        write_svg("item_%s_one" % key, svg_doc(140, 140, item_one(key)))


# ----------------------------------------------------------------------------------------------
# The shop's inside (1920 x 1080).

def interior():
    W, H = 1920, 1080
    o = ['<defs><linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#f6e3c4"/><stop offset="1" stop-color="#efd3a8"/></linearGradient>'
         '<linearGradient id="back" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#b77d52"/><stop offset="1" stop-color="#a36c44"/></linearGradient>'
         '<pattern id="floor" width="120" height="60" patternUnits="userSpaceOnUse">'
         '<rect width="120" height="60" fill="#c9956a"/><path d="M0,59 H120 M60,0 V30 M0,30 H120 M0,30 V60" '
         'stroke="#a8764e" stroke-width="3"/></pattern></defs>',
         # the plaster wall, plain above so the order cards read on it
         '<rect width="%d" height="%d" fill="url(#wall)"/>' % (W, H),
         '<path d="M0,300 H1920" stroke="#e3c394" stroke-width="4"/>']
    # the turquoise tile band under the calm band
    band = tile_band(0, 336, W, 40)
    o.append(band)
    # a small window on the left wall, beside the shelf
    o.append('<rect x="14" y="430" width="100" height="190" rx="10" fill="#8a5232" %s/>' % S(6))
    o.append('<rect x="26" y="442" width="76" height="166" fill="#bfe3f0"/>')
    o.append('<path d="M26,560 C50,540 76,552 102,536 V608 H26 Z" fill="#93b978"/>')
    o.append('<path d="M64,442 V608 M26,525 H102" stroke="#8a5232" stroke-width="8"/>')
    o.append('<path d="M32,450 L56,450 L36,520 Z" fill="#ffffff" opacity="0.35"/>')
    o.append('<rect x="8" y="616" width="114" height="16" rx="5" fill="#e8d2a6" %s/>' % S(4))
    o.append('<path d="M34,616 c-8,-22 10,-30 14,-12 c6,-20 24,-10 14,12 Z" fill="#4f8f3a" %s/>' % S(3))
    o.append('<path d="M24,600 h50 l-6,18 h-38 Z" fill="#b5532f" %s/>' % S(3))
    # the framed shop sign, small, on the right wall
    o.append('<rect x="1800" y="420" width="112" height="92" rx="8" fill="#8a5232" %s/>' % S(5))
    o.append('<rect x="1810" y="430" width="92" height="72" rx="4" fill="#2f5f37"/>')
    o.append('<rect x="1815" y="435" width="82" height="62" rx="3" fill="none" stroke="#f2b632" stroke-width="2.5"/>')
    o.append('<text x="1856" y="462" %s font-size="19" fill="#ffe9a8">بقالی</text>' % FA)
    o.append('<text x="1856" y="488" %s font-size="19" fill="#ffe9a8">میرزا</text>' % FA)
    o.append('<path d="M1826,420 L1856,396 L1886,420" fill="none" stroke="%s" stroke-width="3"/>' % INK)
    o.append('<circle cx="1856" cy="396" r="5" fill="#f2b632" %s/>' % S(2.5))
    # a calendar below it
    o.append('<rect x="1808" y="560" width="92" height="110" rx="4" fill="#fff6e0" %s/>' % S(4))
    o.append('<rect x="1808" y="560" width="92" height="26" rx="4" fill="#e0443a" %s/>' % S(4))
    for r in range(4):
        for c in range(4):
            o.append('<rect x="%d" y="%d" width="12" height="10" fill="#e8c89e"/>' % (1818 + c * 19, 596 + r * 17))

    # the shelf: its back, its sides and two long planks
    x0, x1 = SHELF_X0, SHELF_X1
    o.append('<rect x="%d" y="386" width="%d" height="%d" fill="url(#back)" %s/>' % (x0, x1 - x0, SHELF_TOPS[1] - 386,
                                                                                    S(6)))
    # soft vertical boards in the back, faint so the stock stands out
    for x in range(x0 + 200, x1, 200):
        o.append('<path d="M%d,392 V%d" stroke="#9a6440" stroke-width="3" opacity="0.6"/>' % (x, SHELF_TOPS[1]))
    # the shadows under the crown board and the upper plank
    o.append('<rect x="%d" y="386" width="%d" height="22" fill="#000000" opacity="0.12"/>' % (x0, x1 - x0))
    o.append('<rect x="%d" y="%d" width="%d" height="22" fill="#000000" opacity="0.12"/>' % (
        x0, SHELF_TOPS[0] + PLANK_H, x1 - x0))
    # the crown board on top of the shelf
    o.append('<rect x="%d" y="364" width="%d" height="30" rx="4" fill="#8a5232" %s/>' % (x0 - 24, x1 - x0 + 48, S(5)))
    o.append('<path d="M%d,372 H%d" stroke="#b07a4a" stroke-width="4"/>' % (x0 - 14, x1 + 14))
    for top in SHELF_TOPS:
        o.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s" %s/>' % (
            x0 - 16, top, x1 - x0 + 32, PLANK_H, PAL["wood"], S(5)))
        o.append('<path d="M%d,%d H%d" stroke="#b07a4a" stroke-width="5" stroke-linecap="round"/>' % (
            x0 - 8, top + 8, x1 + 8))
        o.append('<path d="M%d,%d H%d" stroke="%s" stroke-width="3" opacity="0.7"/>' % (
            x0 - 10, top + PLANK_H - 8, x1 + 10, PAL["wood_dark"]))
        # price strip along the plank's front, a row of little tags
        for k in range(8):
            tx = x0 + 60 + k * 200
            o.append('<rect x="%d" y="%d" width="44" height="14" rx="3" fill="#fff6e0" opacity="0.85"/>' % (
                tx, top + 11))
    for x in (x0 - 30, x1 + 2):
        o.append('<rect x="%d" y="356" width="28" height="%d" rx="4" fill="%s" %s/>' % (
            x, 1000 - 356, PAL["wood_dark"], S(5)))

    # below the lower plank: the shelf base and the counter front, then the floor
    o.append('<rect x="0" y="1012" width="%d" height="%d" fill="url(#floor)"/>' % (W, H - 1012))
    o.append('<path d="M0,1012 H%d" stroke="%s" stroke-width="6"/>' % (W, INK))
    o.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#7a4a2c" %s/>' % (
        x0 - 16, SHELF_TOPS[1] + PLANK_H, x1 - x0 + 32, 1012 - SHELF_TOPS[1] - PLANK_H, S(5)))
    for k in range(8):
        px = x0 + 10 + k * 200
        o.append('<rect x="%d" y="%d" width="180" height="50" rx="6" fill="#8a5232" %s/>' % (
            px, SHELF_TOPS[1] + PLANK_H + 14, S(3.5)))
        o.append('<circle cx="%d" cy="%d" r="5" fill="#f2b632" %s/>' % (px + 90, SHELF_TOPS[1] + PLANK_H + 39, S(2)))
    o.append(tile_band(x0 - 16, 1000 - 14, x1 - x0 + 32, 26))
    # sacks on the floor in the gaps of the bottom bar (pause button, clock, coins), so none hides
    # behind a control
    o.append(at(330, 1050, 1.0, rice()))
    o.append(at(1400, 1050, 0.9, dates()))
    return svg_doc(W, H, "\n".join(o))


# ----------------------------------------------------------------------------------------------
# Customers: head and shoulders built from the dialogue portraits' parts (240 x 240).

CUSTOMERS = {
    "hajkhanom": dict(key="hajkhanom", skin="#e9c3a0", hair="#c8c8c8", brow="#d0d0d0", hair_style="scarf",
                      scarf="#262024", shirt="#262024", body="scarf", glasses=True, frame="#7a5a3a", old=True,
                      jaw=0.92, cheek=0.3),
    "schoolboy": dict(key="schoolboy", skin="#eab98e", hair="#2c1d14", hair_style="short", shirt="#3f6fb8",
                      collar="#dfe8f4", body="shirt", child=True, cheek=0.35, jaw=0.85, face_width=1.03,
                      shoulder=150, shoulder_h=150, neck_down=40, neck_w=36),
    "student": dict(key="student", skin="#f4d2b0", hair="#3a2216", hair_style="scarf", scarf="#22305a",
                    shirt="#22305a", body="scarf", jaw=0.9, face_width=0.95, cheek=0.3, shoulder=170),
    "worker": dict(key="worker", skin="#c88e5e", hair="#2a1c12", hair_style="cap", cap="#4a6a8a", shirt="#7a8a96",
                   apron="#e8802a", body="apron", beard="#4a3324", shoulder=205, neck_w=52, jaw=1.1, mouth="laugh"),
    "grandpa": dict(key="grandpa", skin="#dcae88", hair="#e6e6e6", brow="#f0f0f0", hair_style="felt",
                    hat="#6b4a32", shirt="#f3ead8", vest="#6a6a5a", body="vest", mustache="#f4f4f4",
                    mustache_big=True, old=True, shoulder=190),
    "mother": dict(key="mother", skin="#efc49e", hair="#4a2a1a", hair_style="scarf", scarf="#d25a6e",
                   shirt="#7a3e6a", body="scarf", jaw=0.92, cheek=0.32, shoulder=172, floral=True),
}

_VIEW = re.compile(r'<svg [^>]*viewBox="([^"]+)"[^>]*>(.*)</svg>', re.S)


def nest(doc, x, y, w, h, prefix):
    """Places a whole part drawing in the box (x, y, w, h), with its ids made unique."""
    view, body = _VIEW.search(doc).groups()
    body = re.sub(r'id="([^"]+)"', r'id="%s_\1"' % prefix, body)
    body = re.sub(r'url\(#([^)]+)\)', r'url(#%s_\1)' % prefix, body)
    return '<svg x="%g" y="%g" width="%g" height="%g" viewBox="%s" overflow="visible">%s</svg>' % (
        x, y, w, h, view, body)


def felt_hat_svg(c):
    """A brimmed felt hat over white hair at the sides, in the portraits' head space."""
    h = portraits.HEAD
    col = c["hat"]
    s = stroke(6)
    p = []
    for sx in (-1, 1):
        p.append('<path d="%s" fill="%s" %s/>' % (
            h.path("M", (sx * 108, 190), "C", (sx * 118, 140), (sx * 104, 112), (sx * 98, 106), "L", (sx * 86, 190),
                   "Z"), c["hair"], s))
    p.append('<path d="%s" fill="%s" %s/>' % (
        h.path("M", (-92, 214), "C", (-96, 290), (-60, 318), (0, 316), "C", (60, 318), (96, 290), (92, 214), "Z"),
        col, s))
    p.append('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (
        h.path("M", (-30, 306), "Q", (0, 290), (30, 306)), shade(col, 0.7)))
    p.append('<path d="%s" fill="%s" %s/>' % (
        h.path("M", (-94, 214), "L", (94, 214), "L", (92, 236), "L", (-92, 236), "Z"), "#3b2a20", stroke(4)))
    p.append('<path d="%s" fill="%s" %s/>' % (
        h.path("M", (-150, 204), "C", (-120, 224), (120, 224), (150, 204), "C", (140, 190), (-140, 190),
               (-150, 204), "Z"), shade(col, 0.85), s))
    return svg_doc(h.w, h.h, "\n".join(p))


def flowers_svg(c, points, box):
    """Small five-petalled flowers on a scarf at the given design points."""
    p = []
    for x, y in points:
        cx, cy = box.cx(x), box.cy(y)
        for k in range(5):
            p.append('<ellipse cx="%g" cy="%g" rx="6" ry="9" fill="#fff3dc" transform="rotate(%d %g %g)"/>' % (
                cx, cy - 8, k * 72, cx, cy))
        p.append('<circle cx="%g" cy="%g" r="5" fill="#f2b632"/>' % (cx, cy))
    for x, y in points[::2]:
        p.append('<path d="%s" fill="#4f8f3a"/>' % box.path("M", (x + 10, y - 6), "q", (14, -2), (18, -14), "q",
                                                            (-14, 0), (-18, 14), "Z"))
    return svg_doc(box.w, box.h, "\n".join(p))


def customer(c):
    """Composes the bust the way the portrait skeleton poses it (setup pose, smiling) into 240 x 240."""
    P = portraits
    shoulder_h = c.get("shoulder_h", 190)
    neck_y = shoulder_h + 15 - c.get("neck_down", 0) * 0.25
    head_y = neck_y + 22
    top = head_y + 340      # skeleton y at the picture's top edge
    size = 480              # skeleton units across the picture
    eye_scale = 1.15 if c.get("child") else 1.0
    k = c["key"]
    hw, hh = P.HEAD.w, P.HEAD.h
    hc = P.HEAD.centre()

    def box(cx, cy, w, h):  # skeleton centre and size -> SVG box
        return cx - w / 2, top - (cy + h / 2), w, h

    head = []  # parts in head space, placed with the head's centre

    def head_part(doc, cx, cy, w, h, name):
        head.append(nest(doc, *box(cx, head_y + cy, w, h), prefix="%s_%s" % (k, name)))

    parts = []
    if c.get("scarf"):
        head_part(P.hair_back_svg(c), hc[0], hc[1], hw, hh, "hairback")
        parts.extend(head)
        head.clear()
    parts.append(nest(P.neck_svg(c), *box(0, neck_y - 10, P.NECK.w, P.NECK.h), prefix=k + "_neck"))
    parts.append(nest(P.body_svg(c), *box(0, P.BODY.h / 2, P.BODY.w, P.BODY.h), prefix=k + "_body"))
    if c.get("floral"):
        b = P.BODY
        pts = [(-120, 200), (-70, 150), (70, 150), (120, 200), (-150, 120), (150, 120)]
        parts.append(nest(flowers_svg(c, pts, b), *box(0, b.h / 2, b.w, b.h), prefix=k + "_bodyflowers"))
    head_part(P.head_svg(c), hc[0], hc[1], hw, hh, "head")
    for sx in (-1, 1):
        cx, cy = box(sx * 62, head_y + 100, 0, 0)[:2]
        head.append('<ellipse cx="%g" cy="%g" rx="23" ry="13" fill="#ff7a6a" opacity="%g"/>' % (
            cx, cy, c.get("cheek", 0.18)))
    if c.get("beard"):
        head_part(P.beard_svg(c), hc[0], hc[1], hw, hh, "beard")
    nose = svg_doc(44, 48, '<path d="M22,6 C24,18 31,26 29,33 C27,39 18,39 13,35" fill="none" stroke="#7a4a30" '
                   'stroke-opacity="0.75" stroke-width="4.5" stroke-linecap="round"/>')
    head_part(nose, 2, 114, 44, 48, "nose")
    head_part(MOUTHS[c.get("mouth", "smile")](), 0, 66, 120, 76, "mouth")
    if c.get("mustache"):
        head_part(P.mustache_svg(c), hc[0], hc[1], hw, hh, "mustache")
    eye = open_eye()
    for sx, side in ((-1, "l"), (1, "r")):
        head_part(eye, sx * 40, 150, P.EYE_W * eye_scale, P.EYE_H * eye_scale, "eye_" + side)
    brow_col = c.get("brow", c["hair"])
    brow = ('<path d="M6,24 C14,8 48,2 70,13 C72,19 66,21 60,19 C46,14 26,15 12,27 C8,29 5,27 6,24 Z" '
            'fill="%s" stroke="%s" stroke-width="2" stroke-linejoin="round"/>') % (brow_col, shade(brow_col, 0.55))
    bw = 84 if c.get("old") else 72
    head_part(svg_doc(76, 30, brow), 42, 192, bw, 30, "brow_r")
    head_part(svg_doc(76, 30, '<g transform="translate(76,0) scale(-1,1)">%s</g>' % brow), -42, 192, bw, 30,
              "brow_l")
    if c["hair_style"] == "felt":
        head_part(felt_hat_svg(c), hc[0], hc[1], hw, hh, "hair")
    else:
        head_part(P.hair_svg(c), hc[0], hc[1], hw, hh, "hair")
    if c.get("floral"):
        pts = [(-116, 90), (-124, 170), (-98, 246), (-44, 286), (44, 286), (98, 246), (124, 170), (116, 90)]
        head_part(flowers_svg(c, pts, P.HEAD), hc[0], hc[1], hw, hh, "flowers")
    if c.get("glasses"):
        head_part(P.glasses_svg(c), hc[0], hc[1], hw, hh, "glasses")
    parts.extend(head)
    body = '<g transform="translate(%g 0)">%s</g>' % (size / 2, "\n".join(parts))
    return svg_doc(size, size, body, px_width=240, px_height=240)


def smile_mouth():
    return svg_doc(120, 76, '<path d="M26,30 Q60,64 94,30" fill="none" %s/><path d="M22,26 l6,6 M98,26 l-6,6" %s/>'
                   % (stroke(5.5), stroke(3.5)))


def laugh_mouth():
    # open, with white teeth, so it reads on a dark beard
    d = "M20,24 Q60,30 100,24 Q94,72 60,72 Q26,72 20,24 Z"
    return svg_doc(120, 76, (
        '<defs><clipPath id="m"><path d="%s"/></clipPath></defs><path d="%s" fill="#6b1f1f"/>'
        '<g clip-path="url(#m)"><path d="M16,20 L104,20 L102,38 Q60,44 18,38 Z" fill="#ffffff"/>'
        '<ellipse cx="60" cy="68" rx="24" ry="12" fill="#e0666a"/></g><path d="%s" fill="none" %s/>') % (
        d, d, d, stroke(5)))


MOUTHS = {"smile": smile_mouth, "laugh": laugh_mouth}


def open_eye():
    """The portraits' open eye (the same drawing as portrait_eye_open)."""
    iris, pupil = "#5a3420", "#1e120a"
    a = "M6,28 C16.4,9.25 47.6,9.25 58,28 C47.6,43.75 16.4,43.75 6,28 Z"
    return svg_doc(portraits.EYE_W, portraits.EYE_H, (
        '<defs><clipPath id="c"><path d="%s"/></clipPath></defs>'
        '<g clip-path="url(#c)"><path d="%s" fill="#fffdf7"/><circle cx="33" cy="28" r="11.5" fill="%s"/>'
        '<circle cx="33" cy="28" r="5.52" fill="%s"/><circle cx="37" cy="24" r="3.2" fill="#ffffff"/></g>'
        '<path d="%s" fill="none" %s/><path d="M5,27 C13,6 51,6 59,27" fill="none" %s/>') % (
        a, a, iris, pupil, a, stroke(3.5), stroke(5.5)))


def customers():
    for key, c in CUSTOMERS.items():
        write_svg("customer_" + key, customer(c))


# ----------------------------------------------------------------------------------------------
# The order card, the shift clock and the tutorial picture.

def card_body(w=560, h=300):
    return ('<rect x="14" y="20" width="%g" height="%g" rx="26" fill="#5a2e1a" opacity="0.28"/>'
            '<rect x="6" y="8" width="%g" height="%g" rx="26" fill="#fff6e4" %s/>'
            '<rect x="22" y="24" width="%g" height="%g" rx="16" fill="none" stroke="#ecd4ac" stroke-width="4"/>'
            '<path d="M%g,8 h120 v22 h-120 Z" fill="#f2d79a" opacity="0.9" transform="rotate(-3 %g 19)"/>') % (
        w - 20, h - 28, w - 20, h - 28, stroke(6, "#5a2e1a"), w - 52, h - 60, w / 2 - 60, w / 2)


def card():
    write_svg("shop_card", svg_doc(560, 300, card_body()))


def clock_body():
    o = ['<circle cx="60" cy="63" r="54" fill="#5a2e1a" opacity="0.3"/>',
         '<circle cx="60" cy="60" r="54" fill="%s" %s/>' % (PAL["wood"], S(5)),
         '<circle cx="60" cy="60" r="43" fill="#fff6e0" %s/>' % S(3.5)]
    for k in range(12):
        big = k % 3 == 0
        o.append('<path d="M60,%g V%g" stroke="%s" stroke-width="%g" stroke-linecap="round" '
                 'transform="rotate(%d 60 60)"/>' % (21, 27 if big else 24, INK, 4.5 if big else 3, k * 30))
    o.append('<path d="M60,60 L60,34" stroke="%s" stroke-width="6" stroke-linecap="round" '
             'transform="rotate(-60 60 60)"/>' % INK)
    o.append('<path d="M60,60 L60,26" stroke="%s" stroke-width="4.5" stroke-linecap="round" '
             'transform="rotate(60 60 60)"/>' % INK)
    o.append('<circle cx="60" cy="60" r="5.5" fill="#e0443a" %s/>' % S(2.5))
    o.append('<path d="M28,38 Q38,22 56,18" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.6" '
             'stroke-linecap="round"/>')
    return "".join(o)


def clock():
    write_svg("shop_clock", svg_doc(120, 120, clock_body()))


def pointing_hand():
    """A hand with its index finger pointing down; the fingertip is at (0, 0)."""
    skin = "#f1c27d"
    return ('<path d="M-28,-150 L-30,-96 L26,-96 L24,-150 Z" fill="#d95f43" %s/>'
            '<rect x="-34" y="-100" width="64" height="58" rx="24" fill="%s" %s/>'
            '<rect x="-11" y="-62" width="22" height="62" rx="11" fill="%s" %s/>'
            '<path d="M-26,-62 Q-14,-56 -12,-46 M14,-62 Q26,-58 26,-48" fill="none" %s/>'
            '<path d="M-6,-8 Q0,-12 6,-8" fill="none" stroke="#d8a878" stroke-width="3" stroke-linecap="round"/>') % (
        S(4.5), skin, S(4.5), skin, S(4.5), S(3))


def no_text(drawing):
    """The drawing without its labels: the tutorial tells its story in pictures only."""
    return re.sub(r"<text[^>]*>[^<]*</text>", "", drawing)


def tutorial():
    W, H = 760, 420
    o = ['<rect x="6" y="6" width="748" height="408" rx="30" fill="#f6e3c4" %s/>' % S(5),
         # a piece of the shelf with three items
         '<rect x="30" y="120" width="330" height="200" fill="#b77d52" %s/>' % S(4),
         '<rect x="22" y="300" width="346" height="24" fill="%s" %s/>' % (PAL["wood"], S(4)),
         '<path d="M28,306 H362" stroke="#b07a4a" stroke-width="4"/>',
         at(90, 300, 0.85, bread()), at(290, 300, 0.8, no_text(tea()))]
    # the item being tapped, with the rings of the tap
    o.append('<ellipse cx="190" cy="222" rx="62" ry="78" fill="#fff3a0" opacity="0.55"/>')
    o.append(at(190, 300, 1.15, no_text(milk())))
    for r, a in ((34, 0.9), (50, 0.55)):
        o.append('<circle cx="200" cy="236" r="%g" fill="none" stroke="#ffffff" stroke-width="5" opacity="%g"/>' % (
            r, a))
    o.append(at(200, 236, 0.9, pointing_hand()).replace("scale(0.9)", "scale(0.9) rotate(-12)"))
    # the arrow to the order
    o.append('<path d="M262,150 C320,40 420,36 470,92" fill="none" stroke="#e0443a" stroke-width="9" '
             'stroke-dasharray="22 14" stroke-linecap="round"/>')
    o.append('<path d="M452,104 L496,122 L486,76 Z" fill="#e0443a" %s/>' % S(3.5))
    # the order card: a customer and a bubble with the same item
    o.append('<g transform="translate(416 130) scale(0.56)">%s</g>' % card_body())
    face = customer(CUSTOMERS["mother"])
    o.append('<clipPath id="tut_card"><rect x="430" y="140" width="290" height="124"/></clipPath>')
    o.append('<g clip-path="url(#tut_card)">%s</g>' % nest(face, 438, 142, 122, 122, "tut_face"))
    o.append('<path d="M604,146 h92 a16,16 0 0 1 16,16 v80 a16,16 0 0 1 -16,16 h-92 a16,16 0 0 1 -16,-16 v-30 '
             'l-18,-10 l18,-6 v-34 a16,16 0 0 1 16,-16 Z" fill="#ffffff" %s/>' % S(4))
    o.append(at(650, 252, 0.95, no_text(milk())))
    o.append('<rect x="446" y="268" width="262" height="12" rx="6" fill="#4f8f3a" %s/>' % S(2.5))
    # and the coin it earns
    o.append('<g transform="translate(640 330)">'
             '<circle cx="0" cy="4" r="34" fill="#b8860b"/><circle cx="0" cy="0" r="34" fill="#ffcc33" %s/>'
             '<circle cx="0" cy="0" r="24" fill="none" stroke="#e0a020" stroke-width="4"/>'
             '<path d="M0,-14 L4,-4 L14,-4 L6,3 L9,13 L0,7 L-9,13 L-6,3 L-14,-4 L-4,-4 Z" fill="#e0a020"/></g>' % S(4))
    for x, y in ((594, 318), (692, 300), (598, 366)):
        o.append('<path d="M%g,%g l4,-12 l4,12 l12,4 l-12,4 l-4,12 l-4,-12 l-12,-4 Z" fill="#fff3a0" %s/>' % (
            x, y, S(2)))
    write_svg("shop_tutorial", svg_doc(W, H, "\n".join(o)))


# ----------------------------------------------------------------------------------------------
# Around the inside: the wall and floor go on where a screen of another shape than 16:9 shows more
# of the shop (wider phones at the sides, tablets above and below). Coordinates continue those of
# the inside, so the tile band, the lines and the floor's boards meet it without a seam.

SIDE_W = 400
AROUND_H = 240


def wall_gradient():
    return ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#f6e3c4"/><stop offset="1" stop-color="#efd3a8"/></linearGradient>')


def floor_pattern(x=0, y=0):
    return ('<pattern id="floor" x="%d" y="%d" width="120" height="60" patternUnits="userSpaceOnUse">'
            '<rect width="120" height="60" fill="#c9956a"/><path d="M0,59 H120 M60,0 V30 M0,30 H120 M0,30 V60" '
            'stroke="#a8764e" stroke-width="3"/></pattern>' % (x, y))


def interior_side(left):
    """A strip of wall beside the inside, 400 px wide: its plaster, line, tile band and floor."""
    W, H = SIDE_W, 1080
    # The floor's boards line up with the inside's (which start at its left edge, every 120 px).
    phase = (W % 120) if left else 0
    o = ['<defs>%s%s</defs>' % (wall_gradient(), floor_pattern(phase)),
         '<rect width="%d" height="%d" fill="url(#wall)"/>' % (W, H),
         '<path d="M0,300 H%d" stroke="#e3c394" stroke-width="4"/>' % W,
         tile_band(0, 336, W, 40),
         '<rect x="0" y="1012" width="%d" height="%d" fill="url(#floor)"/>' % (W, H - 1012),
         '<path d="M0,1012 H%d" stroke="%s" stroke-width="6"/>' % (W, INK)]
    # a sack of rice on one side and a crate of tea on the other, against the wall
    o.append(at(200, 1050, 0.9, rice() if left else tea()))
    return svg_doc(W, H, "\n".join(o))


def interior_above():
    """The plaster above the inside, up to a wooden cornice under the ceiling."""
    W, H = 1920, AROUND_H
    o = ['<rect width="%d" height="%d" fill="#f6e3c4"/>' % (W, H),
         '<rect width="%d" height="40" fill="#8a5232"/>' % W,
         '<path d="M0,40 H%d" stroke="%s" stroke-width="5"/>' % (W, INK),
         '<path d="M0,%d H%d" stroke="#e3c394" stroke-width="4"/>' % (H - 90, W)]
    return svg_doc(W, H, "\n".join(o))


def interior_below():
    """More of the floor's boards in front of the counter."""
    W, H = 1920, AROUND_H
    o = ['<defs>%s</defs>' % floor_pattern(),
         '<rect width="%d" height="%d" fill="url(#floor)"/>' % (W, H),
         '<rect width="%d" height="%d" fill="#3b2314" opacity="0.08"/>' % (W, H)]
    return svg_doc(W, H, "\n".join(o))


def main():
    write_svg("shop_interior", interior())
    write_svg("shop_side_left", interior_side(True))
    write_svg("shop_side_right", interior_side(False))
    write_svg("shop_above", interior_above())
    write_svg("shop_below", interior_below())
    items()
    customers()
    card()
    clock()
    tutorial()


if __name__ == "__main__":
    main()
