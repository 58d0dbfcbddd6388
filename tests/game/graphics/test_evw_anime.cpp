// Material animation: the segments bound, the lists built from the frame
// counter, and disc data that breaks the rules.
#include "actor_fixture.h"
#include "graphics/evw_anime.h"
#include "frame/m_gfx_buf.h"
#include "pc_data_objects.h"
#include "disc_chain.h"
#include "graphics/m_disc_store.h"

using namespace actor_test;

namespace {

// Holds the steps the tests share. Each test calls run() with a list and a frame, then checks
// which segments were bound and reads the command words of the lists they were bound to.
class MaterialAnimation : public PlayFixture {
protected:
    // One segment binding as read back from the opaque buffer: the segment number and the list it
    // now points at.
    struct Bound {
        int segment;
        const Gfx* list;
    };
    // Sets the frame, runs the list and returns what the opaque buffer was
    // told (the background and translucent buffers must agree).
    std::vector<Bound> run(const Evw_Anime* list, u32 frame) {
        // The animations take their position from this counter alone, so setting it makes any
        // frame reproducible without stepping through the ones before it.
        play()->frame_counter = frame;
        Graph* g = &graph_class;
        // The heads are taken before the call because the buffers are not reset between runs. Only
        // the commands from here to the new head belong to this list, which lets a test call run()
        // many times.
        Gfx* starts[3] = {THA_GA_getHeadPtr(&g->bg_opaque_thaga), THA_GA_getHeadPtr(&g->polygon_opaque_thaga),
                          THA_GA_getHeadPtr(&g->polygon_translucent_thaga)};
        Evw_Anime_Set(play(), list);
        THA_GA* buffers[3] = {&g->bg_opaque_thaga, &g->polygon_opaque_thaga, &g->polygon_translucent_thaga};
        std::vector<Bound> out;
        for (Gfx* c = starts[1]; c < THA_GA_getHeadPtr(buffers[1]); c++) {
            // Each command must be a move-word to the segment table (0xDB, index 6). Its low half
            // is a byte offset into a table of four-byte entries, so 0xDB060020 gives 0x20 / 4 =
            // segment 8.
            EXPECT_EQ(c->w0 & 0xFFFF0000u, 0xDB060000u);
            out.push_back({(int)((c->w0 & 0xFFFF) / 4), reinterpret_cast<const Gfx*>(c->w1)});
        }
        for (int b : {0, 2}) {
            std::vector<Gfx> mine(starts[b], THA_GA_getHeadPtr(buffers[b]));
            EXPECT_EQ(mine.size(), out.size());
            // The size check above does not stop the test when it fails, so the loop is held to
            // the shorter of the two vectors.
            for (size_t i = 0; i < mine.size() && i < out.size(); i++) EXPECT_EQ(mine[i].w1, gfx_addr(out[i].list));
        }
        return out;
    }
    // The colour word of a list's first command, packed as red, green, blue and alpha from the top
    // byte down. It fits only the colour lists, which start with the primitive colour.
    static u32 prim(const Gfx* list) { return (u32)list[0].w1; }
};

// Two entries the disc left without a last one: the list ends with its room.
alignas(16) Evw_Anime ma_unended[2];
PC_DATA_OBJECT(ma_unended);

TEST_F(MaterialAnimation, SegmentsAndTheEnd) {
    static EVW_ANIME_SCROLL scroll = {1, 2, 32, 16};
    // A segment of 0 in the first entry means there is no list at all: the second entry is well
    // formed but must not be reached.
    Evw_Anime first_zero[2] = {{0, 0, 0, {}, &scroll}, {-1, 0, 0, {}, &scroll}};
    EXPECT_TRUE(run(first_zero, 0).empty());
    EXPECT_TRUE(run(nullptr, 0).empty());
    // A negative segment marks the last entry and is still bound itself, so the third entry is
    // ignored. The number bound is the absolute value plus 7: 1 gives 8 and -2 gives 9.
    Evw_Anime three[3] = {{1, 0, 0, {}, &scroll}, {-2, 0, 0, {}, &scroll}, {3, 0, 0, {}, &scroll}};
    auto b = run(three, 10);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].segment, 8);
    EXPECT_EQ(b[1].segment, 9);
    // Scroll one tile at frame 10: x 10, y -20.
    EXPECT_EQ(b[0].list[0].w0, 0xF2000000u | (10u << 11) | 31u);
    // The y speed of 2 gives -(2 * 10) = -20, which is 0x1FEC when cut to 13 bits. The low bits
    // hold the height less one, 16 - 1 = 15.
    EXPECT_EQ(b[0].list[0].w1, 0x80000000u | (((u32)-20 & 0x1FFF) << 11) | 15u);
    // Both segments are positive, so no entry says where to stop. Exactly two bindings show that
    // the walk did not go on into whatever lies after the array.
    ma_unended[0] = {1, 0, 0, {}, &scroll};
    ma_unended[1] = {2, 0, 0, {}, &scroll};
    b = run(ma_unended, 10);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].segment, 9);
    // An unknown kind binds the empty list.
    Evw_Anime bad[1] = {{-1, 0, 9, {}, &scroll}};
    b = run(bad, 1);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].list, gfx_empty_list);
}

TEST_F(MaterialAnimation, Colours) {
    // The fifth value is the level-of-detail fraction. It travels in the low byte of the command's
    // first word, apart from the four colour bytes.
    static EVW_ANIME_COL_PRIM prims[3] = {{0, 0, 0, 0, 0}, {100, 200, 50, 255, 10}, {200, 0, 150, 55, 30}};
    static EVW_ANIME_COL_ENV envs[3] = {{0, 0, 0, 0}, {10, 20, 30, 40}, {30, 40, 50, 60}};
    static u16 keys[3] = {0, 30, 60};
    // A period of 60 frames and three keys, with the colour tables and the key frames read in
    // parallel: entry 1 of each table belongs to frame 30.
    static EVW_ANIME_COLREG linear = {60, 3, prims, envs, keys};
    Evw_Anime list[1] = {{-1, 0, EVW_ANIME_TYPE_COLREG_LINEAR, {}, &linear}};
    auto b = run(list, 45);  // halfway between keys 1 and 2
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].list[0].w0, 0xFA000000u | 20u);
    // Midway between the two colours: (100 + 200) / 2 = 150, (200 + 0) / 2 = 100, (50 + 150) / 2 =
    // 100 and (255 + 55) / 2 = 155. The fraction checked above is (10 + 30) / 2 = 20.
    EXPECT_EQ(prim(b[0].list), (150u << 24) | (100u << 16) | (100u << 8) | 155u);
    EXPECT_EQ(b[0].list[1].w0, 0xFB000000u);
    EXPECT_EQ((u32)b[0].list[1].w1, (20u << 24) | (30u << 16) | (40u << 8) | 50u);
    EXPECT_EQ(b[0].list[2].w0, 0xDF000000u);
    // 105 modulo 60 is 45 again, so the colour must match the first run.
    b = run(list, 105);  // the period wraps
    EXPECT_EQ(prim(b[0].list), (150u << 24) | (100u << 16) | (100u << 8) | 155u);

    // Lagrange through three points of a straight line is that line.
    static EVW_ANIME_COLREG lagrange = {60, 3, prims, envs, keys};
    // Red rises by 1 a frame, green by 2, blue by 3, alpha by 0.1 and the fraction by 0.2. Frame
    // 20 therefore gives 20, 40, 60, 2 and 4.
    static EVW_ANIME_COL_PRIM line_prims[3] = {{0, 0, 0, 0, 0}, {30, 60, 90, 3, 6}, {60, 120, 180, 6, 12}};
    lagrange.prim = line_prims;
    Evw_Anime lag[1] = {{-1, 0, EVW_ANIME_TYPE_COLREG_NONLINEAR, {}, &lagrange}};
    b = run(lag, 20);
    EXPECT_EQ(prim(b[0].list), (20u << 24) | (40u << 16) | (60u << 8) | 2u);
    EXPECT_EQ(b[0].list[0].w0, 0xFA000000u | 4u);

    // The manual kind has neither period nor key frames. Each frame takes the next colour
    // unblended, so frame 7 of three colours is 7 modulo 3 = entry 1.
    static EVW_ANIME_COLREG_MANUAL_DATA manual = {3, prims, envs};
    Evw_Anime man[1] = {{-1, 0, EVW_ANIME_TYPE_COLREG_MANUAL, {}, &manual}};
    b = run(man, 7);  // key 1
    EXPECT_EQ(prim(b[0].list), (100u << 24) | (200u << 16) | (50u << 8) | 255u);
}

TEST_F(MaterialAnimation, BrokenDataBindsTheEmptyList) {
    static EVW_ANIME_COL_PRIM prims[2] = {};
    static EVW_ANIME_COL_ENV envs[2] = {};
    static u16 equal_keys[2] = {0, 0};
    static u16 keys[2] = {0, 30};
    // A period of 0 leaves nothing to take the frame modulo of.
    static EVW_ANIME_COLREG no_period = {0, 2, prims, envs, keys};
    static EVW_ANIME_COLREG no_keys = {30, 0, prims, envs, keys};
    // Two keys on the same frame would put a zero into the divisor of the Lagrange terms. The
    // linear kind accepts these same keys, as the end of this test shows.
    static EVW_ANIME_COLREG same_x = {30, 2, prims, envs, equal_keys};
    static EVW_ANIME_COLREG too_many = {30, 51, prims, envs, keys};
    static EVW_ANIME_COLREG_MANUAL_DATA manual_empty = {0, prims, envs};
    static EVW_ANIME_TEXANIME tex_empty = {0, nullptr, nullptr};
    struct Case {
        s16 type;
        void* data;
    } cases[] = {{EVW_ANIME_TYPE_COLREG_LINEAR, &no_period},  {EVW_ANIME_TYPE_COLREG_NONLINEAR, &no_keys},
                 {EVW_ANIME_TYPE_COLREG_NONLINEAR, &same_x},  {EVW_ANIME_TYPE_COLREG_NONLINEAR, &too_many},
                 {EVW_ANIME_TYPE_COLREG_MANUAL, &manual_empty}, {EVW_ANIME_TYPE_TEXANIME, &tex_empty}};
    for (const Case& c : cases) {
        Evw_Anime list[1] = {{-1, 0, c.type, {}, c.data}};
        auto b = run(list, 12);
        // This has to stop the test, since the next line indexes the first binding.
        ASSERT_EQ(b.size(), 1u) << c.type;
        EXPECT_EQ(b[0].list, gfx_empty_list) << c.type;
    }
    // Linear keys that never rise past the frame hold the last colour.
    static EVW_ANIME_COLREG equal_linear = {30, 2, prims, envs, equal_keys};
    Evw_Anime list[1] = {{-1, 0, EVW_ANIME_TYPE_COLREG_LINEAR, {}, &equal_linear}};
    auto b = run(list, 12);
    EXPECT_NE(b[0].list, gfx_empty_list);
}

TEST_F(MaterialAnimation, TextureSwapHoldsEachIndexTwoFrames) {
    static Gfx lists[4][1] = {{{0xDF000000u, 0}}, {{0xDF000000u, 1}}, {{0xDF000000u, 2}}, {{0xDF000000u, 3}}};
    static Gfx* table[4] = {lists[0], lists[1], lists[2], lists[3]};
    static u8 pattern[4] = {0, 1, 2, 3};
    static EVW_ANIME_TEXANIME tex = {4, table, pattern};
    Evw_Anime list[1] = {{-3, 0, EVW_ANIME_TYPE_TEXANIME, {}, &tex}};
    // The pattern index is half the frame, wrapped at four: frame 5 gives 2, frame 7 gives 3, and
    // frame 8 gives 4, which wraps to 0.
    const int want[9] = {0, 0, 1, 1, 2, 2, 3, 3, 0};
    for (u32 frame = 0; frame < 9; frame++) {
        auto b = run(list, frame);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].segment, 10);
        EXPECT_EQ(b[0].list, lists[want[frame]]) << frame;
    }
}

// The disc's entry, in a registered object: what it points at must be the
// disc's too and hold what the record's counts ask of it.
alignas(16) Evw_Anime ma_disc_entry[1];
PC_DATA_OBJECT(ma_disc_entry);

// A record whose inner tables hold what its counts ask is run; one with a
// table one short, past the end of its store, or outside every registered
// object, binds the empty list and is named once however often it runs.
// The tables lie at the ends of the disc's stores.
TEST_F(MaterialAnimation, ARecordWhoseTablesDoNotHoldItsCountsIsNotRun) {
    // Each table ends where a store does: three colours, three key frames,
    // four patterns, two textures (each list ending in the store of lists,
    // a third that does not) and two scrolls.
    const pi_test::KeptBytes kept[] = {
        {disc_evw_store, DISC_EVW_STORE},
        {disc_key_store + DISC_KEY_STORE - 3, 3 * sizeof(s16)},
        {disc_anime_flag_store + DISC_ANIME_FLAG_STORE - 4, 4},
        {disc_gfx_store + DISC_GFX_STORE - 3, 3 * sizeof(Gfx)},
        {disc_texture_store + DISC_TEXTURE_STORE - 2 * sizeof(Gfx*), 2 * sizeof(Gfx*)},
        {disc_palette_store + DISC_PALETTE_STORE - 4, 4 * sizeof(u16)},
    };
    // Entry 2 is the last that fits, so a count of 4 asks for one colour past the store.
    auto* prims = reinterpret_cast<EVW_ANIME_COL_PRIM*>(disc_evw_store + DISC_EVW_STORE) - 3;
    // These sit away from the store's end, so a count of 4 runs out on the primitive colours.
    auto* envs = reinterpret_cast<EVW_ANIME_COL_ENV*>(disc_evw_store + DISC_EVW_STORE / 4);
    auto* keys = reinterpret_cast<u16*>(disc_key_store + DISC_KEY_STORE) - 3;
    u8* const patterns = disc_anime_flag_store + DISC_ANIME_FLAG_STORE - 4;
    Gfx* const lists = disc_gfx_store + DISC_GFX_STORE - 3;
    lists[0] = lists[1] = {0xDF000000u, 0};
    // A pipe sync with the store's end right behind it: a list starting here meets no end command
    // inside the store.
    lists[2] = {0xE7000000u, 0};
    auto* textures = reinterpret_cast<Gfx**>(disc_texture_store + DISC_TEXTURE_STORE) - 2;
    textures[0] = &lists[0];
    for (u16 k = 0; k < 3; k++) keys[k] = static_cast<u16>(10 * k);
    auto* scroll = reinterpret_cast<EVW_ANIME_SCROLL*>(disc_palette_store + DISC_PALETTE_STORE) - 2;
    auto* records = reinterpret_cast<u8*>(disc_evw_store + DISC_EVW_STORE / 2);
    auto* manual = reinterpret_cast<EVW_ANIME_COLREG_MANUAL_DATA*>(records);
    auto* linear = reinterpret_cast<EVW_ANIME_COLREG*>(records + 64);
    auto* tex = reinterpret_cast<EVW_ANIME_TEXANIME*>(records + 128);
    // Four entries are more than the count of 3 needs, so a refusal can only come from where the
    // table lies, not from its size.
    static EVW_ANIME_COL_PRIM own_prims[4];
    struct Case {
        const char* what;
        s16 type;
        void* data;
        // Puts one change on top of the sound records that the loop writes before each case. It is
        // null where the entry's data needs no change.
        void (*set)(EVW_ANIME_COLREG_MANUAL_DATA*, EVW_ANIME_COLREG*, EVW_ANIME_TEXANIME*, u8*);
        bool runs;
    } cases[] = {
        {"three colours", EVW_ANIME_TYPE_COLREG_MANUAL, manual,
         [](EVW_ANIME_COLREG_MANUAL_DATA* m, EVW_ANIME_COLREG*, EVW_ANIME_TEXANIME*, u8*) { m->key_count = 3; }, true},
        {"a fourth colour past the store", EVW_ANIME_TYPE_COLREG_MANUAL, manual,
         [](EVW_ANIME_COLREG_MANUAL_DATA* m, EVW_ANIME_COLREG*, EVW_ANIME_TEXANIME*, u8*) { m->key_count = 4; }, false},
        {"colours of the program's own", EVW_ANIME_TYPE_COLREG_MANUAL, manual,
         [](EVW_ANIME_COLREG_MANUAL_DATA* m, EVW_ANIME_COLREG*, EVW_ANIME_TEXANIME*, u8*) {
             m->key_count = 3;
             m->prim = own_prims;
         },
         false},
        {"three keys", EVW_ANIME_TYPE_COLREG_LINEAR, linear,
         [](EVW_ANIME_COLREG_MANUAL_DATA*, EVW_ANIME_COLREG* l, EVW_ANIME_TEXANIME*, u8*) { l->key_count = 3; }, true},
        {"a fourth key past the store", EVW_ANIME_TYPE_COLREG_NONLINEAR, linear,
         [](EVW_ANIME_COLREG_MANUAL_DATA*, EVW_ANIME_COLREG* l, EVW_ANIME_TEXANIME*, u8*) { l->key_count = 4; }, false},
        {"four patterns of two textures", EVW_ANIME_TYPE_TEXANIME, tex,
         [](EVW_ANIME_COLREG_MANUAL_DATA*, EVW_ANIME_COLREG*, EVW_ANIME_TEXANIME* t, u8* p) {
             t->frame_count = 4;
             // The highest index named decides how many textures are needed: 1 asks for two, which
             // is what the table holds.
             p[3] = 1;
         },
         true},
        {"a fifth pattern past the store", EVW_ANIME_TYPE_TEXANIME, tex,
         [](EVW_ANIME_COLREG_MANUAL_DATA*, EVW_ANIME_COLREG*, EVW_ANIME_TEXANIME* t, u8*) { t->frame_count = 5; },
         false},
        {"a pattern naming a third texture", EVW_ANIME_TYPE_TEXANIME, tex,
         [](EVW_ANIME_COLREG_MANUAL_DATA*, EVW_ANIME_COLREG*, EVW_ANIME_TEXANIME* t, u8* p) {
             t->frame_count = 4;
             p[3] = 2;
         },
         false},
        {"a texture list that never ends", EVW_ANIME_TYPE_TEXANIME, tex,
         [](EVW_ANIME_COLREG_MANUAL_DATA*, EVW_ANIME_COLREG*, EVW_ANIME_TEXANIME* t, u8* p) {
             t->frame_count = 4;
             p[3] = 1;
             // Points the second texture at lists[2], the command without an end behind it.
             t->texture_table[1] = t->texture_table[0] + 2;
         },
         false},
        {"the first texture's list never ends", EVW_ANIME_TYPE_TEXANIME, tex,
         [](EVW_ANIME_COLREG_MANUAL_DATA*, EVW_ANIME_COLREG*, EVW_ANIME_TEXANIME* t, u8*) {
             t->frame_count = 4;
             // The same bad list reached through texture 0, which all four patterns name here
             // because they stay zero.
             t->texture_table[0] = t->texture_table[1] + 1;
         },
         false},
        {"two scrolls", EVW_ANIME_TYPE_SCROLL2, scroll, nullptr, true},
        {"two scrolls from the last one's place", EVW_ANIME_TYPE_SCROLL2, scroll + 1, nullptr, false},
    };
    // Counts 1 to 7 and starts again. When a number comes round, the kind of animation differs
    // from the case that used it before, so the two entries still differ.
    s8 segment = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's entry its own (a refusal is named once for what an
        // entry holds).
        segment = static_cast<s8>(segment % 7 + 1);
        *manual = {0, prims, envs};
        *linear = {30, 0, prims, envs, keys};
        *tex = {0, textures, patterns};
        // Earlier cases repoint the textures and rewrite the patterns, so both are put back before
        // the next change is applied.
        textures[0] = &lists[0];
        textures[1] = &lists[1];
        std::memset(patterns, 0, 4);
        if (c.set != nullptr) c.set(manual, linear, tex, patterns);
        ma_disc_entry[0] = {static_cast<s8>(-segment), 0, c.type, {}, c.data};
        disc_chain::RefusalLog log;
        // For the texture cases with four patterns both frames land on the last one, 6 / 2 = 7 / 2
        // = 3, the pattern those cases alter. The second run also shows that a refusal is not
        // named again.
        for (u32 frame : {6u, 7u}) {
            auto b = run(ma_disc_entry, frame);
            ASSERT_EQ(b.size(), 1u);
            EXPECT_EQ(b[0].list == gfx_empty_list, !c.runs) << frame;
        }
        EXPECT_EQ(log.refusals().size(), c.runs ? 0u : 1u);
    }
}

}  // namespace
