// The game's boot loader. The game's data modules came with the relocation
// map at start-up, so nothing is loaded or linked here: the modules are only
// marked present, and every address look-up finds no module.
#include "boot.h"

#include "boot_fixups.h"
#include "boot_neighbours.h"
#include "Kervane/kervwrap_hooks.h"
#include "libvinery/dlemu/dlemu.h"
#include "libvinery/dlemu/dlemu_hooks.h"
#include "pc_boot_fixup.h"
#include "pc_data_objects.h"
#include "pc_disc.h"
#include "pc_main.h"
#include "sdk/ai.h"
#include "sdk/dvd.h"
#include "sdk/vi.h"

#include <cstring>

// Brings the program up in a fixed order: OS, boot flags, heap, exception screen, sound, then the
// files and archives the game needs. After that boot_main runs a chain of entry functions, each
// returning the next, and releases what it loaded when the chain ends. The flags word in
// osAppNMIBuffer is the shared state: boot_main sets it from the disc's version, and the fault
// callbacks read it to decide how much the exception screen shows and whether it first waits for a
// button combination.
#define RESET_SEQ "\x1b[m"

u32 osAppNMIBuffer[NMI_BUFFER_WORDS];
HotStartEntryFunc HotStartEntry = nullptr;
s32 fakemain_check = 0;
// Kept in OS ticks; boot_main converts it to microseconds only for its message.
OSTime InitialStartTime = 0;
void* boot_copyDate = nullptr;
void* StringTable = nullptr;
// Must be set before sound_initial, which passes it to the sound system; the hook below hands out
// the same value.
u32 ZW_soundAramSize = 0;
u32 kervwrap_hook_sound_aram_size(void) { return ZW_soundAramSize; }

// These pointers are only compared with null or with the marker. The marker is a single byte, so
// nothing may be read through them as module data.
void* moduleD = nullptr;
void* moduleA = nullptr;
void* moduleI = nullptr;
void* moduleO = nullptr;
void* buff_p_for_moduleI_or_moduleO = nullptr;
u32 buff_size_for_moduleI_or_moduleO = 0;
ModuleInfo* module_list_head = nullptr;

OSThread* initial_menu_thread = nullptr;

// Marks a module present without any module data behind it.
static u8 s_module_present_marker;

// Spare room between the indoor and outdoor modules, 32-byte aligned.
static uintptr_t s_reload_room_start = 0;
static uintptr_t s_reload_room_end = 0;

// Boot sound data handed to the sound system while it starts: by default
// the samples of the project's own jingle; the disc's may replace them.
#include "bootsound_sample.inc"
// Not const: the disc's samples may overwrite it, and sound_initial2 clears it once the sound
// system has started.
static u8 s_boot_sound_buffer[BOOT_SOUND_BUFFER_SIZE] __attribute__((aligned(32))) = PC_BOOTSOUND_SAMPLE_INIT;
PC_DATA_OBJECT(s_boot_sound_buffer);

// The boot menu thread's record, stack and queues.
static void* s_initial_menu_stack = nullptr;
static OSMesgQueue s_initial_menu_cmd_queue;
// Two slots hold both commands, 0x1234 and 0x9999, even if the first has not been taken.
static OSMesg s_initial_menu_cmd_slots[2];
static OSMesgQueue s_initial_menu_status_queue;
static OSMesg s_initial_menu_status_slot[1];
#define INITIAL_MENU_STACK_SIZE 10240
#define INITIAL_MENU_THREAD_ID 1

// Static, so the records outlive add_fault_clients, which registers them.
static fault_client s_fault_clients[7];

static void initial_menu_proc(void*) {}

// ---------------------------------------------------------------- module look-up

s32 search_partial_address(u32 address, u32* module_id, u32* section, u32* offset, u32* extra) {
    if (address == 0) return -1;
    for (ModuleInfo* module = module_list_head; module != nullptr; module = module->next) {
        for (u32 i = 0; i < module->num_sections; i++) {
            const ModuleSection& s = module->sections[i];
            if (s.size == 0) continue;
            // Bit 0 of a section offset is not part of the address: offset 0x1001 with size 0x200
            // covers 0x1000 to 0x11FF. Testing the difference against the size, not start + size,
            // avoids overflow at the top of the address range.
            const u32 start = s.offset & ~1u;
            if (address >= start && address - start < s.size) {
                // Each output may be null when the caller does not need it. On failure none is
                // written, so they must be read only after a result of 0.
                if (module_id) *module_id = module->id;
                if (section) *section = i;
                if (offset) *offset = address - start;
                if (extra) *extra = 0;
                return 0;
            }
        }
    }
    return -1;
}

// Packs the section into the top four bits and the offset into the low 25: section 5, offset
// 0x1234 gives 0x50001234. The module id is not kept. An address in no module comes back
// unchanged.
u32 convert_partial_address(u32 address) {
    u32 id, section, offset, extra;
    if (search_partial_address(address, &id, &section, &offset, &extra) != 0) return address;
    return (section << 28) | (offset & 0x1FFFFFF);
}

u32 dlemu_hook_partial_address(u32 address) { return convert_partial_address(address); }

void* Get_free_buff_p_for_moduleI_or_moduleO(void) {
    if (moduleI != nullptr && moduleO != nullptr) return nullptr;
    // The marker only says the modules are present; no buffer lies behind it.
    if (buff_p_for_moduleI_or_moduleO == &s_module_present_marker) return nullptr;
    return buff_p_for_moduleI_or_moduleO;
}

void set_info_ReloadLink_module_IorO(void* start, void* end) {
    // The start is rounded up and the end down to 32 bytes: 0x1001 becomes 0x1020 and 0x1FFF
    // becomes 0x1FE0.
    const uintptr_t s = (reinterpret_cast<uintptr_t>(start) + 31) & ~static_cast<uintptr_t>(31);
    const uintptr_t e = reinterpret_cast<uintptr_t>(end) & ~static_cast<uintptr_t>(31);
    if (reinterpret_cast<uintptr_t>(start) < reinterpret_cast<uintptr_t>(end)) {
        s_reload_room_start = s;
        s_reload_room_end = e;
    } else {
        s_reload_room_start = 0;
        s_reload_room_end = 0;
    }
}

void reset_info_ReloadLink_module_IorO(void) {
    s_reload_room_start = 0;
    s_reload_room_end = 0;
}

void ReloadLink_module_IorO(s32) {}

// ---------------------------------------------------------------- small services

u32 HotResetIplMenu(void) {
    // Read before the reset is requested, since the boot mode depends on it and the caller gets it
    // back.
    const u32 flags = osAppNMIBuffer[NMI_FLAGS_WORD];
    if (flags & BOOT_FLAG_DEVELOPMENT) OSChangeBootMode(1);
    OSResetSystem(1, 0, FALSE);
    return flags;
}

void sys_romcheck(void) {
    const DVDDiskID* id = DVDGetCurrentDiskID();
    // 144 is 0x90, the same limit as the test for versions above 0x8F in boot_main. No disc leaves
    // the flag as it was.
    if (id != nullptr && id->gameVersion >= 144) osAppNMIBuffer[NMI_FLAGS_WORD] |= BOOT_FLAG_DEBUG_DISPLAY;
}

s32 viBlack(s32 on) {
    VISetBlack(on);
    return on;
}

// Microcode tables of the display-list emulator: {text, data} per microcode.
// The emulator tells the microcodes apart by these addresses alone.
static const u8 s_ucode_poly_text[16] = {};
static const u8 s_ucode_poly_data[16] = {};
static const u8 s_ucode_sprite_text[16] = {};
static const u8 s_ucode_sprite_data[16] = {};
// The four arrays hold the same zeros but are separate objects, so their addresses differ. Sharing
// one array between the entries would make the microcodes look alike to the emulator.
static const void* const ucode_poly[2] = {s_ucode_poly_text, s_ucode_poly_data};
static const void* const ucode_sprite[2] = {s_ucode_sprite_text, s_ucode_sprite_data};

const void* ucode_GetPolyTextStart(void) { return ucode_poly[0]; }
const void* ucode_GetPolyDataStart(void) { return ucode_poly[1]; }
const void* ucode_GetSpriteTextStart(void) { return ucode_sprite[0]; }
const void* ucode_GetSpriteDataStart(void) { return ucode_sprite[1]; }

// ---------------------------------------------------------------- maker's logo

// The logo's lists and matrix are game data, registered for the disc: each
// list is one command, a branch into the shared store of lists where the
// disc's commands and vertices lie. Until they come from the disc the lists
// only end and the matrix is zero, so the logo draws nothing.
alignas(16) Gfx boot_initial_dl[] = {{static_cast<u64>(G_ENDDL) << 24, 0}};
PC_DATA_OBJECT(boot_initial_dl);
alignas(16) s32 halvorsk_logo_mtx[16] = {};
PC_DATA_OBJECT(halvorsk_logo_mtx);
alignas(16) Gfx halvorsk_logo_model[] = {{static_cast<u64>(G_ENDDL) << 24, 0}};
PC_DATA_OBJECT(halvorsk_logo_model);

// Commands in the earlier console's list format (the F3DEX2 layout).
#define DL_MOVEWORD_SEGMENT 6
// (64 - 1) / 8 is 7, which shifted by 19 gives 0x380000; the load command's first word is then
// 0xDA380002.
#define DL_MTX_SIZE_FIELD ((64u - 1u) / 8u << 19)  // a 64-byte matrix
#define DL_MTX_LOAD_PUSH 0x02u   // model-view, load, push (the push bit is stored inverted)
#define DL_POPMTX_MODELVIEW 0x02u
#define DL_OP_MTX 0xDAu
#define DL_OP_POPMTX 0xD8u
#define DL_OP_SETCOMBINE 0xFCu
#define DL_OP_SETPRIMCOLOR 0xFAu

static Gfx dl_command(u32 w0, u64 w1) { return Gfx{w0, w1}; }
static u64 dl_address(const void* p) { return static_cast<u64>(reinterpret_cast<uintptr_t>(p)); }
// The low half holds the byte offset of the segment's entry, four bytes per segment: segment 8
// gives 0x20.
static Gfx dl_segment(u32 segment, const void* base) {
    return dl_command(static_cast<u32>(G_SETSEGMENT_MOVEWORD) << 24 | DL_MOVEWORD_SEGMENT << 16 | segment * 4u,
                      dl_address(base));
}
static Gfx dl_call(u64 list) { return dl_command(static_cast<u32>(G_DL) << 24, list); }
// A segment address: the segment number in the top byte.
static u64 dl_segment_address(u32 segment) { return static_cast<u64>(segment) << 24; }

// Writes nine commands and moves the cursor past them, so the caller's list must have room for
// nine. Segments 8 and 9 are set before the calls that go through them, and the matrix pushed for
// the logo is popped at the end so that later drawing keeps its own. Only the low byte of alpha is
// used, which keeps it out of the colour: 128 gives 0x0046FF80.
void make_dl_halvorsk_logo(Gfx** cursor, u32 alpha) {
    Gfx* g = *cursor;
    *g++ = dl_segment(8, boot_initial_dl);
    *g++ = dl_segment(9, mMsg_moji_setup_dl);
    *g++ = dl_call(dl_segment_address(8));
    *g++ = dl_call(dl_segment_address(9));
    *g++ = dl_command(DL_OP_MTX << 24 | DL_MTX_SIZE_FIELD | DL_MTX_LOAD_PUSH, dl_address(halvorsk_logo_mtx));
    *g++ = dl_command(DL_OP_SETCOMBINE << 24 | 0xFF97FFu, 0xFF2DFEFFu);
    *g++ = dl_command(DL_OP_SETPRIMCOLOR << 24, 0x0046FF00u | (alpha & 0xFFu));
    *g++ = dl_call(dl_address(halvorsk_logo_model));
    *g++ = dl_command(DL_OP_POPMTX << 24 | DL_MTX_SIZE_FIELD | DL_POPMTX_MODELVIEW, 64);
    *cursor = g;
}

void audioFatalCallback(void) {
    OSReport("audioFatalCallback" RESET_SEQ "\n");
    OSDVDFatalError();
}

// ---------------------------------------------------------------- fault clients

// The exception screen's waiting loops also end when the window is closed or
// there is no exception screen to read the pad of, so they can never hold the
// program.
static bool fault_pad(u32* trigger, u32* button) {
    *trigger = 0;
    *button = 0;
    // Both outputs are already zero here, so a false result also leaves no button pressed.
    if (!g_pc_running) return false;
    return fault_ReadPad(trigger, button) >= 0;
}

// The high half of the combination lists buttons that must be held, the low half those that must
// be in trigger. For 0x04000200, button 0x0600 with trigger 0x0200 passes: X is held while B is
// pressed. Extra buttons do not matter, and a combination of 0 passes at once.
static bool combination_entered(u32 combination, u32 trigger, u32 button) {
    const u32 held = combination >> 16;
    const u32 press = combination & 0xFFFF;
    return (button & held) == held && (trigger & press) == press;
}

#define PAD_B 0x0200u
#define PAD_X 0x0400u
#define PAD_START 0x1000u
#define PAD_A 0x0100u
#define PAD_UP 0x0008u
#define PAD_DOWN 0x0004u

void fault_callback_first(void*, u32) {
    fault_WaitTime(1000);
    osAppNMIBuffer[NMI_FLAGS_WORD] |= BOOT_FLAG_BOOTED;
    // The audio interface is reset only if it was initialised.
    if (AICheckInit()) AIReset();
    // With either flag set there is nothing to unlock, so the later clients get their turn without
    // the wait below.
    if (osAppNMIBuffer[NMI_FLAGS_WORD] & (BOOT_FLAG_ASSERT_SHOWN | BOOT_FLAG_ZURUMODE)) return;
    OSReport("ずるモードになればコードがでます\n");
    OSReport("B+X+STARTでリスタートします\n");
    const u32 unlock = FAULT_FIRST_UNLOCK_HELD << 16 | FAULT_FIRST_UNLOCK_PRESS;
    u32 trigger, button;
    // Starts from the switch's present state, so a switch already down when the exception came
    // counts once it is released.
    u32 reset_held = OSGetResetSwitchState();
    while (fault_pad(&trigger, &button)) {
        // A reset switch counts when it is let go.
        const u32 reset_now = OSGetResetSwitchState();
        if (reset_held && !reset_now) osShutdownStart(2);
        reset_held = reset_now;
        if ((button & (PAD_B | PAD_X | PAD_START)) == (PAD_B | PAD_X | PAD_START)) osShutdownStart(2);
        if (combination_entered(unlock, trigger, button)) break;
        // Read again on every round, so the wait also ends if the flag is set while it runs.
        if (osAppNMIBuffer[NMI_FLAGS_WORD] & BOOT_FLAG_ZURUMODE) break;
    }
}

void fault_callback_vimode(void*, u32) {
    ZW_SetRuvexMode(0);
    ZW_SetLowResoMode(0);
}

void fault_callback_keyCheck(void* user, u32 param) {
    if (osAppNMIBuffer[NMI_FLAGS_WORD] & BOOT_FLAG_ZURUMODE) {
        fault_Printf("PUSH %s\n", user ? static_cast<const char*>(user) : "");
    }
    u32 trigger, button;
    // Draws before the first pad read, so the screen is shown at least once even when fault_pad
    // fails straight away. param holds the combination in the form combination_entered expects.
    do {
        fault_DrawUpdate();
    } while (fault_pad(&trigger, &button) && !combination_entered(param, trigger, button));
}

void fault_callback_OK(void*, u32) {
    fault_Printf("\nOK! YOU SUCCESS!\n");
    fault_DrawUpdate();
    fault_WaitTime(2000);
}

void fault_callback_Setumei(void*, u32) {
    fault_Printf("\n+ KEY to SCROLL UP/DOWN\nB BUTTON : TOP OF CONSOLE\nA BUTTON : BOTTOM OF CONSOLE\n");
}

void fault_callback_scroll(void*, u32) {
    void* manager = ZC_ZUTException_getManager();
    void* console = ZC_ZUTException_getConsole();
    if (manager == nullptr || console == nullptr) return;

    if (!ZC_ZUTException_isEnablePad(manager)) {
        // Scrolls by itself while the program runs.
        while (g_pc_running) {
            ZC_ZUTConsole_scrollToFirstLine(console);
            fault_DrawUpdate();
            fault_WaitTime(2000);
            // The offset at which the last line is on screen: 100 used lines in a console 25 high
            // stop at 75. With fewer lines than the height the value is negative, so a console at
            // offset 0 does not scroll. It is worked out anew each round, so lines added meanwhile
            // are included.
            const s32 last_top = ZC_ZUTConsole_getUsedLine(console) - ZC_ZUTConsole_getHeight(console);
            // Tests the running flag on each line too, so closing the window does not have to wait
            // for the whole scroll.
            while (g_pc_running && ZC_ZUTConsole_getLineOffset(console) < last_top) {
                ZC_ZUTConsole_scroll(console, 1);
                fault_DrawUpdate();
                fault_WaitTime(20);
            }
            fault_WaitTime(3000);
        }
        return;
    }

    OSEnableInterrupts();
    s32 direction = 0;
    s32 repeats = 0;
    u32 trigger, button;
    while (fault_pad(&trigger, &button)) {
        bool changed = false;
        // A wins over B when both are pressed in the same round.
        if (trigger & PAD_A) {
            ZC_ZUTConsole_scrollToLastLine(console);
            changed = true;
        } else if (trigger & PAD_B) {
            ZC_ZUTConsole_scrollToFirstLine(console);
            changed = true;
        }
        const s32 dir = (button & PAD_UP) ? -1 : (button & PAD_DOWN) ? 1 : 0;
        // Letting go or changing direction starts the speed again from one line.
        if (dir == 0 || dir != direction) repeats = 0;
        direction = dir;
        if (dir != 0) {
            // Holding a direction speeds up: rounds 1 to 3 move 1 line, 4 and 5 move 2, 6 and 7
            // move 4, and later ones 8. The first seven rounds cover 15 lines.
            const s32 step = repeats < 3 ? 1 : repeats < 5 ? 2 : repeats < 7 ? 4 : 8;
            repeats++;
            ZC_ZUTConsole_scroll(console, dir * step);
            changed = true;
        }
        if (changed) fault_DrawUpdate();
        fault_WaitTime(30);
        // Acts while the switch is down, unlike fault_callback_first, which waits for its release.
        if (OSGetResetSwitchState()) osShutdownStart(0);
    }
}

static void display_arena_client(void*, u32) { DisplayArena(); }

// Only the text that is printed; the combination tested is passed separately as the client's
// parameter, so a change to one needs the same change to the other.
static const char s_keycheck_text[] = "L+R+Z+X+Y B";

static void add_fault_clients(void) {
    fault_Init();
    fault_AddClientEx(&s_fault_clients[0], fault_callback_first, nullptr, 0, 10, 14);
    fault_AddClientEx(&s_fault_clients[1], fault_callback_vimode, nullptr, 0, 10, 14);
    // The cast drops const only to fit the user pointer; fault_callback_keyCheck just reads the
    // text.
    fault_AddClientEx(&s_fault_clients[2], fault_callback_keyCheck, const_cast<char*>(s_keycheck_text),
                      FAULT_KEYCHECK_HELD << 16 | FAULT_KEYCHECK_PRESS, 10, 14);
    fault_AddClientEx(&s_fault_clients[3], fault_callback_OK, nullptr, 0, 10, 14);
    fault_AddClientEx(&s_fault_clients[4], fault_callback_Setumei, nullptr, 0, 10, 9);
    fault_AddClientEx(&s_fault_clients[5], fault_callback_scroll, nullptr, 0, 1, 9);
    fault_AddClient(&s_fault_clients[6], display_arena_client, nullptr, 0);
}

// ---------------------------------------------------------------- boot steps

void adjustOSArena(void) {
    u8* lo = static_cast<u8*>(OSGetArenaLo());
    u8* hi = static_cast<u8*>(OSGetArenaHi());
    // The casts keep the low 32 bits, so on a 64-bit build the message does not show the full
    // addresses.
    OSReport("ARENA %08x-%08x" RESET_SEQ "\n", static_cast<u32>(reinterpret_cast<uintptr_t>(lo)),
             static_cast<u32>(reinterpret_cast<uintptr_t>(hi)));
    OSReport("搭載メモリが 24MB 以下なので動かない事がありえます。" RESET_SEQ "\n");
    OSReport("ARENA %08x-%08x" RESET_SEQ "\n", static_cast<u32>(reinterpret_cast<uintptr_t>(lo)),
             static_cast<u32>(reinterpret_cast<uintptr_t>(hi)));
    // Skips an arena that is unset or empty. boot_main calls this before ZW_Init, ahead of the
    // first allocations here.
    if (lo != nullptr && hi > lo) pc_os_arena_clear(lo, hi);
}

// The audio ROM's length rounded up to 32 bytes, 0 when it cannot be opened.
static u32 audio_rom_size(void) {
    DVDFileInfo info;
    if (!DVDOpen("audiorom.img", &info)) return 0;
    // Rounds up to the next multiple of 32: 100 becomes 128, while 128 stays 128.
    const u32 size = (info.length + 31u) & ~31u;
    DVDClose(&info);
    return size;
}

void sound_initial(void) {
    // The sound system receives the static buffer itself, so the samples must stay in place until
    // sound_initial2 has seen it start.
    Na_InitAudio(audioFatalCallback, s_boot_sound_buffer, BOOT_SOUND_SIZE, ZW_soundAramSize);
    msleep(2500);
}

void sound_initial2(void) {
    // The sound system is driven from here, one Na_GameFrame per retrace, until it reports that it
    // has started. Only then may the buffer be cleared.
    while (!Na_CheckVesmoBoot()) {
        VIWaitForRetrace();
        Na_GameFrame();
    }
    memset(s_boot_sound_buffer, 0, sizeof s_boot_sound_buffer);
}

void initial_menu_init(void) {
    initial_menu_thread = static_cast<OSThread*>(ZW_Alloc(sizeof(OSThread), 32));
    s_initial_menu_stack = ZW_Alloc(INITIAL_MENU_STACK_SIZE, 32);
    // One of the two allocations may have succeeded, so both are released. The null thread pointer
    // then makes initial_menu_cleanup return at once, and the boot goes on without the menu
    // thread.
    if (initial_menu_thread == nullptr || s_initial_menu_stack == nullptr) {
        OSReport("initial_menu_init: Memory insufficiency.\n");
        ZW_Free(initial_menu_thread);
        ZW_Free(s_initial_menu_stack);
        initial_menu_thread = nullptr;
        s_initial_menu_stack = nullptr;
        return;
    }
    memset(initial_menu_thread, 0, sizeof(OSThread));
    // Both queues are set up before the thread starts, so they are valid from its first
    // instruction.
    osCreateMesgQueue(&s_initial_menu_cmd_queue, s_initial_menu_cmd_slots, 2);
    osCreateMesgQueue(&s_initial_menu_status_queue, s_initial_menu_status_slot, 1);
    // The stack grows downward, so the thread is given the address just past its end, not the
    // start of the block.
    osCreateThread2(initial_menu_thread, INITIAL_MENU_THREAD_ID, initial_menu_proc, nullptr,
                    static_cast<u8*>(s_initial_menu_stack) + INITIAL_MENU_STACK_SIZE, INITIAL_MENU_STACK_SIZE, 10);
    osStartThread(initial_menu_thread);
    ZC_ZFWDisplay_startFadeIn(ZC_ZFWDisplay_getManager(), 32);
    // The message is a plain number carried in the pointer, not an address, and must not be
    // dereferenced.
    osSendMesg(&s_initial_menu_cmd_queue, reinterpret_cast<OSMesg>(static_cast<uintptr_t>(0x1234)),
               OS_MESG_NOBLOCK);
}

void initial_menu_cleanup(void) {
    // Null when initial_menu_init ran out of memory or the cleanup has already been done.
    if (initial_menu_thread == nullptr) return;
    if (s_initial_menu_cmd_queue.used_count > 0) {
        osSendMesg(&s_initial_menu_cmd_queue, reinterpret_cast<OSMesg>(static_cast<uintptr_t>(0x9999)),
                   OS_MESG_NOBLOCK);
        osRecvMesg(&s_initial_menu_status_queue, nullptr, OS_MESG_BLOCK);
    }
    // The thread must be destroyed before its record and stack are freed, since it uses both.
    osDestroyThread(initial_menu_thread);
    ZC_ZFWDisplay_startFadeIn(ZC_ZFWDisplay_getManager(), 32);
    ZW_Free(initial_menu_thread);
    ZW_Free(s_initial_menu_stack);
    initial_menu_thread = nullptr;
    s_initial_menu_stack = nullptr;
}

void LoadStringTable(const char* path) {
    // The loaded table belongs to StringTable; boot_main frees it once the entry chain has ended.
    StringTable = ZC__ZKRDvdToMainRam_byName(path, nullptr, 1);
    if (StringTable == nullptr) {
        pc_disc_report_unreadable(path);
        OSDVDFatalError();
    }
    OSSetStringTable(StringTable);
}

static void version_check(void) {}

int boot_main(int, char**) {
    version_check();
    ReconfigBATs();
    // Lets the boot run once per process: the flag is not cleared again here, so a second call
    // returns -1.
    if (fakemain_check) return -1;
    fakemain_check = 1;

    InitialStartTime = osGetTime();
    OSInit();
    OSInitAlarm();

    // Clears the flags as well, so this must come before the first flag is set below.
    memset(osAppNMIBuffer, 0, sizeof osAppNMIBuffer);
    if (OSGetResetCode() == 0) OSReport("システムパワーオン\n");
    __osInitialize_common();

    u32& flags = osAppNMIBuffer[NMI_FLAGS_WORD];
    if (OSGetConsoleType() & 0x10000000u) flags |= BOOT_FLAG_DEVELOPMENT;
    const DVDDiskID* disk = DVDGetCurrentDiskID();
    // No disc counts as version 0, which sets none of these flags. Version 0x8F sets none either,
    // 0x90 turns on the assertion and debug display flags, and 0x99 adds the process bar to those
    // two.
    const u8 version = disk != nullptr ? disk->gameVersion : 0;
    if (version == 0x99) flags |= BOOT_FLAG_PROCBAR;
    if (version > 0x8F) {
        flags |= BOOT_FLAG_ASSERT_SHOWN;
        OSReport("ZURUMODE2 ENABLE\n");
        flags |= BOOT_FLAG_DEBUG_DISPLAY;
    }
    OSReport("osAppNMIBuffer[15]=0x%08x\n", flags);
    flags = (flags & ~BOOT_FLAG_ABNORMAL_RESET) | BOOT_FLAG_BOOTED;

    OSReport("Pellavineブートローダ起動\n");
    adjustOSArena();

    // If the audio ROM cannot be opened, a size of 0 goes into this call and the boot continues.
    ZW_soundAramSize = Na_GetAudioARAMSize(audio_rom_size(), 0x66A0);
    ZW_Init();

    if (flags & BOOT_FLAG_PROCBAR) {
        const bool shown = (flags & BOOT_FLAG_ASSERT_SHOWN) != 0;
        ZC_ZUTProcBar_setVisible(ZC_ZUTProcBar_getManager(), shown);
        ZC_ZUTProcBar_setVisibleHeapBar(ZC_ZUTProcBar_getManager(), shown);
    }

    ZC_ZUTException_setMapFile("/static.map");
    ZC_ZUTException_enterAllPad(ZC_ZUTException_getManager());
    add_fault_clients();

    if (flags & BOOT_FLAG_ASSERT_SHOWN) {
        ZC_ZUTAssertion_changeDevice(3);
        ZC_ZUTDbPrint_setVisible(ZC_ZUTDbPrint_getManager(), true);
    } else {
        ZC_ZUTAssertion_changeDevice(2);
        ZC_ZUTDbPrint_setVisible(ZC_ZUTDbPrint_getManager(), false);
    }
    ZC_ZUTAssertion_changeDisplayTime(600);

    OSReport("InitialStartTime=%u us\n", static_cast<u32>(OSTicksToMicroseconds(InitialStartTime)));

    // The sound start is split in two so that the menu thread and the disc error handling are set
    // up before the wait for the sound system begins.
    sound_initial();
    initial_menu_init();
    dvderr_init();
    sound_initial2();

    OSReport("Loging COPYDATE\n");
    boot_copyDate = ZC__ZKRDvdToMainRam_byName("/COPYDATE", nullptr, 1);
    if (boot_copyDate == nullptr) {
        pc_disc_report_unreadable("/COPYDATE");
        OSDVDFatalError();
    }
    LoadStringTable("/static.str");

    // moduleI and moduleO stay null, so Get_free_buff_p_for_moduleI_or_moduleO goes on to its
    // marker test and returns null instead of offering the one-byte marker as a buffer.
    moduleD = &s_module_present_marker;
    moduleA = &s_module_present_marker;
    buff_p_for_moduleI_or_moduleO = &s_module_present_marker;

    ZW_Load_HBY_archive_special();
    ZW_Load_picture_copy_archive();
    ZW_Init2();
    initial_menu_cleanup();
    // Loads an archive again if the attempt before ZW_Init2 left none; an archive already present
    // is not loaded twice.
    if (ZW_Get_HbyTarget_Special_archive_p() == nullptr) ZW_Load_HBY_archive_special();
    if (ZW_Get_picture_copy_archive_p() == nullptr) ZW_Load_picture_copy_archive();

    ZC_ZKRExpHeap_changeGroupID(ZC_ZFWSystem_getSystemHeap(), 5);
    pc_boot_fixup_data();

    // Each entry returns the next one to run, and null ends the chain. The cast is needed because
    // a function type cannot name itself as its own return type. If HotStartEntry is still null
    // here, the loop is skipped and the boot goes straight to its clean-up.
    while (HotStartEntry != nullptr) {
        OSReport("ホットスタート(%08x)\n", static_cast<u32>(reinterpret_cast<uintptr_t>(HotStartEntry)));
        HotStartEntry = reinterpret_cast<HotStartEntryFunc>(HotStartEntry());
    }

    // The archives are released in the reverse of their loading order.
    ZW_Unload_picture_copy_archive();
    ZW_Unload_HBY_archive_special();
    moduleD = nullptr;
    moduleA = nullptr;
    moduleI = nullptr;
    moduleO = nullptr;
    buff_p_for_moduleI_or_moduleO = nullptr;
    reset_info_ReloadLink_module_IorO();
    // Must come before ZW_Cleanup, while the allocator the table is returned to is still up.
    ZW_Free(StringTable);
    StringTable = nullptr;
    OSReport("Pellavineブートローダ終了\n");
    ZW_Cleanup();
    return 0;
}
