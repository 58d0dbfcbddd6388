// Friendship bounds, memory recycling, best friends, and relation points and
// levels between villagers.
#include "records_fixture.h"

#include "villagers/m_npc_friendship.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

// Noon on a day of May 2004. Only the day differs between two such times, so it alone decides
// which talk is older.
lbRTC_time day(u8 d) { return lbRTC_time{0, 0, 12, d, 0, 5, 2004}; }

}  // namespace

using Friendship = RecordsTest;

// The sum is limited after it is formed in a wider type: 120 + 10 = 130 becomes 127, and -128 +
// 255 reaches 127 exactly. A limited result still reports 1; only a missing memory gives 0.
TEST_F(Friendship, FriendshipStaysWithinASignedByte) {
    const struct {
        s8 start;
        s32 delta;
        s8 result;
    } cases[] = {{120, 10, 127}, {-125, -10, -128}, {0, 300, 127}, {5, -3, 2}, {-128, 255, 127}};
    for (const auto& c : cases) {
        Animal_memory m = {};
        m.friendship = c.start;
        EXPECT_EQ(mNpc_AddFriendship(&m, c.delta), 1);
        EXPECT_EQ(m.friendship, c.result) << int(c.start) << " + " << c.delta;
    }
    EXPECT_EQ(mNpc_AddFriendship(nullptr, 1), 0);

    Animal_info& ann = villager(4, 0xE004, "Ann   ");
    const Personal_id alice = resident(0, "Alice ", 0xF001).personal_id;
    common_data.now_private = &Save_Get(private_info)[0];
    // Adding points never creates a memory. The call after this one does, starting it at 1, so the
    // later additions of 5 and 4 end at 10.
    EXPECT_EQ(mNpc_AddFriendshipNowPlayer(&ann.id, 5), 0) << "no memory of the player";
    mNpc_SetAnimalPersonalID2Memory(&ann.id);
    EXPECT_EQ(ann.memory[0].friendship, 1);
    EXPECT_EQ(ann.memory[0].last_talk.year, 0xFFFF) << "the talk time stays cleared";
    EXPECT_EQ(mNpc_AddFriendshipNowPlayer(&ann.id, 5), 1);
    EXPECT_EQ(mNpc_AddFriendshipPlayer(&alice, 0xE004, 4), 1);
    EXPECT_EQ(ann.memory[0].friendship, 10);
    // The same player with an id that belongs to no villager here changes nothing.
    EXPECT_EQ(mNpc_AddFriendshipPlayer(&alice, 0xD004, 4), 0);
    // The tune and the date are changed before the talk is recorded, since the memory stores both
    // with the town's id. The fixture's day 20 becomes 21.
    Save_Set(town_tune, 0x1234);
    lbRTC_Add_DD(&common_data.time.now_time, 1);
    mNpc_SetAnimalLastTalk(&ann);
    EXPECT_EQ(ann.memory[0].last_talk.day, 21);
    EXPECT_EQ(ann.memory[0].talk_land_id, 0x3042);
    EXPECT_EQ(ann.memory[0].talk_land_tune, 0x1234u);
    EXPECT_EQ(mNpc_GetFriendAnimalNum(&alice), 1);
    EXPECT_EQ(mNpc_CheckFriendAllAnimal(&alice), 1);
}

// In the first row slot 2 goes although its 90 points are the highest, because the other six hold
// a letter. In the second row slots 3 and 5 share the lowest value 10, and the talk of day 5 is
// older than that of day 6.
TEST_F(Friendship, RecyclingTakesNoLetterThenLowestThenOldest) {
    struct Memory {
        u8 flags;
        s8 friendship;
        u8 day;
    };
    struct Case {
        const char* what;
        Memory m[7];
        s32 slot;
    } cases[] = {
        {"the only one without a kept letter", {{1, 0, 1}, {1, 0, 1}, {0, 90, 9}, {1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, 2},
        {"the lowest friendship", {{0, 30, 1}, {0, 20, 1}, {0, 40, 1}, {0, 10, 5}, {0, 50, 1}, {0, 10, 6}, {0, 60, 1}}, 3},
        {"the oldest talk among equals", {{0, 30, 4}, {0, 30, 3}, {0, 30, 2}, {0, 30, 5}, {0, 30, 6}, {0, 30, 7}, {0, 30, 8}}, 2},
    };
    const Animal_personal_id ann = anm(0xE004, "Ann   ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animal_memory m[7];
        mNpc_ClearAnimalMemory(m, 7);
        for (int i = 0; i < 7; i++) {
            // The remembered players come from another town, so the rules for residents and former
            // residents of this town do not take part in the choice.
            m[i].player = pid("Far   ", "Other ", static_cast<u16>(0xF000 + i), 0x3001);
            m[i].flags = c.m[i].flags;
            m[i].friendship = c.m[i].friendship;
            m[i].last_talk = day(c.m[i].day);
        }
        // The call clears the memory it picks, so each case fills a new array.
        EXPECT_EQ(mNpc_ForceGetFreeAnimalMemoryIdx(&ann, m, 7), c.slot);
        EXPECT_EQ(mNpc_CheckFreeAnimalMemory(&m[c.slot]), 1) << "cleared for the new player";
    }

    // All memories are of this town's residents: slot 0.
    Animal_memory m[7];
    mNpc_ClearAnimalMemory(m, 7);
    for (int i = 0; i < 4; i++) resident(i, "Res   ", static_cast<u16>(0xF010 + i));
    // Seven memories share the four residents, which leaves no outsider to recycle. Slot 0 is then
    // given up even with 100 points, the most in the array.
    for (int i = 0; i < 7; i++) m[i].player = Save_Get(private_info)[i % 4].personal_id;
    m[0].friendship = 100;
    EXPECT_EQ(mNpc_ForceGetFreeAnimalMemoryIdx(&ann, m, 7), 0);
    EXPECT_EQ(m[0].friendship, 0);
    // A former resident of this town goes before slot 0.
    m[0].player = Save_Get(private_info)[0].personal_id;
    // This player carries the town's id but matches none of its four residents, and that makes it
    // a former one. Slot 0 had to be filled again first, as the call above left it free.
    m[5].player = pid("Gone  ", "Ivra  ", 0xF099, 0x3042);
    EXPECT_EQ(mNpc_GetOldPlayerAnimalMemoryIdx(m, 7), 5);
    EXPECT_EQ(mNpc_ForceGetFreeAnimalMemoryIdx(&ann, m, 7), 5);
}

// Memories 1 and 2 have the same player id 0xF099 and differ in name and town. Only the one from
// this town is forgotten; a visitor from elsewhere stays remembered.
TEST_F(Friendship, RenewalForgetsFormerResidentsOnly) {
    resident(1, "Bob   ", 0xF002);
    Animal_info& ann = villager(0, 0xE001, "Ann   ");
    ann.memory[0].player = Save_Get(private_info)[1].personal_id;
    ann.memory[1].player = pid("Gone  ", "Ivra  ", 0xF099, 0x3042);
    ann.memory[2].player = pid("Far   ", "Other ", 0xF099, 0x3001);
    mNpc_RenewalAnimalMemory();
    EXPECT_EQ(mNpc_CheckFreeAnimalMemory(&ann.memory[0]), 0);
    EXPECT_EQ(mNpc_CheckFreeAnimalMemory(&ann.memory[1]), 1);
    EXPECT_EQ(mNpc_CheckFreeAnimalMemory(&ann.memory[2]), 0);
}

// The highest-friendship search and the best-friend search settle ties differently. With equal
// points the first takes the later slot; the second needs at least 80 points and prefers a kept
// letter, then the earlier talk.
TEST_F(Friendship, BestFriendAndHighestFriendship) {
    Animal_info& ann = villager(0, 0xE001, "Ann   ");
    const Personal_id alice = resident(0, "Alice ", 0xF001).personal_id;
    Private_info& bob = resident(1, "Bob   ", 0xF002);
    // This lets the search by sex at the end return Bob's slot 1, although the best friend is then
    // Alice's slot 0.
    bob.sex = 1;
    for (int i = 0; i < 3; i++) ann.memory[i].friendship = -5;
    ann.memory[0].player = alice;
    ann.memory[1].player = bob.personal_id;
    EXPECT_EQ(mNpc_GetHighestFriendshipIdx(ann.memory, 7), -1) << "every friendship is negative";
    EXPECT_EQ(mNpc_CheckFriendship(&alice, &ann), -1);

    ann.memory[0].friendship = 79;
    ann.memory[1].friendship = 79;
    ann.memory[0].last_talk = day(5);
    ann.memory[1].last_talk = day(3);
    EXPECT_EQ(mNpc_GetHighestFriendshipIdx(ann.memory, 7), 1) << "a later slot wins a tie";
    EXPECT_EQ(mNpc_GetAnimalMemoryBestFriend(ann.memory, 7), -1) << "79 is not enough";
    ann.memory[0].friendship = 80;
    ann.memory[1].friendship = 80;
    EXPECT_EQ(mNpc_GetAnimalMemoryBestFriend(ann.memory, 7), 1) << "the earlier talk";
    ann.memory[0].flags = 1;
    EXPECT_EQ(mNpc_GetAnimalMemoryBestFriend(ann.memory, 7), 0) << "the one with a kept letter";
    EXPECT_EQ(mNpc_GetAnimalMemoryFriend_Land_Sex(ann.memory, 7, 1), 1);
    // Both players have 80 points, yet only Bob passes. That agrees with the tie rule of the
    // highest-friendship search; the letter that makes Alice best friend does not help her here.
    EXPECT_EQ(mNpc_CheckFriendship(&bob.personal_id, &ann), 1);
    EXPECT_EQ(mNpc_CheckFriendship(&alice, &ann), -1);
}

// relations is indexed by the other villager's slot, so Ann in slot 2 and Ben in slot 7 hold each
// other's points at [7] and [2]. A change goes to both sides and stops at 120 and -120: 100 + 50
// gives 120.
TEST_F(Friendship, RelationPointsLevelsAndTheNextLevel) {
    Animal_info& a = villager(2, 0xE001, "Ann   ");
    Animal_info& b = villager(7, 0xE002, "Ben   ");
    villager(9, 0xE003, "Cat   ");
    a.relations[7] = 100;
    b.relations[2] = 100;
    EXPECT_EQ(mNpc_AddRelationPoint_id(&a.id, &b.id, 50), 1);
    EXPECT_EQ(a.relations[7], 120);
    EXPECT_EQ(b.relations[2], 120);
    EXPECT_EQ(mNpc_AddRelationPoint(&a, &b, -300), 1);
    EXPECT_EQ(b.relations[2], -120);
    EXPECT_EQ(mNpc_AddRelationPoint_id(&a.id, &a.id, 5), 0) << "the same slot";
    const Animal_personal_id stranger = anm(0xE0AA, "Zed   ");
    EXPECT_EQ(mNpc_AddRelationPoint_id(&a.id, &stranger, 5), 0);

    // Without parameter records the matching points are 0: the score is 2.5 x points.
    const struct {
        // Level 1 starts at a score of 270, level 2 at 50 and level 3 at -60: 108 points score
        // 270, while 107 score 267.5. The last column is the points still needed: 107 counts as
        // 267, three short of 270, and 3 / 2.5 rounds up to 2. On level 1 the goal is 400.
        s8 points;
        s32 level, next;
    } levels[] = {{120, 1, 40}, {108, 1, 52}, {107, 2, 2}, {20, 2, 88}, {19, 3, 2}, {-24, 3, 44}, {-25, 4, 1}, {-120, 4, 96}};
    for (const auto& l : levels) {
        SCOPED_TRACE(int(l.points));
        a.relations[7] = l.points;
        EXPECT_EQ(mNpc_GetRelation(&a.id, &b.id), l.level);
        EXPECT_EQ(mNpc_GetNextRelationPoint(&a.id, &b.id), l.next);
    }
    // A villager who does not live here, or a null one, gets the middle level 2 and not an error
    // value.
    EXPECT_EQ(mNpc_GetRelation(&a.id, &stranger), 2);
    EXPECT_EQ(mNpc_GetRelationAnimal(nullptr, &b.id), 2);
    EXPECT_EQ(mNpc_GetNextRelationPoint(&a.id, &a.id), 0);

    // Ben and Cat are both at level 4 with Ann: the draw picks among them.
    b.relations[2] = -120;
    Save_Get(animals)[9].relations[2] = -100;
    {
        // With slots 7 and 9 as candidates, 0.75 * 2 = 1.5 picks the second, slot 9. One draw must
        // do.
        scripted_rand::Script script{0.75f};
        EXPECT_EQ(mNpc_GetAnimal_relation(&a, 4), 9);
        EXPECT_EQ(script.draws(), 1);
    }
    EXPECT_EQ(mNpc_GetAnimal_relation(&a, 0), -1);
    // Ann's own entry equals the 50 asked for, so a search that did not skip it would return 2.
    a.relations[2] = 50;  // its own slot never counts
    a.relations[7] = 10;
    a.relations[9] = 10;
    EXPECT_EQ(mNpc_GetAnimal_relation_point(&a, 50), 9) << "the later slot wins a tie";
    // Clears the points in both directions, those others hold for slot 9 and those slot 9 holds
    // for them.
    mNpc_ClearRelationPointOthers(9);
    EXPECT_EQ(a.relations[9], 0);
    EXPECT_EQ(Save_Get(animals)[9].relations[2], 0);
}
