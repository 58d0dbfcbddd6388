#!/usr/bin/env python3
"""Checks the turnip week saved in a town file on a memory card.

    check_turnips.py FOLDER

FOLDER is a card folder holding the town file. The week's record (24 bytes:
seven u16 prices, the market, the week's Sunday as a game time) must keep
the bounds every drawn week keeps:

- the Sunday buying price is 70-130 and the market 0-2 (A, B, C);
- the week starts at 00:00:00 of a day whose weekday byte is 0 (Sunday, as
  the clock gave it), and the saved date lies in the seven days from it;
- market A: exactly one of Monday to Friday is eight times the Sunday
  price, the other days at most 1.5 times it;
- market B: every day at most 1.5 times the Sunday price;
- market C: every day at most the day before and at least 0.8 times it,
  Monday at most 0.95 times the Sunday price.

Prints one line per broken rule and a summary line; the exit status is 1
when a rule broke, 2 when the file cannot be read."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import datetime
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import card_layout as L  # noqa: E402

KABU = 140232


def ordinal(year, month, day):
    """Days of a date in the proleptic Gregorian calendar; the calendar
    repeats every 400 years, so the game's year 0 reads as year 400."""
    return datetime.date(year + 400, month, day).toordinal()


def check(image):
    broken = []
    prices = struct.unpack_from("<7H", image, KABU)
    (market,) = struct.unpack_from("<H", image, KABU + 14)
    sec, minute, hour, day, weekday, month, year = L.game_time(image, KABU + 16)
    p0 = prices[0]
    if not 70 <= p0 <= 130:
        broken.append("Sunday price %d" % p0)
    if market > 2:
        broken.append("market %d" % market)
    try:
        start = ordinal(year, month, day)
    except ValueError:
        broken.append("week start %d-%d-%d is no date" % (year, month, day))
        return broken, prices, market
    if weekday != 0 or (hour, minute, sec) != (0, 0, 0):
        broken.append("week start %d-%d-%d %02d:%02d:%02d weekday %d is not a Sunday's start"
                      % (year, month, day, hour, minute, sec, weekday))
    s = L.game_time(image)
    try:
        saved = ordinal(s[6], s[5], s[3])
        if not start <= saved < start + 7:
            broken.append("saved on %d-%d-%d, outside the week of %d-%d-%d" % (s[6], s[5], s[3], year, month, day))
    except ValueError:
        broken.append("saved time is no date")
    days = prices[1:]
    if market == 0:
        spikes = [d for d in range(5) if days[d] == 8 * p0]
        if len(spikes) != 1:
            broken.append("market A with %d spikes" % len(spikes))
        for d in range(6):
            if d not in spikes and days[d] * 2 > p0 * 3:
                broken.append("market A day %d at %d" % (d + 1, days[d]))
    elif market == 1:
        for d in range(6):
            if days[d] * 2 > p0 * 3:
                broken.append("market B day %d at %d" % (d + 1, days[d]))
    elif market == 2:
        prev = p0
        for d in range(6):
            high = prev * 95 // 100 if d == 0 else prev
            if days[d] > high or days[d] * 10 < prev * 8 - 10:
                broken.append("market C day %d at %d after %d" % (d + 1, days[d], prev))
            prev = days[d]
    return broken, prices, market


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    path = os.path.join(sys.argv[1], L.FILE)
    image = L.read_town_image(sys.argv[1])
    if image is None:
        return 2
    broken, prices, market = check(image)
    for line in broken:
        print(line)
    print("%s: market %s, prices %s, %d broken" % (path, "ABC"[market] if market <= 2 else market,
                                                    " ".join(map(str, prices)), len(broken)))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
