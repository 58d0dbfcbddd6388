// The geometry of the pieces: their collision faces, the face the player
// stands against, the units a footprint covers, centres and dust spots, the
// stick judges and the spot tests.
#include "actor/furniture/ac_my_room.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"

#include <cmath>

namespace {

// Turns each placed piece's position, angle and shape into four wall faces, then answers questions
// about contact, covered units and the stick. aMR_RewriteFactorInfo stores the faces and the
// player's distance in the shared l_aMR_work records; the contact search and the corner and centre
// helpers read them back, so it has to run after a piece or the player moves and before those.
// Unit queries work on a grid of 16 by 16 units, 40 wide each, numbered x + 16 * z. The stick
// judges use no furniture state and read the controller afresh on each call.
struct Size {
    f32 back, left, front, right, margin02, margin13;
};
// Indexed by shape: distances from the piece's origin to its four sides, then the end margins as
// fractions of a face's length. The fractions differ so that the margin stays 4 units long: 0.1 of
// a 40-unit face and 0.05 of an 80-unit face.
const Size l_size[6] = {
    {60, 20, 20, 20, 0.1f, 0.05f}, {20, 60, 20, 20, 0.05f, 0.1f}, {20, 20, 60, 20, 0.1f, 0.05f},
    {20, 20, 20, 60, 0.05f, 0.1f}, {20, 20, 20, 20, 0.1f, 0.1f},  {40, 40, 40, 40, 0.05f, 0.05f},
};

// Unit number offsets by shape, with the piece's own unit first. Each entry must equal dx + 16 *
// dz from the two tables below, and l_poccess_num says how many entries of a row count.
const s32 l_poccess[6][4] = {{0, -16}, {0, -1}, {0, 16}, {0, 1}, {0}, {0, 1, 16, 17}};
const s32 l_poccess_num[6] = {2, 2, 2, 2, 1, 4};
// The same footprints split into x and z steps, because a unit number alone hides a row wrap: unit
// 15 plus 1 is 16, which is the first unit of the next row and not a neighbour.
const s32 l_poccess_dx[6][4] = {{0, 0}, {0, -1}, {0, 0}, {0, 1}, {0}, {0, 1, 0, 1}};
const s32 l_poccess_dz[6][4] = {{0, -1}, {0, 0}, {0, 1}, {0, 0}, {0}, {0, 0, 1, 1}};

// Filler units count too, so aMR_FtrColCheck goes on to look up the piece there instead of passing
// the unit as empty.
bool holds_furniture(u16 item) { return aMR_IsFurnitureItem(item) || item == aMR_FILLER; }

}  // namespace

// Turns an x, z pair in place by a radians; a quarter turn takes (0, 1) to (1, 0). Both inputs are
// copied first because the second result still needs the old x.
void aMR_RotateY(f32* v, f32 a) {
    const f32 s = std::sin(a), c = std::cos(a);
    const f32 x = v[0], z = v[1];
    v[0] = z * s + x * c;
    v[1] = z * c - x * s;
}

// Builds the faces in the order back, left, front, right as seen at angle 0. Their start points
// visit all four corners, with faces 0 and 2 starting at opposite ones; the corner and centre
// helpers rely on that order.
void aMR_MakeFurnitureCollisionData(aMR_corner* f, const Ftr_record* piece) {
    const Ftr_profile* p = aMR_GetFurnitureProfile(piece->name);
    // A shape number above 5 falls back to shape 4, the single unit, which keeps the table index
    // in range.
    const Size& s = l_size[p->shape <= 5 ? p->shape : 4];
    static const f32 normals[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    const f32 pts[4][2][2] = {
        {{-s.left, -s.back}, {s.right, -s.back}},
        {{-s.left, s.front}, {-s.left, -s.back}},
        {{s.right, s.front}, {-s.left, s.front}},
        {{s.right, -s.back}, {s.right, s.front}},
    };
    const f32 a = piece->angle_y * 0.017453292f;
    for (s32 i = 0; i < 4; i++) {
        f[i].normal[0] = normals[i][0];
        f[i].normal[1] = normals[i][1];
        // The shape offset goes in before the turn so that it swings round with the piece, while
        // the world position is added after it. The normal takes the turn alone, being a
        // direction.
        f[i].start[0] = pts[i][0][0] + piece->shape_offset.x;
        f[i].start[1] = pts[i][0][1] + piece->shape_offset.z;
        f[i].end[0] = pts[i][1][0] + piece->shape_offset.x;
        f[i].end[1] = pts[i][1][1] + piece->shape_offset.z;
        f[i].height = p->collision_height;
        f[i].margin = (i & 1) ? s.margin13 : s.margin02;
        aMR_RotateY(f[i].start, a);
        aMR_RotateY(f[i].end, a);
        aMR_RotateY(f[i].normal, a);
        f[i].start[0] += piece->position.x;
        f[i].start[1] += piece->position.z;
        f[i].end[0] += piece->position.x;
        f[i].end[1] += piece->position.z;
    }
}

f32 aMR_PointDist2(const xyz_t* a, const xyz_t* b) {
    const f32 dx = a->x - b->x, dz = a->z - b->z;
    return dx * dx + dz * dz;
}
f32 aMR_GetDistXZ(const xyz_t* a, const xyz_t* b) { return std::sqrt(aMR_PointDist2(a, b)); }

void aMR_RewriteFactorInfo(Game_play* play) {
    if (l_aMR_work.used == nullptr) return;
    Actor* player = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
    for (s32 i = 0; i < l_aMR_work.len; i++) {
        if (!l_aMR_work.used[i]) continue;
        Ftr_record* r = &l_aMR_work.records[i];
        aMR_MakeFurnitureCollisionData(r->corners, r);
        // Without a player the old distance stays in the record, and contact_check will use it as
        // it stands.
        if (player != nullptr) r->player_distance = aMR_GetDistXZ(&player->world.position, &r->position);
    }
}

// Names the world side a normal points to: 0 for -z, 1 for -x, 2 for +z, 3 for +x. These match the
// face indices of an unturned piece.
s32 aMR_Norm2DirectName(const f32* n) {
    if (n[0] > 0.707106f) return 3;
    if (n[0] <= -0.707106f) return 1;
    if (n[1] > 0.707106f) return 2;
    return 0;
}

// Gives the side opposite to aMR_Norm2DirectName, which is the way the player looks when facing
// that face: a normal along +x gives 1 here and 3 there.
s32 aMR_GetPlayerDirect(const f32* n) {
    if (n[0] > 0.707106f) return 1;
    if (n[0] < -0.707106f) return 3;
    if (n[1] > 0.707106f) return 0;
    if (n[1] < -0.707106f) return 2;
    return 0;
}

// Converts a world side back to the piece's own face by subtracting the piece's angle from the
// side's angle. With a piece angle of 0x4000 and side 3, the difference is 0 and the result is
// part 2, the front.
s32 aMR_SearchContactPartName(s32 direct, f32 angle_y) {
    static const s32 normal_angle[4] = {0x8000, 0xC000, 0, 0x4000};
    static const s32 parts[4] = {-32768, -16384, 0, 16384};
    const s16 piece = aMR_AngleS(angle_y);
    // The cast to s16 wraps the difference into one turn, so half a turn comes out as -32768, the
    // value listed for part 0.
    const s16 diff = (s16)(normal_angle[direct & 3] - piece);
    for (s32 i = 0; i < 4; i++)
        if (std::abs((s32)diff - parts[i]) <= 4) return i;
    return 0;
}

// Measures how far along the face the point's foot lies, 0 at the start and 1 at the end. Range 1
// means near the start, 0 near the end and 2 in between: on an 80-unit face with margin 0.05, a
// foot 2 units along has ratio 0.025 and gives 1. If no foot is found, ratio and range keep their
// old values.
void aMR_ContactRange(aMR_contact* c, const f32* start, const f32* end, const f32* point, f32 margin) {
    f32 foot[2];
    if (!mCoBG_GetCrossLineAndPerpendicular(foot, start, end, point)) return;
    f32 ratio = 0.0f;
    // Dividing along x unless the face has no x extent avoids a division by zero; a face of no
    // length at all keeps ratio 0.
    if (end[0] != start[0])
        ratio = (foot[0] - start[0]) / (end[0] - start[0]);
    else if (end[1] != start[1])
        ratio = (foot[1] - start[1]) / (end[1] - start[1]);
    c->ratio = ratio;
    c->range = ratio < margin ? 1 : (ratio > 1.0f - margin ? 0 : 2);
}

// Compares the five 5-bit fields that start at bit 1 of the unit's collision word; one differing
// field means not flat, and so does a missing word.
s32 aMR_GroundFlat(const xyz_t* pos) {
    const u32* w = mFI_GetUnitCol(*pos);
    if (w == nullptr) return 0;
    const u32 a = (*w >> 1) & 31;
    for (s32 k = 1; k < 5; k++)
        if (((*w >> (1 + 5 * k)) & 31) != a) return 0;
    return 1;
}

// Fills the contact from the first face that passes the tests of line range, distance and facing.
// A hit overwrites what an earlier piece left in c, while a miss leaves c alone.
static void contact_check(s32 slot, Ftr_record* r, aMR_contact* c, Actor* player, const f32* point) {
    if (r->move_bg_id == -1 || r->move_bg_work.side_count <= 0) return;
    if (r->player_distance > 100.0f) return;
    for (s32 i = 0; i < 4; i++) {
        const aMR_corner& f = r->corners[i];
        if (!mCoBG_RangeCheckLinePoint(f.start, f.end, point)) continue;
        f32 dist = 0.0f;
        mCoBG_GetDistPointAndLine2D_Norm(&dist, f.start, f.end, f.normal, point);
        // aMR_SetNicePos places the player 20 units off a face, so this limit leaves half a unit
        // of slack. The negated form also turns away a distance that is not a number.
        if (!(dist < 20.5f)) continue;
        // This vector points out of the player's back. It lies along the face's normal when the
        // player looks straight at the face, and up to 60 degrees apart is accepted.
        f32 back[2] = {0.0f, -1.0f};
        aMR_RotateY(back, (f32)player->shape_info.rot.y * (6.2831855f / 65536.0f));
        if (!(std::fabs(mCoBG_Get2VectorAngleF(f.normal, back, 1)) < 60.0f)) continue;
        c->found = 1;
        c->slot = slot;
        // This points into the record's corner data and is not a copy, so it turns with the piece
        // when the faces are rebuilt and must not outlive the record.
        c->normal = f.normal;
        c->direct = aMR_Norm2DirectName(f.normal);
        c->start[0] = f.start[0];
        c->start[1] = f.start[1];
        c->end[0] = f.end[0];
        c->end[1] = f.end[1];
        aMR_ContactRange(c, f.start, f.end, point, f.margin);
        c->part = aMR_SearchContactPartName(c->direct, r->angle_y);
        return;
    }
}

static void make_contact(aMR_contact* c, s32 layer, s32 pass, const f32* point, Actor* player) {
    for (s32 i = 0; i < l_aMR_work.len; i++) {
        if (!l_aMR_work.used[i]) continue;
        Ftr_record* r = &l_aMR_work.records[i];
        const Ftr_profile* p = aMR_GetFurnitureProfile(r->name);
        if (p == &iam_dummy || r->layer != layer) continue;
        // Pass 0 takes pieces with no sit kind, pass 1 those with any of the low three bits, pass
        // 2 those with bit 3 or 4. A piece with bits from both groups is tried in both passes.
        const bool in_pass = pass == 0 ? p->sit_kind == 0 : pass == 1 ? (p->sit_kind & 0x07) != 0 : (p->sit_kind & 0x18) != 0;
        if (in_pass) contact_check(i, r, c, player, point);
    }
}

// Finds the touched piece on layer 0 and, only if there is one, a piece on layer 1. Later passes
// overwrite earlier hits, so sit kinds win over plain pieces, and within a pass the highest slot
// wins. Only found and slot are cleared at the start; the other fields mean something only when
// found is set.
void aMR_AllContactCheck(My_Room_actor*, aMR_contact* c0, aMR_contact* c1, Actor* player) {
    c0->found = c0->slot = 0;
    c1->found = c1->slot = 0;
    if (player == nullptr || l_aMR_work.used == nullptr) return;
    if (!aMR_GroundFlat(&player->world.position)) return;
    const f32 point[2] = {player->world.position.x, player->world.position.z};
    for (s32 pass = 0; pass < 3; pass++) make_contact(c0, 0, pass, point, player);
    if (c0->found)
        for (s32 pass = 0; pass < 3; pass++) make_contact(c1, 1, pass, point, player);
}

// Writes the covered unit numbers and returns how many there are, or 0 for a bad unit or shape. A
// null out asks for the count alone; otherwise it needs room for up to four.
s32 aMR_GetFurniturePoccessUnitNo(s32* out, s32 ux, s32 uz, s32 shape) {
    if (ux < 0 || uz < 0 || ux > 15 || uz > 15 || shape < 0 || shape > 5) return 0;
    const s32 n = l_poccess_num[shape];
    // A footprint reaching past the grid covers no units at all.
    for (s32 i = 0; i < n; i++) {
        const s32 x = ux + l_poccess_dx[shape][i], z = uz + l_poccess_dz[shape][i];
        if (x < 0 || x > 15 || z < 0 || z > 15) return 0;
    }
    if (out != nullptr)
        for (s32 i = 0; i < n; i++) out[i] = ux + 16 * uz + l_poccess[shape][i];
    return n;
}

s32 aMR_PosType2FurniturePoccessUnitNo(s32* out, const xyz_t* pos, s32 shape) {
    f32 x = pos->x, z = pos->z;
    // The four-unit shape has its position where its units meet, so one unit is taken off to reach
    // the lowest one: position 80 becomes 40, which is unit 1, and the piece covers units 1 and 2.
    if (shape == 5) {
        x -= 40.0f;
        z -= 40.0f;
    }
    // Tested before the division because the cast truncates towards zero and would put -10 in unit
    // 0.
    if (x < 0.0f || z < 0.0f) return 0;
    return aMR_GetFurniturePoccessUnitNo(out, (s32)(x / 40.0f), (s32)(z / 40.0f), shape);
}

// Both the place table and the item grid of layer 0 have to be clear in the covered units; an
// absent grid counts as blocked.
s32 aMR_JudgeFurnitureMove(s32 shape, s32 unit) {
    s32 units[4];
    const s32 n = aMR_GetFurniturePoccessUnitNo(units, unit & 15, unit >> 4, shape);
    if (unit < 0 || unit > 255) return 0;
    const Item_no* fg = aMR_GetLayerTopFg(0);
    for (s32 i = 0; i < n; i++) {
        if (aMR_place_table[0][units[i]] != aMR_PLACE_FREE) return 0;
        if (fg == nullptr || fg[units[i]] != 0) return 0;
    }
    return 1;
}

void aMR_GetFtrShape4Position(xyz_t* out, const Ftr_record* piece) {
    for (s32 i = 0; i < 4; i++) out[i] = {piece->corners[i].start[0], piece->position.y, piece->corners[i].start[1]};
}

// Averages two opposite corners, which gives the true middle even of a turned two-unit piece whose
// position lies in one of its units. The corners must be up to date.
void aMR_GetFtrShapeCenter(xyz_t* out, const Ftr_record* piece) {
    out->x = (piece->corners[0].start[0] + piece->corners[2].start[0]) * 0.5f;
    out->y = piece->position.y;
    out->z = (piece->corners[0].start[1] + piece->corners[2].start[1]) * 0.5f;
}

void aMR_GetDust4Position(xyz_t* out, xyz_t* centre, const Ftr_record* piece) {
    xyz_t k[4];
    aMR_GetFtrShape4Position(k, piece);
    aMR_GetFtrShapeCenter(centre, piece);
    for (s32 i = 0; i < 4; i++) {
        out[i].x = centre->x + 0.6f * (k[i].x - centre->x);
        out[i].y = k[i].y;
        out[i].z = k[i].z + 3.5f;
    }
}

s16 aMR_GetDustAngle(const xyz_t* o) {
    if (o->x > 0.0f) return o->z > 0.0f ? 0x2000 : 0x6000;
    return o->z > 0.0f ? (s16)0xC000 : (s16)0xA000;
}

// Toggles a two-unit piece between turning about its own unit and about the other one. For shape 0
// an offset of 40 in z moves the extent from -60..20 to -20..60. An offset that matches neither
// state is left alone, as are shapes above 3. The comparison is exact, so the offset must hold
// these very values.
void aMR_MoveShapeCenter(Ftr_record* piece) {
    static const f32 second[4][2] = {{0, 40}, {40, 0}, {0, -40}, {-40, 0}};
    const s32 i = piece->profile_shape;
    if (i > 3) return;
    f32& x = piece->shape_offset.x;
    f32& z = piece->shape_offset.z;
    if (x == 0.0f && z == 0.0f) {
        x = second[i][0];
        z = second[i][1];
    } else if (x == second[i][0] && z == second[i][1]) {
        x = 0.0f;
        z = 0.0f;
    }
}

// Keeps the player at least a quarter of the face away from its ends. On an 80-unit face that is
// 20 units, the middle of the outer unit, so ratio 0.9 gives s + 60.
static f32 nice_point(f32 s, f32 e, f32 now, f32 ratio) {
    if (ratio > 0.75f) return s + 0.75f * (e - s);
    if (ratio < 0.25f) return s + 0.25f * (e - s);
    return now;
}

// Starts from the player's position and changes only what the mode asks for. Mode 0 centres on the
// face and steps 20 units out along the normal; modes 1 and 2 only slide along the face. Other
// modes and faces lying along neither axis return the position unchanged.
void aMR_SetNicePos(xyz_t* out, const f32* s, const f32* e, const aMR_contact* c, s32 mode, const xyz_t* player) {
    *out = *player;
    const bool along_z = std::fabs(e[0] - s[0]) < 0.1f;
    const bool along_x = std::fabs(e[1] - s[1]) < 0.1f;
    if (mode == 0) {
        if (along_z) {
            out->z = (s[1] + e[1]) * 0.5f;
            out->x = c->normal != nullptr && c->normal[0] > 0.0f ? s[0] + 20.0f : s[0] - 20.0f;
        } else if (along_x) {
            out->x = (s[0] + e[0]) * 0.5f;
            out->z = c->normal != nullptr && c->normal[1] > 0.0f ? s[1] + 20.0f : s[1] - 20.0f;
        }
    } else if (mode == 1 || mode == 2) {
        if (along_z) {
            // A face of one unit has a single good spot, its middle; only longer faces use the
            // ratio.
            out->z = std::fabs(e[1] - s[1]) <= 40.0f ? (s[1] + e[1]) * 0.5f : nice_point(s[1], e[1], out->z, c->ratio);
        } else if (along_x) {
            out->x = std::fabs(e[0] - s[0]) <= 40.0f ? (s[0] + e[0]) * 0.5f : nice_point(s[0], e[0], out->x, c->ratio);
        }
    }
}

// Moves the unit one step towards the angle, with k picking how far to turn away from it: 0 is
// straight ahead, then alternating sides in steps of 45 degrees, and 7 is straight behind. A k
// outside 0 to 7 leaves the unit as it was.
void aMR_GetPlayerLookAtUnit(s32* ux, s32* uz, s16 angle, s32 k) {
    static const s32 add[8] = {0, 2, -2, 4, -4, 6, -6, 8};
    static const s32 step[16][2] = {{0, 1},  {1, 1},   {1, 1},   {1, 0},   {1, 0},   {1, -1}, {1, -1}, {0, -1},
                                    {0, -1}, {-1, -1}, {-1, -1}, {-1, 0}, {-1, 0}, {-1, 1}, {-1, 1}, {0, 1}};
    if (k < 0 || k > 7) return;
    const s32 sector = ((u16)angle) >> 12;
    // The mask wraps negative sums too: sector 1 with k 2 gives -1, which becomes 15 and steps to
    // (0, 1).
    const s32 i = (sector + add[k]) & 15;
    *ux += step[i][0];
    *uz += step[i][1];
}

// Returns 1 when blocked. It samples four points at distance r along the axes, ignores those off
// the grid, and lets pieces with the flat flag pass. With no item grid the answer is blocked.
s32 aMR_FtrColCheck(f32 x, f32 z, f32 r) {
    const Item_no* fg = aMR_GetLayerTopFg(0);
    if (fg == nullptr) return 1;
    const f32 pts[4][2] = {{x, z - r}, {x - r, z}, {x, z + r}, {x + r, z}};
    for (const auto& pt : pts) {
        if (pt[0] < 0.0f || pt[1] < 0.0f) continue;
        const s32 ux = (s32)(pt[0] / 40.0f), uz = (s32)(pt[1] / 40.0f);
        if (ux > 15 || uz > 15) continue;
        const u16 item = fg[ux + 16 * uz];
        if (item == 0xFFFE) return 1;
        if (holds_furniture(item)) {
            u16 it;
            s32 slot;
            if (aMR_UnitNum2FtrItemNoFtrID(&it, &slot, ux, uz, 0)) {
                const Ftr_profile* p = aMR_GetFurnitureProfile(l_aMR_work.records[slot].name);
                if (p != &iam_dummy && !(p->flags & aMR_FLAG_FLAT)) return 1;
            }
        }
    }
    return 0;
}

// Both outputs are zeroed before any return, so a null result comes with kind and flags of 0. The
// returned pointer belongs to l_aMR_work.
Ftr_record* aMR_Wpos2FtrInfo(u8* sit_kind, u16* flags, s32 layer, const xyz_t* pos) {
    *sit_kind = 0;
    *flags = 0;
    if (pos->x < 0.0f || pos->z < 0.0f) return nullptr;
    const s32 ux = (s32)(pos->x / 40.0f), uz = (s32)(pos->z / 40.0f);
    if (ux > 15 || uz > 15) return nullptr;
    u16 item;
    s32 slot;
    if (!aMR_UnitNum2FtrItemNoFtrID(&item, &slot, ux, uz, layer)) return nullptr;
    const Ftr_profile* p = aMR_GetFurnitureProfile(l_aMR_work.records[slot].name);
    if (p == &iam_dummy) return nullptr;
    *sit_kind = p->sit_kind;
    *flags = p->flags;
    return &l_aMR_work.records[slot];
}

// ---- stick

static const mCon* stick(void) {
    Game_play* play = aMR_Play();
    return play != nullptr ? &play->game.mcon : nullptr;
}

// Needs one axis beyond 0.8, so a full diagonal push, about 0.7 on each axis, counts for no
// direction.
s32 aMR_JudgeStickFull(s32 dir) {
    const mCon* m = stick();
    if (m == nullptr || m->magnitude < 0.8f) return 0;
    switch (dir) {
    case 0: return m->y > 0.8f;
    case 1: return m->x < -0.8f;
    case 2: return m->y < -0.8f;
    case 3: return m->x > 0.8f;
    default: return 0;
    }
}

s32 aMR_Get3dDirectStatus(s32 dir) {
    static const f32 vec[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    const mCon* m = stick();
    if (m == nullptr || dir < 0 || dir > 3) return 2;
    // Inside the wedge of 36.87 degrees either side: the stick's component
    // along the direction is at least 0.8 of its length.
    const f32 along = m->x * vec[dir][0] + m->y * vec[dir][1];
    const bool in_wedge = m->magnitude > 0.0f && along >= 0.8f * m->magnitude;
    if (in_wedge) return m->magnitude >= 0.8f ? 1 : 0;
    return m->magnitude <= 0.1f ? 0 : 2;
}

// With no controller to read this returns 0, so absence does not count as neutral.
s32 aMR_3DStickNuetral(void) {
    const mCon* m = stick();
    return m != nullptr && m->magnitude < 0.1f;
}
