// The design canvas. The flood fill keeps its spans in a queue long enough
// for every span one fill of a 32 x 32 canvas can put, so that a fill always
// covers its whole area (a short ring would overwrite spans still waiting
// and stop half way).
#include "m_design_canvas.h"

#include "camera_events/m_event_records_types.h"
#include "sound/s_audio.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Draws on a 4-bit, 32 x 32 design texture: pens, stamps, fills, frames, lines and the round mask.
// The drawing tools all end in mDE_set_pal_on_cursor, which clips to the canvas and packs two
// pixels into a byte, so shapes may hang over an edge. Most tools take their colour from de->color
// and their place from the cursor, with the frame tools spanning the start point and the cursor.
// Nothing here takes an undo copy by itself: mDE_set_undo_texture has to run before an edit for
// mDE_undo to bring the old picture back.
const u8 pen_2[4] = {1, 1, 1, 1};
const u8 pen_3[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

// 12 x 12 stamps from rows of text, '#' a set pixel.
struct Stamp12 {
    u8 bits[144];
};

// Each row must hold at least 12 characters, since the text is indexed without a length check.
Stamp12 make_stamp(const char* const rows[12]) {
    Stamp12 s{};
    for (s32 r = 0; r < 12; r++) {
        for (s32 c = 0; c < 12; c++) s.bits[r * 12 + c] = rows[r][c] == '#' ? 1 : 0;
    }
    return s;
}

const char* const heart_rows[12] = {".###....###.", "#####..#####", "############", "############",
                                    "############", ".##########.", ".##########.", "..########..",
                                    "...######...", "....####....", ".....##.....", "............"};
const char* const star_rows[12] = {".....##.....", ".....##.....", "....####....", "....####....",
                                   "############", ".##########.", "..########..", "...######...",
                                   "..########..", "..###..###..", ".###....###.", ".##......##."};
const char* const circle_rows[12] = {"....####....", "..##....##..", ".#........#.", ".#........#.",
                                     "#..........#", "#..........#", "#..........#", "#..........#",
                                     ".#........#.", ".#........#.", "..##....##..", "....####...."};
const char* const square_rows[12] = {"############", "#..........#", "#..........#", "#..........#",
                                     "#..........#", "#..........#", "#..........#", "#..........#",
                                     "#..........#", "#..........#", "#..........#", "############"};
const char* const kao_rows[5][12] = {
    {"............", "....####....", "...#....#...", "..#...####..", "..#..#####..", "..#..#####..",
     "..#..#####..", "..#..#####..", "..#...####..", "...#....#...", "....####....", "............"},
    {"............", "..#.........", "..#..###....", "...######...", "....#..##...", "....#..##...",
     "....#####...", "....###.#...", "....###.#...", "....#####...", ".....###....", "............"},
    {"............", ".....###....", "....#...#...", "...#.###.#..", "...#.###.#..", "...#.###.#..",
     "...#.###.#..", "....#...#...", "...#.###.#..", "...#..#..#..", "......#.....", "............"},
    {"............", "............", "............", ".....##.....", ".....##.....", "....####....",
     "....####....", "...######...", "............", "............", "............", "............"},
    {"............", "............", "............", "............", "..#......#..", "...#....#...",
     "....####....", "............", "............", "............", "............", "............"},
};

// The table order is the mark number: 0 heart, 1 star, 2 circle, 3 square, 4-8 the kao rows. Any
// other number gives the heart. The stamps are built on the first call and then kept, so the
// returned reference stays valid.
const Stamp12& stamp(s32 mark) {
    static const Stamp12 stamps[9] = {make_stamp(heart_rows),  make_stamp(star_rows),   make_stamp(circle_rows),
                                      make_stamp(square_rows), make_stamp(kao_rows[0]), make_stamp(kao_rows[1]),
                                      make_stamp(kao_rows[2]), make_stamp(kao_rows[3]), make_stamp(kao_rows[4])};
    return stamps[mark < 0 || mark > 8 ? 0 : mark];
}

// The polka dots: rows 0-7, mirrored for 8-15.
const char* const dot_rows[8] = {"....########....", "....########....", ".....######.....", "......####......",
                                 "##............##", "###..........###", "####........####", "####........####"};

const u8* polka_dots() {
    static u8 bits[256];
    static bool made = false;
    if (!made) {
        for (s32 r = 0; r < 16; r++) {
            // Row 8 reuses text row 7 and row 15 reuses row 0, which makes the 16 x 16 tile
            // symmetric from top to bottom.
            const char* row = dot_rows[r < 8 ? r : 15 - r];
            for (s32 c = 0; c < 16; c++) bits[r * 16 + c] = row[c] == '#' ? 1 : 0;
        }
        made = true;
    }
    return bits;
}

// Marked pixels at each side of a row of the masked visitor's circle.
const u8 mask_side[32] = {32, 12, 10, 8, 6, 5, 4, 4, 3, 3, 2, 2, 1, 1, 1, 1,
                          1,  1,  1,  1, 2, 2, 3, 3, 4, 4, 5, 6, 8, 10, 12, 32};

// A run of pixels waiting to be filled, both ends included; parent is the row whose fill found it.
struct Span {
    s32 left, right, row, parent;
};

}  // namespace

// The texture is stored in 8 x 8 blocks of 32 bytes, four blocks to a row. Pixel (13, 9) is in
// block (1, 1), so its byte is 128 + 32 + 4 + 2 = 166. An even x uses the high half of the byte,
// an odd x the low half.
s32 mDE_texel_byte(s32 x, s32 y) { return (y / 8) * 128 + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2; }

// Outside the canvas the result is 0, which is also a valid palette index, so callers that must
// tell them apart check the bounds themselves.
s32 mDE_get_pal_on_cursor(const Design_Overlay* de, s32 x, s32 y) {
    if (x < 0 || x >= mDE_SIDE || y < 0 || y >= mDE_SIDE) return 0;
    const u8 b = de->work_texture[mDE_texel_byte(x, y)];
    return (x & 1) ? (b & 0x0F) : (b >> 4);
}

void mDE_set_pal_on_cursor(Design_Overlay* de, s32 x, s32 y, u8 value) {
    if (x < 0 || x >= mDE_SIDE || y < 0 || y >= mDE_SIDE) return;
    u8& b = de->work_texture[mDE_texel_byte(x, y)];
    // Only the low four bits of value are kept, and the neighbour sharing the byte is preserved.
    b = (x & 1) ? static_cast<u8>((b & 0xF0) | (value & 0x0F)) : static_cast<u8>((b & 0x0F) | ((value & 0x0F) << 4));
}

void mDE_pallet_RGB5A3_to_RGB24(Design_Overlay* de) {
    for (s32 i = 0; i < 16; i++) {
        const u16 c = de->palette_p != nullptr ? de->palette_p[i] : 0;
        // With the top bit set, a colour has five bits per channel, otherwise four bits per
        // channel below an alpha field that is dropped here. Both are stretched to 0-255: five-bit
        // 16 becomes 131, four-bit 8 becomes 136. A null palette gives black.
        if (c & 0x8000) {
            de->rgb[i][0] = static_cast<u8>(((c >> 10) & 31) * 255 / 31);
            de->rgb[i][1] = static_cast<u8>(((c >> 5) & 31) * 255 / 31);
            de->rgb[i][2] = static_cast<u8>((c & 31) * 255 / 31);
        } else {
            de->rgb[i][0] = static_cast<u8>(((c >> 8) & 15) * 17);
            de->rgb[i][1] = static_cast<u8>(((c >> 4) & 15) * 17);
            de->rgb[i][2] = static_cast<u8>((c & 15) * 17);
        }
    }
}

// Zero cells leave the canvas as it was. The offsets ox and oy name the bitmap cell that lands on
// (x, y). The result is the number of cells, not of pixels written.
s32 mDE_set_texture_template(Design_Overlay* de, const u8* bitmap, s32 x, s32 y, s32 height, s32 width, s32 ox,
                             s32 oy) {
    const s32 n = height * width;
    for (s32 i = 0; i < n; i++) {
        if (bitmap[i]) mDE_set_pal_on_cursor(de, x + i % width - ox, y + i / height - oy, de->color);
    }
    return n;
}

// The cursor is the bottom left pixel of the larger pens: pen 2 at (10, 10) covers x 10-12 and y
// 8-10.
void mDE_pen_write(Design_Overlay* de, s32 pen, s32 x, s32 y) {
    if (pen == 1) {
        mDE_set_texture_template(de, pen_2, x, y, 2, 2, 0, 1);
    } else if (pen == 2) {
        mDE_set_texture_template(de, pen_3, x, y, 3, 3, 0, 2);
    } else {
        mDE_set_pal_on_cursor(de, x, y, de->color);
    }
}

void mDE_mark_write(Design_Overlay* de, s32 mark, s32 x, s32 y) {
    mDE_set_texture_template(de, stamp(mark).bits, x, y, 12, 12, 5, 6);
}

// Here value must be 0-15: it is compared whole with stored pixels, which hold four bits.
void mDE_farbado(Design_Overlay* de, s32 x, s32 y, u8 value) {
    if (x < 0 || x >= mDE_SIDE || y < 0 || y >= mDE_SIDE) return;
    const s32 target = mDE_get_pal_on_cursor(de, x, y);
    if (target == value) return;
    // Spans are taken in the order they were put and never overwritten.
    // Bound on all spans put during one fill: a written span covers a whole
    // run of target pixels, each pixel is written once, and the runs it
    // finds in the rows above and below number at most (R - L + 2) / 2
    // each; so at most 1 + 1,024 + 1,024 spans are ever put.
    static Span queue[2 * mDE_SIDE * mDE_SIDE + 1];
    const s32 cap = static_cast<s32>(sizeof(queue) / sizeof(queue[0]));
    s32 read = 0, write = 0;
    auto push = [&](s32 l, s32 r, s32 row, s32 parent) {
        if (write < cap) queue[write++] = Span{l, r, row, parent};
    };
    push(x, x, y, y);
    while (read < write) {
        const Span s = queue[read++];
        // One pixel is enough to test, because a span is an unbroken run of target pixels and a
        // fill covers the whole run around it at once.
        if (mDE_get_pal_on_cursor(de, s.left, s.row) == value) continue;
        s32 R = s.right, L = s.left;
        while (R < mDE_SIDE - 1 && mDE_get_pal_on_cursor(de, R + 1, s.row) == target) R++;
        while (L > 0 && mDE_get_pal_on_cursor(de, L - 1, s.row) == target) L--;
        for (s32 i = L; i <= R; i++) mDE_set_pal_on_cursor(de, i, s.row, value);
        // Puts one span for each run of target pixels in a to b of row n. A run is cut at b, but
        // the loop above widens it to its full length when it is taken.
        auto scan = [&](s32 a, s32 b, s32 n) {
            s32 i = a;
            while (i <= b) {
                while (i < b && mDE_get_pal_on_cursor(de, i, n) != target) i++;
                if (mDE_get_pal_on_cursor(de, i, n) != target) return;
                const s32 start = i;
                while (i <= b && mDE_get_pal_on_cursor(de, i, n) == target) i++;
                push(start, i - 1, n, s.row);
            }
        };
        for (s32 n : {s.row - 1, s.row + 1}) {
            if (n < 0 || n >= mDE_SIDE) continue;
            // The parent row beyond s.left to s.right is all that needs a look, since the middle
            // touches the run that found this span. If 5-8 widened to 3-10, only 3-4 and 9-10 are
            // scanned. The first span names its own row as parent, so both its neighbours are
            // scanned in full.
            if (n == s.parent) {
                if (L <= s.left - 1) scan(L, s.left - 1, n);
                if (s.right + 1 <= R) scan(s.right + 1, R, n);
            } else {
                scan(L, R, n);
            }
        }
    }
}

void mDE_paint(Design_Overlay* de, u8 value) {
    // The template writer draws with de->color, so the fill value is lent to it and the old colour
    // is put back at the end.
    const u8 saved = de->color;
    de->color = value;
    switch (de->paint_kind) {
        case 0: mDE_farbado(de, de->cursor_x, de->cursor_y, value); break;
        case 4: {
            static const s32 at[4][2] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
            for (const auto& p : at) mDE_set_texture_template(de, polka_dots(), p[0], p[1], 16, 16, 0, 0);
            break;
        }
        default:
            for (s32 y = 0; y < mDE_SIDE; y++) {
                for (s32 x = 0; x < mDE_SIDE; x++) {
                    // Bands are four pixels wide, starting with a painted one: x 0-3 and 8-11 are
                    // on, 4-7 off. Kind 3 joins both directions and leaves 4 x 4 holes, kind 5
                    // paints everything, and an unlisted kind paints nothing.
                    const bool col = (x / 4) % 2 == 0, row = (y / 4) % 2 == 0;
                    const bool on = de->paint_kind == 1   ? col
                                    : de->paint_kind == 2 ? row
                                    : de->paint_kind == 3 ? (col || row)
                                                          : de->paint_kind == 5;
                    if (on) mDE_set_pal_on_cursor(de, x, y, value);
                }
            }
            break;
    }
    de->color = saved;
}

// Sorts the two corners, so a frame can be dragged in any direction; all four edges are inclusive.
void mDE_waku_set_main_start_end(const Design_Overlay* de, s32* left, s32* top, s32* right, s32* bottom) {
    *left = de->start_x < de->cursor_x ? de->start_x : de->cursor_x;
    *right = de->start_x < de->cursor_x ? de->cursor_x : de->start_x;
    *top = de->start_y < de->cursor_y ? de->start_y : de->cursor_y;
    *bottom = de->start_y < de->cursor_y ? de->cursor_y : de->start_y;
}

void mDE_waku_square_write(Design_Overlay* de, s32 filled) {
    s32 l, t, r, b;
    mDE_waku_set_main_start_end(de, &l, &t, &r, &b);
    if (filled) {
        for (s32 y = t; y <= b; y++) {
            for (s32 x = l; x <= r; x++) mDE_set_pal_on_cursor(de, x, y, de->color);
        }
        return;
    }
    for (s32 x = l; x <= r; x++) {
        mDE_set_pal_on_cursor(de, x, t, de->color);
        mDE_set_pal_on_cursor(de, x, b, de->color);
    }
    for (s32 y = t; y <= b; y++) {
        mDE_set_pal_on_cursor(de, l, y, de->color);
        mDE_set_pal_on_cursor(de, r, y, de->color);
    }
}

// A full turn is 256 steps and 1.0 is 256. The table runs 64 steps past the turn so that a cosine
// can be read as the sine at i + 64. An index outside 0-319 gives 0.
s16 mDE_sin_cos(s32 i) {
    static s16 table[320];
    static bool made = false;
    if (!made) {
        for (s32 k = 0; k < 320; k++) {
            table[k] = static_cast<s16>(std::trunc(256.0 * std::sin(2.0 * 3.14159265358979323846 * k / 256.0)));
        }
        made = true;
    }
    return i >= 0 && i < 320 ? table[i] : 0;
}

// Walks a quarter turn and mirrors each point into the other three quarters. The filled form joins
// left and right points with horizontal runs.
void mDE_waku_circle_write(Design_Overlay* de, u8 filled) {
    s32 l, t, r, b;
    mDE_waku_set_main_start_end(de, &l, &t, &r, &b);
    const s32 w = r - l, h = b - t;
    const s32 a = w >> 1, bb = h >> 1;
    const s32 cx = l + a, cy = t + bb;
    const s32 k = ((a + bb) >> 1) - ((a + bb) >> 3) - (std::abs(a - bb) >> 1) - 5;
    // Larger frames get finer steps. A 16 x 16 frame has a = bb = 7 and k = 1, so the step is 64 /
    // 13 = 4. The loop falls back to 1 when the division gives 0, or it would not end.
    const s32 step = 64 / ((a + bb - k) | 1);
    for (s32 i = 0; i <= 63; i += step > 0 ? step : 1) {
        const s32 dx = (45 + mDE_sin_cos(i + 64) * a) >> 8;
        const s32 dy = (45 + mDE_sin_cos(i) * bb) >> 8;
        // The centre is rounded down, so an odd w or h adds one pixel on the right or bottom. In
        // that 16-wide frame with l = 0, step 0 has dx = 7 and reaches from x 0 to 15.
        const s32 xr = cx + dx + (w & 1), yb = cy + dy + (h & 1);
        if (filled) {
            for (s32 x = cx - dx; x <= xr; x++) {
                mDE_set_pal_on_cursor(de, x, cy - dy, de->color);
                mDE_set_pal_on_cursor(de, x, yb, de->color);
            }
        } else {
            mDE_set_pal_on_cursor(de, xr, yb, de->color);
            mDE_set_pal_on_cursor(de, xr, cy - dy, de->color);
            mDE_set_pal_on_cursor(de, cx - dx, yb, de->color);
            mDE_set_pal_on_cursor(de, cx - dx, cy - dy, de->color);
        }
    }
}

// Steps along the longer axis and moves on the other when the error e reaches zero, drawing both
// end points. From (0, 0) to (4, 2) it sets (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2). Equal end
// points set one pixel.
void mDE_waku_line(Design_Overlay* de, s32 x0, s32 y0, s32 x1, s32 y1) {
    const s32 dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const s32 sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    s32 x = x0, y = y0;
    if (dx < dy) {
        s32 e = -dy;
        for (s32 n = 0; n <= dy; n++) {
            mDE_set_pal_on_cursor(de, x, y, de->color);
            e += 2 * dx;
            if (e >= 0) {
                x += sx;
                e -= 2 * dy;
            }
            y += sy;
        }
    } else {
        s32 e = -dx;
        for (s32 n = 0; n <= dx; n++) {
            mDE_set_pal_on_cursor(de, x, y, de->color);
            e += 2 * dy;
            x += sx;
            if (e >= 0) {
                y += sy;
                e -= 2 * dx;
            }
        }
    }
}

// Clears both ends of each row to index 0: row 1 has 12 at each side, leaving x 12-19. The first
// and last rows are cleared completely.
void mDE_mask_cat_mask(Design_Overlay* de) {
    for (s32 y = 0; y < mDE_SIDE; y++) {
        const s32 n = mask_side[y] >= 16 ? 32 : mask_side[y];
        for (s32 i = 0; i < n; i++) {
            mDE_set_pal_on_cursor(de, i, y, 0);
            mDE_set_pal_on_cursor(de, mDE_SIDE - 1 - i, y, 0);
        }
    }
}

// Turns every index 0 into 15, including zeros drawn inside the circle as well as those set by the
// mask.
void mDE_save_maskcat_texture(Design_Overlay* de) {
    for (s32 y = 0; y < mDE_SIDE; y++) {
        for (s32 x = 0; x < mDE_SIDE; x++) {
            if (mDE_get_pal_on_cursor(de, x, y) == 0) mDE_set_pal_on_cursor(de, x, y, 15);
        }
    }
}

void mDE_maskcat_init(Mask_cat_info* mask_cat) {
    if (mask_cat == nullptr) return;
    mask_cat->mask_palette = 15;
    std::memset(mask_cat->mask_texture, 0xFF, sizeof(mask_cat->mask_texture));
}

void mDE_set_undo_texture(Design_Overlay* de) { std::memcpy(de->undo_texture, de->work_texture, mDE_TEX_SIZE); }

// Swaps the work and undo pictures, so a second call redoes the edit. de->texture is the scratch
// buffer for the swap and loses its former contents. The toggle alternates the two sounds.
void mDE_undo(Design_Overlay* de) {
    std::memcpy(de->texture, de->work_texture, mDE_TEX_SIZE);
    std::memcpy(de->work_texture, de->undo_texture, mDE_TEX_SIZE);
    std::memcpy(de->undo_texture, de->texture, mDE_TEX_SIZE);
    sAdo_SysTrgStart(de->undo_toggle == 0 ? 1115 : 1116);
    de->undo_toggle ^= 1;
}

void mDE_print_texture(Design_Overlay*) {}
