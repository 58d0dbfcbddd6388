"""The card tests' memory-card files, by what a town holds
(make_card_fixture.py is their command line and the one name their callers
import).

    files      the card's files themselves: a town file's two images and
               comment, a passport, a changed byte, writing one out
    home       the home town every other grows from, the day in town, and
               the places in the town's image they all share
    field      the ground and what stands on it: signs, the town tune's
               board, the terrace, sights and buildings, the river, the
               bridge, trees and flowers, the shrine's good blocks
    events     the days' events: harvest, radio exercise, New Year, the
               concert, turnips, the night ghost, Halloween
    post       letters as the game keeps them and those between ANNA and ELLA
    town_full  the whole town to go about, its paper letter, the shop's
               sizes, goods and renewal, the police box and the tailor's
    villagers  the first-job town and its plaza, villagers' houses, the
               neighbour, the villagers of the days stage
    players    a player's pockets, catches, catalog and orders, her house's
               floors and room
    museum     the museum's rooms, the curator's town, the mailboxes by it
    outings    the train trip's two towns and the island
    designs    the tailor's design file and the players' painted designs
    damaged    records past what the game writes, their last genuine
               values, names with text-command bytes
    demo       the demo's town
"""
import os
import sys

# The files are laid out by card_layout.py, a tool beside the package.
_TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if _TOOLS not in sys.path:
    sys.path.insert(0, _TOOLS)
