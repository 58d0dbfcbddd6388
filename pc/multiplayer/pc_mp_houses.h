// House and design sync of a shared town: the host copies its four houses'
// rooms to the guests; every player's own designs go to everyone through
// the host, and a resident's changed design is written into the guests'
// copies of the host's town.
#pragma once
#include "pc_types.h"

// What house and design sync reach of the running game and of the session.
// The world unit fills it with the game's own; tests put theirs.
struct PcMpHomeWorld {
    // The running town's save image, or null when there is none.
    u8* (*image)(void);
    // The field id of the scene, and the house floor (0-2) the player
    // stands on (negative when none).
    s32 (*field_id)(void);
    s32 (*floor)(void);
    // Writes the items that the open room's furniture keeps into a copy of
    // the save image of `size` bytes.
    void (*storage_into_copy)(u8* image, u32 size);
    // The current player's record (its first 16 bytes the player's id, its
    // designs where the save image keeps them), or null; its player number.
    const u8* (*me)(void);
    s32 (*player_no)(void);
    // Whether two 16-byte player ids name the same player.
    bool (*same_person)(const u8* a, const u8* b);
    // The resident (0-3) living in a house of the running town, -1 nobody.
    s32 (*house_owner)(s32 house);
    // The session: hosting, guest or neither (the session's modes); whether
    // this side stands in the host's town as a member of the room; the
    // loaded town's identity; the local room slot.
    s32 (*role)(void);
    bool (*shared)(void);
    u32 (*town)(void);
    s32 (*my_slot)(void);
    // Sends a game message reliably to one slot, or to every peer (-1).
    void (*send)(s32 to, const u8* msg, s32 len);
    // How many more reliable messages the slot's send queue takes now.
    s32 (*queue_room)(s32 slot);
};

// The save image bytes the houses and designs are read from.
constexpr u32 PC_MP_HOME_IMAGE = 0x2E000;

// Houses. Forgets shadows, targets and waiting answers (hosting starts,
// joining, leaving, a room that ended).
void pc_mp_home_reset(void);
// The per-frame step: the host's diff every 10 frames and the answers to
// house requests; the guest's rooms applied where it does not stand.
void pc_mp_home_frame(void);
// A house part (kind 8) or house request (kind 9) that passed the
// dispatcher's checks.
void pc_mp_home_message(s32 from, const u8* msg, s32 len);
// A player left: its waiting house answer goes.
void pc_mp_home_forget(s32 slot);
// A design of the owner of a room changed under the guest standing in it:
// the room waits to be built again, its textures too.
void pc_mp_home_design_changed(s32 house, s32 floor);

// Designs. The next step sends all own designs again (and the host the
// stored ones of its guests).
void pc_mp_design_reset(void);
// Forgets one room slot's designs; -1 all of them.
void pc_mp_design_forget(s32 slot);
// The per-frame step: own designs sent when changed.
void pc_mp_design_frame(void);
// A design message (kind 11) that passed the dispatcher's checks.
void pc_mp_design_message(s32 from, const u8* msg, s32 len);
// Logs the designs kept, slot by slot (the input script's MPDESIGNS).
void pc_mp_design_log(void);

// Everything forgotten, the world's pointers kept (tests).
void pc_mp_homes_clear_for_test(void);
