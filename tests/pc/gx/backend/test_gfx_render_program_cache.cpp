// The program cache file on a real OpenGL context. llvmpipe may keep no
// program binaries, so the driver's binary calls are replaced by fakes: a
// "binary" is a tag and the program name, and giving one back links a small
// program. What is tested is the file: round trip, a key that differs, torn
// and zero-length records, and a write that fails half way.
#include "pc_platform.h"
#include "pc_gx_config.h"
#include "pc_gx_shader_internal.h"
#include "pc_settings.h"
#include "pi_test.h"

#include <SDL.h>
#include <glad/gl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>


namespace {

constexpr GLenum kFormat = 0xBEEF;
constexpr u32 kBinaryBytes = 100;
constexpr size_t kRecord = 8 + sizeof(PCGXConfig) + kBinaryBytes + 4;
const char* const kFile = "shader_cache/opengl.bin";

SDL_Window* s_window = nullptr;
SDL_GLContext s_context = nullptr;
std::string s_why;
bool s_ready = false;
pi_test::ScratchDir* s_dir = nullptr;

PFNGLGETPROGRAMIVPROC s_real_getiv = nullptr;
PFNGLGETPROGRAMBINARYPROC s_real_get_binary = nullptr;
PFNGLPROGRAMBINARYPROC s_real_binary = nullptr;
s32 s_given = 0;      // binaries handed to the driver
bool s_zero = false;  // the driver returns an empty binary

void GLAD_API_PTR fake_getiv(GLuint program, GLenum pname, GLint* params) {
    if (pname == GL_PROGRAM_BINARY_LENGTH) {
        *params = kBinaryBytes;
        return;
    }
    s_real_getiv(program, pname, params);
}

void GLAD_API_PTR fake_get_binary(GLuint program, GLsizei size, GLsizei* length, GLenum* format, void* binary) {
    u8* out = static_cast<u8*>(binary);
    std::memset(out, 0xA5, (size_t)size);
    std::memcpy(out, "FAKE", 4);
    std::memcpy(out + 4, &program, 4);
    *format = kFormat;
    *length = s_zero ? 0 : (GLsizei)kBinaryBytes;
}

GLuint shader(GLenum type, const char* text) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

// Links a small program into an empty program object.
void link_small(GLuint program) {
    GLuint vs = shader(GL_VERTEX_SHADER, "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n");
    GLuint fs = shader(GL_FRAGMENT_SHADER, "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
}

void GLAD_API_PTR fake_binary(GLuint program, GLenum format, const void* binary, GLsizei length) {
    ++s_given;
    if (format != kFormat || length != (GLsizei)kBinaryBytes || std::memcmp(binary, "FAKE", 4) != 0) return;
    link_small(program);
}

PCGXConfig config(s32 n) {
    PCGXConfig c{};
    c.w[0] = n;
    c.w[PC_GX_CONFIG_WORDS - 1] = 1000 + n;
    return c;
}

// A record as the program writes it, its checksum (FNV-1a over everything
// before it) included.
std::vector<u8> record(const PCGXConfig& cfg, u32 length, const char* tag = "FAKE") {
    std::vector<u8> r(8 + sizeof cfg + length + 4, 0);
    std::memcpy(r.data(), &kFormat, 4);
    std::memcpy(r.data() + 4, &length, 4);
    std::memcpy(r.data() + 8, &cfg, sizeof cfg);
    if (length >= 4) std::memcpy(r.data() + 8 + sizeof cfg, tag, 4);
    u32 h = 0x811C9DC5u;
    for (size_t i = 0; i + 4 < r.size(); ++i) h = (h ^ r[i]) * 16777619u;
    std::memcpy(r.data() + r.size() - 4, &h, 4);
    return r;
}

s32 state_of(s32 n) {
    const PCGXConfig cfg = config(n);
    return pc_gx_tev_program_state(&cfg);
}

// A record header that claims length bytes, with none of them.
std::vector<u8> claim(u32 length) {
    std::vector<u8> r = record(config(5), 0);
    std::memcpy(r.data() + 4, &length, 4);
    return r;
}

long file_size() {
    std::vector<u8> b = pi_test::read_file(kFile);
    return (long)b.size();
}

class GXProgramCache : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            s_why = "no display (run under xvfb-run)";
            return;
        }
        if (pc_sdl_init(SDL_INIT_VIDEO) != 0) {
            s_why = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        s_window = SDL_CreateWindow("program cache", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        s_context = s_window ? SDL_GL_CreateContext(s_window) : nullptr;
        if (!s_context || !gladLoadGL((GLADloadfunc)SDL_GL_GetProcAddress)) {
            s_why = "no OpenGL 3.3 core context";
            return;
        }
        s_dir = new pi_test::ScratchDir();
        s_real_getiv = glad_glGetProgramiv;
        s_real_get_binary = glad_glGetProgramBinary;
        s_real_binary = glad_glProgramBinary;
        glad_glGetProgramiv = fake_getiv;
        glad_glGetProgramBinary = fake_get_binary;
        glad_glProgramBinary = fake_binary;
        s_ready = true;
    }
    static void TearDownTestSuite() {
        if (s_ready) {
            pc_gx_tev_shutdown();
            glad_glGetProgramiv = s_real_getiv;
            glad_glGetProgramBinary = s_real_get_binary;
            glad_glProgramBinary = s_real_binary;
        }
        s_ready = false;
        delete s_dir;
        s_dir = nullptr;
        if (s_context) SDL_GL_DeleteContext(s_context);
        if (s_window) SDL_DestroyWindow(s_window);
        s_context = nullptr;
        s_window = nullptr;
        SDL_Quit();
    }
    void SetUp() override {
        if (!s_ready) GTEST_SKIP() << s_why;
        std::remove(kFile);
        fresh_table();
        s_given = 0;
        s_zero = false;
    }

    // An empty program table with no cache file open.
    static void fresh_table() {
        static bool started = false;
        const s32 saved = g_pc_settings.specialized_shaders;
        g_pc_settings.specialized_shaders = 0;  // the start itself reads no file
        ::testing::internal::CaptureStdout();
        if (started) pc_gx_tev_shutdown();
        pc_gx_tev_init();
        ::testing::internal::GetCapturedStdout();
        started = true;
        g_pc_settings.specialized_shaders = saved;
        pc_gx_cache_close();
    }

    // A program of this run that has linked, stored as the shader code does.
    static void store(const PCGXConfig& cfg) {
        const u32 hash = pc_gx_config_hash(&cfg);
        PCGXProgramSlot* slot = pc_gx_program_slot(pc_gx_program_probe(&cfg, hash));
        ASSERT_NE(slot, nullptr);
        slot->cfg = cfg;
        slot->hash = hash;
        slot->prog = PCGXProgram{};
        slot->prog.program = glCreateProgram();
        slot->state = PC_GX_SLOT_READY;
        pc_gx_program_count_filled();
        pc_gx_cache_store(slot);
    }

    static std::vector<u8> header() {
        std::vector<u8> b = pi_test::read_file(kFile);
        b.resize(8);
        return b;
    }
};

TEST_F(GXProgramCache, RoundTripHandsProgramsBackWithoutCompiling) {
    EXPECT_EQ(pc_gx_cache_load(), 0);  // no file: a new one with its header
    ASSERT_EQ(file_size(), 8);
    EXPECT_EQ(std::memcmp(header().data(), "GXC1", 4), 0);
    store(config(1));
    store(config(2));
    pc_gx_cache_close();
    EXPECT_EQ(file_size(), (long)(8 + 2 * kRecord));

    fresh_table();
    EXPECT_EQ(pc_gx_cache_load(), 2);
    EXPECT_EQ(s_given, 2);
    EXPECT_EQ(state_of(1), PC_GX_SLOT_READY);
    EXPECT_EQ(state_of(2), PC_GX_SLOT_READY);
    EXPECT_EQ(state_of(3), PC_GX_SLOT_EMPTY);
    EXPECT_EQ(pc_gx_program_filled(), 2);
    pc_gx_cache_close();
    EXPECT_EQ(file_size(), (long)(8 + 2 * kRecord)) << "loaded programs are not stored again";
}

TEST_F(GXProgramCache, AnotherKeyOrMagicStartsANewFile) {
    pc_gx_cache_load();
    pc_gx_cache_close();
    const std::vector<u8> good = header();
    for (int which = 0; which < 2; ++which) {
        std::vector<u8> file = good;
        file[which * 4] ^= 1;  // magic, then key
        std::vector<u8> r = record(config(1), kBinaryBytes);
        file.insert(file.end(), r.begin(), r.end());
        pi_test::write_file(kFile, file);
        fresh_table();
        EXPECT_EQ(pc_gx_cache_load(), 0);
        EXPECT_EQ(s_given, 0);
        pc_gx_cache_close();
        EXPECT_EQ(pi_test::read_file(kFile), good);
    }
}

// A torn record at the end (a crash while writing), a record with length 0
// and one whose checksum fails (a configuration byte flipped on the disk,
// which would hand its program to another configuration) all end the
// loading there; the file is cut at the last whole record, so
// what is stored next can be read back at the next start.
TEST_F(GXProgramCache, DamagedRecordIsCutOffBeforeAppending) {
    pc_gx_cache_load();
    pc_gx_cache_close();
    const std::vector<u8> head = header();
    const std::vector<u8> whole = record(config(1), kBinaryBytes);
    struct Case {
        const char* what;
        std::vector<u8> tail;
    } cases[] = {
        {"torn binary", std::vector<u8>(whole.begin(), whole.end() - 40)},
        {"torn header", std::vector<u8>(whole.begin(), whole.begin() + 5)},
        {"zero length", record(config(5), 0)},
        {"too long", claim(16 * 1024 * 1024 + 1)},
        {"flipped configuration byte", record(config(7), kBinaryBytes)},
        {"flipped binary byte", record(config(8), kBinaryBytes)},
        {"torn checksum", std::vector<u8>(whole.begin(), whole.end() - 2)},
    };
    cases[4].tail[8 + 3] ^= 0x01;
    cases[5].tail[8 + sizeof(PCGXConfig) + 50] ^= 0x80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> file = head;
        file.insert(file.end(), whole.begin(), whole.end());
        file.insert(file.end(), c.tail.begin(), c.tail.end());
        if (std::string(c.what) != "torn binary" && std::string(c.what) != "torn header" &&
            std::string(c.what) != "torn checksum") {
            std::vector<u8> after = record(config(6), kBinaryBytes);
            file.insert(file.end(), after.begin(), after.end());
        }
        pi_test::write_file(kFile, file);
        fresh_table();
        EXPECT_EQ(pc_gx_cache_load(), 1);
        EXPECT_EQ(file_size(), (long)(8 + kRecord));
        store(config(2));
        pc_gx_cache_close();
        fresh_table();
        EXPECT_EQ(pc_gx_cache_load(), 2);
        EXPECT_EQ(state_of(2), PC_GX_SLOT_READY);
        pc_gx_cache_close();
    }
}

// A binary the driver refuses leaves the slot empty; a later record of the
// same configuration (written when it was compiled again) is used instead.
TEST_F(GXProgramCache, RefusedBinaryLeavesTheSlotToALaterRecord) {
    pc_gx_cache_load();
    pc_gx_cache_close();
    std::vector<u8> file = header();
    for (const auto& r : {record(config(1), kBinaryBytes, "OLD!"), record(config(1), kBinaryBytes),
                          record(config(1), kBinaryBytes)}) {
        file.insert(file.end(), r.begin(), r.end());
    }
    pi_test::write_file(kFile, file);
    EXPECT_EQ(pc_gx_cache_load(), 1);
    EXPECT_EQ(s_given, 2) << "the third record finds its slot filled";
    EXPECT_EQ(state_of(1), PC_GX_SLOT_READY);
}

TEST_F(GXProgramCache, EmptyBinaryIsNotStored) {
    pc_gx_cache_load();
    s_zero = true;
    store(config(1));
    pc_gx_cache_close();
    EXPECT_EQ(file_size(), 8);
}

// A write that fails half way (here the file-size limit) takes its partial
// record off again and stops storing for the run.
TEST_F(GXProgramCache, FailedWriteRemovesItsPartialRecordAndStopsStoring) {
    pc_gx_cache_load();
    store(config(1));
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    tight.rlim_cur = 8 + kRecord + kRecord / 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    store(config(2));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    store(config(3));
    pc_gx_cache_close();
    EXPECT_EQ(file_size(), (long)(8 + kRecord));
    fresh_table();
    EXPECT_EQ(pc_gx_cache_load(), 1);
}

// Where the driver keeps program binaries (llvmpipe does), the same file
// round trip with its real calls.
TEST_F(GXProgramCache, RealDriverBinariesRoundTrip) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats < 1 || !s_real_binary || !s_real_get_binary) GTEST_SKIP() << "the driver keeps no program binaries";
    struct Real {
        Real() {
            glad_glGetProgramiv = s_real_getiv;
            glad_glGetProgramBinary = s_real_get_binary;
            glad_glProgramBinary = s_real_binary;
        }
        ~Real() {
            glad_glGetProgramiv = fake_getiv;
            glad_glGetProgramBinary = fake_get_binary;
            glad_glProgramBinary = fake_binary;
        }
    } real;
    EXPECT_EQ(pc_gx_cache_load(), 0);
    const PCGXConfig cfg = config(9);
    const u32 hash = pc_gx_config_hash(&cfg);
    PCGXProgramSlot* slot = pc_gx_program_slot(pc_gx_program_probe(&cfg, hash));
    ASSERT_NE(slot, nullptr);
    slot->cfg = cfg;
    slot->hash = hash;
    slot->prog = PCGXProgram{};
    slot->prog.program = glCreateProgram();
    link_small(slot->prog.program);
    slot->state = PC_GX_SLOT_READY;
    pc_gx_cache_store(slot);
    pc_gx_cache_close();
    EXPECT_GT(file_size(), (long)(8 + 8 + sizeof(PCGXConfig)));

    fresh_table();
    EXPECT_EQ(pc_gx_cache_load(), 1);
    EXPECT_EQ(state_of(9), PC_GX_SLOT_READY);
    pc_gx_cache_close();
}

}  // namespace
