// The river and pond fish: it drifts and swims against the flow, flees from
// a dashing player, a tool hit or a splash, notices the float in a cone in
// front of it, nibbles, bites, struggles on the line and flaps out of the
// water until the player takes it or lets it go. A fish that falls down a
// waterfall or drifts under a bridge fades out.
#include "ac_gyo_common.h"

#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "pc_main.h"
#include "services/m_lib.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace gyo;

// The numbers index act_proc and init_proc. A fish starts in WAIT and goes back and forth between
// WAIT and SWIM. A float leads it through NEAR, TOUCH, BITE and COMEBACK, while a fright or a wall
// leads to ESCAPE and from there back to WAIT.
enum : s32 { SWIM = 0, WAIT = 1, ESCAPE = 2, NEAR = 3, TOUCH = 4, BITE = 5, COMEBACK = 6, ACTION_NUM = 7 };

// Declared early because the actions switch to one another through it, while its tables need the
// actions defined first.
void setup_action(Gyoei_actor* f, Game_play* play, s32 n);

bool on_waterfall(const Gyoei_actor* f) { return mCoBG_Wpos2Attribute(f->actor.world.position) == 13; }

// False starts or continues the fade. Only SWIM, WAIT and NEAR can start it here, so a fish that
// is nibbling, hooked or fleeing passes under a bridge unharmed. Once FADING is up the answer
// stays false, even if the fish leaves the bridge.
bool bridge_ok(const Gyoei_actor* f) {
    if (f->gyo_flags & aGYO_FLAG_FADING) return false;
    if ((f->action == SWIM || f->action == WAIT || f->action == NEAR) &&
        (f->actor.bg_check.result & mCoBG_RES_IN_WATER)) {
        const u32 attr = mCoBG_Wpos2Attribute(f->actor.world.position);
        if (attr == 7 || attr == 23) return false;
    }
    return true;
}

// BITE and COMEBACK are let through first, since the float then decides the height. For the
// others, being on a waterfall is not enough: the fish must also have sunk since the last move.
// touch_step uses the same test to hold back a chance bite.
bool fall_ok(const Gyoei_actor* f) {
    if (f->action == BITE || f->action == COMEBACK) return true;
    if (f->gyo_flags & aGYO_FLAG_FADING) return false;
    return !(on_waterfall(f) && f->actor.world.position.y < f->actor.last_world_pos.y);
}

// Turns degrees into the 65536-step circle: 90 gives 16384. It goes through s32 because 360 gives
// 65536, which doesn't fit s16 and must wrap to 0.
s16 swim_step(f32 phase) { return static_cast<s16>(static_cast<s32>(182.04445f * phase)); }

// The float search, the approach on a hit.
bool to_float(Gyoei_actor* f, Game_play* play) {
    // The search gets setup_action and the number of ESCAPE as arguments because both are private
    // to this program.
    if (search_uki(f, play, setup_action, ESCAPE)) {
        setup_action(f, play, NEAR);
        return true;
    }
    return false;
}

void turn_toward(Gyoei_actor* f, s16 target, s16 step) {
    chase_angle(&f->actor.world.angle.y, target, step);
    f->actor.shape_info.rot.y = f->actor.world.angle.y;
}

// ---- swim
void swim_init(Gyoei_actor* f, Game_play*) {
    Actor* a = &f->actor;
    // work0 and work1 change meaning with the swim type. In the default type work0 holds the
    // upstream heading and work1 the heading to turn to first.
    switch (f->swim_type) {
    case 0:
        f->swim_phase = 50.0f;
        f->work0 = 0;
        f->work1 = 0;
        break;
    case 1:
        f->swim_phase = 0.0f;
        f->work0 = 0;
        f->work1 = static_cast<s16>(fqrand2() * 32768.0f);
        // Only the direction of travel jumps here. The drawn angle is left as it was, and swim
        // copies it back into the travel angle when the stroke ends.
        a->world.angle.y = static_cast<s16>(a->world.angle.y + f->work1);
        break;
    default:
        f->gyo_flags |= aGYO_FLAG_TURNING;
        f->swim_phase = 0.0f;
        f->work0 = upstream(f);
        f->work1 = static_cast<s16>(a->world.angle.y + static_cast<s32>(fqrand2() * 16384.0f));
        a->shape_info.rot.y = a->world.angle.y;
        break;
    }
    a->speed = 0.0f;
    a->max_fall_speed = 0.0f;
}

void swim(Gyoei_actor* f, Game_play* play) {
    Actor* a = &f->actor;
    if (check_wall(f, false)) {
        setup_action(f, play, ESCAPE);
        return;
    }
    bool done = false;
    switch (f->swim_type) {
    case 0: done = speed_wave(f, 360.0f, 5.0f, 0.5f); break;
    case 1:
        done = speed_wave(f, 180.0f, 5.0f, 0.5f);
        if (done) a->world.angle.y = a->shape_info.rot.y;
        break;
    default:
        // The turn comes first, with the speed still 0 from swim_init. Leaving the switch here
        // keeps done false, so the glide starts on a later move.
        if (f->gyo_flags & aGYO_FLAG_TURNING) {
            chase_angle(&a->world.angle.y, f->work1, 1024);
            a->shape_info.rot.y = a->world.angle.y;
            if (std::abs(static_cast<s16>(a->world.angle.y - f->work1)) < 1024) f->gyo_flags &= ~aGYO_FLAG_TURNING;
            break;
        }
        done = chase_f(&f->swim_phase, 180.0f, 2.5f) != 0;
        if (f->swim_phase > 5.0f) {
            // From here on work0 is a turn per move and no longer a heading. Only the drawn angle
            // turns during the glide.
            a->shape_info.rot.y = static_cast<s16>(a->shape_info.rot.y + f->work0);
        } else if (f->swim_phase == 5.0f) {
            // The exact compare works because the phase climbs from 0 in steps that land on 5.0. A
            // step that skipped it would leave a whole heading in work0, and the line above would
            // add that on each move. A heading 9216 off gives 256 per move.
            f->work0 = static_cast<s16>(static_cast<s16>(f->work0 - a->world.angle.y) / 36);
        }
        // The speed rises and falls with the sine: 0 at phase 0, 1.0 at 90 and 0 again at 180.
        a->speed = sin_s(swim_step(f->swim_phase)) * 1.0f;
        if (done) a->world.angle.y = a->shape_info.rot.y;
        break;
    }
    if (done) {
        setup_action(f, play, WAIT);
        return;
    }
    // A fish that has reacted to the player must stop here, or the float search could put NEAR
    // over its new action.
    if (player_near(f, play)) return;
    to_float(f, play);
}

// ---- wait
void wait_init(Gyoei_actor* f, Game_play*) {
    // Frees a fish that gave up on the float, undoing what near_init set.
    f->gyo_flags &= ~aGYO_FLAG_AT_FLOAT;
    // With fqrand at 0 this is 200 moves, and at 0.5 it is 230.
    f->timer = static_cast<s32>((100.0f + 30.0f * fqrand()) * 2.0f);
    // At fqrand2 0 the speed is -0.15: a fish facing upstream slips backward with the current.
    f->actor.speed = fqrand2() * 0.2f - 0.15f;
    f->actor.max_fall_speed = 0.0f;
}

void wait(Gyoei_actor* f, Game_play* play) {
    const s16 up = upstream(f);
    // The s16 cast wraps the difference to the shorter way round. From -0x7000 to 0x7000 it is
    // -0x2000, under a quarter turn, so the fish takes the slow step of 256. Facing further away
    // it turns by 1024.
    const s16 off = static_cast<s16>(up - f->actor.world.angle.y);
    turn_toward(f, up, std::abs(off) < 0x4000 ? 256 : 1024);
    if (f->timer != 0) f->timer--;
    if (f->timer == 0) {
        // Splits the random number into thirds, one for each swim type.
        const f32 r = 3.0f * fqrand();
        f->swim_type = r < 1.0f ? 0 : r < 2.0f ? 1 : 2;
        setup_action(f, play, SWIM);
        return;
    }
    if (player_near(f, play)) return;
    to_float(f, play);
}

// ---- escape
void escape_init(Gyoei_actor* f, Game_play*) {
    f->splash_timer = 0;
    f->timer = 100;
    f->actor.speed = 2.0f;
}

void escape(Gyoei_actor* f, Game_play* play) {
    if (player_near(f, play)) return;
    // A fleeing fish can still be drawn to a float, which ends the escape early.
    if (to_float(f, play)) return;
    // While WALL_TURNED is up walls are not tested again in this escape. A move that ends here
    // does not count against the timer.
    if (!(f->gyo_flags & aGYO_FLAG_WALL_TURNED) && check_wall(f, false)) return;
    if (f->timer != 0) f->timer--;
    if (f->timer != 0) {
        chase_f(&f->actor.speed, 0.0f, 0.02f);
        return;
    }
    // Cleared on the way out, so the next escape tests walls again.
    f->gyo_flags &= ~aGYO_FLAG_WALL_TURNED;
    setup_action(f, play, WAIT);
}

}  // namespace

// ---- near, touch, bite and come-back: shared with the sea program.
namespace gyo {

void near_init(Gyoei_actor* f, Game_play*) {
    f->gyo_flags |= aGYO_FLAG_AT_FLOAT;
    f->actor.speed = speed[size_class(f)];
    f->actor.max_fall_speed = 12.0f;
}

// 0 still approaching, 1 gave up (wait), 2 touched.
s32 near_step(Gyoei_actor* f, Game_play* play) {
    Uki_actor* uki = f->uki;
    if (uki == nullptr) return 1;
    const s16 angle = search_position_angleY(&f->actor.world.position, &uki->actor.world.position);
    set_heading(f, angle);
    const f32 d = search_position_distance(&f->actor.world.position, &uki->actor.world.position);
    const f32 dy = f->actor.world.position.y - uki->actor.world.position.y;
    // The table has five columns for each float type. Float type 1 and column 2 give index 7.
    const s32 column = aGYO_get_uki_type() * 5 + gyoei_type[f->type][1];
    // Tested on each move, so a float pulled out of range or more than 10 units above or below the
    // fish ends the approach.
    if (d > aGYO_search_area[column] || std::abs(dy) > 10.0f) return 1;
    if (d < touch_distance[size_class(f)]) {
        // A float in any other state turns the fish away before a field of it is written.
        if (uki->for_fish != aUKI_FOR_FISH_WAIT) return 1;
        uki->fish_state = aUKI_FISH_NIBBLE;
        uki->fish_kind = f->type;
        uki->fish_actor = &f->actor;
        uki->actor.world.angle.y = f->actor.world.angle.y;
        uki->actor.shape_info.rot.y = f->actor.shape_info.rot.y;
        pc_log("[PC] fish: kind %d nibbles at the float\n", f->type);
        return 2;
    }
    (void)play;
    return 0;
}

void touch_init(Gyoei_actor* f, Game_play*) {
    // At 0 the first touch_step doesn't wait and goes straight to the distance test.
    f->timer = 0;
    f->bg_range = 12.0f;
    // Each failed bite roll lowers this. 5 gives nibbles at 4, 3, 2 and 1, and the fifth contact
    // decides on a bite without a roll.
    f->touch_count = 5;
    f->actor.speed = 0.0f;
    f->actor.max_fall_speed = 0.0f;
}

// 0 go on, 1 escape (warp), 2 bite, 3 fled.
s32 touch_step(Gyoei_actor* f, Game_play* play, bool (*fall_check)(const Gyoei_actor*)) {
    Uki_actor* uki = f->uki;
    if (uki == nullptr) return 1;
    if (mPlib_check_player_warp_forEvent()) {
        uki->fish_state = aUKI_FISH_NONE;
        return 1;
    }
    uki->actor.world.angle.y = f->actor.world.angle.y;
    uki->actor.shape_info.rot.y = f->actor.shape_info.rot.y;
    bool decide = false;
    bool waiting = false;
    // While the timer runs the fish keeps the back-off speed from its last nibble. When it reaches
    // 0 the fish turns to the float and comes in again.
    if (f->timer != 0) {
        f->timer--;
        waiting = f->timer != 0;
    }
    const s32 cls = size_class(f);
    if (!waiting) {
        f->actor.speed = speed[cls];
        set_heading(f, search_position_angleY(&f->actor.world.position, &uki->actor.world.position));
        const f32 d = search_position_distance(&f->actor.world.position, &uki->actor.world.position);
        if (d < touch_distance[cls]) {
            // The roll is made first. A caller with no waterfalls to mind may pass a null check.
            if (random_check(4.0f) && (fall_check == nullptr || fall_check(f))) {
                decide = true;
            } else {
                if (f->touch_count != 0) f->touch_count--;
                if (f->touch_count != 0) {
                    uki->touched = 1;
                    // touch_count[cls] is the class table for the pause, while f->touch_count is
                    // this fish's own count of tries.
                    f->timer = static_cast<s32>((fqrand2() * 30.0f + static_cast<f32>(touch_count[cls])) * 2.0f);
                    f->actor.speed = back_speed[cls] + fqrand2() * 0.2f;
                } else {
                    decide = true;
                }
            }
        }
    }
    // The decision takes effect only once the float reports TOUCHED. Until then the fish stays in
    // this action and tries again.
    if (decide && uki->for_fish == aUKI_FOR_FISH_TOUCHED) {
        uki->fish_state = aUKI_FISH_BITTEN;
        // The catch can turn into the junk of its size class, but only when a place is found for
        // an item. The float has its own copy of the kind, which must change too.
        if (mPlib_Get_space_putin_item() >= 0 && random_check(20.0f)) {
            f->type = gomi[cls];
            uki->fish_kind = f->type;
        }
        pc_log("[PC] fish: kind %d bites\n", f->type);
        return 2;
    }
    // Looked at after the bite, so a bite on the same move wins over the pull.
    if (uki->status == aUKI_STATUS_COMEBACK) {
        // Pulled before the bite: the fish darts off.
        pc_log("[PC] fish: kind %d fled from the float\n", f->type);
        uki->fish_state = aUKI_FISH_NONE;
        splash(f, play, 0);
        kage_make_actor(f, play, false);
        return 3;
    }
    return 0;
}

// Adds to the position on each call, so callers first copy the float's place and heading, or the
// fish would creep away from the float.
void behind_float(Gyoei_actor* f) {
    const s16 h = f->actor.world.angle.y;
    f->actor.world.position.x += hosei[size_class(f)] * sin_s(h);
    f->actor.world.position.z += hosei[size_class(f)] * cos_s(h);
}

void bite_init(Gyoei_actor* f, s32 splash_every) {
    const s32 bite = gyoei_type[f->type][2];
    // A bite column outside 0 to 4 is read as column 0. Float type 2 and column 3 give index 13.
    const s32 i = aGYO_get_uki_type() * 5 + (bite >= 0 && bite <= 4 ? bite : 0);
    f->timer = static_cast<s32>(aGYO_bite_time[i] * 2.0f);
    f->splash_timer = static_cast<s16>(splash_every);
    f->actor.speed = 0.0f;
    f->actor.max_fall_speed = 0.0f;
}

void comeback_init(Gyoei_actor* f, Game_play*) {
    f->work0 = static_cast<s16>(static_cast<s32>(3.0f * fqrand()) + 1);
    f->work1 = static_cast<s16>(static_cast<s32>(10.0f * fqrand2()) + 15);
    f->actor.speed = 0.0f;
    f->actor.max_fall_speed = 0.0f;
}

// The come-back of both programs: `escapes` tells which junk leaves the real
// fish swimming, `flap_sound` the sound of a flapping catch (0 none).
void comeback_step(Gyoei_actor* f, Game_play* play, bool (*escapes)(s32 kind), u16 flap_sound) {
    Uki_actor* uki = f->uki;
    // Without a float nothing drives this action any more, so the fish lets go and asks to be
    // removed.
    if (uki == nullptr) {
        f->gyo_flags = static_cast<u16>((f->gyo_flags & ~aGYO_FLAG_AT_FLOAT) | aGYO_FLAG_REMOVE);
        return;
    }
    // Copied before the switch because the BITTEN case shifts the fish from this point.
    f->actor.world.position = uki->actor.world.position;
    set_heading(f, uki->actor.world.angle.y);
    switch (uki->for_fish) {
    case aUKI_FOR_FISH_BITTEN:
        behind_float(f);
        if (random_check(10.0f)) ripple(f, play, 0);
        break;
    case aUKI_FOR_FISH_LANDED:
        // Until the model is there the fish asks for it and notes the way the player faces, or 0
        // when there is no player.
        if (!(f->gyo_flags & aGYO_FLAG_MODEL)) {
            if (escapes(f->type)) kage_make_actor(f, play, true);
            Actor* player = get_player_actor_withoutCheck(play);
            f->release_angle = player != nullptr ? player->shape_info.rot.y : 0;
            f->gyo_flags |= aGYO_FLAG_WANT_MODEL;
        }
        break;
    case aUKI_FOR_FISH_CAUGHT:
        f->gyo_flags |= aGYO_FLAG_FLAPPING;
        // Tied to one count of the animation, so the sound keeps time with the flapping.
        if (f->anime_count == 1 && flap_sound != 0) sound_trg(flap_sound, &f->actor.world.position);
        break;
    case aUKI_FOR_FISH_RELEASED:
        // Set back first, so a later pass takes the IDLE case and drops the link instead of making
        // a second fish.
        uki->for_fish = aUKI_FOR_FISH_IDLE;
        make_release(f, play, uki);
        f->gyo_flags |= aGYO_FLAG_REMOVE;
        break;
    case aUKI_FOR_FISH_PUTAWAY: f->gyo_flags |= aGYO_FLAG_TAKEN; break;
    case aUKI_FOR_FISH_IDLE:
        uki->fish_state = aUKI_FISH_NONE;
        uki->fish_actor = nullptr;
        f->gyo_flags = static_cast<u16>((f->gyo_flags & ~aGYO_FLAG_AT_FLOAT) | aGYO_FLAG_REMOVE);
        // Skips the scale and the position report, since the float has just been let go.
        return;
    default: break;
    }
    f32 scale;
    // The float's scale is in hundredths: 1.0 gives 0.01, the same size as a fish drawn with
    // draw_type 1. TAKEN is tested first so that the float can resize the fish as it is put away.
    if (f->gyo_flags & aGYO_FLAG_TAKEN) scale = uki->fish_scale / 100.0f;
    else if (f->draw_type == 1) scale = 0.01f;
    else scale = 0.02f * aGYO_shadow_scale[size_class(f)];
    f->actor.scale = {scale, scale, scale};
    uki->fish_pos = f->actor.world.position;
}

// Sets action but not action_proc, so the caller must follow with setup_action before the first
// move runs.
void program_init(Gyoei_actor* f, mActor_proc move) {
    Actor* a = &f->actor;
    if (mCoBG_CheckWaterAttribute(mCoBG_Wpos2BgAttribute_Original(a->world.position))) {
        a->world.position.y = water_level(f) - 8.0f;
    }
    f->size_type = static_cast<s16>(aGYO_size_class(f->type));
    f->action = 0;
    f->ripple_count = 19.0f;
    const f32 s = 0.02f * aGYO_shadow_scale[size_class(f)];
    a->scale = {s, s, s};
    a->speed = 0.0f;
    a->max_fall_speed = 0.0f;
    a->move = move;
    set_heading(f, upstream(f));
    a->shape_info.shadow_on = 0;
}

}  // namespace gyo

namespace {

void near(Gyoei_actor* f, Game_play* play) {
    const s32 r = near_step(f, play);
    if (r == 1) setup_action(f, play, WAIT);
    else if (r == 2) setup_action(f, play, TOUCH);
}

// Result 3 changes no action, because touch_step has already made the fleeing shadow.
void touch(Gyoei_actor* f, Game_play* play) {
    const s32 r = touch_step(f, play, fall_ok);
    if (r == 1) setup_action(f, play, ESCAPE);
    else if (r == 2) setup_action(f, play, BITE);
}

void bite(Gyoei_actor* f, Game_play* play) {
    Uki_actor* uki = f->uki;
    if (uki == nullptr) return;
    Actor* a = &f->actor;
    // y0 is the swimming depth aGTT_actor_move has just set, and p the height of the last move.
    // Off a waterfall the higher of the two is used, so the hooked fish doesn't sink.
    const f32 y0 = a->world.position.y;
    const f32 p = a->last_world_pos.y;
    if (mPlib_check_player_warp_forEvent()) {
        uki->fish_state = aUKI_FISH_NONE;
        setup_action(f, play, ESCAPE);
        return;
    }
    const bool float_on_fall = ((uki->actor.bg_check.result & mCoBG_RES_ATTR_MASK) >> mCoBG_RES_ATTR_SHIFT) == 13;
    const s32 cls = size_class(f);
    if (uki->for_fish == aUKI_FOR_FISH_FIGHT) {
        if (float_on_fall) {
            a->world.position = uki->actor.world.position;
            // On a waterfall the lower height wins: with y0 at 32 and the float at 40 the fish
            // stays at 32.
            if (y0 < a->world.position.y) a->world.position.y = y0;
        } else {
            const xyz_t o = offset_point(play, uki->actor.world.angle.y, uki->actor.world.position.x,
                                         uki->actor.world.position.z, 8.0f, bite_rr[cls]);
            a->world.position.x = o.x;
            a->world.position.z = o.z;
            a->world.position.y = y0 > p ? y0 : p;
            set_heading(f, uki->actor.world.angle.y);
        }
        // The fish's address serves only as a number that tells this sound source from others, so
        // cutting it to 32 bits does no harm here.
        sound_pos(static_cast<s32>(reinterpret_cast<uintptr_t>(f)), 36, &a->world.position);
        if (!float_on_fall) {
            if (Gyoei_clip* clip = static_cast<Gyoei_clip*>(CLIP(CLIP_GYOEI)); clip != nullptr && clip->hitcheck) {
                clip->hitcheck(&a->world.position, static_cast<s16>(cls));
            }
            if (f->splash_timer != 0) f->splash_timer--;
            // Each third move rolls for a splash, and the count restarts whether or not one is
            // made.
            if (f->splash_timer == 0) {
                if (random_check(2.0f)) splash(f, play, eff_arg[cls]);
                f->splash_timer = 3;
            }
        }
    } else {
        a->world.position.x = uki->actor.world.position.x;
        a->world.position.z = uki->actor.world.position.z;
        if (float_on_fall) {
            a->world.position.y = uki->actor.world.position.y < y0 ? uki->actor.world.position.y : y0;
        } else {
            a->world.position.y = y0 > p ? y0 : p;
        }
        // The heading must be the float's before behind_float shifts the fish along it.
        set_heading(f, uki->actor.world.angle.y);
        behind_float(f);
        if (uki->for_fish == aUKI_FOR_FISH_LANDED) {
            a->speed = 0.0f;
            setup_action(f, play, COMEBACK);
        } else {
            // The bite time runs only outside the fight. When it is used up, the float is freed
            // and the fish leaves as a shadow.
            if (f->timer != 0) f->timer--;
            if (f->timer == 0) {
                uki->fish_state = aUKI_FISH_NONE;
                kage_make_actor(f, play, false);
            }
        }
    }
    // Comes last so that the float gets the place after every shift above.
    uki->fish_pos = a->world.position;
}

bool river_junk_escapes(s32 kind) { return kind >= aGYO_KIND_JUNK_FIRST && kind <= aGYO_KIND_JUNK_LAST; }

void comeback(Gyoei_actor* f, Game_play* play) { comeback_step(f, play, river_junk_escapes, 282); }

void near_set(Gyoei_actor* f, Game_play* play) { near_init(f, play); }
void touch_set(Gyoei_actor* f, Game_play* play) { touch_init(f, play); }
// Gives bite_init the form the table needs, with 3 moves before the first splash roll.
void bite_set(Gyoei_actor* f, Game_play*) { bite_init(f, 3); }

// The order must follow the enum, here and in init_proc, since setup_action indexes both with the
// same number.
const aGYO_action_proc act_proc[ACTION_NUM] = {swim, wait, escape, near, touch, bite, comeback};
const aGYO_action_proc init_proc[ACTION_NUM] = {swim_init, wait_init, escape_init, near_set,
                                               touch_set, bite_set,  comeback_init};

// The init runs at once, but the new action's own step waits for the next move, so callers return
// right after. n is not checked and must be below ACTION_NUM.
void setup_action(Gyoei_actor* f, Game_play* play, s32 n) {
    f->action = n;
    f->action_proc = act_proc[n];
    init_proc[n](f, play);
}

void aGTT_actor_move(Actor* actor, Game_play* play) {
    Gyoei_actor* f = reinterpret_cast<Gyoei_actor*>(actor);
    // Set before the tests, because fall_ok compares this height with the last one. BITE and
    // COMEBACK then put their own height over it.
    actor->world.position.y = water_level(f) - 8.0f;
    if (bridge_ok(f) && fall_ok(f)) {
        f->action_proc(f, play);
        return;
    }
    if (!(f->gyo_flags & aGYO_FLAG_FADING)) {
        // The actions no longer run once the fade starts, so their timer can be reused. This move
        // only starts it, and the 60th move after it asks for removal.
        f->timer = 60;
        f->gyo_flags |= aGYO_FLAG_FADING;
        return;
    }
    if (f->timer != 0) f->timer--;
    if (f->timer == 0) f->gyo_flags |= aGYO_FLAG_REMOVE;
}

}  // namespace

void aGTT_actor_init(Actor* actor, Game_play* play) {
    Gyoei_actor* f = reinterpret_cast<Gyoei_actor*>(actor);
    program_init(f, aGTT_actor_move);
    // WAIT comes after program_init because its init sets a drift speed that program_init would
    // put back to 0.
    setup_action(f, play, WAIT);
}
