"""The end-to-end checks of the town and the rooms in view: the ground of her
block under the sky, the sky above the town's edge, a person or a sight
where the listing puts it, the mailboxes' flags and the aquarium's fish.
Each passes on a picture that shows what it looks for and fails on a blank
one, on one in other colours and on one with it elsewhere."""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness.base import Failure  # noqa: E402
from harness.checks.museum import aquarium_fish_shown  # noqa: E402
from harness.pictures import GROUND_SLACK, ground_under_sky  # noqa: E402
from harness.pixels import blend, near  # noqa: E402
from harness.text import dark_text, white_text  # noqa: E402
from harness.world import (  # noqa: E402
    LARGE_SHOP_LIGHT, SCENERY_SIGHTS, WINDOW_LIGHT, camera_at, check_mailbox_flags, check_sky, flag_shown, lit_over,
    mailbox_flag_listed, people_at, person_place, person_shown, sight_place, sight_shown, sky_row, to_screen)
from picture_checks_common import BLACK, FACE, WHITE, WIDTH, Picture  # noqa: E402
import make_e2e_disc  # noqa: E402  (tools/, put on the path by the harness)


class GroundUnderSky(unittest.TestCase):
    """The town from above: the ground of the player's block below its far
    edge, the sky above."""

    HORIZON = 27
    SKY = (52, 78, 144)

    def town(self, ground, sky=SKY, horizon=HORIZON):
        p = Picture(ground)
        for y in range(horizon):
            for x in range(WIDTH):
                p.put(x, y, sky)
        return p

    def test_the_block_under_the_sky(self):
        disc = make_e2e_disc
        station = disc.ground_colour(disc.STATION_TYPE)
        check = ground_under_sky(disc.STATION_TYPE, self.HORIZON, {self.SKY})
        self.assertIsNone(check(self.town(station).pixels()))
        # Fogged towards the sky a little, a person standing on it: still it.
        fogged = self.town(tuple(c - 12 for c in station))
        for y in range(200, 300):
            for x in range(300, 340):
                fogged.put(x, y, (200, 40, 40))
        self.assertIsNone(check(fogged.pixels()))
        plaza = disc.ground_colour(disc.PLAZA_TYPE)
        cases = [
            ("blank", Picture().pixels(), "ground"),
            ("all sky", Picture(self.SKY).pixels(), "ground"),
            ("all ground", Picture(station).pixels(), "sky"),
            ("another block's ground", self.town(plaza).pixels(), "ground"),
            ("the edge far lower", self.town(station, horizon=240).pixels(), "ground"),
            ("another sky", self.town(station, sky=(0, 0, 0)).pixels(), "sky"),
        ]
        for what, pixels, word in cases:
            with self.subTest(what):
                problem = check(pixels)
                self.assertIsNotNone(problem)
                self.assertIn(word, problem)

    def test_ground_all_over(self):
        disc = make_e2e_disc
        border = disc.ground_colour(0)
        check = ground_under_sky(0, 0, ())
        self.assertIsNone(check(Picture(border).pixels()))
        for what, pixels in [("blank", Picture().pixels()), ("sky", Picture(self.SKY).pixels()),
                             ("half of it", self.town(border, horizon=300).pixels())]:
            with self.subTest(what):
                self.assertIn("ground", check(pixels))

    def test_every_ground_kind_has_a_colour_of_its_own(self):
        disc = make_e2e_disc
        colours = {disc.ground_colour(t) for t in disc.TOWN_GROUND_TYPES}
        kinds = {disc.ground_kind(t) for t in disc.TOWN_GROUND_TYPES}
        self.assertEqual(len(colours), len(kinds))
        for a in colours:
            # None passes for another within the check's slack, nor for text.
            self.assertEqual([b for b in colours if near(a, b, 2 * GROUND_SLACK)], [a])
            self.assertFalse(white_text(a) or dark_text(a))


class SkyAboveEdge(unittest.TestCase):
    """She stands near the town's north edge: the listing's camera puts the
    edge on a row, the sky shows above it and her ground below."""

    CAMERA = ((2134.0, 180.0, 943.0), (2134.0, 0.0, 683.0))
    LINES = ["[POS] frame 9 camera 1 center 2134,0,683 eye 2134,180,943 dir -32768,6317 dist 316\n"]
    SKY = (51, 77, 143)  # a sky of the first minute after noon

    def picture(self, horizon, sky=SKY, ground=None):
        ground = ground or make_e2e_disc.ground_colour(0)
        p = Picture(ground)
        for y in range(max(horizon, 0)):
            for x in range(WIDTH):
                p.put(x, y, sky)
        return p

    def run_check(self, picture):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        os.makedirs(os.path.join(folder, "shots"))
        with open(os.path.join(folder, "shots", "north.ppm"), "wb") as f:
            f.write(b"P6\n640 480\n255\n" + bytes(picture.body))
        stage = {"sky": [("north", 9, 0, 640)]}
        try:
            check_sky(stage, self.LINES, folder, "t")
        except Failure as e:
            return str(e)
        return None

    def test_the_sky_above_the_edges_row(self):
        row = sky_row(self.CAMERA, 2134.0, 640)
        self.assertTrue(140 < row < 200, row)
        self.assertIsNone(self.run_check(self.picture(row)))
        # A few rows off (the edge's own drawing, rounding): still it.
        self.assertIsNone(self.run_check(self.picture(row + 4)))
        cases = [
            ("blank", Picture(), "ground"),
            ("ground only", self.picture(0), "sky"),
            ("sky only", Picture(self.SKY), "ground"),
            ("the edge far lower", self.picture(row + 80), "ground"),
            ("the edge far higher", self.picture(row - 80), "sky"),
            ("a night sky", self.picture(row, sky=(28, 32, 92)), "sky"),
            ("another ground", self.picture(row, ground=make_e2e_disc.ground_colour(14)), "ground"),
        ]
        for what, picture, word in cases:
            with self.subTest(what):
                problem = self.run_check(picture)
                self.assertIsNotNone(problem)
                self.assertIn(word, problem)

    def test_an_edge_out_of_sight(self):
        # Behind the eye, or nearer than the picture's lower edge shows.
        self.assertIsNone(sky_row(self.CAMERA, 2134.0, 1200))
        self.assertIsNone(sky_row(self.CAMERA, 2134.0, 800))
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        with self.assertRaisesRegex(Failure, "off the picture"):
            check_sky({"sky": [("north", 9, 0, 800)]}, self.LINES, folder, "t")
        with self.assertRaisesRegex(Failure, "no camera"):
            check_sky({"sky": [("north", 8, 0, 640)]}, self.LINES, folder, "t")


class PersonShown(unittest.TestCase):
    # The camera 270 behind and 100 above a point on the ground.
    CAMERA = ((2000.0, 100.0, 1770.0), (2000.0, 0.0, 1500.0))
    BOX = make_e2e_disc.NPC_BOX
    COLOUR = (43, 116, 217)

    def box_at(self, position, colour=COLOUR, shift=0):
        """A picture with the box's corners' screen rectangle filled in the
        colour."""
        w, h, d = (v / 100.0 for v in self.BOX)
        x, y, z = position
        corners = [to_screen((x + dx, y + dy, z + dz), self.CAMERA)
                   for dx in (-w, w) for dy in (0, h) for dz in (-d, d)]
        p = Picture()
        for py in range(int(min(c[1] for c in corners)), int(max(c[1] for c in corners))):
            for px in range(int(min(c[0] for c in corners)), int(max(c[0] for c in corners))):
                p.put(px + shift, py, colour)
        return p.pixels()

    def test_the_box_where_it_stands(self):
        where = (2010.0, 0.0, 1560.0)
        self.assertIsNone(person_shown(self.box_at(where), self.COLOUR, where, self.CAMERA, self.BOX))
        # A little off (filtering, rounding) it is still found.
        near = [c + 4 for c in self.COLOUR]
        self.assertIsNone(person_shown(self.box_at(where, near), self.COLOUR, where, self.CAMERA, self.BOX))
        cases = [
            ("blank", Picture().pixels()),
            ("white", Picture(WHITE).pixels()),
            ("another colour", self.box_at(where, (216, 43, 217))),
            ("far to the side", self.box_at(where, shift=200)),
            ("another person's place", self.box_at((1950.0, 0.0, 1560.0))),
            ("standing higher", self.box_at((2010.0, 60.0, 1560.0))),
        ]
        for what, pixels in cases:
            with self.subTest(what):
                self.assertIsNotNone(person_shown(pixels, self.COLOUR, where, self.CAMERA, self.BOX))

    def test_behind_the_eye_is_off_the_screen(self):
        self.assertIn("off the screen", person_shown(Picture().pixels(), self.COLOUR, (2000.0, 0.0, 1900.0),
                                                             self.CAMERA, self.BOX))

    def test_the_listing_gives_camera_and_people(self):
        lines = ["[POS] frame 7 camera 3 center 2087,0,1574 eye 2087,67,1757 dir -32768,3644 dist 195\n",
                 "[POS] frame 7 player 0000 x 2103 z 1568 facing CED4 in front 0000\n",
                 "[POS] frame 7 npc E0B8 x 2071 z 1580\n",
                 "[POS] frame 7 height 0000 y 40\n", "[POS] frame 7 height E0B8 y 0\n",
                 "[POS] frame 8 npc E0B8 x 1 z 2\n", "[POS] frame 8 height E0B8 y 9\n"]
        self.assertEqual(camera_at(lines, 7), ((2087.0, 67.0, 1757.0), (2087.0, 0.0, 1574.0)))
        self.assertIsNone(camera_at(lines, 8))
        self.assertEqual(people_at(lines, 7), {0: (2103.0, 40.0, 1568.0), 0xE0B8: (2071.0, 0.0, 1580.0)})
        self.assertEqual(people_at(lines[:3], 7)[0], (2103.0, None, 1568.0))


class SightShown(unittest.TestCase):
    CAMERA = PersonShown.CAMERA
    BOX = make_e2e_disc.HOUSE_BOX
    WALL, ROOF = make_e2e_disc.HOUSE_WALL, make_e2e_disc.HOUSE_ROOF

    def house_at(self, position, colours, shift=0, box=None):
        """The box's screen rectangle filled in bands of the colours."""
        w, h, d = (v / 100.0 for v in box or self.BOX)
        x, y, z = position
        corners = [to_screen((x + dx, y + dy, z + dz), self.CAMERA)
                   for dx in (-w, w) for dy in (0, h) for dz in (-d, d)]
        p = Picture()
        top, bottom = int(min(c[1] for c in corners)), int(max(c[1] for c in corners))
        for py in range(top, bottom):
            colour = colours[(py - top) * len(colours) // (bottom - top)]
            for px in range(int(min(c[0] for c in corners)), int(max(c[0] for c in corners))):
                p.put(px + shift, py, colour)
        return p.pixels()

    def test_the_walls_or_the_roof_where_it_stands(self):
        where = (2010.0, 0.0, 1500.0)
        colours = (self.WALL, self.ROOF)
        for shown in ((self.WALL,), (self.ROOF,), (self.ROOF, self.WALL)):
            with self.subTest(shown=shown):
                self.assertIsNone(sight_shown(self.house_at(where, shown), colours, where, self.CAMERA,
                                                      self.BOX))
        cases = [
            ("blank", Picture().pixels()),
            ("the ground's colour", self.house_at(where, (make_e2e_disc.ground_colour(1),))),
            ("far to the side", self.house_at(where, colours, shift=400)),
            ("another house's place", self.house_at((2200.0, 0.0, 1400.0), colours)),
        ]
        for what, pixels in cases:
            with self.subTest(what):
                self.assertIsNotNone(sight_shown(pixels, colours, where, self.CAMERA, self.BOX))

    def test_the_bridge_by_its_deck(self):
        colours, box = SCENERY_SIGHTS["bridge"]
        self.assertEqual(colours, (make_e2e_disc.BRIDGE_DECK,))
        where = (2010.0, 0.0, 1500.0)
        self.assertIsNone(sight_shown(self.house_at(where, colours, box=box), colours, where, self.CAMERA, box))
        cases = [
            ("blank", Picture().pixels()),
            ("a house's walls", self.house_at(where, (self.WALL,), box=box)),
            ("another place", self.house_at((2300.0, 0.0, 1200.0), colours, box=box)),
        ]
        for what, pixels in cases:
            with self.subTest(what):
                self.assertIsNotNone(sight_shown(pixels, colours, where, self.CAMERA, box))

    def test_the_shop_and_the_station_by_their_walls(self):
        where = (2010.0, 0.0, 1500.0)
        shop, station = SCENERY_SIGHTS["shop"], SCENERY_SIGHTS["station"]
        self.assertEqual(shop[0], (make_e2e_disc.SHOP_WALL,))
        self.assertEqual(station[0], (make_e2e_disc.STATION_WALL,))
        for (colours, box), (other, _) in ((shop, station), (station, shop)):
            with self.subTest(colours=colours):
                self.assertIsNone(sight_shown(self.house_at(where, colours, box=box), colours, where,
                                                      self.CAMERA, box))
                cases = [
                    ("blank", Picture().pixels()),
                    ("the other building's walls", self.house_at(where, other, box=box)),
                    ("a house's walls", self.house_at(where, (self.WALL,), box=box)),
                    ("another place", self.house_at((2300.0, 0.0, 1200.0), colours, box=box)),
                ]
                for what, pixels in cases:
                    with self.subTest(what):
                        self.assertIsNotNone(sight_shown(pixels, colours, where, self.CAMERA, box))

    def test_the_public_buildings_by_their_walls(self):
        # Each building by its own colour: not by any other sight's, not by
        # the ground's, nowhere but where it stands. The camera as at her
        # door in the buildings' town, the building where its shop stands.
        camera = self.CAMERA = ((2128.0, 180.0, 1748.0), (2128.0, 0.0, 1488.0))
        where, elsewhere = (2000.0, 0.0, 1400.0), (2250.0, 0.0, 1400.0)
        disc = make_e2e_disc
        walls = {"post_office": disc.POST_OFFICE_WALL, "police_box": disc.POLICE_BOX_WALL,
                 "tailor": disc.TAILOR_WALL}
        for kind, wall in walls.items():
            colours, box = SCENERY_SIGHTS[kind]
            with self.subTest(kind):
                self.assertEqual(colours, (wall,))
                self.assertIsNone(sight_shown(self.house_at(where, colours, box=box), colours, where,
                                                      camera, box))
                cases = [("blank", Picture().pixels()),
                         ("the ground's colour", self.house_at(where, (disc.ground_colour(1),), box=box)),
                         ("far to the side", self.house_at(where, colours, shift=640, box=box)),
                         ("another place", self.house_at(elsewhere, colours, box=box))]
                cases += [("the %s's colours" % other, self.house_at(where, seen, box=box))
                          for other, (seen, _) in SCENERY_SIGHTS.items() if other != kind and not callable(seen)]
                for what, pixels in cases:
                    with self.subTest(what):
                        self.assertIsNotNone(sight_shown(pixels, colours, where, camera, box))

    def test_the_listing_places_trees_and_houses(self):
        lines = ["[POS] frame 7 player 0000 x 2103 z 1568 facing CED4 in front 0000\n",
                 "[POS] frame 7 height 0000 y 120\n",
                 "[POS] frame 7 structure 50B8 x 2140 z 1860\n",
                 "[POS] frame 7 structure 584B x 2420 z 1620\n",
                 "[POS] frame 8 structure 5034 x 2020 z 1860\n"]
        self.assertEqual(sight_place("tree", (2140, 1580), 7, lines), (2140, 120.0, 1580))
        self.assertEqual(sight_place("house", 0x50B8, 7, lines), (2140.0, 120.0, 1860.0))
        self.assertIsNone(sight_place("house", 0x5034, 7, lines))
        self.assertEqual(sight_place("bridge", 0x584B, 7, lines), (2420.0, 120.0, 1620.0))
        # Without the player's height the sight stands on the ground at 0.
        self.assertEqual(sight_place("house", 0x5034, 8, lines), (2020.0, 0.0, 1860.0))
        # The first player's statue stands south of the row's unit.
        self.assertEqual(sight_place("statue_eyes", 0x584B, 7, lines), (2420.0, 120.0, 1820.0))

    def test_a_lit_window_by_its_light_over_the_wall(self):
        # The window's light blended over the wall, as the night draws it;
        # neither the bare wall (an unlit window), the light alone, nor the
        # ground or another wall's colour.
        wall, ground = make_e2e_disc.POLICE_BOX_WALL, make_e2e_disc.ground_colour(1)
        lit = lit_over(wall)
        for alpha, shown in ((0.47, True), (0.3, True), (0.0, False), (0.1, False)):
            with self.subTest(alpha=alpha):
                self.assertEqual(lit(blend(wall, WINDOW_LIGHT, alpha)), shown)
        for what, colour in (("the ground", ground), ("the shop's wall", make_e2e_disc.SHOP_WALL),
                             ("the ground under the light", blend(ground, WINDOW_LIGHT, 0.47))):
            with self.subTest(what):
                self.assertFalse(lit(colour))

    def test_a_large_shop_window_on_the_line_from_its_wall_to_its_light(self):
        # The larger shops' paler light blended over the shop's wall, as
        # their translucent window draws it; not the bare wall, a faint
        # blend, the player's pink (within the light's span over the wall
        # in every channel, but off the line between them), nor the ground.
        wall, light = make_e2e_disc.SHOP_WALL, LARGE_SHOP_LIGHT
        lit = SCENERY_SIGHTS["large_shop_lit"][0]
        for alpha, shown in ((0.47, True), (0.25, True), (1.0, True), (0.0, False), (0.1, False)):
            with self.subTest(alpha=alpha):
                self.assertEqual(lit(blend(wall, light, alpha)), shown)
        for what, colour in (("the player", make_e2e_disc.PLAYER_COLOUR),
                             ("the ground", make_e2e_disc.ground_colour(1)),
                             ("the small shop's light over the wall", blend(wall, WINDOW_LIGHT, 0.47))):
            with self.subTest(what):
                self.assertFalse(lit(colour))


class AquariumFishShown(unittest.TestCase):
    # The room's camera over the first tank, and two of its fish.
    LINES = ["[POS] frame 5 camera 1 center 217,0,97 eye 217,180,357 dir -32768,6317 dist 316\n",
             "[POS] frame 5 fish 0 tank 0 x 195.6 y 73.7 z 174.4\n",
             "[POS] frame 5 fish 11 tank 0 x 225.9 y 103.4 z 259.9\n",
             # The sea tank's fish lies above the picture: not asked for.
             "[POS] frame 5 fish 31 tank 4 x 164.5 y 65.0 z 26.3\n"]
    FISH = {0: (195.6, 73.7, 174.4), 11: (225.9, 103.4, 259.9)}

    def picture(self, fish=FISH, colours=None, background=BLACK):
        """Each fish as a square of its colour, half its length a side, round
        where it swims."""
        p = Picture(background)
        camera = camera_at(self.LINES, 5)
        for k, (x, y, z) in fish.items():
            colour = (colours or {}).get(k, make_e2e_disc.aquarium_fish_colour(k))
            half = make_e2e_disc.AQUARIUM_FISH_ROWS[k][4] / 4
            a = to_screen((x - half, y + half, z), camera)
            b = to_screen((x + half, y - half, z), camera)
            for py in range(int(a[1]), int(b[1]) + 1):
                for px in range(int(a[0]), int(b[0]) + 1):
                    p.put(px, py, colour)
        return p.pixels()

    def test_each_fish_where_the_listing_puts_it(self):
        self.assertIsNone(aquarium_fish_shown(self.picture(), self.LINES, 5, (0, 11)))
        moved = {0: self.FISH[0], 11: (235.9, 103.4, 259.9)}
        swapped = {0: self.FISH[11], 11: self.FISH[0]}
        cases = [
            ("blank", Picture().pixels(), (0, 11), "fish 0"),
            ("the talk window only", Picture(FACE).pixels(), (0, 11), "fish 0"),
            ("one fish drawn aside", self.picture(moved), (0, 11), "fish 11"),
            ("the two fish swapped", self.picture(swapped), (0, 11), "fish 0"),
            ("a fish in another's colour", self.picture(colours={0: (255, 64, 176)}), (0, 11), "fish 0"),
            ("a wanted fish off the picture", self.picture(), (0, 11, 31), "[31]"),
            ("no camera listed", self.picture(), (0, 11), "camera"),
        ]
        for what, pixels, wanted, problem in cases:
            with self.subTest(what):
                frame = 6 if what == "no camera listed" else 5
                self.assertIn(problem, aquarium_fish_shown(pixels, self.LINES, frame, wanted) or "")

    def test_a_fish_she_hides_is_not_asked_for(self):
        # Fish 0 swims low, and she stands between the camera and it, her
        # box over it; fish 11 swims beside her.
        low = (195.6, 10.0, 174.4)
        lines = [self.LINES[0], "[POS] frame 5 fish 0 tank 0 x %.1f y %.1f z %.1f\n" % low, self.LINES[2],
                 "[POS] frame 5 player 0000 x 196 z 200 facing 8000 in front 0000\n", "[POS] frame 5 height 0000 y 0\n"]
        camera = camera_at(lines, 5)
        place = person_place((196.0, 0.0, 200.0), camera, make_e2e_disc.PLAYER_BOX)
        her = Picture()
        for y in range(place[1], place[3]):
            for x in range(place[0], place[2]):
                her.put(x, y, make_e2e_disc.PLAYER_COLOUR)
        only_11 = self.picture({11: self.FISH[11]})
        self.assertIsNone(aquarium_fish_shown(only_11, lines, 5, (0, 11)))
        # Fish 11 must still show; a blank picture shows no tank.
        self.assertIn("fish 11", aquarium_fish_shown(her.pixels(), lines, 5, (0, 11)))
        self.assertIn("fish 11", aquarium_fish_shown(Picture().pixels(), lines, 5, (0, 11)))
        # Without her in the listing fish 0 is asked for again.
        self.assertIn("fish 0", aquarium_fish_shown(only_11, lines[:3], 5, (0, 11)))
        # Beside her, not behind her, a fish is asked for.
        aside = lines[:3] + ["[POS] frame 5 player 0000 x 290 z 200 facing 8000 in front 0000\n", lines[4]]
        self.assertIn("fish 0", aquarium_fish_shown(only_11, aside, 5, (0, 11)))
        # Nor is one swimming high over her head.
        high = [lines[0], "[POS] frame 5 fish 0 tank 0 x 195.6 y 100.0 z 174.4\n"] + lines[2:]
        self.assertIn("fish 0", aquarium_fish_shown(only_11, high, 5, (0, 11)))
        # Every fish behind her: nothing to be seen is no check.
        self.assertIn("no fish to be seen", aquarium_fish_shown(her.pixels(), lines[:2] + lines[3:], 5, (0,)))


class MailboxFlag(unittest.TestCase):
    # The museum stage's camera and a mailbox north-west of it.
    CAMERA = ((2380.0, 180.0, 2100.0), (2380.0, 0.0, 1840.0))
    POST = (2300.0, 0.0, 1820.0)

    def flag(self, height, colour=make_e2e_disc.MAILBOX_FLAG_COLOUR, picture=None):
        """A 16 x 16 square of the flag's colour where a point of the post's
        side shows at `height`."""
        p = picture or Picture((46, 197, 124))
        x, y = to_screen((self.POST[0] + 8, height, self.POST[2]), self.CAMERA)
        for py in range(int(y) - 8, int(y) + 8):
            for px in range(int(x) - 8, int(x) + 8):
                p.put(px, py, colour)
        return p

    def test_up_over_the_post_down_under_it(self):
        up, down = self.flag(26.0), self.flag(6.0)
        cases = [
            ("up, shown up", up, True, None),
            ("down, shown down", down, False, None),
            ("up where it should lie", up, False, "over its post"),
            ("down where it should stand", down, True, "over its post"),
            ("both", self.flag(26.0, picture=self.flag(6.0)), False, "over its post"),
            ("blank, up", Picture((46, 197, 124)), True, "0 pixels"),
            ("blank, down", Picture((46, 197, 124)), False, "and 0 under"),
            ("another colour", self.flag(26.0, colour=make_e2e_disc.MAILBOX_COLOUR), True, "0 pixels"),
        ]
        for what, picture, want_up, problem in cases:
            with self.subTest(what):
                got = flag_shown(picture.pixels(), self.POST, self.CAMERA, want_up)
                if problem is None:
                    self.assertIsNone(got)
                else:
                    self.assertIn(problem, got or "")

    def test_the_stage_reads_each_flag_from_its_listing_and_its_shot(self):
        lines = ["[POS] frame 9 camera 1 center 2380,0,1840 eye 2380,180,2100 dir -32768,6317 dist 316\n",
                 "[POS] frame 9 player 0000 x 2380 z 1840 facing 8000 in front 0000\n",
                 "[POS] frame 9 height 0000 y 0\n",
                 "[POS] frame 9 structure A000 x 2300 z 1820\n"]
        up, down = self.flag(26.0), self.flag(6.0)
        cases = [
            ("up", "flag 5 turn 0", up, True, None),
            ("down", "flag 6 turn 16384", down, False, None),
            ("up, listed down", "flag 6 turn 16384", up, True, "lists flag"),
            ("waving but level", "flag 5 turn 16384", up, True, "lists flag"),
            ("lowered but upright", "flag 6 turn 0", down, False, "lists flag"),
            ("up, drawn down", "flag 5 turn 0", down, True, "does not show"),
            ("down, drawn up", "flag 6 turn 16384", up, False, "does not show"),
        ]
        for what, listed, picture, up_wanted, problem in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                os.makedirs(os.path.join(folder, "shots"))
                with open(os.path.join(folder, "shots", "s.ppm"), "wb") as f:
                    f.write(b"P6\n640 480\n255\n" + bytes(picture.body))
                stage = {"mailbox_flags": [("s", 9, 0xA000, up_wanted)]}
                got = lines + ["[POS] frame 9 mailbox A000 %s\n" % listed]
                if problem is None:
                    check_mailbox_flags(stage, got, folder, "stage")
                else:
                    with self.assertRaises(Failure) as e:
                        check_mailbox_flags(stage, got, folder, "stage")
                    self.assertIn(problem, str(e.exception))

    def test_the_listing_names_each_flag(self):
        lines = ["[POS] frame 9 mailbox A001 flag 6 turn 16384\n", "[POS] frame 9 mailbox A000 flag 5 turn 0\n"]
        self.assertEqual(mailbox_flag_listed(lines, 9, 0xA000), (5, 0))
        self.assertEqual(mailbox_flag_listed(lines, 9, 0xA001), (6, 16384))
        self.assertIsNone(mailbox_flag_listed(lines, 8, 0xA000))


if __name__ == "__main__":
    unittest.main()
