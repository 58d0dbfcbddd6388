// Banks, wave scenes and one-shot notes of the channel engine, on converted
// big-endian images made here: scene loads with their status words, the
// lookups a note makes, its pitch and volume, voice limits, and its life
// from start through release to the free list.
#include "zchannel_fixture.h"

#include <cmath>

using namespace zchannel_test;

namespace {

class OneShots : public ChannelEngine {
protected:
    void SetUp() override {
        ChannelEngine::SetUp();
        TestInst plain;
        plain.envelope = {{{0, 0, 32767}, {14, 0, 0}}};
        TestInst mono = plain;
        mono.flags = 0x01;  // limit 1, old notes make room
        TestInst refuse = plain;
        refuse.flags = 0x32;  // limit 2, refuse, drop
        TestInst low = plain;
        low.wave_id = 1;
        low.volume = 0.5f;
        TestPerc perc;
        perc.wave_id = 0;
        perc.pan = 127;
        register_bank(make_bank(0, {plain, mono, refuse, low}, &perc), 0);
        TestScene s;
        s.archive = "a.aw";
        TestWave w0;
        w0.size = 8000;
        w0.samples = 4000;
        TestWave w1 = w0;
        w1.base_key = 72;
        w1.offset = 8000;
        TestWave w2 = w0;
        w2.offset = 16000;
        s.waves = {w0, w1, w2};
        s.cdf = {0, 1};
        s.cex = {2};
        archives().files.push_back({"a.aw", pcm16(12000)});
        register_wsys(make_wsys(0, {s}), 0);
        ASSERT_EQ(WaveScene_Set(0, 0), 1);
        run_disc();
        group = zcs_{};
        Init_1shot(&group, 0);  // borrows channels, evicts none
    }
    static u32 note(u8 program, u8 key, u8 velocity, u8 bank = 0) {
        return bank | program << 8 | key << 16 | static_cast<u32>(velocity) << 24;
    }
    zcs_ group;
};

TEST_F(ChannelEngine, SceneLoadsHandWavesOutOnlyOnceInAram) {
    TestScene s0;
    s0.archive = "a.aw";
    TestWave w;
    w.size = 100;
    w.samples = 50;
    TestWave w2 = w;
    w2.offset = 128;
    s0.waves = {w, w2};
    s0.cdf = {0, 1};
    TestScene s1;
    s1.archive = "b.aw";
    s1.waves = {w};
    s1.cdf = {5};
    s1.cex = {0 << 16 | 1};  // wave 1 of scene 0
    s1.link = 0;
    archives().files.push_back({"a.aw", pcm16(128)});
    archives().files.push_back({"b.aw", pcm16(64)});
    register_wsys(make_wsys(0, {s0, s1}), 0);
    PCZSceneTable* t = wavegroup[0];
    ASSERT_NE(t, nullptr);

    // Scene 1 loads its own archive and, from scene 0, only the wave it uses.
    ASSERT_EQ(WaveScene_Set(0, 1), 1);
    EXPECT_EQ(t->words[1], 1u);
    EXPECT_EQ(GetSoundHandle(t, 5), nullptr);  // still loading
    EXPECT_EQ(GetSoundHandle(t, 1), nullptr);
    run_disc();
    CtrlWave_* own = GetSoundHandle(t, 5);
    CtrlWave_* borrowed = GetSoundHandle(t, 1);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(borrowed, nullptr);
    EXPECT_EQ(Wave_CtrlHeap(borrowed)->size, 128u);
    const u8* aram = pc_aram_get_base();
    EXPECT_EQ(0, std::memcmp(aram + Wave_CtrlHeap(borrowed)->address, archives().find("a.aw")->data() + 128, 100));
    EXPECT_EQ(GetSoundHandle(t, 0), nullptr);  // not part of scene 1

    // Scene 0 then loads its whole archive; its waves sit at their offsets.
    ASSERT_EQ(WaveScene_Set(0, 0), 1);
    run_disc();
    CtrlWave_* w1 = GetSoundHandle(t, 1);
    ASSERT_NE(w1, nullptr);
    PCZWaveArchive* arc = wavearc[0]->archives[0];
    EXPECT_EQ(Wave_CtrlHeap(w1)->address, Wave_ArcHeap(arc)->address + 128);
    EXPECT_EQ(Wave_CtrlInfo(w1), arc->waves[1]);

    EXPECT_EQ(__WaveScene_Set(0, 5, 1), 0);  // past the scene table

    // A load that failed (-1) is as absent as one still running.
    __atomic_store_n(Wave_ArcStatus(arc), -1, __ATOMIC_RELEASE);
    EXPECT_EQ(GetSoundHandle(t, 1), nullptr);
}

TEST_F(ChannelEngine, RegistrationChecksItsImages) {
    std::vector<u8> bad = make_bank(0, {});
    bad[35] = 'X';  // not a bank
    blobs.push_back(bad);
    std::vector<u8>& b = blobs.back();
    pc_zaudio_bswap_ibnk(b.data(), static_cast<u32>(b.size()));
    EXPECT_EQ(Bank_Regist(engine_owned(pc_zaudio_host_ibnk(b.data(), static_cast<u32>(b.size()))), 2), 0);
    EXPECT_EQ(Bank_Get(2), nullptr);
    EXPECT_EQ(Bank_Get(256), nullptr);
    EXPECT_EQ(WaveidToWavegroup(0xFFFF0003u, 7), wavegroup[7]);
    EXPECT_EQ(WaveidToWavegroup(0x00090000u, 7), nullptr);  // virtual 9 unknown
}

TEST_F(OneShots, NotesTakeTheirPitchAndVolumeFromKeyAndVelocity) {
    struct Case {
        u8 program, key, velocity;
        f32 pitch, volume;
    } cases[] = {
        {0, 72, 127, 2.0f, 1.0f},                   // an octave over the base key
        {0, 60, 64, 1.0f, (64 / 127.0f) * (64 / 127.0f)},
        {3, 0, 127, 0.03125f, 0.5f},                // base key 72, k = -72
    };
    for (const Case& k : cases) {
        zc_* c = Play_1shot(&group, note(k.program, k.key, k.velocity), 0);
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->pitch, k.pitch, 1e-5) << int(k.key);
        EXPECT_NEAR(c->volume, k.volume, 1e-5) << int(k.key);
        EXPECT_EQ(c->list, &group.playing);
        ASSERT_NE(c->dsp, nullptr);
        EXPECT_EQ(GetDspHandle(c->dsp->index)->format, 16);
    }
    EXPECT_NEAR(group.playing->volume, 1.0f, 1e-6);
    EXPECT_EQ(One_CheckInstWave(note(0, 60, 100)), 0);
    EXPECT_EQ(One_CheckInstWave(note(9, 60, 100)), 1);
    EXPECT_EQ(Play_1shot(&group, note(9, 60, 100), 0), nullptr);
    EXPECT_EQ(Play_1shot(&group, note(0, 60, 100, 4), 0), nullptr);  // no bank 4
}

TEST_F(OneShots, DrumsAndOscillators) {
    zc_* d = Play_1shot_Perc(&group, note(228, 40, 127), 0);
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->pitch, 2.0f, 1e-5);
    EXPECT_NEAR(d->volume, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(d->pan[0][0], 1.0f);
    EXPECT_EQ(d->oscbuf[0].release_override, 300);
    EXPECT_EQ(Play_1shot_Perc(&group, note(228, 41, 127), 0), nullptr);  // key not mapped
    zc_* o = Play_1shot_Osc(&group, note(249, 60, 127), 0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->source_kind, 2);
    EXPECT_EQ(o->wave_address, 9u);
    // Waveform 9 is not read as 4-bit ADPCM from ARAM: the note is silent.
    EXPECT_EQ(GetDspHandle(o->dsp->index)->format, 0x109);
}

TEST_F(OneShots, VoiceLimits) {
    // Limit 1, bit 5 clear: the older note pauses and resumes.
    zc_* a = Play_1shot(&group, note(1, 60, 100), 0);
    zc_* b = Play_1shot(&group, note(1, 62, 100), 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->pause, 1);
    EXPECT_EQ(b->pause, 0);
    Main1Shot_Update(b, 1);  // b's wave ended
    EXPECT_EQ(a->pause, 0);
    EXPECT_EQ(b->key, 255);
    // Limit 2 with bits 5 and 4: the third note is not started.
    EXPECT_NE(Play_1shot(&group, note(2, 60, 100), 0), nullptr);
    EXPECT_NE(Play_1shot(&group, note(2, 61, 100), 0), nullptr);
    EXPECT_EQ(Play_1shot(&group, note(2, 62, 100), 0), nullptr);
}

TEST_F(OneShots, GateReleaseAndEnd) {
    zc_* c = Play_1shot(&group, note(0, 60, 127), 5);
    ASSERT_NE(c, nullptr);
    const u16 id = c->generation;
    Gate_1Shot(c, 70, 10, 50);  // timed notes take no new gate
    EXPECT_EQ(c->key, 60);
    updates(6);
    EXPECT_EQ(c->list, &group.release);
    EXPECT_EQ(c->oscbuf[0].state, 8);
    updates(12);
    EXPECT_EQ(c->key, 255);  // released and freed
    EXPECT_EQ(c->list, &GLOBAL_CHANNEL.free_list);  // borrowed, given back
    EXPECT_EQ(group.borrowed, 0u);
    EXPECT_EQ(c->generation, id);
    for (const DSPchannel_& v : DSPCH) EXPECT_EQ(v.state, 0);

    zc_* held = Play_1shot(&group, note(0, 60, 127), 0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->interval, -1);
    Gate_1Shot(held, 72, 127, 3);
    EXPECT_NEAR(held->pitch, 2.0f, 1e-5);
    EXPECT_EQ(held->interval, 3);
    SetKeyTarget_1Shot(held, 60, 4);
    for (int i = 0; i < 4; i++) Extra_Update(held, 0);
    EXPECT_NEAR(held->pitch, 1.0f, 1e-5);
    EXPECT_EQ(held->pre_callback, nullptr);
    UpdatePanPower_1Shot(held, 0, 0, 0);
    EXPECT_FLOAT_EQ(held->pan_power[0], 1.0f / 3);
    UpdatePanPower_1Shot(held, 1, 1, 2);
    EXPECT_FLOAT_EQ(held->pan_power[2], 0.5f);
}

TEST_F(OneShots, ABusyHouseQueuesTheNoteThenGivesUp) {
    for (s32 i = 0; i < DSP_VOICES; i++) {
        DSPchannel_* v = AllocDSPchannel(0, &CHANNEL[255]);
        v->prio = 255;
        GetDspHandle(i)->playing = 1;
    }
    // No voice may be taken: the note is not queued.
    EXPECT_EQ(Play_1shot(&group, note(0, 60, 127), 4), nullptr);
}

}  // namespace
