// The unit grid's collision data: unit information records, the four ground
// triangles of a unit, ground heights and angles from a unit's own shape,
// slate units, and the resolution of a unit's attribute at a position.
#include "m_collision_bg.h"
#include "collision_neighbours.h"
#include "frame/m_common_data.h"
#include "graphics/sys_math3d.h"

#include <cmath>

// Action byte per attribute: bits 0-2 planting class (7 none), bit 3 items
// may be placed, bit 4 villagers may walk.
const u8 l_attribute_action_info[64] = {
    28, 26, 24, 31, 28, 26, 24, 31, 31, 31, 24, 0,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,
    31, 31, 7,  8,  8,  7,  7,  7,  7,  31, 31, 31, 31, 31, 8,  0,  0,  7,  7,  7,  7,  24,
    24, 24, 24, 31, 31, 31, 31, 31, 31, 31, 31, 7,  7,  7,  7,  24, 24, 24, 23, 24,
};

// Hole shapes: centre, up-left, down-left, down-right, up-right above the
// unit's lowest offset.
const u8 mCoBG_hole_data[25][5] = {
    {0, 0, 0, 0, 0}, {1, 2, 0, 0, 2}, {1, 0, 2, 2, 0}, {1, 0, 0, 2, 2}, {1, 2, 2, 0, 0}, {2, 2, 0, 2, 4},
    {2, 4, 2, 0, 2}, {2, 0, 2, 4, 2}, {2, 2, 4, 2, 0}, {2, 2, 0, 2, 2}, {2, 2, 2, 0, 2}, {2, 0, 2, 2, 2},
    {2, 2, 2, 2, 0}, {0, 0, 0, 0, 2}, {0, 2, 0, 0, 0}, {0, 0, 0, 2, 0}, {0, 0, 2, 0, 0}, {1, 0, 0, 0, 2},
    {1, 2, 0, 0, 0}, {1, 0, 0, 2, 0}, {1, 0, 2, 0, 0}, {1, 2, 2, 0, 2}, {1, 2, 0, 2, 2}, {1, 2, 2, 2, 0},
    {1, 0, 2, 2, 2},
};

// Steps to the neighbouring units, 40 wide. Entries 0 to 3 go toward -z, -x, +z and +x, the same
// numbering as area_of, so an area number can be used here directly; 4 to 7 are the diagonals.
const xyz_t mCoBG_unit_offset[8] = {
    {0.0f, 0.0f, -40.0f}, {-40.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 40.0f},  {40.0f, 0.0f, 0.0f},
    {-40.0f, 0.0f, -40.0f}, {-40.0f, 0.0f, 40.0f}, {40.0f, 0.0f, 40.0f}, {40.0f, 0.0f, -40.0f},
};

#define R2 0.70710677f
// Yaw, normal and segment type for attribute walls. The types are those of
// mCoBG_UnitNoName2StartEnd, and the edge entries 0 to 3 point into the unit: entry 0 is the -z
// edge with a normal toward +z, so it holds an actor inside.
const mCoBG_VectorTable mCoBG_make_vector_table[8] = {
    {(s16)0x0000, {0.0f, 1.0f}, 0}, {(s16)0xC000, {-1.0f, 0.0f}, 3}, {(s16)0x4000, {1.0f, 0.0f}, 1},
    {(s16)0x8000, {0.0f, -1.0f}, 2}, {(s16)0x2000, {R2, R2}, 4},     {(s16)0x6000, {R2, -R2}, 5},
    {(s16)0xA000, {-R2, -R2}, 4},    {(s16)0xE000, {-R2, R2}, 5},
};

// Indexed by attribute minus 27; -1 adds no wall. Attribute 51 takes entries 0 and 2, which closes
// the -z and -x edges.
const s8 mCoBG_forbid_vector_idx[36][2] = {
    {4, -1}, {5, -1}, {6, -1}, {7, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {3, -1},  // 27-35
    {3, -1}, {6, -1}, {5, -1},                                                           // 36-38
    {4, -1}, {5, -1}, {6, -1}, {7, -1},                                                  // 39-42
    {0, -1}, {1, -1}, {2, -1}, {3, -1},                                                  // 43-46
    {0, -1}, {1, -1}, {2, -1}, {3, -1},                                                  // 47-50
    {0, 2},  {3, 2},  {3, 1},  {0, 1},                                                   // 51-54
    {4, -1}, {5, -1}, {6, -1}, {7, -1},                                                  // 55-58
    {0, 2},  {3, 2},  {3, 1},  {0, 1},                                                   // 59-62
};

// Indexed by attribute minus 27, then by area. Each of the first four rows splits the unit along a
// diagonal: attribute 27 answers 15 in areas 0 and 1 and 23 in areas 2 and 3.
static const u8 mCoBG_woodb_water_info[5][4] = {
    {15, 15, 23, 23}, {23, 17, 17, 23}, {23, 23, 19, 19}, {21, 23, 23, 21}, {23, 23, 23, 23}};
static const u8 mCoBG_grass3_water_info[4][4] = {{15, 15, 2, 2}, {2, 17, 17, 2}, {2, 2, 19, 19}, {21, 2, 2, 21}};

// An attribute-63 unit answers for its neighbour, which may be another 63;
// the walk stops after as many hops as the largest field has units.
#define ATTR63_HOP_MAX (16 * 16 * 8 * 8)

void mCoBG_SetXyz_t(xyz_t* out, f32 x, f32 y, f32 z) { *out = {x, y, z}; }
void mCoBG_SetXZ(f32* out, f32 x, f32 z) {
    out[0] = x;
    out[1] = z;
}

// Fills everything except inside_x and inside_z, which need mCoBG_Wpos2Upos. Corner values count
// steps of 10 above the base: base 40 with a corner value of 3 gives 70.
void mCoBG_Unit2UnitInfo_OutOfUnitPos(mCoBG_UnitInfo* info, s32 ut_x, s32 ut_z) {
    u32* col = mFI_UtNum2UtCol(ut_x, ut_z);
    u32 w = *col;
    f32 base = mFI_UtNum2BaseHeight(ut_x, ut_z);
    info->col = col;
    info->ul_h = base + 10.0f * (f32)mCoBG_ColUL(w);
    info->dl_h = base + 10.0f * (f32)mCoBG_ColDL(w);
    info->dr_h = base + 10.0f * (f32)mCoBG_ColDR(w);
    info->ur_h = base + 10.0f * (f32)mCoBG_ColUR(w);
    info->base_h = base;
    info->ut_x = ut_x;
    info->ut_z = ut_z;
    info->slate = (s32)mCoBG_ColSlate(w);
    info->attr = (u8)mCoBG_ColAttr(w);
    u16* fg = mFI_UtNum2UtFG(ut_x, ut_z);
    info->fg = fg != nullptr ? *fg : 0;
}

// The position relative to the unit's centre, from -20 to 20 inside the unit: x 130 in unit 3
// gives -10.
void mCoBG_Wpos2Upos(mCoBG_UnitInfo* info, s32 ut_x, s32 ut_z, xyz_t wpos) {
    info->inside_x = wpos.x - 40.0f * (f32)ut_x - 20.0f;
    info->inside_z = wpos.z - 40.0f * (f32)ut_z - 20.0f;
}

void mCoBG_Wpos2UnitInfo(mCoBG_UnitInfo* info, xyz_t wpos) {
    s32 ux, uz;
    mFI_Wpos2UtNum(&ux, &uz, wpos);
    mCoBG_Unit2UnitInfo_OutOfUnitPos(info, ux, uz);
    mCoBG_Wpos2Upos(info, ux, uz, wpos);
}

// Writes size * size entries row by row, z outermost, around the given unit. With size 5 the
// centre is entry 12. Wall building relies on this layout to find neighbours at i - 1 and i -
// size.
void mCoBG_MakeSizeUnitInfo(mCoBG_UnitInfo* buffer, s32 ut_x, s32 ut_z, s32 size) {
    s32 half = size / 2;
    for (s32 r = 0; r < size; r++) {
        for (s32 c = 0; c < size; c++) {
            mCoBG_Unit2UnitInfo_OutOfUnitPos(buffer++, ut_x - half + c, ut_z - half + r);
        }
    }
}

// The two diagonals cut a unit into four triangles: 0 at -z, 1 at -x, 2 at +z, 3 at +x. The point
// (0, 10) gives 2, and the exact centre falls to 0.
static s32 area_of(f32 px, f32 pz) {
    if (px < pz) return pz > -px ? 2 : 1;
    return pz > -px ? 3 : 0;
}

s32 mCoBG_GetUnitArea(const mCoBG_UnitInfo* info) { return area_of(info->inside_x, info->inside_z); }

// Corners are taken in the same turning direction for all four areas, so the normals built from
// them face the same side. Heights are relative to the unit's base.
void mCoBG_GetArea3Point(s32 area, xyz_t* o, xyz_t* a, xyz_t* b, mCoBG_UnitCol w) {
    f32 c = 10.0f * (f32)mCoBG_ColCenter(w);
    f32 ul = 10.0f * (f32)mCoBG_ColUL(w), dl = 10.0f * (f32)mCoBG_ColDL(w);
    f32 dr = 10.0f * (f32)mCoBG_ColDR(w), ur = 10.0f * (f32)mCoBG_ColUR(w);
    *o = {0.0f, c, 0.0f};
    switch (area) {
    case 0:
        *a = {20.0f, ur, -20.0f};
        *b = {-20.0f, ul, -20.0f};
        break;
    case 1:
        *a = {-20.0f, ul, -20.0f};
        *b = {-20.0f, dl, 20.0f};
        break;
    case 2:
        *a = {-20.0f, dl, 20.0f};
        *b = {20.0f, dr, 20.0f};
        break;
    default:
        *a = {20.0f, dr, 20.0f};
        *b = {20.0f, ur, -20.0f};
        break;
    }
}

// One tilt is taken from the centre to the middle of the outer edge, the other along that edge.
// The differences are ordered so that the run is positive in each area; swapping a pair would turn
// the angle around.
void mCoBG_GetGroundAngleFromVtx3(s_xyz* angle, const xyz_t* o, const xyz_t* a, const xyz_t* b, s32 area) {
    if (angle == nullptr) return;
    xyz_t m = {(a->x + b->x) * 0.5f, (a->y + b->y) * 0.5f, (a->z + b->z) * 0.5f};
    angle->y = 0;
    switch (area) {
    case 0:
        angle->x = atans_table(o->z - m.z, -(o->y - m.y));
        angle->z = atans_table(a->x - b->x, a->y - b->y);
        break;
    case 1:
        angle->x = atans_table(b->z - a->z, -(b->y - a->y));
        angle->z = atans_table(o->x - m.x, o->y - m.y);
        break;
    case 2:
        angle->x = atans_table(m.z - o->z, -(m.y - o->y));
        angle->z = atans_table(b->x - a->x, b->y - a->y);
        break;
    default:
        angle->x = atans_table(a->z - b->z, -(a->y - b->y));
        angle->z = atans_table(m.x - o->x, m.y - o->y);
        break;
    }
}

void mCoBG_GetNormTriangle(xyz_t* normal, s_xyz* angle, mCoBG_UnitCol word, s32 area) {
    xyz_t o, a, b;
    mCoBG_GetArea3Point(area, &o, &a, &b, word);
    mCoBG_GetNorm_By3Point(normal, &o, &a, &b);
    mCoBG_GetGroundAngleFromVtx3(angle, &o, &a, &b, area);
}

// Solves the triangle's plane, which passes through the centre point, for the height above the
// base. With the centre at 10 and both -z corners at 20, a point 10 toward -z gets 15.
f32 mCoBG_GroundPolygonInfo2BgHeight(const xyz_t* n, const mCoBG_UnitInfo* info) {
    return 10.0f * (f32)mCoBG_ColCenter(*info->col) - (n->z * info->inside_z + n->x * info->inside_x) / n->y;
}

// Picks the diagonal that separates the two levels: 5 when the UL and DR corners agree and the
// other two differ, otherwise 4.
s32 mCoBG_SearchSlateDetail(mCoBG_UnitCol w) {
    return (mCoBG_ColDR(w) == mCoBG_ColUL(w) && mCoBG_ColUR(w) != mCoBG_ColDL(w)) ? 5 : 4;
}

// Each half of a slate unit is level, so one corner answers for it: with type 4, areas 0 and 1
// take UL and areas 2 and 3 take DR. The base is not included.
f32 mCoBG_GetAreaYSlatingUnit(const mCoBG_UnitInfo* info, s32 slate_type, s32 area) {
    u32 w = *info->col;
    if (slate_type == 4) {
        if (area == 0 || area == 1) return 10.0f * (f32)mCoBG_ColUL(w);
        if (area == 2 || area == 3) return 10.0f * (f32)mCoBG_ColDR(w);
    } else if (slate_type == 5) {
        if (area == 0 || area == 3) return 10.0f * (f32)mCoBG_ColUR(w);
        if (area == 1 || area == 2) return 10.0f * (f32)mCoBG_ColDL(w);
    }
    return 0.0f;
}

static f32 height_normal_ground(s_xyz* angle, const mCoBG_UnitInfo* info) {
    u32 w = *info->col;
    u32 c = mCoBG_ColCenter(w);
    if (c == mCoBG_ColUL(w) && c == mCoBG_ColDL(w) && c == mCoBG_ColDR(w) && c == mCoBG_ColUR(w)) {
        if (angle != nullptr) *angle = {0, 0, 0};
        return info->base_h + 10.0f * (f32)c;
    }
    s32 area = mCoBG_GetUnitArea(info);
    xyz_t n;
    mCoBG_GetNormTriangle(&n, angle, w, area);
    return info->base_h + mCoBG_GroundPolygonInfo2BgHeight(&n, info);
}

static f32 height_slate_ground(s_xyz* angle, const mCoBG_UnitInfo* info) {
    u32 w = *info->col;
    s32 type = mCoBG_ColUL(w) == mCoBG_ColDR(w) ? 5 : 4;
    if (angle != nullptr) *angle = {0, 0, 0};
    return info->base_h + mCoBG_GetAreaYSlatingUnit(info, type, mCoBG_GetUnitArea(info));
}

f32 mCoBG_GetBGHeight_Normal(s_xyz* angle, const mCoBG_UnitInfo* info) {
    return mCoBG_ColSlate(*info->col) ? height_slate_ground(angle, info) : height_normal_ground(angle, info);
}

void mCoBG_PlussDirectOffset(xyz_t* out, s32 direction, f32 x, f32 y, f32 z) {
    if (direction < 0 || direction > 7) return;
    *out = {x + mCoBG_unit_offset[direction].x, y, z + mCoBG_unit_offset[direction].z};
}

// Compares how far the point's foot lies along the line with a limit that moves with
// mCoBG_WaveCos(). At a cosine of 0 the limit is 0.5: a foot at 0.4 of the length becomes 0.44 and
// gives 11, one at 0.6 becomes 0.66 and gives 22. A line shorter than 0.008 gives 24 rather than a
// division by almost zero.
u32 mCoBG_CheckWaveAtrDetail(const f32* p, const f32* start, const f32* end) {
    f32 foot[2];
    if (!mCoBG_GetCrossLineAndPerpendicular(foot, end, start, p)) return 24;
    f32 dx = end[0] - start[0], dz = end[1] - start[1];
    f32 l = std::sqrt(dx * dx + dz * dz);
    f32 fx = foot[0] - start[0], fz = foot[1] - start[1];
    f32 d = std::sqrt(fx * fx + fz * fz);
    f32 r = l < 0.008f ? -1.0f : 1.1f * d / l;
    if (r <= 0.0f) return 24;
    if (r >= 1.1f) return 22;
    return r > (mCoBG_WaveCos() + 1.0f) * 0.5f ? 22 : 11;
}

u32 mCoBG_GetWaveDynamicAttr(u32 attr, const f32* inside) {
    static const f32 lines[5][4] = {
        {20.0f, 20.0f, 0.0f, 0.0f},   {-20.0f, 20.0f, 0.0f, 0.0f}, {0.0f, 20.0f, 0.0f, -20.0f},
        {0.0f, 0.0f, -20.0f, -20.0f}, {0.0f, 0.0f, 20.0f, 20.0f},
    };
    s32 i;
    switch (attr) {
    case 25: i = 0; break;
    case 26: i = 1; break;
    case 36: i = 2; break;
    case 37: i = 3; break;
    case 38: i = 4; break;
    default: return 24;
    }
    return mCoBG_CheckWaveAtrDetail(inside, &lines[i][0], &lines[i][2]);
}

static bool indoors(void) { return common_data.field_type != 0; }

// Turns the stored attribute into the one that applies at this position. Which half of the unit
// the point is in, the wave, and whether the field is indoors can all change the answer.
u32 mCoBG_Wpos2Attribute(xyz_t wpos) {
    for (s32 hop = 0; hop <= ATTR63_HOP_MAX; hop++) {
        s32 ux, uz;
        s32 inside_field = mFI_Wpos2UtNum(&ux, &uz, wpos);
        u32 a = mCoBG_ColAttr(*mFI_UtNum2UtCol(ux, uz));
        f32 in[2] = {wpos.x - 40.0f * (f32)ux - 20.0f, wpos.z - 40.0f * (f32)uz - 20.0f};
        if (a == 10) return indoors() ? 8 : 2;
        // Steps one whole unit toward the side the point lies on and asks again. The place inside
        // the unit stays the same, so the walk keeps its direction until it meets another
        // attribute.
        if (a == 63) {
            s32 area = area_of(in[0], in[1]);
            wpos.x += mCoBG_unit_offset[area].x;
            wpos.z += mCoBG_unit_offset[area].z;
            continue;
        }
        if (a == 25 || a == 26 || (a >= 36 && a <= 38)) return inside_field ? mCoBG_GetWaveDynamicAttr(a, in) : 22;
        if (a >= 43 && a <= 62) return indoors() ? 8 : 2;
        if (a >= 27 && a <= 31) return mCoBG_woodb_water_info[a - 27][area_of(in[0], in[1])];
        if (a >= 32 && a <= 35) return 7;
        if (a >= 39 && a <= 42) {
            u32 r = mCoBG_grass3_water_info[a - 39][area_of(in[0], in[1])];
            // Just the dry half changes indoors: its 2 becomes 8, while 15 to 21 pass through.
            return (r < 4 && indoors()) ? 8 : r;
        }
        return (a < 4 && indoors()) ? 8 : a;
    }
    // Reached when the walk runs out of hops; no other path returns 63.
    return 63;
}

u32 mCoBG_SearchAttribute(s32 area, xyz_t wpos) {
    if (area < 0 || area > 7) return mCoBG_Wpos2Attribute(wpos);
    wpos.x += mCoBG_unit_offset[area].x;
    wpos.z += mCoBG_unit_offset[area].z;
    return mCoBG_Wpos2Attribute(wpos);
}

// Works on the stored attribute and ignores which half the point is in: 27 gives 15 anywhere in
// the unit, where mCoBG_Wpos2Attribute could give 23. The result is 0 when there is no match.
u32 mCoBG_SearchWaterAttributeFrom4Area(xyz_t wpos) {
    u32 a = mCoBG_ColAttr(*mFI_GetUnitCol(wpos));
    if (a >= 12 && a <= 21) return a;
    switch (a) {
    case 27: case 39: return 15;
    case 28: case 40: return 17;
    case 29: case 41: return 19;
    case 30: case 42: return 21;
    default: return 0;
    }
}

// A zero offset is also the valid answer at a unit's centre, so failure has to be read from the
// return value.
s32 mCoBG_Pos2UnitPos(xyz_t* out, xyz_t wpos) {
    xyz_t c;
    if (!mFI_Wpos2UtCenterWpos(&c, wpos)) {
        *out = {0.0f, 0.0f, 0.0f};
        return 0;
    }
    *out = {wpos.x - c.x, 0.0f, wpos.z - c.z};
    return 1;
}
