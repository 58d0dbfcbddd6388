// The orange-crate stage the travelling musician plays on: a small
// structure that publishes the stage's half of the show (text roll pages,
// birthday texts, song choice, following the music, the cameo visitor and
// the stage light) in clip slot 54 while it stands.
#pragma once
#include "ac_structure.h"
#include "actor/special_npcs/ac_npc_marrowby.h"
#include "zaudio/na_rhythm.h"

struct Game_play;
struct Graph;

#define aMIK_PROFILE 172
enum : u16 { aMIK_ITEM = 0x5842, aMIK_DOOR_ITEM = 0xF12F, aMIK_CAMEO_NPC = 0xD06B };
enum { aMIK_PAL = 88, aMIK_SONG_NUM = 55, aMIK_LINE_LEN = 71, aMIK_LINES = 10 };
enum { aMIK_STRING_FIRST = 1258, aMIK_STRING_LAST = 1367 };
enum { aMIK_LIGHT_RADIUS = 120, aMIK_CAMEO_LIGHT_RADIUS = 550 };
// The birthday texts' lengths in characters.
enum { aMIK_BD_HEADER_LEN = 10, aMIK_BD_BODY_LEN = 96, aMIK_BD_FOOTER_LEN = 16, aMIK_BD_LINE_LEN = 16 };
// The line-break code of the birthday body.
enum : u16 { aMIK_LINE_BREAK = 205 };

extern Gfx* aMIK_model;
extern Gfx* aMIK_notice_model[2];
extern const u8 aMKBC_page_table[16];
extern const u8 aMKBC_index_line_table[18];
// The lines of the page loaded last.
extern u8 aMKBC_marrowby_str[aMIK_LINES][aMIK_LINE_LEN];

// Where the music's staff-roll section and play position are read.
extern void (*aMKBC_read_staffroll)(Na_staff_roll_info* info);

// The roll text's fade at a frame of a page shown from `in` to `out`.
u8 aMKBC_get_alpha(s32 frame, s32 in, s32 out);
// The birthday texts' fade.
u8 aMKBC_get_alpha_bdm(s32 frame);
// The top line's y of a page.
s32 aMKBC_page_y0(s32 page);
// Splits a birthday body into its six lines: start and length of each.
void aMKBC_body_lines(const u16* text, s32 start[6], s32 length[6]);

// The stage's clip entries.
void aMKBC_clip_set_string(s32 page);
void aMKBC_clip_roll_draw(Game_play* play, s32 frame, s32 page);
void aMKBC_clip_think_init(Actor* musician, Game_play* play, s32 init);
void aMKBC_clip_sound_proc(Actor* musician, Game_play* play, s32 limit);
s32 aMKBC_clip_section_chk(s32 section);
s32 aMKBC_clip_section_get(void);
s32 aMKBC_clip_bgm_no(Actor* musician);
void aMKBC_clip_roll_proc(Actor* musician, Game_play* play);
void aMKBC_clip_head_up(Actor* musician);
void aMKBC_clip_set_itemstr(s32 slot, s32 song);
void aMKBC_clip_set_itemstr3(void);
s32 aMKBC_clip_search_merody(void);
void aMKBC_clip_check_merody(s32 song);

// The birthday texts: each start puts its part of the message shown now into
// the 16-bit text buffer; the draws show it while its bit is set.
void aMKBC_bdmsg_start(s32 part, s32 index);
void aMKBC_header_draw(Game_play* play, s32 frame);
void aMKBC_body_draw(Game_play* play, s32 frame);
void aMKBC_footer_draw(Game_play* play, s32 frame);

// During the show only the player, the effects, the weather, the musician,
// this stage and the cameo visitor are drawn.
s32 aNMB_draw_chk_proc(Actor* actor, Game_play* play);

extern Actor_profile actor_profile_172;
