// Sitting down and lying down by walking into a seat or a bed for 15
// frames, and the bed action's question whether the player may roll one unit
// to a side.
#include "actor/furniture/ac_my_room.h"
#include "camera_events/m_camera2.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"

#include <cmath>

namespace {

// Turns a steady push against a piece into a request to sit or lie down, and answers whether a
// lying player may roll. Each frame the contact, the stick and the player's facing feed a timer,
// which falls back to 0 as soon as a condition fails. On the fifteenth frame the piece's sit_kind
// and the touched part decide whether the player is sent to a spot, which is also kept in the
// room's hold_pos. Going to bed records the bed's slot, and the roll question later compares
// against it to recognise the same bed.
bool built(s32 slot) {
    return l_aMR_work.used != nullptr && slot >= 0 && slot < l_aMR_work.len && l_aMR_work.used[slot];
}

// States 12 to 15 cover the two birth states as well as vanishing and death, so a piece still
// growing cannot be used either.
bool leaving(const Ftr_record* r) { return r->state >= 12 && r->state <= 15; }

// Besides the two single values, this takes the whole range 0x4000 to 0x4FFF.
bool blocks(u16 item) { return item == 0xFFFE || item == 0xFE1F || (item >> 12) == 4; }

// The sit lists in bit order: small chair (front), small chair (all
// sides), sofa (front).
const u8 aME_sit_data[] = {1, 2, 4, 0, 1, 2, 3, 1, 2};
// Each list opens with its length, and these are the indexes of those lengths. Bit 1 starts at
// index 2, reads length 4 and then parts 0 to 3. A longer list in aME_sit_data shifts the starts
// after it.
const u8 sit_list_start[3] = {0, 2, 7};

bool part_in_sit_list(s32 bit, s32 part) {
    const u8* list = &aME_sit_data[sit_list_start[bit]];
    for (s32 i = 0; i < list[0]; i++)
        if (list[1 + i] == part) return true;
    return false;
}

// Index 0 stays in place; the others step one 40-wide unit along x or z.
const xyz_t offset_data[5] = {{0, 0, 0}, {40, 0, 0}, {-40, 0, 0}, {0, 0, -40}, {0, 0, 40}};

// The pieces' facing of the way the player pushes: f, the angle between
// the face's outward normal and the player's back, and h, the stick's
// heading against the player's facing.
struct Facing {
    f32 f;
    u16 h;
};

Facing facing(const aMR_contact* c, Actor* player, Game_play* play) {
    f32 back[2] = {0.0f, -1.0f};
    aMR_RotateY(back, (f32)player->shape_info.rot.y * (6.2831855f / 65536.0f));
    Facing out;
    // Without a normal the angle counts as 180, which fails both the 15 and the 35 degree limit of
    // the callers.
    out.f = c->normal != nullptr ? std::fabs(mCoBG_Get2VectorAngleF(c->normal, back, 1)) : 180.0f;
    // Angles are binary, 65536 to a full turn: the callers' limits of 2730 and 6370 are about 15
    // and 35 degrees.
    out.h = (u16)(play->game.mcon.angle + getCamera2AngleY(&play->game) - player->shape_info.rot.y + 0xC000);
    return out;
}

s32 player_direct(const aMR_contact* c) { return c->normal != nullptr ? aMR_GetPlayerDirect(c->normal) : 0; }

bool same_unit(const xyz_t& a, const xyz_t& b) {
    // The cast truncates toward zero, so -10 / 40 would become unit 0 and match a point really
    // inside it; negative points are refused first.
    if (a.x < 0.0f || a.z < 0.0f || b.x < 0.0f || b.z < 0.0f) return false;
    return (s32)(a.x / 40.0f) == (s32)(b.x / 40.0f) && (s32)(a.z / 40.0f) == (s32)(b.z / 40.0f);
}

// The two side points of a bed in world space: dx along the bed, dz across.
s32 side_points(xyz_t* out1, xyz_t* out2, const Ftr_record* piece, s32 used, bool underfoot) {
    *out1 = *out2 = {0.0f, 0.0f, 0.0f};
    const Ftr_profile* p = aMR_GetFurnitureProfile(piece->name);
    if (p == &iam_dummy || !used) return 0;
    f32 dx, dz;
    // Pillow and underfoot points lie 40 apart along the bed for both kinds. For kind 0x08 at x
    // 100, z 100 with no shape offset and angle 0, the pillow points are (100, 60) and (100, 140),
    // the underfoot points (140, 60) and (140, 140).
    if (p->sit_kind & 0x08) {
        dx = underfoot ? 40.0f : 0.0f;
        dz = 40.0f;
    } else if (p->sit_kind & 0x10) {
        dx = underfoot ? 20.0f : -20.0f;
        dz = 60.0f;
    } else {
        return 0;
    }
    const xyz_t& s = piece->shape_offset;
    xyz_t pts[2] = {{s.x + dx, s.y, s.z - dz}, {s.x + dx, s.y, s.z + dz}};
    for (xyz_t& pt : pts) {
        f32 v[2] = {pt.x, pt.z};
        // The points are turned about the piece's origin with the shape offset already in them,
        // and only then moved to its position.
        aMR_RotateY(v, (f32)piece->angle_s * (6.2831855f / 65536.0f));
        pt = {v[0] + piece->position.x, pt.y + piece->position.y, v[1] + piece->position.z};
    }
    *out1 = pts[0];
    *out2 = pts[1];
    return 1;
}

}  // namespace

s32 aMR_GetPillowSidePos(xyz_t* out1, xyz_t* out2, const Ftr_record* piece, s32 used) {
    return side_points(out1, out2, piece, used, false);
}

s32 aMR_GetUnderfootSidePos(xyz_t* out1, xyz_t* out2, const Ftr_record* piece, s32 used) {
    return side_points(out1, out2, piece, used, true);
}

s32 aMR_ConvertDirectLevel(s32 index) {
    static const s32 level[4] = {3, 2, 4, 1};
    return index >= 0 && index <= 3 ? level[index] : -1;
}

s32 aMR_GetBedHeadDirect(const Ftr_record* piece) {
    const u16 a = (u16)piece->angle_s;
    // A quarter turn may be off by two binary steps either way. Any angle outside the three
    // ranges, not just 0, gives 1.
    if (a >= 0x3FFE && a <= 0x4002) return 2;
    if (a >= 0x7FFE && a <= 0x8002) return 3;
    if (a >= 0xBFFE && a <= 0xC002) return 0;
    return 1;
}

void aMR_GetBedTurnPos(xyz_t* pos, s32 direction) {
    if (direction < 0 || direction > 4) return;
    pos->x += offset_data[direction].x;
    pos->z += offset_data[direction].z;
}

s32 aMR_CheckBedUnderfoot(const aMR_contact* c, Actor* player) {
    if (!c->found || !built(c->slot)) return 0;
    const Ftr_record* piece = &l_aMR_work.records[c->slot];
    xyz_t p1, p2, u1, u2;
    if (!aMR_GetPillowSidePos(&p1, &p2, piece, 1)) return 0;
    // The result needs no check: both calls fail on the same conditions, and the pillow call has
    // just succeeded.
    aMR_GetUnderfootSidePos(&u1, &u2, piece, 1);
    const xyz_t* foot = nullptr;
    if (same_unit(player->world.position, p1))
        foot = &u1;
    else if (same_unit(player->world.position, p2))
        foot = &u2;
    if (foot == nullptr) return 0;
    u8 sit;
    u16 flags;
    // A piece on the foot unit decides alone, and a flat one does not block. The cell's item is
    // looked at only when no piece information is found.
    if (aMR_Wpos2FtrInfo(&sit, &flags, 0, foot) != nullptr) return !(flags & aMR_FLAG_FLAT);
    const u16* cell = mFI_GetUnitFG(*foot);
    return cell != nullptr && blocks(*cell);
}

void aMR_SitDownFurniture(My_Room_actor* room, aMR_contact* c, Actor* player, Game_play* play) {
    if (player == nullptr || play == nullptr) return;
    if (!c->found) {
        room->sit_timer = 0;
    } else {
        const Facing fc = facing(c, player, play);
        const bool idle_piece = built(c->slot) && !leaving(&l_aMR_work.records[c->slot]);
        // The timer needs contact range 2 on every counted frame, so stepping back once starts the
        // 15 frames over.
        if (idle_piece && c->range == 2 && room->player_action == 0 && !aMR_3DStickNuetral() && fc.h < 2730 &&
            fc.f < 15.0f && play->game.mcon.magnitude > 0.6f)
            room->sit_timer++;
        else
            room->sit_timer = 0;
    }
    if (room->sit_timer <= 14 || room->player_action != 0 || !c->found || c->range != 2 || !built(c->slot)) return;
    const Ftr_record* piece = &l_aMR_work.records[c->slot];
    const Ftr_profile* p = aMR_GetFurnitureProfile(piece->name);
    if (p == &iam_dummy) return;
    // The first bit that is set and whose list holds the touched part wins, and the return keeps
    // it to one request. The bed bits 0x08 and 0x10 are never tried here.
    for (s32 bit = 0; bit < 3; bit++) {
        if (!(p->sit_kind & (1 << bit)) || !part_in_sit_list(bit, c->part)) continue;
        xyz_t spot;
        aMR_SetNicePos(&spot, c->start, c->end, c, 2, &player->world.position);
        room->hold_pos = spot;
        aMR_player_req.sitdown(play, player_direct(c), &spot, piece->name);
        return;
    }
}

void aMR_JudgeGoToBed(My_Room_actor* room, aMR_contact* c, Actor* player, Game_play* play) {
    if (player == nullptr || play == nullptr) return;
    bool pushing = false;
    if (c->found && built(c->slot) && !leaving(&l_aMR_work.records[c->slot]) && room->player_action == 0 &&
        !aMR_3DStickNuetral()) {
        const Facing fc = facing(c, player, play);
        pushing = fc.h <= 6370 && fc.f < 35.0f && play->game.mcon.magnitude > 0.6f;
    }
    // Range is not part of this count, unlike sitting; it is tested only when the request is due.
    // A blocked foot unit keeps the timer at 0.
    if (pushing && !aMR_CheckBedUnderfoot(c, player))
        room->bed_timer++;
    else
        room->bed_timer = 0;
    if (room->bed_timer <= 14 || room->player_action != 0 || !c->found || c->range != 2 || !built(c->slot)) return;
    const Ftr_record* piece = &l_aMR_work.records[c->slot];
    const Ftr_profile* p = aMR_GetFurnitureProfile(piece->name);
    if (p == &iam_dummy || !(p->sit_kind & 0x18) || (c->part != 0 && c->part != 2)) return;
    xyz_t spot;
    aMR_SetNicePos(&spot, c->start, c->end, c, 0, &player->world.position);
    room->hold_pos = spot;
    const s32 l1 = aMR_ConvertDirectLevel(player_direct(c));
    room->bed_head_direct = (s16)aMR_GetBedHeadDirect(piece);
    room->bed_ftr = (s16)c->slot;
    const s32 l2 = aMR_ConvertDirectLevel(room->bed_head_direct);
    // The request goes out only if both directions convert, but the bed's slot and head direction
    // are already stored by then.
    if (l1 != -1 && l2 != -1) aMR_player_req.lie_bed(play, l1, &spot, l2, piece->name);
}

// Gives 0 when the way is barred, 1 when the roll stays on a bed and 2 when the unit beside the
// player is open. A direction outside 0 to 4 leaves the target on the player's own unit.
s32 aMR_GetBedAction(Actor* player, s32 direction) {
    My_Room_actor* room = aMR_Room();
    if (room == nullptr || player == nullptr) return 0;
    xyz_t target = player->world.position;
    aMR_GetBedTurnPos(&target, direction);
    // The limit is 16 units of 40, which keeps the unit indexes below within 0 to 15.
    if (target.x < 0.0f || target.z < 0.0f || target.x >= 640.0f || target.z >= 640.0f) return 0;
    u8 sit;
    u16 flags;
    const Ftr_record* there = aMR_Wpos2FtrInfo(&sit, &flags, 0, &target);
    if (there == nullptr) {
        u16 item;
        s32 slot;
        const s32 ux = (s32)(target.x / 40.0f), uz = (s32)(target.z / 40.0f);
        if (aMR_UnitNum2FtrItemNoFtrID(&item, &slot, ux, uz, 0) && built(slot)) return 2;  // no profile
        const u16* cell = mFI_GetUnitFG(target);
        return cell != nullptr && blocks(*cell) ? 0 : 2;
    }
    if (there->own_index == room->bed_ftr) return 1;
    if (flags & aMR_FLAG_FLAT) return 2;
    if (!(sit & 0x18)) return 0;
    u8 sit2;
    u16 flags2;
    const Ftr_record* here = aMR_Wpos2FtrInfo(&sit2, &flags2, 0, &player->world.position);
    // Rolling onto another bed needs the same angle and underfoot points that share a column or
    // row. Two 0x08 beds at angle 0, x 100, with z 100 and 140, have first points (140, 60) and
    // (140, 100): both in column 3, so the answer is 1.
    if (here == nullptr || here->angle_s != there->angle_s) return 0;
    xyz_t a1, a2, b1, b2;
    if (!aMR_GetUnderfootSidePos(&a1, &a2, here, 1) || !aMR_GetUnderfootSidePos(&b1, &b2, there, 1)) return 0;
    if (a1.x < 0.0f || a1.z < 0.0f || b1.x < 0.0f || b1.z < 0.0f) return 0;
    const bool column = (s32)(a1.x / 40.0f) == (s32)(b1.x / 40.0f);
    const bool row = (s32)(a1.z / 40.0f) == (s32)(b1.z / 40.0f);
    return column || row ? 1 : 0;
}
