// Full-touch play on a fake town: a known oblique view-projection (row
// vectors), flat or sloped ground, a 16 x 16 unit grid, villagers with their
// reach and a player with its action. Taps are resolved and the synthesised
// pad stream of the next reads is checked, with the fingers' thresholds, the
// walking plan's magnitudes, the tool cycle and the HUD's hit test.
#include "frame/m_play.h"
#include "submenu/m_submenu.h"
#include "menus/pc_touch_full.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_settings.h"
#include "pc_touch_pad.h"
#include "sdk/vi.h"
#include "pc_touch_world_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr u16 kA = 0x0100, kB = 0x0200, kStart = 0x1000;

// Window 640 x 480 (S = 480); world x 120..520 and z fill it at y = 0:
// pixel x = 1.6 (x - 120), pixel y = 240 + 1.2 (z - 320) - 1.2 y.
struct FakeTown {
    f32 m[16];
    u16 units[16][16];
    bool buried[16][16];
    bool sloped;
    PCTouchPlayerState player;
    bool have_player;
    std::vector<PCTouchNpc> npcs;
    u32 field_id;
    bool msg_open;
    s32 msg_main;
    bool have_choice;
    PCTouchChoiceWin choice;
    s32 submenu;
    s32 scene;
    u16 pockets[15];
    u8 cond[15];
    u16 equip;
    u16 faced;
    s32 face_calls;
    std::vector<s32> blocks;  // existing blocks, bx * 100 + bz
    bool title;
};
FakeTown T;
// A zeroed play record: the touch menus look at its submenu, which is closed.
Game_play s_play_token;
Game_play* fake_play() { return &s_play_token; }

void reset_town() {
    T = FakeTown{};
    const f32 m[16] = {1.0f / 200, 0, 0, 0, 0, 1.0f / 200, 0, 0, 0, -1.0f / 200, 0, 0, -1.6f, 1.6f, 0, 1.0f};
    std::memcpy(T.m, m, sizeof(m));
    T.player = {320.0f, 0.0f, 320.0f, 0, 7, 0, 0};
    T.have_player = true;
    T.scene = 7;
}

s32 unit_i(f32 v) { return static_cast<s32>(std::floor(v / 40.0f)); }
bool on_grid(s32 i, s32 j) { return i >= 0 && i < 16 && j >= 0 && j < 16; }
f32 ground(f32, f32, f32 z) { return T.sloped ? 0.25f * (z - 320.0f) : 0.0f; }

const PCTouchWorld kFake = {
    [](void* g) -> Game_play* { return g ? fake_play() : nullptr; },
    []() -> Game_play* { return fake_play(); },
    [](Game_play*) { return T.title; },
    []() { return T.msg_open; },
    []() { return T.msg_main; },
    [](f32*, f32*) { return false; },
    [](PCTouchChoiceWin* c) {
        if (T.have_choice) *c = T.choice;
        return T.have_choice;
    },
    [](s32 i) { T.choice.selected = i; },
    [](s32, const u8**) { return 0; },
    [](Game_play*) { return T.submenu; },
    [](Game_play*) { return T.submenu ? 3 : 0; },
    [](Game_play*) -> Submenu* { return nullptr; },
    [](Game_play*) { return false; },
    [](Game_play*, PCTouchPlayerState* p) {
        if (T.have_player) *p = T.player;
        return T.have_player;
    },
    [](Game_play*, u16 yaw) {
        T.faced = yaw;
        T.face_calls++;
    },
    [](u16 item) -> s32 {  // a few hand items: axe 0x2200, net 0x2210, rod 0x2220, shovel 0x2230, flower 0x225D
        if (item == 0x2200) return 0;
        if (item == 0x2210) return 9;
        if (item == 0x2220) return 51;
        if (item == 0x2230) return 53;
        if (item == 0x225D) return 80;
        return -1;
    },
    [](Game_play*) { return true; },
    []() { return (T.field_id >> 12) != 0; },
    []() { return T.field_id; },
    []() { return false; },
    []() { return false; },
    [](f32, f32) { return false; },
    [](Game_play*) -> const f32* { return T.m; },
    [](Game_play*) -> u16 { return 0; },
    ground,
    [](f32 x, f32 z) -> u16 {
        const s32 i = unit_i(x), j = unit_i(z);
        return on_grid(i, j) ? T.units[j][i] : 0;
    },
    [](f32 x, f32 z) {
        const s32 i = unit_i(x), j = unit_i(z);
        return on_grid(i, j) && T.buried[j][i];
    },
    [](Game_play*, PCTouchNpc* out, s32 cap) {
        s32 n = 0;
        for (const PCTouchNpc& v : T.npcs)
            if (n < cap) out[n++] = v;
        return n;
    },
    [](Game_play*, f32, f32, u16*) { return false; },
    []() { return T.scene; },
    []() { return false; },
    [](Game_play*, s32) { return 0; },
    [](Game_play*) { return false; },
    []() { return false; },
    [](u16 item, s32 ux, s32 uz, s32* cols, s32* rows) {  // 0x1004: two units along x
        cols[0] = ux;
        rows[0] = uz;
        if (item != 0x1004) return 1;
        cols[1] = ux + 1;
        rows[1] = uz;
        return 2;
    },
    []() { return false; },
    [](u8** c, u16** e) -> u16* {
        *c = T.cond;
        *e = &T.equip;
        return T.pockets;
    },
    [](s32 p, u16 item, u8 c) {
        T.pockets[p] = item;
        T.cond[p] = c;
    },
    [](f32 x, f32 z, s32* bx, s32* bz) {
        *bx = static_cast<s32>(std::floor(x / 640.0f));
        *bz = static_cast<s32>(std::floor(z / 640.0f));
        return true;
    },
    [](s32 bx, s32 bz) {
        for (s32 b : T.blocks)
            if (b == bx * 100 + bz) return true;
        return false;
    },
    [](s32 bx, s32 bz, f32* x, f32* z, f32* h) {
        *x = 640.0f * static_cast<f32>(bx);
        *z = 640.0f * static_cast<f32>(bz);
        *h = 0.0f;
        return true;
    },
    [](const u8* b, s32 len, char* out, s32 n) {
        s32 at = 0;
        for (s32 i = 0; i < len; i++) at = pc_utf8_put(out, at, n, pc_jp_charset(0, b[i]));
        return at;
    },
};

u32 s_now = 5000;
u32 clock_now() { return s_now; }

// Where a world point shows, in pixels.
f32 px_of(f32 x) { return 1.6f * (x - 120.0f); }
f32 py_of(f32 y, f32 z) { return 240.0f + 1.2f * (z - 320.0f) - 1.2f * y; }

class FullTouch : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_pc_settings;
        saved_w_ = g_pc_window_w;
        saved_h_ = g_pc_window_h;
        saved_frame_ = pc_frame_counter;
        g_pc_window_w = 640;
        g_pc_window_h = 480;
        g_pc_settings.touch_controls = 2;
        pc_frame_counter = 1000;
        reset_town();
        pc_touch_world_set(&kFake);
        pc_touch_set_clock(clock_now);
        pc_touch_full_reset();
    }
    void TearDown() override {
        pc_touch_full_reset();
        pc_touch_world_set(nullptr);
        pc_touch_set_clock(nullptr);
        g_pc_settings = saved_;
        g_pc_window_w = saved_w_;
        g_pc_window_h = saved_h_;
        pc_frame_counter = saved_frame_;
    }
    struct Read {
        u16 buttons;
        s8 x, y, cx, cy;
    };
    static Read read() {
        Read r = {0, 0, 0, 0, 0};
        pc_touch_full_read(&r.buttons, &r.x, &r.y, &r.cx, &r.cy);
        return r;
    }
    // The buttons of the reads of this frame and the next n - 1, stepping frames.
    static std::vector<u16> stream(s32 n) {
        std::vector<u16> out;
        for (s32 i = 0; i < n; i++) {
            out.push_back(read().buttons);
            pc_frame_counter++;
        }
        return out;
    }
    static void tap_px(f32 x, f32 y) { pc_touch_tap(fake_play(), x / 640.0f, y / 480.0f); }
    static void frame() { pc_touch_full_game_frame(fake_play()); }
    PCSettings saved_{};
    s32 saved_w_ = 0, saved_h_ = 0;
    u32 saved_frame_ = 0;
};

TEST_F(FullTouch, ProjectionRoundTripsAndFailsSafely) {
    f32 x, y;
    ASSERT_TRUE(pc_touch_world_to_window_f(fake_play(), 320.0f, 0.0f, 320.0f, &x, &y));
    EXPECT_NEAR(x * 640.0f, 320.0f, 1e-3);
    EXPECT_NEAR(y * 480.0f, 240.0f, 1e-3);
    f32 g[3];
    ASSERT_TRUE(pc_touch_window_to_ground(fake_play(), g, px_of(200.0f) / 640.0f, py_of(0.0f, 280.0f) / 480.0f));
    EXPECT_NEAR(g[0], 200.0f, 1e-2);
    EXPECT_NEAR(g[2], 280.0f, 1e-2);
    // Sloped ground: three passes settle on the slope (y = (z - 320) / 4).
    T.sloped = true;
    ASSERT_TRUE(pc_touch_window_to_ground(fake_play(), g, 0.5f, py_of(20.0f, 400.0f) / 480.0f));
    // Exactly three rounds: z 380, 395, 398.75 and the height of the last.
    EXPECT_NEAR(g[2], 398.75f, 1e-3);
    EXPECT_NEAR(g[1], 19.6875f, 1e-3);
    // w <= 0 (a point at or behind the eye) and a zero-sized window pick nothing.
    const f32 at[3] = {320.0f, 0.0f, 320.0f};
    EXPECT_EQ(pc_touch_world_to_window(fake_play(), reinterpret_cast<const xyz_t*>(at), &x, &y), 1);
    T.m[15] = 0.0f;
    EXPECT_FALSE(pc_touch_world_to_window_f(fake_play(), 320.0f, 0.0f, 320.0f, &x, &y));
    EXPECT_EQ(pc_touch_world_to_window(fake_play(), reinterpret_cast<const xyz_t*>(at), &x, &y), 0);
    T.m[15] = 1.0f;
    g_pc_window_w = 0;
    g_pc_window_h = 0;
    EXPECT_FALSE(pc_touch_world_to_window_f(fake_play(), 320.0f, 0.0f, 320.0f, &x, &y));
    s8 sx = 9, sy = 9;
    pc_touch_tap(fake_play(), 0.5f, 0.5f);
    pc_touch_full_stick(&sx, &sy, nullptr, nullptr);
    EXPECT_EQ(pc_touch_go()->mode, 0);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
    // Angles: yaw_to and the stick that walks that way (camera yaw 0).
    EXPECT_EQ(pc_touch_yaw_to(1.0f, 0.0f), 0x4000);
    EXPECT_EQ(static_cast<u16>(pc_touch_yaw_to(0.0f, -1.0f)), 0x8000);
    pc_touch_stick_for_yaw(fake_play(), 0x4000, &sx, &sy, 72.0f);
    EXPECT_EQ(sx, -72);
    EXPECT_EQ(sy, 0);
    EXPECT_EQ(pc_round(2.5f), 2);
    EXPECT_EQ(pc_round(3.5f), 4);
}

// One row of the tap table: the town as set up, the tap, what follows.
struct TapCase {
    const char* name;
    void (*setup)();
    f32 wx, wy, wz;   // the tapped world point (or a pixel point when wy < -999)
    s32 mode;         // the plan's mode after the tap
    u16 button;       // the plan's button, or the press seen in the stream
    f32 obj_x, obj_z; // the plan's object (use) or target (walk), when mode != 0
    s32 furniture;
};

void net_in_hand() { T.equip = 0x2210; T.player.equipped = 0x2210; }
void rod_in_hand() { T.equip = 0x2220; T.player.equipped = 0x2220; }
void apple_tree_one_row_nearer() { T.units[8][5] = 0x0804; }
void flower_outdoors() { T.units[9][9] = 0x0840; }
void furniture_outdoors() { T.units[9][9] = 0x1004; }
void two_unit_table_indoors() {
    T.field_id = 0x6000;
    T.units[9][9] = 0x1004;
    T.units[9][10] = 0xFE22;
}
void villager_before_tree() {
    T.units[6][5] = 0x0804;
    T.npcs.push_back({&T, 220.0f, 0.0f, 260.0f, 55.0f, 0xE001});
}
void seated() { T.player.main_index = 36; }
void shovel_beside_buried() {
    T.equip = 0x2230;
    T.player.equipped = 0x2230;
    T.buried[9][9] = true;
}
void villager_on_flowers() {
    T.npcs.push_back({&T, 220.0f, 0.0f, 260.0f, 55.0f, 0xE001});
    T.units[6][5] = 0x0840;
}
void chair_turned_indoors() {
    T.field_id = 0x6000;
    T.units[9][9] = 0x1001;  // facing 0x4000: its first side is on +x
}

const TapCase kTaps[] = {
    {"bare ground walks", nullptr, 200.0f, 0.0f, 280.0f, 1, 0, 200.0f, 280.0f, 0},
    {"net at 89 swings", net_in_hand, 320.0f + 89.0f, 0.0f, 320.0f, 0, kA, 0, 0, 0},
    {"net at 90 walks", net_in_hand, 320.0f + 90.0f, 0.0f, 320.0f, 1, 0, 410.0f, 320.0f, 0},
    {"rod at 169 casts", rod_in_hand, 320.0f - 169.0f, 0.0f, 320.0f, 0, kA, 0, 0, 0},
    {"rod at 170 walks", rod_in_hand, 320.0f - 170.0f, 0.0f, 320.0f, 1, 0, 150.0f, 320.0f, 0},
    // The tree one row nearer the camera (unit (5, 8)) covers the ground of row 7.
    {"tree crown one row nearer", apple_tree_one_row_nearer, 220.0f, 0.0f, 300.0f, 3, kA, 220.0f, 340.0f, 0},
    {"flower picked with B", flower_outdoors, 380.0f, 0.0f, 380.0f, 3, kB, 380.0f, 380.0f, 0},
    {"outdoor furniture picked with B", furniture_outdoors, 380.0f, 0.0f, 380.0f, 3, kB, 380.0f, 380.0f, 0},
    // Either unit of the table walks to a side of the whole table.
    {"two-unit table, its second unit", two_unit_table_indoors, 420.0f, 0.0f, 380.0f, 3, kA, 400.0f, 380.0f, 1},
    {"two-unit table, its first unit", two_unit_table_indoors, 380.0f, 0.0f, 380.0f, 3, kA, 400.0f, 380.0f, 1},
    {"villager before a tree talks", villager_before_tree, 220.0f, 20.0f, 260.0f, 2, kA, 0, 0, 0},
    {"the player's own figure presses A", nullptr, 320.0f, 17.0f, 320.0f, 0, kA, 0, 0, 0},
    {"seated player gets up", seated, 400.0f, 0.0f, 320.0f, 0, 0, 0, 0, 0},
    // Beside the villager's figure, outside its ellipse (its squared distance
    // 1.44): the flower under the tap is picked, the villager not talked to.
    {"just beside a villager", villager_on_flowers, 220.0f + 12.8f, 20.0f, 260.0f, 3, kB, 220.0f, 260.0f, 0},
    // With a shovel the buried spot next to the tapped unit is dug.
    {"shovel digs the spot beside the tap", shovel_beside_buried, 380.0f, 0.0f, 405.0f, 3, kA, 380.0f, 380.0f, 0},
    {"a turned chair's first side", chair_turned_indoors, 380.0f, 0.0f, 380.0f, 3, kA, 380.0f, 380.0f, 1},
};

TEST_F(FullTouch, TapTable) {
    for (const TapCase& c : kTaps) {
        SCOPED_TRACE(c.name);
        reset_town();
        pc_touch_full_reset();
        if (c.setup) c.setup();
        pc_frame_counter = 2000;
        tap_px(px_of(c.wx), py_of(c.wy, c.wz));
        const PCTouchGoPlan* go = pc_touch_go();
        EXPECT_EQ(go->mode, c.mode);
        if (c.mode != 0) {
            EXPECT_EQ(go->button, c.button);
            EXPECT_EQ(go->furniture, c.furniture);
            if (c.mode == 3) {
                EXPECT_NEAR(go->object_x, c.obj_x, 0.01f);
                EXPECT_NEAR(go->object_z, c.obj_z, 0.01f);
            } else if (c.mode == 1) {
                EXPECT_NEAR(go->target_x, c.obj_x, 0.5f);
                EXPECT_NEAR(go->target_z, c.obj_z, 0.5f);
            }
            if (c.furniture) {
                EXPECT_EQ(go->side_count, 4);
                // The first side faces the piece's front: +z for facing 0, +x for 0x4000.
                const bool turned = (T.units[9][9] & 3) == 1;
                EXPECT_NEAR(go->side_x[0] - c.obj_x, turned ? 34.0f : 0.0f, 0.01f);
                EXPECT_NEAR(go->side_z[0] - c.obj_z, turned ? 0.0f : 34.0f, 0.01f);
            }
        } else if (c.button != 0 && pc_touch_face_pending()) {
            // A swing or cast: the next game frame turns the player, the
            // press follows on the three reads after it.
            frame();
            EXPECT_EQ(T.face_calls, 1);
            EXPECT_EQ(stream(5), (std::vector<u16>{0, c.button, c.button, c.button, 0}));
        } else if (c.button != 0) {
            EXPECT_EQ(stream(4), (std::vector<u16>{c.button, c.button, c.button, 0}));
        } else {
            const Read r = read();
            EXPECT_EQ(r.buttons, 0);
            EXPECT_EQ(r.x, -72);  // up towards +x: the stick pulse of 72 (camera yaw 0)
            EXPECT_EQ(r.y, 0);
        }
    }
}

TEST_F(FullTouch, TapDuringMessage) {
    T.msg_open = true;
    T.msg_main = 3;
    tap_px(320.0f, 100.0f);
    EXPECT_EQ(read().buttons, kB);
    pc_frame_counter += 5;
    T.msg_main = 1;
    tap_px(320.0f, 100.0f);
    EXPECT_EQ(read().buttons, kA);
    pc_frame_counter += 5;
    // A choice window not shown (state 1) swallows the tap.
    T.have_choice = true;
    T.choice = {1, 2, 0, 200.0f, 150.0f, 0.0f, 0.0f, 1.0f};
    tap_px(320.0f, 100.0f);
    EXPECT_EQ(read().buttons, 0);
    EXPECT_EQ(pc_touch_choice_at(0.5f, 0.5f), -1);
    // Shown: rows of 16 from top = 150 - 120 (320 x 240 units); y 50 is the
    // second row, selected with A a frame later.
    T.choice.state = 2;
    const f32 y = 50.0f / 240.0f, x = 100.0f / 320.0f;
    EXPECT_EQ(pc_touch_choice_at(x, 25.0f / 240.0f), -1);
    EXPECT_EQ(pc_touch_choice_at(x, 30.0f / 240.0f), 0);
    EXPECT_EQ(pc_touch_choice_at(x, 62.0f / 240.0f), -1);  // a third row that does not exist
    EXPECT_EQ(pc_touch_choice_at(15.0f / 320.0f, y), -1);
    EXPECT_EQ(pc_touch_choice_at(x, y), 1);
    pc_touch_tap(fake_play(), x, y);
    EXPECT_EQ(T.choice.selected, 1);
    EXPECT_EQ(stream(4), (std::vector<u16>{0, kA, kA, kA}));
}

// The choice window where the game's choice code places it (centred at x
// 230 and standing on the message window: its left at 170 and its rows
// from 112 for two answers, from 80 for four; the message tests check
// that its answers are drawn there): a tap on each answer picks it, one
// above, below or left of the window none.
TEST_F(FullTouch, TapsFindTheAnswersOfThePlacedWindow) {
    T.msg_open = true;
    T.msg_main = 1;
    T.have_choice = true;
    struct Case {
        s32 count;
        f32 offset_y, top;
    };
    for (const Case& c : {Case{2, 82.0f, 112.0f}, Case{4, 50.0f, 80.0f}}) {
        SCOPED_TRACE(c.count);
        T.choice = {2, c.count, 0, 230.0f, 150.0f, 100.0f, c.offset_y, 1.0f};
        const f32 x = 230.0f / 320.0f;
        for (s32 row = 0; row < c.count; row++) {
            EXPECT_EQ(pc_touch_choice_at(x, (c.top + 16.0f * row + 8.0f) / 240.0f), row);
            EXPECT_EQ(pc_touch_choice_at(182.0f / 320.0f, (c.top + 16.0f * row + 2.0f) / 240.0f), row) << "its start";
        }
        EXPECT_EQ(pc_touch_choice_at(x, (c.top - 8.0f) / 240.0f), -1) << "above";
        EXPECT_EQ(pc_touch_choice_at(x, (c.top + 16.0f * c.count + 8.0f) / 240.0f), -1) << "below";
        EXPECT_EQ(pc_touch_choice_at(140.0f / 320.0f, (c.top + 8.0f) / 240.0f), -1) << "left of it";
    }
}

TEST_F(FullTouch, FingerThresholds) {
    // A window of powers of two keeps fractions and pixels exact.
    g_pc_window_w = 1024;
    g_pc_window_h = 512;
    const f32 S = 512.0f;
    struct Case {
        const char* name;
        f32 dx;    // movement in S
        u32 ms;    // time held
        bool tap;  // a tap is resolved at the next frame
    } cases[] = {
        {"0.035 S is not moved", 0.035f, 100, true},
        {"0.0351 S is moved", 0.0351f, 100, false},
        {"300 ms is a tap", 0.0f, 300, true},
        {"301 ms is not", 0.0f, 301, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc_touch_full_reset();
        frame();  // the scene is seen once
        const f32 y0 = 300.0f;
        ASSERT_EQ(pc_touch_full_finger_down(1, 0.0f, y0 / 512.0f), 1);
        EXPECT_EQ(pc_touch_full_fingers()[0].role, 3);
        pc_touch_full_finger_move(1, c.dx * S / 1024.0f, y0 / 512.0f);
        EXPECT_EQ(pc_touch_full_fingers()[0].moved, c.dx > 0.035f);
        s_now += c.ms;
        ASSERT_EQ(pc_touch_full_finger_up(1), 1);
        frame();
        EXPECT_EQ(pc_touch_go()->mode == 1, c.tap);
    }
    // Unknown fingers are ignored.
    EXPECT_EQ(pc_touch_full_finger_up(77), 0);
}

TEST_F(FullTouch, HoldOnPlayerHoldsAAndWorldHoldSteers) {
    const f32 x = 320.0f / 640.0f, y = (240.0f - 20.0f) / 480.0f;
    ASSERT_EQ(pc_touch_full_finger_down(1, x, y), 1);
    EXPECT_EQ(pc_touch_full_fingers()[0].on_player, 1);
    s_now += 279;
    frame();
    EXPECT_EQ(read().buttons & kA, 0);
    s_now += 1;
    frame();
    EXPECT_EQ(read().buttons & kA, kA);
    pc_touch_full_finger_up(1);
    EXPECT_EQ(read().buttons & kA, 0);
    // A press and hold on the ground far away steers towards it, dashing.
    ASSERT_EQ(pc_touch_full_finger_down(2, px_of(500.0f) / 640.0f, 240.0f / 480.0f), 1);
    s_now += 280;
    frame();
    const Read r = read();
    EXPECT_EQ(r.x, -72);  // +x is the stick's left with the camera yaw 0
    EXPECT_EQ(r.buttons & 0x0020, 0x0020);
}

TEST_F(FullTouch, TitleDemoPressesStartAndElevenFingersAreSwallowed) {
    T.title = true;
    EXPECT_EQ(pc_touch_full_finger_down(1, 0.5f, 0.5f), 1);
    EXPECT_EQ(stream(4), (std::vector<u16>{kStart, kStart, kStart, 0}));
    T.title = false;
    for (s32 i = 0; i < 11; i++) EXPECT_EQ(pc_touch_full_finger_down(10 + i, 0.5f, 0.6f), 1);
    s32 used = 0;
    for (s32 i = 0; i < PC_FULL_FINGERS; i++) used += pc_touch_full_fingers()[i].in_use;
    EXPECT_EQ(used, 10);
    // Only the last world finger keeps the world role.
    s32 world = 0;
    for (s32 i = 0; i < PC_FULL_FINGERS; i++) world += pc_touch_full_fingers()[i].role == 3;
    EXPECT_EQ(world, 1);
}

TEST_F(FullTouch, WalkMagnitudesAndGiveUp) {
    EXPECT_FLOAT_EQ(pc_touch_walk_magnitude(2.0f), 14.0f);
    EXPECT_FLOAT_EQ(pc_touch_walk_magnitude(100.0f), 61.0f);
    EXPECT_FLOAT_EQ(pc_touch_walk_magnitude(160.0f), 61.0f);
    EXPECT_FLOAT_EQ(pc_touch_walk_magnitude(170.0f), 72.0f);
    EXPECT_NEAR(pc_touch_walk_magnitude(10.0f), 37.54f, 0.01f);
    // A walk of 300 frames gives up; a walker that never moves stops after 11.
    pc_touch_go_to(1, 0, nullptr, 320.0f, 100.0f, 6.0f, 6.0f);
    PCTouchPlayerState p = T.player;
    for (s32 i = 0; i < 11; i++) {
        pc_touch_go_step(fake_play(), &p);
        EXPECT_EQ(pc_touch_go()->mode, 1) << i;
        pc_frame_counter++;
    }
    pc_touch_go_step(fake_play(), &p);
    EXPECT_EQ(pc_touch_go()->mode, 0);
    pc_touch_go_to(1, 0, nullptr, 320.0f, 100.0f, 6.0f, 6.0f);
    for (s32 i = 0; i <= 300; i++) {
        p.x += (i % 2) ? 1.0f : -1.0f;  // moving, never arriving
        pc_touch_go_step(fake_play(), &p);
        EXPECT_EQ(pc_touch_go()->mode, 1) << i;
        pc_frame_counter++;
    }
    pc_touch_go_step(fake_play(), &p);
    EXPECT_EQ(pc_touch_go()->mode, 0);
}

TEST_F(FullTouch, SideWalkPressesWithin16AndDetoursAlternate) {
    const struct {
        f32 off;
        bool press;
    } cases[] = {{16.0f, true}, {16.1f, false}};
    for (const auto& c : cases) {
        pc_touch_full_reset();
        T.face_calls = 0;
        PCTouchGoPlan* go = pc_touch_go();
        pc_touch_add_side(0, 0x8000, 300.0f, 300.0f, 36.0f);
        pc_touch_add_side(0x4000, 0x7FFF, 300.0f, 300.0f, 36.0f);
        go->side_index = 0;
        pc_touch_go_to(3, kA, nullptr, go->side_x[0], go->side_z[0], 20.0f, 60.0f);
        go->object_x = 300.0f;
        go->object_z = 300.0f;
        PCTouchPlayerState p = T.player;
        p.x = go->side_x[0];
        p.z = go->side_z[0] + c.off;
        pc_touch_go_step(fake_play(), &p);
        EXPECT_EQ(pc_touch_face_pending(), c.press) << c.off;
        EXPECT_EQ(go->retry, c.press ? 40 : 1) << c.off;
    }
    // Stuck in a talk walk: quarter-turn detours, alternating, at most five.
    pc_touch_full_reset();
    T.npcs.push_back({&T, 320.0f, 0.0f, 100.0f, 55.0f, 0xE001});
    pc_touch_talk_to(&T.npcs[0]);
    PCTouchPlayerState p = T.player;
    s32 detours = 0, last_dir = 0;
    for (s32 i = 0; i < 200 && pc_touch_go()->mode == 2; i++) {
        pc_touch_go_step(fake_play(), &p);
        if (pc_touch_go()->detours != detours) {
            detours = pc_touch_go()->detours;
            EXPECT_NE(pc_touch_go()->detour_dir, last_dir);
            last_dir = pc_touch_go()->detour_dir;
        }
        pc_frame_counter++;
    }
    EXPECT_EQ(detours, 5);
    EXPECT_EQ(pc_touch_go()->mode, 0);
}

TEST_F(FullTouch, ToolCycle) {
    T.pockets[3] = 0x2200;  // axe
    T.pockets[7] = 0x2210;  // net
    T.pockets[5] = 0x2220;
    T.cond[5] = 1;          // a wrapped rod is never offered
    EXPECT_EQ(pc_touch_tool_neighbour(1), 3);
    EXPECT_EQ(pc_touch_tool_neighbour(-1), 7);
    pc_touch_tool_take(3, 1);
    EXPECT_EQ(T.equip, 0x2200);
    EXPECT_EQ(T.pockets[3], 0);
    EXPECT_EQ(pc_touch_tool_pos(), 7);
    EXPECT_EQ(pc_touch_tool_neighbour(1), 7);
    EXPECT_EQ(pc_touch_tool_neighbour(-1), -1);  // put away into the free pocket
    pc_touch_tool_take(7, 1);
    EXPECT_EQ(T.pockets[7], 0x2200);
    EXPECT_EQ(pc_touch_tool_neighbour(-1), 7);  // back to the pocket that took the axe
    // Every pocket full: putting away is never offered.
    for (s32 i = 0; i < 15; i++)
        if (T.pockets[i] == 0) T.pockets[i] = 0x3000;
    EXPECT_NE(pc_touch_tool_neighbour(-1), -1);
    EXPECT_NE(pc_touch_tool_neighbour(1), -1);
    // A flower in hand: nothing is offered.
    T.equip = 0x225D;
    EXPECT_EQ(pc_touch_tool_neighbour(1), -2);
    EXPECT_EQ(pc_touch_tool_neighbour(-1), -2);
    s32 gold = 0;
    EXPECT_EQ(pc_touch_tool_glyph(0, &gold), 0);
    EXPECT_EQ(pc_touch_tool_glyph(0x2230, &gold), 3);
    EXPECT_EQ(pc_touch_tool_glyph(0x3000, &gold), 11);
    pc_touch_tool_glyph(0x223A, &gold);
    EXPECT_EQ(gold, 1);
}

TEST_F(FullTouch, StripSwipesAndTaps) {
    T.pockets[3] = 0x2200;
    T.pockets[7] = 0x2210;
    PCTouchHudIcon icons[PC_HUD_CAPACITY];
    const s32 n = pc_touch_full_hud(icons, PC_HUD_CAPACITY);
    const PCTouchHudIcon* held = nullptr;
    for (s32 i = 0; i < n; i++)
        if (icons[i].kind == 7) held = &icons[i];
    ASSERT_NE(held, nullptr);
    const struct {
        f32 dx;
        u16 expect;
    } cases[] = {{-0.05f, 0}, {-0.051f, 0x2200}, {0.051f, 0x2210}};
    for (const auto& c : cases) {
        T.equip = 0;
        T.pockets[3] = 0x2200;
        T.pockets[7] = 0x2210;
        pc_touch_tool_reset();
        ASSERT_EQ(pc_touch_full_finger_down(4, held->x, held->y), 1);
        EXPECT_EQ(pc_touch_full_fingers()[0].role, 2);
        pc_touch_full_finger_move(4, held->x + c.dx * 480.0f / 640.0f, held->y);
        pc_touch_full_finger_up(4);
        frame();
        EXPECT_EQ(T.equip, c.expect) << c.dx;
    }
}

TEST_F(FullTouch, HudIconsAndCamera) {
    PCTouchHudIcon icons[PC_HUD_CAPACITY];
    s32 n = pc_touch_full_hud(icons, PC_HUD_CAPACITY);
    ASSERT_GE(n, 6);
    EXPECT_EQ(icons[0].kind, 0);
    EXPECT_EQ(icons[3].kind, 3);
    // Within 1.3 radii it hits; beyond it does not.
    const f32 R = icons[1].radius * 480.0f;
    s32 param = 0;
    EXPECT_EQ(pc_touch_icon_at(&param, icons[1].x * 640.0f, icons[1].y * 480.0f + 1.29f * R), 1);
    EXPECT_EQ(pc_touch_icon_at(&param, icons[1].x * 640.0f, icons[1].y * 480.0f + 1.31f * R), PC_HUD_NONE);
    // Between save and pad (overlapping hit circles) the first built wins.
    EXPECT_EQ(pc_touch_icon_at(&param, 0.26f * 480.0f, icons[1].y * 480.0f), 1);
    // While talking (66) or going through a door no HUD is shown.
    T.player.main_index = 66;
    EXPECT_EQ(pc_touch_full_hud(icons, PC_HUD_CAPACITY), 0);
    T.player.main_index = 17;
    EXPECT_EQ(pc_touch_hud_mode(fake_play()), 0);
    T.player.main_index = 7;
    // The bag presses START when the player is free.
    pc_touch_icon_tapped(3, 0);
    EXPECT_EQ(read().buttons, kStart);
    // The pad icon: wanted, only the lit pad icon remains at the top centre.
    pc_touch_icon_tapped(2, 0);
    n = pc_touch_full_hud(icons, PC_HUD_CAPACITY);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(icons[0].kind, 2);
    EXPECT_EQ(icons[0].lit, 1);
    EXPECT_FLOAT_EQ(icons[0].x, 0.5f);
    pc_touch_icon_tapped(2, 0);
    // Exit icon combo: Z, R and L for 20 frames.
    pc_touch_icon_tapped(18, 0);
    const std::vector<u16> s = stream(21);
    EXPECT_EQ(s[19] & 0x0070, 0x0070);
    EXPECT_EQ(s[20] & 0x0070, 0);
}

TEST_F(FullTouch, ZoomLevelTwoQueuesTwoPushes) {
    static s32 level = 2;
    PCTouchWorld w = kFake;
    w.room_camera_level = [](Game_play*, s32) { return level; };
    pc_touch_world_set(&w);
    pc_touch_icon_tapped(16, 0);
    std::vector<s8> ys;
    for (s32 i = 0; i < 14; i++) {
        frame();
        ys.push_back(read().cy);
        pc_frame_counter++;
    }
    EXPECT_EQ(ys, (std::vector<s8>{60, 60, 60, 0, 0, 0, 60, 60, 60, 0, 0, 0, 0, 0}));
    level = 0;
    pc_touch_icon_tapped(16, 0);
    frame();
    EXPECT_EQ(read().cy, -60);
}

// Room arranging's icons come from the room layer; a list filling the whole
// capacity stands in for it here so that the last icons can be hit.
bool s_room_armed = false;

}  // namespace

extern "C" {
bool __real__Z16pc_touch_room_onv(void);
bool __wrap__Z16pc_touch_room_onv(void) { return s_room_armed || __real__Z16pc_touch_room_onv(); }
s32 __real__Z17pc_touch_room_hudP14PCTouchHudIconii(PCTouchHudIcon*, s32, s32);
s32 __wrap__Z17pc_touch_room_hudP14PCTouchHudIconii(PCTouchHudIcon* icons, s32 count, s32 capacity) {
    if (!s_room_armed) return __real__Z17pc_touch_room_hudP14PCTouchHudIconii(icons, count, capacity);
    // An 8 x 8 grid of small icons, the last ones far down the window.
    for (s32 i = 0; i < 64; i++)
        count = pc_touch_add_icon(icons, count, capacity, i == 63 ? 13 : 10, 40.0f + 70.0f * (i % 8),
                                  40.0f + 55.0f * (i / 8), 10.0f);
    return count;
}
}

namespace {

TEST_F(FullTouch, EveryIconTheHudHoldsIsTappable) {
    s_room_armed = true;
    PCTouchHudIcon icons[PC_HUD_CAPACITY];
    ASSERT_EQ(pc_touch_full_hud(icons, PC_HUD_CAPACITY), 64);
    s32 param = 0;
    EXPECT_EQ(pc_touch_icon_at(&param, 40.0f + 70.0f * 7, 40.0f + 55.0f * 7), 13);
    EXPECT_EQ(pc_touch_icon_at(&param, 40.0f + 70.0f * 0, 40.0f + 55.0f * 6), 10);
    s_room_armed = false;
}

}  // namespace

namespace {

// The real world table: the letter board counts as being read in its modes
// 1 and 4 only (the HUD then offers just the close icon).
TEST(FullTouchWorld, LetterBoardIsReadInModesOneAndFour) {
    static Game_play play;
    static Submenu_Overlay overlay;
    play = Game_play{};
    overlay = Submenu_Overlay{};
    const PCTouchWorld* w = pc_touch_world_real();
    EXPECT_FALSE(w->board_reading(nullptr));
    EXPECT_FALSE(w->board_reading(&play)) << "no overlay";
    play.submenu.overlay = &overlay;
    const struct {
        s32 kind, mode;
        bool reading;
    } cases[] = {{mSM_OVL_BOARD, 0, false}, {mSM_OVL_BOARD, 1, true}, {mSM_OVL_BOARD, 2, false},
                 {mSM_OVL_BOARD, 4, true},  {mSM_OVL_BOARD, 5, false}, {mSM_OVL_INVENTORY, 1, false}};
    for (const auto& c : cases) {
        play.submenu.current_menu_kind = c.kind;
        overlay.menu_info[mSM_OVL_BOARD].param1 = c.mode;
        EXPECT_EQ(w->board_reading(&play), c.reading) << "kind " << c.kind << " mode " << c.mode;
    }
}

}  // namespace
