"""The lighthouse's room (scene 50) on the lighthouse disc (stage
"lighthouse_room"): the sights disc whose town's lighthouse leads into its
room. The room is one block of the combination word the scene names, on
the plain ground and the empty layout; its actor list stands the lamp's
switch there, which draws the wall switch and the lamp's turning pole at
the two places the game data gives them (LIGHTHOUSE_SWITCH_PLACE,
LIGHTHOUSE_POLE_PLACE). The lighthouse's door puts her at (120, 0, 100),
facing south; the field camera, 180 above her and 260 south, sees the
switch north-east of her and the pole south-west of her once she has
taken a few steps east."""
import struct

from .actors import ACTOR_LIST_RECORDS, actor_record, room_scene_objects
from .events import sights_objects
from .ground import with_combination
from .relocation import HALF, WORD

# The room's block: the combination word scene 50 names.
LIGHTHOUSE_ROOM_COMBI = 0x164
# Where the lighthouse's door puts her.
LIGHTHOUSE_ROOM_ENTRY = (120, 0, 100)
LIGHTHOUSE_SWITCH_PROFILE = 210
# The switch north-east of the point she presses it from (x 180, z 100),
# where she faces it; the pole south-west of her way in, so that the camera
# sees it whole, its lamp on top and its shadow on the floor south of it.
LIGHTHOUSE_SWITCH_PLACE = (220.0, 0.0, 90.0)
LIGHTHOUSE_POLE_PLACE = (110.0, 0.0, 130.0)


def place_object(name, place):
    data = struct.pack(">3f", *place)
    return (name, data, [(0, len(data), WORD)])


def lighthouse_room_objects(objs):
    out = []
    for name, data, fields in sights_objects(objs):
        if name == "data_combi_table":
            data = with_combination(data, LIGHTHOUSE_ROOM_COMBI, 0)
        out.append((name, data, fields))
    room = room_scene_objects("lighthouse", LIGHTHOUSE_ROOM_ENTRY, [], [(0, 7, 0, (0, 0, 0))])
    actors = (struct.pack(">I", 1) + actor_record(LIGHTHOUSE_SWITCH_PROFILE, (0, 0, 0)) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    # No way out is walked: the program's empty door list stays.
    for name, data, fields in room:
        if name == "lighthouse_actor":
            out.append((name, actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]))
        elif name != "lighthouse_door":
            out.append((name, data, fields))
    out += [place_object("aLS_switch_pos", LIGHTHOUSE_SWITCH_PLACE),
            place_object("aLS_pole_pos", LIGHTHOUSE_POLE_PLACE)]
    return out
