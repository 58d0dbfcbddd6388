// The effect relay: what the local player makes happen that the others
// should see or hear (dust, leaves, holes, thrown and dropped items, fruit
// falling, positional sounds) is caught where the game asks for it, packed
// into a small record and sent to the room; a received record is played
// again through the same game functions with the local player standing, for
// that moment, where the remote player stands, and without the replay
// changing the local item layer.
#pragma once
#include "pc_types.h"

// A record: a 15-byte header (type, the sender's position as three f32, its
// facing angle s16), then the fields of its type. At most 96 bytes.
constexpr s32 PC_MP_FX_HEAD = 15;
constexpr s32 PC_MP_FX_MAX = 96;

enum : u8 {
    PC_MP_FX_EFFECT = 1,       // the effect manager's make entry
    PC_MP_FX_BG = 2,           // the background-effect make function
    PC_MP_FX_DIG = 3,          // dig-hole effect
    PC_MP_FX_BURY = 4,         // bury-hole effect
    PC_MP_FX_FLY = 5,          // an item flying
    PC_MP_FX_FRUIT = 6,        // fruit dropping from a tree
    PC_MP_FX_PLAYER_DROP = 7,  // an item dropped by the player
    PC_MP_FX_DROP = 8,         // an item dropped from a start to an end
    PC_MP_FX_SOUND = 9,        // a positional one-shot sound
};

// One record's fields, unpacked. The 16-bit values go into `v` in the order
// the record holds them; positions into `p` (type 8: start in p[0], end in
// p[1]); type 1's byte parameter into `b`.
struct PcMpFx {
    u8 type;
    f32 pos[3];
    s16 angle;
    u16 v[5];
    u8 b;
    f32 p[2][3];
};

// The size of a type's fields after the header, 0 for no such type.
s32 pc_mp_fx_body_size(u8 type);
// Packs a record: its length, 0 when the type is unknown or `cap` too small.
s32 pc_mp_fx_pack(const PcMpFx* fx, u8* out, s32 cap);
// Unpacks a record: false when it is shorter than its type's fields, longer
// than a record can be, of no known type, or holds a position that is not
// a finite number.
bool pc_mp_fx_unpack(const u8* rec, s32 len, PcMpFx* out);

// Trees whose shaking brings fruit down (not the bee and insect trees).
bool pc_mp_fx_drops_fruit(u16 tree);

// The local player's place as the replay moves it and puts it back.
struct PcMpFxPlace {
    f32 pos[3];
    s16 shape_y;  // facing angle of the shape
    s16 world_y;  // facing angle of the world position
};

// What the relay reads of (and asks of) the running game; the game side
// (pc_mp_fx_world.cpp) fills it, tests put their own.
struct PcMpFxWorld {
    // The play scene, or null.
    void* (*play)(void);
    // The local player actor's place: false when there is none.
    bool (*player_get)(PcMpFxPlace* out);
    void (*player_set)(const PcMpFxPlace* place);
    // Puts this relay's functions into the published entries not yet caught.
    void (*catch_entries)(void);
    // Calls the saved game function of a record's type with its fields;
    // false when no such function was saved.
    bool (*call)(void* play, const PcMpFx* fx);
    // The bg-item clip is published (the calls of types 3..8 need it).
    bool (*bg_item_published)(void);
    // The current field: its blocks across and down, a block's item grid
    // (256 values) and buried rows (16), or null.
    s32 (*blocks_x)(void);
    s32 (*blocks_z)(void);
    u16* (*grid)(s32 bx, s32 bz);
    u16* (*buried)(s32 bx, s32 bz);
    // The field has a unit at this world position.
    bool (*unit_at)(const f32 pos[3]);
    // Marks the item grid changed, so the item-layer actors rebuild it.
    void (*grid_changed)(void);
    // A puppet of that room slot stands in the local scene.
    bool (*puppet)(s32 slot);
    // The game's counters: raised by the player actor around its own move;
    // raised by a replay so that bg-item drops and holes are for show only.
    s32* player_moving;
    s32* visual;
};
extern PcMpFxWorld g_pc_mp_fx_world;

// Called every frame with a play scene: keeps the flag (a session in a
// room) and catches entries published since the last frame.
void pc_mp_fx_frame(bool active);
// Sends a record to the room as kind 18 (nothing outside a room, for a
// length outside 1..96, or without a known local slot).
void pc_mp_game_fx_out(const u8* rec, s32 len);
// Replays a received record.
void pc_mp_fx_replay(void* play, const u8* rec, s32 len);
// Kind 18 from a room slot, after the dispatcher's checks.
void pc_mp_fx_message(s32 from, const u8* msg, s32 len);
// 1 while a replay runs: the item-layer hooks stay silent then.
extern s32 pc_mp_fx_replaying;

// For the caught entries (the game side): begins a record of the type with
// the local player's place; false when nothing is to be relayed now.
bool pc_mp_fx_begin(PcMpFx* fx, u8 type);
// Packs and sends a begun record.
void pc_mp_fx_send(const PcMpFx* fx);
// Around each call of a saved entry: calls made inside it are not recorded.
void pc_mp_fx_enter(void);
void pc_mp_fx_leave(void);

// The local player's room slot: the local entry's, else 0 for the host and
// -1 for a guest (no slot yet).
s32 pc_mp_fx_my_slot(void);
// Forgets the relay's state (tests).
void pc_mp_fx_reset_for_test(void);
