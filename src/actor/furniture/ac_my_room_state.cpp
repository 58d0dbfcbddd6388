// The per-frame pass over the pieces: each piece's state machine (idle,
// push, pull and turn waits and movements, birth and vanishing), its
// animations and its own behaviour; the reservations through which new
// pieces are born; and the small per-frame routines of the room's move.
#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "graphics/m_disc_store.h"
#include "pc_data_objects.h"

#include <cmath>
#include <cstring>

// Drives the pieces from birth to removal. The reservation pass builds a piece in state 12, and
// the frame pass calls the handler its state selects, then runs its animation and behaviour and
// carries along whatever rides on it. Pushes and pulls share one keyframe player held in the room,
// so they rely on a single piece moving at a time. A finished move sets the player action to 6 and
// lets the riders down, while a vanished piece frees its slot, bank and background.
void mMkRm_ReportChangePlayerRoom(void);

cKF_Skeleton_R cKF_bs_r_furniture_stop;
PC_DATA_OBJECT(cKF_bs_r_furniture_stop);
cKF_Animation_R cKF_ba_r_furniture_stop;
PC_DATA_OBJECT(cKF_ba_r_furniture_stop);
cKF_Animation_R cKF_ba_r_furniture_push;
PC_DATA_OBJECT(cKF_ba_r_furniture_push);
cKF_Animation_R cKF_ba_r_furniture_pull;
PC_DATA_OBJECT(cKF_ba_r_furniture_pull);

namespace {
// The move's work tables: the root and the joints they hold.
constexpr u32 kMoveWork = sizeof(My_Room_actor::move_joint) / sizeof(s_xyz);

// The skeleton when the room's work tables hold it, else none; one that is
// there but does not fit is named once.
cKF_Skeleton_R* move_skeleton() {
    return disc_keyframe_fits(&cKF_bs_r_furniture_stop, nullptr, kMoveWork, kMoveWork, "room's furniture move")
               ? &cKF_bs_r_furniture_stop
               : nullptr;
}
}  // namespace

// The stop, push and pull animations are named apart, each by its object.
cKF_Animation_R* aMR_MoveAnimation(cKF_Animation_R* animation) {
    const cKF_Skeleton_R* skeleton = move_skeleton();
    // Gives null when the skeleton, the frame count or the joints do not fit, so callers must be
    // ready to go without an animation.
    if (skeleton == nullptr || animation->frames <= 0) return nullptr;
    if (!disc_animation_fits(animation, skeleton->num_joints)) {
        char name[96];
        disc_object_name(animation, name, sizeof name);
        disc_refuse(animation, sizeof *animation, "room's furniture move: %s", name);
        return nullptr;
    }
    return animation;
}

namespace {

typedef void (*State_proc)(Ftr_record*, Game_play*, My_Room_actor*);

const Ftr_profile* profile_of(const Ftr_record* r) { return aMR_GetFurnitureProfile(r->name); }

void make_effect(s32 kind, const xyz_t& pos, s16 angle, Game_play* play, s16 arg0, s16 arg1) {
    Effect_clip* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (clip == nullptr || clip->effect_make_proc == nullptr) return;
    clip->effect_make_proc(kind, pos, 2, angle, play != nullptr ? &play->game : nullptr, 0xFFFF, arg0, arg1);
}

void make_dust(const xyz_t& pos, const xyz_t& centre, Game_play* play) {
    const xyz_t off = {pos.x - centre.x, pos.y - centre.y, pos.z - centre.z};
    make_effect(1, pos, aMR_GetDustAngle(&off), play, 4, 0);
}

void grow_collision(Ftr_record* r) {
    // Adds a twentieth a frame, so growing from 0 takes about 20 frames. An overshoot is cut back
    // to 1 on the following call.
    if (r->collision_scale < 1.0f)
        r->collision_scale += 0.05f;
    else if (r->collision_scale > 1.0f)
        r->collision_scale = 1.0f;
}

void ftr_stop(Ftr_record*, Game_play*, My_Room_actor*) {}
// Each wait only hands on to the next state, holding the movement back by a frame: a push booked
// as state 1 first moves on the fourth pass, in state 4.
void wait_push(Ftr_record* r, Game_play*, My_Room_actor*) { r->state = 2; }
void wait_push2(Ftr_record* r, Game_play*, My_Room_actor*) { r->state = 3; }
void wait_push3(Ftr_record* r, Game_play*, My_Room_actor*) { r->state = 4; }
void wait_pull(Ftr_record* r, Game_play*, My_Room_actor*) { r->state = 6; }
void wait_pull2(Ftr_record* r, Game_play*, My_Room_actor*) { r->state = 7; }

void move_common(Ftr_record* r, My_Room_actor* room) {
    cKF_SkeletonInfo_R& k = room->move_keyframe;
    // The speed is read before playing because it tells the two endings apart. The first end
    // report only sets the speed to 0; the move finishes on a later pass that starts at speed 0
    // and reports the end again.
    const f32 speed = k.frame_ctrl.speed;
    const s32 ended = cKF_SkeletonInfo_R_play(&k);
    const xyz_t scale = {0.01f, 0.01f, 0.01f};
    cKF_SkeletonInfo_R_AnimationMove_base(&r->position, nullptr, &scale, room->move_angle, &k);
    if (ended != 1) return;
    if (speed != 0.0f) {
        k.frame_ctrl.speed = 0.0f;
        return;
    }
    room->player_action = 6;
    r->state = 0;
    // The snap onto the target has to come before the riders are released, since their landing
    // units are worked out from the carrier's position.
    r->position = r->target_position;
    // The keyframe player serves the next move too, so its speed is put back from 0.
    k.frame_ctrl.speed = 0.5f;
    cKF_SkeletonInfo_R_AnimationMove_dt(&k);
    aMR_RequestItemToUnFitFurniture(room);
}

void ftr_push(Ftr_record* r, Game_play* play, My_Room_actor* room) {
    move_common(r, room);
    aMR_CheckFtrAndGoki(room, r, play);
}
void ftr_pull(Ftr_record* r, Game_play*, My_Room_actor* room) { move_common(r, room); }

void wait_rotate(Ftr_record* r, s16 next) {
    // The count is tested before it drops, so a wait of 2 changes state on the third pass.
    if (r->rotate_wait <= 0) r->state = next;
    r->rotate_wait--;
}
void wait_lrotate(Ftr_record* r, Game_play*, My_Room_actor*) { wait_rotate(r, 9); }
void wait_rrotate(Ftr_record* r, Game_play*, My_Room_actor*) { wait_rotate(r, 11); }

void ftr_rotate(Ftr_record* r, Game_play* play, My_Room_actor* room) {
    const f32 speed = aMR_GetEllipseSpeed(r->angle_y, r->target_angle_y, 5.6f, 90.0f);
    // The speed fades as the angle nears its target, so the turn is closed with a snap once less
    // than a step plus one degree remains.
    if (std::fabs(r->angle_y - r->target_angle_y) <= 1.0f + speed) {
        r->angle_y = r->target_angle_y;
        r->state = 0;
        if (room->player_action == 4) room->player_action = 6;
        // The frame pass refreshes angle_s only after this handler returns, but the riders' turn
        // is taken from it, so it must be brought up to date before they are released.
        r->angle_s = aMR_AngleS(r->angle_y);
        aMR_RequestItemToUnFitFurniture(room);
    } else if (r->state == 9) {
        r->angle_y += speed;
    } else {
        r->angle_y -= speed;
    }
    aMR_CheckFtrAndGoki(room, r, play);
}

void birth_wait(Ftr_record* r, Game_play*, My_Room_actor* room) {
    grow_collision(r);
    for (const aMR_reserve& res : room->reserve) {
        // The active flag is not looked at, because the reservation pass clears it on reaching the
        // same countdown that starts the birth.
        if (res.slot != r->own_index) continue;
        if (res.countdown < 1) {
            r->state = 13;
            aMR_sound_trg(87, &r->position);
        }
        break;
    }
}

void ftr_birth(Ftr_record* r, Game_play* play, My_Room_actor*) {
    grow_collision(r);
    const s16 old = r->bounce_phase;
    r->bounce_phase = (s16)(r->bounce_phase + r->bounce_speed);
    // The sine of the single-precision angle, taken in double and rounded once.
    const f32 radians = (f32)r->bounce_phase * (6.2831855f / 65536.0f);
    const f32 d = (f32)std::sin((double)radians) * r->bounce_amplitude;
    // The piece stretches upward while it narrows, and the reverse: d of 0.1 gives 0.9 wide and
    // 1.1 high.
    r->scale = {1.0f - d, 1.0f + d, 1.0f - d};
    // The four dust points go in two pairs, 0 and 2 on frame 2, then 1 and 3 on frame 6.
    if (r->birth_frame == 2 || r->birth_frame == 6) {
        xyz_t dust[4], centre;
        aMR_GetDust4Position(dust, &centre, r);
        const s32 first = r->birth_frame == 2 ? 0 : 1;
        make_dust(dust[first], centre, play);
        make_dust(dust[first + 2], centre, play);
    }
    r->birth_frame++;
    // The phase is a signed 16-bit angle, so going from negative to zero or above marks one full
    // cycle. Each cycle shrinks the swing and quickens it: an amplitude of 0.1 becomes 0.04, then
    // 0.016, which is under 0.02 and ends the birth.
    if (old < 0 && r->bounce_phase >= 0) {
        r->bounce_amplitude *= 0.4f;
        r->bounce_speed = (s16)(r->bounce_speed + 1500);
    }
    if (std::fabs(r->bounce_amplitude) < 0.02f) {
        r->state = 0;
        r->scale = {1.0f, 1.0f, 1.0f};
        r->collision_scale = 1.0f;
    }
}

// The piece leaves its slot: items back, music ended, callbacks, bank.
void remove_piece(Ftr_record* r, My_Room_actor* room, bool counted) {
    // The order is fixed by what each step reads. The items and the dt callback still need the
    // record and the bank address, so the slot and the bank are given up last. Weight and the room
    // change report are touched only when counted is set, which vanishing does and death does not.
    const Ftr_profile* p = profile_of(r);
    if (p != &iam_dummy) {
        aMR_KeepItem2Fg(r);
        if (p->flags & aMR_FLAG_MUSIC) aMR_MiniDiskCommonDt(r, room);
        if (p->flags & aMR_FLAG_RADIO) aMR_RadioCommonDt(r, room);
        if (counted) aMR_MinusWeight(room, r);
        if (p->func != nullptr && p->func->dt != nullptr) p->func->dt(r, aMR_FtrNo2BankAddress(r->name));
        if (counted) mMkRm_ReportChangePlayerRoom();
    }
    if (r->move_bg_id != -1) mCoBG_CrossOffMoveBg(r->move_bg_id);
    r->move_bg_id = -1;
    l_aMR_work.used[r->own_index] = 0;
    aMR_DeleteFurnitureBank(r->name);
    aMR_ClearBitSwitch(r);
}

void ftr_bye(Ftr_record* r, Game_play* play, My_Room_actor* room) {
    // A twelfth is lost each frame and anything under a quarter drops to 0, so a full-sized piece
    // is gone after nine or ten passes.
    f32 s = r->scale.x - 0.083333336f;
    if (s < 0.25f) s = 0.0f;
    r->scale = {s, s, s};
    // The timer belongs to the room and is tested before it drops, so the dust comes out on the
    // one pass that finds it at 0.
    const s16 before = room->bye_dust_timer;
    room->bye_dust_timer--;
    if (before == 0 && CLIP(CLIP_EFFECT) != nullptr) {
        aMR_GetFtrShapeCenter(&room->effect_pos, r);
        make_effect(1, room->effect_pos, 0, play, 4, 0);
    }
    if (s != 0.0f) return;
    if (r->layer == 0) aMR_MakeGokiburi(&r->position, play, 0);
    if (room->pickup_busy) {
        aMR_GetFtrShapeCenter(&room->effect_pos, r);
        room->ftr_to_leaf = 1;
    }
    remove_piece(r, room, true);
}

void ftr_death(Ftr_record* r, Game_play*, My_Room_actor* room) {
    if (l_aMR_work.used == nullptr || !l_aMR_work.used[r->own_index]) return;
    // Vanishing has no such test: there a piece without a profile still gives up its slot, while
    // here it stays.
    if (profile_of(r) == &iam_dummy) return;
    remove_piece(r, room, false);
}

// A handler's place in the table is its state number, so the order may not change: 1 to 4 push, 5
// to 7 pull, 8 to 11 turn, 12 and 13 birth, 14 vanishing, 15 death.
const State_proc l_state_proc[16] = {ftr_stop,    wait_push,  wait_push2,   wait_push3, ftr_push,   wait_pull,
                                     wait_pull2,  ftr_pull,   wait_lrotate, ftr_rotate, wait_rrotate, ftr_rotate,
                                     birth_wait,  ftr_birth,  ftr_bye,      ftr_death};

}  // namespace

f32 aMR_GetEllipseSpeed(f32 now, f32 target, f32 top, f32 half) {
    if (std::fabs(half) < 0.008f) return 0.0f;
    // Speed follows a quarter ellipse: with top 5.6 and half 90 it is 5.6 at 90 degrees to go,
    // about 4.85 at 45 and 0 on the target. The distance must stay within twice half, as the value
    // under the root turns negative beyond that.
    const f32 d = std::fabs(now - target) - half;
    const f32 v = top * top * (1.0f - d * d / (half * half));
    if (std::fabs(v) < 0.008f) return 0.0f;
    return std::sqrt(v);
}

void aMR_FurnitureMoveFunction(My_Room_actor* room, Game_play* play) {
    if (l_aMR_work.used == nullptr) return;
    for (s32 i = 0; i < l_aMR_work.len; i++) {
        if (!l_aMR_work.used[i]) continue;
        Ftr_record* r = &l_aMR_work.records[i];
        const Ftr_profile* p = profile_of(r);
        // A piece without a profile runs no state or behaviour, but as a carrier it still moves
        // its riders.
        if (p == &iam_dummy) {
            aMR_GetItemPosOnMovingFurniture(room, r);
            continue;
        }
        if (r->state >= 0 && r->state < 16) l_state_proc[r->state](r, play, room);
        r->angle_s = aMR_AngleS(r->angle_y);
        if (p->key_anime != nullptr && r->keyframe.skeleton != nullptr) {
            cKF_SkeletonInfo_R_play(&r->keyframe);
            // The speed returns to 0.5 after every play, and the behaviour callback runs later in
            // the pass, so a speed it sets lasts for the next play only.
            r->keyframe.frame_ctrl.speed = 0.5f;
        }
        if (p->tex_anime != nullptr) {
            r->tex_anime_frame++;
            // The test for a negative frame catches a counter that has wrapped round.
            if (r->tex_anime_frame >= p->tex_anime->frames || r->tex_anime_frame < 0) r->tex_anime_frame = 0;
        }
        // A vanishing or dead piece gets no behaviour call, since its handler may just have run dt
        // and freed the bank.
        if (r->state != 14 && r->state != 15 && l_aMR_work.used[i] && p->func != nullptr && p->func->mv != nullptr)
            p->func->mv(r, room, play, aMR_FtrNo2BankAddress(r->name));
        r->last_position = r->position;
        // The riders are placed last, after both the state handler and the behaviour have had
        // their chance to move the carrier.
        aMR_GetItemPosOnMovingFurniture(room, r);
    }
}

void aMR_PreparePlayerAction(My_Room_actor* room, Game_play* play) {
    if (room->player_action != 1) return;
    Actor* player = get_player_actor_withoutCheck(play);
    // The match is exact, with no tolerance, and height is ignored. The action goes from 1 to 6
    // only when the player stands on the very x and z stored in hold_pos.
    if (player != nullptr && player->world.position.x == room->hold_pos.x &&
        player->world.position.z == room->hold_pos.z)
        room->player_action = 6;
}

void aMR_CheckControllerNeutral(My_Room_actor* room, Game_play* play) {
    if (room->turn_armed || play == nullptr) return;
    // The flag is only ever set here, once both stick axes are near the centre, and it stays set
    // until other code clears it.
    if (std::fabs(play->game.mcon.x) <= 0.086f && std::fabs(play->game.mcon.y) <= 0.086f) room->turn_armed = 1;
}

void aMR_HouseOwnerMove(My_Room_actor* room, Game_play* play) {
    aMR_FurnitureMoveFunction(room, play);
    aMR_PreparePlayerAction(room, play);
    aMR_CheckControllerNeutral(room, play);
}

void aMR_HouseOtherMove(My_Room_actor* room, Game_play* play) { aMR_HouseOwnerMove(room, play); }

s32 aMR_CheckReserveFlag(My_Room_actor* room, u8 value) {
    for (const aMR_reserve& r : room->reserve)
        if (r.active == value) return 1;
    return 0;
}

void aMR_SetReserveFurniture(My_Room_actor* room, Game_play* play) {
    // An open submenu stops the countdowns as well as the births.
    if (play != nullptr && play->submenu.process_status != 0) return;
    for (aMR_reserve& res : room->reserve) {
        if (!res.active) continue;
        // With a birth count of 3, the first pass builds the piece, the second makes the icon
        // effect, the third only counts, and the fourth finds 0 and ends the reservation. The
        // piece itself waits in state 12 until the countdown is below 1.
        if (res.countdown == res.birth_count) {
            const u16 item = aMR_GetBirthFurniture(res.ftr_name, res.direct);
            const s32 index = mNT_ftr_item_no_to_ftr_idx(item);
            bool made = false;
            // The bank is asked for last, so a slot that is out of range or taken never loads one
            // that would then have to be given back.
            if (res.slot >= 0 && res.slot < l_aMR_work.len && l_aMR_work.used != nullptr &&
                !l_aMR_work.used[res.slot] && aMR_GetFurnitureBank2(index, play, item)) {
                l_aMR_work.used[res.slot] = 1;
                Ftr_record* r = &l_aMR_work.records[res.slot];
                if (aMR_FurnitureCt(r, play, res.unit_x, res.unit_z, item, res.slot, 12, res.layer, 1)) {
                    aMR_PlussWeight(room, r);
                    mMkRm_ReportChangePlayerRoom();
                    made = true;
                } else {
                    // A failed construction undoes both the used mark and the bank, and the
                    // reservation is dropped below without another try.
                    l_aMR_work.used[res.slot] = 0;
                    aMR_DeleteFurnitureBank(index);
                }
            }
            if (!made) res.active = 0;
        } else if (res.countdown < 1) {
            res.active = 0;
        } else if (res.countdown + 1 == res.birth_count && res.slot >= 0 && res.slot < l_aMR_work.len) {
            xyz_t c;
            aMR_GetFtrShapeCenter(&c, &l_aMR_work.records[res.slot]);
            const s16 icon = (s16)aMR_ItemNo2IconNo(mNT_ftr_idx_to_ftr_item_no(res.ftr_name, 0));
            make_effect(80, c, 0, play, icon, 0);
        }
        res.countdown--;
    }
}

void aMR_SetCleanUpFtrSE(const xyz_t* pos) { aMR_sound_trg(88, pos); }

void aMR_MakeClockInfo(My_Room_actor* room, Game_play* play) {
    // The phase runs from 0 to 119 and each flag holds for a single frame in 120. Without a play
    // the phase is 0, so clock_on_0 is set.
    const u32 t = (play != nullptr ? play->frame_counter : 0) % 120;
    room->clock_phase = t;
    room->clock_on_0 = t == 0;
    room->clock_on_30 = t == 30;
    room->clock_on_90 = t == 90;
}

// The values 2 to 16 each belong to exactly one name, and every other name shares 1.
s32 aMR_Fname2ConpoIndex(s32 name) {
    switch (name) {
    case 121: return 10;
    case 910: return 2;
    case 911: return 3;
    case 912: return 4;
    case 913: return 6;
    case 914: return 7;
    case 915: return 11;
    case 916: return 12;
    case 917: return 5;
    case 927: return 13;
    case 928: return 14;
    case 933: return 9;
    case 934: return 8;
    case 935: return 15;
    case 964: return 16;
    default: return 1;
    }
}

void aMR_InitDummyKeyAnime(My_Room_actor* room) {
    // The animation may be null when the loaded data does not fit. The keyframe player is still
    // constructed then, but no stop animation is started on it.
    cKF_Animation_R* stop = aMR_MoveAnimation(&cKF_ba_r_furniture_stop);
    cKF_SkeletonInfo_R_ct(&room->move_keyframe, move_skeleton(), stop, &room->move_joint[0].x,
                          &room->move_morph[0].x);
    if (stop != nullptr) cKF_SkeletonInfo_R_init_standard_stop(&room->move_keyframe, stop, nullptr);
}
