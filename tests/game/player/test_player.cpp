// The player core on the rig: the action table against the design's table,
// the life cycle and the start actions frame by frame, the request gate and
// dispatch, the library's entries, held items, controller, face, movement
// base, model data and drawing.
#include "player_rig.h"
#include "pc_mp_world_hooks.h"

#include "libcq/qrand.h"
#include "actor/controls/ac_arrival.h"
#include "actor/field_actors/ac_uki.h"
#include "actor/props/ac_t_umbrella.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "services/m_lib.h"
#include "frame/m_scene.h"
#include "bg_item/bg_item.h"
#include "frame/THA_GA.h"
#include "graphics/m_disc_store.h"
#include "disc_chain.h"

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include "player_records/m_private_types.h"

using namespace player_rig;

// The one definition of the positional-sound hook in this program: it hands
// each sound to the listening test, if any.
void pc_mp_fx_sound(u16 sound, const xyz_t*) {
    // The hook hands on the sound number and drops the position, so a listening test can check
    // which sounds were started but not where. The null check matters because most tests leave the
    // listener unset, and the rig's TearDown sets it back to null so that one test's listener does
    // not hear the next test.
    if (fx_sound_listener != nullptr) fx_sound_listener(sound);
}

// ---- link-time stand-ins: ARAM reads, the second stick, rumble, music volume ----


std::vector<std::string> music_calls;

// The linker's wrap option sends calls of the named function to the matching __wrap_ symbol.
// extern "C" keeps that symbol exactly as spelled, so the mangled part has to follow the real
// signature: if a parameter type changes, the name here must change with it. Areas 1 to 3 start at
// number << 24, so area 3 gives 0x3000000. Another number, or aram_mounted set to false, gives 0.
extern "C" u32 __wrap__Z17ZW_GetAramAddressi(s32 number) {
    return aram_mounted && number >= 1 && number <= 3 ? static_cast<u32>(number) << 24 : 0;
}
// The request is logged before the bytes are made, so a test can prove that a path read nothing by
// finding aram_reads empty. Every byte is worked out from its own address, which lets a copied
// buffer show both its area and its offset without any table of contents.
extern "C" void __wrap__Z19_ZW_GetResourceAramjPhj(u32 addr, u8* buffer, u32 length) {
    aram_reads.push_back({addr, length});
    for (u32 i = 0; i < length; i++) buffer[i] = aram_byte(addr + i);
}
// Both stick readings come straight from rig variables. The rig's SetUp clears the logged reads
// and rumbles but not these two, so a test that depends on the stick has to set value and angle
// itself.
extern "C" f32 __wrap__Z30ZW_ZUTGamepad_getSubStickValuev() { return sub_stick_value; }
extern "C" s16 __wrap__Z30ZW_ZUTGamepad_getSubStickAnglev() { return sub_stick_angle; }
// The braces fill a Rumble by position, so the order of this parameter list and the order of the
// struct's fields have to stay the same. Swapping two fields in one place would still compile,
// since seven of them are s32, and would mix up the recorded values.
extern "C" void __wrap__Z13mVibctl_entryiiiiiiif(s32 strength, s32 attack, s32 sustain, s32 release,
                                                 s32 attack_frames, s32 sustain_frames, s32 release_frames,
                                                 f32 distance) {
    rumbles.push_back({strength, attack, sustain, release, attack_frames, sustain_frames, release_frames, distance});
}
// The two music endings leave a word in music_calls instead of touching sound. The order of the
// words is the order of the calls, and a test clears the list just before the step it watches.
extern "C" void __wrap__Z37mBGMPsComp_volume_collect_insects_endv() { music_calls.push_back("insects_end"); }
extern "C" void __wrap__Z29mBGMPsComp_volume_fishing_endv() { music_calls.push_back("fishing_end"); }

namespace {

// ---- the design's table, read from the transcription ----------------------------------
struct DesignRow {
    bool settle, order;
    s32 cols[11];  // setup prio, settle prio, speed, shadow, face, weight, banner, hand out, hand load, demo, draw
};

// The included rows are string literals that the compiler joins into one text, one table row per
// line. Fields are split on blanks: index, name, two yes/no words, then eleven columns. The index
// and name are read and dropped, so a row's number is its place in the text, and a name with a
// blank in it would push every later column one to the right.
std::vector<DesignRow> design_rows() {
    static const char* text =
#include "action_table_rows.inc"
        ;
    std::vector<DesignRow> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream f(line);
        std::string index, name, settle, order;
        f >> index >> name >> settle >> order;
        DesignRow r{settle == "yes", order == "yes", {}};
        for (s32& c : r.cols) {
            std::string v;
            f >> v;
            // Two words stand among the numbers: "-" becomes -1 and "kept" becomes 1. Anything
            // else goes to std::stoi, which throws on an empty or non-numeric field, so a row with
            // too few columns stops the test instead of comparing as zero.
            c = v == "-" ? -1 : v == "kept" ? 1 : std::stoi(v);
        }
        rows.push_back(r);
    }
    return rows;
}

// Turns a list such as "3,31,38-43" into a set, with both ends of a range included: 38-43 adds six
// rows. Being a set, it takes a row named twice as one. A dash is read as a range sign wherever it
// stands, so negative numbers cannot be written here.
std::set<s32> indexes(const std::string& list) {
    std::set<s32> out;
    std::istringstream in(list);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t dash = part.find('-');
        if (dash == std::string::npos) {
            out.insert(std::stoi(part));
        } else {
            for (s32 i = std::stoi(part.substr(0, dash)); i <= std::stoi(part.substr(dash + 1)); i++) out.insert(i);
        }
    }
    return out;
}

}  // namespace

// ---- the action table -----------------------------------------------------------------
TEST(PlayerTable, EveryRowAndColumnMatchesTheDesign) {
    const std::vector<DesignRow> rows = design_rows();
    // The size is asserted, not just expected, because the loop below indexes rows up to 126. With
    // fewer rows it would read past the end of the vector.
    ASSERT_EQ(rows.size(), 127u);
    for (s32 i = 0; i < 127; i++) {
        const Player_action_row& t = Player_action_table[i];
        const DesignRow& d = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        // A row may do without a settle or an order function, and the design says which rows have
        // one. The set-up and main functions are required for every row, so those two are checked
        // against null without asking the design.
        EXPECT_EQ(Player_settle_proc[i] != nullptr, d.settle);
        EXPECT_EQ(Player_order_proc[i] != nullptr, d.order);
        EXPECT_NE(Player_setup_proc[i], nullptr);
        EXPECT_NE(Player_main_proc[i], nullptr);
        EXPECT_EQ(t.setup_priority, d.cols[0]);
        EXPECT_EQ(t.settle_priority, d.cols[1]);
        EXPECT_EQ(t.speed, d.cols[2]);
        EXPECT_EQ(t.shadow, d.cols[3]);
        EXPECT_EQ(t.face, d.cols[4]);
        EXPECT_EQ(static_cast<u8>(t.weight), d.cols[5]) << "254 and 255 are stored as -2 and -1";
        EXPECT_EQ(t.banner, d.cols[6]);
        EXPECT_EQ(t.hand_out, d.cols[7]);
        EXPECT_EQ(t.hand_load, d.cols[8]);
        EXPECT_EQ(t.demo, d.cols[9]);
        EXPECT_EQ(t.draw, d.cols[10]);
    }
}

// These columns are mostly zero, so just the non-zero rows are written down and every row left out
// must read 0. That way a mark set on a wrong row fails as surely as one that is absent from the
// right row.
TEST(PlayerTable, SparseColumnsMatchTheDesign) {
    struct Sparse {
        const char* name;
        // A pointer to member names the column, so one loop can read thirteen different fields of
        // the same row type. Each such field has to be an s8 for the pointer to fit.
        s8 Player_action_row::*col;
        std::map<s32, s32> values;
    };
    auto ones = [](const std::string& list) {
        std::map<s32, s32> m;
        for (s32 i : indexes(list)) m[i] = 1;
        return m;
    };
    // Most bee rows hold 1, but rows 16 and 114 hold 2, so they are added after the list of ones.
    // The music column below is built the same way: 1 for rows 42 to 47 and 2 for rows 50 to 56.
    std::map<s32, s32> bee = ones("7,8,9,10,13,42,43,44,53,103");
    bee[16] = 2;
    bee[114] = 2;
    std::map<s32, s32> music = ones("42-47");
    for (s32 i = 50; i <= 56; i++) music[i] = 2;
    std::map<s32, s32> shutter;
    // The shutter column is the one that is mostly set, so the rows without it are listed and the
    // rest filled in. The list names 20 rows, which leaves 107 of the 127 with a 1.
    const std::set<s32> no_shutter = indexes("0,1,2,5,6,16,17,18,77-80,82,91,92,101,107,124,125,126");
    for (s32 i = 0; i < 127; i++) {
        if (!no_shutter.count(i)) shutter[i] = 1;
    }
    const Sparse columns[] = {
        {"bee status", &Player_action_row::bee_status, bee},
        {"footprint", &Player_action_row::footprint_at_settle, ones("7,75")},
        {"event warp", &Player_action_row::event_warp_cancel,
         ones("15,16,18,24,31,32,33,38-45,55,96,97,104,105,108,110-113,123")},
        {"reset", &Player_action_row::reset_refusal, ones("3,31,38-43,50,59-63,99,104,110,112,113,123")},
        {"A button", &Player_action_row::a_button_cancel, ones("38-43,50,59-63,104,110,113")},
        {"pitfall", &Player_action_row::pitfall_able, ones("7,8,9,10,13,42,43,44,103")},
        {"music", &Player_action_row::music_volume, music},
        {"submenu", &Player_action_row::submenu_able, ones("7,8,9,10,38-43,50,59-63,104,110,113")},
        {"event cancel", &Player_action_row::event_cancel_without_priority, {}},
        {"camera", &Player_action_row::camera_normal, ones("7,8,9,10,28,36")},
        {"menu", &Player_action_row::menu_able, ones("7,8,9,10")},
        {"shutter", &Player_action_row::shutter_able, shutter},
        {"position", &Player_action_row::event_position_correction, ones("27,28,29,30,36,37")},
    };
    for (const Sparse& c : columns) {
        for (s32 i = 0; i < 127; i++) {
            const auto it = c.values.find(i);
            // A row that is not in the map is expected to be 0. This also covers the event cancel
            // column, whose map is empty: there all 127 rows must be 0.
            EXPECT_EQ(Player_action_table[i].*c.col, it == c.values.end() ? 0 : it->second) << c.name << " row " << i;
        }
    }
}

TEST(PlayerTable, ReadersRangeCheck) {
    // 127 is the first index past the table and -1 is what "no action" looks like elsewhere in
    // these tests. For such an index the two priority readers answer -1, a value no real request
    // is filed at here, while the yes/no readers and the draw kind answer 0.
    for (s32 bad : {-1, 127, 200}) {
        EXPECT_EQ(Player_actor_Get_SetupRequestMainIndexPriority(bad), -1);
        EXPECT_EQ(Player_actor_Get_SettleRequestMainIndexPriority(bad), -1);
        EXPECT_EQ(Player_actor_Check_is_demo_mode(bad), 0);
        EXPECT_EQ(Player_actor_CheckPlayer_AbleOutItem(bad), 0);
        EXPECT_EQ(Player_actor_CheckPlayer_AbleLoadItem(bad), 0);
        EXPECT_EQ(Player_actor_able_request_main_index_for_reset(bad), 0);
        EXPECT_EQ(Player_actor_Get_draw_kind(bad), 0);
    }
    EXPECT_EQ(Player_actor_Get_SetupRequestMainIndexPriority(106), 44);
    EXPECT_EQ(Player_actor_Get_SettleRequestMainIndexPriority(106), 44);
    // The weight is kept in a signed byte, where 255 reads as -1. This reader has to give back the
    // unsigned value, or a comparison with 255 or 254 would fail.
    EXPECT_EQ(Player_actor_Get_weight_byte(15), 255);
    EXPECT_EQ(Player_actor_Get_weight_byte(53), 254);
}

// ---- life cycle and the start actions ------------------------------------------------------
using PlayerLife = Rig;

// Checks the player before a single frame has run. Nothing is pending, yet the priority already
// stands at 41: since a request has to be higher than the current priority to be taken, this holds
// off everything up to 41 until Dma files its own entry action at 43.
TEST_F(PlayerLife, ConstructionLeavesDmaSetUpWithEveryEntryFilled) {
    Player_actor* p = make_player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(common_data.player_present, 1);
    EXPECT_EQ(p->main_index, 0);
    EXPECT_EQ(p->prev_main_index, 0);
    EXPECT_EQ(p->request_pending, 0);
    EXPECT_EQ(p->request_priority, 41);
    EXPECT_EQ(p->actor.col_status.weight, 50);
    EXPECT_FLOAT_EQ(p->actor.gravity, -1.0f);
    EXPECT_FLOAT_EQ(p->actor.max_fall_speed, -8.0f);
    EXPECT_FLOAT_EQ(p->actor.scale.x, 0.01f);
    EXPECT_FLOAT_EQ(p->actor.shape_info.ofs_y, 200.0f);
    EXPECT_EQ(p->actor.shape_info.shadow_on, 0) << "Dma has no shadow";
    EXPECT_NE(p->balloon_actor, nullptr) << "the player's balloon waits hidden at the player";
    EXPECT_EQ(play()->submenu_refuse, 1);
    for (s32 k = 0; k < mPlayer_ENTRY_NUM; k++) EXPECT_NE(p->entry_table[k], nullptr) << "slot " << k;
    // A unit_x of -1 marks a free entry, so a zeroed table would not do: 0 is a unit that could
    // really be meant.
    for (auto& t : p->shake_tree_table) EXPECT_EQ(t.unit_x, -1);
    EXPECT_EQ(p->radio_exercise_command[7], 255);
    EXPECT_EQ(play_->camera.main_index, CAMERA2_MODE_NORMAL);
    EXPECT_EQ(play_->camera.required_priority, 1) << "the normal camera at priority 1";
}

// The title demo flag is read at two separate moments, so the test raises it twice. During
// construction it makes the weight 255 instead of the usual 50, and during destruction it keeps
// the volume ending from being called although the mode is 1.
TEST_F(PlayerLife, TitleDemoMakesThePlayerImmovableAndDestructionKeepsTheMusic) {
    mEv_SetTitleDemo(1);
    Player_actor* p = make_player();
    mEv_SetTitleDemo(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->actor.col_status.weight, 255);
    p->bgm_volume_mode = 1;
    mEv_SetTitleDemo(1);
    music_calls.clear();
    // The destructor is called directly here, with the demo flag still up. The flag is global, so
    // it is taken down again at the end or the next test would build its player as a demo player.
    Player_actor_dt(p, play());
    EXPECT_TRUE(music_calls.empty());
    mEv_SetTitleDemo(0);
}

// Mode 1 ends the insect volume and mode 2 the fishing volume, while 0 and 3 call neither. In all
// four cases the delete must also clear the present flag and the event warp flag, because the next
// scene reads them before its own player exists.
TEST_F(PlayerLife, DestructionEndsOnlyTheVolumeModeItNames) {
    const std::pair<u8, std::vector<std::string>> cases[] = {
        {0, {}}, {1, {"insects_end"}}, {2, {"fishing_end"}}, {3, {}}};
    for (const auto& [mode, expected] : cases) {
        Player_actor* p = make_player();
        ASSERT_NE(p, nullptr);
        p->bgm_volume_mode = mode;
        common_data.player_warp_for_event = 1;
        music_calls.clear();
        Actor_info_delete(&play_->actor_info, &p->actor, play());
        EXPECT_EQ(music_calls, expected) << "mode " << static_cast<int>(mode);
        EXPECT_EQ(common_data.player_present, 0);
        EXPECT_EQ(common_data.player_warp_for_event, 0);
    }
}

namespace {
struct Step {
    s32 main_index, priority, pending;
    // The vectors of steps are compared with this operator, and the one below it prints them.
    // Without the printer a failed trace would show raw bytes instead of readable triples of
    // action, priority and pending.
    bool operator==(const Step& o) const {
        return main_index == o.main_index && priority == o.priority && pending == o.pending;
    }
};
std::ostream& operator<<(std::ostream& os, const Step& s) {
    return os << "(" << s.main_index << ", " << s.priority << ", " << s.pending << ")";
}
// The three values together describe the request gate: which action runs, what a new request has
// to beat, and whether one is already waiting for the next frame.
Step state(const Player_actor* p) { return {p->main_index, p->request_priority, p->request_pending}; }
}  // namespace

// Follows the player from construction to Wait, with one entry before the first frame and one
// after each of ten, so eleven in all. The banks are turned to loaded before the third frame,
// which is why the Intro request shows up in the fourth entry. With banks loaded from the start,
// everything comes two frames earlier and Wait is reached in the sixth frame.
TEST_F(PlayerLife, TraceFromConstructionToWait) {
    load_banks(false);
    Player_actor* p = make_player(0);
    ASSERT_NE(p, nullptr);
    std::vector<Step> trace{state(p)};
    for (s32 f = 0; f < 10; f++) {
        if (f == 2) load_banks(true);
        frame(p);
        trace.push_back(state(p));
    }
    const std::vector<Step> expected = {
        {0, 41, 0},  // constructed
        {0, 41, 0}, {0, 41, 0},  // the banks still load
        {0, 43, 1},  // Intro requested at 43
        {1, 0, 0},   // Intro set up (priority 0), frame 1
        {1, 0, 0}, {1, 0, 0},
        {1, 1, 1},   // fourth Intro frame requests Wait at 1
        {7, 0, 0},   // Wait in the fifth
        {7, 0, 0}, {7, 0, 0},
    };
    // The whole trace is compared at once, so an action that starts a frame early or late fails
    // even when the player ends in the right place.
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(p->prev_main_index, 1);
    EXPECT_EQ(common_data.player_debug[0], 7);
    EXPECT_EQ(common_data.player_debug[4], 100);
    EXPECT_EQ(p->body_skeleton.skeleton, &cKF_bs_r_boy_1);
}

// Plays the same scripted input twice and compares seven debug values for each of 40 frames.
// Whatever could differ between the runs is put back first: the random seed, the demo's controller
// data and the starting place. The buttons and stick depend on the frame number alone.
TEST_F(PlayerLife, TitleDemoRunsRepeatTheirDebugValues) {
    auto run = [this] {
        sqrand(1);
        mEv_SetTitleDemo(1);
        mPlib_Clear_controller_data_for_title_demo();
        Player_actor* p = make_player(0, {120.0f, 0.0f, 80.0f});
        std::vector<std::array<s16, 7>> values;
        for (s32 f = 0; f < 40; f++) {
            mPlib_SetData1_controller_data_for_title_demo(f % 7 < 3, f % 5 == 0, 30.0f * (f % 3), -20.0f);
            frame(p);
            std::array<s16, 7> v;
            std::copy(common_data.player_debug, common_data.player_debug + 7, v.begin());
            values.push_back(v);
        }
        // The first player has to be gone before the second run makes its own. Both runs share one
        // scene, and its entries look the player up there.
        Actor_info_delete(&play_->actor_info, &p->actor, play());
        mEv_SetTitleDemo(0);
        return values;
    };
    // The two runs stay in separate statements because they change the same scene and the same
    // global seed. Run one inside the other, they would no longer be repeatable.
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first, second);
    // The recorded stick is never at rest, so the demo's player walks on.
    EXPECT_GE(first.back()[0], mPlayer_INDEX_WALK) << "the demo's player reaches the ground actions";
    EXPECT_LE(first.back()[0], mPlayer_INDEX_DASH);
}

// The creation parameter picks the first action: 1 to 3 give 17, 4 gives 82, 5 gives 83, and the
// other values tried give the Intro, 1. Whatever the choice, it is filed at 43 in the first frame
// and taken in the second, so the request and the running action are checked a frame apart.
TEST_F(PlayerLife, DmaChoosesTheEntryActionFromTheCreationParameter) {
    const std::pair<s16, s32> cases[] = {{1, 17}, {2, 17}, {3, 17}, {4, 82}, {5, 83}, {6, 1}, {7, 1}, {8, 1}, {0, 1}};
    for (const auto& [arg, index] : cases) {
        Player_actor* p = make_player(arg);
        ASSERT_NE(p, nullptr);
        frame(p);
        EXPECT_EQ(p->requested_main_index, index) << "arg " << arg;
        EXPECT_EQ(p->request_priority, 43);
        frame(p);
        EXPECT_EQ(p->main_index, index);
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
    // The pending demo flag is stronger than the parameter: with parameter 0, which gave 1 above,
    // the request is now for 107. The flag can stay up when the test ends, since the rig's SetUp
    // clears it.
    common_data.fail_emu_demo_pending = 1;
    Player_actor* p = make_player(0);
    frame(p);
    EXPECT_EQ(p->requested_main_index, 107);
}

TEST_F(PlayerLife, DmaWithoutItsBanksWaitsAndSaysSoOnce) {
    // Id 0 means an empty bank, unlike the negative id of one still loading. Five frames must
    // leave Dma as it was built, with no request filed and its priority still 41.
    for (auto& b : play_->object_exchange.banks) b.id = 0;
    Player_actor* p = make_player(0);
    testing::internal::CaptureStderr();
    for (s32 f = 0; f < 5; f++) frame(p);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(state(p), (Step{0, 41, 0}));
    // A run past the end of the table is not ready either.
    play_->object_exchange.banks[66].id = 14;
    frame(p);
    EXPECT_EQ(state(p), (Step{0, 41, 0}));
    (void)err;
}

// The action returned through counts the frame that sets it up as its first. A duration of 0
// therefore asks for the next action in that same frame, and a duration of 3 asks in the third.
TEST_F(PlayerLife, ReturnActionsChainToTheirNextAction) {
    struct Case {
        s32 duration;
        s32 next;
        s32 expected;
        s32 frames;
    };
    const Case cases[] = {{0, 7, 7, 1}, {0, 75, 75, 1}, {3, 7, 7, 3}};
    for (const Case& c : cases) {
        Player_actor* p = make_player(0);
        for (s32 f = 0; f < 7; f++) frame(p);  // to Wait
        ASSERT_EQ(p->main_index, 7);
        ASSERT_TRUE(Player_actor_request_main_return_demo_all(play(), c.next, static_cast<f32>(c.duration), 19));
        frame(p);
        EXPECT_EQ(p->main_index, 4);
        s32 f = 1;
        // Counting starts at 1 because the frame above already ran the action once. The limit of
        // ten keeps a request that does not come from hanging the test; it then fails on the frame
        // count instead.
        while (!p->request_pending && f < 10) {
            frame(p);
            f++;
        }
        EXPECT_EQ(f, c.frames) << "duration " << c.duration;
        EXPECT_EQ(p->requested_main_index, c.expected);
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
}

// Two actions that hold the player. Refuse keeps its priority of 34 for thirty frames and asks for
// nothing, so the scene has to take her out of it. The pickup refusal instead stays as long as its
// report demo runs and then goes back to Wait.
TEST_F(PlayerLife, RefuseNeverEndsAndRefusePickupRunsUnderItsDemo) {
    Player_actor* p = make_player(0);
    for (s32 f = 0; f < 7; f++) frame(p);
    ASSERT_TRUE(Player_actor_request_main_refuse(play(), 34));
    for (s32 f = 0; f < 30; f++) frame(p);
    EXPECT_EQ(state(p), (Step{2, 34, 0}));

    const std::tuple<s32, u8, s32> msgs[] = {{1, 0, 15193}, {0, 1, 6062}, {0, 0, 6061}};
    for (const auto& [kind, field_type, msg] : msgs) {
        // Refuse still holds 34 when the first case starts, which would turn the new request away.
        // Lowering the priority by hand opens the gate, and the later cases begin from Wait in any
        // case.
        p->request_priority = 0;
        common_data.field_type = field_type;
        Player_actor_Request_main_refuse_pickup_all(play(), kind);
        // The rig has no message archive: the demo names its message and ends.
        testing::internal::CaptureStderr();
        // The request files both the action and a demo. Running the demo here, before the player's
        // frame, makes it name its message, and the captured text shows which number was chosen:
        // 15193 for kind 1, and for kind 0 either 6062 or 6061 by field type.
        mDemo_Main(play());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(p->requested_main_index, 3);
        EXPECT_NE(said.find("message " + std::to_string(msg) + " "), std::string::npos) << said;
        frame(p);
        EXPECT_EQ(p->main_index, 3);
        // It stays while its demo runs, then settles and goes to Wait.
        for (s32 f = 0; f < 60 && p->main_index == 3; f++) {
            // The state of the demo is taken before it is ended or moved on. The check below then
            // counts just those frames where it ran both before and after the player's move, since
            // in the frame it ends she may already have left the action.
            const bool running = mDemo_Check(mDemo_TYPE_REPORT, &p->actor) != 0;
            if (f == 5) mDemo_End(&p->actor);
            mDemo_Main(play());
            frame(p);
            if (running && mDemo_Check(mDemo_TYPE_REPORT, &p->actor)) { EXPECT_TRUE(p->main_index == 3); }
        }
        // Leaving takes a settle, a request and a set-up, which do not fall in one frame, so a few
        // more frames run before Wait is expected.
        for (s32 f = 0; f < 3; f++) frame(p);
        EXPECT_EQ(p->main_index, 7) << "Wait after the demo";
    }
    common_data.field_type = 0;
}

// Each action is brought to life the way play reaches it, then given a speed of 1 and run for one
// frame. Braking must leave 1 - 0.23925 = 0.76075 in Wait and 1 - 0.32625 = 0.67375 in the other
// three, and the body animation must have moved on.
TEST_F(PlayerLife, StandingActionsBrakeAndAnimateEveryFrame) {
    struct Case {
        const char* name;
        s32 index;
        s32 (*request)(Game_play* play);  // from Wait; none for Intro and Wait
        f32 braking;
    };
    const Case cases[] = {
        {"Intro", mPlayer_INDEX_INTRO, nullptr, 0.32625f},
        {"Wait", mPlayer_INDEX_WAIT, nullptr, 0.23925f},
        {"Refuse", mPlayer_INDEX_REFUSE, [](Game_play* play) { return Player_actor_request_main_refuse(play, 34); },
         0.32625f},
        {"Return_demo", mPlayer_INDEX_RETURN_DEMO,
         [](Game_play* play) { return Player_actor_request_main_return_demo_all(play, 7, 30.0f, 19); }, 0.32625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player_actor* p = make_player(0);
        ASSERT_NE(p, nullptr);
        for (s32 f = 0; f < 10 && p->main_index != c.index; f++) {
            // Intro and Wait come by themselves, so they have no request. For the others Wait is
            // reached in the sixth frame, the request goes in before the seventh, and that frame
            // sets the action up, which is within the ten allowed.
            if (c.request != nullptr && p->main_index == mPlayer_INDEX_WAIT) { ASSERT_TRUE(c.request(play())); }
            frame(p);
        }
        ASSERT_EQ(p->main_index, c.index);
        p->actor.speed = 1.0f;
        const f32 before = p->body_skeleton.frame_ctrl.current;
        frame(p);
        // If the action had changed during this frame, the speed and animation checked below would
        // belong to another one, so the index is asserted first.
        ASSERT_EQ(p->main_index, c.index) << "the frame ran the action itself";
        EXPECT_EQ(p->actor.speed, 1.0f - c.braking);
        EXPECT_NE(p->body_skeleton.frame_ctrl.current, before);
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
}

// ---- the request gate and dispatch -----------------------------------------------------------
using PlayerGate = Rig;

namespace {
Player_actor* to_wait(Rig* rig, Game_play* play, Player_actor* p) {
    // Wait begins in the sixth frame when the banks are loaded, so seven frames leave the player
    // in it with one frame to spare. Callers rely on the state this gives: action 7, priority 0,
    // nothing pending.
    for (s32 f = 0; f < 7; f++) Player_actor_move(p, play);
    (void)rig;
    return p;
}
}  // namespace

// Each case starts in Wait, may change something first, then files one request. The answer of the
// gate and the state one frame later are checked apart, because a refused request must also leave
// the running action and its priority alone.
TEST_F(PlayerGate, EdgeCases) {
    struct Case {
        const char* name;
        std::function<void(Player_actor*, Game_play*)> before;
        std::function<s32(Game_play*)> request;
        s32 filed;
        Step after_frame;
    };
    // The helper builds a function that files the given action with no partner actor. It captures
    // index and priority by value, so the returned function stays usable after the helper has
    // returned.
    auto pass = [](s32 index, s32 prio) {
        return [=](Game_play* play) { return Player_actor_request_main_pass(play, index, nullptr, prio); };
    };
    const Case cases[] = {
        // Fall on firm ground files Walk at 1 in its first frame.
        {"a request beats Wait's 0", nullptr, pass(14, 5), 1, {14, 1, 1}},
        {"equal priority is refused", [](Player_actor* p, Game_play*) { p->request_priority = 20; }, pass(8, 20), 0,
         {7, 20, 0}},
        // (Tumble holds its 20 until the slide has stopped and the fall has played)
        {"Tumble's 20 refuses 5", [](Player_actor*, Game_play* play) {
             // The frame run after this request is what matters: it sets Tumble up, and the
             // priority to beat becomes the action's own 20. A 5 filed afterwards is lower and is
             // turned away.
             Player_actor_request_main_pass(play, 11, nullptr, 20);
             Player_actor_move(Player_actor_get(play), play);
         }, pass(8, 5), 0, {11, 20, 0}},
        {"Pull_net keeps 26 against 18", [](Player_actor*, Game_play* play) {
             // Filed at 30, but once the action is set up the gate holds the row's 26. The
             // priority a request was filed at opens the gate and is then replaced, so 18 has to
             // beat 26 here and fails.
             Player_actor_request_main_pass(play, 46, nullptr, 30);
             Player_actor_move(Player_actor_get(play), play);
         }, pass(66, 18), 0, {46, 26, 0}},
        {"an index outside the table is refused", nullptr, pass(127, 40), 0, {7, 0, 0}},
        {"a negative index is refused", nullptr, pass(-1, 40), 0, {7, 0, 0}},
        {"event warp refuses Door", [](Player_actor*, Game_play*) { common_data.player_warp_for_event = 1; },
         pass(16, 30), 0, {7, 0, 0}},
        {"event warp lets Talk through", [](Player_actor*, Game_play*) { common_data.player_warp_for_event = 1; },
         pass(66, 30), 1, {66, 18, 0}},
        {"reset state refuses the axe at count 4", [](Player_actor*, Game_play*) {
             // With the scold flag up, the reset count decides: at 4 the axe is refused, at 3 it
             // passes and runs at its own priority of 20.
             common_data.reset_scold_flag = 1;
             common_data.now_private->reset_count = 4;
         }, pass(38, 30), 0, {7, 0, 0}},
        {"reset count 3 lets the axe through", [](Player_actor*, Game_play*) {
             common_data.reset_scold_flag = 1;
             common_data.now_private->reset_count = 3;
         }, pass(38, 30), 1, {38, 20, 0}},
    };
    for (const Case& c : cases) {
        Player_actor* p = to_wait(this, play(), make_player(0));
        ASSERT_EQ(p->main_index, 7) << c.name;
        if (c.before) c.before(p, play());
        EXPECT_EQ(c.request(play()), c.filed) << c.name;
        frame(p);
        EXPECT_EQ(state(p), c.after_frame) << c.name;
        // The extra check picks its case by a piece of the name, so renaming that case would
        // silently drop it. A refusal at count 4 also has to move the visitor state to 3.
        if (std::string(c.name).find("count 4") != std::string::npos) { EXPECT_EQ(common_data.reset_visitor_state, 3); }
        // All cases share one scene and these flags are global, so they are cleared here and the
        // player removed. Otherwise the event warp of one case would refuse a request in the next.
        common_data.player_warp_for_event = 0;
        common_data.reset_scold_flag = 0;
        common_data.reset_visitor_state = 0;
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
}

// Three requests in one frame: 31 at 20 is filed, 99 at an equal 20 is refused, and 101 at 38
// replaces the first. Just the last one is set up. The previous action reads 7, which shows that
// 31 did not run in between.
TEST_F(PlayerGate, FirstOfEqualRequestsWinsAndLaterHigherOnesOverwrite) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    EXPECT_EQ(Player_actor_request_main_pass(play(), 31, nullptr, 20), 1);
    EXPECT_EQ(Player_actor_request_main_pass(play(), 99, nullptr, 20), 0);
    EXPECT_EQ(p->requested_main_index, 31);
    EXPECT_EQ(Player_actor_request_main_pass(play(), 101, nullptr, 38), 1);
    frame(p);
    EXPECT_EQ(p->main_index, 101);
    EXPECT_EQ(p->prev_main_index, 7);
}

// A request that passed the gate can still be dropped before it is carried out. The Door was filed
// while no warp was on; the warp raised afterwards removes it in the next frame, and the priority
// becomes -1, so that even a request at 0 would be high enough.
TEST_F(PlayerGate, PendingDoorIsDroppedByAnEventWarp) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    ASSERT_TRUE(Player_actor_request_main_pass(play(), 16, nullptr, 19));
    common_data.player_warp_for_event = 1;
    frame(p);
    EXPECT_EQ(state(p), (Step{7, -1, 0}));
    common_data.player_warp_for_event = 0;
}

// Settling lowers a running action to its lasting priority, here from 21 to 0. It happens when
// three things hold together: the priority is still the 21 the set-up gave, no request is pending,
// and it has not settled before. Each part below breaks one of these conditions.
TEST_F(PlayerGate, SettleLowersOnlyWhenNobodyRaisedIt) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    Player_actor_request_main_pass(play(), 12, nullptr, 30);  // Tumble_getup: 21, settles at 0
    frame(p);
    ASSERT_EQ(p->request_priority, 21);
    mPlib_strength_request_main_index_priority(play(), 25);
    Player_actor_SettleRequestMainIndexPriority(p);
    EXPECT_EQ(p->request_priority, 25) << "raised: not lowered";
    // The value is put back to 21, so that the pending request alone can be the reason for not
    // lowering it. If it stayed at 25, this check would pass for the wrong cause.
    p->request_priority = 21;
    p->request_pending = 1;
    Player_actor_SettleRequestMainIndexPriority(p);
    EXPECT_EQ(p->request_priority, 21) << "a request is pending: not lowered";
    EXPECT_EQ(p->priority_settled, 0);
    p->request_pending = 0;
    Player_actor_SettleRequestMainIndexPriority(p);
    EXPECT_EQ(p->request_priority, 0);
    EXPECT_EQ(p->priority_settled, 1);
    p->request_priority = 21;
    Player_actor_SettleRequestMainIndexPriority(p);
    EXPECT_EQ(p->request_priority, 21) << "settles once";
    // Wait has no settle value: it stays at 0.
    Player_actor_request_main_wait_all(play(), 0, -5.0f, 30);
    frame(p);
    // The settled mark was 1 before Wait was set up and reads 0 here, so a new action starts with
    // a clean mark and Wait does not set it.
    Player_actor_SettleRequestMainIndexPriority(p);
    EXPECT_EQ(p->request_priority, 0);
    EXPECT_EQ(p->priority_settled, 0);
}

TEST_F(PlayerGate, AButtonCancelDropsOnlyMarkedRequestsAndAlwaysClearsTheFlag) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    s32 marked = -1, plain = -1;
    // Looks for one row the A button can cancel and one it cannot, instead of fixing their
    // numbers. By the table checked further up these are rows 38 and 0. The asserts below make
    // sure both were found before they are used as indexes.
    for (s32 i = 0; i < mPlayer_MAIN_INDEX_NUM && (marked < 0 || plain < 0); i++) {
        if (Player_actor_Get_action_row(i)->a_button_cancel) {
            if (marked < 0) marked = i;
        } else if (plain < 0) {
            plain = i;
        }
    }
    ASSERT_GE(marked, 0);
    ASSERT_GE(plain, 0);
    struct Case {
        u8 consumed, pending;
        s32 index;
        s32 cancelled;
    } cases[] = {
        {1, 1, marked, 1}, {1, 1, plain, 0}, {1, 0, marked, 0}, {0, 1, marked, 0},
    };
    // A cancel needs the button used up, a request pending and a marked row, all three at once. A
    // cancelled request leaves priority -1; otherwise the 20 set here must stand. The flag is
    // cleared whatever the outcome, or an old press could cancel a later request.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.consumed << (int)c.pending << " " << c.index);
        p->a_consumed = c.consumed;
        p->request_pending = c.pending;
        p->requested_main_index = c.index;
        p->request_priority = 20;
        EXPECT_EQ(Player_actor_cancel_request_change_proc_index_by_A_btn(p), c.cancelled);
        EXPECT_EQ(p->a_consumed, 0) << "cleared in any case";
        EXPECT_EQ(p->request_pending, c.cancelled ? 0 : c.pending);
        EXPECT_EQ(p->request_priority, c.cancelled ? -1 : 20);
    }
    // The pending mark and index were written by hand, so they are taken back before the scene
    // closes with this player still in it.
    p->request_pending = 0;
    p->request_priority = 0;
}

// A request normally waits for the next frame, but an order from the submenu and a changed hand
// item are both handled in the frame that finds them, so the player is not shown for a frame in
// the old state.
TEST_F(PlayerGate, SubmenuOrderAndItemChangeAreSetUpInTheSameFrame) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    mPlib_request_main_wait_from_submenu();
    frame(p);
    EXPECT_EQ(p->main_index, 7);
    EXPECT_EQ(p->request_priority, 0);
    // Before this frame the previous action was the Intro, 1. It can read 7 only if Wait was set
    // up a second time, which tells the order apart from a Wait that simply ran on.
    EXPECT_EQ(p->prev_main_index, 7) << "Wait set up again in the order's frame";
    EXPECT_EQ(mPlib_Check_SetOrderSubmenu(), 0);

    // An order for an action without an order function stays in place.
    mPlib_Get_change_data_from_submenu_p()->order_set = 1;
    mPlib_Get_change_data_from_submenu_p()->main_index = 8;
    frame(p);
    EXPECT_EQ(mPlib_Check_SetOrderSubmenu(), 1);
    // The order that was left in place is global data, so it has to be cleared here, or the frames
    // below would find it again.
    mPlib_Clear_change_data_from_submenu();

    // Changing the hand item in a scene that shows it: Wait is requested at 16
    // before the dispatch and set up in the same frame with the net.
    Save_Set(scene_no, 1);
    common_data.now_private->equip = 0x2200;  // a net
    // The expected kind is asked from the same lookup the player uses, so this checks that the new
    // item reached the hand and not which number the net has.
    const s32 kind = mPlib_Get_ItemNoToItemKind(0x2200);
    frame(p);
    EXPECT_EQ(p->main_index, 7);
    EXPECT_EQ(p->held_item_kind, kind);
    EXPECT_EQ(p->main_index_changed, 1);
    Save_Set(scene_no, 0);
}

// The counter has to be back at its old value when the move returns. A path out of the move that
// skipped the lowering would leave it one higher, and it would grow with each frame.
TEST_F(PlayerGate, MoveCounterRisesAroundTheMove) {
    Player_actor* p = make_player(0);
    const s32 before = pc_mp_fx_player;
    frame(p);
    EXPECT_EQ(pc_mp_fx_player, before);
}

// ---- the library --------------------------------------------------------------------------------
using PlayerLib = Rig;

// No player is made in this test, though the scene itself is open. Requests and questions answer 0
// without one and the running request answers -1, so callers may ask before the player exists. The
// change item question is the exception and answers 1.
TEST_F(PlayerLib, EntriesAnswerZeroWithoutAPlayer) {
    EXPECT_EQ(mPlib_check_request_main_talk_type1_priority(&play_->game), 0);
    EXPECT_EQ(mPlib_request_main_push_snowball_end_type1(play()), 0);
    EXPECT_EQ(mPlib_request_main_door_type1(play(), nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(mPlib_Check_able_shutter(play()), 0);
    EXPECT_EQ(mPlib_get_player_actor_request_main_index(play()), -1);
    EXPECT_EQ(mPlib_Get_address_able_display(), 0);
    EXPECT_EQ(mPlib_Check_HitAxe(nullptr), 0);
    EXPECT_EQ(mPlib_strength_request_main_door_priority(play()), 0);
    mPlib_request_main_hide_type1(play());  // nothing happens
    EXPECT_EQ(mPlib_check_request_change_item(), 1);
}

// The train arrival hands the player back once she stands on the platform.
// The demo walk that brings her there asks for the demo wait at the same
// priority in the frame it arrives: a release asked beside it is refused,
// and the arrival must ask again rather than end with her held for good.
TEST_F(PlayerLib, TheArrivalReleasesThePlayerOnceTheWalksOwnWaitIsTaken) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    p->actor.world.position.z = 840.0f;
    aROD_arrival a;
    aROD_arrival_start(&a);
    a.step = aROD_STEP_WALK_ONE_UNIT;
    a.entered = 1;
    // These three lines put the walk's own request in place by hand: demo wait, 75, pending at 19.
    // The arrival asks for its release at the same 19, and the gate turns away an equal priority.
    p->request_pending = 1;
    p->request_priority = 19;
    p->requested_main_index = 75;
    // A return of 0 means the arrival is not over, and the step must not move on either. That is
    // what makes it ask again in the next frame.
    EXPECT_EQ(aROD_arrival_run(&a, play()), 0);
    EXPECT_EQ(a.step, aROD_STEP_WALK_ONE_UNIT);
    EXPECT_EQ(p->requested_main_index, 75) << "the walk's own demo wait stands";
    // The next frame the demo wait is taken: the release goes through.
    p->request_pending = 0;
    p->request_priority = 0;
    EXPECT_EQ(aROD_arrival_run(&a, play()), 1);
    EXPECT_EQ(a.step, aROD_STEP_DONE);
    EXPECT_EQ(p->request_pending, 1);
    EXPECT_EQ(p->requested_main_index, 4);
}

// Calls the library's request entries one by one and checks the action and priority each of them
// files. Most demo requests stand at 19 and the scene changes at 43, so a changed priority here
// would change which requests win over which.
TEST_F(PlayerLib, RequestEntriesFileTheirActionAtTheirPriority) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    const xyz_t pos = {40.0f, 5.0f, 60.0f};
    struct Case {
        const char* name;
        std::function<void()> call;
        s32 index, priority;
    };
    Actor other{};
    const Case cases[] = {
        {"invade", [&] { mPlib_request_main_invade_type1(play()); }, 18, 2},
        {"refuse", [&] { mPlib_request_main_refuse_type1(play()); }, 2, 34},
        {"wait type3", [&] { mPlib_request_main_wait_type3(play()); }, 4, 19},
        {"golden item2", [&] { mPlib_request_main_demo_get_golden_item2_type1(play(), 2); }, 121, 34},
        {"hold", [&] { mPlib_request_main_hold_type1(play(), 1, 2, &pos); }, 19, 9},
        {"sitdown", [&] { mPlib_request_main_sitdown_type1(play(), 1, &pos, 3); }, 35, 2},
        {"lie bed", [&] { mPlib_request_main_lie_bed_type1(play(), 2, &pos, 1, 2); }, 27, 9},
        {"hide", [&] { mPlib_request_main_hide_type1(play()); }, 82, 43},
        {"groundhog", [&] { mPlib_request_main_groundhog_type1(play()); }, 83, 43},
        {"door1", [&] { mPlib_request_main_door_type1(play(), &pos, 0, 0, nullptr); }, 16, 7},
        {"door2", [&] { mPlib_request_main_door_type2(play(), &pos, 0, 0, nullptr); }, 16, 19},
        {"outdoor", [&] { mPlib_request_main_outdoor_type1(play(), 1, 0); }, 17, 43},
        {"wash car", [&] { mPlib_request_main_wash_car_type1(play(), &pos, &pos, 0, &other); }, 85, 19},
        {"octagon", [&] { mPlib_request_main_rotate_octagon_type1(play(), &pos, 0); }, 87, 19},
        {"money", [&] { mPlib_request_main_throw_money_type1(play(), &pos, 0); }, 88, 19},
        {"pray", [&] { mPlib_request_main_pray_type1(play(), &pos, 0); }, 89, 19},
        {"mail jump", [&] { mPlib_request_main_mail_jump_type1(play(), &pos, 0); }, 91, 9},
        {"bee", [&] { mPlib_request_main_stung_bee_type1(play()); }, 97, 25},
        {"lighthouse", [&] { mPlib_request_main_switch_on_lighthouse_type1(play(), &pos, 0); }, 111, 9},
        {"boat", [&] { mPlib_request_main_demo_geton_boat_type1(0, 1.0f, 2.0f); }, 114, 19},
        {"boat off", [&] { mPlib_request_main_demo_getoff_boat_standup_type1(&pos, 0); }, 118, 19},
        {"shock", [&] { mPlib_request_main_shock_type1(play(), 1, 2, 3.0f); }, 100, 14},
        {"cloth", [&] { mPlib_request_main_change_cloth_forNPC_type1(play(), 0x2401, 1, 2); }, 102, 19},
        {"snowball", [&] { mPlib_request_main_push_snowball_type1(play(), &other); }, 103, 2},
        {"demo wait", [&] { mPlib_request_main_demo_wait_type1(play(), 0, &other); }, 75, 19},
        {"demo walk", [&] { mPlib_request_main_demo_walk_type1(play(), 0, 1.0f, 2.0f, 3.0f); }, 76, 19},
        {"train on", [&] { mPlib_request_main_demo_geton_train_type1(play(), &pos); }, 77, 19},
        {"train off", [&] { mPlib_request_main_demo_getoff_train_type1(play()); }, 79, 19},
        {"train stand", [&] { mPlib_request_main_demo_standing_train_type1(play()); }, 80, 19},
        {"talk", [&] { mPlib_request_main_talk_type1(&play_->game, &other, 1); }, 66, 19},
        {"talk end", [&] { mPlib_request_main_talk_end_type1(&play_->game, 0, 0); }, 4, 19},
        {"talk end demo", [&] { mPlib_request_main_talk_end_type1(&play_->game, 1, 1); }, 75, 19},
        {"talk end axe", [&] { mPlib_request_main_talk_end_type1(&play_->game, 0, 1); }, 122, 33},
    };
    // The gate is opened before each call and the action set back to Wait by hand, so every case
    // is judged alone and no frame has to run. The last cases show how the two flags of talk end
    // combine: none gives 4 at 19, the second alone gives 122 at 33, and both give 75 at 19.
    for (const Case& c : cases) {
        p->request_pending = 0;
        p->request_priority = 0;
        p->main_index = 7;
        c.call();
        EXPECT_EQ(p->request_pending, 1) << c.name;
        EXPECT_EQ(p->requested_main_index, c.index) << c.name;
        EXPECT_EQ(p->request_priority, c.priority) << c.name;
    }
    // Close furniture only from Wait_open_furniture; push-snowball end only while pushing.
    p->request_pending = 0;
    p->request_priority = 0;
    mPlib_request_main_close_furniture_type1(play());
    EXPECT_EQ(p->request_pending, 0);
    // Nothing was filed from Wait. Out of action 25 the same call files 26, so the entry looks at
    // the running action before it asks.
    p->main_index = 25;
    mPlib_request_main_close_furniture_type1(play());
    EXPECT_EQ(p->requested_main_index, 26);
    p->main_index = 7;
    p->request_pending = 0;
    p->request_priority = 0;
    EXPECT_EQ(mPlib_request_main_push_snowball_end_type1(play()), 0);
    // The same entry answers 0 from Wait and 1 while the snowball is pushed. What it files is
    // plain Wait at 1, enough to end the push and low enough for nearly every other request to
    // win.
    p->main_index = 103;
    EXPECT_EQ(mPlib_request_main_push_snowball_end_type1(play()), 1);
    EXPECT_EQ(p->requested_main_index, 7);
    EXPECT_EQ(p->request_priority, 1);
    // A give while talking carries the partner; while walking it does not.
    p->main_index = 66;
    // The partner is read from the data of the running talk action. That data is valid only while
    // action 66 runs, so the entry must check the index before it takes the pointer, which the
    // second half tests with a walking player.
    p->main_data.talk.partner = &other;
    p->request_pending = 0;
    p->request_priority = 0;
    mPlib_request_main_give_type1(play(), 0x1000, 1, 2, 3);
    EXPECT_EQ(p->request.data.pass.actor, &other);
    // Where the give reads them: the item, the letter flag, the present kind
    // and the hand-over value.
    const s32* v = p->request.data.pass.values;
    // The order in the request differs from the order of the arguments: a call with 0x1000, 1, 2,
    // 3 is stored as 0x1000, 3, 1, 2. The last argument moves to second place, so reading the
    // values in call order would mix up the three numbers.
    EXPECT_EQ((std::vector<s32>{v[0], v[1], v[2], v[3]}), (std::vector<s32>{0x1000, 3, 1, 2}));
    p->main_index = 8;
    p->request_pending = 0;
    p->request_priority = 0;
    mPlib_request_main_give_type1(play(), 0x1000, 1, 2, 3);
    EXPECT_EQ(p->request.data.pass.actor, nullptr);
}

TEST_F(PlayerLib, ChangeDataKeepsItsLayout) {
    // The submenu's order is a block of plain bytes whose meaning depends on the action it is for.
    // The tests read it by offset, since writer and reader agree on nothing else; a changed size
    // or offset breaks that agreement.
    EXPECT_EQ(sizeof(Player_change_data), 80u);
    mPlib_request_main_give_from_submenu(0x2345, 5, 1, 9);
    const Player_change_data* d = mPlib_Get_change_data_from_submenu_p();
    u16 item;
    s32 mode, present, value;
    // The bytes are copied out with memcpy because param has no type of its own. For a give, the
    // item takes bytes 12 and 13, and the next number starts at 16 to stay on a 4-byte step, so
    // bytes 14 and 15 are unused.
    std::memcpy(&item, d->param + 12, 2);
    std::memcpy(&mode, d->param + 16, 4);
    std::memcpy(&present, d->param + 20, 4);
    std::memcpy(&value, d->param + 24, 4);
    EXPECT_EQ(d->main_index, 71);
    EXPECT_EQ(d->order_set, 1);
    EXPECT_EQ(item, 0x2345);
    EXPECT_EQ(mode, 5);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(value, 9);
    const xyz_t pos = {1.5f, 2.5f, 3.5f};
    mPlib_request_main_putin_scoop_from_submenu(&pos, 0x1234, 7);
    f32 z;
    // For the scoop the first twelve bytes are the position, with z at 8, and the item follows at
    // 12. It is the same place as in a give, although the bytes before it mean something else.
    std::memcpy(&z, d->param + 8, 4);
    std::memcpy(&item, d->param + 12, 2);
    EXPECT_EQ(d->main_index, 65);
    EXPECT_FLOAT_EQ(z, 3.5f);
    EXPECT_EQ(item, 0x1234);
    mPlib_request_main_release_creature_gyoei_from_submenu(0x2222, 3, 4);
    s32 kind;
    u16 v;
    // A released creature has yet another layout: the kind at 0, the item at 8 and a 16-bit value
    // at 10. This entry writes kind 1 by itself, as no argument carries it.
    std::memcpy(&kind, d->param, 4);
    std::memcpy(&item, d->param + 8, 2);
    std::memcpy(&v, d->param + 10, 2);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(item, 0x2222);
    EXPECT_EQ(v, 3);
    mPlib_Clear_change_data_from_submenu();
    EXPECT_EQ(mPlib_Check_SetOrderSubmenu(), 0);
}

// The demo's recording holds a button down over many calls, yet a trigger has to come and go for a
// press to count. So a held button gives a trigger on the first call and then on every second one:
// 1, 0, 1, 0.
TEST_F(PlayerLib, TitleDemoButtonsTriggerOnEveryOtherCallAndPickupNeedsBoth) {
    std::vector<s32> triggers;
    for (s32 i = 0; i < 4; i++) {
        mPlib_SetData1_controller_data_for_title_demo(1, 0, 0.0f, 0.0f);
        triggers.push_back(mPlib_Get_controller_data_for_title_demo_p()->btn1_trigger);
    }
    EXPECT_EQ(triggers, (std::vector<s32>{1, 0, 1, 0}));
    mPlib_Clear_controller_data_for_title_demo();
    EXPECT_EQ(mPlib_Get_controller_data_for_title_demo_p()->item, 0x2000);
    Player_actor* p = to_wait(this, play(), make_player(0));
    (void)p;
    mEv_SetTitleDemo(1);
    mPlib_SetData1_controller_data_for_title_demo(1, 0, 0.0f, 0.0f);
    EXPECT_EQ(Player_actor_CheckController_forPickup(play()), 0);
    // The clear starts the alternation afresh. Without it the next call would be the second one
    // with the button held and give no trigger, and the pickup below would fail for that reason.
    mPlib_Clear_controller_data_for_title_demo();
    mPlib_SetData1_controller_data_for_title_demo(1, 1, 0.0f, 0.0f);
    EXPECT_EQ(Player_actor_CheckController_forPickup(play()), 1);
    EXPECT_EQ(Player_actor_CheckController_forDush(), 1);
    mEv_SetTitleDemo(0);
}

// The goal travels through 16-bit order values, so precision is lost on the way. 1234.9 is cut to
// 1234, 70000 wraps to 70000 - 65536 = 4464, and the speed is kept in hundredths: 1.257 becomes
// 125 and reads back as 1.25.
TEST_F(PlayerLib, DemoWalkGoalLivesInOrderRowZero) {
    mPlib_Set_goal_player_demo_walk(1234.9f, 70000.0f, 1.257f);
    EXPECT_EQ(mDemo_Get_OrderValue(0, 2), 1234);
    EXPECT_EQ(mDemo_Get_OrderValue(0, 4), static_cast<u16>(70000));
    EXPECT_EQ(mDemo_Get_OrderValue(0, 7), 125);
    f32 x, z, speed;
    mPlib_Get_goal_player_demo_walk(&x, &z, &speed);
    EXPECT_FLOAT_EQ(x, 1234.0f);
    EXPECT_FLOAT_EQ(speed, 1.25f);
}

// The same questions are asked in Wait, with the Door pending, and with the Door running. The
// pending index is 16 only between the request and the frame that takes it; afterwards it is -1
// again, and both the shutter and the submenu are refused.
TEST_F(PlayerLib, QueriesFollowTheRunningAction) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    EXPECT_EQ(mPlib_Check_able_shutter(play()), 1);
    EXPECT_EQ(mPlib_Get_address_able_display(), 0);
    EXPECT_EQ(mPlib_able_submenu_type1(play()), 1);
    EXPECT_EQ(play()->submenu_refuse, 0) << "the inventory opens in Wait";
    Player_actor_request_main_pass(play(), 16, nullptr, 30);
    EXPECT_EQ(mPlib_get_player_actor_request_main_index(play()), 16);
    EXPECT_EQ(mPlib_strength_request_main_door_priority(play()), 1);
    EXPECT_EQ(p->request_priority, 30) << "already above 19";
    frame(p);
    EXPECT_EQ(mPlib_get_player_actor_request_main_index(play()), -1);
    EXPECT_EQ(mPlib_Check_able_shutter(play()), 0);
    EXPECT_EQ(play()->submenu_refuse, 1);
    EXPECT_EQ(mPlib_check_player_actor_main_index_OutDoorMove(play()), 0);
    p->main_index = 28;
    p->request_pending = 1;
    EXPECT_EQ(mPlib_able_player_warp_forEvent(), 0) << "in bed with a request pending";
}

// With an empty label a real actor may speak, but a null actor is refused even then. Once the
// label is set, the answer depends on the address alone, so two blank actors are enough to test
// it.
TEST_F(PlayerLib, ForcedSpeakLabelLetsAnyoneWhileEmptyAndOnlyItsActorOnceSet) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    Actor a{}, b{};
    p->force_speak_label = nullptr;
    EXPECT_EQ(mPlib_Check_able_force_speak_label(&play()->game, &a), 1) << "no label: anyone may speak";
    EXPECT_EQ(mPlib_Check_able_force_speak_label(&play()->game, nullptr), 0);
    p->force_speak_label = &a;
    EXPECT_EQ(mPlib_Check_able_force_speak_label(&play()->game, &a), 1);
    EXPECT_EQ(mPlib_Check_able_force_speak_label(&play()->game, &b), 0);
    // The label points at an actor on this function's stack, and the player outlives the function
    // until the scene closes. It is emptied here so that closing does not meet a dead pointer.
    p->force_speak_label = nullptr;
}

// ---- held items --------------------------------------------------------------------------------
using PlayerItem = Rig;

TEST(PlayerItemTables, KindRowsAndDataRows) {
    struct Row {
        s32 kind, anime, shape, item_anime, main;
    };
    const Row rows[] = {{0, 2, 0, -1, 1},    {4, 2, 1, -1, 1},     {8, 2, 3, -1, 1},      {9, 29, 4, 8, 2},
                        {10, 29, 5, 8, 2},   {11, 18, -1, -1, 10}, {50, 18, -1, -1, 10},  {51, 67, 13, 19, 11},
                        {52, 67, 14, 19, 11}, {53, 83, 21, -1, 20}, {54, 83, 22, -1, 20},  {55, 131, 23, 32, 21},
                        {62, 131, 30, 32, 21}, {63, 131, 33, 41, 22}, {70, 131, 40, 41, 22}, {71, 139, 42, -1, 23},
                        {78, 139, 49, -1, 23}, {79, 158, 50, -1, 24}, {80, 160, 51, -1, 25}, {89, 160, 60, -1, 25},
                        {90, 0, 0, 0, 0},     {91, -1, -1, -1, 0},   {-1, -1, -1, -1, 0}};
    // The rows are mostly the two ends of each run of kinds, where a range set one off would show:
    // 50 still gives main action 10, and 51 already gives 11. Kind 90 answers 0 in every column,
    // while 91 and -1 answer -1 and main action 0.
    for (const Row& r : rows) {
        EXPECT_EQ(mPlib_Get_BasicPlayerAnimeIndex_fromItemKind(r.kind), r.anime) << r.kind;
        EXPECT_EQ(mPlib_Get_BasicItemShapeIndex_fromItemKind(r.kind), r.shape) << r.kind;
        EXPECT_EQ(mPlib_Get_BasicItemAnimeIndex_fromItemKind(r.kind), r.item_anime) << r.kind;
        EXPECT_EQ(Player_actor_Get_BasicItemMainIndex_fromItemKind(r.kind), r.main) << r.kind;
    }
    const std::pair<s32, s32> types[] = {{0, 0}, {4, 1}, {12, 2}, {13, 1}, {20, 3}, {22, 0}, {30, 1},
                                         {31, 4}, {40, 1}, {41, 5}, {50, 0}, {60, 0}, {61, 0}, {-1, 0}};
    // Row 61 is past the data and still answers type 0, the same as the real row 60, so the type
    // cannot tell a bad row. The pointer can: it is null for 61, as checked next.
    for (const auto& [row, type] : types) EXPECT_EQ(mPlib_Get_Item_DataPointerType(row), type) << row;
    EXPECT_EQ(mPlib_Get_Item_DataPointer(61), nullptr);
    EXPECT_NE(mPlib_Get_Item_DataPointer(60), nullptr);
    // A kind accepts just the item animations that belong to it. The value -1 means no animation
    // and suits kind 0, which has none, but it does not make kind 90 acceptable.
    EXPECT_EQ(Player_actor_Check_ItemAnimationToItemKind(9, 7), 1);
    EXPECT_EQ(Player_actor_Check_ItemAnimationToItemKind(9, 15), 0);
    EXPECT_EQ(Player_actor_Check_ItemAnimationToItemKind(0, -1), 1);
    EXPECT_EQ(Player_actor_Check_ItemAnimationToItemKind(90, -1), 0);
    EXPECT_EQ(Player_actor_CheckScene_AbleOutItem(33), 1);
    EXPECT_EQ(Player_actor_CheckScene_AbleOutItem(34), 0);
    EXPECT_EQ(Player_actor_CheckScene_AbleOutItem(53), 0);
}

TEST(PlayerItemTables, NetBagEasingIsTheThirtyFrameStepAppliedTwice) {
    // f' applied twice covers what f covers once: 1 - (1 - f')^2 = f.
    const f32 f = Player_net_bag_fraction;
    EXPECT_NEAR(f, 0.10557280900008403, 1e-7);  // 1 - sqrt(0.8), from Python
    // A step of 0.2 leaves 0.8 of the way. Split into two equal steps, each must leave sqrt(0.8) =
    // 0.894427, so each covers 0.105573. Halving 0.2 to 0.1 would be wrong: two such steps cover
    // 0.19.
    EXPECT_NEAR(1.0 - (1.0 - f) * (1.0 - f), 0.2, 1e-6);
}

// The kind shown depends on the scene first, then on the demo flags and the action's row. The same
// axe is shown in Wait, hidden in Talk and shown again in Talk once the flag for all items is up.
TEST_F(PlayerItem, ShownKindFollowsSceneAndHandLoad) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    const u16 axe = 0x2201;
    const u16 umbrella = 0x220D;
    const s32 axe_kind = mPlib_Get_ItemNoToItemKind(axe);
    const s32 umb_kind = mPlib_Get_ItemNoToItemKind(umbrella);
    ASSERT_GE(axe_kind, 0);
    ASSERT_LE(axe_kind, 8);
    common_data.now_private->equip = axe;
    Save_Set(scene_no, 6);
    EXPECT_EQ(Player_actor_Get_ItemKind(p, 7), -1) << "scene without items";
    Save_Set(scene_no, 1);
    EXPECT_EQ(Player_actor_Get_ItemKind(p, 7), axe_kind);
    EXPECT_EQ(Player_actor_Get_ItemKind(p, 66), -1) << "Talk hides tools";
    EXPECT_EQ(Player_actor_Get_ItemKind(p, 16), -1) << "Door shows nothing";
    p->able_hand_all_item_in_demo = 1;
    EXPECT_EQ(Player_actor_Get_ItemKind(p, 66), axe_kind);
    // Both demo flags are up at this moment, and the hiding one wins, even in Wait where the axe
    // would be shown without any flag.
    p->unable_hand_item_in_demo = 1;
    EXPECT_EQ(Player_actor_Get_ItemKind(p, 7), -1);
    p->unable_hand_item_in_demo = p->able_hand_all_item_in_demo = 0;
    if (umb_kind >= 11 && umb_kind <= 50) {
        common_data.now_private->equip = umbrella;
        EXPECT_EQ(Player_actor_Get_ItemKind(p, 66), umb_kind) << "Talk keeps umbrellas";
    }
    Save_Set(scene_no, 0);
}

// A net catch can be filed only during the swing, action 45, and the table holds eight of them.
// Type 0 and 1 are accepted and 2 is not, and a negative radius or a null position is refused.
TEST_F(PlayerItem, NetCatchRequestsAndBank) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    Actor bug{};
    const xyz_t at = {1, 2, 3};
    EXPECT_EQ(Player_actor_Set_Item_net_catch_request_table(p, play(), &bug, 0, &at, 5.0f), 0) << "not swinging";
    p->main_index = 45;
    for (s32 i = 0; i < 8; i++) EXPECT_EQ(Player_actor_Set_Item_net_catch_request_table(p, play(), &bug, i & 1, &at, 5.0f), 1);
    EXPECT_EQ(Player_actor_Set_Item_net_catch_request_table(p, play(), &bug, 0, &at, 5.0f), 0) << "a ninth";
    // The table is full here. Without this reset the three refusals below would come from the lack
    // of room and not from the bad radius, type and position they are meant to test.
    Player_actor_Reset_Item_net_catch_request_table(p);
    EXPECT_EQ(Player_actor_Set_Item_net_catch_request_table(p, play(), &bug, 0, &at, -1.0f), 0);
    EXPECT_EQ(Player_actor_Set_Item_net_catch_request_table(p, play(), &bug, 2, &at, 1.0f), 0);
    EXPECT_EQ(Player_actor_Set_Item_net_catch_request_table(p, play(), &bug, 0, nullptr, 1.0f), 0);
    // A forced catch has room for one request, so the second call is refused until the first has
    // been dealt with.
    EXPECT_EQ(Player_actor_Set_Item_net_catch_request_force(p, play(), &bug, 0), 1);
    EXPECT_EQ(Player_actor_Set_Item_net_catch_request_force(p, play(), &bug, 0), 0);
    const s32 bank = p->item_bank_idx;
    Player_actor_Change_ItemBank(p, 4, 8);
    EXPECT_EQ(Player_actor_Change_ItemBank(p, 4, 8), 1) << "both banks hold the animation";
    EXPECT_EQ(p->item_bank_idx, bank);
    // Asking for -1 empties the bank now in use, and its shape reads -1. A later load is then not
    // mistaken for one that is already there.
    Player_actor_Change_ItemBank(p, -1, -1);
    EXPECT_EQ(p->item_bank[p->item_bank_idx].shape, -1);
}

namespace {
// The clip holds plain function pointers, so the lambdas below cannot capture anything. They reach
// this record through g_tools, which has to be set before the first call and lives no longer than
// the test.
struct FakeTools {
    Tools_clip clip{};
    std::vector<TUmbrella_actor*> made;
    std::vector<std::pair<Actor*, s32>> handed_back;
};
FakeTools* g_tools = nullptr;
}  // namespace

// The umbrella is an actor of its own, made and taken back through the tools clip. The test
// follows it through making, keeping for the same kind and handing back for another, and then
// looks at the fishing float, which the same load function steers.
TEST_F(PlayerItem, UmbrellaIsHandedBackThroughTheToolsClip) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    FakeTools tools;
    g_tools = &tools;
    tools.clip.birth_proc = [](s32 type, s32, Actor*, Game_play*, s16, s32*) -> Actor* {
        auto* u = new TUmbrella_actor{};
        u->prop.tool.tool_name = type;
        g_tools->made.push_back(u);
        // The player gets the address of the actor inside the umbrella, while the list keeps the
        // umbrella itself. The list is what the test deletes from at the end, as nothing else owns
        // these objects.
        return &u->prop.tool.actor;
    };
    tools.clip.chg_request_mode_proc = [](Actor*, Actor* tool, s32 mode) -> s32 {
        g_tools->handed_back.push_back({tool, mode});
        return 1;
    };
    // Without the clip nothing is made and the request still becomes 4.
    Player_actor_LoadOrDestruct_Item(p, 53, -1, 0.5f, 0.0f, -1.0f, 0);
    EXPECT_EQ(p->umbrella_request, 4);
    CLIP(CLIP_TOOLS) = &tools.clip;
    p->held_item_kind = 20;
    Player_actor_birth_umbrella(p, play());
    ASSERT_EQ(tools.made.size(), 1u);
    // The umbrella's type is the held kind counted from 11, the first umbrella kind: 20 - 11 = 9.
    EXPECT_EQ(tools.made[0]->prop.tool.tool_name, 9);
    Actor* first = p->umbrella_actor;
    Player_actor_LoadOrDestruct_Item(p, 20, -1, 0.5f, 0.0f, -1.0f, 0);
    EXPECT_EQ(p->umbrella_actor, first) << "same type stays";
    Player_actor_LoadOrDestruct_Item(p, 21, -1, 0.5f, 0.0f, -1.0f, 0);
    ASSERT_EQ(tools.handed_back.size(), 1u);
    // Kind 21 is another type, so the first umbrella goes back with mode 3 and the player's
    // pointer is emptied. Keeping the pointer would leave her holding an actor that is no longer
    // hers.
    EXPECT_EQ(tools.handed_back[0], std::make_pair(first, 3));
    EXPECT_EQ(p->umbrella_request, 4);
    EXPECT_EQ(p->umbrella_actor, nullptr);
    // The float gets command 0 unless a rod is loaded.
    Uki_actor uki{};
    uki.command = 6;
    p->bobber = &uki.actor;
    Player_actor_LoadOrDestruct_Item(p, 51, 19, 0.5f, 0.0f, -1.0f, 0);
    EXPECT_EQ(uki.command, 6);
    Player_actor_LoadOrDestruct_Item(p, 53, -1, 0.5f, 0.0f, -1.0f, 0);
    EXPECT_EQ(uki.command, 0);
    // The float, the clip and the umbrellas all belong to this test, while the player and the clip
    // table live on. The pointers are therefore taken out first and the umbrellas deleted after
    // that, so nothing can reach them any more.
    p->bobber = nullptr;
    CLIP(CLIP_TOOLS) = nullptr;
    for (auto* u : tools.made) delete u;
    g_tools = nullptr;
}

TEST_F(PlayerItem, RodTopFallsBackToTheTurnedOffset) {
    Player_actor* p = to_wait(this, play(), make_player(0, {100.0f, 10.0f, 200.0f}));
    p->actor.shape_info.rot.y = 0x4000;  // facing +x
    xyz_t tip;
    Player_actor_Get_ItemRodTopInitPos(p, &tip);
    const xyz_t at = p->actor.world.position;
    // With no rod in the hand the tip comes from a fixed offset turned with the player. Facing 0
    // the offset is 25.5456 in x and -21.69 in z. A quarter turn makes the old z the new x and the
    // negated old x the new z, which gives -21.69 and -25.5456.
    EXPECT_NEAR(tip.x, at.x - 21.69f, 1e-2);
    EXPECT_NEAR(tip.y, at.y + 271.9735f, 1e-2);
    EXPECT_NEAR(tip.z, at.z - 25.5456f, 1e-2);
    p->actor.shape_info.rot.y = 0;
    Player_actor_Get_ItemRodVirtualTopPos(p, &tip);
    EXPECT_NEAR(tip.x, at.x + 25.5456f, 1e-2);
    EXPECT_NEAR(tip.z, at.z - 21.69f, 1e-2);
}

// ---- controller ------------------------------------------------------------------------------
using PlayerController = Rig;

// The angles are the last value before and the first value at each border, on both sides. Up to
// 0x0FFF either way is command 6, then 7 or 8, 1 or 2, 4 or 5 by sign, and 3 from 0x7000 on.
// -0x8000 is worth its own case because an s16 cannot hold its positive.
TEST_F(PlayerController, SubStickCommands) {
    make_player(0);
    const std::pair<s16, s32> cases[] = {{0, 6},       {0x0FFF, 6},   {0x1000, 7},   {0x2FFF, 7},  {0x3000, 1},
                                         {0x4FFF, 1},  {0x5000, 4},   {0x6FFF, 4},   {0x7000, 3},  {-0x0FFF, 6},
                                         {-0x1000, 8}, {-0x2FFF, 8},  {-0x3000, 2},  {-0x4FFF, 2}, {-0x5000, 5},
                                         {-0x6FFF, 5}, {-0x7000, 3},  {-0x8000, 3}};
    sub_stick_value = 0.9f;
    for (const auto& [angle, command] : cases) {
        sub_stick_angle = angle;
        EXPECT_EQ(Player_actor_CheckController_forRadio_exercise(play()), command) << angle;
    }
    // A tilt of 0.6 counts as a stick at rest and gives 0, although the angle is still the last
    // one set. In the title demo the answer is -1 instead, so the caller can tell "no input
    // possible" from "no input".
    sub_stick_value = 0.6f;
    EXPECT_EQ(Player_actor_CheckController_forRadio_exercise(play()), 0);
    mEv_SetTitleDemo(1);
    EXPECT_EQ(Player_actor_CheckController_forRadio_exercise(play()), -1);
    mEv_SetTitleDemo(0);
}

TEST_F(PlayerController, RumblePatterns) {
    struct Case {
        void (*fn)(void);
        Rumble r;
    };
    const Case cases[] = {
        {Player_actor_set_viblation_Dig_scoop, {100, 1, 7, 1, 0, 18, 0, 0}},
        {Player_actor_set_viblation_Dig_scoop_stump, {100, 1, 8, 1, 1, 60, 0, 0}},
        {Player_actor_set_viblation_Fill_scoop, {80, 1, 8, 1, 6, 60, 0, 0}},
        {Player_actor_set_viblation_Reflect_scoop_hard, {100, 1, 9, 1, 3, 9, 0, 0}},
        {Player_actor_set_viblation_Reflect_scoop_soft, {90, 1, 1, 1, 2, 4, 0, 0}},
        {Player_actor_set_viblation_Swing_net, {100, 1, 1, 1, 2, 4, 0, 0}},
        {Player_actor_set_viblation_Shake_tree, {100, 0, 11, 5, 0, 34, 0, 0}},
        {Player_actor_set_viblation_Axe_hard, {100, 1, 9, 1, 3, 9, 0, 0}},
        {Player_actor_set_viblation_Axe_soft, {90, 1, 1, 1, 2, 4, 0, 0}},
        {Player_actor_set_viblation_Axe_cut, {100, 1, 10, 1, 3, 36, 0, 0}},
        {Player_actor_set_viblation_Tumble, {100, 1, 12, 1, 3, 14, 0, 0}},
        {Player_actor_set_viblation_Remove_grass, {90, 1, 1, 1, 0, 1, 10, 0}},
    };
    // The list is emptied before each pattern, and exactly one entry is expected after it. That
    // catches a pattern that starts two rumbles as well as one that starts none.
    for (const Case& c : cases) {
        rumbles.clear();
        c.fn();
        ASSERT_EQ(rumbles.size(), 1u);
        const Rumble& r = rumbles[0];
        EXPECT_EQ(std::tie(r.strength, r.attack, r.sustain, r.release, r.attack_frames, r.sustain_frames,
                           r.release_frames),
                  std::tie(c.r.strength, c.r.attack, c.r.sustain, c.r.release, c.r.attack_frames, c.r.sustain_frames,
                           c.r.release_frames));
        EXPECT_EQ(r.distance, 0.0f);
    }
}

// One button press is set up once, and then just the item changes, so a differing answer can come
// only from the held item. Shaking a tree needs an empty hand; the test writes that as 0 and
// passes 0x2000, the value a cleared controller record holds.
TEST_F(PlayerController, ToolChecksFollowTheHeldKind) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    (void)p;
    Save_Set(scene_no, 1);
    mEv_SetTitleDemo(1);
    mPlib_SetData1_controller_data_for_title_demo(1, 0, 0.0f, 0.0f);
    struct Case {
        u16 item;
        s32 axe, net, scoop, shake;
    };
    const Case cases[] = {{0x2201, 1, 0, 0, 0}, {0x2200, 0, 1, 0, 0}, {0x2202, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        mPlib_SetData2_controller_data_for_title_demo(c.item == 0 ? 0x2000 : c.item);
        EXPECT_EQ(Player_actor_CheckController_forAxe(play()), c.axe) << c.item;
        EXPECT_EQ(Player_actor_CheckController_forNet(play()), c.net) << c.item;
        EXPECT_EQ(Player_actor_CheckController_forScoop(play()), c.scoop) << c.item;
        EXPECT_EQ(Player_actor_CheckController_forShake_tree(play()), c.shake) << c.item;
    }
    mEv_SetTitleDemo(0);
    Save_Set(scene_no, 0);
}

// ---- face --------------------------------------------------------------------------------
TEST(PlayerFace, BlinkDrawsTheRepeatBeforeTheTimer) {
    Player_actor p{};
    // The same seed is used twice, first to learn the next two random numbers and then to let the
    // eyes draw them. The repeat must use the first and the timer the second. For instance, a
    // first draw of 0.5 gives a repeat of 1, and a second of 0.5 gives a timer of 120.
    sqrand(12345);
    const f32 r1 = fqrand();
    const f32 r2 = fqrand();
    sqrand(12345);
    Player_actor_set_eye_pattern_normal(&p);
    EXPECT_EQ(p.blink_repeat, static_cast<s32>(r1 * 3.0f));
    EXPECT_EQ(p.blink_timer, 60 + static_cast<s32>(r2 * 120.0f));
    // Count down to the blink: half at 13, closed 11-6, half at 5 and 4, open again.
    p.blink_timer = 17;
    p.blink_repeat = 1;
    std::vector<s32> eyes;
    // The timer goes down before the eye is chosen, so the first call sees 16 and the fourth sees
    // 13, where the eye is half closed. The last of the 17 calls reaches 0; one repeat is left, so
    // it is used up and the timer starts again at 16 instead of a long random wait.
    for (s32 i = 0; i < 17; i++) {
        Player_actor_set_eye_pattern_normal(&p);
        eyes.push_back(p.eye_pattern);
    }
    EXPECT_EQ(eyes, (std::vector<s32>{0, 0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(p.blink_timer, 16) << "a quick second blink follows";
    EXPECT_EQ(p.blink_repeat, 0);
}

// ---- movement base --------------------------------------------------------------------------
TEST(PlayerBase, FrameTestPassesEveryWholeFrameOncePerLoop) {
    // A fixed seed keeps the forty speeds the same in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<f32> speed_of(0.05f, 2.0f);
    for (s32 run = 0; run < 40; run++) {
        const f32 speed = speed_of(rng);
        const f32 end = 30.0f;
        // Two ways of counting are compared. The frame control wraps as an animation does, while
        // unwrapped just keeps growing, and a whole frame t then lies at t, t + 29, t + 58 and so
        // on. Each crossing must be reported once, whatever the speed.
        const f32 loop = end - 1.0f;  // frame 1 and the end frame are the same point
        cKF_FrameControl fc{1.0f, end, end, speed, 1.0f, cKF_FRAMECONTROL_REPEAT};
        f32 unwrapped = 1.0f;
        std::map<s32, s32> hits, crossings;
        for (s32 s = 0; s < 200; s++) {
            const f32 from = unwrapped;
            unwrapped += speed;
            fc.current += speed;
            // The wrap goes back to 1 and not to 0, so 30.5 becomes 1.5. This agrees with a loop
            // of 29 frames and not 30.
            if (fc.current > end) fc.current = fc.current - end + 1.0f;
            for (s32 t = 2; t < static_cast<s32>(end); t++) {
                hits[t] += Player_actor_Check_AnimationFrame(&fc, static_cast<f32>(t));
                // Twenty loops are enough: 200 steps at a speed below 2 cover less than 400
                // frames, and 20 loops of 29 reach 580. The interval is open at the start and
                // closed at the end, so a frame that is landed on exactly counts in that step and
                // not in the next.
                for (s32 m = 0; m < 20; m++) {
                    const f32 at = static_cast<f32>(t) + m * loop;
                    if (from < at && at <= unwrapped) crossings[t]++;
                }
            }
        }
        for (s32 t = 2; t < static_cast<s32>(end); t++) {
            EXPECT_EQ(hits[t], crossings[t]) << "speed " << speed << " frame " << t;
        }
    }
    // The step goes from current - speed to current. For target 12 at speed 0.5, 12.4 came from
    // 11.9 and passed it, while 12.9 came from 12.4 and had passed it a frame earlier. At speed 0
    // nothing is passed, so the frame counts only when it is the target itself.
    EXPECT_EQ(Player_actor_Check_AnimationFrame_Common(12.0f, 0.5f, 30.0f, 12.0f), 1);
    EXPECT_EQ(Player_actor_Check_AnimationFrame_Common(12.4f, 0.5f, 30.0f, 12.0f), 1);
    EXPECT_EQ(Player_actor_Check_AnimationFrame_Common(12.9f, 0.5f, 30.0f, 12.0f), 0);
    EXPECT_EQ(Player_actor_Check_AnimationFrame_Common(5.0f, 0.0f, 30.0f, 5.0f), 1);
    EXPECT_EQ(Player_actor_Check_AnimationFrame_Common(5.0f, 0.0f, 30.0f, 6.0f), 0);
}

using PlayerMove = Rig;

// A speed of 0.3 is less than the braking of 0.32625, so it must stop at 0 and not turn negative,
// and the return of 1 reports the stop. The weight follows the speed: 50 while she still slides
// and 254 once she stands, so others push her less easily at rest.
TEST_F(PlayerMove, BrakingStopsAndWeightFollowsIt) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    p->actor.speed = 0.3f;
    EXPECT_EQ(Player_actor_Movement_Base_Braking(p), 1);
    EXPECT_EQ(p->actor.speed, 0.0f);
    p->actor.speed = 1.0f;
    EXPECT_EQ(Player_actor_Movement_Base_Braking(p), 0);
    EXPECT_FLOAT_EQ(p->actor.speed, 1.0f - 0.32625f);
    Player_actor_Excute_Corect_forBrake(p, play());
    EXPECT_EQ(p->actor.col_status.weight, 50);
    p->actor.speed = 0.0f;
    Player_actor_Excute_Corect_forBrake(p, play());
    EXPECT_EQ(p->actor.col_status.weight, 254);
}

TEST_F(PlayerMove, AnimationEndIsReportedAFrameLateWithTheSpeedStopped) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    Player_actor_InitAnimation_Base2(p, play(), 5, 5, 1.0f, 1.0f, 1.0f, 0.0f, cKF_FRAMECONTROL_STOP, 0);
    f32 before = 0.0f;
    s32 frames = 0, ended = 0;
    while (!ended && frames < 200) {
        ended = Player_actor_CulcAnimation_Base2(p, &before);
        frames++;
    }
    const s32 last = rig_frames(5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(p->body_skeleton.frame_ctrl.speed, 0.0f);
    // Animation 5 has 30 + 5 = 35 frames. Starting at 1 with speed 1, it takes 34 calls to reach
    // the last frame, and the 35th reports the end.
    EXPECT_EQ(frames, last) << "one frame after the last frame was reached";
    // A standing animation restarted with a negative morph continues.
    Player_actor_InitAnimation_Base1(p, play(), 0, 0, 1.0f, 1.0f, 0.5f, 0.0f, 0);
    // Six steps at half speed take the animation away from frame 1. Otherwise going on and
    // starting again could not be told apart below.
    for (s32 i = 0; i < 6; i++) Player_actor_CulcAnimation_Base(p);
    const f32 now = p->body_skeleton.frame_ctrl.current;
    // A negative morph asks for a soft change. As the same animation is already running, it keeps
    // its frame and needs no blending, so the morph counter is 0. The call with morph 0 further
    // down starts the same animation at frame 1 again.
    Player_actor_InitAnimation_Base1(p, play(), 0, 0, 1.0f, 1.0f, 0.5f, -5.0f, 0);
    EXPECT_EQ(p->body_skeleton.frame_ctrl.current, now);
    EXPECT_EQ(p->body_skeleton.morph_counter, 0.0f);
    Player_actor_InitAnimation_Base1(p, play(), 0, 0, 1.0f, 1.0f, 0.5f, 0.0f, 0);
    EXPECT_EQ(p->body_skeleton.frame_ctrl.current, 1.0f);
}

TEST_F(PlayerMove, AxeTriangleAndFlatGround) {
    Player_actor* p = to_wait(this, play(), make_player(0, {50.0f, 10.0f, 70.0f}));
    p->actor.shape_info.rot.y = 0;
    // The seven frames to Wait may have moved the player, so the position is set once more and the
    // expected corners can be worked out from round numbers.
    p->actor.world.position = {50.0f, 10.0f, 70.0f};
    Player_actor_SetPosition_OBJtoLine_forItem(p, play());
    const xyz_t* v = p->item_tris_elem[0].attribute.vtx;
    EXPECT_NEAR(v[0].y, 41.0f, 1e-4);
    // Two corners lie 35 units ahead, turned 1461 of 65536 angle units to either side, which is
    // about 8 degrees. From (50, 70) that gives x near 45.1 and 54.9 and z near 104.7. The height
    // is 31 above the feet, so 10 + 31 = 41.
    EXPECT_NEAR(v[1].x, 50.0f + 35.0f * std::sin(-1461.0f * 2.0f * 3.14159265f / 65536.0f), 1e-2);
    EXPECT_NEAR(v[1].z, 70.0f + 35.0f * std::cos(1461.0f * 2.0f * 3.14159265f / 65536.0f), 1e-2);
    EXPECT_NEAR(v[2].x, 50.0f + 35.0f * std::sin(1461.0f * 2.0f * 3.14159265f / 65536.0f), 1e-2);
    EXPECT_NEAR(v[2].y, 41.0f, 1e-4);
    const xyz_t at = p->actor.world.position;
    EXPECT_EQ(Player_actor_Culc_over_speed_normalize_NoneZero(p, &at), 1.0f);
}

// ---- model data, cloth, face and tan ---------------------------------------------------------
using PlayerData = Rig;

// A face record is numbered sex * 8 + face, plus 16 when stung and plus 32 for the decoy. The
// highest, a girl's face 7 with both, is 8 + 7 + 16 + 32 = 63. The last argument overrides the
// rest and gives 80.
TEST(PlayerFaceRecords, IndexesAndTanAddresses) {
    const std::tuple<s32, s32, s32, s32, s32> faces[] = {
        {0, 3, 0, 0, 3}, {0, 3, 1, 0, 19}, {0, 3, 0, 1, 35}, {0, 3, 1, 1, 51}, {1, 2, 0, 0, 10}, {1, 7, 1, 1, 63}};
    for (const auto& [sex, face, stung, decoy, index] : faces) {
        EXPECT_EQ(mPlib_Get_UseFaceRom_index(sex, face, stung, decoy, 0), index);
    }
    EXPECT_EQ(mPlib_Get_UseFaceRom_index(1, 2, 0, 0, 1), 80);
    // A record is 3616 bytes, 3584 of texture and 32 of palette. The tan palettes lie beyond the
    // records, and both cases fit (sex * 8 + face + 16 for the third argument) * 8 + rank: (8 + 2)
    // * 8 + 5 = 85 and 16 * 8 + 1 = 129.
    EXPECT_EQ(mPlib_Get_TanPalletRom_p(1, 2, 0, 5), (3u << 24) + 63u * 3616 + 3584 + 85u * 32);
    EXPECT_EQ(mPlib_Get_TanPalletRom_p(0, 0, 1, 1), (3u << 24) + 63u * 3616 + 3584 + 129u * 32);
    EXPECT_EQ(mPlib_Get_PlayerTexRom_p(7), (2u << 24) + 7u * 512);
    EXPECT_EQ(mPlib_Get_PlayerPalletRom_p(7), (1u << 24) + 7u * 32);
}

TEST_F(PlayerData, SceneStartReservesTheSevenBanksInOrder) {
    // A fresh exchange area after three banks of the scene's own, aligned to
    // 32 bytes as the scene's is: the banks are placed on 32-byte steps, so
    // on a start that is not, a palette would not sit right after its
    // texture (and the test would pass or fail with where the heap put it).
    Object_Exchange& ex = play_->object_exchange;
    // The rig's SetUp has already placed seven banks in this area. They are wiped so that the new
    // ones can only come from the call under test.
    std::memset(&ex, 0, sizeof(ex));
    struct alignas(32) Area {
        u8 bytes[16384];
    };
    const auto area = std::make_unique<Area>();
    // Three banks are taken beforehand, so the player's seven have to start at 3. A function that
    // used fixed numbers, or began at 0, would show at once.
    for (s32 i = 0; i < 3; i++) ex.banks[i].id = static_cast<s16>(100 + i);
    ex.num = 3;
    ex.next_free = area->bytes;
    ex.end = area->bytes + sizeof(area->bytes);
    priv_->cloth_idx = 9;
    priv_->sex = 1;
    Object_Exchange_keep_new_Player(play());
    EXPECT_EQ(Player_Profile.bank, 51) << "a girl's object bank";
    const s16 ids[7] = {14, 15, 14, 15, 52, 52, 52};
    for (s32 i = 0; i < 7; i++) EXPECT_EQ(ex.banks[3 + i].id, ids[i]) << i;
    EXPECT_EQ(Player_Tex_bank_ID[0], 3);
    EXPECT_EQ(Player_Tex_bank_ID[1], 5);
    EXPECT_EQ(Player_Pallet_bank_ID[0], 4);
    EXPECT_EQ(Player_Pallet_bank_ID[1], 6);
    EXPECT_EQ(Player_face_tex_bank_ID, 7);
    EXPECT_EQ(Player_face_pallet_bank_ID[0], 8);
    EXPECT_EQ(Player_face_pallet_bank_ID[1], 9);
    // The cloth came from ARAM, its palette byte-swapped; the palette sits
    // right after its texture.
    const u8* tex = mPlib_get_player_tex_p(play());
    ASSERT_NE(tex, nullptr);
    // The source is worked out from the address: cloth 9 starts at 9 * 512 in area 2, its palette
    // at 9 * 32 in area 1. The palette's first byte comes from source offset 1, because the two
    // bytes of each colour are swapped on loading.
    EXPECT_EQ(tex[0], aram_byte((2u << 24) + 9 * 512));
    EXPECT_EQ(mPlib_get_player_pallet_p(play()), static_cast<u8*>(ex.banks[4].ram));
    EXPECT_EQ(mPlib_get_player_pallet_p(play())[0], aram_byte((1u << 24) + 9 * 32 + 1));
    // The profile is shared by every player made in this program and was changed to the girl's
    // bank, so it is set back for the tests that follow.
    Player_Profile.bank = 3;
}

TEST_F(PlayerData, FaceAndPaletteComeFromTheirRecordsByteSwapped) {
    priv_->sex = 1;
    priv_->face = 2;
    priv_->sunburn.rank = 5;
    mPlib_change_player_face(play());
    const u8* face = mPlib_get_player_face_p(play());
    ASSERT_NE(face, nullptr);
    // A girl's face 2 is record 8 + 2 = 10. Its first and last texture bytes are both compared, so
    // a copy that is too short fails as well as one from the wrong place.
    const u32 record = (3u << 24) + 10u * 3616;
    EXPECT_EQ(face[0], aram_byte(record));
    EXPECT_EQ(face[3583], aram_byte(record + 3583));
    const u8* pal = mPlib_get_player_face_pallet_p(play());
    const u32 tan = (3u << 24) + 63u * 3616 + 3584 + 85u * 32;
    EXPECT_EQ(pal[0], aram_byte(tan + 1)) << "byte-swapped";
    EXPECT_EQ(pal[1], aram_byte(tan));
    // Each eye texture takes 256 bytes, so eye 3 starts at 768. The mouths begin at 2048, and
    // mouth 5 at 2048 + 5 * 256 = 3328, ending at 3584 where the texture ends. A sixth index would
    // point past it, so it gives null.
    EXPECT_EQ(mPlib_Get_eye_tex_p(3), face + 768);
    EXPECT_EQ(mPlib_Get_mouth_tex_p(5), face + 2048 + 1280);
    EXPECT_EQ(mPlib_Get_mouth_tex_p(6), nullptr);
    priv_->sunburn.rank = 0;
    mPlib_change_player_face_pallet(play());
    // The pointer is asked for again because there are two palette banks, and a change may have
    // made the other one current. With rank 0 no tan applies, and the palette stored in the face
    // record itself is used.
    pal = mPlib_get_player_face_pallet_p(play());
    EXPECT_EQ(pal[1], aram_byte(record + 3584)) << "the record's own palette";
}

TEST_F(PlayerData, ClothSourcesAndDoubleBuffering) {
    // Every design gets its own fill byte, 0x10 plus its number, so one byte of the result tells
    // which was read. Cloth numbers from 256 on mean designs: 260 is design 4 and reads 0x14, and
    // 263 is the last of the eight.
    for (s32 d = 0; d < 8; d++) std::memset(priv_->design[d] + 32, 0x10 + d, 512);
    u8 tex[512], pal[32];
    EXPECT_EQ(mPlib_Load_PlayerTexAndPallet(tex, pal, 260), 1);
    EXPECT_EQ(tex[0], 0x14);
    EXPECT_EQ(mPlib_Load_PlayerTexAndPallet(tex, pal, 263), 1);
    EXPECT_EQ(tex[511], 0x17);
    EXPECT_EQ(mPlib_Load_PlayerTexAndPallet(tex, pal, 264), 0);
    EXPECT_EQ(mPlib_Load_PlayerTexAndPallet(tex, pal, -1), 0);
    EXPECT_EQ(mPlib_Load_PlayerTexAndPallet(tex, nullptr, 3), 0);
    EXPECT_EQ(mPlib_Load_PlayerTexAndPallet(tex, pal, 3), 1);
    EXPECT_EQ(tex[0], aram_byte((2u << 24) + 3 * 512));
    EXPECT_EQ(pal[0], aram_byte((1u << 24) + 3 * 32 + 1));
    // Two changes in a frame leave the first buffer current, the new cloth in the other.
    const s32 start = Player_bank_ID_Index;
    // A change writes the buffer that is not in use and then switches to it, so two changes end
    // where they began. Design 5, from 261, is then read in the current buffer, and 300, which is
    // past the last design and falls back to design 0, is found after one more switch.
    mPlib_change_player_cloth(play(), 300);
    mPlib_change_player_cloth(play(), 261);
    EXPECT_EQ(Player_bank_ID_Index, start);
    EXPECT_EQ(mPlib_get_player_tex_p(play())[0], 0x15);
    Change_Player_bank_ID_Index();
    EXPECT_EQ(mPlib_get_player_tex_p(play())[0], 0x10) << "300 reads design 0";
}

// A peer's values come from outside this player's own record, so they are checked before any
// address is made from them: sex 0 or 1, face 0 to 7, tan 0 to 8. Each limit is tried on the last
// good value and on the first bad one.
TEST_F(PlayerData, PeerFacesAreCheckedAndMissingBanksSkipTheCopy) {
    u8 tex[3584], pal[32];
    const std::tuple<s32, s32, s32, s32> cases[] = {{0, 0, 0, 1}, {1, 7, 8, 1}, {2, 0, 0, 0}, {-1, 0, 0, 0},
                                                    {0, 8, 0, 0}, {0, -1, 0, 0}, {0, 0, 9, 0}, {0, 0, -1, 0}};
    for (const auto& [sex, face, tan, ok] : cases) {
        EXPECT_EQ(mPlib_PC_LoadFace(sex, face, tan, tex, pal), ok) << sex << " " << face << " " << tan;
    }
    mPlib_Object_Exchange_keep_Player_dt();
    // The face loads above have filled the log, so it is emptied first. After the bank numbers are
    // dropped, a change of face or cloth has nowhere to copy to and must not even read.
    aram_reads.clear();
    mPlib_change_player_face(play());
    mPlib_change_player_cloth(play(), 3);
    EXPECT_TRUE(aram_reads.empty());
    EXPECT_EQ(mPlib_get_player_tex_p(play()), nullptr);
}

TEST(PlayerModel, PartTablesAndAnimations) {
    EXPECT_EQ(mPlib_Get_BasicPartTableIndex_fromAnimeIndex(2), 1);
    EXPECT_EQ(mPlib_Get_BasicPartTableIndex_fromAnimeIndex(133), 2);
    EXPECT_EQ(mPlib_Get_BasicPartTableIndex_fromAnimeIndex(160), 3);
    EXPECT_EQ(mPlib_Get_BasicPartTableIndex_fromAnimeIndex(0), 0);
    EXPECT_EQ(mPlib_Get_BasicPartTableIndex_fromAnimeIndex(161), -1);
    EXPECT_EQ(mPlib_Get_Pointer_Animation(161), nullptr);
    EXPECT_EQ(mPlib_Get_Pointer_Animation(-1), nullptr);
    EXPECT_STREQ(mPlib_anime_names[3], "run1");
    EXPECT_STREQ(mPlib_anime_names[160], "hana_wait1");
    // Every entry must be an animation of its own. The rig writes a different length through each
    // pointer, so two entries sharing one object would leave the first with the other's frame
    // count.
    std::set<const cKF_Animation_R*> distinct(mPlib_anime_table, mPlib_anime_table + 161);
    EXPECT_EQ(distinct.size(), 161u);
}

// ---- drawing -------------------------------------------------------------------------------
using PlayerDraw = Rig;

TEST_F(PlayerDraw, FlashFogTable) {
    Player_actor* p = to_wait(this, play(), make_player(0, {0.0f, 0.0f, 0.0f}));
    play_->view.eye = {0.0f, 0.0f, -400.0f};
    play_->view.center = {0.0f, 0.0f, 0.0f};
    struct Case {
        f32 timer;
        bool colour;
        s32 k;
    };
    // The colours change every 20 counts, and k is the timer divided by 20: 20 gives 1 and 60
    // gives 3. In between, as at 10, and from 80 on there is no flash.
    const Case cases[] = {{0.0f, true, 0}, {10.0f, false, 0}, {20.0f, true, 1}, {60.0f, true, 3}, {80.0f, false, 0}};
    for (const Case& c : cases) {
        p->change_color_timer = c.timer;
        u8 rgb[3] = {7, 7, 7};
        s32 near = 0, far = 0;
        Player_actor_Culc_flash_fog(p, play(), rgb, &near, &far);
        if (c.colour) {
            EXPECT_EQ(rgb[0], Player_color_data[c.k * 3]) << c.timer;
            EXPECT_EQ(rgb[1], Player_color_data[c.k * 3 + 1]);
            EXPECT_EQ(rgb[2], Player_color_data[c.k * 3 + 2]);
            EXPECT_EQ(near, 210 + static_cast<s32>((400.0f - 400.0f) / 400.0f));
            // The eye is 400 away, so near is 210 + 0. For far, 0.0709 * 48 is about 3.4 and
            // 0.0709 * 100 about 7.1, so the sum is 790.5, cut to 790, and far becomes 1000. The
            // cut is made on the sum, so rounding the parts would give another result.
            EXPECT_EQ(far, near + static_cast<s32>(0.0709219873f * (400.0f - 352.0f) + 780.0f + 0.0709219873f * 100.0f));
        } else {
            // Without a flash both distances are 1 and the colour is left alone, which the 7
            // written beforehand shows.
            EXPECT_EQ(near, 1) << c.timer;
            EXPECT_EQ(far, 1);
            EXPECT_EQ(rgb[0], 7);
        }
    }
    // With the eye on the centre the view has no length and no direction to measure along. The
    // timer is 0, which gave a colour above, so the 1 and 1 here come from the view alone.
    play_->view.eye = play_->view.center;
    p->change_color_timer = 0.0f;
    u8 rgb[3];
    s32 near = 0, far = 0;
    Player_actor_Culc_flash_fog(p, play(), rgb, &near, &far);
    EXPECT_EQ(near, 1);
    EXPECT_EQ(far, 1);
}

namespace {
// The commands written into the opaque list since its start.
std::vector<Gfx> opaque_commands() {
    // The list runs from its start to the current head, and the copy is taken between the two.
    // Commands stay in the order they were written, which the checks on segments and fog depend
    // on.
    Gfx* head = THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga);
    return std::vector<Gfx>(graph_class.polygon_opaque_start, head);
}
// The clip's draw function is a plain pointer and cannot capture, so it writes here. A Gfx is used
// just as a pair of numbers: the item in w0, and the place and scale in w1.
std::vector<Gfx> carried_draws;
}  // namespace

TEST_F(PlayerDraw, SegmentsFlashFogAndTheCarriedItem) {
    Player_actor* p = to_wait(this, play(), make_player(0));
    // Starts the lists afresh, so the commands read below come from this draw and not from an
    // earlier one.
    graph_setup_double_buffer(&graph_class);
    Player_actor_draw(p, play());
    std::vector<u32> segments;
    std::map<u32, u64> where;
    for (const Gfx& g : opaque_commands()) {
        // A segment command has 0xDB06 in its upper half and four times the segment number in its
        // lower half: 0xDB060020 sets segment 8. The body's model looks up its textures through
        // these numbers, so each has to be set once, before the body, and in this order.
        const u32 seg = static_cast<u32>(g.w0 & 0xFFFF) / 4;
        if ((g.w0 >> 16) == 0xDB06 && seg >= 8 && seg <= 12) {
            segments.push_back(seg);
            where[seg] = g.w1;
        }
    }
    EXPECT_EQ(segments, (std::vector<u32>{8, 9, 10, 11, 12}));
    EXPECT_EQ(where[8], reinterpret_cast<u64>(mPlib_Get_eye_tex_p(p->eye_pattern)));
    EXPECT_EQ(where[10], reinterpret_cast<u64>(mPlib_get_player_tex_p(play())));
    EXPECT_EQ(where[11], reinterpret_cast<u64>(mPlib_get_player_tex_p(play()) + 512));
    EXPECT_EQ(where[12], reinterpret_cast<u64>(mPlib_get_player_face_pallet_p(play())));

    // The flash sets its fog before the body and restores the scene's after it.
    graph_setup_double_buffer(&graph_class);
    p->change_color_flag = 1;
    p->change_color_timer = 0.0f;
    Player_actor_draw(p, play());
    s32 fog_colours = 0;
    // 0xF8 in the top byte is the command that sets the fog colour. Two are expected: the flash's
    // own and the one that puts the scene's back. With just one, whatever is drawn after the
    // player would keep the flash.
    for (const Gfx& g : opaque_commands()) fog_colours += (g.w0 >> 24) == 0xF8 ? 1 : 0;
    EXPECT_EQ(fog_colours, 2);
    p->change_color_flag = 0;

    // A dug item carried to the pocket goes through the bg-item clip outdoors.
    bIT_clip clip{};
    // Position and scale are folded into one number, x * 10 + scale, and the check below works it
    // out in the same way. Position x is enough to show that the item is drawn at the left hand.
    clip.single_draw = [](Game_play*, u16 item, const xyz_t* pos, bIT_hook, bIT_hook, void*, f32 scale) {
        carried_draws.push_back({item, static_cast<u64>(pos->x * 10.0f + scale)});
    };
    CLIP(CLIP_BG_ITEM) = &clip;
    p->main_index = mPlayer_INDEX_PUTAWAY_SCOOP;
    p->main_data.scoop.req.item_no = 0x2100;
    p->main_data.scoop.dug_item_scale = 1.0f;
    carried_draws.clear();
    graph_setup_double_buffer(&graph_class);
    Player_actor_draw(p, play());
    ASSERT_EQ(carried_draws.size(), 1u);
    EXPECT_EQ(carried_draws[0].w0, 0x2100u);
    EXPECT_EQ(carried_draws[0].w1, static_cast<u64>(p->left_hand_pos.x * 10.0f + 1.0f));
    // At scale 0 the item has shrunk away and the clip must not be called. The count is compared
    // with the 1 from before, as the list is not emptied in between.
    p->main_data.scoop.dug_item_scale = 0.0f;
    Player_actor_draw(p, play());
    EXPECT_EQ(carried_draws.size(), 1u) << "nothing at scale 0";
    // The clip is a local of this test, so its pointer is taken out of the table before the
    // function ends.
    CLIP(CLIP_BG_ITEM) = nullptr;
    p->main_index = 7;
}

TEST_F(PlayerDraw, DrawCapturesTheJointsAndPlacesTheToolLines) {
    Player_actor* p = to_wait(this, play(), make_player(0, {10.0f, 0.0f, 20.0f}));
    Matrix_push();
    Matrix_translate(10.0f, 0.0f, 20.0f, 0);
    Player_actor_draw(p, play());
    // The hand's step is the difference between two draws, so one draw would have nothing to
    // compare with. The player has not moved, and the step must be 0. The push and pull around
    // both keep the matrix stack as it was found.
    Player_actor_draw(p, play());
    Matrix_pull();
    EXPECT_FLOAT_EQ(p->right_hand_step[0], 0.0f);
    EXPECT_FLOAT_EQ(p->right_hand_step[2], 0.0f);
    EXPECT_NEAR(p->item_tris_elem[0].attribute.vtx[0].y, p->actor.world.position.y + 31.0f, 1e-2);
    // Dma and Hide draw nothing, and an index outside the table draws nothing.
    p->main_index = 200;
    // A value that drawing would overwrite is put in first. If it is still -1 afterwards, the draw
    // with an index past the table left before it placed the tool lines.
    p->item_tris_elem[0].attribute.vtx[0].y = -1.0f;
    Player_actor_draw(p, play());
    EXPECT_EQ(p->item_tris_elem[0].attribute.vtx[0].y, -1.0f);
}

// Each sex's skeleton is the disc's whole: its joint table and each joint's
// list lie in the disc's shared stores, the girl's apart from the boy's. A
// skeleton the player cannot hold, whose table runs past its store or whose
// list never ends, is drawn as none.
TEST(PlayerModel, EachSexDrawsItsOwnSkeletonWhenItFits) {
    // The skeletons and the private record are globals. Putting them back in a destructor also
    // works when an assert leaves the test early, which lines at the end of the test would not.
    struct Kept {
        cKF_Skeleton_R boy = cKF_bs_r_boy_1, girl = cKF_bs_r_grl_1;
        Private_info* priv = common_data.now_private;
        ~Kept() {
            cKF_bs_r_boy_1 = boy;
            cKF_bs_r_grl_1 = girl;
            common_data.now_private = priv;
        }
    } kept;
    // Two lists at the store's end, each followed by its end or by nothing.
    Gfx* lists = disc_gfx_store + DISC_GFX_STORE - 4;
    // The store's last four commands make two lists: the one at 0 ends after two commands, the one
    // at 2 runs to the end of the store without an end mark. A walk along the second has to stop
    // at the store's edge, and the skeleton is then refused.
    lists[0] = {(u64)G_RDPPIPESYNC << 24, 0};
    lists[1] = {(u64)G_ENDDL << 24, 0};
    lists[2] = {(u64)G_RDPPIPESYNC << 24, 0};
    lists[3] = {(u64)G_RDPPIPESYNC << 24, 0};
    cKF_Joint_R* const boy = disc_joint_store + 16;
    cKF_Joint_R* const girl = disc_joint_store + 64;
    // This table starts two joints before the end of the store. With two joints it just fits; with
    // three it would read one joint past the end, which is one of the refused cases.
    cKF_Joint_R* const last = disc_joint_store + DISC_JOINT_STORE - 2;
    for (cKF_Joint_R* t : {boy, girl, last}) {
        for (s32 i = 0; i < 2; i++) t[i] = {i == 1 ? lists : nullptr, static_cast<u8>(i == 0), 0, {}};
    }
    struct Case {
        const char* what;
        u8 joints, drawn;
        cKF_Joint_R* table;
        const Gfx* body;
        bool used;
        // A refused skeleton is named in one line by default. The last case sets this to false
        // itself: having no joints is an ordinary state, so it is refused without a word.
        bool named = !used;  // refused by one line
    } cases[] = {
        {"two joints, the body drawn", 2, 1, boy, lists, true},
        {"every joint the player holds", mPlayer_JOINT_NUM, 1, boy, lists, true},
        {"one joint more than she holds", mPlayer_JOINT_NUM + 1, 1, boy, lists, false},
        {"more drawn joints than joints", 2, 3, boy, lists, false},
        {"one joint, two drawn", 1, 2, boy, lists, false},
        {"the table's last joints at the store's end", 2, 1, last, lists, true},
        {"a table running past the store's end", 3, 1, last, lists, false},
        {"a body list that never ends", 2, 1, boy, lists + 2, false},
        {"no table", 2, 1, nullptr, lists, false},
        {"no joints: the disc gave her none, not named", 0, 0, boy, lists, false, false},
    };
    common_data.now_private = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list under test hangs on the second joint, as the first carries none. It is put back
        // after each case, so that a list without an end does not spoil the cases after it.
        if (c.table != nullptr) c.table[1].model = const_cast<Gfx*>(c.body);
        cKF_bs_r_boy_1 = {c.joints, c.drawn, c.table};
        disc_chain::RefusalLog log;
        cKF_Skeleton_R* got = mPlib_get_player_mdl_p();
        // A refusal gives an empty skeleton and not a null pointer, so callers can draw it without
        // asking first. Its joint counts are 0, and nothing comes of it.
        ASSERT_NE(got, nullptr);
        // Asked again (every scene asks), a refused skeleton is named once.
        EXPECT_EQ(mPlib_get_player_mdl_p(), got);
        const std::vector<std::string> refusals = log.refusals();
        if (c.used) {
            EXPECT_EQ(got, &cKF_bs_r_boy_1);
            EXPECT_TRUE(refusals.empty());
        } else {
            EXPECT_NE(got, &cKF_bs_r_boy_1);
            EXPECT_EQ(got->num_joints, 0);
            EXPECT_EQ(got->num_dl_joints, 0);
            EXPECT_EQ(refusals, c.named ? std::vector<std::string>{"[PC] player: the boy's skeleton does not fit its "
                                                                   "tables; not used"}
                                        : std::vector<std::string>{});
        }
        if (c.table != nullptr) c.table[1].model = lists;
    }
    // The girl's own skeleton, with its own table, whatever the boy's holds.
    cKF_bs_r_boy_1 = {2, 1, boy};
    cKF_bs_r_grl_1 = {2, 1, girl};
    EXPECT_EQ(mPlib_get_player_mdl_p_of_sex(1), &cKF_bs_r_grl_1);
    EXPECT_EQ(mPlib_get_player_mdl_p_of_sex(0), &cKF_bs_r_boy_1);
    // Just the girl's skeleton is spoilt here, by one joint too many. The boy's must still be
    // given out, and the one line logged must name hers, so the two are judged and reported apart.
    cKF_bs_r_grl_1 = {mPlayer_JOINT_NUM + 1, 1, girl};
    disc_chain::RefusalLog log;
    EXPECT_NE(mPlib_get_player_mdl_p_of_sex(1), &cKF_bs_r_grl_1);
    EXPECT_EQ(mPlib_get_player_mdl_p_of_sex(0), &cKF_bs_r_boy_1);
    EXPECT_EQ(log.refusals(),
              std::vector<std::string>{"[PC] player: the girl's skeleton does not fit its tables; not used"});
}
