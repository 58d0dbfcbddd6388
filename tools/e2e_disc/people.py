"""People and animations: the player's body animations, the NPCs' skeleton
and animation heads, the box each person wears, and the emotion mark over
a villager's head."""
import colorsys
import struct

import disc_models

from .relocation import HALF, POINTER, RAW, VERTEX, WORD, store_piece
from .models import (EFFECT_MODEL_VERTICES, GEOMETRY_PLAIN, G_DL, MODEL_COMMANDS, OPAQUE_SURFACE, TEXTURE_OFF,
    box_vertices, model_list, model_vertices)
from .stores import GFX, VTX, skeleton_record
from .menu_pages import menu_command_words
from . import stores


# Frame counts of the player's body animations the stages reach (animation
# index -> last frame); the others stay 0, identity poses. A stroke played
# once on such a pose never reports its end and holds the player in it, so
# every one-shot action a stage reaches needs its count here.
PLAYER_ANIME_FRAMES = {
    7: 30,  # pickup1: past its sounds at frames 10 and 20
    31: 30,  # axe_swing1
    60: 38,  # axe_hane1
    61: 41,  # axe_suka1
    50: 40,  # outtrain1: off the train at the new player's arrival
    57: 50,  # go_out_o1: out of the house door at the start at home
    58: 50,  # go_out_s1
    112: 50,  # deru1: climbing out of a pit
    113: 20,  # guratuku1: pulled onto a pit
    114: 24,  # mogaku1: struggling in a pit
    115: 30,  # otiru1: falling into a pit
    96: 40,  # shaking a tree: the shake falls at frame 10, the grip ends at 30
    126: 30,  # the umbrella's twirl (the second demo's A taps)
    117: 30,  # knock1: knocking at a house's door before going in, sounds at 13 and 20
    16: 30,  # transfer1: handing an item over in a talk (the first payment's money bag)
    10: 20,  # get1, get_pull1, get_putaway1: taking an item handed over in a talk
    21: 20,
    12: 20,
    78: 41,  # dig1: the shovel digs a hole
    79: 51,  # fill_up1: the shovel fills it
    80: 35,  # not_dig1: the blade bounces off
    85: 41,  # dig_suka1: the shovel swings through air
    24: 17,  # kamae_wait_m1: the net raised
    23: 17,  # kamae_move_m1: walking with it raised
    32: 2,  # kamae_slip_m1
    30: 10,  # net_swing1: the net's stroke
    143: 30,  # light_on1: throwing the lighthouse's lamp switch, the lever from frame 1
}
PLAYER_ANIME_NUM = 161
ANIME_RECORD_SIZE = 40  # four table pointers, then the unused half and the frame count
ANIME_FRAMES_OFFSET = 34


def player_anime_data():
    """l_anime_data: the frame counts; the table pointers stay null."""
    data = bytearray(PLAYER_ANIME_NUM * ANIME_RECORD_SIZE)
    fields = []
    for index in range(PLAYER_ANIME_NUM):
        base = index * ANIME_RECORD_SIZE
        at = base + ANIME_FRAMES_OFFSET
        data[at:at + 2] = struct.pack(">h", PLAYER_ANIME_FRAMES.get(index, 0))
        fields += [(base, ANIME_FRAMES_OFFSET - 2, RAW), (at - 2, 4, HALF),
                   (at + 2, ANIME_RECORD_SIZE - ANIME_FRAMES_OFFSET - 2, RAW)]
    return bytes(data), fields


# The path's NPCs wear the disc's skeleton (a root, a body and a head, no
# display lists: they draw nothing) and play animation heads that carry only
# their length, so that the guide's waits on an animation's end and on its
# frames come true. Engine number -> (last frame, 1 when it repeats); the
# engine plays them at half speed. The enter animation passes frame 20 (the
# door), the deck's frame 9 and the door's frame 22.
NEW_GAME_ANIMES = {
    0: (16, 1),   # run
    1: (24, 1),   # walk
    6: (40, 1),   # standing in a talk
    22: (40, 1),  # wait
    23: (40, 1),  # talk
    57: (30, 0),  # the guide walks in
    58: (20, 0),  # sits down
    59: (40, 1),  # seated
    60: (20, 0),  # stands up
    61: (30, 0),  # opens the deck door
    62: (16, 0),  # steps onto the deck
    63: (16, 0),  # takes the phone out
    64: (20, 0),  # starts the call
    65: (40, 1),  # on the phone
    66: (16, 0),  # puts the phone away
}
NPC_ANIME_NUM = 252
NPC_DISC_JOINTS = 27  # the engine's most joints of a skeleton (aNPC_JOINT_MAX)
NEW_GAME_JOINTS = [(1, 0, (0, 0, 0)), (1, 0, (0, 20, 0)), (0, 0, (0, 18, 2))]


def new_game_anime_table():
    """aNPC_disc_anime_table: (s16 last frame, u16 repeats) by number."""
    rows = [NEW_GAME_ANIMES.get(n, (0, 0)) for n in range(NPC_ANIME_NUM)]
    return b"".join(struct.pack(">hH", *r) for r in rows)


def new_game_skeleton(joints=NEW_GAME_JOINTS):
    """aNPC_disc_skeleton: the joint count, then NPC_DISC_JOINTS joint rows
    (children, flags, translation); its fields' runs."""
    data = struct.pack(">BB", len(joints), 0)
    fields = [(0, 2, RAW)]
    for i in range(NPC_DISC_JOINTS):
        children, flags, t = joints[i] if i < len(joints) else (0, 0, (0, 0, 0))
        fields += [(len(data), 2, RAW), (len(data) + 2, 6, HALF)]
        data += struct.pack(">BB3h", children, flags, *t)
    return data, fields


def new_game_model_objects():
    anime = new_game_anime_table()
    skeleton, skeleton_fields = new_game_skeleton()
    return [("aNPC_disc_anime_table", anime, [(0, len(anime), HALF)]),
            ("aNPC_disc_skeleton", skeleton, skeleton_fields)]


# The villagers' goodbye ("See you around!") shows the exclamation mark
# (effect kind 7; the message's emotion code is the kind + 1), which stays
# up for 72 frames, past the talk's end. Its model is a flat panel in a
# colour nothing else on the disc has (no channel of a person, a building
# or the ground reaches 240): the list loads its four vertices from the
# block whose address the program keeps, and the mark's matrix turns it to
# face the camera.
MARK_KIND = 7
MARK_MODEL = "ef_kantanhu01_00_modelT"
MARK_COLOUR = (255, 250, 40)
# Half width and half height of the panel in model units (the mark's scale
# at rest is 0.008: 6.4 by 4 world units).
MARK_PANEL = (800, 500)


def mark_model_objects():
    w, h = MARK_PANEL
    vertices = b"".join(disc_models.vertex(x, y, 0) for x, y in ((-w, -h), (w, -h), (w, h), (-w, h)))
    vertices += bytes(16 * EFFECT_MODEL_VERTICES - len(vertices))
    commands = [disc_models.load_vertices(0, 4), disc_models.PIPE_SYNC, TEXTURE_OFF, disc_models.combine_prim(),
                OPAQUE_SURFACE, GEOMETRY_PLAIN, disc_models.set_prim(MARK_COLOUR), disc_models.tri2(0, 1, 2, 0, 2, 3),
                disc_models.END]
    commands += [(0, 0)] * (MODEL_COMMANDS - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return [(MARK_MODEL, data, [(0, 8, WORD), (16, len(data) - 16, WORD)]),
            (MARK_MODEL + "_v", vertices, [(0, len(vertices), VERTEX)])]


# ---- people: the player's and the NPCs' shapes --------------------------------
LOOKS_COMMANDS = 4
PLAYER_JOINTS = 26
PLAYER_SKELETONS = ("cKF_bs_r_boy_1", "cKF_bs_r_grl_1")
# Each sex's skeleton has its joint table and its body's box list of its own
# in the shared stores: its pieces' tags.
PLAYER_SKELETON_TAGS = {"cKF_bs_r_boy_1": "player_boy", "cKF_bs_r_grl_1": "player_girl"}
# Half width, height, half depth of each box in model units (the actors'
# scale 0.01: world units times 100).
PLAYER_BOX = (1100, 4000, 1100)
NPC_BOX = (1300, 3400, 1300)
PLAYER_COLOUR = (255, 64, 176)
# The NPC skeleton's joint that wears the model (its body).
NPC_MODEL_JOINT = 1
NPC_JOINT_MODEL_FLAG = 0x02


def person_colour(row):
    """The flat colour the NPCs of draw row `row` are drawn in: hues spread
    by the golden ratio over the rows, rows of odd index darker, none near
    the player's pink."""
    hue = (row * 0.6180339887) % 1.0
    if 0.85 <= hue <= 0.97:
        hue = (hue + 0.5) % 1.0
    r, g, b = colorsys.hsv_to_rgb(hue, 0.8, 0.85 if row % 2 == 0 else 0.6)
    return (int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5))


def people_colours(objs):
    """{NPC id: colour} of the draw rows of the objects (with_people's
    colours), and the player's under the id 0."""
    draw = next(data for name, data, _ in objs if name == "aNPC_disc_draw_table")
    out = {0: PLAYER_COLOUR}
    for row in range(len(draw) // 8):
        npc_id = struct.unpack_from(">H", draw, 8 * row)[0]
        if npc_id:
            out.setdefault(npc_id, person_colour(row))
    return out


def player_skeleton_objects(rows, extra_pieces=None):
    """The player's two skeletons, each with its joints `rows` ((children,
    flags, (x, y, z)) in the order the tree is walked) in a joint table of
    its own, joint 1 wearing a box list of its own in her colour; a joint
    `extra_pieces` names ({joint: (tag suffix, store model maker)}) wears
    that sex's own model of it."""
    w, h, d = PLAYER_BOX
    out = []
    for name in PLAYER_SKELETONS:
        tag = PLAYER_SKELETON_TAGS[name]
        worn = {1: stores.solid_model(tag + "_body", [((-w, 0, -d), (w, h, d), PLAYER_COLOUR)])}
        for joint, (suffix, make) in (extra_pieces or {}).items():
            worn[joint] = make(tag + "_" + suffix)
        joints = []
        for i, (children, flags, t) in enumerate(rows):
            joints.append((children, flags, t, worn[i].name if i in worn else None))
        record, fields, pieces = stores.skeleton_record(tag, joints)
        for model in worn.values():
            out += model.pieces()
        out += pieces + [(name, record, fields)]
    return out


def player_model_objects():
    """The player's skeletons: the root and the body that wears her box."""
    return player_skeleton_objects([(1, 0, (0, 0, 0)), (0, 0, (0, 0, 0))])


def npc_looks(draw_table):
    """aNPC_disc_looks: for each draw row its colour list (the row's NPC's
    colour, then the end); rows without an id set none."""
    lists = b""
    for at in range(0, len(draw_table), 8):
        npc_id = struct.unpack_from(">H", draw_table, at)[0]
        commands = [disc_models.set_prim(person_colour(at // 8)), disc_models.END] if npc_id else []
        commands += [(0, 0)] * (LOOKS_COMMANDS - len(commands))
        lists += b"".join(disc_models.gfx(*c) for c in commands)
    return lists, [(0, len(lists), WORD)]


# The NPCs' body: one box in the shared store of lists (its vertices in the
# store of vertices) that calls its wearer's looks in segment 8; each draw
# row's skeleton (aNPC_disc_skeletons) points at a joint table in the store
# of joints, whose body joint wears the box. The objects name the rows'
# joints by the template aNPC_disc_skeleton (a joint count, then the joints'
# children, flags and places; NPC_JOINT_MODEL_FLAG marks the joint that
# wears the box), which npc_skeleton_objects() turns into the records and
# pieces the program takes.
NPC_BODY = store_piece(GFX, "npc/body")
NPC_SKELETON_TEMPLATE = "aNPC_disc_skeleton"
NPC_SKELETONS = "aNPC_disc_skeletons"
NPC_DRAW_ROWS = 64
# A draw row of its own body: the template aNPC_disc_own_body holds the NPC
# id (>H) whose row wears the people's joints and one more, a belt of
# OWN_BODY_COLOUR round the body (OWN_BODY_BOX standing at OWN_BODY_HEIGHT,
# wider than the body), off the head where the marks show.
NPC_OWN_BODY_TEMPLATE = "aNPC_disc_own_body"
OWN_BODY = store_piece(GFX, "npc/own_body")
OWN_BODY_COLOUR = (250, 140, 20)
OWN_BODY_BOX = (1700, 500, 1700)
OWN_BODY_HEIGHT = 1400


def npc_body_pieces(tag, size, colour_command):
    """A box model in the stores: model_list's commands with the vertex
    load pointing at its vertices' piece."""
    vertex_name = store_piece(VTX, tag)
    vertices = b"".join(disc_models.vertex(x, y, z) for x, y, z in box_vertices(size))
    data, _ = model_list(colour_command)
    data = data[:16 * (data_commands(data))]
    fields = [(0, 8, WORD), (8, 8, POINTER, (vertex_name, 0)), (16, len(data) - 16, WORD)]
    return [(vertex_name, vertices, [(0, len(vertices), VERTEX)]), (store_piece(GFX, tag), data, fields)]


def data_commands(data):
    """The commands of a list up to and with its end."""
    for i in range(len(data) // 16):
        if struct.unpack_from(">I", data, 16 * i)[0] == disc_models.END[0]:
            return i + 1
    return len(data) // 16


def template_joints(template):
    """The template's joints: (children, flags, (x, y, z)) each."""
    count = template[0]
    return [(template[2 + 8 * j], template[3 + 8 * j], struct.unpack_from(">3h", template, 4 + 8 * j))
            for j in range(count)]


def npc_skeleton_objects(objs):
    """The objects with the template of the NPCs' joints turned into each
    draw row's skeleton and the joint tables in the store; objects without
    the template as they are."""
    names = {name for name, _, _ in objs}
    if NPC_SKELETON_TEMPLATE not in names:
        return [o for o in objs if o[0] != NPC_OWN_BODY_TEMPLATE]
    template = next(data for name, data, _ in objs if name == NPC_SKELETON_TEMPLATE)
    own_ids = {struct.unpack(">H", data)[0] for name, data, _ in objs if name == NPC_OWN_BODY_TEMPLATE}
    draw = next(data for name, data, _ in objs if name == "aNPC_disc_draw_table")
    dressed = NPC_BODY in names
    joints = [(c, f & 1, t, NPC_BODY if dressed and f & NPC_JOINT_MODEL_FLAG else None)
              for c, f, t in template_joints(template)]
    record, record_fields, pieces = skeleton_record("npc/joints", joints)
    own = None
    if own_ids and dressed:
        head = [(c + (1 if j == 0 else 0), f, t, m) for j, (c, f, t, m) in enumerate(joints)]
        head.append((0, 0, (0, OWN_BODY_HEIGHT, 0), OWN_BODY))
        own = skeleton_record("npc/own_joints", head)
        pieces = pieces + own[2] + npc_body_pieces("npc/own_body", OWN_BODY_BOX, disc_models.set_prim(OWN_BODY_COLOUR))
    data, fields = bytearray(), []
    for row in range(NPC_DRAW_ROWS):
        npc_id = struct.unpack_from(">H", draw, 8 * row)[0] if 8 * row + 2 <= len(draw) else 0
        at = len(data)
        if npc_id == 0:
            data += bytes(16)
            fields.append((at, 16, RAW))
            continue
        r, rf = (own[0], own[1]) if own is not None and npc_id in own_ids else (record, record_fields)
        data += r
        fields += [(at + off, n, kind, *rest) for off, n, kind, *rest in rf]
    out = [o for o in objs if o[0] not in (NPC_SKELETON_TEMPLATE, NPC_OWN_BODY_TEMPLATE)]
    return out + pieces + [(NPC_SKELETONS, bytes(data), fields)]


def with_people(objs):
    """The objects with the player's model, and, where the NPCs wear the
    disc's skeleton, its body joint wearing the box and each draw row's
    colour."""
    out = []
    names = {name for name, _, _ in objs}
    for name, data, fields in objs:
        if name == NPC_SKELETON_TEMPLATE:
            data = bytearray(data)
            data[2 + 8 * NPC_MODEL_JOINT + 1] |= NPC_JOINT_MODEL_FLAG
            data = bytes(data)
        out.append((name, data, fields))
    # A variant that brings the player's shapes of its own keeps them.
    out += [o for o in player_model_objects() if o[0] not in names] + menu_command_words()
    if NPC_SKELETON_TEMPLATE in names and NPC_BODY not in names:
        draw = next(data for name, data, _ in objs if name == "aNPC_disc_draw_table")
        looks, looks_fields = npc_looks(draw)
        out += [("aNPC_disc_looks", looks, looks_fields)]
        out += npc_body_pieces("npc/body", NPC_BOX, (G_DL << 24, 0x08000000))
    return out


# Map records a variant adds beside its objects': symbols -> records.
# The marks stage's town shows its people and buildings as the errand's does.
# Every other disc whose stage plays in the card's town shows its people
# (the event visitors' discs carry them already) and its buildings, trees
# and things on the ground.


def with_npc_models(objects_of):
    """A variant's objects transform whose town also carries the people's
    skeleton and animations (one copy: new_game_model_objects), so that its
    villagers wear the people's box (with_people)."""
    def transform(objs):
        models = new_game_model_objects()
        names = {name for name, _, _ in models}
        return [o for o in objects_of(objs) if o[0] not in names] + models
    return transform


# The player's skeletons with every joint the game reads a place from: the
# body (1) wears her box, the feet (5, 9) stand at the root, the left hand
# (16) at her side, the head (24) and the point she feels with (25) on top.
# The right hand (20), whose matrix carries the rod, its float and the net,
# is held well ahead of her: a float hanging inside her own cylinder would
# push her about. Every joint but the root is the root's child, so each is
# placed by its own translation alone.
RIGGED_JOINTS = {16: (900, 2200, 300), 20: (-500, 2200, 3200), 24: (0, 3600, 0), 25: (0, 3800, 0)}


def rigged_rows(places=RIGGED_JOINTS):
    return [(PLAYER_JOINTS - 1 if i == 0 else 0, 0, places.get(i, (0, 0, 0))) for i in range(PLAYER_JOINTS)]


def rigged_player_objects(places=RIGGED_JOINTS, extra_pieces=None):
    return player_skeleton_objects(rigged_rows(places), extra_pieces)
