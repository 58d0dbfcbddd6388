// The sea fish (and the coelacanth, the open sea's large shadow and the
// salmon of the river mouth): the river fish's dealings with the float, on a
// leash that keeps it in water at least 20 deep near the shore. Fish of the
// open sea stay where they are made.
#include "ac_gyo_common.h"

#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"

#include <cstdint>

// Runs a sea fish as a state machine: aGKK_actor_init picks the first action, aGKK_actor_move runs
// the current action's procedure once per update, and setup_action switches between them. A free
// fish alternates waiting with swimming or drifting, and a turn by the leash during these starts
// an escape. Once check_uki notices the float, the fish goes on through near, touch and bite. The
// state lives in the fish record, while the bite also writes to the float.
u32 mFI_BkNum2BlockKind(s32 block_x, s32 block_z);

namespace {

using namespace gyo;

enum : s32 {
    SWIM = 0, DRIFT = 1, WAIT = 4, STAY = 5, ESCAPE = 6, NEAR = 7, TOUCH = 8, BITE = 9, COMEBACK = 10,
    ACTION_NUM = 11
};

const f32 chkX[4] = {0.0f, 0.0f, -80.0f, 80.0f};
const f32 chkZ[4] = {-80.0f, 80.0f, 0.0f, 0.0f};
const s32 swim_action[3] = {SWIM, DRIFT, SWIM};

void setup_action(Gyoei_actor* f, Game_play* play, s32 n);

// True while the block kind fits and at least one of the four points 80 units away is not water.
// With water at all four, leash() takes the fish to be too far out and heads it towards -z.
bool check_offing(const Gyoei_actor* f) {
    const u32 k = mFI_BkNum2BlockKind(f->actor.block_x, f->actor.block_z);
    if (!(k & 0x800) || (k & 0x400000)) return false;
    for (s32 i = 0; i < 4; i++) {
        const xyz_t p = {f->actor.world.position.x + chkX[i], f->actor.world.position.y,
                         f->actor.world.position.z + chkZ[i]};
        if (!mCoBG_CheckWaterAttribute(mCoBG_Wpos2Attribute(p))) return true;
    }
    return false;
}

void put_back(Gyoei_actor* f, s16 heading) {
    f->actor.world.position = f->actor.last_world_pos;
    set_heading(f, heading);
    f->gyo_flags |= aGYO_FLAG_WALL_TURNED;
}

// The leash: 1 when the fish was turned.
s32 leash(Gyoei_actor* f) {
    if (check_wall(f, true)) return 1;
    // The probe lies 10 units towards -z, so the fish is stopped before it reaches the shallows
    // itself. Water at 40 over a bed at 25 leaves a depth of 15, which is too little, and the fish
    // goes back to its last position heading towards +z.
    const xyz_t probe = {f->actor.world.position.x, f->actor.world.position.y, f->actor.world.position.z - 10.0f};
    const f32 depth = mCoBG_GetWaterHeight(probe) - mCoBG_GetBgY_AngleS_FromWpos(nullptr, probe, 0.0f);
    if (mCoBG_CheckSandUt_ForFish(&probe) || depth < 20.0f) {
        put_back(f, 0);
        return 1;
    }
    if (check_offing(f)) return 0;
    put_back(f, static_cast<s16>(0x8000));
    return 1;
}

// True when the fish fled or went for the float.
bool check_uki(Gyoei_actor* f, Game_play* play) {
    if (player_near(f, play)) return true;
    // A float that lands too close sets up ESCAPE inside search_uki yet yields false here, so code
    // that runs after a false may already be in another action.
    if (search_uki(f, play, setup_action, ESCAPE)) {
        setup_action(f, play, NEAR);
        return true;
    }
    return false;
}

// From 50 to 360 the phase gives forward speed up to 180 and backward speed after it.
void swim_init(Gyoei_actor* f, Game_play*) { f->swim_phase = 50.0f; }
void swim(Gyoei_actor* f, Game_play* play) {
    if (leash(f)) {
        setup_action(f, play, ESCAPE);
        return;
    }
    if (speed_wave(f, 360.0f, 5.0f, 0.5f)) {
        setup_action(f, play, WAIT);
        return;
    }
    check_uki(f, play);
}

void drift_init(Gyoei_actor* f, Game_play*) {
    f->swim_phase = 0.0f;
    // Only the direction of movement changes, so the fish slides off while facing as before;
    // drift() realigns the two angles when the phase reaches 180.
    f->actor.world.angle.y = static_cast<s16>(f->actor.world.angle.y + static_cast<s32>(fqrand2() * 32768.0f));
}
void drift(Gyoei_actor* f, Game_play* play) {
    if (leash(f)) {
        setup_action(f, play, ESCAPE);
        return;
    }
    if (speed_wave(f, 180.0f, 5.0f, 0.5f)) {
        f->actor.world.angle.y = f->actor.shape_info.rot.y;
        setup_action(f, play, WAIT);
        return;
    }
    check_uki(f, play);
}

void wait_init(Gyoei_actor* f, Game_play*) {
    f->gyo_flags &= ~aGYO_FLAG_AT_FLOAT;
    // An fqrand() of 0.5 makes the timer 230 updates.
    f->timer = static_cast<s32>((100.0f + 30.0f * fqrand()) * 2.0f);
    f->actor.speed = fqrand2() * 0.2f - 0.15f;
    f->actor.max_fall_speed = 0.0f;
}
void wait(Gyoei_actor* f, Game_play* play) {
    if (f->timer != 0) f->timer--;
    if (f->timer != 0) {
        if (leash(f)) setup_action(f, play, ESCAPE);
        else check_uki(f, play);
        return;
    }
    f->actor.speed = 0.0f;
    f->actor.max_fall_speed = 0.0f;
    // Two of the three entries are SWIM, so a drift comes up about one time in three. The
    // remainder keeps the index in the table should the product reach 3.
    setup_action(f, play, swim_action[static_cast<s32>(3.0f * fqrand()) % 3]);
}

void stay_init(Gyoei_actor* f, Game_play*) {
    f->actor.speed = 0.0f;
    f->actor.max_fall_speed = 0.0f;
}
void stay(Gyoei_actor*, Game_play*) {}

void escape_init(Gyoei_actor* f, Game_play*) {
    f->splash_timer = 0;
    f->timer = 100;
    f->actor.speed = 1.0f;
}
void escape(Gyoei_actor* f, Game_play* play) {
    if (check_uki(f, play)) return;
    // A fish the leash has just turned carries this flag and skips the leash, so it can swim clear
    // without being turned again on each update. The flag is cleared when the timer ends.
    if (!(f->gyo_flags & aGYO_FLAG_WALL_TURNED) && leash(f)) return;
    if (f->timer != 0) f->timer--;
    if (f->timer != 0) {
        chase_f(&f->actor.speed, 0.0f, 0.01f);
        return;
    }
    f->gyo_flags &= ~aGYO_FLAG_WALL_TURNED;
    setup_action(f, play, WAIT);
}

void near(Gyoei_actor* f, Game_play* play) {
    const s32 r = near_step(f, play);
    if (r == 1) setup_action(f, play, WAIT);
    else if (r == 2) setup_action(f, play, TOUCH);
}

void touch(Gyoei_actor* f, Game_play* play) {
    const s32 r = touch_step(f, play, nullptr);
    if (r == 1) setup_action(f, play, ESCAPE);
    else if (r == 2) setup_action(f, play, BITE);
}

void bite(Gyoei_actor* f, Game_play* play) {
    Uki_actor* uki = f->uki;
    if (uki == nullptr) return;
    Actor* a = &f->actor;
    if (mPlib_check_player_warp_forEvent()) {
        // The float must be released here, as escape_init() does not write to it.
        uki->fish_state = aUKI_FISH_NONE;
        setup_action(f, play, ESCAPE);
        return;
    }
    const s32 cls = size_class(f);
    if (uki->for_fish == aUKI_FOR_FISH_FIGHT) {
        const xyz_t o = offset_point(play, uki->actor.world.angle.y, uki->actor.world.position.x,
                                     uki->actor.world.position.z, 8.0f, bite_rr[cls]);
        a->world.position.x = o.x;
        a->world.position.z = o.z;
        set_heading(f, uki->actor.world.angle.y);
        sound_pos(static_cast<s32>(reinterpret_cast<uintptr_t>(f)), 36, &a->world.position);
        if (Gyoei_clip* clip = static_cast<Gyoei_clip*>(CLIP(CLIP_GYOEI)); clip != nullptr && clip->hitcheck) {
            clip->hitcheck(&a->world.position, static_cast<s16>(cls));
        }
        if (f->splash_timer != 0) f->splash_timer--;
        if (f->splash_timer == 0) {
            if (random_check(2.0f)) splash(f, play, eff_arg[cls]);
            // A chance comes every sixth update, and random_check(2.0f) lets about half of them
            // splash.
            f->splash_timer = 6;
        }
    } else {
        a->world.position.x = uki->actor.world.position.x;
        a->world.position.z = uki->actor.world.position.z;
        set_heading(f, uki->actor.world.angle.y);
        behind_float(f);
        if (uki->for_fish == aUKI_FOR_FISH_LANDED) {
            a->speed = 0.0f;
            setup_action(f, play, COMEBACK);
        } else {
            if (f->timer != 0) f->timer--;
            if (f->timer == 0) {
                uki->fish_state = aUKI_FISH_NONE;
                kage_make_actor(f, play, false);
            }
        }
    }
    uki->fish_pos = a->world.position;
}

bool sea_junk_escapes(s32 kind) { return kind == 51; }

void comeback(Gyoei_actor* f, Game_play* play) {
    const u16 sound = f->type == 46 ? 1149 : (f->type == 42 || f->type == 45) ? 0 : 282;
    comeback_step(f, play, sea_junk_escapes, sound);
}

void none(Gyoei_actor*, Game_play*) {}
void near_set(Gyoei_actor* f, Game_play* play) { near_init(f, play); }
void touch_set(Gyoei_actor* f, Game_play* play) { touch_init(f, play); }
void bite_set(Gyoei_actor* f, Game_play*) { bite_init(f, 6); }

// Both tables follow the action values, so a new action needs its entry at the same index in each:
// NEAR is 7, which finds near and near_set.
const aGYO_action_proc act_proc[ACTION_NUM] = {swim, drift, none, none, wait, stay, escape, near, touch, bite, comeback};
const aGYO_action_proc init_proc[ACTION_NUM] = {swim_init, drift_init, none,     none,     wait_init,    stay_init,
                                               escape_init, near_set, touch_set, bite_set, comeback_init};

void setup_action(Gyoei_actor* f, Game_play* play, s32 n) {
    // n is used as an index unchecked and must be 0 to 10. The initialiser runs at once, while the
    // new procedure first runs at the next update.
    f->action = n;
    f->action_proc = act_proc[n];
    init_proc[n](f, play);
}

void aGKK_actor_move(Actor* actor, Game_play* play) {
    Gyoei_actor* f = reinterpret_cast<Gyoei_actor*>(actor);
    // The height is set before the action runs, so its depth and float tests see the fish 8 below
    // the surface.
    actor->world.position.y = water_level(f) - 8.0f;
    f->action_proc(f, play);
}

}  // namespace

void aGKK_actor_init(Actor* actor, Game_play* play) {
    Gyoei_actor* f = reinterpret_cast<Gyoei_actor*>(actor);
    program_init(f, aGKK_actor_move);
    const bool open_sea = (mFI_BkNum2BlockKind(actor->block_x, actor->block_z) & 0x400000) != 0;
    // No action leads out of STAY: stay() does nothing, so such a fish looks for neither the float
    // nor the player.
    setup_action(f, play, f->size_type == 7 || open_sea ? STAY : WAIT);
}
