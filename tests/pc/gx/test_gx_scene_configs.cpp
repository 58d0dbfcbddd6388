// The record of which shader configurations each scene drew with: what a
// scene's start asks the back end to build, across a restart (the file),
// and what a damaged file still gives.
#include "pc_gfx_backend.h"
#include "pc_gx_config.h"
#include "pc_gx_state.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "pi_test.h"
#include "sdk/gx.h"
#include "sdk/vi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

extern s32 g_pc_skip_draw;

namespace {

const char* const kFile = "shader_cache/scenes.bin";
constexpr size_t kRecord = 4 + sizeof(PCGXConfig) + 4;

std::vector<PCGXConfig> s_prepared;
// The first word of each configuration asked for, -1 for a scene start,
// -2 for the wait for what it asked.
std::vector<s32> s_calls;

void record_prepare(const PCGXConfig* cfg) {
    s_calls.push_back(cfg ? cfg->w[0] : -1);
    if (cfg) s_prepared.push_back(*cfg);
}
void record_await() { s_calls.push_back(-2); }
void ignore_draw(s32, const PCGXVertex*, s32, u32) {}
void ignore_clear(s32, s32, const f32*, f32) {}

PCGfxBackend make_table(bool prepares) {
    PCGfxBackend t{};
    t.draw_gx = ignore_draw;
    t.clear = ignore_clear;
    if (prepares) t.prepare_gx = record_prepare;
    if (prepares) t.await_gx = record_await;
    return t;
}
const PCGfxBackend s_preparing = make_table(true);
const PCGfxBackend s_plain = make_table(false);

PCGXConfig config(s32 n) {
    PCGXConfig c{};
    c.w[0] = n;
    c.w[PC_GX_CONFIG_WORDS - 1] = 1000 + n;
    return c;
}

// The first word of each prepared configuration.
std::vector<s32> prepared_ids() {
    std::vector<s32> ids;
    for (const PCGXConfig& c : s_prepared) ids.push_back(c.w[0]);
    return ids;
}

class GxSceneConfigs : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_pc_settings.specialized_shaders;
        g_pc_settings.specialized_shaders = 1;
        pc_gfx_set_backend(&s_preparing);
        pc_gx_scene_reset();
        s_prepared.clear();
    }
    void TearDown() override {
        pc_gx_scene_reset();
        pc_gfx_set_backend(nullptr);
        g_pc_settings.specialized_shaders = saved_;
    }
    // A new run: the record is read from the file again.
    static void restart() {
        pc_gx_scene_reset();
        s_prepared.clear();
    }
    static void meet(s32 scene, std::initializer_list<s32> ids) {
        pc_gx_scene_begin(scene);
        for (s32 id : ids) {
            const PCGXConfig c = config(id);
            pc_gx_scene_note(&c, PC_GX_CHANGED_CONFIG);
        }
    }
    pi_test::ScratchDir dir_;
    s32 saved_ = 0;
};

TEST_F(GxSceneConfigs, SceneStartPreparesWhatTheSceneMetInAnEarlierRun) {
    s_calls.clear();
    EXPECT_EQ(pc_gx_scene_begin(7), 0);  // nothing met yet
    EXPECT_TRUE(s_prepared.empty());
    EXPECT_EQ(s_calls, (std::vector<s32>{-1})) << "nothing asked, nothing waited for";
    meet(7, {1, 2, 1});  // a configuration met twice is kept once
    meet(9, {3});
    meet(7, {4});        // a second visit adds what is new
    // Within the run the record is there at once. The back end hears of
    // the start before the scene's own configurations, and is asked to
    // have them built once it has all of them.
    s_prepared.clear();
    s_calls.clear();
    EXPECT_EQ(pc_gx_scene_begin(7), 3);
    EXPECT_EQ(prepared_ids(), (std::vector<s32>{1, 2, 4}));
    EXPECT_EQ(s_calls, (std::vector<s32>{-1, 1, 2, 4, -2}));

    restart();
    EXPECT_EQ(pc_gx_scene_begin(9), 1);
    EXPECT_EQ(prepared_ids(), (std::vector<s32>{3}));
    ASSERT_EQ(s_prepared.size(), 1u);
    const PCGXConfig three = config(3);
    EXPECT_EQ(std::memcmp(&s_prepared[0], &three, sizeof three), 0) << "every word comes back";
    s_prepared.clear();
    EXPECT_EQ(pc_gx_scene_begin(7), 3);
    EXPECT_EQ(prepared_ids(), (std::vector<s32>{1, 2, 4}));
    EXPECT_EQ(pi_test::read_file(kFile).size(), 8 + 4 * kRecord);
}

// Through the GX layer's draws: the configuration in use when the scene
// starts counts for it even though the draw does not change it, and each
// change of configuration is noted.
TEST_F(GxSceneConfigs, DrawsNoteTheirConfigurationsForTheScene) {
    g_pc_skip_draw = 0;
    g_pc_vi_skip = 0;
    pc_gx_init();
    auto draw = [] {
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
        for (int i = 0; i < 3; i++) GXPosition3f32((f32)i, (f32)(i & 1), 0.0f);
        GXEnd();
    };
    GXSetNumTevStages(1);
    GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
    draw();  // before any scene: not recorded
    const PCGXConfig before = g_gx.config;
    pc_gx_scene_begin(5);
    draw();
    draw();
    GXSetNumTevStages(2);
    GXSetTevOp(GX_TEVSTAGE1, GX_PASSCLR);
    draw();
    const PCGXConfig two = g_gx.config;
    restart();
    EXPECT_EQ(pc_gx_scene_begin(5), 2);
    ASSERT_EQ(s_prepared.size(), 2u);
    EXPECT_EQ(std::memcmp(&s_prepared[0], &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&s_prepared[1], &two, sizeof two), 0);
    pc_gx_shutdown();
}

// A back end that builds nothing ahead, or specialised programs off: the
// record is neither read nor written.
TEST_F(GxSceneConfigs, NothingIsRecordedWithoutABackEndThatPrepares) {
    for (int which = 0; which < 2; which++) {
        SCOPED_TRACE(which);
        pc_gfx_set_backend(which == 0 ? &s_plain : &s_preparing);
        g_pc_settings.specialized_shaders = which == 0 ? 1 : 0;
        meet(3, {1});
        EXPECT_TRUE(pi_test::read_file(kFile).empty());
        restart();
    }
}

// The file as a later run finds it: a record whose checksum fails (a byte
// flipped on the disk) or that is cut short ends what is read, and the file
// is cut there so what the run adds can be read back; another layout
// starts a new file.
TEST_F(GxSceneConfigs, DamagedFileKeepsTheRecordsBeforeTheFirstBadOne) {
    meet(1, {10, 11, 12});
    restart();
    const std::vector<u8> whole = pi_test::read_file(kFile);
    ASSERT_EQ(whole.size(), 8 + 3 * kRecord);
    struct Case {
        const char* what;
        size_t flip;    // byte to flip, 0 for none
        size_t keep;    // bytes of the file kept, 0 for all
        u32 magic_xor;  // changes the header
        std::vector<s32> read;
    } cases[] = {
        {"whole", 0, 0, 0, {10, 11, 12}},
        {"flipped scene byte", 8 + kRecord, 0, 0, {10}},
        {"flipped configuration byte", 8 + kRecord + 4 + 9, 0, 0, {10}},
        {"flipped checksum byte", 8 + 3 * kRecord - 1, 0, 0, {10, 11}},
        {"torn last record", 0, 8 + 2 * kRecord + 30, 0, {10, 11}},
        {"another magic", 0, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> file = whole;
        if (c.flip) file[c.flip] ^= 0x20;
        if (c.keep) file.resize(c.keep);
        file[0] ^= (u8)c.magic_xor;
        pi_test::write_file(kFile, file);
        restart();
        pc_gx_scene_begin(1);
        EXPECT_EQ(prepared_ids(), c.read);
        EXPECT_EQ(pi_test::read_file(kFile).size(), 8 + c.read.size() * kRecord);
        // What is added now is read back by the next run.
        const PCGXConfig added = config(20);
        pc_gx_scene_note(&added, PC_GX_CHANGED_CONFIG);
        restart();
        pc_gx_scene_begin(1);
        std::vector<s32> want = c.read;
        want.push_back(20);
        EXPECT_EQ(prepared_ids(), want);
    }
}

// However many configurations scenes meet, the record stays bounded.
TEST_F(GxSceneConfigs, RecordIsBounded) {
    pc_gx_scene_begin(2);
    for (s32 i = 0; i < PC_GX_SCENE_CONFIGS_MAX + 50; i++) {
        const PCGXConfig c = config(i);
        pc_gx_scene_note(&c, PC_GX_CHANGED_CONFIG);
    }
    EXPECT_EQ(pi_test::read_file(kFile).size(), 8 + (size_t)PC_GX_SCENE_CONFIGS_MAX * kRecord);
    restart();
    EXPECT_EQ(pc_gx_scene_begin(2), PC_GX_SCENE_CONFIGS_MAX);
}

}  // namespace
