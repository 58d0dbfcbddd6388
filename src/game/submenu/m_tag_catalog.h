// The tag windows' handlers of the catalog's list and page tabs.
#pragma once
#include "m_tag_ovl.h"

// A row with an item opens the order command (tag kind 41), else nothing.
s32 mTG_select_tag_decide_catalog(Submenu* submenu, Menu_info* info, Tag_Window* tag);
// The page of the tag's row comes to the front (40 frames); the front page
// does nothing.
s32 mTG_select_tag_decide_catalog_wchange(Submenu* submenu, Menu_info* info, Tag_Window* tag);
// The page-change button: the next page, the cursor on the list's first row.
void mTG_move_change_catalog(Submenu* submenu, Menu_info* info, Tag_Window* tag);
// The item name tag of a page tab: the page's name, opening to the left.
void mTG_init_tag_data_catalog_win(Submenu* submenu, s32 page);
