"""The table of variants: each stage's disc is one entry that names what it
holds; build() makes a disc and its relocation map for a program."""
import collections

import card_pictures
import make_game_disc
import make_relmap
import make_ruvex_arc

from .relocation import ANCHOR, DATA_BASE, layout, read_symbols
from .text import with_message_data
from .actors import startup_messages
from .menu_pages import map_texture_table, minimap_tiles
from .people import with_npc_models, with_people
from .scenery import scenery_objects, wobblet_figure_objects
from .rooms import lamp_objects, layout_file, tv_layout_file, tv_objects, wobblet_layout_file, wobblet_objects
from .sound import AUDIO_ROM_SIZE, sound_files, with_sound
from .town import (continue_disc_objects, continue_early_messages, continue_messages, continue_objects, errand_choices,
    errand_messages, errand_objects, first_day_layout_file, first_day_mark_messages, first_day_mark_objects,
    marks_messages, marks_objects, new_game_disc_messages, new_game_town_objects, sunshine_objects,
    touch_town_messages, touch_town_objects)
from .shops import (catalog_disc_objects, catalog_order_choices, catalog_order_messages, catalog_order_objects,
    catalog_pages_files, catalog_pages_objects, sd_photo_objects)
from .events import (castaway_messages, castaway_objects, chief_marks_messages, chief_marks_objects, fireworks_objects,
    fortune_choices, fortune_messages, fortune_objects, ghost_messages, ghost_objects, halloween_choices,
    halloween_messages, halloween_objects, harvest_objects, present_messages, present_objects, radio_objects,
    show_messages, show_objects, show_strings, shrine_choices, shrine_messages, shrine_objects, sights_objects,
    sign_messages, sign_objects, snow_objects, tune_link_choices, tune_link_messages, tune_link_objects,
    turnips_choices, turnips_messages, turnips_objects)
from .museum import (aquarium_choices, aquarium_layout_file, curator_choices, curator_messages, curator_objects,
    museum_fossil_objects, museum_rooms_layout_file, museum_rooms_messages)
from .buildings import (shop_renewal_files, shop_renewal_objects, tailor_choices, tailor_layout_file, tailor_messages,
    tailor_objects, tailor_story_objects, tailor_story_texts, town_choices, town_disc_messages, town_disc_objects,
    town_files, town_layout_file, town_strings)
from .outings import (fishing_disc_objects, fishing_messages, insects_messages, island_objects, island_room_messages,
    island_sound_files, trip_disc_messages, trip_objects)
from .korean import korean_disc_messages, korean_files, korean_objects, korean_records, korean_strings
from .title import objects


# ---- the variants --------------------------------------------------------------
# Each stage's disc is one entry here: what its objects and messages are made
# by, and what else it carries. `objects` turns the base disc's objects into
# the variant's; `messages` gives the texts it adds; `layout` makes its field
# layouts (the plain ones where None); `people` dresses the scene's people in
# their boxes (with_people); `scenery` adds the buildings, trees and things on
# the ground and the Wobblet's figure; `choices` and `strings` add to the
# choice and string archives; `records` adds relocation records beside the
# objects' (symbols -> records); `files` changes or adds files beside the
# objects and messages ((resources, extra files) -> (resources, extra files)).
Variant = collections.namedtuple("Variant", "objects messages layout people scenery choices strings records files",
                                 defaults=(None, False, False, None, None, None, None))

IN_TOWN = dict(people=True, scenery=True)
VARIANTS = {
    "new_game": Variant(new_game_town_objects, new_game_disc_messages, first_day_layout_file, **IN_TOWN),
    "continue": Variant(continue_disc_objects, continue_messages, **IN_TOWN),
    "first_day": Variant(first_day_mark_objects, first_day_mark_messages, first_day_layout_file, **IN_TOWN),
    "continue_early": Variant(continue_objects, continue_early_messages, **IN_TOWN),
    "errand": Variant(errand_objects, errand_messages, first_day_layout_file, choices=errand_choices, **IN_TOWN),
    "tv": Variant(tv_objects, dict, tv_layout_file),
    "wobblet": Variant(wobblet_objects, dict, wobblet_layout_file),
    "sights": Variant(with_npc_models(sights_objects), continue_messages, **IN_TOWN),
    "sign": Variant(with_npc_models(sign_objects), sign_messages, **IN_TOWN),
    "tune_link": Variant(with_npc_models(tune_link_objects), tune_link_messages, choices=tune_link_choices,
                         **IN_TOWN),
    "harvest": Variant(with_npc_models(harvest_objects), continue_messages, **IN_TOWN),
    "show": Variant(with_sound(with_npc_models(show_objects)), show_messages, strings=show_strings,
                    files=sound_files, **IN_TOWN),
    "snow": Variant(with_npc_models(snow_objects), continue_messages, **IN_TOWN),
    # The event visitors' discs carry their people already.
    "turnips": Variant(turnips_objects, turnips_messages, choices=turnips_choices, scenery=True),
    "castaway": Variant(castaway_objects, castaway_messages, scenery=True),
    "ghost": Variant(ghost_objects, ghost_messages, scenery=True),
    "aquarium": Variant(museum_fossil_objects, museum_rooms_messages, museum_rooms_layout_file,
                        choices=aquarium_choices, **IN_TOWN),
    "fortune": Variant(fortune_objects, fortune_messages, choices=fortune_choices, scenery=True),
    "halloween": Variant(halloween_objects, halloween_messages, choices=halloween_choices, scenery=True),
    "present": Variant(present_objects, present_messages, scenery=True),
    "lamp": Variant(lamp_objects, dict),
    "sunshine": Variant(sunshine_objects, errand_messages, first_day_layout_file, choices=errand_choices, **IN_TOWN),
    "marks": Variant(marks_objects, marks_messages, first_day_layout_file, choices=errand_choices, **IN_TOWN),
    "fireworks": Variant(fireworks_objects, continue_messages),
    "catalog": Variant(catalog_disc_objects, continue_messages, **IN_TOWN),
    "catalog_pages": Variant(catalog_pages_objects, continue_messages, files=catalog_pages_files, **IN_TOWN),
    "catalog_order": Variant(catalog_order_objects, catalog_order_messages, choices=catalog_order_choices,
                             **IN_TOWN),
    "chief_marks": Variant(chief_marks_objects, chief_marks_messages),
    "korean": Variant(korean_objects, korean_disc_messages, first_day_layout_file, strings=korean_strings,
                      records=korean_records, files=korean_files, **IN_TOWN),
    "shrine": Variant(shrine_objects, shrine_messages, choices=shrine_choices, **IN_TOWN),
    "sd_photo": Variant(sd_photo_objects, continue_messages, **IN_TOWN),
    "town": Variant(town_disc_objects, town_disc_messages, town_layout_file, choices=town_choices,
                    strings=town_strings, files=town_files, **IN_TOWN),
    "shop_renewal": Variant(shop_renewal_objects, town_disc_messages, town_layout_file, choices=town_choices,
                            files=shop_renewal_files, **IN_TOWN),
    "museum_donate": Variant(with_npc_models(curator_objects), curator_messages, aquarium_layout_file,
                             choices=curator_choices, **IN_TOWN),
    "tailor": Variant(with_npc_models(tailor_objects), tailor_messages, tailor_layout_file,
                      choices=tailor_choices, **IN_TOWN),
    "tailor_story": Variant(with_npc_models(tailor_story_objects), tailor_story_texts, tailor_layout_file,
                            choices=tailor_choices, **IN_TOWN),
    "trip": Variant(trip_objects, trip_disc_messages, first_day_layout_file, **IN_TOWN),
    "touch_town": Variant(touch_town_objects, touch_town_messages, **IN_TOWN),
    "fishing": Variant(fishing_disc_objects, fishing_messages, **IN_TOWN),
    "insects": Variant(fishing_disc_objects, insects_messages, **IN_TOWN),
    "island": Variant(with_sound(island_objects), island_room_messages, files=island_sound_files, **IN_TOWN),
    "radio": Variant(with_sound(radio_objects), continue_messages, files=sound_files, **IN_TOWN),
}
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
            objs = objs + scenery_objects() + wobblet_figure_objects()
    section, records = layout(objs, symbols)
    if v.records is not None:
        records = records + v.records(symbols)
    anchor = symbols[ANCHOR][0]
    # The 8-bit games' archive mounts at every start; its game 1 is cut
    # short, so the console stage's game cannot load and the room reports
    # it when the scene comes back.
    extra = [("audiorom.img", bytes(AUDIO_ROM_SIZE)), ("ruvex.arc", make_ruvex_arc.build(unplayable=True))]
    res = [(name, make_game_disc.parse_source(src)) for name, src in make_game_disc.DEFAULT_RES]
    # The pictures a saved town file carries: the season banner, the station icons.
    res += card_pictures.files()
    layouts = v.layout() if v.layout is not None else layout_file()
    res = [(name, layouts if name == "fgdata.bin" else data) for name, data in res]
    # The messages and choices of the console's dialogue.
    extra_texts = startup_messages()
    extra_texts.update(v.messages())
    choices = v.choices() if v.choices is not None else None
    strings = v.strings() if v.strings is not None else None
    res = with_message_data(res, extra_texts, choices, strings)
    if v.files is not None:
        res, extra = v.files(res, extra)
    iso = make_game_disc.build(res, skip=("ruvex.arc",), extra=extra, sections={"data0": (DATA_BASE, section)})
    return iso, make_relmap.build(records, anchor)
