// The room's tables: which talk each dialogue state opens (its message, a
// speak or a report, with or without the zoom sound), and which behaviour
// each furniture index gets from the kinds' bindings.
#include "room_msg_rig.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/m_play.h"

#include <map>

using namespace room_test;

namespace {

// Checks two lookup tables by running them instead of reading them. Dialogue states are set as
// msg_next, one step() is run, and the fake talk shows which message and kind came out. Furniture
// kinds are bound, then their mv is called with the switch signal set while stub functions in the
// room's clip note the arguments under the furniture index. The last test follows two dialogue
// states through to the switch of a music player. The binding table is a global, so it is emptied
// after each test.
class RoomTables : public RoomMsgFixture {
protected:
    void TearDown() override {
        std::memset(aMR_profile_part_table, 0, sizeof(aMR_profile_part_table));
        RoomMsgFixture::TearDown();
    }
};

struct Call {
    f32 a, b;
    s32 game, program;
};
// Keyed by furniture index, so a second call for one index replaces the first. The presence of a
// key is what shows that a stub was reached.
std::map<u16, Call>& calls() {
    static std::map<u16, Call> c;
    return c;
}
void open_close(Ftr_record* p, My_Room_actor*, Game_play*, f32 s, f32 e) { calls()[p->name] = {s, e, 0, 0}; }
void mini_disk(Ftr_record* p, My_Room_actor*, f32 s, f32 e) { calls()[p->name] = {s, e, 0, 0}; }
void ruvex(Ftr_record* p, My_Room_actor*, Game_play*, s32 game, s32 program) {
    calls()[p->name] = {0, 0, game, program};
}

}  // namespace

TEST_F(RoomTables, EachDialogueStateOpensItsTalk) {
    struct Row {
        s32 state, msg, kind, zoom;
    };
    const Row rows[] = {{2, 2570, 9, 0},   {3, 2571, 9, 0},   {4, 12058, 9, 0},  {5, 12059, 9, 0},
                        {9, 2572, 9, 0},   {10, 2573, 9, 0},  {11, 12060, 9, 0}, {12, 12061, 9, 0},
                        {19, 12063, 8, 0}, {24, 4279, 9, 1},  {25, 4286, 9, 1},  {26, 4280, 9, 1},
                        {27, 4281, 9, 1},  {28, 4282, 9, 1},  {40, 11122, 9, 1}, {42, 11122, 9, 1},
                        {44, 12392, 9, 1}, {45, 12392, 9, 1}, {50, 11113, 9, 1}, {51, 12395, 8, 1},
                        {52, 14986, 9, 1}, {53, 15089, 9, 1}, {54, 15192, 9, 1}, {55, 11115, 8, 1}};
    put(DRAWER, 3, 3);
    make_room();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.state);
        // One room serves all rows, so the current state is put back to 0 first; step() then has a
        // change to carry out, whatever the row before left behind.
        room_actor_->msg_now = 0;
        room_actor_->msg_next = (s16)r.state;
        fake() = FakeTalk{};
        step();
        EXPECT_EQ(now(), r.state);
        EXPECT_EQ(fake().pending_kind_seen, r.kind);
        ASSERT_EQ(fake().shown.size(), 1u);
        EXPECT_EQ(fake().shown[0], r.msg);
        // The zoom column counts only for kind 9. In the kind 8 rows, states 19, 51 and 55, the
        // value is compared with itself and the camera is checked instead.
        EXPECT_EQ(mDemo_Get_info()->zoom_sound, r.kind == 9 ? r.zoom : mDemo_Get_info()->zoom_sound);
        if (r.kind == 8) { EXPECT_EQ(mDemo_Get_info()->camera, 1) << "a speak talk's camera"; }
        EXPECT_EQ(mDemo_Get_info()->colour[2], 20) << "the room's window colour";
        // Clears what this row's talk may have left, so that the next state is not held up by it.
        common_data.emu_status = 0;
        room_actor_->emu_msg_busy = 0;
    }
    // The states without a message change at once, with no talk.
    for (s32 s : {1, 7, 8, 14, 15, 16, 17, 21, 22, 23, 30, 31, 32, 33, 34, 35, 41, 43, 46, 47, 48, 49, 56, 58}) {
        SCOPED_TRACE(s);
        room_actor_->msg_now = 0;
        room_actor_->msg_next = (s16)s;
        fake() = FakeTalk{};
        fake().other_demo = true;  // keeps the inventory and music box shut
        step();
        EXPECT_EQ(now(), s);
        EXPECT_TRUE(fake().shown.empty());
    }
}

TEST_F(RoomTables, KindsGetTheirBehaviours) {
    // Index to end frame. The start is 1 for all of them, so {4, 12} stands for a move from 1.0 to
    // 12.0.
    const std::map<u16, f32> storage = {
        {0, 16}, {1, 16}, {2, 16}, {3, 16}, {4, 12}, {5, 12}, {6, 12}, {7, 12}, {8, 12}, {9, 12},
        {10, 12}, {11, 12}, {12, 10}, {13, 12}, {14, 12}, {15, 10}, {16, 10}, {17, 10}, {18, 10}, {19, 10},
        {20, 10}, {21, 10}, {22, 10}, {23, 10}, {24, 10}, {25, 10}, {26, 10}, {27, 10}, {28, 10}, {29, 12},
        {30, 16}, {31, 10}, {1004, 10}, {1005, 16}, {1232, 12}, {1234, 10}};
    const u16 music[] = {85, 121, 910, 911, 912, 913, 914, 915, 916, 917, 927, 928, 933, 934, 935, 964};
    const u8 games[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Read together with games by position: piece 897 is i = 7, so game 8 and program 255. That
    // 255 is compared as a plain 255 and differs from the -1 expected of piece 909.
    const u8 programs[15] = {1, 2, 3, 4, 5, 6, 7, 255, 9, 255, 11, 12, 13, 14, 255};
    make_room();
    // The bound behaviours reach these functions through the room's clip, so the stubs can go in
    // only once make_room() has produced the actor.
    room_actor_->clip.open_close_common_move = open_close;
    room_actor_->clip.mini_disk_common_move = mini_disk;
    room_actor_->clip.ruvex_emu_common_move = ruvex;
    calls().clear();
    aMR_BindFurnitureKinds();
    // An ASSERT in a lambda leaves only the lambda. The count check after a run() is what stops
    // the test when the piece had no behaviour to call.
    auto run = [&](u16 index) {
        set_row(index, 4);
        aMR_RefreshProfiles(index);
        const Ftr_profile* p = aMR_GetFurnitureProfile(index);
        ASSERT_NE(p->func, nullptr) << index;
        ASSERT_NE(p->func->mv, nullptr) << index;
        Ftr_record r{};
        r.name = index;
        r.switch_changed = 1;
        p->func->mv(&r, room_actor_, play(), nullptr);
    };
    for (const auto& [index, end] : storage) {
        run(index);
        ASSERT_EQ(calls().count(index), 1u) << index;
        EXPECT_EQ(calls()[index].a, 1.0f) << index;
        EXPECT_EQ(calls()[index].b, end) << index;
    }
    for (u16 index : music) {
        run(index);
        ASSERT_EQ(calls().count(index), 1u) << index;
        // operator[] creates a zeroed entry for a missing key, so these zeros mean something only
        // because the count was checked first.
        EXPECT_EQ(calls()[index].a, 0.0f);
        EXPECT_EQ(calls()[index].b, 0.0f);
    }
    for (u16 i = 0; i < 15; i++) {
        run(890 + i);
        ASSERT_EQ(calls().count(890 + i), 1u);
        EXPECT_EQ(calls()[890 + i].game, games[i]) << 890 + i;
        EXPECT_EQ(calls()[890 + i].program, programs[i]) << 890 + i;
    }
    run(909);
    EXPECT_EQ(calls()[909].game, 0) << "the disk add-on offers the card's games";
    EXPECT_EQ(calls()[909].program, -1);
    // 36 storage pieces, 16 music pieces and 15 + 1 consoles make 68 keys, so no stub was called
    // under an index outside these lists.
    EXPECT_EQ(calls().size(), storage.size() + 16 + 16);
    // Clocks all draw; the meza clock's skeleton comes with its profile.
    for (u16 index : {931, 932, 939, 936, 940, 938, 1006, 937, 960, 341, 929, 321, 193, 154, 95, 930, 923, 1228}) {
        set_row(index, 4);
        aMR_RefreshProfiles(index);
        ASSERT_NE(aMR_GetFurnitureProfile(index)->func, nullptr) << index;
        EXPECT_NE(aMR_GetFurnitureProfile(index)->func->dw, nullptr) << index;
        EXPECT_EQ(aMR_GetFurnitureProfile(index)->key_anime != nullptr, index == 154) << index;
    }
    // The remark console only draws; the plain console-shaped piece has nothing.
    set_row(1200, 4);
    set_row(113, 4);
    // One call with -1 covers both rows set above, where the earlier calls named a single index.
    aMR_RefreshProfiles(-1);
    EXPECT_EQ(aMR_GetFurnitureProfile(1200)->func->mv, nullptr);
    EXPECT_NE(aMR_GetFurnitureProfile(1200)->func->dw, nullptr);
    EXPECT_EQ(aMR_GetFurnitureProfile(113)->func, nullptr);
}

TEST_F(RoomTables, OwnersThirdAnswerSwitchesTheMusicPlayer) {
    put(MUSIC, 2, 2);
    make_room();
    Ftr_record* a = rec(0);
    a->items[0] = 0x2A05;
    a->switch_on = 1;
    room_actor_->demo_flag = 1;
    // demo_ftr is the index of the piece being talked about and has to match the record taken with
    // rec(0).
    room_actor_->demo_ftr = 0;
    room_actor_->msg_next = 25;
    step();
    // Answers count from 0, so 2 is the third. The switch turns over at the answer itself, while
    // the visitor's below waits for the talk to end.
    answer(2);
    EXPECT_EQ(a->switch_on, 0) << "on becomes off";
    EXPECT_EQ(next(), 35);
    EXPECT_EQ(win()->cancel_normal_continue, 1);
    // A visitor's song player is switched as the remark ends.
    restart();
    common_data.field_type = 3;
    put(MUSIC, 2, 2);
    make_room();
    // The room has been built anew, so the record is fetched again; the pointer from the first
    // half belongs to the old room.
    a = rec(0);
    a->items[0] = 0x2A05;
    room_actor_->demo_flag = 1;
    room_actor_->demo_ftr = 0;
    room_actor_->msg_next = 28;
    step();
    // Still off while the remark is open. Checking before talk_ends() pins the moment of the
    // change, not just its result.
    EXPECT_EQ(a->switch_on, 0);
    talk_ends();
    EXPECT_EQ(a->switch_on, 1);
    EXPECT_EQ(next(), 35);
}
