// The display-list walk: the command table, the stack of nested lists, the
// segment table, the list-control commands and the frame's entry points.
#include "dlemu.h"

#include "pc_crash_guard.h"
#include "pc_boot_fixup.h"
#include "pc_data_checks.h"
#include "pc_data_objects.h"
#include "pc_gx_screen.h"
#include "sdk/os.h"

#include <cstring>

dlemu dlemu_class;
sigjmp_buf pc_dl_crash_jmpbuf;
s32 unexpected_cmd_count = 0;

namespace {

typedef void (dlemu::*DLHandler)();

// Row of an opcode: (opcode + 50) as a byte; rows 0-49 hold 0xCE-0xFF,
// rows 50-63 hold 0x00-0x0D. Anything above 63 has no handler.
inline u8 dl_row(u8 op) { return static_cast<u8>(op + 50); }
enum : u8 { DL_ROWS = 64 };

const DLHandler dl_func_tbl[DL_ROWS] = {
    &dlemu::dl_G_SETTEXEDGEALPHA,  // 0xCE
    &dlemu::dl_G_SETCOMBINE_NOTEV, // 0xCF
    &dlemu::dl_G_SETCOMBINE_TEV,   // 0xD0
    &dlemu::dl_G_NOOP,             // 0xD1
    &dlemu::dl_G_SETTILE_SELKOR,   // 0xD2
    &dlemu::dl_G_NOOP,             // 0xD3
    &dlemu::dl_G_NOOP,             // 0xD4
    &dlemu::dl_G_SPECIAL_1,        // 0xD5
    &dlemu::dl_G_NOOP,             // 0xD6
    &dlemu::dl_G_TEXTURE,          // 0xD7
    &dlemu::dl_G_POPMTX,           // 0xD8
    &dlemu::dl_G_GEOMETRYMODE,     // 0xD9
    &dlemu::dl_G_MTX,              // 0xDA
    &dlemu::dl_G_MOVEWORD,         // 0xDB
    &dlemu::dl_G_MOVEMEM,          // 0xDC
    &dlemu::dl_G_LOAD_UCODE,       // 0xDD
    &dlemu::dl_G_DL,               // 0xDE
    &dlemu::dl_G_ENDDL,            // 0xDF
    &dlemu::dl_G_SPNOOP,           // 0xE0
    &dlemu::dl_G_RDPHALF_1,        // 0xE1
    &dlemu::dl_G_SETOTHERMODE_L,   // 0xE2
    &dlemu::dl_G_SETOTHERMODE_H,   // 0xE3
    &dlemu::dl_G_TEXRECT,          // 0xE4
    &dlemu::dl_G_NOOP,             // 0xE5
    &dlemu::dl_G_RDPLOADSYNC,      // 0xE6
    &dlemu::dl_G_RDPPIPESYNC,      // 0xE7
    &dlemu::dl_G_RDPTILESYNC,      // 0xE8
    &dlemu::dl_G_RDPFULLSYNC,      // 0xE9
    &dlemu::dl_G_NOOP,             // 0xEA
    &dlemu::dl_G_NOOP,             // 0xEB
    &dlemu::dl_G_NOOP,             // 0xEC
    &dlemu::dl_G_SETSCISSOR,       // 0xED
    &dlemu::dl_G_SETPRIMDEPTH,     // 0xEE
    &dlemu::dl_G_RDPSETOTHERMODE,  // 0xEF
    &dlemu::dl_G_LOADTLUT,         // 0xF0
    &dlemu::dl_G_NOOP,             // 0xF1
    &dlemu::dl_G_SETTILESIZE,      // 0xF2
    &dlemu::dl_G_LOADBLOCK,        // 0xF3
    &dlemu::dl_G_LOADTILE,         // 0xF4
    &dlemu::dl_G_SETTILE,          // 0xF5
    &dlemu::dl_G_FILLRECT,         // 0xF6
    &dlemu::dl_G_SETFILLCOLOR,     // 0xF7
    &dlemu::dl_G_SETFOGCOLOR,      // 0xF8
    &dlemu::dl_G_SETBLENDCOLOR,    // 0xF9
    &dlemu::dl_G_SETPRIMCOLOR,     // 0xFA
    &dlemu::dl_G_SETENVCOLOR,      // 0xFB
    &dlemu::dl_G_SETCOMBINE,       // 0xFC
    &dlemu::dl_G_SETTIMG,          // 0xFD
    &dlemu::dl_G_SETZIMG,          // 0xFE
    &dlemu::dl_G_SETCIMG,          // 0xFF
    &dlemu::dl_G_NOOP,             // 0x00
    &dlemu::dl_G_VTX,              // 0x01
    &dlemu::dl_G_MODIFYVTX,        // 0x02
    &dlemu::dl_G_CULLDL,           // 0x03
    &dlemu::dl_G_BRANCH_Z,         // 0x04
    &dlemu::dl_G_TRI1,             // 0x05
    &dlemu::dl_G_TRI2,             // 0x06
    &dlemu::dl_G_QUAD,             // 0x07
    &dlemu::dl_G_LINE3D,           // 0x08
    &dlemu::dl_G_TRIN,             // 0x09
    &dlemu::dl_G_TRIN_INDEPEND,    // 0x0A
    &dlemu::dl_G_NOOP,             // 0x0B
    &dlemu::dl_G_NOOP,             // 0x0C
    &dlemu::dl_G_QUADN,            // 0x0D
};

inline u8 cmd_kind(u64 w0) { return static_cast<u8>(w0 >> 16); }
inline u32 cmd_operand(u64 w0) { return static_cast<u32>(w0 & 0xFFFF); }

// A record seen as the target of a jump: the walk adds one record after
// every handler, so a handler that continues at p leaves the record before p.
inline Gfx* before(void* p) { return static_cast<Gfx*>(p) - 1; }

constexpr u32 kMaxWalkCommands = 1u << 22;

}  // namespace

// ---- The walk ---------------------------------------------------------------

void dlemu::dlemu_taskstart(Gfx* list) {
    PPCSync();
    dlemu_taskstart_r(list);
}

u32 dlemu::dlemu_taskstart_r(Gfx* list) {
    pc_crash_protection_init();
    gfx_p = list;
    OSInitFastCast();
    end_dl = 0;

    // A walk started inside another guarded place gives that guard back
    // when it ends.
    sigjmp_buf* const outer = pc_active_jmpbuf;
    // Set while a record is fetched: a fault there is the list itself being
    // unreadable, not one of its commands.
    static volatile sig_atomic_t fetching;
    fetching = 0;
    // Lists that branch in a circle never end: one walk runs at most this
    // many commands, far more than any frame's lists hold.
    static volatile u32 walked;
    walked = 0;

    if (sigsetjmp(pc_dl_crash_jmpbuf, 1) != 0) {
        if (dl_stack_depth > 0) {
            // Abandon the rest of the nested list; the caller's list goes on
            // after its call.
            dl_stack_depth--;
            gfx_p = dl_stack[dl_stack_depth];
        } else if (fetching) {
            // The root list cannot be read: stepping on record by record
            // would only fault again.
            end_dl = 1;
        } else {
            gfx_p++;
        }
        fetching = 0;
    }
    pc_crash_set_jmpbuf(&pc_dl_crash_jmpbuf);

    while (end_dl == 0) {
        if (walked >= kMaxWalkCommands) {
            error_count++;
            Printf0("[PC] display list walk stopped after %u commands\n", static_cast<unsigned>(kMaxWalkCommands));
            break;
        }
        walked = walked + 1;
        // Lists are outside data: a record need not be aligned.
        fetching = 1;
        std::memcpy(gfx_cmd, gfx_p, sizeof(gfx_cmd));
        fetching = 0;
        cmd_op = static_cast<u8>(gfx_cmd[0] >> 24);

        dl_history[dl_history_next] = gfx_p;
        dl_history_next = static_cast<u8>((dl_history_next + 1) % DL_HISTORY);

        next_dl = nullptr;

        const u8 row = dl_row(cmd_op);
        if (row >= DL_ROWS) {
            if (unexpected_cmd_count <= 4) {
                Printf0("予期しないコマンドがありました。中断します。(cmd=%02x)\n", cmd_op);
                unexpected_cmd_count++;
                if (unexpected_cmd_count == 5) Printf0("[PC] (suppressing further unexpected command messages)\n");
            }
            break;
        }
        (this->*dl_func_tbl[row])();
        gfx_p++;
    }

    pc_crash_set_jmpbuf(outer);
    return error_count;
}

// ---- List control -------------------------------------------------------------

void dlemu::end_list() {
    if (dl_stack_depth > 0) {
        dl_stack_depth--;
        gfx_p = dl_stack[dl_stack_depth] - 1;
    } else {
        end_dl = 1;
    }
}

namespace {

// A list inside the game's registered data objects is what the disc gave
// (or may give) it: it is walked only when it fits its room, by the rule the
// game's users check it by (pc_data_list_fits); one that does not is named
// once and not walked. A list outside them is the program's own.
bool may_walk(const void* list) {
    PCDataObject obj;
    if (!pc_data_object_find(list, sizeof(Gfx), &obj) || pc_raw_dl_host(list) != list) return true;
    if (pc_data_list_fits(list)) return true;
    const u32 at = static_cast<u32>(static_cast<const u8*>(list) - obj.addr);
    if (obj.name == nullptr) pc_data_refuse(list, sizeof(Gfx), "the display list at %p", list);
    else if (at == 0) pc_data_refuse(list, sizeof(Gfx), "display list %s", obj.name);
    else pc_data_refuse(list, sizeof(Gfx), "display list %s+%u", obj.name, at);
    return false;
}

}  // namespace

void dlemu::dl_G_DL() {
    const u8 kind = cmd_kind(gfx_cmd[0]);
    next_dl = seg2k0(gfx_cmd[1]);
    if (next_dl == nullptr) return;

    if (kind != 2) {
        if (!may_walk(next_dl)) {
            // A call is left out; a branch leaves nothing of its list to walk.
            if (kind == 1) end_list();
            return;
        }
        next_dl = pc_raw_dl_host(next_dl);
        // A target whose first command has no handler is not a list.
        u64 first_word;
        std::memcpy(&first_word, next_dl, sizeof(first_word));
        const u8 op = static_cast<u8>(first_word >> 24);
        if (dl_row(op) >= DL_ROWS) return;
    }

    switch (kind) {
    case 0:
        if (dl_stack_depth < DL_STACK_SIZE) {
            dl_stack[dl_stack_depth] = gfx_p + 1;
            dl_stack_depth++;
        } else {
            // No return point can be kept: the call is refused and the
            // calling list ends there (a list that calls itself ends here).
            error_count++;
            Printf0("*** DL stack overflow ***\n");
            end_list();
            break;
        }
        gfx_p = before(next_dl);
        break;
    case 1:
        gfx_p = before(next_dl);
        break;
    default:
        GXCallDisplayList(next_dl, cmd_operand(gfx_cmd[0]));
        break;
    }
}

void dlemu::dl_G_ENDDL() { end_list(); }

void dlemu::dl_G_BRANCH_Z() {
    // The depth test is not made: the branch is always taken.
    next_dl = seg2k0(rdp_half_1);
    // A branch to nowhere would walk from address -16; it is dropped.
    if (next_dl == nullptr) return;
    if (!may_walk(next_dl)) {
        end_list();
        return;
    }
    gfx_p = before(next_dl);
    Printf0("gsSPBranchLessZrawはまだインプリメントされていません\n");
}

void dlemu::dl_G_RDPHALF_1() { rdp_half_1 = gfx_cmd[1]; }

void dlemu::dl_G_CULLDL() {
    const u32 first = cmd_operand(gfx_cmd[0]) / 2;
    const u32 last = static_cast<u32>(gfx_cmd[1] & 0xFFFF) / 2;
    u32 mask = 0x3F00;
    for (u32 i = first; i <= last; i++) {
        // Indices come from the list; those past the buffer take no part.
        dl_vertex* v = vertex_at(i);
        if (v == nullptr) break;
        v->flag = static_cast<u16>(v->flag & ~0x3F00u);
        f32 x = v->x, y = v->y, z = v->z;
        if (v->flag & 1) {
            guMtxXFM1F_slr(cur_position_mtx(), v->x, v->y, v->z, &x, &y, &z);
        }
        // Each bit is one side of a plane of the view volume, tested in clip
        // space against w rather than after the divide: a point behind the
        // eye (w < 0) would come out of the divide mirrored through the
        // centre of the screen, on the side it is not. A box reaching from
        // above the top of the view to below and behind the eye then shares
        // "above the top" in all its corners and drops a floor in plain view.
        // Against w, such a point lies below the bottom and nearer than the
        // near plane, as it does in the view.
        f32 cx, cy, cz, cw;
        guMtxXFM1F_slr2w(projection, proj_type, x, y, z, &cx, &cy, &cz, &cw);
        u16 clip = 0;
        if (cx < -cw) clip |= 0x100;
        if (cx > cw) clip |= 0x200;
        if (cy < -cw) clip |= 0x400;
        if (cy > cw) clip |= 0x800;
        if (cz > 0.0f) clip |= 0x1000;  // beyond the far plane
        if (cz < -cw) clip |= 0x2000;   // nearer than the near plane, or behind the eye
        v->flag = static_cast<u16>(v->flag | clip);
        mask &= v->flag;
    }
    if (mask != 0) end_list();
}

void dlemu::dl_G_NOOP() {
    const u8 kind = cmd_kind(gfx_cmd[0]);
    if (kind == 0) {
        const u64 marker = gfx_cmd[1];
        if (marker == 0xAC5701) {
            g_pc_widescreen_stretch = 1;
        } else if (marker == 0xAC5700) {
            g_pc_widescreen_stretch = 2;
        } else if (marker >= 0xAC5710 && marker <= 0xAC5714) {
            pc_gx_set_ui_place(static_cast<s32>(marker - 0xAC5710));
        }
    } else if (kind == 5) {
        verbose = static_cast<u8>(gfx_cmd[0]);
    }
}

void dlemu::dl_G_SPNOOP() {}

void dlemu::dl_G_MOVEWORD() {
    const u32 offset = cmd_operand(gfx_cmd[0]);
    const u64 value = gfx_cmd[1];
    switch (cmd_kind(gfx_cmd[0])) {
    case G_MW_NUMLIGHT:
        // The value is a 32-bit word; the high half of the record carries nothing.
        set_light_count(static_cast<u32>(value) / 24);
        break;
    case G_MW_CLIP:
        gfx_p += 3;
        break;
    case G_MW_SEGMENT:
        // The table has 16 segments; other indices come from bad data and
        // are dropped rather than written past it.
        if (offset / 4 < DL_SEGMENTS) segment_table[offset / 4] = value;
        break;
    case G_MW_FOG:
        set_fog_factors(static_cast<s16>(value >> 16), static_cast<s16>(value));
        break;
    case G_MW_LIGHTCOL: {
        gfx_p += 1;
        // The colour word is 0xRRGGBB00.
        const u32 c = static_cast<u32>(value);
        set_light_color((offset & 0xF0) / 32, static_cast<u8>(c >> 24), static_cast<u8>(c >> 16),
                        static_cast<u8>(c >> 8));
        break;
    }
    case G_MW_PERSPNORM:
        break;
    default:
        Printf0("未知の命令に出くわした\n");
        break;
    }
}

void dlemu::dl_G_LOAD_UCODE() { dlemu_change_ucode(seg2k0(gfx_cmd[1])); }

void dlemu::dl_G_SETZIMG() {}
void dlemu::dl_G_SETCIMG() {}

// ---- Entry points ---------------------------------------------------------------

void dlemu::dlemu_set_ucode_info(s32 count, const ucode_info_s* info) {
    ucode_num = count;
    ucode_table = info;
}

void dlemu::dlemu_set_first_ucode(const void* text) { dlemu_change_ucode(text); }

void dlemu_init(void) { dlemu_class.dlemu_init(); }
void dlemu_cleanup(void) { dlemu_class.dlemu_cleanup(); }
void dlemu_taskstart(Gfx* root) { dlemu_class.dlemu_taskstart(root); }
void dlemu_set_ucode_info(s32 count, const ucode_info_s* info) { dlemu_class.dlemu_set_ucode_info(count, info); }
void dlemu_set_first_ucode(const void* text) { dlemu_class.dlemu_set_first_ucode(text); }

void dlemu_set_aflags(u32 index, u8 value) {
    if (index >= 1 && index < aflags.getMaxArray()) aflags.set(index, value);
}

u8 dlemu_get_aflags(u32 index) {
    if (index >= 1 && index < aflags.getMaxArray()) return aflags[index];
    return 0;
}
