// The town's item layer and buried flags shared by the players of a room: the
// write hooks the game calls, the host's arbitration of its guests' changes,
// the guests' corrections (their pockets included), the host's field shadow
// with its block comparison every 30 frames, and the checks the host makes of
// what its guests ask for.
#pragma once
#include "pc_types.h"

#include <cstddef>

// Where the saved town area lies in the town save image.
constexpr u32 PC_MP_FG_GRIDS = 99520;     // 30 grids of 256 item numbers
constexpr u32 PC_MP_FG_DEPOSITS = 142108; // 30 x 16 buried rows
constexpr u32 PC_MP_TOWN_IMAGE = 0x2E000;
constexpr s32 PC_MP_FG_BLOCKS = 30;
constexpr s32 PC_MP_BLOCK_MSG = 550;

// A unit of the saved area that an actor holds for now, with the item number
// it stands for.
struct PcMpRealName {
    u8 bx, bz, ux, uz;
    u16 name;
};

// What the item sync reads of (and does to) the game and the session; the
// game's forms are installed by pc_mp_items_world_install, tests put fakes.
struct PcMpItemsWorld {
    // The loaded town's save image (PC_MP_TOWN_IMAGE bytes), or null.
    u8* (*image)(void);
    // Outdoors in the town right now.
    bool (*outside)(void);
    // The item grid marked changed, so the item actors draw it again.
    void (*redraw)(void);
    // A peer's effect is being replayed here.
    bool (*replaying)(void);
    void (*autosave)(u16 old_item, u16 new_item);
    // Actors standing for items of the saved area: unit and field-item name
    // of each (the game's rules for which actors count are applied there).
    s32 (*actors)(PcMpRealName* out, s32 capacity);
    // The current player's 15 pocket slots, or null without a player.
    u16* (*pockets)(void);
    void (*pocket_set)(s32 slot, u16 item);
    // Puts an item down on a free unit at the player's feet; false when no
    // unit near her is free.
    bool (*drop_at_feet)(u16 item);
    // The session: 0 in no room, 1 host, 2 guest.
    s32 (*role)(void);
    // Standing in the room's town (the shared town test).
    bool (*shared)(void);
    // The identity of the town the messages are about.
    u32 (*town)(void);
    u32 (*now)(void);
    bool (*verbose)(void);
    // To -1 all peers, 0 the host, or one slot.
    void (*send)(s32 to, bool reliable, const u8* msg, s32 len);
};
extern PcMpItemsWorld g_pc_mp_items_world;

// The game's hooks: after an item-layer write of a unit (old and new value)
// and after a buried flag was set or cleared. 1 when a change went out.
s32 pc_mp_fg_written(s32 bx, s32 bz, s32 ux, s32 uz, u16 old_item, u16 new_item);
s32 pc_mp_deposit_written(s32 bx, s32 bz, s32 ux, s32 uz, s32 flag);
// The player's pick-up, before it takes `item` (the value it found) from a
// unit: as host in the shared town the take is arbitrated as a guest's
// request of the same change is; 0 when it is refused.
s32 pc_mp_fg_take(s32 bx, s32 bz, s32 ux, s32 uz, u16 item);
extern s32 pc_mp_fg_quiet;

// The frame driver and the dispatcher.
// A game message of kinds 1-6 or 15 from a slot, checked by the dispatcher.
void pc_mp_items_message(s32 from, const u8* msg, s32 len);
// The scene changed: placeholder reservations are forgotten.
void pc_mp_items_scene_changed(void);
// A guest's frame: its pocket fixes.
void pc_mp_items_guest_frame(void);
// A host's frame in the shared town: the shadow taken, or the diff every 30
// frames.
void pc_mp_items_host_frame(u32 frame);
// Hosting starts or the room is left: the shadow must be taken again.
void pc_mp_items_reset(void);
void pc_mp_items_reset_for_test(void);
// For tests of two players taking one item: the item messages this side
// receives wait `frames` frames before they are handled, as over a slow
// network (at most 64 wait; more are handled at once); 0 ends the wait.
void pc_mp_items_delay(s32 frames);

// Hosting starts: a copy of the town's card file as last saved is kept under
// save/before_hosting (the newest few), so a town spoilt by a guest can be
// put back. Returns false when there was no saved town to keep.
bool pc_mp_items_keep_town(const char* card_dir, const char* file_name);

// Cores over a town save image, for the handlers and the tests.
bool pc_mp_unit_saved(s32 bx, s32 bz, s32 ux, s32 uz);
u16 pc_mp_unit_get(const u8* image, s32 bx, s32 bz, s32 ux, s32 uz);
u16 pc_mp_row_get(const u8* image, s32 bx, s32 bz, s32 uz);
// Of the actors' units, those whose value hides the item the actor stands for
// (a placeholder or a hold, or 0 under the few actors that leave their unit
// empty), with that item's number; returns the count (at most capacity).
s32 pc_mp_real_names(const u8* image, const PcMpRealName* actors, s32 nactors, PcMpRealName* out, s32 capacity);
// The value that leaves the host for a unit.
u16 pc_mp_shared_item(const u8* image, s32 bx, s32 bz, s32 ux, s32 uz, const PcMpRealName* names, s32 count);
// Writes a received value the way every side does; true when it wrote.
bool pc_mp_put_unit(u8* image, s32 bx, s32 bz, s32 ux, s32 uz, u16 value);
bool pc_mp_put_deposit(u8* image, s32 bx, s32 bz, s32 ux, s32 uz, s32 flag);
// Kind 6 of one block (PC_MP_BLOCK_MSG bytes into out).
void pc_mp_block_message(const u8* image, s32 index, u32 town, const PcMpRealName* names, s32 count, u8* out);
// Whether a guest may turn the host's value `standing` into `wanted`.
bool pc_mp_item_placeable(u16 standing, u16 wanted);
// The host's answer to a unit request: 0 accept, else 1 and the value to
// refuse with.
s32 pc_mp_arbitrate(const u8* image, s32 from, s32 bx, s32 bz, s32 ux, s32 uz, u16 old_item, u16 new_item,
                    u16* answer);
// Pocket slots holding an item.
s32 pc_mp_pocket_count(const u16* pockets, u16 item);

// Byte stretches of a view that differ from its shadow: differing steps (of
// `unit` bytes; for unit 2 a step whose value in the view is 0xFFFF, a unit
// held during an action, does not count) join while fewer than 16 equal
// bytes lie between them; 16 or more, or the end, close a stretch. `emit`
// gets each closed stretch; returns how many there were.
s32 pc_mp_stretches(const u8* view, const u8* shadow, s32 len, s32 unit,
                    void (*emit)(void* ctx, s32 offset, s32 length), void* ctx);
