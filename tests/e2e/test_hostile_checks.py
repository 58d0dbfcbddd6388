"""The hostile disc's stage judges its run: a refused object named twice, a
sanitizer's report or a crash line, or a refusal that never came fails it;
its shots fail on a blank frame and on one that draws what was refused."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness.base import Failure, STAGES  # noqa: E402
from harness.checks.hostile import POCKET_ICONS, SHOTS, check_refused_once  # noqa: E402
from harness.base import quit_frame  # noqa: E402
from harness.lines import check_log  # noqa: E402
from harness.text import pocket_icon_box  # noqa: E402
from picture_checks_common import BLACK, Picture  # noqa: E402
import harness.stages  # noqa: E402,F401  (fills STAGES)
from e2e_disc.ground import GROUND_KIND_COLOURS  # noqa: E402
from e2e_disc.people import PLAYER_COLOUR  # noqa: E402
from e2e_disc.store_data import CLOCK_HOUR_HAND  # noqa: E402
import make_e2e_disc  # noqa: E402

HAND = "[PC] menu hand's skeleton does not fit its tables; not used"
CLOCK = "[PC] room: clock 931's skeleton does not fit its tables; not used"


class RefusedOnce(unittest.TestCase):
    def test_a_refusal_named_twice_fails(self):
        cases = [
            ("each object once", [HAND, CLOCK], [], True),
            ("other lines repeat freely", [HAND, "[PC] player: action 0 -> 0", "[PC] player: action 0 -> 0"], [],
             True),
            ("the hand twice", [HAND, CLOCK, HAND + "\n"], [], False),
            ("once on each stream", [HAND], [HAND], False),
        ]
        for what, out, err, passes in cases:
            with self.subTest(what):
                if passes:
                    check_refused_once(out, err, what)
                else:
                    with self.assertRaisesRegex(Failure, "named a refused object twice"):
                        check_refused_once(out, err, what)


class RunLog(unittest.TestCase):
    """The stage's lines in their order, with the script's quit."""

    def lines(self):
        stage = STAGES["hostile"]
        return [what + "\n" for what, _ in stage["order"]] + ["[INPUT] frame %d: quit\n" % quit_frame(stage["script"])]

    def test_a_report_or_a_missing_refusal_fails(self):
        check_log(STAGES["hostile"], self.lines(), [], "whole")
        cases = [
            ("an address sanitizer's report", "==1==ERROR: AddressSanitizer: global-buffer-overflow", "printed"),
            ("an undefined-behaviour report", "m_hand_ovl.cpp:80:5: runtime error: index 28 out of bounds", "printed"),
            ("the crash guard", "[PC] CRASH in game exec!", "printed"),
        ]
        for what, line, says in cases:
            with self.subTest(what):
                with self.assertRaisesRegex(Failure, says):
                    check_log(STAGES["hostile"], self.lines(), [line + "\n"], what)
        without_hand = [line for line in self.lines() if line != HAND + "\n"]
        with self.assertRaisesRegex(Failure, "never came"):
            check_log(STAGES["hostile"], without_hand, [], "no hand")


def ground(kind):
    return Picture(GROUND_KIND_COLOURS[kind])


def with_icon(picture, slot, table):
    ring, face = (make_e2e_disc.icon_drawn(c) for c in make_e2e_disc.ICON_COLOURS[table])
    x0, y0, x1, y1 = pocket_icon_box(slot)
    for y in range(y0, y1):
        for x in range(x0, x1):
            picture.put(x, y, ring)
    for y in range(y0 + 8, y1 - 8):
        for x in range(x0 + 8, x1 - 8):
            picture.put(x, y, face)
    return picture


def with_box(picture, colour, x0=300, y0=200, size=40):
    for y in range(y0, y0 + size):
        for x in range(x0, x0 + size):
            picture.put(x, y, colour)
    return picture


class Shots(unittest.TestCase):
    def test_what_still_shows_is_judged(self):
        pockets = lambda: with_icon(ground("grass"), 0, POCKET_ICONS[0])  # noqa: E731
        cases = [
            ("town", ground("grass"), None),
            ("town", Picture(BLACK), "grass ground covers 0%"),
            ("town", with_box(ground("grass"), PLAYER_COLOUR), "her figure is drawn though refused"),
            ("pockets", pockets(), None),
            ("pockets", ground("grass"), "pocket 0 does not show"),
            ("pockets", Picture(BLACK), "grass ground covers 0%"),
            ("villager_room", ground("cliff"), None),
            ("villager_room", with_box(ground("cliff"), CLOCK_HOUR_HAND), "a piece of ELLA's room is drawn"),
            ("villager_room", ground("grass"), "cliff ground covers 0%"),
            ("tailor", ground("plaza"), "message window's face"),
        ]
        for shot, picture, problem in cases:
            with self.subTest(shot=shot, problem=problem):
                got = SHOTS[shot](picture.pixels())
                if problem is None:
                    self.assertIsNone(got)
                else:
                    self.assertIn(problem, got or "")


if __name__ == "__main__":
    unittest.main()
