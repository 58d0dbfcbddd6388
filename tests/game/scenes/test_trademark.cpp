// The trademark scene's timing with and without a skip, the demo it starts,
// the title demo's recorded input, and the second-game and pre-reset scenes.
#include "fake_hub.h"
#include "frame/data_objects.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "services/m_debug.h"
#include "frame/m_play.h"
#include "scenes/m_second_game.h"
#include "scenes/m_trademark.h"
#include "frame/padmgr.h"
#include "sdk/pad.h"
#include "frame/game_neighbours.h"
#include "frame/play_neighbours.h"
#include "villagers/m_mail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"

// Nonzero while the settings menu is open. The freeze test sets it directly, with no menu running.
extern s32 g_pc_paused;

namespace title_rec {
struct Input {
    s32 a, b;
    f32 x, y;
};
// Recording is off by default, so calls made by the other tests are dropped and the list does not
// grow.
bool on = false;
std::vector<Input> inputs;
}  // namespace title_rec

// The title demo's recorded controller, through a link-time wrapper.
extern "C" void __wrap__Z45mPlib_SetData1_controller_data_for_title_demoiiff(s32 a, s32 b, f32 x, f32 y) {
    if (title_rec::on) title_rec::inputs.push_back({a, b, x, y});
}

namespace {

struct Snapshot {
    u8 stage;
    u16 logo;
    u32 fade;
};

// Runs the trademark scene through the real graph loop with a scene table of one entry. The fake
// hub's poll hook, called once per frame, both records the scene's state and supplies the next pad
// input.
class Trademark : public ::testing::Test {
protected:
    void SetUp() override {
        new_Debug_mode();
        game_GameFrame = 1;
        common_data_init();
        common_data.controller_connected = 1;
        game_dlftbls_p = table;
        game_dlftbls_num = 1;
        // With -1 the next demo drawn is number 1, so the tests begin the cycle at the same place.
        S_now_demono = -1;
        padmgr_Init(nullptr);
    }
    void TearDown() override {
        // The table is a member of this fixture, so the global pointer has to go back to the
        // game's own table before the fixture is destroyed.
        game_dlftbls_p = game_dlftbls;
        game_dlftbls_num = GAME_DLFTBL_NUM;
        if (game_class_p != nullptr) {
            // The scene's arena is released before the object that contains it is freed.
            gamealloc_cleanup(&game_class_p->gamealloc);
            std::free(game_class_p);
            game_class_p = nullptr;
        }
        gamePT = nullptr;
        // The hook captures this fixture and the locals of run(), so it must not stay installed
        // after them.
        FakeHub::on_poll = nullptr;
        S_now_demono = -1;
        mEv_SetTitleDemo(-1);
        common_data_init();
    }
    // Runs one trademark scene; START is pressed on frame start_frame only
    // (1-based; 0: never). Returns the frames it ran; after[k] is the state
    // after frame k (the hub is polled once at the end of every frame).
    int run(int start_frame) {
        // The dummy entry at index 0 makes after[k] line up with frames counted from 1.
        after.assign(1, Snapshot{});
        int polls = 0;
        FakeHub::on_poll = [&, start_frame] {
            polls++;
            if (game_class_p != nullptr) {
                const Game_trademark* tm = reinterpret_cast<const Game_trademark*>(game_class_p);
                after.push_back({tm->stage, tm->logo_level, tm->fade_level});
            }
            PADStatus status[4] = {};
            // Input given at the end of a frame is read in the next one. For start_frame 60 the
            // button is therefore set at poll 59, and poll 60 releases it again.
            status[0].button = (start_frame > 0 && polls == start_frame - 1) ? 0x1000 : 0;
            padmgr_TakePADStatus(status);
        };
        FakeHub::polls = 0;
        // A limit for a scene that never finishes. The longest run expected here takes 186 frames.
        FakeHub::quit_at_poll = 400;
        graph_proc(nullptr);
        return polls;
    }
    Game_dlftbl table[1] = {{{}, trademark_init, trademark_cleanup, {}, game_trademark_class_size}};
    FakeHub hub_;
    std::vector<Snapshot> after;
};

// Follows one unskipped run: the logo rises from frame 16 to 37, holds until 149, and the fade
// then takes frames 150 to 186. The rest checks the state that the first demo left in the common
// data.
TEST_F(Trademark, LogoTimingWithoutASkipThenTheFirstDemo) {
    const int frames = run(0);
    EXPECT_EQ(frames, 186) << "black on frame 186, when the demo starts";
    // Indexes up to 149 are read below, so a shorter run has to stop the test here.
    ASSERT_GE(after.size(), 150u);
    EXPECT_EQ(after[15].logo, 0);
    EXPECT_GT(after[16].logo, 0) << "the logo appears on frame 16";
    EXPECT_LT(after[36].logo, 0xFF00);
    EXPECT_EQ(after[37].logo, 0xFF00) << "full on frame 37";
    EXPECT_EQ(after[37].stage, TRADEMARK_HOLD);
    EXPECT_EQ(after[148].stage, TRADEMARK_HOLD);
    EXPECT_EQ(after[149].stage, TRADEMARK_FADE_OUT) << "held to frame 149";
    EXPECT_EQ(after[149].fade, 0u);

    EXPECT_EQ(mEv_CheckTitleDemo(), 1);
    EXPECT_EQ(Save_Get(scene_no), 33);
    EXPECT_EQ(common_data.door_data.next_scene, 34);
    EXPECT_EQ(common_data.door_data.pos[0], 2180);
    EXPECT_EQ(common_data.fade_in_wipe_type, 3);
    EXPECT_EQ(common_data.time.now_time.year, 2001);
    EXPECT_EQ(common_data.time.now_time.month, 4);
    EXPECT_EQ(common_data.time.now_time.day, 6);
    EXPECT_EQ(common_data.time.now_time.hour, 13);
    EXPECT_EQ(common_data.weather, 3);
    EXPECT_EQ(common_data.time.clock_live, 0);
    // The demo town's fourteen villagers with their houses; the last row is empty.
    const Animal_info& first = Save_Get(animals)[0];
    EXPECT_EQ(first.id.npc_id, 0xE000);
    const u8 home[5] = {0, 1, 2, 3, 7};
    // Compares five neighbouring bytes starting at home_unused: the unused byte, block x 1, block
    // z 2, unit x 3 and unit z 7. This depends on the fields lying next to each other in that
    // order.
    EXPECT_EQ(std::memcmp(&first.home_unused, home, 5), 0);
    EXPECT_EQ(Save_Get(animals)[13].id.npc_id, 0xE093);
    EXPECT_EQ(Save_Get(animals)[13].home_ut_z, 11);
    EXPECT_EQ(mNpc_CheckFreeAnimalInfo(&Save_Get(animals)[14]), 1);
    // Their placement entries stand at those units.
    const struct {
        // A block is 640 wide and a unit 40, so a home's world position is block * 640 + unit *
        // 40. Villager 0 stands at x = 640 + 120 = 760 and z = 1280 + 280 = 1560.
        s32 slot;
        u16 id;
        f32 x, z;
    } entries[] = {{0, 0xE000, 640 * 1 + 3 * 40, 640 * 2 + 7 * 40}, {5, 0xE06F, 640 * 3 + 11 * 40, 640 * 5 + 5 * 40},
                   {13, 0xE093, 640 * 5 + 5 * 40, 640 * 5 + 11 * 40}};
    for (const auto& e : entries) {
        const Npc_list& n = common_data.npc_list[e.slot];
        EXPECT_EQ(n.npc_id, e.id) << e.slot;
        EXPECT_EQ(n.exist, 1) << e.slot;
        EXPECT_FLOAT_EQ(n.home_pos[0], e.x) << e.slot;
        EXPECT_FLOAT_EQ(n.home_pos[2], e.z) << e.slot;
    }
    s32 listed = 0;
    // A zero id marks an unused entry, so this counts the filled ones over the whole list.
    for (const Npc_list& n : common_data.npc_list) listed += n.npc_id != 0;
    EXPECT_EQ(listed, 14);
}

TEST_F(Trademark, TheCleanUpGivesEachHouseItsIndexAndAnEmptyMailbox) {
    for (s32 i = 0; i < 4; i++) {
        Home_info& h = Save_Get(homes)[i];
        // Nine is no house index and 0x42 is no empty mail, so a field that the clean-up misses
        // keeps a value that shows it.
        h.roof_color = h.next_roof_color = h.order_roof_color = 9;
        for (Mail& m : h.mailbox) std::memset(&m, 0x42, sizeof(m));
    }
    Mail empty;
    // The expected mail is made by the game's own clearing function, because an empty mail need
    // not be all zero bytes.
    mMl_clear_mail(&empty);
    trademark_cleanup(nullptr);
    for (s32 i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const Home_info& h = Save_Get(homes)[i];
        EXPECT_EQ(h.roof_color, i);
        EXPECT_EQ(h.next_roof_color, i);
        EXPECT_EQ(h.order_roof_color, 9) << "only the two index bytes";
        for (const Mail& m : h.mailbox) EXPECT_EQ(std::memcmp(&m, &empty, sizeof(m)), 0);
    }
    EXPECT_EQ(SoftResetEnable, 1);
}

// A skip is taken only in the hold, which begins on frame 37. The button is down for a single
// frame, so a press on frame 30 is over by then and is not remembered. A press on frame 60 gives
// 60 + 36 = 96, as frame 60 is the first of the 37.
TEST_F(Trademark, StartSkipsOnlyDuringTheHoldWithAController) {
    struct Case {
        const char* what;
        u8 connected;
        int start_frame;
        int frames;
    } cases[] = {
        {"START in the hold starts the 37-frame fade", 1, 60, 60 + 36},
        {"START before the hold is ignored", 1, 30, 186},
        {"without a controller START is ignored", 0, 60, 186},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common_data.controller_connected = c.connected;
        EXPECT_EQ(run(c.start_frame), c.frames);
        // graph_proc can leave the finished scene allocated. It is freed here so that the next
        // case starts without one.
        if (game_class_p != nullptr) {
            gamealloc_cleanup(&game_class_p->gamealloc);
            std::free(game_class_p);
            game_class_p = nullptr;
        }
    }
}

// The cycle runs 1 to 5 and back to 1. mTD_get_titledemo_no counts from 0, so it gives 0 for demo
// 1, and also 0 when no demo has been drawn yet.
TEST(TitleDemo, DemoNumbersCycleOneToFive) {
    S_now_demono = -1;
    std::vector<s32> seen;
    for (int i = 0; i < 6; i++) seen.push_back(mTD_demono_get());
    EXPECT_EQ(seen, (std::vector<s32>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(mTD_get_titledemo_no(), 0);
    S_now_demono = -1;
    EXPECT_EQ(mTD_get_titledemo_no(), 0);
}

// A sample is one 16-bit word: bit 0 is A, bits 1 to 7 are stick Y, bit 8 is B and bits 9 to 15
// are stick X. Both stick values are signed 7-bit numbers from -64 to 63, so 0x40 reads as -64 and
// 0x7E as -2.
TEST(TitleDemo, KeyWordsDecode) {
    struct Case {
        u16 word;
        s32 a, b, x, y;
    } cases[] = {
        {0x0000, 0, 0, 0, 0},
        {0x0001, 1, 0, 0, 0},
        {0x0100, 0, 1, 0, 0},
        {(u16)(63 << 1), 0, 0, 0, 63},
        {(u16)(0x40 << 1), 0, 0, 0, -64},
        {(u16)(0x7F << 9), 0, 0, -1, 0},
        {(u16)((5 << 9) | 0x100 | (0x7E << 1) | 1), 1, 1, 5, -2},
    };
    for (const Case& c : cases) {
        s32 a, b, x, y;
        mTD_decode_key(c.word, &a, &b, &x, &y);
        EXPECT_EQ(a, c.a) << std::hex << c.word;
        EXPECT_EQ(b, c.b) << std::hex << c.word;
        EXPECT_EQ(x, c.x) << std::hex << c.word;
        EXPECT_EQ(y, c.y) << std::hex << c.word;
    }
}

TEST(TitleDemo, RecordedInputInterpolatesOddFramesAndEndsAt3600) {
    // Demo 1: sample i has stick X = i mod 50, stick Y = -(i mod 40), A on even i.
    u8 keep[sizeof(pact0_key_data)];
    // The recording is a global array that the test overwrites, so it is copied here and put back
    // at the end for the tests that follow.
    std::memcpy(keep, pact0_key_data, sizeof(keep));
    const s32 count = sizeof(pact0_key_data) / 2;
    for (s32 i = 0; i < count; i++) {
        // Masking with 0x7F keeps the low seven bits of a negative Y, the form the decoder extends
        // again: -1 is stored as 0x7F.
        const u16 word = (u16)((((i % 50) & 0x7F) << 9) | (((-(i % 40)) & 0x7F) << 1) | ((i & 1) ? 0 : 1));
        std::memcpy(pact0_key_data + 2 * i, &word, 2);
    }
    Game_play* play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    mEv_SetTitleDemo(1);
    // The demo number is set first, because the key data is chosen by it.
    mTD_player_keydata_init(play);
    title_rec::on = true;
    title_rec::inputs.clear();
    for (int f = 0; f < 3600; f++) {
        title_demo_move(play);
        if (f < 3599) { EXPECT_EQ(play->change_request, 0) << f; }
    }
    EXPECT_EQ(play->change_request, PLAY_REQUEST_DEMO_END);
    EXPECT_EQ(play->wipe_type, 3);
    // The request is cleared by hand to show that the next call raises it again.
    play->change_request = 0;
    title_demo_move(play);
    EXPECT_EQ(play->change_request, PLAY_REQUEST_DEMO_END) << "repeated every frame from 3,600";
    title_rec::on = false;

    ASSERT_GE(title_rec::inputs.size(), 3600u);
    const auto& in = title_rec::inputs;
    EXPECT_EQ(in[2].x, 1.0f);  // frame 2: sample 1 alone
    EXPECT_EQ(in[2].a, 0);
    // Sample 2 has A pressed and sample 1 has not, so the 0 below proves that an odd frame takes
    // its buttons from the earlier sample.
    EXPECT_EQ(in[3].x, 1.5f);  // frame 3: samples 1 and 2 averaged
    EXPECT_EQ(in[3].y, -1.5f);
    EXPECT_EQ(in[3].a, 0) << "buttons of sample i";
    EXPECT_EQ(in[3598].x, (f32)(1799 % 50));
    // Averaging with sample 1,800, whose X would be 0, would give 24.5. The expected value is 49.
    EXPECT_EQ(in[3599].x, (f32)(1799 % 50)) << "frame 3,599: sample 1,799 alone";

    mEv_SetTitleDemo(-1);
    std::memcpy(pact0_key_data, keep, sizeof(keep));
    std::free(play);
}

// While the settings menu is open the demo's player stands still and the
// recording waits: after it closes the input goes on from where it stopped,
// and the demo still ends after 3,600 played frames.
TEST(TitleDemo, SettingsMenuFreezesTheRecordedInput) {
    u8 keep[sizeof(pact0_key_data)];
    std::memcpy(keep, pact0_key_data, sizeof(keep));
    const s32 count = sizeof(pact0_key_data) / 2;
    for (s32 i = 0; i < count; i++) {
        const u16 word = (u16)((((i % 50) & 0x7F) << 9) | 1);  // stick X = i mod 50, A held
        std::memcpy(pact0_key_data + 2 * i, &word, 2);
    }
    Game_play* play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    mEv_SetTitleDemo(1);
    mTD_player_keydata_init(play);
    title_rec::on = true;
    title_rec::inputs.clear();
    for (int f = 0; f < 10; f++) title_demo_move(play);
    g_pc_paused = 1;
    // This is longer than the whole demo, so a frame counter that kept running would have raised
    // the end request.
    for (int f = 0; f < 7000; f++) title_demo_move(play);
    EXPECT_EQ(play->change_request, 0) << "no frame of the demo passes while the menu is open";
    g_pc_paused = 0;
    title_demo_move(play);
    const auto& in = title_rec::inputs;
    // Ten played calls, 7,000 frozen ones and one after the menu closed. The frozen calls still
    // hand over input, but it must be neutral, although A is held in every sample.
    ASSERT_EQ(in.size(), 7011u);
    for (size_t k = 10; k < 7010; k++) {
        if (in[k].a != 0 || in[k].b != 0 || in[k].x != 0.0f || in[k].y != 0.0f) {
            ADD_FAILURE() << "input given while the menu is open, call " << k;
            // One report is enough, as a failure here would otherwise repeat for thousands of
            // calls.
            break;
        }
    }
    EXPECT_EQ(in[7010].x, 5.0f) << "frame 10 plays sample 5";
    EXPECT_EQ(in[7010].a, 1);
    // Eleven frames have been played so far. This loop adds 3,588 to make 3,599, and the single
    // call after it is the last.
    for (int f = 11; f < 3599; f++) title_demo_move(play);
    EXPECT_EQ(play->change_request, 0);
    title_demo_move(play);
    EXPECT_EQ(play->change_request, PLAY_REQUEST_DEMO_END) << "the 3,600th played frame ends the demo";
    title_rec::on = false;
    mEv_SetTitleDemo(-1);
    std::memcpy(pact0_key_data, keep, sizeof(keep));
    std::free(play);
}

// The values lie on straight lines in the timer: y is 112 + timer / 2 and alpha is 10 + 8 * timer.
// At 29 that makes 126.5 and 242, so the text rises and fades as the timer runs down.
TEST(SecondGame, PreResetLineFadesAndRises) {
    struct Case {
        s32 timer;
        f32 y;
        s32 alpha;
    } cases[] = {{30, 127.0f, 250}, {29, 126.5f, 242}, {0, 112.0f, 10}};
    for (const Case& c : cases) {
        f32 y;
        s32 alpha;
        prenmi_line(c.timer, &y, &alpha);
        EXPECT_NEAR(y, c.y, 1e-4) << c.timer;
        EXPECT_EQ(alpha, c.alpha) << c.timer;
    }
}

}  // namespace
