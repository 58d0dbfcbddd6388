// Toys and games that answer a touch: a roly-poly toy that wobbles, a
// punching bag and a sandbag that swing, a slot machine whose lever is
// pulled while its reels turn, a pet that stirs whenever the sound engine
// lets it cry, and a pinball table that rings when its side is pressed.
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"

aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_dov_okiagari01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_dov_okiagari01);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_dov_pet01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_dov_pet01);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_dov_slot);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_dov_slot);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_rul_prores_punch01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_rul_prores_punch01);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_rul_prores_sandbag01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_rul_prores_sandbag01);

alignas(32) u8 int_dov_slot_reel1_TA_tex_txt[1024];
PC_DATA_OBJECT(int_dov_slot_reel1_TA_tex_txt);
alignas(32) u8 int_dov_slot_reel2_TA_tex_txt[1024];
PC_DATA_OBJECT(int_dov_slot_reel2_TA_tex_txt);

extern void* const aDovSlot_anim[2] = {int_dov_slot_reel1_TA_tex_txt, int_dov_slot_reel2_TA_tex_txt};

// The reel picture by half the reel counter.
extern const u8 aDovSlot_aime_idx[121];
const u8 aDovSlot_aime_idx[121] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};

namespace {

struct Skel : aMR_KindSkel {
    // Builds the piece's skeleton to play its animation once and takes the
    // first step; false when the disc has none.
    bool ct(Ftr_record* piece) {
        if (!present()) return false;
        aMR_KindSkeletonCt(piece, skeleton, animation);
        cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, animation, nullptr);
        cKF_SkeletonInfo_R_play(&piece->keyframe);
        return true;
    }
};

Skel l_okiagari = {&cKF_bs_r_int_dov_okiagari01, &cKF_ba_r_int_dov_okiagari01, "roly-poly toy", false};
Skel l_pet = {&cKF_bs_r_int_dov_pet01, &cKF_ba_r_int_dov_pet01, "pet", false};
Skel l_slot = {&cKF_bs_r_int_dov_slot, &cKF_ba_r_int_dov_slot, "slot machine", false};
Skel l_punch = {&cKF_bs_r_int_rul_prores_punch01, &cKF_ba_r_int_rul_prores_punch01, "punching bag", false};
Skel l_sandbag = {&cKF_bs_r_int_rul_prores_sandbag01, &cKF_ba_r_int_rul_prores_sandbag01, "sandbag", false};

void sound(const Ftr_record* piece, u16 num) {
    if (!aMR_KindQuiet(piece)) aMR_sound_trg(num, &piece->position);
}

// Starts the animation again from its first frame at one frame a game frame.
void restart(Ftr_record* piece) {
    piece->keyframe.frame_ctrl.current = 1.0f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.5f;
}

// Two half-frame steps: one animation frame a game frame.
void second_step(Ftr_record* piece) {
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.5f;
}

void skeleton_dw(Skel& skel, Ftr_record* piece, Game_play* play) {
    aMR_KindLoadMatrix(play);
    if (skel.built(piece)) aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

}  // namespace

// ---- roly-poly toy: rests in its last pose when the room is loaded; one
// placed during the visit wobbles once by itself.

void fSOK_ct(Ftr_record* piece, u8*) {
    if (!l_okiagari.ct(piece)) return;
    cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
    fc.speed = 0.5f;
    if (piece->placed_now != 1) {
        piece->switch_changed = 0;
        fc.current = fc.end;
    }
}

void fSOK_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (!l_okiagari.built(piece)) {
        if (piece->switch_changed) sound(piece, 325);
        return;
    }
    if (cKF_SkeletonInfo_R_play(&piece->keyframe) != cKF_STATE_STOPPED) {
        second_step(piece);
    } else if (piece->switch_changed) {
        sound(piece, 325);
        restart(piece);
    }
}

void fSOK_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { skeleton_dw(l_okiagari, piece, play); }

// ---- punching bag and sandbag: a hit, also during a swing, swings it
// again from the first frame.

namespace {

void bag_ct(Skel& skel, Ftr_record* piece) {
    piece->switch_changed = 0;
    if (!skel.ct(piece)) return;
    piece->keyframe.frame_ctrl.speed = 0.0f;
}

void bag_mv(Skel& skel, Ftr_record* piece, u16 hit_sound) {
    if (skel.built(piece)) {
        const bool swinging = cKF_SkeletonInfo_R_play(&piece->keyframe) != cKF_STATE_STOPPED &&
                              piece->keyframe.frame_ctrl.speed != 0.0f;
        if (swinging) second_step(piece);
    }
    if (!piece->switch_changed) return;
    sound(piece, hit_sound);
    if (skel.built(piece)) restart(piece);
}

}  // namespace

void fIPPnch_ct(Ftr_record* piece, u8*) { bag_ct(l_punch, piece); }
void fIPPnch_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) { bag_mv(l_punch, piece, 374); }
void fIPPnch_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { skeleton_dw(l_punch, piece, play); }
void aIPS_ct(Ftr_record* piece, u8*) { bag_ct(l_sandbag, piece); }
void aIPS_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) { bag_mv(l_sandbag, piece, 373); }
void aIPS_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { skeleton_dw(l_sandbag, piece, play); }

// ---- slot machine: work0 1 while the lever plays and the reels turn;
// tex_anime_frame the reel counter 0..241, kept between spins, so the
// reels stop where the spinning frames so far have brought them.

void aDovSlot_ct(Ftr_record* piece, u8*) {
    piece->work0 = 0;
    if (!l_slot.ct(piece)) return;
    piece->keyframe.frame_ctrl.speed = 0.0f;
}

void aDovSlot_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (!l_slot.built(piece)) {
        piece->work0 = 0;
        return;
    }
    if (piece->work0 == 1) {
        if (cKF_SkeletonInfo_R_play(&piece->keyframe) == cKF_STATE_STOPPED) {
            piece->work0 = 0;
            return;
        }
        piece->keyframe.frame_ctrl.speed = 0.5f;
        // The counter is 16 bits wide; any value outside the reel starts over.
        const s32 next = (s32)piece->tex_anime_frame + 1;
        piece->tex_anime_frame = (next > 241 || next < 0) ? 0 : (s16)next;
        if (!aMR_KindQuiet(piece)) aMR_KindLoopSound(piece, 2);
        return;
    }
    if (!piece->switch_changed) return;
    piece->work0 = 1;
    restart(piece);
}

void aDovSlot_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const s32 counter = piece->tex_anime_frame >= 0 && piece->tex_anime_frame <= 241 ? piece->tex_anime_frame : 0;
    aMR_KindLoadMatrix(play);
    gfx_buf_append(gfx_buf_opaque(play->game.graph), 0xDB060020,
                   gfx_addr(aDovSlot_anim[aDovSlot_aime_idx[counter / 2] & 1]));
    if (l_slot.built(piece)) aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

void aDovSlot_dt(Ftr_record*, u8*) {}

// ---- pet: moves once each time the sound engine starts its cry, then
// holds its last pose; still while it is being placed or removed.

void aDovPet01_ct(Ftr_record* piece, u8*) {
    if (!l_pet.ct(piece)) return;
    piece->keyframe.frame_ctrl.speed = 0.0f;
}

void aDovPet01_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (aMR_KindQuiet(piece)) return;
    const bool cried = aMR_kind_sound.insect(aMR_KindSoundKey(piece), 62, &piece->position) != 0;
    if (!l_pet.built(piece)) return;
    if (cried) {
        cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, l_pet.animation, nullptr);
        piece->keyframe.frame_ctrl.speed = 0.5f;
    }
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

// The manager has loaded the piece's matrix already.
void aDovPet01_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    if (l_pet.built(piece)) aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

// ---- pinball table: rings when pressed at one of its sides (contact part
// 3), whatever its state; nothing without a floor-layer contact.

void fOP_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (!piece->switch_changed) return;
    const aMR_contact* contact = aMR_GetContactInfoLayer1();
    if (contact != nullptr && contact->found && contact->part == 3) aMR_sound_trg(1148, &piece->position);
}

extern const Ftr_func fSOK_func = {fSOK_ct, fSOK_mv, fSOK_dw, nullptr, nullptr};
extern const Ftr_func aDovPet01_func = {aDovPet01_ct, aDovPet01_mv, aDovPet01_dw, nullptr, nullptr};
extern const Ftr_func aDovSlot_func = {aDovSlot_ct, aDovSlot_mv, aDovSlot_dw, aDovSlot_dt, nullptr};
extern const Ftr_func fIPPnch_func = {fIPPnch_ct, fIPPnch_mv, fIPPnch_dw, nullptr, nullptr};
extern const Ftr_func aIPS_func = {aIPS_ct, aIPS_mv, aIPS_dw, nullptr, nullptr};
extern const Ftr_func fOP_func = {nullptr, fOP_mv, nullptr, nullptr, nullptr};

const aMR_kind_binding aMR_toy_kinds[] = {
    {196, &fSOK_func},     {124, &aDovPet01_func}, {198, &aDovSlot_func},
    {1252, &fIPPnch_func}, {1253, &aIPS_func},     {1292, &fOP_func},
};

void aMR_BindToyKinds(void) {
    for (const aMR_kind_binding& b : aMR_toy_kinds) aMR_profile_part_table[b.index].func = b.func;
}
