"""The shaken and struck trees of the background effect: every entry of the
seven sets' model and animation tables (stage x 5 + type) points at a
skeleton and an animation of its own in the shared stores (stores.py). A
tree is a root and a body joint wearing its trunk and crown, the crown in
its set's and stage's colour; the shake sways it, the strikes tilt it to
their side, the small and large shakes sway it less and more."""
import colorsys

from .relocation import store_piece
from .stores import ANIMATION, SKELETON, animation_record, pointer_table, skeleton_record, solid_model

TREE_SETS = ("cherry_tree", "summer_tree", "winter_tree", "summer_palm", "winter_palm", "summer_cedar",
             "winter_cedar")
TREE_STAGES, TREE_TYPES, TREE_TABLE = 3, 5, 16
# The full-grown tree of the summer set (stage 2), which the town stages
# shake in autumn, keeps the crown colour its checks look for.
SHAKEN_TREE_CROWN = (230, 90, 170)
SHAKEN_TREE_BOX = (1300, 5800, 1300)
TRUNK_COLOUR = (140, 70, 10)
# (the swaying joint's z rotation at its turning points, tenths of a degree)
TYPE_SWAYS = {0: (40, -40), 1: (-80, -80), 2: (80, 80), 3: (20, -20), 4: (60, -60)}
TYPE_FRAMES = {0: 22, 1: 40, 2: 40, 3: 18, 4: 40}


def crown_colour(set_index, stage):
    if TREE_SETS[set_index] == "summer_tree" and stage == 2:
        return SHAKEN_TREE_CROWN
    r, g, b = colorsys.hsv_to_rgb((0.05 + 0.13 * set_index + 0.04 * stage) % 1.0, 0.55, 0.95)
    return (int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5))


def tree_model(tag, set_index, stage):
    w, h, d = SHAKEN_TREE_BOX
    scale = (stage + 3) / 5.0
    w, h, d = int(w * scale), int(h * scale), int(d * scale)
    trunk = int(h * 2000 / 5800)
    return solid_model(tag, [((-250, 0, -250), (250, trunk, 250), TRUNK_COLOUR),
                             ((-w, trunk, -d), (w, h, d), crown_colour(set_index, stage))])


def tree_animation(tag, kind):
    a, b = TYPE_SWAYS[kind]
    frames = TYPE_FRAMES[kind]
    keys = [(1, 0, 0), (frames // 3, a, 0), (2 * frames // 3, b, 0), (frames, 0, 0)]
    return animation_record(tag, frames, [(0, 0, 0, 0, 0, 0), (0, 0, keys)])


def tree_objects():
    out = []
    for s, set_name in enumerate(TREE_SETS):
        skeletons, animes = [], []
        for stage in range(TREE_STAGES):
            model = tree_model("tree_%s%d" % (set_name, stage), s, stage)
            out += model.pieces()
            for kind in range(TREE_TYPES):
                tag = "tree_%s%d_%d" % (set_name, stage, kind)
                record, fields, pieces = skeleton_record(tag, [(1, 0, (0, 0, 0), None), (0, 0, (0, 0, 0), model.name)])
                out += pieces + [(store_piece(SKELETON, tag), record, fields)]
                anime, anime_fields, anime_pieces = tree_animation(tag, kind)
                out += anime_pieces + [(store_piece(ANIMATION, tag), anime, anime_fields)]
                skeletons.append(store_piece(SKELETON, tag))
                animes.append(store_piece(ANIMATION, tag))
        skeletons += [None] * (TREE_TABLE - len(skeletons))
        animes += [None] * (TREE_TABLE - len(animes))
        out += [pointer_table(set_name + "_model_tbl", skeletons), pointer_table(set_name + "_anime_tbl", animes)]
    return out
