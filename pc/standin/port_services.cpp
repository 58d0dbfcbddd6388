// Stand-in for the port services (updater, Korean text, input scripts,
// autosave) until they are built: every call answers "nothing to do".
#include "pc_input_script.h"
#include "pc_main.h"
#include "pc_port_services.h"

#include <cstdio>
#include <zlib.h>

s32 g_pc_ko_mode = 0;

static s32 s_script_fast = 0;

s32 pc_input_script_load(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "[INPUT] cannot open script %s\n", path);
        return 0;
    }
    fclose(f);
    printf("[INPUT] loaded %d events from %s\n", 0, path);
    return 1;
}
void pc_input_script_set_fast(s32 on) { s_script_fast = on; }
s32 pc_input_script_frame(u32) { return 1; }
s32 pc_input_script_draws_next(void) { return 0; }
__attribute__((weak)) void pc_input_script_apply(u16*, s8*, s8*) {}
s32 pc_input_script_active(void) { return 0; }

void pc_update_init(void) {}
void pc_update_frame(void) {}
const char* pc_update_restart_path(void) { return nullptr; }
void pc_ko_init(void) {}
const char* pc_ko_patched_str(s32, const char* def) { return def; }
__attribute__((weak)) void pc_ko_osk_pad(u16*, s8*, s8*) {}
void pc_autosave_quit(void) {}
void pc_autosave_request_save(void) {}
void pc_autosave_scene_end(void) {}

s32 g_pc_skip_draw = 0;

// Raw DEFLATE over zlib (negative window bits: no zlib or gzip wrapper).
// True only when the final block ends exactly at out_length bytes.
bool ko_inflate(const void* in, size_t in_length, void* out, size_t out_length) {
    if (!in || !out || in_length > 0xFFFFFFFFu || out_length > 0xFFFFFFFFu) return false;
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(in));
    z.avail_in = static_cast<uInt>(in_length);
    z.next_out = static_cast<Bytef*>(out);
    z.avail_out = static_cast<uInt>(out_length);
    const int rc = inflate(&z, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && z.total_out == out_length;
    inflateEnd(&z);
    return ok;
}
