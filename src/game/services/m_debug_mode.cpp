// Debug mode: the register editor that controller 2 drives while the debug
// level is on, the small debug functions chosen by HREG 80, the status
// displays, the controller bars and safety frame, and the debug markers.
#include "m_debug.h"

#include "Kervane/ZCWrap.h"
#include "Kervane/kervwrap.h"
#include "frame/boot.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/game_entry.h"
#include "gfxprint.h"
#include "frame/graph.h"
#include "libcq/csleep.h"
#include "libvinery/dlemu/dlemu.h"
#include "sdk/dvd.h"
#include "sdk/os.h"
#include "sdk/vi.h"

#include <cstring>

// The record exists from the start, so that code reading a register before
// the game entry made it reads 0.
static Debug_mode debug_mode_record;
// Points at static storage, so there is nothing to allocate or free; new_Debug_mode clears the
// record in place.
Debug_mode* debug_mode = &debug_mode_record;

// Debug_mode_input flips these status switches and status_output reads them; 0 hides a display.
s32 bg_draw_status = 0;
s32 quest_draw_status = 0;
// Two independent bits: A flips bit 0 (mEv_debug_print4f) and D-pad left flips bit 1
// (mEv_sp_debug_print4f), so 3 shows both.
s32 event_status = 0;
s32 draw_status = 0;
s32 shop_draw_status = 0;
s32 brevik_malloc_status = 0;
s32 ruvex_status = 0;
s32 npc_draw_status = 0;
// Cycles 0, 1, 2: nothing, the assessment group of displays, or the NPC relations.
s32 field_assessment_status = 0;
s32 fuusen_DEBUG_mode_flag = 0;
// Bit 0 enables Debug_Print_output and bit 1 enables Debug_Print2_output.
s32 debug_print_flg = 0;
s32 debug_print2_count = 0;

// Indexed by group, in step with long_reg_name_data and key_data, so a new group needs an entry at
// the same place in all three. The last nine groups share '*', and only the long name tells them
// apart.
const char reg_name_data[DEBUG_REG_GROUP_NUM] = {' ', 'S', 'O', 'P', 'Q', 'M', 'Y', 'D', 'U', 'I', 'Z', 'C', 'N',
                                                 'K', 'X', 'c', 's', 'i', 'W', 'A', 'V', 'H', 'G', 'm', 'n', 'B',
                                                 'd', 'k', 'b', '*', '*', '*', '*', '*', '*', '*', '*', '*'};
const char* const long_reg_name_data[DEBUG_REG_GROUP_NUM] = {
    "REG",  "SREG", "OREG", "PREG", "QREG", "MREG", "SBREG", "DREG",      "UREG",  "IREG",   "ZREG",   "CRV",    "NS1",
    "SND",  "XREG", "CRV2", "DEMOREG", "TREG", "WREG", "AREG", "VREG", "HREG",  "GREG",   "mREG",   "nREG",   "BREG",
    "DORO", "kREG", "BAK",  "PLAYERREG", "NMREG", "OSUREG", "GENREG", "LOFREG", "CAMREG", "RUDREG", "MEPREG", "PL2REG"};

// Button bits in the layout of the N64 controller. pad_disp uses the same bit numbers as positions
// in its bar.
#define B_A 0x8000
#define B_B 0x4000
#define B_Z 0x2000
#define B_S 0x1000
#define B_DU 0x0800
#define B_DD 0x0400
#define B_DL 0x0200
#define B_DR 0x0100
#define B_Y 0x0080
#define B_L 0x0020
#define B_R 0x0010
#define B_CU 0x0008
#define B_CD 0x0004
#define B_CL 0x0002
#define B_CR 0x0001
#define B_DPAD (B_DU | B_DD | B_DL | B_DR)

// The first button must be held and the second newly pressed. Entry 21, shown as H(HREG), opens
// with R held and Start pressed. The first match in table order wins: with L and R both held, A
// selects entry 3 (L, A) and not entry 13 (R, A).
const Debug_key key_data[DEBUG_REG_GROUP_NUM] = {
    {B_L, B_CU}, {B_L, B_CL}, {B_L, B_CD}, {B_L, B_A},  {B_R, B_CD}, {B_L, B_CR}, {B_L, B_R},  {B_L, B_DL},
    {B_L, B_DR}, {B_L, B_DU}, {B_L, B_B},  {B_L, B_Z},  {B_L, B_DD}, {B_R, B_A},  {B_R, B_B},  {B_R, B_Z},
    {B_R, B_L},  {B_R, B_CU}, {B_R, B_CR}, {B_R, B_DL}, {B_R, B_CL}, {B_R, B_S},  {B_L, B_S},  {B_R, B_DR},
    {B_R, B_DU}, {B_S, B_R},  {B_S, B_A},  {B_S, B_Y},  {B_S, B_CR}, {B_S, B_CL}, {B_S, B_CD}, {B_S, B_L},
    {B_S, B_Z},  {B_S, B_CU}, {B_S, B_DU}, {B_S, B_DR}, {B_S, B_DL}, {B_S, B_DD},
};

// Zeroes every register along with the group, page and cursor. Page 0 is the status display, so
// the editor starts closed.
void new_Debug_mode(void) { std::memset(debug_mode, 0, sizeof(*debug_mode)); }

// ---------------------------------------------------------------- console

static f32 console_scroll_y = 0.0f;
// Both scroll values carry the fraction of a line or column that has not been applied yet, from
// one call to the next.
static f32 console_scroll_x = 0.0f;

// Returns 1 while the console is visible, which makes Debug_mode_input drop the rest of its work
// for that call. Returns 0 when there is no console or it is hidden, including on the press that
// hides it.
s32 Debug_console(Pad_input* pad) {
    void* console = ZC_ZFWSystem_getSystemConsole();
    if (console == nullptr) return 0;
    const u16 held = pad->now.button;
    const u16 trig = pad->pressed.button;
    // Z must be the only button down, so combinations such as L and Z do not toggle the console.
    if ((trig & B_Z) && held == B_Z) ZC_ZUTConsole_setVisible(console, !ZC_ZUTConsole_isVisible(console));
    if (!ZC_ZUTConsole_isVisible(console)) return 0;
    if (trig & B_B) ZC_ZUTConsole_clear(console);
    if (held & B_L) {
        // A stick value of 60 moves one line per call. At 30, the first call leaves -0.5 and
        // scrolls nothing; the second reaches -1.0, scrolls -1 line and leaves 0.
        console_scroll_y -= static_cast<f32>(pad->now.stick_y) / 60.0f;
        console_scroll_x -= static_cast<f32>(pad->now.stick_x) / 60.0f;
        const s32 lines = static_cast<s32>(console_scroll_y);
        if (lines != 0) {
            ZC_ZUTConsole_scroll(console, lines);
            // Take off just the whole lines. Resetting to 0 would lose the fraction, and a
            // slightly tilted stick would scroll unevenly.
            console_scroll_y -= static_cast<f32>(lines);
        }
        const s32 columns = static_cast<s32>(console_scroll_x);
        if (columns != 0) {
            ZC_ZUTConsole_setPosition(console, ZC_ZUTConsole_getPositionX(console) + columns, 42);
            console_scroll_x -= static_cast<f32>(columns);
        }
        ZW_ZUTReport(30, 440, 1, "SCROLL：%3d %3d Output=%1x", ZC_ZUTConsole_getLineOffset(console),
                     ZC_ZUTConsole_getPositionX(console), ZC_ZUTConsole_getOutput(console));
    }
    if (trig & B_R) {
        ZC_ZUTConsole_dumpToTerminal(console, 0xFFFFFFFFu);
        ZC_ZUTConsole_setOutput(console, 3);
    }
    return 1;
}

// ---------------------------------------------------------------- functions

// True once when HREG 80 becomes n; it then clears the parameters.
static bool hreg_init_check(s32 n) {
    // HREG 55 remembers the last function that was set up. Functions without a setup step leave it
    // alone, so going from 25 to 5 and back to 25 does not set up 25 again.
    if (HREG(55) == n) return false;
    HREG(55) = static_cast<s16>(n);
    for (s32 i = 81; i <= 95; i++) HREG(i) = 0;
    return true;
}

// The register whose 14 low bits a bit editor shows in HREG 81-94.
static s16* bitset_target(s32 f) {
    if (f == 116) return &HREG(16);
    if (f == 117) return &HREG(17);
    // Functions 139 to 147 edit HREG 39 to 47. For example, 147 with HREG 81 set to 1 turns on bit
    // 0 of HREG 47, which shows the controller bars.
    if (f >= 139 && f <= 147) return &HREG(f - 100);
    if (f == 10) return &HREG(46);
    return nullptr;
}

// The first call for a function unpacks the target into HREG 81-94, one bit each; later calls pack
// them back. The early return matters, because packing before the unpacked values could be edited
// would be pointless work on the same bits.
static void debug_tolvane_bitset(s32 f, s16* target) {
    if (hreg_init_check(f)) {
        for (s32 k = 0; k < 14; k++) HREG(81 + k) = static_cast<s16>((*target >> k) & 1);
        return;
    }
    // Bits 14 and 15 have no editing register and are kept as they were. Any nonzero value counts
    // as a set bit: with 81 and 84 nonzero and the others 0, the low bits become 1 + 8 = 9.
    s32 value = *target & ~0x3FFF;
    for (s32 k = 0; k < 14; k++) {
        if (HREG(81 + k) != 0) value |= 1 << k;
    }
    *target = static_cast<s16>(value);
}

// Console main memory 0x80000000 + offset, as the emulated arena's byte;
// null outside the arena.
static u8* console_byte(s32 megabytes) {
    if (megabytes < 0 || pc_arena_base == nullptr) return nullptr;
    // The register counts in steps of 0x100000 bytes, so 2 gives offset 0x200000. The value is
    // widened before the shift because a large register value would not fit in 32 bits.
    const u64 offset = static_cast<u64>(megabytes) << 20;
    if (offset >= static_cast<u64>(pc_arena_end - pc_arena_base)) return nullptr;
    return pc_arena_base + offset;
}

// Appends one command to the opaque background list, pointing segment 8 at the address. Without a
// current game, a graph or room for the command it does nothing.
static void debug_bind_segment8(u8* address) {
    if (gamePT == nullptr || gamePT->graph == nullptr) return;
    THA_GA* ga = graph_buffer(gamePT->graph, GRAPH_BUF_BG_OPAQUE);
    if (THA_GA_getFreeBytes(ga) < static_cast<s32>(sizeof(Gfx))) return;
    Gfx* g = THA_GA_getHeadPtr(ga);
    g->w0 = 0xDB060000u | (8u * 4u);
    g->w1 = reinterpret_cast<uintptr_t>(address);
    // The head moves past the command only after both words are written; otherwise the next writer
    // would overwrite it.
    THA_GA_setHeadPtr(ga, g + 1);
}

// Runs the function chosen by HREG 80, with HREG 81-95 as its parameters and results. It is called
// once per Debug_mode_input that the console does not take, so a function repeats until its own
// parameters stop it.
void debug_tolvane_move(void) {
    const s32 f = HREG(80);
    // The bit editor function numbers have no case below, so the switch does nothing more for
    // them.
    if (s16* target = bitset_target(f)) debug_tolvane_bitset(f, target);

    switch (f) {
    case 1:
        // Setup has just cleared HREG 81 to 0, and -1 differs from it, so the first pass takes the
        // loading branch.
        if (hreg_init_check(1)) HREG(95) = -1;
        // HREG 95 holds the index whose flags are on show. While it matches HREG 81, the twelve
        // values are written back. When 81 changes, the new flags are loaded first, so the old
        // window's values are not written over them.
        if (HREG(81) == HREG(95)) {
            for (s32 k = 0; k < 12; k++) dlemu_set_aflags(static_cast<u32>(HREG(81) + k), static_cast<u8>(HREG(82 + k)));
        } else {
            HREG(95) = HREG(81);
            for (s32 k = 0; k < 12; k++) HREG(82 + k) = dlemu_get_aflags(static_cast<u32>(HREG(81) + k));
        }
        [[fallthrough]];
    case 2:
        // A negative HREG 81 is a one-time trigger. Resetting it to 0 at once also stops the cases
        // it falls into: with function 2 and -1, the thread check runs, and functions 3, 4 and 5
        // then see 0.
        if (HREG(81) < 0) {
            HREG(81) = 0;
            HREG(82) = static_cast<s16>(OSCheckActiveThreads());
        }
        [[fallthrough]];
    case 3:
        if (HREG(81) < 0) {
            HREG(81) = 0;
            if (HREG(82) == 1) {
                void* root = ZC_ZFWSystem_getRootHeap();
                OSReport("*** RootHeapDump ***\n");
                if (root != nullptr) {
                    ZC_ZKRHeap_dump(root);
                    OSReport("RootHeapFree=%08x\n", ZC_ZKRHeap_getFreeSize(root));
                }
            }
        }
        [[fallthrough]];
    case 4:
        if (HREG(81) < 0) {
            HREG(81) = 0;
            switch (HREG(82)) {
            case 1: ZW_SetProgressiveMode(0); break;
            case 2: ZW_SetProgressiveMode(1); break;
            case 3: ZW_SetLowResoMode(0); break;
            case 4: ZW_SetLowResoMode(1); break;
            default: break;
            }
        }
        [[fallthrough]];
    case 5:
        // Any nonzero value runs the checks, but just a negative one is reset. So -1 checks once
        // and 1 checks again on every call. A heap that is not initialised is skipped and its
        // result register left unchanged.
        if (HREG(81) != 0) {
            if (brevik_MallocIsInitalized()) HREG(82) = static_cast<s16>(brevik_CheckArena());
            if (MallocIsInitalized()) HREG(83) = static_cast<s16>(CheckArena());
            if (HREG(81) < 0) HREG(81) = 0;
        }
        break;
    case 6:
        if (hreg_init_check(6)) {
            HREG(81) = 1;
            HREG(82) = 1;
        }
        break;
    case 8:
        if (HREG(81) < 0) HREG(81) = 0;
        break;
    case 11:
        // HREG 81 is not reset, so this delay is paid on every call until it is set back to 0 or
        // below.
        if (HREG(81) > 0) usleep(static_cast<u32>(HREG(81)));
        break;
    case 15:
        // 1 sets bit 3 of HREG 47 and 2 clears it; other values leave it alone, so the choice
        // outlasts the function.
        if (HREG(81) == 1) HREG(47) |= 8;
        if (HREG(81) == 2) HREG(47) &= ~8;
        break;
    case 20:
        __osMalloc_FreeBlockTest_Enable = HREG(82);
        break;
    case 25:
        if (hreg_init_check(25)) {
            HREG(83) = static_cast<s16>(ScreenHeight);
            HREG(85) = static_cast<s16>(ScreenWidth);
        }
        // 1 and 2 write their presets on every call, so HREG 82-85 can be edited by hand only
        // while HREG 81 holds another value. The limits below then apply to both presets and hand
        // edits.
        if (HREG(81) == 1) {
            HREG(82) = 0, HREG(83) = 240, HREG(84) = 0, HREG(85) = 320;
        } else if (HREG(81) == 2) {
            HREG(82) = 0, HREG(83) = static_cast<s16>(ScreenHeight), HREG(84) = 0, HREG(85) = static_cast<s16>(ScreenWidth);
        }
        if (HREG(82) < 0) HREG(82) = 0;
        if (HREG(84) < 0) HREG(84) = 0;
        if (HREG(83) > ScreenHeight) HREG(83) = static_cast<s16>(ScreenHeight);
        if (HREG(85) > ScreenWidth) HREG(85) = static_cast<s16>(ScreenWidth);
        break;
    case 34:
    case 35:
    case 38:
        hreg_init_check(f);
        break;
    case 39:
        // Packs two registers into one, high part first: 82 = 1 and 83 = 2 give 258. The remainder
        // keeps its sign, so 83 = -1 gives 255.
        if (HREG(81) == 1) HREG(48) = static_cast<s16>(HREG(82) * 256 + HREG(83) % 256);
        if (HREG(81) == 2) HREG(48) = 0;
        if (HREG(81) == 3) HREG(49) = static_cast<s16>(HREG(83) * 256 + HREG(84) % 256);
        break;
    case 41:
        if (hreg_init_check(41)) {
            // Starts from the current state of the safety frame bit in HREG 39, so choosing the
            // function does not by itself change whether the frame shows. The corners are the ones
            // debug_tolvane_draw uses by default.
            HREG(81) = static_cast<s16>((HREG(39) >> 1) & 1);
            HREG(82) = 31, HREG(83) = 22, HREG(84) = 289, HREG(85) = 218;
        }
        break;
    case 42:
        // A nonzero HREG 81 works as a reset button: it restores the four values and returns to 0.
        // debug_tolvane_draw passes them on to VIConfigurePan.
        if (hreg_init_check(42) || HREG(81) != 0) {
            HREG(81) = 0, HREG(82) = 30, HREG(83) = 6, HREG(84) = 580, HREG(85) = 464;
        }
        break;
    case 600:
    case 666:
    case 667:
        if (HREG(81) < 0) HREG(81) = 0;
        // 1 copies the byte to HREG 83 and 2 copies HREG 83 to the byte, again on each call while
        // the value stays. HREG 82 chooses the megabyte, and one outside the arena is ignored.
        if (f == 666 && (HREG(81) == 1 || HREG(81) == 2)) {
            if (u8* byte = console_byte(HREG(82))) {
                if (HREG(81) == 1) {
                    HREG(83) = *byte;
                } else {
                    *byte = static_cast<u8>(HREG(83));
                }
            }
        } else if (f == 667 && HREG(81) != 0) {
            if (u8* byte = console_byte(HREG(82))) debug_bind_segment8(byte);
        }
        break;
    default:
        break;
    }

    // Zero means leave everything as it is, not restore it. After 2 hides the debug print, going
    // back to 0 keeps it hidden; a nonzero value without that bit, such as 8, shows it again.
    if (SREG(21) != 0) {
        if (SREG(21) & 1) {
            OSReportDisable();
        } else if (OSGetConsoleType() & 0x10000000u) {
            OSReportEnable();
        }
        ZC_ZUTDbPrint_setVisible(ZC_ZUTDbPrint_getManager(), (SREG(21) & 2) ? 0 : 1);
        void* bars = ZC_ZUTProcBar_getManager();
        // This bit can only hide the bars; clearing it does not show them again.
        if (SREG(21) & 4) {
            ZC_ZUTProcBar_setVisible(bars, 0);
            ZC_ZUTProcBar_setVisibleHeapBar(bars, 0);
        }
    }
}

// ---------------------------------------------------------------- input

static void edit_register(u16 held, s32 dpad) {
    // Needs a page of at least 1, since page 0 would index before the group's first register.
    // Debug_mode_input checks this before calling.
    s16* reg = &debug_mode->r[debug_mode->group * DEBUG_REG_GROUP_SIZE +
                              (debug_mode->page - 1) * DEBUG_REG_PAGE_SIZE + debug_mode->cursor];
    s32 step = 1;
    if (held & B_CU) {
        step = 4096;
    } else if (held & B_CD) {
        // A and B together must be tested before either alone, or the step of 1000 could not be
        // reached. C-up and C-down take priority over both.
        step = 256;
    } else if ((held & (B_A | B_B)) == (B_A | B_B)) {
        step = 1000;
    } else if (held & B_A) {
        step = 100;
    } else if (held & B_B) {
        step = 10;
    }
    if (dpad & B_DR) *reg = static_cast<s16>(*reg + step);
    if (dpad & B_DL) *reg = static_cast<s16>(*reg - step);
    if (dpad & B_DU) debug_mode->cursor = static_cast<u8>((debug_mode->cursor + DEBUG_REG_PAGE_SIZE - 1) % DEBUG_REG_PAGE_SIZE);
    if (dpad & B_DD) debug_mode->cursor = static_cast<u8>((debug_mode->cursor + 1) % DEBUG_REG_PAGE_SIZE);
}

// Order matters here: the console may take the pad first, then registers are edited, then
// debug_tolvane_move acts on the new values in the same call, and last come the status switches.
void Debug_mode_input(Pad_input* pad) {
    if (ruvex_status == 0 && Debug_console(pad)) return;
    const u16 held = pad->now.button;
    const u16 trig = pad->pressed.button;

    if ((held & (B_L | B_R)) == (B_L | B_R)) {
        const DVDDiskID* id = DVDGetCurrentDiskID();
        if (id != nullptr) {
            ZW_ZUTReport(50, 50, 1, "%.4s %.2s 0x%02x(%d)", id->gameName, id->company, id->gameVersion, id->gameVersion);
        }
        if (boot_copyDate != nullptr) ZW_ZUTReport(320, 50, 1, "%.19s", static_cast<const char*>(boot_copyDate));
        const u32 flags = osAppNMIBuffer[NMI_FLAGS_WORD];
        ZW_ZUTReport(50, 60, 1, "Z=%d Z2=%d ANB=%08x", zurumode_flag >= 1, zurumode_flag >= 2, flags);
        if (held & B_Z) {
            // Prints the highest bit first, 12 pixels apart: bit 31 at x = 50 and bit 0 at x =
            // 422.
            for (s32 k = 0; k < 32; k++) ZW_ZUTReport(50 + 12 * k, 70, 1, "%1x", (flags >> (31 - k)) & 1);
        }
    }

    // While zurumode_flag is above 1, holding L, R or Start reserves the pad for choosing a group,
    // so the D-pad does not also edit a register.
    if (zurumode_flag > 1 && (held & (B_L | B_R | B_S))) {
        for (s32 i = 0; i < DEBUG_REG_GROUP_NUM; i++) {
            if ((held & key_data[i].held) == key_data[i].held && (trig & key_data[i].pressed)) {
                if (debug_mode->group == i) {
                    // Pressing the same combination again steps through the pages and then returns
                    // to 0, which closes the editor.
                    debug_mode->page = static_cast<u8>((debug_mode->page + 1) % (DEBUG_REG_PAGE_NUM + 1));
                } else {
                    debug_mode->group = static_cast<u8>(i);
                    // A new group starts closed, so its combination has to be pressed a second
                    // time to show page 1.
                    debug_mode->page = 0;
                }
                break;
            }
        }
    } else if (debug_mode->page >= 1 && debug_mode->page <= DEBUG_REG_PAGE_NUM) {
        const s32 dpad = held & B_DPAD;
        // Key repeat: a change edits at once, the next 16 calls only count down, and after that an
        // edit happens on every second call. A release also counts as a change, but with no D-pad
        // bit set edit_register changes nothing.
        if (dpad != debug_mode->last_keys) {
            edit_register(held, dpad);
            debug_mode->repeat_wait = 16;
        } else if (debug_mode->repeat_wait > 0) {
            debug_mode->repeat_wait--;
        } else {
            edit_register(held, dpad);
            debug_mode->repeat_wait = 1;
        }
        debug_mode->last_keys = dpad;
    }

    debug_tolvane_move();

    // These switches change whatever page is open, but status_output reads them just on page 0.
    if (trig & B_A) {
        bg_draw_status ^= 1;
        quest_draw_status ^= 1;
        event_status ^= 1;
        draw_status ^= 1;
    }
    if (trig & B_DL) event_status ^= 2;
    if (trig & B_DU) shop_draw_status ^= 1;
    if (trig & B_CU) brevik_malloc_status ^= 1;
    if (zurumode_flag > 1 && (trig & B_DD)) ruvex_status ^= 1;
    if (trig & B_DR) npc_draw_status ^= 1;
    if (trig & B_CR) field_assessment_status = (field_assessment_status + 1) % 3;
}

// ---------------------------------------------------------------- drawing

static const u32 pad_color2[16] = {0xFF00FFFF, 0xFF00FFFF, 0xFF00FFFF, 0xFF00FFFF, 0xFF7F7F7F, 0xFF7F7F7F,
                                   0xFF7F7F7F, 0xFF7F7F7F, 0xFF7F7F7F, 0xFF7F7F7F, 0xFF7F7F7F, 0xFF7F7F7F,
                                   0xFF7F7F7F, 0xFFFF0000, 0xFF0000FF, 0xFF00FF00};

// Writes one command and returns the next free slot, so calls can be chained. It checks no bounds;
// the caller must have reserved the room.
static Gfx* put(Gfx* g, u64 w0, u64 w1) {
    g->w0 = w0;
    g->w1 = w1;
    return g + 1;
}

// A filled rectangle, corners in pixels (10.2 fixed point in the command).
static Gfx* fill_rect(Gfx* g, s32 l, s32 t, s32 r, s32 b) {
    return put(g, 0xF6000000u | ((static_cast<u32>(r) & 0x3FF) << 14) | ((static_cast<u32>(b) & 0x3FF) << 2),
               ((static_cast<u32>(l) & 0x3FF) << 14) | ((static_cast<u32>(t) & 0x3FF) << 2));
}

static Gfx* pad_disp(Gfx* g) {
    if (!(HREG(47) & 1)) return g;
    for (s32 p = 0; p < 4; p++) {
        // HREG 40-43 hold the buttons of the four controllers. The cast to u16 keeps bit 15 (A)
        // from being sign-extended.
        const u16 buttons = static_cast<u16>(HREG(40 + p));
        if (buttons == 0) continue;
        g = put(g, 0xE7000000u, 0);
        g = put(g, 0xEF802CF0u, 0x0F0A4000u);
        g = put(g, 0xFCFFFFFFu, 0xFFFDF6FBu);
        g = put(g, 0xFA000000u, 0x000000FFu);
        g = fill_rect(g, 70 * p + 19, 225, 70 * p + 85, 231);
        for (s32 k = 0; k < 16; k++) {
            if (!(buttons & (1 << k))) continue;
            g = put(g, 0xFA000000u, pad_color2[k]);
            // Each button has a fixed slot 4 pixels wide, 3 of them coloured. On the second
            // controller, bit 15 covers x = 150 to 153.
            g = fill_rect(g, 70 * p + 4 * k + 20, 226, 70 * p + 4 * k + 23, 229);
        }
    }
    return g;
}

static Gfx* debug_tolvane_draw_safetyframe(Gfx* g, s32 left, s32 top, s32 right, s32 bottom) {
    if (left > 319) left = 319;
    if (top > 239) top = 239;
    // The right edge is limited first and then raised to at least the left one, so the order
    // cannot leave a negative width. A left of 319 ends with right at 319, and the right line is
    // then left out below.
    if (right > 318) right = 318;
    if (right < left) right = left;
    if (bottom > 238) bottom = 238;
    if (bottom < top) bottom = top;
    g = put(g, 0xE7000000u, 0);
    // Fill mode includes the far edge, so the rectangles below with equal corners come out as
    // lines one pixel thick.
    g = put(g, 0xEF300000u, 0);
    g = put(g, 0xF7000000u, 0xFFFFFFFFu);
    if (top > 1) g = fill_rect(g, left, top, right, top);
    if (left > 1) g = fill_rect(g, left, top, left, bottom);
    if (bottom <= 238) g = fill_rect(g, left, bottom, right, bottom);
    if (right <= 318) g = fill_rect(g, right, top, right, bottom);
    return g;
}

void debug_tolvane_draw(Graph* graph) {
    Gfx* reserved = nullptr;
    // Controller bars (4 x (5 + 32) commands), safety frame, printer block.
    Gfx* g = gfx_overlay_nested_open(graph, static_cast<s32>(sizeof(Gfx)) * 256, &reserved);
    // Nothing was reserved, so there is nothing to close.
    if (g == nullptr) return;
    g = pad_disp(g);
    const bool f41 = HREG(80) == 41;
    // Either the HREG 39 bit or function 41 can show the frame. While function 41 is chosen, its
    // registers give the corners in both cases.
    if ((HREG(39) & 2) || (f41 && HREG(81) != 0)) {
        if (f41) {
            g = debug_tolvane_draw_safetyframe(g, HREG(82), HREG(83), HREG(84), HREG(85));
        } else {
            g = debug_tolvane_draw_safetyframe(g, 31, 22, 289, 218);
        }
    }
    if (HREG(80) == 42) {
        // Clearing the lowest bit makes each value even, so 31 becomes 30.
        VIConfigurePan(static_cast<u16>(HREG(82) & ~1), static_cast<u16>(HREG(83) & ~1), static_cast<u16>(HREG(84) & ~1),
                       static_cast<u16>(HREG(85) & ~1));
    }
    gfxprint printer;
    printer.flags = 0;
    gfxprint_init(&printer);
    gfxprint_open(&printer, g);
    // The printer may have added commands, so writing has to go on from the pointer it returns and
    // not from the old one.
    g = gfxprint_close(&printer);
    gfxprint_cleanup(&printer);
    gfx_overlay_nested_close(graph, reserved, g);
}

// The two print buffers: nothing in this system fills them.
struct Debug_print_line {
    u8 color;
    // May fill all 11 characters without a terminator, because the print format stops at 11.
    char text[11];
};
struct Debug_print2_entry {
    u8 x, y, color;
    char text[13];
};
static Debug_print_line debug_print_buffer[6];
static Debug_print2_entry debug_print2_buffer[16];
static const u8 print_color[8][4] = {{0, 0, 0, 64},     {0, 0, 255, 64},   {255, 0, 0, 64},   {255, 0, 255, 64},
                                     {0, 255, 0, 64},   {0, 255, 255, 64}, {255, 255, 0, 64}, {255, 255, 255, 64}};
static const u8 print2_color[8][4] = {{255, 255, 32, 192}, {255, 150, 128, 192}, {128, 96, 0, 64},
                                      {192, 128, 16, 128}, {255, 192, 32, 128},  {230, 230, 220, 64},
                                      {128, 150, 255, 128}, {128, 255, 32, 128}};

static void Debug_Print_output(gfxprint* p) {
    for (s32 i = 0; i < 6; i++) {
        const Debug_print_line& line = debug_print_buffer[i];
        // The mask keeps any colour byte within the eight rows of the table.
        const u8* c = print_color[line.color & 7];
        gfxprint_color(p, c[0], c[1], c[2], c[3]);
        gfxprint_locate8x8(p, 26, 20 + i);
        gfxprint_printf(p, "%.11s", line.text);
    }
    // Clearing after printing means a line must be written again for each frame in which it should
    // show.
    std::memset(debug_print_buffer, 0, sizeof(debug_print_buffer));
}

static void Debug_Print2_output(gfxprint* p) {
    // The count may exceed the buffer, so no more than the 16 existing entries are read.
    const s32 n = debug_print2_count < 16 ? debug_print2_count : 16;
    for (s32 i = 0; i < n; i++) {
        const Debug_print2_entry& e = debug_print2_buffer[i];
        const u8* c = print2_color[e.color & 7];
        gfxprint_color(p, c[0], c[1], c[2], c[3]);
        gfxprint_locate8x8(p, e.x, e.y);
        gfxprint_printf(p, "%.13s", e.text);
    }
}

static void Debug_mode_output_sub(gfxprint* p) {
    const s32 base = debug_mode->group * DEBUG_REG_GROUP_SIZE + (debug_mode->page - 1) * DEBUG_REG_PAGE_SIZE;
    gfxprint_color(p, 0, 128, 128, 128);
    gfxprint_locate8x8(p, 3, 8);
    gfxprint_printf(p, "%c(%s)", reg_name_data[debug_mode->group], long_reg_name_data[debug_mode->group]);
    for (s32 i = 0; i < DEBUG_REG_PAGE_SIZE; i++) {
        if (i == debug_mode->cursor) gfxprint_color(p, 0, 255, 255, 255);
        gfxprint_locate8x8(p, 3, 9 + i);
        gfxprint_printf(p, "%02d%6d", (debug_mode->page - 1) * DEBUG_REG_PAGE_SIZE + i, debug_mode->r[base + i]);
        // Back to the dim colour, or all lines after the cursor would be bright too.
        if (i == debug_mode->cursor) gfxprint_color(p, 0, 128, 128, 128);
    }
}

// Prints nothing until the heap is initialised, as there are no figures to ask for before that.
static void Debug_mode_brevik_malloc_info_output(gfxprint* p, Graph* graph) {
    if (!brevik_MallocIsInitalized()) return;
    u64 max_free = 0, total_free = 0, total_alloc = 0;
    brevik_GetFreeArena(&max_free, &total_free, &total_alloc);
    gfxprint_color(p, 200, 200, 250, 255);
    gfxprint_locate8x8(p, 3, 23);
    gfxprint_printf(p, "brevik_malloc ｻｲﾀﾞｲｱｷ%x", static_cast<u32>(max_free));
    gfxprint_locate8x8(p, 3, 24);
    gfxprint_printf(p, "                  ｱｷ%x", static_cast<u32>(total_free));
    gfxprint_locate8x8(p, 3, 25);
    gfxprint_printf(p, "graph_alloc ﾉｺﾘ     %x", THA_GA_getFreeBytes(&graph->polygon_opaque_thaga));
}

// Draws the page 0 displays. Some follow their switches, some need zurumode_flag above 1, and the
// last few run every time.
static void status_output(gfxprint* p, Graph* graph) {
    fuusen_DEBUG_mode_flag = 1;
    if (bg_draw_status) {
        mFI_PrintNowBGNum(p);
        mFI_PrintFgAttr(p);
        gfxprint_color(p, 200, 200, 250, 255);
        gfxprint_locate8x8(p, 3, 9);
        gfxprint_printf(p, "%3d %3d", mPr_GetMoneyPower(), mPr_GetGoodsPower());
    }
    if (quest_draw_status) mQst_PrintQuestInfo(p);
    if (event_status & 1) mEv_debug_print4f(p);
    if (event_status & 2) mEv_sp_debug_print4f(p);
    if (draw_status) mMsg_debug_draw(p);
    if (zurumode_flag > 1) {
        mItemDebug_ItemDebugMain();
        mItemDebug_ItemDebugDraw(p);
    }
    if (shop_draw_status) mSP_PrintNowShopSalesSum(p);
    if (brevik_malloc_status) Debug_mode_brevik_malloc_info_output(p, graph);
    if (zurumode_flag > 1 && ruvex_status) {
        mRmTp_DrawRuvexInfo(p);
        mRmTp_MakeRuvex_Fdebug();
    }
    // The colour of the "D" mark carries two states: red drops from 250 to 125 when zurumode_flag
    // is above 1, and green does so when bit 1 of the NMI flags word is set.
    const u32 l = zurumode_flag > 1 ? 125 : 250;
    const u32 n = (osAppNMIBuffer[NMI_FLAGS_WORD] & 2) ? 125 : 250;
    gfxprint_color(p, l, n, 140, 255);
    gfxprint_locate8x8(p, 36, 3);
    gfxprint_printf(p, "D");
    if (npc_draw_status) mNpc_PrintRemoveInfo(p);
    if (field_assessment_status == 1) {
        mFAs_PrintFieldAssessment(p);
        mAGrw_PrintFossilHaniwa_debug(p);
        if (zurumode_flag > 1) mNpc_PrintFriendship_fdebug(p);
        mPr_PrintMapInfo_debug(p);
    } else if (field_assessment_status == 2) {
        mNpc_PrintRelation_fdebug(p);
    }
    mFRm_PrintSavedDebug(p);
    mCD_PrintErrInfo(p);
    mFRm_display_errInfo(p);
    if (zurumode_flag > 1) mFont_KanjiLevel_debug(p);
}

static s32 debug_last_list_bytes = 0;

// Either a register page or the status displays are drawn, never both, since they need different
// page values. The print buffers are drawn in addition, according to debug_print_flg.
void Debug_mode_output(Graph* graph) {
    debug_tolvane_draw(graph);
    Gfx* reserved = nullptr;
    // The size of the list is not known in advance, so the request is the last list's size plus
    // 8192 bytes. After a list of 3000 bytes it asks for 11192.
    Gfx* start = gfx_overlay_nested_open(graph, debug_last_list_bytes + 8192, &reserved);
    if (start == nullptr) return;
    gfxprint printer;
    printer.flags = 0;
    gfxprint_init(&printer);
    gfxprint_open(&printer, start);
    if (debug_print_flg & 2) Debug_Print2_output(&printer);
    if (debug_mode->page >= 1 && debug_mode->page <= DEBUG_REG_PAGE_NUM) Debug_mode_output_sub(&printer);
    // Reset even when the entries were not printed, so they do not pile up from frame to frame.
    debug_print2_count = 0;
    if (debug_print_flg & 1) Debug_Print_output(&printer);
    if (debug_mode->page == 0) status_output(&printer, graph);
    Gfx* end = gfxprint_close(&printer);
    gfxprint_cleanup(&printer);
    gfx_overlay_nested_close(graph, reserved, end);
    debug_last_list_bytes = static_cast<s32>(reinterpret_cast<u8*>(end + 1) - reinterpret_cast<u8*>(reserved));
}

// ---------------------------------------------------------------- markers

Debug_Display_entry* debug_display = nullptr;

// Only forgets the list. The entries live in the graph's arena and are not freed one by one, so
// this must happen before that memory is used again, or debug_display would point at stale data.
void Debug_Display_init(void) { debug_display = nullptr; }

// Puts a marker at the front of the list, so the newest comes first. When the arena is full it
// returns null and leaves the list unchanged, so callers must check the result.
Debug_Display_entry* Debug_Display_new(f32 x, f32 y, f32 z, s16 rx, s16 ry, s16 rz, f32 sx, f32 sy, f32 sz, u8 r,
                                       u8 g, u8 b, u8 a, s16 shape, Graph* graph) {
    auto* e = static_cast<Debug_Display_entry*>(THA_alloc16(&graph->polygon_opaque_thaga.tha, sizeof(Debug_Display_entry)));
    if (e == nullptr) return nullptr;
    *e = {x, y, z, rx, ry, rz, sx, sy, sz, r, g, b, a, shape, debug_display};
    debug_display = e;
    return e;
}
