// The field drawer. The nine blocks around the player are worked out again
// every frame (by construction and by every move), so the drawer follows the
// player across block edges without a state of its own.
#include "ac_field_draw.h"

#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_actor_bg.h"
#include "field/m_field_info.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/evw_anime.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

// The port's portrait layout: the extra town blocks of the upright far view
// (cached per frame).
s32 pc_portrait_view_blocks(Game_play* play, s32* x, s32* z, s32 capacity);

void (*aFD_sound_pos)(s32 id, u8 sound, const xyz_t* pos) = sAdo_OngenPos;

const s8 draw_block_offset_table[aFD_BLOCK_NUM][2] = {{-1, 1}, {0, 1},   {1, 1},  {-1, 0}, {0, 0},
                                                      {1, 0},  {-1, -1}, {0, -1}, {1, -1}};
const s8 aFD_block_offset_table[aFD_BLOCK_NUM][2] = {{0, 0},   {-1, 0}, {1, 0},  {0, -1}, {-1, -1},
                                                     {1, -1}, {0, 1},  {-1, 1}, {1, 1}};
const s32 ongen_block_count_table[3] = {9, 1, 3};

namespace {

constexpr f32 kTwoPi = 6.2831855f;
constexpr f32 kScrollPerFrame = -0.42666668f;
constexpr f32 kBlockScale = 0.0625f;  // ground models are in 1/16 world units
constexpr f32 kAboveThePlayer = 1000.0f;
constexpr f32 kSourceHeight = 40.0f;
constexpr f32 kNoSourceNearer = 10000000.0f;  // squared distance the search starts from
constexpr u8 kEdgeAlpha = 144;
constexpr u16 kHighlightField = 0x3005;

// The water sources' ids run from the actor's own base id over six per
// block of the largest field; the pond and the frogs take the two after
// them. The base is the record's address, so every id lies inside this
// record and no other actor that keys its sounds by its own address meets
// one of them.
constexpr s32 kFrogSource = aFD_SOURCES_PER_BLOCK * mFI_TOWN_BLOCKS;
constexpr s32 kPondSource = kFrogSource + 1;
static_assert(sizeof(Field_Draw_actor) > (size_t)kPondSource, "source ids stay inside the drawer's own record");

// The block's culling box in model units: x and z 0 to 10240, y 0 to 2000.
const Vtx aFD_culling_vtx[8] = {
    {0, 0, 0, 0, 0, 0, {0, 0, 0, 0}},           {10240, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
    {10240, 0, 10240, 0, 0, 0, {0, 0, 0, 0}},   {0, 0, 10240, 0, 0, 0, {0, 0, 0, 0}},
    {0, 2000, 0, 0, 0, 0, {0, 0, 0, 0}},        {10240, 2000, 0, 0, 0, 0, {0, 0, 0, 0}},
    {10240, 2000, 10240, 0, 0, 0, {0, 0, 0, 0}}, {0, 2000, 10240, 0, 0, 0, {0, 0, 0, 0}},
};

constexpr u32 kNoFogNoLight = 0xD9FCFFFF;  // clear geometry bits 0x30000
constexpr u32 kFogAndLight = 0xD9FFFFFF;   // set them again (with 0x30000)
constexpr u32 kLoadEightVertices = 0x01008010;
constexpr u32 kCullUnlessOnScreen = 0x03000000;  // vertices 0 to 7
constexpr u64 kSegment10 = 0x0A000000;

// The culling box alone, and the block's opaque model behind it. The model
// repeats the culling commands instead of calling the first list: a cull
// ends the list it stands in, so only there does it also skip the model.
const Gfx aFD_cull_set_gfx[5] = {
    {kNoFogNoLight, 0},
    {kLoadEightVertices, gfx_addr(aFD_culling_vtx)},
    {kCullUnlessOnScreen, 14},
    {kFogAndLight, 0x30000},
    {0xDF000000, 0},
};
const Gfx aFD_cull_set_model[6] = {
    aFD_cull_set_gfx[0], aFD_cull_set_gfx[1], aFD_cull_set_gfx[2], aFD_cull_set_gfx[3],
    {0xDE000000, kSegment10},
    {0xDF000000, 0},
};

// The river's default flow: one two-layer scroll on segment 8.
EVW_ANIME_SCROLL aFD_texture_scroll2_data[2] = {{1, -1, 32, 32}, {-1, -2, 32, 32}};
const Evw_Anime aFD_evw_data[1] = {{-1, 0, EVW_ANIME_TYPE_SCROLL2, {}, aFD_texture_scroll2_data}};

u32 segment_word(s32 segment) { return 0xDB060020u + 4u * (u32)(segment - 8); }

void room_prim(Game_play* play) { Global_kankyo_set_room_prim(play); }
void no_prim(Game_play*) {}
// By the scene's field kind.
void (*const draw_proc[4])(Game_play*) = {no_prim, room_prim, room_prim, no_prim};

Field_Draw_actor* as_drawer(Actor* actor) { return reinterpret_cast<Field_Draw_actor*>(actor); }

void put(THA_GA* buf, u32 w0, u64 w1) { gfx_buf_append(buf, w0, w1); }

void fill_entry(aFD_block_entry* e, s32 bx, s32 bz) {
    e->block_x = bx;
    e->block_z = bz;
    mFI_BkNum2WposXZ(&e->x, &e->z, bx, bz);
    e->base_y = mFI_BkNum2BaseHeight(bx, bz);
    e->draw = 1;
}

// A source id: the drawer's base id (its address, wrapped to 32 bits) plus
// an offset, summed without signed overflow.
s32 source_id(const Field_Draw_actor* drawer, s32 offset) { return (s32)((u32)(uintptr_t)drawer + (u32)offset); }

bool marine_block(s32 bx, s32 bz) { return (mFI_BkNum2BlockKind(bx, bz) & aFD_KIND_MARINE) != 0; }

// The beach colour as a two-command list in segment 12 of the ground list.
void set_beach_segment(const aFD_marine_info& m, Graph* graph) {
    const Gfx* list = gfx_empty_list;
    Gfx* g = gfx_buf_tail(gfx_buf_opaque(graph), 2);
    if (g != nullptr) {
        g[0] = {0xFB000000, ((u64)m.beach_r << 24) | ((u64)m.beach_g << 16) | ((u64)m.beach_b << 8) | m.beach_a};
        g[1] = {0xDF000000, 0};
        list = g;
    }
    put(gfx_buf_bg(graph), segment_word(12), gfx_addr(list));
}

// The sea's two scroll lists in segments 11 and 13 of the translucent list.
void set_sea_scroll_segments(const aFD_marine_info& m, Graph* graph) {
    const s32 a = 2 * m.scroll_a, b = 2 * m.scroll_b;
    Gfx* first = two_tex_scroll_selkor(graph, 0, 0, a, 32, 32, 1, 0, b, 32, 64);
    Gfx* second = two_tex_scroll_selkor(graph, 0, 0, a, 32, 32, 1, 0, b, 32, 32);
    THA_GA* xlu = gfx_buf_translucent(graph);
    put(xlu, segment_word(11), gfx_addr(first));
    put(xlu, segment_word(13), gfx_addr(second));
}

void aFD_DrawBlock(Field_Draw_actor* drawer, Game_play* play, const aFD_block_entry& e) {
    if (!e.draw) return;
    void* opa = mFI_GetBGDisplayListRom(e.block_x, e.block_z);
    void* xlu_list = mFI_GetBGDisplayListRom_XLU(e.block_x, e.block_z);
    // A block without ground lists (outside the field) writes nothing.
    if (opa == nullptr && xlu_list == nullptr) return;
    u8 anim_count = 0;
    const Evw_Anime* anim = static_cast<const Evw_Anime*>(mFI_GetBGTexAnimInfo(&anim_count, e.block_x, e.block_z));

    Graph* graph = play->game.graph;
    THA_GA* bg = gfx_buf_bg(graph);
    THA_GA* xlu = gfx_buf_translucent(graph);
    Matrix_translate(e.x, e.base_y, e.z, 0);
    Matrix_scale(kBlockScale, kBlockScale, kBlockScale, 1);
    _texture_z_light_fog_prim_xlu(graph);
    _texture_z_light_fog_prim_bg(graph);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx == nullptr) return;  // no room for the matrix: the block is not drawn this frame
    put(xlu, 0xDA380003, gfx_addr(mtx));
    put(bg, 0xDA380003, gfx_addr(mtx));

    Evw_Anime_Set(play, anim != nullptr ? anim : aFD_evw_data);
    draw_proc[common_data.field_type & 3](play);

    const bool marine = marine_block(e.block_x, e.block_z);
    if (marine) set_beach_segment(drawer->marine, graph);
    if (opa != nullptr) {
        // The ground's model addresses its vertices through segment 10, from
        // its own commands wherever the disc's list was placed.
        put(bg, segment_word(10), gfx_addr(disc_list_home(static_cast<const Gfx*>(opa))));
        put(bg, 0xDE000000, gfx_addr(aFD_cull_set_model));
    }
    if (marine) set_sea_scroll_segments(drawer->marine, graph);
    if (xlu_list != nullptr) {
        if (mFI_GetFieldId() == kHighlightField) {
            const xyz_t at = {160.0f, 70.0f, 180.0f};
            Setpos_HiliteReflect_xlu_init(&at, play);
        }
        put(xlu, 0xDE000000, gfx_addr(xlu_list));
    }
}

void bracket(Graph* graph, u32 value) {
    put(gfx_buf_bg(graph), 0xD5020000u | value, 0);
    put(gfx_buf_translucent(graph), 0xD5020000u | value, 0);
}

}  // namespace

// ---- the frame's preparation ---------------------------------------------------------------

void aFD_MakeMarinScrollInfoBase(aFD_marine_info* info, u32 frame) {
    const s32 phase = (s32)(frame % aFD_WAVE_PERIOD);
    const f32 angle = kTwoPi * (f32)phase / (f32)aFD_WAVE_PERIOD;
    const f32 c = cosf_table(angle);
    const f32 c2 = cosf_table(angle - 1.2f);
    info->phase = phase;
    info->scroll_a = (s32)((f32)frame * kScrollPerFrame) - 7;
    info->scroll_b = (s32)(32.0f - 32.0f * c);
    mCoBG_WaveCos2BgCheck(c);
    info->beach_r = (u8)(s32)(165.0f - 21.0f * c2);
    info->beach_g = (u8)(s32)(146.0f - 18.0f * c2);
    info->beach_b = (u8)(s32)(110.0f - 14.0f * c2);
    info->beach_a = 255;
}

void aFD_PrepareFieldDraw(Field_Draw_actor* drawer, Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player != nullptr) {
        const xyz_t& p = player->world.position;
        s32 bx, bz;
        mFI_Wpos2BlockNum(&bx, &bz, p);
        drawer->actor.world.position = {p.x, p.y + kAboveThePlayer, p.z};
        for (s32 i = 0; i < aFD_BLOCK_NUM; i++)
            fill_entry(&drawer->block[i], bx + draw_block_offset_table[i][0], bz + draw_block_offset_table[i][1]);
    }
    aFD_MakeMarinScrollInfoBase(&drawer->marine, play->frame_counter);
}

// ---- sounds ---------------------------------------------------------------------------------

s32 aFD_OperateWaterSound(Field_Draw_actor* drawer, const xyz_t* listener, s32 kind, u8 sound, s32 pattern,
                          f32 x_offset, f32 z_offset) {
    struct Found {
        s32 index, block_x, block_z;
        f32 dist_sq;
    };
    if (pattern < 0 || pattern > 2) pattern = 0;
    s32 lbx, lbz;
    if (!mFI_Wpos2BlockNum(&lbx, &lbz, *listener)) return 0;

    Found found[aFD_BLOCK_NUM * aFD_SOURCES_PER_BLOCK];
    s32 n = 0;
    for (s32 b = 0; b < ongen_block_count_table[pattern]; b++) {
        const s32 bx = lbx + aFD_block_offset_table[b][0], bz = lbz + aFD_block_offset_table[b][1];
        const mFM_sound_source* src = mFI_GetSoundSourcePBlockNum(bx, bz);
        if (src == nullptr) continue;
        for (s32 i = 0; i < aFD_SOURCES_PER_BLOCK; i++) {
            if (src[i].kind != kind) continue;
            const f32 dx = src[i].x - listener->x, dz = src[i].z - listener->z;
            found[n++] = {i, bx, bz, dx * dx + dz * dz};
        }
    }
    if (n == 0) return 0;

    s32 picked[2] = {-1, -1};
    for (s32& pick : picked) {
        f32 best = kNoSourceNearer;
        for (s32 k = 0; k < n; k++) {
            if (k == picked[0]) continue;
            if (found[k].dist_sq < best) {
                best = found[k].dist_sq;
                pick = k;
            }
        }
    }

    s32 updated = 0;
    for (s32 k : picked) {
        if (k < 0) continue;
        const Found& f = found[k];
        const mFM_sound_source& s = mFI_GetSoundSourcePBlockNum(f.block_x, f.block_z)[f.index];
        const xyz_t ground = {s.x, 0.0f, s.z};
        const xyz_t pos = {s.x + x_offset, mCoBG_GetBgY_OnlyCenter_FromWpos(ground, 0.0f) + kSourceHeight,
                           s.z + z_offset};
        const s32 n_block = f.block_z * mFI_GetBlockXMax() + f.block_x;
        aFD_sound_pos(source_id(drawer, n_block * aFD_SOURCES_PER_BLOCK + f.index), sound, &pos);
        updated = 1;
    }
    return updated;
}

s32 aFD_FrogChorusTime(s32 month, s32 hour) {
    if (month < 5 || month > 8) return 0;
    return (hour >= 18 && hour <= 21) || (hour >= 4 && hour <= 6);
}

namespace {

void pond_sounds(Field_Draw_actor* drawer, s32 bx, s32 bz) {
    s32 u, v;
    if (!mRF_SearchPond(&u, &v, bx, bz)) return;
    const lbRTC_time& now = common_data.time.now_time;
    if (aFD_FrogChorusTime(now.month, now.hour)) {
        xyz_t at = {40.0f + 40.0f * (f32)u, 0.0f, 40.0f + 40.0f * (f32)v};
        at.y = mCoBG_GetBgY_OnlyCenter_FromWpos(at, 0.0f);
        aFD_sound_pos(source_id(drawer, kFrogSource), aFD_SOUND_FROG, &at);
    }
    xyz_t at = {20.0f + 40.0f * (f32)u, 0.0f, 20.0f + 40.0f * (f32)v};
    at.y = mCoBG_GetBgY_OnlyCenter_FromWpos(at, 0.0f);
    aFD_sound_pos(source_id(drawer, kPondSource), aFD_SOUND_POND, &at);
}

}  // namespace

// ---- the actor --------------------------------------------------------------------------

void Bg_Draw_Actor_ct(Actor* actor, Game_play* play) { aFD_PrepareFieldDraw(as_drawer(actor), play); }

void Bg_Draw_Actor_dt(Actor*, Game_play*) {}

void Bg_Draw_Actor_move(Actor* actor, Game_play* play) {
    Field_Draw_actor* drawer = as_drawer(actor);
    aFD_PrepareFieldDraw(drawer, play);
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    const xyz_t& p = player->world.position;
    s32 bx, bz;
    if (!mFI_Wpos2BlockNum(&bx, &bz, p)) return;
    if (marine_block(bx, bz)) {
        aFD_OperateWaterSound(drawer, &p, aFD_SOURCE_WAVE, aFD_SOUND_WAVE, 2, 0.0f, 175.0f);
    } else {
        aFD_OperateWaterSound(drawer, &p, aFD_SOURCE_RIVER, aFD_SOUND_RIVER, 0, 0.0f, 0.0f);
    }
    pond_sounds(drawer, bx, bz);
}

void Bg_Draw_Actor_draw(Actor* actor, Game_play* play) {
    Field_Draw_actor* drawer = as_drawer(actor);
    Graph* graph = play->game.graph;
    put(gfx_buf_bg(graph), 0xCE000000, kEdgeAlpha);
    put(gfx_buf_translucent(graph), 0xCE000000, kEdgeAlpha);
    bracket(graph, 1);
    for (const aFD_block_entry& e : drawer->block) aFD_DrawBlock(drawer, play, e);

    s32 xs[aFD_FAR_BLOCK_MAX], zs[aFD_FAR_BLOCK_MAX];
    s32 n = pc_portrait_view_blocks(play, xs, zs, aFD_FAR_BLOCK_MAX);
    if (n > aFD_FAR_BLOCK_MAX) n = aFD_FAR_BLOCK_MAX;
    const aFD_block_entry& own = drawer->block[aFD_OWN_BLOCK];
    for (s32 i = 0; i < n; i++) {
        const s32 dx = xs[i] - own.block_x, dz = zs[i] - own.block_z;
        if (dx >= -1 && dx <= 1 && dz >= -1 && dz <= 1) continue;  // one of the nine
        aFD_block_entry far;
        fill_entry(&far, xs[i], zs[i]);
        aFD_DrawBlock(drawer, play, far);
    }
    bracket(graph, 0);
}

// ---- profiles ----------------------------------------------------------------------------

Actor_profile actor_profile_4 = {aFD_PROFILE_ID,
                                 ACTOR_PART_FG,
                                 0,
                                 0x30,
                                 0,
                                 3,
                                 {},
                                 sizeof(Field_Draw_actor),
                                 Bg_Draw_Actor_ct,
                                 Bg_Draw_Actor_dt,
                                 Bg_Draw_Actor_move,
                                 Bg_Draw_Actor_draw,
                                 nullptr};
extern Actor_profile Field_Draw_Profile __attribute__((alias("actor_profile_4")));

namespace {
void Fieldm_Actor_ct(Actor*, Game_play*) {}
void Fieldm_Actor_dt(Actor*, Game_play*) {}
void Fieldm_Actor_move(Actor*, Game_play*) {}
void Fieldm_Actor_draw(Actor*, Game_play*) {}
}  // namespace

Actor_profile actor_profile_3 = {aFD_FIELDM_PROFILE_ID,
                                 ACTOR_PART_BG,
                                 0,
                                 0,
                                 0,
                                 3,
                                 {},
                                 sizeof(Actor),
                                 Fieldm_Actor_ct,
                                 Fieldm_Actor_dt,
                                 Fieldm_Actor_move,
                                 Fieldm_Actor_draw,
                                 nullptr};
extern Actor_profile Fieldm_Draw_Profile __attribute__((alias("actor_profile_3")));
