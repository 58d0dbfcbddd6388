// The room's cockroaches on its first frame and the owner's surprise.
#include "room_fixture.h"
#include "field/m_cockroach.h"
#include "player_records/m_home_info_types.h"

using namespace room_test;

namespace {

// The tests compare the cockroach actors in the room's list with two counters: those visible and
// those still held in the room's family count. Making one moves it from the family count to the
// visible count, and leaving the room moves the visible ones back, so 5 becomes 2 and 3, then 5
// again. The actor profile has to be registered before anything is made, since a refused actor
// must leave both counters alone. Some tests run the first frame, while others call the spawning
// and crushing functions directly.
class RoomGoki : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        // Five exceeds the three that may be visible, so a remainder is left to check after the
        // first frame.
        common_data.save.save.homes[0].goki[8] = 5;
        common_data.goki_visible = 0;
        // The counts are the owner's: player 0 lives in house 0, whatever
        // an earlier test of the process arranged.
        common_data.save.save.house_arrange = 0;
    }
    // Counts the actors themselves rather than a counter, so a counter that moves without an actor
    // shows up as a mismatch.
    s32 cockroaches() {
        s32 n = 0;
        for (Actor* a = info()->list[ACTOR_PART_BG].head; a != nullptr; a = a->next) n += a->id == 135 ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(RoomGoki, ARefusedCockroachChangesNoCount) {
    actor_dlftbls[135].profile = nullptr;  // the actor list refuses the kind
    player(220.0f, 220.0f);
    make_room();
    frame();
    EXPECT_EQ(cockroaches(), 0);
    EXPECT_EQ(mCkRh_GetCanLookGokiCount(), 0);
    EXPECT_EQ(mCkRh_NowSceneGokiFamilyCount(), 5);
    EXPECT_EQ(room_actor_->surprise, 0);
    EXPECT_EQ(common_data.goki_room_pending, 0);
}

TEST_F(RoomGoki, ThreeAppearAndTheOwnerIsSurprisedOnce) {
    add_profile(135, ACTOR_PART_BG, 0);
    player(220.0f, 220.0f);
    make_room();
    frame();
    EXPECT_EQ(cockroaches(), 3);
    EXPECT_EQ(mCkRh_GetCanLookGokiCount(), 3);
    EXPECT_EQ(mCkRh_NowSceneGokiFamilyCount(), 2);
    EXPECT_EQ(room_actor_->surprise, 1);
    EXPECT_EQ(room_actor_->surprise_kind, -32768);
    EXPECT_EQ(common_data.goki_room_pending, 1);
    frame();
    EXPECT_EQ(cockroaches(), 3) << "only on the first frame";
    // The visible ones go back into the room's count when it is left.
    destroy_room();
    EXPECT_EQ(mCkRh_NowSceneGokiFamilyCount(), 5);
}

TEST_F(RoomGoki, TheUpperFloorNeverMakesTheFirstAndVisitorsAreNotSurprised) {
    add_profile(135, ACTOR_PART_BG, 0);
    common_data.save.save.scene_no = 41;
    common_data.save.save.homes[0].room[1] = *room_;
    // The field's item pointer must follow the scene to room[1], or the room would read its items
    // from the ground floor's layer.
    field_->block_info(0, 0).fg_top = common_data.save.save.homes[0].room[1].layer[0].items;
    common_data.field_type = 3;
    player(220.0f, 220.0f);
    make_room();
    frame();
    EXPECT_EQ(cockroaches(), 2);
    EXPECT_EQ(room_actor_->surprise, 0);
    EXPECT_EQ(common_data.goki_room_pending, 0);
}

TEST_F(RoomGoki, RandomSpawnsOnlyOnFreeUnitsOfTheScenesSquare) {
    add_profile(135, ACTOR_PART_BG, 0);
    common_data.save.save.scene_no = 20;  // a square of 4 x 4
    for (s32 z = 1; z <= 4; z++)
        for (s32 x = 1; x <= 4; x++)
            if (!(x == 3 && z == 4)) cell(0, x, z) = 0xFFFE;
    make_room();
    EXPECT_EQ(aMR_RandomMakeIndoorGoki(0, play()), 1);
    Actor* g = info()->list[ACTOR_PART_BG].head;
    while (g != nullptr && g->id != 135) g = g->next;
    ASSERT_NE(g, nullptr);
    // Units are 40 wide and the spawn is at the centre: 3 * 40 + 20 = 140 and 4 * 40 + 20 = 180.
    EXPECT_EQ(g->world.position.x, 140.0f);
    EXPECT_EQ(g->world.position.z, 180.0f);
    cell(0, 3, 4) = item_of(ONE);
    EXPECT_EQ(aMR_RandomMakeIndoorGoki(0, play()), 0);
    common_data.save.save.scene_no = 19;
    // The unit is freed again, so this refusal comes from the scene and not from a lack of space.
    cell(0, 3, 4) = 0;
    EXPECT_EQ(aMR_RandomMakeIndoorGoki(0, play()), 0);
}

TEST_F(RoomGoki, APushedPieceCrushesCockroachesUnderIt) {
    add_profile(135, ACTOR_PART_BG, 0);
    put(ONE, 5, 5);
    make_room();
    frame();
    // Unit 5 spans 200 to 240 on both axes, so (225, 210) is under the piece, while x = 265 falls
    // in unit 6.
    const xyz_t under = {225.0f, 0.0f, 210.0f};
    const xyz_t beside = {265.0f, 0.0f, 210.0f};
    ASSERT_EQ(aMR_MakeIndoorGoki(&under, 0, 0, play()), 1);
    ASSERT_EQ(aMR_MakeIndoorGoki(&beside, 0, 0, play()), 1);
    aMR_CheckFtrAndGoki(room_actor_, rec(0), play());
    s32 crushed = 0;
    for (Actor* a = info()->list[ACTOR_PART_BG].head; a != nullptr; a = a->next)
        if (a->id == 135) crushed += a->arg == 2 ? 1 : 0;
    EXPECT_EQ(crushed, 1);
    EXPECT_EQ(aMR_CheckDannaKill(&under), 1);
    EXPECT_EQ(aMR_CheckDannaKill(&beside), 0);
}

TEST_F(RoomGoki, AVanishedPieceMayLeaveACockroach) {
    add_profile(135, ACTOR_PART_BG, 0);
    make_room();
    // Two are declared visible without any actors, so one more reaches the limit of three while
    // the list holds a single cockroach.
    common_data.goki_visible = 2;
    const xyz_t at = {220.0f, 0.0f, 220.0f};
    EXPECT_EQ(aMR_MakeGokiburi(&at, play(), 0), 1);
    EXPECT_EQ(mCkRh_GetCanLookGokiCount(), 3);
    EXPECT_EQ(mCkRh_NowSceneGokiFamilyCount(), 4);
    EXPECT_EQ(aMR_MakeGokiburi(&at, play(), 0), 0) << "three are out";
    EXPECT_EQ(cockroaches(), 1);
}
