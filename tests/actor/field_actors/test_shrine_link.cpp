// The shrine's exchanges with the handheld: on this platform every path
// ends in its message for a missing handheld (with the transfer sound while
// the probe waits); a read card, built with the Yaz0 encoder under tools/,
// is judged in table order (a truncated one is a failed read); a minigame
// reply changes friendship and brings a letter only when it is for this
// town's player, not yet taken, and of a known kind and result; the letter
// names a third villager and, taken from a scripted handheld, inserts its
// seven texts.
#include "../structures/structure_bench.h"
#include "../../static/Kervane/lz_batch.h"
#include "actor/field_actors/ac_shrine.h"
#include "actor/field_actors/ac_shrine_link.h"
#include "actor/field_actors/link_neighbours.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "message/m_msg_data.h"
#include "message/m_txt.h"
#include "field/m_field_conv.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office_types.h"
#include "fake_handheld.h"
#include "scripted_rand.h"
#include "player_records/m_private.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_record.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "villagers/m_npc_added_types.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace structure_bench;

namespace {

constexpr s32 kNormal = 2;

std::vector<std::pair<char, u8>> g_lev;
void lev_start(u8 n) { g_lev.push_back({'+', n}); }
void lev_stop(u8 n) { g_lev.push_back({'-', n}); }

class ShrineLinkTest : public StructureBench {
protected:
    void SetUp() override {
        StructureBench::SetUp();
        actor_dlftbls[aSHR_PROFILE_ID].profile = &actor_profile_92;
        g_lev.clear();
        aSHR_sys_lev_start = lev_start;
        aSHR_sys_lev_stop = lev_stop;
        std::memset(common_data.save.save.private_info, 0, sizeof(common_data.save.save.private_info));
        common_data.now_private = &common_data.save.save.private_info[0];
        common_data.player_no = 0;
        common_data.save.save.house_arrange = 0;
        Save_Get(new_comer) = New_comer{};
        mNpc_ClearAnyAnimalInfo(common_data.save.save.animals, ANIMAL_NUM_MAX);
        for (Home_info& h : common_data.save.save.homes) h.island.host_house = -1;
        CLIP(CLIP_SHRINE) = nullptr;  // no clip or talk left by an earlier scene
        mDemo_Init(play());
        manager();
        shrine_ = build(aSHR_ITEM, 40, 40);
        ASSERT_NE(shrine_, nullptr);
        win()->main_index = kNormal;
        win()->at_continue = 1;
        win()->continue_msg_num = -1;
    }
    void TearDown() override {
        // A test that stops inside a transfer leaves the link holding the
        // handheld's port; the tests after it start with no handheld.
        mVnthbx_Finish();
        aSHR_sys_lev_start = sAdo_SysLevStart;
        aSHR_sys_lev_stop = sAdo_SysLevStop;
        win()->main_index = 0;
        common_data.now_private = nullptr;
        play()->submenu.shutter_lock_label = 0;
        StructureBench::TearDown();
    }
    Msg_window* win() { return mMsg_Get_base_window_p(); }
    void choose(s32 c) { mChoice_Get_base_window_p()->chose_num = c; }
    // Shrine frames until the talk ends; the frames run.
    s32 run_to_end(s32 limit = 400) {
        s32 n = 0;
        while (shrine_->action != aSHR_ACT_TALK_END && n < limit) {
            shrine_->process(shrine_, play());
            aSHR_SetTransSE_move(shrine_);
            n++;
        }
        aSHR_SetTransSE_move(shrine_);
        return n;
    }
    Structure_actor* shrine_ = nullptr;
};

TEST_F(ShrineLinkTest, WithoutAHandheldEveryPathEndsInItsMessage) {
    struct Case {
        const char* what;
        s32 first, choice, shown, msg;
    } cases[] = {
        {"send the reader program", aSHR_ACT_CARD_FIRST, 1, 0, 8285},
        {"read a card", aSHR_ACT_CARD_FIRST, 0, 8287, 8288},
        {"minigame", aSHR_ACT_MINIGAME_FIRST, -1, 0, 4399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_lev.clear();
        aSHR_setup_action(shrine_, play(), c.first);
        choose(c.choice);
        win()->msg_num = c.shown;
        win()->lock_continue = 0;
        mDemo_Set_OrderValue(4, 9, 0);
        shrine_->process(shrine_, play());  // the menu's answer
        if (shrine_->action == 6) {
            EXPECT_EQ(win()->force_next, 1);
            shrine_->process(shrine_, play());
            EXPECT_EQ(shrine_->action, 6) << "waits for the message script";
            mDemo_Set_OrderValue(4, 9, 1);
        }
        const s32 frames = run_to_end();
        EXPECT_EQ(shrine_->action, aSHR_ACT_TALK_END);
        EXPECT_EQ(win()->continue_msg_num, c.msg);
        EXPECT_EQ(win()->lock_continue, 0);
        EXPECT_EQ(play()->submenu.shutter_lock_label, 0) << "the menu lock is released";
        // The probe gives up after 120 busy frames, sounding meanwhile.
        EXPECT_GE(frames, 120);
        EXPECT_EQ(g_lev, (std::vector<std::pair<char, u8>>{{'+', 71}, {'-', 71}}));
    }
}

TEST_F(ShrineLinkTest, ReadingWaitsForItsMessage) {
    aSHR_setup_action(shrine_, play(), 11);
    win()->msg_num = 8286;
    for (s32 i = 0; i < 200; i++) shrine_->process(shrine_, play());
    EXPECT_EQ(shrine_->action, 11);
    EXPECT_EQ(play()->submenu.shutter_lock_label, aSHR_ITEM) << "the menu stays locked meanwhile";
}

std::vector<u8> villager(u8 id_byte, u8 island) {
    std::vector<u8> d(600, 0);
    d[0] = id_byte;
    d[12] = island;
    for (size_t i = 13; i < d.size(); i++) d[i] = (u8)(i * 7);
    return d;
}

lz_batch::Cache& packer() {
    static lz_batch::Cache c;
    return c;
}

// A villager card of series C (number 5: no row in the card table, no
// special character's), the compressed villager at 149.
std::vector<u8> card_with(const std::vector<u8>& packed) {
    std::vector<u8> card(aSHR_CARD_SIZE, 0);
    card[0] = 0x05;
    card[1] = 0x20;
    std::memcpy(card.data() + aSHR_CARD_DATA_AT, packed.data(),
                std::min(packed.size(), (size_t)mAN_DATA_SIZE));
    return card;
}

TEST_F(ShrineLinkTest, CardEvaluationInTableOrder) {
    pi_test::ScratchDir dir;
    const std::vector<u8> town = packer().encode("yaz0.py", villager(3, 0));
    const std::vector<u8> island = packer().encode("yaz0.py", villager(4, 1));
    ASSERT_LT(town.size(), (size_t)mAN_DATA_SIZE);
    // Incompressible data longer than the card keeps: cut off at 1,865 bytes.
    std::vector<u8> noise(4000);
    for (size_t i = 0; i < noise.size(); i++) noise[i] = (u8)((i * 2654435761u) >> 13);
    const std::vector<u8> cut = packer().encode("yaz0.py", noise, {"--literal-only"});
    ASSERT_GT(cut.size(), (size_t)mAN_DATA_SIZE);

    struct Case {
        const char* what;
        std::vector<u8> packed;
        s32 town_size;     // villagers in town
        s32 has_island;    // the player's house has an island
        s32 island_taken;  // and a villager on it
        s32 msg, next;
        bool booked;
    } cases[] = {
        {"truncated", cut, 5, 1, 0, 8288, aSHR_ACT_TALK_END, false},
        {"town villager", town, 5, 0, 0, 8289, aSHR_ACT_TALK_END, true},
        {"town full", town, 15, 0, 0, 8290, 13, false},
        {"island villager, no island", island, 5, 0, 0, 8293, aSHR_ACT_TALK_END, false},
        {"island villager, island taken", island, 15, 1, 1, 8292, 14, false},
        {"island villager, free island", island, 15, 1, 0, 8289, aSHR_ACT_TALK_END, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save_Get(new_comer) = New_comer{};
        mNpc_ClearAnyAnimalInfo(common_data.save.save.animals, ANIMAL_NUM_MAX);
        for (s32 i = 0; i < c.town_size; i++) common_data.save.save.animals[i].id.npc_id = (u16)(0xE001 + i);
        Home_info& h = common_data.save.save.homes[0];
        h.island.host_house = c.has_island ? 0 : -1;
        mNpc_ClearIslandAnimalInfo(&h.island.animal);
        if (c.island_taken) {
            h.island.animal.id.npc_id = 0xE040;
            h.island.animal.home_block_x = 1;
        }
        const std::vector<u8> card = card_with(c.packed);
        s32 next = -1;
        EXPECT_EQ(aSHR_evaluate_card(card.data(), (u32)card.size(), &next), c.msg);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(Save_Get(new_comer).flag != 0, c.booked);
        if (c.booked) {
            EXPECT_EQ(std::memcmp(Save_Get(new_comer).data, card.data() + aSHR_CARD_DATA_AT,
                                  mAN_DATA_SIZE),
                      0);
        }
    }
    s32 next = -1;
    EXPECT_EQ(aSHR_evaluate_card(nullptr, 0, &next), 8288);
    EXPECT_EQ(aSHR_evaluate_card(card_with(town).data(), 200, &next), 8288);
}

TEST_F(ShrineLinkTest, WorldInfoOnlyIntoAClientWithRoom) {
    struct Case {
        u32 size;
        bool written;
    } cases[] = {{0, false}, {208, false}, {211, false}, {212, true}, {4096, true}};
    common_data.time.season = 3;
    for (const Case& c : cases) {
        std::vector<u8> client(4096, 0xAA);
        aSHR_put_world_info(client.data(), c.size);
        EXPECT_EQ(client[210] == 1, c.written) << c.size;  // the winter byte
        EXPECT_EQ(client[212], 0xAA) << "nothing past the four bytes";
        EXPECT_EQ(client[207], 0xAA);
    }
    aSHR_put_world_info(nullptr, 4096);
    common_data.time.season = 0;
}

// A reply: five villagers, kind, result, friendship, the player's ID.
std::vector<u8> reply(const Personal_id& pid, s32 kind, s32 result, s32 taken, s32 topic, const u16 ids[5],
                      const s8 friendship[5], const char* names = nullptr) {
    std::vector<u8> r(mAP_REPLY_SIZE, 0);
    if (names != nullptr) std::memcpy(r.data(), names, 30);
    for (s32 i = 0; i < 5; i++) {
        r[36 + 2 * i] = (u8)(ids[i] >> 8);
        r[36 + 2 * i + 1] = (u8)ids[i];
        r[64 + i] = (u8)friendship[i];
    }
    std::memcpy(r.data() + 46, pid.player_name, 6);
    std::memcpy(r.data() + 52, pid.land_name, 6);
    r[58] = (u8)(pid.player_id >> 8);
    r[59] = (u8)pid.player_id;
    r[60] = (u8)(pid.land_id >> 8);
    r[61] = (u8)pid.land_id;
    r[62] = (u8)kind;
    r[63] = (u8)result;
    r[69] = (u8)taken;
    r[70] = (u8)topic;
    return r;
}

TEST_F(ShrineLinkTest, MinigameReplyOnlyWhenItIsOurs) {
    Personal_id& me = common_data.now_private->personal_id;
    std::memcpy(me.player_name, "ALICE ", 6);
    std::memcpy(me.land_name, "TOWN  ", 6);
    me.player_id = 0xF001;
    me.land_id = 0x3123;
    const u16 ids[5] = {0xE001, 0xE002, 0xE003, 0xE004, 0xE005};
    for (s32 i = 0; i < 5; i++) common_data.save.save.animals[i].id.npc_id = ids[i];
    const s8 gain[5] = {10, -5, 127, -128, 3};
    Personal_id stranger = me;
    stranger.land_id = 0x3124;
    struct Case {
        const char* what;
        std::vector<u8> r;
        u32 size;
        s32 used;
    } cases[] = {
        {"short", reply(me, 1, 2, 0, 0, ids, gain), 71, 0},
        {"another town", reply(stranger, 1, 2, 0, 0, ids, gain), 72, 0},
        {"already taken", reply(me, 1, 2, 1, 0, ids, gain), 72, 0},
        {"kind 3", reply(me, 3, 2, 0, 0, ids, gain), 72, 0},
        {"result 6", reply(me, 1, 6, 0, 0, ids, gain), 72, 0},
        {"result 7", reply(me, 1, 7, 0, 0, ids, gain), 72, 0},
        {"good", reply(me, 1, 5, 0, 0, ids, gain), 72, 1},
    };
    for (const Case& c : cases) {
        aSHR_letter letter{};
        EXPECT_EQ(aSHR_influence_updata(c.r.data(), c.size, &letter), c.used) << c.what;
        if (!c.used) { EXPECT_EQ(letter.letter, 0) << c.what; }
    }
    aSHR_letter letter{};
    ASSERT_EQ(aSHR_influence_updata(cases[6].r.data(), 72, &letter), 1);
    ASSERT_NE(letter.letter, 0);
    const s32 index = 5 + 6 * 1;
    const s32 looks = mNpc_GetLooks(letter.writer);
    const s32 starts[6] = {1256, 1274, 1292, 1310, 1328, 1346};
    ASSERT_GE(looks, 0);
    EXPECT_EQ(letter.letter, starts[looks] + index);
    EXPECT_EQ(letter.present, 0x3408 + 4 * index);
    EXPECT_NE(letter.writer, ids[0]) << "the topic villager never writes";
}

TEST_F(ShrineLinkTest, OnlyTheTopicVillagerLivesHereSoNoLetter) {
    Personal_id& me = common_data.now_private->personal_id;
    me.land_id = 0x3123;
    const u16 ids[5] = {0xE001, 0xE0A0, 0xE0A1, 0xE0A2, 0xE0A3};
    common_data.save.save.animals[0].id.npc_id = 0xE001;
    const s8 gain[5] = {1, 1, 1, 1, 1};
    const std::vector<u8> r = reply(me, 0, 0, 0, 0, ids, gain);
    aSHR_letter letter{};
    EXPECT_EQ(aSHR_influence_updata(r.data(), 72, &letter), 1);
    EXPECT_EQ(letter.letter, 0);
    EXPECT_EQ(letter.posted, 0);
}

// The villager the letter also names: the r-th of the game's villagers with
// a name, leaving out the writer and the topic villager; none left, no letter.
TEST_F(ShrineLinkTest, TheThirdVillagerOrNoLetter) {
    Personal_id& me = common_data.now_private->personal_id;
    me.land_id = 0x3123;
    const s8 gain[5] = {1, 1, 1, 1, 1};
    struct Case {
        const char* what;
        s32 kind;
        u16 ids[5];
        f32 writer_draw, third_draw;
        s32 third;  // index in ids; -1 no letter
    } cases[] = {
        // Topic 0, writer 2 (the second of 1-4): the others in order are 1, 3, 4.
        {"five, the first", 1, {0xE001, 0xE002, 0xE003, 0xE004, 0xE005}, 0.3f, 0.0f, 1},
        {"five, the last", 1, {0xE001, 0xE002, 0xE003, 0xE004, 0xE005}, 0.3f, 0.99f, 4},
        // Four, one of them unknown to the town: the draw spans two, and the
        // unknown villager has no name.
        {"four, the known one", 0, {0xE001, 0xE002, 0xE003, 0x0077, 0}, 0.6f, 0.0f, 1},
        {"four, past the known ones", 0, {0xE001, 0xE002, 0xE003, 0x0077, 0}, 0.6f, 0.6f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mNpc_ClearAnyAnimalInfo(common_data.save.save.animals, ANIMAL_NUM_MAX);
        for (s32 i = 0; i < 5; i++) {
            if ((c.ids[i] & 0xF000) == 0xE000) common_data.save.save.animals[i].id.npc_id = c.ids[i];
        }
        const std::vector<u8> r = reply(me, c.kind, 0, 0, 0, c.ids, gain);
        // The writer's draw, then the third villager's.
        scripted_rand::Script draws({c.writer_draw, c.third_draw});
        aSHR_letter letter{};
        EXPECT_EQ(aSHR_influence_updata(r.data(), 72, &letter), 1);
        EXPECT_GE(draws.draws(), 2);
        if (c.third < 0) {
            EXPECT_EQ(letter.letter, 0);
            EXPECT_EQ(letter.posted, 0);
        } else {
            EXPECT_EQ(letter.writer, c.ids[2]);
            EXPECT_EQ(letter.third, c.ids[c.third]);
        }
    }
}

// One archive of `count` texts, numbers big-endian: the count, an index of
// (offset, length), then the texts.
std::vector<u8> archive_of(u32 count, const std::vector<u8>& (*text)(u32)) {
    std::vector<u8> a(4 + 8 * count, 0);
    auto put32 = [&](size_t at, u32 v) {
        for (s32 i = 0; i < 4; i++) a[at + i] = (u8)(v >> (24 - 8 * i));
    };
    put32(0, count);
    for (u32 n = 0; n < count; n++) {
        const std::vector<u8>& t = text(n);
        put32(4 + 8 * n, (u32)a.size());
        put32(8 + 8 * n, (u32)t.size());
        a.insert(a.end(), t.begin(), t.end());
    }
    return a;
}

// A game result taken from a handheld running the minigame: the letter
// posted for the player inserts its seven texts.
TEST_F(ShrineLinkTest, AGameResultBringsALetterWithItsSevenTexts) {
    Personal_id& me = common_data.now_private->personal_id;
    std::memcpy(me.player_name, "Alice ", 6);
    std::memcpy(me.land_name, "TOWN  ", 6);
    me.player_id = 0xF001;
    me.land_id = 0x3123;
    const u16 ids[5] = {0xE001, 0xE002, 0xE003, 0xE004, 0xE005};
    for (s32 i = 0; i < 5; i++) common_data.save.save.animals[i].id.npc_id = ids[i];
    const s8 gain[5] = {2, 2, 2, 2, 2};
    // Strings read "NNNNnm"; every letter's body lists the free strings 0-6.
    static std::vector<u8> word, body, part;
    part = {'L', 't'};
    body.clear();
    for (u8 slot = 0; slot < 7; slot++) {
        body.push_back((u8)('0' + slot));
        body.insert(body.end(), {0x7F, 0x06, slot});
    }
    const std::vector<u8> strings = archive_of(2200, [](u32 n) -> const std::vector<u8>& {
        char t[8];
        std::snprintf(t, sizeof t, "%04unm", n);
        word.assign(t, t + 6);
        return word;
    });
    const std::vector<u8> bodies = archive_of(1400, [](u32) -> const std::vector<u8>& { return body; });
    const std::vector<u8> parts = archive_of(1400, [](u32) -> const std::vector<u8>& { return part; });
    mMsg_data_clear();
    mMsg_data_set_host(mMsg_RES_STRING, strings.data(), (u32)strings.size());
    mMsg_data_set_host(mMsg_RES_MAIL, parts.data(), (u32)parts.size());
    mMsg_data_set_host(mMsg_RES_MAILA, bodies.data(), (u32)bodies.size());
    mMsg_data_set_host(mMsg_RES_MAILB, parts.data(), (u32)parts.size());
    // Her house, with room in its mailbox, takes the letter.
    Save_Get(homes)[0].personal_id = me;
    for (Mail& m : Save_Get(homes)[0].mailbox) mMl_clear_mail(&m);
    Post_office& po = Save_Get(post_office);
    std::memset(&po, 0, sizeof(po));
    for (Mail& m : po.keep_mail) mMl_clear_mail(&m);

    FakeHandheld hh;
    hh.program = FakeHandheld::kGame;
    hh.block = reply(me, 1, 5, 0, 0, ids, gain, "Ann   Bob   Cat   Dan   Eve   ");
    mVnthbx_InitVar();
    ZUTHbx::create(ZUTHbx::getManager());
    // The writer: the second villager but the topic one (Cat); the third:
    // the second of the others (Dan); then the two words.
    scripted_rand::Script draws({0.3f, 0.5f, 0.0f, 0.99f});
    aSHR_setup_action(shrine_, play(), aSHR_ACT_MINIGAME_FIRST);
    s32 frames = 0;
    while (shrine_->action != 19 && shrine_->action != aSHR_ACT_TALK_END && frames < 600) {
        shrine_->process(shrine_, play());
        hh.advance_ms(16);
        frames++;
    }
    mMsg_data_clear();
    ASSERT_EQ(shrine_->action, 19) << "the result was received; ended with " << win()->continue_msg_num << " after " << frames;
    const Mail* letter = nullptr;
    for (const Mail& m : po.keep_mail) {
        if (m.type != 255 && m.present != 0) letter = &m;
    }
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->present, 0x3408 + 4 * (5 + 6 * 1));
    u8 present[10];
    mIN_copy_name_str(present, letter->present);
    std::string want = "0Alice1Cat2Ann31012nm40979nm5";
    want.append(reinterpret_cast<const char*>(present), (size_t)mMsg_Get_Length_String(present, 10));
    want += "6Dan";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(letter->body), want.size()), want);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(letter->to.personal_id.player_name), 6), "Alice ");
    EXPECT_EQ(letter->from.kind, 1) << "from the writer";
}

}  // namespace
