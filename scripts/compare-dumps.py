#!/usr/bin/env python3
"""Compares two files written by k580_dump: per rate and configuration, the largest difference
between the outputs in the first 0.1 s (where settling after a prepare may differ), from 0.1 to
0.5 s, and in the last half second, and whether they are equal sample for sample after 0.5 s."""
import struct
import sys

BLOCK = 512
RATES = (44100, 96000)
CONFIGS = ("defaults", "everything on", "+ OS", "+ Hammer (worst)", "OS, mix 0", "OS + Hammer, mix 0",
           "OS + Hammer, voicing, mix 0")


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    return struct.unpack("<%dd" % (len(data) // 8), data)


def main():
    a, b = read(sys.argv[1]), read(sys.argv[2])
    if len(a) != len(b):
        sys.exit("the files differ in length")
    offset = 0
    print("%-6s %-28s %12s %12s %12s %6s" % ("rate", "configuration", "<0.1 s", "0.1-0.5 s", ">0.5 s",
                                            "equal"))
    for rate in RATES:
        blocks = rate // BLOCK
        for name in CONFIGS:
            early = middle = late = 0.0
            equal = True
            for blk in range(blocks):
                for i in range(2 * BLOCK):
                    k = offset + blk * 2 * BLOCK + i
                    d = abs(a[k] - b[k])
                    t = blk * BLOCK
                    if t < rate // 10:
                        early = max(early, d)
                    elif t < rate // 2:
                        middle = max(middle, d)
                    else:
                        late = max(late, d)
                        equal = equal and a[k] == b[k]
            offset += blocks * 2 * BLOCK
            print("%-6d %-28s %12.3g %12.3g %12.3g %6s" % (rate, name, early, middle, late,
                                                        "yes" if equal else "no"))


if __name__ == "__main__":
    main()
