"""The museum: its aquarium, its other rooms and their exhibits, the fossils
and the curator."""
import struct

import make_field_data
import make_msg_archive

from .relocation import RAW
from .actors import HAND_OVER_PROFILE, HOUSE_NPC_CONTROL_PROFILE, actor_record, room_scene_objects
from .menus import TAG_WORD_SIZE
from .rooms import ROOM_PROFILES, layout_file, museum_fossil_model_objects, museum_fossil_rows
from .creatures import aquarium_pond_objects, aquarium_shape_objects, museum_exhibit_objects
from .town import continue_messages
from .events import sights_objects, with_draw_rows


# ---- the museum's aquarium (stage "aquarium") ----------------------------------
# The sights disc (the card town's structures made as she comes out) with the
# museum's entrance hall (scene 35) and its aquarium room (scene 39). The
# card town (make_card_fixture.py's museum_town) has the museum east of her
# door: she walks in by its door into the hall, whose north wall holds the
# aquarium's door (exit item 0x4003, the hall's fourth door record). The
# aquarium's control list makes the aquarium actor. Each room is one block
# of flat floor (ground 0) with a layout of its own, through combination
# words the scene table names past the town's (the count raised to hold
# them). The signs' talk: each fish shown, given by a player or by one who
# has left, with "Next" while more follow.
MUSEUM_ENTRANCE_SCENE = 35
AQUARIUM_SCENE = 39
AQUARIUM_PROFILE = 186
MUSEUM_ENTRANCE_COMBI = 0x116
AQUARIUM_COMBI = 0x11A
MUSEUM_ENTRANCE_LAYOUT = 209
AQUARIUM_LAYOUT = 210
AQUARIUM_DOOR = 3  # the hall's door record that leads to the aquarium
AQUARIUM_EXIT_UNITS = [(x, 2) for x in range(4, 9)]
AQUARIUM_ENTRY_PLACE = (200, 0, 610)     # inside the aquarium's south door
HALL_RETURN_PLACE = (240, 0, 160)        # back in the hall, before that door
AQUARIUM_BACK_UNITS = [(15, 15)]
HALL_OUT_UNITS = [(x, 15) for x in range(4, 9)]
AQUARIUM_NEXT_CHOICE = 120
AQUARIUM_TEXTS = {
    12191: b"A fish from NAME.",
    12192: b"A fish from a past friend.",
    12193: b"No fish here yet.",
    12194: b"A fish from NAME.",
    12195: b"A fish from a past friend.",
}


def aquarium_texts():
    """The signs' lines as the window shows them: the donor's name fills
    its six places."""
    return {n: t.replace(b"NAME", b"ANNA  ") for n, t in AQUARIUM_TEXTS.items()}


def aquarium_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    for n, text in AQUARIUM_TEXTS.items():
        line = text.replace(b"NAME", code("FREE_STR", 0))
        if n in (12194, 12195):
            # The window waits at the continue; the aquarium answers "Next"
            # with the next fish's line.
            line += (code("CHOICE_ADD", *u16(AQUARIUM_NEXT_CHOICE)) + code("CHOICE_ADD", *u16(41)) +
                     code("CHOICE", 255, 0) + code("CONTINUE"))
        else:
            line += code("END")
        texts[n] = line
    return texts


def aquarium_choices():
    return {AQUARIUM_NEXT_CHOICE: b"Next"}


def aquarium_combi_table(table):
    table = bytearray(table)
    struct.pack_into(">HHbx", table, 6 * MUSEUM_ENTRANCE_COMBI, 0, MUSEUM_ENTRANCE_LAYOUT, 0)
    struct.pack_into(">HHbx", table, 6 * AQUARIUM_COMBI, 0, AQUARIUM_LAYOUT, 0)
    return bytes(table)


def aquarium_objects(objs):
    out = []
    for name, data, fields in sights_objects(objs):
        if name == "data_combi_table":
            data = aquarium_combi_table(data)
        elif name == "data_combi_table_number":
            data = struct.pack(">I", AQUARIUM_COMBI + 1)
        out.append((name, data, fields))
    hall_entry = (240, 0, 440)
    out += room_scene_objects("museum_entrance", hall_entry, [HOUSE_NPC_CONTROL_PROFILE],
                              [(AQUARIUM_DOOR, AQUARIUM_SCENE, 4, AQUARIUM_ENTRY_PLACE)] + museum_rooms_doors())
    out += room_scene_objects("museum_fish", AQUARIUM_ENTRY_PLACE, [HOUSE_NPC_CONTROL_PROFILE, AQUARIUM_PROFILE],
                              [(0, MUSEUM_ENTRANCE_SCENE, 4, HALL_RETURN_PLACE)])
    return out + aquarium_shape_objects() + aquarium_pond_objects()


def aquarium_layout_file():
    hall = {x + 16 * z: 0x4000 + AQUARIUM_DOOR for x, z in AQUARIUM_EXIT_UNITS}
    hall.update({x + 16 * z: 0x4080 for x, z in HALL_OUT_UNITS})
    hall.update(museum_rooms_hall_exits())
    room = {x + 16 * z: 0x4000 for x, z in AQUARIUM_BACK_UNITS}
    return (layout_file() + make_field_data.layout_record(MUSEUM_ENTRANCE_LAYOUT, hall) +
            make_field_data.layout_record(AQUARIUM_LAYOUT, room))


# ---- the museum's other rooms (stage "museum_rooms") ---------------------------
# The aquarium disc's hall holds three more doors in its north wall, west to
# east: the painting gallery (scene 36, the hall's first door record), the
# insect room (38, the third) and the fossil room (37, the second), beside
# the aquarium's. Each room is one block of flat floor with a layout of its
# own, reached through its combination word, entered at its south side and
# left by the row of exit units along its south edge (the room's one door
# record, back to the hall before that room's door). The gallery and the
# fossil room are their actors alone (the fossils' stands and the fossils
# the display record shows are put on the layer as the room is entered;
# the fossil room's room manager, which builds them, is added further on);
# the insect room has the insects' actor and the front walls' actor. Back
# in the hall she faces south, away from the doors.
MUSEUM_PICTURE_SCENE, MUSEUM_FOSSIL_SCENE, MUSEUM_INSECT_SCENE = 36, 37, 38
MUSEUM_PICTURE_PROFILE, MUSEUM_FOSSIL_PROFILE, MUSEUM_INSECT_PROFILE, MUSEUM_INDOOR_PROFILE = 184, 192, 187, 211
# scene: (combination word, layout, hall door record, hall exit units,
# entry place, hall return place, control actors)
MUSEUM_ROOMS = {
    MUSEUM_PICTURE_SCENE: (0x117, 221, 0, [(1, 2), (2, 2)], (340, 0, 560), (60, 0, 160),
                           [MUSEUM_PICTURE_PROFILE]),
    MUSEUM_FOSSIL_SCENE: (0x118, 222, 1, [(13, 2), (14, 2)], (260, 0, 560), (540, 0, 160),
                          [MUSEUM_FOSSIL_PROFILE]),
    MUSEUM_INSECT_SCENE: (0x119, 223, 2, [(10, 2), (11, 2)], (180, 0, 560), (420, 0, 160),
                          [MUSEUM_INSECT_PROFILE, MUSEUM_INDOOR_PROFILE]),
}
MUSEUM_ROOM_NAMES = {MUSEUM_PICTURE_SCENE: "museum_picture", MUSEUM_FOSSIL_SCENE: "museum_fossil",
                     MUSEUM_INSECT_SCENE: "museum_insect"}
MUSEUM_ROOM_BACK_UNITS = [(x, 15) for x in range(16)]
# The cockroach's lines (the signs' share the aquarium's 12191-12195).
MUSEUM_ROOMS_TEXTS = {
    12196: b"Eek! A cockroach from NAME!",
    12197: b"Eek! A cockroach from a past friend!",
}


def museum_rooms_doors():
    """The hall's door records to the rooms."""
    return [(door, scene, 4, entry) for scene, (_, _, door, _, entry, _, _) in sorted(MUSEUM_ROOMS.items())]


def museum_rooms_hall_exits():
    return {x + 16 * z: 0x4000 + door
            for _, (_, _, door, units, _, _, _) in sorted(MUSEUM_ROOMS.items()) for x, z in units}


def museum_rooms_objects(objs):
    out = []
    for name, data, fields in aquarium_objects(objs):
        if name == "data_combi_table":
            data = bytearray(data)
            for combi, layout, *_ in MUSEUM_ROOMS.values():
                struct.pack_into(">HHbx", data, 6 * combi, 0, layout, 0)
            data = bytes(data)
        out.append((name, data, fields))
    for scene, (_, _, _, _, entry, back, controls) in sorted(MUSEUM_ROOMS.items()):
        out += room_scene_objects(MUSEUM_ROOM_NAMES[scene], entry, [HOUSE_NPC_CONTROL_PROFILE] + controls,
                                  [(0, MUSEUM_ENTRANCE_SCENE, 0, back)])
    return out + museum_exhibit_objects()


def museum_rooms_messages():
    code = make_msg_archive.code
    texts = aquarium_messages()
    for n, text in MUSEUM_ROOMS_TEXTS.items():
        texts[n] = text.replace(b"NAME", code("FREE_STR", 0)) + code("END")
    return texts


def museum_rooms_layout_file():
    back = {x + 16 * z: 0x4000 for x, z in MUSEUM_ROOM_BACK_UNITS}
    return aquarium_layout_file() + b"".join(
        make_field_data.layout_record(layout, back) for _, layout, *_ in MUSEUM_ROOMS.values())


def museum_fossil_objects(objs):
    out = []
    for name, data, fields in museum_rooms_objects(objs):
        if name == "aMR_profile_rows":
            data, fields = museum_fossil_rows()
        elif name == MUSEUM_ROOM_NAMES[MUSEUM_FOSSIL_SCENE] + "_ctrl_actor":
            count = struct.unpack_from(">I", data)[0]
            names = list(struct.unpack_from(">32h", data, 4))
            names[count] = ROOM_PROFILES[0]
            data = struct.pack(">I32h", count + 1, *names)
        out.append((name, data, fields))
    return out + museum_fossil_model_objects()


# ---- the museum's curator (stage "museum_donate") -------------------------------
# The aquarium's disc (the museum east of her door, its entrance hall) with
# the curator standing in the hall, east of where she comes in, the hand-over
# item among the hall's controllers, and his lines: the opening for a town's
# player leads on to his question; "Donate" asks for an item, which the
# pockets menu gives; his reaction to a new fish and a new insect puts the
# item away (timing code 14, then the house engine's contract code 8), his
# explanation and the collection's line follow, whose "Yes" asks again; an
# item given before comes back (timing code 10, then code 13 gives it back)
# and he asks whether to show something else.
CURATOR_PROFILE, CURATOR_NPC = 181, 0xD06D
CURATOR_PLACE = (380, 0, 300)
CURATOR_QUESTION, CURATOR_SHOW = 12112, 12130
CURATOR_NEW_FISH, CURATOR_NEW_INSECT, CURATOR_GIVEN_FISH = 12169, 12166, 12141
CURATOR_MORE, CURATOR_ELSE = 12147, 12143
CURATOR_REPORT = (12120, 12121, 12122, 12123)
CURATOR_OPENINGS = (12110, 12111, 12113, 12114, 12182)
CURATOR_CHOICES = {210: b"Donate", 211: b"Ask", 212: b"Nothing", 213: b"Yes", 214: b"No"}
CURATOR_TEXTS = {
    12110: b"Welcome to the museum!",
    CURATOR_QUESTION: b"Will you donate?",
    CURATOR_SHOW: b"Show me, then.",
    CURATOR_NEW_FISH: b"A fine fish for us!",
    CURATOR_NEW_INSECT: b"A fine bug for us!",
    CURATOR_GIVEN_FISH: b"You gave us that fish.",
    CURATOR_MORE: b"Anything more?",
    CURATOR_ELSE: b"Something else?",
    12120: b"Our halls are bare.",
    12121: b"Our halls fill up.",
}
# The explanations of the fish and the insect the stage gives.
CURATOR_EXPLAINS = {14958: b"It swims in ponds.", 14934: b"It flits by day."}


def curator_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = aquarium_messages()

    def choices(*ids):
        return b"".join(code("CHOICE_ADD", *u16(n)) for n in ids) + code("CHOICE", 255, 0)

    for n in CURATOR_OPENINGS:
        texts[n] = CURATOR_TEXTS[12110] + code("SET_CONTINUE", *u16(CURATOR_QUESTION)) + code("CONTINUE")
    texts[CURATOR_QUESTION] = (CURATOR_TEXTS[CURATOR_QUESTION] + code("SET_CONTINUE", *u16(CURATOR_SHOW)) +
                               choices(210, 211, 212) + code("CONTINUE"))
    texts[CURATOR_SHOW] = CURATOR_TEXTS[CURATOR_SHOW] + code("CONTINUE")
    # A code and the one after it reach the curator in frames of their own
    # (a pause between them), even when the player hurries the text on.
    def codes(first, then):
        return code("ORDER", 4, 1, *u16(first)) + code("PAUSE", 2) + code("ORDER", 4, 1, *u16(then))

    texts[CURATOR_NEW_FISH] = CURATOR_TEXTS[CURATOR_NEW_FISH] + code("CONTINUE")
    texts[CURATOR_NEW_INSECT] = codes(14, 8) + CURATOR_TEXTS[CURATOR_NEW_INSECT] + code("CONTINUE")
    for n, body in CURATOR_EXPLAINS.items():
        texts[n] = (codes(14, 8) if n == 14958 else b"") + body + code("CONTINUE")
    texts[CURATOR_GIVEN_FISH] = (codes(10, 13) + CURATOR_TEXTS[CURATOR_GIVEN_FISH] +
                                 code("SET_CONTINUE", *u16(CURATOR_ELSE)) + code("CONTINUE"))
    for n in (CURATOR_MORE, CURATOR_ELSE):
        texts[n] = (CURATOR_TEXTS[n] + code("SET_CONTINUE", *u16(CURATOR_SHOW)) + choices(213, 214) +
                    code("CONTINUE"))
    for n in CURATOR_REPORT:
        texts[n] = CURATOR_TEXTS[12121 if n != 12120 else 12120] + code("END")
    return texts


def curator_choices():
    return {**aquarium_choices(), **CURATOR_CHOICES}


def curator_objects(objs):
    out = []
    for name, data, fields in aquarium_objects(objs):
        if name == "museum_entrance_ctrl_actor":
            count = struct.unpack_from(">I", data)[0]
            controls = list(struct.unpack_from(">%dh" % count, data, 4)) + [HAND_OVER_PROFILE]
            data = struct.pack(">I32h", len(controls), *(controls + [0] * (32 - len(controls))))
        elif name == "museum_entrance_actor":
            count = struct.unpack_from(">I", data)[0]
            data = bytearray(data)
            data[4 + 16 * count:4 + 16 * (count + 1)] = actor_record(CURATOR_PROFILE, CURATOR_PLACE)
            struct.pack_into(">I", data, 0, count + 1)
            data = bytes(data)
        out.append((name, data, fields))
    # The pockets' tag over an item to show him: "Show" and "Quit".
    out.append(("mTG_tag_word_hand_over_curator", b"Show".ljust(8) + bytes(TAG_WORD_SIZE - 8), [(0, 8, RAW)]))
    return with_draw_rows(out, [CURATOR_NPC])
