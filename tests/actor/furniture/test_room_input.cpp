// The A button and the stick at a piece: grabbing, the hold's arrival, the
// tap that switches, opens or plays a piece, when the room does not listen,
// visitors, and the message the open and music demos lead to.
#include "room_hands_fixture.h"

#include <string>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace room_test;

namespace {

class RoomInput : public RoomHands {
protected:
    // A piece at (5, 5) and the player at its front (+z) face, facing it.
    Actor* at_front(u16 index) {
        put(index, 5, 5);
        make_room();
        return player(220.0f, 260.0f, (s16)0x8000);
    }
    // Releases A and runs only the room's input, so that what it asked of
    // the message machine is still there to see.
    void tap_now() {
        lift_a();
        for (s32 i = 0; i < l_aMR_work.len; i++)
            if (used(i)) rec(i)->move_bg_work.side_count = 1;
        aMR_RewriteFactorInfo(play());
        aMR_MngFtrContactAction(room_actor_, play());
    }
    // Presses A, holds it for `held` more frames, releases it.
    void tap_for(s32 held) {
        press_a();
        hands_frame();
        for (s32 f = 0; f < held; f++) hands_frame();
        lift_a();
        hands_frame();
    }
};

}  // namespace

TEST_F(RoomInput, APressAsksToHoldAndExactArrivalMakesItHolding) {
    put(ONE, 5, 5);
    make_room();
    Actor* p = player(226.0f, 180.0f, 0);
    press_a();
    hands_frame();
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].kind, 'h');
    EXPECT_EQ(asked()[0].a, 0) << "slot";
    EXPECT_EQ(asked()[0].b, 2) << "the player faces +z: direction index 2";
    EXPECT_EQ(asked()[0].pos.x, 220.0f);
    EXPECT_EQ(asked()[0].pos.z, 180.0f);
    EXPECT_EQ(room_actor_->player_action, 1);
    p->world.position.x = 220.01f;
    hands_frame();
    EXPECT_EQ(room_actor_->player_action, 1) << "only an exact arrival holds";
    p->world.position.x = 220.0f;
    hands_frame();
    EXPECT_EQ(room_actor_->player_action, 6);
    EXPECT_EQ(asked().size(), 1u) << "one request per press";
}

TEST_F(RoomInput, ABusyPlayerOrAPieceComingOrGoingGetsNoHold) {
    for (const s32 state : {-1, 12, 13, 14, 15}) {
        SCOPED_TRACE(state);
        TearDown();
        SetUp();
        put(ONE, 5, 5);
        make_room();
        player(220.0f, 180.0f, 0);
        if (state == -1)
            busy_priority() = 10;
        else
            rec(0)->state = (s16)state;
        press_a();
        hands_frame();
        EXPECT_EQ(room_actor_->player_action, 0);
        if (state != -1) { EXPECT_TRUE(asked().empty()); }
    }
}

TEST_F(RoomInput, ATapIsAReleaseWithinFourteenFrames) {
    for (const s32 held : {0, 12, 13, 14, 20}) {
        SCOPED_TRACE(held);
        TearDown();
        SetUp();
        at_front(ONE);
        const u8 before = rec(0)->switch_on;
        tap_for(held);
        EXPECT_EQ(rec(0)->switch_on != before, held <= 13);
        EXPECT_EQ(room_actor_->player_action, 0);
        EXPECT_EQ(room_actor_->pull_timer, 0);
    }
}

TEST_F(RoomInput, EachKindAnswersItsTap) {
    struct Case {
        u16 index;
        bool back;  // tapped from the back face
        bool toggled;
        s16 msg_next;
        s32 sound;  // -1 none
        s16 action_after;
        s16 demo_flag;
    } cases[] = {
        {ONE, false, true, 0, -1, 0, 0},
        {ONE, true, true, 0, -1, 0, 0},
        {RADIO, false, true, 0, 22, 0, 0},
        {RADIO, true, false, 0, -1, 0, 0},
        {MINI, false, true, 0, 22, 0, 0},
        {1200, false, true, 54, -1, 6, 0},
        {1057, false, true, 52, 358, 6, 0},
        {1061, false, true, 53, -1, 6, 0},
        {1030, false, true, 0, -1, 0, 0},
        {1030, true, false, 0, -1, 0, 0},
        {130, false, true, 0, -1, 6, 0},
        {131, false, false, 1, -1, 8, 1},
        {131, true, false, 0, -1, 0, 0},
        {DRAWER, false, false, 1, -1, 8, 1},
        {MUSIC, false, false, 23, -1, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << (c.back ? " back" : " front"));
        TearDown();
        SetUp();
        set_row(1200, 4);
        set_row(1057, 4);
        set_row(1061, 4);
        set_row(1030, 4);
        set_row(130, 4, aMR_FLAG_CONSOLE);
        set_row(131, 4, aMR_FLAG_CABINET);
        aMR_RefreshProfiles(-1);
        put(c.index, 5, 5);
        make_room();
        Actor* p = c.back ? player(220.0f, 180.0f, 0) : player(220.0f, 260.0f, (s16)0x8000);
        grab(p);
        const u8 before = rec(0)->switch_on;
        sounds().clear();
        tap_now();
        EXPECT_EQ(rec(0)->switch_on != before, c.toggled);
        EXPECT_EQ(room_actor_->msg_next, c.msg_next);
        EXPECT_EQ(room_actor_->player_action, c.action_after);
        EXPECT_EQ(room_actor_->demo_flag, c.demo_flag);
        if (c.demo_flag) { EXPECT_EQ(room_actor_->demo_ftr, 0); }
        if (c.sound >= 0) {
            ASSERT_FALSE(sounds().empty());
            EXPECT_EQ(sounds().back().num, c.sound);
        } else {
            EXPECT_TRUE(sounds().empty());
        }
    }
}

TEST_F(RoomInput, ADrawerPairOpensOnlyWithBothUnitsInFrontFree) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        TearDown();
        SetUp();
        set_row(132, 3, aMR_FLAG_DRAWER);
        aMR_RefreshProfiles(-1);
        put(132, 5, 5);  // covers (5, 5) and (6, 5); its front is +z
        if (blocked) put(ONE, 6, 6);
        make_room();
        Actor* p = player(230.0f, 260.0f, (s16)0x8000);
        grab(p);
        tap_now();
        EXPECT_EQ(room_actor_->demo_flag, blocked ? 0 : 1);
        EXPECT_EQ(room_actor_->open_request, 0);
    }
}

TEST_F(RoomInput, TheRoomDoesNotListenWhileBusyElsewhere) {
    struct Case {
        const char* what;
        s32 scene;
        s16 msg_now;
        s32 emu_request;
        s16 demo_flag;
    } cases[] = {
        {"museum room", 36, 0, 0, 0},
        {"a message", 22, 3, 0, 0},
        {"an 8-bit start", 22, 0, 1, 0},
        {"a demo", 22, 0, 0, 1},
        {"listening", 22, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        put(ONE, 5, 5);
        make_room();
        common_data.save.save.scene_no = c.scene;
        player(220.0f, 180.0f, 0);
        room_actor_->emu_request = c.emu_request;
        room_actor_->demo_flag = c.demo_flag;
        room_actor_->msg_now = c.msg_now;
        press_a();
        for (s32 i = 0; i < l_aMR_work.len; i++)
            if (used(i)) rec(i)->move_bg_work.side_count = 1;
        My_Room_Actor_move(&room_actor_->actor, play());
        // The message machine stand-in ends the state; what counts is this frame.
        EXPECT_EQ(asked().size(), std::string(c.what) == "listening" ? 1u : 0u);
        EXPECT_EQ(room_actor_->contact[0].found, 1) << "the contact search always runs";
    }
}

TEST_F(RoomInput, AVisitorGrabsAndTapsButNeverMovesAPiece) {
    put(ONE, 5, 5);
    make_room();
    common_data.field_type = 3;
    Actor* p = player(220.0f, 180.0f, 0);
    grab(p);
    stick(0.0f, 1.0f);
    for (s32 f = 0; f < 30; f++) hands_frame();
    EXPECT_EQ(room_actor_->player_action, 8) << "ready, but the placers do not run";
    EXPECT_EQ(rec(0)->state, 0);
    EXPECT_EQ(rec(0)->position.z, 220.0f);
    stick(1.0f, 0.0f);
    for (s32 f = 0; f < 5; f++) hands_frame();
    EXPECT_EQ(rec(0)->state, 0) << "no turn";
    stick(0.0f, 0.0f);
    lift_a();
    hands_frame();
    press_a();
    hands_frame();
    const u8 before = rec(0)->switch_on;
    lift_a();
    hands_frame();
    EXPECT_NE(rec(0)->switch_on, before);
}

TEST_F(RoomInput, AVisitorsTapStartsTheSongOrShowsTheMusicDemo) {
    for (const bool song : {true, false}) {
        SCOPED_TRACE(song);
        TearDown();
        SetUp();
        put(MUSIC, 5, 5);
        make_room();
        common_data.field_type = 3;
        rec(0)->items[0] = song ? 0x2A05 : 0;
        rec(0)->switch_on = 0;
        Actor* p = player(220.0f, 260.0f, (s16)0x8000);
        grab(p);
        tap_now();
        if (song) {
            EXPECT_EQ(rec(0)->switch_on, 1);
            EXPECT_EQ(room_actor_->bgm_request, 0x2A05 - 0x2930);
            EXPECT_EQ(room_actor_->bgm_wait, 30);
            EXPECT_EQ(room_actor_->demo_flag, 0);
        } else {
            EXPECT_EQ(room_actor_->demo_flag, 1);
            EXPECT_EQ(room_actor_->msg_next, 23);
        }
    }
}

TEST_F(RoomInput, ADiaryOnATableOpensTheCalendarOnlyInThePlayersRooms) {
    Personal_id& owner = common_data.save.save.homes[0].personal_id;
    Personal_id kept[4];
    for (s32 p = 0; p < 4; p++) kept[p] = common_data.save.save.private_info[p].personal_id;
    // Whole ids of their own: a blank name (as a cleared record has) never
    // matches, so the house would have no keeper.
    for (s32 p = 0; p < 4; p++) {
        Personal_id& id = common_data.save.save.private_info[p].personal_id;
        std::memcpy(id.player_name, "PLAYR ", 6);
        id.player_name[5] = (u8)('A' + p);
        std::memcpy(id.land_name, "Ivra  ", 6);
        id.land_id = 0x3001;
        id.player_id = (u16)(0x100 + p);
    }
    owner = common_data.save.save.private_info[1].personal_id;
    common_data.now_private = &common_data.save.save.private_info[0];  // the calendar needs a player
    for (const s32 scene : {22, 6}) {
        SCOPED_TRACE(scene);
        common_data.save.save.scene_no = scene;
        put(TABLE, 5, 5);
        cell(1, 5, 5) = 0x2B03;
        make_room();
        common_data.save.save.scene_no = scene;
        play()->submenu.menu_kind = 0;
        player(225.0f, 180.0f, 0);
        const u8 before = rec(0)->switch_on;
        press_a();
        hands_frame();
        lift_a();
        hands_frame();
        EXPECT_EQ(rec(0)->switch_on, before) << "the table itself is not switched";
        if (scene == 22) {
            EXPECT_EQ(play()->submenu.menu_kind, 28);
            EXPECT_EQ(play()->submenu.param2, 1);
        } else {
            EXPECT_NE(play()->submenu.menu_kind, 28);
        }
        destroy_room();
    }
    // The other tests' houses belong to the players they had.
    for (s32 p = 0; p < 4; p++) common_data.save.save.private_info[p].personal_id = kept[p];
    common_data.now_private = nullptr;
}

TEST_F(RoomInput, TheDemosMessageFollowsWhatThePieceHolds) {
    struct Case {
        u16 index;
        s16 msg_now;
        s32 kept;
        bool own;
        s32 scene;
        u8 on;
        s16 next;
    } cases[] = {
        {DRAWER, 1, 0, true, 22, 0, 2},   {DRAWER, 1, 0, false, 22, 0, 9},  {DRAWER, 1, 1, true, 22, 0, 3},
        {DRAWER, 1, 2, true, 22, 0, 4},   {DRAWER, 1, 3, true, 22, 0, 5},   {DRAWER, 1, 1, false, 22, 0, 10},
        {DRAWER, 1, 2, false, 22, 0, 11}, {DRAWER, 1, 3, false, 22, 0, 12}, {DRAWER, 1, 2, true, 6, 0, 9},
        {MUSIC, 23, 0, true, 22, 0, 24},  {MUSIC, 23, 0, false, 22, 0, 27}, {MUSIC, 23, 1, true, 22, 1, 25},
        {MUSIC, 23, 1, true, 22, 0, 26},  {MUSIC, 23, 1, false, 22, 1, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " kept " << c.kept << (c.own ? " owner" : " visitor")
                                        << " scene " << c.scene);
        TearDown();
        SetUp();
        put(c.index, 5, 5);
        make_room();
        common_data.field_type = c.own ? 1 : 3;
        common_data.save.save.scene_no = c.scene;
        Ftr_record* r = rec(0);
        for (s32 k = 0; k < 3; k++) r->items[k] = k < c.kept ? (u16)(c.index == MUSIC ? 0x2A00 : 0x2201 + k) : 0;
        r->switch_on = c.on;
        room_actor_->demo_flag = 1;
        room_actor_->demo_ftr = 0;
        room_actor_->demo_frames = 0;
        room_actor_->msg_now = c.msg_now;
        aMR_SetFtrDemoMsg(room_actor_, play());
        EXPECT_EQ(room_actor_->demo_frames, 1);
        EXPECT_EQ(room_actor_->msg_next, c.next);
    }
}

TEST_F(RoomInput, ARefusedPutInGoesBackToThePockets) {
    put(TABLE, 5, 5);
    put(DRAWER, 5, 5, 0, 1);  // a drawer on the table: two items at most
    put(DRAWER, 7, 7);
    make_room();
    Private_info priv{};
    common_data.now_private = &priv;
    priv.pockets[0] = 0x2201;
    Ftr_record* top = nullptr;
    Ftr_record* floor = nullptr;
    for (s32 i = 0; i < l_aMR_work.len; i++) {
        if (!used(i) || rec(i)->name != DRAWER) continue;
        (rec(i)->layer == 1 ? top : floor) = rec(i);
    }
    ASSERT_NE(top, nullptr);
    ASSERT_NE(floor, nullptr);
    struct Case {
        Ftr_record* piece;
        s32 kept_before;
        s32 went_in;
    } cases[] = {{floor, 2, 1}, {floor, 3, 0}, {top, 1, 1}, {top, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.piece == top ? "top" : "floor") << " holding " << c.kept_before);
        for (s32 k = 0; k < 3; k++) c.piece->items[k] = k < c.kept_before ? (u16)(0x2210 + k) : 0;
        for (s32 k = 1; k < 15; k++) priv.pockets[k] = 0;
        EXPECT_EQ(aMR_ItemPutInFurnitureOrReturn(c.piece, 0x2305), c.went_in);
        s32 back = 0;
        for (u16 it : priv.pockets) back += it == 0x2305 ? 1 : 0;
        s32 inside = 0;
        for (u16 it : c.piece->items) inside += it == 0x2305 ? 1 : 0;
        EXPECT_EQ(back, 1 - c.went_in);
        EXPECT_EQ(inside, c.went_in);
        EXPECT_EQ(priv.pockets[0], 0x2201);
    }
    common_data.now_private = nullptr;
}

TEST_F(RoomInput, ATapTriesThePieceOnTopFirst) {
    put(TABLE, 5, 5);
    put(RADIO, 5, 5, 0, 1);
    make_room();
    s32 radio = -1, table = -1;
    for (s32 i = 0; i < l_aMR_work.len; i++) {
        if (!used(i)) continue;
        (rec(i)->name == RADIO ? radio : table) = i;
    }
    ASSERT_GE(radio, 0);
    ASSERT_GE(table, 0);
    Actor* p = player(220.0f, 260.0f, (s16)0x8000);
    grab(p);
    const u8 radio_before = rec(radio)->switch_on, table_before = rec(table)->switch_on;
    tap_now();
    EXPECT_NE(rec(radio)->switch_on, radio_before);
    EXPECT_EQ(rec(table)->switch_on, table_before);
}

TEST_F(RoomInput, SwitchingLightsWobbletsAndMusicPlayers) {
    put(MINI, 5, 5);
    put(WOBBLET, 7, 7);
    put(MUSIC, 9, 9);
    put(MUSIC, 11, 11);
    make_room();
    Ftr_record* mini = rec(0);
    Ftr_record* wob = rec(1);
    Ftr_record* md = rec(2);
    Ftr_record* md2 = rec(3);
    // The miniature's light: 22 on, 23 off.
    Actor* p = player(220.0f, 260.0f, (s16)0x8000);
    for (const u8 now_on : {1, 0}) {
        SCOPED_TRACE(now_on);
        sounds().clear();
        grab(p);
        tap_now();
        EXPECT_EQ(mini->switch_on, now_on);
        ASSERT_FALSE(sounds().empty());
        EXPECT_EQ(sounds().back().num, now_on ? 22 : 23);
        hands_frame();
    }
    // A Wobblet joins and leaves the singing table.
    EXPECT_EQ(aMR_FtrIdx2ChangeFtrSwitch(room_actor_, 1), 1);
    EXPECT_EQ(wob->switch_on, 1);
    EXPECT_EQ(room_actor_->wobblet_on[0], 1);
    EXPECT_EQ(aMR_FtrIdx2ChangeFtrSwitch(room_actor_, 1), 1);
    EXPECT_EQ(wob->switch_on, 0);
    EXPECT_EQ(room_actor_->wobblet_on[0], -1);
    // A music player without a song does nothing; with one it plays alone.
    md->items[0] = 0;
    EXPECT_EQ(aMR_FtrIdx2ChangeFtrSwitch(room_actor_, 2), 0);
    md->items[0] = 0x2A46;
    md2->items[0] = 0x2A01;
    md2->switch_on = 1;
    sounds().clear();
    EXPECT_EQ(aMR_FtrIdx2ChangeFtrSwitch(room_actor_, 2), 1);
    EXPECT_EQ(md->switch_on, 1);
    EXPECT_EQ(md2->switch_on, 0);
    EXPECT_EQ(room_actor_->bgm_request, 0x2A46 - 0x2926);
    EXPECT_EQ(sounds().back().num, 22);
    EXPECT_EQ(aMR_FtrIdx2ChangeFtrSwitch(room_actor_, 2), 1);
    EXPECT_EQ(md->switch_on, 0);
    EXPECT_EQ(room_actor_->bgm_request, -1) << "the room's own music again";
    EXPECT_EQ(room_actor_->bgm_request_ftr, md);
    EXPECT_EQ(sounds().back().num, 23);
}
