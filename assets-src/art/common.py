"""Shared helpers for the art scripts: the palette, SVG writing and skeleton JSON writing.

The scripts in this folder write the SVG sources in assets-src/images/ and the skeleton files in
assets/skeletons/. Both outputs are kept in the repository and reviewed like code; the build only
rasterises the SVGs.
"""

import json
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
IMAGES = ROOT / "assets-src" / "images"
SKELETONS = ROOT / "assets" / "skeletons"

# The outline every drawing uses: a warm dark brown, never black.
INK = "#3b2314"
INK_SOFT = "#5a3a26"
HIGHLIGHT = "#fff6e0"

# Warm palette names used across the town.
PAL = {
    "brick": "#c9784f", "brick_dark": "#a85a3a", "sand": "#f0d5a8", "cream": "#fff3dc",
    "plaster": "#f3dcb8", "wood": "#8a5232", "wood_dark": "#6b3f24", "turquoise": "#3aa6a0",
    "tile_blue": "#2f7fa8", "gold": "#f2b632", "geranium": "#e0443a", "leaf": "#4f8f3a",
    "sky_top": "#f7a65b", "sky_bottom": "#ffe3a8", "glass": "#ffe6a0",
}

_written = []


def svg_doc(width, height, body, px_width=None, px_height=None, view=None):
    """A complete SVG document. `view` is (x, y, w, h); the output size defaults to the view size."""
    vx, vy, vw, vh = view if view else (0, 0, width, height)
    pw = px_width or width
    ph = px_height or height
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%g %g %g %g">\n'
            '%s\n</svg>\n') % (round(pw), round(ph), vx, vy, vw, vh, body.strip("\n"))


def write_svg(name, text):
    IMAGES.mkdir(parents=True, exist_ok=True)
    (IMAGES / (name + ".svg")).write_text(text, encoding="utf-8")
    _written.append(name)


def written():
    return list(_written)


def stroke(width=6, color=INK):
    return 'stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (color, width)


def write_skeleton(name, data):
    SKELETONS.mkdir(parents=True, exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    (SKELETONS / (name + ".json")).write_text(text, encoding="utf-8")


def shade(hex_colour, factor):
    """Darker (factor < 1) or lighter (factor > 1, mixes towards white) version of a colour."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if factor <= 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        t = min(factor - 1, 1)
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


def rgba(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [alpha]


class Y:
    """Maps y-up design coordinates in a box to SVG coordinates (y down)."""

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    @property
    def w(self):
        return self.x1 - self.x0

    @property
    def h(self):
        return self.y1 - self.y0

    def p(self, x, y):
        return "%g,%g" % (round(x - self.x0, 2), round(self.y1 - y, 2))

    def path(self, *cmds):
        """path('M', (x, y), 'C', (x, y), (x, y), (x, y), 'Z') in design coordinates."""
        out = []
        relative = False
        for c in cmds:
            if isinstance(c, str):
                relative = c.islower() and c != "z"
                out.append(c)
            elif relative:
                out.append("%g,%g" % (round(c[0], 2), round(-c[1], 2)))
            else:
                out.append(self.p(*c))
        return " ".join(out)

    def cx(self, x):
        return round(x - self.x0, 2)

    def cy(self, y):
        return round(self.y1 - y, 2)

    def centre(self):
        return ((self.x0 + self.x1) / 2, (self.y0 + self.y1) / 2)


def keys_rotate(*pairs, curve=None):
    return [dict({"time": t, "angle": a}, **({"curve": curve} if curve else {})) for t, a in pairs]


def keys_xy(*triples):
    return [{"time": t, "x": x, "y": y} for t, x, y in triples]


def keys_attach(*pairs):
    return [{"time": t, "name": n} for t, n in pairs]


def keys_colour(*pairs):
    return [{"time": t, "color": c} for t, c in pairs]
