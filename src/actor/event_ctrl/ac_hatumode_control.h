// The shrine-visit control: on new year's morning it choreographs the four
// visitors (0xD058, the leader, and the three after it) through clip slot
// 49. Each visitor asks it, at every step change, for the step's procedure,
// talk and engine request; the control keeps the route around the shrine,
// leads the player to the offering box, and raises the signals the visitors
// wait for in the shrine's saved area (1, 7).
#pragma once
#include "actors/m_actor.h"
#include "villagers/m_npc.h"

struct Game_play;

#define aHTC_PROFILE_ID 155
#define aHTC_EVENT 1
#define CLIP_HATUMODE 49
#define aHTC_LEADER_ID 0xD058
enum { aHTC_VISITOR_NUM = 4, aHTC_STEP_NUM = 46, aHTC_PROC_NUM = 18, aHTC_ROUTE_NUM = 10 };

// The shrine's saved area: event 1, id 7.
#define aHTC_AREA_TYPE 1
#define aHTC_AREA_ID 7
struct aHTC_area {
    u16 state;    // 0 new, 1 set up, 2 the leader has left
    u16 flags;    // bits 0-3 a visitor left; 0x1000, 0x2000 greetings; 0x4000 prayer done; 0x8000 umbrella away
    u16 signals;  // step 3: 1 even ids, 2 odd; step 13: 4 odd, 8 even; step 28: 16 odd, 32 even
    s16 centre_x;
    s16 centre_z;
    u8 pad[2];
    u8 box_visitor;  // the visitor at the offering box (id - 0xD058)
};
enum {
    aHTC_FLAG_GREET_GROUP = 0x1000,   // the leader has prayed: the others greet
    aHTC_FLAG_GREET_PLAYER = 0x2000,  // the player stands near the shrine
    aHTC_FLAG_PRAYED = 0x4000,
    aHTC_FLAG_UMBRELLA = 0x8000,
};

// A visitor's record as the control reads and writes it.
struct Hatumode_npc_actor {
    Npc_actor npc;
    void (*talk_process)(Actor* actor, Game_play* play);
    s32 msg_base;
    s16 timer;
    s16 dst_x, dst_z;
    u8 step;
    u8 after_talk_step;
    u8 return_step;
    u8 talk_info_idx;
    u8 proc_idx;
    u8 skip_talk;
    u8 route_pos;
    u8 player_move_counter;
};

// Visitor procedures (the index the control hands out).
enum {
    aHTC_PROC_NONE, aHTC_PROC_BIRTH, aHTC_PROC_READY1, aHTC_PROC_READY2, aHTC_PROC_TURN_NEXT, aHTC_PROC_FLAG2_WAIT,
    aHTC_PROC_ANIME_WAIT, aHTC_PROC_ANIME_WAIT_SAISEN, aHTC_PROC_TIMER_WAIT, aHTC_PROC_MOVE_WAIT, aHTC_PROC_MOVE_BF,
    aHTC_PROC_AISATU_WAIT, aHTC_PROC_AISATU2_WAIT, aHTC_PROC_TO_OMAIRI, aHTC_PROC_PLAYER_MOVE, aHTC_PROC_PLAYER_WAIT,
    aHTC_PROC_KASASIMAI, aHTC_PROC_SANPAI_WAIT,
};

// Step inits: the engine request each step starts with.
enum {
    aHTC_INIT_WAIT,
    aHTC_INIT_TURN_ROUTE,   // the next route point
    aHTC_INIT_WALK_ROUTE,   // to the current route point
    aHTC_INIT_TURN_SHRINE,
    aHTC_INIT_TURN_PLAYER,
    aHTC_INIT_WALK_BOX,     // to the offering box
    aHTC_INIT_WALK_ASIDE,
    aHTC_INIT_OFFERING,     // the offering animation
    aHTC_INIT_BOW,
    aHTC_INIT_PRAY,         // a timer of the prayer's length
    aHTC_INIT_NUM,
};

// Talk kinds a step allows.
enum { aHTC_TALK_NONE, aHTC_TALK_NORMAL, aHTC_TALK_FORCE };

struct aHTC_step {
    u8 proc;        // aHTC_PROC_*
    u8 init;        // aHTC_INIT_*
    u8 talk_kind;   // aHTC_TALK_*
    u8 talk_info;   // row of aHTC_talk_infos
    u8 after_talk;  // the step a talk in this step ends in
};
extern aHTC_step aHTC_steps[aHTC_STEP_NUM];

struct aHTC_talk_row {
    u8 msg;   // added to the visitor's message base
    u8 turn;  // the player turns to the visitor
};
enum { aHTC_TALK_INFO_NUM = 5 };
extern aHTC_talk_row aHTC_talk_infos[aHTC_TALK_INFO_NUM];

// Where the player is led, by the visitor's counter (from the shrine centre).
enum { aHTC_PLAYER_SPOT_NUM = 3 };
extern const s16 aHTC_player_spot[aHTC_PLAYER_SPOT_NUM][2];

struct Hatumode_Control_clip {
    void (*talk_info_proc)(Actor* npc, s32 normal);
    s32 (*think_init_proc)(Actor* npc, Game_play* play);
    s32 (*set_start_proc)(Actor* npc);
    s32 (*player_move_proc)(Game_play* play, s32 counter);
    void (*look_player_proc)(Actor* npc);
};

struct Hatumode_Control_actor {
    Actor actor;
    Hatumode_Control_clip clip;
};

void aHTC_talk_info(Actor* npc, s32 normal);
s32 aHTC_think_init(Actor* npc, Game_play* play);
s32 aHTC_set_start(Actor* npc);
s32 aHTC_player_move(Game_play* play, s32 counter);
void aHTC_look_player(Actor* npc);
// The visitor index (0-3) of an NPC id; 0 for an id outside the group.
s32 aHTC_visitor_index(u16 npc_id);
// The saved area, or null while none is set up.
aHTC_area* aHTC_get_area(void);
// Route point p (0-9) around the shrine centre.
void aHTC_route_point(s32 p, s16* x, s16* z);

extern Actor_profile actor_profile_155;
