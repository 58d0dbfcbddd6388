// A sound library started afresh for each test: frame-driven output (no
// producer thread), an empty ARAM, the disc side reset, in a scratch folder.
#pragma once
#include "audio_engine_standin.h"
#include "pc_audio.h"
#include "pc_audio_engine.h"
#include "pc_audio_internal.h"
#include "pc_main.h"
#include "pi_test.h"
#include "sdk/ar.h"
#include "sdk/dsp.h"
#include "sdk/dvd.h"
#include "zaudio/nas_engine.h"
#include "zaudio/sound.h"
#include "zaudio/zaudio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

DSPVoiceBlock* GetDspHandle(s32 index);

namespace zaudio_test {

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

// The port ready and the engine's groups linked, without the rest of the
// library: the game side and the audio side are driven by hand.
class Port : public ::testing::Test {
protected:
    void SetUp() override {
        pc_audio_mq_init();
        AG = AG_{};
        AM = NasMemory{};
        Nap_AudioPortInit();
        AUDIO_SYSTEM_READY = 1;
        pc_engine_calls_clear();
    }
    void TearDown() override { AUDIO_SYSTEM_READY = 0; }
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
