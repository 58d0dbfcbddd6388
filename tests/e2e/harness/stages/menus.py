"""The table's stages of menus and windows: the counter, the catalog, the
design and calendar, the pockets and the small money and birthday windows, the SD photo, the town tune, the television and the
wobblet."""
import make_e2e_disc
from make_card_fixture import TUNE_TOWN_NOTES

from ..cards import SD_IMAGE
from ..checks.first_day import check_order_kept
from ..checks.pockets import POCKETS_SHOTS
from ..checks.menus import (
    catalog_bowl_lit, catalog_bowl_shown, catalog_cursor_on, catalog_flat_paper, catalog_flat_picture, catalog_flat_record,
    catalog_window, check_catalog_bowl_only, check_sd_photo, check_sd_refused, counter_hidden, counter_shown,
    film_says, film_window, town_tune_score)
from ..lines import ending, exact
from ..pictures import check_designs_exchanged, design_strokes_crc, design_window, floor_below, tv_shows
from ..text import (
    all_of, calendar_cell_cursor, calendar_page, card_folders, command_rows, diary_page, lock_prompt_on_right,
    talk_window, wallet_full_warning, warning_over_calendar)

STAGES = {
    # ANNA's pockets, the bank, the loan repayment and the birthday input
    # opened over her town; in her pockets the wallet refuses the bag that
    # would overflow it, and the bag goes back to its pocket.
    "pockets": {
        "disc": "continue",
        "card": ["pockets_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 1 (0, 0)"),
            ending(": saved shots/pockets.ppm"),
            exact("[PC] submenu: open kind 16 (2, 0)"),
            ending(": saved shots/wallet_full.ppm"),
            exact("[POS] frame 1270 pockets " + " ".join(["0000"] * 4 + ["2103"] + ["0000"] * 10)),
            exact("[PC] submenu: end"),
            # The shovel her house's Wobblet keeps, taken back.
            exact("[PC] submenu: open kind 1 (2, 0)"),
            exact("[PC] submenu: open kind 14 (0, 0)"),
            ending(": saved shots/storage_tag.ppm"),
            exact("[POS] frame 1680 Wobblet 0 bells 0 items 0000 0000 0000 0000"),
            exact("[POS] frame 1680 pockets " + " ".join(["0000"] * 3 + ["2202", "2103"] + ["0000"] * 10)),
            exact("[PC] submenu: end"),
            exact("[PC] submenu: open kind 22 (0, 0)"),
            ending(": saved shots/bank.ppm"),
            exact("[PC] submenu: end"),
            exact("[PC] submenu: open kind 7 (0, 0)"),
            ending(": saved shots/repay.ppm"),
            exact("[PC] submenu: end"),
            exact("[PC] submenu: open kind 9 (0, 0)"),
            ending(": saved shots/birthday.ppm"),
            exact("[PC] submenu: end"),
        ],
        "shots": dict(POCKETS_SHOTS, wallet_full=wallet_full_warning,
                      storage_tag=command_rows([b"Grab", b"Free", b"Price", b"Show", b"Quit"], 182, 56)),
    },
    "counter": {
        "disc": "errand",
        "card": ["errand_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 9"),
            ending(": saved shots/no_counter.ppm"),
            exact("[INPUT] frame 1660: part-time job over"),
            exact("[PC] hints: bell counter shown"),
            exact("[INPUT] frame 1700: 12345 bells"),
            ending(": saved shots/counter.ppm"),
        ],
        "shots": {"no_counter": counter_hidden, "counter": counter_shown(" 12345")},
    },
    # The catalog as the clerk opens it: ANNA's five furniture rows of the
    # disc's page, the stick down twice to the third, its order handed back.
    "catalog": {
        "disc": "catalog",
        "card": ["catalog_town"],
        "settings_lines": "[Input]\ntouch_controls = 2\n",
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 20 (0, 0)"),
            exact("[PC] catalog: opened, 5 furniture"),
            exact("[PC] catalog: page 0 row 1 item 0x130C price 0"),
            ending(": saved shots/catalog_bowl.ppm"),
            # The tap on the third row: the cursor there, then its command.
            exact("[PC] catalog: page 0 row 2 item 0x1368 price 1218"),
            ending(": saved shots/catalog.ppm"),
            exact("[TOUCH] pockets: A at table 14 0,2"),
            exact("[PC] catalog: closed, order 0x1368 for sale 1"),
            exact("[PC] submenu: end"),
            # The tap on a letter place of the card letter folder.
            exact("[PC] submenu: open kind 1 (14, 0)"),
            exact("[PC] submenu: open kind 17 (0, 0)"),
            exact("[TOUCH] pockets: A at table 9 2,3"),
            ending(": saved shots/card_letters_tap.ppm"),
            exact("[PC] submenu: open kind 15 (3, 0)"),
            exact("[PC] submenu: end"),
        ],
        "shots": {"catalog": all_of(catalog_cursor_on(2, [b"CHAIR", b"BOWL", b"CLOCK", b"LAMP", b"BED"]),
                                    catalog_window(0, True)),
                  # The letter's commands where the tapped place puts them.
                  "card_letters_tap": command_rows([b"Read", b"Grab", b"Quit"], 94, 80),
                  "catalog_bowl": all_of(catalog_bowl_shown, catalog_bowl_lit, catalog_window(0, False))},
        # The bowl's check fails on the third row's preview (the clock has no model).
        "card_check": check_catalog_bowl_only,
    },
    # The catalog's flat pages: wallpaper, carpet, stationery and music.
    "catalog_pages": {
        "disc": "catalog_pages",
        "card": ["catalog_pages_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 20 (0, 0)"),
            exact("[PC] catalog: page 1 row 0 item 0x2703 price 0"),
            ending(": saved shots/catalog_wall.ppm"),
            exact("[PC] catalog: page 2 row 0 item 0x2602 price 0"),
            ending(": saved shots/catalog_carpet.ppm"),
            exact("[PC] catalog: page 5 row 0 item 0x20C5 price 0"),
            ending(": saved shots/catalog_paper.ppm"),
            exact("[PC] catalog: page 8 row 0 item 0x2A03 price 0"),
            ending(": saved shots/catalog_music.ppm"),
        ],
        "shots": {"catalog_wall": catalog_flat_picture(make_e2e_disc.CATALOG_WALL_COLOURS, True),
                  "catalog_carpet": catalog_flat_picture(make_e2e_disc.CATALOG_CARPET_COLOURS, False),
                  "catalog_paper": catalog_flat_paper,
                  "catalog_music": catalog_flat_record},
    },
    # The catalog as the clerk opens it in his shop: ANNA talks to him,
    # chooses to order, orders the third row from the catalog, and he names
    # the piece and its price; the order goes on her list.
    "catalog_order": {
        "disc": "catalog_order",
        "card": ["order_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] play_init: scene 9"),
            exact("[PC] clerk D008: action 80 -> 22"),
            exact("[INPUT] frame 1371: choice 1 of 2"),
            exact("[PC] submenu: open kind 20 (0, 0)"),
            exact("[PC] catalog: opened, 5 furniture"),
            exact("[PC] catalog: page 0 row 2 item 0x1368 price 1218"),
            ending(": saved shots/order_catalog.ppm"),
            exact("[PC] catalog: closed, order 0x1368 for sale 1"),
            exact("[PC] submenu: end"),
            exact("[PC] clerk D008: action 36 -> 37"),
            ending(": saved shots/order_named.ppm"),
            exact("[INPUT] frame 1581: choice 0 of 2"),
            exact("[PC] shop: order 0x1368 on the list at 0"),
            exact("[PC] shop: order furniture"),
            exact("[PAUSE] Quit confirmed"),
            exact("[AUTOSAVE] on quitting (card A)"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "card_check": check_order_kept,
        "shots": {"order_catalog": catalog_cursor_on(2, [b"CHAIR", b"BOWL", b"CLOCK", b"LAMP", b"BED"]),
                  "order_named": talk_window([b"CLOCK costs 1218 bells. Order it?"], [b"Yes", b"No"])},
        "args": ["--autosave"],
    },
    # The design window and the calendar open on a disc that leaves their
    # 8-byte mode lists zero: each ends at its converted copy.
    "design": {
        "disc": "continue_unfilled_lists",
        "card": ["home_town", "design_file"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 25 (0, 0)"),
            ending(": saved shots/design.ppm"),
            exact("[PC] submenu: open kind 15 (4, 0)"),
            exact("[PC] design: slot 0 saved %08x" % design_strokes_crc()),
            exact("[PC] submenu: end"),
            exact("[INPUT] frame 1500: card design file 0 loaded, code 0"),
            exact("[PC] submenu: open kind 23 (2, 0)"),
            exact("[PC] submenu: open kind 24 (2, 0)"),
            ending(": saved shots/card_folders.ppm"),
            ending(": saved shots/before_exchange.ppm"),
            exact("[PC] designs: own 6 and card 10 of folder 0 exchanged"),
            ending(": saved shots/exchanged.ppm"),
        ],
        "shots": {"design": design_window,
                  "card_folders": card_folders([b"SPRING", b"SUMMER", b"AUTUMN", b"WINTER", b"FLOWERS", b"STRIPES",
                                                b"DOTS", b"PLAIN"]),
                  # Compared with each other by the card check.
                  "before_exchange": None, "exchanged": None},
        "card_check": check_designs_exchanged(6, 10, "before_exchange", "exchanged"),
    },
    "calendar": {
        "disc": "continue_unfilled_lists",
        "card": ["home_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 28 (0, 0)"),
            exact("[PC] calendar: page 14"),
            ending(": saved shots/calendar_march.ppm"),
            exact("[PC] calendar: page 11"),
            ending(": saved shots/calendar_december.ppm"),
            exact("[PC] calendar: page 14"),
            exact("[PC] diary: player 0 month 2 stored, locked 1"),
            exact("[PC] submenu: end"),
            ending(": player 1"),
            exact("[PC] submenu: open kind 28 (0, 0)"),
            exact("[PC] calendar: page 14"),
            exact("[PC] warning: 19"),
            ending(": saved shots/diary_locked.ppm"),
            exact("[PC] submenu: end"),
        ],
        "shots": {"calendar_march": calendar_page(3), "calendar_december": calendar_page(12),
                  "calendar_day": calendar_cell_cursor(3, 15, 1), "diary": diary_page,
                  "lock_prompt": lock_prompt_on_right, "diary_locked": warning_over_calendar(3)},
        "args": ["--days", "134"],
    },
    "sd_photo": {
        "disc": "sd_photo",
        "card": ["neighbour_day"],
        "sd_card": "writable",
        "order": [
            exact("[SD] card image sd.img in slot B"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 33 (0, 0)"),
            exact("[PC] film: card step 7 answered 0"),
            exact("[PC] film: outcome message 2"),
            exact("[PC] submenu: end"),
            exact("[PC] submenu: open kind 33 (1, 1)"),
            exact("[PC] film: picture 1 read: 0"),
            exact("[PC] submenu: end"),
        ],
        "shots": {"saved": all_of(film_says(b"The photo is saved."), film_window), "view": film_window},
        "card_check": check_sd_photo,
        "compare": [SD_IMAGE],
    },
    "sd_photo_protected": {
        "disc": "sd_photo",
        "card": ["neighbour_day"],
        "sd_card": "protected",
        "order": [
            exact("[SD] card image sd.img in slot B (write-protected)"),
            exact("[PC] play_init: scene 7"),
            exact("[PC] submenu: open kind 33 (0, 0)"),
            exact("[PC] film: card step 7 answered 37"),
            exact("[PC] film: outcome message 22"),
        ],
        "shots": {"refused": all_of(film_says(b"The card is locked."), film_window)},
        "card_check": check_sd_refused,
        "compare": [SD_IMAGE],
    },
    "tune_link": {
        "disc": "tune_link",
        "card": ["tune_town"],
        "order": [
            exact("[PC] play_init: scene 7"),
            # Facing the board, A opens the town tune's score.
            exact("[PC] tune link: score opened"),
            exact("[PC] submenu: open kind 8 (0, 0)"),
            # The score with the town's tune, then with its first note one
            # up.
            ending(": saved shots/tune_score.ppm"),
            ending(": saved shots/tune_edited.ppm"),
            exact("[PC] submenu: end"),
            # Its link choice: the board's offer.
            exact("[PC] tune link: talk 15834"),
            ending(": choice 0 of 3"),
            # The search for a handheld gives up: none is linked.
            exact("[PC] tune link: message 15839"),
            ending(": talk over"),
            exact("[PAUSE] Quit confirmed"),
        ],
        "quit_line": "[PAUSE] Quit confirmed",
        "shots": {"tune_offer": talk_window([b"Link a handheld?"], [b"Read a card", b"Send reader", b"Not now"]),
                  "tune_score": town_tune_score(TUNE_TOWN_NOTES),
                  "tune_edited": town_tune_score((1,) + TUNE_TOWN_NOTES[1:])},
    },
    "tv": {
        "disc": "tv",
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] room: scene 19, limit 3: 3 built, 1 left on the layer"),
            exact("[PC] room: slot 2 switch 0"),
            ending(": saved shots/tv_off_a.ppm"),
            ending(": saved shots/tv_off_b.ppm"),
            exact("[PC] room: slot 2 switch 1"),
            ending(": saved shots/tv_on_a.ppm"),
            ending(": saved shots/tv_on_b.ppm"),
        ],
        # The clock with its hands and the chest with its lid, drawn from
        # the shared stores.
        "room_kinds": [("kinds", 700, [(make_e2e_disc.CLOCK_INDEX, (4, 8)), (make_e2e_disc.CHEST_INDEX, (8, 8))])],
        "shots": {"kinds": floor_below, "tv_off_a": tv_shows(["front1"]), "tv_off_b": tv_shows(["front1"]),
                  "tv_on_a": tv_shows(["front2", "front3", "front4"]),
                  "tv_on_b": tv_shows(["front2", "front3", "front4"])},
        "same_shots": [("tv_off_a", "tv_off_b")],
        # 12 frames apart the playing screen shows another picture.
        "different_shots": [("tv_on_a", "tv_on_b")],
    },
    "wobblet": {
        "disc": "wobblet",
        "order": [
            exact("[PC] play_init: scene 19"),
            exact("[PC] room: scene 19, limit 3: 3 built, 1 left on the layer"),
            ("[PC] room: Wobblet 0 voice 1 step <n>",
             lambda line: line.startswith("[PC] room: Wobblet 0 voice 1 step ")),
            exact("[PC] room: slot 2 switch 0"),
            exact("[PC] room: Wobblet 0 voice stopped"),
            ending(": saved shots/wobblet.ppm"),
            exact("[PC] room: slot 2 switch 1"),
            exact("[PC] room: Wobblet 0 voice 1 step 255"),
            exact("[PC] room: slot 2 switch 0"),
            exact("[PC] room: Wobblet 0 voice stopped"),
            exact("[PC] game: ended with 0 rhythm voices taken"),
        ],
        # The cage with its insect and the roly-poly toy, from the stores.
        "room_kinds": [("kinds", 700, [(make_e2e_disc.CAGE_INDEX, (4, 8)), (make_e2e_disc.TOY_INDEX, (8, 8))])],
        "shots": {"kinds": floor_below, "wobblet": floor_below},
    },
}
