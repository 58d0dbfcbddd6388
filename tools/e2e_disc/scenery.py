"""Scenery: buildings, trees and things on the ground, their skeletons and
the mailbox's animations, the shaken tree and the Wobblet figure."""
import struct

import disc_models

from .relocation import FixtureError, HALF, RAW, VERTEX, WORD, lead_object
from .stores import StoreModel
from .store_shapes import item_kind_objects
from .tree_shapes import SHAKEN_TREE_BOX, SHAKEN_TREE_CROWN, tree_objects  # noqa: F401
from .models import (ANIMATION_FRAMES_OFFSET, BOX_TRIANGLES, GEOMETRY_PLAIN, GEOMETRY_SHADED, MODEL_COMMANDS,
    MODEL_VERTICES, OPAQUE_SURFACE, TEXTURE_OFF, UP_NORMAL, box_vertices, combine_shaded, stand_in_animation)


# ---- the shaken tree: the background effect's animated trees ---------------------
# A shaken or struck tree is covered for a moment by the background effect's
# animated tree; the test disc gives every entry of its tables a tree of its
# own (tree_shapes.py), a trunk and a crown a little larger than the item
# layer's tree, so that a picture of the shake shows it over the field's tree.
def shaken_tree_objects():
    return tree_objects()


# ---- scenery: buildings, trees and things on the ground ---------------------
# The houses' skeletons point at the program's plain building shapes, and
# every kind of the item layer calls the program's tree or thing shape: the
# disc fills the skeletons' counts (two joints, the body wearing the
# shape), the shapes' joint tables and their models, each model a box or two
# in flat colours (model units, the actors' scale 0.01). A player sees a
# house where each house stands, a deck where the river's bridge lies, trees
# and small blocks where things lie.
HOUSE_SKELETONS = ["cKF_bs_r_obj_%s_house%d" % (s, n) for s in "sw" for n in range(1, 6)]
MY_HOUSE_SKELETONS = ["cKF_bs_r_obj_%s_myhome%d" % (s, n) for s in "sw" for n in range(1, 5)]
BRIDGE_SKELETONS = ["cKF_bs_r_obj_%s_bridgeA" % s for s in "sw"]
SHOP_SKELETONS = ["cKF_bs_r_obj_%s_shop%d" % (s, n) for n in range(1, 5) for s in "sw"]
STATION_SKELETONS = ["cKF_bs_r_obj_%s_station%d" % (s, n) for n in range(1, 4) for s in "sw"]
POST_OFFICE_SKELETONS = ["cKF_bs_r_obj_%s_post_office" % s for s in "sw"]
TAILOR_SKELETONS = ["cKF_bs_r_obj_%s_needlework" % s for s in "sw"]
BROKER_SKELETONS = ["cKF_bs_r_obj_%s_yamishop" % s for s in "sw"]
WAGON_SKELETONS = ["cKF_bs_r_obj_%s_uranai" % s for s in "sw"]
LIGHTHOUSE_SKELETONS = ["cKF_bs_r_obj_%s_toudai" % s for s in "sw"]
# (lo, hi, colour) of each shape's boxes; shapes in the program's order.
HOUSE_WALL, HOUSE_ROOF = (200, 90, 160), (110, 40, 150)
MY_HOUSE_WALL, MY_HOUSE_ROOF = (120, 200, 250), (200, 40, 40)
BRIDGE_DECK = (250, 200, 150)
SHOP_WALL, STATION_WALL = (250, 60, 120), (0, 150, 150)
POST_OFFICE_WALL, POLICE_BOX_WALL = (255, 160, 0), (30, 40, 255)
MUSEUM_WALL, TAILOR_WALL = (235, 225, 180), (170, 255, 190)
DUMP_WALL, STALL_COLOUR, MAT_COLOUR = (150, 150, 150), (200, 0, 255), (230, 200, 90)
GROUNDHOG_COLOUR, CAR_COLOUR, FORTUNE_COLOUR = (90, 255, 90), (120, 0, 0), (200, 160, 255)
TENT_COLOUR, SNOW_HUT_COLOUR, HARVEST_TABLE_COLOUR = (255, 230, 120), (245, 250, 255), (255, 100, 60)
BROKER_COLOUR, WAGON_COLOUR = (140, 0, 140), (0, 200, 110)
LIGHTHOUSE_BASE, LIGHTHOUSE_TOWER = (100, 100, 255), (255, 255, 40)
# The other structures the town draws, one box each in the program's shape
# order: the locomotive and the car (along the rails), the waterfall, the
# reserved site's sign, the radio, the New Year boards, the moon-viewing
# bench, the ball toss's basket and balls, the carp streamer's pole, the
# lotus, the tourney stand, the windmill, the orange crate, the statue, the
# flag's pole, the monument, the boat, the island cottages (the player's,
# the villager's), the mailbox and the shrine.
TRAIN_COLOUR, TRAIN_CAR_COLOUR, FALL_COLOUR = (60, 60, 90), (180, 30, 90), (170, 230, 255)
RESERVE_COLOUR, RADIO_COLOUR = (255, 175, 160), (70, 20, 200)
COUNT_BOARD_COLOUR, COUNT_CLOCK_COLOUR = (255, 0, 0), (0, 0, 120)
MOON_STAND_COLOUR, BASKET_COLOUR, BALLS_COLOUR = (180, 120, 200), (0, 90, 40), (255, 140, 210)
CARP_COLOUR, LOTUS_COLOUR, TOURNEY_COLOUR = (0, 70, 170), (120, 255, 200), (180, 180, 0)
WINDMILL_COLOUR, MIKAN_BOX_COLOUR, STATUE_COLOUR = (128, 0, 64), (255, 120, 0), (100, 130, 130)
FLAG_COLOUR, MONUMENT_COLOUR, BOAT_COLOUR = (20, 255, 255), (160, 40, 255), (90, 50, 0)
COTTAGE_MY_COLOUR, COTTAGE_NPC_COLOUR = (0, 120, 255), (170, 255, 0)
MAILBOX_COLOUR, SHRINE_COLOUR = (255, 0, 90), (0, 200, 40)
# The parts that wear shapes of their own, in the program's order after the
# shrine: the locomotive's tender (behind it), the waterfall's rainbow, the
# reserved site's notice, the shrine's tree trunk and leaves, figure, statue
# and water (on its base), the train car's door and the view out of its
# windows.
TENDER_COLOUR, RAINBOW_COLOUR, NOTICE_COLOUR = (30, 90, 60), (250, 200, 120), (255, 255, 160)
SHRINE_TRUNK_COLOUR, SHRINE_LEAVES_COLOUR = (120, 60, 30), (0, 150, 90)
SHRINE_FIGURE_COLOUR, SHRINE_STATUE_COLOUR, SHRINE_WATER_COLOUR = (200, 100, 150), (150, 150, 110), (60, 140, 255)
TRAIN_DOOR_COLOUR, TRAIN_VIEW_COLOUR = (110, 70, 20), (150, 210, 240)
# The shapes drawn under the scene's lights (their colour times the shade
# the lights give): the train car's door, dark while the carriage's light
# is out in the tunnel and bright once it has eased in.
SHADED_COLOURS = {TRAIN_DOOR_COLOUR}
# Then the parts the buildings' draws hang on later joints of their
# skeletons: the mailbox's flag (a pole and a banner, worn by the flag
# joint on the post's side, which turns it down and up), the island cottages' windows (two
# panes before the wall, about the joint the skeleton puts on its south
# face) and the moon-viewing bench's seat (a low mat before the bench,
# about the joint on its south edge). The windows take no colour of their
# own: the cottage's draw gives them the light's colour, its strength (the
# colour's level) their opacity, so they glow by night and vanish by day.
MAILBOX_FLAG_COLOUR, MOON_SEAT_COLOUR = (255, 210, 0), (120, 170, 60)
# The flag stands on its joint (the pivot on the post's side, 1000 up):
# a pole up to the post's top and past it, the banner at its end.
MAILBOX_FLAG_POLE = 1800
LIT = None
PART_BOXES = [
    ((-60, 0, -60), (60, MAILBOX_FLAG_POLE, 60), MAILBOX_FLAG_COLOUR),
    ((-60, MAILBOX_FLAG_POLE - 800, 60), (60, MAILBOX_FLAG_POLE, 900), MAILBOX_FLAG_COLOUR),
    ((-4000, 2000, 0), (-1600, 4000, 100), LIT),
    ((1600, 2000, 0), (4000, 4000, 100), LIT),
    ((-2400, 0, 0), (2400, 200, 2400), MOON_SEAT_COLOUR),
]
EXTRA_STRUCTURE_BOXES = [
    ((-4000, 0, -8400), (4000, 4000, -6000), TENDER_COLOUR),
    ((-6000, 8000, -200), (6000, 9600, 200), RAINBOW_COLOUR),
    ((-1200, 0, -400), (1200, 2400, 400), NOTICE_COLOUR),
    ((-4600, 4000, -4600), (-3800, 7000, -3800), SHRINE_TRUNK_COLOUR),
    ((-5800, 7000, -5800), (-2600, 9600, -2600), SHRINE_LEAVES_COLOUR),
    ((800, 4000, -1200), (2000, 6600, 0), SHRINE_FIGURE_COLOUR),
    ((3000, 4000, -4800), (4800, 7200, -3000), SHRINE_STATUE_COLOUR),
    ((-2400, 4000, 1600), (2400, 4200, 5200), SHRINE_WATER_COLOUR),
    ((-1000, 0, -100), (1000, 4000, 100), TRAIN_DOOR_COLOUR),
    ((-3000, 1000, -100), (3000, 3000, 100), TRAIN_VIEW_COLOUR),
]
STRUCTURE_BOXES = [
    ((-6000, 0, -2400), (6000, 5600, 2400), TRAIN_COLOUR),
    ((-6000, 0, -2400), (6000, 5000, 2400), TRAIN_CAR_COLOUR),
    ((-4000, 0, -800), (4000, 8000, 800), FALL_COLOUR),
    ((-1600, 0, -400), (1600, 3000, 400), RESERVE_COLOUR),
    ((-1200, 0, -800), (1200, 1600, 800), RADIO_COLOUR),
    ((-6000, 0, -800), (6000, 6000, 800), COUNT_BOARD_COLOUR),
    ((-4000, 0, -800), (4000, 4000, 800), COUNT_CLOCK_COLOUR),
    ((-3000, 0, -1600), (3000, 1600, 1600), MOON_STAND_COLOUR),
    ((-1200, 0, -1200), (1200, 6000, 1200), BASKET_COLOUR),
    ((-2000, 0, -2000), (2000, 800, 2000), BALLS_COLOUR),
    ((-400, 0, -400), (400, 12000, 400), CARP_COLOUR),
    ((-2400, 0, -2400), (2400, 400, 2400), LOTUS_COLOUR),
    ((-4000, 0, -2000), (4000, 3000, 2000), TOURNEY_COLOUR),
    ((-3000, 0, -3000), (3000, 12000, 3000), WINDMILL_COLOUR),
    ((-2000, 0, -1600), (2000, 2000, 1600), MIKAN_BOX_COLOUR),
    ((-1600, 0, -1600), (1600, 6000, 1600), STATUE_COLOUR),
    ((-400, 0, -400), (400, 10000, 400), FLAG_COLOUR),
    ((-3000, 0, -3000), (3000, 6000, 3000), MONUMENT_COLOUR),
    ((-4000, 0, -1600), (4000, 1600, 1600), BOAT_COLOUR),
    # Her cottage stands north of its door step (where she stands to open
    # it, south-east of its middle), its south wall through its middle.
    ((-6000, 0, -6000), (6000, 6000, 0), COTTAGE_MY_COLOUR),
    ((-5000, 0, -5000), (5000, 5000, 5000), COTTAGE_NPC_COLOUR),
    ((-600, 0, -600), (600, 2400, 600), MAILBOX_COLOUR),
    ((-6000, 0, -6000), (6000, 4000, 6000), SHRINE_COLOUR),
] + EXTRA_STRUCTURE_BOXES
WINDMILL_BOX = (3000, 12000, 3000)
# The boat's reach turned any way (its hull is 80 long), the cottages'.
BOAT_BOX = (4000, 1600, 4000)
COTTAGE_MY_BOX, COTTAGE_NPC_BOX = (6000, 6000, 6000), (5000, 5000, 5000)
# A house stands within its home unit's grid, clear of the door step in
# front of it.
BUILDING_SHAPES = [
    [((-3600, 0, -3600), (3600, 4000, 3600), HOUSE_WALL), ((-4000, 4000, -4000), (4000, 5600, 4000), HOUSE_ROOF)],
    [((-3600, 0, -3600), (3600, 4000, 3600), MY_HOUSE_WALL),
     ((-4000, 4000, -4000), (4000, 5600, 4000), MY_HOUSE_ROOF)],
    # The bridge: a flat deck over its unit and into the two on its diagonal.
    [((-6000, 0, -6000), (6000, 600, 6000), BRIDGE_DECK)],
    # The shop and the station: one box each over their footprints.
    [((-4800, 0, -4800), (4800, 5000, 4800), SHOP_WALL)],
    [((-6000, 0, -4000), (6000, 4800, 4000), STATION_WALL)],
    # The post office, the police box, the museum and the tailor's: one box
    # each over their raised ground.
    [((-7200, 0, -7200), (7200, 6000, 7200), POST_OFFICE_WALL)],
    [((-5600, 0, -5600), (5600, 5200, 5600), POLICE_BOX_WALL)],
    [((-13600, 0, -9600), (13600, 6400, 9600), MUSEUM_WALL)],
    [((-7000, 0, -7000), (7000, 5000, 7000), TAILOR_WALL)],
    # The dump: a low pen round the model's origin (the dump draws itself
    # from its pen's middle).
    [((-12000, 0, -12000), (12000, 1600, 12000), DUMP_WALL)],
    # The food stall, the mat, the groundhog's stage, the designer's car,
    # the fortune stand, the tent, the snow hut and the harvest table.
    [((-6000, 0, -2000), (6000, 4000, 10000), STALL_COLOUR)],
    [((-4000, 0, -4000), (4000, 300, 4000), MAT_COLOUR)],
    [((-6000, 0, -4000), (6000, 2000, 4000), GROUNDHOG_COLOUR)],
    [((-2400, 0, -1600), (2400, 2000, 1600), CAR_COLOUR)],
    [((-2000, 0, -2000), (2000, 3000, 2000), FORTUNE_COLOUR)],
    [((-4000, 0, -4000), (4000, 4000, 4000), TENT_COLOUR)],
    [((-4000, 0, -4000), (4000, 3600, 4000), SNOW_HUT_COLOUR)],
    [((-4000, 0, -2000), (4000, 1600, 2000), HARVEST_TABLE_COLOUR)],
    # The broker's tent, the fortune teller's wagon, and the lighthouse: a
    # tower on a base.
    [((-5600, 0, -5600), (5600, 4400, 5600), BROKER_COLOUR)],
    [((-5000, 0, -4000), (5000, 4400, 4000), WAGON_COLOUR)],
    [((-4000, 0, -4000), (4000, 1600, 4000), LIGHTHOUSE_BASE),
     ((-2000, 1600, -2000), (2000, 12000, 2000), LIGHTHOUSE_TOWER)],
] + [[box] for box in STRUCTURE_BOXES] + [PART_BOXES[0:2], PART_BOXES[2:4], PART_BOXES[4:5]]
# The shops' mannequin and umbrella stand, drawn at a hundredth: a figure
# half a unit wide and a stand a third of one, in colours of their own.
MANNEQUIN_COLOUR, UMBRELLA_STAND_COLOUR = (230, 90, 200), (40, 90, 230)
MANNEQUIN_BOX, UMBRELLA_STAND_BOX = (1000, 6000, 1000), (700, 4000, 700)
BUILDING_SHAPES += [[((-x, 0, -z), (x, y, z), colour)]
                    for (x, y, z), colour in ((MANNEQUIN_BOX, MANNEQUIN_COLOUR),
                                              (UMBRELLA_STAND_BOX, UMBRELLA_STAND_COLOUR))]
TREE_TRUNK, TREE_CROWN = (140, 70, 10), (16, 136, 80)
PLANT_COLOUR, THING_COLOUR = (200, 230, 30), (60, 230, 250)
ITEM_SHAPES = [
    [((-250, 0, -250), (250, 2000, 250), TREE_TRUNK), ((-1200, 2000, -1200), (1200, 5600, 1200), TREE_CROWN)],
    [((-250, 0, -250), (250, 500, 250), PLANT_COLOUR)],
    [((-400, 0, -400), (400, 800, 400), THING_COLOUR)],
]
# The box (half width, height, half depth) each shape fills, for the checks.
HOUSE_BOX = (4000, 5600, 4000)
BRIDGE_BOX = (6000, 600, 6000)
SHOP_BOX = (4800, 5000, 4800)
STATION_BOX = (6000, 4800, 4000)
POST_OFFICE_BOX = (7200, 6000, 7200)
POLICE_BOX_BOX = (5600, 5200, 5600)
TAILOR_BOX = (7000, 5000, 7000)
MUSEUM_BOX = (13600, 6400, 9600)
MAILBOX_BOX = (600, 2400, 600)
MAILBOX_FLAG_BOX = (900, 2800, 900)
TREE_BOX = (1200, 5600, 1200)


# The lit windows' mode: one cycle, z-compared but not written, blended;
# the primitive colour, its level as the alpha.
XLU_SURFACE = (0xEF082C10, 0x00504A50)


def combine_lit():
    """The colour combiner giving the primitive colour, and as alpha the
    primitive colour's level: (1 - 0) * level + 0."""
    zero_a, zero_c, prim_d = 15, 31, 3
    alpha_one, alpha_zero, alpha_level = 6, 7, 6
    w0 = (0xFC << 24 | zero_a << 20 | zero_c << 15 | alpha_one << 12 | alpha_level << 9 |
          zero_a << 5 | zero_c)
    w1 = (zero_a << 28 | zero_a << 24 | alpha_one << 21 | alpha_level << 18 | prim_d << 15 |
          alpha_zero << 12 | alpha_zero << 9 | prim_d << 6 | alpha_zero << 3 | alpha_zero)
    return (w0, w1)


def shape_model(boxes):
    """(commands, fields, vertices, fields) of one shape: its vertex load
    (the address the program's), the flat mode, and per box its colour and
    twelve triangles; a shape whose boxes are LIT takes the draw's colour
    and level (the blended mode, no colour of its own, the draw's geometry
    mode)."""
    if 8 * len(boxes) > MODEL_VERTICES:
        raise FixtureError("a shape of %d boxes" % len(boxes))
    lit = [colour is LIT for _, _, colour in boxes]
    if any(lit) and not all(lit):
        raise FixtureError("a shape partly lit")
    corners = [c for lo, hi, _ in boxes for c in box_vertices(((hi[0] - lo[0]) // 2, hi[1] - lo[1],
                                                                  (hi[2] - lo[2]) // 2))]
    # box_vertices stands a box on the origin: move each to its place.
    placed = []
    for i, (lo, hi, _) in enumerate(boxes):
        dx, dz = (lo[0] + hi[0]) // 2, (lo[2] + hi[2]) // 2
        placed += [(x + dx, y + lo[1], z + dz) for x, y, z in corners[8 * i:8 * i + 8]]
    shaded = boxes[0][2] in SHADED_COLOURS
    vertices = b"".join(disc_models.vertex(*c, UP_NORMAL if shaded else (255, 255, 255, 255)) for c in placed)
    vertices += bytes(16 * MODEL_VERTICES - len(vertices))
    commands = [disc_models.load_vertices(0, len(placed)), disc_models.PIPE_SYNC, TEXTURE_OFF]
    if all(lit):
        commands += [combine_lit(), XLU_SURFACE]
    elif shaded:
        commands += [combine_shaded(), OPAQUE_SURFACE, GEOMETRY_SHADED]
    else:
        commands += [disc_models.combine_prim(), OPAQUE_SURFACE, GEOMETRY_PLAIN]
    for i, (_, _, colour) in enumerate(boxes):
        if colour is not LIT:
            commands.append(disc_models.set_prim(colour))
        triangles = [tuple(8 * i + v for v in t) for t in BOX_TRIANGLES]
        for a, b in zip(triangles[0::2], triangles[1::2]):
            commands.append(disc_models.tri2(*a, *b))
    commands.append(disc_models.END)
    if len(commands) > MODEL_COMMANDS:
        raise FixtureError("a shape of %d commands" % len(commands))
    commands += [(0, 0)] * (MODEL_COMMANDS - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return data, [(0, 8, WORD), (16, len(data) - 16, WORD)], vertices, [(0, len(vertices), VERTEX)]


def shape_objects(model_name, shapes):
    """(models, vertices) objects of a table of shapes: each shape's fields
    shifted to its place."""
    models, vertices, model_fields, vertex_fields = b"", b"", [], []
    for shape in shapes:
        m, mf, v, vf = shape_model(shape)
        model_fields += [(len(models) + at, n, kind) for at, n, kind in mf]
        vertex_fields += [(len(vertices) + at, n, kind) for at, n, kind in vf]
        models, vertices = models + m, vertices + v
    return [(model_name, models, model_fields), (model_name + "_v", vertices, vertex_fields)]


def scenery_objects():
    """The skeleton counts of the buildings that wear a plain shape (the
    houses and the bridge; the other buildings' skeletons are their own,
    structure_data.py), the building
    shapes' joint tables and models (the police box, the museum, the booths
    and the other props call theirs without a skeleton), and the item
    layer's tree and thing shapes."""
    house = len(shape_joints(shape_index(HOUSE_WALL)))
    out = [(name, struct.pack(">BB14x", house, 1), [(0, 2, RAW)]) for name in HOUSE_SKELETONS]
    bridge = len(shape_joints(shape_index(BRIDGE_DECK)))
    out += [(name, struct.pack(">BB14x", bridge, 1), [(0, 2, RAW)]) for name in BRIDGE_SKELETONS]
    my_house = len(shape_joints(shape_index(MY_HOUSE_WALL)))
    out += [(name, struct.pack(">BB14x", my_house, 1), [(0, 2, RAW)]) for name in MY_HOUSE_SKELETONS]
    table, fields = b"", []
    for shape in range(len(BUILDING_SHAPES)):
        joints = shape_joints(shape)
        for children, place in joints + [(0, (0, 0, 0))] * (SHAPE_JOINTS - len(joints)):
            fields += [(len(table) + 8, 2, RAW), (len(table) + 10, 6, HALF)]
            table += bytes(8) + struct.pack(">BB3h", children, 0, *place)
    out.append(("aSTR_shape_joints", table, fields))
    return (out + structure_shape_objects() + shape_objects("aSTR_shape_model", BUILDING_SHAPES) +
            shape_objects("bIT_shape_model", ITEM_SHAPES) + item_kind_objects() + house_window_objects())


# The villager houses' windows, lit by the house's draw while the villager
# is at home and awake at night: two panes on the south wall (the left one
# for a house of one window), each its own list in the store of lists,
# longer than 32 commands (HOUSE_WINDOW_PAUSE pipe syncs before the pane),
# which every house's window models lead to. The house draws them in the
# list drawn before the buildings, so a pane is part of its wall: opaque and
# z-buffered, the wall's colour while dark and moved toward the draw's
# light by its level when lit.
HOUSE_MODEL_ROOM = 4   # the program's room of a house's window model, in commands
HOUSE_WINDOW_PAUSE = 34
HOUSE_WINDOW_PANES = {"L": (-3000, -800), "R": (800, 3000)}
HOUSE_WINDOW_Y = (1400, 3400)
HOUSE_WINDOW_Z = 3630


def house_window_models():
    """[(the program's window model, pane)] of every house type and season."""
    out = []
    for s in "sw":
        for n in range(1, 6):
            if n == 2:
                out.append(("obj_%s_house2_window_model" % s, "L"))
                continue
            out += [("obj_%s_house%d_window%s_model" % (s, n, pane), pane) for pane in "LR"]
    return out


def house_window_objects():
    from .structure_data import NO_CULL, combine_toward_prim
    out, piece = [], {}
    r, g, b = HOUSE_WALL
    for pane, (x0, x1) in HOUSE_WINDOW_PANES.items():
        m = StoreModel("house/window" + pane)
        for _ in range(HOUSE_WINDOW_PAUSE):
            m.command(*disc_models.PIPE_SYNC)
        for c in (disc_models.PIPE_SYNC, TEXTURE_OFF, NO_CULL, (0xFB000000, r << 24 | g << 16 | b << 8 | 255),
                  combine_toward_prim(), OPAQUE_SURFACE):
            m.command(*c)
        y0, y1 = HOUSE_WINDOW_Y
        z = HOUSE_WINDOW_Z
        m.quad([(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)])
        out += m.pieces()
        piece[pane] = m.name
    return out + [lead_object(name, piece[pane], 16 * HOUSE_MODEL_ROOM) for name, pane in house_window_models()]


# The game-named skeletons of the other structures that wear a plain shape,
# the program's own skeleton of every shape (the structures whose skeletons
# have no name of their own point at it), and the models that lead into a
# shape: the shrine's parts, one command of room each, and the locomotive's
# tender, 64. The shrine's base models lead to a list of their own longer
# than 32 commands (SHRINE_BASE_PAUSE pipe syncs before it calls the shrine's
# shape): the whole of it runs, or no shrine is drawn.
TRAIN_SKELETONS = ["cKF_bs_r_obj_train1_1", "cKF_bs_r_obj_train1_3"]
BOAT_SKELETONS = ["cKF_bs_r_obj_e_boat"]
COTTAGE_SKELETONS = ["cKF_bs_r_obj_s_myhome_i", "cKF_bs_r_obj_s_house_i"]
MAILBOX_SKELETONS = ["cKF_bs_r_obj_%s_post" % s for s in "sw"]
SHRINE_SHAPE_MODELS = ["obj_%s_shrine_base_model" % s for s in "sw"]
SHRINE_BASE_PAUSE = 36
SHRINE_BASE_LIST = "shrine/base"
# The other models that lead into their shapes, with their rooms in commands
# and their shapes' colours: the tender and the shrine's parts.
SHRINE_PART_COLOURS = {"trunk": SHRINE_TRUNK_COLOUR, "leaf": SHRINE_LEAVES_COLOUR, "figure": SHRINE_FIGURE_COLOUR,
                       "statue": SHRINE_STATUE_COLOUR, "water": SHRINE_WATER_COLOUR}
BRANCH_SHAPE_MODELS = ([("obj_train1_2_model", 64, TENDER_COLOUR)] +
                       [("obj_%s_shrine_%s_model" % (s, part), 1, colour)
                        for s in "sw" for part, colour in SHRINE_PART_COLOURS.items()])
# The joints of a shape's table (SHAPE_JOINTS rows, the program's room):
# the root, the body wearing the shape, and for the buildings whose draws
# hang a part on a later joint the bare joints up to it, children of the
# body, each at its place (model units, from the body): the mailbox's lid,
# flag (its pivot on the post's east side; the joint wears the flag) and
# the flag's tip, the cottages' light over the door and
# windows on the south wall, the moon-viewing bench's seat on its south
# edge. Keyed by the shape's colour.
SHAPE_JOINTS = 8
PART_JOINTS = {
    MAILBOX_COLOUR: [(0, 2400, 0), (660, 1000, 0), (660, 2800, 0), (0, 0, 0)],
    COTTAGE_MY_COLOUR: [(0, 0, 0), (0, 0, 0), (0, 0, 0), (0, 5000, 0), (0, 0, 0)],
    COTTAGE_NPC_COLOUR: [(0, 0, 0), (0, 0, 0), (0, 0, 0), (0, 4000, 5000), (0, 0, 5000)],
    MOON_STAND_COLOUR: [(0, 0, 0)] * 5 + [(0, 0, 1600)],
    # The bridge's four boards, which its sway turns (bare: the deck is one
    # box on the body).
    BRIDGE_DECK: [(0, 0, 0)] * 4,
    # The villager houses' window joint (7): its models hang on the body's
    # place, their panes on the south wall.
    HOUSE_WALL: [(0, 0, 0)] * 6,
}


def shape_index(colour):
    """The program's number of the shape whose first box has `colour`."""
    return next(i for i, boxes in enumerate(BUILDING_SHAPES) if boxes[0][2] == colour)


def shape_offset(colour):
    """Where the shape whose first box has `colour` starts in the program's
    table of shapes (aSTR_shape_model), in bytes."""
    return 16 * MODEL_COMMANDS * shape_index(colour)


def shape_joints(shape):
    """[(children, place)] of the joints a shape's skeleton holds (those
    past them in its table stay bare)."""
    parts = PART_JOINTS.get(BUILDING_SHAPES[shape][0][2], [])
    if BUILDING_SHAPES[shape][0][2] == MY_HOUSE_WALL:
        # The player's house wears its body on joint 2 (its joint 1 is the
        # insect collection's reward, drawn only once that is complete).
        return [(1, (0, 0, 0)), (1, (0, 0, 0)), (0, (0, 0, 0))]
    return [(1, (0, 0, 0)), (len(parts), (0, 0, 0))] + [(0, place) for place in parts]


def shape_drawn_joints(shape):
    """The joints of a shape's skeleton that wear a model: the body, and the
    mailbox's flag joint (the program dresses it in the flag)."""
    return 2 if BUILDING_SHAPES[shape][0][2] == MAILBOX_COLOUR else 1


def structure_shape_objects():
    mailbox = shape_index(MAILBOX_COLOUR)
    worn = [(TRAIN_SKELETONS + BOAT_SKELETONS, 2, 1),
            (COTTAGE_SKELETONS, len(shape_joints(shape_index(COTTAGE_MY_COLOUR))), 1),
            (MAILBOX_SKELETONS, len(shape_joints(mailbox)), shape_drawn_joints(mailbox))]
    out = [(name, struct.pack(">BB14x", joints, drawn), [(0, 2, RAW)])
           for names, joints, drawn in worn for name in names]
    skeletons = b"".join(struct.pack(">BB14x", len(shape_joints(shape)), shape_drawn_joints(shape))
                         for shape in range(len(BUILDING_SHAPES)))
    out.append(("aSTR_shape_skeleton", skeletons, [(16 * i, 2, RAW) for i in range(len(BUILDING_SHAPES))]))
    base = StoreModel(SHRINE_BASE_LIST)
    for _ in range(SHRINE_BASE_PAUSE):
        base.command(*disc_models.PIPE_SYNC)
    base.call("aSTR_shape_model", shape_offset(SHRINE_COLOUR))
    out += base.pieces() + [lead_object(name, base.name, 16) for name in SHRINE_SHAPE_MODELS]
    out += [lead_object(name, "aSTR_shape_model", 16 * length, shape_offset(colour))
            for name, length, colour in BRANCH_SHAPE_MODELS]
    return out + mailbox_anime_objects()


# The mailbox's animations, in the program's row order: the lid's (rest,
# delivery, open) hold every joint still; the flag's turn the flag joint
# about the post's side, from up (0) to down (MAILBOX_FLAG_DOWN tenths of
# a degree: the pole lies level, the banner under it) and back. Each the
# length its table row plays; only the frame counts of the records are
# written, the tables' addresses stay the program's.
MAILBOX_ANIMES = ["cKF_ba_r_obj_post_%s" % n for n in ("rest", "delivery", "open", "flag_on", "flag_on_wait",
                                                      "flag_off")]
MAILBOX_ANIME_FRAMES = [2, 98, 31, 17, 31, 17]
MAILBOX_FLAG_JOINT = 3
MAILBOX_FLAG_DOWN = 900
MAILBOX_POST_JOINTS, MAILBOX_POST_KEYS = 6, 8
MAILBOX_POST_CHANNELS = 3 + 3 * MAILBOX_POST_JOINTS
# (row, keys of the flag joint's turn about x, or a constant turn).
MAILBOX_FLAG_TURNS = {0: 0, 1: 0, 2: 0, 3: [(1, MAILBOX_FLAG_DOWN), (17, 0)], 4: 0,
                      5: [(1, 0), (17, MAILBOX_FLAG_DOWN)]}
ROTATE_X = 0x04


def padded_halves(values, count):
    """`count` big-endian halves: the values, then zeros."""
    return struct.pack(">%dh" % count, *(list(values) + [0] * (count - len(values))))


def mailbox_anime_objects():
    """The frame counts of the mailbox's animations and the rows of the
    program's tables they play: flags, keys, key counts, constants."""
    out = []
    for name, frames in zip(MAILBOX_ANIMES, MAILBOX_ANIME_FRAMES):
        data = stand_in_animation(frames)[0]
        out.append((name, data, [(ANIMATION_FRAMES_OFFSET, 2, HALF)]))
    flags, keys, counts, consts = b"", b"", b"", b""
    for row in range(len(MAILBOX_ANIMES)):
        turn = MAILBOX_FLAG_TURNS[row]
        keyed = not isinstance(turn, int)
        row_flags = bytearray(MAILBOX_POST_JOINTS)
        row_keys, row_counts, row_consts = [], [], []
        # Channels in order: the root's place, then x, y, z turns a joint.
        for channel in range(MAILBOX_POST_CHANNELS):
            flag_turn = channel == 3 + 3 * MAILBOX_FLAG_JOINT
            if flag_turn and keyed:
                row_flags[MAILBOX_FLAG_JOINT] |= ROTATE_X
                row_keys += [v for frame, value in turn for v in (frame, value, 0)]
                row_counts.append(len(turn))
            else:
                row_consts.append(turn if flag_turn else 0)
        flags += bytes(row_flags)
        keys += padded_halves(row_keys, 3 * MAILBOX_POST_KEYS)
        counts += padded_halves(row_counts, MAILBOX_POST_CHANNELS)
        consts += padded_halves(row_consts, MAILBOX_POST_CHANNELS)
    return out + [("aMBX_anime_flags", flags, [(0, len(flags), RAW)]),
                  ("aMBX_anime_keys", keys, [(0, len(keys), HALF)]),
                  ("aMBX_anime_key_counts", counts, [(0, len(counts), HALF)]),
                  ("aMBX_anime_consts", consts, [(0, len(consts), HALF)])]


# ---- the Wobblet figure's plain shape ------------------------------------------
# The figure beside each house and beside the Wobblet's windows: seven joints
# (a root, the body, then the body's head, two arms and a bare base with a
# bare child), the four joints after the root wearing the program's four
# models in turn. Boxes in model units (the figure's scale 0.01), each (low corner,
# high corner, colour) about its joint; the joints' places are the
# translations from their parents.
WOBBLET_CLAY = (205, 120, 60)
WOBBLET_DARK = (60, 30, 20)
WOBBLET_SHAPES = [
    [((-700, 0, -500), (700, 1400, 500), WOBBLET_CLAY)],                          # body
    [((-550, 0, -450), (550, 900, 450), WOBBLET_CLAY),                            # head
     ((-350, 450, 450), (-120, 700, 500), WOBBLET_DARK),                          # eyes
     ((120, 450, 450), (350, 700, 500), WOBBLET_DARK),
     ((-170, 120, 450), (170, 300, 500), WOBBLET_DARK)],                          # mouth
    [((-1000, -600, -250), (-700, 0, 250), WOBBLET_CLAY)],                        # left arm
    [((700, -600, -250), (1000, 0, 250), WOBBLET_CLAY)],                          # right arm
]
# (children, translation) of each joint, depth first: the body stands left
# of the view's middle and above its foot, so that beside the Wobblet's
# window it keeps clear of the stored items.
WOBBLET_JOINTS = [(1, (0, 0, 0)), (4, (-1200, 2000, 0)), (0, (0, 1400, 0)), (0, (0, 1300, 0)), (0, (0, 1300, 0)),
                  (1, (0, 0, 0)), (0, (0, 0, 0))]
WOBBLET_MODEL_COMMANDS = 48
WOBBLET_MODEL_VERTICES = 32


def wobblet_shape_model(boxes):
    """(commands, fields, vertices, fields) of one of the figure's models, as
    shape_model's but with room for four boxes."""
    vertices, commands = b"", [disc_models.load_vertices(0, 8 * len(boxes)), disc_models.PIPE_SYNC, TEXTURE_OFF,
                               disc_models.combine_prim(), OPAQUE_SURFACE, GEOMETRY_PLAIN]
    for i, (lo, hi, colour) in enumerate(boxes):
        for x, y, z in box_vertices(((hi[0] - lo[0]) // 2, hi[1] - lo[1], (hi[2] - lo[2]) // 2)):
            vertices += disc_models.vertex(x + (lo[0] + hi[0]) // 2, y + lo[1], z + (lo[2] + hi[2]) // 2)
        commands.append(disc_models.set_prim(colour))
        triangles = [tuple(8 * i + v for v in t) for t in BOX_TRIANGLES]
        for a, b in zip(triangles[0::2], triangles[1::2]):
            commands.append(disc_models.tri2(*a, *b))
    commands.append(disc_models.END)
    if len(commands) > WOBBLET_MODEL_COMMANDS or len(vertices) > 16 * WOBBLET_MODEL_VERTICES:
        raise FixtureError("a Wobblet model of %d commands" % len(commands))
    vertices += bytes(16 * WOBBLET_MODEL_VERTICES - len(vertices))
    commands += [(0, 0)] * (WOBBLET_MODEL_COMMANDS - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return data, [(0, 8, WORD), (16, len(data) - 16, WORD)], vertices, [(0, len(vertices), VERTEX)]


def wobblet_figure_objects():
    """The Wobblet skeleton's counts (seven joints, four drawn), its plain
    shape's joint table and its models."""
    joints, joint_fields = b"", []
    for children, place in WOBBLET_JOINTS:
        joint_fields += [(len(joints) + 8, 2, RAW), (len(joints) + 10, 6, HALF)]
        joints += bytes(8) + struct.pack(">BB3h", children, 0, *place)
    models, vertices, model_fields, vertex_fields = b"", b"", [], []
    for boxes in WOBBLET_SHAPES:
        m, mf, v, vf = wobblet_shape_model(boxes)
        model_fields += [(len(models) + at, n, kind) for at, n, kind in mf]
        vertex_fields += [(len(vertices) + at, n, kind) for at, n, kind in vf]
        models, vertices = models + m, vertices + v
    return [("cKF_bs_r_hnw", struct.pack(">BB14x", len(WOBBLET_JOINTS), len(WOBBLET_SHAPES)), [(0, 2, RAW)]),
            ("hnw_shape_joints", joints, joint_fields),
            ("hnw_shape_model", models, model_fields), ("hnw_shape_model_v", vertices, vertex_fields)]
