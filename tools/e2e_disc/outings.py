"""Out of the town's streets: the train trip, the river with its fish and
insects, and the boat to the island."""
import struct

import make_field_data
import make_msg_archive

from .relocation import FixtureError, HALF, RAW, WORD
from .stores import animation_record
from .actors import (ACTOR_LIST_RECORDS, BIRTH_CONTROL_PROFILE, CONTROL_LIST_NAMES, EFFECTBG_PROFILE,
    EVENT_MANAGER_PROFILE, GYOEI_PROFILE, HAND_OVER_PROFILE, HOUSE_NPC_CONTROL_PROFILE, INSECT_PROFILE, PLAYER_PROFILE,
    QUEST_MANAGER_PROFILE, SET_MANAGER_PROFILE, STRUCTURE_PROFILE, TOOLS_PROFILE, VILLAGER_CONTROL_PROFILE,
    WEATHER_PROFILE, actor_record, room_scene_objects)
from .ground import (DOCK_COMBI, DOCK_TYPE, GROUND_PTR_END, GROUND_RECORD_SIZE, GROUND_UNIT_COLS, GROUND_UNITS,
    PLAIN_LAYOUT, RIVER_COMBI, RIVER_TYPE, RIVER_WATER, SEA_COMBI, SEA_TYPE, island_ground_records,
    river_ground_records, town_ground)
from .people import NEW_GAME_ANIMES, NPC_ANIME_NUM, PLAYER_ANIME_FRAMES, player_anime_data, rigged_player_objects
from .rooms import ROOM_LAMP, ROOM_PIECE, ROOM_PROFILES
from .creatures import creature_model_objects
from .arrival import TRAIN_DOOR_PLACE, TRAIN_DOOR_PROFILE, carriage_ctrl_actors, carriage_doors
from .town import continue_disc_objects, continue_messages, errand_messages, errand_objects
from .events import with_draw_rows
from .buildings import NPC_HOUSE_LIST_SIZE


# ---- the train trip (stages "trip" and "mp_trip") ---------------------------
# The errand disc's town (station, plaza and shop blocks) with the station
# master's travel talk, the trip's carriage (scene 49) and its passenger.
# The station master's lines: the travel question (its answers 0 "Yes", 1
# "No"), the lines before the save, whose cue (order (4, 9) = 1) starts it
# while the window waits at its continue, what follows the save with the
# train here or still to come, the goodbye, the greetings of a traveller
# coming back and of a visitor, and a line for each card fault (what the
# fault's number says, so that a stage that meets one names it).
TRIP_SCENE = 49
TRIP_PASSENGER_PROFILE = 206
TRIP_PASSENGER_ID = 0xD076
CONDUCTOR_ID = 0xD07A
TRIP_PLAYER_PLACE = (60, 0, 290)
TRIP_PASSENGER_PLACE = (140, 0, 130)
TRIP_FAULTS = (2374, 2375, 2376, 2380, 2382, 2386, 2388, 2390, 2392, 2394, 2398, 2401, 2402, 2403, 2408, 2409,
               2410, 2411, 2412, 2413, 2414, 2415)
TRIP_SAVE_FAULTS = (13744, 13745, 13746, 13749, 13750, 13751, 13757, 13758)


def trip_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    cue = code("ORDER", 4, 9, *u16(1))
    ask = code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE")
    texts = {
        2371: b"Would you like to travel?" + ask,
        2396: b"Going home, then?" + ask,
        2373: b"Save your town first." + code("END"),
        2379: b"The train is not here yet." + code("CONTINUE"),
        2383: b"Let me save your town." + cue + code("CONTINUE"),
        2389: b"A trip to " + code("FREE_STR", 3) + b"'s town. I will save." + cue + code("CONTINUE"),
        2384: b"Saved. Your train is here." + code("END"),
        2404: b"Saved. The train is coming." + code("END"),
        2405: b"Have a good trip!" + code("END"),
        2406: b"Welcome home!" + code("END"),
        2095: b"Welcome, traveller!" + code("END"),
        # The carriage: the announcement, its save's cue and its result;
        # the passenger's greeting and the goodbye as the train comes in.
        13743: b"Next stop: " + code("FREE_STR", 1) + b"." + cue + code("CONTINUE"),
        13748: b"Your trip is saved." + code("END"),
        12919: b"Here is your stop." + code("END"),
    }
    for n in (12916, 12917, 12918):
        texts[n] = b"Off to " + code("FREE_STR", 1) + b"?" + code("SET_CONTINUE", *u16(12919)) + code("CONTINUE")
    for n in TRIP_FAULTS:
        texts.setdefault(n, b"Card fault %d." % n + code("END"))
    for n in TRIP_SAVE_FAULTS:
        texts[n] = b"Save fault %d." % n + cue + code("CONTINUE")
    return texts


def trip_carriage_objects():
    """Scene 49: the player in her seat, the passenger (wearing the guide's
    looks on this trip, at the carriage door) and the carriage door, the
    villager control actor and the tools manager (the passenger's phone);
    its exit 0 leads to the station of the town the train arrives in."""
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, TRIP_PLAYER_PLACE, (0, 0x4000, 0))
    actors = struct.pack(">I", 2) + (actor_record(TRIP_PASSENGER_PROFILE, TRIP_PASSENGER_PLACE) +
                                     actor_record(TRAIN_DOOR_PROFILE, TRAIN_DOOR_PLACE) +
                                     bytes(16 * (ACTOR_LIST_RECORDS - 2)))
    controls = carriage_ctrl_actors()
    doors, door_fields = carriage_doors()
    return [
        ("start_demo3_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
        ("start_demo3_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]),
        ("start_demo3_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
        ("start_demo3_door", doors, door_fields),
    ]


def trip_objects(objs):
    return with_draw_rows(errand_objects(objs), [TRIP_PASSENGER_ID, CONDUCTOR_ID]) + trip_carriage_objects()


def trip_disc_messages():
    return {**errand_messages(), **trip_messages()}


# ---- the river and its fish, the insects (stages "fishing", "insects") -------
UKI_PROFILE = 111


def river_town_controls():
    used = [VILLAGER_CONTROL_PROFILE, BIRTH_CONTROL_PROFILE, EVENT_MANAGER_PROFILE, QUEST_MANAGER_PROFILE,
            SET_MANAGER_PROFILE, INSECT_PROFILE, WEATHER_PROFILE, TOOLS_PROFILE, HAND_OVER_PROFILE,
            GYOEI_PROFILE, EFFECTBG_PROFILE, UKI_PROFILE]
    names = used + [0] * (CONTROL_LIST_NAMES - len(used))
    return struct.pack(">I", len(used)) + struct.pack(">%dh" % CONTROL_LIST_NAMES, *names)


# The rod's animations, in frames: the swing that casts (the landing is
# looked for from its frame 10), reeling and waiting, the catch and the
# miss, putting the catch away, the swing at no water and the cheer.
ROD_ANIME_FRAMES = {67: 30, 68: 30, 69: 20, 70: 40, 64: 40, 65: 40, 66: 30, 71: 40, 75: 30, 129: 40}


def river_anime_data():
    """l_anime_data with the rod's frame counts beside the others'."""
    saved = dict(PLAYER_ANIME_FRAMES)
    try:
        PLAYER_ANIME_FRAMES.update(ROD_ANIME_FRAMES)
        return player_anime_data()
    finally:
        PLAYER_ANIME_FRAMES.clear()
        PLAYER_ANIME_FRAMES.update(saved)


def river_town_objects(objs):
    """The card town's disc (people, scenery) with the river block, the
    fishing float, the spawners and the rod's animations."""
    out = continue_disc_objects(objs)
    table = bytearray(next(data for name, data, _ in out if name == "data_combi_table"))
    struct.pack_into(">HHbx", table, 6 * RIVER_COMBI, town_ground(RIVER_TYPE), PLAIN_LAYOUT, RIVER_TYPE)
    ground, ground_fields = river_ground_records()
    replaced = {"test_fd_npc_land_ctrl_actor": (river_town_controls(), [(0, 4, WORD), (4, 64, HALF)]),
                "data_combi_table": (bytes(table), None),
                "data_bgd": (ground, ground_fields),
                "l_anime_data": river_anime_data()}
    return [(name, *replaced[name]) if name in replaced else (name, data, fields)
            for name, data, fields in out]


def fishing_disc_objects(objs):
    return river_town_objects(objs) + creature_model_objects() + rigged_player_objects()


# The insects' stage plays in the same town on a summer day; the net's
# catch of a cicada (kind 4) has its line.
INSECT_CATCH_LINES = {2608: b"I caught a cicada!"}


def insects_messages():
    texts = continue_messages()
    for n, text in INSECT_CATCH_LINES.items():
        texts[n] = text + make_msg_archive.code("END")
    return texts


# The rod's catch of a crucian carp (kind 0) has its line as well.
FISH_CATCH_LINES = {4903: b"I caught a crucian carp!"}
# And the dace's (kind 5), a kind the disc gives no model of its own: it is
# drawn as the crucian carp.
FISH_CATCH_LINES[4908] = b"I caught a dace!"


def fishing_messages():
    texts = continue_messages()
    for n, text in FISH_CATCH_LINES.items():
        texts[n] = text + make_msg_archive.code("END")
    return texts


# ---- the chief's bridge on its booked day (stage "bridge") -------------------
# make_card_fixture.py's bridge_town names BRIDGE_RIVER_COMBI for the block
# east of ANNA's door: a river block (BRIDGE_RIVER_TYPE) whose ground keeps
# a river one unit wide down the block's diagonal (unit x = unit z), where
# the bridge's layout fits first at BRIDGE_SITE. The town's controllers are
# the river town's with the structure manager, which makes the bridge. The
# town map shows the bridged river's picture (BRIDGED_TYPE) for that block
# once the bridge stands (pluss_bridge).
BRIDGE_RIVER_COMBI, BRIDGE_RIVER_TYPE, BRIDGED_TYPE = 0xCD, 41, 48
BRIDGE_SITE = (1, 1)
BRIDGE_ITEM = 0x584B
BRIDGE_MAP_TILES = {BRIDGED_TYPE: 0, BRIDGE_RIVER_TYPE: 7}   # block type: acre tile


def bridge_ground_records():
    data, fields = river_ground_records()
    data = bytearray(data)
    at = town_ground(BRIDGE_RIVER_TYPE) * GROUND_RECORD_SIZE
    cols = at + GROUND_UNIT_COLS
    for u in range(16):
        struct.pack_into(">I", data, cols + 4 * (u * 16 + u), RIVER_WATER << 26)
    tail = cols + 4 * GROUND_UNITS
    rest = at + GROUND_PTR_END + 4
    fields = [f for f in fields if f[0] != rest] + [
        (rest, cols - rest, RAW), (cols, 4 * GROUND_UNITS, WORD), (tail, at + GROUND_RECORD_SIZE - tail, RAW)]
    return bytes(data), fields


def bridge_objects(objs):
    out = fishing_disc_objects(objs)
    table = bytearray(next(data for name, data, _ in out if name == "data_combi_table"))
    struct.pack_into(">HHbx", table, 6 * BRIDGE_RIVER_COMBI, town_ground(BRIDGE_RIVER_TYPE), PLAIN_LAYOUT,
                     BRIDGE_RIVER_TYPE)
    ground, ground_fields = bridge_ground_records()
    used = list(struct.unpack_from(">%dh" % CONTROL_LIST_NAMES, river_town_controls(), 4))
    used = [n for n in used if n] + [STRUCTURE_PROFILE]
    controls = struct.pack(">I", len(used)) + struct.pack(">%dh" % CONTROL_LIST_NAMES,
                                                         *(used + [0] * (CONTROL_LIST_NAMES - len(used))))
    swap = bytearray([0xFF]) * 256
    swap[BRIDGE_RIVER_TYPE] = BRIDGED_TYPE
    replaced = {"data_combi_table": (bytes(table), None), "data_bgd": (ground, ground_fields),
                "test_fd_npc_land_ctrl_actor": (controls, [(0, 4, WORD), (4, 64, HALF)]),
                "pluss_bridge": (bytes(swap), None)}
    # The map's pictures of the two river types: acre tiles of their own
    # (BRIDGE_MAP_TILES, by name order), so the map tells them apart (where
    # the disc has the map's pictures).
    for name, data, fields in out:
        if name != "l_map_texture":
            continue
        tile_of = {at // 8: target for at, _, _, target in fields}
        replaced[name] = (data, [(at, size, kind, tile_of[BRIDGE_MAP_TILES.get(at // 8, at // 8)])
                                 for at, size, kind, _ in fields])
    out = [(name, *replaced[name]) if name in replaced else (name, data, fields) for name, data, fields in out]
    return out + bridge_sway_objects()


# The bridge's sway of each season: its four boards (joints 2-5 of its
# skeleton) turn about z a few degrees either side of their base angles and
# back over BRIDGE_SWAY_FRAMES; root and body keep still. Angles in tenths of
# a degree (the base angles as the program holds them, in 65536ths).
BRIDGE_SWAY_ANIMES = ["cKF_ba_r_obj_%s_bridgeA" % s for s in "sw"]
BRIDGE_SWAY_FRAMES = 40
BRIDGE_BOARD_BASES = (-8246, 16438, -16329, 8137)
BRIDGE_SWAY_TENTHS = 60


def bridge_sway_objects():
    out = []
    for name, season in zip(BRIDGE_SWAY_ANIMES, "sw"):
        channels = [[0, 0, 0, 0, 0, 0], [0, 0, 0]]
        for k, base in enumerate(BRIDGE_BOARD_BASES):
            tenths = round(base * 3600 / 65536)
            swing = BRIDGE_SWAY_TENTHS if k % 2 == 0 else -BRIDGE_SWAY_TENTHS
            keys = [(1, tenths, 0), (BRIDGE_SWAY_FRAMES // 2, tenths + swing, 0), (BRIDGE_SWAY_FRAMES, tenths, 0)]
            channels.append([0, 0, keys])
        record, fields, pieces = animation_record("bridge_sway_" + season, BRIDGE_SWAY_FRAMES, channels)
        out += pieces + [(name, record, fields)]
    return out


# ---- the boat to the island (stage "island") -----------------------------------
ISLAND_COMBIS = {0xCB: (0x74, 98), 0xCC: (0x70, 99)}   # combination: (ground, type)
BOATMAN_ID = 0xD072
ISLAND_VILLAGER_ID, ISLAND_VILLAGER_LOOKS = 0xE001, 1
# (ground, water units): the pier's boat unit, every unit of the sea, the
# unit of the island's boat where the trip ends.
# The boatman's animations (last frame, repeats): rowing as he sings (its
# strokes as long as the boat's), sitting, and sitting on the island's pier.
BOATMAN_ANIMES = {126: (81, 1), 127: (40, 1), 128: (40, 1)}


def island_town_objects(objs):
    out = fishing_disc_objects(objs)
    table = bytearray(next(data for name, data, _ in out if name == "data_combi_table"))
    for combi, (ground, block_type) in [(DOCK_COMBI, (town_ground(DOCK_TYPE), DOCK_TYPE)),
                                        (SEA_COMBI, (town_ground(SEA_TYPE), SEA_TYPE))] + list(ISLAND_COMBIS.items()):
        struct.pack_into(">HHbx", table, 6 * combi, ground, PLAIN_LAYOUT, block_type)
    ground, ground_fields = island_ground_records()
    # The river town's controllers and the structure manager, which makes
    # the boats and the cottages from their items.
    used = list(struct.unpack_from(">%dh" % CONTROL_LIST_NAMES, river_town_controls(), 4))
    used = [n for n in used if n] + [STRUCTURE_PROFILE]
    controls = struct.pack(">I", len(used)) + struct.pack(">%dh" % CONTROL_LIST_NAMES,
                                                         *(used + [0] * (CONTROL_LIST_NAMES - len(used))))
    replaced = {"data_combi_table": (bytes(table), None), "data_bgd": (ground, ground_fields),
                "test_fd_npc_land_ctrl_actor": (controls, [(0, 4, WORD), (4, 64, HALF)])}
    rows = [BOATMAN_ANIMES.get(n, NEW_GAME_ANIMES.get(n, (0, 0))) for n in range(NPC_ANIME_NUM)]
    anime = b"".join(struct.pack(">hH", *r) for r in rows)
    out = [(name, *replaced[name]) if name in replaced else (name, data, fields) for name, data, fields in out
           if name != "aNPC_disc_anime_table"]
    out.append(("aNPC_disc_anime_table", anime, [(0, len(anime), HALF)]))
    return with_draw_rows(out, [BOATMAN_ID, ISLAND_VILLAGER_ID])


def island_messages():
    """The boatman's lines (a male player's: the female ones are 210 on),
    his calls and songs going out and coming back, and the island
    villager's greetings of its looks."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    ask = code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE")
    texts = continue_messages()
    texts.update({
        12473: b"Ahoy! I row folk to the island." + code("END"),
        12409: b"No island for you today." + code("END"),
        12403: b"Off to your island?" + code("SET_CONTINUE", *u16(12476)) + ask,
        12405: b"Off to " + code("FREE_STR", 0) + b"?" + code("SET_CONTINUE", *u16(12476)) + ask,
        12476: b"Hop in, then." + code("END"),
        12407: b"Hold on tight!" + code("END"),
        12410: b"Here we are!" + code("END"),
        12411: b"Enjoy the island." + code("END"),
        12416: b"Back to town?" + ask,
        12419: b"Off we go." + code("END"),
        12417: b"Take your time." + code("END"),
        12420: b"Homeward bound!" + code("END"),
        12475: b"Let others visit your island?" + code("SET_CONTINUE", *u16(12477)) + ask,
        12477: b"Aye, aye." + code("END"),
        12427: b"Back on land." + code("END"),
        12428: b"Welcome back." + code("END"),
    })
    # The songs' first verses (the demo picks one of five) wait for the
    # dialogue line the demo sets as their continue, which waits in turn
    # for the second verse.
    for base, where in ((12433, b"out"), (12438, b"home")):
        for v in range(5):
            texts[base + v] = b"Song " + where + b", verse %d." % v + code("CONTINUE")
    for base in (12443, 12453):
        for n in range(10):
            texts[base + n] = b"Fine day, %d." % n + code("CONTINUE")
    for n in range(10):
        texts[12463 + n] = b"Second verse %d." % n + code("END")
    first = 11422 + 12 * ISLAND_VILLAGER_LOOKS
    for n in range(12):
        texts[first + n] = b"Hello from the island!" + code("END")
    return texts


# Her island cottage (scene 47): the cottage's door leads in and the room's
# block takes the house rooms' combination word (COTTAGE_ROOM_COMBI), which
# here names a ground of its own (a flat square in the cliffs' brown, a
# wooden floor). The scene makes her (the door record puts her by the door)
# with the room manager and its floor actor, which build what the island's
# cottage room on the card holds; its way out is the return door the card
# lays in the room (make_card_fixture.py's COTTAGE_EXIT_UNITS), which takes
# her back before the cottage's door.
COTTAGE_ROOM_COMBI = 0x12
COTTAGE_ROOM_TYPE = 15
COTTAGE_ROOM_ENTRY = (200, 0, 380)
ISLAND_ROOM_COMBI = 0x15
ISLAND_ROOM_ENTRY = (160, 0, 300)


def island_cottage_objects(objs):
    out = []
    for name, data, fields in objs:
        if name == "data_combi_table":
            data = bytearray(data)
            struct.pack_into(">HHbx", data, 6 * COTTAGE_ROOM_COMBI, town_ground(COTTAGE_ROOM_TYPE), PLAIN_LAYOUT, 0)
            struct.pack_into(">HHbx", data, 6 * ISLAND_ROOM_COMBI, town_ground(COTTAGE_ROOM_TYPE), PLAIN_LAYOUT, 0)
            data = bytes(data)
        out.append((name, data, fields))
    room = room_scene_objects("player_room_island", COTTAGE_ROOM_ENTRY, list(ROOM_PROFILES), [(0, 7, 0, (0, 0, 0))])
    # The villager's cottage (scene 48): the villager rooms' block word, its
    # ground the same wooden floor; the indoor villager control brings the
    # island villager in, the quest manager greets her and talks with her,
    # the hand-over actor passes what they trade.
    controls = [HOUSE_NPC_CONTROL_PROFILE, BIRTH_CONTROL_PROFILE, QUEST_MANAGER_PROFILE,
                HAND_OVER_PROFILE] + ROOM_PROFILES
    room += room_scene_objects("npc_room_island", ISLAND_ROOM_ENTRY, controls, [(0, 7, 0, (0, 0, 0))])
    # Left by their return doors: the program's empty door lists stay.
    return out + [o for o in room if not o[0].endswith("_door")]


def island_objects(objs):
    return island_furniture_objects(island_villager_objects(island_cottage_objects(island_town_objects(objs))))


# The island's furniture for a visit's trades: one piece in each of the two
# lists the arrival draws from (the second in 5 of 100 arrivals).
ISLAND_FURNITURE = (0x1104, 0x1108)
ISLAND_FURNITURE_LISTS = (("mSP_ftr_list_island", 10), ("mSP_ftr_list_island_ruvex", 3))


def island_furniture_objects(objs):
    out = [o for o in objs if o[0] not in dict(ISLAND_FURNITURE_LISTS) and o[0] != "ftrName_table"]
    for (name, size), item in zip(ISLAND_FURNITURE_LISTS, ISLAND_FURNITURE):
        data = struct.pack(">%dH" % size, item, *([0] * (size - 1)))
        out.append((name, data, [(0, len(data), HALF)]))
    names = bytearray(b" " * (FTR_NAME_NUM * 10))
    for index, name in ISLAND_FTR_NAMES.items():
        names[10 * index:10 * index + 10] = name.ljust(10)
    return out + [("ftrName_table", bytes(names), None)]


# The villagers' growth table marks the island's own villagers (2): the
# island villager of the card (ISLAND_VILLAGER_ID) is one, so the quest
# manager greets and talks to it as the island's.
NPC_GROW_ENTRIES, ISLAND_GROWTH = 257, 2


def island_villager_objects(objs):
    grow = bytearray(NPC_GROW_ENTRIES)
    grow[ISLAND_VILLAGER_ID & 0xFFF] = ISLAND_GROWTH
    out = [o for o in objs if o[0] not in ("npc_grow_list", "npc_house_list")]
    return out + [("npc_grow_list", bytes(grow), [(0, len(grow), RAW)]), island_house_list()]


# The villager's cottage room takes the island villager's own room layout
# (its npc_house_list entry; the first island villager's, 592, whose room
# the game's island table names too) from the villager rooms' file: the
# return door on the row south of the entry.
ISLAND_ROOM_LAYOUT = 592


def island_house_list():
    data = bytearray(NPC_HOUSE_LIST_SIZE)
    struct.pack_into(">4BHH", data, 8 * (ISLAND_VILLAGER_ID & 0xFFF), 0, 0, 0, 0, ISLAND_ROOM_LAYOUT,
                     ISLAND_ROOM_LAYOUT + 1)
    return ("npc_house_list", bytes(data), None)


ISLAND_ROOM_EXIT = [(x, 8) for x in (3, 4)]
# The room's template holds the plain piece (the test disc's model) on two
# units, the room's first two furniture slots (in unit order): the card's
# island villager was given both (their slot bits in her memory) and sets
# one aside as a present when she arrives, so the room shows the piece on
# the other unit only (ISLAND_ROOM_GIVEN the first slot's, ISLAND_ROOM_EMPTY
# the second's).
ISLAND_ROOM_PIECE = 0x1000 + 4 * ROOM_PIECE
ISLAND_ROOM_GIVEN, ISLAND_ROOM_EMPTY = (1, 7), (2, 7)
# Its third slot wants the lamp (a piece of its own, ISLAND_ROOM_WANTED),
# which nobody has given yet: ANNA carries one (make_card_fixture.py's
# ISLAND_LAMP_POCKET), so the villager's first talk of a visit asks her for
# it and offers its present in exchange. The two pieces' names, as the
# villager's lines give them.
ISLAND_ROOM_WANTED, ISLAND_ROOM_WANTED_UNIT, ISLAND_ROOM_WANTED_SLOT = 0x1000 + 4 * ROOM_LAMP, (5, 7), 2
FTR_NAME_NUM = 1024
ISLAND_FTR_NAMES = {ROOM_PIECE: b"CRATE", ROOM_LAMP: b"LAMP"}


def island_files(res, extra):
    items = {x + 16 * z: 0x4080 for x, z in ISLAND_ROOM_EXIT}
    items.update({x + 16 * z: ISLAND_ROOM_PIECE for x, z in (ISLAND_ROOM_GIVEN, ISLAND_ROOM_EMPTY)})
    items[ISLAND_ROOM_WANTED_UNIT[0] + 16 * ISLAND_ROOM_WANTED_UNIT[1]] = ISLAND_ROOM_WANTED
    files = {"fgnpcdata.bin": make_field_data.layout_record(ISLAND_ROOM_LAYOUT, items)}
    return [(name, data) for name, data in res if name not in files] + list(files.items()), extra


# The island villager at home in its cottage greets her from the island's
# greeting rows (by how long since they last talked: each row's lines for
# its looks, four hour kinds of n lines; after a talk on the same day, a
# bee sting, its moods, a player about to leave for good): every one of
# them is its one line, so whatever the hour and the draw the window shows
# it, and goes on to the talk's question.
ISLAND_ROOM_GREETING = b"Welcome to my cottage!"
ISLAND_HELLO_ROWS = ((13400, 1), (13575, 3), (13551, 1), (13647, 1))
ISLAND_MOOD_BASES = ((13430, 13433, 13436, 13439, 13442, 13445), (13448, 13451, 13454, 13457, 13460, 13463),
                     (13466, 13469, 13472, 13475, 13478, 13481))


def island_room_messages():
    texts = island_messages()
    looks, line = ISLAND_VILLAGER_LOOKS, ISLAND_ROOM_GREETING + make_msg_archive.code("CONTINUE")
    numbers = [base + looks * 4 * n + i for base, n in ISLAND_HELLO_ROWS for i in range(4 * n)]
    numbers += [13424 + looks] + [bases[looks] + i for bases in ISLAND_MOOD_BASES for i in range(3)]
    numbers += [base + 3 * looks + i for base in (13382, 13520) for i in range(3)]
    for n in numbers:
        if n in texts:
            raise FixtureError("the island villager's greeting %d is taken" % n)
        texts[n] = line
    return texts


# The talk after the greeting: its question, whose answers the quest
# manager gives (to chat, or leave it); to chat, the island talk's first
# topic of a visit is the furniture she carries that the room wants (its
# furniture message of check 0, ISLAND_FTR_MSG for its looks): the line's
# decide-trade order (18) asks for her piece and names the present it set
# aside as its offer; she says yes (the choice's answer at ISLAND_ANSWER
# picks the line that goes on), hands her piece over (trade order 5) and
# takes the present into the pocket it left (trade order 14), the window
# holding at that line until she has it.
ISLAND_SELECT = 13671 + 3 * ISLAND_VILLAGER_LOOKS
ISLAND_FTR_MSG = 13819
ISLAND_OFFER, ISLAND_BY_ANSWER, ISLAND_YES, ISLAND_HANDED, ISLAND_THANKS, ISLAND_NO = range(13829, 13835)
ISLAND_ANSWER = (4, 8)
ISLAND_OFFER_LINES = (b"Your LAMP! Swap it", b"for my CRATE?")
ISLAND_HANDED_LINE = b"Here is my CRATE."
ISLAND_CHOICES = {n: b"Chat" for n in range(137, 147)}
ISLAND_CHOICES.update({n: b"Never mind" for n in range(362, 367)})


def island_talk_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    row, col = ISLAND_ANSWER
    texts = island_room_messages()
    texts.update({n: b"What is it?" + code("CHOICE", 255, 0) + code("CONTINUE")
                  for n in range(ISLAND_SELECT, ISLAND_SELECT + 3)})
    texts.update({
        ISLAND_FTR_MSG: (b"Oh, what is that?" + code("ORDER", 9, 2, *u16(18)) +
                         code("SET_CONTINUE", *u16(ISLAND_OFFER)) + code("CONTINUE")),
        ISLAND_OFFER: (b"Your " + code("ITEM_STR", 0) + b"! Swap it" + code("LINE") + b"for my " +
                       code("ITEM_STR", 1) + b"?" + code("SET_CONTINUE", *u16(ISLAND_BY_ANSWER)) +
                       code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE", row, col) +
                       code("CONTINUE")),
        ISLAND_BY_ANSWER: code("ANSWER_JUMP", row, col, *u16(ISLAND_YES), *u16(ISLAND_NO), *([0xFF] * 8)) +
        code("END"),
        ISLAND_YES: (b"Thank you!" + code("ORDER", 9, 3, *u16(5)) + code("SET_CONTINUE", *u16(ISLAND_HANDED)) +
                     code("CONTINUE")),
        ISLAND_HANDED: (b"Here is my " + code("ITEM_STR", 1) + b"." + code("ORDER", 9, 3, *u16(14)) +
                        code("SET_CONTINUE", *u16(ISLAND_THANKS)) + code("CONTINUE")),
        ISLAND_THANKS: b"Take good care of it!" + code("END"),
        ISLAND_NO: b"Oh well." + code("END"),
    })
    return texts


def island_choices():
    return dict(ISLAND_CHOICES)
