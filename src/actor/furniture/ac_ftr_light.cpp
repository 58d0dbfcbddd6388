// Furniture that glows, burns, reflects or shows a picture: lamps, a stove
// and mirrors drawn a second time in the lit texture preset, a sunken
// hearth, scrolling-flame fires (three of them skeletons with a billboard
// flame on a joint), a flickering candle and five television sets whose
// screens play a picture sequence while switched on. The profiles draw the
// plain models first; these callbacks add what the models cannot.
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"

namespace {

// Draws the lit, burning and changing parts of these pieces by appending to the graph's opaque and
// translucent lists. A matrix load goes in first, then the texture or scroll where a piece has
// one, then the calls to the disc's models; a list is carried out front to back, so this order
// matters. Flames, candle and screens take their phase from aMR_KindCounter at draw time and store
// no count in the piece, while the three skeleton fires also play an animation in the record's
// keyframe. Macros make the named callbacks around shared helpers, and aMR_BindLightKinds enters
// them in the profiles.
bool quiet(const Ftr_record* piece) { return piece->state >= 12 && piece->state <= 15; }
void call(THA_GA* list, const Gfx* model) { gfx_buf_append(list, 0xDE000000, gfx_addr(model)); }
// Takes the list as a parameter, unlike aMR_KindLoadMatrix, because the flames need the matrix in
// the translucent list as well. When no matrix comes back, nothing is appended.
void load(Graph* g, THA_GA* list) {
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m != nullptr) gfx_buf_append(list, 0xDA380003, gfx_addr(m));
}

}  // namespace

// ---- lamps, stove and mirrors: their second pass in the lit, fogged preset

aMR_DISC_MODEL(int_dov_whi_lanp_offT_model);
aMR_DISC_MODEL(int_dov_gre_lanp01_offT_model);
aMR_DISC_MODEL(int_dov_hal_lanp01_offT_model);
aMR_DISC_MODEL(int_dov_bla_lanp_off_model);
aMR_DISC_MODEL(int_dov_bla_lanp_offT_model);
aMR_DISC_MODEL(int_dov_stove_offT_model);
aMR_DISC_MODEL(int_dov_hal_mirror01_on_model);
aMR_DISC_MODEL(int_dov_liccamirror_env_model);
aMR_DISC_MODEL(int_dov_ratan_mirror_on_model);
aMR_DISC_MODEL(int_dov_whi_mirror_on_model);

namespace {
// The switch is not read: a lamp looks the same on or off.
void lit_dw(Game_play* play, const Gfx* first, const Gfx* second) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    // Set up before the models are called, or they would be drawn in whatever state the earlier
    // drawing left.
    _texture_z_light_fog_prim(g);
    load(g, opa);
    call(opa, first);
    // aDovBlaLanp passes two lists; the other eight kinds pass null here and draw one.
    if (second != nullptr) call(opa, second);
}
}  // namespace

// The constructor and move entries stay null because these pieces keep no state and make no sound
// of their own.
#define LIT_KIND(stem, first, second)                                                                  \
    void stem##_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) { lit_dw(play, first, second); } \
    extern const Ftr_func stem##_func = {nullptr, nullptr, stem##_dw, nullptr, nullptr};
LIT_KIND(aDovWhiLanp, int_dov_whi_lanp_offT_model, nullptr)
LIT_KIND(aDovGreLanp01, int_dov_gre_lanp01_offT_model, nullptr)
LIT_KIND(aDovHalLanp01, int_dov_hal_lanp01_offT_model, nullptr)
LIT_KIND(aDovBlaLanp, int_dov_bla_lanp_off_model, int_dov_bla_lanp_offT_model)
LIT_KIND(aDovStove01, int_dov_stove_offT_model, nullptr)
LIT_KIND(aDovHalMirror01, int_dov_hal_mirror01_on_model, nullptr)
LIT_KIND(aDovLiccaMirror, int_dov_liccamirror_env_model, nullptr)
LIT_KIND(aDovRatanMirror, int_dov_ratan_mirror_on_model, nullptr)
LIT_KIND(aDovWhiMirror, int_dov_whi_mirror_on_model, nullptr)
#undef LIT_KIND

// ---- sunken hearth: three lists, silent

aMR_DISC_MODEL(int_rul_jpn_irori01_on_model);
aMR_DISC_MODEL(int_rul_jpn_irori01_onT_model);
aMR_DISC_MODEL(int_rul_jpn_irori01_offT_model);

void aRulJpnIrori_ct(Ftr_record*, u8*) {}
void aRulJpnIrori_mv(Ftr_record*, My_Room_actor*, Game_play*, u8*) {}
void aRulJpnIrori_dt(Ftr_record*, u8*) {}
void aRulJpnIrori_dw(Ftr_record*, My_Room_actor*, Game_play* play, u8*) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    // One matrix load serves the three lists below, since nothing between them changes the matrix.
    load(g, opa);
    call(opa, int_rul_jpn_irori01_on_model);
    call(opa, int_rul_jpn_irori01_onT_model);
    call(opa, int_rul_jpn_irori01_offT_model);
}
extern const Ftr_func aRulJpnIrori_func = {aRulJpnIrori_ct, aRulJpnIrori_mv, aRulJpnIrori_dw, aRulJpnIrori_dt,
                                           nullptr};

// ---- scrolling flames

namespace {

// The two-tile scroll of a fire for counter c, or null when the graph has
// no room for it (the fire is then not drawn this frame).
struct FlameScroll {
    // A step is multiplied by the counter, so 0 holds the tile still and a negative step moves it
    // the other way.
    s32 x0, y0, w0, h0;  // per-frame texel steps of tile 0, its size
    s32 x1, y1, w1, h1;  // the same of tile 1
};
const Gfx* flame_scroll(Game_play* play, const FlameScroll& s, u32 c) {
    // Multiplied as u32 so that a large counter wraps, where signed overflow would be undefined. A
    // step of -4 at counter 10 gives 0xFFFFFFD8, which reads back as -40.
    const auto step = [c](s32 k) { return (s32)((u32)k * c); };
    Gfx* list = two_tex_scroll_selkor(play->game.graph, 0, step(s.x0), step(s.y0), s.w0, s.h0, 1, step(s.x1),
                                      step(s.y1), s.w1, s.h1);
    // The shared empty list stands for failure; turned into null, it cannot be bound as a scroll
    // by mistake.
    return list == gfx_empty_list ? nullptr : list;
}

}  // namespace

aMR_DISC_MODEL(int_rul_kama_danro01_on_model);
aMR_DISC_MODEL(int_rul_kama_danrofire_off_model);

void fIKD_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    // The request keeps the loop alive for one frame, so it is repeated on each move and the sound
    // ends by no longer being asked for.
    if (!quiet(piece)) aMR_KindLoopSound(piece, 70);
}
void fIKD_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    static const FlameScroll scroll = {0, 0, 32, 32, 0, -4, 32, 64};
    // Made before anything is appended, so when it fails neither the opaque part nor the flame is
    // added and no half-drawn fire results.
    const Gfx* set = flame_scroll(play, scroll, aMR_KindCounter(piece, play));
    if (set == nullptr) return;
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    // The opaque and translucent lists are separate streams, so a matrix loaded in one does not
    // serve the other.
    load(g, opa);
    load(g, xlu);
    gfx_buf_append(xlu, 0xDB060024, gfx_addr(set));
    call(opa, int_rul_kama_danro01_on_model);
    call(xlu, int_rul_kama_danrofire_off_model);
}
extern const Ftr_func fIKD_func = {nullptr, fIKD_mv, fIKD_dw, nullptr, nullptr};

// ---- camp fires and torch: skeletons with a camera-facing flame on joint 2

aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_rul_tent_fire01);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_rul_tent_fire01);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_rul_tent_fire02);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_rul_tent_fire02);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_heto_torch);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_heto_torch);
aMR_DISC_MODEL(int_rul_fire_model);
aMR_DISC_MODEL(int_rul_fire1_model);
aMR_DISC_MODEL(heto_fireto_model);

namespace {

// One row holds what sets a fire apart. Its pointers refer to static objects, so nothing here is
// allocated or freed.
struct SkeletonFire {
    u16 index;
    const char* name;
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* animation;
    const Gfx* flame;
    u8 sound;
    bool sound_when_quiet;
    FlameScroll scroll;
};

// FIRE_KIND picks rows by position, and l_fire_reported runs parallel to them. At counter 10 the
// first row has tile 0 at -60 vertically and tile 1 still; the second has tile 0 at -30 vertically
// and tile 1 at -20 horizontally; the third has tile 0 still and tile 1 at -80 vertically.
const SkeletonFire l_fires[3] = {
    {1255, "camp fire 01", &cKF_bs_r_int_rul_tent_fire01, &cKF_ba_r_int_rul_tent_fire01, int_rul_fire_model, 93,
     false, {0, -6, 32, 64, 0, 0, 32, 32}},
    {1256, "camp fire 02", &cKF_bs_r_int_rul_tent_fire02, &cKF_ba_r_int_rul_tent_fire02, int_rul_fire1_model, 92,
     false, {0, -3, 32, 64, -2, 0, 64, 32}},
    {1193, "torch", &cKF_bs_r_int_heto_torch, &cKF_ba_r_int_heto_torch, heto_fireto_model, 87, true,
     {0, 0, 32, 32, 0, -8, 32, 64}},
};
// One flag per row, so missing data is logged once for each kind of fire, however many pieces of
// it stand in the room.
bool l_fire_reported[3];

bool fire_present(s32 k) {
    const SkeletonFire& f = l_fires[k];
    return aMR_KindSkeletonPresent(f.skeleton, f.animation, f.name, &l_fire_reported[k]);
}

void fire_ct(s32 k, Ftr_record* piece) {
    // Returning here builds no skeleton; fire_mv and fire_dw test for that before they touch the
    // keyframe.
    if (!fire_present(k)) return;
    aMR_KindSkeletonCt(piece, l_fires[k].skeleton, l_fires[k].animation);
    cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, l_fires[k].animation, nullptr);
    // Set before the first play, so that play already advances at half speed.
    piece->keyframe.frame_ctrl.speed = 0.5f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

void fire_mv(s32 k, Ftr_record* piece) {
    if (fire_present(k) && piece->keyframe.skeleton != nullptr) {
        piece->keyframe.frame_ctrl.speed = 0.5f;
        cKF_SkeletonInfo_R_play(&piece->keyframe);
    }
    // Outside the skeleton test, so a fire whose skeleton is missing is still heard. Of the three
    // rows, the torch's alone keeps sounding while the piece is being born or removed.
    if (l_fires[k].sound_when_quiet || !quiet(piece)) aMR_KindLoopSound(piece, l_fires[k].sound);
}

s32 fire_kind(const Ftr_record* piece) {
    // The joint callbacks are handed the piece but not its row number, so the row is found again
    // by furniture index. The -1 for no match makes aMR_FireDwAfter skip the flame.
    for (s32 k = 0; k < 3; k++)
        if (l_fires[k].index == piece->name) return k;
    return -1;
}

}  // namespace

// Joint 2 carries the flame: the skeleton does not draw its own list there.
int aMR_FireDwBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void*, s_xyz*, xyz_t*) {
    if (joint == 2) *model = nullptr;
    return 1;
}

// After joint 2: the kind's flame at the joint's world position, facing the
// camera, turned a quarter about the vertical and scaled with the piece.
void aMR_FireDwAfter(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    if (joint != 2) return;
    const Ftr_record* piece = static_cast<const Ftr_record*>(arg);
    const s32 k = fire_kind(piece);
    if (k < 0) return;
    // Holds because aMR_KindSkeletonDraw passes &play->game; game must stay the first member of
    // Game_play.
    Game_play* play = reinterpret_cast<Game_play*>(game);
    Graph* g = play->game.graph;
    THA_GA* xlu = gfx_buf_translucent(g);
    xyz_t at;
    // Read before the push and the translate, while the current matrix is still the joint's.
    Matrix_Position_Zero(&at);
    // The skeleton's drawing goes on after this callback, so the pull below must give back the
    // joint's matrix. A return added between the two would upset the joints that follow.
    Matrix_push();
    // The position is already a world position, so this step passes 0 to start a fresh matrix, and
    // the later ones pass 1 to multiply onto it.
    Matrix_translate(at.x, at.y, at.z, 0);
    Matrix_mult(&play->billboard_mtxf, 1);
    Matrix_RotateY(0x4000, 1);
    // A piece at scale 1.0 gets a factor of 0.01, one at 0.5 gets 0.005, so the flame grows and
    // shrinks with its piece.
    Matrix_scale(0.01f * piece->scale.x, 0.01f * piece->scale.y, 0.01f * piece->scale.z, 1);
    // Must come before the pull, since it stores the current matrix. The flame's call may follow
    // the pull because the list already holds the load.
    load(g, xlu);
    Matrix_pull();
    call(xlu, l_fires[k].flame);
}

namespace {
void fire_dw(s32 k, Ftr_record* piece, Game_play* play) {
    const Gfx* set = flame_scroll(play, l_fires[k].scroll, aMR_KindCounter(piece, play));
    if (set == nullptr) return;
    Graph* g = play->game.graph;
    THA_GA* xlu = gfx_buf_translucent(g);
    load(g, gfx_buf_opaque(g));
    load(g, xlu);
    // Bound before the skeleton is drawn, because aMR_FireDwAfter appends the flame's call to this
    // same list during that drawing.
    gfx_buf_append(xlu, 0xDB060024, gfx_addr(set));
    if (fire_present(k) && piece->keyframe.skeleton != nullptr)
        aMR_KindSkeletonDraw(piece, play, aMR_FireDwBefore, aMR_FireDwAfter);
}
}  // namespace

#define FIRE_KIND(stem, k)                                                                                     \
    void stem##_ct(Ftr_record* piece, u8*) { fire_ct(k, piece); }                                             \
    void stem##_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) { fire_mv(k, piece); }                 \
    void stem##_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { fire_dw(k, piece, play); }     \
    extern const Ftr_func stem##_func = {stem##_ct, stem##_mv, stem##_dw, nullptr, nullptr};
// The number must pick the l_fires row that carries the index the kind is bound to. The move takes
// its sound by this number while aMR_FireDwAfter takes the flame by index, so a mismatch would mix
// two fires.
FIRE_KIND(fITF, 0)
FIRE_KIND(fITF02, 1)
FIRE_KIND(fSGT, 2)
#undef FIRE_KIND

// ---- candle: its flame texture flickers every two frames, silent

alignas(32) u8 int_fol_candle_fire1_tex_txt[512];
PC_DATA_OBJECT(int_fol_candle_fire1_tex_txt);
alignas(32) u8 int_fol_candle_fire2_tex_txt[512];
PC_DATA_OBJECT(int_fol_candle_fire2_tex_txt);
aMR_DISC_MODEL(int_fol_candle_body_model);
aMR_DISC_MODEL(int_fol_candle_fire_model);

void fYC_ct(Ftr_record*, u8*) {}
void fYC_mv(Ftr_record*, My_Room_actor*, Game_play*, u8*) {}
void fYC_dt(Ftr_record*, u8*) {}
void fYC_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    load(g, opa);
    // Bit 1 of the counter flips every two counts: 0 and 1 give the first texture, 2 and 3 the
    // second, 4 the first again.
    const u8* flame = (aMR_KindCounter(piece, play) & 2) == 0 ? int_fol_candle_fire1_tex_txt
                                                                : int_fol_candle_fire2_tex_txt;
    gfx_buf_append(opa, 0xDB060024, gfx_addr(flame));
    call(opa, int_fol_candle_body_model);
    call(opa, int_fol_candle_fire_model);
}
extern const Ftr_func fYC_func = {fYC_ct, fYC_mv, fYC_dw, fYC_dt, nullptr};

// ---- televisions: the screen plays its sequence while switched on

// 32 x 32 texels of 16 bits each.
#define TV_SCREEN(name)     \
    alignas(32) u8 name[2048]; \
    static const PCDataObjectRegistration name##_registration(name, static_cast<u32>(sizeof(name)), 0, #name)
TV_SCREEN(int_dov_tv01_front1_TA_tex_txt);
TV_SCREEN(int_dov_tv01_front2_TA_tex_txt);
TV_SCREEN(int_dov_tv01_front3_TA_tex_txt);
TV_SCREEN(int_dov_tv01_front4_TA_tex_txt);
TV_SCREEN(int_dov_tv02_front1_TA_tex_txt);
TV_SCREEN(int_dov_tv02_front2_TA_tex_txt);
TV_SCREEN(int_dov_tv02_front3_TA_tex_txt);
TV_SCREEN(int_dov_tv02_front4_TA_tex_txt);
TV_SCREEN(int_dov_fruittv01_front1_TA_tex_txt);
TV_SCREEN(int_dov_fruittv01_front2_TA_tex_txt);
TV_SCREEN(int_dov_fruittv01_front3_TA_tex_txt);
TV_SCREEN(int_dov_fruittv01_front4_TA_tex_txt);
TV_SCREEN(int_baf_snowtv07a_TA_tex_txt);
TV_SCREEN(int_baf_snowtv07b_TA_tex_txt);
TV_SCREEN(int_baf_snowtv07c_TA_tex_txt);
TV_SCREEN(int_baf_snowtv07d_TA_tex_txt);
TV_SCREEN(int_pah_turkey_TV_f_tex_txt);
TV_SCREEN(int_pah_turkey_TV_g_tex_txt);
TV_SCREEN(int_pah_turkey_TV_h_tex_txt);
TV_SCREEN(int_pah_turkey_TV_i_tex_txt);
#undef TV_SCREEN
aMR_DISC_MODEL(int_dov_tv01_on_model);
aMR_DISC_MODEL(int_dov_tv01_off_model);
aMR_DISC_MODEL(int_dov_tv02_on_model);
aMR_DISC_MODEL(int_dov_tv02_off_model);
aMR_DISC_MODEL(int_dov_fruittv01_on_model);
aMR_DISC_MODEL(int_dov_fruittv01_off_model);
aMR_DISC_MODEL(int_baf_snowtv_face_model);
aMR_DISC_MODEL(int_baf_snowtv_body_model);
aMR_DISC_MODEL(int_pah_turkey_TV_model_b_model);
aMR_DISC_MODEL(int_pah_turkey_TV_model_a_model);

// Repeating a pointer keeps its picture up for longer, so the tables need no separate durations.
#define X2(t) t, t
#define X3(t) t, t, t
#define X4(t) t, t, t, t
#define X5(t) t, t, t, t, t
#define X10(t) X5(t), X5(t)
// Six runs of 3, one of 4 and one of 5 make the 27 entries. The last run and the first show the
// same picture, which therefore stays for 8 entries across the wrap.
const u8* const fST01_on_anime[27] = {
    X3(int_dov_tv01_front2_TA_tex_txt), X3(int_dov_tv01_front3_TA_tex_txt), X3(int_dov_tv01_front2_TA_tex_txt),
    X3(int_dov_tv01_front3_TA_tex_txt), X3(int_dov_tv01_front2_TA_tex_txt), X3(int_dov_tv01_front3_TA_tex_txt),
    X4(int_dov_tv01_front4_TA_tex_txt), X5(int_dov_tv01_front2_TA_tex_txt)};
const u8* const fST02_on_anime[5] = {X2(int_dov_tv02_front2_TA_tex_txt), X3(int_dov_tv02_front3_TA_tex_txt)};
const u8* const fSFT_on_anime[13] = {X4(int_dov_fruittv01_front2_TA_tex_txt),
                                     X4(int_dov_fruittv01_front3_TA_tex_txt),
                                     X5(int_dov_fruittv01_front4_TA_tex_txt)};
const u8* const fKST_on_anime_table[30] = {X10(int_baf_snowtv07b_TA_tex_txt), X10(int_baf_snowtv07c_TA_tex_txt),
                                           X10(int_baf_snowtv07d_TA_tex_txt)};
// Four entries, to suit the mask with 3. The h picture stands on both sides of i, so the sequence
// goes forward and back.
const u8* const fITT_switch_on_texture_table[4] = {int_pah_turkey_TV_g_tex_txt, int_pah_turkey_TV_h_tex_txt,
                                                   int_pah_turkey_TV_i_tex_txt, int_pah_turkey_TV_h_tex_txt};
#undef X2
#undef X3
#undef X4
#undef X5
#undef X10

namespace {

// Unless masked is set, entries must equal the length of table, because tv_dw reads up to entries
// - 1. The divisor must not be 0.
struct Television {
    u8 sound;
    u8 divisor;  // counter frames per screen entry
    u8 entries;  // 4 with the mask, else the modulus
    bool masked;
    const u8* const* table;
    const u8* off;
    const Gfx* first;
    const Gfx* second;
};

// TV_KIND picks rows by position. A full sequence lasts divisor times entries: 54 counts for the
// first row, 24 for the last.
const Television l_tvs[5] = {
    {5, 2, 27, false, fST01_on_anime, int_dov_tv01_front1_TA_tex_txt, int_dov_tv01_on_model, int_dov_tv01_off_model},
    {4, 2, 5, false, fST02_on_anime, int_dov_tv02_front1_TA_tex_txt, int_dov_tv02_on_model, int_dov_tv02_off_model},
    {6, 2, 13, false, fSFT_on_anime, int_dov_fruittv01_front1_TA_tex_txt, int_dov_fruittv01_on_model,
     int_dov_fruittv01_off_model},
    {43, 2, 30, false, fKST_on_anime_table, int_baf_snowtv07a_TA_tex_txt, int_baf_snowtv_face_model,
     int_baf_snowtv_body_model},
    {94, 6, 4, true, fITT_switch_on_texture_table, int_pah_turkey_TV_f_tex_txt, int_pah_turkey_TV_model_b_model,
     int_pah_turkey_TV_model_a_model},
};

void tv_mv(const Television& tv, Ftr_record* piece) {
    if (piece->switch_on && !quiet(piece)) aMR_KindLoopSound(piece, tv.sound);
    // The click follows the change itself and, unlike the loop above, is not held back while the
    // piece is being born or removed.
    if (piece->switch_changed) aMR_sound_trg(piece->switch_on ? 22 : 23, &piece->position);
}

void tv_dw(const Television& tv, Ftr_record* piece, Game_play* play) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    load(g, opa);
    const u8* screen = tv.off;
    if (piece->switch_on) {
        const u32 step = aMR_KindCounter(piece, play) / tv.divisor;
        // For the first row, counter 100 gives step 50, and 50 % 27 is entry 23, in the closing
        // run of front2. For the masked row, counter 45 gives step 7, and 7 & 3 is entry 3, the h
        // picture.
        screen = tv.table[tv.masked ? (step & 3u) : (step % tv.entries)];
    }
    // The off picture is bound the same way, so switching changes the texture and leaves the two
    // models as they are.
    gfx_buf_append(opa, 0xDB060020, gfx_addr(screen));
    call(opa, tv.first);
    call(opa, tv.second);
}

}  // namespace

#define TV_KIND(stem, k)                                                                                        \
    void stem##_ct(Ftr_record*, u8*) {}                                                                        \
    void stem##_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) { tv_mv(l_tvs[k], piece); }            \
    void stem##_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) { tv_dw(l_tvs[k], piece, play); } \
    void stem##_dt(Ftr_record*, u8*) {}                                                                        \
    extern const Ftr_func stem##_func = {stem##_ct, stem##_mv, stem##_dw, stem##_dt, nullptr};
TV_KIND(fST01, 0)
TV_KIND(fST02, 1)
TV_KIND(fSFT, 2)
TV_KIND(fKST, 3)
TV_KIND(fITT, 4)
#undef TV_KIND

const aMR_kind_binding aMR_light_kinds[] = {
    {355, &aDovWhiLanp_func},      {225, &aDovGreLanp01_func},   {322, &aDovHalLanp01_func},
    {996, &aDovBlaLanp_func},      {84, &aDovStove01_func},      {343, &aDovHalMirror01_func},
    {123, &aDovLiccaMirror_func},  {333, &aDovRatanMirror_func}, {353, &aDovWhiMirror_func},
    {968, &aRulJpnIrori_func},     {1144, &fIKD_func},           {1255, &fITF_func},
    {1256, &fITF02_func},          {1193, &fSGT_func},           {1206, &fYC_func},
    {78, &fST01_func},             {134, &fST02_func},           {190, &fSFT_func},
    {1003, &fKST_func},            {1225, &fITT_func},
};

void aMR_BindLightKinds(void) {
    // Sets the func pointer and leaves the entry's other parts alone. The three skeleton fires'
    // indices in this table must agree with those in l_fires, or fire_kind finds no flame for
    // them.
    for (const aMR_kind_binding& b : aMR_light_kinds) aMR_profile_part_table[b.index].func = b.func;
}
