// The game's boot loader: starts the console OS layer, the sound system and
// the framework, loads the boot files, marks the game's data modules present
// and runs the hot-start loop in which the game entry runs the whole game.
#pragma once
#include "pc_types.h"
#include "sdk/os.h"

struct Gfx;

// Reset buffer: 16 words cleared at boot; word 15 holds the boot flags.
#define NMI_BUFFER_WORDS 16
#define NMI_FLAGS_WORD 15
extern u32 osAppNMIBuffer[NMI_BUFFER_WORDS];

#define BOOT_FLAG_ZURUMODE 0x01        // debug (zuru) mode on
#define BOOT_FLAG_ABNORMAL_RESET 0x02  // the last reset came from an abnormal state
#define BOOT_FLAG_BOOTED 0x04          // boot done / abnormal-state marker
#define BOOT_FLAG_DEBUG_DISPLAY 0x08   // disc version 0x90 or more
#define BOOT_FLAG_DEVELOPMENT 0x10     // development console
#define BOOT_FLAG_PROCBAR 0x20         // disc version 0x99
#define BOOT_FLAG_ASSERT_SHOWN 0x40    // disc version above 0x8F
#define BOOT_FLAG_BIG_MEMORY 0x80      // memory above 24 MiB allowed
#define BOOT_FLAG_SHOP_PROMO 0x100     // shop-promotion version

// A hot-start function returns the next one, or null to end the loop.
typedef void* (*HotStartEntryFunc)(void);
extern HotStartEntryFunc HotStartEntry;

extern s32 fakemain_check;
extern OSTime InitialStartTime;
extern void* boot_copyDate;
extern void* StringTable;
// The sound system's ARAM size, computed at boot and read by the framework set-up.
extern u32 ZW_soundAramSize;

// Module markers: non-null while the module is present.
extern void* moduleD;
extern void* moduleA;
extern void* moduleI;
extern void* moduleO;
extern void* buff_p_for_moduleI_or_moduleO;
extern u32 buff_size_for_moduleI_or_moduleO;

// A loaded module as the address look-up sees it.
struct ModuleSection {
    u32 offset;  // bit 0 is a flag
    u32 size;
};
struct ModuleInfo {
    u32 id;
    ModuleInfo* next;
    u32 num_sections;
    ModuleSection* sections;
};
// Head of the list of loaded modules: empty in this program.
extern ModuleInfo* module_list_head;

// Boot sound buffer and its announced size.
#define BOOT_SOUND_BUFFER_SIZE 39168
#define BOOT_SOUND_SIZE 26272

int boot_main(int argc, char** argv);

s32 search_partial_address(u32 address, u32* module_id, u32* section, u32* offset, u32* extra);
u32 convert_partial_address(u32 address);
void* Get_free_buff_p_for_moduleI_or_moduleO(void);
void set_info_ReloadLink_module_IorO(void* start, void* end);
void reset_info_ReloadLink_module_IorO(void);
void ReloadLink_module_IorO(s32 kind);

u32 HotResetIplMenu(void);
void sys_romcheck(void);
s32 viBlack(s32 on);

// Appends the maker's logo, nine display-list commands, at *cursor and moves
// the cursor past them; the primitive colour takes the low 8 bits of alpha.
void make_dl_halvorsk_logo(Gfx** cursor, u32 alpha);

// The logo's static data: the boot's initial display list (segment 8), the
// logo's scale matrix (16.16 fixed point, 64 bytes) and the logo model.
extern Gfx boot_initial_dl[];
extern s32 halvorsk_logo_mtx[16];
extern Gfx halvorsk_logo_model[];

const void* ucode_GetPolyTextStart(void);
const void* ucode_GetPolyDataStart(void);
const void* ucode_GetSpriteTextStart(void);
const void* ucode_GetSpriteDataStart(void);

// The sound system's fatal-error callback.
void audioFatalCallback(void);

// Fault clients the boot registers with the exception screen.
void fault_callback_first(void* user, u32 param);
void fault_callback_vimode(void* user, u32 param);
void fault_callback_keyCheck(void* user, u32 param);
void fault_callback_OK(void* user, u32 param);
void fault_callback_Setumei(void* user, u32 param);
void fault_callback_scroll(void* user, u32 param);

// Debug-unlock combinations: held buttons in the high half, the pressed
// button in the low half (console pad masks).
#define FAULT_FIRST_UNLOCK_HELD 0x0070u    // L + R + Z
#define FAULT_FIRST_UNLOCK_PRESS 0x0100u   // A
#define FAULT_KEYCHECK_HELD 0x0C70u        // L + R + Z + X + Y
#define FAULT_KEYCHECK_PRESS 0x0200u       // B

// Steps of the boot, exposed for tests.
void adjustOSArena(void);
void sound_initial(void);
void sound_initial2(void);
void initial_menu_init(void);
void initial_menu_cleanup(void);
void LoadStringTable(const char* path);
// The boot menu thread record (null when none).
extern OSThread* initial_menu_thread;
