// The April-fool control: while the April-fool event runs it publishes in
// clip slot 59 whether a character's joke is still due to the current
// player, and the joke's message. A joke is told once per player and
// character that day; the said marks live in the event's saved area, so a
// scene change or a reload keeps them.
#pragma once
#include "actors/m_actor.h"

#define aAPC_PROFILE_ID 120
#define aAPC_EVENT 4  // the calendar's April-fool day
#define CLIP_APRILFOOL 59

// The characters with a joke and its message (-1: none known). Every shop
// clerk asks under 0xD008.
struct aAPC_joke {
    u16 npc_id;
    s16 msg;
};
enum { aAPC_JOKE_NUM = 11 };
extern aAPC_joke aAPC_jokes[aAPC_JOKE_NUM];

struct Aprilfool_Control_clip {
    // 0 while the character's joke is due to the current player today; 1
    // when told, when it has none, or for a visitor.
    s32 (*talk_chk_proc)(u16 npc_id);
    // Marks the joke as told to the current player.
    void (*talk_set_proc)(u16 npc_id);
    // The joke's message, -1 none; marks it told when mark is 1.
    s32 (*get_msg_num_proc)(u16 npc_id, s32 mark);
};

struct Aprilfool_Control_actor {
    Actor actor;
    Aprilfool_Control_clip clip;
};

s32 aAPC_talk_chk_proc(u16 npc_id);
void aAPC_talk_set_proc(u16 npc_id);
s32 aAPC_get_msg_num_proc(u16 npc_id, s32 mark);

extern Actor_profile actor_profile_120;
