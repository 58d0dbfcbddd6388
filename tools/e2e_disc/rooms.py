"""Rooms and their furniture: the player-select room's layout and the
combination table, the floor and the television, the Wobblet and the lamp,
her house's floors, the plain piece and the shops' goods."""
import struct

import disc_models
import make_field_data

from .relocation import FixtureError, HALF, POINTER, RAW, WORD
from .models import GEOMETRY_SHADED, UP_NORMAL, combine_shaded, display_list, rgba5551, stand_in_animation
from .actors import LAMP_LIGHT_PROFILE, room_scene_objects
from .ground import (GROUND_MODEL_GFX, GROUND_PTR_END, GROUND_RECORD_SIZE, GROUND_SEGMENT, GROUND_SIDE, GROUND_UNITS,
    GROUND_UNIT_COLS, PLAIN_LAYOUT, PLAZA_TYPE, RIVER_TYPE, STATION_TYPE, ground_colour, ground_model)
from .scenery import shape_model
from .store_data import CAGE_INDEX, CHEST_INDEX, CLOCK_INDEX, TOY_INDEX, room_kind_objects


# The room stage: the player-select scene (19) makes the room manager and
# the floor and wallpaper actor; its one block's layout (through the block
# combination its field names) holds four one-unit pieces of one furniture
# index, whose profile row the map fills. The scene keeps three pieces, so
# the fourth stays on the layer.
ROOM_PROFILES = [11, 89]
ROOM_COMBI = 0xC1  # the combination word of the player-select field
ROOM_LAYOUT = 193
ROOM_PIECE = 4  # furniture index of the plain pieces
# The console stage: the first built piece is an 8-bit console (its game 1
# cannot load: the disc's "ruvex.arc" lists it, damaged), the second a lamp.
ROOM_CONSOLE = 890
ROOM_LAMP = 355
CONSOLE_FLAG = 0x800
# Row 13 lies south of where the player starts (unit 6, 10), off the paths
# the walk stage takes.
ROOM_PIECE_UNITS = [(3, 13), (5, 13), (7, 13), (9, 13)]
ROOM_PIECE_INDEXES = [ROOM_CONSOLE, ROOM_LAMP, ROOM_PIECE, ROOM_PIECE]
COMBI_TABLE_SIZE = 2214
FTR_INDEX_NUM = 1304
LAYOUT_RECORD_SIZE = 518


# The pitfall stage: scene 19 also makes the bg-item actor, whose clip opens
# and closes pits, and the effect manager.
FIELD_ITEM_PROFILES = [1, 33]


def room_ctrl_actors():
    names = ROOM_PROFILES + FIELD_ITEM_PROFILES
    return struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))


# The combination table and its count in the disc's order; the boot converts
# both itself. The player-select word names ground 0 and layout ROOM_LAYOUT.
# The title demo's town is saved with words up to 0xFD past it: those take
# the plain ground and the empty layout (PLAIN_LAYOUT), and the count covers
# them all. Their type 0 is one no town generation asks for.
FIXED_TOWN_COMBIS = range(ROOM_COMBI + 1, 0x100)


def room_combi_table():
    table = bytearray(COMBI_TABLE_SIZE)
    struct.pack_into(">HHbx", table, 6 * ROOM_COMBI, 0, ROOM_LAYOUT, 0)
    for n in FIXED_TOWN_COMBIS:
        struct.pack_into(">HHbx", table, 6 * n, 0, PLAIN_LAYOUT, 0)
    put_secret_base_combi(table)
    return bytes(table)


# The secret base's field (scene 52) names the table's last combination:
# the plain ground and the empty layout, of type 0 as the fixed town's, so
# that the scene starts without a word past the table.
SECRET_BASE_COMBI = 0x170


def put_secret_base_combi(table):
    struct.pack_into(">HHbx", table, 6 * SECRET_BASE_COMBI, 0, PLAIN_LAYOUT, 0)


def room_combi_count():
    return struct.pack(">I", max(FIXED_TOWN_COMBIS.stop, SECRET_BASE_COMBI + 1))


def room_profile_rows(extra=None):
    """All furniture profile rows, zero but the pieces' ones: height, scale,
    shape 4 (one unit), collision shape 0, no kinds or layer set; the
    console's flags mark it an 8-bit console. `extra`: further pieces'
    indexes with their flags."""
    rows = bytearray(16 * FTR_INDEX_NUM)
    fields = []
    end = 0
    for index, flags in sorted({ROOM_PIECE: 0, ROOM_LAMP: 0, ROOM_CONSOLE: CONSOLE_FLAG, **(extra or {})}.items()):
        at = 16 * index
        struct.pack_into(">ff6BH", rows, at, 40.0, 0.01, 4, 0, 0, 0, 0, 0, flags)
        if at > end:
            fields.append((end, at - end, RAW))
        fields += [(at, 8, WORD), (at + 8, 6, RAW), (at + 14, 2, HALF)]
        end = at + 16
    fields.append((end, len(rows) - end, RAW))
    return bytes(rows), fields


def room_layout_file(indexes=None, units=None):
    """The player-select block's layout record; `indexes` in place of the
    pieces' furniture indexes, `units` of their units."""
    items = {x + 16 * z: (0x1000 if index < 1024 else 0x2000) + 4 * index
             for (x, z), index in zip(units or ROOM_PIECE_UNITS, indexes or ROOM_PIECE_INDEXES)}
    record = make_field_data.layout_record(ROOM_LAYOUT, items)
    assert len(record) == LAYOUT_RECORD_SIZE
    return record


# The title demo's town: its block (3, 1), where the demo player starts
# (unit 6, 4) and walks its square, takes layout DEMO_LAYOUT. Its buildings
# stand in the block's south half, off that path; the title stage finds them
# by their places. Each entry: (unit x, unit z) in the block, item.
DEMO_LAYOUT = 204
DEMO_BLOCK = (3, 1)
DEMO_STRUCTURES = [
    ((4, 12), 0x5804),  # the small shop
    ((8, 12), 0x5000),  # a villager house
    ((11, 12), 0x5808),  # the post office
]


def demo_layout_record():
    items = {x + 16 * z: item for (x, z), item in DEMO_STRUCTURES}
    return make_field_data.layout_record(DEMO_LAYOUT, items)


def demo_structure_places():
    """(item, world x, world z) where each demo building stands: its unit
    centre moved as the building moves itself."""
    moved = {0x5000: (0, 0), 0x5804: (-20, 20), 0x5808: (-20, 20)}
    out = []
    for (x, z), item in DEMO_STRUCTURES:
        dx, dz = moved[item]
        out.append((item, 640 * DEMO_BLOCK[0] + 40 * x + 20 + dx, 640 * DEMO_BLOCK[1] + 40 * z + 20 + dz))
    return out


def layout_file():
    """The field layout file: the player-select block's record, the title
    demo block's and the empty one of plain blocks."""
    return room_layout_file() + demo_layout_record() + make_field_data.layout_record(PLAIN_LAYOUT, {})


def room_objects():
    rows, row_fields = room_profile_rows()
    return [
        ("player_select_ctrl_actor", room_ctrl_actors(), [(0, 4, WORD), (4, 64, HALF)]),
        ("data_combi_table_number", room_combi_count(), None),
        ("data_combi_table", room_combi_table(), None),
        ("aMR_profile_rows", rows, row_fields),
    ]


# ---- the room's floor and a television (stages "room" and "tv") -------------
FLOOR_MODEL = "rom_myhome1_floor_model"
FLOOR_RGB5 = (8, 20, 12)  # red, green, blue of 5 bits: (64, 160, 96) drawn
FLOOR_RECT = (0, 150, 319, 239)  # in the 320 x 240 screen of the lists
TV_INDEX = 78
TV_START_OFF = 0x1000
TV_ON_MODEL = "int_dov_tv01_on_model"
TV_SCREEN_RECT = (200, 40)  # upper left corner of the 32 x 32 screen square
TV_SCREEN_SIZE = 32
# The four pictures of the set, each one flat colour (5 bits a channel).
TV_SCREENS = {"front1": (31, 31, 0), "front2": (0, 0, 31), "front3": (31, 0, 0), "front4": (0, 31, 31)}


def floor_list():
    ulx, uly, lrx, lry = FLOOR_RECT
    colour = rgba5551(FLOOR_RGB5)
    return display_list([
        (0xEF000000 | 0x300000, 0),  # fill cycle
        (0xF7000000, colour << 16 | colour),
        (0xF6000000 | lrx << 14 | lry << 2, ulx << 14 | uly << 2),
    ])


def tv_screen_list():
    """Loads segment 8's 32 x 32 16-bit texture and copies it to the screen
    square (copy cycle: four texels a step, so ds/dx 4 is one a pixel)."""
    size = TV_SCREEN_SIZE
    line = size * 2 // 8
    x, y = TV_SCREEN_RECT
    lrx, lry = x + size - 1, y + size - 1
    return display_list([
        (0xEF000000 | 0x200000, 0),  # copy cycle
        (0xFD000000 | 2 << 19, 0x08000000),  # 16-bit texels at segment 8, loaded as one block
        (0xF5000000 | 2 << 19, 7 << 24),
        (0xF3000000, 7 << 24 | (size * size - 1) << 12 | 2048 // line),
        (0xF5000000 | 2 << 19 | line << 9, 5 << 14 | 5 << 4),
        (0xF2000000, (size - 1) * 4 << 12 | (size - 1) * 4),
        (0xE4000000 | lrx * 4 << 12 | lry * 4, x * 4 << 12 | y * 4),
        (0xE1000000, 0),  # s, t of the upper left corner
        (0xF1000000, 4 * 1024 << 16 | 1024),  # ds/dx, dt/dy
    ])


def tv_screen_texture(rgb5):
    return struct.pack(">H", rgba5551(rgb5)) * (TV_SCREEN_SIZE * TV_SCREEN_SIZE)


def room_floor_objects():
    data, fields = floor_list()
    return [(FLOOR_MODEL, data, fields)]


# The first two pieces of the television's and the Wobblet's rooms are
# furniture of skeletons whose joints, lists and animations lie in the
# program's shared stores (store_data.py): a clock and a chest beside the
# television, a cage and a roly-poly toy beside the Wobblet.
# They stand in the camera's sight as the room starts, either side of where
# the player does (unit 6, 10), off the walk to the third piece.
TV_ROOM_KINDS = (CLOCK_INDEX, CHEST_INDEX)
WOBBLET_ROOM_KINDS = (CAGE_INDEX, TOY_INDEX)
ROOM_KIND_UNITS = [(4, 8), (8, 8)] + ROOM_PIECE_UNITS[2:]


def tv_objects(objs):
    """The room's first pieces a clock and a chest, its third a television
    (switched off when placed), its screen list and its four pictures."""
    rows, row_fields = room_profile_rows({TV_INDEX: TV_START_OFF, **{k: 0 for k in TV_ROOM_KINDS}})
    out = [(name, rows, row_fields) if name == "aMR_profile_rows" else (name, data, fields)
           for name, data, fields in objs]
    data, fields = tv_screen_list()
    out.append((TV_ON_MODEL, data, fields))
    for picture, rgb5 in sorted(TV_SCREENS.items()):
        out.append(("int_dov_tv01_%s_TA_tex_txt" % picture, tv_screen_texture(rgb5), None))
    return out + room_kind_objects(TV_ROOM_KINDS)


def tv_layout_file():
    indexes = list(ROOM_PIECE_INDEXES)
    indexes[:2] = TV_ROOM_KINDS
    indexes[2] = TV_INDEX
    return room_layout_file(indexes, ROOM_KIND_UNITS) + demo_layout_record()


# ---- a Wobblet in the room (stage "wobblet") ----------------------------------
# The room's third piece is Wobblet 364 (the first figure, voice 1). Its
# dance of 129 frames and the resting animation of 9 stand in as the
# animations' frame counts; the map converts numbers only, so the
# animations' tables and the skeleton's joints (pointers) stay empty and
# the figure draws its profile's models.
WOBBLET_INDEX = 364
WOBBLET_FLAG = 0x20
WOBBLET_DANCE = ("cKF_ba_r_int_hnw001", 129)
WOBBLET_REST = ("cKF_ba_r_int_hnw_off", 9)


def wobblet_objects(objs):
    rows, row_fields = room_profile_rows({WOBBLET_INDEX: WOBBLET_FLAG, **{k: 0 for k in WOBBLET_ROOM_KINDS}})
    out = [(name, rows, row_fields) if name == "aMR_profile_rows" else (name, data, fields)
           for name, data, fields in objs]
    for name, frames in (WOBBLET_DANCE, WOBBLET_REST):
        data, fields = stand_in_animation(frames)
        out.append((name, data, fields))
    return out + room_kind_objects(WOBBLET_ROOM_KINDS)


def wobblet_layout_file():
    indexes = list(ROOM_PIECE_INDEXES)
    indexes[:2] = WOBBLET_ROOM_KINDS
    indexes[2] = WOBBLET_INDEX
    return room_layout_file(indexes, ROOM_KIND_UNITS) + demo_layout_record()


# ---- the fossil room's fossils: furniture drawn by the room manager ----------
# The fossil room also makes the room manager, which builds the pieces the
# display record put on the layer (a fossil where one is shown, else its
# stand) and draws each from its profile's models. Every fossil (furniture
# MUSEUM_FOSSIL_FIRST_INDEX + i) has a profile row of one unit marked as a
# fossil; the stands have none and stay on the layer unbuilt (the room's
# walks cross their units). Each fossil's first opaque list is one box the
# colour of bone, in the room the program keeps for the disc's furniture
# models, linked by pointer records: the model table's entry to the list,
# the list's vertex load to its vertices.
MUSEUM_FOSSIL_FIRST_INDEX, MUSEUM_FOSSIL_COUNT = 971, 25
MUSEUM_FOSSIL_FLAG = 0x400
MUSEUM_FOSSIL_COLOUR = (235, 225, 195)
MUSEUM_FOSSIL_BOX = ((-1400, 0, -1000), (1400, 2600, 1000))
MUSEUM_FOSSIL_SCALE = 0.01
# Where fossil 0 stands: unit 37 of the room's block (its place in the
# display record's fossil layout), on the floor.
MUSEUM_FOSSIL_UNIT = 37
FTR_MODELS_ENTRY = 32  # four list pointers
FTR_MODEL_STORE, FTR_MODEL_STORE_V = 1024, 512


def museum_fossil_place(unit=MUSEUM_FOSSIL_UNIT):
    """The middle of a fossil's box in the world, standing at `unit`."""
    height = (MUSEUM_FOSSIL_BOX[1][1] - MUSEUM_FOSSIL_BOX[0][1]) * MUSEUM_FOSSIL_SCALE
    return (40.0 * (unit % 16) + 20.0, height / 2, 40.0 * (unit // 16) + 20.0)


def museum_fossil_rows():
    """The furniture profile rows with the fossils' beside the room pieces'."""
    rows, fields = room_profile_rows({MUSEUM_FOSSIL_FIRST_INDEX + i: MUSEUM_FOSSIL_FLAG
                                      for i in range(MUSEUM_FOSSIL_COUNT)})
    return rows, fields


def museum_fossil_model_objects():
    store = "aMR_ftr_model_store"
    model, model_fields, vertices, vertex_fields = shape_model([(MUSEUM_FOSSIL_BOX[0], MUSEUM_FOSSIL_BOX[1],
                                                                 MUSEUM_FOSSIL_COLOUR)])
    model_fields = list(model_fields) + [(8, 8, POINTER, (store + "_v", 0))]
    model += bytes(16 * FTR_MODEL_STORE - len(model))
    vertices += bytes(16 * FTR_MODEL_STORE_V - len(vertices))
    table = bytes(FTR_MODELS_ENTRY * FTR_INDEX_NUM)
    table_fields = [(FTR_MODELS_ENTRY * (MUSEUM_FOSSIL_FIRST_INDEX + i), 8, POINTER, (store, 0))
                    for i in range(MUSEUM_FOSSIL_COUNT)]
    return [("aMR_ftr_model_table", table, table_fields),
            (store, model, model_fields),
            (store + "_v", vertices, vertex_fields)]


# ---- the lamp stage: the player-select room (scene 19) with its lamp ------------
# The room also keeps the lamp-light actor, whose switch follows the clock:
# the stage turns the clock to 18:00 and the lamp comes on.
def lamp_objects(objs):
    names = ROOM_PROFILES + FIELD_ITEM_PROFILES + [LAMP_LIGHT_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    return [(name, controls, fields) if name == "player_select_ctrl_actor" else (name, data, fields)
            for name, data, fields in objs]


# ---- room sunshine: the window's patches on the floor (stage "sunshine") --------
# The errand's town and first shop (scene 9, a room lit through its
# windows), whose floor keeps the plain room-sunshine kind's two actors
# beside the shop owner: the left patch (argument 0) west of the shop's
# middle and the right (argument 1) east of it. Each floor patch list loads
# a flat quad lying on the floor from the block whose address the program
# keeps, and draws it in a colour of its own; the mode and shine lists only
# end. The patch's length along x is the actor's scale x, which follows
# the clock.
SUNSHINE_PROFILE = 6
SUNSHINE_PLACES = ((100, 0, 260), (220, 0, 260))  # left, right
SUNSHINE_COLOUR = (250, 120, 250)
SUNSHINE_PATCH = (20, 16)  # half length along x (at scale 1), half depth


# ---- her house's floors (stage "house_floors") ----------------------------------
# The town disc grows the rooms of ANNA's house at its size 3 with a
# basement (make_card_fixture.py's town_full_floors): the ground floor
# (scene 40), the upper floor (41) and the basement (45). The game lays each
# floor's walls, opening and stairs from the house record's layer 0 and
# names each floor's collision set by the house (ground records 288, 284
# and 289 here); the disc gives each of those a floor in a colour of its own
# (so a shot shows which floor she stands on) and a slope on the unit before
# each stair item, where the game lets the stairs take her (not from flat
# ground). Each floor's door list leads to the floors its stairs name: the
# ground floor's first stairs (item 0x4000, east) down to the basement, its
# second (0x4001, west) up to the upper floor; each of the others' back to
# the ground floor, where she stands a unit away from the stairs she came
# by. The room manager, the floor and wallpaper actor and the lamp light
# run each floor.
HOUSE_FLOOR_SCENES = {40: "player_room_ll1", 41: "player_room_ll2", 45: "p_room_bm_ll1"}
# (collision set, floor block type: its colour, slope units)
HOUSE_FLOOR_GROUNDS = {40: (288, PLAZA_TYPE, [(1, 8), (8, 8)]),
                       41: (284, STATION_TYPE, [(0, 6)]),
                       45: (289, RIVER_TYPE, [(8, 8)])}
HOUSE_ENTRY = (200, 0, 380)            # the game's own door record for a size-3 house
HOUSE_FROM_UPPER = (100, 0, 300)       # ground floor, east of the west stairs
HOUSE_FROM_BASEMENT = (300, 0, 300)    # ground floor, west of the east stairs
HOUSE_UPPER_ARRIVAL = (100, 0, 220)    # upper floor, north-east of its stairs
HOUSE_BASEMENT_ARRIVAL = (300, 0, 300)  # basement, west of its stairs
HOUSE_FLOOR_DOORS = {
    40: [(0, 45, 0, HOUSE_BASEMENT_ARRIVAL), (1, 41, 0, HOUSE_UPPER_ARRIVAL)],
    41: [(0, 40, 0, HOUSE_FROM_UPPER)],
    45: [(0, 40, 0, HOUSE_FROM_BASEMENT)],
}
# A slope: its south corners one step (10 units) above its north ones.
HOUSE_STAIR_SLOPE = (1 << 16) | (1 << 11)
# The field of the ground floor of sizes 2 and 3 names this combination: it
# takes the empty layout (the game replaces the ground by the floor's
# collision set), so that the field's block is made at all.
HOUSE_GROUND_FLOOR_COMBI = 0x12


def house_floor_ground_records(data, fields):
    """data_bgd with each floor's collision set: flat units, and the slope
    before each stair item."""
    data = bytearray(data)
    for ground, _, slopes in HOUSE_FLOOR_GROUNDS.values():
        at = ground * GROUND_RECORD_SIZE
        cols = at + GROUND_UNIT_COLS
        for ux, uz in slopes:
            struct.pack_into(">I", data, cols + 4 * (uz * 16 + ux), HOUSE_STAIR_SLOPE)
        tail = cols + 4 * GROUND_UNITS
        rest = at + GROUND_PTR_END + 4
        fields = [f for f in fields if f[0] != rest] + [
            (rest, cols - rest, RAW), (cols, 4 * GROUND_UNITS, WORD), (tail, at + GROUND_RECORD_SIZE - tail, RAW)]
    return bytes(data), fields


# The ground floor, the room of her house's light switch, is drawn under
# the room's lights: its colour times their shade on its up-facing
# normals, so the switch's light shows on it.
HOUSE_SHADED_GROUND = 288


def shaded_ground_model(block_type):
    model = disc_models.Model(GROUND_SEGMENT, GROUND_MODEL_GFX)
    for command in (disc_models.PIPE_SYNC, combine_shaded(), GEOMETRY_SHADED,
                    disc_models.set_prim(ground_colour(block_type))):
        model.command(*command)
    corners = [(0, 0, 0), (GROUND_SIDE, 0, 0), (GROUND_SIDE, 0, GROUND_SIDE), (0, 0, GROUND_SIDE)]
    model.quad(corners)
    model.vertices[-4:] = [disc_models.vertex(*c, UP_NORMAL) for c in corners]
    return model.data()


def house_floor_models(data, fields):
    """mFM_ground_model with each floor's collision set drawn as a square in
    its floor's colour."""
    data = bytearray(data)
    size = GROUND_MODEL_GFX * 16
    for ground, block_type, _ in HOUSE_FLOOR_GROUNDS.values():
        body, model_fields = (shaded_ground_model(block_type) if ground == HOUSE_SHADED_GROUND else
                              ground_model(block_type))
        data[ground * size:(ground + 1) * size] = body
        fields = [f for f in fields if not ground * size <= f[0] < (ground + 1) * size]
        fields = fields + [(ground * size + f[0],) + tuple(f[1:]) for f in model_fields]
    return bytes(data), fields


def house_floor_objects(objects_of):
    def transform(objs):
        out = []
        for name, data, fields in objects_of(objs):
            if name == "data_bgd":
                data, fields = house_floor_ground_records(data, fields)
            elif name == "data_combi_table":
                data = bytearray(data)
                struct.pack_into(">HHbx", data, 6 * HOUSE_GROUND_FLOOR_COMBI, 0, PLAIN_LAYOUT, 0)
                data = bytes(data)
            elif name == "mFM_ground_model":
                data, fields = house_floor_models(data, fields)
            out.append((name, data, fields))
        controls = [LAMP_LIGHT_PROFILE] + ROOM_PROFILES
        rooms = []
        for scene, name in HOUSE_FLOOR_SCENES.items():
            rooms += room_scene_objects(name, HOUSE_ENTRY, controls, HOUSE_FLOOR_DOORS[scene])
        names = {name for name, _, _ in rooms}
        return [o for o in out if o[0] not in names] + rooms
    return transform


# ---- the plain piece of furniture drawn (stage "house_floors") ---------------
# The plain piece (furniture ROOM_PIECE, item 0x1010) that "house_floors" puts
# down in her room, and that stands in a villager's room and on the store's
# upper floor, gets a model of its own: one box in a colour of its own, linked
# into the furniture model table as the fossils' boxes are, so the room
# manager draws it with its profile's scale where the item layer puts it.
ROOM_PIECE_COLOUR = (150, 50, 200)
ROOM_PIECE_BOX = ((-1500, 0, -1500), (1500, 2400, 1500))
ROOM_PIECE_SCALE = 0.01


def room_piece_place(unit_x, unit_z):
    """The middle of the piece's box in the world, standing on the unit of
    a room's block."""
    height = (ROOM_PIECE_BOX[1][1] - ROOM_PIECE_BOX[0][1]) * ROOM_PIECE_SCALE
    return (40.0 * unit_x + 20.0, height / 2, 40.0 * unit_z + 20.0)


def room_piece_model_objects():
    store = "aMR_ftr_model_store"
    model, model_fields, vertices, vertex_fields = shape_model([(ROOM_PIECE_BOX[0], ROOM_PIECE_BOX[1],
                                                                 ROOM_PIECE_COLOUR)])
    model_fields = list(model_fields) + [(8, 8, POINTER, (store + "_v", 0))]
    model += bytes(16 * FTR_MODEL_STORE - len(model))
    vertices += bytes(16 * FTR_MODEL_STORE_V - len(vertices))
    table = bytes(FTR_MODELS_ENTRY * FTR_INDEX_NUM)
    table_fields = [(FTR_MODELS_ENTRY * ROOM_PIECE, 8, POINTER, (store, 0))]
    return [("aMR_ftr_model_table", table, table_fields),
            (store, model, model_fields),
            (store + "_v", vertices, vertex_fields)]


def with_room_piece_model(objects_of):
    def transform(objs):
        made = {name for name, _, _ in room_piece_model_objects()}
        return [o for o in objects_of(objs) if o[0] not in made] + room_piece_model_objects()
    return transform


# The shops' goods drawn ("shop_sizes", "shop_store"): each shop floor also
# makes the goods display, which draws the items of the room's grid that
# have a goods model. The disc gives the sold-out sign, the net the stages
# buy and the carpet beside it on sale (the goods display's model numbers
# SOLD_OUT_MODEL, NET_MODEL, CARPET_MODEL) one box each in a colour of its
# own, linked into the goods model table by pointer records as the
# furniture's are; the other goods kinds have no model on the test disc.
GOODS_PROFILE = 53
SOLD_OUT_MODEL, NET_MODEL, CARPET_MODEL = 1, 6, 2
GOODS_MODEL_NUM, GOODS_MODEL_ENTRY = 88, 32   # four list pointers each
GOODS_MODEL_STORE, GOODS_MODEL_STORE_V = 256, 64
SOLD_OUT_COLOUR = (20, 150, 90)
SOLD_OUT_BOX = ((-1200, 0, -1200), (1200, 2000, 1200))
NET_COLOUR = (0, 40, 255)
NET_BOX = ((-800, 0, -800), (800, 1400, 800))
CARPET_COLOUR = (120, 255, 255)
CARPET_BOX = ((-1200, 0, -600), (1200, 1000, 600))
SOLD_OUT_SCALE = GOODS_SCALE = 0.01
GOODS_MODELS = {SOLD_OUT_MODEL: (SOLD_OUT_BOX, SOLD_OUT_COLOUR), NET_MODEL: (NET_BOX, NET_COLOUR),
                CARPET_MODEL: (CARPET_BOX, CARPET_COLOUR)}


def sold_out_place(x, z, y=0.0):
    """The middle of a sold-out sign's box standing at world x, z."""
    return (float(x), y + (SOLD_OUT_BOX[1][1] - SOLD_OUT_BOX[0][1]) * SOLD_OUT_SCALE / 2, float(z))


def goods_model_objects():
    """The goods model table with each of GOODS_MODELS' first opaque list
    linked to its shape in the store, the shapes one after another."""
    store = "aSG_model_store"
    model, model_fields, vertices, vertex_fields, table_fields = b"", [], b"", [], []
    for number, (box, colour) in sorted(GOODS_MODELS.items()):
        m, mf, v, vf = shape_model([(box[0], box[1], colour)])
        model_fields += [(len(model) + at, n, kind) for at, n, kind in mf]
        model_fields.append((len(model) + 8, 8, POINTER, (store + "_v", len(vertices))))
        vertex_fields += [(len(vertices) + at, n, kind) for at, n, kind in vf]
        table_fields.append((GOODS_MODEL_ENTRY * number, 8, POINTER, (store, len(model))))
        model, vertices = model + m, vertices + v
    if len(model) > 16 * GOODS_MODEL_STORE or len(vertices) > 16 * GOODS_MODEL_STORE_V:
        raise FixtureError("the goods models outgrow their store")
    model += bytes(16 * GOODS_MODEL_STORE - len(model))
    vertices += bytes(16 * GOODS_MODEL_STORE_V - len(vertices))
    table = bytes(GOODS_MODEL_ENTRY * GOODS_MODEL_NUM)
    return [("aSG_model_table", table, table_fields),
            (store, model, model_fields),
            (store + "_v", vertices, vertex_fields)]
