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

struct Submenu;
struct Game_play;

// The front folder's letter at a place (0-19), or null.
Mail* mCM_folder_mail(Cpmail_Overlay* cm, s32 place);

void mCM_cpmail_ovl_construct(Submenu* submenu);
void mCM_cpmail_ovl_destruct(Submenu* submenu);
void mCM_cpmail_ovl_set_proc(Submenu* submenu);
void mCM_cpmail_ovl_init(Submenu* submenu);
void mCM_cpmail_ovl_move(Submenu* submenu);
void mCM_cpmail_ovl_draw(Submenu* submenu, Game_play* play);
