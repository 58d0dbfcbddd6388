// The field's per-frame step: the slots it loads, the block kind under the
// player, the wade state across frames, the block pair actors are born in
// and the climate state.
#include "field_builder.h"
#include "actors/m_actor.h"
#include "frame/m_common_data.h"
#include "field/m_field_actor_bg.h"
#include "field/m_field_move.h"
#include "player_records/m_home.h"
#include "frame/m_play.h"
#include "frame/game.h"
#include "services/gfxprint.h"
#include "services/m_debug.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>
#include "player_records/m_home_info_types.h"

// Runs the field's per-frame functions against a small built field and a zeroed Game_play, then
// checks the globals and tables they leave behind. The player is a bare Actor hung in the play's
// actor list, and its action and seamless crossing are faked through the two mPlib hooks declared
// here. The functions keep state between calls, so tests depend on how often and in what order
// they are called. The fixture therefore resets wade, climate, scene and save values that would
// otherwise leak into the next test.
extern s32 mPlib_fake_main_index;
void mPlib_Set_seamless_wade_frame(s32 frame);

namespace {

using terrain_test::FieldBuilder;

class FieldMove : public ::testing::Test {
protected:
    void SetUp() override {
        // Four display slots are what the step test counts on: one call for the player's block and
        // three more for its neighbours.
        field.info().bg_disp_num = 4;
        mFI_InitAreaInfo();
        mFI_InitRegisterBgInfo();
        play = std::make_unique<Game_play>();
        std::memset(play.get(), 0, sizeof(Game_play));
        std::memset(&player, 0, sizeof(player));
        // The play holds only a raw pointer to the fixture's actor, so a test can take the player
        // away by nulling the head.
        play->actor_info.list[ACTOR_PART_PLAYER].head = &player;
        reset_wade();
    }
    void TearDown() override {
        mPlib_fake_main_index = 0;
        mPlib_Set_seamless_wade_frame(-1);
        reset_wade();
        mFI_InitClimate();
        Save_Set(scene_no, 0);
        common_data.new_bg_bit = 0;
    }
    // Wade state back to 0 with the seamless flag cleared.
    void reset_wade() {
        // Wade state moves one step per call, so clearing the inputs is not enough. The longest
        // way down in the frame table is 2, 3, 0, which takes two calls; the third call leaves a
        // finished state at 0.
        mPlib_fake_main_index = 0;
        mPlib_Set_seamless_wade_frame(-1);
        mFI_SetPlayerWade(play.get());
        mFI_SetPlayerWade(play.get());
        mFI_SetPlayerWade(play.get());
    }
    FieldBuilder field{3, 3};
    std::unique_ptr<Game_play> play;
    Actor player;
};

TEST_F(FieldMove, StepLoadsOneSlotAndRecordsTheBlockUnderThePlayer) {
    field.kind(2, 1, 0x100000);
    // Block (2, 1) has index 2 + 1 * 3 = 5 in the three-wide field. The 0x4000 bit must not show
    // up in the number read back, which is 17.
    field.info().block_info[2 + 3].bg_num = 0x4000 | 17;
    Save_Set(scene_no, 7);
    // x = 1380 falls in block 2, 100 units from its left edge, and z = 1140 in block 1, 500 units
    // down. The nearest neighbours are therefore to the left and below, which gives the three
    // blocks expected after the next calls.
    xyz_t pos = {640.0f * 2 + 100, 0, 640.0f + 500};
    mFI_FieldMove(pos);
    EXPECT_EQ(mFI_CheckBgDma(2, 1), 1);  // the player's block takes the first slot
    EXPECT_EQ(common_data.new_bg_bit, 1);
    EXPECT_EQ(mFI_CheckPlayerBlockInfo(), 0x100000u);
    EXPECT_EQ(mFI_CheckInIsland(), 1);
    EXPECT_EQ(mFI_CheckInJustIslandOutdoor(), 0);
    EXPECT_EQ(mFI_GetNowBGNum(), 17);
    for (s32 frame = 0; frame < 3; frame++) mFI_FieldMove(pos);
    for (auto [bx, bz] : {std::pair{1, 1}, {1, 2}, {2, 2}}) EXPECT_EQ(mFI_CheckBgDma(bx, bz), 1) << bx << bz;

    // The two island checks answer to different kind bits: 0x100000 satisfies only the first and
    // 0x200000 only the second.
    field.kind(0, 0, 0x200000);
    mFI_FieldMove({10, 0, 10});
    EXPECT_EQ(mFI_CheckInIsland(), 0);
    EXPECT_EQ(mFI_CheckInJustIslandOutdoor(), 1);
    mFI_FieldMove({-700, 0, 10});
    EXPECT_EQ(mFI_CheckPlayerBlockInfo(), 0u);
    // The player is still left of the field with block kind 0, so these scenes count as island by
    // scene number alone.
    for (s32 scene : {47, 48}) {
        Save_Set(scene_no, scene);
        EXPECT_EQ(mFI_CheckInIsland(), 1) << scene;
    }
}

TEST_F(FieldMove, WadeStateAcrossFrames) {
    struct Frame {
        // A seamless_frame of -1 means no seamless crossing; 0 and above is its running frame.
        s32 main_index, seamless_frame;
        s32 state, scroll;
    };
    // States run 1 on the first frame, 2 while it continues, 3 on the frame after it ends, then 0.
    // A wade seen for a single frame goes from 1 straight to 0. Scroll copies the state for wading
    // actions and stays 0 for a seamless crossing. In the last case the crossing closes with 3
    // although its frame is still 3, and the next action starts at 1 without passing through 0.
    struct {
        const char* what;
        std::vector<Frame> frames;
    } cases[] = {
        {"wading block to block",
         {{15, -1, 1, 1}, {15, -1, 2, 2}, {15, -1, 2, 2}, {0, -1, 3, 3}, {0, -1, 0, 0}}},
        {"another wading action, ending at once",
         {{117, -1, 1, 1}, {0, -1, 0, 0}}},
        {"seamless crossing scrolls nothing",
         {{0, 0, 1, 0}, {0, 5, 2, 0}, {0, 37, 2, 0}, {0, -1, 3, 0}, {0, -1, 0, 0}}},
        {"a wading action during a seamless crossing ends it",
         {{0, 0, 1, 0}, {81, 3, 3, 0}, {105, -1, 1, 1}}},
    };
    for (const auto& c : cases) {
        reset_wade();
        s32 n = 0;
        for (const Frame& f : c.frames) {
            mPlib_fake_main_index = f.main_index;
            mPlib_Set_seamless_wade_frame(f.seamless_frame);
            mFI_SetPlayerWade(play.get());
            EXPECT_EQ(mFI_GetPlayerWade(), f.state) << c.what << " frame " << n;
            EXPECT_EQ(mFI_GetPlayerWadeScroll(), f.scroll) << c.what << " frame " << n;
            EXPECT_EQ(mFI_CheckPlayerWade(f.state), 1);
            n++;
        }
    }
    // Comes after the table because every case there needs a player. Both getters then give the
    // no-player value instead of a leftover state.
    play->actor_info.list[ACTOR_PART_PLAYER].head = nullptr;
    mFI_SetPlayerWade(play.get());
    EXPECT_EQ(mFI_GetPlayerWade(), mFI_WADE_NO_PLAYER);
    EXPECT_EQ(mFI_GetPlayerWadeScroll(), mFI_WADE_NO_PLAYER);
}

TEST_F(FieldMove, ActorBirthBlockPair) {
    // 660 / 640 gives block 1 and 1300 / 640 gives block 2; pos_x is the block's left edge, 640,
    // not the position passed in.
    mFI_SetBearActor(play.get(), 0, 640.0f + 20, 1280.0f + 20);
    EXPECT_EQ(mFI_ActorisBorn(), 1);
    EXPECT_EQ(play->block_table.block_x, 1);
    EXPECT_EQ(play->block_table.block_z, 2);
    EXPECT_EQ(play->block_table.pos_x, 640.0f);
    EXPECT_EQ(play->block_table.items, field.block_info(1, 2).fg_top);
    EXPECT_EQ(play->old_block_table.block_x, 255);
    // Clears the born flag so that the next check can only pass if the second call raises it
    // again.
    mFI_ActorBornOFF();
    mFI_SetBearActor(play.get(), 1, 20, 20);
    EXPECT_EQ(mFI_ActorisBorn(), 1);
    EXPECT_EQ(play->old_block_table.block_x, 1);
    EXPECT_EQ(play->old_block_table.block_z, 2);
    EXPECT_EQ(play->block_table.block_x, 0);
    // With 0 as the second argument the previous block is dropped rather than moved to the old
    // table, leaving 255 and null items there.
    mFI_SetBearActor(play.get(), 0, 20, 20);
    EXPECT_EQ(play->old_block_table.block_z, 255);
    EXPECT_EQ(play->old_block_table.items, nullptr);
}

TEST_F(FieldMove, ClimateStates) {
    struct Step {
        char op;  // 's' set, 'n' the scene start's notice
        s32 arg;
        s32 answer;  // what set answers; -1 for the notice
        s32 climate, perpetual;
    };
    // Setting 6 leaves the readable climate at 0, yet a repeated set answers 2. When 6 replaces
    // climate 1, the perpetual check reads 1 through the first notice, and the second notice
    // brings climate 1 back and clears it.
    std::vector<Step> steps = {
        {'s', 6, 0, 0, 0}, {'s', 6, 2, 0, 0}, {'n', 0, -1, 0, 0}, {'n', 0, -1, 0, 0},
        {'s', 1, 0, 1, 0}, {'s', 6, 1, 0, 1}, {'n', 0, -1, 0, 1}, {'n', 0, -1, 1, 0},
        {'s', 0, 1, 0, 0},
    };
    mFI_InitClimate();
    s32 n = 0;
    for (const Step& s : steps) {
        if (s.op == 's') EXPECT_EQ(mFI_SetClimate(s.arg), s.answer) << n;
        else mFI_ChangeClimate_ForEventNotice();
        EXPECT_EQ(mFI_GetClimate(), s.climate) << n;
        EXPECT_EQ(mFI_CheckBeforeScenePerpetual(), s.perpetual) << n;
        n++;
    }
}

// The debug lines: where and in which colour they print (formatted text
// itself draws nothing in this port); nothing without a game or a field.
TEST_F(FieldMove, DebugLinesColourAndCell) {
    static Gfx list[512];
    gfxprint printer;
    gfxprint_init(&printer);
    gfxprint_open(&printer, list);
    struct Printed {
        bool drew;
        u32 rgba;
        s32 x, y;
    };
    // Drawing is detected by the list pointer moving. The cursor is zeroed first so its final
    // place comes from this print alone, and the last primitive colour in the new commands wins;
    // rgba stays 0 if there is none.
    auto line = [&](void (*print)(gfxprint*)) {
        Gfx* before = printer.list;
        printer.x = printer.y = 0;
        print(&printer);
        Printed out{printer.list != before, 0, printer.x, printer.y};
        for (Gfx* g = before; g < printer.list; g++)
            if (g->w0 == 0xFA000000u) out.rgba = g->w1;  // the primitive colour
        return out;
    };
    gfxprint cell;  // where (3, 7) and (3, 8) put the cursor
    gfxprint_init(&cell);
    gfxprint_locate8x8(&cell, 3, 7);
    const s32 row7 = cell.y;
    gfxprint_locate8x8(&cell, 3, 8);
    const s32 row8 = cell.y, col3 = cell.x;

    Printed bg = line(mFI_PrintNowBGNum);
    EXPECT_TRUE(bg.drew);
    EXPECT_EQ(bg.rgba, 0xC8C8FAFFu);
    EXPECT_EQ(bg.x, col3);
    EXPECT_EQ(bg.y, row7);

    Game* kept = gamePT;
    EXPECT_FALSE(line(mFI_PrintFgAttr).drew) << "no game";
    gamePT = reinterpret_cast<Game*>(play.get());
    // x = 820 is the centre of unit 4 in block 1, and z = 380 the centre of unit 9 in block 0.
    player.world.position = {640.0f + 4 * 40 + 20, 0, 9 * 40 + 20};
    std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    mHS_house_init();  // each player in the house of the same number
    common_data.player_no = 1;
    // The colour changes only when some house is host and its number differs from the player's:
    // host 1 with player 1 keeps the usual colour, host 3 with player 1 does not.
    struct {
        s32 host;  // house whose island the boat goes to, -1 none
        s32 player;
        u32 rgba;
    } colours[] = {{-1, 1, 0xC8C8FAFF}, {1, 1, 0xC8C8FAFF}, {3, 1, 0xE10000FF}, {1, 4, 0xE10000FF}};
    for (const auto& c : colours) {
        // Every home is reset for each case, or the host of the case before would still count.
        for (Home_info& h : Save_Get(homes)) h.island.host_house = -1;
        if (c.host >= 0) Save_Get(homes)[c.host].island.host_house = c.host;
        common_data.player_no = (u8)c.player;
        Printed fg = line(mFI_PrintFgAttr);
        EXPECT_TRUE(fg.drew);
        EXPECT_EQ(fg.rgba, c.rgba) << c.host << " " << c.player;
        EXPECT_EQ(fg.x, col3);
        EXPECT_EQ(fg.y, row8);
    }
    g_fdinfo = nullptr;
    EXPECT_FALSE(line(mFI_PrintFgAttr).drew) << "no field";
    gamePT = kept;
    common_data.player_no = 0;
    std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    gfxprint_close(&printer);
    gfxprint_cleanup(&printer);
}

}  // namespace
