// The lost-item quest in town: where the item is placed (away from the
// player, on free ground), and how picking it up, the police box, a save and
// the next start of play move the quest on. Also the letter contest's reward
// and reply letter.
#include "records_fixture.h"
#include "field_builder.h"

#include "villagers/m_quest_contest.h"
#include "villagers/m_quest_lost.h"
#include "player_records/m_shop.h"

#include <algorithm>
#include <memory>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using terrain_test::FieldBuilder;
using terrain_test::flat;

namespace {

// The value that (int)(fqrand() * n) turns into k.
f32 pick(s32 k, s32 n) { return (static_cast<f32>(k) + 0.5f) / static_cast<f32>(n); }

u32 attr_where(bool placeable) {
    for (u32 a = 0; a < 64; a++)
        if ((mCoBG_CheckPlace_OrgAttr(a) != 0) == placeable) return a;
    return 0;
}

class LostItem : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        me = &resident(0, "Alice ", 0xF001);
        me->in_town = 1;
        common_data.now_private = me;
        ann = &villager(0, 0xE001, "Ann   ");
        std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
    }
    // A town field on which no unit takes an item, but those the test opens.
    FieldBuilder& town() {
        field.reset();  // the old field's end clears the current field
        field = std::make_unique<FieldBuilder>(mFI_TOWN_BLOCKS_X, mFI_TOWN_BLOCKS_Z, flat(attr_where(false), 0));
        return *field;
    }
    void open_unit(s32 bx, s32 bz, s32 ux, s32 uz) { field->set(16 * bx + ux, 16 * bz + uz, flat(attr_where(true), 0)); }
    Quest_delivery& lost_quest(u8 progress) {
        Quest_delivery& d = me->lost_quest;
        mQst_ClearDelivery(&d, 1);
        mQst_set_type(&d.info, mQst_TYPE_DELIVERY);
        mQst_set_kind(&d.info, 4);
        mQst_set_progress(&d.info, progress);
        d.info.limit = {0, 0, 12, 20, 4, 5, 2004};
        d.client = ann->id;
        return d;
    }
    std::unique_ptr<FieldBuilder> field;
    Private_info* me = nullptr;
    Animal_info* ann = nullptr;
};

std::vector<s32> candidates_of(s32 px, s32 pz) {
    std::vector<s32> out;
    for (s32 z = 1; z <= 6; z++)
        for (s32 x = 1; x <= 5; x++)
            if (x < px - 1 || x > px + 1 || z < pz - 1 || z > pz + 1) out.push_back(10 * x + z);
    return out;
}

}  // namespace

// Every town block has one free unit: the r-th candidate in block order is
// the r-th block outside the 3 x 3 around the player.
TEST_F(LostItem, PlacedOutsideThePlayersBlocks) {
    town();
    for (s32 z = 1; z <= 6; z++)
        for (s32 x = 1; x <= 5; x++) open_unit(x, z, 4, 9);
    const struct {
        s32 px, pz;
        std::vector<s32> expect;  // 10 x block x + block z
    } cases[] = {
        {3, 3, {11, 15, 16, 21, 25, 26, 31, 35, 36, 41, 45, 46, 51, 12, 13, 14, 52, 53, 54, 55, 56}},
        {1, 1, candidates_of(1, 1)},
        {5, 6, candidates_of(5, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "player in (" << c.px << ", " << c.pz << ")");
        std::vector<s32> expect = c.expect;
        std::sort(expect.begin(), expect.end(), [](s32 a, s32 b) { return a % 10 != b % 10 ? a % 10 < b % 10 : a < b; });
        const s32 m = static_cast<s32>(expect.size());
        EXPECT_EQ(mQst_CheckLostItemPos(c.px, c.pz), 1);
        for (s32 r = 0; r < m; r++) {
            u16 item = 0;
            {
                scripted_rand::Script s{pick(r, m), pick(r % 8, 8), 0.0f};
                ASSERT_EQ(mQst_SetLostItem(&item, c.px, c.pz), 1);
            }
            EXPECT_EQ(item, 0x2501 + r % 8);
            s32 bx = 0, bz = 0;
            ASSERT_EQ(mQst_GetLostBkNum(&bx, &bz), 1);
            EXPECT_EQ(10 * bx + bz, expect[r]) << "candidate " << r;
            EXPECT_EQ(Save_Get(fg)[(bz - 1) * 5 + bx - 1][16 * 9 + 4], item);
            Save_Get(fg)[(bz - 1) * 5 + bx - 1][16 * 9 + 4] = 0;
        }
    }
    // Only the player's own 3 x 3 blocks have room: nowhere to place.
    town();
    open_unit(2, 2, 0, 0);
    open_unit(4, 4, 15, 15);
    EXPECT_EQ(mQst_CheckLostItemPos(3, 3), 0);
    u16 item = 0;
    scripted_rand::Script s{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(mQst_SetLostItem(&item, 3, 3), 0);
    EXPECT_EQ(item, 0);
    EXPECT_EQ(mQst_CheckLostItemPos(5, 5), 1);
}

// In a block: the n-th free unit in row order, skipping units with an item
// or ground that takes none; a block whose every unit is free is fine.
TEST_F(LostItem, PlacedOnTheNthFreeUnit) {
    town();
    open_unit(2, 3, 5, 0);
    open_unit(2, 3, 1, 2);
    open_unit(2, 3, 9, 2);
    open_unit(2, 3, 0, 7);
    Save_Get(fg)[(3 - 1) * 5 + 1][16 * 2 + 1] = 0x1000;  // taken
    Item_no* items = Save_Get(fg)[(3 - 1) * 5 + 1];
    EXPECT_EQ(mQst_CheckLostItemPos_bk(items, mFI_GetBkNum2ColTop(2, 3)), 3);
    const s32 expect_unit[3] = {5, 16 * 2 + 9, 16 * 7};
    for (s32 n = 0; n < 3; n++) {
        u16 item = 0;
        {
            scripted_rand::Script s{pick(7, 8), pick(n, 3)};
            ASSERT_EQ(mQst_SetLostItem_bk(&item, 2, 3), 1);
        }
        EXPECT_EQ(item, 0x2508);
        EXPECT_EQ(items[expect_unit[n]], 0x2508) << n;
        items[expect_unit[n]] = 0;
    }
    // A fully free block.
    field->fill(16 * 4, 16 * 5, 16 * 4 + 15, 16 * 5 + 15, flat(attr_where(true), 0));
    EXPECT_EQ(mQst_CheckLostItemPos_bk(Save_Get(fg)[(5 - 1) * 5 + 3], mFI_GetBkNum2ColTop(4, 5)), 256);
    {
        scripted_rand::Script s{0.0f, pick(200, 256)};
        u16 item = 0;
        ASSERT_EQ(mQst_SetLostItem_bk(&item, 4, 5), 1);
        EXPECT_EQ(Save_Get(fg)[(5 - 1) * 5 + 3][200], 0x2501);
    }
    // Blocks outside the town, and blocks without a free unit.
    scripted_rand::Script s{0.0f, 0.0f, 0.0f, 0.0f};
    u16 item = 0;
    for (const auto& b : {std::pair{0, 3}, std::pair{6, 3}, std::pair{2, 0}, std::pair{2, 7}, std::pair{1, 1}})
        EXPECT_EQ(mQst_SetLostItem_bk(&item, b.first, b.second), 0) << b.first << "," << b.second;
    EXPECT_EQ(item, 0);
    EXPECT_EQ(mQst_CheckLostItemPos_bk(nullptr, mFI_GetBkNum2ColTop(2, 3)), 0);
    EXPECT_EQ(mQst_CheckLostItemPos_bk(items, nullptr), 0);
}

TEST_F(LostItem, PickedUpKeptClearedRecovered) {
    // Picked up into pocket 4: condition 8, progress 0, the client is the target.
    Quest_delivery& d = lost_quest(3);
    me->pockets[4] = 0x2503;
    me->pocket_cond[4] = 0x30;
    mQst_SetLostCondition(0x2503, 3);  // not that slot
    mQst_SetLostCondition(0x2000, 4);  // not a lost item
    mQst_SetLostCondition(0x2503, 15);
    EXPECT_EQ(mQst_progress(&d.info), 3);
    mQst_SetLostCondition(0x2503, 4);
    EXPECT_EQ(me->pocket_cond[4] & 0xF, 8);
    EXPECT_EQ(mQst_progress(&d.info), 0);
    EXPECT_TRUE(mNpc_CheckCmpAnimalPersonalID(&d.target, &ann->id));
    // Only from progress 3.
    lost_quest(2);
    me->pocket_cond[4] = 0;
    mQst_SetLostCondition(0x2503, 4);
    EXPECT_EQ(me->pocket_cond[4], 0);

    // The police box, and a save that takes the item out of the town: progress
    // 2 and three more days.
    const lbRTC_time plus3 = {0, 0, 12, 23, 4, 5, 2004};
    lost_quest(3);
    mQst_KeepLostQuest(0x1000);
    EXPECT_EQ(mQst_progress(&d.info), 3);
    mQst_KeepLostQuest(0x2505);
    EXPECT_EQ(mQst_progress(&d.info), 2);
    EXPECT_EQ(std::memcmp(&d.info.limit, &plus3, 8), 0);

    lost_quest(3);
    Save_Get(fg)[7][100] = 0x2507;
    Save_Get(fg)[12][3] = 0x2501;
    s32 bx = 0, bz = 0;
    EXPECT_EQ(mQst_GetLostBkNum(&bx, &bz), 1);
    EXPECT_EQ(bx, 3);
    EXPECT_EQ(bz, 2);
    mQst_ClearLostQuest();
    EXPECT_EQ(Save_Get(fg)[7][100], 0);
    EXPECT_EQ(Save_Get(fg)[12][3], 0x2501) << "one item a time";
    EXPECT_EQ(mQst_progress(&d.info), 2);
    EXPECT_EQ(std::memcmp(&d.info.limit, &plus3, 8), 0);
    mQst_ClearLostQuest();
    // The search ends with the town's thirty blocks.
    Save_Get(combi_table)[0] = 0x2501;
    EXPECT_EQ(mQst_GetLostBkNum(&bx, &bz), 0);
    EXPECT_EQ(bx, 0);
    EXPECT_EQ(bz, 0);
    // The first block is searched too.
    Save_Get(fg)[0][0] = 0x2508;
    EXPECT_EQ(mQst_GetLostBkNum(&bx, &bz), 1);
    EXPECT_EQ(10 * bx + bz, 11);
    mQst_ClearLostQuest();
    EXPECT_EQ(Save_Get(fg)[0][0], 0);
    // Another quest in the record: the item still goes, the record stays.
    mQst_set_kind(&d.info, 3);
    mQst_set_progress(&d.info, 3);
    Save_Get(fg)[29][255] = 0x2504;
    mQst_ClearLostQuest();
    EXPECT_EQ(Save_Get(fg)[29][255], 0);
    EXPECT_EQ(mQst_progress(&d.info), 3);

    // The next start of play: from 3 or 2 to 1, only for a player in town.
    const struct {
        u8 progress, in_town, after;
    } starts[] = {{3, 1, 1}, {2, 1, 1}, {0, 1, 0}, {1, 1, 1}, {3, 0, 3}};
    for (const auto& c : starts) {
        lost_quest(c.progress);
        me->in_town = c.in_town;
        mQst_SetLostAfterRecovery(&me->personal_id);
        EXPECT_EQ(mQst_progress(&d.info), c.after) << int(c.progress) << " " << int(c.in_town);
    }
    me->in_town = 1;
    lost_quest(3);
    const Personal_id stranger = pid("Zed   ", "Other ", 0xF001, 0x3099);
    mQst_SetLostAfterRecovery(&stranger);
    mQst_SetLostAfterRecovery(nullptr);
    EXPECT_EQ(mQst_progress(&d.info), 3);
}

TEST_F(LostItem, FoundAtInventoryClose) {
    Quest_delivery& d = lost_quest(3);
    me->pockets[2] = 0x2502;
    me->pockets[6] = 0x2506;
    me->pocket_cond[6] = 8;
    EXPECT_EQ(mQst_SetLostCondition_menu(), 1);
    EXPECT_EQ(mQst_progress(&d.info), 0);
    EXPECT_TRUE(mNpc_CheckCmpAnimalPersonalID(&d.target, &ann->id));
    EXPECT_EQ(mQst_SetLostCondition_menu(), 0) << "no longer at progress 3";
    mQst_set_kind(&d.info, 3);
    mQst_set_progress(&d.info, 3);
    EXPECT_EQ(mQst_SetLostCondition_menu(), 0) << "not the lost-item quest";
}

// Time to clear: from 23 hours 30 minutes before the limit on.
TEST_F(LostItem, ClearTimeBoundary) {
    const lbRTC_time t = {0, 0, 12, 21, 5, 5, 2004};
    const struct {
        lbRTC_time now;
        s32 result;
    } cases[] = {
        {{0, 30, 12, 20, 4, 5, 2004}, 1},  {{59, 29, 12, 20, 4, 5, 2004}, 0}, {{0, 29, 12, 20, 4, 5, 2004}, 0},
        {{0, 0, 12, 21, 5, 5, 2004}, 1},   {{0, 0, 0, 1, 0, 1, 2005}, 1},     {{0, 0, 0, 1, 0, 1, 2003}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mQst_CheckLostClearTime(&t, &c.now), c.result) << int(c.now.day) << " " << int(c.now.min);
    // Across a month's start.
    const lbRTC_time first = {0, 0, 6, 1, 2, 6, 2004};
    const lbRTC_time before = {0, 30, 6, 31, 1, 5, 2004};
    const lbRTC_time too_early = {0, 29, 6, 31, 1, 5, 2004};
    EXPECT_EQ(mQst_CheckLostClearTime(&first, &before), 1);
    EXPECT_EQ(mQst_CheckLostClearTime(&first, &too_early), 0);
}

TEST_F(LostItem, OwnerName) {
    u8 name[6];
    lost_quest(3);
    std::memset(name, 0, sizeof name);
    EXPECT_EQ(mQst_GetLostOwnerName(name, 0x2504), 1);
    EXPECT_EQ(std::memcmp(name, "Ann   ", 6), 0);
    EXPECT_EQ(mQst_GetLostOwnerName(name, 0x2509), 0);
    mQst_ClearDelivery(&me->lost_quest, 1);
    EXPECT_EQ(mQst_GetLostOwnerName(name, 0x2504), 0);
}

// ---- the letter contest ----

namespace {

class LetterContest : public LostItem {
protected:
    void SetUp() override {
        LostItem::SetUp();
        Save_Get(homes)[0].personal_id = me->personal_id;
        mMl_clear_mail_box(Save_Get(homes)[0].mailbox, MAIL_BOX_NUM);
        Save_Set(town_fruit, 0x2802);
        ann->id.looks = 3;
        Quest_contest& c = ann->contest;
        mQst_ClearContest(&c);
        mQst_set_type(&c.info, mQst_TYPE_CONTEST);
        mQst_set_kind(&c.info, 4);
        mQst_set_progress(&c.info, 2);
        c.sub_kind = 2;
        c.info.limit = {0, 0, 12, 25, 2, 5, 2004};
    }
};

}  // namespace

TEST_F(LetterContest, RewardByRank) {
    for (s32 rank : {-1, 0, 1, 2, 12, 40}) EXPECT_EQ(mQst_GetPresent(rank), 0) << rank;
    EXPECT_EQ(mQst_GetPresent(6), 0x2802);
    const u16 other = mQst_GetPresent(9);
    EXPECT_GE(other, 0x2800);
    EXPECT_LE(other, 0x2804);
    EXPECT_NE(other, 0x2802);
    // Goods by kind: a shop good of that kind, or none when the shop has none.
    const struct {
        s32 rank;
        f32 draw;
        s32 kind;
    } goods[] = {{3, 0.0f, mSP_KIND_CLOTH},  {4, 0.0f, mSP_KIND_FTR},   {5, pick(1, 4), mSP_KIND_WALL},
                 {5, pick(2, 4), mSP_KIND_CARPET}, {7, 0.0f, mSP_KIND_CLOTH}, {8, 0.0f, mSP_KIND_CLOTH},
                 {10, 0.0f, mSP_KIND_FTR}, {11, pick(3, 4), mSP_KIND_WALL}, {11, 0.0f, mSP_KIND_CARPET}};
    for (const auto& g : goods) {
        scripted_rand::Script s{g.draw};
        const u16 item = mQst_GetPresent(g.rank);
        if (item != 0) { EXPECT_EQ(mSP_ItemNo2GoodsListCategory(item), g.kind) << g.rank; }
    }
}

TEST_F(LetterContest, ReceivedLetterIsJudgedOnce) {
    Quest_contest& c = ann->contest;
    const Personal_id bruno = pid("Bruno ", "Ivra  ", 0xF002, 0x3042);
    u8 body[MAIL_BODY_LEN];
    std::memset(body, ' ', sizeof body);
    mQst_SetReceiveLetter(&c, &me->personal_id, body, 1);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&c.player, &me->personal_id));
    EXPECT_EQ(mQst_progress(&c.info), 1);
    const s32 rank = mQst_GetMailRank(body, 1);
    EXPECT_GE(rank, 6) << "a present adds six";
    EXPECT_EQ(c.sub_data[2], rank);
    EXPECT_EQ(c.sub_data[3], 0);
    // A second letter changes nothing.
    c.sub_data[2] = 99;
    mQst_SetReceiveLetter(&c, &bruno, body, 0);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&c.player, &me->personal_id));
    EXPECT_EQ(c.sub_data[2], 99);
    // Nor a letter to another contest.
    mQst_ClearContest(&c);
    mQst_set_type(&c.info, mQst_TYPE_CONTEST);
    mQst_set_kind(&c.info, 3);
    mQst_set_progress(&c.info, 2);
    mQst_SetReceiveLetter(&c, &bruno, body, 0);
    EXPECT_TRUE(mPr_NullCheckPersonalID(&c.player));
}

// A full mailbox: the reply waits for the next start without moving the
// limit; then it is sent and the limit moves two days.
TEST_F(LetterContest, ReplyRetriedWhileTheMailboxIsFull) {
    Quest_contest& c = ann->contest;
    c.player = me->personal_id;
    mQst_set_progress(&c.info, 1);
    c.sub_data[0] = 0x02;
    c.sub_data[1] = 0x28;
    c.sub_data[2] = 7;
    Mail* box = Save_Get(homes)[0].mailbox;
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) box[i].type = 0;
    const lbRTC_time limit = c.info.limit;
    // Today is the limit less two days: no reply yet.
    common_data.time.now_time = {0, 0, 9, 23, 0, 5, 2004};
    mQst_SendRemailAll();
    EXPECT_EQ(c.sub_data[3], 0);
    common_data.time.now_time = {0, 0, 9, 24, 1, 5, 2004};
    mQst_SendRemailAll();
    EXPECT_EQ(c.sub_data[3], 2);
    EXPECT_EQ(std::memcmp(&c.info.limit, &limit, 8), 0);
    mQst_SendRemailAll();
    EXPECT_EQ(c.sub_data[3], 2);
    EXPECT_EQ(std::memcmp(&c.info.limit, &limit, 8), 0);
    // A slot frees up.
    mMl_clear_mail(&box[6]);
    mQst_SendRemailAll();
    EXPECT_EQ(c.sub_data[3], 1);
    const lbRTC_time moved = {0, 0, 12, 27, 2, 5, 2004};
    EXPECT_EQ(std::memcmp(&c.info.limit, &moved, 8), 0);
    const Mail& reply = box[6];
    EXPECT_EQ(reply.type, 0);
    EXPECT_EQ(reply.paper, 22);
    EXPECT_EQ(reply.present, 0x2802);
    EXPECT_EQ(reply.letter_kind, 0);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&reply.to.personal_id, &me->personal_id));
    EXPECT_EQ(reply.to.kind, mMl_NAME_PLAYER);
    Animal_personal_id from;
    ASSERT_TRUE(mMl_get_npcinfo_from_mail_name(&from, &reply.from));
    EXPECT_TRUE(mNpc_CheckCmpAnimalPersonalID(&from, &ann->id));
    // Sent once.
    mMl_clear_mail(&box[6]);
    mQst_SendRemailAll();
    EXPECT_EQ(mMl_check_not_used_mail(&box[6]), 1);
}

// The reply goes only to a resident who still owns the house of its number.
TEST_F(LetterContest, ReplyNeedsTheResidentsOwnHouse) {
    Quest_contest& c = ann->contest;
    mQst_set_progress(&c.info, 1);
    EXPECT_EQ(mQst_SendRemail(&c, ann), 0) << "no player";
    c.player = pid("Zed   ", "Other ", 0xF001, 0x3099);
    EXPECT_EQ(mQst_SendRemail(&c, ann), 0) << "not a resident";
    c.player = me->personal_id;
    Save_Get(homes)[0].personal_id = pid("Bruno ", "Ivra  ", 0xF002, 0x3042);
    EXPECT_EQ(mQst_SendRemail(&c, ann), 0) << "another's house";
    Save_Get(homes)[0].personal_id = me->personal_id;
    mQst_GetRemailData(nullptr, &c.player, &ann->id, 3, 0);  // no letter to fill: nothing happens
    EXPECT_EQ(mQst_SendRemail(&c, ann), 1);
    EXPECT_EQ(mMl_check_not_used_mail(&Save_Get(homes)[0].mailbox[0]), 0);
}
