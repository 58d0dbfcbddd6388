// The shovel frame by frame: the hole opens at frame 20 of a dig (40 for a
// stump) and only then does the object fly out (never the shining spot or
// nothing), the fill takes the hole at frame 18, a dug-up item grows in the
// hand and its message follows 86 frames in, full pockets ask, and a
// declined item is never lost.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "field/m_field_info.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player_records/m_private_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

s32 mFI_Wpos2DepositGet(xyz_t pos);

namespace {

// The text is only pointed to, so it has to outlive the log; the fakes below pass string literals.
struct Call {
    const char* what;
    u16 item;
};
std::vector<Call> calls;
// Read at the moment of each call, so a test can change an answer between actions. SetUp sets both
// back to 1.
s32 dig_answer = 1;
s32 drop_answer = 1;
// Logs the call before answering, so a refused hole still leaves its "dig" in the log.
s32 dig_hole(u16 item, xyz_t, s32, s32) {
    calls.push_back({"dig", item});
    return dig_answer;
}
s32 bury_hole(u16 item, xyz_t, s32) {
    calls.push_back({"bury", item});
    return 1;
}
s32 fly(u16 item, xyz_t, s16) {
    calls.push_back({"fly", item});
    return 1;
}
s32 drop_v1(u16 item, xyz_t, xyz_t) {
    calls.push_back({"drop", item});
    return drop_answer;
}

class PlayerShovel : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        const std::pair<s32, s16> lengths[] = {{78, 41}, {88, 59}, {79, 51}, {80, 35}, {85, 41},
                                               {86, 66}, {87, 19}, {89, 58}};
        for (const auto& [anime, frames] : lengths) mPlib_anime_table[anime]->frames = frames;
        calls.clear();
        dig_answer = 1;
        drop_answer = 1;
        clip_ = {};
        clip_.dig_hole_effect_entry = dig_hole;
        clip_.bury_hole_effect_entry = bury_hole;
        clip_.fly_entry = fly;
        clip_.drop_entry_v1 = drop_v1;
        // The clip is a member of the fixture while the slot is global, so TearDown empties the
        // slot before the fixture goes away.
        CLIP(CLIP_BG_ITEM) = &clip_;
        Player_actor_Set_ItemNoSubmenu(0x2203);
        p_ = make_player(0, {220.0f, 0.0f, 220.0f});
        for (s32 f = 0; f < 8 && p_->main_index != mPlayer_INDEX_WAIT; f++) frame(p_);
        mMsg_Get_base_window_p()->main_index = 2;  // a showing window keeps the message demo up
    }
    void TearDown() override {
        mMsg_Get_base_window_p()->main_index = 0;
        CLIP(CLIP_BG_ITEM) = nullptr;
        Player_actor_Set_ItemNoSubmenu(0);
        field_.reset();
        Rig::TearDown();
    }
    // The order matters: a demo asked for during frame() stays in stock until mDemo_Main of the
    // next step takes it up. Clearing the stock after frame() would throw the request away. This
    // is also why a demo runs one frame after it is asked for.
    void step() {
        mDemo_Main(play());
        mDemo_stock_clear();
        frame(p_);
    }
    // The first game frame of the action (counted from 1) in which a call was made.
    s32 frame_of(const char* what, s32 limit) {
        for (s32 f = 1; f <= limit; f++) {
            // Only entries added by this step are searched, so calls logged earlier don't count.
            // The text is compared as a string, since comparing the pointers would not compare the
            // words.
            const size_t before = calls.size();
            step();
            for (size_t i = before; i < calls.size(); i++) {
                if (std::string(calls[i].what) == what) return f;
            }
        }
        return -1;
    }
    std::unique_ptr<FieldBuilder> field_;
    bIT_clip clip_{};
    Player_actor* p_ = nullptr;
    const xyz_t target_ = {220.0f, 0.0f, 260.0f};
};

TEST_F(PlayerShovel, TheHoleOpensAtFrameTwentyAndTheObjectFliesOut) {
    struct Case {
        u16 item;
        s32 hole_frame;  // game frame of the action
        bool flies;
    };
    // Frame 20 of the dig is 38 frames in; a stump's 40 is 78 frames in.
    const Case cases[] = {{0x2100, 38, true}, {1, 78, true}, {92, 38, false}, {0, 38, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        calls.clear();
        // The same player is used for every case, so the fields of the last request are zeroed
        // before a new one is made.
        p_->request_priority = 0;
        p_->request_pending = 0;
        ASSERT_TRUE(Player_actor_request_main_dig_scoop_all(play(), &target_, c.item, 30));
        // The expected counts fit a clip that starts at 1 and gains half a frame each game frame:
        // 1 + 38 / 2 = 20, and 1 + 78 / 2 = 40 for the stump.
        EXPECT_EQ(frame_of("dig", 100), c.hole_frame);
        bool flew = false;
        // frame_of stops in the very frame of the dig, so a "fly" found here came no later than
        // that frame.
        for (const Call& k : calls) flew = flew || std::string(k.what) == "fly";
        EXPECT_EQ(flew, c.flies);
        for (s32 f = 0; f < 80 && p_->main_index == 59; f++) step();
        EXPECT_EQ(p_->main_index, 7);
    }
    // A refused hole: nothing flies.
    calls.clear();
    dig_answer = 0;
    p_->request_priority = 0;
    ASSERT_TRUE(Player_actor_request_main_dig_scoop_all(play(), &target_, 0x2100, 30));
    for (s32 f = 0; f < 60; f++) step();
    // The refused dig itself is logged, so a size of 1 leaves no room for a "fly" or a second dig.
    // The 60 frames run well past frame 38, where the hole is tried.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_STREQ(calls[0].what, "dig");
}

TEST_F(PlayerShovel, TheFillTakesTheHoleAtFrameEighteen) {
    p_->actor.shape_info.rot.y = p_->actor.world.angle.y = 0x4000;  // the hole lies at +z
    ASSERT_TRUE(Player_actor_request_main_fill_scoop_all(play(), &target_, 30));
    EXPECT_EQ(frame_of("bury", 100), 34) << "frame 18 is 34 frames after the start";
    // The player starts a quarter turn off, and facing +z is angle 0. The 0x100 allowed is 1/256
    // of a full turn, about 1.4 degrees.
    EXPECT_LT(std::abs(p_->actor.shape_info.rot.y), 0x100) << "turned to face the hole";
}

TEST_F(PlayerShovel, ADugItemGrowsInTheHandAndItsMessageFollows) {
    ASSERT_TRUE(Player_actor_request_main_get_scoop_all(play(), &target_, 0x2100, 30));
    step();
    ASSERT_EQ(p_->main_index, 63);
    ASSERT_EQ(calls.size(), 1u) << "the hole opens at the setup";
    EXPECT_EQ(calls[0].item, 0x2100) << "the hole of the item dug";
    EXPECT_EQ(priv_->pockets[0], 0x2100) << "stored at once";
    f32 last = 0.0f;
    s32 demo_frame = -1;
    // Starts at 2 because the step above was frame 1. It ends as soon as the demo runs, and
    // demo_frame stays -1 if it never does.
    for (s32 f = 2; f <= 120 && demo_frame < 0; f++) {
        step();
        const f32 frame = p_->body_skeleton.frame_ctrl.current;
        const f32 scale = p_->main_data.scoop.dug_item_scale;
        if (frame < 21.0f) { EXPECT_EQ(scale, 0.0f); }
        if (frame >= 27.0f) { EXPECT_EQ(scale, 0.01f); }
        // Between frames 21 and 27 no exact size is asked for, only that the item never shrinks on
        // its way from 0 to 0.01.
        EXPECT_GE(scale, last);
        last = scale;
        if (mDemo_Check(9, &p_->actor)) demo_frame = f;
    }
    EXPECT_EQ(demo_frame, 88) << "asked 86 frames in, running the frame after";
    EXPECT_EQ(mDemo_Get_info()->msg_num, 6063);
    // Stored: the window closes and the item is put away, shrinking.
    for (s32 f = 0; f < 100 && p_->main_index == 63; f++) {
        // Ending the demo stands in for the player closing the window; the state machine then
        // leaves 63 by itself.
        if (p_->main_data.scoop.msg_state == 3) mDemo_End(&p_->actor);
        step();
    }
    ASSERT_EQ(p_->main_index, 64);
    const f32 before = p_->main_data.scoop.dug_item_scale;
    step();
    // The first step of putting away multiplies the size once, so 0.01 would become 0.0089125.
    EXPECT_FLOAT_EQ(p_->main_data.scoop.dug_item_scale, before * 0.89125f);
}

TEST_F(PlayerShovel, DiggingTheShiningSpotOpensItsHole) {
    // The target at x 220, z 260 lies in unit (5, 6), which covers 200 to 240 by 240 to 280. What
    // lies there decides the hole, while the request decides the item stored.
    field_->item(5, 6, 92);  // the unit at the target
    ASSERT_TRUE(Player_actor_request_main_get_scoop_all(play(), &target_, 0x2100, 30));
    step();
    ASSERT_EQ(p_->main_index, 63);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].item, 92) << "the shining spot's hole";
    EXPECT_EQ(priv_->pockets[0], 0x2100) << "the item passed in is the one stored";
}

TEST_F(PlayerShovel, ADeclinedItemIsNeverLost) {
    struct Case {
        const char* name;
        bool clip;
        s32 drop;
        bool buried_again;
    };
    const Case cases[] = {{"dropped back into the hole", true, 1, false},
                          {"the drop refused", true, -1, true},
                          {"no field items", false, 1, true}};
    u16 deposit_rows[16] = {};
    // The global field info now points at a local array, so the pointer is cleared at the end of
    // the test before the array goes out of scope.
    g_fdinfo->block_info[0].deposit_top = deposit_rows;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(deposit_rows), std::end(deposit_rows), 0);
        // Every pocket is filled, which leaves no place for the item and brings up the question.
        for (auto& slot : priv_->pockets) slot = 0x2101;
        field_->item(5, 6, 0);
        drop_answer = c.drop;
        calls.clear();
        p_->request_priority = 0;
        p_->request_pending = 0;
        ASSERT_TRUE(Player_actor_request_main_get_scoop_all(play(), &target_, 0x2100, 30));
        step();
        // Taken away only after the first step, because the hole is opened through the clip during
        // the setup. It is put back at the end of the case, so the next one can dig.
        if (!c.clip) CLIP(CLIP_BG_ITEM) = nullptr;
        for (s32 f = 0; f < 200 && p_->main_data.scoop.msg_state != 2; f++) step();
        ASSERT_EQ(p_->main_data.scoop.msg_state, 2);
        EXPECT_EQ(mMsg_Get_base_window_p()->continue_msg_num, 6067);
        mChoice_Get_base_window_p()->chose_num = 1;  // let it go
        step();
        mDemo_End(&p_->actor);
        // The message may go to either stream, so both are captured, and only around the two steps
        // in which the item is let go.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        step();
        step();
        const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_EQ(p_->main_index, 65) << "Putin_scoop fills the hole";
        // The unit and its deposit mark must agree: both set when the item was buried again,
        // neither when it was dropped. The fake drop only logs and places nothing, so the unit
        // stays empty in the first case.
        EXPECT_EQ(*mFI_GetUnitFG(target_) == 0x2100, c.buried_again);
        EXPECT_EQ(mFI_Wpos2DepositGet(target_) != 0, c.buried_again);
        EXPECT_EQ(said.find("buried in its unit again") != std::string::npos, c.buried_again) << said;
        CLIP(CLIP_BG_ITEM) = &clip_;
        for (s32 f = 0; f < 80 && p_->main_index == 65; f++) step();
    }
    g_fdinfo->block_info[0].deposit_top = nullptr;
}

TEST_F(PlayerShovel, TheInventorysBurialOrder) {
    // Differs from target_ on purpose of the check: a match below can only come from the position
    // handed over in the order.
    const xyz_t hole = {180.0f, 0.0f, 260.0f};
    mPlib_request_main_putin_scoop_from_submenu(&hole, 0x2100, 1);
    step();
    step();
    ASSERT_EQ(p_->main_index, mPlayer_INDEX_PUTIN_SCOOP);
    const Player_request_scoop& r = p_->main_data.scoop.req;
    EXPECT_EQ(r.target_pos.x, hole.x);
    EXPECT_EQ(r.target_pos.y, hole.y);
    EXPECT_EQ(r.target_pos.z, hole.z);
    EXPECT_EQ(r.item_no, 0x2100);
    EXPECT_EQ(r.golden_demo, 1);
}

TEST_F(PlayerShovel, TheSecondShovelLeadsIntoTheGoldenDemo) {
    for (const u16 item : {static_cast<u16>(0x223B), static_cast<u16>(0x2100)}) {
        p_->request_priority = 0;
        p_->request_pending = 0;
        ASSERT_TRUE(Player_actor_request_main_putaway_scoop_all(play(), &target_, item, 0, 30));
        s32 f = 0;
        // The request for 64 made above may itself still be pending, so waiting for any pending
        // request could stop at once. The loop waits for one that leads elsewhere, and the index
        // is read before the next step acts on it.
        for (; f < 40 && !(p_->request_pending && p_->requested_main_index != 64); f++) step();
        EXPECT_EQ(p_->requested_main_index, item == 0x223B ? mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM : 7) << item;
        step();
    }
}

}  // namespace
