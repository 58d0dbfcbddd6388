// The handheld minigame's data: today's game, the block sent to the handheld
// and its reply, the choice of villagers.
#include "links/m_hby_game.h"

#include "frame/m_common_data.h"
#include "player_records/m_personal_id.h"
#include "services/lb_rtc.h"
#include "villagers/m_npc_record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <vector>
#include "villagers/m_npc_added_types.h"
#include "player_records/m_private_types.h"

// The request for the next program, as the framework is asked for it.
namespace {
s32 g_requested = -1;
}
void ZW_Set_request_type_HbyProg(s32 type) { g_requested = type; }

namespace {

// The Sunday index counted independently: whole weeks since 1 January 2003.
s32 weeks_mod3(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    const sys_days from = year_month_day{year{2003}, month{1}, day{1}};
    const sys_days to = year_month_day{year{y}, month{m}, day{d}};
    return static_cast<s32>(((to - from).count() / 7) % 3);
}

lbRTC_time date(u16 y, u8 m, u8 d) {
    lbRTC_time t{};
    t.year = y;
    t.month = m;
    t.day = d;
    return t;
}

TEST(HbyGame, SundayIndex) {
    struct Case {
        u16 y;
        u8 m, d;
        s32 want;
    } cases[] = {
        {2003, 1, 1, 0}, {2003, 1, 8, 1}, {2003, 1, 15, 2}, {2003, 1, 22, 0},
        {2003, 1, 7, 0}, {2003, 1, 14, 1},
    };
    for (const Case& c : cases) {
        const lbRTC_time t = date(c.y, c.m, c.d);
        EXPECT_EQ(mAP_get_sunday_index(&t), c.want) << c.y << "-" << int(c.m) << "-" << int(c.d);
    }
    // Across leap years (2004 and 2000's rule; 2100 is none) against the calendar.
    const u16 years[] = {2003, 2004, 2005, 2008, 2030, 2099, 2100, 2101};
    for (u16 y : years) {
        for (u8 m = 1; m <= 12; m++) {
            for (u8 d : {1, 15, 28}) {
                const lbRTC_time t = date(y, m, d);
                ASSERT_EQ(mAP_get_sunday_index(&t), weeks_mod3(y, m, d)) << y << "-" << int(m) << "-" << int(d);
            }
        }
        const lbRTC_time end_of_feb = date(y, 3, 1);
        ASSERT_EQ(mAP_get_sunday_index(&end_of_feb), weeks_mod3(y, 3, 1)) << y;
    }
}

TEST(HbyGame, TodaysGameByWeekday) {
    // Monday and Thursday 0, Tuesday and Friday 1, Wednesday and Saturday
    // 2, Sunday the Sunday index: the kind requested is the one loaded next.
    struct Case {
        u8 weekday;
        s32 want;
    } cases[] = {{1, 0}, {4, 0}, {2, 1}, {5, 1}, {3, 2}, {6, 2}};
    for (const Case& c : cases) {
        common_data.time.now_time = date(2005, 6, 8);
        common_data.time.now_time.weekday = c.weekday;
        mAP_decide_today_hby_game();
        EXPECT_EQ(g_requested, c.want) << int(c.weekday);
    }
    // Sunday: 8 January 2003 has the index 1.
    common_data.time.now_time = date(2003, 1, 8);
    common_data.time.now_time.weekday = 0;
    mAP_decide_today_hby_game();
    EXPECT_EQ(g_requested, 1);
}

}  // namespace

namespace {

class HbyBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (Animal_info& a : Save_Get(animals)) mNpc_ClearAnimalInfo(&a);
        std::memset(Save_Get(private_info), 0, sizeof(Save_Get(private_info)));
        common_data.now_private = &Save_Get(private_info)[0];
        std::memcpy(common_data.now_private->personal_id.player_name, "ALICE ", 6);
        common_data.time.season = 3;
        common_data.time.bg_item_profile = 0;
        Save_Get(ground_tex_set) = 5;
    }
    void TearDown() override { common_data.now_private = nullptr; }

    void villagers(std::initializer_list<u16> ids, std::initializer_list<s32> slots) {
        auto slot = slots.begin();
        for (u16 id : ids) Save_Get(animals)[*slot++].id.npc_id = id;
    }
};

TEST_F(HbyBlockTest, BlockLayout) {
    std::vector<u8> block(mAP_SEND_SIZE + 16, 0xEE);
    Personal_id pid{};
    std::memcpy(pid.player_name, "ALICE ", 6);
    std::memcpy(pid.land_name, "FERN  ", 6);
    pid.player_id = 0xF001;
    pid.land_id = 0x3456;
    const s32 size = mAP_make_send_data(block.data(), 0xE001, 0xE002, 0xE0EB, 0xE000, 0xE003, 1, 2, &pid);
    EXPECT_EQ(size, 24876);
    const u8* info = block.data() + mAP_INFO_AT;
    // The ids and the personal id as the handheld reads them: most
    // significant byte first.
    const u8 ids[] = {0xE0, 0x01, 0xE0, 0x02, 0xE0, 0xEB, 0xE0, 0x00, 0xE0, 0x03};
    EXPECT_EQ(std::memcmp(info + 36, ids, sizeof ids), 0);
    EXPECT_EQ(std::memcmp(info + 46, "ALICE FERN  ", 12), 0);
    EXPECT_EQ(info[58], 0xF0);
    EXPECT_EQ(info[59], 0x01);
    EXPECT_EQ(info[60], 0x34);
    EXPECT_EQ(info[61], 0x56);
    EXPECT_EQ(std::memcmp(info + 30, "ALICE ", 6), 0);  // the player's name after the five
    // World info: winter, the grass type modulo 3.
    const u8* world = block.data() + mAP_WORLD_INFO_AT;
    EXPECT_EQ(world[1], 2);
    EXPECT_EQ(world[2], 1);
    EXPECT_EQ(world[3], 0);
    // The two bytes after the info part are not written.
    EXPECT_EQ(block[0x612A], 0xEE);
    EXPECT_EQ(block[0x612B], 0xEE);
    EXPECT_EQ(block[mAP_SEND_SIZE], 0xEE);
}

TEST_F(HbyBlockTest, WorldInfo) {
    u8 out[6] = {9, 9, 9, 9, 9, 9};
    common_data.time.season = 1;
    common_data.time.bg_item_profile = 79;  // the cherry-blossom days
    EXPECT_EQ(mAP_set_world_info4(out), out + 4);
    EXPECT_EQ(out[0], 12);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[4], 9);
}

TEST_F(HbyBlockTest, ReplyFields) {
    u8 reply[mAP_REPLY_BYTES] = {};
    std::memcpy(reply, "AAAAAABBBBBBCCCCCCDDDDDDEEEEEEPLAYER", 36);
    const u8 ids[] = {0xE0, 0x10, 0xE0, 0x11, 0x00, 0x07, 0xE0, 0x13, 0xE0, 0x14};
    std::memcpy(reply + 36, ids, sizeof ids);
    std::memcpy(reply + 46, "ALICE FERN  ", 12);
    reply[58] = 0xF0;
    reply[59] = 0x02;
    reply[60] = 0x12;
    reply[61] = 0x34;
    reply[62] = 1;
    reply[63] = 0xFD;
    for (s32 i = 0; i < 5; i++) reply[64 + i] = static_cast<u8>(10 * i + 1);
    reply[69] = 2;
    reply[70] = 4;
    EXPECT_EQ(mAP_receive_data_to_hby_game_type(reply), 1);
    EXPECT_EQ(mAP_receive_data_to_hby_game_result(reply), 5);
    u8 f[5] = {};
    mAP_receive_data_to_hby_friendship(&f[0], &f[1], &f[2], &f[3], &f[4], reply);
    EXPECT_EQ(f[0], 1);
    EXPECT_EQ(f[4], 41);
    u16 d[5] = {};
    mAP_receive_data_to_hby_distinguish(&d[0], &d[1], &d[2], &d[3], &d[4], reply);
    EXPECT_EQ(d[0], 0xE010);
    EXPECT_EQ(d[2], 0x0007);
    EXPECT_EQ(d[4], 0xE014);
    Personal_id pid{};
    mAP_receive_data_to_hby_personalID(&pid, reply);
    EXPECT_EQ(std::memcmp(pid.player_name, "ALICE ", 6), 0);
    EXPECT_EQ(std::memcmp(pid.land_name, "FERN  ", 6), 0);
    EXPECT_EQ(pid.player_id, 0xF002);
    EXPECT_EQ(pid.land_id, 0x1234);
    u8 name[6] = {};
    mAP_receive_data_to_hby_npc_name(name, reply, 5);
    EXPECT_EQ(std::memcmp(name, "PLAYER", 6), 0);
    EXPECT_EQ(mAP_receive_data_to_update_already(reply), 1);
    reply[69] = 0;
    EXPECT_EQ(mAP_receive_data_to_update_already(reply), 0);
    // The topic villager: index 4 counts with five villagers, not with four.
    struct Case {
        u8 kind, topic;
        s32 want;
    } cases[] = {{1, 4, 4}, {0, 4, 0}, {0, 3, 3}, {2, 5, 0}, {3, 0, 0}, {3, 1, 0}};
    for (const Case& c : cases) {
        reply[62] = c.kind;
        reply[70] = c.topic;
        EXPECT_EQ(mAP_receive_data_to_topic_npc_receive_index(reply), c.want) << int(c.kind) << " " << int(c.topic);
    }
    const s32 counts[] = {4, 5, 5, 0, 4};
    for (s32 k = 0; k < 5; k++) EXPECT_EQ(mAP_hby_game_type_to_npc_num(k), counts[k]) << k;
}

TEST_F(HbyBlockTest, NameBufferIsShared) {
    u8* first = mAP_get_npc_name_string_p(0xE000);
    u8 copy[6];
    std::memcpy(copy, first, 6);
    u8* second = mAP_get_npc_name_string_p(0xE001);
    EXPECT_EQ(first, second);
    // Not a villager's id: the first villager's name.
    u8* other = mAP_get_npc_name_string_p(0x1234);
    EXPECT_EQ(std::memcmp(other, copy, 6), 0);
    EXPECT_EQ(mAP_get_npc_distinguish(0xE005), 0xE005);
}

TEST_F(HbyBlockTest, PicturesOnlyForVillagers) {
    // No handheld archive is loaded here, and an id that is no villager
    // never has a picture.
    for (u16 id : {(u16)0x1234, (u16)0xE0EC, (u16)0xE0FF, (u16)0xE0EC}) {
        EXPECT_EQ(mAP_get_npc_hby_head_chara_data_p(id), nullptr) << id;
        EXPECT_EQ(mAP_get_npc_hby_pal_data_p(id), nullptr) << id;
        EXPECT_EQ(mAP_get_rom_npc_hby_body_chara_data_p(id), nullptr) << id;
    }
}

TEST_F(HbyBlockTest, SelectDistinctVillagers) {
    villagers({0xE010, 0xE011, 0xE012, 0xE013, 0xE014, 0xE015}, {0, 2, 5, 7, 9, 14});
    for (s32 round = 0; round < 20; round++) {
        u16 ids[5] = {};
        ASSERT_TRUE(mAP_select_hby_game_npc(ids, 5));
        std::set<u16> seen(ids, ids + 5);
        EXPECT_EQ(seen.size(), 5u);
        for (u16 id : ids) EXPECT_TRUE(id >= 0xE010 && id <= 0xE015) << id;
    }
    // Fewer villagers than slots: the last slots stay as they were.
    for (Animal_info& a : Save_Get(animals)) mNpc_ClearAnimalInfo(&a);
    villagers({0xE020, 0xE021, 0xE022}, {1, 4, 6});
    u16 ids[5] = {0, 0, 0, 0x7777, 0x7777};
    EXPECT_FALSE(mAP_select_hby_game_npc(ids, 5));
    EXPECT_EQ(std::set<u16>(ids, ids + 3), (std::set<u16>{0xE020, 0xE021, 0xE022}));
    EXPECT_EQ(ids[3], 0x7777);
    EXPECT_EQ(ids[4], 0x7777);
}

}  // namespace

namespace {

// Literal-only Yaz0: a header with the size, then groups of eight bytes
// each under a code byte of eight literals.
std::vector<u8> yaz0_literal(const std::vector<u8>& data) {
    std::vector<u8> out = {'Y', 'a', 'z', '0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const u32 n = static_cast<u32>(data.size());
    out[4] = static_cast<u8>(n >> 24);
    out[5] = static_cast<u8>(n >> 16);
    out[6] = static_cast<u8>(n >> 8);
    out[7] = static_cast<u8>(n);
    for (size_t i = 0; i < data.size(); i += 8) {
        out.push_back(0xFF);
        for (size_t k = i; k < i + 8; k++) out.push_back(k < data.size() ? data[k] : 0);
    }
    return out;
}

TEST_F(HbyBlockTest, AddedVillagersNameIdAndPictures) {
    const s32 slot = 3;
    const u16 id = static_cast<u16>(mAP_ADDED_FIRST + slot);
    Add_animal_info& rec = common_data.add_animal_info[slot];
    rec.number = 0x37;
    std::memcpy(rec.name, "ZEDDIE", 6);
    common_data.add_animal_decoded = 1u << slot;
    EXPECT_EQ(std::memcmp(mAP_get_npc_name_string_p(id), "ZEDDIE", 6), 0);
    EXPECT_EQ(mAP_get_npc_distinguish(id), 0x37);
    // Its picture comes from its compressed data, 37 bytes in, the palette
    // after the picture; only while the slot holds data.
    std::vector<u8> raw(48);
    for (size_t i = 0; i < raw.size(); i++) raw[i] = static_cast<u8>(100 + i);
    const std::vector<u8> packed = yaz0_literal(raw);
    ASSERT_LE(packed.size(), static_cast<size_t>(mAN_DATA_SIZE));
    std::memcpy(Save_Get(added_animals).data[slot], packed.data(), packed.size());
    Save_Get(added_animals).used = 0;
    EXPECT_EQ(mAP_get_npc_hby_head_chara_data_p(id), nullptr);
    Save_Get(added_animals).used = 1u << slot;
    const u8* head = mAP_get_npc_hby_head_chara_data_p(id);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head[0], 137);
    EXPECT_EQ(head[10], 147);
    EXPECT_EQ(mAP_get_npc_hby_pal_data_p(id), head + 2048);
    Save_Get(added_animals).used = 0;
    common_data.add_animal_decoded = 0;
}

}  // namespace
