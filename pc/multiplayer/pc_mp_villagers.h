// The villagers of a shared town: the host's villager code reports each
// villager's state, the host sends it every 6 frames (outdoors, and in a
// villager's house room), guests follow it; a guest's talk holds the
// villager still on the host.
#pragma once
#include "pc_mp.h"
#include "pc_types.h"

constexpr s32 PC_MP_NPCS = 15;
constexpr s32 PC_MP_NPC_ENTRY = 14;
// Entry flags.
enum : u8 {
    PC_MP_NPC_HIDDEN = 0x01,
    PC_MP_NPC_IN_HOUSE = 0x02,
    PC_MP_NPC_FREE = 0x04,
    PC_MP_NPC_TALKING = 0x08,
    PC_MP_NPC_FRESH = 0x80,
};

// One villager as a message carries it.
struct PcMpNpcEntry {
    u8 index;
    u16 id;
    u8 flags;
    u8 action;
    s16 x, y, z;
    s16 angle;
    u8 schedule;
};
void pc_mp_npc_entry_pack(const PcMpNpcEntry& e, u8 out[PC_MP_NPC_ENTRY]);
PcMpNpcEntry pc_mp_npc_entry_read(const u8 in[PC_MP_NPC_ENTRY]);
// Whole world units as the entry carries them: truncated, held within s16.
s16 pc_mp_npc_unit(f32 v);

// What a guest's game shows of one villager when its placement is checked.
struct PcMpNpcLocal {
    bool pending;     // no actor yet: its placement entry decides where it appears
    bool actor;       // a normal villager actor that is not talking now
    bool hidden;      // that actor is hidden (in its house)
    bool in_view;     // that actor is in view
    bool actor_near;  // that actor's block is the player's or shown beside it
    bool target_near; // the host's place is in the player's block, or shown beside it
    bool target_own;  // the host's place is in the player's own block
    s32 present;      // villagers present in the scene
};
// What the guest's placement does with one villager.
enum PcMpNpcStep : s32 {
    PC_MP_NPC_KEEP = 0,
    PC_MP_NPC_PLACE = 1,   // the placement entry takes the host's place and in-house flag
    PC_MP_NPC_SPAWN = 2,   // ... and the villager appears there now
    PC_MP_NPC_OUT = 3,     // out at the host's: in-house flag cleared, the actor goes
    PC_MP_NPC_IN = 4,      // in its house at the host's: in-house flag set, the actor goes
    PC_MP_NPC_AWAY = 5,    // in another acre at the host's: the actor goes
};
PcMpNpcStep pc_mp_npc_guest_step(const PcMpNpcEntry& e, const PcMpNpcLocal& local);

// A guest's villager actor as the log shows it.
struct PcMpNpcSeen {
    f32 x, z;
    s32 hide, schedule, think, action;
};

// What the villagers read of and do to the running game; the villagers'
// world unit fills it, tests put their own.
struct PcMpNpcWorld {
    // Record 0..14: its villager's id and in-house flag; false when free.
    bool (*record)(s32 index, u16* id, bool* in_house);
    void (*set_in_house)(s32 index, bool in_house);
    // The placement entry's place.
    bool (*list_pos)(s32 index, f32 out[3]);
    void (*set_list_pos)(s32 index, const f32 pos[3]);
    // The schedule record's current kind, 255 without a record; forcing it.
    u8 (*schedule)(s32 index);
    void (*force_schedule)(s32 index, u8 kind);
    // The room number while the player stands in a villager's house room,
    // else -1.
    s32 (*room)(void);
    // The play scene shows the field with no wipe running and the player's
    // block known.
    bool (*place_ready)(void* play);
    // How the guest's game shows villager `index` against a host place;
    // false when the place lies in no block of the field.
    bool (*local)(void* play, s32 index, u16 id, const f32 pos[3], PcMpNpcLocal* out);
    // Makes the villager appear at the place; true when it did.
    bool (*spawn)(void* play, s32 index, u16 id, const f32 pos[3]);
    void (*remove)(void* play, s32 index, u16 id);
    // The villager's actor here, for the log; false when there is none.
    bool (*seen)(void* play, s32 index, u16 id, PcMpNpcSeen* out);
};
extern PcMpNpcWorld g_pc_mp_npc_world;

// The villager code's hooks: on the host it reports every villager each
// frame and holds one a guest talks with; on a guest it follows the host's
// targets and tells of its talks. Out-of-room answers: no guest, no target,
// no hold, reports dropped.
s32 pc_mp_npc_guest(void);
void pc_mp_npc_report(s32 index, u16 id, s16 angle, u8 action, u8 flags, f32 x, f32 y, f32 z);
void pc_mp_npc_room_report(s32 index, u16 id, s16 angle, u8 action, u8 flags, f32 x, f32 y, f32 z);
s32 pc_mp_npc_target(s32 index, u16 id, f32* x, f32* y, f32* z, s16* angle, u8* action, u8* flags);
s32 pc_mp_npc_room_target(s32 index, u16 id, f32* x, f32* y, f32* z, s16* angle, u8* action, u8* flags);
void pc_mp_npc_talking(s32 index, u16 id, s32 talking, f32 x, f32 y, f32 z);
s32 pc_mp_npc_talk_hold(s32 index, u16 id, f32* x, f32* y, f32* z, s16* angle);

// The frame driver's steps: outdoors and in rooms.
void pc_mp_villagers_frame(void* play);
void pc_mp_villagers_room_frame(void* play);
// Kinds 10, 12 and 17, after the dispatcher's checks.
void pc_mp_villagers_message(s32 from, const u8* msg, s32 len);
// Empties the outdoor table (hosting starts, leaving).
void pc_mp_villagers_reset(void);
// Forgets the talk records and told flags (leaving).
void pc_mp_villagers_talk_reset(void);
// Forgets everything (tests).
void pc_mp_villagers_reset_for_test(void);
