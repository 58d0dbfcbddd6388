"""The test disc's towns and rooms: the demo town's layout and buildings, the
player-select room's pieces, combinations and plain models, the new
game's and the continue stage's rooms, actors, animations and lines, and the
town's ground for every kind of block."""
import os
import struct
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
sys.path.insert(0, TOOLS)
import make_e2e_disc as fixture  # noqa: E402


class DemoTownData(unittest.TestCase):
    def test_the_layout_file_holds_the_room_and_the_demo_block_with_its_buildings(self):
        data = fixture.layout_file()
        self.assertEqual(len(data), 3 * fixture.LAYOUT_RECORD_SIZE)
        self.assertEqual(data[:fixture.LAYOUT_RECORD_SIZE], fixture.room_layout_file())
        # The plain blocks' layout comes last, with nothing on it.
        plain, *items = struct.unpack_from(">H256H", data, 2 * fixture.LAYOUT_RECORD_SIZE)
        self.assertEqual((plain, set(items)), (fixture.PLAIN_LAYOUT, {0}))
        layout, *items = struct.unpack_from(">H256H", data, fixture.LAYOUT_RECORD_SIZE)
        self.assertEqual(layout, 204)
        placed = {(u % 16, u // 16): it for u, it in enumerate(items) if it}
        self.assertEqual(placed, {(4, 12): 0x5804, (8, 12): 0x5000, (11, 12): 0x5808})
        # Block (3, 1) starts at x 1920, z 640; the shop and the post office
        # stand 20 west and 20 south of their unit centres.
        self.assertEqual(sorted(fixture.demo_structure_places()), [(0x5000, 2260, 1140), (0x5804, 2080, 1160), (0x5808, 2360, 1160)])


class RoomStageData(unittest.TestCase):
    def test_the_player_select_block_holds_a_console_a_lamp_and_two_plain_pieces(self):
        record = fixture.room_layout_file()
        self.assertEqual(len(record), fixture.LAYOUT_RECORD_SIZE)
        layout, *items = struct.unpack_from(">H256H", record)
        self.assertEqual(layout, fixture.ROOM_LAYOUT)
        pieces = {(u % 16, u // 16): it for u, it in enumerate(items) if it}
        self.assertEqual(sorted(pieces), sorted(fixture.ROOM_PIECE_UNITS))
        # The room builds the first three in unit order: the console and the
        # lamp among them.
        in_order = [pieces[u] for u in sorted(pieces, key=lambda u: (u[1], u[0]))]
        self.assertEqual(in_order, [0x1000 + 4 * 890, 0x1000 + 4 * 355, 0x1000 + 4 * fixture.ROOM_PIECE,
                                    0x1000 + 4 * fixture.ROOM_PIECE])
        self.assertTrue(all(1 <= x <= 14 and 1 <= z <= 14 for x, z in pieces))
        rows, fields = fixture.room_profile_rows()
        for index, flags in ((fixture.ROOM_PIECE, 0), (355, 0), (890, 0x800)):
            height, scale, shape, got_flags = struct.unpack_from(">ffB5xH", rows, 16 * index)
            self.assertEqual((height, shape, got_flags), (40.0, 4, flags), index)
            self.assertAlmostEqual(scale, 0.01)
        converted = {(o, n): kind for o, n, kind in fields if kind != fixture.RAW}
        want = {}
        for index in (fixture.ROOM_PIECE, 355, 890):
            at = 16 * index
            want[(at, 8)] = fixture.WORD
            want[(at + 14, 2)] = fixture.HALF
        self.assertEqual(converted, want)
        self.assertEqual(sum(n for _, n, _ in fields), len(rows))
        ends = [o + n for o, n, _ in sorted(fields)]
        self.assertEqual([o for o, _, _ in sorted(fields)][1:], ends[:-1], "the fields tile the rows")

    def test_the_player_select_combination_is_in_the_discs_order(self):
        # The boot converts the table's 16-bit fields and the count from the
        # disc's big-endian order, so both are written big-endian.
        table = fixture.room_combi_table()
        (count,) = struct.unpack(">I", fixture.room_combi_count())
        self.assertGreater(count, fixture.ROOM_COMBI)
        self.assertLessEqual(count, len(table) // 6)
        bg, layout = struct.unpack_from(">HH", table, 6 * fixture.ROOM_COMBI)
        self.assertEqual((bg, layout), (0, fixture.ROOM_LAYOUT))
        ctrl = fixture.room_ctrl_actors()
        n, *names = struct.unpack(">I32h", ctrl)
        self.assertEqual(names[:n], [11, 89, 1, 33])

    def test_every_word_of_the_title_towns_saved_map_is_in_the_table(self):
        # The saved title town uses words up to 0xFD: each a plain block of
        # type 0, which no town generation draws; the count ends after them.
        table = fixture.room_combi_table()
        (count,) = struct.unpack(">I", fixture.room_combi_count())
        self.assertGreater(count, 0xFD)
        self.assertLessEqual(count, len(table) // 6)
        for word in (fixture.ROOM_COMBI + 1, 0xC9, 0xFD, count - 1):
            self.assertEqual(struct.unpack_from(">HHb", table, 6 * word), (0, fixture.PLAIN_LAYOUT, 0), hex(word))
        if count < len(table) // 6:
            self.assertEqual(struct.unpack_from(">HHb", table, 6 * count), (0, 0, 0))

    def test_the_secret_base_field_names_a_combination_of_the_table(self):
        # Scene 52's one block names the last combination: within the count,
        # the plain ground and the empty layout.
        table = fixture.room_combi_table()
        (count,) = struct.unpack(">I", fixture.room_combi_count())
        self.assertLess(fixture.SECRET_BASE_COMBI, count)
        self.assertEqual(struct.unpack_from(">HHb", table, 6 * fixture.SECRET_BASE_COMBI), (0, fixture.PLAIN_LAYOUT, 0))


class RoomModelData(unittest.TestCase):
    def commands(self, data):
        return [struct.unpack_from(">IIII", data, 16 * i) for i in range(len(data) // 16)]

    def test_stand_in_lists_fill_the_object_and_end(self):
        for data, fields in (fixture.floor_list(), fixture.tv_screen_list()):
            self.assertEqual(len(data), 16 * fixture.DISPLAY_LIST_RECORDS)
            self.assertEqual(fields, [(0, len(data), fixture.WORD)])
            cmds = self.commands(data)
            self.assertTrue(all(hi0 == 0 and hi1 == 0 for _, hi0, _, hi1 in cmds), "the high halves stay 0")
            words = [w0 for w0, _, _, _ in cmds]
            self.assertIn(0xDF000000, words)
            self.assertNotEqual(words[0], 0xDF000000, "a list that only ends is a missing model")
        # The screen's texture comes from segment 8.
        cmds = self.commands(fixture.tv_screen_list()[0])
        self.assertIn((0xFD100000, 0, 0x08000000, 0), cmds)

    def test_only_the_tv_disc_puts_a_television_third(self):
        self.assertIn(fixture.FLOOR_MODEL, [name for name, _, _ in fixture.objects()])
        objs = fixture.tv_objects(fixture.objects())
        names = [name for name, _, _ in objs]
        self.assertEqual(len(names), len(set(names)), "each object once")
        got = {name: data for name, data, _ in objs}
        for picture in ("front1", "front2", "front3", "front4"):
            texture = got["int_dov_tv01_%s_TA_tex_txt" % picture]
            self.assertEqual(len(texture), 2048)
            self.assertEqual(len(set(struct.unpack(">1024H", texture))), 1, "one flat colour")
        height, scale, shape, flags = struct.unpack_from(">ffB5xH", got["aMR_profile_rows"], 16 * fixture.TV_INDEX)
        self.assertEqual((shape, flags), (4, 0x1000))
        layout, *items = struct.unpack_from(">H256H", fixture.tv_layout_file())
        pieces = {(u % 16, u // 16): it for u, it in enumerate(items) if it}
        self.assertEqual(pieces[fixture.ROOM_PIECE_UNITS[2]], 0x1000 + 4 * fixture.TV_INDEX)
        self.assertEqual(fixture.room_layout_file(), fixture.layout_file()[:fixture.LAYOUT_RECORD_SIZE])


class NewGameStageData(unittest.TestCase):
    def test_only_the_new_game_disc_puts_the_host_in_the_player_select_room(self):
        plain = {name: data for name, data, _ in fixture.objects()}
        self.assertNotIn("player_select_actor", plain, "the sandbox room stays empty")
        objs = fixture.new_game_objects(fixture.objects())
        names = [name for name, _, _ in objs]
        self.assertEqual(len(names), len(set(names)), "each object once")
        got = {name: data for name, data, _ in objs}
        count, profile, x, y, z = struct.unpack_from(">I4h", got["player_select_actor"])
        self.assertEqual((count, profile), (1, 101))
        # In front of the player, who faces +z from (240, 400).
        self.assertEqual((x, z), (240, 480))
        count, *names32 = struct.unpack(">I32h", got["player_select_ctrl_actor"])
        self.assertEqual(names32[:count], fixture.ROOM_PROFILES + fixture.FIELD_ITEM_PROFILES + [34])
        rows = [struct.unpack_from(">HhHH", got["aNPC_disc_draw_table"], 8 * i) for i in range(64)]
        self.assertIn((0xD018, 1, 0xFFFF, 0xFFFF), rows)
        self.assertEqual(rows[:len(fixture.DEMO_VILLAGERS)],
                         [struct.unpack(">HhHH", r) for r in
                          [fixture.npc_draw_table()[0][8 * i:8 * i + 8] for i in range(len(fixture.DEMO_VILLAGERS))]])

    def test_the_hosts_question_answers_into_a_last_line(self):
        texts = fixture.new_game_messages()
        code = fixture.make_msg_archive.code
        question = texts[2503]
        self.assertIn(code("SET_CONTINUE", 2504 >> 8, 2504 & 0xFF), question)
        self.assertEqual(question.count(bytes([0x7F, fixture.make_msg_archive.CODES["CHOICE_ADD"][0]])), 2)
        self.assertTrue(question.endswith(code("CONTINUE")))
        self.assertTrue(texts[2504].endswith(code("END")))

    def test_the_carriage_holds_the_guide_and_leads_to_the_station(self):
        got = {name: (data, fields) for name, data, fields in fixture.new_game_objects(fixture.objects())}
        actors = got["start_demo1_actor"][0]
        count, = struct.unpack_from(">I", actors)
        records = [struct.unpack_from(">8h", actors, 4 + 16 * i) for i in range(count)]
        self.assertEqual([(r[0], r[5]) for r in records], [(57, 0), (19, 0)], "the guide faces +z")
        count, *names = struct.unpack(">I32h", got["start_demo1_ctrl_actor"][0])
        self.assertEqual(names[:count], [32, fixture.TOOLS_PROFILE, fixture.LAMP_LIGHT_PROFILE],
                         "the engine, the phone's maker and the carriage's lamp")
        doors, fields = got["start_demo1_door"]
        count, scene = struct.unpack_from(">Ii", doors)
        self.assertEqual((count, scene), (1, 7))
        self.assertEqual(struct.unpack_from(">3h", doors, 4 + 8), (2180, 0, 820))
        self.assertEqual(sum(n for _, n, _ in fields), len(doors), "the fields cover the doors")
        rows = [struct.unpack_from(">H", fixture.new_game_draw_table()[0], 8 * i)[0] for i in range(64)]
        self.assertIn(0xD004, rows)

    def test_the_new_game_npcs_wear_a_skeleton_and_animations_that_end(self):
        plain = {name for name, _, _ in fixture.objects()}
        self.assertFalse({"aNPC_disc_anime_table", "aNPC_disc_skeleton"} & plain, "other stages' NPCs stay bare")
        got = {name: (data, fields) for name, data, fields in fixture.new_game_objects(fixture.objects())}
        anime, fields = got["aNPC_disc_anime_table"]
        self.assertEqual(len(anime), 4 * 252)
        self.assertEqual(fields, [(0, len(anime), fixture.HALF)], "two halves a row")
        rows = [struct.unpack_from(">hH", anime, 4 * n) for n in range(252)]
        # (number, a frame a step waits for or 0, repeats)
        for n, frame, loop in [(57, 20, 0), (58, 0, 0), (60, 0, 0), (61, 22, 0), (62, 9, 0), (63, 0, 0),
                               (64, 0, 0), (66, 0, 0), (1, 0, 1), (6, 0, 1), (22, 0, 1), (23, 0, 1), (59, 0, 1),
                               (65, 0, 1)]:
            frames, repeats = rows[n]
            self.assertGreater(frames, max(frame, 1), n)
            self.assertEqual(repeats, loop, n)
        self.assertEqual(sum(1 for r in rows if r[0]), len(fixture.NEW_GAME_ANIMES))
        skeleton, fields = got["aNPC_disc_skeleton"]
        self.assertEqual(len(skeleton), 2 + 8 * fixture.NPC_DISC_JOINTS)
        self.assertEqual(sum(n for _, n, _ in fields), len(skeleton), "the fields cover the skeleton")
        count = skeleton[0]
        children = [skeleton[2 + 8 * j] for j in range(count)]
        self.assertEqual(count, 3)
        self.assertEqual(sum(children), count - 1, "one tree from the root")

    def test_the_interview_waits_find_their_cues_and_choices(self):
        texts = fixture.carriage_messages()
        code, u16 = fixture.make_msg_archive.code, fixture.make_msg_archive.u16
        choice_add = bytes([0x7F, fixture.make_msg_archive.CODES["CHOICE_ADD"][0]])
        # message: (cue written or None, choices)
        want = {10950: (None, 2), 10951: (None, 0), 10952: (1, 0), 10954: (None, 3), 10955: (2, 2),
                10956: (1, 0), 10980: (None, 2), 10982: (1, 0), 10984: (None, 2), 10961: (1, 0)}
        for n, (cue, choices) in want.items():
            text = texts[n]
            self.assertEqual(text.count(choice_add), choices, n)
            if cue is not None:
                self.assertIn(code("ORDER", 4, 9, *u16(cue)), text, n)
            self.assertTrue(text.endswith(code("CONTINUE")), n)
        for n in (10985, 10960, 10962):
            self.assertTrue(texts[n].endswith(code("END")), n)


class ContinueStageData(unittest.TestCase):
    def test_only_the_continue_disc_fills_the_towns_select_room_and_the_town(self):
        plain = {name for name, _, _ in fixture.objects()}
        self.assertFalse({"PLAYER_SELECT2_actor", "test_fd_npc_land_player"} & plain)
        objs = fixture.continue_objects(fixture.objects())
        names = [name for name, _, _ in objs]
        self.assertEqual(len(names), len(set(names)), "each object once")
        got = {name: data for name, data, _ in objs}
        count, profile, x, y, z = struct.unpack_from(">I4h", got["PLAYER_SELECT2_actor"])
        self.assertEqual((count, profile, x, z), (1, 102, 240, 480))
        count, profile, x, y, z = struct.unpack_from(">I4h", got["PLAYER_SELECT2_player"])
        self.assertEqual((count, profile, x, z), (1, 0, 240, 400), "the player faces the host")
        count, *names32 = struct.unpack(">I32h", got["PLAYER_SELECT2_ctrl_actor"])
        self.assertEqual(names32[:count], [34])
        count, *names32 = struct.unpack(">I32h", got["test_fd_npc_land_ctrl_actor"])
        self.assertEqual(names32[:count], [32, 119], "the villager control and the background effects")

    def test_the_hosts_lines_set_their_orders_before_they_stop(self):
        texts = fixture.continue_messages()
        code, u16 = fixture.make_msg_archive.code, fixture.make_msg_archive.u16
        base = fixture.SELECT_MSG_BASE
        menu, choice, start = texts[base], texts[base + 17], texts[base + 18]
        self.assertTrue(menu.endswith(code("CHOICE", 4, 9) + code("CONTINUE")))
        # The player choice's answer is order 6, set before the choice stops the text.
        self.assertLess(choice.index(code("ORDER", 4, 9, *u16(6))), choice.index(code("CHOICE", 255, 0)))
        # The start point (order 1) comes before the continue the window
        # waits at while the card is written; the line after it ends the talk.
        self.assertLess(start.index(code("ORDER", 4, 9, *u16(1))), start.index(code("CONTINUE")))
        self.assertIn(code("SET_CONTINUE", *u16(base + 19)), start)
        self.assertTrue(texts[base + 19].endswith(code("END")))


class SceneryData(unittest.TestCase):
    """The town's ground: every combination of the first day's and the new
    game's table finds a ground record holding a model of its kind's colour,
    the generation finds each landmark's combination, and the records'
    pointers are left to the program."""

    @staticmethod
    def combis(table):
        for n in range(len(table) // 6):
            bg, layout, block_type = struct.unpack_from(">HHb", table, 6 * n)
            if (bg, layout, block_type) != (0, 0, 0):
                yield n, bg, layout, block_type

    @staticmethod
    def model_colour(models, ground):
        """The primitive colour the ground's model sets, or None."""
        at = ground * fixture.GROUND_MODEL_GFX * 16
        for i in range(fixture.GROUND_MODEL_GFX):
            w0, _, w1, _ = struct.unpack_from(">IIII", models, at + 16 * i)
            if w0 >> 24 == 0xFA:
                return (w1 >> 24, w1 >> 16 & 255, w1 >> 8 & 255)
            if w0 >> 24 == 0xDF:
                return None
        return None

    def test_each_town_block_shows_its_kinds_ground(self):
        records, _ = fixture.town_ground_records()
        models, _ = fixture.town_ground_models()
        numbers = [struct.unpack_from(">H", records, fixture.GROUND_RECORD_SIZE * n)[0]
                   for n in range(fixture.GROUND_RECORDS)]
        self.assertEqual(numbers, list(range(fixture.GROUND_RECORDS)))
        town = [c for c in self.combis(fixture.first_day_combi_table()) if c[3] > 0]
        self.assertTrue(town)
        # The border ground's list draws the earth palette's colour times
        # white; every form of that palette holds the border's colour.
        sources = dict((name, data) for name, data, _ in fixture.ground_palette_objects())["mFM_bg_common_pal_src"]
        forms = {struct.unpack_from(">H", sources, 32 * f)[0] for f in range(fixture.GROUND_PALETTE_FORMS)}
        self.assertEqual(len(forms), 1)
        c = forms.pop()
        earth = tuple((v << 3 | v >> 2) for v in (c >> 10 & 31, c >> 5 & 31, c & 31))
        for n, bg, _, block_type in town:
            with self.subTest(combination=n):
                border = fixture.ground_kind(block_type) == "border"
                self.assertEqual(self.model_colour(models, bg), (255, 255, 255) if border else
                                 fixture.ground_colour(block_type))
                if border:
                    self.assertEqual(earth, fixture.ground_colour(block_type))
        # The rooms' ground and the shop floor draw nothing of their own.
        self.assertIsNone(self.model_colour(models, 0))
        self.assertIsNone(self.model_colour(models, fixture.SHOP_FLOOR_GROUND))

    def test_the_generation_finds_every_landmark_and_no_ground_it_treats_apart(self):
        combis = list(self.combis(fixture.first_day_combi_table(landmarks=True)))
        for block_type, ground in fixture.LANDMARK_GROUNDS:
            self.assertEqual([c[3] for c in combis if c[1] == ground], [block_type])
        self.assertEqual({bg for _, bg, _, t in combis if t > 0} & fixture.SPECIAL_GROUNDS,
                         {g for _, g in fixture.LANDMARK_GROUNDS})
        # The discs whose stages make a new town hold them.
        for variant in ("new_game", "first_day"):
            disc = dict((name, data) for name, data, _ in fixture.VARIANTS[variant][0](fixture.objects()))
            self.assertEqual(disc["data_combi_table"], fixture.first_day_combi_table(landmarks=True), variant)

    def test_the_records_pointers_and_the_unused_models_are_not_written(self):
        _, fields = fixture.town_ground_records()
        size = fixture.GROUND_RECORD_SIZE
        for offset, length, _ in fields:
            a, b = offset % size, offset % size + length
            self.assertTrue(b <= fixture.GROUND_PTR_AT or a >= fixture.GROUND_PTR_END, (offset, length))
        self.assertEqual(sum(length for _, length, _ in fields),
                         fixture.GROUND_RECORDS * (size - fixture.GROUND_PTR_END + fixture.GROUND_PTR_AT))
        _, model_fields = fixture.town_ground_models()
        model = fixture.GROUND_MODEL_GFX * 16
        written = {f[0] // model for f in model_fields}
        self.assertEqual(written, set(fixture.town_grounds()))


if __name__ == "__main__":
    unittest.main()
