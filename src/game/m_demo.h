// The demo queue: requests that actors file during a frame, the one demo
// chosen from them, and the order table that talks share.
#pragma once
#include "pc_types.h"

struct Actor;
struct Game_play;

typedef struct mDemo_Request_t {
    s32 kind;
    Actor* actor;
    void (*setup)(Actor*);
    f32 weight;
} mDemo_Request_t;

typedef struct mDemo_Info {
    s32 kind;
    Actor* owner;
    s32 state;  // 0 none, 1 chosen, 2 running, 3 window open, 4 ending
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
} mDemo_Info;

enum { mDemo_STOCK_NUM = 32, mDemo_ORDER_ROWS = 10, mDemo_ORDER_COLS = 10 };

void mDemo_Init(Game_play* play);
void mDemo_Main(Game_play* play);
void mDemo_stock_clear(void);
// 1 when the request was queued.
s32 mDemo_Request(s32 kind, Actor* actor, void (*setup)(Actor*));
s32 mDemo_Check(s32 kind, Actor* actor);
s32 mDemo_CheckDemo(void);
Actor* mDemo_Get_talk_actor(void);
// The order table: reads outside it are 0, writes outside it are ignored.
void mDemo_Set_OrderValue(s32 row, s32 col, u16 value);
u16 mDemo_Get_OrderValue(s32 row, s32 col);
