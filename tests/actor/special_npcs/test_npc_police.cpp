// The two police officers: the outdoor officer's greetings by the hour, his
// menu answers, the item on his post, his absence on exercise days and the
// call-out; the police box officer's zones, his movement thresholds, the
// shelf question with its holes and full pockets, and the packing of the
// list when he goes.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"

#include "actor/special_npcs/ac_npc_police.h"
#include "actor/special_npcs/ac_npc_police2.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "field/m_field_start_block.h"
#include "camera_events/m_event.h"
#include "player/m_player.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "villagers/m_post_office.h"

#include <cstring>
#include <vector>

using namespace special_npc_test;

namespace {

// Zeroes the whole list through the array's own sizeof, which works because Save_Get(police_box)
// names the saved array itself. An entry of 0 counts as empty. The list is global save data, so
// the plain TESTs, which have no fixture, call this themselves before and after use.
void clear_box() { std::memset(Save_Get(police_box), 0, sizeof(Save_Get(police_box))); }

// Builds the scripted messages the scene can show. Each plain number gets one line of text and an
// end code, enough for a test to see which number came up. Numbers that only aPOL_select_after_msg
// returns, such as 1910 or 11319, are compared as values and never shown, so they need no entry.
std::vector<Msg> police_messages() {
    std::vector<Msg> m;
    for (int n : {1905, 1906, 1907, 1908, 1909, 6342, 6343, 6344, 6345, 1917, 1924, 1925, 1926, 1927, 1921, 1922,
                  1923})
        m.push_back({n, {text("hello"), code("END")}});
    // The shelf question is the only message with a choice. After either answer it continues to
    // 1917, whose number goes into the code as two bytes: 1917 >> 8 is 7 and 1917 & 0xFF is 125,
    // and 7 * 256 + 125 = 1917.
    std::vector<MsgPart> q = {text("this one?")};
    for (const MsgPart& p : choice(2)) q.push_back(p);
    q.push_back(code("SET_CONTINUE", {1917 >> 8, 1917 & 0xFF}));
    q.push_back(code("CONTINUE"));
    m.push_back({1918, q});
    return m;
}

// Scene for both officers. They read much of their state from global data (clock, last field,
// door, events, kept items), so the fixture puts that into a neutral state before each test, and a
// test changes only what it is about, before it spawns the officer where the spawn depends on it.
class Police : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        // The player is allocated at the full size of Player_actor. player() casts to that type,
        // and the shelf test writes forward_item and a_pressed through the cast.
        player_class_size_ = sizeof(Player_actor);
        messages_ = police_messages();
        common_data.player_no = 0;
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.map_owned = 1;
        // Neither the field nor the scene is the police box's, and the start block is left below,
        // so the outdoor officer has no reason to call out unless a test sets all three.
        common_data.last_field_id = 0;
        common_data.last_scene_no = -1;
        // 0xFFFF stands for no entry through a door: the box officer then starts standing. With
        // another value, such as the 0x1234 used further down, he starts with his greeting and the
        // hold at the entrance.
        common_data.door_data.door_actor = 0xFFFF;
        mFI_StartBlockLeave();
        Private_info& p = Save_Get(private_info)[0];
        std::memset(p.pockets, 0, sizeof(p.pockets));
        p.music_live_version = 0;
        Save_Get(music_live_offer) = 0;
        clear_box();
        SpecialNpcScene::SetUp();
        add_special(aPOL_PROFILE_ID, aPOL_NPC_ID, actor_profile_71);
        add_special(aPOL2_PROFILE_ID, aPOL2_NPC_ID, actor_profile_76);
    }
    void TearDown() override {
        // The event list and the kept items outlive the scene, so they are emptied here for tests
        // that don't use this fixture.
        common_data.event.today_count = 0;
        clear_box();
        SpecialNpcScene::TearDown();
    }
    // The cast relies on the Npc_actor being the first member of Npc_Police. A failed spawn comes
    // through as null, which is why the tests assert on the pointer before using it.
    Npc_Police* make_officer(f32 x = 100.0f, f32 z = 100.0f) {
        Npc_actor* n = spawn(aPOL_PROFILE_ID, aPOL_NPC_ID, x, z);
        return reinterpret_cast<Npc_Police*>(n);
    }
    // The default spot is the middle of zone 9: x 140 lies halfway between 80 and 200, z 180
    // halfway between 160 and 200.
    Npc_Police2* make_box_officer(f32 x = 140.0f, f32 z = 180.0f) {
        Npc_actor* n = spawn(aPOL2_PROFILE_ID, aPOL2_NPC_ID, x, z);
        return reinterpret_cast<Npc_Police2*>(n);
    }
    Player_actor* player() { return reinterpret_cast<Player_actor*>(player_); }
    // Starts a talk with the button and returns the first message shown.
    s32 talk_msg(Npc_actor* npc) {
        // A is pressed for up to 10 frames until the officer enters his talk, then the speaker is
        // released and the message awaited. On a timeout the result is -1, which no expected
        // message equals, so the caller's comparison fails by itself.
        if (!until([&] { return npc->talk_state != 0; }, 10, BUTTON_A)) return -1;
        mDemo_Set_SpeakerAble();
        if (!until([&] { return mMsg_Get_msg_num(w_) != -1; }, 120)) return -1;
        return mMsg_Get_msg_num(w_);
    }
    // A talk with the box officer, who runs it without the engine's talk action.
    s32 box_talk(Actor* a) {
        // Waits for demo type 7 held by this very actor, the talk by button. speak() waits for
        // type 8 instead, so a talk the officer starts himself can't pass for one the player
        // started.
        if (!until([&] { return mDemo_Check(7, a) != 0; }, 10, BUTTON_A)) return -1;
        mDemo_Set_SpeakerAble();
        if (!until([&] { return mMsg_Get_msg_num(w_) != -1; }, 120)) return -1;
        return mMsg_Get_msg_num(w_);
    }
    // His own speak: accepted by the player, shown once the demo runs.
    bool speak(Actor* a, s32 msg) {
        // Names the actor whose forced speech the player accepts. It must be set before the wait
        // below, which looks for the demo that follows from the acceptance.
        mPlib_fake_force_speak_actor = a;
        if (!until([&] { return mDemo_Check(8, a) != 0; }, 60)) return false;
        mDemo_Set_SpeakerAble();
        return until([&] { return mMsg_Get_msg_num(w_) == msg; }, 120);
    }
};

}  // namespace

TEST(PoliceTables, GreetingByTheHour) {
    // Each pair of values stands on both sides of a limit: 18000 is 5:00, 36000 is 10:00 and 61200
    // is 17:00. The time from midnight to 4:59:59 has its own index 3 and doesn't continue the
    // evening's 2.
    struct Case {
        s32 sec;
        s32 index;
    } cases[] = {{0, 3}, {17999, 3}, {18000, 0}, {35999, 0}, {36000, 1}, {61199, 1}, {61200, 2}, {86399, 2}};
    for (const Case& c : cases) EXPECT_EQ(aPOL_greeting_index(c.sec), c.index) << c.sec;
}

TEST(PoliceTables, MenuAnswers) {
    clear_box();
    EXPECT_EQ(aPOL_select_after_msg(1), 1923) << "nothing kept";
    for (s32 i = 0; i < 7; i++) Save_Get(police_box)[i] = (u16)(0x1000 + i);
    EXPECT_EQ(aPOL_select_after_msg(1), 1922);
    EXPECT_EQ(aPOL_select_after_msg(2), 1911);
    EXPECT_EQ(aPOL_select_after_msg(3), 1910);
    EXPECT_EQ(aPOL_select_after_msg(-1), 1910);
    common_data.event.today_count = 0;
    EXPECT_EQ(aPOL_select_after_msg(0), 11319) << "no visitor's event";
    clear_box();
}

TEST(PoliceBoxTables, ZonesOfTheRoom) {
    // A zone is the column plus four times the row. Columns change at x 80, 200 and 320, rows at z
    // 120, 160, 200 and 240, and a limit belongs to the higher zone. For example (300, 250) is
    // column 2, row 4: 2 + 4 * 4 = 18. Positions outside the room fall into the nearest edge zone.
    struct Case {
        f32 x, z;
        s32 zone;
    } cases[] = {
        {0, 0, 0},       {79.9f, 119.9f, 0}, {80, 0, 1},    {199.9f, 0, 1}, {200, 0, 2},   {319.9f, 0, 2},
        {320, 0, 3},     {900, 0, 3},        {0, 120, 4},   {0, 159.9f, 4}, {0, 160, 8},   {0, 200, 12},
        {0, 240, 16},    {0, 900, 16},       {-5, -5, 0},   {300, 250, 18},
    };
    for (const Case& c : cases) EXPECT_EQ(aPOL2_get_zone(c.x, c.z), c.zone) << c.x << " " << c.z;
    f32 x, z;
    // Zone 19 is column 3, row 4, and zone 5 is column 1, row 1. The outer zones have no far
    // limit, so their centres can't be worked out from the limits as zone 5's can.
    aPOL2_zone_centre(19, &x, &z);
    EXPECT_EQ(x, 340.0f);
    EXPECT_EQ(z, 300.0f);
    aPOL2_zone_centre(5, &x, &z);
    EXPECT_EQ(x, 140.0f);
    EXPECT_EQ(z, 140.0f);
}

TEST(PoliceBoxTables, NextZoneTowardsThePlayer) {
    // Zones count four to a row, so own / 4 is the row and own % 4 the column. From 1 to 17 both
    // are in column 1, but rows 0 and 4 are far apart, so he first goes aside to 0, a side column,
    // and from there down by 4 at a time.
    struct Case {
        const char* what;
        s32 player, own;
        // Used only on rows 1 and 3 when the player is in the same row: from zone 5 a draw of 0.4
        // gives 5 and 0.6 gives 9, one row further down.
        f32 draw;  // for the odd rows' same-row choice
        s32 next;
    } cases[] = {
        {"same zone", 9, 9, 0, 9},
        {"even row, far rows, same inner column: to the side", 17, 1, 0, 0},
        {"even row, next row up, same column", 13, 9, 0, 13},
        {"even row, one row apart, right", 11, 9, 0, 10},
        {"even row, one row apart, left", 8, 10, 0, 9},
        {"even row, far rows, side column", 16, 0, 0, 4},
        {"even row, far rows, side column up", 3, 19, 0, 15},
        {"even row, far rows, inner column to the side", 13, 1, 0, 0},
        {"even row, far rows, inner column 2 to the side", 14, 2, 0, 3},
        {"even row, far rows, inner column towards the player", 19, 1, 0, 2},
        {"odd row, other row", 0, 4, 0, 0},
        {"odd row, same row other column, draw 0", 7, 5, 0.4f, 5},
        {"odd row, same row other column, draw 1", 7, 5, 0.6f, 9},
        {"odd row 3, same row, draw 1", 12, 15, 0.99f, 19},
    };
    for (const Case& c : cases) {
        scripted_rand::Script s({c.draw});
        EXPECT_EQ(aPOL2_get_next_zone(c.player, c.own), c.next) << c.what;
    }
}

TEST_F(Police, OfficerGreetsByTheHourAndTheVisitorsMap) {
    Npc_Police* o = make_officer(0.0f, 30.0f);
    ASSERT_NE(o, nullptr);
    frame();
    frame();
    // The message is a base plus the hour's index: 1906 for residents, 6342 for a visitor. At
    // 4:59:59 the index is 3, giving 1909 or 6345. The last case shows that player number 4 alone
    // isn't enough; the map must be missing too.
    struct Case {
        s32 sec;
        u8 player_no;
        u8 map;
        s32 msg;
    } cases[] = {{4 * 3600 + 3599, 0, 1, 1909}, {5 * 3600, 0, 1, 1906}, {17 * 3600, 0, 1, 1908},
                 {10 * 3600, 0, 1, 1907},       {5 * 3600, 4, 0, 6342}, {4 * 3600 + 3599, 4, 0, 6345},
                 {5 * 3600, 4, 1, 1906}};
    for (const Case& c : cases) {
        common_data.time.now_sec = c.sec;
        common_data.player_no = c.player_no;
        common_data.map_owned = c.map;
        EXPECT_EQ(talk_msg(&o->npc), c.msg) << c.sec << " " << (int)c.player_no;
        EXPECT_EQ(o->talk_state, c.player_no == 4 && c.map == 0 ? 2 : 1);
        // Each talk has to be played to its end, as the next case starts from an officer who isn't
        // talking.
        ASSERT_TRUE(talk_through());
        frame();
    }
    common_data.player_no = 0;
}

TEST_F(Police, CallsOutOnceAfterThePoliceBox) {
    // Three things together bring the call: the last field, the last scene and the start block
    // still being entered. They are set before the spawn so that he finds them from his first
    // frame.
    common_data.last_field_id = aPOL_BOX_FIELD_ID;
    common_data.last_scene_no = aPOL_BOX_SCENE;
    mFI_StartBlockEnter();
    common_data.time.now_sec = 12 * 3600;
    Npc_Police* o = make_officer(0.0f, 30.0f);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(speak(&o->npc.actor, 1905));
    EXPECT_EQ(o->called_out, 1);
    ASSERT_TRUE(talk_through());
    frame();
    // At noon the hour's index is 1, so an ordinary talk shows 1906 + 1.
    EXPECT_EQ(talk_msg(&o->npc), 1907) << "only once";
    ASSERT_TRUE(talk_through());
    mFI_StartBlockLeave();
}

// Out of the police box but already over into another block: he greets as
// on any talk and does not call.
TEST_F(Police, NoCallOnceSheLeftTheFirstBlock) {
    common_data.last_field_id = aPOL_BOX_FIELD_ID;
    common_data.last_scene_no = aPOL_BOX_SCENE;
    mFI_StartBlockEnter();
    mFI_StartBlockLeave();
    common_data.time.now_sec = 12 * 3600;
    Npc_Police* o = make_officer(0.0f, 30.0f);
    ASSERT_NE(o, nullptr);
    frame();
    EXPECT_EQ(talk_msg(&o->npc), 1907);
    EXPECT_EQ(o->called_out, 0);
    ASSERT_TRUE(talk_through());
}

TEST_F(Police, TakesTheItemOnHisPostUnlessTheBoxRefusesIt) {
    terrain_test::FieldBuilder town(2, 2);
    // An item he takes is replaced on the ground by his marker, while a refused one stays as it
    // was. 0x2501 is taken as well but doesn't appear in the first entry of the list, hence the
    // extra test against 0x2000 below.
    struct Case {
        u16 item;
        bool kept;
    } cases[] = {{0x1004, true}, {0x2501, true}, {0x4000, false}, {0x0001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        clear_box();
        // The item must lie there before he is spawned, since he takes it while being created: the
        // unit is checked without a frame in between.
        town.item(2, 2, c.item);
        Npc_Police* o = make_officer(100.0f, 100.0f);
        ASSERT_NE(o, nullptr);
        const u16 unit = *mFI_GetUnitFG(o->npc.actor.home.position);
        EXPECT_EQ(unit, c.kept ? (u16)aPOL_POST_MARK : c.item);
        EXPECT_EQ(Save_Get(police_box)[0], c.kept && c.item < 0x2000 ? c.item : 0);
        // Saving clears the marker from his unit, so a taken item leaves 0 behind, while a refused
        // item isn't touched.
        aPOL_actor_save(&o->npc.actor, play());
        EXPECT_EQ(*mFI_GetUnitFG(o->npc.actor.home.position), c.kept ? 0 : c.item) << "no marker is saved";
        Actor_info_delete(info(), &o->npc.actor, play());
        frame();
    }
}

TEST_F(Police, AbsentOnTheExerciseEventsDays) {
    // Event 36 is the control: an event that isn't one of the two exercises must not keep him
    // away.
    for (s32 event : {(s32)aPOL_RADIO_EXERCISE_EVENT, (s32)aPOL_FD_EXERCISE_EVENT, 36}) {
        common_data.event.today[0] = {};
        common_data.event.today[0].type = (u8)event;
        common_data.event.today[0].status = 1;
        common_data.event.today_count = 1;
        Npc_Police* o = make_officer();
        frame();
        // The spawn may still return a pointer for an officer who then removes himself in the
        // frame that follows, so being there means a pointer that is also alive.
        const bool there = o != nullptr && alive(&o->npc.actor);
        EXPECT_EQ(there, event == 36) << event;
        if (there) Actor_info_delete(info(), &o->npc.actor, play());
        frame();
    }
}

TEST(PoliceBoxList, KeptItemsFillTheFirstHoleAndTheOldestMakesRoom) {
    clear_box();
    u16* box = Save_Get(police_box);
    // With entry 2 emptied, the first new item goes there and the second behind the last one, into
    // entry 5. Only when all 20 entries are taken does the list move down by one: 0x1000 is lost,
    // 0x1001 becomes entry 0 and the new item gets entry 19.
    for (s32 i = 0; i < 5; i++) box[i] = (u16)(0x1000 + i);
    box[2] = 0;  // handed out
    EXPECT_EQ(mPB_keep_item(0x1100), 1);
    EXPECT_EQ(box[2], 0x1100) << "the hole first";
    EXPECT_EQ(box[3], 0x1003) << "nothing written over";
    EXPECT_EQ(box[4], 0x1004);
    EXPECT_EQ(mPB_keep_item(0x1101), 1);
    EXPECT_EQ(box[5], 0x1101);
    for (s32 i = 0; i < mPB_KEEP_ITEM_NUM; i++) box[i] = (u16)(0x1000 + i);
    EXPECT_EQ(mPB_keep_item(0x1200), 1);
    EXPECT_EQ(box[0], 0x1001) << "the oldest drops out of a full list";
    EXPECT_EQ(box[19], 0x1200);
    // The refusal has to come before the list is moved, or a full list would lose its oldest item
    // for nothing.
    EXPECT_EQ(mPB_keep_item(0x4000), 0) << "refused";
    EXPECT_EQ(box[19], 0x1200);
    clear_box();
}

TEST_F(Police, BoxOfficerMovesByDistanceAndHoldsAtTheEntrance) {
    Npc_Police2* o = make_box_officer(85.0f, 165.0f);  // zone 9, near its corner
    ASSERT_NE(o, nullptr);
    // The touch flag must be clear, because an officer touching something stands still whatever
    // the distance, as the last check of this test shows.
    o->npc.col_pipe.base.oc_flags = 0;
    // The squared distance from (85, 165) decides. For (120, 200) it is 35 * 35 + 35 * 35 = 2450,
    // which makes him walk, while 49 * 49 = 2401 leaves him standing although the player is in
    // zone 13. The step from walking to running lies between 4181 and 5000.
    struct Case {
        const char* what;
        f32 px, pz;
        s32 hold;
        s32 action;
        s32 hold_after;
    } cases[] = {
        {"d2 2401: stands", 85.0f, 214.0f, 0, aPOL2_ACT_STAND, 0},
        {"d2 2450 in another zone: walks there", 120.0f, 200.0f, 0, aPOL2_ACT_WALK_OTHER, 0},
        {"d2 4181 in his zone: walks", 140.0f, 199.0f, 0, aPOL2_ACT_WALK_SAME, 0},
        {"d2 5000 in another zone: runs", 135.0f, 215.0f, 0, aPOL2_ACT_RUN_OTHER, 0},
        {"far in his zone: runs", 199.0f, 199.0f, 0, aPOL2_ACT_RUN_SAME, 0},
        {"at the entrance after a door: holds", 140.0f, 360.5f, 1, aPOL2_ACT_STAND, 1},
        {"at z 360 the hold ends", 140.0f, 360.0f, 1, aPOL2_ACT_RUN_OTHER, 0},
        {"at the entrance without the hold: follows", 140.0f, 380.0f, 0, aPOL2_ACT_RUN_OTHER, 0},
    };
    for (const Case& c : cases) {
        player_->world.position = {c.px, 0.0f, c.pz};
        // The decision reads the running action, the old target and both zones, so all are set
        // again for every case. Otherwise the result of one case would steer the next.
        o->entry_hold = c.hold;
        o->action_no = aPOL2_ACT_STAND;
        o->target_zone = 0;
        o->zone = (u8)aPOL2_get_zone(o->npc.actor.world.position.x, o->npc.actor.world.position.z);
        o->player_zone = (u8)aPOL2_get_zone(c.px, c.pz);
        EXPECT_EQ(aPOL2_decide_next_move_act(&o->npc.actor, play()), c.action) << c.what;
        EXPECT_EQ(o->entry_hold, c.hold_after) << c.what;
        // Within his own zone the target is that zone itself, 9 here, and not the 0 it was reset
        // to.
        if (c.action == aPOL2_ACT_WALK_SAME || c.action == aPOL2_ACT_RUN_SAME) {
            EXPECT_EQ(o->target_zone, o->zone) << c.what;
        }
    }
    // Across zones he aims at the next zone, but keeps his aim while he
    // already walks or runs across.
    player_->world.position = {85.0f, 0.0f, 300.0f};
    // The zone is set by hand, and the position serves only for the distance, 135 on z, which
    // makes him run. From zone 9 towards 16 the rows are two apart, so he first goes to the side
    // column, zone 8.
    o->player_zone = 16;
    o->action_no = aPOL2_ACT_STAND;
    EXPECT_EQ(aPOL2_decide_next_move_act(&o->npc.actor, play()), aPOL2_ACT_RUN_OTHER);
    EXPECT_EQ(o->target_zone, 8);
    o->target_zone = 5;
    o->action_no = aPOL2_ACT_RUN_OTHER;
    aPOL2_decide_next_move_act(&o->npc.actor, play());
    EXPECT_EQ(o->target_zone, 5);
    player_->world.position = {200.0f, 0.0f, 300.0f};
    o->npc.col_pipe.base.oc_flags = ClObj_OC_HIT;
    EXPECT_EQ(aPOL2_decide_next_move_act(&o->npc.actor, play()), aPOL2_ACT_STAND) << "touching another object";
    o->npc.col_pipe.base.oc_flags = 0;
}

TEST_F(Police, ShelfQuestionGivesTheItemOrKeepsIt) {
    u16* box = Save_Get(police_box);
    for (s32 i = 0; i < 5; i++) box[i] = (u16)(0x1000 + 4 * i);
    Npc_Police2* o = make_box_officer(140.0f, 180.0f);
    ASSERT_NE(o, nullptr);
    // Only 20 units away, so he stays standing and is free to ask about the shelf.
    player_->world.position = {140.0f, 0.0f, 200.0f};
    frame();
    frame();
    ASSERT_EQ(o->action_no, aPOL2_ACT_STAND);
    // A place past the list's 20 entries and an empty place ask nothing.
    for (u16 front : {u16(aPOL2_SHELF_FIRST + 20), u16(aPOL2_SHELF_FIRST + 7)}) {
        player()->forward_item = front;
        player()->a_pressed = 1;
        frame();
        player()->a_pressed = 0;
        EXPECT_EQ(o->offered_slot, -1) << front;
        frame();
    }
    // The order matters: "yes" empties entry 2, so the two cases that leave the item in place come
    // first.
    struct Case {
        const char* what;
        bool full;
        s32 answer;
        s32 taken;
    } cases[] = {{"no", false, 1, 0}, {"pockets full", true, 0, 0}, {"yes", false, 0, 1}};
    Private_info& p = Save_Get(private_info)[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (u16& pocket : p.pockets) pocket = c.full ? 0x2100 : 0;
        mPlib_fake_force_speak_actor = &o->npc.actor;
        // A shelf place holds aPOL2_SHELF_FIRST plus the entry's number, so the third place offers
        // entry 2, item 0x1008.
        player()->forward_item = aPOL2_SHELF_FIRST + 2;
        player()->a_pressed = 1;
        frame();
        player()->a_pressed = 0;
        player()->forward_item = 0;
        EXPECT_EQ(o->offered_slot, 2);
        ASSERT_TRUE(until([&] { return mDemo_Check(8, &o->npc.actor) != 0; }, 60));
        mDemo_Set_SpeakerAble();
        ASSERT_TRUE(until([&] { return o->action_no == aPOL2_ACT_ANSWER; }, 120));
        // The choice must be open for input before buttons are sent. The first line is "yes", so
        // answer 0 presses only A and answer 1 goes down once first.
        ASSERT_TRUE(until([&] { return w_->choice.state == 2; }, 200));
        for (s32 i = 0; i < c.answer; i++) frame(BUTTON_DDOWN);
        frame(BUTTON_A);
        ASSERT_TRUE(until([&] { return o->action_no != aPOL2_ACT_ANSWER; }, 60));
        // The player said yes but there is no free pocket: he gets 1921 instead of the item, and
        // the entry stays filled.
        if (c.full && c.answer == 0) {
            EXPECT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == 1921; }, 120));
        }
        EXPECT_EQ(box[2], c.taken ? 0 : 0x1008);
        EXPECT_EQ(p.pockets[0], c.full ? 0x2100 : c.taken ? 0x1008 : 0);
        EXPECT_EQ(o->offered_slot, -1);
        ASSERT_TRUE(talk_through());
        frame();
    }
    EXPECT_EQ(mPB_get_keep_item_sum(), 4);
    EXPECT_EQ(box[2], 0) << "a hole until he goes";
    // Entries must not move while he is there, because each shelf place points to its entry by
    // number. Deleting him closes the holes: 0x100C moves from 3 to 2 and 0x1010 from 4 to 3.
    Actor_info_delete(info(), &o->npc.actor, play());
    EXPECT_EQ(box[2], 0x100C) << "packed";
    EXPECT_EQ(box[3], 0x1010);
    EXPECT_EQ(box[4], 0);
}

TEST_F(Police, BoxOfficerGreetsTheDoorEntryByWhatIsKept) {
    struct Case {
        s32 kept;
        s32 greet, talk;
    } cases[] = {{0, 1924, 1926}, {3, 1925, 1917}};
    for (const Case& c : cases) {
        clear_box();
        for (s32 i = 0; i < c.kept; i++) Save_Get(police_box)[i] = (u16)(0x1000 + i);
        // Must be set before the spawn, as his first action and the hold are chosen there and
        // checked without a frame in between.
        common_data.door_data.door_actor = 0x1234;
        Npc_Police2* o = make_box_officer();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->action_no, aPOL2_ACT_GREET);
        EXPECT_EQ(o->entry_hold, 1);
        player_->world.position = {140.0f, 0.0f, 220.0f};
        player_->shape_info.rot.y = (s16)0x8000;  // facing him
        ASSERT_TRUE(speak(&o->npc.actor, c.greet));
        ASSERT_TRUE(talk_through());
        // The button talk needs him standing again, so the end of the greeting is awaited first.
        ASSERT_TRUE(until([&] { return o->action_no == aPOL2_ACT_STAND; }, 20));
        EXPECT_EQ(box_talk(&o->npc.actor), c.talk);
        ASSERT_TRUE(talk_through());
        Actor_info_delete(info(), &o->npc.actor, play());
        frame();
    }
    // The last item taken after they were told of: 1927.
    clear_box();
    common_data.door_data.door_actor = 0xFFFF;
    Npc_Police2* o = make_box_officer();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->action_no, aPOL2_ACT_STAND);
    // With an empty list this flag alone makes the difference between 1926, nothing kept, and
    // 1927.
    o->items_told = 1;
    player_->world.position = {140.0f, 0.0f, 220.0f};
        player_->shape_info.rot.y = (s16)0x8000;  // facing him
    frame();
    EXPECT_EQ(box_talk(&o->npc.actor), 1927);
    ASSERT_TRUE(talk_through());
}

TEST_F(Police, HintsOfTheTravellingVisitorsDays) {
    common_data.time.now_time = {0, 0, 12, 10, 0, 6, 2026};
    // The calendar in the save and the hours of entry 78 are global, so both are copied here and
    // put back after the loop.
    mEv_calendar_save& cal = Save_Get(event_save).calendar;
    const mEv_calendar_save cal_before = cal;
    const u32 bargain_hours = mEv_calendar[78].hour_mask;
    // The month is in the high byte and the day in the low one, so packed dates compare in
    // calendar order. The hints unpack them again: 7 << 8 | 23 must give "23" in free string 4 and
    // "7" in free string 5.
    const u16 today = 6 << 8 | 10, later = 7 << 8 | 23;
    struct Case {
        const char* what;
        s8 type;
        u16 date;
        // One bit for each hour of the day. The clock stands at 12:00, so bit 12 means the sale is
        // running, bit 15 that it comes later today and bit 9 that it is over.
        u32 bargain_mask;
        bool place;  // the visitor's place is set, block x 3, z 4
        bool first_job;
        s32 msg;
        const char* free[6];  // the free strings it sets; null: not set
    } cases[] = {
        {"no visitor", -1, today, 0, false, false, 11319, {}},
        {"during the first job", 74, today, 0, true, true, 11309, {}},
        {"artist, a later day", 74, later, 0, false, false, 11306, {nullptr, nullptr, nullptr, nullptr, "23", "7"}},
        {"broker, a later day", 75, later, 0, false, false, 11305, {nullptr, nullptr, nullptr, nullptr, "23", "7"}},
        {"designer, a later day", 76, later, 0, false, false, 11304, {}},
        {"gypsy, a later day", 77, later, 0, false, false, 11308, {}},
        {"bargain, a later day", 78, later, 0, false, false, 11303, {}},
        {"arabian, a later day", 79, later, 0, false, false, 11307, {}},
        {"artist here, its place set", 74, today, 0, true, false, 11300, {nullptr, nullptr, "4", "3"}},
        {"broker here, its place set", 75, today, 0, true, false, 11299, {}},
        {"designer here", 76, today, 0, true, false, 11298, {}},
        {"gypsy here", 77, today, 0, true, false, 11302, {}},
        {"arabian here", 79, today, 0, true, false, 11301, {}},
        {"broker here, no place", 75, today, 0, false, false, 11319, {}},
        {"bargain running, no place needed", 78, today, 1u << 12, false, false, 11297, {}},
        {"bargain later today", 78, today, 1u << 15, false, false, 11313, {}},
        {"bargain over today", 78, today, 1u << 9, false, false, 11319, {}},
        {"past its last day", 74, 6 << 8 | 9, 0, false, false, 11319, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cal.special = {};
        cal.special.type = c.type;
        cal.special.first_date = cal.special.current_date = c.date;
        cal.special.end_date = c.date;
        cal.event_year = 0;
        mEv_calendar[78].hour_mask = c.bargain_mask;
        common_data.event.today_count = 0;
        common_data.event.place_mask = 0;
        if (c.place) {
            common_data.event.today[0] = {};
            common_data.event.today[0].type = (u8)c.type;
            common_data.event.today[0].status = mEv_STATUS_PLACE;
            common_data.event.today_count = 1;
            // A visitor counts as here only with both the event marked as placed and a reserved
            // place. The hint names the place as row, then column: block z 4 goes into free string
            // 2 and block x 3 into free string 3.
            mEv_place* pl = mEv_reserve_common_place(c.type, 0);
            ASSERT_NE(pl, nullptr);
            pl->block_x = 3;
            pl->block_z = 4;
        }
        if (c.first_job) mEv_SetFirstJob();
        // Clears what the case before left, so a string found below was set by this call.
        for (mMsg_FreeStr& f : w_->free_str) f.len = 0;
        EXPECT_EQ(aPOL_select_after_msg(0), c.msg);
        for (s32 i = 0; i < 6; i++) {
            if (c.free[i] == nullptr) continue;
            const std::string got(reinterpret_cast<const char*>(w_->free_str[i].str), w_->free_str[i].len);
            // The number is searched for within the string because it may be padded with spaces.
            // The check after it allows nothing but digits and spaces.
            EXPECT_NE(got.find(c.free[i]), std::string::npos) << "free string " << i << ": '" << got << "'";
            EXPECT_EQ(got.find_first_not_of(" 0123456789"), std::string::npos) << got;
        }
        mEv_UnSetFirstJob();
    }
    mEv_calendar[78].hour_mask = bargain_hours;
    cal = cal_before;
    common_data.event.place_mask = 0;
}

TEST_F(Police, BoxOfficersTurnEndsOnThePlainDifferenceOfTheAngles) {
    Npc_Police2* o = make_box_officer(140.0f, 180.0f);
    ASSERT_NE(o, nullptr);
    frame();
    // He turns first and compares after, so even a player within a quarter costs one frame. For
    // 0x6000, eight steps of 0x400 reach 0x2000 and leave exactly 0x4000, which ends the turn. For
    // 0x6100 they leave 0x4100, so a ninth is needed.
    struct Case {
        const char* what;
        s16 player, body;
        s32 frames;  // turn steps until he stands
    } cases[] = {
        // He turns 0x400 a frame at this frame rate.
        {"within a quarter after one step", 0x3000, 0, 1},
        {"a quarter exactly after eight", 0x6000, 0, 8},
        {"the other way, a quarter exactly", -0x6000, 0, 8},
        {"just past a quarter: nine", 0x6100, 0, 9},
        // Across the half turn the numbers stay far apart until he has
        // turned past it, though the angles are close.
        {"across the half turn", 0x7000, -0x7000, 5},
        {"across the half turn, the other way", -0x7000, 0x7000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aPOL2_setupAction(&o->npc.actor, play(), aPOL2_ACT_TURN);
        o->npc.actor.shape_info.rot.y = c.body;
        s32 n = 0;
        while (o->action_no == aPOL2_ACT_TURN && n < 20) {
            // The action is called directly rather than through a frame, so the angle to the
            // player stays the one under test. The limit of 20 steps keeps a turn that never ends
            // from hanging the test.
            o->player_angle = c.player;
            o->action_process(&o->npc.actor, play());
            n++;
        }
        EXPECT_EQ(n, c.frames);
        EXPECT_EQ(o->action_no, aPOL2_ACT_STAND);
        EXPECT_EQ(o->npc.actor.world.angle.y, o->npc.actor.shape_info.rot.y) << "the world facing follows";
    }
}

TEST_F(Police, ExerciseInTheMorningAndDozeInTheSmallHours) {
    Npc_Police* o = make_officer(100.0f, 100.0f);
    ASSERT_NE(o, nullptr);
    frame();
    Actor* a = &o->npc.actor;
    const u8 act = 24;  // his special action
    // Exercise runs from 6:00 up to but not including 7:00, needs dry weather and a player more
    // than 0x3000 away from his facing. Dozing runs from 2:00 up to 4:00 in any weather, with the
    // player at least 60 away. Both also need a draw below 0.05.
    struct Case {
        const char* what;
        s32 sec;
        s16 weather;
        s16 player_angle;  // the angle to the player (his facing is 0)
        f32 player_dist;
        f32 draw;
        u8 request;
        u8 loops;  // the loops his special action starts with: 5 dozing
    } cases[] = {
        {"6:00, the player behind", 6 * 3600, 0, (s16)0x8000, 100.0f, 0.04f, act, 2},
        {"6:59:59", 6 * 3600 + 3599, 0, (s16)0x8000, 100.0f, 0.04f, act, 2},
        {"5:59:59", 6 * 3600 - 1, 0, (s16)0x8000, 100.0f, 0.04f, 0, 0},
        {"7:00", 7 * 3600, 0, (s16)0x8000, 100.0f, 0.04f, 0, 0},
        {"6:30 in the rain", 6 * 3600 + 1800, 1, (s16)0x8000, 100.0f, 0.04f, 0, 0},
        {"6:30, the player just in front", 6 * 3600 + 1800, 0, 0x3000, 100.0f, 0.04f, 0, 0},
        {"6:30, the player just not in front", 6 * 3600 + 1800, 0, 0x3001, 100.0f, 0.04f, act, 2},
        {"6:30, the 5 % missed", 6 * 3600 + 1800, 0, (s16)0x8000, 100.0f, 0.05f, 0, 0},
        {"2:00, the player far", 2 * 3600, 0, 0, 60.0f, 0.04f, act, 5},
        {"3:59:59", 4 * 3600 - 1, 0, 0, 60.0f, 0.04f, act, 5},
        {"3:59:59 in the rain", 4 * 3600 - 1, 1, 0, 60.0f, 0.04f, act, 5},
        {"1:59:59", 2 * 3600 - 1, 0, 0, 60.0f, 0.04f, 0, 0},
        {"4:00", 4 * 3600, 0, 0, 60.0f, 0.04f, 0, 0},
        {"2:30, the player near", 2 * 3600 + 1800, 0, 0, 59.9f, 0.04f, 0, 0},
        {"2:30, the 5 % missed", 2 * 3600 + 1800, 0, 0, 100.0f, 0.05f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common_data.time.now_sec = c.sec;
        common_data.weather = c.weather;
        a->shape_info.rot.y = 0;
        a->player_angle_y = c.player_angle;
        a->player_dist_xz = c.player_dist;
        // 255 marks the running action as finished, which a new decision requires. The request
        // starts at 99, so a result of 0 shows that he decided on nothing special and not that he
        // didn't decide.
        o->npc.action_step = 255;
        o->npc.action = 0;
        o->npc.special_act_proc = nullptr;
        o->npc.request_act = 99;
        {
            scripted_rand::Script draws({c.draw, 0.1f});
            aPOL_think_proc(a, play(), 1);
        }
        EXPECT_EQ(o->npc.request_act, c.request);
        if (c.request == act) {
            ASSERT_NE(o->npc.special_act_proc, nullptr);
            scripted_rand::Script draws({0.1f});  // the first exercise
            // The decision only stores the function and requests action 24. Calling it here starts
            // the action and shows which one was chosen: 2 loops for exercise, 5 for dozing.
            o->npc.special_act_proc(a, play(), 0);
            EXPECT_EQ(o->npc.wait_loops, c.loops);
            EXPECT_EQ(o->npc.condition_flags, 0x100u);
        }
    }
    // Any other facing: he turns back first.
    common_data.time.now_sec = 6 * 3600;
    a->shape_info.rot.y = 0x100;
    o->npc.action_step = 255;
    aPOL_think_proc(a, play(), 1);
    EXPECT_EQ(o->npc.request_act, 3);
    EXPECT_EQ(o->npc.target_angle, 0);
    common_data.weather = 0;
    // Off his post he drifts back, 0.05 a decision on each axis.
    a->world.position.x = a->home.position.x + 1.0f;
    // The z offset of 0.03 is smaller than one step of 0.05, so he lands on his post exactly
    // instead of passing it. On x, 1.0 becomes 0.95.
    a->world.position.z = a->home.position.z - 0.03f;
    o->npc.action_step = 255;
    aPOL_think_proc(a, play(), 1);
    EXPECT_FLOAT_EQ(a->world.position.x, a->home.position.x + 0.95f);
    EXPECT_FLOAT_EQ(a->world.position.z, a->home.position.z);
    EXPECT_EQ(o->npc.request_data.z, (s16)(a->world.position.z + 40.0f)) << "the request looks ahead of him";
    // A decision waits for the running action to end.
    o->npc.action_step = 0;
    o->npc.request_act = 99;
    aPOL_think_proc(a, play(), 1);
    EXPECT_EQ(o->npc.request_act, 99);
}
