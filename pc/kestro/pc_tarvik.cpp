// The emulator bridge. The core runs on the main thread; the sound crosses to
// the sound library's thread through a single-producer, single-consumer ring
// whose two counters are the only shared words.
#include "pc_tarvik.h"

#include "pc_main.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "apu.h"
#include "cpu.h"
#include "frame.h"
#include "input.h"
#include "kestro_log.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

#include "pc_gfx_backend.h"
#include "pc_gx_state.h"
#include "pc_gx_vertex.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "sdk/os.h"
#include "pc_tarvik_mix_hooks.h"

const u8* emuKestroROM = nullptr;
u32 emuKestroROMsize = 0;
u8* emuPrgRAM = nullptr;
u32 emuPrgRAMsize = 0;
s32 tarvik_initialized = 0;
s32 tarvik_texture = 0;
int cpuCycleTimer = 12;

static s16 tarvik_ring[TARVIK_RING_FRAMES][2];
// Both counters run freely and are masked only when indexing, so TARVIK_RING_FRAMES must be a
// power of two. Once sound has started, the producer alone stores the write counter and the mix
// callback alone stores the read counter.
static std::atomic<u32> tarvik_ring_write{0};
static std::atomic<u32> tarvik_ring_read{0};
// Position within the current input block in 16.16 fixed point; the fraction carries over from one
// block to the next.
static u32 tarvik_resample_pos = 0;
static s16 tarvik_last[2] = {0, 0};
static s32 tarvik_primed = 0;
static s16 tarvik_held[2] = {0, 0};
static s16 tarvik_out[TARVIK_MIX_MAX][2];

// The CPU and PPU parts of the image, copied so that boards writing to
// CHR-RAM never write into the caller's image.
static u8* tarvik_prg = nullptr;
static u8* tarvik_chr = nullptr;

static u32 tarvik_prg_size = 0;
static u32 tarvik_chr_size = 0;

// Also the way out of a partly failed set-up: free accepts null, and clearing the pointers makes a
// second call harmless.
static void free_buffers(void) {
    free(emuPrgRAM);
    emuPrgRAM = nullptr;
    emuPrgRAMsize = 0;
    free(tarvik_prg);
    tarvik_prg = nullptr;
    free(tarvik_chr);
    tarvik_chr = nullptr;
    tarvik_prg_size = tarvik_chr_size = 0;
}

s32 pc_tarvik_init(const u8* image, u32 size) {
    // The core's set-up lines belong to verbose runs only.
    kestro_verbose = g_pc_verbose != 0;
    cpuPauseFlag = 0;
    ppuMapper5 = 0;
    emuInitialNT = 0;
    tarvik_initialized = 0;
    free_buffers();
    emuKestroROM = image;
    emuKestroROMsize = size;
    if (!image || size < 16) {
        OSReport("kestro: image too short (%u bytes)\n", size);
        return -1;
    }

    // An image shorter than its header says keeps what it holds: the banks
    // read past its end mirror it, and without a PRG count all of it is PRG.
    // Only an image holding no program byte at all has nothing to run.
    mapperRomLayout lay;
    if (!mapperParseHeader(image, size, &lay)) return -1;
    if (lay.prgSize == 0) {
        OSReport("kestro: the image holds no program (%u bytes)\n", size);
        return -1;
    }
    // Checked before anything is allocated, so this exit has no buffers to release.
    if (mapperList[lay.mapper].init == nullptr) {
        printf("Unsupported Mapper %i!\n", lay.mapper);
        return -1;
    }
    tarvik_prg_size = lay.prgSize;
    tarvik_chr_size = lay.chrSize;
    tarvik_prg = (u8*)malloc(lay.prgSize);
    // Without CHR data the pointer stays null, and the check below treats null as a failure only
    // when chrSize is nonzero.
    tarvik_chr = lay.chrSize ? (u8*)malloc(lay.chrSize) : nullptr;
    emuPrgRAMsize = lay.prgRAMSize;
    emuPrgRAM = (u8*)calloc(1, emuPrgRAMsize);
    if (!tarvik_prg || (lay.chrSize && !tarvik_chr) || !emuPrgRAM) {
        free_buffers();
        return -1;
    }
    memcpy(tarvik_prg, image + lay.prgOffset, lay.prgSize);
    if (lay.chrSize) memcpy(tarvik_chr, image + lay.chrOffset, lay.chrSize);

    apuInitBufs();
    cpuInit();
    ppuInit();
    memInit();
    apuInit();
    inputInit();
    if (lay.nameTables == 3)
        ppuSetNameTbl4Screen();
    else if (lay.nameTables == 2)
        ppuSetNameTblVertical();
    else
        ppuSetNameTblHorizontal();
    emuInitialNT = lay.nameTables;
    ppuMapper5 = lay.mapper == 5;
    if (!mapperInit(lay.mapper, tarvik_prg, lay.prgSize, emuPrgRAM, emuPrgRAMsize, tarvik_chr, lay.chrSize)) {
        free_buffers();
        return -1;
    }
    cpuCycleTimer = 12;
    vrc7CycleTimer = 432 / 12;
    // Set only after the mapper has accepted the board, because pc_tarvik_frame and
    // pc_tarvik_reset_info touch the core only when this is set.
    tarvik_initialized = 1;
    memset(textureImage, 0, sizeof(textureImage));
    tarvik_sound_start();
    return 0;
}

s32 pc_tarvik_initialized(void) { return tarvik_initialized; }

void pc_tarvik_reset_info(u32* pc, u32* prg_size, u32* chr_size) {
    // The reset vector as the board maps it; the reads go around the bus so
    // the open-bus byte the program will see stays as it is.
    u32 vector = 0;
    // The vector is stored low byte first: 0x00 at 0xFFFC and 0x80 at 0xFFFD give 0x8000.
    if (tarvik_initialized) vector = (u32)memGet8ptr[0xFFFC](0xFFFC) | (u32)memGet8ptr[0xFFFD](0xFFFD) << 8;
    if (pc) *pc = vector;
    if (prg_size) *prg_size = tarvik_initialized ? tarvik_prg_size : 0;
    if (chr_size) *chr_size = tarvik_initialized ? tarvik_chr_size : 0;
}

u16* pc_tarvik_frame(void) {
    if (!tarvik_initialized) return textureImage;
    // A program that stops the picture unit cannot hang the game: a frame is
    // about 29,781 CPU cycles, so four frames' worth ends the call.
    if (emuRunFrame(120000)) {
        tarvik_capture_audio();
        apuUpdate();
    }
    return textureImage;
}

void pc_tarvik_set_input(u8 buttons) {
    // Bit 0 lands in entry 0 and bit 7 in entry 7, so 0x81 sets the first and last entries and
    // clears the rest.
    for (int i = 0; i < 8; i++) inValReads[i] = (buttons >> i) & 1;
}

void pc_tarvik_write_wram(u32 offset, const void* source, u32 length) {
    // The sum is widened to 64 bits so that a large offset cannot wrap past the check. A write
    // that does not fit is dropped whole, not shortened.
    if (!source || (u64)offset + length > sizeof(Main_Mem)) return;
    memcpy(Main_Mem + offset, source, length);
}

void pc_tarvik_sync_wram(void* destination) {
    if (!destination) return;
    memcpy(destination, Main_Mem, sizeof(Main_Mem));
}

// The mix callback is taken out before the buffers go. The picture texture is kept, and a later
// pc_tarvik_render_frame reuses it.
void pc_tarvik_cleanup(void) {
    tarvik_sound_exit();
    apuDeinitBufs();
    free_buffers();
    emuKestroROM = nullptr;
    emuKestroROMsize = 0;
    tarvik_initialized = 0;
    pc_gx_restore_after_kestro();
}

// ---------------------------------------------------------------- sound

void tarvik_sound_start(void) {
    // The ring and the resampler are emptied before the callback is registered, so a newly
    // installed mixer starts with nothing queued and holds silence.
    tarvik_ring_write.store(0);
    tarvik_ring_read.store(0);
    tarvik_resample_pos = 0;
    tarvik_last[0] = tarvik_last[1] = 0;
    tarvik_held[0] = tarvik_held[1] = 0;
    tarvik_primed = 0;
    BOOL level = OSDisableInterrupts();
    pc_tarvik_mix_register(tarvik_mix_callback);
    OSRestoreInterrupts(level);
}

void tarvik_sound_exit(void) {
    if (!pc_tarvik_mix_registered()) return;
    BOOL level = OSDisableInterrupts();
    pc_tarvik_mix_restore();
    OSRestoreInterrupts(level);
}

// Stretches or shrinks b stereo frames to about 533 1/3 output frames, whatever b is, which makes
// 32000 over 60 calls. With b = 800 the step is 98304, or 1.5 input frames, and three calls from
// position 0 yield 534, 533 and 533 frames. b must stay below 65536, as b * 65536 has to fit in 32
// bits.
void tarvik_resample(const s16* input, u32 b) {
    if (!input || b == 0) return;
    const u32 step = (b * 15360u) / 125u;
    u32 write = tarvik_ring_write.load(std::memory_order_relaxed);
    const u32 read = tarvik_ring_read.load(std::memory_order_acquire);
    while ((tarvik_resample_pos >> 16) < b) {
        u32 i = tarvik_resample_pos >> 16;
        s32 f = (s32)(tarvik_resample_pos & 0xFFFF);
        // Output lies between frame i - 1 and frame i, so the first frame of a block blends from
        // the last frame of the block before and the seam stays smooth.
        const s16* prev = i == 0 ? tarvik_last : input + (i - 1) * 2;
        const s16* next = input + i * 2;
        // When the ring is full the new frame is dropped, yet the position still advances, so the
        // resampling keeps its pace.
        if (write - read <= TARVIK_RING_FRAMES - 1) {
            // Halving f keeps the product within s32 even for a full-scale jump of 65535. Halfway
            // from 100 to 200, f is 0x8000 and the result is 150.
            for (int c = 0; c < 2; c++)
                tarvik_ring[write & (TARVIK_RING_FRAMES - 1)][c] =
                    (s16)(prev[c] + (((f >> 1) * (next[c] - prev[c])) >> 15));
            write++;
        }
        tarvik_resample_pos += step;
    }
    tarvik_resample_pos -= b * 65536u;
    tarvik_last[0] = input[(b - 1) * 2];
    tarvik_last[1] = input[(b - 1) * 2 + 1];
    // The release store publishes the counter after the samples, pairing with the acquire load in
    // tarvik_mix_callback.
    tarvik_ring_write.store(write, std::memory_order_release);
}

void tarvik_capture_audio(void) {
    const u8* buf = apuGetBuf();
    if (!buf) return;
    // A stereo frame of two s16 samples takes 4 bytes.
    tarvik_resample(reinterpret_cast<const s16*>(buf), apuGetBufSize() / 4);
}

u32 tarvik_ring_fill(void) { return tarvik_ring_write.load() - tarvik_ring_read.load(); }

// Returns a static buffer that the next call overwrites. Count is clamped to 0..TARVIK_MIX_MAX,
// the buffer's length.
s16* tarvik_mix_callback(s32 count) {
    u32 write = tarvik_ring_write.load(std::memory_order_acquire);
    u32 read = tarvik_ring_read.load(std::memory_order_relaxed);
    if (count < 0) count = 0;
    if (count > TARVIK_MIX_MAX) count = TARVIK_MIX_MAX;
    u32 available = write - read;
    // Too much queued sound means growing delay, so the oldest frames are skipped until
    // TARVIK_BACKLOG frames remain beyond this request.
    if (available > (u32)count + TARVIK_BACKLOG) {
        read = write - (u32)count - TARVIK_BACKLOG;
        available = (u32)count + TARVIK_BACKLOG;
    }
    if (!tarvik_primed && available >= TARVIK_PRIME_FRAMES) tarvik_primed = 1;
    s32 n = 0;
    if (tarvik_primed) {
        for (; n < count && read != write; n++, read++) {
            const s16* frame = tarvik_ring[read & (TARVIK_RING_FRAMES - 1)];
            tarvik_held[0] = frame[0];
            tarvik_held[1] = frame[1];
            tarvik_out[n][0] = frame[0];
            tarvik_out[n][1] = frame[1];
        }
        // Running dry ends playback until TARVIK_PRIME_FRAMES have gathered again, which gives one
        // longer pause instead of many short gaps.
        if (n < count) tarvik_primed = 0;
    }
    // The shortfall repeats the last frame played, since a sudden drop to zero would click.
    for (; n < count; n++) {
        tarvik_out[n][0] = tarvik_held[0];
        tarvik_out[n][1] = tarvik_held[1];
    }
    // Stored after the copying, so the producer cannot reuse a slot that is still being read.
    tarvik_ring_read.store(read, std::memory_order_release);
    return &tarvik_out[0][0];
}

// ---------------------------------------------------------------- picture

void tarvik_picture_rect(s32 w, s32 h, s32 aspect, s32* x, s32* y, s32* pw, s32* ph) {
    *x = 0;
    *y = 0;
    *pw = w;
    *ph = h;
    if (aspect != 1) return;
    // Cross-multiplying compares the window with 4:3 in integers. A 1920x1080 window gives 5760 >
    // 4320, so the picture is 1440 wide with 240 pixels free on each side.
    if (3 * w > 4 * h) {
        *ph = h;
        *pw = 4 * h / 3;
        *x = (w - *pw) / 2;
    } else {
        *pw = w;
        *ph = 3 * w / 4;
        *y = (h - *ph) / 2;
    }
}

void pc_tarvik_render_frame(const u16* picture) {
    if (!picture) return;
    if (tarvik_texture == 0) tarvik_texture = pc_gfx_tex_new();
    // The upload starts 8 rows down and takes 224 rows of 256 two-byte pixels.
    pc_gfx_tex_upload(tarvik_texture, 256, 224, 1, picture + 8 * 256, 256 * 224 * 2, 0);
    const s32 w = g_pc_window_w, h = g_pc_window_h;
    s32 x, y, pw, ph;
    tarvik_picture_rect(w, h, pc_settings_get_kestro_aspect(), &x, &y, &pw, &ph);
    pc_gfx_scissor_test(0);
    pc_gfx_viewport(0, 0, w, h);
    const f32 black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Clearing comes before the viewport shrinks to the picture, and leaves black bars wherever
    // the picture does not cover the window.
    pc_gfx_clear(1, 0, black, 1.0f);
    pc_gfx_viewport(x, y, pw, ph);
    pc_gfx_depth_test(0);
    pc_gfx_blend(0);
    // Two triangles cover the picture. Positions are these same corners scaled by pw and ph,
    // relative to the picture's own rectangle, which the viewport has already placed.
    static const f32 uv[6][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    PCGfxUIVertex v[6];
    memset(v, 0, sizeof(v));
    for (int i = 0; i < 6; i++) {
        v[i].position[0] = (f32)pw * uv[i][0];
        v[i].position[1] = (f32)ph * uv[i][1];
        v[i].uv[0] = uv[i][0];
        v[i].uv[1] = uv[i][1];
        memset(v[i].color, 0xFF, 4);
    }
    pc_gfx_draw_ui(tarvik_texture, v, 6, nullptr, 0, (f32)pw, (f32)ph);
    pc_gfx_viewport(0, 0, w, h);
}
