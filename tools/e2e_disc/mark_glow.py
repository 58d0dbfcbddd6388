"""The heart mark's glow (stage "marks"): a striped picture its material
animation scrolls."""
import make_msg_archive

from . import stores
from .store_data import branch_object
from .structure_data import RGBA16, TILE_REPEAT, Picture, scrolling, striped_texture

# The glow is a square of stripes facing the camera; its list samples the
# picture, then calls segment 8, where the material animation's scroll
# moves the tile GLOW_SCROLL texels each frame. The dark stripe's colour
# is the glow's own on the disc, so the checks find it in any frame.
GLOW_STRIPES = [(250, 170, 40), (90, 20, 250)]
GLOW_SCROLL = (0, 8)
GLOW_HALF = 600   # half the square's side in model units (at rest 9 world units)


def heart_glow_objects():
    texture = stores.texture_piece("ef_siawase_glow", striped_texture(GLOW_STRIPES)[:2048])
    p = Picture("ef/siawase_glow", piece=True)
    p.texture(texture[0][0], RGBA16, (32, 32), wrap=TILE_REPEAT)
    p.call_segment(8)
    h = GLOW_HALF
    p.quad([(-h, -h, 0), (h, -h, 0), (h, h, 0), (-h, h, 0)], st=[(0, 64), (32, 64), (32, 0), (0, 0)])
    out = texture + p.pieces() + [branch_object("ef_siawase01_00_modelT", p.name, 32)]
    scroll = scrolling("ef_siawase_glow_scroll", *GLOW_SCROLL)
    entries, fields = stores.evw_entries([(1, stores.EVW_SCROLL1, scroll[-1][0])], room=4)
    return out + scroll + [("ef_siawase01_00_evw_anime", entries, fields)]


GLOW_KIND = 13    # the heart mark's glow among the effects (its code is the kind + 1)


def with_greeting_glow(texts):
    """The villagers' greetings with the glow's code first: it is up by the
    time the job's question waits for her choice, until the goodbye's mark
    takes its place."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    glow = code("ORDER", 4, 0, *u16(GLOW_KIND + 1))
    greetings = (b"Hello again!", b"Nice to meet you!")
    return {n: glow + text if text.startswith(greetings) else text for n, text in texts.items()}
