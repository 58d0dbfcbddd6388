// Touch in the editors and small menus: taps and swipes become pad input
// played through the touch input queue, and the HUD gets the menu's own
// close, done and key icons.
#include "submenu/m_touch_pc.h"
#include "submenu/m_submenu.h"
#include "submenu/m_alarmIn_ovl.h"
#include "submenu/m_bank_ovl.h"
#include "submenu/m_address_ovl.h"
#include "submenu/m_birthday_ovl.h"
#include "submenu/m_calendar_ovl.h"
#include "submenu/m_design_canvas.h"
#include "submenu/m_design_pc_hooks.h"
#include "submenu/m_diary_ovl.h"
#include "submenu/m_editEndChk_ovl.h"
#include "submenu/m_mscore_ovl.h"
#include "sound/s_audio.h"
#include "submenu/m_repay_ovl.h"
#include "submenu/m_timeIn_ovl.h"
#include "frame/m_play.h"
#include "pc_gx_screen.h"
#include "pc_main.h"
#include "pc_port_menus.h"
#include "pc_touch_hud.h"

#include <cmath>
#include <cstring>

extern s32 g_pc_window_w;
extern s32 g_pc_window_h;
extern s32 g_pc_ko_mode;

namespace menu_touch {

namespace {

enum { B_A = 0x0100, B_B = 0x0200, B_X = 0x0400, B_Y = 0x0800, B_R = 0x0020, B_START = 0x1000 };

// One touch, in the halved coordinates pc_touch_menus_finger computes: sx, sy is where it landed
// and cx, cy where it is now. Once moved is set it stays set until the next touch, so a finger
// that slides away and comes back still counts as a swipe.
struct Finger {
    s32 active;
    s64 id;
    f32 sx, sy, cx, cy;
    s32 moved;
};
Finger s_f{};
// Armed by key action 15 in the design editor. While it is set design_down starts no stroke; the
// next tap on the canvas uses it up, and it is also cleared when no owned menu is open.
s32 s_pick = 0;

// A stroke on the design canvas, in canvas pixels from 0 to 31. Finger events write cur; pen_frame
// draws from last to cur and then moves last up. With single set, a drag moves the cursor without
// drawing.
struct Pen {
    s32 active;
    s32 last_x, last_y;
    s32 cur_x, cur_y;
    s32 single;
};
Pen s_pen{};
// Submenu from the latest frame call, kept because pc_touch_menus_icon gets no submenu of its own.
// It may be null, which pc_touch_menus_owns checks.
Submenu* s_open = nullptr;

bool owned_kind(s32 k) {
    switch (k) {
    case 2: case 3: case 4: case 7: case 8: case 9: case 10: case 12: case 13: case 15: case 18: case 22: case 25:
    case 27: case 28: case 29: case 30: case 31: return true;
    default: return false;
    }
}
bool editor_kind(s32 k) { return k == 2 || k == 4 || k == 10 || k == 29 || k == 30; }

// Says whether the overlay behind kind k exists yet, so a lifted finger isn't acted on before
// then. Kinds without a case here, such as 2, 4 and 12, count as built.
bool menu_built(Submenu* s, s32 k) {
    const Submenu_Overlay* o = s->overlay;
    switch (k) {
    case 3: return o->timeIn_ovl != nullptr;
    case 7: return o->repay_ovl != nullptr;
    case 8: return o->mscore_ovl != nullptr;
    case 9: return o->birthday_ovl != nullptr;
    case 10: return o->editor_ovl != nullptr;
    case 13: return o->address_ovl != nullptr;
    case 15: return o->editEndChk_ovl != nullptr;
    case 18: return o->cpwarning_ovl != nullptr;
    case 22: return o->bank_ovl != nullptr;
    case 25: return o->design_ovl != nullptr;
    case 27: return o->diary_ovl != nullptr;
    case 28: return o->calendar_ovl != nullptr;
    case 31: return o->alarmIn_ovl != nullptr;
    default: return true;
    }
}

// The address book can be playing while the current kind is the editor. Callers test this before
// looking at the kind, or an editor kind would get letter keys and wheel taps meant for the other
// menu. It reads s->overlay unchecked, so pc_touch_menus_owns must have passed first.
bool address_active(Submenu* s) {
    if (s->overlay->address_ovl == nullptr || !playing(s, mSM_OVL_ADDRESS)) return false;
    return s->current_menu_kind == mSM_OVL_ADDRESS || s->current_menu_kind == mSM_OVL_EDITOR;
}

// Returns the pad button that leaves the menu, or 0 when the menu gets no close icon. The HUD
// tests it for nonzero and the icon handler queues it, so the icon and its effect can't disagree.
u16 close_button(Submenu* s) {
    if (address_active(s)) return B_B;
    const s32 k = s->current_menu_kind;
    if (editor_kind(k) || k == 18 || k == 3 || k == 9 || k == 25 || k == 31) return 0;
    if (k == 8) return B_R;
    return B_B;
}

// Decides whether the icon that sends START is shown. Of the editor kinds, 10 alone gets it, and
// not until it is playing.
bool done_wanted(Submenu* s) {
    if (address_active(s)) return false;
    const s32 k = s->current_menu_kind;
    if (editor_kind(k)) return k == 10 && playing(s, k);
    return k == 3 || k == 7 || k == 8 || k == 9 || k == 22 || k == 25 || k == 31;
}

// One on-screen key. The action travels through the icon's param and comes back to press_key;
// picture is a separate numbering for the glyph, so action 10 may carry picture 6. Keys drawn as a
// picture have null labels.
struct Key {
    u32 action;
    u32 picture;
    const char* en;
    const char* ko;
};

// Fills out with the keys for the current menu and returns how many. Order matters, since the HUD
// places keys by index. Kind 10 outside ko mode uses exactly 8 (4 plus the 4 directions), so one
// more added there would be dropped without notice.
s32 keys_of(Submenu* s, Key out[8]) {
    if (address_active(s)) return 0;
    const s32 k = s->current_menu_kind;
    s32 n = 0;
    auto add = [&](u32 a, u32 p, const char* en, const char* ko) {
        if (n < 8) out[n++] = {a, p, en, ko};
    };
    if (editor_kind(k)) {
        if (k == 10 && !g_pc_ko_mode) {
            add(12, 0, "abc", "abc");
            add(11, 0, "\"", "\"");
            add(13, 0, "SPC", "띄움");
            add(10, 6, nullptr, nullptr);
        }
        add(7, 3, nullptr, nullptr);
        add(8, 4, nullptr, nullptr);
        add(5, 1, nullptr, nullptr);
        add(6, 2, nullptr, nullptr);
    } else if (k == 3 || k == 7 || k == 9 || k == 22 || k == 27 || k == 31) {
        add(1, 1, nullptr, nullptr);
        add(2, 2, nullptr, nullptr);
    } else if (k == 28) {
        add(3, 3, nullptr, nullptr);
        add(4, 4, nullptr, nullptr);
    } else if (k == 8) {
        add(1, 1, nullptr, nullptr);
        add(2, 2, nullptr, nullptr);
        add(11, 5, nullptr, nullptr);
        add(12, 0, "Clear", "지우기");
    } else if (k == 25) {
        add(12, 6, nullptr, nullptr);
        add(11, 0, "Grid", "격자");
        // The brackets show that the pick is armed; the label is chosen afresh on every call, so
        // it follows s_pick.
        add(15, 0, s_pick ? "[Pick]" : "Pick", s_pick ? "[스포이트]" : "스포이트");
    }
    return n;
}

// Turns a key's action into queued pad input. Action 15 is the exception: it flips s_pick and
// queues nothing, because the pick takes effect at the next canvas tap.
void press_key(u32 action) {
    switch (action) {
    case 1: q_stick(0, -1); break;
    case 2: q_stick(0, 1); break;
    case 3: q_add(0, -60, 0, 0, 0, 1, 4); break;
    case 4: q_add(0, 60, 0, 0, 0, 1, 4); break;
    case 5: q_button(0x0008); break;
    case 6: q_button(0x0004); break;
    case 7: q_button(0x0001); break;
    case 8: q_button(0x0002); break;
    case 9: q_button(B_A); break;
    case 10: q_button(B_B); break;
    case 11: q_button(B_X); break;
    case 12: q_button(B_Y); break;
    case 13: q_button(B_R); break;
    case 14: q_button(B_START); break;
    case 15: s_pick = !s_pick; break;
    default: break;
    }
}

// Declared early because swipe comes before the calendar section.
void calendar_swipe(Submenu* s);

void stick_steps(s32 n, s32 dir) {
    for (s32 i = 0; i < n; i++) q_stick(0, dir);
}

// Runs when a moved finger lifts, using its total travel. y grows downward, so dy below 0 is an
// upward swipe. Kinds with no branch here ignore swipes.
void swipe(Submenu* s, s32 k) {
    const f32 dx = s_f.cx - s_f.sx, dy = s_f.cy - s_f.sy;
    const bool vertical = std::fabs(dy) > std::fabs(dx);
    if (k == 3 || k == 7 || k == 8 || k == 9 || k == 22 || k == 31) {
        // Number fields and the score take the stick in the finger's direction; the diary below
        // takes it reversed, so that its page follows the finger.
        if (vertical) stick_steps(swipe_steps(9, dy, 14.0f), dy < 0 ? -1 : 1);
    } else if (k == 27) {
        if (!vertical) return;
        // A long diary swipe, over 100 units, becomes a single C-stick push in place of a run of
        // stick steps.
        if (std::fabs(dy) > 100.0f) {
            q_cstick(0, dy < 0 ? 1 : -1);
        } else {
            stick_steps(swipe_steps(8, dy, 12.0f), dy < 0 ? 1 : -1);
        }
    } else if (k == 28) {
        calendar_swipe(s);
    }
}

// Maps a tap on the letter wheel, centred at (86, 166), to one of eight stick directions. Taps
// under 10 units from the centre have no clear direction and are dropped, as are those beyond 60.
void wheel_tap(Submenu* s, f32 lx, f32 ly) {
    if (g_pc_ko_mode || !playing(s, mSM_OVL_EDITOR)) return;
    const f32 dx = lx - 86.0f, dy = ly - 166.0f;
    const f32 r = std::sqrt(dx * dx + dy * dy);
    if (r < 10.0f || r > 60.0f) return;
    // dy is negated because the screen's y runs down. Sector 0 is right and numbers go
    // counterclockwise: a tap at (86, 126) gives an angle of pi/2, sector 2, stick (0, 60).
    s32 sector = (s32)std::lround(std::atan2(-dy, dx) / (3.14159265f / 4.0f));
    // lround can give -4 to 4, so negatives are wrapped before indexing: straight down gives -2,
    // which becomes 6.
    sector = ((sector % 8) + 8) % 8;
    static const s8 kx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const s8 ky[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const s8 sx = (s8)(60 * kx[sector]), sy = (s8)(60 * ky[sector]);
    // The stick is pushed by itself first and A is added with the stick still over, so the
    // direction is already set when the press arrives.
    q_add(0, sx, sy, 0, 0, 4, 0);
    q_add(B_A, sx, sy, 0, 0, 2, 4);
    pc_log("[TOUCH] editor: wheel %d\n", sector);
}

// Cursor functions of the menus whose cursor a walk moves.
s32 time_cursor(Submenu* s, s32* col, s32* row) {
    // The cursor functions passed to walk_to share one convention: 1 means col and row are filled
    // in, 2 means the menu is there but can't take a step now, and 0 means there is no cursor to
    // walk. col and row are left untouched for 0 and 2.
    const TimeIn_Overlay* o = s->overlay->timeIn_ovl;
    if (o == nullptr) return 0;
    if (o->hand_run != 0) return 2;
    *col = o->sel;
    *row = 0;
    return 1;
}
s32 birthday_cursor(Submenu* s, s32* col, s32* row) {
    const Birthday_Overlay* o = s->overlay->birthday_ovl;
    if (o == nullptr) return 0;
    *col = o->selection;
    *row = 0;
    return 1;
}
s32 alarm_cursor(Submenu* s, s32* col, s32* row) {
    const Alarm_Overlay* o = s->overlay->alarmIn_ovl;
    if (o == nullptr) return 0;
    *col = o->field_cursor;
    *row = 0;
    return 1;
}
// Serves both the repay and bank menus, with the current kind choosing the overlay. The null test
// must stay ahead of the reads below it.
s32 digit_cursor(Submenu* s, s32* col, s32* row) {
    const s32 k = s->current_menu_kind;
    if (k == mSM_OVL_REPAY ? s->overlay->repay_ovl == nullptr : s->overlay->bank_ovl == nullptr) return 0;
    if (!playing(s, k)) return 2;
    *col = k == mSM_OVL_REPAY ? s->overlay->repay_ovl->sel : s->overlay->bank_ovl->digit_cursor;
    *row = 0;
    return 1;
}
// The answers are stacked vertically, so the position goes in row and col stays 0. Until the
// answers are shown there is nothing to step through, hence 2.
s32 answer_cursor(Submenu* s, s32* col, s32* row) {
    const EditEndChk_Overlay* o = s->overlay->editEndChk_ovl;
    if (o == nullptr) return 0;
    if (!o->answers_shown || !playing(s, mSM_OVL_EDITENDCHK)) return 2;
    *col = 0;
    *row = o->answer;
    return 1;
}

// Finds the field nearest the tap and walks the cursor there. The tables hold field centres in the
// order of each menu's cursor values, so the index found is also the walk's target; reordering a
// table would send the cursor to the wrong field.
void field_tap(Submenu* s, s32 k, f32 lx, f32 ly) {
    static const f32 time_x[] = {110.5f, 153.5f, 196.5f, 102.5f, 135.5f, 191.75f};
    static const f32 time_y[] = {122.0f, 122.0f, 122.0f, 146.0f, 146.0f, 151.0f};
    static const f32 bday_x[] = {124.0f, 169.0f, 195.0f};
    static const f32 bday_y[] = {125.0f, 125.0f, 142.0f};
    static const f32 alarm0_x[] = {80.0f, 127.5f, 214.0f};
    static const f32 alarm0_y[] = {138.0f, 138.0f, 157.0f};
    static const f32 alarm1_x[] = {92.5f, 126.5f, 214.0f};
    static const f32 alarm1_y[] = {136.0f, 136.0f, 157.0f};
    const f32 *xs, *ys;
    s32 n;
    CursorFn fn;
    if (k == mSM_OVL_TIMEIN) {
        xs = time_x, ys = time_y, n = 6, fn = time_cursor;
    } else if (k == mSM_OVL_BIRTHDAY) {
        xs = bday_x, ys = bday_y, n = 3, fn = birthday_cursor;
    } else {
        const Menu_info* info = info_of(s, k);
        // The alarm menu has two layouts, chosen by param1. A missing info counts as the first.
        const bool mode0 = info == nullptr || info->param1 == 0;
        xs = mode0 ? alarm0_x : alarm1_x, ys = mode0 ? alarm0_y : alarm1_y, n = 3, fn = alarm_cursor;
    }
    const s32 f = nearest(xs, ys, n, lx, ly, 22.0f, 12.0f);
    if (f < 0) return;
    // The last entry in each table is the confirming one, so it also gets A on arrival. In the
    // time menu a tap near (196.5, 122) walks to field 2 with no press, while field 5 is pressed.
    walk_to(fn, f, 0, f == n - 1 ? B_A : 0);
    pc_log("[TOUCH] field %d\n", f);
}

// Handles the repay and bank amounts, which share a layout at different offsets. The OK box
// overlaps the end of the digit strip and is tested first, so OK wins there.
void digit_tap(Submenu* s, s32 k, f32 lx, f32 ly) {
    const bool bank = k == mSM_OVL_BANK;
    const f32 ok_l = bank ? 216.0f : 208.0f, ok_t = bank ? 136.0f : 128.0f;
    if (in_box(lx, ly, ok_l, ok_t, ok_l + 42.0f, ok_t + 20.0f)) {
        // OK is cursor position 6, just past digits 0 to 5.
        walk_to(digit_cursor, 6, 0, B_A);
        pc_log("[TOUCH] bells: OK\n");
        return;
    }
    const f32 y0 = bank ? 124.0f : 113.0f, x0 = bank ? 157.0f : 145.0f;
    if (ly < y0 - 6.0f || ly > y0 + 22.0f) return;
    // Digits are 12 units wide: in the bank, x 184 gives 27 / 12 = 2.25, digit 2. floor matters to
    // the left of the strip, where x 150 gives -1 and is rejected; a plain cast would make it
    // digit 0.
    const s32 d = (s32)std::floor((lx - x0) / 12.0f);
    if (d < 0 || d > 5) return;
    walk_to(digit_cursor, d, 0, 0);
    pc_log("[TOUCH] bells: digit %d\n", d);
}

// Until the answers appear, a tap anywhere is A. After that, the mode in param1 sets where the
// list starts and whether it has two or three rows, each 16 units high. In mode 0, y 170 gives 19
// / 16, answer 1.
void answer_tap(Submenu* s, f32 lx, f32 ly) {
    const EditEndChk_Overlay* o = s->overlay->editEndChk_ovl;
    if (o == nullptr || !o->answers_shown) {
        q_button(B_A);
        return;
    }
    const Menu_info* info = info_of(s, mSM_OVL_EDITENDCHK);
    const s32 mode = info != nullptr ? info->param1 : 0;
    const s32 n = mode == 0 ? 2 : 3;
    const f32 x0 = mode == 0 ? 180.0f : (mode == 2 ? 121.0f : 139.0f);
    const f32 y0 = mode == 0 ? 151.0f : (mode == 2 ? 117.0f : 133.0f);
    if (lx < x0 - 24.0f || lx > x0 + 136.0f) return;
    const s32 a = (s32)std::floor((ly - y0) / 16.0f);
    if (a < 0 || a >= n) return;
    walk_to(answer_cursor, 0, a, B_A);
    pc_log("[TOUCH] question: answer %d\n", a);
}

// ---- the town-tune score ----
s32 note_cursor(Submenu* s, s32* col, s32* row) {
    const Mscore_Overlay* ms = s->overlay->mscore_ovl;
    if (ms == nullptr) return 0;
    // The tune or a note still playing keeps the score from taking input.
    if ((sAdo_InstCountGet() & 0x80) == 0 || !playing(s, mSM_OVL_MSCORE)) return 2;
    *col = ms->cursor;
    *row = 0;
    return 1;
}

// A tap on the score walks to a note. While the menu is in its OBEY step the score is out of reach
// and the same tap answers the two-line question instead.
void score_tap(Submenu* s, f32 lx, f32 ly) {
    const Mscore_Overlay* ms = s->overlay->mscore_ovl;
    const Menu_info* info = info_of(s, mSM_OVL_MSCORE);
    if (ms == nullptr || info == nullptr) return;
    if (info->proc_status == mSM_OVL_PROC_OBEY) {
        if (in_box(lx, ly, 110.0f, 140.0f, 210.0f, 158.0f)) {
            // With answer at 1 the cursor is on the other line, so the stick moves it up before A
            // confirms.
            if (ms->answer == 1) q_stick(0, -1);
            q_button(B_A);
        } else if (in_box(lx, ly, 110.0f, 158.0f, 210.0f, 176.0f)) {
            q_button(B_B);
        }
        return;
    }
    if (in_box(lx, ly, 230.0f, 164.0f, 300.0f, 190.0f)) {
        // Position 16 follows the sixteen notes, 0 to 15, and is pressed on arrival.
        walk_to(note_cursor, 16, 0, B_A);
        return;
    }
    s32 note;
    if (ly >= 56.0f && ly < 104.0f) {
        // Notes are 21 units apart, eight to a row, and lround picks the closest centre. x 110 is
        // note 2 in the upper row; in the lower one, which starts at 89, it is note 9.
        note = (s32)std::lround((lx - 69.0f) / 21.0f);
    } else if (ly >= 106.0f && ly < 154.0f) {
        const s32 n = (s32)std::lround((lx - 89.0f) / 21.0f);
        // The range is checked before adding 8; otherwise a tap left of the lower row would give
        // -1 + 8 = 7 and pass as the last upper note.
        note = n >= 0 && n <= 7 ? n + 8 : -1;
    } else {
        return;
    }
    // The second half stops a tap right of the upper row from running on into note 8, which
    // belongs to the lower row.
    if (note < 0 || note > 15 || (ly < 104.0f && note > 7)) return;
    walk_to(note_cursor, note, 0, 0);
    pc_log("[TOUCH] tune: note %d\n", note);
}

// ---- the address book ----
s32 address_cursor(Submenu* s, s32* col, s32* row) {
    const Address_Overlay* ad = s->overlay->address_ovl;
    if (ad == nullptr) return 0;
    // A turning page will settle again, so the walk is told to wait; any other state outside
    // selection has no cursor.
    if (ad->state == mAD_STATE_TURN || ad->state == mAD_STATE_TURN_BACK) return 2;
    if (ad->state != mAD_STATE_SELECT) return 0;
    *col = 0;
    *row = ad->cursor;
    return 1;
}

// Relies on address_active having found the overlay. It takes untranslated coordinates, so the
// menu's position is applied by hand: x is added but y subtracted, as the two y axes run opposite
// ways.
void address_tap(Submenu* s, f32 hx, f32 hy) {
    const Address_Overlay* ad = s->overlay->address_ovl;
    if (ad->state == mAD_STATE_NONE || ad->state == mAD_STATE_TITLE) {
        q_button(B_A);
        return;
    }
    // The page limit also guards the index into entries on the next line.
    if (ad->state != mAD_STATE_SELECT || ad->page > 2) return;
    const s32 n = ad->entries[ad->page];
    const Menu_info* info = info_of(s, mSM_OVL_ADDRESS);
    const f32 wx = info != nullptr ? info->position[0] : 0.0f, wy = info != nullptr ? info->position[1] : 0.0f;
    if (n <= 0 || hx < wx + 124.0f || hx > wx + 204.0f) return;
    // Rows are 12 units high and the list's top shifts slightly with its length. With wy 0 and 8
    // entries the top is 134 + 3 = 137, so a tap at y 160 gives 23 / 12, row 1.
    s32 row = (s32)std::floor((hy - (134.0f - wy + 3.0f * (f32)(n - 1) / 7.0f)) / 12.0f);
    // On page 0 with museum set, taps below the list count as its last row.
    if (ad->page == 0 && ad->museum && row >= n) row = n - 1;
    if (row < 0 || row >= n) return;
    walk_to(address_cursor, 0, row, B_A);
    pc_log("[TOUCH] address: %d of page %d\n", row, ad->page);
}

// ---- the calendar ----
Calendar_Overlay* calendar(Submenu* s) { return s->overlay->calendar_ovl; }

// State 5 is the one with a day cursor; its cell number splits into a column and row of a
// seven-day week.
s32 day_cursor(Submenu* s, s32* col, s32* row) {
    const Calendar_Overlay* cd = calendar(s);
    if (cd == nullptr) return 0;
    if (cd->state == 5) {
        *col = cd->cell_selected % 7;
        *row = cd->cell_selected / 7;
        return 1;
    }
    if (cd->state != 0) return 2;
    // In state 0 the A queued by calendar_tap may not have played yet, so the walk waits while the
    // queue is busy. Once the queue is empty and the state is still 0, there is no cursor to wait
    // for.
    return q_busy() ? 2 : 0;
}

// Taps on the event strip page through the day's events; taps on the grid select a day. The strip
// is tested first because it lies over the lower grid rows.
void calendar_tap(Submenu* s, f32 lx, f32 ly) {
    const Calendar_Overlay* cd = calendar(s);
    if (cd == nullptr) return;
    if (cd->state == 5 && in_box(lx, ly, 112.0f, 156.0f, 272.0f, 180.0f) && ly > 160.0f) {
        const s32 n = cd->day_event_count;
        if (n > 1) {
            if (cd->event_shown + 1 < n) {
                q_stick(0, 1);
            } else {
                // At the last event the tap goes back to the first by undoing the steps: with 3
                // events and event_shown at 2, two pushes up.
                for (s32 i = 0; i < cd->event_shown; i++) q_stick(0, -1);
            }
        }
        return;
    }
    // Cells are 32 by 20 units from (48, 57). A tap at (120, 100) is column 2, row 2, so cell 16.
    const s32 col = (s32)std::floor((lx - 48.0f) / 32.0f), row = (s32)std::floor((ly - 57.0f) / 20.0f);
    if (col < 0 || col > 6 || row < 0 || row > 5) return;
    const s32 cell = row * 7 + col;
    // The low five bits of a cell hold its day number, and 0 marks a blank cell. The limits on
    // cell and page come first, as they guard that lookup.
    if (cell > 36 || cd->page_shown >= mCD_PAGE_NUM || (cd->pages[cd->page_shown].cells[cell] & 31) == 0) return;
    pc_log("[TOUCH] calendar: day %d\n", cd->pages[cd->page_shown].cells[cell] & 31);
    if (cd->state == 0) {
        // From the month view A has to be queued before the walk, since the day cursor exists only
        // in state 5; day_cursor holds the walk back meanwhile.
        q_button(B_A);
        walk_to(day_cursor, col, row, 0);
    } else if (cd->state == 5) {
        // Tapping the day already selected presses A on it; another day just moves the cursor.
        walk_to(day_cursor, col, row, cell == cd->cell_selected ? B_A : 0);
    }
}

void calendar_swipe(Submenu* s) {
    const Calendar_Overlay* cd = calendar(s);
    if (cd == nullptr) return;
    const f32 dx = s_f.cx - s_f.sx, dy = s_f.cy - s_f.sy;
    // Sideways swipes work in the month view, where a leftward one pushes the stick right.
    // Vertical ones work in the day view, one step however long the swipe.
    if (std::fabs(dx) > std::fabs(dy)) {
        if (cd->state == 0) q_add(0, dx < 0 ? 60 : -60, 0, 0, 0, 1, 4);
    } else if (cd->state == 5) {
        q_stick(0, dy < 0 ? 1 : -1);
    }
}

// ---- the design editor ----
Design_Overlay* design(Submenu* s) { return s->overlay->design_ovl; }

// Gate for drawing and tool input: the overlay exists, is playing, and is in mode 0.
bool design_ready(Submenu* s) {
    const Design_Overlay* de = design(s);
    return de != nullptr && playing(s, mSM_OVL_DESIGN) && de->mode == 0;
}

// Converts a touch to a canvas pixel, 5 units each from (79, 40): local (100, 62) is pixel (4, 4).
// px and py are written even when the result is false, which pen_follow depends on to clamp
// strokes that leave the canvas.
bool canvas_pixel(Submenu* s, f32 hx, f32 hy, s32* px, s32* py) {
    f32 lx, ly;
    local(s, mSM_OVL_DESIGN, hx, hy, &lx, &ly);
    *px = (s32)std::floor((lx - 79.0f) / 5.0f);
    *py = (s32)std::floor((ly - 40.0f) / 5.0f);
    return *px >= 0 && *px <= 31 && *py >= 0 && *py <= 31;
}

s32 tool_cursor(Submenu* s, s32* col, s32* row) {
    const Design_Overlay* de = design(s);
    if (de == nullptr) return 0;
    if (!design_ready(s)) return 2;
    *col = 0;
    *row = de->tool_row;
    return 1;
}

// Called once per frame, and by design_up for a last update. Joining last to cur with a line keeps
// a fast drag from leaving gaps. If the editor isn't ready, last is kept, so the stroke resumes
// from there.
void pen_frame(Submenu* s) {
    if (!s_pen.active || !design_ready(s)) return;
    if (s_pen.cur_x == s_pen.last_x && s_pen.cur_y == s_pen.last_y) return;
    if (!s_pen.single) mDE_PC_pen_line(s, s_pen.last_x, s_pen.last_y, s_pen.cur_x, s_pen.cur_y);
    mDE_PC_set_cursor(s, s_pen.cur_x, s_pen.cur_y);
    s_pen.last_x = s_pen.cur_x;
    s_pen.last_y = s_pen.cur_y;
}

// Records the position without drawing; several moves within a frame leave just the newest for
// pen_frame. Off the canvas the pen slides along the edge.
void pen_follow(Submenu* s, f32 hx, f32 hy) {
    s32 px, py;
    canvas_pixel(s, hx, hy, &px, &py);
    s_pen.cur_x = px < 0 ? 0 : px > 31 ? 31 : px;
    s_pen.cur_y = py < 0 ? 0 : py > 31 ? 31 : py;
}

// Starts input at touch-down for two tools. Tool 0 draws freehand with A held; tool 2 presses A at
// the start pixel and again at release, so a drag sets two points. Other tools wait for design_up.
void design_down(Submenu* s, f32 hx, f32 hy) {
    s32 px, py;
    if (!design_ready(s) || s_pick || !canvas_pixel(s, hx, hy, &px, &py)) return;
    const u8 tool = design(s)->tool;
    if (tool == 0) {
        // The cursor is placed before A so that the press acts on the touched pixel.
        mDE_PC_set_cursor(s, px, py);
        s_pen = Pen{1, px, py, px, py, 0};
        s_held = B_A;
    } else if (tool == 2) {
        mDE_PC_set_cursor(s, px, py);
        q_button(B_A);
        s_pen = Pen{1, px, py, px, py, 1};
    }
}

void design_up(Submenu* s, f32 hx, f32 hy, bool moved) {
    if (s_pen.active) {
        if (s_pen.single) {
            // The cursor must reach the final pixel before the second A, and pen_frame needs the
            // pen still active, so s_pen is cleared after this.
            pen_follow(s, hx, hy);
            pen_frame(s);
            q_button(B_A);
        }
        s_pen = Pen{};
        s_held = 0;
        return;
    }
    // Past this point come plain taps; a slide that began off the canvas does nothing.
    if (moved || !design_ready(s)) return;
    Design_Overlay* de = design(s);
    s32 px, py;
    if (canvas_pixel(s, hx, hy, &px, &py)) {
        mDE_PC_set_cursor(s, px, py);
        if (s_pick) {
            // The pick lasts for one tap: it is disarmed here and B is pressed on the pixel.
            s_pick = 0;
            q_button(B_B);
        } else if (de->tool != 0) {
            q_button(B_A);
        }
        return;
    }
    f32 lx, ly;
    local(s, mSM_OVL_DESIGN, hx, hy, &lx, &ly);
    // Re-centred on the screen's middle with y up, the frame the boxes below are written in.
    const f32 rx = lx - 160.0f, ry = 120.0f - ly;
    if (rx >= 96.0f && rx < 124.0f) {
        if (ry >= 57.0f && ry < 100.0f) {
            mDE_PC_palette_step(s, 1);
        } else if (ry >= -83.0f && ry < 57.0f) {
            // Colours are 10 units high, numbered from 1 downward: ry 50 gives 18 / 10, colour 1.
            // The range check covers the ends of the column.
            const s32 c = (s32)std::floor((68.0f - ry) / 10.0f);
            if (c >= 1 && c <= 15) mDE_PC_set_color(s, c);
        }
    } else if (rx >= -128.0f && rx < -96.0f && ry >= 46.0f && ry < 82.0f) {
        q_button(B_X);
    } else if (rx >= -127.0f && rx < -97.0f && ry >= -98.0f && ry < 31.0f) {
        const s32 g = (s32)std::floor((29.0f - ry) / 24.0f);
        if (g < 0 || g > 4) return;
        // Tapping the current tool row pushes right on the D-pad; another row is walked to first.
        if (g == de->tool_row) {
            q_button(0x0002);
        } else {
            walk_to(tool_cursor, 0, g, 0);
            walk_dpad();
        }
        pc_log("[TOUCH] design: tool row %d\n", g);
    }
}

// Routes an unmoved touch by menu kind. Most handlers get coordinates local to the menu, but the
// diary question and the write button use the screen position.
void tap(Submenu* s, s32 k, f32 hx, f32 hy) {
    f32 lx, ly;
    local(s, k, hx, hy, &lx, &ly);
    switch (k) {
    case 3:
    case 9:
    case 31: field_tap(s, k, lx, ly); break;
    case 7:
    case 22: digit_tap(s, k, lx, ly); break;
    case 15: answer_tap(s, lx, ly); break;
    case 8: score_tap(s, lx, ly); break;
    case 28: calendar_tap(s, lx, ly); break;
    case 10: wheel_tap(s, lx, ly); break;
    case 18:
        if (!playing(s, k)) break;
        // Yes is on the left and no on the right, so the half tapped decides the stick push, which
        // is queued ahead of the A that confirms.
        q_add(0, hx < 160.0f ? -60 : 60, 0, 0, 0, 3, 3);
        q_button(B_A);
        pc_log("[TOUCH] diary question: %s\n", hx < 160.0f ? "yes" : "no");
        break;
    case 27: {
        const Diary_Overlay* d = s->overlay->diary_ovl;
        const Menu_info* info = info_of(s, k);
        // The write button works only while play_state and param1 are both 0.
        if ((d != nullptr && d->play_state != 0) || (info != nullptr && info->param1 != 0)) break;
        if (in_box(hx, hy, 190.0f, 190.0f, 280.0f, 224.0f)) {
            q_button(B_A);
            pc_log("[TOUCH] diary: write\n");
        }
        break;
    }
    default: break;
    }
}

f32 win_w() { return (f32)g_pc_window_w; }
f32 win_h() { return (f32)g_pc_window_h; }

}  // namespace

}  // namespace menu_touch

using namespace menu_touch;

// The gate in front of the other entry points. It also proves that submenu and overlay aren't
// null, which the helpers above assume.
bool pc_touch_menus_owns(Submenu* submenu) {
    return submenu != nullptr && submenu->overlay != nullptr && submenu->move_step != mSM_MOVE_WAIT &&
           owned_kind(submenu->current_menu_kind);
}

// Takes touch events: 0 is down, 2 is up, and 1 moves the pen. The design editor reacts throughout
// the touch; other menus wait for the lift and then choose between tap and swipe.
void pc_touch_menus_finger(Submenu* s, s32 event, s64 id, f32 x, f32 y) {
    if (!pc_touch_menus_owns(s)) return;
    const f32 hx = x / 2.0f, hy = y / 2.0f;
    const s32 k = s->current_menu_kind;
    const bool design_open = k == mSM_OVL_DESIGN && design(s) != nullptr;
    if (event == 0) {
        // A new touch replaces the tracked one, and later events from the earlier finger fail the
        // id test below.
        s_f = Finger{1, id, hx, hy, hx, hy, 0};
        if (design_open) design_down(s, hx, hy);
        return;
    }
    if (!s_f.active || id != s_f.id) return;
    s_f.cx = hx;
    s_f.cy = hy;
    if (!s_f.moved && (std::fabs(hx - s_f.sx) > 8.0f || std::fabs(hy - s_f.sy) > 8.0f)) s_f.moved = 1;
    if (design_open) {
        if (event == 1 && s_pen.active) pen_follow(s, hx, hy);
        if (event == 2) {
            s_f.active = 0;
            design_up(s, hx, hy, s_f.moved != 0);
        }
        return;
    }
    if (event != 2) return;
    s_f.active = 0;
    if (!menu_built(s, k)) return;
    // Checked ahead of the kind dispatch, because the current kind may be the editor while the
    // address book is in use.
    if (address_active(s)) {
        const Address_Overlay* ad = s->overlay->address_ovl;
        if (!s_f.moved) {
            address_tap(s, s_f.sx, s_f.sy);
        } else if (ad->state == mAD_STATE_SELECT && std::fabs(s_f.cx - s_f.sx) > std::fabs(s_f.cy - s_f.sy)) {
            q_add(0, s_f.cx < s_f.sx ? 60 : -60, 0, 0, 0, 2, 3);
        }
        return;
    }
    if (s_f.moved) {
        swipe(s, k);
    } else {
        tap(s, k, hx, hy);
    }
}

// Per-frame step: plays the queue, advances a walk, then draws the pen's progress. When no owned
// menu is open it drops all touch state, so nothing carries over into the next one.
void pc_touch_menus_frame(Submenu* submenu) {
    s_open = submenu;
    if (submenu != nullptr && pc_touch_menus_owns(submenu)) {
        q_tick();
        walk_step(submenu);
        if (submenu->current_menu_kind == mSM_OVL_DESIGN && design(submenu) != nullptr) {
            pen_frame(submenu);
        } else {
            // Outside the design editor a leftover stroke must end, or A would stay held in
            // another menu.
            s_pen = Pen{};
            s_held = 0;
        }
        return;
    }
    walk_stop();
    s_f = Finger{};
    s_pen = Pen{};
    s_held = 0;
    s_pick = 0;
    // Input still playing, such as the press that closed the menu, is left to finish; q_tick below
    // keeps it going.
    if (!q_busy()) q_clear();
    q_tick();
}

// Appends this menu's icons after the count already there and returns the new count. Positions are
// fractions of the window, but spacing is based on m, the shorter side, so it keeps its
// proportions in either orientation.
s32 pc_touch_menus_hud(Submenu* s, PCTouchHudIcon* icons, s32 count, s32 capacity) {
    if (!pc_touch_menus_owns(s) || icons == nullptr) return count;
    const f32 W = win_w(), H = win_h(), m = std::fmin(W, H);
    if (m <= 0.0f) return count;
    auto add = [&](s32 kind, f32 px, f32 py, f32 size) -> PCTouchHudIcon* {
        // A full array yields null, so the key loop must test the pointer before filling in the
        // icon.
        if (count >= capacity) return nullptr;
        PCTouchHudIcon& ic = icons[count++];
        std::memset(&ic, 0, sizeof(ic));
        ic.kind = kind;
        ic.x = px / W;
        ic.y = py / H;
        ic.radius = size;
        return &ic;
    };
    const bool close = close_button(s) != 0;
    if (close) add(6, W - 0.08f * m, 0.085f * m, 0.05f);
    // Done takes the corner when there is no close icon, and otherwise sits to its left.
    if (done_wanted(s)) add(19, close ? W - 0.2f * m : W - 0.08f * m, 0.085f * m, 0.05f);
    Key keys[8];
    const s32 n = keys_of(s, keys);
    const bool korean = pc_gui_korean() != 0;
    for (s32 i = 0; i < n; i++) {
        f32 px, py;
        if (pc_portrait_layout()) {
            // Portrait lays keys in centred rows at the bottom. At 1080 by 1920, 1036.8 / 140.4
            // gives 7 per row, so 8 keys make two rows with the eighth alone in the middle of the
            // lower one.
            s32 k = (s32)((W - 0.04f * m) / (0.13f * m));
            if (k < 1) k = 1;
            const s32 rows = (n + k - 1) / k, r = i / k;
            const s32 in_row = r == rows - 1 ? n - r * k : k;
            px = 0.5f * W + ((f32)(i % k) - 0.5f * (f32)(in_row - 1)) * 0.13f * m;
            py = H - 0.1f * m - (f32)(rows - 1 - r) * 0.13f * m;
        } else {
            // Landscape fills columns downward from below the corner icons, adding new ones to the
            // left. With H and m at 720, 522 / 82.8 gives 6, plus 1 is 7 keys per column.
            s32 c = (s32)((H - 0.06f * m - (0.13f * m + 0.085f * m)) / (0.115f * m)) + 1;
            if (c < 1) c = 1;
            px = W - (0.08f + 0.12f * (f32)(i / c)) * m;
            py = 0.13f * m + 0.085f * m + (f32)(i % c) * 0.115f * m;
        }
        PCTouchHudIcon* ic = add(20, px, py, 0.85f * 0.05f);
        if (ic == nullptr) break;
        ic->param = (s32)keys[i].action;
        ic->glyph = (s32)keys[i].picture;
        ic->label = korean ? keys[i].ko : keys[i].en;
    }
    return count;
}

// Handles a tap on an icon, with type matching the kind given in pc_touch_menus_hud. Returns 0
// when no owned menu is open and 1 otherwise, even for a type it has no action for.
s32 pc_touch_menus_icon(s32 type, s32 action) {
    Submenu* s = s_open;
    if (!pc_touch_menus_owns(s)) return 0;
    if (type == 6) {
        // Closing or finishing cancels a walk in progress first, so its remaining steps don't mix
        // with the button.
        walk_stop();
        if (const u16 b = close_button(s)) q_button(b);
    } else if (type == 19) {
        walk_stop();
        q_button(B_START);
    } else if (type == 20) {
        press_key((u32)action);
    }
    pc_log("[TOUCH] menu %d: icon %d %d\n", s->current_menu_kind, type, action);
    return 1;
}
