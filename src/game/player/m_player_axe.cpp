// Before an axe stroke the player decides what it will hit: a tree (the
// stroke cuts), something hard (the blade bounces) or nothing (an air
// swing), and how much the stroke wears the axe. Also the umbrella, fan and
// cracker buttons and the stroke's effect.
#include "m_player.h"
#include "m_player_lib.h"

#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstdlib>

namespace {
// The table is scanned from front to back, so its order does not affect the answer. An id found
// here turns a stroke into a cut instead of a bounce.
constexpr u16 kTrees[] = {
    2049, 2054, 2062, 2070, 2078, 2086, 2094, 2099, 2104, 2128, 2133, 2142, 2148,  // stage 1
    2050, 2055, 2063, 2071, 2079, 2087, 2095, 2100, 2105, 2129, 2134, 2143, 2149,  // stage 2
    2051, 2056, 2064, 2072, 2080, 2088, 2096, 2101, 2106, 2130, 2135, 2144, 2150,  // stage 3
    2052, 2060, 2068, 2076, 2084, 2092, 2097, 2102, 2107, 2131, 2139, 2145, 2151, 2152,  // grown
    2057, 2065, 2073, 2081, 2089, 2136, 2058, 2066, 2074, 2082, 2090, 2137,
    2059, 2067, 2075, 2083, 2091, 2138, 94, 95, 96, 97, 105, 120, 121, 122, 127, 128, 129, 130,
};
// The position in this table is the wear stage. Player_actor_Culc_damage_axe moves a worn axe on
// to the next entry, so the order must be kept.
constexpr u16 kAxes[8] = {0x2201, 0x223D, 0x223E, 0x223F, 0x2240, 0x2241, 0x2242, 0x2243};

// One neighbouring ground unit as seen from the player. A marked unit holds a tree or hard object
// that is near enough, level enough and far enough to the front to be struck.
struct Probe {
    xyz_t centre;
    bool exists;
    f32 dist;
    s32 angle;
    u16 item;
    bool marked;
    bool preferred;
};
}  // namespace

s32 Player_actor_is_cuttable_tree(u16 item) {
    for (u16 t : kTrees) {
        if (t == item) return 1;
    }
    return 0;
}

s32 Player_actor_is_hard_object(u16 item) {
    return (item >= 99 && item <= 103) || (item >= 106 && item <= 111) || (item >= 131 && item <= 140) ? 1 : 0;
}

// Returns 0 for an air swing, 1 for a bounce and 2 for a cut. The blade's own collision is asked
// first, then the objects on the units around the player, and last a rise in the ground.
s32 Player_actor_Check_axe_after(Player_actor* player, xyz_t* target, u16* item, Actor** hit) {
    *item = 0;
    *hit = nullptr;
    const Actor& a = player->actor;
    if (Player_actor_Check_OBJtoLine_forItem_axe(player)) {
        Actor* other = player->item_tris[0].base.hit_actor;
        // Where the blade met it: the player turns to it and the bounce sounds there.
        *target = player->item_tris_elem[0].attribute.hit_pos;
        *hit = other;
        // A moving actor with id 9 does not settle the stroke, so the search goes on to the ground
        // units. A collision that names no actor still bounces.
        if (other == nullptr || other->id != 9 || other->speed == 0.0f) return 1;
    }
    const f32 x = a.world.position.x, z = a.world.position.z;
    // The cast drops the fraction, which gives the edge of a 40-wide unit: x = 100 becomes 2 * 40
    // = 80. If x equals gx, the player stands exactly on an edge.
    const f32 gx = static_cast<f32>(static_cast<s32>(x / 40.0f)) * 40.0f;
    const f32 gz = static_cast<f32>(static_cast<s32>(z / 40.0f)) * 40.0f;
    if (x == gx && z == gz) return 0;
    struct Point {
        f32 x, z;
        bool preferred;
    };
    Point points[8];
    s32 count = 0;
    // Strictly inside a unit, all eight neighbours are probed. Their order here matters, because
    // kPreferredOrder picks the four side neighbours by index.
    if (x != gx && z != gz) {
        const Point all[8] = {{x - 40, z - 40, false}, {x, z - 40, true},      {x + 40, z - 40, false},
                              {x - 40, z, true},       {x + 40, z, true},      {x - 40, z + 40, false},
                              {x, z + 40, true},       {x + 40, z + 40, false}};
        for (const Point& p : all) points[count++] = p;
    } else if (z == gz) {
        // On an edge between two rows, a step of 20 reaches into the row on either side. From x =
        // 100, z = 80 the points have x 140 or 60 and z 60 or 100.
        const Point four[4] = {{x + 40, z - 20, false}, {x - 40, z - 20, false}, {x + 40, z + 20, false},
                               {x - 40, z + 20, false}};
        for (const Point& p : four) points[count++] = p;
    } else {
        const Point four[4] = {{x + 20, z - 40, false}, {x - 20, z - 40, false}, {x + 20, z + 40, false},
                               {x - 20, z + 40, false}};
        for (const Point& p : four) points[count++] = p;
    }
    Probe probes[8];
    for (s32 i = 0; i < count; i++) {
        Probe& pr = probes[i];
        pr = {};
        pr.preferred = points[i].preferred;
        pr.exists = mFI_Wpos2UtCenterWpos(&pr.centre, {points[i].x, a.world.position.y, points[i].z}) != 0;
        if (!pr.exists) continue;
        const f32 dx = pr.centre.x - x, dz = pr.centre.z - z;
        pr.dist = std::sqrt(dx * dx + dz * dz);
        // Cutting the difference to s16 wraps it the short way round: direction -32000 against
        // facing 32000 gives 1536, not 64000. Widening before abs keeps -32768 representable as a
        // positive value.
        pr.angle = std::abs(static_cast<s32>(static_cast<s16>(atans_table(dz, dx) - a.shape_info.rot.y)));
        const u16* fg = mFI_GetUnitFG(pr.centre);
        pr.item = fg != nullptr ? *fg : 0;
        if (Player_actor_is_cuttable_tree(pr.item) || Player_actor_is_hard_object(pr.item)) {
            const f32 h = mCoBG_GetBgY_OnlyCenter_FromWpos2(pr.centre, 0.0f);
            // A full turn is 65536, so 13653 is about 75 degrees to either side. From the middle
            // of a unit a diagonal centre is 56.6 away and still counts.
            pr.marked = std::fabs(h - a.world.position.y) < 20.0f && pr.dist <= 60.0f && pr.angle <= 13653;
        }
    }
    // The preferred row and column first, in the order -x, +x, -z, +z.
    static const s32 kPreferredOrder[4] = {3, 4, 1, 6};
    const Probe* best = nullptr;
    // The four indices fit only the table of eight. A marked side neighbour beats a diagonal one
    // even if the diagonal lies closer to the facing, and on equal angles the earlier probe stays.
    if (count == 8) {
        for (s32 i : kPreferredOrder) {
            if (probes[i].marked && (best == nullptr || probes[i].angle < best->angle)) best = &probes[i];
        }
    }
    if (best == nullptr) {
        for (s32 i = 0; i < count; i++) {
            if (probes[i].marked && (best == nullptr || probes[i].angle < best->angle)) best = &probes[i];
        }
    }
    if (best != nullptr) {
        *target = best->centre;
        *item = best->item;
        return Player_actor_is_cuttable_tree(best->item) ? 2 : 1;
    }
    // With no object to strike, the unit closest to the facing is tested as a wall. One whose
    // height is 31 or more above the player bounces the blade, with item left at 0.
    for (s32 i = 0; i < count; i++) {
        const Probe& p = probes[i];
        if (p.exists && p.dist < 60.0f && p.angle <= 13653 && (best == nullptr || p.angle < best->angle)) best = &p;
    }
    if (best == nullptr) return 0;
    if (mCoBG_Wpos2BgUtCenterHeight_AddColumn(best->centre) - a.world.position.y >= 31.0f) {
        *target = best->centre;
        *hit = nullptr;
        return 1;
    }
    return 0;
}

// A cut adds 1 and a bounce adds 3, and the axe changes once wear passes 8. From 0, the ninth cut
// or the third bounce (3, 6, 9) does it. The last stage turns into 0, meaning no axe is left. In
// the title demo, or for an item outside kAxes, wear is not touched.
u16 Player_actor_Culc_damage_axe(u16 axe, s32 bounce, u8* wear) {
    if (mEv_CheckTitleDemo() > 0) return axe;
    s32 stage = -1;
    for (s32 i = 0; i < 8; i++) {
        if (kAxes[i] == axe) stage = i;
    }
    if (stage < 0) return axe;
    *wear = static_cast<u8>(*wear + (bounce ? 3 : 1));
    if (*wear <= 8) return axe;
    return stage < 7 ? kAxes[stage + 1] : 0;
}

// Wears the shared counter at once, unlike the request path below, which works on a copy.
u16 Player_actor_GetitemNo_forDamageAxe(u16 axe, s32 bounce) {
    return Player_actor_Culc_damage_axe(axe, bounce, &common_data.axe_damage);
}

// The wear of a stroke counts only once its request is filed: a refused
// press neither wears nor breaks the axe.
s32 Player_actor_CheckAndRequest_main_axe_all(Player_actor* player, Game_play* play, s32 priority) {
    if (!Player_actor_CheckController_forAxe(play)) return 0;
    xyz_t target = player->actor.world.position;
    u16 item = 0;
    Actor* hit = nullptr;
    const s32 r = Player_actor_Check_axe_after(player, &target, &item, &hit);
    if (r == 0) return Player_actor_request_main_air_axe_all(play, priority);
    u8 wear = common_data.axe_damage;
    // The result is the axe as it will be after this stroke; 0 selects the breaking action in
    // place of the normal swing or bounce.
    const u16 axe = Player_actor_Culc_damage_axe(Player_actor_Get_ItemNoSubmenu(), r == 1 ? 1 : 0, &wear);
    s32 filed;
    if (r == 2) {
        s32 ux, uz;
        // A cut needs the unit numbers of its target, so without them no stroke is requested.
        if (!mFI_Wpos2UtNum(&ux, &uz, target)) return 0;
        filed = axe != 0 ? Player_actor_request_main_swing_axe_all(play, &target, item, axe, ux, uz, priority)
                         : Player_actor_request_main_broken_axe_type_swing(play, &target, item, ux, uz, priority);
    } else {
        filed = axe != 0 ? Player_actor_request_main_reflect_axe_all(play, &target, item, axe, hit, priority)
                         : Player_actor_request_main_broken_axe_type_reflect(play, &target, item, hit, priority);
    }
    if (!filed) return 0;
    common_data.axe_damage = wear;
    return 1;
}

s32 Player_actor_CheckAndRequest_main_umbrella_all(Player_actor*, Game_play* play, s32 priority) {
    if (!Player_actor_CheckController_forUmbrella(play) || !Player_actor_CheckAbleSpeed_forItem(play)) return 0;
    return Player_actor_request_main_rotate_umbrella_all(play, priority);
}

s32 Player_actor_CheckAndRequest_main_fan_all(Player_actor*, Game_play* play, s32 trigger, s32 priority) {
    if (!Player_actor_CheckController_forFan(play, trigger) || !Player_actor_CheckAbleSpeed_forItem(play)) return 0;
    return Player_actor_request_main_swing_fan_all(play, trigger, priority);
}

// Unlike the umbrella and the fan, the cracker has no speed condition here.
s32 Player_actor_CheckAndRequest_main_cracker_all(Player_actor*, Game_play* play, s32 priority) {
    if (!Player_actor_CheckController_forCracker(play)) return 0;
    return Player_actor_request_main_pull_cracker_all(play, priority);
}

// May be called on every animation step of a stroke, since the effect starts only as the animation
// passes frame 12.
void Player_actor_SetEffectStart_axe_common(Player_actor* player, Game_play* play) {
    if (!Player_actor_Check_AnimationFrame(&player->body_skeleton.frame_ctrl, 12.0f)) return;
    Player_actor_make_effect(play, 62, player->actor.world.position, player->actor.shape_info.rot.y,
                             static_cast<s16>(Player_actor_Get_ground_attribute(player)), 1);
}
