// The channel engine set up afresh for a test: DSP voices and channels,
// empty registries, an empty ARAM with a mother heap, and the disc queue
// ready. Builders make big-endian instrument banks and wave systems in the
// documented layouts, convert them as the boot does and register them.
#pragma once
#include "../../pc/platform/audio/sound_bank_blob.h"
#include "pc_sound_bank.h"
#include "sdk/ar.h"
#include "zaudio/zaudio.h"
#include "zaudio/zchannel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace zchannel_test {

using sound_bank_test::Blob;

// An instrument for the bank builder.
struct TestInst {
    u32 flags = 0;
    f32 volume = 1.0f, pitch = 1.0f;
    u32 wave_id = 0;          // of its one key and velocity region
    std::vector<std::array<u16, 3>> envelope;  // attack of oscillator 0 (none when empty)
};

// Percussion: one set (program 228) whose key 40 plays wave_id, with pan and
// release in the extended form.
struct TestPerc {
    u32 wave_id = 0;
    s8 pan = 0;
    s16 release = 300;
};

inline std::vector<u8> make_bank(u32 virt, const std::vector<TestInst>& insts, const TestPerc* perc = nullptr) {
    Blob bl(36 + 4 * PC_ZBANK_ENTRIES);
    bl.be32(0, 0x49424E4B);
    bl.be32(8, virt);
    bl.be32(32, 0x42414E4B);
    for (size_t n = 0; n < insts.size(); n++) {
        const TestInst& in = insts[n];
        const u32 vel = bl.add(16);
        bl.b[vel] = 127;
        bl.be32(vel + 4, in.wave_id);
        bl.bef(vel + 8, 1.0f);
        bl.bef(vel + 12, 1.0f);
        const u32 key = bl.add(12);
        bl.b[key] = 127;
        bl.be32(key + 4, 1);
        bl.be32(key + 8, vel);
        u32 osc = 0;
        if (!in.envelope.empty()) {
            const u32 env = bl.add(6 * static_cast<u32>(in.envelope.size()));
            for (size_t i = 0; i < in.envelope.size(); i++)
                for (int j = 0; j < 3; j++) bl.be16(env + 6 * static_cast<u32>(i) + 2 * j, in.envelope[i][j]);
            osc = bl.add(24);
            bl.b[osc] = 0;  // volume
            bl.bef(osc + 4, 1.0f);
            bl.be32(osc + 8, env);
            bl.be32(osc + 12, 0);
            bl.bef(osc + 16, 1.0f);
            bl.bef(osc + 20, 0.0f);
        }
        const u32 at = bl.add(48);
        bl.be32(at, 0x494E5354);
        bl.be32(at + 4, in.flags);
        bl.bef(at + 8, in.volume);
        bl.bef(at + 12, in.pitch);
        bl.be32(at + 16, osc);
        bl.be32(at + 40, 1);
        bl.be32(at + 44, key);
        bl.be32(36 + 4 * static_cast<u32>(n), at);
    }
    if (perc) {
        const u32 vel = bl.add(16);
        bl.b[vel] = 127;
        bl.be32(vel + 4, perc->wave_id);
        bl.bef(vel + 8, 1.0f);
        bl.bef(vel + 12, 1.0f);
        const u32 key = bl.add(28);
        bl.bef(key, 0.5f);      // volume
        bl.bef(key + 4, 2.0f);  // pitch
        bl.be32(key + 16, 1);
        bl.be32(key + 20, vel);
        const u32 set = bl.add(1032);
        bl.be32(set, 0x50455232);
        bl.be32(set + 136 + 4 * 40, key);
        bl.b[set + 648 + 40] = static_cast<u8>(perc->pan);
        bl.be16(set + 776 + 2 * 40, static_cast<u16>(perc->release));
        bl.be32(36 + 4 * 228, set);
    }
    return bl.b;
}

struct TestWave {
    u8 format = 3;  // 16-bit PCM
    u8 base_key = 60;
    f32 rate = ZAC_DAC_RATE;
    u32 offset = 0, size = 0, samples = 0;
};

// A wave system of one archive per scene. Scene s has a C-DF list of the
// given wave numbers (ids virt << 16 | number), a C-EX list and an empty
// C-ST list; link (when not -1) makes its C-EX entries come from that scene.
struct TestScene {
    std::string archive;
    std::vector<TestWave> waves;
    std::vector<u32> cdf;
    std::vector<u32> cex;  // full ids
    int link = -1;
};

inline std::vector<u8> make_wsys(u32 virt, const std::vector<TestScene>& scenes) {
    Blob bl(24);
    bl.be32(0, 0x57535953);
    bl.be32(8, virt);
    const u32 table = bl.add(8 + 4 * static_cast<u32>(scenes.size()));
    bl.be32(16, table);
    bl.be32(table, 0x57494E46);
    bl.be32(table + 4, static_cast<u32>(scenes.size()));
    const u32 stable = bl.add(12 + 4 * static_cast<u32>(scenes.size()));
    bl.be32(20, stable);
    bl.be32(stable, 0x57424354);
    bl.be32(stable + 8, static_cast<u32>(scenes.size()));
    for (size_t s = 0; s < scenes.size(); s++) {
        const TestScene& sc = scenes[s];
        const u32 arc = bl.add(116 + 4 * static_cast<u32>(sc.waves.size()));
        std::memcpy(&bl.b[arc], sc.archive.c_str(), sc.archive.size() + 1);
        bl.be32(arc + 112, static_cast<u32>(sc.waves.size()));
        for (size_t w = 0; w < sc.waves.size(); w++) {
            const TestWave& tw = sc.waves[w];
            const u32 at = bl.add(40);
            bl.b[at + 1] = tw.format;
            bl.b[at + 2] = tw.base_key;
            bl.bef(at + 4, tw.rate);
            bl.be32(at + 8, tw.offset);
            bl.be32(at + 12, tw.size);
            bl.be32(at + 28, tw.samples);
            bl.be32(arc + 116 + 4 * static_cast<u32>(w), at);
        }
        bl.be32(table + 8 + 4 * static_cast<u32>(s), arc);
        auto list = [&](u32 tag, const std::vector<u32>& ids) {
            const u32 at = bl.add(8 + 4 * static_cast<u32>(ids.size()));
            bl.be32(at, tag);
            bl.be32(at + 4, static_cast<u32>(ids.size()));
            for (size_t i = 0; i < ids.size(); i++) {
                const u32 rec = bl.add(56);
                bl.be32(rec, ids[i]);
                bl.be32(at + 8 + 4 * static_cast<u32>(i), rec);
            }
            return at;
        };
        std::vector<u32> cdf_ids;
        for (u32 n : sc.cdf) cdf_ids.push_back(virt << 16 | n);
        const u32 scene = bl.add(28);
        bl.be32(scene, 0x53434E45);
        bl.be32(scene + 4, sc.link >= 0 ? 1 : 0);
        bl.be32(scene + 12, list(0x432D4446, cdf_ids));
        bl.be32(scene + 16, list(0x432D4558, sc.cex));
        bl.be32(scene + 20, list(0x432D5354, {}));
        if (sc.link >= 0) bl.b[scene + 24] = static_cast<u8>(sc.link);
        bl.be32(stable + 12 + 4 * static_cast<u32>(s), scene);
    }
    return bl.b;
}

// Archive contents the test loader serves, by name.
struct ArchiveFiles {
    std::vector<std::pair<std::string, std::vector<u8>>> files;
    const std::vector<u8>* find(const char* name) const {
        for (const auto& f : files)
            if (f.first == name) return &f.second;
        return nullptr;
    }
};
inline ArchiveFiles& archives() {
    static ArchiveFiles a;
    return a;
}

// A loader that places archives (or parts) in the mother heap and queues
// their copy; the copy completes when the disc queue runs.
inline u32 test_loader(const char* name, u32 offset, u32 size, s32* status, zaheap_* heap) {
    Init_AramMotherHeap();
    const std::vector<u8>* f = archives().find(name);
    if (!f) return 0;
    const u32 n = size ? size : static_cast<u32>(f->size());
    if (!Zac_AllocHeap(heap, Get_AramMotherHeap(), n)) return 0;
    DVDT_DRAMtoARAM(0, reinterpret_cast<uintptr_t>(f->data() + offset), heap->address, n, status, nullptr);
    return heap->address;
}

// Converted records belong to the engine for the life of the program; this
// list keeps them reachable (it is never destroyed).
inline void* engine_owned(void* p) {
    static std::vector<void*>* const owned = new std::vector<void*>;
    owned->push_back(p);
    return p;
}

class ChannelEngine : public ::testing::Test {
protected:
    void SetUp() override {
        pc_zaudio_reset();
        ARInit(nullptr, 0);
        std::memset(pc_aram_get_base(), 0, 0x100000);
        Zac_SetAudioARAMSize(0x100000);
        Zac_InitARAM(0);
        zac_dvdproc_init();
        Zac_InitSinTable();
        DSP_InitBuffer();
        Bank_Init();
        Wavegroup_Init();
        Zac_ConnectTableInit();
        Zaq_Reset();
        archives().files.clear();
        Zac_RegisterARAMCallback(test_loader);
    }
    // The channels this test played keep pointers to its note group, which
    // goes with the fixture: start them over, so no later test's update
    // reads a freed group.
    void TearDown() override {
        DSP_InitBuffer();
        pc_zaudio_reset();
    }

    // Converts and registers; the blobs stay alive with the fixture.
    void register_bank(std::vector<u8> blob, s32 n) {
        blobs.push_back(std::move(blob));
        std::vector<u8>& b = blobs.back();
        pc_zaudio_bswap_ibnk(b.data(), static_cast<u32>(b.size()));
        ASSERT_EQ(Bank_Regist(engine_owned(pc_zaudio_host_ibnk(b.data(), static_cast<u32>(b.size()))), n), 1);
    }
    void register_wsys(std::vector<u8> blob, s32 n) {
        blobs.push_back(std::move(blob));
        std::vector<u8>& b = blobs.back();
        pc_zaudio_bswap_wsys(b.data(), static_cast<u32>(b.size()));
        ASSERT_EQ(Wavegroup_Regist(engine_owned(pc_zaudio_host_wsys(b.data(), static_cast<u32>(b.size()))), n), 1);
    }
    // Runs the disc queue (the audio thread's part of a frame).
    static void run_disc() { pc_dvd_process_all_tasks(); }
    // n updates of the channel engine without rendering.
    static void updates(int n) {
        for (int i = 0; i < n; i++) UpdateDSPchannelAll();
    }

    std::vector<std::vector<u8>> blobs;
};

// A 16-bit PCM square-ish test wave: n samples, big-endian.
inline std::vector<u8> pcm16(u32 n, s16 amplitude = 8000) {
    std::vector<u8> d(2 * n);
    for (u32 i = 0; i < n; i++) {
        const s16 v = (i / 8) % 2 ? amplitude : static_cast<s16>(-amplitude);
        d[2 * i] = static_cast<u8>(static_cast<u16>(v) >> 8);
        d[2 * i + 1] = static_cast<u8>(v);
    }
    return d;
}

}  // namespace zchannel_test
