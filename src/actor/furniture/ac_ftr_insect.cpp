// Singing insects kept as furniture, and three singing pieces beside them:
// each registers itself every frame as a room-insect sound source; the sound
// engine decides when it chirps, and a caged insect replays its chirp
// animation each time a chirp starts. Nothing sings or moves while a piece
// is being born or removed.
#include "actor/furniture/ac_ftr_kinds.h"

#define aINS_CAGES(X)             \
    X(matumushi, Matumushi, 772, 54)   \
    X(kirigirisu, Kirigirisu, 770, 55) \
    X(koorogi, Koorogi, 769, 56)       \
    X(suzumushi, Suzumushi, 771, 57)   \
    X(syouryou, Syouryou, 767, 58)     \
    X(tonosama, Tonosama, 768, 59)     \
    X(abura, Abura, 761, 60)           \
    X(higurashi, Higurashi, 760, 61)   \
    X(tukutuku, Tukutuku, 759, 63)     \
    X(minmin, Minmin, 758, 64)

#define aINS_DATA(low, cap, index, insect)                       \
    aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_dov_##low);       \
    aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_dov_##low);
aINS_CAGES(aINS_DATA)
#undef aINS_DATA

// The singing pieces' skeletons and looping animations, which the room
// manager plays from their profiles.
#define aINS_SINGERS(X) X(kaeru, Kaeru, 835) X(kera, Kera, 787) X(ka, Ka, 793)
#define aINS_SINGER_DATA(low, cap, index)                        \
    aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_tix_##low);        \
    aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_tix_##low);       \
    extern const Ftr_key_anime aTix##cap##_sklkey;                \
    const Ftr_key_anime aTix##cap##_sklkey = {&cKF_bs_r_int_tix_##low, &cKF_ba_r_int_tix_##low};
aINS_SINGERS(aINS_SINGER_DATA)
#undef aINS_SINGER_DATA

namespace {

struct Cage {
    u16 index;
    u8 insect;
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* animation;
    const char* kind;
    bool reported;
};

#define aINS_ROW(low, cap, index, insect) {index, insect, &cKF_bs_r_int_dov_##low, &cKF_ba_r_int_dov_##low, #low, false},
Cage l_cages[] = {aINS_CAGES(aINS_ROW)};
#undef aINS_ROW

Cage* cage_of(const Ftr_record* piece) {
    for (Cage& c : l_cages)
        if (c.index == piece->name) return &c;
    return nullptr;
}

bool present(Cage* c) { return aMR_KindSkeletonPresent(c->skeleton, c->animation, c->kind, &c->reported); }
bool built(Cage* c, const Ftr_record* piece) { return present(c) && piece->keyframe.skeleton != nullptr; }

// The insect holds its first pose until it first chirps.
void cage_ct(Ftr_record* piece, u8*) {
    Cage* c = cage_of(piece);
    if (c == nullptr || !present(c)) return;
    aMR_KindSkeletonCt(piece, c->skeleton, c->animation);
    cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, c->animation, nullptr);
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.0f;
}

void cage_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    Cage* c = cage_of(piece);
    if (c == nullptr || aMR_KindQuiet(piece)) return;
    const bool chirped = aMR_kind_sound.insect(aMR_KindSoundKey(piece), c->insect, &piece->position) != 0;
    if (!built(c, piece)) return;
    if (chirped) {
        cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, c->animation, nullptr);
        piece->keyframe.frame_ctrl.speed = 0.5f;
    }
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

// The manager has loaded the piece's matrix already.
void cage_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    Cage* c = cage_of(piece);
    if (c != nullptr && built(c, piece)) aMR_KindSkeletonDraw(piece, play, nullptr, nullptr);
}

// The singing pieces loop their profile's animation through the manager.
template <u8 insect>
void singer_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (!aMR_KindQuiet(piece)) aMR_kind_sound.insect(aMR_KindSoundKey(piece), insect, &piece->position);
}

}  // namespace

#define aINS_FUNC(low, cap, index, insect) \
    extern const Ftr_func aDov##cap##_func = {cage_ct, cage_mv, cage_dw, nullptr, nullptr};
aINS_CAGES(aINS_FUNC)
#undef aINS_FUNC

extern const Ftr_func fNKR_func = {nullptr, singer_mv<65>, nullptr, nullptr, nullptr};
extern const Ftr_func fNgKr_func = {nullptr, singer_mv<66>, nullptr, nullptr, nullptr};
extern const Ftr_func fNKA_func = {nullptr, singer_mv<67>, nullptr, nullptr, nullptr};

#define aINS_BIND(low, cap, index, insect) {index, &aDov##cap##_func},
const aMR_kind_binding aMR_insect_kinds[] = {
    aINS_CAGES(aINS_BIND){835, &fNKR_func},
    {787, &fNgKr_func},
    {793, &fNKA_func},
};
#undef aINS_BIND

void aMR_BindInsectKinds(void) {
    for (const aMR_kind_binding& b : aMR_insect_kinds) aMR_profile_part_table[b.index].func = b.func;
#define aINS_SINGER_BIND(low, cap, index) aMR_profile_part_table[index].key_anime = &aTix##cap##_sklkey;
    aINS_SINGERS(aINS_SINGER_BIND)
#undef aINS_SINGER_BIND
}
