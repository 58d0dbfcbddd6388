// The night ghost: his saved area renewed by day (and when it holds a name
// out of range), the asked bits per player and for the visitor; the ghost
// lights counted; the weed wish's message; the reward draw weighted by the
// uncollected goods, by list length once everything is collected; on the
// real engine his first rows by the asked bit, the deletions of his set-up,
// his rows by distance and the 4:00 edge in each row.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_ev_ghost.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "player_records/m_private_types.h"
#include "player_records/m_shop.h"
#include "services/m_time.h"

#include <cstring>
#include <memory>
#include <set>
#include <vector>

extern Actor_profile actor_profile_183;

// The catalog's answer, scripted where a test arms it.
namespace ghost_catalog {
inline bool on = false;
inline bool all = false;
inline std::set<u16> missing;  // with all: the items not collected
}  // namespace ghost_catalog
extern "C" s32 __real__Z16mSP_CollectCheckt(u16 item);
extern "C" s32 __wrap__Z16mSP_CollectCheckt(u16 item) {
    if (!ghost_catalog::on) return __real__Z16mSP_CollectCheckt(item);
    return ghost_catalog::all && ghost_catalog::missing.count(item) == 0 ? 1 : 0;
}

using namespace special_npc_test;

namespace {

// The first entry of the wish's lists: the shop's goods (furniture A, B,
// C, event, lottery; carpets, wallpaper and clothes A, B, C, event;
// stationery A, B, C), then the Wobblets.
u16 first_goods() {
    const std::pair<s32, std::vector<s32>> lists[] = {{mSP_KIND_FTR, {0, 1, 2, 3, 5}}, {mSP_KIND_CARPET, {0, 1, 2, 3}},
                                                      {mSP_KIND_WALL, {0, 1, 2, 3}},   {mSP_KIND_CLOTH, {0, 1, 2, 3}},
                                                      {mSP_KIND_BINSEN, {0, 1, 2}}};
    for (const auto& [kind, slots] : lists) {
        for (s32 slot : slots) {
            const u16* list = (*mSP_goods_list_table[kind])[slot];
            if (list != nullptr && list[0] != 0) return list[0];
        }
    }
    return 0x15B0;
}

class EvGhost : public SpecialNpcScene {
protected:
    void SetUp() override {
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        SpecialNpcScene::SetUp();
        add_special(183, aEGH_ID, actor_profile_183);
        priv_ = std::make_unique<Private_info>();
        std::memset(priv_.get(), 0, sizeof(Private_info));
        common_data.now_private = priv_.get();
        common_data.player_no = 0;
        common_data.time.now_time = {0, 30, 0, 1, 4, 11, 2026};  // 0:30, 1 November
        common_data.time.now_sec = 30 * 60;
        std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
        weeds(8);
    }
    void TearDown() override {
        ghost_catalog::on = false;
        ghost_catalog::all = false;
        ghost_catalog::missing.clear();
        common_data.player_present = 0;
        common_data.now_private = nullptr;
        common_data.player_no = 0;
        SpecialNpcScene::TearDown();
        std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        std::memset(&common_data.event, 0, sizeof(common_data.event));
    }
    void weeds(s32 n) {
        std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
        for (s32 i = 0; i < n; i++) Save_Get(fg)[0][i] = static_cast<Item_no>(8 + i % 3);
    }
    EvGhost_actor* ghost(f32 x = 960.0f, f32 z = 960.0f) {
        return reinterpret_cast<EvGhost_actor*>(spawn(183, aEGH_ID, x, z));
    }
    bool gone(EvGhost_actor* g) { return !alive(&g->npc.actor) || g->npc.actor.move == nullptr; }
    std::unique_ptr<Private_info> priv_;
    terrain_test::FieldBuilder field_{3, 3};
};

TEST_F(EvGhost, AreaRenewedByDayAndBitsPerPlayer) {
    aEGH_save* area;
    {
        scripted_rand::Script s({0.999f});
        area = aEGH_get_area();
        EXPECT_EQ(s.draws(), 1);
    }
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->name_idx, 31);
    lbRTC_ymd today;
    mTM_set_renew_time(&today, &common_data.time.now_time);
    EXPECT_EQ(area->day, today.day);
    // Same day: kept, no draw.
    area->asked = 0x8003;
    {
        scripted_rand::Script s({0.0f});
        EXPECT_EQ(aEGH_get_area(), area);
        EXPECT_EQ(s.draws(), 0);
    }
    EXPECT_EQ(area->asked, 0x8003);
    // A name beyond the strings: renewed, bits cleared.
    area->name_idx = 32;
    {
        scripted_rand::Script s({0.5f});
        aEGH_get_area();
    }
    EXPECT_EQ(area->name_idx, 16);
    EXPECT_EQ(area->asked, 0);
    // Another day: renewed.
    area->asked = 0x8001;
    area->day = static_cast<u8>(area->day + 1);
    {
        scripted_rand::Script s({0.0f});
        aEGH_get_area();
    }
    EXPECT_EQ(area->asked, 0);
    EXPECT_EQ(area->name_idx, 0);

    // Asked bits: one per player 0-3; the visitor's in the run-time word.
    for (u8 p = 0; p < 4; p++) {
        common_data.player_no = p;
        EXPECT_EQ(aEGH_bitcheck_func(1), 0) << int(p);
        aEGH_bitset_func(1);
        EXPECT_EQ(aEGH_bitcheck_func(1), 1) << int(p);
    }
    EXPECT_EQ(area->asked, 0xF);
    common_data.player_no = 2;
    aEGH_bitclr_func(1);
    EXPECT_EQ(area->asked, 0xB);
    common_data.player_no = 4;
    EXPECT_EQ(aEGH_bitcheck_func(1), 0);  // no run-time area: reads 0
    aEGH_bitset_func(1);                  // and writes nothing
    u8* common = mEv_reserve_common_area(aEGH_EVENT, aEGH_COMMON_ID);
    ASSERT_NE(common, nullptr);
    aEGH_bitset_func(1);
    EXPECT_EQ(aEGH_bitcheck_func(1), 1);
    EXPECT_EQ(common[aEGH_VISITOR_WORD] & 1, 1);
    EXPECT_EQ(area->asked, 0xB);
}

TEST_F(EvGhost, LightsAndTheWeedWish) {
    struct Case {
        std::vector<u16> pockets;
        s32 lights;
    } cases[] = {
        {{}, 0},
        {{0x2D30}, 1},
        {{0x2D32, 0x2D32}, 6},
        {{0x2D34, 0x1000, 0x2D30}, 6},
        {{0x2D2F, 0x2D35, 0x2D33}, 4},
    };
    for (const Case& c : cases) {
        std::memset(priv_->pockets, 0, sizeof(priv_->pockets));
        for (size_t i = 0; i < c.pockets.size(); i++) priv_->pockets[i] = c.pockets[i];
        EXPECT_EQ(aEGH_count_lights(), c.lights) << c.pockets.size();
    }
    const std::pair<s32, s32> weeds[] = {{0, 12017},    {49, 12017},   {50, 12018},  {149, 12018}, {150, 12019},
                                         {449, 12019},  {450, 12020},  {899, 12020}, {900, 12021}, {5000, 12021}};
    for (const auto& w : weeds) EXPECT_EQ(aEGH_weed_msg(w.first), w.second) << w.first;
}

TEST_F(EvGhost, RewardWeightedByUncollectedThenByLength) {
    ghost_catalog::on = true;
    ghost_catalog::all = true;
    const u16 wobblet = 0x15B0 + 4 * 10, umbrella = 0x2210;
    ghost_catalog::missing = {wobblet, umbrella};
    struct Case {
        f32 r;
        u16 item;
    } cases[] = {{0.0f, wobblet}, {0.49f, wobblet}, {0.5f, umbrella}, {0.99f, umbrella}};
    for (const Case& c : cases) {
        scripted_rand::Script s({c.r});
        EXPECT_EQ(aEGH_not_collect_get(), mRmTp_FtrItemNo2Item1ItemNo(c.item, 1)) << c.r;
        EXPECT_EQ(s.draws(), 1);
    }
    // Everything collected: every list weighs its length; the very end of
    // the draw is the umbrella list's last entry.
    ghost_catalog::missing.clear();
    {
        scripted_rand::Script s({0.9999999f});
        EXPECT_EQ(aEGH_not_collect_get(), 0x2223);
    }
    {
        scripted_rand::Script s({0.0f});
        EXPECT_EQ(aEGH_not_collect_get(), mRmTp_FtrItemNo2Item1ItemNo(first_goods(), 1));
    }
    // Nothing collected: the first uncollected entry at the start.
    ghost_catalog::all = false;
    {
        scripted_rand::Script s({0.0f});
        EXPECT_EQ(aEGH_not_collect_get(), mRmTp_FtrItemNo2Item1ItemNo(first_goods(), 1));
    }
}

TEST_F(EvGhost, SetUpDeletesHimOrPicksHisFirstRow) {
    struct Case {
        const char* what;
        u8 player;
        u16 asked;
        s32 weeds;
        bool stays;
        u8 alpha, row;
    } cases[] = {
        {"a tidy town, not asked", 0, 0, 7, false, 0, 0},
        {"eight weeds", 0, 0, 8, true, 0, aEGH_ROW_WELCOME},
        {"asked: a tidy town does not matter", 1, 0x2, 0, true, 140, aEGH_ROW_WANDER},
        {"another player asked", 1, 0x1, 8, true, 0, aEGH_ROW_WELCOME},
        {"a wish granted today", 0, 0x8000, 100, false, 0, 0},
        {"the visiting player", 4, 0, 100, false, 0, 0},
    };
    for (const Case& c : cases) {
        aEGH_save* area = aEGH_get_area();
        ASSERT_NE(area, nullptr);
        area->asked = c.asked;
        common_data.player_no = c.player;
        weeds(c.weeds);
        EvGhost_actor* g = ghost();
        if (!c.stays) {
            EXPECT_TRUE(g == nullptr || gone(g)) << c.what;
            frame();
            continue;
        }
        ASSERT_NE(g, nullptr) << c.what;
        frame();
        EXPECT_EQ(g->alpha, c.alpha) << c.what;
        EXPECT_EQ(g->row, c.row) << c.what;
        Actor_delete(&g->npc.actor);
        frame();
    }
}

TEST_F(EvGhost, RowsByDistanceAndTheFourOClockEdge) {
    EvGhost_actor* g = ghost();
    ASSERT_NE(g, nullptr);
    frame();
    ASSERT_EQ(g->row, aEGH_ROW_WELCOME);
    Actor* a = &g->npc.actor;
    // Request row: goodbye beyond 220, greeting again within 200.
    aEGH_setup_think_proc(g, play(), aEGH_ROW_REQUEST);
    EXPECT_EQ(g->base_msg, 12002);
    EXPECT_EQ(g->talk_range, 80.0f);
    a->player_dist_xz = 220.0f;
    g->think(g, play());
    EXPECT_EQ(g->row, aEGH_ROW_REQUEST);
    a->player_dist_xz = 220.5f;
    g->think(g, play());
    EXPECT_EQ(g->row, aEGH_ROW_BYE_TALK);
    EXPECT_EQ(g->base_msg, 11992);
    a->player_dist_xz = 200.0f;
    g->think(g, play());
    EXPECT_EQ(g->row, aEGH_ROW_BYE_TALK);
    a->player_dist_xz = 199.0f;
    g->think(g, play());
    EXPECT_EQ(g->row, aEGH_ROW_REQUEST);
    Actor_delete(a);
    frame();

    // 3:59:59 is still his night; at 4:00:00 each row by where the player is.
    struct Case {
        u8 row;
        bool in_block;
        bool stays;
        u8 row_after;
    } cases[] = {
        {aEGH_ROW_BYE, true, false, 0},         {aEGH_ROW_WELCOME, true, false, 0},
        {aEGH_ROW_BYE_TALK, true, false, 0},    {aEGH_ROW_REQUEST, true, false, 0},
        {aEGH_ROW_WANDER, true, true, aEGH_ROW_FAREWELL},
        {aEGH_ROW_BYE, false, true, aEGH_ROW_BYEBYE}, {aEGH_ROW_WANDER, false, true, aEGH_ROW_BYEBYE},
    };
    for (const Case& c : cases) {
        common_data.time.now_sec = 30 * 60;
        g = ghost();
        ASSERT_NE(g, nullptr);
        frame();
        a = &g->npc.actor;
        // Beyond his talks' reach, in his block or the next.
        player_->world.position = a->world.position;
        player_->world.position.x += c.in_block ? 300.0f : 940.0f;
        aEGH_setup_think_proc(g, play(), c.row);
        common_data.time.now_sec = 14399;
        frame();
        EXPECT_FALSE(gone(g)) << int(c.row);
        common_data.time.now_sec = 14400;
        frame();
        EXPECT_EQ(common_data.event.alarm_ban & 1, 1);
        if (!c.stays) {
            EXPECT_TRUE(gone(g)) << int(c.row);
            frame();
            EXPECT_EQ(common_data.event.alarm_ban & 1, 0);
            continue;
        }
        ASSERT_FALSE(gone(g)) << int(c.row);
        EXPECT_EQ(g->row, c.row_after) << int(c.row);
        if (c.row_after == aEGH_ROW_FAREWELL) {
            EXPECT_EQ(g->base_msg, 11997);
            EXPECT_EQ(g->forced, 1);
        }
        Actor_delete(a);
        frame();
    }
}

TEST_F(EvGhost, VanishingSpinsShrinksAndFades) {
    aEGH_bitset_func(1);
    EvGhost_actor* g = ghost();
    ASSERT_NE(g, nullptr);
    frame();
    ASSERT_EQ(g->row, aEGH_ROW_WANDER);
    g->npc.request_priority = 0;
    g->npc.request_act = 9;
    aEGH_setup_think_proc(g, play(), aEGH_ROW_BYEBYE);
    EXPECT_EQ(g->npc.request_priority, 4);  // he stands while he vanishes
    EXPECT_EQ(g->npc.request_act, 0);
    EXPECT_EQ(aEGH_bitcheck_func(1), 0);  // the asked bit is cleared: he fades
    EXPECT_EQ(g->spin_speed, -1000);
    const f32 scale = g->npc.actor.scale.x;
    for (int i = 0; i < 25; i++) g->think(g, play());
    EXPECT_EQ(g->sound_delay, 0);
    EXPECT_EQ(g->spin_speed, -1000);
    g->think(g, play());
    EXPECT_EQ(g->spin_speed, -940);
    for (int i = 0; i < 30; i++) g->think(g, play());
    EXPECT_LT(g->npc.actor.scale.x, scale);
    EXPECT_EQ(g->npc.actor.scale.z, g->npc.actor.scale.x);
    ASSERT_TRUE(until([&] { return gone(g); }, 200));
}

TEST_F(EvGhost, FiveLightsAreAllTakenAndTheItemGivenOnce) {
    aEGH_bitset_func(1);
    EvGhost_actor* g = ghost();
    ASSERT_NE(g, nullptr);
    frame();
    const u16 pockets[] = {0x2D30, 0x1000, 0x2D34, 0x2D2F, 0x2D35, 0x2D32};
    for (size_t i = 0; i < 6; i++) priv_->pockets[i] = pockets[i];
    EXPECT_EQ(aEGH_count_lights(), 9);
    Actor* a = &g->npc.actor;
    g->talk_proc = aEGH_TALK_GIVE_ME;
    mDemo_Set_OrderValue(4, 9, 1);
    // The player does not take the hand-over yet: every light stays in the
    // pockets and the request is made again.
    give_player(aEGH_LIGHT_FIRST, 0);
    g->npc.talk_end_check_proc(a, play());
    for (size_t i = 0; i < 6; i++) EXPECT_EQ(priv_->pockets[i], pockets[i]) << i;
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 1);
    EXPECT_EQ(g->talk_proc, aEGH_TALK_GIVE_ME);
    give_player(aEGH_LIGHT_FIRST, 1);
    g->npc.talk_end_check_proc(a, play());
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 2);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 1), 3);
    const u16 left[] = {0, 0x1000, 0, 0x2D2F, 0x2D35, 0};
    for (size_t i = 0; i < 6; i++) EXPECT_EQ(priv_->pockets[i], left[i]) << i;
    g->npc.talk_end_check_proc(a, play());  // the hand-over is done
    EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 0);
    EXPECT_EQ(g->talk_proc, aEGH_TALK_SELECT);
    // The item wish: into the first free pocket once, the order values play it.
    g->talk_proc = aEGH_TALK_GIVE_YOU;
    g->reward = 0x1234;
    mDemo_Set_OrderValue(4, 1, 1);
    g->npc.talk_end_check_proc(a, play());
    EXPECT_EQ(priv_->pockets[0], 0);
    mDemo_Set_OrderValue(4, 1, 2);
    g->npc.talk_end_check_proc(a, play());
    EXPECT_EQ(priv_->pockets[0], 0x1234);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x1234);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 1), 7);
    EXPECT_EQ(g->talk_proc, aEGH_TALK_NONE);
    g->npc.talk_end_check_proc(a, play());
    EXPECT_EQ(priv_->pockets[2], 0);
    mDemo_Set_OrderValue(4, 1, 0);
}

}  // namespace
