// The fishing float's states (see ac_uki.h). Timers count down and act on
// the frame they reach zero, so a timer of n acts on its n-th frame; a timer
// already at zero acts at once. A fish kind outside the fish-kind table
// reads no table: no rumble, the smallest fish's fight.
#include "ac_uki.h"

#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "services/m_vibctl.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"

#include <cstdlib>

namespace {

// Moves the float through its states, from the hand to the water and back. Each frame
// aUKI_actor_move corrects the hand position, runs the current state's routine, then does the
// background check, chooses the bobbing speeds, fades the colour and registers the collision pipe.
// The rod steers through command and the fish through fish_state and touched, while status and
// for_fish carry the answers back to them. State changes go through aUKI_set_proc, whose entry
// step loads timers and flight paths; a forced return sets its state directly.
constexpr s32 kSizeClassNum = 8;
// Turn of a pulled fish per frame, halved where bite() uses it. Together with spd, larger classes
// swim faster and in wider curves: class 0 turns 924 units a frame, class 7 only 640.
const s16 angl[kSizeClassNum] = {1848, 1723, 1598, 1598, 1473, 1348, 1280, 1280};
const f32 spd[kSizeClassNum] = {0.1f, 0.2f, 0.3f, 0.3f, 0.4f, 0.6f, 0.8f, 0.8f};
const s16 timer_table[kSizeClassNum] = {26, 39, 39, 39, 52, 65, 78, 78};
// Strength, then three phase values, for the nibble and for the bite.
const s32 vib_data_table[2][kSizeClassNum][4] = {
    {{60, 0, 1, 10}, {70, 0, 1, 10}, {80, 0, 1, 10}, {90, 0, 1, 10},
     {100, 0, 1, 10}, {100, 1, 2, 9}, {100, 2, 2, 7}, {100, 2, 2, 7}},
    {{40, 5, 60, 3}, {50, 5, 60, 3}, {60, 5, 60, 3}, {70, 5, 60, 3},
     {80, 5, 60, 3}, {90, 5, 60, 3}, {100, 5, 60, 3}, {100, 5, 60, 3}},
};

constexpr s32 kTrashFirst = 49, kTrashLast = 51;
constexpr s16 kTrashFight = 26;
// Serves as both the timer and the arc's frame count, so the float and the hooked fish end their
// flights together.
constexpr s16 kComeBackFrames = 52;
constexpr u16 kLandSe = 267, kComeBackSe = 268;
constexpr s32 kSplashEffect = 70, kRippleEffect = 69;
constexpr u32 kAttrShoreA = 11, kAttrShoreB = 22, kAttrRock = 24, kAttrCalm = 13;
constexpr s32 kWhite[3] = {255, 255, 255};
constexpr s32 kUnderWater[3] = {100, 100, 128};
// Integer division makes these 13, 13 and 10 per frame.
constexpr s32 kColorStep[3] = {26 / 2, 26 / 2, 21 / 2};

enum Parabola : s32 { STRAIGHT = 0, FLOAT_ARC = 1, LINE_ARC = 2 };

Uki_actor* self(Actor* a) { return reinterpret_cast<Uki_actor*>(a); }

bool timer_step(s16* t) {
    if (*t != 0) (*t)--;
    return *t == 0;
}

bool fish_known(const Uki_actor* u) { return u->fish_kind >= 0 && u->fish_kind < aUKI_FISH_KIND_NUM; }

// An unknown kind, or a table value outside 0-7, falls back to class 0, so the class tables can be
// indexed without another check.
s32 size_class(const Uki_actor* u) {
    if (!fish_known(u)) return 0;
    const s32 c = gyoei_type[u->fish_kind][0];
    return c >= 0 && c < kSizeClassNum ? c : 0;
}

// which picks both the table row and the pattern number: 0 for a nibble, 1 for a bite.
void rumble(const Uki_actor* u, s32 which) {
    if (!fish_known(u)) return;
    const s32* v = vib_data_table[which][size_class(u)];
    aUKI_vib_entry(v[0], which == 0 ? 1 : 9, v[1], v[2], v[3], 0.0f);
}
void nibble_rumble(const Uki_actor* u) { rumble(u, 0); }
void bite_rumble(const Uki_actor* u) { rumble(u, 1); }

f32 water_y(const Uki_actor* u) { return mCoBG_GetWaterHeight(u->actor.world.position); }
u32 attribute(const Uki_actor* u) { return mCoBG_Wpos2Attribute(u->actor.world.position); }

s16 flow_angle(const Uki_actor* u) {
    xyz_t flow = {0.0f, 0.0f, 0.0f};
    mCoBG_GetWaterFlow(&flow, attribute(u));
    // Takes z before x, so that sin of the angle gives the x part and cos the z part, as
    // movement() uses it.
    return atans_table(flow.z, flow.x);
}

void make_effect(Uki_actor* u, Game_play* play, s32 effect, s32 kind) {
    Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (ef == nullptr || ef->effect_make_proc == nullptr) return;
    // Uses the float's place but the water's height, so splashes and rings lie on the surface even
    // when the float is above or below it.
    const xyz_t at = {u->actor.world.position.x, water_y(u), u->actor.world.position.z};
    ef->effect_make_proc(effect, at, 1, flow_angle(u), &play->game, u->actor.fg_name, static_cast<s16>(kind), 0);
}
void splash(Uki_actor* u, Game_play* play, s32 kind) { make_effect(u, play, kSplashEffect, kind); }
void ripple(Uki_actor* u, Game_play* play, s32 kind) { make_effect(u, play, kRippleEffect, kind); }

void stop(Uki_actor* u) {
    u->actor.speed = 0.0f;
    u->actor.velocity.x = 0.0f;
    u->actor.velocity.z = 0.0f;
}

Actor* player_of(Game_play* play) { return get_player_actor_withoutCheck(play); }

// Sets up a path for parabola_move. The arcs start at twice the average horizontal speed and slow
// toward zero at the end. With dy 0 over 50 frames, g is 2 * 4.5 * 50 / 2500 = 0.18 and the first
// step rises 4.32. frames must not be zero.
void parabola_init(Uki_actor* u, s32 kind, const xyz_t& start, const xyz_t& goal, f32 frames) {
    const f32 dx = goal.x - start.x, dy = goal.y - start.y, dz = goal.z - start.z;
    if (kind == STRAIGHT) {
        u->flight_speed = {dx / frames, dy / frames, dz / frames};
        // The straight path has no use for an acceleration and leaves the old one in place; each
        // arc writes its own again.
        return;
    }
    // A goal more than 100 above the start needs the stronger launch to climb that far.
    const f32 h = dy > 100.0f ? 12.0f : 4.5f;
    const f32 g = 2.0f * (h * frames - dy) / (frames * frames);
    const xyz_t speed = {2.0f * dx / frames, h - g, 2.0f * dz / frames};
    const xyz_t accel = {2.0f * dx / (frames * frames), g, 2.0f * dz / (frames * frames)};
    if (kind == FLOAT_ARC) {
        u->flight_speed = speed;
        u->flight_accel = accel;
    } else {
        u->line_speed = speed;
        u->line_accel = accel;
    }
}

void add(xyz_t* p, const xyz_t& v) { *p = {p->x + v.x, p->y + v.y, p->z + v.z}; }
void sub(xyz_t* p, const xyz_t& v) { *p = {p->x - v.x, p->y - v.y, p->z - v.z}; }

// The position moves first and the speed drops afterwards, the order that the h - g start speed
// allows for. The acceleration is subtracted, so a positive g pulls downward.
void parabola_move(Uki_actor* u, s32 kind) {
    switch (kind) {
    case STRAIGHT: add(&u->actor.world.position, u->flight_speed); break;
    case FLOAT_ARC:
        add(&u->actor.world.position, u->flight_speed);
        sub(&u->flight_speed, u->flight_accel);
        break;
    default:
        add(&u->line_end_pos, u->line_speed);
        sub(&u->line_speed, u->line_accel);
        break;
    }
}

// ---- entry steps -------------------------------------------------------------------------
void enter(Uki_actor* u, Game_play* play, s32 state, s32 arg) {
    switch (state) {
    case aUKI_STATE_CARRY:
        // Removes vertical speed left over from bobbing.
        u->actor.velocity.y = 0.0f;
        u->timer = 4;
        u->status = aUKI_STATUS_CARRIED;
        break;
    case aUKI_STATE_READY: {
        u->timer = 32;
        Actor* player = player_of(play);
        const s16 facing = player != nullptr ? player->shape_info.rot.y : 0;
        const xyz_t& p = u->actor.world.position;
        const xyz_t behind = {p.x - 30.0f * sin_s(facing), p.y, p.z - 30.0f * cos_s(facing)};
        // Aims 30 units behind the player at a 20-frame pace, 1.5 a frame. ready() moves on 31 of
        // its 32 frames, so the float really travels 46.5.
        parabola_init(u, STRAIGHT, p, behind, 20.0f);
        u->status = aUKI_STATUS_READY;
        break;
    }
    case aUKI_STATE_AIR:
        u->timer = 14;
        // line_end_pos still holds the hand position from the last carry frame, so the float heads
        // back there.
        parabola_init(u, STRAIGHT, u->actor.world.position, u->line_end_pos, 14.0f);
        u->status = aUKI_STATUS_CARRIED;
        break;
    case aUKI_STATE_CAST:
        u->timer = 50;
        // Counted down only in wait(), so the 40 frames run from the landing and not from the
        // throw.
        u->settle_timer = 40;
        parabola_init(u, FLOAT_ARC, u->actor.world.position, u->cast_goal_pos, 50.0f);
        u->status = aUKI_STATUS_CAST;
        break;
    case aUKI_STATE_WAIT:
        // Only pulling counts this down, through reel_empty: an empty float leaves the water on
        // the 12th pulled frame.
        u->timer = 12;
        u->for_fish = aUKI_FOR_FISH_WAIT;
        // Forgets the previous fish, so a new one can claim the float.
        u->fish_kind = -1;
        u->fish_actor = nullptr;
        break;
    case aUKI_STATE_HIT:
        // Records where the float left the water, before the flight starts to move it.
        play->submenu.water_pos = u->actor.world.position;
        u->timer = kComeBackFrames;
        parabola_init(u, FLOAT_ARC, u->actor.world.position, u->right_hand_pos, kComeBackFrames);
        u->status = aUKI_STATUS_COMEBACK;
        // A float lifted off the shore makes no splash. The flag is used up here, so the next
        // return splashes again.
        if (u->beached) {
            u->beached = 0;
        } else {
            splash(u, play, arg);
        }
        aUKI_sound_trg(kComeBackSe, &u->actor.world.position);
        break;
    case aUKI_STATE_TOUCH:
        stop(u);
        u->timer = 12;
        u->for_fish = aUKI_FOR_FISH_TOUCHED;
        break;
    case aUKI_STATE_BITE:
        stop(u);
        splash(u, play, 0);
        // Trash fights for a flat 26 pulled frames. A fish takes twice its class time: 52 frames
        // for class 0, 130 for class 5.
        u->timer = u->fish_kind >= kTrashFirst && u->fish_kind <= kTrashLast
                       ? kTrashFight
                       : static_cast<s16>(2 * timer_table[size_class(u)]);
        u->for_fish = aUKI_FOR_FISH_BITTEN;
        break;
    case aUKI_STATE_CATCH:
        u->timer = 20;
        u->for_fish = aUKI_FOR_FISH_CAUGHT;
        u->status = aUKI_STATUS_CAUGHT;
        break;
    case aUKI_STATE_GET: u->for_fish = aUKI_FOR_FISH_PUTAWAY; break;
    default: break;
    }
}

// ---- the water --------------------------------------------------------------------------
void movement(Uki_actor* u, Game_play* play) {
    Actor* player = player_of(play);
    const xyz_t& p = u->actor.world.position;
    // With no player the distance is 0, which takes the first branch below, so the other one can
    // use the player without a test.
    const f32 dist = player != nullptr ? search_position_distanceXZ(&p, &player->world.position) : 0.0f;
    s16 heading;
    if (dist < 130.0f || attribute(u) == kAttrCalm) {
        // Eases toward the drift speed, half as fast while a fish nibbles.
        chase_f(&u->actor.speed, u->fish_state == aUKI_FISH_NIBBLE ? 0.225f : 0.45f, 0.1f);
        heading = flow_angle(u);
    } else {
        // The line is taut: the float is pulled toward the player.
        u->actor.speed = 0.8f;
        heading = search_position_angleY(&p, &player->world.position);
    }
    u->actor.velocity.x = u->actor.speed * sin_s(heading);
    u->actor.velocity.z = u->actor.speed * cos_s(heading);
    // Starts a fresh bobbing cycle, but leaves 5 alone: a float that was pulled under must first
    // rise to the surface.
    if (u->bob_state != 5 && u->fish_state != aUKI_FISH_NIBBLE) u->bob_state = 0;
    // Rings show every tenth frame, starting a little short of the 130 at which the line goes
    // taut.
    if (dist > 127.0f && play->frame_counter % 10 == 0) ripple(u, play, 4);
}

// Drifts with the water, stopping on a shore unit.
void coast_wave(Uki_actor* u, Game_play* play) {
    const u32 attr = attribute(u);
    if (attr == kAttrShoreA || attr == kAttrShoreB) {
        stop(u);
        // Remembered for the return flight, which then skips its splash.
        u->beached = 1;
        return;
    }
    movement(u, play);
    Actor_position_move(&u->actor);
}

// Applies the aim that set_spd_relations_in_water chose at the end of the previous frame.
void ease_speed_y(Uki_actor* u) { chase_f(&u->actor.velocity.y, u->target_speed_y, u->speed_y_step); }

// Aims up at speed d when below the level, otherwise down at the same speed. For level 10, height
// 8 and d 0.9 the aim is +0.9.
void vib_calc(Uki_actor* u, f32 level, f32 d, f32 e) {
    u->target_speed_y = level > u->actor.world.position.y ? d : -d;
    u->speed_y_step = e;
}

bool in_water_state(const Uki_actor* u) {
    return u->proc == aUKI_STATE_WAIT || u->proc == aUKI_STATE_TOUCH || u->proc == aUKI_STATE_BITE;
}

// Runs in every state, but its aims take effect only where ease_speed_y is called: wait, touch and
// bite. A bite is looked at first, then a nibble, then free floating.
void set_spd_relations_in_water(Uki_actor* u, Game_play* play) {
    const f32 w = water_y(u);
    const f32 y = u->actor.world.position.y;
    if (u->fish_state == aUKI_FISH_BITTEN) {
        if (u->for_fish == aUKI_FOR_FISH_FIGHT) {
            // In a fight the float is held 7.5 above the water. It gets there with a strong pull,
            // then state 6 keeps it near that level with small movements.
            const f32 level = w + 7.5f;
            if (u->bob_state == 6) {
                vib_calc(u, level, 0.3f, 0.1f);
            } else {
                vib_calc(u, level, 2.0f, 1.0f);
                if (y >= level) u->bob_state = 6;
            }
        } else {
            // Before the player pulls, the fish drags the float 7.5 under. With the water at 100
            // it dives fast until below 92.5, and state 5 then holds it there.
            const f32 level = w - 7.5f;
            if (u->bob_state == 5) {
                vib_calc(u, level, 0.3f, 0.1f);
            } else {
                vib_calc(u, level, 1.5f, 0.5f);
                if (level > y) u->bob_state = 5;
            }
        }
        return;
    }
    if (u->fish_state == aUKI_FISH_NIBBLE) {
        // Consumes the fish's mark, so one nibble gives one ring and one rumble.
        if (u->touched) {
            u->touched = 0;
            u->bob_state = 2;
            ripple(u, play, 2);
            nibble_rumble(u);
        }
        // A nibble runs through the states in order: down to 1.7 under the surface, back up to it
        // (3), then small movements there (4) until the next mark.
        if (u->bob_state == 0 || u->bob_state == 2) {
            vib_calc(u, w - 1.7f, 0.9f, 1.0f);
            if (w - 1.7f > y) u->bob_state = 3;
        } else if (u->bob_state == 3) {
            vib_calc(u, w, 0.9f, 1.0f);
            if (y >= w) u->bob_state = 4;
        } else if (u->bob_state == 4) {
            vib_calc(u, w, 0.3f, -0.05f);
        }
        return;
    }
    if (u->proc == aUKI_STATE_WAIT) {
        const s16 flow = flow_angle(u);
        // Cast to s16 so that the difference is the short way round; without it, angles on either
        // side of the wrap would seem far apart.
        const s16 diff = static_cast<s16>(flow - u->actor.world.angle.y);
        // Turns four times as fast while more than a quarter turn away from the current.
        chase_angle(&u->actor.world.angle.y, flow, std::abs(diff) > 0x4000 ? 1024 : 256);
        u->actor.shape_info.rot.y = u->actor.world.angle.y;
    }
    if (attribute(u) == kAttrCalm) {
        if (y < w) {
            vib_calc(u, w, u->bob_state == 5 ? 0.9f : 0.3f, u->bob_state == 5 ? 1.0f : -0.05f);
        } else {
            u->target_speed_y = -3.0f;
            u->speed_y_step = 3.0f;
            // On calm water a float that has reached the surface stops moving vertically and is
            // offered to the fish again.
            if (in_water_state(u)) {
                u->for_fish = aUKI_FOR_FISH_WAIT;
                u->actor.velocity.y = 0.0f;
                u->fish_state = aUKI_FISH_NONE;
            }
        }
    } else if (u->bob_state == 5) {
        vib_calc(u, w, 0.9f, 1.0f);
        // Back at the surface after being dragged under: one ring, then ordinary bobbing.
        if (y >= w) {
            ripple(u, play, 1);
            u->bob_state = 0;
        }
    } else {
        vib_calc(u, w, 0.3f, -0.05f);
    }
}

void bg_check(Uki_actor* u) {
    const u32 attr = attribute(u);
    f32 offset = -12.0f;
    if (attr == kAttrShoreA || attr == kAttrShoreB || attr == kAttrRock) {
        // Near shores and rocks a small radius lets the float come close to the edge.
        u->bg_range = 5.0f;
        const f32 depth = water_y(u) - mCoBG_GetBgY_OnlyCenter_FromWpos2(u->actor.world.position, 0.0f);
        // In water shallower than 10 the ground offset is dropped to 0 instead of -12.
        if (depth < 10.0f) offset = 0.0f;
        if (u->proc == aUKI_STATE_TOUCH && depth < 20.0f) {
            u->actor.world.angle.y = static_cast<s16>(u->actor.world.angle.y + 0x8000);
        }
    } else if (attr == kAttrCalm) {
        u->bg_range = 11.0f;
    } else if (u->proc == aUKI_STATE_WAIT && u->settle_timer != 0) {
        u->bg_range = 12.0f;
        offset = 0.0f;
    } else if (u->proc == aUKI_STATE_WAIT) {
        // The radius widens slowly once the float has settled: from 12 to 40 at 0.05 a frame takes
        // 560 frames.
        chase_f(&u->bg_range, 40.0f, 0.05f);
    } else {
        u->bg_range = 12.0f;
    }
    u->bg_ground_dist = offset;
    const s16 option =
        u->proc == aUKI_STATE_CARRY || u->proc == aUKI_STATE_CAST || u->proc == aUKI_STATE_HIT ? 1 : 0;
    mCoBG_BgCheckControll(nullptr, &u->actor, 1, option, 1, u->bg_range, offset);
}

void color(Uki_actor* u) {
    // Tints only when more than 3 below the surface, so ordinary bobbing does not make the colour
    // flicker.
    const s32* target = u->actor.world.position.y < water_y(u) - 3.0f ? kUnderWater : kWhite;
    for (s32 i = 0; i < 3; i++) {
        s32& c = u->color[i];
        if (c < target[i]) {
            // Stops at the target instead of passing it. From white, red reaches 100 on the 12th
            // frame and blue reaches 128 on the 13th.
            c = c + kColorStep[i] > target[i] ? target[i] : c + kColorStep[i];
        } else if (c > target[i]) {
            c = c - kColorStep[i] < target[i] ? target[i] : c - kColorStep[i];
        }
    }
}

// ---- the states ---------------------------------------------------------------------------
// Event warps bring the float home at once; true when one did.
bool force_command(Uki_actor* u, Game_play* play) {
    if (u->command == aUKI_COMMAND_RETURN) {
        stop(u);
        u->timer = kComeBackFrames;
        parabola_init(u, FLOAT_ARC, u->actor.world.position, u->right_hand_pos, kComeBackFrames);
        // force() looks for this status to tell a flight in progress from a pending warp.
        u->status = aUKI_STATUS_COMEBACK;
        splash(u, play, 1);
        aUKI_sound_trg(kComeBackSe, &u->actor.world.position);
        u->proc = aUKI_STATE_FORCE;
        return true;
    }
    // A pending warp only parks the float in the force state. With no flight started, force()
    // keeps asking here until a return command arrives.
    if (u->command == aUKI_COMMAND_WARP) {
        u->proc = aUKI_STATE_FORCE;
        return true;
    }
    return false;
}

// Reeling in with nothing hooked: back without a catch.
void reel_empty(Uki_actor* u, Game_play* play) {
    stop(u);
    // The timer moves only while the player pulls, so short pulls add up.
    if (timer_step(&u->timer)) aUKI_set_proc(u, play, aUKI_STATE_HIT, 1);
}

void carry(Uki_actor* u, Game_play* play) {
    u->actor.world.position = u->right_hand_pos;
    // Keeps the line's end at the hand, which the air state later uses as its goal.
    u->line_end_pos = u->right_hand_pos;
    // The timer is stepped only under the ready command, because the second test is skipped
    // otherwise.
    if (u->command == aUKI_COMMAND_READY && timer_step(&u->timer)) aUKI_set_proc(u, play, aUKI_STATE_READY, 0);
}

void ready(Uki_actor* u, Game_play* play) {
    if (!timer_step(&u->timer)) {
        parabola_move(u, STRAIGHT);
        return;
    }
    // Once the swing time is over the timer stays at zero, so the float waits in place and asks
    // again each frame until the rod casts.
    if (u->command == aUKI_COMMAND_CAST) {
        aUKI_set_proc(u, play, aUKI_STATE_CAST, 0);
    } else if (u->command == aUKI_COMMAND_AIR) {
        aUKI_set_proc(u, play, aUKI_STATE_AIR, 0);
    }
}

void air(Uki_actor* u, Game_play* play) {
    // Moves before counting, unlike ready() and hit(), so all 14 steps are taken and the goal is
    // reached.
    parabola_move(u, STRAIGHT);
    if (timer_step(&u->timer)) {
        stop(u);
        aUKI_set_proc(u, play, aUKI_STATE_CARRY, 0);
    }
}

void cast(Uki_actor* u, Game_play* play) {
    parabola_move(u, FLOAT_ARC);
    // Touching water ends the flight, not a frame count.
    if (!(u->actor.bg_check.result & mCoBG_RES_IN_WATER)) return;
    // Stays set until wait() clears it on its first run.
    u->splashed = 1;
    splash(u, play, 3);
    aUKI_vib_entry(50, 1, 0, 1, 15, 0.0f);
    u->status = aUKI_STATUS_LANDED;
    aUKI_sound_trg(kLandSe, &u->actor.world.position);
    aUKI_set_proc(u, play, aUKI_STATE_WAIT, 0);
}

void wait(Uki_actor* u, Game_play* play) {
    u->splashed = 0;
    u->line_end_pos = u->actor.world.position;
    ease_speed_y(u);
    if (force_command(u, play)) return;
    // The timer must be stepped first: with the tests swapped it would count only during nibbles.
    // Nibbles before it reaches zero do not start a touch.
    if (timer_step(&u->settle_timer) && u->fish_state == aUKI_FISH_NIBBLE) {
        aUKI_set_proc(u, play, aUKI_STATE_TOUCH, 0);
        return;
    }
    if (u->command == aUKI_COMMAND_PULL) {
        reel_empty(u, play);
    } else {
        coast_wave(u, play);
    }
}

void hit(Uki_actor* u, Game_play* play) {
    if (!timer_step(&u->timer)) {
        parabola_move(u, FLOAT_ARC);
        parabola_move(u, LINE_ARC);
        return;
    }
    // bite() leaves this mark when the fight is won; any other return arrives empty and goes
    // straight back to carry.
    if (u->for_fish == aUKI_FOR_FISH_LANDED) {
        aUKI_set_proc(u, play, aUKI_STATE_CATCH, 0);
    } else {
        u->fish_state = aUKI_FISH_NONE;
        u->for_fish = aUKI_FOR_FISH_IDLE;
        aUKI_set_proc(u, play, aUKI_STATE_CARRY, 0);
    }
}

void touch(Uki_actor* u, Game_play* play) {
    ease_speed_y(u);
    if (force_command(u, play)) return;
    // The fish decides when a nibble becomes a bite, and the float only follows.
    if (u->fish_state == aUKI_FISH_BITTEN) {
        nibble_rumble(u);
        aUKI_set_proc(u, play, aUKI_STATE_BITE, 0);
        return;
    }
    if (u->command == aUKI_COMMAND_PULL) {
        reel_empty(u, play);
        // reel_empty may just have started the return flight, whose start position must not be
        // moved further this frame.
        if (u->proc != aUKI_STATE_TOUCH) return;
    } else {
        movement(u, play);
    }
    Actor_position_move(&u->actor);
}

void bite(Uki_actor* u, Game_play* play) {
    ease_speed_y(u);
    if (force_command(u, play)) return;
    // The fish let go, so the float goes back to waiting, and entering that state clears the
    // hooked kind.
    if (u->fish_state != aUKI_FISH_BITTEN) {
        aUKI_set_proc(u, play, aUKI_STATE_WAIT, 0);
        return;
    }
    if (u->command != aUKI_COMMAND_PULL) {
        if (play->game.frame_counter % 10 == 0) nibble_rumble(u);
        Actor_position_move(&u->actor);
        return;
    }
    // Counts pulled frames only: easing off pauses the fight without resetting it.
    if (!timer_step(&u->timer)) {
        const s32 cls = size_class(u);
        u->actor.world.angle.y = static_cast<s16>(u->actor.world.angle.y + static_cast<s32>(0.5f * angl[cls]));
        u->actor.speed = spd[cls];
        u->actor.velocity.x = u->actor.speed * sin_s(u->actor.world.angle.y);
        u->actor.velocity.z = u->actor.speed * cos_s(u->actor.world.angle.y);
        Actor_position_move(&u->actor);
        // Keeps the line's end on the fish, which is also where its own arc to the hand will
        // start.
        u->line_end_pos = u->fish_pos;
        // Must come before for_fish is set to fight, so that the rumble marks only the first
        // pulled frame.
        if (u->for_fish != aUKI_FOR_FISH_FIGHT) bite_rumble(u);
        u->for_fish = aUKI_FOR_FISH_FIGHT;
        u->status = aUKI_STATUS_BITTEN;
        return;
    }
    stop(u);
    aUKI_set_proc(u, play, aUKI_STATE_HIT, 3);
    // The fish flies on its own speed fields to the left hand, beside the float's arc to the right
    // hand that the hit entry has just set.
    parabola_init(u, LINE_ARC, u->line_end_pos, u->left_hand_pos, kComeBackFrames);
    // Set after the state change so that hit() finds it on arrival and shows the catch.
    u->for_fish = aUKI_FOR_FISH_LANDED;
}

// Follows both hands each frame: the float at the right one, the catch at the left.
void hold_catch(Uki_actor* u) {
    u->actor.world.position = u->right_hand_pos;
    u->line_end_pos = u->left_hand_pos;
}

void catch_(Uki_actor* u, Game_play* play) {
    hold_catch(u);
    if (u->command == aUKI_COMMAND_CARRY) {
        u->fish_state = aUKI_FISH_NONE;
        // Tells the fish it was let go; the same command after putting away reports idle instead.
        u->for_fish = aUKI_FOR_FISH_RELEASED;
        aUKI_set_proc(u, play, aUKI_STATE_CARRY, 0);
    } else if (u->command == aUKI_COMMAND_PUTAWAY) {
        aUKI_set_proc(u, play, aUKI_STATE_GET, 0);
    }
}

void get(Uki_actor* u, Game_play* play) {
    hold_catch(u);
    if (u->command == aUKI_COMMAND_CARRY) {
        u->fish_state = aUKI_FISH_NONE;
        u->for_fish = aUKI_FOR_FISH_IDLE;
        aUKI_set_proc(u, play, aUKI_STATE_CARRY, 0);
    }
}

void force(Uki_actor* u, Game_play* play) {
    // No flight has begun yet, which is the case after a warp command, so keep looking for the
    // return command.
    if (u->status != aUKI_STATUS_COMEBACK) {
        force_command(u, play);
        return;
    }
    if (!timer_step(&u->timer)) {
        parabola_move(u, FLOAT_ARC);
        return;
    }
    aUKI_set_proc(u, play, aUKI_STATE_CARRY, 0);
}

typedef void (*Uki_proc)(Uki_actor* u, Game_play* play);
// Indexed by Uki_state, so the order must match that enum exactly.
const Uki_proc Uki_move_proc[aUKI_STATE_NUM] = {carry, ready, air, cast, wait, hit, touch, bite, catch_, get, force};

}  // namespace

// Sounds and rumbles in this source go through these two pointers, so replacing them redirects all
// of it. They must not be null.
void (*aUKI_sound_trg)(u16 num, const xyz_t* pos) = sAdo_OngenTrgStart;
void (*aUKI_vib_entry)(s32, s32, s32, s32, s32, f32) = mVibctl_simple_entry;

void aUKI_set_proc(Uki_actor* uki, Game_play* play, s32 state, s32 arg) {
    // A state outside the table is ignored and the current one continues.
    if (state < 0 || state >= aUKI_STATE_NUM) return;
    // The entry step runs while proc still holds the old state.
    enter(uki, play, state, arg);
    uki->proc = static_cast<s16>(state);
}

void aUKI_actor_move(Actor* actor, Game_play* play) {
    Uki_actor* u = self(actor);
    // With no rod in hand the float is hidden and frozen: no state step, no timer and no collision
    // entry until a command returns.
    if (u->command == aUKI_COMMAND_NONE) {
        actor->draw = nullptr;
        return;
    }
    actor->draw = aUKI_actor_draw;
    Actor* player = player_of(play);
    const s16 a = player != nullptr ? player->shape_info.rot.y : 0;
    const f32 s = sin_s(a), c = cos_s(a);
    // Shifts the hand point by 3 forward, 6 up and 7 sideways, turned with the player: at yaw 0
    // that adds -7 to x and 3 to z. It adds in place, so it relies on the rod writing a fresh
    // point each frame, and it must come before the states that read the point.
    u->right_hand_pos.x += 3.0f * s - 7.0f * c;
    u->right_hand_pos.y += 6.0f;
    u->right_hand_pos.z += 3.0f * c + 7.0f * s;
    if (u->proc >= 0 && u->proc < aUKI_STATE_NUM) Uki_move_proc[u->proc](u, play);
    // Follows the state routine, so the check works on this frame's position and state.
    bg_check(u);
    set_spd_relations_in_water(u, play);
    color(u);
    // The pipe must be moved to the float's new place before it is registered for this frame's
    // collisions.
    CollisionCheck_Uty_ActorWorldPosSetPipeC(actor, &u->col_pipe);
    CollisionCheck_setOC(play, &play->collision_check, &u->col_pipe.base);
}
