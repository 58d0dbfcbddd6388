"""The catalog's scenes: the catalog and its bowl, the clerk's order, the
catalog's flat pages and the SD card's film window."""
import struct

import make_msg_archive

import disc_models

from .relocation import HALF, POINTER, RAW, VERTEX, WORD
from .models import (ANIMATION_FRAMES_OFFSET, BOX_TRIANGLES, OPAQUE_SURFACE, TEXTURE_OFF, stand_in_animation)
from .actors import (ACTOR_LIST_RECORDS, HOUSE_NPC_CONTROL_PROFILE, NPC_MODEL_BANK, PLAYER_PROFILE, actor_record,
    control_list)
from .menus import TEX_NATIVE_CI4, flat_quad, menu_model, textured_quad_model
from .rooms import FTR_INDEX_NUM, room_profile_rows
from .town import continue_disc_objects, continue_messages


# ---- the catalog (stage "catalog") ------------------------------------------
# The "continue" disc with the catalog's furniture page of five rows (the
# rest of the table empty), their names, the page names, their prices and
# the shop's first furniture list, which puts three of them on sale.
CATALOG_ROWS = [(214, 0, b"CHAIR"), (195, 0, b"BOWL"), (218, 0, b"CLOCK"), (25, 0, b"LAMP"), (12, 13, b"BED")]
CATALOG_FOR_SALE = (214, 218, 12)
CATALOG_PRICE = 1000  # + the furniture index
CATALOG_PAGES = b"FURN  WALL  FLOOR CLOTH UMBRELPAPER WOBBL FOSSILMUSIC "


def catalog_objects():
    rows = bytearray(4 * 659)
    row_fields = []
    for n, (index, draw_class, _) in enumerate(CATALOG_ROWS):
        struct.pack_into(">HBB", rows, 4 * n, index, draw_class, 0)
        row_fields += [(4 * n, 2, HALF), (4 * n + 2, 2, RAW)]
    row_fields.append((4 * len(CATALOG_ROWS), len(rows) - 4 * len(CATALOG_ROWS), RAW))
    names = bytearray(b" " * (1024 * 10))
    prices = [0] * FTR_INDEX_NUM
    for index, _, name in CATALOG_ROWS:
        names[10 * index:10 * index + 10] = name.ljust(10)
        prices[index] = CATALOG_PRICE + index
    goods = [0x1000 + 4 * index for index in CATALOG_FOR_SALE]
    goods_a = struct.pack(">113H", *(goods + [0] * (113 - len(goods))))
    return [
        ("mCL_furniture_list", bytes(rows), row_fields),
        ("mTG_catalog_str", CATALOG_PAGES, None),
        ("ftrName_table", bytes(names), None),
        ("ftr_price_table", struct.pack(">%dH" % FTR_INDEX_NUM, *prices), [(0, 2 * FTR_INDEX_NUM, HALF)]),
        ("mSP_ftr_list_a", goods_a, [(0, len(goods_a), HALF)]),
    ]


# The second row's piece, the water bowl, moves on a skeleton: the disc
# fills its skeleton and animation and the room the program keeps for their
# tables and model, and links them with pointer records: two joints, the
# second wearing two lit boxes side by side in the bowl's own colour, its y
# rotation keyed by two keys that swing it from one side to the other and
# back. The left box's normals point up, so the catalog's light from the
# front and above saturates it to the bowl's colour; the right box's point
# down, away from the light, leaving the ambient light's share of it
# (CATALOG_BOWL_SHADE). Both stay so while the bowl turns about its upright.
CATALOG_BOWL = "dov_mizunomi"
CATALOG_BOWL_COLOUR = (230, 0, 200)
CATALOG_BOWL_BOX = ((-600, 0, -300), (600, 1200, 300))
CATALOG_AMBIENT = (105, 90, 90)
CATALOG_BOWL_SHADE = tuple(c * a // 255 for c, a in zip(CATALOG_BOWL_COLOUR, CATALOG_AMBIENT))
GEOMETRY_LIT = (0xD9000000, 0x00220005)  # z-buffer, shade, lighting, smooth


def combine_prim_shade():
    """The colour combiner giving the primitive colour times the shade (the
    lit vertex colour), alpha 1: (primitive - 0) * shade + 0."""
    prim_a, zero_b, shade_c, zero_d = 3, 15, 4, 7
    alpha_zero, alpha_one = 7, 6
    w0 = (0xFC << 24 | prim_a << 20 | shade_c << 15 | alpha_zero << 12 | alpha_zero << 9 | prim_a << 5 | shade_c)
    w1 = (zero_b << 28 | zero_b << 24 | alpha_zero << 21 | alpha_one << 18 | zero_d << 15 |
          alpha_zero << 12 | alpha_one << 9 | zero_d << 6 | alpha_zero << 3 | alpha_one)
    return (w0, w1)


def catalog_bowl_model():
    """(commands, fields, vertices, fields) of the bowl's two lit boxes."""
    (x0, y0, z0), (x1, y1, z1) = CATALOG_BOWL_BOX
    up, down = (0, 127, 0, 255), (0, 0x81, 0, 255)
    placed = []
    for lo, hi, normal in ((x0, 0, up), (0, x1, down)):
        placed += [((x, y, z), normal) for y in (y0, y1) for z in (z0, z1) for x in (lo, hi)]
    vertices = b"".join(disc_models.vertex(*c, rgba=n) for c, n in placed)
    commands = [disc_models.load_vertices(0, len(placed)), disc_models.PIPE_SYNC, TEXTURE_OFF, combine_prim_shade(),
                OPAQUE_SURFACE, GEOMETRY_LIT, disc_models.set_prim(CATALOG_BOWL_COLOUR)]
    for box in range(2):
        triangles = [tuple(8 * box + v for v in t) for t in BOX_TRIANGLES]
        for a, b in zip(triangles[0::2], triangles[1::2]):
            commands.append(disc_models.tri2(*a, *b))
    commands.append(disc_models.END)
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return data, [(0, 8, WORD), (16, len(data) - 16, WORD)], vertices, [(0, len(vertices), VERTEX)]
CATALOG_BOWL_FRAMES = 30
CATALOG_BOWL_SWING = 450  # tenths of a degree either way
CATALOG_BOWL_JOINTS, CATALOG_BOWL_JOINT_ROOM = 2, 16
CATALOG_BOWL_CHANNEL_ROOM, CATALOG_BOWL_KEY_ROOM = 3 + 3 * 16, 768


def catalog_bowl_objects():
    store = "aSKL_%s_" % CATALOG_BOWL
    skeleton = struct.pack(">BB6x", CATALOG_BOWL_JOINTS, 1) + bytes(8)
    animation = bytearray(stand_in_animation(CATALOG_BOWL_FRAMES)[0])
    joints = bytearray(16 * CATALOG_BOWL_JOINT_ROOM)
    # The first joint wears nothing: its model pointer written as zero, so
    # that the table's first byte is one the map covers.
    joint_fields = [(0, 8, RAW)]
    for j, children in enumerate((1, 0)):
        struct.pack_into(">BB3h", joints, 16 * j + 8, children, 0, 0, 0, 0)
        joint_fields += [(16 * j + 8, 2, RAW), (16 * j + 10, 6, HALF)]
    joint_fields.append((16, 8, POINTER, (store + "model", 0)))
    flags = bytes([0, 0x02]) + bytes(CATALOG_BOWL_JOINT_ROOM - 2)
    keys = struct.pack(">6h", 1, -CATALOG_BOWL_SWING, 0, CATALOG_BOWL_FRAMES, CATALOG_BOWL_SWING, 0)
    keys += bytes(2 * CATALOG_BOWL_KEY_ROOM - len(keys))
    counts = struct.pack(">h", 2) + bytes(2 * (CATALOG_BOWL_CHANNEL_ROOM - 1))
    consts = bytes(2 * CATALOG_BOWL_CHANNEL_ROOM)
    model, model_fields, vertices, vertex_fields = catalog_bowl_model()
    model_fields = [f for f in model_fields] + [(8, 8, POINTER, (store + "model_v", 0))]
    model += bytes(16 * 128 - len(model))
    vertices += bytes(16 * 64 - len(vertices))
    return [
        ("cKF_bs_r_int_" + CATALOG_BOWL, skeleton, [(0, 2, RAW), (8, 8, POINTER, (store + "joints", 0))]),
        ("cKF_ba_r_int_" + CATALOG_BOWL, bytes(animation),
         [(0, 8, POINTER, (store + "flags", 0)), (8, 8, POINTER, (store + "keys", 0)),
          (16, 8, POINTER, (store + "key_counts", 0)), (24, 8, POINTER, (store + "consts", 0)),
          (ANIMATION_FRAMES_OFFSET, 2, HALF)]),
        (store + "joints", bytes(joints), joint_fields),
        (store + "flags", flags, [(0, len(flags), RAW)]),
        (store + "keys", keys, [(0, len(keys), HALF)]),
        (store + "key_counts", counts, [(0, len(counts), HALF)]),
        (store + "consts", consts, [(0, len(consts), HALF)]),
        (store + "model", model, model_fields),
        (store + "model_v", vertices, vertex_fields),
    ]


def catalog_disc_objects(objs):
    """The continue disc's objects, its furniture profile rows giving the
    catalog's five pieces a profile (a piece without one is unnamed), and
    the water bowl's skeleton."""
    rows, row_fields = room_profile_rows({index: 0 for index, _, _ in CATALOG_ROWS})
    return ([o for o in continue_disc_objects(objs) if o[0] != "aMR_profile_rows"] +
            [("aMR_profile_rows", rows, row_fields)] + catalog_objects() + catalog_bowl_objects())


# ---- the clerk's order (stage "catalog_order") --------------------------------
# The catalog disc with the first shop's floor (scene 9) kept by its clerk
# (row 48, npc 0xD008) behind the counter, the shop's floor design (row 37,
# without which the clerk takes no talk) and the house's villager control;
# she comes in by the door and stands facing him. His lines: the greeting
# at the door, the question (sell or order), the catalog's cue, the piece
# named with its price and the answers, the thanks for the order.
ORDER_CLERK_PROFILE = 48
ORDER_CLERK_ID = 0xD008
SHOP_DESIGN_PROFILE = 37
ORDER_CLERK_PLACE = (160, 0, 200)
ORDER_PLAYER_PLACE = (160, 0, 260)
ORDER_MSG_BASE = 4219  # the clerk's line n is message ORDER_MSG_BASE + n
ORDER_CHOICE_SELL, ORDER_CHOICE_ORDER = 300, 301


def order_shop_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, ORDER_PLAYER_PLACE, (0, -0x8000, 0))
    names = [HOUSE_NPC_CONTROL_PROFILE, SHOP_DESIGN_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    actors = (struct.pack(">I", 1) + actor_record(ORDER_CLERK_PROFILE, ORDER_CLERK_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    return [("shop01_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("shop01_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
            ("shop01_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)])]


def with_order_clerk_row(objs):
    """The objects with the clerk's draw row after the rows in use."""
    out = []
    for name, data, fields in objs:
        if name == "aNPC_disc_draw_table":
            rows = [data[i:i + 8] for i in range(0, len(data), 8)]
            used = [r for r in rows if r != bytes(8)]
            used.append(struct.pack(">HhHH", ORDER_CLERK_ID, NPC_MODEL_BANK, 0xFFFF, 0xFFFF))
            data = b"".join(used + [bytes(8)] * (len(rows) - len(used)))
        out.append((name, data, fields))
    return out


def catalog_order_objects(objs):
    """The catalog disc with the town's control actors (which make the
    card's buildings, as the sights disc has them) and the shop's floor."""
    controls = control_list()
    shop = {name: (data, fields) for name, data, fields in order_shop_objects()}
    shop["test_fd_npc_land_ctrl_actor"] = (controls, [(0, 4, WORD), (4, len(controls) - 4, HALF)])
    out = [(name, *shop.pop(name)) if name in shop else (name, data, fields)
           for name, data, fields in catalog_disc_objects(objs)]
    return with_order_clerk_row(out + [(name, data, fields) for name, (data, fields) in shop.items()])


def order_question(text):
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    return (text + code("CHOICE_ADD", *u16(ORDER_CHOICE_SELL)) + code("CHOICE_ADD", *u16(ORDER_CHOICE_ORDER)) +
            code("CHOICE", 4, 9) + code("CONTINUE"))


def catalog_order_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    cue = code("ORDER", 4, 9, *u16(1))
    texts = continue_messages()
    texts.update({
        ORDER_MSG_BASE + 22: b"Welcome!" + code("END"),
        ORDER_MSG_BASE + 23: order_question(b"What can I do for you?"),
        ORDER_MSG_BASE + 24: b"Come again!" + code("END"),
        ORDER_MSG_BASE + 43: b"Pick one from the catalog." + cue + code("CONTINUE"),
        ORDER_MSG_BASE + 44: (code("ITEM_STR", 1) + b" costs " + code("FREE_STR", 3) + b" bells. Order it?" +
                              code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE", 4, 9) +
                              code("CONTINUE")),
        ORDER_MSG_BASE + 45: b"That one is not for sale." + code("END"),
        ORDER_MSG_BASE + 46: b"Maybe next time." + code("END"),
        ORDER_MSG_BASE + 47: b"Ordered! It comes tomorrow." + code("END"),
        ORDER_MSG_BASE + 48: b"You are short of bells." + code("END"),
        ORDER_MSG_BASE + 49: b"Your order list is full." + code("END"),
    })
    return texts


def catalog_order_choices():
    return {ORDER_CHOICE_SELL: b"Sell", ORDER_CHOICE_ORDER: b"Order"}


# ---- the SD card's film window (stages "sd_photo" and "sd_photo_protected") ----
# The continue disc with the film window's texts that those stages read: the
# outcome of a save (message 2) and of a save on a write-protected card in
# slot B (message 22); the window's other messages stay empty. The table
# holds 48 messages of 7 lines of 32 characters.
FILM_MESSAGES, FILM_LINES, FILM_LINE_LEN = 48, 7, 32
FILM_TEXTS = {2: b"The photo is saved.", 22: b"The card is locked."}


def film_texts():
    table = bytearray(FILM_MESSAGES * FILM_LINES * FILM_LINE_LEN)
    for msg, text in FILM_TEXTS.items():
        at = msg * FILM_LINES * FILM_LINE_LEN
        table[at:at + len(text)] = text
    return bytes(table)


def sd_photo_objects(objs):
    return continue_disc_objects(objs) + [("fl_strb_text", film_texts(), None)]


# ---- the catalog's flat pages (stage "catalog_pages") ------------------------
# The catalog disc with the rooms' wallpaper and carpet archives: wallpaper
# CATALOG_WALL and carpet CATALOG_CARPET each a palette of 16 colours (RGB5A3,
# big-endian) and 64 x 64 texels of four bits in 8 x 8 tiles, the record's
# other copies of the picture left zero. The wallpaper is two colours
# side by side, the carpet two colours one above the other.
CATALOG_WALL, CATALOG_CARPET = 3, 2
WALL_RECORD, FLOOR_RECORD = 4128, 8224
CATALOG_WALL_COLOURS = ((31, 0, 31), (0, 31, 31))     # left, right
CATALOG_CARPET_COLOURS = ((31, 31, 0), (0, 0, 31))   # top, bottom


def flat_picture_record(size, colours, split_x):
    """A wallpaper or carpet record: colours 1 and 2 of its palette, the
    picture's texels colour 1 before the split (left or top half) and 2
    after it."""
    record = bytearray(size)
    for n, (r, g, b) in enumerate(colours):
        struct.pack_into(">H", record, 2 * (n + 1), 0x8000 | r << 10 | g << 5 | b)
    for y in range(64):
        for x in range(64):
            c = 1 if (x if split_x else y) < 32 else 2
            at = 32 + ((y // 8) * 8 + x // 8) * 32 + (y % 8) * 4 + (x % 8) // 2
            record[at] |= c << 4 if x % 2 == 0 else c
    return bytes(record)


def catalog_pages_files(res, extra):
    wall = bytes(WALL_RECORD * CATALOG_WALL) + flat_picture_record(WALL_RECORD, CATALOG_WALL_COLOURS, True)
    floor = bytes(FLOOR_RECORD * CATALOG_CARPET) + flat_picture_record(FLOOR_RECORD, CATALOG_CARPET_COLOURS, False)
    files = {"player_room_wall.bin": wall, "player_room_floor.bin": floor}
    return [(name, data) for name, data in res if name not in files] + list(files.items()), extra


# The flat previews' models on that disc, in the catalog's model units (the
# preview's scale makes them small): paper CATALOG_PAPER_INDEX's sheet
# 256 x 192 with four ruled lines (every other paper left empty), the room
# wall and floor a 128-unit square showing the 64 x 64 picture the program
# binds (palette on segment 12, texels on 13), and the first record 120
# square with a label 40 square (the second left empty).
CATALOG_PAPER_INDEX = 5
CATALOG_PAPER = (245, 240, 220)
CATALOG_PAPER_LINE = (150, 150, 210)
CATALOG_RECORD = (30, 30, 30)
CATALOG_RECORD_LABEL = (200, 171, 60)


def model_table(models, count):
    """`count` menu models one after another, slot n `models`[n] where given,
    the others empty."""
    body, fields = b"", []
    for n in range(count):
        data, own = models[n] if n in models else menu_model(lambda m: None)
        fields += [(len(body) + at, size, kind) for at, size, kind in own]
        body += data
    return body, fields


def catalog_flat_objects():
    def sheet(m):
        m.colour(CATALOG_PAPER)
        flat_quad(m, (-128, -96), (128, 96))

    def lines(m):
        m.colour(CATALOG_PAPER_LINE)
        for line in range(1, 5):
            y = 96 - 192 * line // 5
            flat_quad(m, (-114, y - 4), (114, y))

    def record(m):
        m.colour(CATALOG_RECORD)
        flat_quad(m, (-60, -60), (60, 60))
        m.colour(CATALOG_RECORD_LABEL)
        flat_quad(m, (-20, -20), (20, 20))
    picture = textured_quad_model(((-64, -64), (64, 64)), (13, TEX_NATIVE_CI4, 64, 64), (255, 255, 255),
                                  tlut=True, palette_segment=12)
    return [("kat_paper_model",) + model_table({CATALOG_PAPER_INDEX: menu_model(sheet)}, 64),
            ("kat_paper_line_model",) + model_table({CATALOG_PAPER_INDEX: menu_model(lines)}, 64),
            ("kat_wall_model",) + picture, ("kat_floor_model",) + picture,
            ("kat_record_model",) + menu_model(record)]


def catalog_pages_objects(objs):
    return catalog_disc_objects(objs) + catalog_flat_objects()


# The shops: the floor design (the goods on their points of the room's
# grid) among the controllers. A clerk's line n is message 4219 + n: the
# offer of the goods she faces (30: its name in item string 0, its price
# in free string 4), whose answer the clerk reads from the choice; the
# test disc's text goes on to a line whose order (4, 9) lets the clerk decide the
# sale, and the sale's thanks (34).
