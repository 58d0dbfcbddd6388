// The display-list builders: the preset table's words, the records each
// builder writes and where, and what happens when a buffer is full.
#include "actor_fixture.h"
#include "graphics/evw_anime.h"
#include "frame/m_gfx_buf.h"
#include "graphics/m_rcp.h"

using namespace actor_test;

namespace {

// Compares the words of display-list records with expected values, first for builders that write
// through a plain pointer and then for those that append to the graph's buffers. The preset table
// is checked record by record once, so the later tests need only check that a builder calls the
// right entry. Tests on the graph take a buffer's head before the call and look at what lies
// between it and the new head. The last test leaves the opaque buffer without room for a record
// and follows the result into a material animation.
struct PresetRow {
    bool texture;
    u32 cc_hi, cc_lo, om_hi, om_lo, geometry;
};

// The row number is the preset number that the later tests use: preset n begins at record 6 * n of
// the table, so record 60 is preset 10 and record 72 is preset 12.
const PresetRow kPresets[15] = {
    {false, 0x327E64, 0xFFFFF7FB, 0x082C10, 0x5049D8, 0x220405},
    {true, 0x119623, 0xFF2FFFFF, 0x082C10, 0x504B51, 0x200005},
    {true, 0x127E03, 0xFF0FF3FF, 0x182C10, 0xC8112078, 0x230405},
    {true, 0x11FE23, 0xFFFFF7FB, 0x082C10, 0x552078, 0x220405},
    {true, 0x11FE23, 0xFFFFF3F9, 0x00AC30, 0x553049, 0x200004},
    {false, 0xFFFFFF, 0xFFFE793C, 0x302C30, 0x000001, 0x200004},
    {true, 0x11FE23, 0xFFFFF7FB, 0x082C10, 0x504A50, 0x200005},
    {false, 0xFFFFFF, 0xFFFDF6FB, 0x002C30, 0x504341, 0x200000},
    {true, 0x119623, 0xFF2FFFFF, 0x082C10, 0x504341, 0x200004},
    {true, 0x1197FF, 0xFFFFFE38, 0x182C10, 0x0C184B50, 0x200405},
    {true, 0x127E60, 0xFFFFF3F8, 0x18AC10, 0xC8113078, 0x230405},
    {true, 0x127E60, 0xFFFFF3F8, 0x18AC10, 0xC8113278, 0x230405},
    {true, 0x127E60, 0xFFFFF3F8, 0x18AC10, 0xC8113078, 0x230005},
    {true, 0x127E60, 0xFFFFF3F8, 0x18AC10, 0xC8104340, 0x230005},
    {true, 0xFF9DFF, 0xFFFDFE38, 0x182C10, 0xC8104F50, 0x210005},
};

TEST(RcpPresets, TableWords) {
    for (int n = 0; n < 15; n++) {
        // Steps in bytes: six records of 16 bytes make 96 per preset, so preset 2 begins at byte
        // 192, which is record 12.
        const Gfx* p = reinterpret_cast<const Gfx*>(reinterpret_cast<const u8*>(z_gsCPModeSet_Data) + 96 * n);
        const PresetRow& r = kPresets[n];
        // The first and last records are the same for every preset. In between, the top byte of
        // the first word is fixed and the row supplies what varies.
        EXPECT_EQ(p[0].w0, 0xE7000000u) << n;
        EXPECT_EQ(p[1].w0, r.texture ? 0xD7000002u : 0xD7000000u) << n;
        EXPECT_EQ(p[1].w1, 0xFFFFFFFFu) << n;
        EXPECT_EQ(p[2].w0, 0xFC000000u | r.cc_hi) << n;
        EXPECT_EQ(p[2].w1, r.cc_lo) << n;
        EXPECT_EQ(p[3].w0, 0xEF000000u | r.om_hi) << n;
        EXPECT_EQ(p[3].w1, r.om_lo) << n;
        EXPECT_EQ(p[4].w0, 0xD9000000u) << n;
        EXPECT_EQ(p[4].w1, r.geometry) << n;
        EXPECT_EQ(p[5].w0, 0xDF000000u) << n;
    }
}

TEST(RcpWriters, FogFadesAndRectangles) {
    Gfx buf[8] = {};
    EXPECT_EQ(gfx_set_fog_position(buf, 996, 1000), buf + 1);
    EXPECT_EQ(buf[0].w0, 0xDB080000u);
    // With a range of 1000 - 996 = 4, the upper half is 128000 / 4 = 32000 and the lower (500 -
    // 996) * 256 / 4 = -31744, which is 0x8400 in 16 bits.
    EXPECT_EQ(buf[0].w1, (32000u << 16) | 0x8400u);
    gfx_set_fog_position(buf, 500, 500);
    // An empty range gives a zero word instead of a division by zero.
    EXPECT_EQ(buf[0].w1, 0u);
    EXPECT_EQ(gfx_set_fog_nosync(buf, 0x12, 0x34, 0x56, 0x78, 0, 1000), buf + 2);
    EXPECT_EQ(buf[0].w0, 0xF8000000u);
    EXPECT_EQ(buf[0].w1, 0x12345678u);
    // Range 1000: 128000 / 1000 = 128 and 500 * 256 / 1000 = 128. The returned pointer is past
    // both records.
    EXPECT_EQ(buf[1].w1, (128u << 16) | 128u);

    // Alpha picks the path. At 0xFF the colour is packed to 16 bits, red 31 << 11 plus the alpha
    // bit giving 0xF801, and repeated to fill the word; at 0x80 all four bytes are kept; at 0
    // nothing is written and the cursor stays put.
    struct FadeCase {
        u32 rgba;
        std::vector<u64> words;
    } fades[] = {
        {0xFF0000FF, {0xF7000000, 0xF801F801, 0xDE000000, gfx_addr(fill_gfx)}},
        {0xFF000080, {0xFA000000, 0xFF000080, 0xDE000000, gfx_addr(fade_gfx)}},
        {0x12345600, {}},
    };
    for (const FadeCase& c : fades) {
        Gfx out[4] = {};
        Gfx* cursor = out;
        fade_rgba8888_draw(&cursor, c.rgba);
        // The expected words are listed flat, two to a record, with even indices for w0 and odd
        // ones for w1.
        ASSERT_EQ((size_t)(cursor - out) * 2, c.words.size()) << std::hex << c.rgba;
        for (size_t i = 0; i < c.words.size(); i++) EXPECT_EQ(i % 2 ? out[i / 2].w1 : out[i / 2].w0, c.words[i]);
    }

    Gfx r[3];
    gfx_gDPFillRectangle1(r, 10, 20, 300, 200);
    // Coordinates are doubled and then stored in quarter units, so each is multiplied by 8: 300
    // becomes 2400 in the field that starts at bit 12, hence the shift of 15.
    EXPECT_EQ(r[0].w0, 0xF6000000u | (300u << 15) | (200u << 3));
    EXPECT_EQ(r[0].w1, (10u << 15) | (20u << 3));
    gfx_gDPFillRectangleF(r, 0, 0, 320, 240);
    // Here the far corner is the last pixel covered: 320 doubles to 640, less 1 is 639, or 2556
    // quarters; 240 gives 479, or 8 * 240 - 4 = 1916 quarters.
    EXPECT_EQ(r[0].w0, 0xF6000000u | ((639u << 14) & 0xFFC000) | ((8u * 240 - 4) & 0xFFF));
    EXPECT_EQ(gfx_gSPTextureRectangle1(r, 4, 8, 40, 80, 1, 32, 64, 1024, 1024), r + 3);
    // These coordinates come in quarter units already and are only doubled: 40 << 13 is 80 << 12.
    EXPECT_EQ(r[0].w0, 0xE4000000u | (40u << 13) | (80u << 1));
    EXPECT_EQ(r[0].w1, 0x1000000u | (4u << 13) | (8u << 1));
    EXPECT_EQ(r[1].w1, (32u << 16) | 64u);
    EXPECT_EQ(r[2].w0, 0xF1000000u);
    // The rectangle is twice as large on screen, so the texture step is halved from 1024 to 512 to
    // cover the same texels.
    EXPECT_EQ(r[2].w1, (512u << 16) | 512u);
    // Clipped at the left: x 0 and the texture origin moved by 64.
    gfx_gSPScisTextureRectangle1(r, -8, 8, 40, 80, 0, 32, 64, 1024, 1024);
    EXPECT_EQ((r[0].w1 >> 12) & 0xFFF, 0u);
    EXPECT_EQ(r[0].w1 & 0xFFF, 16u);
    // The right and bottom edges stay as they were; only the left side is clipped.
    EXPECT_EQ(r[0].w0 & 0xFFFFFF, (80u << 12) | 160u);
    // The 8 quarter units cut off are 2 pixels before doubling. At a step of 1024, one texel a
    // pixel, that is 2 texels, or 64 in units of 1/32. Without the shift the picture would slide
    // instead of being cut.
    EXPECT_EQ(r[1].w1, ((32u + 64) << 16) | 64u);

    Gfx p[3];
    EXPECT_EQ(texture_z_light_fog_prim_bb_pal_opa(p), p + 2);
    EXPECT_EQ(p[0].w1, gfx_addr(&z_gsCPModeSet_Data[72]));
    EXPECT_EQ(p[1].w0, 0xFA000080u);
    EXPECT_EQ(gfx_softsprite_prim_xlu(p), p + 2);
    EXPECT_EQ(p[1].w0, 0xE3001801u);
    EXPECT_EQ(p[1].w1, 0xC0u);
}

class RcpBuffers : public PlayFixture {
protected:
    // Copies the records appended since start. The caller must take start before calling the
    // builder, and the buffer must not be reset in between.
    static std::vector<Gfx> since(THA_GA* b, Gfx* start) { return std::vector<Gfx>(start, THA_GA_getHeadPtr(b)); }
};

TEST_F(RcpBuffers, PresetCallsGoToTheirBuffers) {
    Graph* g = &graph_class;
    // Several builders share preset 2 and differ only in the buffer they write to, so a record in
    // the wrong buffer shows up as a size of 0.
    struct Case {
        void (*builder)(Graph*);
        THA_GA* buffer;
        int preset;
    } cases[] = {
        {polygon_z_light_prim, &g->polygon_translucent_thaga, 0},
        {texture_z_light_prim_xlu_disp, &g->polygon_translucent_thaga, 2},
        {_texture_z_light_fog_prim_bg, &g->bg_opaque_thaga, 2},
        {_texture_z_light_fog_prim, &g->polygon_opaque_thaga, 2},
        {_texture_z_light_fog_prim_shadow, &g->shadow_thaga, 2},
        {_texture_z_light_fog_prim_xlu, &g->polygon_translucent_thaga, 2},
        {_texture_z_light_fog_prim_light, &g->light_thaga, 2},
        {rect_moji, &g->polygon_opaque_thaga, 4},
        {softsprite_prim, &g->polygon_translucent_thaga, 6},
    };
    for (const Case& c : cases) {
        Gfx* start = THA_GA_getHeadPtr(c.buffer);
        c.builder(g);
        auto r = since(c.buffer, start);
        // One record: the builder calls the preset's list rather than copying its six records.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].w0, 0xDE000000u);
        EXPECT_EQ(r[0].w1, gfx_addr(&z_gsCPModeSet_Data[c.preset * 6]));
    }
    Gfx* start = THA_GA_getHeadPtr(&g->polygon_opaque_thaga);
    _texture_z_light_fog_prim_npc(g);
    // The same buffer as _texture_z_light_fog_prim, but with preset 10 and two further records
    // after the call.
    auto r = since(&g->polygon_opaque_thaga, start);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].w1, gfx_addr(&z_gsCPModeSet_Data[60]));
    EXPECT_EQ(r[1].w0, 0xE7000000u);
    EXPECT_EQ(r[2].w0, 0xFA000080u);
    EXPECT_EQ(r[2].w1, 0xFFFFFFFFu);
}

TEST_F(RcpBuffers, FrameStartList) {
    Graph* g = &graph_class;
    THA_GA* all[] = {&g->polygon_opaque_thaga, &g->polygon_translucent_thaga, &g->overlay_thaga, &g->font_thaga,
                     &g->bg_opaque_thaga,      &g->bg_translucent_thaga,      &g->shadow_thaga,  &g->light_thaga};
    Gfx* starts[8];
    for (int i = 0; i < 8; i++) starts[i] = THA_GA_getHeadPtr(all[i]);
    DisplayList_initialize(g, 1, 2, 3, &play()->game);
    for (int i = 0; i < 8; i++) {
        auto r = since(all[i], starts[i]);
        ASSERT_EQ(r.size(), 2u) << i;
        // The order of the array matters: the first five buffers start with the clear list, the
        // last three with preset 2.
        const Gfx* want = i < 5 ? RSP_RDP_clear_data : &z_gsCPModeSet_Data[12];
        EXPECT_EQ(r[0].w1, gfx_addr(want)) << i;
        EXPECT_EQ(r[1].w0, 0xED000000u) << i;
        EXPECT_EQ(r[1].w1, 0xA00780u) << i;
    }
}

TEST_F(RcpBuffers, TileScrollLists) {
    Gfx* list = tex_scroll2(&graph_class, 0x900, 0x10, 32, 16);
    EXPECT_EQ(list[0].w0, 0xE8000000u);
    // The offset wraps: 0x900 leaves 0x100. The far corner adds (32 - 1) * 4 = 124 and (16 - 1) *
    // 4 = 60 in quarter units.
    EXPECT_EQ(list[1].w0, 0xF2000000u | (0x100u << 12) | 0x10u);
    EXPECT_EQ(list[1].w1, ((0x100u + 124) << 12) | (0x10u + 60));
    EXPECT_EQ(list[2].w0, 0xDF000000u);
    list = tex_scroll2_selkor(&graph_class, 10, -20, 32, 16);
    // This form has no record in front and a different layout: the offset sits at bit 11 in 13
    // bits, so -20 becomes 0x1FEC, with the size less one below it.
    EXPECT_EQ(list[0].w0, 0xF2000000u | (10u << 11) | 31u);
    EXPECT_EQ(list[0].w1, 0x80000000u | (((u32)-20 & 0x1FFF) << 11) | 15u);
    list = two_tex_scroll_selkor(&graph_class, 0, 1, 2, 8, 8, 1, 3, 4, 16, 16);
    EXPECT_EQ(list[1].w1 & 0x7000000u, 0x1000000u);
    list = two_tex_scroll(&graph_class, 0, 1, 2, 8, 8, 2, 3, 4, 16, 16);
    // Each tile takes two records here, so the second tile's number is in record 3 and the list
    // ends at record 4.
    EXPECT_EQ(list[3].w1 & 0x7000000u, 0x2000000u);
    EXPECT_EQ(list[4].w0, 0xDF000000u);

    // The list carved from a list being written: a branch over the data.
    Gfx area[8] = {};
    Gfx* cursor = area;
    Gfx* carved = gfx_tex_scroll2(&cursor, 4, 8, 32, 32);
    // The branch is needed because the carved records lie in the path of the list being written;
    // the cursor ends up after them.
    EXPECT_EQ(area[0].w0, 0xDE010000u);
    EXPECT_EQ(carved, area + 1);
    EXPECT_EQ(cursor, area + 4);
    EXPECT_EQ(carved[1].w0, 0xF2000000u | (4u << 12) | 8u);
}

TEST_F(RcpBuffers, FullBuffersWriteNothing) {
    Graph* g = &graph_class;
    THA_GA* opa = &g->polygon_opaque_thaga;
    // Fill the opaque buffer to its last 8 bytes.
    THA_GA_setHeadPtr(opa, reinterpret_cast<Gfx*>(reinterpret_cast<u8*>(opa->tha.tail) - 8));
    Gfx* head = THA_GA_getHeadPtr(opa);
    rect_moji(g);
    EXPECT_EQ(THA_GA_getHeadPtr(opa), head);
    EXPECT_EQ(THA_GA_isCrash(opa), 1);
    // The caller gets a shared list that ends at once, not null, so it can bind the result without
    // a check.
    Gfx* list = tex_scroll2(g, 1, 2, 3, 4);
    EXPECT_EQ(list, gfx_empty_list);
    EXPECT_EQ(list[0].w0, 0xDF000000u);

    // A material animation then binds the list that only ends.
    static EVW_ANIME_SCROLL scroll = {1, 2, 32, 32};
    Evw_Anime anime[1] = {{-1, 0, EVW_ANIME_TYPE_SCROLL1, {}, &scroll}};
    // The animation takes its scroll list from the full opaque buffer but writes the binding to
    // this one, which still has room, so exactly one record appears.
    Gfx* bg = THA_GA_getHeadPtr(&g->bg_opaque_thaga);
    Evw_Anime_Set(play(), anime);
    auto r = since(&g->bg_opaque_thaga, bg);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].w0, 0xDB060020u);
    EXPECT_EQ(r[0].w1, gfx_addr(gfx_empty_list));
}

}  // namespace
