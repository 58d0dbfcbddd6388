"""Ground and the town's blocks: block types and combinations, the ground
records and their models by block kind, the landmarks, and the river's and
the sea's units."""
import struct

import disc_models

from .relocation import HALF, RAW, WORD


# The new game's disc and on from the house guide's call: his lines on the
# tour, at the houses and at the payment, whose cue (order (4, 9) = 1)
# closes the window for the inventory's hand-over.
# The station plaza (block type 14, south of the station) takes its own
# combination and layout: the four player houses in two pairs either side
# of the road the guide leads down (x 2240), doors on the road's side. Each entry:
# (unit x, unit z) in the block, item.
PLAZA_TYPE = 14
# The station's block above it gets a combination of its own too, with a
# layout of its own (the villagers' plots there, below).
STATION_TYPE = 11


# The shop's railway block (west or east of the station, as the town's
# random layout puts it) takes a combination and a layout of its own: the
# first shop stands in the block's middle.
SHOP_TYPE = 65


# Every other block type of the town gets a plain combination too (the
# plain ground, an empty layout), so that no block of the town is left
# empty: she can walk from any block into the next and back.
PLAIN_TYPES = range(1, 111)
PLAIN_COMBI_FIRST = 1
PLAIN_LAYOUT = 208


# The shop floor's ground (the first shop's own ground number): one ground
# record numbered so, the others left as the program has them (zero: ground
# 0). Its display lists and collision stay empty: a flat floor.
SHOP_FLOOR_GROUND = 248
GROUND_RECORDS = 294
GROUND_RECORD_SIZE = 1096  # the program's record: number, three pointers, counts, 256 words, sound sources


def shop_ground_records():
    """data_bgd: the town's ground records, the shop floor's among them."""
    return town_ground_records()


# ---- scenery: the town's ground, one flat colour by block kind ----------------
# Every ground record is numbered by its place, so that record n holds
# ground n (the shop floor's SHOP_FLOOR_GROUND among them; ground 0, the
# rooms', stays without a model). Each record's display-list pointer is the
# program's own and names its model in mFM_ground_model: the disc writes the
# record's other bytes around it, and the model's bytes whole. The town's
# combinations take a ground of their block type (town_ground, and the
# landmark grounds), and that ground's model is one square over the block
# in the colour of the type's kind: a player sees where the river, the cliffs, the sea, the railway and
# the plaza lie. Ground models are in 1/16 world units.
GROUND_MODEL_GFX = 32
GROUND_SEGMENT = 10
GROUND_SIDE = 16 * 640
GROUND_PTR_AT, GROUND_PTR_END = 8, 32  # the three pointers of a record
TOWN_GROUND_TYPES = range(1, 111)
# Ground numbers the town generation treats apart: the sea below a block
# takes the combination of a ground these map to, and the landmarks'.
SPECIAL_GROUNDS = set(range(80, 87)) | set(range(120, 170)) | {102, 108, 231, 237, SHOP_FLOOR_GROUND}
# A new town has one of four landmark blocks, each a block type's
# combination with a ground of its own: when the generated town has none,
# one block of the drawn type takes that ground's combination. The new
# game's and the first day's discs hold one combination each (at
# LANDMARK_COMBI_FIRST on), so that the town generation finds it and a new
# game starts without a warning.
LANDMARK_GROUNDS = [(65, 237), (67, 231), (68, 102), (84, 108)]  # (block type, ground)
LANDMARK_COMBI_FIRST = 0xB0


def town_ground(block_type):
    """The ground of a town block type: the type's place among the ground
    numbers from 1 that the generation does not treat apart."""
    free = [n for n in range(1, GROUND_RECORDS) if n not in SPECIAL_GROUNDS]
    return free[block_type - 1] if block_type > 0 else free[len(TOWN_GROUND_TYPES)]


def put_landmark_combis(table, layouts=None):
    """The landmark grounds' combinations, each with the plain layout or
    the one `layouts` gives its block type."""
    for i, (block_type, ground) in enumerate(LANDMARK_GROUNDS):
        layout = (layouts or {}).get(block_type, PLAIN_LAYOUT)
        struct.pack_into(">HHbx", table, 6 * (LANDMARK_COMBI_FIRST + i), ground, layout, block_type)


def town_grounds():
    """{ground number: block type} of every ground the town's blocks show."""
    out = {town_ground(t): t for t in TOWN_GROUND_TYPES}
    out[town_ground(0)] = 0
    out.update({ground: t for t, ground in LANDMARK_GROUNDS})
    return out


# Each colour has a channel of 130 or more and one of 100 or less, so that
# no ground passes for the texts' white or dark ink in the text checks, and
# any two lie more than 48 apart in some channel. The border's lies on the
# palettes' 5-bit steps: its ground draws through a palette (store_shapes.py).
GROUND_KIND_COLOURS = {
    "grass": (72, 152, 56), "border": (41, 214, 123), "plaza": (140, 220, 40), "station": (170, 160, 96),
    "shop": (230, 110, 40), "cliff": (150, 100, 50), "river": (40, 110, 200), "sea": (220, 200, 96),
}


def ground_kind(block_type):
    """The kind of ground a block type shows (its family in the town's
    block types)."""
    t = block_type
    if t in (0, 2, 3, 4, 5, 6, 7, 8, 76, 9, 10, 61, 62, 78, 79):
        return "border"
    if t == PLAZA_TYPE:
        return "plaza"
    if t in (11, 12, 13):
        return "station"
    if t in (65, 66, 67, 68):
        return "shop"
    if 15 <= t <= 38 or 54 <= t <= 60 or 87 <= t <= 93 or 105 <= t <= 107:
        return "cliff"
    if 40 <= t <= 53 or 69 <= t <= 75:
        return "river"
    if t in (63, 64, 80, 81, 82, 84, 85, 86) or 94 <= t <= 104:
        return "sea"
    return "grass"


def ground_colour(block_type):
    return GROUND_KIND_COLOURS[ground_kind(block_type)]


def town_ground_records():
    """data_bgd: record n numbered n, its pointers left to the program."""
    record = GROUND_RECORD_SIZE
    data = bytearray(record * GROUND_RECORDS)
    fields = []
    for n in range(GROUND_RECORDS):
        at = n * record
        struct.pack_into(">H", data, at, n)
        fields += [(at, 2, HALF), (at + 2, GROUND_PTR_AT - 2, RAW), (at + GROUND_PTR_END, 4, RAW),
                   (at + GROUND_PTR_END + 4, record - GROUND_PTR_END - 4, RAW)]
    return bytes(data), fields


def ground_model(block_type):
    """One square over the block at ground height, in the type's colour
    (the border's through the ground's palette, store_shapes.py)."""
    corners = [(0, 0, 0), (GROUND_SIDE, 0, 0), (GROUND_SIDE, 0, GROUND_SIDE), (0, 0, GROUND_SIDE)]
    if ground_kind(block_type) == "border":
        from .store_shapes import palette_ground_model
        return palette_ground_model(GROUND_SEGMENT, GROUND_MODEL_GFX, corners)
    model = disc_models.Model(GROUND_SEGMENT, GROUND_MODEL_GFX)
    model.colour(ground_colour(block_type))
    model.quad(corners)
    return model.data()


def town_ground_models():
    """mFM_ground_model: the town types' models; the others keep the
    program's empty lists (only the town's models are written)."""
    size = GROUND_MODEL_GFX * 16
    data = bytearray(size * GROUND_RECORDS)
    fields = []
    for n in range(GROUND_RECORDS):
        data[n * size:n * size + 16] = disc_models.gfx(*disc_models.END)
    for n, block_type in sorted(town_grounds().items()):
        body, model_fields = ground_model(block_type)
        data[n * size:(n + 1) * size] = body
        fields += [(n * size + f[0],) + tuple(f[1:]) for f in model_fields]
    return bytes(data), fields


def with_combination(table, combi, block_type):
    """The block-combination table with row `combi` made plain ground and
    the plain layout, of the given block type."""
    data = bytearray(table)
    struct.pack_into(">HHbx", data, 6 * combi, town_ground(0), PLAIN_LAYOUT, block_type)
    return bytes(data)


# The card's town (make_card_fixture.py's fishing_town) names RIVER_COMBI
# for the block east of ANNA's door: a river block whose ground keeps a band
# of water units (RIVER_COLUMNS, every row) down its middle, so that the
# fish spawner finds the units a shadow starts on and the rod's cast lands on
# water. The town scene's controllers are the title demo's (the set manager,
# the fish-shadow and insect managers among them), the background-effect
# actor and the fishing float.
RIVER_COMBI = 0xC8
RIVER_TYPE = 40
RIVER_WATER = 12           # a river unit's attribute
RIVER_COLUMNS = range(4, 12)
GROUND_UNIT_COLS = 44      # the unit words' place in a ground record
GROUND_UNITS = 256


def river_ground_records():
    """data_bgd with the river ground's water units; its other records as
    town_ground_records gives them."""
    data, fields = town_ground_records()
    data = bytearray(data)
    at = town_ground(RIVER_TYPE) * GROUND_RECORD_SIZE
    cols = at + GROUND_UNIT_COLS
    for uz in range(16):
        for ux in RIVER_COLUMNS:
            struct.pack_into(">I", data, cols + 4 * (uz * 16 + ux), RIVER_WATER << 26)
    tail = cols + 4 * GROUND_UNITS
    rest = at + GROUND_PTR_END + 4
    fields = [f for f in fields if f[0] != rest] + [
        (rest, cols - rest, RAW), (cols, 4 * GROUND_UNITS, WORD), (tail, at + GROUND_RECORD_SIZE - tail, RAW)]
    return bytes(data), fields


# The fishing disc's town (its controllers, creatures and rigged player) with
# the boat's pier, the sea and the island: make_card_fixture.py's island_town
# names DOCK_COMBI for the town's south-east block, SEA_COMBI for the sea
# south of it and ISLAND_COMBIS for the island's two blocks (the island
# types' combinations of ground variant 0, which the boat trip looks up by
# ground and type). Each keeps water units (WATER_UNITS) where a boat lies:
# a boat floats on the water under its unit. The boatman and the island
# villager wear the people's box; the boatman's talks, calls and songs
# and the island villager's greetings are the texts below.
DOCK_COMBI, SEA_COMBI = 0xC9, 0xCA
DOCK_TYPE, SEA_TYPE = 100, 94
SEA_WATER = 24             # a sea unit's attribute
WATER_UNITS = [(None, [(5, 10)]), ("sea", [(x, z) for z in range(16) for x in range(16)]),
               (0x70, [(11, 5)])]


def island_ground_records():
    data, fields = river_ground_records()
    data = bytearray(data)
    for ground, units in WATER_UNITS:
        ground = town_ground(DOCK_TYPE) if ground is None else town_ground(SEA_TYPE) if ground == "sea" else ground
        at = ground * GROUND_RECORD_SIZE
        cols = at + GROUND_UNIT_COLS
        for ux, uz in units:
            struct.pack_into(">I", data, cols + 4 * (uz * 16 + ux), SEA_WATER << 26)
        tail = cols + 4 * GROUND_UNITS
        rest = at + GROUND_PTR_END + 4
        fields = [f for f in fields if f[0] != rest] + [
            (rest, cols - rest, RAW), (cols, 4 * GROUND_UNITS, WORD), (tail, at + GROUND_RECORD_SIZE - tail, RAW)]
    return bytes(data), fields
