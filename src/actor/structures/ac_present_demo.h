// The present demo: when the player steps out of the house on an occasion
// (a birthday, a complete fish or insect collection, the lighthouse
// event), a visitor waits outside with a present. This invisible control
// actor picks the present and the visitor, makes the visitor, holds the
// player while the present changes hands and records the trophy once the
// visitor has gone. It announces itself in demo slot 41 with kind 3.
#pragma once
#include "actors/m_actor.h"
#include "camera_events/m_demo.h"

struct Game_play;
struct Present_Demo_actor;

#define aPRD_PROFILE_ID 198
#define aPRD_DEMO_KIND 3
#define aPRD_MASK_NPC 0xD073
#define aPRD_TOWN_FIGURE 0xD06E
#define aPRD_BIRTHDAY_ITEM 0x1DF0
#define aPRD_FISH_ITEM 0x223C
#define aPRD_INSECT_ITEM 0x2239
#define aPRD_FISH_TROPHY 31
#define aPRD_INSECT_TROPHY 28

enum {
    aPRD_KIND_BIRTHDAY = 0,
    aPRD_KIND_FISH = 1,
    aPRD_KIND_INSECT = 2,
    aPRD_KIND_LIGHTHOUSE_1 = 3,
    aPRD_KIND_LIGHTHOUSE_3 = 4,
    aPRD_KIND_LIGHTHOUSE_2 = 5,
    aPRD_KIND_NONE = 6,
};

enum {
    aPRD_ACT_FIRST_SET,
    aPRD_ACT_PL_COME_OUT_WAIT,
    aPRD_ACT_PRESENT_WAIT,
    aPRD_ACT_RETIRE_NPC_WAIT,
    aPRD_ACT_NUM,
};

typedef void (*aPRD_PROC)(Present_Demo_actor* demo, Game_play* play);

struct Present_Demo_actor {
    Actor actor;
    s32 action;
    aPRD_PROC process;
    Actor* visitor;  // the visitor clears it when it goes
    s32 handed;      // the visitor sets 1 when the present has changed hands
    s32 present_kind;
    u16 present_item;
    Demo_clip clip;
    u8 prepared;  // the mask NPC has its looks
};

struct aPRD_present {
    s32 kind;
    u16 item;
};
// The occasion of today for the current player.
aPRD_present aPRD_setup_present(void);

// Where the occasions are read (the records' own checks by default).
struct aPRD_occasions {
    s32 (*birthday)(s32 player_no);
    s32 (*lighthouse)(s32 player_no);
    u16 (*lighthouse_item)(s32 player_no);
    s32 (*all_fish)(void);
    s32 (*all_insects)(void);
};
extern aPRD_occasions aPRD_occasion;
extern const aPRD_occasions aPRD_occasion_default;

// What the demo asks of the player; the player library's by default.
struct aPRD_player_lib {
    s32 (*out_door_move)(Game_play* play);
    void (*demo_wait)(Game_play* play, s32 value, Actor* label);
    void (*wait)(Game_play* play);
    void (*golden_item)(Game_play* play, s32 kind);
};
extern aPRD_player_lib aPRD_player;
extern const aPRD_player_lib aPRD_player_default;

void aPRD_setupAction(Present_Demo_actor* demo, Game_play* play, s32 action);

extern Actor_profile actor_profile_198;
