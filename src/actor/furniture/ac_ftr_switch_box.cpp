// Boxes that react to the player's switch without keeping items: the
// island box opens and closes its lid in turn when touched at its front,
// hums while it stands open and scrolls the textures inside; the hal box
// plays its animation once, with a sound, at each touch.
#include "actor/furniture/ac_ftr_common.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"

aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_rul_island_hako01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_rul_island_hako01);  // opening
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_rul_island_hako02);  // closing
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_dov_hal_box01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_dov_hal_box01);

namespace {

bool quiet(const Ftr_record* piece) { return piece->state >= 12 && piece->state <= 15; }
bool l_island_reported;
bool l_hal_reported;

bool island_present() {
    return aMR_KindSkeletonPresent(&cKF_bs_r_int_rul_island_hako01, &cKF_ba_r_int_rul_island_hako01, "island box",
                                   &l_island_reported) &&
           aMR_KindSkeletonPresent(&cKF_bs_r_int_rul_island_hako01, &cKF_ba_r_int_rul_island_hako02, "island box",
                                   &l_island_reported);
}
bool island_built(const Ftr_record* piece) { return island_present() && piece->keyframe.skeleton != nullptr; }

cKF_Animation_R* island_animation(s16 open) {
    return open ? &cKF_ba_r_int_rul_island_hako01 : &cKF_ba_r_int_rul_island_hako02;
}

bool villager_house() {
    const s32 scene = common_data.save.save.scene_no;
    return scene == 6 || scene == 48;
}

// The front face of the piece, touched this frame. With no floor-layer
// contact (nothing touched, or no room to ask) there is no face to read.
bool front_touched() {
    const aMR_contact* contact = aMR_GetContactInfoLayer1();
    return contact != nullptr && contact->found && contact->part == 2;
}

}  // namespace

// A villager's house always builds the box closed, whatever was saved; any
// other room builds it in the end pose of its saved state.
void fIIH_ct(Ftr_record* piece, u8*) {
    if (villager_house()) {
        piece->switch_on = 0;
        piece->work0 = 0;
    } else {
        piece->work0 = piece->switch_on == 1 ? 1 : 0;
    }
    if (!island_present()) return;
    cKF_Animation_R* animation = island_animation(piece->work0);
    aMR_KindSkeletonCt(piece, &cKF_bs_r_int_rul_island_hako01, animation);
    cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, animation, nullptr);
    cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
    fc.speed = 0.0f;
    fc.start = 1.0f;
    fc.end = (f32)animation->frames;
    fc.current = (f32)animation->frames;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

void fIIH_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    // Without its animation the lid has no motion to wait for.
    bool ended = true;
    const bool built = island_built(piece);
    if (built) {
        ended = cKF_SkeletonInfo_R_play(&piece->keyframe) == cKF_STATE_STOPPED;
        if (ended) piece->keyframe.frame_ctrl.speed = 0.0f;
    }
    if (piece->switch_changed && ended && front_touched()) {
        piece->work0 = (s16)((piece->work0 + 1) & 1);
        if (built) {
            cKF_Animation_R* animation = island_animation(piece->work0);
            cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, animation, nullptr);
            cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
            fc.start = 1.0f;
            fc.end = (f32)animation->frames;
            fc.speed = 0.5f;
        }
        aMR_sound_trg(piece->work0 ? 362 : 363, &piece->position);
    }
    if (quiet(piece)) return;
    // The hum runs while the lid is more than halfway open; without the
    // animation the box stands in the end pose of its state.
    const f32 frame = built ? piece->keyframe.frame_ctrl.current : 51.0f;
    if ((piece->work0 == 1 && frame > 25.0f) || (piece->work0 == 0 && frame < 25.0f)) aMR_KindLoopSound(piece, 82);
}

void fIIH_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const s32 scene = common_data.save.save.scene_no;
    const s32 speed = (scene >= 42 && scene <= 45 && mEnv_PointLightMin()) ? 0 : 2;
    static const s32 offsets[3] = {0, 5, 15};
    Gfx* lists[3];
    for (s32 i = 0; i < 3; i++) {
        lists[i] = fFTR_GetTwoTileGfx(32, 8, speed, 0, 32, 8, 0, 0, play, piece, offsets[i]);
        if (lists[i] == nullptr) return;
    }
    aMR_KindLoadMatrix(play);
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    for (s32 i = 0; i < 3; i++) gfx_buf_append(opa, 0xDB060020 + 4 * i, gfx_addr(lists[i]));
    if (island_built(piece)) aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

// The saved switch carries the lid's state into the next construction.
void fIIH_dt(Ftr_record* piece, u8*) { piece->switch_on = piece->work0 != 0 ? 1 : 0; }

extern const Ftr_func fIIH_func = {fIIH_ct, fIIH_mv, fIIH_dw, fIIH_dt, nullptr};

namespace {
bool hal_present() {
    return aMR_KindSkeletonPresent(&cKF_bs_r_int_dov_hal_box01, &cKF_ba_r_int_dov_hal_box01, "hal box",
                                   &l_hal_reported);
}
bool hal_built(const Ftr_record* piece) { return hal_present() && piece->keyframe.skeleton != nullptr; }
}  // namespace

void aDovHalBox01_ct(Ftr_record* piece, u8*) {
    piece->work0 = 0;
    if (!hal_present()) return;
    aMR_KindSkeletonCt(piece, &cKF_bs_r_int_dov_hal_box01, &cKF_ba_r_int_dov_hal_box01);
    cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, &cKF_ba_r_int_dov_hal_box01, nullptr);
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.0f;
}

// A touch while the animation runs does not restart it; the box then keeps
// the pose of the last frame until the next touch.
void aDovHalBox01_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    const bool built = hal_built(piece);
    if (piece->work0 == 1) {
        if (!built || cKF_SkeletonInfo_R_play(&piece->keyframe) == cKF_STATE_STOPPED) {
            piece->work0 = 0;
        } else {
            piece->keyframe.frame_ctrl.speed = 0.5f;
        }
        return;
    }
    if (!piece->switch_changed) return;
    if (!quiet(piece)) aMR_sound_trg(324, &piece->position);
    piece->work0 = 1;
    if (!built) return;
    piece->keyframe.frame_ctrl.current = 1.0f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.5f;
}

void aDovHalBox01_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    if (hal_built(piece)) aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

void aDovHalBox01_dt(Ftr_record*, u8*) {}

extern const Ftr_func aDovHalBox01_func = {aDovHalBox01_ct, aDovHalBox01_mv, aDovHalBox01_dw, aDovHalBox01_dt,
                                           nullptr};

const aMR_kind_binding aMR_switch_box_kinds[] = {
    {1148, &fIIH_func},
    {305, &aDovHalBox01_func},
};

void aMR_BindSwitchBoxKinds(void) {
    for (const aMR_kind_binding& b : aMR_switch_box_kinds) aMR_profile_part_table[b.index].func = b.func;
}
