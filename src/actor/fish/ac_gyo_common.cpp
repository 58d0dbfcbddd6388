// What the river and the sea programs share.
#include "ac_gyo_common.h"
#include "ac_gyo_release.h"

#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cstdint>
#include <cstdlib>

// Gives the fish programs the steps they share: sensing the float, the player and walls, turning,
// setting speed, and spawning effects or the actor that takes a fish's place. The helpers work on
// the Gyoei_actor passed in and leave their results there, in its heading, flags, speed and float
// pointer. A fish that player_near makes flee is replaced through kage_make_actor and flagged for
// removal. Size tables are read through size_class, which sends a size out of range to class 0.
s32 mPlib_get_player_actor_main_index(Game_play* play);

namespace gyo {

// The tables from here to gomi hold one value per size class, so a change to the number of classes
// needs a matching value in each of them.
const f32 speed[aGYO_SIZE_CLASS_NUM] = {1.0f, 1.25f, 1.25f, 1.5f, 1.75f, 2.0f, 2.2f, 2.2f};
const f32 back_speed[aGYO_SIZE_CLASS_NUM] = {-0.38f, -0.4f, -0.42f, -0.42f, -0.45f, -0.5f, -0.7f, -0.7f};
const s32 touch_count[aGYO_SIZE_CLASS_NUM] = {19, 19, 19, 19, 20, 22, 24, 24};
const f32 touch_distance[aGYO_SIZE_CLASS_NUM] = {12.0f, 13.0f, 15.0f, 15.0f, 20.0f, 25.0f, 30.0f, 30.0f};
const f32 splash_rr[aGYO_SIZE_CLASS_NUM] = {3.0f, 3.5f, 4.0f, 4.0f, 4.5f, 5.0f, 5.0f, 5.0f};
const f32 hosei[aGYO_SIZE_CLASS_NUM] = {-8.0f, -10.0f, -12.0f, -12.0f, -15.0f, -20.0f, -25.0f, -25.0f};
const f32 bite_rr[aGYO_SIZE_CLASS_NUM] = {6.0f, 7.0f, 8.0f, 8.0f, 9.0f, 10.0f, 15.0f, 15.0f};
// The values lie between 4 and 8, the kinds that splash() places at the float rather than at the
// fish.
const s16 eff_arg[aGYO_SIZE_CLASS_NUM] = {8, 7, 4, 4, 5, 6, 6, 6};
const s32 gomi[aGYO_SIZE_CLASS_NUM] = {49, 49, 50, 50, 50, 51, 51, 51};

void (*sound_pos)(s32 key, u8 num, const xyz_t* pos) = sAdo_OngenPos;
void (*sound_trg)(u16 num, const xyz_t* pos) = sAdo_OngenTrgStart;

s32 size_class(const Gyoei_actor* f) {
    return f->size_type >= 0 && f->size_type < aGYO_SIZE_CLASS_NUM ? f->size_type : 0;
}

f32 water_level(const Gyoei_actor* f) { return mCoBG_GetWaterHeight(f->actor.world.position); }

s16 upstream(const Gyoei_actor* f) {
    xyz_t flow = {0.0f, 0.0f, 0.0f};
    const u32 attr = (f->actor.bg_check.result & mCoBG_RES_ATTR_MASK) >> mCoBG_RES_ATTR_SHIFT;
    mCoBG_GetWaterFlow(&flow, attr);
    // The half turn reverses the flow heading and the cast wraps it: a flow towards 0x2000 gives
    // 0xA000, held as -0x6000.
    return static_cast<s16>(atans_table(flow.z, flow.x) + 0x8000);
}

bool random_check(f32 n) { return fqrand() * n < 1.0f; }

xyz_t offset_point(Game_play* play, s16 h, f32 x, f32 z, f32 forward, f32 side) {
    Actor* player = get_player_actor_withoutCheck(play);
    const s16 p = player != nullptr ? player->shape_info.rot.y : 0;
    // Forward runs along the player's facing, but side runs at a right angle to h. With both
    // angles 0, forward 4 and side 3 move the point by -3 in x and +4 in z. The height is returned
    // as 0, so a caller that needs one must set it.
    return {x + sin_s(p) * forward - cos_s(h) * side, 0.0f, z + cos_s(p) * forward + sin_s(h) * side};
}

namespace {
s16 flow_heading(const Gyoei_actor* f) {
    xyz_t flow = {0.0f, 0.0f, 0.0f};
    const u32 attr = (f->actor.bg_check.result & mCoBG_RES_ATTR_MASK) >> mCoBG_RES_ATTR_SHIFT;
    mCoBG_GetWaterFlow(&flow, attr);
    return atans_table(flow.z, flow.x);
}
void effect(Gyoei_actor* f, Game_play* play, s32 kind, xyz_t at, s32 arg) {
    Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (ef == nullptr || ef->effect_make_proc == nullptr) return;
    at.y = water_level(f);
    ef->effect_make_proc(kind, at, 1, flow_heading(f), &play->game, 0, static_cast<s16>(arg), 0);
}
}  // namespace

void splash(Gyoei_actor* f, Game_play* play, s32 kind) {
    xyz_t at = f->actor.world.position;
    if (kind >= 4 && kind <= 8 && f->uki != nullptr) {
        const Actor& u = f->uki->actor;
        at = offset_point(play, u.world.angle.y, u.world.position.x, u.world.position.z, 4.0f,
                          splash_rr[size_class(f)]);
    }
    effect(f, play, 70, at, kind);
}

void ripple(Gyoei_actor* f, Game_play* play, s32 kind) { effect(f, play, 69, f->actor.world.position, kind); }

void set_heading(Gyoei_actor* f, s16 heading) {
    f->actor.world.angle.y = heading;
    f->actor.shape_info.rot.y = heading;
}

void kage_make_actor(Gyoei_actor* f, Game_play* play, bool keep) {
    if (!keep) f->gyo_flags |= aGYO_FLAG_REMOVE;
    const xyz_t& p = f->actor.world.position;
    Actor_info_make_actor(&play->actor_info, play, GYO_KAGE_PROFILE, p.x, water_level(f) - 8.0f, p.z, 0,
                          f->actor.world.angle.y, 0, static_cast<s8>(play->block_table.block_x),
                          static_cast<s8>(play->block_table.block_z), -1, 0, static_cast<s16>(size_class(f)), -1,
                          -1);
}

s32 search_uki(Gyoei_actor* f, Game_play* play, void (*setup)(Gyoei_actor*, Game_play*, s32), s32 escape_action) {
    Uki_actor* uki = reinterpret_cast<Uki_actor*>(Actor_info_name_search(&play->actor_info, UKI_PROFILE,
                                                                         ACTOR_PART_BG));
    f->uki = uki;
    if (uki == nullptr) return 0;
    Actor* a = &f->actor;
    const f32 d = search_position_distance(&a->world.position, &uki->actor.world.position);
    const f32 dy = a->world.position.y - uki->actor.world.position.y;
    const s16 angle = search_position_angleY(&a->world.position, &uki->actor.world.position);
    // The cast wraps the difference, so a float just across the 0x8000 seam still counts as nearly
    // ahead: 0x8100 less 0x7F00 gives 0x200.
    const s16 rel = static_cast<s16>(angle - a->shape_info.rot.y);
    const s32 cls = size_class(f);
    // This test comes before the busy and settle tests, so a float landing close scares the fish
    // even when those would end the search. The result is 0 although the action has changed.
    if (uki->splashed && d < (cls <= 1 ? 17.0f : 22.0f)) {
        set_heading(f, static_cast<s16>(angle + 0x8000));
        setup(f, play, escape_action);
        return 0;
    }
    if ((f->gyo_flags & aGYO_FLAG_FLOAT_BUSY) || uki->settle_timer != 0) return 0;
    const s32 column = aGYO_get_uki_type() * 5;
    const s32 search = aGYO_kind_valid(f->type) ? gyoei_type[f->type][1] : 0;
    // Each float type has five entries: type 1 with search 2 reads entry 7. A search value outside
    // 0 to 4 uses the first entry of its column.
    const s32 i = column + (search >= 0 && search <= 4 ? search : 0);
    // Degrees become binary angle units, 65536 to a turn, so 30 degrees allows 5461 to either
    // side.
    const s32 cone = static_cast<s32>(182.04445f * aGYO_search_angle[i]);
    if (d < aGYO_search_area[i] && std::abs(dy) < 10.0f && -cone < rel && rel < cone) return 1;
    return 0;
}

s32 player_near(Gyoei_actor* f, Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    bool flee = f->escape_flag == 1;
    if (player != nullptr && !flee) {
        const f32 d = search_position_distance(&f->actor.world.position, &player->world.position);
        if (d < 110.0f && mPlib_get_player_actor_main_index(play) == 10) flee = true;
        xyz_t hit{};
        if (!flee && d < 150.0f &&
            (mPlib_Check_HitAxe(&hit) || mPlib_Check_StopNet(&hit) || mPlib_Check_HitScoop(&hit))) {
            flee = true;
        }
    }
    if (!flee) return 0;
    if (player != nullptr) {
        set_heading(f, static_cast<s16>(search_position_angleY(&f->actor.world.position, &player->world.position) +
                                        0x8000));
    }
    const s32 cls = size_class(f);
    if (cls <= 3) ripple(f, play, 3);
    else if (cls <= 6) ripple(f, play, 2);
    // The heading must be set before this call, because the shadow starts with the fish's current
    // angle. The fish is then marked for removal, so a caller should start no new action after a
    // result of 1.
    kage_make_actor(f, play, false);
    return 1;
}

s32 check_wall(Gyoei_actor* f, bool take_wall_angle) {
    const u32 res = f->actor.bg_check.result;
    const u32 count = (res & mCoBG_RES_WALL_COUNT_MASK) >> mCoBG_RES_WALL_COUNT_SHIFT;
    if ((res & 0x07C0u) == 0 || count == 0) return 0;
    const u32 listed = count < 2 ? count : 2;
    for (u32 i = 0; i < listed; i++) {
        const mCoBG_WallInfo& w = f->actor.bg_check.wall_info[i];
        if (w.type != 0) continue;
        if (take_wall_angle) {
            set_heading(f, w.angleY);
        } else {
            const u16 d = static_cast<u16>(w.angleY - f->actor.world.angle.y);
            // A quarter turn, its side chosen by the wall angle: from heading 0, a wall angle of
            // 0x2000 turns the fish by -0x4000 and one of 0xE000 by +0x4000.
            set_heading(f, static_cast<s16>(f->actor.world.angle.y + (d >= 0x8001 ? 0x4000 : -0x4000)));
        }
        f->gyo_flags |= aGYO_FLAG_WALL_TURNED;
        return 1;
    }
    return 0;
}

bool speed_wave(Gyoei_actor* f, f32 target, f32 step, f32 amplitude) {
    const bool done = chase_f(&f->swim_phase, target, 0.5f * step) != 0;
    // The phase is in degrees and carries over between calls, so an action must set it at its
    // start. Speed peaks at 90, is zero at 180 and is negative from there to 360, which moves the
    // fish backwards.
    f->actor.speed = sin_s(static_cast<s16>(static_cast<s32>(182.04445f * f->swim_phase))) * amplitude;
    return done;
}

void make_release(Gyoei_actor* f, Game_play* play, Uki_actor* uki) {
    const xyz_t& p = f->actor.world.position;
    Actor* r = Actor_info_make_actor(&play->actor_info, play, GYO_RELEASE_PROFILE, p.x, p.y, p.z, 0,
                                     f->release_angle, 0, static_cast<s8>(play->block_table.block_x),
                                     static_cast<s8>(play->block_table.block_z), -1, 0,
                                     static_cast<s16>(aGYO_ITEM_BASE + f->type), -1, -1);
    if (uki != nullptr) uki->fish_actor = r;
}

}  // namespace gyo
