"""The town's events and visitors: sights, signs, the tune board's link, the
festivals, the turnip seller, the radio exercise, the castaway, the ghost,
the fortune teller, Halloween, the present, the fireworks, the chief's
event and the shrine's reward."""
import struct

import disc_models
import make_msg_archive

from .relocation import HALF, RAW, VERTEX, WORD
from .models import (EFFECT_MODEL_VERTICES, GEOMETRY_PLAIN, MODEL_COMMANDS, OPAQUE_SURFACE, TEXTURE_OFF, model_list,
    model_vertices)
from .actors import (ACTOR_LIST_RECORDS, DEMO_VILLAGERS, HOUSE_NPC_CONTROL_PROFILE, NPC_DRAW_ROWS, NPC_MODEL_BANK,
    PLAYER_PROFILE, VILLAGER_CONTROL_PROFILE, actor_record, control_list)
from .ground import PLAIN_LAYOUT, town_ground, with_combination
from .people import (NEW_GAME_ANIMES, NPC_ANIME_NUM, PLAYER_ANIME_FRAMES, new_game_model_objects, new_game_skeleton,
    player_anime_data, with_people)
from .town import SELECT_HOST_ID, continue_messages, continue_town_objects, with_town_effects


# ---- a town's sights (stage "sights") ---------------------------------------
# The "continue" disc whose town runs the title demo's controllers, so the
# birth control and the structure manager make the structures of the card
# town (make_card_fixture.py's sights_town) as the player comes out; the
# card town's ground comes with it, as on the "continue" disc.
def sights_objects(objs):
    controls = control_list()
    return [(name, controls, [(0, 4, WORD), (4, len(controls) - 4, HALF)])
            if name == "test_fd_npc_land_ctrl_actor" else (name, data, fields)
            for name, data, fields in continue_town_objects(objs)]


# ---- a sign in the winter town (stage "sign") ----------------------------------
def sign_messages():
    """The continue disc's talks and the sign's line: read, then asked
    whether to write a design on it."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    texts[12388] = (b"A sign. Write on it?" + code("SET_CONTINUE", *u16(12390)) + code("CHOICE_ADD", *u16(0)) +
                    code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE"))
    texts[12389] = b"Only its owners write here." + code("END")
    texts[12390] = b"Left as it is." + code("END")
    return texts


SIGN_PROFILE = 194


def sign_objects(objs):
    """The continue disc whose town also makes the sign actor, which draws
    the signs and lets the player read and put them up. The card town's
    blocks take the town's ground (continue_town_objects), so that they
    stand on the terrace their combination words name and the ball the
    player kicks comes to rest on land."""
    names = [VILLAGER_CONTROL_PROFILE, SIGN_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    return [(name, controls, [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
            else (name, data, fields) for name, data, fields in continue_town_objects(objs)]


# ---- the town-tune board's link (stage "tune_link") ------------------------------
# The sign's disc whose town makes the town-tune board's control actor
# (profile 240): A facing the board opens the score; its link choice asks
# whether to read a tune card or send the card reader, then looks for a
# handheld and finds none.
TUNE_LINK_PROFILE = 240
TUNE_LINK_CHOICES = {400: b"Read a card", 401: b"Send reader", 402: b"Not now"}


def tune_link_messages():
    """The sign disc's talks, and the board's: the offer with its three
    answers (their order point 4, 9), the wait that holds the window while
    the link is looked for (the same order point), and no handheld."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = sign_messages()
    texts[15834] = (b"Link a handheld?" + code("SET_CONTINUE", *u16(15835)) + code("CHOICE_ADD", *u16(400)) +
                    code("CHOICE_ADD", *u16(401)) + code("CHOICE_ADD", *u16(402)) + code("CHOICE", 4, 9) +
                    code("CONTINUE"))
    texts[15835] = b"Looking for it..." + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    texts[15836] = b"The card could not be read." + code("END")
    texts[15837] = b"It could not be sent." + code("END")
    texts[15839] = b"No handheld is linked." + code("END")
    texts[15840] = b"Sent. Read a card now?" + code("END")
    return texts


def tune_link_objects(objs):
    """The sign disc whose town's controllers are the villager control
    actor and the town-tune board's."""
    names = [VILLAGER_CONTROL_PROFILE, TUNE_LINK_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    return [(name, controls, [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
            else (name, data, fields) for name, data, fields in continue_town_objects(objs)]


def tune_link_choices():
    return dict(TUNE_LINK_CHOICES)


# ---- the harvest festival (stage "harvest") ------------------------------------
# The continue disc whose town makes the title demo's controllers (the event
# and structure managers among them), one combination word (HARVEST_COMBI)
# of the event square's type, and the calendar's row for the harvest
# festival on the day the deterministic clock starts (1 November, all day).
# A town on card A (make_card_fixture.py's harvest_town) names that word for
# the block east of ANNA's door; the festival's tables stand there.
HARVEST_EVENT = 108
HARVEST_COMBI = 0xC2
EVENT_SQUARE_TYPE = 69
CALENDAR_ROW = 20
CALENDAR_ROWS = 119


def event_today_calendar(event):
    """mEv_calendar with one row only: the event on a date row, 1 November,
    every hour; the other rows are the program's own."""
    data = bytearray(CALENDAR_ROW * CALENDAR_ROWS)
    at = CALENDAR_ROW * event
    struct.pack_into(">BBBBIIBBbBbb2x", data, at, 1, 11, 1, 0, 0x00FFFFFF, 0, 0, 0, -1, 0, -1, 0)
    return bytes(data), [(at, 4, RAW), (at + 4, 8, WORD), (at + 12, 8, RAW)]


def harvest_objects(objs):
    """The continue disc's town (its ground shown, the event square's block
    in its own type's) with the harvest festival today."""
    out = continue_town_objects(objs)
    table = bytearray(next(data for name, data, _ in out if name == "data_combi_table"))
    struct.pack_into(">HHbx", table, 6 * HARVEST_COMBI, town_ground(EVENT_SQUARE_TYPE), PLAIN_LAYOUT,
                     EVENT_SQUARE_TYPE)
    replaced = {"test_fd_npc_land_ctrl_actor": (control_list(), [(0, 4, WORD), (4, 64, HALF)]),
                "data_combi_table": (bytes(table), None)}
    calendar, fields = event_today_calendar(HARVEST_EVENT)
    return [(name, *replaced[name]) if name in replaced else (name, data, fields)
            for name, data, fields in out] + [("mEv_calendar", calendar, fields)]


# ---- the musician's show (stage "show") ---------------------------------------
# The sights disc with the concert as the day's weekly event: its calendar
# row gives the evening's hours (20:00-23:59, no date rule: a town on card A,
# make_card_fixture.py's show_town, names it the weekly event of the day the
# clock starts), the event layout puts the orange-crate stage and the
# musician on one unit of the block of ANNA's door (a draw record makes him), and the string
# archive holds the roll's lines.
SHOW_EVENT = 71
SHOW_HOURS = 0x00F00000
SHOW_BLOCK, SHOW_UNIT = (3, 2), (9, 7)
SHOW_STAGE, SHOW_MUSICIAN = 0x5842, 0xD05D
LAYOUT_ROW, LAYOUT_ROWS = 12, 32
ROLL_FIRST, ROLL_LINES = 1258, 68


def show_calendar():
    """mEv_calendar with the concert's row only: its hours, no date."""
    data = bytearray(CALENDAR_ROW * CALENDAR_ROWS)
    at = CALENDAR_ROW * SHOW_EVENT
    struct.pack_into(">BBBBIIBBbBbb2x", data, at, 0, 0, 0, 0, SHOW_HOURS, 0, 0, 0, -1, 0, -1, 0)
    return bytes(data), [(at, 4, RAW), (at + 4, 8, WORD), (at + 12, 8, RAW)]


def show_layout():
    """The event layout: the stage and the musician on one unit of a fixed
    block; every other row empty."""
    data = bytearray(LAYOUT_ROW * LAYOUT_ROWS)
    (bx, bz), (ux, uz) = SHOW_BLOCK, SHOW_UNIT
    for row, (kind, name) in enumerate(((0, SHOW_STAGE), (1, SHOW_MUSICIAN))):
        struct.pack_into(">8BHh", data, LAYOUT_ROW * row, SHOW_EVENT, kind, 2, bx, bz, ux, uz, 0, name, 0)
    fields = []
    for row in range(LAYOUT_ROWS):
        at = LAYOUT_ROW * row
        fields += [(at, 8, RAW), (at + 8, 2, HALF), (at + 10, 2, HALF)]
    return bytes(data), fields


def show_objects(objs):
    """The sights disc with the concert's calendar row and layout, and a
    draw record for the musician beside the continue disc's."""
    calendar, calendar_fields = show_calendar()
    layout, layout_fields = show_layout()
    ids = DEMO_VILLAGERS + [SELECT_HOST_ID, SHOW_MUSICIAN]
    rows = [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF) for npc_id in ids]
    draw = b"".join(rows + [bytes(8)] * (NPC_DRAW_ROWS - len(rows)))
    out = [(name, draw, [(0, len(draw), HALF)]) if name == "aNPC_disc_draw_table" else (name, data, fields)
           for name, data, fields in sights_objects(objs)]
    return out + [("mEv_calendar", calendar, calendar_fields), ("mEvMN_layout", layout, layout_fields)]


def show_messages():
    """The continue disc's talks and the musician's: a song? (yes), which
    song? (his choice), the show, then his line as he hands the song over."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    ask = (b"Want a song?" + code("CHOICE_ADD", *u16(0)) + code("CHOICE_ADD", *u16(1)) + code("CHOICE", 4, 9) +
           code("CONTINUE"))
    texts.update({n: ask for n in (7060, 7061, 7072)})
    texts.update({
        7059: b"Evening." + code("END"),
        7064: (b"Any wish?" + code("ORDER", 4, 9, *u16(2)) + code("CHOICE_ADD", *u16(0)) +
               code("CHOICE_ADD", *u16(1)) + code("CHOICE", 255, 0) + code("CONTINUE")),
        7069: b"Then " + code("ITEM_STR", 1) + b"." + code("END"),
        7071: b"Keep it." + code("END"),
    })
    return texts


def show_strings():
    """The roll's lines: line n reads "ROLL n"."""
    return {ROLL_FIRST + n: b"ROLL %d" % n for n in range(ROLL_LINES)}


# ---- the snowman event (stage "snow") ------------------------------------------
# The continue disc whose town makes the title demo's controllers and whose
# calendar holds the snowman event today: the event manager puts its two
# snowballs in the first block clear of events (block 1, 1).
SNOW_EVENT = 62


# The town's first villager wears a hat (tool kind 60 on the hat joint 25):
# a flat box in a colour nothing else on the disc has, which the villager's
# draw puts on the joint. The people's skeleton here has that joint, on top
# of the body's box (HAT_HEIGHT above the feet, below the eye point, where a
# skeleton without it would wear the hat); worn, the hat keeps its own size,
# so its box is in world units.
HAT_NPC = 0xE000
HAT_KIND = 60
HAT_JOINT = 25
HAT_MODEL = "crw_hat1_body_model"
HAT_COLOUR = (40, 245, 245)
HAT_BOX = (9, 6, 9)
HAT_HEIGHT = 34.0
# The root and its 25 children: the body that wears the box (as the
# people's skeleton has it), bare joints, the hat's joint.
HAT_SKELETON = ([(HAT_JOINT, 0, (0, 0, 0)), (0, 0, (0, 20, 0))] + [(0, 0, (0, 0, 0))] * (HAT_JOINT - 2) +
                [(0, 0, (0, int(HAT_HEIGHT * 100), 0))])


def hat_model_objects():
    """The people's animations and the skeleton with the hat's joint."""
    skeleton, skeleton_fields = new_game_skeleton(HAT_SKELETON)
    return [o for o in new_game_model_objects() if o[0] != "aNPC_disc_skeleton"] + [
        ("aNPC_disc_skeleton", skeleton, skeleton_fields)]


def with_hat(objs):
    """The objects with HAT_NPC's draw row naming the hat and the hat's
    model."""
    out = []
    for name, data, fields in objs:
        if name == "aNPC_disc_draw_table":
            data = bytearray(data)
            for at in range(0, len(data), 8):
                if struct.unpack_from(">H", data, at)[0] == HAT_NPC:
                    struct.pack_into(">HH", data, at + 4, HAT_KIND, HAT_JOINT)
            data = bytes(data)
        out.append((name, data, fields))
    vertices, vertex_fields = model_vertices(HAT_BOX)
    model, model_fields = model_list(disc_models.set_prim(HAT_COLOUR))
    return out + [(HAT_MODEL, model, model_fields), (HAT_MODEL + "_v", vertices, vertex_fields)]


def snow_objects(objs):
    calendar, fields = event_today_calendar(SNOW_EVENT)
    models = hat_model_objects()
    names = {name for name, _, _ in models}
    town = [(name, control_list(), [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
            else (name, data, fields) for name, data, fields in continue_town_objects(objs) if name not in names]
    return with_hat(town) + models + [("mEv_calendar", calendar, fields)]


# ---- the turnip seller (stage "turnips") ---------------------------------------
# The continue disc whose town makes the title demo's controllers (the event
# manager and the hand-over item among them), with the turnip seller's
# event in the calendar today and the event manager's table naming her in
# ANNA's block, a little south-east of her door: she wanders from there.
# Her draw row puts her on the disc's people skeleton. Her talk: the offer
# with its four answers (10, 50, 100, none), the sale's results, and after
# a sale the offer of another.
TURNIP_EVENT = 69
TURNIP_SELLER_ID = 0xD007
TURNIP_SELLER_BLOCK = (3, 2)
TURNIP_SELLER_UNIT = (8, 8)
EVENT_NPC_ROW = 1
FIXED_SITE = 2
TURNIP_BYE = 1790
TURNIP_CHOICES = (700, 701, 702, 703)


def event_layout(rows):
    """mEvMN_layout with the given rows (event, kind, site, block x, z, unit
    x, z, name, angle) and nothing else."""
    data = bytearray(12 * 32)
    for i, (event, kind, site, bx, bz, ux, uz, name, angle) in enumerate(rows):
        struct.pack_into(">8BHh", data, 12 * i, event, kind, site, bx, bz, ux, uz, 0, name, angle)
    fields = []
    for i in range(32):
        fields += [(12 * i, 8, RAW), (12 * i + 8, 4, HALF)]
    return bytes(data), fields


def with_draw_rows(objs, ids):
    """The objects with draw rows for the NPC ids after the rows in use."""
    out = []
    for name, data, fields in objs:
        if name == "aNPC_disc_draw_table":
            rows = [data[i:i + 8] for i in range(0, len(data), 8)]
            used = [r for r in rows if r != bytes(8)]
            used += [struct.pack(">HhHH", npc_id, NPC_MODEL_BANK, 0xFFFF, 0xFFFF) for npc_id in ids]
            data = b"".join(used + [bytes(8)] * (len(rows) - len(used)))
        out.append((name, data, fields))
    return out


def event_npc_objects(objs, event, npc_id, block, unit):
    """The continue disc's town (its ground shown) with the title demo's
    controllers, the event in the calendar today and the event manager
    placing the NPC at a fixed unit; the NPC has a draw row, the people's
    skeleton and animations and their models."""
    calendar, calendar_fields = event_today_calendar(event)
    layout_rows, layout_fields = event_layout([(event, EVENT_NPC_ROW, FIXED_SITE, *block, *unit, npc_id, 0)])
    out = [(name, control_list(), [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
           else (name, data, fields) for name, data, fields in continue_town_objects(objs)]
    out += [("mEv_calendar", calendar, calendar_fields), ("mEvMN_layout", layout_rows, layout_fields)]
    # The people's skeleton and animations, so that the NPC has a model.
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models
    return with_people(with_draw_rows(out, [npc_id]))


# ---- the radio exercise's morning (stage "radio") ---------------------------------
# The continue disc's town with the radio exercise (event 35) today at every
# hour: the block east of ANNA's door is the shrine block (a card's block
# names the combination word RADIO_COMBI, of the shrine's block type), where
# the event manager places the five exercisers in a row; each has a draw row.
# The sound has the synthetic audio ROM of make_audiorom.py with its table of
# contents, so the morning's music (the exercise music's sequence) plays and
# its counter runs: every sequence of that ROM waits a tick and loops.
RADIO_EVENT = 35
RADIO_COMBI, RADIO_BLOCK_TYPE = 0xE4, 66
RADIO_BLOCK = (4, 2)
RADIO_EXERCISERS = ((0xD04E, (8, 6)), (0xD04F, (5, 9)), (0xD050, (7, 9)), (0xD051, (9, 9)), (0xD052, (11, 9)))
# The mayor who leads them, on the row where ANNA stands, west of her; his
# stamp-card talk: a card for a player without one (message 13346, 13347
# once the day is on her calendar).
RADIO_MAYOR = (0xD078, (1, 12))
RADIO_CARD_LINE = b"Here is your stamp card!"
RADIO_CARD_MSGS = (13346, 13347)
# The first card of a series, and the day he stamps it (the card town's).
RADIO_FIRST_CARD = 0x2523
RADIO_STAMP_DAY = (2026, 11, 1)


def radio_messages():
    texts = continue_messages()
    for n in RADIO_CARD_MSGS:
        texts[n] = RADIO_CARD_LINE + make_msg_archive.code("END")
    return texts


def radio_objects(objs):
    calendar, calendar_fields = event_today_calendar(RADIO_EVENT)
    bx, bz = RADIO_BLOCK
    layout_rows, layout_fields = event_layout([(RADIO_EVENT, EVENT_NPC_ROW, FIXED_SITE, bx, bz, ux, uz, npc_id, 0)
                                               for npc_id, (ux, uz) in RADIO_EXERCISERS + (RADIO_MAYOR,)])
    out = []
    for name, data, fields in continue_town_objects(objs):
        if name == "test_fd_npc_land_ctrl_actor":
            data, fields = control_list(), [(0, 4, WORD), (4, 64, HALF)]
        elif name == "data_combi_table":
            data = with_combination(data, RADIO_COMBI, RADIO_BLOCK_TYPE)
        out.append((name, data, fields))
    out += [("mEv_calendar", calendar, calendar_fields), ("mEvMN_layout", layout_rows, layout_fields)]
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models
    anime = radio_anime_data()
    out = [(name, *anime) if name == "l_anime_data" else (name, data, fields) for name, data, fields in out]
    return with_draw_rows(out, [npc_id for npc_id, _ in RADIO_EXERCISERS + (RADIO_MAYOR,)])


# The player's exercise moves (body animations 144-155), in frames: a move
# played once must end for the next to start.
RADIO_ANIME_FRAMES = {index: 60 for index in range(144, 156)}


def radio_anime_data():
    """l_anime_data with the exercise moves' frame counts beside the others'."""
    saved = dict(PLAYER_ANIME_FRAMES)
    try:
        PLAYER_ANIME_FRAMES.update(RADIO_ANIME_FRAMES)
        return player_anime_data()
    finally:
        PLAYER_ANIME_FRAMES.clear()
        PLAYER_ANIME_FRAMES.update(saved)


def turnips_objects(objs):
    return event_npc_objects(objs, TURNIP_EVENT, TURNIP_SELLER_ID, TURNIP_SELLER_BLOCK, TURNIP_SELLER_UNIT)


def turnip_offer(text):
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    out = text + code("SET_CONTINUE", *u16(TURNIP_BYE))
    for c in TURNIP_CHOICES:
        out += code("CHOICE_ADD", *u16(c))
    return out + code("CHOICE", 4, 9) + code("CONTINUE")


def turnips_messages():
    code = make_msg_archive.code
    texts = continue_messages()
    texts[1789] = turnip_offer(b"Turnips! How many?")
    texts[1816] = turnip_offer(b"Back for turnips?")
    texts[TURNIP_BYE] = b"See you next Sunday." + code("END")
    for n, line in ((1807, b"Your pockets are full."), (1808, b"Not enough money."),
                    (1814, b"No room for more."), (1815, b"You cannot pay that.")):
        texts[n] = line + code("END")
    # Bought: the hand-over is reached (order (4, 1) = 2), then she offers more.
    texts[1809] = turnip_offer(b"Here you are." + code("ORDER", 4, 1, 0, 2) + b" More?")
    return texts


def turnips_choices():
    return dict(zip(TURNIP_CHOICES, (b"10 turnips", b"50 turnips", b"100 turnips", b"No thanks")))


# ---- the castaway on the beach (stage "castaway") -----------------------------
# The continue disc whose town makes the title demo's controllers, with the
# event manager's table naming the castaway (the weekly visitor, whom the
# script's SPEVENT 68 brings) lying in ANNA's block south-east of her door,
# one piece in the visitors' furniture list for his gift, and his lines:
# lying he mumbles or stirs, risen he speaks first and offers the gift,
# thanks her, and afterwards only chats.
CASTAWAY_EVENT = 68
CASTAWAY_ID = 0xD064
CASTAWAY_GIFT = 0x1004


# His animations' frame counts (last frame, repeats): lying and its talk
# loop, getting up plays once, so that he rises when it ends.
CASTAWAY_ANIMES = {118: (30, 0), 119: (16, 1), 120: (16, 1)}


def castaway_objects(objs):
    kept = [(name, data, fields) for name, data, fields in
            event_npc_objects(objs, CASTAWAY_EVENT, CASTAWAY_ID, TURNIP_SELLER_BLOCK, TURNIP_SELLER_UNIT)
            if name not in ("mEv_calendar", "aNPC_disc_anime_table")]
    rows = [CASTAWAY_ANIMES.get(n, NEW_GAME_ANIMES.get(n, (0, 0))) for n in range(NPC_ANIME_NUM)]
    anime = b"".join(struct.pack(">hH", *r) for r in rows)
    gifts = struct.pack(">21H", CASTAWAY_GIFT, *([0] * 20))
    return kept + [("mSP_ftr_list_visitor", gifts, [(0, len(gifts), HALF)]),
                   ("aNPC_disc_anime_table", anime, [(0, len(anime), HALF)])]


def castaway_messages():
    code = make_msg_archive.code
    texts = continue_messages()
    texts[9208] = b"Ugh... water..." + code("END")
    for n in range(9209, 9214):
        texts[n] = b"Mmm... zzz..." + code("END")
    for n in range(9214, 9220):
        texts[n] = b"You saved me! Thanks!" + code("CONTINUE")
    texts[9220] = b"Take this, please." + code("CONTINUE")
    texts[9221] = b"I still owe you this." + code("CONTINUE")
    texts[9222] = b"A small thanks." + code("END")
    texts[9223] = b"Now we are even." + code("END")
    texts[9224] = b"Your pockets are full." + code("END")
    texts[9225] = b"Still no room, huh?" + code("END")
    for n in range(9226, 9232):
        texts[n] = b"Nice town you have." + code("END")
    return texts


# ---- the night ghost (stage "ghost") -------------------------------------------
# The continue disc whose town makes the title demo's controllers, with the
# event manager's table placing the ghost in ANNA's block south-east of her
# door on his night (the script's EVENT 114 puts it on today's list; the
# calendar gives his hours and no date), a
# draw row for him and his lines: the greeting, the goodbye when she walks
# off, the request for his lights, the 4:00 farewell and his talk after the
# request.
GHOST_EVENT = 114
GHOST_ID = 0xD06F


GHOST_HOURS = 0x0000001F  # 0:00 to 4:59: at 4:00 he takes his leave himself


def ghost_calendar():
    """mEv_calendar whose ghost row names his hours and no date of its own."""
    data = bytearray(CALENDAR_ROW * CALENDAR_ROWS)
    at = CALENDAR_ROW * GHOST_EVENT
    struct.pack_into(">BBBBIIBBbBbb2x", data, at, 0, 0, 0, 0, GHOST_HOURS, 0, 0, 0, -1, 0, -1, 0)
    return bytes(data), [(at, 4, RAW), (at + 4, 8, WORD), (at + 12, 8, RAW)]


def ghost_objects(objs):
    return [(name, data, fields) for name, data, fields in
            event_npc_objects(objs, GHOST_EVENT, GHOST_ID, TURNIP_SELLER_BLOCK, TURNIP_SELLER_UNIT)
            if name != "mEv_calendar"] + [("mEv_calendar", *ghost_calendar())]


def ghost_messages():
    code = make_msg_archive.code
    texts = continue_messages()
    for n in range(11987, 11992):
        texts[n] = b"Boo! Oh, a visitor." + code("END")
    for n in range(11992, 11997):
        texts[n] = b"Going already?" + code("END")
    for n in range(11997, 12002):
        texts[n] = b"Dawn is near. Farewell!" + code("END")
    for n in range(12002, 12007):
        texts[n] = b"I lost five lights. Find them?" + code("END")
    for n in range(12007, 12012):
        texts[n] = b"Any lights yet?" + code("END")
    return texts


# ---- the fortune teller in her wagon (stage "fortune") -------------------------
# The continue disc whose town makes the title demo's controllers (the event
# manager among them, which puts the wagon on her visit's site by the
# program's own table), a draw row for her, and the wagon's inside (scene
# 18): the player by its door, the indoor NPC control and the fortune
# teller a little north of her, facing her. Her lines: the offer with its
# two answers, the answers (the accepted one marks the order the telling
# waits for), the six tellings, the reminders and "told already".
GYPSY_EVENT = 77
GYPSY_ID = 0xD00C
GYPSY_PROFILE = 70
WAGON_PLAYER_PLACE = (160, 0, 300)
# She stands 20 east of where the list puts her, north-west of the door:
# the talk shows her beside the player, not behind her.
WAGON_GYPSY_PLACE = (40, 0, 220)
GYPSY_CHOICES = (710, 711)


def wagon_objects():
    player = struct.pack(">I", 1) + actor_record(PLAYER_PROFILE, WAGON_PLAYER_PLACE, (0, -0x8000, 0))
    names = [HOUSE_NPC_CONTROL_PROFILE]
    controls = struct.pack(">I32h", len(names), *(names + [0] * (32 - len(names))))
    actors = (struct.pack(">I", 1) + actor_record(GYPSY_PROFILE, WAGON_GYPSY_PLACE) +
              bytes(16 * (ACTOR_LIST_RECORDS - 1)))
    return [("buggy_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]),
            ("buggy_ctrl_actor", controls, [(0, 4, WORD), (4, 64, HALF)]),
            ("buggy_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)])]


def fortune_objects(objs):
    kept = [(name, data, fields) for name, data, fields in
            event_npc_objects(objs, GYPSY_EVENT, GYPSY_ID, TURNIP_SELLER_BLOCK, TURNIP_SELLER_UNIT)
            if name not in ("mEv_calendar", "mEvMN_layout")]
    return kept + wagon_objects()


def fortune_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    texts[2416] = (b"Your fortune? 50 bells." + code("SET_CONTINUE", *u16(2417)) +
                   code("CHOICE_ADD", *u16(GYPSY_CHOICES[0])) + code("CHOICE_ADD", *u16(GYPSY_CHOICES[1])) +
                   code("CHOICE", 4, 9) + code("CONTINUE"))
    texts[2417] = b"Another time, then." + code("END")
    texts[2418] = b"You lack the coins." + code("END")
    texts[2419] = b"Let me see..." + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    for n in range(2420, 2426):
        texts[n] = b"The cards speak." + code("END")
    texts[2427] = b"You know your fate." + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
    for n in range(2428, 2433):
        texts[n] = b"It holds, dear." + code("END")
    texts[2434] = b"Enough for today." + code("END")
    return texts


def fortune_choices():
    return dict(zip(GYPSY_CHOICES, (b"Tell me", b"No")))


# ---- Halloween (stage "halloween") ---------------------------------------------
# The continue disc whose town makes the title demo's controllers (the event
# manager among them, whose own table brings the first five villagers out
# in costume), Halloween on the calendar (31 October, 18:00 to midnight),
# draw rows for the costumes and their lines by looks (0 and 1 in the test
# town): the demand, the question with its two answers, the candy's
# thanks (the hand-over inside it), the refusal before the trick, the
# trick's laugh and the plain talk afterwards.
HALLOWEEN_EVENT = 49
HALLOWEEN_IDS = [0xD020 + i for i in range(5)]
HALLOWEEN_HOURS = 0x00FC0000  # 18:00 to 23:59
HALLOWEEN_CHOICES = (720, 721)


def halloween_calendar():
    data = bytearray(CALENDAR_ROW * CALENDAR_ROWS)
    at = CALENDAR_ROW * HALLOWEEN_EVENT
    struct.pack_into(">BBBBIIBBbBbb2x", data, at, 1, 10, 31, 0, HALLOWEEN_HOURS, 0, 0, 0, -1, 0, -1, 0)
    return bytes(data), [(at, 4, RAW), (at + 4, 8, WORD), (at + 12, 8, RAW)]


def halloween_objects(objs):
    out = [(name, control_list(), [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
           else (name, data, fields) for name, data, fields in continue_town_objects(objs)]
    out += [("mEv_calendar", *halloween_calendar())]
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models
    return with_people(with_draw_rows(out, HALLOWEEN_IDS))


def halloween_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    texts[2442] = b"Trick or treat!" + code("CONTINUE")
    for looks in range(6):
        base = 6 * looks
        texts[2443 + base] = (b"A treat for me?" + code("ORDER", 4, 9, *u16(1)) +
                              code("SET_CONTINUE", *u16(2444 + base)) +
                              code("CHOICE_ADD", *u16(HALLOWEEN_CHOICES[0])) +
                              code("CHOICE_ADD", *u16(HALLOWEEN_CHOICES[1])) + code("CHOICE", 4, 9) +
                              code("CONTINUE"))
        texts[2444 + base] = b"No treat? A trick!" + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
        texts[2445 + base] = b"Hee hee hee!" + code("END")
        texts[2446 + base] = b"That is no treat!" + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")
        # The visitor takes the candy she holds out (the take code 3).
        texts[2447 + base] = b"Candy! Yum!" + code("ORDER", 4, 1, *u16(3)) + b" Thanks!" + code("END")
        texts[2448 + base] = b"Not this, here." + code("ORDER", 4, 1, *u16(2)) + code("CONTINUE")
        texts[2479 + looks] = b"Happy Halloween!" + code("END")
    return texts


def halloween_choices():
    return dict(zip(HALLOWEEN_CHOICES, (b"Give", b"No")))


# ---- the present visitor (stage "present") -------------------------------------
# The continue disc whose town makes the title demo's controllers (the
# hand-over item among them), draw rows for the present visitor and the
# mayor whose looks it wears, and the visitor's lines for the fish reward:
# the first time and after, each reaching the hand-over.
PRESENT_NPC_ID = 0xD073
PRESENT_LOOKS_ID = 0xD06E


def present_objects(objs):
    out = [(name, control_list(), [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
           else (name, data, fields) for name, data, fields in continue_town_objects(objs)]
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models
    return with_people(with_draw_rows(out, [PRESENT_NPC_ID, PRESENT_LOOKS_ID]))


def present_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    for n in (12739, 12743):
        texts[n] = b"Every fish! Take this." + code("ORDER", 4, 1, *u16(2)) + b" Enjoy it!" + code("END")
    texts[12703] = b"Hello there." + code("END")
    return texts


# ---- the evening shows over the pool (stage "fireworks") ------------------------
# The harvest disc's town (card A's harvest_town: the block east of ANNA's
# door is the event square, whose type has a pool) with the firework show
# and a meteor shower (calendar type METEOR_EVENT, which the event
# manager's effect rows name) on the calendar for the evening of the day
# the clock starts, the effect control among the town's controllers, the
# bursts' three models and the shooting star's streak: each two crossed
# upright panels in a colour of its own that nothing else on the disc has,
# which stay broad to the camera however the effect turns about the
# vertical.
FIREWORK_EVENT = 32
METEOR_EVENT = 33
SHOW_EVENING = (1 << 19) | (1 << 20) | (1 << 21)  # 19:00-21:59
FIREWORK_MODELS = ("ef_hanabi_b_00_modelT", "ef_hanabi_h_00_modelT", "ef_hanabi_y_00_modelT")
FIREWORK_COLOUR = (40, 250, 250)
# Half width and height of each panel in model units (a burst's scale grows
# to at most 0.08: 40 by 80 world units).
FIREWORK_PANEL = (500, 1000)
STAR_MODEL = "ef_nagare01_modelT"
STAR_COLOUR = (120, 255, 60)
STAR_PANEL = (2000, 4000)  # the streak's scale is 0.01: 20 by 40 world units
# The event manager's effect rows: (event, kind, killed at its end); -1 the
# harvest moon's row, -2 none.
EFFECT_ROWS = [(FIREWORK_EVENT, 43, 1), (-1, 65, 1), (METEOR_EVENT, 116, 0), (-2, 0, 0)]


def crossed_panels(name, panel, colour, z_up):
    """Two panels crossed along the model's upright axis: z for a burst
    (its matrix turns z up), y for the streak."""
    w, h = panel
    corners = [(-w, 0, 0), (w, 0, 0), (w, 0, h), (-w, 0, h), (0, -w, 0), (0, w, 0), (0, w, h), (0, -w, h)]
    if not z_up:
        corners = [(x, z, y) for x, y, z in corners]
    vertices = b"".join(disc_models.vertex(*c) for c in corners)
    vertices += bytes(16 * EFFECT_MODEL_VERTICES - len(vertices))
    commands = [disc_models.load_vertices(0, len(corners)), disc_models.PIPE_SYNC, TEXTURE_OFF,
                disc_models.combine_prim(), OPAQUE_SURFACE, GEOMETRY_PLAIN, disc_models.set_prim(colour),
                disc_models.tri2(0, 1, 2, 0, 2, 3), disc_models.tri2(4, 5, 6, 4, 6, 7), disc_models.END]
    commands += [(0, 0)] * (MODEL_COMMANDS - len(commands))
    data = b"".join(disc_models.gfx(*c) for c in commands)
    return [(name, data, [(0, 8, WORD), (16, len(data) - 16, WORD)]),
            (name + "_v", vertices, [(0, len(vertices), VERTEX)])]


def evening_calendar():
    """mEv_calendar with the two shows' rows only: 1 November, evening."""
    data = bytearray(CALENDAR_ROW * CALENDAR_ROWS)
    fields = []
    for event in (FIREWORK_EVENT, METEOR_EVENT):
        at = CALENDAR_ROW * event
        struct.pack_into(">BBBBIIBBbBbb2x", data, at, 1, 11, 1, 0, SHOW_EVENING, 0, 0, 0, -1, 0, -1, 0)
        fields += [(at, 4, RAW), (at + 4, 8, WORD), (at + 12, 8, RAW)]
    return bytes(data), fields


def effect_rows():
    data = b"".join(struct.pack(">hhB3x", *row) for row in EFFECT_ROWS)
    fields = []
    for i in range(len(EFFECT_ROWS)):
        fields += [(8 * i, 4, HALF), (8 * i + 4, 4, RAW)]
    return data, fields


def fireworks_objects(objs):
    calendar, calendar_fields = evening_calendar()
    out = [(name, calendar, calendar_fields) if name == "mEv_calendar" else (name, data, fields)
           for name, data, fields in harvest_objects(objs)]
    controls = [o for o in out if o[0] == "test_fd_npc_land_ctrl_actor"]
    out = [o for o in out if o[0] != "test_fd_npc_land_ctrl_actor"] + with_town_effects(controls)
    rows, rows_fields = effect_rows()
    out.append(("mEvMN_effect_rows", rows, rows_fields))
    for name in FIREWORK_MODELS:
        out += crossed_panels(name, FIREWORK_PANEL, FIREWORK_COLOUR, True)
    return out + crossed_panels(STAR_MODEL, STAR_PANEL, STAR_COLOUR, False)


# ---- the chief at his event (stage "chief_marks") ----------------------------
# The continue disc's town with the village chief's event on today's list
# and the event manager placing the chief (npc 0xD074) south-east of ANNA's
# door. His lines for that event (his event number 1: messages from
# CHIEF_EVENT_MSG): the greeting of a day not yet marked on her calendar,
# the one of a day marked there, the pockets-full line that ends a talk
# without his keepsake, and the line he hands it over with.
CHIEF_EVENT = 94
CHIEF_EVENT_ID = 0xD074
CHIEF_EVENT_MSG = 12928 + 10 * 1
CHIEF_EVENT_UNIT = (8, 8)
# His keepsake of the event (index 1), and its line.
CHIEF_KEEPSAKE, CHIEF_EVENT_INDEX = 0x30C0, 1
CHIEF_KEEPSAKE_LINE = b"Here, a keepsake."


def chief_marks_objects(objs):
    return event_npc_objects(objs, CHIEF_EVENT, CHIEF_EVENT_ID, TURNIP_SELLER_BLOCK, CHIEF_EVENT_UNIT)


def chief_marks_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    texts.update({
        CHIEF_EVENT_MSG + 0: b"A fine day for the fair!" + code("CONTINUE"),
        CHIEF_EVENT_MSG + 1: b"The fair is on your calendar!" + code("CONTINUE"),
        CHIEF_EVENT_MSG + 2: b"Your pockets are full, though." + code("END"),
        # The hand-over's order: the keepsake goes to her as this line shows.
        CHIEF_EVENT_MSG + 3: code("ORDER", 4, 1, *u16(2)) + CHIEF_KEEPSAKE_LINE + code("END"),
    })
    return texts


# ---- the shrine's reward: the summoning light (stage "shrine") -----------------
# The town on card A (make_card_fixture.py's shrine_town: the shrine north-east
# of ANNA's door, every block good for 15 days) with the title demo's
# controllers (the structure manager makes the shrine) and the effect
# control; the shrine's talk: its menu (the rating first), the rating that
# calls the reward visitor, and the visitor's line; a draw row for the
# visitor; the summoning light's sphere: two crossed upright panels in a
# colour nothing else on the disc has.
SHRINE_VISITOR_ID = 0xD08E
SHRINE_MENU, SHRINE_REWARD, SHRINE_VISITOR_TALK = 4388, 11344, 11345
SHRINE_CHOICES = (700, 701)
SPHERE_MODEL = "ef_sphere_light_model"
SPHERE_COLOUR = (170, 0, 255)
# The sphere's scale grows to 0.00575: the panels stand 23 by 46 world units.
SPHERE_PANEL = (4000, 8000)


def shrine_objects(objs):
    out = [(name, control_list(), [(0, 4, WORD), (4, 64, HALF)]) if name == "test_fd_npc_land_ctrl_actor"
           else (name, data, fields) for name, data, fields in continue_town_objects(objs)]
    controls = [o for o in out if o[0] == "test_fd_npc_land_ctrl_actor"]
    out = [o for o in out if o[0] != "test_fd_npc_land_ctrl_actor"] + with_town_effects(controls)
    models = new_game_model_objects()
    out = [o for o in out if o[0] not in {name for name, _, _ in models}] + models
    return with_draw_rows(out, [SHRINE_VISITOR_ID]) + crossed_panels(SPHERE_MODEL, SPHERE_PANEL, SPHERE_COLOUR, False)


def shrine_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    texts = continue_messages()
    texts[SHRINE_MENU] = (b"The shrine listens." + code("CHOICE_ADD", *u16(SHRINE_CHOICES[0])) +
                          code("CHOICE_ADD", *u16(SHRINE_CHOICES[1])) + code("CHOICE", 255, 0) + code("CONTINUE"))
    texts[SHRINE_REWARD] = b"Your town shines! Someone comes." + code("END")
    texts[SHRINE_VISITOR_TALK] = b"Take this golden axe." + code("END")
    return texts


def shrine_choices():
    return dict(zip(SHRINE_CHOICES, (b"My town?", b"Cards")))
