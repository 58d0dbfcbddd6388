// The furniture kinds that have a behaviour of their own: how each family
// binds its callbacks to its furniture indices, and the helpers the
// families share (their disc data objects, their skeletons).
#pragma once
#include "actor/furniture/ac_my_room.h"
#include "graphics/c_keyframe.h"
#include "pc_data_objects.h"

struct aMR_kind_binding {
    u16 index;
    const Ftr_func* func;
};

// Puts the callbacks of every built kind into the furniture profiles.
void aMR_BindFurnitureKinds(void);
void aMR_BindStorageKinds(void);
void aMR_BindConsoleKinds(void);
void aMR_BindClockKinds(void);
void aMR_BindMusicKinds(void);
void aMR_BindLightKinds(void);
void aMR_BindSwitchBoxKinds(void);
void aMR_BindInstrumentKinds(void);
void aMR_BindWobbletKinds(void);
void aMR_BindInsectKinds(void);
void aMR_BindMannequinKinds(void);
void aMR_BindTouchKinds(void);
void aMR_BindToyKinds(void);
void aMR_BindBlockKinds(void);
void aMR_BindWaterKinds(void);
void aMR_BindModelTableKinds(void);
void aMR_BindMiniatureKinds(void);
void aMR_BindAnimatedKinds(void);
void aMR_BindSkeletalKinds(void);

// The display lists of pieces drawn from their models alone, as the disc
// links them (each index's two opaque and two translucent lists), and the
// room the disc fills them into.
struct aMR_ftr_models {
    Gfx* opa;
    Gfx* opa2;
    Gfx* xlu;
    Gfx* xlu2;
};
enum { aMR_FTR_MODEL_STORE = 1024, aMR_FTR_MODEL_STORE_V = 512 };
extern aMR_ftr_models aMR_ftr_model_table[aMR_FTR_INDEX_NUM];
extern Gfx aMR_ftr_model_store[aMR_FTR_MODEL_STORE];
extern Vtx aMR_ftr_model_store_v[aMR_FTR_MODEL_STORE_V];
// Whether a linked list can be drawn: it starts aligned in one of the
// program's data objects and ends there.
bool aMR_DiscModelFits(const Gfx* model);
// Puts each linked list that fits into its index's profile parts (a list
// that does not is logged once and left out; an index the disc links
// nothing for keeps the models it has).
void aMR_BindDiscModels(void);

// The counter a kind's animations run on: a piece built in a room follows
// the play scene's, which stands still while a submenu is open; any other
// piece (a catalog preview) the game's. Unsigned, so frame math wraps
// cleanly.
u32 aMR_KindCounter(const Ftr_record* piece, const Game_play* play);

// Where the kinds' looping positional sounds go; the game's sound by default.
extern void (*aMR_sound_pos)(s32 key, u8 num, const xyz_t* pos);
// Keeps a kind's looping sound alive for this frame at the piece. Its key
// is the low 32 bits of the record's address, the width the sound side keys
// its sources by; the records of a room lie in one block, so no two pieces
// share a key.
void aMR_KindLoopSound(const Ftr_record* piece, u8 num);
s32 aMR_KindSoundKey(const Ftr_record* piece);
// Where the kinds' non-positional system sounds go; the game's sound by default.
extern void (*aMR_sys_sound)(u16 num);
// Makes an effect of a kind at a position through the effect clip; nothing
// when the effect manager is absent.
void aMR_KindEffect(s32 kind, const xyz_t* pos, s32 priority, s16 angle, Game_play* play, s16 arg0, s16 arg1);

// The sound engine's furniture-instrument voices, rhythm voices and room
// insects as the kinds reach them; the game's sound by default, replaceable
// to script the music.
struct aMR_kind_sound_ops {
    void (*inst)(s32 id, u8 instrument, u8* melody, const xyz_t* pos);
    void (*inst_pos)(s32 id, const xyz_t* pos);
    void (*start)(s32 id, s8 voice, s8 step);
    void (*stop)(s32 id);
    void (*pos)(s32 id, u8 voice, const xyz_t* pos);
    f32 (*anim_counter)(s32 id);
    s32 (*delay)(s32 id);
    s32 (*insect)(s32 id, u8 insect, const xyz_t* pos);
};
extern aMR_kind_sound_ops aMR_kind_sound;
extern const aMR_kind_sound_ops aMR_kind_sound_game;

// Where the shop mannequins load a cloth's texture and palette; the
// player's cloth loader by default.
extern s32 (*aMR_load_cloth)(u8* tex, u8* pal, s32 cloth);

// Where the mouth figure's controller rumble goes; the rumble manager by
// default.
extern void (*aMR_rumble)(s32 strength, s32 attack_pattern, s32 sustain_pattern, s32 release_pattern,
                          s32 attack_frames, s32 sustain_frames, s32 release_frames, f32 distance);

// Whether a piece is being born or removed: no sound, no effect then.
inline bool aMR_KindQuiet(const Ftr_record* piece) { return piece->state >= 12 && piece->state <= 15; }

// The tables a piece's skeleton is played and drawn into: the record's
// joint work table (the root's translation and up to nine joints'
// rotations) and the joint matrices of one frame's parity.
constexpr u32 aMR_KIND_WORK = sizeof(Ftr_record::joint) / sizeof(s_xyz);
constexpr u32 aMR_KIND_MATRICES = sizeof(Ftr_record::joint_mtx[0]) / sizeof(TarnMtx);

// Whether a piece can build `skeleton` with `animation` on its own tables
// (graphics/m_disc_store.h's disc_keyframe_fits): tables in the disc's data
// objects must hold what the counts ask of them, and the counts must fit the
// piece's work table and matrices. One that is there but does not fit is
// named once as "<kind>'s skeleton" (or animation). One the disc has not
// filled (no joints) fits: it draws nothing, and its animation, which only
// moves the root, is checked as it is played.
bool aMR_KindKeyframeFits(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation, const char* kind);

// Whether a kind's skeleton and animation came with the disc and fit the
// piece's tables. A missing one is reported once per kind (through
// *reported), one that does not fit once (aMR_KindKeyframeFits); the piece
// then shows its profile's models only and never plays the animation.
bool aMR_KindSkeletonPresent(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation, const char* kind,
                             bool* reported);

// A kind's skeleton and animation as the disc gives them; `reported` keeps
// a missing one from being logged twice.
struct aMR_KindSkel {
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* animation;
    const char* kind;
    bool reported;
    bool present() { return aMR_KindSkeletonPresent(skeleton, animation, kind, &reported); }
    // Whether this piece's skeleton was built.
    bool built(const Ftr_record* piece) { return present() && piece->keyframe.skeleton != nullptr; }
};

// One data object of the disc, filled when the game data is loaded.
#define aMR_DISC_DATA(type, name) \
    type name;                    \
    static const PCDataObjectRegistration name##_registration(&name, static_cast<u32>(sizeof(name)), 0, #name)

// A kind's skeleton built on the piece's own joint and morph tables.
inline void aMR_KindSkeletonCt(Ftr_record* piece, cKF_Skeleton_R* skeleton, cKF_Animation_R* animation) {
    cKF_SkeletonInfo_R_ct(&piece->keyframe, skeleton, animation, &piece->joint[0].x, &piece->morph[0].x);
}

// The skeleton drawn with the joint matrices of this frame's parity.
void aMR_KindSkeletonDraw(Ftr_record* piece, Game_play* play, cKF_joint_before_proc before,
                          cKF_joint_after_proc after);
// Appends the load of the current matrix to the opaque list.
void aMR_KindLoadMatrix(Game_play* play);

// One display list of the disc; until the disc's list is in, it only ends.
#define aMR_DISC_MODEL(name)                              \
    alignas(16) Gfx name[128] = {{(u64)0xDF000000, 0}};   \
    static const PCDataObjectRegistration name##_registration(name, static_cast<u32>(sizeof(name)), 0, #name)
