// The block types of a town: each type's kind word, cliff shape and gates,
// the river shapes' exits, and the beast roads at the town's gates.
#include "m_field_info.h"
#include "frame/m_common_data.h"
#include "collision/m_collision_bg.h"

#include <initializer_list>

namespace {

// Answers questions about the block types 0 to 107 from tables built at compile time. One table
// gives a type its kind bits, cliff shape and four gate types; the other turns a gate type and an
// edge into the ground units it covers. The lookups join the two and treat a number out of range
// as having nothing there. The beast road check uses them to find each inner block's gate units
// and rewrites their collision words in place.
struct TypeRow {
    u32 kind;
    s8 cliff;     // cliff shape 15-21, 0 for none
    u8 gate[4];   // gate types of the north, west, south and east edges
};

// One bit per river shape, bits 23 to 29. The index is shared with kRiverGates and kRiverExit, so
// a shape must keep its place in all three: index 3 has river gates north and east and leaves by
// the east.
constexpr u32 kRiver[7] = {0x00800000, 0x01000000, 0x02000000, 0x04000000, 0x08000000, 0x10000000, 0x20000000};
constexpr u8 kRiverGates[7][4] = {{4, 1, 4, 1}, {1, 4, 1, 4}, {1, 4, 1, 4}, {4, 1, 1, 4},
                                  {1, 4, 4, 1}, {4, 4, 1, 1}, {1, 1, 4, 4}};
constexpr u8 kCliffGates[7][4] = {{1, 3, 1, 3}, {3, 3, 1, 1}, {3, 1, 3, 1}, {1, 1, 3, 3},
                                  {1, 3, 3, 1}, {3, 1, 3, 1}, {3, 1, 1, 3}};

struct TypeTable {
    TypeRow row[108];
    // Rows start zeroed, so a type that no set call fills would have kind 0 and no gates.
    constexpr TypeTable() : row{} {
        auto set = [this](s32 t, u32 kind, s32 cliff, u8 n, u8 w, u8 s, u8 e) {
            row[t] = {kind, (s8)cliff, {n, w, s, e}};
        };
        for (s32 t : {0, 2, 3, 4, 5, 6, 7, 8, 76}) set(t, 0x1000, 0, 0, 0, 0, 0);
        set(1, 0x801000, 0, 0, 0, 0, 0);
        set(9, 0x2400, 0, 0, 0, 0, 0);
        set(10, 0x2400, 0, 0, 0, 0, 0);
        set(11, 0x420, 0, 0, 2, 1, 2);
        set(12, 0x10400, 0, 0, 2, 1, 2);
        set(13, 0x840480, 0, 0, 2, 4, 2);
        set(14, 0x1, 0, 1, 1, 1, 1);
        // Each shape index fills five types: i = 3 sets cliff types 18 and 57, both with cliff
        // shape 18, and river types 43, 50 and 72, which share the bit 0x04000000.
        for (s32 i = 0; i < 7; i++) {
            const u8* g = kCliffGates[i];
            set(15 + i, 0x40, 15 + i, g[0], g[1], g[2], g[3]);
            set(54 + i, 0x4040, 15 + i, g[0], g[1], g[2], g[3]);
            const u8* r = kRiverGates[i];
            set(40 + i, kRiver[i] | 0x40080, 0, r[0], r[1], r[2], r[3]);
            set(47 + i, kRiver[i] | 0x280, 0, r[0], r[1], r[2], r[3]);
            set(69 + i, kRiver[i] | 0x8080, 0, r[0], r[1], r[2], r[3]);
        }
        set(22, 0x8001C0, 15, 4, 3, 4, 3);
        set(23, 0x8001C0, 16, 5, 3, 4, 1);
        set(26, 0x8001C0, 19, 4, 3, 5, 1);
        set(24, 0x8400C0, 17, 5, 1, 5, 1);
        set(25, 0x8400C0, 18, 4, 1, 5, 3);
        set(27, 0x8400C0, 20, 5, 1, 5, 1);
        set(28, 0x8400C0, 21, 5, 1, 4, 3);
        set(29, 0x10400C0, 15, 1, 5, 1, 5);
        set(32, 0x10400C0, 18, 1, 4, 3, 5);
        set(33, 0x10400C0, 19, 1, 5, 3, 4);
        set(30, 0x10001C0, 16, 3, 5, 1, 4);
        set(31, 0x10001C0, 17, 3, 4, 3, 4);
        set(34, 0x20000C0, 15, 1, 5, 1, 5);
        set(35, 0x20000C0, 18, 1, 4, 3, 5);
        set(36, 0x20000C0, 19, 1, 5, 3, 4);
        set(37, 0x20001C0, 20, 3, 4, 3, 4);
        set(38, 0x20001C0, 21, 3, 4, 1, 5);
        set(39, 0, 0, 1, 1, 1, 1);
        set(61, 0x1040, 0, 0, 0, 0, 0);
        set(62, 0x1040, 0, 0, 0, 0, 0);
        set(63, 0x800, 0, 1, 1, 0, 1);
        set(64, 0x840880, 0, 4, 1, 0, 1);
        set(65, 0x402, 0, 0, 2, 1, 2);
        set(66, 0x4, 0, 1, 1, 1, 1);
        set(67, 0x410, 0, 0, 2, 1, 2);
        set(68, 0x8, 0, 1, 1, 1, 1);
        set(77, 0x801080, 0, 0, 0, 0, 0);
        set(78, 0x1040, 0, 0, 0, 0, 0);
        set(79, 0x1400, 0, 0, 0, 0, 0);
        set(80, 0x1800, 0, 0, 0, 0, 0);
        set(81, 0x1800, 0, 0, 0, 0, 0);
        set(82, 0x800A80, 0, 4, 1, 0, 1);
        set(83, 0, 0, 0, 0, 0, 0);
        set(84, 0x20000, 0, 1, 1, 1, 1);
        set(85, 0x80800, 0, 1, 1, 0, 1);
        set(86, 0x800680, 0, 0, 2, 4, 2);
        set(87, 0x10002C0, 15, 1, 5, 1, 5);
        set(105, 0x10002C0, 15, 1, 5, 1, 5);
        set(90, 0x10002C0, 18, 1, 4, 3, 5);
        set(106, 0x10002C0, 18, 1, 4, 3, 5);
        set(91, 0x10002C0, 19, 1, 5, 3, 4);
        set(107, 0x10002C0, 19, 1, 5, 3, 4);
        set(88, 0x8002C0, 17, 5, 1, 5, 1);
        set(89, 0x8002C0, 18, 4, 1, 5, 3);
        set(92, 0x8002C0, 20, 5, 1, 5, 1);
        set(93, 0x8002C0, 21, 5, 1, 4, 3);
        for (s32 t : {94, 95, 96, 97, 101, 102, 103, 104}) set(t, 0x500800, 0, 0, 0, 0, 0);
        set(98, 0x80300800, 0, 0, 0, 0, 0);
        set(99, 0x300800, 0, 0, 0, 0, 0);
        set(100, 0x40000800, 0, 1, 1, 1, 0);
    }
};
constexpr TypeTable kTypes;

// Exit directions (0 north, 1 west, 2 south, 3 east) of the river shapes.
constexpr s32 kRiverExit[7] = {2, 3, 1, 3, 2, 1, 2};
constexpr s32 kGateCount[6] = {0, 1, 1, 2, 2, 3};

// Gates of every gate type on every edge, built once.
struct GateTable {
    mRF_gate_c gate[6][4][3];
    constexpr GateTable() : gate{} {
        const u8 along[6][3] = {{0, 0, 0}, {7, 0, 0}, {7, 0, 0}, {5, 12, 0}, {2, 11, 0}, {2, 8, 12}};
        for (s32 g = 0; g < 6; g++) {
            for (s32 i = 0; i < kGateCount[g]; i++) {
                u8 p = along[g][i];
                u8 pw = (g == 2) ? 9 : p;  // type 2 sits at 9 on the west and east edges
                // A unit index is x + 16 * z. ut0 lies on the edge and ut1 one unit further in:
                // gate type 4 gives 2 and 18, then 11 and 27, on the north edge, and 242 and 226,
                // then 251 and 235, on the south edge.
                gate[g][0][i] = {(u8)(p + 16 * 0), (u8)(p + 16 * 1)};
                gate[g][1][i] = {(u8)(0 + 16 * pw), (u8)(1 + 16 * pw)};
                gate[g][2][i] = {(u8)(p + 16 * 15), (u8)(p + 16 * 14)};
                gate[g][3][i] = {(u8)(15 + 16 * pw), (u8)(14 + 16 * pw)};
            }
        }
    }
};
constexpr GateTable kGates;

}  // namespace

u32 mRF_Type2BlockInfo(s32 type) { return (type < 0 || type > 107) ? 0 : kTypes.row[type].kind; }

u32 mRF_GetSystemBlockInfo(s32 type) {
    if (type < 0 || type > 107 || kTypes.row[type].cliff == 0) return 0;
    return 1u << kTypes.row[type].cliff;
}

// Turns the shape bit into an index from 0 to 6, so types 15, 22 and 54 all give 0.
s32 mRF_BlockType2CliffIndex(s32 type) {
    u32 bits = mRF_GetSystemBlockInfo(type);
    for (s32 i = 0; i < 7; i++) {
        if (bits & (1u << (15 + i))) return i;
    }
    return -1;
}

s32 mRF_RiverIdx2NextDirect(s32 index) { return (index < 0 || index > 6) ? 2 : kRiverExit[index]; }

s32 mRF_BlockType2RiverNextDirect(s32 type) {
    u32 kind = mRF_Type2BlockInfo(type);
    for (s32 i = 0; i < 7; i++) {
        if (kind & kRiver[i]) return kRiverExit[i];
    }
    // Lies outside the directions 0 to 3, because 0 would read as a river leaving north.
    return 100;
}

s32 mRF_GateType2GateCount(s32 gate_type) { return (gate_type < 0 || gate_type > 5) ? 0 : kGateCount[gate_type]; }

s32 mRF_BlockTypeDirect2GateType(s32 type, s32 edge) {
    if (type < 0 || type > 107 || edge < 0 || edge > 3) return 0;
    return kTypes.row[type].gate[edge];
}

// A bad type or edge becomes gate type 0, whose count is 0, so the result is null and the gate
// table is not indexed with the bad edge.
const mRF_gate_c* mRF_BlockTypeDirect2GateData(s32* count, s32 type, s32 edge) {
    s32 g = mRF_BlockTypeDirect2GateType(type, edge);
    *count = kGateCount[g];
    return *count == 0 ? nullptr : kGates.gate[g][edge < 0 ? 0 : edge];
}

// Ground that takes plants at a gate becomes ground that does not.
static s32 beast_unit(u32* col, s32 index, s32 bx, s32 bz) {
    u32 attr = *col >> 26;
    xyz_t centre;
    mFI_BkandUtNum2CenterWpos(&centre, bx, bz, index & 15, index >> 4);
    if (mCoBG_Attribute2CheckPlant(attr, &centre) <= 0) return 0;
    // Attributes 0 and 1 become 2, 4 and 5 become 6, and others stay. The word 0x10000123 holds
    // attribute 4 in its top 6 bits and becomes 0x18000123. As 2 and 6 map to themselves, a second
    // pass changes nothing.
    u32 to = attr;
    if (attr == 0 || attr == 1) to = 2;
    else if (attr == 4 || attr == 5) to = 6;
    if (to == attr) return 0;
    *col = (*col & 0x03FFFFFFu) | (to << 26);
    return 1;
}

// Returns 0 when a unit changed and 1 when none did, the reverse of beast_unit. cols is indexed by
// unit number, up to 252 for a south gate.
static s32 beast_block(s32 type, u32* cols, s32 bx, s32 bz) {
    s32 changed = 0;
    for (s32 edge = 0; edge < 4; edge++) {
        s32 count;
        const mRF_gate_c* g = mRF_BlockTypeDirect2GateData(&count, type, edge);
        for (s32 i = 0; i < count; i++) {
            changed |= beast_unit(&cols[g[i].ut0], g[i].ut0, bx, bz);
            changed |= beast_unit(&cols[g[i].ut1], g[i].ut1, bx, bz);
        }
    }
    return changed ? 0 : 1;
}

// Has no block position to pass on, so the plant check gets centres worked out for block 0, 0.
// Null ground counts as unchanged.
s32 mRF_BlockInf2CheckBeastRoad(s32 type, u32* cols) { return cols == nullptr ? 1 : beast_block(type, cols, 0, 0); }

void mRF_CheckBeastRoad(void) {
    if (Save_Get(scene_no) != 7 || !mFI_CheckFieldData()) return;
    s32 w = mFI_GetBlockXMax(), h = mFI_GetBlockZMax();
    // Leaves out the outermost ring of blocks: in a field 7 blocks wide, bx runs from 1 to 5.
    for (s32 bz = 1; bz <= h - 2; bz++) {
        for (s32 bx = 1; bx <= w - 2; bx++) {
            u32* cols = mFI_GetBkNum2ColTop(bx, bz);
            if (cols != nullptr) beast_block(mFI_BkNum2BlockType(bx, bz), cols, bx, bz);
        }
    }
}
