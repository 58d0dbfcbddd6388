// The fault clients' list and what runs them, the broken-invariant report,
// and the disc-error screen driven by a made-up drive state.
#include "scenes/fault.h"
#include "scenes/dvderr.h"

#include "pc_main.h"
#include "sdk/dvd.h"
#include "sdk/os.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string report(const std::function<void()>& f) {
    const s32 old = g_pc_verbose;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    f();
    std::string out = testing::internal::GetCapturedStdout();
    g_pc_verbose = old;
    return out;
}

void nothing(void*, u32) {}

std::vector<fault_client*> list() {
    std::vector<fault_client*> v;
    for (fault_client* c = this_fault.first; c != nullptr; c = c->next) v.push_back(c);
    return v;
}

s32 g_drive = 0;
s32 drive_status() { return g_drive; }

}  // namespace

TEST(FaultList, PriorityOrderAndDoubleLinking) {
    fault_Init();
    EXPECT_EQ(this_fault.flags[2], 1);
    fault_client a{}, b{}, c{}, d{};
    fault_AddClientEx(&a, nothing, nullptr, 0, 5, 1);
    fault_AddClientEx(&b, nothing, nullptr, 0, 0, 1);
    fault_AddClientEx(&c, nothing, nullptr, 0, 5, 2);
    fault_AddClient(&d, nothing, reinterpret_cast<void*>(0x44), 7);
    EXPECT_EQ(list(), (std::vector<fault_client*>{&a, &c, &b, &d}));
    EXPECT_EQ(this_fault.num_clients, 4);
    EXPECT_EQ(d.priority, 0);
    EXPECT_EQ(d.flags, 1);
    EXPECT_EQ(d.param, 7u);

    // A client linked twice is reported and changes nothing.
    char line[96];
    std::snprintf(line, sizeof line, "fault_AddClient: %08x は既にリスト中にある\n",  // colours only on a terminal
                  static_cast<u32>(reinterpret_cast<uintptr_t>(&c)));
    const std::string out = report([&] { fault_AddClientEx(&c, nothing, nullptr, 9, 9, 9); });
    EXPECT_EQ(out, line);
    EXPECT_EQ(list(), (std::vector<fault_client*>{&a, &c, &b, &d}));
    EXPECT_EQ(this_fault.num_clients, 4);
    EXPECT_EQ(c.priority, 5);
    // Missing client or callback: nothing.
    fault_AddClient(nullptr, nothing, nullptr, 0);
    fault_client e{};
    fault_AddClient(&e, nullptr, nullptr, 0);
    EXPECT_EQ(this_fault.num_clients, 4);
}

TEST(FaultList, WithoutTheExceptionScreenNothingRuns) {
    fault_Init();
    static int runs = 0;
    runs = 0;
    fault_client a{};
    fault_AddClientEx(&a, [](void*, u32) { runs++; }, nullptr, 0, 1, 3);
    fault_CallBackFunc(0);
    fault_CallBackFunc(1);
    EXPECT_EQ(runs, 0);
    u32 trigger = 5, button = 5;
    EXPECT_EQ(fault_ReadPad(&trigger, &button), -1);
}

TEST(FaultList, HungUpLine) {
    const std::string out = report([] { _dbg_hungup("src/game/graph.cpp", 123); });
    char want[96];
    std::snprintf(want, sizeof want, "*** HungUp in thread %d, [src/game/graph.cpp:123] ***\n",
                  static_cast<int>(osGetThreadId(nullptr)));
    EXPECT_EQ(out, want);
}

TEST(DiscErrorScreen, DriveStateToScreen) {
    dvderr_init();
    dvderr_drive_status = drive_status;
    struct Case {
        s32 drive;
        s32 screen;
    };
    const Case cases[] = {{4, 1}, {5, 0}, {6, 2}, {11, 3}, {-1, 4}, {0, -1}, {2, -1}, {3, -1},
                          {7, -1}, {8, -1}, {9, -1}, {10, -1}, {12, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drive);
        g_drive = c.drive;
        EXPECT_EQ(dvderr_check_drive(), c.screen);
    }
    // Busy keeps what was asked for last.
    dvderr_work.wanted = 3;
    g_drive = 1;
    EXPECT_EQ(dvderr_check_drive(), 3);
    dvderr_drive_status = DVDGetDriveStatus;
}

TEST(DiscErrorScreen, GrowsShrinksAndChangesScreens) {
    dvderr_init();
    dvderr_drive_status = drive_status;
    g_drive = 0;
    EXPECT_EQ(dvderr_draw(), 0);

    // Cover open: shown at once, growing by 1/18 a frame to 1.
    g_drive = 5;
    EXPECT_EQ(dvderr_draw(), 1);
    EXPECT_EQ(dvderr_work.shown, 0);
    EXPECT_EQ(dvderr_work.list[1].w1, reinterpret_cast<uintptr_t>(keikoku1_dvd_att_winT_model));
    EXPECT_EQ(dvderr_work.list[2].w1, reinterpret_cast<uintptr_t>(keikoku1_dvd_att_moji_model));
    EXPECT_EQ(dvderr_work.list[3].w0, 0xE9000000u);
    EXPECT_EQ(dvderr_work.list[4].w0, 0xDF000000u);
    // The first frame takes the screen; growing starts with the next.
    EXPECT_EQ(dvderr_work.s, 0.0f);
    dvderr_draw();
    EXPECT_NEAR(dvderr_work.s, 1.0f / 18, 1e-6);
    for (int i = 0; i < 20; i++) dvderr_draw();
    EXPECT_FLOAT_EQ(dvderr_work.s, 1.0f);

    // A busy drive keeps it; wrong disc shrinks the old screen first.
    g_drive = 1;
    EXPECT_EQ(dvderr_draw(), 1);
    EXPECT_EQ(dvderr_work.shown, 0);
    g_drive = 6;
    int frames = 0;
    while (dvderr_work.shown == 0 && frames < 40) {
        EXPECT_EQ(dvderr_draw(), 1);
        frames++;
    }
    EXPECT_EQ(dvderr_work.shown, 2);
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 21);
    // The model words of the new screen.
    dvderr_draw();
    dvderr_draw();
    EXPECT_EQ(dvderr_work.list[1].w1, reinterpret_cast<uintptr_t>(keikoku3_dvd_att_winT_model));

    // Recovery: the screen shrinks away, then the game frame comes back.
    g_drive = 0;
    frames = 0;
    while (dvderr_draw() == 1 && frames < 40) frames++;
    EXPECT_EQ(dvderr_work.shown, -1);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 20);
    EXPECT_EQ(dvderr_draw(), 0);
    dvderr_drive_status = DVDGetDriveStatus;
}
