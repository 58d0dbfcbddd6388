// Touch in the item-list menus (the inventory and the menus built on its tag
// windows), the town map, the notice board, the letter being read and the
// warning window. It only presses buttons, pushes sticks and asks the tag
// windows to move their cursor; the menus decide what happens. The editors
// and small menus go on to their own handlers.
#include "submenu/m_touch_pc.h"
#include "submenu/m_hand_ovl.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_map_ovl.h"
#include "submenu/m_submenu.h"
#include "submenu/m_tag_ovl.h"
#include "frame/m_play.h"
#include "frame/m_common_data.h"
#include "player_records/m_private_types.h"
#include "sound/s_audio.h"
#include "villagers/m_mail.h"
#include "pc_gx_screen.h"
#include "pc_main.h"
#include "sdk/vi.h"

#include <cmath>
#include <cstring>
#include "player_records/m_home_info_types.h"

namespace menu_touch {

namespace {

// Turns finger events into a short-lived virtual pad. A finger event is brought into menu
// coordinates and either pushes a button or stick at once or leaves a request in the shared state;
// the frame call then carries requests out over several frames, steering the tag cursor and
// pressing when the hand is ready. The pad read merges whatever is still within its time window.
// All times are frame counts, and the frame call must run first, since it supplies the play that
// the finger, read and close calls look at.
enum { B_A = 0x0100, B_B = 0x0200, B_L = 0x0040, B_R = 0x0020 };

// One finger's work on the item tables. Phase 0 is idle, 1 a tap that moves the cursor to target
// and presses A, 2 a grab that presses L there, 3 an item carried under the finger, 4 a drop that
// presses A at the new target, and 5 a grab whose item must go back. The start frame times a phase
// out, and pressed tells whether its button has been sent. sx, sy is where the finger came down
// and cx, cy where it is now.
struct Inv {
    s32 phase;
    Cell target;
    s32 start;
    s32 pressed;
    s32 tracking;
    s64 finger;
    f32 sx, sy, cx, cy;
    s32 dragged;
};
Inv s_inv{};

u16 s_press = 0;
s32 s_press_from = 0;
s8 s_stick_x = 0, s_stick_y = 0;
s32 s_stick_until = 0;
s8 s_cstick_x = 0, s_cstick_y = 0;
s32 s_cstick_until = 0;
s32 s_close_until = 0;
s32 s_close_menu = 0;
s32 s_map_tap = 0;
f32 s_map_ux = 0.0f, s_map_uy = 0.0f;

// A finger of the notice board, the letter and the warning.
s32 s_tap_down = 0;
s64 s_tap_finger = 0;
f32 s_tap_x = 0.0f, s_tap_y = 0.0f;

s32 now() { return (s32)pc_frame_counter; }

// There is one slot, so a new press replaces an earlier one that has not run out. The buttons are
// held for three frames: a delay of 10 at frame 100 holds them in frames 110 to 112.
void press(u16 buttons, s32 delay) {
    s_press = buttons;
    s_press_from = now() + delay;
}
// The push counts as held while the frame is before now + 6.
void push_stick(s8 x, s8 y) {
    s_stick_x = x;
    s_stick_y = y;
    s_stick_until = now() + 6;
}
void push_cstick(s8 x, s8 y) {
    s_cstick_x = x;
    s_cstick_y = y;
    s_cstick_until = now() + 3;
}

// The submenu in play with its overlay, else none.
Submenu* live(Submenu* submenu) {
    if (submenu == nullptr || submenu->overlay == nullptr || submenu->move_step != mSM_MOVE_PLAY) return nullptr;
    return submenu;
}

// These are the kinds that cell_at has a layout for, so a new kind needs an entry in both.
// pc_touch_menu_owns keeps a list of its own as well.
bool table_kind(s32 kind) {
    return kind == 1 || kind == 11 || kind == 14 || kind == 17 || kind == 20 || kind == 21 || kind == 23 ||
           kind == 24;
}

bool letter_read(Submenu* submenu) {
    if (submenu == nullptr || submenu->overlay == nullptr || submenu->current_menu_kind != mSM_OVL_BOARD) return false;
    const s32 mode = submenu->overlay->menu_info[mSM_OVL_BOARD].param1;
    return mode == 1 || mode == 4;
}

// A letter being read stays with this code even if the editors' handler claims the menu.
bool editor_family(Submenu* submenu) { return pc_touch_menus_owns(submenu) && !letter_read(submenu); }

Tag_Overlay* tags(Submenu* s) { return s != nullptr && s->overlay != nullptr ? s->overlay->tag_ovl : nullptr; }
Hand_Overlay* hand(Submenu* s) { return s != nullptr && s->overlay != nullptr ? s->overlay->hand_ovl : nullptr; }

// Once this holds, the menu info, tag overlay and hand overlay are known to exist, and callers use
// them without further checks.
bool table_ready(Submenu* s) {
    if (s == nullptr || !table_kind(s->current_menu_kind)) return false;
    const Menu_info* info = info_of(s, s->current_menu_kind);
    if (info == nullptr || info->proc_status != mSM_OVL_PROC_PLAY) return false;
    if (tags(s) == nullptr || hand(s) == nullptr) return false;
    return s->current_menu_kind != mSM_OVL_INVENTORY || s->overlay->inventory_ovl != nullptr;
}

s32 mode_of(Submenu* s) {
    const Menu_info* info = info_of(s, s->current_menu_kind);
    return info != nullptr ? info->param1 : 0;
}

s32 level(Submenu* s) {
    const Tag_Overlay* t = tags(s);
    return t != nullptr ? t->sel_tag : 0;
}
// True when no window with a kind of its own is selected above the tables. An index outside the
// tag array also counts as the base, but without a tag overlay the answer is false.
bool base_level(Submenu* s) {
    const Tag_Overlay* t = tags(s);
    if (t == nullptr) return false;
    return t->sel_tag <= 0 || t->sel_tag >= mTG_TAG_NUM || t->tags[t->sel_tag].kind == 0;
}
bool cursor(Submenu* s, Cell* c) {
    const Tag_Overlay* t = tags(s);
    if (t == nullptr || t->sel_tag < 0 || t->sel_tag >= mTG_TAG_NUM) return false;
    const Tag_Window& w = t->tags[t->sel_tag];
    *c = {w.table, w.col, w.row};
    return true;
}

// The hand can carry an item or a letter, so both are looked at.
bool hand_holds(Submenu* s) {
    const Hand_Overlay* h = hand(s);
    return h != nullptr && (h->item != 0 || !mMl_check_not_used_mail(&h->mail));
}

// A and L are sent only when this is true: the hand has stopped in one of two acts, no window lies
// over the tables, and no page, slot or player change is still being waited for. Until then the
// phases simply try again next frame.
bool hand_idle(Submenu* s) {
    const Hand_Overlay* h = hand(s);
    if (h == nullptr || h->move_state != mHD_MOVE_STOP || (h->act != mHD_ACT_SASU && h->act != mHD_ACT_HOLD)) return false;
    if (!base_level(s)) return false;
    if (const Inventory_Overlay* inv = s->overlay->inventory_ovl)
        if (s->current_menu_kind == mSM_OVL_INVENTORY && (inv->page_timer != 0 || inv->slot_timer != 0)) return false;
    return s->overlay->pl_change_wait <= 0;
}

bool cell_has_item(Submenu* s, const Cell& c) {
    const Private_info* priv = common_data.now_private;
    switch (c.table) {
    case 0: {
        // Pockets run five to a row, so column 3 of row 2 is 3 + 10 = 13. The mailbox below has
        // two to a row.
        const s32 i = c.col + 5 * c.row;
        return priv != nullptr && i >= 0 && i < mPr_POCKETS_NUM && priv->pockets[i] != 0;
    }
    case 1: {
        const s32 i = c.col + 2 * c.row;
        return priv != nullptr && i >= 0 && i < MAIL_BOX_NUM && !mMl_check_not_used_mail(&priv->mailbox[i]);
    }
    case 6: {
        const s32 home = s->overlay->menu_info[mSM_OVL_HANIWA].param2;
        if (home < 0 || home > 3 || c.col < 0 || c.col > 3) return false;
        u16 item;
        // Each kept entry takes 8 bytes with the item in its first two. Copying the bytes avoids
        // reading a u16 through a byte pointer.
        std::memcpy(&item, common_data.save.save.homes[home].wobblet_keep + c.col * 8, sizeof(item));
        return item != 0;
    }
    // These tables are taken as filled without a look at their contents. If the grab then takes
    // nothing, phase 2 ends by its time limit.
    case 5:
    case 9:
    case 17:
    case 18:
    case 20: return true;
    default: return false;
    }
}

// The finger's point as the menu sees it: 640 x 480, slide removed.
void menu_point(Submenu* s, f32 x, f32 y, f32* X, f32* Y) {
    // Menu positions are in 320 x 240 units with y upward, so they count double here and y has the
    // other sign. With the menu at x -30, a finger at 200 is read as 260.
    const Menu_info* info = info_of(s, s->current_menu_kind);
    const f32 ox = info != nullptr ? info->position[0] : 0.0f, oy = info != nullptr ? info->position[1] : 0.0f;
    *X = x - 2.0f * ox;
    *Y = y + 2.0f * oy;
}

bool drag_allowed(Submenu* s) {
    const s32 kind = s->current_menu_kind, mode = mode_of(s);
    if (kind == mSM_OVL_INVENTORY) return mode == 0 || mode == 13;
    if (kind == mSM_OVL_HANIWA) return mode == 0;
    if (kind == mSM_OVL_NEEDLEWORK) return mode == 1;
    // In the catalogue and music lists a drag turns pages instead, which release handles.
    return kind != mSM_OVL_CATALOG && kind != mSM_OVL_MUSIC;
}

// Decides what a lifted finger meant. A running grab or carry is settled first, then the price
// window, swipes, page arrows, an open item list, the cells and last the tabs, so an earlier case
// hides the later ones.
void release(Submenu* s) {
    if (!table_ready(s)) {
        s_inv.phase = 0;
        return;
    }
    const s32 kind = s->current_menu_kind;
    f32 X, Y;
    menu_point(s, s_inv.cx, s_inv.cy, &X, &Y);
    Cell c;
    const bool on_cell = cell_at(kind, mode_of(s), X, Y, &c);
    if (s_inv.phase == 2 || s_inv.phase == 3) {
        if (on_cell) {
            // The item is dropped on the cell under the finger. The cursor may not be there yet,
            // so phase 4 steers it before pressing A.
            s_inv.phase = 4;
            s_inv.target = c;
            s_inv.start = now();
            s_inv.pressed = 0;
        } else if (s_inv.phase == 3 || s_inv.pressed) {
            // Whatever the hand took goes back to where it came from.
            s_inv.phase = s_inv.phase == 3 ? 0 : 5;
            s_inv.start = now();
            // B can go out now only if the item was already in the hand. After an L whose result
            // has not shown, phase 5 waits for the item first.
            if (s_inv.phase == 0) press(B_B, 0);
        } else {
            s_inv.phase = 0;
        }
        return;
    }
    const Tag_Overlay* t = tags(s);
    const bool tap = !s_inv.dragged;
    // In the price window a tap confirms and a swipe pushes the stick along its longer axis; an
    // upward swipe has a negative dy and pushes the stick up.
    if (level(s) > 0 && t->tags[t->sel_tag].kind == mTG_KIND_HANIWA_PRICE) {
        if (tap) {
            press(B_A, 0);
        } else {
            const f32 dx = s_inv.cx - s_inv.sx, dy = s_inv.cy - s_inv.sy;
            if (std::fabs(dy) >= std::fabs(dx)) {
                push_stick(0, dy < 0 ? 60 : -60);
            } else {
                push_stick(dx < 0 ? -60 : 60, 0);
            }
        }
        return;
    }
    if (!tap) {
        const f32 dx = s_inv.cx - s_inv.sx, dy = s_inv.cy - s_inv.sy;
        Cell cur;
        // Only a mostly vertical swipe with the cursor in the list turns a page. The list follows
        // the finger, so swiping up pages down.
        if ((kind == mSM_OVL_CATALOG || kind == mSM_OVL_MUSIC) && cursor(s, &cur) &&
            (cur.table == 14 || cur.table == 16) && std::fabs(dy) > std::fabs(dx)) {
            push_cstick(0, dy < 0 ? -60 : 60);
            pc_log("[TOUCH] list: page %s\n", dy < 0 ? "down" : "up");
        }
        return;
    }
    const Menu_info* info = info_of(s, kind);
    // The arrows are given in 320 x 240 units, so the finger is halved and the slide taken off.
    // They are tested before the cells because a tap there must not move the cursor.
    const f32 hx = s_inv.cx / 2.0f - info->position[0], hy = s_inv.cy / 2.0f + info->position[1];
    if (kind == mSM_OVL_CATALOG || kind == mSM_OVL_MUSIC) {
        const f32 ax = kind == mSM_OVL_CATALOG ? 152.0f : 132.0f;
        const f32 up = kind == mSM_OVL_CATALOG ? 41.0f : 46.0f, down = kind == mSM_OVL_CATALOG ? 187.0f : 202.0f;
        if (std::fabs(hx - ax) < 14.0f && std::fabs(hy - up) < 12.0f) {
            push_cstick(0, 60);
            return;
        }
        if (std::fabs(hx - ax) < 14.0f && std::fabs(hy - down) < 12.0f) {
            push_cstick(0, -60);
            return;
        }
    }
    if (!base_level(s)) {
        f32 x0, y0, h;
        s32 n;
        const f32 px = s_inv.cx / 2.0f, py = s_inv.cy / 2.0f;
        if (mTG_PC_select_geometry(s, info_of(s, kind), &x0, &y0, &h, &n) && px > x0 - 16.0f && px < x0 + 96.0f &&
            py >= y0 && h > 0.0f) {
            const s32 row = (s32)std::floor((py - y0) / h);
            if (row >= 0 && row < n) {
                mTG_PC_touch_select_row(row);
                pc_log("[TOUCH] pockets: line %d\n", row);
                return;
            }
        }
        pc_log("[TOUCH] pockets: beside the list (%.0f,%.0f, list %d): back\n", px, py, level(s));
        press(B_B, 0);
        return;
    }
    if (on_cell) {
        Cell cur;
        // In the other inventory modes a tap counts only in the table the cursor is already in, so
        // a finger cannot carry the choice into another table.
        if (kind == mSM_OVL_INVENTORY && mode_of(s) != 0 && mode_of(s) != 13 && cursor(s, &cur) &&
            cur.table != c.table)
            return;
        s_inv.phase = 1;
        s_inv.target = c;
        s_inv.start = now();
        s_inv.pressed = 0;
        return;
    }
    if (kind == mSM_OVL_INVENTORY && mode_of(s) == 0) {
        const s32 tab = tab_at(X, Y);
        const Inventory_Overlay* inv = s->overlay->inventory_ovl;
        // The tab of the page already shown does nothing; either of the others sends a single R.
        if (tab >= 0 && inv != nullptr && tab != inv->page[0]) press(B_R, 0);
    }
}

bool on_target(Submenu* s) {
    Cell c;
    return cursor(s, &c) && c.table == s_inv.target.table && c.col == s_inv.target.col && c.row == s_inv.target.row;
}

// Runs one step of the current phase per frame. Cursor requests are repeated until the cursor is
// on target, and a button follows only once the hand is idle.
void inventory_frame(Submenu* s) {
    if (!table_ready(s)) {
        s_inv.phase = 0;
        return;
    }
    // A phase that gets nowhere for 90 frames is dropped, so a refused press cannot leave touch
    // stuck. Carrying is exempt, as the finger may rest as long as it likes.
    if (s_inv.phase != 0 && s_inv.phase != 3 && now() - s_inv.start > 90) {
        pc_log("[TOUCH] pockets: gave up (phase %d)\n", s_inv.phase);
        s_inv.phase = 0;
        mTG_PC_touch_cursor(-1, 0, 0);
        return;
    }
    switch (s_inv.phase) {
    case 1:
    case 4:
        if (s_inv.pressed) {
            // The A is held for frames 0 to 2 after the press, so by the fourth it has been let go
            // and a B can follow as a press of its own.
            if (now() - s_press_from >= 4) {
                // A put that did not take leaves the item resting in the
                // hand: it goes back to its pocket rather than stay there.
                if (s_inv.phase == 1 || !hand_holds(s)) {
                    s_inv.phase = 0;
                } else if (hand_idle(s)) {
                    press(B_B, 0);
                    s_inv.phase = 0;
                }
            }
        } else if (!on_target(s)) {
            mTG_PC_touch_cursor(s_inv.target.table, s_inv.target.col, s_inv.target.row);
        } else if (hand_idle(s)) {
            // The cursor request is withdrawn before the button goes out, so the cursor stays on
            // the cell while the press is read.
            mTG_PC_touch_cursor(-1, 0, 0);
            press(B_A, 0);
            s_inv.pressed = 1;
            pc_log("[TOUCH] pockets: A at table %d %d,%d\n", s_inv.target.table, s_inv.target.col, s_inv.target.row);
        }
        break;
    case 2:
        if (!s_inv.pressed && !on_target(s)) {
            mTG_PC_touch_cursor(s_inv.target.table, s_inv.target.col, s_inv.target.row);
        } else if (!s_inv.pressed && hand_idle(s)) {
            mTG_PC_touch_cursor(-1, 0, 0);
            press(B_L, 0);
            s_inv.pressed = 1;
            Cell c{};
            cursor(s, &c);
            pc_log("[TOUCH] pockets: L at table %d %d,%d\n", c.table, c.col, c.row);
        } else if (s_inv.pressed && hand_holds(s)) {
            // The phase changes to carrying only when the hand really holds something, not when L
            // is sent.
            s_inv.phase = 3;
            s_inv.start = now();
            pc_log("[TOUCH] pockets: took the item\n");
        }
        break;
    case 3: {
        s_inv.start = now();
        f32 X, Y;
        menu_point(s, s_inv.cx, s_inv.cy, &X, &Y);
        Cell c;
        Cell cur;
        // The cursor follows the finger from cell to cell. Over a gap, or over the cell it is
        // already on, no new request is made.
        if (cell_at(s->current_menu_kind, mode_of(s), X, Y, &c) &&
            !(cursor(s, &cur) && cur.table == c.table && cur.col == c.col && cur.row == c.row))
            mTG_PC_touch_cursor(c.table, c.col, c.row);
        break;
    }
    case 5:
        // Lifted before the grab showed: once the hand has it, back it goes.
        if (hand_holds(s) && now() - s_press_from >= 3) {
            // The wait of three frames lets the L run out, since a new press would overwrite it in
            // the single slot.
            press(B_B, 0);
            s_inv.phase = 0;
        }
        break;
    default: mTG_PC_touch_cursor(-1, 0, 0); break;
    }
}

void map_frame(Submenu* s) {
    if (!s_map_tap) return;
    // The tap is used up even when the map cannot take it, so it does not act later on.
    s_map_tap = 0;
    Map_Overlay* map = s->overlay->map_ovl;
    Menu_info* info = info_of(s, mSM_OVL_MAP);
    if (map == nullptr || info == nullptr || info->proc_status != mSM_OVL_PROC_PLAY) return;
    // Cells are 44 wide and the constant is the centre of the first, so half a cell is added
    // before rounding down: x = 400 gives 78.6 / 44 = 1.79, column 1.
    const s32 col = (s32)std::floor((s_map_ux - 343.4f + 22.0f) / 44.0f);
    const s32 row = (s32)std::floor((s_map_uy - 148.6f + 22.0f) / 44.0f);
    // The range is checked before the casts to u8, where a negative cell would become a large one.
    // A tap off the grid goes back with B.
    if (col < 0 || col > 4 || row < 0 || row > 5) {
        press(B_B, 0);
        return;
    }
    if (col == map->cursor_col && row == map->cursor_row) return;
    map->cursor_col = (u8)col;
    map->cursor_row = (u8)row;
    // The target is in menu units, half the screen's 44, with y upward. The cursor is set here
    // without a stick push, so the status and the sound are set here too.
    map->cursor_target[0] = 22.0f * (f32)col;
    map->cursor_target[1] = -22.0f * (f32)row;
    info->proc_status = mSM_OVL_PROC_WAIT;
    sAdo_SysTrgStart(1);
}

// Swipes come before taps. A move of more than 40 counts along its longer axis and pushes the
// stick against the finger, so dx = -50 with dy = 10 pushes right. Anything shorter is a tap
// judged by where it ended; the button areas are tested first, because the last case takes the
// rest of the board above y 385.
void notice_gesture(f32 sx, f32 sy, f32 ex, f32 ey) {
    const f32 dx = ex - sx, dy = ey - sy;
    if (std::fabs(dx) > 40.0f && std::fabs(dx) > std::fabs(dy)) {
        push_stick(dx < 0 ? 60 : -60, 0);
    } else if (std::fabs(dy) > 40.0f) {
        push_stick(0, dy < 0 ? 60 : -60);
    } else if (420 < ex && ex < 530 && 325 < ey && ey < 377) {
        press(B_A, 0);
    } else if (410 < ex && ex < 530 && 377 <= ey && ey < 430) {
        press(B_B, 0);
    } else if (50 < ex && ex < 170 && 385 < ey && ey < 430) {
        push_stick(0, 60);
    } else if (220 < ex && ex < 330 && 385 < ey && ey < 430) {
        push_stick(0, -60);
    } else if (ey < 385) {
        push_stick(ex < 320 ? -60 : 60, 0);
    }
    pc_log("[TOUCH] notice board: %.0f,%.0f -> %.0f,%.0f\n", sx, sy, ex, ey);
}

void warning_tap(Submenu* s, f32 x, f32 y) {
    const Menu_info* info = info_of(s, mSM_OVL_WARNING);
    if (info != nullptr && info->param1 != 0) {
        press(B_A, 0);
    } else if (x >= 80 && x <= 560 && y >= 110 && y <= 390) {
        if (x < 320) {
            // The left half moves the choice left, then confirms it. The A waits 10 frames so that
            // the 6-frame stick push is over before it comes.
            push_stick(-60, 0);
            press(B_A, 10);
        } else {
            press(B_B, 0);
        }
    } else {
        return;
    }
    pc_log("[TOUCH] warning: %.0f,%.0f\n", x, y);
}

}  // namespace

s32 phase() { return s_inv.phase; }

void reset_menu() {
    s_inv = Inv{};
    s_press = 0;
    // Frame -1000 puts these windows in the past; a 0 would leave the press window open during the
    // first frames of the counter.
    s_press_from = -1000;
    s_stick_until = s_cstick_until = s_close_until = -1000;
    s_close_menu = 0;
    s_map_tap = 0;
    s_tap_down = 0;
}

bool cell_at(s32 kind, s32 mode, f32 X, f32 Y, Cell* out) {
    const f32 I = X / 2.0f - 160.0f, J = 120.0f - Y / 2.0f;
    auto grid = [&](s32 table, s32 cols, s32 rows, f32 x0, f32 y0, f32 p) {
        // Rounding down matters left of and above the grid: a point just outside gives -1 and is
        // refused, where a plain cast would give 0. With x0 = 142 and p = 48, X = 300 gives column
        // 3.
        const s32 c = (s32)std::floor((X - x0) / p), r = (s32)std::floor((Y - y0) / p);
        if (c < 0 || c >= cols || r < 0 || r >= rows) return false;
        *out = {table, c, r};
        return true;
    };
    auto one = [&](s32 table, s32 c, s32 r) {
        *out = {table, c, r};
        return true;
    };
    auto fl = [](f32 v) { return (s32)std::floor(v); };
    // Used where a row is given by its centre instead of its edge: rows 30 apart from centre 140
    // make 125 to 155 row 0.
    auto nr = [](f32 v) { return (s32)std::lround(v); };
    switch (kind) {
    case 14: {
        const s32 c = fl((X - 226.0f) / 48.0f);
        if (std::fabs(Y - 148.0f) < 24.0f && c >= 0 && c <= 3) return one(6, c, 0);
        return grid(0, 5, 3, 142.0f, 236.0f, 48.0f);
    }
    case 17: {
        if (std::fabs(X - 368.0f) < 70.0f && std::fabs(Y - 98.0f) < 16.0f) return one(11, 0, 0);
        const s32 r = nr((Y - 140.0f) / 30.0f);
        if (std::fabs(X - 516.0f) < 24.0f && r >= 0 && r <= 7) return one(10, 0, r);
        return grid(9, 4, 5, 264.0f, 140.0f, 48.0f) || grid(1, 2, 5, 96.0f, 140.0f, 48.0f);
    }
    case 20: {
        if (I >= -66.0f && I < 74.0f) {
            const s32 r = fl((69.0f - J) / 18.0f);
            if (r >= 0 && r <= 6) return one(14, 0, r);
        }
        if (I >= 76.0f && I < 114.0f) {
            const s32 r = fl((71.0f - J) / 16.0f);
            if (r >= 0 && r <= 8) return one(15, 0, r);
        }
        return false;
    }
    case 21: {
        const s32 r = fl((Y / 2.0f - 54.0f) / 20.0f);
        if (r >= 0 && r <= 6 && X / 2.0f >= 76.0f && X / 2.0f < 248.0f) return one(16, X / 2.0f >= 222.0f ? 1 : 0, r);
        return false;
    }
    case 23: {
        const f32 s = mode == 1 ? 46.0f : 10.0f;
        const s32 c = fl((I - s + 38.0f) / 38.0f), r = fl((69.0f - J) / 34.0f);
        if (c >= 0 && c <= 1 && r >= 0 && r <= 3) return one(17, c, r);
        return false;
    }
    case 24: {
        if (I >= -61.0f && I < 131.0f && J >= 59.0f && J < 87.0f) return one(22, 0, 0);
        // The three areas from here on do not overlap in I, so a point that misses its rows falls
        // through without landing in another table.
        if (I >= -16.0f && I < 80.0f) {
            const s32 c = fl((16.0f + I) / 32.0f), r = fl((58.0f - J) / 29.0f);
            if (c >= 0 && c <= 2 && r >= 0 && r <= 3) return one(18, c, r);
        }
        if (I >= 86.0f && I < 124.0f) {
            const s32 r = nr((52.0f - J) / 14.5f);
            if (r >= 0 && r <= 7) return one(21, 0, r);
        }
        const s32 c = fl((104.0f + I) / 32.0f), r = fl((59.0f - J) / 29.0f);
        if (c >= 0 && c <= 1 && r >= 0 && r <= 3) return one(20, c, r);
        return false;
    }
    case 11: return grid(5, 2, 5, 224.0f, 138.0f, 48.0f) || grid(1, 2, 5, 406.0f, 140.0f, 48.0f);
    case 1:
        if (grid(0, 5, 3, 142.0f, 236.0f, 48.0f) || grid(1, 2, 5, 406.0f, 140.0f, 48.0f)) return true;
        if (std::fabs(X - 210.0f) < 56.0f && std::fabs(Y - 150.0f) < 70.0f) return one(3, 0, 0);
        if (std::fabs(X - 352.0f) < 40.0f && std::fabs(Y - 204.0f) < 22.0f) return one(2, 0, 0);
        return false;
    default: return false;
    }
}

// The tabs are centred at Y 166, 240 and 314 and reach 32 to either side, which leaves a strip of
// 10 between them that belongs to none.
s32 tab_at(f32 X, f32 Y) {
    for (s32 i = 0; i < 3; i++)
        if (std::fabs(X - 530.0f) <= 30.0f && std::fabs(Y - (166.0f + 74.0f * (f32)i)) < 32.0f) return i;
    return -1;
}

}  // namespace menu_touch

using namespace menu_touch;

namespace {
Game_play* s_play = nullptr;
Submenu* submenu_of(Game_play* play) { return play != nullptr ? &play->submenu : nullptr; }
}  // namespace

bool pc_touch_menu_owns(Game_play* play) {
    Submenu* s = submenu_of(play);
    if (s == nullptr) return false;
    // Wider than live(): fingers are claimed in every step but the waiting one, even while the
    // menu cannot act on them yet.
    if (s->move_step != mSM_MOVE_WAIT && s->overlay != nullptr) {
        const s32 k = s->current_menu_kind;
        if (k == 5 || k == 6 || k == 11 || k == 14 || k == 16 || k == 17 || k == 20 || k == 21 || k == 23 || k == 24)
            return true;
        // The inventory is claimed here except when its param1 is 14.
        if (k == 1 && s->overlay->menu_info[1].param1 != 14) return true;
    }
    return letter_read(s) || pc_touch_menus_owns(s);
}

// Event 0 is a finger coming down, 1 a move and any other value ends it. The editors are asked
// first, then the menus that only need taps, then the map; what is left goes to the item tables.
void pc_touch_menu_finger(s32 event, s64 id, f32 x, f32 y) {
    Submenu* s = live(submenu_of(s_play));
    f32 ux = 0.0f, uy = 0.0f;
    pc_gx_window_to_ui(&ux, &uy, x, y);
    if (s != nullptr && editor_family(s)) {
        pc_touch_menus_finger(s, event, id, ux, uy);
        return;
    }
    const s32 kind = s != nullptr ? s->current_menu_kind : 0;
    if (s != nullptr && (kind == 6 || kind == 12 || kind == 16)) {
        if (event == 0) {
            s_tap_down = 1;
            s_tap_finger = id;
            s_tap_x = ux;
            s_tap_y = uy;
        } else if (event == 2 && s_tap_down && id == s_tap_finger) {
            s_tap_down = 0;
            if (kind == 12) {
                press(B_A, 0);
            } else if (kind == 16) {
                warning_tap(s, ux, uy);
            } else {
                notice_gesture(s_tap_x, s_tap_y, ux, uy);
            }
        }
        return;
    }
    if (s != nullptr && kind == 5) {
        if (event == 2) {
            // Only the lifting point is stored. map_frame acts on it in the next frame call.
            s_map_tap = 1;
            s_map_ux = ux;
            s_map_uy = uy;
        }
        return;
    }
    if (event == 0) {
        s_inv.tracking = 1;
        s_inv.finger = id;
        s_inv.sx = s_inv.cx = ux;
        s_inv.sy = s_inv.cy = uy;
        s_inv.dragged = 0;
        return;
    }
    if (!s_inv.tracking || id != s_inv.finger) return;
    s_inv.cx = ux;
    s_inv.cy = uy;
    if (event == 1) {
        // A finger may wander 12 units on either axis and still be a tap. Once past that it stays
        // a drag, even if it comes back.
        if (!s_inv.dragged && (std::fabs(ux - s_inv.sx) > 12.0f || std::fabs(uy - s_inv.sy) > 12.0f)) {
            s_inv.dragged = 1;
            if (table_ready(s)) pc_log("[TOUCH] pockets: drag from %.0f,%.0f\n", s_inv.sx, s_inv.sy);
            f32 X, Y;
            Cell c;
            // A grab starts from where the finger came down, not where it is now, and only if no
            // other phase is running, the cell holds something and the hand is empty.
            if (table_ready(s) && drag_allowed(s) && s_inv.phase == 0) {
                menu_point(s, s_inv.sx, s_inv.sy, &X, &Y);
                if (cell_at(kind, mode_of(s), X, Y, &c) && cell_has_item(s, c) && !hand_holds(s) && base_level(s)) {
                    s_inv.phase = 2;
                    s_inv.target = c;
                    s_inv.start = now();
                    s_inv.pressed = 0;
                }
            }
        }
        return;
    }
    s_inv.tracking = 0;
    release(s);
}

void pc_touch_menu_frame(Game_play* play) {
    s_play = play;
    Submenu* all = submenu_of(play);
    pc_touch_menus_frame(all != nullptr && pc_touch_menus_owns(all) ? all : nullptr);
    Submenu* s = live(all);
    if (s == nullptr) {
        // With no menu in play, all requests are dropped so that none acts on the next menu
        // opened.
        s_inv.phase = 0;
        s_inv.tracking = 0;
        s_map_tap = 0;
        s_close_until = now() - 1000;
        mTG_PC_touch_cursor(-1, 0, 0);
        mTG_PC_touch_select_row(-1);
        return;
    }
    const s32 kind = s->current_menu_kind;
    // A close request belongs to the menu it was made in. When another kind comes up, the repeated
    // B stops and does not close that one too.
    if (s_close_menu != kind) s_close_until = now() - 1000;
    const Tag_Overlay* t = tags(s);
    // With no list open there is no line to choose, so a leftover row request is withdrawn.
    if (t == nullptr || (table_kind(kind) ? (base_level(s) || t->sel_tag <= 0) : t->sel_tag <= 0))
        mTG_PC_touch_select_row(-1);
    if (table_kind(kind)) {
        inventory_frame(s);
    } else {
        mTG_PC_touch_cursor(-1, 0, 0);
        s_inv.phase = 0;
    }
    if (kind == mSM_OVL_MAP) map_frame(s);
}

void pc_touch_menu_close(void) {
    Submenu* s = live(submenu_of(s_play));
    if (s == nullptr) return;
    if (editor_family(s)) {
        pc_touch_menus_icon(6, 0);
        return;
    }
    const s32 kind = s->current_menu_kind;
    // These two get a single B; the others get repeated presses for up to 40 frames, or until the
    // menu kind changes.
    if (kind == mSM_OVL_CPMAIL || kind == mSM_OVL_CPORIGINAL) {
        press(B_B, 0);
        return;
    }
    s_close_menu = kind;
    s_close_until = now() + 40;
}

// The editors' handler writes first; the sticks here then replace its values while a push lasts,
// and the buttons are added to those already set.
void pc_touch_menu_read(u16* buttons, s8* stick_x, s8* stick_y, s8* substick_x, s8* substick_y) {
    pc_touch_menus_read(buttons, stick_x, stick_y, substick_x, substick_y);
    const s32 t = now();
    if (t - s_cstick_until < 0 && substick_x && substick_y) {
        *substick_x = s_cstick_x;
        *substick_y = s_cstick_y;
    }
    if (t - s_stick_until < 0 && stick_x && stick_y) {
        *stick_x = s_stick_x;
        *stick_y = s_stick_y;
    }
    if (buttons && t - s_press_from >= 0 && t - s_press_from <= 2) *buttons |= s_press;
    Submenu* s = live(submenu_of(s_play));
    // B is pulsed, down for up to three frames in each eight, because a menu that looks for new
    // presses would see one held B only once. With 34 to 32 frames left it is down, and from 31 to
    // 27 it is up.
    if (buttons && s != nullptr && s->current_menu_kind == s_close_menu && t - s_close_until < 0 &&
        ((s_close_until - t) % 8) <= 2)
        *buttons |= B_B;
}
