// The hungry painter (profile 44, NPC id 0xD000): wanders the town on his
// day and asks for food. A fish earns a wallpaper from the event list, in
// the fish's own pocket; fruit and other things he keeps; tools he hands
// back. Three rewards a visit: the first two players are remembered, the
// third closes the event.
#pragma once
#include "villagers/m_npc.h"
#include "player_records/m_personal_id.h"

struct Game_play;
struct Ev_Artist_actor;
typedef void (*aEART_proc)(Ev_Artist_actor* painter, Game_play* play);

struct Ev_Artist_actor {
    Npc_actor npc;
    aEART_proc talk_process;
    void (*setup_action)(Ev_Artist_actor* painter, Game_play* play, s32 action);
    u16 reward;
    u16 handed_item;
    u8 handed_slot;  // the pocket the handed item came from
};

// The painter's part of the saved special event.
struct aEART_record {
    Personal_id rewarded[2];
    s32 given;  // 0-3; 3: no more rewards
    u16 wallpaper[2];
};
static_assert(__builtin_offsetof(aEART_record, given) == 32, "rewards given");
static_assert(__builtin_offsetof(aEART_record, wallpaper) == 36, "wallpapers given");

enum {
    aEART_PROFILE = 44,
    aEART_NPC_ID = 0xD000,
    aEART_EVENT = 74,
    aEART_MSG_ASK = 757,
    aEART_MSG_DONE = 763,
};

aEART_record* aEART_record_p(void);
// The rewards given, read from the save and kept to 0-3.
s32 aEART_given(void);
// 1 when the current player gets no reward (rewarded already, or three given).
s32 aEART_check_present(void);
// The class of a handed item: 0 none, 1 fish, 2 fruit, 3 tool, 4 other.
s32 aEART_item_check(u16 item);
void aEART_run_talk(Ev_Artist_actor* painter, Game_play* play);
void aEART_setupAction(Ev_Artist_actor* painter, Game_play* play, s32 action);
