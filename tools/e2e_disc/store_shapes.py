"""Item kinds the test disc gives shapes of their own: each kind's table
of lists (the program's file-local object `<kind>_model`, two records a list: list 0
the kind's material, one model a variant, then the shadow's material and
model) calls a model in the shared store of lists (stores.py), so the item
layer draws the kind in its own form and colours instead of the plain
shape its lists call until the disc fills them.

    item_kind_objects()   the kinds' list tables and their models
"""
import disc_models

from .stores import RECORD, _command_fields, G_DL, solid_model
from .text import file_static

# The apple tree in fruit (town_day's tree south of ANNA's door): a trunk
# under a crown of two tiers, the lower one wider; a flower (the insects
# town's flowers by her door): a stalk under a wide bloom. Model units,
# 0.01 a world unit. Colours of their own, off the plain shapes'.
APPLE_TREE_TRUNK, APPLE_TREE_CROWN = (120, 60, 20), (110, 40, 200)
APPLE_TREE_BOX = (1500, 5200, 1500)   # half width, height, half depth
FLOWER_STALK, FLOWER_BLOOM = (30, 120, 30), (250, 150, 20)
FLOWER_BOX = (600, 700, 600)

# (kind, variants, shadow) of each kind the shapes go to, in every season's
# set of lists; the flower's three colours all wear the one bloom.
APPLE_TREE_KINDS = [(p + "tree4_ap_part", 1, True) for p in ("", "c_", "w_")]
FLOWER_KINDS = [(p + "flower_part0%d" % n, 3, False) for p in ("", "c_", "w_") for n in range(3)]


def _apple_tree():
    w, h, d = APPLE_TREE_BOX
    return solid_model("items/apple_tree", [((-250, 0, -250), (250, 1800, 250), APPLE_TREE_TRUNK),
                                           ((-w, 1800, -d), (w, 3800, d), APPLE_TREE_CROWN),
                                           ((-w // 2, 3800, -d // 2), (w // 2, h, d // 2), APPLE_TREE_CROWN)])


def _flower():
    w, h, d = FLOWER_BOX
    return solid_model("items/flower", [((-80, 0, -80), (80, 400, 80), FLOWER_STALK),
                                       ((-w, 400, -d), (w, h, d), FLOWER_BLOOM)])


def kind_lists(kind, variants, shadow, model):
    """(name, bytes, fields) of a kind's table of lists: each variant's
    model calls `model`, every other list only ends."""
    lists = 1 + variants + (2 if shadow else 0)
    end = disc_models.END
    data, fields = b"", []
    for i in range(lists):
        at = 2 * RECORD * i
        if 1 <= i <= variants:
            fields += _command_fields(at, G_DL << 24, (model, 0))
            data += disc_models.gfx(G_DL << 24, 0)
        else:
            fields += _command_fields(at, end[0])
            data += disc_models.gfx(*end)
        fields += _command_fields(at + RECORD, end[0])
        data += disc_models.gfx(*end)
    return file_static(kind + "_model"), data, fields


def item_kind_objects():
    out = []
    for make, kinds in ((_apple_tree, APPLE_TREE_KINDS), (_flower, FLOWER_KINDS)):
        model = make()
        out += model.pieces()
        out += [kind_lists(kind, variants, shadow, model.name) for kind, variants, shadow in kinds]
    return out
