// The window naming whom an item password is made for (menu kind 29): a town
// name and a person's name of six characters each, typed through the text
// editor and handed back into the shop clerk's 12-byte buffer when the editor
// closes. The window makes no password itself.
#pragma once
#include "m_submenu.h"
#include "m_editor_ovl.h"

constexpr s32 mPM_NAME_LEN = 6;

extern PasswordMake_Overlay pm_ovl_data;
// The window's title and its two field labels (game text).
extern u8 mPM_title_str[10];
extern u8 mPM_countory_title_str[2];
extern u8 mPM_person_title_str[3];

void mPM_passwordMake_ovl_init(Submenu* submenu);
void mPM_passwordMake_ovl_move(Submenu* submenu);
void mPM_passwordMake_ovl_draw(Submenu* submenu, Game_play* play);
// The window, the fields' frames and start mark, the space marks, the texts
// and the editor's cursor.
void mPM_set_dl(Submenu* submenu, Game_play* play);
