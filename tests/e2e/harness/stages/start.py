"""The table's stages of the start and the program's options: the title, the
menus from the title, input, the typing and the on-screen layouts, cards,
the damaged disc, the updater and the Korean patch."""
import os
import re

import card_layout
import make_card_fixture
import make_e2e_disc

from ..base import CARD_A, HERE, PENDING_TOWN_COPY, TOWN_CARD_NAME
from ..running import put_cards
from ..checks.events import (
    ROOM_CELL_11, ROOM_CELL_41, ROOM_CELL_42, check_touch_day, check_touch_room_card, pocket_actions_shown,
    room_outline_at)
from ..checks.first_day import check_start_written
from ..checks.letters import LETTER_EDITOR, line_edit_window, notice_board_reading
from ..checks.korean import (
    KO_FONT_OFFSETS, KO_IMAGE, KO_QUESTION, check_ko_detected, check_ko_installed, check_ko_voices, check_ko_wait,
    KO_NOTICE_TOWN, ko_keyboard_shown, ko_mode_label, ko_question_words, ko_settings, ko_text_at,
    ko_voice_line, loaded_korean_object)
from ..checks.options import (
    DEMO_SEEN, card_a_a_file, check_card_read_only, check_card_untouched, check_disc_damaged,
    check_mended_names_saved, check_names_mended, check_talks_complete, check_update_cleaned, check_update_installed, check_update_refused, hd_textures_tab, run_demo,
    update_popup)
from ..checks.pockets import MENU_SHOTS, pockets_page, time_window
from ..checks.play import (
    check_continue, check_npc, check_one_failure_message, check_pause, check_pitfall, check_title, check_walk,
    fail_emu_panel, minimap_off, pit_row)
from ..checks.shops import NEW_SHOP_LINE
from ..checks.stores import maker_logo_shown
from ..lines import arrival_of, ending, exact, line_edit_result, loaded_all_assets, starting
from ..pictures import (
    CONSOLE_SHOWN, caption_shown, fires_shown, floor_below, ground_under_sky, kind_rects, logo_shown, noon_sky_colours,
    pad_labels_shown, paused_over_sky, sky_corners, touch_icons_shown, touch_pieces_shown,
    upright_buttons_shown, upright_message_placed, wipe_band)
from ..text import (MSG_TEXT_AT, all_of, dark_text, map_blocks_shown, map_house_marker_shown, map_numbers_shown,
    map_pictures_differ, name_ink, talk_window, text_at, white_text)


def demo_line(text, choices):
    """A check: the demo disc's line `text` (its lines split at "\\n") in
    the message window with the choice strings `choices` beside it."""
    return talk_window(text.split(b"\n"), [make_e2e_disc.demo_choices()[n] for n in choices])


STAGES = {
    "title": {
        "order": [
            ("[PC] loaded N data objects from the disc (n of n assets)", loaded_all_assets),
            exact("[PC] trademark_init: enter"),
            ending(": saved shots/trademark.ppm"),
            exact("[PC] play_init: scene 33"),
            exact("[PC] npc: clip published (field)"),
            exact("[PC] quest: clip published"),
            # Demo 1 opens with petals at level 1.
            exact("[PC] weather: kind 3 level 1"),
            # The block's buildings are all made at once.
            exact("[PC] birth: block 3,1: 0 structures waiting, %d actors made" % len(make_e2e_disc.DEMO_STRUCTURES)),
            ending("action 7 -> 8"),
            ending(": saved shots/title.ppm"),
            ending(": saved shots/logo.ppm"),
            ending(": saved shots/caption.ppm"),
            ("the block log's area line", lambda line: line.startswith("[INPUT] frame 500: area ")),
            # The demo's recorded A tap with the axe in hand swings through
            # air; the swing outlasts the rest of the demo.
            ending("action 9 -> 39"),
            exact("[PC] npc: clip cleared"),
            exact("[PC] play_init: scene 19"),
            ending(": saved shots/select.ppm"),
        ],
        # The maker's logo at boot; the demo scene under its sky as the
        # title logo's letters spin in, then the logo at rest once START has
        # skipped its animation.
        "shots": {"trademark": maker_logo_shown, "title": sky_corners, "logo": logo_shown, "caption": caption_shown,
                  "select": None},
        "compare": ["run.wav"],
        "check": check_title,
    },
    "structure": {
        "order": [
            exact("[PC] play_init: scene 33"),
            exact("[PC] structure: clip published"),
            exact("[PC] structure: clip withdrawn"),
            exact("[PC] play_init: scene 19"),
        ],
    },
    "npc": {
        "order": [
            exact("[PC] play_init: scene 33"),
            exact("[PC] npc: clip published (field)"),
            exact("[PC] play_init: scene 33"),
            exact("[PC] npc: clip published (field)"),
            exact("[PC] npc: E0B6 appears in block 5,4"),
            exact("[PC] tools: kind 0 made as profile 47"),
            exact("[PC] birth: block 6,4: 0 structures waiting, 0 actors made"),
            exact("[PC] npc: E0B6 leaves"),
            exact("[PC] birth: block 6,3: 0 structures waiting, 0 actors made"),
        ],
        "check": check_npc,
    },
    "menu": {
        "order": [
            exact("[PC] play_init: scene 19"),
            ending(": submenu 16 (0, 0)"),
            exact("[PC] submenu: open kind 16 (0, 0)"),
            ending(": menu open"),
            exact("[PC] submenu: end"),
            ending(": submenu 1 (0, 0)"),
            exact("[PC] submenu: kind 1 refused (no player record)"),
            ending(": submenu 40 (0, 0)"),
            exact("[PC] submenu: kind 40 refused (no such menu)"),
            ending(": submenu 32 (0, 0)"),
            exact("[PC] submenu: open kind 32 (0, 0)"),
            exact("[PC] submenu: open kind 33 (0, -1)"),
            exact("[PC] film: closed on message 11 (result 0)"),
            exact("[PC] submenu: end"),
            ending(": submenu 3 (1, 0)"),
            exact("[PC] submenu: open kind 3 (1, 0)"),
            exact("[PC] clock set to 2027-12-03 13:07"),
            exact("[PC] submenu: end"),
            ending(": submenu 6 (0, 0)"),
            exact("[PC] submenu: open kind 6 (0, 0)"),
            exact("[PC] submenu: end"),
            ending(": submenu 5 (1, 0)"),
            exact("[PC] submenu: open kind 5 (1, 0)"),
            ending(": saved shots/map.ppm"),
            exact("[PC] submenu: end"),
            ending(": submenu 8 (0, 0)"),
            exact("[PC] submenu: open kind 8 (0, 0)"),
            exact("[PC] submenu: open kind 15 (2, 0)"),
            starting("[PC] submenu: town tune saved ", 16),
            exact("[PC] submenu: end"),
            exact("[PC] submenu: open kind 4 (1, 0)"),
            exact("[PC] submenu: open kind 10 (3, 6)"),
            line_edit_result(1),
            exact("[PC] submenu: end"),
            exact("[PC] submenu: open kind 4 (4, 0)"),
            exact("[PC] submenu: open kind 10 (3, 10)"),
            exact("[PC] submenu: line edit mode 4: result 2A8C"),
            exact("[PC] submenu: end"),
            ending(": submenu 32 (0, 0)"),
            exact("[PC] submenu: open kind 32 (0, 0)"),
            exact("[PC] submenu: open kind 33 (0, -1)"),
            exact("[PC] film: closed on message 11 (result 0)"),
            exact("[PC] submenu: end"),
        ],
        # The time input as the script set it, each field in its place.
        "shots": {"time": all_of(*(text_at(t, x, y, scale=0.875) for t, x, y in
                                   ((b"27", 100, 115), (b"12", 143, 115), (b"03", 186, 115), (b"13", 92, 139),
                                    (b"07", 125, 139))), time_window),
                  # The notice board on its newest page, the town's naming
                  # window.
                  "notice": notice_board_reading(next_page=False, back_page=True),
                  "town_name": line_edit_window(1, b"Town:", (135, 42)),
                  **MENU_SHOTS},
        "compare": ["run.wav"],
    },
    "pause": {
        "order": [
            ("[TexturePack] 1 textures in 1 source(s)",
             lambda line: line.startswith("[TexturePack] 1 textures in 1 source(s)")),
            exact("[PC] play_init: scene 33"),
            exact("[PAUSE] opened"),
            ending(": saved shots/paused.ppm"),
            ending(": saved shots/paused_later.ppm"),
            exact("[PAUSE] closed"),
            ending(": saved shots/resumed.ppm"),
        ],
        "shots": {"paused": paused_over_sky, "paused_later": paused_over_sky, "resumed": sky_corners,
                  "textures": hd_textures_tab},
        "packs": True,
        "same_shots": [("paused", "paused_later")],
        "file_checks": {"settings.ini": minimap_off},
        "compare": ["settings.ini"],
        "check": check_pause,
        # The one stage whose fast run draws with the uber program only, so
        # that path stays tried: its pictures are checked pixel by pixel and
        # must match those the first run drew with specialised programs, as
        # the other stages draw. The fast run draws only its pictures' frames,
        # where the uber program's cost a pixel matters least.
        "uber": True,
    },
    "walk": {
        "order": [
            exact("[PC] play_init: scene 19"),
            ending("action 7 -> 8"),
            ending("action 8 -> 9"),
            ending("-> 7"),
            ending("action 9 -> 10"),
            # Left with B at once: the dash turns, then stops.
            ending("action 10 -> 13"),
            ending("action 13 -> 7"),
            ending("-> 7"),
        ],
        "check": check_walk,
    },
    "pitfall": {
        "order": [
            exact("[PC] play_init: scene 19"),
            ending(": item 002A at 260,320: 1"),
            ("the set pitfall in the dump", pit_row("002A")),
            ending("-> 93"),
            ending("action 93 -> 94"),
            ending("action 94 -> 95"),
            # The bg item shows the pit opening (67) and, once its fall has
            # played, leaves the hole 17 (42 - 25) on the unit.
            ("the pit in the dump", pit_row("0011")),
            # Nineteen presses do not free the player; the twentieth does.
            exact("[POS] frame 1073 scene 19"),
            ending("action 95 -> 96"),
            ending("action 96 -> 7"),
        ],
        "check": check_pitfall,
    },
    "console": {
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] room: msg 0 -> 40"),
            exact("[PC] room: msg 40 -> 41"),
            exact("[PC] room: 8-bit game 1"),
            # Game 1 is the archive's one entry, damaged: its load fails.
            exact("1:<GAME/damaged.kestro>"),
            exact("kestro: the cartridge cannot run"),
            exact("[PC] play_init: scene 19"),
            # Back in the room she stands and tells of it (107), then waits.
            exact("[PC] player: action 0 -> 107"),
            exact("[PC] player: action 107 -> 7"),
            exact("[PC] room: slot 1 switch 0"),
        ],
        "check": check_one_failure_message,
        # Her word on it in the yellow window.
        "shots": {"failed": talk_window([b"It could not run."], panel=fail_emu_panel)},
    },
    "secretbase": {
        "disc": "secretbase",
        "order": [
            exact("[PC] play_init: scene 19"),
            ending(": item 008D at 260,320: 1"),
            ending("-> 124"),
            ending("action 124 -> 125"),
            # The change comes 26 frames after stepping on, while the fall's
            # animation still plays: the struggle is not reached here.
            exact("[PC] play_init: scene 52"),
            exact("[POS] frame 1100 scene 52"),
        ],
        # The reset centre's room: the boots' model, a branch into the
        # shared store of lists, under the room's matrix.
        "store_shapes": [("reset", 1250, [("reset centre's boots", make_e2e_disc.RESET_BOOTS[0],
                                           make_e2e_disc.RESET_BOOTS_BOX, (make_e2e_disc.RESET_BOOTS_COLOUR,))])],
    },
    "new_game": {
        "disc": "new_game",
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] npc: clip published (house)"),
            exact("[PC] npc D018: talk 2503"),
            ending(": choice 0 of 2"),
            exact("[PC] play_init: scene 15"),
            # The carriage: the guide at its end under the carriage camera,
            # before he walks in.
            exact("[PC] npc: clip published (field)"),
            # The carriage's lamp burns while the train runs in the tunnel.
            exact("[PC] lamp: on (start demo rule)"),
            exact("[POS] frame 707 camera 6 center 90,80,280 eye 100,80,400 dir -31904,0 dist 120"),
            exact("[POS] frame 707 npc D004 x 100 z 130"),
            # He comes to the player and opens the interview; the clock is
            # kept, the name typed on the keyboard's letter page.
            exact("[PC] npc D004: talk 10950"),
            exact("[INPUT] frame 800: choice 0 of 2"),
            # He sits down: the train is out of the tunnel, the lamp goes out.
            exact("[PC] lamp: off (start demo rule)"),
            exact("[PC] submenu: open kind 4 (0, 0)"),
            exact("[PC] submenu: line edit mode 0: 41 43 45 20 20 20"),
            exact("[INPUT] frame 921: choice 0 of 3"),
            exact("[INPUT] frame 923: choice 0 of 2"),
            exact("[PC] submenu: open kind 4 (1, 0)"),
            exact("[PC] submenu: open kind 4 (7, 0)"),
            # Seated at the talk place, the camera blended onto him.
            exact("[POS] frame 1083 camera 6 center 100,24,280 eye 100,80,400 dir -32768,4555 dist 132"),
            exact("[POS] frame 1083 npc D004 x 100 z 280"),
            # The phone call on the deck, the goodbye and the arrival: a
            # girl ("Yes" to the cue-2 question), her face drawn at random.
            exact("[PC] npc D004: talk 10960"),
            exact("[PC] npc D004: talk 10961"),
            # The new town's shop: its goods kinds' ranks drawn, its first
            # stock made.
            ("the new town's shop", lambda line: NEW_SHOP_LINE.match(line.rstrip("\n")) is not None),
            exact("[PC] arrival: player ACE, sex 1, face 3, town CE, file PellavineIvra_MURA"),
            exact("[PC] play_init: scene 7"),
            # The arrival: off the train, greeted, met by the house guide.
            exact("[PC] player: action 80 -> 79"),
            exact("[PC] npc D00E: talk 2013"),
            exact("[PC] npc D014: talk 2014"),
            exact("[POS] frame 2800 npc D00E x 2140 z 800"),
        ],
        # The host's question with its answers, the host standing behind
        # the window in his colour; the name typed on the line editor under
        # its title; the town she arrives in. Vulkan draws them as OpenGL
        # does.
        "shots": {"options": talk_window([b"A new town. Set the options?"], [b"Yes", b"No"]),
                  # In front of the carriage's floor behind the editor.
                  "name_typed": all_of(text_at(b"ACE", 122, 76, name_ink),
                                       text_at(b"Name:", 136, 44, white_text, scale=0.875)),
                  # Off the train: the station's square under her, the sky
                  # beyond its north edge, and before the sky the train
                  # standing at the platform (the car left, the locomotive
                  # right, its tender between them).
                  "town": ground_under_sky(make_e2e_disc.STATION_TYPE, 27, noon_sky_colours() | {
                      make_e2e_disc.TRAIN_COLOUR, make_e2e_disc.TRAIN_CAR_COLOUR,
                      make_e2e_disc.TENDER_COLOUR})},
        "people": [("options", 704, [make_e2e_disc.NEW_TOWN_HOST_ID])],
        # The car's door under its lights: drawn in the tunnel, in its own
        # colour once the car's light has eased in.
        "carriage_light": [("tunnel", 790, "lit", 1083)],
        "vulkan": True,
    },
    # new_game's start with the names typed on the keyboard (Tab turns
    # typing on in the first editor; it stays on for the next ones).
    "typing": {
        "disc": "new_game",
        "order": [
            exact("[PC] submenu: open kind 4 (0, 0)"),
            exact("[PC] submenu: line edit mode 0: 41 4E 4E 41 20 20"),
            exact("[INPUT] frame 921: choice 0 of 3"),
            exact("[PC] submenu: open kind 4 (1, 0)"),
            exact("[PC] submenu: open kind 4 (7, 0)"),
            arrival_of("ANNA"),
            exact("[PC] play_init: scene 7"),
        ],
    },
    # town_day's card with full touch: a touch at the apple tree's front
    # walks her to it and shakes it, a touch on the bare tree shakes it
    # again; the save icon saves by hand, the bag icon opens her pockets (a
    # touch on the shovel's pocket and on "Grab" takes it into the menu's
    # hand) and the map icon the map, each closed by its close icon; a touch
    # on ELLA walks her up to her and presses A facing her: ELLA greets her
    # (the town runs the quest manager, through which villagers talk).
    "touch_day": {
        "disc": "touch_town",
        "card": ["neighbour_day"],
        "settings_lines": "[Input]\ntouch_controls = 2\n",
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[TOUCH] use 080C at 2140,1580"),    # the apple tree, 3 sides planned
            ending("action 8 -> 90"),                  # the shake
            exact("[PC] bg effect: tree 2 at unit 5,7"),
            exact("[TOUCH] use 0809 at 2140,1580"),    # the bare tree, tapped on itself
            ending("action 7 -> 90"),
            exact("[AUTOSAVE] by hand (card A)"),      # the save icon
            exact("[PC] submenu: open kind 1 (0, 0)"),  # the bag icon: her pockets
            exact("[TOUCH] pockets: A at table 0 1,0"),  # the shovel's pocket
            exact("[TOUCH] pockets: line 0"),          # "Grab"
            exact("[PC] submenu: end"),                # the close icon
            exact("[MINIMAP] map opened"),             # the map icon
            exact("[PC] submenu: end"),                # the close icon
            exact("[TOUCH] talk to E000"),
            ("[TOUCH] press 100 ... facing ELLA", lambda line: line.startswith("[TOUCH] press 100 at ")),
            exact("[PC] player: action 9 -> 66"),      # the talk
            exact("[INPUT] frame 2240: talk over"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "shots": {"hud": touch_icons_shown((0, 1, 2, 3, 4)),
                  # her pockets under her name
                  "pockets": text_at(b"ANNA", 134, 60, white_text, slack=12),
                  # what she can do with the shovel, "Grab" first
                  "shovel": pocket_actions_shown,
                  "talk": talk_window([make_e2e_disc.TOUCH_TOWN_GREETING])},
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_touch_day,
    },
    # errand_town's card with the two pieces of a new house in ANNA's room
    # (room_town), played with full touch: in her room the furniture icon
    # starts furniture mode, a drag moves the piece at 4,1 one unit to 4,2,
    # the other (1,1) is picked and turned, the moved one goes into her
    # pockets; the save icon saves and the card holds the room and pockets
    # as the run logged them.
    "touch_room": {
        "disc": "first_day",
        "card": ["room_town"],
        "settings_lines": "[Input]\ntouch_controls = 2\n",
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 20"),
            exact("[PC] room: scene 20, limit 32: 2 built, 0 left on the layer"),
            exact("[TOUCH] furniture mode on"),
            exact("[TOUCH] furniture: edit 1 made"),   # the move
            exact("[TOUCH] furniture: edit 2 made"),   # the turn
            exact("[TOUCH] furniture: edit 3 made"),   # into the pockets
            exact("[TOUCH] furniture mode off"),
            exact("[AUTOSAVE] by hand (card A)"),
            exact("[INPUT] frame 1900: quit"),
        ],
        "shots": {"moved": room_outline_at(ROOM_CELL_42, ROOM_CELL_41),
                  "picked": room_outline_at(ROOM_CELL_11, ROOM_CELL_42)},
        "args": ["--autosave"],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "card_check": check_touch_room_card,
    },
    # new_game's first question on the upright layout of full touch: its
    # answers as buttons at the window's bottom (the game's own choice
    # window not drawn), the message window moved up under the top icons;
    # the last answer taken by a touch.
    "upright": {
        "disc": "new_game",
        "settings_lines": "[Graphics]\nwindow_width = 720\nwindow_height = 1280\n[Input]\ntouch_controls = 2\n",
        "screen": (720, 1280),
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] npc D018: talk 2503"),
            ending(": saved shots/buttons.ppm"),
            exact("[TOUCH] choice 1"),
        ],
        "shots": {"buttons": lambda pixels: (upright_buttons_shown(2, 720, 1280)(pixels) or
                                             upright_message_placed(720, 1280)(pixels))},
    },
    # The title passed with the on-screen pad's START.
    "pad": {
        "settings_lines": "[Input]\ntouch_controls = 1\n",
        "order": [
            exact("[PC] play_init: scene 33"),
            ending(": saved shots/pad.ppm"),
            ending(": saved shots/hidden.ppm"),
            exact("[PC] play_init: scene 19"),
        ],
        "shots": {"pad": pad_labels_shown(True), "hidden": pad_labels_shown(False)},
    },
    # new_game's start from the Korean disc: the name typed in Hangul on the
    # Korean on-screen keyboard.
    "korean": {
        "disc": "korean",
        # Grumbolt's visits on: the second start's town is due one.
        "settings_lines": "[Gameplay]\ngrumbolt = 1\n",
        "order": [
            exact("[PC] Korean patch detected"),
            ("[PC] loaded N + 1 data objects from the disc (N of N assets)", loaded_korean_object),
            exact("[PC] submenu: open kind 4 (0, 0)"),
            ending(": saved shots/keyboard.ppm"),
            # 갈가: the syllables as the Korean character set codes them.
            exact("[PC] submenu: line edit mode 0: 00 D2 00 CE 20 20"),
            exact(ko_voice_line(KO_QUESTION, "이")),
            exact(ko_voice_line(KO_QUESTION, "는")),
            ending(": saved shots/question.ppm"),
            # The tool's name from the patched module (the original's is
            # "Shovel"), a dictionary code in its 10-byte field.
            ending(": name 2201 반짝이는 황금삽"),
            exact("[INPUT] frame 950: choice 0 of 3"),
        ],
        "check": check_ko_voices,
        # The second start in card A's Korean town: the notice its start
        # pinned, the film's no-card message, the typed apology accepted.
        "then": {
            "before": lambda folder: put_cards(["korean_town"], folder),
            "script": os.path.join(HERE, "korean_again.txt"),
            "order": [
                exact("[PC] Korean patch detected"),
                exact("[PC] play_init: scene 7"),
                exact("[PC] submenu: open kind 6 (0, 0)"),
                ending(": saved shots/notice.ppm"),
                exact("[PC] submenu: open kind 33 (0, -1)"),
                ending(": saved shots/film.ppm"),
                exact("[PC] film: closed on message 11 (result 0)"),
                exact("[PC] npc D068: talk %d" % make_e2e_disc.KO_APOLOGY_ASK),
                # The line editor with the patch's length for the phrase.
                exact("[PC] submenu: open kind 10 (3, %d)" % make_e2e_disc.KO_LEDIT_LENGTHS[3]),
                exact("[PC] submenu: line edit mode 3: 00 D2 00 CE" + " 20" * 12),
                exact("[PC] majin3: answer 0"),
                ending(": saved shots/apology.ppm"),
            ],
            "check": lambda first, then, folder, name: None,
        },
        # The keyboard in the name editor's place, its mode label 한글
        # (scale 0.6, at the panel's corner); the name's glyphs (갈 written,
        # 가 held) where the editor draws the name.
        "shots": {"keyboard": all_of(ko_keyboard_shown,
                                     # 가가 or 가갈 show 96% and 92% with a
                                     # bar astray (the cursor stands on the
                                     # second cell).
                                     ko_text_at("갈가", 122, 76, name_ink, covered_least=0.98, stray_most=0.07),
                                     # At 0.6 the strokes round: 영문 shows 65%.
                                     ko_text_at("한글", 57.5, 133, ko_mode_label, scale=0.6, near=1,
                                                covered_least=0.7)),
                  # The question on one line in the message window: each
                  # name, its particle as fixed, and the rest, the names'
                  # glyphs a full cell apart and the spaces the font's; the
                  # answers' letters each moved by the Korean module's offset.
                  "question": all_of(talk_window([], [b"Yes", b"No", b"Maybe"], offsets=KO_FONT_OFFSETS),
                                     *(ko_text_at(word, left, MSG_TEXT_AT[1], dark_text, covered_least=0.98,
                                                  stray_most=0.07)
                                       for word, left in ko_question_words())),
                  # The notice opens with the town's Korean name and the
                  # patch's ending after it (the game's own is "#{"), at the
                  # page's first line.
                  "notice": ko_text_at(KO_NOTICE_TOWN, 63, 63, dark_text, covered_least=0.98, stray_most=0.07),
                  # The film's message box: message 11's one line from the
                  # patch, the box at rest.
                  "film": ko_text_at(make_e2e_disc.KO_FILM_TEXT, 64, 177, white_text, covered_least=0.98,
                                     stray_most=0.07),
                  # His thanks for the phrase typed right.
                  "apology": all_of(talk_window([]), ko_text_at(make_e2e_disc.KO_APOLOGY_THANKS, *MSG_TEXT_AT, dark_text,
                                                                covered_least=0.98, stray_most=0.07))},
    },
    # The same names from the system's input method.
    "typing_ime": {
        "disc": "new_game",
        "settings_lines": "[Input]\ntext_input = 1\n",
        "order": [
            exact("[PC] submenu: open kind 4 (0, 0)"),
            exact("[PC] submenu: line edit mode 0: 41 4E 4E 41 20 20"),
            exact("[INPUT] frame 921: choice 0 of 3"),
            arrival_of("ANNA"),
            exact("[PC] play_init: scene 7"),
        ],
    },
    "continue": {
        "disc": "continue",
        "card": ["home_town"],
        "order": [
            exact("[PC] play_init: scene 27"),
            exact("[PC] npc D01F: talk 5106"),
            # Play; then ANNA or a new player.
            ending(": choice 0 of 3"),
            ending(": choice 0 of 2"),
            exact("[PC] play_init: scene 7"),
            ending(": saved shots/wipe.ppm"),
            ending(": saved shots/wiped.ppm"),
        ],
        # The town opens behind the disc's wipe, then shows alone.
        "shots": {"wipe": wipe_band(True), "wiped": wipe_band(False)},
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_continue,
        # The start's write of the town ran to its end.
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
    },
    # A disc image whose message archive is damaged: the boot reports it as
    # the game does and goes on, and standard error names the file and says
    # once which image looks damaged.
    "disc_damaged": {
        "damaged_files": ["vinery_msg.arc"],
        "order": [
            exact("[PC] trademark_init: enter"),
            exact("[PC] play_init: scene 33"),
        ],
        "err_check": check_disc_damaged,
        # The boot reads the town's messages from the damaged archive.
        "known_warnings": ["[PC] message data: "],
    },
    # The same town on a card whose folder cannot be written: the town loads,
    # the start's write fails, standard error names the folder once and the
    # host says the card could not be saved to; the title comes back and the
    # card is as it was.
    "card_read_only": {
        "disc": "continue",
        "card": ["home_town"],
        "read_only_card": True,
        "order": [
            exact("[PC] play_init: scene 27"),
            exact("[PC] npc D01F: talk 5106"),
            ending(": choice 0 of 3"),
            ending(": choice 0 of 2"),
            ending(": saved shots/failed.ppm"),
            exact("[PC] trademark_init: enter"),
            exact("[PC] play_init: scene 33"),
        ],
        "shots": {"failed": talk_window([b"The card could not be saved to."])},
        "err_check": check_card_read_only,
        "card_check": check_card_untouched,
    },
    # A town whose names held text-command bytes: mended as it loads (named
    # once on standard error), and still this town: she plays, and the
    # start's write puts the mended names on the card.
    "card_mended": {
        "script": os.path.join(HERE, "continue.txt"),
        "disc": "continue",
        "card": ["mended_names"],
        "order": [
            exact("[PC] play_init: scene 27"),
            exact("[PC] npc D01F: talk 5106"),
            ending(": choice 0 of 3"),
            ending(": choice 0 of 2"),
            exact("[PC] play_init: scene 7"),
        ],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_continue,
        "err_check": check_names_mended,
        "card_check": check_mended_names_saved,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
    },
    "continue_early": {
        "disc": "continue_early",
        "card": ["home_town"],
        "order": [
            exact("[PC] play_init: scene 27"),
            ending(": choice 0 of 3"),
            ending(": choice 0 of 2"),
            exact("[PC] play_init: scene 7"),
        ],
        "compare": [os.path.join(CARD_A, TOWN_CARD_NAME)],
        "check": check_continue,
        "card_check": check_start_written,
        "gone": [os.path.join(CARD_A, PENDING_TOWN_COPY)],
    },
    "startup": {
        "card": ["bad_both"],
        "order": [
            exact("[PC] play_init: scene 28"),
            exact("[PC] npc D066: talk 2513"),
            ending(": choice 0 of 2"),
            ending(": saved shots/check_again.ppm"),
            exact("[PC] startup: card checked again, next scene 28"),
            exact("[PC] play_init: scene 28"),
            exact("[PC] npc D066: talk 2513"),
            ending(": choice 1 of 2"),
            exact("[PC] startup: erase result 0"),
            ending("frame 804: talk over"),
            exact("[PC] startup: card checked again, next scene 19"),
            exact("[PC] play_init: scene 19"),
        ],
        # The erase took the town file off card A.
        "gone": [os.path.join("save", "card_a", card_layout.FILE)],
        # What the card holds, in the game's own words, and what he offers;
        # the line "check again" leads to; on the card that is no folder his
        # four answers, and the line of the format that failed.
        "shots": {"problem": talk_window(list(make_e2e_disc.STARTUP_BROKEN_LINES),
                                         [make_e2e_disc.STARTUP_CHOICES[683], make_e2e_disc.STARTUP_CHOICES[684]]),
                  "check_again": talk_window([make_e2e_disc.STARTUP_LINES[make_e2e_disc.STARTUP_CHECK_AGAIN]]),
                  "unformatted": talk_window(list(make_e2e_disc.STARTUP_UNFORMATTED_LINES),
                                             [make_e2e_disc.STARTUP_CHOICES[n] for n in (683, 685, 686, 687)]),
                  "format_failed": talk_window([b"It could not be formatted."])},
        "err_check": lambda err, name: check_talks_complete([], err, name),
        "check": lambda out, name: check_talks_complete(out, [], name),
        # Then card A is no folder: "not formatted", each answer in turn,
        # every one leading where its line says.
        "then": {
            "script": os.path.join(HERE, "startup_unformatted.txt"),
            "before": card_a_a_file,
            "order": [
                exact("[PC] play_init: scene 28"),
                exact("[PC] npc D066: talk 2533"),
                ending(": choice 0 of 4"),
                exact("[PC] startup: card checked again, next scene 28"),
                exact("[PC] play_init: scene 28"),
                ending(": choice 3 of 4"),
                exact("[PC] startup: format result -1"),
                ending(": saved shots/format_failed.ppm"),
                exact("[PC] trademark_init: enter"),
                exact("[PC] play_init: scene 28"),
                ending(": choice 2 of 4"),
                exact("[PC] trademark_init: enter"),
                exact("[PC] play_init: scene 28"),
                ending(": choice 1 of 4"),
                exact("[PC] play_init: scene 19"),
                exact("[POS] frame 1700 scene 19"),
            ],
            "check": lambda first, out, folder, name: check_talks_complete(out, [], name),
        },
    },
    "room": {
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] room: clip published"),
            exact("[PC] room: scene 19, limit 3: 3 built, 1 left on the layer"),
            exact("[PC] indoor: carpet 0, wallpaper 0, kind 0"),
        ],
        # The floor, and the console in the first built piece with its
        # body and its labelled cartridge.
        "shots": {"room": all_of(floor_below, kind_rects(CONSOLE_SHOWN))},
        "compare": ["run.wav"],
    },
    # The player-select room with a camp fire, the torch and the record
    # player built: the fires' skeletons with their flames in place of joint
    # 2's own list, the record player's skeleton.
    "fires": {
        "disc": "fires",
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] room: scene 19, limit 3: 3 built, 1 left on the layer"),
            ending(": saved shots/fires.ppm"),
            ending(": saved shots/fires_later.ppm"),
        ],
        "shots": {"fires": all_of(floor_below, fires_shown()), "fires_later": all_of(floor_below, fires_shown())},
    },
    # The player-select room with the nesting doll, the pot and the mouth
    # figure built: their skeletons, the pot's flame in place of its joint's
    # own list, the figure's model.
    "touch_pieces": {
        "disc": "touch_pieces",
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] room: scene 19, limit 3: 3 built, 1 left on the layer"),
            ending(": saved shots/touch_pieces.ppm"),
        ],
        "shots": {"touch_pieces": all_of(floor_below, touch_pieces_shown())},
    },
    # The player-select room keeps the room's lamp: off by day, switched on
    # when the clock turns to 18:00.
    "lamp": {
        "disc": "lamp",
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] lamp: off (other room rule)"),
            ("the clock turned to 18:00", lambda line: line.startswith("[INPUT] frame 710: clock ")),
            exact("[PC] lamp: on (other room rule)"),
        ],
        # The floor's flat colour is drawn unlit, so both pictures show it
        # alike: the shots check that the room is drawn round the switch.
        "shots": {"day": floor_below, "evening": floor_below},
    },
    # The updater: a signed release of this very program, installed beside
    # the run folder's copy of it; the next start deletes what it replaced.
    "update": {
        "order": [
            exact("[PAUSE] opened"),
            exact("[UPDATE] v9.9.9 is available: PellavineIvra-9.9.9-Linux-x86_64.zip"),
            exact("[INPUT] frame 510: update state 3"),
            ending(": saved shots/offer.ppm"),
            exact("[UPDATE] installed 2 files of v9.9.9"),
            exact("[INPUT] frame 550: update state 5"),
            ending(": saved shots/installed.ppm"),
        ],
        "shots": {"offer": update_popup((170, 262, 258, 279)),
                  "installed": update_popup((170, 269, 312, 286))},
        "different_shots": [("offer", "installed")],
        "release": [],
        "own_program": True,
        # The download and install take wall-clock time: the frames the
        # script's waits hold print their sound-output counts, and the
        # updater's worker prints when it is done.
        "varies": ["[VESMO_OUT] frame=", "[UPDATE] "],
        "card_check": check_update_installed,
        "then": {
            "script": os.path.join(HERE, "update_again.txt"),
            "order": [],
            "check": check_update_cleaned,
        },
    },
    # The Korean patch installer: the patch zip in "patch/", installed from
    # the Disc tab; the next start runs from the Korean disc.
    "ko_patch": {
        "order": [
            exact("[PAUSE] opened"),
            exact("[KO-PATCH] applying Pellavine-ivra-Korean-patch.zip to rom/e2e.iso"),
            exact("[KO-PATCH] Pellavine-ivra-Korean-patch.zip, version 0.9.2-test"),
            ("[KO-PATCH] wrote " + KO_IMAGE,
             lambda line: line.startswith("[KO-PATCH] wrote %s (sha256 " % KO_IMAGE)),
            exact("[INPUT] frame 530: Korean patch state 2"),
            ending(": saved shots/installed.ppm"),
        ],
        "check": check_ko_wait,
        # The popup's first button, "Restart now", under its three lines.
        "shots": {"installed": update_popup((170, 272, 310, 288))},
        "ko_patch": True,
        # The install takes wall-clock time: the frames the script's wait
        # holds print their sound-output counts, and the installer's worker
        # prints when it is done, as does the settings file it saves then.
        "varies": ["[VESMO_OUT] frame=", "[KO-PATCH] ", "[Settings] Saved settings.ini"],
        "compare": ["settings.ini", KO_IMAGE],
        "file_checks": {"settings.ini": ko_settings},
        "card_check": check_ko_installed,
        "then": {
            "script": os.path.join(HERE, "ko_patch_again.txt"),
            "order": [
                exact("[PC] Disc image: %s (ISO/VNTM, VPLJ77)" % KO_IMAGE),
                exact("[PC] Korean patch detected"),
            ],
            "check": check_ko_detected,
        },
    },
    # A release whose package was changed after its checksum list was
    # signed: refused before anything in the folder is touched.
    "update_damaged": {
        "order": [
            exact("[PAUSE] opened"),
            exact("[UPDATE] v9.9.9 is available: PellavineIvra-9.9.9-Linux-x86_64.zip"),
            exact("[INPUT] frame 510: update state 3"),
            exact("[UPDATE] The download is damaged (SHA-256 differs)"),
            exact("[INPUT] frame 550: update state 6"),
            ending(": saved shots/failed.ppm"),
        ],
        # The one button, "OK", across the popup under the message and the
        # releases page's address.
        "shots": {"failed": update_popup((170, 262, 470, 279), label=15)},
        "release": ["--damage"],
        "own_program": True,
        "varies": ["[VESMO_OUT] frame=", "[UPDATE] "],
        "compare": ["PellavineIvra", "PellavineIvra.relmap"],
        "card_check": check_update_refused,
    },
    "demo": {
        "runner": run_demo,
        "disc": "demo",
        "order": [
            exact("[PC] play_init: scene 27"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame %d scene 7" % DEMO_SEEN),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        # The fresh town's run: A facing ELLA opens the talk.
        "talk_order": [
            exact("[PC] play_init: scene 27"),
            exact("[PC] play_init: scene 7"),
            exact("[POS] frame %d scene 7" % DEMO_SEEN),
            ("the talk", lambda line: line.startswith("[PC] player: action ") and line.rstrip().endswith(" -> 66")),
            ending(": saved shots/talk.ppm"),
            ending(": talk over"),
            exact("[MINIMAP] map opened"),
            # Her pockets from a tap of Y; her letter to ELLA written on the
            # paper in them.
            exact("[PC] submenu: open kind 1 (0, 0)"),
            ending(": saved shots/letter.ppm"),
            ("the letter written",
             lambda line: re.fullmatch(r"\[PC\] letter: written, body( [0-9A-F]{2}){2}\n?", line)),
            ending(": saved shots/pockets.ppm"),
            exact("[PC] submenu: end"),
            # The walks: the shop (the net bought, then sold at the
            # counter; the catalogue opened for an order, the projects
            # asked, the password entry opened, the turnips asked), the
            # museum (her pockets opened to show the curator), the tailor's
            # (the needlework window for a new design, card A's design
            # folders), the post office (the bank window, her letter handed
            # over, the letters again with none, card A's new letter file).
            exact("[PC] play_init: scene 9"),
            exact("[PC] clerk D008: action 40 -> 42"),
            exact("[PC] submenu: open kind 1 (5, 0)"),
            exact("[PC] clerk D008: action 29 -> 31"),
            exact("[PC] clerk D008: action 22 -> 33"),
            exact("[PC] submenu: open kind 20 (0, 0)"),
            exact("[PC] clerk D008: action 36 -> 22"),
            exact("[PC] clerk D008: action 22 -> 71"),
            exact("[PC] clerk D008: action 71 -> 22"),
            exact("[PC] clerk D008: action 22 -> 49"),
            exact("[PC] clerk D008: action 49 -> 61"),
            exact("[PC] submenu: open kind 30 (0, 0)"),
            exact("[PC] clerk D008: action 64 -> 22"),
            exact("[PC] clerk D008: action 22 -> 23"),
            exact("[PC] play_init: scene 35"),
            exact("[PC] submenu: open kind 1 (15, 0)"),
            ending(": saved shots/museum_ask.ppm"),
            exact("[PC] play_init: scene 46"),
            exact("[PC] submenu: open kind 23 (0, 0)"),
            exact("[PC] submenu: open kind 23 (2, 0)"),
            exact("[PC] npc D070: talk %d" % make_e2e_disc.TAILOR_BYE),
            exact("[PC] play_init: scene 14"),
            exact("[PC] submenu: open kind 22 (0, 0)"),
            exact("[PC] submenu: open kind 1 (7, 0)"),
            exact("[PC] post: letter 0 reaction 1"),
            exact("[PC] submenu: open kind 1 (7, 0)"),
            ending(": saved shots/nothing_handed.ppm"),
            exact("[PC] card: a new PellavineIvra_LT file, its folders empty"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"arrival": None},
        # Her greeting in the message window.
        "talk_shots": {"talk": talk_window([make_e2e_disc.TOWN_GREETING]),
                       "pockets": pockets_page,
                       # The host's first question, answered by what it offers.
                       "question": talk_window([b"Welcome back. What now?"],
                                               list(make_e2e_disc.HOST_MENU_CHOICES.values())),
                       # The map over her block (column 2, row 1), its block
                       # pictures (the town's two block types in turn, each in
                       # its own), BOB's house marker in the block west of hers.
                       "map": all_of(map_blocks_shown(), map_numbers_shown(2, 1),
                                     map_pictures_differ((0, 0), (1, 0), (1, 1), (0, 1), (0, 2), (0, 3), (0, 4), (0, 5), (1, 5)),
                                     map_house_marker_shown(make_card_fixture.DEMO_VILLAGER_GRID % 5,
                                                            make_card_fixture.DEMO_VILLAGER_GRID // 5,
                                                            make_e2e_disc.map_house_code(
                                                                *make_card_fixture.DEMO_VILLAGER[3]))),
                       # The walks' lines, each from the demo's disc.
                       "counter": talk_window([], [make_e2e_disc.SHOP_QUESTION_CHOICES[n]
                                                   for n in sorted(make_e2e_disc.SHOP_QUESTION_CHOICES)]),
                       "sell": talk_window([b"I can pay 125 bells."], [make_e2e_disc.SHOP_SELL_CHOICES[n]
                                                                      for n in sorted(make_e2e_disc.SHOP_SELL_CHOICES)]),
                       "museum": talk_window([make_e2e_disc.CURATOR_TEXTS[make_e2e_disc.CURATOR_QUESTION]],
                                             [make_e2e_disc.CURATOR_CHOICES[n] for n in (210, 211, 212)]),
                       # The letter to ELLA before its first key; the lines of
                       # the other answers.
                       "letter": LETTER_EDITOR,
                       "order_none": demo_line(make_e2e_disc.SHOP_ORDER_LINES[46], make_e2e_disc.SHOP_QUESTION_IDS),
                       "museum_ask": demo_line(make_e2e_disc.CURATOR_MORE_TEXTS[make_e2e_disc.CURATOR_ASK],
                                               make_e2e_disc.CURATOR_YES_NO),
                       "design_ask": demo_line(make_e2e_disc.TAILOR_DESIGN_ASK_TEXT,
                                               make_e2e_disc.TAILOR_DESIGN_ASK_CHOICES),
                       "nothing_handed": demo_line(make_e2e_disc.POST_NOTHING_HANDED_TEXT,
                                                   make_e2e_disc.POST_NOTHING_HANDED_CHOICES),
                       "tailor": talk_window([make_e2e_disc.TAILOR_TEXTS[make_e2e_disc.TAILOR_MENU]],
                                             [make_e2e_disc.TAILOR_MENU_CHOICES[n]
                                              for n in sorted(make_e2e_disc.TAILOR_MENU_CHOICES)]),
                       "post": talk_window([make_e2e_disc.POST_TEXTS[make_e2e_disc.POST_GREETING]],
                                           [make_e2e_disc.POST_CHOICES[n] for n in sorted(make_e2e_disc.POST_CHOICES)])},
        # ANNA beside ELLA, out of her house; her house and the shop.
        "people": [("arrival", DEMO_SEEN, [0, make_card_fixture.HOME_VILLAGER])],
        "scenery": [("arrival", DEMO_SEEN, [("my_house", 0x5800), ("shop", 0x5804)])],
    },
}
