// The player select and the save menu with stand-in player records: the
// entries of a valid save, the cursor's wrap, the entry functions by kind
// with their failures and retry, and the save menu's choices and blink.
#include "fake_hub.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "services/m_debug.h"
#include "scenes/m_player_select.h"
#include "scenes/m_save_menu.h"
#include "scenes/m_select.h"
#include "scenes/scene_neighbours.h"
#include "pc_port_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include "save/m_flashrom_types.h"

// A valid save: the header carries the game code and the town's own id.
static void make_save_valid(void) {
    Save_Get(save_check).code = 0x56504C4Au;
    Save_Get(save_check).land_id = 0x3012;
    common_data.save.save.land_id = 0x3012;
}

namespace {

template <class Record>
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        new_Debug_mode();
        common_data_init();
        rec_ = static_cast<Record*>(std::calloc(1, sizeof(Record)));
    }
    void TearDown() override {
        if (constructed_) game_dt(&rec_->game);
        std::free(rec_);
        common_data_init();
    }
    void construct(GameStateFunc init, s32 number) {
        game_ct(&rec_->game, init, &graph_class, number);
        constructed_ = true;
    }
    void frame(u16 pressed) {
        graph_setup_double_buffer(&graph_class);
        Pad_input& pad = rec_->game.pads[0];
        pad.now.button = pressed;
        pad.pressed.button = pressed;
        mFont_recent_line_count = 0;
        rec_->game.exec(&rec_->game);
    }
    FakeHub hub_;
    Record* rec_ = nullptr;
    bool constructed_ = false;
};

using PlayerSelect = SceneFixture<Game_player_select>;
using SaveMenu = SceneFixture<Game_save_menu>;

void register_player(s32 p, const char* name, u8 in_town) {
    Private_info& priv = Save_Get(private_info)[p];
    priv.personal_id.player_id = static_cast<u16>(0xF000 + p);
    priv.personal_id.land_id = 0x3012;
    std::memcpy(priv.personal_id.player_name, name, 6);
    priv.in_town = in_town;
}

}  // namespace

TEST_F(PlayerSelect, WithoutAValidSaveFourPlainEntries) {
    EXPECT_EQ(game_player_select_class_size, sizeof(Game_player_select));
    common_data.player_no = 3;
    construct(player_select_init, GAME_DLF_PLAYER_SELECT);
    EXPECT_EQ(common_data.player_no, 0);
    EXPECT_EQ(common_data.start_kind, -1);
    EXPECT_EQ(rec_->save_valid, 0);
    const u8 unregistered[16] = {0x20, 0x1F, 0x13, 0x02, 0xC0, 0x07, 0x20, 0x20,
                                 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(rec_->entry_kind[i], 0);
        EXPECT_EQ(std::memcmp(rec_->entry_text[i], unregistered, 16), 0);
        EXPECT_EQ(rec_->entry_proc[i], player_select_game_data_init);
    }
    // Up from the first wraps over four.
    frame(BUTTON_DUP);
    EXPECT_EQ(rec_->cursor, 3);
    frame(BUTTON_DDOWN);
    EXPECT_EQ(rec_->cursor, 0);

    // The lines drawn: title, four players (prefix with the digit), entry 4.
    frame(0);
    ASSERT_EQ(mFont_recent_line_count, 6);
    EXPECT_EQ(mFont_recent_lines[0].count, 10);
    EXPECT_EQ(mFont_recent_lines[0].text[0], 0xE4);
    for (int p = 0; p < 4; p++) {
        const mFont_recent_line& l = mFont_recent_lines[1 + p];
        EXPECT_EQ(l.count, 24);
        EXPECT_EQ(l.text[0], 0xED);
        EXPECT_EQ(l.text[6], 0x30 + p);
        EXPECT_EQ(l.text[8], 0x20);
        EXPECT_FLOAT_EQ(l.y, 65.0f + 15.0f * p);
        EXPECT_EQ(l.r, p == 0 ? 200 : 250);
    }
    EXPECT_EQ(mFont_recent_lines[5].count, 16);
    EXPECT_EQ(mFont_recent_lines[5].text[0], 0x60);

    // Korean mode without a patched title draws the default's 10 characters.
    g_pc_ko_mode = 1;
    frame(0);
    g_pc_ko_mode = 0;
    EXPECT_EQ(mFont_recent_lines[0].count, 10);
    EXPECT_EQ(mFont_recent_lines[0].text[9], 0x07);

    // A plain start makes a new town: the first half picks the first start
    // demo, and the next frame runs the daily renewal and leaves.
    frame(BUTTON_A);
    EXPECT_EQ(common_data.start_kind, 15);
    EXPECT_EQ(rec_->result, 1);
    common_data.letter_scan_no[0] = 0;
    frame(0);
    EXPECT_EQ(common_data.letter_scan_no[0], 0xFFFF);
    EXPECT_EQ(rec_->game.doing, 0);
    EXPECT_EQ(rec_->game.next_game_init, select_init);
    EXPECT_EQ(rec_->game.next_game_class_size, game_select_class_size);
}

TEST_F(PlayerSelect, ValidSaveEntriesByKindAndFailures) {
    make_save_valid();
    register_player(0, "ALICE ", 1);
    register_player(2, "BOB   ", 0);
    std::memcpy(common_data.save.save.land_name, "TOWNXX", 6);
    construct(player_select_init, GAME_DLF_PLAYER_SELECT);
    EXPECT_EQ(rec_->save_valid, 1);
    EXPECT_EQ(std::memcmp(rec_->town_name, "TOWNXX", 6), 0);
    const u8 kinds[5] = {2, 1, 3, 1, 3};
    EXPECT_EQ(std::memcmp(rec_->entry_kind, kinds, 5), 0);
    const u8 alice[16] = {'A', 'L', 'I', 'C', 'E', ' ', 0x3C, 0xEC, 0x01, 0x0F, 0x07, 0x10, 0xCA, 0x02, 0x3E, 0x20};
    EXPECT_EQ(std::memcmp(rec_->entry_text[0], alice, 16), 0);
    EXPECT_EQ(rec_->entry_text[2][6], 0x3C);
    EXPECT_EQ(rec_->entry_text[2][15], 0x3E);
    EXPECT_EQ(rec_->entry_proc[1], player_select_game_data_init_new_player);
    // Up from the first wraps over five: the visitor's entry.
    frame(BUTTON_DUP);
    EXPECT_EQ(rec_->cursor, 4);

    struct Case {
        s32 cursor;
        s32 mode;
        s32 failure;
    };
    const Case cases[] = {{0, 2, 4}, {1, 1, 4}, {2, 3, 6}, {4, 3, 6}};
    // With the town's save gone bad every start but a new game fails; the
    // first half still picks its destination (new player 16, else 7).
    Save_Get(save_check).code = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        rec_->cursor = c.cursor;
        common_data.start_kind = 0;
        frame(BUTTON_A);
        EXPECT_EQ(common_data.start_kind, c.mode == 1 ? 16 : 7);
        EXPECT_EQ(rec_->result, c.failure);
        // The next frame re-enables the menu with the cursor in place.
        frame(0);
        EXPECT_EQ(rec_->result, 0);
        EXPECT_EQ(rec_->busy, 0);
        EXPECT_EQ(common_data.start_kind, -1);
        EXPECT_EQ(rec_->cursor, c.cursor);
        EXPECT_EQ(rec_->game.doing, 1);
    }
    // The error entry only clears busy.
    rec_->busy = 1;
    player_select_game_data_init_err(rec_);
    EXPECT_EQ(rec_->busy, 0);

    u8 joined[6];
    const u8 a[] = {1, 2, 3}, b[] = {7, 8, 9};
    str_add_word(joined, a, b, 2, 3);
    EXPECT_EQ(std::vector<u8>(joined, joined + 5), (std::vector<u8>{1, 2, 7, 8, 9}));
}

TEST_F(SaveMenu, ChoicesBlinkAndLeaving) {
    EXPECT_EQ(game_save_menu_class_size, sizeof(Game_save_menu));
    common_data.now_private = &Save_Get(private_info)[1];
    common_data.player_no = 1;
    construct(save_menu_init, GAME_DLF_SAVE_MENU);
    EXPECT_EQ(rec_->colour[0][0], 40);
    EXPECT_EQ(rec_->colour[1][0], 40);
    // The blink steps every 4 frames through its table.
    std::vector<s32> reds;
    for (int f = 0; f < 44; f += 4) {
        frame(0);
        reds.push_back(rec_->colour[0][0]);
        for (int k = 0; k < 3; k++) frame(0);
    }
    EXPECT_EQ(reds, (std::vector<s32>{192, 224, 240, 255, 240, 224, 192, 128, 64, 128, 192}));
    EXPECT_EQ(rec_->colour[1][0], 40);
    // R switches the choice and restarts the blink; the old one goes dark.
    frame(BUTTON_R);
    EXPECT_EQ(rec_->cursor, 1);
    EXPECT_EQ(rec_->colour[0][0], 40);
    EXPECT_EQ(rec_->colour[1][0], 192);
    ASSERT_EQ(mFont_recent_line_count, 6);
    EXPECT_EQ(mFont_recent_lines[5].r, 192);
    EXPECT_EQ(mFont_recent_lines[4].count, 13);
    frame(BUTTON_DDOWN);
    EXPECT_EQ(rec_->cursor, 0);
    frame(BUTTON_DUP);
    EXPECT_EQ(rec_->cursor, 1);

    // Choice 1 always fails (no pak), back to choosing the next frame.
    frame(BUTTON_A);
    EXPECT_EQ(rec_->state, SAVE_MENU_PAK_FAILED);
    frame(0);
    EXPECT_EQ(rec_->state, SAVE_MENU_CHOOSING);
    // Choice 0 fails for a visitor and marks a resident as in town.
    frame(BUTTON_R);
    common_data.player_no = 4;
    frame(BUTTON_A);
    EXPECT_EQ(rec_->state, SAVE_MENU_FAILED);
    frame(0);
    common_data.player_no = 1;
    frame(BUTTON_A);
    EXPECT_EQ(rec_->state, SAVE_MENU_FINISHED);
    EXPECT_EQ(Save_Get(private_info)[1].in_town, 1);
    frame(0);
    EXPECT_EQ(rec_->game.doing, 0);
    EXPECT_EQ(rec_->game.next_game_init, trademark_init);
}

TEST_F(SaveMenu, BLeavesAtOnce) {
    construct(save_menu_init, GAME_DLF_SAVE_MENU);
    frame(BUTTON_B);
    EXPECT_EQ(rec_->state, SAVE_MENU_FINISHED);
    frame(0);
    EXPECT_EQ(rec_->game.doing, 0);
    EXPECT_EQ(rec_->game.next_game_init, trademark_init);
}
