// Shader configuration and uniform blocks built from the GX state record.
#include "pc_gx_config.h"
#include "pc_gx_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks how the global state record g_gx turns into what the shaders consume: configuration
// words, their hash and names, vertex and fragment uniform blocks, and texture handles for the
// units. Tests on the fixture start from a known one-stage state, alter fields of g_gx, then call
// the builder or the dirty-bit update and compare the result. Because g_gx is shared, a test that
// runs several setups must reset it between them. The constants here are the colour and alpha
// input selectors that those setups write into a stage.
enum { CC_ZERO = 15, CC_TEXC = 8, CC_TEXA = 9, CC_RASC = 10, CC_ONE = 12, CC_KONST = 14 };
enum { CA_ZERO = 7, CA_TEXA = 4, CA_RASA = 5, CA_KONST = 6 };

s32 sw(s32 stage, s32 k) { return pc_gx_stage_word(stage, k); }

// Fills both combiner input lists of stage s, in the order a, b, c, d for colour and then alpha.
// The stage yields d + (1 - c) * a + c * b, so a plain pass-through puts its source in d and
// zeroes the rest.
void set_inputs(s32 s, s32 a, s32 b, s32 c, s32 d, s32 aa, s32 ab, s32 ac, s32 ad) {
    PCGXTevStage& st = g_gx.tev[s];
    st.color_in[0] = a, st.color_in[1] = b, st.color_in[2] = c, st.color_in[3] = d;
    st.alpha_in[0] = aa, st.alpha_in[1] = ab, st.alpha_in[2] = ac, st.alpha_in[3] = ad;
}

// A modulate stage (texture x rasterised colour) on map s, coordinate s.
void modulate(s32 s) {
    // With a and d zero the formula reduces to b * c, which is texture times rasterised value for
    // colour and for alpha.
    set_inputs(s, CC_ZERO, CC_TEXC, CC_RASC, CC_ZERO, CA_ZERO, CA_TEXA, CA_RASA, CA_ZERO);
    g_gx.tev[s].tex_coord = s;
    g_gx.tev[s].tex_map = s;
    g_gx.tev[s].color_clamp = g_gx.tev[s].alpha_clamp = 1;
}

// The state a fresh GX layer starts from, as far as the configuration goes:
// one modulate stage with a texture on map 0, one channel, compares always.
void reset_state() {
    // Clearing comes first because everything below overrides the zeros. Fields not set here, such
    // as indirect stages, fog and channel controls, stay 0.
    std::memset(&g_gx, 0, sizeof g_gx);
    g_gx.num_tev_stages = 1;
    g_gx.num_chans = 1;
    // Identity order, channel c reads c. Zeroed tables would instead send channel 0 to all four
    // outputs.
    for (s32 t = 0; t < 4; ++t)
        for (s32 c = 0; c < 4; ++c) g_gx.swap_table[t][c] = c;
    g_gx.alpha_comp0 = g_gx.alpha_comp1 = 7;
    // Distinct non-zero handles count as bound textures and let a test tell from the handle which
    // map was read: map 4 gives 104.
    for (s32 m = 0; m < PC_GX_TEX_MAPS; ++m) g_gx.texmap[m].handle = 100 + m;
    // 60 is the identity id and selects no matrix. The cleared value 0 would name matrix slot 0
    // and switch the texture matrix words on.
    g_gx.texgen[0].mtx = g_gx.texgen[1].mtx = 60;
    modulate(0);
}

PCGXConfig build() {
    PCGXConfig c;
    pc_gx_config_build(&c);
    return c;
}

class GXConfig : public ::testing::Test {
protected:
    // Runs before each fixture test, so changes to g_gx do not leak from one into the next.
    void SetUp() override { reset_state(); }
};

// Configuration words a state produces.
struct ConfigCase {
    const char* name;
    // A plain function pointer, so the setup lambdas cannot capture and must work through g_gx
    // alone.
    void (*setup)();
    // Pairs of word index and wanted value. Words left out of the list are not checked.
    std::vector<std::pair<s32, s32>> expect;
};

const ConfigCase k_config_cases[] = {
    {"modulate with a texture",
     [] {},
     {{PC_GXC_NUM_STAGES, 1}, {PC_GXC_NUM_CHANS, 1}, {sw(0, PC_GXS_CB), CC_TEXC}, {sw(0, PC_GXS_CC), CC_RASC},
      {sw(0, PC_GXS_AB), CA_TEXA}, {sw(0, PC_GXS_TEX), 1}, {sw(0, PC_GXS_CCLAMP), 1}, {PC_GXC_ACMP0, 7},
      {PC_GXC_AOP, 0}}},
    {"stage count above four keeps four stages",
     [] {
         // Stages 4 and 5 are filled in as well, so the count of 4 comes from the limit and not
         // from empty stages.
         g_gx.num_tev_stages = 6;
         for (s32 s = 1; s < 6; ++s) modulate(s);
     },
     {{PC_GXC_NUM_STAGES, 4}, {sw(3, PC_GXS_TEX), 1}, {sw(3, PC_GXS_CB), CC_TEXC}}},
    {"a fourth stage is carried",
     [] {
         g_gx.num_tev_stages = 4;
         // The constant is read in d of both lists, which is what lets the selections 20 and 17
         // below survive into the configuration.
         set_inputs(3, CC_ONE, CC_ZERO, CC_ZERO, CC_KONST, CA_ZERO, CA_ZERO, CA_ZERO, CA_KONST);
         g_gx.tev[3].kcolor_sel = 20;
         g_gx.tev[3].kalpha_sel = 17;
         g_gx.tev[3].color_out = 2;
     },
     {{PC_GXC_NUM_STAGES, 4}, {sw(3, PC_GXS_CA), CC_ONE}, {sw(3, PC_GXS_KCSEL), 20}, {sw(3, PC_GXS_KASEL), 17},
      {sw(3, PC_GXS_COUT), 2}}},
    {"stage without texture input: no TEX, no TSWAP, coordinate unused",
     [] {
         // Both lists read just the rasterised value. Map 0 still has handle 100 bound, so a TEX
         // of 0 follows from the inputs and not from a missing texture.
         set_inputs(0, CC_ZERO, CC_ZERO, CC_ZERO, CC_RASC, CA_ZERO, CA_ZERO, CA_ZERO, CA_RASA);
         g_gx.tev[0].tex_swap = 2;
         // Source 1 and matrix id 30 (slot 0) would both set words if coordinate 0 were in use. No
         // stage samples it, so they must read 0.
         g_gx.texgen[0].src = 1;
         g_gx.texgen[0].mtx = 30;
     },
     {{sw(0, PC_GXS_TEX), 0}, {sw(0, PC_GXS_TSWAP), 0}, {PC_GXC_TEXGEN0, 0}, {PC_GXC_TEXMTX0, 0}}},
    {"texture input but no texture bound to the map",
     [] {
         // Handle 0 means nothing is bound. The stage then does not sample, and its texture swap
         // selection is dropped along with TEX.
         g_gx.texmap[0].handle = 0;
         g_gx.tev[0].tex_swap = 1;
     },
     {{sw(0, PC_GXS_TEX), 0}, {sw(0, PC_GXS_TSWAP), 0}}},
    {"texture map outside 0-7 counts as none",
     [] { g_gx.tev[0].tex_map = 0xFF; },
     {{sw(0, PC_GXS_TEX), 0}}},
    {"used coordinate takes its generator's normal source and matrix",
     [] {
         g_gx.texgen[0].src = 1;
         // Id 33 is slot 1, but the configuration word records just that a matrix applies. The
         // slot matters to the vertex block, not to the shader choice.
         g_gx.texgen[0].mtx = 33;
     },
     {{PC_GXC_TEXGEN0, 1}, {PC_GXC_TEXMTX0, 1}, {PC_GXC_TEXGEN1, 0}}},
    {"stage on coordinate 3 samples coordinate 0 and needs generator 0",
     [] {
         // Coordinate 3 on stage 0 is folded to 0, so generator 0 supplies source and matrix. The
         // source set on generator 1 is a decoy that must stay out of the words.
         g_gx.tev[0].tex_coord = 3;
         g_gx.texgen[0].src = 1;
         g_gx.texgen[0].mtx = 30;
         g_gx.texgen[1].src = 1;
     },
     {{sw(0, PC_GXS_TC), 0}, {PC_GXC_TEXGEN0, 1}, {PC_GXC_TEXMTX0, 1}, {PC_GXC_TEXGEN1, 0}}},
    {"indirect-only stage on coordinate 5 marks coordinate 0, its indirect stage coordinate 1",
     [] {
         g_gx.num_ind_stages = 2;
         // The stage reads no texture colour, so it is the non-zero ind_mtx, with indirect stages
         // enabled, that makes it use coordinates.
         set_inputs(0, CC_ZERO, CC_ZERO, CC_ZERO, CC_RASC, CA_ZERO, CA_ZERO, CA_ZERO, CA_RASA);
         g_gx.tev[0].tex_coord = 5;
         g_gx.tev[0].ind_stage = 1;
         g_gx.tev[0].ind_mtx = 2;
         // Ids 3 and 36 are slots 3 and 2, one from each id range, and both must raise their
         // matrix word.
         g_gx.texgen[0].mtx = 3;
         g_gx.texgen[1].mtx = 36;
     },
     {{sw(0, PC_GXS_TC), 0}, {sw(0, PC_GXS_TEX), 0}, {PC_GXC_TEXMTX0, 1}, {PC_GXC_TEXMTX1, 1}}},
    {"identity texture matrix id gives no matrix",
     [] { g_gx.texgen[0].mtx = 60; },
     {{PC_GXC_TEXMTX0, 0}}},
    {"missing coordinate on stage 1 counts as coordinate 1",
     [] {
         g_gx.num_tev_stages = 2;
         modulate(1);
         // Must follow modulate(1), which sets the coordinate to 1. With 0xFF the stage falls back
         // to coordinate 1, where stage 0 above fell back to 0.
         g_gx.tev[1].tex_coord = 0xFF;
         g_gx.texgen[1].src = 1;
     },
     {{sw(1, PC_GXS_TC), 1}, {PC_GXC_TEXGEN1, 1}}},
    {"rasterised swap only when the stage reads the rasterised colour",
     [] {
         set_inputs(0, CC_ZERO, CC_ZERO, CC_ZERO, CC_TEXC, CA_ZERO, CA_ZERO, CA_ZERO, CA_TEXA);
         // Table 3 is selected for a rasterised colour the stage never reads, so RSWAP is 0 and
         // the change to table 3 below stays invisible.
         g_gx.tev[0].ras_swap = 3;
         g_gx.tev[0].tex_swap = 6;  // low 2 bits: table 2
         // The table words start at SWAP_BASE + 4 * table + channel: table 2 occupies offsets 8 to
         // 11, so its exchanged channels 0 and 2 show up at 8 and 10.
         g_gx.swap_table[2][0] = 2, g_gx.swap_table[2][2] = 0;
         g_gx.swap_table[3][0] = 3;
     },
     {{sw(0, PC_GXS_RSWAP), 0}, {sw(0, PC_GXS_TSWAP), 2}, {PC_GXC_NUM_CHANS, 0}, {PC_GXC_SWAP_BASE + 8, 2},
      {PC_GXC_SWAP_BASE + 10, 0}, {PC_GXC_SWAP_BASE + 12, 0}}},
    {"unselected swap tables read as identity",
     [] {
         // Table 1 is reversed to 3, 2, 1, 0, yet no stage selects it, so its words at offsets 4
         // to 7 still read 0, 1, 2, 3.
         for (s32 c = 0; c < 4; ++c) g_gx.swap_table[1][c] = 3 - c;
     },
     {{PC_GXC_SWAP_BASE + 4, 0}, {PC_GXC_SWAP_BASE + 5, 1}, {PC_GXC_SWAP_BASE + 6, 2}, {PC_GXC_SWAP_BASE + 7, 3}}},
    {"constant selections only where a constant is read",
     [] {
         // The modulate stage has no constant among its inputs, so neither selection can affect
         // the result and both words are 0.
         g_gx.tev[0].kcolor_sel = 12;
         g_gx.tev[0].kalpha_sel = 28;
     },
     {{sw(0, PC_GXS_KCSEL), 0}, {sw(0, PC_GXS_KASEL), 0}}},
    {"channel words need a stage reading the rasterised value",
     [] {
         set_inputs(0, CC_ZERO, CC_ZERO, CC_ZERO, CC_TEXC, CA_ZERO, CA_ZERO, CA_ZERO, CA_TEXA);
         // The leading values are lighting enable, ambient source, material source and light mask.
         // All are non-zero so that a word escaping the rule would be noticed.
         g_gx.chan[0][PC_GX_CHAN_COLOR] = {1, 1, 1, 0x5, 0, 0};
     },
     {{PC_GXC_NUM_CHANS, 0}, {PC_GXC_LIGHTING, 0}, {PC_GXC_MAT_SRC, 0}, {PC_GXC_LIGHT_MASK, 0}}},
    {"no channels: no channel words",
     [] {
         // Here the stage does read the rasterised colour, and it is the channel count of 0 alone
         // that clears the channel words.
         g_gx.num_chans = 0;
         g_gx.chan[0][PC_GX_CHAN_COLOR] = {1, 1, 1, 0x5, 0, 0};
     },
     {{PC_GXC_NUM_CHANS, 0}, {PC_GXC_LIGHTING, 0}, {PC_GXC_MAT_SRC, 0}}},
    {"lit channel",
     [] {
         // The mask keeps its low 8 bits, so 0x1A5 becomes 0xA5.
         g_gx.chan[0][PC_GX_CHAN_COLOR] = {1, 1, 1, 0x1A5, 0, 0};
         g_gx.chan[0][PC_GX_CHAN_ALPHA] = {1, 0, 1, 0, 0, 0};
     },
     {{PC_GXC_NUM_CHANS, 1}, {PC_GXC_LIGHTING, 1}, {PC_GXC_MAT_SRC, 1}, {PC_GXC_AMB_SRC, 1},
      {PC_GXC_LIGHT_MASK, 0xA5}, {PC_GXC_ALPHA_LIGHTING, 1}, {PC_GXC_ALPHA_MAT_SRC, 1}}},
    {"unlit channel keeps no ambient source or light mask",
     [] { g_gx.chan[0][PC_GX_CHAN_COLOR] = {0, 1, 1, 0xFF, 0, 0}; },
     {{PC_GXC_LIGHTING, 0}, {PC_GXC_MAT_SRC, 1}, {PC_GXC_AMB_SRC, 0}, {PC_GXC_LIGHT_MASK, 0}}},
    {"alpha compare with a logic op",
     [] {
         // Compares keep 3 bits and the op keeps 2: 0xA becomes 2 and 6 becomes 2. Compare 0 is
         // not "always", so the op still matters and is kept.
         g_gx.alpha_comp0 = 4, g_gx.alpha_comp1 = 0xA, g_gx.alpha_op = 6;
     },
     {{PC_GXC_ACMP0, 4}, {PC_GXC_ACMP1, 2}, {PC_GXC_AOP, 2}}},
    {"alpha compare always twice drops the op",
     [] { g_gx.alpha_op = 1; },
     {{PC_GXC_AOP, 0}}},
    {"fog of any type",
     [] { g_gx.fog_type = 5; },
     {{PC_GXC_FOG, 1}}},
    {"indirect off while the indirect stage count is 0",
     [] {
         // A matrix and a wrap are set, but with num_ind_stages at 0 they have nothing to act on
         // and are zeroed.
         g_gx.tev[0].ind_mtx = 1;
         g_gx.tev[0].ind_wrap_s = 3;
     },
     {{PC_GXC_NUM_IND, 0}, {sw(0, PC_GXS_IMTX), 0}, {sw(0, PC_GXS_IWRAPS), 0}}},
    {"indirect stage words and the coordinate it reads",
     [] {
         // NUM_IND comes out as 1 for a count of 2.
         g_gx.num_ind_stages = 2;
         set_inputs(0, CC_ZERO, CC_ZERO, CC_ZERO, CC_RASC, CA_ZERO, CA_ZERO, CA_ZERO, CA_RASA);
         PCGXTevStage& st = g_gx.tev[0];
         // Matrix, bias and wraps pass through unchanged, while ind_add_prev is reduced to a flag,
         // 9 becoming 1.
         st.ind_stage = 1, st.ind_mtx = 5, st.ind_bias = 3, st.ind_wrap_s = 6, st.ind_wrap_t = 3, st.ind_add_prev = 9;
         g_gx.texgen[1].src = 1;
         g_gx.texgen[0].mtx = 0;
     },
     {{PC_GXC_NUM_IND, 1}, {sw(0, PC_GXS_IND), 1}, {sw(0, PC_GXS_IMTX), 5}, {sw(0, PC_GXS_IBIAS), 3},
      {sw(0, PC_GXS_IWRAPS), 6}, {sw(0, PC_GXS_IWRAPT), 3}, {sw(0, PC_GXS_IADD), 1}, {PC_GXC_TEXGEN1, 1},
      // The stage's own coordinate 0 is used too: it is the one the offset moves.
      {PC_GXC_TEXMTX0, 1}}},
    {"constant selections outside 0-31 as the ones the shaders read alike",
     [] {
         set_inputs(0, CC_ZERO, CC_ZERO, CC_ZERO, CC_KONST, CA_ZERO, CA_ZERO, CA_ZERO, CA_KONST);
         // Above 31 the result fits 28 plus the low two bits: 45 gives 29 and 32 gives 28. The
         // negative -3 gives 0, and 31 is in range and stays. An identity table packs as 0 + (1 <<
         // 2) + (2 << 4) + (3 << 6) = 0xE4, hence four such bytes in SWAPS.
         g_gx.tev[0].kcolor_sel = 45, g_gx.tev[0].kalpha_sel = -3;
         set_inputs(1, CC_ZERO, CC_ZERO, CC_ZERO, CC_KONST, CA_ZERO, CA_ZERO, CA_ZERO, CA_KONST);
         g_gx.tev[1].kcolor_sel = 31, g_gx.tev[1].kalpha_sel = 32;
         g_gx.num_tev_stages = 2;
     },
     {{sw(0, PC_GXS_KCSEL), 29}, {sw(0, PC_GXS_KASEL), 0}, {sw(1, PC_GXS_KCSEL), 31}, {sw(1, PC_GXS_KASEL), 28},
      // Unselected tables stay in order: channel c of table t at bit 8 t + 2 c.
      {PC_GXC_SWAPS, (s32)0xE4E4E4E4u}}},
};

TEST_F(GXConfig, WordsFromState) {
    for (const ConfigCase& tc : k_config_cases) {
        SCOPED_TRACE(tc.name);
        // SetUp ran once for the whole table, so without this reset a case would inherit the
        // fields changed by the cases before it.
        reset_state();
        tc.setup();
        PCGXConfig c = build();
        for (auto [word, value] : tc.expect)
            EXPECT_EQ(c.w[word], value) << "C_" << pc_gx_config_word_name(word);
    }
}

// Stage 2 is fully set up and stage 3 was never touched. Both must give all-zero words, so
// leftovers from an earlier, longer stage list cannot make equal setups look different.
TEST_F(GXConfig, StagesBeyondTheCountAreZero) {
    g_gx.num_tev_stages = 2;
    modulate(1);
    modulate(2);
    g_gx.tev[2].color_out = 3;
    PCGXConfig c = build();
    for (s32 k = 0; k < PC_GX_CONFIG_STAGE_WORDS; ++k) {
        EXPECT_EQ(c.w[sw(2, k)], 0) << pc_gx_config_word_name(sw(2, k));
        EXPECT_EQ(c.w[sw(3, k)], 0) << pc_gx_config_word_name(sw(3, k));
    }
}

TEST_F(GXConfig, UnselectedSwapTableLeavesTheConfigurationAlone) {
    PCGXConfig before = build();
    g_gx.swap_table[3][0] = 2;
    g_gx.swap_table[3][1] = 0;
    PCGXConfig after = build();
    // Comparing the raw bytes covers all words at once, and equal bytes are also what the equal
    // hashes rest on.
    EXPECT_EQ(0, std::memcmp(&before, &after, sizeof before));
    EXPECT_EQ(pc_gx_config_hash(&before), pc_gx_config_hash(&after));

    // Once a stage selects the table, its entries matter.
    g_gx.tev[0].ras_swap = 3;
    // Stage 0 multiplies by the rasterised colour, so its choice of table 3 counts and the entries
    // at offsets 12 and 13 appear.
    PCGXConfig selected = build();
    EXPECT_EQ(selected.w[PC_GXC_SWAP_BASE + 12], 2);
    EXPECT_EQ(selected.w[PC_GXC_SWAP_BASE + 13], 0);
    EXPECT_NE(pc_gx_config_hash(&before), pc_gx_config_hash(&selected));
}

TEST(GXConfigHash, FourLanesFoldedAndMixed) {
    // Values worked out apart from the code: FNV-1a-32 over words i, i + 4,
    // ... in lane i mod 4 (lane starts 0x811C9DC5, 0x050C5D1F, 0x1B873593,
    // 0xCC9E2D51), the four lanes folded by FNV-1a from 0x811C9DC5, then
    // mixed by shifts 16, 13, 16 and multipliers 0x85EBCA6B, 0xC2B2AE35.
    struct Case {
        s32 word, value;
        u32 hash;
    } cases[] = {
        {0, 0, 0x7c76c477u},
        {0, 1, 0x519545ccu},
        {5, 0x12345678, 0x76f37ab4u},
        {PC_GX_CONFIG_WORDS - 1, -1, 0xd2252bc8u},
    };
    // One word is set in an otherwise zero configuration. Words 0, 5 and 163 fall in lanes 0, 1
    // and 3, and -1 enters as 0xFFFFFFFF.
    for (const Case& c : cases) {
        PCGXConfig cfg = {};
        cfg.w[c.word] = c.value;
        EXPECT_EQ(pc_gx_config_hash(&cfg), c.hash) << "word " << c.word << " = " << c.value;
    }
}

// The configurations random TEV stage sets make (as the drawing tests pick
// them) hash apart, and spread over the program table's 2,048 slots no worse
// than the single-lane FNV-1a over the same words did.
TEST(GXConfigHash, RandomStageSetsHashApartAndSpread) {
    // The reference hash: one lane that takes a whole 32-bit word per step instead of a byte.
    auto fnv = [](const PCGXConfig& c) {
        u32 h = 0x811C9DC5u;
        for (s32 i = 0; i < PC_GX_CONFIG_WORDS; ++i) h = (h ^ (u32)c.w[i]) * 16777619u;
        return h;
    };
    // A fixed seed repeats the same run. The mapping to ranges is left to the standard library, so
    // the picks may differ between platforms, and the checks below avoid exact counts.
    std::mt19937 rng(20261214);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Full word lists seen so far. They separate a repeated configuration, which is harmless, from
    // two different ones sharing a hash.
    std::set<std::vector<s32>> seen;
    std::set<u32> hashes;
    std::vector<int> slots_new(2048), slots_old(2048);
    int clashes_new = 0, clashes_old = 0;
    for (int round = 0; round < 6000; ++round) {
        reset_state();
        g_gx.num_tev_stages = pick(1, 4);
        for (s32 t = 0; t < 4; ++t)
            for (s32 c = 0; c < 4; ++c) g_gx.swap_table[t][c] = pick(0, 3);
        g_gx.num_chans = pick(0, 3) ? 1 : 0;
        g_gx.chan[0][PC_GX_CHAN_COLOR].mat_src = pick(0, 1);
        g_gx.chan[0][PC_GX_CHAN_ALPHA].mat_src = pick(0, 1);
        // All four stages are filled whatever the count. Those past the count do not reach the
        // configuration, so different rounds can still build the same words.
        for (s32 s = 0; s < 4; ++s) {
            PCGXTevStage& st = g_gx.tev[s];
            for (int i = 0; i < 4; ++i) {
                st.color_in[i] = pick(0, 15);
                st.alpha_in[i] = pick(0, 7);
            }
            st.color_op = pick(0, 1), st.alpha_op = pick(0, 1);
            st.color_bias = pick(0, 2), st.alpha_bias = pick(0, 2);
            st.color_scale = pick(0, 3), st.alpha_scale = pick(0, 3);
            st.color_clamp = pick(0, 2) ? 1 : 0, st.alpha_clamp = pick(0, 2) ? 1 : 0;
            st.color_out = pick(0, 3), st.alpha_out = pick(0, 3);
            st.kcolor_sel = pick(0, 31), st.kalpha_sel = pick(0, 31);
            st.ras_swap = pick(0, 3), st.tex_swap = pick(0, 3);
            const int map = pick(0, 2);
            // One time in three the stage has no map, which exercises the rules that drop texture
            // words. Maps 0 and 1 are always bound here.
            st.tex_map = map == 2 ? 0xFF : map;
            const int coord = pick(0, 2);
            st.tex_coord = coord == 2 ? 0xFF : coord;
        }
        const PCGXConfig c = build();
        // A repeat would hash alike by definition and be reported as a clash, so it is skipped
        // before any counting.
        if (!seen.insert(std::vector<s32>(c.w, c.w + PC_GX_CONFIG_WORDS)).second) continue;
        const u32 h = pc_gx_config_hash(&c);
        // About 18 million pairs over 2^32 values give roughly 0.004 expected collisions for a
        // good hash, so requiring none is reasonable.
        EXPECT_TRUE(hashes.insert(h).second) << "round " << round << " hashes like an earlier configuration";
        // The post-increment tests the count before this key. The first key in a slot adds nothing
        // and each later one adds 1.
        clashes_new += slots_new[h % 2048]++ > 0;
        clashes_old += slots_old[fnv(c) % 2048]++ > 0;
    }
    // Too many repeats would leave the comparison with too few keys to mean much. The bound below
    // allows 2 percent extra: with 4,100 old clashes, 82 more.
    ASSERT_GT(seen.size(), 5000u);
    // Uniform hashing fills 2,048 slots from ~6,000 keys with ~4,100 keys
    // landing on a used slot; allow a little more than the old hash had.
    EXPECT_LE(clashes_new, clashes_old + clashes_old / 50) << "old " << clashes_old;
}

TEST(GXConfigNames, ShaderNamesMatchWordIndices) {
    std::set<std::string> seen;
    for (s32 i = 0; i < PC_GX_CONFIG_WORDS; ++i) {
        const char* name = pc_gx_config_word_name(i);
        // Has to stop the test, since the next line builds a std::string from the pointer, which
        // must not be null.
        ASSERT_NE(name, nullptr) << i;
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
    }
    // Both ends of the range are checked: one below the first word and one past the last give
    // null.
    EXPECT_EQ(pc_gx_config_word_name(-1), nullptr);
    EXPECT_EQ(pc_gx_config_word_name(PC_GX_CONFIG_WORDS), nullptr);

    const std::pair<s32, const char*> globals[] = {
        {PC_GXC_NUM_STAGES, "NUM_STAGES"}, {PC_GXC_LIGHT_MASK, "LIGHT_MASK"}, {PC_GXC_AOP, "AOP"},
        {PC_GXC_TEXMTX1, "TEXMTX1"},       {PC_GXC_SWAP_BASE, "SWAP0_R"},     {PC_GXC_SWAP_BASE + 15, "SWAP3_A"},
    };
    for (auto [word, name] : globals) EXPECT_STREQ(pc_gx_config_word_name(word), name);

    // The shader cache file and the Vulkan back end read the words by
    // position, so a few positions are fixed here as plain numbers.
    const std::pair<s32, const char*> fixed[] = {
        {0, "NUM_STAGES"}, {2, "NUM_CHANS"}, {10, "ACMP0"},   {12, "AOP"},       {20, "SWAP0_R"},   {35, "SWAP3_A"},
        {36, "S0_CA"},     {45, "S0_AOP"},   {55, "S0_TSWAP"}, {86, "S1_RSWAP"}, {87, "S1_TSWAP"}, {163, "S3_OPS"},
        {17, "SWAPS"},     {66, "S0_INS"},
    };
    for (auto [word, name] : fixed) EXPECT_STREQ(pc_gx_config_word_name(word), name) << word;
    // 36 global words plus 4 stages of 32 words make 164.
    EXPECT_EQ(PC_GX_CONFIG_WORDS, 164);
    EXPECT_EQ(PC_GXC_AOP, 12);
    // TSWAP is word 19 of a stage, so for stage 1 it is 36 + 32 + 19 = 87.
    EXPECT_EQ(sw(1, PC_GXS_TSWAP), 87);

    const std::pair<s32, const char*> stage_words[] = {
        {PC_GXS_CA, "CA"},       {PC_GXS_AD, "AD"},     {PC_GXS_COP, "COP"},   {PC_GXS_ASCALE, "ASCALE"},
        {PC_GXS_AOUT, "AOUT"},   {PC_GXS_TSWAP, "TSWAP"}, {PC_GXS_KASEL, "KASEL"}, {PC_GXS_TEX, "TEX"},
        {PC_GXS_IND, "IND"},     {PC_GXS_IADD, "IADD"},
    };
    // Stage names are the bare word name behind "S", the stage number and an underscore, and must
    // agree with the index arithmetic for each stage.
    for (s32 s = 0; s < PC_GX_CONFIG_STAGES; ++s)
        for (auto [k, name] : stage_words)
            EXPECT_EQ(std::string(pc_gx_config_word_name(sw(s, k))), "S" + std::to_string(s) + "_" + name);
}

// Ids 0 to 9 are slots already. Ids 30 to 59 step by three per slot, so 33 is slot 1 and 59 rounds
// down to 9. The gap from 10 to 29 and ids from 60 up give -1, no matrix.
TEST(GXConfigTexMtx, SlotOfMatrixId) {
    const std::pair<u32, s32> cases[] = {{0, 0},   {5, 5},   {9, 9},   {10, -1}, {29, -1},
                                         {30, 0},  {33, 1},  {59, 9},  {60, -1}, {61, -1}};
    for (auto [id, slot] : cases) EXPECT_EQ(pc_gx_texmtx_slot(id), slot) << "id " << id;
}

// pc_gx_shader_update: which blocks each dirty bit rebuilds and which flags
// come back.
TEST_F(GXConfig, UpdateFlagsFollowDirtyBits) {
    pc_gx_shader_update(0xFFFF);  // configuration now matches the state
    struct Case {
        u32 dirty;
        u32 flags;
    } cases[] = {
        {0x1, PC_GX_CHANGED_VERT},  {0x2, PC_GX_CHANGED_VERT}, {0x100, PC_GX_CHANGED_VERT},
        {0x4, PC_GX_CHANGED_FRAG},  {0x20, PC_GX_CHANGED_FRAG}, {0x40, PC_GX_CHANGED_FRAG},
        {0x8, 0},                   {0x10, 0},                  {0x1000 | 0x2000 | 0x4000 | 0x8000, 0},
        {0x200, PC_GX_CHANGED_FRAG},
    };
    // The state has not changed since the full update, so the configuration flag must stay away
    // even for bits that rebuild it. What remains is the uniform block flag tied to the bit
    // itself.
    for (const Case& c : cases) EXPECT_EQ(pc_gx_shader_update(c.dirty), c.flags) << std::hex << c.dirty;

    // A real change of the configuration reports it once.
    g_gx.num_tev_stages = 2;
    modulate(1);
    // The rebuilt configuration differs from the stored one, is stored in g_gx.config and is
    // reported. The same call repeated two lines down finds no difference and returns 0.
    EXPECT_EQ(pc_gx_shader_update(0x8), (u32)PC_GX_CHANGED_CONFIG);
    EXPECT_EQ(g_gx.config.w[PC_GXC_NUM_STAGES], 2);
    EXPECT_EQ(pc_gx_shader_update(0x8), 0u);
    // A configuration bit that is not a stage bit still rebuilds it.
    g_gx.fog_type = 2;
    // Both flags are due: the fog word goes from 0 to 1, and the bit also touches the fragment
    // block.
    EXPECT_EQ(pc_gx_shader_update(0x800), (u32)(PC_GX_CHANGED_FRAG | PC_GX_CHANGED_CONFIG));
}

// Whether a stage samples depends on a texture being bound to its map, so a
// texture load alone (dirty 0x200) must reach the configuration: a texture
// loaded after the stage was last drawn would otherwise never be seen.
TEST_F(GXConfig, TextureLoadAloneUpdatesTheConfiguration) {
    // The steps depend on their order, because the configuration flag is relative to what the
    // previous step left in g_gx.config.
    struct Step {
        s32 handle;
        u32 flags;
        s32 tex;
    } steps[] = {
        {0, PC_GX_CHANGED_FRAG, 0},                          // stage drawn with nothing bound yet
        {55, PC_GX_CHANGED_FRAG | PC_GX_CHANGED_CONFIG, 1},  // the texture arrives
        {56, PC_GX_CHANGED_FRAG, 1},                         // another texture: same configuration
        {0, PC_GX_CHANGED_FRAG | PC_GX_CHANGED_CONFIG, 0},   // unbound again
    };
    // Unbinding before the full update makes the stored TEX word 0, so the first step finds
    // nothing to change.
    g_gx.texmap[0].handle = 0;
    pc_gx_shader_update(0xFFFF);
    for (const Step& st : steps) {
        SCOPED_TRACE(st.handle);
        g_gx.texmap[0].handle = st.handle;
        // Bit 0x200 reports the fragment flag in each step. The configuration flag joins it when
        // the handle moves between zero and non-zero, so going from 55 to 56 does not raise it.
        EXPECT_EQ(pc_gx_shader_update(0x200), st.flags);
        EXPECT_EQ(g_gx.config.w[sw(0, PC_GXS_TEX)], st.tex);
    }
}

TEST_F(GXConfig, VertexBlockLayout) {
    // Values encode their source as 10 * row + column, with a different hundred per matrix below,
    // so a transposed or misplaced element shows in the number.
    for (s32 r = 0; r < 4; ++r)
        for (s32 c = 0; c < 4; ++c) g_gx.proj[r][c] = (f32)(10 * r + c);
    // Position and normal matrices are both taken from index 2. The other entries are still zero
    // and would fail the checks if read.
    g_gx.cur_mtx = 2;
    for (s32 r = 0; r < 3; ++r) {
        for (s32 c = 0; c < 4; ++c) g_gx.pos_mtx[2][r][c] = (f32)(100 + 10 * r + c);
        for (s32 c = 0; c < 3; ++c) g_gx.nrm_mtx[2][r][c] = (f32)(200 + 10 * r + c);
        for (s32 c = 0; c < 4; ++c) g_gx.tex_mtx[1][r][c] = (f32)(300 + 10 * r + c);
    }
    g_gx.texgen[0].mtx = 33;  // slot 1
    g_gx.texgen[1].mtx = 60;  // identity: rows stay as they were
    // Markers in the two rows belonging to generator 1. They must survive the update, which shows
    // that a generator without a matrix is skipped, not filled with identity.
    for (s32 c = 0; c < 4; ++c) g_gx.vert_block.v[13][c] = g_gx.vert_block.v[14][c] = -1.0f;
    // 0x1, 0x2 and 0x100 together, the three bits that UpdateFlagsFollowDirtyBits ties to the
    // vertex block.
    pc_gx_shader_update(0x103);
    const PCGXVertBlock& b = g_gx.vert_block;

    // Projection as columns.
    EXPECT_EQ(b.v[1][0], 1.0f);
    // Vector 1 holds column 1, so component 2 is row 2: proj[2][1] = 21.
    EXPECT_EQ(b.v[1][2], 21.0f);
    EXPECT_EQ(b.v[3][3], 33.0f);
    // Model-view columns with a fourth row of (0, 0, 0, 1).
    EXPECT_EQ(b.v[4][1], 110.0f);
    EXPECT_EQ(b.v[7][0], 103.0f);
    EXPECT_EQ(b.v[6][3], 0.0f);
    EXPECT_EQ(b.v[7][3], 1.0f);
    // Normal matrix columns, w = 0.
    EXPECT_EQ(b.v[8][2], 220.0f);
    EXPECT_EQ(b.v[10][0], 202.0f);
    EXPECT_EQ(b.v[10][3], 0.0f);
    // Rows 0 and 1 of generator 0's texture matrix.
    EXPECT_EQ(b.v[11][3], 303.0f);
    // Unlike the matrices above, texture matrices are stored by row: vector 12 is row 1 of slot 1,
    // starting at 310.
    EXPECT_EQ(b.v[12][0], 310.0f);
    EXPECT_EQ(b.v[13][0], -1.0f);
    EXPECT_EQ(b.v[14][3], -1.0f);
}

TEST_F(GXConfig, FragmentBlockLayout) {
    // One distinctive value per group is enough to pin its start. Constants begin at vector 4 (4 +
    // 3 = 7), light positions at 10 (10 + 7 = 17) and light colours at 18 (18 + 7 = 25).
    g_gx.tev_reg[2][1] = 0.25f;
    g_gx.kcolor[3][3] = 0.5f;
    g_gx.mat_color[0][0] = 0.75f;
    g_gx.amb_color[0][2] = 0.125f;
    g_gx.lights[7].pos[0] = 3.0f;
    g_gx.lights[7].color[3] = 0.625f;
    g_gx.fog_color[1] = 0.375f;
    g_gx.fog_start = 10.0f;
    g_gx.fog_end = 20.0f;
    g_gx.alpha_ref0 = 0x180;  // low 8 bits
    g_gx.alpha_ref1 = 255;
    // Indirect matrices scaled by 2^(exponent + 17) / 1024.
    g_gx.ind_mtx[0][0][1] = 0.5f, g_gx.ind_mtx[0][1][2] = -0.25f, g_gx.ind_mtx_scale[0] = -7;  // x1
    // 2^(0 + 17) / 1024 is 128, so the 0.5 and 1.0 here arrive as 64 and 128. Exponents -7 and -17
    // give 1 and 1/1024.
    g_gx.ind_mtx[1][0][0] = 0.5f, g_gx.ind_mtx[1][1][1] = 1.0f, g_gx.ind_mtx_scale[1] = 0;     // x128
    g_gx.ind_mtx[2][0][2] = 1.0f, g_gx.ind_mtx[2][1][0] = 0.75f, g_gx.ind_mtx_scale[2] = -17;  // x1/1024
    // Leaves out 0x1, 0x2 and 0x100, the bits that rebuild the vertex block.
    pc_gx_shader_update(0xEE4);
    const PCGXFragBlock& b = g_gx.frag_block;
    EXPECT_EQ(b.v[2][1], 0.25f);
    EXPECT_EQ(b.v[7][3], 0.5f);
    EXPECT_EQ(b.v[8][0], 0.75f);
    EXPECT_EQ(b.v[9][2], 0.125f);
    EXPECT_EQ(b.v[17][0], 3.0f);
    EXPECT_EQ(b.v[17][3], 0.0f);
    EXPECT_EQ(b.v[25][3], 0.625f);
    EXPECT_EQ(b.v[26][1], 0.375f);
    EXPECT_EQ(b.v[27][0], 10.0f);
    EXPECT_EQ(b.v[27][1], 20.0f);
    // 0x180 & 0xFF is 0x80, so 128. The references stay on the 0 to 255 scale and are not divided
    // down to 0 to 1.
    EXPECT_EQ(b.v[34][0], 128.0f);
    EXPECT_EQ(b.v[34][1], 255.0f);
    struct Ind {
        s32 vec4, comp;
        f32 value;
    } ind[] = {
        {28, 1, 0.5f},   {31, 2, -0.25f}, {28, 3, 0.0f},  // matrix 0: rows 0 and 1, w = 0
        {29, 0, 64.0f},  {32, 1, 128.0f},                // matrix 1
        {30, 2, 1.0f / 1024.0f}, {33, 0, 0.75f / 1024.0f}, // matrix 2
    };
    // Row 0 of matrix m is vector 28 + m and row 1 is 31 + m. The comparison tolerates a few units
    // of rounding because the values pass through a scale.
    for (const Ind& i : ind) EXPECT_FLOAT_EQ(b.v[i.vec4][i.comp], i.value) << "vec4 " << i.vec4 << "." << i.comp;
}

// Units 0 to 3 follow the stages and units 4 and 5 the indirect stages. Just stage 0 has texture
// inputs here, so the lookup goes by map and count, not by whether the stage samples.
TEST_F(GXConfig, DrawTextureHandles) {
    g_gx.num_tev_stages = 3;
    g_gx.tev[0].tex_map = 2;
    g_gx.tev[1].tex_map = 0xFF;  // no map
    g_gx.tev[2].tex_map = 7;
    g_gx.tev[3].tex_map = 1;     // beyond the stage count
    g_gx.num_ind_stages = 1;
    g_gx.ind[0].tex_map = 4;
    g_gx.ind[1].tex_map = 5;     // beyond the indirect stage count
    s32 h[PC_GX_TEX_UNITS];
    pc_gx_shader_textures(h);
    const s32 expect[PC_GX_TEX_UNITS] = {102, -1, 107, -1, 104, -1};
    // Handles are 100 plus the map number, and -1 marks a unit with no map or one beyond its
    // count.
    for (s32 u = 0; u < PC_GX_TEX_UNITS; ++u) EXPECT_EQ(h[u], expect[u]) << "unit " << u;

    g_gx.num_tev_stages = 4;
    g_gx.num_ind_stages = 2;
    pc_gx_shader_textures(h);
    // With the counts raised, the maps set beyond them earlier come into play: map 1 on stage 3
    // and map 5 on indirect stage 1.
    EXPECT_EQ(h[3], 101);
    EXPECT_EQ(h[5], 105);

    // Map 0 is a map like the others.
    g_gx.tev[0].tex_map = 0;
    g_gx.ind[0].tex_map = 0;
    pc_gx_shader_textures(h);
    EXPECT_EQ(h[0], 100);
    EXPECT_EQ(h[4], 100);

    // A map with no texture yet: 0, which leaves the unit as it was.
    g_gx.texmap[1].handle = 0;
    // The map is valid and merely empty, so the result is 0 and not the -1 that stands for no map.
    pc_gx_shader_textures(h);
    EXPECT_EQ(h[3], 0);
}

}  // namespace
