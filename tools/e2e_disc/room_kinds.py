"""The furniture kinds' own data: the camp fires and the torch with their
flames, the switch and touch pieces, the record player and the robot
stereo, and the 8-bit console with its labels. Every skeleton's joint
table, every animation's tables and every model's list lie in the shared
stores (stores.py); the kinds' own objects point at them.

The pieces a stage shows draw flat rectangles at fixed places of the
320 x 240 screen of the lists (as the room's floor does), so that a shot
tells which list was drawn whatever the room's camera: the console's body
and its labelled cartridge in every player-select room, and in the fire
room (stage "fires") the camp fire's and the torch's bodies and flames and
the record player's turntable, and in the touch pieces' room (stage
"touch_pieces") the nesting doll, the pot with its flame and the mouth
figure. The joint each fire's or the pot's flame takes the place of has a
rectangle of its own, which must never show."""
import struct

from .models import rgba5551
from .rooms import ROOM_PIECE, demo_layout_record, room_layout_file, room_profile_rows
from .relocation import HALF, RAW, WORD, FixtureError, store_piece
from .stores import (PALETTE, TEXTURE, StoreModel, animation_record, list_object, palette_piece, pointer_table,
    skeleton_record, texture_piece)

# The room a kind's model keeps in the program (records of 16 bytes).
KIND_MODEL_ROOM = 128
CONSOLE_MODEL_ROOM = 64


def whole(record, fields):
    """The fields of `record` with every byte they leave out written as it
    is, so that the map gives the whole object."""
    out, at = [], 0
    for field in sorted(fields, key=lambda f: f[0]):
        if field[0] > at:
            out.append((at, field[0] - at, RAW))
        out.append(field)
        at = field[0] + field[1]
    if at < len(record):
        out.append((at, len(record) - at, RAW))
    return out


def fill_model(tag, rect, rgb5):
    """A store list that fills `rect` (x0, y0, x1, y1 of the 320 x 240
    screen) with a 5-bit colour."""
    x0, y0, x1, y1 = rect
    colour = rgba5551(rgb5)
    m = StoreModel(tag)
    m.command(0xE7000000, 0)  # pipe sync
    m.command(0xEF000000 | 0x300000, 0)  # fill cycle
    m.command(0xF7000000, colour << 16 | colour)
    m.command(0xF6000000 | x1 << 14 | y1 << 2, x0 << 14 | y0 << 2)
    return m


# ---- the camp fires and the torch ----------------------------------------------
# Three joints: the root, the body (a rectangle) and joint 2, whose own
# rectangle the fire drops and whose place takes the camera-facing flame.
FIRE_FRAMES = 20
# (skeleton and animation stem, flame model, body, dropped joint, flame
# rectangles, their colours).
FIRE_KINDS = {
    "tent_fire01": ("int_rul_fire_model", (20, 20, 59, 39), (20, 44, 59, 59), (20, 64, 59, 99)),
    "heto_torch": ("heto_fireto_model", (80, 20, 119, 39), (80, 44, 119, 59), (80, 64, 119, 99)),
    "tent_fire02": ("int_rul_fire1_model", (20, 110, 59, 119), (20, 122, 59, 129), (20, 132, 59, 139)),
}
FIRE_BODY_RGB5, FIRE_DROPPED_RGB5, FIRE_FLAME_RGB5 = (12, 6, 2), (0, 31, 8), (31, 18, 0)


def fire_skeleton_name(stem):
    return "cKF_bs_r_int_" + (stem if stem == "heto_torch" else "rul_" + stem)


def fire_animation_name(stem):
    return "cKF_ba_r_int_" + (stem if stem == "heto_torch" else "rul_" + stem)


def swaying_animation(tag, frames, joints):
    """A short animation of its own: joint 1 sways about z and back; every
    other channel stands still."""
    half = max(1, frames // 2)
    channels = [(0, 0, 0, 0, 0, 0)]
    for j in range(1, joints):
        channels.append((0, 0, [(1, 0, 0), (half, 100, 0), (frames, 0, 0)]) if j == 1 else (0, 0, 0))
    return animation_record(tag, frames, channels)


def fire_objects():
    out = []
    for stem, (flame, body, dropped, flame_rect) in sorted(FIRE_KINDS.items()):
        tag = "fire_" + stem
        parts = [fill_model(tag + "_body", body, FIRE_BODY_RGB5), fill_model(tag + "_joint2", dropped,
                                                                                 FIRE_DROPPED_RGB5)]
        flame_model = fill_model(tag + "_flame", flame_rect, FIRE_FLAME_RGB5)
        for m in parts + [flame_model]:
            out += m.pieces()
        out.append(list_object(flame, flame_model.name, KIND_MODEL_ROOM))
        record, fields, pieces = skeleton_record(tag, [(1, 0, (0, 0, 0), None), (1, 0, (0, 0, 0), parts[0].name),
                                                       (0, 0, (0, 0, 0), parts[1].name)])
        out += pieces + [(fire_skeleton_name(stem), record, whole(record, fields))]
        record, fields, pieces = swaying_animation(tag, FIRE_FRAMES, 3)
        out += pieces + [(fire_animation_name(stem), record, whole(record, fields))]
    return out


# ---- the record player and the robot stereo --------------------------------------
RECORD_PLAYER_RECT, RECORD_PLAYER_RGB5 = (140, 20, 179, 59), (20, 0, 28)
ROBOT_STEREO_RECT, ROBOT_STEREO_RGB5 = (140, 110, 179, 139), (0, 20, 28)
MUSIC_FRAMES = 16


def music_player_objects():
    out = []
    for stem, rect, rgb5 in (("dov_reco01", RECORD_PLAYER_RECT, RECORD_PLAYER_RGB5),
                             ("dov_roboconpo", ROBOT_STEREO_RECT, ROBOT_STEREO_RGB5)):
        tag = "music_" + stem
        part = fill_model(tag, rect, rgb5)
        out += part.pieces()
        record, fields, pieces = skeleton_record(tag, [(1, 0, (0, 0, 0), None), (0, 0, (0, 0, 0), part.name)])
        out += pieces + [("cKF_bs_r_int_" + stem, record, whole(record, fields))]
        record, fields, pieces = swaying_animation(tag, MUSIC_FRAMES, 2)
        out += pieces + [("cKF_ba_r_int_" + stem, record, whole(record, fields))]
    # The robot stereo's two faces: 4-bit texels, one plain index each.
    for n, index in ((1, 0x11), (2, 0x22)):
        out.append(("int_dov_roboconpo_face%d_tex" % n, bytes([index]) * 512, None))
    out.append(("radio_pal", struct.pack(">16H", *[rgba5551((i * 2, 31 - i * 2, 16)) for i in range(16)]),
                [(0, 32, HALF)]))
    return out


# ---- the 8-bit console ---------------------------------------------------------
# The console's body and its cartridge: the cartridge's list is drawn only
# with a label, so its rectangle shows that the disc gave one.
CONSOLE_BODY_RECT, CONSOLE_BODY_RGB5 = (250, 20, 299, 39), (4, 10, 26)
CONSOLE_CARTRIDGE_RECT, CONSOLE_CARTRIDGE_RGB5 = (256, 44, 293, 59), (28, 4, 4)
CONSOLE_LABELS = 20
LABEL_BYTES = 512  # 32 x 32 texels of 4 bits


def console_objects():
    body = fill_model("console_body", CONSOLE_BODY_RECT, CONSOLE_BODY_RGB5)
    cartridge = fill_model("console_cartridge", CONSOLE_CARTRIDGE_RECT, CONSOLE_CARTRIDGE_RGB5)
    out = body.pieces() + cartridge.pieces()
    out.append(list_object("int_mep_kestro01_on_model", body.name, CONSOLE_MODEL_ROOM))
    # The translucent part: nothing but the end.
    end = struct.pack(">IIII", 0xDF000000, 0, 0, 0)
    out.append(("int_mep_kestro01_onT_model", end + bytes(16 * (CONSOLE_MODEL_ROOM - 1)),
                [(0, 16, WORD), (16, 16 * (CONSOLE_MODEL_ROOM - 1), RAW)]))
    out.append(list_object("int_mep_kestro01_game_on_model", cartridge.name, CONSOLE_MODEL_ROOM))
    textures, palettes = [], []
    # Entries 0 and 9 share the plain console's label, 13 and 19 one label.
    own = {0: 0, 9: 0, 13: 13, 19: 13}
    for i in range(CONSOLE_LABELS):
        label = own.get(i, i)
        if label == i:
            out += texture_piece("console_label_%d" % i, bytes([(i * 0x11) & 0xFF]) * LABEL_BYTES)
            out += palette_piece("console_label_%d" % i, [rgba5551((i, 31 - i, (7 * i) % 32)) for _ in range(16)])
        textures.append(store_piece(TEXTURE, "console_label_%d" % label))
        palettes.append(store_piece(PALETTE, "console_label_%d" % label))
    out.append(pointer_table("fFC_texture_table", textures))
    out.append(pointer_table("fFC_palette_table", palettes))
    for name, tag in (("aWenRvd8_disk_texture", "console_disk"), ("fMepKestro_texture", "console_kestro")):
        out += texture_piece(tag, bytes([0x77]) * LABEL_BYTES)
        out.append(pointer_table(name, [store_piece(TEXTURE, tag)]))
    out += palette_piece("console_kestro", [rgba5551((31, 16, i * 2)) for i in range(16)])
    out.append(pointer_table("fMepKestro_palette", [store_piece(PALETTE, "console_kestro")]))
    return out


# ---- the switch and touch pieces -----------------------------------------------
# Each skeleton: the root with the body, an empty joint and joint 2 with a
# second rectangle (the pot's flame takes the place of its own); each animation as long as the kind's pose or
# one-shot (the nesting doll's 46 frames, the pot's 8, the waste bin's
# sound track's 139 and a few more), the others short.
TOUCH_SKELETONS = {"rul_jny_rosia01": 46, "tix_nabe": 8, "tix_fan01": 12, "rul_jny_hariko01": 40,
                   "rul_jny_houi01": 30, "baf_gomi04": 150}
TOUCH_SKELETONS.update({"tix_balloon%d" % n: 60 for n in range(1, 9)})
SWITCH_SKELETONS = {"rul_island_hako01": ("rul_island_hako01", "rul_island_hako02"),
                    "dov_hal_box01": ("dov_hal_box01",)}
SWITCH_FRAMES = 20
TOUCH_MODELS = ("int_tix_nabe_fire_model", "int_rul_jny_syon01_on_model", "int_rul_jny_syon01_off_model",
                "int_rul_jny_truth01_body_model", "int_tix_darumaL_model", "int_tix_darumaM_5_model",
                "int_tix_darumaS_model")
TOUCH_TEXTURES = (["int_tix_nabe_fire%d_TA_tex_txt" % n for n in (1, 2, 3)] +
                  ["int_tix_fan_fan%d_TA_tex_txt" % n for n in (1, 2, 3)] +
                  ["int_rul_jny_truthface%d_TA_tex_txt" % n for n in (1, 2)] +
                  ["int_tix_daruma%s_eye%d_TA_tex_txt" % (s, n) for s in "LMS" for n in (1, 2)])


def touch_kinds():
    """(skeleton stem, its animations' stems, frames) of every skeleton kind
    in the order of their places."""
    kinds = [(stem, [stem], frames) for stem, frames in sorted(TOUCH_SKELETONS.items())]
    return kinds + [(stem, list(animes), SWITCH_FRAMES) for stem, animes in sorted(SWITCH_SKELETONS.items())]


def touch_place(i):
    """The body's and the second part's rectangles of the kind in place `i`
    (the skeletons', then the models')."""
    x0, y0 = 10 + 52 * (i % 6), 10 + 34 * (i // 6)
    return (x0, y0, x0 + 39, y0 + 11), (x0, y0 + 14, x0 + 39, y0 + 25)


def touch_colour(i):
    return (4 + 7 * i % 28, 28 - 5 * i % 24, 8 + 11 * i % 22)


TOUCH_TOP_RGB5 = (31, 31, 4)


def touch_place_of(name):
    """The place of a skeleton kind (by its stem) or a model (by its name)."""
    stems = [stem for stem, _, _ in touch_kinds()]
    return stems.index(name) if name in stems else len(stems) + TOUCH_MODELS.index(name)


def touch_objects():
    out = []
    for i, (stem, animes, frames) in enumerate(touch_kinds()):
        tag = "touch_" + stem
        body_rect, top_rect = touch_place(i)
        body, top = fill_model(tag + "_body", body_rect, touch_colour(i)), fill_model(tag + "_top", top_rect,
                                                                                      TOUCH_TOP_RGB5)
        record, fields, pieces = skeleton_record(tag, [(1, 0, (0, 0, 0), body.name), (1, 0, (0, 0, 0), None),
                                                       (0, 0, (0, 0, 0), top.name)])
        out += body.pieces() + top.pieces() + pieces + [("cKF_bs_r_int_" + stem, record, whole(record, fields))]
        for anime in animes:
            record, fields, pieces = swaying_animation("touch_" + anime, frames, 3)
            out += pieces + [("cKF_ba_r_int_" + anime, record, whole(record, fields))]
    for name in TOUCH_MODELS:
        i = touch_place_of(name)
        m = fill_model("touch_" + name, touch_place(i)[0], touch_colour(i))
        out += m.pieces() + [list_object(name, m.name, KIND_MODEL_ROOM)]
    for i, name in enumerate(TOUCH_TEXTURES):
        out.append((name, bytes([(0x10 * (i % 15 + 1)) | (i % 15 + 1)]) * 512, None))
    return out


def room_kind_objects():
    """What every disc carries of the furniture kinds' own data."""
    out = fire_objects() + music_player_objects() + console_objects() + touch_objects()
    names = [name for name, _, _ in out]
    if len(names) != len(set(names)):
        raise FixtureError("the furniture kinds' data names an object twice")
    return out


# ---- the fire room (stage "fires") ------------------------------------------------
# The player-select room with a camp fire, the torch and the record player
# as its three built pieces (the fourth, the plain piece, stays on the
# layer).
CAMP_FIRE, TORCH, RECORD_PLAYER = 1255, 1193, 933
FIRE_ROOM_PIECES = [CAMP_FIRE, TORCH, RECORD_PLAYER]


def fire_room_objects(objs):
    rows, row_fields = room_profile_rows({index: 0 for index in FIRE_ROOM_PIECES})
    return [(name, rows, row_fields) if name == "aMR_profile_rows" else (name, data, fields)
            for name, data, fields in objs]


def fire_room_layout_file():
    return room_layout_file(FIRE_ROOM_PIECES + [ROOM_PIECE]) + demo_layout_record()


# ---- the touch pieces' room (stage "touch_pieces") ------------------------------
# The player-select room with the nesting doll, the pot and the mouth
# figure as its three built pieces.
NESTING_DOLL, POT, MOUTH_FIGURE = 1022, 1143, 1030
TOUCH_PIECES_ROOM = [NESTING_DOLL, POT, MOUTH_FIGURE]


def touch_pieces_room_objects(objs):
    rows, row_fields = room_profile_rows({index: 0 for index in TOUCH_PIECES_ROOM})
    return [(name, rows, row_fields) if name == "aMR_profile_rows" else (name, data, fields)
            for name, data, fields in objs]


def touch_pieces_room_layout_file():
    return room_layout_file(TOUCH_PIECES_ROOM + [ROOM_PIECE]) + demo_layout_record()
