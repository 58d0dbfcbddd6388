// Marrowby, the travelling musician: on his concert evening (id 0xD05D) he
// plays a song the player asks for on the orange-crate stage as a show and
// hands over a recording afterwards; on a player's birthday (id 0xD098) he
// rolls the birthday messages other players left, and lets players leave
// such messages for each other. An outdoor NPC of the think-table kind.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;
struct Birthday_msg;

enum : s16 { aNMB_PROFILE_ID = 153 };
enum : u16 { aNMB_NPC_ID = 0xD05D, aNMB_BIRTHDAY_NPC_ID = 0xD098 };
enum { aNMB_CONCERT_EVENT = 71, aNMB_BIRTHDAY_EVENT = 67 };

// The event's saved area (type 71, id 10): per-player bits, the typed title,
// the closing caption's alpha; and its run-time area (id 16) for a visitor.
enum { aNMB_SAVE_AREA_ID = 10, aNMB_COMMON_AREA_ID = 16, aNMB_TITLE_LEN = 10 };
enum { aNMB_BIT_ASKED = 1, aNMB_BIT_RECEIVED = 16 };
enum { aNMB_AREA_TITLE = 2, aNMB_AREA_ALPHA = 2 + aNMB_TITLE_LEN };

// The show's fixed counts.
enum {
    aNMB_ROLL_WAIT = 180,       // dark frames before the music
    aNMB_PAGE_FRAMES = 476,     // one text roll page
    aNMB_PAGE_NUM = 15,
    aNMB_MUSIC_START_LIMIT = 799,
    aNMB_CAPTION_IN = 7280,     // the closing caption fades in from here
    aNMB_CAPTION_FULL = 7360,
    aNMB_CAPTION_OUT = 7480,
    aNMB_CAPTION_GONE = 7560,
    aNMB_SHOW_END = 8361,
};
// The show's run-time words shared with the stage: the show word, and the
// songs from 58 on that the music-score link unlocked (bit n: song 58 + n).
// The show's light radius is Common_data's staffroll_light_radius.
extern u16 aNMB_show_flags;
extern u16 aNMB_unlocked_songs;
// Bits of the show word.
enum : u16 {
    aNMB_SHOW_BD_ROUND = 0x200,
    aNMB_SHOW_BD_HEADER = 0x400,
    aNMB_SHOW_BD_BODY = 0x800,
    aNMB_SHOW_BD_FOOTER = 0x1000,
    aNMB_SHOW_GUEST_LEFT = 0x2000,
    aNMB_SHOW_PAGE = 0x4000,
    aNMB_SHOW_OVER = 0x8000,
};
// The player has met the musician (the player's state flags).
enum : u32 { aNMB_MET_FLAG = 0x800 };
// The music item of song n.
enum : u16 { aNMB_MUSIC_ITEM = 0x2A00 };

// The orange-crate stage's table (published in clip slot 54 while the stage
// stands): the parts of the show that belong to the stage.
#define CLIP_MIKANBOX 54
struct Mikanbox_clip {
    void (*set_string)(s32 page);
    void (*roll_draw)(Game_play* play, s32 frame, s32 page);
    void (*think_init)(Actor* musician, Game_play* play, s32 init);
    void (*sound_proc)(Actor* musician, Game_play* play, s32 last_section);
    s32 (*section_chk)(s32 section);
    s32 (*section_get)(void);
    s32 (*bgm_no)(Actor* musician);
    void (*roll_proc)(Actor* musician, Game_play* play);
    void (*head_up)(Actor* musician);
    void (*set_itemstr)(s32 slot, s32 song);
    void (*set_itemstr3)(void);
    s32 (*search_merody)(void);
    void (*check_merody)(s32 song);
};

struct Npc_Marrowby {
    Npc_actor npc;
    aNPC_actor_proc talk_process;
    s16 roll_timer;   // dark frames left; without the stage also the light's fade-in
    s16 text_frame;   // frames of the page or birthday text shown
    s16 show_frame;   // frames of the whole text roll
    s16 stage_frame;  // the stage's count of the show (his own when no stage stands)
    u8 song;          // 0-69; the recording is 0x2A00 + song
    u8 last_random_song;  // 255 none
    u8 held_frame;    // 255 none
    u8 talk_suppress;
    u8 text_page;
    u8 talk_msg_idx;
    u8 think_step;
    u8 step_after_talk;
    u8 step_after_show;
    s16 saved_voice;  // the voice melody kept aside during an after-show talk
    u8 think_main_no;
    u8 visitor_made;
    u8 head_up;
    u8 stop_done;
    Birthday_msg* bd_slot;
    s16 bd_receiver;  // -1 none
    u8 bd_shown;
    u8 bd_count;
    u8 bd_section;
    u8 talk_proc_no;  // the talk procedure installed (index of talk_process)
};

void aNMB_actor_ct(Actor* actor, Game_play* play);
void aNMB_actor_dt(Actor* actor, Game_play* play);
void aNMB_actor_init(Actor* actor, Game_play* play);
void aNMB_actor_save(Actor* actor, Game_play* play);
void aNMB_actor_move(Actor* actor, Game_play* play);
void aNMB_actor_draw(Actor* actor, Game_play* play);
void aNMB_schedule_proc(Actor* actor, Game_play* play, s32 phase);
void aNMB_think_proc(Actor* actor, Game_play* play, s32 phase);
void aNMB_setup_think_proc(Actor* actor, Game_play* play, s32 row);
s32 aNMB_talk_init(Actor* actor, Game_play* play);
s32 aNMB_talk_end_chk(Actor* actor, Game_play* play);
void aNMB_change_talk_proc(Actor* actor, s32 n);

// The weather a show asks for at a frame of its text roll: 1 and (kind,
// level) at the eight change points, else 0.
s32 aNMB_roll_weather_at(s32 show_frame, s16* kind, s16* level);
// The closing caption's alpha at a frame of the text roll.
u8 aNMB_caption_alpha(s32 show_frame);
// A song he chooses himself: the stage's (or, without a stage, a random
// 0-54) draw, drawn again up to three times while it repeats `last`.
u8 aNMB_draw_song(u8 last);

extern Actor_profile actor_profile_153;
