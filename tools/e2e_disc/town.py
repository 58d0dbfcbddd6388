"""The town on the card and its first day: the selection host, the town's
field, the plaza's houses, the first shop and her house, the first errand,
the room's sunshine and the goodbye marks."""
import struct

import disc_models
import make_field_data
import make_msg_archive

from .relocation import HALF, VERTEX, WORD
from .models import EFFECT_MODEL_VERTICES, GEOMETRY_PLAIN, MODEL_COMMANDS, OPAQUE_SURFACE, TEXTURE_OFF
from .actors import (ACTOR_LIST_RECORDS, DEMO_VILLAGERS, EFFECTBG_PROFILE, EFFECT_CONTROL_PROFILE,
    FIRST_JOB_GUIDE_PROFILE, HAND_OVER_PROFILE, HOUSE_NPC_CONTROL_PROFILE, LAMP_LIGHT_PROFILE, NPC_DRAW_ROWS,
    NPC_MODEL_BANK, PLAYER_PROFILE, QUEST_MANAGER_PROFILE, VILLAGER_CONTROL_PROFILE, actor_record, controls_with)
from .ground import (PLAIN_COMBI_FIRST, PLAIN_LAYOUT, PLAIN_TYPES, PLAZA_TYPE, SHOP_TYPE, STATION_TYPE,
    put_landmark_combis, shop_ground_records, town_ground, town_ground_models, town_ground_records)
from .mark_glow import heart_glow_objects, with_greeting_glow
from .people import MARK_KIND, NPC_OWN_BODY_TEMPLATE, mark_model_objects, new_game_model_objects
from .scenery import shaken_tree_objects
from .store_shapes import ground_palette_objects
from .rooms import (ROOM_PROFILES, SUNSHINE_COLOUR, SUNSHINE_PATCH, SUNSHINE_PLACES, SUNSHINE_PROFILE, layout_file,
    room_combi_table, room_profile_rows)
from .arrival import NEW_GAME_NPCS, carriage_messages, new_game_messages, new_game_objects


# ---- a town on the card (stage "continue") ----------------------------------
# The title finds the town on card A and goes to the player-selection room
# of the existing town (scene 27): the player held in front of the
# selection host (row 102, 0xD01F, wearing the town's villager) with the
# house variant of the villager control actor. The host's lines are those
# of looks 0 (codes from 5106): the main menu (play first), the player
# choice (its answer with order 6) and the start at home (its start point
# with order 1, the window held at a continue while the card is written);
# the game then goes to the town (scene 7), whose player
# stands at the house door the start names, with the field variant of the
# villager control actor.
SELECT_HOST_PROFILE = 102
SELECT_HOST_ID = 0xD01F
SELECT_HOST_PLACE = (240, 0, 480)
SELECT_PLAYER_PLACE = (240, 0, 400)
SELECT_MSG_BASE = 5106
# The card town's villager (make_card_fixture.py's home_town).
CARD_TOWN_VILLAGER = 0xE000
TOWN_PLAYER_PLACE = (2128, 0, 1488)


def continue_objects(objs):
    """The objects with scenes 27 and 7 filled."""
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, SELECT_PLAYER_PLACE)
    names = [HOUSE_NPC_CONTROL_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    actors = (struct.pack(">I", 1) + actor_record(SELECT_HOST_PROFILE, SELECT_HOST_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    town_player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, TOWN_PLAYER_PLACE)
    town_names = [VILLAGER_CONTROL_PROFILE, EFFECTBG_PROFILE]
    town_controls = struct.pack(">I32h", len(town_names), *(town_names + [0] * (32 - len(town_names))))
    ids = DEMO_VILLAGERS + [SELECT_HOST_ID]
    rows = [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF) for npc_id in ids]
    draw = b"".join(rows + [bytes(8)] * (NPC_DRAW_ROWS - len(rows)))
    replaced = {"aNPC_disc_draw_table": (draw, [(0, len(draw), HALF)])}
    out = [(name, *replaced[name]) if name in replaced else (name, data, fields) for name, data, fields in objs]
    return out + [
        ("PLAYER_SELECT2_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
        ("PLAYER_SELECT2_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
        ("PLAYER_SELECT2_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]),
        ("test_fd_npc_land_player", town_player, [(0, 4, WORD), (4, len(town_player) - 4, HALF)]),
        ("test_fd_npc_land_ctrl_actor", town_controls, [(0, 4, WORD), (4, 64, HALF)]),
    ]


# The host's first question's answers, in the order the game reads them:
# play, the options (clock, sound, rumble, kanji), the town's data (SD card,
# erasing).
HOST_MENU_CHOICES = {680: b"Play", 681: b"Options", 682: b"Town data"}


def continue_messages(base=SELECT_MSG_BASE):
    """The host's lines from `base` (his looks' own: 5106 for looks 0, 5146
    for looks 1): play, who plays, the start."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    first, options, data = HOST_MENU_CHOICES
    return {
        base: (b"Welcome back. What now?" + code("CHOICE_ADD", *u16(first)) + code("CHOICE_ADD", *u16(options)) +
               code("CHOICE_ADD", *u16(data)) + code("CHOICE", 4, 9) + code("CONTINUE")),
        base + 17: b"Who plays?" + code("ORDER", 4, 9, *u16(6)) + code("CHOICE", 255, 0) + code("CONTINUE"),
        # The card work starts at the order and the window waits at the
        # continue until it has answered, as the host's talk does.
        base + 18: (b"Welcome home." + code("ORDER", 4, 9, *u16(1)) + code("SET_CONTINUE", *u16(base + 19)) +
                    code("CONTINUE")),
        base + 19: b"Off you go." + code("END"),
        # The start's card write failed (a card that cannot be written): his
        # word on it, and back to the title.
        base + 33: b"The card could not be saved to." + code("END"),
    }


# ---- the first day (stage "first_day") ---------------------------------------
PLAZA_COMBI = 0xC0
PLAZA_LAYOUT = 205
STATION_COMBI = 0xBF
STATION_LAYOUT = 206
PLAZA_HOUSES = [
    ((3, 4), 0x5800),
    ((12, 4), 0x5801),
    ((3, 9), 0x5802),
    ((12, 9), 0x5803),
]


def plaza_house_places():
    """(item, world x, world z) of each house as it stands: its unit centre
    moved 20 towards the road and 20 south."""
    out = []
    for (x, z), item in PLAZA_HOUSES:
        side = 1 if (item & 1) == 0 else -1
        out.append((item, 640 * 3 + 40 * x + 20 + 20 * side, 640 * 2 + 40 * z + 40))
    return out


def plaza_house_door(item):
    """Where the player stands to open a house's door: 40 from the unit's
    centre towards the road and 40 south."""
    (x, z), _ = next(e for e in PLAZA_HOUSES if e[1] == item)
    side = 1 if (item & 1) == 0 else -1
    return (640 * 3 + 40 * x + 20 + 40 * side, 640 * 2 + 40 * z + 20 + 40)


SHOP_COMBI = 0xBE
SHOP_LAYOUT = 207
SHOP_UNIT = (8, 8)
SHOP_ITEM = 0x5804


def first_shop_place():
    """((block x, block z), world x, world z) of the first shop in the town
    the first day makes (its block west of the station): its unit centre
    moved 20 west and 20 south, as the building moves itself."""
    bx, bz = 2, 1
    return ((bx, bz), 640 * bx + 40 * SHOP_UNIT[0] + 20 - 20, 640 * bz + 40 * SHOP_UNIT[1] + 20 + 20)


def first_day_combi_table(landmarks=False):
    table = bytearray(room_combi_table())
    plain = [t for t in PLAIN_TYPES if t not in (PLAZA_TYPE, STATION_TYPE, SHOP_TYPE)]
    for i, t in enumerate(plain):
        struct.pack_into(">HHbx", table, 6 * (PLAIN_COMBI_FIRST + i), town_ground(t), PLAIN_LAYOUT, t)
    # Each block shows the ground of its type (town_ground_models).
    struct.pack_into(">HHbx", table, 6 * PLAZA_COMBI, town_ground(PLAZA_TYPE), PLAZA_LAYOUT, PLAZA_TYPE)
    struct.pack_into(">HHbx", table, 6 * STATION_COMBI, town_ground(STATION_TYPE), STATION_LAYOUT, STATION_TYPE)
    struct.pack_into(">HHbx", table, 6 * SHOP_COMBI, town_ground(SHOP_TYPE), SHOP_LAYOUT, SHOP_TYPE)
    if landmarks:
        put_landmark_combis(table, {SHOP_TYPE: SHOP_LAYOUT})
    return bytes(table)


def first_day_layout_file():
    """The layout file with the plaza's record after the others."""
    items = {x + 16 * z: item for (x, z), item in PLAZA_HOUSES + PLAZA_VILLAGER_PLOTS}
    station = {x + 16 * z: item for (x, z), item in STATION_VILLAGER_PLOTS}
    shop = {SHOP_UNIT[0] + 16 * SHOP_UNIT[1]: SHOP_ITEM}
    floor = {x + 16 * z: SHOP_EXIT_ITEM for x, z in SHOP_EXIT_UNITS}
    return (layout_file() + make_field_data.layout_record(PLAZA_LAYOUT, items) +
            make_field_data.layout_record(STATION_LAYOUT, station) + make_field_data.layout_record(SHOP_LAYOUT, shop) +
            make_field_data.layout_record(SHOP_FLOOR_LAYOUT, floor))


# A plot for each villager's house: four in the plaza's south row and two
# in the station's square east of the road, each house on the south edge
# of its block with its door to that edge, so that the new town's
# villagers live where the player arrives, she can meet them on the first
# day, and a walk up to one of them does not lead through a door.
PLAZA_VILLAGER_PLOTS = [((2, 14), 0x5810), ((5, 14), 0x5810), ((11, 14), 0x5810), ((14, 14), 0x5810)]
STATION_VILLAGER_PLOTS = [((11, 14), 0x5810), ((14, 14), 0x5810)]


# The villagers the new town gets in a deterministic run, who take the
# plots. Each needs its draw row, or the placement manager cannot make it;
# so does the host of the player-select room at the second start.
FIRST_DAY_VILLAGERS = [0xE0B8, 0xE035, 0xE08D, 0xE034, 0xE019, 0xE007]


# The village chief walks about his spot in the station's square, east of
# the road down to the plaza and north of the houses there: the town
# field's table of roaming actors names him in that block (no block kind:
# always there). The boot converts that table itself, so it goes in raw,
# in the disc's order.
CHIEF_ID = 0xD07F
CHIEF_BLOCK = (3, 1)
CHIEF_UNIT = (12, 7)
ACTABLE_ENTRIES = 4
OTHER_ACTOR_KIND = 255


def first_day_actable():
    """fd_npc_land_actable: the chief's entry (name, block x, z, unit x, z,
    kind, argument, block kind), then the end mark."""
    chief = struct.pack(">H2xiiBBBxh2xI", CHIEF_ID, *CHIEF_BLOCK, *CHIEF_UNIT, OTHER_ACTOR_KIND, 0, 0)
    end = struct.pack(">H22x", 0xFFFF)
    return chief + end + bytes(24 * (ACTABLE_ENTRIES - 2))


def chief_place():
    """(world x, world z) of the centre of the chief's unit."""
    return (640 * CHIEF_BLOCK[0] + 40 * CHIEF_UNIT[0] + 20, 640 * CHIEF_BLOCK[1] + 40 * CHIEF_UNIT[1] + 20)


def with_first_day_villagers(objs):
    """The objects with the town's villagers' draw rows after the path's."""
    out = []
    for name, data, fields in objs:
        if name == "aNPC_disc_draw_table":
            rows = [data[i:i + 8] for i in range(0, len(data), 8)]
            used = [r for r in rows if r != bytes(8)]
            used += [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF)
                     for npc_id in FIRST_DAY_VILLAGERS + [SELECT_HOST_ID, CHIEF_ID]]
            data = b"".join(used + [bytes(8)] * (len(rows) - len(used)))
        out.append((name, data, fields))
    return out


# The first house's ground floor (scene 20, the smallest size) makes the
# player; the house's door record places her at its door.
FIRST_ROOM_PLAYER_PLACE = (120, 0, 220)


def first_room_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, FIRST_ROOM_PLAYER_PLACE)
    return [("player_room_s_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)])] + lamp_room_objects()


FIRST_ROOM_PIECES = [934, 1102]


def first_room_profile_rows():
    return room_profile_rows({index: 0 for index in FIRST_ROOM_PIECES})


def lamp_room_objects():
    names = [LAMP_LIGHT_PROFILE] + ROOM_PROFILES
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    return [("player_room_s_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)])]


# The first shop (scene 9): the player placed by the shop's door, the
# first-job guide (the shop owner while the first job runs, row 103, 0xD019)
# behind the counter facing her, the indoor villager control actor, the
# quest manager (which sees the job's progress) and the hand-over item.
# The shop's floor layout (the first shop's own number): the exit mat's
# units in the doorway, which send her out when she faces them from inside.
SHOP_FLOOR_LAYOUT = 34
SHOP_EXIT_ITEM = 0x4081
SHOP_EXIT_UNITS = [(3, 7)]
FIRST_JOB_GUIDE_ID = 0xD019
SHOP_GUIDE_PLACE = (160, 0, 200)
SHOP_PLAYER_PLACE = (160, 0, 300)


def first_shop_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, SHOP_PLAYER_PLACE, (0, -0x8000, 0))
    names = [HOUSE_NPC_CONTROL_PROFILE, QUEST_MANAGER_PROFILE, HAND_OVER_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    actors = (struct.pack(">I", 1) + actor_record(FIRST_JOB_GUIDE_PROFILE, SHOP_GUIDE_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    ids = DEMO_VILLAGERS + NEW_GAME_NPCS + [FIRST_JOB_GUIDE_ID]
    rows = [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF) for npc_id in ids]
    draw = b"".join(rows + [bytes(8)] * (NPC_DRAW_ROWS - len(rows)))
    ground, ground_fields = shop_ground_records()
    models, model_fields = town_ground_models()
    return [("shop01_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("data_bgd", ground, ground_fields),
            ("mFM_ground_model", models, model_fields), *ground_palette_objects(),
            ("shop01_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
            ("shop01_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]),
            ("aNPC_disc_draw_table", draw, [(0, len(draw), HALF)])]


def second_start_objects():
    """The existing town's player-select room (scene 27) as the "continue"
    stage has it, for the second start on the folder the first day left."""
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, SELECT_PLAYER_PLACE)
    names = [HOUSE_NPC_CONTROL_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    actors = (struct.pack(">I", 1) + actor_record(SELECT_HOST_PROFILE, SELECT_HOST_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    return [("PLAYER_SELECT2_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("PLAYER_SELECT2_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
            ("PLAYER_SELECT2_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)])]


def first_day_objects(objs):
    shop = first_shop_objects()
    replaced = {name: (data, fields) for name, data, fields in shop}
    out = [(name, *replaced.pop(name)) if name in replaced else (name, data, fields)
           for name, data, fields in new_game_objects(objs)]
    out = with_first_day_villagers(out + [(name, data, fields) for name, (data, fields) in replaced.items()])
    table = first_day_combi_table(landmarks=True)
    rows, row_fields = first_room_profile_rows()
    out = [(name, rows, row_fields) if name == "aMR_profile_rows" else (name, data, fields)
           for name, data, fields in out]
    return ([(name, table, fields) if name == "data_combi_table" else (name, data, fields)
             for name, data, fields in out] + first_room_objects() + second_start_objects() +
            [("fd_npc_land_actable", first_day_actable(), None)])


def first_day_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    cue = code("ORDER", 4, 9, *u16(1))
    texts = {**new_game_messages(), **carriage_messages()}
    texts.update({
        2015: b"I run the shop here. Come along." + code("END"),
        2017: b"Here are the houses. Pick one." + code("END"),
        2018: b"Not that way. Pick a house." + code("END"),
        2019: b"Someone lives there already." + code("END"),
        2020: b"This one is free. Go in." + code("END"),
        2021: b"That house is taken." + code("END"),
        2022: b"Now the first payment, please." + cue + code("CONTINUE"),
        2027: b"The money bag, please." + cue + code("CONTINUE"),
        2080: b"Take your time." + code("END"),
        # The shop owner's greeting goes straight on to the first job: the
        # work clothes, put into her pockets.
        2030: b"Welcome to my shop!" + code("CONTINUE"),
        2033: b"Put these work clothes on." + code("END"),
        # Dressed, she talks to him again: the job is done, and the next,
        # the planting, follows in the same talk with its seeds and saplings.
        2036: b"They suit you!" + code("CONTINUE"),
        2038: b"Now plant these around town." + code("END"),
        # Everything planted, she reports back: the planting is done, and
        # as she does not know everyone in town yet, the next job is to
        # go round and greet them.
        2041: b"You planted them all!" + code("CONTINUE"),
        2081: b"Now go and say hello to everyone in town." + code("END"),
        # Everyone greeted and the chief met, she reports back: the job is
        # done, and the next is a delivery to a villager.
        2088: b"You know everyone now!" + code("CONTINUE"),
        2043: b"Now take this to a villager for me." + code("END"),
    })
    texts.update(first_day_villager_messages())
    texts.update(second_start_messages())
    return texts


# The player-select host's lines follow the looks of the villager he wears
# (40 codes for each of the six looks).
SELECT_MSG_LOOKS_STRIDE = 40


def second_start_messages():
    """The host's lines of the "continue" stage, for every looks of the
    town's villagers."""
    return {code + SELECT_MSG_LOOKS_STRIDE * looks: text for looks in range(6)
            for code, text in continue_messages().items()}


# While she works for the shop every talk with a villager is a first-job
# talk: the villager's first greeting (by its looks, the hour's part of the
# day and a drawn one of three) goes on to its question, which offers a chat
# or to leave it; leaving it, the villager says goodbye (by looks, one of
# three). The chief welcomes her the first time and greets her after that.
FIRST_GREETING_BASE = 1213
FIRST_GREETING_COUNT = 72
FIRST_JOB_QUESTION_BASE = 678
GOODBYE_BASE = 9546
CHIEF_FIRST_TALK = 15100
CHIEF_LATER_TALKS = range(15103, 15106)


def first_day_villager_messages():
    """The villagers' first greetings, their first-job question, their
    goodbyes and the chief's first talk."""
    code = make_msg_archive.code
    texts = {n: b"Oh, a new face! Nice to meet you." + code("CONTINUE")
             for n in range(FIRST_GREETING_BASE, FIRST_GREETING_BASE + FIRST_GREETING_COUNT)}
    texts.update({n: b"What can I do for you?" + code("CHOICE", 255, 0) + code("CONTINUE")
                  for n in range(FIRST_JOB_QUESTION_BASE, FIRST_JOB_QUESTION_BASE + 18)})
    texts.update({n: b"See you around!" + code("END") for n in range(GOODBYE_BASE, GOODBYE_BASE + 18)})
    texts[CHIEF_FIRST_TALK] = b"I am the village chief. Welcome!" + code("END")
    texts.update({n: b"Good to see you again." + code("END") for n in CHIEF_LATER_TALKS})
    return texts


def new_game_disc_messages():
    return {**new_game_messages(), **carriage_messages()}


# The new game's disc shows the town it arrives in: the first day's
# combinations (with the landmarks') and layouts, with the town's ground
# records and models.
def new_game_town_objects(objs):
    out = [(name, first_day_combi_table(landmarks=True), fields) if name == "data_combi_table"
           else (name, data, fields) for name, data, fields in new_game_objects(objs)]
    ground, ground_fields = town_ground_records()
    models, model_fields = town_ground_models()
    return (out + [("data_bgd", ground, ground_fields), ("mFM_ground_model", models, model_fields)] +
            ground_palette_objects())


# The "continue" disc shows the ground of the card's town: its saved words
# are combination 0 (type 0, the plain border kind), which takes that
# type's ground and the empty layout; the town's ground records and models
# come with it.
def continue_town_objects(objs):
    table = bytearray(room_combi_table())
    struct.pack_into(">HHbx", table, 0, town_ground(0), PLAIN_LAYOUT, 0)
    out = [(name, bytes(table), fields) if name == "data_combi_table" else (name, data, fields)
           for name, data, fields in continue_objects(objs)]
    ground, ground_fields = town_ground_records()
    models, model_fields = town_ground_models()
    return (out + [("data_bgd", ground, ground_fields), ("mFM_ground_model", models, model_fields)] +
            ground_palette_objects())


# The card's town shows its villagers walking about: the people's skeleton
# and animations, so that each villager of the draw rows wears the people's
# box in its row's colour (with_people).
def continue_people_objects(objs):
    models = new_game_model_objects()
    names = {name for name, _, _ in models}
    return [o for o in continue_town_objects(objs) if o[0] not in names] + models


# The "continue" disc whose start line ends its talk before the start point
# (stage "continue_early"): the host's talk is over while the start's card
# write has not even begun.
def continue_early_messages():
    code = make_msg_archive.code
    texts = continue_messages()
    texts[SELECT_MSG_BASE + 18] = b"Welcome home. Off you go." + code("END")
    return texts


# ---- the first job's delivery (stage "errand") --------------------------------
# The first day's disc (its plaza, station and shop blocks, the shop with
# its owner and the town's controllers with the quest manager) for a town
# on card A (make_card_fixture.py's errand_town): the shop owner ends the
# reported greeting job and gives the furniture to deliver, drawn from the
# shop's furniture lists; the villager the job names offers to take it in
# its first-job talk, takes it from her pockets and gives it back as a
# present; back at the shop he ends the job and gives the letter job.
ERRAND_FURNITURE = 0x1004
ERRAND_VILLAGER_LOOKS = (0, 1)  # the card town's two villagers


def errand_goods_lists():
    """The shop's three furniture lists: one piece each, then the end."""
    out = []
    for name, size in (("mSP_ftr_list_a", 113), ("mSP_ftr_list_b", 114), ("mSP_ftr_list_c", 113)):
        data = struct.pack(">%dH" % size, ERRAND_FURNITURE, *([0] * (size - 1)))
        out.append((name, data, [(0, len(data), HALF)]))
    return out


def errand_objects(objs):
    return first_day_objects(objs) + errand_goods_lists()


def errand_messages():
    """The shop owner's lines of the job's end and start; for each looks of
    the town's villagers its greetings (first meeting and later the same
    day, each hour's kind and variant: the talk goes on to the job's
    question), the first-job question with its choices, the delivery's line
    and the thanks that ends the talk."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = first_day_messages()
    texts.update({
        2031: b"Welcome back!" + code("CONTINUE"),
        2088: b"You said hello to everyone!" + code("CONTINUE"),
        2043: b"Now take this furniture to " + code("FREE_STR", 5) + b"." + code("END"),
        2049: b"Delivered? Good." + code("ORDER", 4, 9, *u16(1)) + b" Here is a map." + code("CONTINUE"),
        2050: b"Now write a letter to " + code("FREE_STR", 5) + b"." + code("END"),
    })
    for looks in ERRAND_VILLAGER_LOOKS:
        for hour_kind in range(4):
            for n in range(3):
                texts[1213 + 12 * looks + 3 * hour_kind + n] = b"Nice to meet you!" + code("CONTINUE")
                texts[1357 + 12 * looks + 3 * hour_kind + n] = b"Hello again!" + code("CONTINUE")
        for n in range(3):
            texts[678 + 3 * looks + n] = b"What is it?" + code("CHOICE", 255, 0) + code("CONTINUE")
        texts[2287 + 2 * looks] = b"Oh, that is for me?" + code("CONTINUE")
        texts[2288 + 2 * looks] = b"Thank you! Keep it, though." + code("END")
    return texts


def errand_choices():
    """The first-job talk's answers: the job, the ten ways to chat and the
    five to leave it."""
    out = {104: b"The job"}
    out.update({n: b"Chat" for n in range(137, 147)})
    out.update({n: b"Never mind" for n in range(362, 367)})
    return out


def sunshine_objects(objs):
    records = actor_record(FIRST_JOB_GUIDE_PROFILE, SHOP_GUIDE_PLACE) + b"".join(
        actor_record(SUNSHINE_PROFILE, place, arg=arg) for arg, place in enumerate(SUNSHINE_PLACES))
    count = 1 + len(SUNSHINE_PLACES)
    actors = struct.pack(">I", count) + records + bytes(16 * (ACTOR_LIST_RECORDS - count))
    w, d = SUNSHINE_PATCH
    vertices = b"".join(disc_models.vertex(x, 0, z) for x, z in ((-w, -d), (w, -d), (w, d), (-w, d)))
    vertices += bytes(16 * EFFECT_MODEL_VERTICES - len(vertices))
    commands = [disc_models.load_vertices(0, 4), disc_models.PIPE_SYNC, TEXTURE_OFF, disc_models.combine_prim(),
                OPAQUE_SURFACE, GEOMETRY_PLAIN, disc_models.set_prim(SUNSHINE_COLOUR),
                disc_models.tri2(0, 1, 2, 0, 2, 3), disc_models.END]
    commands += [(0, 0)] * (MODEL_COMMANDS - len(commands))
    patch = b"".join(disc_models.gfx(*c) for c in commands)
    out = [(name, actors, fields) if name == "shop01_actor" else (name, data, fields)
           for name, data, fields in errand_objects(objs)]
    for name in ("light_floorL01_vtx", "light_floorR01_vtx"):
        out += [(name, patch, [(0, 8, WORD), (16, len(patch) - 16, WORD)]),
                (name + "_v", vertices, [(0, len(vertices), VERTEX)])]
    return out


# ---- emotion marks: the exclamation mark over a villager's head ----------------
def with_goodbye_mark(texts):
    """The villagers' goodbyes with the exclamation mark's code first."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    mark = code("ORDER", 4, 0, *u16(MARK_KIND + 1))
    out = dict(texts)
    for n in range(GOODBYE_BASE, GOODBYE_BASE + 18):
        out[n] = mark + out[n]
    return out


def with_town_effects(objs):
    """The town's controllers with the effect control, which makes and
    draws the marks."""
    return [(name, controls_with(data, EFFECT_CONTROL_PROFILE) if name == "test_fd_npc_land_ctrl_actor" else data,
             fields) for name, data, fields in objs]


# Stage "marks": the errand's town (card A's errand_town) with the effect
# control among the town's controllers, the mark's model, and the
# exclamation mark's code in the villagers' goodbyes.
# The villager she greets wears a body of its own: its draw row's skeleton
# carries a second box over its head.
MARKS_OWN_BODY = 0xE000


def marks_objects(objs):
    return (with_town_effects(errand_objects(objs)) + mark_model_objects() + heart_glow_objects() +
            [(NPC_OWN_BODY_TEMPLATE, struct.pack(">H", MARKS_OWN_BODY), None)])


def marks_messages():
    return with_greeting_glow(with_goodbye_mark(errand_messages()))


# Stage "first_day": the effect control among the town's controllers and
# the exclamation mark in the villagers' goodbyes, so that each villager she
# greets shows its mark as it says goodbye.
def first_day_mark_objects(objs):
    return with_town_effects(first_day_objects(objs)) + mark_model_objects()


def first_day_mark_messages():
    return with_goodbye_mark(first_day_messages())


# The card's town (stage town_day shakes its apple tree) carries the shape.
def continue_disc_objects(objs):
    return continue_people_objects(objs) + shaken_tree_objects()


# ---- the card's town with its quest manager (stage "touch_day") -----------------
# A villager's talk goes through the quest manager, which picks the
# greeting; the "continue" disc's town runs without one, so its villagers
# hear the player's A and never answer. This variant adds the quest manager
# and the hand-over item to the town's controllers and gives looks 0 (ELLA)
# a greeting for every hour and meeting that ends the talk.
TOUCH_TOWN_GREETING = b"Oh, hi there!"


def touch_town_objects(objs):
    out = continue_disc_objects(objs)
    names = [VILLAGER_CONTROL_PROFILE, EFFECTBG_PROFILE, QUEST_MANAGER_PROFILE, HAND_OVER_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    return [(name, controls, [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
            else (name, data, fields) for name, data, fields in out]


# Every greeting the quest manager can pick for a villager of looks 0 out of
# doors: the meeting kinds' rows for fine, rainy and snowy weather (three
# texts for each of the four hour kinds) and the moods' rows (five texts).
OUTDOOR_HELLO_BASES = (1213, 1357, 1285, 1501, 1645, 1429, 1573, 1717, 3099, 3027, 3243, 3171)
OUTDOOR_MOOD_BASES = (3315, 3345, 3375, 11901)


def with_outdoor_greetings(texts, greeting):
    """texts with `greeting`, ending the talk, as every outdoor greeting of
    looks 0."""
    text = greeting + make_msg_archive.code("END")
    for base in OUTDOOR_HELLO_BASES:
        for n in range(12):
            texts[base + n] = text
    for base in OUTDOOR_MOOD_BASES:
        for n in range(5):
            texts[base + n] = text
    return texts


def touch_town_messages():
    code = make_msg_archive.code
    texts = continue_messages()
    for hour_kind in range(4):
        for n in range(3):
            for base in (1213, 1357):
                texts[base + 3 * hour_kind + n] = TOUCH_TOWN_GREETING + code("END")
    return texts
