// Wobblets, the singing clay figures: one behaviour for all of them. A
// Wobblet switched on sings its own voice on one of the sound engine's
// rhythm voices and sets its dance to the point of the beat cycle the voice
// reports each frame, so the dance keeps the music's tempo without a clock
// of its own. Its step in the rhythm pattern is kept for the room's save.
#include "actor/furniture/ac_ftr_kinds.h"
#include "services/m_lib.h"
#include "pc_main.h"

#define aHNW_LIST(X) \
    X(001) X(002) X(003) X(004) X(005) X(006) X(007) X(008) X(009) X(010) \
    X(011) X(012) X(013) X(014) X(015) X(016) X(017) X(018) X(019) X(020) \
    X(021) X(022) X(023) X(024) X(025) X(026) X(027) X(028) X(029) X(030) \
    X(031) X(032) X(033) X(034) X(035) X(036) X(037) X(038) X(039) X(040) \
    X(041) X(042) X(043) X(044) X(045) X(046) X(047) X(048) X(049) X(050) \
    X(051) X(052) X(053) X(054) X(055) X(056) X(057) X(058) X(059) X(060) \
    X(061) X(062) X(063) X(064) X(065) X(066) X(067) X(068) X(069) X(070) \
    X(071) X(072) X(073) X(074) X(075) X(076) X(077) X(078) X(079) X(080) \
    X(081) X(082) X(083) X(084) X(085) X(086) X(087) X(088) X(089) X(090) \
    X(091) X(092) X(093) X(094) X(095) X(096) X(097) X(098) X(099) X(100) \
    X(101) X(102) X(103) X(104) X(105) X(106) X(107) X(108) X(109) X(110) \
    X(111) X(112) X(113) X(114) X(115) X(116) X(117) X(118) X(119) X(120) \
    X(121) X(122) X(123) X(124) X(125) X(126) X(127)

#define aHNW_DATA(n)                                           \
    aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_hnw##n);         \
    aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_hnw##n);
aHNW_LIST(aHNW_DATA)
#undef aHNW_DATA
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_hnw_off);

#define aHNW_SKELETON(n) &cKF_bs_r_int_hnw##n,
#define aHNW_ANIMATION(n) &cKF_ba_r_int_hnw##n,
// One row per Wobblet number; the last row repeats the first and no
// furniture index reaches it.
extern cKF_Skeleton_R* const hnw_cKF_bs_r_table[128];
cKF_Skeleton_R* const hnw_cKF_bs_r_table[128] = {aHNW_LIST(aHNW_SKELETON) & cKF_bs_r_int_hnw001};
extern cKF_Animation_R* const hnw_cKF_ba_r_table[128];
cKF_Animation_R* const hnw_cKF_ba_r_table[128] = {aHNW_LIST(aHNW_ANIMATION) & cKF_ba_r_int_hnw001};
#undef aHNW_SKELETON
#undef aHNW_ANIMATION

namespace {

constexpr u16 FIRST = 364;
constexpr u16 LAST = 490;
constexpr f32 REST_END = 9.0f;

enum : s16 { BUILT = 0, DELAY = 1, SINGING = 2, SILENT = 3 };

bool l_reported[128];

s32 number_of(const Ftr_record* piece) { return piece->name >= FIRST && piece->name <= LAST ? piece->name - FIRST : -1; }

bool double_time(s32 n) { return n == 7 || n == 12 || n == 38 || n == 39 || n == 48 || n == 89; }
bool half_time(s32 n) { return n >= 121 && n <= 123; }

bool present(s32 n) {
    return aMR_KindSkeletonPresent(hnw_cKF_bs_r_table[n], hnw_cKF_ba_r_table[n], "Wobblet", &l_reported[n]) &&
           cKF_ba_r_int_hnw_off.frames > 0;
}
bool built(const Ftr_record* piece, s32 n) { return present(n) && piece->keyframe.skeleton != nullptr; }

void set_animation(Ftr_record* piece, s32 n, bool dance, f32 current, f32 morph) {
    if (!built(piece, n)) return;
    cKF_Animation_R* anim = dance ? hnw_cKF_ba_r_table[n] : &cKF_ba_r_int_hnw_off;
    const f32 end = dance ? (f32)anim->frames : REST_END;
    cKF_SkeletonInfo_R_init(&piece->keyframe, piece->keyframe.skeleton, anim, 1.0f, end, current, 0.0f, morph,
                            cKF_FRAMECONTROL_STOP, nullptr);
}

void play_step(Ftr_record* piece, s32 n) {
    if (built(piece, n)) cKF_SkeletonInfo_R_play(&piece->keyframe);
}

// Switched off: the voice ends and the figure settles into its resting pose.
void silence(Ftr_record* piece, s32 n) {
    aMR_kind_sound.stop(aMR_KindSoundKey(piece));
    pc_log("[PC] room: Wobblet %d voice stopped\n", (int)n);
    piece->md_state = SILENT;
    set_animation(piece, n, false, 0.0f, 10.0f);
}

void sing(Ftr_record* piece, s32 n) {
    const s32 id = aMR_KindSoundKey(piece);
    const s32 step = aMR_kind_sound.delay(id);
    if (step != 255) piece->wobblet_step = (u8)step;
    aMR_kind_sound.pos(id, (u8)(n + 1), &piece->position);
    f32 c = aMR_kind_sound.anim_counter(id);
    if (c >= 0.0f) {
        // The counter falling back marks a new cycle; half-time figures
        // dance the first half of their dance in one cycle, the second in
        // the next.
        if (c < piece->fwork1) piece->work0 = (s16)(piece->work0 == 0 ? 1 : 0);
        piece->fwork1 = c;
        if (double_time(n)) {
            c = c >= 0.5f ? 2.0f * (c - 0.5f) : 2.0f * c;
        } else if (half_time(n)) {
            c = piece->work0 == 0 ? c / 2.0f : 0.5f + c / 2.0f;
        }
        add_calc(&piece->fwork0, 0.0f, 0.5f, 1.0f, 0.1f);
        if (piece->fwork0 < 1.0f) piece->fwork0 = 0.0f;
        const f32 last = (f32)hnw_cKF_ba_r_table[n]->frames;
        set_animation(piece, n, true, (last - 1.0f) * c + 1.0f, piece->fwork0);
    } else if (c == -2.0f) {
        // No voice (or it ended): rest until switched off and on again.
        set_animation(piece, n, false, 0.0f, 0.0f);
        piece->fwork0 = 4.0f;
    } else {
        // The voice waits for its start: the first dance frame.
        set_animation(piece, n, true, 0.0f, 2.0f);
        piece->fwork0 = 2.0f;
    }
    if (piece->switch_changed && piece->switch_on == 0) silence(piece, n);
}

}  // namespace

void aHnwCommon_RhythmStart(Ftr_record* piece, s32 n, u8 step) {
    aMR_kind_sound.start(aMR_KindSoundKey(piece), (s8)(n + 1), (s8)step);
    pc_log("[PC] room: Wobblet %d voice %d step %d\n", (int)n, (int)(n + 1), (int)step);
    piece->work0 = 0;
    piece->fwork1 = 0.0f;
}

void aHnwCommon_ct(Ftr_record* piece, u8*) {
    const s32 n = number_of(piece);
    if (n < 0) return;
    piece->md_state = BUILT;
    if (present(n)) {
        cKF_Animation_R* dance = hnw_cKF_ba_r_table[n];
        aMR_KindSkeletonCt(piece, hnw_cKF_bs_r_table[n], dance);
        cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, dance, nullptr);
        piece->keyframe.frame_ctrl.speed = 0.0f;
        cKF_SkeletonInfo_R_play(&piece->keyframe);
        cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
        fc.start = 1.0f;
        fc.end = (f32)dance->frames;
        fc.speed = 0.5f;
    }
    if (piece->switch_on == 0) {
        piece->md_state = SILENT;
        set_animation(piece, n, false, 0.0f, 10.0f);
    }
    // A figure from the saved room waits a moment before it sings; one just
    // placed starts at once.
    piece->work2 = piece->work3 == 1 ? 0 : 5;
}

void aHnwCommon_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    const s32 n = number_of(piece);
    if (n < 0) return;
    if (piece->work2 > 0) piece->work2--;
    switch (piece->md_state) {
        case BUILT:
            piece->md_state = DELAY;
            play_step(piece, n);
            break;
        case DELAY:
            // Switched off before it ever sang (by the player, or pushed out
            // as the oldest when another is switched on): no voice to start.
            if (piece->switch_changed && piece->switch_on == 0) {
                piece->md_state = SILENT;
                set_animation(piece, n, false, 0.0f, 10.0f);
                play_step(piece, n);
                break;
            }
            if (piece->work2 > 0) {
                play_step(piece, n);
                break;
            }
            aHnwCommon_RhythmStart(piece, n, piece->wobblet_step);
            piece->md_state = SINGING;
            play_step(piece, n);
            break;
        case SINGING:
            if (piece->work2 > 0) break;
            sing(piece, n);
            play_step(piece, n);
            break;
        default:
            if (piece->switch_changed && piece->switch_on == 1) {
                piece->wobblet_step = 255;
                piece->fwork0 = 10.0f;
                piece->md_state = DELAY;
            }
            play_step(piece, n);
            break;
    }
}

void aHnwCommon_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const s32 n = number_of(piece);
    aMR_KindLoadMatrix(play);
    if (n >= 0 && built(piece, n)) aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

void aHnwCommon_dt(Ftr_record* piece, u8*) { aMR_kind_sound.stop(aMR_KindSoundKey(piece)); }

extern const Ftr_func aHnwCommon_func = {aHnwCommon_ct, aHnwCommon_mv, aHnwCommon_dw, aHnwCommon_dt, nullptr};

void aMR_BindWobbletKinds(void) {
    for (u16 i = FIRST; i <= LAST; i++) aMR_profile_part_table[i].func = &aHnwCommon_func;
}
