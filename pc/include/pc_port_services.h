// Port services: updater, Korean text support, autosave.
#pragma once
#include "pc_types.h"

#include <cstddef>

extern s32 g_pc_ko_mode;

void pc_update_init(void);
void pc_update_frame(void);
const char* pc_update_restart_path(void);
void pc_ko_init(void);
const char* pc_ko_patched_str(s32 id, const char* def);
void pc_ko_osk_pad(u16* buttons, s8* stick_x, s8* stick_y);
void pc_autosave_quit(void);
void pc_autosave_request_save(void);
void pc_autosave_scene_end(void);


// The Korean text layer as the message and font code call it; outside Korean
// mode each answers the plain value.
s32 pc_ko_is_pair(const u8* text);
u8 pc_ko_font_offset(u16 code);
s32 pc_ko_glyph_slot(s32 glyph);
s32 pc_ko_expand(const u8* text, s32 length, s32 slot, const u8** out);
void pc_ko_fix_josa(u8* text, s32 length);
s32 pc_ko_voice(const u8* text, s32 previous);
void pc_ko_voice_log(s32 msg, const u8* text, s32 voice);
// A villager's four-character word ending as the text mode shows it.
const u8* pc_ko_word_ending(const u8* ending);
