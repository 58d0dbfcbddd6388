// Debug text straight into a display list: an 8x8 font drawn as texture
// rectangles, one or two per character (a shadow first), with a cursor in
// quarter pixels of the 320x240 screen.
#pragma once
#include "pc_types.h"
#include "libvinery/dlemu/dlemu.h"
#include "sdk/os.h"

#include <cstdarg>
#include <cstddef>

#define GFXPRINT_FLAG_KANA_SWAP 0x01
#define GFXPRINT_FLAG_SHADOW 0x04
#define GFXPRINT_FLAG_RENDER_MODE 0x08
#define GFXPRINT_FLAG_HIGHRES 0x40
#define GFXPRINT_FLAG_OPEN 0x80

struct gfxprint {
    PrintCallback output;  // first: the formatter calls through the record
    Gfx* list;             // write position; null while closed
    u16 x, y;              // cursor, quarter pixels
    u16 origin_x;
    u8 origin_y;
    u8 r, g, b, a;
    u8 flags;
};

extern u8 __gfxprint_default_flags;
extern const u8 gfxprint_font[2048];
extern const u16 gfxprint_moji_tlut[64];

void gfxprint_init(gfxprint* p);
void gfxprint_cleanup(gfxprint* p);
void gfxprint_open(gfxprint* p, Gfx* list);
Gfx* gfxprint_close(gfxprint* p);
void gfxprint_color(gfxprint* p, u32 r, u32 g, u32 b, u32 a);
void gfxprint_locate(gfxprint* p, s32 x, s32 y);
void gfxprint_locate8x8(gfxprint* p, s32 column, s32 row);
s32 gfxprint_printf(gfxprint* p, const char* fmt, ...);
s32 gfxprint_vprintf(gfxprint* p, const char* fmt, va_list args);
void* gfxprint_prout(void* p, const char* text, size_t length);
void gfxprint_write(gfxprint* p, const void* text, size_t size, size_t count);
void gfxprint_putc(gfxprint* p, u8 c);
void gfxprint_putc1(gfxprint* p, u8 c);
void gfxprint_setup(gfxprint* p);
