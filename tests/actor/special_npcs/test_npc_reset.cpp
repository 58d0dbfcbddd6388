// The reset centre's two characters: presence, start rows and boots by
// mode whichever is built first, the joke and its answer, the request that
// waits a frame after a row change, the hunt's range, the turn signals and
// Grumbolt's departure with a chair and without.
#include "special_npc_scene.h"

#include "actor/special_npcs/ac_npc_reset.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "actor/structures/ac_resetcenter_indoor.h"
#include "camera_events/m_demo.h"
#include "libcq/qrand.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"

#include <cstring>
#include <vector>

using namespace special_npc_test;

namespace {

void no_sound(u16, const xyz_t*) {}
void no_lev(u8) {}

class ResetCentre : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        house_ = true;
        SpecialNpcScene::SetUp();
        add_special(aRST_PROFILE_ID, aRST_NPC_RESET, actor_profile_257);
        add_special(aRST_PROFILE_ID, aRST_NPC_RACKET, actor_profile_257);
        actor_dlftbls[aRI_PROFILE_ID].profile = &actor_profile_255;
        actor_dlftbls[aRC_PROFILE_ID].profile = &actor_profile_256;
        aRI_sound_trg = no_sound;
        aRI_sys_lev_start = no_lev;
        aRI_sys_lev_stop = no_lev;
        std::memset(&priv_, 0, sizeof priv_);
        common_data.now_private = &priv_;
        common_data.door_data = Door_data{};
        common_data.door_data.door_actor = 0xFFFF;
        common_data.reset_talk_word = 0;
    }
    void TearDown() override {
        aRI_sound_trg = sAdo_OngenTrgStart;
        aRI_sys_lev_start = sAdo_SysLevStart;
        aRI_sys_lev_stop = sAdo_SysLevStop;
        common_data.now_private = nullptr;
        common_data.reset_talk_word = 0;
        SpecialNpcScene::TearDown();
    }
    Resetcenter_indoor_actor* make_room() {
        return reinterpret_cast<Resetcenter_indoor_actor*>(make(aRI_PROFILE_ID));
    }
    Reset_chair_actor* make_chair() {
        return reinterpret_cast<Reset_chair_actor*>(make(aRC_PROFILE_ID, 0, -1, -1, 60.0f, 100.0f));
    }
    Npc_Reset* make_npc(u16 id) {
        Actor* a = make(aRST_PROFILE_ID, id, -1, -1, id == aRST_NPC_RESET ? 200.0f : 120.0f, 200.0f);
        return reinterpret_cast<Npc_Reset*>(a);
    }
    // The progress byte and count of a mode (0-7); 8-15 add bit 0x20.
    void set_mode(s32 mode) {
        static const u8 progress[8] = {0x00, 0x40, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5};
        priv_.reset_mode = (u8)(progress[mode & 7] | (mode >= 8 ? aRI_BIT_ADVANCE : 0));
        priv_.reset_count = 5;
    }
    Private_info priv_ = {};
};

// Presence, start rows and boots by mode, with the room built first and
// with the characters built first.
TEST_F(ResetCentre, ModeTablesInBothOrders) {
    struct Case {
        s32 mode;
        bool g, r;        // present
        s32 g_row, r_row;
        u8 g_boots, r_boots;  // hidden
        u8 g_look, r_look;
    } cases[] = {
        {0, true, false, 9, 42, 0, 1, 0, 0},     {1, true, true, 12, 43, 0, 0, 0, 0},
        {2, true, false, 19, 50, 0, 1, 0, 0},    {3, true, true, 21, 51, 0, 0, 5, 6},
        {4, false, false, 31, 57, 1, 1, 0, 0},   {5, false, true, 32, 58, 1, 0, 0, 0},
        {6, true, false, 33, 60, 0, 1, 0, 0},    {7, true, true, 38, 61, 0, 0, 5, 6},
        {8, true, false, 11, 42, 0, 1, 0, 0},    {9, true, true, 18, 49, 0, 0, 0, 0},
        {10, true, false, 20, 50, 0, 1, 0, 0},   {11, false, true, 30, 56, 0, 0, 0, 0},
        {12, false, false, 31, 57, 1, 1, 0, 0},  {13, false, true, 32, 59, 1, 0, 0, 0},
        {14, false, false, 37, 60, 0, 1, 0, 0},  {15, true, true, 41, 63, 0, 0, 0, 0},
    };
    EXPECT_EQ(std::vector<u8>(reset_table, reset_table + 16),
              std::vector<u8>({9, 12, 19, 21, 31, 32, 33, 38, 11, 18, 20, 30, 31, 32, 37, 41}));
    EXPECT_EQ(std::vector<u8>(racket_table, racket_table + 16),
              std::vector<u8>({42, 43, 50, 51, 57, 58, 60, 61, 42, 49, 50, 56, 57, 59, 60, 63}));
    for (bool room_first : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << (room_first ? " room first" : " npcs first"));
            TearDown();
            SetUp();
            set_mode(c.mode);
            Resetcenter_indoor_actor* room = room_first ? make_room() : nullptr;
            Npc_Reset* g = make_npc(aRST_NPC_RESET);
            Npc_Reset* r = make_npc(aRST_NPC_RACKET);
            if (!room_first) room = make_room();
            ASSERT_NE(room, nullptr);
            if (c.g) {
                ASSERT_NE(g, nullptr);
                EXPECT_EQ(g->reset_mode, c.mode);
            }
            if (c.r) {
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(r->reset_mode, c.mode);
            }
            // The engine's init, the first own move, the deletion.
            frame();
            frame();
            frame();
            EXPECT_EQ(g != nullptr && alive(&g->npc.actor), c.g);
            EXPECT_EQ(r != nullptr && alive(&r->npc.actor), c.r);
            if (c.g) {
                EXPECT_EQ(g->think_idx, c.g_row);
                EXPECT_EQ(g->look_kind, c.g_look);
                EXPECT_FLOAT_EQ(g->npc.actor.talk_distance, c.mode == 7 ? 80.0f : 45.0f);
            }
            if (c.r) {
                EXPECT_EQ(r->think_idx, c.r_row);
            }
            EXPECT_EQ(room->boots_gone, c.g_boots);
            EXPECT_EQ(room->boots2_gone, c.r_boots);
        }
    }
}

// Entering through the door after a talk: the room moves the mode on
// before the characters read it only when it is built first.
TEST_F(ResetCentre, ConstructionOrderDecidesTheAdvance) {
    for (bool room_first : {true, false}) {
        SCOPED_TRACE(room_first ? "room first" : "npcs first");
        TearDown();
        SetUp();
        common_data.door_data.door_actor = 0x1234;
        set_mode(10);  // mode 2, talked to
        common_data.reset_talk_word = 0x0FFF;
        if (room_first) make_room();
        Npc_Reset* g = make_npc(aRST_NPC_RESET);
        ASSERT_NE(g, nullptr);
        if (!room_first) make_room();
        EXPECT_EQ(g->reset_mode, room_first ? 3 : 10);
        EXPECT_EQ(priv_.reset_mode, 0xC1) << "the room advanced either way";
        EXPECT_EQ(common_data.reset_talk_word, 0);
    }
}

// The answer always matches the joke: bits 10-11 carry it across.
TEST_F(ResetCentre, JokeAndAnswerOverSeeds) {
    make_room();
    set_mode(7);
    Npc_Reset* g = make_npc(aRST_NPC_RESET);
    Npc_Reset* r = make_npc(aRST_NPC_RACKET);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(r, nullptr);
    s32 seen[3] = {0, 0, 0};
    for (u32 seed = 0; seed < 1000; seed++) {
        sqrand(seed * 0x9E3779B1u);  // seeds spread over the generator's range
        common_data.reset_talk_word = (s16)(0x0C00 | (seed & 0x1FF));
        g->talk_kind = 9;
        aRST_set_force_talk_info(&g->npc.actor);
        const s32 joke = mDemo_Get_info()->msg_num;
        ASSERT_TRUE(joke == 7643 || joke == 7645 || joke == 7647) << seed;
        seen[(joke - 7643) / 2]++;
        EXPECT_EQ(common_data.reset_talk_word & 0x1FF, (s16)(seed & 0x1FF)) << "other bits kept";
        EXPECT_EQ(g->look_kind, 5);
        r->talk_kind = 15;
        aRST_set_force_talk_info(&r->npc.actor);
        ASSERT_EQ(mDemo_Get_info()->msg_num, joke + 1) << seed;
        EXPECT_EQ(r->look_kind, 6);
    }
    for (s32 n : seen) EXPECT_GT(n, 250);
}

// The talk kinds' messages and cameras: departures use camera 1 and make
// the following speeches use it too, until the player starts a talk.
TEST_F(ResetCentre, TalkSetUps) {
    make_room();
    set_mode(1);
    Npc_Reset* g = make_npc(aRST_NPC_RESET);
    ASSERT_NE(g, nullptr);
    Actor* a = &g->npc.actor;
    struct Step {
        bool force;
        u8 kind;
        s32 msg_lo, msg_hi;
        s32 camera;
        u8 look;
    } steps[] = {
        {true, 2, 302, 302, 3, 5},      {true, 7, 325, 325, 1, 1},   {true, 3, 304, 304, 1, 5},
        {false, 3, 306, 308, 3, 4},     {true, 4, 317, 317, 3, 5},   {true, 8, 7637, 7637, 1, 1},
        {false, 4, 9955, 9955, 3, 4},   {false, 6, 7632, 7632, 3, 4}, {false, 12, 7652, 7654, 3, 4},
        {true, 1, 916, 916, 3, 4},      {true, 12, 305, 305, 3, 6},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.force ? "speech " : "talk ") << (int)s.kind);
        g->talk_kind = s.kind;
        if (s.force) aRST_set_force_talk_info(a);
        else aRST_set_norm_talk_info(a);
        EXPECT_GE(mDemo_Get_info()->msg_num, s.msg_lo);
        EXPECT_LE(mDemo_Get_info()->msg_num, s.msg_hi);
        EXPECT_EQ(mDemo_Get_info()->camera, s.camera);
        EXPECT_EQ(g->look_kind, s.look);
    }
}

// No request in the frame of a row change; the next frame asks.
TEST_F(ResetCentre, NoRequestInTheFrameOfARowChange) {
    make_room();
    set_mode(0);
    Npc_Reset* g = make_npc(aRST_NPC_RESET);
    ASSERT_NE(g, nullptr);
    Actor* a = &g->npc.actor;
    frame();
    mPlib_fake_force_speak_actor = a;
    for (s32 row : {10, 14}) {
        SCOPED_TRACE(row);
        mDemo_Init(play());
        aRST_setup_think_proc(a, play(), row);
        mDemo_stock_clear();
        g->npc.talk_request_proc(a, play());
        mDemo_frame(play());
        EXPECT_EQ(mDemo_Get_info()->state, mDemo_STATE_NONE);
        mDemo_stock_clear();
        g->npc.talk_request_proc(a, play());
        mDemo_frame(play());
        EXPECT_NE(mDemo_Get_info()->state, mDemo_STATE_NONE);
        EXPECT_EQ(mDemo_Get_info()->owner, a);
    }
}

// The hunt sees a player closer than 120 and within 10921 of his facing;
// close in front is within 0x1555.
TEST_F(ResetCentre, LookRange) {
    struct Case {
        f32 distance;
        s16 angle, facing;
        u8 want;
    } cases[] = {
        {119.9f, 0, 0, 2},        {120.0f, 0, 0, 0},          {50.0f, 0x1554, 0, 2},   {50.0f, 0x1555, 0, 1},
        {50.0f, -0x1555, 0, 1},   {50.0f, 10921, 0, 1},       {50.0f, 10922, 0, 0},    {50.0f, -10922, 0, 0},
        {50.0f, (s16)0x8000, 0, 0}, {50.0f, (s16)0x7FF0, (s16)0x8010, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aRST_look_range_of(c.distance, c.angle, c.facing), c.want)
            << c.distance << " " << c.angle << " " << c.facing;
}

// The turn signals each read once: looks, then the turn moves the row on.
TEST_F(ResetCentre, TurnSignals) {
    make_room();
    set_mode(1);
    Npc_Reset* g = make_npc(aRST_NPC_RESET);
    Npc_Reset* r = make_npc(aRST_NPC_RACKET);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(r, nullptr);
    frame();
    struct Case {
        bool grumbolt;
        u16 bits;
        u8 look;
        bool advances;
        u16 left;
    } cases[] = {
        {true, 0x80, 0, false, 0},  {true, 0x20, 5, false, 0},   {true, 0x40, 4, false, 0},
        {true, 0x10, 3, true, 0},   {true, 0x0F, 3, false, 0x0F}, {false, 0x08, 0, false, 0},
        {false, 0x02, 6, false, 0}, {false, 0x04, 4, false, 0},  {false, 0x01, 3, true, 0},
        {false, 0xF0, 3, false, 0xF0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.grumbolt ? "G " : "R ") << std::hex << c.bits);
        Npc_Reset* n = c.grumbolt ? g : r;
        const s32 row = c.grumbolt ? 15 : 45;
        aRST_setup_think_proc(&n->npc.actor, play(), row);
        n->look_kind = 3;
        common_data.reset_talk_word = (s16)c.bits;
        n->think_step(&n->npc.actor, play());
        EXPECT_EQ(n->look_kind, c.look);
        EXPECT_EQ(n->think_idx, c.advances ? row + 1 : row);
        EXPECT_EQ((u16)common_data.reset_talk_word, c.left);
    }
}

// The departure: the chair down, 30 frames, the door faded in; a door
// fade that steps past 1 counts as shown; without a chair nothing waits.
TEST_F(ResetCentre, DepartureWithAScriptedChairAndNone) {
    Resetcenter_indoor_actor* room = make_room();
    set_mode(6);
    Npc_Reset* g = make_npc(aRST_NPC_RESET);
    ASSERT_NE(g, nullptr);
    Actor* a = &g->npc.actor;
    Reset_chair_actor chair = {};
    struct Case {
        const char* what;
        bool with_chair;
        f32 door;
        s32 calls;  // until it reports the end; -1 never (within 100)
    } cases[] = {
        {"chair, door shown", true, 1.0f, 34},
        {"chair, door past 1", true, 1.02f, 34},
        {"chair, door not yet", true, 0.999f, -1},
        {"no chair", false, 1.0f, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g->chair = c.with_chair ? &chair.actor : nullptr;
        chair.chair_action = aRC_ACT_SAIL;
        g->sail_step = 0;
        g->timer = 0;
        s32 calls = 0, done_at = -1;
        for (; calls < 100 && done_at < 0; calls++) {
            if (c.with_chair && calls == 1) chair.chair_action = aRC_ACT_HIDE;
            room->door_target = room->door_alpha = c.door;
            if (aRST_sailing_process(a)) done_at = calls + 1;
        }
        EXPECT_EQ(done_at, c.calls);
    }
    // Without a chair in the scene he stays where he is; with one he rides it.
    g->chair = nullptr;
    a->world.position = {7.0f, 8.0f, 9.0f};
    aRST_set_position(a, play());
    EXPECT_FLOAT_EQ(a->world.position.x, 7.0f);
    Reset_chair_actor* real = make_chair();
    ASSERT_NE(real, nullptr);
    real->actor.world.position = {60.0f, -20.0f, 100.0f};
    aRST_set_position(a, play());
    EXPECT_EQ(g->chair, &real->actor);
    EXPECT_FLOAT_EQ(a->world.position.x, 200.0f);
    EXPECT_FLOAT_EQ(a->world.position.y, 35.5f);
    EXPECT_FLOAT_EQ(a->world.position.z, 245.0f);
}

// Talking to either marks the player as talked to (the mode moves on at
// the next entry); the racket character stands at his own height.
TEST_F(ResetCentre, TalkMarksProgressAndRacketPlace) {
    make_room();
    set_mode(5);
    Npc_Reset* r = make_npc(aRST_NPC_RACKET);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(aRST_talk_init(&r->npc.actor, play()), 1);
    EXPECT_EQ(priv_.reset_mode & aRI_BIT_ADVANCE, aRI_BIT_ADVANCE);
    EXPECT_EQ(r->npc.talk_request_proc, nullptr);
    aRST_set_position(&r->npc.actor, play());
    EXPECT_FLOAT_EQ(r->npc.actor.world.position.y, 55.5f);
    EXPECT_FLOAT_EQ(r->npc.actor.world.position.z, r->npc.actor.home.position.z + 5.0f);
}

}  // namespace
