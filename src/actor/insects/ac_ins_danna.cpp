// The danna (kind 28) in its four habitats: on a flower it sits, turns and
// crawls about its spot; on a tree trunk or on an item lying on the ground
// it sits and sways; under a tree it waddles about its unit's centre.
// Disturbed it flies off and fades out; it never settles again.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

namespace {

// Seats the danna in the habitat given by actor->arg, keeps it busy there and sends it off once
// startled. aIGK_actor_init saves arg in s32_work2, which check_patience reads to choose its extra
// tests, and starts that habitat's waiting state. WAIT and MOVE then alternate, with TURN between
// them under a tree, and each of these handlers returns as soon as startled has switched to AVOID.
// AVOID has no way back to a waiting state. The net, or a lifetime that ends before ESCAPE is set,
// leads to LET_ESCAPE, which shares the flight handler.
enum {
    aIGK_ACT_AVOID = 0,
    aIGK_ACT_LET_ESCAPE = 1,
    aIGK_ACT_WAIT_ON_FLOWER = 2,
    aIGK_ACT_MOVE_ON_FLOWER = 3,
    aIGK_ACT_WAIT_ON_TREE = 4,
    aIGK_ACT_MOVE_ON_TREE = 5,
    aIGK_ACT_WAIT_ON_ITEM = 6,
    aIGK_ACT_MOVE_ON_ITEM = 7,
    aIGK_ACT_WAIT_UNDER_TREE = 8,
    aIGK_ACT_MOVE_UNDER_TREE = 9,
    aIGK_ACT_TURN_UNDER_TREE = 10,
};

// The same numbers arrive in actor->arg and are kept in s32_work2. They overlap with the aIGK_ACT
// values, so the two sets must not be mixed.
enum { kOnFlower = 2, kOnTrunk = 3, kOnItem = 4, kUnderTree = 5 };

constexpr f32 init_posY[2] = {35.0f, 30.0f};
constexpr f32 init_posZ[2] = {-2.0f, 8.0f};
// Yaw back towards the spot, indexed by the side bits of move_on_flower: 1 low x, 2 high x, 4 low
// z, 8 high z. Low x with low z is 5 and gives 8192, halfway between +x (16384) and +z (0).
// Opposite sides cannot be set together, so entries such as 3 and 7 are fillers.
constexpr s16 ref_angl[16] = {0, 16384, -16384, 0, 0, 8192, -8192, 0, static_cast<s16>(0x8000), 24576, -24576,
                              0, 0, 0,     0,      0};
constexpr s16 add_angl[2] = {2048, -2048};
constexpr f32 base_angl[2] = {-4096.0f, 4096.0f};

bool item_for_danna(u16 item) { return (item >= 0x250E && item <= 0x2510) || item == 0x2F03; }
bool tall_trunk(u16 item) { return item == 0x0078 || item == 0x0079 || item == 0x0082 || item == 0x0861; }
bool flower(u16 item) { return (item >= 0x083C && item <= 0x084D) || item == 0x0092; }

s32 habitat(const Insect_actor* insect) { return insect->s32_work2; }

// The item of its home unit, looked up afresh: the item layer may have been
// swapped since the danna settled.
const u16* home_item(const Insect_actor* insect) { return mFI_GetUnitFG(insect->actor.home.position); }

bool check_patience(Insect_actor* insect, Game_play* play) {
    const Actor* a = &insect->actor;
    const xyz_t& at = a->world.position;
    const Actor* player = get_player_actor_withoutCheck(play);
    bool near = false;
    if (habitat(insect) == kOnTrunk) {
        if (mPlib_Check_tree_shaken(&at)) near = true;
        if (mPlib_Check_VibUnit_OneFrame(&at) && player != nullptr &&
            search_position_distanceXZ(&at, &player->world.position) < 150.0f) {
            near = true;
        }
    }
    if (aINSP_ball_near(insect, 3600.0f)) near = true;
    xyz_t p;
    // The net counts within 70 and the shovel within 30, both squared here. A net that already
    // holds the danna is left out.
    if (mPlib_Check_StopNet(&p) && !aINSP_in_net(insect) && aINSP_dist_xz_sq(p, at) < 4900.0f) near = true;
    if (mPlib_Check_DigScoop(&p) && aINSP_dist_xz_sq(p, at) < 900.0f) near = true;
    if (habitat(insect) == kOnItem) {
        const u16* item = home_item(insect);
        // A failed lookup counts as a scare here, whereas on a flower it leaves the danna seated.
        if (item == nullptr || !item_for_danna(*item)) near = true;
    }
    if (habitat(insect) == kUnderTree && player != nullptr &&
        search_position_distanceXZ(&at, &player->world.position) < 100.0f) {
        near = true;
    }
    if (habitat(insect) == kOnFlower) {
        const u16* item = home_item(insect);
        if (item != nullptr && !flower(*item)) near = true;
    }
    if (near) insect->patience = 100.0f;
    return insect->patience >= 90.0f;
}

// A negative bg_type keeps the present one. The trunk and item states use that, so a value of 0
// can last until avoid sees the danna leave its home unit.
bool startled(Insect_actor* insect, Game_play* play, s32 bg_type) {
    if (!check_patience(insect, play)) return false;
    if (bg_type >= 0) insect->bg_type = bg_type;
    aIGK_setupAction(insect, aIGK_ACT_AVOID, play);
    return true;
}

// Positive gravity and max_fall_speed carry the danna upwards. rot.x returns to 0 because the
// trunk pose, and some item poses, leave it tilted.
void flight_start(Insect_actor* insect) {
    Actor* a = &insect->actor;
    a->shape_info.shadow_on = 1;
    a->speed = 4.0f;
    a->max_fall_speed = 12.0f;
    a->gravity = 0.06f;
    a->shape_info.rot.x = 0;
    a->velocity.y = 0.0f;
    insect->life_time = 0;
    insect->alpha_time = 80;
}

void avoid_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    flight_start(insect);
    s16 heading = a->world.angle.y;
    if (habitat(insect) == kUnderTree) {
        if (const Actor* player = get_player_actor_withoutCheck(play); player != nullptr) {
            // The heading is for a point 40 to the side of the player, not away from the player,
            // so the danna flies close past.
            xyz_t beside = player->world.position;
            beside.x += 40.0f;
            heading = search_position_angleY(&a->world.position, &beside);
        }
        insect->insect_flags |= aINS_FLAG_ESCAPE;
    } else {
        const f32 r = fqrand();
        // Two bands that leave out the middle: r 0 gives -12288, r just below 0.5 about -4096, r
        // 0.5 gives 4096 and r near 1 about 12288. The yaw is thus 22.5 to 67.5 degrees to either
        // side of 0.
        heading = static_cast<s16>(static_cast<s32>(base_angl[r >= 0.5f ? 1 : 0] + 16384.0f * r - 8192.0f));
    }
    a->world.angle.y = heading;
    a->shape_info.rot.y = heading;
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
}

void let_escape_init(Insect_actor* insect, Game_play* play) {
    flight_start(insect);
    aINSP_face_away_with_player(insect, play);
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE;
}

void avoid(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    // The climb gathers pace by a tenth per call until the cap of 12.
    a->gravity *= 1.1f;
    if (a->gravity > 12.0f) a->gravity = 12.0f;
    sAdo_OngenPos(aINSP_sound_key(insect), 38, &a->world.position);
    insect->anime_frame += 0.5f;
    if (insect->anime_frame >= 2.0f) insect->anime_frame -= 2.0f;
    if (insect->bg_type == 0) {
        s32 hx = -1, hz = -1, nx = -1, nz = -1;
        mFI_Wpos2UtNum(&hx, &hz, a->home.position);
        mFI_Wpos2UtNum(&nx, &nz, a->world.position);
        if (hx != nx || hz != nz) insect->bg_type = 1;
    }
}

// The timer s32_work0 is left alone, because move_on_flower sets it before switching: 10 after an
// edge, 180 to 359 for a real rest.
void stand_still(Insect_actor* insect, Game_play*) {
    insect->actor.speed = 0.0f;
    insect->speed_step = 0.0f;
    insect->target_speed = 0.0f;
}

void wait_on_flower(Insect_actor* insect, Game_play* play) {
    if (startled(insect, play, 1)) return;
    Actor* a = &insect->actor;
    insect->s32_work0--;
    // A timer that starts at 0 ends at once rather than running down the
    // whole range.
    if (insect->s32_work0 <= 0) {
        aIGK_setupAction(insect, aIGK_ACT_MOVE_ON_FLOWER, play);
        return;
    }
    chase_angle(&a->world.angle.y, static_cast<s16>(insect->s32_work3), 1536);
    a->shape_info.rot.y = a->world.angle.y;
}

void move_on_flower_init(Insect_actor* insect, Game_play*) {
    // A nonzero count belongs to a crawl cut short at an edge, which goes on with what is left. A
    // fresh crawl lasts 180 to 599 calls.
    if (insect->s32_work5 == 0) insect->s32_work5 = static_cast<s32>(2.0f * (90.0f + 210.0f * fqrand()));
    insect->target_speed = 0.4f;
    insect->speed_step = 0.1f;
}

void move_on_flower(Insect_actor* insect, Game_play* play) {
    if (startled(insect, play, 1)) return;
    Actor* a = &insect->actor;
    insect->s32_work5--;
    if (insect->s32_work5 <= 0) {
        sAdo_OngenPos(aINSP_sound_key(insect), 168, &a->world.position);
        insect->s32_work0 = static_cast<s32>(2.0f * (90.0f + 90.0f * fqrand()));
        aIGK_setupAction(insect, aIGK_ACT_WAIT_ON_FLOWER, play);
        return;
    }
    s32 crossed = 0;
    const xyz_t& home = a->home.position;
    if (a->world.position.x <= home.x - 15.0f) {
        // Put back to 14, one inside the limit of 15, so the next crawl does not begin by meeting
        // the same edge.
        a->world.position.x = home.x - 14.0f;
        crossed |= 1;
    } else if (a->world.position.x >= home.x + 15.0f) {
        a->world.position.x = home.x + 14.0f;
        crossed |= 2;
    }
    if (a->world.position.z <= home.z - 15.0f) {
        a->world.position.z = home.z - 14.0f;
        crossed |= 4;
    } else if (a->world.position.z >= home.z + 15.0f) {
        a->world.position.z = home.z + 14.0f;
        crossed |= 8;
    }
    if (crossed != 0) {
        insect->s32_work3 = ref_angl[crossed];
        insect->s32_work0 = 10;
        aIGK_setupAction(insect, aIGK_ACT_WAIT_ON_FLOWER, play);
        return;
    }
    // Once the heading is reached, a new one is drawn up to 90 degrees to either side of it.
    if (chase_angle(&a->world.angle.y, static_cast<s16>(insect->s32_work3), 1536)) {
        insect->s32_work3 = static_cast<s16>(a->world.angle.y + static_cast<s32>(2.0f * (fqrand() - 0.5f) * 16384.0f));
    }
    a->shape_info.rot.y = a->world.angle.y;
}

void wait_on_tree_init(Insect_actor* insect, Game_play*) {
    insect->s32_work0 = static_cast<s32>(2.0f * (10.0f + 10.0f * fqrand()));
}

void wait_on_tree(Insect_actor* insect, Game_play* play) {
    if (startled(insect, play, -1)) return;
    insect->s32_work0--;
    // This + 1 and the - 1 in move_on_tree serve trunk and item alike, so each WAIT must stay
    // directly before its MOVE in the enum.
    if (insect->s32_work0 <= 0) aIGK_setupAction(insect, insect->action + 1, play);
}

void move_on_tree_init(Insect_actor* insect, Game_play*) {
    // 32000 and -32000 lie 768 to either side of 0x8000, the yaw given on a trunk. At 128 a call
    // the 1536 between them takes 12 calls, so there the danna sways across and then holds still
    // for the rest of the 30.
    insect->s32_work3 = 32000;
    insect->s32_work4 = static_cast<s32>(2.0f * fqrand()) + 3;
    insect->s32_work5 = 30;
}

void move_on_tree(Insect_actor* insect, Game_play* play) {
    if (startled(insect, play, -1)) return;
    chase_angle(&insect->actor.shape_info.rot.y, static_cast<s16>(insect->s32_work3), 128);
    insect->s32_work5--;
    if (insect->s32_work5 > 0) return;
    // With a count of 3 or 4 and 30 calls to each swing, the swaying lasts 90 or 120 calls.
    insect->s32_work4--;
    if (insect->s32_work4 <= 0) {
        aIGK_setupAction(insect, insect->action - 1, play);
        return;
    }
    insect->s32_work3 = -insect->s32_work3;
    insect->s32_work5 = 30;
}

void wait_under_tree_init(Insect_actor* insect, Game_play*) {
    insect->actor.speed = 0.0f;
    insect->s32_work5 = static_cast<s32>(120.0f + 120.0f * fqrand());
}

void wait_under_tree(Insect_actor* insect, Game_play* play) {
    if (startled(insect, play, 1)) return;
    insect->s32_work5--;
    if (insect->s32_work5 <= 0) aIGK_setupAction(insect, aIGK_ACT_TURN_UNDER_TREE, play);
}

void move_under_tree_init(Insect_actor* insect, Game_play*) { insect->actor.speed = 2.0f; }

void move_under_tree(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    sAdo_OngenPos(aINSP_sound_key(insect), 168, &a->world.position);
    if (startled(insect, play, 1)) return;
    const xyz_t centre = {insect->f32_work0, 0.0f, insect->f32_work1};
    // Beyond 15 from the centre it goes back to its position of the last frame. Left outside, it
    // would end its next walk on the first call.
    if (aINSP_dist_xz_sq(a->world.position, centre) >= 225.0f) {
        a->world.position = a->last_world_pos;
        aIGK_setupAction(insect, aIGK_ACT_WAIT_UNDER_TREE, play);
        return;
    }
    // The drawn yaw rocks by 11.25 degrees and changes side every 4 frames. world.angle.y is left
    // alone, so the path stays straight.
    a->shape_info.rot.y = static_cast<s16>(a->world.angle.y + add_angl[(play->game.frame_counter >> 2) & 1]);
}

void turn_under_tree_init(Insect_actor* insect, Game_play*) {
    const Actor* a = &insect->actor;
    // The goal is the unit's centre plus up to 22.5 degrees, so the walks cross the unit on
    // varying lines.
    const s16 to_centre = atans_table(insect->f32_work1 - a->world.position.z, insect->f32_work0 - a->world.position.x);
    insect->s32_work3 = static_cast<s16>(to_centre + static_cast<s32>(4096.0f * fqrand()));
}

void turn_under_tree(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    sAdo_OngenPos(aINSP_sound_key(insect), 168, &a->world.position);
    if (startled(insect, play, 1)) return;
    const bool there = chase_angle(&a->world.angle.y, static_cast<s16>(insect->s32_work3), 1536) != 0;
    a->shape_info.rot.y = static_cast<s16>(a->world.angle.y + add_angl[(play->game.frame_counter >> 3) & 1]);
    if (there) aIGK_setupAction(insect, aIGK_ACT_MOVE_UNDER_TREE, play);
}

// Both flights share avoid, and the item states share the handlers of the trunk states. What sets
// the two flights apart is their init.
constexpr aINS_action_proc act_proc[11] = {avoid,         avoid,        wait_on_flower, move_on_flower,
                                          wait_on_tree,  move_on_tree, wait_on_tree,   move_on_tree,
                                          wait_under_tree, move_under_tree, turn_under_tree};
constexpr aINS_action_proc init_proc[11] = {avoid_init,           let_escape_init,      stand_still,
                                           move_on_flower_init,  wait_on_tree_init,    move_on_tree_init,
                                           wait_on_tree_init,    move_on_tree_init,    wait_under_tree_init,
                                           move_under_tree_init, turn_under_tree_init};

}  // namespace

void aIGK_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aIGK_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    insect->item = static_cast<s16>(aINS_ITEM_BASE + 28);
    actor->move = aIGK_actor_move;
    insect->bg_range = 6.0f;
    const s32 where = actor->arg;
    xyz_t& pos = actor->world.position;
    // Call this once the position is final, since home copies it, and before aIGK_setupAction,
    // since the states read home and the habitat. arg is cleared after its value has been saved.
    auto settle = [&]() {
        actor->home.position = pos;
        insect->s32_work2 = where;
        actor->arg = 0;
    };
    switch (where) {
    case kOnFlower:
        insect->bg_type = 2;
        pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos(pos, -19.0f) + 6.0f;
        settle();
        actor->shape_info.shadow_on = 0;
        aIGK_setupAction(insect, aIGK_ACT_WAIT_ON_FLOWER, play);
        return;
    case kOnTrunk: {
        const u16* item = mFI_GetUnitFG(pos);
        const s32 tall = item != nullptr && tall_trunk(*item) ? 1 : 0;
        // The height is read before z is shifted, so it belongs to the spot the danna was given.
        pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, 0.0f) + init_posY[tall];
        pos.z += init_posZ[tall];
        settle();
        actor->shape_info.shadow_on = 0;
        actor->shape_info.rot.y = static_cast<s16>(0x8000);
        // A quarter turn sets the danna upright along the trunk.
        actor->shape_info.rot.x = 0x4000;
        aIGK_setupAction(insect, aIGK_ACT_WAIT_ON_TREE, play);
        return;
    }
    case kOnItem:
        pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, 0.0f) + 2.0f + 5.0f;
        settle();
        actor->shape_info.shadow_on = 0;
        // home_item looks at home.position, so this test has to follow settle. Removal returns
        // before a state is chosen.
        if (home_item(insect) == nullptr) {
            insect->insect_flags |= aINS_FLAG_REMOVE;
            return;
        }
        actor->shape_info.rot.y = static_cast<s16>(static_cast<s32>(65536.0f * fqrand()));
        if (!mFI_Wpos2DepositGet(actor->home.position)) actor->shape_info.rot.x = 8192;
        aIGK_setupAction(insect, aIGK_ACT_WAIT_ON_ITEM, play);
        return;
    case kUnderTree: {
        insect->bg_type = 2;
        pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, 0.0f);
        settle();
        xyz_t centre = pos;
        // A failed call may have written to centre, so the danna's own position is put back in
        // that case.
        if (!mFI_Wpos2UtCenterWpos(&centre, pos)) centre = pos;
        insect->f32_work0 = centre.x;
        insect->f32_work1 = centre.z;
        aIGK_setupAction(insect, aIGK_ACT_WAIT_UNDER_TREE, play);
        return;
    }
    // Any other arg skips settle and flies off at once.
    default: aIGK_setupAction(insect, aIGK_ACT_LET_ESCAPE, play); return;
    }
}

void aIGK_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    // ESCAPE marks a flight that is already the last one, and the end of the lifetime must not
    // restart it on each call.
    const bool life_over =
        (insect->insect_flags & aINS_FLAG_LIFE_OVER) != 0 && (insect->insect_flags & aINS_FLAG_ESCAPE) == 0;
    if (aINSP_in_net(insect) || life_over) {
        aIGK_setupAction(insect, aIGK_ACT_LET_ESCAPE, play);
        return;
    }
    insect->action_proc(insect, play);
}
