"""The display-list pieces every model of the disc is made of: commands in
the disc's layout, boxes in one flat colour, screen-space fills and the
plain animations' heads."""
import struct

import disc_models

from .relocation import FixtureError, HALF, RAW, VERTEX, WORD


# Plain display lists in the disc's layout: each command a 32-bit
# command word and a 32-bit second word, kept in the low halves of the
# program's 16-byte records (converted as words; the high halves stay 0).
# They draw in screen space, so they need no vertex data: the floor model of
# room kind 0 fills the lower part of the screen with one colour, and the
# television's "on" model copies a 32 x 32 texture from segment 8 (the
# screen its draw binds) to a square of the screen.
DISPLAY_LIST_RECORDS = 128


def fill_drawn(rgb5):
    """The 8-bit colour a 5-bit fill colour is drawn with: each channel
    moved up by three bits."""
    return tuple(c << 3 for c in rgb5)


def texel_drawn(rgb5):
    """The 8-bit colour a 5-bit texel is drawn with: each channel's top bits
    repeated below it."""
    return tuple(c << 3 | c >> 2 for c in rgb5)


def rgba5551(rgb5):
    r, g, b = rgb5
    return r << 11 | g << 6 | b << 1 | 1


def display_list(commands):
    """(bytes, fields) of a display-list object of DISPLAY_LIST_RECORDS
    records holding the (word 0, word 1) commands and then the end."""
    commands = list(commands) + [(0xDF000000, 0)]
    if len(commands) > DISPLAY_LIST_RECORDS:
        raise FixtureError("a plain display list holds %d commands" % len(commands))
    commands += [(0, 0)] * (DISPLAY_LIST_RECORDS - len(commands))
    data = b"".join(struct.pack(">IIII", w0, 0, w1, 0) for w0, w1 in commands)
    return data, [(0, len(data), WORD)]


ANIMATION_SIZE = 40  # four table pointers, the unused half and the frame count, padded
ANIMATION_FRAMES_OFFSET = 34


def stand_in_animation(frames):
    data = bytearray(ANIMATION_SIZE)
    struct.pack_into(">h", data, ANIMATION_FRAMES_OFFSET, frames)
    at = ANIMATION_FRAMES_OFFSET
    return bytes(data), [(0, at, RAW), (at, 2, HALF), (at + 2, ANIMATION_SIZE - at - 2, RAW)]


# The vertex block the program keeps beside each effect model.
EFFECT_MODEL_VERTICES = 16

# The player's skeletons (boy and girl) and the NPCs' disc skeleton each wear
# one box model on their body joint: a display list that loads the box's
# eight vertices (its first command, whose address is the program's own and
# is left as it is), sets a flat colour mode and draws twelve triangles. The
# player's list sets her colour itself; the NPCs' list calls the looks list
# the engine puts in segment 8, one per draw row, which sets the wearer's
# own colour: every person on screen is one colour, each NPC its own.
G_DL = 0xDE
TEXTURE_OFF = (0xD7000000, 0xFFFFFFFF)
OPAQUE_SURFACE = (0xEF082C10, 0x00552078)  # one cycle, z-buffered opaque surface
GEOMETRY_PLAIN = (0xD9000000, 0x00200005)  # z-buffer, smooth shade, no lighting, no culling
GEOMETRY_SHADED = (0xD9000000, 0x00220005)    # the same with the scene's lights
# A lit vertex's colour bytes are its normal: straight up, so every face of
# a box takes one shade, the lights' from above.
UP_NORMAL = (0, 127, 0, 255)


def combine_shaded():
    """The colour combiner giving the primitive colour times the shade (the
    lights' on a lit vertex) in both cycles, the primitive's alpha."""
    prim, shade, zero_a, zero_d = 3, 4, 15, 7
    alpha_zero, alpha_prim = 7, 3
    w0 = 0xFC << 24 | prim << 20 | shade << 15 | alpha_zero << 12 | alpha_zero << 9 | prim << 5 | shade
    w1 = (zero_a << 28 | zero_a << 24 | alpha_zero << 21 | alpha_zero << 18 | zero_d << 15 |
          alpha_zero << 12 | alpha_prim << 9 | zero_d << 6 | alpha_zero << 3 | alpha_prim)
    return (w0, w1)
MODEL_COMMANDS = 32
MODEL_VERTICES = 16


def box_vertices(size):
    """The eight corners of a box standing on the origin: (x, y, z) each."""
    w, h, d = size
    return [(x, y, z) for y in (0, h) for z in (-d, d) for x in (-w, w)]


# The twelve triangles of box_vertices' corners (two a face).
BOX_TRIANGLES = [(0, 1, 3), (0, 3, 2), (4, 6, 7), (4, 7, 5), (0, 4, 5), (0, 5, 1),
                 (2, 3, 7), (2, 7, 6), (0, 2, 6), (0, 6, 4), (1, 5, 7), (1, 7, 3)]


def model_vertices(size):
    """(bytes, fields) of a model's vertex object: the box's corners first,
    white, the rest zero; converted as 16-byte vertices."""
    data = b"".join(disc_models.vertex(x, y, z) for x, y, z in box_vertices(size))
    data += bytes(16 * MODEL_VERTICES - len(data))
    return data, [(0, len(data), VERTEX)]


def model_list(colour_command):
    """(bytes, fields) of a box model's display list (the test disc's model
    builder's commands): the vertex load (its address left to the program),
    the flat mode, `colour_command` and the triangles. The vertex record's
    second word is not written."""
    commands = [disc_models.load_vertices(0, 8), disc_models.PIPE_SYNC, TEXTURE_OFF, disc_models.combine_prim(),
                OPAQUE_SURFACE, GEOMETRY_PLAIN, colour_command]
    for i in range(0, len(BOX_TRIANGLES), 2):
        commands.append(disc_models.tri2(*BOX_TRIANGLES[i], *BOX_TRIANGLES[i + 1]))
    commands.append(disc_models.END)
    commands += [(0, 0)] * (MODEL_COMMANDS - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return data, [(0, 8, WORD), (16, len(data) - 16, WORD)]
