// The net: when the swing takes offers (only above frame 6, table emptied
// every frame), which offer wins (forced, then the first within reach; the
// second net reaches 6 further), a struck net stepping back into Stop_net or
// Pull_net, the catch message numbers, and the catch's way into the pockets,
// back to the insects or into the release action.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "frame/game.h"
#include "message/m_msg.h"
#include "submenu/m_submenu.h"
#include "player_records/m_private_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

struct Made {
    s32 kind;
    xyz_t pos;
    s16 arg1;
};
std::vector<Made> made;
std::vector<s32> killed;
void make_effect(s32 kind, xyz_t pos, s32, s16, Game*, u16, s16, s16 arg1) { made.push_back({kind, pos, arg1}); }
void kill_effect(s32 kind, u16) { killed.push_back(kind); }

std::vector<Actor*> destructed;
// Records the pointer and nothing more. The insect stays in the fixture's array, so a test can
// still read its scale after the put-away has asked for its destruction.
void destruct_insect(Actor* insect, Game_play*) { destructed.push_back(insect); }

class PlayerNet : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        // The animation lengths the net's timing is written for.
        const std::pair<s32, s16> lengths[] = {{30, 10}, {22, 52}, {38, 19}, {129, 53}, {24, 17}, {23, 17}, {32, 2}};
        // Overwrites the length in the player's animation table by index. The frame counts the
        // tests expect, such as 18 frames to the swing's frame 10, hold for these lengths.
        for (const auto& [anime, frames] : lengths) mPlib_anime_table[anime]->frames = frames;
        // The recorders are file-level vectors that outlive a fixture, so a count like the one
        // destroyed insect would otherwise include calls from an earlier test.
        made.clear();
        killed.clear();
        destructed.clear();
        effect_ = {};
        effect_.effect_make_proc = make_effect;
        effect_.effect_kill_proc = kill_effect;
        CLIP(CLIP_EFFECT) = &effect_;
        insect_clip_ = {};
        insect_clip_.destruct = destruct_insect;
        CLIP(CLIP_INSECT) = &insect_clip_;
        // A net has to be in hand before swing() is used: the swing request returns 0 for an item
        // such as 0x2201.
        Player_actor_Set_ItemNoSubmenu(0x2200);
        p_ = make_player(0, {220.0f, 0.0f, 220.0f});
        // Gives the new player up to eight frames to reach Wait, the action the tests swing from.
        for (s32 f = 0; f < 8 && p_->main_index != mPlayer_INDEX_WAIT; f++) frame(p_);
        for (auto& i : insects_) {
            i = {};
            // 70 is the profile that CatchKinds pairs with kind byte 0. Tests that offer something
            // other than an insect overwrite it.
            i.actor.id = 70;
            i.actor.scale = {1.0f, 1.0f, 1.0f};
        }
    }
    // The clip pointers refer to members of this fixture, so they are cleared before it is
    // destroyed. The field goes before the rig that was set up ahead of it.
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        CLIP(CLIP_INSECT) = nullptr;
        Player_actor_Set_ItemNoSubmenu(0);
        gamePT->pads[0].now.button = 0;
        field_.reset();
        Rig::TearDown();
    }
    // Starts a swing from Wait; its first frame has run.
    void swing() {
        // Dropping the running priority lets the request at 30 through whatever the last round
        // left behind. The request is merely filed; the step below turns it into action 45.
        p_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_swing_net(play(), 30));
        step();
        ASSERT_EQ(p_->main_index, 45);
    }
    // One frame with the net head where the drawing left it.
    void step() {
        // These positions are rewritten before each frame because no drawing runs here to refresh
        // them. Without that, the reach would be measured from whatever the fields last held.
        p_->net_head_pos[0] = head_;
        p_->net_ring_pos[0] = {head_.x, 40.0f, head_.z - 10.0f};
        p_->net_ring_pos[1] = {head_.x, 40.0f, head_.z};
        frame(p_);
    }
    // Files an offer for the next frame alone, so it must be called again before each step that
    // should see it. The radius is added to the net's own reach; kind 0 stands for an insect and 1
    // for another catch.
    void offer(s32 i, xyz_t pos, f32 radius, s32 kind = 0) {
        Player_actor_Set_Item_net_catch_request_table(p_, play(), &insects_[i].actor, kind, &pos, radius);
    }
    // The label is a pointer to the actor inside an Insect_actor. The cast relies on that actor
    // lying at the very start of the insect.
    Insect_actor* caught() { return reinterpret_cast<Insect_actor*>(p_->net_catch_label); }

    std::unique_ptr<FieldBuilder> field_;
    Effect_clip effect_{};
    Insect_clip insect_clip_{};
    Player_actor* p_ = nullptr;
    Insect_actor insects_[3]{};
    xyz_t head_ = {220.0f, 30.0f, 260.0f};
};

// The counts fit a swing that stands at 1.5 after its first frame and gains half a frame per step.
// After 11 frames it is at 6.5, the first value above 6, and after 18 it is at 10.
TEST_F(PlayerNet, OffersCountOnlyAboveFrameSixAndLastOneFrame) {
    swing();
    // Offer every frame up to frame 6: none is taken, and none survives the frame.
    s32 frames = 1;
    while (p_->body_skeleton.frame_ctrl.current <= 6.0f) {
        offer(0, head_, 0.0f);
        step();
        frames++;
        // The check also runs after the step that carries the swing past frame 6, so an offer made
        // while the swing still stood at 6 is lost too.
        EXPECT_EQ(p_->net_catch_count, 0) << "the table is emptied every frame";
    }
    EXPECT_EQ(frames, 11) << "frame 6 is passed 10 frames into the swing";
    EXPECT_EQ(p_->net_catch_label, nullptr);
    EXPECT_EQ(p_->main_data.net.timer, 0.0f) << "the net's clock starts above frame 6";
    // Starts from a value the catch does not produce, so the 0 below proves that the catch wrote
    // the field.
    insects_[1].held = 5;
    offer(1, head_, 0.0f);
    step();
    EXPECT_EQ(caught(), &insects_[1]);
    EXPECT_EQ(insects_[1].held, 0) << "held in the swinging net";
    EXPECT_EQ(p_->main_data.net.timer, 0.5f);
    // The swing plays out: frame 10 is 18 frames in, Pull_net follows.
    frames++;
    // The limit of 40 ends the loop if the swing stalls, and the count check below then fails
    // instead of the test hanging.
    while (p_->body_skeleton.frame_ctrl.current < 10.0f && frames < 40) {
        step();
        frames++;
    }
    EXPECT_EQ(frames, 18);
    // The change to Pull_net is filed as a request and applied by a later frame, so up to three
    // frames are allowed for it.
    for (s32 f = 0; f < 3 && p_->main_index == 45; f++) step();
    EXPECT_EQ(p_->main_index, 46);
}

TEST_F(PlayerNet, WhichOfferWins) {
    // The distance is measured along z from the net head. An offer passes when it is at most the
    // radius plus the net's reach: 25 passes for radius 10 and reach 15, while 25.01 does not.
    struct Offer {
        f32 distance, radius;
        s32 kind;  // 0 insect, 1 other
    };
    struct Case {
        const char* name;
        u16 net;
        std::vector<Offer> offers;
        // The forced insect has index 2 and appears in no offer list, so catching it cannot be the
        // result of an ordinary entry.
        s32 forced;  // index of a forced catch, -1 none
        s32 expect;  // index caught, -1 none
    };
    const Case cases[] = {
        {"radius + 15 is within reach", 0x2200, {{25.0f, 10.0f, 0}}, -1, 0},
        {"a hair beyond is not", 0x2200, {{25.01f, 10.0f, 0}}, -1, -1},
        {"the second net reaches 21", 0x2239, {{31.0f, 10.0f, 0}}, -1, 0},
        {"but not further", 0x2239, {{31.01f, 10.0f, 0}}, -1, -1},
        {"the first passing entry wins", 0x2200, {{40.0f, 0.0f, 0}, {5.0f, 0.0f, 0}, {1.0f, 0.0f, 0}}, -1, 1},
        {"a forced catch beats every entry", 0x2200, {{1.0f, 0.0f, 0}}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player_actor_Set_ItemNoSubmenu(c.net);
        swing();
        // Jumps straight to where offers count, which saves playing the opening frames. The offers
        // have to follow in the same frame, before the step that reads them.
        p_->body_skeleton.frame_ctrl.current = 7.0f;
        for (size_t i = 0; i < c.offers.size(); i++) {
            // In the case with three entries, 40 is out of reach, 5 is within it and 1 is nearer
            // still. Entry 1 is expected, so table order decides and not the smallest distance.
            offer(static_cast<s32>(i), {head_.x, head_.y, head_.z + c.offers[i].distance}, c.offers[i].radius,
                  c.offers[i].kind);
        }
        if (c.forced >= 0) Player_actor_Set_Item_net_catch_request_force(p_, play(), &insects_[c.forced].actor, 0);
        step();
        EXPECT_EQ(p_->net_catch_label, c.expect < 0 ? nullptr : &insects_[c.expect].actor);
        while (p_->main_index == 45) step();
        // Returns to the first net and clears priority and pending request, so nothing left from
        // this swing can turn away the wait request that prepares the next case.
        Player_actor_Set_ItemNoSubmenu(0x2200);
        p_->request_priority = 0;
        p_->request_pending = 0;
        Player_actor_request_main_wait_all(play(), 0, -5.0f, 40);
        step();
    }
}

TEST_F(PlayerNet, CatchKinds) {
    struct Case {
        s32 kind_byte;
        s16 profile;
        s32 insect_kind;
        s32 expect;
    };
    // With kind byte 0 the insect's type gives the number: 12 and 48 stay as they are and 49
    // becomes 1. With kind byte 1 the profile decides, 164 giving 8 and 50 giving 38 although the
    // type is 0 in both.
    const Case cases[] = {{0, 70, 12, 12}, {0, 70, 48, 48}, {0, 70, 49, 1}, {1, 164, 0, 8}, {1, 50, 0, 38}};
    for (const Case& c : cases) {
        swing();
        p_->body_skeleton.frame_ctrl.current = 7.0f;
        insects_[0].actor.id = c.profile;
        insects_[0].type = c.insect_kind;
        offer(0, head_, 0.0f, c.kind_byte);
        step();
        EXPECT_EQ(p_->net_catch_kind, c.expect) << c.insect_kind << " " << c.profile;
        EXPECT_EQ(p_->net_catch_flag, c.kind_byte);
        // Leaves the swing halfway for Wait. Pull_net and the steps after it play no part in how a
        // catch is numbered.
        p_->request_priority = 0;
        p_->request_pending = 0;
        Player_actor_request_main_wait_all(play(), 0, -5.0f, 40);
        step();
    }
}

TEST_F(PlayerNet, ASwingRefusedWithoutANetInHand) {
    Player_actor_Set_ItemNoSubmenu(0x2201);
    EXPECT_EQ(Player_actor_request_main_swing_net(play(), 30), 0);
    EXPECT_EQ(Player_actor_request_main_slip_net(play(), 30), 0);
    EXPECT_EQ(Player_actor_request_main_pull_net(play(), 30), 0);
    // The same item that made the other three requests return 0 is still in hand here.
    EXPECT_EQ(Player_actor_request_main_ready_net(play(), 30), 1) << "only slip, swing and pull test the net";
}

TEST_F(PlayerNet, AStruckNetStepsBackAndStops) {
    for (const bool with_catch : {false, true}) {
        SCOPED_TRACE(with_catch ? "with a catch" : "empty");
        swing();
        while (p_->body_skeleton.frame_ctrl.current <= 6.0f) {
            if (with_catch) offer(0, head_, 0.0f);
            step();
        }
        // The loop's offers were dropped while the swing was at or below frame 6. This one is made
        // above it, so the next step takes it.
        if (with_catch) offer(0, head_, 0.0f);
        step();
        ASSERT_EQ(p_->net_catch_label != nullptr, with_catch);
        // Counts rumbles from the strike on, leaving out whatever the swing itself caused.
        rumbles.clear();
        const f32 before = p_->body_skeleton.frame_ctrl.current;
        // Fakes a collision of the net's second triangle with no actor on the other side. The flag
        // is set by hand because no collision pass produces it here.
        p_->item_tris[1].base.own_flags |= ClObj_OWN_TRIS_HIT;
        p_->item_tris[1].base.hit_actor = nullptr;
        p_->net_head_pos[0] = head_;
        // Runs the action alone instead of a whole frame. A frame could already apply the request,
        // and then the filed index and its priority could not be read.
        Player_actor_main_Swing_net(p_, play());
        EXPECT_EQ(p_->body_skeleton.frame_ctrl.current, before - 0.5f) << "half a frame back";
        // An empty net goes to Stop_net, 47. One that holds a catch goes to Pull_net, 46, so that
        // the catch is not lost to the strike.
        EXPECT_EQ(p_->requested_main_index, with_catch ? 46 : 47);
        EXPECT_EQ(p_->request_priority, 26);
        EXPECT_EQ(rumbles.size(), 1u) << "the hit rumbles";
        // The flag was set by hand and is taken back by hand, otherwise the second round would
        // start with a net already struck.
        p_->item_tris[1].base.own_flags &= ~ClObj_OWN_TRIS_HIT;
        p_->request_priority = 0;
        p_->request_pending = 0;
        Player_actor_request_main_wait_all(play(), 0, -5.0f, 40);
        step();
    }
}

// Checks both ends of three ranges: 0 to 31 give 2604 plus the kind, 32 to 39 give 12193 plus the
// kind, and 40 to 47 give 6032 plus the kind. Kinds outside them, here 48 and -1, fall back to
// 2604.
TEST(PlayerNetMessage, MessageNumbersByKind) {
    const std::pair<s32, s32> cases[] = {{0, 2604},   {31, 2635},  {32, 12225}, {39, 12232},
                                         {40, 6072},  {47, 6079},  {48, 2604},  {-1, 2604}};
    for (const auto& [kind, msg] : cases) EXPECT_EQ(Player_actor_Get_mushi_msg_num(kind), msg) << kind;
}

TEST_F(PlayerNet, SpiritLightMessageFollowsTheStack) {
    // No stack: 12035; a stack of n: 12035 + n.
    const std::pair<u16, s32> cases[] = {{0, 12035}, {0x2D30, 12036}, {0x2D32, 12038}, {0x2D34, 12040}};
    // Sets the catch directly, since the message is chosen from these three fields and the
    // pockets; no swing is needed.
    p_->net_catch_label = &insects_[0].actor;
    p_->net_catch_flag = 0;
    p_->net_catch_kind = 48;
    for (const auto& [pocket, msg] : cases) {
        // The stack lies in the fourth pocket, so it has to be searched for. Its size is the item
        // minus 0x2D2F: 0x2D32 is a stack of 3 and gives 12038.
        priv_->pockets[3] = pocket;
        Player_actor_Pull_net_demo_ct(&p_->actor);
        EXPECT_EQ(mDemo_Get_info()->msg_num, msg) << pocket;
    }
    // A vanished catch: the first insect's message.
    p_->net_catch_label = nullptr;
    // The kind is still 48 and the stack is still in the pocket, so the missing label is what
    // outweighs both.
    Player_actor_Pull_net_demo_ct(&p_->actor);
    EXPECT_EQ(mDemo_Get_info()->msg_num, 2604);
}

// From a catch to the end of the message: the demo starts 50 frames into
// Pull_net, Notice_net stores the catch and the player answers the window.
class PlayerNetCatch : public PlayerNet {
protected:
    void SetUp() override {
        PlayerNet::SetUp();
        // A window already showing keeps the player's message demo running
        // without the message archive; the test moves the window itself.
        w()->main_index = 2;
        w()->at_continue = 0;
    }
    void TearDown() override {
        // The window is shared and outlives the fixture, so the faked open state must not reach
        // the next test.
        w()->main_index = 0;
        PlayerNet::TearDown();
    }
    // Swings, catches insect 0 and runs until Notice_net's message control waits.
    void catch_it(s32 kind, u16 item) {
        insects_[0].type = kind;
        insects_[0].item = item;
        swing();
        while (p_->body_skeleton.frame_ctrl.current <= 6.0f) step();
        offer(0, head_, 0.0f);
        step();
        ASSERT_EQ(caught(), &insects_[0]);
        s32 pull_frames = 0;
        while (p_->main_index != 48 && pull_frames < 200) {
            // Counts just the frames spent in Pull_net, leaving out the rest of the swing, so the
            // test can compare the result with the length of the pull.
            if (p_->main_index == 46) pull_frames++;
            // The demo step comes before the player's frame: it picks from what the previous frame
            // requested. Clearing the stock after the player had run would throw away a request
            // before it was looked at.
            demo_frame();
            step();
        }
        ASSERT_EQ(p_->main_index, 48);
        pull_frames_ = pull_frames;
    }
    Msg_window* w() { return mMsg_Get_base_window_p(); }
    // The scene's demo step: the requests of the last frame are chosen from, then dropped.
    void demo_frame() {
        mDemo_Main(play());
        mDemo_stock_clear();
    }
    s32 pull_frames_ = 0;
};

TEST_F(PlayerNetCatch, PocketsTakeTheCatchAndItIsPutAway) {
    catch_it(12, 0x2D0C);
    EXPECT_EQ(insects_[0].held, 1) << "pulled in from frame 15 of Pull_net";
    // Row 3 of the matrix holds the translation, so these three values are where the insect is
    // drawn.
    EXPECT_EQ(insects_[0].held_mtx.mf[3][0], p_->left_hand_pos.x) << "held at the hand";
    EXPECT_EQ(insects_[0].held_mtx.mf[3][1], p_->left_hand_pos.y);
    EXPECT_EQ(insects_[0].held_mtx.mf[3][2], p_->left_hand_pos.z);
    EXPECT_GE(pull_frames_, 52) << "Pull_net's 52-frame pull runs out first";
    EXPECT_EQ(priv_->pockets[0], 0x2D0C) << "into the first free pocket at Notice_net's setup";
    EXPECT_TRUE(mSM_COLLECT_INSECT_GET(12));
    for (s32 f = 0; f < 5 && p_->main_index == 48; f++) {
        // Ending the demo stands for the player closing the message. It is repeated for a few
        // frames because Notice_net needs some of them to notice and to file its next action.
        mDemo_End(&p_->actor);
        demo_frame();
        step();
    }
    EXPECT_EQ(p_->main_index, 49) << "Putaway_net";
    for (s32 f = 0; f < 60 && p_->main_index == 49; f++) step();
    ASSERT_EQ(destructed.size(), 1u) << "the insect goes at frame 17 of putting away";
    EXPECT_EQ(destructed[0], &insects_[0].actor);
    EXPECT_LT(insects_[0].actor.scale.x, 1.0f) << "it shrank first";
    EXPECT_EQ(p_->main_index, 7);
}

TEST_F(PlayerNetCatch, FullPocketsOfferTheChoice) {
    struct Case {
        s32 choice;
        s32 kind_byte;
        s32 expect;  // what Notice_net files
    };
    // Keep: Putaway_net. Let go: the insect is released, another catch only waits.
    const Case cases[] = {{0, 0, 49}, {1, 0, mPlayer_INDEX_RELEASE_CREATURE}, {1, 1, 7}, {0, 1, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "choice " << c.choice << " kind byte " << c.kind_byte);
        // Any item will do here, as long as no slot is 0 and the catch finds no free pocket.
        for (auto& slot : priv_->pockets) slot = 0x2101;
        insects_[0].actor.id = c.kind_byte ? 50 : 70;
        if (c.kind_byte == 0) {
            catch_it(3, 0x2D03);
        } else {
            // catch_it offers with kind byte 0, so the other kind of catch is swung for and
            // offered by hand.
            insects_[0].type = 0;
            swing();
            while (p_->body_skeleton.frame_ctrl.current <= 6.0f) step();
            offer(0, head_, 0.0f, 1);
            step();
            while (p_->main_index != 48) {
                demo_frame();
                step();
            }
        }
        EXPECT_EQ(p_->main_data.net.got, 0);
        // The window asks; the player answers.
        step();
        EXPECT_EQ(w()->continue_msg_num, 2637);
        // The answer goes into the shared choice window before the step in which Notice_net reads
        // it: 0 keeps the catch and 1 lets it go.
        mChoice_Get_base_window_p()->chose_num = c.choice;
        step();
        EXPECT_EQ(p_->main_data.net.keep, c.choice == 0 ? 1 : 0);
        mDemo_End(&p_->actor);
        demo_frame();
        step();
        step();
        EXPECT_EQ(p_->main_index, c.expect);
        if (c.expect == mPlayer_INDEX_RELEASE_CREATURE) {
            EXPECT_EQ(p_->main_data.release.creature, &insects_[0].actor) << "the caught insect itself";
            EXPECT_EQ(insects_[0].actor.arg, 1) << "handed back to the insects";
            EXPECT_EQ(insects_[0].held, 1);
        }
        if (c.expect == 49) {
            // A kept insect opens the inventory to trade; anything else waits.
            for (s32 f = 0; f < 60 && p_->main_index == 49; f++) step();
            // The kept insect has no pocket yet, so Putaway_net holds on while the inventory opens
            // with the insect's item, 0x2D03, as its second parameter.
            if (c.kind_byte == 0) {
                EXPECT_EQ(p_->main_index, 49);
                EXPECT_EQ(play_->submenu.menu_kind, 1);
                EXPECT_EQ(play_->submenu.param1, 13);
                EXPECT_EQ(play_->submenu.param2, 0x2D03);
            } else {
                EXPECT_EQ(p_->main_index, 7) << "a kept non-insect does not hold the player";
            }
        }
        // Closes the inventory by hand and drops open requests. A case that ends in Putaway_net
        // would otherwise still be there when the next one starts.
        play_->submenu.menu_kind = 0;
        p_->request_priority = 0;
        p_->request_pending = 0;
        Player_actor_request_main_wait_all(play(), 0, -5.0f, 45);
        step();
        for (auto& slot : priv_->pockets) slot = 0;
    }
}

TEST_F(PlayerNetCatch, ACatchThatVanishedIsNotLetGoAgain) {
    for (auto& slot : priv_->pockets) slot = 0x2101;
    catch_it(3, 0x2D03);
    // The insect escapes while the message runs; letting go has nothing to release.
    EXPECT_EQ(Player_actor_Change_item_net_catch_label(p_, nullptr, 0), 1);
    step();
    // With a catch still in the net this answer leads to the release action, as the full pockets
    // test shows. Here the label was emptied first, so the same answer ends in Wait.
    mChoice_Get_base_window_p()->chose_num = 1;
    step();
    mDemo_End(&p_->actor);
    demo_frame();
    step();
    step();
    EXPECT_EQ(p_->main_index, 7) << "Wait, not a release that would make a stray insect";
}

}  // namespace
