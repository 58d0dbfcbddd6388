"""Creatures: the aquarium's fish, weeds and pond, the museum's insects,
stag beetles and painting, and the models of the insects and fish caught
in town."""
import colorsys
import struct

from .relocation import HALF, RAW, lead_object
from .models import ANIMATION_FRAMES_OFFSET, stand_in_animation
from .scenery import shape_objects
from .stores import solid_model


# ---- the aquarium's fish and weeds: the program's plain shapes ----------------
# Each fish skeleton wears the plain shape of its own that the program keeps
# (shape k is fish k's, then the three weeds'): a chain of 6 to 9 joints (the
# root, the body that wears the model, the tail's joints behind it), a body
# box the size of the fish's body with a thinner tail box, in a colour of
# its own, and an animation of two keys that swings the body a little. The
# weeds stand as tall green boxes. The disc fills the skeletons' and
# animations' counts and the shapes' bytes; the pointers are the program's.
# (skeleton, animation, scale, body height, body length) of each fish row.
AQUARIUM_FISH_ROWS = [
    ("funa_a1", "funa_a1", 0.01, 3.8, 7.5), ("hera_a1", "hera_a1", 0.01, 4.6, 7.0),
    ("koi_a1", "koi_a1", 0.01, 6.0, 10.6), ("nisiki_a1", "nisiki_a1", 0.01, 6.0, 10.7),
    ("namazu_a1", "namazu_a1", 0.011, 6.0, 13.6), ("bass_a1", "bass_a1", 0.011, 3.0, 8.0),
    ("bassm_a1", "bassm_a1", 0.011, 4.7, 9.8), ("bassl_a1", "bassl_a1", 0.011, 5.5, 12.0),
    ("gill_a1", "gill_a1", 0.01, 4.3, 6.1), ("onamazu_a1", "onamazu_a1", 0.012, 7.6, 19.4),
    ("raigyo_a1", "raigyo_a1", 0.012, 9.6, 20.8), ("nigoi_a1", "nigoi_a1", 0.01, 4.8, 10.5),
    ("ugui_a1", "ugui_a1", 0.01, 3.0, 10.6), ("oikawa_a1", "oikawa_a1", 0.01, 2.5, 7.0),
    ("tanago_a1", "tanago_a1", 0.01, 3.5, 6.0), ("dojyo_a1", "dojyo_a1", 0.01, 4.0, 6.4),
    ("wakasa_a1", "wakasa_a1", 0.01, 2.0, 6.0), ("ayu_a1", "ayu_a1", 0.01, 3.0, 9.8),
    ("yamame_a1", "yamame_a1", 0.01, 3.5, 9.3), ("iwana_a1", "iwana_a1", 0.01, 2.5, 10.6),
    ("niji_a1", "niji_a1", 0.01, 2.5, 8.8), ("ito_a1", "ito_a1", 0.012, 6.1, 19.8),
    ("sake_a1", "sake_a1", 0.014, 6.2, 15.0), ("kingyo_a1", "kingyo_a1", 0.008, 2.2, 4.9),
    ("pirania_a1", "pirania_a1", 0.012, 4.2, 7.0), ("aroana_a1", "aroana_a1", 0.013, 5.0, 13.4),
    ("unagi_a1", "unagi_a2", 0.0095, 3.4, 15.0), ("donko_a1", "donko_a1", 0.012, 3.3, 8.0),
    ("angel_a1", "angel_a1", 0.01, 5.1, 6.0), ("gupi_a1", "gupi_a1", 0.008, 2.7, 4.9),
    ("demekin_a1", "demekin_a1", 0.008, 2.5, 4.9), ("kaseki_a1", "kaseki_a1", 0.016, 7.1, 22.8),
    ("zari", "zari", 0.0165, 5.8, 10.4), ("kaeru_a1", "kaeru_a1", 0.01, 1.0, 1.0),
    ("medaka_a1", "medaka_a1", 0.008, 1.5, 3.9), (None, None, 0.01, 4.0, 5.5),
    ("suzuki_a1", "suzuki_a1", 0.012, 4.0, 11.5), ("tai_a1", "tai_a1", 0.01, 6.0, 11.4),
    ("isidai_a1", "isidai_a1", 0.01, 5.0, 10.9), ("pira_a1", "pira_a1", 0.012, 9.3, 31.5),
    ("hari_a1", "hari_a1", 0.01, 3.3, 8.5), ("hirame_a1", "hirame_a1", 0.01, 1.3, 11.5),
    ("ika_a1", "ika_a1", 0.0125, 1.6, 6.8), ("kajiki_a1", "kajiki_a1", 0.01, 5.3, 18.5),
    ("karei_a1", "karei_a1", 0.01, 1.3, 11.5), ("tako_a1", "tako_a1", 0.01, 5.0, 11.5),
    ("tatu_a1", "tatu_a1", 0.01, 5.3, 5.5), ("aji_a1", "aji_a1", 0.01, 4.0, 9.5),
]
AQUARIUM_WEEDS = 3
AQUARIUM_SHAPE_NUM = len(AQUARIUM_FISH_ROWS) + AQUARIUM_WEEDS
AQUARIUM_JOINT_MAX = 9
AQUARIUM_SHAPE_KEYS = 12
AQUARIUM_SHAPE_CHANNELS = 3 + 3 * AQUARIUM_JOINT_MAX
AQUARIUM_FISH_FRAMES, AQUARIUM_WEED_FRAMES = 40, 80
AQUARIUM_SWING = 100  # tenths of a degree either way
AQUARIUM_WEED_COLOUR = (30, 110, 40)
AQUARIUM_WEED_SIZE = (300, 6000)  # width and height in model units (a hundredth of the room's)


def aquarium_fish_colour(k):
    """Fish k's own colour: a full hue, neighbours in the table far apart."""
    r, g, b = colorsys.hsv_to_rgb((k * 29 % 48) / 48.0, 1.0, 1.0)
    return tuple(int(round(255 * c)) for c in (r, g, b))


def aquarium_fish_joints(k):
    return 6 + k % 4


def aquarium_fish_boxes(k):
    """Fish k's body and tail boxes in model units, facing +z."""
    _, _, scale, height, length = AQUARIUM_FISH_ROWS[k]
    h, l_ = int(height / scale) // 2, int(length / scale) // 2
    w = max(h // 2, 1)
    colour = aquarium_fish_colour(k)
    tail = max(l_ // 3, 1)
    return [((-w, -h, -l_), (w, h, l_), colour),
            ((-max(w // 3, 1), -h * 2 // 3, -l_ - tail), (max(w // 3, 1), h * 2 // 3, -l_), colour)]


def aquarium_shape_joint_rows(k):
    """(children, translation) of the shape's joints."""
    if k >= len(AQUARIUM_FISH_ROWS):
        n, step = 6, (0, AQUARIUM_WEED_SIZE[1] // 5, 0)
    else:
        _, _, scale, _, length = AQUARIUM_FISH_ROWS[k]
        n = aquarium_fish_joints(k)
        step = (0, 0, -int(length / scale) // (2 * (n - 2)))
    rows = [(1, (0, 0, 0)), (1, (0, 0, 0))]
    rows += [(1 if i + 1 < n else 0, step) for i in range(2, n)]
    return rows


def aquarium_shape_objects():
    """The fish's and weeds' skeleton and animation counts and the plain
    shapes' joint tables, models and animation tables."""
    out = []
    weeds = ["obj_museum5_kusa%d" % (i + 1) for i in range(AQUARIUM_WEEDS)]
    for k in range(AQUARIUM_SHAPE_NUM):
        if k < len(AQUARIUM_FISH_ROWS):
            skeleton, animation = AQUARIUM_FISH_ROWS[k][:2]
            if skeleton is None:
                continue
            skeleton, animation = "act_mus_" + skeleton, "act_mus_" + animation
            frames = AQUARIUM_FROG_FRAMES if k == AQUARIUM_FROG else AQUARIUM_FISH_FRAMES
        else:
            skeleton = animation = weeds[k - len(AQUARIUM_FISH_ROWS)]
            frames = AQUARIUM_WEED_FRAMES
        joints = len(aquarium_shape_joint_rows(k))
        out.append(("cKF_bs_r_" + skeleton, struct.pack(">BB14x", joints, 1), [(0, 2, RAW)]))
        # Only the frame count: the tables' addresses stay the program's.
        data = stand_in_animation(frames)[0]
        out.append(("cKF_ba_r_" + animation, data, [(ANIMATION_FRAMES_OFFSET, 2, HALF)]))
    table, fields = b"", []
    flags, keys, counts = b"", b"", b""
    for k in range(AQUARIUM_SHAPE_NUM):
        rows = aquarium_shape_joint_rows(k)
        for i in range(AQUARIUM_JOINT_MAX):
            children, t = rows[i] if i < len(rows) else (0, (0, 0, 0))
            fields += [(len(table) + 8, 2, RAW), (len(table) + 10, 6, HALF)]
            table += bytes(8) + struct.pack(">BB3h", children, 0, *t)
        # Joint 1's y rotation keyed: two keys, from one side to the other.
        flags += bytes([0, 0x02]) + bytes(AQUARIUM_JOINT_MAX - 1)
        last = AQUARIUM_WEED_FRAMES if k >= len(AQUARIUM_FISH_ROWS) else AQUARIUM_FISH_FRAMES
        key_rows = [(1, -AQUARIUM_SWING, 0), (last, AQUARIUM_SWING, 0)]
        keys += b"".join(struct.pack(">3h", *r) for r in key_rows) + bytes(2 * (AQUARIUM_SHAPE_KEYS - 6))
        counts += struct.pack(">h", 2) + bytes(2 * (AQUARIUM_SHAPE_CHANNELS - 1))
    out.append(("mfish_shape_joints", table, fields))
    out.append(("mfish_shape_anime_flags", flags, [(0, len(flags), RAW)]))
    out.append(("mfish_shape_anime_keys", keys, [(0, len(keys), HALF)]))
    out.append(("mfish_shape_anime_key_counts", counts, [(0, len(counts), HALF)]))
    weed = AQUARIUM_WEED_SIZE
    shapes = [aquarium_fish_boxes(k) for k in range(len(AQUARIUM_FISH_ROWS))]
    shapes += [[((-weed[0] // 2, 0, -weed[0] // 2), (weed[0] // 2, weed[1], weed[0] // 2), AQUARIUM_WEED_COLOUR)]] * \
        AQUARIUM_WEEDS
    return out + shape_objects("mfish_shape_model", shapes)


# The frog's pond: the frog's idle and croak animations short (at half speed
# a loop of AQUARIUM_FROG_FRAMES frames lasts twice that, so the idle's 1 to
# 8 loops end within 400 frames and a croak comes), the lily pads' skeleton
# of ten joints in a chain whose joints 4, 7 and 9 (the pads) wear a flat
# green box each and sit where the ripples rise (joint 9, the frog's pad,
# under the frog's first place), and the jellyfish's bell and foot and the
# octopus's pot as plain boxes.
AQUARIUM_FROG = 33
AQUARIUM_FROG_FRAMES = 10
AQUARIUM_HASU_JOINTS, AQUARIUM_HASU_PADS = 10, (7, 4, 9)
AQUARIUM_HASU_POS = (420.0, 220.0)
# World offsets from the pads' place of pad joints 7, 4 and 9.
AQUARIUM_HASU_PAD_PLACES = {7: (-8.7, -36.3), 4: (-3.3, -17.7), 9: (33.9, 30.4)}
AQUARIUM_HASU_COLOUR = (40, 150, 60)
AQUARIUM_JELLY_COLOUR = (200, 200, 255)
AQUARIUM_POT_COLOUR = (150, 80, 40)


def aquarium_pad_joint_rows():
    """(children, translation) of the pads' chain in model units: the pads
    are drawn turned half round and at a hundredth of their size."""
    rows, at = [], (0, 0)
    for j in range(AQUARIUM_HASU_JOINTS):
        t = (0, 0, 0)
        if j in AQUARIUM_HASU_PAD_PLACES:
            wx, wz = AQUARIUM_HASU_PAD_PLACES[j]
            local = (int(round(-wx * 100)), int(round(-wz * 100)))
            t = (local[0] - at[0], 0, local[1] - at[1])
            at = local
        rows.append((1 if j + 1 < AQUARIUM_HASU_JOINTS else 0, t))
    return rows


def aquarium_pond_objects():
    out = [("cKF_ba_r_act_mus_kaeru_a1_big", stand_in_animation(AQUARIUM_FROG_FRAMES)[0],
            [(ANIMATION_FRAMES_OFFSET, 2, HALF)]),
           ("cKF_bs_r_obj_museum5_hasu", struct.pack(">BB14x", AQUARIUM_HASU_JOINTS, len(AQUARIUM_HASU_PADS)),
            [(0, 2, RAW)]),
           ("cKF_ba_r_obj_museum5_hasu", stand_in_animation(AQUARIUM_FISH_FRAMES)[0],
            [(ANIMATION_FRAMES_OFFSET, 2, HALF)])]
    table, fields = b"", []
    for children, t in aquarium_pad_joint_rows():
        fields += [(len(table) + 8, 2, RAW), (len(table) + 10, 6, HALF)]
        table += bytes(8) + struct.pack(">BB3h", children, 0, *t)
    out.append(("mfish_hasu_joints", table, fields))
    pad = [((-700, 0, -700), (700, 100, 700), AQUARIUM_HASU_COLOUR)]
    out += shape_objects("mfish_hasu_model", [pad] * len(AQUARIUM_HASU_PADS))
    jelly = 100 * 4 // 2
    out += shape_objects("act_mus_kurage_sakana_body_model",
                         [[((-jelly, 0, -jelly), (jelly, jelly, jelly), AQUARIUM_JELLY_COLOUR)]])
    out += shape_objects("act_mus_kurage_sakana_foot_model",
                         [[((-jelly // 2, -jelly, -jelly // 2), (jelly // 2, 0, jelly // 2), AQUARIUM_JELLY_COLOUR)]])
    out += shape_objects("obj_takotubo_model", [[((-600, 0, -600), (600, 900, 600), AQUARIUM_POT_COLOUR)]])
    return out


# ---- the insects, stag beetles and the painting: the program's plain shapes ----
# Each shown insect kind wears a box in a colour of its own over the vertex
# block beside each of its models (the butterfly's two wing poses, the
# ladybird's two, the firefly's body); the stag beetles (kinds 21 and 29, a
# pair on the first trunk; 30 and 31 the other's) each a skeleton of four
# joints in a chain whose joint 1 wears a box, with an animation of two keys
# that nods it a little; the first painting a flat gold panel. (model names,
# box in model units, colour) of each kind; the boxes stand on their origin.
MUSEUM_INSECT_SHAPES = {
    0: (["act_m_mu_monshiro1T_model", "act_m_mu_monshiro2T_model"], ((-900, -200, -700), (900, 200, 700)),
        (255, 0, 255)),
    25: (["act_m_mu_nanahoshi1T_model", "act_m_mu_nanahoshi2T_model"], ((-700, 0, -700), (700, 700, 700)),
         (255, 60, 0)),
    27: (["act_m_mu_genji_modelT"], ((-600, -300, -900), (600, 300, 900)), (0, 220, 255)),
}
# The stag beetles: insect kind -> (skeleton row, colour).
MUSEUM_STAG_ROWS = {21: (0, (255, 255, 0)), 29: (1, (0, 255, 80)), 30: (2, (140, 90, 255)), 31: (3, (255, 150, 150))}
MUSEUM_STAG_NAMES = ["hirata_b", "nokogiri_b", "miyama_b", "okuwa_b"]
MUSEUM_STAG_JOINTS, MUSEUM_STAG_KEYS = 4, 12
MUSEUM_STAG_CHANNELS = 3 + 3 * MUSEUM_STAG_JOINTS
MUSEUM_STAG_FRAMES = 20
MUSEUM_STAG_NOD = 80  # tenths of a degree either way
MUSEUM_STAG_BOX = ((-700, -400, -1200), (700, 400, 1200))
MUSEUM_ART_SHAPE = ("obj_art01_model", ((-2000, -1500, -100), (2000, 1500, 100)), (255, 200, 0))


def museum_insect_colour(kind):
    """The colour a shown insect kind wears, or None for one without a shape."""
    if kind in MUSEUM_INSECT_SHAPES:
        return MUSEUM_INSECT_SHAPES[kind][2]
    if kind in MUSEUM_STAG_ROWS:
        return MUSEUM_STAG_ROWS[kind][1]
    return None


def museum_exhibit_objects():
    out = []
    for names, box, colour in MUSEUM_INSECT_SHAPES.values():
        for name in names:
            out += shape_objects(name, [[(box[0], box[1], colour)]])
    name, box, colour = MUSEUM_ART_SHAPE
    out += shape_objects(name, [[(box[0], box[1], colour)]])
    rows = [(1, (0, 0, 0)), (1, (0, 0, 0)), (1, (0, 0, -600)), (0, (0, 0, -600))]
    table, fields, flags, keys, counts = b"", [], b"", b"", b""
    for k, stag in enumerate(MUSEUM_STAG_NAMES):
        out.append(("cKF_bs_r_act_m_" + stag, struct.pack(">BB14x", MUSEUM_STAG_JOINTS, 1), [(0, 2, RAW)]))
        out.append(("cKF_ba_r_act_m_" + stag, stand_in_animation(MUSEUM_STAG_FRAMES)[0],
                    [(ANIMATION_FRAMES_OFFSET, 2, HALF)]))
        for children, t in rows:
            fields += [(len(table) + 8, 2, RAW), (len(table) + 10, 6, HALF)]
            table += bytes(8) + struct.pack(">BB3h", children, 0, *t)
        # Joint 1's x rotation keyed: two keys, from one side to the other.
        flags += bytes([0, 0x04]) + bytes(MUSEUM_STAG_JOINTS - 1)
        key_rows = [(1, -MUSEUM_STAG_NOD, 0), (MUSEUM_STAG_FRAMES, MUSEUM_STAG_NOD, 0)]
        keys += b"".join(struct.pack(">3h", *r) for r in key_rows) + bytes(2 * (MUSEUM_STAG_KEYS - 6))
        counts += struct.pack(">h", 2) + bytes(2 * (MUSEUM_STAG_CHANNELS - 1))
    out.append(("minsect_kuwagata_joints", table, fields))
    out.append(("minsect_kuwagata_anime_flags", flags, [(0, len(flags), RAW)]))
    out.append(("minsect_kuwagata_anime_keys", keys, [(0, len(keys), HALF)]))
    out.append(("minsect_kuwagata_anime_key_counts", counts, [(0, len(counts), HALF)]))
    shapes = [[(MUSEUM_STAG_BOX[0], MUSEUM_STAG_BOX[1], colour)]
              for _, colour in sorted(MUSEUM_STAG_ROWS.values())]
    return out + shape_objects("minsect_kuwagata_model", shapes)


# The insects' and fish's models: one box each, in one colour per family,
# over the vertex block beside each model. The butterflies (kinds 0-3) are
# violet, the cicadas (kinds 4-7) dark red; the fish shadow is a
# flat dark slab and the hooked fish models (crucian carp, junk) a grey box.
# The insects' and the fish shadow's lists are longer than the
# program's room (LONG_MODEL_PAUSE pipe syncs before the box): they lie in
# the store of lists, and the models lead there.
LONG_MODEL_PAUSE = 34
MODEL_ROOM = 32  # the program's room of an insect's and a fish's model, in commands
BUTTERFLY_COLOUR = (150, 60, 230)
CICADA_COLOUR = (140, 0, 0)
FISH_SHADOW_COLOUR = (20, 40, 60)
FISH_COLOUR = (150, 150, 170)
BUTTERFLY_MODELS = ["act_m_%s%dT_model" % (n, p) for n in ("monshiro", "monki", "kiageha", "ohmurasaki")
                    for p in (1, 2)]
CICADA_MODELS = ["act_m_%s%sT_model" % (n, p) for n in ("minmin", "tukutuku", "higurashi", "abura")
                 for p in ("1_1", "1_2", "2_2")]
BUTTERFLY_BOX = ((-700, 0, -500), (700, 200, 500))
CICADA_BOX = ((-400, 0, -700), (400, 500, 700))
FISH_SHADOW_MODEL = "act_gyoei02_00_modelT"
FISH_SHADOW_BOX = ((-1500, 0, -3000), (1500, 50, 3000))
FISH_MODELS = ["act_f01_funa_aT_model", "act_f01_funa_bT_model", "act_f01_funa_cT_model",
               "act_f28_akikanT_model", "act_f30_nagagutuT_model", "act_f29_petT_model"]
FISH_BOX = ((-800, -400, -2000), (800, 400, 2000))


def creature_model_objects():
    out = []
    for name in FISH_MODELS:
        out += shape_objects(name, [[(FISH_BOX[0], FISH_BOX[1], FISH_COLOUR)]])
    for tag, names, (lo, hi), colour in (("creature/butterfly", BUTTERFLY_MODELS, BUTTERFLY_BOX, BUTTERFLY_COLOUR),
                                         ("creature/cicada", CICADA_MODELS, CICADA_BOX, CICADA_COLOUR),
                                         ("creature/fish_shadow", [FISH_SHADOW_MODEL], FISH_SHADOW_BOX,
                                          FISH_SHADOW_COLOUR)):
        m = solid_model(tag, [(lo, hi, colour)], pause=LONG_MODEL_PAUSE)
        out += m.pieces() + [lead_object(name, m.name, 16 * MODEL_ROOM) for name in names]
    return out
