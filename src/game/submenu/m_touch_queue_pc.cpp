// The timed pad inputs that touch plays into the menus, the cursor walk that
// steps a menu's cursor to a wanted cell one push at a time, and the small
// geometry the menu touch handlers share.
#include "submenu/m_touch_pc.h"
#include "submenu/m_submenu.h"
#include "pc_main.h"
#include "sdk/vi.h"

#include <cmath>
#include <cstring>

namespace menu_touch {

// Feeds the menus from one shared queue of timed inputs and steers a cursor on top of it. q_add
// appends an entry, q_tick moves time on, and pc_touch_menus_read lays the entry now playing over
// the pad values it is given. walk_step reads the cursor through the walk's CursorFn and queues
// its next push when the queue is empty, so a push has played out before the cursor is judged
// again. Queue and walk are file-wide state: a new walk_to replaces the walk before it.
u16 s_held = 0;

namespace {

// Entries s_qi to s_qn - 1 are still to play, and s_qt counts the ticks spent in entry s_qi.
QueueEntry s_q[QUEUE_SIZE];
s32 s_qn = 0;
s32 s_qi = 0;
s32 s_qt = 0;

struct Walk {
    s32 active;
    CursorFn fn;
    s32 col, row;
    u16 button;
    s32 start;
    s32 last_col, last_row;
    s32 stuck;
    s32 dpad;
};
Walk s_walk{};

s32 now() { return (s32)pc_frame_counter; }

}  // namespace

void q_add(u16 buttons, s8 sx, s8 sy, s8 cx, s8 cy, u8 hold, u8 gap) {
    // A full array first drops the entries already played. s_qt stays as it is, because the entry
    // now playing merely moves to index 0. With 32 entries still waiting the new one is dropped
    // silently.
    if (s_qn >= QUEUE_SIZE && s_qi > 0) {
        std::memmove(s_q, s_q + s_qi, sizeof(QueueEntry) * (size_t)(s_qn - s_qi));
        s_qn -= s_qi;
        s_qi = 0;
    }
    if (s_qn >= QUEUE_SIZE) return;
    s_q[s_qn++] = {buttons, sx, sy, cx, cy, hold, gap};
}

// Two ticks held and three released, so two equal presses in a row still read as two separate
// presses.
void q_button(u16 buttons) { q_add(buttons, 0, 0, 0, 0, 2, 3); }
// Rows grow downwards but the stick's y grows upwards, hence the sign: q_stick(0, 1) stores
// stick_y -60. Steps beyond 2 either way would not fit the s8.
void q_stick(s32 dx, s32 dy) { q_add(0, (s8)(60 * dx), (s8)(-60 * dy), 0, 0, 2, 3); }
void q_cstick(s32 dx, s32 dy) { q_add(0, 0, 0, (s8)(60 * dx), (s8)(-60 * dy), 2, 3); }
bool q_busy() { return s_qi < s_qn; }
void q_clear() { s_qn = s_qi = s_qt = 0; }
s32 q_count() { return s_qn; }
s32 q_index() { return s_qi; }

void q_tick() {
    if (!q_busy()) {
        q_clear();
        return;
    }
    s_qt++;
    if (s_qt >= s_q[s_qi].hold + s_q[s_qi].gap) {
        s_qi++;
        s_qt = 0;
    }
}

void walk_to(CursorFn fn, s32 col, s32 row, u16 button) {
    // The reset also clears dpad, so walk_dpad has to be called after walk_to. The -9999 cells
    // match no real cursor, which keeps the first reading from counting as stuck.
    s_walk = Walk{1, fn, col, row, button, now(), -9999, -9999, 0, 0};
}
void walk_dpad() { s_walk.dpad = 1; }
void walk_stop() { s_walk.active = 0; }
bool walk_active() { return s_walk.active != 0; }

void walk_step(Submenu* submenu) {
    if (!s_walk.active || q_busy() || s_walk.fn == nullptr) return;
    s32 col = 0, row = 0;
    const s32 r = s_walk.fn(submenu, &col, &row);
    // The 240 frame limit is tested before the "not ready" answer, so a menu that never gets ready
    // ends the walk too.
    if (r == 0 || now() - s_walk.start > 240) {
        pc_log("[TOUCH] menu: the cursor did not get there\n");
        s_walk.active = 0;
        return;
    }
    if (r == 2) return;
    if (col == s_walk.col && row == s_walk.row) {
        if (s_walk.button != 0) q_button(s_walk.button);
        s_walk.active = 0;
        return;
    }
    if (col == s_walk.last_col && row == s_walk.last_row) {
        // The seventh unchanged reading in a row gives up; any movement sets the count back to 0.
        if (++s_walk.stuck > 6) {
            pc_log("[TOUCH] menu: the cursor stays at %d,%d (wanted %d,%d)\n", col, row, s_walk.col, s_walk.row);
            s_walk.active = 0;
            return;
        }
    } else {
        s_walk.stuck = 0;
    }
    s_walk.last_col = col;
    s_walk.last_row = row;
    // The column is settled first; the row moves once the column matches.
    if (col != s_walk.col) {
        const s32 d = s_walk.col > col ? 1 : -1;
        if (s_walk.dpad) {
            q_button(d > 0 ? 0x0002 : 0x0001);
        } else {
            q_stick(d, 0);
        }
    } else {
        const s32 d = s_walk.row > row ? 1 : -1;
        if (s_walk.dpad) {
            q_button(d > 0 ? 0x0004 : 0x0008);
        } else {
            q_stick(0, d);
        }
    }
}

Menu_info* info_of(Submenu* submenu, s32 kind) {
    if (submenu == nullptr || submenu->overlay == nullptr || kind < 0 || kind >= mSM_OVL_NUM) return nullptr;
    return &submenu->overlay->menu_info[kind];
}

bool playing(Submenu* submenu, s32 kind) {
    const Menu_info* info = info_of(submenu, kind);
    return info != nullptr && info->proc_status == mSM_OVL_PROC_PLAY;
}

// The menu's y position grows upwards and the touch's y downwards, so y is added: with the menu at
// (10, 20), a touch at (100, 50) becomes (90, 70).
void local(Submenu* submenu, s32 kind, f32 x, f32 y, f32* lx, f32* ly) {
    const Menu_info* info = info_of(submenu, kind);
    *lx = x - (info != nullptr ? info->position[0] : 0.0f);
    *ly = y + (info != nullptr ? info->position[1] : 0.0f);
}

// Right and bottom edges are outside, so boxes that share an edge never both claim a point.
bool in_box(f32 x, f32 y, f32 left, f32 top, f32 right, f32 bottom) {
    return left <= x && x < right && top <= y && y < bottom;
}

s32 nearest(const f32* xs, const f32* ys, s32 n, f32 x, f32 y, f32 rx, f32 ry) {
    s32 best = -1;
    f32 best_d = 0.0f;
    for (s32 i = 0; i < n; i++) {
        // Distances are measured in units of rx and ry, which must not be 0; a point counts within
        // that ellipse, and on a tie the earlier index wins.
        const f32 dx = (x - xs[i]) / rx, dy = (y - ys[i]) / ry;
        const f32 d = dx * dx + dy * dy;
        if (d <= 1.0f && (best < 0 || d < best_d)) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

s32 swipe_steps(s32 max, f32 distance, f32 step) {
    // With step 30 a swipe of 95 gives 3 steps, and one of 10 still gives 1.
    s32 n = (s32)(std::fabs(distance) / step);
    if (n < 1) n = 1;
    return n > max ? max : n;
}

}  // namespace menu_touch

// The queue's share of the pad read: held buttons, then the entry playing.
void pc_touch_menus_read(u16* buttons, s8* stick_x, s8* stick_y, s8* substick_x, s8* substick_y) {
    using namespace menu_touch;
    if (buttons) *buttons |= s_held;
    // During the gap the entry adds nothing, which is what releases the button.
    if (!q_busy() || s_qt >= s_q[s_qi].hold) return;
    const QueueEntry& e = s_q[s_qi];
    if (buttons) *buttons |= e.buttons;
    if ((e.stick_x != 0 || e.stick_y != 0) && stick_x && stick_y) {
        *stick_x = e.stick_x;
        *stick_y = e.stick_y;
    }
    if ((e.cstick_x != 0 || e.cstick_y != 0) && substick_x && substick_y) {
        *substick_x = e.cstick_x;
        *substick_y = e.cstick_y;
    }
}
