#!/usr/bin/env python3
"""Writes assets/scenes/Torvan.json, Mirza's grocery shop, where the player works timed shifts.

The shelves, the customers and their voices come from the tables below and from
assets/shop/customers.json (the customers' Persian lines, spoken by the build), so adding an item or
a customer is one edit here. Run it after changing it:  python3 tools/scenes/make_shop.py
`--check` exits 1 when the committed scene differs from what the script makes (the tests use it).

The camera shows 19.2 x 10.8 world units, so one world unit is 100 reference pixels and the
shop's picture (1920 x 1080) lies exactly under the reference area of the on-screen layer. The
camera shows that view whole on a screen of any shape; wider screens see the wall and floor that
go on at the sides, taller ones the wall above and the floor below.
"""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_town import obj, rect, button, sound  # noqa: E402  (shared scene helpers)
from scene_file import write_or_check  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "scenes" / "Torvan.json"
CUSTOMERS = ROOT / "assets" / "shop" / "customers.json"


def persian_digits(number):
    """A number in Persian digits, as the game writes every number a player reads."""
    return "".join(chr(0x06F0 + int(d)) for d in str(number))


# How a shift plays. A player who keeps up serves an order every 1.5-2 s for two minutes, 60-80
# orders, 600-800 coins; one who serves every 4 s still earns about 300.
SHIFT_SECONDS = 120
LAST_SECONDS = 10
ITEM_PRICE = 10
PATIENCE = (7.0, 12.0)
ITEM_SPEED = 22
FADE_SECONDS = 1.0

# Voice lines: how long each may wait in the queue, and whether it cuts in.
MOODS = {  # mood -> (clip suffix, waitingTime, instant)
    "Hi": ("hi", 2.5, False),
    "AngryLeft": ("angry", 1.5, False),
    "ThanksLeft": ("thanks", 1.0, True),
}

# The shelves: (id, Persian name), five to a plank; the planks' tops are at 600 and 900 px.
ITEMS = [
    ("bread", "نان"), ("milk", "شیر"), ("cheese", "پنیر"), ("eggs", "تخم‌مرغ"), ("tea", "چای"),
    ("rice", "برنج"), ("dates", "خرما"), ("yogurt", "ماست"), ("tomatopaste", "رب گوجه"), ("sugar", "قند"),
]
SHELF_X = [-6.4, -3.2, 0.0, 3.2, 6.4]
SHELF_TOPS_PX = [600, 900]
ITEM_SIZE = 2.0
ONE_SIZE = 1.4

# The three order cards along the top of the screen (reference pixels, centres, from the left of
# the reference area: they are anchored to the middle of the screen's top edge, over the shelf).
BOX_X = [400, 960, 1520]
BOX_Y = 175
BOX_SIZE = (560, 300)
BUBBLE_SIZE = (540, 76)

BROWN = "#5a2e1a"
INK = "#3b1f12"


def world_y(px):
    return (540 - px) / 100.0


def shelf_item(k, item_id, farsi):
    row, col = divmod(k, len(SHELF_X))
    x = SHELF_X[col]
    y = world_y(SHELF_TOPS_PX[row]) + ITEM_SIZE / 2
    name = "Item_" + item_id
    path = "Shelves/" + name
    return obj(name, [
        {"type": "SpriteRenderer", "image": "item_" + item_id, "size": [ITEM_SIZE, ITEM_SIZE], "sortingOrder": 10},
        {"type": "Collider2D", "size": [ITEM_SIZE * 0.9, ITEM_SIZE * 0.9]},
        {"type": "MarketItems", "mainName": item_id, "farsiName": farsi, "mainSprite": path,
         "oneSprite": path + "/One", "itemPos": path + "/One", "audioClip": "item_" + item_id},
        {"type": "WrongTapShake"},
    ], [
        obj("One", [{"type": "SpriteRenderer", "image": "item_%s_one" % item_id, "size": [ONE_SIZE, ONE_SIZE],
                     "sortingOrder": 60}], active=False),
    ], position=(x, y, 0))


def customer(c):
    dialogs = []
    for mood, (suffix, wait, instant) in MOODS.items():
        lines = c["lines"].get(mood, [])
        clips = ["shop/%s_%s_%d" % (c["id"], suffix, n + 1) for n in range(len(lines))]
        dialogs.append({"customerState": mood, "audioClips": clips, "lines": lines, "waitingTime": wait,
                        "instant": instant})
    return obj("Customer_" + c["id"], [
        {"type": "MarketCustomers", "head": "customer_" + c["id"], "customerSound": "Customers/Customer_" + c["id"]},
        {"type": "Torvan_CustomersSounds", "dialogs": dialogs},
    ])


def speech_bubble(path):
    """The customer's words while they speak, just under their card and above the shelves; it takes
    no taps, so the items under it stay tappable."""
    return obj("Bubble", [rect((0.5, 1), BUBBLE_SIZE, (0, 12), (0.5, 0)),
                          {"type": "Panel", "color": "#fff6e8f2", "cornerRadius": 36, "border": INK,
                           "borderWidth": 4, "raycastTarget": False},
                          {"type": "SpeechBubble", "text": path + "/Bubble/Text"}], [
        obj("Text", [rect(stretch=True), {"type": "RtlText", "text": "", "fontSize": 34, "bold": True,
                                          "alignment": "center", "color": INK}]),
    ], active=False)


def order_box(i):
    path = "Canvas/CustomersPanel/Box%d" % i
    w, h = BOX_SIZE
    return obj("Box%d" % i, [
        rect((0.5, 0), BOX_SIZE, (BOX_X[i] - 960, BOX_Y)),
        {"type": "MarketBox", "itemText": path + "/Item", "Head": path + "/Head", "UI_ImageTransform": path,
         "bubble": path + "/Bubble"},
    ], [
        obj("Card", [rect(stretch=True), {"type": "Image", "image": "shop_card", "raycastTarget": False}]),
        obj("Head", [rect((0, 0), (200, 200), (30, 30), (0, 0)),
                     {"type": "Image", "color": "#ffffff", "preserveAspect": True, "raycastTarget": False}]),
        obj("Item", [rect((1, 0), (300, 170), (-28, 40), (1, 0)),
                     {"type": "RtlText", "text": "", "fontSize": 64, "bold": True, "alignment": "center",
                      "color": INK}]),
        obj("Bar", [rect((0.5, 1), (w - 70, 30), (0, -26), (0.5, 1)),
                    {"type": "Panel", "color": "#3b1f1299", "cornerRadius": 15, "raycastTarget": False},
                    {"type": "Slider", "interactable": False, "fillRect": path + "/Bar/Fill",
                     "maxValue": PATIENCE[0], "value": PATIENCE[0]},
                    {"type": "PatienceMark", "fill": path + "/Bar/Fill", "mark": path + "/Bar/Mark",
                     "markText": path + "/Bar/Mark/Text"}], [
            obj("Fill", [rect((0, 0.5), (w - 70, 30), (0, 0), (0, 0.5)),
                         {"type": "Panel", "color": "#00ff00", "cornerRadius": 15, "raycastTarget": False}]),
            # "!" at yellow, "!!" at red, over the end of the bar that has already emptied.
            obj("Mark", [rect((1, 0.5), (64, 52), (-6, 0), (1, 0.5)),
                         {"type": "Panel", "color": INK, "cornerRadius": 26, "border": "#fff6e8",
                          "borderWidth": 3, "raycastTarget": False}], [
                obj("Text", [rect(stretch=True),
                             {"type": "Text", "text": "", "fontSize": 38, "bold": True, "color": "#fff6e8"}]),
            ], active=False),
        ]),
        speech_bubble(path),
    ])


def hud():
    clock = obj("Clock", [rect((0.5, 1), (420, 120), (0, -24), (0.5, 1)),
                          {"type": "Panel", "color": BROWN + "e6", "cornerRadius": 60, "border": INK,
                           "borderWidth": 5, "raycastTarget": False},
                          {"type": "Animator", "parameters": [{"name": "LastSeconds", "value": False}]}], [
        obj("Icon", [rect((0, 0.5), (96, 96), (16, 0), (0, 0.5)),
                     {"type": "Image", "image": "shop_clock", "raycastTarget": False}]),
        obj("Time", [rect((1, 0.5), (290, 110), (-20, 0), (1, 0.5)),
                     {"type": "Text", "text": "۰۲ : ۰۰", "fontSize": 70, "bold": True, "color": "#ffd27a"},
                     {"type": "FlagPulse", "animator": "Canvas/Hud/Clock", "flag": "LastSeconds",
                      "tinted": "Canvas/Hud/Clock/Time"}]),
    ])
    coins = obj("Coins", [rect((1, 1), (360, 120), (-30, -24), (1, 1)),
                          {"type": "Panel", "color": BROWN + "e6", "cornerRadius": 60, "border": INK,
                           "borderWidth": 5, "raycastTarget": False}], [
        obj("Coin", [rect((1, 0.5), (90, 90), (-18, 0), (1, 0.5)),
                     {"type": "Image", "image": "ui_coin", "raycastTarget": False}]),
        obj("Count", [rect((0, 0.5), (230, 110), (24, 0), (0, 0.5)),
                      {"type": "Text", "text": "۰", "fontSize": 70, "bold": True, "color": "#ffd27a",
                       "alignment": "left"}]),
    ])
    pause = button("PauseButton", (0, 1), (150, 120), BROWN + "e6", "II", 60, position=(30, -24), pivot=(0, 1),
                   rtl=False, on_click=[("Shift", "Pause")])
    return obj("Hud", [rect(stretch=True)], [clock, coins, pause])


def coin_pop():
    return obj("CoinPop", [rect((0.5, 0), (260, 120), (BOX_X[0] - 960, BOX_Y)),
                           {"type": "Animator", "parameters": [{"name": "CoinAppear", "value": False}]},
                           {"type": "CoinPopup", "animator": "Canvas/CoinPop", "rising": "Canvas/CoinPop/Rise",
                            "graphics": ["Canvas/CoinPop/Rise/Coin", "Canvas/CoinPop/Rise/Amount"]}], [
        # Over the face, the card's left half: the new order's name on the right half shows 0.7 s
        # after a serve, while the coin is still rising.
        obj("Rise", [rect((0.5, 0.5), (260, 120), (-150, -40))], [
            obj("Coin", [rect((1, 0.5), (100, 100), (0, 0), (1, 0.5)),
                         {"type": "Image", "image": "ui_coin", "raycastTarget": False}]),
            obj("Amount", [rect((0, 0.5), (160, 110), (0, 0), (0, 0.5)),
                           {"type": "Text", "text": "+" + persian_digits(ITEM_PRICE), "fontSize": 72, "bold": True,
                            "color": "#ffd27a", "alignment": "left"}]),
        ]),
    ])


def window(name, size, title, children, active=False, dim="#00000088"):
    return obj(name, [rect(size=size)], [
        obj("Dim", [rect(size=(4000, 3000)), {"type": "Panel", "color": dim, "cornerRadius": 0}]),
        obj("Window", [rect(stretch=True), {"type": "Image", "image": "ui_panel"}]),
        obj("Title", [rect((0.5, 0), (size[0] - 160, 110), (0, 50), (0.5, 0)),
                      {"type": "RtlText", "text": title, "fontSize": 64, "bold": True, "alignment": "center",
                       "color": BROWN}]),
    ] + children, active=active)


def pause_panel():
    rows = []
    for i, (title, kind, name) in enumerate([("صدای موسیقی", "Slider", "MusicSlider"),
                                             ("جلوه‌ها و گفت‌وگوها", "Slider", "SfxSlider"),
                                             ("موسیقی", "Toggle", "MusicToggle"),
                                             ("جلوه‌های صوتی", "Toggle", "SfxToggle")]):
        y = 150 + i * 100
        rows.append(obj(name + "Label", [rect((1, 0), (420, 90), (-60, y), (1, 0)),
                                         {"type": "RtlText", "text": title, "fontSize": 42, "bold": True,
                                          "alignment": "right", "color": INK}]))
        rows.append(obj(name, [rect((0, 0), (420 if kind == "Slider" else 160, 70), (70, y + 10), (0, 0)),
                               {"type": kind}]))
    panel = window("PausePanel", (1000, 860), "مکث", rows + [
        button("ResumeButton", (0.8, 1), (260, 110), "#3d7c47", "ادامه", 52, position=(0, -52), pivot=(0.5, 1),
               on_click=[("Shift", "Resume")]),
        button("EndDayButton", (0.5, 1), (260, 110), "#c08a2e", "پایان روز", 52, position=(0, -52), pivot=(0.5, 1),
               on_click=[("Shift", "EndDay")]),
        button("HomeButton", (0.2, 1), (260, 110), "#b5532f", "منو", 52, position=(0, -52), pivot=(0.5, 1),
               on_click=[("Shift", "Home")]),
    ])
    panel["components"].append({"type": "AudioManager_AI", "musicSlider": "Canvas/PausePanel/MusicSlider",
                                "sfxSlider": "Canvas/PausePanel/SfxSlider"})
    return panel


def tutorial():
    return window("TutorialPanel", (1240, 900), "کار در بقالی میرزا", [
        obj("Picture", [rect((0.5, 0), (640, 354), (0, 140), (0.5, 0)),
                        {"type": "Image", "image": "shop_tutorial", "preserveAspect": True}]),
        obj("Text", [rect((0.5, 0), (1080, 230), (0, 500), (0.5, 0)),
                     {"type": "RtlText",
                      "text": "هر مشتری روی کارتش می‌گوید چه می‌خواهد. همان جنس را روی قفسه لمس کن تا به "
                              "دستش برسد و سکه بگیری. زود باش: نوار زیر کارت صبر مشتری است و وقت کار هم "
                              "محدود است!",
                      "fontSize": 40, "alignment": "center", "color": INK, "lineSpacing": 1.4}]),
        button("OkButton", (0.5, 1), (320, 110), "#3d7c47", "فهمیدم", 56, position=(0, -52), pivot=(0.5, 1),
               on_click=[("Shift", "EndTutorial")]),
    ], dim="#000000aa")


def result_page():
    return window("ResultPage", (1000, 720), "پایان نوبت کار", [
        obj("Caption", [rect((0.5, 0), (800, 90), (0, 170), (0.5, 0)),
                        {"type": "RtlText", "text": "مزد امروزت:", "fontSize": 48, "alignment": "center",
                         "color": INK}]),
        obj("Earned", [rect((0.5, 0), (560, 170), (0, 280), (0.5, 0)),
                       {"type": "Panel", "color": BROWN, "cornerRadius": 60}], [
            obj("Coin", [rect((1, 0.5), (120, 120), (-30, 0), (1, 0.5)),
                         {"type": "Image", "image": "ui_coin", "raycastTarget": False}]),
            obj("Count", [rect((0, 0.5), (360, 150), (40, 0), (0, 0.5)),
                          {"type": "Text", "text": "۰", "fontSize": 100, "bold": True, "color": "#ffd27a",
                           "alignment": "left"}]),
        ]),
        button("ReturnButton", (0.5, 1), (440, 120), "#3d7c47", "برگشت به محله", 56, position=(0, -40),
               pivot=(0.5, 1), on_click=[("Shift", "ReturnToGameplayScene")]),
    ], dim="#000000bb")


def load_customers():
    return json.loads(CUSTOMERS.read_text(encoding="utf-8"))["customers"]


def shift_object(controller, customers):
    """The shift's object: the order controller given, then the clock, the coins, the result page,
    the voice channel, the tutorial and the pause menu, which both ways of running a shift share."""
    build = json.loads((ROOT / "assets" / "scenes" / "build.json").read_text(encoding="utf-8"))["scenes"]
    return obj("Shift", [
        controller,
        {"type": "Timer", "timeValue": SHIFT_SECONDS, "lastSecondsValue": LAST_SECONDS,
         "timerText": "Canvas/Hud/Clock/Time", "animator": "Canvas/Hud/Clock", "gameOver_Page": "Shift",
         "TickTickSoundEffect": "Audio/Effects/Tick", "BellSoundEffect": "Audio/Effects/Bell"},
        {"type": "Torvan_CoinManager", "itemsPrice": ITEM_PRICE, "coinText": "Canvas/Hud/Coins/Count"},
        {"type": "Torvan_GameOver", "fadeDuration": FADE_SECONDS, "resultPage": "Canvas/ResultPage",
         "winningSoundEffect": "Audio/Effects/Win", "customersPanel": "Canvas/CustomersPanel",
         "blackScreen": "Canvas/BlackScreen", "coinText": "Canvas/ResultPage/Earned/Count"},
        {"type": "Torvan_DialoguesManager", "source": "Audio/Effects/Voice"},
        {"type": "Tutorial_Torvan", "torvanPanel": "Canvas/TutorialPanel", "uiClick_Source": "Audio/Effects/Click"},
        {"type": "PauseMenu", "pauseMenu": "Canvas/PausePanel", "homeSceneIndex": build.index("Menu")},
    ])


# The effect players every shop has; a shop with serve effects adds its own in front.
SHIFT_SOUNDS = [("Tick", "shop_tick", {"loop": True}), ("Bell", "shop_bell", {}), ("Win", "shop_win", {}),
                ("Click", "click", {}), ("Voice", "", {})]


def shop_scene(shift, shelves, customers, boxes, serve_sounds=(), serve_widgets=()):
    """A whole shop scene around its shift: the room, its shelves and customers, the sounds, and
    the on-screen layer (order boxes, any serve feedback, the HUD and the panels)."""
    camera = obj("Main Camera", [{"type": "Camera", "orthographicSize": 5.4, "fit": "whole", "depth": 0,
                                  "background": "#3b2314"}], position=(0, 0, -10))
    # The room around the inside's picture, each piece reaching a little under it against seams.
    around = [("Left", "shop_side_left", (4.04, 10.8), (-11.58, 0)),
              ("Right", "shop_side_right", (4.04, 10.8), (11.58, 0)),
              ("Above", "shop_above", (19.2, 2.44), (0, 6.58)),
              ("Below", "shop_below", (19.2, 2.44), (0, -6.58))]
    interior = obj("Interior", [{"type": "SpriteRenderer", "image": "shop_interior", "size": [19.2, 10.8],
                                 "sortingOrder": -100}], [
        obj(name, [{"type": "SpriteRenderer", "image": image, "size": list(size), "sortingOrder": -101}],
            position=(x, y, 0)) for name, image, size, (x, y) in around])
    effects = [sound(name, clip, "SFX", **extra) for name, clip, extra in list(serve_sounds) + SHIFT_SOUNDS]
    audio = obj("Audio", children=[
        obj("Effects", [{"type": "Zemo_SFXManager"}], effects),
        obj("Music", children=[sound("ShopMusic", "shop_music", "Music", loop=True, play=True, volume=0.6)]),
    ])
    canvas = obj("Canvas", [{"type": "Canvas", "sortingOrder": 10}], [
        obj("CustomersPanel", [rect(stretch=True)], boxes),
    ] + list(serve_widgets) + [
        hud(),
        pause_panel(),
        tutorial(),
        result_page(),
        obj("BlackScreen", [rect(stretch=True), {"type": "Image", "color": "#00000000"}], active=False),
    ])
    return {"objects": [
        camera, interior,
        obj("Shelves", children=shelves),
        obj("Customers", children=customers),
        shift, audio, canvas,
        obj("SwitchKeeper", [{"type": "Zemo_AudioManager", "musicToggle": "Canvas/PausePanel/MusicToggle",
                              "sfxToggle": "Canvas/PausePanel/SfxToggle"}]),
    ]}


def shop():
    customers = load_customers()
    shift = shift_object(
        {"type": "MarketManager", "minTime": PATIENCE[0], "maxTime": PATIENCE[1], "itemSpeed": ITEM_SPEED,
         "timer": "Shift", "animatorCoin": "Canvas/CoinPop", "items_audioSource": "Audio/Effects/Item",
         "getCoins": "Audio/Effects/Coin",
         "timerSlider": ["Canvas/CustomersPanel/Box%d/Bar" % i for i in range(3)],
         "items": ["Shelves/Item_" + i for i, _ in ITEMS],
         "customers": ["Customers/Customer_" + c["id"] for c in customers],
         "boxes": ["Canvas/CustomersPanel/Box%d" % i for i in range(3)]}, customers)
    return shop_scene(shift, [shelf_item(k, i, f) for k, (i, f) in enumerate(ITEMS)],
                      [customer(c) for c in customers], [order_box(i) for i in range(3)],
                      serve_sounds=[("Item", "", {}), ("Coin", "shop_coin", {"volume": 0.8})],
                      serve_widgets=[coin_pop()])


def main():
    return write_or_check(OUT, shop(), "tools/scenes/make_shop.py")


if __name__ == "__main__":
    sys.exit(main())
