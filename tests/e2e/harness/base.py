"""What every part of the harness shares: the source tree's places, the
settings a run starts with, the card files' names, what no run may print, a
failed check, the shots read as pixels, and the table of stages (filled by
harness.stages)."""
import os

# The stages' scripts sit beside run_e2e.py, above this package.
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.dirname(os.path.dirname(HERE))

SETTINGS = """[Graphics]
window_width = 640
window_height = 480
fullscreen = 0
vsync = 0
msaa = 0
renderer = 0
specialized_shaders = %d
"""

# The name on the card of each file tools/make_card_fixture.py writes: the
# town files under the town file's name, a passport under the first
# passport's; a folder of the tool's puts every file in it under its own.
PASSPORT_CARD_NAME = "PellavineIvra_PL_0"
TOWN_CARD_NAME = "PellavineIvra_MURA"
CARD_NAMES = {"passport": PASSPORT_CARD_NAME, "passport_bad_sum": PASSPORT_CARD_NAME,
              "design_file": "PellavineIvra_MD0"}
CARD_A = os.path.join("save", "card_a")
# Card A as the run before a follow-up run left it.
CARD_BEFORE_THEN = "card_a_before_the_follow_up"
# The copy a card write keeps of the town file until the write is complete.
PENDING_TOWN_COPY = "." + TOWN_CARD_NAME + ".pitx"

# Output that no run may show.
FORBIDDEN = ["[PC] CRASH", "HungUp", "gave up waiting", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
             "runtime error:", "SUMMARY: AddressSanitizer", "SUMMARY: UndefinedBehaviorSanitizer",
             "[GUI] The font ",
             # The game's heaps: an allocation the game's reserve could not
             # meet, a block list found damaged.
             ":::cannot alloc memory", ":::Heap may be broken"]

# What a start prints when the disc lacks data the game reads: the test
# discs hold all of it, so no run may print these (a stage that still
# meets one names it under "known_warnings", with why).
DATA_WARNINGS = ["[PC] message data: ", " combination words past the table, blocks left empty",
                 "[PC] town generation: no combination with ground ",
                 "[RUVEX] ruvex.arc mount failed"]


# ---- running ----------------------------------------------------------------

class Failure(Exception):
    pass


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    if len(parts) != 4 or parts[0] != b"P6" or parts[2] != b"255":
        raise Failure("%s is not a binary PPM" % path)
    w, h = (int(v) for v in parts[1].split())
    body = parts[3]
    if len(body) != w * h * 3:
        raise Failure("%s holds %d bytes of pixels for %d x %d" % (path, len(body), w, h))
    return w, h, Pixels(body)


class Pixels:
    """The (red, green, blue) pixels of a picture, row by row, made as they
    are asked for: a list of them all takes a good part of a second to
    build, and most checks look at a few pixels or at the set of colours."""

    def __init__(self, body):
        self.body = body

    def __len__(self):
        return len(self.body) // 3

    def __getitem__(self, i):
        if isinstance(i, slice):
            return [self[j] for j in range(*i.indices(len(self)))]
        if i < 0:
            i += len(self)
        if not 0 <= i < len(self):
            raise IndexError("pixel %d of %d" % (i, len(self)))
        return tuple(self.body[3 * i:3 * i + 3])

    def __iter__(self):
        return zip(self.body[0::3], self.body[1::3], self.body[2::3])


def summary(pixels):
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    top = sorted(counts.items(), key=lambda kv: -kv[1])[:4]
    return ", ".join("%s x %d" % (c, n) for c, n in top)


def quit_frame(script):
    last = None
    with open(script, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) >= 2 and words[0].isdigit() and words[1].upper() == "QUIT":
                last = int(words[0])
    if last is None:
        raise Failure("%s has no QUIT" % script)
    return last


# Every stage by name, filled by harness.stages.
STAGES = {}
