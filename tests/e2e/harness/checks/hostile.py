"""The hostile disc's stage: one run, drawn only where it takes a picture,
on a disc whose every skeleton, list, animation and material animation
overruns its tables. The sanitizers' reports and the crash guard's line are
among what no run may print (base.FORBIDDEN); here each object refused is
named once, and the scenes' frames keep coming to the script's end."""
import os
import tempfile

import make_e2e_disc
from e2e_disc.ground import GROUND_KIND_COLOURS
from e2e_disc.hostile import HOSTILE_ROOM_KINDS
from e2e_disc.people import PLAYER_COLOUR
from e2e_disc.store_data import ROOM_KIND_COLOURS

from ..base import Failure, STAGES
from ..lines import check_log
from ..pictures import check_shots
from ..pixels import PERSON_COLOUR_SLACK, SCREEN_H, SCREEN_W, colour_share, near_colour
from ..running import run_once, run_times, stage_ended
from ..text import all_of, pocket_icons, talk_window

REFUSED = " does not fit its tables; not used"

# ---- what a scene still shows ------------------------------------------------
# Every skeleton of the disc is refused (hers, the villagers', the room's
# furniture, the hand), and so are the rooms' floors and walls and the menus'
# windows; what is not refused is still drawn: the ground of the town, of
# ELLA's room (its floor and walls refused) and of the tailor's, her pockets'
# icons, the talk's window and its lines. Her house and the museum's hall
# show nothing else (only her figure stands there on this disc).
SCREEN = (0, 0, SCREEN_W, SCREEN_H)
GROUND_LEAST = 0.6     # of the screen, where nothing stands before the ground
TAILOR_GROUND_LEAST = 0.3  # the talk's window covers the lower part
STRAY_PIXELS = 20      # of a refused model's colour, at most


def ground_shown(kind, least=GROUND_LEAST):
    def check(pixels):
        share = colour_share(pixels, SCREEN, near_colour(GROUND_KIND_COLOURS[kind]))
        if share < least:
            return "the %s ground covers %.0f%% of the screen, not %.0f%%" % (kind, 100 * share, 100 * least)
        return None
    return check


def none_drawn(what, colours):
    """A check: no model of `colours` is drawn (each of them refused)."""
    def check(pixels):
        for colour in colours:
            n = round(colour_share(pixels, SCREEN, near_colour(colour, PERSON_COLOUR_SLACK)) * SCREEN_W * SCREEN_H)
            if n > STRAY_PIXELS:
                return "%s is drawn though refused: %d pixels of %s" % (what, n, colour)
        return None
    return check


HER_FIGURE = none_drawn("her figure", [PLAYER_COLOUR])
ROOM_PIECES = none_drawn("a piece of ELLA's room",
                         [c for kind in HOSTILE_ROOM_KINDS for c in ROOM_KIND_COLOURS[kind]])
# Her pockets on the demo's town: the paper in the first.
POCKET_ICONS = {0: "binsen_tex_table"}
SHOTS = {
    "town": all_of(ground_shown("grass"), HER_FIGURE),
    "pockets": all_of(ground_shown("grass"), pocket_icons(POCKET_ICONS), HER_FIGURE),
    "villager_room": all_of(ground_shown("cliff"), ROOM_PIECES, HER_FIGURE),
    "tailor": all_of(ground_shown("plaza", TAILOR_GROUND_LEAST), talk_window([make_e2e_disc.TAILOR_TEXTS[
        make_e2e_disc.TAILOR_GREETING]]), HER_FIGURE),
    "museum": None,
    "house": None,
}


def refusals(lines):
    """The lines that name a refused object, in order."""
    return [line.rstrip("\n") for line in lines if line.startswith("[PC] ") and line.rstrip("\n").endswith(REFUSED)]


def check_refused_once(out_lines, err_lines, name):
    """No object is named twice."""
    seen = set()
    for line in refusals(out_lines + err_lines):
        if line in seen:
            raise Failure("%s named a refused object twice: %r" % (name, line))
        seen.add(line)


def run_hostile(program, name, keep):
    stage = STAGES[name]
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    try:
        folder = os.path.join(root, "fast")
        run_name = "%s fast run" % name
        out_lines, err_lines = run_once(program, stage, folder, True)
        check_log(stage, out_lines, err_lines, run_name)
        check_refused_once(out_lines, err_lines, run_name)
        check_shots(stage, folder, run_name)
    except (Failure, make_e2e_disc.FixtureError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)
