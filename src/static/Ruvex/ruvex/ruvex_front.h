// The game's 8-bit front end: controller sampling and the 8-bit controller
// words, the emulated-frame step with turbo buttons, the developer speed and
// pause rules of a game frame, the ROM list of the disc archive with its
// selection rules and the debug picker's window, and the card games of the
// host ROM folder.
#pragma once
#include "pc_types.h"

// Console pad bits as the front end reads them.
enum : u32 {
    RUVEX_PAD_LEFT = 0x0001,
    RUVEX_PAD_RIGHT = 0x0002,
    RUVEX_PAD_DOWN = 0x0004,
    RUVEX_PAD_UP = 0x0008,
    RUVEX_PAD_Z = 0x0010,
    RUVEX_PAD_R = 0x0020,
    RUVEX_PAD_L = 0x0040,
    RUVEX_PAD_A = 0x0100,
    RUVEX_PAD_B = 0x0200,
    RUVEX_PAD_X = 0x0400,
    RUVEX_PAD_Y = 0x0800,
    RUVEX_PAD_START = 0x1000,
    RUVEX_STICK_LEFT = 0x01000000,
    RUVEX_STICK_RIGHT = 0x02000000,
    RUVEX_STICK_DOWN = 0x04000000,
    RUVEX_STICK_UP = 0x08000000,
};

// One controller port as read this frame: status 0 a controller, -1 none,
// anything else an error.
struct RuvexPortRead {
    s8 status;
    u32 held;
    u8 analog_l, analog_r;
};

// Where the emulated frames go; the bridge by default. Tests put a recorder
// in its place.
struct RuvexCoreCalls {
    void (*set_input)(u8 buttons);
    u16* (*frame)(void);
    void (*render)(const u16* picture);
    void (*sync_wram)(void* destination);
    void (*sound_write)(s32 chip, s32 value, s32 cycle);
};

constexpr s32 RUVEX_REPEAT_DELAY = 15;
constexpr s32 RUVEX_PAUSE_SOUND_REQUESTS = 262;
constexpr s32 RUVEX_DEMO_FRAMES = 1200;
constexpr s32 RUVEX_PICKER_LINES = 18;
// The picker's background: one quad over the 640 x 480 screen, its corners'
// colours (RGBA) from the top left clockwise: dark green shading to black,
// dark blue at the bottom right.
constexpr u32 RUVEX_PICKER_SHADE[4] = {0x00500000u, 0u, 0x00005000u, 0u};
constexpr u32 RUVEX_RAPID_STEP = 0x54330000u;
constexpr u32 RUVEX_WRAM_SIZE = 2048;
constexpr u32 RUVEX_MIN_ROM_FILE = 17;

class RuvexFront {
public:
    RuvexFront();

    // ---- controllers
    // Samples four ports; returns the mask of ports to reset (no controller).
    u32 samplePorts(const RuvexPortRead reads[4]);
    // Reads the four pads of the framework, resets empty ports and samples.
    void nohbxInput();
    void keyConvert();
    // The byte the core reads for this emulated frame (after turbo_counter
    // has been advanced).
    u8 coreByte() const;
    // One emulated frame: input byte, core frame, picture, work-RAM mirror.
    void threadExec(u32 flags);

    // ---- a game frame after the controllers were read
    // developer: the framework's development mode; cstick_x: controller 1's
    // C stick. Runs the pause, speed and emulated frames of the frame.
    void runFrames(bool developer, f32 cstick_x);
    // Advances the picker's demo and the picker toggles from the pads.
    void pickerButtons();
    void sendPauseSound();

    // ---- the ROM list
    // Appends the archive folder at path; with text null only counts.
    u32 entryList(const char* path, char* text);
    // Uses an already made list (texts one after another).
    void setList(const char* const* entries, s32 count);
    // Selects the entry of game_no; -1 when no file entry exists for it and
    // no ROM has been loaded in this run.
    s32 selectGame();
    // Steps over folder markers from the selection; -1 as selectGame.
    s32 skipMarkers();
    // First line of the picker's window.
    s32 pickerFirstLine() const;
    void pickerCursor();
    // The picker's shaded background over the whole screen, drawn first.
    void pickerShade() const;
    // The picker's texts for this frame.
    void pickerTexts() const;
    void freeList();

    // Controllers.
    u8 InputValid[4];
    u32 InputData[4], InputButton[4], InputTrigger[4], InputRepeat[4], InputRepeatCount[4];
    // The 8-bit controller words of ports 1, 3, 2 and 4, in this order.
    u32 pad_word[4];
    u8 rapid_mode_a, rapid_mode_b;
    u32 rapid_count;
    // Emulated frames since the program started; kept across game runs.
    static u32 turbo_counter;
    u8* wram_mirror;  // the state record's work-RAM mirror, or null

    // Developer settings.
    u8 obj_limit_off;
    u8 lowreso;
    u8 hispeed_mode, slow_mode, slow_mode_sub, speed_show;
    s32 frames_run;  // emulated frames of the last game frame

    // Picker.
    u8 filer_mode_enable, filer_mode, filer_demo_mode;
    s32 filer_demo_count;

    // The ROM list.
    const char** kestrorom_filename_ptrs;
    char* kestrorom_filename_strbuf;
    s32 kestrorom_count, kestrorom_idx, kestrorom_idx_loaded;
    u8 kestrorom_memcard;
    u8 game_no;
    bool owns_list;

    RuvexCoreCalls core;
};

// ---- the host ROM folder ("kestro_roms" under the working folder)
// Lists the regular files named *.kestro (any case) sorted without case;
// returns the count (0 when the folder cannot be opened).
s32 pc_kestro_rom_scan(char*** out);
void pc_kestro_rom_free(char** list, s32 count);
s32 pc_kestro_rom_cmp(const char* a, const char* b);
// The 10-byte title of a file name: extension dropped, space padded.
void pc_kestro_rom_copy_title(char* destination, const char* name);
// Stores the number of ROM files and writes the titles of the first
// min(count, capacity / 10). Returns 0.
s32 memcard_game_list(s32* count, char* destination, s32 capacity);
// Loads the index-th ROM file into buffer (capacity bytes); 0 with its size
// in *size, or -128.
s32 pc_kestro_rom_load(u8* buffer, u32 capacity, s32 index, u32* size, char* name_out, u32 name_capacity);
