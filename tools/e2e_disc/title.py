"""The base disc's objects, which every stage's disc starts from: the boot's
fonts and texts, the title demo, the rooms, the menus' windows."""

from .relocation import HALF, WORD
from .text import editor_objects, map_objects, system_font, text_objects
from .actors import (DEMO_KEY_SIZES, actor_list, control_list, demo_head, demo_keys, npc_draw_table, player_list,
    select_player_list, startup_scene_objects)
from .menus import design_calendar_diary_objects, hint_and_window_objects, menu_window_objects
from .menu_letters import letter_window_objects
from .menu_pages import card_folder_window_objects, catalog_window_objects, film_window_objects, map_window_objects
from .menu_pockets import menu_pocket_objects
from .people import player_anime_data
from .rooms import room_floor_objects, room_objects
from .screens import base_screen_objects
from .store_data import logo_objects
from .room_kinds import room_kind_objects


def objects():
    """(name, big-endian bytes, fields): fields are (offset, length, kind)
    runs covering the object; None copies it raw as one run."""
    out = [("ZUTResFONT_Ascfont_fix12", system_font(), None)] + text_objects() + map_objects() + editor_objects()
    for n in range(5):
        out.append(("pact%d_head_table" % n, demo_head(n), None))
        out.append(("pact%d_key_data" % n, demo_keys(DEMO_KEY_SIZES[n]), None))
    player = player_list()
    out.append(("title_demo_player", player, [(0, 4, WORD), (4, len(player) - 4, HALF)]))
    select = select_player_list()
    out.append(("player_select_player", select, [(0, 4, WORD), (4, len(select) - 4, HALF)]))
    actors = actor_list()
    out.append(("title_demo_actor", actors, [(0, 4, WORD), (4, len(actors) - 4, HALF)]))
    controls = control_list()
    out.append(("title_demo_ctrl_actor", controls, [(0, 4, WORD), (4, len(controls) - 4, HALF)]))
    out += room_objects()
    out += room_floor_objects()
    out += startup_scene_objects()
    anime, anime_fields = player_anime_data()
    out.append(("l_anime_data", anime, anime_fields))
    draw, draw_fields = npc_draw_table()
    out.append(("aNPC_disc_draw_table", draw, draw_fields))
    out += menu_window_objects()
    out += hint_and_window_objects()
    out += design_calendar_diary_objects()
    out += map_window_objects()
    out += catalog_window_objects() + card_folder_window_objects() + film_window_objects()
    out += letter_window_objects()
    out += base_screen_objects()
    out += room_kind_objects()
    out += menu_pocket_objects()
    out += logo_objects()
    return out
