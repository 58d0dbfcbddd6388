"""The demo's disc (tools/setup_demo.py, `make demo`, stage "demo"): the town
disc with the rooms a player of the demo town walks into beside it, the
tailor's (its counter sister) and the museum's hall (its curator), each as
its own disc has it, and the lines the clerks, villagers and hosts of those
rooms ask for on the demo's walks (the shop's purchases and sales, the post
office, the museum, the tailor's)."""
import re
import struct

import make_msg_archive

from .relocation import FixtureError
from .events import sights_objects
from .buildings import (POST_BYE, POST_CHOICES, POST_DEPOSIT, POST_GREETING, POST_TEXTS, TAILOR_BYE, TAILOR_LINK,
                        TAILOR_MENU, TAILOR_MENU_AGAIN, TAILOR_MENU_CHOICES,
                        TAILOR_NO_HANDHELD, TAILOR_TEXTS, tailor_choices, tailor_layout_file, tailor_messages,
                        town_choices, town_disc_messages, town_files, town_layout_file, town_objects, town_strings)
from .museum import (CURATOR_QUESTION, CURATOR_SHOW, CURATOR_TEXTS, aquarium_layout_file, curator_choices,
                     curator_messages)
from .people import with_npc_models
from .rooms import layout_file

DRAW_TABLE = "aNPC_disc_draw_table"
DRAW_ROW = 8


def _by_name(objs):
    out = {}
    for name, data, fields in objs:
        out[name] = (data, fields)
    return out


def _draw_rows(data):
    return [data[i:i + DRAW_ROW] for i in range(0, len(data), DRAW_ROW) if data[i:i + DRAW_ROW] != bytes(DRAW_ROW)]


def merged_objects(first, others):
    """The objects of `first` with what each of `others` adds to its own
    base: others are (objects, the objects they were made from). An object
    a part adds is taken; one it changes has its changed bytes laid over
    the first's (a byte both change differently is an error); the draw
    table takes the rows of all; the combination count the larger."""
    out = list(first)
    at = {name: i for i, (name, _, _) in enumerate(out)}
    for objs, base in others:
        ref = _by_name(base)
        for name, data, fields in objs:
            if name not in at:
                at[name] = len(out)
                out.append((name, data, fields))
                continue
            if name in ref and ref[name][0] == data:
                continue
            _, have, have_fields = out[at[name]]
            if name == DRAW_TABLE:
                rows = _draw_rows(have)
                rows += [r for r in _draw_rows(data) if r not in rows]
                size = len(have) // DRAW_ROW
                if len(rows) > size:
                    raise FixtureError("the demo's villagers need %d draw rows of %d" % (len(rows), size))
                merged = b"".join(rows) + bytes(DRAW_ROW * (size - len(rows)))
            elif name == "data_combi_table_number":
                merged = max(have, data, key=lambda d: struct.unpack(">I", d)[0])
            else:
                old = ref[name][0] if name in ref else None
                if old is None or len(old) != len(data) or len(have) != len(data):
                    raise FixtureError("%s: two discs' parts of another size" % name)
                merged = bytearray(have)
                for i, (was, now) in enumerate(zip(old, data)):
                    if was == now:
                        continue
                    if merged[i] not in (was, now):
                        raise FixtureError("%s: two discs' parts change byte %d apart" % (name, i))
                    merged[i] = now
                merged = bytes(merged)
            out[at[name]] = (name, merged, have_fields)
    return out


def demo_objects(objs, town, tailor, curator):
    """The town disc's objects (`town`, what the town variant makes of the
    base) with the tailor's room and the museum's hall and curator, as the
    tailor's and the curator's discs make them of the same base."""
    return merged_objects(town(objs), [(tailor(objs), with_npc_models(town_objects)(objs)),
                                       (curator(objs), with_npc_models(sights_objects)(objs))])


def _merged(*dicts):
    out = {}
    for d in dicts:
        for key, value in d.items():
            if key in out and out[key] != value:
                raise FixtureError("the demo's discs give %d two texts" % key)
            out[key] = value
    return out


def demo_choices():
    return _merged(town_choices(), tailor_choices(), curator_choices(), SHOP_QUESTION_CHOICES, SHOP_SELL_CHOICES,
                   SHOP_MORE_CHOICES, DEMO_CHOICES)


def demo_layout_file():
    """The town disc's layouts with the tailor's room's and the museum's."""
    plain = layout_file()
    museum = aquarium_layout_file()
    if not museum.startswith(plain):
        raise FixtureError("the museum's layouts do not follow the plain ones")
    return tailor_layout_file() + museum[len(plain):]


def demo_files(res, extra):
    return town_files(res, extra)


def demo_strings():
    return _merged(town_strings(), DEMO_STRINGS)


# ---- the lines of the demo's walks ---------------------------------------------
# The shop's clerk numbers his lines from 4219 (line n is 4219 + n, 100 and
# on from 11183). After a purchase he thanks her in the item's own line (101
# the net, 100 a shovel, 102 an axe, 103 a rod, 104 the umbrella). At the
# counter he asks what he can do (23; its answers write order (4, 9)):
# "Sell" says so (26) and opens her pockets; for the item she shows he
# names his price (27, the sum in free string 2) and takes it ("Sell it")
# with his thanks (38), which leads on to "anything else?" (28); "No" and
# his goodbye (21) end the talk, as "Nothing" does (24).
SHOP_LINE = 4219
SHOP_ITEM_THANKS = {11283: b"A fine shovel. Thank you!", 11284: b"A good net! Thank you!",
                    11285: b"A sharp axe. Thank you!", 11286: b"A good rod. Thank you!",
                    11287: b"A nice umbrella. Thank you!"}
SHOP_QUESTION, SHOP_SELL_ASK, SHOP_SELL_OFFER, SHOP_SELL_THANKS = (SHOP_LINE + n for n in (23, 26, 27, 38))
SHOP_ANYTHING_ELSE, SHOP_ANYTHING_MORE, SHOP_COME_AGAIN, SHOP_NOTHING = (SHOP_LINE + n for n in (28, 29, 21, 24))
SHOP_QUESTION_CHOICES = {760: b"Sell", 761: b"Order", 762: b"Turnips", 763: b"Projects", 764: b"Passwords",
                         765: b"Nothing"}
SHOP_SELL_CHOICES = {766: b"Sell it", 767: b"Keep it"}
SHOP_MORE_CHOICES = {768: b"Yes", 769: b"No"}
COUNTER_TEXTS = {
    SHOP_QUESTION: b"What can I do for you?",
    SHOP_SELL_ASK: b"What will you sell?",
    SHOP_SELL_OFFER: b"I can pay PRICE bells.",
    SHOP_SELL_THANKS: b"Thank you!",
    SHOP_ANYTHING_ELSE: b"Anything else to sell?",
    SHOP_ANYTHING_MORE: b"Anything more?",
    SHOP_COME_AGAIN: b"Come again!",
    SHOP_NOTHING: b"Take your time.",
}


def shop_counter_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16

    def asking(text, choices):
        return (text + b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(choices)) + code("CHOICE", 4, 9) +
                code("CONTINUE"))
    before, after = COUNTER_TEXTS[SHOP_SELL_OFFER].split(b"PRICE")
    end = code("END")
    texts = {n: line + end for n, line in SHOP_ITEM_THANKS.items()}
    texts.update({
        SHOP_QUESTION: asking(COUNTER_TEXTS[SHOP_QUESTION], SHOP_QUESTION_CHOICES),
        SHOP_SELL_ASK: COUNTER_TEXTS[SHOP_SELL_ASK] + code("ORDER", 4, 9, *u16(1)) + code("CONTINUE"),
        SHOP_SELL_OFFER: asking(before + code("FREE_STR", 2) + after, SHOP_SELL_CHOICES),
        SHOP_SELL_THANKS: (COUNTER_TEXTS[SHOP_SELL_THANKS] + code("SET_CONTINUE", *u16(SHOP_ANYTHING_ELSE)) +
                           code("ORDER", 4, 9, *u16(1)) + code("CONTINUE")),
        SHOP_ANYTHING_ELSE: asking(COUNTER_TEXTS[SHOP_ANYTHING_ELSE], SHOP_MORE_CHOICES),
        SHOP_ANYTHING_MORE: asking(COUNTER_TEXTS[SHOP_ANYTHING_MORE], SHOP_MORE_CHOICES),
        SHOP_COME_AGAIN: COUNTER_TEXTS[SHOP_COME_AGAIN] + end,
        SHOP_NOTHING: COUNTER_TEXTS[SHOP_NOTHING] + end,
    })
    return texts


# The tailor's menu as the demo's disc has it: each answer goes on to its
# own line (below), the link's question of the tailor's disc where the talk
# chooses the line itself, and "Nothing" to her goodbye. The menu writes
# its answer to order (4, 8), beside the sister's own signal at (4, 9),
# which she clears before the window goes on; the next message jumps by it.
ANSWER_ROW, ANSWER_COL = 4, 8
TAILOR_BY_ANSWER = 12297


def tailor_menu(text):
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    return (_fill(text) + code("ORDER", 4, 9, *u16(1)) +
            b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(TAILOR_MENU_CHOICES)) +
            code("SET_CONTINUE", *u16(TAILOR_BY_ANSWER)) + code("CHOICE", ANSWER_ROW, ANSWER_COL) +
            code("CONTINUE"))


def tailor_menu_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    # Design asks first, Story offers the retelling; Card, Fashion and Link
    # go on as the talk says (the link's question for the text's part).
    answers = [TAILOR_DESIGN_ASK, TAILOR_LINK, TAILOR_LINK, TAILOR_RETELL_ASK, TAILOR_LINK, TAILOR_BYE]
    texts = {n: tailor_menu(TAILOR_TEXTS[TAILOR_MENU]) for n in (TAILOR_MENU, TAILOR_MENU_AGAIN)}
    texts[TAILOR_NO_HANDHELD] = tailor_menu(TAILOR_TEXTS[TAILOR_NO_HANDHELD])
    texts[TAILOR_BY_ANSWER] = (code("ANSWER_JUMP", ANSWER_ROW, ANSWER_COL,
                                    *[b for n in answers for b in u16(n)]) + code("END"))
    return texts


# The post office's clerk as the demo's disc has him: every answer of his
# greeting goes on to the message the town's disc gives all of them (the
# deposit's question) but "Nothing", which goes on to his goodbye. As at the
# tailor's, the answer is written to order (4, 8) and his own signal at
# (4, 9) is set as the question shows.
POST_BY_ANSWER = 2298


def post_menu_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    answers = [POST_DEPOSIT] * (len(POST_CHOICES) - 1) + [POST_BYE] + [0xFFFF] * (6 - len(POST_CHOICES))
    return {
        POST_GREETING: (POST_TEXTS[POST_GREETING] + code("SET_CONTINUE", *u16(POST_BY_ANSWER)) +
                        code("ORDER", 4, 9, *u16(1)) +
                        b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(POST_CHOICES)) +
                        code("CHOICE", ANSWER_ROW, ANSWER_COL) + code("CONTINUE")),
        POST_BY_ANSWER: code("ANSWER_JUMP", ANSWER_ROW, ANSWER_COL, *[b for n in answers for b in u16(n)]) + code("END"),
    }


# ---- every other answer of the demo's menus ---------------------------------------
# Each answer of the clerks' menus goes on to lines of its own, as the clerks'
# talks choose them, and each way back leads to the menu again or to a line
# that ends the talk. The choice strings and texts the demo's disc adds:
DEMO_CHOICES = {
    770: b"Order it", 771: b"Not now", 772: b"Build one", 773: b"Remove one", 774: b"Never mind",
    775: b"Make one", 776: b"Enter one", 777: b"That's right", 778: b"Change it", 779: b"Make it",
    780: b"Try again", 781: b"Shirt", 782: b"Dress", 783: b"Other", 784: b"Yes", 785: b"No",
}
# The string archive's lines the talks put into the window: the tailor's
# mannequins (1740 - design), the monument menus' row and column words and
# the monuments' names (1932 + monument).
DEMO_STRINGS = {1737: b"the fourth mannequin", 1738: b"the third mannequin", 1739: b"the second mannequin",
                1740: b"the first mannequin", 1881: b" row", 1882: b" column"}
DEMO_STRINGS.update({1932 + n: b"Monument %d" % (n + 1) for n in range(15)})


def _fill(text, **codes):
    """A line's text: each "\\n" the window's line break, each NAME given
    in `codes` the code bytes given for it (a slot's string, a number)."""
    out = b""
    for part in re.split(b"(" + b"|".join(re.escape(k.encode()) for k in codes) + b")", text) if codes else [text]:
        out += codes[part.decode()] if part.decode() in codes else part.replace(b"\n", make_msg_archive.code("LINE"))
    return out


def _asking(text, choices, then=None, row=4, col=9, signal=False, **codes):
    """A line ending in a question: its choices write the answer at (row,
    col) (row 255: nowhere); `then` the line after it."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    return (_fill(text, **codes) + (code("ORDER", 4, 9, *u16(1)) if signal else b"") +
            b"".join(code("CHOICE_ADD", *u16(n)) for n in choices) +
            (code("SET_CONTINUE", *u16(then)) if then is not None else b"") + code("CHOICE", row, col) +
            code("CONTINUE"))


def _jump(answers):
    """A line of no text that goes on at the line of the answer written at
    (ANSWER_ROW, ANSWER_COL)."""
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    answers = list(answers) + [0xFFFF] * (6 - len(answers))
    return code("ANSWER_JUMP", ANSWER_ROW, ANSWER_COL, *[b for n in answers for b in u16(n)]) + code("END")


def _signalled(text, end="CONTINUE", **codes):
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    return _fill(text, **codes) + code("ORDER", 4, 9, *u16(1)) + code(end)


def _ending(text, **codes):
    return _fill(text, **codes) + make_msg_archive.code("END")


# The counter: the clerk's lines of the order, turnip, projects and password
# answers (his numbers from SHOP_LINE, 300 and on from 15570, 400 and on
# from 2470). Order: the catalogue opens after 43; nothing picked (46), a
# pick he cannot order (45), his price (44: the item in item string 1, the
# price in free string 3) with "Order it" (47, or 48 short of money) and
# "Not now" (46), and a full order list (49) all ask the question again.
# Turnips: the Sunday line (36) or the day's price (25, free string 1).
# Projects (403): building (406 which monument, the rows and columns the
# talk lists, 409 or 410 the place with its price, then the talk ends),
# no room (404, the removal menu the talk lists), an order pending (405),
# removing (412 none, 413 which, 414 kept, 415 removed), nothing chosen
# (417), short of money (408). Passwords (50): making one (300 nothing to
# make it for, 301 the address entry, 302 her own town, 303 the address
# read back, 305 no item picked, 306 the item read back, 308 no address),
# entering one (312 the entry opens, 311 full pockets, 313 wrong, 314 not
# typed to the end, 324 someone else's, 323 three today), nothing chosen
# (417).
def shop_clerk_no(n):
    if n < 100:
        return SHOP_LINE + n
    if n < 400:
        return 15570 + n
    return 2470 + n


SHOP_ORDER_LINES = {43: b"From the catalogue?", 44: b"ITEM for\nPRICE bells.\nOrder it?",
                    45: b"I cannot order\nthat one.", 46: b"Nothing, then.", 47: b"I will order it!",
                    48: b"You are short\nof bells.", 49: b"Your order list\nis full."}
SHOP_TURNIP_LINES = {36: b"No turnips\non Sundays.", 25: b"Turnips sell for\nPRICE bells today."}
SHOP_PROJECT_LINES = {403: b"A town project?", 404: b"No room is left.\nRemove one?",
                      405: b"One is on order\nalready.", 406: b"Which monument?", 408: b"You are short\nof bells.",
                      409: b"A plot in PLACE\nfor PRICE bells.\nBuild it?",
                      410: b"ITEM stands in\nPLACE. Replace it\nfor PRICE bells?",
                      412: b"There is nothing\nto remove.", 413: b"Which one goes?", 414: b"It stays, then.",
                      415: b"It is gone.", 417: b"Never mind, then."}
SHOP_PASSWORD_LINES = {50: b"Passwords?", 300: b"You have nothing\nto make one for.",
                       301: b"Who is it for?", 302: b"It must go to\nanother town.\nWho is it for?",
                       303: b"For TOWN\nand NAME?", 305: b"You picked nothing.",
                       306: b"For ITEM, then?", 308: b"Another time, then.",
                       311: b"Your pockets are full.", 312: b"Tell me the\npassword.",
                       313: b"That password\nis wrong.", 314: b"That was not\nall of it.",
                       321: b"Only for people\nof this town.", 323: b"No more today,\nsorry.",
                       324: b"It is for\nsomeone else."}
# Lines of the demo's disc between the clerk's own: the row question after
# the monument, the password made, the item question, and the jumps of the
# answers whose next line the talk leaves to the text.
SHOP_PROJECT_ROW, SHOP_PW_MADE, SHOP_PW_WHICH = 2891, 15930, 15931
SHOP_PW_ADDRESS_BY_ANSWER, SHOP_PW_ITEM_BY_ANSWER, SHOP_PW_RETRY_BY_ANSWER = 15932, 15933, 15934
SHOP_QUESTION_IDS = sorted(SHOP_QUESTION_CHOICES)


def shop_more_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    n = shop_clerk_no
    question = lambda text: _asking(text, SHOP_QUESTION_IDS)
    go_on = lambda text: _signalled(text)
    texts = {}
    texts[n(43)] = go_on(SHOP_ORDER_LINES[43])
    texts[n(44)] = _asking(SHOP_ORDER_LINES[44], [770, 771], ITEM=code("ITEM_STR_ART", 1), PRICE=code("FREE_STR", 3))
    for k in (45, 46, 47, 48, 49):
        texts[n(k)] = question(SHOP_ORDER_LINES[k])
    texts[n(36)] = _ending(SHOP_TURNIP_LINES[36])
    texts[n(25)] = _ending(SHOP_TURNIP_LINES[25], PRICE=code("FREE_STR", 1))
    texts[n(403)] = _asking(SHOP_PROJECT_LINES[403], [772, 773, 774])
    for k in (404, 413):
        # The choices are the talk's own (the monuments standing, then quit).
        texts[n(k)] = _asking(SHOP_PROJECT_LINES[k], [])
    texts[n(406)] = _asking(SHOP_PROJECT_LINES[406], [], then=SHOP_PROJECT_ROW)
    texts[SHOP_PROJECT_ROW] = _asking(b"Which row?", [])
    texts[n(407)] = _asking(b"Which column?", [])
    place = code("FREE_STR", 10) + b", " + code("FREE_STR", 11)
    for k in (409, 410):
        texts[n(k)] = _asking(SHOP_PROJECT_LINES[k], [784, 785], then=SHOP_PROJECT_DONE, ITEM=code("ITEM_STR_ART", 1),
                              PLACE=place, PRICE=code("FREE_STR", 9))
    texts[SHOP_PROJECT_DONE] = _ending(b"As you say.")
    texts[n(408)] = _ending(SHOP_PROJECT_LINES[408])
    for k in (405, 412, 414, 415, 417):
        texts[n(k)] = question(SHOP_PROJECT_LINES[k])
    texts[n(50)] = _asking(SHOP_PASSWORD_LINES[50], [775, 776, 774])
    for k in (300, 308, 311, 314, 321, 323):
        texts[n(k)] = question(SHOP_PASSWORD_LINES[k])
    for k in (301, 302, 312):
        texts[n(k)] = go_on(SHOP_PASSWORD_LINES[k])
    texts[n(303)] = _asking(SHOP_PASSWORD_LINES[303], [777, 778, 774], then=SHOP_PW_ADDRESS_BY_ANSWER, row=ANSWER_ROW,
                            col=ANSWER_COL, TOWN=code("FREE_STR", 6), NAME=code("FREE_STR", 7))
    texts[SHOP_PW_ADDRESS_BY_ANSWER] = _jump([SHOP_PW_WHICH, n(301), SHOP_ANYTHING_AGAIN])
    texts[SHOP_PW_WHICH] = go_on(b"Which item is\nit for?")
    texts[n(305)] = _asking(SHOP_PASSWORD_LINES[305], [780, 774], then=SHOP_PW_RETRY_BY_ANSWER, row=ANSWER_ROW,
                            col=ANSWER_COL)
    texts[SHOP_PW_RETRY_BY_ANSWER] = _jump([SHOP_PW_WHICH, SHOP_ANYTHING_AGAIN])
    texts[n(306)] = _asking(SHOP_PASSWORD_LINES[306], [779, 778, 774], then=SHOP_PW_ITEM_BY_ANSWER, row=ANSWER_ROW,
                            col=ANSWER_COL, ITEM=code("ITEM_STR_ART", 2))
    texts[SHOP_PW_ITEM_BY_ANSWER] = _jump([SHOP_PW_MADE, n(301), SHOP_ANYTHING_AGAIN])
    texts[SHOP_PW_MADE] = _ending(b"Your password:\nFIRST\nSECOND", FIRST=code("ITEM_STR", 3),
                                  SECOND=code("ITEM_STR", 4))
    for k in (313, 324):
        texts[n(k)] = _asking(SHOP_PASSWORD_LINES[k], [780, 774], then=SHOP_PW_RETYPE)
    texts[SHOP_PW_RETYPE] = _fill(b"Once more, then.") + code("CONTINUE")
    texts[SHOP_ANYTHING_AGAIN] = question(b"Anything else?")
    return texts


# The question again, where a password's answer leaves the talk to the text;
# the line before the entry opens again; the end of a monument's order.
SHOP_ANYTHING_AGAIN, SHOP_PW_RETYPE, SHOP_PROJECT_DONE = 15935, 15936, 2892


# The museum: the curator's question goes on by its answer: "Donate" to his
# "show me" line (the pockets open; closing them with nothing ends with
# 12131), "Ask" to his explanation (12127, whose "Yes" asks whether to
# donate, 12128), "Nothing" to the report of his halls.
CURATOR_BY_ANSWER, CURATOR_ASK_BY_ANSWER, CURATOR_DONATE_BY_ANSWER = 12119, 12124, 12125
CURATOR_ASK, CURATOR_DONATE_ASK, CURATOR_NOTHING_SHOWN = 12127, 12128, 12131
CURATOR_YES_NO = (213, 214)
CURATOR_MORE_TEXTS = {
    CURATOR_ASK: b"We keep fossils,\nart, fish and bugs.\nMore?",
    CURATOR_DONATE_ASK: b"Bring us what\nyou find.\nDonate now?",
    CURATOR_NOTHING_SHOWN: b"Nothing to show?\nAnother time.",
}


def curator_more_messages():
    report = 12120
    texts = {
        CURATOR_QUESTION: _asking(CURATOR_TEXTS[CURATOR_QUESTION], [210, 211, 212], then=CURATOR_BY_ANSWER,
                                  row=ANSWER_ROW, col=ANSWER_COL),
        CURATOR_BY_ANSWER: _jump([CURATOR_SHOW, CURATOR_ASK, report]),
        CURATOR_ASK: _asking(CURATOR_MORE_TEXTS[CURATOR_ASK], CURATOR_YES_NO, then=CURATOR_ASK_BY_ANSWER,
                             row=ANSWER_ROW, col=ANSWER_COL),
        CURATOR_ASK_BY_ANSWER: _jump([CURATOR_DONATE_ASK, report]),
        CURATOR_DONATE_ASK: _asking(CURATOR_MORE_TEXTS[CURATOR_DONATE_ASK], CURATOR_YES_NO,
                                    then=CURATOR_DONATE_BY_ANSWER, row=ANSWER_ROW, col=ANSWER_COL),
        CURATOR_DONATE_BY_ANSWER: _jump([CURATOR_SHOW, report]),
        CURATOR_NOTHING_SHOWN: _ending(CURATOR_MORE_TEXTS[CURATOR_NOTHING_SHOWN]),
    }
    return texts


# The tailor's: "Design" asks whether to make one (350 bells); "Yes" opens
# the needlework window, left without a choice (12265) or the design
# editor left unsaved (12265) back to the menu; saved, she asks its kind
# (12301), then its name (the line editor), then 12267 and the menu; short
# of money 12263. "Fashion" names the design in fashion (12249-12252, by
# how many villagers wear it) and then the umbrella (12253-12256). "Story":
# she offers her sister's story and retells it, the speaker turning from
# her to her sister and back at each line's signal.
TAILOR_DESIGN_ASK, TAILOR_DESIGN_BY_ANSWER, TAILOR_DESIGN_GO = 12257, 12258, 12259
TAILOR_DESIGN_NAME, TAILOR_RETELL_ASK, TAILOR_RETELL_BY_ANSWER = 12260, 12261, 12262
TAILOR_RETELL = (12283, 12284, 12286, 12287)
TAILOR_SHORT, TAILOR_DESIGN_BACK, TAILOR_DESIGN_DONE, TAILOR_DESIGN_KIND = 12263, 12265, 12267, 12301
TAILOR_FASHION = {12249: b"Many wear ITEM0\nfrom ITEM2!", 12250: b"Some wear ITEM0\nfrom ITEM2.",
                  12251: b"One wears ITEM0\nfrom ITEM2.", 12252: b"Nobody wears\nITEM0 from\nITEM2 yet."}
TAILOR_DESIGN_ASK_TEXT = b"A new design is\n350 bells.\nMake one?"
TAILOR_DESIGN_ASK_CHOICES = (784, 785)
TAILOR_UMBRELLA = {12253: b"Many hold ITEM1\nfrom ITEM3!", 12254: b"Some hold ITEM1\nfrom ITEM3.",
                   12255: b"One holds ITEM1\nfrom ITEM3.", 12256: b"Nobody holds\nITEM1 from\nITEM3 yet."}


def tailor_more_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16
    items = {"ITEM%d" % k: code("ITEM_STR", k) for k in range(4)}
    texts = {
        TAILOR_DESIGN_ASK: _asking(TAILOR_DESIGN_ASK_TEXT, TAILOR_DESIGN_ASK_CHOICES, then=TAILOR_DESIGN_BY_ANSWER,
                                   row=ANSWER_ROW, col=ANSWER_COL, signal=True),
        TAILOR_DESIGN_BY_ANSWER: _jump([TAILOR_DESIGN_GO, TAILOR_MENU_AGAIN]),
        TAILOR_DESIGN_GO: _signalled(b"Pick its place."),
        TAILOR_DESIGN_KIND: _asking(b"What is it?", [781, 782, 783], then=TAILOR_DESIGN_NAME, signal=True,
                                    row=255, col=0),
        TAILOR_DESIGN_NAME: _signalled(b"And its name?"),
        TAILOR_SHORT: tailor_menu(b"You are short of\n350 bells."),
        TAILOR_DESIGN_BACK: tailor_menu(b"Another time,\nthen."),
        TAILOR_DESIGN_DONE: tailor_menu(b"A fine design!"),
        TAILOR_RETELL_ASK: _asking(b"Shall I tell you\nmy sister's story?", [784, 785], then=TAILOR_RETELL_BY_ANSWER,
                                   row=ANSWER_ROW, col=ANSWER_COL, signal=True),
        TAILOR_RETELL_BY_ANSWER: _jump([TAILOR_RETELL[0], TAILOR_BYE]),
    }
    # Each line's signal at its start: the window names its speaker as it
    # shows (her, her sister, her again).
    lines = (b"She told it me\nlike this.", b"Once I sewed a\nsail for a ship.", b"And off it sailed,\nshe says.",
             b"That is all\nshe said.")
    for k, (n, line) in enumerate(zip(TAILOR_RETELL, lines)):
        after = (code("SET_CONTINUE", *u16(TAILOR_RETELL[k + 1])) + code("CONTINUE") if k + 1 < len(lines)
                 else code("END"))
        texts[n] = code("ORDER", 4, 9, *u16(1)) + _fill(line) + after
    for n, line in TAILOR_FASHION.items():
        texts[n] = _signalled(line, **items)
    for n, line in TAILOR_UMBRELLA.items():
        texts[n] = _ending(line, **items)
    return texts


# The post office: "Send mail" with nothing handed over asks whether to try
# again (2275).
POST_NOTHING_HANDED = 2275
POST_NOTHING_HANDED_TEXT = b"Nothing to send?\nTry again?"
POST_NOTHING_HANDED_CHOICES = (780, 774)


def post_more_messages():
    return {POST_NOTHING_HANDED: _asking(POST_NOTHING_HANDED_TEXT, POST_NOTHING_HANDED_CHOICES, then=POST_BYE, row=255,
                                         col=0)}


def demo_messages():
    texts = dict(curator_messages())
    texts.update(tailor_messages())
    texts.update(town_disc_messages())
    texts.update(shop_counter_messages())
    texts.update(tailor_menu_messages())
    texts.update(post_menu_messages())
    # The lines of the other answers are the demo's own: none stands in for
    # a line the discs it is made of already give, but for the curator's
    # question, which goes on by its answer here.
    more = {**shop_more_messages(), **curator_more_messages(), **tailor_more_messages(), **post_more_messages()}
    taken = sorted(n for n in more if n in texts and n != CURATOR_QUESTION)
    if taken:
        raise FixtureError("the demo's lines %s are the discs' already" % taken)
    texts.update(more)
    return texts
