// Arranging a house room by touch: the edits on the room record (moves that
// ignore the piece's own units, turns, putting away and placing from the
// pockets, their refusals, switch bits travelling with a piece), a waiting
// edit whose piece changed, and the gestures that queue edits.
#include "room_fixture.h"
#include "actor/furniture/ac_my_room_touch.h"
#include "player_records/m_private_types.h"
#include "pc_touch_hud.h"
#include "sdk/vi.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

// Checks how touch edits change the room record, the pockets and the selection, and what a refused
// edit leaves alone. A test writes pieces straight into the record, queues an edit either by hand
// or through finger() and the icon calls, and then pc_touch_room_apply_edits makes or drops it.
// Nothing in the room changes before that last call, so tests look at pending() first and at the
// cells afterwards. Mode, selection, drag, message and waiting edit live in the room_touch module
// rather than in the fixture, which is why every test starts and ends with reset().
extern s32 g_pc_window_w;
extern s32 g_pc_window_h;

using namespace room_test;
using room_touch::Unit;

namespace {

class RoomTouchEdit : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        std::memset(&priv_, 0, sizeof(priv_));
        // Pocket reads and writes land in this fixture member, so TearDown must null the pointer
        // before the fixture object is destroyed.
        common_data.now_private = &priv_;
        room_touch::reset();
        // The window size is global to the whole test program, so it is kept here and put back in
        // TearDown; otherwise later tests would run with 1280 x 720.
        kept_w_ = g_pc_window_w;
        kept_h_ = g_pc_window_h;
        g_pc_window_w = 1280;
        g_pc_window_h = 720;
        // A room unit is 40 world units wide, so 20 / 40 rounds down to 0. With the player parked
        // there, no test that uses units from 1 upwards is refused because of where the player
        // stands.
        player(20.0f, 20.0f);  // unit (0, 0), outside the usable area
    }
    void TearDown() override {
        room_touch::reset();
        g_pc_window_w = kept_w_;
        g_pc_window_h = kept_h_;
        common_data.now_private = nullptr;
        RoomFixture::TearDown();
    }
    // Queues an edit as the gestures do (the current piece recorded) and
    // lets the room manager's step apply it.
    void apply(s32 op, s32 sx, s32 sz, s32 dx = 0, s32 dz = 0, s32 step = 0) {
        // Value initialisation zeroes the fields not set below, such as pocket and item, which
        // only place() fills in.
        room_touch::PCRoomEdit e{};
        e.op = op;
        e.src_x = sx;
        e.src_z = sz;
        e.dst_x = dx;
        e.dst_z = dz;
        e.step = step;
        // The edit remembers the number it expects on the source unit. Applying compares it with
        // the record, so it has to be read before anything else changes the cell.
        e.piece = cell(0, sx, sz);
        room_touch::queue(e);
        // A failed ASSERT_TRUE returns from this helper only; the calling test carries on with its
        // own checks.
        ASSERT_TRUE(pc_touch_room_edits_pending(0, 0));
        pc_touch_room_apply_edits(room_);
        // The edit must be gone whether it was made or refused, as the refusal tests come through
        // here too. A refused edit is not tried again.
        EXPECT_FALSE(pc_touch_room_edits_pending(0, 0));
    }
    // Takes the item from the pocket at the moment of the call, so pocket and edit agree. The test
    // of a pocket that changed since the drag therefore has to build its edit by hand.
    void place(s32 pocket, s32 dx, s32 dz) {
        room_touch::PCRoomEdit e{};
        e.op = room_touch::OP_PLACE;
        e.pocket = pocket;
        e.item = priv_.pockets[pocket];
        e.dst_x = dx;
        e.dst_z = dz;
        room_touch::queue(e);
        pc_touch_room_apply_edits(room_);
    }
    // Joins the eight bytes with byte 0 lowest, so unit (x, z) is bit (x - 1) + 8 * (z - 1). Unit
    // (3, 3) is bit 2 + 16 = 18, which is bit 2 of byte 2.
    u64 switches(s32 layer) {
        u64 v = 0;
        for (s32 i = 7; i >= 0; i--) v = v << 8 | room_->layer[layer].switch_bits[i];
        return v;
    }
    // Returns one row of step nibbles, four bytes a row with row z = 1 first. Unit x is nibble x -
    // 1, two units to a byte. z must be at least 1, since 0 would point before the array.
    u32 steps(s32 layer, s32 z) {
        const u8* p = room_->layer[layer].step + 4 * (z - 1);
        return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
    }
    // Four entries are enough for the 2x2 piece, the largest used here. A number that is not
    // furniture gives a count of 0 and so an empty vector.
    std::vector<Unit> fp(u16 number, s32 x, s32 z) {
        Unit u[4];
        const s32 n = room_touch::footprint(number, x, z, u);
        return std::vector<Unit>(u, u + n);
    }
    Player_room snapshot() { return *room_; }
    // Compares the whole record byte by byte, so a refusal that still touched a switch bit, a step
    // nibble or the upper layer is caught, not only a moved piece.
    bool unchanged(const Player_room& before) { return std::memcmp(&before, room_, sizeof(Player_room)) == 0; }

    Private_info priv_;
    s32 kept_w_ = 0, kept_h_ = 0;
};

}  // namespace

TEST_F(RoomTouchEdit, FootprintsAnchorsAndTheFillerSearch) {
    EXPECT_EQ(fp(item_of(ONE), 3, 3).size(), 1u);
    EXPECT_EQ(fp(item_of(TWO), 3, 3).size(), 2u);
    EXPECT_EQ(fp(item_of(BIG), 3, 3).size(), 4u);
    EXPECT_EQ(fp(0x0123, 3, 3).size(), 0u) << "not furniture";
    // A 2x2 piece written as the room writes it: any covered unit finds it.
    ASSERT_TRUE(room_touch::fits(room_, item_of(BIG), 4, 4, nullptr, 0));
    // The fillers go down first, on all four units, and the piece number then replaces the one on
    // the anchor. In the other order the anchor would end up as a filler and the search would find
    // no piece.
    for (const Unit& u : fp(item_of(BIG), 4, 4)) cell(0, u.x, u.z) = room_touch::FILLER;
    put(BIG, 4, 4);
    for (const Unit& u : fp(item_of(BIG), 4, 4)) {
        // Starts from a unit that is never right, so a search that reports success without writing
        // its result fails the checks below.
        Unit a{-1, -1};
        ASSERT_TRUE(room_touch::piece_at(room_, u.x, u.z, &a)) << u.x << "," << u.z;
        EXPECT_EQ(a.x, 4);
        EXPECT_EQ(a.z, 4);
    }
    Unit a;
    EXPECT_FALSE(room_touch::piece_at(room_, 7, 7, &a));
    // The room grid runs from 0 to 15, so -1 and 16 must be turned away before they index the
    // cells.
    EXPECT_FALSE(room_touch::piece_at(room_, -1, 4, &a));
    EXPECT_FALSE(room_touch::piece_at(room_, 16, 4, &a));
    // Four cells are filled, yet only the anchor counts as a piece.
    EXPECT_EQ(room_touch::piece_count(room_), 1);
}

TEST_F(RoomTouchEdit, FitsOnlyOnEmptyUnitsOfTheUsableAreaAwayFromThePlayer) {
    put(ONE, 5, 5);
    struct Case {
        s32 scene;
        u16 number;
        s32 x, z;
        bool fits;
    };
    // The scene number sets how far the usable square reaches: 1 to 8 in scene 22, 1 to 4 in scene
    // 20 and 1 to 6 in scene 21, each checked on its last unit and one beyond. Scenes 19 and 23
    // refuse even (3, 3), which is inside all the others.
    const Case cases[] = {
        {22, item_of(ONE), 1, 1, true},   {22, item_of(ONE), 8, 8, true},  {22, item_of(ONE), 0, 4, false},
        {22, item_of(ONE), 9, 4, false},  {22, item_of(ONE), 5, 5, false}, {20, item_of(ONE), 4, 4, true},
        {20, item_of(ONE), 5, 4, false},  {21, item_of(ONE), 6, 6, true},  {21, item_of(ONE), 7, 6, false},
        {19, item_of(ONE), 3, 3, false},  {23, item_of(ONE), 3, 3, false},
        {22, item_of(BIG), 8, 8, false},  // its other units leave the area
    };
    for (const Case& c : cases) {
        // The area is looked up from the scene number at the time of the call, so changing it here
        // is enough; the room record stays the same for all the cases.
        common_data.save.save.scene_no = c.scene;
        EXPECT_EQ(room_touch::fits(room_, c.number, c.x, c.z, nullptr, 0), c.fits)
            << "scene " << c.scene << " at " << c.x << "," << c.z;
    }
    common_data.save.save.scene_no = 22;
    // Never onto the unit the player stands on.
    get_player_actor_withoutCheck(play())->world.position = {3 * 40.0f + 5.0f, 0.0f, 2 * 40.0f + 39.0f};
    // The player is at x 125 and z 119, which is unit 3 (125 / 40 = 3.1) and unit 2 (119 / 40 =
    // 2.98), both rounded down. Rounding to the nearest unit would give z 3 and wrongly allow this
    // spot.
    EXPECT_FALSE(room_touch::fits(room_, item_of(ONE), 3, 2, nullptr, 0));
    EXPECT_TRUE(room_touch::fits(room_, item_of(ONE), 4, 2, nullptr, 0));
}

TEST_F(RoomTouchEdit, MovesIgnoreThePiecesOwnUnitsAndCarryWhatStandsOnIt) {
    const std::vector<Unit> two = fp(item_of(TWO), 3, 3);
    ASSERT_EQ(two.size(), 2u);
    for (const Unit& u : two) cell(0, u.x, u.z) = room_touch::FILLER;
    put(TWO, 3, 3);
    // The new anchor is the unit that the piece's own filler occupies now, so the move can only
    // work if the piece's own units are left out of the fit check.
    const s32 dx = two[1].x - 3, dz = two[1].z - 3;  // one unit toward its own second unit
    cell(1, two[1].x, two[1].z) = item_of(TOP);
    // The lamp on the anchor is lit and its step nibble set.
    room_->layer[0].switch_bits[(3 - 1 + 8 * (3 - 1)) / 8] |= (u8)(1 << ((3 - 1 + 8 * (3 - 1)) % 8));
    // Byte 4 * 2 + 1 = 9 holds units x 3 and x 4 of row z 3. The low nibble is x 3, so 0x07 gives
    // the anchor step 7 and its neighbour 0.
    room_->layer[0].step[4 * (3 - 1) + 1] = 0x07;  // unit x 3: nibble 2
    apply(room_touch::OP_MOVE, 3, 3, 3 + dx, 3 + dz);
    EXPECT_EQ(cell(0, 3, 3), 0);
    // The old and new footprints share this unit. The old units must be cleared before the new
    // ones are written, or the clearing would wipe the anchor just placed.
    EXPECT_EQ(cell(0, 3 + dx, 3 + dz), item_of(TWO));
    const std::vector<Unit> moved = fp(item_of(TWO), 3 + dx, 3 + dz);
    EXPECT_EQ(cell(0, moved[1].x, moved[1].z), room_touch::FILLER);
    EXPECT_EQ(cell(1, moved[1].x, moved[1].z), item_of(TOP)) << "the thing on it travels unit by unit";
    EXPECT_EQ(cell(1, two[1].x, two[1].z), dx == 0 && dz == 0 ? item_of(TOP) : 0);
    const s32 bit_new = (3 + dx - 1) + 8 * (3 + dz - 1);
    // Comparing all 64 bits shows both that the new bit is set and that old bit 18 is cleared. If
    // the second unit lies at x 4, for example, the new bit is 19.
    EXPECT_EQ(switches(0), (u64)1 << bit_new) << "a lit lamp stays lit";
    EXPECT_EQ((steps(0, 3 + dz) >> (4 * (3 + dx - 1))) & 15, 7u);
    EXPECT_EQ((steps(0, 3) >> (4 * (3 - 1))) & 15, 0u) << "the step leaves the old unit";
    Unit sel;
    // The selection follows the piece to its new anchor, so the next icon press acts on the moved
    // piece and not on the empty unit it left.
    ASSERT_TRUE(room_touch::selection(&sel));
    EXPECT_EQ(sel.x, 3 + dx);
    EXPECT_EQ(sel.z, 3 + dz);
}

TEST_F(RoomTouchEdit, TurnsRefusedWhereTheTurnedPieceDoesNotFit) {
    const std::vector<Unit> two = fp(item_of(TWO), 4, 4);
    for (const Unit& u : two) cell(0, u.x, u.z) = room_touch::FILLER;
    put(TWO, 4, 4);
    // Block every unit the turned piece would need.
    for (s32 d = 1; d < 4; d++)
        for (const Unit& u : fp(item_of(TWO, d), 4, 4))
            if (cell(0, u.x, u.z) == 0) put(ONE, u.x, u.z);
    // Taken after the blocking pieces are down, so the comparison covers only what the refused
    // turn does.
    const Player_room before = snapshot();
    apply(room_touch::OP_TURN, 4, 4, 0, 0, 1);
    EXPECT_TRUE(unchanged(before));
    EXPECT_EQ(room_touch::message(), room_touch::MSG_NO_FIT);
    EXPECT_STREQ(pc_touch_full_furniture_hint(false), "") << "the hint shows only in the mode";
    // The message of the refused turn is kept while the mode is off; switching the mode on makes
    // it show without another edit.
    room_touch::set_on(true);
    EXPECT_STREQ(pc_touch_full_furniture_hint(false), "It does not fit there");
    // A one-unit piece turns in place both ways round.
    put(ONE, 7, 7, 0);
    apply(room_touch::OP_TURN, 7, 7, 0, 0, -1);
    // There are four directions and the item number carries them, so the cell itself changes.
    // Direction 0 turned by -1 wraps to 3, and the next turn by +1 wraps from 3 back to 0.
    EXPECT_EQ(cell(0, 7, 7), item_of(ONE, 3));
    apply(room_touch::OP_TURN, 7, 7, 0, 0, 1);
    EXPECT_EQ(cell(0, 7, 7), item_of(ONE, 0));
    EXPECT_EQ(room_touch::message(), 0) << "a made edit clears the message";
}

TEST_F(RoomTouchEdit, PuttingAwayRefusesLoadedPiecesAndFullPockets) {
    put(TABLE, 2, 2);
    cell(1, 2, 2) = item_of(TOP);
    const Player_room loaded = snapshot();
    apply(room_touch::OP_STORE, 2, 2);
    EXPECT_TRUE(unchanged(loaded));
    EXPECT_EQ(room_touch::message(), room_touch::MSG_NOT_EMPTY);
    cell(1, 2, 2) = 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv_.pockets[i] = 0x2100;
    // A fresh snapshot is needed because the thing on the table was removed since the first one.
    const Player_room full = snapshot();
    apply(room_touch::OP_STORE, 2, 2);
    EXPECT_TRUE(unchanged(full));
    EXPECT_EQ(room_touch::message(), room_touch::MSG_POCKETS_FULL);
    // Leaves exactly one free pocket, so the stored piece can only land in slot 6.
    priv_.pockets[6] = 0;
    // Unit (2, 2) is bit 1 + 8 = 9, in byte 1. 0xFF lights all of bits 8 to 15, and the check
    // after storing looks at bit 9.
    room_->layer[0].switch_bits[(2 - 1 + 8 * (2 - 1)) / 8] = 0xFF;
    apply(room_touch::OP_STORE, 2, 2);
    EXPECT_EQ(cell(0, 2, 2), 0);
    EXPECT_EQ(priv_.pockets[6], item_of(TABLE));
    EXPECT_EQ(priv_.pocket_cond[6], 0);
    EXPECT_EQ((switches(0) >> (2 - 1 + 8 * (2 - 1))) & 1, 0u) << "its switch bit goes with it";
    EXPECT_FALSE(room_touch::selection(nullptr));
}

TEST_F(RoomTouchEdit, PlacingFromThePocketsChecksThePocketTheRoomAndTheSpot) {
    priv_.pockets[3] = item_of(ONE);
    put(ONE, 5, 5);
    place(3, 5, 5);  // occupied
    EXPECT_EQ(priv_.pockets[3], item_of(ONE)) << "a refused placing keeps the item in its pocket";
    EXPECT_EQ(room_touch::message(), room_touch::MSG_NO_FIT);
    // The pocket changed since the drag: refused without a message, nothing lost.
    room_touch::PCRoomEdit e{};
    e.op = room_touch::OP_PLACE;
    e.pocket = 3;
    e.item = item_of(TWO);
    e.dst_x = 2;
    e.dst_z = 2;
    // Clears the message left by the refused placing above; without this, the check for no message
    // could not tell an old one from a new one.
    room_touch::say(0);
    room_touch::queue(e);
    pc_touch_room_apply_edits(room_);
    EXPECT_EQ(cell(0, 2, 2), 0);
    EXPECT_EQ(priv_.pockets[3], item_of(ONE));
    EXPECT_EQ(room_touch::message(), 0);
    priv_.pocket_cond[3] = 1;  // not a plain item
    place(3, 2, 2);
    EXPECT_EQ(cell(0, 2, 2), 0);
    priv_.pocket_cond[3] = 0;
    // The same call as just before with only pocket_cond changed, which shows that the condition
    // alone caused the refusal.
    place(3, 2, 2);
    EXPECT_EQ(cell(0, 2, 2), item_of(ONE));
    EXPECT_EQ(priv_.pockets[3], 0);
    // A full room refuses even where the piece would fit.
    common_data.save.save.scene_no = 20;  // at most 32 pieces
    // Two pieces are down already, so 30 more reach the limit of 32: 16 in row 9 and 14 in row 10.
    // Those rows lie outside the usable area, so (3, 3) stays free and only the count can refuse
    // the placing.
    s32 n = room_touch::piece_count(room_);
    for (s32 z = 9; z < 16 && n < aMR_PC_FurnitureMax(); z++)
        for (s32 x = 0; x < 16 && n < aMR_PC_FurnitureMax(); x++, n++) put(ONE, x, z);
    priv_.pockets[4] = item_of(ONE);
    place(4, 3, 3);
    EXPECT_EQ(cell(0, 3, 3), 0);
    EXPECT_EQ(priv_.pockets[4], item_of(ONE));
    EXPECT_EQ(room_touch::message(), room_touch::MSG_ROOM_FULL);
}

TEST_F(RoomTouchEdit, AWaitingEditWhosePieceChangedIsDropped) {
    put(ONE, 2, 2);
    room_touch::PCRoomEdit e{};
    e.op = room_touch::OP_MOVE;
    e.src_x = 2;
    e.src_z = 2;
    e.dst_x = 6;
    e.dst_z = 6;
    e.piece = cell(0, 2, 2);
    room_touch::queue(e);
    // The game (or a load) swaps the piece before the room is quiet.
    put(RADIO, 2, 2);
    // Taken after the swap, so an edit carried out on the new piece would show, although its
    // target (6, 6) is free.
    const Player_room before = snapshot();
    pc_touch_room_apply_edits(room_);
    EXPECT_TRUE(unchanged(before)) << "never applied to another piece";
    EXPECT_FALSE(pc_touch_room_edits_pending(0, 0));
    // An edit made for another floor is not this room's.
    room_touch::queue(e);
    // The edit belongs to floor 0. A query for floor 1 must not report it, and applying edits to
    // the other floor's record must not change this one.
    EXPECT_FALSE(pc_touch_room_edits_pending(0, 1));
    pc_touch_room_apply_edits(&common_data.save.save.homes[0].room[1]);
    EXPECT_TRUE(unchanged(before));
}

TEST_F(RoomTouchEdit, TapsSelectDragsQueueAndReleasesOffTheSpotRefuse) {
    room_touch::set_on(true);
    put(ONE, 3, 3);
    put(ONE, 6, 6);
    // A wobble under 3 % of the shorter side (720: 21.6 px) is a tap.
    room_touch::finger(0, 7, 0.5f, 0.5f, true, 3, 3);
    // finger() takes the phase (0 down, 1 moving, 2 up), a finger id, the position as fractions of
    // the window, whether it is over the floor, and the unit there. 20 / 1280 of the width is 20
    // px, under 21.6, so this stays a tap although the unit under the finger is now (4, 3).
    room_touch::finger(1, 7, 0.5f + 20.0f / 1280.0f, 0.5f, true, 4, 3);
    room_touch::finger(2, 7, 0.5f + 20.0f / 1280.0f, 0.5f, true, 4, 3);
    Unit sel;
    ASSERT_TRUE(room_touch::selection(&sel));
    // The piece pressed at (3, 3) is selected, not whatever lies under the finger at release.
    EXPECT_EQ(sel.x, 3);
    EXPECT_EQ(room_touch::pending().op, room_touch::OP_NONE);
    // Dragged back onto its own place: nothing queued.
    room_touch::finger(0, 8, 0.5f, 0.5f, true, 3, 3);
    // 0.1 of 1280 is 128 px, well past the tap limit, so this is a drag and the release below is
    // judged as a drop.
    room_touch::finger(1, 8, 0.6f, 0.5f, true, 4, 3);
    room_touch::finger(2, 8, 0.5f, 0.5f, true, 3, 3);
    EXPECT_EQ(room_touch::pending().op, room_touch::OP_NONE);
    // Onto the other piece: the outline turns red and the release refuses.
    room_touch::finger(0, 9, 0.5f, 0.5f, true, 3, 3);
    room_touch::finger(1, 9, 0.6f, 0.5f, true, 6, 6);
    EXPECT_EQ(room_touch::drag().fits, 0);
    room_touch::finger(2, 9, 0.6f, 0.5f, true, 6, 6);
    EXPECT_EQ(room_touch::pending().op, room_touch::OP_NONE);
    EXPECT_EQ(room_touch::message(), room_touch::MSG_NO_FIT);
    // One unit right: a move is queued, and while it waits the icons do nothing.
    room_touch::finger(0, 10, 0.5f, 0.5f, true, 3, 3);
    room_touch::finger(1, 10, 0.6f, 0.5f, true, 4, 3);
    room_touch::finger(2, 10, 0.6f, 0.5f, true, 4, 3);
    EXPECT_EQ(room_touch::pending().op, room_touch::OP_MOVE);
    EXPECT_EQ(room_touch::pending().dst_x, 4);
    pc_touch_room_icon(11);
    EXPECT_EQ(room_touch::pending().op, room_touch::OP_MOVE);
    pc_touch_room_apply_edits(room_);
    EXPECT_EQ(cell(0, 4, 3), item_of(ONE));
    // Works on the selected piece, which the applied move left selected at (4, 3). Like a drag,
    // the icon only queues the edit.
    pc_touch_room_icon(13);
    EXPECT_EQ(room_touch::pending().op, room_touch::OP_STORE);
    pc_touch_room_icon(10);
    EXPECT_FALSE(pc_touch_room_on());
    EXPECT_FALSE(pc_touch_room_edits_pending(0, 0)) << "leaving the mode drops the waiting edit";
}

TEST_F(RoomTouchEdit, PocketSlotsLineUpAlongTheBottomAndDragOntoTheFloor) {
    room_touch::set_on(true);
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv_.pockets[i] = item_of(ONE);
    // Pocket 14 is the last one, so leaving it out does not shift the others: slot numbers 0 to 13
    // still equal their pocket numbers.
    priv_.pocket_cond[14] = 2;  // not plain: no slot
    PCTouchHudIcon icons[64];
    // The pockets are full already, but slots appear only after rebuild_slots(). The HUD call does
    // not build them itself.
    EXPECT_EQ(pc_touch_room_hud(icons, 0, 64), 1) << "without slots: the done icon only";
    EXPECT_EQ(icons[0].kind, 10);
    EXPECT_STREQ(pc_touch_full_furniture_hint(false), "Tap a piece of furniture to pick it");
    room_touch::rebuild_slots();
    ASSERT_EQ(room_touch::slot_count(), 14);
    EXPECT_STREQ(pc_touch_full_furniture_hint(false),
                 "Tap a piece to pick it; drag one from the pockets below onto the floor");
    // The done icon comes first and the 14 slots follow, so slot n is icons[n + 1].
    ASSERT_EQ(pc_touch_room_hud(icons, 0, 64), 15);
    EXPECT_EQ(icons[1].kind, 14);
    EXPECT_EQ(icons[1].param, 0);
    EXPECT_EQ(icons[1].item, item_of(ONE));
    EXPECT_EQ(pc_touch_room_hud(icons, 0, 5), 5) << "icons beyond the capacity are dropped";
    // Drag the first slot onto a free unit: placing that pocket is queued,
    // and the pocket keeps its item until the room manager makes the edit.
    f32 sx, sy, r;
    // slot_place() answers in pixels for the size it is given, while finger() wants fractions,
    // hence the divisions by 1280 and 720 in the press.
    room_touch::slot_place(0, 1280.0f, 720.0f, &sx, &sy, &r);
    room_touch::finger(0, 3, sx / 1280.0f, sy / 720.0f, false, 0, 0);
    EXPECT_EQ(room_touch::drag().pocket, 0);
    EXPECT_EQ(pc_touch_room_hud(icons, 0, 64), 15);
    EXPECT_EQ(icons[1].lit, 1);
    room_touch::finger(1, 3, 0.5f, 0.5f, true, 6, 6);
    EXPECT_EQ(room_touch::drag().fits, 1);
    room_touch::finger(1, 3, 0.5f, 0.5f, false, 0, 0);
    EXPECT_EQ(room_touch::drag().fits, 0) << "off the floor";
    // The fit is judged again at the release: the finger was off the floor one step earlier, but
    // lets go over free unit (6, 6), so the placing is queued.
    room_touch::finger(2, 3, 0.5f, 0.5f, true, 6, 6);
    EXPECT_EQ(room_touch::pending().op, room_touch::OP_PLACE);
    EXPECT_EQ(priv_.pockets[0], item_of(ONE));
    pc_touch_room_apply_edits(room_);
    EXPECT_EQ(cell(0, 6, 6), item_of(ONE));
    EXPECT_EQ(priv_.pockets[0], 0);
    // Leaving full touch ends the mode and any waiting edit.
    pc_touch_room_frame(play());
    EXPECT_FALSE(pc_touch_room_on());
}

TEST_F(RoomTouchEdit, FifteenSlotsInAnUprightWindow) {
    // 720 x 1280: s = 720, d = 90, 8 a row; the first row of 8 one pitch
    // above the second row of 7, both centred.
    const f32 w = 720.0f, h = 1280.0f;
    struct Case {
        s32 i;
        f32 x, y;
    };
    // The rows lie at y 1125.2 and 1215.2. Eight slots 90 apart around x 360 run from 45 to 675
    // and seven run from 90 to 630; the cases check the first and last slot of each row.
    const f32 y2 = 1280.0f - 64.8f, y1 = y2 - 90.0f;
    const Case cases[] = {
        {0, 360.0f - 3.5f * 90.0f, y1}, {7, 360.0f + 3.5f * 90.0f, y1}, {8, 360.0f - 3.0f * 90.0f, y2},
        {14, 360.0f + 3.0f * 90.0f, y2},
    };
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv_.pockets[i] = item_of(ONE);
    room_touch::rebuild_slots();
    ASSERT_EQ(room_touch::slot_count(), 15);
    for (const Case& c : cases) {
        f32 x, y, r;
        // The window size is passed in, so the upright layout is checked while the globals still
        // say 1280 x 720.
        room_touch::slot_place(c.i, w, h, &x, &y, &r);
        EXPECT_NEAR(x, c.x, 1e-3) << c.i;
        EXPECT_NEAR(y, c.y, 1e-3) << c.i;
        EXPECT_NEAR(r, 36.0f, 1e-4);
    }
}

TEST_F(RoomTouchEdit, APieceGrabbedByItsOtherUnitKeepsTheGrabWhileDragged) {
    room_touch::set_on(true);
    const std::vector<Unit> two = fp(item_of(TWO), 3, 3);
    for (const Unit& u : two) cell(0, u.x, u.z) = room_touch::FILLER;
    put(TWO, 3, 3);
    const Unit second = two[1];
    room_touch::finger(0, 11, 0.5f, 0.5f, true, second.x, second.z);
    // The grab is the pressed unit minus the anchor, and it stays fixed for the whole drag.
    EXPECT_EQ(room_touch::drag().grab_x, second.x - 3);
    EXPECT_EQ(room_touch::drag().grab_z, second.z - 3);
    room_touch::finger(1, 11, 0.7f, 0.5f, true, second.x + 2, second.z + 1);
    room_touch::finger(2, 11, 0.7f, 0.5f, true, second.x + 2, second.z + 1);
    ASSERT_EQ(room_touch::pending().op, room_touch::OP_MOVE);
    // The target anchor is the unit under the finger minus the grab. If the second unit is (4, 3),
    // the grab is (1, 0), the finger ends on (6, 4) and the anchor goes to (5, 4). Without the
    // grab the piece would jump by one unit.
    EXPECT_EQ(room_touch::pending().dst_x, 5);
    EXPECT_EQ(room_touch::pending().dst_z, 4);
}
