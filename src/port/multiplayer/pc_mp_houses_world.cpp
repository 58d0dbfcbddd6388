// What house and design sync reach of the running game (the town's save
// image, where the player stands, the open room's furniture, the current
// player and its designs) and of the session.
#include "pc_mp_game.h"
#include "pc_mp_houses.h"
#include "pc_mp_world_hooks.h"

#include "actor/furniture/ac_my_room.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"

#include <cstring>

// Fills g_pc_mp_home_world with small functions over the save image, the current player and the
// session. The session is fetched anew on each call, and without one the answers are neutral: role
// 0, slot -1, nothing sent.
u32 pc_mp_game_my_town(void);
bool pc_mp_game_shared_town(void);

static_assert(sizeof(common_data.save.image) >= COMMON_DATA_SAVE_DATA_SIZE && COMMON_DATA_SAVE_IMAGE_SIZE == PC_MP_HOME_IMAGE);

namespace {

u8* image() { return common_data.save.image; }
s32 field_id() { return mFI_GetFieldId(); }
s32 floor() { return mFI_GetNowPlayerHouseFloorNo(); }
const u8* me() { return reinterpret_cast<const u8*>(common_data.now_private); }
s32 player_no() { return common_data.player_no; }
// Copies both ids into real Personal_id objects before comparing, as the byte pointers may lie at
// any alignment. Each must have 16 readable bytes.
bool same_person(const u8* a, const u8* b) {
    Personal_id x, y;
    static_assert(sizeof(Personal_id) == 16);
    memcpy(&x, a, sizeof x);
    memcpy(&y, b, sizeof y);
    return mPr_CheckCmpPersonalID(&x, &y) != 0;
}
// The mask keeps the house within 0 to 3, so 5 is read as 1.
s32 house_owner(s32 house) { return mHS_get_pl_no_detail(house & 3); }

s32 role() {
    PcMp* mp = pc_mp_game_mp();
    return mp != nullptr ? pc_mp_mode(mp) : 0;
}
bool shared() { return pc_mp_game_shared_town(); }
u32 town() { return pc_mp_game_my_town(); }
s32 my_slot() {
    PcMp* mp = pc_mp_game_mp();
    return mp != nullptr ? pc_mp_my_slot(mp) : -1;
}
void send(s32 to, const u8* msg, s32 len) {
    if (PcMp* mp = pc_mp_game_mp()) pc_mp_send_game(mp, to, true, msg, len);
}
// Counts the free places in that peer's send queue. An unknown slot or no session gives 0, the
// same as a full queue.
s32 queue_room(s32 slot) {
    PcMp* mp = pc_mp_game_mp();
    if (mp == nullptr) return 0;
    for (const PcMpPeer& p : mp->peers)
        if (p.used && p.slot == slot) return PC_MP_QUEUE - p.queue_len;
    return 0;
}

}  // namespace

PcMpHomeWorld g_pc_mp_home_world = {image,   field_id, floor,  aMR_PC_StorageIntoCopy, me,   player_no, same_person,
                                    house_owner, role, shared, town, my_slot, send, queue_room};
