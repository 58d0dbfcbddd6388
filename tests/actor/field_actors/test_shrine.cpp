// The town's shrine: the leaf, angle, rating and reward tables, the talk menu
// on the message window's states, the reward character's arrival (and the
// talk that ends when he cannot come), and the transfer sound's edges.
#include "../structures/building_rig.h"
#include <algorithm>
#include "../structures/structure_bench.h"
#include "services/m_lib.h"
#include "frame/m_gfx_buf.h"
#include "actor/field_actors/ac_shrine.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_assessment.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"
#include "villagers/m_npc.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "villagers/m_npc_added_types.h"
#include "player_records/m_private_types.h"

using namespace structure_bench;

// Builds a shrine on the structure bench with its field rating, sound, character and effect calls
// led to functions that record them or give scripted answers. Most tests set those answers and the
// shared message window, run the shrine's process one frame at a time, and read back the message
// number, the next action and the recorded calls. The reward takes several frames: the menu choice
// sets the reward action, the closing window lets the character come, and his arrival ends the
// talk. The last tests read which shapes a draw reaches through the display lists.
extern Gfx obj_s_shrine_base_model[1], obj_w_shrine_base_model[1];
extern Gfx obj_s_shrine_trunk_model[1], obj_s_shrine_leaf_model[1], obj_s_shrine_figure_model[1],
    obj_s_shrine_statue_model[1], obj_s_shrine_water_model[1];
extern Gfx obj_w_shrine_trunk_model[1], obj_w_shrine_leaf_model[1], obj_w_shrine_figure_model[1],
    obj_w_shrine_statue_model[1], obj_w_shrine_water_model[1];

namespace {

// The window's states as the message system numbers them.
constexpr s32 kHidden = 0, kNormal = 2, kDisappear = 4;

// The starting values describe a town that earns no reward, since the rank is below 6. A test that
// wants the reward sets rank 6 with a condition other than 0.
struct Rank {
    s32 rank = 4, column = 0, row = 0, condition = 4;
} R;
s32 fake_rank(s32* rank, s32* column, s32* row) {
    *rank = R.rank;
    *column = R.column;
    *row = R.row;
    return R.condition;
}

// Starts and stops go into one list, so a test can check their order as well as their number.
std::vector<std::pair<char, u8>> g_lev;
void lev_start(u8 n) { g_lev.push_back({'+', n}); }
void lev_stop(u8 n) { g_lev.push_back({'-', n}); }

struct EffectCall {
    s32 kind;
    xyz_t pos;
    s32 prio;
    s16 angle;
    u16 requester;
    s16 arg_a, arg_b;
};
std::vector<EffectCall> g_effects;
void rec_effect(s32 kind, xyz_t pos, s32 prio, s16 angle, Game*, u16 requester, s16 arg_a, s16 arg_b) {
    g_effects.push_back({kind, pos, prio, angle, requester, arg_a, arg_b});
}

s32 g_npc_answer = 1;
s32 g_npc_calls = 0;
s32 g_npc_place[4] = {};
// The call is counted and its place noted before the scripted answer is looked at, so refused
// attempts show up too. An accepted call makes a real actor carrying the requested id, which is
// how a later search by that id finds it. The result is nonzero on success.
s32 make_npc(Game_play* p, u16 id, s32, s16 a1, s16 a2, s32 bx, s32 bz, s32 ux, s32 uz) {
    g_npc_calls++;
    g_npc_place[0] = bx;
    g_npc_place[1] = bz;
    g_npc_place[2] = ux;
    g_npc_place[3] = uz;
    if (!g_npc_answer) return 0;
    EXPECT_EQ(a1, 7);
    EXPECT_EQ(a2, 8);
    return Actor_info_make_actor(&p->actor_info, p, actor_test::FAKE_NPC, 0, 0, 0, 0, 0, 0, -1, -1, -1, id, 0, -1,
                                 -1) != nullptr;
}

class TownShrineTest : public StructureBench {
protected:
    // The profile, the replaced functions and the clips are in place before the shrine is built.
    // The saved data start out meeting the reward's terms, a resident player and 15 good days, so
    // that a test can break one term at a time. The window is left open and not yet at a continue
    // point, with -1 meaning that no next message has been chosen.
    void SetUp() override {
        StructureBench::SetUp();
        actor_dlftbls[aSHR_PROFILE_ID].profile = &actor_profile_92;
        R = Rank{};
        g_lev.clear();
        g_effects.clear();
        g_npc_answer = 1;
        g_npc_calls = 0;
        aSHR_field_rank = fake_rank;
        aSHR_sys_lev_start = lev_start;
        aSHR_sys_lev_stop = lev_stop;
        std::memset(common_data.save.save.private_info, 0, sizeof(common_data.save.save.private_info));
        common_data.now_private = &common_data.save.save.private_info[0];
        common_data.player_no = 0;
        Save_Get(new_comer).flag = 0;
        Save_Get(good_field).days = 15;
        npc_clip_ = {};
        npc_clip_.setupActor_proc = make_npc;
        CLIP(CLIP_NPC) = &npc_clip_;
        effect_clip_ = {};
        effect_clip_.effect_make_proc = rec_effect;
        CLIP(CLIP_EFFECT) = &effect_clip_;
        CLIP(CLIP_SHRINE) = nullptr;  // no clip or talk left by an earlier scene
        mDemo_Init(play());
        manager();
        shrine_ = build(aSHR_ITEM, 40, 40);
        ASSERT_NE(shrine_, nullptr);
        Msg_window* w = win();
        w->main_index = kNormal;
        w->at_continue = 0;
        w->continue_msg_num = -1;
        w->force_next = 0;
    }
    // The three function pointers and the saved data are global, so the real functions go back and
    // the window is hidden before the bench itself is taken down.
    void TearDown() override {
        aSHR_field_rank = mFAs_GetFieldRank_Condition;
        aSHR_sys_lev_start = sAdo_SysLevStart;
        aSHR_sys_lev_stop = sAdo_SysLevStop;
        win()->main_index = kHidden;
        common_data.now_private = nullptr;
        Save_Get(good_field).days = 0;
        StructureBench::TearDown();
    }
    Msg_window* win() { return mMsg_Get_base_window_p(); }
    Shrine_clip* shrine_clip() { return static_cast<Shrine_clip*>(CLIP(CLIP_SHRINE)); }
    // The menu's choice taken at a continue point, one shrine frame.
    void choose(s32 choice) {
        // The talk action is set up anew on each call, so a table of choices can run on one shrine
        // whatever action the case before left behind. The window has to be normal and at a
        // continue point by the time process runs, or the choice is not taken.
        aSHR_setup_action(shrine_, play(), aSHR_ACT_TALK);
        win()->main_index = kNormal;
        win()->at_continue = 1;
        mChoice_Get_base_window_p()->chose_num = choice;
        shrine_->process(shrine_, play());
    }
    std::string free_str(s32 slot) {
        const mMsg_FreeStr& f = win()->free_str[slot];
        // The text is taken by its stored length, not up to an end mark.
        return std::string(reinterpret_cast<const char*>(f.str), (size_t)f.len);
    }
    Private_info* me() { return common_data.now_private; }

    Npc_clip npc_clip_;
    Effect_clip effect_clip_;
    Structure_actor* shrine_ = nullptr;
};

TEST(TownShrineRules, LeafTypeByTermAndSeason) {
    // The term is looked at before the season: term 4 gives type 3 even in season 3, and terms 15
    // and 16 give type 2. With other terms season 3 gives type 1, and the remaining cases give 0.
    struct Case {
        s32 term, season, type;
    } cases[] = {{4, 0, 3}, {4, 3, 3}, {15, 0, 2}, {16, 3, 2}, {14, 3, 1}, {17, 3, 1}, {3, 3, 1},
                 {5, 0, 0}, {3, 2, 0}, {17, 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(aSHR_getLeaftype(c.term, c.season), c.type) << c.term << " " << c.season;
}

TEST(TownShrineRules, RatingMessages) {
    // A due reward outranks the condition: condition 1 gives 11333 without it and 11344 with it.
    // Condition 4 is the one split by rank here, with 11336 for rank 6 and 11337 for ranks 5 and
    // 0.
    struct Case {
        s32 condition, rank, reward, msg;
    } cases[] = {
        {0, 3, 0, 11343}, {1, 2, 0, 11333}, {2, 5, 0, 11334}, {3, 1, 0, 11335}, {7, 1, 0, 11335},
        {4, 6, 0, 11336}, {4, 5, 0, 11337}, {4, 0, 0, 11337}, {4, 6, 1, 11344}, {1, 6, 1, 11344},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aSHR_rating_msg(c.condition, c.rank, c.reward), c.msg) << c.condition << " " << c.rank;
    }
}

TEST_F(TownShrineTest, BuiltAsTheStructureOfItsItem) {
    const xyz_t c = centre(40, 40);
    EXPECT_FLOAT_EQ(shrine_->actor.world.position.x, c.x + 20.0f);
    EXPECT_FLOAT_EQ(shrine_->actor.world.position.z, c.z - 19.0f);
    EXPECT_FLOAT_EQ(shrine_->actor.talk_distance, 100.0f);
    EXPECT_EQ(shrine_->action, aSHR_ACT_WAIT);
    ASSERT_NE(shrine_clip(), nullptr);
    EXPECT_EQ(shrine_clip()->reward_flag, 0);
    shrine_clip()->anime_play();
    EXPECT_EQ(shrine_clip()->play_flag, 1);
    // Eight raised units, left then right in each of four rows.
    ASSERT_EQ(rec().offsets.size(), 8u);
    // The rows lie 40 apart and i / 2 picks the row, while an even i is the left unit. Entry 5 is
    // therefore the right unit of the third row, at x + 20 and z - 60.
    const f32 rows[4] = {20.0f, -20.0f, -60.0f, -100.0f};
    for (s32 i = 0; i < 8; i++) {
        EXPECT_FLOAT_EQ(rec().offsets[i].pos.x, c.x + (i % 2 == 0 ? -20.0f : 20.0f)) << i;
        EXPECT_FLOAT_EQ(rec().offsets[i].pos.z, c.z + rows[i / 2]) << i;
    }
    EXPECT_EQ(rec().offsets[0].file, "ac_shrine_move_PP");
    Actor_delete(&shrine_->actor);
    // One pass over the actors carries the deletion out, and the clip is checked after it.
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(CLIP(CLIP_SHRINE), nullptr);
}

TEST_F(TownShrineTest, TalkOnlyFromTheFrontAndNeverWhileRefused) {
    Actor* player = make(actor_test::FAKE_PLAYER);
    const xyz_t at = shrine_->actor.world.position;
    // Angles count 65536 to a turn, and the player is set 60 away from the shrine in that
    // direction, with 0 along +z. The accepted range ends between 4040 and 4150 on both sides,
    // about 22.5 degrees, so a player at the side or behind is refused.
    struct Case {
        s16 angle;
        bool ok;
    } cases[] = {{0, true}, {4040, true}, {-4040, true}, {4150, false}, {-4150, false}, {0x4000, false},
                 {(s16)0x8000, false}};
    for (const Case& c : cases) {
        player->world.position = {at.x + 60.0f * sin_s(c.angle), 0.0f, at.z + 60.0f * cos_s(c.angle)};
        EXPECT_EQ(aSHR_talk_check(shrine_, play()), c.ok ? 1 : 0) << c.angle;
    }
    // The shrine's own facing counts.
    shrine_->actor.shape_info.rot.y = 0x4000;
    // The same spot at +x was refused as angle 0x4000 in the table above. With the shrine turned
    // by a quarter it is straight ahead, so the check measures from the shrine's facing.
    player->world.position = {at.x + 60.0f, 0.0f, at.z};
    EXPECT_EQ(aSHR_talk_check(shrine_, play()), 1);
    shrine_clip()->reward_flag = 1;
    EXPECT_EQ(aSHR_talk_check(shrine_, play()), 0);
    shrine_clip()->reward_flag = 0;
    shrine_->aSHR_new_year = 1;
    EXPECT_EQ(aSHR_talk_check(shrine_, play()), 0);
}

TEST_F(TownShrineTest, RewardOnlyForAPerfectTownAndAPlayerWhoCanTakeIt) {
    // Ranks and conditions are varied first, then one other term at a time is broken and mended
    // again, so that a refusal has a single cause.
    EXPECT_EQ(aSHR_reward_due(play(), 6, 4), 1);
    EXPECT_EQ(aSHR_reward_due(play(), 6, 1), 1);
    EXPECT_EQ(aSHR_reward_due(play(), 5, 4), 0);
    EXPECT_EQ(aSHR_reward_due(play(), 6, 0), 0);  // trash about
    Save_Get(good_field).days = 14;
    EXPECT_EQ(aSHR_reward_due(play(), 6, 4), 0);
    Save_Get(good_field).days = 15;
    mSC_trophy_set(aSHR_REWARD_TROPHY);
    EXPECT_EQ(aSHR_reward_due(play(), 6, 4), 0);
    // Clearing this word takes the trophy away again, so the next refusal comes from the full
    // pockets.
    me()->trophy2 = 0;
    for (u16& p : me()->pockets) p = 0x2100;
    EXPECT_EQ(aSHR_reward_due(play(), 6, 4), 0);
    // One free pocket is enough, even the last.
    me()->pockets[14] = 0;
    EXPECT_EQ(aSHR_reward_due(play(), 6, 4), 1);
    common_data.player_no = 4;
    EXPECT_EQ(aSHR_reward_due(play(), 6, 4), 0);
    common_data.player_no = 0;
    mEv_SetFirstJob();
    EXPECT_EQ(aSHR_reward_due(play(), 6, 4), 0);
    mEv_UnSetFirstJob();
}

TEST_F(TownShrineTest, MenuChoices) {
    struct Case {
        const char* what;
        s32 choice;
        std::function<void()> set;
        s32 msg, action;
    } cases[] = {
        {"rating, trash", 0, [] { R = {3, 2, 5, 0}; }, 11343, aSHR_ACT_TALK_END},
        {"rating, perfect", 0, [] { R = {6, 0, 0, 4}; }, 11344, aSHR_ACT_REWARD},
        {"rating, no 15 days", 0, [] { R = {6, 0, 0, 4}; Save_Get(good_field).days = 3; }, 11336,
         aSHR_ACT_TALK_END},
        {"card, visitor", 1, [] { common_data.player_no = 4; }, 8278, aSHR_ACT_TALK_END},
        {"card, newcomer waits", 1, [] { Save_Get(new_comer).flag = 1; }, 8279, aSHR_ACT_TALK_END},
        {"card", 1, [] {}, 8280, aSHR_ACT_CARD_FIRST},
        {"offering, nothing", 2, [] {}, 4403, aSHR_ACT_TALK_END},
        {"minigame", 3, [] {}, 4400, aSHR_ACT_MINIGAME_FIRST},
        {"other", 4, [] {}, -1, aSHR_ACT_TALK_END},
    };
    for (const Case& c : cases) {
        // The cases change global data through their set function, so the defaults are put back
        // before each one. Set runs after this reset and before the choice, since the shrine reads
        // the data while it handles the choice.
        R = Rank{};
        common_data.player_no = 0;
        Save_Get(new_comer).flag = 0;
        Save_Get(good_field).days = 15;
        win()->continue_msg_num = -1;
        c.set();
        choose(c.choice);
        EXPECT_EQ(win()->continue_msg_num, c.msg) << c.what;
        // The choice outside the menu's four entries sets no message, so there is nothing to force
        // the window on to.
        if (c.msg >= 0) {
            EXPECT_EQ(win()->force_next, 1) << c.what;
        }
        EXPECT_EQ(shrine_->action, c.action) << c.what;
    }
    common_data.player_no = 0;
}

TEST_F(TownShrineTest, RatingNamesTheBlockAsDecimalText) {
    struct Case {
        s32 condition, column, row;
        const char* col_text;
        const char* row_text;
    } cases[] = {{0, 3, 6, "3", "6"}, {1, 5, 1, "5", "1"}, {3, 1, 4, "1", "4"}};
    for (const Case& c : cases) {
        // The fields are rank, column, row and condition, an order that differs from the case
        // table's. The column ends up in text slot 1 and the row in slot 0, so the first case has
        // "3" in slot 1 and "6" in slot 0.
        R = {2, c.column, c.row, c.condition};
        choose(0);
        EXPECT_EQ(free_str(1), c.col_text) << c.condition;
        EXPECT_EQ(free_str(0), c.row_text) << c.condition;
    }
}

TEST_F(TownShrineTest, ExpiredQuestItemAsksForTheOffering) {
    // A quest item whose quest is still running only hears why not.
    me()->pockets[3] = 0x2100;
    // The condition belongs to the item in the pocket with the same index, so both are set at 3.
    me()->pocket_cond[3] = 2;
    choose(2);
    EXPECT_EQ(win()->continue_msg_num, aSHR_MSG_OFFER_NOT_EXPIRED);
    EXPECT_EQ(shrine_->action, aSHR_ACT_TALK_END);
}

TEST_F(TownShrineTest, RewardCharacterComesOnceTheWindowCloses) {
    R = {6, 0, 0, 4};
    choose(0);
    ASSERT_EQ(shrine_->action, aSHR_ACT_REWARD);
    // Nothing while the window still shows the message.
    shrine_->process(shrine_, play());
    EXPECT_EQ(g_npc_calls, 0);
    // The closing state is what the reward action waits for; with the window still normal the
    // frame before made no request.
    win()->main_index = kDisappear;
    shrine_->process(shrine_, play());
    EXPECT_EQ(g_npc_calls, 1);
    // Asked for on the shrine's own unit of its block (a unit the NPC
    // engine accepts), not on no unit at all.
    s32 bx = -1, bz = -1, ux = -1, uz = -1;
    // The block comes from the world position but the unit from the home position, and the request
    // has to use the same pair. Units run from 0 to 15 inside a block.
    mFI_Wpos2BlockNum(&bx, &bz, shrine_->actor.world.position);
    mFI_Wpos2UtNum_inBlock(&ux, &uz, shrine_->actor.home.position);
    EXPECT_EQ(g_npc_place[0], bx);
    EXPECT_EQ(g_npc_place[1], bz);
    EXPECT_EQ(g_npc_place[2], ux);
    EXPECT_EQ(g_npc_place[3], uz);
    EXPECT_GE(ux, 0);
    EXPECT_LE(ux, 15);
    EXPECT_GE(uz, 0);
    EXPECT_LE(uz, 15);
    Actor* hem = Actor_info_fgName_search(info(), aSHR_REWARD_NPC, ACTOR_PART_NPC);
    ASSERT_NE(hem, nullptr);
    EXPECT_EQ(hem->parent, &shrine_->actor);
    EXPECT_EQ(shrine_clip()->reward_flag, 1);
    // Not yet: the reward is the axe in the pockets, which the character gives.
    EXPECT_EQ(mSC_trophy_get(aSHR_REWARD_TROPHY), 0);
    EXPECT_EQ(Save_Get(good_field).days, 15);
    ASSERT_EQ(g_effects.size(), 1u);
    EXPECT_EQ(g_effects[0].kind, aSHR_REWARD_EFFECT);
    EXPECT_FLOAT_EQ(g_effects[0].pos.z, shrine_->actor.world.position.z + 40.0f);
    // The arrival's light: priority 2, angle 0, no requester, arg_a 1 (a
    // departure is 0), arg_b 0.
    EXPECT_EQ(g_effects[0].prio, 2);
    EXPECT_EQ(g_effects[0].angle, 0);
    EXPECT_EQ(g_effects[0].requester, 0xFFFF);
    EXPECT_EQ(g_effects[0].arg_a, 1);
    EXPECT_EQ(g_effects[0].arg_b, 0);
    EXPECT_EQ(shrine_->action, aSHR_ACT_TALK_END);
    // Nobody talks to the shrine while he is in town.
    Actor* player = make(actor_test::FAKE_PLAYER);
    // The player stands 50 straight ahead, a direction the talk check accepts by itself, so the
    // refusal comes from the reward flag.
    player->world.position = {shrine_->actor.world.position.x, 0.0f, shrine_->actor.world.position.z + 50.0f};
    EXPECT_EQ(aSHR_talk_check(shrine_, play()), 0);
}

TEST_F(TownShrineTest, RewardCharacterComesInASceneWithoutEffects) {
    // Without an effect clip the light is skipped, but the character and the end of the talk must
    // not depend on it.
    CLIP(CLIP_EFFECT) = nullptr;
    R = {6, 0, 0, 4};
    choose(0);
    ASSERT_EQ(shrine_->action, aSHR_ACT_REWARD);
    win()->main_index = kDisappear;
    shrine_->process(shrine_, play());
    EXPECT_NE(Actor_info_fgName_search(info(), aSHR_REWARD_NPC, ACTOR_PART_NPC), nullptr);
    EXPECT_TRUE(g_effects.empty());
    EXPECT_EQ(shrine_->action, aSHR_ACT_TALK_END);
}

TEST_F(TownShrineTest, RewardCharacterThatCannotComeEndsTheTalk) {
    g_npc_answer = 0;
    R = {6, 0, 0, 4};
    choose(0);
    ASSERT_EQ(shrine_->action, aSHR_ACT_REWARD);
    win()->main_index = kDisappear;
    // A refused request leaves the action as it is, so the next closing frame tries again, five
    // frames making five calls. Once the window is hidden the shrine stops waiting and ends the
    // talk. The trophy, the reward flag and the count of good days stay as they were.
    for (s32 i = 0; i < 5; i++) shrine_->process(shrine_, play());
    EXPECT_EQ(g_npc_calls, 5);  // tried on every closing frame
    EXPECT_EQ(shrine_->action, aSHR_ACT_REWARD);
    win()->main_index = kHidden;
    shrine_->process(shrine_, play());
    EXPECT_EQ(shrine_->action, aSHR_ACT_TALK_END);
    EXPECT_EQ(mSC_trophy_get(aSHR_REWARD_TROPHY), 0);
    EXPECT_EQ(shrine_clip()->reward_flag, 0);
    EXPECT_EQ(Save_Get(good_field).days, 15);
    EXPECT_TRUE(g_effects.empty());
}

TEST_F(TownShrineTest, TransferSoundFollowsTheRequestsFrameByFrame) {
    // A request counts for the one frame in which it is made, so it has to be repeated to keep the
    // sound going. Here the second frame starts sound 71, the third adds nothing, the fourth stops
    // it, and the last two start and stop it again.
    const bool requests[] = {false, true, true, false, false, true, false};
    for (bool r : requests) {
        if (r) aSHR_SetTransSE(shrine_);
        aSHR_SetTransSE_move(shrine_);
    }
    const std::vector<std::pair<char, u8>> expected = {{'+', 71}, {'-', 71}, {'+', 71}, {'-', 71}};
    EXPECT_EQ(g_lev, expected);
}

// Without models of its own from the game data the shrine's base, summer
// and winter, is one command that only ends: once the map leads it into
// the plain shrine shape, the shrine's lists lead into that shape and no
// other, and while it only ends they draw nothing.
TEST_F(TownShrineTest, TheBaseLeadsIntoItsShapeOnceTheMapLeadsIt) {
    Gfx* const bases[2] = {obj_s_shrine_base_model, obj_w_shrine_base_model};
    // The shapes a draw's calls reach, directly or through one branch.
    auto reached = [&](bool filled) {
        Graph* g = play()->game.graph;
        THA_GA* const bufs[2] = {gfx_buf_opaque(g), gfx_buf_translucent(g)};
        // Both list heads are taken before the draw, so that just the commands it adds are
        // searched.
        const Gfx* starts[2] = {THA_GA_getHeadPtr(bufs[0]), THA_GA_getHeadPtr(bufs[1])};
        shrine_->actor.draw(&shrine_->actor, play());
        std::vector<s32> out;
        for (s32 b = 0; b < 2; b++) {
            for (const Gfx& c : records(starts[b], bufs[b])) {
                // 0xDE000000 calls a list and comes back, while 0xDE010000 branches to one without
                // returning. A call to a base that begins with a branch is counted as reaching the
                // branch's target, and the address is then compared with the known shapes.
                if (c.w0 != 0xDE000000u) continue;
                u64 target = c.w1;
                for (Gfx* base : bases) {
                    if (target == gfx_addr(base) && base[0].w0 == 0xDE010000u) target = base[0].w1;
                }
                for (s32 k = 0; k < aSTR_SHAPE_NUM; k++) {
                    if (target == gfx_addr(aSTR_shape_model[k])) out.push_back(k);
                }
            }
        }
        // The count is checked as well as the shape, so a shape drawn twice or in both lists would
        // fail.
        EXPECT_EQ(filled ? 1u : 0u, out.size());
        return out;
    };
    for (Gfx* base : bases) EXPECT_EQ(base[0].w0, (u64)0xDF000000);
    for (u8 season : {0, 3}) {
        SCOPED_TRACE(static_cast<int>(season));
        shrine_->season = season;
        EXPECT_EQ(reached(false), std::vector<s32>{});
        // The branch goes into the base of the season being drawn, the second one for season 3. It
        // is set after the empty draw above, which needs the base to be a bare end command.
        building_rig::BranchModels lead({{bases[season == 3 ? 1 : 0], aSTR_SHAPE_SHRINE}});
        EXPECT_EQ(reached(true), std::vector<s32>{aSTR_SHAPE_SHRINE});
    }
}

// The tree's trunk and leaves, the figure, the statue and the water wear
// plain shapes of their own too, summer and winter: each model the map
// leads into its own shape draws it, and a part left ending draws none.
TEST_F(TownShrineTest, EachPartLeadsIntoItsOwnShape) {
    struct Part {
        Gfx* summer;
        Gfx* winter;
        s32 shape;
    } const parts[] = {
        {obj_s_shrine_trunk_model, obj_w_shrine_trunk_model, aSTR_SHAPE_SHRINE_TRUNK},
        {obj_s_shrine_leaf_model, obj_w_shrine_leaf_model, aSTR_SHAPE_SHRINE_LEAVES},
        {obj_s_shrine_figure_model, obj_w_shrine_figure_model, aSTR_SHAPE_SHRINE_FIGURE},
        {obj_s_shrine_base_model, obj_w_shrine_base_model, aSTR_SHAPE_SHRINE},
        {obj_s_shrine_statue_model, obj_w_shrine_statue_model, aSTR_SHAPE_SHRINE_STATUE},
        {obj_s_shrine_water_model, obj_w_shrine_water_model, aSTR_SHAPE_SHRINE_WATER},
    };
    for (u8 season : {0, 3}) {
        shrine_->season = season;
        for (const Part& p : parts) {
            SCOPED_TRACE(testing::Message() << "season " << (int)season << " shape " << p.shape);
            // The branch lasts for this pass alone, so the next part is drawn with the earlier
            // ones ending again, and the list must hold exactly one shape.
            building_rig::BranchModels lead({{season == 3 ? p.winter : p.summer, p.shape}});
            EXPECT_EQ(building_rig::shapes_drawn(&shrine_->actor, play()), std::vector<s32>{p.shape});
        }
        // All at once: every part's shape, and the other season's parts none.
        std::vector<s32> want;
        for (const Part& p : parts) want.push_back(p.shape);
        // The expected shapes are put in number order so that the comparison does not depend on
        // the order of the parts table.
        std::sort(want.begin(), want.end());
        // The summer models alone are led into their shapes. In season 0 the draw reaches all six,
        // while in season 3 it uses the winter models, which only end, and reaches none.
        building_rig::BranchModels lead({{parts[0].summer, parts[0].shape}, {parts[1].summer, parts[1].shape},
                                         {parts[2].summer, parts[2].shape}, {parts[3].summer, parts[3].shape},
                                         {parts[4].summer, parts[4].shape}, {parts[5].summer, parts[5].shape}});
        EXPECT_EQ(building_rig::shapes_drawn(&shrine_->actor, play()),
                  season == 3 ? std::vector<s32>{} : want);
    }
}

}  // namespace
