"""The table's stages of the buildings: the post office, the shops, the
police box, the tailor, the villager's room and the house's floors."""
import os
import re

import make_card_fixture
import make_e2e_disc

from ..base import CARD_A, HERE, TOWN_CARD_NAME
from ..checks.buildings import (
    POLICE_OFFICER_PLACE, check_police_again, check_post_office_again, check_villager_room_again, police_called_once,
    post_office_card_shots)
from ..checks.house_floors import (
    HOUSE_FLOORS_AGAIN_SHOT, HOUSE_FLOORS_PIECE_SHOTS, check_house_floors_again_and_piece,
    check_house_floors_card_and_pieces, house_floor_check, house_floors_piece_row)
from ..checks.shops import (
    SHOP_NET, SHOP_NET_PRICE, STORE_MANNEQUIN_UNITS, STORE_NET_AT, STORE_STAND_UNIT, check_shop_renewal_announced,
    check_shop_renewal_card, check_shop_renewed, check_shop_sizes, check_shop_store_again, check_store_goods,
    shop_night_scenery, shop_offer_shown, shop_purchase_order, shop_size_instance, store_upper_offer_shown,
    store_upper_order, store_upper_pockets, talk_floor_check, villager_shell_check)
from ..checks.tailor import (
    check_tailor_again, check_tailor_card, check_tailor_displays, check_tailor_story_again, tailor_menu,
    tailor_story_again_line, tailor_story_again_shown, tailor_story_line)
from ..checks.letters import (LETTER_EDITOR, address_tag, address_title, edit_end_question, edit_end_two_answers,
    song_list)
from ..lines import ending, exact
from ..text import card_folder_over_room, card_folders, music_command_rows, talk_window

STAGES = {
    "post_office": {
        "disc": "town",
        "card": ["town_full_paper"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # Her letter, written with the pad on the paper of her pockets.
            exact("[PC] submenu: open kind 1 (0, 0)"),
            ("the letter written", lambda line: re.fullmatch(r"\[PC\] letter: written, body( [0-9A-F]{2}){3}\n?", line)),
            exact("[PC] submenu: end"),
            exact("[POS] frame 1700 pockets " + " ".join(["0000"] * 15)),
            exact("[INPUT] frame 2010: warp to 2160,1412: 1"),
            # The letter changed the town: the warp's scene change saves it.
            exact("[AUTOSAVE] between scenes (card A)"),
            exact("[PC] play_init: scene 14"),
            # The clerk's greeting for a player whose savings are open.
            exact("[PC] npc D003: talk %d" % make_e2e_disc.POST_GREETING),
            exact("[INPUT] frame 2360: choice 1 of 4"),
            exact("[PC] submenu: open kind 22 (0, 0)"),   # the bank window
            exact("[PC] submenu: end"),
            exact("[POS] frame 2500 wallet 3000"),
            exact("[POS] frame 2500 savings 2000"),
            exact("[INPUT] frame 2530: choice 0 of 4"),
            exact("[PC] submenu: open kind 1 (7, 0)"),    # her letters to hand over
            exact("[PC] submenu: end"),
            exact("[PC] post: letter 0 reaction 1"),       # accepted
            exact("[INPUT] frame 2630: choice 1 of 2"),
            exact("[INPUT] frame 2640: talk over"),
            # The card letters: card A, its new file, ELLA's letter moved
            # into the first folder and kept; the town and the letters file
            # saved.
            exact("[PC] npc D003: talk %d" % make_e2e_disc.POST_GREETING),
            exact("[INPUT] frame 2670: choice 2 of 4"),
            exact("[INPUT] frame 2690: choice 0 of 2"),
            exact("[INPUT] frame 2710: choice 0 of 2"),    # New file, Quit
            exact("[PC] card: a new PellavineIvra_LT file, its folders empty"),
            exact("[PC] submenu: open kind 1 (14, 0)"),    # the letter-folder mode
            exact("[PC] submenu: open kind 17 (0, 0)"),
            exact("[PC] submenu: open kind 15 (3, 0)"),    # the edit-end check
            exact("[PC] card letters: closed, cancel 0"),
            exact("[PC] submenu: end"),
            exact("[PC] card: PellavineIvra_LT0 written on card A with the town"),
            exact("[INPUT] frame 3170: choice 3 of 4"),
            exact("[INPUT] frame 3180: talk over"),
            # Out by the door: the town saved between the scenes.
            exact("[AUTOSAVE] between scenes (card A)"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 3400 scene 7"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        # The letter being written: its header names ELLA, picked in the
        # address book (the header's text is the editor's dark red), in
        # front of the town as it stood when her pockets opened.
        "shots": {"before_letter": None,
                  "editor": LETTER_EDITOR,
                  # The address book's title, then its tag with ELLA lit; the
                  # edit-end check's question, then its two answers.
                  "address_title": address_title, "address": address_tag(b"ELLA"),
                  "edit_end": edit_end_question, "edit_answers": edit_end_two_answers,
                  "greeting": talk_window([make_e2e_disc.POST_TEXTS[make_e2e_disc.POST_GREETING]],
                                          [make_e2e_disc.POST_CHOICES[n] for n in sorted(make_e2e_disc.POST_CHOICES)]),
                  "balance": talk_window([make_e2e_disc.POST_TEXTS[make_e2e_disc.POST_BALANCE].replace(b"BAL", b"2000")]),
                  **post_office_card_shots()},
        # ANNA before her door, and behind the letter editor where she
        # stood (the whole town, not its corner stretched); ANNA before the
        # clerk on the room's floor.
        "people": [("before_letter", 1000, [0]), ("editor", 1000, [0]), ("inside", 2320, [0, 0xD003])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "card_check": talk_floor_check("post_office"),
        "then": {
            "script": os.path.join(HERE, "post_office_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[POS] frame 1000 wallet 3000"),
                exact("[POS] frame 1000 savings 2000"),
                # The card letters again: card A's first file, its letter
                # there; the changes thrown away, nothing saved.
                exact("[PC] play_init: scene 14"),
                exact("[INPUT] frame 1350: choice 2 of 4"),
                exact("[INPUT] frame 1370: choice 0 of 2"),
                exact("[INPUT] frame 1390: choice 0 of 3"),   # File 1, New file, Quit
                exact("[PC] card: PellavineIvra_LT0 read from card A, code 0"),
                exact("[PC] submenu: open kind 17 (0, 0)"),
                exact("[PC] card letters: closed, cancel 1"),
                exact("[PC] submenu: end"),
                exact("[INPUT] frame 1630: choice 3 of 4"),
                exact("[INPUT] frame 1640: talk over"),
                exact("[PAUSE] Quit confirmed"),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "quit_line": "[PAUSE] Quit confirmed",
            "args": ["--autosave", "--days", "1"],
            "check": check_post_office_again,
        },
    },
    # The same purchase in the shop's three one-floor sizes, each size a
    # town of its own on card A, the three programs at once.
    "shop_sizes": {
        "instances": {
            "small": shop_size_instance("shop_small.txt", "town_full", 9, 0xD008, 1480, (220, 60), "small"),
            "convenience": shop_size_instance("shop_convenience.txt", "town_full_shop1", 23, 0xD009, 1480,
                                              (100, 220), "convenience"),
            "supermarket": shop_size_instance("shop_supermarket.txt", "town_full_shop2", 24, 0xD00A, 1590,
                                              (140, 260), "supermarket"),
        },
        "check": check_shop_sizes,
    },
    # The department store's two floors: the purchase on the ground floor,
    # the upper floor's clerk by the stairs; the second start finds the net,
    # the wallet and the sold-out sign.
    "shop_store": {
        "disc": "town",
        "card": ["town_full_store"],
        "order": shop_purchase_order(25, 0xD00B, 1480, (100, 140), [(SHOP_NET, STORE_NET_AT)]) + [
            exact("[PC] play_init: scene 29"),
            exact("[PC] clerk D026: action 1 -> 2"),   # upstairs: the other clerk's hello
            exact("[POS] frame 1910 scene 29"),
        ] + store_upper_order() + [
            exact("[PC] play_init: scene 25"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 3680 scene 7"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"offer": shop_offer_shown, "offer_upper": store_upper_offer_shown, "goods": None,
                  "goods_upper": None, "night": None},
        "people": [("upper", 1910, [0])],
        # The two shirts on their mannequins by the upper floor's south wall,
        # the umbrella in its stand by the ground floor's; out in the town
        # at night, the store's windows lit.
        "scenery": [("mannequins", 2630, [("mannequin", unit) for unit in STORE_MANNEQUIN_UNITS]),
                    ("stand", 3360, [("umbrella_stand", STORE_STAND_UNIT)])] + shop_night_scenery("store"),
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "card_check": check_store_goods,
        "then": {
            "script": os.path.join(HERE, "shop_store_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[POS] frame 1000 pockets " + store_upper_pockets()),
                exact("[POS] frame 1000 wallet %d" % (5000 - SHOP_NET_PRICE - make_e2e_disc.STORE_UP_PIECE_PRICE)),
                exact("[PC] play_init: scene 25"),
                # The net's place on the shelf is still the sold-out sign.
                exact("[INPUT] fg z  140: DEAD 0000 0000 FE15 FFFF FFFF FFFF   (x from -20)"),
            ],
            "check": check_shop_store_again,
        },
    },
    # The police box: in by its door, the officer's greeting, the shovel
    # from the lost and found, out by the door; the second start finds the
    # shovel in her pockets and the list packed on the card.
    "police": {
        "disc": "town",
        "card": ["town_full_police"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1010: warp to 2044,1700: 1"),
            exact("[PC] play_init: scene 17"),
            exact("[PC] npc D010: talk %d" % make_e2e_disc.POLICE_GREET),   # items are kept
            exact("[POS] frame 1110 scene 17"),
            exact("[PC] npc D010: talk %d" % make_e2e_disc.POLICE_ITEM),    # at the shelf
            exact("[INPUT] frame 1380: choice 0 of 2"),
            exact("[POS] frame 1400 pockets " + " ".join(["2201"] + ["0000"] * 14)),
            # Out by the door: the town is saved as the scene changes.
            exact("[AUTOSAVE] between scenes (card A)"),
            exact("[PC] play_init: scene 7"),
            # The officer outside, at his post two units east of the police
            # box, calls her as she comes out, once.
            exact("[PC] npc D00D: talk %d" % make_e2e_disc.POLICE_CALL),
            exact("[POS] frame 1740 scene 7"),
            exact("[POS] frame 1740 npc D00D x %d z %d" % POLICE_OFFICER_PLACE),
            exact("[POS] frame 1770 scene 7"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "check": police_called_once,
        "shots": {"item": talk_window([make_e2e_disc.POST_TEXTS[make_e2e_disc.POLICE_ITEM]],
                                      [make_e2e_disc.POLICE_CHOICES[n] for n in sorted(make_e2e_disc.POLICE_CHOICES)])},
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "then": {
            "script": os.path.join(HERE, "police_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[POS] frame 1000 pockets " + " ".join(["2201"] + ["0000"] * 14)),
            ],
            "check": check_police_again,
        },
    },
    # The elder sister sits at her sewing machine at the back (the story's
    # disc): the room behind the card file shows her box where she sits.
    "tailor": {
        "disc": "tailor_story",
        "card": ["town_full", "design_file"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 46"),
            exact("[PC] npc D070: talk %d" % make_e2e_disc.TAILOR_GREETING),
            exact("[PC] npc D070: talk %d" % make_e2e_disc.TAILOR_MENU),
            exact("[INPUT] frame 1440: choice 4 of 6"),
            exact("[INPUT] frame 1470: choice 0 of 5"),
            exact("[INPUT] frame 1480: talk to a choice"),
            exact("[INPUT] frame 1535: choice 0 of 2"),
            exact("[INPUT] frame 1550: choice 0 of 3"),
            exact("[PC] submenu: open kind 23 (2, 0)"),   # the needlework window in its card mode
            exact("[PC] submenu: open kind 24 (2, 0)"),   # the card file's folders
            exact("[PC] card designs: closed, cancel 0 change 0"),
            exact("[PC] tailor: designs kept on card A, file 0"),
            exact("[PC] npc D070: talk %d" % make_e2e_disc.TAILOR_BYE),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 1810 scene 7"),
        ],
        "shots": {"inside": talk_window([make_e2e_disc.TAILOR_TEXTS[make_e2e_disc.TAILOR_GREETING]]),
                  "menu": talk_window([make_e2e_disc.TAILOR_TEXTS[make_e2e_disc.TAILOR_MENU]], tailor_menu()),
                  "nolink": talk_window([make_e2e_disc.TAILOR_TEXTS[make_e2e_disc.TAILOR_NO_HANDHELD]],
                                        tailor_menu()),
                  "files": talk_window([make_e2e_disc.TAILOR_TEXTS[make_e2e_disc.TAILOR_FILES]],
                                       [b"File 1", b"New file", b"Quit"]),
                  # In front of the room behind the file: its black and the
                  # sister's box under the first folder's name.
                  "card_folders": card_folders(make_card_fixture.DESIGN_FOLDER_NAMES, card_folder_over_room),
                  "card_folders_again": card_folders(make_card_fixture.DESIGN_FOLDER_NAMES, card_folder_over_room)},
        "people": [("inside", 1200, [0, make_e2e_disc.TAILOR_NPC])],
        # The sewing machine at the back: its body and arm joints' boxes.
        "store_shapes": [("inside", 1200, [("sewing machine", make_e2e_disc.MISIN_PLACE, make_e2e_disc.MISIN_BOX,
                                            (make_e2e_disc.MISIN_BODY_COLOUR, make_e2e_disc.MISIN_ARM_COLOUR))])],
        "card_check": check_tailor_card,
        "then": {
            "script": os.path.join(HERE, "tailor_again.txt"),
            "order": [
                exact("[PC] play_init: scene 46"),
                exact("[INPUT] frame 1535: choice 0 of 2"),
                exact("[INPUT] frame 1550: choice 0 of 3"),   # the saved file is there to choose
                exact("[PC] submenu: open kind 24 (2, 0)"),
            ],
            "check": check_tailor_again,
        },
    },
    # A villager at home: in by her door after a knock, her room laid out as
    # her placement entry names it, she is there; out by the door.
    "villager_room": {
        "disc": "town",
        "card": ["town_full_home"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1010: warp to 2420,1535: 1"),
            exact("[POS] frame 1100 player 0000 x 2420 z 1538 facing 8000 in front F005"),
            ending("action 7 -> 101"),     # the knock
            ending("action 101 -> 16"),    # then the door
            exact("[PC] play_init: scene 6"),
            # The room's layouts are those of ELLA's placement entry, and
            # its two pieces are built; the birth control makes ELLA.
            exact("[PC] field: villager E000's room, layouts %d and %d" % make_e2e_disc.VILLAGER_ROOM_LAYOUTS),
            exact("[PC] room: scene 6, limit 30: %d built, 0 left on the layer" %
                  len(make_e2e_disc.VILLAGER_ROOM_PIECES)),
            exact("[PC] birth: block 0,0: 0 structures waiting, 1 actors made"),
            exact("[POS] frame 1300 scene 6"),
            ("ELLA in her room", lambda line: line.startswith("[POS] frame 1300 npc E000 ")),
            exact("[INPUT] frame 1705: talk over"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 1900 scene 7"),
            ("the evening put", lambda line: line.startswith("[INPUT] frame 1905: clock 2026-11-01 ")),
            exact("[POS] frame 1990 home E000 block 3,2 x 2420 z 1540 at home 1 schedule 1 looks 0"),
            ending(": saved shots/lit_window.ppm"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        # Her greeting for a guest at home, in the message window.
        "shots": {"talk": talk_window([make_e2e_disc.VILLAGER_ROOM_GREETING]),
                  "talk_again": talk_window([make_e2e_disc.VILLAGER_ROOM_GREETING])},
        "people": [("inside", 1620, [0, 0xE000])],
        # At 19:45, ELLA at home and awake: her house's windows lit, through
        # the lists its window models lead to.
        "scenery": [("lit_window", 1990, [("house_lit", 0x5000)])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        # The second start: ELLA's record as the first run saved it names
        # her room again, and she greets her guest at home again.
        # Her room's shell: its floor and back wall in their colours.
        "card_check": talk_floor_check("villager_room", villager_shell_check),
        "then": {
            "script": os.path.join(HERE, "villager_room_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                ending("action 7 -> 101"),
                ending("action 101 -> 16"),
                exact("[AUTOSAVE] between scenes (card A)"),   # the town saved as she goes in
                exact("[PC] play_init: scene 6"),
                exact("[PC] field: villager E000's room, layouts %d and %d" % make_e2e_disc.VILLAGER_ROOM_LAYOUTS),
                exact("[PC] room: scene 6, limit 30: %d built, 0 left on the layer" %
                      len(make_e2e_disc.VILLAGER_ROOM_PIECES)),
                exact("[PC] birth: block 0,0: 0 structures waiting, 1 actors made"),
                ("ELLA in her room", lambda line: line.startswith("[POS] frame 1300 npc E000 ")),
                exact("[INPUT] frame 1705: talk over"),
                exact("[PC] play_init: scene 7"),
                exact("[PAUSE] Quit confirmed"),
            ],
            "quit_line": "[PAUSE] Quit confirmed",
            "check": check_villager_room_again,
        },
    },
    # The tailor's elder sister: her story of the day in three lines, the
    # counter sister's from the counter between hers; her record of the
    # player on the card; the room's mannequins and stands in a picture.
    "tailor_story": {
        "disc": "tailor_story",
        "card": ["town_full_tailor"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 46"),
            exact("[PC] npc D070: talk %d" % make_e2e_disc.TAILOR_GREETING),
            exact("[POS] frame 1450 npc D071 x %d z %d" % make_e2e_disc.TAILOR_ELDER_PLACE),
        ] + [exact("[PC] npc %04X: talk %d" % (who, n))
             for who, n in zip(make_e2e_disc.TAILOR_STORY_SPEAKERS, make_e2e_disc.TAILOR_STORY_LINES)] + [
            exact("[PC] npc D070: talk %d" % make_e2e_disc.TAILOR_BYE),
            exact("[AUTOSAVE] between scenes (card A)"),   # out of the tailor's
            exact("[PC] play_init: scene 7"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"story": talk_window([tailor_story_line(make_e2e_disc.TAILOR_STORY_LINES[0])]),
                  "story_chime": talk_window([tailor_story_line(make_e2e_disc.TAILOR_STORY_LINES[1])]),
                  "story_end": talk_window([tailor_story_line(make_e2e_disc.TAILOR_STORY_LINES[2])]),
                  "story_again": tailor_story_again_shown},
        "people": [("story", 1530, [0, make_e2e_disc.TAILOR_ELDER])],
        "card_check": talk_floor_check("tailor_story", check_tailor_displays),
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "then": {
            "script": os.path.join(HERE, "tailor_story_again.txt"),
            "quit_line": "[PAUSE] Quit confirmed",
            "order": [
                exact("[PC] play_init: scene 46"),
                tailor_story_again_line(),
                exact("[PAUSE] Quit confirmed"),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "check": check_tailor_story_again,
        },
    },
# In by her door, up to the upper floor and down, down to the basement and
# up; a piece of furniture from her pockets put down in the ground floor,
# pushed and turned; out by the door. Each floor's scene, its room manager
# and a shot of her on its floor; the piece on the card after the quit, and
# found in its place at the second start.
    "house_floors": {
        "disc": "town",
        "card": ["town_full_floors"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1010: warp to 2114,1474: 1"),
            ending("action 7 -> 16"),                    # through the door
            exact("[PC] play_init: scene 40"),
            exact("[PC] room: scene 40, limit 64: 0 built, 0 left on the layer"),
            exact("[POS] frame 1300 scene 40"),
            # Up the west stairs: the town is saved between the floors.
            exact("[AUTOSAVE] between scenes (card A)"),
            exact("[PC] play_init: scene 41"),
            exact("[PC] room: scene 41, limit 48: 0 built, 0 left on the layer"),
            exact("[POS] frame 1700 scene 41"),
            exact("[PC] play_init: scene 40"),
            exact("[POS] frame 2000 scene 40"),
            exact("[PC] play_init: scene 45"),
            exact("[PC] room: scene 45, limit 64: 0 built, 0 left on the layer"),
            exact("[POS] frame 2400 scene 45"),
            exact("[PC] play_init: scene 40"),
            exact("[POS] frame 2800 scene 40"),
            # The piece from her pockets onto the floor, facing south.
            exact("[PC] submenu: open kind 1 (0, 0)"),
            exact("[PC] submenu: end"),
            exact("[POS] frame 3300 pockets " + " ".join(["0000"] * 15)),
            exact("[INPUT] fg z  180: 0000 0000 %04X 0000 0000 0000 0000   (x from 60)" %
                  make_card_fixture.HOUSE_FLOORS_PIECE),
            exact("[POS] frame 3420 player 0000 x 178 z 182 facing B331 in front %04X" %
                  make_card_fixture.HOUSE_FLOORS_PIECE),
            ending("action 19 -> 21"),                   # the push
            ending("action 19 -> 23"),                   # the turn
            exact(house_floors_piece_row()),
            # Out by the door: the town is saved as the scene changes.
            exact("[AUTOSAVE] between scenes (card A)"),
            exact("[PC] play_init: scene 7"),
            # Out on her door step.
            exact("[POS] frame 3900 player 0000 x 2128 z 1488 facing 2000 in front 0000"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        # The ground floor under its lights before and after the switch
        # (the card check compares them).
        "shots": {"ground": house_floor_check(40), "switched": house_floor_check(40), "upper": house_floor_check(41),
                  "basement": house_floor_check(45),
                  # The piece's pictures, checked by the card check.
                  **{shot: None for shot, _, _ in HOUSE_FLOORS_PIECE_SHOTS + [HOUSE_FLOORS_AGAIN_SHOT]},
                  # The second start's song list (HOUSE_FLOORS_RECORDS).
                  "songs": song_list(7, make_card_fixture.HOUSE_FLOORS_LIVE),
                  # Scrolled to the ninth song: the third song's row (with
                  # its live form) is the first.
                  "songs_scrolled": song_list(7, tuple(r - 2 for r in make_card_fixture.HOUSE_FLOORS_LIVE)),
                  # A on it: listen, take out, quit.
                  "song_tag": music_command_rows([b"Listen", b"Take out", b"Quit"], 113, 156)},
        "people": [("ground", 1300, [0]), ("upper", 1700, [0]), ("basement", 2400, [0])],
        "scenery": [("house", 1000, [("my_house", 0x5800)])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "card_check": check_house_floors_card_and_pieces,
        "then": {
            "script": os.path.join(HERE, "house_floors_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[PC] play_init: scene 40"),
                # The room manager builds the piece from the saved floor.
                exact("[PC] room: scene 40, limit 64: 1 built, 0 left on the layer"),
                exact(house_floors_piece_row()),
                # Her house's songs in the music player's list; the ninth
                # taken out into her first pocket.
                exact("[PC] submenu: open kind 21 (0, 0)"),
                ending(": saved shots/songs.ppm"),
                ending(": saved shots/songs_scrolled.ppm"),
                ending(": saved shots/song_tag.ppm"),
                exact("[PC] submenu: end"),
                exact("[POS] frame 1900 pockets " + " ".join(["2A08"] + ["0000"] * 14)),
            ],
            "args": ["--autosave"],
            "check": check_house_floors_again_and_piece,
        },
    },
    "shop_renewal": {
        "disc": "shop_renewal",
        "card": ["town_full_renewal"],
        "order": shop_purchase_order(9, 0xD008, 1480, (220, 60))[:8] + [
            exact("[PC] play_init: scene 7"),
            exact("[PC] shop level: renewal 0 -> 1 announced for 2026-11-03 09:00"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "args": ["--autosave"],
        "check": check_shop_renewal_announced,
        "card_check": check_shop_renewal_card,
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "then": {
            "script": os.path.join(HERE, "shop_renewal_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[PC] shop level: renewed 0 -> 1 (building 0x5805)"),
                exact("[PC] structure: made 0x5805 (profile 95)"),    # the corner shop
                exact("[PC] play_init: scene 23"),
                exact("[PC] clerk D009: action 1 -> 2"),              # the corner shop's clerk's hello
                exact("[PAUSE] Quit confirmed"),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "quit_line": "[PAUSE] Quit confirmed",
            # The renewal day, past its opening hour.
            "args": ["--autosave", "--days", "2"],
            "check": check_shop_renewed,
        },
    },
}
