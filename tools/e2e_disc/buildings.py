"""The town's buildings from inside: the post office, the police box, the
shops and their upper floor, a villager's house, the shop's renewal and
the tailor's."""
import struct

import disc_models
import make_field_data
import make_msg_archive

from .relocation import HALF, lead_object
from .models import OPAQUE_SURFACE, TEXTURE_OFF
from .stores import StoreModel
from .actors import (ACTOR_LIST_RECORDS, BIRTH_CONTROL_PROFILE, HAND_OVER_PROFILE, HOUSE_NPC_CONTROL_PROFILE,
    QUEST_MANAGER_PROFILE, actor_record, controls_with, room_scene_objects)
from .ground import (GROUND_MODEL_GFX, PLAIN_LAYOUT, PLAZA_TYPE, SHOP_TYPE, STATION_TYPE, ground_model, town_ground,
    town_grounds, with_combination)
from .people import new_game_model_objects
from .menu_pages import map_house_pos_list
from .rooms import FTR_INDEX_NUM, GOODS_PROFILE, ROOM_PIECE, ROOM_PROFILES, goods_model_objects, layout_file
from .town import ACTABLE_ENTRIES, CARD_TOWN_VILLAGER, OTHER_ACTOR_KIND, continue_messages, with_outdoor_greetings
from .shops import SHOP_DESIGN_PROFILE
from .events import sights_objects, with_draw_rows
from .store_data import MISIN_PROFILE, misin_objects


# ---- the town's buildings from inside (stage "post_office", "shop_sizes") ----
# The sights disc (the card town's structures made as she comes out; make_
# card_fixture.py's town_full) with the rooms behind the buildings' doors:
# the post office (scene 14) and the shop in its four sizes (scenes 9, 23,
# 24 and the store's ground floor 25) with the store's upper floor (29).
# Each building's door in the town is the game's own (its entry door names
# the scene and where she stands); each room is one block whose layout
# holds the way back out (exit item 0x4080, the return door) along its
# south wall, and the store's floors hold their stairs (door record 0 of
# each floor's door list, exit item 0x4000). A shop's block takes the
# layout and ground the shop's own numbers name (by scene, whatever its
# combination word), the post office's those of its word. Each floor's
# ground is a flat square in a colour of its kind, so a shot shows which
# room she stands in. The clerks stand in the scene's actor list north of
# where she comes in, with the indoor villager control and the hand-over
# item among the controllers, and draw rows on the people's skeleton.
# (scene, scene data name, combination word, layout number, floor ground,
# floor block type, entry place, clerk profile, clerk NPC id, clerk place)
STATION_GROUND_OF_TYPE = 11  # the ground town_ground gives the station's block type
TOWN_ROOMS = [
    (14, "post_office", 0x51, 211, 14, PLAZA_TYPE, (160, 0, 300), 28, 0xD003, (180, 0, 200)),
    (9, "shop01", 0x19, 34, 248, SHOP_TYPE, (160, 0, 300), 48, 0xD008, (160, 0, 200)),
    (23, "shop02", 0xE3, 35, 254, SHOP_TYPE, (320, 0, 300), 65, 0xD009, (320, 0, 200)),
    (24, "shop03", 0xE6, 36, 258, SHOP_TYPE, (320, 0, 460), 66, 0xD00A, (320, 0, 360)),
    (25, "shop04_1f", 0xE4, 37, 256, SHOP_TYPE, (320, 0, 540), 67, 0xD00B, (320, 0, 440)),
    (29, "shop04_2f", 0xE5, 38, 257, SHOP_TYPE, (480, 0, 200), 24, 0xD026, (320, 0, 200)),
    (17, "police_box", 0x7E, 217, STATION_GROUND_OF_TYPE, STATION_TYPE, (200, 0, 380), 76, 0xD010, (200, 0, 220)),
]
# The police box: its officer keeps the lost and found on a shelf, a row of
# places on the room's grid (0xF14A + the list's index) along its north
# wall; the way out is the officer's own exit item, where he sends her out.
POLICE_SHELF_UNITS = [(x, 3) for x in range(3, 8)]
POLICE_SHELF_FIRST, POLICE_EXIT = 0xF14A, 0x4081
# The return door's units: the row south of where she comes in, clear of
# her entry unit.
TOWN_ROOM_EXIT_ROW = 2
# The store's stairs: north-east in each floor, where she stands on the
# other floor when she comes up or down them.
STORE_STAIRS_UNITS = [(x, 1) for x in range(11, 15)]
STORE_DOWN_PLACE = (480, 0, 240)   # back on the ground floor, south of its stairs
STORE_UP_PLACE = (480, 0, 200)     # on the upper floor, south of its stairs
# The post office clerk's lines for a player whose savings are open (day
# clerk, variant 0): the greeting's menu, whose answer the talk reads from
# order (4, 9) (send letters, savings, card letters, quit); the savings
# line that opens the bank window, the balance with the savings in free
# string 3, the menu again, the goodbye. The test disc's messages cannot branch
# by answer: the greeting goes on to the savings line, the menu again to
# the goodbye (the other answers set their own lines or close the window).
POST_CHOICES = {200: b"Send mail", 201: b"Savings", 202: b"Card letters", 203: b"Nothing"}
SHOP_MSG_BASE = 4219
SHOP_OFFER, SHOP_DECIDE, SHOP_BOUGHT = SHOP_MSG_BASE + 30, SHOP_MSG_BASE + 90, SHOP_MSG_BASE + 34
SHOP_GREETING = SHOP_MSG_BASE + 22  # the clerk's hello as she comes in
SHOP_CHOICES = {204: b"Buy it", 205: b"No thanks"}
SHOP_TEXTS = {
    SHOP_OFFER: b"That is PRICE bells.",
    SHOP_DECIDE: b"Let me see.",
    SHOP_BOUGHT: b"Thank you!",
    SHOP_GREETING: b"Welcome in!",
}
POST_GREETING, POST_MENU_AGAIN, POST_BYE = 2257, 2271, 2227
# Letters handed over: the thanks (one accepted) and the question after it,
# more letters or goodbye.
POST_TAKEN, POST_MORE = 2233, 2237
POST_MORE_CHOICES = {206: b"More letters", 207: b"That is all"}
# The police box officer: his greeting when items are kept, his question
# over the shelf's item (its name in item string 0; the first answer takes
# it), his talk otherwise.
POLICE_GREET, POLICE_ITEM, POLICE_TALK = 1925, 1918, 1917
POLICE_CHOICES = {208: b"I lost it", 209: b"Not mine"}
POST_DEPOSIT, POST_BALANCE = 11744, 11746
# The clerk's card letters (the menu's third answer): she looks at the
# cards (the check runs while her line waits at its continue), asks which
# card when both could keep letters, lists the chosen card's files (free
# string 2 names the card) with a new file and Quit, says so as the letter
# folders open and again as they close (the save starts at its signal),
# names the card the letters went to (free string 4) and offers the menu
# again; a quit or changes thrown away get her line POST_CARD_QUIT. The
# cards' names are strings 1741 and 1742.
POST_CARD_START, POST_CARD_SLOTS, POST_CARD_FILES = 7143, 7129, 7131
POST_CARD_FOLDERS, POST_CARD_SAVED, POST_CARD_QUIT = 7133, 7135, 2281
POST_SLOT_CHOICES = {215: b"Card A", 216: b"Card B"}
POST_FILE_CHOICES = {625: b"File 1", 626: b"File 2", 627: b"File 3", 628: b"File 4", 629: b"File 5",
                     630: b"New file"}
POST_SLOT_NAMES = {1741: b"card A", 1742: b"card B"}
POST_CARD_TEXTS = {
    POST_CARD_START: b"Let me look at the cards.",
    POST_CARD_SLOTS: b"Which card?",
    POST_CARD_FILES: b"Which file on CARD?",
    POST_CARD_FOLDERS: b"Here are your letters.",
    POST_CARD_SAVED: b"Your letters are on CARD.",
    POST_CARD_QUIT: b"As you wish.",
}
POST_TEXTS = {
    POST_GREETING: b"Welcome! What can I do?",
    POST_DEPOSIT: b"How much to put in?",
    POST_BALANCE: b"You have BAL bells saved.",
    POST_MENU_AGAIN: b"Anything else?",
    POST_BYE: b"Come again!",
    POST_TAKEN: b"I will send it.",
    POLICE_GREET: b"Lost something? Look.",
    POLICE_ITEM: b"Is this yours?",
    POLICE_TALK: b"Take a look around.",
    POST_MORE: b"Any more letters?",
}


def town_room_texts():
    """The clerk's lines as the window shows them, the balance's digits
    given."""
    return dict(POST_TEXTS)


def town_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    menu = b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(POST_CHOICES)) + code("CHOICE", 4, 9)
    texts[POST_GREETING] = (POST_TEXTS[POST_GREETING] + code("SET_CONTINUE", *u16(POST_DEPOSIT)) + menu +
                            code("CONTINUE"))
    texts[POST_DEPOSIT] = POST_TEXTS[POST_DEPOSIT] + code("CONTINUE")
    before, after = POST_TEXTS[POST_BALANCE].split(b"BAL")
    texts[POST_BALANCE] = before + code("FREE_STR", 3) + after + code("CONTINUE")
    texts[POST_MENU_AGAIN] = (POST_TEXTS[POST_MENU_AGAIN] + code("SET_CONTINUE", *u16(POST_BYE)) + menu +
                              code("CONTINUE"))
    texts[POST_BYE] = POST_TEXTS[POST_BYE] + code("END")
    texts[POST_TAKEN] = POST_TEXTS[POST_TAKEN] + code("CONTINUE")
    texts[POLICE_GREET] = POST_TEXTS[POLICE_GREET] + code("END")
    texts[POLICE_TALK] = POST_TEXTS[POLICE_TALK] + code("END")
    texts[POLICE_ITEM] = (POST_TEXTS[POLICE_ITEM] + b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(POLICE_CHOICES)) +
                          code("CHOICE", 255, 0) + code("CONTINUE"))
    texts[POST_MORE] = (POST_TEXTS[POST_MORE] + code("SET_CONTINUE", *u16(POST_BYE)) +
                        b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(POST_MORE_CHOICES)) +
                        code("CHOICE", 4, 9) + code("CONTINUE"))
    signal = code("ORDER", 4, 9, *u16(1))
    texts[POST_CARD_START] = POST_CARD_TEXTS[POST_CARD_START] + signal + code("CONTINUE")
    texts[POST_CARD_SLOTS] = (POST_CARD_TEXTS[POST_CARD_SLOTS] + signal +
                              b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(POST_SLOT_CHOICES)) +
                              code("CHOICE", 255, 0) + code("CONTINUE"))
    for n, free in ((POST_CARD_FILES, 2), (POST_CARD_SAVED, 4)):
        before, after = POST_CARD_TEXTS[n].split(b"CARD")
        texts[n] = before + code("FREE_STR", free) + after
    texts[POST_CARD_FILES] += signal + code("CHOICE", 255, 0) + code("CONTINUE")
    texts[POST_CARD_SAVED] += code("CONTINUE")
    texts[POST_CARD_FOLDERS] = POST_CARD_TEXTS[POST_CARD_FOLDERS] + signal + code("CONTINUE")
    texts[POST_CARD_QUIT] = POST_CARD_TEXTS[POST_CARD_QUIT] + code("CONTINUE")
    before, after = SHOP_TEXTS[SHOP_OFFER].split(b"PRICE")
    texts[SHOP_OFFER] = (before + code("FREE_STR", 4) + after + code("ORDER", 4, 9, *u16(1)) +
                         b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(SHOP_CHOICES)) +
                         code("SET_CONTINUE", *u16(SHOP_DECIDE)) + code("CHOICE", 255, 0) + code("CONTINUE"))
    texts[SHOP_DECIDE] = SHOP_TEXTS[SHOP_DECIDE] + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    texts[SHOP_BOUGHT] = SHOP_TEXTS[SHOP_BOUGHT] + code("END")
    texts[SHOP_GREETING] = SHOP_TEXTS[SHOP_GREETING] + code("END")
    return texts


# The shops' mannequins and umbrella stand: their managers among each shop
# floor's controllers (after the floor design, which lays the goods out),
# and the room's own walls and floor, which the interior draws.
SHOP_INDOOR_PROFILE = 51
SHOP_FIXTURE_PROFILES = [50, 128, SHOP_INDOOR_PROFILE]
# The store's upper floor: its clerks number their lines from 5907 (clerk
# line n is 5907 + n, the four shops' numbers moved): the offer (8: its
# name and price as the four shops' offer), the test disc's deciding line,
# the thanks with the lottery ticket a piece of furniture brings (29) and
# the closing lines (31 to 33), one of which the clerk draws.
STORE_UP_BASE = 5907
STORE_UP_OFFER, STORE_UP_DECIDE = STORE_UP_BASE + 8, STORE_UP_BASE + 90
STORE_UP_TICKET, STORE_UP_CLOSING = STORE_UP_BASE + 29, [STORE_UP_BASE + 31 + k for k in range(3)]
STORE_UP_TEXTS = {
    STORE_UP_OFFER: b"Yours for PRICE bells.",
    STORE_UP_DECIDE: b"Let me see.",
    STORE_UP_TICKET: b"Here is a ticket too!",
}
STORE_UP_THANKS = b"Come back soon!"


def store_upper_messages(texts):
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    before, after = STORE_UP_TEXTS[STORE_UP_OFFER].split(b"PRICE")
    texts[STORE_UP_OFFER] = (before + code("FREE_STR", 4) + after + code("ORDER", 4, 9, *u16(1)) +
                             b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(SHOP_CHOICES)) +
                             code("SET_CONTINUE", *u16(STORE_UP_DECIDE)) + code("CHOICE", 255, 0) +
                             code("CONTINUE"))
    for line in (STORE_UP_DECIDE, STORE_UP_TICKET):
        texts[line] = STORE_UP_TEXTS[line] + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    for line in STORE_UP_CLOSING:
        texts[line] = STORE_UP_THANKS + code("END")
    return texts


# The outdoor police officer: the town's actor table names him by the
# police box's block kind, so he stands two units east of the police box on
# the first block of that kind. A card's block takes that kind from the
# combination word POLICE_COMBI (the plain ground and layout of the town's
# other blocks, the police box's block type). He calls a player just out of
# the police box with his one line.
POLICE_OFFICER_ID = 0xD00D
POLICE_COMBI, POLICE_BOX_BLOCK_TYPE, POLICE_BOX_KIND = 0xD8, 68, 0x8
POLICE_CALL = 1905
POLICE_CALL_TEXT = b"Off you go. Take care!"


def police_outside_actable():
    officer = struct.pack(">H2xiiBBBxh2xI", POLICE_OFFICER_ID, 0, 0, 0, 0, OTHER_ACTOR_KIND, 0, POLICE_BOX_KIND)
    end = struct.pack(">H22x", 0xFFFF)
    return officer + end + bytes(24 * (ACTABLE_ENTRIES - 2))


def police_outside_objects(objs):
    out = []
    for name, data, fields in objs:
        if name == "data_combi_table":
            data = with_combination(data, POLICE_COMBI, POLICE_BOX_BLOCK_TYPE)
        out.append((name, data, fields))
    return with_draw_rows(out, [POLICE_OFFICER_ID]) + [("fd_npc_land_actable", police_outside_actable(), None)]


def police_outside_messages(texts):
    texts[POLICE_CALL] = POLICE_CALL_TEXT + make_msg_archive.code("END")
    return texts


# The plain piece the upper floor sells, and its price.
STORE_UP_PIECE_PRICE = 1200


def store_upper_objects(objs):
    prices = [0] * FTR_INDEX_NUM
    prices[ROOM_PIECE] = STORE_UP_PIECE_PRICE
    return objs + [("ftr_price_table", struct.pack(">%dH" % FTR_INDEX_NUM, *prices), [(0, 2 * FTR_INDEX_NUM, HALF)])]


def town_choices():
    return {**POST_CHOICES, **POST_MORE_CHOICES, **SHOP_CHOICES, **POLICE_CHOICES, **POST_SLOT_CHOICES,
            **POST_FILE_CHOICES}


def town_strings():
    return dict(POST_SLOT_NAMES)


def town_room_doors(scene):
    """The room's door list: the store's floors lead to each other."""
    if scene == 25:
        return [(0, 29, 4, STORE_UP_PLACE)]
    if scene == 29:
        return [(0, 25, 4, STORE_DOWN_PLACE)]
    return []


def town_room_objects():
    out = []
    for scene, name, _, _, _, _, entry, profile, _, clerk in TOWN_ROOMS:
        controls = [HOUSE_NPC_CONTROL_PROFILE, HAND_OVER_PROFILE]
        if name.startswith("shop"):
            controls.append(SHOP_DESIGN_PROFILE)
            controls += SHOP_FIXTURE_PROFILES
        doors = town_room_doors(scene)
        objs = room_scene_objects(name, entry, controls, doors or [(0, 7, 0, (0, 0, 0))])
        # A room left by its return door only keeps the program's empty list.
        out += [o for o in objs if doors or o[0] != name + "_door"]
        actors = struct.pack(">I", 1) + actor_record(profile, clerk) + bytes(16 * (ACTOR_LIST_RECORDS - 1))
        out = [(n, actors, f) if n == name + "_actor" else (n, d, f) for n, d, f in out]
    return out


def town_combi_table(table):
    table = bytearray(table)
    for _, _, combi, layout_no, ground, *_ in TOWN_ROOMS:
        struct.pack_into(">HHbx", table, 6 * combi, ground, layout_no, 0)
    return bytes(table)


def with_room_floors(data):
    """mFM_ground_model with each room's floor ground a square in the
    colour of its floor's block type."""
    data = bytearray(data)
    size = GROUND_MODEL_GFX * 16
    for _, _, _, _, ground, block_type, *_ in TOWN_ROOMS:
        body, _ = ground_model(block_type)
        data[ground * size:(ground + 1) * size] = body
    return bytes(data)


# The demo town's other blocks take two plain combinations of two plain
# block types (the plain ground of their kind, the empty layout), so that
# its map shows the picture of each type (make_card_fixture.py's
# DEMO_MAP_COMBIS).
TOWN_MAP_COMBIS = {0x140: 39, 0x141: 83}


def with_town_map_combis(table):
    table = bytearray(table)
    for word, block_type in TOWN_MAP_COMBIS.items():
        struct.pack_into(">HHbx", table, 6 * word, town_ground(block_type), PLAIN_LAYOUT, block_type)
    return bytes(table)


def town_objects(objs):
    out = []
    for name, data, fields in sights_objects(objs):
        if name == "data_combi_table":
            data = with_town_map_combis(town_combi_table(data))
        elif name == "mFM_ground_model":
            data = with_room_floors(data)
            size = GROUND_MODEL_GFX * 16
            floors = {ground for _, _, _, _, ground, *_ in TOWN_ROOMS}
            shown = set(town_grounds())
            for ground in sorted(floors - shown):
                _, model_fields = ground_model(SHOP_TYPE)
                fields = fields + [(ground * size + f[0],) + tuple(f[1:]) for f in model_fields]
        out.append((name, data, fields))
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models + town_room_objects()
    return with_draw_rows(out, [npc_id for *_, npc_id, _ in TOWN_ROOMS])


def town_layout_file():
    records = b""
    for scene, _, _, layout_no, _, _, entry, *_ in TOWN_ROOMS:
        ex, ez = entry[0] // 40, entry[2] // 40
        items = {}
        if scene == 17:
            items.update({x + 16 * z: POLICE_SHELF_FIRST + k for k, (x, z) in enumerate(POLICE_SHELF_UNITS)})
            row = min(ez + TOWN_ROOM_EXIT_ROW, 15)
            items.update({x + 16 * row: POLICE_EXIT for x in range(ex - 2, ex + 3)})
        elif scene != 29:
            row = min(ez + TOWN_ROOM_EXIT_ROW, 15)
            items.update({x + 16 * row: 0x4080 for x in range(ex - 2, ex + 3)})
        if scene in (25, 29):
            items.update({x + 16 * z: 0x4000 for x, z in STORE_STAIRS_UNITS})
        records += make_field_data.layout_record(layout_no, items)
    return layout_file() + records


# ---- a villager at home (stage "villager_room") ------------------------------
# The room behind a villager's door (scene 6): its block's combination word
# names a ground, a flat square in the cliffs' brown (a wooden floor), and a
# layout the game replaces by the one the villager's placement entry names
# (npc_house_list: looks, wall and floor, then the room's two layouts, by the
# villager's number). ELLA's entry names layouts of the villager rooms' file
# (fgnpcdata.bin, numbered from 416) other than the first, so the room shows
# which entry was read: its furniture (two plain one-unit pieces) and the
# way back out (the return door 0x4080 on the row south of her entry, where
# the island room has it). The room manager and the floor actor build the
# pieces; the indoor villager control brings the owner in.
VILLAGER_ROOM_COMBI = 0x15
VILLAGER_ROOM_TYPE = 15  # a cliff type: its ground's brown
VILLAGER_ROOM_ENTRY = (160, 0, 300)
VILLAGER_ROOM_LAYOUTS = (430, 431)  # ELLA's room and its second layer
VILLAGER_ROOM_PIECES = {(1, 2): 0x1000 + 4 * ROOM_PIECE, (6, 2): 0x1000 + 4 * ROOM_PIECE}
VILLAGER_ROOM_EXIT = [(x, 8) for x in (3, 4, 5)]
NPC_HOUSE_LIST_SIZE = 2056


def villager_room_house_list():
    data = bytearray(NPC_HOUSE_LIST_SIZE)
    number = CARD_TOWN_VILLAGER & 0xFFF
    struct.pack_into(">4BHH", data, 8 * number, 0, 0, 0, 0, *VILLAGER_ROOM_LAYOUTS)
    # Copied as bytes: the boot turns each entry's two layouts round.
    return bytes(data), None


# The room's shell (the arrange-room actor, one of the room's controls):
# its floor and walls each a list of its own in the store of lists, longer
# than 32 commands (SHELL_PAUSE pipe syncs before its quad), which the
# program's one-command models lead to. In the shell's model units (16 to a
# world unit, from the world's origin): the floor a square in its colour at
# the ground under the whole room, the back wall a flat face north of where
# she and ELLA stand, reaching above the camera's view.
ARRANGE_ROOM_PROFILE = 17
VILLAGER_FLOOR_COLOUR, VILLAGER_WALL_COLOUR = (230, 200, 90), (90, 160, 230)
SHELL_PAUSE = 34
SHELL_SIZE = 16 * 640
SHELL_WALL_Z, SHELL_WALL_HEIGHT = 16 * 80, 16 * 400


def villager_room_shell_objects():
    out = []
    n = SHELL_SIZE
    z, h = SHELL_WALL_Z, SHELL_WALL_HEIGHT
    for model, tag, colour, corners in (
            ("rom_myhome2_floor_model", "floor", VILLAGER_FLOOR_COLOUR, [(0, 0, 0), (n, 0, 0), (n, 0, n), (0, 0, n)]),
            ("rom_myhome2_wall_model", "wall", VILLAGER_WALL_COLOUR, [(0, 0, z), (n, 0, z), (n, h, z), (0, h, z)])):
        m = StoreModel("villager_room/" + tag)
        for _ in range(SHELL_PAUSE):
            m.command(*disc_models.PIPE_SYNC)
        for c in (disc_models.PIPE_SYNC, TEXTURE_OFF, disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH, 0),
                  disc_models.combine_prim(), OPAQUE_SURFACE, disc_models.set_prim(colour)):
            m.command(*c)
        m.quad(corners)
        out += m.pieces() + [lead_object(model, m.name, 16)]
    return out


def villager_room_objects(objs):
    out = []
    for name, data, fields in objs:
        if name == "data_combi_table":
            data = bytearray(data)
            struct.pack_into(">HHbx", data, 6 * VILLAGER_ROOM_COMBI, town_ground(VILLAGER_ROOM_TYPE), PLAIN_LAYOUT, 0)
            data = bytes(data)
        out.append((name, data, fields))
    controls = ([HOUSE_NPC_CONTROL_PROFILE, BIRTH_CONTROL_PROFILE, QUEST_MANAGER_PROFILE] + ROOM_PROFILES +
                [ARRANGE_ROOM_PROFILE])
    rooms = room_scene_objects("npc_room01", VILLAGER_ROOM_ENTRY, controls, [(0, 7, 0, (0, 0, 0))])
    # Left by the return door: the program's empty door list stays.
    out += [o for o in rooms if o[0] != "npc_room01_door"]
    data, fields = villager_room_house_list()
    return out + [("npc_house_list", data, fields)] + villager_room_shell_objects()


# ELLA's lines at home: the quest manager greets a guest indoors from the
# indoor greeting rows (each row's base, then looks 0's four hour kinds of
# three lines) or, when she is over-impatient, from 2640; every one of them
# is her one line, so whatever the hour and the draw, the window shows it.
VILLAGER_ROOM_GREETING = b"Come in, come in!"
INDOOR_HELLO_BASES = (8404, 8812, 8740, 8956, 8884, 8668, 8596, 8524)


def villager_room_messages(texts):
    end = make_msg_archive.code("END")
    for base in INDOOR_HELLO_BASES:
        for n in range(12):
            texts[base + n] = VILLAGER_ROOM_GREETING + end
    for n in range(6):
        texts[2640 + n] = VILLAGER_ROOM_GREETING + end
    return texts


def villager_room_layouts():
    first, second = VILLAGER_ROOM_LAYOUTS
    items = {x + 16 * z: item for (x, z), item in VILLAGER_ROOM_PIECES.items()}
    items.update({x + 16 * z: 0x4080 for x, z in VILLAGER_ROOM_EXIT})
    return make_field_data.layout_record(first, items) + make_field_data.layout_record(second, {})


def town_files(res, extra):
    files = {"fgnpcdata.bin": villager_room_layouts()}
    return [(name, data) for name, data in res if name not in files] + list(files.items()), extra


# Where the demo town's villagers' houses may stand in a plain block, for the
# town map's house markers: BOB's (12, 13) among them (make_card_fixture.py's
# DEMO_VILLAGER).
TOWN_HOUSE_PLACES = [(12, 13), (12, 5), (4, 8)]


def town_building_objects(objs):
    return store_upper_objects(police_outside_objects(villager_room_objects(town_objects(objs)))) + [
        map_house_pos_list([(PLAIN_LAYOUT, TOWN_HOUSE_PLACES)])]


# The demo's villagers (looks 0, ELLA and BOB) greet her out of doors with
# this line, whatever the hour, weather or meeting.
TOWN_GREETING = b"Hello, neighbour!"


def town_disc_messages():
    return with_outdoor_greetings(villager_room_messages(police_outside_messages(store_upper_messages(town_messages()))),
                                  TOWN_GREETING)


# ---- the shop grows (stage "shop_renewal") -------------------------------------
# The town disc with the shop-level manager among the town's controllers
# (made with the scene, before the structure manager makes the buildings
# from the item layer, so a renewal due as she arrives is the building
# made), and the shop's leaflets in the letter archives: the renewal leaflets (handbills
# 24-26, the eve of the renewal day in free strings 0-2) and those of the
# appointed day (27-29), each a line of its own so that a card shows which
# was sent.
SHOP_LEVEL_PROFILE = 41
# The manager finds the shop by its block's kind: a card's block takes the
# shop's block type from the combination word SHOP_RENEWAL_COMBI (the plain
# ground and layout of the town's other blocks), as the police box's does.
SHOP_RENEWAL_COMBI = 0xD9
SHOP_RENEWAL_LEAFLETS = {
    24: b"Closed on " + make_msg_archive.code("FREE_STR", 0) + b" " + make_msg_archive.code("FREE_STR", 1) +
        b": we grow to a corner shop!",
    25: b"Closed on " + make_msg_archive.code("FREE_STR", 0) + b" " + make_msg_archive.code("FREE_STR", 1) +
        b": we grow to a supermarket!",
    26: b"Closed on " + make_msg_archive.code("FREE_STR", 0) + b" " + make_msg_archive.code("FREE_STR", 1) +
        b": we grow to a store!",
    27: b"Our corner shop is open!",
    28: b"Our supermarket is open!",
    29: b"Our store is open!",
}
SHOP_LEAFLET_HEADER = b"Dear " + make_msg_archive.code("NAME_POS") + b","
SHOP_LEAFLET_FOOTER = b"The shop"


def with_shop_level_manager(objs):
    out = []
    for name, data, fields in objs:
        if name == "data_combi_table":
            data = with_combination(data, SHOP_RENEWAL_COMBI, SHOP_TYPE)
        elif name == "test_fd_npc_land_ctrl_actor":
            data = controls_with(data, SHOP_LEVEL_PROFILE)
        out.append((name, data, fields))
    return out


def shop_renewal_files(res, extra):
    """The town disc's files with the shop's leaflets added to the letters'
    header, body and footer archives."""
    res, extra = town_files(res, extra)
    letters = make_msg_archive.letters()
    parts = {"mail.bin": SHOP_LEAFLET_HEADER, "mailb.bin": SHOP_LEAFLET_FOOTER}
    archives = {}
    for name, texts in (("mail.bin", letters["mail.bin"]), ("maila.bin", letters["maila.bin"]),
                        ("mailb.bin", letters["mailb.bin"])):
        texts = dict(texts)
        for number, body in SHOP_RENEWAL_LEAFLETS.items():
            texts[number] = parts.get(name, body)
        archives[name] = make_msg_archive.archive(texts)
    return [(name, archives.get(name, data)) for name, data in res], extra


def shop_renewal_objects(objs):
    return with_shop_level_manager(town_building_objects(objs))


# ---- the tailor's (stage "tailor") ----------------------------------------------
# The town's disc with the room behind the tailor's door (scene 46): one
# flat floor (the post office's ground) through the scene's combination
# word and a layout of its own, whose south wall holds the counter sister's
# exit item (0x4081: facing it, she says goodbye and sends the player out).
# The counter sister stands on the shop floor north of the door, with the
# indoor villager control among the controllers. Her lines: the greeting at
# the door; the shop menu (the answer read at its signal, order (4, 9));
# the test disc's message format cannot continue by answer, so the menu goes on to the
# link's question whatever is answered, and that to a "hold on" line whose
# signal starts the link; with no handheld answering, the failure line
# offers the menu again. With both slots able to keep designs she asks
# which card; the card files' question lists what the talk loads into the
# choice window; when the card overlay closes she keeps the designs (the
# town and the design file saved) and says goodbye.
TAILOR_SCENE, TAILOR_COMBI, TAILOR_LAYOUT, TAILOR_GROUND = 46, 0x11F, 219, 14
TAILOR_PROFILE, TAILOR_NPC = 137, 0xD070
TAILOR_ENTRY = (160, 0, 300)
TAILOR_SISTER_PLACE = (200, 0, 220)
TAILOR_EXIT_UNITS = [(x, 9) for x in range(3, 7)]
TAILOR_GREETING, TAILOR_BYE, TAILOR_MENU, TAILOR_MENU_AGAIN = 12241, 12243, 12244, 12293
TAILOR_LINK, TAILOR_HOLD = 12245, 12246
TAILOR_NO_HANDHELD, TAILOR_SLOTS, TAILOR_FILES, TAILOR_CARD_DONE = 12296, 12269, 12294, 12272
TAILOR_KEEP = 12295
TAILOR_MENU_CHOICES = {220: b"Design", 221: b"Card", 222: b"Fashion", 223: b"Story", 224: b"Link", 225: b"Nothing"}
TAILOR_LINK_CHOICES = {226: b"Send", 227: b"Receive", 228: b"Card read", 229: b"Reader", 230: b"Back"}
TAILOR_SLOT_CHOICES = {231: b"Slot A", 232: b"Slot B"}
# The card files' choice strings: files 1-5, a new file (41 is "Quit").
TAILOR_FILE_CHOICES = {625: b"File 1", 626: b"File 2", 627: b"File 3", 628: b"File 4", 629: b"File 5",
                       630: b"New file"}
TAILOR_TEXTS = {
    TAILOR_GREETING: b"Welcome, dear!",
    TAILOR_BYE: b"Do come again!",
    TAILOR_MENU: b"What can I do?",
    TAILOR_LINK: b"Which link?",
    TAILOR_HOLD: b"Hold on a moment.",
    TAILOR_NO_HANDHELD: b"No handheld found.",
    TAILOR_SLOTS: b"Which card, dear?",
    TAILOR_FILES: b"Which file?",
    TAILOR_KEEP: b"I will keep them.",
    TAILOR_CARD_DONE: b"Come again, dear.",
}


def tailor_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = town_messages()

    def asking(text, choices, then):
        return (text + code("ORDER", 4, 9, *u16(1)) + b"".join(code("CHOICE_ADD", *u16(n)) for n in choices) +
                code("SET_CONTINUE", *u16(then)) + code("CHOICE", 255, 0) + code("CONTINUE"))

    for n in (TAILOR_GREETING, TAILOR_BYE):
        texts[n] = TAILOR_TEXTS[n] + code("END")
    for n in (TAILOR_MENU, TAILOR_MENU_AGAIN):
        texts[n] = asking(TAILOR_TEXTS[TAILOR_MENU], sorted(TAILOR_MENU_CHOICES), TAILOR_LINK)
    texts[TAILOR_LINK] = asking(TAILOR_TEXTS[TAILOR_LINK], sorted(TAILOR_LINK_CHOICES), TAILOR_HOLD)
    texts[TAILOR_HOLD] = TAILOR_TEXTS[TAILOR_HOLD] + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    texts[TAILOR_NO_HANDHELD] = asking(TAILOR_TEXTS[TAILOR_NO_HANDHELD], sorted(TAILOR_MENU_CHOICES), TAILOR_LINK)
    texts[TAILOR_SLOTS] = asking(TAILOR_TEXTS[TAILOR_SLOTS], sorted(TAILOR_SLOT_CHOICES), TAILOR_FILES)
    texts[TAILOR_FILES] = (TAILOR_TEXTS[TAILOR_FILES] + code("ORDER", 4, 9, *u16(1)) + code("CHOICE", 255, 0) +
                           code("CONTINUE"))
    texts[TAILOR_KEEP] = TAILOR_TEXTS[TAILOR_KEEP] + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    texts[TAILOR_CARD_DONE] = TAILOR_TEXTS[TAILOR_CARD_DONE] + code("END")
    return texts


def tailor_choices():
    return {**town_choices(), **TAILOR_MENU_CHOICES, **TAILOR_LINK_CHOICES, **TAILOR_SLOT_CHOICES,
            **TAILOR_FILE_CHOICES}


# The tailor's room shows the town's designs on four mannequins and four
# umbrella stands at fixed places (TAILOR_MANNEQUINS, TAILOR_STANDS: x, z).
# The sewing machine at the back (store_data.py).
TAILOR_ROOM_PROFILES = [190, MISIN_PROFILE]
TAILOR_MANNEQUINS = [(x, 100) for x in (180, 220, 260, 300)]
TAILOR_STANDS = [(x, 180) for x in (180, 220, 260, 300)]


def tailor_objects(objs):
    out = []
    for name, data, fields in town_objects(objs):
        if name == "data_combi_table":
            data = bytearray(data)
            struct.pack_into(">HHbx", data, 6 * TAILOR_COMBI, TAILOR_GROUND, TAILOR_LAYOUT, 0)
            data = bytes(data)
        out.append((name, data, fields))
    room = room_scene_objects("NEEDLEWORK", TAILOR_ENTRY, [HOUSE_NPC_CONTROL_PROFILE, HAND_OVER_PROFILE] +
                              TAILOR_ROOM_PROFILES, [(0, 7, 0, (0, 0, 0))])
    actors = struct.pack(">I", 1) + actor_record(TAILOR_PROFILE, TAILOR_SISTER_PLACE) + bytes(16 * (ACTOR_LIST_RECORDS - 1))
    # Left by the sister's exit only: the program's empty door list stays.
    out += [(n, actors, f) if n == "NEEDLEWORK_actor" else (n, d, f) for n, d, f in room if n != "NEEDLEWORK_door"]
    return with_draw_rows(out, [TAILOR_NPC]) + misin_objects()


def tailor_layout_file():
    items = {x + 16 * z: 0x4081 for x, z in TAILOR_EXIT_UNITS}
    return town_layout_file() + make_field_data.layout_record(TAILOR_LAYOUT, items)


# The elder sister sits at her sewing machine at the back of the shop: the
# room's roaming-actor table names her (the birth control among the room's
# controllers makes her there); her think start seats her at x 87, 13 south
# of her unit's centre (TAILOR_ELDER_PLACE: x, z). Her story
# lines are message 12306 + the story table's entry: the town's card
# (make_card_fixture's town_full_tailor) has her talked to on four days
# before today, so today's first talk opens the second chapter's story 9 in
# three lines (hers, the counter sister's, hers), and a later talk the same
# day one of its one-line follow-ups 10-12. A line followed by another is
# read to a button press; the empty page after it gives the signal (order
# (4, 9)) and the continue that hand the talk over; her last line of story
# 9 turns her to the player at its signal. The room's mannequins and
# umbrella stands stand TAILOR_DISPLAY_Y above its floor.
TAILOR_ELDER = 0xD071
TAILOR_ELDER_UNIT = (2, 2)
TAILOR_ELDER_PLACE = (87, 40 * TAILOR_ELDER_UNIT[1] + 20 + 13)
TAILOR_STORY_LINES = [12306 + 9, 12306 + 37, 12306 + 38]
TAILOR_STORY_SPEAKERS = [TAILOR_ELDER, TAILOR_NPC, TAILOR_ELDER]
TAILOR_DISPLAY_Y = 40
TAILOR_STORY_AGAIN = [12306 + 10, 12306 + 11, 12306 + 12]
TAILOR_STORY_TEXTS = {
    12315: b"I sewed for a queen once.",
    12343: b"Sis, not that old tale!",
    12344: b"Hush. It is true, dear.",
    12316: b"The needle knows the way.",
    12317: b"Threads and more threads.",
    12318: b"My eyes are not so good.",
}


def tailor_story_messages(texts):
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    for n, text in TAILOR_STORY_TEXTS.items():
        if n in TAILOR_STORY_LINES[:2]:
            # Read to a button press; the empty page after it hands over.
            texts[n] = text + code("PAGE") + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
        elif n == TAILOR_STORY_LINES[2]:
            texts[n] = text + code("ORDER", 4, 9, *u16(1)) + code("END")
        else:
            texts[n] = text + code("END")
    return texts


def tailor_actable():
    """needlework_actable: the elder sister on her unit of the room's one
    block, then the end mark."""
    elder = struct.pack(">H2xiiBBBxh2xI", TAILOR_ELDER, 0, 0, *TAILOR_ELDER_UNIT, OTHER_ACTOR_KIND, 0, 0)
    end = struct.pack(">H22x", 0xFFFF)
    return elder + end + bytes(24 * (ACTABLE_ENTRIES - 2))


def tailor_story_objects(objs):
    """The tailor's disc with the elder sister in the room: the room's
    roaming-actor table, the birth control that reads it, her draw row."""
    out = []
    for name, data, fields in tailor_objects(objs):
        if name == "NEEDLEWORK_ctrl_actor":
            controls = [HOUSE_NPC_CONTROL_PROFILE, HAND_OVER_PROFILE, BIRTH_CONTROL_PROFILE] + TAILOR_ROOM_PROFILES
            data = struct.pack(">I32h", len(controls), *(controls + [0] * (32 - len(controls))))
        out.append((name, data, fields))
    out.append(("needlework_actable", tailor_actable(), None))
    return with_draw_rows(out, [TAILOR_ELDER])


def tailor_story_texts():
    return tailor_story_messages(tailor_messages())


def with_sold_out_signs(objects_of):
    def transform(objs):
        shops = {name + "_ctrl_actor" for _, name, *_ in TOWN_ROOMS if name.startswith("shop")}
        out = []
        for name, data, fields in objects_of(objs):
            if name in shops:
                count = struct.unpack_from(">I", data)[0]
                names = list(struct.unpack_from(">32h", data, 4))
                names[count] = GOODS_PROFILE
                data = struct.pack(">I32h", count + 1, *names)
            out.append((name, data, fields))
        made = {name for name, _, _ in goods_model_objects()}
        return [o for o in out if o[0] not in made] + goods_model_objects()
    return transform
