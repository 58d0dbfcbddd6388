// The demo queue: requests that actors file during a frame, the one demo
// chosen from them at the start of the next frame, talk demos with the
// player and the message window, the settings a demo's set-up writes, the
// order table that talks and messages share, and the demo-control actors'
// clip record.
//
// Frame order: mDemo_Main chooses among the requests filed during the last
// frame, then mDemo_stock_clear empties the list, then the actors run and
// file new ones.
#pragma once
#include "pc_types.h"

struct Actor;
struct Game_play;

typedef struct mDemo_Request_t {
    s32 kind;
    Actor* actor;
    void (*setup)(Actor*);
    f32 weight;  // talks: x-z distance plus the facing difference / 256
} mDemo_Request_t;

enum {
    mDemo_STATE_NONE = 0,
    mDemo_STATE_CHOSEN = 1,
    mDemo_STATE_RUNNING = 2,
    mDemo_STATE_WINDOW_OPEN = 3,
    mDemo_STATE_ENDING = 4,
};

typedef struct mDemo_Info {
    s32 kind;
    Actor* owner;
    s32 state;
    s32 msg_num;
    u8 show_name;
    s32 camera;
    u8 listen_able, speaker_able;
    u8 colour[4];
    u8 zoom_sound, talk_turn, change_player, return_demo_wait, golden_axe;
    s32 keep_camera;
    s32 house_info[2];
    Actor* speaker;
    Actor* listener;
    u8 door_walk_begun;  // a door demo's player has begun the walk (or the knock)
} mDemo_Info;

enum {
    mDemo_STOCK_NUM = 32,
    mDemo_ORDER_ROWS = 10,
    mDemo_ORDER_COLS = 10,
    mDemo_TALK_CONE = 0x2000,     // a talk partner within this of the player's facing
    mDemo_CAMERA_PRIORITY = 5,    // the priority of a demo's camera request
};

// Demo kinds.
enum {
    mDemo_TYPE_SCROLL = 1,
    mDemo_TYPE_SCENE_CHANGE = 2,
    mDemo_TYPE_DOOR = 3,
    mDemo_TYPE_SCROLL2 = 5,
    mDemo_TYPE_DOOR2 = 6,
    mDemo_TYPE_TALK = 7,
    mDemo_TYPE_SPEAK = 8,
    mDemo_TYPE_REPORT = 9,
    mDemo_TYPE_SPEECH = 10,
    mDemo_TYPE_OUTDOOR = 11,
    mDemo_TYPE_EVENTMSG = 13,
    mDemo_TYPE_EVENTMSG2 = 14,
    mDemo_TYPE_ALARM = 15,
    mDemo_TYPE_SCROLL3 = 17,
};

void mDemo_Init(Game_play* play);
void mDemo_Main(Game_play* play);
void mDemo_stock_clear(void);
// 1 when the request was queued.
s32 mDemo_Request(s32 kind, Actor* actor, void (*setup)(Actor*));
// 1 while a demo of that kind belonging to that actor is chosen or running.
s32 mDemo_Check(s32 kind, Actor* actor);
s32 mDemo_CheckDemo(void);
s32 mDemo_CheckDemoType(void);
s32 mDemo_CheckEventMsgDemo(void);
void mDemo_End(Actor* actor);
s32 mDemo_Start(Actor* actor);
Actor* mDemo_Get_talk_actor(void);
s32 mDemo_Get_Talk_Actors(Actor** speaker, Actor** listener);
// A group talk hands the word to another actor: it becomes the speaker.
void mDemo_Set_talk_speaker(Actor* speaker);
// The record of the running demo (state 0: none).
const mDemo_Info* mDemo_Get_info(void);

// ---- settings of the demo being set up ------------------------------------------
void mDemo_Set_msg_num(s32 msg_num);
void mDemo_Set_talk_display_name(s32 flag);
void mDemo_Set_camera(s32 kind);
void mDemo_Set_ListenAble(void);
s32 mDemo_Check_ListenAble(void);
void mDemo_Set_SpeakerAble(void);
s32 mDemo_Check_SpeakerAble(void);
s32 mDemo_Check_DiffAngle_forTalk(s16 difference);
void mDemo_Set_talk_window_color(const u8* rgba);
void mDemo_Set_use_zoom_sound(s32 flag);
void mDemo_Set_talk_turn(s32 flag);
s32 mDemo_Get_talk_turn(void);
void mDemo_Set_talk_change_player(s32 flag);
void mDemo_Set_talk_return_demo_wait(s32 flag);
void mDemo_Set_talk_return_get_golden_axe_demo(s32 flag);
void mDemo_KeepCamera(s32 kind);
void mDemo_Set_house_info(s32 door_kind, s32 value);
// The alarm talk of house 0-3: its alarm message to mail string 0 of the
// window, its owner's name to free string 0.
void mDemo_Alarm_Set_Msg(s32 house);

// The order table: reads outside it are 0, writes outside it are ignored.
void mDemo_Set_OrderValue(s32 row, s32 col, u16 value);
u16 mDemo_Get_OrderValue(s32 row, s32 col);

// ---- the demo-control actors' clip record ----------------------------------------
#define CLIP_DEMO 40
#define CLIP_DEMO2 41

typedef struct Demo_clip {
    Actor* actor;
    s32 kind;
} Demo_clip;

// Zeroes the record, fills it and puts it into slot 40 or 41.
void mDemo_clip_publish(Demo_clip* clip, s32 slot, Actor* actor, s32 kind);
// Clears the slot if it holds this record.
void mDemo_clip_withdraw(Demo_clip* clip, s32 slot);
// The record in slot 40 or 41, or null.
Demo_clip* mDemo_clip_get(s32 slot);

// One frame of the demo state machine (mDemo_Main runs it).
void mDemo_frame(Game_play* play);
