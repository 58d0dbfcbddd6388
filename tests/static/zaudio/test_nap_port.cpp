#include "zaudio_fixture.h"
#include "zaudio/nas_voice.h"

#include <iterator>

using zaudio_test::Port;

// Delay-line parameter calls are recorded, then run (the test program links
// with the call wrapped): the ring tests number their entries with them.
extern "C" void __real__Z21Nas_SetDelayLineParamiiii(s32 line, s32 parameter, s32 value, s32 create);
extern "C" void __wrap__Z21Nas_SetDelayLineParamiiii(s32 line, s32 parameter, s32 value, s32 create) {
    pc_engine_record("Nas_SetDelayLineParam", line, parameter, value);
    __real__Z21Nas_SetDelayLineParamiiii(line, parameter, value, create);
}

namespace {

// A numbered command whose engine call is recorded: the ring tests follow it.
void probe(u8 n) { Nap_SetS32(sou_cmd(0xE6, 0, n), 0); }

}  // namespace

TEST_F(Port, StartSequenceWordCarriesTheNumbersHighByteAsParameter) {
    const u8 at = AG.write_index;
    Na_StartSeq(2, 0x0123, 5);
    const AudioPort_& e = AG.port[at];
    EXPECT_EQ(e.type, 0x82);
    EXPECT_EQ(e.group, 2);
    EXPECT_EQ(e.parameter, 0x01);
    EXPECT_EQ(e.sub, 0x23);
    ASSERT_EQ(Nap_SendStart(), 0);
    engine_frame();
    EXPECT_EQ(playing(2), 0x0123);
    ASSERT_NE(AG.groups[2].seq_base, nullptr);
    EXPECT_EQ(AG.groups[2].seq_base[4], 0x23) << "the sequence's own bytes from the ROM";
    EXPECT_EQ(AG.groups[2].fade_state, 1) << "fade-in over 5 frames";
    EXPECT_EQ(AG.groups[2].fadein_timer, 5);
}

TEST_F(Port, StartsSetOrClearTheSkipCountAndMissingSequencesStartNothing) {
    struct Case {
        u8 type;
        u16 seq;
        u32 value;
        int playing;
        u16 skip;
    } cases[] = {
        {0x85, 40, 300, 40, 300},   // skip ahead 300 ticks, then run them
        {0x82, 41, 0, 41, 0},       // a plain start clears the count
        {0x82, 400, 0, -1, 0},      // past the table: nothing starts
    };
    for (const Case& c : cases) {
        AG.groups[1].flags = 0;
        AG.groups[1].skip_ticks = 7;
        pc_engine_calls_clear();
        Nap_SetS32(sou_cmd(c.type, 1, c.seq & 0xFF, c.seq >> 8), static_cast<s32>(c.value));
        ASSERT_EQ(Nap_SendStart(), 0);
        engine_frame();
        EXPECT_EQ(playing(1), c.playing) << c.seq;
        if (c.playing >= 0) {
            EXPECT_EQ(AG.groups[1].skip_ticks, c.skip) << c.seq;
        }
        if (c.playing >= 0) {
            EXPECT_EQ(AG.groups[1].call_counter >= 300, c.type == 0x85) << "the skipped ticks run at once";
        }
    }
}

TEST_F(Port, TheTwoHundredFiftySixthWriteIsDropped) {
    for (int i = 0; i < 256; i++) probe(static_cast<u8>(i));
    ASSERT_EQ(Nap_SendStart(), 0);
    engine_frame();
    auto ran = calls("Nas_SetDelayLineParam");
    ASSERT_EQ(ran.size(), 255u);
    EXPECT_EQ(ran.back().a, 254);
}

TEST_F(Port, AWaitSplitsABatchAcrossFramesWithNothingNewSent) {
    probe(0);
    probe(1);
    Nap_SetS32(sou_cmd(0xF8, 0, 0), 0);
    probe(2);
    ASSERT_EQ(Nap_SendStart(), 0);
    const u8 send = AG.send_index;
    engine_frame();
    EXPECT_EQ(calls("Nas_SetDelayLineParam").size(), 2u);
    EXPECT_EQ(AG.suspended, 1);
    engine_frame();
    auto ran = calls("Nas_SetDelayLineParam");
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[2].a, 2);
    EXPECT_EQ(AG.suspended, 0);
    EXPECT_EQ(AG.send_index, send) << "the audio side leaves the game's indices alone";
    EXPECT_EQ(AG.port_queue.count, 0);
}

TEST_F(Port, EntriesTheAudioSideHasNotRunAreNeverOverwritten) {
    // 200 entries sent but not yet run (a late audio frame); the game goes
    // on writing: the ring ends where the unrun stretch begins.
    for (int i = 0; i < 200; i++) probe(static_cast<u8>(i));
    ASSERT_EQ(Nap_SendStart(), 0);
    for (int i = 0; i < 100; i++) probe(static_cast<u8>(200 + i));
    EXPECT_EQ(AG.write_index, static_cast<u8>(255));
    ASSERT_EQ(Nap_SendStart(), 0);
    engine_frame();
    auto ran = calls("Nas_SetDelayLineParam");
    ASSERT_EQ(ran.size(), 255u);
    for (int i = 0; i < 255; i++) ASSERT_EQ(ran[i].a, static_cast<u8>(i)) << i;
}

TEST_F(Port, SubTrackMaskAndRange) {
    u8 before[16][2];
    for (int s = 0; s < 16; s++) {
        before[s][0] = AG.groups[1].subs[s]->ports[2];
        before[s][1] = AG.groups[1].subs[s]->ports[3];
    }
    Nap_SetU16(sou_cmd(0x90, 1, 0), 0x8001);
    Nap_SetS8(sou_cmd(0x06, 1, 0xFF, 3), 7);
    Nap_SetS8(sou_cmd(0x06, 1, 16, 2), 9);
    Nap_SetS8(sou_cmd(0x06, 1, 254, 2), 9);
    ASSERT_EQ(Nap_SendStart(), 0);
    engine_frame();
    for (int s = 0; s < 16; s++) {
        EXPECT_EQ(AG.groups[1].subs[s]->ports[3], (s == 0 || s == 15) ? 7 : before[s][1]) << s;
        EXPECT_EQ(AG.groups[1].subs[s]->ports[2], before[s][0]) << s;
    }
}

TEST_F(Port, SubTrackParametersAndChangeFlags) {
    sub_* s = AG.groups[0].subs[4];
    s->change_flags = 0;  // the group's script never runs this sub-track, so nothing else clears them
    Nap_SetF32(sou_cmd(0x01, 0, 4), 1.0f);  // already 1.0
    Nap_SetS8(sou_cmd(0x05, 0, 4), 40);
    Nap_SetS8(sou_cmd(0x08, 0, 4), 1);
    Nap_SetS8(sou_cmd(0x0A, 0, 4), 3);
    Nap_SendStart();
    engine_frame();
    EXPECT_EQ(s->change_flags, 0) << "an unchanged volume sets no flag; echo has none";
    EXPECT_EQ(s->reverb, 40);
    EXPECT_EQ(s->flags & 0x08, 0x08);
    EXPECT_EQ(s->vib_depth_target, 24);
    EXPECT_EQ(s->vib_depth_time, 1);
    Nap_SetF32(sou_cmd(0x01, 0, 4), 0.5f);
    Nap_SetS8(sou_cmd(0x03, 0, 4), 20);
    Nap_SetF32(sou_cmd(0x04, 0, 4), 2.0f);
    Nap_SendStart();
    engine_frame();
    EXPECT_EQ(s->change_flags, 0x07);
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_EQ(s->pan, 20);
}

// The port's mute behaviour (0x09) and headset byte (0x0E) set what the
// sequence's 0xCA and 0xD0 set, the fields the voices read: the headset flag
// reaches the next note's voice. Neither raises a change flag.
TEST_F(Port, MuteBehaviourAndHeadsetByteReachTheVoices) {
    sub_* s = AG.groups[0].subs[4];
    struct Case {
        u8 type, value;
        u8 mute, headset, stereo;
    } cases[] = {
        {0x09, 0x48, 0x48, 0, 0},
        {0x0E, 0x85, 0x48, 1, 5},
        {0x0E, 0x07, 0x48, 0, 7},
        {0x09, 0x00, 0x00, 0, 7},
    };
    NasNoteTrack t = {};
    t.sub = s;
    NasVoice& v = AM.voice_array[0];
    for (const Case& c : cases) {
        s->change_flags = 0;
        Nap_SetS8(sou_cmd(c.type, 0, 4), c.value);
        Nap_SendStart();
        engine_frame();
        SCOPED_TRACE(testing::Message() << std::hex << +c.type << " " << +c.value);
        EXPECT_EQ(s->voicing.mute_behaviour, c.mute);
        EXPECT_EQ(s->voicing.headset_effects, c.headset);
        EXPECT_EQ(s->voicing.stereo, c.stereo);
        EXPECT_EQ(s->change_flags, 0);
        Nas_EntryTrack(&v, &t);
        EXPECT_EQ(v.headset_effects, c.headset);
    }
    Nas_StopVoice(&v);
}

TEST_F(Port, GroupCommands) {
    group_* g = &AG.groups[3];
    g->fade_volume = 0.5f;
    Nap_SetS32(sou_cmd(0x47, 3, 0), 120);
    Nap_SetS8(sou_cmd(0x48, 3, 0), static_cast<u8>(-2));
    Nap_SetS8(sou_cmd(0x46, 3, 0, 2), 77);
    Nap_SetS8(sou_cmd(0x46, 3, 0, 8), 1);  // past the group ports
    Nap_SetS32(sou_cmd(0x4A, 3, 127), 10);
    Nap_SendStart();
    engine_frame();
    EXPECT_EQ(g->tempo, 120 * 48);
    EXPECT_EQ(g->transposition, -2);
    EXPECT_EQ(Nap_ReadGrpPort(3, 2), 77);
    EXPECT_FLOAT_EQ(g->saved_fade_volume, 0.5f);
    EXPECT_FLOAT_EQ(g->fade_step, 0.05f);
    EXPECT_EQ(g->fade_timer, 10);
}

TEST_F(Port, FadeOutOverZeroFramesUsesOne) {
    AG.groups[1].fade_volume = 0.8f;
    __Nas_GroupFadeOut(1, 0);
    EXPECT_EQ(AG.groups[1].fade_timer, 1);
    EXPECT_FLOAT_EQ(AG.groups[1].fade_step, -0.8f);
    EXPECT_EQ(AG.groups[1].fade_state, 2);
}

TEST_F(Port, StopAndPause) {
    Na_StartSeq(1, 100, 0);
    Nap_SendStart();
    engine_frame();
    ASSERT_EQ(AG.groups[1].flags & 1, 1);
    Nap_SetS32(sou_cmd(0xF1, 255, 0), 0);
    Nap_SetS32(sou_cmd(0x83, 1, 0), 0);
    Nap_SendStart();
    engine_frame();
    EXPECT_EQ(AG.groups[0].flags & 0x24, 0x24);
    EXPECT_EQ(AG.groups[1].flags & 3, 2) << "group 1 released";
    EXPECT_EQ(Nap_ReadSubPort(1, 0, 0), -1) << "a group not playing has no ports to read";
}

TEST_F(Port, SpecChange) {
    EXPECT_EQ(Nap_StartSpecChange(1), 0);
    engine_frame();
    EXPECT_EQ(AG.spec_state, 5);
    EXPECT_EQ(Nap_CheckSpecChange(), 0) << "changing";
    probe(1);
    EXPECT_EQ(Nap_StartSpecChange(1), -2);
    EXPECT_EQ(AG.write_index, AG.send_index) << "the port is flushed";
    EXPECT_EQ(Nap_StartSpecChange(2), -3);
    EXPECT_EQ(AG.requested_spec, 2);
    // Players released and voices faded over 12 rendered frames, then 5
    // silent ones, the last rebuilding memory: 17 frames in all.
    for (int f = 0; f < 16; f++) {
        if (f < 12) {
            EXPECT_GT(engine_frame(), 0) << f;
        } else {
            EXPECT_EQ(engine_frame(), 0) << f << ": no list while memory is rebuilt";
        }
    }
    EXPECT_EQ(Nap_CheckSpecChange(), 0) << "still changing";
    engine_frame();
    EXPECT_EQ(AG.spec_state, 0);
    EXPECT_EQ(Nap_CheckSpecChange(), 1);
}

TEST_F(Port, SendingNeedsAReadyEngine) {
    AUDIO_SYSTEM_READY = 0;
    probe(0);
    EXPECT_EQ(Nap_SendStart(), -1);
    AUDIO_SYSTEM_READY = 1;
    EXPECT_EQ(Nap_SendStart(), 0);
    engine_frame();
    EXPECT_EQ(calls("Nas_SetDelayLineParam").size(), 1u);
}

TEST_F(Port, FrameCounterAndRandom) {
    engine_frame();
    engine_frame();
    EXPECT_EQ(Na_GetSoundFrameCounter(), 2u);
    const u32 a = Nap_GetRandom();
    const u32 b = Nap_GetRandom();
    EXPECT_NE(a, b);
}

TEST_F(Port, AFullPortQueueKeepsTheEntriesForTheNextSend) {
    for (int i = 0; i < 64; i++) {
        probe(static_cast<u8>(i));
        ASSERT_EQ(Nap_SendStart(), 0) << i;
    }
    probe(64);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Nap_SendStart(), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("SendStart::Mesg Full Queue"), std::string::npos);
    engine_frame();
    EXPECT_EQ(Nap_SendStart(), 0);
    engine_frame();
    auto ran = calls("Nas_SetDelayLineParam");
    ASSERT_EQ(ran.size(), 65u);
    EXPECT_EQ(ran.back().a, 64);
}

// Every preload's reply reaches the engine's load-reply queue, with the
// reply number in its top byte; none goes to the port's queue, where the
// audio side would run it as a batch of ring entries.
TEST_F(Port, PreloadRepliesGoToTheLoadReplyQueue) {
    struct Case {
        const char* what;
        u32 word;
        u32 value;
        u8 reply;
    } cases[] = {
        {"a sequence and its banks, at once (0x81)", sou_cmd(0x81, 0, 60, 3), 7, 7},
        {"a sequence in the background (0xFC)", sou_cmd(0xFC, 61, 0, 8), 0, 8},
        {"a bank in the background (0xF5)", sou_cmd(0xF5, 62, 0, 9), 0, 9},
        // The heap layout in use keeps no room for wave banks: the refusal, all bits set.
        {"a wave bank in the background (0xF4)", sou_cmd(0xF4, 1, 0, 10), 0, 0xFF},
    };
    for (const Case& c : cases) {
        Nap_SetS32(c.word, static_cast<s32>(c.value));
        ASSERT_EQ(Nap_SendStart(), 0);
        u64 reply = 0;
        bool got = false;
        for (int f = 0; f < 30 && !got; f++) {
            engine_frame();
            got = Z_osRecvMesg(&AM.load_queue, &reply, Z_OS_MESG_NOBLOCK) == 0;
            EXPECT_EQ(AG.port_queue.count, 0) << c.what;
        }
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(static_cast<u32>(reply) >> 24, c.reply) << c.what;
        EXPECT_NE(Z_osRecvMesg(&AM.load_queue, &reply, Z_OS_MESG_NOBLOCK), 0) << c.what << ": one reply";
    }
    EXPECT_EQ(AM.seq_state[60], 2) << "0x81 loaded the sequence";
}

// The silence check counts the voices whose envelope has started; from mode
// 2 on only those playing a sample from outside main memory that is no
// built-in wave. Mode bit 0 sends the counted ones into a fast release.
TEST_F(Port, SilenceCheckCountsStartedVoicesAndReleasesThem) {
    NasWaveInfo in_memory = {}, in_rom = {};
    in_rom.word = 2u << 26;  // medium 2
    NasWaveRef memory_ref = {&in_memory, 1.0f}, rom_ref = {&in_rom, 1.0f};
    struct Voice {
        u8 drv_flags;
        u8 env_state;
        NasWaveRef* sound;
        u8 routing;
        bool late;  // counted by modes 2 and 3 too
    } voices[] = {
        {NAS_DRV_ENABLED, NAS_ENV_HANG << 4, &rom_ref, 0, true},
        {NAS_DRV_ENABLED | NAS_DRV_RESTART, NAS_ENV_RAMP << 4, &rom_ref, 0, true},
        {NAS_DRV_ENABLED, NAS_ENV_HANG << 4, &memory_ref, 0, false},
        {NAS_DRV_ENABLED, NAS_ENV_RELEASE << 4, nullptr, 0, false},
        {NAS_DRV_ENABLED, NAS_ENV_INITIAL << 4, &rom_ref, 1 << 5, false},  // a built-in wave
    };
    const u8 uncounted[][2] = {
        {NAS_DRV_ENABLED, NAS_ENV_DECAY_TRIGGER},   // envelope not started: flags only
        {NAS_DRV_RESTART, NAS_ENV_HANG << 4},       // driver register off
    };
    const s32 n = static_cast<s32>(std::size(voices) + std::size(uncounted));
    ASSERT_GE(AM.voice_count, n);
    ASSERT_GT(AM.release_step, 0.0f);
    struct Mode {
        s32 mode;
        s32 count;
    } modes[] = {{0, 5}, {1, 5}, {2, 2}, {3, 2}};
    for (const Mode& m : modes) {
        for (s32 i = 0; i < AM.voice_count; i++) {
            NasVoice& v = AM.voice_array[i];
            v.drv = NasDrvReg{};
            v.envelope = NasEnvelope{};
            if (i < static_cast<s32>(std::size(voices))) {
                v.drv.flags = voices[i].drv_flags;
                v.drv.sound = voices[i].sound;
                v.drv.routing = voices[i].routing;
                v.envelope.state = voices[i].env_state;
            } else if (i < n) {
                v.drv.flags = uncounted[i - std::size(voices)][0];
                v.drv.sound = &rom_ref;
                v.envelope.state = uncounted[i - std::size(voices)][1];
            }
        }
        EXPECT_EQ(Nap_SilenceCheck_Inner(m.mode), m.count) << "mode " << m.mode;
        for (s32 i = 0; i < n; i++) {
            const NasVoice& v = AM.voice_array[i];
            const bool counted = i < static_cast<s32>(std::size(voices)) && (m.mode < 2 || voices[i].late);
            const bool released = counted && (m.mode & 1);
            EXPECT_EQ((v.envelope.state & NAS_ENV_RELEASE_TRIGGER) != 0, released) << "mode " << m.mode << " voice " << i;
            EXPECT_FLOAT_EQ(v.envelope.release_rate, released ? AM.release_step : 0.0f) << "mode " << m.mode << " voice " << i;
        }
    }
    // The port command runs it with its value as the mode.
    AudioPort_ e = {};
    e.type = 0xFE;
    e.value.u32_ = 3;
    AM.voice_array[0].envelope = NasEnvelope{};
    AM.voice_array[0].envelope.state = NAS_ENV_HANG << 4;
    Nap_Process1Command(&e);
    EXPECT_EQ(AM.voice_array[0].envelope.state & NAS_ENV_RELEASE_TRIGGER, NAS_ENV_RELEASE_TRIGGER);
    EXPECT_EQ(AM.voice_array[2].envelope.state & NAS_ENV_RELEASE_TRIGGER, 0) << "its sample is in memory";
}

// Resuming with 1 ends at once the playing voices whose sub-track is muted;
// with 0 they resume with the rest.
TEST_F(Port, ResumeWithOneFinishesTheVoicesOfMutedSubTracks) {
    sub_* muted = AG.groups[0].subs[1];
    sub_* open = AG.groups[0].subs[2];
    NasNoteTrack on_muted = {}, on_open = {};
    on_muted.sub = muted;
    on_open.sub = open;
    struct Voice {
        NasNoteTrack* owner;
        u8 release_state;
        u8 drv_flags;
        bool finished;  // by a resume with 1
    } voices[] = {
        {&on_muted, 0, NAS_DRV_ENABLED, true},
        {&on_muted, 1, NAS_DRV_ENABLED, false},  // already released
        {&on_muted, 0, NAS_DRV_RESTART, false},  // driver register off
        {&on_open, 0, NAS_DRV_ENABLED, false},
        {NAS_NO_TRACK, 0, NAS_DRV_ENABLED, false},
    };
    for (u32 value : {0u, 1u}) {
        muted->flags |= 8;
        open->flags = static_cast<u8>(open->flags & ~8);
        for (size_t i = 0; i < std::size(voices); i++) {
            NasVoice& v = AM.voice_array[i];
            v.owner = voices[i].owner;
            v.release_state = voices[i].release_state;
            v.drv.flags = voices[i].drv_flags;
        }
        AG.groups[0].flags |= 4;
        AudioPort_ e = {};
        e.type = 0xF2;
        e.group = 0;
        e.value.u32_ = value;
        Nap_Process1Command(&e);
        EXPECT_EQ(AG.groups[0].flags & 4, 0) << "the group resumes";
        for (size_t i = 0; i < std::size(voices); i++) {
            EXPECT_EQ((AM.voice_array[i].drv.flags & NAS_DRV_FINISHED) != 0, value == 1 && voices[i].finished)
                << "value " << value << " voice " << i;
        }
    }
    for (size_t i = 0; i < std::size(voices); i++) AM.voice_array[i].owner = NAS_NO_TRACK;
}

// Two groups' banks in the two temporary bank slots; both groups stop. The
// next bank loaded takes the slot of the group that stopped last, and the
// other bank stays cached.
TEST_F(Port, ABankLoadReusesTheSlotOfTheLastReleasedGroup) {
    struct Case {
        u16 seqs[3];  // sequence n plays bank n
        int last;     // the group released last (0 or 1)
    } cases[] = {{{60, 61, 62}, 1}, {{63, 64, 65}, 0}, {{66, 67, 68}, 1}};
    NasSzCache& banks = AM.cache[1];
    for (const Case& c : cases) {
        for (int g = 0; g < 2; g++) {
            Na_StartSeq(static_cast<u8>(g), c.seqs[g], 0);
            ASSERT_EQ(Nap_SendStart(), 0);
            engine_frame();
            ASSERT_EQ(playing(g), c.seqs[g]);
        }
        s32 slot_of[2] = {-1, -1};
        for (int g = 0; g < 2; g++)
            for (int k = 0; k < 2; k++)
                if (banks.slot[k].id == c.seqs[g]) slot_of[g] = k;
        ASSERT_TRUE(slot_of[0] >= 0 && slot_of[1] >= 0 && slot_of[0] != slot_of[1]) << c.seqs[0];
        Nap_SetS32(sou_cmd(0x83, static_cast<u32>(1 - c.last), 0), 0);
        Nap_SetS32(sou_cmd(0x83, static_cast<u32>(c.last), 0), 0);
        ASSERT_EQ(Nap_SendStart(), 0);
        engine_frame();
        Na_StartSeq(2, c.seqs[2], 0);
        ASSERT_EQ(Nap_SendStart(), 0);
        engine_frame();
        ASSERT_EQ(playing(2), c.seqs[2]);
        EXPECT_EQ(banks.slot[slot_of[c.last]].id, c.seqs[2]) << c.seqs[0];
        EXPECT_EQ(banks.slot[slot_of[1 - c.last]].id, c.seqs[1 - c.last]) << c.seqs[0] << ": still cached";
        Nap_SetS32(sou_cmd(0x83, 2, 0), 0);
        ASSERT_EQ(Nap_SendStart(), 0);
        engine_frame();
    }
}
