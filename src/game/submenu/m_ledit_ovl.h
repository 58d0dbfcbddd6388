// The line editor (menu kind 4): a one-line naming window. It frames a short
// text (a player's or town's name, a villager's word ending, a name asked for,
// a requested song's title, a design's or the island's name, the town's name
// on the SD card), blanks it, hands the typing to the text editor and, when
// that closes, finishes its mode's job.
#pragma once
#include "m_submenu.h"
#include "libvinery/dlemu/dlemu.h"

enum {
    mLE_MODE_PLAYER = 0,
    mLE_MODE_COUNTRY = 1,
    mLE_MODE_END_WORD = 2,
    mLE_MODE_RESET = 3,
    mLE_MODE_REQUEST = 4,
    mLE_MODE_ORIGINAL = 5,
    mLE_MODE_ISLAND = 6,
    mLE_MODE_SD_COUNTRY = 7,
    mLE_MODE_NUM = 8
};

enum { mLE_SONG_NUM = 70, mLE_SONG_NAME_LEN = 10, mLE_NO_SONG = 0x2A8C };
// A villager record's word ending with the bytes after it that the packed
// form of a Korean ending takes.
enum { mLE_KO_ENDING_FIELD = 7 };

// One mode's window: where its text and title sit, how long the text may be,
// the editor's width and the text's colour.
struct mLE_win_data_c {
    f32 text_x, text_y, text_scale;
    f32 title_x, title_y, title_scale;
    const u8* title;
    s32 title_length;
    s32 max_chars;
    s32 editor_width;
    u8 r, g, b;
    const Gfx* window[2];  // the window over its background, then its frame
};

extern const mLE_win_data_c mLE_win_data[mLE_MODE_NUM];
// The villager word ending being typed, and the song titles a request is
// matched against.
extern u8 mLE_npc_end_word_edit[4];
extern u8 mLE_md_name[mLE_SONG_NUM][mLE_SONG_NAME_LEN];

// Whether a line-edit request of that mode can be served: a known mode, the
// opener's text for the modes that edit it, a current player for mode 0.
bool mLE_request_valid(s32 mode, const void* data);
// The text a mode edits: the player's or town's name in place, the work
// buffer of a word ending, or the opener's text; in Korean mode the Korean
// buffer of modes 2-4; null when there is none.
u8* mLE_buffer_of(s32 mode, void* data);
// How many bytes a mode's text may take: the window table's, or in Korean
// mode for modes 2-4 the patch's (at most the Korean buffer's 18).
s32 mLE_max_chars(s32 mode);
// The song item of a typed title: 0x2A00 + the first matching title, else
// 0x2A8C. The Korean buffer is matched with the Korean comparison over the
// typed bytes (spaces not counting).
u16 mLE_request_song(const u8* title, s32 typed = mLE_SONG_NAME_LEN);

// The window, the space marks under the editor's spaces, the title, the
// text and its suffix, and the editor's cursor.
void mLE_set_dl(Submenu* submenu, Game_play* play);

void mLE_ledit_ovl_init(Submenu* submenu);
void mLE_ledit_ovl_move(Submenu* submenu);
void mLE_ledit_ovl_draw(Submenu* submenu, Game_play* play);
