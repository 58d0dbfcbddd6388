"""The snow hut's room (scene 31) on the New Year's Eve disc (stage
"countdown"): the sights disc whose town's snow hut leads into its room.
The room is one block of the combination word the scene names, its ground
the rooms' own (no model: the room's lists draw its floor and walls), its
layout the way back out (the return door along the row south of where she
comes in). The room's controllers make the room's actor, which draws the
room, its candles and its fire; its actor list stands the cloth mural in
the room's south-east, free of the walls: the camera, 180 above her and
260 south, sees all four rows of panels only from 150 to 240 away (the
test disc's panels hang below the height the mural keeps). The mural's
panels show the first sixteen cloths of the disc's cloth archive, each a
colour of its own."""
import struct

import make_field_data

from .actors import ACTOR_LIST_RECORDS, actor_record, room_scene_objects
from .relocation import HALF, WORD
from .rooms import layout_file
from .events import sights_objects

# The room's block: the combination word scene 31 names, and a layout
# number no other block uses.
SNOW_ROOM_COMBI, SNOW_ROOM_LAYOUT = 0xEF, 213
# Where the hut's door puts her, facing north.
SNOW_ROOM_ENTRY = (160, 0, 300)
SNOW_ROOM_EXIT_ROW = 9
KAMAKURA_INDOOR_PROFILE, MURAL_PROFILE = 131, 193
# The mural's place: its top left panel's centre line (the actor keeps its
# height at 140 itself), 60 north of her way in and the way out.
MURAL_PLACE = (204, 0, 250)

# The cloth archive: cloth n's 32 x 32 picture of four-bit indexes and its
# palette of sixteen colours. Every texel is index 1, whose colour is the
# cloth's own; index 0 is a grey no cloth has, so a panel whose picture was
# not loaded shows grey.
CLOTHS, CLOTH_TEXTURE, CLOTH_PALETTE = 256, 512, 32
CLOTH_UNLOADED = (96, 96, 96)
# Sixteen colours on the palettes' 5-bit steps, each at least 120 apart
# from the others in some channel and from the room's wall, floor and fire.
MURAL_CLOTH_COLOURS = [
    (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 0, 255),
    (0, 255, 255), (132, 0, 0), (0, 132, 0), (0, 0, 132),
    (132, 0, 255), (0, 132, 255), (255, 0, 132), (132, 255, 0),
    (0, 255, 132), (132, 132, 0), (0, 132, 132), (132, 0, 132),
]


def rgb5a3(rgb):
    r, g, b = (c >> 3 for c in rgb)
    return 0x8000 | r << 10 | g << 5 | b


def cloth_colour(n):
    return MURAL_CLOTH_COLOURS[n] if n < len(MURAL_CLOTH_COLOURS) else CLOTH_UNLOADED


def cloth_archive():
    """(tex_boy.bin, pallet_boy.bin): every cloth's picture and palette."""
    textures = bytes([0x11]) * (CLOTH_TEXTURE * CLOTHS)
    palettes = b"".join(struct.pack(">16H", rgb5a3(CLOTH_UNLOADED), rgb5a3(cloth_colour(n)), *[0] * 14)
                        for n in range(CLOTHS))
    return textures, palettes


def snow_room_files(res, extra):
    textures, palettes = cloth_archive()
    res = [(name, data) for name, data in res if name not in ("tex_boy.bin", "pallet_boy.bin")]
    return res + [("pallet_boy.bin", palettes), ("tex_boy.bin", textures)], extra


def snow_room_layout_file():
    ex, ez = SNOW_ROOM_ENTRY[0] // 40, SNOW_ROOM_ENTRY[2] // 40
    exit_units = {x + 16 * SNOW_ROOM_EXIT_ROW: 0x4080 for x in range(ex - 2, ex + 3)}
    return layout_file() + make_field_data.layout_record(SNOW_ROOM_LAYOUT, exit_units)


def snow_room_objects(objs):
    out = []
    for name, data, fields in sights_objects(objs):
        if name == "data_combi_table":
            table = bytearray(data)
            struct.pack_into(">HHbx", table, 6 * SNOW_ROOM_COMBI, 0, SNOW_ROOM_LAYOUT, 0)
            data = bytes(table)
        out.append((name, data, fields))
    room = room_scene_objects("kamakura", SNOW_ROOM_ENTRY, [KAMAKURA_INDOOR_PROFILE], [(0, 7, 0, (0, 0, 0))])
    actors = struct.pack(">I", 1) + actor_record(MURAL_PROFILE, MURAL_PLACE) + bytes(16 * (ACTOR_LIST_RECORDS - 1))
    # Left by the return door: the program's empty door list stays.
    for name, data, fields in room:
        if name == "kamakura_actor":
            out.append((name, actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]))
        elif name != "kamakura_door":
            out.append((name, data, fields))
    return out
