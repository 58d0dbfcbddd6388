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

void mNT_notice_ovl_init(Submenu* submenu);
void mNT_notice_ovl_move(Submenu* submenu);
void mNT_notice_ovl_draw(Submenu* submenu, Game_play* play);
