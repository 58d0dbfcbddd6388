// Quest records and their time limits, letters and mailboxes with the key-word
// check, and the house records with their orders.
#include "records_fixture.h"

#include "villagers/m_mail.h"
#include "villagers/m_quest.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Builds a record whose limit lies a signed number of days from the fixture's clock. All other
// fields come from the setters after the clear, so a row of the limit test differs from another
// just by its arguments.
Quest_info quest(u8 type, u8 kind, u8 progress, u8 use_limit, s32 limit_days_from_now) {
    Quest_info q;
    mQst_ClearQuestInfo(&q);
    mQst_set_type(&q, type);
    mQst_set_kind(&q, kind);
    mQst_set_progress(&q, progress);
    mQst_set_use_limit(&q, use_limit);
    q.limit = common_data.time.now_time;
    // The sign is split here so that both calendar helpers get a non-negative count: -30 becomes
    // thirty days subtracted.
    if (limit_days_from_now >= 0) {
        lbRTC_Add_DD(&q.limit, limit_days_from_now);
    } else {
        lbRTC_Sub_DD(&q.limit, -limit_days_from_now);
    }
    return q;
}

}  // namespace

using QuestRecord = RecordsTest;

// A limit is over when the clock has reached it, and also when the clock stands before the limit
// minus the quest's duration, which means it was set back. Each duration is pinned from both
// sides: delivery kind 0 at progress 2 lasts 2 days, so a limit 2 days away holds, while one 3
// days away would mean the quest is taken tomorrow.
TEST_F(QuestRecord, LimitRuleCountsTheDurationBackFromTheLimit) {
    enum { D = mQst_TYPE_DELIVERY, E = mQst_TYPE_ERRAND, C = mQst_TYPE_CONTEST };
    struct Case {
        const char* what;
        u8 type, kind, progress, use_limit;
        s32 limit_in_days;
        s32 over;
    } cases[] = {
        {"delivery 0 taken today, limit in 2 days", D, 0, 2, 1, 2, 0},
        {"the clock set back a day before it was taken", D, 0, 2, 1, 3, 1},
        {"progress 1 adds 7: limit in 9 days", D, 0, 1, 1, 9, 0},
        {"progress 1 adds 7: limit in 10 days", D, 0, 1, 1, 10, 1},
        {"q-box delivery, progress 0 adds 3", D, 1, 0, 1, 5, 0},
        {"q-box delivery, progress 0, clock set back", D, 1, 0, 1, 6, 1},
        {"the limit reached", D, 0, 2, 1, 0, 1},
        {"the limit passed", D, 0, 2, 1, -1, 1},
        {"no limit in use", D, 0, 2, 0, -30, 0},
        {"an errand never runs out", E, 3, 1, 0, -30, 0},
        {"lost item found: 1 + 3 days", D, 4, 1, 1, 4, 0},
        {"lost item found, clock set back", D, 4, 1, 1, 5, 1},
        {"medicine contest finished: 3 days", C, 8, 0, 1, 3, 0},
        {"medicine contest finished, clock set back", C, 8, 0, 1, 4, 1},
        {"letter contest waiting for the reply: 2 + 2", C, 4, 1, 1, 4, 0},
        {"letter contest, clock set back", C, 4, 1, 1, 5, 1},
        {"soccer finished: 1 + 3", C, 0, 0, 1, 4, 0},
        {"a kind past the table", D, 9, 1, 1, 30, 0},
    };
    // With progress 1 the delivery lasts 2 + 7 = 9 days, so 9 passes and 10 is over. A kind past
    // the table has no duration to count back, so a limit 30 days ahead is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Quest_info q = quest(c.type, c.kind, c.progress, c.use_limit, c.limit_in_days);
        EXPECT_EQ(mQst_CheckLimitOver(&q), c.over);
    }
}

// Covers the packed bytes of the quest and errand records, then the searches that find a quest by
// its kind or find a villager free to take one.
TEST_F(QuestRecord, HeadersClearCopyAndBitFields) {
    Quest_info dst;
    // Zeroed first so that the later check of pad[1] can tell a skipped byte from a copied 7.
    std::memset(&dst, 0, sizeof(dst));
    dst.state = 0xC0;
    dst.pad[0] = 9;
    Quest_info src = quest(mQst_TYPE_CONTEST, 5, 3, 1, 2);
    // Bit 0x20 is set in the source alone, so finding it in the copy shows that the state byte's
    // upper bits travel too, not just progress and the limit flag.
    src.state |= 0xC0 | 0x20;
    src.pad[1] = 7;
    mQst_CopyQuestInfo(&dst, &src);
    // The type sits in the low two bits and the kind above them: kind 5 and type 2 give 22.
    EXPECT_EQ(dst.type_kind, 5 * 4 + 2);
    // Bit 0 is the use-limit flag and progress starts at bit 1, so progress 3 adds 6.
    EXPECT_EQ(dst.state, 0xC0 | 0x20 | (3 << 1) | 1);
    // The copy leaves the padding of the destination as it was: its own 9 stays, and the source's
    // 7 does not arrive.
    EXPECT_EQ(dst.pad[0], 9);
    EXPECT_EQ(dst.pad[1], 0);
    // Pairs of contest kind and extra days. Kinds outside the table, here 9 and -1, add 0 and do
    // not read past its ends.
    const s32 add[][2] = {{0, 3}, {4, 2}, {6, 0}, {8, 3}, {9, 0}, {-1, 0}};
    for (const auto& a : add) EXPECT_EQ(mQst_GetContestAddDay(a[0]), a[1]) << a[0];

    Quest_errand e;
    mQst_ClearErrand(&e, 1);
    EXPECT_EQ(e.pocket_chain, 0x1F) << "pocket 31 is -1, chain 0";
    EXPECT_EQ(mQst_errand_pocket(&e), -1);
    // Chain and pocket share one byte, with the pocket in the low five bits. Each setter has to
    // keep the other's bits: chain 2 and pocket 7 give 64 + 7 = 71.
    mQst_set_errand_chain(&e, 2);
    mQst_set_errand_pocket(&e, 7);
    EXPECT_EQ(e.pocket_chain, (2 << 5) | 7);
    EXPECT_EQ(mQst_errand_pocket(&e), 7);
    EXPECT_EQ(mQst_errand_chain(&e), 2);
    // Setting chain and pocket does not occupy the errand; whether it is free depends on its quest
    // header. A null record counts as not free, so a caller cannot take 0 as proof that a quest
    // exists.
    EXPECT_EQ(mQst_CheckFreeQuest(&e.info), 1);
    EXPECT_EQ(mQst_CheckFreeQuest(nullptr), 0);

    Private_info& me = Save_Get(private_info)[0];
    // The delivery search is given just a kind and looks in the current player's record, so
    // now_private must point at a player first.
    common_data.now_private = &me;
    mQst_set_type(&me.delivery[4].info, mQst_TYPE_DELIVERY);
    mQst_set_kind(&me.delivery[4].info, 3);
    EXPECT_EQ(mQst_GetOccuredDeliveryIdx(3), 4);
    EXPECT_EQ(mQst_GetOccuredDeliveryIdx(2), -1);
    villager(2, 0xE002, "Ann   ");
    villager(6, 0xE006, "Ben   ");
    // Villager 2 now holds a contest. The free search passes over the slots without a villager as
    // well as this busy one, and so arrives at 6.
    mQst_set_type(&Save_Get(animals)[2].contest.info, mQst_TYPE_CONTEST);
    mQst_set_kind(&Save_Get(animals)[2].contest.info, 1);
    EXPECT_EQ(mQst_GetOccuredContestIdx(1), 2);
    EXPECT_EQ(mQst_GetFreeContestIdx(Save_Get(animals), ANIMAL_NUM_MAX), 6);
}

using MailRecord = RecordsTest;

TEST_F(MailRecord, StringWidthsAndLetterForm) {
    // The width is what remains after the trailing pad characters are dropped, so a field of pure
    // padding has length 0.
    EXPECT_EQ(mMl_strlen(reinterpret_cast<const u8*>("AB    "), 6, ' '), 2);
    EXPECT_EQ(mMl_strlen(reinterpret_cast<const u8*>("      "), 6, ' '), 0);
    s32 found = -1;
    // This variant stops at the first match and counts it: "AB." gives 3. Without a match it
    // returns the full size, so the found flag is needed to tell a match in the last place from
    // none.
    EXPECT_EQ(mMl_strlen2(&found, reinterpret_cast<const u8*>("AB.CD."), 6, '.'), 3);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(mMl_strlen2(&found, reinterpret_cast<const u8*>("ABCDEF"), 6, '.'), 6);
    EXPECT_EQ(found, 0);

    Mail m;
    const Personal_id alice = pid("Alice ", "Ivra  ", 0xF001, 0x3042);
    const u8 sender[6] = {'P', 'o', 's', 't', ' ', ' '};
    mMl_get_mail_to_player_com(&m, &alice, 0x1FF0, 0x2005, sender, 582, 0, 10);
    // The paper is passed as item number 0x2005 but stored as index 5, so m.paper must not be
    // compared with item numbers.
    EXPECT_EQ(m.paper, 5);
    EXPECT_EQ(m.type, 0);
    EXPECT_EQ(m.letter_kind, 10);
    EXPECT_EQ(m.present, 0x1FF0);
    EXPECT_EQ(m.to.kind, 0);
    EXPECT_EQ(mPr_CheckCmpPersonalID(&m.to.personal_id, &alice), 1);
    // A sender given as a bare name gets name kind 2 and player id 0xFFFF, so it is not taken for
    // a player or a villager.
    EXPECT_EQ(m.from.kind, 2);
    EXPECT_EQ(std::memcmp(m.from.personal_id.player_name, sender, 6), 0);
    EXPECT_EQ(m.from.personal_id.player_id, 0xFFFF);
    EXPECT_EQ(m.header[13], ' ');
    EXPECT_EQ(m.footer[19], ' ');

    Animal_personal_id ann = anm(0xE0F0, "Ann   ", 3);
    Mail_name name;
    // A villager is stored in the same shape as a player's name. Its name_id 3 is carried as
    // player id 0xF003 and comes back as 3, while kind 1 marks the entry as convertible back.
    mMl_set_mail_name_npcinfo(&name, &ann);
    EXPECT_EQ(name.kind, 1);
    EXPECT_EQ(name.personal_id.player_id, 0xF003);
    Animal_personal_id back = {};
    ASSERT_EQ(mMl_get_npcinfo_from_mail_name(&back, &name), 1);
    EXPECT_EQ(back.npc_id, 0xE0F0);
    EXPECT_EQ(back.name_id, 3);
    EXPECT_EQ(back.land_id, 0x3042);
    // Overwriting the entry with a player changes its kind, and the conversion back then refuses
    // with 0.
    mMl_set_to_plname(&name, &alice);
    EXPECT_EQ(mMl_get_npcinfo_from_mail_name(&back, &name), 0);
}

// The rate is key words x 100 / words in whole numbers, so one in three gives 33. A text without
// words gives 0 and must not divide by zero.
TEST_F(MailRecord, KeyWordHitRate) {
    struct Case {
        const char* what;
        std::vector<u16> text;  // from character 0; the rest are spaces
        s32 words, rate;
    } cases[] = {
        {"spaces only, whatever character 0 holds", {0x41}, 0, 0},
        {"one key word", {0x00, 0x01, 0x0A}, 1, 100},
        {"one key word, the last pair of its row", {0x00, 0x24, 0xF1, 0x41}, 1, 100},
        {"a key word and another word after \". \"", {0x00, 0x01, 0x0B, 0x2E, 0x20, 0x41, 0x42, 0x43}, 2, 50},
        {"no key word", {0x41, 0x42, 0x43, 0x20, 0x44}, 2, 0},
        {"three words, one key", {0x41, 0x20, 0x00, 0x01, 0x0E, 0x2C, 0x42}, 3, 33},
    };
    // Breaks are not counted one by one: the ". " row has two separators in a row but still two
    // words. In the last row the comma alone, with no space after it, ends the key word.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        u16 text[96];
        for (u16& ch : text) ch = 0x20;
        for (size_t i = 0; i < c.text.size(); i++) text[i] = c.text[i];
        // Starts at -1 so that a call which leaves the count unwritten fails even on the row
        // expecting 0 words.
        s32 words = -1;
        EXPECT_EQ(mMck_check_key_hit(&words, text), c.rate);
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(mMC_get_mail_hit_rate(&words, text), c.rate);
    }
}

// Each start of play sends at most one savings letter per player, and a bit in state_flags records
// each one sent. The balance of 12000000 earns two letters, so the third start adds nothing, while
// 999999 earns none.
TEST_F(MailRecord, SavingsLettersOnePerStartOfPlay) {
    Private_info& rich = resident(0, "Alice ", 0xF001);
    rich.bank = 12000000;
    // The letters go to the mailbox of the player's own house, so each resident needs one before
    // the first start.
    ASSERT_EQ(mHS_set_use(0, 0), 1);
    Private_info& poor = resident(1, "Bob   ", 0xF002);
    poor.bank = 999999;
    ASSERT_EQ(mHS_set_use(1, 1), 1);
    Mail* box = Save_Get(homes)[0].mailbox;
    const u16 presents[] = {0x1FF0, 0x1FEC};
    const u32 flags[] = {1 | 0x04, 1 | 0x04 | 0x08};
    for (int start = 0; start < 3; start++) {
        SCOPED_TRACE(start);
        mMl_start_send_mail();
        // Starts 0, 1 and 2 expect 1, 2 and 2 letters; the last repeat shows that the bits stop a
        // resend.
        const int sent = start < 2 ? start + 1 : 2;
        EXPECT_EQ(mMl_count_use_mail_space(box, MAIL_BOX_NUM), sent);
        EXPECT_EQ(rich.state_flags, flags[sent - 1]);
        EXPECT_EQ(box[sent - 1].present, presents[sent - 1]);
        EXPECT_EQ(box[sent - 1].letter_kind, 10);
        EXPECT_EQ(box[sent - 1].from.personal_id.player_name[0], 0x91);
        EXPECT_EQ(mMl_count_use_mail_space(Save_Get(homes)[1].mailbox, MAIL_BOX_NUM), 0);
    }

    // A full mailbox, and the post office keeps more than four: no letter.
    rich.state_flags = 1;
    // Type 0 marks a slot as used; a free one holds 255, as a cleared mailbox does.
    for (int i = 0; i < MAIL_BOX_NUM; i++) box[i].type = 0;
    EXPECT_EQ(mMl_chk_mail_free_space(box, MAIL_BOX_NUM), -1);
    EXPECT_EQ(mMl_send_mail(&rich.personal_id, 0, 0, 0x2000, 582, reinterpret_cast<const u8*>("Post  "), 0), 0);
    mMl_start_send_mail();
    EXPECT_EQ(rich.state_flags, 1u) << "the bit stays clear, so it is tried again";
    EXPECT_EQ(mMl_send_mail_box(&poor.personal_id, 0, &box[0], 0, 0x2000, 1, box[0].header, 0), 0)
        << "the addressee does not own player 0's house";
}

using HouseRecord = RecordsTest;

TEST_F(HouseRecord, ClearedHouseHoldsItsTemplatesAndDefaults) {
    for (s32 h = 0; h < 4; h++) {
        SCOPED_TRACE(h);
        // A nonzero value beforehand, so the later check for 0 shows that the clear resets it.
        Save_Get(keep_house)[h] = 9;
        mHm_ClearHomeInfo(h);
        const Home_info& home = Save_Get(homes)[h];
        EXPECT_EQ(mPr_NullCheckPersonalID(&home.personal_id), 1);
        // Items lie in rows of 16, so the cell at x, y is y * 16 + x; x 4 in row 1 is index 20.
        const u16* floor = home.room[0].layer[0].items;
        EXPECT_EQ(floor[1 * 16 + 4], 0x1E98);
        EXPECT_EQ(floor[1 * 16 + 1], 0x3138);
        EXPECT_EQ(home.room[0].layer[1].items[1 * 16 + 1], 0x2B00);
        // The small room's top wall covers x 0 to 5 and ends there. The test of orders relies on
        // this when it finds a wall piece at x 7 after the room has grown.
        for (int x = 0; x < 6; x++) EXPECT_EQ(floor[x], 0xFFFE);
        EXPECT_EQ(floor[6], 0);
        EXPECT_EQ(floor[5 * 16 + 2], 0xFE1E);
        EXPECT_EQ(floor[5 * 16 + 6], 0x4000);
        EXPECT_EQ(floor[7 * 16 + 2], 0x4080);
        EXPECT_EQ(home.room[1].layer[0].items[7 * 16 + 0], 0x4000) << "upper floor";
        EXPECT_EQ(home.room[2].layer[0].items[9 * 16 + 8], 0x4000) << "basement";
        EXPECT_EQ(home.roof_color, h);
        EXPECT_EQ(home.next_roof_color, h);
        EXPECT_EQ(home.flag_design, 0xFF);
        const u8 alarm[4] = {0, 0, 0, 5};
        EXPECT_EQ(std::memcmp(home.alarm, alarm, 4), 0);
        EXPECT_EQ(Save_Get(keep_house)[h], 0);
        for (const Mail& m : home.mailbox) EXPECT_EQ(m.type, 255);
        EXPECT_EQ(home.island.cottage.room.carpet, 13);
        EXPECT_EQ(home.island.cottage.room.layer[0].items[6 * 16 + 6], 0x1818);
        EXPECT_EQ(home.island.cottage.room.layer[0].items[0], 0xFFFE);
    }
    // Wallpaper and carpet differ by house. They are read after all four clears, so a clear that
    // spilled into another house would show here.
    const u8 wallpaper[4] = {3, 41, 55, 42}, carpet[4] = {38, 42, 5, 34};
    for (s32 h = 0; h < 4; h++) {
        EXPECT_EQ(Save_Get(homes)[h].room[0].wallpaper, wallpaper[h]);
        EXPECT_EQ(Save_Get(homes)[h].room[0].carpet, carpet[h]);
    }
}

TEST_F(HouseRecord, ArrangementAndGivingHouses) {
    // Two bits per player hold the house number: 0 + 1 * 4 + 2 * 16 + 3 * 64 = 228 puts each
    // player in the house of the same number.
    EXPECT_EQ(Save_Get(house_arrange), 228);
    EXPECT_EQ(mHS_get_arrange_idx(2), 2);
    EXPECT_EQ(mHS_get_arrange_idx(4), -1);
    Save_Set(house_arrange, 0);  // every player in house 0
    // With every player in house 0, nobody has house 1, and the answer is 4, one past the last
    // player.
    EXPECT_EQ(mHS_get_pl_no(1), 4);
    mHS_house_init();

    resident(0, "Alice ", 0xF001);
    resident(2, "Carol ", 0xF003);
    ASSERT_EQ(mHS_set_use(0, 2), 1) << "player 0 takes house 2, player 2 gets house 0";
    EXPECT_EQ(mHS_get_arrange_idx(0), 2);
    EXPECT_EQ(mHS_get_arrange_idx(2), 0);
    EXPECT_EQ(mHS_get_pl_no_detail(2), 0);
    // Kept so that the refused call can be shown to leave the arrangement alone instead of
    // swapping first and checking later.
    const u8 arranged = Save_Get(house_arrange);
    EXPECT_EQ(mHS_set_use(2, 2), 0) << "house 2 has an owner";
    EXPECT_EQ(Save_Get(house_arrange), arranged);
    EXPECT_EQ(mHS_set_use(4, 1), 0);
    // House 1 is arranged to a player but was never given out. This lookup wants a real owner and
    // answers -1.
    EXPECT_EQ(mHS_get_pl_no_detail(1), -1);

    common_data.player_no = 0;
    // The current home follows the arrangement, so player 0 gets homes[2]. For player 4 the
    // pointer becomes null, which users of now_home must allow for.
    mHm_SetNowHome();
    EXPECT_EQ(common_data.now_home, &Save_Get(homes)[2]);
    common_data.player_no = 4;
    mHm_SetNowHome();
    EXPECT_EQ(common_data.now_home, nullptr);
}

TEST_F(HouseRecord, OrdersApplyOnALaterDay) {
    mHm_ClearAllHomeInfo();
    resident(0, "Alice ", 0xF001);
    ASSERT_EQ(mHS_set_use(0, 0), 1);
    Home_info& home = Save_Get(homes)[0];
    const lbRTC_time today = common_data.time.now_time;
    home.order_day = today.day;
    home.order_month = today.month;
    home.order_year = today.year;
    // The low three bits are the present size and the next three the ordered one, so an order can
    // wait without changing the house.
    home.size_info = 1 << 3;  // size 0, ordered size 1
    home.order_roof_color = 2;
    Save_Get(private_info)[0].state_flags |= 0x200;
    // Notes the size as the owner last knew it; the check answers 1 until the house grows.
    ASSERT_EQ(mHm_KeepHouseSize(0), 1);

    mHm_CheckRehouseOrder();
    EXPECT_EQ(home.size_info & 7, 0) << "not on the day of the order";
    // Flag 0x200 is dropped by the first check even though the order itself still waits.
    EXPECT_EQ(Save_Get(private_info)[0].state_flags & 0x200, 0u);
    EXPECT_EQ(mHm_CheckKeepHouseSize(0), 1);

    lbRTC_Add_DD(&common_data.time.now_time, 1);
    mHm_CheckRehouseOrder();
    EXPECT_EQ(home.size_info & 7, 1);
    EXPECT_EQ(home.roof_color, 2);
    EXPECT_EQ(home.next_roof_color, 2);
    EXPECT_EQ(home.order_flags & 1, 1);
    const u16* floor = home.room[0].layer[0].items;
    EXPECT_EQ(floor[7], 0xFFFE) << "the medium template's top wall";
    EXPECT_EQ(floor[5 * 16 + 6], 0) << "the small template's piece is gone";
    EXPECT_EQ(floor[1 * 16 + 4], 0x1E98) << "furniture is kept";
    EXPECT_EQ(mHm_CheckKeepHouseSize(0), 0) << "extended while the owner was away";
    EXPECT_EQ(mHm_CheckKeepHouseSize(4), 0);

    // The order date is now yesterday, so setting an order flag is enough for the next check to
    // act on it. Flag 4 builds the basement, recorded as bit 8 of flags.
    home.order_flags = 4;
    mHm_CheckRehouseOrder();
    EXPECT_EQ(home.flags & 8, 8);
    EXPECT_EQ(mHm_SetBasement(0), 0) << "only once";
    EXPECT_EQ(mHm_SetBasement(4), 0);

    // Flag 2 brings the statue, which shows up as 5 in the ordered-size bits, not in the present
    // size.
    home.order_flags = 2;
    mHm_CheckRehouseOrder();
    EXPECT_EQ((home.size_info >> 3) & 7, 5) << "the statue came due";
}
