// Music-player furniture: sixteen players that each hold one song and, when
// switched on, make it the room's music heard from where they stand, and
// the radio that plays the radio-exercise music and sends up notes. The
// room's common music work reserves and applies the music; these are the
// kinds' own callbacks.
#include "actor/furniture/ac_ftr_kinds.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"

aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_dov_reco01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_dov_reco01);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_dov_roboconpo);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_dov_roboconpo);
alignas(32) u8 int_dov_roboconpo_face1_tex[512];
PC_DATA_OBJECT(int_dov_roboconpo_face1_tex);
alignas(32) u8 int_dov_roboconpo_face2_tex[512];
PC_DATA_OBJECT(int_dov_roboconpo_face2_tex);
alignas(32) u16 radio_pal[16];
PC_DATA_OBJECT(radio_pal);
aMR_DISC_MODEL(furniture_radio_DL_model);

namespace {

My_Room_clip* room_clip() { return static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT)); }

// Every music player's move: the room's common music-player move, without
// an opening animation.
void md_common_mv(Ftr_record* piece, My_Room_actor* room) {
    My_Room_clip* clip = room_clip();
    if (clip == nullptr || clip->mini_disk_common_move == nullptr) return;
    clip->mini_disk_common_move(piece, room, 0.0f, 0.0f);
}

// The record player's and the robot stereo's skeletons: a piece is built on
// its kind's only when the disc's fits the piece's tables.
aMR_KindSkel l_reco = {&cKF_bs_r_int_dov_reco01, &cKF_ba_r_int_dov_reco01, "record player", false};
aMR_KindSkel l_robo = {&cKF_bs_r_int_dov_roboconpo, &cKF_ba_r_int_dov_roboconpo, "robot stereo", false};

void skeleton_ct(Ftr_record* piece, aMR_KindSkel& kind) {
    if (!kind.present()) return;
    aMR_KindSkeletonCt(piece, kind.skeleton, kind.animation);
    cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, kind.animation, nullptr);
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.5f;
}

void step(Ftr_record* piece, aMR_KindSkel& kind) {
    if (!kind.built(piece)) return;
    piece->keyframe.frame_ctrl.speed = 0.5f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

void skeleton_dw(Ftr_record* piece, Game_play* play, aMR_KindSkel& kind) {
    if (kind.built(piece)) aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

}  // namespace

void aMR_MusicPlayerMv(Ftr_record* piece, My_Room_actor* room, Game_play*, u8*) { md_common_mv(piece, room); }

#define MUSIC_PLAYER(stem)                                                                   \
    extern const Ftr_func stem##_func = {nullptr, aMR_MusicPlayerMv, nullptr, nullptr, nullptr};
MUSIC_PLAYER(aDovStereo01)
MUSIC_PLAYER(aDovConpo01)
MUSIC_PLAYER(aDovChikuon01)
MUSIC_PLAYER(aDovChikuon02)
MUSIC_PLAYER(aDovJukebox)
MUSIC_PLAYER(aDovRadio01)
MUSIC_PLAYER(aDovRadio02)
MUSIC_PLAYER(aDovConpo02)
MUSIC_PLAYER(aDovStereo02)
MUSIC_PLAYER(aDovLv_Stereo)
MUSIC_PLAYER(aDovSaiconpo)
MUSIC_PLAYER(aDovCasse01)
MUSIC_PLAYER(aDovMd01)
MUSIC_PLAYER(aTixTriAudio01)
#undef MUSIC_PLAYER

// The record player's turntable turns only while it plays.
void aDovReco_ct(Ftr_record* piece, u8*) { skeleton_ct(piece, l_reco); }
void aDovReco_mv(Ftr_record* piece, My_Room_actor* room, Game_play*, u8*) {
    md_common_mv(piece, room);
    if (piece->switch_on) step(piece, l_reco);
}
void aDovReco_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    skeleton_dw(piece, play, l_reco);
}
extern const Ftr_func aDovReco_func = {aDovReco_ct, aDovReco_mv, aDovReco_dw, nullptr, nullptr};

// The robot stereo dances on or off; its face changes only while it plays.
void aDovRoboconpo_ct(Ftr_record* piece, u8*) { skeleton_ct(piece, l_robo); }
void aDovRoboconpo_mv(Ftr_record* piece, My_Room_actor* room, Game_play*, u8*) {
    md_common_mv(piece, room);
    step(piece, l_robo);
}
void aDovRoboconpo_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    static u8* const faces[4] = {int_dov_roboconpo_face1_tex, int_dov_roboconpo_face1_tex,
                                 int_dov_roboconpo_face2_tex, int_dov_roboconpo_face2_tex};
    aMR_KindLoadMatrix(play);
    const u8* face = piece->switch_on ? faces[play->game.frame_counter & 3] : int_dov_roboconpo_face1_tex;
    gfx_buf_append(gfx_buf_opaque(play->game.graph), 0xDB060020, gfx_addr(face));
    skeleton_dw(piece, play, l_robo);
}
extern const Ftr_func aDovRoboconpo_func = {aDovRoboconpo_ct, aDovRoboconpo_mv, aDovRoboconpo_dw, nullptr, nullptr};

// The radio: its music is the room's common radio work; switched on it
// sends up notes in its 37th frame and every 36 frames after, counting
// only while on.
void fRT_ct(Ftr_record*, u8*) {}
void fRT_dt(Ftr_record*, u8*) {}
void fRT_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8*) {
    aMR_RadioCommonMove(piece, room);
    if (piece->switch_on != 1) return;
    if (piece->work0 > 35) {
        Effect_clip* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
        if (clip != nullptr && clip->effect_make_proc != nullptr) {
            const xyz_t at = {piece->position.x, piece->position.y - 3.0f, piece->position.z};
            clip->effect_make_proc(32, at, 1, (s16)(piece->angle_s + 0x7FFF), play != nullptr ? &play->game : nullptr,
                                   0x300C, 1, 0);
        }
        piece->work0 = 0;
    }
    piece->work0++;
}
void fRT_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    Matrix_RotateY((s16)0x9000, 1);
    aMR_KindLoadMatrix(play);
    gfx_buf_append(opa, 0xDB060020, gfx_addr(radio_pal));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(furniture_radio_DL_model));
}
extern const Ftr_func fRT_func = {fRT_ct, fRT_mv, fRT_dw, fRT_dt, nullptr};

const aMR_kind_binding aMR_music_kinds[] = {
    {85, &aDovStereo01_func},    {121, &aDovConpo01_func},   {910, &aDovChikuon01_func},
    {911, &aDovChikuon02_func},  {912, &aDovJukebox_func},   {913, &aDovRadio01_func},
    {914, &aDovRadio02_func},    {915, &aDovConpo02_func},   {916, &aDovStereo02_func},
    {917, &aDovLv_Stereo_func},  {927, &aDovRoboconpo_func}, {928, &aDovSaiconpo_func},
    {933, &aDovReco_func},       {934, &aDovCasse01_func},   {935, &aDovMd01_func},
    {964, &aTixTriAudio01_func}, {1027, &fRT_func},
};

void aMR_BindMusicKinds(void) {
    for (const aMR_kind_binding& b : aMR_music_kinds) aMR_profile_part_table[b.index].func = b.func;
}
