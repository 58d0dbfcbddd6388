#!/usr/bin/env python3
"""Writes memory-card files for the card tests, made apart from the game's
own save code so the two cross-check each other.

    make_card_fixture.py OUT

OUT/this_town        a town file: "PINE" (id 0x3021), player "ANNA" (0xF000)
OUT/other_town       a town file: "OAK" (id 0x3055), player "BERT" (0xF000)
OUT/bad_main         this_town with a byte of the main image changed
OUT/bad_backup       this_town with a byte of the backup image changed
OUT/bad_both         this_town with both images changed
OUT/short            this_town cut off inside the backup image
OUT/bad_version      this_town whose two images claim version 0x7FFFFFFF,
                     their checksums made to hold
OUT/passport         ANNA's passport file, its record summing to 0
OUT/passport_bad_sum the same with a byte of the record changed
OUT/full/            127 passport files of BERT, numbers 0-126: a card
                     whose directory is full
OUT/home_town        this_town where ANNA, its one player, is at home and
                     one villager, 0xE000 of looks 0, lives: a town to go
                     on playing
OUT/pockets_town     home_town with ANNA's wallet nearly full
                     (POCKETS_BELLS) and a 100-bell bag in her fifth
                     pocket (POCKETS_BAG_SLOT); house 0 hers, its Wobblet
                     keeping a shovel for sale (POCKETS_STORED)
OUT/town_day         home_town as the game leaves it once saved: house 0
                     is ANNA's and she has saved there, the town is marked
                     as saved to a card; for a day in town she holds 500
                     bells and a net and a shovel in her pockets (her
                     hands empty), an apple tree with
                     its fruit stands two units south of her door and a
                     message board two units east of it
OUT/errand_town      home_town grown into a first-job town: the station
                     plaza's four player houses (house 0 ANNA's, saved
                     there), the shop west of the station, two villagers
                     with houses in the plaza who do not know her yet;
                     ANNA in her work clothes, her old shirt in her
                     pockets, her first job at the greeting job reported
                     done, so that the shop owner's next talk ends it and
                     gives the first delivery
OUT/korean_town      errand_town with a Korean town name (KOREAN_LAND_NAME,
                     in the town's, ANNA's and the villagers' records),
                     saved on 24 October 2026 (KOREAN_SAVE_TIME), its notice
                     board empty, ANNA's reset code set after five counted
                     quits without saving
OUT/room_town        errand_town whose house 0 ground floor holds the two
                     pieces a new house starts with (ROOM_PIECES)
OUT/winter_town      town_day with a sign of ANNA's design 0 three units
                     west and one south of her door and a white sign in
                     her third pocket, the town one terrace level up
                     (ground 120 above the water line)
OUT/tune_town        winter_town with the town-tune board's item (TUNE_BOARD)
                     in place of the sign and on the unit south of it,
                     beside ANNA's door on the plaza
OUT/harvest_town     town_day whose block east of ANNA's door is the event
                     square (the e2e disc's "harvest" combination word),
                     where the harvest festival sets its tables
OUT/sights_town      home_town with house 0 ANNA's, its statue ordered,
                     and in the block of her door a statue row, a clock
                     monument, two windmills, a waterfall, the diagonal
                     bridge and a reserved site (SIGHTS)
OUT/buildings_town   home_town with house 0 ANNA's and in the block of her
                     door the small shop and the post office north of her
                     door, the police box and the tailor's south of it
                     (BUILDINGS)
OUT/town_full      buildings_town grown into a whole town to go about: ANNA's
                     house big enough that the post office keeps her
                     savings (TOWN_FULL_HOUSE_SIZE), TOWN_FULL_BELLS in
                     her wallet and none saved, a letter to ELLA in
                     her pockets, two tools in the police box's lost
                     and found, a net and a carpet on sale
                     (TOWN_FULL_GOODS); town_full_shop1 to _shop3
                     the same with the shop grown to the convenience
                     store, the supermarket and the department store;
                     town_full_renewal the same with the small shop's
                     sales just short of the corner shop's, her
                     mailbox empty, a shovel where the corner shop
                     will stand and the block of her door of the
                     shop's kind;
                     town_full_home the same with ELLA's house in the
                     block of ANNA's door (TOWN_FULL_VILLAGER_HOUSE);
                     town_full_paper the same with a sheet of paper in
                     her first pocket instead of the written letter and
                     a letter from ELLA in her second letter place;
                     town_full_floors the same with her house on the
                     grid, its basement built, its floors' walls and
                     stairs, and a piece of furniture in her pockets;
                     town_full_store the department store's town with
                     goods for both its floors (STORE_GOODS);
                     town_full_police the same with the block of her
                     door of the police box's kind (POLICE_COMBI)
OUT/countdown_town   home_town with the New Year boards, a snow hut, a
                     festival stall and the island's flag (COUNTDOWN) in
                     the block of her door
OUT/night_town       home_town with the broker's tent, the fortune teller's
                     wagon and the lighthouse (NIGHT_LIGHTS) in the block
                     of ANNA's door, for their lights at night
OUT/lighthouse_town  night_town whose lighthouse quest ANNA started the day
                     before the clock starts (LIGHTHOUSE_QUEST): tonight,
                     its first night, its light is not yet on and she may
                     walk into the lighthouse from 18:00 to 21:59
OUT/radio_town       home_town whose block east of ANNA's door (RADIO_BLOCK)
                     names the e2e disc's shrine-block combination word
                     (RADIO_COMBI), where the radio exercise is held;
                     her house and the town saved (quitting saves it)
OUT/show_town        home_town whose weekly event on the day the clock
                     starts (1 November) is the musician's concert
OUT/turnips_town     town_day whose week's turnip prices start at a
                     Sunday price of 100 on the day the deterministic
                     clock starts (TURNIP_PRICE)
OUT/ghost_town       town_day with a row of weeds in the far north-west
                     block (GHOST_WEEDS), enough for the night ghost to come
OUT/neighbour_day    town_day where ELLA lives in a house in the block north
                     of ANNA's door (NEIGHBOUR_HOUSE) and the blocks of
                     the town's north edge show no ground (EDGE_COMBI), so
                     that the sky shows above the town's north edge
OUT/halloween_town   town_day with empty pockets and two villagers, ELLA and BOB, whose
                     homes lie in the block of ANNA's door
                     (HALLOWEEN_VILLAGERS), for the costumed visits
OUT/present_town     town_day where ANNA has caught every fish and not yet
                     won their trophy (FISH_FIRST_BIT)
OUT/order_town       catalog_town with house 0 ANNA's, the small shop in the
                     block of her door (ORDER_SHOP), bells for an order and
                     a loan still open
OUT/catalog_pages_town catalog_town with one piece on each of the
                     wallpaper, carpet, stationery and music pages
OUT/chief_town       home_town with ANNA's fifteen pockets full, her house
                     and the town saved (quitting saves it)
OUT/design_file      a design file of the tailor's card service (file 0):
                     eight named folders (DESIGN_FOLDER_NAMES) of twelve
                     named designs, its record summing to 0
OUT/trip_town       PINE with the errand town's station, plaza and shop
                     blocks and the station building, ANNA at home and saved,
                     her first job over, a net, a shovel and an apple in her
                     pockets and TRIP_BELLS bells, her visited towns PINE then
                     OAK, ELLA in the plaza: a player who may take the train
OUT/trip_town_b      OAK (card B of the trip) with the same blocks, BERT at
                     home and saved, BOB in the plaza
OUT/houses_town      trip_town with ANNA's eight designs painted apart
OUT/houses_town_b    trip_town_b with BERT's eight designs painted apart
OUT/fishing_town     town_day with the river block east of ANNA's door
                     (RIVER_COMBI) and a rod and a net in her pockets
OUT/bridge_town      town_day with a river block east of ANNA's door
                     (BRIDGE_RIVER_COMBI) where the chief booked the
                     bridge for the card's day
OUT/insects_town     town_day with flowers and trees around ANNA's door
                     (INSECT_GRIDS), for a summer day's insects
OUT/island_town      fishing_town's town with the dock block (DOCK_BLOCK,
                     the e2e disc's DOCK_COMBI) and its boat, the sea
                     row and the island's two blocks (ISLAND_COMBIS);
                     house 0's island PALM is ANNA's, with her cottage,
                     the island villager's cottage, the island's boat and
                     an apple on its ground (ISLAND_ITEMS), its villager
                     ISLAND_VILLAGER wandering, given by ANNA the
                     pieces of its room's two slots; ANNA carries the
                     lamp its room's third slot wants (ISLAND_LAMP)
OUT/demo_town        town_full_home grown into the demo's town (make demo,
                     tools/setup_demo.py): her house, ELLA's, BOB and his
                     house (in the block west of hers), the museum, the
                     station, trees and flowers, its blocks of two plain
                     types in turn (DEMO_MAP_COMBIS)
OUT/hostile_town     demo_town with a waterfall (HOSTILE_WATERFALL)
                     between ELLA's house and the museum
OUT/damaged/NAME     home_town with one record beyond what the game writes
                     (DAMAGED_RECORDS: a wallet, loan or savings of
                     0xFFFFFFFF, a pocket of 0xFFFF, a villager's home
                     block (200, 200), a villager count of 255, a house size
                     byte 0xFF, a name with text-command bytes, a design
                     palette above 15 (a player's or the town's), a design
                     order holding one design twice, catalog marks past the
                     furniture or the songs, an order of item 0xFFFF, a
                     fortune of 0xFF), its checksum made to hold;
                     damaged/diary: a diary page all 0xFF, the diary's sum
                     made to hold
OUT/genuine_edges    home_town with the last value of each of those records
                     the game writes (GENUINE_EDGES), checksum made to hold
OUT/mended_names     home_town whose town name (in the town's, ANNA's and
                     the villagers' records) holds a text-command byte
                     (MENDED_TOWN_NAME), as does ANNA's name, checksum
                     made to hold

Each town file has its comment lines, an empty diary (sums to 0), main and
backup images equal, version, game code, both town ids and the checksum."""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import os
import sys

import card_layout as L

# Every name of the package, as the callers have always found them here.
from card_fixture.files import *  # noqa: E402,F401,F403
from card_fixture.home import *  # noqa: E402,F401,F403
from card_fixture.field import *  # noqa: E402,F401,F403
from card_fixture.events import *  # noqa: E402,F401,F403
from card_fixture.post import *  # noqa: E402,F401,F403
from card_fixture.town_full import *  # noqa: E402,F401,F403
from card_fixture.villagers import *  # noqa: E402,F401,F403
from card_fixture.players import *  # noqa: E402,F401,F403
from card_fixture.museum import *  # noqa: E402,F401,F403
from card_fixture.outings import *  # noqa: E402,F401,F403
from card_fixture.designs import *  # noqa: E402,F401,F403
from card_fixture.damaged import *  # noqa: E402,F401,F403
from card_fixture.demo import *  # noqa: E402,F401,F403


# The night lights' town: in the block of ANNA's door (grid 7, block 3,2),
# the broker's tent north of her door, the fortune teller's wagon east of
# it and the lighthouse between the two, east of her door. No lighthouse
# quest is held, so its light is on every night.
NIGHT_LIGHTS = {
    (5, 3): 0x5826,    # the broker's tent
    (11, 3): 0x5827,   # the fortune teller's wagon
    (9, 5): 0x5844,    # the lighthouse
}


def night_town_image():
    """home_town's image with the tent, the wagon and the lighthouse."""
    img = home_town_image()
    grid = L.ITEM_GRIDS + DOOR_GRID * L.GRID_SIZE
    for (ux, uz), item in NIGHT_LIGHTS.items():
        struct.pack_into("<H", img, grid + 2 * (uz * 16 + ux), item)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


# The lighthouse quest's record in the town image: its start day (year,
# month, day), the nights lit (bit per night), who started it (bit per
# player) and who was told the result. Started by ANNA on 31 October, the
# day before the deterministic clock's 1 November, no night lit yet.
LIGHTHOUSE_QUEST = 148588
LIGHTHOUSE_QUEST_START = (2026, 10, 31)


def lighthouse_town_image():
    """night_town's image with the lighthouse quest under way."""
    img = night_town_image()
    struct.pack_into("<HBBBBBx", img, LIGHTHOUSE_QUEST, *LIGHTHOUSE_QUEST_START, 0, 1, 0)
    L.fix_sum(img, 0, L.PART, L.CHECKSUM)
    return img


def main():
    out = sys.argv[1]
    this = town_file(THIS)
    # A byte inside the town area, past the header: only the checksum sees it.
    main_byte, backup_byte = L.MAIN + 0x1000, L.BACKUP + 0x1000
    files = {
        "this_town": this,
        "other_town": town_file(OTHER),
        "bad_main": flipped(this, main_byte),
        "bad_backup": flipped(this, backup_byte),
        "bad_both": flipped(this, main_byte, backup_byte),
        "short": this[:L.BACKUP + L.PART // 2],
        "bad_version": town_file(THIS, 0x7FFFFFFF),
        "passport": passport(THIS),
        "passport_bad_sum": flipped(passport(THIS), L.PASSPORT_RECORD + 0x100),
        "home_town": town_file(THIS, image=home_town_image()),
        "pockets_town": town_file(THIS, image=pockets_town_image()),
        "mended_names": town_file(THIS, image=mended_names_image()),
        "catalog_town": town_file(THIS, image=catalog_town_image()),
        "order_town": town_file(THIS, image=order_town_image()),
        "catalog_pages_town": town_file(THIS, image=catalog_pages_town_image()),
        "chief_town": town_file(THIS, image=chief_town_image()),
        "design_file": design_file(),
        "town_day": town_file(THIS, image=town_day_image()),
        "errand_town": town_file(THIS, image=errand_town_image()),
        "korean_town": town_file(THIS, image=korean_town_image()),
        "room_town": town_file(THIS, image=room_town_image()),
        "winter_town": town_file(THIS, image=winter_town_image()),
        "tune_town": town_file(THIS, image=tune_town_image()),
        "harvest_town": town_file(THIS, image=harvest_town_image()),
        "radio_town": town_file(THIS, image=radio_town_image()),
        "sights_town": town_file(THIS, image=sights_town_image()),
        "countdown_town": town_file(THIS, image=countdown_town_image()),
        "night_town": town_file(THIS, image=night_town_image()),
        "lighthouse_town": town_file(THIS, image=lighthouse_town_image()),
        "buildings_town": town_file(THIS, image=buildings_town_image()),
        "town_full": town_file(THIS, image=town_full_image()),
        "town_full_shop1": town_file(THIS, image=town_full_image(1)),
        "town_full_shop2": town_file(THIS, image=town_full_image(2)),
        "town_full_shop3": town_file(THIS, image=town_full_image(3)),
        "town_full_home": town_file(THIS, image=town_full_home_image()),
        "town_full_paper": town_file(THIS, image=town_full_paper_image()),
        "show_town": town_file(THIS, image=show_town_image()),
        "turnips_town": town_file(THIS, image=turnips_town_image()),
        "ghost_town": town_file(THIS, image=ghost_town_image()),
        "neighbour_day": town_file(THIS, image=neighbour_day_image()),
        "museum_town": town_file(THIS, image=museum_town_image()),
        "museum_mailbox_town": town_file(THIS, image=museum_mailbox_town_image()),
        "halloween_town": town_file(THIS, image=halloween_town_image()),
        "present_town": town_file(THIS, image=present_town_image()),
        "shrine_town": town_file(THIS, image=shrine_town_image()),
        "fishing_town": town_file(THIS, image=fishing_town_image()),
        "bridge_town": town_file(THIS, image=bridge_town_image()),
        "insects_town": town_file(THIS, image=insects_town_image()),
        "island_town": town_file(THIS, image=island_town_image()),
        "demo_town": demo_town_file(),
        "hostile_town": hostile_town_file(),
    }
    files.update(trip_files())
    files.update(houses_files())
    files.update(days_files())
    files.update(museum_donate_files())
    files.update(house_floors_files())
    files.update(store_files())
    files.update(tailor_files())
    files.update(renewal_files())
    for name, data in files.items():
        write(os.path.join(out, name), data)
    for name in DAMAGED_RECORDS:
        write(os.path.join(out, "damaged", name), town_file(THIS, image=damaged_town_image(name)))
    write(os.path.join(out, "damaged", "diary"), damaged_diary_town())
    write(os.path.join(out, "genuine_edges"), town_file(THIS, image=genuine_edges_image()))
    bert = passport(OTHER)
    for n in range(L.MAX_FILES):
        write(os.path.join(out, "full", "%s%d" % (L.PASSPORT_PREFIX, n)), bert)
    return 0


if __name__ == "__main__":
    sys.exit(main())
