"""Compares two screenshots of the same size: prints the mean difference per colour channel
(0-255) and the share of pixels where some channel differs by more than 48.

    png_diff.py A.png B.png
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from png_check import read_png  # noqa: E402


def main():
    wa, ha, ba, ra = read_png(sys.argv[1])
    wb, hb, bb, rb = read_png(sys.argv[2])
    if (wa, ha) != (wb, hb):
        raise SystemExit(f"{sys.argv[1]} is {wa}x{ha}, {sys.argv[2]} is {wb}x{hb}")
    total, far, count = 0, 0, 0
    for y in range(ha):
        la, lb = ra[y], rb[y]
        for x in range(wa):
            d = max(abs(la[x * ba + c] - lb[x * bb + c]) for c in range(3))
            total += sum(abs(la[x * ba + c] - lb[x * bb + c]) for c in range(3))
            far += d > 48
            count += 1
    print(f"{total / (3 * count):.4f} {far / count:.6f}")


main()
