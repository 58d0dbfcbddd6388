// The card letter folders' work: the letters save on the card (eight named
// folders of twenty letters) beside the letters the player carries, with the
// marks and the flights of the marked-letter exchange.
#pragma once
#include "pc_types.h"
#include "save/m_card_keep.h"
#include "villagers/m_mail.h"

enum { mCM_FOLDER_NUM = 8, mCM_FOLDER_MAIL_NUM = 20, mCM_FOLDER_NAME_LEN = 10 };

struct mCD_letter_save {
    u16 checksum;
    u16 compare_code;
    u8 folder_name[mCM_FOLDER_NUM][mCM_FOLDER_NAME_LEN];
    Mail folder[mCM_FOLDER_NUM][mCM_FOLDER_MAIL_NUM];
    u8 tail[12];
};
static_assert(__builtin_offsetof(mCD_letter_save, folder_name) == 4, "folder names");
static_assert(__builtin_offsetof(mCD_letter_save, folder) == 84, "folders");
static_assert(sizeof(mCD_letter_save) == mCD_LETTER_RECORD_SIZE, "letters save");

struct Cpmail_Overlay {
    mCD_letter_save* save;
    Mail carried[MAIL_BOX_NUM];  // the player's letters as they were at opening
    u8 order[mCM_FOLDER_NUM];    // window order, front first
    s16 change_timer;
    u8 folder;                   // the folder in front
    u8 cancel;
    u32 marks;                   // a bit per letter of the front folder
    s32 mark_mode;               // 0 none, 1 throw-away pending, 2 exchanging
    s32 frame;
    u32 hidden;                  // letters of the front folder in flight
    u8 owns_data;
};

// Each folder's look: its tab and the tab's shadow, its palette and
// background texture, the tab's face and edge colours and the name's.
enum { mCM_WIN_TEX = 512 };
struct Gfx;
struct mCM_disp {
    Gfx* tab;
    Gfx* shadow;
    u16* palette;
    u8* texture;
    u8 prim[3], env[3], name[3];
};
extern const mCM_disp mCM_disp_data[mCM_FOLDER_NUM];
// The folders' draw mode and window, the chosen tab's mark and the mark
// under a space of the name being edited.
extern Gfx cpm_win_mode[], cpm_win_model[], cpm_win_markT_model[], cpm_win_spaceT_model[];

struct Submenu;
struct Game_play;
struct Graph;

// The small marks under the spaces of a folder name being renamed, the
// letter folders' and the design folders' alike: for each space among the
// first `len` characters, the space mark at (x + step i, y) scaled (sx, sy)
// in the name's ink.
void mCM_draw_name_spaces(Graph* graph, const u8* name, s32 len, f32 x, f32 y, f32 step, f32 sx, f32 sy,
                          const u8* ink);
// The editor's cursor after a folder name it works on, from the name's left
// edge at the name's scale.
void mCM_draw_editor_cursor(Submenu* submenu, Game_play* play, f32 left, f32 text_y, f32 scale);

// The front folder's letter at a place (0-19), or null.
Mail* mCM_folder_mail(Cpmail_Overlay* cm, s32 place);

void mCM_cpmail_ovl_construct(Submenu* submenu);
void mCM_cpmail_ovl_destruct(Submenu* submenu);
void mCM_cpmail_ovl_set_proc(Submenu* submenu);
void mCM_cpmail_ovl_init(Submenu* submenu);
void mCM_cpmail_ovl_move(Submenu* submenu);
void mCM_cpmail_ovl_draw(Submenu* submenu, Game_play* play);
