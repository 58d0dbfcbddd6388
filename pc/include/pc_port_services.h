// Port services: updater, Korean text support, autosave.
#pragma once
#include "pc_types.h"

#include <cstddef>

extern s32 g_pc_ko_mode;

// Finishes or undoes what an interrupted update left (early, before the
// files it may have been replacing are read).
void pc_update_init(void);
// The look for a newer release at start-up, once the program is known to
// run here (past the disc and its relocation map).
void pc_update_auto_check(void);
void pc_update_frame(void);
const char* pc_update_restart_path(void);
// The updater as the menus show it: this program's version, the state (0
// idle, 1 checking, 2 up to date, 3 available, 4 downloading, 5 installed,
// 6 failed), progress per mille, message and the version on offer.
const char* pc_update_version(void);
s32 pc_update_state(void);
s32 pc_update_progress(void);
const char* pc_update_message(void);
const char* pc_update_new_version(void);
// True when the program's own folder is known (else nothing is offered).
s32 pc_update_supported(void);
void pc_update_check_now(void);
// 1 when a download was started (only while a release is on offer).
s32 pc_update_start_download(void);
void pc_update_cancel(void);
// The address of the releases page (from the `update_repo` setting); false
// when the setting is not usable.
bool pc_update_releases_page(char* out, size_t size);
void pc_update_skip(void);
// The Korean patch installer: a Korean disc made; start (1 when it started);
// state 0 idle, 1 working, 2 installed, 3 failed; progress per mille.
s32 pc_ko_patch_installed(void);
s32 pc_ko_patch_start(void);
void pc_ko_patch_poll(void);
s32 pc_ko_patch_state(void);
s32 pc_ko_patch_progress(void);
const char* pc_ko_patch_message(void);
const char* pc_ko_patch_detail(void);
void pc_ko_patch_cancel(void);
void pc_ko_patch_reset(void);
// Reads the disc's main data module once; the patched one turns Korean mode
// on ("[PC] Korean patch detected").
void pc_ko_init(void);
// The string at an offset of the patch's added section in Korean mode, else
// the fallback.
const char* pc_ko_patched_str(s32 id, const char* def);
// A pointer into the added section's copy; null past its end or without one.
const u8* pc_ko_s7(u32 offset);
u32 pc_ko_s7_size(void);
// A pointer field of the data section (its position) as the patched module
// points it, or the fallback (outside Korean mode, no such field, a target
// past its section).
const void* pc_ko_data_ptr(u32 position, const void* fallback);
// The data-section offset a pointer field points at; -1 when none.
s64 pc_ko_data_target(u32 position);
// The big-endian word at a data-section position, else the fallback.
u32 pc_ko_data_u32(u32 position, u32 fallback);
// The length of a text the redirects may have replaced, cut to what can be
// read: for the caller's own text (own, own_length) no more than its own
// length, for one in the patch's copies no more than the copy holds after
// it, for anything else 0.
u32 pc_ko_text_fit(const void* text, u32 length, const void* own, u32 own_length);
// For count records stride bytes apart holding a string pointer and its
// length: each pair as the patched table at position + i * step gives them;
// nothing when position is -1.
void pc_ko_redirect_strings(const void** pointers, u32* lengths, s32 stride, s32 count, s64 position, s32 step);
void pc_ko_osk_pad(u16* buttons, s8* stick_x, s8* stick_y);
// Back to the first page with nothing pressed (a text editor opened).
void pc_ko_osk_reset(void);
// A finger on the Korean on-screen keyboard (pressed 0 lets go, x and y
// window fractions); 1 when the keyboard takes it.
s32 pc_ko_osk_touch(s32 pressed, f32 x, f32 y);
void pc_autosave_quit(void);
void pc_autosave_request_save(void);
void pc_autosave_scene_end(void);


// The Korean text layer as the message and font code call it; outside Korean
// mode each answers the plain value.
s32 pc_ko_is_pair(const u8* text);
// The lead and trail byte of a Korean glyph.
void pc_ko_encode_glyph(u16 glyph, u8 out[2]);
// The width of the character at text for line checks (second byte of a pair
// 0); begin is where the text starts.
f32 pc_ko_line_char_width(const u16* text, const u16* begin);
// Draws the Korean on-screen keyboard in the text editor's place.
struct Game;
void pc_ko_editor_draw(Game* game, f32 x, f32 y);
u8 pc_ko_font_offset(u16 code);
// The glyph index of a Korean pair (bytes, or 16-bit units of one byte
// each), -1 for none.
s32 pc_ko_glyph_index(const u8* text);
s32 pc_ko_glyph_index_w(const u16* text);
// A cell (1-255) of the font's second texture that now shows the glyph.
s32 pc_ko_glyph_slot(s32 glyph);
s32 pc_ko_expand(const u8* text, s32 length, s32 slot, const u8** out);
// The particle after an inserted text (text, length bytes) in the form that
// suits its last word; end bounds the message buffer.
void pc_ko_fix_josa(u8* text, s32 length, const u8* end);
s32 pc_ko_voice(const u8* text, s32 previous);
void pc_ko_voice_log(s32 msg, const u8* text, s32 voice);
// Non-zero: pc_ko_voice_log prints what it is given (the script's VOICELOG).
extern s32 g_pc_ko_voice_log;
// A villager's four-character word ending as the text mode shows it.
const u8* pc_ko_word_ending(const u8* ending);
// The Korean line editor's 18-byte text of an editor mode; null outside
// Korean mode (the game's own buffer then holds what was typed).
u8* pc_ko_ledit_buf(s32 mode);
// Whether the Korean editor's text (its first editor_length bytes, at most
// 18) spells a game string of length bytes, spaces not counting.
bool pc_ko_ledit_match(const u8* editor_text, s32 editor_length, const u8* game_str, s32 length);
