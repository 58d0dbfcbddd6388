// A sound library started afresh for each test: frame-driven output (no
// producer thread), an empty ARAM, the disc side reset, in a scratch folder.
#pragma once
#include "engine_calls.h"
#include "pc_audio.h"
#include "pc_audio_engine.h"
#include "pc_audio_internal.h"
#include "pc_main.h"
#include "pi_test.h"
#include "sdk/ar.h"
#include "sdk/dsp.h"
#include "sdk/dvd.h"
#include "zaudio/nas_engine.h"
#include "zaudio/nas_synth.h"
#include "zaudio/sound.h"
#include "zaudio/zaudio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

DSPVoiceBlock* GetDspHandle(s32 index);

namespace zaudio_test {

// The sound library's diagnostic lines reach standard output only with
// --verbose; its tests read them, so the whole program runs verbose.
inline const bool kVerbose = (g_pc_verbose = 1, true);

inline void put_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    pi_test::write_file(path, bytes);
}

// Values handed to the audio output since the given ring position.
inline std::vector<s16> handed_since(u32 from) {
    std::vector<s16> out;
    const s16* ring = pc_audio_ring_values();
    for (u32 i = from; i != pc_audio_ring_write_pos(); i++) out.push_back(ring[i & (PC_AUDIO_RING_VALUES - 1)]);
    return out;
}

class Library : public ::testing::Test {
protected:
    void SetUp() override {
        g_pc_deterministic = 1;
        pc_audio_shutdown();
        pc_zaudio_reset();
        pc_dvd_reset();
        pc_engine_calls_clear();
        ARInit(nullptr, 0);
        memset(pc_aram_get_base(), 0, 0x200000);
        AG = AG_{};
        AM = NasMemory{};
        AUDIO_SYSTEM_READY = 0;
        put_file("assets/COPYDATE", {'c'});
    }
    void TearDown() override {
        pc_audio_shutdown();
        pc_zaudio_reset();
        pc_dvd_reset();
        g_pc_deterministic = 0;
        AM = NasMemory{};  // the engine's memory was this test's heap
    }
    // Starts the whole library over a heap of the game's size.
    void start() { Zac_Start(heap.data(), static_cast<u32>(heap.size()), 0); }
    // Lets the audio output take every value again.
    void drain_output() { pc_audio_ring_set_positions(0, 0); }

    pi_test::ScratchDir dir;
    std::vector<u8> heap = std::vector<u8>(0xD0000);
};

// Engine memory of the game's size, carved as the engine's start does; what
// the carving printed.
class EngineHeap : public ::testing::Test {
protected:
    void SetUp() override {
        AM = NasMemory{};
        AM.heap = heap.data();
        AM.heap_size = static_cast<u32>(heap.size());
        testing::internal::CaptureStdout();
        Nas_SzHeapReset(AGC.fixed_size + 1024);
        __Nas_MemoryReconfig();
        printed = testing::internal::GetCapturedStdout();
    }
    void TearDown() override { AM = NasMemory{}; }

    std::vector<u8> heap = std::vector<u8>(AGC.heap_size);
    std::string printed;
};

// Carved engine memory with the synthesis frame driven by hand: plain output
// mode, no output callback, the command interpreter starting from silence.
class SynthFrame : public EngineHeap {
protected:
    void SetUp() override {
        EngineHeap::SetUp();
        nas_rsp_reset();
        saved_mode = AG.out_mode;
        AG.out_mode = 0;
        AG.output_callback = nullptr;
    }
    void TearDown() override {
        AG.out_mode = saved_mode;
        EngineHeap::TearDown();
        nas_rsp_reset();
    }
    // Builds one frame's list; its entry count.
    s32 build() {
        s32 count = 0;
        Nas_smzAudioFrame(list.data(), &count, out, ZAC_FRAMESAMPLES);
        return count;
    }
    // Builds and runs one frame; out holds its 560 stereo frames.
    void frame() { RspStart(list.data(), build()); }

    std::vector<NasCommand> list = std::vector<NasCommand>(PC_TASK_BUF_COMMANDS);
    s16 out[DAC_SIZE] = {};
    u8 saved_mode = 0;
};

// The synthetic audio ROM of tools/make_audiorom.py and its table of
// contents, made once per process.
struct SyntheticRom {
    std::vector<u8> rom, toc;
    static const SyntheticRom& get() {
        static const SyntheticRom made = [] {
            SyntheticRom r;
            pi_test::ScratchDir dir;
            if (pi_test::run_tool("make_audiorom.py", {dir.path()}) == 0) {
                r.rom = pi_test::read_file(dir.file("audiorom.img"));
                r.toc = pi_test::read_file(dir.file("toc.bin"));
            }
            return r;
        }();
        return made;
    }
};

// The sequence engine started over the synthetic ROM in ARAM, with the ROM's
// table of contents installed: sequences and banks really load.
struct RomEngine {
    void boot() {
        ARInit(nullptr, 0);
        Zac_InitARAM(0);
        testing::internal::CaptureStdout();
        Nas_InitAudio(heap.data(), static_cast<u32>(heap.size()));
        testing::internal::GetCapturedStdout();
        install();
    }
    // Puts the ROM at the top of ARAM and the tables into a started engine.
    void install() {
        const SyntheticRom& r = SyntheticRom::get();
        ASSERT_FALSE(r.rom.empty());
        ARStartDMA(0, reinterpret_cast<uintptr_t>(r.rom.data()), GetVesmoRomTop(), static_cast<u32>(r.rom.size()));
        testing::internal::CaptureStdout();
        size_t at = 0;
        auto take = [&](void* into, size_t n) {
            std::memcpy(into, r.toc.data() + at, n);
            at += n;
        };
        take(&seq, sizeof seq);
        take(&bank, sizeof bank);
        take(&wave, sizeof wave);
        take(&data, sizeof data);
        take(map, sizeof map);
        nas_install_tables(&seq.head, &bank.head, &wave.head, &data.head, map, r.rom.size());
        for (int i = 0; i < NAS_BANK_ENTRIES; i++) __SetVlute(i);
        testing::internal::GetCapturedStdout();
    }
    // The sequence a group plays, or -1 when it is not enabled.
    static int playing(int group) { return AG.groups[group].flags & 1 ? AG.groups[group].seq_no : -1; }

    std::vector<u8> heap = std::vector<u8>(AGC.heap_size);
    NasArcTable<NAS_SEQ_ENTRIES> seq;
    NasArcTable<NAS_BANK_ENTRIES> bank;
    NasArcTable<NAS_WAVE_ENTRIES> wave;
    NasArcTable<NAS_DATA_ENTRIES> data;
    u8 map[NAS_MAP_BYTES];
};

// The port ready and the engine started over the synthetic ROM, without the
// rest of the library: the game side and the audio side are driven by hand.
class Port : public ::testing::Test {
protected:
    void SetUp() override {
        pc_audio_mq_init();
        AG = AG_{};
        AM = NasMemory{};
        engine.boot();
        AUDIO_SYSTEM_READY = 1;
        pc_engine_calls_clear();
    }
    void TearDown() override {
        AUDIO_SYSTEM_READY = 0;
        AM = NasMemory{};  // the engine's memory was this test's heap
    }
    static int playing(int group) { return RomEngine::playing(group); }
    // The groups that began a sequence during fn, as (group, sequence,
    // fade-in frames): enabled after it, and before it off or playing
    // another sequence.
    template <typename F>
    std::vector<PCEngineCall> starts_during(F&& fn) {
        int before[NAS_GROUPS];
        for (int g = 0; g < NAS_GROUPS; g++) before[g] = playing(g);
        fn();
        std::vector<PCEngineCall> v;
        for (int g = 0; g < NAS_GROUPS; g++)
            if (playing(g) >= 0 && playing(g) != before[g]) v.push_back({"start", g, playing(g), AG.groups[g].fadein_timer});
        return v;
    }
    RomEngine engine;
    // One sequence-engine frame on the audio side.
    s32 engine_frame() { return CreateAudioTask(list, out, ZAC_FRAMESAMPLES, 0); }
    // The recorded engine calls of one name, in order.
    std::vector<PCEngineCall> calls(const std::string& name) {
        std::vector<PCEngineCall> v;
        for (s32 i = 0; i < pc_engine_call_count(); i++)
            if (name == pc_engine_calls()[i].name) v.push_back(pc_engine_calls()[i]);
        return v;
    }
    NasCommand list[PC_TASK_BUF_COMMANDS];
    s16 out[DAC_SIZE];
};

// The sound state machine running (boot state 3) over a ready port; the
// effect sequence started on group 0.
class Sound : public Port {
protected:
    void SetUp() override {
        Port::SetUp();
        Sou_InitAudio();
        sou_VesmoBootCheck_ok = 3;
        Nap_SendStart();
        engine_frame();
        pc_engine_calls_clear();
    }
    // One game frame and the audio frame that runs its commands.
    void frame() {
        Na_GameFrame();
        engine_frame();
    }
    sub_* sub(s32 group, s32 s) { return AG.groups[group].subs[s]; }
};

}  // namespace zaudio_test
