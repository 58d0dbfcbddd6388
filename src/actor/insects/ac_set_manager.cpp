// The set manager: a wade's target block is filled on the sixth frame after
// the wade starts (insects), then the seventh (fish shadows); seamless
// drawing fills the neighbour blocks one a frame while it watches.
#include "ac_set_manager.h"

#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "frame/m_play.h"
#include "player/m_player.h"

#include <cstring>

// Runs a three-step loop, one step a frame: watch for a wade, wait, then run the two spawn
// routines on the block waded into. Each step leaves the next one in next_step and returns 1 when
// aSetMgr_move should take it up. After the step, seamless_set fills neighbour blocks, but only
// while the loop is at the watch step, since both paths pass their target in the actor's block_x
// and block_z. They also share l_seamless_set, which keeps a block from being filled again while
// it stays listed.
u8 l_seamless_set[aSetMgr_SEAMLESS_MAX][2];
s32 l_seamless_set_num = 0;

namespace {

// The four side neighbours come before the corners, so they are filled first. Nine list entries
// hold the centre and these eight.
const s8 around[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

void insect_set_proc(Actor* m, Game_play* play) { (void)aSOI_insect_set(m, play); }
const aSetMgr_set_proc proc_table[2] = {insect_set_proc, aSOG_gyoei_set};

bool listed(s32 bx, s32 bz) {
    for (s32 i = 0; i < l_seamless_set_num; i++) {
        if (l_seamless_set[i][0] == bx && l_seamless_set[i][1] == bz) return true;
    }
    return false;
}
void add(s32 bx, s32 bz) {
    if (l_seamless_set_num >= aSetMgr_SEAMLESS_MAX) return;
    l_seamless_set[l_seamless_set_num][0] = static_cast<u8>(bx);
    l_seamless_set[l_seamless_set_num][1] = static_cast<u8>(bz);
    l_seamless_set_num++;
}

s32 check_set(Game_play* play, Set_Manager_actor* m) {
    if (!mFI_CheckPlayerWade(mFI_WADE_START)) return 0;
    xyz_t end{};
    Player_actor_Get_WadeEndPos(play, &end);
    s32 bx = 0, bz = 0;
    mFI_Wpos2BlockNum(&bx, &bz, end);
    m->block_x = bx;
    m->block_z = bz;
    // A block already listed is left alone, and a new one is listed before its fill so that
    // seamless_set will not fill it again.
    if (l_seamless_set_num != 0 && mFI_SeamlessActive()) {
        if (listed(bx, bz)) return 0;
        if (l_seamless_set_num <= 8) add(bx, bz);
    }
    m->next_step = 1;
    return 1;
}

s32 check_wait(Game_play*, Set_Manager_actor* m) {
    if (m->next_step != 1) return 0;
    // Testing for zero first keeps the unsigned timer from wrapping to 65535. From 5, the fifth
    // call brings it to 0 and moves on, and the timer is set back to 5 for the next wade.
    const bool was_zero = m->wait_timer == 0;
    if (!was_zero) m->wait_timer--;
    if (was_zero || m->wait_timer == 0) {
        m->next_step = 2;
        m->wait_timer = 5;
        return 1;
    }
    return 0;
}

s32 move_set(Game_play* play, Set_Manager_actor* m) {
    m->set_proc = proc_table[m->set_count < 2 ? m->set_count : 0];
    if (m->set_proc != nullptr) m->set_proc(&m->actor, play);
    s32 result = 0;
    m->set_count++;
    if (m->set_count >= 2) {
        m->next_step = 0;
        m->set_count = 0;
        result = 1;
    }
    // A wade that ends on the insect frame drops the fish shadow frame, and resetting set_count
    // makes the next wade begin with insects again.
    if (mFI_CheckPlayerWade(mFI_WADE_END)) {
        m->next_step = 0;
        m->set_count = 0;
        result = 1;
    }
    return result;
}

using Step = s32 (*)(Game_play*, Set_Manager_actor*);
const Step move[3] = {check_set, check_wait, move_set};

void seamless_set(Set_Manager_actor* m, Game_play* play) {
    s32 cx = 0, cz = 0;
    if (!mFI_SeamlessCenter(&cx, &cz) || aSOI_spirit_event_on()) {
        l_seamless_set_num = 0;
        return;
    }
    // Drops the blocks that are no longer near by closing the gaps in place, so one that comes
    // near again is filled again.
    s32 kept = 0;
    for (s32 i = 0; i < l_seamless_set_num; i++) {
        if (mFI_SeamlessNear(l_seamless_set[i][0], l_seamless_set[i][1])) {
            l_seamless_set[kept][0] = l_seamless_set[i][0];
            l_seamless_set[kept][1] = l_seamless_set[i][1];
            kept++;
        }
    }
    l_seamless_set_num = kept;
    if (l_seamless_set_num == 0) add(cx, cz);
    if (m->step != 0) return;
    for (const auto& d : around) {
        const s32 bx = cx + d[0];
        const s32 bz = cz + d[1];
        if (!mFI_BlockCheck(bx, bz) || !mFI_SeamlessNear(bx, bz) || listed(bx, bz)) continue;
        // The play state's block numbers point at the neighbour for the two calls alone, then get
        // their old values back. The range check above comes first, as -1 would become 255 in a
        // u8.
        const u8 saved_x = play->block_table.block_x;
        const u8 saved_z = play->block_table.block_z;
        m->block_x = bx;
        m->block_z = bz;
        play->block_table.block_x = static_cast<u8>(bx);
        play->block_table.block_z = static_cast<u8>(bz);
        (void)aSOI_insect_set(&m->actor, play);
        aSOG_gyoei_set(&m->actor, play);
        play->block_table.block_x = saved_x;
        play->block_table.block_z = saved_z;
        add(bx, bz);
        return;
    }
}

void aSetMgr_ct(Actor* actor, Game_play*) {
    Set_Manager_actor* m = reinterpret_cast<Set_Manager_actor*>(actor);
    m->step = m->next_step = m->set_count = 0;
    m->set_proc = nullptr;
    m->block_x = m->block_z = 0;
    m->wait_timer = 5;
    std::memset(m->keep, 0, sizeof(m->keep));
    l_seamless_set_num = 0;
}
void aSetMgr_dt(Actor*, Game_play*) {}
void aSetMgr_draw(Actor*, Game_play*) {}

}  // namespace

void aSetMgr_move(Actor* actor, Game_play* play) {
    Set_Manager_actor* m = reinterpret_cast<Set_Manager_actor*>(actor);
    const u8 step = m->step < 3 ? m->step : 0;
    if (move[step](play, m) == 1) m->step = m->next_step;
    seamless_set(m, play);
}

Actor_profile Set_Manager_Profile = {
    SET_MANAGER_PROFILE, ACTOR_PART_CONTROL, 0, 0x20000030, 0, 3, {}, sizeof(Set_Manager_actor),
    aSetMgr_ct,          aSetMgr_dt,         aSetMgr_move, aSetMgr_draw, nullptr,
};
extern Actor_profile actor_profile_114 __attribute__((alias("Set_Manager_Profile")));
