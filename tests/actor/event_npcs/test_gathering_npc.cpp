// The gatherings' NPCs on the real engine: for each kind a table of its
// words (looks, index or state, the draw) through its own talk request;
// their facing by index and pond kind; the choices their thinks make (the
// walker's cheer at 0.05 and 0.3, the sitters' merry or drink, the fan
// waver's turns); the props asked for again while the tools manager
// refuses; the anglers' shared list; ids outside a table.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_gathering_npc.h"
#include "actor/field_actors/ac_tools.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_name.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern Actor_profile actor_profile_25;
extern Actor_profile actor_profile_26;
extern Actor_profile actor_profile_98;
extern Actor_profile actor_profile_100;
extern Actor_profile actor_profile_141;
extern Actor_profile actor_profile_142;
extern Actor_profile actor_profile_146;
extern Actor_profile actor_profile_234;
extern Actor_profile actor_profile_235;

using namespace special_npc_test;

namespace {

// The block in column 3, row 4 of the town, as an index into the flat per-block tables. pool()
// writes its kind and type there and TearDown zeroes the same entry, so both must use this one
// index.
constexpr s32 kEventBlock = 3 + 4 * mFI_TOWN_BLOCKS_X;

// A tools manager that refuses the first asks, then makes a stand-in prop.
struct Tools {
    // These are static because birth is installed as a plain function pointer and has no object to
    // reach. They outlive a test, so whoever relies on a count has to reset it first.
    static inline s32 asks = 0;
    static inline s32 refuse = 0;
    static inline s32 held_kind = -1;  // the kind counted
    static inline std::vector<s32> kinds;
    static inline Actor prop{};
    // Logs every kind, but counts and answers only held_kind. The first refuse asks get null and
    // later ones get the one shared prop: with refuse = 2, asks 1 and 2 fail and ask 3 succeeds.
    // Another kind gets null without using up a refusal.
    static Actor* birth(s32 kind, s32 mode, Actor*, Game_play*, s16, s32*) {
        kinds.push_back(kind);
        if (kind != held_kind) return nullptr;  // hats and the like: not counted
        asks++;
        EXPECT_EQ(mode, 4);
        return asks <= refuse ? nullptr : &prop;
    }
};

class Gathering : public SpecialNpcScene {
protected:
    void SetUp() override {
        // The event state is global, so it is cleared before the scene is built and again in
        // TearDown. A test that wants a running event fills it in after this.
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        SpecialNpcScene::SetUp();
        add_special(25, 0xD100, actor_profile_25);
        // Several id ranges run one past, or start one before, the ids a kind has places for. The
        // extra id is the stranger of the tests, here 0xD02C, and 0xD031 for the blossom sitters.
        for (u16 id = 0xD028; id <= 0xD02C; id++) add_special(26, id, actor_profile_26);
        for (u16 id = 0xD031; id <= 0xD035; id++) add_special(98, id, actor_profile_98);
        add_special(100, 0xD101, actor_profile_100);
        for (u16 id = 0xD082; id <= 0xD086; id++) add_special(234, id, actor_profile_234);
        add_special(235, 0xD102, actor_profile_235);
        add_special(141, 0xD103, actor_profile_141);
        for (u16 id = 0xD03F; id <= 0xD044; id++) add_special(142, id, actor_profile_142);
        for (u16 id = 0xD049; id <= 0xD04E; id++) add_special(146, id, actor_profile_146);
        Tools::asks = 0;
        Tools::refuse = 0;
        tools_.birth_proc = Tools::birth;
        // The clip is installed before any test spawns an actor, so the first request for a prop
        // already lands in Tools::birth.
        CLIP(CLIP_TOOLS) = &tools_;
        pool(0);
    }
    void TearDown() override {
        // The loop variable is a reference to the pointer, so the shared list itself is emptied.
        // The list and its count are globals that would otherwise carry actors of this scene into
        // the next test.
        for (Actor*& a : turiActorx) a = nullptr;
        regist_cnt = 0;
        mFI_town_block_kind[kEventBlock] = 0;
        mFI_town_block_type[kEventBlock] = 0;
        SpecialNpcScene::TearDown();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
    }
    // Makes the event block a pond block of the given kind; the type is 69 plus the kind, so
    // pool(6) stores 75. Call it before spawning, so the actor meets the right pond from its first
    // frame.
    void pool(s32 kind) {
        mFI_town_block_kind[kEventBlock] = 0x8000;
        mFI_town_block_type[kEventBlock] = static_cast<u8>(69 + kind);
    }
    // The message its talk request sets up, as drawn by the script.
    s32 ask(Npc_actor* n, s32 looks, std::initializer_list<f32> r) {
        // A temporary record with only the looks set stands in for the actor's own while the
        // request runs. The old pointer must go back before returning, because the record lives on
        // this stack frame.
        Animal_info animal{};
        animal.id.looks = static_cast<u8>(looks);
        Animal_info* kept = n->animal_info;
        n->animal_info = &animal;
        const s32 msg = request_talk(n, 0, std::vector<f32>(r));
        n->animal_info = kept;
        return msg;
    }
    // Everyone is made at the same point, so the expected moves in the placement test can be read
    // as offsets from 1000.
    Npc_actor* at(s16 row, u16 id) { return spawn(row, id, 1000.0f, 1000.0f); }
    // The think's choice once the own action has ended.
    s32 choice(Npc_actor* n, std::initializer_list<f32> r, u8 attention = 0) {
        // The attention kind sits in the clip shared by all NPCs, so it is set just for this one
        // think and put back to 0 afterwards.
        static_cast<Npc_clip*>(CLIP(CLIP_NPC))->attention_kind = attention;
        n->action = 24;
        n->action_step = 255;
        // With -1 nothing is queued, so the action read at the end comes from this think and not
        // from a leftover of an earlier one.
        reinterpret_cast<EvNpc_actor*>(n)->next_action = -1;
        scripted_rand::Script s(r);
        n->special_think_proc(&n->actor, play(), 1);
        static_cast<Npc_clip*>(CLIP(CLIP_NPC))->attention_kind = 0;
        return reinterpret_cast<EvNpc_actor*>(n)->action;
    }
    Tools_clip tools_{};
    terrain_test::FieldBuilder field_{7, 10};
};

// Each row fixes the looks, the id and the draw, and expects one message. An id outside the table
// still gets words: the moon viewer stranger 0xD044 with looks 0 and draw 0 says 7856, the same as
// viewer 0.
TEST_F(Gathering, WordsByLooksIndexAndDraw) {
    struct Case {
        const char* who;
        s16 row;
        u16 id;
        s32 looks;
        f32 r;
        s32 msg;
    } cases[] = {
        {"fireworks walker", 25, 0xD100, 0, 0.0f, 5711},   {"fireworks walker", 25, 0xD100, 5, 0.99f, 5773},
        {"fan waver 0", 26, 0xD028, 2, 0.5f, 5700},        {"fan waver 3", 26, 0xD02B, 1, 0.0f, 5738},
        {"fan waver stranger", 26, 0xD02C, 1, 0.0f, 5729}, {"blossom sitter 0", 98, 0xD032, 3, 0.34f, 6476},
        {"blossom sitter 2", 98, 0xD034, 4, 0.99f, 6498},  {"blossom sitter stranger", 98, 0xD031, 0, 0.0f, 6445},
        {"blossom walker", 100, 0xD101, 1, 0.67f, 6474},   {"harvest sitter 1", 234, 0xD083, 0, 0.0f, 15515},
        {"harvest sitter 3", 234, 0xD085, 5, 0.99f, 15585}, {"harvest sitter wraps", 234, 0xD086, 2, 0.0f, 15419},
        {"harvest host", 235, 0xD102, 4, 0.5f, 15494},     {"pond villager", 141, 0xD103, 2, 0.0f, 7841},
        {"moon viewer 0", 142, 0xD03F, 0, 0.0f, 7856},     {"moon viewer 3", 142, 0xD042, 1, 0.99f, 7882},
        {"moon viewer 4", 142, 0xD043, 5, 0.5f, 7929},     {"moon viewer stranger", 142, 0xD044, 0, 0.0f, 7856},
        {"angler 0", 146, 0xD049, 3, 0.0f, 7976},          {"angler 4", 146, 0xD04D, 0, 0.99f, 7960},
        {"angler stranger", 146, 0xD04E, 0, 0.5f, 7947},
    };
    for (const Case& c : cases) {
        Npc_actor* n = at(c.row, c.id);
        ASSERT_NE(n, nullptr) << c.who;
        frame();
        EXPECT_EQ(ask(n, c.looks, {c.r}), c.msg) << c.who << " looks " << c.looks << " r " << c.r;
        // Deleting and then running a frame lets the removal take its course before the next row
        // spawns at the same spot.
        Actor_delete(&n->actor);
        frame();
    }
}

TEST_F(Gathering, MoonViewersWordsWhileTheEventRuns) {
    // A single entry in today's list, of the tested type and with status 1, is enough for the
    // event to count as running. The same NPCs then answer from the 16,000s instead of the 7,800s
    // and 7,900s.
    common_data.event.today_count = 1;
    common_data.event.today[0].type = aTM_EVENT;
    common_data.event.today[0].status = 1;
    struct Case {
        u16 id;
        s16 row;
        s32 looks;
        s32 msg;
    } cases[] = {{0xD103, 141, 0, 16198}, {0xD040, 142, 2, 16186}, {0xD043, 142, 3, 16240}};
    for (const Case& c : cases) {
        Npc_actor* n = at(c.row, c.id);
        ASSERT_NE(n, nullptr);
        frame();
        EXPECT_EQ(ask(n, c.looks, {0.0f}), c.msg) << std::hex << c.id;
        Actor_delete(&n->actor);
        frame();
    }
}

// Angles are 16-bit with 65536 to the full circle, so 16384 is a quarter turn and 8192 an eighth.
// The walker 0xD101 shows the effect of the pond alone: -16384 at kind 3, but 0 at kind 4.
TEST_F(Gathering, FacingByIndexAndPondKind) {
    struct Case {
        s16 row;
        u16 id;
        s32 pool;
        s16 angle;
    } cases[] = {
        {26, 0xD02B, 6, 0},       {26, 0xD028, 6, 32767},   {26, 0xD029, 0, 24576},  {26, 0xD02C, 4, 16384},
        {98, 0xD033, 3, -16384},  {100, 0xD101, 3, -16384}, {100, 0xD101, 4, 0},     {234, 0xD084, 0, -8192},
        {235, 0xD102, 5, 0},      {141, 0xD103, 2, 24576},  {142, 0xD03F, 3, -32768}, {142, 0xD042, 5, 24576},
        {146, 0xD04B, 3, 8192},   {146, 0xD04C, 5, 16384},
    };
    for (const Case& c : cases) {
        pool(c.pool);
        Npc_actor* n = at(c.row, c.id);
        ASSERT_NE(n, nullptr);
        frame();
        // The engine may have turned it by a hair toward a spot cut to whole units.
        const s32 off = static_cast<s16>(n->actor.world.angle.y - c.angle);
        // The cast in the line above wraps the difference: an angle of -32768 against an expected
        // 32767 gives 1, not -65535. The allowance of 64 units is about a third of a degree.
        EXPECT_LE(std::abs(off), 64) << c.row << " " << std::hex << c.id << " pool " << std::dec << c.pool << ": "
                                     << n->actor.world.angle.y;
        Actor_delete(&n->actor);
        frame();
    }
}

TEST_F(Gathering, PlacesMovedFromWhereTheyWereMade) {
    // dx and dz are the shift from the spawn point once a frame has run. For the pond villager it
    // depends on the pond: kind 1 moves it by 39 and 39, kind 2 by 39 and 1.
    struct Case {
        s16 row;
        u16 id;
        s32 pool;
        f32 dx, dz;
    } cases[] = {{235, 0xD102, 0, 20, 0}, {141, 0xD103, 1, 39, 39}, {141, 0xD103, 2, 39, 1},
                 {146, 0xD049, 0, 20, 20}, {146, 0xD04A, 0, 0, 0}};
    for (const Case& c : cases) {
        pool(c.pool);
        Npc_actor* n = at(c.row, c.id);
        ASSERT_NE(n, nullptr);
        frame();
        EXPECT_FLOAT_EQ(n->actor.world.position.x, 1000.0f + c.dx) << c.row;
        EXPECT_FLOAT_EQ(n->actor.world.position.z, 1000.0f + c.dz) << c.row;
        Actor_delete(&n->actor);
        frame();
    }
}

// The limit is exclusive: 0.0499 cheers and 0.05 does not, and with attention 0.2999 cheers and
// 0.3 does not. The row with kind 3 and draw 0.1 shows that the higher limit is not tied to kind
// 1.
TEST_F(Gathering, TheFireworksWalkerCheersMoreDuringTheShow) {
    Npc_actor* n = at(25, 0xD100);
    ASSERT_NE(n, nullptr);
    frame();
    struct Case {
        u8 attention;
        f32 r;
        bool cheers;
    } cases[] = {{0, 0.0f, true}, {0, 0.0499f, true}, {0, 0.05f, false}, {1, 0.2999f, true}, {1, 0.3f, false},
                 {3, 0.1f, true}};
    for (const Case& c : cases) {
        // An earlier row may have left the actor turned or against a wall. Both would change the
        // choice between walking and turning, so they are reset for each row.
        n->actor.shape_info.rot.y = 0;
        n->bg_check_result = 0;
        // The first draw decides on the cheer. The second is used when there is none and sets the
        // turn; 0.5 is the middle and means straight on. Action 2 is the cheer, 1 the walk and 0
        // the turn.
        const s32 a = choice(n, {c.r, 0.5f}, c.attention);
        EXPECT_EQ(a == 2, c.cheers) << (int)c.attention << " r " << c.r;
        if (c.cheers) {
            EXPECT_EQ(n->wait_loops, 2);
            EXPECT_EQ(n->condition_flags, 259u);
            EXPECT_EQ(n->target_angle, reinterpret_cast<HanabiNpc0_actor*>(n)->default_angle);
        } else {
            EXPECT_EQ(a, 1) << "a turn of nothing: it walks";
            EXPECT_EQ(n->condition_flags, 3u);
        }
    }
    // A wide turn or a blocked side turns first.
    n->actor.shape_info.rot.y = 0;
    // A first draw of 0.9 rules out the cheer, so only the turn matters. Here 0.99 asks for a wide
    // one; two lines on, the draw of 0.5 asks for none and the blocked side alone forces it.
    EXPECT_EQ(choice(n, {0.9f, 0.99f}), 0);
    n->bg_check_result = 2;
    EXPECT_EQ(choice(n, {0.9f, 0.5f}), 0);
}

// With attention the last own action decides the next: 0xD028 goes from 0 to 1 and from 1 to 2,
// while 0xD029 goes from 0 to 2 and from 1 to 3. Without it, the rows end in action 1.
TEST_F(Gathering, FanWaversFanClapAndCheerByTurns) {
    struct Case {
        u16 id;
        u8 attention;
        s32 last;
        s32 next;
        u32 flags;
    } cases[] = {
        {0xD028, 0, 1, 1, 55},  {0xD028, 1, 0, 1, 55},  {0xD028, 1, 1, 2, 55}, {0xD029, 1, 0, 2, 55},
        {0xD029, 1, 1, 3, 311}, {0xD029, 0, 2, 1, 55},
    };
    for (const Case& c : cases) {
        Npc_actor* n = at(26, c.id);
        ASSERT_NE(n, nullptr);
        frame();
        // The think works out the next turn from the last own action, so that action is loaded
        // before the call. 24 and 255 then mark it as finished, as in choice().
        reinterpret_cast<EvNpc_actor*>(n)->action = c.last;
        n->action = 24;
        n->action_step = 255;
        static_cast<Npc_clip*>(CLIP(CLIP_NPC))->attention_kind = c.attention;
        {
            scripted_rand::Script s{0.5f, 0.99f};
            n->special_think_proc(&n->actor, play(), 1);
        }
        static_cast<Npc_clip*>(CLIP(CLIP_NPC))->attention_kind = 0;
        HanabiNpc1_actor* w = reinterpret_cast<HanabiNpc1_actor*>(n);
        EXPECT_EQ(w->ev.action, c.next) << std::hex << c.id << " " << (int)c.attention << " " << c.last;
        EXPECT_EQ(n->condition_flags, c.flags);
        if (c.next == 2) { EXPECT_EQ(w->clap_se, 51); }  // the second draw picks the sound
        Actor_delete(&n->actor);
        frame();
    }
}

// The parity is that of the place, not of the id's last digit: the blossom places start at 0xD032
// and the harvest ones at 0xD082, so 0xD085 is place 3 and drinks. A low draw gives action 0 for
// either parity, and 0.49 is still low.
TEST_F(Gathering, EvenSittersMakeMerryOddOnesDrink) {
    struct Case {
        s16 row;
        u16 id;
        f32 r;
        s32 action;
    } cases[] = {
        {98, 0xD032, 0.0f, 0},  {98, 0xD032, 0.99f, 1}, {98, 0xD033, 0.0f, 0},  {98, 0xD033, 0.99f, 2},
        {234, 0xD084, 0.99f, 1}, {234, 0xD085, 0.99f, 2}, {234, 0xD085, 0.49f, 0},
    };
    for (const Case& c : cases) {
        Npc_actor* n = at(c.row, c.id);
        ASSERT_NE(n, nullptr);
        frame();
        // The first draw makes the choice; the two zeros serve whatever else is drawn while the
        // chosen action starts.
        EXPECT_EQ(choice(n, {c.r, 0.0f, 0.0f}), c.action) << c.row << " " << std::hex << c.id << " r " << c.r;
        EXPECT_EQ(n->condition_flags, 311u);
        Actor_delete(&n->actor);
        frame();
    }
}

TEST_F(Gathering, AHarvestSitterTurnsBackAfterATalk) {
    Npc_actor* n = at(234, 0xD083);
    ASSERT_NE(n, nullptr);
    frame();
    // An arbitrary angle that the think must replace. Action 8 at step 255 is a talk that has just
    // ended, and priority 0 leaves room for the think's own request.
    n->target_angle = 1234;
    n->action = 8;
    n->action_step = 255;
    n->request_priority = 0;
    n->special_think_proc(&n->actor, play(), 1);
    EXPECT_EQ(n->target_angle, -16384);
    EXPECT_EQ(n->request_act, 24);
    // The own action's start turns it first; the wait is queued behind.
    n->special_act_proc(&n->actor, play(), 0);
    EXPECT_EQ(reinterpret_cast<EvNpc_actor*>(n)->action, 3);
    // The body is put at the wanted angle by hand, so the next run of the turn finds nothing left
    // to do and ends at once.
    n->actor.shape_info.rot.y = -16384;
    n->special_act_proc(&n->actor, play(), 2);
    EXPECT_EQ(n->action_step, 255);
    EXPECT_EQ(reinterpret_cast<EvNpc_actor*>(n)->next_action, 0);
}

TEST_F(Gathering, PropsAreAskedForUntilMade) {
    struct Case {
        s16 row;
        u16 id;
        s32 kind;  // -1 none
    } cases[] = {{25, 0xD100, 41}, {26, 0xD029, 41}, {98, 0xD033, 46}, {98, 0xD032, -1},
                 {234, 0xD083, 46}, {234, 0xD082, -1}, {146, 0xD04A, 47}, {100, 0xD101, -1}};
    for (const Case& c : cases) {
        // Refused for good: asked again on every frame of its schedule.
        Tools::asks = 0;
        // Far more refusals than the eight frames can use up, so no prop is ever made and the hand
        // must still be empty at the end.
        Tools::refuse = 1000;
        Tools::kinds.clear();
        // For an NPC without a prop kind 46 is the one counted, and the expected count is zero.
        Tools::held_kind = c.kind < 0 ? 46 : c.kind;
        Npc_actor* n = at(c.row, c.id);
        ASSERT_NE(n, nullptr);
        for (s32 f = 0; f < 8; f++) frame();
        // Eight frames give seven asks, as one of them passes without a request. An NPC that gave
        // up after a refusal would stop at a lower count.
        EXPECT_EQ(Tools::asks, c.kind < 0 ? 0 : 7) << c.row << " " << std::hex << c.id;
        for (s32 k : Tools::kinds) {
            // Hats and other kinds may be asked for freely, but of the three hand props only the
            // row's own may appear. In a row with -1 no kind can match, so any of the three fails.
            if (k == 41 || k == 46 || k == 47) { EXPECT_EQ(k, c.kind) << c.row; }
        }
        EXPECT_EQ(n->right_hand_item, nullptr);
        Actor_delete(&n->actor);
        frame();
    }
}

TEST_F(Gathering, TheAnglersKeepAListOfThoseHere) {
    Npc_actor* a0 = at(146, 0xD049);
    Npc_actor* a2 = at(146, 0xD04B);
    ASSERT_NE(a0, nullptr);
    ASSERT_NE(a2, nullptr);
    // The list is indexed by the id's distance from 0xD049, so 0xD04B goes to place 2 and leaves a
    // gap at 1. The count holds how many are present, not the highest place.
    EXPECT_EQ(regist_cnt, 2);
    EXPECT_EQ(turiActorx[0], &a0->actor);
    EXPECT_EQ(turiActorx[2], &a2->actor);
    // A talk names those present by their places; place 1 is empty.
    const u8 mark[6] = {'Z', 'Z', 'Z', 'Z', 'Z', 'Z'};
    // Every string gets a known filler first, so one the talk did not write can be told from one
    // it did. Place n is written to string n + 1: places 0 and 2 change strings 1 and 3.
    for (s32 i = 1; i <= 5; i++) mMsg_Set_free_str(w_, i, mark, 6);
    ask(a2, 0, {0.0f});
    EXPECT_NE(std::memcmp(w_->free_str[1].str, mark, 6), 0);
    EXPECT_NE(std::memcmp(w_->free_str[3].str, mark, 6), 0);
    for (s32 i : {2, 4, 5}) EXPECT_EQ(std::memcmp(w_->free_str[i].str, mark, 6), 0) << i;
    // One leaves: its place is cleared; the list is emptied only by the
    // first of a new gathering.
    Actor_delete(&a2->actor);
    frame();
    EXPECT_EQ(turiActorx[2], nullptr);
    EXPECT_EQ(regist_cnt, 1);
    Actor_delete(&a0->actor);
    frame();
    EXPECT_EQ(regist_cnt, 0);
    // The count is zero here, so the next angler is the first of a gathering and must empty the
    // whole list before entering itself at place 1.
    turiActorx[3] = &player_[0];  // a stale entry of an earlier gathering
    Npc_actor* b = at(146, 0xD04A);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(turiActorx[3], nullptr);
    EXPECT_EQ(turiActorx[1], &b->actor);
    // A stranger's id takes place 0 and leaves it as it found it when it goes.
    Npc_actor* s = at(146, 0xD04E);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(turiActorx[0], &s->actor);
    Actor_delete(&s->actor);
    frame();
    EXPECT_EQ(turiActorx[0], nullptr);
    EXPECT_EQ(turiActorx[1], &b->actor);
}

TEST_F(Gathering, MoonViewersNameTheRegisteredOnes) {
    // The register of event NPCs is global, so it is emptied here and again at the end of the
    // test.
    mNpc_ClearEventNpc();
    ASSERT_TRUE(mNpc_RegistEventNpc(0xD03F, 0xE001, 0xE001, 0));
    ASSERT_TRUE(mNpc_RegistEventNpc(0xD041, 0xE002, 0xE002, 0));
    Npc_actor* v0 = at(142, 0xD03F);
    Npc_actor* pond = at(141, 0xD103);
    ASSERT_NE(v0, nullptr);
    ASSERT_NE(pond, nullptr);
    frame();
    // The pond villager leaves the names of those not registered alone.
    const u8 mark[6] = {'Z', 'Z', 'Z', 'Z', 'Z', 'Z'};
    for (s32 i = 1; i <= 5; i++) mMsg_Set_free_str(w_, i, mark, 6);
    ask(pond, 0, {0.0f});
    // Only 0xD03F is both registered and spawned, and only string 1 changes. 0xD041 is registered
    // without an actor, and string 3 keeps its filler.
    EXPECT_NE(std::memcmp(w_->free_str[1].str, mark, 6), 0) << "0xD03F is here";
    for (s32 i : {2, 3, 4, 5}) EXPECT_EQ(std::memcmp(w_->free_str[i].str, mark, 6), 0) << i;
    // The standing ones fill every string, with name id 0 for the others.
    for (s32 i = 1; i <= 5; i++) mMsg_Set_free_str(w_, i, mark, 6);
    EXPECT_EQ(ask(v0, 0, {0.0f}), 7856);
    for (s32 i = 1; i <= 5; i++) EXPECT_NE(std::memcmp(w_->free_str[i].str, mark, 6), 0) << i;
    // 0xD040, 0xD042 and 0xD043 are not registered, so their strings 2, 4 and 5 all hold the name
    // of id 0 and must be equal.
    EXPECT_EQ(std::memcmp(w_->free_str[2].str, w_->free_str[4].str, 6), 0);
    EXPECT_EQ(std::memcmp(w_->free_str[2].str, w_->free_str[5].str, 6), 0);
    mNpc_ClearEventNpc();
}

// With animations that repeat, each kind lives on its own frames: its
// schedule runs its think, which starts one own action after another.
class GatheringFrames : public Gathering {
protected:
    void SetUp() override {
        // Set before the base SetUp, which builds the scene. The animation entries are changed
        // after it, through a reference, so the table in use is altered and not a copy.
        with_model_ = true;
        Gathering::SetUp();
        for (aNPC_anime_entry& e : aNPC_anime_table) e.loop = 1;
    }
};

TEST_F(GatheringFrames, EachKindGoesFromOneOwnActionToTheNext) {
    // The standing kinds (the harvest host, the pond villager, the moon
    // viewers) keep one action and are left out.
    struct Case {
        const char* who;
        s16 row;
        u16 id;
        s32 starts;  // at least, in 600 frames
    } cases[] = {
        {"fireworks walker", 25, 0xD100, 3},  {"fan waver", 26, 0xD028, 3},      {"blossom sitter", 98, 0xD032, 3},
        {"blossom drinker", 98, 0xD033, 2},   {"blossom walker", 100, 0xD101, 3}, {"harvest sitter", 234, 0xD084, 3},
        {"angler", 146, 0xD04A, 3},
    };
    for (const Case& c : cases) {
        Npc_actor* n = at(c.row, c.id);
        ASSERT_NE(n, nullptr) << c.who;
        s32 starts = 0;
        u8 last_step = n->action_step;
        for (s32 f = 0; f < 600; f++) {
            frame();
            // A start is the frame on which the step leaves the ended value while the own action
            // is current. Steps of 255, 255, 0 count once, at the third frame, so a long stay in
            // the ended state adds nothing.
            if (n->action == aEVN_ACTION_SPECIAL && last_step == aEVN_ACTION_ENDED && n->action_step != last_step)
                starts++;
            last_step = n->action_step;
        }
        // No draws are scripted here and the lengths of the actions vary, so the count is only
        // held to a minimum.
        EXPECT_GE(starts, c.starts) << c.who;
        Actor_delete(&n->actor);
        frame();
    }
}

}  // namespace
