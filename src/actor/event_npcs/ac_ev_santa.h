// The Santa visitor (profile 75, NPC id 0xD00F): wanders the town on his
// event, asks a new player about wishes over several talks, each in
// another block, then gives a wrapped present of the wished kind. He knows
// the player by the clothes worn at each present: new clothes make a new
// child, up to ten outfits an event.
#pragma once
#include "villagers/m_npc.h"
#include "player_records/m_personal_id.h"

struct Game_play;
struct Ev_Santa_actor;
typedef void (*aESNT_proc)(Ev_Santa_actor* santa, Game_play* play);

// The saved area (61, 0): who received the first present and the outfits
// worn at each present.
struct aESNT_save {
    Personal_id recipient;
    u8 outfit_count;  // 0-10
    u8 pad;
    u16 outfits[10];
};
static_assert(__builtin_offsetof(aESNT_save, outfit_count) == 16, "outfit count");
static_assert(__builtin_offsetof(aESNT_save, outfits) == 18, "outfits");
static_assert(sizeof(aESNT_save) == 38, "the saved area's part");

// The run-time area (61, 0).
struct aESNT_common {
    u8 wish;  // 0-3
    u8 step;  // the question step
    u8 block_x, block_z;  // of the last talk
    u16 cloth;            // worn when the repeated question started
};
static_assert(__builtin_offsetof(aESNT_common, cloth) == 4, "clothing at offset 4");

struct aESNT_talk {
    s32 msg;
    s32 action;
};

struct Ev_Santa_actor {
    Npc_actor npc;
    s32 talk_action;
    aESNT_proc talk_process;
    void (*setup_action)(Ev_Santa_actor* santa, Game_play* play, s32 action);
    u16 present;
    const aESNT_talk* talk;  // the current entry of the talk table
    aESNT_save* save;
    aESNT_common* common;
};

enum {
    aESNT_PROFILE = 75,
    aESNT_NPC_ID = 0xD00F,
    aESNT_EVENT = 61,
    aESNT_OUTFITS = 10,
};

extern const aESNT_talk aESNT_talk_data[24];
// Picks the talk entry for the current player (index into the table).
s32 aESNT_choose_entry(Ev_Santa_actor* santa);
// The outfit count as the save holds it, kept to 0-10.
s32 aESNT_outfit_count(const aESNT_save* save);
void aESNT_run_talk(Ev_Santa_actor* santa, Game_play* play);
void aESNT_setupAction(Ev_Santa_actor* santa, Game_play* play, s32 action);
