// The design editor: life cycle, modes, tools and the stick.
#include "m_design_ovl.h"
#include "m_needlework.h"
#include "m_needlework_ovl.h"
#include "m_submenu_programs.h"

#include "camera_events/m_event_records_types.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "pc_main.h"
#include "player_records/m_private.h"
#include "services/m_controller.h"
#include "sound/s_audio.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include "player_records/m_private_types.h"

// The single record behind every opening of the editor. It is never freed: closing only drops the
// pointer to it, and the next construct clears it before use.
Design_Overlay de_ovl_data;

namespace {

// In this scene the editor opens on the masked visitor's face instead of one of the player's
// designs.
constexpr s32 kMaskScene = 49;

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_DESIGN]; }

void se(u16 n) { sAdo_SysTrgStart(n); }
bool held(const Design_Overlay* de, u16 bits) { return (de->pad_held & bits) != 0; }
bool pressed(const Design_Overlay* de, u16 bits) { return (de->pad_pressed & bits) != 0; }
// Sounds 1104 to 1106 belong to pen sizes 0 to 2; any other size uses 1104.
u16 pen_sound(const Design_Overlay* de) { return static_cast<u16>(1104 + (de->pen_size <= 2 ? de->pen_size : 0)); }

// Only the rectangle is cleared. preview_on is separate, and callers switch it themselves where
// needed.
void clear_preview(Design_Overlay* de) {
    de->preview_x = de->preview_y = de->preview_w = de->preview_h = 0;
}

void analog_to_pixel_centre(Design_Overlay* de) {
    de->analog_x = de->cursor_scr_x + 2.5f;
    de->analog_y = de->cursor_scr_y - 2.5f;
}

// Sets the pixel and the screen position together, because the drawing code reads only the second.
// Pixel (15, 15) lies at (75, -75). The free cursor, analog_x and analog_y, is not touched.
void put_cursor(Design_Overlay* de, s32 x, s32 y) {
    de->cursor_x = x;
    de->cursor_y = y;
    de->cursor_scr_x = 5.0f * static_cast<f32>(x);
    de->cursor_scr_y = -5.0f * static_cast<f32>(y);
}

// The setting a tool-window row chooses (rows 0-3).
u8* row_setting(Design_Overlay* de, s32 row) {
    switch (row) {
        case 0: return &de->pen_size;
        case 1: return &de->paint_kind;
        case 2: return &de->frame_kind;
        case 3: return &de->mark_kind;
        default: return nullptr;
    }
}

// ---- the stick ----
enum { DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT };

// The pen's footprint reaches pen_size pixels up and to the right of the cursor, so only those two
// edges need a margin. The other tools may go right to the edge.
s32 margin(const Design_Overlay* de) { return de->tool == mDE_TOOL_PEN ? de->pen_size : 0; }

// Tests the sign of the stick and the room on the canvas together. With the largest pen, size 2,
// the cursor keeps to columns 0-29 and rows 2-31.
bool can_move(const Design_Overlay* de, s32 dir) {
    const s32 m = margin(de);
    switch (dir) {
        case DIR_UP: return de->stick_y > 0 && de->cursor_y > m;
        case DIR_DOWN: return de->stick_y < 0 && de->cursor_y <= 30;
        case DIR_LEFT: return de->stick_x < 0 && de->cursor_x > 0;
        default: return de->stick_x > 0 && de->cursor_x < 31 - m;
    }
}

// Moves the pixel and screen positions in step without a range check, so can_move must have agreed
// first.
void cursor_move(Design_Overlay* de, s32 dir) {
    switch (dir) {
        case DIR_UP: de->cursor_y--; de->cursor_scr_y += 5.0f; break;
        case DIR_DOWN: de->cursor_y++; de->cursor_scr_y -= 5.0f; break;
        case DIR_LEFT: de->cursor_x--; de->cursor_scr_x -= 5.0f; break;
        default: de->cursor_x++; de->cursor_scr_x += 5.0f; break;
    }
}

void move_sound(const Design_Overlay* de) {
    se(de->tool == mDE_TOOL_PEN && held(de, mDE_BTN_A) ? pen_sound(de) : 1107);
}

// The four diagonals first, then the four single directions.
const s32 diagonals[4][2] = {{DIR_RIGHT, DIR_UP}, {DIR_RIGHT, DIR_DOWN}, {DIR_LEFT, DIR_UP}, {DIR_LEFT, DIR_DOWN}};
// Sideways comes before up and down, though a single direction is reached only when no diagonal
// was possible.
const s32 singles[4] = {DIR_RIGHT, DIR_LEFT, DIR_UP, DIR_DOWN};

// Moves one pixel per call. A diagonal needs room on both axes; at an edge the single directions
// take over and the cursor slides along it. In row 0 with the stick up and right, it moves right
// only.
void stick_control(Design_Overlay* de) {
    for (const auto& d : diagonals) {
        if (can_move(de, d[0]) && can_move(de, d[1])) {
            move_sound(de);
            cursor_move(de, d[0]);
            cursor_move(de, d[1]);
            return;
        }
    }
    for (s32 d : singles) {
        if (can_move(de, d)) {
            move_sound(de);
            cursor_move(de, d);
            return;
        }
    }
}

// Pulls a stick value near 0.2, 0.25, 0.5, 0.75 or 0.8 onto that value, so slightly uneven pushes
// give steady slopes. 40/72 = 0.556 becomes 0.5 and 56/72 = 0.778 becomes 0.8. The sign is kept,
// and no snapped value falls into a later band.
f32 snap(f32 v) {
    static const f32 bands[5][3] = {
        {0.44f, 0.56f, 0.5f}, {0.725f, 0.775f, 0.75f}, {0.225f, 0.275f, 0.25f}, {0.775f, 0.825f, 0.8f},
        {0.175f, 0.225f, 0.2f}};
    for (const auto& b : bands) {
        const f32 a = std::fabs(v);
        if (a > b[0] && a < b[1]) v = v < 0.0f ? -b[2] : b[2];
    }
    return v;
}

s32 clamp_pixel(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// Freehand drawing with the pen. The free cursor moves in fractions of a pixel, and the pixel
// cursor follows it. Each call first paints up to where the last call left the free cursor, then
// moves that on for the next one.
void stick_control_analog(Design_Overlay* de) {
    const s32 m = margin(de);
    const s32 col = clamp_pixel(static_cast<s32>(de->analog_x / 5.0f), 0, 31 - m);
    const s32 row = clamp_pixel(static_cast<s32>(-de->analog_y / 5.0f), m, 31);
    if (col != de->cursor_x || row != de->cursor_y) {
        // The old pixel must be kept before put_cursor overwrites it. A step can cross more than
        // one pixel, and the line between the two positions keeps the stroke unbroken.
        const s32 x0 = de->cursor_x, y0 = de->cursor_y;
        put_cursor(de, col, row);
        se(pen_sound(de));
        mDE_waku_line(de, x0, y0, col, row);
    }
    f32 vy = snap(static_cast<f32>(de->stick_y) / 72.0f);
    f32 vx = snap(static_cast<f32>(de->stick_x) / 72.0f);
    // A push along one axis moves up to 5 units, one pixel, per step. When both axes are in use
    // each is doubled: 54/72 = 0.75 gives 7.5 units, a pixel and a half.
    vx *= de->stick_y != 0 ? 10.0f : 5.0f;
    vy *= de->stick_x != 0 ? 10.0f : 5.0f;
    // The free cursor is held on the canvas: outside it, the cursor and the
    // free cursor go back to the nearest pixel's centre on that axis.
    const s32 r = static_cast<s32>(-de->analog_y / 5.0f);
    if (r < m || r > 31) {
        put_cursor(de, de->cursor_x, r < m ? m : 31);
        de->analog_y = de->cursor_scr_y - 2.5f;
    }
    const s32 c = static_cast<s32>(de->analog_x / 5.0f);
    // The conversion cuts towards zero, so -3 / 5 would still count as column 0. The sign is
    // therefore tested on the unrounded value.
    if (de->analog_x < 0.0f || c > 31 - m) {
        put_cursor(de, de->analog_x < 0.0f ? 0 : 31 - m, de->cursor_y);
        de->analog_x = de->cursor_scr_x + 2.5f;
    }
    // An axis advances only while the pixel cursor has room that way, so pushing against an edge
    // does not carry the free cursor further out.
    if (can_move(de, DIR_UP) || can_move(de, DIR_DOWN)) de->analog_y += vy;
    if (can_move(de, DIR_LEFT) || can_move(de, DIR_RIGHT)) de->analog_x += vx;
}

// Turning the frame's corner picture instead of crossing the first corner.
bool waku_rotate(Design_Overlay* de, s32 dir) {
    const u8 q = de->quadrant, prev = de->quadrant_prev;
    switch (dir) {
        case DIR_UP:
            if (de->cursor_y != de->start_y || (q != 0 && q != 2)) return false;
            if (prev == 0) de->quadrant = 1;
            else if (prev == 2) de->quadrant = 3;
            return true;
        case DIR_DOWN:
            if (de->cursor_y != de->start_y || (q != 1 && q != 3)) return false;
            if (prev == 1) de->quadrant = 0;
            else if (prev == 3) de->quadrant = 2;
            return true;
        case DIR_LEFT:
            if (de->cursor_x != de->start_x || (q != 0 && q != 1)) return false;
            if (prev == 0) de->quadrant = 2;
            else if (prev == 1) de->quadrant = 3;
            return true;
        default:
            if (de->cursor_x != de->start_x || (q != 2 && q != 3)) return false;
            if (prev == 2) de->quadrant = 0;
            else if (prev == 3) de->quadrant = 1;
            return true;
    }
}

// Handles a diagonal push starting exactly on the first corner, where both axes cross at once. The
// picture flips to the opposite quadrant, such as 0 to 3 for left and up. Unlike waku_rotate, the
// caller still moves the cursor when this returns true.
bool waku_genten_rotate(Design_Overlay* de, s32 h, s32 v) {
    if (de->cursor_x != de->start_x || de->cursor_y != de->start_y) return false;
    const u8 prev = de->quadrant_prev;
    if (h == DIR_RIGHT && v == DIR_UP && prev == 2) de->quadrant = 1;
    else if (h == DIR_RIGHT && v == DIR_DOWN && prev == 3) de->quadrant = 0;
    else if (h == DIR_LEFT && v == DIR_UP && prev == 0) de->quadrant = 3;
    else if (h == DIR_LEFT && v == DIR_DOWN && prev == 1) de->quadrant = 2;
    else return false;
    return true;
}

// The stick while a frame shape is being spanned: the same search as stick_control, but a step may
// turn the corner picture instead of moving.
void stick_control_waku(Design_Overlay* de) {
    for (const auto& d : diagonals) {
        if (can_move(de, d[0]) && can_move(de, d[1])) {
            // The order matters. The corner case is tried first and moves at once; otherwise the
            // first axis that turns ends the test, so one step turns at most once and does not
            // move as well.
            if (waku_genten_rotate(de, d[0], d[1]) || (!waku_rotate(de, d[0]) && !waku_rotate(de, d[1]))) {
                cursor_move(de, d[0]);
                cursor_move(de, d[1]);
            }
            move_sound(de);
            return;
        }
    }
    for (s32 d : singles) {
        if (can_move(de, d)) {
            if (!waku_rotate(de, d)) cursor_move(de, d);
            move_sound(de);
            return;
        }
    }
}

// ---- the tool window ----
const u8 up_limit[5] = {0, 3, 6, 5, 5};

// The number of columns in the row below, which the current column must stay under to move down.
// From column 5 of the fills there is no way down, as the frames have 5 columns. The values must
// agree with mDE_tool_columns.
s32 down_limit(const Design_Overlay* de, s32 row) {
    static const u8 limits[5] = {6, 5, 4, 1, 1};
    if (row == 2 && de->mask_mode) return 5;
    return row >= 0 && row < 5 ? limits[row] : 1;
}

// The + pad in the main mode: wraps sideways, and up and down take the
// column of the row's setting.
void tool_pad_shortcuts(Design_Overlay* de) {
    const bool left = pressed(de, mDE_BTN_DLEFT), right = pressed(de, mDE_BTN_DRIGHT);
    const bool up = pressed(de, mDE_BTN_DUP), down = pressed(de, mDE_BTN_DDOWN);
    const u8 col0 = de->tool_col, row0 = de->tool_row;
    // Counted for the row before the move; only left and right use it.
    const s32 cols = mDE_tool_columns(de, de->tool_row);
    if (left) {
        de->tool_col = static_cast<u8>(de->tool_col == 0 ? cols - 1 : de->tool_col - 1);
    } else if (right) {
        de->tool_col = static_cast<u8>(de->tool_col >= cols - 1 ? 0 : de->tool_col + 1);
    } else if (up) {
        // Above the first row comes the undo row, which has just one column.
        if (de->tool_row == 0) {
            de->tool_row = 4;
            de->tool_col = 0;
        } else {
            de->tool_row--;
            // No null test is needed here: after the decrement the row is 0 to 3, and each of
            // those has a setting.
            de->tool_col = *row_setting(de, de->tool_row);
        }
    } else if (down) {
        if (de->tool_row >= 4) {
            de->tool_row = 0;
            de->tool_col = 0;
        } else {
            de->tool_row++;
            const u8* s = row_setting(de, de->tool_row);
            de->tool_col = s != nullptr ? *s : 0;
        }
    }
    const bool moved = de->tool_col != col0 || de->tool_row != row0;
    if (moved && !(de->tool_row == 4 && (left || right))) se(50);
    // Sideways steps take effect at once, without a confirming press. The undo row is left out
    // because it has no setting to write.
    if ((left || right) && de->tool_row < 4) *row_setting(de, de->tool_row) = de->tool_col;
    // Installs the tool of the row now marked. If that is not the frame tool, a half-spanned shape
    // is dropped.
    if (left || right || up || down) mDE_main_mode_setup_action(de, de->tool_row);
}

// ---- main tools ----
void pen_move(Design_Overlay* de) {
    de->cursor_kind = 0;
    de->preview_on = 1;
    if (pressed(de, mDE_BTN_A)) {
        // stroke_on ties the stamping to a press seen by this tool. Since a mode change clears it,
        // an A still held from the tool window does not stamp.
        de->stroke_on = 1;
        // Taken once at the start of the stroke, so one undo takes back the whole stroke and not
        // just its last stamp.
        mDE_set_undo_texture(de);
        se(pen_sound(de));
    } else if (held(de, mDE_BTN_A) && de->stroke_on) {
        mDE_pen_write(de, de->pen_size, de->cursor_x, de->cursor_y);
    }
    // The footprint stays on the canvas.
    const s32 size = de->pen_size <= 2 ? de->pen_size : 0;
    while (de->cursor_y < size) put_cursor(de, de->cursor_x, de->cursor_y + 1);
    while (de->cursor_x > 31 - size) put_cursor(de, de->cursor_x - 1, de->cursor_y);
    // The footprint goes up from the cursor, so its upper corner is size pixels higher: size 2 at
    // pixel (15, 15) gives (75, -65) and a 3 x 3 preview.
    de->preview_x = static_cast<s32>(de->cursor_scr_x);
    de->preview_y = static_cast<s32>(de->cursor_scr_y) + 5 * size;
    de->preview_w = size + 1;
    de->preview_h = size + 1;
}

void nuri_move(Design_Overlay* de) {
    de->cursor_kind = 1;
    if (pressed(de, mDE_BTN_A)) {
        se(1109);
        // The copy has to be made before the fill changes the canvas.
        mDE_set_undo_texture(de);
        mDE_paint(de, de->color);
    }
}

// The first press of A fixes one corner, the second draws the shape between it and the cursor. B
// in between gives the shape up.
void waku_move(Design_Overlay* de) {
    de->cursor_kind = de->frame_kind == 4 ? mDE_CURSOR_LINE : 2;
    if (de->shape_started) {
        const f32 left = de->start_scr_x < de->cursor_scr_x ? de->start_scr_x : de->cursor_scr_x;
        // Screen y grows upwards, so the higher corner has the larger value. From pixel (10, 12)
        // to (4, 20) the preview starts at (20, -60) and is 7 x 9 pixels, counting both ends.
        const f32 top = de->start_scr_y > de->cursor_scr_y ? de->start_scr_y : de->cursor_scr_y;
        de->preview_x = static_cast<s32>(left);
        de->preview_y = static_cast<s32>(top);
        de->preview_w = std::abs(de->cursor_x - de->start_x) + 1;
        de->preview_h = std::abs(de->cursor_y - de->start_y) + 1;
    }
    if (pressed(de, mDE_BTN_A)) {
        if (de->shape_started) {
            // Only the second press changes the canvas, so the undo copy is made here and not at
            // the first.
            mDE_set_undo_texture(de);
            // The next shape has to begin with unturned corner pictures, and both values are reset
            // so that they agree.
            de->quadrant = de->quadrant_prev = 0;
            switch (de->frame_kind) {
                case 0: mDE_waku_square_write(de, 0); break;
                case 1: mDE_waku_circle_write(de, 0); break;
                case 2: mDE_waku_square_write(de, 1); break;
                case 3: mDE_waku_circle_write(de, 1); break;
                default: mDE_waku_line(de, de->cursor_x, de->cursor_y, de->start_x, de->start_y); break;
            }
            se(1109);
            de->preview_on = 0;
        } else {
            de->start_x = de->cursor_x;
            de->start_y = de->cursor_y;
            de->start_scr_x = de->cursor_scr_x;
            de->start_scr_y = de->cursor_scr_y;
            se(1108);
            de->preview_on = 1;
        }
        clear_preview(de);
        // Switches between waiting for the first corner and waiting for the second.
        de->shape_started ^= 1;
    } else if (pressed(de, mDE_BTN_B) && de->shape_started) {
        de->shape_started = 0;
        de->preview_on = 0;
        clear_preview(de);
        se(1120);
    }
}

void mark_move(Design_Overlay* de) {
    // Mark 2 shows cursor picture 5; in mask mode face 4 shows picture 14.
    de->cursor_kind = static_cast<u8>((de->mask_mode ? 10 : 3) + de->mark_kind);
    if (pressed(de, mDE_BTN_A)) {
        mDE_set_undo_texture(de);
        se(1109);
        // The face stamps follow the four marks in the same numbering, so face 0 is stamp 4 and
        // face 4 is stamp 8.
        mDE_mark_write(de, de->mask_mode ? mDE_MARK_KAO1 + de->mark_kind : de->mark_kind, de->cursor_x, de->cursor_y);
    }
}

void undo_move(Design_Overlay* de) {
    de->cursor_kind = 7;
    if (pressed(de, mDE_BTN_A)) mDE_undo(de);
}

// ---- modes ----
void pick_colour(Design_Overlay* de) {
    // While a frame shape is started, B cancels it in waku_move and must not pick a colour too.
    if (de->shape_started) return;
    if (pressed(de, mDE_BTN_B)) {
        de->pick_on = 1;
        de->color = static_cast<u8>(mDE_get_pal_on_cursor(de, de->cursor_x, de->cursor_y));
    } else if (held(de, mDE_BTN_B) && de->pick_on) {
        // pick_held is set only from the second frame on, so the closing sound is heard after B
        // has been held, not after a one-frame press.
        de->pick_held = 1;
        de->color = static_cast<u8>(mDE_get_pal_on_cursor(de, de->cursor_x, de->cursor_y));
    } else if (de->pick_held) {
        de->pick_held = 0;
        se(1117);
    }
}

// Steps at once on the press and then repeats while the button is held. With an interval of 4 the
// count has to pass 4, so a further step follows on every sixth held frame. The caller wraps the
// colour.
void colour_step(Design_Overlay* de, u16 button, u8* held_flag, s32 step) {
    if (pressed(de, button)) {
        *held_flag = 1;
        de->color = static_cast<u8>(de->color + step);
        de->color_count = 0;
        se(1113);
    } else if (held(de, button) && *held_flag) {
        if (de->color_count > de->color_interval) {
            de->color = static_cast<u8>(de->color + step);
            de->color_count = 0;
            se(1113);
        } else {
            de->color_count++;
        }
    } else {
        *held_flag = 0;
    }
}

// One frame of the main mode: the stick first, then colours, shortcuts and buttons, and last the
// chosen tool, which therefore sees the new cursor, colour and setting in the same frame.
void mode_main_move(Design_Overlay* de) {
    de->full_threshold = 1;
    const bool drawing = de->tool == mDE_TOOL_PEN && held(de, mDE_BTN_A);
    if (drawing) {
        de->full_threshold = 3;
        if (de->stick_x != 0 || de->stick_y != 0) {
            // A repeat waits until the count passes the interval, so 5 means a step every sixth
            // frame and 3 every fourth.
            de->repeat_interval = 5;
        } else {
            de->repeat_interval = 4;
            analog_to_pixel_centre(de);
            // With the stick at rest the free cursor returns to the pixel's centre, and the next
            // movement starts again with a whole-pixel step.
            de->analog_draw = 0;
        }
    } else {
        de->repeat_interval = de->stick_value > 0.9f ? 3 : 4;
        analog_to_pixel_centre(de);
    }
    if (mDE_judge_stick(de)) {
        if (de->shape_started && de->cursor_kind != mDE_CURSOR_LINE) {
            stick_control_waku(de);
            // Recorded after the step, so the next one turns the picture from the quadrant this
            // one ended in.
            de->quadrant_prev = de->quadrant;
        } else if (!drawing) {
            stick_control(de);
        } else if (de->analog_draw) {
            stick_control_analog(de);
        } else {
            // The first step of a freehand stroke is a plain one-pixel step; the free cursor then
            // takes over from the centre of the pixel reached.
            de->analog_draw = 1;
            stick_control(de);
            analog_to_pixel_centre(de);
        }
    }
    pick_colour(de);
    de->color_interval = 4;
    colour_step(de, mDE_BTN_CDOWN, &de->cdown_held, 1);
    colour_step(de, mDE_BTN_CUP, &de->cup_held, -1);
    // colour_step adds or takes 1 without a limit. The wrap skips colour 0, so 15 steps up to 1
    // and 1 steps down to 15.
    if (de->color > 15) de->color = 1;
    if (de->color == 0) de->color = 15;
    // Keeps the palette mode's cursor on the current colour, so that mode opens there.
    de->palette_cursor = de->color;
    tool_pad_shortcuts(de);
    if (pressed(de, mDE_BTN_X)) {
        de->grid_on ^= 1;
        se(de->grid_on ? 1110 : 1111);
    }
    if (pressed(de, mDE_BTN_Y)) mDE_undo(de);
    if (held(de, mDE_BTN_Z)) mDE_print_texture(de);
    if (de->tool_proc != nullptr) de->tool_proc(de);
    // Must come after the tool, since each tool sets its own cursor picture every frame.
    if (held(de, mDE_BTN_B) && !de->shape_started && de->pick_on) de->cursor_kind = mDE_CURSOR_PICK;
}

// The number, the palette pointer and the RGB values belong together: the canvas is drawn through
// palette_p and the swatches from rgb. The mask wraps the number into 0-15.
void set_palette(Design_Overlay* de, u8 n) {
    de->palette_no = static_cast<u8>(n & 15);
    de->palette_p = mNW_PaletteIdx2Palette(de->palette_no);
    mDE_pallet_RGB5A3_to_RGB24(de);
}

void mode_pallet_move(Design_Overlay* de) {
    // The stick must stay at full tilt for 24 frames before it repeats, so short pushes move
    // exactly one place.
    de->full_threshold = 24;
    de->repeat_interval = 4;
    if (mDE_judge_stick(de) && de->stick_y != 0) {
        // The palette number counts as place 0 above the colours, so the cursor runs in a ring of
        // 16 places: below 15 comes 0, above 0 comes 15.
        if (de->stick_y < 0) de->palette_cursor = static_cast<u8>(de->palette_cursor >= 15 ? 0 : de->palette_cursor + 1);
        else de->palette_cursor = static_cast<u8>(de->palette_cursor == 0 ? 15 : de->palette_cursor - 1);
        se(1113);
    }
    if (de->palette_cursor == 0) {
        if (pressed(de, mDE_BTN_A)) {
            set_palette(de, static_cast<u8>(de->palette_no + 1));
            se(1112);
        } else if (pressed(de, mDE_BTN_B)) {
            // Adding 15 is one step back after the wrap: 3 + 15 = 18 gives 2, and 0 gives 15.
            set_palette(de, static_cast<u8>(de->palette_no + 15));
            se(1112);
        }
    } else if (pressed(de, mDE_BTN_A)) {
        se(1114);
        // Moving the cursor does not change the drawing colour; it is taken over here, or in
        // move_Play when the mode is left with L or R.
        de->color = de->palette_cursor;
        mDE_setup_action(de, mDE_MODE_MAIN);
    }
}

void mode_grid_move(Design_Overlay* de) {
    if (pressed(de, mDE_BTN_A)) {
        de->grid_on ^= 1;
        se(de->grid_on ? 1110 : 1111);
    }
}

// Moves a marker over the tool window. Settings and tool change only when the choice is taken with
// A here or with L or R in move_Play. Unlike the shortcuts of the main mode, sideways movement
// stops at the ends of a row.
void mode_tool_move(Design_Overlay* de) {
    de->full_threshold = 24;
    de->repeat_interval = 8;
    if (mDE_judge_stick(de)) {
        const u8 col0 = de->tool_col, row0 = de->tool_row;
        const s32 row = de->tool_row, cols = mDE_tool_columns(de, row);
        // Only the stronger axis counts, so there are no diagonal steps. A tie goes to up and
        // down.
        const bool sideways = std::abs(de->stick_x) > std::abs(de->stick_y);
        if (sideways && de->stick_x < 0) {
            if (de->tool_col > 0) de->tool_col--;
        } else if (sideways) {
            if (de->tool_col < cols - 1) de->tool_col++;
        } else if (de->stick_y > 0) {
            if (row == 0) {
                // Only the first column leads up to the undo row, which has a single column.
                if (de->tool_col == 0) de->tool_row = 4;
            } else if (de->tool_col < up_limit[row]) {
                de->tool_row--;
            }
        } else if (de->stick_y < 0) {
            if (row >= 4) {
                de->tool_row = 0;
                de->tool_col = 0;
            } else if (de->tool_col < down_limit(de, row)) {
                de->tool_row++;
            }
        }
        if (de->tool_col != col0 || de->tool_row != row0) se(50);
    }
    if (pressed(de, mDE_BTN_A)) {
        se(51);
        // Takes the marked row and column as the tool and its setting before the main mode runs
        // again.
        mDE_move_tool_decide(de);
        mDE_setup_action(de, mDE_MODE_MAIN);
    }
}

// ---- storing ----
void store(Submenu* submenu, Design_Overlay* de) {
    if (de->mask_mode) {
        mDE_save_maskcat_texture(de);
        Mask_cat_info& mc = Save_Get(mask_cat);
        mc.mask_palette = de->palette_no;
        std::memcpy(mc.mask_texture, de->work_texture, mDE_TEX_SIZE);
        pc_log("[PC] design: mask saved %08x\n", mDE_texture_crc32(mc.mask_texture));
    } else {
        Private_info* priv = common_data.now_private;
        // Without a player there is nowhere to write. The return also skips the last line, so the
        // selected slot is set only after a save.
        if (priv == nullptr) {
            pc_log("[PC] design: no current player, slot %d not saved\n", de->design_no & 7);
            return;
        }
        // The masked number keeps the pointer within the eight designs.
        Original_data* d = reinterpret_cast<Original_data*>(priv->design) + (de->design_no & 7);
        d->palette = de->palette_no;
        mNW_OverWriteOriginalTexture(d, de->texture);
        pc_log("[PC] design: slot %d saved %08x\n", de->design_no & 7, mDE_texture_crc32(d->texture));
    }
    submenu->selected_list[0].slot = 1;
}

// ---- steps ----
void move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }
void move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

void read_pad(Design_Overlay* de) {
    // A newly pressed button is also counted as held, so the tools can rely on held being true in
    // the frame of the press.
    de->pad_held = static_cast<u16>(getButton() | getTrigger());
    de->pad_pressed = getTrigger();
    de->stick_x = getJoystick_X();
    de->stick_y = getJoystick_Y();
    // Without a running game the stick reads as centred and no step is made.
    de->stick_value = gamePT != nullptr ? gamePT->mcon.magnitude : 0.0f;
}

void move_Play(Submenu* submenu, Menu_info* info) {
    Design_Overlay* de = submenu->overlay->design_ovl;
    // Does nothing while another menu is the current one, such as the question asked on closing.
    if (de == nullptr || submenu->current_menu_kind != mSM_OVL_DESIGN) return;
    read_pad(de);
    if (submenu->overlay->trigger & mSM_TRIG_START) {
        // The preview, the stroke and the colour pick are ended before the question opens, so a
        // button held across it does not carry on afterwards.
        de->preview_on = 0;
        clear_preview(de);
        de->stroke_on = 0;
        de->pick_on = 0;
        mSM_open_submenu(submenu, mSM_OVL_EDITENDCHK, 4, 0);
        info->proc_status = mSM_OVL_PROC_WAIT;
        se(2);
        return;
    }
    // R wins if both are pressed. mDE_setup_action wraps the result, so R in mode 3 leads to 0 and
    // L in mode 0 to 3.
    const s32 step = pressed(de, mDE_BTN_R) ? 1 : pressed(de, mDE_BTN_L) ? -1 : 0;
    if (step != 0) {
        // Leaving the palette mode this way also takes the marked colour. Place 0 is the palette
        // number and not a colour, so the old colour stays.
        if (de->palette_cursor != 0) de->color = de->palette_cursor;
        se(55);
        mDE_move_tool_decide(de);
        mDE_setup_action(de, de->mode + step);
        // The new mode first runs in the next frame, so the press that switched modes is not also
        // read by it.
        return;
    }
    mDE_play_frame(de);
}

// Waits for the closing question to finish and acts on its answer: 0 saves and closes, 1 goes back
// to editing, anything else closes without saving.
void move_Wait(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    const Menu_info* check = &ovl->menu_info[mSM_OVL_EDITENDCHK];
    // The answer is valid only once the question is on its way out; before that its param2 must
    // not be read.
    if (check->proc_status != mSM_OVL_PROC_MOVE || check->next_proc_status != mSM_OVL_PROC_END) return;
    Design_Overlay* de = ovl->design_ovl;
    switch (check->param2) {
        case 0:
            ovl->chg_base_proc(info, 6);
            if (de != nullptr) store(submenu, de);
            break;
        case 1: info->proc_status = mSM_OVL_PROC_PLAY; break;
        default:
            ovl->chg_base_proc(info, 6);
            pc_log("[PC] design: closed without saving\n");
            break;
    }
}

typedef void (*state_proc)(Submenu*, Menu_info*);
// Indexed by the menu's proc_status, so the order has to follow those values. The empty entry is
// skipped by mDE_design_ovl_move.
const state_proc state_procs[5] = {move_Move, move_Play, move_Wait, nullptr, move_End};

}  // namespace

// ---- the record ----
void mDE_setup_action(Design_Overlay* de, s32 mode) {
    // Wraps by one step in either direction, which is what L and R need. Any other value outside
    // the range also ends on mode 0 or 3 and stays inside the table.
    if (mode > 3) mode = 0;
    if (mode < 0) mode = 3;
    // Strokes, colour picks and the preview do not survive a change of mode. shape_started is left
    // alone, so a first corner already set is kept.
    de->stroke_on = 0;
    de->pick_on = 0;
    de->preview_on = 0;
    clear_preview(de);
    de->mode = static_cast<u8>(mode);
    static void (*const procs[4])(Design_Overlay*) = {mode_main_move, mode_pallet_move, mode_grid_move,
                                                      mode_tool_move};
    de->mode_proc = procs[mode];
}

void mDE_main_mode_setup_action(Design_Overlay* de, s32 tool) {
    if (tool < 0 || tool > 4) tool = 0;
    // Choosing the frame tool again, for instance with another shape, keeps the first corner; any
    // other tool discards it.
    if (tool != mDE_TOOL_WAKU) {
        de->shape_started = 0;
        de->preview_on = 0;
        clear_preview(de);
    }
    de->undo_toggle = 0;
    de->tool = static_cast<u8>(tool);
    static void (*const procs[5])(Design_Overlay*) = {pen_move, nuri_move, waku_move, mark_move, undo_move};
    de->tool_proc = procs[tool];
}

// Applies the marked place of the tool window: the column becomes the row's setting and the row
// becomes the tool. Row 4 has no setting, so only the tool changes.
void mDE_move_tool_decide(Design_Overlay* de) {
    u8* setting = row_setting(de, de->tool_row);
    if (setting != nullptr) *setting = de->tool_col;
    mDE_main_mode_setup_action(de, de->tool_row);
}

// The counts have to match the picture tables in the drawing code and the row limits used by
// mode_tool_move.
s32 mDE_tool_columns(const Design_Overlay* de, s32 row) {
    switch (row) {
        case 0: return 3;
        case 1: return 6;
        case 2: return 5;
        case 3: return de->mask_mode ? 5 : 4;
        default: return 1;
    }
}

// Returns 1 in the frames where the stick should make a step: once as soon as it leaves the rest
// zone, then repeatedly at full tilt. With a threshold of 24 and an interval of 4, a full push
// steps in frame 1, again in frame 26, and from then on every fifth frame. Call it once a frame,
// since it counts frames.
s32 mDE_judge_stick(Design_Overlay* de) {
    // Only a return below 0.1 allows a new first step. Easing off from full tilt to half pauses
    // the repeats but keeps the time already counted.
    if (de->stick_value < 0.1f) {
        de->full_count = 0;
        de->stick_active = 0;
        de->stick_moved = 0;
    } else {
        de->stick_active = 1;
    }
    if (de->stick_value >= 0.9f && de->full_count < de->full_threshold) de->full_count++;
    de->repeat_count++;
    if (de->stick_value >= 0.1f && !de->stick_moved) {
        de->stick_moved = 1;
        de->repeat_count = 0;
        return 1;
    }
    if (de->stick_value > 0.9f && de->full_count >= de->full_threshold && de->stick_moved &&
        de->repeat_count > de->repeat_interval) {
        de->repeat_count = 0;
        return 1;
    }
    // Starts the count over even when no step was due, so repeats fall on a fixed rhythm counted
    // from the first step.
    if (de->repeat_count > de->repeat_interval) de->repeat_count = 0;
    return 0;
}

// The tools paint on work_texture, and the shown picture follows at the end of the frame. In mask
// mode the circle is applied in between, so the copy shown already has it.
void mDE_play_frame(Design_Overlay* de) {
    if (de->mode_proc != nullptr) de->mode_proc(de);
    if (de->mask_mode) mDE_mask_cat_mask(de);
    std::memcpy(de->texture, de->work_texture, mDE_TEX_SIZE);
}

// Fills the record for a new session. A null texture opens a blank canvas of colour 0. The picture
// is copied, so the caller's buffer may be temporary.
void mDE_setup_editor(Design_Overlay* de, const u8* texture, u8 palette_no, u8 design_no, s32 mask) {
    de->mask_mode = mask ? 1 : 0;
    de->design_no = static_cast<u8>(design_no & 7);
    if (texture != nullptr) std::memcpy(de->texture, texture, mDE_TEX_SIZE);
    else std::memset(de->texture, 0, mDE_TEX_SIZE);
    set_palette(de, palette_no);
    de->grid_on = 1;
    de->color = 1;
    de->palette_cursor = 1;
    de->stroke_on = de->pick_on = 0;
    de->stick_active = de->stick_moved = 0;
    de->repeat_count = de->full_count = 0;
    de->quadrant = de->quadrant_prev = 0;
    de->undo_toggle = 0;
    mDE_setup_action(de, mDE_MODE_MAIN);
    mDE_main_mode_setup_action(de, mDE_TOOL_PEN);
    put_cursor(de, 15, 15);
    // The centre of pixel (15, 15), the same result analog_to_pixel_centre would give.
    de->analog_x = 77.5f;
    de->analog_y = -77.5f;
    std::memcpy(de->work_texture, de->texture, mDE_TEX_SIZE);
    if (de->mask_mode) {
        // The mask works on work_texture, so that copy must exist first and is copied back to the
        // shown picture afterwards.
        mDE_mask_cat_mask(de);
        std::memcpy(de->texture, de->work_texture, mDE_TEX_SIZE);
    }
    // Made last, so an undo before the first change brings back the picture as opened, mask
    // included.
    std::memcpy(de->undo_texture, de->texture, mDE_TEX_SIZE);
}

// The usual CRC-32 worked out bit by bit without a table. store uses it to log what was saved.
u32 mDE_texture_crc32(const u8* texture) {
    u32 crc = 0xFFFFFFFFu;
    for (s32 i = 0; i < mDE_TEX_SIZE; i++) {
        crc ^= texture[i];
        // 0 - (crc & 1) is all ones when the lowest bit is set and 0 otherwise, so the polynomial
        // is applied without a branch.
        for (s32 k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// ---- the program ----
void mDE_design_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    Design_Overlay* de = ovl->design_ovl;
    ovl->shared_flag = 0;
    info->proc_status = mSM_OVL_PROC_MOVE;
    // The menu first runs its opening movement and then goes on to move_Play.
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    info->move_flags = 5;
    if (Save_Get(scene_no) == kMaskScene) {
        Mask_cat_info& mc = Save_Get(mask_cat);
        // Runs before the picture is read, so the editor opens on whatever mask this leaves.
        mDE_maskcat_init(&mc);
        mDE_setup_editor(de, mc.mask_texture, 15, 0, 1);
        return;
    }
    const u8 no = static_cast<u8>(mNW_get_image_no(submenu, submenu->param1) & 7);
    Private_info* priv = common_data.now_private;
    // The editor still opens without a player, on a blank canvas; store then refuses to save.
    if (priv == nullptr) {
        pc_log("[PC] design: no current player; the editor opens on a blank design\n");
        mDE_setup_editor(de, nullptr, 0, no, 0);
        return;
    }
    const Original_data* d = reinterpret_cast<const Original_data*>(priv->design) + no;
    // The editor works on its own copy, and the player's design stays as it was until store writes
    // it back.
    u8 texture[mDE_TEX_SIZE];
    mNW_CopyOriginalTexture(texture, d);
    mDE_setup_editor(de, texture, static_cast<u8>(d->palette & 15), no, 0);
}

void mDE_design_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    // Runs before the status is read, so a change it makes to the status counts in this same
    // frame.
    info->return_move_proc(submenu);
    const s32 state = info->proc_status;
    // A status outside the table or with an empty entry makes the frame do nothing.
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
}

void mDE_design_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mDE_design_ovl_move;
    submenu->overlay->draw_proc = mDE_design_ovl_draw;
}

void mDE_design_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // The record is cleared only when none is attached. The pointer has to be set before the init
    // below, which fills the record through it.
    if (ovl->design_ovl == nullptr) {
        std::memset(static_cast<void*>(&de_ovl_data), 0, sizeof(de_ovl_data));
        ovl->design_ovl = &de_ovl_data;
    }
    mDE_design_ovl_init(submenu);
    mDE_design_ovl_set_proc(submenu);
}

// The record itself is static, so dropping the pointer is enough; move_Play and the drawing code
// then do nothing.
void mDE_design_ovl_destruct(Submenu* submenu) { submenu->overlay->design_ovl = nullptr; }

// The record is static and needs no loading, so the answer is a constant yes.
s32 mDE_maskcat_edit_ready(void) { return 1; }
