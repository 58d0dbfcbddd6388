// Small pieces that answer the player's switch: a nesting doll and a pot
// that move between two poses (the pot boils and steams while lit), a fan
// that spins up and down, a nodding figure, a compass whose needle keeps its
// bearing, a stream that fades in and out, a figure whose mouth startles the
// player, a piggy bank that takes money, a waste bin with its sound track,
// painted eye dolls and balloons that bob harder when touched.
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "services/m_vibctl.h"
#include "player_records/m_private_types.h"

aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_rul_jny_rosia01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_rul_jny_rosia01);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_tix_nabe);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_tix_nabe);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_tix_fan01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_tix_fan01);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_rul_jny_hariko01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_rul_jny_hariko01);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_rul_jny_houi01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_rul_jny_houi01);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_baf_gomi04);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_baf_gomi04);
// Declares the skeleton and animation of one balloon. The semicolons are inside the macro, which
// is why the uses below have none.
#define aTCH_BALLOON(n)                                        \
    aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_tix_balloon##n); \
    aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_tix_balloon##n);
aTCH_BALLOON(1) aTCH_BALLOON(2) aTCH_BALLOON(3) aTCH_BALLOON(4) aTCH_BALLOON(5) aTCH_BALLOON(6) aTCH_BALLOON(7)
    aTCH_BALLOON(8)
#undef aTCH_BALLOON

alignas(32) u8 int_tix_nabe_fire1_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_nabe_fire1_TA_tex_txt);
alignas(32) u8 int_tix_nabe_fire2_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_nabe_fire2_TA_tex_txt);
alignas(32) u8 int_tix_nabe_fire3_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_nabe_fire3_TA_tex_txt);
aMR_DISC_MODEL(int_tix_nabe_fire_model);
alignas(32) u8 int_tix_fan_fan1_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_fan_fan1_TA_tex_txt);
alignas(32) u8 int_tix_fan_fan2_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_fan_fan2_TA_tex_txt);
alignas(32) u8 int_tix_fan_fan3_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_fan_fan3_TA_tex_txt);
aMR_DISC_MODEL(int_rul_jny_syon01_on_model);
aMR_DISC_MODEL(int_rul_jny_syon01_off_model);
alignas(32) u8 int_rul_jny_truthface1_TA_tex_txt[512];
PC_DATA_OBJECT(int_rul_jny_truthface1_TA_tex_txt);
alignas(32) u8 int_rul_jny_truthface2_TA_tex_txt[512];
PC_DATA_OBJECT(int_rul_jny_truthface2_TA_tex_txt);
aMR_DISC_MODEL(int_rul_jny_truth01_body_model);
alignas(32) u8 int_tix_darumaL_eye1_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_darumaL_eye1_TA_tex_txt);
alignas(32) u8 int_tix_darumaL_eye2_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_darumaL_eye2_TA_tex_txt);
alignas(32) u8 int_tix_darumaM_eye1_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_darumaM_eye1_TA_tex_txt);
alignas(32) u8 int_tix_darumaM_eye2_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_darumaM_eye2_TA_tex_txt);
alignas(32) u8 int_tix_darumaS_eye1_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_darumaS_eye1_TA_tex_txt);
alignas(32) u8 int_tix_darumaS_eye2_TA_tex_txt[512];
PC_DATA_OBJECT(int_tix_darumaS_eye2_TA_tex_txt);
aMR_DISC_MODEL(int_tix_darumaL_model);
aMR_DISC_MODEL(int_tix_darumaM_5_model);
aMR_DISC_MODEL(int_tix_darumaS_model);

// Each lit picture is listed twice so that a counter masked with 3 holds it for two frames: counts
// 0 and 1 give fire2, 2 and 3 give fire3. The fire1 picture is missing here because fNNB_dw uses
// it as the default.
void* const fNNB_texture_table[4] = {int_tix_nabe_fire2_TA_tex_txt, int_tix_nabe_fire2_TA_tex_txt,
                                     int_tix_nabe_fire3_TA_tex_txt, int_tix_nabe_fire3_TA_tex_txt};
void* const aTixFan_tix_fan01_anim[3] = {int_tix_fan_fan1_TA_tex_txt, int_tix_fan_fan2_TA_tex_txt,
                                         int_tix_fan_fan3_TA_tex_txt};
// Frames to wait before the blade counter advances, indexed by slowness: entry 0 belongs to full
// speed, entry 8 to a fan that has almost stopped. aTixFan_mv works out the index and must keep it
// below 9.
const u8 fan_rot_frame_counter_dat[9] = {1, 1, 1, 2, 2, 2, 2, 2, 3};
// Indexed by work1 of the mouth figure: entry 0 at rest, entry 1 during the reaction.
void* const aTCH_truth_tex_table[2] = {int_rul_jny_truthface1_TA_tex_txt, int_rul_jny_truthface2_TA_tex_txt};

// The rumble is called through this pointer, which starts out as mVibctl_entry and can be assigned
// another function with the same signature.
void (*aMR_rumble)(s32 strength, s32 attack_pattern, s32 sustain_pattern, s32 release_pattern, s32 attack_frames,
                   s32 sustain_frames, s32 release_frames, f32 distance) = mVibctl_entry;

namespace {

// A kind's skeleton and how a piece constructs it.
struct Skel : aMR_KindSkel {
    // Constructs the piece's skeleton in stop or repeat mode; false when the
    // disc has none.
    bool ct(Ftr_record* piece, bool repeat) {
        // On false the piece has no skeleton from this call. Callers must then leave its frame
        // control alone, and most of the move functions below have a separate path for that case.
        if (!present()) return false;
        aMR_KindSkeletonCt(piece, skeleton, animation);
        // Repeat mode suits the fan and the balloons, which never reach an end. The other kinds
        // use stop mode because they wait for cKF_STATE_STOPPED or rest in a pose.
        if (repeat)
            cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, animation, nullptr);
        else
            cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, animation, nullptr);
        return true;
    }
};

Skel l_doll = {&cKF_bs_r_int_rul_jny_rosia01, &cKF_ba_r_int_rul_jny_rosia01, "nesting doll", false};
Skel l_pot = {&cKF_bs_r_int_tix_nabe, &cKF_ba_r_int_tix_nabe, "pot", false};
Skel l_fan = {&cKF_bs_r_int_tix_fan01, &cKF_ba_r_int_tix_fan01, "fan", false};
Skel l_nod = {&cKF_bs_r_int_rul_jny_hariko01, &cKF_ba_r_int_rul_jny_hariko01, "nodding figure", false};
Skel l_compass = {&cKF_bs_r_int_rul_jny_houi01, &cKF_ba_r_int_rul_jny_houi01, "compass", false};
Skel l_bin = {&cKF_bs_r_int_baf_gomi04, &cKF_ba_r_int_baf_gomi04, "waste bin", false};
// The trailing comma belongs to the row, so rows can be set side by side in the array below.
#define aTCH_BALLOON_ROW(n) {&cKF_bs_r_int_tix_balloon##n, &cKF_ba_r_int_tix_balloon##n, "balloon", false},
// The order is part of the lookup: the balloon code indexes with (name - 1036) & 7, so piece 1036
// takes the first row and 1043 the eighth.
Skel l_balloons[8] = {aTCH_BALLOON_ROW(1) aTCH_BALLOON_ROW(2) aTCH_BALLOON_ROW(3) aTCH_BALLOON_ROW(4)
                          aTCH_BALLOON_ROW(5) aTCH_BALLOON_ROW(6) aTCH_BALLOON_ROW(7) aTCH_BALLOON_ROW(8)};
#undef aTCH_BALLOON_ROW

// Quietness mutes the trigger sound alone. Callers change their state whether or not anything is
// heard.
void sound(const Ftr_record* piece, u16 num) {
    if (!aMR_KindQuiet(piece)) aMR_sound_trg(num, &piece->position);
}

// Moves a value toward a target by a fixed step without passing it.
void approach(f32* value, f32 target, f32 step) {
    // The clamp makes the value land exactly on the target, which callers depend on when they
    // compare with == or !=. With target 255 and step 6, 252 becomes 258 and is cut back to 255. A
    // value already equal is left untouched.
    if (*value < target) {
        *value += step;
        if (*value > target) *value = target;
    } else if (*value > target) {
        *value -= step;
        if (*value < target) *value = target;
    }
}

void skeleton_dw(Skel& skel, Ftr_record* piece, Game_play* play, cKF_joint_before_proc before = nullptr,
                 cKF_joint_after_proc after = nullptr) {
    // The matrix is loaded even when the skeleton is not built; only the skeleton draw depends on
    // it.
    aMR_KindLoadMatrix(play);
    if (skel.built(piece)) aMR_KindSkeletonDraw(piece, play, before, after);
}

// A two-pose piece: flips toward the other pose, backwards when `back`.
void two_pose_start(Ftr_record* piece, f32 end, bool back) {
    // The direction comes from start and end, while the speed is 0.5 both ways. The current frame
    // is not written here, so the piece must be resting at the end it is leaving. Callers ensure
    // this by starting a flip only at speed 0.
    cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
    fc.speed = 0.5f;
    fc.start = back ? end : 1.0f;
    fc.end = back ? 1.0f : end;
}

}  // namespace

// ---- nesting doll: work0 1 in its frame-1 pose, 0 in its last-frame pose.

void aRulJnyRosia01_ct(Ftr_record* piece, u8*) {
    // Only the exact value 1 counts as on, which matches what the destructor writes.
    piece->work0 = piece->switch_on == 1 ? 1 : 0;
    if (!l_doll.ct(piece, false)) return;
    cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
    // With speed 0 the play call below builds the pose without advancing. The frame is moved to 46
    // first when work0 is 0, so the doll appears already in its saved pose instead of moving into
    // it.
    fc.speed = 0.0f;
    fc.start = 1.0f;
    fc.end = 46.0f;
    if (piece->work0 == 0) fc.current = 46.0f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

void aRulJnyRosia01_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    const bool built = l_doll.built(piece);
    // Speed 0 doubles as the sign that the doll is at rest, so a touch during a flip is dropped. A
    // doll without its skeleton has no motion to wait for and flips at once.
    if (piece->switch_changed && (!built || piece->keyframe.frame_ctrl.speed == 0.0f)) {
        piece->work0 = (s16)(piece->work0 == 0 ? 1 : 0);
        // work0 has already been toggled here, so 1 means the doll is heading back from frame 46
        // to frame 1. The 45 frames at 0.5 per step take about 90 updates.
        if (built) two_pose_start(piece, 46.0f, piece->work0 == 1);
        sound(piece, 122);
    }
    // Clearing the speed at the end is what lets the next touch through.
    if (built && cKF_SkeletonInfo_R_play(&piece->keyframe) == cKF_STATE_STOPPED)
        piece->keyframe.frame_ctrl.speed = 0.0f;
}

void aRulJnyRosia01_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { skeleton_dw(l_doll, piece, play); }

// The manager saves the switch after this, so the pose survives the room.
void aRulJnyRosia01_dt(Ftr_record* piece, u8*) { piece->switch_on = piece->work0 != 0 ? 1 : 0; }

// ---- pot: work0 the fire, work1 the fire shown, work2 the steam timer,
// work3 the frames a new touch is still refused. The saved switch is the
// fire, read and written the same way, so the fire survives the room.

void fNNB_ct(Ftr_record* piece, u8*) {
    // The shown fire starts equal to the real one, so a pot saved as lit shows its flame at once
    // without waiting for the touch delay.
    piece->work0 = piece->switch_on == 1 ? 1 : 0;
    piece->work1 = piece->work0;
    piece->work2 = 0;
    piece->work3 = 0;
    if (!l_pot.ct(piece, false)) return;
    cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
    fc.speed = 0.0f;
    fc.start = 1.0f;
    fc.end = 8.0f;
    // The unlit pot rests at frame 8 and the lit one at frame 1. As the speed is 0, the play call
    // only builds that pose.
    if (piece->work0 == 0) fc.current = 8.0f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

void fNNB_mv(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const bool built = l_pot.built(piece);
    // Sound and steam both stop while the piece is quiet, and the steam timer stands still too.
    // This block runs before the touch is handled, so a pot lit in this update starts to boil in
    // the next one.
    if (piece->work0 == 1 && !aMR_KindQuiet(piece)) {
        aMR_KindLoopSound(piece, 80);
        // The timer fires below zero, not at zero. A fresh value of 10 takes 11 updates to count
        // down to -1, and the twelfth releases the next puff. The random part spreads the values
        // from 10 to about 30 so the steam does not look regular.
        if (piece->work2 < 0) {
            const xyz_t at = {piece->position.x, piece->position.y + 18.0f, piece->position.z};
            aMR_KindEffect(113, &at, 1, 0, play, 6, 0);
            piece->work2 = (s16)(10.0f + 20.0f * fqrand());
        } else {
            piece->work2--;
        }
    }
    const bool still = !built || piece->keyframe.frame_ctrl.speed == 0.0f;
    // A touch needs three things: the switch changed, the pose at rest and the delay run out.
    // Without the skeleton the delay alone spaces the touches.
    if (piece->switch_changed && still && piece->work3 == 0) {
        const bool was_lit = piece->work0 == 1;
        piece->work0 = (s16)(was_lit ? 0 : 1);
        // Lighting runs the animation backwards from frame 8 to 1, putting the fire out runs it
        // forwards from 1 to 8.
        if (built) two_pose_start(piece, 8.0f, !was_lit);
        sound(piece, was_lit ? 22 : 23);
        piece->work3 = 19;
    }
    // The picture follows the fire only once the delay is over. work3 is set to 19 and drops to 18
    // in the same update, so it is found at 0 in the nineteenth update after the touch. The seven
    // frames at 0.5 per step are finished by then, and the flame changes after the movement.
    if (piece->work3 == 0) piece->work1 = piece->work0;
    if (built && cKF_SkeletonInfo_R_play(&piece->keyframe) == cKF_STATE_STOPPED)
        piece->keyframe.frame_ctrl.speed = 0.0f;
    // The count goes down last, so the checks above see the value left by the previous update.
    if (piece->work3 > 0) piece->work3--;
}

namespace {
// Joint 2 is the flame. Clearing its model keeps the skeleton from drawing it in place;
// fNNB_DrawAfter draws it in the translucent list instead.
int fNNB_DrawBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void*, s_xyz*, xyz_t*) {
    if (joint == 2) *model = nullptr;
    return 1;
}
void fNNB_DrawAfter(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void*, s_xyz*, xyz_t*) {
    if (joint != 2) return;
    // The matrix is taken here, in the joint's own callback, so that the flame follows that joint.
    // If no matrix can be had, the flame is skipped for this frame and the rest of the pot is
    // still drawn.
    TarnMtx* m = _Matrix_to_Mtx_new(game->graph);
    if (m == nullptr) return;
    THA_GA* xlu = gfx_buf_translucent(game->graph);
    gfx_buf_append(xlu, 0xDA380003, gfx_addr(m));
    gfx_buf_append(xlu, 0xDE000000, gfx_addr(int_tix_nabe_fire_model));
}
}  // namespace

void fNNB_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const bool built = l_pot.built(piece);
    void* flame = int_tix_nabe_fire1_TA_tex_txt;
    // A piece with made equal to 1 shows the flame by work1, the delayed copy of the fire. For any
    // other the pose decides: the pictures alternate while the frame is exactly 8, driven by the
    // game's own counter.
    if (piece->made == 1) {
        if (piece->work1 == 1) flame = fNNB_texture_table[(u32)play->frame_counter & 3];
    } else if (built && piece->keyframe.frame_ctrl.current == 8.0f) {
        flame = fNNB_texture_table[play->game.frame_counter & 3];
    }
    aMR_KindLoadMatrix(play);
    // The picture goes into the translucent list ahead of the skeleton draw, because that is the
    // list in which the fire model is appended later.
    gfx_buf_append(gfx_buf_translucent(play->game.graph), 0xDB060020, gfx_addr(flame));
    if (built) aMR_KindSkeletonDraw(piece, play, fNNB_DrawBefore, fNNB_DrawAfter);
}

// Reduces the fire to 0 or 1, the form the constructor compares with.
void fNNB_dt(Ftr_record* piece, u8*) { piece->switch_on = piece->work0 != 0 ? 1 : 0; }

// ---- fan: fwork0 the spin speed, work0 the frames toward the next blade
// picture, tex_anime_frame the blade picture (two frames each).

void aTixFan_ct(Ftr_record* piece, u8*) {
    // A missing skeleton skips only the keyframe part; the blade counter and spin speed below are
    // needed in either case.
    if (l_fan.ct(piece, true)) {
        cKF_SkeletonInfo_R_play(&piece->keyframe);
        piece->keyframe.frame_ctrl.speed = 0.5f;
    }
    piece->work0 = 0;
    // A fan saved as running starts at full speed, so it does not spin up again when the room is
    // built.
    piece->fwork0 = piece->switch_on ? 0.5f : 0.0f;
}

// The switch itself is not flipped in the fan's code; it is read after it has changed. The sound
// therefore fits the new state, 22 for on and 23 for off.
void aTixFan_ControlSwitchSE(Ftr_record* piece) { sound(piece, piece->switch_on == 1 ? 22 : 23); }

void aTixFan_ChangeSwitch(Ftr_record* piece) {
    if (piece->switch_changed) aTixFan_ControlSwitchSE(piece);
}

void aTixFan_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    aTixFan_ChangeSwitch(piece);
    // The spin eases toward 0.5 or 0 with the same constants both ways. The hum belongs to the
    // switch, not to the motion, so a fan that is still slowing down no longer hums.
    if (piece->switch_on) {
        add_calc(&piece->fwork0, 0.5f, 0.02532059f, 0.25f, 0.0005f);
        if (!aMR_KindQuiet(piece)) aMR_KindLoopSound(piece, 1);
    } else {
        add_calc(&piece->fwork0, 0.0f, 0.02532059f, 0.25f, 0.0005f);
    }
    if (l_fan.built(piece)) {
        // The skeleton turns with the eased speed, so the blades and the pictures chosen below
        // slow down together.
        piece->keyframe.frame_ctrl.speed = piece->fwork0;
        cKF_SkeletonInfo_R_play(&piece->keyframe);
    }
    // Turns speed into an index of slowness: 0.5 gives 0, 0.25 gives 4.5 and so 4, and 0 gives 9.
    // At 9 the function returns before the table is read, which keeps the index in range and
    // freezes the blade picture on a stopped fan.
    s32 i = (s32)(9.0f - 18.0f * piece->fwork0);
    if (i < 0) i = 0;
    if (i >= 9) return;
    piece->work0++;
    // At full speed the wait is 1, so the counter moves in every update; at index 4 it moves in
    // every second one.
    if (piece->work0 >= fan_rot_frame_counter_dat[i]) {
        piece->work0 = 0;
        piece->tex_anime_frame++;
        // Keeps the counter in 0 to 5, two counts for each of the three pictures. The test for
        // negative values also brings back a counter that did not start in that range.
        if (piece->tex_anime_frame < 0 || piece->tex_anime_frame > 5) piece->tex_anime_frame = 0;
    }
}

void aTixFan_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const u32 frame = piece->made == 1 ? (u32)piece->tex_anime_frame : play->game.frame_counter % 6;
    // Halving holds each picture for two counts: 0 and 1 give the first, 2 and 3 the second, 4 and
    // 5 the third. A piece whose made is not 1 takes its count from the game's frame counter, so
    // it turns whatever the switch says.
    const u32 t = (frame >> 1) % 3;
    gfx_buf_append(gfx_buf_opaque(play->game.graph), 0xDB060020, gfx_addr(aTixFan_tix_fan01_anim[t]));
    skeleton_dw(l_fan, piece, play);
}

// ---- nodding figure: two steps of a quarter frame each while it nods.

void fIJH_ct(Ftr_record* piece, u8*) {
    if (!l_nod.ct(piece, false)) return;
    // The pose is built once and then frozen. Speed 0 is the resting state that fIJH_mv tests for.
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.0f;
}

void fIJH_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    // Without the skeleton there is no nod to wait for, so each touch makes the sound.
    if (!l_nod.built(piece)) {
        if (piece->switch_changed) sound(piece, 123);
        return;
    }
    cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
    if (fc.speed != 0.0f) {
        // The second play runs only if the first has not stopped, so the figure moves half a frame
        // per update. The result of the second is not looked at; an end reached there is noticed
        // by the first play of the next update.
        if (cKF_SkeletonInfo_R_play(&piece->keyframe) != cKF_STATE_STOPPED) {
            cKF_SkeletonInfo_R_play(&piece->keyframe);
            fc.speed = 0.25f;
        } else {
            fc.speed = 0.0f;
        }
        // Leaving here while the nod runs means that a touch in that time neither restarts it nor
        // sounds.
        return;
    }
    if (!piece->switch_changed) return;
    sound(piece, 123);
    // The speed is still 0 at this point, so the play builds the pose of frame 1 without moving
    // on. The nod itself begins in the next update, once the speed is 0.25.
    fc.current = 1.0f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    fc.speed = 0.25f;
}

void fIJH_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { skeleton_dw(l_nod, piece, play); }

// ---- compass: work1 counts the frames of a turn, work2 the swing phase,
// fwork0 the swing's size in degrees, fwork1 the needle's angle.

void fIJHOUI_Status2SetMode(const Ftr_record* source, Ftr_record* needle) {
    switch (source->state) {
        // States 8 and 10 clear the count, and 9 and 11 advance it. The comparison with exactly 8
        // starts the swing once; higher counts do nothing until the count is cleared again. The
        // sign of the 45 degrees depends on which of the two states is running.
        case 8:
        case 10:
            needle->work1 = 0;
            break;
        case 9:
        case 11:
            needle->work1++;
            if (needle->work1 == 8) {
                needle->work2 = 0;
                needle->fwork0 = source->state == 9 ? -45.0f : 45.0f;
            }
            break;
        default:
            break;
    }
}

void fIJHOUI_ct(Ftr_record* piece, u8*) {
    if (!l_compass.ct(piece, false)) return;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.0f;
}

void fIJHOUI_mv(Ftr_record* piece, My_Room_actor* room, Game_play*, u8*) {
    fIJHOUI_Status2SetMode(piece, piece);
    // Runs after the compass's own state and shares the same counter, so a turn of the parent
    // piece also makes the needle swing.
    if (const Ftr_record* parent = aMR_GetParentFactor(piece, room)) fIJHOUI_Status2SetMode(parent, piece);
    if (l_compass.built(piece)) cKF_SkeletonInfo_R_play(&piece->keyframe);
    // The swing loses 0.2 degrees per update, so 45 degrees die out in about 225 updates.
    approach(&piece->fwork0, 0.0f, 0.2f);
    // The phase wraps as a 16-bit angle.
    piece->work2 = piece->fwork0 != 0.0f ? (s16)(u16)((u16)piece->work2 + 800u) : 0;
    // The needle eases toward the swing's momentary angle, which smooths the sudden start at 45
    // degrees.
    add_calc(&piece->fwork1, sin_s(piece->work2) * piece->fwork0, 0.3f, 100.0f, 0.0001f);
}

namespace {
int fIJHOUI_DrawBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    // Joint 3 is the needle; the others keep the rotation from the animation.
    if (joint != 3) return 1;
    const Ftr_record* piece = static_cast<const Ftr_record*>(arg);
    // The draw callback gets no room argument, so the room is asked for through aMR_Room.
    const s32 parent = aMR_GetParentAngleOffset(piece, aMR_Room());
    const s32 needle = (s32)(piece->fwork1 * 182.04f);
    // Subtracting the angles of the piece and its parent cancels their turning, which leaves the
    // needle on its bearing with only the swing added. The factor 182.04 turns degrees into
    // 65536ths of a circle. The unsigned arithmetic wraps cleanly: a rotation of 0 with the piece
    // at 0x4000 gives 0xC000, a quarter turn back.
    rotation->y = (s16)(u16)((u32)(u16)rotation->y - (u32)needle - (u32)parent - (u32)(u16)piece->angle_s);
    return 1;
}
void fIJHOUI_DrawAfter(Game*, cKF_SkeletonInfo_R*, int, Gfx**, u8*, void*, s_xyz*, xyz_t*) {}
}  // namespace

void fIJHOUI_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    skeleton_dw(l_compass, piece, play, fIJHOUI_DrawBefore, fIJHOUI_DrawAfter);
}

// ---- stream figure: work0 flowing, fwork0 the stream's alpha.

void fIJS_ct(Ftr_record* piece, u8*) {
    // The alpha starts at the end value of the saved state, so there is no fade when the room is
    // built.
    piece->work0 = piece->switch_on == 1 ? 1 : 0;
    piece->fwork0 = piece->work0 == 1 ? 255.0f : 0.0f;
}

// A touch counts only once the fade has ended.
void fIJS_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    // The target is fixed before the touch is looked at, so a new state starts fading in the next
    // update. The sound follows work0, which means it starts with the fade in and ends as the fade
    // out begins.
    const f32 target = piece->work0 == 1 ? 255.0f : 0.0f;
    if (piece->work0 == 1 && !aMR_KindQuiet(piece)) aMR_KindLoopSound(piece, 75);
    if (piece->fwork0 != target) {
        // From 0 to 255 in steps of 6 takes 43 updates, the last one clamped. Touches in that time
        // are dropped.
        approach(&piece->fwork0, target, 6.0f);
    } else if (piece->switch_changed) {
        piece->work0 = (s16)(piece->work0 == 1 ? 0 : 1);
    }
}

Gfx* fIJS_GetTwoTileGfx(Game_play* play, const Ftr_record* piece) {
    const u32 frame = aMR_KindCounter(piece, play);
    // The mask wraps the scroll at 8192: frame 1365 gives 8190 and frame 1366 gives 4. An overflow
    // of the 32-bit product does no harm, since 8192 divides its range evenly.
    Gfx* list = two_tex_scroll_selkor(play->game.graph, 0, 0, (s32)((6u * frame) & 0x1FFF), 32, 32, 1, 0, 0, 32, 32);
    // The shared empty list marks a failure of the scroll helper and is turned into null, so the
    // caller has one thing to test.
    return list == gfx_empty_list ? nullptr : list;
}

void fIJS_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    Gfx* list = fIJS_GetTwoTileGfx(play, piece);
    // The scroll list and the matrix are both obtained before anything is appended. If either is
    // missing, the piece is left out for this frame and no half-finished commands remain in the
    // lists.
    if (list == nullptr) return;
    // Only a piece with made equal to 1 uses its fading alpha; any other draws the stream at full
    // strength.
    const u32 alpha = piece->made == 1 ? (u32)(s32)piece->fwork0 & 0xFF : 255;
    Graph* g = play->game.graph;
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m == nullptr) return;
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    // The two models go into different lists, so each list needs the matrix for itself.
    gfx_buf_append(opa, 0xDA380003, gfx_addr(m));
    gfx_buf_append(xlu, 0xDA380003, gfx_addr(m));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(int_rul_jny_syon01_on_model));
    // The alpha fills the lowest byte under a fixed colour: 255 gives 0x78A0FFFF and 0 gives
    // 0x78A0FF00. Both this and the scroll list must precede the model that is drawn with them.
    gfx_buf_append(xlu, 0xFA0000FF, (u64)(0x78u << 24 | 0xA0u << 16 | 0xFFu << 8 | alpha));
    gfx_buf_append(xlu, 0xDB060024, gfx_addr(list));
    gfx_buf_append(xlu, 0xDE000000, gfx_addr(int_rul_jny_syon01_off_model));
}

// ---- mouth figure: work1 1 for the 51 frames after a touch, work0 their
// count down.

void fIJT_ct(Ftr_record* piece, u8*) {
    piece->work0 = 0;
    piece->work1 = 0;
}

void fIJT_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8*) {
    if (piece->work1 == 0) {
        if (!piece->switch_changed) return;
        // Without a play or a player the surprise is still set, with angle 0.
        Actor* player = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
        aMR_SetSurprise(room, player != nullptr ? player->shape_info.rot.y : 0);
        // The touch update itself does not count down. The next 51 updates take work0 from 50 to
        // -1, and only then does work1 return to 0 and allow a new touch.
        piece->work0 = 50;
        piece->work1 = 1;
        return;
    }
    piece->work0--;
    // Reached in the thirtieth update after the touch. Because the count passes 20 once, the
    // rumble is requested once per touch.
    if (piece->work0 == 20) aMR_rumble(100, 1, 1, 13, 0, 7, 7, 0.0f);
    if (piece->work0 < 0) {
        piece->work0 = 0;
        piece->work1 = 0;
    }
}

void fIJT_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    // The mask keeps the index inside the two-entry table. The face is appended before the body
    // model that shows it.
    gfx_buf_append(opa, 0xDB060020, gfx_addr(aTCH_truth_tex_table[piece->work1 & 1]));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(int_rul_jny_truth01_body_model));
}

// ---- piggy bank: a bell from the wallet at each touch.

void fIPP_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (!piece->switch_changed) return;
    Private_info* priv = common_data.now_private;
    // With no current player or an empty wallet the touch has no effect, not even a sound. The
    // test for 0 must come before the decrement so the amount cannot go below zero.
    if (priv == nullptr || priv->money == 0) return;
    sound(piece, 124);
    priv->money--;
}

// ---- waste bin: work0 1 while the lid plays; its sound track by frame.

namespace {
// Frames of the lid animation and the sound that belongs to each. The frames are all different, so
// the search can stop at its first match.
const struct {
    s32 frame;
    u16 sound;
} aBafGomi04_track[9] = {{15, 1061}, {33, 1027},  {48, 1028},  {63, 1029}, {78, 1030},
                         {93, 1031}, {110, 1032}, {122, 1033}, {139, 1034}};
}  // namespace

void aBafGomi04_ct(Ftr_record* piece, u8*) {
    piece->work0 = 0;
    if (!l_bin.ct(piece, false)) return;
    // Zeroing the speed before the play leaves the bin resting exactly at frame 1.
    piece->keyframe.frame_ctrl.speed = 0.0f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

void aBafGomi04_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    // Without its skeleton the bin ignores touches altogether, since both the lid and the sounds
    // depend on the frame.
    if (!l_bin.built(piece)) return;
    cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
    if (piece->work0 == 1) {
        // The whole part of the frame is compared, so 15.5 still counts as 15. The lookup comes
        // before the play call and therefore uses the frame reached in the previous update.
        const s32 f = (s32)fc.current;
        for (const auto& t : aBafGomi04_track)
            if (t.frame == f) {
                sound(piece, t.sound);
                break;
            }
        // The end of the animation clears work0, and until then touches are not looked at. The lid
        // keeps its last pose, as the frame goes back to 1 only on the next touch.
        if (cKF_SkeletonInfo_R_play(&piece->keyframe) != cKF_STATE_STOPPED)
            fc.speed = 0.5f;
        else
            piece->work0 = 0;
        return;
    }
    if (!piece->switch_changed) return;
    // Nothing is played in this update; the animation advances from the next one, so frame 1 is
    // also the first one checked against the track.
    piece->work0 = 1;
    fc.current = 1.0f;
    fc.speed = 0.5f;
}

void aBafGomi04_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { skeleton_dw(l_bin, piece, play); }

// ---- eye dolls: the painted eye follows the switch.

namespace {
// The parameter picks a row in both tables, 0 for L, 1 for M and 2 for S. It must stay below 3.
// Each instance is an ordinary draw function that fits Ftr_func.
template <s32 size>
void daruma_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    static void* const eyes[3][2] = {{int_tix_darumaL_eye1_TA_tex_txt, int_tix_darumaL_eye2_TA_tex_txt},
                                     {int_tix_darumaM_eye1_TA_tex_txt, int_tix_darumaM_eye2_TA_tex_txt},
                                     {int_tix_darumaS_eye1_TA_tex_txt, int_tix_darumaS_eye2_TA_tex_txt}};
    static Gfx* const models[3] = {int_tix_darumaL_model, int_tix_darumaM_5_model, int_tix_darumaS_model};
    aMR_KindLoadMatrix(play);
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    // Any non-zero switch value selects the second eye picture. There is no state of the doll's
    // own, so the eye changes as soon as the switch does.
    gfx_buf_append(opa, 0xDB060020, gfx_addr(eyes[size][piece->switch_on ? 1 : 0]));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(models[size]));
}
}  // namespace

// ---- balloons: fwork0 the sway speed, fwork1 the speed it moves toward.

void fNBC_ct(Ftr_record* piece, u8*) {
    // The sway starts from rest and builds up to 0.5 by steps of 0.01, about 50 updates.
    piece->fwork0 = 0.0f;
    piece->fwork1 = 0.5f;
    // The mask keeps the index within the eight rows for any name. For 1036 to 1043 it changes
    // nothing.
    Skel& skel = l_balloons[(piece->name - 1036) & 7];
    if (!skel.ct(piece, true)) return;
    piece->keyframe.frame_ctrl.speed = 0.0f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

// A touched balloon speeds up to 1.25 before it settles back toward 0.5.
void fNBC_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    // The touch is tested first, so it wins even in the update where the peak has been reached.
    // Going from 0.5 to 1.25 takes about 75 updates, and the way back as many. The >= test works
    // because approach stops exactly at 1.25; a touch on the way down sends the speed up again.
    if (piece->switch_changed)
        piece->fwork1 = 1.25f;
    else if (piece->fwork0 >= 1.25f)
        piece->fwork1 = 0.5f;
    approach(&piece->fwork0, piece->fwork1, 0.01f);
    if (l_balloons[(piece->name - 1036) & 7].built(piece)) {
        piece->keyframe.frame_ctrl.speed = piece->fwork0;
        cKF_SkeletonInfo_R_play(&piece->keyframe);
    }
}

namespace {
// Returns 1 and changes nothing, so the joints are drawn as the animation places them.
int fNBC_DrawBalloonBefore(Game*, cKF_SkeletonInfo_R*, int, Gfx**, u8*, void*, s_xyz*, xyz_t*) { return 1; }
void fNBC_DrawBalloonAfter(Game*, cKF_SkeletonInfo_R*, int, Gfx**, u8*, void*, s_xyz*, xyz_t*) {}
}  // namespace

void fNBC_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    skeleton_dw(l_balloons[(piece->name - 1036) & 7], piece, play, fNBC_DrawBalloonBefore, fNBC_DrawBalloonAfter);
}

extern const Ftr_func aRulJnyRosia01_func = {aRulJnyRosia01_ct, aRulJnyRosia01_mv, aRulJnyRosia01_dw,
                                             aRulJnyRosia01_dt, nullptr};
extern const Ftr_func fNNB_func = {fNNB_ct, fNNB_mv, fNNB_dw, fNNB_dt, nullptr};
// Null slots mark steps that a kind does not have. The fan, for example, writes nothing back at
// destruction, because its state is the switch itself.
extern const Ftr_func aTixFan_func = {aTixFan_ct, aTixFan_mv, aTixFan_dw, nullptr, nullptr};
extern const Ftr_func fIJH_func = {fIJH_ct, fIJH_mv, fIJH_dw, nullptr, nullptr};
extern const Ftr_func fIJHOUI_func = {fIJHOUI_ct, fIJHOUI_mv, fIJHOUI_dw, nullptr, nullptr};
extern const Ftr_func fIJS_func = {fIJS_ct, fIJS_mv, fIJS_dw, nullptr, nullptr};
extern const Ftr_func fIJT_func = {fIJT_ct, fIJT_mv, fIJT_dw, nullptr, nullptr};
// The piggy bank keeps no state and draws nothing of its own, so it has a move function and no
// more.
extern const Ftr_func fIPP_func = {nullptr, fIPP_mv, nullptr, nullptr, nullptr};
extern const Ftr_func aBafGomi04_func = {aBafGomi04_ct, aBafGomi04_mv, aBafGomi04_dw, nullptr, nullptr};
// The dolls need only a draw function, as the switch is their whole state.
extern const Ftr_func aTixDarumaL_func = {nullptr, nullptr, daruma_dw<0>, nullptr, nullptr};
extern const Ftr_func aTixDarumaM_func = {nullptr, nullptr, daruma_dw<1>, nullptr, nullptr};
extern const Ftr_func aTixDarumaS_func = {nullptr, nullptr, daruma_dw<2>, nullptr, nullptr};
extern const Ftr_func fNBC_func = {fNBC_ct, fNBC_mv, fNBC_dw, nullptr, nullptr};

// The number is the entry in the profile table, and the order of the rows has no meaning. The
// balloons are left out because they share one function table and are bound in a loop.
const aMR_kind_binding aMR_touch_kinds[] = {
    {1022, &aRulJnyRosia01_func}, {1143, &fNNB_func},       {34, &aTixFan_func},     {1025, &fIJH_func},
    {1065, &fIJHOUI_func},        {1034, &fIJS_func},       {1030, &fIJT_func},      {1019, &fIPP_func},
    {287, &aBafGomi04_func},      {254, &aTixDarumaL_func}, {255, &aTixDarumaM_func}, {256, &aTixDarumaS_func},
};

void aMR_BindTouchKinds(void) {
    for (const aMR_kind_binding& b : aMR_touch_kinds) aMR_profile_part_table[b.index].func = b.func;
    // The range must match the 1036 used in the balloon functions and the eight rows of
    // l_balloons. A shift in one place alone would give the pieces the wrong skeletons.
    for (u16 i = 1036; i <= 1043; i++) aMR_profile_part_table[i].func = &fNBC_func;
}
