// Stand-in for the port services not built yet (the Korean text layer):
// every call answers "nothing to do".
#include "pc_main.h"
#include "pc_port_services.h"


__attribute__((weak)) void pc_ko_osk_pad(u16*, s8*, s8*) {}
// No Korean on-screen keyboard to reset.
void pc_ko_osk_reset(void) {}


// The Korean text layer until it is built: plain text everywhere.
__attribute__((weak)) s32 pc_ko_is_pair(const u8*) { return 0; }
__attribute__((weak)) f32 pc_ko_line_char_width(const u16*) { return 12.0f; }
__attribute__((weak)) void pc_ko_editor_draw(Game*, f32, f32) {}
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
