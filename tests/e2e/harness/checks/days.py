"""The stage of days on end (days): the dates, the weather, the tree, the
weeds and the villagers moving in, run by run."""
import os
import re
import struct
import tempfile

import card_layout
import make_card_fixture
import make_e2e_disc

from ..base import CARD_A, Failure, STAGES, TOWN_CARD_NAME
from ..cards import card_checked, check_cards_settled, town_file_image
from ..lines import check_log, differs_between_runs, exact
from ..logs import fg_dumps, fg_row, pockets_at, wallets_at
from ..running import RUNS, run_once, run_times, stage_ended, start_program

# ---- three days of one town (stage "days") ----
#
# The same script is played on three days in a row (--days 1, 2 and 3: noon
# of the day after the card's save, and each day after), on the folder the
# day before left; "days_again" then starts on the day after the last. Each
# start renews the town for the night that passed; each day's letters come
# at 17:00 and, after the night the clock is put through, at 9:00; the quit
# saves the town, whose file must pass the card checker and hold the weeds
# the renewal logged.

DAYS = (1, 2, 3)
DAYS_AGAIN = 4
# The start on which a new villager moves in: its villager id, record and
# looks (the looks none of the town's six have, drawn among the tied ones).
# Its house goes up on the town's one free plot; it does not know her yet,
# so no other villager follows it the next day.
DAYS_MOVE_IN = 3
DAYS_NEWCOMER = (0xE0D8, 6, 5)
# The weeds the daily renewal sows over the town (none grow in a night: the
# fixture town has none to start with).
WEEDS_A_NIGHT = 5


def days_date(days):
    """The date --days N starts on (the deterministic start is 1 November
    2026) as YYYY-MM-DD."""
    return "2026-11-%02d" % (1 + days)


def days_order(days, first):
    date, next_date = days_date(days), days_date(days + 1)
    weeds = WEEDS_A_NIGHT * (days - 1)
    order = [
        # The start: the shop lays out the day's goods, the day's weather
        # is drawn (or kept when the night before was played through), the
        # town's items are renewed for the night.
        ("the shop's new stock", lambda line: line.startswith("[PC] shop: new stock on %s," % date)),
        ("the day's weather", lambda line: line.startswith("[PC] weather: a new day's" if first
                                                           else "[PC] weather: the day's")),
        exact("[PC] play_init: scene 7"),
        ("the town renewed", lambda line: line.startswith("[PC] renewal: daily on %s; weeds %d -> %d," % (
            date, weeds, weeds + WEEDS_A_NIGHT))),
        ("she is out on %s" % date, lambda line: line.startswith("[POS] frame 1000 time %s " % date)),
        exact("[PC] post: the round of %s 17:00 delivered; next at 09:00" % date),
        # Midnight in play: the weather draws the new day's.
        ("the new day's weather at midnight", lambda line: line.startswith("[PC] weather: the new day's, kind ")),
        exact("[PC] post: the round of %s 09:00 delivered; next at 17:00" % next_date),
        exact("[PAUSE] Quit confirmed"),
        exact("[AUTOSAVE] on quitting (card A)"),
    ]
    if first:
        # Six villagers: one is picked to move away, once.
        order.insert(1, ("a villager picked to move out", lambda line: line.startswith("[PC] villagers: villager ")
                         and line.rstrip().endswith(" is to move out")))
    if days == DAYS_MOVE_IN:
        # The day's start lets a new villager move in (each villager knows
        # her, a day has passed since the last growth check, the draw by the
        # town's rank passed); its house goes up on the free plot.
        npc, record, looks = DAYS_NEWCOMER
        # After the day's stock and weather (and the move-out pick), before
        # the town scene starts.
        at = 3 if first else 2
        order[at:at] = [
            exact("[PC] villagers: villager %04X moves in (record %d, looks %d); %d live here" % (
                npc, record, looks, len(make_card_fixture.DAYS_VILLAGERS) + 1)),
            exact("[PC] villagers: villager %04X's house built in block 3,2 unit %d,%d" % (
                (npc,) + make_card_fixture.DAYS_RESERVE_PLOT)),
        ]
    return order


# The apple tree south of her door (unit 5, 7 of the block of her door, at
# x 2140, z 1580), shaken bare before the card's save: one step a night
# towards the fruit, which it bears from the third night on.
DAYS_TREE_AT = (2140, 1580)
DAYS_TREE_UNIT = (make_card_fixture.DOOR_GRID, 5, 7)
# The town's buried-unit rows: sixteen bits a row, sixteen rows a block.
DAYS_DEPOSIT = 0x22B1C


def days_tree(days):
    return "%04X" % min(make_card_fixture.BARE_APPLE_TREE + days, make_card_fixture.APPLE_TREE)


def check_days_tree(lines, days, name):
    dumps = fg_dumps(lines)
    if not dumps:
        raise Failure("%s listed no items" % name)
    got = fg_row(dumps[0], DAYS_TREE_AT[1], DAYS_TREE_AT[0])
    if got != days_tree(days):
        raise Failure("%s: the apple tree is %s, not %s" % (name, got, days_tree(days)))


def days_weather(lines, start):
    """The weather the start kept or drew ("kind K level L"), and the one
    drawn at midnight in play."""
    kept = [line.split(", ")[1] for line in lines if line.startswith(start)]
    drawn = [line.rstrip("\n").split(", ", 1)[1] for line in lines
             if line.startswith("[PC] weather: the new day's, kind ")]
    return (kept[0] if kept else None), (drawn[0] if drawn else None)


def renewal_counts(lines):
    """(weeds, buried) after the start's renewal, as its log line gives them."""
    for line in lines:
        m = re.match(r"\[PC\] renewal: \w+ on [-\d]+; weeds \d+ -> (\d+), buried \d+ -> (\d+)$", line.rstrip("\n"))
        if m:
            return int(m.group(1)), int(m.group(2))
    return None


def town_buried(image):
    """Buried units of the town image's thirty blocks (their rows of bits)."""
    rows = struct.unpack_from("<%dH" % (30 * 16), image, DAYS_DEPOSIT)
    return sum(bin(r).count("1") for r in rows)


def town_weeds(image):
    """Weeds (items 0x0008 to 0x000A) on the town image's thirty grids."""
    words = struct.unpack_from("<%dH" % (30 * 256), image, card_layout.ITEM_GRIDS)
    return sum(1 for w in words if 0x0008 <= w <= 0x000A)


def last_renewal_date(image):
    year, = struct.unpack_from("<H", image, make_card_fixture.LAST_RENEWAL + 6)
    month, day = image[make_card_fixture.LAST_RENEWAL + 5], image[make_card_fixture.LAST_RENEWAL + 3]
    return "%04d-%02d-%02d" % (year, month, day)


def check_days_card(folder, days, weeds, lines, name):
    """The card's town file passes the checker and holds what the day's
    start renewed: its weeds, its buried units (as many as the renewal
    logged) and its date."""
    card = os.path.join(folder, CARD_A)
    card_checked(card, name)
    image = town_file_image(os.path.join(card, TOWN_CARD_NAME))
    if renewal_counts(lines) != (town_weeds(image), town_buried(image)):
        raise Failure("%s: the renewal logged %s weeds and buried units, the saved town holds %d and %d" % (
            name, renewal_counts(lines), town_weeds(image), town_buried(image)))
    if town_weeds(image) != weeds:
        raise Failure("%s: the saved town holds %d weeds, not %d" % (name, town_weeds(image), weeds))
    grid, ux, uz = DAYS_TREE_UNIT
    tree, = struct.unpack_from("<H", image, card_layout.ITEM_GRIDS + grid * card_layout.GRID_SIZE + 2 * (uz * 16 + ux))
    if "%04X" % tree != days_tree(days):
        raise Failure("%s: the saved apple tree is %04X, not %s" % (name, tree, days_tree(days)))
    if last_renewal_date(image) != days_date(days):
        raise Failure("%s: the saved town was last renewed on %s, not %s" % (name, last_renewal_date(image),
                                                                           days_date(days)))
    check_days_villagers(image, days, lines, name)
    with open(os.path.join(card, TOWN_CARD_NAME), "rb") as f:
        return f.read()


# The weather the calendar gives the first half of November: mostly fine,
# now and then light rain or light snow; never heavy rain or snow, never
# blossom.
DAYS_CALENDAR_WEATHER = ("kind 0 level 1", "kind 1 level 1", "kind 2 level 1")


def check_days_calendar(lines, name):
    """Every weather the start or midnight draws is one the calendar gives
    for the date."""
    for line in lines:
        m = re.match(r"\[PC\] weather: (?:a|the) new day's, (kind \d+ level \d+)", line)
        if m and m.group(1) not in DAYS_CALENDAR_WEATHER:
            raise Failure("%s: a November day drew %s, which its calendar never gives" % (name, m.group(1)))


# The villagers' records in the town image: the living count, the one picked
# to move out (record index, 255 none) and the date of the last move in or
# out (u16 year, u8 month, u8 day).
DAYS_LIVING, DAYS_LEAVER = card_layout.NOW_NPC_MAX, make_card_fixture.DAYS_MOVING_OUT
DAYS_MOVE_DATE = 143276
DAYS_ARRIVAL = 1503  # in a villager's record: 1 while it is new in town


def days_villager_ids(image):
    """{record: villager id} of the records in use."""
    out = {}
    for i in range(card_layout.ANIMAL_NUM):
        npc, = struct.unpack_from("<H", image, card_layout.ANIMALS + i * card_layout.ANIMAL_SIZE)
        if 0xE000 <= npc <= 0xE0FF:
            out[i] = npc
    return out


def check_days_villagers(image, days, lines, name):
    """One villager moves in, on the move-in day's start alone; the saved
    town holds it from then on (its record, its house on the free plot, the
    living count and the move's date), and keeps the villager picked to
    move out on the first day (record 0)."""
    moves = [line.rstrip() for line in lines if " moves in (" in line]
    if len(moves) != (days == DAYS_MOVE_IN):
        raise Failure("%s: %d villagers moved in: %s" % (name, len(moves), moves))
    ids = days_villager_ids(image)
    npc, record, _ = DAYS_NEWCOMER
    want = {i: v for i, (v, _) in enumerate(make_card_fixture.DAYS_VILLAGERS)}
    if days >= DAYS_MOVE_IN:
        want[record] = npc
    if ids != want or image[DAYS_LIVING] != len(want):
        raise Failure("%s: the saved town's villagers are %s (%d living), not %s" % (
            name, {i: "%04X" % v for i, v in ids.items()}, image[DAYS_LIVING],
            {i: "%04X" % v for i, v in want.items()}))
    if image[DAYS_LEAVER] != 0:
        raise Failure("%s: the villager to move out is record %d, not 0" % (name, image[DAYS_LEAVER]))
    if days < DAYS_MOVE_IN:
        return
    at = card_layout.ANIMALS + record * card_layout.ANIMAL_SIZE
    ux, uz = make_card_fixture.DAYS_RESERVE_PLOT
    home = tuple(image[at + card_layout.ANIMAL_HOME + 1:at + card_layout.ANIMAL_HOME + 5])
    if home != (3, 2, ux, uz + 1):
        raise Failure("%s: the newcomer's home is %s, not block 3,2 below unit %d,%d" % (name, home, ux, uz))
    grid = card_layout.ITEM_GRIDS + make_card_fixture.DOOR_GRID * card_layout.GRID_SIZE
    house, = struct.unpack_from("<H", image, grid + 2 * (uz * 16 + ux))
    if house != (npc + 0x7000) & 0xFFFF:
        raise Failure("%s: the free plot holds %04X, not the newcomer's house" % (name, house))
    year, = struct.unpack_from("<H", image, DAYS_MOVE_DATE)
    moved = "%04d-%02d-%02d" % (year, image[DAYS_MOVE_DATE + 2], image[DAYS_MOVE_DATE + 3])
    if moved != days_date(DAYS_MOVE_IN):
        raise Failure("%s: the last move is dated %s, not %s" % (name, moved, days_date(DAYS_MOVE_IN)))
    if days == DAYS_MOVE_IN and image[at + DAYS_ARRIVAL] != 1:
        raise Failure("%s: the newcomer is not marked new in town" % name)


def run_days(program, name, keep):
    stage = STAGES[name]
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    results = []
    try:
        for label, fast in RUNS:
            folder = os.path.join(root, label)
            log, cards = [], []
            for days in DAYS + (DAYS_AGAIN,):
                again = days == DAYS_AGAIN
                run_name = "%s %s run, %s" % (name, label, "the day after" if again else "day %d" % days)
                args = ["--autosave", "--days", str(days)]
                if days == DAYS[0]:
                    out_lines, err_lines = run_once(program, dict(stage, args=args), folder, fast)
                else:
                    script = stage["again_script"] if again else stage["script"]
                    out_lines, err_lines = start_program(program, folder, script, args, fast, run_name,
                                                         ("day%d_out.txt" % days, "day%d_err.txt" % days))
                if again:
                    weeds = WEEDS_A_NIGHT * len(DAYS)
                    order = [("the town renewed from the last night's save",
                              lambda line, w=weeds: line.startswith("[PC] renewal: daily on %s; weeds %d -> %d," % (
                                  days_date(DAYS_AGAIN), w, w + WEEDS_A_NIGHT))),
                             ("she is out on the new day", lambda line: line.startswith(
                                 "[POS] frame 1000 time %s " % days_date(DAYS_AGAIN))),
                             exact("[AUTOSAVE] on quitting (card A)")]
                    check_log(dict(order=order, script=stage["again_script"], quit_line="[PAUSE] Quit confirmed"),
                              out_lines, err_lines, run_name)
                    # Her pockets and wallet as the first day found them.
                    if pockets_at(out_lines).get(1000) is None or \
                            pockets_at(out_lines).get(1000) != pockets_at(log_first_day).get(1000) or \
                            wallets_at(out_lines).get(1000) != wallets_at(log_first_day).get(1000):
                        raise Failure("%s: her pockets or wallet changed over the days" % run_name)
                else:
                    check_log(dict(order=days_order(days, days == DAYS[0]), script=stage["script"],
                                   quit_line="[PAUSE] Quit confirmed"), out_lines, err_lines, run_name)
                    if days == DAYS[0]:
                        log_first_day = out_lines
                    check_days_tree(out_lines, days, run_name)
                check_cards_settled(folder, run_name)
                cards.append(check_days_card(folder, days, WEEDS_A_NIGHT * days, out_lines, run_name))
                # The day's weather: the next start keeps the one drawn at
                # midnight, which the night's save carried.
                kept, drawn = days_weather(out_lines, "[PC] weather: the day's, kind ")
                if days != DAYS[0] and kept != night_weather:
                    raise Failure("%s: the start kept %s, not the night's %s" % (run_name, kept, night_weather))
                night_weather = drawn
                check_days_calendar(out_lines, run_name)
                log += ["--- %s\n" % days] + [line for line in out_lines + ["--- standard error\n"] + err_lines
                                               if not differs_between_runs(line)]
            results.append(("%s %s run" % (name, label), log, cards))
        first_name, first_log, first_cards = results[0]
        for other_name, log, cards in results[1:]:
            for days, a, b in zip(DAYS + (DAYS_AGAIN,), first_cards, cards):
                if a != b:
                    raise Failure("%s and %s saved different towns on day %d" % (first_name, other_name, days))
            if log != first_log:
                i = next(i for i in range(min(len(log), len(first_log)) + 1)
                         if i >= len(log) or i >= len(first_log) or log[i] != first_log[i])
                a = first_log[i].rstrip() if i < len(first_log) else "(end)"
                b = log[i].rstrip() if i < len(log) else "(end)"
                raise Failure("the logs of %s and %s part at line %d:\n  %s\n  %s" % (first_name, other_name, i + 1,
                                                                                     a, b))
    except (Failure, make_e2e_disc.FixtureError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)
