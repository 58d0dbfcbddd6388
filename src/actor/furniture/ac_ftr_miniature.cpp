// Miniatures of the town's buildings. Nine light up: their palette fades
// between an off and an on version with the switch (the player's house by
// the roof colour of the house it stands in); the station models show the
// game clock on their clock; the shrine's water and the beach table's
// bubbles scroll.
#include "actor/furniture/ac_ftr_common.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "field/m_field_info.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "player_records/m_home.h"
#include "player_records/m_home_info_types.h"

// Each use makes a 16-entry palette (32 bytes, aligned to 32) that starts as zeros, plus a static
// registration object that is given its address, size and name. #name turns the variable's own
// name into the registered string, so renaming a palette also changes the name it is registered
// under. The last declaration has no semicolon; the use supplies it.
#define aNM_PAL(name)              \
    alignas(32) u16 name[16] = {}; \
    static const PCDataObjectRegistration name##_registration(name, static_cast<u32>(sizeof(name)), 0, #name)

aNM_PAL(int_tix_kamakura_off_pal);
aNM_PAL(int_tix_kamakura_on_pal);
aNM_PAL(int_tix_kouban_off_pal);
aNM_PAL(int_tix_kouban_on_pal);
aNM_PAL(int_tix_museum_off_pal);
aNM_PAL(int_tix_museum_on_pal);
aNM_PAL(int_tix_shop1_off_pal);
aNM_PAL(int_tix_shop1_on_pal);
aNM_PAL(int_tix_uranai_off_pal);
aNM_PAL(int_tix_uranai_on_pal);
aNM_PAL(int_tix_yamishop_off_pal);
aNM_PAL(int_tix_yamishop_on_pal);
aNM_PAL(int_tix_yubin_off_pal);
aNM_PAL(int_tix_yubin_on_pal);
// One row of 16 entries per roof colour.
alignas(32) u16 fFTR_myhome_off_pal_table[12][16] = {};
PC_DATA_OBJECT(fFTR_myhome_off_pal_table);
alignas(32) u16 fFTR_myhome_on_pal_table[12][16] = {};
PC_DATA_OBJECT(fFTR_myhome_on_pal_table);

aMR_DISC_MODEL(int_tix_kamakura_on_model);
aMR_DISC_MODEL(int_tix_kamakura_onT_model);
aMR_DISC_MODEL(int_tix_kamakura_offT_model);
aMR_DISC_MODEL(int_tix_koban_on_model);
aMR_DISC_MODEL(int_tix_koban_onT_model);
aMR_DISC_MODEL(int_tix_koban_offT_model);
aMR_DISC_MODEL(int_tix_museum_on_model);
aMR_DISC_MODEL(int_tix_museum_onT_model);
aMR_DISC_MODEL(int_tix_museum_offT_model);
aMR_DISC_MODEL(int_tix_myhome2_on_model);
aMR_DISC_MODEL(int_tix_myhome2_off_model);
aMR_DISC_MODEL(int_tix_myhome2_onT_model);
aMR_DISC_MODEL(int_tix_myhome4_on_model);
aMR_DISC_MODEL(int_tix_myhome4_onT_model);
aMR_DISC_MODEL(int_tix_myhome4_off_model);
aMR_DISC_MODEL(int_tix_shop1_on_model);
aMR_DISC_MODEL(int_tix_shop1_onT_model);
aMR_DISC_MODEL(int_tix_shop1_offT_model);
aMR_DISC_MODEL(int_tix_uranai_on_model);
aMR_DISC_MODEL(int_tix_uranai_off_model);
aMR_DISC_MODEL(int_tix_uranai_onT_model);
aMR_DISC_MODEL(int_tix_yamishop_on_model);
aMR_DISC_MODEL(int_tix_yamishop_onT_model);
aMR_DISC_MODEL(int_tix_yamishop_offT_model);
aMR_DISC_MODEL(int_tix_yubin_on_model);
aMR_DISC_MODEL(int_tix_yubin_onT_model);
aMR_DISC_MODEL(int_tix_yubin_offT_model);

aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_tix_station1);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_tix_station1);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_tix_station2);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_tix_station2);
aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_tix_station3);
aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_tix_station3);
// Builds the five colour palettes of building b by pasting its number into the names. The
// semicolons are inside, so the uses below carry none.
#define aNSN_PALS(b) \
    aNM_PAL(int_tix_station##b##_a_pal); \
    aNM_PAL(int_tix_station##b##_b_pal); \
    aNM_PAL(int_tix_station##b##_c_pal); \
    aNM_PAL(int_tix_station##b##_d_pal); \
    aNM_PAL(int_tix_station##b##_e_pal);
aNSN_PALS(1)
aNSN_PALS(2)
aNSN_PALS(3)
#undef aNSN_PALS

aMR_DISC_MODEL(int_tix_shrine_grass_model);
aMR_DISC_MODEL(int_tix_shrine_figure_model);
aMR_DISC_MODEL(int_tix_shrine_baseT_model);
aMR_DISC_MODEL(int_tix_shrine_waterT_model);
aMR_DISC_MODEL(int_tix_beachtable_bodyT_model);
aMR_DISC_MODEL(int_tix_beachtable_glassT_model);
aMR_DISC_MODEL(int_tix_beachtable_bubbleT_model);

// Station model m = (furniture index + 6) & 15: three buildings in five
// colours each; the last row repeats the one before it.
extern cKF_Skeleton_R* const fNSN_station_skel_table[16];
// Rows 0-4 are the first building, 5-9 the second and 10-15 the third. The animation and palette
// tables below are read with the same m, so all three must keep the same order; station_present
// also relies on these boundaries.
cKF_Skeleton_R* const fNSN_station_skel_table[16] = {
    &cKF_bs_r_int_tix_station1, &cKF_bs_r_int_tix_station1, &cKF_bs_r_int_tix_station1, &cKF_bs_r_int_tix_station1,
    &cKF_bs_r_int_tix_station1, &cKF_bs_r_int_tix_station2, &cKF_bs_r_int_tix_station2, &cKF_bs_r_int_tix_station2,
    &cKF_bs_r_int_tix_station2, &cKF_bs_r_int_tix_station2, &cKF_bs_r_int_tix_station3, &cKF_bs_r_int_tix_station3,
    &cKF_bs_r_int_tix_station3, &cKF_bs_r_int_tix_station3, &cKF_bs_r_int_tix_station3, &cKF_bs_r_int_tix_station3};
// A const at namespace scope has internal linkage in C++ unless it was first declared extern, so
// this line is what makes the table visible to other source files.
extern cKF_Animation_R* const fNSN_station_anime_table[16];
cKF_Animation_R* const fNSN_station_anime_table[16] = {
    &cKF_ba_r_int_tix_station1, &cKF_ba_r_int_tix_station1, &cKF_ba_r_int_tix_station1, &cKF_ba_r_int_tix_station1,
    &cKF_ba_r_int_tix_station1, &cKF_ba_r_int_tix_station2, &cKF_ba_r_int_tix_station2, &cKF_ba_r_int_tix_station2,
    &cKF_ba_r_int_tix_station2, &cKF_ba_r_int_tix_station2, &cKF_ba_r_int_tix_station3, &cKF_ba_r_int_tix_station3,
    &cKF_ba_r_int_tix_station3, &cKF_ba_r_int_tix_station3, &cKF_ba_r_int_tix_station3, &cKF_ba_r_int_tix_station3};
extern u16* const fMSM_palette_table[16];
// The row is building times five plus colour: m = 7 is the second building's third colour,
// int_tix_station2_c_pal.
u16* const fMSM_palette_table[16] = {
    int_tix_station1_a_pal, int_tix_station1_b_pal, int_tix_station1_c_pal, int_tix_station1_d_pal,
    int_tix_station1_e_pal, int_tix_station2_a_pal, int_tix_station2_b_pal, int_tix_station2_c_pal,
    int_tix_station2_d_pal, int_tix_station2_e_pal, int_tix_station3_a_pal, int_tix_station3_b_pal,
    int_tix_station3_c_pal, int_tix_station3_d_pal, int_tix_station3_e_pal, int_tix_station3_e_pal};

// Declared ahead of the unnamed namespace because palettes_of calls it before its definition, and
// outside it so that the function keeps external linkage.
s32 fNM2_GetPalletIndex(const Ftr_record* piece);

namespace {

// Must equal the row count of both house palette tables, since roof_row relies on it to keep the
// index inside them.
constexpr s32 ROOF_COLOURS = 12;

// One lit miniature: its palettes (null for the house miniatures, which
// take theirs by roof colour) and its three lists in drawing order.
struct LitKind {
    // Compared with the piece's name field to find the row, so each value may appear only once;
    // lit_of stops at the first match.
    u16 index;
    // Null here is the sole test for a house miniature; palettes_of does not look at the on
    // pointer separately.
    const u16* off;
    const u16* on;
    // The order differs between kinds: 1049 has its off model second, 1050 has it last. Drawing
    // follows the array as it stands.
    Gfx* lists[3];
};

// A row's position also selects its buffer in l_preview_pal. Rows can be reordered freely because
// that position is looked up afresh on each use and not stored in the piece.
const LitKind l_lit[] = {
    {1145, int_tix_kamakura_off_pal, int_tix_kamakura_on_pal,
     {int_tix_kamakura_on_model, int_tix_kamakura_onT_model, int_tix_kamakura_offT_model}},
    {1051, int_tix_kouban_off_pal, int_tix_kouban_on_pal,
     {int_tix_koban_on_model, int_tix_koban_onT_model, int_tix_koban_offT_model}},
    {1052, int_tix_museum_off_pal, int_tix_museum_on_pal,
     {int_tix_museum_on_model, int_tix_museum_onT_model, int_tix_museum_offT_model}},
    {1049, nullptr, nullptr, {int_tix_myhome2_on_model, int_tix_myhome2_off_model, int_tix_myhome2_onT_model}},
    {1050, nullptr, nullptr, {int_tix_myhome4_on_model, int_tix_myhome4_onT_model, int_tix_myhome4_off_model}},
    {1064, int_tix_shop1_off_pal, int_tix_shop1_on_pal,
     {int_tix_shop1_on_model, int_tix_shop1_onT_model, int_tix_shop1_offT_model}},
    {1059, int_tix_uranai_off_pal, int_tix_uranai_on_pal,
     {int_tix_uranai_on_model, int_tix_uranai_off_model, int_tix_uranai_onT_model}},
    {1058, int_tix_yamishop_off_pal, int_tix_yamishop_on_pal,
     {int_tix_yamishop_on_model, int_tix_yamishop_onT_model, int_tix_yamishop_offT_model}},
    {1048, int_tix_yubin_off_pal, int_tix_yubin_on_pal,
     {int_tix_yubin_on_model, int_tix_yubin_onT_model, int_tix_yubin_offT_model}},
};
constexpr s32 LIT_NUM = sizeof(l_lit) / sizeof(l_lit[0]);

// The catalog builds its previews with their own records and never calls
// dt for them, so a preview's palette is not taken from the game heap: it
// lives here, one per kind (every preview of a kind shows the same
// palette), and nothing is left behind when the preview goes.
alignas(32) u16 l_preview_pal[LIT_NUM][16];

// Finds the kind by linear search. On a miss it returns null and leaves *row alone, so callers
// that use the row set it to 0 first; row may be null when the position is not wanted.
const LitKind* lit_of(const Ftr_record* piece, s32* row) {
    for (s32 i = 0; i < LIT_NUM; i++)
        if (l_lit[i].index == piece->name) {
            if (row != nullptr) *row = i;
            return &l_lit[i];
        }
    return nullptr;
}

// A roof colour as a row of the house palette tables; a byte from a save
// outside the table shows the first row.
s32 roof_row(s32 colour) { return colour >= 0 && colour < ROOF_COLOURS ? colour : 0; }

// Both results point into static palettes, so the caller owns nothing and must not free or write
// through them.
void palettes_of(const Ftr_record* piece, const LitKind* kind, const u16** off, const u16** on) {
    if (kind->off != nullptr) {
        *off = kind->off;
        *on = kind->on;
        return;
    }
    // The row is within 0-11 on every path: fNM2_GetPalletIndex returns either a plain 0 or a
    // value that went through roof_row.
    const s32 row = fNM2_GetPalletIndex(piece);
    *off = fFTR_myhome_off_pal_table[row];
    *on = fFTR_myhome_on_pal_table[row];
}

}  // namespace

// Picks the house in two ways: a piece with made equal to 1 uses the house it stands in, and any
// other record uses the current player's own house. Where no house can be named, the result is row
// 0.
s32 fNM2_GetPalletIndex(const Ftr_record* piece) {
    if (piece->made == 1) {
        const s32 field = mFI_GetFieldId();
        // The range test has to precede the mask, because field & 3 yields a house number for any
        // field. Field 0x6002 passes and reads homes[2]; 0x7002 would give 2 as well, but is
        // turned away here.
        if (common_data.save.save.scene_no == 47 || (field & 0xF000) != 0x6000) return 0;
        return roof_row(common_data.save.save.homes[field & 3].roof_color);
    }
    // The player number is checked before the lookup and the house number after it, so homes is
    // indexed only with 0-3.
    if (common_data.player_no > 3) return 0;
    const s32 house = mHS_get_arrange_idx(common_data.player_no);
    if (house < 0 || house > 3) return 0;
    return roof_row(common_data.save.save.homes[house].roof_color);
}

// Gives the piece its working palette and starts the fade. A piece with made equal to 1 gets its
// own 32-byte block, so two miniatures of one kind can fade separately; other records use the
// kind's static buffer.
void fNM_lit_ct(Ftr_record* piece, u8*) {
    s32 row = 0;
    const LitKind* kind = lit_of(piece, &row);
    if (kind == nullptr) return;
    u16* pal;
    if (piece->made == 1)
        pal = static_cast<u16*>(brevik_malloc_align(sizeof(u16) * 16, 32));
    else
        pal = l_preview_pal[row];
    piece->work_ptr = pal;
    const u16 *off, *on;
    palettes_of(piece, kind, &off, &on);
    fFTR_MorphHousepaletteCt(pal, off, on, piece);
}

// Without its block (the heap was full) the piece still follows its switch
// and draws with the off palette.
void fNM_lit_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    const LitKind* kind = lit_of(piece, nullptr);
    if (kind == nullptr) return;
    const u16 *off, *on;
    // Looked up again on each move instead of being kept from ct, so a house miniature picks up a
    // changed roof colour at its next move.
    palettes_of(piece, kind, &off, &on);
    fFTR_MorphHousePalette(static_cast<u16*>(piece->work_ptr), off, on, piece);
}

// Ownership is decided by address, not by made: a pointer equal to the kind's preview buffer is
// static storage and must never reach brevik_free.
void fNM_lit_dt(Ftr_record* piece, u8*) {
    s32 row = 0;
    const LitKind* kind = lit_of(piece, &row);
    if (piece->work_ptr != nullptr && (kind == nullptr || piece->work_ptr != l_preview_pal[row]))
        brevik_free(piece->work_ptr);
    // Clearing the pointer makes a second call harmless and sends a later draw to the off palette
    // instead of freed memory.
    piece->work_ptr = nullptr;
}

void fNM_lit_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const LitKind* kind = lit_of(piece, nullptr);
    if (kind == nullptr) return;
    const void* pal = piece->work_ptr;
    // With no working palette the static off palette is drawn directly, so the switch has no
    // visible effect on the palette.
    if (pal == nullptr) {
        const u16 *off, *on;
        palettes_of(piece, kind, &off, &on);
        pal = off;
    }
    aMR_KindLoadMatrix(play);
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    // The palette has to be queued before the models, as commands run in buffer order and a model
    // queued earlier would run with whatever palette was set before.
    gfx_buf_append(opa, 0xDB060020, gfx_addr(pal));
    // All three lists go to the opaque buffer, the T models included, so the array order alone
    // settles what is drawn over what.
    for (Gfx* list : kind->lists) gfx_buf_append(opa, 0xDE000000, gfx_addr(list));
}

// ---- station models: the clock's hands follow the game clock.

namespace {
// One flag per building, shared by its five colours, since those use the same skeleton and
// animation.
bool l_station_reported[3];

// The bound indices 1082-1096 map to 0-14: 1082 + 6 = 1088, a multiple of 16, gives 0, and 1096
// gives 14. The mask keeps the result inside the 16-row tables for any other index.
s32 station_model(const Ftr_record* piece) { return (piece->name + 6) & 15; }

bool station_present(s32 m) {
    // The flag number follows the building: m = 7 uses flag 1, m = 12 uses flag 2.
    return aMR_KindSkeletonPresent(fNSN_station_skel_table[m], fNSN_station_anime_table[m], "station model",
                                   &l_station_reported[m < 5 ? 0 : (m < 10 ? 1 : 2)]);
}
}  // namespace

void fNSN_ct(Ftr_record* piece, u8*) {
    const s32 m = station_model(piece);
    if (!station_present(m)) return;
    aMR_KindSkeletonCt(piece, fNSN_station_skel_table[m], fNSN_station_anime_table[m]);
    cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, fNSN_station_anime_table[m], nullptr);
    // Set after the standard repeat setup so that the setup cannot replace it. The play call that
    // follows runs one step at once, so a draw that comes before the first move already has a
    // played animation.
    piece->keyframe.frame_ctrl.speed = 0.5f;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

void fNSN_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (piece->keyframe.skeleton != nullptr && station_present(station_model(piece)))
        cKF_SkeletonInfo_R_play(&piece->keyframe);
}

// Called for the joints while the skeleton is drawn. Joint 3 takes the hour angle and joint 4 the
// minute angle; other joints keep their animated rotation. The clock is read at draw time, so the
// hands do not depend on fNSN_mv.
int fNSN_DrawBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void*, s_xyz* rotation, xyz_t*) {
    // Both hands turn clockwise from 12:00 as the clock's angles grow.
    if (joint == 3) rotation->z = (s16)(u16)((u32)(u16)rotation->z - (u32)(u16)common_data.time.hour_angle);
    // The subtraction is done unsigned and cut to 16 bits, so it wraps around the circle without
    // signed overflow: rotation 0 minus angle 0x4000 gives 0xC000, which is -16384 as s16.
    if (joint == 4) rotation->z = (s16)(u16)((u32)(u16)rotation->z - (u32)(u16)common_data.time.minute_angle);
    return 1;
}

void fNSN_DrawAfter(Game*, cKF_SkeletonInfo_R*, int, Gfx**, u8*, void*, s_xyz*, xyz_t*) {}

void fNSN_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const s32 m = station_model(piece);
    aMR_KindLoadMatrix(play);
    gfx_buf_append(gfx_buf_opaque(play->game.graph), 0xDB060020, gfx_addr(fMSM_palette_table[m]));
    // The skeleton pointer covers a piece whose setup returned early, and the presence test is
    // repeated before the tables' data is used. If either fails, only the matrix and palette
    // commands have been queued.
    if (piece->keyframe.skeleton != nullptr && station_present(m))
        aMR_KindSkeletonDraw(piece, play, fNSN_DrawBefore, fNSN_DrawAfter);
}

// ---- shrine and beach table: scrolling water and bubbles.

Gfx* fNSH_GetTileGfx(Game_play* play, u32 frame) {
    // The offset grows by 3 a frame and wraps at 8192: frame 2730 gives 8190, frame 2731 gives
    // 8193 & 0x1FFF = 1. Because 8192 divides 2^32, the scroll does not jump when the unsigned
    // product itself overflows.
    Gfx* list = two_tex_scroll_selkor(play->game.graph, 0, (s32)((3u * frame) & 0x1FFF), 0, 16, 16, 1, 0, 0, 0, 0);
    // Turns the shared empty list into null, so that the caller has one value to test for failure.
    return list == gfx_empty_list ? nullptr : list;
}

namespace {
// One matrix serves both buffers. Each needs its own load command because the shrine and the beach
// table split their models between opaque and translucent drawing.
void load_both(Game_play* play) {
    Graph* g = play->game.graph;
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m == nullptr) return;
    gfx_buf_append(gfx_buf_opaque(g), 0xDA380003, gfx_addr(m));
    gfx_buf_append(gfx_buf_translucent(g), 0xDA380003, gfx_addr(m));
}
}  // namespace

void fNSH_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    Gfx* list = fNSH_GetTileGfx(play, aMR_KindCounter(piece, play));
    // Leaving before anything is queued means the whole shrine is skipped for that frame, rather
    // than drawn with its water using a stale scroll.
    if (list == nullptr) return;
    load_both(play);
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    THA_GA* xlu = gfx_buf_translucent(play->game.graph);
    // Goes to the translucent buffer, where the water model is, and ahead of that model; the three
    // opaque models do not get it.
    gfx_buf_append(xlu, 0xDB060024, gfx_addr(list));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(int_tix_shrine_grass_model));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(int_tix_shrine_figure_model));
    gfx_buf_append(opa, 0xDE000000, gfx_addr(int_tix_shrine_baseT_model));
    gfx_buf_append(xlu, 0xDE000000, gfx_addr(int_tix_shrine_waterT_model));
}

void fNBT_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    Gfx* list = fFTR_GetTwoTileGfx(16, 16, 0, 1, 16, 16, 0, 0, play, piece, 0);
    if (list == nullptr) return;
    load_both(play);
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    THA_GA* xlu = gfx_buf_translucent(play->game.graph);
    gfx_buf_append(opa, 0xDE000000, gfx_addr(int_tix_beachtable_bodyT_model));
    // Queued before the glass and the bubbles, so the scroll is in force for both; the body in the
    // opaque buffer is drawn without it.
    gfx_buf_append(xlu, 0xDB060024, gfx_addr(list));
    gfx_buf_append(xlu, 0xDE000000, gfx_addr(int_tix_beachtable_glassT_model));
    gfx_buf_append(xlu, 0xDE000000, gfx_addr(int_tix_beachtable_bubbleT_model));
}

// The nine lit kinds share the same four functions and tell themselves apart through lit_of. The
// slots run ct, mv, dw, dt, dma, and the extern gives the const record external linkage.
#define aNM_LIT_FUNC(name) extern const Ftr_func name = {fNM_lit_ct, fNM_lit_mv, fNM_lit_dw, fNM_lit_dt, nullptr};
aNM_LIT_FUNC(fTixKamakura_func)
aNM_LIT_FUNC(fNKN_func)
aNM_LIT_FUNC(fNMM_func)
aNM_LIT_FUNC(fNM2_func)
aNM_LIT_FUNC(fNM4_func)
aNM_LIT_FUNC(fNS1_func)
aNM_LIT_FUNC(fNU_func)
aNM_LIT_FUNC(fNYS_func)
aNM_LIT_FUNC(fNYB_func)
#undef aNM_LIT_FUNC
extern const Ftr_func fNSN_func = {fNSN_ct, fNSN_mv, fNSN_dw, nullptr, nullptr};
// The shrine and the beach table keep no state of their own between frames, so only the draw slot
// is filled.
extern const Ftr_func fNSH_func = {nullptr, nullptr, fNSH_dw, nullptr, nullptr};
extern const Ftr_func fNBT_func = {nullptr, nullptr, fNBT_dw, nullptr, nullptr};

// A lit kind needs its index both here and in l_lit. If it were only here, lit_of would return
// null and the piece would not be drawn.
const aMR_kind_binding aMR_miniature_kinds[] = {
    {1145, &fTixKamakura_func}, {1051, &fNKN_func}, {1052, &fNMM_func}, {1049, &fNM2_func}, {1050, &fNM4_func},
    {1064, &fNS1_func},         {1059, &fNU_func},  {1058, &fNYS_func}, {1048, &fNYB_func}, {1097, &fNSH_func},
    {1150, &fNBT_func},
};

void aMR_BindMiniatureKinds(void) {
    for (const aMR_kind_binding& b : aMR_miniature_kinds) aMR_profile_part_table[b.index].func = b.func;
    // The fifteen station indices are consecutive and share one record, since station_model works
    // out building and colour from the index. The range stops at 1096 because 1097 is the shrine,
    // bound by the loop above.
    for (u16 i = 1082; i <= 1096; i++) aMR_profile_part_table[i].func = &fNSN_func;
}
