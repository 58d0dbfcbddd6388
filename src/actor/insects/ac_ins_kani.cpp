// The crabs near water: the crab (kind 44) hides under the sand and walks
// sideways; the hermit crab (kind 46) lies as a shell and walks out of a
// corner; the coconut crab (kind 47) sits up in a palm until the palm is
// shaken or cut, drops, struggles on its back and rolls over. All of them
// flee from the player, dig into diggable ground when calm and sink into
// deep water.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

namespace {

// The values index both procedure tables. The five YASI states must also stay adjacent, because
// aIKN_actor_move tests them as a range.
enum {
    aIKN_ACT_AVOID = 0,
    aIKN_ACT_LET_ESCAPE = 1,
    aIKN_ACT_HIDE_KANI = 2,
    aIKN_ACT_WAIT = 3,
    aIKN_ACT_MOVE = 4,
    aIKN_ACT_DUG = 5,
    aIKN_ACT_APPEAR_KANI = 6,
    aIKN_ACT_APPEAR_FROM_SHELL = 7,
    aIKN_ACT_INTO_SHELL = 8,
    aIKN_ACT_CAMOUFLAGE = 9,
    aIKN_ACT_TURN = 10,
    aIKN_ACT_SINK = 11,
    aIKN_ACT_DIVE = 12,
    aIKN_ACT_DROWN = 13,
    aIKN_ACT_ESCAPE_CONT = 14,
    aIKN_ACT_HIDE_YASI = 15,
    aIKN_ACT_FALL_YASI = 16,
    aIKN_ACT_BOUND_YASI = 17,
    aIKN_ACT_STRUGGLE_YASI = 18,
    aIKN_ACT_ROLL_YASI = 19,
};

constexpr s32 kCrab = 44;
constexpr s32 kHermit = 46;
// Where a function tests for the crab and then the hermit crab, its last branch belongs to this
// kind.
constexpr s32 kCoconut = 47;

bool is(const Insect_actor* insect, s32 kind) { return insect->type == kind; }

// Keeps the frame in the range 0 up to 2; one subtraction is enough because the step is far below
// 2. The hermit crab spends longer on the first frame than on the second.
void animate(Insect_actor* insect) {
    f32 step = 0.25f;
    if (is(insect, kHermit)) step = static_cast<s32>(insect->anime_frame) == 0 ? 0.125f : 0.175f;
    insect->anime_frame += step;
    if (insect->anime_frame >= 2.0f) insect->anime_frame -= 2.0f;
}

void walk_sound(Insect_actor* insect) {
    sAdo_OngenPos(aINSP_sound_key(insect), 99, &insect->actor.world.position);
}

// Takes a heading unless one was taken within the cooldown.
bool set_angle(Insect_actor* insect, s16 heading) {
    // A refusal leaves both the travel angle and the body target as they were, so callers that
    // need a new heading at once must clear f32_work1 first.
    if (insect->f32_work1 > 0.0f) return false;
    Actor* a = &insect->actor;
    if (is(insect, kCrab)) {
        a->world.angle.y = heading;
        // The crab's body is set a quarter turn off its travel line, on the side that lies within
        // a quarter turn of 0x8000. Headings 0 and 0x8000 both give a body target of 0x4000, and
        // 0x4000 and 0xC000 both give 0x8000, so reversing does not spin the body round.
        s16 d = static_cast<s16>(heading - 0x8000);
        if (d < 16385 && static_cast<u16>(heading) > 0x3FFF) d = heading;
        s16 target = static_cast<s16>(d - 0x4000);
        if (d >= 0) target = static_cast<s16>(target - 0x8000);
        insect->s32_work3 = target;
    } else if (is(insect, kHermit)) {
        a->world.angle.y = heading;
        insect->s32_work3 = heading;
    } else {
        // Just the body target changes here; turn() makes the travel angle follow the body, so the
        // coconut crab walks a curve.
        insect->s32_work3 = heading;
    }
    // The next heading is refused for 6 to 18 counts, which avoid() takes off one per call.
    insect->f32_work1 = 6.0f + 12.0f * fqrand();
    return true;
}

// Moves the body towards the target left by set_angle and returns true once it is there.
bool turn(Insect_actor* insect, s16 step) {
    Actor* a = &insect->actor;
    const bool there = chase_angle(&a->shape_info.rot.y, static_cast<s16>(insect->s32_work3), step) != 0;
    if (is(insect, kCoconut)) a->world.angle.y = a->shape_info.rot.y;
    return there;
}

// Points from the player to the insect, which is straight away from the player. With no player,
// the present heading is kept.
s16 from_player(const Insect_actor* insect, Game_play* play) {
    const Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return insect->actor.world.angle.y;
    return search_position_angleY(&player->world.position, &insect->actor.world.position);
}

void flee_heading(Insect_actor* insect, Game_play* play, bool jitter) {
    s16 heading = from_player(insect, play);
    if (jitter) {
        // Scatters the heading by up to 10922 either way, a sixth of a full circle.
        heading = static_cast<s16>(heading + static_cast<s32>(21845.0f * (fqrand() - 0.5f)));
        const s16 now = insect->actor.world.angle.y;
        // The cast wraps the difference, so the shorter way round is measured. A change is then
        // held to 5461: from 0, a wanted heading of 20000 becomes 5461.
        const s16 diff = static_cast<s16>(heading - now);
        if (diff > 5461 || diff < -5461) heading = static_cast<s16>(diff < 1 ? now - 5461 : now + 5461);
    }
    set_angle(insect, heading);
}

// Returns true when a new heading was taken, not merely when a wall was met: the step back happens
// even if the cooldown then refuses the turn.
bool wall_ahead(Insect_actor* insect) {
    Actor* a = &insect->actor;
    if (!(a->bg_check.result & (0x0080u | 0x0004u))) return false;
    a->world.position = a->last_world_pos;
    // Turns back from the way the body faces, with up to 6144 of scatter to either side.
    const s16 heading =
        static_cast<s16>(a->shape_info.rot.y + 0x8000 + static_cast<s32>(12288.0f * (fqrand() - 0.5f)));
    return set_angle(insect, heading);
}

// Allows units 2 to 13 of the block on both axes. Beyond them the last step is undone and the
// heading set to the centre stored by aIKN_actor_init; during the cooldown just the step is
// undone.
void keep_in_area(Insect_actor* insect) {
    Actor* a = &insect->actor;
    s32 ux = 0, uz = 0;
    mFI_Wpos2UtNum_inBlock(&ux, &uz, a->world.position);
    if (ux >= 2 && ux <= 13 && uz >= 2 && uz <= 13) return;
    a->world.position = a->last_world_pos;
    const xyz_t centre = {insect->f32_work2, a->world.position.y, insect->f32_work3};
    set_angle(insect, search_position_angleY(&a->world.position, &centre));
}

// The six values from 22 upwards are the same ones that dive() accepts as shore.
bool diggable(const Insect_actor* insect) {
    const u32 attr = mCoBG_Wpos2BgAttribute_Original(insect->actor.world.position);
    return attr <= 6 || attr == 22 || attr == 25 || attr == 26 || attr == 36 || attr == 37 || attr == 38;
}

// True means that the action has already been changed, so a caller must not go on to choose
// another. Patience of exactly 70 still counts as calm.
bool check_patience(Insect_actor* insect, Game_play* play) {
    xyz_t dig;
    // Digging within 60 units startles the insect at once, whatever its patience was.
    if (mPlib_Check_DigScoop(&dig) && aINSP_dist_xz_sq(dig, insect->actor.world.position) < 3600.0f) {
        insect->patience = 100.0f;
    }
    if (!(insect->patience > 70.0f)) return false;
    if (is(insect, kCrab)) {
        // A buried crab has to surface first, because the AVOID state restores neither drawing nor
        // gravity.
        aIKN_setupAction(insect, insect->action == aIKN_ACT_HIDE_KANI ? aIKN_ACT_APPEAR_KANI : aIKN_ACT_AVOID, play);
        return true;
    }
    // The value 1 is set by avoid() when a hermit crab met a wall and withdrew; it lasts through
    // the shell states until turn_state clears it.
    if (insect->s32_work5 == 1) {
        // Out of the corner: the first open side of left, right and behind.
        const u32 walls = insect->actor.bg_check.result >> mCoBG_RES_WALL_SHIFT;
        static constexpr u32 side_bit[3] = {8, 4, 16};
        static constexpr s32 side_turn[3] = {0x4000, -0x4000, 0x8000};
        for (s32 i = 0; i < 3; i++) {
            if (walls & side_bit[i]) continue;
            // Clears the cooldown so that set_angle cannot refuse the way out. If all three sides
            // are walled, no heading is taken and the old target stands.
            insect->f32_work1 = 0.0f;
            const s32 spread = static_cast<s32>(8192.0f * (fqrand() - 0.5f));
            set_angle(insect, static_cast<s16>(insect->actor.shape_info.rot.y + side_turn[i] + spread));
            break;
        }
    } else {
        flee_heading(insect, play, false);
    }
    aIKN_setupAction(insect, aIKN_ACT_APPEAR_FROM_SHELL, play);
    return true;
}

// Done once the alpha has reached its end for the state.
bool calc_alpha(Insect_actor* insect) {
    bool done = false;
    // An escaping insect keeps its alpha here and is never reported as done, so dug() does not
    // send it back to HIDE_KANI.
    if (!(insect->insect_flags & aINS_FLAG_ESCAPE)) {
        if (insect->action == aIKN_ACT_DUG) {
            // From 255 this takes 23 calls: the 22nd leaves 13, and the 23rd leaves 2, which is
            // cut to 0.
            insect->alpha -= 11;
            if (insect->alpha < 12) {
                insect->alpha = 0;
                done = true;
            }
        } else if (insect->action == aIKN_ACT_APPEAR_KANI) {
            // From 0 this takes 24 calls. The sum reaches 264 before it is cut, so alpha must be
            // wider than a byte.
            insect->alpha += 11;
            if (insect->alpha > 254) {
                insect->alpha = 255;
                done = true;
            }
        }
    }
    // Ties depth to visibility: 10 at alpha 0, 0 at alpha 255.
    insect->bg_offset = 10.0f * (1.0f - static_cast<f32>(insect->alpha) / 255.0f);
    return done;
}

void mud(Insect_actor* insect, Game_play* play) { aINSP_mud(insect, play, 3 + static_cast<s32>(3.0f * fqrand())); }

void state0_speeds(Insect_actor* insect) {
    if (is(insect, kCrab)) {
        insect->target_speed = 1.5f;
        insect->speed_step = 0.15f;
    } else if (is(insect, kHermit)) {
        insect->target_speed = 0.7f;
        insect->speed_step = 0.2f;
    } else {
        insect->target_speed = 0.75f;
        insect->speed_step = 0.15f;
    }
}

// Clears the target and step along with the speed, so nothing set by state0_speeds or move_init
// carries over into a resting state.
void stop_still(Insect_actor* insect) {
    insect->actor.speed = 0.0f;
    insect->target_speed = 0.0f;
    insect->speed_step = 0.0f;
}

// Snaps the body to the target instead of easing it there, so the heading has to be chosen before
// this is called.
void upright_to_target(Insect_actor* insect) {
    s_xyz& r = insect->actor.shape_info.rot;
    r.x = 0;
    r.y = static_cast<s16>(insect->s32_work3);
    r.z = 0;
}

// ---- states

void avoid_init(Insect_actor* insect, Game_play*) {
    state0_speeds(insect);
    // DUG and HIDE_KANI set this flag and APPEAR_KANI leaves it set, so a surfacing crab stays
    // uncatchable until it starts to run.
    insect->insect_flags &= ~aINS_FLAG_NO_CATCH;
}

// Serves AVOID, LET_ESCAPE and ESCAPE_CONT, which the action tests below tell apart. A state
// change returns at once, so the re-aiming at the end cannot disturb the new state's heading.
void avoid(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    animate(insect);
    walk_sound(insect);
    if (a->bg_check.result & mCoBG_RES_JUMP) {
        aIKN_setupAction(insect, aIKN_ACT_DIVE, play);
        return;
    }
    // Must come before the steering calls, which test this cooldown through set_angle.
    insect->f32_work1 -= 1.0f;
    bool took = false;
    // An escaping insect is not held inside the block. One created with an argument has no stored
    // centre to return to either.
    if (insect->action == aIKN_ACT_AVOID) {
        took = wall_ahead(insect);
        if (!took) keep_in_area(insect);
    } else {
        took = wall_ahead(insect);
    }
    turn(insect, 512);
    s32 next = -1;
    // Calm ends the flight: the hermit crab withdraws and the other kinds wait. An escaping one
    // digs in, but just where the ground allows it; elsewhere it runs on.
    if (insect->patience < 10.0f) {
        if (insect->action == aIKN_ACT_AVOID) {
            next = is(insect, kHermit) ? aIKN_ACT_INTO_SHELL : aIKN_ACT_WAIT;
        } else if (diggable(insect)) {
            next = aIKN_ACT_DUG;
        }
    } else if (is(insect, kHermit) && insect->action == aIKN_ACT_AVOID && took) {
        // Records the corner, so that check_patience later looks for an open side instead of
        // fleeing straight from the player.
        insect->s32_work5 = 1;
        next = aIKN_ACT_INTO_SHELL;
    }
    if (next >= 0) {
        // At a height of 3 or less, sinking replaces whichever resting state was chosen.
        if (a->world.position.y <= 3.0f) next = aIKN_ACT_SINK;
        aIKN_setupAction(insect, next, play);
        return;
    }
    flee_heading(insect, play, true);
}

void let_escape_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    insect->life_time = 0;
    insect->alpha_time = 80;
    insect->bg_type = 2;
    a->gravity = 2.0f;
    a->max_fall_speed = -12.0f;
    // The heading must be chosen first, since upright_to_target copies the body target it leaves.
    flee_heading(insect, play, false);
    upright_to_target(insect);
    state0_speeds(insect);
    // In s32_work1, 0 is fully inside the shell and 100 fully out; the hermit crab runs off fully
    // out.
    if (is(insect, kHermit)) insect->s32_work1 = 100;
    // Lies between the limits of 10 and 70, so the insect does not dig in on its first step but
    // does so after calming further.
    insect->patience = 25.0f;
    insect->insect_flags |= aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE;
}

// Switches off gravity and bg_type, so the buried crab stays at its depth; appear_kani_init sets
// them again.
void hide_kani_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    insect->bg_type = 0;
    insect->alpha = 0;
    stop_still(insect);
    a->velocity.y = 0.0f;
    a->gravity = 0.0f;
    a->max_fall_speed = 0.0f;
    a->shape_info.rot.x = 0;
    a->drawn = 0;
    a->shape_info.shadow_on = 0;
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
}

// Also runs the CAMOUFLAGE state. The result can be dropped because nothing follows the check.
void hide_kani(Insect_actor* insect, Game_play* play) { check_patience(insect, play); }

void wait_init(Insect_actor* insect, Game_play*) {
    stop_still(insect);
    insect->work_ptr.value = 0;
    // Gives 240 to 299. The state ends when the count falls below 0, which is one call more than
    // the number drawn.
    insect->s32_work0 = static_cast<s32>(240.0f + 60.0f * fqrand());
}

void wait(Insect_actor* insect, Game_play* play) {
    if (is(insect, kCrab)) {
        // The crab bobs while waiting: a full phase takes 128 calls, and the absolute value makes
        // two dips of it, each down to -1536. aIKN_actor_move leaves the pitch alone in this
        // state, or it would fight this motion.
        const s16 phase = static_cast<s16>(insect->work_ptr.value + 512);
        insect->work_ptr.value = static_cast<u16>(phase);
        insect->actor.shape_info.rot.x = static_cast<s16>(-1536.0f * std::fabs(sin_s(phase)));
    }
    if (check_patience(insect, play)) return;
    insect->s32_work0--;
    if (insect->s32_work0 >= 0) return;
    // The chance is drawn last, so a random number is used up just for a crab on diggable ground.
    // One time in five it digs in.
    if (is(insect, kCrab) && diggable(insect) && fqrand() < 0.2f) {
        aIKN_setupAction(insect, aIKN_ACT_DUG, play);
    } else {
        aIKN_setupAction(insect, aIKN_ACT_MOVE, play);
    }
}

void move_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    insect->target_speed = 1.5f;
    insect->speed_step = 0.15f;
    const f32 r = fqrand();
    const f32 r2 = fqrand();
    const s32 spread = static_cast<s32>(2.0f * 5461.0f * (r2 - 0.5f));
    // Three times in ten the insect turns back, and the heading is scattered by up to 5461 either
    // way. With an angle of 0, r at 0.5 and r2 at 0.75, the heading is 2730.
    const s16 heading = static_cast<s16>(a->world.angle.y + (r < 0.3f ? 0x8000 : 0) + spread);
    set_angle(insect, heading);
    insect->s32_work0 = static_cast<s32>(120.0f + 120.0f * fqrand());
}

void move(Insect_actor* insect, Game_play* play) {
    animate(insect);
    walk_sound(insect);
    if (insect->actor.bg_check.result & mCoBG_RES_JUMP) {
        aIKN_setupAction(insect, aIKN_ACT_DIVE, play);
        return;
    }
    if (!wall_ahead(insect)) keep_in_area(insect);
    // Strolling turns at a quarter of the step used in flight.
    turn(insect, 128);
    if (check_patience(insect, play)) return;
    insect->s32_work0--;
    if (insect->s32_work0 < 0) aIKN_setupAction(insect, aIKN_ACT_WAIT, play);
}

// Shared by DUG and SINK. Here f32_work1 stops being the heading cooldown and becomes the mud
// timer; starting at 1, it throws mud on the first call of dug().
void dug_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    a->shape_info.rot.x = 0;
    stop_still(insect);
    insect->f32_work1 = 1.0f;
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
    sAdo_OngenTrgStart(1143, &a->world.position);
    a->shape_info.shadow_on = 0;
}

void dug(Insect_actor* insect, Game_play* play) {
    s_xyz& r = insect->actor.shape_info.rot;
    animate(insect);
    bool reached;
    if (is(insect, kCrab)) {
        reached = chase_angle(&r.z, 0, 1024) != 0;
    } else if (is(insect, kHermit)) {
        reached = chase_angle(&r.x, 6144, 1024) != 0;
    } else {
        // Each kind tips into the ground in its own way: the crab levels its roll, the hermit crab
        // pitches and the coconut crab rolls over.
        reached = chase_angle(&r.z, 0x7000, 768) != 0;
    }
    // Sinking ends in drowning once the pose is reached, with no mud and no fading.
    if (insect->action == aIKN_ACT_SINK) {
        if (reached) {
            aINSP_drown(insect, play);
        }
        return;
    }
    insect->f32_work1 -= 1.0f;
    if (insect->f32_work1 <= 0.0f) {
        mud(insect, play);
        // After the first burst, mud follows on every sixth call.
        insect->f32_work1 = 6.0f;
    }
    if (calc_alpha(insect)) aIKN_setupAction(insect, aIKN_ACT_HIDE_KANI, play);
}

void appear_kani_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    insect->bg_type = 2;
    a->gravity = 2.0f;
    a->max_fall_speed = -12.0f;
    // Has to precede the rotation lines: set_angle writes both the body target and the travel
    // angle that they read.
    flee_heading(insect, play, false);
    a->shape_info.rot.x = 0;
    a->shape_info.rot.y = static_cast<s16>(insect->s32_work3);
    // Leans the crab to one side or the other by the sign of its travel angle; appear_kani then
    // levels it out.
    a->shape_info.rot.z = a->world.angle.y < 0 ? 6144 : -6144;
    a->shape_info.shadow_on = 1;
    a->drawn = 1;
    mud(insect, play);
}

void appear_kani(Insect_actor* insect, Game_play* play) {
    animate(insect);
    chase_angle(&insect->actor.shape_info.rot.z, 0, 768);
    // Running starts when the fade is complete, whether or not the roll has reached 0.
    if (calc_alpha(insect)) aIKN_setupAction(insect, aIKN_ACT_AVOID, play);
}

void appear_from_shell_init(Insect_actor* insect, Game_play*) { insect->s32_work1 = 0; }

void appear_from_shell(Insect_actor* insect, Game_play* play) {
    animate(insect);
    walk_sound(insect);
    // Seven calls bring the count to 105, which is cut to 100.
    insect->s32_work1 += 15;
    if (insect->s32_work1 <= 100) return;
    insect->s32_work1 = 100;
    // A cornered hermit crab turns on the spot towards the open side before it runs.
    aIKN_setupAction(insect, insect->s32_work5 == 1 ? aIKN_ACT_TURN : aIKN_ACT_AVOID, play);
}

void into_shell_init(Insect_actor* insect, Game_play*) {
    stop_still(insect);
    insect->s32_work1 = 100;
}

void into_shell(Insect_actor* insect, Game_play* play) {
    animate(insect);
    walk_sound(insect);
    // Seven calls take the count from 100 to -5, which is raised to 0.
    insect->s32_work1 -= 15;
    if (insect->s32_work1 >= 0) return;
    insect->s32_work1 = 0;
    aIKN_setupAction(insect, aIKN_ACT_CAMOUFLAGE, play);
}

void camouflage_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    insect->bg_type = 2;
    a->gravity = 2.0f;
    a->max_fall_speed = -12.0f;
    stop_still(insect);
    // Lies outside the range that animate() produces. It holds because hide_kani does not animate,
    // and the first step out of the shell wraps it back.
    insect->anime_frame = 2.0f;
    a->shape_info.shadow_on = 0;
}

void turn_state(Insect_actor* insect, Game_play* play) {
    animate(insect);
    walk_sound(insect);
    if (!turn(insect, 512)) return;
    // Cleared once the turn is complete, so the corner is remembered until the hermit crab really
    // faces the way out.
    insect->s32_work5 = 0;
    aIKN_setupAction(insect, aIKN_ACT_AVOID, play);
}

void dive(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    const u32 attr = mCoBG_Wpos2BgAttribute_Original(a->world.position);
    const bool shore = attr == 22 || attr == 25 || attr == 26 || attr == 36 || attr == 37 || attr == 38;
    // Over shore or above the water level the insect is still dry: it waits for ground and then
    // runs on. Otherwise it has reached the water.
    if (shore || mCoBG_GetWaterHeight(a->world.position) < a->world.position.y) {
        if (a->bg_check.result & mCoBG_RES_ON_GROUND) {
            // An escaping insect takes ESCAPE_CONT, which renews heading and speed but does not
            // reset the fade time or patience as LET_ESCAPE would.
            aIKN_setupAction(insect, (insect->insect_flags & aINS_FLAG_ESCAPE) ? aIKN_ACT_ESCAPE_CONT : aIKN_ACT_AVOID,
                             play);
        }
        return;
    }
    aIKN_setupAction(insect, aIKN_ACT_DROWN, play);
}

void drown_init(Insect_actor* insect, Game_play* play) { aINSP_drown(insect, play); }

void escape_cont_init(Insect_actor* insect, Game_play* play) {
    flee_heading(insect, play, false);
    upright_to_target(insect);
    state0_speeds(insect);
    if (is(insect, kHermit)) insect->s32_work1 = 100;
}

void hide_yasi_init(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    stop_still(insect);
    // Relies on aIKN_actor_init having stored the raised position as home beforehand.
    a->world.position.y = a->home.position.y;
    insect->anime_frame = 1.0f;
    a->drawn = 0;
    insect->insect_flags |= aINS_FLAG_NO_CATCH;
}

void hide_yasi(Insect_actor* insect, Game_play* play) {
    // Either cause brings the crab down: the tree at its home is gone, or the player shakes the
    // one in the unit stored at creation.
    if (aINSP_tree_gone(insect->actor.home.position) ||
        aINSP_pl_act_at(aINS_PL_ACT_TREE_SHAKE, insect->s32_work4, insect->s32_work5)) {
        aIKN_setupAction(insect, aIKN_ACT_FALL_YASI, play);
    }
}

void fall_yasi_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    // Comes first because the landing sound below is placed at the new position.
    aINSP_drop_beside_tree(insect, play);
    a->gravity = 2.0f;
    a->max_fall_speed = -12.0f;
    aINSP_use_clip_position_move(insect);
    a->drawn = 1;
    insect->anime_frame = 0.0f;
    insect->bg_offset = -10.0f;
    insect->bg_type = 2;
    // Half a turn of pitch puts the crab on its back; the YASI states keep it there until
    // roll_yasi.
    a->shape_info.rot = {static_cast<s16>(0x8000), 0, 0};
    a->shape_info.shadow_on = 1;
    insect->insect_flags &= ~aINS_FLAG_NO_CATCH;
    sAdo_OngenTrgStart(1144, &a->world.position);
}

void fall_yasi(Insect_actor* insect, Game_play* play) {
    if (insect->actor.bg_check.result & mCoBG_RES_ON_GROUND) aIKN_setupAction(insect, aIKN_ACT_BOUND_YASI, play);
}

void bound_yasi_init(Insect_actor* insect, Game_play*) {
    // Throws the crab up again for a single bounce. The ground bit must be refreshed before
    // bound_yasi runs, or the one from the landing would end the bounce at once.
    insect->actor.velocity.y = 6.0f;
    insect->actor.gravity = 2.0f;
    sAdo_OngenTrgStart(1049, &insect->actor.world.position);
}

void bound_yasi(Insect_actor* insect, Game_play* play) {
    if (insect->actor.bg_check.result & mCoBG_RES_ON_GROUND) aIKN_setupAction(insect, aIKN_ACT_STRUGGLE_YASI, play);
}

void struggle_yasi_init(Insect_actor* insect, Game_play*) { insect->s32_work0 = 180; }

void struggle_yasi(Insect_actor* insect, Game_play* play) {
    insect->s32_work0--;
    // The crab lies still for the first 59 calls, then kicks for 121 more until the count reaches
    // 0.
    if (insect->s32_work0 > 120) return;
    animate(insect);
    sAdo_OngenPos(aINSP_sound_key(insect), 21, &insect->actor.world.position);
    if (insect->s32_work0 <= 0) aIKN_setupAction(insect, aIKN_ACT_ROLL_YASI, play);
}

void roll_yasi_init(Insect_actor* insect, Game_play*) { sAdo_OngenTrgStart(1145, &insect->actor.world.position); }

void roll_yasi(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    animate(insect);
    if (chase_angle2(&a->shape_info.rot.x, 0, 2048)) {
        // Full patience keeps avoid() from finding the crab calm and sending it straight to WAIT.
        insect->patience = 100.0f;
        aIKN_setupAction(insect, aIKN_ACT_AVOID, play);
        return;
    }
    // Matches the offset set at the fall and shrinks with the roll: a pitch of 0x8000 gives -10,
    // 0x4000 about -7.1 and 0 gives 0. The unsigned cast keeps the halved angle positive.
    insect->bg_offset = -10.0f * sin_s(static_cast<s16>(static_cast<u16>(a->shape_info.rot.x) / 2));
}

// Fills table slots with nothing to do, since the procedures are called without a null test.
void none(Insect_actor*, Game_play*) {}

constexpr aINS_action_proc act_proc[20] = {
    avoid,      avoid, hide_kani, wait,           move, dug,       appear_kani,   appear_from_shell, into_shell, hide_kani,
    turn_state, dug,   dive,      none,           avoid, hide_yasi, fall_yasi,    bound_yasi,        struggle_yasi,
    roll_yasi};
constexpr aINS_action_proc init_proc[20] = {
    avoid_init,       let_escape_init,    hide_kani_init, wait_init,       move_init,       dug_init,
    appear_kani_init, appear_from_shell_init, into_shell_init, camouflage_init, none,            dug_init,
    none,             drown_init,         escape_cont_init, hide_yasi_init, fall_yasi_init,  bound_yasi_init,
    struggle_yasi_init, roll_yasi_init};

}  // namespace

// The entry procedure runs at once, but the new state's own procedure first runs on the next move.
// The action is not range-checked and must be 0 to 19.
void aIKN_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aIKN_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    insect->item = static_cast<s16>(aINS_ITEM_BASE + insect->type);
    actor->move = aIKN_actor_move;
    if (actor->arg != 0) {
        actor->drawn = 1;
        aIKN_setupAction(insect, aIKN_ACT_LET_ESCAPE, play);
        return;
    }
    s32 start = aIKN_ACT_HIDE_KANI;
    if (is(insect, kHermit)) start = aIKN_ACT_CAMOUFLAGE;
    if (is(insect, kCoconut)) {
        start = aIKN_ACT_HIDE_YASI;
        xyz_t& pos = actor->world.position;
        // Perches the crab 65 above the ground found at its spot.
        pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, 0.0f) + 65.0f;
        actor->shape_info.rot.x = 8704;
        actor->shape_info.rot.y = static_cast<s16>(0x8000);
        actor->world.angle.x = 8704;
        s32 ux = -1, uz = -1;
        mFI_Wpos2UtNum(&ux, &uz, pos);
        insect->s32_work4 = ux;
        insect->s32_work5 = uz;
        actor->shape_info.shadow_on = 0;
    }
    // Must follow the height change above, because hide_yasi_init copies home.y back.
    actor->home.position = actor->world.position;
    aINSP_block_centre(insect, &insect->f32_work2, &insect->f32_work3);
    aIKN_setupAction(insect, start, play);
}

void aIKN_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    if (aINSP_in_net(insect)) {
        // A netted insect may have been half faded by digging or surfacing, so it is made fully
        // visible.
        insect->alpha = 255;
        actor->shape_info.rot.y = static_cast<s16>(0x8000);
        aIKN_setupAction(insect, aIKN_ACT_LET_ESCAPE, play);
        return;
    }
    // Eases the pitch back to level, except in WAIT, which bobs, and in the YASI states, which
    // need the crab on its back. The hermit crab's digging pitch still wins, with steps of 1024
    // against 256.
    if (insect->action != aIKN_ACT_WAIT && (insect->action < aIKN_ACT_HIDE_YASI || insect->action > aIKN_ACT_ROLL_YASI)) {
        chase_angle(&actor->shape_info.rot.x, 0, 256);
    }
    insect->action_proc(insect, play);
}
