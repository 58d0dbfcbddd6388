"""The end-to-end run's synthetic disc, by what it holds (make_e2e_disc.py is
its command line and the one name its callers import).

    relocation   where objects lie; the relocation map's records
    text         fonts, the windows' frame, message resources
    models       display-list pieces: boxes, fills, the plain animations
    actors       profiles, actor lists, the title demo's input, draw rows
    ground       block types, combinations, ground records and models
    menus        tag windows, icons, warnings, design, calendar, diary
    menu_pages   catalog, card folder, film and town map windows
    people       the player's and NPCs' boxes, skeletons, animations
    scenery      buildings, trees, things on the ground
    rooms        room layouts, floors, furniture, the shops' goods
    creatures    fish, insects and exhibits' shapes
    sound        the audio ROM and its tables
    stores       the program's shared stores of inner data and their pieces
    room_kinds   the fires, the switch and touch pieces, the music players
                 and the 8-bit console: their own data; the fire room
    screens      the clock, the title logo, the wipes, the glow, the debug
                 markers and the disc-error screens
    player_data  the held items, the face tables, the phone, her item rig
    tree_shapes  the shaken and struck trees' skeletons and animations
    store_data   small real data placed through the stores: furniture
                 skeletons, the maker's logo, the lit rooms
    arrival, town, shops, events, museum, buildings, outings, korean
                 the scenes and lines of the stages that play there
    snow_hut     the snow hut's room and its mural, the cloth archive
    title        the base disc's objects
    demo         the demo's disc: the town's with the tailor's and the
                 museum's rooms, and the lines of the demo's walks
    variants     the table of variants and build()
"""
import os
import sys

# The disc is made of the other tools' pieces (make_game_disc.py and the rest).
_TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if _TOOLS not in sys.path:
    sys.path.insert(0, _TOOLS)
