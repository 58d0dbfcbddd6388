// The insect room: its construction from the display record, its move and
// draw order, the talk at the six signs, the obstruction test and the lights
// given back when the room is left.
#include "insect_room_rig.h"
#include "player_records/m_house_records_types.h"

#include "player_records/m_museum.h"

#include <gtest/gtest.h>

#include <cstring>
#include "player_records/m_private_types.h"

using insect_room_rig::InsectRoom;

extern Gfx obj_museum4_pp_water_modelT[];

TEST_F(InsectRoom, ProfileAndConstructionOfTheDonatedKinds) {
    EXPECT_EQ(actor_profile_187.id, 187);
    EXPECT_EQ(actor_profile_187.part, ACTOR_PART_BG);
    EXPECT_EQ(actor_profile_187.flags, 0x20000030u);
    EXPECT_EQ(actor_profile_187.bank, 408);
    EXPECT_EQ(actor_profile_187.save, nullptr);

    // Insect 6 built at 3:57:59 takes its dawn window; a nibble beyond 5
    // still counts as shown.
    at_time(14279);
    for (s32 i : {0, 6, 9, 28, 47}) show(i, 1);
    // The second argument is the donor's nibble: 1 to 4 name a player, and larger values mean a
    // player who has been removed.
    show(33, 12);
    build();
    EXPECT_EQ(MI_Control_Actor, room);
    for (s32 i = 0; i < MINSECT_NUM; i++) {
        const Museum_insect* r = insect(i);
        const bool shown = i == 0 || i == 6 || i == 9 || i == 28 || i == 33 || i == 47;
        EXPECT_EQ((r->flags & MINSECT_FLAG_PRESENT) != 0, shown) << "insect " << i;
        // Checked before the skip below, so that it covers the kinds not shown too. Slot 0 is a
        // real light, and a zeroed field would claim it.
        EXPECT_EQ(r->light, -1) << "no record holds a light at the start";
        if (!shown) {
            EXPECT_EQ(r->type, 0);
            EXPECT_EQ(r->scale, 0.0f);
            EXPECT_EQ(r->active_start, 0);
            continue;
        }
        EXPECT_EQ(r->type, i);
        EXPECT_EQ(r->scale, minsect_scale_tbl[i]);
    }
    // The window is 4:00 to 8:00, and each end is moved by up to 120 seconds. The earliest start
    // is therefore 14280, one second after the time the room was built at.
    EXPECT_NEAR(insect(6)->active_start, 14400, 120);
    EXPECT_NEAR(insect(6)->active_end, 28800, 120);
    EXPECT_EQ(insect(28)->active_start, 0) << "always active: no jitter";
    EXPECT_EQ(insect(28)->active_end, 0);
    EXPECT_EQ(insect(28)->mind_flag, 1);
    EXPECT_NEAR(insect(47)->active_start, 19 * 3600, 120);
    // This window runs over midnight, so its start is the larger number. 14279 lies before the end
    // at about 28800, which makes the insect active although the start is still far ahead.
    EXPECT_EQ(insect(47)->mind_flag, 1) << "3:57 lies in 19:00-8:00";
    EXPECT_EQ(insect(0)->mind_flag, 0);

    // Kinds without a behaviour in the program are left alone and drawn
    // with nothing; the room's water is drawn all the same.
    frames(3);
    EXPECT_EQ(room->actor.world.position.y, 4000.0f);
    draw();
    EXPECT_EQ(calls_of(translucent(), obj_museum4_pp_water_modelT), 1);
}

TEST_F(InsectRoom, EveryKindHasOneRowAndEverySignedInsectOneSign) {
    // Counting entries finds an insect that is missing from the signs as well as one listed twice.
    // Number 28 is the only one that belongs to no sign.
    s32 listed[MINSECT_NUM] = {};
    for (s32 s = 0; s < MINSECT_SIGN_NUM; s++) {
        // A sign with more insects than this could overfill the room's talk list when all of them
        // are shown.
        EXPECT_LE(minsect_group_max_num[s], MINSECT_TALK_MAX);
        for (s32 k = 0; k < minsect_group_max_num[s]; k++) listed[minsect_group_insect_name[s][k]]++;
    }
    for (s32 i = 0; i < MINSECT_NUM; i++) EXPECT_EQ(listed[i], i == 28 ? 0 : 1) << "insect " << i;
    // A row has all three functions or none.
    for (s32 i = 0; i < MINSECT_NUM; i++) {
        const Museum_insect_proc& p = minsect_proc_tbl[i];
        // Each comparison adds 0 or 1, so a sum of 1 or 2 is a half-filled row, which would leave
        // a shown insect without one of its steps.
        const s32 n = (p.ct != nullptr) + (p.mv != nullptr) + (p.dw != nullptr);
        EXPECT_TRUE(n == 0 || n == 3) << "insect " << i;
    }
    // 57600 is 16:00 and 28800 is 8:00. A start later than the end marks a window that runs over
    // midnight.
    EXPECT_EQ(minsect_init_tbl[15].active_start, 57600);
    EXPECT_EQ(minsect_init_tbl[15].active_end, 28800);
    EXPECT_EQ(minsect_init_tbl[43].active_start, 82800);
    EXPECT_EQ(minsect_shadow_scale_tbl[47], 2.0f);
    EXPECT_EQ(minsect_scale_tbl[34], 0.007f);
}

TEST_F(InsectRoom, NoInsectDonatedShowsOnlyTheWaterAndEverySignSaysNone) {
    build();
    for (s32 s = 0; s < MINSECT_SIGN_NUM; s++) {
        Museum_Insect_Set_MsgInsectInfo(room, s);
        EXPECT_EQ(room->talk_count, 0);
    }
    // With an empty list there is no entry to read, so the answer is the message for "none".
    EXPECT_EQ(Museum_Insect_GetMsgNo(room), 12193);
    draw();
    EXPECT_EQ(calls_of(translucent(), obj_museum4_pp_water_modelT), 1);
    EXPECT_TRUE(shadow().empty());
}

// ---- the signs -------------------------------------------------------------------------------

TEST_F(InsectRoom, SignReachAndFacing) {
    build();
    // Reach is a square around the sign, with each offset strictly below 20, so 19.9 on both axes
    // passes although the straight distance is about 28. The player must face 0x8000 to within
    // less than 0x3000, or 67.5 degrees.
    const struct {
        f32 dx, dz;
        s32 facing;
        s32 ok;
    } cases[] = {
        {0, 0, 0x8000, 1},           {19.9f, -19.9f, 0x8000, 1}, {20, 0, 0x8000, 0},      {-20, 0, 0x8000, 0},
        {0, 20, 0x8000, 0},          {0, -20, 0x8000, 0},        {0, 0, 0x8000 + 0x2FFF, 1}, {0, 0, 0x8000 - 0x2FFF, 1},
        {0, 0, 0x8000 + 0x3000, 0},  {0, 0, 0x8000 - 0x3000, 0}, {0, 0, 0, 0},
    };
    for (s32 sign = 0; sign < MINSECT_SIGN_NUM; sign++) {
        for (const auto& c : cases) {
            // Facings such as 0x8000 + 0x2FFF do not fit in s16, so the table keeps them as s32
            // and the cast wraps them into the game's angle.
            place_player(minsect_kanban_pos[sign].x + c.dx, minsect_kanban_pos[sign].z + c.dz, static_cast<s16>(c.facing));
            EXPECT_EQ(Museum_Insect_Check_Talk(play(), sign), c.ok)
                << "sign " << sign << " " << c.dx << " " << c.dz << " " << c.facing;
        }
    }
}

TEST_F(InsectRoom, MessagesByDonorAndPlaceInTheList) {
    // Donor nibbles count from 1, so the player at index 2 is the one shown as donor 3. The name
    // is exactly six characters long and has no terminator.
    std::memcpy(Save_Get(private_info)[2].personal_id.player_name, "Tamsin", 6);
    build();
    // Sign 3 lists 0, 25, 1, 26, 2, 27, 41 in that order.
    const struct {
        s32 state25, state2;
        s32 first, last;
    } cases[] = {{3, 3, 12194, 12191}, {5, 5, 12195, 12192}, {3, 5, 12194, 12192}, {9, 3, 12195, 12191},
                 {15, 6, 12195, 12192}};
    for (const auto& c : cases) {
        // The cases share one record, so it is cleared to keep an earlier donation out of the next
        // list.
        std::memset(&Save_Get(museum_display), 0, sizeof(Museum_display));
        show(25, c.state25);
        show(2, c.state2);
        // Signs count from 0 here, so 2 is the third sign. The call skips the kinds not shown,
        // which leaves two entries out of seven.
        Museum_Insect_Set_MsgInsectInfo(room, 2);
        ASSERT_EQ(room->talk_count, 2);
        EXPECT_EQ(room->talk_list[0].insect, 25) << "in the sign's order";
        EXPECT_EQ(room->talk_list[1].insect, 2);
        EXPECT_LE(room->talk_list[0].donor, 5) << "a card's nibble beyond 5 reads as a removed player";
        // Filled with a marker to show whether the next call writes a name. It does so only for a
        // donor who still has a record. A removed one gets 12195 in place of 12194, and the text
        // stays as it was.
        std::memset(win()->free_str[0].str, 'x', 6);
        EXPECT_EQ(Museum_Insect_GetMsgNo(room), c.first);
        EXPECT_EQ(std::memcmp(win()->free_str[0].str, c.state25 == 3 ? "Tamsin" : "xxxxxx", 6), 0);
        // The last entry has its own closing messages: 12191 with a named donor and 12192 with a
        // removed one.
        room->talk_index = 1;
        EXPECT_EQ(Museum_Insect_GetMsgNo(room), c.last);
        // Past the list's end nothing is read.
        room->talk_index = 2;
        EXPECT_EQ(Museum_Insect_GetMsgNo(room), 12193);
    }
    // A group of nine fills the list without passing it.
    for (s32 i : {15, 16, 18, 17, 9, 10, 11, 12, 36}) show(i, 1);
    Museum_Insect_Set_MsgInsectInfo(room, 5);
    EXPECT_EQ(room->talk_count, 9);
    EXPECT_EQ(room->talk_list[8].insect, 36);
    // The sign lists 18 before 17, so entry 3 being 17 shows that the list keeps the sign's order
    // and is not sorted by number.
    EXPECT_EQ(room->talk_list[3].insect, 17);
}

TEST_F(InsectRoom, ATalkRunsThroughTheSignsListAndEndsAtItsEnd) {
    for (s32 i : {20, 31, 6}) show(i, 2);
    show(7, 5);
    build();
    place_player(minsect_kanban_pos[1].x, minsect_kanban_pos[1].z + 5, static_cast<s16>(0x8000));
    press_talk();
    ASSERT_TRUE(mDemo_Check(8, &room->actor));
    // Stops the test here if the list is wrong, since everything below counts on four entries.
    ASSERT_EQ(room->talk_count, 4);
    EXPECT_EQ(room->talk_index, 1) << "the first message was set up";
    // Holds only the follow-up messages. The one for 20 was already set up when the talk opened,
    // so three choices bring the other three.
    std::vector<s32> said;
    at_continue(-1);
    Museum_Insect_Talk_process(room, play());
    EXPECT_EQ(win()->continue_msg_num, -1) << "no choice yet";
    for (s32 k = 0; k < 3; k++) {
        at_continue(0);
        Museum_Insect_Talk_process(room, play());
        said.push_back(win()->continue_msg_num);
        EXPECT_EQ(win()->lock_continue, 0);
        // While the answer closes the same stop is not read again.
        Museum_Insect_Talk_process(room, play());
    }
    // 20 by player 2, 7 by a removed player, 31, then 6 last.
    EXPECT_EQ(said, (std::vector<s32>{12195, 12194, 12191}));
    EXPECT_EQ(room->talk_index, 4);
    // Choosing to go on with talk_index equal to talk_count finds nothing left, so the window is
    // told to close and the index does not move past the end.
    at_continue(0);
    Museum_Insect_Talk_process(room, play());
    EXPECT_EQ(win()->continue_msg_num, -1);
    EXPECT_EQ(win()->cancel_normal_continue, 1) << "the talk ends at the list's end";
    EXPECT_EQ(room->talk_index, 4);
    // The player is turned toward the sign.
    EXPECT_EQ(player_actor()->force_flags & 0x20, 0x20);
    // The turn target is 0x8000, so 0x2000 is left from here. Each call covers three tenths of the
    // rest, 2457 units, so the player eases round and does not snap.
    player->shape_info.rot.y = 0x6000;
    Museum_Insect_Talk_process(room, play());
    EXPECT_EQ(player_actor()->force_angle[1], static_cast<s16>(0x6000 + static_cast<s32>(0x2000 * 0.3f)));
}

TEST_F(InsectRoom, OneShownInsectAnswersAtOnceAndAnotherChoiceEnds) {
    show(33, 1);
    show(13, 1);
    build();
    place_player(minsect_kanban_pos[4].x, minsect_kanban_pos[4].z, static_cast<s16>(0x8000));
    press_talk();
    ASSERT_TRUE(mDemo_Check(8, &room->actor));
    EXPECT_EQ(room->talk_count, 2);
    // Choice 0 goes on and any other ends the talk. The second insect is still waiting in the
    // list, but talk_index stays at 1 and it is not told.
    at_continue(1);
    Museum_Insect_Talk_process(room, play());
    EXPECT_EQ(win()->cancel_normal_continue, 1);
    EXPECT_EQ(room->talk_index, 1);
}

TEST_F(InsectRoom, NoTalkWithoutThePressFacingAwayOrOutOfReach) {
    show(35, 1);
    build();
    // Stands right at the sign but faces 0, the opposite way, so facing alone must refuse the
    // talk.
    place_player(minsect_kanban_pos[0].x, minsect_kanban_pos[0].z, 0);
    press_talk();
    EXPECT_FALSE(mDemo_Check(8, &room->actor));
    // Exactly 20 away is already out of reach, and the facing is right this time, so only the
    // distance refuses.
    place_player(minsect_kanban_pos[0].x + 20.0f, minsect_kanban_pos[0].z, static_cast<s16>(0x8000));
    press_talk();
    EXPECT_FALSE(mDemo_Check(8, &room->actor));
    place_player(minsect_kanban_pos[0].x, minsect_kanban_pos[0].z, static_cast<s16>(0x8000));
    Museum_Insect_Talk_process(room, play());
    // Without this frame a wrongly made request would still be pending, and the check would pass
    // for the wrong reason.
    mDemo_frame(play());
    EXPECT_FALSE(mDemo_Check(8, &room->actor)) << "no press";
}

// ---- the room's front ---------------------------------------------------------------------------

TEST_F(InsectRoom, ObstructionFadesOnlyNearTheFrontInTheItemOrTurnedCamera) {
    build();
    // The result is 0 only with z below 120 and either the item camera or one of the state bits
    // 0x80 and 0x800. State 4096 has neither bit, so the first two cases rest on the mode alone.
    // 0x40 and 0x01 show that other bits do not count.
    const struct {
        f32 z;
        s32 mode, state;
        s32 expect;
    } cases[] = {
        {119.9f, CAMERA2_MODE_ITEM, 4096, 0}, {120.0f, CAMERA2_MODE_ITEM, 4096, 1}, {50, 0, 0x80, 0},
        {50, 0, 0x800, 0},                    {50, 0, 0x40, 1},                     {50, 0, 0x880, 0},
        {50, 0, 0x01, 1},                     {120.0f, 0, 0x80, 1},                 {-10, 0, 0, 1},
    };
    for (const auto& c : cases) {
        place_player(200, c.z, 0);
        play()->camera.main_index = c.mode;
        play()->camera.normal_state = c.state;
        EXPECT_EQ(Museum_Insect_obstruct_draw(play()), c.expect) << c.z << " " << c.mode << " " << c.state;
    }
    // No play at all gives 1, the same answer as for a camera that needs no fading.
    EXPECT_EQ(Museum_Insect_obstruct_draw(nullptr), 1);
}

TEST_F(InsectRoom, LeavingGivesBackTheLightsItsRecordsHold) {
    build();
    const xyz_t at{100, 50, 100};
    // Fills the records by hand, so the test does not depend on how or when the fireflies take
    // their lights.
    for (s32 k = 0; k < 4; k++) room->genji_light[k].light = mEnv_ReservePointLight(play(), &at, 255, 255, 0, 50);
    EXPECT_EQ(free_lights(), 0);
    Museum_Insect_Actor_dt(&room->actor, play());
    EXPECT_EQ(free_lights(), 4);
    // Back to -1, so no record still names a slot that the next room may be using.
    for (s32 k = 0; k < 4; k++) EXPECT_EQ(room->genji_light[k].light, -1);
    // The next room reserves slot 0 again.
    EXPECT_EQ(mEnv_ReservePointLight(play(), &at, 0, 0, 0, 10), 0);
    EXPECT_EQ(MI_Control_Actor, nullptr);
}

TEST_F(InsectRoom, AFullRoomRunsThroughTheDayWithEveryInsectANumber) {
    show_all(1);
    // One minute before 8:00. The first pass of the loop then moves the clock to 8:00:30, so the
    // kinds see their hours change right after they are built.
    at_time(7 * 3600 + 59 * 60);
    build();
    const s32 flyers[] = {0, 1, 2, 3, 40, 9, 10, 11, 12};
    for (s32 f = 0; f < 10000; f++) {
        // An hour of the day every thousand frames, across the kinds' windows.
        if (f % 1000 == 0) at_time((8 + f / 1000) * 3600 + 30);
        if (f % 500 == 0) {
            // Moves the player over six x and four z positions, from (100, 150) up to 500 in x and
            // 510 in z. The cast lets the growing angle wrap, so the facing changes too.
            place_player(100.0f + (f / 500 % 6) * 80.0f, 150.0f + (f / 500 % 4) * 120.0f, static_cast<s16>(f * 97));
            // Runs on every third stop and stands still on the others, so insects that react to
            // speed meet both.
            player_speed((f / 500) % 3 == 0 ? 3.0f : 0.0f);
        }
        frame();
        // Drawn only now and then to keep the run short, but often enough to meet many states of
        // every kind.
        if (f % 50 == 0) draw();
        ASSERT_TRUE(all_finite()) << "frame " << f;
        for (s32 i : flyers) {
            const Museum_insect* r = insect(i);
            // The flying kinds must stay inside the room, with x from 10 to 550 including the ends
            // and y strictly between 30 and 200. Checking on every frame names the first one that
            // breaks out.
            ASSERT_GE(r->position.x, 10.0f) << i << " frame " << f;
            ASSERT_LE(r->position.x, 550.0f) << i << " frame " << f;
            ASSERT_LT(r->position.y, 200.0f) << i << " frame " << f;
            ASSERT_GT(r->position.y, 30.0f) << i << " frame " << f;
        }
    }
}
