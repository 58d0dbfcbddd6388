// Stand-in for the port services not built yet (updater, Korean text):
// every call answers "nothing to do".
#include "pc_main.h"
#include "pc_port_services.h"


s32 g_pc_ko_mode = 0;

void pc_update_init(void) {}
void pc_update_frame(void) {}
const char* pc_update_restart_path(void) { return nullptr; }
void pc_ko_init(void) {}
const char* pc_ko_patched_str(s32, const char* def) { return def; }
__attribute__((weak)) void pc_ko_osk_pad(u16*, s8*, s8*) {}


// The Korean text layer until it is built: plain text everywhere.
__attribute__((weak)) s32 pc_ko_is_pair(const u8*) { return 0; }
__attribute__((weak)) void pc_ko_encode_glyph(u16, u8 out[2]) { out[0] = out[1] = ' '; }
__attribute__((weak)) f32 pc_ko_line_char_width(const u16*) { return 12.0f; }
__attribute__((weak)) void pc_ko_editor_draw(Game*, f32, f32) {}
__attribute__((weak)) u8 pc_ko_font_offset(u16) { return 0; }
__attribute__((weak)) s32 pc_ko_glyph_slot(s32) { return 0; }
__attribute__((weak)) s32 pc_ko_expand(const u8* text, s32 length, s32, const u8** out) {
    if (out != nullptr) *out = text;
    return length;
}
__attribute__((weak)) void pc_ko_fix_josa(u8*, s32) {}
__attribute__((weak)) s32 pc_ko_voice(const u8*, s32) { return -2; }
__attribute__((weak)) void pc_ko_voice_log(s32, const u8*, s32) {}
__attribute__((weak)) s32 g_pc_ko_voice_log = 0;
__attribute__((weak)) const u8* pc_ko_word_ending(const u8* ending) { return ending; }
__attribute__((weak)) u8* pc_ko_ledit_buf(s32) { return nullptr; }
__attribute__((weak)) bool pc_ko_ledit_match(const u8*, const u8*, s32) { return false; }

// The updater until it is built: idle, never anything to offer.
const char* pc_update_version(void) { return "0.1.0"; }
s32 pc_update_state(void) { return 0; }
s32 pc_update_progress(void) { return 0; }
const char* pc_update_message(void) { return ""; }
const char* pc_update_new_version(void) { return ""; }
void pc_update_check_now(void) {}
void pc_update_start_download(void) {}
void pc_update_cancel(void) {}
void pc_update_skip(void) {}

// The Korean patch installer until it is built: idle, nothing installed,
// nothing starts.
s32 pc_ko_patch_installed(void) { return 0; }
s32 pc_ko_patch_start(void) { return 0; }
void pc_ko_patch_poll(void) {}
s32 pc_ko_patch_state(void) { return 0; }
s32 pc_ko_patch_progress(void) { return 0; }
const char* pc_ko_patch_message(void) { return ""; }
const char* pc_ko_patch_detail(void) { return ""; }
void pc_ko_patch_cancel(void) {}
void pc_ko_patch_reset(void) {}
