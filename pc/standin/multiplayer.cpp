// The multiplayer's replication and menus, until they are built: nobody to
// relay item-layer writes to; the quiet counter still counts.
#include "pc_autosave.h"
#include "pc_multiplayer.h"
#include "pc_types.h"

#include <cstddef>

__attribute__((weak)) s32 pc_mp_fg_quiet = 0;

// No peers: item and buried-bit writes go unreported; the autosave still
// hears of items going into or out of the ground.
__attribute__((weak)) s32 pc_mp_fg_written(s32, s32, s32, s32, u16 old_item, u16 new_item) {
    pc_autosave_unit_written(old_item, new_item);
    return 0;
}
__attribute__((weak)) s32 pc_mp_deposit_written(s32, s32, s32, s32, s32) { return 0; }
// No host's rooms to receive.
__attribute__((weak)) bool pc_mp_room_changes_pending(s32, s32) { return false; }
__attribute__((weak)) s32 pc_mp_room_apply_changes(s32, s32) { return 0; }

// The villagers of a shared town: no session, so this machine decides for
// its own villagers; reports go nowhere, no host place to follow, no guest
// talk to hold a villager for.
__attribute__((weak)) s32 pc_mp_npc_guest(void) { return 0; }
__attribute__((weak)) void pc_mp_npc_report(s32, u16, s16, u8, u8, f32, f32, f32) {}
__attribute__((weak)) void pc_mp_npc_room_report(s32, u16, s16, u8, u8, f32, f32, f32) {}
__attribute__((weak)) s32 pc_mp_npc_target(s32, u16, f32*, f32*, f32*, s16*, u8*, u8*) { return 0; }
__attribute__((weak)) s32 pc_mp_npc_room_target(s32, u16, f32*, f32*, f32*, s16*, u8*, u8*) { return 0; }
__attribute__((weak)) void pc_mp_npc_talking(s32, u16, s32, f32, f32, f32) {}
__attribute__((weak)) s32 pc_mp_npc_talk_hold(s32, u16, f32*, f32*, f32*, s16*) { return 0; }

// No remote players drawn, no designs received.
struct PcMpTag;
__attribute__((weak)) s32 pc_mp_game_tags(PcMpTag*, s32) { return 0; }
__attribute__((weak)) s32 pc_mp_game_design(s32, s32, u8*, const u8**, u32*) { return 0; }
// No puppets, so no remote player's effect is played again here.
__attribute__((weak)) s32 pc_mp_game_puppet_here(s32) { return 0; }
