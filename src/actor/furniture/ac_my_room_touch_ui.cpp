// The touch side of arranging a room: a finger on a piece drags it, a finger
// on a pocket slot drags a piece out of the pockets, lifting queues the edit.
// Also the mode's HUD icons, outlines and hint line, and the picked piece's
// name drawn over the room.
#include "actor/furniture/ac_my_room_touch.h"
#include "actor/furniture/ac_my_room.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/game.h"
#include "player/m_player_lib.h"
#include "player_records/m_private_types.h"
#include "message/m_font.h"
#include "m_font_pc_hooks.h"
#include "pc_gx_screen.h"
#include "pc_main.h"
#include "pc_touch_hud.h"
#include "sdk/vi.h"

#include <cmath>
#include <cstring>
#include "player_records/m_home_info_types.h"

// Turns finger events and icon taps into at most one queued PCRoomEdit, and supplies the mode's
// icons, outlines, hint and name from the same state. pc_touch_room_finger converts a window point
// to a room unit; finger then follows one drag in s_drag from press to lift, with drag_update
// testing the target on the way. The room record is only read here: changes go out through queue,
// and none is queued while another waits. slot_place is the single source of the pocket slots'
// layout, so hit tests, icons and the name's position agree.
extern s32 g_pc_window_w;
extern s32 g_pc_window_h;
bool pc_touch_player_free(Game_play* play);
bool pc_touch_window_to_ground(Game_play* play, f32* pos, f32 wx, f32 wy);
s32 pc_touch_world_to_window(void* play, const xyz_t* pos, f32* x, f32* y);
void mFont_SetMatrix(Graph* graph, s32 mode);
void mFont_UnSetMatrix(Graph* graph, s32 mode);

namespace room_touch {

bool on();
void set_on(bool on);
void select(s32 x, s32 z);
void reset_model();

namespace {

// A negative pocket marks a piece dragged from the floor, otherwise it is the pocket index. A
// cleared drag has pocket 0, so test active before trusting pocket.
PCRoomDrag s_drag{};
// The item whose name is shown until frame s_name_until; 0 shows none.
u16 s_name_item = 0;
s32 s_name_until = 0;

s32 now() { return (s32)pc_frame_counter; }
f32 win_w() { return (f32)g_pc_window_w; }
f32 win_h() { return (f32)g_pc_window_h; }
f32 shorter_side() { return std::fmin(win_w(), win_h()); }
Game_play* play_scene() { return reinterpret_cast<Game_play*>(gamePT); }

void show_name(u16 item) {
    s_name_item = item;
    s_name_until = now() + 180;
}

// The hit area is a square reaching 1.2 radii from the centre. With a shorter side of 1000 pixels
// that is 60 pixels, while neighbouring centres are 125 apart, so the squares don't overlap.
s32 slot_at(f32 px, f32 py) {
    for (s32 i = 0; i < slot_count(); i++) {
        f32 x, y, r;
        slot_place(i, win_w(), win_h(), &x, &y, &r);
        if (std::fabs(px - x) <= 1.2f * r && std::fabs(py - y) <= 1.2f * r) return i;
    }
    return -1;
}

u16 pocket_item(s32 pocket) {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr && pocket >= 0 && pocket < mPr_POCKETS_NUM ? priv->pockets[pocket] : 0;
}

// Recomputes the target anchor and whether the piece may be dropped there. Off the floor the last
// target stays but fits becomes 0, so a release there is refused.
void drag_update(bool has_unit, s32 ux, s32 uz) {
    if (!has_unit) {
        s_drag.fits = 0;
        return;
    }
    // Keeps the held unit under the finger. A piece at (3, 4) pressed on (4, 4) has grab_x 1, so a
    // finger on (6, 4) puts the anchor at (5, 4). A pocket drag has a grab of 0 and its anchor
    // follows the finger.
    s_drag.dst_x = ux - s_drag.grab_x;
    s_drag.dst_z = uz - s_drag.grab_z;
    const Player_room* room = current_room(nullptr, nullptr);
    if (s_drag.pocket < 0) {
        // The piece still stands in the room while it is dragged, so its own units must not block
        // it. Without a room the number 0 gives an empty footprint and fits returns false.
        Unit own[4];
        const s32 n = footprint(room != nullptr ? room->layer[0].items[s_drag.src_x + 16 * s_drag.src_z] : 0,
                                s_drag.src_x, s_drag.src_z, own);
        s_drag.fits = fits(room, s_drag.number, s_drag.dst_x, s_drag.dst_z, own, n) ? 1 : 0;
    } else {
        // Placing adds a piece, so the furniture limit counts here as well, matching the check
        // made when the edit is applied.
        s_drag.fits = fits(room, s_drag.number, s_drag.dst_x, s_drag.dst_z, nullptr, 0) &&
                              piece_count(room) < aMR_PC_FurnitureMax()
                          ? 1
                          : 0;
    }
}

// Projects a box of units, inclusive at both ends, to four window points in order around its edge.
// The + 1 reaches the far side of the last unit: units 3 to 4 span 120 to 200 in world units. The
// height is the player's, or 0 without a player. If one corner can't be projected the result is
// false and out may be partly filled.
bool box_corners(s32 x0, s32 z0, s32 x1, s32 z1, f32 out[8]) {
    Game_play* play = play_scene();
    Actor* p = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
    const f32 y = p != nullptr ? p->world.position.y : 0.0f;
    const f32 xs[4] = {40.0f * x0, 40.0f * (x1 + 1), 40.0f * (x1 + 1), 40.0f * x0};
    const f32 zs[4] = {40.0f * z0, 40.0f * z0, 40.0f * (z1 + 1), 40.0f * (z1 + 1)};
    for (s32 i = 0; i < 4; i++) {
        const xyz_t w{xs[i], y, zs[i]};
        if (!pc_touch_world_to_window(play, &w, &out[2 * i], &out[2 * i + 1])) return false;
    }
    return true;
}

// The smallest box around the footprint; false, with the outputs unset, when the number has no
// footprint.
bool footprint_box(u16 number, s32 x, s32 z, s32* x0, s32* z0, s32* x1, s32* z1) {
    Unit fp[4];
    const s32 n = footprint(number, x, z, fp);
    if (n == 0) return false;
    *x0 = *x1 = fp[0].x;
    *z0 = *z1 = fp[0].z;
    for (s32 i = 1; i < n; i++) {
        *x0 = std::min(*x0, fp[i].x);
        *x1 = std::max(*x1, fp[i].x);
        *z0 = std::min(*z0, fp[i].z);
        *z1 = std::max(*z1, fp[i].z);
    }
    return true;
}

// Takes pixels and stores fractions: x of the width, y of the height, radius of the shorter side.
// It returns the new count, or the same count when there is no room for the icon, which the caller
// can use to notice a full array.
s32 add(PCTouchHudIcon* icons, s32 count, s32 capacity, s32 kind, f32 x, f32 y, f32 size) {
    if (icons == nullptr || count >= capacity) return count;
    const f32 s = shorter_side();
    PCTouchHudIcon& ic = icons[count];
    std::memset(&ic, 0, sizeof(ic));
    ic.kind = kind;
    ic.x = win_w() > 0.0f ? x / win_w() : 0.0f;
    ic.y = win_h() > 0.0f ? y / win_h() : 0.0f;
    ic.radius = s > 0.0f ? size / s : 0.0f;
    return count + 1;
}

}  // namespace

const PCRoomDrag& drag() { return s_drag; }

// Fills rows from the top and centres each, with the last row at the bottom holding the rest. At
// 800 by 600 the spacing is 75 and 10 slots fit in a row, so 12 slots make two rows: slots 0 to 9
// at y 471, starting at x 62.5, and slots 10 and 11 at y 546, at x 362.5 and 437.5.
void slot_place(s32 i, f32 w, f32 h, f32* x, f32* y, f32* r) {
    const f32 s = std::fmin(w, h);
    const f32 d = 0.125f * s;
    const s32 count = slot_count();
    s32 n = (s32)((w - 0.1f * s) / d) + 1;
    // At least one slot per row, as n is a divisor below.
    if (n < 1) n = 1;
    if (count > 0 && n > count) n = count;
    const s32 rows = count > 0 ? (count + n - 1) / n : 1;
    const s32 row = i / n;
    const s32 k = row == rows - 1 ? count - row * n : n;
    *x = 0.5f * w - (f32)(k - 1) * d / 2.0f + (f32)(i % n) * d;
    *y = h - 0.09f * s - (f32)(rows - 1 - row) * d;
    *r = 0.05f * s;
}

// Event 0 is a press, 1 a move, and any other value a lift. A press picks and arms a drag, a move
// past the threshold starts it, and the lift queues the result. A lift without movement queues
// nothing, so a tap just picks.
void finger(s32 event, s64 id, f32 x, f32 y, bool has_unit, s32 ux, s32 uz) {
    const f32 px = x * win_w(), py = y * win_h();
    if (event == 0) {
        // A new press replaces a drag in progress, even one held by another finger.
        s_drag = PCRoomDrag{};
        s_drag.finger = id;
        s_drag.start_x = x;
        s_drag.start_y = y;
        const s32 slot = slot_at(px, py);
        const Player_room* room = current_room(nullptr, nullptr);
        Unit a;
        // Slots are tested before the floor, so a press on a slot never picks the piece behind it.
        if (slot >= 0) {
            const u16 item = pocket_item(slot_pocket(slot));
            s_drag.active = 1;
            s_drag.pocket = slot_pocket(slot);
            s_drag.number = pocket_piece(item);
            s_drag.fits = 0;
            show_name(item);
        } else if (has_unit && piece_at(room, ux, uz, &a)) {
            select(a.x, a.z);
            const u16 number = room->layer[0].items[a.x + 16 * a.z];
            s_drag.active = 1;
            s_drag.pocket = -1;
            s_drag.number = number;
            s_drag.src_x = s_drag.dst_x = a.x;
            s_drag.src_z = s_drag.dst_z = a.z;
            // Which unit of the piece was pressed, relative to its anchor; drag_update subtracts
            // it.
            s_drag.grab_x = ux - a.x;
            s_drag.grab_z = uz - a.z;
            s_drag.fits = 1;
            show_name(mRmTp_FtrItemNo2Item1ItemNo((u16)(number & ~3), 0));
        } else {
            // A press on neither a slot nor a piece clears the selection.
            select(-1, -1);
        }
        return;
    }
    if (!s_drag.active || id != s_drag.finger) return;
    if (event == 1) {
        const f32 s = shorter_side();
        // The threshold is 3% of the shorter side along either axis, 18 pixels at 600. Once
        // passed, moved stays set until the lift, so returning to the start doesn't turn the drag
        // back into a tap.
        if (!s_drag.moved && (std::fabs(x - s_drag.start_x) * win_w() > 0.03f * s ||
                              std::fabs(y - s_drag.start_y) * win_h() > 0.03f * s))
            s_drag.moved = 1;
        if (s_drag.moved) drag_update(has_unit, ux, uz);
        // Keeps a name that is still showing on screen during the drag; one that has run out isn't
        // brought back.
        if (s_name_item != 0 && now() - s_name_until < 0) s_name_until = now() + 120;
        return;
    }
    // Lifted.
    if (s_drag.moved) {
        // Tests again at the lift position, since the room or the finger may have changed since
        // the last move.
        drag_update(has_unit, ux, uz);
        // If an earlier edit still waits, a drop that fits is ignored without a message, because
        // queue would overwrite the waiting one.
        if (!s_drag.fits) {
            say(MSG_NO_FIT);
        } else if (pending().op == OP_NONE) {
            PCRoomEdit e{};
            if (s_drag.pocket < 0) {
                const Player_room* room = current_room(nullptr, nullptr);
                // A piece dropped where it already stands needs no edit.
                if (room != nullptr && (s_drag.dst_x != s_drag.src_x || s_drag.dst_z != s_drag.src_z)) {
                    e.op = OP_MOVE;
                    e.src_x = s_drag.src_x;
                    e.src_z = s_drag.src_z;
                    e.dst_x = s_drag.dst_x;
                    e.dst_z = s_drag.dst_z;
                    // Recorded for pc_touch_room_apply_edits, which drops the edit if the source
                    // holds another number by then.
                    e.piece = room->layer[0].items[e.src_x + 16 * e.src_z];
                    queue(e);
                }
            } else {
                // The pocket keeps its item until the edit is made; a release
                // that places nothing loses nothing.
                e.op = OP_PLACE;
                e.pocket = s_drag.pocket;
                e.item = pocket_item(s_drag.pocket);
                e.dst_x = s_drag.dst_x;
                e.dst_z = s_drag.dst_z;
                queue(e);
            }
        }
    }
    s_drag = PCRoomDrag{};
}

void reset() {
    reset_model();
    s_drag = PCRoomDrag{};
    s_name_item = 0;
    s_name_until = 0;
}

}  // namespace room_touch

using namespace room_touch;

// Turning on needs both a room that can be arranged and a free player; turning off has no
// condition. The mode starts with no selection, drag or message from an earlier use.
void pc_touch_room_toggle(void) {
    if (room_touch::on()) {
        room_touch::set_on(false);
        pc_log("[TOUCH] furniture mode %s\n", "off");
        return;
    }
    Game_play* play = play_scene();
    if (!pc_touch_room_available(play) || !pc_touch_player_free(play)) return;
    room_touch::select(-1, -1);
    s_drag = PCRoomDrag{};
    say(0);
    room_touch::set_on(true);
    pc_log("[TOUCH] furniture mode %s\n", "on");
}

// The event is passed on even when the point misses the ground, so slots still work there and a
// lift still ends the drag.
void pc_touch_room_finger(s32 event, s64 id, f32 x, f32 y) {
    if (!room_touch::on()) return;
    f32 g[3] = {};
    bool has = false;
    s32 ux = 0, uz = 0;
    if (pc_touch_window_to_ground(play_scene(), g, x, y)) {
        ux = (s32)std::floor(g[0] / 40.0f);
        uz = (s32)std::floor(g[2] / 40.0f);
        has = ux >= 0 && ux < 16 && uz >= 0 && uz < 16;
    }
    finger(event, id, x, y, has, ux, uz);
}

// Appends icons from count on and returns the new total. The turn and store icons, 11 to 13,
// appear with a selection; their kinds are the types pc_touch_room_icon handles.
s32 pc_touch_room_hud(PCTouchHudIcon* icons, s32 count, s32 capacity) {
    const f32 s = shorter_side(), w = win_w();
    if (s <= 0.0f) return count;
    count = add(icons, count, capacity, 10, w - 0.08f * s, 0.085f * s, 0.05f * s);
    if (selection(nullptr)) {
        count = add(icons, count, capacity, 11, 0.08f * s, 0.085f * s, 0.05f * s);
        count = add(icons, count, capacity, 12, 0.2f * s, 0.085f * s, 0.05f * s);
        count = add(icons, count, capacity, 13, 0.32f * s, 0.085f * s, 0.05f * s);
    }
    for (s32 i = 0; i < slot_count(); i++) {
        f32 x, y, r;
        slot_place(i, w, win_h(), &x, &y, &r);
        const s32 before = count;
        count = add(icons, count, capacity, 14, x, y, r);
        // An unchanged count means the array is full, and icons[before] would then lie outside it.
        if (count == before) break;
        PCTouchHudIcon& ic = icons[before];
        ic.param = slot_pocket(i);
        ic.item = pocket_item(ic.param);
        ic.glyph = 12;
        ic.lit = s_drag.active && s_drag.pocket == ic.param ? 1 : 0;
    }
    return count;
}

// Type 10 ends the mode even while an edit waits; the others need a selection and no waiting edit.
// Source and target are both the selected anchor, as turning and storing happen in place.
void pc_touch_room_icon(s32 type) {
    if (type == 10) {
        room_touch::set_on(false);
        pc_log("[TOUCH] furniture mode off\n");
        return;
    }
    Unit sel;
    if (!selection(&sel) || pending().op != OP_NONE) return;
    const Player_room* room = current_room(nullptr, nullptr);
    if (room == nullptr) return;
    PCRoomEdit e{};
    e.src_x = e.dst_x = sel.x;
    e.src_z = e.dst_z = sel.z;
    e.piece = room->layer[0].items[sel.x + 16 * sel.z];
    if (type == 11 || type == 12) {
        e.op = OP_TURN;
        // Opposite steps turn the piece by one direction either way; move_or_turn handles the
        // wrap.
        e.step = type == 11 ? 1 : -1;
    } else if (type == 13) {
        e.op = OP_STORE;
    } else {
        return;
    }
    queue(e);
}

// A drag that has moved is outlined at its target, with kind 1 where it fits and 0 where it
// doesn't. Otherwise the selected piece is outlined where it stands, with kind 1.
bool pc_touch_full_furniture_outline(f32 corners[8], s32* kind) {
    if (!room_touch::on()) return false;
    s32 x0, z0, x1, z1;
    const Player_room* room = current_room(nullptr, nullptr);
    Unit sel;
    if (s_drag.active && s_drag.moved) {
        if (!footprint_box(s_drag.number, s_drag.dst_x, s_drag.dst_z, &x0, &z0, &x1, &z1)) return false;
        if (kind) *kind = s_drag.fits;
    } else if (selection(&sel) && room != nullptr) {
        if (!footprint_box(room->layer[0].items[sel.x + 16 * sel.z], sel.x, sel.z, &x0, &z0, &x1, &z1)) return false;
        if (kind) *kind = 1;
    } else {
        return false;
    }
    return box_corners(x0, z0, x1, z1, corners);
}

bool pc_touch_full_furniture_floor(f32 corners[8], s32* width, s32* depth) {
    s32 x0, z0, x1, z1;
    if (!room_touch::on() || !room_bounds(&x0, &z0, &x1, &z1)) return false;
    if (!box_corners(x0, z0, x1, z1, corners)) return false;
    // The bounds are inclusive, so 1 to 6 gives a width of 6.
    if (width) *width = x1 - x0 + 1;
    if (depth) *depth = z1 - z0 + 1;
    return true;
}

// Entries 1 to 4 are indexed directly by the MSG_ values, so both tables must keep that order. A
// running message comes before the general hints: 5 with no usable pocket item, 6 with some, 7
// with a piece picked.
const char* pc_touch_full_furniture_hint(bool korean) {
    static const char* const kEnglish[] = {
        "",
        "It does not fit there",
        "The pockets are full",
        "There are things in or on it",
        "The room has all the furniture it can hold",
        "Tap a piece of furniture to pick it",
        "Tap a piece to pick it; drag one from the pockets below onto the floor",
        "Drag to move it, turn it, or put it in the pockets",
    };
    static const char* const kKorean[] = {
        "",
        "그곳에는 들어가지 않습니다",
        "주머니가 가득 찼습니다",
        "안이나 위에 물건이 있습니다",
        "이 방에는 더 이상 가구를 둘 수 없습니다",
        "가구를 눌러 고르세요",
        "가구를 눌러 고르거나, 아래 주머니에서 바닥으로 끌어 놓으세요",
        "끌어서 옮기거나, 돌리거나, 주머니에 넣으세요",
    };
    const char* const* t = korean ? kKorean : kEnglish;
    if (!room_touch::on()) return t[0];
    if (const s32 m = message()) return t[m];
    if (!selection(nullptr)) return slot_count() == 0 ? t[5] : t[6];
    return t[7];
}

// Draws the name centred on x 160 until its time runs out. The name is a fixed 10 bytes padded
// with spaces, so the trimmed length is passed along with it.
void pc_touch_room_draw(Game_play* play) {
    if (!room_touch::on() || play == nullptr || s_name_item == 0 || now() - s_name_until >= 0) return;
    u8 name[10];
    mIN_copy_name_str(name, s_name_item);
    s32 len = 10;
    while (len > 0 && name[len - 1] == ' ') len--;
    if (len == 0) return;
    const s32 width = mFont_GetStringWidth(name, len, 1);
    const f32 x = 160.0f - (f32)width / 2.0f;
    f32 y = 182.0f;
    // In portrait the name goes above the slots. Slot 0 lies in the top row, so its centre gives
    // the highest edge; without slots the bottom row's position is used.
    if (pc_portrait_layout() && win_h() > 0.0f) {
        const f32 s = shorter_side();
        f32 yb = win_h() - 0.09f * s, r = 0.05f * s;
        if (slot_count() > 0) {
            f32 sx;
            slot_place(0, win_w(), win_h(), &sx, &yb, &r);
        }
        f32 tx, t, bx, b;
        pc_gx_ui_to_window(PC_UI_PLACE_FULL, &tx, &t, 0.0f, 0.0f);
        pc_gx_ui_to_window(PC_UI_PLACE_FULL, &bx, &b, 640.0f, 480.0f);
        // Maps the window position back to 240 lines, then goes up 24. For one row at 600 by 800,
        // with t 0 and b 1, that is (746 - 36) / 800 * 240 - 24 = 189. The check on b and t
        // prevents a division by zero.
        if (b > t) y = ((yb - 1.2f * r) / win_h() - t) / (b - t) * 240.0f - 24.0f;
    }
    Game* game = &play->game;
    mFont_SetMatrix(game->graph, 1);
    // Four dark copies, each shifted by one, form an outline; the light text must come last to lie
    // on top.
    const f32 dx[4] = {-1.0f, 1.0f, 0.0f, 0.0f};
    const f32 dy[4] = {0.0f, 0.0f, -1.0f, 1.0f};
    for (s32 i = 0; i < 4; i++)
        mFont_SetLineStrings(game, name, len, 40, 30, 20, x + dx[i], y + dy[i], 1.0f, 1.0f, 255, 0, 0, 0);
    mFont_SetLineStrings(game, name, len, 255, 250, 230, x, y, 1.0f, 1.0f, 255, 0, 0, 0);
    mFont_UnSetMatrix(game->graph, 1);
}
