// The firework show: the switch's 299-frame cycle, the launch sequences,
// dummies away from the camera, the shells' flash, boom and fading layers.
#include "effect_scene.h"

#include "field/m_field_info.h"

#include "actors/m_clip.h"
#include "villagers/m_npc.h"

using namespace effect_test;

void eHanabiSwitch_SearchLakePos(xyz_t* out);
void eHanabiSet_SearchNicePos(xyz_t* out, Game* game);

namespace {

// A plain callback has no access to the fixture, so the points it receives go into this shared
// list. It outlives a test, which is why SetUp empties it.
std::vector<xyz_t>& attention_points() {
    static std::vector<xyz_t> v;
    return v;
}
// Stands in for the villagers' attention request; it copies the point, so the list does not depend
// on the caller's variable afterwards.
void attention(s32, Actor*, const xyz_t* p) { attention_points().push_back(*p); }

// A 7 x 10 field whose block (3, 4) is the pool; the camera looks at it and
// the player stands in it.
class PoolScene : public EffectScene {
protected:
    // Prepares the field, the block kinds, the player and the camera before the request recorder
    // and the villager clip. A test can therefore ask for an effect straight away.
    void SetUp() override {
        EffectScene::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        field_->kind(3, 4, 0x8000);
        std::memcpy(saved_kinds_, mFI_town_block_kind, sizeof(saved_kinds_));
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        // The table is row-major with 7 blocks to a row, so block (3, 4) is entry 4 * 7 + 3 = 31.
        // With the rest zeroed it is the one block marked as a pool.
        mFI_town_block_kind[4 * 7 + 3] = 0x8000;
        place_player(kPool);
        look_at(kPool);
        build();
        record_requests();
        // Every other procedure in the clip stays null; just the attention request is filled in.
        std::memset(&npc_, 0, sizeof(npc_));
        npc_.set_attention_request_proc = attention;
        CLIP(CLIP_NPC) = &npc_;
        attention_points().clear();
    }
    // The clip pointer aims into this fixture and has to be dropped before the fixture goes. The
    // block kinds are global, so they are put back for later tests.
    void TearDown() override {
        CLIP(CLIP_NPC) = nullptr;
        EffectScene::TearDown();
        field_.reset();
        std::memcpy(mFI_town_block_kind, saved_kinds_, sizeof(saved_kinds_));
    }
    void look_at(xyz_t p) { camera(0, p, {p.x, p.y + 200, p.z + 400}); }
    // Returns copies of all requests of one kind since the list was last cleared, so its size
    // grows from frame to frame. The switch test compares the size before and after a frame to see
    // a new set.
    std::vector<Request> made(s32 kind) const {
        std::vector<Request> out;
        for (const Request& r : requests())
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    // Blocks are 640 wide, so the middle of block (3, 4) is x = 1920 + 320 = 2240 and z = 2560 +
    // 320 = 2880.
    static constexpr xyz_t kPool = {3 * 640 + 320, 0, 4 * 640 + 320};
    std::unique_ptr<terrain_test::FieldBuilder> field_;
    u32 saved_kinds_[mFI_TOWN_BLOCKS] = {};
    Npc_clip npc_{};
};

// Walks the display list for the n-th primitive colour command, counting from 0, and returns its
// alpha, the low byte of the second word. The countdown runs on matching commands only. A list
// with too few of them gives 0, so a missing layer and a fully faded one read the same.
u8 prim_alpha_n(const std::vector<Cmd>& cmds, s32 n) {
    for (const Cmd& c : cmds)
        if ((c.w0 & 0xFF000000u) == 0xFA000000u && n-- == 0) return static_cast<u8>(c.w1 & 0xFF);
    return 0;
}

}  // namespace

TEST_F(PoolScene, TheSwitchStandsOverThePoolAndStartsASetEvery299Frames) {
    xyz_t lake;
    eHanabiSwitch_SearchLakePos(&lake);
    EXPECT_TRUE(near(lake, {kPool.x, 20, kPool.z})) << "the block's centre at its base height + 20";
    // Both arguments are passed as 5 so that the 0 read back from arg_a below shows the switch
    // sets it itself.
    eEC_request(43, {0, 0, 0}, 3, 0, game(), 65535, 5, 5);
    eEC_Effect* sw = first_of(43);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->arg_a, 0);
    std::vector<s32> set_frames;
    // 700 frames leave room for sets at 40, 339 and 638; the first two are enough to prove the
    // period.
    for (s32 f = 0; f < 700; f++) {
        const size_t before = made(42).size();
        frame();
        if (made(42).size() > before) set_frames.push_back(f);
    }
    ASSERT_GE(set_frames.size(), 2u);
    EXPECT_EQ(set_frames[0], 40);
    EXPECT_EQ(set_frames[1], 40 + 299);
    EXPECT_EQ(first_of(43), sw) << "kept alive";
    // The villagers look at a point that rises 200 over the first 40 frames.
    ASSERT_GT(attention_points().size(), 40u);
    // The index is taken as the frame number: the first point is at the lake's height, 20, and the
    // one 40 later is at 20 + 200.
    EXPECT_FLOAT_EQ(attention_points()[0].y, 20.0f);
    EXPECT_FLOAT_EQ(attention_points()[40].y, 220.0f);
    // A kill frees it at once.
    eEC_Name2EffectKill(43, 65535);
    EXPECT_EQ(first_of(43), nullptr);
}

TEST_F(PoolScene, ASetFiresItsSequenceOnItsOwnFramesAndDummiesAwayFromTheCamera) {
    // Each row is one sequence as pairs of frame and shell kind. The row number is the sequence
    // number that the set keeps in its work area.
    const std::vector<std::vector<std::pair<s32, s32>>> seqs = {
        {{0, 41}, {30, 41}, {50, 41}, {120, 39}, {190, 39}},
        {{0, 39}, {50, 39}, {80, 39}, {140, 40}, {190, 40}},
        {{0, 38}, {50, 38}, {80, 38}, {140, 40}, {190, 40}},
        {{0, 41}, {50, 38}, {80, 38}, {140, 39}, {190, 39}},
    };
    // The first pass has the camera on the pool, the second on the centre of block (0, 0). The
    // frames must agree in both; only the kinds may differ.
    for (s32 away = 0; away < 2; away++) {
        eEC_InitEffectControlWork();
        requests().clear();
        look_at(away ? xyz_t{320, 0, 320} : kPool);
        // The sequence is drawn at random, so the test reads which one came up instead of
        // expecting a fixed one.
        sqrand(9 + away);
        eEC_request(42, {0, 0, 0}, 3, 0, game(), 65535, 0, 0);
        eEC_Effect* set = first_of(42);
        ASSERT_NE(set, nullptr);
        const s16 seq = *reinterpret_cast<s16*>(set->effect_specific);
        ASSERT_GE(seq, 0);
        ASSERT_LE(seq, 3) << "no firework event today: the plain sequences";
        xyz_t nice;
        eHanabiSet_SearchNicePos(&nice, game());
        // The player stands at the pool's centre, so halfway between the two is that same point
        // and only the shift of 40 and the height of 20 remain.
        EXPECT_TRUE(near(set->position, {kPool.x, 20, kPool.z - 40})) << "halfway to the player, 40 toward -z";
        std::vector<std::pair<s32, s32>> fired;
        for (s32 f = 0; f < 200; f++) {
            const size_t before = requests().size();
            frame();
            // Looks only at what this frame added and leaves out kind 42, the set itself.
            for (size_t i = before; i < requests().size(); i++)
                if (requests()[i].kind != 42) fired.push_back({f, requests()[i].kind});
        }
        EXPECT_EQ(first_of(42), nullptr) << "200 frames";
        ASSERT_EQ(fired.size(), seqs[seq].size());
        for (size_t i = 0; i < fired.size(); i++) {
            EXPECT_EQ(fired[i].first, seqs[seq][i].first);
            // Away from the camera every shell becomes kind 81, but still on the frame the
            // sequence gives.
            EXPECT_EQ(fired[i].second, away ? 81 : seqs[seq][i].second) << "entry " << i;
        }
    }
}

TEST_F(PoolScene, APeonyFlashesAtFrameTenByDistanceAndShowSize) {
    struct Case {
        f32 dx;
        s16 big;
        u8 rgb[3];  // variant 0
    };
    // The flash falls off in a straight line over 480 units: at 240 the red of 150 is halved to
    // 75, and at 480 nothing is left. A big show raises the full value from 150 to 200.
    const Case cases[] = {{0, 0, {150, 90, 60}}, {0, 1, {200, 120, 80}}, {480, 0, {0, 0, 0}}, {240, 0, {75, 45, 30}}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        eEL_InitEffectLight();
        eEC_Effect* e = nullptr;
        // The colour is random, so seeds are tried until the fourth work word is 0. The pool is
        // emptied for each try, which leaves a single shell to make the flash.
        for (u32 seed = 1; seed < 50; seed++) {  // a seed giving colour variant 0
            eEC_InitEffectControlWork();
            sqrand(seed);
            e = make(39, {kPool.x + c.dx, 0, kPool.z}, 3, 65535, c.big, 0);
            if (reinterpret_cast<u16*>(e->effect_specific)[3] == 0) break;
        }
        // These are frames 0 to 9 and must leave the light untouched; the next call is frame 10.
        for (s32 f = 0; f < 10; f++) frame();
        EXPECT_EQ(eEL_light_data.tag, 0u);
        frame();
        EXPECT_EQ(eEL_light_data.target[0], c.rgb[0]) << c.dx << " " << c.big;
        EXPECT_EQ(eEL_light_data.target[1], c.rgb[1]);
        EXPECT_EQ(eEL_light_data.target[2], c.rgb[2]);
        EXPECT_EQ(eEL_light_data.rise_frames, 20);
        EXPECT_EQ(eEL_light_data.end_frame, 50);
        EXPECT_EQ(eEL_light_data.tag, 1u);
    }
}

TEST_F(PoolScene, ShellsBoomAtFrame72AboveTheBurstAndLiveTheirLength) {
    const s32 kinds[] = {39, 40, 41, 38, 81};
    // In the order of the first four kinds above. Kind 81 has no entry, as its sound depends on
    // its variant.
    const u16 booms[] = {0x210F, 0x2110, 0x2111, 0x2112};
    const s32 lives[] = {110, 110, 80, 110, 80};
    for (s32 i = 0; i < 5; i++) {
        eEC_InitEffectControlWork();
        sounds().clear();
        eEC_Effect* e = make(static_cast<s16>(kinds[i]), {kPool.x, 100, kPool.z}, 3);
        const s16 variant = *reinterpret_cast<s16*>(e->effect_specific);
        for (s32 f = 0; f < 72; f++) frame();
        EXPECT_TRUE(sounds().empty()) << kinds[i];
        frame();
        ASSERT_EQ(sounds().size(), 1u) << kinds[i];
        // The shell was made at height 100, so the sound comes from 200 above it.
        EXPECT_TRUE(near(sounds()[0].pos, {kPool.x, 300, kPool.z}));
        if (kinds[i] != 81) {
            EXPECT_EQ(sounds()[0].num, booms[i]);
        } else {
            // The dummy's six variants share the four shells' sounds, so it is heard as the shell
            // it replaces.
            const u16 by_variant[6] = {0x210F, 0x210F, 0x2110, 0x2111, 0x2111, 0x2112};
            EXPECT_EQ(sounds()[0].num, by_variant[variant]);
        }
        // 73 frames have already run. For a life of 110 this adds 36 to make 109, where the slot
        // must still be held; the 110th frame frees it.
        for (s32 f = 73; f < lives[i] - 1; f++) frame();
        EXPECT_EQ(first_of(kinds[i]), e);
        frame();
        EXPECT_EQ(first_of(kinds[i]), nullptr) << kinds[i];
        // Kills do not shorten them.
        eEC_Effect* k = make(static_cast<s16>(kinds[i]), kPool, 3, 7);
        // The kill carries the same name, 7, that the shell was made with, so it does match and is
        // ignored on purpose.
        eEC_Name2EffectKill(kinds[i], 7);
        frame();
        EXPECT_EQ(first_of(kinds[i]), k);
    }
}

TEST_F(PoolScene, TheWillowsInnerLayerFadesTenFramesBeforeItsOuterAndTheDummyDrawsNothing) {
    make(38, {kPool.x, 100, kPool.z}, 3);
    std::vector<std::pair<u8, u8>> alpha;
    // One frame short of the willow's life of 110, so each sample comes from a live shell.
    for (s32 f = 0; f < 109; f++) {
        frame();
        // The outer layer sets the first primitive colour and the inner one the second.
        alpha.push_back({prim_alpha_n(translucent(), 0), prim_alpha_n(translucent(), 1)});
    }
    // dw sees f = frame + 1.
    EXPECT_EQ(alpha[66].first, 150);
    EXPECT_EQ(alpha[66].second, 180);
    EXPECT_EQ(alpha[97].second, 0) << "inner gone at 98";
    EXPECT_GT(alpha[97].first, 0) << "outer still fading";
    // Index 107 is f = 108, ten after the inner layer's 98.
    EXPECT_EQ(alpha[107].first, 0);
    // The willow still holds its slot after 109 frames; the pool is emptied so that only the dummy
    // could draw.
    eEC_InitEffectControlWork();
    make(81, kPool, 3);
    frame();
    for (const Cmd& c : translucent()) EXPECT_NE(c.w0, 0xDA380003u) << "no matrix, no model";
}
