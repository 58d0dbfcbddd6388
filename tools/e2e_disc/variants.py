"""The table of variants: each stage's disc is one entry that names what it
holds; build() makes a disc and its relocation map for a program."""
import collections

import card_pictures
import make_game_disc
import make_relmap
import make_ruvex_arc

from .relocation import ANCHOR, DATA_BASE, FixtureError, layout, read_symbols
from .text import with_message_data
from .actors import STARTUP_CHOICES, startup_messages
from .menu_pages import map_texture_table, minimap_tiles
from .people import npc_skeleton_objects, with_npc_models, with_people
from .store_data import aquarium_water_objects, reset_room_objects
from .scenery import scenery_objects, wobblet_figure_objects
from .structure_data import structure_data_objects
from .rooms import (house_floor_objects, lamp_objects, layout_file, tv_layout_file, tv_objects, with_room_piece_model,
    wobblet_layout_file, wobblet_objects)
from .sound import AUDIO_ROM_SIZE, sound_files, with_sound
from .town import (HOST_MENU_CHOICES, continue_disc_objects, continue_early_messages, continue_messages, continue_objects, errand_choices,
    errand_messages, errand_objects, first_day_layout_file, first_day_mark_messages, first_day_mark_objects,
    marks_messages, marks_objects, new_game_disc_messages, new_game_town_objects, sunshine_objects,
    touch_town_messages, touch_town_objects)
from .shops import (catalog_disc_objects, catalog_order_choices, catalog_order_messages, catalog_order_objects,
    catalog_pages_files, catalog_pages_objects, sd_photo_objects)
from .events import (castaway_messages, castaway_objects, chief_marks_messages, chief_marks_objects, fireworks_objects,
    fortune_choices, fortune_messages, fortune_objects, ghost_messages, ghost_objects, halloween_choices,
    halloween_messages, halloween_objects, harvest_objects, present_messages, present_objects, radio_messages,
    radio_objects, show_messages, show_objects, show_strings, shrine_choices, shrine_messages, shrine_objects,
    sights_objects, sign_messages, sign_objects, snow_objects, tune_link_choices, tune_link_messages,
    tune_link_objects, turnips_choices, turnips_messages, turnips_objects)
from .museum import (aquarium_choices, aquarium_layout_file, curator_choices, curator_messages, curator_objects,
    museum_fossil_objects, museum_rooms_layout_file, museum_rooms_messages)
from .buildings import (shop_renewal_files, shop_renewal_objects, tailor_choices, tailor_layout_file, tailor_messages,
    tailor_objects, tailor_story_objects, tailor_story_texts, town_building_objects, town_choices, town_disc_messages,
    town_files, town_layout_file, town_strings, with_sold_out_signs)
from .outings import (bridge_objects, fishing_disc_objects, fishing_messages, insects_messages, island_choices,
    island_files, island_objects, island_talk_messages, trip_disc_messages, trip_objects)
from .korean import korean_disc_messages, korean_files, korean_objects, korean_records, korean_strings
from .demo import demo_choices, demo_files, demo_layout_file, demo_messages, demo_objects, demo_strings
from .title import objects
from .screens import with_town_screens
from .player_data import with_held_items
from .snow_hut import snow_room_files, snow_room_layout_file, snow_room_objects
from .lighthouse_room import lighthouse_room_objects
from .hostile import hostile_objects, hostile_room_files, registered_lists, with_room_kinds
from .room_kinds import (fire_room_layout_file, fire_room_objects, touch_pieces_room_layout_file,
    touch_pieces_room_objects)


# ---- the variants --------------------------------------------------------------
# Each stage's disc is one entry of VARIANTS: its scenes' own objects and
# messages, what it holds beside them, and what else it carries. The scenes'
# objects turn the base disc's objects into the variant's; the messages give
# the texts it adds. What a disc can hold beside its scenes, each added around
# the objects before it in this order (the order is the disc's bytes'):
#   NPC_MODELS      the people's skeleton and animations, so that the scenes'
#                   villagers wear the people's box
#   HOUSE_FLOORS    her house's floors: their grounds and models
#   PIECE_MODEL     the plain piece of furniture drawn
#   SOLD_OUT_SIGNS  the shops' goods display and its models
#   SOUND           the synthetic audio ROM: its tables among the objects,
#                   the ROM itself among the files
#   PEOPLE          every scene's people dressed in their boxes (with_people)
#   SCENERY         the buildings, trees and things on the ground, and the
#                   Wobblet's figure
# The rest is named: `layout` makes its field layouts (the plain ones where
# None); `choices` and `strings` add to the choice and string archives;
# `records` adds relocation records beside the objects' (symbols -> records);
# `files` changes or adds files beside the objects and messages ((resources,
# extra files) -> (resources, extra files)).
NPC_MODELS, HOUSE_FLOORS, PIECE_MODEL, SOLD_OUT_SIGNS, SOUND, PEOPLE, SCENERY = (
    "npc_models", "house_floors", "piece_model", "sold_out_signs", "sound", "people", "scenery")
AROUND_OBJECTS = ((NPC_MODELS, with_npc_models), (HOUSE_FLOORS, house_floor_objects),
                  (PIECE_MODEL, with_room_piece_model), (SOLD_OUT_SIGNS, with_sold_out_signs), (SOUND, with_sound))
IN_TOWN = (PEOPLE, SCENERY)

# A variant as build() reads it: `objects` is the scenes' objects with what
# the disc holds around them (the people's boxes and the scenery aside, which
# build() adds), `people` and `scenery` say whether it holds those.
Variant = collections.namedtuple("Variant",
                                 "objects messages layout people scenery choices strings records files holds hostile",
                                 defaults=(None, False, False, None, None, None, None, (), False))


def disc(objects, messages, *holds, layout=None, choices=None, strings=None, records=None, files=None):
    """The variant whose scenes make `objects` and `messages` and which holds
    `holds` beside them (AROUND_OBJECTS, PEOPLE, SCENERY)."""
    unknown = set(holds) - {name for name, _ in AROUND_OBJECTS} - set(IN_TOWN)
    if unknown:
        raise ValueError("a disc cannot hold %s" % ", ".join(sorted(unknown)))
    for name, around in AROUND_OBJECTS:
        if name in holds:
            objects = around(objects)
    if SOUND in holds:
        files = sound_files if files is None else (lambda res, extra, own=files: sound_files(*own(res, extra)))
    return Variant(objects, messages, layout, PEOPLE in holds, SCENERY in holds, choices, strings, records, files,
                   holds)


# The design window's, the calendar's and the diary's mode lists in the
# 8-byte form.
UNFILLED_LISTS = ("des_win_before", "des_win_suuji_before", "cal_win_nen_before", "dia_init_mode_letter")


def without_objects(objs, names):
    """The objects but those named: the disc holds nothing of them."""
    missing = set(names) - {o[0] for o in objs}
    if missing:
        raise FixtureError("no objects %s to leave out" % ", ".join(sorted(missing)))
    return [o for o in objs if o[0] not in names]


VARIANTS = {
    "new_game": disc(new_game_town_objects, new_game_disc_messages, *IN_TOWN, layout=first_day_layout_file),
    "continue": disc(with_held_items(with_town_screens(continue_disc_objects)), continue_messages, *IN_TOWN),
    # The same town on a disc whose map leaves the menus' 8-byte mode lists
    # out (as the empty map does): they stay zero, with no end of their own.
    "continue_unfilled_lists": disc(lambda objs: without_objects(continue_disc_objects(objs), UNFILLED_LISTS),
                                    continue_messages, *IN_TOWN),
    "first_day": disc(first_day_mark_objects, first_day_mark_messages, *IN_TOWN, layout=first_day_layout_file),
    "continue_early": disc(continue_objects, continue_early_messages, *IN_TOWN),
    "errand": disc(errand_objects, errand_messages, *IN_TOWN, layout=first_day_layout_file, choices=errand_choices),
    "tv": disc(tv_objects, dict, layout=tv_layout_file),
    "wobblet": disc(wobblet_objects, dict, layout=wobblet_layout_file),
    "fires": disc(fire_room_objects, dict, layout=fire_room_layout_file),
    "touch_pieces": disc(touch_pieces_room_objects, dict, layout=touch_pieces_room_layout_file),
    "sights": disc(sights_objects, continue_messages, NPC_MODELS, *IN_TOWN),
    # The sights disc with the snow hut's room behind its door (snow_hut.py).
    "countdown": disc(snow_room_objects, continue_messages, NPC_MODELS, *IN_TOWN, layout=snow_room_layout_file,
                      files=snow_room_files),
    # The sights disc with the lighthouse's room behind its door, its switch
    # and lamp pole there (lighthouse_room.py).
    "lighthouse_room": disc(lighthouse_room_objects, continue_messages, NPC_MODELS, *IN_TOWN),
    "sign": disc(sign_objects, sign_messages, NPC_MODELS, *IN_TOWN),
    "tune_link": disc(tune_link_objects, tune_link_messages, NPC_MODELS, *IN_TOWN, choices=tune_link_choices),
    "harvest": disc(harvest_objects, continue_messages, NPC_MODELS, *IN_TOWN),
    "show": disc(show_objects, show_messages, NPC_MODELS, SOUND, *IN_TOWN, strings=show_strings),
    # Its town carries the people's models itself: a skeleton with the hat's joint.
    "snow": disc(snow_objects, continue_messages, *IN_TOWN),
    # The event visitors' discs carry their people already.
    "turnips": disc(turnips_objects, turnips_messages, SCENERY, choices=turnips_choices),
    "castaway": disc(castaway_objects, castaway_messages, SCENERY),
    "ghost": disc(ghost_objects, ghost_messages, SCENERY),
    "aquarium": disc(lambda objs: museum_fossil_objects(objs) + aquarium_water_objects(), museum_rooms_messages,
                     *IN_TOWN, layout=museum_rooms_layout_file, choices=aquarium_choices),
    "fortune": disc(fortune_objects, fortune_messages, SCENERY, choices=fortune_choices),
    "halloween": disc(halloween_objects, halloween_messages, SCENERY, choices=halloween_choices),
    "present": disc(present_objects, present_messages, SCENERY),
    "lamp": disc(lamp_objects, dict),
    # The reset centre's room behind the secret base's hole (store_data.py).
    "secretbase": disc(lambda objs: objs + reset_room_objects(), dict),
    "sunshine": disc(sunshine_objects, errand_messages, *IN_TOWN, layout=first_day_layout_file, choices=errand_choices),
    "marks": disc(marks_objects, marks_messages, *IN_TOWN, layout=first_day_layout_file, choices=errand_choices),
    "fireworks": disc(fireworks_objects, continue_messages),
    "catalog": disc(catalog_disc_objects, continue_messages, *IN_TOWN),
    "catalog_pages": disc(catalog_pages_objects, continue_messages, *IN_TOWN, files=catalog_pages_files),
    "catalog_order": disc(catalog_order_objects, catalog_order_messages, *IN_TOWN, choices=catalog_order_choices),
    "chief_marks": disc(chief_marks_objects, chief_marks_messages),
    "korean": disc(korean_objects, korean_disc_messages, *IN_TOWN, layout=first_day_layout_file, strings=korean_strings,
                   records=korean_records, files=korean_files),
    "shrine": disc(shrine_objects, shrine_messages, *IN_TOWN, choices=shrine_choices),
    "sd_photo": disc(sd_photo_objects, continue_messages, *IN_TOWN),
    "town": disc(town_building_objects, town_disc_messages, NPC_MODELS, HOUSE_FLOORS, PIECE_MODEL, SOLD_OUT_SIGNS,
                 *IN_TOWN, layout=town_layout_file, choices=town_choices, strings=town_strings, files=town_files),
    "shop_renewal": disc(shop_renewal_objects, town_disc_messages, NPC_MODELS, HOUSE_FLOORS, PIECE_MODEL, SOLD_OUT_SIGNS,
                         *IN_TOWN, layout=town_layout_file, choices=town_choices, files=shop_renewal_files),
    "museum_donate": disc(curator_objects, curator_messages, NPC_MODELS, *IN_TOWN, layout=aquarium_layout_file,
                          choices=curator_choices),
    "tailor": disc(tailor_objects, tailor_messages, NPC_MODELS, *IN_TOWN, layout=tailor_layout_file,
                   choices=tailor_choices),
    "tailor_story": disc(tailor_story_objects, tailor_story_texts, NPC_MODELS, *IN_TOWN, layout=tailor_layout_file,
                         choices=tailor_choices),
    "trip": disc(trip_objects, trip_disc_messages, *IN_TOWN, layout=first_day_layout_file),
    "touch_town": disc(touch_town_objects, touch_town_messages, *IN_TOWN),
    "fishing": disc(fishing_disc_objects, fishing_messages, *IN_TOWN),
    "bridge": disc(bridge_objects, continue_messages, *IN_TOWN),
    "insects": disc(fishing_disc_objects, insects_messages, *IN_TOWN),
    "island": disc(island_objects, island_talk_messages, SOUND, PIECE_MODEL, *IN_TOWN, files=island_files,
                   choices=island_choices),
    "radio": disc(radio_objects, radio_messages, SOUND, *IN_TOWN),
}
# The demo's disc: the town disc with the tailor's and the museum's rooms of
# their own discs (the town's around-objects are the town variant's).
VARIANTS["demo"] = disc(lambda objs: demo_objects(objs, VARIANTS["town"].objects, VARIANTS["tailor"].objects,
                                                  VARIANTS["museum_donate"].objects),
                        demo_messages, *IN_TOWN, layout=demo_layout_file, choices=demo_choices,
                        strings=demo_strings, files=demo_files)
# The hostile disc (hostile.py): the demo's scenes with ELLA's room
# furnished with skeletons, every skeleton, list, animation and material
# animation of it made to overrun its tables.
_demo = VARIANTS["demo"]
VARIANTS["hostile"] = _demo._replace(objects=lambda objs: with_room_kinds(_demo.objects(objs)),
                                     files=hostile_room_files(_demo.files), hostile=True)
# The variants whose scenes show people, and whose towns show their buildings.
PEOPLE_VARIANTS = tuple(name for name, v in VARIANTS.items() if v.people)
SCENERY_VARIANTS = tuple(name for name, v in VARIANTS.items() if v.scenery)


def build(program, nm="nm", objs=None, variant=None):
    """(disc image, relocation map) for the program; `variant` names a
    stage's disc (VARIANTS)."""
    symbols = read_symbols(program, nm)
    v = VARIANTS[variant] if variant is not None else Variant(None, dict)
    if objs is None:
        objs = objects() + minimap_tiles(symbols) + map_texture_table(symbols)
        if v.objects is not None:
            objs = v.objects(objs)
        if v.people:
            objs = with_people(objs)
        if v.scenery:
            objs = objs + scenery_objects() + structure_data_objects() + wobblet_figure_objects()
    objs = npc_skeleton_objects(objs)
    if v.hostile:
        objs = hostile_objects(objs, registered_lists(program, symbols))
    section, records = layout(objs, symbols)
    if v.records is not None:
        records = records + v.records(symbols)
    anchor = symbols[ANCHOR][0]
    # The 8-bit games' archive mounts at every start; its game 1 names a
    # board the core lacks, so the console stage's game cannot load and the
    # room reports it when the scene comes back.
    extra = [("audiorom.img", bytes(AUDIO_ROM_SIZE)), ("ruvex.arc", make_ruvex_arc.build(unplayable=True))]
    res = [(name, make_game_disc.parse_source(src)) for name, src in make_game_disc.DEFAULT_RES]
    # The pictures a saved town file carries: the season banner, the station icons.
    res += card_pictures.files()
    layouts = v.layout() if v.layout is not None else layout_file()
    res = [(name, layouts if name == "fgdata.bin" else data) for name, data in res]
    # The messages and choices of the console's dialogue.
    extra_texts = startup_messages()
    extra_texts.update(v.messages())
    # Every disc's host asks his first question with its own answers.
    choices = {**HOST_MENU_CHOICES, **STARTUP_CHOICES, **(v.choices() if v.choices is not None else {})}
    strings = v.strings() if v.strings is not None else None
    res = with_message_data(res, extra_texts, choices, strings)
    if v.files is not None:
        res, extra = v.files(res, extra)
    iso = make_game_disc.build(res, skip=("ruvex.arc",), extra=extra, sections={"data0": (DATA_BASE, section)})
    return iso, make_relmap.build(records, anchor)
