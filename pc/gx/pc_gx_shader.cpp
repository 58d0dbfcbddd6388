// OpenGL programs of the GX shaders: one uber program that reads the shader
// configuration at run time, and specialised programs with a configuration
// baked in, compiled in the background where the driver allows and used once
// they are ready. A draw never waits for a compile: until the specialised
// program for its configuration has linked, the uber program draws.
#include "pc_gx_config.h"
#include "pc_gx_shader_internal.h"
#include "pc_gx_state.h"
#include "pc_main.h"
#include "pc_settings.h"
#include "pc_shader_sources.h"

#include <SDL.h>
#include <glad/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef GL_COMPLETION_STATUS_KHR
#define GL_COMPLETION_STATUS_KHR 0x91B1
#endif
#ifndef GL_PROGRAM_BINARY_RETRIEVABLE_HINT
#define GL_PROGRAM_BINARY_RETRIEVABLE_HINT 0x8257
#endif
#ifndef GL_NUM_PROGRAM_BINARY_FORMATS
#define GL_NUM_PROGRAM_BINARY_FORMATS 0x87FE
#endif

enum {
    CFG_VEC4S = PC_GX_CONFIG_WORDS / 4,
    CFG_SWAP_VEC4 = PC_GXC_SWAP_BASE / 4,
    CFG_STAGE_VEC4 = PC_GX_CONFIG_STAGE_BASE / 4,
};
static_assert(PC_GX_CONFIG_WORDS % 4 == 0, "the configuration uploads as whole ivec4");

// ---------------------------------------------------------------------------
// Shader text

static const char k_macros[] =
    "#define VS_IN(n) layout(location = n) in\n"
    "#define VARYING_OUT(n) out\n"
    "#define VARYING_IN(n) in\n"
    "#define FRAG_OUT out\n"
    "#define DATA_BLOCK(b, name, type, var, n) uniform type var[n]\n"
    "#define TEXTURES(b) uniform sampler2D\n";

// Whether the programs index their sampler array by a value the draw fixes:
// with GL_ARB_gpu_shader5, which 4.x drivers offer in a 3.3 context.
static s32 s_dynamic_samplers = 0;

void pc_gx_shader_dynamic_samplers(s32 on) { s_dynamic_samplers = on ? 1 : 0; }

// Appends formatted text at *len, writing only what fits in size (always
// zero-terminated when size > 0); *len grows by the full length.
static void put(char* out, s32 size, s32* len, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
static void put(char* out, s32 size, s32* len, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    char* dst = nullptr;
    size_t room = 0;
    if (out && *len < size) {
        dst = out + *len;
        room = (size_t)(size - *len);
    }
    int n = vsnprintf(dst, room, fmt, ap);
    va_end(ap);
    if (n > 0) *len += n;
}

// The text of a program: specialised (uber 0, cfg's words baked in), the
// uber program (uber 1, stages 0) or an uber variant for one stage count
// without indirect stages (uber 1, stages 1-4: both counts are constants
// there, the other words read at run time).
static s32 shader_text(s32 stage, s32 uber, s32 stages, const PCGXConfig* cfg, char* out, s32 size) {
    static const PCGXConfig zero = {};
    if (!cfg) cfg = &zero;
    s32 len = 0;
    if (out && size > 0) out[0] = '\0';
    put(out, size, &len, "#version 330 core\n%s%s#define DYNAMIC_SAMPLERS %d\n",
        s_dynamic_samplers ? "#extension GL_ARB_gpu_shader5 : require\n" : "", k_macros, (int)s_dynamic_samplers);
    put(out, size, &len,
        "#define GX_UBER %d\n#define GX_CFG_VEC4S %d\n#define GX_CFG_SWAP_VEC4 %d\n#define GX_CFG_STAGE_VEC4 %d\n",
        uber ? 1 : 0, (int)CFG_VEC4S, (int)CFG_SWAP_VEC4, (int)CFG_STAGE_VEC4);
    if (stages) put(out, size, &len, "#define UBER_STAGES %d\n", (int)stages);
    for (s32 i = 0; i < PC_GX_CONFIG_WORDS; ++i) {
        const char* name = pc_gx_config_word_name(i);
        if (stages && i == PC_GXC_NUM_STAGES)
            put(out, size, &len, "#define C_%s %d\n", name, (int)stages);
        else if (stages && i == PC_GXC_NUM_IND)
            put(out, size, &len, "#define C_%s 0\n", name);
        else if (uber)
            put(out, size, &len, "#define C_%s (gx_cfg[%d].%c)\n", name, i / 4, "xyzw"[i % 4]);
        else
            put(out, size, &len, "#define C_%s %d\n", name, cfg->w[i]);
    }
    put(out, size, &len, "%s", stage == 0 ? pc_shader_gx_vert : pc_shader_gx_frag);
    return len;
}

s32 pc_gx_varying_slots(void) {
    static const char kOut[] = "VARYING_OUT(";
    s32 slots = 0;
    for (const char* p = std::strstr(pc_shader_gx_vert, kOut); p; p = std::strstr(p + 1, kOut)) {
        const s32 location = std::atoi(p + sizeof kOut - 1);
        if (location + 1 > slots) slots = location + 1;
    }
    return slots;
}

s32 pc_gx_varyings_fit(s32 vertex_out, s32 fragment_in) {
    const s32 need = pc_gx_varying_slots() * 4;
    return vertex_out >= need && fragment_in >= need;
}

s32 pc_gx_shader_text(s32 stage, s32 uber, const PCGXConfig* cfg, char* out, s32 size) {
    return shader_text(stage, uber, 0, cfg, out, size);
}

s32 pc_gx_uber_variant_text(s32 stage, s32 stages, char* out, s32 size) {
    if (stages < 1 || stages > PC_GX_CONFIG_STAGES) return -1;
    return shader_text(stage, 1, stages, nullptr, out, size);
}

// The text in a fresh buffer (free with std::free), or null.
static char* shader_text_alloc(s32 stage, s32 uber, s32 stages, const PCGXConfig* cfg) {
    s32 len = shader_text(stage, uber, stages, cfg, nullptr, 0);
    char* text = static_cast<char*>(std::malloc((size_t)len + 1));
    if (!text) return nullptr;
    shader_text(stage, uber, stages, cfg, text, len + 1);
    return text;
}

// ---------------------------------------------------------------------------
// State

typedef void (*MaxCompilerThreadsFn)(GLuint count);
typedef void (*ProgramParameteriFn)(GLuint program, GLenum pname, GLint value);

static PCGXProgram s_uber;
// Uber variants by stage count (index count - 1); only prog and state used.
static PCGXProgramSlot s_variants[PC_GX_CONFIG_STAGES];
static bool s_variants_only = false;
static PCGXProgramSlot* s_table = nullptr;
static s32 s_filled = 0;
static s32 s_loaded = 0;
static s32 s_compiled = 0;
static s32 s_failed = 0;
static u64 s_compile_ticks = 0;
static s32 s_reported = 0;  // compiled + failed at the last statistics line
static s32 s_last_ready = -1;
static u64 s_draws_spec = 0, s_draws_variant = 0, s_draws_uber = 0;
static bool s_binaries = false;
static bool s_parallel = false;
static ProgramParameteriFn s_program_parameteri = nullptr;

// Block versions, raised whenever the GX layer rewrites a block; a program
// whose uploaded version differs receives the block before it draws.
static u32 s_ver_vert = 1;
static u32 s_ver_frag = 1;
static u32 s_ver_cfg = 1;

static bool has_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* ext = glGetStringi(GL_EXTENSIONS, (GLuint)i);
        if (ext && std::strcmp(reinterpret_cast<const char*>(ext), name) == 0) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Building and finishing programs

static GLuint compile_shader(GLenum type, s32 stage, s32 uber, s32 stages, const PCGXConfig* cfg) {
    char* text = shader_text_alloc(stage, uber, stages, cfg);
    if (!text) return 0;
    GLuint shader = glCreateShader(type);
    const GLchar* src = text;
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    std::free(text);
    return shader;
}

// Compiles and links a program; with parallel compilation the link may still
// be running when this returns. Compile errors show at the link.
static GLuint build_program(s32 uber, s32 stages, const PCGXConfig* cfg) {
    GLuint vs = compile_shader(GL_VERTEX_SHADER, 0, uber, stages, cfg);
    GLuint fs = compile_shader(GL_FRAGMENT_SHADER, 1, uber, stages, cfg);
    GLuint prog = glCreateProgram();
    if (vs) glAttachShader(prog, vs);
    if (fs) glAttachShader(prog, fs);
    if (s_binaries && !uber && s_program_parameteri)
        s_program_parameteri(prog, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(prog);
    // Deleting attached shaders only flags them; their logs stay readable
    // until the program goes.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return prog;
}

s32 pc_gx_program_finish(const char* name, PCGXProgram* prog) {
    GLint linked = GL_FALSE;
    glGetProgramiv(prog->program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024];
        GLsizei n = 0;
        log[0] = '\0';
        glGetProgramInfoLog(prog->program, sizeof log, &n, log);
        fprintf(stderr, "[PC/TEV] %s program failed to link: %s\n", name, log);
        GLuint shaders[2] = {0, 0};
        GLsizei count = 0;
        glGetAttachedShaders(prog->program, 2, &count, shaders);
        for (GLsizei i = 0; i < count && i < 2; ++i) {
            log[0] = '\0';
            n = 0;
            glGetShaderInfoLog(shaders[i], sizeof log, &n, log);
            if (log[0]) fprintf(stderr, "[PC/TEV] %s\n", log);
        }
        return 0;
    }
    prog->loc_vert = glGetUniformLocation(prog->program, "gx_vert");
    prog->loc_frag = glGetUniformLocation(prog->program, "gx_frag");
    prog->loc_cfg = glGetUniformLocation(prog->program, "gx_cfg");
    prog->uploaded_vert = prog->uploaded_frag = prog->uploaded_cfg = 0;

    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(prog->program);
    // The sampler array u_units: element i samples unit i.
    GLint units[PC_GX_TEX_UNITS];
    for (s32 unit = 0; unit < PC_GX_TEX_UNITS; ++unit) units[unit] = unit;
    const GLint loc = glGetUniformLocation(prog->program, "u_units");
    if (loc != -1) glUniform1iv(loc, PC_GX_TEX_UNITS, units);
    glUseProgram((GLuint)previous);
    return 1;
}

// ---------------------------------------------------------------------------
// Program table

s32 pc_gx_program_probe(const PCGXConfig* cfg, u32 hash) {
    if (!s_table) return -1;
    for (u32 i = 0; i < PC_GX_PROGRAM_SLOTS; ++i) {
        s32 index = (s32)((hash + i) % PC_GX_PROGRAM_SLOTS);
        const PCGXProgramSlot& slot = s_table[index];
        if (slot.state == PC_GX_SLOT_EMPTY) return index;
        if (slot.hash == hash && std::memcmp(&slot.cfg, cfg, sizeof *cfg) == 0) return index;
    }
    return -1;
}

PCGXProgramSlot* pc_gx_program_slot(s32 index) {
    if (!s_table || index < 0 || index >= PC_GX_PROGRAM_SLOTS) return nullptr;
    return &s_table[index];
}

s32 pc_gx_program_filled(void) { return s_filled; }
void pc_gx_program_count_filled(void) { ++s_filled; }

s32 pc_gx_tev_program_state(const PCGXConfig* cfg) {
    if (!cfg) return PC_GX_SLOT_EMPTY;
    s32 index = pc_gx_program_probe(cfg, pc_gx_config_hash(cfg));
    return index < 0 ? PC_GX_SLOT_EMPTY : s_table[index].state;
}

// Completes a specialised program whose link has finished.
static void finish_slot(PCGXProgramSlot* slot) {
    if (pc_gx_program_finish("specialized", &slot->prog)) {
        slot->state = PC_GX_SLOT_READY;
        ++s_compiled;
        pc_gx_cache_store(slot);
    } else {
        slot->state = PC_GX_SLOT_FAILED;
        ++s_failed;
    }
}

// Starts the compile of an empty slot's program (and finishes it at once
// where the driver compiles in the caller's thread); false when the table
// is full.
static bool start_slot(PCGXProgramSlot* slot, const PCGXConfig* cfg, u32 hash) {
    if (s_filled >= PC_GX_PROGRAM_MAX_FILLED) return false;
    u64 start = SDL_GetPerformanceCounter();
    slot->cfg = *cfg;
    slot->hash = hash;
    std::memset(&slot->prog, 0, sizeof slot->prog);
    slot->prog.program = build_program(0, 0, cfg);
    slot->state = PC_GX_SLOT_COMPILING;
    ++s_filled;
    if (!s_parallel) finish_slot(slot);
    s_compile_ticks += SDL_GetPerformanceCounter() - start;
    return true;
}

void pc_gx_tev_prepare(const PCGXConfig* cfg) {
    if (!cfg || !g_pc_settings.specialized_shaders || !s_table || !s_uber.program) return;
    const u32 hash = pc_gx_config_hash(cfg);
    const s32 index = pc_gx_program_probe(cfg, hash);
    if (index < 0 || s_table[index].state != PC_GX_SLOT_EMPTY) return;
    start_slot(&s_table[index], cfg, hash);
}

// Whether a program built with parallel compilation has finished linking.
static bool link_done(GLuint program) {
    GLint done = GL_FALSE;
    glGetProgramiv(program, GL_COMPLETION_STATUS_KHR, &done);
    return done != GL_FALSE;
}

static void finish_variant(PCGXProgramSlot* v) {
    v->state = pc_gx_program_finish("uber variant", &v->prog) ? PC_GX_SLOT_READY : PC_GX_SLOT_FAILED;
}

// Starts the build of the uber variant for a stage count (finished at once
// where the driver compiles in the caller's thread).
static void start_variant(s32 stages) {
    PCGXProgramSlot* v = &s_variants[stages - 1];
    if (v->state != PC_GX_SLOT_EMPTY) return;
    u64 start = SDL_GetPerformanceCounter();
    std::memset(&v->prog, 0, sizeof v->prog);
    v->prog.program = build_program(1, stages, nullptr);
    v->state = PC_GX_SLOT_COMPILING;
    if (!s_parallel) finish_variant(v);
    s_compile_ticks += SDL_GetPerformanceCounter() - start;
}

// What draws a configuration whose specialised program is not ready: the
// uber variant of its stage count once built (far cheaper per pixel where
// the renderer runs every branch, as software renderers do), else the uber
// program. A variant is built the first time a draw meets a configuration
// that nothing has built ahead (may_start), after that draw's own program:
// built at start, or while a scene's prepared programs compile, the
// variants' larger compiles would hold back the programs the first frames
// are waiting for.
static PCGXProgram* uber_for(const PCGXConfig* cfg, bool may_start) {
    const s32 stages = cfg->w[PC_GXC_NUM_STAGES];
    if (cfg->w[PC_GXC_NUM_IND] != 0 || stages < 1 || stages > PC_GX_CONFIG_STAGES) return &s_uber;
    PCGXProgramSlot* v = &s_variants[stages - 1];
    if (v->state == PC_GX_SLOT_EMPTY && may_start) start_variant(stages);
    if (v->state == PC_GX_SLOT_COMPILING) {
        if (!link_done(v->prog.program)) return &s_uber;
        finish_variant(v);
    }
    return v->state == PC_GX_SLOT_READY ? &v->prog : &s_uber;
}

void pc_gx_tev_variants_only(s32 on) { s_variants_only = on != 0; }

s32 pc_gx_tev_variant_state(s32 stages) {
    if (stages < 1 || stages > PC_GX_CONFIG_STAGES) return PC_GX_SLOT_EMPTY;
    return s_variants[stages - 1].state;
}

// The program that draws the current configuration.
static PCGXProgram* choose_program(void) {
    if (!g_pc_settings.specialized_shaders || !s_table) return &s_uber;
    const PCGXConfig* cfg = &g_gx.config;
    if (s_variants_only) return uber_for(cfg, true);
    if (s_last_ready >= 0 && std::memcmp(&s_table[s_last_ready].cfg, cfg, sizeof *cfg) == 0)
        return &s_table[s_last_ready].prog;

    u32 hash = pc_gx_config_hash(cfg);
    s32 index = pc_gx_program_probe(cfg, hash);
    if (index < 0) return uber_for(cfg, true);
    PCGXProgramSlot* slot = &s_table[index];

    if (slot->state == PC_GX_SLOT_EMPTY) {
        // Met by a draw before anything built it ahead: its variant may
        // start, below, unless its own program is done at once.
        if (!start_slot(slot, cfg, hash)) return uber_for(cfg, true);
    } else if (slot->state == PC_GX_SLOT_COMPILING) {
        // Prepared ahead, or met by an earlier draw that started the variant.
        if (!link_done(slot->prog.program)) return uber_for(cfg, false);
        u64 start = SDL_GetPerformanceCounter();
        finish_slot(slot);
        s_compile_ticks += SDL_GetPerformanceCounter() - start;
    }

    if (slot->state == PC_GX_SLOT_READY) {
        s_last_ready = index;
        return &slot->prog;
    }
    return uber_for(cfg, true);
}

// ---------------------------------------------------------------------------
// Life cycle and draws

void pc_gx_tev_init(void) {
    GLint vertex_out = 0, fragment_in = 0;
    glGetIntegerv(GL_MAX_VERTEX_OUTPUT_COMPONENTS, &vertex_out);
    glGetIntegerv(GL_MAX_FRAGMENT_INPUT_COMPONENTS, &fragment_in);
    if (!pc_gx_varyings_fit(vertex_out, fragment_in))
        pc_fatal("The GX shader needs %d vertex output and fragment input components; this GPU takes %d and %d "
                 "(OpenGL).", (int)(pc_gx_varying_slots() * 4), (int)vertex_out, (int)fragment_in);
    pc_gx_shader_dynamic_samplers(has_extension("GL_ARB_gpu_shader5"));
    std::memset(&s_uber, 0, sizeof s_uber);
    s_uber.program = build_program(1, 0, nullptr);
    if (!pc_gx_program_finish("uber", &s_uber))
        pc_fatal("The GX shader could not be compiled for this GPU (OpenGL).");

    s_table = static_cast<PCGXProgramSlot*>(std::calloc(PC_GX_PROGRAM_SLOTS, sizeof(PCGXProgramSlot)));
    s_filled = s_loaded = s_compiled = s_failed = s_reported = 0;
    s_compile_ticks = 0;
    s_last_ready = -1;
    s_ver_vert = s_ver_frag = s_ver_cfg = 1;
    s_draws_spec = s_draws_variant = s_draws_uber = 0;

    GLint formats = 0;
    s_binaries = false;
    s_program_parameteri = nullptr;
    if (has_extension("GL_ARB_get_program_binary")) {
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        s_program_parameteri = reinterpret_cast<ProgramParameteriFn>(SDL_GL_GetProcAddress("glProgramParameteri"));
        s_binaries = formats > 0 && s_program_parameteri != nullptr;
    }
    const bool specialized = g_pc_settings.specialized_shaders != 0;
    if (s_binaries && specialized && s_table) s_loaded = pc_gx_cache_load();

    // A deterministic run draws the same pictures every time, so a draw
    // never depends on when a background compile finished.
    s_parallel = has_extension("GL_KHR_parallel_shader_compile") && !g_pc_deterministic;
    if (s_parallel) {
        auto max_threads = reinterpret_cast<MaxCompilerThreadsFn>(SDL_GL_GetProcAddress("glMaxShaderCompilerThreadsKHR"));
        if (max_threads) max_threads(0xFFFFFFFFu);
    }

    std::memset(s_variants, 0, sizeof s_variants);
    s_variants_only = false;

    printf("[PC/TEV] GX shader: uber program ready; specialized programs %s%s, %d from %s\n",
           specialized ? "on" : "off", (specialized && s_parallel) ? " (compiled in parallel)" : "", s_loaded,
           s_binaries ? "shader_cache/opengl.bin" : "no cache (the driver keeps no program binaries)");
}

static void count_draw(const PCGXProgram* prog) {
    if (prog == &s_uber) {
        ++s_draws_uber;
        return;
    }
    for (const PCGXProgramSlot& v : s_variants) {
        if (prog == &v.prog) {
            ++s_draws_variant;
            return;
        }
    }
    ++s_draws_spec;
}

void pc_gx_tev_use(u32 flags) {
    if (!s_uber.program) return;
    if (flags & PC_GX_CHANGED_VERT) ++s_ver_vert;
    if (flags & PC_GX_CHANGED_FRAG) ++s_ver_frag;
    if (flags & PC_GX_CHANGED_CONFIG) ++s_ver_cfg;

    PCGXProgram* prog = choose_program();
    count_draw(prog);
    if ((u32)g_gx.current_program != prog->program) {
        glUseProgram(prog->program);
        g_gx.current_program = prog->program;
    }
    if (prog->uploaded_vert != s_ver_vert) {
        if (prog->loc_vert != -1) glUniform4fv(prog->loc_vert, 15, &g_gx.vert_block.v[0][0]);
        prog->uploaded_vert = s_ver_vert;
    }
    if (prog->uploaded_frag != s_ver_frag) {
        if (prog->loc_frag != -1) glUniform4fv(prog->loc_frag, 35, &g_gx.frag_block.v[0][0]);
        prog->uploaded_frag = s_ver_frag;
    }
    if (prog->uploaded_cfg != s_ver_cfg) {
        if (prog->loc_cfg != -1) glUniform4iv(prog->loc_cfg, CFG_VEC4S, &g_gx.config.w[0]);
        prog->uploaded_cfg = s_ver_cfg;
    }
}

void pc_gx_tev_draw_counts(u64* specialised, u64* variant, u64* uber) {
    if (specialised) *specialised = s_draws_spec;
    if (variant) *variant = s_draws_variant;
    if (uber) *uber = s_draws_uber;
}

void pc_gx_tev_frame(void) {
    if (!g_pc_verbose) return;
    s32 finished = s_compiled + s_failed;
    if (finished == s_reported) return;
    s_reported = finished;
    u64 freq = SDL_GetPerformanceFrequency();
    double ms = freq ? (double)s_compile_ticks * 1000.0 / (double)freq : 0.0;
    printf("[PC/TEV] %d specialized programs (%d failed), %.1f ms compiling\n", s_compiled, s_failed, ms);
}

void pc_gx_tev_shutdown(void) {
    pc_gx_cache_close();
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (current) glUseProgram(0);
    if (s_table) {
        for (s32 i = 0; i < PC_GX_PROGRAM_SLOTS; ++i)
            if (s_table[i].prog.program) glDeleteProgram(s_table[i].prog.program);
        std::free(s_table);
        s_table = nullptr;
    }
    s_filled = 0;
    s_last_ready = -1;
    for (PCGXProgramSlot& v : s_variants)
        if (v.prog.program) glDeleteProgram(v.prog.program);
    std::memset(s_variants, 0, sizeof s_variants);
    if (s_uber.program) glDeleteProgram(s_uber.program);
    std::memset(&s_uber, 0, sizeof s_uber);
    // The GX layer's record of the program in use would otherwise name a
    // deleted program after a restart of the shaders.
    g_gx.current_program = 0;
}
