// Dropped items: an item that changes place on the item layer travels
// there first (a ballistic hop with a small bounce, a slow swaying fall or a
// wobble in place) and is written when it arrives; meanwhile its target
// unit holds the reserved marker.
#include "bg_item.h"
#include "services/m_lib.h"
#include "bg_item_neighbours.h"
#include "collision/m_collision_bg.h"
#include "frame/m_play.h"
#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "effect/ef_effect_control.h"
#include "actors/m_clip.h"
#include "pc_main.h"

#include <cmath>
#include <cstring>

static bool is_hole(u16 item) { return (item >= 0x0011 && item <= 0x0029) || item == bIT_SHINE_HOLE; }

// A null step marks the record as free for the next entry. The other fields stay readable, and the
// landing code relies on that when it writes the item afterwards.
static void drop_end(bIT_drop* d) {
    d->step = nullptr;
    d->draw = nullptr;
}
// A hive reserves its unit for as long as it is shown but is never written:
// its end gives the unit back, unless something else has taken it since.
static void release_hive_unit(bIT_drop* d) {
    if (!(d->flags & bIT_DROP_HOLDS_UNIT)) return;
    // Clearing the flag first makes a second call harmless, so the finish and free paths can both
    // come through here.
    d->flags &= ~bIT_DROP_HOLDS_UNIT;
    u16* fg = mFI_GetUnitFG(d->target);
    if (fg != nullptr && *fg == bIT_RESERVED) mFI_SetFG_common(0, d->target, 0);
}

// Unlike drop_end, this also gives back a hive's unit and clears finish, so nothing is left to
// settle.
static void drop_free(bIT_drop* d) {
    release_hive_unit(d);
    d->step = nullptr;
    d->draw = nullptr;
    d->finish = nullptr;
}

// Solves height = vy0 * t + accel * t * t / 2 for the start speed. A fall of 50 in 14 with accel
// -1.2 gives vy0 = (-50 + 117.6) / 14, about 4.83, a small hop first. A duration of zero or less
// gives zeros instead of a division by zero.
void func_calc_spec_drop_time(f32* speed, f32* vy0, f32 distance, f32 height, f32 duration, f32 accel) {
    if (duration <= 0.0f) {
        *speed = 0.0f;
        *vy0 = 0.0f;
        return;
    }
    *speed = distance / duration;
    *vy0 = (height - 0.5f * accel * duration * duration) / duration;
}

static void drop_fly(bIT_drop* d);
static void drop_fly_finish(bIT_drop* d);
static void drop_plant(bIT_drop* d);
static void drop_plant_finish(bIT_drop* d);
static void drop_bury(bIT_drop* d);
static void drop_bury_finish(bIT_drop* d);
static void drop_wait_bee(bIT_drop* d);
static void drop_wait(bIT_drop* d);

static void drop_draw_nrm(Game_play* play, bIT_draw_data* data, bIT_drop* d) {
    // The offset is added only for display, so the sway of a falling item doesn't disturb its path
    // or its landing.
    xyz_t pos = {d->position.x + d->offset.x, d->position.y + d->offset.y, d->position.z + d->offset.z};
    xyz_t scale = {d->scale.x * 0.01f, d->scale.y * 0.01f, d->scale.z * 0.01f};
    bit_cmn_single_drawS(play, data, d->draw_item, &pos, &d->rotation, &scale, d->alpha, nullptr, nullptr, nullptr);
}

s32 bIT_actor_drop_entry_main(bIT_drop_list* list, const bIT_drop* tmpl) {
    if (list == nullptr || list->drop == nullptr) return 0;
    bool remote = mFI_pc_fx_visual > 0;
    // The first half of the list serves the player's own drops and the rest the replayed ones, so
    // neither can use up the other's records. With 5 records, 0 and 1 are own and 2 to 4 replayed.
    s32 half = list->count / 2;
    s32 from = remote ? half : 0, to = remote ? list->count : half;
    bIT_drop* d = nullptr;
    for (s32 i = from; i < to; i++) {
        if (list->drop[i].step == nullptr) {
            d = &list->drop[i];
            break;
        }
    }
    if (d == nullptr) {
        pc_log("bg-item: every %s drop record of this list is busy", remote ? "replayed" : "own");
        return 0;
    }
    *d = *tmpl;
    // These fields are set after the copy, because the template overwrites the whole record.
    // Whatever a caller puts into them, such as scale or rotation, is lost.
    d->remote = remote ? 1 : 0;
    d->draw_item = d->item;
    f32 s = (d->flags & bIT_DROP_GROW) ? 0.0f : 1.0f;
    d->scale = {s, s, s};
    d->rotation = {0, 0, 0};
    d->time = 0.0f;
    d->offset = {0.0f, 0.0f, 0.0f};
    d->target_item = 0;
    d->draw = drop_draw_nrm;
    if (!(d->flags & bIT_DROP_PLANT)) {
        d->position = d->start;
        // A hive doesn't look at its unit, so it can't be marked as going into a hole.
        if (d->item != bIT_HIVE) {
            u16* fg = mFI_GetUnitFG(d->target);
            d->target_item = fg != nullptr ? *fg : 0;
            // An item falling into a hole may be shown as another one; item itself keeps its
            // number, which the burying needs. Items that are not to be written never take this
            // path.
            if (!(d->flags & bIT_DROP_NO_WRITE) && is_hole(d->target_item)) {
                d->flags |= bIT_DROP_INTO_HOLE;
                if (d->item >= 0x2902 && d->item <= 0x290A) d->draw_item = 0x0068;
                else if (d->item == 0x2900) d->draw_item = 0x0800;
                else if (d->item == 0x2901) d->draw_item = 0x085D;
            }
        }
        d->flags |= bIT_DROP_LAND_SOUND;
        d->heading = search_position_angleY(&d->start, &d->target);
        d->alpha = 255;
        d->step = drop_fly;
        d->finish = drop_fly_finish;
        d->fade_amount = 0;
        // The full height of the fall is kept as the measure for the sway, which shrinks as the
        // rest of the height does.
        d->height_span = std::fabs(d->target.y - d->start.y);
    } else {
        // A planted item starts at its target and wobbles there, so start, speed and heading play
        // no part.
        d->position = d->target;
        d->wobble_angle = 0;
        d->wobble_step = 6000;
        d->wobble_amp = 0.25f;
        d->alpha = 255;
        d->step = drop_plant;
        d->finish = drop_plant_finish;
        d->bounces = 0;
    }
    return 1;
}

static bool takes_offset(u16 item) { return (item >= 0x0008 && item <= 0x000A) || (item >= 0x2514 && item <= 0x251B); }

static void template_finish(bIT_drop* t) {
    // The offset has to be applied before the distance is taken, or the flight would be computed
    // for the old target.
    if (takes_offset(t->item)) bIT_actor_rand_pos_get_plus(t->item, &t->target, t->target);
    f32 dx = t->target.x - t->start.x, dz = t->target.z - t->start.z;
    func_calc_spec_drop_time(&t->speed, &t->vy0, std::sqrt(dx * dx + dz * dz), t->target.y - t->start.y,
                             (f32)t->duration, t->accel);
}

s32 bIT_actor_drop_entry(bIT_drop_list* list, u16 item, xyz_t start, xyz_t target, u16 flags, s16 delay) {
    bIT_drop t;
    // Zeroing the template gives the fields not set below, such as the sound and fade counters, a
    // defined value.
    std::memset(&t, 0, sizeof(t));
    t.item = t.draw_item = item;
    t.start = start;
    t.target = target;
    t.flags = flags;
    t.delay = delay;
    t.bounce_factor = 0.25f;
    t.start_wait = (flags & bIT_DROP_LATE_START) ? 46 : 0;
    if (flags & bIT_DROP_FLOAT) {
        // The upward accel brakes a float: falling 50 in 26 needs vy0 of about -3.87, and 0.15 *
        // 26 = 3.9 takes nearly all of it away by the end. Time advances by 0.5 a step, so this
        // lasts about 52 steps, against 28 for the hop.
        t.duration = 26;
        t.accel = 0.15f;
        t.bounces = 0;
    } else {
        t.duration = 14;
        t.accel = -1.2f;
        t.bounces = 1;
    }
    t.bee = nullptr;
    template_finish(&t);
    return bIT_actor_drop_entry_main(list, &t);
}

// ---- entries of the clip ------------------------------------------------------------------

static u16 player_flags(u16 item) {
    // Items from 0x1000 up grow in flight. Below that the second digit decides: 0x0863 is planted,
    // 0x0012 grows, and other groups fly at full size.
    if (item >= 0x1000) return bIT_DROP_GROW;
    s32 cat = (item >> 8) & 15;
    if (cat == 8) return bIT_DROP_GROW | bIT_DROP_PLANT;
    if (cat == 0) return bIT_DROP_GROW;
    return 0;
}

// Returns -1 when the unit can't take the item, 0 when there is no clip or no record, and 1 when
// the drop has begun.
s32 bIT_actor_player_drop_entry(Game_play* play, u16 item, s32 ux, s32 uz, s16 delay) {
    bIT_item_data* work = bIT_clip_work();
    xyz_t target;
    if (!mFI_UtNum2CenterWpos(&target, ux, uz)) return -1;
    u16* fg = mFI_UtNum2UtFG(ux, uz);
    // Only an empty unit or a hole is accepted. A reserved unit is refused, so two drops can't
    // share a target.
    if (fg == nullptr || (*fg != 0 && !is_hole(*fg))) return -1;
    if (work == nullptr) return 0;
    target.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(target, -1.0f);
    Actor* player = get_player_actor_withoutCheck(play);
    xyz_t start = player != nullptr ? player->world.position : target;
    // The flight starts 50 above the player, or above the target itself if there is no player.
    start.y += 50.0f;
    const bool hole = is_hole(*fg);
    const u16 holds = !hole && item == bIT_HIVE ? bIT_DROP_HOLDS_UNIT : 0;
    if (!bIT_actor_drop_entry(&work->drop_list[0], item, start, target, player_flags(item) | holds, delay)) return 0;
    // Reserved only after a record was found, so a failed entry leaves the unit empty. A hole
    // stays as it is, since the finish step reads it again to throw the item in.
    if (!hole) mFI_UtNumtoFGSet_common(bIT_RESERVED, ux, uz, 0);
    return 1;
}

// Uses the same results as the player's entry, but takes the start and the target height from the
// caller.
s32 bIT_drop_entry_v1(u16 item, xyz_t start, xyz_t target) {
    bIT_item_data* work = bIT_clip_work();
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, target)) return -1;
    u16* fg = mFI_UtNum2UtFG(ux, uz);
    if (fg == nullptr || (*fg != 0 && !is_hole(*fg))) return -1;
    if (work == nullptr) return 0;
    // The flight ends on the centre of the unit it reserves, so a display
    // offset can never carry it into the neighbouring unit.
    xyz_t centre;
    mFI_UtNum2CenterWpos(&centre, ux, uz);
    target.x = centre.x;
    target.z = centre.z;
    u16 flags = 0;
    // Items from 0x1000 up get no flags here and fly at full size, while player_flags makes them
    // grow.
    if ((item >> 12) == 0) {
        s32 cat = (item >> 8) & 15;
        if (cat == 8) flags = bIT_DROP_GROW | bIT_DROP_PLANT;
        else if (cat == 0) flags = bIT_DROP_GROW;
    }
    const bool hole = is_hole(*fg);
    if (!hole && item == bIT_HIVE) flags |= bIT_DROP_HOLDS_UNIT;
    if (!bIT_actor_drop_entry(&work->drop_list[0], item, start, target, flags, 0)) return 0;
    if (!hole) mFI_UtNumtoFGSet_common(bIT_RESERVED, ux, uz, 0);
    return 1;
}

s32 bIT_actor_fly_entry(u16 item, xyz_t pos, s16 angle) {
    bIT_item_data* work = bIT_clip_work();
    if (work == nullptr) return 0;
    bIT_drop t;
    std::memset(&t, 0, sizeof(t));
    t.item = t.draw_item = item;
    t.target = {pos.x + 40.0f * sin_s(angle), pos.y, pos.z + 40.0f * cos_s(angle)};
    // The unit the item leaves is emptied here; the record that flies off is only a picture and is
    // not written on arrival.
    if (item != 0 && item != bIT_RESERVED) mFI_SetFG_common(0, pos, 1);
    t.start = pos;
    t.flags = bIT_DROP_NO_WRITE | bIT_DROP_SPIN | bIT_DROP_FADE | (angle > 0 ? bIT_DROP_SPIN_BACK : 0);
    t.duration = 17;
    t.accel = -1.2f;
    t.bounces = 0;
    // Fading begins at time 7.5 and ends the record at 15.5, since 255 is reached in 15 additions
    // of 17. That is before the landing at 17.
    t.fade_start = 7;
    t.fade_step = 17;
    t.bounce_factor = 0.25f;
    template_finish(&t);
    return bIT_actor_drop_entry_main(&work->drop_list[0], &t);
}

// ---- steps ---------------------------------------------------------------------------------

static void bury_change(bIT_drop* d) {
    // Sets full size first, because drop_bury shrinks the item from there by 0.1 a step and frees
    // the record at zero or below. The hole effect starts alongside.
    d->scale = {1.0f, 1.0f, 1.0f};
    bIT_actor_bury_hole_effect_entry(d->item, d->target, 46);
    d->speed = 0.0f;
    d->vspeed = 0.0f;
    d->position.y = d->target.y;
    d->step = drop_bury;
    d->finish = drop_bury_finish;
}

static void drop_bury(bIT_drop* d) {
    if (d->scale.x > 0.0f) {
        d->scale.x -= 0.1f;
        d->scale.y -= 0.1f;
        d->scale.z -= 0.1f;
    } else {
        drop_free(d);
    }
}

static void drop_bury_finish(bIT_drop* d) { drop_free(d); }

// One fade step; true when the record has ended.
static bool fade_step(bIT_drop* d) {
    // The amount is wider than a byte so that it can pass 255 and mark the end. With step 5 there
    // are 52 steps, from alpha 255 down to 0, and the next call frees the record.
    if (d->fade_amount < 256) {
        d->alpha = (u8)(255 - d->fade_amount);
        d->fade_amount = (u16)(d->fade_amount + d->fade_step);
        return false;
    }
    d->alpha = 0;
    drop_free(d);
    return true;
}

static void drop_wait(bIT_drop* d) {
    if (d->ground_wait > 0) {
        d->ground_wait--;
        // Set again on each waiting step, so the fade starts from full alpha however the fields
        // were used before.
        d->fade_amount = 0;
        d->fade_step = 5;
        return;
    }
    fade_step(d);
}

static void drop_wait_bee(bIT_drop* d) {
    d->bee_wait--;
    if (d->bee_wait > 0) return;
    // Once the hive is down, its actor is moved to the landing place; the hive then lies for 120
    // steps before it fades.
    if (d->bee != nullptr) d->bee->world.position = d->position;
    d->ground_wait = 120;
    d->step = drop_wait;
}

static void drop_fly(bIT_drop* d) {
    f32 r = d->duration != 0 ? d->time / (f32)d->duration : 0.0f;
    if (d->sound_count > 0) {
        // The counter reaches 1 just before it runs out, so the sound plays once, and a count of 0
        // from the start plays none.
        if (d->sound_count == 1) {
            if (d->flags & bIT_DROP_POP_SOUND) bIT_sound_trg(0x43D, &d->position);
            else if (d->flags & bIT_DROP_FLOAT) bIT_sound_trg(0x40C, &d->position);
        }
        d->sound_count--;
    }
    if (d->flags & bIT_DROP_FLOAT) {
        // The sway is one full sine turn over the flight, scaled by the share of height left, so
        // it dies out at the ground. With no height to fall the share is 0, which avoids the
        // division.
        f32 h = d->height_span > 0.0f ? std::fabs(d->target.y - d->position.y) / d->height_span : 0.0f;
        f32 frac = r - std::floor(r);
        d->offset.x = 18.0f * h * sin_s((s16)(s32)(frac * 65536.0f));
    }
    if (d->flags & bIT_DROP_GROW) {
        // Growth is quick at first and then slows: 0.1 at the start, 0.775 halfway and 1 on
        // landing.
        f32 s = 0.1f + 0.9f * (1.0f - (1.0f - r) * (1.0f - r));
        d->scale = {s, s, s};
    }
    f32 t = d->time;
    d->vspeed = d->accel * t;
    // The position is computed from start and time rather than added up step by step, so rounding
    // errors don't gather along the path.
    d->position.x = d->start.x + t * d->speed * sin_s(d->heading);
    d->position.y = d->start.y + t * d->vy0 + 0.5f * d->accel * t * t;
    d->position.z = d->start.z + t * d->speed * cos_s(d->heading);
    if ((d->flags & bIT_DROP_FADE) && t > (f32)d->fade_start) {
        // A finished fade has already freed the record, so nothing below may touch it.
        if (fade_step(d)) return;
    }
    if (d->flags & bIT_DROP_SPIN) d->rotation.z = (s16)(d->rotation.z + ((d->flags & bIT_DROP_SPIN_BACK) ? -0x123 : 0x123));
    // Half steps are exact in floating point, so the equality is met. Clearing the flag keeps the
    // short bounce, which passes its own duration - 1, from playing the sound again.
    if (t == (f32)(d->duration - 1) && (d->flags & bIT_DROP_LAND_SOUND)) {
        d->flags &= ~bIT_DROP_LAND_SOUND;
        if (!(d->flags & bIT_DROP_FADE)) {
            u16 it = d->item;
            if ((it >= 0x2800 && it <= 0x2804) || it == 0x2807) bIT_sound_trg(0x127, &d->position);
            else if (it >= 0x2100 && it <= 0x2104) bIT_sound_trg(0x444, &d->position);
            else if (!(d->flags & bIT_DROP_FLOAT)) bIT_sound_trg(0x128, &d->position);
        }
    }
    // A float lands by time, because its vspeed is never below zero; a hop lands by height, and
    // the sign test holds it back at time 0.
    bool landed = ((d->flags & bIT_DROP_FLOAT) && t >= (f32)d->duration) ||
                  (d->vspeed < 0.0f && d->position.y <= d->target.y);
    if (!landed) {
        d->time += 0.5f;
        return;
    }
    // Snaps to the target, since a half step can carry the item past it. The hole is tested next,
    // so an item going in doesn't bounce.
    d->position = d->target;
    if (d->flags & bIT_DROP_INTO_HOLE) {
        bury_change(d);
        return;
    }
    if (d->bounces == 0) {
        if (d->item == bIT_HIVE) {
            d->bee_wait = 1;
            d->step = drop_wait_bee;
        } else {
            drop_end(d);
            if (!(d->flags & bIT_DROP_NO_WRITE)) mFI_SetFG_common(d->item, d->target, 1);
        }
        return;
    }
    // The bounce sets the time back, so a growing item would shrink again to about 0.6 without
    // this.
    d->flags &= ~bIT_DROP_GROW;
    d->speed = 0.0f;
    // A duration of 14 becomes 3.5, cut to 3, and vy0 is then 0.6 * 3 = 1.8: a small hop straight
    // up that ends at the same height.
    d->duration = (s16)(d->bounce_factor * (f32)d->duration);
    d->start = d->position;
    f32 unused;
    func_calc_spec_drop_time(&unused, &d->vy0, 0.0f, 0.0f, (f32)d->duration, d->accel);
    d->vspeed = d->vy0;
    // Starting at 1 leaves out the first part of the hop, so the item is already above the ground
    // on its next step.
    d->time = 1.0f;
    d->bounces--;
}

static void drop_fly_finish(bIT_drop* d) {
    // A hive lands on whatever lies there and is never part of the layer.
    release_hive_unit(d);
    if (!(d->flags & bIT_DROP_NO_WRITE) && d->item != bIT_HIVE) {
        // The unit is read afresh, because the hole seen when the drop began may have changed
        // since.
        u16* fg = mFI_GetUnitFG(d->target);
        if (fg != nullptr && is_hole(*fg)) bIT_common_hole_throw(d->item, *fg, d->target, 1);
        else mFI_SetFG_common(d->item, d->target, 0);
    }
    drop_end(d);
}

static void drop_plant(bIT_drop* d) {
    s16 old = d->wobble_angle;
    d->wobble_angle = (s16)(d->wobble_angle + d->wobble_step);
    s16 now = d->wobble_angle;
    if (d->flags & bIT_DROP_GROW) {
        f32 s = d->wobble_amp * sin_s(now);
        // Width and height change by opposite amounts, so the item squashes and stretches in turn.
        d->scale = {1.0f - s, 1.0f + s, 1.0f};
    }
    // Each half turn cuts the swing to a fifth and speeds it up. From 0.25 and 6000 the angle
    // wraps on step 6, leaving 0.05, and passes zero on step 10, leaving 0.01; that is under 0.02
    // and ends the wobble.
    if ((old < 0 && now >= 0) || (old >= 0 && old <= 0x7FFE && now < 0)) {
        d->wobble_amp *= 0.2f;
        d->wobble_step = (s16)(d->wobble_step + 1500);
    }
    if (std::fabs(d->wobble_amp) < 0.02f) {
        if (d->item == 0x0863) {
            Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
            if (ef != nullptr && ef->effect_make_proc != nullptr) {
                xyz_t p = {d->position.x + 13.0f, d->position.y + 33.0f, d->position.z};
                ef->effect_make_proc(86, p, 2, 0, nullptr, 0xFFFF, -1, 0);
            }
        }
        mFI_SetFG_common(d->item, d->position, 1);
        drop_free(d);
    }
}

// Skips the rest of the wobble but leaves the same item on the layer; the closing effect is not
// made.
static void drop_plant_finish(bIT_drop* d) {
    mFI_SetFG_common(d->item, d->position, 1);
    drop_free(d);
}

// ---- the lists -------------------------------------------------------------------------------

// Raises the item layer's hold and visual counters around the work of a
// record made for another player.
struct RemoteHold {
    // Kept as a copy, so the counters are lowered again even if the step frees or alters the
    // record.
    bool on;
    explicit RemoteHold(bool remote) : on(remote) {
        if (on) {
            mFI_pc_fg_hold++;
            // The same counter makes bIT_actor_drop_entry_main pick the replayed half, so a drop
            // begun during this work stays there.
            mFI_pc_fx_visual++;
        }
    }
    ~RemoteHold() {
        if (on) {
            mFI_pc_fg_hold--;
            mFI_pc_fx_visual--;
        }
    }
};

void bIT_actor_drop_move(bIT_drop_list* list) {
    if (list == nullptr || list->drop == nullptr) return;
    for (s32 i = 0; i < list->count; i++) {
        bIT_drop* d = &list->drop[i];
        if (d->step == nullptr) continue;
        RemoteHold hold(d->remote != 0);
        // The two waits run one after the other, one count per call: delay 2 and start_wait 46 put
        // the first step on call 49.
        if (d->delay >= 1) {
            d->delay--;
        } else if (d->start_wait > 0) {
            d->start_wait--;
            if (d->start_wait == 0 && (d->flags & bIT_DROP_LATE_START)) bIT_sound_trg(0x2A, &d->position);
        } else {
            // The offset lasts for one step only; steps that don't sway would otherwise keep the
            // last one.
            d->offset = {0.0f, 0.0f, 0.0f};
            d->step(d);
        }
    }
}

// Settles the drops still under way at once, so items in flight are written to the layer instead
// of being lost with their records.
void bIT_actor_drop_destruct(bIT_drop_list* list) {
    if (list == nullptr || list->drop == nullptr) return;
    for (s32 i = 0; i < list->count; i++) {
        bIT_drop* d = &list->drop[i];
        if (d->step == nullptr || d->finish == nullptr) continue;
        RemoteHold hold(d->remote != 0);
        bIT_drop_proc finish = d->finish;
        finish(d);
        // drop_end leaves finish set, so it is cleared here for both ways of ending.
        d->finish = nullptr;
    }
}

void bIT_actor_drop_draw(Game_play* play, bIT_draw_data* data, bIT_drop_list* list) {
    if (list == nullptr || list->drop == nullptr) return;
    for (s32 i = 0; i < list->count; i++) {
        bIT_drop* d = &list->drop[i];
        // Draw is tested rather than the waits, so a delayed record is already shown at its start,
        // or at scale 0 if it is to grow.
        if (d->draw != nullptr) d->draw(play, data, d);
    }
}
