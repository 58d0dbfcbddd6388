// The display-list emulator as the game's frame sees it: the earlier
// console's display-list commands and the walk that turns them into GX calls.
#pragma once
#include "pc_types.h"
#include "sdk/gx.h"

#include <csetjmp>
#include <cstdarg>
#include <cstddef>
#include <type_traits>

// One display-list command on the host: the console's 32-bit first word
// (opcode in bits 24-31, kind in bits 16-23, a 16-bit operand in bits 0-15)
// widened to 64 bits, and a second word that holds a 32-bit parameter or a
// host pointer.
struct Gfx {
    u64 w0;
    u64 w1;
};
static_assert(sizeof(Gfx) == 16, "display-list commands are 16 bytes");

// The 16-byte vertex of display lists. Flag bit 0 keeps the position in
// model space; s and t are in 1/32 texel, scaled by the texture command.
struct Vtx {
    s16 x, y, z;
    u16 flag;
    s16 s, t;
    u8 cn[4]; // red, green, blue, alpha, or normal x, y, z (s8) and alpha
};
static_assert(sizeof(Vtx) == 16, "display-list vertices are 16 bytes");
static_assert(offsetof(Vtx, flag) == 6 && offsetof(Vtx, s) == 8 && offsetof(Vtx, cn) == 12,
              "display-list vertex fields sit where the lists put them");

// Opcodes of the command table (every other opcode stops the walk).
#define G_NOOP 0x00
#define G_VTX 0x01
#define G_MODIFYVTX 0x02
#define G_CULLDL 0x03
#define G_BRANCH_Z 0x04
#define G_TRI1 0x05
#define G_TRI2 0x06
#define G_QUAD 0x07
#define G_LINE3D 0x08
#define G_TRIN 0x09
#define G_TRIN_INDEPEND 0x0A
#define G_QUADN 0x0D
#define G_SETTEXEDGEALPHA 0xCE
#define G_SETCOMBINE_NOTEV 0xCF
#define G_SETCOMBINE_TEV 0xD0
#define G_SETTILE_SELKOR 0xD2
#define G_SPECIAL_1 0xD5
#define G_TEXTURE 0xD7
#define G_POPMTX 0xD8
#define G_GEOMETRYMODE 0xD9
#define G_MTX 0xDA
#define G_MOVEWORD 0xDB
#define G_SETSEGMENT_MOVEWORD 0xDB
#define G_MOVEMEM 0xDC
#define G_LOAD_UCODE 0xDD
#define G_DL 0xDE
#define G_ENDDL 0xDF
#define G_SPNOOP 0xE0
#define G_RDPHALF_1 0xE1
#define G_SETOTHERMODE_L 0xE2
#define G_SETOTHERMODE_H 0xE3
#define G_TEXRECT 0xE4
#define G_RDPLOADSYNC 0xE6
#define G_RDPPIPESYNC 0xE7
#define G_RDPTILESYNC 0xE8
#define G_RDPFULLSYNC 0xE9
#define G_SETSCISSOR 0xED
#define G_SETPRIMDEPTH 0xEE
#define G_RDPSETOTHERMODE 0xEF
#define G_LOADTLUT 0xF0
#define G_SETTILESIZE 0xF2
#define G_LOADBLOCK 0xF3
#define G_LOADTILE 0xF4
#define G_SETTILE 0xF5
#define G_FILLRECT 0xF6
#define G_SETFILLCOLOR 0xF7
#define G_SETFOGCOLOR 0xF8
#define G_SETBLENDCOLOR 0xF9
#define G_SETPRIMCOLOR 0xFA
#define G_SETENVCOLOR 0xFB
#define G_SETCOMBINE 0xFC
#define G_SETTIMG 0xFD
#define G_SETZIMG 0xFE
#define G_SETCIMG 0xFF

// Kinds of the move-word command.
#define G_MW_NUMLIGHT 2
#define G_MW_CLIP 4
#define G_MW_SEGMENT 6
#define G_MW_FOG 8
#define G_MW_LIGHTCOL 10
#define G_MW_PERSPNORM 14

// Display-list stack depth, segment count, history length.
enum : u8 { DL_STACK_SIZE = 18, DL_SEGMENTS = 16, DL_HISTORY = 16 };

// One record of the microcode table: its type (1 polygons, 3 sprites) and
// the address of the microcode's text, which identifies it.
struct ucode_info_s {
    s32 type;
    const void* text;
};

// The emulator's flag bytes. This system gives them no storage: every byte
// reads 0 and writes are dropped, so only the all-zero behaviour exists.
class aflags_c {
public:
    u32 getMaxArray() const { return 0; }
    void set(u32, u8) {}
    u8 operator[](u32) const { return 0; }
};
extern aflags_c aflags;

// The leading part of the emulator: its print switches and printing.
class dlemu_print {
public:
    u8 print_flags;  // bit 0 lets the detail printing through
    u8 verbose;      // list-tracing bits, set by a NOOP of kind 5

    // Prints when the port runs verbose.
    void Printf0(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Prints when the port runs verbose and bit 0 of print_flags is set.
    void Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void Vprintf(const char* fmt, va_list args);
};

// The emulator: one global instance whose state lives for one walk.
// dlemu_init zeroes the whole object, so every member stays trivially
// zero-initialisable (fixed arrays, no virtual functions).
class dlemu : public dlemu_print {
public:
    // ---- The walk, list control and segments --------------------------------
    u32 error_count;                 // errors met in this walk; the walk returns it
    Gfx* gfx_p;                      // the command being executed
    u64 gfx_cmd[2];                  // copy of its two words
    u8 cmd_op;                       // its opcode
    void* next_dl;                   // resolved target of the last call/branch
    u32 end_dl;                      // 1 once the outermost list has ended
    s32 ucode_num;                   // records in the microcode table
    const ucode_info_s* ucode_table; // the microcode table
    u32 ucode_type;                  // type of the current microcode
    u64 segment_table[DL_SEGMENTS];  // host base of each segment, 0 when unset
    Gfx* dl_stack[DL_STACK_SIZE];    // return points of nested calls
    s8 dl_stack_depth;               // entries of dl_stack in use
    u64 rdp_half_1;                  // second word of the last RDPHALF_1
    Gfx* dl_history[DL_HISTORY];     // the last 16 commands fetched, a ring
    u8 dl_history_next;              // next slot of dl_history
    // ---- Start-up, conversion and diagnostics ------------------------------
    u32 seg_conv_count;              // segmented addresses converted in this walk
    u32 ucode_change_errors;         // microcode changes that found no record

    // The earlier console's texture format (0-7) and texel size (4, 8, 16,
    // 32 bits as 0-3) to the GX texture format; 0xFFFF for none.
    static const u16 fmtxtbl[8][4];

    void dl_G_NOOP();
    void dl_G_SPNOOP();
    void dl_G_MOVEWORD();
    void dl_G_LOAD_UCODE();
    void dl_G_DL();
    void dl_G_ENDDL();
    void dl_G_RDPHALF_1();
    void dl_G_SETZIMG();
    void dl_G_SETCIMG();
    void dl_G_CULLDL();
    void dl_G_BRANCH_Z();

    void dlemu_init();
    void dlemu_cleanup();
    void dlemu_taskstart(Gfx* list);
    u32 dlemu_taskstart_r(Gfx* list);
    void dlemu_set_ucode_info(s32 count, const ucode_info_s* info);
    void dlemu_set_first_ucode(const void* text);
    void dlemu_change_ucode(const void* text);

    // A display-list address as a host pointer: segmented addresses are
    // translated through segment_table, host pointers pass unchanged.
    void* seg2k0(u64 address);
    // An address as text for traces (static buffer).
    const char* segchk(u32 address);

    // Ends the current list: returns to the caller's list, or ends the walk.
    void end_list();

    // Debugging prints.
    void disp_matrix(const f32 m[4][4]);
    void print_geomflags(u32 geometry);
    void show_render(u32 othermode_low);
    void show_vtx(const void* vertices, s32 count, s32 first);
    void print_combine(const u64* command);
    void print_combine_tev(const u64* command);
    void printInfo();
    void panic(const char* message, const char* file, s32 line);
    static const char* combine_name(u32 code, u32 position);
    static const char* combine_alpha(u32 code, u32 position);
    static const char* combine_tev_color_name(u32 code);
    static const char* combine_tev_alpha_name(u32 code);

#include "dlemu_draw.inc"
#include "dlemu_texture.inc"
#include "dlemu_combine.inc"
};

// dlemu_init clears the object with a byte fill; a member with its own
// constructor or a virtual function would be broken by it.
static_assert(std::is_trivially_default_constructible<dlemu>::value && std::is_trivially_copyable<dlemu>::value,
              "the emulator must stay a plain record");

extern dlemu dlemu_class;

// The jump buffer of the walk's crash guard.
extern sigjmp_buf pc_dl_crash_jmpbuf;
// Unexpected-command messages printed over the whole run.
extern s32 unexpected_cmd_count;

// Entry points of the frame (each acts on dlemu_class).
void dlemu_init(void);
void dlemu_set_ucode_info(s32 count, const ucode_info_s* info);
void dlemu_set_first_ucode(const void* text);
void dlemu_taskstart(Gfx* root);
void dlemu_cleanup(void);
void dlemu_refresh(void);
void dlemu_set_aflags(u32 index, u8 value);
u8 dlemu_get_aflags(u32 index);

// The GX reset that start-up uses. The record may be null: then every field
// is taken as 0 (the render mode the start-up hands over is all zero).
void dlemu_init2(const GXRenderModeObj* mode);

// Address regions that may hold display lists and their data: the OS arena,
// the program image, the registered 8-byte-form lists and the frame's
// display-list block are always known. Anything else must be added here
// (test lists in host memory); at most 8 extra regions, 0 when full.
s32 dlemu_known_region_add(const void* base, u64 size);
// Forgets the extra region that starts at base; clear forgets all of them.
void dlemu_known_region_remove(const void* base);
void dlemu_known_region_clear(void);
// Whether an address lies in a known region; the segmented-address
// conversion asks this instead of the operating system.
bool seg2k0_is_committed(u64 address);

// A 16.16 fixed-point matrix of the lists (64 bytes) to a 3x4 float matrix
// (column vectors, translation in column 3).
void TarnMtx_to_SLRMtx(const void* tarn_mtx, f32 out[3][4]);
// Point transforms. p is a 4x4 projection of the given kind (nonzero:
// orthographic), m a 3x4 matrix.
void guMtxXFM1F_slr(const f32 m[3][4], f32 x, f32 y, f32 z, f32* ox, f32* oy, f32* oz);
void guMtxXFM1F_slr7(const f32 m[3][4], f32 x, f32 y, f32 z, f32* ox, f32* oy, f32* oz);
void guMtxXFM1F_slr2(const f32 p[4][4], u32 kind, f32 x, f32 y, f32 z, f32* ox, f32* oy, f32* oz);
void guMtxXFM1F_slr2w(const f32 p[4][4], u32 kind, f32 x, f32 y, f32 z, f32* ox, f32* oy, f32* oz,
                      f32* ow);
f32 guMtxXFM1F_slr3(const f32 p[4][4], u32 kind, f32 z);
void guMtxXFM1F_slr6w(const f32 p[4][4], u32 kind, f32 x, f32 y, f32 z, f32 w, f32* ox, f32* oy,
                      f32* oz, f32* ow);
void guMtxXFM1F_slr6w1(const f32 p[4][4], u32 kind, f32 x, f32 y, f32 z, f32 w, f32* ox, f32* oy,
                       f32* oz);
// Scales the first three elements of each row to unit length.
void guMtxNormalize(f32 m[3][4]);
// fmtxtbl lookup; 0 for "none" and for codes outside the table.
u16 cvtTarnToSlr(s32 format, s32 size);

// Number conversions (exact).
void OSInitFastCast(void);
void OSs16tof32(const s16* in, f32* out);
f32 __OSs16tof32(const s16* in);
f32 fastcast_float(const u8* in);
f32 fastcast_float(const u16* in);
f32 fastcast_float(const s8* in);
f32 fastcast_float(const s16* in);

