#!/usr/bin/env python3
"""Writes assets/scenes/GamePlay.json, the town scene.

The town has many objects of the same few kinds (houses, triggers, character templates, buttons);
this script lays them out from the tables below so that a change of the street is one edit here.
Run it after changing it:  python3 tools/scenes/make_town.py
`--check` exits 1 when the committed scene differs from what the script makes (the tests use it).
"""

import json
import sys
from pathlib import Path

from scene_file import write_or_check

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "scenes" / "GamePlay.json"

GROUND_Y = -5.74          # where everybody's feet are
CAMERA_Y = -1.04
STREET_LEFT, STREET_RIGHT = -212.0, 45.0
PLAYER_START_X = 2.0


def obj(name, components=(), children=(), position=None, active=True, rotationY=None, scale=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if rotationY:
        o["rotationY"] = rotationY
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def shape(kind, size, color, order, **extra):
    c = {"type": "ShapeRenderer", "shape": kind, "size": list(size), "color": color, "sortingOrder": order}
    c.update(extra)
    return c


def sprite_part(name, kind, size, color, order, at, **extra):
    return obj(name, [shape(kind, size, color, order, **extra)], position=at)


# ---------------------------------------------------------------------------------------------
# The street: background layers and buildings.

def sprite(image, size, order, **extra):
    c = {"type": "SpriteRenderer", "image": image, "size": list(size), "sortingOrder": order}
    c.update(extra)
    return c


def picture(name, image, size, order, at, **extra):
    return obj(name, [sprite(image, size, order, **extra)], position=at)


# Facade pictures (assets-src/images), with their size in world units. Houses take the twelve
# house designs in turn.
FACADES = {
    "KavelHome": ("home_kavel", 6.4, 6.4),
    "GroceryShop": ("shop_grocery", 8.0, 6.0),
    "Cafe": ("shop_cafe", 8.0, 6.0),
    "CarpetBazaar": ("shop_carpet", 10.0, 6.2),
    "PoliceStation": ("police_station", 10.0, 6.4),
    "Terminal": ("terminal", 9.0, 5.6),
}
HOUSE_DESIGNS = [(5.4, 5.4), (6.0, 6.0), (6.2, 6.2), (5.6, 5.8), (6.4, 5.2), (5.6, 5.6), (6.0, 6.2), (6.6, 5.6),
                 (5.4, 6.4), (6.2, 5.4), (5.8, 6.0), (6.4, 5.8)]
FACADE_LIFT = 0.5   # facades stand on the back edge of the pavement


def building(name, x, width, height, wall, roof, door="#6b3f24", sign=None, order=0):
    if name in FACADES:
        image, w, h = FACADES[name]
    else:
        # Each house has a picture of its own (its number plate), in one of the designs.
        n = int(name[len("House"):])
        image = "house_%02d" % (n + 1)
        w, h = HOUSE_DESIGNS[n % len(HOUSE_DESIGNS)]
    parts = [picture("Facade", image, (w, h), order, (0, h / 2 + FACADE_LIFT))]
    if name == WORK_SHOP:
        # The shop's tap target is an object of its own: dialogues hide it, not the facade.
        parts.append(obj("WorkPoint", [{"type": "Collider2D", "size": [w - 0.4, h - 0.4],
                                        "offset": [0, h / 2 + FACADE_LIFT]},
                                       {"type": "ClickablePoint_Work", "stopDistance": 3.2}]))
    return obj(name, children=parts, position=(x, GROUND_Y - 0.26, 4))


# The work point: Mirza's grocery, and the spot in front of its door (the door is 2.15 right of
# the facade's middle) where the work pointer floats and the player is walked to.
WORK_SHOP = "GroceryShop"
WORK_POINTER_X = 22.0 + 2.15
# The apprentice's stall stands just past Mirza's shop: where the player stands at the start, the
# quest point, the crate and the shop's door it lies either out of view or right of the middle,
# never under the walk buttons at the bottom left.
SHAGERD_STALL_X = 27.0
# The delivery crate stands in the gap between Kavel's home and the next house, near where every
# day starts: beside Mirza's shop it lay under the walk buttons whenever the player stood at the
# shop's door or the stall, in front of the shop the shop's own tap area took its taps, and past
# the stall the stall lay under the buttons for a player at the crate.
REFRESH_CRATE_X = 5.5
WORK_BADGE_Y = 3.4        # the pointer's badge floats over the door, under the shop's sign

HOUSE_COLOURS = [("#e8c39e", "#b5532f"), ("#d9e3c5", "#6f8f4e"), ("#f2d7a0", "#a0522d"),
                 ("#c9d8e8", "#4f6d8f"), ("#ecc9c9", "#9b4b4b"), ("#e6dcc0", "#7a6a3a")]

SPECIAL = {  # x -> (name, width, height, wall, roof, sign)
    0.0: ("KavelHome", 6.0, 5.5, "#f3d9b1", "#c0603a", None),
    22.0: ("GroceryShop", 8.0, 5.0, "#fbe3c0", "#3d7c47", "#2f5f37"),
    -30.0: ("Cafe", 8.0, 5.0, "#e9cfae", "#7a3e2a", "#5a2e1a"),
    -65.0: ("CarpetBazaar", 10.0, 5.5, "#f0c987", "#8c2f39", "#6b1f28"),
    -188.0: ("PoliceStation", 10.0, 6.0, "#cfd8e3", "#2f4a6b", "#22364f"),
    -204.0: ("Terminal", 9.0, 5.0, "#e0e0d0", "#5b5b5b", "#3a3a3a"),
}

# Far layers: (name, image, tile size, centre y, parallax, sorting order). A layer with parallax p
# moves (1 - p) as fast as the street, so it is tiled over (1 - p) times the camera's range.
FAR_LAYERS = [
    ("Clouds", "bg_clouds", (20, 4), 2.4, 0.94, -98),
    ("Mountains", "bg_mountains", (30, 6), -1.2, 0.88, -95),
    ("City", "bg_city", (24, 5), -2.4, 0.75, -92),
    ("Trees", "bg_trees", (20, 3.6), -3.9, 0.55, -90),
]
VIEW_HALF_WIDTH = 9.0


def far_layer(name, image, size, y, parallax, order):
    lo = (1 - parallax) * STREET_LEFT - VIEW_HALF_WIDTH - size[0] / 2
    hi = (1 - parallax) * STREET_RIGHT + VIEW_HALF_WIDTH + size[0] / 2
    tiles, x, k = [], lo, 0
    while x < hi + size[0]:
        tiles.append(picture("%s%d" % (name, k), image, (size[0] + 0.02, size[1]), order, (x, y),
                             parallax=parallax))
        x += size[0]
        k += 1
    return obj(name, children=tiles)


# Wider screens than 16:9 see past the sky picture's sides: mirrored copies go on beside it (a
# mirror image meets its original without a seam), out of sight on a 16:9 screen.
SKY_SIZE = (19.4, 10.6)


def sky():
    w = SKY_SIZE[0] - 0.02
    return obj("Sky", [sprite("bg_sky", SKY_SIZE, -100, parallax=1.0)], [
        picture("Left", "bg_sky", SKY_SIZE, -100, (-w, 0), parallax=1.0, flipX=True),
        picture("Right", "bg_sky", SKY_SIZE, -100, (w, 0), parallax=1.0, flipX=True),
    ], position=(0, CAMERA_Y, 50))


def street():
    layers = [sky()] + [far_layer(*layer) for layer in FAR_LAYERS] + [
        obj("Ground", [shape("rect", (STREET_RIGHT - STREET_LEFT + 40, 3), "#b9a58a", -10)],
            position=((STREET_LEFT + STREET_RIGHT) / 2, GROUND_Y - 1.5, 1)),
        obj("Pavement", children=[
            picture("Tile%d" % k, "street_pavement", (8.02, 0.8), 5, (STREET_LEFT - 20 + 4 + 8 * k, GROUND_Y - 0.12))
            for k in range(int((STREET_RIGHT - STREET_LEFT + 40) / 8) + 1)]),
    ]
    buildings = []
    x, i = STREET_LEFT + 6, 0
    specials = sorted(SPECIAL.items())
    used = set()
    while x < STREET_RIGHT:
        near = [s for s in specials if abs(s[0] - x) < 7 and s[0] not in used]
        if near:
            sx, (name, w, h, wall, roof, sign) = near[0]
            used.add(sx)
            buildings.append(building(name, sx, w, h, wall, roof, sign=sign))
            x = sx + w / 2 + 5
            continue
        wall, roof = HOUSE_COLOURS[i % len(HOUSE_COLOURS)]
        buildings.append(building("House%02d" % i, x, 5.0 + (i % 3), 4.2 + (i % 2) * 1.2, wall, roof))
        i += 1
        x += 9.0 + (i % 3)
    for sx, (name, w, h, wall, roof, sign) in specials:
        if sx not in used:
            buildings.append(building(name, sx, w, h, wall, roof, sign=sign))
    return layers + [obj("Buildings", children=buildings)]


# ---------------------------------------------------------------------------------------------
# People.

# The story's cast (assets/story/characters.json, read by the game and tools/voicegen too): each
# speaker with a figure in the street has its walking skeleton (assets/skeletons/walk_*.json: feet
# at the origin, 100 units to a world unit) and a character template the quests call by its id.
CAST = json.loads((ROOT / "assets" / "story" / "characters.json").read_text(encoding="utf-8"))
WALK_SKELETONS = {c["id"]: c["walker"] for c in CAST if "walker" in c}
WALK_SCALE = 0.01


def person_look(name, order=20, suitcase=False):
    skeleton = "walk_kavel_suitcase" if suitcase else WALK_SKELETONS[name]
    # The character's animator flags (on the object above) pick idle, walk or run.
    flags = ("run_ch", "walk_ch") if suitcase else ("run", "walk")
    return obj("Look", [{"type": "SkeletonAnimation", "skeleton": skeleton, "animation": "idle",
                         "scale": WALK_SCALE, "sortingOrder": order},
                        {"type": "SkeletonAnimator",
                         "states": [{"flag": flags[0], "animation": "run"}, {"flag": flags[1], "animation": "walk"}]}])


def character_template(name):
    return obj(name, [
        {"type": "Animator", "parameters": [{"name": "walk"}, {"name": "run"}]},
        {"type": "Zemo_CharacterBehaviour", "speed": 2.5, "runSpeed": 7.5, "animator": "Templates/" + name},
    ], [person_look(name)], position=(0, GROUND_Y, 0))


# ---------------------------------------------------------------------------------------------
# Story places.

TRIGGER_X = [-8, -22, -45, -55, 30, -95, -120, -150, -170, -198]
# The triggers whose dialogue is a phone call (it opens with «الو»); the others are talks face to face.
PHONE_TRIGGERS = {1, 3, 5, 7, 9}


def trigger(i):
    x = TRIGGER_X[i]
    path = "Triggers/Trigger%d" % i
    return obj("Trigger%d" % i, [
        {"type": "Zemo_DialogueTrigger", "activeDistance": 5, "dialogueTrigger": path,
         "dialogueData": ["trigger_%d" % i]},
    ], [
        picture("Marker", "trigger_phone" if i in PHONE_TRIGGERS else "trigger_talk", (1.2, 1.29), 31, (0, 3.5)),
    ], position=(x, GROUND_Y, 0))


def sound(name, clip, output, loop=False, play=False, volume=1.0):
    c = {"type": "AudioSource", "clip": clip, "output": output}
    if loop:
        c["loop"] = True
    if play:
        c["playOnAwake"] = True
    if volume != 1.0:
        c["volume"] = volume
    return obj(name, [c])


# ---------------------------------------------------------------------------------------------
# On-screen layer.

def rect(anchor=(0.5, 0.5), size=(100, 100), position=(0, 0), pivot=(0.5, 0.5), stretch=False):
    r = {"type": "RectTransform", "anchor": list(anchor), "pivot": list(pivot), "position": list(position),
         "size": list(size)}
    if stretch:
        r = {"type": "RectTransform", "stretch": True}
    return r


def label(text, size, color="#fff6e8", bold=True, rtl=True, align="center"):
    return obj("Label", [rect(stretch=True),
                         {"type": "RtlText" if rtl else "Text", "text": text, "fontSize": size, "bold": bold,
                          "alignment": align, "color": color}])


def button(name, anchor, size, colour, text, text_size, position=(0, 0), on_click=(), on_down=(), on_up=(),
           pivot=(0.5, 0.5), rtl=True):
    b = {"type": "Button"}
    if on_click:
        b["onClick"] = [{"target": t, "method": m} for t, m in on_click]
    if on_down:
        b["onDown"] = [{"target": t, "method": m} for t, m in on_down]
    if on_up:
        b["onUp"] = [{"target": t, "method": m} for t, m in on_up]
    return obj(name, [rect(anchor, size, position, pivot),
                      {"type": "Panel", "color": colour, "cornerRadius": min(size) / 2.6, "border": "#3b1f12",
                       "borderWidth": 5}, b],
               [label(text, text_size, rtl=rtl)])


def arrow_button(name, image, anchor, pivot, target, down, up):
    return obj(name, [rect(anchor, (260, 260), (0, 0), pivot), {"type": "Image", "image": image},
                      {"type": "Button", "onDown": [{"target": target, "method": down}],
                       "onUp": [{"target": target, "method": up}]}])


def movement_buttons(prefix, target, left_down, left_up, right_down, right_up, active=True):
    # Arrows point the way they walk: left on the left, right beside it.
    return obj(prefix, [rect((0, 1), (620, 300), (40, -40), (0, 1))], [
        arrow_button("LeftButton", "ui_arrow_left", (0, 0.5), (0, 0.5), target, left_down, left_up),
        arrow_button("RightButton", "ui_arrow_right", (1, 0.5), (1, 0.5), target, right_down, right_up),
    ], active=active)


# What each kind of apprentice earns (a coin a second, the manager's coinsPerSecond) and holds,
# and what taking the other kind means (his count starts again from the moment he is hired).
SHAGERD_CAP_LINE = "ساعتی ۳٬۶۰۰ سکه جمع می‌کند\nو تا %s سکه نگه می‌دارد"
SHAGERD_CHANGE_LINE = "با عوض کردن شاگرد، سکه‌هایی که هنوز از شاگرد قبلی نگرفته‌ای از دست می‌رود."
# Shown in the change line's place for a moment after a hire, before the panel closes.
SHAGERD_HIRED_LINE = "استخدامش کردی! از همین حالا برایت سکه جمع می‌کند."


def apprentice_panels(canvas, manager):
    """The hiring panel (two kinds of apprentice) and the panel that shows what he handed over."""
    def choice(name, x, title, cap, colour, method):
        return obj(name, [rect((x, 0.5), (360, 300), (0, -20)),
                          {"type": "Panel", "color": colour, "cornerRadius": 40, "border": "#3b1f12", "borderWidth": 5},
                          {"type": "Button", "onClick": [{"target": canvas + "/ShagerdPanel", "method": method}]}], [
            obj("Title", [rect((0.5, 0.22), (340, 90)),
                          {"type": "RtlText", "text": title, "fontSize": 50, "bold": True, "alignment": "center",
                           "color": "#fff6e8"}]),
            obj("Cap", [rect((0.5, 0.56), (340, 110)),
                        {"type": "RtlText", "text": SHAGERD_CAP_LINE % cap, "fontSize": 30,
                         "alignment": "center", "color": "#fff6e8"}]),
            obj("Hired", [rect((0.5, 0.88), (300, 60)),
                          {"type": "Panel", "color": "#fff6e8", "cornerRadius": 30}], [
                obj("Text", [rect(stretch=True),
                             {"type": "RtlText", "text": "استخدام شده", "fontSize": 34, "bold": True,
                              "alignment": "center", "color": "#3d7c47"}])], active=False),
        ])
    panel = obj("ShagerdPanel", [rect(size=(960, 800)),
                                 {"type": "ShagerdPanel", "shagerdPanel": canvas + "/ShagerdPanel",
                                  "confirmation": canvas + "/ShagerdPanel/Confirmation",
                                  "note": canvas + "/ShagerdPanel/Note"}], [
        obj("Dim", [rect(size=(4000, 3000)), {"type": "Panel", "color": "#00000088", "cornerRadius": 0}]),
        obj("Window", [rect(stretch=True), {"type": "Image", "image": "ui_panel"}]),
        obj("Title", [rect((0.5, 0), (800, 110), (0, 50), (0.5, 0)),
                      {"type": "RtlText", "text": "استخدام شاگرد", "fontSize": 62, "bold": True, "alignment": "center",
                       "color": "#5a2e1a"}]),
        choice("Normal", 0.71, "شاگرد معمولی", "۲۰٬۰۰۰", "#3d7c47", "ChooseNormal"),
        choice("VIP", 0.29, "شاگرد ویژه", "۵۰٬۰۰۰", "#c8553d", "ChooseVIP"),
        obj("Note", [rect((0.5, 1), (860, 60), (0, -172), (0.5, 1)),
                     {"type": "RtlText", "text": SHAGERD_CHANGE_LINE, "fontSize": 30, "alignment": "center",
                      "color": "#5a2e1a"}]),
        obj("Confirmation", [rect((0.5, 1), (860, 60), (0, -172), (0.5, 1)),
                             {"type": "RtlText", "text": SHAGERD_HIRED_LINE, "fontSize": 34, "bold": True,
                              "alignment": "center", "color": "#3d7c47"}], active=False),
        button("CloseButton", (0.5, 1), (300, 110), "#5a2e1a", "بستن", 56, position=(0, -52), pivot=(0.5, 1),
               on_click=[(canvas + "/ShagerdPanel", "CancelPanel")]),
    ], active=False)
    active = obj("ShagerdActivePanel", [rect(size=(900, 460))], [
        obj("Window", [rect(stretch=True), {"type": "Image", "image": "ui_panel"}]),
        obj("Title", [rect((0.5, 0), (800, 110), (0, 50), (0.5, 0)),
                      {"type": "RtlText", "text": "شاگردت برایت سکه جمع کرده", "fontSize": 52, "bold": True,
                       "alignment": "center", "color": "#5a2e1a"}]),
        obj("Amount", [rect((0.5, 0.5), (500, 120)),
                       {"type": "RtlText", "text": "۰", "fontSize": 90, "bold": True, "alignment": "center",
                        "color": "#b8860b"}]),
        button("OkButton", (0.5, 1), (300, 110), "#3d7c47", "باشه", 56, position=(0, -30), pivot=(0.5, 1),
               on_click=[(manager, "CancelShagerdActivePanel")]),
    ], active=False)
    return panel, active


def ui():
    pause_button = button("PauseButton", (0, 0), (140, 110), "#5a2e1acc", "II", 56, position=(30, 30), pivot=(0, 0),
                          rtl=False, on_click=[("UI", "Pause")])
    suitcase_controls = movement_buttons("ChamedanControls", "PlayerChamedan", "MoveLeft", "StopMovingLeft",
                                         "MoveRight", "StopMovingRight", active=False)
    # The controls' animator drives two groups: the walk buttons slide down out of the screen and
    # the quest title and coin display slide up.
    controls = obj("Controls", [
        rect(stretch=True),
        {"type": "Animator", "parameters": [{"name": "Appear", "value": True}, {"name": "Disappear"}]},
    ], [
        obj("Bottom", [rect(stretch=True),
                       {"type": "FlagPanel", "animator": "UI/Controls", "showFlag": "Appear", "hideFlag": "Disappear",
                        "hiddenOffset": [0, 520]}], [
            movement_buttons("Movement", "GameManager", "MoveLeft", "StopMovingLeft", "MoveRight",
                             "StopMovingRight"),
            suitcase_controls,
        ]),
        obj("Top", [rect(stretch=True),
                    {"type": "FlagPanel", "animator": "UI/Controls", "showFlag": "Appear", "hideFlag": "Disappear",
                     "hiddenOffset": [0, -300]}], [
            pause_button,
            obj("Capacity", [rect((0, 0), (262, 90), (186, 40), (0, 0)),
                             {"type": "Panel", "color": "#5a2e1acc", "cornerRadius": 45},
                             {"type": "GameplayCapacity",
                              "fullCircles": ["UI/Controls/Top/Capacity/Order%d" % i for i in range(3)],
                              "panelEmpty": "UI/Controls/Top/Capacity/Empty"}], [
                obj("Slot%d" % i, [rect((0, 0.5), (62, 62), (30 + i * 76, 0), (0, 0.5)),
                                   {"type": "Panel", "color": "#fff6e833", "cornerRadius": 31}]) for i in range(3)] + [
                obj("Order%d" % i, [rect((0, 0.5), (62, 62), (30 + i * 76, 0), (0, 0.5)),
                                    {"type": "Panel", "color": "#c68642", "cornerRadius": 31, "border": "#fff6e8",
                                     "borderWidth": 4}], active=False) for i in range(3)] + [
                obj("Empty", [rect((0, 1), (620, 100), (0, 20), (0, 0)),
                              {"type": "Panel", "color": "#b5532fee", "cornerRadius": 40}], [
                    obj("Text", [rect(stretch=True),
                                 {"type": "RtlText", "text": "سفارشی نمانده؛ از جعبهٔ سفارش‌ها بردار",
                                  "fontSize": 38, "bold": True, "alignment": "center", "color": "#fff6e8"}])],
                    active=False),
            ], active=False),
            obj("QuestTitle", [rect((0.5, 0), (980, 120), (0, 30), (0.5, 0)),
                               {"type": "Panel", "color": "#fff3dccc", "cornerRadius": 40, "border": "#3b1f12",
                                "borderWidth": 4}], [
                obj("Text", [rect(stretch=True),
                             {"type": "RtlText", "text": "", "fontSize": 54, "bold": True, "alignment": "center",
                              "color": "#3b1f12"}]),
            ]),
            obj("EndQuestText", [rect((0.5, 0), (1200, 120), (0, 30), (0.5, 0)),
                                 {"type": "RtlText", "text": "داستان به پایان رسید؛ ممنون که همراه کاول بودی",
                                  "fontSize": 50, "bold": True, "alignment": "center", "color": "#3b1f12"}],
                active=False),
            obj("ShopButton", [rect((1, 0), (330, 96), (-30, 156), (1, 0)),
                               {"type": "Panel", "color": "#3d7c47ee", "cornerRadius": 48, "border": "#3b1f12",
                                "borderWidth": 5},
                               {"type": "Button", "onClick": [{"target": "UI/Controls/Top/ShopButton",
                                                               "method": "GoToTorvan"}]},
                               {"type": "Zemo_GoToTorvanButton"}], [
                obj("Icon", [rect((1, 0.5), (84, 84), (-12, 0), (1, 0.5)), {"type": "Image", "image": "work_marker"}]),
                obj("Label", [rect((0, 0.5), (220, 90), (10, 0), (0, 0.5)),
                              {"type": "RtlText", "text": "بقالی", "fontSize": 50, "bold": True,
                               "alignment": "center", "color": "#fff6e8"}]),
            ]),
            # The text ends before the coin picture: the largest balance has ten digits.
            obj("CoinDisplay", [rect((1, 0), (420, 110), (-30, 30), (1, 0)),
                                {"type": "Panel", "color": "#5a2e1acc", "cornerRadius": 50}], [
                obj("Coin", [rect((1, 0.5), (80, 80), (-20, 0), (1, 0.5)), {"type": "Image", "image": "ui_coin"}]),
                obj("CoinText", [rect((0, 0.5), (290, 100), (20, 0), (0, 0.5)),
                                 {"type": "Text", "text": "۰", "fontSize": 62, "bold": True, "color": "#ffd27a",
                                  "alignment": "left"}]),
            ]),
        ]),
    ])
    # Down to the screen's bottom edge, so the feet of the people behind it never show under it.
    dialogue_box = obj("DialogueBox", [
        rect((0.5, 1), (1760, 360), (0, 0), (0.5, 1)),
        {"type": "Animator", "parameters": [{"name": "isOpen"}, {"name": "isClose", "value": True}]},
        {"type": "FlagPanel", "animator": "UI/DialogueBox", "showFlag": "isOpen", "hideFlag": "isClose",
         "hiddenOffset": [0, 800], "startShown": False},
    ], [
        obj("Box", [rect(stretch=True), {"type": "Image", "image": "ui_dialogue_box"}]),
        # Across the box's inner frame (70 px clear of it) and above the tap hint: a long line
        # in large text takes two rows, not three that would run into the hint.
        obj("Text", [rect((0.5, 0.5), (1560, 190), (0, -50)),
                     {"type": "RtlText", "text": "", "fontSize": 52, "alignment": "right", "color": "#2b1a10",
                      "lineSpacing": 1.35}]),
        obj("LeftPos", [rect((0, 0), (10, 10), (210, -10))]),
        obj("RightPos", [rect((0, 0), (10, 10), (1550, -10))]),
        obj("PortraitHolder", [rect((0, 0), (420, 520), (210, -10), (0.5, 1))], [
            # A caller on the phone stands in a phone's screen, a call bar across its foot.
            obj("CallPhone", [rect((0.5, 1), (400, 560), (0, 40), (0.5, 1)),
                              {"type": "Image", "image": "ui_call_phone"}], active=False),
            obj("Portrait", [rect(stretch=True),
                             {"type": "SkeletonGraphic", "startingAnimation": "idle-adi", "scale": 1.0}],
                active=False),
            obj("CallBar", [rect((0.5, 1), (332, 96), (-4, -6), (0.5, 1)),
                            {"type": "Image", "image": "ui_call_bar"}], [
                obj("Text", [rect((0, 0.5), (220, 80), (14, 0), (0, 0.5)),
                             {"type": "RtlText", "text": "پشت خط", "fontSize": 40, "bold": True,
                              "alignment": "center", "color": "#ffffff"}]),
            ], active=False),
        ]),
        obj("NamePlate", [rect((0, 0), (320, 84), (540, 4), (0.5, 0.5)),
                          {"type": "Image", "image": "ui_name_plate"}], [
            obj("Text", [rect((0.5, 0.5), (280, 64), (0, -3)),
                         {"type": "RtlText", "text": "", "fontSize": 38, "bold": True, "alignment": "center",
                          "color": "#ffe9a8"}]),
        ], active=False),
        # Inside the picture's inner frame, which runs some 30 px in from the box's edge.
        obj("TapHint", [rect((0.5, 1), (600, 50), (0, -78), (0.5, 1)),
                        {"type": "RtlText", "text": "برای ادامه لمس کن", "fontSize": 30, "color": "#8a6a50",
                         "alignment": "center", "bold": False}]),
    ])
    quest_panel = obj("QuestPanel", [rect(size=(960, 700)), {"type": "Zemo_QuestPanel",
                                                             "coinTextQuest": "UI/QuestPanel/Price/Text",
                                                             "questImage": "UI/QuestPanel/Picture"}], [
        obj("Dim", [rect(size=(4000, 3000)), {"type": "Panel", "color": "#00000077", "cornerRadius": 0}]),
        obj("Window", [rect(stretch=True), {"type": "Image", "image": "ui_panel"}]),
        obj("Title", [rect((0.5, 0), (800, 110), (0, 50), (0.5, 0)),
                      {"type": "RtlText", "text": "مأموریت تازه", "fontSize": 64, "bold": True,
                       "alignment": "center", "color": "#5a2e1a"}]),
        obj("Picture", [rect((0.5, 0), (380, 270), (0, 150), (0.5, 0)),
                        {"type": "Image", "color": "#ffffff", "preserveAspect": True}]),
        obj("Price", [rect((0.5, 0), (380, 96), (0, 432), (0.5, 0)),
                      {"type": "Panel", "color": "#5a2e1a", "cornerRadius": 45}], [
            obj("Coin", [rect((1, 0.5), (72, 72), (-18, 0), (1, 0.5)), {"type": "Image", "image": "ui_coin"}]),
            obj("Text", [rect((0, 0.5), (300, 90), (30, 0), (0, 0.5)),
                         {"type": "Text", "text": "۰", "fontSize": 58, "bold": True, "color": "#ffd27a",
                          "alignment": "left"}]),
        ]),
        button("AcceptButton", (0.72, 1), (300, 120), "#3d7c47", "قبول", 60, position=(0, -40),
               pivot=(0.5, 1), on_click=[("UI/QuestPanel", "AcceptQuest")]),
        button("CloseButton", (0.28, 1), (300, 120), "#b5532f", "بستن", 60, position=(0, -40),
               pivot=(0.5, 1), on_click=[("UI/QuestPanel", "HideQuestWindow")]),
    ], active=False)
    coin_pop = obj("CoinPop", [rect((1, 0), (260, 100), (-40, 272), (1, 0)),
                               {"type": "Panel", "color": "#3d7c47ee", "cornerRadius": 50}],
                   [label("+۲۰", 60, rtl=False)], active=False)
    end_splash = obj("EndSplash", [rect(stretch=True), {"type": "Image", "image": "end_story", "cover": True}], [
        # Both lines lie on a dark band of their own, above the figures and clear of the bright sun.
        obj("Title", [rect((0.5, 0.2), (700, 240)),
                      {"type": "Panel", "color": "#2a160cd9", "cornerRadius": 60},
                      {"type": "RtlText", "text": "پایان", "fontSize": 180, "bold": True, "alignment": "center",
                       "color": "#ffd27a"}]),
        obj("Thanks", [rect((0.5, 0.39), (1500, 120)),
                       {"type": "Panel", "color": "#2a160cd9", "cornerRadius": 50},
                       {"type": "RtlText", "text": "ممنون که با کاول و قاسم در این شهر قدم زدی.",
                        "fontSize": 60, "alignment": "center", "color": "#f4e9d8"}]),
    ], active=False)
    setting_rows = []
    for i, (title, kind, name) in enumerate([("صدای موسیقی", "Slider", "MusicSlider"),
                                             ("جلوه‌ها و گفت‌وگوها", "Slider", "SfxSlider"),
                                             ("موسیقی", "Toggle", "MusicToggle"),
                                             ("جلوه‌های صوتی", "Toggle", "SfxToggle"),
                                             ("خواندن خودکار", "Toggle", "AutoAdvanceToggle"),
                                             ("متن درشت", "Toggle", "LargeTextToggle")]):
        y = 150 + i * 110
        setting_rows.append(obj(name + "Label", [rect((1, 0), (420, 90), (-60, y), (1, 0)),
                                                 {"type": "RtlText", "text": title, "fontSize": 42, "bold": True,
                                                  "alignment": "right", "color": "#3b1f12"}]))
        setting_rows.append(obj(name, [rect((0, 0), (420 if kind == "Slider" else 160, 70), (70, y + 10), (0, 0)),
                                       {"type": kind}]))
    setting_rows.append(button("HistoryButton", (0.5, 0), (520, 84), "#2f6f8f", "گفت‌وگوهای قبلی", 40,
                               position=(0, 800), pivot=(0.5, 0), on_click=[("GameManager", "OpenHistory")]))
    pause_panel = obj("PausePanel", [rect(size=(960, 1050)),
                                     {"type": "AudioManager_AI", "musicSlider": "UI/PausePanel/MusicSlider",
                                      "sfxSlider": "UI/PausePanel/SfxSlider"},
                                     ], [
        obj("Dim", [rect(size=(4000, 3000)), {"type": "Panel", "color": "#00000088", "cornerRadius": 0}]),
        obj("Window", [rect(stretch=True), {"type": "Image", "image": "ui_panel"}]),
        obj("Title", [rect((0.5, 0), (800, 110), (0, 50), (0.5, 0)),
                      {"type": "RtlText", "text": "مکث", "fontSize": 64, "bold": True, "alignment": "center",
                       "color": "#5a2e1a"}]),
    ] + setting_rows + [
        button("ResumeButton", (0.72, 1), (300, 110), "#3d7c47", "ادامه", 56, position=(0, -52), pivot=(0.5, 1),
               on_click=[("UI", "Resume")]),
        button("MenuButton", (0.28, 1), (300, 110), "#b5532f", "منو", 56, position=(0, -52), pivot=(0.5, 1),
               on_click=[("UI", "BackToMenu")]),
    ], active=False)
    def pointer(name, image, anchor, pivot, colour, inward=0):
        return obj(name, [rect(anchor, (150, 150), (inward, 0), pivot),
                          {"type": "Image", "image": image, "color": colour, "raycastTarget": False}], active=False)
    pointers = obj("Pointers", [rect(stretch=True),
                                {"type": "Zemo_QuestPointerShower",
                                 "rightCircle": "UI/Pointers/QuestRight", "leftCircle": "UI/Pointers/QuestLeft",
                                 "rightCircleGameplay": "UI/Pointers/GameplayRight",
                                 "leftCircleGameplay": "UI/Pointers/GameplayLeft",
                                 "maxSize": 1.15, "minSize": 0.65, "maxDistance": 60}], [
        # Each with its own mark, a star to the quest and a parcel to the deliveries; both pairs ride
        # in the sky over the roofs, under the «بقالی» button: the shop signs (at most 4.9 units over
        # the pavement, from about 520 px down) and the walk buttons stay uncovered.
        pointer("QuestRight", "ui_pointer_quest_right", (1, 0.32), (1, 0.5), "#ffffff"),
        pointer("QuestLeft", "ui_pointer_quest_left", (0, 0.32), (0, 0.5), "#ffffff"),
        pointer("GameplayRight", "ui_pointer_parcel_right", (1, 0.32), (1, 0.5), "#ffffff", inward=-180),
        pointer("GameplayLeft", "ui_pointer_parcel_left", (0, 0.32), (0, 0.5), "#ffffff", inward=180),
    ])
    shagerd_panel, shagerd_active = apprentice_panels("UI", "GameManager")
    tutorial = obj("GameplayTutorial", [rect(size=(1000, 560))], [
        obj("Window", [rect(stretch=True), {"type": "Image", "image": "ui_panel"}]),
        obj("Title", [rect((0.5, 0), (900, 110), (0, 50), (0.5, 0)),
                      {"type": "RtlText", "text": "سفارش‌های محله", "fontSize": 60, "bold": True,
                       "alignment": "center", "color": "#5a2e1a"}]),
        obj("Text", [rect((0.5, 0.5), (860, 260), (0, 10)),
                     {"type": "RtlText", "text": "از جعبهٔ کنار خانه‌ات سفارش بردار و به خانه‌ها و رهگذرهایی که "
                                                 "نشانهٔ بسته بالای سرشان است برسان. هر سفارش ۲۰ سکه!",
                      "fontSize": 40, "alignment": "center", "color": "#3b1f12", "lineSpacing": 1.4}]),
        button("OkButton", (0.5, 1), (300, 110), "#3d7c47", "باشه", 56, position=(0, -30), pivot=(0.5, 1),
               on_click=[("GameManager", "CloseTutorial")]),
    ], active=False)
    black = obj("BlackScreen", [rect(stretch=True), {"type": "Image", "color": "#000000"}], active=False)
    history = history_panel()
    return obj("UI", [{"type": "Canvas", "sortingOrder": 10},
                      {"type": "CoinManager", "_coinText": "UI/Controls/Top/CoinDisplay/CoinText"},
                      {"type": "Pause_GamePlay", "pauseBG": "UI/PausePanel", "closeButtons": BACK_CLOSES}],
               [pointers, controls, dialogue_box, quest_panel, work_panel(), shagerd_panel, shagerd_active, tutorial,
                coin_pop]
               + promo_panels() + [end_splash, pause_panel, history, black])


HISTORY_ROWS = 6
# The on-screen objects whose texts the text-size setting enlarges.
TEXT_SIZE_ROOTS = ["DialogueBox", "QuestPanel", "WorkPanel", "ShagerdPanel", "ShagerdActivePanel", "GameplayTutorial",
                   "DornikPanel", "MelvraPanel", "KarvoPanel", "HistoryPanel"]


def history_panel():
    """The lines said so far, newest at the bottom; a tap on a line plays its voice again."""
    rows = []
    for i in range(HISTORY_ROWS):
        rows.append(obj("Row%d" % i, [rect((0.5, 0), (1440, 104), (0, 160 + i * 110), (0.5, 0)),
                                      {"type": "Panel", "color": "#f3e3c8", "cornerRadius": 24}], [
            obj("Speaker", [rect((1, 0.5), (340, 96), (-24, 0), (1, 0.5)),
                            {"type": "RtlText", "text": "", "fontSize": 36, "bold": True, "alignment": "right",
                             "color": "#5a2e1a"}]),
            obj("Text", [rect((0, 0.5), (1040, 100), (24, 0), (0, 0.5)),
                         {"type": "RtlText", "text": "", "fontSize": 32, "alignment": "right", "color": "#3b1f12",
                          "lineSpacing": 1.2}]),
        ], active=False))
    return obj("HistoryPanel", [rect(size=(1600, 960))], [
        obj("Dim", [rect(size=(4000, 3000)), {"type": "Panel", "color": "#00000088", "cornerRadius": 0}]),
        obj("Window", [rect(stretch=True), {"type": "Image", "image": "ui_panel"}]),
        # Below the window's ring of dots, large text too.
        obj("Title", [rect((0.5, 0), (900, 100), (0, 60), (0.5, 0)),
                      {"type": "RtlText", "text": "گفت‌وگوهای قبلی", "fontSize": 60, "bold": True,
                       "alignment": "center", "color": "#5a2e1a"}]),
    ] + rows + [
        button("OlderButton", (0.8, 1), (300, 100), "#2f6f8f", "قدیمی‌تر", 48, position=(0, -30), pivot=(0.5, 1),
               on_click=[("GameManager", "HistoryOlder")]),
        button("CloseButton", (0.5, 1), (300, 100), "#3d7c47", "بستن", 52, position=(0, -30), pivot=(0.5, 1),
               on_click=[("GameManager", "CloseHistory")]),
        button("NewerButton", (0.2, 1), (300, 100), "#2f6f8f", "تازه‌تر", 48, position=(0, -30), pivot=(0.5, 1),
               on_click=[("GameManager", "HistoryNewer")]),
    ], active=False)


def interior(name, y, wall, room, furniture, canvas=None, active=False):
    # The room's picture, with mirrored copies beside it for screens wider than it.
    parts = [picture("Wall", room, (22, 12), -50, (0, 0))] + [
        picture("Wall" + side, room, (22, 12), -51, (dx * 21.98, 0), flipX=True) for side, dx in (("Left", -1),
                                                                                                ("Right", 1))
    ] + furniture
    children = [obj("Room", children=parts, position=(0, 0, 10))]
    if canvas:
        children.append(canvas)
    return obj(name, [{"type": "Camera", "orthographicSize": 5, "depth": 5, "background": wall}], children,
               position=(0, y, -10), active=active)


def home_view():
    furniture = [
        picture("Window", "home_window", (4.4, 3.6), -48, (-5.5, 1.0)),
        picture("Shelf", "home_shelf", (5.0, 1.6), -48, (1.2, 1.6)),
        picture("Rug", "home_carpet", (10, 1.78), -48, (0, -4.1)),
        picture("Cushion", "home_cushions", (4.4, 1.4), -47, (-3.6, -2.8)),
        picture("Samovar", "samovar", (1.8, 2.7), -47, (6.2, -2.3)),
        picture("Phone", "phone_old", (1.3, 0.93), -46, (3.0, -3.3)),
    ]
    canvas = obj("HomeUI", [{"type": "Canvas", "sortingOrder": 9}], [
        obj("Group", [rect(stretch=True),
                      {"type": "FlagPanel", "animator": "UI/Controls", "showFlag": "Appear", "hideFlag": "Disappear",
                       "hiddenOffset": [0, 600]}], [
            # Low in the corner, under the samovar's foot (it ends about 880 px down on 16:9).
            button("GoOutButton", (1, 1), (420, 130), "#3d7c47", "برو بیرون", 58, position=(-50, -34),
                   pivot=(1, 1), on_click=[("GameManager", "FadeToBlackGAME")]),
        ]),
    ])
    return interior("HomeView", 40, "#f6e2c6", "room_home", furniture, canvas, active=True)


def cafe_view():
    furniture = [
        picture("Menu", "cafe_menu", (3.2, 2.4), -48, (0.6, 1.8)),
        picture("Lamp", "cafe_lamp", (1.6, 2.4), -47, (-4.5, 3.8)),
        picture("Counter", "cafe_counter", (9, 2.4), -48, (5.0, -2.5)),
        picture("Samovar", "samovar", (1.6, 2.4), -47, (7.4, -0.3)),
        picture("Bench", "cafe_bench", (4.6, 1.6), -48, (-5.5, -3.0)),
        picture("Table", "cafe_table", (3.6, 1.8), -47, (-3.0, -3.3)),
    ]
    return interior("CafeView", 80, "#ecd3b0", "room_cafe", furniture)


def player(name, movement, walk, run, x, suitcase=False, active=True):
    m = dict(movement)
    m.update({"_player": name, "_animator": name, "_speed": 4, "_runSpeed": 7,
              "_leftPlayer": -210, "_rightPlayer": 44})
    return obj(name, [
        {"type": "Body2D"},
        {"type": "Animator", "parameters": [{"name": walk}, {"name": run}]},
        m,
    ], [person_look("Kavel", order=40, suitcase=suitcase)], position=(x, GROUND_Y, 0), active=active)


# Where the delivery game's targets stand: beside passers-by on the pavement, or at house doors
# (the houses' doors are in the middle of their facades).
STAND_X = [-196, -160, -132, -100, -84, -50, -36, -14, 6, 28, 40]


def house_doors():
    doors = []
    for b in street()[-1]["children"]:
        if b["name"].startswith("House") or b["name"] == "KavelHome":
            doors.append(round(b["position"][0], 2))
    return doors


DOOR_X = []


def passerby(i):
    return obj("Aber%d" % i, [
        {"type": "Animator", "parameters": [{"name": "walk"}, {"name": "run"}]},
    ], [obj("Look", [{"type": "SkeletonAnimation", "skeleton": "walk_passerby%d" % i, "animation": "idle",
                      "scale": WALK_SCALE, "sortingOrder": 20},
                     {"type": "SkeletonAnimator"}])], position=(0, GROUND_Y, 0))


def promo_host(skeleton, x):
    return obj("Host", [{"type": "SkeletonAnimation", "skeleton": skeleton, "animation": "idle", "scale": WALK_SCALE,
                         "sortingOrder": 18}], position=(x, 0, 0))


# The studio's other games, advertised at the three boards: name, title, line, colour.
PROMO_GAMES = [
    ("Dornik", "دورنیک", "معمایی برای آدم‌های کنجکاو: درِ هر اتاق با یک راز باز می‌شود.", "#2f6fb0"),
    ("Melvra", "ملورا", "آشپزخانهٔ شلوغ مادربزرگ: غذاها را به‌موقع به مهمان‌ها برسان.", "#8e5ea2"),
    ("Karvo", "کاروو", "مسابقهٔ ماشین‌های کوچک در کوچه‌های شهر.", "#3f8f6b"),
]

# The close control of each panel Back closes before it pauses, in the order they are drawn.
BACK_CLOSES = (["UI/QuestPanel/CloseButton", "UI/WorkPanel/CloseButton", "UI/ShagerdPanel/CloseButton",
                "UI/ShagerdActivePanel/OkButton", "UI/GameplayTutorial/OkButton"]
               + ["UI/%sPanel/CloseButton" % name for name, _, _, _ in PROMO_GAMES])


def promo():
    """The three boards' holders, and the addresses of the games' pages in the two stores."""
    holders = [obj(name, [{"type": name + "Manager", "panel": "UI/%sPanel" % name,
                           name.lower() + "Point": "Places/%sPoint" % name,
                           name.lower() + "PointerPos": [x, GROUND_Y, 0]}])
               for (name, _, _, _), x in zip(PROMO_GAMES, (-80, 35, -140))]
    urls = {"type": "OpenURL_Manager", "_Market": "CafeBazaar", "noBrowserNotice": "UI/NoBrowser"}
    for name, _, _, _ in PROMO_GAMES:
        page = "ir.kavelstudio." + name.lower()
        urls[name.lower() + "Myket"] = "https://myket.ir/app/" + page
        urls[name.lower() + "CafeBazaar"] = "https://cafebazaar.ir/app/" + page
    # The single-page opener: Melvra's page in Myket.
    melvra = {"type": "Zemo_OpenURL", "melvraMyket": "https://myket.ir/app/ir.kavelstudio.melvra"}
    return obj("Promo", children=holders + [obj("Urls", [urls, melvra])])


def promo_panels():
    panels = []
    for name, title, line, colour in PROMO_GAMES:
        path = "UI/%sPanel" % name
        panels.append(obj("%sPanel" % name, [rect(size=(960, 620)),
                                             {"type": name + "Panel", name.lower() + "Panel": path}], [
            obj("Dim", [rect(size=(4000, 3000)), {"type": "Panel", "color": "#00000077", "cornerRadius": 0}]),
            obj("Window", [rect(stretch=True), {"type": "Image", "image": "ui_panel"}]),
            obj("Badge", [rect((0.5, 0), (420, 140), (0, 40), (0.5, 0)),
                          {"type": "Panel", "color": colour, "cornerRadius": 50}], [
                obj("Title", [rect(stretch=True), {"type": "RtlText", "text": title, "fontSize": 80, "bold": True,
                                                   "alignment": "center", "color": "#fff6e8"}])]),
            obj("Line", [rect((0.5, 0.52), (820, 180)),
                         {"type": "RtlText", "text": line, "fontSize": 44, "alignment": "center",
                          "color": "#3b1f12", "lineSpacing": 1.4}]),
            button("StoreButton", (0.72, 1), (340, 110), "#3d7c47", "دریافت بازی", 50, position=(0, -52),
                   pivot=(0.5, 1), on_click=[("Promo/Urls", name + "_URL")]),
            button("CloseButton", (0.28, 1), (300, 110), "#b5532f", "بستن", 56, position=(0, -52), pivot=(0.5, 1),
                   on_click=[(path, "CancelPanel")]),
        ], active=False))
    # Shown while the phone rings before a call.
    panels.append(obj("Ringing", [rect((0.5, 0), (620, 130), (0, 170), (0.5, 0)),
                                  {"type": "Panel", "color": "#2a160ce6", "cornerRadius": 40,
                                   "raycastTarget": False}], [
        obj("Icon", [rect((1, 0.5), (96, 104), (-24, 0), (1, 0.5)),
                     {"type": "Image", "image": "trigger_phone", "preserveAspect": True, "raycastTarget": False}]),
        obj("Text", [rect((0, 0.5), (460, 110), (30, 0), (0, 0.5)),
                     {"type": "RtlText", "text": "تلفن زنگ می‌زند…", "fontSize": 48, "bold": True,
                      "alignment": "center", "color": "#ffe7b0"}]),
    ], active=False))
    # Said under the open board when no store app or browser takes the game's page.
    panels.append(obj("NoBrowser", [rect(size=(1000, 150), position=(0, 400)),
                                    {"type": "Panel", "color": "#2a160ce6", "cornerRadius": 40,
                                     "raycastTarget": False}], [
        obj("Text", [rect(size=(940, 130)),
                     {"type": "RtlText", "text": "صفحهٔ بازی باز نشد: اینجا فروشگاه یا مرورگری نیست. نام بازی را در "
                      "کافه‌بازار یا مایکت جست‌وجو کن.", "fontSize": 38, "alignment": "center", "color": "#ffe7b0"}]),
    ], active=False))
    return panels


# The street's depth, back to front: facades, boards and the apprentice's stall (12), people
# (18-20), the parked taxi (25), markers (31-36), Kavel (40), and the cars in the lane nearest
# the viewer in front of them all (45).
CAR_ORDER = 45


def traffic():
    """Passers-by and cars that cross the street by themselves."""
    walkers = []
    for i in range(1, 5):
        path = "Traffic/Walker%d" % i
        walkers.append(obj("Walker%d" % i, [
            {"type": "Animator", "parameters": [{"name": "walk"}, {"name": "run"}]},
            {"type": "AberTransform", "aberSpeed": 2.0 + 0.25 * i, "animator": path, "aberPos": path},
        ], [obj("Look", [{"type": "SkeletonAnimation", "skeleton": "walk_passerby%d" % i, "animation": "idle",
                          "scale": WALK_SCALE, "sortingOrder": 19},
                         {"type": "SkeletonAnimator"}])], position=(STREET_LEFT - 2, GROUND_Y, 0.5), active=False))
    cars = []
    for i in range(1, 3):
        path = "Traffic/Car%d" % i
        # The car pictures face right; turned 0 degrees a car here faces left.
        cars.append(obj("Car%d" % i, [{"type": "CarTransform", "carSpeed": 7.0 + i, "carPos": path}], [
            obj("Look", [{"type": "SkeletonAnimation", "skeleton": "car_%d" % i, "animation": "drive",
                          "scale": WALK_SCALE, "sortingOrder": CAR_ORDER, "flipX": True}])],
            position=(STREET_RIGHT + 2, GROUND_Y - 0.35, 2), active=False))
    return obj("Traffic", [
        {"type": "AberManager", "aberLeftPos": "StreetEnds/Left", "aberRightPos": "StreetEnds/Right",
         "aberTransform": ["Traffic/Walker%d" % i for i in range(1, 5)]},
        {"type": "CarManager", "delayTime": 6, "carLeftPos": "Traffic/LaneLeft", "carRightPos": "Traffic/LaneRight",
         "carTransform": ["Traffic/Car%d" % i for i in range(1, 3)]},
    ], walkers + cars + [
        # The cars' lane runs in front of the pavement.
        obj("LaneLeft", position=(STREET_LEFT - 4, GROUND_Y - 0.35, 2)),
        obj("LaneRight", position=(STREET_RIGHT + 4, GROUND_Y - 0.35, 2)),
    ])


def work():
    """The work point's holder. The work panel's go-to-work routine runs here, on an object that
    is always shown, since the panel itself is closed when the quest point or the shop button
    sends the player to work."""
    return obj("Work", [{"type": "WorkManager", "panel": "Work", "workPointerPrefab": "Places/WorkPointer",
                         "workPointerPos": [WORK_POINTER_X, GROUND_Y, 0]},
                        {"type": "WorkPanel", "workPanel": "UI/WorkPanel", "shopScene": "Torvan"}])


def work_panel():
    return obj("WorkPanel", [rect(size=(960, 620))], [
        obj("Dim", [rect(size=(4000, 3000)), {"type": "Panel", "color": "#00000077", "cornerRadius": 0}]),
        obj("Window", [rect(stretch=True), {"type": "Image", "image": "ui_panel"}]),
        obj("Badge", [rect((0.5, 0), (140, 140), (0, -50), (0.5, 0)), {"type": "Image", "image": "work_marker"}]),
        obj("Title", [rect((0.5, 0), (800, 110), (0, 90), (0.5, 0)),
                      {"type": "RtlText", "text": "کار در بقالی", "fontSize": 64, "bold": True,
                       "alignment": "center", "color": "#5a2e1a"}]),
        obj("Line", [rect((0.5, 0.5), (820, 200), (0, 20)),
                     {"type": "RtlText", "text": "یک نوبت کار در بقالی میرزا: سفارش مشتری‌ها را از قفسه بردار و "
                                                 "سکه بگیر.",
                      "fontSize": 44, "alignment": "center", "color": "#3b1f12", "lineSpacing": 1.4}]),
        button("GoButton", (0.72, 1), (340, 110), "#3d7c47", "برو سر کار", 52, position=(0, -52),
               pivot=(0.5, 1), on_click=[("Work", "GoToWork")]),
        button("CloseButton", (0.28, 1), (300, 110), "#b5532f", "بستن", 56, position=(0, -52), pivot=(0.5, 1),
               on_click=[("Work", "CancelPanel")]),
    ], active=False)


def town():
    managers = obj("GameManager", [
        {"type": "GameManager",
         "mainCamera": "Main Camera", "playerMovement": "Player", "workManager": "Work",
         "shagerdPoint": "Places/ShagerdPoint", "melvraPoint": "Places/MelvraPoint",
         "dornikPoint": "Places/DornikPoint", "karvoPoint": "Places/KarvoPoint",
         "workPoint": "Buildings/%s/WorkPoint" % WORK_SHOP,
         "gameplayPoint": "Places/GameplayPoint", "gameplayTutorial": "UI/GameplayTutorial",
         "gameplayCapacity": "UI/Controls/Top/Capacity",
         "blackScreen": "UI/BlackScreen", "fadeDuration": 1.0,
         "SFX_AudioSource": "Audio/Effects/Click",
         "BuyAudioSource": "Audio/Effects/Buy", "gameplayCoin_Source": "Audio/Effects/Coin",
         "coinCanvas": "UI/CoinPop", "FootStep_Source": "Audio/Effects/FootStep",
         "shagerdObj": "Shagerd", "endSplash": "UI/EndSplash", "taxi": "Taxi", "resetTimer": 0.5,
         "shagerdActivePanel": "UI/ShagerdActivePanel", "collectedCoinText": "UI/ShagerdActivePanel/Amount",
         "ordinaryControls": "UI/Controls/Bottom/Movement", "suitcaseControls": "UI/Controls/Bottom/ChamedanControls",
         "walkControls": "UI/Controls/Bottom", "homeView": "HomeView",
         "suitcasePlayer": "PlayerChamedan"},
        {"type": "GameplayManager", "gameplayPoint": "Places/GameplayPoint",
         "gameplayPointRefreshPoint": "Places/RefreshPoint", "gameplayTutorial": "UI/GameplayTutorial",
         "gameplayPointerPos": [15, GROUND_Y, 0], "gameplayPointerRefreshCircle": [REFRESH_CRATE_X, GROUND_Y, 0]},
        {"type": "NewGameplay", "aberY": GROUND_Y, "distanceFromPlayer": 8,
         "refreshOrders_ASource": "Audio/Effects/Whoosh", "clickEmptyOrder_ASource": "Audio/Effects/Click",
         "clickablePoint": "Places/GameplayPoint", "gameplayCapacity": "UI/Controls/Top/Capacity",
         "abers": ["Passersby/Aber%d" % i for i in range(1, 5)],
         "aberSpawnPos": ["StreetSpots/Stand%d" % i for i in range(len(STAND_X))],
         "homeSpawnPos": ["StreetSpots/Door%d" % i for i in range(len(DOOR_X))]},
        {"type": "ShagerdManager", "shagerdPanel": "UI/ShagerdPanel", "shagerdPoint": "Places/ShagerdPoint",
         "shagerdPointerPos": [SHAGERD_STALL_X, GROUND_Y, 0]},
        {"type": "Zemo_NewShagerdManager", "coinsPerSecond": 1,
         "hiredMarks": ["UI/ShagerdPanel/Normal/Hired", "UI/ShagerdPanel/VIP/Hired"]},
        {"type": "Zemo_QuestManager", "currentQuestIndex": 0, "player": "Player",
         "questShowerText": "UI/Controls/Top/QuestTitle/Text", "End_questText": "UI/Controls/Top/EndQuestText",
         "questPanel": "UI/QuestPanel", "questPoint": "QuestPoint"},
        {"type": "Zemo_DialogueTriggerManager", "currentIndex": 0,
         "dialoguesTrigger": ["Triggers/Trigger%d" % i for i in range(len(TRIGGER_X))]},
        {"type": "Zemo_CharacterManager", "followDistance": 2.5, "maxDistance": 30,
         "aberLeftPos": "StreetEnds/Left", "aberRightPos": "StreetEnds/Right"},
        {"type": "DialogueAutoAdvance", "toggle": "UI/PausePanel/AutoAdvanceToggle"},
        {"type": "DialogueHurry"},
        {"type": "TextSizeSetting", "toggle": "UI/PausePanel/LargeTextToggle",
         "roots": ["UI/" + p for p in TEXT_SIZE_ROOTS]},
        {"type": "DialogueHistory", "panel": "UI/HistoryPanel", "pausePanel": "UI/PausePanel",
         "rows": ["UI/HistoryPanel/Row%d" % i for i in range(HISTORY_ROWS)], "voice": "Audio/Effects/HistoryVoice"},
        {"type": "Zemo_DialogueManager",
         "dialogueAudioSource": "Audio/Effects/Dialogue",
         "ringingAudioSource": "Audio/Effects/Ringing", "ringingClip": "ring", "ringingNotice": "UI/Ringing",
         "MainMusic_Source": "Audio/Music/MainMusic", "HomeMusic_Source": "Audio/Music/HomeMusic",
         "animator": "UI/DialogueBox", "animator_UI": "UI/Controls",
         "dialoguePlace": "UI/DialogueBox/Text", "skeletonGraphic": "UI/DialogueBox/PortraitHolder/Portrait",
         "leftPos": "UI/DialogueBox/LeftPos", "rightPos": "UI/DialogueBox/RightPos",
         "speakerPlate": "UI/DialogueBox/NamePlate", "speakerName": "UI/DialogueBox/NamePlate/Text",
         "callParts": ["UI/DialogueBox/PortraitHolder/CallPhone", "UI/DialogueBox/PortraitHolder/CallBar"],
         "firstDialogue": ["first_dialogue"], "shagerdDialogueData": ["shagerd_dialogue"],
         "shagerdDialogueData_Buy": ["shagerd_dialogue_buy"],
         "shagerdDialogueData_DontBuy": ["shagerd_dialogue_dontbuy"]},
    ])
    # Effect players register with the sound switch keeper; music players go by their group.
    audio = obj("Audio", children=[
        obj("Effects", [{"type": "Zemo_SFXManager"}], [
            sound("Ringing", "ring", "SFX"),
            sound("Dialogue", "", "SFX"),
            sound("HistoryVoice", "", "SFX"),
            sound("Click", "click", "SFX"),
            sound("Buy", "buy", "SFX"),
            sound("Coin", "coin", "SFX"),
            sound("FootStep", "footstep", "SFX", loop=True, volume=0.7),
            sound("Whoosh", "whoosh", "SFX"),
        ]),
        obj("Music", children=[
            sound("MainMusic", "music_town", "Music", loop=True, volume=0.6),
            sound("HomeMusic", "music_home", "Music", loop=True, play=True, volume=0.6),
        ]),
    ])
    camera = obj("Main Camera", [
        {"type": "Camera", "orthographicSize": 5, "depth": 0, "background": "#9fd3f0"},
        {"type": "Camera_Main", "_cam": "Main Camera", "_leftLimit": STREET_LEFT, "_rightLimit": STREET_RIGHT,
         "_offset": [0, CAMERA_Y - GROUND_Y, 0], "playerToFollow": "Player",
         "chamedanToFollow": "PlayerChamedan", "_smoothFactor": 5},
    ], position=(PLAYER_START_X, CAMERA_Y, -10))
    quest_point = obj("QuestPoint", [
        {"type": "Collider2D", "size": [2.4, 6.7], "offset": [0, 3.35]},
        {"type": "Zemo_QuestPoint", "questPosition": "QuestPoint", "stopDistance": 3.2,
         "mainCamera": "Main Camera", "agahiCamera": "HomeView", "carsCamera": "CafeView"},
    ], [
        picture("Beam", "quest_beam", (1.6, 4.6), 35, (0, 2.3)),
        # Above the shop signs (their tops are at most 4.9 over the pavement), under the top bar.
        picture("Star", "quest_marker", (1.5, 1.5), 36, (0, 5.9)),
    ], position=(10, GROUND_Y, 0))
    places = obj("Places", children=[
        obj("ShagerdPoint", [{"type": "Collider2D", "size": [2.4, 4], "offset": [0, 2]},
                             {"type": "ClickablePoint_Shagerd", "stopDistance": 3.2, "shagerdManager": "GameManager"}],
            [picture("Stall", "apprentice_spot", (2.2, 1.7), 12, (0, 0.85))],
            position=(SHAGERD_STALL_X, GROUND_Y, 0), active=False),
        obj("MelvraPoint", [{"type": "Collider2D", "size": [2.5, 3.5], "offset": [0, 1.75]},
                        {"type": "ClickablePoint_Melvra", "stopDistance": 3.2, "manager": "Promo/Melvra", "melvra": "Places/MelvraPoint/Host"}],
            [picture("Board", "promo_board_1", (2.6, 3.4), 12, (0, 1.7)), promo_host("promo_1", 1.9)],
            position=(35, GROUND_Y, 0)),
        obj("DornikPoint", [{"type": "Collider2D", "size": [2.5, 3.5], "offset": [0, 1.75]},
                        {"type": "ClickablePoint_Dornik", "stopDistance": 3.2, "manager": "Promo/Dornik", "dornik": "Places/DornikPoint/Host"}],
            [picture("Board", "promo_board_2", (2.6, 3.4), 12, (0, 1.7)), promo_host("promo_2", -1.9)],
            position=(-80, GROUND_Y, 0)),
        obj("KarvoPoint", [{"type": "Collider2D", "size": [2.5, 3.5], "offset": [0, 1.75]},
                        {"type": "ClickablePoint_Karvo", "stopDistance": 3.2, "manager": "Promo/Karvo"}],
            [picture("Board", "promo_board_3", (2.6, 3.4), 12, (0, 1.7))], position=(-140, GROUND_Y, 0)),
        obj("WorkPointer", [{"type": "Collider2D", "size": [1.3, 1.3], "offset": [0, WORK_BADGE_Y]},
                            {"type": "ClickableWorkPointer"}],
            [picture("Badge", "work_marker", (1.2, 1.2), 36, (0, WORK_BADGE_Y))],
            position=(WORK_POINTER_X, GROUND_Y, 0)),
        obj("GameplayPoint", [{"type": "Collider2D", "size": [2.4, 4.4], "offset": [0, 2.6]},
                              {"type": "ClickablePoint_GamePlay", "stopDistance": 3.2}], [
            sprite_part("Glow", "circle", (1.5, 1.5), "#9fe08a66", 33, (0, 4.2)),
            sprite_part("Box", "roundedRect", (0.9, 0.75), "#c68642", 34, (0, 4.1), cornerRadius=0.12),
            sprite_part("Ribbon", "rect", (0.16, 0.75), "#c0392b", 35, (0, 4.1)),
            sprite_part("RibbonX", "rect", (0.9, 0.14), "#c0392b", 35, (0, 4.2)),
        ], position=(15, GROUND_Y, 0), active=False),
        obj("RefreshPoint", [{"type": "Collider2D", "size": [2.4, 3], "offset": [0, 1.5]},
                             {"type": "ClickablePoint_RefreshPoints", "stopDistance": 3.2}], [
            sprite_part("Crate", "roundedRect", (1.8, 1.0), "#8b5a2b", 14, (0, 0.5), cornerRadius=0.1),
            sprite_part("Parcel1", "roundedRect", (0.6, 0.5), "#c68642", 15, (-0.45, 1.25), cornerRadius=0.08),
            sprite_part("Parcel2", "roundedRect", (0.6, 0.5), "#d9a066", 15, (0.35, 1.25), cornerRadius=0.08),
            sprite_part("Parcel3", "roundedRect", (0.6, 0.5), "#c68642", 15, (-0.05, 1.75), cornerRadius=0.08),
            sprite_part("Tag", "circle", (0.9, 0.9), "#9fe08a99", 16, (0, 2.8)),
        ], position=(REFRESH_CRATE_X, GROUND_Y, 0), active=False),
    ])
    taxi = obj("Taxi", [], [
        picture("Body", "taxi", (5.2, 2.3), 25, (0, 1.15)),
    ], position=(-196, GROUND_Y, 0), active=False)
    # The boy is a way in to his place too: a tap on him walks the player to the stall.
    shagerd = obj("Shagerd", [{"type": "Animator", "parameters": [{"name": "walk"}, {"name": "run"}]},
                              {"type": "Collider2D", "size": [1.2, 2.5], "offset": [0, 1.25]},
                              {"type": "ShagerdBoy", "point": "Places/ShagerdPoint"}],
                  [person_look("Shagerd")], position=(SHAGERD_STALL_X + 1.4, GROUND_Y, 0), active=False)
    # A template for every walker of the cast but the player and the apprentice, who have their own objects.
    templates = obj("Templates", active=False,
                    children=[character_template(n) for n in WALK_SKELETONS if n not in ("Kavel", "Shagerd")])
    ends = obj("StreetEnds", children=[obj("Left", position=(STREET_LEFT - 2, GROUND_Y, 0)),
                                       obj("Right", position=(STREET_RIGHT + 2, GROUND_Y, 0))])
    return {"objects": street() + [
        camera, home_view(), cafe_view(),
        player("Player", {"type": "PlayerMovement"}, "walk", "run", PLAYER_START_X),
        # The suitcase carrier comes into the street only for the suitcase quests.
        player("PlayerChamedan", {"type": "PlayerMovement_Chamedan", "resetTimer": 0.5}, "walk_ch", "run_ch",
               -192.0, suitcase=True, active=False),
        shagerd, quest_point, places, taxi, work(),
        obj("Triggers", children=[trigger(i) for i in range(len(TRIGGER_X))]),
        templates, ends, audio, managers, ui(), promo(), traffic(),
        obj("Passersby", children=[passerby(i) for i in range(1, 5)], active=False),
        obj("StreetSpots", children=[obj("Stand%d" % i, position=(x, GROUND_Y, 0)) for i, x in enumerate(STAND_X)] +
            [obj("Door%d" % i, position=(x, GROUND_Y, 0)) for i, x in enumerate(DOOR_X)]),
        # The scene's own switch keeper hands the pause panel's switches to the keeper that lives
        # across scenes and removes itself, so it has an object of its own.
        obj("SwitchKeeper", [{"type": "Zemo_AudioManager", "musicToggle": "UI/PausePanel/MusicToggle",
                              "sfxToggle": "UI/PausePanel/SfxToggle"}]),
    ]}


def main():
    DOOR_X.extend(house_doors())
    return write_or_check(OUT, town(), "tools/scenes/make_town.py")


if __name__ == "__main__":
    sys.exit(main())
