"""The test disc's figures and shapes: the player's and the villagers' models
and skeletons, the buildings' and the item layer's boxes with their joints
and animations, the Wobblet's figure, the display-list builder they are made
with, and the aquarium's fish and weeds."""
import math
import os
import struct
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
sys.path.insert(0, TOOLS)
import make_e2e_disc as fixture  # noqa: E402
from e2e_disc import stores  # noqa: E402


class PeopleData(unittest.TestCase):
    def commands(self, data):
        return [struct.unpack_from(">IIII", data, 16 * i) for i in range(len(data) // 16)]

    def check_model(self, data, fields):
        cmds = self.commands(data)
        # The vertex load comes first; its address is the program's: no
        # record writes the second word of the first command.
        self.assertEqual(cmds[0][0] >> 24, 0x01)
        self.assertFalse([f for f in fields if f[0] < 16 and f[0] + f[1] > 8])
        self.assertEqual(sum(n for _, n, _ in fields), len(data) - 8)
        words = [w0 for w0, _, _, _ in cmds]
        self.assertIn(0xDF000000, words)
        # Twelve triangles over the eight corners the vertex object holds.
        tris = [c for c in cmds if c[0] >> 24 == 0x06]
        corners = {(w >> s & 0xFF) // 2 for w0, _, w1, _ in tris for w in (w0, w1) for s in (0, 8, 16)}
        self.assertEqual((len(tris), corners), (6, set(range(8))))

    def player_joints(self, got, skeleton):
        """The joint rows (children, flags, x, y, z) and their fields of the
        skeleton `skeleton`, followed through its pointer to its table."""
        data, fields = got[skeleton]
        pointer = [f for f in fields if f[2] == fixture.POINTER]
        self.assertEqual([f[0] for f in pointer], [8], "the joint table's pointer only")
        table, table_fields = got[pointer[0][3][0]]
        self.assertEqual(len(table), 16 * data[0])
        rows = [struct.unpack_from(">BB3h", table, 16 * i + 8) for i in range(data[0])]
        return rows, table_fields

    def worn_model(self, got, table_fields, joint):
        """The list joint `joint` wears: its pointer's target, which is there."""
        pointer = [f for f in table_fields if f[0] == 16 * joint and f[2] == fixture.POINTER]
        self.assertEqual(len(pointer), 1, "joint %d wears a list" % joint)
        return got[pointer[0][3][0]]

    def check_store_model(self, got, data, fields):
        """A store list: its vertices loaded through a pointer to a piece
        that is there, triangles over the box's eight corners, an end."""
        cmds = self.commands(data)
        loads = [f for f in fields if f[2] == fixture.POINTER and cmds[f[0] // 16][0] >> 24 == 0x01]
        self.assertEqual(len(loads), 1)
        self.assertIn(loads[0][3][0], got)
        self.assertIn(0xDF000000, [w0 for w0, _, _, _ in cmds])
        tris = [c for c in cmds if c[0] >> 24 == 0x06]
        corners = {(w >> s & 0xFF) // 2 for w0, _, w1, _ in tris for w in (w0, w1) for s in (0, 8, 16)}
        self.assertEqual(corners, set(range(8)))

    def test_the_rigged_player_holds_her_right_hand_ahead(self):
        got = {name: (data, fields) for name, data, fields in fixture.rigged_player_objects()}
        for name in fixture.PLAYER_SKELETONS:
            with self.subTest(name):
                rows, _ = self.player_joints(got, name)
                self.assertEqual(len(rows), fixture.PLAYER_JOINTS)
                self.assertEqual(rows[0][0], fixture.PLAYER_JOINTS - 1, "every other joint is the root's child")
                self.assertTrue(all(r[0] == 0 for r in rows[1:]))
                # The right hand well ahead of her: a float hanging there
                # stays clear of her own cylinder (radius 20, the float's 8).
                x, y, z = (v / 100.0 for v in rows[20][2:])
                self.assertGreater(math.hypot(x, z), 28.0)
                self.assertGreater(y, 0.0)

    def test_the_people_variants_dress_the_player_and_their_npcs(self):
        for variant in fixture.PEOPLE_VARIANTS:
            with self.subTest(variant):
                objs = fixture.with_people(fixture.VARIANTS[variant][0](fixture.objects()))
                got = {name: (data, fields) for name, data, fields in objs}
                self.assertEqual(len(got), len(objs), "each object once")
                # The creature stages' player has every joint (her hands);
                # the others the root and the body. Each sex's skeleton has
                # its own joint table, its joint 1 its own box list.
                own = {name for name, _, _ in fixture.VARIANTS[variant][0](fixture.objects())}
                joints = fixture.PLAYER_JOINTS if set(fixture.PLAYER_SKELETONS) <= own else 2
                bodies = []
                for name in fixture.PLAYER_SKELETONS:
                    self.assertEqual(got[name][0][:1], bytes([joints]))
                    rows, table_fields = self.player_joints(got, name)
                    body = self.worn_model(got, table_fields, 1)
                    self.check_store_model(got, *body)
                    bodies.append(body)
                self.assertNotEqual(bodies[0][1], bodies[1][1], "a list each")
                if "aNPC_disc_skeleton" not in got:
                    self.assertNotIn(fixture.NPC_BODY, got)
                    continue
                skeleton = got["aNPC_disc_skeleton"][0]
                worn = [j for j in range(skeleton[0]) if skeleton[2 + 8 * j + 1] & fixture.NPC_JOINT_MODEL_FLAG]
                self.assertEqual(worn, [fixture.NPC_MODEL_JOINT])
                # The body in the store of lists: its vertex load points at
                # its vertices; each used draw row's skeleton at the joints,
                # whose body joint wears it.
                body, body_fields = got[fixture.NPC_BODY]
                self.assertEqual(self.commands(body)[0][0] >> 24, 0x01)
                self.assertIn((8, 8, fixture.POINTER, (fixture.store_piece(stores.VTX, "npc/body"), 0)), body_fields)
                rows = {name: (data, fields) for name, data, fields in fixture.npc_skeleton_objects(objs)}
                self.assertNotIn("aNPC_disc_skeleton", rows)
                records, record_fields = rows[fixture.NPC_SKELETONS]
                joints = fixture.store_piece(stores.JOINT, "npc/joints")
                table, table_fields = rows[joints]
                self.assertIn((16 * fixture.NPC_MODEL_JOINT, 8, fixture.POINTER, (fixture.NPC_BODY, 0)), table_fields)
                draw = got["aNPC_disc_draw_table"][0]
                # A row of a body of its own wears one joint and one model more.
                own_ids = {struct.unpack(">H", data)[0] for name, data, _ in objs
                           if name == fixture.NPC_OWN_BODY_TEMPLATE}
                own_joints = fixture.store_piece(stores.JOINT, "npc/own_joints")
                for row in range(len(draw) // 8):
                    npc_id = struct.unpack_from(">H", draw, 8 * row)[0]
                    used, own = npc_id != 0, npc_id in own_ids
                    counts = bytes([skeleton[0] + own, 1 + own]) if used else bytes(2)
                    self.assertEqual(records[16 * row:16 * row + 2], counts)
                    table_of_row = own_joints if own else joints
                    self.assertEqual((16 * row + 8, 8, fixture.POINTER, (table_of_row, 0)) in record_fields, used)
                if own_ids:
                    own_table, own_fields = rows[own_joints]
                    self.assertIn((16 * skeleton[0], 8, fixture.POINTER, (fixture.OWN_BODY, 0)), own_fields)
                # Each used draw row's looks list sets its own colour.
                draw = got["aNPC_disc_draw_table"][0]
                looks = self.commands(got["aNPC_disc_looks"][0])
                colours = {}
                for row in range(len(draw) // 8):
                    first = looks[fixture.LOOKS_COMMANDS * row]
                    if struct.unpack_from(">H", draw, 8 * row)[0] == 0:
                        self.assertEqual(first, (0, 0, 0, 0))
                        continue
                    self.assertEqual(first[0], 0xFA000000)
                    self.assertEqual(looks[fixture.LOOKS_COMMANDS * row + 1][0], 0xDF000000)
                    colours[row] = first[2] >> 8
                self.assertEqual(len(set(colours.values())), len(colours), "one colour each")
                rgb = {(c >> 16, c >> 8 & 0xFF, c & 0xFF) for c in colours.values()}
                self.assertNotIn(fixture.PLAYER_COLOUR, rgb)
                self.assertEqual(set(fixture.people_colours(objs).values()) - {fixture.PLAYER_COLOUR}, rgb)

    def test_the_town_stages_villagers_wear_the_people_skeleton(self):
        # The town discs of the card's stages carry the one skeleton and
        # animation table the new town's people wear, so their villagers
        # are dressed; the aquarium's shows her figure.
        models = {name: data for name, data, _ in fixture.new_game_model_objects()}
        for variant in ("sights", "show", "harvest", "snow", "sign", "tune_link", "continue", "aquarium"):
            with self.subTest(variant):
                objs = fixture.with_people(fixture.VARIANTS[variant][0](fixture.objects()))
                got = {name: data for name, data, _ in objs}
                self.assertIn(fixture.PLAYER_SKELETONS[0], got)
                if variant == "aquarium":
                    continue
                self.assertEqual(got["aNPC_disc_anime_table"], models["aNPC_disc_anime_table"])
                # The snow town's villager wears a hat: its skeleton has the
                # hat's joint, one tree from the root, at the hat's height.
                if variant == "snow":
                    skeleton = fixture.new_game_skeleton(fixture.HAT_SKELETON)[0]
                    count = skeleton[0]
                    self.assertEqual(count, fixture.HAT_JOINT + 1)
                    self.assertEqual(sum(skeleton[2 + 8 * j] for j in range(count)), count - 1)
                    self.assertEqual(struct.unpack_from(">3h", skeleton, 2 + 8 * fixture.HAT_JOINT + 2),
                                     (0, int(fixture.HAT_HEIGHT * 100), 0))
                else:
                    skeleton = models["aNPC_disc_skeleton"]
                worn = bytearray(skeleton)
                worn[2 + 8 * fixture.NPC_MODEL_JOINT + 1] |= fixture.NPC_JOINT_MODEL_FLAG
                self.assertEqual(got["aNPC_disc_skeleton"], bytes(worn))
                self.assertIn(fixture.NPC_BODY, got)

    def test_the_box_is_closed_and_its_records_leave_only_the_addresses(self):
        # Each of the six faces of the box is two triangles of its own four
        # corners.
        corners = fixture.box_vertices(fixture.NPC_BOX)
        self.assertEqual(len(set(corners)), 8)
        faces = {}
        for tri in fixture.BOX_TRIANGLES:
            points = [corners[v] for v in tri]
            shared = [(axis, points[0][axis]) for axis in range(3) if len({p[axis] for p in points}) == 1]
            self.assertEqual(len(shared), 1, tri)
            faces.setdefault(shared[0], set()).update(tri)
        self.assertEqual(len(faces), 6)
        self.assertTrue(all(len(v) == 4 for v in faces.values()))
        # The list's records: every byte but the vertex address; the joint
        # tables': every byte but each joint's model address.
        # The player's skeleton: the root with the body as its one child,
        # every byte of the joint table written (the pointers by records of
        # their own).
        got = {name: (data, fields) for name, data, fields in fixture.player_model_objects()}
        rows, fields = self.player_joints(got, "cKF_bs_r_boy_1")
        written = {b for off, n, *_ in fields for b in range(off, off + n)}
        self.assertEqual(written, set(range(16 * len(rows))))
        self.assertEqual([r[:2] for r in rows], [(1, 0), (0, 0)])

    def test_other_discs_keep_their_people_bare(self):
        for objs in (fixture.objects(), fixture.tv_objects(fixture.objects())):
            names = {name for name, _, _ in objs}
            self.assertFalse(names & {"aNPC_disc_model", fixture.NPC_BODY, "cKF_bs_r_boy_1"})


class BuildingAndItemShapes(unittest.TestCase):
    """The houses' and the item layer's plain shapes: the skeletons' counts
    only, the joint tables and models around the program's addresses, each
    shape's boxes closed, in place and in their colours."""

    def setUp(self):
        self.objs = {name: (data, fields) for name, data, fields in fixture.scenery_objects()}

    def test_the_records_leave_the_programs_addresses(self):
        self.assertEqual(len(self.objs), len(fixture.scenery_objects()), "each object once")
        self.assertEqual(fixture.BRIDGE_SKELETONS, ["cKF_bs_r_obj_s_bridgeA", "cKF_bs_r_obj_w_bridgeA"])
        self.assertEqual(len(set(fixture.SHOP_SKELETONS)), 8)
        self.assertEqual(len(set(fixture.STATION_SKELETONS)), 6)
        self.assertEqual(fixture.POST_OFFICE_SKELETONS,
                         ["cKF_bs_r_obj_s_post_office", "cKF_bs_r_obj_w_post_office"])
        self.assertEqual(fixture.TAILOR_SKELETONS, ["cKF_bs_r_obj_s_needlework", "cKF_bs_r_obj_w_needlework"])
        # The player's house wears its body on joint 2 of 3 (its joint 1 is a reward's).
        for name in fixture.MY_HOUSE_SKELETONS:
            self.assertEqual(self.objs[name], (struct.pack(">BB14x", 3, 1), [(0, 2, fixture.RAW)]))
        # A villager's house wears its body on joint 1, its windows hang on
        # joint 7 of 8.
        for name in fixture.HOUSE_SKELETONS:
            self.assertEqual(self.objs[name], (struct.pack(">BB14x", 8, 1), [(0, 2, fixture.RAW)]))
        # Every window model of every type and season leads to a pane's list
        # longer than 32 commands; type 2 has one model.
        panes = {fixture.store_piece(stores.GFX, "house/window" + p) for p in "LR"}
        models = fixture.house_window_models()
        self.assertEqual(len(models), 18)
        for name, pane in models:
            data, fields = self.objs[name]
            self.assertEqual(fields, [(0, 16 * fixture.HOUSE_MODEL_ROOM, fixture.LEAD,
                                       (fixture.store_piece(stores.GFX, "house/window" + pane), 0))])
        for piece in panes:
            self.assertGreater(len(self.objs[piece][0]) // 16, 32)
        # The bridge's deck on joint 1, its four boards (joints 2-5) the sway turns.
        for name in fixture.BRIDGE_SKELETONS:
            self.assertEqual(self.objs[name], (struct.pack(">BB14x", 6, 1), [(0, 2, fixture.RAW)]))
        # The other buildings' skeletons are whole records of their own.
        for name in (fixture.SHOP_SKELETONS + fixture.STATION_SKELETONS + fixture.POST_OFFICE_SKELETONS +
                     fixture.TAILOR_SKELETONS + fixture.BROKER_SKELETONS + fixture.WAGON_SKELETONS +
                     fixture.LIGHTHOUSE_SKELETONS):
            self.assertNotIn(name, self.objs)
        # Each building shape in colours of its own, so a picture tells them apart.
        colours = [{c for _, _, c in shape} for shape in fixture.BUILDING_SHAPES]
        self.assertEqual(len(set().union(*colours)), sum(len(c) for c in colours))
        table, fields = self.objs["aSTR_shape_joints"]
        written = {b for off, n, _ in fields for b in range(off, off + n)}
        self.assertEqual(written, {b for b in range(len(table)) if b % 16 >= 8})
        self.assertEqual(len(table), 16 * fixture.SHAPE_JOINTS * len(fixture.BUILDING_SHAPES))
        # Per shape the root with the body as its one child; the buildings
        # whose draws hang a part on a later joint (the mailbox's flag on
        # joint 3, within the six its pose tables hold; the cottages'
        # windows on joint 6; the moon-viewing bench's seat and the villager
        # houses' windows on joint 7; the bridge's four boards its sway
        # turns) the bare joints up to it, the body's children. The rows past
        # a shape's joints are bare.
        counts = {fixture.MAILBOX_COLOUR: 6, fixture.COTTAGE_MY_COLOUR: 7, fixture.COTTAGE_NPC_COLOUR: 7,
                  fixture.MOON_STAND_COLOUR: 8, fixture.MY_HOUSE_WALL: 3, fixture.BRIDGE_DECK: 6,
                  fixture.HOUSE_WALL: 8}
        for shape, boxes in enumerate(fixture.BUILDING_SHAPES):
            with self.subTest(shape=shape):
                count = counts.get(boxes[0][2], 2)
                self.assertEqual(len(fixture.shape_joints(shape)), count)
                rows = [table[16 * (fixture.SHAPE_JOINTS * shape + j):16 * (fixture.SHAPE_JOINTS * shape + j + 1)]
                        for j in range(fixture.SHAPE_JOINTS)]
                children = [r[8] for r in rows]
                self.assertEqual(children[:2], [1, count - 2])
                self.assertEqual(children[2:], [0] * (fixture.SHAPE_JOINTS - 2))
                self.assertEqual([r[8:] for r in rows[count:]], [bytes(8)] * (fixture.SHAPE_JOINTS - count))
        for name, shapes in (("aSTR_shape_model", fixture.BUILDING_SHAPES), ("bIT_shape_model", fixture.ITEM_SHAPES)):
            data, fields = self.objs[name]
            size = 16 * fixture.MODEL_COMMANDS
            self.assertEqual(len(data), size * len(shapes))
            written = {b for off, n, _ in fields for b in range(off, off + n)}
            self.assertEqual(written, {b for b in range(len(data)) if not 8 <= b % size < 16})
            vertices, vertex_fields = self.objs[name + "_v"]
            self.assertEqual(len(vertices), 16 * fixture.MODEL_VERTICES * len(shapes))
            self.assertEqual(sum(n for _, n, _ in vertex_fields), len(vertices))

    def test_the_other_structures_skeletons_and_the_shrines_branches(self):
        # The mailbox's skeletons draw two joints: the post and its flag.
        for names, joints, drawn in ((fixture.TRAIN_SKELETONS + fixture.BOAT_SKELETONS, 2, 1),
                                     (fixture.COTTAGE_SKELETONS, 7, 1), (fixture.MAILBOX_SKELETONS, 6, 2)):
            for name in names:
                self.assertEqual(self.objs[name], (struct.pack(">BB14x", joints, drawn), [(0, 2, fixture.RAW)]),
                                 name)
        # Every shape's own skeleton: its counts only, around its pointer
        # (the moon-viewing bench's eight joints reach its seat's).
        data, fields = self.objs["aSTR_shape_skeleton"]
        mailbox = fixture.shape_index(fixture.MAILBOX_COLOUR)
        self.assertEqual(data, b"".join(struct.pack(">BB14x", len(fixture.shape_joints(i)), 2 if i == mailbox else 1)
                                        for i in range(len(fixture.BUILDING_SHAPES))))
        self.assertEqual(data[16 * fixture.shape_index(fixture.MOON_STAND_COLOUR)], 8)
        self.assertEqual(fields, [(16 * i, 2, fixture.RAW) for i in range(len(fixture.BUILDING_SHAPES))])
        # The shrine's base models lead to a list longer than 32 commands
        # that calls the shrine's shape after its pauses.
        for name in fixture.SHRINE_SHAPE_MODELS:
            data, fields = self.objs[name]
            self.assertEqual(fields, [(0, 16, fixture.LEAD, (fixture.store_piece(stores.GFX, fixture.SHRINE_BASE_LIST), 0))])
            base, base_fields = self.objs[fields[0][3][0]]
            self.assertGreater(len(base) // 16, 32)
            calls = [f for f in base_fields if f[2] == fixture.POINTER]
            self.assertEqual([f[3] for f in calls], [("aSTR_shape_model", fixture.shape_offset(fixture.SHRINE_COLOUR))])
            self.assertEqual(calls[0][0], 16 * fixture.SHRINE_BASE_PAUSE + 8)
        # The other parts' models lead into their shapes, each over the
        # whole of the program's object.
        for name, length, colour in fixture.BRANCH_SHAPE_MODELS:
            with self.subTest(name=name):
                data, fields = self.objs[name]
                self.assertEqual(len(data), 16 * length)
                self.assertEqual(fields, [(0, 16 * length, fixture.LEAD, ("aSTR_shape_model",
                                                                         fixture.shape_offset(colour)))])

    def test_each_shape_draws_its_boxes_in_their_colours(self):
        for name, shapes in (("aSTR_shape_model", fixture.BUILDING_SHAPES), ("bIT_shape_model", fixture.ITEM_SHAPES)):
            data, _ = self.objs[name]
            vertices, _ = self.objs[name + "_v"]
            for k, boxes in enumerate(shapes):
                with self.subTest(name=name, shape=k):
                    at = 16 * fixture.MODEL_COMMANDS * k
                    cmds = [struct.unpack_from(">IIII", data, at + 16 * i) for i in range(fixture.MODEL_COMMANDS)]
                    words = [c[0] for c in cmds]
                    self.assertEqual(words[0] >> 24, 0x01)
                    # One load of every corner, from slot 0 on.
                    self.assertEqual((words[0] >> 12 & 0xFF, words[0] & 0xFF), (8 * len(boxes), 16 * len(boxes)))
                    end = words.index(0xDF000000)
                    lit = boxes[0][2] is fixture.LIT
                    colours, tris, pairs = [], [], []
                    for w0, _, w1, _ in cmds[:end]:
                        if w0 >> 24 == 0xFA or (lit and w0 >> 24 == 0x06 and (not pairs or pairs[-1] == 6)):
                            colours.append((w1 >> 24, w1 >> 16 & 255, w1 >> 8 & 255) if w0 >> 24 == 0xFA else None)
                            tris.append(set())
                            pairs.append(0)
                        if w0 >> 24 == 0x06:
                            tris[-1] |= {(w >> s & 0xFF) // 2 for w in (w0, w1) for s in (0, 8, 16)}
                            pairs[-1] += 1
                    self.assertEqual(colours, [c for _, _, c in boxes])
                    # The lit windows take the draw's colour, its level as
                    # their opacity, blended over what lies behind and
                    # under the draw's geometry mode; the others a flat
                    # opaque mode of their own.
                    modes = {w0 >> 24: (w0, w1) for w0, _, w1, _ in cmds[:end] if w0 >> 24 in (0xFC, 0xEF, 0xD9)}
                    # The shaded ones (the car's door) the primitive times
                    # the lights' shade, their normals up.
                    shaded = boxes[0][2] in fixture.SHADED_COLOURS
                    base = 16 * fixture.MODEL_VERTICES * k
                    normals = {struct.unpack_from(">4B", vertices, base + 16 * v + 12) for v in range(8 * len(boxes))}
                    if lit:
                        self.assertEqual(modes, {0xFC: fixture.combine_lit(), 0xEF: fixture.XLU_SURFACE})
                    elif shaded:
                        self.assertEqual(modes, {0xFC: fixture.combine_shaded(), 0xEF: fixture.OPAQUE_SURFACE,
                                                 0xD9: fixture.GEOMETRY_SHADED})
                        self.assertEqual(normals, {fixture.UP_NORMAL})
                    else:
                        self.assertEqual(modes, {0xFC: fixture.disc_models.combine_prim(), 0xEF: fixture.OPAQUE_SURFACE,
                                                 0xD9: fixture.GEOMETRY_PLAIN})
                    # Six faces a box, two triangles each.
                    self.assertEqual(tris, [set(range(8 * i, 8 * i + 8)) for i in range(len(boxes))])
                    self.assertEqual(pairs, [6] * len(boxes))
                    for i, (lo, hi, _) in enumerate(boxes):
                        corners = {struct.unpack_from(">hhh", vertices, base + 16 * (8 * i + v)) for v in range(8)}
                        self.assertEqual(corners, {(x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1])
                                                   for z in (lo[2], hi[2])})

    def test_the_shaded_shapes_take_their_colour_times_the_shade(self):
        w0, w1 = fixture.combine_shaded()
        colour = [(w0 >> 20 & 15, w1 >> 28 & 15, w0 >> 15 & 31, w1 >> 15 & 7),
                  (w0 >> 5 & 15, w1 >> 24 & 15, w0 & 31, w1 >> 6 & 7)]
        alpha = [(w0 >> 12 & 7, w1 >> 12 & 7, w0 >> 9 & 7, w1 >> 9 & 7),
                 (w1 >> 21 & 7, w1 >> 3 & 7, w1 >> 18 & 7, w1 & 7)]
        zero_a, prim, shade, zero_d, alpha_zero, alpha_prim = 15, 3, 4, 7, 7, 3
        self.assertEqual(w0 >> 24, 0xFC)
        self.assertEqual(colour, [(prim, zero_a, shade, zero_d)] * 2)
        self.assertEqual(alpha, [(alpha_zero, alpha_zero, alpha_zero, alpha_prim)] * 2)
        # The lights on (the geometry bit the lists' lighting reads).
        self.assertEqual(fixture.GEOMETRY_SHADED[1] & 0x20000, 0x20000)

    def test_the_lit_windows_take_the_draws_colour_and_level_blended(self):
        w0, w1 = fixture.combine_lit()
        self.assertEqual(w0 >> 24, 0xFC)
        # Colour (a - b) * c + d and alpha likewise, each cycle.
        colour = [(w0 >> 20 & 15, w1 >> 28 & 15, w0 >> 15 & 31, w1 >> 15 & 7),
                  (w0 >> 5 & 15, w1 >> 24 & 15, w0 & 31, w1 >> 6 & 7)]
        alpha = [(w0 >> 12 & 7, w1 >> 12 & 7, w0 >> 9 & 7, w1 >> 9 & 7),
                 (w1 >> 21 & 7, w1 >> 3 & 7, w1 >> 18 & 7, w1 & 7)]
        zero_a, zero_c, prim, one, alpha_zero, level = 15, 31, 3, 6, 7, 6
        self.assertEqual(colour, [(zero_a, zero_a, zero_c, prim)] * 2)     # the primitive colour
        self.assertEqual(alpha, [(one, alpha_zero, level, alpha_zero)] * 2)  # 1 x its level
        # Blended over what lies behind (forced blend, memory read), tested
        # against the depth but not written to it.
        mode = fixture.XLU_SURFACE[1]
        self.assertEqual(mode & 0x4000, 0x4000)
        self.assertEqual(mode & 0x40, 0x40)
        self.assertEqual(mode & 0x30, 0x10)
        self.assertEqual(fixture.XLU_SURFACE[0], fixture.OPAQUE_SURFACE[0])

    def test_the_parts_joints_sit_on_their_buildings(self):
        def box(colour):
            return fixture.BUILDING_SHAPES[fixture.shape_index(colour)]

        def place(colour, joint):
            return fixture.shape_joints(fixture.shape_index(colour))[joint][1]
        # The cottages' windows hang on joint 6 at the middle of the south
        # wall, at its foot; the panes stand just before it, within it.
        panes = box(fixture.LIT)
        self.assertEqual(len(panes), 2)
        for colour in (fixture.COTTAGE_MY_COLOUR, fixture.COTTAGE_NPC_COLOUR):
            (lo, hi, _), = box(colour)
            self.assertEqual(place(colour, 6), (0, 0, hi[2]))
            self.assertLess(0, place(colour, 5)[1])
            self.assertLessEqual(place(colour, 5)[1], hi[1])
            for plo, phi, _ in panes:
                self.assertTrue(lo[0] < plo[0] < phi[0] < hi[0] and 0 <= plo[1] < phi[1] <= hi[1], colour)
                self.assertTrue(0 <= plo[2] < phi[2] <= 200)
        # The bench's seat hangs on joint 7 at its south edge; the mat lies
        # on the ground before it, no wider than the bench.
        (lo, hi, _), = box(fixture.MOON_STAND_COLOUR)
        self.assertEqual(place(fixture.MOON_STAND_COLOUR, 7), (0, 0, hi[2]))
        (slo, shi, _), = box(fixture.MOON_SEAT_COLOUR)
        self.assertTrue(lo[0] <= slo[0] < shi[0] <= hi[0] and slo[1] == 0 and slo[2] >= 0)
        # The mailbox's flag stands on its joint 3 (the pole's foot, in the
        # joint's own space) against the post's east side, reaching above
        # its top; lowered a quarter turn it lies under it.
        (lo, hi, _), = box(fixture.MAILBOX_COLOUR)
        flag = box(fixture.MAILBOX_FLAG_COLOUR)
        pivot = place(fixture.MAILBOX_COLOUR, 3)
        self.assertEqual(((flag[0][0][0] + flag[0][1][0]) // 2, flag[0][0][1], (flag[0][0][2] + flag[0][1][2]) // 2),
                         (0, 0, 0))
        self.assertEqual(pivot[0] + min(f[0][0] for f in flag), hi[0])
        self.assertGreater(pivot[1] + max(f[1][1] for f in flag), hi[1])
        self.assertLess(pivot[1] + max(f[1][2] for f in flag), hi[1])

    def test_the_mailbox_flags_animations_turn_its_joint(self):
        # The records' frame counts only; a row of each table per animation.
        for name, frames in zip(fixture.MAILBOX_ANIMES, fixture.MAILBOX_ANIME_FRAMES):
            data, fields = self.objs[name]
            self.assertEqual(fields, [(fixture.ANIMATION_FRAMES_OFFSET, 2, fixture.HALF)], name)
            self.assertEqual(struct.unpack_from(">h", data, fixture.ANIMATION_FRAMES_OFFSET)[0], frames, name)
        rows = len(fixture.MAILBOX_ANIMES)
        joints, channels, keys = fixture.MAILBOX_POST_JOINTS, fixture.MAILBOX_POST_CHANNELS, fixture.MAILBOX_POST_KEYS
        flags = self.objs["aMBX_anime_flags"][0]
        counts = struct.unpack(">%dh" % (rows * channels), self.objs["aMBX_anime_key_counts"][0])
        consts = struct.unpack(">%dh" % (rows * channels), self.objs["aMBX_anime_consts"][0])
        key_rows = struct.unpack(">%dh" % (rows * 3 * keys), self.objs["aMBX_anime_keys"][0])
        self.assertEqual(len(flags), rows * joints)
        down = fixture.MAILBOX_FLAG_DOWN
        # (flag joint keyed, its keys (frame, turn) or its constant turn).
        wanted = [(False, 0), (False, 0), (False, 0), (True, [(1, down), (17, 0)]), (False, 0),
                  (True, [(1, 0), (17, down)])]
        for row, (keyed, turn) in enumerate(wanted):
            with self.subTest(row=row):
                row_flags = flags[row * joints:(row + 1) * joints]
                self.assertEqual(row_flags, bytes(3) + bytes([0x04 if keyed else 0]) + bytes(joints - 4))
                row_counts = counts[row * channels:(row + 1) * channels]
                row_consts = consts[row * channels:(row + 1) * channels]
                row_keys = key_rows[row * 3 * keys:(row + 1) * 3 * keys]
                flag_channel = 3 + 3 * fixture.MAILBOX_FLAG_JOINT
                if keyed:
                    self.assertEqual(row_counts, (len(turn),) + (0,) * (channels - 1))
                    self.assertEqual(row_keys[:3 * len(turn)], tuple(v for f, t in turn for v in (f, t, 0)))
                    self.assertEqual(row_consts, (0,) * channels)
                    self.assertEqual(turn[-1][0], fixture.MAILBOX_ANIME_FRAMES[row])
                else:
                    self.assertEqual(row_counts, (0,) * channels)
                    self.assertEqual(row_consts[flag_channel], turn)
                    self.assertEqual(len(row_consts), channels)

    def test_the_checks_boxes_hold_the_shapes(self):
        for boxes, check in ((fixture.BUILDING_SHAPES[0], fixture.HOUSE_BOX),
                             (fixture.BUILDING_SHAPES[2], fixture.BRIDGE_BOX),
                             (fixture.BUILDING_SHAPES[3], fixture.SHOP_BOX),
                             (fixture.BUILDING_SHAPES[4], fixture.STATION_BOX),
                             (fixture.BUILDING_SHAPES[5], fixture.POST_OFFICE_BOX),
                             (fixture.BUILDING_SHAPES[6], fixture.POLICE_BOX_BOX),
                             (fixture.BUILDING_SHAPES[8], fixture.TAILOR_BOX),
                             (fixture.ITEM_SHAPES[0], fixture.TREE_BOX)):
            self.assertEqual(check, (max(hi[0] for _, hi, _ in boxes), max(hi[1] for _, hi, _ in boxes),
                                     max(hi[2] for _, hi, _ in boxes)))
            # Centred on its place and standing on the ground, as the checks
            # take it.
            self.assertEqual((min(lo[0] for lo, _, _ in boxes), min(lo[1] for lo, _, _ in boxes),
                              min(lo[2] for lo, _, _ in boxes)), (-check[0], 0, -check[2]))
        with self.assertRaises(fixture.FixtureError):
            fixture.shape_model([((0, 0, 0), (1, 1, 1), (1, 2, 3))] * 3)
        # The mailbox's check box holds the post; its flag's the flag
        # whichever way the post turns.
        post = fixture.BUILDING_SHAPES[fixture.shape_index(fixture.MAILBOX_COLOUR)]
        self.assertEqual(post, [((-600, 0, -600), (600, 2400, 600), fixture.MAILBOX_COLOUR)])
        self.assertEqual(fixture.MAILBOX_BOX, (600, 2400, 600))
        w, h, d = fixture.MAILBOX_FLAG_BOX
        self.assertEqual(w, d)
        for lo, hi, _ in fixture.BUILDING_SHAPES[fixture.shape_index(fixture.MAILBOX_FLAG_COLOUR)]:
            self.assertLessEqual(max(abs(v) for v in (lo[0], hi[0], lo[2], hi[2])), w)
            self.assertTrue(0 <= lo[1] < hi[1] <= h)


class WobbletFigureData(unittest.TestCase):
    """The Wobblet's plain figure: seven joints in one tree, four of them
    drawn, the records around the program's addresses, and only on the
    discs whose towns show their buildings."""

    def setUp(self):
        self.objs = {name: (data, fields) for name, data, fields in fixture.wobblet_figure_objects()}

    def test_one_tree_of_seven_joints_four_drawn(self):
        self.assertEqual(self.objs["cKF_bs_r_hnw"], (struct.pack(">BB14x", 7, 4), [(0, 2, fixture.RAW)]))
        table, fields = self.objs["hnw_shape_joints"]
        self.assertEqual(len(table), 16 * 7)
        written = {b for off, n, _ in fields for b in range(off, off + n)}
        self.assertEqual(written, {b for b in range(len(table)) if b % 16 >= 8})
        # Walked depth first from the root, the children counts cover every
        # joint once.
        children = [table[16 * i + 8] for i in range(7)]
        pending, seen = 1, 0
        for c in children:
            self.assertGreater(pending, 0)
            pending += c - 1
            seen += 1
        self.assertEqual((pending, seen), (0, 7))

    def test_the_models_fit_and_leave_the_vertex_addresses(self):
        data, fields = self.objs["hnw_shape_model"]
        size = 16 * fixture.WOBBLET_MODEL_COMMANDS
        self.assertEqual(len(data), size * 4)
        written = {b for off, n, _ in fields for b in range(off, off + n)}
        self.assertEqual(written, {b for b in range(len(data)) if not 8 <= b % size < 16})
        for i, boxes in enumerate(fixture.WOBBLET_SHAPES):
            w0 = struct.unpack_from(">I", data, size * i)[0]
            self.assertEqual(w0 >> 24, 0x01)
            self.assertEqual(w0 >> 12 & 0xFF, 8 * len(boxes))
        vertices, vertex_fields = self.objs["hnw_shape_model_v"]
        self.assertEqual(len(vertices), 16 * fixture.WOBBLET_MODEL_VERTICES * 4)
        self.assertEqual(vertex_fields, [(16 * fixture.WOBBLET_MODEL_VERTICES * i, 16 * fixture.WOBBLET_MODEL_VERTICES,
                                          fixture.VERTEX) for i in range(4)])


class ModelBuilder(unittest.TestCase):
    def test_a_box_loads_its_vertices_through_the_segment_and_draws_five_faces(self):
        import disc_models
        m = disc_models.Model(10)
        m.colour((10, 20, 30))
        m.box((0, 0, 0), (40, 80, 40))
        data, fields = m.data()
        commands = [struct.unpack_from(">IIII", data, 16 * i) for i in range(m.command_count)]
        vertex_at = 16 * m.command_count
        self.assertEqual(fields, [(0, vertex_at, disc_models.WORD), (vertex_at, 8 * 16, disc_models.VERTEX)])
        loads = [c for c in commands if c[0] >> 24 == 0x01]
        self.assertEqual(loads, [(0x01000000 | 8 << 12 | 8 << 1, 0, 0x0A000000 + vertex_at, 0)])
        self.assertEqual(sum(1 for c in commands if c[0] >> 24 == 0x06), 5)
        self.assertEqual(commands[-1][0], 0xDF000000)
        self.assertIn((0xFA000000, 0, 0x0A141EFF, 0), commands)
        tops = {struct.unpack_from(">h", data, vertex_at + 16 * i + 2)[0] for i in range(4, 8)}
        self.assertEqual(tops, {80})

    def test_the_flat_colour_is_the_primitive_colour_alone(self):
        import disc_models
        w0, w1 = disc_models.combine_prim()
        # Colour (a - b) * c + d and alpha likewise, for both cycles.
        cycle0 = (w0 >> 20 & 15, w1 >> 28 & 15, w0 >> 15 & 31, w1 >> 15 & 7)
        cycle1 = (w0 >> 5 & 15, w1 >> 24 & 15, w0 & 31, w1 >> 6 & 7)
        alpha0 = (w0 >> 12 & 7, w1 >> 12 & 7, w0 >> 9 & 7, w1 >> 9 & 7)
        alpha1 = (w1 >> 21 & 7, w1 >> 3 & 7, w1 >> 18 & 7, w1 & 7)
        zero_times_zero_plus_prim = (15, 15, 31, 3)
        self.assertEqual((w0 >> 24, cycle0, cycle1), (0xFC, zero_times_zero_plus_prim, zero_times_zero_plus_prim))
        self.assertEqual((alpha0, alpha1), ((7, 7, 7, 3), (7, 7, 7, 3)))
        self.assertEqual(disc_models.geometry(disc_models.LIGHTING | disc_models.CULL_BOTH, 0),
                         (0xD9DFF9FF, 0))

    def test_a_load_takes_one_to_thirty_two_vertices(self):
        import disc_models
        self.assertEqual(disc_models.load_vertices(0x0A000000, 32), (0x01020040, 0x0A000000))
        self.assertEqual(disc_models.load_vertices(0x0A000000, 1, 31)[0], 0x01001040)
        for n, first in ((0, 0), (33, 0), (2, 31)):
            with self.subTest(n=n, first=first), self.assertRaises(disc_models.ModelError):
                disc_models.load_vertices(0x0A000000, n, first)

    def test_a_model_that_outgrows_its_object_is_refused(self):
        import disc_models
        m = disc_models.Model(10, records=4)
        m.quad([(0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1)])
        with self.assertRaises(disc_models.ModelError):
            m.data()
        padded, fields = disc_models.Model(10, records=4).data()
        self.assertEqual((len(padded), fields[-1]), (64, (16, 48, disc_models.RAW)))


class AquariumShapes(unittest.TestCase):
    """The aquarium disc's fish and weeds: counts and shape bytes only, the
    program's addresses left alone; chains of 6 to 9 joints whose animation
    keys fit the shape's tables; each fish in a colour of its own."""

    def setUp(self):
        self.objs = {name: (data, fields) for name, data, fields in fixture.aquarium_shape_objects()}

    @staticmethod
    def written(fields):
        return {b for off, n, _ in fields for b in range(off, off + n)}

    def test_the_records_leave_the_programs_addresses(self):
        skeletons = [n for n in self.objs if n.startswith("cKF_bs_r_")]
        animations = [n for n in self.objs if n.startswith("cKF_ba_r_")]
        # Every fish but the jellyfish, and the three weeds.
        self.assertEqual((len(skeletons), len(animations)), (47 + 3, 47 + 3))
        self.assertIn("cKF_bs_r_act_mus_zari", skeletons)
        self.assertIn("cKF_ba_r_act_mus_unagi_a2", animations)
        for name in skeletons:
            data, fields = self.objs[name]
            self.assertEqual((len(data), fields), (16, [(0, 2, fixture.RAW)]))
            self.assertTrue(6 <= data[0] <= fixture.AQUARIUM_JOINT_MAX and data[1] == 1, name)
        for name in animations:
            data, fields = self.objs[name]
            self.assertEqual(self.written(fields), {34, 35}, name)
            self.assertGreater(struct.unpack_from(">h", data, 34)[0], 1)
        table, fields = self.objs["mfish_shape_joints"]
        self.assertEqual(len(table), 16 * fixture.AQUARIUM_JOINT_MAX * fixture.AQUARIUM_SHAPE_NUM)
        self.assertEqual(self.written(fields), {b for b in range(len(table)) if b % 16 >= 8})
        model, fields = self.objs["mfish_shape_model"]
        size = 16 * fixture.MODEL_COMMANDS
        self.assertEqual(len(model), size * fixture.AQUARIUM_SHAPE_NUM)
        self.assertEqual(self.written(fields), {b for b in range(len(model)) if not 8 <= b % size < 16})

    def test_each_skeleton_is_one_chain_that_its_animation_fits(self):
        table = self.objs["mfish_shape_joints"][0]
        flags = self.objs["mfish_shape_anime_flags"][0]
        keys = self.objs["mfish_shape_anime_keys"][0]
        counts = self.objs["mfish_shape_anime_key_counts"][0]
        for k in range(fixture.AQUARIUM_SHAPE_NUM):
            n = len(fixture.aquarium_shape_joint_rows(k))
            at = 16 * fixture.AQUARIUM_JOINT_MAX * k
            children = [table[at + 16 * i + 8] for i in range(fixture.AQUARIUM_JOINT_MAX)]
            # A chain: each joint the one child of the one before, the rest empty.
            self.assertEqual(children, [1] * (n - 1) + [0] * (fixture.AQUARIUM_JOINT_MAX - n + 1), k)
            row = flags[(fixture.AQUARIUM_JOINT_MAX + 1) * k:][:fixture.AQUARIUM_JOINT_MAX + 1]
            keyed = sum(bin(b).count("1") for b in row[:n])
            self.assertEqual(keyed, 1)
            first = struct.unpack_from(">h", counts, 2 * fixture.AQUARIUM_SHAPE_CHANNELS * k)[0]
            self.assertLessEqual(3 * first, fixture.AQUARIUM_SHAPE_KEYS)
            frames = struct.unpack_from(">3h3h", keys, 2 * fixture.AQUARIUM_SHAPE_KEYS * k)
            self.assertEqual((frames[0], frames[1] == -frames[4]), (1, True))

    def test_each_fish_in_a_colour_of_its_own(self):
        slack = 2 * 12 + 1
        colours = [fixture.aquarium_fish_colour(k) for k in range(len(fixture.AQUARIUM_FISH_ROWS))]
        others = colours + [fixture.AQUARIUM_WEED_COLOUR, fixture.PLAYER_COLOUR, (0, 0, 0)]
        for i, a in enumerate(colours):
            for j, b in enumerate(others):
                if i != j:
                    self.assertGreater(max(abs(x - y) for x, y in zip(a, b)), slack, (i, j))
        # The fish's boxes reach their body's length and height.
        for k, (_, _, scale, height, length) in enumerate(fixture.AQUARIUM_FISH_ROWS):
            (lo, hi, colour), (tail_lo, _, tail_colour) = fixture.aquarium_fish_boxes(k)
            self.assertEqual((colour, tail_colour), (colours[k], colours[k]))
            self.assertAlmostEqual((hi[2] - lo[2]) * scale, length, delta=2 * scale)
            self.assertAlmostEqual((hi[1] - lo[1]) * scale, height, delta=2 * scale)
            self.assertLess(tail_lo[2], lo[2])


if __name__ == "__main__":
    unittest.main()
