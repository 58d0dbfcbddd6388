// The music's cost. A busy sequence through whole audio frames: 16
// sub-tracks whose notes keep 24 voices of a looping ADPCM instrument
// sounding, with the hall reverb on, in milliseconds per audio frame and the
// share of its 17.5 ms, beside the engine's plain 24-voice frame. And the game
// side: the music controllers and the sound interface's frame, in
// microseconds per game frame, while the clock crosses an hour.
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/game_neighbours.h"
#include "frame/m_common_data.h"
#include "field/m_field_info.h"
#include "pc_audio.h"
#include "pc_audio_engine.h"
#include "pc_audio_internal.h"
#include "pc_main.h"
#include "sdk/ar.h"
#include "sdk/dvd.h"
#include "zaudio/nas_delay.h"
#include "zaudio/nas_player.h"
#include "zaudio/sound.h"
#include "nas_voice_frame.h"

namespace {

struct Busy : NasEngineFrame {
    NasNoiseSample sample;
    std::vector<u8> seq = std::vector<u8>(0x200, 0xFF);
    NasInstrument inst = {};

    Busy() {
        inst.loaded = 1;
        inst.low_limit = 0;
        inst.high_limit = 127;
        inst.envelope = DEFAULT_ENV;
        inst.normal = {&sample.info, 1.0f};
        inst.low = inst.high = inst.normal;
        // Group: open sub-tracks 0-15 at 0x100, then wait for ever. Each
        // sub-track: reverb 127, note tracks 0 and 1 at 0x140 and 0x150.
        // Note tracks: notes of 6 ticks with a gate of 255, for ever.
        u8* g = seq.data();
        s32 at = 0;
        g[at++] = 0xD7, g[at++] = 0xFF, g[at++] = 0xFF;
        for (s32 s = 0; s < 16; s++) g[at++] = static_cast<u8>(0x90 | s), g[at++] = 0x01, g[at++] = 0x00;
        const s32 wait = at;
        g[at++] = 0xFD, g[at++] = 0x7F, g[at++] = 0xFB, g[at++] = 0x00, g[at++] = static_cast<u8>(wait);
        const u8 sub[] = {0xD4, 0x7F, 0x88, 0x01, 0x40, 0x89, 0x01, 0x50, 0xFD, 0x7F, 0xF4, 0xFC};
        std::memcpy(g + 0x100, sub, sizeof sub);
        const u8 a[] = {0xC3, 6, 0xC9, 255, 0xF8, 0, 0x70, 0x74, 0x77, 0x7C, 0xF7, 0xFF};
        const u8 b[] = {0xC3, 9, 0xC9, 255, 0xF8, 0, 0x63, 0x67, 0x6A, 0xF7, 0xFF};
        std::memcpy(g + 0x140, a, sizeof a);
        std::memcpy(g + 0x150, b, sizeof b);
        group_* grp = &AG.groups[0];
        Nas_InitMySeq(grp);
        grp->seq_no = grp->bank = 255;
        grp->seq_base = seq.data();
        grp->seq_size = static_cast<u32>(seq.size());
        grp->seq_cursor = seq.data();
        grp->flags |= 1;
        for (sub_* s : grp->subs) {
            s->kind = 2;
            s->instrument = &inst;
            s->flags |= 0x10;
        }
    }
    ~Busy() { Nas_ReleaseGroup(&AG.groups[0]); }
};

void BM_BusySequenceFrame(benchmark::State& state) {
    Busy busy;
    for (s32 i = 0; i < 8; i++) busy.frame();  // every sub-track playing
    s32 sounding = 0;
    for (s32 v = 0; v < AM.voice_count; v++) sounding += (AM.voice_array[v].drv.flags & NAS_DRV_ENABLED) ? 1 : 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        busy.frame();
        benchmark::DoNotOptimize(busy.out);
        benchmark::ClobberMemory();
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nas_report_frame_cost(state, elapsed);
    state.counters["voices_sounding"] = sounding;
}
BENCHMARK(BM_BusySequenceFrame)->Unit(benchmark::kMicrosecond);

void BM_SequenceEngineFrame24Voices(benchmark::State& state) { nas_measure_plain_24_voice_frame(state); }
BENCHMARK(BM_SequenceEngineFrame24Voices)->Unit(benchmark::kMicrosecond);

// ---- the game side

// The synthetic audio ROM and its table of contents from the fixture builder,
// made in a scratch folder that also serves as the (empty) assets folder.
struct Rom {
    std::string dir;
    std::vector<char> image, toc;

    bool make() {
        char made[] = "/tmp/bench_music_XXXXXX";
        if (mkdtemp(made) == nullptr) return false;
        dir = made;
        const std::string cmd = std::string("python3 '") + PI_SOURCE_DIR + "/tools/make_audiorom.py' '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) return false;
        image = read(dir + "/audiorom.img");
        toc = read(dir + "/toc.bin");
        // The disc layer takes the folder holding COPYDATE for the disc's
        // files: this one, so that no real game data is read.
        std::filesystem::create_directories(dir + "/assets");
        std::ofstream(dir + "/assets/COPYDATE") << 'c';
        return !image.empty() && !toc.empty();
    }
    ~Rom() {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    static std::vector<char> read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// The tables the engine reads for as long as it runs.
struct RomTables {
    NasArcTable<NAS_SEQ_ENTRIES> seq;
    NasArcTable<NAS_BANK_ENTRIES> bank;
    NasArcTable<NAS_WAVE_ENTRIES> wave;
    NasArcTable<NAS_DATA_ENTRIES> data;
    u8 map[NAS_MAP_BYTES];
};
RomTables g_tables;

// Puts the ROM at the top of ARAM and its tables into the started engine.
bool install_rom(const Rom& rom) {
    const size_t need = sizeof g_tables.seq + sizeof g_tables.bank + sizeof g_tables.wave + sizeof g_tables.data +
                        sizeof g_tables.map;
    if (rom.toc.size() < need) return false;
    ARStartDMA(0, reinterpret_cast<uintptr_t>(rom.image.data()), GetVesmoRomTop(), static_cast<u32>(rom.image.size()));
    size_t at = 0;
    auto take = [&](void* into, size_t n) {
        std::memcpy(into, rom.toc.data() + at, n);
        at += n;
    };
    take(&g_tables.seq, sizeof g_tables.seq);
    take(&g_tables.bank, sizeof g_tables.bank);
    take(&g_tables.wave, sizeof g_tables.wave);
    take(&g_tables.data, sizeof g_tables.data);
    take(g_tables.map, sizeof g_tables.map);
    nas_install_tables(&g_tables.seq.head, &g_tables.bank.head, &g_tables.wave.head, &g_tables.data.head,
                       g_tables.map, rom.image.size());
    for (s32 i = 0; i < NAS_BANK_ENTRIES; i++) __SetVlute(i);
    return true;
}

void set_clock(s32 second_of_day) {
    lbRTC_time& t = common_data.time.now_time;
    t.hour = static_cast<u8>(second_of_day / 3600 % 24);
    t.min = static_cast<u8>(second_of_day / 60 % 60);
    t.sec = static_cast<u8>(second_of_day % 60);
    t.day = 1, t.month = 6, t.year = 2002;
}

// The sequence the music group plays, or -1.
s32 music_sequence() {
    const group_& music = AG.groups[sou_now_bgm_handle];
    return (music.flags & 1) ? music.seq_no : -1;
}

// Keeps the engine's start-up and progress lines off the benchmark's report.
struct QuietStdout {
    int saved = -1;
    QuietStdout() {
        std::fflush(stdout);
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1), close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved >= 0) dup2(saved, 1), close(saved);
    }
};

// One audio frame on the audio side, its output taken at once.
void audio_frame() {
    pc_audio_process_frame();
    pc_audio_ring_set_positions(0, 0);
}

// mBGM_main and Na_GameFrame over a minute of game frames outdoors, from
// 11:59:30 to 12:00:30, the clock one second on every 60 frames: the hour's
// music fades for the time signal, the melody plays, the next hour's music
// starts. The audio frames in between run the commands but are not timed.
void BM_MusicGameFrame(benchmark::State& state) {
    QuietStdout quiet;
    Rom rom;
    if (!rom.make()) return state.SkipWithError("the synthetic audio ROM could not be made");
    const std::string old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(rom.dir);

    g_pc_deterministic = 1;
    pc_audio_shutdown();
    pc_zaudio_reset();
    pc_dvd_reset();
    ARInit(nullptr, 0);
    std::memset(pc_aram_get_base(), 0, 0x200000);
    AG = AG_{};
    AM = NasMemory{};
    AUDIO_SYSTEM_READY = 0;
    static u8 boot_sound[26272];
    Na_InitAudio(nullptr, boot_sound, sizeof boot_sound, Na_GetAudioARAMSize(0, sizeof boot_sound));
    Na_GameFrame();
    const bool booted = sou_VesmoBootCheck_ok == 3 && install_rom(rom);
    // The effect sequence starts with the next frame's commands.
    Na_GameFrame();
    for (s32 i = 0; i < 4; i++) audio_frame();
    if (!booted) state.SkipWithError("the sound system did not come up over the synthetic ROM");

    static mFM_field_info outdoors = {};  // a town field: field id 0
    g_fdinfo = &outdoors;
    constexpr s32 kStart = 11 * 3600 + 59 * 60 + 30;
    set_clock(kStart);
    mBGM_ct();
    mBGM_init();

    double total = 0.0, longest = 0.0;
    s32 n = 0, first_music = -1;
    for (auto _ : state) {
        set_clock(kStart + n / 60);
        const auto start = std::chrono::steady_clock::now();
        mBGM_main(nullptr);
        Na_GameFrame();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        total += took;
        if (took > longest) longest = took;
        audio_frame();
        if (++n == 60) first_music = music_sequence();
    }
    state.counters["us_per_game_frame"] = total * 1e6 / static_cast<double>(state.iterations());
    state.counters["longest_us"] = longest * 1e6;
    state.counters["share_of_game_frame"] = total / (static_cast<double>(state.iterations()) / 60.0);
    // The sequences the music group plays after the first second and at the
    // end: the old hour's music and the new hour's.
    state.counters["music_sequence_first"] = first_music;
    state.counters["music_sequence_last"] = music_sequence();

    g_fdinfo = nullptr;
    pc_audio_shutdown();
    pc_zaudio_reset();
    pc_dvd_reset();
    AUDIO_SYSTEM_READY = 0;
    AM = NasMemory{};
    std::filesystem::current_path(old_cwd);
}
BENCHMARK(BM_MusicGameFrame)->Iterations(3600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
