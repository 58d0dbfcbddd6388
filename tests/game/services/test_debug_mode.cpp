// Debug mode: the register editor scripted through controller 2, the debug
// functions of HREG 80, the status switches, the debug drawing, the marker
// list and the zuru-mode key check.
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/boot.h"
#include "services/m_debug.h"
#include "frame/padmgr.h"
#include "sdk/os.h"
#include "sdk/pad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Every test gets fresh registers and level 2, at which the editor accepts input. The registers,
// the level and the status switches are globals, so both SetUp and TearDown reset them; a leftover
// HREG 80 would start a debug function in another test.
class DebugMode : public ::testing::Test {
protected:
    void SetUp() override {
        new_Debug_mode();
        zurumode_flag = 2;
        std::memset(&pad, 0, sizeof pad);
        bg_draw_status = quest_draw_status = event_status = draw_status = 0;
        shop_draw_status = brevik_malloc_status = ruvex_status = npc_draw_status = field_assessment_status = 0;
    }
    void TearDown() override {
        zurumode_flag = 0;
        new_Debug_mode();
        bg_draw_status = quest_draw_status = event_status = draw_status = 0;
        shop_draw_status = brevik_malloc_status = ruvex_status = npc_draw_status = field_assessment_status = 0;
    }
    // One frame of controller 2 with these buttons held.
    void frame(u16 held) {
        pad.now.button = held;
        // Pressed holds only the bits that were up in the frame before: with A held last time and
        // A and B now, it is B alone. Skipping last would turn a held button into a new press
        // every frame.
        pad.pressed.button = held & static_cast<u16>(~last);
        last = held;
        Debug_mode_input(&pad);
    }
    void select(u16 hold, u16 press) {
        // The hold button goes down one frame early so that only the second button is new when
        // both are down. The empty frame at the end lets the next call produce fresh presses.
        frame(hold);
        frame(hold | press);
        frame(0);
    }
    Pad_input pad;
    u16 last = 0;
};

TEST_F(DebugMode, GroupsAreSelectedByKeyDataAndPagesCycle) {
    select(BUTTON_R, BUTTON_START);  // HREG
    EXPECT_EQ(debug_mode->group, 21);
    EXPECT_EQ(debug_mode->page, 0);
    std::vector<int> pages;
    // Choosing the group that is already active steps its page instead. There are seven pages, 0
    // to 6, so the seventh repeat returns to 0.
    for (int i = 0; i < 7; i++) {
        select(BUTTON_R, BUTTON_START);
        pages.push_back(debug_mode->page);
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    select(BUTTON_START, BUTTON_Y);
    EXPECT_EQ(debug_mode->group, 27) << "kREG";
    select(BUTTON_L, BUTTON_CUP);
    EXPECT_EQ(debug_mode->group, 0);
    // Every row of the table selects its own group.
    for (int g = 0; g < DEBUG_REG_GROUP_NUM; g++) {
        // The group is first set to a different one, wrapping to 0 after the last, so a row that
        // selects nothing cannot pass by accident.
        debug_mode->group = static_cast<u8>((g + 1) % DEBUG_REG_GROUP_NUM);
        select(key_data[g].held, key_data[g].pressed);
        EXPECT_EQ(debug_mode->group, g) << reg_name_data[g] << " " << long_reg_name_data[g];
    }
    // At level 1 nothing is selected.
    zurumode_flag = 1;
    debug_mode->group = 3;
    select(BUTTON_R, BUTTON_START);
    EXPECT_EQ(debug_mode->group, 3);
}

TEST_F(DebugMode, DpadEditsAtOnceThenAfterSixteenThenEverySecondFrame) {
    // Group 1 is SREG. Page 1 shows its indexes 0 to 15, so cursor 0 edits SREG(0).
    debug_mode->group = 1;
    debug_mode->page = 1;
    debug_mode->cursor = 0;
    std::vector<int> values;
    // Holding the button edits in frame 0, waits out frames 1 to 16, edits again in frame 17 and
    // then in 19 and 21, which makes 4 after 22 frames.
    for (int f = 0; f < 22; f++) {
        frame(BUTTON_DRIGHT);
        values.push_back(SREG(0));
    }
    EXPECT_EQ(values, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4}));
    frame(0);
    // The modifier held with the D-pad sets the step size. A and B together give 1000, not the sum
    // of their single steps, so the pair has to be recognised before either button alone.
    struct Step {
        u16 extra;
        int amount;
    } steps[] = {{BUTTON_CUP, 4096}, {BUTTON_CDOWN, 256}, {BUTTON_A | BUTTON_B, 1000}, {BUTTON_A, 100},
                 {BUTTON_B, 10},     {0, 1}};
    for (const Step& s : steps) {
        SREG(0) = 0;
        // The modifier goes down a frame ahead, so the next frame has the D-pad as its only new
        // press.
        frame(s.extra);
        frame(s.extra | BUTTON_DRIGHT);
        EXPECT_EQ(SREG(0), s.amount) << std::hex << s.extra;
        frame(s.extra);
        frame(s.extra | BUTTON_DLEFT);
        EXPECT_EQ(SREG(0), 0);
        frame(0);
    }
    SREG(0) = 32767;
    frame(BUTTON_DRIGHT);
    EXPECT_EQ(SREG(0), -32768) << "16-bit wrap";
    frame(0);
    // The cursor wraps within the 16 lines of a page: up from 0 gives 15, and down from 15 gives
    // 0.
    frame(BUTTON_DUP);
    EXPECT_EQ(debug_mode->cursor, 15);
    frame(0);
    frame(BUTTON_DDOWN);
    EXPECT_EQ(debug_mode->cursor, 0);
    frame(0);
    debug_mode->page = 2;
    debug_mode->cursor = 3;
    frame(BUTTON_DRIGHT);
    EXPECT_EQ(SREG(19), 1) << "page 2, line 3 is index 19";
}

TEST_F(DebugMode, StatusSwitchesFollowNewPresses) {
    // A single new press of A steps four switches together, each from 0 to 1.
    frame(BUTTON_A);
    EXPECT_EQ(bg_draw_status, 1);
    EXPECT_EQ(quest_draw_status, 1);
    EXPECT_EQ(event_status, 1);
    EXPECT_EQ(draw_status, 1);
    frame(BUTTON_A);
    EXPECT_EQ(bg_draw_status, 1) << "held, not pressed again";
    frame(0);
    // Six buttons pressed in one frame must all take effect. event_status goes from 1 to 3, so
    // this one frame moves it by two in all, while the other five switches each move by one.
    frame(BUTTON_DLEFT | BUTTON_DUP | BUTTON_CUP | BUTTON_DDOWN | BUTTON_DRIGHT | BUTTON_CRIGHT);
    EXPECT_EQ(event_status, 3);
    EXPECT_EQ(shop_draw_status, 1);
    EXPECT_EQ(brevik_malloc_status, 1);
    EXPECT_EQ(ruvex_status, 1);
    EXPECT_EQ(npc_draw_status, 1);
    EXPECT_EQ(field_assessment_status, 1);
    // The released frame between presses is needed, because a button that stays down does not step
    // the switch again. The value goes from 1 to 2 and back to 0.
    for (int i = 0; i < 2; i++) {
        frame(0);
        frame(BUTTON_CRIGHT);
    }
    EXPECT_EQ(field_assessment_status, 0) << "steps 0, 1, 2, 0";
}

TEST_F(DebugMode, DebugFunctionsOfHreg80) {
    // Bit editor on HREG 39: shown on the first frame, packed back later.
    HREG(39) = static_cast<s16>(0xC005);
    // HREG 81 onward hold one bit each: 0xC005 has bits 0 and 2 set and bit 1 clear, so they read
    // 1, 0, 1. The first call only spreads the bits. Writing 1 to HREG 82 and calling again sets
    // bit 1, giving 0xC007 with the top bits kept.
    HREG(80) = 139;
    debug_tolvane_move();
    EXPECT_EQ(HREG(81), 1);
    EXPECT_EQ(HREG(82), 0);
    EXPECT_EQ(HREG(83), 1);
    HREG(82) = 1;
    debug_tolvane_move();
    EXPECT_EQ(static_cast<u16>(HREG(39)), 0xC007u);

    // Switching to another function makes its first call fill in defaults, here 240 and 320. Later
    // calls limit what was typed in: 500 falls back to 240 and -3 rises to 0.
    HREG(80) = 25;
    debug_tolvane_move();
    EXPECT_EQ(HREG(83), 240);
    EXPECT_EQ(HREG(85), 320);
    HREG(83) = 500;
    HREG(82) = -3;
    debug_tolvane_move();
    EXPECT_EQ(HREG(83), 240) << "capped on the next frame";
    EXPECT_EQ(HREG(82), 0);

    // This relies on the bit editor above having left 0xC007 in HREG 39; with the earlier 0xC005,
    // bit 1 would be clear and HREG 81 would read 0.
    HREG(80) = 41;
    debug_tolvane_move();
    EXPECT_EQ(HREG(81), 1) << "bit 1 of HREG 39";
    EXPECT_EQ(HREG(84), 289);

    // HREG 81 acts as a command here: 1 sets bit 3 of HREG 47 and 2 clears it.
    HREG(80) = 15;
    HREG(81) = 1;
    debug_tolvane_move();
    EXPECT_EQ(HREG(47) & 8, 8);
    HREG(81) = 2;
    debug_tolvane_move();
    EXPECT_EQ(HREG(47) & 8, 0);

    // Two bytes are packed into one register, 82 as the high one and 83 as the low one. 0x1FF must
    // come down to 0xFF first, or it would carry into the high byte; the result is 512 + 255 =
    // 767.
    HREG(80) = 39;
    HREG(81) = 1;
    HREG(82) = 2;
    HREG(83) = 0x1FF;
    debug_tolvane_move();
    EXPECT_EQ(HREG(48), 2 * 256 + 0xFF);

    HREG(80) = 8;
    HREG(81) = -4;
    debug_tolvane_move();
    EXPECT_EQ(HREG(81), 0);
}

TEST_F(DebugMode, ConsoleMemoryAccessStaysInsideTheArena) {
    // The arena may already exist from an earlier test in the same process, so it is set up only
    // when missing.
    if (pc_arena_base == nullptr) OSInit();
    ASSERT_NE(pc_arena_base, nullptr);
    u8* byte = pc_arena_base + (23u << 20);
    const u8 keep = *byte;
    HREG(80) = 666;
    // HREG 82 gives the offset in MiB, so 23 is the byte at 23 << 20. HREG 81 is the command: 2
    // writes HREG 83 to that byte and 1 reads it back. XOR with a nonzero value always differs
    // from the old byte, so the write is visible whatever was there.
    HREG(82) = 23;
    HREG(81) = 2;
    HREG(83) = static_cast<s16>(keep ^ 0x5A);
    debug_tolvane_move();
    EXPECT_EQ(*byte, static_cast<u8>(keep ^ 0x5A));
    HREG(81) = 1;
    // Cleared so that the register no longer holds the value just written and the read has to
    // fetch it.
    HREG(83) = 0;
    debug_tolvane_move();
    EXPECT_EQ(HREG(83), keep ^ 0x5A);
    *byte = keep;
    // 24 MiB and beyond (and negative offsets) lie outside: nothing happens.
    for (s16 mb : {24, 100, -1}) {
        HREG(82) = mb;
        HREG(81) = 1;
        // 77 is a marker that an accepted read would overwrite with the byte from memory.
        HREG(83) = 77;
        debug_tolvane_move();
        EXPECT_EQ(HREG(83), 77) << mb;
    }
}

class DebugDraw : public DebugMode {
protected:
    void SetUp() override {
        // The override replaces the base version, so it must be called explicitly, or registers,
        // level and pad would keep old values.
        DebugMode::SetUp();
        graph_setup_double_buffer(&graph);
    }
    // The commands of every list that buffer 5 calls.
    std::vector<Gfx> called() {
        std::vector<Gfx> out;
        THA_GA* overlay = graph_buffer(&graph, 5);
        // The overlay buffer holds its commands from start up to the head. A command with top byte
        // 0xDE calls another list, whose address is in w1; that list is copied up to its 0xDF end
        // mark. Only one level is followed, and a called list without an end mark would be read
        // past its end.
        for (Gfx* c = reinterpret_cast<Gfx*>(overlay->tha.start); c < THA_GA_getHeadPtr(overlay); c++) {
            if ((c->w0 >> 24) != 0xDE) continue;
            for (Gfx* g = reinterpret_cast<Gfx*>(c->w1); (g->w0 >> 24) != 0xDF; g++) out.push_back(*g);
        }
        return out;
    }
    Graph graph{};
};

TEST_F(DebugDraw, ControllerBarsAndTheSafetyFrameStayOnScreen) {
    // HREG 40 supplies the two pressed buttons, and bit 1 of HREG 39 asks for the safety frame, so
    // one draw has to produce both kinds of rectangle.
    HREG(47) = 1;
    HREG(40) = static_cast<s16>(BUTTON_A | BUTTON_CRIGHT);
    HREG(39) = 2;
    debug_tolvane_draw(&graph);
    std::vector<Gfx> cmds = called();
    std::vector<u32> rect_colors;
    u32 color = 0;
    int rects = 0;
    for (const Gfx& g : cmds) {
        const u32 op = static_cast<u32>(g.w0 >> 24);
        // A rectangle carries no colour itself and uses the last one set before it, so the walk
        // has to remember the colour as it goes.
        if (op == 0xFA) color = static_cast<u32>(g.w1);
        if (op == 0xF6) {
            rects++;
            // The right edge is stored in quarter pixels from bit 12 up; shifting by 14 also drops
            // the two fraction bits. 318 is stored as 1272 and comes back as 318.
            const u32 right = (g.w0 >> 14) & 0x3FF;
            EXPECT_LE(right, 318u);
            if (rects <= 3) rect_colors.push_back(color);
        }
    }
    EXPECT_EQ(rect_colors, (std::vector<u32>{0x000000FF, 0xFF00FFFF, 0xFF00FF00})) << "bar, C right, A";
    EXPECT_EQ(rects, 3 + 4) << "the bar, two buttons and four frame sides";

    // Function 41 with a right edge beyond the screen keeps it at 318.
    graph_setup_double_buffer(&graph);
    // The bar and the safety frame are switched off, so the four rectangles counted below belong
    // to the function alone.
    HREG(47) = 0;
    HREG(39) = 0;
    HREG(80) = 41;
    HREG(55) = 41;
    HREG(81) = 1;
    // 400 and 300 lie beyond a 320 by 240 screen, so the far edges must be pulled in to at most
    // 318 and 238.
    HREG(82) = 10, HREG(83) = 10, HREG(84) = 400, HREG(85) = 300;
    debug_tolvane_draw(&graph);
    int sides = 0;
    for (const Gfx& g : called()) {
        if ((g.w0 >> 24) != 0xF6) continue;
        sides++;
        EXPECT_LE((g.w0 >> 14) & 0x3FF, 318u);
        EXPECT_LE((g.w0 >> 2) & 0x3FF, 238u);
    }
    EXPECT_EQ(sides, 4);
}

TEST_F(DebugDraw, PageOutputAndASmallBufferDrawsNoText) {
    debug_mode->group = 21;
    debug_mode->page = 1;
    debug_mode->cursor = 2;
    Debug_mode_output(&graph);
    int colors = 0, cursor_colors = 0;
    for (const Gfx& g : called()) {
        if ((g.w0 >> 24) != 0xFA) continue;
        colors++;
        // Just one line may use this colour; two would mean that the highlight is not switched
        // back after the cursor's line.
        if (g.w1 == 0x00FFFFFFu) cursor_colors++;
    }
    EXPECT_GE(colors, 3);
    EXPECT_EQ(cursor_colors, 1) << "the cursor's line in its own colour";

    graph_setup_double_buffer(&graph);
    THA_GA* opaque = graph_buffer(&graph, 3);
    // Commands grow up from the head while the tail marks the end of free space, so this leaves
    // 4096 bytes. The page must notice that its text will not fit and skip it before writing,
    // since running over would trip the crash check at the end.
    opaque->tha.tail = opaque->tha.head + 4096;
    Debug_mode_output(&graph);
    THA_GA* overlay = graph_buffer(&graph, 5);
    EXPECT_EQ(THA_GA_getHeadPtr(overlay) - reinterpret_cast<Gfx*>(overlay->tha.start), 1)
        << "only the debug drawing's list: a nearly full opaque buffer suppresses the text";
    EXPECT_FALSE(THA_GA_isCrash(opaque));
}

TEST_F(DebugDraw, MarkersComeFromTheOpaqueBuffersTail) {
    Debug_Display_init();
    Debug_Display_entry* a = Debug_Display_new(1, 2, 3, 0, 0, 0, 1, 1, 1, 255, 0, 0, 255, 4, &graph);
    Debug_Display_entry* b = Debug_Display_new(4, 5, 6, 0, 0, 0, 1, 1, 1, 0, 255, 0, 255, 0, &graph);
    ASSERT_NE(a, nullptr);
    // A new marker goes to the front of the list, so the newest is the head and links to the older
    // one.
    EXPECT_EQ(debug_display, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->shape, 4);
    THA_GA* opaque = graph_buffer(&graph, 3);
    // Markers are carved off the high end, which moves the tail down, so an earlier marker lies at
    // or above the current tail and clear of the commands growing from below.
    EXPECT_GE(reinterpret_cast<u8*>(a), opaque->tha.tail);
    // Eight bytes cannot hold an entry. The refusal has to leave the list as it was, with b still
    // at its head.
    opaque->tha.tail = opaque->tha.head + 8;
    EXPECT_EQ(Debug_Display_new(0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, &graph), nullptr);
    EXPECT_EQ(debug_display, b);
    Debug_Display_init();
    EXPECT_EQ(debug_display, nullptr);
}

// ---------------------------------------------------------------- zuru mode

// The documented sequence, one press per entry, with releases where needed.
std::vector<u16> zuru_sequence() {
    // Each entry is the full set of buttons held at that moment, not just the new one: Z is added
    // while L and R stay down, and A while B stays down. A 0 means that everything has been let
    // go.
    return {BUTTON_L | BUTTON_R, BUTTON_L | BUTTON_R | BUTTON_Z, 0, BUTTON_DUP, BUTTON_CDOWN, 0, BUTTON_CUP,
            BUTTON_DDOWN, 0, BUTTON_DLEFT, BUTTON_CLEFT, 0, BUTTON_CRIGHT, BUTTON_DRIGHT, 0, BUTTON_B,
            BUTTON_A | BUTTON_B, BUTTON_START};
}

TEST(ZuruMode, SequenceTogglesAndAStrayPressRestarts) {
    zuruKeyCheck c;
    // The checker is set up once for both rounds, so the second pass shows that the same keys
    // switch the mode off again.
    zurucheck_init(&c);
    for (int round = 1; round <= 2; round++) {
        u8 sw = 0;
        for (u16 b : zuru_sequence()) {
            // Each entry is fed twice, as a button held for two frames would be. The repeat must
            // neither advance the sequence nor count as a stray press.
            sw = zurucheck_key_check(&c, b);
            sw = zurucheck_key_check(&c, b == 0 ? 0 : b);
        }
        EXPECT_EQ(sw, round == 1 ? 1 : 0) << "round " << round;
        // START must come up before the next round, so that its keys arrive as new presses.
        zurucheck_key_check(&c, 0);
    }
    // The pair together also counts.
    std::vector<u16> together = zuru_sequence();
    // Entry 15 is B on its own. Without it, B and A arrive in the same frame. The two rounds
    // before left the switch off, so this pass turns it on.
    together.erase(together.begin() + 15);
    for (u16 b : together) zurucheck_key_check(&c, b);
    EXPECT_EQ(c.switch_on, 1);
    zurucheck_key_check(&c, 0);

    // A second button while a release is pending restarts the sequence.
    zurucheck_init(&c);
    zurucheck_key_check(&c, BUTTON_L | BUTTON_R);
    zurucheck_key_check(&c, BUTTON_L | BUTTON_R | BUTTON_Z);
    EXPECT_EQ(c.step, 1);
    EXPECT_EQ(c.release_pending, 1);
    // After the opening chord the checker waits for all buttons to be let go. D-up is the right
    // next key, but it comes while the chord is still down, so the step falls back to 0.
    zurucheck_key_check(&c, BUTTON_L | BUTTON_R | BUTTON_Z | BUTTON_DUP);
    EXPECT_EQ(c.step, 0);
    // A wrong press sends it back.
    zurucheck_key_check(&c, 0);
    zurucheck_key_check(&c, BUTTON_L | BUTTON_R);
    zurucheck_key_check(&c, BUTTON_L | BUTTON_R | BUTTON_Z);
    zurucheck_key_check(&c, 0);
    // This time the release was done properly, so the step is lost only because A comes where D-up
    // is due.
    zurucheck_key_check(&c, BUTTON_A);
    EXPECT_EQ(c.step, 0);
}

TEST(ZuruMode, LevelNeedsTheSwitchAndTheDebugDisplayBit) {
    // The flag word is shared by the whole process, so its old value is saved here and put back at
    // the end.
    const u32 keep = osAppNMIBuffer[NMI_FLAGS_WORD];
    osAppNMIBuffer[NMI_FLAGS_WORD] = BOOT_FLAG_ZURUMODE;
    EXPECT_EQ(zurumode_update(), 0);
    osAppNMIBuffer[NMI_FLAGS_WORD] = BOOT_FLAG_ZURUMODE | BOOT_FLAG_DEBUG_DISPLAY;
    EXPECT_EQ(zurumode_update(), 2);
    // The level falls back from 2 to 0 as soon as one bit is missing, so it is worked out anew on
    // each update and does not stick.
    osAppNMIBuffer[NMI_FLAGS_WORD] = BOOT_FLAG_DEBUG_DISPLAY;
    EXPECT_EQ(zurumode_update(), 0);
    osAppNMIBuffer[NMI_FLAGS_WORD] = keep;
    zurumode_flag = 0;
}

TEST(ZuruMode, ThePcReadNeverRunsTheCheck) {
    padmgr_Init(nullptr);
    zurumode_init();
    // The callback is installed, so the level staying at 0 below is because the PC steps do not
    // call it, not because nothing was registered.
    EXPECT_EQ(padmgr_class.read_callback, zurumode_callback);
    // Controller 2 pressing everything on and off through the PC read's
    // steps leaves the check untouched and the level at 0.
    for (int i = 0; i < 40; i++) {
        PADStatus status[4] = {};
        // Odd passes press and even ones release, giving 20 fresh presses. The last pass, 39, is
        // odd and leaves the buttons down, so prev_buttons would be nonzero had the check run.
        status[1].button = (i & 1) ? 0x1F7F : 0;
        padmgr_FrameCallbackPC();
        padmgr_TakePADStatus(status);
        padmgr_RumblePC();
    }
    EXPECT_EQ(zurumode_flag, 0);
    EXPECT_EQ(zuru_keycheck.prev_buttons, 0) << "the check saw no input";
    zurumode_cleanup();
    EXPECT_EQ(padmgr_class.read_callback, nullptr);
}

}  // namespace
