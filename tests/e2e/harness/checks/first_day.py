"""The checks of the first day of a new game: the start written to the card,
the first jobs, the planting, the greetings, the loan, and the second start
on the saved town."""
import os
import struct

import card_layout
import make_e2e_disc

from ..base import CARD_A, Failure
from ..cards import (
    WALLET, check_card_pictures, checked_town_images, friends_of, remembered_players, unchanged_between_saves)
from ..lines import differs_between_runs
from ..logs import fg_dumps, fg_row, player_positions, pockets_at, pos_records, scenes_at, structure_positions
from ..world import people_at

# Where a player record keeps its reset mark: a start writes a fresh one to
# the card, a save clears it.
RESET_CODE = 4196


def check_start_written(folder, name):
    """The start's write reached the card: ANNA's record there carries the
    start's reset mark (the card's file had none)."""
    img = card_layout.read_town_image(os.path.join(folder, CARD_A))
    if img is None:
        raise Failure("%s: no town image on card A" % name)
    mark = struct.unpack_from("<I", img, card_layout.PLAYERS + RESET_CODE)[0]
    if mark == 0:
        raise Failure("%s: ANNA's record on card A has no reset mark: the start's write was lost" % name)


# The clerk's order on ANNA's record: the first of her five furniture
# orders (item, shop level), after her wallet.
FTR_ORDERS = card_layout.PLAYERS + 4122


def check_order_kept(folder, name):
    """The quit's save reached the card: ANNA's first furniture order is
    the catalog's third row, and the clerk took its price from her wallet."""
    img = card_layout.read_town_image(os.path.join(folder, CARD_A))
    if img is None:
        raise Failure("%s: no town image on card A" % name)
    orders = [struct.unpack_from("<H", img, FTR_ORDERS + 4 * i)[0] for i in range(5)]
    wallet = struct.unpack_from("<I", img, WALLET)[0]
    if orders != [0x1368, 0, 0, 0, 0] or wallet != 5000 - 1218:
        raise Failure("%s: card A keeps the orders %s and a wallet of %d" % (
            name, " ".join("%04X" % o for o in orders), wallet))


def npc_positions(lines, name_id):
    """frame -> (x, z) of the [POS] lines of one NPC."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) == 9 and p[0] == "[POS]" and p[3] == "npc" and p[4] == name_id:
            out[int(p[2])] = (float(p[6]), float(p[8]))
    return out


def check_first_day(lines, name):
    """After the tour the player stands in the houses' block (the block row
    from z 1280 on), beside the guide, with the four houses of the disc's
    plaza around; then she stands at the first house's door."""
    pos = player_positions(lines)
    guide = npc_positions(lines, "D014")
    frame = 1103
    if frame not in pos or frame not in guide:
        raise Failure("%s: no player or guide at frame %d" % (name, frame))
    (x, z), (gx, gz) = pos[frame][:2], guide[frame]
    if z < 1280:
        raise Failure("%s: the player at %.0f,%.0f is still north of the houses' block" % (name, x, z))
    if abs(gx - x) + abs(gz - z) > 80:
        raise Failure("%s: the player at %.0f,%.0f is not beside the guide at %.0f,%.0f" % (name, x, z, gx, gz))
    houses = structure_positions(lines).get(frame, {})
    for item, hx, hz in make_e2e_disc.plaza_house_places():
        if houses.get(item) != (hx, hz):
            raise Failure("%s: house %04X at %s, not at %d,%d" % (name, item, houses.get(item), hx, hz))
    door = make_e2e_disc.plaza_house_door(0x5800)
    x, z = pos.get(1331, (None, None, None))[:2]
    if x is None or abs(x - door[0]) > 20 or abs(z - door[1]) > 20:
        raise Failure("%s: at frame 1331 the player at %s,%s is not at the first house's door %s" % (name, x, z, door))
    # In the room she stands where its door record puts her.
    room = make_e2e_disc.FIRST_ROOM_PLAYER_PLACE
    if pos.get(1341, (None, None))[:2] != (float(room[0]), float(room[2])):
        raise Failure("%s: at frame 1341 the player is at %s, not at the room's door %s" % (name, pos.get(1341), room))
    # Out again she is back in the town, in front of the first house, the
    # guide beside her.
    if scenes_at(lines).get(1441) != 7:
        raise Failure("%s: at frame 1441 the scene is %s, not the town" % (name, scenes_at(lines).get(1441)))
    (x, z), (gx, gz) = pos.get(1441, (0, 0, 0))[:2], guide.get(1441, (0, 0))
    if abs(x - door[0]) > 60 or abs(z - door[1]) > 60 or abs(gx - x) + abs(gz - z) > 100:
        raise Failure("%s: at frame 1441 the player at %.0f,%.0f and the guide at %.0f,%.0f are not at the first "
                      "house's door %s" % (name, x, z, gx, gz, door))
    # The money bag was in her pockets for the payment and is gone after it.
    pockets = pockets_at(lines)
    if pockets.get(1441, [None])[0] != "2100" or any(item != "0000" for item in pockets.get(1521, ["?"])):
        raise Failure("%s: the pockets before and after the payment are %s and %s" %
                      (name, pockets.get(1441), pockets.get(1521)))
    # He walks off the square after the payment: gone, the loan set (it was
    # not yet at the payment).
    if 2120 in guide or 1521 not in guide:
        raise Failure("%s: the guide at the payment %s and after his walk off %s" %
                      (name, guide.get(1521), guide.get(2120)))
    loans = loans_at(lines)
    if loans.get(1521) == FIRST_LOAN or loans.get(2120) != FIRST_LOAN:
        raise Failure("%s: the loan at the payment %s and after the guide left %s, not %d" %
                      (name, loans.get(1521), loans.get(2120), FIRST_LOAN))
    check_first_job(lines, name)


def first_job_words(lines):
    """frame -> the words of the [POS] first job line ("[POS] frame F first
    job J progress P to T item I friends N of M haddoch H")."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) > 11 and p[0] == "[POS]" and p[3:5] == ["first", "job"]:
            out[int(p[2])] = p
    return out


def first_jobs_at(lines):
    """frame -> (job, progress, item) of the [POS] first job lines."""
    return {f: (int(p[5]), int(p[7]), p[11]) for f, p in first_job_words(lines).items()}


def check_first_job(lines, name):
    """The shop stands where the walk to it went (the block the POS names,
    the building at its place), she walked in (the shop's scene, at its
    door) and the owner's first talk gave the first job, the work clothes
    (job 0 under way), into her first pocket; before it no job ran. Then
    the clothes job's end and the planting's start."""
    shop = make_e2e_disc.first_shop_place()
    if structure_positions(lines).get(2120, {}).get(make_e2e_disc.SHOP_ITEM) != shop[1:]:
        raise Failure("%s: the shop is at %s, not %s" % (name, structure_positions(lines).get(2120), shop))
    if not any(line.rstrip("\n") == "[POS] frame 2120 shop block %d,%d" % shop[0] for line in lines):
        raise Failure("%s: no shop block %d,%d at frame 2120" % ((name,) + shop[0]))
    scenes, pos = scenes_at(lines), player_positions(lines)
    if scenes.get(3242) != 9 or pos.get(3242, (None, None))[:2] != (float(make_e2e_disc.SHOP_PLAYER_PLACE[0]),
                                                                    float(make_e2e_disc.SHOP_PLAYER_PLACE[2])):
        raise Failure("%s: at frame 3242 scene %s, player %s: not inside the shop's door" %
                      (name, scenes.get(3242), pos.get(3242)))
    jobs, pockets = first_jobs_at(lines), pockets_at(lines)
    if jobs.get(2120) != (-1, 0, "0000") or jobs.get(3242) != (0, 2, "2410"):
        raise Failure("%s: the first job before the shop %s and after his talk %s" %
                      (name, jobs.get(2120), jobs.get(3242)))
    if pockets.get(3242, [None])[0] != "2410" or any(item != "0000" for item in pockets[3242][1:]):
        raise Failure("%s: the pockets after his talk are %s" % (name, pockets.get(3242)))
    # Wearing the clothes finishes the job (progress 0); his next talk ends
    # it and starts the planting (job 1 under way): her old shirt in the
    # first pocket, then seven flower seeds (2902-290A) and three saplings.
    if jobs.get(3440) != (0, 0, "2410") or pockets.get(3440, [None])[0] in ("2410", "0000"):
        raise Failure("%s: after dressing the job is %s, the pockets %s" % (name, jobs.get(3440), pockets.get(3440)))
    planting = pockets.get(3531, [])
    seeds = [item for item in planting[1:8] if 0x2902 <= int(item, 16) <= 0x290A]
    if (jobs.get(3531, (None,))[:2] != (1, 2) or planting[:1] != pockets[3440][:1] or len(seeds) != 7 or
            planting[8:11] != ["2900"] * 3 or planting[11:] != ["0000"] * 4):
        raise Failure("%s: after his second talk the job is %s, the pockets %s" % (name, jobs.get(3531), planting))
    # Out again, she stands in front of the shop's door (40 west and 40
    # south of the building), the planting still to do.
    x, z = pos.get(3740, (None, None))[:2]
    if scenes.get(3740) != 7 or x is None or abs(x - (shop[1] - 40)) > 40 or abs(z - (shop[2] + 40)) > 40:
        raise Failure("%s: at frame 3740 scene %s, the player at %s,%s: not out in front of the shop" %
                      (name, scenes.get(3740), x, z))
    if jobs.get(3740, (None,))[:2] != (1, 2):
        raise Failure("%s: outside the job is %s, not the planting under way" % (name, jobs.get(3740)))
    check_planting(lines, name)


# The units of the town she plants on, in the order of the script: the
# sapling south-west of her door, six flowers south of it, and a flower
# and two saplings beside the house south of hers (the second on the free
# unit east of the first).
PLANTED_UNITS = [(2020, 1580), (2140, 1500), (2100, 1540), (2140, 1540), (2060, 1580), (2100, 1580), (2140, 1580),
                 (2140, 1700), (2140, 1740), (2180, 1740)]


def check_planting(lines, name):
    """Every seed and sapling went from her pockets into the ground: the
    planting is done (job 1, progress 0) with only her old shirt left in
    her pockets; the units she planted hold seven flowers (each seed's
    flower, 0x0845-0x084D) and three saplings (0x0800), and no other unit
    of the dump changed. Back in the shop, his talk ends the planting and,
    as she knows only one villager of six, gives the greeting job (job 9
    under way); outside she stands in front of the shop with it."""
    jobs, pockets, scenes, pos = first_jobs_at(lines), pockets_at(lines), scenes_at(lines), player_positions(lines)
    if jobs.get(5984, (None,))[:2] != (1, 0) or pockets.get(5984, [None])[1:] != ["0000"] * 14:
        raise Failure("%s: after the planting the job is %s, the pockets %s" % (name, jobs.get(5984),
                                                                               pockets.get(5984)))
    dumps = fg_dumps(lines)
    if len(dumps) != 2:
        raise Failure("%s: %d item-layer dumps, not one before and one after the planting" % (name, len(dumps)))
    before, after = dumps
    planted = [fg_row(after, z, x) for x, z in PLANTED_UNITS]
    flowers = [item for item in planted if 0x0845 <= int(item, 16) <= 0x084D]
    if len(flowers) != 7 or planted.count("0800") != 3 or any(fg_row(before, z, x) != "0000" for x, z in
                                                                PLANTED_UNITS):
        raise Failure("%s: the planted units held %s and hold %s" %
                      (name, [fg_row(before, z, x) for x, z in PLANTED_UNITS], planted))
    changed = [(x, z) for z in range(1500, 1741, 40) for x in range(1980, 2221, 40)
               if fg_row(before, z, x) != fg_row(after, z, x)]
    if sorted(changed) != sorted(PLANTED_UNITS):
        raise Failure("%s: the planting changed the units %s" % (name, changed))
    if scenes.get(6652) != 9 or jobs.get(6652, (None,))[:2] != (1, 0):
        raise Failure("%s: at frame 6652 scene %s, the job %s: not in the shop with the planting done" %
                      (name, scenes.get(6652), jobs.get(6652)))
    if jobs.get(6741, (None,))[:2] != (9, 2) or jobs.get(6950, (None,))[:2] != (9, 2):
        raise Failure("%s: after his talk the job is %s, outside %s: not the greeting under way" %
                      (name, jobs.get(6741), jobs.get(6950)))
    shop = make_e2e_disc.first_shop_place()
    x, z = pos.get(6950, (None, None))[:2]
    if scenes.get(6950) != 7 or x is None or abs(x - (shop[1] - 40)) > 40 or abs(z - (shop[2] + 40)) > 40:
        raise Failure("%s: at frame 6950 scene %s, the player at %s,%s: not out in front of the shop" %
                      (name, scenes.get(6950), x, z))
    check_greeting_job(lines, name)


def greetings_at(lines):
    """frame -> (job, progress, target, friends, villagers, met the chief)
    of the [POS] first job lines."""
    return {f: (int(p[5]), int(p[7]), p[9], int(p[13]), int(p[15]), int(p[17]))
            for f, p in first_job_words(lines).items() if len(p) == 18}


# The listings after each greeting of the first day: (frame, the first job
# and its progress, how many villagers know her, whether she has met the
# chief). The first greeting comes before the first job; the others are the
# greeting job's, the chief before the last two villagers, who are out on
# their walks: the second one's greeting ends the job.
GREETED = [(2226, (-1, 0), 1, 0), (6741, (9, 2), 1, 0), (7672, (9, 2), 2, 0), (8472, (9, 2), 3, 0),
           (8732, (9, 2), 4, 0), (9041, (9, 2), 4, 1), (10843, (9, 2), 5, 1)]
LAST_GREETED = 11152
# The listing where she stands in the shrine's block: the walker stays there.
WALKER_FOUND = 10540
WALKER = "E019"


def walks_at(lines, frame):
    """{villager: (goal kind, (block x, z), status)} of the [POS] walk lines
    of the frame."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) == 11 and p[0] == "[POS]" and p[2] == str(frame) and p[3] == "walk":
            bx, bz = (int(v) for v in p[8].split(","))
            out[p[4]] = (int(p[6]), (bx, bz), int(p[10]))
    return out


def check_greeting_job(lines, name):
    """Each greeting makes one more of the town's six villagers know her,
    and the chief is met before the last: the greeting job is done
    (progress 0) with the last greeting, and not before. The last villager
    is out on its walk: the listing as she comes up to it names the block
    it stands in as its walk's goal, where it stays (status 2)."""
    jobs = greetings_at(lines)
    for frame, job, friends, chief in GREETED:
        if jobs.get(frame, (None,) * 6)[:2] != job or jobs[frame][3:] != (friends, 6, chief):
            raise Failure("%s: at frame %d the first job is %s, not %s with %d of 6 villagers knowing her and the "
                          "chief met %d" % (name, frame, jobs.get(frame), job, friends, chief))
    if jobs.get(LAST_GREETED, (None,) * 6)[:2] != (9, 0) or jobs[LAST_GREETED][3:] != (6, 6, 1):
        raise Failure("%s: after the last greeting the first job is %s: not the greeting job done" %
                      (name, jobs.get(LAST_GREETED)))
    walk = walks_at(lines, WALKER_FOUND).get(WALKER)
    x, _, z = people_at(lines, WALKER_FOUND).get(int(WALKER, 16), (None, None, None))
    there = None if x is None else (int(x // 640), int(z // 640))
    if walk is None or walk[1] != there or walk[2] != 2:
        raise Failure("%s: at frame %d the walk of %s is %s, it stands in block %s" %
                      (name, WALKER_FOUND, WALKER, walk, there))


def mark_over(villager):
    """The exclamation mark over the villager's head as its goodbye types."""
    return ("the exclamation mark over " + villager,
            lambda line: line.startswith("[PC] npc %s: mark 7 at " % villager))


def first_save_made(line):
    p = line.split()
    return (len(p) == 11 and p[:2] == ["[AUTOSAVE]", "frame"] and p[3:6] == ["the", "first", "save,"]
            and p[7:] == ["frames", "after", "the", "villager"])


# The loan of the house the guide gives a new player.
FIRST_LOAN = 17400


def loans_at(lines):
    """frame -> the loan of the [POS] house lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) > 15 and p[0] == "[POS]" and p[3] == "house" and p[14] == "loan":
            out[int(p[2])] = int(p[15])
    return out


def check_first_day_again(first, again, folder, name):
    """Saves before the first villager was met were refused. The second
    start finds the first day as it ended: she stands at her door (where a
    start at home puts her; the day ended below the cliff), and the first
    run's last listing and the second run's first one agree on the
    villagers' houses, her loan, wallet and pockets and on how many
    villagers know her; the greeting job is done, and her pockets hold
    only her old shirt. The card files pass the card check
    after each run; the saved town holds her in a villager's memory, and
    her record, letters and the villagers' records are as the first day
    saved them."""
    # Before she met a villager the game refused every save and nothing
    # reached the card.
    met = next((i for i, line in enumerate(first) if line.rstrip().endswith(": a villager met, the first save can be "
                                                                             "made")), len(first))
    early = [line.rstrip() for line in first[:met]
             if line.startswith("[AUTOSAVE]") and not differs_between_runs(line)]
    if not any(line.endswith(": not now (the Wobblet would not save either)") for line in early) or \
            any(line.endswith("(card A)") or "a new town file" in line for line in early):
        raise Failure("%s: the saves before the villager: %s" % (name, early))
    scenes, scenes2 = scenes_at(first), scenes_at(again)
    last = max((f for f in scenes if scenes[f] == 7), default=None)
    start = min((f for f in scenes2 if scenes2[f] == 7), default=None)
    if last is None or start is None:
        raise Failure("%s: no town listing in the first run (%s) or the second (%s)" % (name, last, start))
    (x, z, _), (lx, lz) = player_positions(again)[start], make_e2e_disc.plaza_house_door(0x5800)
    if (x - lx) ** 2 + (z - lz) ** 2 > 40 ** 2:
        raise Failure("%s: she starts at %.0f,%.0f, not at her door %.0f,%.0f" % (name, x, z, lx, lz))
    before, after = pos_records(first, last), pos_records(again, start)
    if before != after:
        differ = [(a, b) for a, b in zip(before, after) if a != b] or (before, after)
        raise Failure("%s: the records at the first day's end and at the second start differ: %s" % (name, differ))
    if not friends_of(before):
        raise Failure("%s: no villager knows her: %s" % (name, before))
    # The day's work is kept: the greeting job done, every villager knows
    # her and the chief is met; everything planted, nothing in her pockets
    # but her old shirt.
    job, pockets = greetings_at(again).get(start), pockets_at(again).get(start, [])
    if (job or (None,) * 6)[:2] != (9, 0) or job[3:] != (6, 6, 1) or pockets[:1] in ([], ["0000"]) or \
            pockets[1:] != ["0000"] * 14:
        raise Failure("%s: at the second start the first job is %s, the pockets %s" % (name, job, pockets))
    images = checked_town_images(folder, name)
    # The new town's file, made by the game's first save, shows the disc's
    # banner and station icon in the card directory.
    check_card_pictures(os.path.join(folder, CARD_A), name)
    saved, again_saved = images
    if not remembered_players(saved):
        raise Failure("%s: no villager's memory in the saved town holds a player" % name)
    unchanged_between_saves(saved, again_saved, "her pockets, wallet and loan", "her letters", name)
