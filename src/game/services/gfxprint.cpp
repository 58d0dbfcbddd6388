// The debug text printer.
#include "gfxprint.h"

// Turns formatted text into display-list entries that draw one glyph after another. gfxprint_init
// prepares the record, gfxprint_open attaches a list and sends the font and palettes, and
// gfxprint_close returns the list's new end; colour changes and printing belong between the last
// two. Formatted text goes from vaprintf through the record's output callback to gfxprint_prout
// and on to gfxprint_putc, which handles control characters and passes visible ones to
// gfxprint_putc1. The cursor, colour and flags live in the record and carry over from call to
// call.
u8 __gfxprint_default_flags = 0;

#include "gfxprint_font.inc"

// Four 16-entry intensity-alpha palettes: palette p lights the indexes whose
// bit p is set, so each palette shows one of the four glyphs of a texel.
#define TLUT_ROW(p)                                                                                          \
    ((0 >> p) & 1) ? 0xFFFF : 0, ((1 >> p) & 1) ? 0xFFFF : 0, ((2 >> p) & 1) ? 0xFFFF : 0,                  \
        ((3 >> p) & 1) ? 0xFFFF : 0, ((4 >> p) & 1) ? 0xFFFF : 0, ((5 >> p) & 1) ? 0xFFFF : 0,              \
        ((6 >> p) & 1) ? 0xFFFF : 0, ((7 >> p) & 1) ? 0xFFFF : 0, ((8 >> p) & 1) ? 0xFFFF : 0,              \
        ((9 >> p) & 1) ? 0xFFFF : 0, ((10 >> p) & 1) ? 0xFFFF : 0, ((11 >> p) & 1) ? 0xFFFF : 0,            \
        ((12 >> p) & 1) ? 0xFFFF : 0, ((13 >> p) & 1) ? 0xFFFF : 0, ((14 >> p) & 1) ? 0xFFFF : 0,           \
        ((15 >> p) & 1) ? 0xFFFF : 0
alignas(8) const u16 gfxprint_moji_tlut[64] = {TLUT_ROW(0), TLUT_ROW(1), TLUT_ROW(2), TLUT_ROW(3)};

// Every entry goes through here, and list is null while the record is closed. The end of the list
// isn't known here, so the caller provides the room: after init, printing "AB" with shadows takes
// 45 entries from open to close.
static void put(gfxprint* p, u64 w0, u64 w1) {
    p->list->w0 = w0;
    p->list->w1 = w1;
    p->list++;
}

static u32 color_word(const gfxprint* p) {
    return (static_cast<u32>(p->r) << 24) | (static_cast<u32>(p->g) << 16) | (static_cast<u32>(p->b) << 8) | p->a;
}

void gfxprint_setup(gfxprint* p) {
    put(p, 0xE7000000, 0);
    put(p, 0xEF00ECF0, 0x00504244);
    put(p, 0xFCFFFFFF, 0xFFFCF279);
    // The list holds the address of the font, not a copy, and the same goes for the palettes
    // below.
    put(p, 0xFD500000, reinterpret_cast<uintptr_t>(gfxprint_font));
    put(p, 0xF5500000, 0x07080200);
    put(p, 0xE6000000, 0);
    put(p, 0xF3000000, 0x073FF800);
    put(p, 0xE7000000, 0);
    put(p, 0xF5400200, 0x00080200);
    put(p, 0xF2000000, 0x0003C3FC);
    put(p, 0xFD100000, reinterpret_cast<uintptr_t>(gfxprint_moji_tlut));
    put(p, 0xE8000000, 0);
    put(p, 0xF5000100, 0x07000000);
    put(p, 0xE6000000, 0);
    put(p, 0xF0000000, 0x070FC000);
    put(p, 0xE7000000, 0);
    // Adds tiles 2, 4 and 6 to tile 0 set above. They show the same font texels, each through its
    // own palette.
    for (u64 w = 1; w <= 3; w++) {
        put(p, 0xF5400200, (w * 0x2100000) | 0x80200);
        put(p, 0xF2000000, (w * 0x2000000) | 0x3C3FC);
    }
    put(p, 0xFA000000, color_word(p));
}

void gfxprint_init(gfxprint* p) {
    p->output = gfxprint_prout;
    p->list = nullptr;
    p->x = 0;
    p->y = 0;
    p->origin_x = 0;
    p->origin_y = 0;
    p->r = p->g = p->b = p->a = 0;
    // Bits 0x30 survive, so flags must hold a defined value even before the first init. With high
    // resolution set in the defaults and neither bit kept, the result is 0x4C.
    u8 flags = p->flags & 0x30;
    flags |= GFXPRINT_FLAG_SHADOW | GFXPRINT_FLAG_RENDER_MODE;
    flags |= __gfxprint_default_flags & GFXPRINT_FLAG_HIGHRES;
    p->flags = flags;
}

void gfxprint_cleanup(gfxprint*) {}

void gfxprint_open(gfxprint* p, Gfx* list) {
    // A second open keeps the list already in use and ignores the new one.
    if (p->flags & GFXPRINT_FLAG_OPEN) {
        osSyncPrintf("gfxprint_open:２重オープンです\n");
        return;
    }
    p->flags |= GFXPRINT_FLAG_OPEN;
    p->list = list;
    gfxprint_setup(p);
}

Gfx* gfxprint_close(gfxprint* p) {
    p->flags &= static_cast<u8>(~GFXPRINT_FLAG_OPEN);
    put(p, 0xE7000000, 0);
    // The returned pointer is the first free entry, where the caller continues its list.
    Gfx* end = p->list;
    p->list = nullptr;
    return end;
}

void gfxprint_color(gfxprint* p, u32 r, u32 g, u32 b, u32 a) {
    p->r = static_cast<u8>(r);
    p->g = static_cast<u8>(g);
    p->b = static_cast<u8>(b);
    p->a = static_cast<u8>(a);
    put(p, 0xE7000000, 0);
    put(p, 0xFA000000, color_word(p));
}

// x and y are whole pixels from the origin: x = 10 moves the cursor 40 quarter pixels.
void gfxprint_locate(gfxprint* p, s32 x, s32 y) {
    p->x = static_cast<u16>(p->origin_x + x * 4);
    p->y = static_cast<u16>(p->origin_y + y * 4);
}

void gfxprint_locate8x8(gfxprint* p, s32 column, s32 row) { gfxprint_locate(p, column * 8, row * 8); }

// One rectangle takes three consecutive entries. Corners are cut to 12 bits, so values above 4095
// wrap.
static void texture_rectangle(gfxprint* p, u32 tile, u32 ulx, u32 uly, u32 lrx, u32 lry, u32 s, u32 t, u32 step) {
    put(p, 0xE4000000u | ((lrx & 0xFFF) << 12) | (lry & 0xFFF), (tile << 24) | ((ulx & 0xFFF) << 12) | (uly & 0xFFF));
    put(p, 0xE1000000, (s << 16) | t);
    put(p, 0xF1000000, (step << 16) | step);
}

void gfxprint_putc1(gfxprint* p, u8 c) {
    // Sent once after init, just before the first glyph drawn.
    if (p->flags & GFXPRINT_FLAG_RENDER_MODE) {
        put(p, 0xE7000000, 0);
        put(p, 0xE3001001, 0x0000C000);
        put(p, 0xE3000A01, 0);
        put(p, 0xE200001C, 0x00504240);
        put(p, 0xFC11FE23, 0xFFFFF3F9);
        p->flags &= static_cast<u8>(~GFXPRINT_FLAG_RENDER_MODE);
    }
    // Four glyphs share each cell of the font. The low two bits of c choose the tile and so the
    // palette, the next bit the column, the upper five the row: 'F' (0x46) gives tile 4, s = 256
    // and t = 2048.
    const u32 tile = (c & 3) * 2;
    const u32 s = ((c >> 2) & 1) * 8 * 32;
    const u32 t = ((c >> 3) & 31) * 8 * 32;
    const bool high = (p->flags & GFXPRINT_FLAG_HIGHRES) != 0;
    // High resolution doubles the rectangle and halves the step, so the same 8 x 8 glyph fills it.
    const u32 k = high ? 2 : 1;
    const u32 step = high ? 0x200 : 0x400;
    const u32 x = p->x;
    const u32 y = p->y;
    // The shadow is the same glyph one pixel to the right and down. It goes first so that the text
    // covers it, and the text colour must be restored afterwards.
    if (p->flags & GFXPRINT_FLAG_SHADOW) {
        put(p, 0xFA000000, 0);
        texture_rectangle(p, tile, (x + 4) * k, (y + 4) * k, (x + 32) * k, (y + 32) * k, s, t, step);
        put(p, 0xFA000000, color_word(p));
    }
    texture_rectangle(p, tile, x * k, y * k, (x + 28) * k, (y + 28) * k, s, t, step);
    p->x = static_cast<u16>(p->x + 32);
}

void gfxprint_putc(gfxprint* p, u8 c) {
    switch (c) {
    case 9:
        do {
            gfxprint_putc1(p, ' ');
        } while (static_cast<u16>(p->x - p->origin_x) % 256 != 0);
        return;
    case 10:
        p->y = static_cast<u16>(p->y + 32);
        p->x = p->origin_x;
        return;
    case 13:
        p->x = p->origin_x;
        return;
    case 32:
        p->x = static_cast<u16>(p->x + 32);
        return;
    default:
        break;
    }
    if (c >= 0xA0 && c <= 0xDF) {
        // Moves 0xA0-0xBF down to 0x80-0x9F and 0xC0-0xDF up to 0xE0-0xFF: 0xB1 becomes 0x91.
        if (p->flags & GFXPRINT_FLAG_KANA_SWAP) c = c >= 0xC0 ? static_cast<u8>(c + 32) : static_cast<u8>(c - 32);
        gfxprint_putc1(p, c);
        return;
    }
    // Other codes are dropped without moving the cursor.
    if (c >= 0x21 && c <= 0x7E) gfxprint_putc1(p, c);
}

void gfxprint_write(gfxprint* p, const void* text, size_t size, size_t count) {
    const u8* bytes = static_cast<const u8*>(text);
    for (size_t i = 0; i < size * count; i++) gfxprint_putc(p, bytes[i]);
}

void* gfxprint_prout(void* p, const char* text, size_t length) {
    gfxprint_write(static_cast<gfxprint*>(p), text, 1, length);
    // Returning the record hands the formatter the same target for its next piece of text.
    return p;
}

s32 gfxprint_vprintf(gfxprint* p, const char* fmt, va_list args) {
    // The cast works because output is the record's first member; gfxprint_init must have set it.
    return vaprintf(reinterpret_cast<PrintCallback*>(p), fmt, args);
}

s32 gfxprint_printf(gfxprint* p, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const s32 n = gfxprint_vprintf(p, fmt, args);
    va_end(args);
    return n;
}
