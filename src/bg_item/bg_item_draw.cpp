// Item-layer culling and drawing: every frame the units of the draw tables
// that are out of view (or stand in the way of a conversation) are hidden,
// the rest are drawn type by type with their shadows in one nested list per
// table, then the upright far view and the clip records. Single items are
// drawn the same way at any position.
#include "bg_item.h"
#include "bg_item_neighbours.h"
#include "frame/graph.h"
#include "actors/m_clip.h"
#include "sound/s_audio.h"
#include "collision/m_collision_bg.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "frame/TwoHeadArena.h"
#include "collision/collision_neighbours.h"

#include <cstring>

namespace {

// Room for a preset list, a single draw or a hook's commands.
constexpr s32 kSmallRoom = 64 * (s32)sizeof(Gfx);

// The result of the append is dropped, so a command that doesn't fit goes unnoticed here;
// draw_item calls gfx_buf_append directly where it must know.
void put(THA_GA* buf, u32 w0, u64 w1) { gfx_buf_append(buf, w0, w1); }

// fn writes straight at the head of the buffer and returns the new head, with no check of its own
// visible here, so the room is tested first. Too little room leaves the head where it was.
void preset(THA_GA* buf, Gfx* (*fn)(Gfx*)) {
    if (THA_GA_getFreeBytes(buf) < kSmallRoom) {
        gfx_buf_crash(buf);
        return;
    }
    THA_GA_setHeadPtr(buf, fn(THA_GA_getHeadPtr(buf)));
}

// The current matrix as a display-list matrix command; false (nothing
// written) when the tail has no room.
bool put_matrix(Graph* graph, THA_GA* buf) {
    // The converted matrix is allocated before the command is written, so a failed allocation
    // leaves no command with a null address behind.
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return false;
    put(buf, 0xDA380003, gfx_addr(m));
    return true;
}

// Puts the count in the bits from 12 up and twice the count in the low byte: n = 4 gives
// 0x01004008. Both fields are cut to eight bits, so the doubled one wraps from n = 128.
u32 vtx_load_word(s32 n) { return 0x01000000u + ((u32)(n & 0xFF) << 12) + (u32)((2 * n) & 0xFF); }

// The parts are not masked, so each must lie in 0 to 255 or it spills into its neighbour; (255,
// 255, 100, 255) packs to 0xFFFF64FF.
u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

}  // namespace

// The sounds of the dropped items go through these pointers, so assigning another function
// redirects them. The calls don't test for null.
void (*bIT_sound_trg)(u16 num, const xyz_t* pos) = sAdo_OngenTrgStart;
void (*bIT_sound_pos)(s32 key, u8 num, const xyz_t* pos) = sAdo_OngenPos;

// ---- culling -----------------------------------------------------------------------

static s32 check_talk_tree(bIT_item_data* work, s32 type) {
    // The pointer is tested before the call, so talk_check may be null even with bit 0 of flags
    // set. The answer holds for a whole type, which lets the culling pass ask once per chain
    // instead of once per unit.
    return (work->flags & 1) && work->talk_check != nullptr && work->talk_check(type);
}

s32 bg_item_common_culling_check(Game_play* play, Actor* actor, const xyz_t* pos) {
    xyz_t proj;
    f32 w;
    Skin_Matrix_PrjMulVector(&play->projection_view_mtx, pos, &proj, &w);
    return Actor_draw_actor_no_culling_check2(actor, &proj, w) ? 1 : 0;
}

// The view test comes first, so the camera area is only asked about units that could be seen. A
// unit inside that area, with 65 as its size, is reported as not visible.
static s32 culling_check_talk(Game_play* play, Actor* actor, const xyz_t* pos) {
    if (!bg_item_common_culling_check(play, actor, pos)) return 0;
    return Camera2_CheckEnterCullingArea(pos->x, pos->z, 65.0f) ? 0 : 1;
}

// Refreshes the culled flag that the draw loops read, so it has to run before bg_item_common_draw
// for the flags to match the present view.
void bg_item_common_draw_check(Game_play* play, bIT_item_data* work, Actor* actor, bIT_draw_tbl* tbl) {
    if (tbl->type_head == nullptr) return;
    for (s32 t = 0; t < tbl->type_num; t++) {
        s32 h = tbl->type_head[t];
        // Head 0 means the type has no units, so entry 0 can't start a chain.
        if (h == 0) continue;
        bool talk = check_talk_tree(work, t);
        // A step is relative to the current entry: head 5 with step 3 leads to entry 8, and a step
        // of 256 there ends the chain. The index range keeps a bad step from leaving the entries,
        // and the guard ends a chain that loops, for instance through a step of 0.
        for (s32 k = h, guard = 0; k > 0 && k <= 256 && guard < 256; guard++) {
            bIT_draw_entry& e = tbl->entry[k];
            // The position is read back from the fourth row of the unit's matrix, so the entry
            // needs no separate position.
            xyz_t pos = {e.mtx.mf[3][0], e.mtx.mf[3][1], e.mtx.mf[3][2]};
            s32 visible = talk ? culling_check_talk(play, actor, &pos) : bg_item_common_culling_check(play, actor, &pos);
            e.culled = visible ? 0 : 1;
            if (e.next == 256) break;
            k += e.next;
        }
    }
}

// ---- chains --------------------------------------------------------------------------

// Walks a chain from its head: every unit up to the entry whose step is 256.
template <class F>
static void walk(bIT_draw_entry* head, F f) {
    bIT_draw_entry* e = head;
    // The step is tested before f runs, so the entry holding 256 is a terminator and is not passed
    // to f; a head that holds 256 draws nothing. The guard bounds a looping chain to 256 calls.
    for (s32 guard = 0; guard < 256 && e->next != 256; guard++) {
        f(e);
        e += e->next;
    }
}

// The material list is called once for the whole chain, and then each visible unit adds only its
// matrix and its model. The variant counts on from gfx_idx, so gfx_idx 4 with variant 2 picks
// dl[6].
void bg_item_common_draw_loop_type1(Graph* graph, THA_GA* buf, const bIT_draw_list* list, bIT_draw_entry* entry,
                                    Gfx (*dl)[2]) {
    put(buf, 0xDE000000, gfx_addr(dl[list->mat_idx]));
    walk(entry, [&](bIT_draw_entry* e) {
        if (e->culled) return;
        Matrix_put(&e->mtx);
        // Without a matrix of its own the unit would appear at the place of the previous one, so
        // it is left out; the return leaves only the lambda and the walk goes on.
        if (!put_matrix(graph, buf)) return;
        put(buf, 0xDE000000, gfx_addr(dl[list->gfx_idx + e->variant]));
    });
}

void bg_item_common_s_draw_loop_type1(Graph* graph, THA_GA* buf, const bIT_draw_list* list, s32 n, Vtx* vtx,
                                      bIT_draw_entry* entry, Gfx (*dl)[2]) {
    // The shadow model follows the variant of the head alone, so the units of one chain share a
    // single shadow shape.
    Gfx* model = dl[list->gfx_idx + entry->variant];
    walk(entry, [&](bIT_draw_entry* e) {
        if (e->culled) return;
        Matrix_put(&e->mtx);
        if (!put_matrix(graph, buf)) return;
        // Vertices are transformed by the matrix in force when they are loaded, so they are loaded
        // again after each unit's matrix and before the model that uses them.
        put(buf, vtx_load_word(n), gfx_addr(vtx));
        put(buf, 0xDE000000, gfx_addr(model));
    });
}

// Works like the first loop, but tints each unit by the colour of its light and calls dl[gfx_idx]
// without adding the variant.
void bXI_draw_loop_type1_xtree(Graph* graph, THA_GA* buf, const bIT_draw_list* list, bIT_draw_entry* entry,
                               Gfx (*dl)[2]) {
    static const u32 kColours[3] = {rgba(255, 255, 100, 255), rgba(100, 255, 255, 255), rgba(255, 100, 255, 255)};
    put(buf, 0xDE000000, gfx_addr(dl[list->mat_idx]));
    walk(entry, [&](bIT_draw_entry* e) {
        if (e->culled) return;
        Matrix_put(&e->mtx);
        if (!put_matrix(graph, buf)) return;
        // A unit without a light uses colour 0, and the next line sends an index outside 0 to 2
        // there as well, so the table can't be read out of bounds.
        s32 c = e->light != nullptr ? e->light->colour : 0;
        put(buf, 0xFA000080, kColours[(c >= 0 && c < 3) ? c : 0]);
        put(buf, 0xDE000000, gfx_addr(dl[list->gfx_idx]));
    });
    // The tint outlasts the chain, so the colour command is repeated with all bits set, along with
    // the other state, before later lists draw. This happens even if no unit was visible.
    put(buf, 0xE7000000, 0);
    put(buf, 0xFA000080, 0xFFFFFFFFu);
    put(buf, 0xD9000000, 0x00230405);
    put(buf, 0xFC127E60, 0xFFFFF3F8u);
}

// Shifts the x of the vertices flagged 1 in a copy, so the shared source keeps its shape while the
// shadow length changes. With no room, the unshifted source is returned and the shadow is still
// drawn. Null flags give a plain copy.
Vtx* bIT_copy_vtx(Graph* graph, Vtx* vtx, s32 n, const u8* flags, s32 shift) {
    if (vtx == nullptr || n <= 0) return vtx;
    // One Gfx slot is taken per vertex, which relies on a Vtx being no larger than a Gfx. The
    // block comes from the tail of the buffer, apart from the commands at its head.
    Gfx* block = gfx_buf_tail(gfx_buf_opaque(graph), (u32)n);
    if (block == nullptr) return vtx;
    Vtx* out = reinterpret_cast<Vtx*>(block);
    std::memcpy(out, vtx, sizeof(Vtx) * (size_t)n);
    for (s32 i = 0; i < n; i++)
        if (flags != nullptr && flags[i] == 1) out[i].x = (s16)(out[i].x + shift);
    return out;
}

// ---- one table ------------------------------------------------------------------------

static void draw_item_shadow(f32 stretch, Graph* graph, THA_GA* buf, const bIT_draw_part* part,
                             bIT_draw_entry* head, const u8* colour) {
    if (part->shadow_list == nullptr) return;
    // The shift is the length times the stretch, cut to a whole number: length 20 at stretch 1.5
    // moves the flagged vertices by 30. One copy serves the whole chain.
    Vtx* v = bIT_copy_vtx(graph, part->shadow_vtx, part->shadow_vtx_num, part->shadow_flags,
                          (s32)(part->shadow_len * stretch));
    put(buf, 0xDE000000, gfx_addr(part->dl_table[part->shadow_list->mat_idx]));
    // The shadow's alpha travels in the low byte of the first word, while the alpha within the
    // colour word stays at 255.
    put(buf, 0xFA000000u | colour[3], rgba(colour[0], colour[1], colour[2], 255));
    part->shadow_list->shadow(graph, buf, part->shadow_list, part->shadow_vtx_num, v, head, part->dl_table);
}

// Runs over the types twice: the first pass puts the models into the opaque buffer, the second
// writes the shadows after them as a list that the shadow buffer calls.
static void draw_item(f32 stretch, Game_play* play, bIT_draw_tbl* tbl, const u8* colour,
                      const bIT_draw_part_row* table) {
    Graph* graph = play->game.graph;
    THA_GA* opaque = gfx_buf_opaque(graph);
    if (tbl->type_head == nullptr) return;
    for (s32 t = 0; t < tbl->type_num; t++) {
        s32 h = tbl->type_head[t];
        const bIT_draw_part* part = table[t].part;
        if (h == 0 || part == nullptr) continue;
        for (s32 l = 0; l < part->list_num; l++) {
            // A part's lists run from first to last here, whereas a single item draws them from
            // last to first.
            const bIT_draw_list* list = part->lists[l];
            if (list->draw != nullptr) list->draw(graph, opaque, list, &tbl->entry[h], part->dl_table);
        }
    }
    // This slot is kept empty for gfxclose, which later gets it together with the end of the
    // nested list. The shadow commands therefore start one slot further on, at reserved + 1.
    Gfx* reserved = THA_GA_getHeadPtr(opaque);
    // Leaving here comes before the shadow buffer gets its call, so it can't point at a list that
    // was not begun.
    if (!gfx_buf_append(opaque, 0, 0)) return;
    put(gfx_buf_shadow(graph), 0xDE000000, gfx_addr(reserved + 1));
    for (s32 t = 0; t < tbl->type_num; t++) {
        s32 h = tbl->type_head[t];
        const bIT_draw_part* part = table[t].part;
        if (h == 0 || part == nullptr) continue;
        draw_item_shadow(stretch, graph, opaque, part, &tbl->entry[h], colour);
    }
    put(opaque, 0xDF000000, 0);
    if (THA_GA_isCrash(opaque)) return;
    THA_GA_setHeadPtr(opaque, gfxclose(reserved, THA_GA_getHeadPtr(opaque)));
}

// Must be paired with bit_draw_ta_clr around item drawing, because the state is left on in all
// three buffers. Of the single draws only bit_cmn_single_draw makes the pair itself; callers of
// the others have to do it.
void bit_draw_ta_set(Game_play* play) {
    Graph* g = play->game.graph;
    put(gfx_buf_opaque(g), 0xD5020001, 0);
    put(gfx_buf_shadow(g), 0xD5020001, 0);
    put(gfx_buf_translucent(g), 0xD5020001, 0);
}

void bit_draw_ta_clr(Game_play* play) {
    Graph* g = play->game.graph;
    put(gfx_buf_opaque(g), 0xD5020000, 0);
    put(gfx_buf_shadow(g), 0xD5020000, 0);
    put(gfx_buf_translucent(g), 0xD5020000, 0);
}

// The index is added from bit 16 up, so the words run from 0xF0804010 to 0xF0894010. The array
// must hold ten palettes.
void bg_item_common_palload(THA_GA* buf, u16* const* palettes) {
    for (u32 i = 0; i < 10; i++) put(buf, 0xF0804010u + (i << 16), gfx_addr(palettes[i]));
}

static void shadow_colour(Game_play* play, u8* colour) {
    mEnv_GetShadowPrimColor_Light(&colour[0], &colour[1], &colour[2], play);
    colour[3] = play->kankyo.shadow_alpha;
}

// The presets, the state and the palettes have to be in the buffers before the first table, since
// the item lists that follow build on them. The shadow colour and stretch are read once and shared
// by the four tables.
void bg_item_common_draw(Game_play* play, bIT_item_data* work, const bIT_draw_part_row* table) {
    Graph* graph = play->game.graph;
    preset(gfx_buf_opaque(graph), texture_z_light_fog_prim_bb_pal_opa);
    preset(gfx_buf_translucent(graph), texture_z_light_fog_prim_bb_pal_xlu);
    preset(gfx_buf_shadow(graph), texture_z_fog_lod_alpha_shadow);
    bit_draw_ta_set(play);
    u8 colour[4];
    shadow_colour(play, colour);
    f32 stretch = play->kankyo.shadow_pos;
    bg_item_common_palload(gfx_buf_opaque(graph), work->draw_data.palette);
    bg_item_common_palload(gfx_buf_translucent(graph), work->draw_data.palette);
    for (s32 t = 0; t < 4; t++)
        if (work->draw_tbl[t].valid == 1) draw_item(stretch, play, &work->draw_tbl[t], colour, table);
    // The far view and the clip records come before bit_draw_ta_clr because their single draws
    // depend on the state and palettes set above.
    bg_item_common_pc_draw_far(play, work);
    bIT_actor_drop_draw(play, &work->draw_data, &work->drop_list[0]);
    bIT_actor_drop_draw(play, &work->draw_data, &work->drop_list[1]);
    for (bIT_hole_effect& fx : work->holefx) bIT_actor_hole_effect_draw(play, &work->draw_data, &fx);
    bIT_actor_pit_draw(play, &work->draw_data, work->pit);
    bIT_actor_ten_coin_draw(play, &work->draw_data, work->ten_coin, stretch, colour);
    bIT_actor_fade_draw(play, &work->draw_data, work->fade);
    bit_draw_ta_clr(play);
}

// ---- single items ----------------------------------------------------------------------

static bool drawable(const bIT_draw_data* data, const bIT_type_data* type) {
    // The tests are ordered so that the part table is indexed only with a type from 0 to
    // nothing_type - 1; nothing_type itself counts as not drawable.
    if (data == nullptr || data->variant == nullptr || type == nullptr) return false;
    if (type->type < 0 || type->type >= data->variant->nothing_type) return false;
    return data->draw_part_table[type->type].part != nullptr;
}

static void single_matrix(const xyz_t* pos, const s_xyz* angle, const xyz_t* scale) {
    // The order matters: place, then turns about Y, X and Z, then scale. The first call passes 0
    // as its last argument and those that build on it pass 1.
    Matrix_translate(pos->x, pos->y, pos->z, 0);
    Matrix_RotateY(angle->y, 1);
    Matrix_RotateX(angle->x, 1);
    Matrix_RotateZ(angle->z, 1);
    Matrix_scale(scale->x, scale->y, scale->z, 1);
}

static void call_hook(THA_GA* buf, bIT_hook hook, void* data) {
    // The hook writes through the cursor without a check here, so it may use at most 64 commands.
    // With less room it is skipped and the item is still drawn.
    if (hook == nullptr || THA_GA_getFreeBytes(buf) < kSmallRoom) return;
    Gfx* cursor = THA_GA_getHeadPtr(buf);
    hook(&cursor, data);
    THA_GA_setHeadPtr(buf, cursor);
}

void bit_cmn_single_draw_BT(Game_play* play, const bIT_draw_data* data, const bIT_type_data* type,
                            const xyz_t* pos, const s_xyz* angle, const xyz_t* scale, u8 alpha, bIT_hook before,
                            bIT_hook after, void* hook_data) {
    if (!drawable(data, type)) return;
    const bIT_draw_part* part = data->draw_part_table[type->type].part;
    Graph* graph = play->game.graph;
    // Only an alpha of exactly 255 is drawn as opaque; 254 already goes to the translucent buffer
    // with its own set of modes.
    THA_GA* buf = alpha == 255 ? gfx_buf_opaque(graph) : gfx_buf_translucent(graph);
    Matrix_push();
    single_matrix(pos, angle, scale);
    call_hook(buf, before, hook_data);
    for (s32 l = part->list_num - 1; l >= 0; l--) {
        const bIT_draw_list* list = part->lists[l];
        // The material list comes first so that the modes written after it replace whatever it
        // set.
        put(buf, 0xDE000000, gfx_addr(part->dl_table[list->mat_idx]));
        if (alpha == 255) {
            put(buf, 0xE200001C, 0xC8113078u);
            put(buf, 0xFC127E60, 0xFFFFF3F8u);
        } else {
            put(buf, 0xE200001C, 0xC81049D8u);
            put(buf, 0xFC121A60, 0xFFFFFFF8u);
            put(buf, 0xFB000000, rgba(255, 255, 255, alpha));
        }
        // A break rather than a return, so that the after hook still runs and the matrix pushed
        // above is pulled again.
        if (!put_matrix(graph, buf)) break;
        put(buf, 0xDE000000, gfx_addr(part->dl_table[list->gfx_idx + type->variant]));
    }
    call_hook(buf, after, hook_data);
    Matrix_pull();
}

// Finds the draw type of an item from the ground it stands on, so the same item may resolve
// differently at another position. On false, out is left unfilled.
static bool unit_type(const bIT_draw_data* data, u16 item, const xyz_t* pos, bIT_type_data* out) {
    if (data == nullptr || data->variant == nullptr || data->type_data == nullptr) return false;
    if (!bIT_individual_draw_check(item)) return false;
    s32 ux = 0, uz = 0;
    mFI_Wpos2UtNum(&ux, &uz, *pos);
    u32* col = mFI_UtNum2UtCol(ux, uz);
    // A unit without a collision entry falls back on mFI_edge_ut_col, so the null pointer is not
    // read.
    fg_no2fg_type(item, out, col != nullptr ? *col : mFI_edge_ut_col, data->type_data, data->variant);
    return true;
}

void bit_cmn_single_drawS(Game_play* play, const bIT_draw_data* data, u16 item, const xyz_t* pos,
                          const s_xyz* angle, const xyz_t* scale, u8 alpha, bIT_hook before, bIT_hook after,
                          void* hook_data) {
    bIT_type_data td;
    if (!unit_type(data, item, pos, &td)) return;
    bit_cmn_single_draw_BT(play, data, &td, pos, angle, scale, alpha, before, after, hook_data);
}

void bit_cmn_single_draw(Game_play* play, u16 item, const xyz_t* pos, bIT_hook before, bIT_hook after, void* data,
                         f32 scale) {
    bIT_item_data* work = bIT_clip_work();
    if (work == nullptr) return;
    bit_draw_ta_set(play);
    s_xyz angle = {0, 0, 0};
    // The scale is used as given, without the factor 0.01 that dropped items apply; the far view
    // passes 0.01 as its full size.
    xyz_t sc = {scale, scale, scale};
    bit_cmn_single_drawS(play, &work->draw_data, item, pos, &angle, &sc, 255, before, after, data);
    bit_draw_ta_clr(play);
}

void bit_cmn_single_drawS_shadow(Game_play* play, const bIT_draw_data* data, u16 item, const xyz_t* pos,
                                 const s_xyz* angle, const xyz_t* scale, f32 stretch, u8, const u8* colour) {
    bIT_type_data td;
    // unit_type has to fill td before drawable can judge it, and only then is the part table
    // indexed.
    if (!unit_type(data, item, pos, &td) || !drawable(data, &td)) return;
    const bIT_draw_part* part = data->draw_part_table[td.type].part;
    if (part->shadow_list == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_shadow(graph);
    Matrix_push();
    single_matrix(pos, angle, scale);
    Vtx* v = bIT_copy_vtx(graph, part->shadow_vtx, part->shadow_vtx_num, part->shadow_flags,
                          (s32)(part->shadow_len * stretch));
    put(buf, 0xDE000000, gfx_addr(part->dl_table[part->shadow_list->mat_idx]));
    put(buf, 0xFA000000u | colour[3], rgba(colour[0], colour[1], colour[2], 255));
    // Vertices and model depend on the matrix, so all three are written or none.
    if (put_matrix(graph, buf)) {
        put(buf, vtx_load_word(part->shadow_vtx_num), gfx_addr(v));
        put(buf, 0xDE000000, gfx_addr(part->dl_table[part->shadow_list->gfx_idx + td.variant]));
    }
    Matrix_pull();
}

// ---- the upright far view -----------------------------------------------------------------

void bg_item_common_pc_draw_far(Game_play* play, bIT_item_data* work) {
    s32 xs[40], zs[40];
    s32 n = pc_portrait_view_blocks(play, xs, zs, 40);
    // Drawn only on fields whose id has its top four bits clear.
    if (n <= 0 || (mFI_GetFieldId() & 0xF000) != 0) return;
    // The arrays hold 40 blocks, so a larger count is cut before it is used as a bound.
    if (n > 40) n = 40;
    const bIT_draw_data* data = &work->draw_data;
    if (data->variant == nullptr || data->type_data == nullptr) return;
    Graph* graph = play->game.graph;
    s32 listed = work->item_table.count < 4 ? work->item_table.count : 4;
    for (s32 b = 0; b < n; b++) {
        s32 bx = xs[b], bz = zs[b];
        // Blocks of the item table are already drawn by the draw tables; leaving them out keeps
        // their items from being drawn twice.
        bool in_table = false;
        for (s32 i = 0; i < listed; i++)
            in_table |= work->item_table.entry[i].block_x == bx && work->item_table.entry[i].block_z == bz;
        const Item_no* grid = mFI_BkNumtoUtFGTop(bx, bz);
        f32 x0, z0;
        if (in_table || grid == nullptr || !mFI_BkNum2WposXZ(&x0, &z0, bx, bz)) continue;
        // Blocks are stored row by row: with block_x_max 7, block (2, 3) is entry 3 * 7 + 2 = 23.
        const mFM_block_info* bi = &g_fdinfo->block_info[bz * g_fdinfo->block_x_max + bx];
        f32 base = mFI_UtNum2BaseHeight(bx * 16, bz * 16) + 1.0f;
        const u16* deposit = mFI_GetDepositP(bx, bz);
        for (s32 r = 0; r < 16; r++) {
            // Tested once per row, so the margins have to cover up to 16 items. Running short ends
            // the whole far view, and the caller still restores the state.
            if (THA_GA_getFreeBytes(gfx_buf_opaque(graph)) < 16384 ||
                THA_GA_getFreeBytes(gfx_buf_translucent(graph)) < 4096)
                return;
            for (s32 c = 0; c < 16; c++) {
                s32 u = r * 16 + c;
                u16 item = grid[u];
                if (!bIT_individual_draw_check(item)) continue;
                // Each row has one word with a bit per column; a set bit leaves the unit out.
                if (deposit != nullptr && ((deposit[r] >> c) & 1)) continue;
                bIT_type_data td;
                fg_no2fg_type(item, &td, bi->unit_col[u], data->type_data, data->variant);
                // drawable repeats this test, but the type indexes the part table for its flags
                // before that call.
                if (td.type < 0 || td.type >= data->variant->nothing_type) continue;
                // The height is the block's base plus 10 for each step of keep_h, so keep_h 3
                // raises the item by 30.
                xyz_t pos = {x0 + td.pos_x[c], base + 10.0f * bi->keep_h[u], z0 + td.pos_z[r]};
                if (data->draw_part_table[td.type].flags & 2) {
                    // Row 5 and column 6 give 1 + 4 * 2 = 9. The shift depends only on the unit,
                    // so the item keeps its place from frame to frame, and the pattern repeats
                    // every four units.
                    s32 k = (r % 4) + 4 * (c % 4);
                    pos.x += rnd_data_x[k];
                    pos.z += rnd_data_z[k];
                }
                s_xyz angle = {0, 0, 0};
                xyz_t scale = {0.01f, 0.01f, 0.01f};
                bit_cmn_single_draw_BT(play, data, &td, &pos, &angle, &scale, 255, nullptr, nullptr, nullptr);
            }
        }
    }
}
