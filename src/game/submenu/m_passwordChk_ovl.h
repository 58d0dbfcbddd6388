// The item-password entry window (menu kind 30): two lines of 16 characters
// typed through the text editor for the shop clerk, handed back into the
// clerk's 32-character buffer when the editor closes. The window neither
// checks nor decodes what was typed.
#pragma once
#include "m_submenu.h"
#include "m_editor_ovl.h"

constexpr s32 mPC_LINE_LEN = 16;

extern PasswordChk_Overlay pc_ovl_data;
// The window's title and key label (game text).
extern u8 mPC_title_str[10];
extern u8 mPC_str_key[3];

void mPC_passwordChk_ovl_init(Submenu* submenu);
void mPC_passwordChk_ovl_move(Submenu* submenu);
void mPC_passwordChk_ovl_draw(Submenu* submenu, Game_play* play);
// The window, its texts and the editor's cursor.
void mPC_set_dl(Submenu* submenu, Game_play* play);
