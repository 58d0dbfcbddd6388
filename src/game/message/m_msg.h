// message/: messages and text: the message data in ARAM and the message
// window, its control codes, the choice window, fonts, strings, text helpers
// and the letters of the letter archives. It calls frame, services, actors,
// the camera and the records, sound, the framework and the SDK.
//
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

// Long enough for a 10-character item name and for either 16-character
// line of an item password.
enum { mMsg_ITEM_STR_LEN = 16 };

typedef struct mMsg_ItemStr {
    u8 str[mMsg_ITEM_STR_LEN];
    s32 len;
    s32 article;
} mMsg_ItemStr;

typedef struct mMsg_MailStr {
    u8 str[64];
    s32 len;
} mMsg_MailStr;

#define mChoice_CLOSED_SCALE 0.41666666f
// Where the choice window stands when the message data give it no place of
// its own: its centre in the 320 x 240 screen.
#define mChoice_BASE_X 230.0f
#define mChoice_BASE_Y 150.0f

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
    // The answers were added by the text's own codes; answers the window's
    // owner gave (mChoice_Set_choice_data) are replaced by a text that
    // lists its own.
    u8 from_text;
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
    u8 page[mMsg_PAGE_SIZE];  // the text typed so far, insertions resolved
    u8 page_colour[mMsg_PAGE_SIZE];  // colour index + 1 of each page byte, 0 the window's
    s32 cursor, typed;               // position in text; bytes in page
    f32 char_scale;
    u32 colour_now;
    mChoice choice;
    // Typing state.
    u8 text[mMsg_PAGE_SIZE];  // the message as stored
    s32 text_len;
    s32 timer;         // frames in an appearing or disappearing state
    s32 wait_frames;   // a pause code's frames left
    u8 at_page;        // standing at a page code
    u8 choice_row, choice_col;  // where the answer is written (row 255: nowhere)
    u8 colour_index;   // colour index + 1 of the text being typed
    s32 colour_left;   // characters left in that colour (-1 to the end)
    s32 jumps;         // jumps since the last typed character
    u8 appear_flag;    // what mMsg_request_main_appear_wait_type2 was given
    u8 look_at_speaker;  // a look code asked the player to face the speaker
    s32 kanji_level, kanji_mode;
    s32 voice_spec;    // the voice the text is spoken with (the conductor's for the announcements)
    u8 ended;          // the text reached its end code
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
void mMsg_request_main_disappear(Msg_window* w);
void mMsg_request_main_disappear_wait_type1(Msg_window* w);
void mMsg_request_main_disappear_wait_type2(Msg_window* w);
void mMsg_request_main_appear_wait_type1(Msg_window* w);
void mMsg_request_main_appear_wait_type2(Msg_window* w, s32 flag);
void mMsg_request_main_forceoff(void);
// Opens the hidden (or idling) window on message msg_num spoken by speaker
// (null: no speaker); 1 when the message loaded.
s32 mMsg_request_main_appear(Msg_window* w, Actor* speaker, s32 msg_num);
s32 mMsg_Check_give_item(Msg_window* w);
s32 mMsg_check_sound_shasho(Msg_window* w);

// Strings the messages insert; slots out of range are ignored, texts are cut
// to their slot.
// Names that come from saved records or a memory card are shown as text
// only: a control or tag lead byte in them would start a code in the window.
// Blanks those bytes in place (length bytes; nothing for a null text).
void mMsg_filter_free_str(u8* text, s32 length);
void mMsg_Set_free_str(Msg_window* w, s32 slot, const u8* text, s32 length);
void mMsg_Set_free_str_art(Msg_window* w, s32 slot, const u8* text, s32 length, s32 article);
void mMsg_Set_free_str_cl(Msg_window* w, s32 slot, const u8* text, s32 length, u32 colour);
void mMsg_Set_free_str_cl_art(Msg_window* w, s32 slot, const u8* text, s32 length, u32 colour, s32 article);
void mMsg_Set_item_str(Msg_window* w, s32 slot, const u8* text, s32 length);
void mMsg_Set_item_str_art(Msg_window* w, s32 slot, const u8* text, s32 length, s32 article);
void mMsg_Set_mail_str(Msg_window* w, s32 slot, const u8* text, s32 length);

// Voices.
enum { mMsg_VOICE_CONDUCTOR_FIRST = 13743, mMsg_VOICE_CONDUCTOR_LAST = 13758 };
enum { mMsg_VOICE_SPEC_SPEAKER = 0, mMsg_VOICE_SPEC_CONDUCTOR = 1 };
enum { mMsg_VOICE_LETTER_CLICK = 79, mMsg_VOICE_LETTER_NONE = 78 };
void mMsg_sound_set_voice_silent(Msg_window* w, s32 flag);
void mMsg_sound_unset_voice_silent(Msg_window* w, s32 flag);
void mMsg_sound_set_voice_click(Msg_window* w);
void mMsg_sound_spec_change_voice(Msg_window* w);
void mMsg_sound_spec_change_voice_force(Msg_window* w);
s32 mMsg_sound_voice_mode(Msg_window* w);
s32 mMsg_sound_voice_get(s32 code);
// The voice letter of each character code; data the disc fills.
extern s8 mMsg_voice_letter_table[256];
// The voice letter a typed character of the window's text is spoken with
// (previous: the byte before it, -1 at the start); -1 when it is not voiced.
s32 mMsg_voice_letter(Msg_window* w, const u8* c, s32 previous);
// sAdo_VoiceSe's size for a character scale.
u8 mMsg_voice_size(f32 scale);

// One frame of the window with these newly pressed buttons (mMsg_Main reads
// the controller).
void mMsg_window_frame(Msg_window* w, u16 trigger);

// The choice window.
mChoice* mChoice_Get_base_window_p(void);
s32 mChoice_Get_ChoseNum(mChoice* cw);
void mChoice_Clear_ChoseNum(mChoice* cw);
void mChoice_Set_choice_data(mChoice* cw, const u8* t1, s32 l1, const u8* t2, s32 l2, const u8* t3, s32 l3,
                             const u8* t4, s32 l4, const u8* t5, s32 l5, const u8* t6, s32 l6);
void mChoice_Load_ChoseStringFromRom(mChoice* cw, u8* buffer, s32 n, Actor* actor);
void mChoice_no_b_set(mChoice* cw);
void mChoice_no_b_close_set(mChoice* cw);
s32 mChoice_check_main_index(mChoice* cw);
s32 mChoice_check_main_normal(mChoice* cw);
// Sets the window's offsets for its choices: centred on its base position
// (its frame 120 wide open, its rows 16 apart with 4 above and below), kept
// on the screen and lifted clear of a message window whose frame starts at
// y msg_top, but not into the screen's top band (y 72 and above). The window's left is then centre x + offset x - 160 and its
// first row's top centre y + offset y - 120 (where touches are mapped).
void mChoice_place(mChoice* cw, f32 msg_top);
// The row a touch at (x, y) of the 320 x 240 screen falls on; -1 outside.
s32 mChoice_touch_row(const mChoice* cw, f32 x, f32 y);
// One frame of the choice window; 1 when a choice was taken or the window
// asked to close (B with no_b_close: *close set).
s32 mChoice_frame(mChoice* cw, u16 trigger, s32* close);
