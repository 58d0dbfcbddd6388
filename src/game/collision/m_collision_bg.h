// collision/: terrain collision on the unit grid, object collision, the
// actors' movement helpers and their shadows. It calls frame, services,
// graphics, actors and the camera; what it needs of the town is named in
// collision_neighbours.h.
//
// Terrain collision: the unit grid's collision words, the wall, column and
// ground checks that keep actors on the terrain, moving collisions, item
// columns, decal circles, line checks and the small terrain queries and
// setters the rest of the game uses.
//
// The checks work in static scratch records (the wall list, the unit square,
// the actor information of the check in progress): they run on the game
// thread only and are not re-entrant.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"

struct Actor;
struct Game_play;

// ---------------------------------------------------------------- records

// One hit wall: the angle of its normal (182: empty slot) and its kind
// (0 normal wall or column, 1 attribute wall or hole column, 2 none).
typedef struct mCoBG_WallInfo {
    // A slot counts as empty at 182, not at 0, so clearing a record to zero bytes would leave two
    // slots that read as walls with a normal angle of 0.
    s16 angleY;
    s16 type;
} mCoBG_WallInfo;

// A packed word: single-bit flags share it with small numeric fields, so a field has to be masked
// and shifted out, and set without disturbing its neighbours. On the ground with a wall count of 1
// and attribute 12 it reads 0x1 + 0x800 + 0x60000 = 0x60801. Bits 23 and 25 have no name below.
typedef u32 mCoBG_CheckResult;

// The outcome of a check as the caller keeps it, while mCoBG_ActorInf is the working copy. The
// wall heights, ground height and two wall slots appear in both records, so a change to one of
// those fields usually concerns the other as well.
typedef struct mCoBG_Check {
    // These five words put the result word at byte 20. Removing them would move the fields that
    // follow for any code that relies on the layout.
    u32 lead[5];  // not read or written by the terrain checks
    mCoBG_CheckResult result;
    f32 wall_top;
    f32 wall_bottom;
    f32 ground_y;
    // Two slots, so at most two walls can be reported, for example both sides of a corner.
    mCoBG_WallInfo wall_info[2];
    s16 front_wall_angle;
} mCoBG_Check;

// Result bits.
#define mCoBG_RES_ON_GROUND 0x1u
// The next field starts at bit 6, which leaves bits 1 to 5 for attribute walls.
#define mCoBG_RES_ATR_WALL_SHIFT 1
// The same five-bit room again, bits 6 to 10, ending where the wall count starts.
#define mCoBG_RES_WALL_SHIFT 6
#define mCoBG_RES_WALL_COUNT_SHIFT 11
// The mask is already in position: apply it first and shift down by 11 afterwards. Three bits hold
// a count of 0 to 7.
#define mCoBG_RES_WALL_COUNT_MASK (7u << 11)
#define mCoBG_RES_JUMP (1u << 14)
#define mCoBG_RES_ATTR_SHIFT 15
// Six bits, 15 to 20, the same width as the attribute in the unit collision word, so an attribute
// from 0 to 63 fits without loss.
#define mCoBG_RES_ATTR_MASK (0x3Fu << 15)
#define mCoBG_RES_ON_MOVE_BG (1u << 21)
#define mCoBG_RES_IN_WATER (1u << 22)
#define mCoBG_RES_CAUGHT (1u << 24)
#define mCoBG_RES_FRONT_45 (1u << 26)

// The unit collision word: bit 0 slate, then five 5-bit height offsets
// (centre, up-left, down-left, down-right, up-right) and the attribute in
// bits 26-31. Up, left, down, right are -z, -x, +z, +x.
typedef u32 mCoBG_UnitCol;

static inline u32 mCoBG_ColSlate(u32 w) { return w & 1; }
// A raw offset from 0 to 31, not a height. The shadow query turns a centre offset into a height as
// base_h + 10 * offset, so one step is 10 world units.
static inline u32 mCoBG_ColCenter(u32 w) { return (w >> 1) & 31; }
static inline u32 mCoBG_ColUL(u32 w) { return (w >> 6) & 31; }
static inline u32 mCoBG_ColDL(u32 w) { return (w >> 11) & 31; }
static inline u32 mCoBG_ColDR(u32 w) { return (w >> 16) & 31; }
static inline u32 mCoBG_ColUR(u32 w) { return (w >> 21) & 31; }
// No mask is needed: the word is unsigned, so shifting out the lower 26 bits leaves just the six
// attribute bits.
static inline u32 mCoBG_ColAttr(u32 w) { return w >> 26; }
// Inverse of the readers above. Each argument is cut to its field width and not clamped, so an
// offset of 32 would become 0 and -1 would become 31; callers limit offsets beforehand. Attribute
// 12 with five offsets of 4 and no slate gives 0x30842108.
static inline u32 mCoBG_MakeCol(u32 attr, u32 c, u32 ul, u32 dl, u32 dr, u32 ur, u32 slate) {
    return (slate & 1) | ((c & 31) << 1) | ((ul & 31) << 6) | ((dl & 31) << 11) | ((dr & 31) << 16) |
           ((ur & 31) << 21) | ((attr & 63) << 26);
}

// One unit unpacked for a check. The corner heights are world heights, so they can be compared
// directly with ground heights, while the offsets in the word need base_h and the step of 10
// first.
typedef struct mCoBG_UnitInfo {
    // Points at the word and does not hold a copy. A later write to that word is visible here but
    // not in the heights, slate and attr fields, which keep the values they were filled with.
    mCoBG_UnitCol* col;
    f32 ul_h;
    f32 dl_h;
    f32 dr_h;
    f32 ur_h;
    // World height of offset 0 in this unit: with base_h 40 and an offset of 4 the ground stands
    // at 80.
    f32 base_h;
    // Position relative to the unit's centre, not its corner. The signs of x - z and x + z
    // therefore tell on which side of the two diagonals a point lies, which the height-gap query
    // uses to pick corners.
    f32 inside_x;
    f32 inside_z;
    s32 ut_x;
    s32 ut_z;
    s32 slate;
    u8 attr;
    u16 fg;
} mCoBG_UnitInfo;

// Working record of one check. It holds both the present and the previous centre, because a wall
// test needs the movement between them and not just the end point.
typedef struct mCoBG_ActorInf {
    s16 id;
    u8 special;
    u8 old_on_ground;
    u8 old_in_water;
    f32 speed_x;
    f32 speed_z;
    xyz_t center;
    xyz_t old_center;
    xyz_t rev_pos;
    f32 range;
    f32 ground_dist;
    f32 old_ground_y;
    f32 ground_y;
    f32 wall_top;
    f32 wall_bottom;
    mCoBG_WallInfo wall_info[2];
    s16 check_range;
    s32 skip_ut_x;
    s32 skip_ut_z;
} mCoBG_ActorInf;

struct mCoBG_MoveBg;

// One wall as a segment seen from above, start and end being x, z pairs. Top and bottom are stored
// separately for each end, so a wall along sloping ground can have slanted edges.
typedef struct mCoBG_UnitVec {
    f32 start[2];
    f32 end[2];
    f32 top_s;
    f32 btm_s;
    f32 top_e;
    f32 btm_e;
    f32 normal[2];
    s16 angle;
    u8 type;
    struct mCoBG_MoveBg* move_bg;
    u8 atr_wall;
} mCoBG_UnitVec;

// An upright cylinder. The ground height sits between x and z, so a positional initialiser has to
// follow the order x, ground, z, top, radius.
typedef struct mCoBG_Column {
    f32 x;
    f32 ground;
    f32 z;
    f32 top;
    f32 radius;
    s16 kind;
    s32 ut_x;
    s32 ut_z;
} mCoBG_Column;

// Capacity of the wall array in mCoBG_VecInf. The array does not grow, so code that appends a wall
// must compare unit_count with this first.
#define mCoBG_WALL_MAX 128
// Capacity of the column array, with the same duty for whoever appends to it.
#define mCoBG_COLUMN_MAX 16

// Two fixed arrays, each with its own count. An entry at or beyond its count carries no meaning
// and may hold data from an earlier check.
typedef struct mCoBG_VecInf {
    s32 unit_count;
    mCoBG_UnitVec vec[mCoBG_WALL_MAX];
    s32 col_count;
    mCoBG_Column col[mCoBG_COLUMN_MAX];
} mCoBG_VecInf;

// Who touches a moving collision, kept apart for actors at its sides and actors on top of it. The
// arrays have room for five and six entries, and their counts must stay within that.
typedef struct mCoBG_MoveBgContact {
    struct {
        s16 id;
        s16 side;
    } side[5];
    s32 side_count;
    s16 on[6];
    s32 on_count;
} mCoBG_MoveBgContact;
// The sum is 5 * 4 for the sides, 4 for their count, 6 * 2 for the actors on top and 4 for their
// count. Adding one entry to either array changes the size and stops the build here.
static_assert(sizeof(mCoBG_MoveBgContact) == 40, "contact records are 40 bytes");

// Position, angle, scale, offset and contacts are held as pointers, so the record follows its
// owner's movement without being updated. What they point at must stay alive for as long as the
// record is in use.
typedef struct mCoBG_MoveBg {
    xyz_t* pos;
    xyz_t* last_pos;
    s16* angle_y;
    mCoBG_MoveBgContact* contact;
    // Four separate extents, so the box need not be symmetrical about its position. The order +x,
    // -x, -z, +z is fixed by the array index.
    const f32* size;  // +x, -x, -z, +z half-extents
    xyz_t* offset;
    f32 height;
    s32 attribute;
    f32 range;
    f32* scale;
} mCoBG_MoveBg;

#define mCoBG_MOVE_BG_MAX 64
// The slots hold pointers, so the manager does not store the records themselves. A record whose
// memory goes away while its slot still points at it leaves a dangling entry.
typedef struct mCoBG_MoveBgMgr {
    mCoBG_MoveBg* slot[mCoBG_MOVE_BG_MAX];
    s32 count;
} mCoBG_MoveBgMgr;

typedef s32 (*mCoBG_RemoveFgTest)(u16 item);

// The test receives the actor as well as the item, so one item can be solid for one actor and open
// for another.
typedef struct mCoBG_FgCollision {
    s32 (*test)(u16 item, Actor* actor);
    f32 radius;
    f32 height;
    s32 kind;
} mCoBG_FgCollision;

// A decal circle with a changing radius: the start, end and present radius are kept side by side,
// with the total and remaining time as 16-bit counts.
typedef struct mCoBG_DecalCircle {
    xyz_t pos;
    s32 active;
    f32 start_r;
    f32 end_r;
    f32 now_r;
    s16 total;
    s16 remain;
} mCoBG_DecalCircle;

// ---------------------------------------------------------------- shared state

extern mCoBG_ActorInf l_ActorInf;
// Shared by the checks in progress, so its contents are valid just for the current one. Starting
// another check from inside a check would overwrite the walls the outer one still needs.
extern mCoBG_VecInf l_VecInf;
// Fifty entries are enough for a square of 7 by 7 units, which takes 49.
extern mCoBG_UnitInfo l_crtutInf[50];
extern mCoBG_MoveBgMgr l_mBgMgr;
extern mCoBG_Column mCoBG_decal_circle[3];
extern mCoBG_DecalCircle mCoBG_regist_circle_info[3];
extern s32 mCoBG_regist_decal_circle_count;
extern Actor Virtual_Actor;
// One byte per attribute. Bits 0 to 2 hold the planting class, with 7 for no planting, bit 3
// allows placing and bit 4 allows a villager. A byte of 0x1A would mean class 2 with both allowed.
// The readers mask the index with 63, which matches the 64 entries.
extern const u8 l_attribute_action_info[64];
// Hole shapes, a row being the hole number. The five columns are offsets above the unit's lowest
// point in the order centre, up-left, down-left, down-right, up-right, so the same row matches a
// hole at any ground level.
extern const u8 mCoBG_hole_data[25][5];
extern const mCoBG_FgCollision mCoBG_fg_collision_data[13];
extern const f32 mCoBG_tab_data[2][2];
extern const xyz_t mCoBG_unit_offset[8];

// One wall direction, with the normal stored both as an angle and as a vector. The two must agree,
// since some users read just the angle.
typedef struct mCoBG_VectorTable {
    s16 angle;
    f32 normal[2];
    u8 type;
} mCoBG_VectorTable;
extern const mCoBG_VectorTable mCoBG_make_vector_table[8];
// The row is the attribute minus 27, so attribute 30 uses row 3 and attribute 62 the last row, 35.
// Each row names up to two entries of mCoBG_make_vector_table, and a negative index means there is
// no wall in that place. Check the range 27 to 62 before indexing.
extern const s8 mCoBG_forbid_vector_idx[36][2];  // attributes 27-62

// ---------------------------------------------------------------- plane geometry

void mCoBG_RotateY(f32* v, f32 radians);
f32 mCoBG_GetVectorProductin2D(const f32* a, const f32* b);
f32 mCoBG_GetVectorScalar2D(const f32* a, const f32* b);
s32 mCoBG_GetCrossJudge_2Vector(const f32* a1, const f32* a2, const f32* b1, const f32* b2);
void mCoBG_GetCross2Line(f32* out, const f32* a1, const f32* a2, const f32* b1, const f32* b2);
f32 mCoBG_Get2VectorAngleF(const f32* a, const f32* b, s32 mode);
// The return value decides whether out may be used: the ball-rolling rate takes it as the foot of
// the perpendicular just after a non-zero answer.
s32 mCoBG_GetCrossLineAndPerpendicular(f32* out, const f32* a, const f32* b, const f32* p);
s32 mCoBG_GetPointInfoFrontLine(const f32* q, const f32* p, const f32* n);
s32 mCoBG_GetDistPointAndLine2D_Norm(f32* out, const f32* q, const f32* q2, const f32* n, const f32* p);
s32 mCoBG_RangeCheckLinePoint(const f32* a, const f32* b, const f32* p);
s32 mCoBG_GetCrossCircleAndLine2Dvector(f32* out1, f32* out2, const f32* q, const f32* d, const f32* c, f32 r);
s32 mCoBG_GetCrossCircleAndLine2DvectorPlaneXZ_Xyz(xyz_t* out1, xyz_t* out2, const xyz_t* q, const xyz_t* d,
                                                    const xyz_t* c, f32 r);
s32 mCoBG_JudgePointInCircle(const f32* c, const f32* p, f32 r);
s32 mCoBG_JudgePointInCircle_Xyz(const xyz_t* c, const xyz_t* p, f32 r);
void mCoBG_GetDeffVec(const xyz_t* p0, const xyz_t* p1, const xyz_t* p2, xyz_t* out1, xyz_t* out2);
void mCoBG_GetNorm_By2Vector(const xyz_t* a, const xyz_t* b, xyz_t* out);
void mCoBG_GetNorm_By3Point(xyz_t* out, const xyz_t* p0, const xyz_t* p1, const xyz_t* p2);
void mCoBG_JudgeCrossTriangleAndLine2D_XY(f32* out1, f32* out2, const xyz_t* p, const xyz_t* q, const xyz_t* r);
void mCoBG_JudgeCrossTriangleAndLine2D_XZ(f32* out1, f32* out2, const xyz_t* p, const xyz_t* q, const xyz_t* r);
void mCoBG_JudgeCrossTriangleAndLine2D_YZ(f32* out1, f32* out2, const xyz_t* p, const xyz_t* q, const xyz_t* r);
s32 mCoBG_GetDimension2Idx(f32 nx, f32 ny, f32 nz);
s32 mCoBG_JudgeCrossTriangleAndLine2D(s32 index, xyz_t vtx0, xyz_t vtx1, xyz_t vtx2, xyz_t point);
s32 mCoBG_GetCrossTriangleAndLine3D(xyz_t* out, xyz_t vtx0, xyz_t vtx1, xyz_t vtx2, xyz_t a, xyz_t b);

// ---------------------------------------------------------------- unit data

void mCoBG_SetXyz_t(xyz_t* out, f32 x, f32 y, f32 z);
void mCoBG_SetXZ(f32* out, f32 x, f32 z);
void mCoBG_Unit2UnitInfo_OutOfUnitPos(mCoBG_UnitInfo* info, s32 ut_x, s32 ut_z);
void mCoBG_Wpos2UnitInfo(mCoBG_UnitInfo* info, xyz_t wpos);
void mCoBG_Wpos2Upos(mCoBG_UnitInfo* info, s32 ut_x, s32 ut_z, xyz_t wpos);
void mCoBG_MakeSizeUnitInfo(mCoBG_UnitInfo* buffer, s32 ut_x, s32 ut_z, s32 size);
s32 mCoBG_GetUnitArea(const mCoBG_UnitInfo* info);
void mCoBG_GetArea3Point(s32 area, xyz_t* centre, xyz_t* first, xyz_t* second, mCoBG_UnitCol word);
void mCoBG_GetNormTriangle(xyz_t* normal, s_xyz* angle, mCoBG_UnitCol word, s32 area);
void mCoBG_GetGroundAngleFromVtx3(s_xyz* angle, const xyz_t* o, const xyz_t* a, const xyz_t* b, s32 area);
f32 mCoBG_GroundPolygonInfo2BgHeight(const xyz_t* normal, const mCoBG_UnitInfo* info);
f32 mCoBG_GetBGHeight_Normal(s_xyz* angle, const mCoBG_UnitInfo* info);
f32 mCoBG_GetAreaYSlatingUnit(const mCoBG_UnitInfo* info, s32 slate_type, s32 area);
s32 mCoBG_SearchSlateDetail(mCoBG_UnitCol word);
void mCoBG_PlussDirectOffset(xyz_t* out, s32 direction, f32 x, f32 y, f32 z);
// Can differ from the bits stored in the unit. The hole query asks it at four points inside one
// unit of stored attribute 63, and the water height asks it where units 39 to 42 are concerned.
// For the stored value use mCoBG_Wpos2BgAttribute_Original.
u32 mCoBG_Wpos2Attribute(xyz_t wpos);
u32 mCoBG_SearchAttribute(s32 area, xyz_t wpos);
u32 mCoBG_SearchWaterAttributeFrom4Area(xyz_t wpos);
// Returns 0 on failure. On success the ball-rolling query compares the result with lines laid out
// from -20 to 20, so it is relative to the unit's centre.
s32 mCoBG_Pos2UnitPos(xyz_t* out, xyz_t wpos);
u32 mCoBG_GetWaveDynamicAttr(u32 attr, const f32* inside);
u32 mCoBG_CheckWaveAtrDetail(const f32* inside, const f32* start, const f32* end);

// ---------------------------------------------------------------- walls

void mCoBG_MakeUnitVector(mCoBG_VecInf* list, mCoBG_UnitInfo* square, s32 size, s32 ext, s32 check_type,
                          s32 old_on_ground, s32 old_in_water);
void mCoBG_UnitNoName2StartEnd(f32* start, f32* end, s32 seg_type, s32 ext, s32 ut_x, s32 ut_z);
s32 mCoBG_SearchWallFlag(mCoBG_UnitVec* wall, const mCoBG_UnitInfo* a, const mCoBG_UnitInfo* b, s32 direction);
void mCoBG_MakeForbidAttrVector(mCoBG_VecInf* list, const mCoBG_UnitInfo* unit, s32 ext);
s32 mCoBG_GetWallKind(const mCoBG_UnitVec* wall);

void mCoBG_WallCheck(Actor* actor, mCoBG_ActorInf* inf, s32 check_type);
void mCoBG_RegistCollisionWallInfo(mCoBG_ActorInf* inf, mCoBG_WallInfo* slots, const f32* heights, s16 angle,
                                   s16 kind);
s32 mCoBG_JudgeWallFromVector(const f32* move, const f32* normal);
s32 mCoBG_Check45Angle(s16 a, s16 b);
void mCoBG_MergeSortFloat(f32* values, s32 first, s32 last);
void mCoBG_GetWallPriority(s32* order, const mCoBG_VecInf* list, const f32* tail);
void mCoBG_MakeTab2MoveTail(f32* prev, const f32* move);

// ---------------------------------------------------------------- columns

s32 mCoBG_MakeOneColumnCollisionData(Actor* actor, mCoBG_Column* col, const mCoBG_UnitInfo* info,
                                     s32 old_on_ground, mCoBG_RemoveFgTest remove, s32 skip_x, s32 skip_z);
void mCoBG_MakeColumnCollisionData(Actor* actor, mCoBG_Column* cols, s32* count, const mCoBG_UnitInfo* square,
                                   s32 size, s32 old_on_ground, mCoBG_RemoveFgTest remove, s32 skip_x, s32 skip_z);
void mCoBG_MakeCircleDefenceWall(mCoBG_ActorInf* inf, s32 check_type);
void mCoBG_ColumnWallCheck(xyz_t* rev, mCoBG_ActorInf* inf, xyz_t pos, const mCoBG_Column* cols, s32 count,
                           s32 check_type);
f32 mCoBG_GetBGHeight_Column(xyz_t pos, const mCoBG_UnitInfo* info);
s32 mCoBG_LineWallCheck_Column(xyz_t* rev, const mCoBG_Column* cols, s32 count, xyz_t start, xyz_t end);
s32 mCoBG_LineGroundCheck_Column(xyz_t* rev, const mCoBG_Column* cols, s32 count, xyz_t start, xyz_t end);

// ---------------------------------------------------------------- moving collisions, items, decals

void mCoBG_InitMoveBgData(void);
s32 mCoBG_RegistMoveBg(mCoBG_MoveBg* record, xyz_t* pos, xyz_t* last_pos, s16* angle_y, f32 height,
                       const f32* own_size, f32* scale, f32 range, mCoBG_MoveBgContact* contact, xyz_t* offset,
                       s32 size_kind, s32 attribute);
void mCoBG_CrossOffMoveBg(s32 slot);
mCoBG_MoveBg* mCoBG_Idx2RegistPointer(s32 slot);
s32 mCoBG_GetMoveBgHeight(f32* height, const xyz_t* pos);
void mCoBG_MoveBgGroundCheck(xyz_t* rev, mCoBG_ActorInf* inf, Actor* actor, mCoBG_CheckResult* result,
                             s_xyz* angle);
void mCoBG_MakeMoveBgVector(mCoBG_VecInf* list, mCoBG_MoveBgMgr* mgr, const xyz_t* pos, s32 ext);
void mCoBG_SizeData2CollisionData(mCoBG_MoveBg* record, mCoBG_VecInf* list, s32 ext, s32 slot);
void mCoBG_SetMoveBgContactSide(mCoBG_MoveBg* record, Actor* actor, s16 side);
void mCoBG_SetMoveBgContactOn(mCoBG_MoveBg* record, Actor* actor);
void mCoBG_InitBoatCollision(void);
void mCoBG_MakeBoatCollision(Actor* boat, xyz_t* pos, s16* angle_y);
void mCoBG_DeleteBoatCollision(Actor* boat);
s32 mCoBG_check_fg_collision(u16 item);
const mCoBG_FgCollision* mCoBG_get_fg_collision_data_p(Actor* actor, u16 item);
void mCoBG_InitDecalCircle(void);
s32 mCoBG_RegistDecalCircle(const xyz_t* pos, s16 frames, f32 start_r, f32 end_r);
void mCoBG_CalcTimerDecalCircle(void);
f32 mCoBG_CalcAdjust(f32 now, f32 start, f32 end, f32 from, f32 to);

// ---------------------------------------------------------------- ground and heights

void mCoBG_GroundCheck(xyz_t* rev, mCoBG_ActorInf* inf, Actor* actor, mCoBG_CheckResult* result, s_xyz* angle,
                       s32 check_type, f32 ground_dist);
f32 mCoBG_GetBGHeight_NormalColumn(const mCoBG_UnitInfo* info, s_xyz* angle, xyz_t pos);
// Ground height under a world position and the ground's angle there; the
// angle may be null.
f32 mCoBG_GetBgY_AngleS_FromWpos(s_xyz* angle, xyz_t wpos, f32 amount);
f32 mCoBG_GetBgY_OnlyCenter_FromWpos(xyz_t wpos, f32 amount);
// Works on the kept height of a unit. The height-gap query subtracts it from the present centre
// height, and mCoBG_GetLayer classes the terrain by it.
f32 mCoBG_GetBgY_OnlyCenter_FromWpos2(xyz_t wpos, f32 amount);
f32 mCoBG_Wpos2BgUtCenterHeight_AddColumn(xyz_t wpos);
void mCoBG_GetBgNorm_FromWpos(xyz_t* normal, xyz_t wpos);
s32 mCoBG_ScrollCheck(f32 from_x, f32 from_z, f32 to_x, f32 to_z, f32 radius);

// ---------------------------------------------------------------- check control

void mCoBG_BgCheckControll(xyz_t* rev, Actor* actor, s16 check_type, s16 no_reverse, s16 special, f32 range,
                           f32 ground_dist);
void mCoBG_BgCheckControll_RemoveDirectedUnitColumn(xyz_t* rev, Actor* actor, s16 check_type, s16 no_reverse,
                                                    s16 special, s32 ut_x, f32 range, f32 ground_dist, s32 ut_z);
void mCoBG_WallCheckOnly(xyz_t* rev, Actor* actor, s16 no_reverse, s16 special, f32 range, f32 ground_dist);
void mCoBG_GroundCheckOnly(xyz_t* rev, Actor* actor, s16 no_reverse, f32 range, f32 ground_dist);
void mCoBG_VirtualBGCheck(xyz_t* rev, mCoBG_Check* out, const xyz_t* prev, const xyz_t* pos, s16 angle_y,
                          s16 in_water, f32 range, f32 ground_dist, s16 on_ground, s16 check_type, s16 no_reverse,
                          s16 special);
xyz_t mCoBG_UniqueWallCheck(Actor* actor, f32 range, f32 ground_dist);
xyz_t mCoBG_UniqueWallCheckOpen(Actor* actor, s32 open, f32 range, f32 ground_dist);
xyz_t mCoBG_ScopeWallCheck(Actor* actor, f32 x0, f32 z0, f32 width, f32 depth, f32 range, f32 ground_dist);
void mCoBG_RoomScopeCheck(Actor* actor, f32 range, f32 ground_dist);
void mCoBG_InitBgCheckResult(mCoBG_CheckResult* result);
void mCoBG_InitBgCheckClass(mCoBG_Check* check);

// ---------------------------------------------------------------- line checks

s32 mCoBG_LineCheck_RemoveFg(xyz_t* rev, mCoBG_RemoveFgTest remove, s32 select, f32 sx, f32 sy, f32 sz, f32 ex,
                             f32 ey, f32 ez);

// ---------------------------------------------------------------- queries and setters

s32 mCoBG_CheckPlace_OrgAttr(u32 attr);
s32 mCoBG_CheckPlace(xyz_t wpos);
// Answers -1 where nothing can be planted, otherwise a class from 0 to 6. Class 0 is a valid
// answer, so compare with -1 and do not test for truth.
s32 mCoBG_Attribute2CheckPlant(u32 attr, const xyz_t* wpos);
s32 mCoBG_CheckPlant(xyz_t wpos);
s32 mCoBG_Attr2CheckPlaceNpc(u32 attr);
s32 mCoBG_Wpos2CheckNpc(xyz_t wpos);
// A unit without a collision word answers 0, which cannot be told apart from a real attribute 0.
u32 mCoBG_UtNum2BgAttr(s32 ut_x, s32 ut_z);
u32 mCoBG_Wpos2BgAttribute_Original(xyz_t wpos);
f32 mCoBG_UtNum2UtCenterY(s32 ut_x, s32 ut_z);
f32 mCoBG_UtNum2UtCenterY_Keep(s32 ut_x, s32 ut_z);
u32 mCoBG_GetMinOffset(mCoBG_UnitCol word);
u32 mCoBG_GetMaxOffset(mCoBG_UnitCol word);
// Answers 0 to 24 for a known hole shape and -1 for no match. Hole 0 is valid, so here too the
// test is against -1.
s32 mCoBG_GetHoleNumber_ClData(mCoBG_UnitCol word);
s32 mCoBG_GetHoleNumber(xyz_t wpos);
s32 mCoBG_BnumUnum2HoleNumber(s32 bx, s32 bz, s32 ux, s32 uz);
s32 mCoBG_CheckHole_OrgAttr(u32 attr);
s32 mCoBG_CheckHole(xyz_t wpos);
s32 mCoBG_CheckSandUt_ForFish(const xyz_t* wpos);
s32 mCoBG_CheckSandHole_ClData(mCoBG_UnitCol word);
s32 mCoBG_CheckAirSwing(xyz_t wpos);
s32 mCoBG_CheckGrassX_ClData(mCoBG_UnitCol word);
s32 mCoBG_CheckGrassX(const xyz_t* wpos);
s32 mCoBG_CheckWave_ClData(mCoBG_UnitCol word);
s32 mCoBG_CheckWave(const xyz_t* wpos);
s32 mCoBG_CheckWaveAttr(u32 attr);
s32 mCoBG_CheckCliffAttr(u32 attr);
s32 mCoBG_CheckWaterAttribute(u32 attr);
s32 mCoBG_CheckWaterAttribute_OutOfSea(u32 attr);
s32 mCoBG_WoodSoundEffect(const xyz_t* wpos);
s32 mCoBG_CheckAcceptDesignSign(const xyz_t* wpos);
f32 mCoBG_GetBgHeightGapBetweenNowDefault(xyz_t wpos);
s32 mCoBG_ExistHeightGap_KeepAndNow(xyz_t wpos);
s32 mCoBG_ExistHeightGap_KeepAndNow_Detail(xyz_t wpos);
f32 mCoBG_Wpos2GroundCheckOnly(const xyz_t* wpos, f32 amount);
f32 mCoBG_GetShadowBgY_AngleS_FromWpos(s_xyz* angle, xyz_t wpos, f32 amount);
f32 mCoBG_Wpos2BgHeight_AngleSXXX(s_xyz* angle, xyz_t wpos, f32 amount);
s32 mCoBG_CheckUtFlat(const xyz_t* wpos);
s32 mCoBG_Height2GetLayer(f32 height);
s32 mCoBG_GetLayer(const xyz_t* wpos);
f32 mCoBG_GetBalloonGroundY(const xyz_t* wpos);
// Answers -100 where no water is found. The file and line arguments are supplied by the macro
// below and do not affect the result.
f32 mCoBG_GetWaterHeight_File(xyz_t wpos, const char* file, s32 line);
#define mCoBG_GetWaterHeight(wpos) mCoBG_GetWaterHeight_File(wpos, __FILE__, __LINE__)
// On failure out is set to zero and the return value is 0, so check the return value before using
// the point.
s32 mCoBG_SearchWaterLimitDistN(xyz_t* out, s16 angle, s32 n, f32 sx, f32 sz, f32 distance);
s32 mCoBG_GetWaterFlow(xyz_t* flow, u32 attr);
void mCoBG_WaveCos2BgCheck(f32 phase);
f32 mCoBG_WaveCos(void);
s32 mCoBG_CheckAttribute_BallRolling(s16* angles, const xyz_t* wpos);
f32 mCoBG_CheckBallRollingArea(s16 angle, const xyz_t* wpos);
f32 mCoBG_CheckBallRollingAreaRate(const f32* inside, const f32* start, const f32* end);
s32 mCoBG_Wpos2CheckSlateCol(const xyz_t* wpos, s32 flag);
s32 mCoBG_OffsetInRule(s32 value);
// The change counts from the unit's kept height and not from its present one, so repeating the
// same call does not pile up. Attribute 100 leaves the attribute as it is.
void mCoBG_SetPlussOffset(xyz_t wpos, s16 change, s16 attr);
// Takes the packed value built by mCoBG_Make5PointValue. A unit that is not flat accepts just a
// value whose five changes are zero, which flattens it.
void mCoBG_SetPluss5PointOffset_file(xyz_t wpos, u64 value, const char* file, s32 line);
void mCoBG_Ut2SetPluss5PointOffset_file(s32 ut_x, s32 ut_z, u64 value, const char* file, s32 line);
void mCoBG_Ut2SetDefaultOffset(s32 ut_x, s32 ut_z);
void mCoBG_SetAttribute(xyz_t wpos, s16 attr);
s32 mCoBG_Change2PoorAttr(mCoBG_UnitCol* word);
void mCoBG_InitBlockBgCheckMode(void);
// Keeps just the lowest bit of mode and returns what was stored, so a request for 2 sets and
// returns 0.
s32 mCoBG_ChangeBlockBgCheckMode(s32 mode);
s32 mCoBG_GetBlockBgCheckMode(void);

// The packed five-point value of the offset setters.
static inline u64 mCoBG_Make5PointValue(u8 attr, s8 c, s8 ul, s8 dl, s8 dr, s8 ur, u8 slate) {
    // The casts to u8 stop a negative change from being sign-extended over the bytes above it.
    // Attribute 100 with a centre change of -1 packs to 0xFF64; without the cast the 1 bits would
    // run through the other four changes and the slate bit.
    return (u64)attr | ((u64)(u8)c << 8) | ((u64)(u8)ul << 16) | ((u64)(u8)dl << 24) | ((u64)(u8)dr << 32) |
           ((u64)(u8)ur << 40) | ((u64)(slate & 1) << 48);
}
// Just the attribute byte is set, and 100 there means "keep the attribute". The five changes and
// the slate bit are 0, so applying this value brings a unit back to its kept height, level.
#define mCoBG_DEFAULT_5POINT_VALUE ((u64)100)
