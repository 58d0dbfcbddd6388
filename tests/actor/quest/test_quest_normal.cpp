// The normal talk on the quest manager's rig: the first step's hint or topic
// through the step dispatcher, the weighted topic draw and its retries, the
// topic deciders' message numbers and strings, the memory talk, and the
// message's orders (posted into the demo order table and picked up by the
// real wait) with the trades they run on the pockets and wallet.
#include "records_fixture.h"

#include "actor/quest/ac_quest_manager.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "field/m_field_info.h"
#include "field/m_island.h"
#include "frame/brevik.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "player_records/m_pockets.h"
#include "player_records/m_shop.h"
#include "villagers/m_npc.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_quest_reserve.h"
#include "pi_test.h"
#include "scripted_rand.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Draws that leave the 100-entry topic table in fill order (every swap
// exchanges position 0 with itself) and then pick position pos.
std::vector<f32> topic_draw(s32 pos) {
    std::vector<f32> v(60, 0.0f);
    v.push_back((static_cast<f32>(pos) + 0.5f) / 100.0f);
    return v;
}

void append(std::vector<f32>& to, const std::vector<f32>& more) { to.insert(to.end(), more.begin(), more.end()); }

class NormalTalk : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        me = &resident(0, "Alice ", 0xF001);
        common_data.now_private = me;
        common_data.player_no = 0;
        me->first_job_hint = 0x80;
        ann = &villager(0, 0xE001, "Ann   ", 2, 2);
        ann->id.looks = 2;
        Save_Set(remove_animal_no, 255);
        mQst_ClearTalkSelect();
        mISL_ClearNowPlayerAction_land();
        clip_clear();
        brevik_InitArena(heap.data(), static_cast<u32>(heap.size()));
        mgr = static_cast<Quest_manager_actor*>(std::calloc(1, sizeof(Quest_manager_actor)));
        aQMgr_actor_ct(&mgr->actor, nullptr);
        mDemo_Init(nullptr);
        npc = static_cast<Npc_actor*>(std::calloc(1, sizeof(Npc_actor)));
        npc->actor.part = ACTOR_PART_NPC;
        npc->actor.fg_name = 0xE001;
        npc->animal_info = ann;
        *mgr->client = &npc->actor;
        mgr->talk_kind = aQMgr_TALK_KIND_NORMAL;
        aQMgr_talk_common_proc(mgr, 8);
    }
    void TearDown() override {
        aQMgr_actor_dt(&mgr->actor, nullptr);
        std::free(mgr);
        std::free(npc);
        brevik_CleanupArena();
        mDemo_Init(nullptr);
        RecordsTest::TearDown();
    }
    // The player's memory in Ann's record, known to the manager as the
    // talk's memory cell.
    Animal_memory& remember(s8 friendship, s32 slot = 0) {
        Animal_memory& m = ann->memory[slot];
        mNpc_SetAnimalMemory(&me->personal_id, &ann->id, &m);
        m.friendship = friendship;
        aQMgr_actor_set_memory(&npc->actor);
        return m;
    }
    // Another player's memory, met in the given town.
    Animal_memory& other_memory(s32 slot, const char* name, const char* home_town, u16 home_id, const char* met_in,
                                u16 met_id, s8 friendship = 0) {
        Animal_memory& m = ann->memory[slot];
        m.player = pid(name, home_town, static_cast<u16>(0xF100 + slot), home_id);
        std::memcpy(m.talk_land_name, met_in, 6);
        m.talk_land_id = met_id;
        m.friendship = friendship;
        return m;
    }
    // The normal talk begins at its first step.
    void start_normal() {
        aQMgr_talk_common_proc(mgr, 3);
        mgr->talk_kind = aQMgr_TALK_KIND_NORMAL;
        aQMgr_talk_common_proc(mgr, 8);
        mgr->talk_step = 0;
        aQMgr_talk_init(mgr);
    }
    // The message posts an order; the demo-order wait takes it and the
    // order step runs.
    // A value of 0 is never posted (the wait takes non-zero values only), so
    // that one is handed to the order step directly.
    void order(u16 index, u16 value) {
        mgr->wait_kind = aQMgr_WAIT_DEMO_ORDER;
        mgr->talk_step = 1;
        if (value == 0) {
            mgr->order.index = index;
            mgr->order.value = 0;
        } else {
            mDemo_Set_OrderValue(9, index, value);
            ASSERT_EQ(aQMgr_talk_sub(mgr), 1);
        }
        aQMgr_talk_init(mgr);
    }
    // A decider with fresh variant bits; unscripted draws are 0, so the
    // variant is the first.
    s32 decide(s32 topic) {
        mQst_ClearTalkSelect();
        if (scripted_rand::armed) return aQMgr_topic_proc[topic](mgr, 2);
        scripted_rand::Script zeros(std::vector<f32>{});
        return aQMgr_topic_proc[topic](mgr, 2);
    }
    s32 continue_msg() { return mMsg_Get_base_window_p()->continue_msg_num; }
    std::string free_str(s32 slot) {
        const auto& f = mMsg_Get_base_window_p()->free_str[slot];
        return std::string(reinterpret_cast<const char*>(f.str), static_cast<size_t>(f.len));
    }
    std::string item_str(s32 slot) {
        const auto& f = mMsg_Get_base_window_p()->item_str[slot];
        return std::string(reinterpret_cast<const char*>(f.str), static_cast<size_t>(f.len));
    }
    static std::string archive(s32 n) {
        u8 buf[66];
        mString_Load_StringFromRom(buf, sizeof(buf), n);
        return std::string(reinterpret_cast<const char*>(buf), sizeof(buf));
    }
    // String n without its padding, as a free string shows it.
    static std::string text(s32 n) {
        std::string s = archive(n);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // What an item string shows of string n: at most 16 characters.
    static std::string item_text(s32 n) { return text(n).substr(0, 16); }
    void fill_pockets(u16 item = 0x1000) {
        for (u16& p : me->pockets) p = item;
    }
    Normal_info& info() { return *aQMgr_get_normal_info(); }

    std::vector<u8> heap = std::vector<u8>(0x10000);
    Quest_manager_actor* mgr = nullptr;
    Private_info* me = nullptr;
    Animal_info* ann = nullptr;
    Npc_actor* npc = nullptr;
};

}  // namespace

// Every table gives every topic its share of a hundred; slots 20-22 hold no
// topic, and whatever the generator does, a drawn topic has a weight.
TEST_F(NormalTalk, TopicDrawOnlyPicksWeightedTopics) {
    const u8* tables[4] = {l_aqmgr_prob_table_1st, l_aqmgr_prob_table_a, l_aqmgr_prob_table_b,
                           l_aqmgr_prob_table_fin};
    for (const u8* t : tables) {
        s32 sum = 0;
        for (s32 j = 0; j < aQMgr_TOPIC_SLOTS; j++) sum += t[j];
        EXPECT_EQ(sum, 100);
        EXPECT_EQ(t[20] + t[21] + t[22], 0);
        for (s32 i = 0; i < 3000; i++) {
            const u8 topic = aQMgr_decide_idx_prob_table(t, aQMgr_TOPIC_SLOTS);
            ASSERT_LT(topic, aQMgr_TOPIC_NUM);
            ASSERT_GT(t[topic], 0) << "topic " << int(topic);
        }
    }
    // Unshuffled, the table is laid out in topic order: the first and last
    // position of each topic's run of the first table.
    const struct {
        s32 pos;
        u8 topic;
    } cases[] = {{0, 0}, {7, 0}, {8, 1}, {46, 8}, {47, 9}, {52, 9}, {53, 10}, {95, 18}, {96, 19}, {99, 19}};
    for (const auto& c : cases) {
        scripted_rand::Script rand(topic_draw(c.pos));
        EXPECT_EQ(aQMgr_decide_idx_prob_table(l_aqmgr_prob_table_1st, aQMgr_TOPIC_SLOTS), c.topic) << c.pos;
        EXPECT_EQ(rand.draws(), 61) << "30 swaps of two positions and the pick";
    }
    // A swap exchanges the two drawn positions.
    std::vector<f32> swap = {0.005f, 0.995f};
    swap.resize(60, 0.0f);
    swap.push_back(0.005f);
    scripted_rand::Script rand(swap);
    EXPECT_EQ(aQMgr_decide_idx_prob_table(l_aqmgr_prob_table_1st, aQMgr_TOPIC_SLOTS), 19);
}

// A refused topic is drawn again from table b after topics 0-14 and from
// table a after topics 15-19, three times at most, then once from fin; when
// fin refuses too the talk ends on the common line, never on no message.
TEST_F(NormalTalk, RefusedTopicsRetryFromBOrAThenFin) {
    fill_pockets();  // trades for an empty pocket refuse
    // Ann's hint (topic 8) is b's positions 16-19, weather (2) a's 14-19.
    const s32 hint = 8197;
    const s32 weather = 8300;
    common_data.weather = 0;
    struct Case {
        const char* what;
        std::vector<s32> positions;
        s32 msg;
    };
    const Case cases[] = {
        {"topic 9 refuses: b", {47, 17}, hint},
        {"topic 15 refuses: a", {80, 17}, weather},
        {"topic 19 after topic 9: a", {47, 95, 17}, weather},
        {"three refusals, then fin's hint", {47, 95, 95, 65, 95}, hint},
        {"fin refuses too: the common line", {47, 95, 95, 65, 40}, 684},
    };
    for (const Case& c : cases) {
        std::vector<f32> draws;
        for (size_t i = 0; i < c.positions.size(); i++) {
            append(draws, topic_draw(c.positions[i]));
            if (i + 1 == c.positions.size()) draws.push_back(0.0f);  // the variant
        }
        mQst_ClearTalkSelect();
        scripted_rand::Script rand(draws);
        start_normal();
        EXPECT_EQ(continue_msg(), c.msg) << c.what;
        EXPECT_EQ(mgr->msg_no, c.msg) << c.what;
        EXPECT_EQ(mMsg_Get_base_window_p()->force_next, 1);
        EXPECT_EQ(mgr->talk_step, 1);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_DEMO_ORDER);
        EXPECT_FALSE(rand.overran()) << c.what;
        EXPECT_EQ(rand.left(), c.msg == 684 ? 1 : 0) << c.what;
    }
}

// Until the first-job hints are over every normal talk is the next hint,
// 2113 + looks x 10 + count; the eleventh talk draws a topic.
TEST_F(NormalTalk, HintsThenTopic) {
    me->first_job_hint = 0;
    for (s32 n = 0; n < 10; n++) {
        scripted_rand::Script rand{};
        start_normal();
        EXPECT_EQ(continue_msg(), 2113 + 2 * 10 + n);
        EXPECT_EQ(rand.draws(), 0) << "a hint draws no topic";
    }
    EXPECT_EQ(me->first_job_hint, 0x80);
    std::vector<f32> draws = topic_draw(0);
    draws.push_back(0.0f);
    scripted_rand::Script rand(draws);
    start_normal();
    EXPECT_EQ(continue_msg(), 5821) << "topic 0 of looks 2, variant 0";
    // Another personality's hints start at its own ten.
    me->first_job_hint = 3;
    ann->id.looks = 5;
    start_normal();
    EXPECT_EQ(continue_msg(), 2113 + 50 + 3);
}

// The common strings of a normal talk: the fruit, the villager's town, the
// player who named it and another villager.
TEST_F(NormalTalk, CommonFreeStrings) {
    villager(1, 0xE002, "Bob   ");
    ann->parent = me->personal_id;
    scripted_rand::Script rand{0.0f};
    aQMgr_normal_set_free_str(mgr);
    EXPECT_EQ(free_str(12), "Alice");
    EXPECT_EQ(free_str(13), "Bob");
    EXPECT_EQ(free_str(11).substr(0, 4), "Ivra");
}

// Weather and time: 12 per time kind, 4 per weather (3 counts as 0); a
// visitor's weather messages sit one above a resident's.
TEST_F(NormalTalk, WeatherAndTimeMessages) {
    const struct {
        u8 hour;
        s16 weather;
        s32 offset;
    } cases[] = {{5, 0, 0}, {9, 1, 4}, {10, 2, 20}, {16, 0, 12}, {17, 1, 28}, {23, 2, 32}, {0, 0, 36}, {4, 3, 36}};
    for (const auto& c : cases) {
        common_data.time.now_time.hour = c.hour;
        common_data.weather = c.weather;
        EXPECT_EQ(decide(1), 7167 + c.offset) << int(c.hour) << " " << c.weather;
    }
    common_data.weather = 2;
    EXPECT_EQ(decide(2), 8300 + 10);
    common_data.player_no = 4;
    EXPECT_EQ(decide(2), 8300 + 1 + 10);
}

// Friendship levels by the signed table -51, 29, 79; 80 and more without
// the gift is level 5 (variant 1 with full pockets); a best friend who got
// the gift is level 4.
TEST_F(NormalTalk, FriendshipLevels) {
    const s32 B = 19135;
    EXPECT_EQ(decide(5), B + 2) << "no memory counts as 0";
    const struct {
        s8 f;
        u8 flags;
        bool full;
        s32 msg;
        s32 free_idx;
    } cases[] = {
        {-128, 0, false, B, -1},     {-51, 0, false, B, -1},      {-50, 0, false, B + 2, -1},
        {29, 0, false, B + 2, -1},   {30, 0, false, B + 4, -1},   {79, 0, false, B + 4, -1},
        {80, 0, false, B + 10, 0},   {127, 0, true, B + 11, -1},  {80, 0x20, false, B + 8, -1},
        {79, 0x20, false, B + 4, -1},
    };
    for (const auto& c : cases) {
        Animal_memory& m = remember(c.f);
        m.flags = c.flags;
        std::memset(me->pockets, 0, sizeof(me->pockets));
        if (c.full) fill_pockets();
        aQMgr_init_normal_info();
        EXPECT_EQ(decide(5), c.msg) << int(c.f) << " " << int(c.flags);
        EXPECT_EQ(info().free_idx, c.free_idx) << int(c.f);
    }
    // The gift was given, but another player is the best friend: level 3.
    remember(90).flags = 0x20;
    other_memory(1, "Carl  ", "Ivra  ", 0x3042, "Ivra  ", 0x3042, 120);
    EXPECT_EQ(decide(5), B + 6);
}

// Relationship: three villagers are needed; the pair kind is 1 for two of
// sex 0, 2 for two of sex 1, 0 for a mixed pair, which names its sex-0
// villager first.
TEST_F(NormalTalk, RelationshipNamesAndPairKinds) {
    Animal_info& bob = villager(1, 0xE002, "Bob   ");
    EXPECT_EQ(decide(3), -1) << "only one other villager";
    Animal_info& cat = villager(2, 0xE003, "Cat   ");
    const struct {
        u8 bob_looks, cat_looks;
        s32 pair;
        const char* first;
    } cases[] = {{2, 3, 1, "Bob"}, {0, 5, 2, "Bob"}, {0, 2, 0, "Cat"}, {4, 1, 0, "Bob"}};
    for (const auto& c : cases) {
        bob.id.looks = c.bob_looks;
        cat.id.looks = c.cat_looks;
        const s32 relation = mNpc_GetRelation(&bob.id, &cat.id);
        scripted_rand::Script rand{0.0f, 0.0f};
        EXPECT_EQ(aQMgr_topic_proc[3](mgr, 2), 17223 + 5 * c.pair + relation) << int(c.bob_looks);
        EXPECT_EQ(free_str(14), c.first);
        EXPECT_EQ(free_str(15), std::string(c.first) == "Bob" ? "Cat" : "Bob");
    }
}

// Trade topics: the first empty pocket; furniture of kind 1 before kind 3
// before carpets before wallpaper, never the item just traded; money above
// 2,999; an insect or a fish with its pocket and flag.
TEST_F(NormalTalk, TradeTopicTests) {
    fill_pockets(0x2100);
    EXPECT_EQ(decide(9), -1);
    me->pockets[6] = 0;
    me->pockets[9] = 0;
    EXPECT_EQ(decide(9), 6002);
    EXPECT_EQ(info().free_idx, 6);
    me->money = 2999;
    EXPECT_EQ(decide(11), -1);
    me->money = 3000;
    EXPECT_EQ(decide(11), 6222);

    EXPECT_EQ(decide(10), -1);
    me->pockets[1] = 0x2700;  // wallpaper
    me->pockets[2] = 0x2600;  // carpet
    me->pockets[3] = 0x3010;  // furniture, kind 3
    me->pockets[8] = 0x1234;  // furniture, kind 1
    me->pocket_cond[8] = 1;
    EXPECT_EQ(decide(10), 6090);
    EXPECT_EQ(info().give_idx, 3) << "kind 1 only with condition 0";
    me->pocket_cond[8] = 0;
    decide(10);
    EXPECT_EQ(info().give_idx, 8);
    mgr->trade_item = 0x1234;
    me->pockets[3] = 0;
    decide(10);
    EXPECT_EQ(info().give_idx, 2) << "the item just traded is not asked for";
    me->pockets[2] = 0;
    decide(10);
    EXPECT_EQ(info().give_idx, 1);

    EXPECT_EQ(decide(12), -1);
    me->pockets[10] = 0x2305;  // fish
    EXPECT_EQ(decide(12), 6248 + 2);
    EXPECT_EQ(info().give_idx, 10);
    EXPECT_EQ(info().item_flags, 2);
    me->pockets[12] = 0x2D2F;  // insect
    mQst_ClearTalkSelect();
    {
        scripted_rand::Script rand{0.4f, 0.0f};
        EXPECT_EQ(aQMgr_topic_proc[12](mgr, 2), 6248);
        EXPECT_EQ(info().give_idx, 12);
        EXPECT_EQ(info().item_flags, 1);
    }
    mQst_ClearTalkSelect();
    scripted_rand::Script rand{0.6f, 0.0f};
    EXPECT_EQ(aQMgr_topic_proc[12](mgr, 2), 6248 + 2);
}

// The special event: refused without one, after a day of a visitor's start,
// and after a sale's end; a sale names the first goods it can.
TEST_F(NormalTalk, SpecialEventTopic) {
    mEv_special_event& e = Save_Get(event_save).special_event;
    e.kind = -1;
    EXPECT_EQ(decide(17), -1);
    common_data.time.now_time = {0, 0, 12, 20, 4, 5, 2004};
    e.start = {0, 0, 9, 20, 4, 5, 2004};
    e.kind = 2;
    EXPECT_EQ(decide(17), 6277 + 6) << "a visitor's start day";
    e.start.day = 19;
    EXPECT_EQ(decide(17), -1) << "a visitor gone by";
    e.start.day = 22;
    EXPECT_EQ(decide(17), 6277 + 6) << "a visitor to come";
    e.kind = 0;
    e.start.day = 19;
    const lbRTC_time end = {0, 0, 18, 21, 4, 5, 2004};
    std::memcpy(e.data + 8, &end, sizeof(end));
    const u16 goods[5] = {0x2102, 0x2800, 0x2600, 0x1000, 0};
    std::memcpy(e.data + 16, goods, sizeof(goods));
    EXPECT_EQ(decide(17), 6277);
    EXPECT_EQ(free_str(11), text(1374)) << "the carpet is the first goods that is named";
    const u16 none[5] = {0x2102, 0x2800, 0x2D00, 0x2300, 0};
    std::memcpy(e.data + 16, none, sizeof(none));
    EXPECT_EQ(decide(17), -1);
    std::memcpy(e.data + 16, goods, sizeof(goods));
    common_data.time.now_time.day = 21;
    common_data.time.now_time.hour = 18;
    EXPECT_EQ(decide(17), -1) << "the sale is over";
}

// Moving out: only the villager set to move out, never to a visitor; a
// villager's own actions told once each.
TEST_F(NormalTalk, MovingOutAndPlayerActions) {
    EXPECT_EQ(decide(19), -1);
    villager(1, 0xE002, "Bob   ");
    Save_Set(remove_animal_no, 1);
    EXPECT_EQ(decide(19), -1);
    Save_Set(remove_animal_no, 0);
    EXPECT_EQ(decide(19), 7381);
    common_data.player_no = 4;
    EXPECT_EQ(decide(19), -1);
    common_data.player_no = 0;

    EXPECT_EQ(decide(15), -1);
    Animal_memory& m = remember(10);
    mISL_SetNowPlayerAction((1u << 2) | (1u << 20));
    ASSERT_EQ(mISL_GetNowPlayerActionNum_land(), 2);
    scripted_rand::Script rand{0.9f};
    EXPECT_EQ(aQMgr_topic_proc[15](mgr, 2), 19185 + 20);
    EXPECT_EQ(mISL_GetNowPlayerActionNum_land(), 1) << "told once";
    EXPECT_EQ(m.action_talk, 1u << 20) << "remembered for other players";
}

// Memory talk: another town's player met in this town without a letter is
// M + 3; the player's own memory alone is M + 8 above friendship 80, else
// nothing; other players' actions are told and cleared.
TEST_F(NormalTalk, MemoryTopics) {
    const s32 M = 6326;
    remember(80);
    EXPECT_EQ(decide(13), -1);
    remember(81);
    EXPECT_EQ(decide(13), M + 8);
    EXPECT_EQ(info().memory, nullptr);

    Animal_memory& dan = other_memory(2, "Dan   ", "Oslo  ", 0x3077, "Ivra  ", 0x3042);
    dan.last_talk = {0, 0, 10, 3, 1, 4, 2004};
    // Class 1 (met here, from another town) is M + 2 (+1 without a letter);
    // a class that finds nothing falls back to any placed memory, M + 6.
    const struct {
        f32 k;
        s32 msg;
    } classes[] = {{0.0f, M + 7}, {0.5f, M + 3}, {0.9f, M + 7}};
    for (const auto& c : classes) {
        scripted_rand::Script rand{c.k, 0.0f};
        EXPECT_EQ(aQMgr_topic_proc[13](mgr, 2), c.msg) << c.k;
        EXPECT_EQ(info().memory, &dan);
        EXPECT_EQ(info().mail, nullptr);
    }
    scripted_rand::Script rand{0.0f, 0.0f};
    aQMgr_topic_proc[13](mgr, 2);
    EXPECT_EQ(free_str(15), "Dan");
    EXPECT_EQ(free_str(14).substr(0, 4), "Oslo");
    EXPECT_EQ(free_str(16).substr(0, 4), "Ivra") << "where they met";
    u8 year[66];
    const s32 len = mString_Load_YearStringFromRom(year, 2004);
    EXPECT_EQ(free_str(17), std::string(reinterpret_cast<const char*>(year), static_cast<size_t>(len)));
    dan.flags = 1;
    {
        scripted_rand::Script r2{0.5f, 0.0f};
        EXPECT_EQ(aQMgr_topic_proc[13](mgr, 2), M + 2) << "with a letter";
        EXPECT_EQ(info().mail, &dan.mail);
    }
    // Met in another town: class 0.
    std::memcpy(dan.talk_land_name, "Oslo  ", 6);
    dan.talk_land_id = 0x3077;
    dan.flags = 0;
    {
        scripted_rand::Script r3{0.0f, 0.0f};
        EXPECT_EQ(aQMgr_topic_proc[13](mgr, 2), M + 1);
    }

    EXPECT_EQ(decide(16), -1) << "no action to tell";
    dan.action_talk = (1u << 5) | (1u << 27);
    ann->memory[0].action_talk = 1u << 2;  // the player's own: never told to the player
    scripted_rand::Script r4{0.0f, 0.7f};
    EXPECT_EQ(aQMgr_topic_proc[16](mgr, 2), 19475 + 27);
    EXPECT_EQ(dan.action_talk, 1u << 5);
    EXPECT_EQ(free_str(15), "Dan");
}

// Letters: the stock letter never fails and names nobody; a poor friend who
// is the best friend shows nothing; the best friend's letter is shown.
TEST_F(NormalTalk, LetterTopics) {
    const s32 L = 6301;
    remember(10);
    mMsg_Set_free_str(mMsg_Get_base_window_p(), 15, reinterpret_cast<const u8*>("marker"), 6);
    {
        scripted_rand::Script rand{0.99f, 0.0f};
        EXPECT_EQ(aQMgr_topic_proc[14](mgr, 2), L + 5);
        EXPECT_EQ(info().memory, nullptr);
        EXPECT_NE(info().mail, nullptr);
        EXPECT_EQ(free_str(15), "marker") << "the stock letter names no one";
    }
    Animal_memory& eve = other_memory(3, "Eve   ", "Ivra  ", 0x3042, "Ivra  ", 0x3042, 20);
    eve.flags = 1;
    ann->memory[0].friendship = 10;
    {
        scripted_rand::Script rand{0.7f, 0.0f};  // k = 4, the less friendly: Eve
        EXPECT_EQ(aQMgr_topic_proc[14](mgr, 2), L + 4);
        EXPECT_EQ(info().memory, &eve);
    }
    // Eve is not a best friend below 80: still shown. At 85 she is, and
    // the less-friendly getter refuses without a fallback.
    eve.friendship = 85;
    {
        scripted_rand::Script rand{0.7f, 0.0f};
        EXPECT_EQ(aQMgr_topic_proc[14](mgr, 2), -1);
    }
    {
        scripted_rand::Script rand{0.2f, 0.0f};  // k = 1, the best friend
        EXPECT_EQ(aQMgr_topic_proc[14](mgr, 2), L + 1);
        EXPECT_EQ(info().mail, &eve.mail);
        EXPECT_EQ(free_str(15), "Eve");
    }
}

// Showing the letter closes the window, opens the letter board (to read)
// with the stock letter and six spaces for its sender, then reopens the
// message.
TEST_F(NormalTalk, ShowLetter) {
    Submenu* sub = static_cast<Submenu*>(std::calloc(1, sizeof(Submenu)));
    mgr->submenu = sub;
    Normal_info& n = info();
    aQMgr_init_normal_info();
    {
        scripted_rand::Script rand{0.0f, 0.0f};
        n.mail = aQMgr_get_memory_mail_secret(&n);
    }
    order(4, 1);
    EXPECT_EQ(mgr->talk_step, 2);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG_DISAPPEAR);
    EXPECT_EQ(mMsg_Get_base_window_p()->lock_continue, 1);
    aQMgr_talk_init(mgr);
    EXPECT_EQ(mgr->talk_step, 3);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_HAND_ITEM);
    EXPECT_EQ(sub->menu_kind, 12);
    EXPECT_EQ(sub->param1, 1) << "the board shows the letter, read only";
    EXPECT_EQ(sub->param_data, aQMgr_get_show_mail());
    EXPECT_EQ(std::memcmp(aQMgr_get_show_mail()->from.personal_id.player_name, "      ", 6), 0);
    EXPECT_EQ(aQMgr_get_show_mail()->letter_kind, 0);
    aQMgr_talk_init(mgr);  // step 3 reopens the message
    EXPECT_EQ(mgr->talk_step, 1);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_DEMO_ORDER);
    EXPECT_EQ(mMsg_Get_base_window_p()->lock_continue, 0);
    std::free(sub);
    mgr->submenu = nullptr;
}

// Orders: the roof colour (0 and 17 give 0), friendship (100 adds 100, 101
// takes 1), the move-out cancel for any value but 1, the calendar strings
// for any value but 2; an order index the table does not know does nothing.
TEST_F(NormalTalk, Orders) {
    Home_info& home = Save_Get(homes)[0];
    const struct {
        u16 value;
        u8 colour;
    } roofs[] = {{0, 0}, {1, 0}, {2, 1}, {16, 15}, {17, 0}, {0xFFFF, 0}};
    for (const auto& r : roofs) {
        home.roof_color = home.next_roof_color = 9;
        order(0, r.value);
        EXPECT_EQ(home.roof_color, r.colour) << r.value;
        EXPECT_EQ(home.next_roof_color, r.colour) << r.value;
        EXPECT_EQ(mgr->talk_step, 1);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_DEMO_ORDER);
    }
    me->state_flags = 0x200;
    order(0, 5);
    EXPECT_EQ(home.roof_color, 4);
    EXPECT_EQ(home.next_roof_color, 0) << "a roof already repainted keeps its next colour";
    common_data.player_no = 4;
    order(0, 8);
    EXPECT_EQ(home.roof_color, 4) << "a visitor has no house";
    common_data.player_no = 0;

    order(5, 100);  // no memory of the player: nothing to change
    Animal_memory& m = remember(0);
    const struct {
        u16 value;
        s32 friendship;
    } changes[] = {{100, 100}, {101, 99}, {150, 49}, {0, 49}, {27, 76}, {228, -52}};
    for (const auto& c : changes) {
        order(5, c.value);
        EXPECT_EQ(m.friendship, c.friendship) << c.value;
    }

    for (u16 v : {0, 2, 3}) {
        Save_Set(remove_animal_no, 4);
        order(1, v);
        EXPECT_EQ(Save_Get(remove_animal_no), 255) << v;
    }
    Save_Set(remove_animal_no, 4);
    order(1, 1);
    EXPECT_EQ(Save_Get(remove_animal_no), 4);
    EXPECT_EQ(mgr->talk_step, 7) << "the word-ending editor after the window closes";
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_MSG_DISAPPEAR);

    for (u16 v : {0, 1, 3}) {
        mMsg_Set_free_str(mMsg_Get_base_window_p(), 11, reinterpret_cast<const u8*>("x"), 1);
        order(7, v);
        EXPECT_NE(free_str(11), "x") << v;
        EXPECT_EQ(mgr->talk_step, 1);
    }
    order(7, 2);
    EXPECT_EQ(mgr->talk_step, 12);
    order(8, 1);
    EXPECT_EQ(mgr->talk_step, 6);

    // An unknown order index: nothing changes, the talk waits on.
    home.roof_color = 9;
    mgr->order.index = 12;
    mgr->order.value = 3;
    mgr->talk_step = 1;
    aQMgr_talk_init(mgr);
    EXPECT_EQ(home.roof_color, 9);
    EXPECT_EQ(mgr->talk_step, 1);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_DEMO_ORDER);
}

// Deciders: the pay ranges and their cut to tens, the wallet's whole and
// half, the gift item; 18-21 and unknown values leave the trade alone.
TEST_F(NormalTalk, TradeDeciders) {
    me->pockets[4] = 0x1100;
    const struct {
        u16 v;
        f32 r;
        s32 pay;
    } cases[] = {
        {1, 0.0f, 100},     {1, 0.99999f, 2990}, {1, 0.5f, 1550}, {2, 0.99999f, 4990}, {5, 0.7f, 3000},
        {6, 0.7f, 1000},    {9, 0.7f, 12345},    {10, 0.7f, 6172}, {3, 0.7f, 12345},  {4, 0.7f, 6172},
        {12, 0.99999f, 490}, {13, 0.0f, 1000},   {14, 0.99999f, 4990}, {15, 0.0f, 2000}, {15, 0.99999f, 2990},
        {16, 0.99999f, 1990}, {17, 0.99999f, 990},
    };
    me->money = 12345;
    for (const auto& c : cases) {
        aQMgr_init_normal_info();
        std::vector<f32> draws(40, 0.0f);
        draws.push_back(c.r);
        // The pay is the last draw: count the others first.
        s32 before = 0;
        {
            scripted_rand::Script probe(std::vector<f32>(40, 0.0f));
            order(2, c.v);
            before = probe.draws();
        }
        aQMgr_init_normal_info();
        std::vector<f32> script(static_cast<size_t>(before > 0 ? before - 1 : 0), 0.0f);
        script.push_back(c.r);
        scripted_rand::Script rand(script);
        order(2, c.v);
        EXPECT_EQ(info().pay, c.pay) << c.v << " " << c.r;
        EXPECT_EQ(free_str(19), std::to_string(c.pay)) << c.v;
        if (c.v <= 13) {
            EXPECT_EQ(info().give_idx, 4) << c.v;
            EXPECT_EQ(info().items[0], 0x1100) << c.v;
        }
    }
    // The fixed-choice deciders name 0x2512 as the chosen offer.
    aQMgr_init_normal_info();
    order(2, 8);
    EXPECT_EQ(info().items[4], 0x2512);
    // Every 1 in 10 draw of a furniture offer could be the villager's own
    // furniture: the offers never repeat the asked item.
    for (s32 i = 1; i <= 3; i++) EXPECT_NE(info().items[i], 0x1100);

    const Normal_info before = info();
    for (u16 v : {18, 19, 20, 21, 23, 0, 300}) {
        scripted_rand::Script rand{};
        order(2, v);
        EXPECT_EQ(rand.draws(), 0) << v;
        EXPECT_EQ(std::memcmp(&before, &info(), sizeof(Normal_info)), 0) << v;
    }
    order(2, 22);
    EXPECT_EQ(info().items[1], 0x2A46 + std::max<s32>(mNpc_GetMDIdx(0xE001), 0));
}

// The wallet takes at most 99,999: what exceeds goes into bags of 30,000,
// the first into the traded item's pocket, and what no pocket holds is lost.
TEST_F(NormalTalk, MoneyIntoWalletAndBags) {
    fill_pockets();
    Normal_info& n = info();
    aQMgr_init_normal_info();
    me->money = 80000;
    n.pay = 30000;
    n.give_idx = 3;
    me->pockets[3] = 0;
    me->pocket_cond[3] = 4;
    aQMgr_trade_give_money();
    EXPECT_EQ(me->money, 80000u);
    EXPECT_EQ(me->pockets[3], 0x2102);
    EXPECT_EQ(me->pocket_cond[3], 0) << "a plain bag";

    me->money = 80000;
    n.give_idx = -1;
    aQMgr_trade_give_money();
    EXPECT_EQ(me->money, 99999u) << "no pocket: the rest is lost";

    me->money = 99999;
    n.pay = 70000;
    me->pockets[6] = 0;
    me->pockets[11] = 0;
    aQMgr_trade_give_money();
    EXPECT_EQ(me->money, 99999u);
    EXPECT_EQ(me->pockets[6], 0x2102);
    EXPECT_EQ(me->pockets[11], 0x2102);

    me->money = 50000;
    n.pay = 49999;
    aQMgr_trade_give_money();
    EXPECT_EQ(me->money, 99999u) << "exactly full needs no bag";
    me->money = 500;
    n.pay = 700;
    aQMgr_trade_take_money();
    EXPECT_EQ(me->money, 0u);

    // A pocket that still holds something never becomes a bag.
    me->money = 90000;
    n.pay = 20000;
    n.give_idx = 2;
    me->pockets[0] = 0;
    aQMgr_trade_give_money();
    EXPECT_EQ(me->pockets[2], 0x1000);
    EXPECT_EQ(me->pockets[0], 0x2102);
    EXPECT_EQ(me->money, 80000u);
}

// Hand-overs through the trade order: the player's item out of its pocket,
// the villager's item into the empty one, bells both ways; order 23 is
// order 13; a gift item marks the player's memory.
TEST_F(NormalTalk, TradeHandOvers) {
    Animal_memory& mine = remember(40);
    Normal_info& n = info();
    auto reset = [&]() {
        aQMgr_init_normal_info();
        std::memset(me->pockets, 0, sizeof(me->pockets));
        me->pockets[2] = 0x1100;
        n.give_idx = 2;
        n.free_idx = 5;
        n.items[0] = 0x1100;
        n.items[1] = 0x1200;
        n.items[2] = 0x2A50;
        n.items[3] = 0x1400;
        n.pay = 1200;
        me->money = 1000;
    };
    // The villager buys the item: 13 and 23 alike, then 22 pays.
    for (u16 v : {13, 23}) {
        reset();
        order(3, v);
        EXPECT_EQ(me->pockets[2], 0) << v;
        EXPECT_EQ(mgr->talk_step, 5);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_ITEM_END);
        order(3, 22);
        EXPECT_EQ(me->money, 2200u) << v;
        EXPECT_EQ(mgr->work.item, 0x2102);
        EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_ITEM_PLAYER);
        EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x2102) << "the villager takes out the bag";
    }
    // A swap: the player's item for offer 2, then the offer into the empty
    // pocket; the gift item marks the memory.
    reset();
    order(3, 6);
    EXPECT_EQ(me->pockets[2], 0);
    EXPECT_EQ(mgr->work.item, 0x2A50);
    order(3, 19);
    EXPECT_EQ(me->pockets[5], 0x2A50);
    EXPECT_EQ(mgr->trade_item, 0x2A50);
    EXPECT_EQ(mine.flags & 0x20, 0x20);
    // Gifts without a trade: 1-4 into the empty pocket, 14-17 into the
    // given one.
    reset();
    mine.flags = 0;
    order(3, 3);
    EXPECT_EQ(me->pockets[5], 0x1400);
    EXPECT_EQ(mine.flags & 0x20, 0);
    order(3, 14);
    EXPECT_EQ(me->pockets[2], 0x1200);
    // Values outside the family do nothing.
    reset();
    for (u16 v : {0, 24, 999}) {
        order(3, v);
        EXPECT_EQ(me->pockets[2], 0x1100);
        EXPECT_EQ(mgr->talk_step, 1);
    }
}

// A price above the wallet is refused at the hand-over: nothing is paid and
// the villager keeps its item. Bells the player could not take are not
// paid, and the player keeps the item that was to be sold for them.
TEST_F(NormalTalk, TradesThePlayerCannotCarryOut) {
    Normal_info& n = info();
    aQMgr_init_normal_info();
    n.free_idx = 5;
    n.items[1] = 0x1200;
    n.pay = 3000;
    me->money = 2999;
    order(3, 9);
    EXPECT_EQ(me->money, 2999u);
    EXPECT_EQ(mgr->talk_step, 1);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_DEMO_ORDER);
    order(3, 18);
    EXPECT_EQ(me->pockets[5], 0) << "the villager keeps its item";

    aQMgr_init_normal_info();
    n.free_idx = 5;
    n.items[1] = 0x1200;
    n.pay = 3000;
    me->money = 3000;
    order(3, 9);
    EXPECT_EQ(me->money, 0u);
    EXPECT_EQ(mgr->work.item, 0x2102);
    EXPECT_EQ(mgr->talk_step, 5);
    EXPECT_EQ(mgr->wait_kind, aQMgr_WAIT_ITEM_END);
    order(3, 18);
    EXPECT_EQ(me->pockets[5], 0x1200);

    // Full pockets and a full wallet: selling the item for bells is refused.
    fill_pockets(0x1300);
    aQMgr_init_normal_info();
    n.give_idx = 2;
    n.items[0] = 0x1300;
    n.pay = 40000;
    me->money = 90000;
    order(3, 13);
    EXPECT_EQ(me->pockets[2], 0x1300) << "the item is kept";
    order(3, 22);
    EXPECT_EQ(me->money, 90000u);
    // One bag's worth fits where the item was.
    aQMgr_init_normal_info();
    n.give_idx = 2;
    n.items[0] = 0x1300;
    n.pay = 39999;
    order(3, 13);
    EXPECT_EQ(me->pockets[2], 0);
    order(3, 22);
    EXPECT_EQ(me->pockets[2], 0x2102);
    EXPECT_EQ(me->money, 99999u);
}

// A whole conversation with full pockets: the furniture trade topic, the
// decider, and the villager buying the player's piece.
TEST_F(NormalTalk, FurnitureTradeWithFullPockets) {
    fill_pockets(0x2100);
    me->pockets[7] = 0x1010;
    me->money = 5000;
    // Topic 10 is the first table's positions 53-58.
    std::vector<f32> draws = topic_draw(55);
    draws.push_back(0.0f);
    {
        scripted_rand::Script rand(draws);
        start_normal();
    }
    EXPECT_EQ(continue_msg(), 6090);
    EXPECT_EQ(info().give_idx, 7);
    {
        scripted_rand::Script rand(std::vector<f32>(12, 0.5f));
        order(2, 16);
    }
    EXPECT_EQ(info().pay, 1490);
    order(2, 1);
    EXPECT_EQ(info().items[0], 0x1010);
    EXPECT_EQ(item_str(0).empty(), false);
    info().pay = 1490;
    order(3, 13);
    EXPECT_EQ(me->pockets[7], 0);
    order(3, 22);
    EXPECT_EQ(me->money, 6490u);
    EXPECT_EQ(me->pockets[7], 0) << "the wallet took it all";
}

// The set-string order: value 0 and values above 7 are set 1; a set-1
// placeholder never repeats its last word; star signs by the birthday.
TEST_F(NormalTalk, SetStringOrder) {
    for (u16 v : {0, 1, 8}) {
        std::memset(mgr->random_str, 255, sizeof(mgr->random_str));
        scripted_rand::Script rand{0.99f, 0.0f, 0.0f, 0.0f, 0.0f};
        order(9, v);
        EXPECT_EQ(mgr->random_str[2], 39) << v << ": all 40 words with no memory";
        EXPECT_EQ(item_str(0), item_text(1697 + 39));
    }
    {
        scripted_rand::Script rand{0.99f, 0.0f, 0.0f, 0.0f, 0.0f};
        order(9, 1);
        EXPECT_EQ(mgr->random_str[2], 38) << "39 words left, the last excluded";
    }
    {
        scripted_rand::Script rand{0.99f, 0.0f, 0.0f, 0.0f, 0.0f};
        order(9, 1);
        EXPECT_EQ(mgr->random_str[2], 39) << "drawing the old word moves past it";
    }
    const struct {
        u8 month, day;
        s32 str;
    } signs[] = {{12, 25, 1181}, {1, 10, 1181}, {1, 20, 1182}, {3, 21, 1172}, {3, 20, 1183}, {0xFF, 0xFF, 1181}};
    for (const auto& s : signs) {
        me->birthday.month = s.month;
        me->birthday.day = s.day;
        scripted_rand::Script rand{0.0f, 0.0f};
        order(9, 4);
        EXPECT_EQ(item_str(2), item_text(s.str)) << int(s.month) << "/" << int(s.day);
    }
    me->birthday.month = 7;
    me->birthday.day = 4;
    order(9, 4);
    EXPECT_EQ(item_str(3), "7");
    EXPECT_EQ(item_str(4), "4");
    scripted_rand::Script rand{0.99f, 0.5f, 0.0f, 0.0f};
    order(9, 2);
    EXPECT_EQ(item_str(0), "9");
    EXPECT_EQ(item_str(1), "54");
    EXPECT_EQ(item_str(2), "0");
}

// The other string sets: set 2's shop word, set 3's three words, set 4's
// remembered words, set 5's talk actors (villagers and special characters
// only).
TEST_F(NormalTalk, StringSetsTwoToFive) {
    {
        scripted_rand::Script rand{0.0f, 0.0f, 0.0f, 0.0f};
        order(9, 2);
    }
    EXPECT_EQ(item_str(3), item_text(1108 + mSP_GetShopLevel()));
    {
        scripted_rand::Script rand{0.1f, 0.5f, 0.99f};
        order(9, 3);
    }
    EXPECT_EQ(item_str(0), item_text(1124 + 3));
    EXPECT_EQ(item_str(1), item_text(756 + 16));
    EXPECT_EQ(item_str(2), item_text(1184 + 31));
    std::memset(mgr->random_str, 255, sizeof(mgr->random_str));
    {
        scripted_rand::Script rand{0.5f, 0.99f};
        order(9, 4);
    }
    EXPECT_EQ(mgr->random_str[0], 6);
    EXPECT_EQ(mgr->random_str[1], 11);
    EXPECT_EQ(mgr->random_str[2], 255) << "set 1's bytes are its own";
    EXPECT_EQ(item_str(0), item_text(1112 + 6));

    static Actor* talkers[2];
    Npc_actor other{};
    other.actor.fg_name = 0x1234;
    talkers[0] = &npc->actor;
    talkers[1] = &other.actor;
    Npc_clip clip{};
    clip.get_talk_actor_list = [](s32 i) { return i >= 0 && i < 2 ? talkers[i] : nullptr; };
    CLIP(CLIP_NPC) = &clip;
    mMsg_Set_free_str(mMsg_Get_base_window_p(), 1, reinterpret_cast<const u8*>("keep"), 4);
    order(9, 5);
    EXPECT_EQ(free_str(0), "Ann");
    EXPECT_EQ(free_str(1), "keep") << "not a villager: left as it was";
    CLIP(CLIP_NPC) = nullptr;
}

// A lunar leap month is named by its own word, not by a month number.
TEST_F(NormalTalk, LeapMonthWord) {
    lbRTC_ymd leap{};
    lbRTC_time day = {0, 0, 12, 1, 0, 1, 2004};
    bool found = false;
    for (s32 i = 0; i < 366 && !found; i++) {
        const lbRTC_ymd in{day.year, day.month, day.day};
        lbRk_ToKyuuReki(&leap, &in);
        if (leap.month == 13) {
            found = true;
            break;
        }
        lbRTC_Add_DD(&day, 1);
    }
    ASSERT_TRUE(found) << "2004 has a leap month";
    common_data.time.now_time = day;
    order(7, 1);
    const u8 uru_tuki[5] = {0x02, 0x7D, 0x02, 0x11, 0x06};
    EXPECT_EQ(free_str(15), std::string(reinterpret_cast<const char*>(uru_tuki), 5));
    common_data.time.now_time.month = 8;
    order(7, 1);
    EXPECT_NE(free_str(15), std::string(reinterpret_cast<const char*>(uru_tuki), 5));
}

// A topic's variants take turns; the place topic's ends: inside a
// villager's house and nowhere in particular.
TEST_F(NormalTalk, VariantsTurnAndPlaces) {
    me->pockets[0] = 0;
    mQst_ClearTalkSelect();
    scripted_rand::Script rand(std::vector<f32>{});
    EXPECT_EQ(aQMgr_topic_proc[9](mgr, 2), 6002);
    EXPECT_EQ(aQMgr_topic_proc[9](mgr, 2), 6003);
    EXPECT_EQ(aQMgr_topic_proc[4](mgr, 2), 19285 + 2 * 18);
    mFM_field_info room{};
    room.field_id = 0x4001;
    g_fdinfo = &room;
    mQst_ClearTalkSelect();
    EXPECT_EQ(aQMgr_topic_proc[4](mgr, 2), 19285);
    g_fdinfo = nullptr;
}

// Each personality has its own base for every topic: a few topics read
// for all six, with the player's sex and home town choosing the table.
TEST_F(NormalTalk, BasesByPersonality) {
    const struct {
        s32 normal, hint, boy, girl, native, foreigner, remove, memory;
    } bases[6] = {
        {5414, 4593, 18145, 18175, 18205, 18235, 4603, 4998},  {5786, 5370, 8387, 8345, 8500, 9463, 5380, 7288},
        {5821, 8197, 10427, 7369, 19435, 7489, 7381, 6326},    {5855, 8212, 11502, 3779, 9028, 10586, 7391, 7401},
        {20874, 10328, 18160, 18190, 18220, 18250, 10338, 10547}, {3815, 4011, 13538, 10111, 19455, 10682, 4005, 3405},
    };
    remember(90);
    Save_Set(remove_animal_no, 0);
    for (s32 looks = 0; looks < 6; looks++) {
        ann->id.looks = static_cast<u8>(looks);
        auto at = [&](s32 topic) {
            mQst_ClearTalkSelect();
            scripted_rand::Script zeros(std::vector<f32>{});
            return aQMgr_topic_proc[topic](mgr, looks);
        };
        const auto& b = bases[looks];
        EXPECT_EQ(at(0), b.normal) << looks;
        EXPECT_EQ(at(8), b.hint) << looks;
        EXPECT_EQ(at(19), b.remove) << looks;
        EXPECT_EQ(at(13), b.memory + 8) << looks;
        me->sex = 0;
        EXPECT_EQ(at(6), b.boy) << looks;
        me->sex = 1;
        EXPECT_EQ(at(6), b.girl) << looks;
        me->personal_id.land_id = 0x3042;
        EXPECT_EQ(at(7), b.native) << looks;
        me->personal_id.land_id = 0x3043;
        EXPECT_EQ(at(7), b.foreigner) << looks;
        me->personal_id.land_id = 0x3042;
    }
}
