// Putting furniture down from the pockets and picking it up again: where a
// piece may go, its reservation, writing a piece onto its item layer, the
// pick-up search and judge, taking a piece out with its items, the leaf,
// removal at once and the debug removal, the answer to the player's hold and
// the second-layer test.
#include "actor/furniture/ac_my_room.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "services/m_controller.h"

#include <cmath>
#include <cstring>

namespace {

const Ftr_profile* profile_of(const Ftr_record* r) { return aMR_GetFurnitureProfile(r->name); }

// The null and range tests come first, so callers can pass -1, such as the cleared pickup_ftr, and
// get false instead of a read outside the table.
bool built(s32 slot) {
    return l_aMR_work.used != nullptr && slot >= 0 && slot < l_aMR_work.len && l_aMR_work.used[slot];
}

// Pieces in states 12 to 15 are on their way out, and the pick-up search passes over them. The
// removals in this file set 14.
bool leaving(const Ftr_record* r) { return r->state >= 12 && r->state <= 15; }

// A unit number packs the column into the low four bits and the row into the next four: column 5,
// row 3 gives 5 + 16 * 3 = 53. The code below unpacks it with u & 15 and u >> 4.
s32 player_unit(const Actor* player) {
    s32 x, z;
    aMR_Wpos2PlaceNumber(&x, &z, 0, player->world.position.x, player->world.position.z);
    return x + 16 * z;
}

// Counts the pocket places that hold item 0, which are the empty ones. Without a current player
// the answer is 0, so nothing that needs a pocket goes ahead.
s32 free_pockets(void) {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr ? mPr_GetPossessionItemSumWithCond(priv, 0, 0) : 0;
}

void report_setup(Actor*) {}

// Whether a slot is promised to a running reservation.
bool slot_reserved(const My_Room_actor* room, s32 slot) {
    // A reserved slot may still be clear in the used table, so the reservations have to be
    // searched as well, or two pieces could be promised the same slot.
    for (const aMR_reserve& r : room->reserve)
        if (r.active && r.slot == slot) return true;
    return false;
}

// The lowest slot that is neither built nor held by a reservation.
s32 free_slot(const My_Room_actor* room) {
    if (l_aMR_work.used == nullptr) return -1;
    for (s32 i = 0; i < l_aMR_work.len; i++)
        if (!l_aMR_work.used[i] && !slot_reserved(room, i)) return i;
    return -1;
}

}  // namespace

// Tests one piece at anchor unit u, turned to d, with the player on unit p. Shape 3 is replaced by
// a shape number that depends on the direction: d = 0 keeps 3, d = 1 gives 0, d = 2 gives 1 and d
// = 3 gives 2. Other shapes ignore d here.
s32 aMR_CheckPlaceSituation(s32 p, s32 u, s32 index, s32 d) {
    static const u8 two_unit[4] = {3, 0, 1, 2};
    const Ftr_profile* prof = aMR_GetFurnitureProfile(index);
    const s32 shape = prof->shape == 3 ? two_unit[d & 3] : prof->shape;
    // The range test must stay in front of the move test, because callers pass -1 for a look off
    // the grid and may pass a negative corner unit.
    if (u < 0 || u > 255 || !aMR_JudgeFurnitureMove(shape, u)) return 0;
    s32 units[4];
    const s32 n = aMR_GetFurniturePoccessUnitNo(units, u & 15, u >> 4, shape);
    if (n == 0) return 0;
    // A flat piece may lie under the player's feet, so it skips the comparison with p. For other
    // pieces a single shared unit is enough to refuse the place.
    if (prof->flags & aMR_FLAG_FLAT) return 1;
    for (s32 i = 0; i < n; i++)
        if (units[i] == p) return 0;
    return 1;
}

// Returns the table slot for the new piece, 0 or above, with all outputs filled. The failures are
// -3 when the player does not own the room or the item is not valid, -2 when there is no place or
// the moment is wrong, and -1 when no slot is left or the weight test fails. Some failures leave
// the outputs untouched and none sets ux or uz, so read them only after a slot came back.
s32 aMR_JudgeBreedNewFurniture(Game_play* play, u16 index, s32* ux, s32* uz, u16* direct, s32* square,
                               s32* on_base) {
    My_Room_actor* room = aMR_Room();
    if (room == nullptr || !aMR_CheckRoomOwner(common_data.player_no, nullptr, nullptr)) {
        *direct = 0;
        *square = 0;
        *on_base = 0;
        return -3;
    }
    if (!aMR_check_valid_furniture(mNT_ftr_idx_to_ftr_item_no(index, 0))) return -3;
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr || !mCoBG_CheckUtFlat(&player->world.position)) return -2;
    if (!aMR_CheckReserveFlag(room, 0)) {
        *direct = 0;
        *square = 0;
        *on_base = 0;
        return -2;
    }
    const s32 p = player_unit(player);
    const s32 slot = free_slot(room);
    // Two tests are needed: the count can be below the table length while the last unbuilt slots
    // are held by reservations, and then free_slot gives -1.
    if (aMR_CountFurniture() >= l_aMR_work.len || slot < 0) return -1;

    // Turns the player's angle into a quarter turn. The added 0x7FFF makes angle 0 into 0x7FFF,
    // which gives d = 2; 0x4000 becomes 0xBFFF and gives 3; 0xC000 becomes 0x3FFF and gives 1;
    // 0x8000 wraps to 0xFFFF and gives 0.
    const u16 b = (u16)(player->shape_info.rot.y + 0x7FFF);
    s32 d = (b >= 0x2000 && b <= 0x6000) ? 1 : (b > 0x6000 && b <= 0xA000) ? 2 : (b > 0xA000 && b <= 0xE000) ? 3 : 0;
    // These indexes are set down a quarter turn further on, and 835 a half turn. The mask below
    // wraps the sum, so 3 + 1 becomes 0.
    if (index == 980 || (index >= 1036 && index <= 1043)) d += 1;
    if (index == 835) d += 2;
    d &= 3;

    const Ftr_profile* prof = aMR_GetFurnitureProfile(index);
    const bool flat = (prof->flags & aMR_FLAG_FLAT) != 0;
    // Gives the k-th unit in the player's line of sight, or -1 when it is off the 16 by 16 grid.
    // Each call starts again from the player's own unit, since the helper changes x and z in
    // place.
    auto look = [&](s32 k) {
        s32 x = p & 15, z = p >> 4;
        aMR_GetPlayerLookAtUnit(&x, &z, player->shape_info.rot.y, k);
        if (x < 0 || x > 15 || z < 0 || z > 15) return -1;
        return x + 16 * z;
    };
    auto success = [&](s32 u, s32 dir, s32 sq, s32 base) {
        *ux = u & 15;
        *uz = u >> 4;
        *direct = (u16)dir;
        *square = sq;
        *on_base = base;
        return slot;
    };

    // Shape 3 keeps the preferred direction as long as it can: all five looks are tried with d
    // before any other direction. Other shapes, further down, try every direction at one unit
    // before they look further.
    if (prof->shape == 3) {
        for (s32 k = 0; k < 5; k++) {
            if (!aMR_WeightPossible(room, prof->shape)) return -1;
            const s32 u = look(k);
            if (aMR_CheckPlaceSituation(p, u, index, d)) return success(u, d, 0, 0);
            if (flat && aMR_CheckPlaceSituation(p, p, index, d)) return success(p, d, 0, 0);
        }
        // Here the direction is the outer loop, so direction 0 is tried on all five units before
        // direction 1 is tried on the first.
        for (s32 r = 0; r < 4; r++)
            for (s32 k = 0; k < 5; k++) {
                const s32 u = look(k);
                if (aMR_CheckPlaceSituation(p, u, index, r)) return success(u, r, 0, 0);
            }
        return -2;
    }
    Item_no* layer1 = aMR_GetLayerTopFg(1);
    for (s32 k = 0; k < 5; k++) {
        if (!aMR_WeightPossible(room, prof->shape)) return -1;
        const s32 u = look(k);
        if (u < 0) continue;
        // Setting a piece on top of another is tried before the floor. It needs a piece of layer
        // info 2 and shape 4, an empty unit on layer 1, and a piece of layer info 1 below it on
        // layer 0. This is the one success that reports on_base as 1.
        if (aMR_GetLayerSetInfo(index) == 2 && prof->shape == 4 && layer1 != nullptr && layer1[u] == 0) {
            u16 item;
            s32 under;
            if (aMR_UnitNum2FtrItemNoFtrID(&item, &under, u & 15, u >> 4, 0) &&
                aMR_GetLayerSetInfo(l_aMR_work.records[under].name) == 1)
                return success(u, d, 0, 1);
        }
        if (prof->shape == 5) {
            // The looked-at unit may be any corner of the big piece, so the anchor steps back by a
            // column, a row or both. For u = 85 the anchors are 85, 84, 69 and 68, and square
            // tells which one fitted. For u = 5 the last two are -11 and -12, which the range test
            // refuses.
            static const s32 corner[4] = {0, -1, -16, -17};
            for (s32 s = 0; s < 4; s++) {
                const s32 c = u + corner[s];
                if (aMR_CheckPlaceSituation(p, c, index, d)) return success(c, d, s, 0);
                if (flat && aMR_CheckPlaceSituation(p, p, index, d)) return success(p, d, 0, 0);
            }
        } else {
            if (aMR_CheckPlaceSituation(p, u, index, d)) return success(u, d, 0, 0);
            if (flat && aMR_CheckPlaceSituation(p, p, index, d)) return success(p, d, 0, 0);
            // The preferred direction has failed at this unit, so all four are tried here,
            // including d once more, before the next look.
            for (s32 r = 0; r < 4; r++) {
                if (aMR_CheckPlaceSituation(p, u, index, r)) return success(u, r, 0, 0);
                if (flat && aMR_CheckPlaceSituation(p, p, index, r)) return success(p, r, 0, 0);
            }
        }
    }
    return -2;
}

// Fills the first inactive entry and returns 1, or returns 0 when there is no room or every entry
// is running. An active entry keeps its slot away from free_slot. The slot is taken as given, so
// it should be the one the judge has just returned.
s32 aMR_ReserveFurniture(Game_play* play, u16 index, s32 slot, s32 ux, s32 uz, u16 d, s32 square, s32 layer) {
    My_Room_actor* room = aMR_Room();
    if (room == nullptr) return 0;
    for (aMR_reserve& r : room->reserve) {
        if (r.active) continue;
        r.active = 1;
        r.ftr_name = index;
        r.square = square;
        r.direct = (s16)d;
        r.slot = slot;
        r.layer = (s16)layer;
        r.countdown = 46;
        r.birth_count = 46;
        r.unit_x = ux;
        r.unit_z = uz;
        // play may be null: the reservation is still made and just the player's ground check is
        // left out.
        Actor* player = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
        if (player != nullptr) mCoBG_BgCheckControll(nullptr, player, 0, 0, 1, 18.0f, 0.0f);
        return 1;
    }
    return 0;
}

// An index past the furniture range gives the fixed item 0x1088. The direction is cut to its low
// two bits, so 5 counts as 1.
u16 aMR_GetBirthFurniture(s32 index, s32 d) {
    if (index >= aMR_FTR_INDEX_NUM) return 0x1088;
    return mNT_ftr_idx_to_ftr_item_no(index, d & 3);
}

// Puts the quarter turn into the item's low two bits: 0, 90, 180 and 270 degrees give 0, 1, 2 and
// 3. Item 0x1001 at 180 degrees becomes 0x1002. The limit of 0.8 absorbs rounding in sine and
// cosine; an angle halfway between, such as 45, falls through to 0.
u16 aMR_GetSaveAngle(u16 item, f32 degrees) {
    const f32 a = degrees * 0.017453292f;
    const f32 s = std::sin(a), c = std::cos(a);
    u16 dir = s > 0.8f ? 1 : (s < -0.8f ? 3 : 0);
    if (c < -0.8f) dir |= 2;
    return (u16)((item & ~3u) | dir);
}

// Writes the piece onto its item layer at x, z, or clears its units when write is 0. All units are
// worked out and checked before the first store, so a return of 0 means the layer is unchanged. A
// piece in state 14 is refused, so a removal has to clear the layer before it sets that state.
s32 aMR_SetFurniture2FG(Ftr_record* piece, s32 write, f32 x, f32 z) {
    Item_no* fg = aMR_GetLayerTopFg(piece->layer);
    if (fg == nullptr || piece->state == 14) return 0;
    const u16 item = aMR_GetSaveAngle(mNT_ftr_idx_to_ftr_item_no(piece->name, 0), piece->target_angle_y);
    s32 units[4];
    s32 n = 0;
    if (piece->shape == 4 || piece->shape == 5) {
        const xyz_t at = {x, piece->position.y, z};
        n = aMR_PosType2FurniturePoccessUnitNo(units, &at, piece->shape);
        if (n == 0) return 0;
    } else {
        // The remaining shapes cover two units. Their centres are the shape offset and a point 40
        // further along x, one unit's width, both turned with the piece and then moved to its
        // position.
        xyz_t pts[2] = {piece->shape_offset, piece->shape_offset};
        pts[1].x += 40.0f;
        for (xyz_t& pt : pts) {
            sMath_RotateY(&pt, piece->target_angle_y * 0.017453292f);
            pt.x += x;
            pt.z += z;
            // The sign has to be tested before the division: the cast cuts toward zero, so -10 /
            // 40 would turn into unit 0 and pass as inside.
            if (pt.x < 0.0f || pt.z < 0.0f) return 0;
            const s32 ux = (s32)(pt.x / 40.0f), uz = (s32)(pt.z / 40.0f);
            if (ux > 15 || uz > 15) return 0;
            units[n++] = ux + 16 * uz;
        }
    }
    // Just the first unit carries the item number with its direction; the others get the filler
    // that marks them as taken. A two-unit piece on units 35 and 36 stores the item at 35 and the
    // filler at 36.
    for (s32 i = 0; i < n; i++) fg[units[i]] = write ? (i == 0 ? item : (u16)aMR_FILLER) : 0;
    return 1;
}

// ---- picking up

void aMR_PreparePickingUpFurniture(s32 slot, My_Room_actor* room) {
    Ftr_record* r = &l_aMR_work.records[slot];
    room->pickup_ftr = slot;
    room->pickup_layer = r->layer;
    room->bye_dust_timer = 2;
    aMR_GetFtrShapeCenter(&room->effect_pos, r);
    room->pickup_icon = (s16)aMR_ItemNo2IconNo(mNT_ftr_idx_to_ftr_item_no(r->name, 0));
}

// Decides whether the piece may be picked up: 1 with an item in out, or 0. A result of 1 does not
// mean the piece was prepared. When the pockets are full, the item can come back while pickup_ftr
// stays at the -1 set by the search, and then aMR_Furniture2ItemBag does nothing.
s32 aMR_JudgePickUpCommon(u16* out, My_Room_actor* room, s32 slot, u16 item, u16 found) {
    Ftr_record* r = &l_aMR_work.records[slot];
    const s32 n = aMR_GetItemCountInFurniture(r);
    const s32 f = free_pockets();
    const bool busy = room->demo_flag != 0 || room->msg_now != 0;
    // An empty piece is prepared whatever the pockets hold; f is not looked at in this case.
    if (n == 0 && !busy) {
        aMR_PreparePickingUpFurniture(slot, room);
        *out = item;
        return 1;
    }
    // For a music piece the contents do not count against the pockets, because
    // aMR_Furniture2ItemBag hands the disk back through md_return. One free pocket is enough to
    // prepare it.
    if ((profile_of(r)->flags & aMR_FLAG_MUSIC) && !busy) {
        *out = item;
        if (f >= 1) aMR_PreparePickingUpFurniture(slot, room);
        return 1;
    }
    if (busy) return 0;
    // The piece needs a pocket of its own besides those for its contents: with 2 items inside, 3
    // must be free.
    if (f >= n + 1) {
        aMR_PreparePickingUpFurniture(slot, room);
        *out = item;
        return 1;
    }
    // There is room for something but not for everything, so message 19 is requested and the
    // pick-up is refused. With 2 items inside this covers 1 or 2 free pockets.
    if (f >= 1) {
        *out = 0;
        // msg_next is set before the request and put back if a demo is running or the request is
        // turned down, so a refusal leaves no message waiting.
        const s16 kept = room->msg_next;
        room->msg_next = 19;
        if (!mDemo_CheckDemo() && mDemo_Request(9, &room->actor, report_setup)) {
            room->msg_now = room->msg_next = 19;
        } else {
            room->msg_next = kept;
        }
        return 0;
    }
    if ((found >> 12) == 2) return 0;
    *out = item;
    return 1;
}

// Returns the item to pick up, or 0 for none. It looks at three units in front of the player and
// in each one takes the upper layer before the lower. For a loose item pickup_ftr stays -1, which
// tells it apart from a prepared piece.
u16 aMR_SearchPickupFurniture(u16 found, Game_play* play) {
    My_Room_actor* room = aMR_Room();
    if (room == nullptr || play == nullptr) return 0;
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr || !mCoBG_CheckUtFlat(&player->world.position)) return 0;
    if (room->pickup_busy == 1 || aMR_CheckReserveFlag(room, 1) || room->emu_request == 1 ||
        room->bgm_request_ftr != nullptr)
        return 0;
    // Forgets the last piece, so that a search which finds nothing cannot leave an old slot for
    // aMR_Furniture2ItemBag. The returns above this line keep the old value.
    room->pickup_ftr = -1;
    if (!aMR_CheckRoomOwner(common_data.player_no, nullptr, nullptr)) return 0;
    const s32 p = player_unit(player);
    Item_no* l0 = aMR_GetLayerTopFg(0);
    Item_no* l1 = aMR_GetLayerTopFg(1);
    for (s32 k = 0; k < 3; k++) {
        s32 x = p & 15, z = p >> 4;
        aMR_GetPlayerLookAtUnit(&x, &z, player->shape_info.rot.y, k);
        if (x < 0 || x > 15 || z < 0 || z > 15) continue;
        const s32 u = x + 16 * z;
        xyz_t c;
        if (!mFI_UtNum2CenterWpos(&c, x, z)) continue;
        const f32 D = aMR_PointDist2(&player->world.position, &c);
        u16 item;
        s32 slot;
        // A piece on the upper layer settles the search even when it is refused: 0 comes back and
        // whatever stands beneath it is not tried. The limit 3136 is 56 * 56; the lower layer uses
        // 2500, which is 50 * 50.
        if (aMR_UnitNum2FtrItemNoFtrID(&item, &slot, x, z, 1) && D <= 3136.0f) {
            u16 out = 0;
            if (built(slot) && !leaving(&l_aMR_work.records[slot]) &&
                aMR_JudgePickUpCommon(&out, room, slot, item, found))
                return out;
            return 0;
        }
        if (l1 != nullptr && (l1[u] >> 12) == 2 && D <= 3136.0f) {
            // Unit 3 has its centre at 40 * 3 + 20 = 140. The player's height is just the starting
            // value for the ground lookup that replaces it on the next line.
            room->effect_pos = {40.0f * x + 20.0f, player->world.position.y, 40.0f * z + 20.0f};
            room->effect_pos.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, room->effect_pos, 0.0f);
            room->pickup_layer = 1;
            return l1[u];
        }
        if (aMR_UnitNum2FtrItemNoFtrID(&item, &slot, x, z, 0) && D <= 2500.0f && built(slot) &&
            !leaving(&l_aMR_work.records[slot])) {
            // Goes through the whole place table for the units this piece covers, leaving out the
            // outer ring. If one of them has something on layer 1, the piece cannot be taken, or
            // that thing would lose its support.
            for (s32 v = 0; v < 256; v++) {
                const s32 vx = v & 15, vz = v >> 4;
                if (vx < 1 || vx > 14 || vz < 1 || vz > 14 || aMR_place_table[0][v] != slot) continue;
                if (l1 != nullptr && l1[v] != 0) return 0;
            }
            u16 out = 0;
            return aMR_JudgePickUpCommon(&out, room, slot, item, found) ? out : 0;
        }
        // On the first look the player's own unit is tried too, which reaches a piece the player
        // is standing on. There is no distance test and the contents are not counted here;
        // aMR_Furniture2ItemBag compares them with the free pockets later.
        if (k == 0) {
            if (l0 != nullptr && (l0[p] >> 12) == 2) return 0;
            if (aMR_UnitNum2FtrItemNoFtrID(&item, &slot, p & 15, p >> 4, 0) && built(slot) &&
                !leaving(&l_aMR_work.records[slot])) {
                aMR_GetFtrShapeCenter(&room->effect_pos, &l_aMR_work.records[slot]);
                aMR_PreparePickingUpFurniture(slot, room);
                return item;
            }
        }
        // A loose item on the lower layer ends the search, so furniture behind it is not reached.
        if (l0 != nullptr && (l0[u] >> 12) == 2) return 0;
    }
    return 0;
}

static void take_off_room(My_Room_actor* room, Ftr_record* r) {
    // This must run before state 14 is set, because aMR_SetFurniture2FG refuses a piece in that
    // state and its item would stay on the layer.
    aMR_SetFurniture2FG(r, 0, r->position.x, r->position.z);
    r->state = 14;
    if (profile_of(r)->flags & aMR_FLAG_MUSIC) aMR_MiniDiskCommonDt(r, room);
    if (profile_of(r)->flags & aMR_FLAG_RADIO) aMR_RadioCommonDt(r, room);
    aMR_SetCleanUpFtrSE(&r->position);
    s32 ux, uz;
    aMR_Wpos2PlaceNumber(&ux, &uz, r->shape, r->position.x, r->position.z);
    aMR_SetInfoFurnitureTable(r->shape, ux + 16 * uz, aMR_PLACE_FREE, r->layer);
}

// Takes the piece noted in pickup_ftr out of the room and moves its contents to the pockets. The
// piece's own item is not stored here. The checks, including the one that its position lies on the
// grid, come before the first change.
void aMR_Furniture2ItemBag(Game_play*) {
    My_Room_actor* room = aMR_Room();
    if (room == nullptr || !aMR_CheckRoomOwner(common_data.player_no, nullptr, nullptr)) return;
    const s32 p = room->pickup_ftr;
    if (!built(p)) return;
    Ftr_record* r = &l_aMR_work.records[p];
    s32 ux, uz;
    if (!aMR_Wpos2PlaceNumber(&ux, &uz, r->shape, r->position.x, r->position.z)) return;
    if (!(profile_of(r)->flags & aMR_FLAG_MUSIC)) {
        if (room->demo_flag == 0 && room->msg_now == 0) {
            const s32 n = aMR_GetItemCountInFurniture(r);
            // Leaves the piece and its contents in place when the pockets cannot take all of them.
            // Only the contents are counted, without the extra place asked for in
            // aMR_JudgePickUpCommon.
            if (free_pockets() < n) return;
            aMR_TidyItemInFurniture(r);
            for (u16& it : r->items) {
                if (it == 0) continue;
                if (common_data.now_private != nullptr) mPr_SetFreePossessionItem(common_data.now_private, it, 0);
                it = 0;
            }
        }
    } else {
        // An item from 0x2A00 to 0x2A8B is handed over in md_return instead of a pocket. The place
        // in the piece is emptied either way.
        if (r->items[0] >= 0x2A00 && r->items[0] <= 0x2A8B) room->md_return = (s16)r->items[0];
        r->items[0] = 0;
    }
    // Blocks further pick-up searches until aMR_LeafPickuped clears it.
    room->pickup_busy = 1;
    room->ftr_to_leaf = 0;
    take_off_room(room, r);
    aMR_ClearHaniwaSwitch(room, r);
    if (r->move_bg_id != -1) mCoBG_CrossOffMoveBg(r->move_bg_id);
    // -1 stands for no moving ground, so a later removal does not cross off the same id again.
    r->move_bg_id = -1;
}

// Asks for one drawing of the leaf. aMR_DrawLeaf clears the request, so a leaf that stays visible
// has to be set again for each drawing. A second request before that returns 0 and keeps the first
// position.
s32 aMR_SetLeaf(const xyz_t* pos, f32 scale) {
    My_Room_actor* room = aMR_Room();
    if (room == nullptr || room->leaf_show != 0) return 0;
    room->leaf_pos = *pos;
    room->leaf_scale = scale;
    room->leaf_show = 1;
    return 1;
}

s32 aMR_Ftr2Leaf(void) {
    My_Room_actor* room = aMR_Room();
    return room != nullptr ? room->ftr_to_leaf : 0;
}

void aMR_LeafStartPos(xyz_t* out) {
    My_Room_actor* room = aMR_Room();
    *out = room != nullptr ? room->effect_pos : xyz_t{0.0f, 0.0f, 0.0f};
}

s32 aMR_PickupFtrLayer(void) {
    My_Room_actor* room = aMR_Room();
    return room != nullptr ? room->pickup_layer : 0;
}

void aMR_LeafPickuped(void) {
    if (My_Room_actor* room = aMR_Room()) room->pickup_busy = 0;
}

// ---- leaf icons

// Each icon's two lists are the shelf's handheld models of the same look:
// the leaf, the clay figure, a cloth's set-up with the umbrella's shape, the
// umbrella, the bone and the diary (item table numbers 10, 16, 30 and 41,
// 41, 50, 51).
Gfx* aMR_icon_display_data[6][2] = {
    {mode_DL_table[10], vtx_DL_table[10]}, {mode_DL_table[16], vtx_DL_table[16]},
    {mode_DL_table[30], vtx_DL_table[41]}, {mode_DL_table[41], vtx_DL_table[41]},
    {mode_DL_table[50], vtx_DL_table[50]}, {mode_DL_table[51], vtx_DL_table[51]},
};

// Both ends of each range belong to it, and an item outside all of them gets the leaf, 0. For
// example 0x17AB gives 1 and 0x17AC gives 2.
s32 aMR_ItemNo2IconNo(u16 item) {
    if (item >= 0x15B0 && item <= 0x17AB) return 1;
    if (item >= 0x17AC && item <= 0x1BC7) return 2;
    if (item >= 0x1D48 && item <= 0x1DE7) return 3;
    if (item >= 0x1F2C && item <= 0x1F8F) return 4;
    if (item >= 0x313C && item <= 0x317B) return 5;
    return 0;
}

// A list with nothing but the end command, so a call to it returns at once. It stands in for an
// empty model entry, and the pointers handed out below must not be written through.
static const Gfx l_end_list[1] = {{static_cast<u64>(0xDF000000u), 0}};

// The icon is clamped into the table: -1 gives the leaf and 9 gives entry 5.
Gfx* aMR_IconNo2Gfx1(s32 icon) {
    icon = icon < 0 ? 0 : (icon > 5 ? 5 : icon);
    return aMR_icon_display_data[icon][0] != nullptr ? aMR_icon_display_data[icon][0] : const_cast<Gfx*>(l_end_list);
}

Gfx* aMR_IconNo2Gfx2(s32 icon) {
    icon = icon < 0 ? 0 : (icon > 5 ? 5 : icon);
    return aMR_icon_display_data[icon][1] != nullptr ? aMR_icon_display_data[icon][1] : const_cast<Gfx*>(l_end_list);
}

void aMR_DrawLeaf(My_Room_actor* room, Game_play* play) {
    if (!room->leaf_show) return;
    Graph* graph = play->game.graph;
    _texture_z_light_fog_prim(graph);
    // The last argument 0 starts a new matrix and the 1 in the scale multiplies onto it, so the
    // model is scaled about its own origin and then moved to leaf_pos.
    Matrix_translate(room->leaf_pos.x, room->leaf_pos.y, room->leaf_pos.z, 0);
    Matrix_scale(room->leaf_scale, room->leaf_scale, room->leaf_scale, 1);
    THA_GA* opa = gfx_buf_opaque(graph);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m != nullptr) {
        // The matrix has to be loaded before the two lists, and the mode list has to run before
        // the list that draws the vertices with it.
        gfx_buf_append(opa, 0xDA380003, gfx_addr(m));
        gfx_buf_append(opa, 0xDE000000, gfx_addr(aMR_IconNo2Gfx1(room->pickup_icon)));
        gfx_buf_append(opa, 0xDE000000, gfx_addr(aMR_IconNo2Gfx2(room->pickup_icon)));
    }
    // Cleared even when no matrix could be allocated; that drawing is dropped and aMR_SetLeaf
    // accepts a new request.
    room->leaf_show = 0;
}

// ---- removal, hold and second layer

void aMR_FtrID2ExtinguishFurniture(s32 slot) {
    My_Room_actor* room = aMR_Room();
    if (room == nullptr || !built(slot)) return;
    Ftr_record* r = &l_aMR_work.records[slot];
    s32 ux, uz;
    if (!aMR_Wpos2PlaceNumber(&ux, &uz, r->shape, r->position.x, r->position.z)) return;
    aMR_SetFurniture2FG(r, 0, r->position.x, r->position.z);
    r->state = 14;
    aMR_SetCleanUpFtrSE(&r->position);
    aMR_SetInfoFurnitureTable(r->shape, ux + 16 * uz, aMR_PLACE_FREE, r->layer);
    if (r->move_bg_id != -1) mCoBG_CrossOffMoveBg(r->move_bg_id);
    r->move_bg_id = -1;
}

// The debug removal: a new press of the button of mask 1024 takes out the
// piece the pick-up search finds in front of the player and ends the pick-up
// at once (no leaf is shown).
void aMR_ExtinguishFurniture_Debug(My_Room_actor* room, Game_play* play) {
    if (!chkTrigger(1024)) return;
    const My_Room_clip& clip = room->clip;
    if (clip.search_pickup_furniture == nullptr || clip.search_pickup_furniture(0, play) == 0) return;
    if (clip.furniture2itembag != nullptr) clip.furniture2itembag(play);
    // Clears the pickup_busy that the removal has just set; otherwise the next search would be
    // refused.
    aMR_LeafPickuped();
}

void aMR_DeleteFurniture_Pemrick(Game_play* play) {
    My_Room_actor* room = aMR_Room();
    if (room != nullptr && play != nullptr) aMR_ExtinguishFurniture_Debug(room, play);
}

// Returns the code of the action the player should take and fills a and b with positions. Both get
// hold_pos except for player action 3, which has two positions of its own. A running demo,
// demo_flag 1, is answered first and hides the plain actions.
u8 aMR_JudgePlayerAction(xyz_t* a, xyz_t* b, s32 slot) {
    My_Room_actor* room = aMR_Room();
    if (room == nullptr || l_aMR_work.records == nullptr) {
        *a = *b = {0.0f, 0.0f, 0.0f};
        return 1;
    }
    *a = *b = room->hold_pos;
    if (room->demo_flag == 1) {
        const s32 d = room->demo_ftr;
        if (d < 0 || d >= l_aMR_work.len) return 1;
        const Ftr_profile* p = profile_of(&l_aMR_work.records[d]);
        if (p == &iam_dummy) return 1;
        const bool music = (p->flags & aMR_FLAG_MUSIC) != 0;
        if (room->player_action != 8) return music ? 11 : 1;
        // A piece with both flags counts as a drawer: 8 comes back, not 6. These answers need
        // player action 8; with any other action just the music flag matters.
        if (p->flags & (aMR_FLAG_DRAWER | aMR_FLAG_CABINET)) return (p->flags & aMR_FLAG_DRAWER) ? 8 : 6;
        if (p->flags & aMR_FLAG_LOCKER) return 7;
        return music ? 11 : 1;
    }
    switch (room->player_action) {
    case 0: return 0;
    case 2: return 2;
    case 3:
        *a = room->pull_player_pos;
        *b = room->pull_player_pos2;
        return 3;
    case 4: {
        if (slot < 0 || slot >= l_aMR_work.len) return 0;
        // The state of the held piece picks the answer: 8 or 9 gives 5, 10 or 11 gives 4, and any
        // other state gives 0.
        const s16 st = l_aMR_work.records[slot].state;
        if (st == 8 || st == 9) return 5;
        if (st == 10 || st == 11) return 4;
        return 0;
    }
    case 7: return 9;
    case 8: return 10;
    default: return 1;
    }
}

// Moves only x and z and keeps the height. The item layer and the place table are not touched
// here, so they still show the old units.
void aMR_PlayerMoveFurniture(s32 slot, const xyz_t* pos) {
    if (l_aMR_work.records == nullptr || slot < 0 || slot >= l_aMR_work.len) return;
    l_aMR_work.records[slot].position.x = pos->x;
    l_aMR_work.records[slot].position.z = pos->z;
}

// Tells whether something can be put on top at this unit: it takes a built piece of layer info 1
// on layer 0 and nothing yet on layer 1.
s32 aMR_JudgePlace2ndLayer(s32 ux, s32 uz) {
    if (aMR_Room() == nullptr || !aMR_CheckRoomOwner(common_data.player_no, nullptr, nullptr)) return 0;
    Item_no* l0 = aMR_GetLayerTopFg(0);
    Item_no* l1 = aMR_GetLayerTopFg(1);
    if (l0 == nullptr || l1 == nullptr) return 0;
    // The masks keep the index within the 256 units of a layer.
    const s32 u = (ux & 15) + 16 * (uz & 15);
    if (l0[u] == 0) return 0;
    u16 item;
    s32 slot;
    if (!aMR_UnitNum2FtrItemNoFtrID(&item, &slot, ux, uz, 0) || !built(slot)) return 0;
    if (aMR_GetLayerSetInfo(l_aMR_work.records[slot].name) != 1) return 0;
    return l1[u] == 0;
}
