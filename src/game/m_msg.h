// The message window: the one window record with its strings and the
// choice window, and what its callers ask and set.
#pragma once
#include "pc_types.h"

struct Actor;
struct Game_play;

typedef struct mMsg_FreeStr {
    u8 str[66];
    s32 len;
    s32 article;
    u32 colour;
} mMsg_FreeStr;

typedef struct mMsg_ItemStr {
    u8 str[10];
    s32 len;
    s32 article;
} mMsg_ItemStr;

typedef struct mMsg_MailStr {
    u8 str[64];
    s32 len;
} mMsg_MailStr;

#define mChoice_CLOSED_SCALE 0.41666666f

typedef struct mChoice {
    f32 centre_x, centre_y, offset_x, offset_y;
    f32 scale;  // mChoice_CLOSED_SCALE closed .. 1.0 open
    u8 shown;
    s32 state;  // 0 none, 1 opening, 2 choosing, 3 closing
    s32 count;
    u8 text[6][66];
    s32 len[6];
    s32 selected;   // cursor row; the touch layer writes it
    s32 chose_num;  // -1 none
    u8 no_b;
    u8 no_b_close;
} mChoice;

enum { mMsg_FREE_STR_NUM = 20, mMsg_ITEM_STR_NUM = 5, mMsg_MAIL_STR_NUM = 1, mMsg_PAGE_SIZE = 1024 };

// Voices of the typed text.
enum { mMsg_VOICE_NORMAL, mMsg_VOICE_SILENT, mMsg_VOICE_CLICK };

typedef struct mMsg_Window_c {
    s32 main_index;  // 0 hidden; 5, 6, 7 the wait states (6 waiting)
    s32 sub_index;
    u8 show;
    f32 centre_x, centre_y;  // 320 x 240 space
    s32 msg_num;             // -1 none
    s32 continue_msg_num;    // -1 none
    u8 lock_continue, cancel_normal_continue, force_next, idling_req, at_continue;
    s32 saved_state;  // for the wait types
    Actor* speaker;
    u16 name_id;
    u8 show_name;
    u8 colour[4];
    u8 zoom_sound;
    s32 voice_mode;
    mMsg_FreeStr free_str[mMsg_FREE_STR_NUM];
    mMsg_ItemStr item_str[mMsg_ITEM_STR_NUM];
    mMsg_MailStr mail_str[mMsg_MAIL_STR_NUM];
    u8 page[mMsg_PAGE_SIZE];  // the message being typed
    s32 cursor, typed;
    f32 char_scale;
    u32 colour_now;
    mChoice choice;
} mMsg_Window_c;
typedef mMsg_Window_c Msg_window;

// The one window; never null.
Msg_window* mMsg_Get_base_window_p(void);
s32 mMsg_Check_MainNormal(Msg_window* w);
s32 mMsg_Check_MainNormalContinue(Msg_window* w);
s32 mMsg_Check_main_wait(Msg_window* w);
s32 mMsg_Check_not_series_main_wait(Msg_window* w);
s32 mMsg_Check_MainDisappear(Msg_window* w);
s32 mMsg_Check_MainHide(Msg_window* w);
int mMsg_Check_main_hide(Msg_window* w);
s32 mMsg_Check_main_index(Msg_window* w, s32 state);
s32 mMsg_Check_idling_now(Msg_window* w);
s32 mMsg_Get_msg_num(Msg_window* w);
// 1 when message n (0-22327) was loaded; 0 changes nothing.
s32 mMsg_ChangeMsgData(Msg_window* w, s32 n);
void mMsg_Set_continue_msg_num(Msg_window* w, s32 n);
void mMsg_Set_ForceNext(Msg_window* w);
void mMsg_Set_LockContinue(Msg_window* w);
void mMsg_Unset_LockContinue(Msg_window* w);
void mMsg_Set_CancelNormalContinue(Msg_window* w);
void mMsg_Set_idling_req(Msg_window* w);
