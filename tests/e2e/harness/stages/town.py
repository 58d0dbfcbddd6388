"""The table's stages of the town's days: the first day, the town's day,
errands, trips, days on end, events and what the town shows."""
import os
import re

import make_card_fixture
import make_e2e_disc
from e2e_disc import player_data

from ..base import CARD_A, HERE, PENDING_TOWN_COPY, TOWN_CARD_NAME
from ..cards import CARD_B
from ..checks.buildings import (ERRAND_VILLAGER, check_bridge_again, check_bridge_sway, check_buildings, check_errand,
    check_errand_again, check_sights)
from ..checks.days import run_days
from ..checks.events import (
    FORTUNE_GONE, FORTUNE_LINE, SNOWMAN_LINE, chat_after_gift, check_castaway, check_commands, check_fortune,
    check_ghost, check_halloween, check_harvest, check_present, check_show, check_sign, check_snow, check_town_day,
    check_town_day_again, check_turnips, ghost_talk, snowball_pushed)
from ..checks.first_day import check_first_day, check_first_day_again, first_save_made, mark_over
from ..checks.letters import keyboard_set_labels, mailbox_window, needlework_window, password_entry, password_make
from ..checks.menus import wobblet_board, wobblet_window
from ..checks.play import check_chief_keepsake_card, check_radio_card, check_radio_exercise
from ..checks.shops import check_new_town_shop
from ..checks.snow_hut import check_snow_hut_visit, snow_room_mural, snow_room_wall
from ..checks.lighthouse import check_lighthouse_room
from ..checks.trips import check_trip, check_trip_again, check_trip_cards, run_trip_kill
from ..checks.pockets import figure_shown
from ..lines import ending, exact
from ..pictures import clock_shown, ground_under_sky, held_item_shown, palette_ground_shown
from ..text import (
    MAP_WINDOW_BOX, all_of, command_tag, mailbox_question, map_block_tile_shown, map_blocks_shown, map_numbers_shown,
    own_house_label, pocket_icons, sign_panel, spaced_text_at, talk_window, text_at, white_text)
from ..world import SUMMONING_TEXT, turning_beam

def bridge_boards(what):
    """The bridge's line of its boards' angles (check_bridge_sway reads them)."""
    text = "[PC] bridge %04X: the boards %s, z " % (make_e2e_disc.BRIDGE_ITEM, what)
    return (text, lambda line: line.startswith(text))


STAGES = {
    "first_day": {
        "disc": "first_day",
        "order": [
            exact("[PC] arrival: player ACE, sex 1, face 4, town CE, file PellavineIvra_MURA"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] npc D00E: talk 2013"),
            # The house guide calls, comes up and introduces himself, then
            # leads her down the road; she walks after him over the block's
            # edge, and on after his talk at the houses.
            exact("[PC] npc D014: talk 2014"),
            exact("[PC] npc D014: talk 2015"),
            exact("[PC] player: action 75 -> 76"),
            exact("[PC] npc D014: talk 2017"),
            exact("[PC] player: action 76 -> 81"),
            exact("[INPUT] frame 1102: talk over"),
            # At the first house's door: it is free.
            # Let in, she knocks (the house is not hers yet), walks through
            # the door and comes into the house's room.
            exact("[PC] npc D014: talk 2020"),
            ending("action 4 -> 101"),
            exact("[INPUT] frame 1330: talk over"),
            ending("action 101 -> 16"),
            exact("[PC] play_init: scene 20"),
            exact("[PC] lamp: off (player's room rule)"),  # her room by day
            # Out through the room's door, back in front of the house: the
            # guide asks for the first payment and the pockets open on the
            # money bag.
            exact("[PC] play_init: scene 7"),
            exact("[PC] npc D014: talk 2022"),
            exact("[PC] submenu: open kind 1 (4, 0)"),
            exact("[INPUT] frame 1440: menu open"),
            # She hands the bag over: it leaves the pockets into her hand
            # and goes to him; the talk goes on and ends.
            exact("[PC] submenu: end"),
            ending("action 66 -> 71"),
            ending("action 71 -> 72"),
            ending("action 72 -> 66"),
            exact("[INPUT] frame 1520: talk over"),
            # He is gone and she is free to walk: she greets a villager in
            # the plaza (a first-job talk: its question offers a chat or to
            # leave it; its goodbye shows the exclamation mark), and the
            # game's first save makes the town's file.
            ending("action 75 -> 4"),
            ending(": a villager met, the first save can be made"),
            exact("[INPUT] frame 2220: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 35"),
            mark_over("E007"),
            exact("[AUTOSAVE] after meeting the first villager: the town's first save (a new town file)"),
            exact("[AUTOSAVE] after meeting the first villager (card A)"),
            ("[AUTOSAVE] frame N: the first save, N frames after the villager", first_save_made),
            # She walks to the shop and in through its door; the shop owner
            # greets her and gives her the first job.
            exact("[PC] play_init: scene 9"),
            exact("[PC] npc D019: talk 2030"),
            exact("[INPUT] frame 3241: talk over"),
            # She puts the work clothes on from her pockets and talks to him
            # again: the job's end and the next job.
            exact("[PC] submenu: open kind 1 (0, 0)"),
            exact("[PC] submenu: end"),
            exact("[PC] npc D019: talk 2036"),
            exact("[INPUT] frame 3530: talk over"),
            # Out through the shop's door, in front of it in the town; home,
            # where she plants the seeds and saplings from her pockets.
            ending("action 9 -> 18"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 1 (0, 0)"),
            exact("[PC] submenu: end"),
            # Back in the shop she reports to him: the planting's end and
            # the greeting job.
            exact("[PC] play_init: scene 9"),
            exact("[PC] npc D019: talk 2041"),
            exact("[INPUT] frame 6740: talk over"),
            # Out again, she greets three other villagers, each in a
            # first-job talk, meets the chief, and greets the last two
            # villagers in the shrine's block, where their walks took them;
            # each goodbye shows the mark, in the same slots in both runs.
            ending("action 9 -> 18"),
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 7670: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 16"),
            mark_over("E034"),
            exact("[INPUT] frame 8470: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 36"),
            mark_over("E035"),
            exact("[INPUT] frame 8730: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 96"),
            mark_over("E08D"),
            exact("[PC] npc D07F: talk 15100"),
            exact("[INPUT] frame 9040: talk over"),
            exact("[INPUT] frame 10841: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 3"),
            mark_over("E019"),
            exact("[INPUT] frame 11150: choice 1 of 2"),
            exact("[PC] effect: kind 7 slot 64"),
            mark_over("E0B8"),
            # Quitting from the pause menu saves the town again.
            exact("[PAUSE] opened"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        # Her pockets open for the payment, under her name; the first
        # villager she meets asks what she wants, standing beside her.
        "shots": {"pockets": text_at(b"ACE", 140, 60, white_text, slack=20),
                  "greeting": talk_window([b"What can I do for you?"])},
        "people": [("greeting", 2220, [0, 0xE007])],
        # Beyond them, in the station's square, the house of a villager
        # who lives there.
        "scenery": [("greeting", 2220, [("house", 0x5035)])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_first_day,
        "card_check": check_new_town_shop,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "first_day_again.txt"),
            "order": [
                exact("[PC] play_init: scene 27"),
                ending(": choice 0 of 3"),
                ending(": choice 0 of 2"),
                exact("[PC] play_init: scene 7"),
                exact("[PAUSE] Quit confirmed"),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "quit_line": "[PAUSE] Quit confirmed",
            "check": check_first_day_again,
        },
    },
    "town_day": {
        "disc": "continue",
        "card": ["neighbour_day"],
        "order": [
            exact("[PC] play_init: scene 7"),
            ending("action 7 -> 90"),      # the shake
            # The shaken apple tree reaches the background-effect actor as
            # a full-grown tree (kind 2) in a large shake (type 4: model
            # 2 x 5 + 4), which the test disc's plain tree shape covers.
            exact("[PC] bg effect: tree 2 at unit 5,7"),
            # A large shake sheds a leaf every 16 frames of its 82.
            exact("[PC] bg effect: tree at unit 5,7 shed 5 leaves"),
            ending("action 7 -> 31"),      # a pick-up
            ending("action 7 -> 31"),
            exact("[PC] submenu: open kind 1 (0, 0)"),  # the pockets, by Y
            exact("[PC] submenu: end"),
            ending("action 7 -> 59"),      # the shovel digs
            ending("action 59 -> 7"),
            ending("action 7 -> 60"),      # and fills
            ending("action 60 -> 7"),
            exact("[PC] submenu: open kind 1 (0, 0)"),
            exact("[PC] submenu: end"),
            ending("action 7 -> 43"),      # the net raised
            ending("action 43 -> 45"),     # swung
            ending("action 45 -> 47"),     # stopped empty
            ending("action 47 -> 7"),
            exact("[PC] Frame limiter ON"),
            exact("[PC] submenu: open kind 6 (0, 0)"),  # the board, by A
            exact("[PC] submenu: end"),
            exact("[MINIMAP] map opened"),               # by the map key
            exact("[PAUSE] opened"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        # Her pockets under her town's and her own name; the town's ground
        # all round her door (the card town's blocks are all of type 0); the
        # map over her block names her house, its block pictures in the
        # disc's map palettes.
        "shots": {"pockets": all_of(text_at(b"ANNA", 134, 60, white_text, slack=12),
                                    text_at(b"PINE", 114, 46, white_text, 0.75, slack=12),
                                    # the net and the shovel; her figure in
                                    # front of the two fruits
                                    pocket_icons({0: "tool_tex_table", 1: "tool_tex_table"}), figure_shown),
                  # the shovel's commands over its name tag
                  "tag": command_tag([b"Grab", b"Drop", b"Quit"], 159, 76),
                  # the clock in the lower right corner
                  "town": all_of(ground_under_sky(0, 0, ()), palette_ground_shown(), clock_shown()),
                  "before_map": None,
                  # the shovel in her hand (most of it behind the tree she
                  # faces), the net as she swings it
                  "dig": held_item_shown(player_data.SHOVEL_ROW, 10),
                  "swing": held_item_shown(player_data.NET_ROW, 500),
                  # her house's block: column 2, row 1
                  "map": all_of(text_at(b"ANNA", 68, 141, own_house_label, 0.75, slack=12), map_blocks_shown(),
                                map_numbers_shown(2, 1))},
        # The map's window, its block pictures and info window, over the scene.
        "covering_shots": [("map", "before_map", MAP_WINDOW_BOX, 0.8)],
        # The apple tree two units south of her door, in front of her, in
        # its kind's own shape.
        "scenery": [("town", 1000, [("apple_tree", (2140, 1580))]),
                    # The shaken tree's shape over it during the shake.
                    ("shake", 1190, [("shaken_tree", (2140, 1580))])],
        # ELLA beside the road north; the sky above the town's north edge
        # (block row 0 shows no ground) as she stands near it.
        "people": [("neighbour", 3170, [0, 0xE000])],
        "sky": [("north", 3390, 0, 640)],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_town_day,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "town_day_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[PAUSE] Quit confirmed"),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "quit_line": "[PAUSE] Quit confirmed",
            "check": check_town_day_again,
        },
    },
    "errand": {
        "disc": "errand",
        "card": ["errand_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # In the shop: welcomed back, then the greeting job's end and
            # the delivery given in one talk.
            exact("[PC] play_init: scene 9"),
            exact("[PC] npc D019: talk 2031"),
            exact("[PC] npc D019: talk 2088"),
            exact("[INPUT] frame 1730: talk over"),
            ending("action 9 -> 18"),
            exact("[PC] play_init: scene 7"),
            # The villager's first-job talk offers the job; picked, the
            # inventory opens in its hand-over mode on the item's pocket.
            ("the first-job talk's question",
             lambda line: line.startswith("[PC] quest: villager %s, kind 1, step 0," % ERRAND_VILLAGER)),
            exact("[INPUT] frame 2728: choice 0 of 3"),
            ("the job picked", lambda line: line.startswith("[PC] quest: villager %s, kind 1, step 2," % ERRAND_VILLAGER)),
            exact("[PC] submenu: open kind 1 (4, 1)"),
            exact("[INPUT] frame 2729: menu open"),
            exact("[PC] submenu: end"),
            ending("action 66 -> 71"),     # she holds it out
            ("it has the item", lambda line: line.startswith("[PC] quest: villager %s, kind 1, step 6," % ERRAND_VILLAGER)),
            ("its thanks", lambda line: line.startswith("[PC] quest: villager %s, kind 1, step 7," % ERRAND_VILLAGER)),
            ending("action 66 -> 67"),     # she takes it back within the talk
            ending("action 70 -> 66"),
            exact("[INPUT] frame 3150: talk over"),
            # Back at the shop: the delivery's end, the map and the next job.
            exact("[PC] play_init: scene 9"),
            exact("[PC] npc D019: talk 2049"),
            ending("action 70 -> 66"),
            exact("[INPUT] frame 3740: talk over"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        # Her pockets under her town's and her own name; the villager's
        # question (its answers are still growing in: the shot is taken as
        # the talk reaches them, not to move the day's frames), the
        # villager beside her.
        "shots": {"pockets": all_of(text_at(b"ANNA", 134, 60, white_text, slack=12),
                                    text_at(b"PINE", 114, 46, white_text, 0.75, slack=12)),
                  "job_talk": talk_window([b"What is it?"])},
        "people": [("job_talk", 2728, [0, 0xE000])],
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_errand,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "errand_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[AUTOSAVE] on quitting (card A)"),
            ],
            "check": check_errand_again,
        },
    },
    # The bell counter in the shop: hidden while the first job runs, shown
    # once it is over, counting new bells up to the wallet.
    # The train trip: ANNA asks the station master to travel; PINE is saved,
    # the train takes her, the carriage's save writes OAK (card B) with her,
    # she arrives in OAK, walks, and takes the train home the same way; the
    # second start finds her home with her things.
    "trip_kill": {"runner": run_trip_kill, "disc": "trip"},
    # Three days of the town on card A and the start of a fourth: see
    # run_days.
    "days": {"runner": run_days, "disc": "fishing", "card": ["days_town"],
             "script": os.path.join(HERE, "days.txt"), "again_script": os.path.join(HERE, "days_again.txt"),
             "shots": {}},
    "trip": {
        "disc": "trip",
        "card": ["trip_town"],
        "card_b": "trip_town_b",
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] npc D00E: talk 2371"),
            exact("[INPUT] frame 1576: choice 0 of 2"),
            # Saved, the train called: he walks her to its door and says
            # goodbye; she boards and the train pulls out.
            exact("[PC] station master: step 11"),
            exact("[PC] station master: step 13"),
            exact("[PC] npc D00E: talk 2405"),
            exact("[PC] station master: step 22"),
            # The carriage: the announcement, the trip's save, the
            # passenger who knows she comes from home.
            exact("[PC] play_init: scene 49"),
            exact("[PC] npc D076: talk 13743"),
            exact("[PC] trip: save result 0"),
            exact("[PC] npc D076: talk 12916"),
            # OAK: off the train, welcomed as a visitor, at his post.
            exact("[PC] play_init: scene 7"),
            exact("[PC] npc D00E: talk 2095"),
            exact("[PC] station master: step 10"),
            # Home again: his visitor's question, the same way back.
            exact("[PC] npc D00E: talk 2396"),
            exact("[INPUT] frame 4691: choice 0 of 2"),
            exact("[PC] npc D00E: talk 2405"),
            exact("[PC] play_init: scene 49"),
            exact("[PC] trip: save result 0"),
            exact("[PC] npc D076: talk 12917"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] npc D00E: talk 2406"),
            exact("[PC] station master: step 9"),
        ],
        # His question with its answers; OAK's station square with her and
        # its station master; home with PINE's.
        "shots": {"question": talk_window([b"Would you like to travel?"], [b"Yes", b"No"]),
                  "oak": None, "home": None},
        "people": [("oak", 4000, [0, 0xD00E]), ("home", 9000, [0, 0xD00E])],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME), os.path.join(CARD_B, TOWN_CARD_NAME)],
        "check": check_trip,
        "card_check": check_trip_cards,
        "then": {
            "script": os.path.join(HERE, "trip_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
            ],
            "check": check_trip_again,
        },
    },
    # The chief at his event: the day unmarked at the first talk, marked
    # on her calendar by it at the second.
    "chief_marks": {
        "disc": "chief_marks",
        "card": ["chief_town"],
        "settings_lines": "[Input]\ntouch_controls = 2\n",
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[TOUCH] talk to D074"),
            ending(": saved shots/chief_first.ppm"),
            exact("[TOUCH] talk to D074"),
            ending(": saved shots/chief_marked.ppm"),
            # A pocket freed (the net dropped), his keepsake goes into it.
            exact("[POS] frame 1380 pockets 0000" + (" %04X" % make_card_fixture.CHIEF_POCKET_ITEM) * 14),
            exact("[TOUCH] talk to D074"),
            ending(": saved shots/chief_keepsake.ppm"),
            exact("[POS] frame 1550 pockets %04X" % make_e2e_disc.CHIEF_KEEPSAKE +
                  (" %04X" % make_card_fixture.CHIEF_POCKET_ITEM) * 14),
            exact("[PC] Frame limiter ON"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"chief_first": talk_window([b"A fine day for the fair!"]),
                  "chief_marked": talk_window([b"The fair is on your calendar!"]),
                  "chief_keepsake": talk_window([make_e2e_disc.CHIEF_KEEPSAKE_LINE])},
        "args": ["--autosave"],
        "card_check": check_chief_keepsake_card,
    },
    # The chief's bridge on its booked day: built as the town starts on the
    # river unit where it fits, seen before her and on the town map; the
    # next start finds it standing and builds none.
    "bridge": {
        "disc": "bridge",
        "card": ["bridge_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] event: bridge %04X built in block 4,2 unit %d,%d" % ((make_e2e_disc.BRIDGE_ITEM,) +
                                                                           make_e2e_disc.BRIDGE_SITE)),
            exact("[PC] structure: made 0x%04X (profile 188)" % make_e2e_disc.BRIDGE_ITEM),
            exact("[POS] frame 1220 structure %04X x 2620 z 1340" % make_e2e_disc.BRIDGE_ITEM),
            exact("[MINIMAP] map opened"),
            bridge_boards("sway"),
            bridge_boards("sway"),
            bridge_boards("at rest"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        # The map over her block (column 2, row 1): the river block's
        # picture is the bridged river's tile, not the river's (the card
        # town's other blocks are of type 0, which the map leaves out, so
        # it is the map's first picture).
        "shots": {"bridge": None, "before_map": None,
                  "map": all_of(map_blocks_shown(), map_numbers_shown(2, 1),
                                map_block_tile_shown(0, 0, make_e2e_disc.BRIDGE_MAP_TILES[
                                    make_e2e_disc.BRIDGED_TYPE]))},
        "covering_shots": [("map", "before_map", MAP_WINDOW_BOX, 0.8)],
        "scenery": [("bridge", 1220, [("bridge", make_e2e_disc.BRIDGE_ITEM)])],
        # Her walk over it sways its boards (the disc's sway animation).
        "check": check_bridge_sway,
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
        "then": {
            "script": os.path.join(HERE, "bridge_again.txt"),
            "order": [
                exact("[PC] play_init: scene 7"),
                exact("[PC] structure: made 0x%04X (profile 188)" % make_e2e_disc.BRIDGE_ITEM),
                exact("[POS] frame 1000 structure %04X x 2620 z 1340" % make_e2e_disc.BRIDGE_ITEM),
                exact("[PAUSE] Quit confirmed"),
            ],
            "quit_line": "[PAUSE] Quit confirmed",
            "check": check_bridge_again,
        },
    },
    "sights": {
        "disc": "sights",
        "card": ["sights_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] structure: made 0x5843 (profile 173)"),
            # Her statue's talk, then the reserved site's, named with the
            # shop's item and the facility's keeper.
            exact("[PC] structure 0x5843: talk 4971"),
            exact("[PC] structure 0x5817: talk 11060"),
        ],
        "shots": {"bridge": None, "statue": None, "fall_a": None, "fall_b": None},
        # Facing her statue, its face shows her eyes and mouth; past the
        # bridge the camera looks north over its deck.
        "scenery": [("statue", 1230, [("statue_eyes", 0x5843), ("statue_mouth", 0x5843)]),
                    ("bridge", 2320, [("bridge", 0x584B)])],
        # South of the waterfall, its water runs down between two shots.
        "moving_water": [("fall_a", "fall_b", 2700, 0x580D)],
        "check": check_sights,
    },
    "buildings": {
        "disc": "sights",
        "card": ["buildings_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # The shop and the post office were made first in the title
            # demo's town, and each item's first make alone is told.
            exact("[PC] structure: made 0x580C (profile 77)"),
            exact("[PC] structure: made 0x584D (profile 143)"),
            ending(": saved shots/north.ppm"),
            ending(": saved shots/south.ppm"),
            ending(": saved shots/night.ppm"),
            ending(": saved shots/shop_night.ppm"),
        ],
        "shots": {"north": None, "south": None, "night": None, "shop_night": None},
        # At her door the camera looks north over the shop, the windmill
        # and the post office; down her door's column, over the police box
        # and the tailor's.
        "scenery": [("north", 1000, [("shop", 0x5804), ("windmill", 0x583C), ("post_office", 0x5808)]),
                    ("south", 1300, [("police_box", 0x580C), ("tailor", 0x584D)]),
                    # At night the police box's window is lit over its wall,
                    # and back at her door the open shop's.
                    ("night", 1400, [("police_box_lit", 0x580C)]),
                    ("shop_night", 1700, [("shop_lit", 0x5804)])],
        "check": check_buildings,
    },
    "countdown": {
        "disc": "countdown",
        "card": ["countdown_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] structure: made 0x5832 (profile 148)"),
            exact("[PC] structure: made 0x5833 (profile 154)"),
            ("the clock put forward on 31 December", lambda line: ": clock 2026-12-31 " in line),
            exact("[PC] countdown: flips to 00:09"),
            exact("[PC] countdown: flips to 00:05"),
            ending(": saved shots/flip.ppm"),
            exact("[PC] countdown: flips to 00:04"),
            exact("[PC] countdown: flips to 00:03"),
            exact("[PC] countdown: flips to 00:02"),
            # Two seconds before midnight, not at it.
            exact("[PC] countdown: celebration"),
            exact("[PC] countdown: flips to 00:01"),
            # Into the snow hut's room by its door, and out again.
            exact("[PC] play_init: scene 31"),
            exact("[INPUT] frame 2181: a new play scene"),
            ending(": saved shots/wall.ppm"),
            ending(": saved shots/mural.ppm"),
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 2542: a new play scene"),
        ],
        # In the snow hut's room: by the back wall its floor, its walls,
        # the brazier's fire and the candles' halos; north of the mural its
        # sixteen panels, each in its cloth's colour.
        "shots": {"day": None, "wave": None, "flip": None, "night": None, "wall": snow_room_wall,
                  "mural": snow_room_mural},
        "check": check_snow_hut_visit,
        # Five seconds to go: the clock board's tens digit 0 and units 5;
        # the snow hut by day, and its window lit after midnight; the stall
        # and the island flag's cloth by day.
        "scenery": [("day", 1000, [("snow_hut", 0x5829), ("stall", 0x582D), ("flag_cloth", 0x584E)]),
                    ("flip", 1320, [("count_digit0", 0x5833), ("count_digit5", 0x5833)]),
                    ("night", 2020, [("snow_hut_lit", 0x5829)])],
        "waving_flag": [("day", 1000, "wave", 1020, 0x584E)],
        # By day the snow hut lays its shadow on the ground before it.
        "shadows": [("day", 1000, "snow_hut", 0x5829)],
        "args": ["--days", "60"],
    },
    "show": {
        "disc": "show",
        "card": ["show_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] structure: made 0x5842 (profile 172)"),
            # His song's music: its staff roll counts three beats a bar, so
            # he takes up the three-beat strumming (which the disc lacks).
            exact("[BGM] music 147: sequence 193 in group 3"),
            exact("[PC] npc: animation 122 has no data; refused"),
        ] + [exact("[PC] show: page %d" % n) for n in range(15)],
        # The first page's two lines, white on the darkened scene.
        "shots": {"roll": all_of(spaced_text_at(b"ROLL 0", 150, 110, white_text, 0.9),
                                 spaced_text_at(b"ROLL 1", 150, 128, white_text, 0.9)),
                  "ask": talk_window([b"Want a song?"])},
        # She asks him for a song: her box before the stage (he stands on
        # its unit, which the town's layout makes a wall: above the picture).
        "people": [("ask", 1351, [0])],
        "check": check_show,
    },
    "commands": {
        "disc": "continue",
        "card": ["home_town"],
        "order": [
            exact("[PC] play_init: scene 27"),
            exact("[INPUT] frame 690: warp: not outdoors (scene 27)"),
            ending(": choice 0 of 3"),
            exact("[PC] play_init: scene 7"),
            # The day the card's town starts (its second depends on how many
            # frames the player-select room takes, which the host's
            # animations on the disc change).
            ("[POS] frame 1000 time 2026-11-01 12:00:2x weekday 0",
             lambda line: re.fullmatch(r"\[POS\] frame 1000 time 2026-11-01 12:00:2\d weekday 0\n?", line)),
            exact("[INPUT] frame 1001: block 3,2 player 3,2 wade 0 x 2128 z 1488"),
            exact("[INPUT] frame 1003: reset count 2"),
            exact("[INPUT] frame 1004: 12345 bells"),
            exact("[INPUT] frame 1005: 2201 in hand"),
            exact("[INPUT] frame 1006: the Wobblet sells 1234 for 500"),
            exact("[INPUT] frame 1007: weather 1, intensity 2"),
            exact("[INPUT] frame 1008: catchphrase of E000: 00 00 00 00 00 00 00"),
            ("name 2201", lambda line: line.startswith("[INPUT] frame 1009: name 2201 ")),
            ("name 2202", lambda line: line.startswith("[INPUT] frame 1009: name 2202 ")),
            exact("[INPUT] frame 1010: 2 letters in the mailbox, 1 in the pockets"),
            exact("[INPUT] frame 1011: house 0 never saved (first job 0, friends 0)"),
            exact("[INPUT] frame 1012: part-time job over"),
            exact("[INPUT] frame 1013: part-time job finished (job 0, VTL wait 0)"),
            exact("[INPUT] frame 1014: design 0 (pattern 37) worn"),
            exact("[INPUT] frame 1015: Brackett comes on weekdays only"),
            exact("[INPUT] frame 1015: special event 68 today"),
            exact("[INPUT] frame 1016: clock 2026-11-01 12:00:21 + 86400 s"),
            exact("[INPUT] frame 1017: music 05"),
            exact("[INPUT] frame 1018: item 2202 at 2168,1528: 1"),
            exact("[INPUT] fg z 1540: 0000 0000 0000 2202 0000 0000 0000   (x from 2060)"),
            exact("[INPUT] fg z -100: DEAD DEAD DEAD DEAD DEAD DEAD DEAD   (x from -100)"),
            # The corner's own unit and those east of it are in the town.
            ("fg z 20", lambda line: line.startswith("[INPUT] fg z   20: DEAD DEAD DEAD ") and "DEAD" not in line[34:]),
            exact("[INPUT] frame 1021: MPHOST private"),
            ("hosting", lambda line: re.fullmatch(r"\[MP\] hosting on port \d+, code [0-9A-Z]{4}-[0-9A-Z]{4}-[0-9A-Z]{5}\n?",
                                                  line)),
            exact("[INPUT] frame 1022: MPJOIN K7Q2"),
            exact("[MP] join K7Q2: 0"),
            # A day later, and what the commands wrote.
            exact("[POS] frame 1030 time 2026-11-02 12:00:21 weekday 1"),
            exact("[POS] frame 1030 special event 0 day 0000 state 0 weekly 68"),
            exact("[POS] frame 1030 Wobblet 0 bells 0 items 0000 1234 0000 0000"),
            ending("loan 0 bells 12345"),
            exact("[INPUT] frame 1054: item 221E in pocket 14"),
            exact("[INPUT] frame 1055: item 221F in pocket 15"),
            exact("[INPUT] frame 1060: sound sweep kind 1 from 10, 3 of them"),
            exact("[INPUT] frame 1060: sound 1 10"),
            exact("[INPUT] frame 1120: sound 1 11"),
            exact("[INPUT] frame 1180: sound 1 12"),
            exact("[INPUT] frame 1240: sound sweep done"),
            exact("[INPUT] frame 1300: warp to 2000,1400: 1"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 1400 pockets 2210 2211 2212 2213 2214 2215 2216 2217 2218 2219 221A 221B 221C 221D "
                  "221E"),
            exact("[INPUT] frame 1410: menu item 0000"),
            exact("[INPUT] frame 1411: submenu 28 (0, 0)"),
            exact("[INPUT] frame 1412: menu item 0000"),
            # The Wobblet's storage over her pockets, as a guest: the
            # greeting, then the price of the first slot.
            exact("[INPUT] frame 1450: the Wobblet sells 2201 for 500"),
            exact("[PC] submenu: open kind 1 (3, 0)"),
            exact("[PC] submenu: open kind 14 (1, 0)"),
            exact("[PC] haniwa: message 4 'Take a look!'"),
            exact("[PC] haniwa: message 11 'It 500 Bls  '"),
            exact("[PC] submenu: end"),
            # The board's text, stored back into her house as it closes.
            exact("[PC] submenu: open kind 2 (0, 0)"),
            exact("[PC] submenu: open kind 10 (1, 16)"),
            exact("[PC] hboard: house 0 text 'HI FROM ANNA'"),
            exact("[PC] submenu: end"),
            # Opened again, the board shows the line the house holds.
            exact("[PC] submenu: open kind 2 (0, 0)"),
            exact("[PC] submenu: open kind 10 (1, 16)"),
            ending(": saved shots/hboard.ppm"),
            exact("[PC] hboard: house 0 text 'HI FROM ANNA'"),
            exact("[PC] submenu: end"),
            # The needlework window, the two item-password windows, her
            # mailbox beside her pockets.
            ending(": submenu 23 (0, 0)"),
            exact("[PC] submenu: open kind 23 (0, 0)"),
            ending(": saved shots/needlework.ppm"),
            exact("[PC] submenu: end"),
            ending(": submenu 30 (0, 0)"),
            exact("[PC] submenu: open kind 30 (0, 0)"),
            ending(": saved shots/password.ppm"),
            exact("[PC] submenu: end"),
            ending(": submenu 29 (0, 0)"),
            exact("[PC] submenu: open kind 29 (0, 0)"),
            ending(": saved shots/password_make.ppm"),
            exact("[PC] submenu: end"),
            ending(": submenu 1 (1, 0)"),
            exact("[PC] submenu: open kind 11 (0, 0)"),
            exact("[PC] submenu: open kind 16 (0, 0)"),
            ending(": saved shots/mailbox_full.ppm"),
            ending(": saved shots/mailbox.ppm"),
            exact("[PC] submenu: end"),
        ],
        "shots": {"haniwa": wobblet_window(b"It 500 Bls"), "hboard": wobblet_board(b"HI FROM ANNA", keyboard_set_labels()),
                  "needlework": needlework_window(10, 0), "password": password_entry,
                  "password_make": password_make, "mailbox": mailbox_window, "mailbox_full": mailbox_question},
        "check": check_commands,
    },
    "snow": {
        "disc": "snow",
        "card": ["town_day"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] event: snowballs put in block 1,1"),
            exact("[POS] frame 1000 events today 62*"),
            exact("[INPUT] frame 1010: warp to 900,1100: 1"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] snowball: part 0 made at 900,980, ratio 0.00"),
            exact("[PC] snowball: part 1 made at 1020,980, ratio 0.00"),
            # The town's villager comes out wearing its hat.
            exact("[PC] tools: kind 60 made as profile 216"),
            exact("[POS] frame 1200 ball 800E x 1020 z 980"),
            exact("[POS] frame 1200 ball 800D x 900 z 980"),
            # Grown and pushed into the other: a snowman, which speaks.
            ("a grown snowball pushed", snowball_pushed),
            # Across the block's edge with it and back, the push going on.
            exact("[PC] player: action 103 -> 105"),
            exact("[PC] player: action 105 -> 103"),
            exact("[PC] player: action 103 -> 105"),
            exact("[PC] player: action 105 -> 103"),
            ("the snowman made", lambda line: SNOWMAN_LINE.match(line.rstrip()) is not None),
            ending("action 75 -> 66"),
            exact("[INPUT] frame 3410: talk over"),
            exact("[INPUT] frame 3700: warp to 100,110: 1"),
            ending(": saved shots/villager.ppm"),
        ],
        "check": check_snow,
        # Put down in the town's north-west block, she sees its villager
        # wandering north-west of her: each box where the listing puts it,
        # and the hat the villager wears on its head.
        "shots": {"villager": None},
        "people": [("villager", 3900, [0, 0xE000])],
        "hats": [("villager", 3900, 0xE000)],
    },
    "harvest": {
        "disc": "harvest",
        "card": ["harvest_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # The festival is today; its tables stand in the event square,
            # the third (with the fork) moved half a unit south.
            exact("[POS] frame 1000 events today 108*@1,1"),
            exact("[POS] frame 1000 structure 5848 x 2860 z 1720"),
            exact("[POS] frame 1000 structure 5847 x 3020 z 1540"),
            exact("[POS] frame 1000 structure 5846 x 2740 z 1540"),
            exact("[INPUT] frame 1010: warp to 2900,1790: 1"),
            exact("[PC] play_init: scene 7"),
            ending("action 7 -> 32"),  # the pick-up jump
            ending("action 32 -> 7"),
        ],
        "check": check_harvest,
    },
    "castaway": {
        "disc": "castaway",
        "card": ["town_day"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1001: special event 68 today"),
            exact("[PC] npc D064: talk 9208"),  # he stirs
            ("his own words, risen", lambda line: line.rstrip("\n").startswith("[PC] npc D064: talk 921")),
            exact("[PC] npc D064: talk 9220"),
            exact("[PC] npc D064: gives 1004"),
            exact("[PC] npc D064: talk 9222"),
            ("a later talk: a chat", chat_after_gift),
        ],
        "check": check_castaway,
        "args": ["--days", "1"],
    },
    "ghost": {
        "disc": "ghost",
        "card": ["ghost_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1002: event 114 today"),
            ("his greeting", ghost_talk(11987)),
            ("his request", ghost_talk(12002)),
            ("the clock near 4:00", lambda line: line.startswith("[INPUT] frame 1310: clock ")),
            ("his farewell", ghost_talk(11997)),
            exact("[PC] npc D06F: gone"),
        ],
        "check": check_ghost,
    },
    "fortune": {
        "disc": "fortune",
        "card": ["town_day"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1001: special event 77 today"),
            exact("[PC] play_init: scene 18"),
            exact("[INPUT] frame 1401: 49 bells"),
            exact("[PC] npc D00C: talk 2416"),
            exact("[INPUT] frame 1501: choice 0 of 2"),
            exact("[PC] npc D00C: talk 2418"),
            exact("[INPUT] frame 1511: 50 bells"),
            exact("[PC] npc D00C: talk 2416"),
            exact("[INPUT] frame 1531: choice 0 of 2"),
            exact("[PC] npc D00C: talk 2419"),
            ("one fortune", lambda line: FORTUNE_LINE.match(line.rstrip("\n")) is not None),
            # Past midnight the fortune has gone with its day.
            ending(": clock 2026-11-01 12:00:33 + 43172 s"),
            ("the fortune gone", lambda line: FORTUNE_GONE.match(line.rstrip("\n")) is not None),
            exact("[POS] frame 1560 time 2026-11-02 00:00:05 weekday 1"),
        ],
        "check": check_fortune,
        # The answers' window opens at the screen's top edge, partly off it:
        # the offer's line is what is read.
        "shots": {"offer": talk_window([b"Your fortune? 50 bells."])},
        "people": [("offer", 1531, [0, make_e2e_disc.GYPSY_ID])],
    },
    "halloween": {
        "disc": "halloween",
        "card": ["halloween_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # The first visitor meets her as she comes out of her door.
            exact("[PC] npc D020: trick or treat"),
            ("Halloween this evening", lambda line: line.startswith("[POS] frame 1000 events today 49*")),
            exact("[INPUT] frame 1001: item 2806 in pocket 0"),
            exact("[INPUT] frame 1012: choice 0 of 2"),
            exact("[PC] npc D020: treat 2806"),
            exact("[INPUT] frame 1110: talk over"),
            exact("[PC] npc D021: trick or treat"),
            exact("[INPUT] frame 1132: choice 1 of 2"),
            exact("[PC] npc D021: trick cloth 2411"),
            ending("action 66 -> 102"),  # the costume put on her
            exact("[INPUT] frame 1133: talk over"),
        ],
        "check": check_halloween,
        "shots": {"ask": talk_window([b"A treat for me?"])},
        "people": [("ask", 1131, [0, 0xD021])],
        "args": ["--days", "364", "--time", "18:30"],
    },
    "present": {
        "disc": "present",
        "card": ["present_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] present demo: kind 1, item 223C"),
            exact("[PC] npc D073: talk 12739"),
            exact("[INPUT] frame 1010: talk over"),
            exact("[PC] npc D073: gone"),
            exact("[PC] present demo: over"),
            ending("action 75 -> 121"),  # the golden rod held up
        ],
        "check": check_present,
        "shots": {"present": talk_window([b"Every fish! Take this."])},
        "people": [("present", 1000, [0, make_e2e_disc.PRESENT_NPC_ID])],
    },
    "turnips": {
        "disc": "turnips",
        "card": ["turnips_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            ("the seller's event today", lambda line: line.startswith("[POS] frame 1000 events today") and
             " 69" in line),
            exact("[INPUT] frame 1001: 1000 bells"),
            exact("[PC] npc D007: talk 1789"),
            exact("[INPUT] frame 1331: choice 0 of 4"),
            exact("[PC] npc D007: sells 10 turnips for 1000"),
            exact("[PC] npc D007: talk 1809"),
            exact("[INPUT] frame 1342: choice 3 of 4"),
            exact("[INPUT] frame 1343: talk over"),
        ],
        "check": check_turnips,
        # Four answers open the choice window higher than the checks' place
        # for two or three: the offer's line is what is read.
        "shots": {"offer": talk_window([b"Turnips! How many?"])},
        "people": [("offer", 1331, [0, make_e2e_disc.TURNIP_SELLER_ID])],
        "args": ["--time", "8:00"],
    },
    "sign": {
        "disc": "sign",
        "card": ["winter_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # The town stands on its first terrace, above the water line.
            exact("[POS] frame 1000 height 0000 y 120"),
            # Read from the south: "no" leaves it as it is.
            exact("[PC] sign: read in block 3,2 unit 2,6, message 12388"),
            exact("[INPUT] frame 1235: choice 1 of 2"),
            exact("[INPUT] frame 1236: talk over"),
            # The white sign from the pockets pops up beside her door and
            # is taken back.
            exact("[PC] submenu: open kind 1 (0, 0)"),
            exact("[PC] submenu: end"),
            exact("[PC] sign: a white sign stands in block 3,2 unit 6,6"),
            exact("[PC] sign: the sign in block 3,2 unit 6,6 is taken"),
            # The town's ball put down beside her, then kicked.
            exact("[INPUT] frame 1712: ball at 2080,1545: made"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "check": check_sign,
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"sign_read": talk_window([b"A sign. Write on it?"], [b"Yes", b"No"], sign_panel)},
        "args": ["--autosave"],
    },
    "marks": {
        "disc": "marks",
        "card": ["errand_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1467: talk to a choice"),
            # The greeted villager's goodbye mark in the verbose effect log.
            ("the mark in the effect log", lambda line: line.startswith("[PC] effect: kind 7 slot ")),
            ("the exclamation mark over E000", lambda line: line.startswith("[PC] npc E000: mark 7 at ")),
            exact("[INPUT] frame 1495: talk over"),
        ],
        # The greeting's glow scrolls its stripes while she chooses.
        "scrolling_glow": [("glow_early", "glow_later")],
        # Once the talk is over, the mark over its head, the villager
        # beside her.
        "marks": [("goodbye", 1512, 0xE000, 7)],
        "people": [("goodbye", 1512, [0, 0xE000])],
        # Its draw row wears a skeleton of its own: a second box on its head.
        "own_bodies": [("goodbye", 1512, 0xE000)],
    },
    # The shrine's reward: the rating calls the visitor, who comes in the
    # summoning light: the sphere and its point light fade in over 120
    # frames, the visitor's flag flips at frame 150 as sixteen sparkles
    # fall. The sphere shows over the shrine only once it was made.
    "shrine": {
        "disc": "shrine",
        "card": ["shrine_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[INPUT] frame 1191: choice 0 of 2"),
            # The sphere, its ground circle, and the scene's point light it
            # reserved.
            exact("[PC] effect: kind 123 slot 74"),
            exact("[PC] effect: kind 125 slot 75"),
            ("the point light reserved over the shrine",
             lambda line: line.startswith(SUMMONING_TEXT) and " arrival at " in line and
             not line.startswith(SUMMONING_TEXT + "-1,")),
            exact("[PC] summoning light: frame 60, light 127, alpha 127"),
            exact("[PC] summoning light: frame 120, light 255, alpha 255"),
            exact("[PC] summoning light: frame 150, the visitor flag is 1"),
        ] + [("a falling sparkle", lambda line: line.startswith("[PC] effect: kind 124 slot "))] * 16,
        "summoning": [("before", 1180, 0), ("light", 1280, 100)],
        # The shrine's base, through the list longer than its model's room
        # that the model leads to.
        "scenery": [("before", 1180, [("shrine", 0x5825)])],
        # Once its flag flipped the visitor stands before her.
        "people": [("visitor", 1360, [0, make_e2e_disc.SHRINE_VISITOR_ID])],
    },
    "radio": {
        "disc": "radio",
        "card": ["radio_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # By the shrine block on the exercise's day: its music starts,
            # the exercise music's sequence.
            ("the exercise music", lambda line: re.fullmatch(r"\[BGM\] music 27: sequence 322 in group [13]\n?", line)),
            exact("[POS] frame 1000 events today 35*@4,2"),
            exact("[INPUT] frame 1010: warp to 2900,1790: 1"),
            # The five in their row (each 20 units off its unit's middle).
            exact("[POS] frame 1200 npc D052 x 3040 z 1680"),
            exact("[POS] frame 1200 npc D04E x 2920 z 1560"),
            # Her own exercise, by the C stick: down, rest, up starts move 0
            # from a standstill; up, rest, up near its end chains move 3 at
            # the speed the music's tempo gave (check_radio_exercise).
            ("her first move", lambda line: re.fullmatch(
                r"\[PC\] player: exercise move 0 starts at music section 1, 0\.\d\d, tempo 120, speed 0\.00\n?", line)),
            ending("action 7 -> 112"),
            ending(": saved shots/exercise_player.ppm"),
            ("its end", lambda line: line.startswith("[PC] player: exercise move 0 ends at music section 1, ")),
            ("the chained move", lambda line: line.startswith("[PC] player: exercise move 3 starts at music section 1, ")),
            ending("action 112 -> 112"),
            ("its end", lambda line: line.startswith("[PC] player: exercise move 3 ends at music section 1, ")),
            ending("action 112 -> 7"),
            # Each part of the music, as its counter reaches the part's
            # end, is the next exercise; the leader never lags nor errs.
            exact("[PC] exerciser D04E: part 2 at music section 1, 0.97"),
            exact("[PC] exerciser D04E: part 3 at music section 2, 0.97"),
            exact("[PC] exerciser D04E: part 4 at music section 3, 0.97"),
            exact("[PC] exerciser D04E: part 5 at music section 4, 0.97"),
            ending(": saved shots/exercise.ppm"),
            # The mayor west of her: she holds no card, so he gives her the
            # first (0x2523), stamped today, into her first pocket.
            # (talk step 2: the card handed over).
            exact("[PC] npc %04X: talk %d, step 2" % (make_e2e_disc.RADIO_MAYOR[0], make_e2e_disc.RADIO_CARD_MSGS[0])),
            exact("[POS] frame 3410 pockets 2523" + " 0000" * 14),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "check": check_radio_exercise,
        "card_check": check_radio_card,
        # The exercisers where the log places them, before ANNA; in her
        # first move she stands there before them.
        "people": [("exercise", 3200, [0] + [npc_id for npc_id, _ in make_e2e_disc.RADIO_EXERCISERS]),
                   ("exercise_player", 1350, [0] + [npc_id for npc_id, _ in make_e2e_disc.RADIO_EXERCISERS])],
        "args": ["--time", "8:00", "--autosave"],
    },
    "fireworks": {
        "disc": "fireworks",
        "card": ["harvest_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame 1000 events today 32 33"),
            # 20:00: the shows start; the event manager sets the firework
            # switch and the stars' controller.
            exact("[PC] event 32: effect 43 made"),
            exact("[PC] event 33: effect 116 made"),
            exact("[INPUT] frame 1020: warp to 2900,1790: 1"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] event 32: effect 43 made"),  # again in the new scene
            exact("[PC] event 33: effect 116 made"),
            # The switch's launch set and its first bursts, real ones: the
            # camera looks at the square.
            ("a launch set", lambda line: line.startswith("[PC] effect: kind 42 slot ")),
            ("a burst", lambda line: re.fullmatch(r"\[PC\] fireworks: kind (38|39|40|41) at \d+,20,\d+\n?", line)),
            exact("[POS] frame 1200 pool block 4,2"),
            ending(": saved shots/bursts.ppm"),
            # A shooting star, and the sparkle at its end.
            ("a shooting star", lambda line: line.startswith("[PC] effect: kind 115 slot ")),
            ("its sparkle", lambda line: line.startswith("[PC] effect: kind 117 slot ")),
            ending(": saved shots/stars.ppm"),
        ],
        # Nothing by day; then the bursts and the star where they were made.
        "fireworks": [("day", 1000, 0, 0), ("bursts", 1260, 300, 0), ("later", 1330, 300, 0),
                      ("stars", 1560, 300, 100)],
    },
    "sunshine": {
        "disc": "sunshine",
        "card": ["errand_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 9"),
            exact("[PC] npc D019: talk 2031"),
            exact("[INPUT] frame 1641: talk over"),
            ("the clock turned to 12:00", lambda line: line.startswith("[INPUT] frame 1650: clock ")),
            ending(": saved shots/noon.ppm"),
            ("the clock turned to 16:00", lambda line: line.startswith("[INPUT] frame 1710: clock ")),
            ending(": saved shots/afternoon.ppm"),
            ("the clock turned to 10:00", lambda line: line.startswith("[INPUT] frame 1770: clock ")),
            ending(": saved shots/morning.ppm"),
        ],
        "sunshine": [("noon", 1700, None, 12), ("afternoon", 1760, 0, 16), ("morning", 1820, 1, 10)],
    },
    "night_lights": {
        "disc": "sights",
        "card": ["night_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] structure: made 0x5826 (profile 54)"),
            exact("[PC] structure: made 0x5827 (profile 93)"),
            exact("[PC] structure: made 0x5844 (profile 175)"),
            ("the clock put to 21:00", lambda line: line.startswith("[INPUT] frame 1010: clock 2026-11-01 ")),
            exact("[INPUT] frame 1011: warp to 2340,1540: 1"),
            exact("[PC] play_init: scene 7"),
            ending(": saved shots/beam_a.ppm"),
            ending(": saved shots/beam_b.ppm"),
            exact("[INPUT] frame 1130: warp to 2140,1520: 1"),
            exact("[PC] play_init: scene 7"),
            ending(": saved shots/tent.ppm"),
        ],
        # The beam shows in both shots, turned between them.
        "shots": dict(zip(("beam_a", "beam_b"), turning_beam()), tent=None),
        # South of the wagon its window is lit, the lighthouse west of her
        # with its beam; on the tent's exit point the tent's window is lit.
        "scenery": [("beam_a", 1100, [("wagon_lit", 0x5827), ("lighthouse", 0x5844), ("lighthouse_beam", 0x5844)]),
                    ("beam_b", 1120, [("lighthouse_beam", 0x5844)]),
                    ("tent", 1220, [("tent_lit", 0x5826)])],
    },
    "lighthouse_room": {
        "disc": "lighthouse_room",
        "card": ["lighthouse_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] structure: made 0x5844 (profile 175)"),
            ("the clock put to 20:00", lambda line: line.startswith("[INPUT] frame 1010: clock 2026-11-01 ")),
            exact("[INPUT] frame 1011: warp to 2280,1425: 1"),
            exact("[PC] play_init: scene 7"),
            # Before its door she walks in, the quest's light not yet on.
            exact("[PC] play_init: scene 50"),
            exact("[INPUT] frame 1014: a new play scene"),
            ending(": saved shots/room.ppm"),
            ending(": saved shots/lever_off.ppm"),
            # Facing the switch, she throws it.
            ending(" -> 111"),
            ending(": saved shots/lever_on.ppm"),
            ending(": saved shots/turn_b.ppm"),
        ],
        "shots": {"room": None, "lever_off": None, "lever_on": None, "turn_a": None, "turn_b": None},
        # Between the pole and the switch: the switch north-east of her,
        # the pole south-west with its lamp on top and its shadow south of
        # it on the floor. By the switch its lever upright, then tilted once
        # she has thrown it; then the pole's lamp turning.
        "card_check": check_lighthouse_room,
    },
}
