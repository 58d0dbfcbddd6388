// The tailor talk's shared words (the signal, the window's waits, the menu
// lock) and the talk states of the card and handheld services, for the
// files of the tailor sisters.
#pragma once
#include "ac_npc_needlework.h"
#include "message/m_msg.h"

struct Submenu;

namespace aNNW_talk {

Msg_window* win();
Submenu* submenu(Game_play* play);
// The message text reached the point where the talk acts.
bool signal();
void clear_signal();
bool at_continue();
bool closed();
bool out_of_wait();
s32 choice();
void next_msg(s32 n);
void switch_msg(s32 n);
void force_on();
void hide();
void show();
void hold();
void release();
bool submenu_closed(Game_play* play);
// The menu lock, taken for the sister or freed by her.
void ban_shutter(Npc_Needlework* n, Game_play* play);
void release_shutter(Npc_Needlework* n, Game_play* play);
bool visitor();
Original_data* player_design(s32 design_no);
bool wears(s32 design_no);

// The card states (56-65, 74-77) and the link states (2, 35-44, 66, 67,
// 69-72, 80-89).
void card_b0(Npc_Needlework* n, Game_play* play);
void card_b1(Npc_Needlework* n, Game_play* play);
void card_b2(Npc_Needlework* n, Game_play* play);
void card_b3(Npc_Needlework* n, Game_play* play);
void card_load(Npc_Needlework* n, Game_play* play);
void card_menu(Npc_Needlework* n, Game_play* play);
void card_menu_closed(Npc_Needlework* n, Game_play* play);
void card_a0(Npc_Needlework* n, Game_play* play);
void card_save(Npc_Needlework* n, Game_play* play);
void card_a2(Npc_Needlework* n, Game_play* play);
void format_chk(Npc_Needlework* n, Game_play* play);
void format_bf(Npc_Needlework* n, Game_play* play);
void format(Npc_Needlework* n, Game_play* play);
void format_af(Npc_Needlework* n, Game_play* play);

void other_happen(Npc_Needlework* n, Game_play* play);
void hbx_tool_bf(Npc_Needlework* n, Game_play* play);
void hbx_probe(Npc_Needlework* n, Game_play* play);
void hbx_tool_0(Npc_Needlework* n, Game_play* play);
void hbx_tool_af(Npc_Needlework* n, Game_play* play);
void hbx_tool_af2(Npc_Needlework* n, Game_play* play);
void hbx_tool_af3(Npc_Needlework* n, Game_play* play);
void hbx_load_bf(Npc_Needlework* n, Game_play* play);
void hbx_load_check(Npc_Needlework* n, Game_play* play);
void hbx_load_af(Npc_Needlework* n, Game_play* play);
void hbx_menu0(Npc_Needlework* n, Game_play* play);
void hbx_menu1(Npc_Needlework* n, Game_play* play);
void hbx_over_save(Npc_Needlework* n, Game_play* play);
void scanla_start(Npc_Needlework* n, Game_play* play);
void scanla_load(Npc_Needlework* n, Game_play* play);
void scanla_menu0(Npc_Needlework* n, Game_play* play);
void scanla_menu1(Npc_Needlework* n, Game_play* play);
void scanla_menu2(Npc_Needlework* n, Game_play* play);
void scanla_prg_0(Npc_Needlework* n, Game_play* play);
void scanla_prg_af(Npc_Needlework* n, Game_play* play);

}  // namespace aNNW_talk
