"""A shot's own pixels: two renderers' shots agree within their slack, and
the pixels of one colour are found as the goods boxes, the room's piece and
the catalog's bowl are."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness.base import Pixels  # noqa: E402
from harness.checks.menus import CATALOG_BOWL_LEAST, CATALOG_BOWL_PLACE, catalog_bowl_shown  # noqa: E402
from harness.pixels import PERSON_COLOUR_SLACK  # noqa: E402
from harness.stage_run import RENDERER_DIFFERING_SHARE, RENDERER_PIXEL_SLACK, renderer_difference  # noqa: E402
from harness.world import colour_pixels  # noqa: E402
from picture_checks_common import HEIGHT, WHITE, WIDTH, Picture  # noqa: E402
import make_e2e_disc  # noqa: E402  (tools/, put on the path by the harness)


class RendererDifference(unittest.TestCase):
    def test_shots_agree_within_the_slack(self):
        head = b"P6\n640 480\n255\n"
        base = Picture().line(b"Yes", 12, 0, WHITE)
        a = head + bytes(base.body)
        self.assertIsNone(renderer_difference(a, a))
        n = WIDTH * HEIGHT
        few = int(n * RENDERER_DIFFERING_SHARE)

        def shifted(count, by):
            body = bytearray(base.body)
            for i in range(count):
                body[3 * i + 1] = min(255, body[3 * i + 1] + by)
            return head + bytes(body)
        # Every pixel a little off, or a few far off: the same picture.
        self.assertIsNone(renderer_difference(a, shifted(n, RENDERER_PIXEL_SLACK)))
        self.assertIsNone(renderer_difference(a, shifted(few, 200)))
        # More than a few far off, or another size: not.
        self.assertIn("apart", renderer_difference(a, shifted(few + 1, RENDERER_PIXEL_SLACK + 1)))
        self.assertIn("apart", renderer_difference(a, head + bytes(Picture(WHITE).body)))
        self.assertIsNotNone(renderer_difference(a, a[:-3]))


class ColourPixels(unittest.TestCase):
    """The pixels of one colour (within the people's slack on each channel),
    as the goods boxes, the room's piece and the catalog's bowl are found."""
    COLOUR = (100, 12, 250)

    def test_each_channel_within_the_slack_and_no_further(self):
        slack = PERSON_COLOUR_SLACK
        r, g, b = self.COLOUR
        # (x, y, pixel, whether it is of the colour): each channel at the
        # slack's edge and one past it, both ways, the channels clipped.
        cases = [(0, 0, (r, g, b), True), (639, 0, (r + slack, g, b), True), (1, 0, (r + slack + 1, g, b), False),
                 (2, 0, (r - slack, g, b), True), (3, 0, (r - slack - 1, g, b), False),
                 (4, 1, (r, g + slack, b), True), (5, 1, (r, g + slack + 1, b), False),
                 (6, 1, (r, 0, b), True), (7, 2, (r, g, 255), True), (8, 2, (r, g, b - slack), True),
                 (9, 2, (r, g, b - slack - 1), False), (10, 3, (r - slack, g + slack, b - slack), True),
                 (11, 3, (r + slack, g + slack + 1, b), False), (0, 479, (r, g, b), True),
                 (639, 479, (r + 1, g + 1, b + 1), True), (638, 479, (r, g, b - 100), False)]
        p = Picture()
        for x, y, pixel, _ in cases:
            p.put(x, y, pixel)
        found = colour_pixels(p.pixels(), self.COLOUR)
        # Row by row, left to right, as the screen is read.
        expected = sorted(((x, y) for x, y, _, of_it in cases if of_it), key=lambda at: (at[1], at[0]))
        self.assertEqual(found, expected)
        self.assertEqual(colour_pixels(Picture().pixels(), self.COLOUR), [])
        everywhere = colour_pixels(Picture(self.COLOUR).pixels(), self.COLOUR)
        self.assertEqual(len(everywhere), WIDTH * HEIGHT)
        self.assertEqual(everywhere[WIDTH + 1], (1, 1))

    def test_a_picture_short_of_a_screen_is_refused_and_bytes_past_it_ignored(self):
        with self.assertRaises(ValueError):
            colour_pixels(Pixels(bytes(Picture().body)[:-3]), self.COLOUR)
        longer = Pixels(bytes(Picture(self.COLOUR).body) + bytes(self.COLOUR) * 2)
        self.assertEqual(len(colour_pixels(longer, self.COLOUR)), WIDTH * HEIGHT)

    def test_the_catalog_bowl_inside_its_place_and_not_outside(self):
        colour = make_e2e_disc.CATALOG_BOWL_COLOUR
        x0, y0, x1, y1 = CATALOG_BOWL_PLACE
        least = CATALOG_BOWL_LEAST

        def bowl(inside, outside, at=(x0, y0)):
            p = Picture()
            for i in range(inside):
                p.put(at[0] + i % 20, at[1] + i // 20, colour)
            for i in range(outside):
                p.put(i % 100, i // 100, colour)  # above the place
            return p.pixels()
        self.assertIsNone(catalog_bowl_shown(bowl(least, least // 10)))
        # The place's far corner is still inside it.
        self.assertIsNone(catalog_bowl_shown(bowl(least, 0, (x1 - 20, y1 - -(-least // 20)))))
        self.assertIn("not %d" % least, catalog_bowl_shown(bowl(least - 1, 0)))
        self.assertIn("outside", catalog_bowl_shown(bowl(least, least // 10 + 1)))
        # Just left of the place or above it, the bowl is not in its preview.
        self.assertIn("not %d" % least, catalog_bowl_shown(bowl(least, 0, (x0 - 20, y0))))
        self.assertIn("not %d" % least, catalog_bowl_shown(bowl(least, 0, (x0, y0 - 1))))
        self.assertIn("not %d" % least, catalog_bowl_shown(Picture().pixels()))


if __name__ == "__main__":
    unittest.main()
