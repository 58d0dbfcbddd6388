// The mail carrier on the field engine over a small town field: where the
// post office makes him, his way through the houses block and the houses he
// visits, the lines he says, his removal when left behind, and the wing wind
// against a single-precision model.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"

#include "actor/special_npcs/ac_mail_carrier.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "camera_events/m_demo.h"
#include "message/m_msg.h"
#include "field/m_field_info.h"
#include "frame/m_kankyo.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"
#include "pi_test.h"
#include "pc_main.h"

#include <cmath>
#include <functional>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace special_npc_test;

namespace {

// The houses block is (3, 2); the post office's is (5, 2) east of it, or
// (1, 2) west of it.
constexpr s32 kHousesX = 3, kHousesZ = 2;

// The helpers build on one another: SetUp leaves an empty town with an empty post office,
// resident_with_letters puts letters into that office, and make_carrier then places him by block
// and unit. A test that wants him to have a destination must therefore post the letters before it
// makes him, because delivery_house is already chosen when make_carrier returns.
class Carrier : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        // Each line he may pick while talking needs an entry here, since the talk test reads the
        // message number from the window.
        for (int n = 2239; n <= 2254; n++) messages_.push_back({n, {text("line"), code("END")}});
        messages_.push_back({635, {text("for you "), order(4, 1, 2), text("here"), code("END")}});
        SpecialNpcScene::SetUp();
        add_special(aPMAN_PROFILE_ID, aPMAN_NPC_ID, actor_profile_36);
        // The block kinds are a global table that outlives a test, so they are cleared here and
        // again in TearDown. The same two blocks are set both in the field and in this table,
        // which is indexed by z * mFI_TOWN_BLOCKS_X + x.
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        field_.kind(kHousesX, kHousesZ, 1).kind(5, kHousesZ, 0x10);
        mFI_town_block_kind[kHousesZ * mFI_TOWN_BLOCKS_X + kHousesX] = 1;
        mFI_town_block_kind[kHousesZ * mFI_TOWN_BLOCKS_X + 5] = 0x10;
        mHS_house_init();
        mHm_ClearAllHomeInfo();
        for (Private_info& p : Save_Get(private_info)) mPr_ClearPrivateInfo(&p);
        mPO_post_office_init();
        Post_office& po = Save_Get(post_office);
        // One bit per house, so 0xF marks the leaflet as done for houses 0 to 3. Without this, a
        // house could get a visit for the leaflet alone, and the tests that count on letters being
        // the only reason would see extra stops.
        po.leaflet_done = 0xF;
        po.event_leaflet_done = 0xF;
        Save_Set(scene_no, 7);
        // Blocks are 640 wide, so x 2240 is the middle of block 3 and z 1500 falls in block 2,
        // which puts the player in the houses block.
        put_player(2240.0f, 1500.0f);
    }
    void TearDown() override {
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        // The wind is taken off only if it is the one registered, and before the base class tears
        // the scene down, as the call still needs the play's kankyo.
        if (play()->kankyo.nature_proc == aPMAN_eff_wings) mEnv_unregist_nature(&play()->kankyo, aPMAN_eff_wings);
        SpecialNpcScene::TearDown();
    }
    void put_player(f32 x, f32 z) {
        player_->world.position = {x, 0.0f, z};
        player_->home.position = player_->world.position;
    }
    // House h gets a resident, player h, with n letters waiting for him.
    void resident_with_letters(s32 h, s32 n) {
        // Here h is a player number, not a house number: the house comes from mHS_get_arrange_idx
        // below. The personal ID has to be complete before it is copied to the home and used as
        // the address of the letters. For h = 1 the name becomes "Res1" and the player ID 0xF001.
        Private_info& p = Save_Get(private_info)[h];
        std::memcpy(p.personal_id.player_name, "Res   ", 6);
        p.personal_id.player_name[3] = (u8)('0' + h);
        std::memcpy(p.personal_id.land_name, "Ivra  ", 6);
        p.personal_id.player_id = (u16)(0xF000 | h);
        p.personal_id.land_id = 0x3042;
        Save_Set(land_id, 0x3042);
        const s32 house = mHS_get_arrange_idx(h);
        Save_Get(homes)[house].personal_id = p.personal_id;
        for (s32 i = 0; i < n; i++) {
            Mail m;
            mMl_clear_mail(&m);
            m.type = 0;
            mMl_set_to_plname(&m.to, &p.personal_id);
            // A failed ASSERT in a helper leaves only the helper, so the calling test would run on
            // with fewer letters, though it is marked as failed.
            ASSERT_EQ(mPO_receipt_proc(&m, 0), 1);
        }
    }
    // The clip only reports success with 1, so the new actor is looked up afterwards in the NPC
    // list by its name number. A null result means the clip is not set, the setup was refused or
    // he is not in the list. The cast relies on the actor being the first part of Npc_Post_Man.
    Npc_Post_Man* make_carrier(s16 arg, s32 bx, s32 bz, s32 ux, s32 uz) {
        const Npc_clip* clip = aNS_clip();
        if (clip == nullptr || clip->setupActor_proc(play(), aPMAN_NPC_ID, -1, -1, arg, bx, bz, ux, uz) != 1)
            return nullptr;
        for (Actor* a = info()->list[ACTOR_PART_NPC].head; a != nullptr; a = a->next)
            if (a->fg_name == aPMAN_NPC_ID) return reinterpret_cast<Npc_Post_Man*>(a);
        return nullptr;
    }
    // For tests where the post office makes him itself, and where finding nobody can be the
    // expected result.
    Npc_Post_Man* find_carrier() {
        for (Actor* a = info()->list[ACTOR_PART_NPC].head; a != nullptr; a = a->next)
            if (a->fg_name == aPMAN_NPC_ID) return reinterpret_cast<Npc_Post_Man*>(a);
        return nullptr;
    }
    // Frames until he is gone; the actions he went through and the route
    // points he reached, each once per change.
    void trace(Npc_Post_Man* c, std::vector<s32>* actions, std::vector<s32>* points, s32 limit = 6000,
               const std::function<bool()>& stop = nullptr) {
        // He is checked to be alive before stop runs, so stop may read his fields. Running out of
        // frames ends the loop silently, which is why callers check the outcome themselves.
        for (s32 f = 0; f < limit && alive(&c->npc.actor) && !(stop && stop()); f++) {
            // Values are compared with the last one in the caller's vector, so a second call with
            // the same vectors continues the list without repeating the state at which the first
            // call stopped.
            if (actions->empty() || actions->back() != c->action_no) actions->push_back(c->action_no);
            if (points->empty() || points->back() != c->move_current) points->push_back(c->move_current);
            frame();
        }
    }
    terrain_test::FieldBuilder field_{7, 6};
};

}  // namespace

TEST_F(Carrier, ProfileAndRouteTables) {
    EXPECT_EQ(actor_profile_36.id, 36);
    EXPECT_EQ(actor_profile_36.flags, 0x10u);
    EXPECT_EQ(actor_profile_36.name, aPMAN_NPC_ID);
    EXPECT_EQ(actor_profile_36.class_size, 3472u);
    // From the centre to each mailbox and back out, by the next-point table.
    struct Way {
        s32 house;
        // The first entry is where he starts, the rest are the steps expected from there. The last
        // one equals the house number, as each mailbox point carries the number of its house.
        std::vector<s32> points;
    } ways[] = {{0, {6, 4, 0}}, {1, {6, 5, 1}}, {2, {1, 5, 2}}, {3, {0, 4, 3}}, {2, {6, 2}}, {3, {6, 3}}};
    for (const Way& w : ways) {
        Npc_Post_Man c = {};
        c.delivery_house = (s8)w.house;
        c.move_current = (s8)w.points[0];
        for (size_t i = 1; i < w.points.size(); i++) {
            // Each result is fed back as the current point. From point 6, house 1 gives 5 and then
            // 1, while houses 2 and 3 are reached directly; coming from mailbox 1, house 2 is
            // reached through 5.
            c.move_current = (s8)aPMAN_set_move_idx(&c);
            EXPECT_EQ(c.move_current, w.points[i]) << "house " << w.house << " step " << i;
        }
    }
    Npc_Post_Man none = {};
    // With no house to deliver to there is no next point, and with an empty office and all
    // leaflets done the search for a house also ends in -1.
    none.delivery_house = -1;
    none.move_current = 6;
    EXPECT_EQ(aPMAN_set_move_idx(&none), -1);
    EXPECT_EQ(aPMAN_set_delivery_idx(&none), -1);
}

TEST_F(Carrier, WhichHousesGetAVisit) {
    resident_with_letters(1, 1);
    resident_with_letters(2, 0);
    resident_with_letters(3, 0);
    Post_office& po = Save_Get(post_office);
    po.leaflet_done = (u16)~(1u << mHS_get_arrange_idx(2));  // house of player 2 still lacks the leaflet
    const s32 h1 = mHS_get_arrange_idx(1), h2 = mHS_get_arrange_idx(2), h3 = mHS_get_arrange_idx(3);
    EXPECT_EQ(aPMAN_check_delivery(h1), 1) << "letters";
    EXPECT_EQ(aPMAN_check_delivery(h2), 1) << "the leaflet";
    EXPECT_EQ(aPMAN_check_delivery(h3), 0) << "nothing";
    EXPECT_EQ(aPMAN_check_delivery(mHS_get_arrange_idx(0)), 0) << "nobody lives there";
    EXPECT_EQ(aPMAN_check_delivery(-1), 0);
    EXPECT_EQ(aPMAN_check_delivery(4), 0);
    // The last house counts as the others.
    s32 player_of_house3 = -1;
    // Turns the arrangement round to find the player who lives in house 3. The assertion below
    // keeps a -1 from being used as an index into the players.
    for (s32 p = 0; p < 4; p++)
        if (mHS_get_arrange_idx(p) == 3) player_of_house3 = p;
    ASSERT_GE(player_of_house3, 0);
    resident_with_letters(player_of_house3, 1);
    EXPECT_EQ(aPMAN_check_delivery(3), 1);
    Npc_Post_Man c = {};
    c.delivery_house = 0;
    // Taking the lower number keeps the test independent of how the houses are arranged. House 3
    // has letters too by now, but the lower of two different houses is always below 3, so it
    // cannot change the answer.
    const s32 first = h1 < h2 ? h1 : h2;
    EXPECT_EQ(aPMAN_set_delivery_idx(&c), first);
}

// Where the delivery makes him: beside the houses block on the post
// office's side, or at the post office only when a delivery was ordered.
TEST_F(Carrier, MadeWhereThePlayerIs) {
    struct Case {
        const char* what;
        f32 px, pz;    // the player
        s32 office_x;  // the post office's block
        u8 deliver_now;
        bool made;
        s32 bx, ux;    // his block and unit in x
        s16 arg;
        bool delivered;  // the letters left the office unseen
    } cases[] = {
        {"houses block, office east", 2240, 1500, 5, 0, true, 4, 0, 0, false},
        {"houses block, office west", 2240, 1500, 1, 0, true, 2, 15, 0, false},
        {"another block", 700, 700, 5, 0, false, -1, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        mPO_post_office_init();
        resident_with_letters(1, 1);
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        mFI_town_block_kind[kHousesZ * mFI_TOWN_BLOCKS_X + kHousesX] = 1;
        mFI_town_block_kind[kHousesZ * mFI_TOWN_BLOCKS_X + k.office_x] = 0x10;
        // The office moves between blocks 1 and 5 from case to case, so the block not in use is
        // set back to 0 or the field would hold two offices.
        field_.kind(1, kHousesZ, k.office_x == 1 ? 0x10 : 0).kind(5, kHousesZ, k.office_x == 5 ? 0x10 : 0);
        put_player(k.px, k.pz);
        s32 bx = 0, bz = 0;
        mFI_Wpos2BlockNum(&bx, &bz, player_->world.position);
        // No frame has run since the player was moved, so the block table is brought in line with
        // his position by hand. The third case, at 700, 700, gives block (1, 1).
        play()->block_table.block_x = bx;
        play()->block_table.block_z = bz;
        common_data.post_deliver_now = k.deliver_now;
        g_pc_verbose = 1;
        testing::internal::CaptureStdout();
        // The call returns 1 even when no carrier appears, so whether he was made has to be read
        // from the actor list and the log.
        EXPECT_EQ(mPO_make_post_man(play()), 1);
        const std::string log = testing::internal::GetCapturedStdout();
        g_pc_verbose = 0;
        Npc_Post_Man* c = find_carrier();
        ASSERT_EQ(c != nullptr, k.made);
        EXPECT_EQ(log.find("[PC] post: carrier made (argument " + std::to_string(k.arg) + ")\n") != std::string::npos,
                  k.made)
            << log;
        EXPECT_EQ(mPO_get_keep_mail_sum() == 0, k.delivered);
        if (c == nullptr) continue;
        EXPECT_EQ(c->npc.actor.arg, k.arg);
        // Units are 40 wide and 20 reaches the centre. Block 4, unit 0 gives 2580 and block 2,
        // unit 15 gives 1900, each just outside the houses block, which spans 1920 to 2560.
        EXPECT_EQ(c->npc.actor.world.position.x, k.bx * 640.0f + k.ux * 40.0f + 20.0f);
        EXPECT_EQ(c->npc.actor.world.position.z, kHousesZ * 640.0f + 7 * 40.0f + 20.0f);
        EXPECT_EQ(c->npc.actor.world.position.y, 160.0f) << "flying in";
        EXPECT_EQ(c->action_no, aPMAN_ENTER);
        EXPECT_EQ(c->exit_side, k.office_x > kHousesX ? 1 : 0);
        // He counts as belonging to the houses block although his position is still one unit
        // outside it.
        EXPECT_EQ(c->npc.actor.block_x, kHousesX);
        // Removing him also keeps find_carrier from meeting this carrier again in the next case.
        Actor_info_delete(info(), &c->npc.actor, play());
        frame();
        EXPECT_EQ(mPO_get_keep_mail_sum(), 0) << "his save delivers what he did not bring";
    }
}

TEST_F(Carrier, VisitsHousesOneAndTwoThenLeaves) {
    // Players whose houses are 1 and 2.
    s32 player_of_house[4] = {-1, -1, -1, -1};
    for (s32 p = 0; p < 4; p++) player_of_house[mHS_get_arrange_idx(p)] = p;
    resident_with_letters(player_of_house[1], 2);
    resident_with_letters(player_of_house[2], 1);
    Npc_Post_Man* c = make_carrier(0, 4, kHousesZ, 0, 7);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->delivery_house, 1);
    // The first step from point 6 towards house 1 is point 5, not the mailbox itself.
    EXPECT_EQ(c->move_target, 5);
    std::vector<s32> actions, points;
    // House 1 has its letters as soon as he is at its mailbox.
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    // Stops as soon as he turns to the second house, so that the checks below can tell the two
    // deliveries apart.
    trace(c, &actions, &points, 6000, [&] { return c->delivery_house == 2; });
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[PC] post: house 1 delivered\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("house 2 delivered"), std::string::npos) << log;
    EXPECT_EQ(mMl_count_use_mail_space(Save_Get(homes)[1].mailbox, MAIL_BOX_NUM), 2);
    EXPECT_EQ(mMl_count_use_mail_space(Save_Get(homes)[2].mailbox, MAIL_BOX_NUM), 0);
    testing::internal::CaptureStdout();
    trace(c, &actions, &points);
    log = testing::internal::GetCapturedStdout();
    g_pc_verbose = 0;
    EXPECT_NE(log.find("[PC] post: house 2 delivered\n"), std::string::npos) << log;
    EXPECT_FALSE(alive(&c->npc.actor)) << "gone once he left";
    EXPECT_EQ(points, (std::vector<s32>{6, 5, 1, 5, 2}));
    // After landing, the run 4, 5, 4, 6, 7, 8 appears once for each house, and 11, 12 is the
    // departure. The action at the moment the first trace stopped is recorded by the second one.
    const std::vector<s32> expected = {0, 1, 2, 3, 4, 5, 4, 6, 7, 8, 4, 5, 4, 6, 7, 8, 11, 12};
    EXPECT_EQ(actions, expected) << ::testing::PrintToString(actions);
    for (s32 h : {1, 2}) {
        const Home_info& home = Save_Get(homes)[h];
        EXPECT_EQ(mMl_count_use_mail_space(home.mailbox, MAIL_BOX_NUM), h == 1 ? 2 : 1) << "house " << h;
    }
    EXPECT_EQ(mPO_get_keep_mail_sum(), 0);
}

TEST_F(Carrier, NothingToBringHeLandsLooksAroundAndFliesOff) {
    Npc_Post_Man* c = make_carrier(0, 4, kHousesZ, 0, 7);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->delivery_house, -1);
    std::vector<s32> actions, points;
    trace(c, &actions, &points);
    // The same list as for a full round, without the steps that belong to a house; he never leaves
    // point 6.
    EXPECT_EQ(actions, (std::vector<s32>{0, 1, 2, 3, 4, 11, 12}));
    EXPECT_EQ(points, (std::vector<s32>{6}));
}

TEST_F(Carrier, LeftBehindHeGoesAndTheRestArrives) {
    s32 player_of_house[4] = {-1, -1, -1, -1};
    for (s32 p = 0; p < 4; p++) player_of_house[mHS_get_arrange_idx(p)] = p;
    resident_with_letters(player_of_house[1], 1);
    resident_with_letters(player_of_house[3], 1);
    Npc_Post_Man* c = make_carrier(0, 4, kHousesZ, 0, 7);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(until([&] { return c->action_no == aPMAN_BREAK; }, 800));
    put_player(2240.0f + 640.0f, 1500.0f);  // one block away: he stays
    frame();
    ASSERT_TRUE(alive(&c->npc.actor));
    // z 2780 lies in block 4, two away from the houses block in row 2, while x is back in block 3.
    put_player(2240.0f, 1500.0f + 1280.0f);  // two blocks away
    frame();
    frame();
    EXPECT_FALSE(alive(&c->npc.actor));
    EXPECT_EQ(mPO_get_keep_mail_sum(), 0);
    // Both houses have their letter although his round was cut short, so the removal delivers what
    // was left.
    for (s32 h : {1, 3}) EXPECT_EQ(mMl_count_use_mail_space(Save_Get(homes)[h].mailbox, MAIL_BOX_NUM), 1) << h;
}

TEST_F(Carrier, FromThePostOfficeHeOnlyTakesOff) {
    put_player(5 * 640.0f + 320.0f, kHousesZ * 640.0f + 320.0f);  // in the post office's block
    // Argument 1 starts him on the ground in the take-off, where argument 0 has him fly in at a
    // height of 160.
    Npc_Post_Man* c = make_carrier(1, 5, kHousesZ, 4, 7);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->action_no, aPMAN_FLY_UP);
    EXPECT_EQ(c->npc.actor.world.position.y, 0.0f);
    EXPECT_EQ(play()->kankyo.nature_proc, aPMAN_eff_wings);
    ASSERT_TRUE(until([&] { return c->action_no != aPMAN_FLY_UP; }, 400));
    EXPECT_EQ(c->action_no, aPMAN_EXIT_OFFICE);
    EXPECT_EQ(c->exiting, 1);
    EXPECT_EQ(play()->kankyo.nature_proc, nullptr) << "the wind stops with the take-off";
}

TEST_F(Carrier, TheWingWindMatchesTheSinglePrecisionModel) {
    // Several cases lie close to distance 60 on either side: (42.4, 42.4) is about 59.96 away. The
    // case (0, 0) covers a player exactly on the carrier, where no direction can be derived.
    const struct {
        f32 dx, dz;
    } cases[] = {{0, 0}, {30, 0}, {-10, 20}, {0, -59.9f}, {42.4f, 42.4f}, {59.99f, 0}, {60, 0}, {-3, -4}, {100, 0}};
    std::ostringstream cmd;
    cmd << "'" << pi_test::python() << "' '" << pi_test::tools_dir() << "/wing_wind_oracle.py'";
    for (const auto& k : cases) cmd << " " << k.dx << "," << k.dz;
    const pi_test::CommandResult r = pi_test::run_command(cmd.str());
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    Actor* carrier = make(actor_test::FAKE_NPC, aPMAN_NPC_ID, -1, -1, 1000.0f, 1000.0f);
    ASSERT_NE(carrier, nullptr);
    for (const auto& k : cases) {
        std::string line;
        // The model prints one line per case in the order of the arguments, so both lists are
        // walked together. The numbers follow the colon.
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream in(line.substr(line.find(':') + 1));
        f32 push = 0, vx = 0, vz = 0;
        in >> push >> vx >> vz;
        const f32 d = std::sqrt(k.dx * k.dx + k.dz * k.dz);
        EXPECT_NEAR(aPMAN_wing_push(d), push, 1e-5f) << line;
        player_->world.position = {1000.0f + k.dx, 0.0f, 1000.0f + k.dz};
        // Set anew for each case, as pushes would otherwise add up. Starting from a speed other
        // than zero shows that the wind is added to the player's velocity and does not replace it.
        player_->velocity = {1.0f, 0.0f, -2.0f};
        aPMAN_eff_wings(carrier);
        EXPECT_NEAR(player_->velocity.x, 1.0f + vx, 1e-5f) << line;
        EXPECT_NEAR(player_->velocity.z, -2.0f + vz, 1e-5f) << line;
        EXPECT_EQ(carrier->velocity.x, 0.0f) << "not on himself";
    }
}

// A talk while he walks: he stops, turns to the player, says a line (the
// first of a visit from 2239 on, later ones from 2251 on), then turns back
// to his way and looks around before walking on.
TEST_F(Carrier, TalksOnTheWayWithTheFirstLinesThenTheLaterOnes) {
    s32 player_of_house[4] = {-1, -1, -1, -1};
    for (s32 p = 0; p < 4; p++) player_of_house[mHS_get_arrange_idx(p)] = p;
    resident_with_letters(player_of_house[1], 1);
    // z 1580 is the centre of unit row 7, the row in which he is made.
    put_player(2240.0f, 1580.0f);  // facing +z, towards the landing point
    Npc_Post_Man* c = make_carrier(0, 4, kHousesZ, 0, 7);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(until([&] { return c->action_no == aPMAN_KYORO; }, 1500));
    struct Talk {
        f32 r;
        s32 line;
    } talks[] = {{0.999f, 2250}, {0.5f, 2253}, {0.0f, 2251}};
    // The first draw, 0.999, picks the last of the twelve first lines: 2239 + 11 = 2250. Later
    // lines start at 2251, where 0.5 of four lines gives 2253 and 0 gives 2251. That last draw
    // would give 2239 if he had gone back to the first lines.
    for (const Talk& t : talks) {
        SCOPED_TRACE(t.line);
        // Every draw of these frames gives r: other draws may come first.
        scripted_rand::Script rand(std::vector<f32>(400, t.r));
        ASSERT_TRUE(until([&] { return mDemo_Check(aNS_DEMO_TALK, &c->npc.actor) != 0; }, 200, BUTTON_A));
        mDemo_Set_SpeakerAble();
        // The number is -1 until a message is up.
        ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) != -1; }, 60));
        EXPECT_EQ(mMsg_Get_msg_num(w_), t.line);
        EXPECT_EQ(c->npc.actor.speed, 0.0f);
        ASSERT_TRUE(until([&] { return c->action_no == aPMAN_TALK_END_WAIT; }, 60));
        // Set during the first talk and still 1 in the later ones, this makes the following talks
        // use the later lines.
        EXPECT_EQ(c->talk_msg_table, 1);
        ASSERT_TRUE(talk_through());
        frame();
        EXPECT_EQ(c->action_no, aPMAN_TURN) << "back to his way";
        // The window is closed before the next round, whose wait for a message number could
        // otherwise end on the old line.
        mMsg_request_main_forceoff();
        frame();
    }
}
