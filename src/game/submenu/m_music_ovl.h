// The music player's song list (menu kind 21) and the record rack behind it:
// the songs kept in the room, in a record column and a live column, seven
// rows at a time; choosing, playing, taking out and putting in go through the
// inventory's tag windows and hand cursor, which call the rack functions.
#pragma once
#include "m_submenu.h"

enum {
    mMU_SONG_NUM = 70,
    mMU_RACK_BITS = 140,  // each song's record, then each song's live form
    mMU_ROWS_SHOWN = 7,
    mMU_NAME_LEN = 10,
};

struct Music_Overlay {
    u8 names[mMU_ROWS_SHOWN][mMU_NAME_LEN];  // the visible rows' titles
    s16 rows_md[mMU_SONG_NUM][2];             // record song, live song; -1 absent
    s16 cursor;                                // row in view x 2 + column
    s16 top;                                   // first row in view
    u32 mark_bits[5];                          // one per rack bit
    s16 rows;                                  // rows in use
    u8 rebuild;                                // set when the rack changed
    u8 item_change;                            // the cursor's step moved the list or its cursor
    u8 blink;                                  // 0-29
    u8 blink_alpha;
};

extern Music_Overlay music_ovl_data;
// The rack writes and reads go to outside the rooms that hold one.
extern u32 dummy_md_rack[5];

// The rack of the room the player is in, or the dummy rack.
u32* mMU_GetNowSceneMusicRackP(void);
s32 mMU_md_rack_get(s32 n);
void mMU_md_rack_set_on(s32 n);
void mMU_md_rack_set_off(s32 n);
// The rack bit under a cursor place; -1 for an empty entry or no list.
s32 mMU_csr_idx_2_md_idx(const Music_Overlay* work, s32 cursor);
s32 mMU_mark_chk(const Music_Overlay* work, s32 n);
void mMU_move_disp_idx_set(Music_Overlay* work);
void mMU_item_name_set(Music_Overlay* work);
// The blink alpha of a blink counter value (0-29).
u8 mMU_blink_alpha(s32 counter);

void mMU_music_ovl_init(Submenu* submenu);
void mMU_music_ovl_move(Submenu* submenu);
void mMU_music_ovl_draw(Submenu* submenu, Game_play* play);
// The window, its scroll marks and columns, the rows' icons and marks, the
// titles and the tag windows.
void mMU_set_dl(Submenu* submenu, Game_play* play, Menu_info* info, Music_Overlay* mu);
