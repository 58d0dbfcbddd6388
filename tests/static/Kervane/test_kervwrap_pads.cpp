// The game's four framework pads, in a program of their own so that they are
// seen as the program starts: made without a port, each is bound to the first
// free connected port at the first read that finds one, and keeps it.
#include <gtest/gtest.h>

#include <cstring>

#include "Kervane/ZUtility/ZUTGamePad.h"
#include "Kervane/kervwrap.h"
#include "pc_main.h"
#include "pc_os_internal.h"
#include "pc_vi_internal.h"
#include "sdk/vi.h"
#include "own_process.h"

namespace {

PADStatus s_status[4];
u32 feed(PADStatus* status) {
    std::memcpy(status, s_status, sizeof s_status);
    return 0;
}
BOOL no_reset(u32) { return 1; }
void no_motor(s32, u32) {}

void plug(s32 port, u16 buttons) {
    std::memset(&s_status[port], 0, sizeof(PADStatus));
    s_status[port].button = buttons;
    s_status[port].err = PAD_ERR_NONE;
}

void unplug(s32 port) {
    std::memset(&s_status[port], 0, sizeof(PADStatus));
    s_status[port].err = PAD_ERR_NO_CONTROLLER;
}

TEST(GamePads, BoundToConnectedPortsAtTheirFirstRead) {
    if (!pi_test::alone_in_process()) GTEST_SKIP() << pi_test::kNeedsOwnProcess;
    for (s32 i = 0; i < 4; i++) EXPECT_EQ(gamePad[i].getPortNum(), ZUTGamePad::EPortInvalid) << "pad " << i;

    const ZUTGamePad::PadIO io = {feed, no_reset, no_motor};
    ZUTGamePad::setPadIO(&io);
    const s32 deterministic = g_pc_deterministic;
    g_pc_deterministic = 1;
    pc_os_clock_start();
    for (s32 port = 0; port < 4; port++) unplug(port);

    // Each step is one read a frame apart (past the 16 ms limit).
    const struct {
        const char* what;
        s32 plugPort;  // -1: none
        u16 buttons;
        s16 ports[4];  // the pads' ports after the read
    } steps[] = {
        {"nothing connected", -1, 0, {-1, -1, -1, -1}},
        {"port 2 connected", 2, 0x0100, {2, -1, -1, -1}},
        {"port 0 connected", 0, 0x0200, {2, 0, -1, -1}},
        {"nothing new", -1, 0, {2, 0, -1, -1}},
        {"port 3 connected", 3, 0x0400, {2, 0, 3, -1}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.plugPort >= 0) plug(step.plugPort, step.buttons);
        pc_frame_counter++;
        ZW_ZUTGamePad_read();
        for (s32 i = 0; i < 4; i++) EXPECT_EQ(gamePad[i].getPortNum(), step.ports[i]) << "pad " << i;
    }
    // A bound pad reads its own port's buttons.
    EXPECT_EQ(gamePad[0].getButton(), 0x0100u);
    EXPECT_EQ(gamePad[1].getButton(), 0x0200u);
    EXPECT_EQ(gamePad[2].getButton(), 0x0400u);

    // A controller pulled out keeps its pad's port: plugged back, it reads
    // through the same pad.
    unplug(2);
    pc_frame_counter++;
    ZW_ZUTGamePad_read();
    EXPECT_EQ(gamePad[0].getPortNum(), 2);
    EXPECT_EQ(gamePad[3].getPortNum(), ZUTGamePad::EPortInvalid) << "a free pad does not take an empty port";
    plug(2, 0x0800);
    pc_frame_counter++;
    ZW_ZUTGamePad_read();
    EXPECT_EQ(gamePad[0].getButton(), 0x0800u);
    EXPECT_EQ(gamePad[3].getPortNum(), ZUTGamePad::EPortInvalid);

    g_pc_deterministic = deterministic;
    ZUTGamePad::setPadIO(nullptr);
}

}  // namespace
