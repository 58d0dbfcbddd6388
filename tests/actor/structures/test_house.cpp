// The villager house on the structure bench: what it takes from its
// villager's placement entry, the ground it raises and the unit it holds,
// the door's requests with frame-exact door sounds, the knock with the away
// check's answers, the window light's night edges and the way in.
#include "structure_bench.h"

#include "actor/structures/ac_house.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_walk.h"
#include "villagers/m_npc_schedule.h"
#include "villagers/m_post_office.h"

#include <array>
#include <cstring>
#include <tuple>

using namespace structure_bench;

// These shared resources are declared without const because the fixture overwrites them with bench
// shapes. They belong to the whole test program, so SetUp keeps copies and TearDown puts them
// back; a change left behind would leak into later tests.
extern cKF_Skeleton_R cKF_bs_r_obj_s_house1, cKF_bs_r_obj_s_house3;
extern cKF_Animation_R cKF_ba_r_obj_s_house1, cKF_ba_r_obj_s_house1_out, cKF_ba_r_obj_s_house3,
    cKF_ba_r_obj_s_house3_out;

// The test program's player library answers the forced-speak check so.
extern Actor* mPlib_fake_force_speak_actor;

namespace {

Door_data* door_label_answer(Game_play*);
// What the player's label entry hands back. It is a void pointer so that a test can assign a
// Structure_actor directly; null means the player has not taken a door.
void* label_answer = nullptr;
Door_data* door_label_answer(Game_play*) { return static_cast<Door_data*>(label_answer); }
Door_data* no_answer(Game_play*) { return nullptr; }

// A 51-frame door on the bench skeleton.
cKF_Animation_R door51 = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 51};

class House : public StructureBench {
protected:
    // Builds the town from nothing for each test. The copies in kept_ and kept_anime_ have to be
    // taken before the loops below overwrite the originals, or TearDown would restore the bench
    // shapes instead of the real ones.
    void SetUp() override {
        StructureBench::SetUp();
        kept_ = {cKF_bs_r_obj_s_house1, cKF_bs_r_obj_s_house3};
        kept_anime_ = {cKF_ba_r_obj_s_house1, cKF_ba_r_obj_s_house1_out, cKF_ba_r_obj_s_house3,
                       cKF_ba_r_obj_s_house3_out};
        for (cKF_Skeleton_R* s : {&cKF_bs_r_obj_s_house1, &cKF_bs_r_obj_s_house3}) *s = bench_skeleton[0];
        for (cKF_Animation_R* a : {&cKF_ba_r_obj_s_house1, &cKF_ba_r_obj_s_house1_out, &cKF_ba_r_obj_s_house3,
                                   &cKF_ba_r_obj_s_house3_out}) {
            *a = door51;
        }
        // The records are cleared here as well as in TearDown, so a test starts without villagers
        // even if something ran before this fixture.
        std::memset(Save_Get(animals), 0, sizeof(Animal_info) * ANIMAL_NUM_MAX);
        std::memset(common_data.npc_list, 0, sizeof(common_data.npc_list));
        for (Npc_schedule& r : common_data.npc_schedule) r = Npc_schedule{};
        std::memset(Save_Get(police_box), 0, sizeof(Save_Get(police_box)));
        common_data.room_owner = 0;
        manager();
        mDemo_Init(play());
        mEv_SetTitleDemo(0);
        // The profile is given the size of Player_actor because the actor made from it is cast to
        // that type and its entry table is written straight away.
        add_profile(0, ACTOR_PART_PLAYER, 0, sizeof(Player_actor));
        player_ = reinterpret_cast<Player_actor*>(make(0, 0, -1, -1, 220.0f, 380.0f));
        // Fills the whole table first, so that an entry the house calls finds a function that
        // answers null. Slot 36 is set afterwards; in the other order the loop would wipe it out.
        for (auto& e : player_->entry_table) e = reinterpret_cast<Player_entry>(no_answer);
        player_->entry_table[36] = reinterpret_cast<Player_entry>(door_label_answer);
        common_data.player_present = 1;
        label_answer = nullptr;
    }
    // Undoes the global state in the same terms as SetUp. The kept shapes return by index, so the
    // order here must match the order in which SetUp filled the two arrays.
    void TearDown() override {
        common_data.player_present = 0;
        mPlib_fake_force_speak_actor = nullptr;
        label_answer = nullptr;
        mDemo_Init(nullptr);
        mEv_SetTitleDemo(-1);
        play()->change_request = 0;
        StructureBench::TearDown();
        cKF_bs_r_obj_s_house1 = kept_[0];
        cKF_bs_r_obj_s_house3 = kept_[1];
        cKF_ba_r_obj_s_house1 = kept_anime_[0];
        cKF_ba_r_obj_s_house1_out = kept_anime_[1];
        cKF_ba_r_obj_s_house3 = kept_anime_[2];
        cKF_ba_r_obj_s_house3_out = kept_anime_[3];
        std::memset(Save_Get(animals), 0, sizeof(Animal_info) * ANIMAL_NUM_MAX);
        std::memset(common_data.npc_list, 0, sizeof(common_data.npc_list));
        for (Npc_schedule& r : common_data.npc_schedule) r = Npc_schedule{};
    }

    // Villager `id` in record `slot`, at home or out, in house type and
    // colour; its schedule kind.
    Animal_info& villager(s32 slot, u16 id, u8 type, u8 colour, u8 home = 1, u8 kind = 1) {
        // One villager is spread over three tables that share the slot number: the saved record,
        // the placement entry and the schedule. The id goes into the first two, and the schedule
        // points at the record. The returned reference is the saved record itself, so a test can
        // go on changing it after the call.
        Animal_info& a = Save_Get(animals)[slot];
        a.id.npc_id = id;
        a.in_house = home;
        Npc_list& e = common_data.npc_list[slot];
        e.npc_id = id;
        e.house_type = type;
        e.house_color = colour;
        // Placed in a far block, so the house answers by the record.
        e.pos[0] = 4000.0f;
        e.pos[2] = 4000.0f;
        common_data.npc_schedule[slot].villager = &a;
        common_data.npc_schedule[slot].current_kind = kind;
        return a;
    }
    // Builds at unit (5, 7), whose centre is x 220, z 300 with units of 40, and runs one move,
    // because several results appear only after the first frame. Returns null when the build
    // fails, which is why callers assert on it. Villager data and the clock have to be set before
    // this call if the first frame is to see them.
    Structure_actor* house(u16 item = 0x5000) {
        Structure_actor* s = build(item, 5, 7);
        if (s != nullptr) s->actor.move(&s->actor, play());  // the first frame
        return s;
    }
    void move(Structure_actor* s, s32 n = 1) {
        for (s32 i = 0; i < n; i++) s->actor.move(&s->actor, play());
    }
    // A knock needs two things at once: this house's own door item ahead of the player and a fresh
    // A press on pad 0. The press stays set until release(), so tests release it after one move.
    void press_a_at(Structure_actor* s) {
        player_->forward_item = aHUS_door_item(s->actor.fg_name);
        play()->game.pads[0].pressed.button = BUTTON_A;
    }
    void release() { play()->game.pads[0].pressed.button = 0; }

    Player_actor* player_ = nullptr;
    // Index 0 is house1 and index 1 is house3. The animations below follow as house1 in, house1
    // out, house3 in, house3 out.
    std::array<cKF_Skeleton_R, 2> kept_{};
    std::array<cKF_Animation_R, 4> kept_anime_{};
};

// The palette is type * 5 + colour, after a saved type or colour above 4 has been taken as 0. So
// type 2 with colour 3 gives 13, type 5 with colour 2 falls back to type 0 and palette 2, and type
// 1 with colour 5 gives 5.
TEST_F(House, TakesItsLooksFromThePlacementEntryAndClampsSavedValues) {
    struct Case {
        u8 type, colour;
        s32 want_type, want_palette;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{2, 3, 2, 13}, Case{4, 4, 4, 24}, Case{5, 2, 0, 2},
                          Case{1, 5, 1, 5}, Case{255, 255, 0, 0}}) {
        // Slot 3 rather than 0 shows that the house finds its villager by id. House 0x5004 pairs
        // with villager 0xE004 through the low byte, and ivalue3 must then hold the slot number.
        villager(3, 0xE004, c.type, c.colour);
        Save_Get(animals)[3].id.looks = 2;
        Structure_actor* s = house(0x5004);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->ivalue0, c.want_type) << int(c.type) << "," << int(c.colour);
        EXPECT_EQ(s->ivalue1, c.want_palette) << int(c.type) << "," << int(c.colour);
        EXPECT_EQ(s->pvalue0, &Save_Get(animals)[3]);
        EXPECT_EQ(s->ivalue3, 3);
        EXPECT_EQ(s->actor.world.position.x, s->actor.home.position.x);
        // The house is deleted and the unit in front emptied, so that the next case builds on the
        // same ground without leftovers.
        Actor_info_delete(info(), &s->actor, play());
        field_->item(5, 9, 0);
    }
}

// The door item is the house item less 0x5000, added to 0xF005. The last house number, 0x50FF,
// gives 0xF005 + 0xFF = 0xF104. Once built, the house leaves its door item on its own unit.
TEST_F(House, DoorItemsCountUpFromTheFirstHouse) {
    for (auto [item, door] : {std::pair<u16, u16>{0x5000, 0xF005}, {0x5001, 0xF006}, {0x50FF, 0xF104}}) {
        EXPECT_EQ(aHUS_door_item(item), door) << std::hex << item;
    }
    villager(0, 0xE000, 0, 0);
    Structure_actor* s = house();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(item_at(5, 7), 0xF005);
}

TEST_F(House, RaisesAThreeByThreeGroundWithTheDoorStepLow) {
    villager(0, 0xE000, 0, 0);
    ASSERT_NE(house(), nullptr);
    ASSERT_EQ(rec().offsets.size(), 9u);
    // Five bytes of 12 above a low byte of 100. The other value keeps the same low byte and leaves
    // the five at 0.
    const u64 flat12 = 100 | 0x0C0C0C0C0C00ull;
    const u64 flat0 = 100;
    // Rows run from the front (z 340) to the back (z 260), and the comparison goes by index, so
    // the order of the raising is tested too. The one low unit is (220, 340), directly in front of
    // the house centre at (220, 300).
    const std::tuple<f32, f32, u64> want[9] = {
        {180, 340, flat12}, {220, 340, flat0},  {260, 340, flat12}, {180, 300, flat12}, {220, 300, flat12},
        {260, 300, flat12}, {180, 260, flat12}, {220, 260, flat12}, {260, 260, flat12},
    };
    for (s32 k = 0; k < 9; k++) {
        EXPECT_FLOAT_EQ(rec().offsets[k].pos.x, std::get<0>(want[k])) << k;
        EXPECT_FLOAT_EQ(rec().offsets[k].pos.z, std::get<1>(want[k])) << k;
        EXPECT_EQ(rec().offsets[k].value, std::get<2>(want[k])) << k;
    }
}

TEST_F(House, HoldsTheUnitInFrontAndFreesItWhenGone) {
    villager(0, 0xE000, 0, 0);
    struct Case {
        u16 lying;
        u16 kept;  // at the police box, 0 none
    };
    // An ordinary item is kept as it is; a snowman just goes.
    for (const Case& c : {Case{0, 0}, Case{0x2102, 0x2102}, Case{0xF0A0, 0}}) {
        // The check reads the first police box slot, so the box has to be empty again before each
        // case; otherwise the item from the case before would still be there.
        std::memset(Save_Get(police_box), 0, sizeof(Save_Get(police_box)));
        field_->item(5, 9, c.lying);
        Structure_actor* s = house();
        ASSERT_NE(s, nullptr);
        // 0xFFFF marks the unit as held while the house stands. Deleting the house writes 0, not
        // the item that lay there before.
        EXPECT_EQ(item_at(5, 9), 0xFFFF) << std::hex << c.lying;
        EXPECT_EQ(Save_Get(police_box)[0], c.kept) << std::hex << c.lying;
        Actor_info_delete(info(), &s->actor, play());
        EXPECT_EQ(item_at(5, 9), 0) << std::hex << c.lying;
    }
}

// Each move: (move number, sound) for the door sounds the house plays.
std::vector<std::pair<s32, u16>> door_trace(Structure_actor* s, Game_play* play, s32 moves) {
    // The record is emptied before each move, so a sound is counted for the move that played it.
    // Numbers start at 1 from the call, not from the start of the door's run: moves made before
    // the call shift the whole trace.
    std::vector<std::pair<s32, u16>> out;
    for (s32 k = 1; k <= moves; k++) {
        rec().sounds.clear();
        s->actor.move(&s->actor, play);
        for (const Sound& snd : rec().sounds) out.push_back({k, snd.num});
    }
    return out;
}

// At half a frame per move, the out sounds at frames 2, 8, 33 and 40 fall on moves 4, 16, 66 and
// 80. The in sounds at 10, 14, 35 and 50 fall on 20, 28, 70 and 100.
TEST_F(House, VillagerDoorsPlayTheirSoundsOnExactFrames) {
    villager(0, 0xE000, 0, 0);
    struct Case {
        s32 request;
        std::vector<std::pair<s32, u16>> want;
    };
    // Speed 0.5 from frame 1: frame f is reached on move 2 f - 1 and heard
    // on the move after (the sounds come before the process plays).
    const Case cases[] = {
        {aHUS_REQUEST_VILLAGER_OUT, {{4, 6}, {16, 7}, {66, 8}, {80, 9}}},
        {aHUS_REQUEST_VILLAGER_IN, {{20, 6}, {28, 7}, {70, 8}, {100, 9}}},
    };
    for (const Case& c : cases) {
        Structure_actor* s = house();
        ASSERT_NE(s, nullptr);
        s->actor.flags |= 0x10;  // the villager engine's update-always for the walk
        s->request = c.request;
        // Frame 51, the last, is reached on move 101, so 110 moves leave time for the door to
        // finish, the request to clear and the flags to return.
        EXPECT_EQ(door_trace(s, play(), 110), c.want) << c.request;
        EXPECT_EQ(s->request, 0) << "served once the door has closed";
        EXPECT_EQ(s->action, aHUS_ACTION_WAIT);
        EXPECT_EQ(s->actor.flags, 0u) << "the profile's flags back";
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(House, OnlyRequestsOneToFourMoveTheDoor) {
    villager(0, 0xE000, 0, 0);
    Structure_actor* s = house();
    ASSERT_NE(s, nullptr);
    for (s32 r : {5, 6, 99}) {
        // A number outside one to four leaves the house waiting with its animation stopped. The
        // next loop pass simply writes over it, and the real request further down is taken up on
        // its first move although 99 came just before.
        s->request = r;
        move(s, 3);
        EXPECT_EQ(s->action, aHUS_ACTION_WAIT) << r;
        EXPECT_EQ(s->keyframe.frame_ctrl.speed, 0.0f) << r;
    }
    s->request = aHUS_REQUEST_VILLAGER_OUT;
    move(s);
    EXPECT_EQ(s->action, aHUS_ACTION_OPEN_DOOR);
    EXPECT_EQ(s->keyframe.frame_ctrl.speed, 0.5f);
    EXPECT_EQ(s->keyframe.animation, &cKF_ba_r_obj_s_house1_out);
}

// Opening from frame 25 skips the sounds at frames 2 and 8, which leaves two. Frame 33 is reached
// 16 moves after frame 25 and heard on the 17th; frame 40 is reached after 30 and heard on the
// 31st.
TEST_F(House, APlayerComingOutOpensFromFrameTwentyFiveOnceWalking) {
    // House type 2 is chosen because it uses the house3 animations, where the type 0 houses in the
    // other door tests use house1.
    villager(0, 0xE000, 2, 0);
    Structure_actor* s = house();
    ASSERT_NE(s, nullptr);
    s->request = aHUS_REQUEST_PLAYER_OUT;
    move(s, 5);
    EXPECT_EQ(s->action, aHUS_ACTION_WAIT) << "waits for the player to start walking out";
    // The request has stood unserved for five moves. Once the player's state and its started flag
    // are both set, the next move serves it without a new request.
    player_->main_index = 17;
    player_->main_data.outdoor.started = 1;
    move(s);
    EXPECT_EQ(s->action, aHUS_ACTION_OPEN_DOOR);
    EXPECT_EQ(s->keyframe.animation, &cKF_ba_r_obj_s_house3_out);
    EXPECT_EQ(s->keyframe.frame_ctrl.current, 25.0f);
    // Out sounds: frames 33 and 40 lie ahead.
    auto trace = door_trace(s, play(), 60);
    EXPECT_EQ(trace, (std::vector<std::pair<s32, u16>>{{17, 8}, {31, 9}}));
    EXPECT_EQ(s->request, 0);
    EXPECT_EQ(s->action, aHUS_ACTION_WAIT);
}

// ---- the knock --------------------------------------------------------------------------

TEST_F(House, AKnockAnswersByTheAwayCheck) {
    struct Case {
        const char* what;
        bool has_villager;
        u8 home, kind;
        bool in_block;  // the villager stands in the house's block with its actor
        u8 walk_status, walk_way;
        s32 want_demo;  // the demo kind requested
        s32 want_msg;   // for the talk
    };
    // With the villager in another block the saved at-home flag decides; in the same block a
    // villager out of doors still counts as about, unless its walk has goal kind 3. A sleeping
    // villager gets the asleep message in either place. The + 4 in those rows only marks the
    // message as the asleep one, since the check below replaces it with the house's own looks
    // value.
    const Case cases[] = {
        {"home and awake", true, 1, 1, false, 0, 0, mDemo_TYPE_DOOR, 0},
        {"home asleep", true, 1, 2, false, 0, 0, mDemo_TYPE_SPEAK, aHUS_MSG_ASLEEP + 4},
        {"out", true, 0, 1, false, 0, 0, mDemo_TYPE_SPEAK, aHUS_MSG_AWAY},
        {"in the block, home, awake", true, 1, 1, true, 0, 0, mDemo_TYPE_DOOR, 0},
        {"in the block, home, asleep", true, 1, 2, true, 0, 0, mDemo_TYPE_SPEAK, aHUS_MSG_ASLEEP + 4},
        {"in the block, walking out of town", true, 0, 1, true, 1, 3, mDemo_TYPE_SPEAK, aHUS_MSG_AWAY},
        {"in the block, about", true, 0, 1, true, 1, 2, mDemo_TYPE_DOOR, 0},
        {"no villager", false, 1, 1, false, 0, 0, mDemo_TYPE_SPEAK, aHUS_MSG_AWAY},
    };
    add_profile(230, ACTOR_PART_NPC, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.has_villager) {
            villager(0, 0xE000, 0, 0, c.home, c.kind);
            Save_Get(animals)[0].id.looks = 4;
        }
        // A walk set up by an earlier case would change the away answer of the next one.
        mNpcW_ClearNpcWalk(common_data.npc_walk);
        Actor* npc = nullptr;
        if (c.in_block) {
            // Beside the house, in the block the play scene stands in.
            common_data.npc_list[0].pos[0] = 220.0f;
            common_data.npc_list[0].pos[2] = 340.0f;
            s32 bx = -1, bz = -1;
            // The block is worked out from the villager's position and given to the play scene, so
            // that both agree whatever the field's block layout is.
            ASSERT_TRUE(mFI_Wpos2BlockNum(&bx, &bz, xyz_t{220.0f, 0.0f, 340.0f}));
            play()->block_table.block_x = bx;
            play()->block_table.block_z = bz;
            npc = make(230, 0xE000);
            // Status 0 leaves the walk table cleared, so the two in-block rows at home are tested
            // without a walk.
            if (c.walk_status != 0) {
                common_data.npc_walk[0].index = 0;
                common_data.npc_walk[0].status = c.walk_status;
                common_data.npc_walk[0].goal_kind = c.walk_way;
                common_data.npc_walk[0].villager.npc_id = 0xE000;
            }
        }
        Structure_actor* s = house();
        ASSERT_NE(s, nullptr);
        if (c.has_villager) {
            EXPECT_EQ(s->ivalue2, mNpc_GetLooks(0xE000));
        }
        press_a_at(s);
        mPlib_fake_force_speak_actor = &s->actor;  // the player may be made to listen to it
        move(s);
        release();
        // The house's move only asks for a demo; the request becomes the current demo in
        // mDemo_frame. Reading the info before this call would miss it.
        mDemo_frame(play());
        const mDemo_Info* d = mDemo_Get_info();
        EXPECT_EQ(d->kind, c.want_demo);
        EXPECT_EQ(d->owner, &s->actor);
        if (c.want_demo == mDemo_TYPE_DOOR) {
            EXPECT_EQ(d->house_info[0], 4);
            EXPECT_EQ(d->house_info[1], 40);
            EXPECT_EQ(d->camera, 7);
            move(s);
            EXPECT_EQ(s->action, aHUS_ACTION_OPEN_DOOR_WAIT) << "the door demo keeps the door waiting for the player";
        } else {
            // The asleep messages are one per looks value, counted from aHUS_MSG_ASLEEP. The
            // house's ivalue2 gives the offset, checked above against mNpc_GetLooks.
            EXPECT_EQ(d->msg_num, c.want_msg == aHUS_MSG_ASLEEP + 4 ? aHUS_MSG_ASLEEP + s->ivalue2 : c.want_msg);
            EXPECT_EQ(d->show_name, 0);
            EXPECT_EQ(d->camera, 1);
            EXPECT_EQ(d->colour[0], 145);
            EXPECT_EQ(d->colour[1], 60);
            EXPECT_EQ(d->colour[2], 40);
            EXPECT_EQ(d->colour[3], 255);
            move(s);
            EXPECT_EQ(s->action, aHUS_ACTION_WAIT);
        }
        // The current demo holds the house as its owner, so the demo is reset before that actor is
        // deleted.
        mDemo_Init(play());
        Actor_info_delete(info(), &s->actor, play());
        if (npc != nullptr) Actor_info_delete(info(), npc, play());
        std::memset(Save_Get(animals), 0, sizeof(Animal_info) * ANIMAL_NUM_MAX);
        std::memset(common_data.npc_list, 0, sizeof(common_data.npc_list));
        for (Npc_schedule& r : common_data.npc_schedule) r = Npc_schedule{};
        field_->item(5, 9, 0);
    }
    mNpcW_ClearNpcWalk(common_data.npc_walk);
}

// Two near misses, one condition failing at a time: a fresh press with door 0xF006 ahead instead
// of 0xF005, then the right door with A held but not newly pressed.
TEST_F(House, AKnockNeedsTheDoorAheadAndANewPress) {
    villager(0, 0xE000, 0, 0);
    Structure_actor* s = house();
    ASSERT_NE(s, nullptr);
    // Another house's door ahead, or the button held rather than pressed.
    player_->forward_item = aHUS_door_item(0x5001);
    play()->game.pads[0].pressed.button = BUTTON_A;
    move(s);
    player_->forward_item = aHUS_door_item(0x5000);
    play()->game.pads[0].pressed.button = 0;
    play()->game.pads[0].now.button = BUTTON_A;
    move(s);
    play()->game.pads[0].now.button = 0;
    // The demo frame runs here as well; without it the kind would read 0 even if a knock had been
    // accepted.
    mDemo_frame(play());
    EXPECT_EQ(mDemo_Get_info()->kind, 0);
}

// ---- the way in -------------------------------------------------------------------------

TEST_F(House, ThePlayerWalksInThroughTheOpenedDoor) {
    villager(0, 0xE000, 0, 0);
    Structure_actor* s = house();
    ASSERT_NE(s, nullptr);
    press_a_at(s);
    move(s);
    release();
    mDemo_frame(play());
    move(s);
    ASSERT_EQ(s->action, aHUS_ACTION_OPEN_DOOR_WAIT);
    move(s, 3);
    EXPECT_EQ(s->action, aHUS_ACTION_OPEN_DOOR_WAIT) << "not before the player takes the door";
    // From here the player's label entry answers with this house, which is the sign that the
    // player has taken its door. The house then sets its own request and starts opening on the
    // same move.
    label_answer = s;
    move(s);
    EXPECT_EQ(s->request, aHUS_REQUEST_PLAYER_IN);
    EXPECT_EQ(s->action, aHUS_ACTION_OPEN_DOOR);
    EXPECT_EQ(s->keyframe.animation, &cKF_ba_r_obj_s_house1);
    // In sounds at 10, 14, 35, 50 on the way.
    auto trace = door_trace(s, play(), 120);
    // One move later than in the villager trace: the move that started the door came before the
    // trace, so 20, 28, 70 and 100 become 19, 27, 69 and 99.
    EXPECT_EQ(trace, (std::vector<std::pair<s32, u16>>{{19, 6}, {27, 7}, {69, 8}, {99, 9}}));
    EXPECT_EQ(s->action, aHUS_ACTION_INSIDE);
    EXPECT_EQ(s->request, 0);
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_HOUSE_DOOR);
    EXPECT_EQ(common_data.door_data.next_scene, 6 + 1);
    EXPECT_EQ(common_data.door_data.pos[0], 160);
    EXPECT_EQ(common_data.door_data.pos[2], 300);
    EXPECT_EQ(common_data.room_owner, 0xE000);
    // The way back out is stored before the scene changes. Its position, z 360, lies 60 in front
    // of the house centre at z 300.
    const Door_data& out = common_data.structure_exit_door_data;
    EXPECT_EQ(out.door_actor, 0x5000);
    EXPECT_EQ(out.direction, 0);
    EXPECT_EQ(out.arg, 2);
    EXPECT_EQ(out.pos[0], 220);
    EXPECT_EQ(out.pos[2], 360);
    EXPECT_EQ(out.wipe_type, 1);
}

TEST_F(House, AHouseWithoutItsVillagerReadsNobodysRecord) {
    // Another villager lives in record 0: the empty house must not take it.
    villager(0, 0xE000, 3, 3);
    // 72000 seconds is past the evening edge at 64800, so the dark windows below come from the
    // missing villager and not from the hour.
    common_data.time.now_sec = 20 * 3600;
    Structure_actor* s = house(0x5007);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pvalue0, nullptr);
    // Had record 0 been taken, its type 3 and colour 3 would show as 3 here and 18 for the
    // palette.
    EXPECT_EQ(s->ivalue0, 0);
    EXPECT_EQ(s->ivalue1, 0);
    EXPECT_EQ(s->fvalue1, 0.0f) << "dark at night";
    EXPECT_EQ(aHUS_odekake_check(s, play()), 1);
    EXPECT_EQ(s->fvalue0, aHUS_AWAY);
    // Entered all the same (a door demo of the house), the owner is none.
    s->request = aHUS_REQUEST_PLAYER_IN;
    label_answer = s;
    move(s);
    move(s);
    // Only the 120 moves matter here; the trace is dropped. SetUp left room_owner at 0, so the
    // 0xFFFF below was written on the way in.
    door_trace(s, play(), 120);
    EXPECT_EQ(common_data.room_owner, 0xFFFF);
}

// ---- the light --------------------------------------------------------------------------

TEST_F(House, WindowsLightAtNightWhileTheVillagerIsHomeAndAwake) {
    struct Case {
        s32 now;
        u8 home, kind;
        s32 request;
        s32 want;
    };
    // The morning edge at 18000 still counts as night and 18001 does not; the evening edge at
    // 64800 is already night. The last four cases hold the hour at 64800 and change one thing
    // each: away, asleep, request 2 and request 1. Request 2, a villager on its way out, darkens
    // the windows before the record says it has left.
    const Case cases[] = {
        {17999, 1, 1, 0, 1},  {18000, 1, 1, 0, 1},  {18001, 1, 1, 0, 0}, {21599, 1, 1, 0, 0},
        {21600, 1, 1, 0, 0},  {64799, 1, 1, 0, 0},  {64800, 1, 1, 0, 1}, {0, 1, 1, 0, 1},
        {64800, 0, 1, 0, 0},  {64800, 1, 2, 0, 0},  {64800, 1, 1, 2, 0}, {64800, 1, 1, 1, 1},
    };
    villager(0, 0xE000, 0, 0);
    Structure_actor* s = house();
    ASSERT_NE(s, nullptr);
    // The target is asked for directly, with no move between cases, so the door never serves the
    // requests. The house is built once and must read the changed records afresh.
    for (const Case& c : cases) {
        common_data.time.now_sec = c.now;
        Save_Get(animals)[0].in_house = c.home;
        common_data.npc_schedule[0].current_kind = c.kind;
        s->request = c.request;
        EXPECT_EQ(aHUS_light_target(s, play()), c.want) << c.now << " home " << int(c.home) << " kind "
                                                         << int(c.kind) << " request " << c.request;
    }
    // No schedule record: dark.
    common_data.npc_schedule[0].villager = nullptr;
    // The last case left a lit hour and a villager home and awake, so the missing schedule is the
    // one reason left for darkness.
    s->request = 0;
    EXPECT_EQ(aHUS_light_target(s, play()), 0);
}

TEST_F(House, TheLightIsSetAtOnceThenChased) {
    villager(0, 0xE000, 0, 0);
    // The clock is set before the build because the first frame sets the light straight to its
    // target.
    common_data.time.now_sec = 20 * 3600;
    Structure_actor* s = house();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->fvalue1, 1.0f);
    // The villager leaves: the windows fade while the request is 2.
    s->request = aHUS_REQUEST_VILLAGER_OUT;
    move(s);
    EXPECT_NEAR(s->fvalue1, 1.0f - 0.019532442f, 1e-6f);
    // At 0.019532442 a move, full light is gone after 52 moves. The 61 made here would reach about
    // -0.19 without a stop at zero, and they end before the door closes and clears the request.
    move(s, 60);
    EXPECT_FLOAT_EQ(s->fvalue1, 0.0f);
}

}  // namespace
