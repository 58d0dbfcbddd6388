// The quest manager's debug lines: what the printer's glyphs say at which
// cells in which colours, and the third controller's Z.
#include "actor_fixture.h"
#include "actor/quest/ac_quest_manager.h"
#include "camera_events/m_event.h"
#include "field/m_all_grow_types.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "save/m_flashrom.h"
#include "services/gfxprint.h"
#include "services/m_debug.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

using namespace actor_test;

namespace {

struct Glyph {
    char c;
    // The primitive colour as RGBA with red in the top byte, so 0xF53232FF is red 0xF5, green and
    // blue 0x32, opaque.
    u32 colour;
};
using Screen = std::map<std::pair<s32, s32>, Glyph>;  // by (row, column)

// The text of `n` cells of a row from a column, a blank cell as a space.
std::string text_at(const Screen& s, s32 row, s32 column, s32 n) {
    std::string out;
    for (s32 c = column; c < column + n; c++) {
        auto it = s.find({row, c});
        out += it == s.end() ? ' ' : it->second.c;
    }
    return out;
}
// Zero stands for an empty cell. It cannot be mistaken for a glyph, since printed() drops whatever
// is drawn in colour 0.
u32 colour_at(const Screen& s, s32 row, s32 column) {
    auto it = s.find({row, column});
    return it == s.end() ? 0u : it->second.colour;
}

class QuestDebug : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        saved_flags_ = __gfxprint_default_flags;
        __gfxprint_default_flags = 0;
        new_Debug_mode();
        zurumode_flag = 2;
    }
    void TearDown() override {
        zurumode_flag = 0;
        // The first test ends with 1 and 3 in these registers and 1234 as the message index, so
        // both are put back here.
        SREG(60) = SREG(61) = 0;
        __gfxprint_default_flags = saved_flags_;
        mFRm_set_msg_idx(0);
        PlayFixture::TearDown();
    }
    // The glyphs of the list the overlay calls, each at its 8 x 8 cell.
    Screen printed() {
        THA_GA* overlay = gfx_buf_overlay(play()->game.graph);
        const Gfx* start = THA_GA_getHeadPtr(overlay);
        aQMgr_actor_debug_disp(play());
        Screen out;
        // The draw must append exactly one command, a display list call (0xDE) whose second word
        // points to the glyph list. Otherwise the map stays empty, which text_at() reads as
        // spaces.
        if (THA_GA_getHeadPtr(overlay) != start + 1 || start->w0 != 0xDE000000u) return out;
        u32 colour = 0;
        for (const Gfx* g = reinterpret_cast<const Gfx*>(start->w1); (g->w0 >> 24) != 0xDF; g++) {
            const u32 op = static_cast<u32>(g->w0 >> 24);
            // 0xFA sets the primitive colour, which holds for the rectangles after it until the
            // next one.
            if (op == 0xFA) colour = static_cast<u32>(g->w1);
            if (op != 0xE4 || colour == 0) continue;  // the shadow is black
            // 0xE4 is a texture rectangle placed in quarter pixels, so a cell of 8 pixels is 32
            // units: x 704, y 96 is column 22, row 3.
            const s32 x = static_cast<s32>((g->w1 >> 12) & 0xFFF), y = static_cast<s32>(g->w1 & 0xFFF);
            const u32 st = static_cast<u32>(g[1].w1);
            // The character code is rebuilt from the tile (bits 0-1), the texture's s (bit 2) and
            // t (the rest). For 'm', 109: tile bits 1, s 256, t 3328, giving 1 + 4 + 13 * 8.
            const u32 c = ((g->w1 >> 25) & 3) | (((st >> 24) & 1) << 2) | ((st & 0xFFFF) / 256) << 3;
            out[{y / 32, x / 32}] = {static_cast<char>(c), colour};
        }
        return out;
    }
    u8 saved_flags_ = 0;
};

TEST_F(QuestDebug, LinesAtTheirCellsInTheirColours) {
    constexpr u32 kRed = 0xF53232FFu, kGreen = 0x2DFA32FFu, kWhite = 0xFAFAFAFFu;
    mFRm_set_msg_idx(1234);
    Screen s = printed();
    EXPECT_EQ(text_at(s, 3, 22, 13), "msg no : 1234");
    EXPECT_EQ(colour_at(s, 3, 22), kRed);
    // Column 31 is the number's first digit, nine cells after the label starts.
    EXPECT_EQ(colour_at(s, 3, 31), kRed);
    EXPECT_EQ(text_at(s, 26, 28, 9), "-,-,--,--") << "no lost item";
    EXPECT_EQ(colour_at(s, 26, 28), kWhite);
    EXPECT_EQ(text_at(s, 4, 25, 9), "         ") << "no kanji level forced";
    EXPECT_EQ(s.size(), 6u + 4u + 9u);

    // A forced kanji level; the insect event's table.
    SREG(61) = 3;
    u8* area = mEv_reserve_common_area(114, 55);
    ASSERT_NE(area, nullptr);
    for (s32 i = 0; i < 10; i++) area[i] = static_cast<u8>(10 * i + 1);
    s = printed();
    EXPECT_EQ(text_at(s, 4, 25, 9), "kanji : 2");
    EXPECT_EQ(colour_at(s, 4, 25), kRed);
    for (s32 i = 0; i < 5; i++) {
        char want[16];
        // Row i pairs byte i with byte i + 5: the first row reads "  1, 51", the last " 41, 91".
        snprintf(want, sizeof want, "%3d,%3d", 10 * i + 1, 10 * (i + 5) + 1);
        EXPECT_EQ(text_at(s, 19 + i, 30, 7), want) << i;
        EXPECT_EQ(colour_at(s, 19 + i, 32), kGreen) << i;
    }
    mEv_clear_common_area(114, 55);
    SREG(60) = 1;
    // Register 61 still holds 3, so only register 60 can have hidden the line.
    EXPECT_EQ(text_at(printed(), 4, 25, 9), "         ") << "the first register not 0";

    // The day's dated rock.
    mAGrw_SSInfo& rocks = Save_Get(ss_info);
    const mAGrw_SSInfo kept = rocks;
    const lbRTC_time& now = common_data.time.now_time;
    rocks.reset = {2, 4, 7, 9};
    rocks.reset_day = {now.year, now.month, now.day};
    s = printed();
    EXPECT_EQ(text_at(s, 25, 30, 7), "  2,  4");
    EXPECT_EQ(colour_at(s, 25, 32), kWhite);
    // Picks a day that exists in every month and is never today.
    rocks.reset_day.day = static_cast<u8>(now.day == 1 ? 2 : 1);
    EXPECT_EQ(text_at(printed(), 25, 30, 7), "       ") << "another day's rock";
    rocks = kept;
}

TEST_F(QuestDebug, TheThirdControllersZPicksAnotherVillagerToMoveOut) {
    Save_Get(remove_animal_no) = 3;
    play()->game.pads[2].pressed.button = BUTTON_Z;
    printed();
    // With five villagers or fewer none is picked: the choice is cleared.
    EXPECT_EQ(Save_Get(remove_animal_no), 255);
    Save_Get(remove_animal_no) = 3;
    // The same call without Z keeps the 3, so the clearing above came from the button and not from
    // drawing.
    play()->game.pads[2].pressed.button = 0;
    printed();
    EXPECT_EQ(Save_Get(remove_animal_no), 3);
}

}  // namespace
