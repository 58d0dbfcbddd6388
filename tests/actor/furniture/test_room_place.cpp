// Putting furniture down and picking it up: the breed judge, the writing of
// a piece to its layer, the pick-up search and judge and the take-out.
#include "submenu/m_music_ovl.h"
#include "room_fixture.h"
#include "player_records/m_private.h"
#include "message/m_msg.h"

#include <cstring>
#include "player_records/m_private_types.h"

using namespace room_test;

namespace {

// Gives each test an empty-pocketed player and rows for indices 980 and 835, the two pieces whose
// direction is turned from the usual one. The player record lives in the fixture while the game
// code reaches it through common_data.now_private, so that pointer is valid only between SetUp and
// TearDown.
class RoomPlace : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        std::memset(&priv_, 0, sizeof(priv_));
        common_data.now_private = &priv_;
        set_row(980, 4);
        set_row(835, 4);
        // Runs after both set_row calls, so that the refreshed profiles take in the new rows.
        aMR_RefreshProfiles(-1);
    }
    void TearDown() override {
        RoomFixture::TearDown();
        common_data.now_private = nullptr;  // priv_ goes with this test
    }
    // The defaults are values the tests never expect from a written field, which shows whether the
    // judge filled it in. A refusal that expects d to be 0, for example, fails if d is still
    // 0xFFFF.
    struct Judge {
        s32 result = 0, x = -1, z = -1, square = -1, on_base = -1;
        u16 d = 0xFFFF;
    };
    // A result of 0 or more is the slot the new piece would get; the negative results -1, -2 and
    // -3 are different refusals.
    Judge judge(u16 index) {
        Judge j;
        j.result = aMR_JudgeBreedNewFurniture(play(), index, &j.x, &j.z, &j.d, &j.square, &j.on_base);
        return j;
    }
    Private_info priv_;
};

}  // namespace

// Both refusals give -3: a valid piece while field_type is 3, and index 200 even with field_type
// 1. The last call shows that the same player and room do accept ONE, into slot 0.
TEST_F(RoomPlace, OnlyTheOwnerPutsDownValidFurniture) {
    player(220.0f, 220.0f, 0);
    make_room();
    common_data.field_type = 3;
    Judge j = judge(ONE);
    EXPECT_EQ(j.result, -3);
    // A refused call still writes its outputs: d and on_base leave their defaults for 0.
    EXPECT_EQ(j.d, 0);
    EXPECT_EQ(j.on_base, 0);
    common_data.field_type = 1;
    EXPECT_EQ(judge(200).result, -3);
    EXPECT_EQ(judge(ONE).result, 0);
}

// The b in the notes is the facing plus 0x7FFF, wrapped to 16 bits, and d is its quarter turn. The
// quarters are centred on the axes, so the change from 1 to 2 falls between 0x6000 and 0x6001:
// facing 0xE001 gives 0xE001 + 0x7FFF = 0x6000, still 1. The target unit is chosen separately, and
// both of those diagonal facings look at (4, 6).
TEST_F(RoomPlace, DirectionFromThePlayersFacing) {
    player(220.0f, 220.0f, 0);
    make_room();
    Actor* p = get_player_actor_withoutCheck(play());
    struct Case {
        s16 facing;
        u16 index;
        u16 d;
        s32 x, z;
    };
    // The last three rows add a turn of the piece's own. At facing 0 the usual d is 2; 980 gets 3,
    // one quarter more, and 835 gets 0, two more. At facing 0x4000, 835 wraps round: (3 + 2) & 3 =
    // 1.
    const Case cases[] = {
        {0, ONE, 2, 5, 6},            // b = 0x7FFF
        {0x4000, ONE, 3, 6, 5},       // b = 0xBFFF
        {(s16)0x8000, ONE, 0, 5, 4},  // b = 0xFFFF
        {(s16)0xC000, ONE, 1, 4, 5},  // b = 0x3FFF
        {(s16)0xE001, ONE, 1, 4, 6},  // b = 0x6000: still 1
        {(s16)0xE002, ONE, 2, 4, 6},  // b = 0x6001
        {0, 980, 3, 5, 6},
        {0, 835, 0, 5, 6},
        {0x4000, 835, 1, 6, 5},
    };
    for (const Case& c : cases) {
        p->shape_info.rot.y = c.facing;
        const Judge j = judge(c.index);
        EXPECT_EQ(j.result, 0) << c.facing;
        EXPECT_EQ(j.d, c.d) << std::hex << c.facing << " index " << std::dec << c.index;
        EXPECT_EQ(j.x, c.x) << c.facing;
        EXPECT_EQ(j.z, c.z) << c.facing;
    }
}

TEST_F(RoomPlace, TwoUnitPiecesNeverCoverThePlayer) {
    player(220.0f, 220.0f, 0x4000);  // facing +x: d = 3, shape 2 (second unit at z + 1)
    put(ONE, 6, 6);
    make_room();
    Judge j = judge(TWO);
    // Ahead (6,5) with +z runs into the piece at (6,6); the next look is 45
    // degrees to the side.
    EXPECT_EQ(j.result, 1);
    // The direction stays 3 although the look moved aside, so the piece covers (6, 4) and (6, 5),
    // both free.
    EXPECT_EQ(j.d, 3);
    EXPECT_EQ(j.x, 6);
    EXPECT_EQ(j.z, 4);
    // Units are passed as x + 16 * z, the player's first and the piece's anchor second. With d =
    // 3, an anchor at (5, 4) puts the second unit on (5, 5), where the player stands. The rug is
    // accepted at that same anchor.
    EXPECT_EQ(aMR_CheckPlaceSituation(5 + 16 * 5, 5 + 16 * 4, TWO, 3), 0) << "its second unit is the player's";
    EXPECT_EQ(aMR_CheckPlaceSituation(5 + 16 * 5, 5 + 16 * 4, RUG, 3), 1);
    EXPECT_EQ(aMR_CheckPlaceSituation(5 + 16 * 5, 5 + 16 * 5, ONE, 3), 0);
    EXPECT_EQ(aMR_CheckPlaceSituation(5 + 16 * 5, 6 + 16 * 6, ONE, 3), 0);
}

// A reservation claims its slot before any piece exists there, so the judge must skip it. Three
// can wait at once: the fourth request returns 0, and from then on the judge answers -2, which is
// distinct from the -1 of a room at its limit.
TEST_F(RoomPlace, ReservedSlotsAndReservationsAreRespected) {
    player(220.0f, 220.0f, 0);
    make_room();
    Judge j = judge(ONE);
    ASSERT_EQ(j.result, 0);
    ASSERT_EQ(aMR_ReserveFurniture(play(), ONE, j.result, j.x, j.z, j.d, j.square, 0), 1);
    EXPECT_EQ(judge(ONE).result, 1) << "slot 0 is promised to the reservation";
    ASSERT_EQ(aMR_ReserveFurniture(play(), ONE, 1, 3, 3, 0, 0, 0), 1);
    ASSERT_EQ(aMR_ReserveFurniture(play(), ONE, 2, 3, 9, 0, 0, 0), 1);
    EXPECT_EQ(aMR_ReserveFurniture(play(), ONE, 3, 9, 9, 0, 0, 0), 0);
    j = judge(ONE);
    EXPECT_EQ(j.result, -2);
    EXPECT_EQ(j.on_base, 0);
}

// The table is slot 0, so the small piece is offered slot 1, with the table's own unit as its
// target and on_base set.
TEST_F(RoomPlace, AFullRoomRefusesAndASmallPieceGoesOnATable) {
    common_data.save.save.scene_no = 19;  // limit 3
    player(220.0f, 220.0f, 0);
    put(TABLE, 5, 6);
    make_room();
    Judge j = judge(TOP);
    EXPECT_EQ(j.result, 1);
    EXPECT_EQ(j.on_base, 1);
    EXPECT_EQ(j.x, 5);
    EXPECT_EQ(j.z, 6);
    // Layer 1 holds what stands on the table. The second-layer judge needs both a table below and
    // an empty layer 1 cell, which is why (5, 7), with no table, also gives 0.
    cell(1, 5, 6) = 0x2100;
    j = judge(TOP);
    EXPECT_EQ(j.on_base, 0) << "the table's top is taken";
    EXPECT_EQ(aMR_JudgePlace2ndLayer(5, 6), 0);
    cell(1, 5, 6) = 0;
    EXPECT_EQ(aMR_JudgePlace2ndLayer(5, 6), 1);
    EXPECT_EQ(aMR_JudgePlace2ndLayer(5, 7), 0);
    put(ONE, 3, 3);
    put(ONE, 9, 9);
    // The room is made again so that the two added pieces count: the table and two more reach the
    // limit of 3.
    destroy_room();
    make_room();
    EXPECT_EQ(judge(ONE).result, -1);
}

// The second argument selects clearing (0) or writing (1), and either covers both units. Only
// target_angle_y is changed in between: 270 / 90 gives direction 3, so the filler moves from (6,
// 5) to (5, 6).
TEST_F(RoomPlace, TheLayerGetsTheDirectionOfTheTargetAngle) {
    put(TWO, 5, 5, 0);
    make_room();
    Ftr_record* r = rec(0);
    EXPECT_EQ(cell(0, 5, 5), item_of(TWO, 0));
    EXPECT_EQ(cell(0, 6, 5), aMR_FILLER);
    aMR_SetFurniture2FG(r, 0, r->position.x, r->position.z);
    EXPECT_EQ(cell(0, 5, 5), 0);
    EXPECT_EQ(cell(0, 6, 5), 0);
    r->target_angle_y = 270.0f;
    aMR_SetFurniture2FG(r, 1, r->position.x, r->position.z);
    EXPECT_EQ(cell(0, 5, 5), item_of(TWO, 3));
    EXPECT_EQ(cell(0, 5, 6), aMR_FILLER);
    for (s32 d = 0; d < 4; d++) EXPECT_EQ(aMR_GetSaveAngle(item_of(ONE), 90.0f * d), item_of(ONE, d));
    // A piece in state 14, the state a take-out leaves it in, is refused and 0 is returned.
    r->state = 14;
    EXPECT_EQ(aMR_SetFurniture2FG(r, 0, r->position.x, r->position.z), 0);
}

TEST_F(RoomPlace, PickUpAheadWithinReach) {
    player(220.0f, 220.0f, 0);
    put(ONE, 5, 6);
    put(ONE, 9, 9);
    make_room();
    frame();
    EXPECT_EQ(aMR_SearchPickupFurniture(0, play()), item_of(ONE));
    EXPECT_EQ(room_actor_->pickup_ftr, 0);
    // A successful search also prepares the effect, at the middle of the piece's unit: (5 * 40 +
    // 20, 6 * 40 + 20) is (220, 260).
    EXPECT_EQ(room_actor_->bye_dust_timer, 2);
    EXPECT_EQ(room_actor_->effect_pos.x, 220.0f);
    EXPECT_EQ(room_actor_->effect_pos.z, 260.0f);
    // 55 away: out of reach on the floor.
    get_player_actor_withoutCheck(play())->world.position.z = 165.0f;
    EXPECT_EQ(aMR_SearchPickupFurniture(0, play()), 0);
    // A search that finds nothing also resets the slot of the earlier find, so no stale piece can
    // be taken out afterwards.
    EXPECT_EQ(room_actor_->pickup_ftr, -1);
}

// The search returns the item on layer 1 before the table under it, and pickup_layer records which
// layer was meant. Once that cell is empty, the same search yields the table.
TEST_F(RoomPlace, SomethingOnTopIsPickedUpFirst) {
    player(220.0f, 220.0f, 0);
    put(TABLE, 5, 6);
    cell(1, 5, 6) = 0x2100;
    make_room();
    EXPECT_EQ(aMR_SearchPickupFurniture(0, play()), 0x2100);
    EXPECT_EQ(room_actor_->pickup_layer, 1);
    cell(1, 5, 6) = 0;
    EXPECT_EQ(aMR_SearchPickupFurniture(0, play()), item_of(TABLE));
}

// A take-out spans several calls: the search picks the piece, aMR_Furniture2ItemBag empties it and
// frees its floor, frames run until the slot is released, and aMR_LeafPickuped ends the busy
// state. Searches return 0 while pickup_busy is set.
TEST_F(RoomPlace, TakingOutMovesKeptItemsToThePockets) {
    player(220.0f, 220.0f, 0);
    put(DRAWER, 5, 6, 2);
    cell(1, 5, 6) = 0x2100;
    cell(3, 5, 6) = 0x2102;
    make_room();
    ASSERT_EQ(aMR_SearchPickupFurniture(0, play()), item_of(DRAWER));
    aMR_Furniture2ItemBag(play());
    // The kept items fill the free pockets in order; the empty layer 2 between them leaves no gap.
    EXPECT_EQ(priv_.pockets[0], 0x2100);
    EXPECT_EQ(priv_.pockets[1], 0x2102);
    EXPECT_EQ(rec(0)->items[0], 0);
    EXPECT_EQ(rec(0)->state, 14);
    EXPECT_EQ(room_actor_->pickup_busy, 1);
    // The layer cell, the place table and the collision are released at once, while the record
    // stays in use in state 14 for some frames.
    EXPECT_EQ(cell(0, 5, 6), 0);
    EXPECT_EQ(aMR_place_table[0][5 + 16 * 6], aMR_PLACE_FREE);
    EXPECT_EQ(rec(0)->move_bg_id, -1);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].num, 88);
    EXPECT_EQ(aMR_SearchPickupFurniture(0, play()), 0) << "busy";
    for (s32 i = 0; i < 10; i++) frame();
    EXPECT_FALSE(used(0));
    EXPECT_EQ(aMR_Ftr2Leaf(), 1);
    aMR_LeafPickuped();
    EXPECT_EQ(room_actor_->pickup_busy, 0);
    EXPECT_EQ(cell(1, 5, 6), 0) << "nothing was left behind to put back";
}

TEST_F(RoomPlace, TheDebugRemovalTakesOutThePieceAheadOnANewPress) {
    player(220.0f, 220.0f, 0);
    put(DRAWER, 5, 6, 2);
    cell(1, 5, 6) = 0x2100;
    Pad_input& pad = play()->game.pads[0];
    // No room manager yet: a press with a play does nothing.
    pad.pressed.button = 0x0400;
    aMR_DeleteFurniture_Pemrick(play());
    EXPECT_EQ(cell(0, 5, 6), item_of(DRAWER, 2)) << "no manager, nothing removed";
    pad.pressed.button = 0;
    make_room();
    // Held, not newly pressed, or another button: nothing happens.
    for (u16 held : {0, 0x0400}) {
        // First pass: another button is newly pressed. Second pass: the right button is down, but
        // not newly pressed.
        pad.now.button = held;
        pad.pressed.button = held == 0 ? 0x0800 : 0;
        aMR_DeleteFurniture_Pemrick(play());
        EXPECT_EQ(rec(0)->state == 14, false);
    }
    aMR_DeleteFurniture_Pemrick(nullptr);
    pad.pressed.button = 0x0400;
    aMR_DeleteFurniture_Pemrick(nullptr);
    EXPECT_NE(rec(0)->state, 14) << "no play, nothing removed";
    aMR_DeleteFurniture_Pemrick(play());
    EXPECT_EQ(rec(0)->state, 14) << "taken out";
    EXPECT_EQ(cell(0, 5, 6), 0);
    EXPECT_EQ(priv_.pockets[0], 0x2100) << "what it kept goes to the pockets";
    EXPECT_EQ(room_actor_->pickup_busy, 0) << "the pick-up is over at once";
    // While the player's own pick-up is under way the search finds nothing,
    // and the press leaves that pick-up as it is.
    room_actor_->pickup_busy = 1;
    aMR_DeleteFurniture_Pemrick(play());
    EXPECT_EQ(room_actor_->pickup_busy, 1);
    pad.pressed.button = 0;
}

// With full pockets the search still reports the player's item but leaves pickup_ftr at -1, so
// there is nothing to take out. With a pocket free, the song goes to md_return instead of that
// pocket, which stays empty.
TEST_F(RoomPlace, AMusicPlayerGoesWithFullPocketsAndLeavesItsSong) {
    for (s32 s = 0; s < 140; s++) mMU_md_rack_set_on(s);  // the room's music box holds every song
    for (u16& p : priv_.pockets) p = 0x2200;
    player(220.0f, 220.0f, 0);
    put(MUSIC, 5, 6);
    cell(1, 5, 6) = 0x2A05;
    make_room();
    EXPECT_EQ(aMR_SearchPickupFurniture(0, play()), item_of(MUSIC));
    EXPECT_EQ(room_actor_->pickup_ftr, -1) << "not prepared without a free pocket";
    priv_.pockets[3] = 0;
    EXPECT_EQ(aMR_SearchPickupFurniture(0, play()), item_of(MUSIC));
    aMR_Furniture2ItemBag(play());
    EXPECT_EQ(room_actor_->md_return, 0x2A05);
    EXPECT_EQ(priv_.pockets[3], 0);
}

// Most actions map straight to a code. Action 4 depends on the state of the piece in the given
// slot: 8 and 9 give 5, 10 and 11 give 4, and any other state tried gives 0.
TEST_F(RoomPlace, JudgeOfTheHold) {
    put(ONE, 5, 5);
    make_room();
    xyz_t a, b;
    room_actor_->hold_pos = {1, 2, 3};
    room_actor_->pull_player_pos = {4, 5, 6};
    const s16 actions[] = {0, 1, 2, 3, 6, 7, 8};
    const u8 codes[] = {0, 1, 2, 3, 1, 9, 10};
    for (size_t i = 0; i < 7; i++) {
        room_actor_->player_action = actions[i];
        EXPECT_EQ(aMR_JudgePlayerAction(&a, &b, 0), codes[i]) << actions[i];
    }
    // Action 3 wrote the pull position (x = 4) during the loop, so reading 1 here shows that a
    // later action wrote the hold position over it.
    EXPECT_EQ(a.x, 1.0f);
    room_actor_->player_action = 3;
    aMR_JudgePlayerAction(&a, &b, 0);
    EXPECT_EQ(a.x, 4.0f);
    room_actor_->player_action = 4;
    const s16 states[] = {8, 9, 10, 11, 0};
    const u8 turn[] = {5, 5, 4, 4, 0};
    for (size_t i = 0; i < 5; i++) {
        rec(0)->state = states[i];
        EXPECT_EQ(aMR_JudgePlayerAction(&a, &b, 0), turn[i]);
    }
}

// Each range is tested at its first and last item, with neighbours just outside: 0x17AB is the
// last of icon 1 and 0x17AC the first of icon 2. Items in no range get icon 0.
TEST(RoomIcons, IconRanges) {
    struct Case {
        u16 item;
        s32 icon;
    };
    const Case cases[] = {{0x15AF, 0}, {0x15B0, 1}, {0x17AB, 1}, {0x17AC, 2}, {0x1BC7, 2}, {0x1BC8, 0},
                          {0x1D48, 3}, {0x1DE7, 3}, {0x1F2C, 4}, {0x1F8F, 4}, {0x313C, 5}, {0x317B, 5},
                          {0x317C, 0}, {0x2100, 0}};
    for (const Case& c : cases) EXPECT_EQ(aMR_ItemNo2IconNo(c.item), c.icon) << std::hex << c.item;
    // Icon numbers outside the range still give graphics; 9 falls back to those of 5.
    EXPECT_NE(aMR_IconNo2Gfx1(-3), nullptr);
    EXPECT_EQ(aMR_IconNo2Gfx1(9), aMR_IconNo2Gfx1(5));
}

extern s32 mPlib_fake_main_index;

// Each condition is broken alone, with the previous one put back first, so a 0 can be traced to
// one cause. The reservation comes last because the test does not withdraw it.
TEST_F(RoomPlace, TheRoomIsQuietOnlyWhenNothingRuns) {
    player(220.0f, 220.0f, 0);
    make_room();
    Msg_window* w = mMsg_Get_base_window_p();
    // The window and the player's action index are shared beyond this test, so both are saved here
    // and restored at the end. The checks are EXPECTs, which let a failing run reach that restore.
    const s32 kept_window = w->main_index;
    const s32 kept_action = mPlib_fake_main_index;
    w->main_index = 0;
    for (s32 action : {7, 8, 9, 10}) {
        mPlib_fake_main_index = action;
        EXPECT_EQ(aMR_PC_RoomQuiet(room_actor_, play()), 1) << action;
    }
    mPlib_fake_main_index = 11;
    EXPECT_EQ(aMR_PC_RoomQuiet(room_actor_, play()), 0);
    mPlib_fake_main_index = 6;
    EXPECT_EQ(aMR_PC_RoomQuiet(room_actor_, play()), 0);
    mPlib_fake_main_index = 7;
    w->main_index = 6;
    EXPECT_EQ(aMR_PC_RoomQuiet(room_actor_, play()), 0) << "a window is shown";
    w->main_index = 0;
    room_actor_->player_action = 6;
    EXPECT_EQ(aMR_PC_RoomQuiet(room_actor_, play()), 0);
    room_actor_->player_action = 0;
    aMR_ReserveFurniture(play(), ONE, 0, 9, 9, 0, 0, 0);
    EXPECT_EQ(aMR_PC_RoomQuiet(room_actor_, play()), 0);
    w->main_index = kept_window;
    mPlib_fake_main_index = kept_action;
}
