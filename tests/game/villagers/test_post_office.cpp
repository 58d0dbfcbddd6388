// The post office: receiving, keeping and delivering letters, the delivery
// times, tickets and leaflets; and the police box's lost items.
#include "records_fixture.h"
#include "field_builder.h"

#include "field/m_field_info.h"
#include "libcq/qrand.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_mail.h"
#include "villagers/m_post_office.h"
#include "save/m_flashrom_types.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

class PostOffice : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        Save_Set(scene_no, 8);  // not the town: deliveries are direct
        std::memset(Save_Get(save_check).save_time, 0xFF, 8);
        mPO_post_office_init();
        // Players 0 and 1 own houses 0 and 1; houses 2 and 3 stand empty.
        for (s32 p = 0; p < 2; p++) {
            Private_info& priv = resident(p, p == 0 ? "Ann   " : "Bob   ", static_cast<u16>(0x10 + p));
            // A house belongs to the player whose id it carries; without this copy the office
            // refuses letters to the player.
            Save_Get(homes)[p].personal_id = priv.personal_id;
        }
    }
    static Post_office& po() { return Save_Get(post_office); }
    static Mail letter_to_player(s32 p) {
        Mail m;
        mMl_clear_mail(&m);
        // Sets the letter apart from an empty slot, which has mMl_TYPE_FREE; the office sets that
        // type again once it has taken a letter over.
        m.type = 0;
        mMl_set_to_plname(&m.to, &Save_Get(private_info)[p].personal_id);
        return m;
    }
    static Mail letter_to_museum() {
        Mail m;
        mMl_clear_mail(&m);
        m.type = 0;
        m.to.kind = mMl_NAME_MUSEUM;
        return m;
    }
    // Marks the first n slots as used and never frees any, so a test that wants a mailbox emptier
    // than before has to free slots itself.
    static void fill_mailbox(s32 house, s32 n) {
        for (s32 i = 0; i < n; i++) Save_Get(homes)[house].mailbox[i].type = 0;
    }
    // Counts the letters lying in the office, while mPO_get_keep_mail_sum also counts letters for
    // the museum, which are handed on at once and fill no slot.
    static s32 used_kept() { return mMl_count_use_mail_space(po().keep_mail, mPO_KEEP_MAIL_NUM); }
};

// The fields run from seconds to year, so the arguments are turned round; seconds and the fifth
// field are 0.
lbRTC_time at(u16 year, u8 month, u8 day, u8 hour, u8 min) { return {0, min, hour, day, 0, month, year}; }

}  // namespace

TEST_F(PostOffice, NextDeliveryIsTheNextNineOrFiveOClock) {
    // A delivery hour itself already counts as past: 8:59 leads to 9:00, but 9:00 leads to 17:00
    // and 17:00 to 9:00 the next day, which at the end of December means a new month and year.
    struct Case {
        lbRTC_time from, want;
    } cases[] = {
        {at(2004, 5, 20, 0, 0), at(2004, 5, 20, 9, 0)},
        {at(2004, 5, 20, 8, 59), at(2004, 5, 20, 9, 0)},
        {at(2004, 5, 20, 9, 0), at(2004, 5, 20, 17, 0)},
        {at(2004, 5, 20, 16, 59), at(2004, 5, 20, 17, 0)},
        {at(2004, 5, 20, 17, 0), at(2004, 5, 21, 9, 0)},
        {at(2004, 12, 31, 23, 59), at(2005, 1, 1, 9, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from.hour) << ":" << int(c.from.min));
        lbRTC_time t = c.from;
        t.sec = 30;
        mPO_set_next_delivery_time(&t);
        const lbRTC_time& got = po().next_delivery;
        EXPECT_EQ(got.year, c.want.year);
        EXPECT_EQ(got.month, c.want.month);
        EXPECT_EQ(got.day, c.want.day);
        EXPECT_EQ(got.hour, c.want.hour);
        EXPECT_EQ(got.min, 0);
        EXPECT_EQ(got.sec, 0);
        // The function changes its argument as well as the saved time, and both must agree in
        // every byte.
        EXPECT_EQ(std::memcmp(&t, &got, sizeof(t)), 0);
    }
}

TEST_F(PostOffice, HoldsFiveLettersBetweenDeliveriesMuseumLettersIncluded) {
    Mail museum = letter_to_museum();
    EXPECT_EQ(mPO_receipt_proc(&museum, mPO_RECEIPT_MAIL), 1);
    EXPECT_EQ(museum.type, mMl_TYPE_FREE);  // handed on, not kept
    EXPECT_EQ(used_kept(), 0);
    for (s32 i = 0; i < 4; i++) {
        Mail m = letter_to_player(i % 2);
        EXPECT_EQ(mPO_receipt_proc(&m, mPO_RECEIPT_MAIL), 1);
        EXPECT_EQ(m.type, mMl_TYPE_FREE);
    }
    // One museum letter and four kept ones. The letters went to players 0 and 1 in turn, so bits 0
    // and 1 of keep_mail_houses are set, which is 0x3.
    EXPECT_EQ(mPO_get_keep_mail_sum(), 5);
    EXPECT_EQ(po().keep_mail_houses, 0x3);
    // Senders test the sum first; the fifth kept slot is still free.
    Mail m = letter_to_player(0);
    EXPECT_EQ(mMl_send_mail_postoffice_com(&m, &Save_Get(private_info)[0].personal_id, 0, 0, 0x2000, 1,
                                           Save_Get(private_info)[0].personal_id.player_name, 0, 0),
              0);
    // A delivery empties the office and clears the museum's count.
    mPO_delivery_mail();
    EXPECT_EQ(mPO_get_keep_mail_sum(), 0);
    EXPECT_EQ(mMl_count_use_mail_space(Save_Get(homes)[0].mailbox, MAIL_BOX_NUM), 2);
    EXPECT_EQ(mMl_count_use_mail_space(Save_Get(homes)[1].mailbox, MAIL_BOX_NUM), 2);
}

TEST_F(PostOffice, RefusesPlayerLettersWithoutHouseOrRoom) {
    // No house: a player of this town who owns none.
    Private_info& cid = resident(2, "Cid   ", 0x12);
    Mail homeless;
    mMl_clear_mail(&homeless);
    homeless.type = 0;
    mMl_set_to_plname(&homeless.to, &cid.personal_id);
    EXPECT_EQ(mPO_receipt_check_mail(&homeless), 0);
    EXPECT_NE(homeless.type, mMl_TYPE_FREE);  // the sender keeps it

    // Nine in the mailbox and one waiting make ten: the next one is refused.
    fill_mailbox(0, 9);
    Mail first = letter_to_player(0);
    EXPECT_EQ(mPO_receipt_check_mail(&first), 1);
    // Counts the nine in the box and the waiting one together, so an accepted letter has its place
    // reserved before it is delivered.
    EXPECT_EQ(mPO_count_mail(0), 10);
    Mail second = letter_to_player(0);
    EXPECT_EQ(mPO_receipt_check_mail(&second), 0);

    // Other addressee kinds are refused.
    Mail odd = letter_to_player(1);
    // Player 1 has a house and an empty mailbox, so the kind alone can cause the refusal.
    odd.to.kind = 3;
    EXPECT_EQ(mPO_receipt_check_mail(&odd), 0);
}

TEST_F(PostOffice, FullMailboxKeepsTheLetterForTheNextDelivery) {
    fill_mailbox(0, MAIL_BOX_NUM - 1);
    Mail a = letter_to_player(0), b = letter_to_player(0), c = letter_to_player(1);
    ASSERT_EQ(mPO_receipt_check_mail(&a), 1);
    ASSERT_EQ(mPO_receipt_check_mail(&b), 0);  // nine plus one waiting is ten
    // This leaves slot 8 in use, so the two lines after it free slots 8 and 9. Eight in the box
    // plus a and b make ten, and b is accepted this time.
    fill_mailbox(0, MAIL_BOX_NUM - 2);
    Save_Get(homes)[0].mailbox[MAIL_BOX_NUM - 2].type = mMl_TYPE_FREE;
    Save_Get(homes)[0].mailbox[MAIL_BOX_NUM - 1].type = mMl_TYPE_FREE;
    ASSERT_EQ(mPO_receipt_check_mail(&b), 1);
    ASSERT_EQ(mPO_receipt_check_mail(&c), 1);
    Save_Get(homes)[0].mailbox[MAIL_BOX_NUM - 1].type = 0;  // one place left for two letters

    // Slot 8 is free for the two letters to house 0: one goes in, and the result 0 tells that one
    // had to stay. 3 - 1 leaves two in the office.
    EXPECT_EQ(mPO_delivery_mail_sub(0), 0);
    EXPECT_EQ(po().keep_mail_sum, 2);  // one of house 0's and house 1's untouched
    EXPECT_EQ(mMl_count_use_mail_space(Save_Get(homes)[0].mailbox, MAIL_BOX_NUM), MAIL_BOX_NUM);
    EXPECT_EQ(mMl_count_use_mail_space(Save_Get(homes)[1].mailbox, MAIL_BOX_NUM), 0);

    mPO_delivery_one_address_mail(1);
    // A house's bit is cleared when its last letter has gone out; bit 0 stays because one letter
    // for house 0 still waits.
    EXPECT_EQ(po().keep_mail_houses, 0x1);  // house 1 got all of its letters
    EXPECT_EQ(po().keep_mail_sum, 1);
    mPO_delivery_mail();
    EXPECT_EQ(po().keep_mail_sum, 1);
    EXPECT_EQ(used_kept(), 1);
}

TEST_F(PostOffice, VillagerLetterIsTakenInOnlyOnceWhenTheOfficeIsFull) {
    Animal_info& v = villager(0, 0xE001, "Kiki  ");
    const Personal_id& ann = Save_Get(private_info)[0].personal_id;
    const s32 m = mNpc_ForceGetFreeAnimalMemoryIdx(&v.id, v.memory, ANIMAL_MEMORY_NUM);
    v.memory[m].player = ann;
    v.memory[m].friendship = 20;
    for (s32 i = 0; i < 5; i++) {
        Mail x = letter_to_player(1);
        ASSERT_EQ(mPO_receipt_check_mail(&x), 1);
    }
    Mail to_kiki;
    mMl_clear_mail(&to_kiki);
    to_kiki.type = 1;
    mMl_set_mail_name_npcinfo(&to_kiki.to, &v.id);
    mMl_set_to_plname(&to_kiki.from, &ann);
    std::memcpy(to_kiki.body, "ab cde", 6);

    // The five letters fill the office. A refused letter stays with the sender and may be sent
    // again, so it must not raise the friendship or set the flag yet.
    EXPECT_EQ(mPO_receipt_check_mail(&to_kiki), 0);
    EXPECT_EQ(v.memory[m].friendship, 20);
    EXPECT_EQ(v.memory[m].flags & 1, 0);
    EXPECT_NE(to_kiki.type, mMl_TYPE_FREE);

    mPO_delivery_mail();
    EXPECT_EQ(mPO_receipt_check_mail(&to_kiki), 1);
    // 20 + 3: the letter counts when it is accepted, and the delivery below must not add to it
    // again.
    EXPECT_EQ(v.memory[m].friendship, 23);
    EXPECT_EQ(v.memory[m].flags & 1, 1);
    EXPECT_EQ(mPO_get_keep_mail_sum(), 1);
    // The villager's letter leaves the office at the next delivery.
    mPO_delivery_mail();
    EXPECT_EQ(used_kept(), 0);
    EXPECT_EQ(v.memory[m].friendship, 23);
}

TEST_F(PostOffice, SevenTicketsOfMarchMakeTwoLetters) {
    Private_info& ann = Save_Get(private_info)[0];
    ann.in_town = 1;
    ann.ticket_month = 3;
    ann.ticket_count = 7;
    mPO_delivery_one_address_special_mail(0);
    Home_info& home = Save_Get(homes)[0];
    // Seven tickets go out as five and two. The last term of the item number is the count in the
    // letter, giving 0x2C14 and 0x2C11.
    EXPECT_EQ(home.mailbox[0].present, 0x2BF7 + 24 + 5);
    EXPECT_EQ(home.mailbox[1].present, 0x2BF7 + 24 + 2);
    EXPECT_EQ(home.mailbox[0].letter_kind, 7);
    EXPECT_EQ(home.mailbox[0].paper, 55);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&home.mailbox[0].to.personal_id, &ann.personal_id));
    EXPECT_EQ(home.mailbox[2].type, mMl_TYPE_FREE);
    EXPECT_EQ(ann.ticket_count, 0);

    // A mailbox with room for one letter keeps the rest of the count.
    mMl_clear_mail_box(home.mailbox, MAIL_BOX_NUM);
    fill_mailbox(0, MAIL_BOX_NUM - 1);
    ann.ticket_count = 7;
    mPO_delivery_one_address_special_mail(0);
    // The one free slot takes a letter of five, and 7 - 5 = 2 tickets stay for a later delivery.
    EXPECT_EQ(home.mailbox[MAIL_BOX_NUM - 1].present, 0x2BF7 + 24 + 5);
    EXPECT_EQ(ann.ticket_count, 2);

    // Away from town nothing is sent.
    mMl_clear_mail_box(home.mailbox, MAIL_BOX_NUM);
    // The mailbox is empty here, so a lack of room cannot be the reason that nothing arrives.
    ann.in_town = 0;
    mPO_delivery_one_address_special_mail(0);
    EXPECT_EQ(ann.ticket_count, 2);
    EXPECT_EQ(home.mailbox[0].type, mMl_TYPE_FREE);
}

TEST_F(PostOffice, FurnitureOrdersWaitWhileTheMailboxIsFull) {
    Private_info& ann = Save_Get(private_info)[0];
    ann.in_town = 1;
    ann.ftr_order[1].item = 0x1234;
    ann.ftr_order[3].item = 0x1238;
    fill_mailbox(0, MAIL_BOX_NUM - 1);
    mPO_delivery_mail_with_order_ftr(0, 0);
    // Orders go out from the lowest index. Entry 1 takes the one free slot and is set to 0, and
    // entry 3 keeps its item until there is room.
    EXPECT_EQ(Save_Get(homes)[0].mailbox[MAIL_BOX_NUM - 1].present, 0x1234);
    EXPECT_EQ(ann.ftr_order[1].item, 0);
    EXPECT_EQ(ann.ftr_order[3].item, 0x1238);
}

TEST_F(PostOffice, LeafletGoesOnceToEachOwnedHouse) {
    Mail leaflet;
    mMl_clear_mail(&leaflet);
    leaflet.type = 0;
    leaflet.present = 0x2000;
    ASSERT_EQ(mPO_receipt_proc(&leaflet, mPO_RECEIPT_LEAFLET), 1);
    EXPECT_EQ(po().leaflet_done, 0);
    fill_mailbox(1, MAIL_BOX_NUM);
    mPO_delivery_leaflet();
    // House 0 got it, house 1's mailbox was full, houses 2 and 3 have no owner.
    EXPECT_EQ(po().leaflet_done, 0xD);
    EXPECT_EQ(Save_Get(homes)[0].mailbox[0].present, 0x2000);
    // The leaflet came without an addressee; the owner's id is filled in at delivery.
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&Save_Get(homes)[0].mailbox[0].to.personal_id,
                                       &Save_Get(private_info)[0].personal_id));
    EXPECT_EQ(Save_Get(homes)[2].mailbox[0].type, mMl_TYPE_FREE);
    mPO_delivery_leaflet();
    EXPECT_EQ(Save_Get(homes)[0].mailbox[1].type, mMl_TYPE_FREE);  // once only
    Save_Get(homes)[1].mailbox[4].type = mMl_TYPE_FREE;
    mPO_delivery_leaflet();
    EXPECT_EQ(po().leaflet_done, 0xF);
    EXPECT_EQ(Save_Get(homes)[1].mailbox[4].present, 0x2000);
}

TEST_F(PostOffice, DeliversAtTheTimeOrWhenAskedOutsideTheTown) {
    common_data.time.now_time = at(2004, 5, 20, 8, 59);
    // A copy, because the call writes the delivery time into its argument and would otherwise move
    // the clock.
    lbRTC_time next = common_data.time.now_time;
    mPO_set_next_delivery_time(&next);
    Mail m = letter_to_player(0);
    ASSERT_EQ(mPO_receipt_check_mail(&m), 1);
    mPO_business_proc(nullptr);
    EXPECT_EQ(used_kept(), 1);
    common_data.time.now_time = at(2004, 5, 20, 9, 0);
    mPO_business_proc(nullptr);
    EXPECT_EQ(used_kept(), 0);
    EXPECT_EQ(po().next_delivery.hour, 17);

    // The clerk's request delivers at once.
    Mail n = letter_to_player(1);
    ASSERT_EQ(mPO_receipt_check_mail(&n), 1);
    mPO_business_proc(nullptr);
    EXPECT_EQ(used_kept(), 1);
    common_data.post_deliver_now = 1;
    mPO_business_proc(nullptr);
    EXPECT_EQ(used_kept(), 0);
    // The request is used up by one delivery, or the office would go on delivering at each call.
    EXPECT_EQ(common_data.post_deliver_now, 0);

    // Scenes that hold the post office back.
    Mail o = letter_to_player(1);
    ASSERT_EQ(mPO_receipt_check_mail(&o), 1);
    // The request is made once, before the loop. The scenes in the list neither deliver nor drop
    // it, so scene 35 can still carry it out.
    common_data.post_deliver_now = 1;
    for (s32 scene : {19, 27, 28, 33, 34}) {
        Save_Set(scene_no, scene);
        mPO_business_proc(nullptr);
        EXPECT_EQ(used_kept(), 1) << scene;
    }
    Save_Set(scene_no, 35);
    mPO_business_proc(nullptr);
    EXPECT_EQ(used_kept(), 0);
}

TEST_F(PostOffice, StartOfPlayDeliversWhenTheClockWentBack) {
    common_data.time.now_time = at(2004, 5, 20, 10, 0);
    lbRTC_time next = common_data.time.now_time;
    mPO_set_next_delivery_time(&next);  // 17:00
    Mail m = letter_to_player(0);
    ASSERT_EQ(mPO_receipt_check_mail(&m), 1);

    // Saved earlier today: not due, nothing moves.
    lbRTC_time saved = at(2004, 5, 20, 9, 0);
    std::memcpy(Save_Get(save_check).save_time, &saved, 8);
    // 9:00 lies before the clock's 10:00 and the delivery is not due until 17:00, so neither
    // reason to deliver applies.
    mPO_first_work();
    EXPECT_EQ(used_kept(), 1);

    // Saved later than the clock now shows: delivered at once.
    saved = at(2004, 5, 20, 11, 0);
    std::memcpy(Save_Get(save_check).save_time, &saved, 8);
    mPO_first_work();
    EXPECT_EQ(used_kept(), 0);
    EXPECT_EQ(common_data.post_deliver_now, 0);
    EXPECT_EQ(po().next_delivery.hour, 17);
}

// ---- the police box ----

using PoliceBox = PostOffice;

TEST_F(PoliceBox, TheTwentyFirstItemPushesOutTheOldest) {
    // The numbers go up by 4, so an entry tells which item it holds: after the first of the 21 is
    // pushed out, entry i holds item i + 1 and entry 19 is 0x1050.
    for (s32 i = 0; i < 21; i++) mPB_keep_item(static_cast<u16>(0x1000 + 4 * i));
    EXPECT_EQ(mPB_get_keep_item_sum(), 20);
    for (s32 i = 0; i < 20; i++) EXPECT_EQ(Save_Get(police_box)[i], 0x1000 + 4 * (i + 1)) << i;
    // Lost-quest items and other kinds are not kept.
    for (u16 item : {u16(0x2501), u16(0x2508), u16(0x0001), u16(0x4000), u16(0xFFFF)}) mPB_keep_item(item);
    EXPECT_EQ(Save_Get(police_box)[19], 0x1000 + 4 * 20);
    EXPECT_EQ(Save_Get(police_box)[0], 0x1004);
    mPB_keep_item(0x3100);
    EXPECT_EQ(Save_Get(police_box)[19], 0x3100);
    EXPECT_EQ(Save_Get(police_box)[0], 0x1008);
}

TEST_F(PoliceBox, CopyPacksTheItemsToTheFront) {
    u16 list[20] = {};
    list[3] = 0x1100;
    list[7] = 0x2200;
    list[19] = 0x3300;
    mPB_copy_itemBuf(list);
    EXPECT_EQ(Save_Get(police_box)[0], 0x1100);
    EXPECT_EQ(Save_Get(police_box)[1], 0x2200);
    EXPECT_EQ(Save_Get(police_box)[2], 0x3300);
    EXPECT_EQ(Save_Get(police_box)[3], 0);
    EXPECT_EQ(mPB_get_keep_item_sum(), 3);
    Save_Get(police_box)[0] = 0;
    // Source and box are the same array, so an item must be read before its place is written. The
    // last slot has to be cleared too, or 0x3300 would be there twice.
    mPB_copy_itemBuf(Save_Get(police_box));  // packing in place
    EXPECT_EQ(Save_Get(police_box)[0], 0x2200);
    EXPECT_EQ(Save_Get(police_box)[1], 0x3300);
    EXPECT_EQ(Save_Get(police_box)[2], 0);
}

TEST_F(PoliceBox, ABlockOfTwentyFiveItemsFillsTheBox) {
    terrain_test::FieldBuilder field(2, 2);
    for (s32 i = 0; i < 3; i++) mPB_keep_item(static_cast<u16>(0x3000 + i));  // old ones
    Item_no* grid = mFI_BkNumtoUtFGTop(1, 0);
    ASSERT_NE(grid, nullptr);
    for (s32 i = 0; i < 25; i++) grid[10 * i] = static_cast<u16>(0x1000 + i);
    grid[1] = 0x2503;  // the lost-quest item goes to its quest
    grid[2] = 0x5000;  // not a lost item: stays
    // Items 20-24 each overwrite the work entry of the scripted draw.
    scripted_rand::Script draws({0.0f, 0.99f, 0.5f, 0.26f, 0.0f});
    mPB_keep_all_item_in_block(1, 0);
    // Five draws for 25 items: the first 20 are placed without one. A draw picks entry draw * 20,
    // rounded down, so 0.0, 0.99, 0.5, 0.26 and 0.0 send items 20 to 24 to entries 0, 19, 10, 5
    // and 0.
    EXPECT_EQ(draws.draws(), 5);
    const u16* box = Save_Get(police_box);
    EXPECT_EQ(box[0], 0x1000 + 24);  // entry 0 written by items 20 and 24
    EXPECT_EQ(box[19], 0x1000 + 21);
    EXPECT_EQ(box[10], 0x1000 + 22);
    EXPECT_EQ(box[5], 0x1000 + 23);
    EXPECT_EQ(box[1], 0x1001);
    EXPECT_EQ(mPB_get_keep_item_sum(), 20);
    // The block is emptied except for the 0x5000 item; the lost-quest item leaves the ground too,
    // though it does not go into the box.
    for (s32 u = 0; u < 256; u++) {
        if (u == 2) {
            EXPECT_EQ(grid[u], 0x5000);
        } else {
            EXPECT_EQ(grid[u], 0) << u;
        }
    }
}

TEST_F(PoliceBox, AFewNewItemsJoinBehindTheOldOnes) {
    terrain_test::FieldBuilder field(2, 2);
    for (s32 i = 0; i < 18; i++) mPB_keep_item(static_cast<u16>(0x3000 + i));
    Item_no* grid = mFI_BkNumtoUtFGTop(0, 1);
    ASSERT_NE(grid, nullptr);
    grid[0] = 0x1100;
    grid[255] = 0x1101;
    grid[128] = 0x2102;
    mPB_keep_all_item_in_block(0, 1);
    // 18 + 3 > 20: the oldest one goes, the new three follow in unit order.
    const u16* box = Save_Get(police_box);
    EXPECT_EQ(box[0], 0x3001);
    EXPECT_EQ(box[16], 0x3011);
    EXPECT_EQ(box[17], 0x1100);
    EXPECT_EQ(box[18], 0x2102);
    EXPECT_EQ(box[19], 0x1101);

    // 40 bytes are the box's 20 item numbers. The ground is bare as well, since the call above
    // took its three items, so 0x1200 is the one new item.
    std::memset(Save_Get(police_box), 0, 40);
    mPB_keep_item(0x3000);
    grid[5] = 0x1200;
    mPB_keep_all_item_in_block(0, 1);
    EXPECT_EQ(box[0], 0x3000);
    EXPECT_EQ(box[1], 0x1200);
    EXPECT_EQ(box[2], 0);
}

TEST_F(PoliceBox, DailyTopUpOnlyWhileFewItemsAreKept) {
    // Six kept: no top-up and no draw.
    for (s32 i = 0; i < 6; i++) mPB_keep_item(static_cast<u16>(0x3000 + i));
    {
        scripted_rand::Script draws({0.87f, 0.0f});
        sqrand(0);  // the next raw draw has its top bit clear
        mPB_force_set_keep_item();
        EXPECT_EQ(draws.draws(), 0);
        EXPECT_EQ(mPB_get_keep_item_sum(), 6);
    }
    // Down to five items, the highest number that still gets a top-up, with entry 5 as the free
    // one.
    Save_Get(police_box)[5] = 0;
    struct Case {
        f32 first, second;
        u16 want;
    } cases[] = {
        {0.86f, 0.0f, 0x2200},    // d 86: the tool row, first of six
        {0.905f, 0.99f, 0x2901},  // d 90: still the tool row, last of six
        {0.91f, 0.0f, 0x2902},    // d 91: flowers
        {0.955f, 0.99f, 0x2909},  // d 95: the last flower
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // The first draw times 100 picks the row and the second the item in it: 0.905 gives 90,
        // and 0.99 * 6 gives 5, the last of six tools.
        scripted_rand::Script draws({c.first, c.second});
        // The top-up takes a raw draw as well, so the seed is set again to give each case the same
        // sign.
        sqrand(0);
        mPB_force_set_keep_item();
        EXPECT_EQ(draws.draws(), 2);
        EXPECT_EQ(Save_Get(police_box)[5], c.want);
        Save_Get(police_box)[5] = 0;
    }
    // A raw draw of 0 is not negative.
    sqrand(0x25D60FE5u);
    {
        scripted_rand::Script draws({0.91f, 0.0f});
        mPB_force_set_keep_item();
        EXPECT_EQ(Save_Get(police_box)[5], 0x2902);
        Save_Get(police_box)[5] = 0;
    }
    // A raw draw with the top bit set keeps nothing.
    u32 probe_seed = 0;
    for (u32 s = 1; s < 1000; s++) {
        sqrand(s);
        if (static_cast<s32>(qrand()) < 0) {
            probe_seed = s;
            break;
        }
    }
    ASSERT_NE(probe_seed, 0u);
    // Looking for the seed used up its draw, so it is set again to repeat the negative one.
    sqrand(probe_seed);
    scripted_rand::Script none({0.91f, 0.0f});
    mPB_force_set_keep_item();
    EXPECT_EQ(none.draws(), 0);
    EXPECT_EQ(Save_Get(police_box)[5], 0);
}

TEST_F(PoliceBox, NewTownStartsWithOneFurnitureAndTwoCloths) {
    // Filled first, so that the zeros found in entries 3 to 19 must come from the init call.
    for (s32 i = 0; i < 20; i++) Save_Get(police_box)[i] = 0x1000;
    mPB_police_box_init(nullptr);
    const u16* box = Save_Get(police_box);
    for (s32 i = 3; i < 20; i++) EXPECT_EQ(box[i], 0) << i;
}
