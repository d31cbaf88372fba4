#!/usr/bin/env python3
"""Writes assets/scenes/TorvanBoxes.json, Mirza's grocery shop run with self-timed order boxes.

The shop looks and plays like Torvan (tools/scenes/make_shop.py): the same shelves, customers and
voices, the same clock, coins, pause menu, tutorial and result page. Only the orders run another
way: each order box times its own customer's patience, and New_CustomerManager fills the boxes,
judges the taps on the shelves (through a New_ItemClickHandler on every item) and pays the coins.
The tutorial's flag follows the scene's name: "TorvanBoxes_TutorialShown".

Run it after changing it or make_shop.py:  python3 tools/scenes/make_shop_boxes.py
`--check` exits 1 when the committed scene differs from what the script makes.
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_shop as shop  # noqa: E402  (the shop's look, tables and panels)
from make_town import obj  # noqa: E402  (shared scene helpers)
from scene_file import write_or_check  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "scenes" / "TorvanBoxes.json"


def shelf_item(k, item_id, farsi):
    """A shelf item of Torvan, tapped through New_ItemClickHandler instead of MarketItems."""
    o = shop.shelf_item(k, item_id, farsi)
    path = "Shelves/" + o["name"]
    o["components"] = [c for c in o["components"] if c["type"] != "MarketItems"] + [
        {"type": "Torvan_Items", "mainName": item_id, "farsiName": farsi, "mainSprite": path,
         "oneSprite": path + "/One", "itemPos": path + "/One"},
        {"type": "New_ItemClickHandler", "item": path},
    ]
    return o


def customer(c):
    """A customer of Torvan: the same face and voice lines, as a Torvan_Customer."""
    o = shop.customer(c)
    o["components"] = [{"type": "Torvan_Customer", "head": "customer_" + c["id"],
                        "sounds": "Customers/" + o["name"]}] + [
        comp for comp in o["components"] if comp["type"] == "Torvan_CustomersSounds"]
    return o


def order_box(i):
    """An order card of Torvan whose patience bar the box runs itself."""
    o = shop.order_box(i)
    path = "Canvas/CustomersPanel/Box%d" % i
    o["components"] = [c for c in o["components"] if c["type"] != "MarketBox"] + [
        {"type": "Torvan_CustomerBox", "itemText": path + "/Item", "Head": path + "/Head",
         "minTime": shop.PATIENCE[0], "maxTime": shop.PATIENCE[1], "timerSlider": path + "/Bar",
         "fillImage": path + "/Bar/Fill", "bubble": path + "/Bubble"},
    ]
    return o


def shop_boxes():
    customers = shop.load_customers()
    shift = shop.shift_object(
        {"type": "New_CustomerManager", "timer": "Shift",
         "boxes": ["Canvas/CustomersPanel/Box%d" % i for i in range(3)],
         "customers": ["Customers/Customer_" + c["id"] for c in customers],
         "items": ["Shelves/Item_" + i for i, _ in shop.ITEMS]}, customers)
    # The boxes' controller pays coins without a flight, a coin pop-up or an item sound, so the
    # shop has no sources or widgets for those.
    return shop.shop_scene(shift, [shelf_item(k, i, f) for k, (i, f) in enumerate(shop.ITEMS)],
                           [customer(c) for c in customers], [order_box(i) for i in range(3)])


def main():
    return write_or_check(OUT, shop_boxes(), "tools/scenes/make_shop_boxes.py")


if __name__ == "__main__":
    sys.exit(main())
