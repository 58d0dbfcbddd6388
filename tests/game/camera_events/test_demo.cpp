// The demo queue in the play frame's order (demo frame, list cleared, actors
// file requests, message window, camera) with plain actors and the player
// stand-in's record: which request is chosen, when a demo counts as chosen,
// talks of every talk kind with the real message window on the synthetic
// message archive, demos whose owner goes away, the order table, the alarm
// strings and the demo clip.
#include "camera_scene.h"
#include "services/m_lib.h"

#include "msg_rig.h"
#include "../../static/Kervane/map_disc.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRAramStream.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRFileLoader.h"
#include "Kervane/kervwrap.h"
#include "frame/boot_neighbours.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "message/m_msg.h"
#include "message/m_msg_data.h"
#include "pc_main.h"
#include "pi_test.h"
#include "frame/play_neighbours.h"
#include "camera_events/demo_neighbours.h"
#include "pc_types.h"

#include <functional>
#include <string>

// ---- a recording player ----
// A recording player for the demo tests: the demo system's calls into the
// player library are redirected here (link-time wrappers), so the demo flow
// can be followed without a player record.
#include "pc_types.h"
#include "player_records/m_home_info_types.h"

struct Actor;

// The counters add up over a test, while partner, turn, return_demo_wait and golden_axe hold just
// the arguments of the latest call, so they mean something once the matching counter is above
// zero.
struct mPlib_fake_talk_log {
    s32 talk_requests;
    Actor* partner;
    s32 turn;
    s32 talk_ends;
    s32 return_demo_wait;
    s32 golden_axe;
};
extern mPlib_fake_talk_log mPlib_fake_talk;
extern s32 mPlib_fake_talk_able;        // what the Talk priority check answers
extern Actor* mPlib_fake_force_speak_actor;  // the actor the forced-speak label names
// Written by the tests and also by the two fake requests: a talk request sets it to mPlib_TALK, a
// talk end sets it to mPlib_DEMO_WAIT or 0. The demo code reads it back through the main-index
// wrapper.
extern s32 mPlib_fake_main_index;       // the running action


mPlib_fake_talk_log mPlib_fake_talk = {};
s32 mPlib_fake_talk_able = 1;
Actor* mPlib_fake_force_speak_actor = nullptr;
s32 mPlib_fake_main_index = 0;

// The linker's wrap option sends calls of a symbol X to __wrap_X, so the name must be the exact
// mangled C++ name behind that prefix, and extern "C" keeps it from being mangled again. The
// mangled name encodes the parameter types: if the wrapped function's signature changes, this name
// has to change with it or the calls no longer land here.
extern "C" s32 __wrap__Z29mPlib_request_main_talk_type1P4GameP5Actori(Game*, Actor* partner, s32 turn) {
    mPlib_fake_talk.talk_requests++;
    mPlib_fake_talk.partner = partner;
    mPlib_fake_talk.turn = turn;
    mPlib_fake_main_index = mPlib_TALK;
    return 1;
}
extern "C" s32 __wrap__Z33mPlib_request_main_talk_end_type1P4Gameii(Game*, s32 return_demo_wait, s32 golden_axe) {
    mPlib_fake_talk.talk_ends++;
    mPlib_fake_talk.return_demo_wait = return_demo_wait;
    mPlib_fake_talk.golden_axe = golden_axe;
    mPlib_fake_main_index = return_demo_wait ? mPlib_DEMO_WAIT : 0;
    return 1;
}
extern "C" s32 __wrap__Z44mPlib_check_request_main_talk_type1_priorityP4Game(Game*) { return mPlib_fake_talk_able; }
extern "C" s32 __wrap__Z34mPlib_Check_able_force_speak_labelP4GameP5Actor(Game*, Actor* actor) {
    // The null test matters because the label's default is also null: without it, a null actor
    // would match and be answered 1 while no label is set.
    return actor != nullptr && actor == mPlib_fake_force_speak_actor ? 1 : 0;
}
extern "C" s32 __wrap__Z33mPlib_get_player_actor_main_indexP9Game_play(Game_play*) { return mPlib_fake_main_index; }


using camera_test::Scene;

namespace {

// What the set-up functions saw and are to set.
struct SetupLog {
    s32 calls = 0;
    // Starts at -1 so that a set-up function that never ran differs from one that saw mDemo_Check
    // answer 0.
    s32 check_at_setup = -1;
    s32 kind = 0;
    s32 msg = 10;
    bool listen = true;
    bool demo_wait = false;
    bool golden_axe = false;
    // Zero means mDemo_KeepCamera is not called at all.
    s32 keep = 0;
    // Negative leaves the camera choice to the demo system; 0 and up are passed on, so camera 0
    // stays selectable.
    s32 camera = -1;
};
// Global because a set-up function receives nothing but its actor, so the tests have no other way
// to hand it settings.
SetupLog setup_log;

void record_setup(Actor* actor) {
    setup_log.calls++;
    // Reads kind when the demo is chosen, not when it is filed, so a test may set it after
    // mDemo_Request but must do so before the next mDemo_frame.
    setup_log.check_at_setup = mDemo_Check(setup_log.kind, actor);
    mDemo_Set_msg_num(setup_log.msg);
    if (setup_log.listen) mDemo_Set_ListenAble();
    if (setup_log.demo_wait) mDemo_Set_talk_return_demo_wait(1);
    if (setup_log.golden_axe) mDemo_Set_talk_return_get_golden_axe_demo(1);
    if (setup_log.keep != 0) mDemo_KeepCamera(setup_log.keep);
    if (setup_log.camera >= 0) mDemo_Set_camera(setup_log.camera);
}

class DemoTest : public ::testing::Test {
protected:
    // Brings the globals to a known state before the scene is used. The player is placed before
    // the demo system and the camera are initialised on this play, and w is fetched last; DemoTalk
    // later replaces it with its rig's window.
    void SetUp() override {
        common_data_init();
        mEv_SetTitleDemo(0);
        setup_log = SetupLog{};
        mPlib_fake_talk = {};
        mPlib_fake_talk_able = 1;
        mPlib_fake_force_speak_actor = nullptr;
        mPlib_fake_main_index = 0;
        player = s.add(ACTOR_PART_PLAYER, {0, 0, 0}, 0);  // facing +z
        mDemo_Init(s.play);
        Init_Camera2(s.play);
        w = mMsg_Get_base_window_p();
    }
    // Runs while the Scene member still exists. The demo system, the title-demo setting, the
    // common data and the fakes outlive the fixture, so each is put back here to keep one test
    // from leaking into the next.
    void TearDown() override {
        mMsg_request_main_forceoff();
        mDemo_Init(nullptr);
        mPlib_fake_talk = {};
        mPlib_fake_main_index = 0;
        mPlib_fake_force_speak_actor = nullptr;
        mEv_SetTitleDemo(-1);
        common_data_init();
    }
    // One play frame with this trigger; requests are filed by the actors'
    // turn (the callback), after the list was cleared.
    void frame(u16 trigger = 0) {
        // The order carries the queue's rule: mDemo_frame picks from what the previous frame
        // filed, then the list is emptied, then the actors file anew. A request filed in frame N
        // is therefore chosen in frame N+1. The pad is set first because a talk request looks at
        // the button at the time of filing; the window gets the same trigger as an argument.
        s.play->game.pads[0].pressed.button = trigger;
        mDemo_frame(s.play);
        mDemo_stock_clear();
        // An empty std::function throws when called, so a test without filing actors relies on
        // this check.
        if (actors) actors();
        mMsg_window_frame(w, trigger);
        Camera2_ClearActorTalking_Cull(s.play);
        Camera2_process(s.play);
    }
    Scene s;
    Actor* player = nullptr;
    Msg_window* w = nullptr;
    // Stays set from frame to frame. A lambda that captures a test's locals by reference must be
    // replaced or cleared before those locals go out of scope.
    std::function<void()> actors;
};

// ---- arbitration ------------------------------------------------------------------

TEST_F(DemoTest, ArbitrationTable) {
    // An actor ahead of the player (it faces +z) at the distance.
    auto ahead = [&](f32 distance, s16 off = 0) {
        // The angle is measured from +z, the player's facing: off 0 puts the actor straight ahead
        // on the z axis, and a positive off moves it towards +x at the same distance.
        return s.add(ACTOR_PART_NPC, {distance * sin_s(off), 0, distance * cos_s(off)});
    };
    Actor* near_npc = ahead(30.0f);
    Actor* far_npc = ahead(45.0f);
    Actor* too_far = ahead(56.0f);
    // These two bracket the edge of the facing cone: 0x2400 (9216) is refused and 0x1E00 (7680) is
    // accepted, both at distance 30 so that reach plays no part.
    Actor* wide = ahead(30.0f, 0x2400);
    Actor* in_cone = ahead(30.0f, 0x1E00);
    Actor* long_reach = ahead(70.0f);
    // At distance 70 this actor is even farther off than too_far at 56, which is refused, so its
    // acceptance can come only from the raised talk_distance.
    long_reach->talk_distance = 80.0f;
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<s32()> file;  // files the frame's requests; the last answer
        s32 answer;
        s32 kind;
        Actor* chosen;  // null: nothing chosen
    };
    // Returns a ready-made filing function for kind 7. The inner lambda copies the pointer, since
    // the parameter is gone by the time the case runs.
    auto talk = [](Actor* a) { return [a] { return mDemo_Request(7, a, record_setup); }; };
    // Answer is what the last mDemo_Request of the case returned; kind and chosen describe the
    // winner one frame later. The two can disagree: in the case of a lower kind after a higher
    // one, the last request is answered 0 and yet kind 9 is chosen.
    const Case cases[] = {
        {"a talk on the button within reach and facing", [] {}, talk(near_npc), 1, 7, near_npc},
        {"a talk without the button", [&] { s.play->game.pads[0].pressed.button = 0; }, talk(near_npc), 0, 7, nullptr},
        {"a talk too far", [] {}, talk(too_far), 0, 7, nullptr},
        {"a talk within a changed talk distance", [] {}, talk(long_reach), 1, 7, long_reach},
        {"a talk outside the facing cone", [] {}, talk(wide), 0, 7, nullptr},
        {"a talk just inside the cone", [] {}, talk(in_cone), 1, 7, in_cone},
        {"a talk under a submenu", [&] { s.play->submenu.open_flag = 1; }, talk(near_npc), 0, 7, nullptr},
        {"a talk in a title demo", [] { mEv_SetTitleDemo(2); }, talk(near_npc), 0, 7, nullptr},
        {"a talk while the scene changes", [&] { s.play->change_request = PLAY_REQUEST_DOOR; }, talk(near_npc), 0, 7,
         nullptr},
        {"a talk the player cannot take", [] { mPlib_fake_talk_able = 0; }, talk(near_npc), 0, 7, nullptr},
        {"the smallest weight wins", [] {}, [&] {
             // The winner is filed last, so filing order cannot explain the result. It beats
             // far_npc on distance (30 against 45) and in_cone on angle, as those two stand
             // equally far away.
             mDemo_Request(7, far_npc, record_setup);
             mDemo_Request(7, in_cone, record_setup);
             return mDemo_Request(7, near_npc, record_setup);
         }, 1, 7, near_npc},
        {"a speak without the forced-speak label", [] {}, [&] { return mDemo_Request(8, near_npc, record_setup); }, 0, 8,
         nullptr},
        {"a speak with the label", [&] { mPlib_fake_force_speak_actor = far_npc; },
         [&] { return mDemo_Request(8, far_npc, record_setup); }, 1, 8, far_npc},
        {"a null actor", [] {}, [] { return mDemo_Request(1, nullptr, record_setup); }, 0, 1, nullptr},
        {"a lower kind after a higher one", [] {}, [&] {
             mDemo_Request(9, far_npc, record_setup);
             return mDemo_Request(3, near_npc, record_setup);
         }, 0, 9, far_npc},
        {"an equal kind after it: the first filed", [] {}, [&] {
             // Both requests are answered 1, but the first is chosen: an answer of 1 means the
             // request was taken into the list, not that it will win.
             mDemo_Request(9, far_npc, record_setup);
             return mDemo_Request(9, near_npc, record_setup);
         }, 1, 9, far_npc},
        {"a higher kind beats the best talk", [&] { mPlib_fake_force_speak_actor = far_npc; }, [&] {
             // Here near_npc has the better talk, yet kind 8 outranks kind 7, so weight only
             // decides among talks.
             mDemo_Request(7, near_npc, record_setup);
             return mDemo_Request(8, far_npc, record_setup);
         }, 1, 8, far_npc},
        {"the 33rd request", [] {}, [&] {
             // The list holds 32 requests, each of which must be accepted. The one too many names
             // another actor, so that a wrongly stored request could show up as the chosen one.
             for (s32 i = 0; i < 32; i++) EXPECT_EQ(mDemo_Request(2, far_npc, record_setup), 1);
             return mDemo_Request(2, near_npc, record_setup);
         }, 0, 2, far_npc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the demo chosen by the case before; the lines below restore each condition a
        // prepare function may have changed. Prepare runs after them, so a case states only how it
        // differs from a talk that would succeed.
        mDemo_Init(s.play);
        mEv_SetTitleDemo(0);
        s.play->submenu.open_flag = 0;
        s.play->change_request = 0;
        mPlib_fake_talk_able = 1;
        mPlib_fake_force_speak_actor = nullptr;
        mPlib_fake_main_index = 0;
        s.play->game.pads[0].pressed.button = BUTTON_A;
        setup_log = SetupLog{};
        setup_log.kind = c.kind;
        setup_log.listen = false;
        c.prepare();
        // Frame N: the actors file.
        EXPECT_EQ(c.file(), c.answer);
        EXPECT_EQ(mDemo_CheckDemo(), 0) << "nothing is chosen in the frame of filing";
        // Frame N+1: chosen before the list is cleared.
        mDemo_frame(s.play);
        mDemo_stock_clear();
        if (c.chosen == nullptr) {
            EXPECT_EQ(mDemo_CheckDemo(), 0);
            EXPECT_EQ(setup_log.calls, 0);
        } else {
            EXPECT_EQ(mDemo_Check(c.kind, c.chosen), 1);
            EXPECT_EQ(mDemo_CheckDemoType(), c.kind);
            // One call even if several requests share the function: the 32 accepted requests of
            // the last case still give one set-up, as only the chosen request runs its own.
            EXPECT_EQ(setup_log.calls, 1);
            EXPECT_EQ(setup_log.check_at_setup, 1) << "mDemo_Check is 1 from the moment it is chosen";
        }
    }
}

TEST_F(DemoTest, RequestsClearedBeforeTheDemoFrameAreLost) {
    Actor* npc = s.add(ACTOR_PART_NPC, {0, 0, 30});
    setup_log.kind = 9;
    EXPECT_EQ(mDemo_Request(9, npc, record_setup), 1);
    // Reverses the order used by frame(): the request was accepted, but it is emptied out before
    // mDemo_frame can look at it.
    mDemo_stock_clear();
    mDemo_frame(s.play);
    EXPECT_EQ(mDemo_CheckDemo(), 0);
    EXPECT_EQ(setup_log.calls, 0);
}

TEST_F(DemoTest, ARequestWhoseActorIsGoneIsDropped) {
    Actor* gone = s.add(ACTOR_PART_NPC, {0, 0, 30});
    Actor* stays = s.add(ACTOR_PART_NPC, {0, 0, 40});
    // The lower kind has to go first. After kind 11, a request of kind 3 would be refused, and no
    // second candidate would be left once the first one's actor is gone.
    EXPECT_EQ(mDemo_Request(3, stays, record_setup), 1);
    EXPECT_EQ(mDemo_Request(11, gone, record_setup), 1);
    s.remove(gone);
    setup_log.kind = 3;
    mDemo_frame(s.play);
    EXPECT_EQ(mDemo_Check(11, gone), 0);
    EXPECT_EQ(mDemo_Check(3, stays), 1) << "the next best request of a present actor";
}

// ---- demos that are not talks ---------------------------------------------------------

TEST_F(DemoTest, OtherKindsRunUntilTheirOwnerEndsThem) {
    // Behind the player and beyond the distance at which a talk is refused, so it also shows that
    // these kinds need neither reach, facing nor button.
    Actor* door = s.add(ACTOR_PART_BG, {0, 0, -60});
    Actor* other = s.add(ACTOR_PART_NPC, {0, 0, 30});
    for (s32 kind : {1, 2, 3, 5, 6, 11, 17}) {
        SCOPED_TRACE(kind);
        mDemo_Init(s.play);
        setup_log = SetupLog{};
        setup_log.kind = kind;
        setup_log.camera = kind == 3 ? 7 : -1;
        mDemo_Request(kind, door, record_setup);
        // The request is filed once, ahead of the loop. The first frame chooses it and the other
        // 39 run with no new request, so the demo lasts without being filed again.
        for (s32 f = 0; f < 40; f++) frame();
        EXPECT_EQ(mDemo_Check(kind, door), 1);
        EXPECT_EQ(mDemo_Get_talk_actor(), nullptr);
        if (kind == 3) { EXPECT_EQ(s.play->camera.main_index, CAMERA2_MODE_DOOR) << "camera 7 of the door demo"; }
        mDemo_End(other);
        frame();
        EXPECT_EQ(mDemo_Check(kind, door), 1) << "only the owner ends it";
        mDemo_End(door);
        // No frame() runs between mDemo_End and these checks, so ending the demo must itself give
        // back the camera and its priority.
        EXPECT_EQ(mDemo_CheckDemo(), 0);
        EXPECT_EQ(mDemo_Check(kind, door), 0);
        EXPECT_EQ(s.play->camera.main_index, CAMERA2_MODE_NORMAL);
        EXPECT_EQ(s.play->camera.required_priority, 0);
    }
    // The fake log is not cleared inside the loop, so this one check covers all seven kinds.
    EXPECT_EQ(mPlib_fake_talk.talk_requests, 0) << "no Talk for these kinds";
}

TEST_F(DemoTest, ADemoWhoseOwnerIsGoneEnds) {
    Actor* owner = s.add(ACTOR_PART_CONTROL, {0, 0, 0});
    setup_log.kind = 3;
    setup_log.camera = 7;
    mDemo_Request(3, owner, record_setup);
    frame();
    ASSERT_EQ(mDemo_Check(3, owner), 1);
    ASSERT_EQ(s.play->camera.main_index, CAMERA2_MODE_DOOR);
    // The owner leaves without calling mDemo_End; the next mDemo_frame has to notice that and end
    // the demo itself.
    s.remove(owner);
    testing::internal::CaptureStderr();
    frame();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("is gone"), std::string::npos) << log;
    EXPECT_EQ(mDemo_CheckDemo(), 0);
    EXPECT_EQ(s.play->camera.main_index, CAMERA2_MODE_NORMAL) << "the camera is given back";
}

// ---- settings, order table, strings, clip --------------------------------------------------

TEST_F(DemoTest, OrderTableKeepsItsBoundsAndInitClearsIt) {
    // The last cell of the 10 by 10 table, with a value above 32767: 0xBEEF must read back as
    // 48879, where a signed 16-bit cell would give -16657.
    mDemo_Set_OrderValue(9, 9, 0xBEEF);
    mDemo_Set_OrderValue(4, 1, 13);
    // A bad column is the sly case. In a flat table, (0, 10) would be index 10, which is cell (1,
    // 0), and (3, -1) would be 29, cell (2, 9). Reading the same pair back cannot reveal such a
    // stray write, so the non-zero cells are counted below.
    for (auto [r, c] : {std::pair{10, 0}, {0, 10}, {-1, 3}, {3, -1}, {100, 100}}) {
        mDemo_Set_OrderValue(r, c, 7);
        EXPECT_EQ(mDemo_Get_OrderValue(r, c), 0) << r << " " << c;
    }
    EXPECT_EQ(mDemo_Get_OrderValue(9, 9), 0xBEEF);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 1), 13);
    s32 nonzero = 0;
    for (s32 r = 0; r < 10; r++)
        for (s32 c = 0; c < 10; c++) nonzero += mDemo_Get_OrderValue(r, c) != 0;
    EXPECT_EQ(nonzero, 2) << "writes outside the table land nowhere inside it";
    mDemo_Init(s.play);
    EXPECT_EQ(mDemo_Get_OrderValue(9, 9), 0);
    // The limit is exclusive on both sides: 4999 passes and 5000 does not, whatever the sign.
    EXPECT_EQ(mDemo_Check_DiffAngle_forTalk(4999), 1);
    EXPECT_EQ(mDemo_Check_DiffAngle_forTalk(-4999), 1);
    EXPECT_EQ(mDemo_Check_DiffAngle_forTalk(5000), 0);
    EXPECT_EQ(mDemo_Check_DiffAngle_forTalk(-5000), 0);
    EXPECT_EQ(mDemo_Start(player), 0);
}

TEST_F(DemoTest, AlarmTalkStrings) {
    Home_info& home = Save_Get(homes[2]);
    std::memcpy(home.personal_id.player_name, "Ramona", 6);
    // Fills all 64 bytes with a to z over and over, ending in 'l' (63 % 26 = 11). No terminator is
    // left, so the length must come from the field's size.
    for (s32 i = 0; i < 64; i++) home.wobblet_text[i] = static_cast<u8>('a' + i % 26);
    mDemo_Alarm_Set_Msg(2);
    EXPECT_EQ(w->mail_str[0].len, 64);
    EXPECT_EQ(std::memcmp(w->mail_str[0].str, home.wobblet_text, 64), 0);
    EXPECT_EQ(w->free_str[0].len, 6);
    EXPECT_EQ(std::memcmp(w->free_str[0].str, "Ramona", 6), 0);
    // Zeroed so that a write made for a house number out of range would show as a new length.
    w->free_str[0].len = 0;
    mDemo_Alarm_Set_Msg(4);
    mDemo_Alarm_Set_Msg(-1);
    EXPECT_EQ(w->free_str[0].len, 0) << "no house 4 or -1";
}

TEST_F(DemoTest, DemoClipSlots) {
    static Demo_clip ride_off, present;
    Actor* a = s.add(ACTOR_PART_CONTROL, {0, 0, 0});
    // A stale value that publishing has to overwrite with the kind it is given, 2.
    ride_off.kind = 99;
    mDemo_clip_publish(&ride_off, CLIP_DEMO, a, 2);
    mDemo_clip_publish(&present, CLIP_DEMO2, a, 3);
    mDemo_clip_publish(&present, 39, a, 3);
    EXPECT_EQ(CLIP(39), nullptr) << "only slots 40 and 41";
    ASSERT_EQ(mDemo_clip_get(CLIP_DEMO), &ride_off);
    EXPECT_EQ(mDemo_clip_get(CLIP_DEMO)->kind, 2);
    EXPECT_EQ(mDemo_clip_get(CLIP_DEMO)->actor, a);
    EXPECT_EQ(mDemo_clip_get(CLIP_DEMO2)->kind, 3);
    EXPECT_EQ(mDemo_clip_get(7), nullptr);
    // Withdrawing names both record and slot, and clears the slot only if it holds that record. An
    // owner that ends late thus cannot remove a clip another one has published since.
    mDemo_clip_withdraw(&ride_off, CLIP_DEMO2);
    EXPECT_EQ(mDemo_clip_get(CLIP_DEMO2), &present) << "another record's slot stays";
    mDemo_clip_withdraw(&ride_off, CLIP_DEMO);
    mDemo_clip_withdraw(&present, CLIP_DEMO2);
    EXPECT_EQ(mDemo_clip_get(CLIP_DEMO), nullptr);
    EXPECT_EQ(mDemo_clip_get(CLIP_DEMO2), nullptr);
}

// ---- talks with the message window ------------------------------------------------------

class DemoTalk : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        // Replaces the plain base window with the one backed by the rig's message archive, so it
        // has to follow the base set-up.
        w = rig.open();
        // Turns even a non-fatal failure inside rig.open() into a fatal one, and googletest then
        // skips the test body.
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override {
        // Closed in reverse order of set-up: the rig first, then the state of the base fixture.
        rig.close();
        DemoTest::TearDown();
    }
    MsgRig rig;
};

TEST_F(DemoTalk, EveryTalkKindFromRequestToEnd) {
    Actor* npc = s.add(ACTOR_PART_NPC, {0, 0, 30});
    struct Case {
        s32 kind;
        bool demo_wait, golden_axe;
        s32 keep;
    } cases[] = {
        {7, false, false, 0}, {7, true, true, 3}, {8, true, false, 0}, {9, false, false, 0},
        {10, false, true, 0}, {13, false, false, 0}, {14, false, false, 8}, {15, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " wait " << c.demo_wait << " axe " << c.golden_axe
                                        << " keep " << c.keep);
        const bool player_talk = c.kind == 7 || c.kind == 8 || c.kind == 10;
        mDemo_Init(s.play);
        mPlib_fake_talk = {};
        mPlib_fake_main_index = 0;
        // Kind 8 is accepted only for the actor this label names; the other kinds do not depend on
        // it.
        mPlib_fake_force_speak_actor = npc;
        setup_log = SetupLog{};
        setup_log.kind = c.kind;
        setup_log.listen = !player_talk;  // the talks with the player mark it later
        setup_log.demo_wait = c.demo_wait;
        setup_log.golden_axe = c.golden_axe;
        setup_log.keep = c.keep;
        if (c.keep != 0) setup_log.camera = 3;  // a talk camera to keep
        // A case with keep set ends with its camera still in place, so the priority and mode are
        // reset here before the next case checks for the normal camera.
        Camera2_change_priority(s.play, 0);
        Camera2_request_main_normal(s.play, 0, 0);

        // Frame 1: the NPC files while the talk button is newly pressed.
        bool filed = false;
        actors = [&] {
            // Files until accepted and then stops, so the talk is not requested again in later
            // frames.
            if (!filed) filed = mDemo_Request(c.kind, npc, record_setup) == 1;
        };
        frame(BUTTON_A);
        ASSERT_TRUE(filed);
        EXPECT_EQ(mDemo_CheckDemo(), 0);
        // Frame 2: chosen and set up.
        frame();
        EXPECT_EQ(mDemo_Check(c.kind, npc), 1);
        EXPECT_EQ(setup_log.check_at_setup, 1);
        EXPECT_EQ(mDemo_Get_talk_actor(), npc);
        Actor *speaker = nullptr, *listener = nullptr;
        EXPECT_EQ(mDemo_Get_Talk_Actors(&speaker, &listener), 1);
        EXPECT_EQ(speaker, npc);
        EXPECT_EQ(listener, player);
        EXPECT_EQ(mDemo_CheckEventMsgDemo(), c.kind == 13 || c.kind == 14 ? 1 : 0);
        EXPECT_EQ(mPlib_fake_talk.talk_requests, player_talk ? 1 : 0);
        if (player_talk) {
            EXPECT_EQ(mPlib_fake_talk.partner, npc);
            EXPECT_EQ(mPlib_fake_talk.turn, 1);
            EXPECT_EQ(s.play->camera.main_index, CAMERA2_MODE_TALK) << "camera 3 by default";
            // The window waits for both marks.
            frame();
            EXPECT_TRUE(mMsg_Check_MainHide(w));
            // The fake Talk only records the request and never turns the player, so the test has
            // to set this mark itself. For the other kinds no marks are set here: record_setup has
            // already marked the listener, and the window opens in the frame of choosing.
            mDemo_Set_SpeakerAble();  // as Talk does once facing
            frame();
            EXPECT_TRUE(mMsg_Check_MainHide(w)) << "not listen-able yet";
            mDemo_Set_ListenAble();
            frame();
        }
        EXPECT_FALSE(mMsg_Check_MainHide(w)) << "the window opened";
        EXPECT_EQ(w->speaker, npc);
        EXPECT_EQ(mMsg_Get_msg_num(w), 10);
        EXPECT_EQ(w->show_name, 1);
        // A through the text until the window has gone and the demo ended.
        actors = nullptr;
        s32 f = 0;
        // Presses A for a single frame out of four (f = 3, 7, 11 and so on), so each is a fresh
        // trigger. The bound of 120 allows 30 presses; reaching it means the talk never ended.
        for (; f < 120 && mDemo_CheckDemo(); f++) frame(f % 4 == 3 ? BUTTON_A : 0);
        EXPECT_LT(f, 120) << "the talk ended";
        EXPECT_TRUE(mMsg_Check_MainHide(w));
        EXPECT_EQ(mDemo_Check(c.kind, npc), 0);
        EXPECT_EQ(mDemo_Get_talk_actor(), nullptr);
        EXPECT_EQ(setup_log.calls, 1) << "the set-up runs once";
        EXPECT_EQ(mPlib_fake_talk.talk_requests, player_talk ? 1 : 0) << "Talk requested once";
        EXPECT_EQ(mPlib_fake_talk.talk_ends, player_talk ? 1 : 0);
        if (player_talk) {
            EXPECT_EQ(mPlib_fake_talk.return_demo_wait, c.demo_wait ? 1 : 0);
            EXPECT_EQ(mPlib_fake_talk.golden_axe, c.golden_axe ? 1 : 0);
        }
        if (c.keep != 0) {
            // Checks only that the camera did not fall back to normal, and leaves open which mode
            // and priority it keeps.
            EXPECT_NE(s.play->camera.main_index, CAMERA2_MODE_NORMAL) << "the kept camera stays";
        } else {
            EXPECT_EQ(s.play->camera.main_index, CAMERA2_MODE_NORMAL);
            EXPECT_EQ(s.play->camera.required_priority, 0);
        }
    }
}

// An NPC that holds the player still (the trip carriage's passenger) speaks
// to her without switching her into her talk: she is ready at once, is
// never asked into Talk (the NPC's hold would take her out of it before she
// had turned) and is not sent out of a talk she never had.
void speak_to_held_player(Actor*) {
    mDemo_Set_msg_num(10);
    mDemo_Set_camera(14);
    // Has to be set in the set-up function, because Talk is requested in the same frame in which
    // the demo is chosen.
    mDemo_Set_talk_change_player(0);
}

TEST_F(DemoTalk, ASpeakThatDoesNotSwitchThePlayerOpensWithoutHerTalk) {
    Actor* npc = s.add(ACTOR_PART_NPC, {0, 0, 30});
    mPlib_fake_talk = {};
    mPlib_fake_main_index = 75;
    mPlib_fake_force_speak_actor = npc;
    bool filed = false;
    actors = [&] {
        if (!filed) filed = mDemo_Request(8, npc, speak_to_held_player) == 1;
    };
    frame();
    ASSERT_TRUE(filed);
    actors = nullptr;
    frame();
    ASSERT_EQ(mDemo_Check(8, npc), 1);
    EXPECT_EQ(mPlib_fake_talk.talk_requests, 0);
    // The test never set this mark: with the player switch off, the demo system sets it itself,
    // and only the listener's mark is left to wait for.
    EXPECT_EQ(mDemo_Check_SpeakerAble(), 1);
    mDemo_Set_ListenAble();
    frame();
    EXPECT_FALSE(mMsg_Check_MainHide(w)) << "the window opened";
    s32 f = 0;
    for (; f < 120 && mDemo_CheckDemo(); f++) frame(f % 4 == 3 ? BUTTON_A : 0);
    EXPECT_LT(f, 120) << "the talk ended";
    EXPECT_EQ(mPlib_fake_talk.talk_ends, 0);
}

TEST_F(DemoTalk, ATalkAlreadyInTalkIsNotRequestedAgain) {
    Actor* npc = s.add(ACTOR_PART_NPC, {0, 0, 30});
    // With this action already running, choosing kind 10 must count no request; starting from
    // index 0, the same kind counts one in EveryTalkKind.
    mPlib_fake_main_index = 66;
    setup_log.kind = 10;
    mDemo_Request(10, npc, record_setup);
    frame();
    EXPECT_EQ(mDemo_Check(10, npc), 1);
    EXPECT_EQ(mPlib_fake_talk.talk_requests, 0);
}

TEST_F(DemoTalk, AMessageThatDoesNotLoadEndsTheTalk) {
    Actor* npc = s.add(ACTOR_PART_NPC, {0, 0, 30});
    setup_log.kind = 7;
    setup_log.msg = 22328;
    // Written straight to the pad because the request is filed outside frame(), and kind 7 is
    // refused without the button. The next frame() sets it back to 0.
    s.play->game.pads[0].pressed.button = BUTTON_A;
    ASSERT_EQ(mDemo_Request(7, npc, record_setup), 1);
    frame();
    // The set-up has already marked the listener, as listen is true by default, so this completes
    // the pair and the next frame tries to load the message.
    mDemo_Set_SpeakerAble();
    testing::internal::CaptureStderr();
    frame();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("message 22328"), std::string::npos) << log;
    EXPECT_EQ(mDemo_CheckDemo(), 0);
    EXPECT_TRUE(mMsg_Check_MainHide(w));
    EXPECT_EQ(mPlib_fake_talk.talk_ends, 1) << "the player leaves Talk";
    EXPECT_EQ(s.play->camera.main_index, CAMERA2_MODE_NORMAL);
}

TEST_F(DemoTalk, ATalkWhoseSpeakerIsGoneEnds) {
    Actor* npc = s.add(ACTOR_PART_NPC, {0, 0, 30});
    setup_log.kind = 8;
    mPlib_fake_force_speak_actor = npc;
    ASSERT_EQ(mDemo_Request(8, npc, record_setup), 1);
    frame();
    mDemo_Set_SpeakerAble();
    frame();
    ASSERT_FALSE(mMsg_Check_MainHide(w));
    ASSERT_EQ(w->speaker, npc);
    // Removed while the window is open and still points to it as speaker, so the one frame below
    // must clean up the window, the player's Talk and the camera together.
    s.remove(npc);
    testing::internal::CaptureStderr();
    frame();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mDemo_CheckDemo(), 0);
    EXPECT_TRUE(mMsg_Check_MainHide(w)) << "the window is taken down";
    EXPECT_EQ(mPlib_fake_talk.talk_ends, 1) << "no player left in Talk";
    // The set-up asked for no demo wait, so the fake talk end writes 0 rather than
    // mPlib_DEMO_WAIT.
    EXPECT_EQ(mPlib_fake_main_index, 0);
    EXPECT_EQ(s.play->camera.main_index, CAMERA2_MODE_NORMAL);
    EXPECT_EQ(s.play->camera.talk.actors[1], nullptr) << "the camera forgot the speaker";
}

}  // namespace
