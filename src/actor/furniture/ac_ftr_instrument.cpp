// Instruments: the melody instruments play the town tune with their own
// instrument when touched; the metronome swings and ticks until touched,
// then comes to rest on one of its two rest frames; the gong swings once per
// touch and, before one wallpaper, flashes.
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/m_play.h"
#include "player_records/m_room_type.h"

// Turns a touch, which the move callbacks see as switch_changed, into sound and, for the metronome
// and the gong, into motion. The melody callbacks keep no state here: they hand the piece to
// aMR_SoundMelody with a fixed instrument number. The metronome and the gong build a skeleton in
// the constructor, advance it in the move and draw it in the draw callback, and each step first
// tests that the skeleton is there. Without one they still sound. aMR_BindInstrumentKinds puts the
// callback tables into the profiles.
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_mep_metro);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_mep_metro);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_tix_gong);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_tix_gong);

namespace {

// Every press restarts the tune, whatever the switch now says; the melody
// follows the piece for as long as it holds its voice.
template <s32 instrument>
void melody_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (aMR_Room() != nullptr) aMR_SoundMelody(piece, instrument);
}

// A Ftr_func holds plain function pointers with no room for a parameter, so the instrument number
// is a template argument and each number gets its own melody_mv.
template <s32 instrument>
constexpr Ftr_func melody_func = {nullptr, melody_mv<instrument>, nullptr, nullptr, nullptr};

bool l_metro_reported;
bool l_gong_reported;

// The first test speaks for the kind's disc data, the second for this piece, whose constructor may
// have returned before building a skeleton.
bool metro_built(const Ftr_record* piece) {
    return aMR_KindSkeletonPresent(&cKF_bs_r_int_mep_metro, &cKF_ba_r_int_mep_metro, "metronome",
                                   &l_metro_reported) &&
           piece->keyframe.skeleton != nullptr;
}
bool gong_built(const Ftr_record* piece) {
    return aMR_KindSkeletonPresent(&cKF_bs_r_int_tix_gong, &cKF_ba_r_int_tix_gong, "gong", &l_gong_reported) &&
           piece->keyframe.skeleton != nullptr;
}

}  // namespace

// A const at namespace scope is local to its source unless declared extern. Eighteen names share
// numbers 0 to 16, because both pianos use 8.
extern const Ftr_func aDovGuitar01_func = melody_func<0>;
extern const Ftr_func aDovGuitar02_func = melody_func<1>;
extern const Ftr_func aDovGuitar03_func = melody_func<2>;
extern const Ftr_func aDovHarp_func = melody_func<3>;
extern const Ftr_func aDovLiccapiano_func = melody_func<4>;
extern const Ftr_func aDovTekin01_func = melody_func<5>;
extern const Ftr_func aDovBiwa01_func = melody_func<6>;
extern const Ftr_func aDovTimpani01_func = melody_func<7>;
extern const Ftr_func aDovPiano01_func = melody_func<8>;
extern const Ftr_func aDovX_Piano_func = melody_func<8>;
extern const Ftr_func aDovBass01_func = melody_func<9>;
extern const Ftr_func aDovCello01_func = melody_func<10>;
extern const Ftr_func aDovViola01_func = melody_func<11>;
extern const Ftr_func aDovasitaiko_func = melody_func<12>;
extern const Ftr_func adovtaiko01_func = melody_func<13>;
extern const Ftr_func adovconga01_func = melody_func<14>;
extern const Ftr_func fIIUKRR_func = melody_func<15>;
extern const Ftr_func fOD_func = melody_func<16>;

// ---- metronome: work0 1 while it winds down to a rest frame, work1 1
// while the pendulum stands.

void aMepMetro_ct(Ftr_record* piece, u8*) {
    piece->work0 = 0;
    // Set before the early return below, so the move has a valid state even when no skeleton is
    // built.
    piece->work1 = piece->switch_on == 0 ? 1 : 0;
    if (!aMR_KindSkeletonPresent(&cKF_bs_r_int_mep_metro, &cKF_ba_r_int_mep_metro, "metronome", &l_metro_reported))
        return;
    aMR_KindSkeletonCt(piece, &cKF_bs_r_int_mep_metro, &cKF_ba_r_int_mep_metro);
    cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, &cKF_ba_r_int_mep_metro, nullptr);
    // One frame short of the first rest frame, 17. The speed is set after this first play, so 0.5
    // counts from the next play on.
    piece->keyframe.frame_ctrl.current = 16.0f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.5f;
}

void aMepMetro_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    const bool built = metro_built(piece);
    // Without its animation the pendulum stands on its first rest frame.
    const f32 f = built ? piece->keyframe.frame_ctrl.current : 17.0f;
    const bool quiet = aMR_KindQuiet(piece);
    if (piece->switch_changed) {
        // A touch while it winds down matches neither branch and is ignored. Without the animation
        // f is 17.0, so a stop asked for here is finished by the rest test in the same call.
        if (piece->work1 == 0 && piece->work0 == 0) {
            piece->work0 = 1;
            if (!quiet) aMR_sound_trg(23, &piece->position);
        } else if (piece->work1 == 1) {
            piece->work0 = 0;
            piece->work1 = 0;
            piece->switch_on = 1;
            if (!quiet) aMR_sound_trg(22, &piece->position);
        }
    }
    // Half steps are exact in a float, so the swing can equal 17.0 or 47.0, where a speed of 0.3
    // could step over them. A stop asked for at frame 20 is reached at 47, 54 plays later.
    // Clearing the switch undoes a touch made in between.
    if (piece->work0 == 1 && (f == 17.0f || f == 47.0f)) {
        piece->work0 = 0;
        piece->work1 = 1;
        piece->switch_on = 0;
    }
    // This follows the rest test, so the pendulum halts on 17 itself and not on 17.5.
    if (piece->work1 == 0 && built) {
        cKF_SkeletonInfo_R_play(&piece->keyframe);
        piece->keyframe.frame_ctrl.speed = 0.5f;
    }
    // Frames 30 and 60 are 60 plays apart at half a frame each. f is the frame from before this
    // call's play.
    if (piece->work0 == 0 && piece->work1 == 0 && (f == 60.0f || f == 30.0f) && !quiet)
        aMR_sound_trg(25, &piece->position);
}

void aMepMetro_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    if (metro_built(piece)) aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

void aMepMetro_dt(Ftr_record*, u8*) {}

extern const Ftr_func aMepMetro_func = {aMepMetro_ct, aMepMetro_mv, aMepMetro_dw, aMepMetro_dt, nullptr};

// ---- gong: the swing runs one frame per game frame; a touch counts only
// once it has come to rest.

void aTixG_ct(Ftr_record* piece, u8*) {
    if (!aMR_KindSkeletonPresent(&cKF_bs_r_int_tix_gong, &cKF_ba_r_int_tix_gong, "gong", &l_gong_reported)) return;
    aMR_KindSkeletonCt(piece, &cKF_bs_r_int_tix_gong, &cKF_ba_r_int_tix_gong);
    cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, &cKF_ba_r_int_tix_gong, nullptr);
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.5f;
}

void aTixG_mv(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const bool built = gong_built(piece);
    // Two plays of half a frame make one frame per call. While the first play reports motion, the
    // return drops the touch.
    if (built && cKF_SkeletonInfo_R_play(&piece->keyframe) != cKF_STATE_STOPPED) {
        cKF_SkeletonInfo_R_play(&piece->keyframe);
        piece->keyframe.frame_ctrl.speed = 0.5f;
        return;
    }
    if (!piece->switch_changed) return;
    if (!aMR_KindQuiet(piece)) {
        aMR_sound_trg(372, &piece->position);
        if (mRmTp_GetWallIdx() == 65) {
            aMR_sys_sound(33150);
            aMR_KindEffect(121, &piece->position, 2, 0, play, 0, 0);
        }
    }
    // The sounds and the effect come before this test, so a gong without a skeleton still answers
    // each touch. Going back to frame 1 starts the next swing.
    if (!built) return;
    piece->keyframe.frame_ctrl.current = 1.0f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.5f;
}

void aTixG_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    if (gong_built(piece)) aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

extern const Ftr_func aTixG_func = {aTixG_ct, aTixG_mv, aTixG_dw, nullptr, nullptr};

const aMR_kind_binding aMR_instrument_kinds[] = {
    {54, &aDovGuitar01_func},    {55, &aDovGuitar02_func},   {56, &aDovGuitar03_func},  {192, &aDovHarp_func},
    {90, &aDovLiccapiano_func},  {114, &aDovTekin01_func},   {115, &aDovBiwa01_func},   {125, &aDovTimpani01_func},
    {291, &aDovPiano01_func},    {925, &aDovX_Piano_func},   {289, &aDovBass01_func},   {290, &aDovCello01_func},
    {288, &aDovViola01_func},    {207, &aDovasitaiko_func},  {83, &adovtaiko01_func},   {116, &adovconga01_func},
    {1155, &fIIUKRR_func},       {1293, &fOD_func},          {247, &aMepMetro_func},    {1278, &aTixG_func},
};

void aMR_BindInstrumentKinds(void) {
    for (const aMR_kind_binding& b : aMR_instrument_kinds) aMR_profile_part_table[b.index].func = b.func;
}
