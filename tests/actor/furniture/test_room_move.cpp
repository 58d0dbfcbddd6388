// Pushing, pulling and turning a held piece through whole frames: when the
// stick books a move, what refuses one, the re-basing and the units a turn
// sweeps, and what rides on a moving top.
#include "room_hands_fixture.h"

#include <map>
#include <set>

using namespace room_test;

namespace {

// The angle hooks are plain function pointers and cannot reach a fixture object, so the angles
// live in a function static. It outlasts each test, which is why SetUp clears it.
std::map<s32, s16>& goods_angles() {
    static std::map<s32, s16> m;
    return m;
}
// The key packs a unit as x + 16 * z + 256 * layer: unit (5, 5) on layer 1 is 5 + 80 + 256 = 341.
// The arguments come z first, unlike place(). An angle that was never set reads as 0, and looking
// it up adds no entry.
s16 get_angle(s32 z, s32 x, s32 layer) {
    auto it = goods_angles().find(x + 16 * z + 256 * layer);
    return it != goods_angles().end() ? it->second : 0;
}
void set_angle(s32 z, s32 x, s32 layer, s16 a) { goods_angles()[x + 16 * z + 256 * layer] = a; }

constexpr u16 TABLE2 = 120;  // a two-unit table

class RoomMove : public RoomHands {
protected:
    void SetUp() override {
        RoomHands::SetUp();
        set_row(TABLE2, 3, 0, 1, 0, 30.0f);
        aMR_RefreshProfiles(TABLE2);
        goods_angles().clear();
        // The hooks are globals, so the old ones are kept and put back in TearDown. Tests that
        // start over by hand must call TearDown before SetUp; two SetUps in a row would keep the
        // test's own functions as the old ones.
        kept_get_ = aMR_goods_angle_get;
        kept_set_ = aMR_goods_angle_set;
        aMR_goods_angle_get = get_angle;
        aMR_goods_angle_set = set_angle;
    }
    void TearDown() override {
        aMR_goods_angle_get = kept_get_;
        aMR_goods_angle_set = kept_set_;
        RoomHands::TearDown();
    }
    // A one-unit piece at (5, 5) held from its -z face by a player at
    // (220, 180) facing +z: face direction 0, the pull is toward -z.
    Actor* hold_one(u16 index = ONE) {
        // A unit is 40 wide and its centre lies at 40 * u + 20, so unit 5 is centred on 220 and
        // the player at z 180 stands in the middle of unit 4. Anything else that should be in the
        // room has to be laid down before this call, because the room is made here.
        put(index, 5, 5);
        make_room();
        Actor* p = player(220.0f, 180.0f, 0);
        grab(p);
        return p;
    }
    // The value is the index of the record that covers the unit, or aMR_PLACE_FREE. A result of 0
    // therefore means record 0 and not an empty unit.
    u8 place(s32 layer, s32 x, s32 z) { return aMR_place_table[layer][x + 16 * z]; }
    // Counts over the whole effect log, so a test that cares about one action clears the log
    // first.
    size_t puffs() {
        size_t n = 0;
        for (const Effect& e : effects()) n += e.kind == 46 ? 1 : 0;
        return n;
    }

    s16 (*kept_get_)(s32, s32, s32) = nullptr;
    void (*kept_set_)(s32, s32, s32, s16) = nullptr;
};

// A snapshot taken after one frame; timer is the pull or the push timer, depending on the test.
struct Row {
    s16 action, timer, state;
};

}  // namespace

TEST_F(RoomMove, PullIsBookedOnTheSixteenthFrameAndMovesTwoFramesLater) {
    hold_one();
    stick(0.0f, 1.0f);  // full toward the player
    // Read before the first frame, so that the final position can be checked as a step of one unit
    // from the start.
    const f32 z0 = rec(0)->position.z;
    Actor* p = l_aMR_work.records != nullptr ? get_player_actor_withoutCheck(play()) : nullptr;
    std::vector<Row> got;
    for (s32 f = 1; f <= 20; f++) {
        hands_frame();
        // Sampled right after the frame, so got[f - 1] belongs to frame f. The player is moved
        // after the sample of frame 16, and frame 17 is the first to see the new spot.
        got.push_back({room_actor_->player_action, room_actor_->pull_timer, rec(0)->state});
        // The player backs away with the piece.
        if (f == 16) p->world.position.z = room_actor_->pull_player_pos.z;
    }
    for (s32 f = 1; f <= 15; f++) {
        SCOPED_TRACE(f);
        EXPECT_EQ(got[f - 1].action, 8);
        // The timer reads 2 after the first frame and 16 after the fifteenth; the move is booked
        // on the next one.
        EXPECT_EQ(got[f - 1].timer, f + 1);
        EXPECT_EQ(got[f - 1].state, 0);
    }
    // Booked on frame 16 (state 5, already 6 after the same frame's pass).
    const Row want[] = {{3, 0, 6}, {3, 0, 7}, {3, 0, 7}, {6, 0, 0}, {8, 1, 0}};
    // got[15 + i] is frame 16 + i. The piece is at rest again on frame 19, and as the stick is
    // still held, frame 20 goes back to action 8 and starts a new count at 1.
    for (s32 i = 0; i < 5; i++) {
        SCOPED_TRACE(16 + i);
        EXPECT_EQ(got[15 + i].action, want[i].action);
        EXPECT_EQ(got[15 + i].timer, want[i].timer);
        EXPECT_EQ(got[15 + i].state, want[i].state);
    }
    EXPECT_EQ(rec(0)->position.z, z0 - 40.0f);
    // Two tables have to agree after a move. The new unit names record 0 and holds its item
    // number, while the old one is free in the first table and 0 in the second.
    EXPECT_EQ(place(0, 5, 4), 0);
    EXPECT_EQ(place(0, 5, 5), aMR_PLACE_FREE);
    EXPECT_EQ(cell(0, 5, 4), item_of(ONE));
    EXPECT_EQ(cell(0, 5, 5), 0);
    // The player stood at 180 and ends one unit further back, in the middle of unit 3.
    EXPECT_EQ(room_actor_->pull_player_pos.z, 140.0f);
    EXPECT_EQ(room_actor_->fit_ftr, -1);
}

// Same set-up as the pull with the stick reversed, but the player is not moved by the test. The
// piece goes from z 220 to 260 and comes to rest on frame 20, one frame later than a pull does.
TEST_F(RoomMove, PushIsBookedOnTheSixteenthFrameAndMovesThreeFramesLater) {
    hold_one();
    stick(0.0f, -1.0f);  // full away from the player
    std::vector<Row> got;
    for (s32 f = 1; f <= 20; f++) {
        hands_frame();
        got.push_back({room_actor_->player_action, room_actor_->push_timer, rec(0)->state});
    }
    for (s32 f = 1; f <= 15; f++) {
        SCOPED_TRACE(f);
        EXPECT_EQ(got[f - 1].action, 7);
        EXPECT_EQ(got[f - 1].timer, f + 1);
    }
    // The push leaves its timer as it was in its booking frame.
    const Row want[] = {{2, 17, 2}, {2, 0, 3}, {2, 0, 4}, {2, 0, 4}, {6, 0, 0}};
    // The timer still reads 17 on frame 16 and is 0 from frame 17 on, whereas a pull has cleared
    // it by the end of its booking frame.
    for (s32 i = 0; i < 5; i++) {
        SCOPED_TRACE(16 + i);
        EXPECT_EQ(got[15 + i].action, want[i].action);
        EXPECT_EQ(got[15 + i].timer, want[i].timer);
        EXPECT_EQ(got[15 + i].state, want[i].state);
    }
    EXPECT_EQ(rec(0)->position.z, 260.0f);
    EXPECT_EQ(cell(0, 5, 6), item_of(ONE));
    EXPECT_EQ(place(0, 5, 6), 0);
}

TEST_F(RoomMove, AStickInTheWedgeButShortOfFullRunsTheTimerAndBooksNothing) {
    hold_one();
    stick(0.55f, 0.78f);  // 0.95 long, within the pull wedge, y below 0.8
    // Thirty frames are well past the sixteenth, on which a full stick books. The timer going
    // beyond 17 while the state stays 0 shows that time alone does not book a move.
    for (s32 f = 1; f <= 30; f++) hands_frame();
    EXPECT_EQ(room_actor_->player_action, 8);
    EXPECT_GT(room_actor_->pull_timer, 17);
    EXPECT_EQ(rec(0)->state, 0);
    EXPECT_EQ(puffs(), 0u);
}

// A pull needs two units: (5, 4) for the piece and (5, 3) for the player. A push needs (5, 6) for
// the piece. The flat piece shows the difference: the player may back onto it, so that pull is
// allowed, but a held piece may not be pushed onto it.
TEST_F(RoomMove, RefusalsLeaveThePieceAndPuffAtThePlayer) {
    struct Case {
        const char* what;
        bool pull;
        s32 x, z;  // a unit to fill, layer 0
        u16 item;  // an item, or a furniture index to place when `piece`
        bool piece;
        bool refused;
    } cases[] = {
        {"wall behind the player", true, 5, 3, 0xFFFE, false, true},
        {"fence behind the player", true, 5, 3, 0xFE1F, false, true},
        {"kind 4 behind the player", true, 5, 3, 0x4001, false, true},
        {"piece behind the player", true, 5, 3, ONE, true, true},
        {"flat piece behind the player", true, 5, 3, RUG, true, false},
        {"item where the piece would go", true, 5, 4, 0x2203, false, true},
        {"nothing in the way", true, 0, 0, 0, false, false},
        {"push into an item", false, 5, 6, 0x2203, false, true},
        {"push into a piece", false, 5, 6, ONE, true, true},
        {"push into a flat piece", false, 5, 6, RUG, true, true},
        {"push with the way free", false, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so each row first tears that down and then
        // builds a new room. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        if (c.piece)
            put(c.item, c.x, c.z);
        else if (c.item != 0)
            cell(0, c.x, c.z) = c.item;
        // Comes after the row's obstacle is laid down, because hold_one makes the room from what
        // is there.
        Actor* p = hold_one();
        // Clears whatever the grab may have logged, so the counts below cover the push or pull
        // alone.
        effects().clear();
        stick(0.0f, c.pull ? 1.0f : -1.0f);
        for (s32 f = 1; f <= 16; f++) hands_frame();
        s16 slot = 0;
        // The obstacle may also be a ONE, so the held piece cannot be assumed to be record 0. It
        // is found by its name, its column, and either its place at z 220 or a state that shows it
        // is moving.
        for (s32 i = 0; i < l_aMR_work.len; i++)
            if (used(i) && rec(i)->position.x == 220.0f && rec(i)->name == ONE &&
                (rec(i)->position.z == 220.0f || rec(i)->state != 0))
                slot = (s16)i;
        // For an allowed move it is enough that the action has changed by frame 16 without a puff;
        // the full course of a move is covered by the two frame-by-frame tests.
        if (!c.refused) {
            EXPECT_EQ(room_actor_->player_action, c.pull ? 3 : 2);
            EXPECT_EQ(puffs(), 0u);
            continue;
        }
        ASSERT_EQ(puffs(), 1u);
        EXPECT_EQ(effects().back().pos.x, p->world.position.x);
        EXPECT_EQ(effects().back().pos.z, p->world.position.z);
        // A refusal must leave no trace on the piece: state, position and both tables are as they
        // were before the attempt.
        EXPECT_EQ(rec(slot)->state, 0);
        EXPECT_EQ(rec(slot)->position.z, 220.0f);
        EXPECT_EQ(place(0, 5, 5), slot);
        EXPECT_EQ(cell(0, 5, 5), item_of(ONE));
        EXPECT_EQ(room_actor_->pull_timer, 0);
        EXPECT_EQ(room_actor_->push_timer, 0);
        // The refused flag goes with a timer that stays at 0. Five more frames with the same stick
        // then bring neither a new attempt nor a second puff.
        EXPECT_EQ(c.pull ? room_actor_->pull_refused : room_actor_->push_refused, 1);
        // The room stays ready with a stopped timer while the stick stays.
        for (s32 f = 0; f < 5; f++) hands_frame();
        EXPECT_EQ(room_actor_->player_action, c.pull ? 8 : 7);
        EXPECT_EQ(c.pull ? room_actor_->pull_timer : room_actor_->push_timer, 0);
        EXPECT_EQ(puffs(), 1u);
        // Leaving the direction returns to holding.
        stick(0.0f, 0.0f);
        // One frame with the stick centred is enough to clear both flags and go back to action 6.
        hands_frame();
        EXPECT_EQ(room_actor_->player_action, 6);
        EXPECT_EQ(room_actor_->pull_refused, 0);
        EXPECT_EQ(room_actor_->push_refused, 0);
    }
}

TEST_F(RoomMove, ASecondCarrierIsRefusedWhileTheFirstCarries) {
    hold_one();
    // Pretends that record 7 is already carrying things. The held piece is record 0 and has a free
    // way, so the refusal can come only from the carrier slot being taken.
    room_actor_->fit_ftr = 7;
    stick(0.0f, 1.0f);
    for (s32 f = 1; f <= 16; f++) hands_frame();
    EXPECT_EQ(puffs(), 1u);
    EXPECT_EQ(rec(0)->position.z, 220.0f);
    EXPECT_EQ(cell(0, 5, 5), item_of(ONE));
}

TEST_F(RoomMove, AFailedFitLeavesNoCarrierBehind) {
    put(TABLE, 5, 5);
    make_room();
    // A carrier off the grid covers no units.
    Ftr_record off = *rec(0);
    off.position.x = -100.0f;
    EXPECT_EQ(aMR_RequestItemToFitFurniture(room_actor_, &off), 0);
    EXPECT_EQ(room_actor_->fit_ftr, -1);
    // A room without a layer 1.
    Item_no* kept = upper_[0];
    upper_[0] = nullptr;
    EXPECT_EQ(aMR_RequestItemToFitFurniture(room_actor_, rec(0)), 0);
    EXPECT_EQ(room_actor_->fit_ftr, -1);
    // With the layer back, the same record is accepted. This shows that the two failures left the
    // slot at -1, open to a new carrier, and that a table with nothing on it can still claim it.
    upper_[0] = kept;
    EXPECT_EQ(aMR_RequestItemToFitFurniture(room_actor_, rec(0)), 1);
    EXPECT_EQ(room_actor_->fit_ftr, 0);
}

TEST_F(RoomMove, TheTwoByTwoPullShiftsThePlayersEndSpotOntoItsUnit) {
    put(BIG, 5, 5);  // covers (5..6, 5..6), centre (240, 240)
    // Unit (6, 3) starts at x 240, only 10 from the end spot at x 230. After the shift to 220, the
    // centre of unit 5, the distance is 20 and the wall is out of reach, so the pull is booked.
    cell(0, 6, 3) = 0xFFFE;  // within 18 of the end spot, not within 0.5
    make_room();
    Actor* p = player(230.0f, 180.0f, 0);
    grab(p);
    stick(0.0f, 1.0f);
    for (s32 f = 1; f <= 16; f++) hands_frame();
    EXPECT_EQ(room_actor_->player_action, 3);
    EXPECT_EQ(room_actor_->pull_player_pos.x, 230.0f);
    EXPECT_EQ(room_actor_->pull_player_pos.z, 140.0f);
    EXPECT_EQ(room_actor_->pull_player_pos2.x, 220.0f);
    EXPECT_EQ(room_actor_->pull_player_pos2.z, 140.0f);
}

// The re-basing table, typed again from its description: by shape, face
// and held half, the new shape and the position offset in units.
TEST(RoomRebase, EveryEntryKeepsTheSameTwoUnits) {
    // The new shape and the step of the base unit, in units of 40.
    struct E {
        s32 shape, dx, dz;
    };
    // [shape][face] {ratio >= 0.5, ratio < 0.5}
    const E table[4][4][2] = {
        {{{2, 0, -1}, {2, 0, -1}}, {{2, 0, -1}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {2, 0, -1}}},
        {{{1, 0, 0}, {3, -1, 0}}, {{3, -1, 0}, {3, -1, 0}}, {{3, -1, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}},
        {{{2, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, 1}}, {{0, 0, 1}, {2, 0, 0}}},
        {{{1, 1, 0}, {3, 0, 0}}, {{3, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {1, 1, 0}}},
    };
    // Step from the base unit to the second unit, by shape: -z, -x, +z, +x.
    const s32 end[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    for (s32 s = 0; s < 4; s++)
        for (s32 d = 0; d < 4; d++)
            for (s32 h = 0; h < 2; h++) {
                SCOPED_TRACE(testing::Message() << "shape " << s << " face " << d << " half " << h);
                Ftr_record r{};
                r.shape = (u8)s;
                r.profile_shape = 3;
                r.position = {220.0f, 0.0f, 220.0f};
                // Half 0 passes exactly 0.5 and half 1 a value just below it, which pins the
                // boundary to the first column.
                aMR_ResetFurnitureType(&r, d, h == 0 ? 0.5f : 0.4999f);
                const E& e = table[s][d][h];
                EXPECT_EQ(r.shape, e.shape);
                EXPECT_EQ(r.position.x, 220.0f + 40.0f * e.dx);
                EXPECT_EQ(r.position.z, 220.0f + 40.0f * e.dz);
                const bool moved = e.dx != 0 || e.dz != 0;
                // The offset is on x even when the base moved along z, as for shape 0 held at face
                // 0.
                EXPECT_EQ(r.shape_offset.x, moved ? -40.0f : 0.0f) << "the model stays where it was";
                // The same two units, the other one as base when it moved.
                const std::set<s32> before = {5 + 16 * 5, 5 + end[s][0] + 16 * (5 + end[s][1])};
                const s32 bx = 5 + e.dx, bz = 5 + e.dz;
                // Shape 1 at face 0, second half: the base is (5, 5) with its other unit at (4,
                // 5). The entry {3, -1, 0} makes (4, 5) the base, and shape 3 points back to (5,
                // 5), so the covered pair is the same.
                const std::set<s32> after = {bx + 16 * bz, bx + end[e.shape][0] + 16 * (bz + end[e.shape][1])};
                EXPECT_EQ(before, after);
            }
}

// The units a quarter turn sweeps are the new end unit and the corner
// between the old and the new end; those it rubs lie behind both ends.
TEST(RoomRebase, SweptAndRubbedUnitsFollowFromTheTurn) {
    const s32 end[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    for (s32 s = 0; s < 4; s++)
        for (const s32 state : {8, 10}) {
            SCOPED_TRACE(testing::Message() << "shape " << s << " state " << state);
            // State 8 steps the shape up by one and state 10 down by one, both modulo 4; adding 3
            // avoids a negative value.
            const s32 t = state == 8 ? (s + 1) & 3 : (s + 3) & 3;
            Ftr_record r{};
            r.shape = (u8)s;
            aMR_TypeChangeByRotate(&r, state);
            EXPECT_EQ(r.shape, t);
            s32 units[2];
            aMR_GetRotateForbidData(units, s, state, 5, 5, 0);
            // For shape 0 and state 8 the new shape is 1. The swept units are the corner (4, 4)
            // and the new end (4, 5), that is 68 and 84; the rubbed ones are (5, 6) and (6, 5),
            // that is 101 and 86. Sets are compared, so the order inside the array is free.
            const std::set<s32> swept = {5 + end[s][0] + end[t][0] + 16 * (5 + end[s][1] + end[t][1]),
                                         5 + end[t][0] + 16 * (5 + end[t][1])};
            EXPECT_EQ(std::set<s32>(units, units + 2), swept);
            aMR_GetRotateForbidData(units, s, state, 5, 5, 1);
            const std::set<s32> rubbed = {5 - end[s][0] + 16 * (5 - end[s][1]), 5 - end[t][0] + 16 * (5 - end[t][1])};
            EXPECT_EQ(std::set<s32>(units, units + 2), rubbed);
        }
}

TEST_F(RoomMove, TurnsNeedTheSweptUnitsFreeAndTheStickBackBetween) {
    put(TABLE2, 5, 5);  // covers (5, 5) and (6, 5)
    put(TOP, 5, 5, 0, 1);  // a lamp on the end that becomes the far one
    make_room();
    // Held near the second unit's end of the long -z face: re-based there.
    Actor* p = player(270.0f, 180.0f, 0);
    // The table lies as shape 3 with its base at x 220. Held near its second unit, it becomes
    // shape 1 with the base one unit on, at x 260, and still covers the same two units.
    grab(p);
    // Turning right sweeps (5, 4) and (6, 4), the player's unit: refused.
    stick(1.0f, 0.0f);
    // A turn is tried on the first frame with the stick over, without the sixteen-frame wait of a
    // push or pull.
    hands_frame();
    EXPECT_EQ(puffs(), 1u);
    EXPECT_EQ(room_actor_->turn_armed, 0);
    EXPECT_EQ(rec(0)->state, 0);
    EXPECT_EQ(rec(0)->shape, 1) << "the re-basing stays";
    EXPECT_EQ(rec(0)->position.x, 260.0f);
    EXPECT_EQ(place(0, 5, 5), 0);
    EXPECT_EQ(place(0, 6, 5), 0);
    // Left sweeps (5, 6) and (6, 6), but only once the stick was back.
    stick(-1.0f, 0.0f);
    // Swinging straight to the other side does not count as letting go. Nothing is tried, so there
    // is no second puff either.
    hands_frame();
    EXPECT_EQ(rec(0)->state, 0);
    EXPECT_EQ(puffs(), 1u);
    // A small deflection is enough to arm the next turn; the stick need not be exactly at zero.
    stick(0.05f, -0.05f);
    hands_frame();
    EXPECT_EQ(room_actor_->turn_armed, 1);
    stick(-1.0f, 0.0f);
    hands_frame();
    // The same frame may already have advanced the turn from 8 to 9, so both are accepted.
    EXPECT_TRUE(rec(0)->state == 8 || rec(0)->state == 9);
    EXPECT_EQ(room_actor_->player_action, 4);
    EXPECT_EQ(rec(0)->target_angle_y, 90.0f);
    EXPECT_EQ(rec(0)->shape, 2);
    // Shape 2 reaches from the base (6, 5) to (6, 6). The tables change when the turn is booked,
    // long before the angle gets to 90, and the old end (5, 5) is free at once.
    EXPECT_EQ(place(0, 6, 5), 0);
    EXPECT_EQ(place(0, 6, 6), 0);
    EXPECT_EQ(place(0, 5, 5), aMR_PLACE_FREE);
    EXPECT_EQ(sounds().back().num, 1050);
    // The cap makes a turn that does not finish fail in the checks below instead of hanging the
    // test.
    for (s32 f = 0; f < 60 && rec(0)->state != 0; f++) hands_frame();
    EXPECT_EQ(rec(0)->angle_y, 90.0f);
    EXPECT_EQ(room_actor_->player_action, 6);
    // The lamp turned about the new base (6, 5): from (5, 5) to (6, 6).
    EXPECT_EQ(cell(1, 6, 6), item_of(TOP, 1));
    EXPECT_EQ(cell(1, 5, 5), 0);
    EXPECT_EQ(rec(1)->position.x, 260.0f);
    EXPECT_EQ(rec(1)->position.z, 260.0f);
}

TEST_F(RoomMove, RubbingPiecesRefuseATurnOnlyWhenBothRub) {
    for (const s32 other_rubs : {0, 1}) {
        SCOPED_TRACE(other_rubs);
        TearDown();
        SetUp();
        set_row(121, 4);
        // The kind is written into the row after set_row and before the refresh, and the neighbour
        // is put down before hold_one makes the room.
        aMR_profile_rows[121].friction_kind = 1;
        set_row(122, 4);
        aMR_profile_rows[122].friction_kind = (u8)other_rubs;
        aMR_RefreshProfiles(-1);
        put(122, 6, 5);
        hold_one(121);
        stick(-1.0f, 0.0f);
        hands_frame();
        const s32 booked = rec(0)->state == 8 || rec(0)->state == 9;
        // The held piece rubs in both rounds. It is refused only when the neighbour at (6, 5) rubs
        // as well.
        EXPECT_EQ(booked, other_rubs == 0);
        EXPECT_EQ(puffs(), other_rubs ? 1u : 0u);
    }
}

TEST_F(RoomMove, ACupOnAPushedTableRidesOneUnitAndKeepsItsFacing) {
    put(TABLE, 5, 5);
    cell(1, 5, 5) = 0x2203;
    // The arguments are z, x, layer, so this is the cup's own unit on the table top.
    set_angle(5, 5, 1, 0x3000);
    make_room();
    Actor* p = player(220.0f, 180.0f, 0);
    grab(p);
    stick(0.0f, -1.0f);
    for (s32 f = 1; f <= 16; f++) hands_frame();
    ASSERT_EQ(room_actor_->player_action, 2);
    EXPECT_EQ(room_actor_->fit_ftr, 0);
    EXPECT_EQ(cell(1, 5, 5), 0) << "off the layer while it rides";
    // The item is written back only when the ride ends: carrier slot released, cup on (5, 6), old
    // unit empty, and the angle moved along with it.
    for (s32 f = 0; f < 10 && room_actor_->player_action != 6; f++) hands_frame();
    EXPECT_EQ(room_actor_->fit_ftr, -1);
    EXPECT_EQ(cell(1, 5, 6), 0x2203);
    EXPECT_EQ(cell(1, 5, 5), 0);
    EXPECT_EQ(get_angle(6, 5, 1), 0x3000);
}

TEST_F(RoomMove, ALampOnATurnedTableLandsOnItsNewEndTurnedAlong) {
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        TearDown();
        SetUp();
        put(TABLE2, 5, 5);
        put(TOP, 6, 5, 0, 1);
        cell(1, 5, 5) = 0x2203;
        set_angle(5, 5, 1, 0x1000);
        make_room();
        s32 lamp = -1;
        // The lamp is looked up by name, because its record index depends on what else is in the
        // room.
        for (s32 i = 0; i < l_aMR_work.len; i++)
            if (used(i) && rec(i)->name == TOP) lamp = i;
        ASSERT_GE(lamp, 0);
        // From the +z face a left turn is free; from the -z face a right one.
        Actor* p = left ? player(230.0f, 260.0f, (s16)0x8000) : player(230.0f, 180.0f, 0);
        grab(p);
        stick(1.0f, 0.0f);  // left from the +z face, right from the -z face
        hands_frame();
        ASSERT_EQ(room_actor_->player_action, 4);
        EXPECT_EQ(room_actor_->fit_ftr, 0);
        for (s32 f = 0; f < 60 && room_actor_->player_action != 6; f++) hands_frame();
        // The table starts as shape 3. A left turn makes it shape 0, which reaches to (5, 4); a
        // right turn makes it shape 2, which reaches to (5, 6). The player at x 230 is near the
        // base unit, so the base stays at (5, 5).
        const s32 z = left ? 4 : 6;
        EXPECT_EQ(room_actor_->fit_ftr, -1);
        EXPECT_EQ(cell(1, 5, z), item_of(TOP, left ? 1 : 3));
        EXPECT_EQ(aMR_place_table[1][5 + 16 * z], lamp);
        EXPECT_EQ(aMR_place_table[1][6 + 16 * 5], aMR_PLACE_FREE);
        EXPECT_EQ(rec(lamp)->position.x, 220.0f);
        EXPECT_EQ(rec(lamp)->position.z, 20.0f + 40.0f * z);
        EXPECT_EQ(rec(lamp)->angle_y, left ? 90.0f : -90.0f);
        // The cup on the base unit stays there, its facing turned along.
        EXPECT_EQ(cell(1, 5, 5), 0x2203);
        // 0x4000 is a quarter of the 16-bit circle: 0x1000 becomes 0x5000 for left and -0x3000 for
        // right, hence the cast back to s16.
        EXPECT_EQ(get_angle(5, 5, 1), (s16)(0x1000 + (left ? 0x4000 : -0x4000)));
    }
}

TEST(RoomPushDirect, ThePushStickIsTheFaceTurnedAround) {
    // The opposite face is two steps on, modulo 4, so applying the table twice gives the first
    // value back.
    const s32 want[4] = {2, 3, 0, 1};
    for (s32 d = 0; d < 4; d++) EXPECT_EQ(aMR_PullDirect2PushDirect(d), want[d]) << d;
}

TEST_F(RoomMove, ACockroachRunsOutBetweenTheNearCornersAndTheFarSide) {
    put(TWO, 5, 5);  // corners (200, 200), (200, 240), (280, 240), (280, 200)
    put(ONE, 9, 9);
    make_room();
    aMR_RewriteFactorInfo(play());
    struct Case {
        // Mode 1 gives a spot three quarters of the way from the near side to the far one, mode 0
        // a quarter of the way. From (230, 180) the near side is centred on (240, 200) and the
        // depth is 40, giving z 230 or 210. From (290, 230) it is centred on (280, 220) with a
        // depth of 80, giving x 220 or 260.
        f32 px, pz;
        s32 mode;
        f32 x, z;
    } cases[] = {
        // nearest (200, 200), then (280, 200): the side corner is (200, 240)
        {230, 180, 1, 240, 230},
        {230, 180, 0, 240, 210},
        // nearest (280, 240), then (280, 200): the side corner turns to (200, 240)
        {290, 230, 1, 220, 220},
        {290, 230, 0, 260, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.pz << " mode " << c.mode);
        const xyz_t p = {c.px, 0.0f, c.pz};
        xyz_t out{};
        ASSERT_EQ(aMR_GokiburiPos_Common(&out, rec(0), &p, c.mode), 1);
        EXPECT_FLOAT_EQ(out.x, c.x);
        EXPECT_FLOAT_EQ(out.z, c.z);
    }
    const xyz_t p = {300.0f, 0.0f, 300.0f};
    xyz_t out{};
    ASSERT_EQ(aMR_GokiburiPos_Common(&out, rec(1), &p, 1), 1);
    EXPECT_EQ(out.x, rec(1)->position.x) << "a one-unit piece: its own position";
    EXPECT_EQ(out.z, rec(1)->position.z);
}

TEST_F(RoomMove, MoveSoundsByPieceFloorAndFace) {
    make_room();
    // Piece 1046 sounds when the state and the contact part fit together, with 126 for states 1
    // and 2 and 125 for state 5. Piece 1272 sounds for part 0 in states 1 and 4 on floors 26 and
    // 48. The -1 rows change one of these conditions or the piece itself.
    struct Case {
        u16 name;
        s16 state;
        s32 part;
        u8 floor;
        s32 sound;  // -1 none of the room's own
    } cases[] = {
        {1046, 1, 0, 0, 126}, {1046, 5, 1, 0, 125}, {1046, 5, 3, 0, 125}, {1046, 2, 2, 0, 126},
        {1046, 0, 1, 0, -1},  {1046, 8, 0, 0, -1},  {1272, 1, 0, 26, 375}, {1272, 4, 0, 48, 375},
        {1272, 5, 0, 26, -1}, {1272, 1, 2, 26, -1}, {1272, 1, 0, 25, -1}, {ONE, 1, 0, 26, -1},
    };
    // The floor index is a global shared with other tests, so it is put back after the loop.
    const u8 kept = common_data.floor_se_idx;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " state " << c.state << " part " << c.part << " floor "
                                        << (int)c.floor);
        Ftr_record r{};
        r.name = c.name;
        r.state = c.state;
        r.position = {100.0f, 0.0f, 140.0f};
        room_actor_->contact[0].part = c.part;
        common_data.floor_se_idx = c.floor;
        sounds().clear();
        aMR_SetMoveSE(room_actor_, &r);
        if (c.sound < 0) {
            EXPECT_TRUE(sounds().empty());
        } else {
            ASSERT_EQ(sounds().size(), 1u);
            EXPECT_EQ(sounds()[0].num, c.sound);
            EXPECT_EQ(sounds()[0].pos.z, 140.0f);
        }
    }
    common_data.floor_se_idx = kept;
}

TEST_F(RoomMove, ATwoByTwoPieceRubsOnlyAgainstAnotherRubbingNeighbour) {
    for (const bool neighbour : {false, true}) {
        SCOPED_TRACE(neighbour);
        TearDown();
        SetUp();
        aMR_profile_rows[BIG].friction_kind = 1;
        set_row(122, 4);
        aMR_profile_rows[122].friction_kind = 1;
        aMR_RefreshProfiles(-1);
        put(BIG, 5, 5);
        // Unit (6, 4) touches the -z side of the block (5..6, 5..6). Two units on each of the four
        // sides make the eight that are looked at.
        if (neighbour) put(122, 6, 4);  // the last of the eight around it
        make_room();
        s32 big = -1;
        for (s32 i = 0; i < l_aMR_work.len; i++)
            if (used(i) && rec(i)->name == BIG) big = i;
        ASSERT_GE(big, 0);
        // The result is 1 when nothing rubs and 0 when a rubbing neighbour is found, even though
        // the piece itself rubs in both rounds.
        EXPECT_EQ(aMR_SearchNextSituation(rec(big)), neighbour ? 0 : 1);
    }
}

TEST_F(RoomMove, TheHouseRoomIndexComesFromTheFieldId) {
    struct Case {
        u16 id;
        // Ids from 0x6000 up give their last digit. 0x3002 also ends in 2 but belongs to another
        // group and gives 0.
        s32 room;
    } cases[] = {{0x6000, 0}, {0x6002, 2}, {0x6003, 3}, {0x4000, 0}, {0x3002, 0}};
    for (const Case& c : cases) {
        field_->id(c.id);
        EXPECT_EQ(aMR_GetPlayerRoomIdx(), c.room) << std::hex << c.id;
    }
    field_->id(0x6000);
}

TEST(RoomPullSlip, TheSecondEndSpotCentresAcrossThePull) {
    struct Case {
        s32 d;
        f32 x, z;  // the second spot after the slip
    } cases[] = {{0, 220.0f, 147.0f}, {2, 220.0f, 147.0f}, {1, 233.0f, 140.0f}, {3, 233.0f, 140.0f}};
    // Directions 0 and 2 run along z, so x goes from 233 to the centre of unit 5, 220, and z keeps
    // 147. Directions 1 and 3 run along x, so z goes from 147 to the centre of unit 3, 140, and x
    // keeps 233.
    for (const Case& c : cases) {
        const xyz_t end = {233.0f, 0.0f, 147.0f};
        xyz_t second = end;
        aMR_GetPullSlip(&second, &end, c.d);
        EXPECT_EQ(second.x, c.x) << c.d;
        EXPECT_EQ(second.z, c.z) << c.d;
    }
}
