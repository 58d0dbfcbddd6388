// The station master's travel-and-save talk: 22 procedures, one run per
// frame while the master talks, that read the message window's progress and
// choices, run the card steps one step per frame, turn every card result
// into the next message and procedure, call or hold the train, hold the
// menu lock while a card is in use and pick the music.
#pragma once
#include "pc_types.h"

struct Actor;
struct Game_play;
struct aSTM_talk;

typedef void (*aSTM_TALK_PROC)(aSTM_talk* master, Game_play* play);

// The part of the station master's record the talk works on. The master
// itself (an NPC) owns the record; `actor` is the NPC actor, which owns the
// talk demos and the menu lock.
struct aSTM_talk {
    Actor* actor;
    aSTM_TALK_PROC talk_proc;
    Actor* train_car;  // the passenger car while the train is here
    u8 next_think;     // after the talk: 9 or 10 no travel, 11 saved and no train, 14 saved with the train
    u16 demo_bgm;      // 0 none, 1 the quiet request, else a music number
    u16 keep_bgm;      // music noted when the talk began
    u8 check_result;
    u8 card_slot;
    u8 damage_kind;    // 4 or 5: the card fault that offered formatting
    u8 check_moving;   // 1: the next medium check records how the player moves
    s16 sd_land_index; // -1 the memory card; else the town file on the SD card
};

enum {
    aSTM_PROC_CHK_LEAVE = 0,
    aSTM_PROC_CHK_LEAVE2 = 1,
    aSTM_PROC_SAYONARA = 2,
    aSTM_PROC_CHK_TRAIN = 3,
    aSTM_PROC_CHK_TRAIN2 = 4,
    aSTM_PROC_BEFORE_SAVE = 5,
    aSTM_PROC_SAVE = 6,
    aSTM_PROC_CHK_OVER_SAVE = 7,
    aSTM_PROC_SAVE_END = 8,
    aSTM_PROC_SAVE_ERROR = 9,
    aSTM_PROC_CHK_REPAIR = 10,
    aSTM_PROC_REPAIR_BF = 11,
    aSTM_PROC_REPAIR = 12,
    aSTM_PROC_REPAIR_AFTER = 13,
    aSTM_PROC_CARD = 14,
    aSTM_PROC_SDCARD = 15,
    aSTM_PROC_SD_WHICH = 16,
    aSTM_PROC_SD_SELECT0 = 17,
    aSTM_PROC_SD_SELECT1 = 18,
    aSTM_PROC_SD_SELECT2 = 19,
    aSTM_PROC_GIVE_MUSIC = 20,
    aSTM_PROC_NONE = 21,
    aSTM_PROC_NUM = 22,
};

#define aSTM_SHUTTER_LABEL 0xD00E  // the menu lock's owner: the station master
#define aSTM_BUSY 25               // a card step that has not finished

extern const aSTM_TALK_PROC aSTM_proc_table[aSTM_PROC_NUM];

// The card steps the talk drives, one step per call; tests script them.
struct aSTM_card_steps {
    s32 (*check)(s32* slot);
    s32 (*sd_check)(s32* slot, s32* media);
    s32 (*save_passport)(s32* slot);
    s32 (*save_next_land)(s32* slot);
    s32 (*sd_save_next_land)(s32* slot, s32* media);
    s32 (*format)(s32 slot);
    void (*moving_set)(void);
    s32 (*moving_get)(void);
    s32 (*sd_count)(s32* count);
    s32 (*sd_next_name)(u8* name, s32* index);
};
extern aSTM_card_steps aSTM_steps;
void aSTM_default_steps(void);
