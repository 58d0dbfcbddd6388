// The present and reset demos traced frame by frame with a recording NPC
// clip and player library: which visitor comes with which present, when the
// player is held and let go, when the trophy is recorded; the scolding
// character's appearance by the offence count and his helmet lamp by the
// clock.
#include "actor_fixture.h"
#include "actor/structures/ac_present_demo.h"
#include "actor/structures/ac_reset_demo.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_default.h"

#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

using namespace actor_test;

namespace {

struct NpcCall {
    u16 id;
    s32 bx, bz, ux, uz;
};
// The hooks below are plain functions with no object to write to, so what they record, and the
// answers they give, live in this one global, which SetUp resets.
struct Trace {
    std::vector<NpcCall> npcs;
    // Any value but 1 makes make_npc refuse and return this value.
    s32 npc_answer = 1;
    std::vector<std::string> player;  // the player library's calls in order
    s32 out_door_frames = 0;          // frames the player still steps out
    std::vector<s32> wade;
} T;

// The call is noted before the answer is given, so refused attempts count too. When it accepts, it
// makes a real FAKE_NPC actor carrying the asked id, which gives the demo a visitor to hold on to.
s32 make_npc(Game_play* p, u16 id, s32, s16, s16, s32 bx, s32 bz, s32 ux, s32 uz) {
    T.npcs.push_back({id, bx, bz, ux, uz});
    if (T.npc_answer != 1) return T.npc_answer;
    return Actor_info_make_actor(&p->actor_info, p, FAKE_NPC, 0, 0, 0, 0, 0, 0, -1, -1, -1, id, 0, -1, -1) != nullptr;
}

// With out_door_frames at 3 the answers are 1, 1, 1 and then 0, after which the player counts as
// outside.
s32 out_door(Game_play*) {
    if (T.out_door_frames > 0) {
        T.out_door_frames--;
        return 1;
    }
    return 0;
}
// These log into one list, so a test can compare the order of calls across the different
// functions.
void demo_wait(Game_play*, s32, Actor*) { T.player.push_back("demo_wait"); }
void wait3(Game_play*) { T.player.push_back("wait"); }
void golden(Game_play*, s32 kind) { T.player.push_back("golden " + std::to_string(kind)); }
void wade(s32 flag) { T.wade.push_back(flag); }

// The answers for aPRD_occasion, set by a test before the demo is made because the present is
// chosen at that point.
struct Occasion {
    s32 birthday = 0, lighthouse = 0, fish = 0, insects = 0;
} O;
s32 o_birthday(s32) { return O.birthday; }
s32 o_lighthouse(s32) { return O.lighthouse; }
// A fixed item makes it visible which presents take theirs from this hook.
u16 o_item(s32) { return 0x30B0; }
s32 o_fish() { return O.fish; }
s32 o_insects() { return O.insects; }

// The fixture routes the demos' outside calls, the NPC clip, the player functions, the occasions
// and the wade switch, to the recorders above, and gives the demos a blank player record. Some
// tests call TearDown and SetUp themselves to start each case afresh, so the two must undo and
// redo everything between them.
class DemoControlTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        T = Trace{};
        O = Occasion{};
        actor_dlftbls[aPRD_PROFILE_ID].profile = &actor_profile_198;
        actor_dlftbls[aRSD_PROFILE_ID].profile = &actor_profile_207;
        // Only the setup function is filled in; the rest of the clip stays zero.
        npc_clip_ = {};
        npc_clip_.setupActor_proc = make_npc;
        CLIP(CLIP_NPC) = &npc_clip_;
        aPRD_player = {out_door, demo_wait, wait3, golden};
        aPRD_occasion = {o_birthday, o_lighthouse, o_item, o_fish, o_insects};
        aRSD_set_unable_wade = wade;
        // The visitors are villager records: the lamp reads the head's angles.
        add_profile(FAKE_NPC, ACTOR_PART_NPC, 0, sizeof(Npc_actor));
        std::memset(common_data.save.save.private_info, 0, sizeof(common_data.save.save.private_info));
        common_data.now_private = &common_data.save.save.private_info[0];
        // An entry left over would spoil the count of registered masks in PresentDemoTraces.
        for (Mask_npc& m : common_data.mask_npc) m.exist = 0;
        // The present visitor is expected in this block, while the scolding one goes to a block of
        // his own, so the two cannot be mixed up.
        play()->block_table.block_x = 2;
        play()->block_table.block_z = 4;
        // The flag starts raised so that a test can see the reset demo lower it, or leave it up
        // while it waits.
        common_data.reset_scold_flag = 1;
    }
    void TearDown() override {
        // The hook tables are globals, so they go back to the real functions before any other test
        // uses them.
        aPRD_player = aPRD_player_default;
        aPRD_occasion = aPRD_occasion_default;
        aRSD_set_unable_wade = mPlib_Set_unable_wade;
        common_data.now_private = nullptr;
        common_data.reset_scold_flag = 0;
        PlayFixture::TearDown();
    }
    Actor* make_demo(s16 id) {
        return Actor_info_make_actor(info(), play(), id, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    }
    void frame() { Actor_info_call_actor(play(), info()); }
    // The list is searched by address and the pointer itself is not followed, so this may be asked
    // about an actor that has already been deleted.
    bool alive(const Actor* a) {
        for (Actor* x = info()->list[ACTOR_PART_CONTROL].head; x != nullptr; x = x->next)
            if (x == a) return true;
        return false;
    }
    Private_info* me() { return common_data.now_private; }
    Npc_clip npc_clip_;
};

TEST_F(DemoControlTest, PresentByOccasionInOrder) {
    // The cases fix the order: birthday, lighthouse, fish, insects. A birthday needs a noted
    // villager. Lighthouse 2 carries item 0 although the hook offers 0x30B0, and lighthouse 4
    // gives nothing even though fish and insects are both due. A trophy already won is passed
    // over, so with bit 3 set the fish give way to the insects.
    struct Case {
        const char* what;
        Occasion o;
        u16 villager;
        u32 trophy2;  // trophies already won: 28 is bit 0 and 31 bit 3 of the second word
        s32 kind;
        u16 item;
    } cases[] = {
        {"birthday", {1, 1, 1, 1}, 0xE012, 0, aPRD_KIND_BIRTHDAY, aPRD_BIRTHDAY_ITEM},
        {"birthday, no villager noted", {1, 0, 0, 0}, 0, 0, aPRD_KIND_NONE, 0},
        {"lighthouse 1", {0, 1, 1, 1}, 0xE012, 0, aPRD_KIND_LIGHTHOUSE_1, 0x30B0},
        {"lighthouse 2", {0, 2, 1, 1}, 0, 0, aPRD_KIND_LIGHTHOUSE_2, 0},
        {"lighthouse 3", {0, 3, 0, 0}, 0, 0, aPRD_KIND_LIGHTHOUSE_3, 0x30B0},
        {"lighthouse 4", {0, 4, 1, 1}, 0, 0, aPRD_KIND_NONE, 0},
        {"fish", {0, 0, 1, 1}, 0, 0, aPRD_KIND_FISH, aPRD_FISH_ITEM},
        {"fish won, insects", {0, 0, 1, 1}, 0, 1u << 3, aPRD_KIND_INSECT, aPRD_INSECT_ITEM},
        {"both won", {0, 0, 1, 1}, 0, (1u << 3) | 1u, aPRD_KIND_NONE, 0},
        {"nothing", {0, 0, 0, 0}, 0, 0, aPRD_KIND_NONE, 0},
    };
    for (const Case& c : cases) {
        O = c.o;
        // For a birthday, present_state holds the villager who brings the present.
        me()->present_state = c.villager;
        me()->trophy2 = c.trophy2;
        const aPRD_present p = aPRD_setup_present();
        EXPECT_EQ(p.kind, c.kind) << c.what;
        EXPECT_EQ(p.item, c.item) << c.what;
    }
}

struct PresentTrace {
    const char* what;
    Occasion o;
    u16 villager;
    u16 looks;  // whose looks the visitor wears
    std::vector<std::string> after;
    s32 trophy;  // recorded once the visitor left, -1 none
};

TEST_F(DemoControlTest, PresentDemoTraces) {
    const PresentTrace traces[] = {
        {"birthday", {1, 0, 0, 0}, 0xE012, 0xE012, {"demo_wait", "demo_wait", "wait"}, -1},
        {"fish", {0, 0, 1, 0}, 0, 0xD06E, {"demo_wait", "demo_wait", "golden 2"}, aPRD_FISH_TROPHY},
        {"insects", {0, 0, 0, 1}, 0, 0xD06E, {"demo_wait", "demo_wait", "golden 1"}, aPRD_INSECT_TROPHY},
        {"lighthouse", {0, 1, 0, 0}, 0, 0xD06E, {"demo_wait", "demo_wait", "wait"}, -1},
        {"nothing", {0, 0, 0, 0}, 0, 0xD06E, {"demo_wait", "demo_wait", "wait"}, -1},
    };
    for (const PresentTrace& t : traces) {
        SCOPED_TRACE(t.what);
        // Each trace gets a fresh scene and records, since a trophy or mask left by the last one
        // would change the result.
        TearDown();
        SetUp();
        O = t.o;
        me()->present_state = t.villager;
        T.out_door_frames = 3;
        T.npc_answer = 0;  // the clip refuses twice first
        auto* d = reinterpret_cast<Present_Demo_actor*>(make_demo(aPRD_PROFILE_ID));
        ASSERT_NE(d, nullptr);
        // The demo takes its clip slot as it is made, before its first frame.
        Demo_clip* slot = mDemo_clip_get(CLIP_DEMO2);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->kind, aPRD_DEMO_KIND);
        EXPECT_EQ(slot->actor, &d->actor);
        frame();
        frame();
        // A refusal leaves the demo in its first state, and it asks again on the next frame: two
        // refusals and one success make the three calls counted below.
        EXPECT_EQ(d->action, aPRD_ACT_FIRST_SET);
        T.npc_answer = 1;
        frame();
        ASSERT_EQ(T.npcs.size(), 3u);
        // The refused attempts ask for the same place as the one that succeeds: unit 6, 6 of the
        // block the scene is in.
        for (const NpcCall& n : T.npcs) {
            EXPECT_EQ(n.id, aPRD_MASK_NPC);
            EXPECT_EQ(n.bx, 2);
            EXPECT_EQ(n.bz, 4);
            EXPECT_EQ(n.ux, 6);
            EXPECT_EQ(n.uz, 6);
        }
        const Mask_npc* mask = mNpc_GetSameMaskNpc(aPRD_MASK_NPC);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->animal_id, t.looks);
        s32 masks = 0;
        for (const Mask_npc& m : common_data.mask_npc) masks += m.exist ? 1 : 0;
        EXPECT_EQ(masks, 1);  // registered once, however often the clip refused
        ASSERT_NE(d->visitor, nullptr);
        EXPECT_EQ(d->action, aPRD_ACT_PL_COME_OUT_WAIT);
        EXPECT_EQ(play()->submenu_refuse, 1);
        // Held while the player still steps out of the house.
        for (s32 i = 0; i < 3; i++) frame();
        EXPECT_EQ(d->action, aPRD_ACT_PL_COME_OUT_WAIT);
        frame();
        EXPECT_EQ(d->action, aPRD_ACT_PRESENT_WAIT);
        frame();
        // The visitor here has no behaviour of its own, so the test sets the flag that tells the
        // demo the present was handed over.
        d->handed = 1;
        frame();
        EXPECT_EQ(d->action, aPRD_ACT_RETIRE_NPC_WAIT);
        frame();
        frame();
        // Nothing is recorded while the visitor is still there.
        EXPECT_EQ(me()->trophy, 0u);
        EXPECT_EQ(me()->trophy2, 0u);
        EXPECT_EQ(play()->submenu_refuse, 1);
        // Clearing the pointer is how the test lets the visitor leave. The trophy, the release of
        // the menus and the clearing of the noted villager all hang on it.
        d->visitor = nullptr;
        frame();
        EXPECT_EQ(T.player, t.after);
        EXPECT_EQ(play()->submenu_refuse, 0);
        if (t.trophy >= 0) { EXPECT_EQ(mSC_trophy_get(t.trophy), 1); }
        // Counting the set bits of both words shows that no second trophy slipped in: one for fish
        // or insects, none for the others.
        EXPECT_EQ(__builtin_popcount(me()->trophy) + __builtin_popcount(me()->trophy2), t.trophy >= 0 ? 1 : 0)
            << "only the one trophy";
        if (t.villager != 0) { EXPECT_EQ(me()->present_state, 0); }
        // The demo deletes itself a frame after the visitor has gone and gives its clip slot back
        // with it.
        frame();
        EXPECT_FALSE(alive(&d->actor));
        EXPECT_EQ(mDemo_clip_get(CLIP_DEMO2), nullptr);
    }
}

TEST_F(DemoControlTest, BirthdayWithoutAVillagerNameBringsNobody) {
    // Fish are due as well, but the birthday is chosen on any noted value and is not exchanged for
    // another present when that value turns out not to be a villager.
    O = {1, 0, 1, 0};
    me()->present_state = 0x1234;  // not a villager's name
    auto* d = reinterpret_cast<Present_Demo_actor*>(make_demo(aPRD_PROFILE_ID));
    EXPECT_EQ(d->present_kind, aPRD_KIND_BIRTHDAY);
    frame();
    frame();
    EXPECT_FALSE(alive(&d->actor));
    EXPECT_TRUE(T.npcs.empty());
    // The note is left as it was, since no present was given for it.
    EXPECT_EQ(me()->present_state, 0x1234);
    EXPECT_EQ(mDemo_clip_get(CLIP_DEMO2), nullptr);
}

TEST_F(DemoControlTest, AVisitorGetsNoPresentDemo) {
    O = {0, 0, 1, 0};
    // The fish are due, so it is the player number alone that keeps the demo from starting.
    common_data.player_no = 4;
    auto* d = reinterpret_cast<Present_Demo_actor*>(make_demo(aPRD_PROFILE_ID));
    frame();
    frame();
    common_data.player_no = 0;
    EXPECT_FALSE(alive(&d->actor));
    EXPECT_TRUE(T.npcs.empty());
    EXPECT_EQ(mNpc_GetSameMaskNpc(aPRD_MASK_NPC), nullptr);
    EXPECT_EQ(mDemo_clip_get(CLIP_DEMO2), nullptr);
}

TEST_F(DemoControlTest, ScoldingVisitByOffenceCount) {
    // Counts up to 11 are stored unchanged. From 12 on they run round 9, 10 and 11: 12 gives 9, 13
    // gives 10, 14 gives 11 and 15 gives 9 again; 255 is 243 past 12, a multiple of three, so it
    // gives 9.
    struct Case {
        u8 count;
        u16 npc;
        u8 stored;
    } cases[] = {{0, 0xD07C, 0},   {1, 0xD07C, 1},  {2, 0xD07D, 2},  {8, 0xD080, 8},  {11, 0xD03E, 11},
                 {12, 0xD068, 9},  {13, 0xD069, 10}, {14, 0xD03E, 11}, {15, 0xD068, 9}, {255, 0xD068, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TearDown();
        SetUp();
        // The count has to be set first, because the demo picks its character and writes the count
        // back while it is being made.
        me()->reset_count = c.count;
        auto* d = reinterpret_cast<Reset_Demo_actor*>(make_demo(aRSD_PROFILE_ID));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(mDemo_clip_get(CLIP_DEMO2)->kind, aRSD_DEMO_KIND);
        EXPECT_EQ(d->npc_name, c.npc);
        EXPECT_EQ(me()->reset_count, c.stored);
        EXPECT_EQ(play()->submenu_refuse, 1);
        frame();
        ASSERT_EQ(T.npcs.size(), 1u);
        EXPECT_EQ(T.npcs[0].id, c.npc);
        // The place is fixed at unit 0, 0 of block 3, 2, whatever block the scene is in.
        EXPECT_EQ(T.npcs[0].bx, 3);
        EXPECT_EQ(T.npcs[0].bz, 2);
        EXPECT_EQ(T.npcs[0].ux, 0);
        EXPECT_EQ(T.npcs[0].uz, 0);
        EXPECT_EQ(d->action, aRSD_ACT_RETIRE_NPC_WAIT);
        EXPECT_EQ(T.wade, std::vector<s32>{1});
        // He leaves: the menus, the block edge and the call flag are freed.
        d->npc = nullptr;
        frame();
        EXPECT_EQ(play()->submenu_refuse, 0);
        EXPECT_EQ(T.wade, (std::vector<s32>{1, 0}));
        EXPECT_EQ(common_data.reset_scold_flag, 0);
        frame();
        EXPECT_FALSE(alive(&d->actor));
        EXPECT_EQ(mDemo_clip_get(CLIP_DEMO2), nullptr);
    }
}

TEST_F(DemoControlTest, ScoldingVisitWaitsForTheNpcClip) {
    T.npc_answer = 0;
    auto* d = reinterpret_cast<Reset_Demo_actor*>(make_demo(aRSD_PROFILE_ID));
    // One attempt is made per frame, and until one succeeds the menus stay refused and the call
    // flag stays up.
    for (s32 i = 0; i < 4; i++) frame();
    EXPECT_EQ(T.npcs.size(), 4u);
    EXPECT_EQ(d->action, aRSD_ACT_FIRST_SET);
    EXPECT_EQ(play()->submenu_refuse, 1);
    EXPECT_EQ(common_data.reset_scold_flag, 1);
}

TEST_F(DemoControlTest, HelmetLampByTheClock) {
    auto* d = reinterpret_cast<Reset_Demo_actor*>(make_demo(aRSD_PROFILE_ID));
    frame();
    ASSERT_NE(d->npc, nullptr);
    d->npc->world.position = {1000.0f, 50.0f, 2000.0f};
    // Body 0x3000 and head 0x1000 add up to 0x4000, a quarter turn, which faces him along +x.
    d->npc->shape_info.rot.y = 0x3000;
    reinterpret_cast<Npc_actor*>(d->npc)->head_angle_y = 0x1000;  // head and body turn together
    reinterpret_cast<Npc_actor*>(d->npc)->head_angle_x = 0;
    // The lamp is lit after 19:00:00 (68400) and before 5:00:00 (18000), both ends excluded. In
    // the row without a request the hour would allow light, but the lamp stays dark as the row
    // before left it.
    struct Case {
        s32 sec;
        u16 wanted;
        bool lit;
    } cases[] = {{12 * 3600, 1, false}, {68400, 1, false}, {68401, 1, true}, {0, 1, true},  {17999, 1, true},
                 {18000, 1, false},     {17999, 0, false}, {68401, 1, true}};
    bool lit_before = false;
    for (const Case& c : cases) {
        common_data.time.now_sec = c.sec;
        d->lamp_wanted = c.wanted;
        frame();
        // The lamp stays as it was when the character does not ask for it.
        const bool expect = c.wanted ? c.lit : lit_before;
        EXPECT_EQ(d->lamp_node != nullptr, expect) << c.sec << " " << c.wanted;
        lit_before = d->lamp_node != nullptr;
        s32 in_list = 0;
        // The node is matched by the address of the demo's own lamp, so the count also shows that
        // staying lit does not add the lamp a second time.
        for (Light_list* n = play()->global_light.list; n != nullptr; n = n->next) in_list += n->info == &d->lamp;
        EXPECT_EQ(in_list, expect ? 1 : 0) << c.sec;
    }
    // Lit at night facing +x: 30 out along +x, 20 up.
    const Light_point& p = d->lamp.lights.point;
    EXPECT_EQ(p.x, 1030);
    EXPECT_EQ(p.y, 70);
    EXPECT_EQ(p.z, 2000);
    EXPECT_EQ(p.color[0], 255);
    EXPECT_EQ(p.color[1], 200);
    EXPECT_EQ(p.color[2], 0);
    EXPECT_EQ(p.radius, aRSD_LAMP_RADIUS);
    // Gone with the scene: the lamp leaves the list.
    Actor_info_dt(info(), play());
    for (Light_list* n = play()->global_light.list; n != nullptr; n = n->next) EXPECT_NE(n->info, &d->lamp);
}

TEST(DemoControlRules, LampPositionFollowsTheHead) {
    const xyz_t at = {0.0f, 0.0f, 0.0f};
    // The lamp sits 20 up and 30 forward of the given point, and the first angle tips that offset
    // before the second turns it. With 0x4000 as a quarter turn, looking up carries forward 30
    // into up 30 and up 20 into back 20. The results are whole numbers, hence the tolerance of 1.
    struct Case {
        s16 a, b;
        s16 x, y, z;
    } cases[] = {
        {0, 0, 0, 20, 30},            // level, facing +z
        {0x4000, 0, 0, 30, -20},      // looking straight up: the lamp swings back
        {0, (s16)0x8000, 0, 20, -30}, // facing -z
        {0, -0x4000, -30, 20, 0},     // facing -x
    };
    for (const Case& c : cases) {
        s16 out[3];
        aRSD_lamp_position(&at, c.a, c.b, out);
        EXPECT_NEAR(out[0], c.x, 1) << c.a << " " << c.b;
        EXPECT_NEAR(out[1], c.y, 1) << c.a << " " << c.b;
        EXPECT_NEAR(out[2], c.z, 1) << c.a << " " << c.b;
    }
}

}  // namespace
