#!/usr/bin/env python3
"""Reference values of the environment's outdoor light.

Builds the four day tables (fine, rain, and the insect room's two) from the
fine table, blends two neighbouring terms as the environment does for
steady weather, and prints one line per case:

    now weather insect: ambient(3) light1(3) light2(3) fog(3) near far
                        shadow(3) room(3) sunshine1(3) sunshine2(3) clear(3)

The cases are every term at t = 0.25, 0.5, 0.75 and 1 (its last second;
the last term's is midnight, term 0 of the next day, so it is left out),
for weather kinds 0-3, in the town's and in the insect room's tables.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import math

TERM_START = [0, 14400, 21600, 28800, 43200, 57600, 64800, 72000, 86400]

# ambient, light 1, light 2, fog, near, far, shadow, room, sunshine 1, sunshine 2, clear
FINE = [
    ((20, 10, 120), (0, 0, 0), (120, 180, 80), (20, 20, 80), 1799, 1000, (0, 0, 50), (120, 160, 150), (120, 160, 150), (230, 230, 120), (28, 32, 92)),
    ((0, 10, 120), (0, 20, 40), (150, 200, 100), (80, 100, 120), 1774, 1000, (0, 0, 60), (140, 190, 190), (150, 170, 170), (230, 230, 120), (44, 52, 112)),
    ((60, 60, 120), (255, 255, 200), (10, 40, 60), (120, 150, 150), 1749, 950, (0, 10, 70), (180, 210, 210), (160, 180, 180), (230, 230, 120), (60, 76, 120)),
    ((80, 80, 150), (180, 220, 220), (0, 10, 20), (80, 120, 150), 1749, 1000, (0, 20, 70), (210, 240, 240), (190, 220, 220), (230, 230, 120), (56, 72, 140)),
    ((80, 80, 150), (200, 240, 240), (0, 0, 0), (80, 120, 150), 1749, 1000, (0, 30, 70), (220, 250, 250), (210, 240, 240), (230, 230, 120), (52, 78, 144)),
    ((80, 80, 150), (200, 240, 240), (10, 0, 30), (80, 120, 150), 1749, 1000, (0, 30, 90), (220, 250, 250), (220, 240, 240), (230, 230, 120), (48, 72, 140)),
    ((60, 60, 150), (200, 120, 0), (20, 0, 80), (20, 20, 80), 1774, 1000, (0, 10, 70), (190, 120, 120), (180, 120, 120), (230, 230, 120), (32, 32, 92)),
    ((30, 30, 120), (60, 60, 0), (120, 180, 80), (20, 20, 80), 1774, 1000, (0, 0, 60), (130, 160, 160), (180, 120, 120), (230, 230, 120), (28, 28, 92)),
]

# The colours that rain and the insect room's dark terms dim.
DIMMED = (0, 1, 2, 7)  # ambient, light 1, light 2, room
INSECT_DARK_TERMS = (0, 1, 2, 6, 7)


def scaled(entry, factor):
    out = list(entry)
    for field in DIMMED:
        out[field] = tuple(math.trunc(c * factor) for c in entry[field])
    return tuple(out)


RAIN = [scaled(e, 0.9) for e in FINE]
INSECT_FINE = [scaled(e, 0.6) if i in INSECT_DARK_TERMS else e for i, e in enumerate(FINE)]
INSECT_RAIN = [scaled(e, 0.6) if i in INSECT_DARK_TERMS else e for i, e in enumerate(RAIN)]
# Indexed by weather kind: fine, rain, snow, sakura.
NORMAL = [FINE, RAIN, RAIN, FINE]
INSECT = [INSECT_FINE, INSECT_RAIN, INSECT_RAIN, INSECT_FINE]


def blend(a, b, t):
    return math.trunc((b - a) * t + a)


def light(now, weather, insect):
    term = next(i for i in range(8) if now <= TERM_START[i + 1])
    t = (now - TERM_START[term]) / (TERM_START[term + 1] - TERM_START[term])
    t = min(max(t, 0.0), 1.0)
    table = (INSECT if insect else NORMAL)[weather]
    e0, e1 = table[term], table[(term + 1) % 8]
    values = []
    for field in range(11):
        if field == 4:
            values.append(blend(e0[4] & 0x3FF, e1[4] & 0x3FF, t))
        elif field == 5:
            values.append(blend(e0[5], e1[5], t))
        else:
            values.extend(blend(x, y, t) for x, y in zip(e0[field], e1[field]))
    return values


def main():
    for insect in (0, 1):
        for weather in range(4):
            for term in range(8):
                start, end = TERM_START[term], TERM_START[term + 1]
                for quarter in (1, 2, 3, 4):
                    now = start + (end - start) * quarter // 4
                    if now == 86400:
                        continue  # the day has no second 86400
                    print(f"{now} {weather} {insect}:", " ".join(str(v) for v in light(now, weather, insect)))


if __name__ == "__main__":
    main()
