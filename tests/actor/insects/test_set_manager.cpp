// The set manager: a wade's timing, a wade ending on the set frame, the
// seamless fill in neighbour order with the current block restored, and the
// spirit event emptying the list. The insect sets are seen through the
// insect clip's live check, the first thing a set asks.
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/insects/ac_set_manager.h"
#include "actor/insects/ac_insect.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "field/m_field_move.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "pc_settings.h"

#include <memory>
#include <utility>
#include <vector>

using namespace actor_test;

// The running action the field's wade step reads in this test program.
extern s32 mPlib_fake_main_index;

namespace {

// The log is static because chk goes into the clip as a plain function pointer. Each call adds one
// entry to both vectors, so the same index in blocks and current belongs to the same set.
struct SetLog {
    static inline std::vector<std::pair<s32, s32>> blocks;  // block of each insect set
    static inline std::vector<std::pair<u8, u8>> current;   // the play scene's block during it
    static s32 chk(s32 bx, s32 bz, Game_play* p) {
        blocks.push_back({bx, bz});
        current.push_back({p->block_table.block_x, p->block_table.block_z});
        return 1;  // occupied: nothing more is placed
    }
};

class SetManagerTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        add_profile(0, ACTOR_PART_PLAYER, 0, sizeof(Player_actor));
        SetLog::blocks.clear();
        SetLog::current.clear();
        clip_ = {};
        clip_.chk_live_insect = SetLog::chk;
        CLIP(CLIP_INSECT) = &clip_;
        seamless_ = g_pc_settings.seamless_blocks;
        g_pc_settings.seamless_blocks = 0;
        manager_ = std::make_unique<Set_Manager_actor>();
        // The constructor runs on zeroed memory, so the state a test sees comes from ct and not
        // from what the heap held.
        std::memset(manager_.get(), 0, sizeof(Set_Manager_actor));
        Set_Manager_Profile.ct(&manager_->actor, play());
        common_data.player_present = 1;
        mPlib_Set_seamless_wade_frame(-1);
    }
    void TearDown() override {
        CLIP(CLIP_INSECT) = nullptr;
        g_pc_settings.seamless_blocks = seamless_;
        mPlib_fake_main_index = 0;
        // The field keeps its wade state outside the fixture. Three steps with both action indices
        // at 0 bring it back to no wade, so the next test does not begin in the middle of one.
        if (player_ != nullptr) {
            player_->main_index = 0;
            for (s32 n = 0; n < 3; n++) mFI_SetPlayerWade(play());
        }
        common_data.player_present = 0;
        PlayFixture::TearDown();
    }
    Player_actor* player_at(xyz_t at) {
        player_ = reinterpret_cast<Player_actor*>(make(0));
        player_->actor.world.position = at;
        mPlib_fake_main_index = 0;
        for (s32 n = 0; n < 3; n++) mFI_SetPlayerWade(play());  // no wade
        return player_;
    }
    // The field's wade state as the player's crossing drives it.
    void wade_start() {
        player_->main_index = 15;
        mPlib_fake_main_index = 15;
        mFI_SetPlayerWade(play());
        ASSERT_TRUE(mFI_CheckPlayerWade(mFI_WADE_START));
    }
    void wade_on() {
        mFI_SetPlayerWade(play());
        ASSERT_TRUE(mFI_CheckPlayerWade(mFI_WADE_NOW));
    }
    void wade_end() {
        player_->main_index = 0;
        mPlib_fake_main_index = 0;
        mFI_SetPlayerWade(play());
        ASSERT_TRUE(mFI_CheckPlayerWade(mFI_WADE_END));
    }
    Player_actor* player_ = nullptr;
    void frame() { aSetMgr_move(&manager_->actor, play()); }

    Insect_clip clip_;
    std::unique_ptr<Set_Manager_actor> manager_;
    s32 seamless_ = 0;
};

TEST_F(SetManagerTest, AWadeSetsInsectsOnTheSixthFrameAndFishOnTheSeventh) {
    terrain_test::FieldBuilder f(4, 4);
    Player_actor* p = player_at({700.0f, 0, 700.0f});
    // The target block comes from the end position: 1290 / 640 gives 2 and 650 / 640 gives 1. The
    // player itself still stands in block (1, 1).
    p->main_data.wade.end_pos = {640.0f * 2 + 10.0f, 0, 640.0f + 10.0f};  // block (2, 1)
    frame();
    EXPECT_TRUE(SetLog::blocks.empty()) << "nothing for the block the manager starts in";
    wade_start();
    frame();  // frame f
    std::vector<s32> insect_frames;
    std::vector<s32> fish_frames;
    for (s32 n = 1; n <= 10; n++) {
        // The start state lasts for the one frame before the loop; from frame 1 on the wade is
        // under way.
        if (n == 1) wade_on();
        const size_t before = SetLog::blocks.size();
        frame();
        if (SetLog::blocks.size() != before) insect_frames.push_back(n);
        // Fish sets do not pass through the insect clip, so they are recognised by the manager's
        // own procedure and step. Only the first such frame is kept.
        if (manager_->set_proc == aSOG_gyoei_set && manager_->step == 0 && fish_frames.empty()) fish_frames.push_back(n);
    }
    EXPECT_EQ(insect_frames, std::vector<s32>{6});
    EXPECT_EQ(fish_frames, std::vector<s32>{7});
    ASSERT_EQ(SetLog::blocks.size(), 1u);
    EXPECT_EQ(SetLog::blocks[0], std::make_pair(2, 1));
    EXPECT_EQ(manager_->step, 0);
    EXPECT_EQ(manager_->wait_timer, 5);
}

TEST_F(SetManagerTest, AWadeEndingOnTheFirstSetFrameSkipsTheFish) {
    terrain_test::FieldBuilder f(4, 4);
    Player_actor* p = player_at({700.0f, 0, 700.0f});
    p->main_data.wade.end_pos = {640.0f * 2 + 10.0f, 0, 640.0f + 10.0f};
    wade_start();
    frame();
    wade_on();
    // Five frames bring the manager to just before its insect set. The wade then ends ahead of the
    // sixth, which still sets the insects but leaves no fish set to follow.
    for (s32 n = 1; n <= 5; n++) frame();
    wade_end();
    frame();  // the first set frame
    EXPECT_EQ(SetLog::blocks.size(), 1u);
    EXPECT_EQ(manager_->step, 0);
    EXPECT_EQ(manager_->set_count, 0);
    frame();
    EXPECT_NE(manager_->set_proc, aSOG_gyoei_set) << "no fish set after the wade ended";
}

TEST_F(SetManagerTest, SeamlessFillsNeighboursOneAFrameInOrder) {
    terrain_test::FieldBuilder f(3, 3);
    g_pc_settings.seamless_blocks = 1;
    player_at({640.0f + 300.0f, 0, 640.0f + 300.0f});  // block (1, 1)
    play_->block_table.block_x = 1;
    play_->block_table.block_z = 1;
    // Eight frames would do for eight neighbours at one a frame; the extra ones show that nothing
    // is set twice.
    for (s32 n = 0; n < 12; n++) frame();
    // The pairs are x and z. The four blocks sharing a side come first, z before x, and then the
    // four corners.
    const std::vector<std::pair<s32, s32>> order = {{1, 0}, {1, 2}, {0, 1}, {2, 1}, {0, 0}, {2, 0}, {0, 2}, {2, 2}};
    EXPECT_EQ(SetLog::blocks, order);
    for (size_t i = 0; i < SetLog::current.size(); i++) {
        EXPECT_EQ(SetLog::current[i].first, order[i].first) << "the set sees the neighbour as current";
        EXPECT_EQ(SetLog::current[i].second, order[i].second);
    }
    EXPECT_EQ(play_->block_table.block_x, 1) << "the current block is restored";
    EXPECT_EQ(play_->block_table.block_z, 1);
    // The count is nine because the block the player stands in is listed along with its eight
    // neighbours.
    EXPECT_EQ(l_seamless_set_num, 9);

    // A wade into a filled block places nothing again.
    player_->main_data.wade.end_pos = {10.0f, 0, 10.0f};
    // The wade leads to block (0, 0), which the fill has already covered, so the manager's step
    // stays at 0.
    wade_start();
    frame();
    EXPECT_EQ(manager_->step, 0);
}

TEST_F(SetManagerTest, TheSpiritEventEmptiesTheList) {
    terrain_test::FieldBuilder f(3, 3);
    u8* table = mEv_reserve_common_area(114, 55);
    ASSERT_NE(table, nullptr);
    // The flag word sits in bytes 10 and 11 and starts at 0, so the first frame fills the list as
    // usual; the flag is raised only after that.
    std::memset(table, 255, 10);
    table[10] = table[11] = 0;
    g_pc_settings.seamless_blocks = 1;
    player_at({640.0f + 300.0f, 0, 640.0f + 300.0f});
    frame();
    EXPECT_GT(l_seamless_set_num, 0);
    table[10] = 0x00;
    table[11] = 0x40;  // bit 0x4000 of the little-endian flag word
    const size_t sets = SetLog::blocks.size();
    frame();
    EXPECT_EQ(l_seamless_set_num, 0);
    // The frame that empties the list must not begin to fill it again.
    EXPECT_EQ(SetLog::blocks.size(), sets);
    // The reserved area is not part of the fixture, so it is released here to keep the flag from
    // reaching later tests.
    mEv_clear_common_area(114, 55);
}

}  // namespace
