// The program cache file "shader_cache/opengl.bin": every specialised GX
// program that links is kept as the driver's program binary, and the next
// start hands them all back, so a returning player meets no compile.
//
// Layout (little-endian u32 throughout, no padding): "GXC1", the key, then
// records of format, length, the configuration words, length binary bytes
// and a checksum of all of them. The key ties the file to one driver, one
// version of the shader sources and one record layout; any change starts a
// new file. A record whose checksum fails ends the readable part: a flipped
// configuration byte must not hand a program to another configuration.
#include "pc_main.h"
#include "pc_gx_cache_bytes.h"
#include "pc_gx_shader_internal.h"
#include "pc_shader_sources.h"

#include <glad/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using pc_gx_cache::fnv_bytes;
using pc_gx_cache::get_u32;
using pc_gx_cache::put_u32;

constexpr u32 kMagic = 0x31435847;  // "GXC1"
constexpr u32 kLayoutVersion = 2;
constexpr u32 kMaxBinary = 16u * 1024u * 1024u;
constexpr long kHeaderBytes = 8;
constexpr size_t kConfigBytes = sizeof(PCGXConfig);
constexpr size_t kRecordHead = 8;
constexpr size_t kRecordTail = 4;  // the checksum
constexpr const char* kDir = "shader_cache";
constexpr const char* kPath = "shader_cache/opengl.bin";

FILE* s_file = nullptr;
long s_end = 0;  // where the next record goes: the end of the last whole record

// A string with its terminating zero; a string the driver does not give is
// left out.
u32 fnv_string(u32 h, const char* s) { return s ? fnv_bytes(h, s, std::strlen(s) + 1) : h; }

u32 cache_key() {
    u8 head[8];
    put_u32(head, kLayoutVersion);
    put_u32(head + 4, PC_GX_CONFIG_WORDS);
    u32 h = fnv_bytes(0x811C9DC5u, head, sizeof head);
    h = fnv_string(h, reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    h = fnv_string(h, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    h = fnv_string(h, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    h = fnv_string(h, pc_shader_gx_vert);
    h = fnv_string(h, pc_shader_gx_frag);
    return h;
}

u32 record_sum(const u8* head, const PCGXConfig& cfg, const u8* binary, u32 length) {
    u32 h = fnv_bytes(0x811C9DC5u, head, kRecordHead);
    h = fnv_bytes(h, &cfg, kConfigBytes);
    return fnv_bytes(h, binary, length);
}

// Gives one record's binary to the driver; fills the slot when it links.
bool adopt(const PCGXConfig& cfg, u32 format, const u8* binary, u32 length) {
    const u32 hash = pc_gx_config_hash(&cfg);
    const s32 index = pc_gx_program_probe(&cfg, hash);
    if (index < 0) return false;
    PCGXProgramSlot* slot = pc_gx_program_slot(index);
    if (!slot || slot->state != PC_GX_SLOT_EMPTY) return false;  // an earlier record filled it
    if (pc_gx_program_filled() >= PC_GX_PROGRAM_MAX_FILLED) return false;

    PCGXProgram prog{};
    prog.program = glCreateProgram();
    if (!prog.program) return false;
    glProgramBinary(prog.program, format, binary, (GLsizei)length);
    GLint linked = GL_FALSE;
    glGetProgramiv(prog.program, GL_LINK_STATUS, &linked);
    // A binary the driver refuses is compiled from source again when a draw
    // needs it; only a linked one is finished (which reports failures).
    if (linked != GL_TRUE || !pc_gx_program_finish("cached", &prog)) {
        glDeleteProgram(prog.program);
        return false;
    }
    slot->cfg = cfg;
    slot->hash = hash;
    slot->prog = prog;
    slot->state = PC_GX_SLOT_READY;
    pc_gx_program_count_filled();
    return true;
}

}  // namespace

s32 pc_gx_cache_load(void) {
    pc_gx_cache_close();
    if (!glProgramBinary || !glGetProgramBinary) return 0;
    const u32 key = cache_key();

    s32 loaded = 0;
    bool valid = false;
    bool cut = false;  // a short or damaged record ends the readable part
    long end = kHeaderBytes;
    if (FILE* f = pc_fopen_regular(kPath, "rb")) {
        u8 head[kHeaderBytes];
        valid = std::fread(head, 1, sizeof head, f) == sizeof head && get_u32(head) == kMagic &&
                get_u32(head + 4) == key;
        while (valid) {
            u8 rec[kRecordHead];
            PCGXConfig cfg;
            const size_t got = std::fread(rec, 1, sizeof rec, f);
            if (got == 0 && std::feof(f)) break;  // the file ends after a whole record
            if (got != sizeof rec || std::fread(&cfg, 1, kConfigBytes, f) != kConfigBytes) {
                cut = true;
                break;
            }
            const u32 format = get_u32(rec);
            const u32 length = get_u32(rec + 4);
            if (length == 0 || length > kMaxBinary) {
                cut = true;
                break;
            }
            u8* binary = static_cast<u8*>(std::malloc(length));
            if (!binary) break;  // the record itself is whole: keep it
            u8 tail[kRecordTail];
            if (std::fread(binary, 1, length, f) != length || std::fread(tail, 1, sizeof tail, f) != sizeof tail ||
                get_u32(tail) != record_sum(rec, cfg, binary, length)) {
                std::free(binary);
                cut = true;
                break;
            }
            end += (long)(kRecordHead + kConfigBytes + length + kRecordTail);
            if (adopt(cfg, format, binary, length)) ++loaded;
            std::free(binary);
        }
        std::fclose(f);
    }

    mkdir(kDir, 0755);  // an existing folder is fine
    if (valid) {
        // Records after a torn one could never be read back: cut the file
        // at the last whole record before anything is appended.
        if (cut && truncate(kPath, end) != 0) {
            valid = false;
        }
    }
    if (valid) {
        s_file = pc_fopen_regular(kPath, "ab");
        s_end = end;
    } else {
        s_file = pc_fopen_regular(kPath, "wb");
        if (s_file) {
            u8 head[kHeaderBytes];
            put_u32(head, kMagic);
            put_u32(head + 4, key);
            if (std::fwrite(head, 1, sizeof head, s_file) != sizeof head || std::fflush(s_file) != 0) {
                std::fclose(s_file);
                s_file = nullptr;
                std::remove(kPath);
            }
            s_end = kHeaderBytes;
        }
    }
    return loaded;
}

void pc_gx_cache_store(const PCGXProgramSlot* slot) {
    if (!s_file || !slot || !slot->prog.program) return;
    GLint length = 0;
    glGetProgramiv(slot->prog.program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length < 1 || (u32)length > kMaxBinary) return;
    u8* binary = static_cast<u8*>(std::malloc((size_t)length));
    if (!binary) return;
    GLsizei got = 0;
    GLenum format = 0;
    glGetProgramBinary(slot->prog.program, length, &got, &format, binary);
    if (got > 0 && got <= length) {
        u8 rec[kRecordHead];
        put_u32(rec, format);
        put_u32(rec + 4, (u32)got);
        u8 tail[kRecordTail];
        put_u32(tail, record_sum(rec, slot->cfg, binary, (u32)got));
        const bool ok = std::fwrite(rec, 1, sizeof rec, s_file) == sizeof rec &&
                        std::fwrite(&slot->cfg, 1, kConfigBytes, s_file) == kConfigBytes &&
                        std::fwrite(binary, 1, (size_t)got, s_file) == (size_t)got &&
                        std::fwrite(tail, 1, sizeof tail, s_file) == sizeof tail && std::fflush(s_file) == 0;
        if (ok) {
            s_end += (long)(kRecordHead + kConfigBytes + (size_t)got + kRecordTail);
        } else {
            // A torn record would hide every later one: take it off again
            // and store nothing more this run.
            std::fclose(s_file);
            s_file = nullptr;
            truncate(kPath, s_end);
        }
    }
    std::free(binary);
}

void pc_gx_cache_close(void) {
    if (s_file) std::fclose(s_file);
    s_file = nullptr;
    s_end = 0;
}
