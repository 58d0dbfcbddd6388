// What the item sync reads of the running game and its session: the town's
// save image, where the player stands, the actors that hold items of the
// saved area, the current player's pockets, and the room.
#include "pc_mp_game.h"
#include "pc_mp_items.h"
#include "pc_mp_world_hooks.h"

#include "actors/actor_neighbours.h"
#include "actors/m_actor.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "pc_autosave.h"
#include "pc_main.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_private_types.h"

s32 mFI_CheckInIsland(void);
s32 mFI_Wpos2BkandUtNuminBlock(s32* block_x, s32* block_z, s32* ut_x, s32* ut_z, xyz_t wpos);
u32 pc_mp_game_my_town(void);
bool pc_mp_game_shared_town(void);

namespace {

Game_play* play() {
    if (gamePT == nullptr || gamePT->exec != play_main) return nullptr;
    return reinterpret_cast<Game_play*>(gamePT);
}

u8* image() { return reinterpret_cast<u8*>(&common_data.save.save); }
bool outside() {
    return Save_Get(scene_no) == 7 && (mFI_GetFieldId() & 0xF000) == 0 && !mFI_CheckInIsland();
}
void redraw() { mFI_SetFGUpData(); }
bool replaying() { return mFI_pc_fx_visual > 0; }
void autosave(u16 old_item, u16 new_item) { pc_autosave_unit_written(old_item, new_item); }

// Lists 0 and 1 count every actor; the others only those that another actor
// set up on the item layer.
s32 actors(PcMpRealName* out, s32 capacity) {
    Game_play* p = play();
    if (p == nullptr) return 0;
    s32 n = 0;
    for (s32 part = 0; part < ACTOR_PART_NUM; part++) {
        for (Actor* a = p->actor_info.list[part].head; a != nullptr && n < capacity; a = a->next) {
            if (part >= 2 && a->restore_fg != 1) continue;
            if (a->fg_name == 0 || (a->fg_name >> 12) == 8 || a->move_list_idx != -1 || a->block_x < 0 ||
                a->block_z < 0)
                continue;
            s32 bx = 0, bz = 0, ux = 0, uz = 0;
            if (!mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, a->home.position) || !pc_mp_unit_saved(bx, bz, ux, uz))
                continue;
            out[n++] = PcMpRealName{static_cast<u8>(bx), static_cast<u8>(bz), static_cast<u8>(ux), static_cast<u8>(uz),
                                    a->fg_name};
        }
    }
    return n;
}

u16* pockets() { return common_data.now_private != nullptr ? common_data.now_private->pockets : nullptr; }
void pocket_set(s32 slot, u16 item) {
    if (common_data.now_private != nullptr && slot >= 0 && slot < 15)
        mPr_SetPossessionItem(common_data.now_private, slot, item, 0);
}

// The unit under the player or one of the eight around it, when empty.
bool drop_at_feet(u16 item) {
    Game_play* p = play();
    if (p == nullptr || !outside()) return false;
    Actor* player = get_player_actor_withoutCheck(p);
    if (player == nullptr) return false;
    xyz_t pos = player->world.position;
    if (!mFI_search_unit_around(&pos, 0)) return false;
    return mFI_SetFG_common(item, pos, 1) != 0;
}

s32 role() {
    const PcMp* mp = pc_mp_game_mp();
    if (mp == nullptr) return 0;
    const s32 mode = pc_mp_mode(mp);
    return mode == PC_MP_HOSTING ? 1 : mode == PC_MP_GUEST ? 2 : 0;
}
bool shared() { return pc_mp_game_shared_town(); }
u32 town() { return pc_mp_game_my_town(); }
u32 now() {
    const PcMp* mp = pc_mp_game_mp();
    return mp != nullptr ? mp->now : 0;
}
bool verbose() { return g_pc_verbose != 0; }
void send(s32 to, bool reliable, const u8* msg, s32 len) {
    if (PcMp* mp = pc_mp_game_mp()) pc_mp_send_game(mp, to, reliable, msg, len);
}

constexpr PcMpItemsWorld kGame = {image,       outside,      redraw, replaying, autosave, actors,  pockets, pocket_set,
                                  drop_at_feet, role,        shared, town,      now,      verbose, send};

}  // namespace

// In place from the start: the game's hooks tell the autosave of item writes
// whether or not a session was ever opened.
PcMpItemsWorld g_pc_mp_items_world = kGame;

void pc_mp_items_world_install(void) { g_pc_mp_items_world = kGame; }
