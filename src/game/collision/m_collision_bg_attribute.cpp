// Small questions about the ground under a position or a unit (placing,
// planting, holes, sand, waves, water, layers, heights) and the setters that
// raise, lower, flatten or re-attribute a unit.
#include "m_collision_bg.h"
#include "collision_neighbours.h"
#include "frame/m_common_data.h"

#include <cmath>
#include <initializer_list>

static f32 mCoBG_wave_cos;
// Holds 0 or 1, since its setter keeps just the lowest bit.
static s32 mCoBG_block_bgcheck_mode;

// The attribute exactly as stored in the unit. mCoBG_Wpos2Attribute can answer differently for two
// points of the same unit, so the two are not interchangeable.
static u32 raw_attr(const xyz_t& wpos) { return mCoBG_ColAttr(*mFI_GetUnitCol(wpos)); }

static bool in_set(u32 a, std::initializer_list<u32> set) {
    for (u32 v : set) {
        if (v == a) return true;
    }
    return false;
}

// ---------------------------------------------------------------- place, plant, villagers

s32 mCoBG_CheckPlace_OrgAttr(u32 attr) { return (l_attribute_action_info[attr & 63] >> 3) & 1; }
s32 mCoBG_CheckPlace(xyz_t wpos) { return mCoBG_CheckPlace_OrgAttr(raw_attr(wpos)); }

// Turns an attribute into a planting class by table, after two special cases: fields where
// planting is refused outright, and attribute 63, which has no class of its own.
s32 mCoBG_Attribute2CheckPlant(u32 attr, const xyz_t* wpos) {
    // A field id with one of bits 12 to 15 set refuses planting: 0x1000 answers -1, while 0x0FFF
    // goes on to the table.
    if (((u32)mFI_GetFieldId() & 0xF000) != 0) return -1;
    xyz_t p = *wpos;
    // An attribute-63 unit plants as the unit below it; the walk is bounded.
    for (s32 hop = 0; attr == 63 && hop < 16 * 16 * 8 * 8; hop++) {
        // One unit is 40 wide, so this steps to the next unit towards +z. The attribute has to be
        // read again after the step, or the loop would run to its bound.
        p.z += 40.0f;
        attr = raw_attr(p);
    }
    // Still 63 after the last permitted step: there was no ordinary unit to borrow from.
    if (attr == 63) return -1;
    s32 cls = l_attribute_action_info[attr & 63] & 7;
    // Class 7 is the table's mark for no planting. Mapping it to -1 gives callers one refusal
    // value for the three ways to fail.
    return cls == 7 ? -1 : cls;
}

s32 mCoBG_CheckPlant(xyz_t wpos) { return mCoBG_Attribute2CheckPlant(raw_attr(wpos), &wpos); }
s32 mCoBG_Attr2CheckPlaceNpc(u32 attr) { return (l_attribute_action_info[attr & 63] >> 4) & 1; }
s32 mCoBG_Wpos2CheckNpc(xyz_t wpos) { return mCoBG_Attr2CheckPlaceNpc(raw_attr(wpos)); }

// ---------------------------------------------------------------- attributes and heights of units

u32 mCoBG_UtNum2BgAttr(s32 ut_x, s32 ut_z) {
    u32* col = mFI_UtNum2UtCol(ut_x, ut_z);
    return col != nullptr ? mCoBG_ColAttr(*col) : 0;
}

u32 mCoBG_Wpos2BgAttribute_Original(xyz_t wpos) { return raw_attr(wpos); }

f32 mCoBG_UtNum2UtCenterY(s32 ut_x, s32 ut_z) {
    // Rows from 112 on, seven blocks of 16 units, answer a constant height and never reach the
    // ground lookup.
    if (ut_z >= 112) return 40.0f;
    // The centre of a unit lies at 20 + 40 * index: unit 3 covers 120 to 160 and is asked at 140.
    return mCoBG_GetBgY_OnlyCenter_FromWpos(xyz_t{20.0f + 40.0f * (f32)ut_x, 0.0f, 20.0f + 40.0f * (f32)ut_z}, 0.0f);
}

// Same position and row limit as above, but through the query for the kept height, so a change
// made to the unit does not show.
f32 mCoBG_UtNum2UtCenterY_Keep(s32 ut_x, s32 ut_z) {
    if (ut_z >= 112) return 40.0f;
    return mCoBG_GetBgY_OnlyCenter_FromWpos2(xyz_t{20.0f + 40.0f * (f32)ut_x, 0.0f, 20.0f + 40.0f * (f32)ut_z}, 0.0f);
}

// The order centre, up-left, down-left, down-right, up-right is shared with mCoBG_hole_data,
// mCoBG_MakeCol and the packed five-point value. Changing it here alone would break the hole match
// and write offsets to the wrong corners.
static void offsets_of(mCoBG_UnitCol w, u32* o) {
    o[0] = mCoBG_ColCenter(w);
    o[1] = mCoBG_ColUL(w);
    o[2] = mCoBG_ColDL(w);
    o[3] = mCoBG_ColDR(w);
    o[4] = mCoBG_ColUR(w);
}

// Replaces the five offsets and carries attribute and slate over from the old word. Offsets must
// already be 0 to 31, because packing cuts off higher bits.
static mCoBG_UnitCol with_offsets(mCoBG_UnitCol w, const u32* o) {
    return mCoBG_MakeCol(mCoBG_ColAttr(w), o[0], o[1], o[2], o[3], o[4], mCoBG_ColSlate(w));
}

u32 mCoBG_GetMinOffset(mCoBG_UnitCol w) {
    u32 o[5];
    offsets_of(w, o);
    u32 m = o[0];
    for (u32 v : o) m = v < m ? v : m;
    return m;
}

u32 mCoBG_GetMaxOffset(mCoBG_UnitCol w) {
    u32 o[5];
    offsets_of(w, o);
    u32 m = o[0];
    for (u32 v : o) m = v > m ? v : m;
    return m;
}

// ---------------------------------------------------------------- holes, sand, grass, waves

s32 mCoBG_GetHoleNumber_ClData(mCoBG_UnitCol w) {
    // A slanted unit is never a hole, whatever its offsets look like.
    if (mCoBG_ColSlate(w)) return -1;
    u32 o[5];
    offsets_of(w, o);
    u32 m = mCoBG_GetMinOffset(w);
    for (s32 n = 0; n < 25; n++) {
        bool same = true;
        // The pattern is relative to the lowest offset, so the match does not depend on ground
        // level: with a lowest offset of 3, a pattern entry of 2 needs a stored offset of 5. The
        // loop leaves a row at its first mismatch.
        for (s32 k = 0; k < 5 && same; k++) same = ((mCoBG_hole_data[n][k] + m) & 31) == o[k];
        if (same) return n;
    }
    return -1;
}

s32 mCoBG_GetHoleNumber(xyz_t wpos) { return mCoBG_GetHoleNumber_ClData(*mFI_GetUnitCol(wpos)); }

s32 mCoBG_BnumUnum2HoleNumber(s32 bx, s32 bz, s32 ux, s32 uz) {
    // A block is 16 units wide, so block 2 and unit 5 give the field unit 37.
    return mCoBG_GetHoleNumber_ClData(*mFI_UtNum2UtCol(bx * 16 + ux, bz * 16 + uz));
}

s32 mCoBG_CheckHole_OrgAttr(u32 a) {
    return in_set(a, {0, 1, 2, 4, 5, 6, 10, 22, 25, 26, 36, 43, 44, 45, 46, 59, 60, 61, 62}) ? 1 : 0;
}

s32 mCoBG_CheckHole(xyz_t wpos) {
    u32 a = raw_attr(wpos);
    if (mCoBG_CheckHole_OrgAttr(a)) return 1;
    // Only attribute 63 gets a closer look, because its answer depends on the position within the
    // unit.
    if (a != 63) return 0;
    xyz_t c;
    if (!mFI_Wpos2UtCenterWpos(&c, wpos)) c = {0.0f, 0.0f, 0.0f};
    // Four points 10 from the centre, one towards each side. They stay inside the 40-wide unit, so
    // they sample its four quarters and not the neighbours.
    static const f32 d[4][2] = {{10.0f, 0.0f}, {-10.0f, 0.0f}, {0.0f, 10.0f}, {0.0f, -10.0f}};
    for (const auto& o : d) {
        // One quarter that cannot take a hole is enough to refuse the whole unit.
        if (!mCoBG_CheckHole_OrgAttr(mCoBG_Wpos2Attribute(xyz_t{c.x + o[0], c.y, c.z + o[1]}))) return 0;
    }
    return 1;
}

// Wider than mCoBG_CheckSandHole_ClData below: attributes 37 and 38 count as sand here but not
// there.
s32 mCoBG_CheckSandUt_ForFish(const xyz_t* wpos) { return in_set(raw_attr(*wpos), {10, 22, 25, 26, 36, 37, 38}); }
s32 mCoBG_CheckSandHole_ClData(mCoBG_UnitCol w) { return in_set(mCoBG_ColAttr(w), {10, 22, 25, 26, 36}); }

s32 mCoBG_CheckAirSwing(xyz_t wpos) {
    u32 a = raw_attr(wpos);
    return ((a >= 11 && a <= 21) || a == 24 || (a >= 37 && a <= 46) || (a >= 55 && a <= 62)) ? 1 : 0;
}

s32 mCoBG_CheckGrassX_ClData(mCoBG_UnitCol w) {
    u32 a = mCoBG_ColAttr(w);
    return (a == 3 || (a >= 47 && a <= 54)) ? 1 : 0;
}
s32 mCoBG_CheckGrassX(const xyz_t* wpos) { return mCoBG_CheckGrassX_ClData(*mFI_GetUnitCol(*wpos)); }
s32 mCoBG_CheckWave_ClData(mCoBG_UnitCol w) { return in_set(mCoBG_ColAttr(w), {11, 25, 26, 36, 37, 38}); }
s32 mCoBG_CheckWave(const xyz_t* wpos) { return mCoBG_CheckWave_ClData(*mFI_GetUnitCol(*wpos)); }
// Narrower than mCoBG_CheckWave_ClData: attributes 37 and 38 answer 1 there and 0 here. Choose
// between them with that in mind.
s32 mCoBG_CheckWaveAttr(u32 a) { return in_set(a, {11, 25, 26, 36}); }
s32 mCoBG_CheckCliffAttr(u32 a) { return (a >= 47 && a <= 58) ? 1 : 0; }
// Attribute 11 counts as a wave but not as water, and 24, 37 and 38 are water that the OutOfSea
// variant below leaves out.
s32 mCoBG_CheckWaterAttribute(u32 a) { return ((a >= 12 && a <= 21) || a == 24 || a == 37 || a == 38) ? 1 : 0; }
s32 mCoBG_CheckWaterAttribute_OutOfSea(u32 a) { return (a >= 12 && a <= 21) ? 1 : 0; }
s32 mCoBG_WoodSoundEffect(const xyz_t* wpos) {
    u32 a = raw_attr(*wpos);
    return (a == 23 || (a >= 27 && a <= 31)) ? 1 : 0;
}

s32 mCoBG_CheckAcceptDesignSign(const xyz_t* wpos) {
    s32 bx, bz, ux, uz;
    if (!mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, *wpos)) return 0;
    // Index of the unit within its block, row by row, from 0 to 255. The fixed areas and the gate
    // data below use the same numbering.
    s32 o = 16 * uz + ux;
    // In block 3, 2 this closes columns 6 to 9 of the last two rows: 230 is 14 * 16 + 6 and 246 is
    // 15 * 16 + 6.
    if (bx == 3 && bz == 2 && ((o >= 230 && o <= 233) || (o >= 246 && o <= 249))) return 0;
    // In the block below it, columns 7 and 8 of the first three rows are closed.
    if (bx == 3 && bz == 3 && in_set((u32)o, {7, 8, 23, 24, 39, 40})) return 0;
    s32 type = mFI_BkNum2BlockType(bx, bz);
    for (s32 dir = 0; dir < 4; dir++) {
        s32 count = 0;
        // Collects the gates on each of the block's four sides. A null pointer means there is
        // nothing to compare on that side, which the loop condition handles.
        const mRF_gate_c* gates = mRF_BlockTypeDirect2GateData(&count, type, dir);
        for (s32 i = 0; gates != nullptr && i < count; i++) {
            // A gate names two units, and a sign on either one is refused.
            if (gates[i].ut0 == o || gates[i].ut1 == o) return 0;
        }
    }
    if (mCoBG_CheckGrassX(wpos)) return 0;
    if (mCoBG_CheckWave(wpos)) return 0;
    return 1;
}

// ---------------------------------------------------------------- heights

f32 mCoBG_GetBgHeightGapBetweenNowDefault(xyz_t wpos) {
    // Present height minus kept height: positive where the unit is raised, negative where it is
    // lowered.
    return mCoBG_Wpos2BgUtCenterHeight_AddColumn(wpos) - mCoBG_GetBgY_OnlyCenter_FromWpos2(wpos, 0.0f);
}

// The cast drops the fraction, so a gap of 0.9 or -0.9 counts as none, while one offset step of 10
// does count. This hides rounding errors of the height calculation.
s32 mCoBG_ExistHeightGap_KeepAndNow(xyz_t wpos) { return (s32)mCoBG_GetBgHeightGapBetweenNowDefault(wpos) != 0; }

s32 mCoBG_ExistHeightGap_KeepAndNow_Detail(xyz_t wpos) {
    u32 a = raw_attr(wpos);
    if (a >= 27 && a <= 31) return 0;
    if (!mCoBG_ExistHeightGap_KeepAndNow(wpos)) return 0;
    mCoBG_UnitInfo info;
    mCoBG_Wpos2UnitInfo(&info, wpos);
    if (info.slate) {
        f32 c = mCoBG_Wpos2BgUtCenterHeight_AddColumn(wpos);
        f32 dx = info.inside_x, dz = info.inside_z;
        // The two diagonals through the centre pick the corners of the side the position is on.
        // Inside 5, -10 gives 15 for x - z and -5 for x + z, so the up-right and up-left corners
        // are taken, the two ends of the upper edge.
        f32 o = dx - dz >= 0.0f ? info.ur_h : info.dl_h;
        f32 r = dx + dz >= 0.0f ? info.dr_h : info.ul_h;
        // On a slanted unit a centre higher than either corner of that edge does not count as a
        // gap.
        if (c > o || c > r) return 0;
    }
    return 1;
}

f32 mCoBG_Wpos2GroundCheckOnly(const xyz_t* wpos, f32 amount) {
    f32 d = mCoBG_GetBgY_AngleS_FromWpos(nullptr, *wpos, amount) - wpos->y;
    // How far the point lies below the ground: 20 for a point at 30 over ground at 50, and 0 once
    // it is at or above the ground.
    return d > 0.0f ? d : 0.0f;
}

f32 mCoBG_GetShadowBgY_AngleS_FromWpos(s_xyz* angle, xyz_t wpos, f32 amount) {
    if (angle != nullptr) *angle = {0, 0, 0};
    s32 ux, uz;
    mFI_Wpos2UtNum(&ux, &uz, wpos);
    mCoBG_UnitInfo info;
    mCoBG_Wpos2UnitInfo(&info, wpos);
    s32 keep = mFI_UtNum2UtKeepH(ux, uz);
    // The real slope is used while the centre still has its kept offset, and for attributes 27 to
    // 31 in either case.
    if ((s32)mCoBG_ColCenter(*info.col) == keep || (info.attr >= 27 && info.attr <= 31)) {
        return mCoBG_GetBGHeight_Normal(angle, &info) - amount;
    }
    if (angle != nullptr) *angle = {0, 0, 0};
    // A unit whose centre has been raised or lowered is treated as level ground at its kept
    // height, with angle zero: base_h 40 and a kept offset of 4 give 80 before amount is taken
    // off.
    return info.base_h + 10.0f * (f32)keep - amount;
}

f32 mCoBG_Wpos2BgHeight_AngleSXXX(s_xyz* angle, xyz_t wpos, f32 amount) {
    if (angle != nullptr) *angle = {0, 0, 0};
    mCoBG_UnitInfo info;
    mCoBG_Wpos2UnitInfo(&info, wpos);
    // The terrain angle goes to a local first, so that the caller's angle stays zero when a column
    // turns out to be the higher surface.
    s_xyz na = {0, 0, 0};
    f32 n = mCoBG_GetBGHeight_Normal(&na, &info);
    f32 k = mCoBG_GetBGHeight_Column(wpos, &info);
    // The terrain slope is handed out just where terrain is the surface stood on. With a null
    // angle the code below runs instead and gives the same height, since the larger of the two is
    // then n as well.
    if (angle != nullptr && k <= n && n >= -100.0f) {
        *angle = na;
        return n - amount;
    }
    f32 r = n > k ? n : k;
    // Heights are cut off at -100, so a missing surface cannot return an arbitrarily low value;
    // amount is subtracted afterwards.
    r = r > -100.0f ? r : -100.0f;
    return r - amount;
}

s32 mCoBG_CheckUtFlat(const xyz_t* wpos) {
    u32 w = *mFI_GetUnitCol(*wpos);
    // Compares the five offsets and nothing else: the slate bit and the attribute have no part in
    // the answer.
    return mCoBG_GetMinOffset(w) == mCoBG_GetMaxOffset(w) ? 1 : 0;
}

s32 mCoBG_Height2GetLayer(f32 h) {
    if (h < 100.0f) return 0;
    // The top layer exists just when mRF_CheckFieldStep3 agrees. A height of 250 is layer 2 then
    // and layer 1 otherwise, and exactly 100 is already layer 1.
    if (mRF_CheckFieldStep3() && h >= 220.0f) return 2;
    return 1;
}

s32 mCoBG_GetLayer(const xyz_t* wpos) { return mCoBG_Height2GetLayer(mCoBG_GetBgY_OnlyCenter_FromWpos2(*wpos, 0.0f)); }

f32 mCoBG_GetBalloonGroundY(const xyz_t* wpos) {
    u32 a = mCoBG_Wpos2Attribute(*wpos);
    s32 bx, bz;
    mFI_Wpos2BlockNum(&bx, &bz, *wpos);
    bool water = mCoBG_CheckWaterAttribute(a);
    // These places use a fixed ground of 40 and skip the height lookup: water in blocks whose kind
    // has bit 0x800, and five attributes wherever they are.
    if (((mFI_BkNum2BlockKind(bx, bz) & 0x800) && water) || in_set(a, {11, 22, 24, 37, 38})) return 40.0f;
    mCoBG_UnitInfo info;
    mCoBG_Wpos2UnitInfo(&info, *wpos);
    f32 h = mCoBG_GetBGHeight_Normal(nullptr, &info);
    // Over other water the answer is 40 above the bed, higher than the surface that
    // mCoBG_GetWaterHeight_File puts 20 above the bed.
    return water ? h + 40.0f : h;
}

// ---------------------------------------------------------------- water

static const u8 bridge_search_water[9] = {0x03, 0x06, 0x0C, 0x09, 0xF0, 0x01, 0x08, 0x02, 0x04};
// Both tables are bit sets of directions: bit n set means that the neighbour in direction n is
// searched. The row is the attribute minus 27 above and minus 39 here, so the attribute ranges
// below must match the table lengths.
static const u8 grass3_search_water[4] = {0x03, 0x06, 0x0C, 0x09};

f32 mCoBG_GetWaterHeight_File(xyz_t wpos, const char*, s32) {
    u32 a = raw_attr(wpos);
    // These attributes have a fixed surface at 20 that does not follow the bed.
    if (a == 24 || a == 37 || a == 38) return 20.0f;
    if (a >= 12 && a <= 21) return mCoBG_Wpos2BgHeight_AngleSXXX(nullptr, wpos, 0.0f) + 20.0f;
    if (a >= 27 && a <= 35) {
        for (s32 dir = 0; dir < 8; dir++) {
            // Directions are tried from bit 0 upwards and the first neighbour with water decides,
            // so the order matters where two neighbours have water at different heights.
            if (!(bridge_search_water[a - 27] & (1 << dir))) continue;
            xyz_t n = wpos;
            mCoBG_PlussDirectOffset(&n, dir, wpos.x, wpos.y, wpos.z);
            u32 b = raw_attr(n);
            if (b == 24 || b == 37 || b == 38) return 20.0f;
            if (b >= 12 && b <= 21) return mCoBG_Wpos2BgHeight_AngleSXXX(nullptr, n, 0.0f) + 20.0f;
        }
        return -100.0f;
    }
    if (a >= 39 && a <= 42) {
        // The stored attribute cannot tell whether this point is in the water, so the attribute at
        // the point itself is asked. Two points in one unit can therefore get different answers.
        u32 r = mCoBG_Wpos2Attribute(wpos);
        if (!(r >= 12 && r <= 21)) return -100.0f;
        for (s32 dir = 0; dir < 8; dir++) {
            if (!(grass3_search_water[a - 39] & (1 << dir))) continue;
            xyz_t n = wpos;
            mCoBG_PlussDirectOffset(&n, dir, wpos.x, wpos.y, wpos.z);
            u32 b = raw_attr(n);
            if (b >= 12 && b <= 21) return mCoBG_Wpos2BgHeight_AngleSXXX(nullptr, n, 0.0f) + 20.0f;
        }
    }
    return -100.0f;
}

s32 mCoBG_SearchWaterLimitDistN(xyz_t* out, s16 angle, s32 n, f32 sx, f32 sz, f32 distance) {
    *out = {0.0f, 0.0f, 0.0f};
    // Also protects the division by n in the step below.
    if (n <= 0) return 0;
    f32 dir[2] = {0.0f, 1.0f};
    // Turns the +z direction by the angle. The factor is 2 pi / 65536, the radians in one step of
    // a 16-bit angle, so 0x4000 becomes a quarter turn.
    mCoBG_RotateY(dir, (f32)angle * 9.58738e-5f);
    static const f32 around[4][2] = {{12.0f, 12.0f}, {12.0f, -12.0f}, {-12.0f, -12.0f}, {-12.0f, 12.0f}};
    // Both ends are sampled, which makes n + 1 points: distance 100 with n = 4 tests 0, 25, 50, 75
    // and 100. The first match wins, so a point near the start is preferred.
    for (s32 i = 0; i <= n; i++) {
        f32 step = distance / (f32)n * (f32)i;
        xyz_t p = {sx + dir[0] * step, 0.0f, sz + dir[1] * step};
        if (!mCoBG_CheckWaterAttribute(mCoBG_Wpos2Attribute(p))) continue;
        bool all = true;
        for (const auto& o : around) {
            // Water at the point alone is not enough: four points diagonally around it, 12 off on
            // each axis, must be water too, which rejects spots close to a bank.
            if (!mCoBG_CheckWaterAttribute(mCoBG_Wpos2Attribute(xyz_t{p.x + o[0], 0.0f, p.z + o[1]}))) {
                all = false;
                break;
            }
        }
        if (!all) continue;
        // The height is filled in last because the tests before it look just at x and z.
        p.y = mCoBG_GetWaterHeight_File(p, __FILE__, __LINE__);
        *out = p;
        return 1;
    }
    return 0;
}

// Water 37 and 38 (beach corners) answer "water" with no current.
s32 mCoBG_GetWaterFlow(xyz_t* flow, u32 a) {
    // The index is the attribute minus 12, so the ten rows cover 12 to 21. The diagonal rows use
    // 0.5 / sqrt(2) on both axes, which keeps their speed at 0.5 like the straight ones; the
    // second row points straight down.
    static const xyz_t flow_data[10] = {
        {0.0f, 0.0f, 0.0f},          {0.0f, -5.0f, 0.0f},         {0.0f, 0.0f, -0.5f},
        {-0.35355338f, 0.0f, -0.35355338f}, {-0.5f, 0.0f, 0.0f}, {-0.35355338f, 0.0f, 0.35355338f},
        {0.0f, 0.0f, 0.5f},          {0.35355338f, 0.0f, 0.35355338f}, {0.5f, 0.0f, 0.0f},
        {0.35355338f, 0.0f, -0.35355338f},
    };
    if (a >= 12 && a <= 21) {
        *flow = flow_data[a - 12];
        return 1;
    }
    if (a == 24) {
        *flow = {0.0f, 0.0f, -1.0f};
        return 1;
    }
    *flow = {0.0f, 0.0f, 0.0f};
    return (a == 37 || a == 38) ? 1 : 0;
}

// The value is stored and handed back by mCoBG_WaveCos unchanged; no cosine is taken here.
void mCoBG_WaveCos2BgCheck(f32 phase) { mCoBG_wave_cos = phase; }
f32 mCoBG_WaveCos(void) { return mCoBG_wave_cos; }

// ---------------------------------------------------------------- ball rolling

s32 mCoBG_CheckAttribute_BallRolling(s16* angles, const xyz_t* wpos) {
    // -1 stands for no wall, and mCoBG_CheckBallRollingArea recognises it. Both slots are set
    // before the early return, so the caller can read them after an answer of 0 too.
    angles[0] = angles[1] = -1;
    u32 a = raw_attr(*wpos);
    if (a < 27 || a > 62) return 0;
    for (s32 k = 0; k < 2; k++) {
        s32 idx = mCoBG_forbid_vector_idx[a - 27][k];
        // Half a turn is taken off, which reverses the wall's direction: 0x2000 becomes 0xA000.
        // The cast back to s16 does the wrapping.
        if (idx >= 0) angles[k] = (s16)(mCoBG_make_vector_table[idx].angle - (s16)0x8000);
    }
    return 1;
}

f32 mCoBG_CheckBallRollingAreaRate(const f32* p, const f32* s, const f32* e) {
    f32 foot[2];
    // Measures how far along the line from s to e the point lies, as a share of its length: 0 at
    // s, 1 at e. Without a foot point the answer is 1.
    if (!mCoBG_GetCrossLineAndPerpendicular(foot, e, s, p)) return 1.0f;
    f32 lx = e[0] - s[0], lz = e[1] - s[1];
    f32 l = std::sqrt(lx * lx + lz * lz);
    f32 fx = foot[0] - s[0], fz = foot[1] - s[1];
    // A line shorter than 0.008 gets -1 and is not divided by.
    f32 rate = l < 0.008f ? -1.0f : std::sqrt(fx * fx + fz * fz) / l;
    // Checked after the rate is worked out, and it overrides it: a foot beyond either end answers
    // -1 whatever the distance.
    if (!mCoBG_RangeCheckLinePoint(s, e, foot)) return -1.0f;
    return rate;
}

f32 mCoBG_CheckBallRollingArea(s16 angle, const xyz_t* wpos) {
    static const struct {
        u16 angle;
        f32 line[4];
    } lines[8] = {
        {0x0000, {0.0f, 20.0f, 0.0f, -20.0f}}, {0x2000, {0.0f, 0.0f, -20.0f, 0.0f}},
        {0x4000, {20.0f, 0.0f, -20.0f, 0.0f}}, {0x6000, {0.0f, 0.0f, -20.0f, 20.0f}},
        {0x8000, {0.0f, -20.0f, 0.0f, 20.0f}}, {0xA000, {0.0f, 0.0f, -20.0f, -20.0f}},
        {0xC000, {-20.0f, 0.0f, 20.0f, 0.0f}}, {0xE000, {0.0f, 0.0f, 20.0f, -20.0f}},
    };
    if (angle == -1) return 1.0f;
    xyz_t in;
    if (!mCoBG_Pos2UnitPos(&in, *wpos)) return 1.0f;
    for (const auto& l : lines) {
        // The angle must match one of the eight directions exactly; one in between falls through
        // to 1. The cast is needed because 0xC000 arrives as a negative s16 and would never equal
        // the unsigned table value.
        if (l.angle != (u16)angle) continue;
        f32 p[2] = {in.x, in.z};
        // For angle 0x4000 the line runs from x 20 to x -20. A ball at 10, 5 has its foot at 10,
        // 0, a quarter of the way, so the rate is 0.25.
        return mCoBG_CheckBallRollingAreaRate(p, &l.line[0], &l.line[2]);
    }
    return 1.0f;
}

s32 mCoBG_Wpos2CheckSlateCol(const xyz_t* wpos, s32 flag) {
    u32 w = *mFI_GetUnitCol(*wpos);
    if (mCoBG_ColSlate(w)) return 1;
    u32 a = mCoBG_ColAttr(w);
    // The flag widens the question to attributes that are treated like slanted ground although
    // their slate bit is clear.
    return (flag && ((a >= 27 && a <= 30) || (a >= 37 && a <= 42) || (a >= 55 && a <= 58))) ? 1 : 0;
}

// ---------------------------------------------------------------- setters

s32 mCoBG_OffsetInRule(s32 v) { return v < 0 ? 0 : (v > 31 ? 31 : v); }

// Limits a change of all five offsets so that the highest stays at most 31
// and the lowest at least 0: the unit keeps its shape and no offset wraps.
static s32 tidy_change(s32 change, mCoBG_UnitCol w) {
    s32 hi = (s32)mCoBG_GetMaxOffset(w), lo = (s32)mCoBG_GetMinOffset(w);
    // With a highest offset of 29 a change of 5 shrinks to 2. The result is then not negative, so
    // at most one of the two limits takes effect.
    if (hi + change > 31) change = 31 - hi;
    if (lo + change < 0) change = -lo;
    return change;
}

static mCoBG_UnitCol shift_all(mCoBG_UnitCol w, s32 change) {
    u32 o[5];
    offsets_of(w, o);
    // Relies on tidy_change having limited the change. An offset of 31 raised by 1 would otherwise
    // be packed as 0.
    for (u32& v : o) v = (u32)((s32)v + change);
    return with_offsets(w, o);
}

void mCoBG_SetPlussOffset(xyz_t wpos, s16 change, s16 attr) {
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, wpos)) return;
    u32* col = mFI_UtNum2UtCol(ux, uz);
    u32 w = *col;
    s32 keep = mFI_UtNum2UtKeepH(ux, uz);
    s32 c = (s32)mCoBG_ColCenter(w);
    // The unit is first moved back so that its centre has the kept offset, and the change is
    // applied from there. With a kept offset of 4, a centre of 6 and a change of 1 the centre ends
    // at 5, and a second call gives 5 again.
    if (c != keep) w = shift_all(w, tidy_change(keep - c, w));
    w = shift_all(w, tidy_change(change, w));
    // 100 cannot be a real attribute, as those end at 63, so it serves as "leave it alone". The
    // mask clears bits 26 to 31 and keeps slate and offsets.
    if (attr != 100) w = (w & 0x03FFFFFFu) | ((u32)(attr & 63) << 26);
    *col = w;
}

void mCoBG_Ut2SetPluss5PointOffset_file(s32 ut_x, s32 ut_z, u64 value, const char* file, s32 line) {
    xyz_t c;
    mFI_UtNum2CenterWpos(&c, ut_x, ut_z);
    s32 ux, uz;
    // The unit is turned into a position and back, and nothing is written unless the same unit
    // comes out, so indices off the field cannot change some other unit.
    if (!mFI_Wpos2UtNum(&ux, &uz, c) || ux != ut_x || uz != ut_z) return;
    mCoBG_SetPluss5PointOffset_file(c, value, file, line);
}

void mCoBG_SetPluss5PointOffset_file(xyz_t wpos, u64 value, const char*, s32) {
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, wpos)) return;
    u32* col = mFI_UtNum2UtCol(ux, uz);
    u32 w = *col;
    s32 keep = mFI_UtNum2UtKeepH(ux, uz);
    u32 attr = (u32)(value & 0xFF);
    s8 ch[5];
    // Byte 0 is the attribute, so change k sits in byte k + 1, in the order of offsets_of. The
    // cast to s8 restores the sign: 0xFF is -1.
    for (s32 k = 0; k < 5; k++) ch[k] = (s8)((value >> (8 * (k + 1))) & 0xFF);
    u32 slate = (u32)((value >> 48) & 1);
    // A flat unit may be given a new shape; an uneven one can just be levelled, which keeps one
    // shape from being laid over another.
    if (mCoBG_GetMinOffset(w) == mCoBG_GetMaxOffset(w)) {
        u32 o[5];
        // Each offset is limited on its own, unlike in mCoBG_SetPlussOffset, so a shape near the
        // limits can lose depth: a kept offset of 30 with a change of 3 ends at 31.
        for (s32 k = 0; k < 5; k++) o[k] = (u32)mCoBG_OffsetInRule(keep + ch[k]);
        w = mCoBG_MakeCol(mCoBG_ColAttr(w), o[0], o[1], o[2], o[3], o[4], slate);
    } else {
        for (s8 v : ch) {
            // A non-zero change on an uneven unit leaves the word untouched, attribute included,
            // and the caller is not told. Level it first with mCoBG_Ut2SetDefaultOffset.
            if (v != 0) return;
        }
        u32 k = (u32)keep & 31;
        // The five points go to the kept offset and the slate bit is cleared, as level ground has
        // no slant.
        w = mCoBG_MakeCol(mCoBG_ColAttr(w), k, k, k, k, k, 0);
    }
    if (attr != 100) w = (w & 0x03FFFFFFu) | ((attr & 63) << 26);
    *col = w;
}

void mCoBG_Ut2SetDefaultOffset(s32 ut_x, s32 ut_z) {
    mCoBG_Ut2SetPluss5PointOffset_file(ut_x, ut_z, mCoBG_DEFAULT_5POINT_VALUE, __FILE__, __LINE__);
}

// Changes the attribute alone. 100 does nothing, as in the other setters, and higher bits are
// dropped, so 64 would be stored as 0.
void mCoBG_SetAttribute(xyz_t wpos, s16 attr) {
    s32 ux, uz;
    if (attr == 100 || !mFI_Wpos2UtNum(&ux, &uz, wpos)) return;
    u32* col = mFI_UtNum2UtCol(ux, uz);
    *col = (*col & 0x03FFFFFFu) | ((u32)(attr & 63) << 26);
}

s32 mCoBG_Change2PoorAttr(mCoBG_UnitCol* word) {
    // Pairs of old and new attribute. The new values 2 and 6 are not old values themselves, so a
    // second call on the same word changes nothing and returns 0.
    static const u8 change_data[4][2] = {{0, 2}, {1, 2}, {4, 6}, {5, 6}};
    u32 a = mCoBG_ColAttr(*word);
    for (const auto& c : change_data) {
        if (c[0] == a) {
            *word = (*word & 0x03FFFFFFu) | ((u32)c[1] << 26);
            return 1;
        }
    }
    return 0;
}

void mCoBG_InitBlockBgCheckMode(void) { mCoBG_block_bgcheck_mode = 0; }
s32 mCoBG_ChangeBlockBgCheckMode(s32 mode) {
    mCoBG_block_bgcheck_mode = mode & 1;
    return mCoBG_block_bgcheck_mode;
}
s32 mCoBG_GetBlockBgCheckMode(void) { return mCoBG_block_bgcheck_mode; }
