"""The demo's disc (tools/setup_demo.py, `make demo`, stage "demo"): the town
disc with the rooms a player of the demo town walks into beside it, the
tailor's (its counter sister) and the museum's hall (its curator), each as
its own disc has it, and the lines the clerks, villagers and hosts of those
rooms ask for on the demo's walks (the shop's purchases and sales, the post
office, the museum, the tailor's)."""
import struct

import make_msg_archive

from .relocation import FixtureError
from .events import sights_objects
from .buildings import (POST_BYE, POST_CHOICES, POST_DEPOSIT, POST_GREETING, POST_TEXTS, TAILOR_BYE, TAILOR_LINK, TAILOR_MENU, TAILOR_MENU_AGAIN, TAILOR_MENU_CHOICES,
                        TAILOR_NO_HANDHELD, TAILOR_TEXTS, tailor_choices, tailor_layout_file, tailor_messages,
                        town_choices, town_disc_messages, town_files, town_layout_file, town_objects, town_strings)
from .museum import aquarium_layout_file, curator_choices, curator_messages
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
                   SHOP_MORE_CHOICES)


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
    return town_strings()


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
SHOP_QUESTION_CHOICES = {760: b"Sell", 761: b"Order", 762: b"Turnips", 763: b"Password", 764: b"Chat",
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


# The tailor's menu as the demo's disc has it: each answer goes on to the
# message the tailor's disc gives all of them (the link's question) but
# "Nothing", which goes on to her goodbye. The menu writes its answer to
# order (4, 8), beside the sister's own signal at (4, 9), which she clears
# before the window goes on; the next message jumps by it.
ANSWER_ROW, ANSWER_COL = 4, 8
TAILOR_BY_ANSWER = 12297


def tailor_menu_messages():
    code, u16 = make_msg_archive.code, make_msg_archive.u16

    def menu(text):
        return (text + code("ORDER", 4, 9, *u16(1)) +
                b"".join(code("CHOICE_ADD", *u16(n)) for n in sorted(TAILOR_MENU_CHOICES)) +
                code("SET_CONTINUE", *u16(TAILOR_BY_ANSWER)) + code("CHOICE", ANSWER_ROW, ANSWER_COL) +
                code("CONTINUE"))
    answers = [TAILOR_LINK] * (len(TAILOR_MENU_CHOICES) - 1) + [TAILOR_BYE]
    texts = {n: menu(TAILOR_TEXTS[TAILOR_MENU]) for n in (TAILOR_MENU, TAILOR_MENU_AGAIN)}
    texts[TAILOR_NO_HANDHELD] = menu(TAILOR_TEXTS[TAILOR_NO_HANDHELD])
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


def demo_messages():
    texts = dict(curator_messages())
    texts.update(tailor_messages())
    texts.update(town_disc_messages())
    texts.update(shop_counter_messages())
    texts.update(tailor_menu_messages())
    texts.update(post_menu_messages())
    return texts
