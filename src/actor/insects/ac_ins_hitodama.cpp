// The spirit (kind 48) of the spirit event: it floats 40 above the ground or
// the water and circles within about 160 of its block's centre while the
// event runs; when the event stops it rises and fades. It glows while held
// or fleeing.
#include "actor/insects/ac_insect_programs.h"

#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"

#include <cstdint>

namespace {

// Normally calls the stored action_proc each frame, while aIHD_setupAction changes state by
// storing a procedure and running its init. Heading comes from a signed turn step and a countdown
// in s32_work4 and s32_work5, judged against the centre in f32_work0 and f32_work1, so spawning
// fills these before the first flight frame. The bob phase lives in work_ptr.value as a 16-bit
// angle. The two leaving states share one procedure; only the escape init sets the flag that keeps
// the move function from restarting it.
enum { aIHD_ACT_AVOID = 0, aIHD_ACT_LET_ESCAPE = 1, aIHD_ACT_FLY = 2 };

constexpr s32 kSpiritEvent = 114;
constexpr s32 kSpiritsRunning = 16;
constexpr s32 kShowsCatch = 49;

constexpr s16 angl_add[4] = {40, 56, 80, 104};
constexpr s32 move_tim[4] = {240, 360, 480, 600};

// Takes the turn step from the two low bits of the frame counter and its duration from the next
// two, then flips the direction of the previous turn. Counter 6 gives indices 2 and 1: a step of
// 80 and a countdown of 360.
void set_move_info(Insect_actor* insect, Game_play* play) {
    const u32 n = play->game.frame_counter;
    const s16 step = angl_add[n & 3];
    insect->s32_work4 = insect->s32_work4 <= 0 ? step : -step;
    insect->s32_work5 = move_tim[(n >> 2) & 3];
}

void calc_move_drt(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    const xyz_t centre = {insect->f32_work0, a->world.position.y, insect->f32_work1};
    const f32 d = search_position_distanceXZ(&centre, &a->world.position);
    // Past 160 the countdown stands still, and a new turn is picked only while the heading is
    // within 4095 units, about 22 degrees, of straight outward.
    if (d > 160.0f) {
        const s16 outward = search_position_angleY(&centre, &a->world.position);
        const s16 diff = static_cast<s16>(a->world.angle.y - outward);
        if (diff >= -4095 && diff <= 4095) set_move_info(insect, play);
    } else {
        insect->s32_work5--;
        if (insect->s32_work5 < 0) set_move_info(insect, play);
    }
    a->world.angle.y = static_cast<s16>(a->world.angle.y + insect->s32_work4);
}

void fuwafuwa(Insect_actor* insect, bool fleeing) {
    Actor* a = &insect->actor;
    f32 amplitude = 13.0f;
    s32 step = 1024;
    if (!fleeing) {
        amplitude = 10.0f;
        step = static_cast<s32>(768.0f * fqrand()) + 256;
    }
    const s16 p = static_cast<s16>(insect->work_ptr.value);
    const s16 next = static_cast<s16>(p + step);
    // Adds the change in the sine, so the calm bob has no drift of its own: going from phase 0 to
    // 1024 adds 10 * sin(1024), and the next frame takes that same value off again. Gravity comes
    // on top and lifts when positive.
    a->velocity.y = amplitude * sin_s(next) - 10.0f * sin_s(p) + a->gravity;
    insect->work_ptr.value = static_cast<u16>(next);
}

void avoid_init_sub(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    insect->life_time = 0;
    insect->alpha_time = 80;
    a->shape_info.rot.x = 0;
    a->speed = 1.5f;
    // The escape can be set up again on each frame in the net, so the heading is chosen only while
    // the no-catch flag is clear. The flag must be raised after this test.
    if (!(insect->insect_flags & aINS_FLAG_NO_CATCH)) {
        if (const Actor* player = get_player_actor_withoutCheck(play); player != nullptr) {
            // Lands within 10922 units, 60 degrees, either side of the player's facing; a random
            // value of 0.5 gives exactly that facing.
            a->world.angle.y = static_cast<s16>(player->shape_info.rot.y - static_cast<s32>(21844.0f * fqrand()) + 10922);
            a->home.position.y = a->world.position.y;
        }
    }
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
    insect->work_ptr.value = 0;
    a->shape_info.shadow_on = 1;
}

void avoid_init(Insect_actor* insect, Game_play* play) {
    avoid_init_sub(insect, play);
    insect->anime_frame = 0.0f;
    insect->anime_frame2 = 0.0f;
    insect->alpha = 255;
}

void let_escape_init(Insect_actor* insect, Game_play* play) {
    avoid_init_sub(insect, play);
    insect->insect_flags |= aINS_FLAG_ESCAPE;
}

void avoid(Insect_actor* insect, Game_play*) {
    fuwafuwa(insect, true);
    insect->actor.gravity += 0.1f;
}

void fly_init(Insect_actor* insect, Game_play*) {
    insect->s32_work2 = 0;
    insect->actor.world.angle.x = 0;
}

void fly(Insect_actor* insect, Game_play* play) {
    insect->actor.scale = {0.01f, 0.01f, 0.01f};
    insect->target_speed = 0.3f;
    insect->speed_step = 0.1f;
    fuwafuwa(insect, false);
    calc_move_drt(insect, play);
}

constexpr aINS_action_proc act_proc[3] = {avoid, avoid, fly};
constexpr aINS_action_proc init_proc[3] = {avoid_init, let_escape_init, fly_init};

// Its block no longer waits for a spirit.
void leave_block_table(const Insect_actor* insect) {
    u8* table = mEv_get_common_area(kSpiritEvent, 55);
    if (table == nullptr) return;
    // Byte i holds a block x and byte i + 5 its block z; 255 in both empties the slot. Block 3, 4
    // in slot 1 means byte 1 is 3 and byte 6 is 4.
    for (s32 i = 0; i < 5; i++) {
        if (table[i] == static_cast<u8>(insect->actor.block_x) && table[5 + i] == static_cast<u8>(insect->actor.block_z)) {
            table[i] = 255;
            table[5 + i] = 255;
            return;
        }
    }
}

}  // namespace

void aIHD_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aIHD_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    insect->bg_type = 2;
    insect->bg_range = 20.0f;
    actor->move = aIHD_actor_move;
    insect->item = static_cast<s16>(aINS_ITEM_BASE + aINS_KIND_SPIRIT);
    if (actor->arg != 0) {
        aIHD_setupAction(insect, aIHD_ACT_AVOID, play);
        return;
    }
    xyz_t& pos = actor->world.position;
    if (mCoBG_CheckWaterAttribute(mCoBG_Wpos2BgAttribute_Original(pos))) {
        pos.y = mCoBG_GetWaterHeight(pos) + 40.0f;
    } else {
        pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos(pos, -40.0f);
    }
    actor->home.position.y = pos.y;
    actor->world.angle.y = static_cast<s16>(static_cast<s32>(65536.0f * fqrand()));
    set_move_info(insect, play);
    insect->work_ptr.value = static_cast<u16>(static_cast<s32>(65536.0f * fqrand()));
    aINSP_block_centre(insect, &insect->f32_work0, &insect->f32_work1);
    leave_block_table(insect);
    aIHD_setupAction(insect, aIHD_ACT_FLY, play);
}

void aIHD_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    aINSP_light_proc(insect, play);
    if (mPlib_get_player_actor_main_index(play) != kShowsCatch) aINSP_anime_step(insect, 0.5f);
    if (!aINSP_in_net(insect)) {
        // Raised again on every such frame outside the net, yet the escape is not restarted by it,
        // because its init sets the escape flag tested below.
        if (!mEv_check_status(kSpiritEvent, kSpiritsRunning)) insect->insect_flags |= aINS_FLAG_LIFE_OVER;
        const bool life_over =
            (insect->insect_flags & aINS_FLAG_LIFE_OVER) != 0 && (insect->insect_flags & aINS_FLAG_ESCAPE) == 0;
        if (!life_over) {
            insect->action_proc(insect, play);
            return;
        }
    }
    aIHD_setupAction(insect, aIHD_ACT_LET_ESCAPE, play);
}
