// Quest records following their items through the pockets and the
// inventory hand.
#include "records_fixture.h"

#include "villagers/m_quest_items.h"
#include "player_records/m_private_types.h"

namespace {

// Runs each test as resident 0 with a cleared hand record, so nothing stays grabbed from an
// earlier test.
class QuestItems : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        me_ = &Save_Get(private_info)[0];
        common_data.now_private = me_;
        mQst_ClearGrabItemInfo();
    }
    // Record number and pocket number are the same slot, a pairing that a later move has to
    // restore.
    Quest_delivery& delivery(s32 slot, u8 kind, u8 progress, u16 item) {
        Quest_delivery& d = me_->delivery[slot];
        mQst_set_type(&d.info, mQst_TYPE_DELIVERY);
        mQst_set_kind(&d.info, kind);
        mQst_set_progress(&d.info, progress);
        d.item = item;
        me_->pockets[slot] = item;
        me_->pocket_cond[slot] = 2;
        return d;
    }
    // The inventory moves the item in slot from onto slot to.
    void move(s32 from, s32 to) {
        // The order is grab, put, menu end, and the hand carries the record in between. On an
        // occupied slot a second put sends the displaced item back: move(2, 5) puts 0x2402 on 5,
        // then 0x2405 on 2. pocket_cond is not moved along.
        const u16 item = me_->pockets[from];
        mQst_CheckGrabItem(item, from);
        me_->pockets[from] = 0;
        mQst_CheckPutItem(item, to);
        const u16 was = me_->pockets[to];
        me_->pockets[to] = item;
        if (was != 0) {
            mQst_CheckPutItem(was, from);
            me_->pockets[from] = was;
        }
        mQst_PutItem_menu_end();
    }
    Private_info* me_ = nullptr;
};

}  // namespace

TEST_F(QuestItems, DeliveryRecordsFollowTheirItems) {
    delivery(3, 1, 2, 0x2401);
    move(3, 7);
    EXPECT_EQ(mQst_GetDeliveryIdxbyItemIdx(7), 7);
    EXPECT_EQ(me_->delivery[7].item, 0x2401);
    EXPECT_EQ(mQst_GetDeliveryIdxbyItemIdx(3), -1) << "record 3 is left free";

    delivery(2, 0, 2, 0x2402);
    delivery(5, 3, 1, 0x2405);
    // Both slots hold a record, so neither may overwrite the other; kind 3 has to travel with
    // 0x2405 to record 2.
    move(2, 5);
    EXPECT_EQ(me_->delivery[5].item, 0x2402);
    EXPECT_EQ(me_->delivery[2].item, 0x2405);
    EXPECT_EQ(mQst_kind(&me_->delivery[2].info), 3);
    EXPECT_EQ(mQst_CheckFreeQuest(&mQst_GetGrabItemInfo()->delivery.info), 1) << "nothing left in the hand";
}

TEST_F(QuestItems, ErrandPocketFollowsItsItem) {
    Quest_errand& e = me_->errand[1];
    mQst_set_type(&e.info, mQst_TYPE_ERRAND);
    e.item = 0x1010;
    // An errand stores its pocket number instead of sitting at that index, so the move turns 4
    // into 9 while the record stays number 1.
    mQst_set_errand_pocket(&e, 4);
    me_->pockets[4] = 0x1010;
    me_->pocket_cond[4] = 2;
    EXPECT_EQ(mQst_GetErrandIdxbyItemIdx(4), 1);
    move(4, 9);
    EXPECT_EQ(mQst_errand_pocket(&e), 9);
    me_->pocket_cond[9] = 2;
    EXPECT_EQ(mQst_GetErrandIdxbyItemIdx(9), 1);
    EXPECT_EQ(mQst_ClearQuestbyPossessionIdx(9), 1);
    EXPECT_EQ(mQst_CheckFreeQuest(&e.info), 1);
    EXPECT_EQ(mQst_errand_pocket(&e), -1);
}

TEST_F(QuestItems, LostItemQuestIsNeverPutIntoAFreeRecord) {
    Quest_delivery lost;
    mQst_ClearDelivery(&lost, 1);
    mQst_set_type(&lost.info, mQst_TYPE_DELIVERY);
    mQst_set_kind(&lost.info, 4);
    ASSERT_EQ(lost.info.type_kind, 0x10);
    mQst_SetDeliveryFreePos(&lost, me_->delivery, mPr_DELIVERY_NUM);
    for (const Quest_delivery& d : me_->delivery) EXPECT_EQ(mQst_CheckFreeQuest(&d.info), 1);
    // Only the kind changes, which shows that kind 4 caused the refusal: the same call now fills
    // record 0.
    mQst_set_kind(&lost.info, 3);
    mQst_SetDeliveryFreePos(&lost, me_->delivery, mPr_DELIVERY_NUM);
    EXPECT_EQ(mQst_kind(&me_->delivery[0].info), 3);
}

TEST_F(QuestItems, LimitsAndVillagersOfASlot) {
    Animal_info& ann = villager(1, 0xE001, "Ann   ");
    Quest_delivery& d = delivery(6, 0, 2, 0x2410);
    d.target = ann.id;
    d.client = anm(0xE0AA, "Gone  ");
    mQst_set_use_limit(&d.info, 1);
    d.info.limit = common_data.time.now_time;
    // The limit becomes yesterday, so a result of 0 below means the limit was not tested.
    lbRTC_Sub_DD(&d.info.limit, 1);
    EXPECT_EQ(mQst_CheckLimitbyPossessionIdx(6), 1);
    mQst_set_progress(&d.info, 1);
    EXPECT_EQ(mQst_CheckLimitbyPossessionIdx(6), 0) << "kinds 0-2 are tested only at progress 2";
    // Ann lives in town and the client does not, so a 1 can only come from looking up the target.
    EXPECT_EQ(mQst_CheckNpcExistbyItemIdx(6, 0), 0);
    mQst_set_progress(&d.info, 2);
    EXPECT_EQ(mQst_CheckNpcExistbyItemIdx(6, 0), 1);
    EXPECT_EQ(mQst_CheckNpcExistbyItemIdx(6, 1), 0);
    u8 a[6], b[6];
    ASSERT_EQ(mQst_GetToFromName(a, b, 6), 1);
    EXPECT_EQ(std::memcmp(a, "Ann   ", 6), 0);
    EXPECT_EQ(mQst_GetToFromName(a, b, 15), 0);
    EXPECT_EQ(mQst_CheckLimitbyPossessionIdx(-1), 0);

    // Weeds and flowers of a saved block; blocks outside 1-5, 1-6 count 0.
    u16* grid = Save_Get(fg)[(2 - 1) * 5 + (3 - 1)];
    grid[0] = 0x0008;
    grid[1] = 0x0009;
    grid[2] = 0x000A;
    grid[3] = 0x0845;
    grid[4] = 0x083C;
    EXPECT_EQ(mQst_GetGrassNum(3, 2), 3);
    EXPECT_EQ(mQst_GetFlowerNum(3, 2), 1);
    // Both 0x0845 and 0x083C count here, but just one of them as a flower. The 251 below is 256
    // units less the five filled.
    EXPECT_EQ(mQst_GetFlowerSeedNum(3, 2), 2);
    EXPECT_EQ(mQst_GetNullNoNum(3, 2), 251);
    // Unchecked, the index formula above would turn (6, 2) into 10, a block of the next row, and
    // (3, 0) into -3.
    EXPECT_EQ(mQst_GetGrassNum(6, 2), 0);
    EXPECT_EQ(mQst_GetGrassNum(3, 0), 0);
}
