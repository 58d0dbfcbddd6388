"""The player's own data beyond her body: the held items' models, skeletons
and animations (the data table's 61 rows and the car wash's sponge), the
face tables of her body animations, the phone a character holds, and the
rig her town's stages give her so that a held item shows at her right hand.
Every object a plain picture or a short animation of its own, its inner
data in the shared stores (stores.py)."""
import colorsys

from . import stores
from .people import PLAYER_ANIME_FRAMES, PLAYER_ANIME_NUM, rigged_player_objects
from .relocation import RAW
from .stores import ANIME_FLAG, animation_record, list_object, pointer_table, skeleton_record, solid_model, store_piece

ITEM_MODEL_ROOM = 32

# ---- the held items -------------------------------------------------------------
# Rows of the data table (the program's m_player.h): models, skeletons and
# animations in the table's order.
ITEM_ROWS = (
    ["tol_axe_1_model", "tol_axe_1_b_model", "tol_axe_1_c_model", "tol_axe_2_model",
     "cKF_bs_r_tol_net_1", "cKF_bs_r_tol_net_2"] +
    ["cKF_ba_r_tol_net_1_" + n for n in ("get_m1", "net_swing1", "kamae_main_m1", "kokeru_getup_n1", "kokeru_n1",
                                          "swing_wait1", "yatta_m1")] +
    ["cKF_bs_r_tol_sao_1", "cKF_bs_r_tol_sao_2"] +
    ["cKF_ba_r_tol_sao_1_" + n for n in ("sao_get_t1", "sao_move1", "sao_sinari1", "sao_swing1", "sao_wait1",
                                          "not_sao_swing1")] +
    ["tol_scoop_1_model", "tol_scoop_2_model"] +
    ["cKF_bs_r_tol_balloon%d" % n for n in range(1, 9)] +
    ["cKF_ba_r_tol_balloon1_wait", "cKF_ba_r_tol_balloon1_gyaza1"] +
    ["cKF_bs_r_tol_kaza%d" % n for n in range(1, 9)] +
    ["cKF_ba_r_tol_kaza1_wait"] +
    ["tol_fan%d_model" % n for n in range(1, 9)] +
    ["tol_cracker_1_modelT"] +
    ["tol_flower%02d_model" % n for n in range(1, 11)])
assert len(ITEM_ROWS) == 61
SPONGE_MODEL = "tol_sponge_1_model"


def item_colour(row):
    """A held item's flat colour of its own: full saturation and value
    (no person, building or ground colour has both), its hue by its row."""
    r, g, b = colorsys.hsv_to_rgb((row * 0.6180339887) % 1.0, 1.0, 1.0)
    return (int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5))


# Model units at the right hand's matrix (the player's scale 0.01: a
# hundredth of a world unit); each item reaches along the hand's z, ahead
# of her as she faces.
AXE_ROW, NET_ROW, FAN_ROW, BALLOON_ROW, SHOVEL_ROW = 0, 4, 42, 23, 21
ITEM_HANDLE = ((-150, -150, 0), (150, 150, 1500))
ITEM_HEAD = ((-500, -500, 1200), (500, 500, 2000))
NET_HANDLE_LENGTH, NET_RING, NET_BAG = 2400, ((-600, -600, 0), (600, 600, 300)), ((-500, -900, 0), (500, 0, 900))
BALLOON_STRING_LENGTH = 2000
BALLOON_BODY = ((-700, -700, -700), (700, 700, 700))


def model_row_objects(name, row):
    m = solid_model("held_" + name, [(ITEM_HANDLE[0], ITEM_HANDLE[1], item_colour(row)),
                                     (ITEM_HEAD[0], ITEM_HEAD[1], item_colour(row))])
    return m.pieces() + [list_object(name, m.name, ITEM_MODEL_ROOM)]


def skeleton_row_objects(name, row, kind):
    """A skeleton of its own: the root, then the item's parts, each wearing
    a box in the row's colour."""
    colour = item_colour(row)
    if kind == "net":
        parts = [((0, 0, 0), ITEM_HANDLE[0], (150, 150, NET_HANDLE_LENGTH)),
                 ((0, 0, NET_HANDLE_LENGTH), NET_RING[0], NET_RING[1]),
                 ((0, 0, 300), NET_BAG[0], NET_BAG[1])]
    elif kind == "balloon":
        parts = [((0, 0, 0), (-60, -60, 0), (60, 60, BALLOON_STRING_LENGTH)),
                 ((0, 0, BALLOON_STRING_LENGTH), BALLOON_BODY[0], BALLOON_BODY[1])]
    elif kind == "windmill":
        parts = [((0, 0, 0), ITEM_HANDLE[0], ITEM_HANDLE[1]), ((0, 0, 1500), (-600, -600, -100), (600, 600, 100))]
    else:  # the rod
        parts = [((0, 0, 0), (-100, -100, 0), (100, 100, 3000)), ((0, 0, 3000), (-150, -150, 0), (150, 150, 300))]
    models = [solid_model("held_%s_%d" % (name, i), [(lo, hi, colour)]) for i, (_, lo, hi) in enumerate(parts)]
    joints = [(1, 0, (0, 0, 0), None)]
    for i, ((x, y, z), _, _) in enumerate(parts):
        joints.append((1 if i + 1 < len(parts) else 0, 0, (x, y, z), models[i].name))
    record, fields, pieces = skeleton_record("held_" + name, joints)
    out = []
    for m in models:
        out += m.pieces()
    return out + pieces + [(name, record, fields)]


ITEM_SKELETON_JOINTS = {"net": 4, "rod": 3, "balloon": 3, "windmill": 3}


def item_anime_objects(name, joints, frames, swing):
    """A short animation of its own: the first part's x rotation swings by
    `swing` tenths of a degree and back over `frames` frames; every other
    channel stands still."""
    half = max(1, frames // 2)
    channels = [(0, 0, 0, 0, 0, 0)]
    for j in range(1, joints):
        if j == 1:
            channels.append(([(1, 0, 0), (half, swing, 0), (frames, 0, 0)], 0, 0))
        else:
            channels.append((0, 0, 0))
    record, fields, pieces = animation_record("held_" + name, frames, channels)
    return pieces + [(name, record, fields)]


def held_item_objects():
    """Every row of the held items' data table and the sponge."""
    out = []
    kind = None
    for row, name in enumerate(ITEM_ROWS):
        if name.startswith("cKF_bs_r_tol_"):
            kind = ("net" if "_net_" in name else "rod" if "_sao_" in name else
                    "balloon" if "balloon" in name else "windmill")
            out += skeleton_row_objects(name, row, kind)
        elif name.startswith("cKF_ba_r_tol_"):
            out += item_anime_objects(name, ITEM_SKELETON_JOINTS[kind], 10 + 2 * (row % 7), 150 + 10 * row)
        else:
            out += model_row_objects(name, row)
    m = solid_model("held_sponge", [((-400, -400, 0), (400, 400, 800), (255, 255, 160))])
    return out + m.pieces() + [list_object(SPONGE_MODEL, m.name, ITEM_MODEL_ROOM)]


# The held items' stage: her right hand (joint 20) at her right side, clear
# of her box, at the height of her middle; the other joints as the rigged
# player's.
HELD_ITEM_JOINTS = {16: (900, 2200, 300), 20: (-1600, 2000, 0), 24: (0, 3600, 0), 25: (0, 3800, 0)}
HELD_ITEM_HAND = HELD_ITEM_JOINTS[20]


# ---- the face tables -------------------------------------------------------------
# One eye and one mouth pattern a frame of each body animation the stages
# play (the others have no list): the eyes shut (pattern 2) over the
# animation's middle third, the mouth open (pattern 3) over its second half.
EYE_SHUT, MOUTH_OPEN = 2, 3


def face_pattern(frames, shut, lo, hi):
    return bytes(shut if lo <= f < hi else 0 for f in range(frames))


def face_table_objects():
    out, eyes, mouths = [], [], []
    for n in range(PLAYER_ANIME_NUM):
        frames = PLAYER_ANIME_FRAMES.get(n, 0)
        if frames <= 0:
            eyes.append(None)
            mouths.append(None)
            continue
        for table, tag, data in ((eyes, "face_eye%d" % n, face_pattern(frames, EYE_SHUT, frames // 3, 2 * frames // 3)),
                                 (mouths, "face_mouth%d" % n, face_pattern(frames, MOUTH_OPEN, frames // 2, frames))):
            name = store_piece(ANIME_FLAG, tag)
            out.append((name, data, [(0, len(data), RAW)]))
            table.append(name)
    return out + [pointer_table("mPlib_eye_anime_table", eyes), pointer_table("mPlib_mouth_anime_table", mouths)]


# ---- the phone a character holds (prop) -------------------------------------------
# Three joints (its case and its lid), a box each; the take-out animation
# opens the lid over 68 frames, the put-away closes it over 61.
PHONE_COLOUR, PHONE_LID_COLOUR = (40, 200, 255), (20, 120, 200)


def phone_objects():
    case = solid_model("phone_case", [((-300, 0, -150), (300, 1200, 150), PHONE_COLOUR)])
    lid = solid_model("phone_lid", [((-300, 0, -150), (300, 1000, 150), PHONE_LID_COLOUR)])
    record, fields, pieces = skeleton_record("phone", [(1, 0, (0, 0, 0), None), (1, 0, (0, 0, 0), case.name),
                                                       (0, 0, (0, 1200, 0), lid.name)])
    out = case.pieces() + lid.pieces() + pieces + [("cKF_bs_r_tol_keitai_1", record, fields)]
    for name, frames, start, end in (("cKF_ba_r_tol_keitai_1_keitai_on1", 68, -900, 0),
                                     ("cKF_ba_r_tol_keitai_1_keitai_off1", 61, 0, -900)):
        channels = [(0, 0, 0, 0, 0, 0), (0, 0, 0), ([(1, start, 0), (frames, end, 0)], 0, 0)]
        anime, anime_fields, anime_pieces = animation_record("phone_" + name[-3:], frames, channels)
        out += anime_pieces + [(name, anime, anime_fields)]
    return out


def with_held_items(objects_of):
    """A variant's objects transform whose player holds the data table's
    items at her right hand, whose body animations carry face tables, and
    whose characters' phone has its case and lid."""
    def transform(objs):
        made = (held_item_objects() + face_table_objects() + rigged_player_objects(HELD_ITEM_JOINTS) +
                phone_objects())
        names = {name for name, _, _ in made}
        return [o for o in objects_of(objs) if o[0] not in names] + made
    return transform
