// A new town's random layout. The grid holds block types (x + 7 z); the
// finished grid becomes the town's 70 combination words, each with its
// ground level in bits 14-15.
#include "m_random_field.h"
#include "frame/m_common_data.h"
#include "m_field_info.h"
#include "m_field_make.h"
#include "libcq/qrand.h"
#include <cstdio>
#include <cstring>
#include "player_records/m_home_info_types.h"

namespace {

// Stops for loops that only a broken table could keep going: the town keeps
// its last attempt.
constexpr s32 kGenerationCap = 1000;
constexpr s32 kLandformCap = 1000;
constexpr s32 kRiverStartCap = 1000;
constexpr s32 kRiverTraceCap = 1000;
constexpr s32 kRailCap = 100;

u32 draw_count = 0;
u32 last_attempts = 0;

// Each landform starts from this frame. 39 marks an inland block that is still free, the value
// trace_cliff and mRF_JudgeFlatBlock look for; 14 at (3, 2) is a block the cliff and river must go
// round; the 12s in row 1 are the places mRF_SetUniqueRailBlock may use.
constexpr u8 kFrame[mRF_BLOCKS] = {
    5,   0,   0,   0,   0,   0,   8,    //
    9,   12,  12,  11,  12,  12,  10,   //
    2,   39,  39,  14,  39,  39,  4,    //
    2,   39,  39,  39,  39,  39,  4,    //
    2,   39,  39,  39,  39,  39,  4,    //
    2,   39,  39,  39,  39,  39,  4,    //
    2,   39,  39,  39,  39,  39,  4,    //
    101, 101, 101, 101, 101, 101, 101,  //
    83,  83,  83,  102, 98,  99,  102,  //
    83,  83,  83,  103, 103, 103, 103,
};

// A ready-made layout: source is the river's x in rows 0 and 1, mouth its x in row 6, and rows
// fills rows 2-5. Crossings such as 22 and 26 are already in it, so mRF_DecideRiverAlbuminCliff is
// not run on it.
struct Landform {
    u8 source;
    u8 rows[4][7];
    u8 mouth;
};
constexpr Landform kLandforms[10] = {
    {1, {{2, 43, 44, 14, 18, 15, 62}, {61, 15, 22, 15, 16, 18, 62}, {61, 15, 26, 39, 39, 17, 4}, {2, 39, 28, 15, 15, 16, 4}}, 2},
    {1, {{2, 43, 44, 14, 39, 18, 62}, {61, 15, 22, 15, 15, 16, 4}, {2, 39, 40, 18, 15, 15, 62}, {61, 15, 22, 16, 39, 39, 4}}, 2},
    {5, {{61, 19, 39, 14, 46, 45, 4}, {2, 21, 15, 15, 22, 15, 62}, {61, 15, 15, 19, 40, 39, 4}, {2, 39, 39, 21, 22, 15, 62}}, 4},
    {5, {{61, 15, 19, 14, 46, 45, 4}, {2, 39, 21, 15, 26, 18, 62}, {61, 15, 15, 19, 28, 16, 4}, {2, 39, 39, 21, 22, 15, 62}}, 4},
    {4, {{61, 15, 19, 14, 40, 18, 62}, {2, 39, 21, 15, 22, 16, 4}, {61, 15, 19, 46, 45, 39, 4}, {2, 39, 21, 22, 15, 15, 62}}, 3},
    {2, {{61, 19, 40, 14, 18, 15, 62}, {2, 21, 22, 15, 16, 39, 4}, {2, 39, 43, 44, 18, 15, 62}, {61, 15, 15, 22, 16, 39, 4}}, 3},
    {2, {{61, 19, 40, 14, 18, 15, 62}, {2, 21, 22, 15, 16, 39, 4}, {2, 39, 43, 44, 18, 15, 62}, {61, 15, 15, 22, 16, 39, 4}}, 3},
    {4, {{61, 15, 19, 14, 40, 18, 62}, {2, 39, 21, 15, 22, 16, 4}, {61, 15, 19, 46, 45, 39, 4}, {2, 39, 21, 22, 15, 15, 62}}, 3},
    {2, {{2, 39, 40, 14, 18, 15, 62}, {61, 15, 22, 15, 16, 39, 4}, {2, 39, 43, 41, 44, 39, 4}, {61, 15, 15, 15, 22, 15, 62}}, 4},
    {4, {{61, 15, 19, 14, 40, 39, 4}, {2, 39, 21, 15, 22, 15, 62}, {2, 39, 46, 42, 45, 39, 4}, {61, 15, 22, 15, 15, 15, 62}}, 2},
};

// Exit directions of the seven cliff shapes (15-21) and river shapes (40-46).
constexpr s32 kCliffExit[7] = {mRF_DIRECT_EAST,  mRF_DIRECT_NORTH, mRF_DIRECT_NORTH, mRF_DIRECT_EAST,
                               mRF_DIRECT_SOUTH, mRF_DIRECT_SOUTH, mRF_DIRECT_EAST};
constexpr s32 kRiverExit[7] = {mRF_DIRECT_SOUTH, mRF_DIRECT_EAST,  mRF_DIRECT_WEST, mRF_DIRECT_EAST,
                               mRF_DIRECT_SOUTH, mRF_DIRECT_WEST, mRF_DIRECT_SOUTH};

// Rows are the straight rivers 40-42 and columns the cliffs 15-21; 255 means the two cannot cross.
// Cliff 18 with river 41 gives 32. Every other value occurs once, so cliff_shape can also read the
// table backwards and recover the cliff from a crossing.
constexpr u8 kCross[3][7] = {
    {22, 23, 24, 25, 26, 27, 28},
    {29, 30, 31, 32, 33, 255, 255},
    {34, 255, 255, 35, 36, 37, 38},
};

struct List {
    u8 n;
    u8 t[3];
};
// Continuations by exit direction: north, west, south, east.
constexpr List kCliffNext[4] = {{2, {17, 18}}, {0, {}}, {2, {20, 21}}, {3, {15, 16, 19}}};
// Indexed by start row, not by direction: entry r belongs to z = r + 2. Row 2 has no shape leading
// north and row 5 none leading south, so the first step stays within rows 2-5.
constexpr List kCliffStart[4] = {{2, {15, 19}}, {2, {15, 19}}, {3, {15, 16, 19}}, {2, {15, 16}}};
// The first shape of each list runs straight on (42 west, 40 south, 41 east), and
// mRF_DecideBaseRiver relies on that when it crosses a cliff. The north list is empty because no
// river shape leaves north.
constexpr List kRiverNext[4] = {{0, {}}, {2, {42, 46}}, {3, {40, 43, 45}}, {2, {41, 44}}};

bool is_cliff(s32 t) { return t >= 15 && t <= 21; }
bool is_river(s32 t) { return t >= 40 && t <= 46; }
bool is_waterfall(s32 t) {
    return t == 22 || t == 23 || t == 26 || t == 30 || t == 31 || t == 37 || t == 38;
}

// The cliff shape (0-6) a block carries: cliffs, crossings and slopes; -1 for others.
s32 cliff_shape(s32 t) {
    // A cliff block is renumbered when a river crosses it or a slope is put on it. Mapping all
    // three numberings to one shape lets mRF_SetSlopeBlock and mRF_MakeBaseHeightTable treat the
    // cliff line as unbroken.
    if (is_cliff(t)) return t - 15;
    if (t >= 54 && t <= 60) return t - 54;
    for (s32 r = 0; r < 3; r++)
        for (s32 c = 0; c < 7; c++)
            if (kCross[r][c] == t) return c;
    return -1;
}
s32 cliff_exit(s32 t) {
    s32 s = cliff_shape(t);
    return s < 0 ? -1 : kCliffExit[s];
}
s32 river_exit(s32 t) { return is_river(t) ? kRiverExit[t - 40] : -1; }

s32 draw(const List& l) { return l.t[mRF_GetRandom(l.n)]; }

u8 flat_lr[mRF_BLOCKS];
u8 flat_ud[mRF_BLOCKS];
s16 used[mRF_BLOCKS];
u8 used_mark[0x4000];  // by combination number, mirrors the used list

struct Entry {
    s32 bg, fg, type;
};
Entry entry(const u8* table, s32 i) {
    const u8* e = table + i * 6;
    return {pc_host16(e), pc_host16(e + 2), (s8)e[4]};
}

}  // namespace

s32 mRF_GetRandom(s32 n) {
    draw_count++;
    return (s32)(fqrand() * (f32)n);
}
u32 mRF_GetRandomDrawCount(void) { return draw_count; }
u32 mRF_GetLastAttemptCount(void) { return last_attempts; }

s32 mRF_D2ToD1(s32 x, s32 z) { return x + mRF_BLOCKS_X * z; }

void mRF_Direct2BlockNo(s32* x2, s32* z2, s32 x, s32 z, s32 direction) {
    *x2 = x;
    *z2 = z;
    switch (direction) {
        case mRF_DIRECT_NORTH: *z2 = z - 1; break;
        case mRF_DIRECT_WEST: *x2 = x - 1; break;
        case mRF_DIRECT_SOUTH: *z2 = z + 1; break;
        case mRF_DIRECT_EAST: *x2 = x + 1; break;
        default: break;
    }
}

s32 mRF_CheckCorrectBlockNo(s32 x, s32 z, s32 x_min, s32 x_max, s32 z_min, s32 z_max) {
    return x >= x_min && x <= x_max && z >= z_min && z <= z_max;
}

s32 mRF_CheckBlockGroup(s32 t, s32 group) {
    switch (group) {
        case 0: return is_cliff(t);
        case 1: return is_river(t);
        case 2: return t >= 47 && t <= 53;
        case 3: return t >= 54 && t <= 60;
        case 4: return t >= 22 && t <= 38;
        case 5: return t >= 22 && t <= 28;
        case 6: return t >= 29 && t <= 33;
        case 7: return t >= 34 && t <= 38;
        case 8: return mRF_CheckBlockGroup(t, 0) || mRF_CheckBlockGroup(t, 3) || mRF_CheckBlockGroup(t, 4);
        default: return 0;
    }
}

s32 mRF_RiverAlbuminCliff(s32 cliff, s32 river) {
    if (!is_cliff(cliff) || river < 40 || river > 42) return 255;
    return kCross[river - 40][cliff - 15];
}

// ---- cliff ----

static s32 trace_cliff(u8* grid, s32 x, s32 z) {
    // Each round draws a shape that fits the exit of the current block, then looks one step
    // further, to where that new shape would lead. Refusing shapes that would leave rows 2-5 or
    // run into the 14 block keeps the line extendable. A refusal ends the trace with its pieces
    // left behind, and last_check_cliff then turns the attempt down.
    for (s32 guard = 0; guard < mRF_BLOCKS; guard++) {
        s32 t = grid[mRF_D2ToD1(x, z)];
        s32 n = draw(kCliffNext[cliff_exit(t)]);
        s32 nx, nz, ax, az;
        mRF_Direct2BlockNo(&nx, &nz, x, z, cliff_exit(t));
        mRF_Direct2BlockNo(&ax, &az, nx, nz, cliff_exit(n));
        if (!mRF_CheckCorrectBlockNo(nx, nz, 1, 5, 2, 5) || !mRF_CheckCorrectBlockNo(ax, az, 1, 6, 2, 5)) return 0;
        if (grid[mRF_D2ToD1(ax, az)] == 14 || grid[mRF_D2ToD1(nx, nz)] != 39) return 0;
        grid[mRF_D2ToD1(nx, nz)] = (u8)n;
        if (nx == 5) return 1;
        x = nx;
        z = nz;
    }
    return 0;
}

// Ties the cliff to the right border with a 62 block. If the shape in column 5 does not leave
// east, the one continuation that does is added first: 19 at (5, 3) leads south, so 21 goes to (5,
// 4) and 62 to (6, 4). Without a cliff in column 5 nothing changes, and the check that follows
// fails.
static void set_end_cliff(u8* grid) {
    for (s32 z = 5; z >= 0; z--) {
        s32 t = grid[mRF_D2ToD1(5, z)];
        if (!is_cliff(t)) continue;
        s32 exit = cliff_exit(t);
        if (exit == mRF_DIRECT_EAST) {
            grid[mRF_D2ToD1(6, z)] = 62;
            return;
        }
        const List& l = kCliffNext[exit];
        for (s32 i = 0; i < l.n; i++) {
            if (cliff_exit(l.t[i]) != mRF_DIRECT_EAST) continue;
            s32 x2, z2;
            mRF_Direct2BlockNo(&x2, &z2, 5, z, exit);
            grid[mRF_D2ToD1(x2, z2)] = l.t[i];
            grid[mRF_D2ToD1(6, z2)] = 62;
            return;
        }
        return;
    }
}

static s32 last_check_cliff(const u8* grid, s32 z0) {
    s32 x = 1, z = z0;
    for (s32 guard = 0; guard < mRF_BLOCKS; guard++) {
        if (!mRF_CheckCorrectBlockNo(x, z, 0, 6, 0, 9) || !is_cliff(grid[mRF_D2ToD1(x, z)])) break;
        mRF_Direct2BlockNo(&x, &z, x, z, cliff_exit(grid[mRF_D2ToD1(x, z)]));
    }
    // The walk must end past column 5 and in a different row from the one it began in, so a cliff
    // that comes back to its starting row is refused.
    return x > 5 && z != z0;
}

s32 mRF_DecideBaseCliff(u8* grid) {
    s32 r = mRF_GetRandom(4);
    s32 z = r + 2;
    grid[mRF_D2ToD1(1, z)] = (u8)draw(kCliffStart[r]);
    grid[mRF_D2ToD1(0, z)] = 61;
    trace_cliff(grid, 1, z);
    set_end_cliff(grid);
    return last_check_cliff(grid, z);
}

// ---- river ----

static s32 center_cross_count(const u8* river) {
    s32 n = 0;
    for (s32 z = 2; z <= 5; z++) n += is_river(river[mRF_D2ToD1(3, z)]);
    return n;
}

s32 mRF_DecideBaseRiver(u8* river, const u8* cliff) {
    // x = 3 is left out because the 14 block sits at (3, 2). The first shapes are those that
    // continue a southward river, since it enters from row 1.
    static const u8 kSource[4] = {1, 2, 4, 5};
    static const u8 kFirst[3] = {40, 43, 45};
    s32 s = -1;
    for (s32 tries = 0;; tries++) {
        if (tries >= kRiverStartCap) {
            std::fprintf(stderr, "[PC] town generation: no river source after %d tries\n", tries);
            return 0;
        }
        s32 sx = kSource[mRF_GetRandom(4)];
        s32 e = kFirst[mRF_GetRandom(3)];
        s32 ax, az;
        mRF_Direct2BlockNo(&ax, &az, sx, 2, river_exit(e));
        const s32 pos = mRF_D2ToD1(sx, 2);
        if (!mRF_CheckCorrectBlockNo(sx, 2, 1, 5, 1, 6) || river[pos] == 14) continue;
        if (is_cliff(cliff[pos])) {
            if (mRF_RiverAlbuminCliff(cliff[pos], 40) == 255) return 0;
            if (river[mRF_D2ToD1(sx, 3)] == 14) continue;
            river[pos] = 40;
        } else {
            if (river[mRF_D2ToD1(ax, az)] == 14) continue;
            river[pos] = (u8)e;
        }
        s = sx;
        break;
    }
    river[mRF_D2ToD1(s, 0)] = 1;
    river[mRF_D2ToD1(s, 1)] = 13;

    s32 x = s, z = 2;
    bool done = false;
    for (s32 tries = 0; !done; tries++) {
        if (tries >= kRiverTraceCap) {
            std::fprintf(stderr, "[PC] town generation: river trace stopped after %d draws\n", tries);
            return 0;
        }
        const s32 t = river[mRF_D2ToD1(x, z)];
        const List& l = kRiverNext[river_exit(t)];
        s32 n = draw(l);
        s32 nx, nz, ax, az;
        mRF_Direct2BlockNo(&nx, &nz, x, z, river_exit(t));
        // Row 6 is the mouth, so the last piece is always straight and leads on to row 7, where
        // the trace ends.
        if (nz == 6) n = 40;
        mRF_Direct2BlockNo(&ax, &az, nx, nz, river_exit(n));
        if (!mRF_CheckCorrectBlockNo(nx, nz, 1, 5, 1, 6)) return 0;
        if (!mRF_CheckCorrectBlockNo(ax, az, 1, 5, 1, 7) || river[mRF_D2ToD1(ax, az)] == 14) continue;
        const s32 npos = mRF_D2ToD1(nx, nz);
        if (is_cliff(cliff[npos])) {
            // l.t[0] is the straight shape for this direction, and kCross has rows for straight
            // rivers only. Where the table says 255 the whole landform is given up: a river
            // running east cannot cross cliff 20, for instance.
            if (mRF_RiverAlbuminCliff(cliff[npos], l.t[0]) == 255) return 0;
            river[npos] = l.t[0];
        } else {
            river[npos] = (u8)n;
        }
        if (az == 7) {
            // A river reaching the sea counts only if it passes through column 3 somewhere in rows
            // 2-5 and its mouth is in column 2, 3 or 4. Column 5 has to stay plain coast, because
            // mRF_SetNeedleworkAndWharfBlock gives up when (5, 6) is not 63.
            if (center_cross_count(river) == 0 || nx == 1 || nx == 5) return 0;
            done = true;
        }
        x = nx;
        z = nz;
    }
    // The river must run from its source down to the sea.
    x = s;
    z = 2;
    for (s32 guard = 0; guard < mRF_BLOCKS; guard++) {
        if (!mRF_CheckCorrectBlockNo(x, z, 0, 6, 0, 9) || !is_river(river[mRF_D2ToD1(x, z)])) break;
        mRF_Direct2BlockNo(&x, &z, x, z, river_exit(river[mRF_D2ToD1(x, z)]));
    }
    return z > 6;
}

void mRF_DecideRiverAlbuminCliff(u8* cliff, const u8* river) {
    // 56 is the first eight rows, so rows 8 and 9 keep their frame values. Where a river meets a
    // cliff, the crossing type replaces both: cliff 19 with river 40 becomes 26.
    for (s32 i = 0; i < 56; i++) {
        const s32 c = cliff[i], r = river[i];
        if (is_cliff(c) && is_river(r) && mRF_RiverAlbuminCliff(c, r) != 255) cliff[i] = (u8)mRF_RiverAlbuminCliff(c, r);
        else if (is_river(r) || r == 1 || r == 13) cliff[i] = (u8)r;
    }
}

// ---- landform ----

void mRF_MakeBaseLandformStep2(u8* grid, u8* river) {
    for (s32 tries = 0;; tries++) {
        std::memcpy(grid, kFrame, mRF_BLOCKS);
        std::memcpy(river, kFrame, mRF_BLOCKS);
        if (mRF_DecideBaseCliff(grid)) {
            std::memcpy(river, grid, mRF_BLOCKS);
            if (mRF_DecideBaseRiver(river, grid)) break;
        }
        if (tries + 1 >= kLandformCap) {
            std::fprintf(stderr, "[PC] town generation: landform kept after %d tries\n", tries + 1);
            break;
        }
    }
    mRF_DecideRiverAlbuminCliff(grid, river);
}

void mRF_MakeBaseLandformStep3(u8* grid, u8* river, s32 landform) {
    const Landform& l = kLandforms[landform < 0 || landform > 9 ? 0 : landform];
    std::memcpy(grid, kFrame, mRF_BLOCKS);
    grid[mRF_D2ToD1(l.source, 0)] = 1;
    grid[mRF_D2ToD1(l.source, 1)] = 13;
    for (s32 r = 0; r < 4; r++) std::memcpy(&grid[mRF_D2ToD1(0, r + 2)], l.rows[r], 7);
    static const u8 kRow6[7] = {80, 39, 39, 39, 39, 39, 81};
    std::memcpy(&grid[mRF_D2ToD1(0, 6)], kRow6, 7);
    grid[mRF_D2ToD1(l.mouth, 6)] = 40;
    std::memcpy(river, grid, mRF_BLOCKS);
}

void mRF_MakeBaseLandform(u8* grid, u8* river, s32 step_mode) {
    if (step_mode) mRF_MakeBaseLandformStep3(grid, river, mRF_GetRandom(10));
    else mRF_MakeBaseLandformStep2(grid, river);
}

// ---- bridges, slopes, levels ----

u32 mRF_SetBridgeBlock(u8* grid, s32 step_mode) {
    const s32 k = mRF_GetRandom(10);
    s32 split = 0;
    // split is the row of the topmost waterfall. River blocks above it compete for the first
    // bridge, those below for the second, and the row itself belongs to neither. With no waterfall
    // split stays 0, so up is 0 and bit 0x004 is not set.
    for (s32 i = 0; i < mRF_BLOCKS; i++) {
        if (is_waterfall(grid[i])) {
            split = i / mRF_BLOCKS_X;
            break;
        }
    }
    s32 up = 0, down = 0;
    for (s32 i = 0; i < 56; i++) {
        if (!is_river(grid[i])) continue;
        if (i / mRF_BLOCKS_X < split) up++;
        else if (i / mRF_BLOCKS_X > split) down++;
    }
    auto bridge = [&](s32 n, bool upper) {
        for (s32 i = 0; i < 56; i++) {
            const s32 z = i / mRF_BLOCKS_X;
            if (!is_river(grid[i]) || (upper ? z >= split : z <= split)) continue;
            if (n-- == 0) {
                grid[i] += 7;
                return;
            }
        }
    };
    u32 bits = 0;
    if (up > 0) {
        bridge(mRF_GetRandom(up), true);
        bits |= 0x004;
    }
    // An odd k builds the lower bridge here, except in step mode. Otherwise bit 0x008 stays clear,
    // and mRF_SetSeaBlockWithBridgeRiver can supply it at the river mouth.
    if (down > 0 && !step_mode && (k & 1)) {
        bridge(mRF_GetRandom(down), false);
        bits |= 0x008;
    }
    return bits;
}

// Slopes go only on plain cliff blocks: a crossing turned into a slope would
// cut its river in two.
static void slope_on(u8* grid, const s32* blocks, s32 n) {
    s32 count = 0;
    for (s32 i = 0; i < n; i++) count += is_cliff(grid[blocks[i]]);
    if (count == 0) return;
    s32 pick = mRF_GetRandom(count);
    for (s32 i = 0; i < n; i++) {
        if (!is_cliff(grid[blocks[i]])) continue;
        if (pick-- == 0) {
            grid[blocks[i]] = (u8)(54 + cliff_shape(grid[blocks[i]]));
            return;
        }
    }
}

// Follows each cliff from its 61 block at the left border, step by step along the exit of each
// shape, to the 62 block at the right. Blocks before the waterfall and after it are gathered
// apart, so each stretch can get its own slope; the waterfall itself goes into neither list.
u32 mRF_SetSlopeBlock(u8* grid) {
    u32 bits = 0;
    for (s32 row = 0; row < mRF_BLOCKS_Z; row++) {
        if (grid[mRF_D2ToD1(0, row)] != 61) continue;
        s32 before[mRF_BLOCKS], after[mRF_BLOCKS], nb = 0, na = 0;
        bool fall = false;
        s32 x = 1, z = row;
        for (s32 guard = 0; guard < mRF_BLOCKS; guard++) {
            if (!mRF_CheckCorrectBlockNo(x, z, 0, 6, 0, 9)) break;
            const s32 pos = mRF_D2ToD1(x, z), t = grid[pos];
            if (t == 62 || cliff_shape(t) < 0) break;
            if (is_waterfall(t)) fall = true;
            else if (fall) after[na++] = pos;
            else before[nb++] = pos;
            mRF_Direct2BlockNo(&x, &z, x, z, cliff_exit(t));
        }
        if (nb > 0 && (slope_on(grid, before, nb), true)) bits |= 0x001;
        if (na > 0 && (slope_on(grid, after, na), true)) bits |= 0x002;
    }
    return bits;
}

u32 mRF_SetBridgeAndSlopeBlock(u8* grid, s32 step_mode) {
    return mRF_SetBridgeBlock(grid, step_mode) | mRF_SetSlopeBlock(grid);
}

// Counts levels up each column from the bottom row and stores the level before raising it, so a
// cliff block has the ground level of its foot. Of cliff blocks stacked in a column, just the
// topmost raises it: 18 ends a climb and 19 starts a descent, while 16, 17, 20 and 21 add nothing.
// Column 5 of the first landform reads 16, 17, 18, 15 from row 5 up, giving levels 0, 0, 0, 1, and
// 2 above that.
void mRF_MakeBaseHeightTable(u8* levels, const u8* grid) {
    for (s32 x = 0; x < mRF_BLOCKS_X; x++) {
        s32 level = 0;
        for (s32 z = mRF_BLOCKS_Z - 1; z >= 0; z--) {
            const s32 t = grid[mRF_D2ToD1(x, z)], s = cliff_shape(t);
            levels[mRF_D2ToD1(x, z)] = (u8)level;
            if (s == 0 || s == 3 || s == 4 || t == 61 || t == 62) level++;
        }
    }
}

// ---- flat places and unique blocks ----

void mRF_MakeFlatPlaceInfomation(const u8* grid) {
    // 2 marks the blocks outside the two loops. Inside, a column turns from 0 to 1 at its first
    // cliff going down, and a row turns from 0 to 1 at its first river going right, so flat_ud
    // tells above from below the cliff and flat_lr left from right of the river. A row with no
    // river stays 0.
    std::memset(flat_lr, 2, sizeof(flat_lr));
    std::memset(flat_ud, 2, sizeof(flat_ud));
    for (s32 x = 1; x <= 5; x++) {
        u8 v = 0;
        for (s32 z = 1; z <= 8; z++) {
            if (mRF_CheckBlockGroup(grid[mRF_D2ToD1(x, z)], 8)) v = 1;
            flat_ud[mRF_D2ToD1(x, z)] = v;
        }
    }
    for (s32 z = 1; z <= 8; z++) {
        u8 v = 0;
        for (s32 x = 1; x <= 5; x++) {
            const s32 t = grid[mRF_D2ToD1(x, z)];
            // Bridge blocks (47-53) do not match this test, so the tables have to be made before
            // mRF_SetBridgeBlock runs.
            if (is_river(t) || mRF_CheckBlockGroup(t, 4)) v = 1;
            flat_lr[mRF_D2ToD1(x, z)] = v;
        }
    }
}

s32 mRF_JudgeFlatBlock(const u8* grid, s32 pos, s32 lr, s32 ud) {
    if (pos < 0 || pos >= 56 || lr < 0 || lr > 2 || ud < 0 || ud > 2) return 0;
    return grid[pos] == 39 && (lr == 2 || lr == flat_lr[pos]) && ud == flat_ud[pos];
}

s32 mRF_FlatBlock2Unique(u8* grid, s32 type, s32 lr, s32 ud) {
    s32 count = 0;
    for (s32 i = 0; i < 56; i++) count += mRF_JudgeFlatBlock(grid, i, lr, ud);
    if (count == 0) return 0;
    s32 pick = mRF_GetRandom(count);
    for (s32 i = 0; i < 56; i++) {
        if (mRF_JudgeFlatBlock(grid, i, lr, ud) && pick-- == 0) {
            grid[i] = (u8)type;
            return 1;
        }
    }
    return 0;
}

void mRF_SetMarinBlock(u8* grid) {
    for (s32 x = 1; x <= 5; x++) {
        u8& t = grid[mRF_D2ToD1(x, 6)];
        if (t == 39) t = 63;
        else if (t == 40) t = 64;
    }
    grid[mRF_D2ToD1(0, 6)] = 80;
    grid[mRF_D2ToD1(6, 6)] = 81;
}

// Column 5 is taken first, and with the river mouth in column 2, 3 or 4 that leaves three 63
// blocks, one for each value of k. With the mouth at x = 3 and k = 2, the candidates are x = 1, 2
// and 4, and type 85 goes to x = 4.
u32 mRF_SetNeedleworkAndWharfBlock(u8* grid) {
    s32 k = mRF_GetRandom(3);
    if (grid[mRF_D2ToD1(5, 6)] != 63) return 0;
    grid[mRF_D2ToD1(5, 6)] = 100;
    for (s32 x = 1; x <= 5; x++) {
        if (grid[mRF_D2ToD1(x, 6)] == 63 && k-- == 0) {
            grid[mRF_D2ToD1(x, 6)] = 85;
            return 0x100;
        }
    }
    return 0;
}

u32 mRF_SetUniqueFlatBlock(u8* grid) {
    const s32 s = mRF_GetRandom(100) & 1;
    u32 bits = 0;
    // Types 66 and 68 first try opposite sides of the river, and each falls back to the other side
    // if that fails. The || stops at the first success, so each type is placed at most once. A ud
    // of 1 keeps all three types below a cliff.
    if (mRF_FlatBlock2Unique(grid, 66, s, 1) || mRF_FlatBlock2Unique(grid, 66, 1 - s, 1)) bits |= 0x010;
    if (mRF_FlatBlock2Unique(grid, 68, 1 - s, 1) || mRF_FlatBlock2Unique(grid, 68, s, 1)) bits |= 0x020;
    if (mRF_FlatBlock2Unique(grid, 84, 2, 1)) bits |= 0x040;
    return bits;
}

void mRF_SetUniqueRailBlock(u8* grid) {
    const s32 k = mRF_GetRandom(1000);
    for (s32 side = 0; side < 2; side++) {
        const u8 type = ((k & 1) != 0) == (side == 0) ? 65 : 67;
        for (s32 tries = 0;; tries++) {
            if (tries >= kRailCap) {
                std::fprintf(stderr, "[PC] town generation: no railway place for block type %d\n", type);
                break;
            }
            // Side 0 draws x from 1-2 and side 1 from 4-5. The river source has taken one of these
            // four places with a 13, so a draw can miss and is repeated until it finds a 12.
            const s32 x = side * 3 + 1 + mRF_GetRandom(2);
            if (grid[mRF_D2ToD1(x, 1)] == 12) {
                grid[mRF_D2ToD1(x, 1)] = type;
                break;
            }
        }
    }
}

u32 mRF_SetPoolBlock(u8* grid) {
    s32 count = 0;
    for (s32 i = 0; i < 56; i++) count += is_river(grid[i]);
    if (count == 0) return 0;
    s32 pick = mRF_GetRandom(count);
    for (s32 i = 0; i < 56; i++) {
        if (is_river(grid[i]) && pick-- == 0) {
            // 40-46 become 69-75. Bridges are past 46 and the mouth is already 64, so neither can
            // be chosen.
            grid[i] += 29;
            return 0x080;
        }
    }
    return 0;
}

u32 mRF_SetSeaBlockWithBridgeRiver(u8* grid, u32 bits) {
    if (bits & 0x008) return 0;
    for (s32 i = 0; i < 56; i++) {
        if (grid[i] == 64) {
            grid[i] = 82;
            return 0x008;
        }
    }
    return 0;
}

// ---- combination choice ----

void mRF_InitCombTable(u16* words) {
    for (s32 i = 0; i < mRF_BLOCKS; i++) words[i] = 1;
}
u32 mRF_MakePerfectBit(void) { return mRF_PERFECT_BIT; }
s32 mRF_GetRandomStepMode(void) { return mRF_GetRandom(100) < 15; }

static bool already_used(s32 n) { return n >= 0 && n < 0x4000 && used_mark[n] != 0; }

// The number of combinations of a type (mode 0: not used yet; 1: all).
static s32 type_comb_count(const u8* table, s32 count, s32 type, s32 mode) {
    s32 n = 0;
    for (s32 i = 0; i < count; i++) n += entry(table, i).type == type && (mode == 1 || !already_used(i));
    return n;
}
static s32 index_in_type(const u8* table, s32 count, s32 type, s32 n, s32 mode) {
    for (s32 i = 0; i < count; i++) {
        if (entry(table, i).type == type && (mode == 1 || !already_used(i)) && n-- == 0) return i;
    }
    return -1;
}

s32 mRF_GetExceptionalSeaBgDownBgName(s32 bg) {
    if (bg == 80) return 81;
    if (bg == 85) return 86;
    if (bg >= 120 && bg <= 129) return bg + 24;
    if (bg >= 130 && bg <= 143) return bg + 26;
    return bg;
}

s32 mRF_BgName2RandomConbiNo(s32 bg, const u8* table, s32 count) {
    s32 n = 0;
    for (s32 i = 0; i < count; i++) {
        Entry e = entry(table, i);
        n += e.bg == bg && e.type != -1;
    }
    s32 pick = mRF_GetRandom(n);
    for (s32 i = 0; i < count; i++) {
        Entry e = entry(table, i);
        if (e.bg == bg && e.type != -1 && pick-- == 0) return i;
    }
    return count;
}

// A combination number for a word: one past the table would make the block
// read outside it, so that answer becomes the empty combination.
static u16 combi_or_none(s32 n, s32 count, s32 bg) {
    if (n >= 0 && n < count) return (u16)n;
    std::fprintf(stderr, "[PC] town generation: no combination with ground %d, block left empty\n", bg);
    return mRF_NO_COMBI;
}

void mRF_SelectBlock(u16* words, const u8* table, s32 count, const u8* grid) {
    for (s32 i = 0; i < mRF_BLOCKS; i++) {
        if (used[i] >= 0) used_mark[used[i]] = 0;
        used[i] = -1;
    }
    for (s32 i = 0; i < mRF_BLOCKS; i++) {
        const s32 t = grid[i];
        const u16 level = words[i] & 0xC000;
        if (t == 101) {
            // Blocks are filled in rising order, so the block one row up already has its
            // combination. Type 101 occurs in row 7 only, which keeps the index from going
            // negative.
            const s32 above = words[i - mRF_BLOCKS_X] & 0x3FFF;
            const s32 bg = mRF_GetExceptionalSeaBgDownBgName(above < count ? entry(table, above).bg : -1);
            words[i] = level | combi_or_none(mRF_BgName2RandomConbiNo(bg, table, count), count, bg);
            continue;
        }
        s32 found = -1;
        const s32 n = type_comb_count(table, count, t, 0);
        // Combinations this town does not have yet are preferred; when all of a type are taken,
        // the second search allows repeats. A type with no combination at all leaves found at -1.
        if (n > 0) found = index_in_type(table, count, t, mRF_GetRandom(n), 0);
        if (found < 0) found = index_in_type(table, count, t, mRF_GetRandom(type_comb_count(table, count, t, 1)), 1);
        if (found >= 0) {
            words[i] = level | (u16)found;
            used[i] = (s16)found;
            used_mark[found] = 1;
        } else {
            words[i] = level | mRF_NO_COMBI;
        }
    }
}

// Looks for one of the grounds 102, 108, 231 and 237 among the picks of mRF_SelectBlock. If one is
// there nothing changes; otherwise a pair of block type and ground is drawn, and blocks of that
// type get a combination with that ground.
void mRF_SelectBlockAdjust(u16* words, const u8* table, s32 count, const u8* grid) {
    for (s32 i = 0; i < 56; i++) {
        const s32 c = words[i] & 0x3FFF;
        if (c >= count) continue;
        const s32 bg = entry(table, c).bg;
        if (bg == 102 || bg == 108 || bg == 231 || bg == 237) return;
    }
    static const s32 kPick[4][2] = {{65, 237}, {67, 231}, {68, 102}, {84, 108}};
    const s32* p = kPick[mRF_GetRandom(4)];
    for (s32 i = 0; i < 56; i++) {
        if (grid[i] != p[0]) continue;
        words[i] = (words[i] & 0xC000) | combi_or_none(mRF_BgName2RandomConbiNo(p[1], table, count), count, p[1]);
    }
}

s32 mRF_FindBgNameTypeCombiNum(s32 bg, s32 type) {
    const s32 count = mFM_CombiTableNumber();
    for (s32 i = 0; i < count; i++) {
        mFM_combi_c c;
        if (mFM_GetCombi(&c, (u16)i) && c.bg_num == bg && c.type == type) return i;
    }
    return 0;
}

// ---- the generation loop ----

void mRF_MakeRandomField_ovl(u16* words, const u8* table, s32 count) {
    u8 grid[mRF_BLOCKS], river[mRF_BLOCKS], levels[mRF_BLOCKS];
    // Drawn once, so repeated attempts keep the same kind of landform.
    const s32 step_mode = mRF_GetRandomStepMode();
    u32 bits = 0;
    last_attempts = 0;
    for (s32 attempt = 0; (bits & mRF_PERFECT_BIT) != mRF_PERFECT_BIT; attempt++) {
        if (attempt >= kGenerationCap) {
            std::fprintf(stderr, "[PC] town generation: town kept with features 0x%03X after %d attempts\n", bits,
                         attempt);
            break;
        }
        last_attempts++;
        mRF_InitCombTable(words);
        mRF_MakeBaseLandform(grid, river, step_mode);
        mRF_MakeFlatPlaceInfomation(grid);
        // The coast has to be set before bridges, pool and flat blocks are placed: the mouth
        // becomes 64 and no longer counts as river, and free blocks of row 6 become 63 and no
        // longer count as flat. mRF_SetSeaBlockWithBridgeRiver later looks for that 64.
        mRF_SetMarinBlock(grid);
        bits = mRF_SetBridgeAndSlopeBlock(grid, step_mode);
        bits |= mRF_SetNeedleworkAndWharfBlock(grid);
        bits |= mRF_SetUniqueFlatBlock(grid);
        mRF_SetUniqueRailBlock(grid);
        bits |= mRF_SetPoolBlock(grid);
        bits |= mRF_SetSeaBlockWithBridgeRiver(grid, bits);
        mRF_MakeBaseHeightTable(levels, grid);
        mRF_SelectBlock(words, table, count, grid);
        mRF_SelectBlockAdjust(words, table, count, grid);
        for (s32 i = 0; i < mRF_BLOCKS; i++) words[i] = (u16)((words[i] & 0x3FFF) | (levels[i] << 14));
    }
}

void mRF_MakeRandomField(u16* words, const u8* table, s32 count, Game*) {
    mRF_MakeRandomField_ovl(words, table, count);
}

// Column 0 holds one 61 block in a traced landform and two in a ready-made one, so
// mRF_MakeBaseHeightTable gives block 0 level 1 or 2. That level sits in the top two bits of its
// word.
s32 mRF_CheckFieldStep3(void) { return (Save_Get(combi_table)[0] >> 14) == 2; }

// ---- island patterns ----

static u8& island_byte(s32 side, s32 house) { return Save_Get(homes)[house].island.bg_variant[side]; }

s32 mRF_index_to_used_island(s32 side, s32 house) { return island_byte(side, house) != 0xFF; }

s32 mRF_unused_island_count(s32 side) {
    s32 n = 0;
    for (s32 h = 0; h < 4; h++) n += !mRF_index_to_used_island(side, h);
    return n;
}

u32 mRF_make_island_useID_info(s32 side) {
    u32 set = 0;
    for (s32 h = 0; h < 4; h++)
        if (mRF_index_to_used_island(side, h)) set |= 1u << (island_byte(side, h) & 3);
    return set;
}

// Gives a house a variant that no other house has on that side. With 0 and 2 taken, set is 0x5 and
// n is 2; r = 0 then picks 1 and r = 1 picks 3. A house that already has a variant keeps it, so
// calling again changes nothing.
void mRF_decide_island_side(s32 side, s32 house) {
    const s32 n = mRF_unused_island_count(side);
    if (mRF_index_to_used_island(side, house) || n <= 0) return;
    s32 r = (s32)(fqrand() * (f32)n);
    const u32 set = mRF_make_island_useID_info(side);
    for (s32 v = 0; v < 4; v++) {
        if ((set & (1u << v)) == 0 && r-- == 0) {
            island_byte(side, house) = (u8)v;
            return;
        }
    }
}

void mRF_decide_one_island_pattern(s32 house) {
    mRF_decide_island_side(0, house);
    mRF_decide_island_side(1, house);
}

void mRF_RenewIslandPattern(void) {
    // All the clearing is done before any drawing, because an outdated variant still held by a
    // later house would count as taken for an earlier one.
    for (s32 h = 0; h < 4; h++) {
        if (Save_Get(homes)[h].island.host_house == -1) {
            island_byte(0, h) = 0xFF;
            island_byte(1, h) = 0xFF;
        }
    }
    for (s32 h = 0; h < 4; h++) mRF_decide_one_island_pattern(h);
}

void mRF_IslandBgData_To_VillageData(void) {
    Home_info* host = island_host();
    if (host == nullptr) return;
    for (s32 i = 0; i + 1 < mRF_BLOCKS; i++) {
        if ((mFI_town_block_kind[i] & 0x80000000u) == 0) continue;
        u16* words = Save_Get(combi_table);
        const u8 p0 = host->island.bg_variant[0], p1 = host->island.bg_variant[1];
        // Variants 0-3 give grounds 116-119 here and 112-115 for the next block. Types 98 and 99
        // are the neighbouring pair in row 8 of kFrame. The level bits of both words are kept.
        words[i] = (words[i] & 0xC000) | (u16)mRF_FindBgNameTypeCombiNum((p0 & 3) | 0x74, 98);
        words[i + 1] = (words[i + 1] & 0xC000) | (u16)mRF_FindBgNameTypeCombiNum((p1 & 3) | 0x70, 99);
        return;
    }
}
