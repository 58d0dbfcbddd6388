"""The test disc's pictures of the clock, the wipes, the title logo, the
glow, the debug markers, the disc-error screens, the held items, the face
tables and the phone: the town's disc fills every one of the program's
objects (the layout refuses one of another size), their pointers land on
pieces it holds, and each picture is one of its own, so that a shot tells
them apart."""
import os
import struct
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
sys.path.insert(0, TOOLS)
import make_e2e_disc as fixture  # noqa: E402
from e2e_disc import player_data, screens, stores  # noqa: E402

# The program's objects these pictures fill.
CLOCK = ["clk_win_mode", "clk_itaT_model", "clk_etc_model", "clk_sec_model", "clk_yobi_aT_model",
         "clk_yobi_b_model", "clk_ampm_aT_model", "clk_ampm_b_model", "clk_num_aT_model", "clk_num_b_model",
         "clk_yobi_a_evw_anime", "clk_ampm_a_evw_anime", "clk_num_evw_anime", "num_a_tex_table",
         "num_tex_b_table", "week_tex_table", "week_tex_b_table", "tex_table", "tex_b_table"]
WIPES = ["ef_wipe1_modelT", "ef_wipe2_modelT", "ef_wipe3_modelT", "wipe1_modelT"]
BASE = (["aAL_logo_dl", "aAL_logo_dl2", "aAL_marker_model_data", "aAL_mark_model_data", "aAL_press_start_tex",
         "point_light_init_model", "point_light_model", "no_txt", "nx_txt", "np_txt", "nt_txt",
         "RCP_debug_texture_16x16_8", "darrow_model", "camera_model"] +
        ["keikoku%d_dvd_att_%s_model" % (n, part) for n in range(1, 6) for part in ("winT", "moji")])
HELD = player_data.ITEM_ROWS + [player_data.SPONGE_MODEL, "mPlib_eye_anime_table", "mPlib_mouth_anime_table",
                                "cKF_bs_r_tol_keitai_1", "cKF_ba_r_tol_keitai_1_keitai_on1",
                                "cKF_ba_r_tol_keitai_1_keitai_off1"]


def continue_objects():
    return fixture.with_people(fixture.VARIANTS["continue"][0](fixture.objects()))


def pointers(fields):
    """The targets of the fields' pointers and leads."""
    return [f[3][0] for f in fields or [] if f[2] in (fixture.POINTER, fixture.LEAD)]


class ScreenPictures(unittest.TestCase):
    def test_the_town_disc_fills_each_object_once_and_its_pointers_land(self):
        objs = continue_objects()
        by_name = {}
        for name, data, fields in objs:
            self.assertNotIn(name, by_name, "placed twice")
            by_name[name] = (data, fields)
        for name in CLOCK + WIPES + BASE + HELD:
            with self.subTest(name):
                self.assertIn(name, by_name)
                for target in pointers(by_name[name][1]):
                    self.assertIn(target, by_name)
        # The base disc carries the logo and the rest, not the town's clock.
        base = {name for name, _, _ in fixture.objects()}
        self.assertTrue(set(BASE) <= base)
        self.assertFalse(set(CLOCK + WIPES) & base)

    def test_each_clock_value_and_held_item_is_a_picture_of_its_own(self):
        by_name = {name: (data, fields) for name, data, fields in continue_objects()}
        for table in ("num_a_tex_table", "week_tex_table", "tex_table"):
            with self.subTest(table):
                _, fields = by_name[table]
                pictures = [by_name[t][0] for t in pointers(fields)]
                # The blank value (the last digit) is blank; the others differ.
                shown = pictures[:-1] if table.startswith("num") else pictures
                self.assertEqual(len(set(shown)), len(shown))
        self.assertEqual(len({player_data.item_colour(r) for r in range(len(player_data.ITEM_ROWS))}),
                         len(player_data.ITEM_ROWS))
        # A model row leads to its own list in the shared store.
        targets = [pointers(by_name[n][1]) for n in player_data.ITEM_ROWS if n.endswith(("_model", "_modelT"))]
        self.assertTrue(all(len(t) == 1 for t in targets))
        targets = [t[0] for t in targets]
        self.assertEqual(len(set(targets)), len(targets))
        self.assertTrue(all(t.startswith(stores.GFX) for t in targets))

    def test_the_face_tables_shut_the_eyes_over_each_played_animations_middle(self):
        by_name = {name: (data, fields) for name, data, fields in continue_objects()}
        _, fields = by_name["mPlib_eye_anime_table"]
        played = 0
        for target in pointers(fields):
            pattern = by_name[target][0]
            n = len(pattern)
            self.assertEqual(pattern, bytes(player_data.EYE_SHUT if n // 3 <= i < 2 * n // 3 else 0 for i in range(n)))
            played += 1
        self.assertGreater(played, 0)

    def test_the_wipes_and_the_clock_are_drawn_where_the_checks_look(self):
        # The kelvash wipe's first pattern a band across the top; the clock's
        # plate inside the shot's corner.
        lo, hi, _ = screens.WIPE_MODELS["ef_wipe1_modelT"]
        self.assertLess(lo[1], hi[1])
        x0, y0, x1, y1 = screens.clock_screen_box(*screens.CLOCK_PLATE)
        self.assertTrue(0 <= x0 < x1 <= 640 and 0 <= y0 < y1 <= 480, (x0, y0, x1, y1))


if __name__ == "__main__":
    unittest.main()
