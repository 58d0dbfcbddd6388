// The edit model of arranging a house room by touch. Gestures only queue one
// edit; the room manager applies it between tearing down and rebuilding its
// pieces, so no running furniture actor sees its room change under it.
#include "actor/furniture/ac_my_room_touch.h"
#include "actor/furniture/ac_my_room.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_item_conv.h"
#include "player_records/m_mark_room.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private_types.h"
#include "player_records/m_room_type.h"
#include "frame/game.h"
#include "sdk/vi.h"
#include "pc_main.h"

#include <cmath>
#include <cstdio>
#include "player_records/m_home_info_types.h"

// Holds the state of touch arranging (mode flag, selected anchor, one waiting edit, timed message,
// list of usable pockets) and changes the room record. An edit enters through queue, which stamps
// it with the current house and floor, and leaves through pc_touch_room_apply_edits, which takes
// it out, compares it with the room and passes it to placing, storing, or moving and turning.
// Those three judge covered units through footprint, so a piece is one number at its anchor plus
// FILLER on its other units. pc_touch_room_frame ends the mode when arranging is no longer
// possible, and otherwise refreshes the selection and pocket list.
s32 pc_touch_full_on(void);
bool pc_touch_player_free(Game_play* play);

namespace room_touch {

namespace {

bool s_on = false;
// The anchor unit of the picked piece. A negative s_sel_x means nothing is picked, and s_sel_z has
// no meaning then.
s32 s_sel_x = -1, s_sel_z = -1;
s32 s_msg = 0;
s32 s_msg_until = 0;
// Pocket indices, packed from the front by rebuild_slots; entries from s_slot_count on are stale.
s32 s_slots[mPr_POCKETS_NUM];
s32 s_slot_count = 0;
PCRoomEdit s_op{};

// Tests the top four bits of the number. FILLER (0xFE22) has 15 there, so the filled units of a
// piece never count as furniture of their own.
bool furniture(u16 n) { return (n >> 12) == 1 || (n >> 12) == 3; }
s32 now() { return (s32)pc_frame_counter; }
bool inside(s32 x, s32 z) { return x >= 0 && x < 16 && z >= 0 && z < 16; }
u16 cell(const Player_room* r, s32 layer, s32 x, s32 z);

// The switch bit and step nibble of a unit, kept only for units 1..8.
bool state_unit(s32 x, s32 z) { return x >= 1 && x <= 8 && z >= 1 && z <= 8; }
// Puts the value together byte by byte, lowest byte first, so the result depends on neither the
// host's byte order nor the alignment of p. put64, get32 and put32 use the same order.
u64 get64(const u8* p) {
    u64 v = 0;
    for (s32 i = 7; i >= 0; i--) v = v << 8 | p[i];
    return v;
}
void put64(u8* p, u64 v) {
    for (s32 i = 0; i < 8; i++) p[i] = (u8)(v >> (8 * i));
}
u32 get32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
void put32(u8* p, u32 v) {
    for (s32 i = 0; i < 4; i++) p[i] = (u8)(v >> (8 * i));
}
// What a unit carries besides its items: one switch bit and a step of 0 to 15, in transit between
// take_state and give_state.
struct UnitState {
    u8 on;
    u8 step;
};
// Reads and clears in one go, so the vacated unit keeps nothing for the next piece put there. For
// unit (3, 2) the switch is bit 2 + 8 * 1 = 10, and the step is bits 8 to 11 of the 32-bit word at
// byte 4. A unit outside 1..8 yields zeros and changes nothing.
UnitState take_state(Player_room* r, s32 layer, s32 x, s32 z) {
    UnitState s{0, 0};
    if (!state_unit(x, z)) return s;
    Player_room_layer& l = r->layer[layer];
    const s32 bit = (x - 1) + 8 * (z - 1);
    u64 bits = get64(l.switch_bits);
    s.on = (u8)((bits >> bit) & 1);
    put64(l.switch_bits, bits & ~((u64)1 << bit));
    u32 w = get32(l.step + 4 * (z - 1));
    s.step = (u8)((w >> (4 * (x - 1))) & 15);
    put32(l.step + 4 * (z - 1), w & ~(15u << (4 * (x - 1))));
    return s;
}
// The counterpart of take_state, with the same bit positions. It clears the old bits before
// setting the new ones, and drops the state quietly when the unit lies outside 1..8.
void give_state(Player_room* r, s32 layer, s32 x, s32 z, UnitState s) {
    if (!state_unit(x, z)) return;
    Player_room_layer& l = r->layer[layer];
    const s32 bit = (x - 1) + 8 * (z - 1);
    u64 bits = get64(l.switch_bits) & ~((u64)1 << bit);
    put64(l.switch_bits, bits | (u64)(s.on & 1) << bit);
    u32 w = get32(l.step + 4 * (z - 1)) & ~(15u << (4 * (x - 1)));
    put32(l.step + 4 * (z - 1), w | (u32)(s.step & 15) << (4 * (x - 1)));
}

u16 cell(const Player_room* r, s32 layer, s32 x, s32 z) { return r->layer[layer].items[x + 16 * z]; }
void set_cell(Player_room* r, s32 layer, s32 x, s32 z, u16 v) { r->layer[layer].items[x + 16 * z] = v; }

Game_play* play_scene() { return reinterpret_cast<Game_play*>(gamePT); }

// A unit is 40 world units wide. Without a player it returns false and leaves x and z as they
// were; fits relies on that.
bool player_unit(s32* x, s32* z) {
    Game_play* play = play_scene();
    Actor* p = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
    if (p == nullptr) return false;
    *x = (s32)std::floor(p->world.position.x / 40.0f);
    *z = (s32)std::floor(p->world.position.z / 40.0f);
    return true;
}

// Yields a house of 0..3 and a floor of 0..2. The outputs are written only on success, and the
// floor check keeps current_room from indexing outside the three rooms.
bool room_ids(s32* house, s32* floor) {
    const s32 id = mFI_GetFieldId();
    if ((id >> 12) != 6) return false;
    const s32 f = mFI_GetNowPlayerHouseFloorNo();
    if (f < 0 || f > 2) return false;
    *house = id & 3;
    *floor = f;
    return true;
}

// The same scenes for which room_bounds knows a size; a scene added here needs a size there, or
// nothing will fit in it.
bool edit_scene(s32 scene) { return (scene >= 20 && scene <= 22) || (scene >= 40 && scene <= 45); }

}  // namespace

// Returns a pointer into the save data itself, so a change made through it is a change to the
// save. Either output may be null.
Player_room* current_room(s32* house, s32* floor) {
    s32 h, f;
    if (!room_ids(&h, &f)) return nullptr;
    if (house) *house = h;
    if (floor) *floor = f;
    return &common_data.save.save.homes[h].room[f];
}

// The bounds are inclusive and start at unit 1, so hi = 6 means a floor of 6 by 6 units. On false
// the outputs stay unset.
bool room_bounds(s32* x0, s32* z0, s32* x1, s32* z1) {
    const s32 scene = Save_Get(scene_no);
    s32 hi;
    if (scene == 20) {
        hi = 4;
    } else if (scene == 21 || scene == 41) {
        hi = 6;
    } else if (scene == 22 || scene == 40 || (scene >= 42 && scene <= 45)) {
        hi = 8;
    } else {
        return false;
    }
    *x0 = *z0 = 1;
    *x1 = *z1 = hi;
    return true;
}

// Returns how many units the piece covers, at most 4, or 0 when the number is not furniture or has
// no placement data. out[0] is always the anchor; move_piece relies on that to tell the number's
// unit from the filler units.
s32 footprint(u16 number, s32 x, s32 z, Unit out[4]) {
    if (!furniture(number)) return 0;
    mRmTp_FtrPlaceInfo_t place[4];
    if (mRmTp_GetFurnitureData(number, x, z, place) < 0) return 0;
    s32 n = 0;
    out[n++] = {x, z};
    for (const mRmTp_FtrPlaceInfo_t& p : place) {
        // The anchor was stored first, so it is skipped here and not listed twice.
        if (!p.exists || (p.ut_x == x && p.ut_z == z)) continue;
        if (n < 4) out[n++] = {p.ut_x, p.ut_z};
    }
    return n;
}

// Finds the anchor for any unit a piece covers. A furniture number is its own anchor; for a FILLER
// the neighbouring pieces are asked whether their footprint includes the unit. With a piece at (3,
// 4) that also covers (4, 4), asking for (4, 4) gives (3, 4). The anchor is written only when the
// result is true.
bool piece_at(const Player_room* room, s32 x, s32 z, Unit* anchor) {
    if (room == nullptr || !inside(x, z)) return false;
    const u16 v = cell(room, 0, x, z);
    if (furniture(v)) {
        *anchor = {x, z};
        return true;
    }
    if (v != FILLER) return false;
    for (s32 az = z - 1; az <= z + 1; az++)
        for (s32 ax = x - 1; ax <= x + 1; ax++) {
            if (!inside(ax, az) || !furniture(cell(room, 0, ax, az))) continue;
            Unit fp[4];
            const s32 n = footprint(cell(room, 0, ax, az), ax, az, fp);
            for (s32 i = 0; i < n; i++)
                if (fp[i].x == x && fp[i].z == z) {
                    *anchor = {ax, az};
                    return true;
                }
        }
    return false;
}

// A place fits when the whole footprint lies within the bounds, misses the player's unit and is
// empty in layer 0. Units in ignore may be occupied: a moving piece passes its own old footprint,
// so it can shift by one unit and overlap itself.
bool fits(const Player_room* room, u16 number, s32 x, s32 z, const Unit* ignore, s32 ignore_count) {
    Unit fp[4];
    const s32 n = footprint(number, x, z, fp);
    s32 x0, z0, x1, z1;
    if (room == nullptr || n == 0 || !room_bounds(&x0, &z0, &x1, &z1)) return false;
    // Stands for no player; the bounds begin at 1, so -99 can't match a unit that passed the check
    // above.
    s32 px = -99, pz = -99;
    player_unit(&px, &pz);
    for (s32 i = 0; i < n; i++) {
        const Unit u = fp[i];
        if (u.x < x0 || u.x > x1 || u.z < z0 || u.z > z1) return false;
        if (u.x == px && u.z == pz) return false;
        if (cell(room, 0, u.x, u.z) == 0) continue;
        bool ignored = false;
        for (s32 k = 0; k < ignore_count; k++) ignored |= ignore[k].x == u.x && ignore[k].z == u.z;
        if (!ignored) return false;
    }
    return true;
}

// Counts anchors in layers 0 and 1, so a piece covering four units counts once.
s32 piece_count(const Player_room* room) {
    if (room == nullptr) return 0;
    s32 n = 0;
    for (s32 layer = 0; layer <= 1; layer++)
        for (s32 i = 0; i < 256; i++) n += furniture(room->layer[layer].items[i]) ? 1 : 0;
    return n;
}

// Converts a pocket item to the furniture number it would have in the room, or 0 if it can't be
// placed. The low two bits are the direction, so they are cleared and then set to the starting
// direction, which is 0 except for the few indices listed.
u16 pocket_piece(u16 item) {
    if (item == 0) return 0;
    const u16 n = mRmTp_Item1ItemNo2FtrItemNo_AtPlayerRoom(item, 1);
    if (!furniture(n)) return 0;
    const s32 idx = mNT_ftr_item_no_to_ftr_idx(n);
    if (!aMR_check_valid_furniture((u16)(n & ~3))) return 0;
    u16 d = 0;
    if (idx == 980 || (idx >= 1036 && idx <= 1043)) d = 1;
    if (idx == 835) d = 2;
    return (u16)((n & ~3) | d);
}

// Moves or turns a piece together with what layers 1 to 3 hold on its units and the switch and
// step state of layers 0 and 1. Contents of old unit i go to new unit i, so both footprints must
// have the same number of units. Nothing is changed until all checks have passed.
bool move_piece(Player_room* room, Unit src, u16 number, Unit dst) {
    if (room == nullptr) return false;
    Unit old_fp[4], new_fp[4];
    const s32 n = footprint(cell(room, 0, src.x, src.z), src.x, src.z, old_fp);
    const s32 m = footprint(number, dst.x, dst.z, new_fp);
    if (n == 0 || n != m || !fits(room, number, dst.x, dst.z, old_fp, n)) return false;
    u16 upper[4][3];
    UnitState state[4][2];
    // Everything is lifted before anything is put down, because the footprints may overlap. When a
    // piece on (3, 4) and (4, 4) moves one unit along x, writing (4, 4) first would destroy
    // contents not yet read.
    for (s32 i = 0; i < n; i++) {
        const Unit u = old_fp[i];
        set_cell(room, 0, u.x, u.z, 0);
        for (s32 k = 1; k <= 3; k++) {
            upper[i][k - 1] = cell(room, k, u.x, u.z);
            set_cell(room, k, u.x, u.z, 0);
        }
        for (s32 k = 0; k <= 1; k++) state[i][k] = take_state(room, k, u.x, u.z);
    }
    for (s32 i = 0; i < n; i++) {
        const Unit u = new_fp[i];
        set_cell(room, 0, u.x, u.z, i == 0 ? number : (u16)FILLER);
        for (s32 k = 1; k <= 3; k++) set_cell(room, k, u.x, u.z, upper[i][k - 1]);
        for (s32 k = 0; k <= 1; k++) give_state(room, k, u.x, u.z, state[i][k]);
    }
    return true;
}

// Overwrites an edit that is already waiting, so the gesture code looks at pending() first.
// Outside a house room the edit is ignored.
void queue(const PCRoomEdit& edit) {
    s32 house, floor;
    if (current_room(&house, &floor) == nullptr) return;
    s_op = edit;
    s_op.house = house;
    s_op.floor = floor;
}

// Shows the message for 150 frames; say(0) removes the current one.
void say(s32 message) {
    s_msg = message;
    s_msg_until = now() + 150;
}

const PCRoomEdit& pending() { return s_op; }
s32 message() { return s_msg != 0 && now() - s_msg_until < 0 ? s_msg : 0; }
bool selection(Unit* anchor) {
    if (s_sel_x < 0) return false;
    if (anchor) *anchor = {s_sel_x, s_sel_z};
    return true;
}
// Pass the anchor, not just any covered unit; -1, -1 picks nothing.
void select(s32 x, s32 z) {
    s_sel_x = x;
    s_sel_z = z;
}
s32 slot_count() { return s_slot_count; }
s32 slot_pocket(s32 i) { return i >= 0 && i < s_slot_count ? s_slots[i] : -1; }
// Turning the mode off also discards the waiting edit, so it can't be applied afterwards. The
// selection stays, and the toggle clears it when the mode next starts.
void set_on(bool on) {
    s_on = on;
    if (!on) s_op = PCRoomEdit{};
}
bool on() { return s_on; }

void reset_model() {
    s_on = false;
    s_sel_x = s_sel_z = -1;
    s_msg = s_msg_until = 0;
    s_slot_count = 0;
    s_op = PCRoomEdit{};
}

// Lists pockets whose item can stand as furniture and whose low four condition bits are zero. A
// slot number can refer to another pocket after a rebuild, which is why drags and edits keep the
// pocket index.
void rebuild_slots() {
    s_slot_count = 0;
    const Private_info* priv = common_data.now_private;
    for (s32 i = 0; priv != nullptr && i < mPr_POCKETS_NUM; i++)
        if (priv->pockets[i] != 0 && (priv->pocket_cond[i] & 15) == 0 && pocket_piece(priv->pockets[i]) != 0)
            s_slots[s_slot_count++] = i;
}

namespace {

Private_info* pockets() { return common_data.now_private; }

// Checks the pocket again, since its content may have changed while the edit waited. The item
// leaves the pocket after the piece is in the room, so a refusal costs nothing.
bool place_from_pockets(Player_room* room, const PCRoomEdit& e) {
    Private_info* priv = pockets();
    if (priv == nullptr || e.pocket < 0 || e.pocket >= mPr_POCKETS_NUM) return false;
    if (priv->pockets[e.pocket] != e.item || (priv->pocket_cond[e.pocket] & 15) != 0) return false;
    const u16 number = pocket_piece(e.item);
    if (!furniture(number)) return false;
    if (piece_count(room) >= aMR_PC_FurnitureMax()) {
        say(MSG_ROOM_FULL);
        return false;
    }
    if (!fits(room, number, e.dst_x, e.dst_z, nullptr, 0)) {
        say(MSG_NO_FIT);
        return false;
    }
    Unit fp[4];
    const s32 n = footprint(number, e.dst_x, e.dst_z, fp);
    // The anchor gets FILLER too, and the next line replaces it with the number.
    for (s32 i = 0; i < n; i++) set_cell(room, 0, fp[i].x, fp[i].z, FILLER);
    set_cell(room, 0, e.dst_x, e.dst_z, number);
    mPr_SetPossessionItem(priv, e.pocket, 0, 0);
    select(e.dst_x, e.dst_z);
    return true;
}

// Refuses while anything lies in layers 1 to 3 on a covered unit, as the pocket can take just the
// piece itself. The first empty pocket is found before the room is touched.
bool store_in_pockets(Player_room* room, const PCRoomEdit& e) {
    const u16 number = cell(room, 0, e.src_x, e.src_z);
    Unit fp[4];
    const s32 n = footprint(number, e.src_x, e.src_z, fp);
    if (n == 0) return false;
    for (s32 i = 0; i < n; i++)
        for (s32 k = 1; k <= 3; k++)
            if (cell(room, k, fp[i].x, fp[i].z) != 0) {
                say(MSG_NOT_EMPTY);
                return false;
            }
    Private_info* priv = pockets();
    s32 slot = -1;
    for (s32 i = 0; priv != nullptr && i < mPr_POCKETS_NUM && slot < 0; i++)
        if (priv->pockets[i] == 0) slot = i;
    if (slot < 0) {
        say(MSG_POCKETS_FULL);
        return false;
    }
    for (s32 i = 0; i < n; i++) {
        set_cell(room, 0, fp[i].x, fp[i].z, 0);
        take_state(room, 0, fp[i].x, fp[i].z);
    }
    // The direction bits are cleared first, so the pocket item doesn't depend on how the piece was
    // turned.
    mPr_SetPossessionItem(priv, slot, mRmTp_FtrItemNo2Item1ItemNo((u16)(number & ~3), 0), 0);
    s_sel_x = s_sel_z = -1;
    return true;
}

bool move_or_turn(Player_room* room, const PCRoomEdit& e) {
    const u16 number = cell(room, 0, e.src_x, e.src_z);
    if (!furniture(number)) return false;
    u16 to = number;
    Unit dst{e.dst_x, e.dst_z};
    if (e.op == OP_TURN) {
        // The mask makes the direction wrap both ways: from 0 a step of -1 gives 3, and from 3 a
        // step of 1 gives 0. The anchor stays in place, though the covered units may change.
        to = (u16)((number & ~3) | ((number + e.step) & 3));
        dst = {e.src_x, e.src_z};
    }
    if (move_piece(room, {e.src_x, e.src_z}, to, dst)) {
        select(dst.x, dst.z);
        return true;
    }
    say(MSG_NO_FIT);
    return false;
}

}  // namespace

}  // namespace room_touch

using namespace room_touch;

// Also asked on each frame while the mode is on, so a false result ends a running mode.
bool pc_touch_room_available(Game_play* play) {
    if (!pc_touch_full_on() || play == nullptr) return false;
    if (!edit_scene(Save_Get(scene_no))) return false;
    s32 house, floor;
    if (!room_ids(&house, &floor)) return false;
    // Only the player whose house it is arranges it.
    return mHS_get_arrange_idx(common_data.player_no) == house;
}

bool pc_touch_room_on(void) { return room_touch::on(); }
bool pc_touch_full_furniture_mode(void) { return room_touch::on(); }

bool pc_touch_room_edits_pending(s32 house, s32 floor) {
    return s_op.op != OP_NONE && s_op.house == house && s_op.floor == floor;
}

void pc_touch_room_apply_edits(Player_room* room) {
    // Copied and cleared before any check, so an edit gets one attempt and a refused one isn't
    // tried again on the next call.
    const PCRoomEdit e = s_op;
    s_op = PCRoomEdit{};
    if (room == nullptr || e.op == OP_NONE) return;
    s32 house = -1, floor = -1;
    // The edit was made for one room and one piece; if either is no longer
    // what the player saw (a load, the game moving it), it is not applied to
    // whatever stands there now.
    if (current_room(&house, &floor) != room || house != e.house || floor != e.floor ||
        (e.op != OP_PLACE && cell(room, 0, e.src_x, e.src_z) != e.piece)) {
        pc_log("[TOUCH] furniture: edit %d dropped: the room changed\n", e.op);
        return;
    }
    bool made = false;
    switch (e.op) {
    case OP_PLACE: made = place_from_pockets(room, e); break;
    case OP_STORE: made = store_in_pockets(room, e); break;
    case OP_MOVE:
    case OP_TURN: made = move_or_turn(room, e); break;
    default: break;
    }
    // A refusal leaves the message set by say on screen; a success removes an older one.
    if (made) {
        mMkRm_ReportChangePlayerRoom();
        s_msg = 0;
    }
    pc_log("[TOUCH] furniture: edit %d %s\n", e.op, made ? "made" : "refused");
}

// Pocket slots and the selection follow the room; the mode ends with it.
void pc_touch_room_frame(Game_play* play) {
    if (room_touch::on() && !pc_touch_room_available(play)) room_touch::set_on(false);
    if (!room_touch::on()) {
        s_op = PCRoomEdit{};
        return;
    }
    Player_room* room = current_room(nullptr, nullptr);
    // A picked piece may have gone or moved by other means; the selection is dropped once its unit
    // no longer holds a furniture number.
    if (s_sel_x >= 0 && (room == nullptr || !furniture(cell(room, 0, s_sel_x, s_sel_z)))) s_sel_x = s_sel_z = -1;
    rebuild_slots();
}
