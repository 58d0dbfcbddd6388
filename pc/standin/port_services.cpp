// Stand-in for the port services not built yet (updater, Korean text,
// the input script's game commands): every call answers "nothing
// to do".
#include "pc_input_script.h"
#include "pc_main.h"
#include "pc_port_services.h"

#include <cstdio>

s32 g_pc_ko_mode = 0;

// The script's game commands, logs and sound sweep write and read records of
// the play scene, the player, the villagers, the events and the sound, most
// of which do not exist yet: each such command says so at its frame (MENU and
// ITEM act).
s32 pc_script_menu_command(const PCScriptEvent* event, u32 frame);
void pc_script_debug_command(const PCScriptEvent* event, u32 frame) {
    if (pc_script_menu_command(event, frame)) return;
    printf("[INPUT] frame %u: not playing\n", frame);
}
void pc_script_mp_command(const char*, u32 frame) { printf("[INPUT] frame %u: not playing\n", frame); }
void pc_script_fg_dump(const PCScriptEvent*, u32 frame) { printf("[INPUT] frame %u: not playing\n", frame); }
void pc_script_sound_sweep_frame(void) {}

void pc_update_init(void) {}
void pc_update_frame(void) {}
const char* pc_update_restart_path(void) { return nullptr; }
void pc_ko_init(void) {}
const char* pc_ko_patched_str(s32, const char* def) { return def; }
__attribute__((weak)) void pc_ko_osk_pad(u16*, s8*, s8*) {}


// The Korean text layer until it is built: plain text everywhere.
__attribute__((weak)) s32 pc_ko_is_pair(const u8*) { return 0; }
__attribute__((weak)) u8 pc_ko_font_offset(u16) { return 0; }
__attribute__((weak)) s32 pc_ko_glyph_slot(s32) { return 0; }
__attribute__((weak)) s32 pc_ko_expand(const u8* text, s32 length, s32, const u8** out) {
    if (out != nullptr) *out = text;
    return length;
}
__attribute__((weak)) void pc_ko_fix_josa(u8*, s32) {}
__attribute__((weak)) s32 pc_ko_voice(const u8*, s32) { return -2; }
__attribute__((weak)) void pc_ko_voice_log(s32, const u8*, s32) {}
__attribute__((weak)) const u8* pc_ko_word_ending(const u8* ending) { return ending; }
