// Who leaves the town: the planned leaver, the goodbye chain, the forced
// move-out of a full town, and the goodbye letters.
#include "villagers/m_npc_remove.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"
#include "villagers/m_npc_sick_types.h"
#include "records_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

f32 pick(s32 k, s32 n) { return (static_cast<f32>(k) + 0.5f) / static_cast<f32>(n); }

class MoveOut : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        Save_Set(remove_animal_no, 255);
        mNpc_InitRemoveHistory();
        mNpc_ClearAnimalPersonalID(&Save_Get(sick_animal).id);
        mNpc_FirstClearGoodbyMail();
        std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
    }
    // Villagers in slots 0..n-1 with the given looks.
    void town(std::initializer_list<u8> looks) {
        s32 i = 0;
        for (u8 l : looks) {
            villager(i, static_cast<u16>(0xE040 + i), "Towner").id.looks = l;
            i++;
        }
    }
    void fifteen() {
        // Looks 0, 1 and 2 appear three times each and looks 3, 4 and 5 twice, so no looks is
        // strictly the most common.
        town({0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 2});
        Save_Set(now_npc_max, 15);
    }
};

TEST_F(MoveOut, SixVillagersAlwaysPlanALeaverFiveNever) {
    for (f32 r : {0.0f, 0.3f, 0.7f, 0.99f}) {
        SetUp();
        town({0, 1, 2, 3, 4, 5});
        u8 no = 255;
        // Four equal draws keep r in force for up to four random choices inside the call.
        scripted_rand::Script draws({r, r, r, r});
        mNpc_SetRemoveAnimalNo(&no, Save_Get(animals), -1);
        EXPECT_LT(no, 6) << r;
        // Planned already: kept.
        mNpc_SetRemoveAnimalNo(&no, Save_Get(animals), -1);
        EXPECT_LT(no, 6);
    }
    SetUp();
    town({0, 1, 2, 3, 4});
    u8 no = 255;
    mNpc_SetRemoveAnimalNo(&no, Save_Get(animals), -1);
    EXPECT_EQ(no, 255);
}

// Class 1 keeps a letter but lacks the most common looks, class 2 has both, class 3 has the looks
// alone. Class 2 goes before 1 and 1 before 3; the draw picks within the winning class.
TEST_F(MoveOut, TheLetterAndLooksRuleRanksItsClasses) {
    Private_info& p = resident(0, "Anna  ", 0xF001);
    common_data.now_private = &p;
    // Looks 2 is the most common (three villagers).
    town({2, 2, 2, 0, 1, 5, 3});
    struct Case {
        std::vector<s32> letters;  // villagers keeping a letter from the player
        s32 expect;
    } cases[] = {
        {{}, 1},         // class 3: the looks-2 villagers 0-2, the middle one
        {{4}, 4},        // class 1 beats class 3
        {{4, 2}, 2},     // class 2 beats class 1
        {{0, 2, 5}, 2},  // class 2: villagers 0 and 2, the second
    };
    for (const Case& c : cases) {
        for (s32 i = 0; i < 7; i++) std::memset(&Save_Get(animals)[i].memory[0], 0, sizeof(Animal_memory));
        for (s32 v : c.letters) {
            Save_Get(animals)[v].memory[0].player = p.personal_id;
            Save_Get(animals)[v].memory[0].flags = 1;
        }
        // n is the size of the class that should win: three looks-2 villagers when there are no
        // letters, two (villagers 0 and 2) in the last case, otherwise one.
        const s32 n = c.letters.empty() ? 3 : (c.expect == 2 && c.letters.size() == 3 ? 2 : 1);
        // For n = 3 the draw is 0.5, and 0.5 * 3 = 1.5 takes index 1, the middle one. For n = 2 it
        // is 0.75, again index 1; for n = 1 it is 0.5, index 0.
        scripted_rand::Script draw({pick(n == 3 ? 1 : n - 1, n)});
        EXPECT_EQ(mNpc_DecideRemoveAnimalNo_letter_looks(Save_Get(animals), -1, -1), c.expect) << c.letters.size();
    }
}

TEST_F(MoveOut, TheMajoritySexAndTheSexRule) {
    // Looks 0, 1 and 5 count as sex 1 and looks 2, 3 and 4 as sex 0. A result of 2 means no
    // majority, by a tie or an empty town. {5, 5, 4, 4, 3} is two against three, so sex 0.
    struct Case {
        std::vector<u8> looks;
        s32 sex;
    } cases[] = {{{0, 1, 2}, 1}, {{2, 3, 5}, 0}, {{0, 2}, 2}, {{}, 2}, {{5, 5, 4, 4, 3}, 0}};
    for (const Case& c : cases) {
        SetUp();
        s32 i = 0;
        for (u8 l : c.looks) {
            villager(i, static_cast<u16>(0xE050 + i), "Sexed ").id.looks = l;
            i++;
        }
        EXPECT_EQ(mNpc_GetMinSex(), c.sex) << c.looks.size();
    }
    // Sex 1 is the majority (looks 0, 1, 5): the sex rule picks among sex 0.
    SetUp();
    // Sex 1 has villagers 0, 1, 2 and 4, sex 0 has 3 and 5. The draw of 0.75 over two candidates
    // takes the second, villager 5.
    town({0, 1, 5, 2, 0, 3});
    scripted_rand::Script draw({pick(1, 2)});
    EXPECT_EQ(mNpc_DecideRemoveAnimalNo_sex(Save_Get(animals), -1, -1), 5);
    SetUp();
    town({0, 2, 1, 3});
    EXPECT_EQ(mNpc_DecideRemoveAnimalNo_sex(Save_Get(animals), -1, -1), -1) << "a tie";
}

TEST_F(MoveOut, TheMostCommonLooksMustBeStrictlyMost) {
    // A result of 6, one past the valid looks 0..5, means that none leads. In {9, 9, 0, 3} the
    // out-of-range 9s still matter: if they were skipped, 0 and 3 would tie and the result would
    // be 6, not 0.
    struct Case {
        std::vector<u8> looks;
        s32 max;
    } cases[] = {{{1, 1, 2}, 1}, {{1, 1, 2, 2}, 6}, {{}, 6}, {{9, 9, 0, 3}, 0}, {{4}, 4}};
    for (const Case& c : cases) {
        SetUp();
        s32 i = 0;
        for (u8 l : c.looks) {
            villager(i, static_cast<u16>(0xE050 + i), "Looker").id.looks = l;
            i++;
        }
        EXPECT_EQ(mNpc_GetMaxLooks(Save_Get(animals)), c.max) << c.looks.size();
    }
}

TEST_F(MoveOut, TheSickVillagerIsNeverChosen) {
    // Villagers 0 and 1 share the most common looks. With villager 1 left out as sick, villager 0
    // is the one candidate, whichever end of the range the draw takes.
    town({2, 2, 0, 1, 3, 4});
    Save_Get(sick_animal).id = Save_Get(animals)[1].id;
    Save_Get(sick_animal).level = 5;  // healed, but still named
    for (f32 r : {0.0f, 0.99f}) {
        u8 no = 255;
        scripted_rand::Script draws({r, r, r});
        mNpc_SetRemoveAnimalNo(&no, Save_Get(animals), -1);
        EXPECT_EQ(no, 0) << "the other looks-2 villager";
        scripted_rand::Script more({r, r, r});
        EXPECT_NE(mNpc_GetGoodbyAnimalIdx(-1), 1);
    }
}

TEST_F(MoveOut, RemotenessNeedsOneVillagerStrictlyLongestUnspoken) {
    Private_info& p = resident(0, "Anna  ", 0xF001);
    common_data.now_private = &p;
    town({0, 1, 2, 3, 4, 5});
    // An hour of 255 leaves the talk time filled with 0xFF, as a time that was never set, while
    // the memory still names the player. Such a villager does not count as the longest unspoken.
    auto talk = [&](s32 i, u8 hour) {
        Animal_memory& m = Save_Get(animals)[i].memory[0];
        m.player = p.personal_id;
        std::memset(&m.last_talk, 0xFF, sizeof m.last_talk);
        if (hour != 255) m.last_talk = {0, 0, hour, 20, 4, 5, 2004};
    };
    talk(0, 9);
    talk(1, 11);
    talk(2, 255);
    EXPECT_EQ(mNpc_GetRemotenessAnimalIdx(Save_Get(animals), -1, -1), 0);
    talk(1, 9);
    EXPECT_EQ(mNpc_GetRemotenessAnimalIdx(Save_Get(animals), -1, -1), -1) << "a shared longest time";
    // Passing 1 leaves villager 1 out, which settles the tie at 9:00 in favour of villager 0.
    EXPECT_EQ(mNpc_GetRemotenessAnimalIdx(Save_Get(animals), 1, -1), 0);
    common_data.now_private = nullptr;
    EXPECT_EQ(mNpc_GetRemotenessAnimalIdx(Save_Get(animals), -1, -1), -1);
}

TEST_F(MoveOut, TheLeastLikedWinsAndTiesAreDrawn) {
    town({0, 1, 2, 3, 4, 5});
    const Personal_id someone = pid("Bob   ", "Ivra  ", 0xF002, 0x3042);
    Save_Get(animals)[3].memory[0].player = someone;
    Save_Get(animals)[3].memory[0].friendship = -5;
    EXPECT_EQ(mNpc_GetTotalFriendshipMinAnimal(Save_Get(animals), -1, -1), 3);
    // The dislike sits in the third memory here, so the score cannot come from the first one
    // alone. Villagers 3 and 4 now tie at -5, and 0.75 over two takes the second.
    Save_Get(animals)[4].memory[2].player = someone;
    Save_Get(animals)[4].memory[2].friendship = -5;
    scripted_rand::Script draw({pick(1, 2)});
    EXPECT_EQ(mNpc_GetTotalFriendshipMinAnimal(Save_Get(animals), -1, -1), 4);
}

TEST_F(MoveOut, AFullTownLosesOneVillagerAfterTenWholeDays) {
    Private_info& p = resident(0, "Anna  ", 0xF001);
    resident(2, "Cleo  ", 0xF003);
    Save_Get(homes)[mHS_get_arrange_idx(0)].personal_id = p.personal_id;
    fifteen();
    // Looks 0 (villagers 0-2) share the most with looks 1 and 2: the least
    // liked villager, 7, leaves.
    Save_Get(animals)[7].memory[0].player = p.personal_id;
    Save_Get(animals)[7].memory[0].friendship = -20;
    // The unset talk time gives the remoteness rule nothing to compare, so the low friendship is
    // what singles out villager 7.
    std::memset(&Save_Get(animals)[7].memory[0].last_talk, 0xFF, sizeof(lbRTC_time));
    mNpc_BuildHouseBeforeFieldct(Save_Get(animals)[7].id.npc_id, 2, 2, 6, 6);
    Animal_info& leaver = Save_Get(animals)[7];
    // Home blocks count one higher than the field blocks used to build the house, and the stored
    // unit lies one z further: block 3, 3 and unit 6, 7 belong to the house at fg[12][102].
    leaver.home_block_x = 3;
    leaver.home_block_z = 3;
    leaver.home_ut_x = 6;
    leaver.home_ut_z = 7;
    const u16 id = leaver.id.npc_id;

    struct Case {
        s32 days;
        bool leaves;
    } cases[] = {{9, false}, {10, true}};
    for (const Case& c : cases) {
        Save_Get(remove_history) = {2004, 5, 20};
        // The clock starts at 23:00 on the day of the last move. Nine added days give the 29th,
        // still too early; ten give the 30th. The nine-day case has to run first, because the
        // other one empties slot 7.
        common_data.time.now_time = {0, 0, 23, 20, 4, 5, 2004};
        for (s32 d = 0; d < c.days; d++) lbRTC_Add_DD(&common_data.time.now_time, 1);
        mNpc_ForceRemove();
        EXPECT_EQ(Save_Get(animals)[7].id.npc_id == id, !c.leaves) << c.days << " days";
    }
    EXPECT_EQ(Save_Get(now_npc_max), 14);
    EXPECT_EQ(Save_Get(remove_history).day, 30);
    EXPECT_GE(Save_Get(fg)[2 * 5 + 2][6 * 16 + 6], 0x5810) << "the house is torn down";
    // The letter reached the resident with a house; the other waits for one.
    const Mail* box = Save_Get(homes)[mHS_get_arrange_idx(0)].mailbox;
    EXPECT_EQ(mMl_chk_mail_free_space(box, MAIL_BOX_NUM), 1);
    // Each bit is a resident still waiting for the letter. Bit 0 went with the delivery, bit 2
    // stays.
    EXPECT_EQ(mNpc_GetGoodbyMailP()->player_bits, 1 << 2);
    EXPECT_EQ(mNpc_GetGoodbyMailP()->villager.npc_id, id);

    // Fourteen villagers, or no move date: nothing more.
    lbRTC_Add_DD(&common_data.time.now_time, 30);
    mNpc_ForceRemove();
    EXPECT_EQ(mNpc_GetAnimalNum(), 14);
    villager(7, 0xE0A0, "Back  ");
    mNpc_InitRemoveHistory();
    mNpc_ForceRemove();
    EXPECT_EQ(mNpc_GetAnimalNum(), 15);
}

TEST_F(MoveOut, ALetterThatFindsNoRoomWaitsForALaterTry) {
    Private_info& p = resident(0, "Anna  ", 0xF001);
    Home_info& home = Save_Get(homes)[mHS_get_arrange_idx(0)];
    home.personal_id = p.personal_id;
    for (Mail& m : home.mailbox) m.type = 0;  // every slot used
    town({0, 1, 2, 3, 4, 5});
    mPO_post_office_init();
    // This sum shuts the post office too, so the letter cannot be parked there; keep_mail_sum
    // staying at 0 confirms it.
    Save_Get(post_office).other_mail_sum = 5;
    mNpc_SetGoodbyAnimalMail(&Save_Get(animals)[2]);
    EXPECT_EQ(mNpc_GetGoodbyMailP()->player_bits, 1) << "no room anywhere: the letter waits";
    EXPECT_EQ(Save_Get(post_office).keep_mail_sum, 0);
    home.mailbox[6].type = mMl_TYPE_FREE;
    mNpc_SendRegisteredGoodbyMail();
    EXPECT_NE(home.mailbox[6].type, mMl_TYPE_FREE) << "the next try finds the free slot";
    EXPECT_TRUE(mNpc_CheckFreeAnimalPersonalID(&mNpc_GetGoodbyMailP()->villager)) << "all delivered";
    // A leaver whose looks byte is out of range gets no letter.
    Save_Get(animals)[3].id.looks = 6;
    for (Mail& m : home.mailbox) m.type = mMl_TYPE_FREE;
    mNpc_SetGoodbyAnimalMail(&Save_Get(animals)[3]);
    EXPECT_EQ(mNpc_GetGoodbyMailP()->player_bits, 1);
    EXPECT_EQ(mMl_chk_mail_free_space(home.mailbox, MAIL_BOX_NUM), 0);
    // A new registration replaces the pending letter.
    mNpc_SetGoodbyAnimalMail(&Save_Get(animals)[4]);
    mNpc_SendRegisteredGoodbyMail();
    EXPECT_TRUE(mNpc_CheckFreeAnimalPersonalID(&mNpc_GetGoodbyMailP()->villager));
    // The first free slot being 1 means that one letter came: villager 3's entry was overwritten,
    // not sent along with villager 4's.
    EXPECT_EQ(mMl_chk_mail_free_space(home.mailbox, MAIL_BOX_NUM), 1);
}

}  // namespace
