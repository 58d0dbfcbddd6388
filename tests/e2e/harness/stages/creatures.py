"""The table's stages of fishing, insects, the island, the aquarium and the
museum."""
import os
import re

import make_card_fixture
import make_e2e_disc

from ..base import CARD_A, HERE, PENDING_TOWN_COPY, TOWN_CARD_NAME
from ..checks.creatures import (
    check_fishing, check_fishing_again, check_insects, check_insects_again, check_island, check_island_again,
    check_island_room, check_mooring_heard, check_museum_donate_again, museum_pockets)
from ..checks.menus import camera_hint
from ..checks.museum import aquarium_panel, catch_panel, check_aquarium, check_aquarium_fish, check_museum_exhibits
from ..lines import ending, exact
from ..text import command_tag, talk_window

STAGES = {
    "fishing": {
        "disc": "fishing",
        "card": ["fishing_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # The wooded town's river block gets its fish as she starts: a
            # crucian carp (kind 0) on a water unit of its east half.
            exact("[PC] fish: kind 0 block 4,2 unit 11,10 slot 0"),
            # The rod and the net in her pockets; the rod taken into her hand.
            exact("[POS] frame 1000 pockets 2203 2200" + " 0000" * 13),
            exact("[PC] submenu: open kind 1 (0, 0)"),
            exact("[PC] submenu: end"),
            exact("[POS] frame 1220 pockets 0000 2200" + " 0000" * 13),
            # On the east bank facing south-west, the carp upstream of
            # where the float will land.
            exact("[POS] frame 2020 player 0000 x 3068 z 1586 facing E000 in front 0000"),
            exact("[POS] frame 2020 fish 0 slot 0 x 3021 y 12 z 1688"),
            # The swing (50) lands the float on the water (51) and she waits
            # with it (53); the carp nibbles, then bites.
            ending("action 7 -> 50"),
            ending("action 50 -> 51"),
            ending("action 51 -> 53"),
            exact("[PC] fish: kind 0 nibbles at the float"),
            exact("[PC] fish: kind 0 bites"),
            # A at the bite: the line tightens (55), the fish flies out (56),
            # she holds it up (57): the carp, its size class, into her first
            # pocket, and her line for it (4903); she puts the rod away (58)
            # and stands again.
            ending("action 53 -> 55"),
            ending("action 55 -> 56"),
            exact("[PC] player: caught fish kind 0 (item 2300, size class 1, scale 0.010), pocket 0"),
            ending("action 56 -> 57"),
            exact("[PC] player: the rod's catch, kind 0, message 4903"),
            ending("action 57 -> 58"),
            ending("action 58 -> 7"),
            exact("[POS] frame 2700 pockets 2300 2200" + " 0000" * 13),
            # Back near the river, another carp by its west bank.
            exact("[PC] fish: kind 0 block 4,2 unit 5,7 slot 0"),
            exact("[POS] frame 3910 player 0000 x 2687 z 1498 facing 2000 in front 0000"),
            ending("action 7 -> 50"),
            ending("action 50 -> 51"),
            ending("action 51 -> 53"),
            exact("[POS] frame 4070 fish 0 slot 0 x 2759 y 12 z 1593"),
            # It nibbles; pulled before the bite it flees, and she reels
            # the empty float in (54): no fish is left in the block.
            exact("[PC] fish: kind 0 nibbles at the float"),
            exact("[PC] fish: kind 0 fled from the float"),
            ending("action 53 -> 54"),
            ending("action 54 -> 7"),
            exact("[POS] frame 4250 pockets 2300 2200" + " 0000" * 13),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        # Her line for the carp in the catch's green window.
        "shots": {"catch": talk_window([make_e2e_disc.FISH_CATCH_LINES[4903]], panel=catch_panel),
                  # The second start's: her line for the dace.
                  "dace_catch": talk_window([make_e2e_disc.FISH_CATCH_LINES[4908]], panel=catch_panel)},
        # The carp's shadow in the river ahead of her, where the listing
        # puts it.
        "fish_shadows": [("shadow", 2020, 0, 0)],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "quit_line": "[PAUSE] Quit confirmed",
        "check": check_fishing,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "fishing_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                # A dace (kind 5) in the river this time, near its west bank.
                exact("[PC] fish: kind 5 block 4,2 unit 7,13 slot 0"),
                # The carp the first start saved, in her first pocket.
                exact("[POS] frame 1000 pockets 2300 2200" + " 0000" * 13),
                # On the west bank's edge facing east, the dace ahead.
                exact("[POS] frame 1400 player 0000 x 2717 z 1785 facing 40A3 in front 0000"),
                ending("action 7 -> 50"),
                ending("action 50 -> 51"),
                ending("action 51 -> 53"),
                exact("[PC] fish: kind 5 nibbles at the float"),
                exact("[PC] fish: kind 5 bites"),
                ending("action 53 -> 55"),
                ending("action 55 -> 56"),
                # Out of the water it is drawn as the carp, and the log says
                # so once.
                exact("[PC] fish: kind 5 has no model of its own; drawn as the crucian carp"),
                exact("[PC] player: caught fish kind 5 (item 2305, size class 1, scale 0.010), pocket 2"),
                ending("action 56 -> 57"),
                exact("[PC] player: the rod's catch, kind 5, message 4908"),
                ending("action 57 -> 58"),
                ending("action 58 -> 7"),
                exact("[POS] frame 2340 pockets 2300 2200 2305" + " 0000" * 12),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "check": check_fishing_again,
        },
    },
    "insects": {
        "disc": "insects",
        "card": ["insects_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # A summer noon: the spawner puts cicadas (kind 4) on the cedars
            # west and north-west of her door and a swallowtail (kind 2) on
            # the flowers south-east.
            exact("[PC] insect: kind 4 block 2,2 unit 12,12 slot 0"),
            exact("[PC] insect: kind 4 block 2,1 unit 12,12 slot 1"),
            exact("[PC] insect: kind 2 block 4,3 unit 10,10 slot 2"),
            exact("[POS] frame 1000 pockets 2200 2202" + " 0000" * 13),
            exact("[POS] frame 1000 insect 4 slot 0 x 1780 y 35 z 1778"),
            exact("[POS] frame 1000 insect 4 slot 1 x 1780 y 35 z 1138"),
            exact("[POS] frame 1000 insect 2 slot 2 x 2988 y 48 z 2332"),
            # Crept up to within the net's reach, facing the cicada: it still
            # sits on its tree.
            exact("[POS] frame 1610 pockets 0000 2202" + " 0000" * 13),
            exact("[POS] frame 1610 player 0000 x 1846 z 1780 facing C000 in front 0008"),
            exact("[POS] frame 1610 insect 4 slot 0 x 1780 y 35 z 1778"),
            # The net raised (43) and swung (45) stops on it (46): the catch
            # and its line (48), in her first pocket.
            ending("action 7 -> 43"),
            ending("action 43 -> 45"),
            ending("action 45 -> 46"),
            exact("[PC] player: the net's catch, kind 4, message 2608"),
            ending("action 46 -> 48"),
            exact("[POS] frame 1700 pockets 2D04 2202" + " 0000" * 13),
            ending("action 48 -> 49"),
            ending("action 49 -> 7"),
            # Running past the other cicada's tree: it flies off.
            exact("[POS] frame 2100 insect 4 slot 1 x 1780 y 35 z 1138"),
            exact("[PC] insect: kind 4 leaves from x 1780 z 1138, escaping 0"),
            exact("[POS] frame 2200 pockets 2D04 2202" + " 0000" * 13),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        # Her line for the catch in the catch's green window.
        "shots": {"catch": talk_window([make_e2e_disc.INSECT_CATCH_LINES[2608]], panel=catch_panel)},
        # The netted cicada held up beside her, the other one in flight.
        "creatures": [("held", 1700, 4, 0), ("flight", 2140, 4, 1)],
        # The flowers of the block west of her door's, beside the tree she
        # caught the cicada on, in their kind's own shape.
        "scenery": [("flowers", 1840, [("flower", (1740, 1700))])],
        # Thursday 29 July 2027 at noon.
        "args": ["--days", "270", "--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "quit_line": "[PAUSE] Quit confirmed",
        "check": check_insects,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "insects_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                # The cicada the first start saved, in her first pocket.
                exact("[POS] frame 1000 pockets 2D04 2202" + " 0000" * 13),
            ],
            "check": check_insects_again,
        },
    },
    "island": {
        "disc": "island",
        "card": ["island_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # At the pier of the town's south-east block: the boat made from
            # its item, and with it the boat demo, which brings the boatman.
            exact("[PC] structure: made 0x584F (profile 200)"),
            exact("[PC] boat demo: state 1"),
            exact("[POS] frame 1100 structure 584F x 3420 z 4260"),
            # His first meeting, then the offer of her island: yes.
            exact("[PC] npc D072: talk 12473"),
            exact("[PC] npc D072: talk 12405"),
            exact("[INPUT] frame 1530: choice 0 of 2"),
            # She walks up, steps in (114) and sits down (115, 116); his
            # call; the boat casts off and he sings a verse the demo picks,
            # the words between, and a second verse.
            exact("[PC] boat demo: state 2"),
            ending("action 75 -> 114"),
            ending("action 114 -> 115"),
            ending("action 115 -> 116"),
            exact("[PC] boat demo: state 3"),
            exact("[PC] npc D072: talk 12407"),
            exact("[PC] boat demo: state 4"),
            ("the song out", lambda line: re.match(r"\[PC\] boat demo: song verse \d, message 1243[3-7],", line)),
            ("the boatman sings it", lambda line: re.match(r"\[PC\] npc D072: talk 1243[3-7]$", line.rstrip())),
            # His body keeps step with the song's counter (check_boatman_song).
            ("his song's step", lambda line: line.startswith("[PC] npc D072: song unit ")),
            ("the second verse", lambda line: line.startswith("[PC] boat demo: second verse ")),
            # The island's blocks come into sight: its villager.
            exact("[PC] npc: E001 appears in block 4,8"),
            # The boat draws up: its mooring sound takes a slot of the
            # effect sequence, which holds the slot's port 5 up while it
            # plays (check_mooring_heard: on the left).
            exact("[TRG_ALLOC] id=0x0165 slot=0 lo=101 hi=1"),
            ("the mooring sounds", lambda line: line.startswith("[TRG_P5] slot 0 id=0x0165 port5 ON=1 ")),
            ("the mooring ends", lambda line: line.startswith("[TRG_P5] slot 0 id=0x0165 port5 OFF ")),
            # At the island's pier: his arrival call; she stands up (118),
            # steps out (119) and the boat lies anchored.
            exact("[PC] boat demo: state 11"),
            exact("[PC] npc D072: talk 12410"),
            ending("action 116 -> 118"),
            ending("action 118 -> 119"),
            exact("[PC] boat demo: state 13"),
            # Arrived: the villager sets one of the two pieces she gave it
            # aside as its present (out of the room), the island gets its
            # furniture, the visit's room record keeps the other slot.
            ("the visit set up", lambda line: re.fullmatch(
                r"\[PC\] boat demo: on the island, present %04X, island furniture (%04X|%04X), room slots 000[12]\n?"
                % ((make_e2e_disc.ISLAND_ROOM_PIECE,) + make_e2e_disc.ISLAND_FURNITURE), line)),
            exact("[POS] frame 6500 player 0000 x 3699 z 5379 facing 6000 in front 2800"),
            # The apple on the island's ground where she stepped off, picked
            # up (B) into her third pocket, beside the lamp she brought.
            ending("action 7 -> 31"),
            exact("[POS] frame 6900 pockets 2200 2202 2800 %04X" % make_card_fixture.ISLAND_LAMP + " 0000" * 11),
            # The island villager greets her as the island's owner.
            ("the island villager's greeting", lambda line: re.match(
                r"\[PC\] island villager E001: talk 114(4[0-5])$", line.rstrip())),
            # Its cottage: the door before her, she knocks and goes in, and
            # the villager is at home; out by the return door, before it.
            exact("[POS] frame 7700 player 0000 x 2900 z 5498 facing 8000 in front F137"),
            exact("[PC] play_init: scene 48"),
            # Its room is the villager's own: the layout its entry names.
            exact("[PC] field: island villager %04X's room, layout %d" % (make_e2e_disc.ISLAND_VILLAGER_ID,
                                                                          make_e2e_disc.ISLAND_ROOM_LAYOUT)),
            # She gave it both pieces; the present is out of the room: the
            # room is its template with the other piece, the present's not
            # there (check_island_room).
            ("the room without the present", lambda line: re.fullmatch(
                r"\[PC\] field: island room of %04X from its record, 1 given: %04X at (%d,%d|%d,%d)\n?" % (
                    (make_e2e_disc.ISLAND_VILLAGER_ID, make_e2e_disc.ISLAND_ROOM_PIECE) +
                    make_e2e_disc.ISLAND_ROOM_GIVEN + make_e2e_disc.ISLAND_ROOM_EMPTY), line)),
            exact("[POS] frame 7900 scene 48"),
            # (Its room's coordinates, not the town's: in after its music's
            # fade, it has walked from its place in the room.)
            ("the villager at home", lambda line: re.fullmatch(r"\[POS\] frame 7900 npc E001 x \d{1,3} z \d{1,3}\n?",
                                                             line)),
            # Up to it, A: it greets her at home (its line in the window),
            # asks what she wants: to chat.
            ending("action 7 -> 66"),
            exact("[INPUT] frame 8206: choice 0 of 2"),
            # The island talk: the first of her visit asks about the
            # furniture she carries (the furniture line of its first check):
            # her lamp, which its room wants, for its present; yes.
            ("the island talk", lambda line: line.startswith("[PC] quest: villager E001, kind 3, step 0,")),
            exact("[PC] quest: villager E001, kind 3, step 1, message %d" % make_e2e_disc.ISLAND_FTR_MSG),
            exact("[INPUT] frame 8228: choice 0 of 2"),
            # She hands the lamp over (71, 72), which the villager's room
            # takes on the slot it wants it for (its slots: the one of the
            # two its present left, and the lamp's third); it hands her its
            # present (67-70), which leaves with her.
            ("the lamp taken", lambda line: re.fullmatch(
                r"\[PC\] quest: the island villager takes %04X from pocket %d, room slots 000[56]\n?" % (
                    make_card_fixture.ISLAND_LAMP, make_card_fixture.ISLAND_LAMP_POCKET), line)),
            ending("action 66 -> 71"),
            ending("action 72 -> 66"),
            exact("[PC] quest: the island villager gives its present %04X into pocket %d" % (
                make_e2e_disc.ISLAND_ROOM_PIECE, make_card_fixture.ISLAND_LAMP_POCKET)),
            ending("action 66 -> 67"),
            ending("action 69 -> 70"),
            exact("[INPUT] frame 8455: talk over"),
            exact("[POS] frame 8460 pockets 2200 2202 2800 %04X" % make_e2e_disc.ISLAND_ROOM_PIECE + " 0000" * 11),
            # Leaving her room, the villager's own entry there keeps a unit:
            # its place outdoors names none in the room, so its home's.
            exact("[PC] island villager %04X: unit %d,%d kept in its list of block 0,0" % (
                (make_e2e_disc.ISLAND_VILLAGER_ID,) + make_card_fixture.ISLAND_VILLAGER_HOME_UNIT)),
            exact("[PC] play_init: scene 7"),
            ("before the cottage's door", lambda line: re.match(
                r"\[POS\] frame 8800 player 0000 x 2[7-9]\d\d z 5[45]\d\d ", line)),
            # The night: at 21:00 its villager is awake (at home by its
            # schedule) and the cottage's window is lit; at 3:00 it sleeps
            # and the light goes out.
            ("to 21:00", lambda line: line.startswith("[INPUT] frame 8801: clock 2026-11-01 12:0")),
            exact("[PC] cottage 5851: window light on (its villager awake at night)"),
            ("to 3:00", lambda line: line.startswith("[INPUT] frame 8855: clock 2026-11-01 21:00:")),
            exact("[PC] cottage 5851: window light off (its villager asleep)"),
            # Back at the island's pier the island's own boat lies ready:
            # the ride home, asked for at the pier.
            exact("[PC] boat demo: state 1"),
            exact("[POS] frame 9000 structure 584F x 3660 z 5340"),
            exact("[PC] npc D072: talk 12416"),
            exact("[INPUT] frame 9340: choice 0 of 2"),
            exact("[PC] npc D072: talk 12420"),
            ("the song home", lambda line: re.match(r"\[PC\] boat demo: song verse \d, message 124(3[89]|4[0-2]),",
                                                    line)),
            ("the second verse home", lambda line: line.startswith("[PC] boat demo: second verse ")),
            # The mooring again (check_mooring_heard: on the right).
            ("the mooring at home", lambda line: line.startswith("[TRG_P5] slot 0 id=0x0165 port5 ON=1 ")),
            # The town's pier: her own island, so he asks whether others
            # may visit it; yes, and she steps out.
            exact("[PC] npc D072: talk 12475"),
            exact("[POS] frame 14000 structure 584F x 3420 z 4260"),
            exact("[INPUT] frame 14010: choice 0 of 2"),
            ending("action 118 -> 119"),
            exact("[PC] boat demo: state 13"),
            exact("[PC] boat demo: back from the island"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        # The island villager's greeting at home, in the message window;
        # its offer of the present (named) for her lamp, with its answers;
        # its line as it hands her the present.
        "shots": {"island_talk": talk_window([make_e2e_disc.ISLAND_ROOM_GREETING]),
                  "island_offer": talk_window(make_e2e_disc.ISLAND_OFFER_LINES, [b"Yes", b"No"]),
                  "island_present": talk_window([make_e2e_disc.ISLAND_HANDED_LINE])},
        # On the island, beside its villager, with its cottage behind them.
        # At the pier beside the boatman and his boat; in the boat, rowed
        # out to sea.
        # Outside her cottage in "_again": she on its door step, the cottage
        # behind her.
        "people": [("island", 7600, [0, make_e2e_disc.ISLAND_VILLAGER_ID]), ("cottage", 1290, [0]),
                   ("cottage_outside", 1090, [0]),
                   ("island_room", 7900, [0, make_e2e_disc.ISLAND_VILLAGER_ID]),
                   ("pier", 1100, [0, make_e2e_disc.BOATMAN_ID]),
                   ("boat", 3000, [0, make_e2e_disc.BOATMAN_ID])],
        "scenery": [("island", 7600, [("island_cottage", 0x5851)]),
                    ("pier", 1100, [("boat", 0x584F)]),
                    ("boat", 3000, [("boat", 0x584F)]),
                    ("cottage_outside", 1090, [("cottage", 0x5850)])],
        "args": ["--autosave"],
        "quit_line": "[PAUSE] Quit confirmed",
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_island,
        "card_check": check_island_room,
        "sound_check": check_mooring_heard,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "island_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                # The apple she took on the island, in her third pocket, the
                # island villager's present where her lamp was.
                exact("[POS] frame 1000 pockets 2200 2202 2800 %04X" % make_e2e_disc.ISLAND_ROOM_PIECE +
                      " 0000" * 11),
                # On the island before her cottage (made from its item): A
                # at its door, and she is in her cottage by the door.
                exact("[POS] frame 1090 structure 5850 x 3440 z 5520"),
                exact("[PC] play_init: scene 47"),
                exact("[POS] frame 1290 scene 47"),
                exact("[POS] frame 1290 player 0000 x 200 z 380 facing 8000 in front 0000"),
                # Out by the return door: the island again, before the door.
                exact("[PC] play_init: scene 7"),
                exact("[POS] frame 1490 scene 7"),
                ("before her cottage", lambda line: re.match(
                    r"\[POS\] frame 1490 player 0000 x 34[6-9]\d z 55[3-7]\d ", line)),
            ],
            "check": check_island_again,
        },
    },
    "museum": {
        "disc": "sights",
        "card": ["museum_mailbox_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 1200 structure 584A x 2380 z 1540"),
            ending(": saved shots/museum.ppm"),
        ],
        "shots": {"museum": None},
        # South of it, the camera looks north over the museum's front, and
        # over her house's mailbox with its flag (unit (9, 13) of the block)
        # and the empty house's (unit (13, 13)).
        "scenery": [("museum", 1200, [("museum", 0x584A), ("mailbox", (2300, 1820)),
                                      ("mailbox_flag", (2300, 1820)), ("mailbox", (2460, 1820))])],
        # The day's letters came into her mailbox: its flag waves up; the
        # empty house's lies down.
        "mailbox_flags": [("museum", 1200, 0xA000, True), ("museum", 1200, 0xA001, False)],
        # Its block's ground (the card's towns are of block type 0) lies
        # before its front; she stands on it, where POS puts her.
        "ground": [("museum", 1200, ("museum", 0x584A), 0)],
        "people": [("museum", 1200, [0])],
    },
    "aquarium": {
        "disc": "aquarium",
        "card": ["museum_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 35"),
            exact("[PC] play_init: scene 39"),
            exact("[PC] aquarium: 11 fish shown, lights 0 1"),
            # Indoors the camera may turn: the hint says so at the upper left.
            exact("[PC] hints: camera hint shown"),
            ending(": saved shots/camera_hint.ppm"),
            # The first sign's fish in its order: 0, 2 (ANNA's), 3 (a
            # past player's), 11 (ANNA's, the last).
            # At the first tank with her goldfish food: fish 23 swims to her.
            exact("[PC] aquarium: fish 23 pecks"),
            exact("[PC] aquarium: talk 12194"),
            exact("[PC] aquarium: talk 12194"),
            exact("[PC] aquarium: talk 12195"),
            exact("[PC] aquarium: talk 12191"),
            # After the talk the frog croaks and its pad ripples twice.
            exact("[PC] aquarium: croak"),
            exact("[PC] aquarium: ripple pad 9"),
            exact("[PC] aquarium: ripple pad 9"),
            # She left the tank (the peck ended) and is back at the sign.
            exact("[PC] aquarium: fish 23 pecks"),
        ],
        "check": check_aquarium,
        # The run's folder holds its listing and its shots.
        "card_check": check_aquarium_fish,
        # Over the first tank she stands before the camera.
        "people": [("fish", 2940, [0])],
        # The tanks' water, its colour moved by its material animation.
        "material_glow": [("fish", "water")],
        "shots": {"camera_hint": camera_hint(False),
                  "first_fish": talk_window([make_e2e_disc.aquarium_texts()[12194]], [b"Next", b"Quit"],
                                            aquarium_panel),
                  "gone_giver": talk_window([make_e2e_disc.aquarium_texts()[12195]], [b"Next", b"Quit"],
                                            aquarium_panel)},
    },
    "museum_rooms": {
        "disc": "aquarium",
        "card": ["museum_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 35"),
            exact("[PC] play_init: scene 38"),
            # Insects 0 and 25 given by ANNA, 27 by a player who has left,
            # the stag beetles 21 and 29 by ANNA.
            exact("[PC] insect room: 5 insects shown"),
            # The third sign's shown insects in its order: 0, 25, 27.
            exact("[PC] insect room: talk 12194"),
            exact("[PC] insect room: talk 12194"),
            exact("[PC] insect room: talk 12192"),
            exact("[PC] play_init: scene 35"),
            exact("[PC] play_init: scene 37"),
            # The room manager builds the one fossil shown (ANNA's first);
            # the stands have no furniture rows on the test disc.
            exact("[PC] room: scene 37, limit 25: 1 built, 24 left on the layer"),
            # The first fossil, ANNA's.
            exact("[PC] fossil room: talk 12191"),
            exact("[PC] play_init: scene 35"),
            exact("[PC] play_init: scene 36"),
            # The first painting, given by a player who has left.
            exact("[PC] gallery: talk 12192"),
        ],
        "card_check": check_museum_exhibits,
    },
    "museum_donate": {
        "disc": "museum_donate",
        "card": ["museum_donate_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 35"),
            exact("[PC] npc D06D: talk %d" % make_e2e_disc.CURATOR_OPENINGS[0]),
            exact("[INPUT] frame 1670: choice 0 of 3"),
            exact("[PC] submenu: open kind 1 (15, 0)"),          # her pockets, to show him an item
            exact("[PC] curator: item %04X shown, line %d" % (make_card_fixture.DONATE_FISH,
                                                             make_e2e_disc.CURATOR_NEW_FISH)),
            exact("[POS] frame 1800 pockets " + museum_pockets(6)),
            exact("[PC] curator: item %04X shown, line %d" % (make_card_fixture.DONATE_INSECT,
                                                             make_e2e_disc.CURATOR_NEW_INSECT)),
            exact("[POS] frame 1940 pockets " + museum_pockets(6, 7)),
            # The second fish: given before, handed back.
            exact("[PC] curator: item %04X shown, line %d" % (make_card_fixture.DONATE_FISH,
                                                             make_e2e_disc.CURATOR_GIVEN_FISH)),
            exact("[POS] frame 2110 pockets " + museum_pockets(6, 7)),
            exact("[INPUT] frame 2130: talk over"),
            # Out by the door: the town is saved as the scene changes.
            exact("[AUTOSAVE] between scenes (card A)"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 2450 scene 7"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"greeting": talk_window([make_e2e_disc.CURATOR_TEXTS[make_e2e_disc.CURATOR_QUESTION]],
                                          [make_e2e_disc.CURATOR_CHOICES[n] for n in (210, 211, 212)]),
                  "give": command_tag([b"Show", b"Quit"], 159, 118),
                  "refused": talk_window([make_e2e_disc.CURATOR_TEXTS[make_e2e_disc.CURATOR_ELSE]],
                                         [make_e2e_disc.CURATOR_CHOICES[n] for n in (213, 214)])},
        "people": [("greeting", 1660, [0, make_e2e_disc.CURATOR_NPC])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "then": {
            "script": os.path.join(HERE, "museum_donate_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[POS] frame 1000 pockets " + museum_pockets(6, 7)),
                exact("[PC] play_init: scene 35"),
                exact("[PC] curator: item %04X shown, line %d" % (make_card_fixture.DONATE_FISH,
                                                                 make_e2e_disc.CURATOR_GIVEN_FISH)),
                exact("[INPUT] frame 1830: talk over"),
            ],
            "check": check_museum_donate_again,
        },
    },
}
