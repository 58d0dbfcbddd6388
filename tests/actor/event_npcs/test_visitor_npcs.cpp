// The visitors on the real engine: the island villager's beach unit (the
// remembered one, the drawn ones, and a beach without waves), its lines
// for strangers and owners and its waking from the second talk; the
// returning villager's first and later words, the days it has been away
// and its going after the day's first talk; the snow-hut villager's talks
// through the quest manager.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_island_npc.h"
#include "actor/quest/ac_quest_manager.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "field/m_field_info.h"
#include "message/m_msg.h"
#include "player_records/m_private.h"
#include "services/m_lib.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"

// Spawns three visiting villagers, profiles 259, 208 and 35, and checks their talk procedures
// mostly by calling them directly rather than by playing a conversation. What they remember lives
// in common_data and the save, so tests set the clock, the island home and the remembered unit
// before the spawn and read the changes afterwards. A talk runs in the order request, start, end
// check: the request picks the message, the start records it, and the end check applies what the
// talk decided. The fixture puts the shared event and island fields back around each test.
extern Actor_profile actor_profile_35;
extern Actor_profile actor_profile_208;
extern Actor_profile actor_profile_259;

using namespace special_npc_test;

namespace {

class Visitors : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        // 255 in both halves means that no unit is remembered.
        common_data.island_npc_start_pos = 255;
        common_data.island_npc_start_pos_z = 255;
        SpecialNpcScene::SetUp();
        add_special(259, 0xD104, actor_profile_259);
        add_special(208, 0xD077, actor_profile_208);
        add_special(35, 0xD105, actor_profile_35);
    }
    void TearDown() override {
        SpecialNpcScene::TearDown();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        // The tests point this, and the quest manager below, at objects of their own that end with
        // the test body, so the pointers must not stay behind.
        common_data.island_home = nullptr;
        common_data.island_npc_start_pos = 255;
        common_data.island_npc_start_pos_z = 255;
        CLIP(CLIP_QUEST_MANAGER) = nullptr;
    }
    // A unit of the island block (4, 8).
    void beach(s32 ux, s32 uz, u32 attr) {
        // Turns a unit of the block into one of the whole field: 6, 9 becomes 4 x 16 + 6 = 70 and
        // 8 x 16 + 9 = 137.
        field_.set(aISN_BLOCK_X * 16 + ux, aISN_BLOCK_Z * 16 + uz, terrain_test::flat(attr, 0));
    }
    void remember(s32 ux, s32 uz) {
        common_data.island_npc_start_pos = static_cast<u8>(ux);
        common_data.island_npc_start_pos_z = static_cast<u8>(uz);
    }
    // The message its talk request sets up, and whether a talk demo began.
    s32 ask(Npc_actor* n, s32 looks, const std::vector<f32>& r, s32 kind = mDemo_TYPE_TALK) {
        // Lent to an actor that has no villager record, so that its looks can be read, and taken
        // back before returning because it lives on this stack. An actor with its own record keeps
        // the changed looks after the call.
        Animal_info animal{};
        animal.id.looks = static_cast<u8>(looks);
        Animal_info* kept = n->animal_info;
        if (kept == nullptr) n->animal_info = &animal;
        else kept->id.looks = static_cast<u8>(looks);
        // The angle is the one from a point 30 lower in z toward the villager.
        xyz_t from = n->actor.world.position;
        from.z -= 30.0f;
        const s32 msg = request_talk(n, search_position_angleY(&from, &n->actor.world.position), r, kind);
        if (kept == nullptr) n->animal_info = nullptr;
        return msg;
    }
    // In blocks, 7 by 10, which is large enough to hold the island block at 4, 8.
    terrain_test::FieldBuilder field_{7, 10};
};

TEST_F(Visitors, TheIslandVillagersBeachUnit) {
    // Attribute 25 is a wave unit and 7 a dry one. A draw indexes the wave units in row order,
    // lowest z first: with 0, 5 and 15, 2 the number 0.9 picks index 1, which is 0, 5. A unit on
    // the edge is drawn again, but the sixth draw is taken as it comes. With no wave unit at all
    // nothing is drawn.
    struct Case {
        const char* name;
        std::vector<std::pair<s32, s32>> waves;
        s32 rx, rz;  // remembered, 255 none
        std::vector<f32> r;
        s32 ux, uz;
        s32 draws;
    } cases[] = {
        {"the remembered wave unit", {{6, 9}, {2, 3}}, 6, 9, {}, 6, 9, 0},
        {"a remembered unit that is dry: drawn", {{2, 3}}, 5, 5, {0.0f}, 2, 3, 1},
        {"the second draw away from the edge", {{0, 5}, {7, 7}}, 255, 255, {0.0f, 0.9f}, 7, 7, 2},
        {"only edge units: the sixth as it comes", {{0, 5}, {15, 2}}, 255, 255, {0.0f, 0, 0, 0, 0, 0.9f}, 0, 5, 6},
        {"a remembered unit off the block counts as none", {{3, 3}}, 16, 3, {0.0f}, 3, 3, 1},
        {"no wave at all: the remembered unit", {}, 3, 4, {}, 3, 4, 0},
        {"no wave and nothing remembered: a fixed unit", {}, 255, 255, {}, 8, 8, 0},
    };
    for (const Case& c : cases) {
        // The whole block is dried first, since the field keeps the waves of the previous case.
        for (s32 z = 0; z < 16; z++)
            for (s32 x = 0; x < 16; x++) beach(x, z, 7);
        for (auto [x, z] : c.waves) beach(x, z, 25);
        remember(c.rx, c.rz);
        // Values that no unit can have, so an output left unwritten fails the comparison.
        s32 ux = -9, uz = -9;
        scripted_rand::Script s(c.r);
        aISN_pick_beach_unit(&ux, &uz);
        EXPECT_EQ(ux, c.ux) << c.name;
        EXPECT_EQ(uz, c.uz) << c.name;
        EXPECT_EQ(s.draws(), c.draws) << c.name;
        EXPECT_EQ(common_data.island_npc_start_pos, c.ux) << c.name << ": remembered for the next scene";
        EXPECT_EQ(common_data.island_npc_start_pos_z, c.uz) << c.name;
    }
}

TEST_F(Visitors, TheIslandVillagerLiesAtItsUnitAndWakesFromTheSecondTalk) {
    auto home = std::make_unique<Home_info>();
    std::memset(home.get(), 0, sizeof(Home_info));
    common_data.island_home = home.get();
    common_data.time.now_time = {0, 0, 12, 5, 3, 6, 2026};
    beach(6, 9, 26);
    // Has to come before the spawn. The unit is a wave unit, here with attribute 26, so it is used
    // as remembered.
    remember(6, 9);
    Npc_actor* n = spawn(259, 0xD104, 100, 100);
    ASSERT_NE(n, nullptr);
    IslandNpc_actor* v = reinterpret_cast<IslandNpc_actor*>(n);
    frame();
    EXPECT_EQ(v->stage, aISN_STAGE_LYING);
    xyz_t corner{};
    mFI_BkandUtNum2Wpos(&corner, aISN_BLOCK_X, aISN_BLOCK_Z, 6, 9);
    EXPECT_NEAR(n->actor.world.position.x, corner.x + 20.0f, 0.01);
    EXPECT_NEAR(n->actor.world.position.z, corner.z, 0.01);
    // Attribute 26 faces it toward x + 10, z - 10.
    const xyz_t toward = {corner.x + 30.0f, 0.0f, corner.z - 10.0f};
    EXPECT_EQ(n->actor.shape_info.rot.y, search_position_angleY(&n->actor.world.position, &toward));
    struct Talk {
        // The first number picks one of two messages, the second decides on waking and has to be
        // below 0.5. The first talk passes 0.0 and still leaves it lying, because waking starts
        // with the second talk; after that 0.5 stays and 0.4999 stands up.
        f32 msg_r, wake_r;
        s32 msg;
        u8 after;
    } talks[] = {{0.0f, 0.0f, 11446, aISN_STAGE_LYING}, {0.99f, 0.5f, 11447, aISN_STAGE_LYING},
                 {0.0f, 0.4999f, 11446, aISN_STAGE_STAND_UP}};
    for (const Talk& t : talks) {
        EXPECT_EQ(ask(n, 2, {t.msg_r, t.wake_r}), t.msg);
        EXPECT_EQ(v->after_talk_stage, t.after) << t.msg_r << "/" << t.wake_r;
        EXPECT_EQ(v->talked_once, 1);
    }
    EXPECT_EQ(home->island.npc_day.day, 5) << "the waking day is kept";
    EXPECT_EQ(home->island.npc_day.month, 6);
    // The talk ends: it stands up, then speaks to the player.
    ASSERT_EQ(n->talk_end_check_proc(&n->actor, play()), 1);
    EXPECT_EQ(v->stage, aISN_STAGE_STAND_UP);
    EXPECT_EQ(n->actor.col_status.weight, 50);
    ASSERT_TRUE(until([&] { return v->stage == aISN_STAGE_STOOD_UP; }, 60));
    mPlib_fake_force_speak_actor = &n->actor;
    // Looks 4 starts at 11422 + 4 x 12 = 11470. The spoken lines begin 2 further on, and 0.6 of
    // two lines picks the second.
    EXPECT_EQ(ask(n, 4, {0.6f}, mDemo_TYPE_SPEAK), 11470 + 2 + 1);
}

// Made in the island's slot, the villager reads the island record's own
// villager, and its construct clears that record's stay-at-home byte.
TEST_F(Visitors, TheIslandVillagerIsNeverAtHomeOnItsIsland) {
    auto home = std::make_unique<Home_info>();
    std::memset(home.get(), 0, sizeof(Home_info));
    // Set beforehand, because the byte is zero after the memset and its clearing could not be seen
    // otherwise.
    home->island.animal.in_house = 1;
    common_data.island_home = home.get();
    beach(6, 9, 25);
    remember(6, 9);
    // Made directly and not through spawn, so that the island's own index can be passed; that
    // index ties the actor to the island record.
    Actor* a = Actor_info_make_actor(info(), play(), 259, 100.0f, 0.0f, 100.0f, 0, 0, 0, -1, -1, -1, 0xD104, 0,
                                     aNPC_ISLAND_INDEX, -1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<Npc_actor*>(a)->animal_info, &home->island.animal);
    EXPECT_EQ(home->island.animal.in_house, 0);
    // Its schedule lives with it, in the last of the records.
    EXPECT_EQ(common_data.npc_schedule[mNPS_ISLAND_RECORD].villager, &home->island.animal);
    // The schedule record must let go of the villager together with the actor, which the check
    // after the frame confirms.
    Actor_delete(a);
    frame();
    EXPECT_EQ(common_data.npc_schedule[mNPS_ISLAND_RECORD].villager, nullptr);
}

TEST_F(Visitors, IslandLinesForStrangersOwnersAndTheLastDay) {
    auto home = std::make_unique<Home_info>();
    std::memset(home.get(), 0, sizeof(Home_info));
    common_data.island_home = home.get();
    Private_info me{};
    std::memset(&me, 0, sizeof(me));
    me.personal_id.land_id = 7;
    me.personal_id.player_id = 0x1234;
    common_data.now_private = &me;
    Npc_actor npc{};
    Animal_info animal{};
    // The check needs no spawned actor: the villager's memory is reached through this pointer, the
    // player through now_private and the owner through island_home.
    npc.animal_info = &animal;
    EXPECT_EQ(aISN_get_first_day_msg_type(&npc), 1) << "a stranger";
    // Slot 3 and not the first, so the search has to go past the empty slots before it.
    animal.memory[3].player = me.personal_id;
    EXPECT_EQ(aISN_get_first_day_msg_type(&npc), 0) << "remembered";
    // Forgotten again, so that the next answer can come only from owning the home.
    animal.memory[3].player = {};
    home->personal_id = me.personal_id;
    EXPECT_EQ(aISN_get_first_day_msg_type(&npc), 0) << "the owner";
    common_data.now_private = nullptr;
    struct Case {
        // The message is 11422 + 12 x looks + offset + the part of the range that r picks. Looks 5
        // gives 11482 + 6 + 5 = 11493, since 0.99 of 6 is 5. Looks 9 is out of range and counts as
        // 0: 11422 + 2 + 1 = 11425.
        s32 looks, offset, range;
        f32 r;
        s32 msg;
    } cases[] = {{0, 0, 2, 0.99f, 11423}, {1, 4, 2, 0.0f, 11438}, {5, 6, 6, 0.99f, 11493}, {9, 2, 2, 0.5f, 11425}};
    for (const Case& c : cases) {
        scripted_rand::Script s{c.r};
        EXPECT_EQ(aISN_get_msg_no(c.looks, c.offset, c.range), c.msg) << c.looks << "+" << c.offset;
    }
}

TEST_F(Visitors, TheReturningVillagerTellsItsDaysAndGoesAfterTheFirstTalk) {
    common_data.player_no = 1;
    Save_Get(return_animal).talk_bits = 0;
    // More than 36 years before the clock set below, over 13000 days, so the told number reaches
    // its cap.
    Save_Get(return_animal).move_time = {0, 0, 0, 1, 0, 1, 1990};
    common_data.time.now_time = {0, 0, 12, 5, 3, 6, 2026};
    Npc_actor* n = spawn(208, 0xD077, 100, 100);
    ASSERT_NE(n, nullptr);
    frame();
    EXPECT_EQ(ask(n, 3, {0.9f}), 12827 + 12) << "the first talk of the day";
    // Its talk start marks the day and the player and tells the days, at most 9999.
    n->talk_init_proc(&n->actor, play());
    EXPECT_NE(common_data.event.once_flags & 2, 0);
    // Player 1 sets bit 1, which is 2. When player 0 talks further down, bit 0 joins it and makes
    // 3.
    EXPECT_EQ(Save_Get(return_animal).talk_bits, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w_->free_str[0].str), 4), "9999");
    // Now that the day is marked, 0.9 picks the last of three later lines: 0.9 x 3 = 2.7, so index
    // 2.
    EXPECT_EQ(ask(n, 3, {0.9f}), 12828 + 12 + 2) << "later talks";
    // From 30 May to 5 June is 6 days: one to the end of May and five in June.
    Save_Get(return_animal).move_time = {0, 0, 0, 30, 0, 5, 2026};
    common_data.player_no = 0;
    n->talk_init_proc(&n->actor, play());
    EXPECT_EQ(Save_Get(return_animal).talk_bits, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w_->free_str[0].str), 1), "6");
    // It leaves with a word to the event; made again today it goes at once.
    Actor_delete(&n->actor);
    frame();
    Npc_actor* again = spawn(208, 0xD077, 100, 100);
    frame();
    // Either outcome will do: no actor made at all, or one that is gone after its first frame.
    EXPECT_TRUE(again == nullptr || !alive(&again->actor));
    // Clearing the day's flags alone lets it stay again; the clock is not moved.
    common_data.event.once_flags = 0;
    Npc_actor* next_day = spawn(208, 0xD077, 100, 100);
    ASSERT_NE(next_day, nullptr);
    frame();
    EXPECT_TRUE(alive(&next_day->actor));
}

// Stands in for the quest manager. Its procedures are plain function pointers without an object,
// so the answers and the call count are static. They outlast a test, which is why the count is
// zeroed before use.
struct Quests {
    static inline s32 asked = 0, start = 0, check = 0;
    static s32 request(Actor*) { return ++asked; }
    static s32 talk_start(Actor*) { return start; }
    static s32 talk_check(Actor*) { return check; }
};

TEST_F(Visitors, TheSnowHutVillagerTalksThroughTheQuestManager) {
    Npc_actor* n = spawn(35, 0xD105, 100, 100);
    ASSERT_NE(n, nullptr);
    frame();
    // Without the manager it asks for nothing and a talk is over.
    n->talk_request_proc(&n->actor, play());
    EXPECT_EQ(n->talk_init_proc(&n->actor, play()), 0);
    EXPECT_EQ(n->talk_end_check_proc(&n->actor, play()), 1);
    // The manager is looked up through the clip when a procedure is called, so it can be put in
    // place after the villager was spawned.
    Quest_manager_clip q{};
    q.talk_request_proc = Quests::request;
    q.talk_start_proc = Quests::talk_start;
    q.talk_check_proc = Quests::talk_check;
    CLIP(CLIP_QUEST_MANAGER) = &q;
    Quests::asked = 0;
    n->talk_request_proc(&n->actor, play());
    EXPECT_EQ(Quests::asked, 1);
    struct Case {
        // The talk start passes on the manager's answer. The end check gives 1 only when the
        // manager's check is 1; a check of 2 still means that the talk goes on.
        s32 start, check, init, end;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {1, 2, 1, 0}};
    for (const Case& c : cases) {
        Quests::start = c.start;
        Quests::check = c.check;
        EXPECT_EQ(n->talk_init_proc(&n->actor, play()), c.init);
        EXPECT_EQ(n->talk_end_check_proc(&n->actor, play()), c.end);
    }
}

}  // namespace
