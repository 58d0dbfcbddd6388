// Walking into seats and beds: the 15 frames, the faces that lead onto them,
// the stick's heading, the blocked foot end, the directions passed on, and
// the bed action's answers.
#include "room_hands_fixture.h"

using namespace room_test;

namespace {

constexpr u16 SOFA = 140;    // two units, sit from the front
constexpr u16 STOOL = 141;   // one unit, sit from every side
constexpr u16 BED = 142;     // two units, the pillow at the anchor unit
constexpr u16 WIDE = 143;    // two by two

class RoomSeat : public RoomHands {
protected:
    void SetUp() override {
        RoomHands::SetUp();
        set_row(SOFA, 3, 0, 0, 0x04);
        set_row(STOOL, 4, 0, 0, 0x02);
        set_row(BED, 3, 0, 0, 0x08);
        set_row(WIDE, 5, 0, 0, 0x10);
        aMR_RefreshProfiles(-1);
    }
    // The stick pushing the player along its facing, turned by `off` (16-bit).
    void push_along(s16 facing, s32 off, f32 magnitude = 1.0f) {
        const s16 a = (s16)(facing + 0x4000 + off);  // heading 0 with the camera at 0
        const f32 r = a * 3.14159265f / 32768.0f;
        stick(magnitude * std::cos(r), magnitude * std::sin(r));
        play()->game.mcon.angle = a;
        play()->game.mcon.magnitude = magnitude;
    }
    // Frames until the room asks something of the player, -1 within `limit`.
    s32 frames_to_ask(s32 limit) {
        for (s32 f = 1; f <= limit; f++) {
            hands_frame();
            if (!asked().empty()) return f;
        }
        return -1;
    }
};

}  // namespace

TEST_F(RoomSeat, SeatsTakeTheSittersFromTheirListedFaces) {
    struct Case {
        u16 index;
        bool front;
        s32 frames;  // -1 never
    } cases[] = {
        {CHAIR, true, 15}, {CHAIR, false, -1}, {SOFA, true, 15},
        {SOFA, false, -1}, {STOOL, true, 15},  {STOOL, false, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << (c.front ? " front" : " back"));
        TearDown();
        SetUp();
        put(c.index, 5, 5);
        make_room();
        const s16 facing = c.front ? (s16)0x8000 : 0;
        player(230.0f, c.front ? 260.0f : 180.0f, facing);
        push_along(facing, 0);
        ASSERT_EQ(frames_to_ask(30), c.frames);
        if (c.frames < 0) continue;
        EXPECT_EQ(asked()[0].kind, 's');
        EXPECT_EQ(asked()[0].a, c.front ? 0 : 2) << "the player's direction index";
        EXPECT_EQ(asked()[0].b, c.index);
        EXPECT_EQ(asked()[0].pos.z, c.front ? 260.0f : 180.0f);
        EXPECT_EQ(room_actor_->hold_pos.x, asked()[0].pos.x);
        hands_frame();
        EXPECT_EQ(asked().size(), 2u) << "asked again every frame while the count holds";
    }
}

TEST_F(RoomSeat, TheHeadingMagnitudeAndFacingWindows) {
    struct Case {
        s32 off;       // stick heading off the facing, 16-bit
        f32 magnitude;
        s16 turn;      // the player's facing off the face
        bool sits;
    } cases[] = {
        {0, 1.0f, 0, true},          {2729, 1.0f, 0, true},    {2730, 1.0f, 0, false},
        {-1, 1.0f, 0, false},        {0, 0.61f, 0, true},      {0, 0.6f, 0, false},
        {0, 1.0f, 2600, true},       {0, 1.0f, 2800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.off << " " << c.magnitude << " " << c.turn);
        TearDown();
        SetUp();
        put(CHAIR, 5, 5);
        make_room();
        const s16 facing = (s16)(0x8000 + c.turn);
        player(220.0f, 260.0f, facing);
        push_along(facing, c.off, c.magnitude);
        EXPECT_EQ(frames_to_ask(20) == 15, c.sits);
    }
}

TEST_F(RoomSeat, BedsTakeTheSleeperFromTheLongFacesOnly) {
    struct Case {
        const char* what;
        f32 x, z;
        s16 facing;
        bool lies;
        s32 level;
    } cases[] = {
        {"back, the pillow end", 230.0f, 180.0f, 0, true, 4},
        {"back, the foot end", 260.0f, 180.0f, 0, true, 4},
        {"front", 250.0f, 260.0f, (s16)0x8000, true, 3},
        {"the foot's short face", 300.0f, 220.0f, (s16)0xC000, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        put(BED, 5, 5);  // (5, 5) pillow and (6, 5) foot
        make_room();
        player(c.x, c.z, c.facing);
        push_along(c.facing, 0);
        const s32 f = frames_to_ask(30);
        EXPECT_EQ(f, c.lies ? 15 : -1);
        if (!c.lies) continue;
        EXPECT_EQ(asked()[0].kind, 'b');
        EXPECT_EQ(asked()[0].a, c.level);
        EXPECT_EQ(asked()[0].b, 2) << "the head direction 1 at angle 0 is level 2";
        EXPECT_EQ(asked()[0].c, BED);
        EXPECT_EQ(asked()[0].pos.x, 240.0f) << "half a unit out from the face's middle";
        EXPECT_EQ(asked()[0].pos.z, c.z < 220.0f ? 180.0f : 260.0f);
        EXPECT_EQ(room_actor_->bed_ftr, 0);
    }
}

TEST_F(RoomSeat, ABlockedFootEndKeepsThePillowSideOut) {
    for (const u16 beside : {(u16)0xFFFE, (u16)0xFE1F, (u16)0x4001, (u16)0, (u16)RUG, (u16)ONE}) {
        SCOPED_TRACE(beside);
        TearDown();
        SetUp();
        put(BED, 5, 5);
        if (beside == RUG || beside == ONE)
            put(beside, 6, 4);
        else
            cell(0, 6, 4) = beside;
        make_room();
        player(225.0f, 180.0f, 0);  // beside the pillow: unit (5, 4)
        push_along(0, 0);
        const bool blocked = beside != 0 && beside != RUG;
        EXPECT_EQ(frames_to_ask(30), blocked ? -1 : 15);
        if (blocked) { EXPECT_EQ(room_actor_->bed_timer, 0); }
    }
}

TEST(RoomBedDirections, LevelsAndHeads) {
    const s32 levels[6] = {-1, 3, 2, 4, 1, -1};
    for (s32 i = -1; i <= 4; i++) EXPECT_EQ(aMR_ConvertDirectLevel(i), levels[i + 1]) << i;
    struct Head {
        u16 angle;
        s32 head;
    } heads[] = {{0x3FFD, 1}, {0x3FFE, 2}, {0x4002, 2}, {0x4003, 1}, {0x7FFE, 3}, {0x8002, 3},
                 {0xBFFE, 0}, {0xC002, 0}, {0, 1},      {0xC003, 1}};
    for (const Head& h : heads) {
        Ftr_record r{};
        r.angle_s = (s16)h.angle;
        EXPECT_EQ(aMR_GetBedHeadDirect(&r), h.head) << h.angle;
    }
}

TEST_F(RoomSeat, TheBedActionAnswersForEachSide) {
    struct Case {
        f32 x, z;
        s32 direction;
        s32 answer;
    };
    // The bed lain in covers (5, 5) and (6, 5); a second bed lies beside it
    // at (5, 6), either the same way (foot ends in one column) or turned.
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned neighbour" : "parallel neighbour");
        TearDown();
        SetUp();
        put(BED, 5, 5);
        put(BED, 5, 6, turned ? 2 : 0);
        put(turned ? RUG : ONE, 4, 5);
        cell(0, 5, 4) = 0xFFFE;
        make_room();
        Actor* p = player(220.0f, 220.0f, 0);
        room_actor_->bed_ftr = -1;
        for (s32 i = 0; i < l_aMR_work.len; i++)
            if (used(i) && rec(i)->name == BED && rec(i)->position.x == 220.0f && rec(i)->position.z == 220.0f)
                room_actor_->bed_ftr = (s16)i;
        ASSERT_GE(room_actor_->bed_ftr, 0);
        const Case cases[] = {
            {220, 220, 0, 1},               // its own unit
            {220, 220, 1, 1},               // its foot
            {220, 220, 2, turned ? 2 : 0},  // a flat piece, or other furniture
            {220, 220, 3, 0},               // a wall
            {220, 220, 4, turned ? 0 : 1},  // the neighbour bed
            {260, 220, 3, 2},               // floor
            {260, 220, 1, 2},               // floor
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.z << " dir " << c.direction);
            p->world.position = {c.x, 0.0f, c.z};
            EXPECT_EQ(aMR_GetBedAction(p, c.direction), c.answer);
        }
        p->world.position = {620.0f, 0.0f, 220.0f};
        EXPECT_EQ(aMR_GetBedAction(p, 1), 0) << "off the field";
    }
}
