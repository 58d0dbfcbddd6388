// Trees react to the player: a little shake when the player stands against
// one and faces it, a big shake with the A button. The player remembers the
// last three shaken trees so a tree shakes once per touch, answers the
// creatures that ask whether a tree shakes, and lets bees out of bee trees.
#include "m_player.h"
#include "m_player_lib.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "graphics/sys_math3d.h"
#include "field/m_island.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"

#include <cstdlib>
#include <cstring>

void Player_actor_sound_tree_yurasu(const xyz_t* position);

namespace {

// Both lengths are counted in calls of Player_actor_check_shake_tree_timer, which takes one off a
// running entry each time.
constexpr f32 kLittleTime = 16.0f;
constexpr f32 kBigTime = 84.0f;

// The three lists pick the row of the effect table in Player_actor_Set_EffectBgTree, and kStage1
// also silences the touch sound. A tree found in none of them falls into the last row, so a new
// item number has to be entered here to be treated otherwise.
constexpr u16 kStage1[] = {2049, 2054, 2062, 2070, 2078, 2086, 2094, 2099, 2104, 2128, 2133, 2142, 2148};
constexpr u16 kStage2[] = {2050, 2055, 2063, 2071, 2079, 2087, 2095, 2100, 2105, 2129, 2134, 2143, 2149};
constexpr u16 kStage3[] = {2051, 2056, 2064, 2072, 2080, 2088, 2096, 2101, 2106, 2130, 2135, 2144, 2150};

template <size_t N>
bool in_list(const u16 (&list)[N], u16 item) {
    for (u16 v : list) {
        if (v == item) return true;
    }
    return false;
}

// Every shakable tree is one of the axe's cuttable trees.
bool shakable(u16 item) { return Player_actor_is_cuttable_tree(item) != 0; }

bool unit_of(const xyz_t& pos, s32* ux, s32* uz) { return mFI_Wpos2UtNum(ux, uz, pos) != 0; }

// The tree may be given by any point of its unit, since it is moved to the unit's centre first.
// The hit is compared exactly and without height, so it matches only if it already is that centre.
bool centre_matches(const xyz_t& hit, const xyz_t& tree) {
    xyz_t centre;
    if (!mFI_Wpos2UtCenterWpos(&centre, tree)) return false;
    return hit.x == centre.x && hit.z == centre.z;
}

}  // namespace

// Looks through the eight units round the player's own for the shakable tree he faces best and
// returns its item, or 0 for none. Without a tree, pos is the player's own position and the unit
// numbers are -1.
u16 Player_actor_check_fg_little_shake_tree(Player_actor* player, s32* ux, s32* uz, xyz_t* pos) {
    const xyz_t me = player->actor.world.position;
    *ux = *uz = -1;
    *pos = me;
    xyz_t centre;
    if (!mFI_Wpos2UtCenterWpos(&centre, me)) return 0;
    static const f32 kOffsets[8][2] = {{-40, -40}, {0, -40}, {40, -40}, {-40, 0},
                                       {40, 0},    {-40, 40}, {0, 40},  {40, 40}};
    const s16 facing = player->actor.shape_info.rot.y;
    // 8192 is an eighth of the 65536 steps in a full turn, so a tree must lie less than 45 degrees
    // off the facing. On equal angles the tree found first stays.
    s32 best_diff = 8192;
    u16 best = 0;
    for (const auto& o : kOffsets) {
        xyz_t c = {centre.x + o[0], 0.0f, centre.z + o[1]};
        const u16* unit = mFI_GetUnitFG(c);
        if (unit == nullptr || !shakable(*unit)) continue;
        // The height is filled in after the unit lookup, because a tree more than 10 above or
        // below the player does not count.
        c.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(c, 0.0f);
        if (std::abs(c.y - me.y) > 10.0f) continue;
        const f32 dx = c.x - me.x, dz = c.z - me.z;
        // 1600 is 40 squared, one unit. From the exact centre of a unit even the straight
        // neighbours are 40 away and fail; 10 nearer to one gives 30, and 900 passes.
        if (dx * dx + dz * dz >= 1600.0f) continue;
        // The cast to s16 wraps the difference to the short way round: 32000 against a facing of
        // -32000 gives 64000, which becomes -1536, a gap of 1536.
        const s32 diff = std::abs(static_cast<s32>(static_cast<s16>(atans_table(dz, dx) - facing)));
        if (diff < best_diff) {
            best_diff = diff;
            best = *unit;
            *pos = c;
        }
    }
    // If the position has no unit the item is still returned, but with -1 for both numbers, which
    // the callers or the table check then refuse.
    if (best != 0 && !unit_of(*pos, ux, uz)) *ux = *uz = -1;
    return best;
}

u16 Player_actor_Get_shake_tree_position_and_itemNo(Player_actor* player, xyz_t* pos) {
    s32 ux, uz;
    return Player_actor_check_fg_little_shake_tree(player, &ux, &uz, pos);
}

// Tells whether a tree may be shaken now. A little shake is refused as long as the tree has an
// entry at all, even one whose timer has run out, which is what limits it to one per touch. A big
// shake is refused only while the timer is above the threshold. Negative units are turned away
// first, as they mark free entries.
s32 Player_actor_Check_able_shake_tree_table(Player_actor* player, s32 ux, s32 uz, s32 little, f32 threshold) {
    if (ux < 0 || uz < 0) return 0;
    for (const auto& t : player->shake_tree_table) {
        if (t.unit_x != ux || t.unit_z != uz) continue;
        if (little || t.shake_timer > threshold) return 0;
    }
    return 1;
}

// Enters the shake in the table and starts its effect together, returning 1. When the tree is
// refused or all entries are taken it returns 0 and no effect starts.
s32 Player_actor_Set_shake_tree_table(Player_actor* player, Game_play* play, u16 item, s32 ux, s32 uz, s32 little) {
    if (!Player_actor_Check_able_shake_tree_table(player, ux, uz, little, 0.0f)) return 0;
    // A big shake takes over the entry a little shake left for the same tree; with a second entry
    // the one tree would use up two places.
    if (!little) {
        for (auto& t : player->shake_tree_table) {
            if (t.unit_x == ux && t.unit_z == uz) {
                Player_actor_Set_EffectBgTree(play, item, 4, ux, uz);
                t.shake_timer = kBigTime;
                t.little = 0;
                return 1;
            }
        }
    }
    for (auto& t : player->shake_tree_table) {
        if (t.unit_x >= 0 && t.unit_z >= 0) continue;
        t.unit_x = ux;
        t.unit_z = uz;
        t.shake_timer = little ? kLittleTime : kBigTime;
        t.little = little ? 1 : 0;
        Player_actor_Set_EffectBgTree(play, item, little ? 3 : 4, ux, uz);
        return 1;
    }
    return 0;
}

void Player_actor_check_little_shake_tree(Player_actor* player, Game_play* play) {
    s32 touch_x = -1, touch_z = -1;
    // 90 is the state set up by Player_actor_setup_main_Shake_tree. During it the gripped tree
    // counts as touched, so its entry is kept and no little shake is started.
    if (player->main_index == 90) {
        touch_x = player->main_data.shake_tree.req.ut_x;
        touch_z = player->main_data.shake_tree.req.ut_z;
    } else {
        xyz_t pos;
        const u16 tree = Player_actor_check_fg_little_shake_tree(player, &touch_x, &touch_z, &pos);
        if (tree != 0 && Player_actor_Set_shake_tree_table(player, play, tree, touch_x, touch_z, 1) &&
            !in_list(kStage1, tree)) {
            Player_actor_sound_tree_touch(&pos);
        }
    }
    // An entry is given back only when its timer has run out and its tree is no longer touched.
    // Stepping away and back before that does not shake the tree again. An entry made just above
    // still has its full timer and stays.
    for (auto& t : player->shake_tree_table) {
        if (t.shake_timer > 0.0f || t.unit_x < 0 || t.unit_z < 0) continue;
        if (t.unit_x == touch_x && t.unit_z == touch_z) continue;
        t.unit_x = t.unit_z = -1;
    }
}

void Player_actor_check_shake_tree_timer(Player_actor* player) {
    for (auto& t : player->shake_tree_table) {
        if (t.shake_timer > 0.0f) {
            t.shake_timer -= 1.0f;
            if (t.shake_timer < 0.0f) t.shake_timer = 0.0f;
        }
    }
}

// The frame's tree step: the little shake, then the timers.
void Player_actor_Check_tree_shake(Player_actor* player, Game_play* play) {
    // A little shake entered in this call is counted down at once, from 16 to 15. It reaches 0 in
    // the 16th call, and the 17th can free the entry.
    Player_actor_check_little_shake_tree(player, play);
    Player_actor_check_shake_tree_timer(player);
}

// Asks for the big shake when the button is pressed with a tree ahead, and returns whether the
// request was taken.
s32 Player_actor_CheckAndRequest_main_shake_tree_all(Player_actor* player, Game_play* play) {
    if (!Player_actor_CheckController_forShake_tree(play)) return 0;
    s32 ux, uz;
    xyz_t pos;
    const u16 tree = Player_actor_check_fg_little_shake_tree(player, &ux, &uz, &pos);
    if (tree == 0 || ux < 0 || uz < 0) return 0;
    // With 16 as threshold a running little shake, which starts at 16, does not hold the request
    // back. A big shake does until its 84 have fallen to 16, 68 calls later. start_big_shake tests
    // again with a threshold of 0.
    if (!Player_actor_Check_able_shake_tree_table(player, ux, uz, 0, 16.0f)) return 0;
    return Player_actor_request_main_shake_tree_all(play, &pos, tree, ux, uz, 5);
}

// Finds the entry of the tree in the unit of pos, counting only those still running. An entry
// merely held because the player is still touching the tree gives -1.
s32 Player_actor_Get_tree_shaken_table_index(Player_actor* player, const xyz_t* pos) {
    s32 ux, uz;
    if (!unit_of(*pos, &ux, &uz)) return -1;
    for (s32 i = 0; i < 3; i++) {
        const auto& t = player->shake_tree_table[i];
        if (t.shake_timer > 0.0f && t.unit_x == ux && t.unit_z == uz) return i;
    }
    return -1;
}

// A scoop striking the tree counts as a little shake, as an axe does for the big one below. The
// hit position is read only if the check reports a hit.
s32 Player_actor_Check_tree_shaken_little(Player_actor* player, const xyz_t* pos) {
    const s32 i = Player_actor_Get_tree_shaken_table_index(player, pos);
    if (i >= 0 && player->shake_tree_table[i].little) return 1;
    xyz_t hit;
    return Player_actor_Check_HitScoop(player, &hit) && centre_matches(hit, *pos) ? 1 : 0;
}

s32 Player_actor_Check_tree_shaken_big(Player_actor* player, const xyz_t* pos) {
    const s32 i = Player_actor_Get_tree_shaken_table_index(player, pos);
    if (i >= 0 && !player->shake_tree_table[i].little) return 1;
    xyz_t hit;
    return Player_actor_Check_HitAxe(player, &hit) && centre_matches(hit, *pos) ? 1 : 0;
}

s32 Player_actor_Check_tree_shaken(Player_actor* player, const xyz_t* pos) {
    return Player_actor_Check_tree_shaken_little(player, pos) || Player_actor_Check_tree_shaken_big(player, pos) ? 1
                                                                                                                : 0;
}

void Player_actor_Set_EffectBgTree(Game_play* play, u16 item, s32 mode, s32 ux, s32 uz) {
    xyz_t centre;
    if (!mFI_UtNum2CenterWpos(&centre, ux, uz)) return;
    centre.y = mCoBG_UtNum2UtCenterY_Keep(ux, uz);
    const s32 type = FGTreeType_check(item);
    s32 variant;
    // These two items bypass the table and choose between two variants by type alone.
    if (item == 96 || item == 130) {
        variant = type == 2 ? 12 : 3;
    } else {
        static const s32 kVariant[4][4] = {{-1, 4, 8, 13}, {0, 5, 9, 14}, {1, 6, 10, 15}, {2, 7, 11, 16}};
        // Item 2055 is in kStage2, so the stage is 1; with type 1 the variant is 5. The type is
        // used directly as a column and must lie between 0 and 3.
        const s32 stage = in_list(kStage1, item) ? 0 : in_list(kStage2, item) ? 1 : in_list(kStage3, item) ? 2 : 3;
        variant = kVariant[stage][type];
    }
    auto maker = reinterpret_cast<Make_EffectBG_proc>(CLIP(CLIP_BG_EFFECT));
    if (maker != nullptr) maker(play, mode, variant, &centre);
}

// Tries to let the bee out and reports whether it came. The clip function does more than answer:
// start_big_shake calls it for the other trees and ignores the position.
s32 Player_actor_Check_BirthBee_common(Player_actor* player, u16 item, s32 ux, s32 uz, s16* yaw) {
    bIT_clip* clip = bIT_get_clip();
    if (clip == nullptr || clip->tree_fruit_drop == nullptr || ux < 0 || uz < 0) return 0;
    if (item != 94 && item != 122 && item != 129) return 0;
    // The position starts negative, so a drop that the clip leaves unset is read as no bee.
    xyz_t drop = {-1.0f, -1.0f, -1.0f};
    clip->tree_fruit_drop(item, ux, uz, &drop);
    if (drop.x < 0.0f || drop.z < 0.0f) return 0;
    if (yaw != nullptr) {
        // If the drop is right on the player there is no direction to compute, and the present
        // facing is used. The yaw is written only on success.
        const xyz_t& me = player->actor.world.position;
        *yaw = drop.x == me.x && drop.z == me.z ? player->actor.shape_info.rot.y
                                                : atans_table(drop.z - me.z, drop.x - me.x);
    }
    return 1;
}

// ---- Shake_tree: the player grips the tree ahead and shakes it ---------------------------
s32 Player_actor_request_main_shake_tree_all(Game_play* play, const xyz_t* pos, u16 item, s32 ux, s32 uz,
                                             s32 priority) {
    // Tested before the request data is cleared, so that a refused request does not wipe out one
    // already filed.
    if (!Player_actor_check_request_main_able(play, 90, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    Player_request_shake_tree& r = player->request.data.shake_tree;
    r.tree_pos = *pos;
    r.item = item;
    r.ut_x = ux;
    r.ut_z = uz;
    Player_actor_request_main_index(play, 90, priority);
    return 1;
}

void Player_actor_setup_main_Shake_tree(Player_actor* player, Game_play* play) {
    const Player_request_shake_tree r = player->request.data.shake_tree;
    player->main_data.shake_tree = {};
    // The request is kept in the state's own data because the shock or walk requests made during
    // the shake reuse the shared request buffer.
    player->main_data.shake_tree.req = r;
    s32 part_anime = 96, part_table = 0;
    Player_actor_SetupItem_Base1(player, 96, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base2(player, play, 96, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP,
                                     part_table);
    Player_actor_setup_main_Base(player, play);
    mISL_SetNowPlayerAction(8);
}

namespace {
void start_big_shake(Player_actor* player, Game_play* play) {
    Player_main_shake_tree& d = player->main_data.shake_tree;
    const Player_request_shake_tree& r = d.req;
    if (!shakable(r.item) || r.ut_x < 0 || r.ut_z < 0) return;
    // If the tree cannot be entered, sound, vibration and drop are left out as well, while the
    // animation plays on.
    if (!Player_actor_Set_shake_tree_table(player, play, r.item, r.ut_x, r.ut_z, 0)) return;
    Player_actor_sound_tree_yurasu(&r.tree_pos);
    Player_actor_set_viblation_Shake_tree();
    bIT_clip* clip = bIT_get_clip();
    if (clip == nullptr || clip->tree_fruit_drop == nullptr) return;
    if (r.item == 94 || r.item == 122 || r.item == 129) {
        // The bee is not released here. The main step tries up to five times, first in this very
        // frame, and gives up when the count reaches 0.
        if (mPlib_able_birth_bee()) d.bee_timer = 5;
    } else {
        xyz_t ignored;
        clip->tree_fruit_drop(r.item, r.ut_x, r.ut_z, &ignored);
    }
}
}  // namespace

void Player_actor_main_Shake_tree(Player_actor* player, Game_play* play) {
    Player_main_shake_tree& d = player->main_data.shake_tree;
    Actor& a = player->actor;
    // Standing exactly on the target would leave no direction to turn to.
    if (d.req.tree_pos.x != a.world.position.x || d.req.tree_pos.z != a.world.position.z) {
        const s16 to = atans_table(d.req.tree_pos.z - a.world.position.z, d.req.tree_pos.x - a.world.position.x);
        add_calc_short_angle2(&a.shape_info.rot.y, to, 0.2928932f, 2500, 50);
        a.world.angle.y = a.shape_info.rot.y;
    }
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    const cKF_FrameControl* fc = &player->body_skeleton.frame_ctrl;
    // The marks are tested only when the animation has moved, so a frame that stands still cannot
    // set them off twice.
    if (fc->current != before) {
        if (Player_actor_Check_AnimationFrame(fc, 10.0f)) start_big_shake(player, play);
        if (Player_actor_Check_AnimationFrame(fc, 18.0f) && d.bee_out) mBGMPsComp_make_ps_quiet(0);
    }
    if (d.bee_timer > 0) {
        if (Player_actor_Check_BirthBee_common(player, d.req.item, d.req.ut_x, d.req.ut_z, &d.bee_angle)) {
            d.bee_timer = 0;
            d.bee_out = 1;
        } else {
            d.bee_timer--;
        }
    }
    Player_actor_recover_lean_angle(player);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    if (end) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    } else if (d.bee_out) {
        // A released bee leads to the shock instead of walking off, asked for each frame from 30
        // on. The quiet flag is 0 because the music was already handled at frame 18.
        if (fc->current >= 30.0f) Player_actor_request_main_shock_all(play, d.bee_angle, 1, 0, 21, 24.0f);
    } else if (Player_actor_Check_AnimationFrame(fc, 29.5f)) {
        // The shake was asked for with priority 5 and walking with 1; the priority is settled
        // here, just before frame 30, from which the stick may break off the animation.
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_Set_status_for_bee(player, 1);
    } else if (fc->current >= 30.0f && (Player_actor_GetController_move_percentX() != 0.0f ||
                                        Player_actor_GetController_move_percentY() != 0.0f)) {
        Player_actor_request_main_walk_all(play, nullptr, -5.0f, 0, 1);
    }
}
