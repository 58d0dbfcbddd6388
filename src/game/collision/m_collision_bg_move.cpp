// Moving collisions (rectangular blocks that actors register: the boat,
// furniture, interiors), the item kinds that stand as columns, and the
// short-lived decal circles.
#include "m_collision_bg.h"
#include "actors/m_actor.h"

#include <cmath>
#include <cstring>

// Holds a fixed table of pointers to block records owned by the callers, and turns them into
// ground heights and wall segments. Registration fills the lowest free slot and returns its
// number; height lookup and wall building then walk the table, so a record must stay in place
// until it is crossed off. Separately, item numbers run through a table of tests to find their
// column data. Up to three timed circles change radius one step per timer call and are copied into
// the column array that the wall step reads.
mCoBG_MoveBgMgr l_mBgMgr;

// Reach from the block's centre toward +x, -x, -z and +z, in that order, before scale and yaw. Row
// 1 reaches 60 toward +x and 20 the other three ways, a block 80 by 40.
static const f32 mCoBG_mBg_data[6][4] = {
    {20.0f, 20.0f, 20.0f, 20.0f}, {60.0f, 20.0f, 20.0f, 20.0f}, {20.0f, 60.0f, 20.0f, 20.0f},
    {20.0f, 20.0f, 20.0f, 60.0f}, {20.0f, 20.0f, 60.0f, 20.0f}, {40.0f, 40.0f, 40.0f, 40.0f},
};

static const f32 norm_table[4][2] = {{0.0f, -1.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}};

// The manager stores a pointer to the record, so the record's storage has to live here while the
// boat is registered. A slot of -1 marks the entry as free.
struct BoatCollision {
    Actor* boat;
    s32 slot;
    mCoBG_MoveBg record;
};
static BoatCollision l_mCoBG_boat_move_bg_data[2] = {{nullptr, -1, {}}, {nullptr, -1, {}}};
static const f32 l_mCoBG_boat_size[4] = {20.0f, 20.0f, 40.0f, 40.0f};

void mCoBG_InitMoveBgData(void) {
    l_mBgMgr.count = 0;
    for (mCoBG_MoveBg*& s : l_mBgMgr.slot) s = nullptr;
}

// Keeps the addresses of pos, angle_y, scale, offset and the size array, not their values: a block
// that moves or turns needs no new registration, but all of them must outlive it. Returns the slot
// number for mCoBG_CrossOffMoveBg, or -1 when the table is full.
s32 mCoBG_RegistMoveBg(mCoBG_MoveBg* record, xyz_t* pos, xyz_t* last_pos, s16* angle_y, f32 height,
                       const f32* own_size, f32* scale, f32 range, mCoBG_MoveBgContact* contact, xyz_t* offset,
                       s32 size_kind, s32 attribute) {
    if (l_mBgMgr.count >= mCoBG_MOVE_BG_MAX) return -1;
    for (s32 i = 0; i < mCoBG_MOVE_BG_MAX; i++) {
        if (l_mBgMgr.slot[i] != nullptr) continue;
        record->pos = pos;
        record->last_pos = last_pos;
        record->angle_y = angle_y;
        record->contact = contact;
        // A kind outside 0 to 5 selects the caller's own array; the boats pass 6 for this.
        record->size = (size_kind >= 0 && size_kind < 6) ? mCoBG_mBg_data[size_kind] : own_size;
        record->offset = offset;
        record->height = height;
        record->attribute = attribute;
        record->range = range;
        record->scale = scale;
        if (contact != nullptr) std::memset(contact, 0, sizeof(*contact));
        l_mBgMgr.slot[i] = record;
        l_mBgMgr.count++;
        return i;
    }
    return -1;
}

// Wipes the owner's record as well as the slot. Slot numbers are reused, so an owner must forget
// its number afterwards or a second call could remove a later block.
void mCoBG_CrossOffMoveBg(s32 slot) {
    if (slot < 0 || slot >= mCoBG_MOVE_BG_MAX || l_mBgMgr.count == 0 || l_mBgMgr.slot[slot] == nullptr) return;
    std::memset(l_mBgMgr.slot[slot], 0, sizeof(mCoBG_MoveBg));
    l_mBgMgr.slot[slot] = nullptr;
    l_mBgMgr.count--;
}

mCoBG_MoveBg* mCoBG_Idx2RegistPointer(s32 slot) {
    if (l_mBgMgr.count == 0 || slot < 0 || slot >= mCoBG_MOVE_BG_MAX) return nullptr;
    return l_mBgMgr.slot[slot];
}

static f32 scale_of(const mCoBG_MoveBg* r) { return r->scale != nullptr ? *r->scale : 1.0f; }

// Turns a local x, z pair into world space. The offset goes in before the rotation so that it
// swings with the block; the position goes in last, or it would be rotated about the world origin.
static void place_point(f32* p, const mCoBG_MoveBg* r, f32 radians) {
    if (r->offset != nullptr) {
        p[0] += r->offset->x;
        p[1] += r->offset->z;
    }
    if (radians != 0.0f) mCoBG_RotateY(p, radians);
    p[0] += r->pos->x;
    p[1] += r->pos->z;
}

// Looks up the block under a point by x and z and gives the height of its top; without a hit the
// result is -1 and the height -500. Where blocks overlap the highest slot number wins, not the
// highest top.
s32 mCoBG_GetMoveBgHeight(f32* height, const xyz_t* pos) {
    *height = -500.0f;
    s32 result = -1;
    if (l_mBgMgr.count == 0) return -1;
    f32 p[2] = {pos->x, pos->z};
    for (s32 i = 0; i < mCoBG_MOVE_BG_MAX; i++) {
        const mCoBG_MoveBg* r = l_mBgMgr.slot[i];
        if (r == nullptr || r->pos == nullptr || r->size == nullptr) continue;
        // A cheap box test before the corner work. The range is not scaled, so it must reach the
        // farthest corner by itself: a boat's corners lie about 44.7 from its centre, well inside
        // 120.
        if (!(std::fabs(r->pos->x - pos->x) < r->range && std::fabs(r->pos->z - pos->z) < r->range)) continue;
        f32 s = scale_of(r);
        f32 a = r->angle_y != nullptr ? (f32)*r->angle_y * 9.58738e-5f : 0.0f;
        f32 f[2] = {-r->size[1] * s, -r->size[2] * s};
        f32 g[2] = {-r->size[1] * s, r->size[3] * s};
        f32 h[2] = {r->size[0] * s, r->size[3] * s};
        place_point(f, r, a);
        place_point(g, r, a);
        place_point(h, r, a);
        if (mCoBG_RangeCheckLinePoint(f, g, p) && mCoBG_RangeCheckLinePoint(g, h, p)) {
            *height = r->pos->y + r->height;
            result = i;
        }
    }
    return result;
}

// The list takes five entries and drops further ones. A block registered without contact storage,
// such as a boat, records nothing.
void mCoBG_SetMoveBgContactSide(mCoBG_MoveBg* record, Actor* actor, s16 side) {
    if (record == nullptr || record->contact == nullptr || actor == nullptr) return;
    mCoBG_MoveBgContact* c = record->contact;
    if (c->side_count >= 5 || c->side_count < 0) return;
    c->side[c->side_count].id = actor->id;
    c->side[c->side_count].side = side;
    c->side_count++;
}

void mCoBG_SetMoveBgContactOn(mCoBG_MoveBg* record, Actor* actor) {
    if (record == nullptr || record->contact == nullptr || actor == nullptr) return;
    mCoBG_MoveBgContact* c = record->contact;
    if (c->on_count >= 5 || c->on_count < 0) return;
    c->on[c->on_count++] = actor->id;
}

// Lifts an actor onto a block whose top is at or above its feet. The probe includes the push
// already collected in rev, so the block is looked up where the actor will end up, not where it
// started.
void mCoBG_MoveBgGroundCheck(xyz_t* rev, mCoBG_ActorInf* inf, Actor* actor, mCoBG_CheckResult* result,
                             s_xyz* angle) {
    if (actor->id == 107) return;
    xyz_t probe = {actor->world.position.x + rev->x, 0.0f, actor->world.position.z + rev->z};
    f32 h;
    s32 k = mCoBG_GetMoveBgHeight(&h, &probe);
    if (k < 0) return;
    if (!(h >= actor->world.position.y + inf->ground_dist + rev->y)) return;
    mCoBG_MoveBg* r = mCoBG_Idx2RegistPointer(k);
    if (r == nullptr) return;
    // Replaces the earlier vertical correction instead of adding to it. With the actor at 10 and
    // ground_dist and rev->y at 0, a top at 30 gives 20; a top at 5 fails the test above.
    rev->y = h - inf->ground_dist - actor->world.position.y;
    if (angle != nullptr) *angle = {0, 0, 0};
    *result |= mCoBG_RES_ON_GROUND | mCoBG_RES_ON_MOVE_BG;
    *result = (*result & ~mCoBG_RES_ATTR_MASK) | (((u32)r->attribute & 63) << mCoBG_RES_ATTR_SHIFT);
    actor->shape_info.move_bg_idx = k;
    actor->velocity.y = 0.0f;
    mCoBG_SetMoveBgContactOn(r, actor);
}

void mCoBG_SizeData2CollisionData(mCoBG_MoveBg* r, mCoBG_VecInf* list, s32 ext, s32) {
    // Lengthens the sides at both ends so that neighbours cross at the corners and leave no gap:
    // by 5 when ext is 0, by almost nothing otherwise. For a boat with ext 0, the first side runs
    // from (-25, -40) to (25, -40) before rotation.
    f32 e = mCoBG_tab_data[ext != 0 ? 1 : 0][0];
    f32 s = scale_of(r);
    f32 px = r->size[0] * s, nx = r->size[1] * s, nz = r->size[2] * s, pz = r->size[3] * s;
    const f32 ends[4][4] = {
        {-e - nx, -nz, px + e, -nz},
        {-nx, pz + e, -nx, -e - nz},
        {px + e, pz, -e - nx, pz},
        {px, -e - nz, px, pz + e},
    };
    static const s16 angles[4] = {(s16)0x8000, (s16)0xC000, 0, 0x4000};
    s16 ay = r->angle_y != nullptr ? *r->angle_y : 0;
    f32 radians = (f32)ay * 9.58738e-5f;
    bool rotate = std::fabs((f32)ay * (360.0f / 65536.0f)) >= 0.05f;
    for (s32 side = 0; side < 4; side++) {
        if (list->unit_count >= mCoBG_WALL_MAX) return;
        mCoBG_UnitVec& v = list->vec[list->unit_count++];
        v = {};
        mCoBG_SetXZ(v.start, ends[side][0], ends[side][1]);
        mCoBG_SetXZ(v.end, ends[side][2], ends[side][3]);
        if (r->offset != nullptr) {
            v.start[0] += r->offset->x, v.start[1] += r->offset->z;
            v.end[0] += r->offset->x, v.end[1] += r->offset->z;
        }
        v.top_s = v.top_e = r->pos->y + r->height;
        v.btm_s = v.btm_e = r->pos->y;
        v.type = 0;
        v.move_bg = r;
        v.atr_wall = 0;
        v.normal[0] = norm_table[side][0];
        v.normal[1] = norm_table[side][1];
        if (rotate) {
            mCoBG_RotateY(v.start, radians);
            mCoBG_RotateY(v.end, radians);
            mCoBG_RotateY(v.normal, radians);
        }
        // The cast wraps the sum: 0xC000 turned by 0x6000 becomes 0x2000.
        v.angle = (s16)(angles[side] + ay);
        v.start[0] += r->pos->x, v.start[1] += r->pos->z;
        v.end[0] += r->pos->x, v.end[1] += r->pos->z;
    }
}

// Appends to the walls already listed, so it has to run after mCoBG_MakeUnitVector, which resets
// the count.
void mCoBG_MakeMoveBgVector(mCoBG_VecInf* list, mCoBG_MoveBgMgr* mgr, const xyz_t* pos, s32 ext) {
    if (mgr->count == 0) return;
    s32 added = 0;
    for (s32 i = 0; i < mCoBG_MOVE_BG_MAX && added < mgr->count; i++) {
        mCoBG_MoveBg* r = mgr->slot[i];
        if (r == nullptr || r->pos == nullptr || r->size == nullptr) continue;
        f32 dx = r->pos->x - pos->x, dz = r->pos->z - pos->z;
        if (!(std::sqrt(dx * dx + dz * dz) < r->range)) continue;
        mCoBG_SizeData2CollisionData(r, list, ext, i);
        added++;
    }
}

// Empties the whole manager, not just the boats, so it must run before other actors register their
// blocks.
void mCoBG_InitBoatCollision(void) {
    for (BoatCollision& b : l_mCoBG_boat_move_bg_data) {
        b.boat = nullptr;
        b.slot = -1;
        std::memset(&b.record, 0, sizeof(b.record));
    }
    std::memset(&l_mBgMgr, 0, sizeof(l_mBgMgr));
}

// Takes the first free of two entries; a third boat gets none. If the manager is full, the slot
// stays -1 and the entry remains free.
void mCoBG_MakeBoatCollision(Actor* boat, xyz_t* pos, s16* angle_y) {
    for (BoatCollision& b : l_mCoBG_boat_move_bg_data) {
        if (b.slot != -1) continue;
        b.slot = mCoBG_RegistMoveBg(&b.record, pos, pos, angle_y, 30.0f, l_mCoBG_boat_size, nullptr, 120.0f,
                                    nullptr, nullptr, 6, 22);
        if (b.slot != -1) b.boat = boat;
        return;
    }
}

void mCoBG_DeleteBoatCollision(Actor* boat) {
    for (BoatCollision& b : l_mCoBG_boat_move_bg_data) {
        if (b.boat != boat || b.slot == -1) continue;
        mCoBG_CrossOffMoveBg(b.slot);
        b.boat = nullptr;
        b.slot = -1;
        std::memset(&b.record, 0, sizeof(b.record));
        return;
    }
}

// ---------------------------------------------------------------- item columns

static bool in_range(u16 v, u16 lo, u16 hi) { return v >= lo && v <= hi; }

// Base numbers; adding 1 or 2 gives levels 3 and 4. Neighbouring entries are at least 5 apart, so
// the three sets cannot meet.
static const u16 tree_level2[13] = {0x0801, 0x0806, 0x080E, 0x0816, 0x081E, 0x0826, 0x082E,
                                    0x0833, 0x0838, 0x0850, 0x0855, 0x085E, 0x0864};

static s32 tree_level(u16 item, u16 add) {
    for (u16 t : tree_level2) {
        if (item == t + add) return 1;
    }
    return 0;
}

static s32 mCoBG_it_is_hole(u16 item, Actor*) { return in_range(item, 0x0011, 0x0029) || item == 0x005D || item == 0xFE1C; }
// Actor id 0 is let through, while a null actor counts as a hit.
static s32 mCoBG_it_is_reset_hole(u16 item, Actor* actor) {
    return in_range(item, 0x008D, 0x0091) && !(actor != nullptr && actor->id == 0);
}
static s32 mCoBG_it_is_tree_level2(u16 item, Actor*) { return tree_level(item, 0); }
static s32 mCoBG_it_is_tree_level3(u16 item, Actor*) { return tree_level(item, 1); }
static s32 mCoBG_it_is_tree_level4(u16 item, Actor*) { return tree_level(item, 2); }
static s32 mCoBG_it_is_tree_level5(u16 item, Actor*) {
    return in_range(item, 0x005E, 0x0061) || item == 0x0069 || in_range(item, 0x0078, 0x007A) ||
           in_range(item, 0x007F, 0x0082) || item == 0x0804 || in_range(item, 0x0809, 0x080C) ||
           in_range(item, 0x0811, 0x0814) || in_range(item, 0x0819, 0x081C) || in_range(item, 0x0821, 0x0824) ||
           in_range(item, 0x0829, 0x082C) || item == 0x0831 || item == 0x0836 || item == 0x083B || item == 0x0853 ||
           in_range(item, 0x0858, 0x085B) || item == 0x0861 || item == 0x0867 || item == 0x0868;
}
static s32 mCoBG_it_is_stump0(u16 item, Actor*) {
    return item == 0x0001 || item == 0x0070 || item == 0x0074 || item == 0x007B;
}
static s32 mCoBG_it_is_stump1(u16 item, Actor*) {
    return in_range(item, 0x0002, 0x0004) || in_range(item, 0x0071, 0x0073) || in_range(item, 0x0075, 0x0077) ||
           in_range(item, 0x007C, 0x007E);
}
static s32 mCoBG_it_is_stone(u16 item, Actor*) {
    return in_range(item, 0x0063, 0x0067) || in_range(item, 0x006A, 0x006F) || in_range(item, 0x0083, 0x008C);
}
static s32 mCoBG_it_is_post(u16 item, Actor*) { return in_range(item, 0xF001, 0xF004); }
static s32 mCoBG_it_is_sign(u16 item, Actor*) { return in_range(item, 0x0900, 0x0920) || item == 0xF115; }
static s32 mCoBG_it_is_sign_dummy(u16 item, Actor*) { return item == 0xFE25; }
static s32 mCoBG_it_is_flag(u16 item, Actor*) { return item == 0xF127 || item == 0xF135; }

const mCoBG_FgCollision mCoBG_fg_collision_data[13] = {
    {mCoBG_it_is_hole, 19.0f, 0.0f, 1},         {mCoBG_it_is_reset_hole, 19.0f, 0.0f, 1},
    {mCoBG_it_is_tree_level2, 19.0f, 30.0f, 0}, {mCoBG_it_is_tree_level3, 19.0f, 40.0f, 0},
    {mCoBG_it_is_tree_level4, 19.0f, 60.0f, 0}, {mCoBG_it_is_tree_level5, 19.0f, 80.0f, 0},
    {mCoBG_it_is_stump0, 10.0f, 30.0f, 0},      {mCoBG_it_is_stump1, 18.0f, 30.0f, 0},
    {mCoBG_it_is_stone, 19.0f, 31.5f, 0},       {mCoBG_it_is_post, 15.0f, 50.0f, 0},
    {mCoBG_it_is_sign, 19.0f, 45.0f, 0},        {mCoBG_it_is_sign_dummy, 10.0f, 45.0f, 0},
    {mCoBG_it_is_flag, 19.0f, 160.0f, 0},
};

// Asks without an actor, so 0x008D to 0x0091 count here although a lookup for actor id 0 finds
// nothing.
s32 mCoBG_check_fg_collision(u16 item) { return mCoBG_get_fg_collision_data_p(nullptr, item) != nullptr ? 1 : 0; }

const mCoBG_FgCollision* mCoBG_get_fg_collision_data_p(Actor* actor, u16 item) {
    for (const mCoBG_FgCollision& row : mCoBG_fg_collision_data) {
        if (row.test(item, actor)) return &row;
    }
    return nullptr;
}

// ---------------------------------------------------------------- decal circles

mCoBG_Column mCoBG_decal_circle[3];
mCoBG_DecalCircle mCoBG_regist_circle_info[3];
s32 mCoBG_regist_decal_circle_count;

void mCoBG_InitDecalCircle(void) {
    std::memset(mCoBG_decal_circle, 0, sizeof(mCoBG_decal_circle));
    std::memset(mCoBG_regist_circle_info, 0, sizeof(mCoBG_regist_circle_info));
    mCoBG_regist_decal_circle_count = 0;
}

// A linear blend clamped at both ends: now 5 in the span 0 to 20, blending 10 to 30, gives 15. An
// empty span returns the first value, which avoids a division by zero.
f32 mCoBG_CalcAdjust(f32 now, f32 start, f32 end, f32 from, f32 to) {
    if (now < start || start == end) return from;
    if (now >= end) return to;
    return from + (to - from) * (now - start) / (end - start);
}

// Sets the radius for this step, then counts down. A circle of 2 frames is computed with 0, 1 and
// 2 frames elapsed, so it reaches end_r before the entry is released.
static void calc_one(s32 i) {
    mCoBG_DecalCircle& c = mCoBG_regist_circle_info[i];
    if (!c.active || c.total == (s16)0xFF9C) return;
    c.now_r = mCoBG_CalcAdjust((f32)(c.total - c.remain), 0.0f, (f32)c.total, c.start_r, c.end_r);
    mCoBG_Column& col = mCoBG_decal_circle[i];
    col.x = c.pos.x;
    col.z = c.pos.z;
    col.ground = col.top = c.pos.y;
    col.radius = c.now_r;
    col.kind = 1;
    col.ut_x = (s32)(c.pos.x / 40.0f);
    col.ut_z = (s32)(c.pos.z / 40.0f);
    c.remain--;
    if (c.remain < 0) {
        c.active = 0;
        mCoBG_regist_decal_circle_count--;
    }
}

// Returns the entry's index, or -1 when all three are in use. The first step is computed at once,
// so the column is filled before the next timer call.
s32 mCoBG_RegistDecalCircle(const xyz_t* pos, s16 frames, f32 start_r, f32 end_r) {
    if (mCoBG_regist_decal_circle_count >= 3) return -1;
    for (s32 i = 0; i < 3; i++) {
        mCoBG_DecalCircle& c = mCoBG_regist_circle_info[i];
        if (c.active) continue;
        std::memset(&c, 0, sizeof(c));
        std::memset(&mCoBG_decal_circle[i], 0, sizeof(mCoBG_Column));
        c.active = 1;
        c.pos = *pos;
        c.start_r = start_r;
        c.end_r = end_r;
        c.now_r = start_r;
        c.total = c.remain = frames;
        mCoBG_regist_decal_circle_count++;
        calc_one(i);
        return i;
    }
    return -1;
}

void mCoBG_CalcTimerDecalCircle(void) {
    for (s32 i = 0; i < 3; i++) calc_one(i);
}
