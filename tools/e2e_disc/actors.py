"""The scenes' actors: profiles and actor records, the title demo's recorded
input and actor lists, the start-up trouble scene, the rooms' door records
and the NPCs' draw table."""
import struct

import make_msg_archive

from .relocation import HALF, RAW, WORD


# The recorded input's sizes in bytes (two per sample) and its players'
# facing angles; every demo's player holds the axe but the second's, who
# holds the first umbrella.
DEMO_KEY_SIZES = [3662, 3664, 3698, 3694, 3680]
DEMO_ANGLES = [0x0000, 0x4000, 0x8000, 0xC000, 0x2000]
DEMO_HELD_ITEM = 0x2201
DEMO_UMBRELLA = 0x2204

TITLE_LOGO_PROFILE = 171
VILLAGER_CONTROL_PROFILE = 32
BIRTH_CONTROL_PROFILE = 49
EVENT_MANAGER_PROFILE = 52
QUEST_MANAGER_PROFILE = 38
CONTROL_LIST_NAMES = 32
SET_MANAGER_PROFILE = 114
GYOEI_PROFILE = 107
INSECT_PROFILE = 59
WEATHER_PROFILE = 55
STRUCTURE_PROFILE = 69
TOOLS_PROFILE = 68
HAND_OVER_PROFILE = 64
PLAYER_PROFILE = 0
ACTOR_LIST_RECORDS = 64


def key_word(stick_x, stick_y, a=False, b=False):
    """One recorded controller sample: A in bit 0, stick Y in bits 1-7, B in
    bit 8, stick X in bits 9-15 (both signed 7-bit)."""
    return ((stick_x & 0x7F) << 9) | (int(b) << 8) | ((stick_y & 0x7F) << 1) | int(a)


def demo_keys(size):
    """A walk in a square (right, up, left, down, a quarter of the samples
    each) with an A tap every 64 samples."""
    count = size // 2
    legs = [(48, 0), (0, 48), (-48, 0), (0, -48)]
    words = []
    for i in range(count):
        x, y = legs[min(i * 4 // count, 3)]
        words.append(key_word(x, y, a=(i % 64 == 63)))
    return struct.pack(">%dH" % count, *words)


def demo_head(n):
    held = DEMO_UMBRELLA if n == 1 else DEMO_HELD_ITEM
    return struct.pack(">6H", 0, 0, 0, DEMO_ANGLES[n], held, 0)


def actor_record(profile, pos=(0, 0, 0), angle=(0, 0, 0), arg=0):
    return struct.pack(">8h", profile, *pos, *angle, arg)


def player_list():
    # The door record of the demo places the player; the record's own
    # position is only a fallback.
    return struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, (2180, 200, 824))


def select_player_list():
    """Scene 19 (after the title) places the player on its empty field."""
    return struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, (240, 0, 400))


def actor_list():
    records = actor_record(TITLE_LOGO_PROFILE) + bytes(16 * (ACTOR_LIST_RECORDS - 1))
    return struct.pack(">I", 1) + records


def control_list():
    """The title demo's controllers: the villager control actor, the birth
    control, the event manager, the quest manager, the insect manager, the
    weather manager, the structure manager, the tools manager, the hand-over
    item and the fish-shadow manager. The set manager, which places insects
    and fish shadows, is left out: the stages on these scenes time their
    villagers' walks and talks without creatures about (the creature stages'
    town has it, river_town_controls)."""
    used = [VILLAGER_CONTROL_PROFILE, BIRTH_CONTROL_PROFILE, EVENT_MANAGER_PROFILE,
            QUEST_MANAGER_PROFILE, INSECT_PROFILE, WEATHER_PROFILE,
            STRUCTURE_PROFILE, TOOLS_PROFILE, HAND_OVER_PROFILE, GYOEI_PROFILE]
    names = used + [0] * (CONTROL_LIST_NAMES - len(used))
    return struct.pack(">I", len(used)) + struct.pack(">%dh" % CONTROL_LIST_NAMES, *names)


# The start-up trouble stage: with a broken town on the card the title goes
# to scene 28, which holds the held player, the indoor villager control actor
# and the start-up trouble character (NPC 0xD066, profile 174), who is drawn
# from the synthetic model bank like the demo's villagers. His opening line
# for a broken town (2513) offers to check again or to erase (its answer
# goes to order (4, 9)); once the card has answered, the erase's line (2526)
# ends the talk.
STARTUP_NPC = 0xD066
STARTUP_NPC_PROFILE = 174
VILLAGER_CONTROL_HOUSE_ROW = 34


def startup_scene_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, (100, 0, 120))
    ctrl = struct.pack(">I", 1) + struct.pack(">%dh" % CONTROL_LIST_NAMES,
                                              VILLAGER_CONTROL_HOUSE_ROW, *([0] * (CONTROL_LIST_NAMES - 1)))
    actors = (struct.pack(">I", 1) + actor_record(STARTUP_NPC_PROFILE, (100, 0, 60)) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    return [("PLAYER_SELECT3_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("PLAYER_SELECT3_ctrl_actor", ctrl, [(0, 4, WORD), (4, len(ctrl) - 4, HALF)]),
            ("PLAYER_SELECT3_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)])]


# His answers, in the order his steps read them: a broken town's (check
# again, erase), an unformatted card's (check again, play on without the
# card, the title, format) and any other trouble's (the same, the last
# ending the program as the console's boot menu would).
STARTUP_CHOICES = {683: b"Check again", 684: b"Erase it", 685: b"Play on", 686: b"To the title",
                   687: b"Format it", 688: b"Quit the game"}
STARTUP_BROKEN_LINES = (b"The town on the card is damaged.", b"Check again, or erase it?")
STARTUP_UNFORMATTED_LINES = (b"The card is not formatted.",)
# The lines his answers lead to. A broken town's "check again" goes on to a
# line of its own (its "erase" to the line the erase's result names). The
# other screens go on to a message that jumps by the answer the choice wrote
# to order (4, 9): a line for each, the format's asking for it (order
# (4, 9) = 1) and holding at its continue until the card has answered.
STARTUP_CHECK_AGAIN, STARTUP_PLAY_ON, STARTUP_TO_TITLE, STARTUP_QUIT, STARTUP_FORMAT = 2515, 2517, 2518, 2521, 2538
STARTUP_UNFORMATTED_ANSWERS, STARTUP_OTHER_ANSWERS = 2536, 2523
STARTUP_LINES = {STARTUP_CHECK_AGAIN: b"Let me look at the card again.", STARTUP_PLAY_ON: b"Then play on without it.",
                 STARTUP_TO_TITLE: b"Back to the title, then.", STARTUP_QUIT: b"Then the game ends here.",
                 STARTUP_FORMAT: b"Then I format it."}


def startup_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16

    def ask(lines, answers, then):
        text = code("LINE").join(lines) + code("SET_CONTINUE", *u16(then))
        for answer in answers:
            text += code("CHOICE_ADD", *u16(answer))
        return text + code("CHOICE", 4, 9) + code("CONTINUE")

    def by_answer(*messages):
        targets = list(messages) + [0xFFFF] * (6 - len(messages))
        return code("ANSWER_JUMP", 4, 9, *[b for m in targets for b in u16(m)])
    other = (683, 685, 686, 688)
    texts = {number: line + code("END") for number, line in STARTUP_LINES.items()}
    texts[STARTUP_FORMAT] = STARTUP_LINES[STARTUP_FORMAT] + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    texts.update({
        2513: ask(STARTUP_BROKEN_LINES, (683, 684), STARTUP_CHECK_AGAIN),
        2526: b"It is erased." + code("END"),
        2527: b"It could not be erased." + code("END"),
        2529: b"The town is fine after all." + code("END"),
        STARTUP_UNFORMATTED_ANSWERS: by_answer(STARTUP_CHECK_AGAIN, STARTUP_PLAY_ON, STARTUP_TO_TITLE,
                                               STARTUP_FORMAT),
        STARTUP_OTHER_ANSWERS: by_answer(STARTUP_CHECK_AGAIN, STARTUP_PLAY_ON, STARTUP_TO_TITLE, STARTUP_QUIT),
        # The card's other troubles, by what the load found.
        2530: ask((b"The card holds no town,", b"only a passport."), other, STARTUP_OTHER_ANSWERS),
        2531: ask((b"The card has no room for", b"another file."), other, STARTUP_OTHER_ANSWERS),
        2532: ask((b"The card cannot be read.",), other, STARTUP_OTHER_ANSWERS),
        2533: ask(STARTUP_UNFORMATTED_LINES, (683, 685, 686, 687), STARTUP_UNFORMATTED_ANSWERS),
        2534: ask((b"The card is not one the game", b"can use."), other, STARTUP_OTHER_ANSWERS),
        2516: ask((b"Something is wrong with", b"the card."), other, STARTUP_OTHER_ANSWERS),
        2520: ask((b"The card is too full for", b"a town."), other, STARTUP_OTHER_ANSWERS),
        2539: ask((b"The card is too full for", b"a town."), other, STARTUP_OTHER_ANSWERS),
        2522: ask((b"The card's sectors are of", b"another size."), other, STARTUP_OTHER_ANSWERS),
        2535: b"It could not be formatted." + code("END"),
        2537: b"It is formatted." + code("END"),
    })
    return texts


# The title demo town's villagers (their ids as the trademark scene hands
# them out) get draw records from the synthetic model set, so that the
# villager engine makes them: one bank each, no accessory.
DEMO_VILLAGERS = [0xE000, 0xE04C, 0xE0AD, 0xE048, 0xE0B9, 0xE06F, 0xE0AA, 0xE08C, 0xE09B, 0xE0C2,
                  0xE07D, 0xE061, 0xE0B6, 0xE093]
NPC_DRAW_ROWS = 64
NPC_MODEL_BANK = 1


def npc_draw_table():
    rows = [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF)
            for npc_id in DEMO_VILLAGERS + [STARTUP_NPC]]
    rows += [bytes(8)] * (NPC_DRAW_ROWS - len(rows))
    data = b"".join(rows)
    return data, [(0, len(data), HALF)]


HOUSE_NPC_CONTROL_PROFILE = 34
DOOR_RECORD_SIZE = 20
DOOR_RECORDS = 4
# The background-effect actor: the shaken and struck trees of the town.
EFFECTBG_PROFILE = 119


# Her house's room keeps the lamp-light actor, which lights the room by
# night and logs its switch, and the room manager with the floor and
# wallpaper actor (ROOM_PROFILES), which build the pieces of the room's
# floor layer: a new house starts with two one-unit pieces
# (FIRST_ROOM_PIECES, furniture indexes), whose profile rows the map fills.
LAMP_LIGHT_PROFILE = 7
FIRST_JOB_GUIDE_PROFILE = 103


def scene_door_list(doors):
    """A scene's door list: (index, next scene, direction, exit position)
    records, the others empty; its fields' runs."""
    data = bytearray(4 + DOOR_RECORD_SIZE * DOOR_RECORDS)
    struct.pack_into(">I", data, 0, max(i for i, *_ in doors) + 1)
    for i, scene, direction, place in doors:
        struct.pack_into(">iBBH3hHB3x", data, 4 + DOOR_RECORD_SIZE * i, scene, direction, 0, 0, *place, 0, 3)
    fields = [(0, 4, WORD)]
    for i in range(DOOR_RECORDS):
        at = 4 + DOOR_RECORD_SIZE * i
        fields += [(at, 4, WORD), (at + 4, 2, RAW), (at + 6, 10, HALF), (at + 16, 4, RAW)]
    return bytes(data), fields


def room_scene_objects(scene, player_place, controls, doors):
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, player_place, (0, -0x8000, 0))
    names = struct.pack(">I32h", len(controls), *(controls + [0] * (32 - len(controls))))
    actors = struct.pack(">I", 0) + bytes(16 * ACTOR_LIST_RECORDS)
    door_data, door_fields = scene_door_list(doors)
    return [(scene + "_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            (scene + "_ctrl_actor", names, [(0, 4, WORD), (4, 64, HALF)]),
            (scene + "_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]),
            (scene + "_door", door_data, door_fields)]


EFFECT_CONTROL_PROFILE = 33


def controls_with(data, profile):
    """A controller list (its count, then 32 profiles) with `profile` added
    after the ones it names."""
    count = struct.unpack_from(">I", data)[0]
    names = list(struct.unpack_from(">32h", data, 4)[:count]) + [profile]
    return struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
