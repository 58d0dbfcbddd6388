// The item layer's display lists: the half-texel bracket, palettes, one
// material call per type and a model per unculled unit, the shadows' nested
// list, talk culling, single and far draws, structure shadows and fades.
#include "bg_item_fixture.h"
#include "frame/TwoHeadArena.h"

#include <algorithm>

using namespace bg_item_test;

// The camera's talk culling and the upright far view, set by the tests.
static s32 talk_mode = 0;
static f32 talk_min_x = 0, talk_max_x = 0;
s32 Camera2_CheckCullingMode(void) { return talk_mode; }
s32 Camera2_CheckEnterCullingArea(f32 x, f32, f32 margin) {
    return x + margin >= talk_min_x && x - margin <= talk_max_x;
}
static std::vector<std::pair<s32, s32>> far_blocks;
s32 pc_portrait_view_blocks(Game_play*, s32* x, s32* z, s32 capacity) {
    s32 n = 0;
    for (auto& b : far_blocks) {
        if (n >= capacity) break;
        x[n] = b.first;
        z[n] = b.second;
        n++;
    }
    return n;
}

namespace {

u64 dl(s32 type, s32 list) { return gfx_addr(bIT_type_part(&bIT_variant_normal, type)->dl_table[list]); }

s32 count(const std::vector<Gfx>& g, u64 w0, u64 w1) {
    return (s32)std::count_if(g.begin(), g.end(), [&](const Gfx& r) { return r.w0 == w0 && r.w1 == w1; });
}
s32 count0(const std::vector<Gfx>& g, u64 w0) {
    return (s32)std::count_if(g.begin(), g.end(), [&](const Gfx& r) { return r.w0 == w0; });
}

struct Buffers {
    THA_GA *opa, *xlu, *sha;
    Gfx *opa0, *xlu0, *sha0;
    explicit Buffers(Game_play* play) {
        Graph* g = play->game.graph;
        opa = gfx_buf_opaque(g);
        xlu = gfx_buf_translucent(g);
        sha = gfx_buf_shadow(g);
        opa0 = THA_GA_getHeadPtr(opa);
        xlu0 = THA_GA_getHeadPtr(xlu);
        sha0 = THA_GA_getHeadPtr(sha);
    }
    std::vector<Gfx> o() const { return records(opa0, opa); }
    std::vector<Gfx> x() const { return records(xlu0, xlu); }
    std::vector<Gfx> s() const { return records(sha0, sha); }
};

}  // namespace

class BgItemDraw : public BgItemFixture {
protected:
    void SetUp() override {
        BgItemFixture::SetUp();
        talk_mode = 0;
        far_blocks.clear();
        // The identity view: units up to x = 350 are in view.
        load({{0, 0}});
        player(20, 20);
        play()->kankyo.shadow_pos = 0.5f;
        play()->kankyo.shadow_alpha = 0x60;
    }
    void TearDown() override {
        far_blocks.clear();
        talk_mode = 0;
        BgItemFixture::TearDown();
    }
};

TEST_F(BgItemDraw, LayerWordsCullingAndShadows) {
    item(1, 0) = 0x0008;   // grass, variant 0
    item(2, 0) = 0x000A;   // grass, variant 2
    item(3, 1) = 0x0005;   // fence at x = 120: in view, with a shadow
    item(12, 1) = 0x0005;  // fence at x = 480: culled
    Actor* a = make_bg(1);
    bIT_actor_move(a, play());
    Buffers b(play());
    bIT_actor_draw(a, play());
    std::vector<Gfx> o = b.o(), x = b.x(), s = b.s();
    // Half-texel bracket around everything of the layer in all three buffers.
    for (const std::vector<Gfx>* buf : {&o, &x, &s}) {
        ASSERT_GE(count0(*buf, 0xD5020001), 1);
        auto set = std::find_if(buf->begin(), buf->end(), [](const Gfx& r) { return r.w0 == 0xD5020001; });
        EXPECT_EQ(buf->back().w0, 0xD5020000u);
        EXPECT_EQ(count0(*buf, 0xD5020000), 1);
        EXPECT_LT(set - buf->begin(), 3);
    }
    // Palettes 0-9 in the opaque and the translucent buffer.
    bIT_item_data* w = bIT_actor_work(a);
    for (u32 i = 0; i < 10; i++) {
        EXPECT_EQ(count(o, 0xF0804010u + (i << 16), gfx_addr(w->draw_data.palette[i])), 1) << i;
        EXPECT_EQ(count(x, 0xF0804010u + (i << 16), gfx_addr(w->draw_data.palette[i])), 1) << i;
    }
    // One material call per type, a model per unit in view.
    EXPECT_EQ(count(o, 0xDE000000, dl(6, 0)), 1);
    EXPECT_EQ(count(o, 0xDE000000, dl(6, 1)), 1);
    EXPECT_EQ(count(o, 0xDE000000, dl(6, 3)), 1);
    EXPECT_EQ(count(o, 0xDE000000, dl(4, 0)), 1);
    EXPECT_EQ(count(o, 0xDE000000, dl(4, 1)), 1);  // the culled fence draws nothing
    // The shadow buffer calls one nested list of the opaque buffer, which
    // holds the fence's shadow: material, colour, then matrix, vertices and
    // model for the fence in view only.
    std::vector<Gfx> calls;
    for (const Gfx& r : s)
        if (r.w0 == 0xDE000000) calls.push_back(r);
    ASSERT_FALSE(calls.empty());
    const Gfx* nested = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(calls.back().w1));
    ASSERT_GT(nested, b.opa0);
    ASSERT_LT(nested, THA_GA_getHeadPtr(b.opa));
    std::vector<Gfx> n;
    for (const Gfx* r = nested; r->w0 != 0xDF000000 && n.size() < 64; r++) n.push_back(*r);
    ASSERT_EQ(n.size(), 5u);
    EXPECT_EQ(n[0].w0, 0xDE000000u);
    EXPECT_EQ(n[0].w1, dl(4, 2));
    EXPECT_EQ(n[1].w0, 0xFA000060u);
    EXPECT_EQ(n[1].w1 & 0xFF, 0xFFu);
    EXPECT_EQ(n[2].w0, 0xDA380003u);
    EXPECT_EQ(n[3].w0, 0x01000000u + (4u << 12) + 8u);
    EXPECT_EQ(n[4].w1, dl(4, 3));
    const Vtx* v = reinterpret_cast<const Vtx*>(static_cast<uintptr_t>(n[3].w1));
    const Vtx* src = bIT_type_part(&bIT_variant_normal, 4)->shadow_vtx;
    const u8* flags = bIT_type_part(&bIT_variant_normal, 4)->shadow_flags;
    for (s32 i = 0; i < 4; i++) EXPECT_EQ(v[i].x, src[i].x + (flags[i] ? 20 : 0)) << i;  // trunc(40 x 0.5)
}

TEST_F(BgItemDraw, TalkHidesTallKindsOnly) {
    item(3, 1) = 0x0804;   // a grown tree: talk-limited
    item(4, 1) = 0x0008;   // a weed
    item(5, 1) = 0x0845;   // a flower
    item(8, 5) = 0x0007;   // the notice board at x = 320, outside the area
    talk_mode = 1;
    talk_min_x = 100;
    talk_max_x = 220;
    Actor* a = make_bg(1);
    bIT_actor_move(a, play());
    bIT_item_data* w = bIT_actor_work(a);
    const bIT_draw_tbl& t = w->draw_tbl[w->tbl_idx[0]];
    EXPECT_EQ(t.entry[1 * 16 + 3 + 1].culled, 1);
    EXPECT_EQ(t.entry[1 * 16 + 4 + 1].culled, 0);
    EXPECT_EQ(t.entry[1 * 16 + 5 + 1].culled, 0);
    EXPECT_EQ(t.entry[5 * 16 + 8 + 1].culled, 0);
    talk_mode = 0;
    bIT_actor_move(a, play());
    EXPECT_EQ(t.entry[1 * 16 + 3 + 1].culled, 0);
}

TEST_F(BgItemDraw, SingleDrawsOpaqueAndTranslucent) {
    Actor* a = make_bg(1);
    bIT_item_data* w = bIT_actor_work(a);
    xyz_t at = centre(2, 2);
    {
        // Before the first move the variant's type data is not known yet.
        Buffers b(play());
        bit_cmn_single_draw(play(), 0x2800, &at, nullptr, nullptr, nullptr, 0.01f);
        EXPECT_EQ(count0(b.o(), 0xDE000000), 0);
    }
    bIT_actor_move(a, play());
    xyz_t pos = centre(2, 2);
    s_xyz angle = {0, 0, 0};
    xyz_t scale = {0.01f, 0.01f, 0.01f};
    for (u8 alpha : {(u8)255, (u8)128}) {
        Buffers b(play());
        bit_cmn_single_drawS(play(), &w->draw_data, 0x2800, &pos, &angle, &scale, alpha, nullptr, nullptr, nullptr);
        std::vector<Gfx> got = alpha == 255 ? b.o() : b.x();
        std::vector<Gfx> other = alpha == 255 ? b.x() : b.o();
        EXPECT_TRUE(other.empty());
        ASSERT_EQ(got.size(), alpha == 255 ? 5u : 6u);
        EXPECT_EQ(got[0].w1, dl(76, 0));
        EXPECT_EQ(got[1].w0, 0xE200001Cu);
        EXPECT_EQ(got[1].w1, alpha == 255 ? 0xC8113078u : 0xC81049D8u);
        EXPECT_EQ(got[2].w0, alpha == 255 ? 0xFC127E60u : 0xFC121A60u);
        if (alpha != 255) { EXPECT_EQ(got[3].w0, 0xFB000000u); }
        if (alpha != 255) { EXPECT_EQ(got[3].w1, 0xFFFFFF80u); }
        EXPECT_EQ(got.back().w1, dl(76, 1));
    }
    // Nothing for the nothing type, a number without a model or nothing.
    Buffers b(play());
    for (u16 it : {0x0006, 0x0000, 0x0900, 0x4000})
        bit_cmn_single_drawS(play(), &w->draw_data, it, &pos, &angle, &scale, 255, nullptr, nullptr, nullptr);
    EXPECT_TRUE(b.o().empty());
}

TEST_F(BgItemDraw, FarViewSkipsListedBlocksAndGuardsTheArena) {
    item(2 * 16 + 3, 2 * 16 + 3) = 0x0804;  // block (2, 2)
    item(2 * 16 + 4, 2 * 16 + 3) = 0x0804;
    bury(2 * 16 + 4, 2 * 16 + 3);            // buried: no far draw
    item(5, 5) = 0x0804;                     // block (0, 0), drawn by its table
    far_blocks = {{0, 0}, {2, 2}, {7, 7}};
    Actor* a = make_bg(1);
    bIT_actor_move(a, play());
    {
        Buffers b(play());
        bg_item_common_pc_draw_far(play(), bIT_actor_work(a));
        std::vector<Gfx> o = b.o();
        EXPECT_EQ(count0(o, 0xDA380003), 1);
        EXPECT_EQ(count(o, 0xDE000000, dl(26, 1)), 1);
    }
    // Below 16,384 free opaque bytes the far view draws nothing.
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    s32 free_bytes = THA_GA_getFreeBytes(opa);
    ASSERT_NE(gfx_buf_tail(opa, (u32)((free_bytes - 16000) / 16)), nullptr);
    Buffers b(play());
    bg_item_common_pc_draw_far(play(), bIT_actor_work(a));
    EXPECT_TRUE(b.o().empty());
}

TEST_F(BgItemDraw, ChristmasTreesTakeTheirLightColours) {
    item(1, 0) = 0x0060;  // row 0 column 1: phase 1
    item(2, 0) = 0x0060;  // phase 2
    Actor* a = make_bg(81);
    play()->frame_counter = 32;
    bXI_actor_move(a, play());
    Buffers b(play());
    bXI_actor_draw(a, play());
    std::vector<Gfx> o = b.o();
    std::vector<u64> colours;
    for (const Gfx& r : o)
        if (r.w0 == 0xFA000080) colours.push_back(r.w1);
    // Chain order: the later unit first; (32 + 2) mod 3 = 1, (32 + 1) mod 3 = 0; then white.
    ASSERT_GE(colours.size(), 3u);
    EXPECT_EQ(colours[colours.size() - 3], 0x64FFFFFFu);
    EXPECT_EQ(colours[colours.size() - 2], 0xFFFF64FFu);
    EXPECT_EQ(colours.back(), 0xFFFFFFFFu);
}

TEST_F(BgItemDraw, StructureShadowModes) {
    make_bg(1);
    static Vtx vtx[4] = {{10, 0, 0, 0, 0, 0, {}}, {20, 0, 0, 0, 0, 0, {}}, {30, 0, 0, 0, 0, 0, {}},
                         {40, 0, 0, 0, 0, 0, {}}};
    static const u8 shift[4] = {0, 1, 0, 1};
    static Gfx mesh[1] = {{0xDF000000, 0}};
    bIT_shadow_data data = {4, shift, 60.0f, vtx, mesh};
    for (s32 mode : {1, 0}) {
        Buffers b(play());
        bIT_get_clip()->draw_shadow(play(), &data, mode);
        std::vector<Gfx> s = b.s();
        ASSERT_EQ(s.size(), mode == 1 ? 9u : 6u);
        EXPECT_EQ(s[0].w0, 0xE7000000u);
        EXPECT_EQ(s[1].w0, 0xDA380003u);
        EXPECT_EQ(s[2].w0, 0xDB060020u);
        EXPECT_EQ(s[3].w0, 0xFA000060u);
        EXPECT_EQ(s[3].w1 & 0xFF, 0x60u);
        const Vtx* v = reinterpret_cast<const Vtx*>(static_cast<uintptr_t>(s[2].w1));
        EXPECT_EQ(v[0].x, 10);
        EXPECT_EQ(v[1].x, 20 + 30);  // trunc(60 x 0.5)
        EXPECT_EQ(v[3].x, 40 + 30);
        if (mode == 1) {
            EXPECT_EQ(s[4].w0, 0xD9000000u);
            EXPECT_EQ(s[4].w1, 0x210455u);
            EXPECT_EQ(s[6].w1, 0x210445u);
            EXPECT_EQ(count(s, 0xDE000000, gfx_addr(mesh)), 2);
        } else {
            EXPECT_EQ(count(s, 0xDE000000, gfx_addr(mesh)), 1);
        }
        EXPECT_EQ(s.back().w0, 0xD9FFFFAFu);
    }
}

TEST_F(BgItemDraw, FadesStepDownAndShareThreeRecords) {
    Actor* a = make_bg(1);
    bIT_item_data* w = bIT_actor_work(a);
    for (s32 i = 0; i < 4; i++) item(4 + i, 4) = 0x0845;
    bIT_clip* clip = bIT_get_clip();
    for (s32 i = 0; i < 3; i++) EXPECT_EQ(clip->fade_entry(0x0845, centre(4 + i, 4)), 1);
    EXPECT_EQ(clip->fade_entry(0x0845, centre(7, 4)), 0);  // all three at 255
    EXPECT_EQ(item(4, 4), 0);
    EXPECT_EQ(item(7, 4), 0x0845);
    bIT_actor_fade_move(play(), w->fade);
    w->fade[1].alpha = 100;  // the lowest alpha is taken next
    EXPECT_EQ(clip->fade_entry(0x0845, centre(7, 4)), 1);
    EXPECT_EQ(w->fade[1].alpha, 255);
    EXPECT_EQ(w->fade[1].position.x, centre(7, 4).x);
    std::vector<s32> alphas;
    for (s32 step = 1; step <= 13; step++) {
        bIT_actor_fade_move(play(), w->fade);
        alphas.push_back(w->fade[1].active ? w->fade[1].alpha : -1);
    }
    EXPECT_EQ(alphas.front(), 235);
    EXPECT_EQ(alphas[11], 15);
    EXPECT_EQ(alphas[12], -1);  // freed on the thirteenth step
}

// Until the disc's lists are written over them, each kind's model calls
// its plain shape (then ends) and its material only ends; holes, cracks and
// the honeycomb draw nothing.
TEST(BgItemShapes, EachKindsModelCallsItsPlainShape) {
    constexpr u64 kEnd = static_cast<u64>(G_ENDDL) << 24;
    struct Case {
        s32 type;
        s32 shape;
    };
    const Case cases[] = {{0, bIT_SHAPE_THING},  {4, bIT_SHAPE_THING},  {6, bIT_SHAPE_PLANT}, {10, -1},
                          {11, -1},              {13, -1},              {16, bIT_SHAPE_THING}, {22, bIT_SHAPE_TREE},
                          {26, bIT_SHAPE_TREE},  {27, bIT_SHAPE_TREE},  {34, bIT_SHAPE_PLANT}, {38, bIT_SHAPE_TREE},
                          {49, bIT_SHAPE_TREE},  {54, bIT_SHAPE_THING}, {76, bIT_SHAPE_THING}};
    for (const Case& c : cases) {
        const bIT_draw_part* part = bIT_type_part(&bIT_variant_normal, c.type);
        ASSERT_NE(part, nullptr) << c.type;
        EXPECT_EQ(part->dl_table[0][0].w0, kEnd) << c.type;
        const Gfx& call = part->dl_table[1][0];
        if (c.shape < 0) {
            EXPECT_EQ(call.w0, kEnd) << c.type;
            continue;
        }
        EXPECT_EQ(call.w0, static_cast<u64>(G_DL) << 24) << c.type;
        EXPECT_EQ(call.w1, gfx_addr(bIT_shape_model[c.shape])) << c.type;
        EXPECT_EQ(part->dl_table[1][1].w0, kEnd) << c.type;
    }
    // The grass's three variants each call the tuft.
    const bIT_draw_part* grass = bIT_type_part(&bIT_variant_normal, 6);
    for (s32 v = 1; v <= 3; v++) EXPECT_EQ(grass->dl_table[v][0].w1, gfx_addr(bIT_shape_model[bIT_SHAPE_PLANT])) << v;
    // Each shape loads its own vertices first; without the disc it only ends.
    for (s32 s = 0; s < bIT_SHAPE_NUM; s++) {
        EXPECT_EQ(bIT_shape_model[s][0].w0, kEnd) << s;
        EXPECT_EQ(bIT_shape_model[s][0].w1, gfx_addr(bIT_shape_model_v[s])) << s;
    }
}

TEST(BgItemShapes, NamesPickTheirShape) {
    const std::pair<const char*, s32> cases[] = {
        {nullptr, -1},
        {"hole00_s_part", -1},
        {"crack00_g_part", -1},
        {"resethole_part", -1},
        {"honycomb_part", -1},
        {"w_tree4_ap_part", bIT_SHAPE_TREE},
        {"c_palm004_cc_part", bIT_SHAPE_TREE},
        {"cedar000_dead_part", bIT_SHAPE_TREE},
        {"gold_tree003_part", bIT_SHAPE_TREE},
        {"c_cedar_stump002_part", bIT_SHAPE_THING},
        {"gold_tree_stump001_part", bIT_SHAPE_THING},
        {"w_grass_part", bIT_SHAPE_PLANT},
        {"sp_flower_part", bIT_SHAPE_PLANT},
        {"flower_leaf_part", bIT_SHAPE_PLANT},
        {"apple_part", bIT_SHAPE_THING},
        {"fences_part", bIT_SHAPE_THING},
    };
    for (const auto& [name, shape] : cases) EXPECT_EQ(bIT_shape_of(name), shape) << (name ? name : "(none)");
}
