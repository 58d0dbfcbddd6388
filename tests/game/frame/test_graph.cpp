// The frame's display-list block: its buffers and guard words, the chain
// read back from a recorded frame, the checks that skip a damaged frame, and
// the nested-list helpers.
#include "Kervane/kervwrap.h"
#include "fake_hub.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "services/m_debug.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::function<void(Game*)> g_exec;

void test_exec(Game* game) {
    if (g_exec) g_exec(game);
}

u16 guard_at(u32 offset) {
    u16 v;
    std::memcpy(&v, &sys_dynamic[offset], sizeof(v));
    return v;
}

// Number of the buffer holding the address, 0 for none.
s32 buffer_of(const void* p) {
    const u8* b = static_cast<const u8*>(p);
    for (const GraphBufferLayout& l : graph_buffer_layout) {
        if (b >= &sys_dynamic[l.offset] && b < &sys_dynamic[l.offset] + l.size) return l.number;
    }
    return 0;
}

struct Walk {
    std::vector<s32> buffers;   // in the order the walk enters them
    std::vector<u32> commands;  // opcodes of the commands executed (no branches)
    bool ended = false;
};

// Follows the list as the emulator would: branches jump, calls return at
// their end command, the end of the root list stops.
void walk(const Gfx* g, Walk* w, int depth) {
    for (int steps = 0; steps < 100000; steps++) {
        const s32 buf = buffer_of(g);
        if (w->buffers.empty() || w->buffers.back() != buf) w->buffers.push_back(buf);
        const u32 op = static_cast<u32>(g->w0 >> 24);
        if (op == 0xDE) {
            const Gfx* target = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(g->w1));
            if ((g->w0 & 0x00FF0000) == 0x00010000) {
                g = target;
                continue;
            }
            w->commands.push_back(op);
            walk(target, w, depth + 1);
            g++;
            continue;
        }
        w->commands.push_back(op);
        if (op == 0xDF) {
            if (depth == 0) w->ended = true;
            return;
        }
        g++;
    }
}

class GraphFrame : public ::testing::Test {
protected:
    void SetUp() override {
        new_Debug_mode();
        ResetStatus = 0;
        graph_ct(&graph_class);
        std::memset(&game_, 0, sizeof(game_));
        gamealloc_init(&game_.gamealloc);
        game_ct(&game_, [](Game* g) { g->exec = test_exec; }, &graph_class, GAME_DLF_PLAY);
        g_exec = nullptr;
    }
    void TearDown() override {
        game_dt(&game_);
        graph_dt(&graph_class);
        g_exec = nullptr;
    }
    FakeHub hub_;
    Game game_;
};

TEST_F(GraphFrame, BlockLayoutAndGuardWords) {
    graph_setup_double_buffer(&graph_class);
    EXPECT_EQ(sizeof(sys_dynamic), 664592u);
    EXPECT_EQ(guard_at(0), 0x1234);
    EXPECT_EQ(guard_at(SYS_DYNAMIC_GUARD_TAIL_OFFSET), 0x5678);
    u32 total = 0;
    for (const GraphBufferLayout& l : graph_buffer_layout) {
        SCOPED_TRACE(l.number);
        THA_GA* ga = graph_buffer(&graph_class, l.number);
        ASSERT_NE(ga, nullptr);
        EXPECT_EQ(ga->tha.start, static_cast<u8*>(&sys_dynamic[l.offset]));
        EXPECT_EQ(ga->tha.size, l.size);
        EXPECT_EQ(THA_GA_getFreeBytes(ga), static_cast<s32>(l.size));
        total += l.size;
    }
    EXPECT_EQ(total + 8 + 512 + 8, sizeof(sys_dynamic)) << "guards and the 512 unused bytes";
    // The overlay holds the 2048 commands the console's 16 KB of 8-byte
    // commands held: the pockets beside another window write more than 1024.
    EXPECT_GE(graph_buffer(&graph_class, GRAPH_BUF_OVERLAY)->tha.size / sizeof(Gfx), 2048u);
    EXPECT_EQ(graph_class.work_start, THA_GA_getHeadPtr(graph_buffer(&graph_class, 6)));
    EXPECT_EQ(graph_class.font_start, THA_GA_getHeadPtr(graph_buffer(&graph_class, 7)));
    EXPECT_EQ(graph_class.bg_opaque_start, THA_GA_getHeadPtr(graph_buffer(&graph_class, 1)));
    EXPECT_EQ(graph_buffer(&graph_class, 0), nullptr);
    EXPECT_EQ(graph_buffer(&graph_class, 11), nullptr);
}

// Bytes of the block other than its two guard words that are not zero.
size_t dirty_bytes() {
    size_t n = 0;
    for (size_t i = 0; i < sizeof(sys_dynamic); i++) {
        const bool guard = i < 2 || (i >= SYS_DYNAMIC_GUARD_TAIL_OFFSET && i < SYS_DYNAMIC_GUARD_TAIL_OFFSET + 2);
        if (!guard && sys_dynamic[i] != 0) n++;
    }
    return n;
}

// Every frame starts on a block that is zero but for its guards, however
// the last frame used it: lists and data in several buffers, a buffer filled
// to the brim, one that overflowed after stray writes, a graph record rebuilt.
TEST_F(GraphFrame, EachFrameStartsOnAZeroedBlock) {
    struct Case {
        const char* name;
        std::function<void()> use;
    };
    const Case cases[] = {
        {"lists and data",
         [] {
             for (s32 n : {3, 5, 7, 2}) {
                 THA_GA* ga = graph_buffer(&graph_class, n);
                 Gfx* g = THA_GA_getHeadPtr(ga);
                 for (s32 i = 0; i < 40; i++) g[i] = Gfx{0xFA000000u + static_cast<u64>(i), 0xFFFFFFFFu};
                 THA_GA_setHeadPtr(ga, g + 40);
                 void* data = THA_GA_alloc16(ga, 100);
                 ASSERT_NE(data, nullptr);
                 std::memset(data, 0xAB, 100);
             }
         }},
        {"a buffer full to the brim",
         [] {
             THA_GA* ga = graph_buffer(&graph_class, 10);
             // All of it between 16-byte boundaries.
             const uintptr_t head = (reinterpret_cast<uintptr_t>(ga->tha.head) + 15) & ~uintptr_t{15};
             const uintptr_t top = reinterpret_cast<uintptr_t>(ga->tha.tail) & ~uintptr_t{15};
             void* data = THA_GA_alloc16(ga, top - head);
             ASSERT_NE(data, nullptr);
             std::memset(data, 0xCD, top - head);
         }},
        {"stray writes, then an overflow",
         [] {
             THA_GA* ga = graph_buffer(&graph_class, 4);
             u8* past_head = reinterpret_cast<u8*>(THA_GA_getHeadPtr(ga)) + 512;
             std::memset(past_head, 0xEE, 64);
             EXPECT_EQ(THA_GA_alloc16(ga, 0x20000), nullptr);
             EXPECT_TRUE(THA_GA_isCrash(ga));
         }},
        {"the graph record rebuilt",
         [] {
             sys_dynamic[0x50000] = 0x77;
             graph_ct(&graph_class);
         }},
    };
    graph_setup_double_buffer(&graph_class);
    ASSERT_EQ(dirty_bytes(), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.use();
        graph_setup_double_buffer(&graph_class);
        EXPECT_EQ(dirty_bytes(), 0u);
        EXPECT_EQ(guard_at(0), 0x1234);
        EXPECT_EQ(guard_at(SYS_DYNAMIC_GUARD_TAIL_OFFSET), 0x5678);
    }
}

TEST_F(GraphFrame, RecordedFrameChainsTheBuffersInOrder) {
    g_exec = [](Game* game) {
        // A command in the text overlay list, data from the opaque list's
        // tail, then the end-of-frame hook every state draws.
        Gfx* font = THA_GA_getHeadPtr(&game->graph->font_thaga);
        font->w0 = 0xFA000000u;
        font->w1 = 0x11223344u;
        THA_GA_setHeadPtr(&game->graph->font_thaga, font + 1);
        EXPECT_NE(THA_GA_alloc16(&game->graph->polygon_opaque_thaga, 64), nullptr);
        game_draw_last(game->graph);
    };
    const u32 drawn = frame;
    graph_main(&graph_class, &game_);

    EXPECT_EQ(frame, drawn + 1);
    EXPECT_EQ(hub_.swaps, 1);
    ASSERT_EQ(graph_class.task_root, graph_class.work_start);
    const Gfx* seg = graph_class.bg_opaque_start;
    EXPECT_EQ(seg->w0, 0xDB060000u) << "segment 0 set first in buffer 1";
    EXPECT_EQ(seg->w1, 0x80000000u);

    Walk w;
    walk(graph_class.task_root, &w, 0);
    EXPECT_TRUE(w.ended);
    // The nested end-hook list lies in buffer 3 and is entered from buffer 5.
    const std::vector<s32> expect = {6, 1, 8, 2, 3, 4, 9, 7, 10, 5, 3, 5};
    EXPECT_EQ(w.buffers, expect);
    const std::vector<u32> ops = {0xDB, 0xFA, 0xDE, 0xDF, 0xE7, 0xE9, 0xDF};
    EXPECT_EQ(w.commands, ops);
}

// Leaves `room` commands free in a buffer, runs a draw and checks that the
// 32 bytes from the buffer's free space on were not written.
void fill_and_draw(THA_GA* ga, int room, const std::function<void()>& draw) {
    Gfx* at = reinterpret_cast<Gfx*>(ga->tha.tail) - room;
    THA_GA_setHeadPtr(ga, at);
    u8 before[32];
    std::memcpy(before, at, sizeof before);
    draw();
    EXPECT_EQ(0, std::memcmp(before, at, sizeof before)) << "written past the buffer's room";
}

TEST_F(GraphFrame, DamagedFramesAreNotDrawnButTheFrameGoesOn) {
    struct Case {
        const char* name;
        std::function<void(Game*)> exec;
        bool drawn;
    };
    const Case cases[] = {
        {"sound frame", [](Game*) {}, true},
        {"skip flag", [](Game* g) { g->skip_draw = 1; }, false},
        {"text buffer overflow",
         [](Game* g) {
             THA_GA* font = &g->graph->font_thaga;
             THA_GA_setHeadPtr(font, reinterpret_cast<Gfx*>(font->tha.tail) + 1);
         },
         false},
        {"data allocation too large", [](Game* g) { THA_GA_alloc16(&g->graph->light_thaga, 0x2000); }, false},
        {"end guard damaged", [](Game*) { sys_dynamic[SYS_DYNAMIC_GUARD_TAIL_OFFSET] = 0; }, false},
        {"start guard damaged", [](Game*) { sys_dynamic[0] = 0; }, true},
        {"a buffer exactly full", [](Game* g) {
             THA_GA* ga = &g->graph->new0_thaga;
             THA_GA_setHeadPtr(ga, reinterpret_cast<Gfx*>(ga->tha.tail));
         },
         false},
        // The end hook's nested list and its call need room in buffers 3 and
        // 5 (the first draw's segment command in 1); a full buffer gets none
        // of them, and what lies past its end stays as it was.
        {"opaque list full at the end hook", [](Game* g) {
             THA_GA* ga = &g->graph->polygon_opaque_thaga;
             fill_and_draw(ga, 1, [g] { game_draw_last(g->graph); });
         },
         false},
        {"overlay list full at the end hook", [](Game* g) {
             THA_GA* ga = &g->graph->overlay_thaga;
             fill_and_draw(ga, 0, [g] { game_draw_last(g->graph); });
         },
         false},
        {"background list full at the first draw", [](Game* g) {
             THA_GA* ga = &g->graph->bg_opaque_thaga;
             fill_and_draw(ga, 0, [g] { game_draw_first(g->graph); });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_exec = c.exec;
        const u32 drawn_before = frame;
        const s32 graph_frames = graph_class.frame_counter;
        const u32 game_frames = game_.frame_counter;
        const int polls = hub_.polls;
        const int swaps = hub_.swaps;

        graph_main(&graph_class, &game_);

        EXPECT_EQ(game_.frame_counter, game_frames + 1) << "game logic ran";
        EXPECT_EQ(graph_class.doing_point, 17) << "the sound frame ran";
        EXPECT_EQ(hub_.polls, polls + 1) << "one hub call either way: events are pumped";
        EXPECT_EQ(frame - drawn_before, c.drawn ? 1u : 0u);
        EXPECT_EQ(graph_class.frame_counter - graph_frames, c.drawn ? 1 : 0);
        EXPECT_EQ(hub_.swaps - swaps, c.drawn ? 1 : 0) << "an undrawn frame presents nothing";
        // Buffer 1 follows buffer 10 in the block: a full buffer 10 must not
        // have its branch written over buffer 1's first command.
        EXPECT_EQ(graph_class.bg_opaque_start->w0, 0xDB060000u);
    }
}

TEST_F(GraphFrame, DebugRegisterCanHoldBackTheSoundFrame) {
    struct Case {
        s16 sreg20;
        u8 progress;  // where the frame ends: 17 after the sound frame, 15 without it
    };
    const Case cases[] = {{0, 17}, {1, 17}, {2, 15}, {-1, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sreg20);
        SREG(20) = c.sreg20;
        graph_main(&graph_class, &game_);
        EXPECT_EQ(graph_class.doing_point, c.progress);
    }
    SREG(20) = 0;
}

TEST_F(GraphFrame, StateThatEndsItsOwnFrameGetsNoSecondHubCall) {
    // The 8-bit game draws its own frame and skips the game's lists.
    g_exec = [](Game* g) {
        g->skip_draw = 1;
        ZW_BeginFrame();
        ZW_EndFrame();
    };
    for (int i = 0; i < 3; i++) graph_main(&graph_class, &game_);
    EXPECT_EQ(hub_.polls, 3);
}

TEST_F(GraphFrame, QuitIsSeenOnceWhetherOrNotTheFrameIsDrawn) {
    struct Case {
        const char* name;
        bool skip;
    };
    const Case cases[] = {{"drawn frame", false}, {"undrawn frame", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool skip = c.skip;
        g_exec = [skip](Game* g) { g->skip_draw = skip ? 1 : 0; };
        g_pc_running = 1;
        FakeHub::polls = 0;
        FakeHub::quit_at_poll = 1;
        graph_main(&graph_class, &game_);
        EXPECT_EQ(g_pc_running, 0) << "the window can be closed while nothing is drawn";
        EXPECT_EQ(hub_.polls, 1) << "a hub call that saw the quit is not followed by another";
    }
}

TEST_F(GraphFrame, ClearedPadsKeepTheirStatus) {
    game_.pad_request = 0;
    game_.pads[0].now = {0x8000, 10, -20, 8};
    game_.pads[0].pressed.button = 0x8000;
    game_.pads[0].released.button = 0x0100;
    graph_main(&graph_class, &game_);
    const Pad_input& p = game_.pads[0];
    EXPECT_EQ(p.last.button, 0x8000);
    EXPECT_EQ(p.now.button, 0);
    EXPECT_EQ(p.now.stick_x, 0);
    EXPECT_EQ(p.now.status, 8);
    EXPECT_EQ(p.pressed.button, 0);
    EXPECT_EQ(p.released.button, 0);
}

TEST_F(GraphFrame, SoftResetEndsTheStateWithThePreResetNext) {
    struct Case {
        const char* name;
        u8 enable;
        u32 shutdown;
        bool handled;  // the state handles the reset itself
        bool ends;
    };
    const Case cases[] = {
        {"no request", 1, 0, false, false},
        {"request while reset is not allowed", 0, 1, false, false},
        {"request", 1, 1, false, true},
        {"request handled by the state", 1, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStatus = 0;
        SoftResetEnable = c.enable;
        osShutdown = c.shutdown;
        game_.doing = 1;
        game_.next_game_init = nullptr;
        const bool handled = c.handled;
        g_exec = [handled](Game* g) { g->reset_handled = handled ? 1 : 0; };

        graph_main(&graph_class, &game_);

        EXPECT_EQ(ResetStatus, c.enable && c.shutdown ? 1 : 0);
        EXPECT_EQ(SoftResetEnable, c.enable && c.shutdown ? 0 : c.enable);
        EXPECT_EQ(game_.doing, c.ends ? 0 : 1);
        EXPECT_EQ(game_get_next_game_dlf_no(&game_), c.ends ? GAME_DLF_PRENMI : -1);
    }
    ResetStatus = 0;
    SoftResetEnable = 0;
    osShutdown = 0;
}

TEST_F(GraphFrame, NothingIsDrawnPastTheResetPoint) {
    ResetStatus = 2;
    const u32 drawn = frame;
    const int polls = hub_.polls;
    graph_main(&graph_class, &game_);
    EXPECT_EQ(frame, drawn);
    EXPECT_EQ(hub_.swaps, 0);
    EXPECT_EQ(hub_.polls, polls + 1) << "events are still pumped";
    ResetStatus = 0;
}

TEST(GraphLists, NestedListsAndDataBlocks) {
    alignas(16) Gfx list[16] = {};

    Gfx* pos = gfxopen(&list[0]);
    EXPECT_EQ(pos, &list[1]);
    EXPECT_EQ(gfxclose(&list[0], pos), &list[0]) << "nothing nested: the reserved command is kept";
    EXPECT_EQ(list[0].w0, 0xE0000000u);
    EXPECT_EQ(list[0].w1, 0u);

    pos = gfxopen(&list[0]);
    pos->w0 = 0xDF000000u;
    pos++;
    EXPECT_EQ(gfxclose(&list[0], pos), &list[2]);
    EXPECT_EQ(list[0].w0, 0xDE010000u);
    EXPECT_EQ(list[0].w1, reinterpret_cast<uintptr_t>(&list[2]));

    struct Case {
        u32 size;
        u32 skipped;  // bytes of data behind the branch
    };
    const Case cases[] = {{0, 0}, {1, 8}, {8, 8}, {13, 16}, {16, 16}, {17, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Gfx* cursor = &list[4];
        void* data = gfxalloc(&cursor, c.size);
        EXPECT_EQ(data, &list[5]);
        EXPECT_EQ(reinterpret_cast<u8*>(cursor) - reinterpret_cast<u8*>(&list[5]), static_cast<ptrdiff_t>(c.skipped));
        EXPECT_EQ(list[4].w0, 0xDE010000u);
        EXPECT_EQ(list[4].w1, reinterpret_cast<uintptr_t>(cursor));
    }
}

}  // namespace
