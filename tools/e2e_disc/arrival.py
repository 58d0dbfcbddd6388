"""The new game's path: the new-town host in the player-select room, the
carriage of the first ride and the station where she arrives."""
import struct

import make_msg_archive

from .relocation import HALF, RAW, WORD
from .actors import (ACTOR_LIST_RECORDS, DEMO_VILLAGERS, DOOR_RECORDS, DOOR_RECORD_SIZE, HOUSE_NPC_CONTROL_PROFILE,
    LAMP_LIGHT_PROFILE, NPC_DRAW_ROWS, NPC_MODEL_BANK, PLAYER_PROFILE, TOOLS_PROFILE, VILLAGER_CONTROL_PROFILE,
    actor_record, control_list)
from .people import new_game_model_objects
from .rooms import FIELD_ITEM_PROFILES, ROOM_PROFILES


# ---- the new game's path (stage "new_game") -----------------------------------
# Only the stages that ask get these: scene 19 stays the other stages'
# sandbox otherwise. The new-town host (row 101, the musician 0xD018) stands
# in the room with the house variant of the villager control actor (row 34)
# beside the room's own controllers, in front of the player (who faces +z
# and turns no further than his one frame of Talk before the host holds him
# again); he calls after 440 frames with 2503,
# whose answer "Yes" (choice 0) skips the options and ends the talk on 2504.
NEW_TOWN_HOST_PROFILE = 101
NEW_TOWN_HOST_ID = 0xD018
NEW_TOWN_HOST_PLACE = (240, 0, 480)


def new_game_select_actors():
    records = actor_record(NEW_TOWN_HOST_PROFILE, NEW_TOWN_HOST_PLACE) + bytes(16 * (ACTOR_LIST_RECORDS - 1))
    return struct.pack(">I", 1) + records


def new_game_select_ctrl_actors():
    names = ROOM_PROFILES + FIELD_ITEM_PROFILES + [HOUSE_NPC_CONTROL_PROFILE]
    return struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))


def new_game_draw_table():
    """The demo villagers' rows and the path's NPCs after them."""
    ids = DEMO_VILLAGERS + NEW_GAME_NPCS
    rows = [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF) for npc_id in ids]
    rows += [bytes(8)] * (NPC_DRAW_ROWS - len(rows))
    data = b"".join(rows)
    return data, [(0, len(data), HALF)]


def new_game_messages():
    code = make_msg_archive.code
    u16 = make_msg_archive.u16
    return {
        2503: (b"A new town. Set the options?" + code("SET_CONTINUE", *u16(2504)) + code("CHOICE_ADD", *u16(0)) +
               code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE")),
        2504: b"Off you go, then." + code("END"),
    }


def carriage_messages():
    """The guide's interview with its cues (order (4, 9) = 1 where a step
    waits for one) and choices, the phone call and the goodbye."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    cue = code("ORDER", 4, 9, *u16(1))

    def ask(text, then, n=2):
        adds = b"".join(code("CHOICE_ADD", *u16(i)) for i in range(n))
        return text + code("SET_CONTINUE", *u16(then)) + adds + code("CHOICE", 255, 0) + code("CONTINUE")

    return {
        10950: ask(b"Is the clock right?", 10951),
        10951: b"Then have a seat." + code("SET_CONTINUE", *u16(10952)) + code("CONTINUE"),
        10952: b"What is your name?" + cue + code("CONTINUE"),
        10954: ask(b"Is that your name?", 10955, 3),
        # Cue 2: "yes" makes a girl.
        10955: b"Are you a girl?" + code("ORDER", 4, 9, *u16(2)) + code("SET_CONTINUE", *u16(10956)) +
        code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE"),
        10956: b"And your town?" + cue + code("CONTINUE"),
        10980: ask(b"Is that its name?", 10982),
        10982: b"In letters?" + cue + code("CONTINUE"),
        10984: ask(b"Is that right?", 10985),
        10985: b"We are nearly there." + code("END"),
        10960: b"Hello? Yes, a new one." + code("END"),
        10961: b"Here is your stop." + cue + code("SET_CONTINUE", *u16(10962)) + code("CONTINUE"),
        10962: b"Goodbye." + code("END"),
        2013: b"Welcome to your new town!" + code("END"),
        2014: b"I will show you the houses." + code("END"),
    }


def new_game_objects(objs):
    """The objects with the new game's scene 19 in place of the sandbox's."""
    actors = new_game_select_actors()
    controls = new_game_select_ctrl_actors()
    draw, draw_fields = new_game_draw_table()
    replaced = {
        "player_select_ctrl_actor": (controls, [(0, 4, WORD), (4, 64, HALF)]),
        "aNPC_disc_draw_table": (draw, draw_fields),
    }
    out = [(name, *replaced[name]) if name in replaced else (name, data, fields) for name, data, fields in objs]
    out.append(("player_select_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]))
    return out + carriage_objects() + new_game_model_objects() + station_objects()


# Scene 15, the carriage of the first ride: the player in his seat, the
# train guide (row 57, 0xD004) at the carriage's end facing +z, the
# carriage door (row 19) and the field variant of the villager control
# actor; its exit 0 leads to the station of the town (scene 7).
TRAIN_GUIDE_PROFILE = 57
TRAIN_GUIDE_ID = 0xD004
TRAIN_DOOR_PROFILE = 19
CARRIAGE_PLAYER_PLACE = (60, 0, 290)
TRAIN_GUIDE_PLACE = (100, 0, 130)
TRAIN_DOOR_PLACE = (100, 0, 100)
STATION_SCENE = 7
STATION_DOOR_PLACE = (2180, 0, 820)
# The NPCs of the path, whose draw records the disc adds.
NEW_GAME_NPCS = [NEW_TOWN_HOST_ID, TRAIN_GUIDE_ID, 0xD00E, 0xD014, 0xD015, 0xD016, 0xD017]


def carriage_player():
    return struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, CARRIAGE_PLAYER_PLACE, (0, 0x4000, 0))


def carriage_actors():
    records = (actor_record(TRAIN_GUIDE_PROFILE, TRAIN_GUIDE_PLACE) + actor_record(TRAIN_DOOR_PROFILE, TRAIN_DOOR_PLACE) +
               bytes(16 * (ACTOR_LIST_RECORDS - 2)))
    return struct.pack(">I", 2) + records


def carriage_ctrl_actors():
    """The villager control actor, the tools manager (the guide's phone) and
    the carriage's lamp, lit until the guide has sat down."""
    names = [VILLAGER_CONTROL_PROFILE, TOOLS_PROFILE, LAMP_LIGHT_PROFILE]
    return struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))


def carriage_doors():
    """One door record (next scene, direction, exit kind, value, exit
    position, door actor, wipe) and three empty ones; its fields' runs."""
    door = struct.pack(">iBBH3hHB3x", STATION_SCENE, 0, 0, 0, *STATION_DOOR_PLACE, 0, 3)
    data = struct.pack(">I", 1) + door + bytes(DOOR_RECORD_SIZE * (DOOR_RECORDS - 1))
    fields = [(0, 4, WORD)]
    for i in range(DOOR_RECORDS):
        at = 4 + DOOR_RECORD_SIZE * i
        fields += [(at, 4, WORD), (at + 4, 2, RAW), (at + 6, 10, HALF), (at + 16, 4, RAW)]
    return data, fields


def carriage_objects():
    player, actors, controls = carriage_player(), carriage_actors(), carriage_ctrl_actors()
    doors, door_fields = carriage_doors()
    return [
        ("start_demo1_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
        ("start_demo1_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]),
        ("start_demo1_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
        ("start_demo1_door", doors, door_fields),
    ]


# Scene 7, the town's field, as the new player arrives: the player (placed
# by the carriage's door record), the town's controllers as in the title
# demo, and the station master on the platform beside the arrival point.
STATION_MASTER_PROFILE = 74
STATION_MASTER_PLACE = (2140, 0, 800)


def station_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, STATION_DOOR_PLACE)
    controls = control_list()
    actors = (struct.pack(">I", 1) + actor_record(STATION_MASTER_PROFILE, STATION_MASTER_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    return [("test_fd_npc_land_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("test_fd_npc_land_ctrl_actor", controls, [(0, 4, WORD), (4, len(controls) - 4, HALF)]),
            ("test_fd_npc_land_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)])]
