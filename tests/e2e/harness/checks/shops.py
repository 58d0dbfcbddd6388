"""The checks of the shops: the new town's shop, the purchase and its order
of lines, the goods on the shelves, the shop's floor around the talk
windows, the store's two floors, the shops' second start and the shop's
renewal."""
import math
import os
import re
import struct
import subprocess
import sys

import card_layout
import make_card_fixture
import make_e2e_disc
from e2e_disc import structure_data

from ..base import CARD_A, Failure, HERE, SOURCE, TOWN_CARD_NAME, read_ppm
from ..cards import LETTER_SIZE, POCKETS_AT, TOWN_IMAGE, WALLET, card_checked, checked_town_images
from ..lines import exact
from ..pixels import PERSON_COLOUR_SLACK, SCREEN_H, SCREEN_W, pixel_rows
from ..text import MSG_FACE, choice_text_at, talk_window
from ..world import CAMERA_FOVY, box_problem, camera_at, check_scenery, colour_pixels

# The new town's shop (stage "first_day"): the new game drew the ranks of
# its five goods kinds, each one of the six permutations, and its renewal
# made the first stock (and the lottery, from the disc's lists: empty here,
# so no prizes) on the town's first day; the run logs them, and the card
# holds them as they were made.
NEW_SHOP_LINE = re.compile(r"\[PC\] shop: a new town's shop, ranks ((?:[0-9A-F]{2} ){4}[0-9A-F]{2}), "
                           r"lottery ((?:[0-9A-F]{4} ){2}[0-9A-F]{4}), stock((?: [0-9A-F]{4}){39})$")
SHOP_RANK_PERMUTATIONS = {36, 24, 33, 18, 6, 9}
SHOP_LOTTERY, SHOP_SIZE = 180, 220
NEW_SHOP_LEAST_GOODS = 5  # a tool, an umbrella, the bag of the day, a sapling and a seed


def check_new_town_shop(folder, name):
    """The shop record on card A after the first day: level 0, the ranks the
    new game drew, its first stock (made on the town's first day and left
    unsold) and lottery as the run logged them."""
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        made = [m for m in map(NEW_SHOP_LINE.match, (line.rstrip("\n") for line in f)) if m]
    if len(made) != 1:
        raise Failure("%s: %d new shops set up, not one" % (name, len(made)))
    ranks, lottery, stock = ([int(v, 16) for v in g.split()] for g in made[0].groups())
    if not set(ranks) <= SHOP_RANK_PERMUTATIONS or sum(1 for g in stock if g) < NEW_SHOP_LEAST_GOODS:
        raise Failure("%s: the new shop's ranks %s, its stock %s" % (name, ranks, made[0].group(3)))
    card_checked(os.path.join(folder, CARD_A), name)
    img = card_layout.read_town_image(os.path.join(folder, CARD_A))
    if img is None:
        raise Failure("%s: no town image on card A" % name)
    shop = img[make_card_fixture.SHOP_RECORD:make_card_fixture.SHOP_RECORD + SHOP_SIZE]
    flags = struct.unpack_from("<H", shop, make_card_fixture.SHOP_FLAGS)[0]
    _, _, _, d, _, m, y = struct.unpack_from("<BBBBBBH", shop, make_card_fixture.SHOP_EXCHANGE_DAY)
    saved = {"ranks": list(shop[:5]), "stock": list(struct.unpack_from("<39H", shop, make_card_fixture.SHOP_GOODS)),
             "lottery": list(struct.unpack_from("<3H", shop, SHOP_LOTTERY)), "stock day": (y, m, d),
             "level": flags & 3, "renewed": flags >> 4 & 1}
    want = {"ranks": ranks, "stock": stock, "lottery": lottery, "stock day": (2026, 11, 1), "level": 0, "renewed": 1}
    if saved != want:
        raise Failure("%s: the card's shop %s, not as made %s" % (name, saved, want))


# The shops: the net (0x2200) the town's shop lays out, its price, and the
# shop record's goods list and sales on the card; a sold tool's place
# shows the sold-out sign 0xFE15.
SHOP_NET, SHOP_NET_PRICE, SHOP_SOLD_TOOL = 0x2200, 500, 0xFE15
SHOP_RECORD_AT = 140012
SHOP_GOODS_AT, SHOP_SALES_AT = SHOP_RECORD_AT + 22, SHOP_RECORD_AT + 192


def shop_offer_shown(pixels):
    """The clerk's offer of the net with its price, and the two answers."""
    offer = make_e2e_disc.SHOP_TEXTS[make_e2e_disc.SHOP_OFFER].replace(b"PRICE", b"%d" % SHOP_NET_PRICE)
    return talk_window([offer], [make_e2e_disc.SHOP_CHOICES[n] for n in sorted(make_e2e_disc.SHOP_CHOICES)])(pixels)


# The store's upper floor: the plain piece of furniture on its first
# furniture point (unit 3 of row 4), bought for its price with the lottery
# ticket of the month (November in the deterministic runs) into the next
# pocket; the furniture sold-out sign in its place. The shirts stand on the
# first two clothing points (row 10), the umbrella on the ground floor's
# umbrella point (unit 5 of row 11).
STORE_PIECE, STORE_PIECE_AT, STORE_SOLD_PIECE = 0x1010, (140, 180), 0xFE11
STORE_TICKET = 0x2C00 + 8 * (11 - 1)
STORE_MANNEQUIN_UNITS = [(100, 420), (140, 420)]
STORE_STAND_UNIT = (220, 460)
# The net on the ground floor's first tools point, seen on her way to it
# (the "goods" picture); the carpet on the upper floor's first carpet point,
# seen as she stands before the piece ("goods_upper").
STORE_NET_AT, STORE_NET_SEEN = (100, 140), 1350
STORE_CARPET_AT, STORE_CARPET_SEEN = (60, 140), 2250
# The upper floor clerk's offer, under the talk camera.
STORE_UPPER_OFFER_SEEN = 2280


def store_upper_offer_shown(pixels):
    """The upper floor clerk's offer of the piece with its price, and the
    two answers."""
    offer = make_e2e_disc.STORE_UP_TEXTS[make_e2e_disc.STORE_UP_OFFER].replace(
        b"PRICE", b"%d" % make_e2e_disc.STORE_UP_PIECE_PRICE)
    return talk_window([offer], [make_e2e_disc.SHOP_CHOICES[n] for n in sorted(make_e2e_disc.SHOP_CHOICES)])(pixels)


def store_upper_pockets():
    return " ".join(["2200", "%04X" % STORE_PIECE, "%04X" % STORE_TICKET] + ["0000"] * 12)


def store_upper_order():
    """The upper floor's clerk sells the piece: asked for, "Buy it", sold
    with the ticket; the wallet, the pockets and the sold-out sign."""
    x, z = STORE_PIECE_AT
    wallet = 5000 - SHOP_NET_PRICE - make_e2e_disc.STORE_UP_PIECE_PRICE
    return [
        ("the piece asked for", lambda line: line.startswith("[PC] clerk D026: action ") and
         line.rstrip().endswith(" -> 38")),
        exact("[PC] clerk D026: action 39 -> 40"),          # "Buy it"
        exact("[PC] clerk D026: action 40 -> 43"),          # sold, with a ticket
        exact("[POS] frame 2310 pockets " + store_upper_pockets()),
        exact("[POS] frame 2310 wallet %d" % wallet),
    ] + shop_goods_dumped([(SHOP_CARPET, STORE_CARPET_AT)]) + [
        ("the sold-out sign at %d,%d" % STORE_PIECE_AT,
         lambda line: line.startswith("[INPUT] fg z %4d: " % z) and
         line.split(": ", 1)[1].split()[3] == "%04X" % STORE_SOLD_PIECE),
    ]


def shop_purchase_order(scene, clerk, after, shelf, goods=()):
    """In by the shop's door to the room of `scene`, the clerk's hello, the
    goods (item, place) on the item layer's dumps, the net asked for and
    bought: 4500 bells left at frame `after`, the net's place on the shelf
    (world x, z) the sold-out sign."""
    x, z = shelf
    return [
        exact("[PC] play_init: scene 7"),
        exact("[PC] play_init: scene %d" % scene),
        exact("[PC] clerk %04X: action 1 -> 2" % clerk),            # the hello
    ] + shop_goods_dumped(goods) + [
        ("the net asked for", lambda line, clerk=clerk: line.startswith("[PC] clerk %04X: action " % clerk) and
         line.rstrip().endswith(" -> 38")),
        exact("[PC] clerk %04X: action 39 -> 40" % clerk),          # "Buy it"
        exact("[PC] clerk %04X: action 40 -> 42" % clerk),          # sold
        exact("[POS] frame %d pockets " % after + " ".join(["2200"] + ["0000"] * 14)),
        exact("[POS] frame %d wallet 4500" % after),
        ("the sold-out sign at %d,%d" % shelf,
         lambda line, x=x, z=z: line.startswith("[INPUT] fg z %4d: " % z) and
         line.split(": ", 1)[1].split()[3] == "FE15"),
    ]


# The goods on sale in each one-floor size, seen before the purchase (the
# "goods" picture at its frame): the net and, of another kind, the carpet
# the town's shop lays out beside it, each on the unit (world x, z) the
# floor design gives it; the item layer's dump lists both there.
SHOP_CARPET = 0x2600
SHOP_GOODS_SEEN = {"small": (1330, (220, 60), (180, 60)),
                   "convenience": (1330, (100, 220), (100, 140)),
                   "supermarket": (1400, (140, 260), (140, 220))}


def shop_goods_models(net, carpet):
    """(what, colour, box, place) of the net's and the carpet's models
    standing at their places."""
    d = make_e2e_disc
    return [("the net", d.NET_COLOUR, d.NET_BOX, net), ("the carpet", d.CARPET_COLOUR, d.CARPET_BOX, carpet)]


def shop_goods_dumped(goods):
    """The order's lines of item layer dumps: per row, in the order of the
    goods (item, (world x, z)), a dump line of that row with each of its
    goods at its place (one line for goods that share a row)."""
    rows = {}
    for item, (x, z) in goods:
        rows.setdefault(z, []).append((x, "%04X" % item))

    def row_holds(z, places):
        def matches(line):
            if not line.startswith("[INPUT] fg z %4d: " % z):
                return False
            units = line.split(": ", 1)[1].split()
            first = shop_dump_first_x(line)
            return all(0 <= (x - first) // 40 < 7 and units[(x - first) // 40] == item for x, item in places)
        return matches
    return [("%s on the dump's row z %d" % (" and ".join("%s at %d" % (item, x) for x, item in places), z),
             row_holds(z, places)) for z, places in rows.items()]


def goods_boxes_problem(pixels, lines, frame, models, shift=(0, 0)):
    """None when each model's box (its colour) shows where it stands
    (moved by `shift` units), else what is wrong with the first that does
    not."""
    for what, colour, box, (x, z) in models:
        found = colour_pixels(pixels, colour) if pixels is not None else []
        wrong = box_problem(found, lines, frame, x + 40 * shift[0], z + 40 * shift[1], box, make_e2e_disc.GOODS_SCALE)
        if wrong:
            return "%s at %d,%d: %s" % (what, x, z, wrong)
    return None


def check_goods_boxes(path, lines, frame, models, name):
    """The picture shows every model's box where it stands; the same check
    fails on a blank picture and with any one of them moved a unit west,
    east, north or south."""
    pixels = read_ppm(path)[2]
    shot = os.path.basename(path)
    wrong = goods_boxes_problem(pixels, lines, frame, models)
    if wrong:
        raise Failure("%s: %s does not show %s" % (name, shot, wrong))
    if goods_boxes_problem(None, lines, frame, models) is None:
        raise Failure("%s: the check of %s passes on a blank picture" % (name, shot))
    for k in range(len(models)):
        for shift in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            if goods_boxes_problem(pixels, lines, frame, models[k:k + 1], shift) is None:
                raise Failure("%s: the check of %s passes with %s moved by %s" % (name, shot, models[k][0], shift))


# A shop's room is one block of floor from the world's origin (its ground
# model is in 1/16 world units), in the colour of the shop's ground kind.
# Of the screen's pixels whose line of sight meets that floor (a margin in
# from its edges and past the near plane) at least this share must show the
# floor's colour: the goods, ANNA and the wallet window cover the rest.
SHOP_FLOOR_SIDE = make_e2e_disc.GROUND_SIDE / 16
SHOP_FLOOR_COLOUR = make_e2e_disc.GROUND_KIND_COLOURS["shop"]
SHOP_FLOOR_MARGIN, SHOP_FLOOR_NEAREST, SHOP_FLOOR_STEP = 20.0, 60.0, 8
SHOP_FLOOR_FILLED = 0.75
# Under the talk camera the talkers stand near the eye and cover more of it.
TALK_FLOOR_FILLED = 0.6
# The shop interior draws its own floor over the whole room's ground, a
# little above it, and its walls along the north and west edges, each in
# its kind's colours (the walls whole, the floor at three quarters): the
# small shop is kind 0, the corner shop 1, the supermarket 2, the store's
# upper floor 4.
SHOP_INDOOR_KIND = {"small": 0, "convenience": 1, "supermarket": 2, "store_upper": 4}
SHOP_WALL_LEAST = 1000  # pixels of the walls' colour in the offer picture


def shop_indoor_colours(who):
    """(wall, floor) colours of the interior of the shop `who`."""
    wall = structure_data.SHOP_INDOOR_COLOURS[SHOP_INDOOR_KIND[who]]
    return wall, tuple(c * 3 // 4 for c in wall)


def check_shop_walls(path, who, name):
    """The picture shows the interior's walls in their colour."""
    wall, _ = shop_indoor_colours(who)
    seen = len(colour_pixels(read_ppm(path)[2], wall))
    if seen < SHOP_WALL_LEAST:
        raise Failure("%s: %s shows %d pixels of the walls' colour %s, not %d" %
                      (name, os.path.basename(path), seen, wall, SHOP_WALL_LEAST))


def floor_pixels_in_view(camera, side):
    """The (x, y) pixels, on a grid of SHOP_FLOOR_STEP, whose line of sight
    from the eye meets the floor (height 0, x and z from 0 to `side`) a
    margin inside its edges and past the near plane."""
    eye, centre = camera
    f = [c - e for c, e in zip(centre, eye)]
    n = math.sqrt(sum(v * v for v in f))
    f = [v / n for v in f]
    r = (-f[2], 0.0, f[0])
    n = math.sqrt(r[0] ** 2 + r[2] ** 2)
    r = (r[0] / n, 0.0, r[2] / n)
    u = (r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0])
    t = math.tan(math.radians(CAMERA_FOVY) / 2)
    out = []
    for py in range(SHOP_FLOOR_STEP // 2, SCREEN_H, SHOP_FLOOR_STEP):
        for px in range(SHOP_FLOOR_STEP // 2, SCREEN_W, SHOP_FLOOR_STEP):
            a = (px - SCREEN_W / 2) / (SCREEN_W / 2) * t * SCREEN_W / SCREEN_H
            b = (SCREEN_H / 2 - py) / (SCREEN_H / 2) * t
            ray = [f[k] + a * r[k] + b * u[k] for k in range(3)]
            if ray[1] >= 0:
                continue
            depth = -eye[1] / ray[1]  # the distance along the view's axis
            x, z = eye[0] + depth * ray[0], eye[2] + depth * ray[2]
            if (depth >= SHOP_FLOOR_NEAREST and SHOP_FLOOR_MARGIN <= x <= side - SHOP_FLOOR_MARGIN and
                    SHOP_FLOOR_MARGIN <= z <= side - SHOP_FLOOR_MARGIN):
                out.append((px, py))
    return out


# The message window's place on the screen (x0, y0, x1, y1), its frame a
# little outside its face: a talk picture's floor lies behind it.
MSG_WINDOW_PLACE = (2 * MSG_FACE[0] - 16, 2 * MSG_FACE[1] - 16, 2 * (MSG_FACE[0] + MSG_FACE[2]) + 16,
                    2 * (MSG_FACE[1] + MSG_FACE[3]) + 16)


def choice_window_place(count):
    """The choice window's place on the screen for `count` answers, its
    frame a little outside its face."""
    left, top = choice_text_at(count, 0)
    return (2 * (left - 12) - 8, 2 * (top - 4) - 8, 2 * (left - 12 + 120) + 8, 2 * (top + 16 * count + 4) + 8)


def shop_floor_problem(pixels, lines, frame, covered=(), colour=SHOP_FLOOR_COLOUR, filled=SHOP_FLOOR_FILLED):
    """None when the floor's colour fills (the share `filled` of) the part
    of the picture where the room's floor is in view, leaving out the
    places (x0, y0, x1, y1) that windows cover, else what is wrong."""
    camera = camera_at(lines, frame)
    if camera is None:
        return "no camera listed at frame %d" % frame
    seen = [(px, py) for px, py in floor_pixels_in_view(camera, SHOP_FLOOR_SIDE)
            if not any(x0 <= px < x1 and y0 <= py < y1 for x0, y0, x1, y1 in covered)]
    if not seen:
        return "no floor in view"
    body = pixel_rows(pixels) if pixels is not None else None
    shown = 0
    if body is not None:
        for px, py in seen:
            at = 3 * (py * SCREEN_W + px)
            shown += all(abs(body[at + k] - colour[k]) <= PERSON_COLOUR_SLACK for k in range(3))
    if shown < filled * len(seen):
        return "%d of %d pixels over the floor in its colour" % (shown, len(seen))
    return None


def check_shop_floor(path, lines, frame, name, covered=(), colour=SHOP_FLOOR_COLOUR, filled=SHOP_FLOOR_FILLED):
    """The picture shows the room's floor (in `colour`) wherever it is in
    view (outside the places `covered` by windows); the same check fails on
    a blank picture."""
    shot = os.path.basename(path)
    wrong = shop_floor_problem(read_ppm(path)[2], lines, frame, covered, colour, filled)
    if wrong:
        raise Failure("%s: %s does not show the floor: %s" % (name, shot, wrong))
    if shop_floor_problem(None, lines, frame, covered, colour, filled) is None:
        raise Failure("%s: the floor check of %s passes on a blank picture" % (name, shot))


# Back out in the town at 21:00, south of the shop's middle: the larger
# shops' windows lit over their fronts (the "night" picture at its frame).
SHOP_NIGHT_SEEN = {"convenience": (1960, 0x5805), "supermarket": (2060, 0x5806), "store": (3840, 0x5807)}


def shop_night_scenery(who):
    """The "scenery" entry of the shop `who`'s night picture."""
    frame, item = SHOP_NIGHT_SEEN[who]
    return [("night", frame, [("large_shop_lit", item)])]


def shop_size_instance(script, card, scene, clerk, after, shelf, who):
    _, net, carpet = SHOP_GOODS_SEEN[who]
    order = shop_purchase_order(scene, clerk, after, shelf, [(SHOP_NET, net), (SHOP_CARPET, carpet)])
    return {
        "script": os.path.join(HERE, script),
        "disc": "town",
        "card": [card],
        "order": order + [
            exact("[PC] play_init: scene 7"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": dict({"offer": shop_offer_shown, "goods": None},
                      **({"night": None} if who in SHOP_NIGHT_SEEN else {})),
        "args": ["--autosave"],
        "then": shop_size_again(who),
    }


def shop_purchase_kept(image, name):
    """The saved town: 4500 bells and the net in ANNA's first pocket; the
    shop's first goods the sold-out sign, its sales the net's price."""
    wallet = struct.unpack_from("<I", image, WALLET)[0]
    pocket = struct.unpack_from("<H", image, POCKETS_AT)[0]
    goods = struct.unpack_from("<H", image, SHOP_GOODS_AT)[0]
    sales = struct.unpack_from("<I", image, SHOP_SALES_AT)[0]
    if (wallet, pocket, goods, sales) != (5000 - SHOP_NET_PRICE, SHOP_NET, SHOP_SOLD_TOOL, SHOP_NET_PRICE):
        raise Failure("%s: the card holds wallet %d, first pocket %04X, the shop's first goods %04X and sales "
                      "%d" % (name, wallet, pocket, goods, sales))


def check_shop_sizes(root, name):
    """Each size's card after the purchase, passing the card check; its
    "goods" picture before the purchase shows the net and the carpet where
    they stand, on the interior's floor wherever the room is in view, and
    its "offer" picture the interior's walls; the larger sizes' "night"
    picture their lit windows."""
    for who in ("small", "convenience", "supermarket"):
        frame, net, carpet = SHOP_GOODS_SEEN[who]
        with open(os.path.join(root, who, "out.txt"), errors="replace") as f:
            lines = f.readlines()
        if who in SHOP_NIGHT_SEEN:
            check_scenery({"scenery": shop_night_scenery(who)}, lines, os.path.join(root, who), "%s, %s" % (name, who))
        check_goods_boxes(os.path.join(root, who, "shots", "goods.ppm"), lines, frame, shop_goods_models(net, carpet),
                          "%s, %s" % (name, who))
        check_shop_floor(os.path.join(root, who, "shots", "goods.ppm"), lines, frame, "%s, %s" % (name, who),
                         colour=shop_indoor_colours(who)[1])
        check_shop_walls(os.path.join(root, who, "shots", "offer.ppm"), who, "%s, %s" % (name, who))
        card = os.path.join(root, who, CARD_A)
        done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "check_card.py"), card],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise Failure("%s, %s: check_card.py: %s" % (name, who, done.stdout.strip()))
        with open(os.path.join(card, TOWN_CARD_NAME), "rb") as f:
            shop_purchase_kept(f.read()[TOWN_IMAGE:TOWN_IMAGE + card_layout.PART], "%s, %s" % (name, who))


def check_shop_store_again(first, again, folder, name):
    """The card as the store run saved it (and as the second start, which
    saves nothing, left it) keeps both purchases: the wallet less both
    prices, the net, the piece and the ticket in her pockets, the stock
    with the two sold-out signs and the rest as it was, the sales of both."""
    piece_price = make_e2e_disc.STORE_UP_PIECE_PRICE
    want_goods = (SHOP_SOLD_TOOL, STORE_SOLD_PIECE) + make_card_fixture.STORE_GOODS[2:]
    for image in checked_town_images(folder, name):
        wallet = struct.unpack_from("<I", image, WALLET)[0]
        pockets = struct.unpack_from("<3H", image, POCKETS_AT)
        goods = struct.unpack_from("<%dH" % len(want_goods), image, SHOP_GOODS_AT)
        sales = struct.unpack_from("<I", image, SHOP_SALES_AT)[0]
        got = (wallet, pockets, goods, sales)
        want = (5000 - SHOP_NET_PRICE - piece_price, (SHOP_NET, STORE_PIECE, STORE_TICKET), want_goods,
                SHOP_NET_PRICE + piece_price)
        if got != want:
            raise Failure("%s: the card holds wallet, pockets, stock and sales %s, not %s" % (name, got, want))


def check_store_goods(folder, name):
    """The store's "goods" picture shows the net's box on the ground floor's
    shelf before the purchase, its "goods_upper" the carpet's on the upper
    floor's (each check failing on a blank picture and a unit away); the
    upper floor's "offer_upper", taken under the talk camera, shows the
    room's floor wherever it is in view around the message window."""
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        lines = f.readlines()
    net, carpet = shop_goods_models(STORE_NET_AT, STORE_CARPET_AT)
    for shot, frame, model in (("goods", STORE_NET_SEEN, net), ("goods_upper", STORE_CARPET_SEEN, carpet)):
        check_goods_boxes(os.path.join(folder, "shots", shot + ".ppm"), lines, frame, [model], name)
    check_shop_floor(os.path.join(folder, "shots", "offer_upper.ppm"), lines, STORE_UPPER_OFFER_SEEN, name,
                     [MSG_WINDOW_PLACE], shop_indoor_colours("store_upper")[1], TALK_FLOOR_FILLED)


# Talk pictures indoors, each taken under the talk camera with a [POS]
# camera line of its frame: (shot, frame, the colour of the room's one
# block of floor from the origin as the test disc lays it). The room's
# floor must show around the message window, as it does under the play
# camera.
TALK_FLOOR_SHOTS = {
    "post_office": ("greeting", 2350, make_e2e_disc.GROUND_KIND_COLOURS["plaza"]),
    # The villager's room: the shell's floor over the block's ground.
    "villager_room": ("talk", 1700, make_e2e_disc.VILLAGER_FLOOR_COLOUR),
    "tailor_story": ("story", 1530, make_e2e_disc.GROUND_KIND_COLOURS["plaza"]),
}
# The talk pictures that show a choice window too: its answers' count.
TALK_FLOOR_CHOICES = {"post_office": len(make_e2e_disc.POST_CHOICES)}


# The villager room's shell (stage "villager_room"'s "inside" picture): its
# floor wherever the room's floor is in view (but the lower band the room
# kind's own floor fills, the test disc's screen-space fill, which the
# program draws after it), its back wall across the top of the picture.
VILLAGER_SHELL_SHOT, VILLAGER_SHELL_FRAME = "inside", 1620
VILLAGER_FILL_BAND = (0, 2 * make_e2e_disc.FLOOR_RECT[1], SCREEN_W, SCREEN_H)
VILLAGER_WALL_ROWS, VILLAGER_WALL_SHARE = 8, 0.85


# The talk pictures whose floor shows partly under something else.
TALK_FLOOR_COVERED = {"villager_room": [VILLAGER_FILL_BAND]}


def villager_shell_check(folder, name):
    with open(os.path.join(folder, "out.txt"), errors="replace") as f:
        lines = f.readlines()
    path = os.path.join(folder, "shots", VILLAGER_SHELL_SHOT + ".ppm")
    check_shop_floor(path, lines, VILLAGER_SHELL_FRAME, name, [VILLAGER_FILL_BAND], make_e2e_disc.VILLAGER_FLOOR_COLOUR)
    top = read_ppm(path)[2][:SCREEN_W * VILLAGER_WALL_ROWS]
    wall = make_e2e_disc.VILLAGER_WALL_COLOUR
    shown = sum(1 for p in top if all(abs(p[k] - wall[k]) <= PERSON_COLOUR_SLACK for k in range(3)))
    if shown < VILLAGER_WALL_SHARE * len(top):
        raise Failure("%s: %s shows the room's wall on %d of its top %d pixels" % (name, VILLAGER_SHELL_SHOT, shown,
                                                                                len(top)))


def talk_floor_check(stage, before=None):
    """The stage's card check (`before`, if any), then its talk picture's
    floor check."""
    shot, frame, colour = TALK_FLOOR_SHOTS[stage]

    def check(folder, name):
        if before is not None:
            before(folder, name)
        with open(os.path.join(folder, "out.txt"), errors="replace") as f:
            lines = f.readlines()
        covered = [MSG_WINDOW_PLACE] + TALK_FLOOR_COVERED.get(stage, [])
        if stage in TALK_FLOOR_CHOICES:
            covered.append(choice_window_place(TALK_FLOOR_CHOICES[stage]))
        check_shop_floor(os.path.join(folder, "shots", shot + ".ppm"), lines, frame, name, covered,
                         colour, TALK_FLOOR_FILLED)
    return check


# ---- the shops' second start (stage "shop_sizes", each size's "then") --------
# Each size's program starts again on the folder its purchase left: she comes
# out with the net and 4500 bells, the clerk greets her in the shop of the
# same size, the net's place on the shelf is still the sold-out sign (the
# item layer's dump and the "shelf" picture), and both cards (as the
# purchase saved it and as the second start left it) keep the wallet, the
# pockets, the stock, the sales and the shop's size.
SHOP_FLAGS_AT = SHOP_RECORD_AT + 188
SHOP_SIZES_AGAIN = {"small": ("shop_small_again.txt", 9, 0xD008, (220, 60), 0),
                    "convenience": ("shop_convenience_again.txt", 23, 0xD009, (100, 220), 1),
                    "supermarket": ("shop_supermarket_again.txt", 24, 0xD00A, (140, 260), 2)}


def shop_sizes_again_order(scene, clerk, shelf):
    x, z = shelf
    return [
        exact("[PC] play_init: scene 7"),
        exact("[POS] frame 1000 pockets " + " ".join(["%04X" % SHOP_NET] + ["0000"] * 14)),
        exact("[POS] frame 1000 wallet %d" % (5000 - SHOP_NET_PRICE)),
        exact("[PC] play_init: scene %d" % scene),
        exact("[PC] clerk %04X: action 1 -> 2" % clerk),            # the hello
        ("the sold-out sign still at %d,%d" % shelf,
         lambda line, x=x, z=z: line.startswith("[INPUT] fg z %4d: " % z) and
         line.split(": ", 1)[1].split()[(x - shop_dump_first_x(line)) // 40] == "%04X" % SHOP_SOLD_TOOL),
    ]


def shop_dump_first_x(line):
    """The world x of an FGDUMP row's first unit ("(x from N)")."""
    return int(line.rsplit("(x from ", 1)[1].split(")")[0])


SHOP_SIZES_SHELF_SHOT = 1480


def check_shop_size_again(size, shelf, carpet):
    def check(first, again, folder, name):
        """The "shelf" picture shows the sold-out sign (its box, a colour of
        its own) where the net lay, a check that fails on a blank picture
        and with the sign a unit away, the carpet (when it stands in view)
        still on its unit and no net's box anywhere (a check that fails on the "goods" picture before
        the purchase); both cards keep the purchase and the shop's size."""
        shelf_pixels = read_ppm(os.path.join(folder, "shots", "shelf.ppm"))[2]
        found = colour_pixels(shelf_pixels, make_e2e_disc.SOLD_OUT_COLOUR)

        def problem(pixels_found, dx=0, dz=0):
            return box_problem(pixels_found, again, SHOP_SIZES_SHELF_SHOT, shelf[0] + 40 * dx, shelf[1] + 40 * dz,
                               make_e2e_disc.SOLD_OUT_BOX, make_e2e_disc.SOLD_OUT_SCALE)
        wrong = problem(found)
        if wrong:
            raise Failure("%s: the shelf picture shows no sold-out sign at %d,%d: %s" % (name, shelf[0], shelf[1],
                                                                                         wrong))
        if problem([]) is None:
            raise Failure("%s: the check of the shelf picture passes on a blank picture" % name)
        for dx, dz in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            if problem(found, dx, dz) is None:
                raise Failure("%s: the check of the shelf picture passes with the sign moved by %d,%d" % (name, dx,
                                                                                                       dz))
        if carpet is not None:
            check_goods_boxes(os.path.join(folder, "shots", "shelf.ppm"), again, SHOP_SIZES_SHELF_SHOT,
                              shop_goods_models(shelf, carpet)[1:], name)
        for pixels, seen in ((shelf_pixels, False), (read_ppm(os.path.join(folder, "shots", "goods.ppm"))[2], True)):
            if bool(colour_pixels(pixels, make_e2e_disc.NET_COLOUR)) != seen:
                raise Failure("%s: the net's box is %s in the %s picture" % (name, "missing" if seen else "still seen",
                                                                            "goods" if seen else "shelf"))
        for image in checked_town_images(folder, name):
            shop_purchase_kept(image, name)
            goods = struct.unpack_from("<39H", image, SHOP_GOODS_AT)
            if goods != (SHOP_SOLD_TOOL, SHOP_CARPET) + (0,) * 37:
                raise Failure("%s: the card holds the stock %s" % (name, " ".join("%04X" % g for g in goods)))
            level = struct.unpack_from("<H", image, SHOP_FLAGS_AT)[0] & 3
            if level != size:
                raise Failure("%s: the card holds the shop's size %d, not %d" % (name, level, size))
    return check


# The carpet the "shelf" picture finds on its unit: from the supermarket's
# aisle the sign stands before it.
SHOP_SIZES_AGAIN_CARPET = {"small": SHOP_GOODS_SEEN["small"][2], "convenience": SHOP_GOODS_SEEN["convenience"][2],
                           "supermarket": None}


def shop_size_again(who):
    """The second start of the size's program (its "then")."""
    script, scene, clerk, shelf, size = SHOP_SIZES_AGAIN[who]
    return {
        "script": os.path.join(HERE, script),
        "order": shop_sizes_again_order(scene, clerk, shelf),
        "shots": {"shelf": None},
        "check": check_shop_size_again(size, shelf, SHOP_SIZES_AGAIN_CARPET[who]),
    }


# ---- the shop grows (stage "shop_renewal") ------------------------------------
# The small shop's sales a net short of 25,000 (make_card_fixture.py's
# town_full_renewal): the purchase earns the corner shop, and as she steps
# out the shop announces its renewal for the day after tomorrow at opening
# time; the saved town holds the announcement and no leaflet yet. Two days
# on she comes out of her door to the corner shop: the building swapped on
# the item layer, its new footprint cleared (the shovel left there in the
# police box's lost and found), the corner shop's room and clerk behind its
# door, and the saved town at level 1 with both leaflets in her mailbox and
# a new stock.
RENEWAL_SHOP_UNIT = (2020, 1380)          # world centre of the shop's unit
RENEWAL_SHOVEL_UNIT = (1980, 1300)        # the shovel the corner shop covers
RENEWAL_BLOCK_ORIGIN = (1920, 1280)       # the block of her door
SHOP_DOOR_ITEMS = {0: 0xF10A, 1: 0xF10B}  # what a standing shop keeps on its unit
# The corner shop's footprint round its unit: its west units lie in the
# next block, which the item layer's dump shows and the card check leaves.
CORNER_SHOP_FOOTPRINT = [(-2, -2), (-1, -2), (-3, -1), (-2, -1), (-1, -1), (0, -1), (-3, 0), (-2, 0), (-1, 0),
                         (1, 0), (-2, 1), (-1, 1), (0, 1), (1, 1), (-1, 2), (0, 2)]
RENEWAL_DAY = struct.pack("<BBBBxBH", 0, 0, 9, 3, 11, 2026)  # 2026-11-03 09:00, its weekday aside
SHOP_EVENT_FLAGS_AT, SHOP_RENEWAL_EVENT_BIT = 140408, 1
SHOP_EXCHANGE_AT, SHOP_RENEWAL_AT = SHOP_RECORD_AT + 196, SHOP_RECORD_AT + 204
HOUSE_MAILBOX_AT = make_card_fixture.HOMES + make_card_fixture.HOME_MAILBOX
POLICE_LOST_AT = make_card_fixture.POLICE_BOX
SHOP_LEAFLET_KIND, SHOP_LEAFLET_PAPER = 2, 55
SHOP_RENEWAL_LEAFLET = b"Closed on Nov 2th: we grow to a corner shop!"  # the eve of the renewal day
SHOP_OPEN_LEAFLET = make_e2e_disc.SHOP_RENEWAL_LEAFLETS[27]


def fg_dump(lines):
    """{(world x, world z): item} of the FGDUMP rows in the lines."""
    units = {}
    for line in lines:
        if not line.startswith("[INPUT] fg z "):
            continue
        head, rest = line.split(": ", 1)
        z = int(head.split()[-1])
        first = shop_dump_first_x(line)
        for k, item in enumerate(rest.split("(x from")[0].split()):
            units[(first + 40 * k, z)] = int(item, 16)
    return units


def shop_leaflets(image):
    """The bodies of the shop's leaflets in ANNA's house's mailbox, with
    whether each is addressed to her."""
    found = []
    anna = image[card_layout.PLAYERS:card_layout.PLAYERS + 16]
    for k in range(make_card_fixture.MAILBOX_LETTERS):
        mail = image[HOUSE_MAILBOX_AT + k * LETTER_SIZE:HOUSE_MAILBOX_AT + (k + 1) * LETTER_SIZE]
        if (mail[make_card_fixture.MAIL_TYPE] != make_card_fixture.MAIL_FREE and mail[40] == SHOP_LEAFLET_KIND and
                mail[41] == SHOP_LEAFLET_PAPER):
            found.append((mail[56:166].rstrip(b" "), mail[0:16] == anna and mail[16] == 0))
    return found


def check_shop_renewal_announced(lines, name):
    """One announcement, for 3 November at nine, and no renewal yet."""
    said = [line for line in lines if line.startswith("[PC] shop level: ")]
    if said != ["[PC] shop level: renewal 0 -> 1 announced for 2026-11-03 09:00\n"]:
        raise Failure("%s: the shop-level manager said %s" % (name, said))
    units = fg_dump(lines)
    if (units.get(RENEWAL_SHOP_UNIT), units.get(RENEWAL_SHOVEL_UNIT)) != (SHOP_DOOR_ITEMS[0], 0x2201):
        raise Failure("%s: before the purchase the item layer holds %s at the shop's unit and %s at the shovel's" %
                      (name, units.get(RENEWAL_SHOP_UNIT), units.get(RENEWAL_SHOVEL_UNIT)))


def check_shop_renewal_card(folder, name):
    """The town as she quit: sales kept at 25,000, level 0, the renewal on
    with its day and both leaflet bits, no leaflet sent yet."""
    with open(os.path.join(folder, CARD_A, TOWN_CARD_NAME), "rb") as f:
        image = f.read()[TOWN_IMAGE:TOWN_IMAGE + card_layout.PART]
    flags = struct.unpack_from("<H", image, SHOP_FLAGS_AT)[0]
    sales = struct.unpack_from("<I", image, SHOP_SALES_AT)[0]
    event = struct.unpack_from("<I", image, SHOP_EVENT_FLAGS_AT)[0] & SHOP_RENEWAL_EVENT_BIT
    day = image[SHOP_RENEWAL_AT:SHOP_RENEWAL_AT + 8]
    day = day[:4] + b"\0" + day[5:]
    got = (flags & 0xF, sales, event, day, shop_leaflets(image))
    want = (0x0C, 25000, SHOP_RENEWAL_EVENT_BIT, RENEWAL_DAY, [])
    if got != want:
        raise Failure("%s: the card holds shop flags, sales, renewal flag, renewal day and leaflets %s, not %s" %
                      (name, got, want))


def check_shop_renewed(first, again, folder, name):
    """The item layer as she comes out two days on differs from the one of
    the first start exactly in the corner shop's footprint (cleared) and
    its unit (the corner shop standing there); the card as the second start
    saved it holds level 1, the renewal over, both leaflets addressed to
    her, a new stock, the building and the cleared footprint, the shovel
    in the lost and found."""
    before, after = fg_dump(first), fg_dump(again)
    sx, sz = RENEWAL_SHOP_UNIT
    footprint = {(sx + 40 * dx, sz + 40 * dz) for dx, dz in CORNER_SHOP_FOOTPRINT}
    want = dict(before)
    want.update({unit: 0xFFFF for unit in footprint})
    want[RENEWAL_SHOP_UNIT] = SHOP_DOOR_ITEMS[1]
    if not before or after != want:
        wrong = sorted((u, before.get(u), after.get(u), want.get(u)) for u in set(after) | set(want)
                       if after.get(u) != want.get(u))
        raise Failure("%s: the item layer round the shop differs from the first start's footprint (unit, then, "
                      "now, wanted): %s" % (name, wrong[:6]))
    saved, image = checked_town_images(folder, name)
    flags = struct.unpack_from("<H", image, SHOP_FLAGS_AT)[0]
    event = struct.unpack_from("<I", image, SHOP_EVENT_FLAGS_AT)[0] & SHOP_RENEWAL_EVENT_BIT
    got = (flags & 0xF, event, sorted(shop_leaflets(image)))
    want = (1, 0, sorted([(SHOP_RENEWAL_LEAFLET, True), (SHOP_OPEN_LEAFLET, True)]))
    if got != want:
        raise Failure("%s: the card holds shop flags, renewal flag and leaflets %s, not %s" % (name, got, want))
    goods = struct.unpack_from("<39H", image, SHOP_GOODS_AT)
    exchange = image[SHOP_EXCHANGE_AT + 2:SHOP_EXCHANGE_AT + 4] + image[SHOP_EXCHANGE_AT + 5:SHOP_EXCHANGE_AT + 8]
    if goods == struct.unpack_from("<39H", saved, SHOP_GOODS_AT) or not any(goods) or \
            exchange != struct.pack("<BBBH", 12, 3, 11, 2026):
        raise Failure("%s: no new stock on the card: %s laid out at %s" % (name, " ".join("%04X" % g for g in goods),
                                                                         list(exchange)))
    grid = card_layout.ITEM_GRIDS + make_card_fixture.DOOR_GRID * card_layout.GRID_SIZE
    ox, oz = RENEWAL_BLOCK_ORIGIN
    for (x, z) in sorted(u for u in footprint | {RENEWAL_SHOP_UNIT} if u[0] > ox):
        item = struct.unpack_from("<H", image, grid + 2 * ((z - oz) // 40 * 16 + (x - ox) // 40))[0]
        wanted = 0x5805 if (x, z) == RENEWAL_SHOP_UNIT else 0xFFFF
        if item != wanted:
            raise Failure("%s: the card holds %04X at %d,%d, not %04X" % (name, item, x, z, wanted))
    lost = struct.unpack_from("<20H", image, POLICE_LOST_AT)
    if lost[:3] != (0x2201, 0x2202, 0x2201):
        raise Failure("%s: the lost and found holds %s" % (name, " ".join("%04X" % i for i in lost if i)))
