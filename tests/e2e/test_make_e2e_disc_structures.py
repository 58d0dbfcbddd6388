"""The buildings' and field objects' own game data on the test disc
(tools/e2e_disc/structure_data.py): every object the structures draw is
filled, its lists end inside their rooms, each animation moves as
many joints as its skeleton holds, and the shadows' lists stay within their
vertices."""
import os
import struct
import sys
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import make_e2e_disc as fixture  # noqa: E402
from e2e_disc import structure_data as sd  # noqa: E402

# The objects the draws read that the game data alone can fill, by name:
# at least one of each kind per building or prop.
DRAWN = [
    "obj_s_shop1_window_model", "cKF_ba_r_obj_w_shop4", "cKF_bs_r_obj_s_shop2", "obj_shop3_shadowT_model",
    "obj_s_yamishop_window_model", "cKF_ba_r_obj_s_yamishop", "obj_w_uranai_window_model", "aBGY_shadow_data",
    "cKF_ba_r_obj_s_needlework_out", "obj_w_post_office_window_model", "obj_s_police_box_window_model",
    "aSTA_shadow_low_data2", "aSTA_shadow_hi_data0", "radio_DL_model", "reserve_winter_DL_model",
    "obj_w_attentionT_model", "aRSV_kappa_shadow_data", "obj_s_toudai_light_model", "cKF_ba_r_obj_w_toudai",
    "aTOU_shadow_data", "obj_s_tent_model", "aTnt_shadow_data", "obj_fallSE_evw_anime", "obj_fallSE_rainbowT_model",
    "obj_e_yatai_r_modelT", "dump_w_DL_model", "obj_e_ghog_modelT", "obj_e_hanami_b_modelT", "aSCR_shadow_data",
    "obj_mikanbox_notice2_model", "cKF_ba_r_obj_e_count01", "obj_e_count02_digit9_tex", "cKF_ba_r_obj_w_flag",
    "cKF_ba_r_obj_douzou", "obj_w_douzou_mouth15_tex", "obj_e_htable_c_modelT", "aHTBL_shadow_data_b",
    "obj_kamakura_window_model", "aKKR_shadow_data", "cKF_bs_r_obj_w_mnm_turbine", "obj_w_mnm_fountain_evw_anime",
    "obj_mnm_heliport_model", "aMNM_shadow_data_well", "cKF_ba_r_obj_e_koinobori", "obj_e_koinobori_pal2",
    "cKF_ba_r_obj_e_lotus", "aLOT_palette", "obj_e_tukimi_r_model", "obj_mbg_model", "obj_e_turi_l_shadow_v",
    "obj_e_turi_r_shadowT_model", "cKF_bs_r_obj_toudai_pole", "obj_toudai_pole_kage_model",
    "cKF_ba_r_obj_toudai_switch_off", "rom_kamakura_model", "rom_kamakura_ring_modelT", "rom_kamakura_fire3_rgb_i4",
    "obj_mural_model", "obj_shop_indoor4_wall_model", "obj_shop_indoor3_fukubiki_modelT",
    "cKF_ba_r_obj_romtrain_door", "rom_train_out_bgsky_model", "rom_train_out_shineglass_modelT",
    "aTrainWindow_evw_anime_data", "aTrainWindow_tree_pal_table", "obj_s_house_i_window_model",
    "cKF_ba_r_obj_s_myhome_i_out", "cKF_ba_r_obj_e_boat", "cKF_bs_r_obj_clock_tailor", "obj_clock_yub_long_model",
]


def objects():
    return {name: (data, fields) for name, data, fields in sd.structure_data_objects()}


def commands(data):
    """(first word, second word) of each 16-byte command of a list."""
    return [struct.unpack_from(">IIII", data, at)[0::2] for at in range(0, len(data), 16)]


class StructureData(unittest.TestCase):
    def setUp(self):
        self.objs = objects()

    def test_every_drawn_object_is_on_the_disc_once(self):
        names = [name for name, _, _ in sd.structure_data_objects()]
        self.assertEqual(len(names), len(set(names)))
        self.assertEqual([n for n in DRAWN if n not in self.objs], [])

    def test_the_map_fills_each_program_object(self):
        program = os.environ.get("PI_E2E_PROGRAM")
        if not program:
            self.skipTest("PI_E2E_PROGRAM names no program to build the disc for")
        symbols = fixture.read_symbols(program)
        own = {name: data for name, (data, _) in self.objs.items() if "/" not in name}
        for name, data in own.items():
            with self.subTest(name=name):
                self.assertIn(name, symbols)
                self.assertEqual(symbols[name][1], len(data))
        objs = sd.structure_data_objects()
        _, records = fixture.layout(objs, symbols)
        covered = {name: 0 for name in own}
        spans = {name: (symbols[name][0] & 0xFFFFFFFF, len(data)) for name, data in own.items()}
        for _, _, _, _, _, size, dest in records:
            for name, (at, length) in spans.items():
                if at <= dest < at + length:
                    covered[name] += size
        # Each object gets its bytes (the padding between fields aside).
        self.assertEqual([n for n, c in covered.items() if c == 0], [])

    def test_named_lists_end_inside_their_rooms(self):
        for name, (data, _) in self.objs.items():
            if "/" in name or sd.object_kind(name, data) != "model" or name.endswith("_shadow_v"):
                continue
            with self.subTest(name=name):
                self.assertEqual(len(data), 16 * sd.MODEL_ROOM)
                words = [w0 for w0, _ in commands(data)]
                self.assertIn(0xDF000000, words)
                # Something is drawn before the end.
                self.assertTrue(any(w >> 24 == 0x06 for w in words[:words.index(0xDF000000)]), name)

    def test_each_animation_moves_its_skeletons_joints(self):
        pairs = 0
        for name, (data, fields) in self.objs.items():
            if not name.startswith("cKF_bs_r_"):
                continue
            anime = "cKF_ba_r_" + name[len("cKF_bs_r_"):]
            if anime not in self.objs:
                continue
            pairs += 1
            joints, drawn = data[0], data[1]
            table = next(f[3][0] for f in fields if len(f) == 4)
            flags = next(f[3][0] for f in self.objs[anime][1] if len(f) == 4 and f[0] == 0)
            with self.subTest(skeleton=name):
                self.assertEqual(len(self.objs[table][0]), 16 * joints)
                self.assertEqual(len(self.objs[flags][0]), joints)
                self.assertTrue(0 < drawn <= joints)
                self.assertLessEqual(joints, 15 if "toudai_pole" not in name else 14)
        self.assertGreater(pairs, 30)

    def test_shadows_stay_within_their_vertices(self):
        for name, (data, _) in self.objs.items():
            if not name.endswith("_fix"):
                continue
            record = name[:-len("_fix")]
            count = struct.unpack_from(">I", self.objs[record][0])[0]
            flags = data[:count]
            dl = commands(self.objs[record + "_model"][0])
            with self.subTest(shadow=record):
                self.assertTrue(4 <= count <= sd.SHADOW_ROOM)
                # Pairs of a fixed and a moved vertex.
                self.assertEqual(list(flags), [0, 1] * (count // 2))
                loads = [(w0, w1) for w0, w1 in dl if w0 >> 24 == 0x01]
                self.assertTrue(loads)
                for w0, w1 in loads:
                    n = w0 >> 12 & 0xFF
                    first = (w1 - 0x08000000) // 16
                    self.assertEqual(w1 >> 24, 8)
                    self.assertLessEqual(first + n, count)


if __name__ == "__main__":
    unittest.main()
