// The notice board window (menu kind 6): the town's notices read page by
// page, and a blank page after the newest on which the player writes a
// notice with the text editor; the edit-end check then asks whether to pin it.
#pragma once
#include "m_submenu.h"
#include "m_notice.h"

enum { mNT_PAGE_READ, mNT_PAGE_MOVE, mNT_PAGE_TO_WRITE, mNT_PAGE_TO_READ };
enum { mNT_WRITE_PAGE = 15, mNT_STICK_NONE = 8 };

struct Notice_Overlay {
    u8 page_state;  // mNT_PAGE_*
    u8 stick;       // 0 left, 2 up, 4 right, 6 down, 8 none
    u8 top_line;    // first text line shown while writing
    u8 count;       // written notices when the board opened
    u8 page;        // 0 the oldest notice; 15 the writing page
    u8 prev_page;   // the page sliding out
    u8 hops;        // hops left of a turn
    s8 turn_dir;    // 1 forward, -1 back
    mNtc_board_data notice;  // the notice being written
    f32 key_ofs;    // vertical offset of the key hints
};

extern Notice_Overlay notice_ovl_data;

u8 mNT_stick_area_check(s16 angle, f32 magnitude);
// Characters of the line starting at `start` (the break character counted),
// at most `length` in all; 12 units a character, 192 a line.
s32 mNT_strLineCheck(const u8* text, s32 start, s32 length);
void mNT_finish_notice_first_job(void);

// The key hints' stick pictures, 16 x 16 of 4-bit texels, one a stick code
// (codes 3-5 are drawn mirrored), and the table the window draws them from.
enum { mNT_STICK_PICTURES = 9, mNT_KEY_TEX = 128 };
extern u8 kei_key_stick_tex[mNT_STICK_PICTURES][mNT_KEY_TEX];
extern const u8* mNT_stick_picture[mNT_STICK_PICTURES];
// Sets up the stick pictures' table, once, when the window is first built.
void mNT_notice_draw_init(void);
// The key hints at (0, the key panel's offset).
void mNT_set_key_dl(Game_play* play, const Notice_Overlay* nt);

void mNT_notice_ovl_init(Submenu* submenu);
void mNT_notice_ovl_move(Submenu* submenu);
void mNT_notice_ovl_draw(Submenu* submenu, Game_play* play);
