// The minimap's placement, hit test, town bounds, tile choice, tile colours
// and the town hash.
#include "pc_minimap_hooks.h"
#include "pc_gx_vertex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(Minimap, LayoutByWindowSizeAndPad) {
    struct Case {
        s32 w, h, small;
        f32 t, x, y;
    } cases[] = {
        {1920, 1080, 0, 38, 27, 825},
        {1920, 1080, 1, 32, 21, 866},
        {300, 200, 0, 8, 5, 147},
        {1280, 720, 0, 25, 18, 552},
        {720, 1280, 0, 25, 18, 1112},
    };
    for (const Case& c : cases) {
        PCMinimapLayout l;
        pc_minimap_layout(c.w, c.h, c.small, &l);
        EXPECT_EQ(l.t, c.t) << c.w << "x" << c.h << " small " << c.small;
        EXPECT_EQ(l.x, c.x) << c.w << "x" << c.h << " small " << c.small;
        EXPECT_EQ(l.y, c.y) << c.w << "x" << c.h << " small " << c.small;
        EXPECT_EQ(pc_minimap_width(&l), 5 * c.t);
        EXPECT_EQ(pc_minimap_height(&l), 6 * c.t);
    }
}

TEST(Minimap, HitTakesSlackOnEverySide) {
    const PCMinimapLayout l{27, 825, 38};  // 190 x 228
    const f32 s = l.t / 4;
    struct Case {
        f32 x, y;
        bool hit;
    } cases[] = {
        {27 - s, 900, true},         {27 - s - 0.01f, 900, false}, {217 + s - 0.01f, 900, true},
        {217 + s, 900, false},       {100, 825 - s, true},         {100, 825 - s - 0.01f, false},
        {100, 1053 + s - 0.01f, true}, {100, 1053 + s, false},     {100, 900, true},
    };
    for (const Case& c : cases) EXPECT_EQ(pc_minimap_hit(&l, c.x, c.y, s), c.hit) << c.x << ", " << c.y;
    EXPECT_FALSE(pc_minimap_hit(&l, 27 - 1, 900, 0));
}

TEST(Minimap, InTownIsTheFiveBySixAcres) {
    struct Case {
        f32 x, z;
        bool in;
    } cases[] = {
        {640, 640, true},    {639.9f, 640, false}, {3839.9f, 4479.9f, true}, {3840, 1000, false},
        {1000, 4480, false}, {1000, 639, false},   {2000, 2000, true},
    };
    for (const Case& c : cases) EXPECT_EQ(pc_minimap_in_town(c.x, c.z), c.in) << c.x << ", " << c.z;
}

TEST(Minimap, WorldToScreenClampsToTheMapEdges) {
    const PCMinimapLayout l{10, 20, 30};
    struct Case {
        f32 wx, wz, sx, sz;
    } cases[] = {
        {640, 640, 10, 20},  {960, 1280, 25, 50},  {0, 0, 10, 20},
        {9999, 9999, 160, 200}, {3840, 4480, 160, 200},
    };
    for (const Case& c : cases) {
        f32 x = -1, y = -1;
        pc_minimap_world_to_screen(&l, &x, &y, c.wx, c.wz);
        EXPECT_FLOAT_EQ(x, c.sx) << c.wx;
        EXPECT_FLOAT_EQ(y, c.sz) << c.wz;
    }
}

TEST(Minimap, Rgb5a3BothForms) {
    struct Case {
        u16 v;
        u8 r, g, b, a;
    } cases[] = {
        {0xFFFF, 255, 255, 255, 255}, {0x0000, 0, 0, 0, 0},     {0x7F00, 255, 0, 0, 255},
        {0xC3B0, 131, 238, 131, 255}, {0x3A5C, 170, 85, 204, 109}, {0x8421, 8, 8, 8, 255},
    };
    for (const Case& c : cases) {
        u8 out[4] = {1, 1, 1, 1};
        pc_minimap_rgb5a3(c.v, out);
        EXPECT_EQ(out[0], c.r) << std::hex << c.v;
        EXPECT_EQ(out[1], c.g) << std::hex << c.v;
        EXPECT_EQ(out[2], c.b) << std::hex << c.v;
        EXPECT_EQ(out[3], c.a) << std::hex << c.v;
    }
}

// A town grid (7 x 10) with the given types on its 5 x 6 acres, row by row.
std::vector<u8> grid(const std::vector<u8>& acres) {
    std::vector<u8> g(70, 0);
    for (size_t i = 0; i < acres.size() && i < 30; i++) g[(i / 5 + 1) * 7 + i % 5 + 1] = acres[i];
    return g;
}

TEST(Minimap, PickTilesByTypeBridgeAndGaps) {
    std::vector<u8> acres(30, 20);
    acres[0] = 13;   // bridgeable river: tile 3, warm palette
    acres[1] = 40;   // bridged: 47 -> tile 32
    acres[2] = 64;   // bridged: 82 -> tile 57, warm palette
    acres[3] = 120;  // beyond the table: as 39
    acres[4] = 107;
    struct Case {
        s32 built, bx, bz;
        u8 t0, p0, t1, t2, p2;
    } cases[] = {
        {0, 1, 1, 3, 1, 26, 46, 1},  // no bridge
        {1, 1, 1, 60, 1, 26, 46, 1}, // on acre 0: 13 -> 86
        {1, 2, 1, 3, 1, 32, 46, 1},  // on acre 1: 40 -> 47
        {1, 3, 1, 3, 1, 26, 57, 1},  // on acre 2: 64 -> 82
        {1, 2, 2, 3, 1, 26, 46, 1},  // another row: nothing bridged
    };
    const std::vector<u8> g = grid(acres);
    for (const Case& c : cases) {
        u8 tiles[30], pals[30];
        pc_minimap_pick_tiles(g.data(), c.built, c.bx, c.bz, tiles, pals);
        EXPECT_EQ(tiles[0], c.t0) << c.built << " " << c.bx << "," << c.bz;
        EXPECT_EQ(pals[0], c.p0);
        EXPECT_EQ(tiles[1], c.t1) << c.built << " " << c.bx << "," << c.bz;
        EXPECT_EQ(tiles[2], c.t2) << c.built << " " << c.bx << "," << c.bz;
        EXPECT_EQ(pals[2], c.p2);
        EXPECT_EQ(tiles[3], 0);
        EXPECT_EQ(pals[3], 0);
        EXPECT_EQ(tiles[4], 65);
        EXPECT_EQ(tiles[5], 10);
    }
}

TEST(Minimap, PickTilesSkipsAcresOffTheMapAndFillsTheRest) {
    // Three types off the map (0-10, 61, 62) close up; the last three
    // entries take type 39's tile.
    std::vector<u8> acres(30, 84);  // tile 58
    acres[0] = 5;
    acres[7] = 61;
    acres[29] = 62;
    acres[1] = 10;
    acres[2] = 11;  // first on the map: tile 1, warm
    acres[3] = 100;
    u8 tiles[30], pals[30];
    const std::vector<u8> g = grid(acres);
    pc_minimap_pick_tiles(g.data(), 0, 0, 0, tiles, pals);
    EXPECT_EQ(tiles[0], 1);
    EXPECT_EQ(pals[0], 1);
    EXPECT_EQ(tiles[1], 68);
    EXPECT_EQ(pals[1], 1);
    for (int i = 2; i < 26; i++) EXPECT_EQ(tiles[i], 58) << i;
    for (int i = 26; i < 30; i++) {
        EXPECT_EQ(tiles[i], 0) << i;
        EXPECT_EQ(pals[i], 0) << i;
    }
    // Outside the 5 x 6 acres nothing is read.
    std::vector<u8> g2(70, 84);
    g2[0] = g2[6] = g2[7] = 11;
    pc_minimap_pick_tiles(g2.data(), 0, 0, 0, tiles, pals);
    for (int i = 0; i < 30; i++) EXPECT_EQ(tiles[i], 58) << i;
}

TEST(Minimap, TypeTableSpotChecks) {
    struct Case {
        u8 type, tile, pal;
    } cases[] = {
        {11, 1, 1},   {14, 4, 1},  {15, 5, 0},  {33, 23, 0}, {34, 19, 0}, {35, 22, 0}, {36, 23, 0}, {37, 24, 0},
        {38, 25, 0},  {39, 0, 0},  {41, 27, 0}, {42, 27, 0}, {43, 28, 0}, {48, 33, 0}, {49, 33, 0}, {50, 34, 0},
        {60, 44, 0},  {63, 45, 1}, {68, 50, 1}, {69, 51, 0}, {70, 52, 0}, {71, 52, 0}, {72, 53, 0}, {75, 56, 0},
        {76, 0, 0},   {77, 26, 0}, {78, 5, 0},  {81, 5, 0},  {82, 57, 1}, {83, 46, 1}, {86, 60, 1}, {87, 61, 0},
        {93, 67, 0},  {99, 67, 0}, {104, 68, 1}, {105, 61, 0}, {106, 64, 0},
    };
    for (const Case& c : cases) {
        u8 tiles[30], pals[30];
        std::vector<u8> acres(30, c.type);
        const std::vector<u8> g = grid(acres);
        pc_minimap_pick_tiles(g.data(), 0, 0, 0, tiles, pals);
        EXPECT_EQ(tiles[0], c.tile) << int(c.type);
        EXPECT_EQ(pals[0], c.pal) << int(c.type);
    }
}

TEST(Minimap, HashIsNeverZeroAndSeesEveryAcre) {
    u8 tiles[30] = {}, pals[30] = {};
    const u32 base = pc_minimap_tiles_hash(tiles, pals);
    EXPECT_EQ(base & 1u, 1u);
    for (int i = 0; i < 30; i++) {
        tiles[i] = 5;
        EXPECT_NE(pc_minimap_tiles_hash(tiles, pals), base) << i;
        tiles[i] = 0;
        pals[i] = 1;
        EXPECT_NE(pc_minimap_tiles_hash(tiles, pals), base) << i;
        pals[i] = 0;
    }
    // Palette and tile are told apart: (palette 1, tile 0) is not tile 128.
    u8 t2[30] = {}, p2[30] = {};
    t2[0] = 1;
    EXPECT_NE(pc_minimap_tiles_hash(t2, p2), pc_minimap_tiles_hash(tiles, pals));
}

TEST(Minimap, DecodeTileWalksTheTiledOrder) {
    u8 tile[512] = {};
    // Tile row 1, tile column 2, pixel row 3, pair 1: pixels (18, 11) and
    // (19, 11).
    tile[((1 * 4 + 2) * 8 + 3) * 4 + 1] = 0x7D;
    // The last byte: pixels (30, 31) and (31, 31).
    tile[511] = 0xD1;
    std::vector<u8> out(40 * 40 * 4, 0xEE);
    const s32 stride = 40 * 4;
    pc_minimap_decode_tile(tile, 1, out.data(), stride);
    auto px = [&](int x, int y) { return &out[y * stride + x * 4]; };
    u8 c7[4], cd[4], c1[4], c0[4];
    pc_minimap_rgb5a3(0xB195, c7);  // palette 1, index 7
    pc_minimap_rgb5a3(0xDAFF, cd);  // palette 1, index 13
    pc_minimap_rgb5a3(0xC3B0, c1);
    pc_minimap_rgb5a3(0x0000, c0);
    EXPECT_EQ(0, memcmp(px(18, 11), c7, 4));
    EXPECT_EQ(0, memcmp(px(19, 11), cd, 4));
    EXPECT_EQ(0, memcmp(px(30, 31), cd, 4));
    EXPECT_EQ(0, memcmp(px(31, 31), c1, 4));
    EXPECT_EQ(0, memcmp(px(17, 11), c0, 4));
    EXPECT_EQ(0, memcmp(px(18, 10), c0, 4));
    // Nothing past the 32 x 32 pixels is written.
    EXPECT_EQ(px(32, 0)[0], 0xEE);
    EXPECT_EQ(px(0, 32)[0], 0xEE);
    // Palette 0 at index 13 is white.
    pc_minimap_decode_tile(tile, 0, out.data(), stride);
    EXPECT_EQ(px(19, 11)[0], 255);
    EXPECT_EQ(px(19, 11)[3], 255);
}

TEST(Minimap, BuildDrawsFrameMapGridHousesAndPlayerWithinTheCap) {
    pc_minimap_reset();
    PCMinimapTown town = {};
    town.player_x = 1280;
    town.player_z = 1280;
    town.house_count = 15;
    for (int i = 0; i < 15; i++) town.houses[i][0] = town.houses[i][1] = 1000.0f + i;
    pc_minimap_store_town(&town);
    std::vector<PCGfxUIVertex> v(PC_MINIMAP_MAX_VERTICES);
    const PCMinimapLayout l{27, 825, 38};
    const s32 n = pc_minimap_build(&l, 0.5f, v.data());
    // Frame, background, acres, 9 grid bars, 30 house discs, the arrow and two discs.
    EXPECT_EQ(n, 6 * 12 + 30 * 6 + 3 + 12);
    // The frame is f = 3.04 outside the map, in its colour at half alpha.
    EXPECT_FLOAT_EQ(v[0].position[0], 27 - 0.08f * 38);
    EXPECT_FLOAT_EQ(v[0].position[1], 825 - 0.08f * 38);
    EXPECT_FLOAT_EQ(v[2].position[0], 27 + 190 + 0.08f * 38);
    EXPECT_EQ(v[0].color[0], 58);
    EXPECT_EQ(v[0].color[3], 108);
    // The acres quad samples inside the 160 x 192 tile area.
    EXPECT_FLOAT_EQ(v[12].uv[0], 0.5f / 256);
    EXPECT_FLOAT_EQ(v[14].uv[1], 191.5f / 256);
    // The player's arrow tip points along +z (down the map) at angle 0.
    const PCGfxUIVertex& tip = v[n - 15];
    EXPECT_FLOAT_EQ(tip.position[0], 27 + 38);
    EXPECT_NEAR(tip.position[1], 825 + 38 + 1.9f * 0.16f * 38, 1e-3);
    EXPECT_EQ(tip.color[1], 255);
    // A count beyond the 15 villagers' houses is held to 15.
    town.house_count = 99;
    pc_minimap_store_town(&town);
    EXPECT_EQ(pc_minimap_build(&l, 1.0f, v.data()), n);
    town.house_count = -3;
    pc_minimap_store_town(&town);
    EXPECT_EQ(pc_minimap_build(&l, 1.0f, v.data()), n - 30 * 6);
    pc_minimap_reset();
}

}  // namespace
