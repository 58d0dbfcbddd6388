#include "nas_sample.h"
#include "zaudio/nas_engine.h"
#include "zaudio_fixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The synthetic audio ROM of tools/make_audiorom.py in ARAM, and the engine
// started over it with the ROM's table of contents.
class SeqRom : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static pi_test::ScratchDir dir;
        ASSERT_EQ(pi_test::run_tool("make_audiorom.py", {dir.path()}), 0);
        rom = pi_test::read_file(dir.file("audiorom.img"));
        toc = pi_test::read_file(dir.file("toc.bin"));
    }
    void SetUp() override {
        ASSERT_FALSE(rom.empty());
        pc_audio_mq_init();
        ARInit(nullptr, 0);
        Zac_InitARAM(0);
        ARStartDMA(0, reinterpret_cast<uintptr_t>(rom.data()), GetVesmoRomTop(), static_cast<u32>(rom.size()));
        AG = AG_{};
        testing::internal::CaptureStdout();
        Nas_InitAudio(heap.data(), static_cast<u32>(heap.size()));
        install();
        boot_text = testing::internal::GetCapturedStdout();
    }
    void TearDown() override { AM = NasMemory{}; }

    // Copies the stored tables into this test's own and installs them.
    void install(u64 rom_size = 0) {
        size_t at = 0;
        auto take = [&](void* into, size_t n) {
            std::memcpy(into, toc.data() + at, n);
            at += n;
        };
        take(&seq, sizeof seq);
        take(&bank, sizeof bank);
        take(&wave, sizeof wave);
        take(&data, sizeof data);
        take(map, sizeof map);
        nas_install_tables(&seq.head, &bank.head, &wave.head, &data.head, map, rom_size ? rom_size : rom.size());
        for (int i = 0; i < NAS_BANK_ENTRIES; i++) __SetVlute(i);
    }
    const u8* rom_item(int type, int index) {
        return rom.data() + nas_arc_entry(type, index)->address;
    }

    static inline std::vector<u8> rom, toc;
    std::vector<u8> heap = std::vector<u8>(AGC.heap_size);
    NasArcTable<NAS_SEQ_ENTRIES> seq;
    NasArcTable<NAS_BANK_ENTRIES> bank;
    NasArcTable<NAS_WAVE_ENTRIES> wave;
    NasArcTable<NAS_DATA_ENTRIES> data;
    u8 map[NAS_MAP_BYTES];
    std::string boot_text;
};

}  // namespace

TEST_F(SeqRom, BootReportsItsMemory) {
    EXPECT_NE(boot_text.find("AUDIOHEAP SET ADDR"), std::string::npos);
    EXPECT_NE(boot_text.find("FixSIZE is 38400"), std::string::npos);
    EXPECT_NE(boot_text.find("SFS_NORMAL = 200"), std::string::npos);
    EXPECT_EQ(AUDIO_SYSTEM_READY, 1);
    EXPECT_EQ(AM.seq_count, 353);
    EXPECT_EQ(AM.toc_valid, 1);
    EXPECT_EQ(AM.bank_info[140].wave1, 1);
    EXPECT_EQ(AM.bank_info[3].wave1, 3);
    EXPECT_EQ(AM.bank_info[3].wave2, 255);
    EXPECT_EQ(AM.bank_info[3].instruments, 2);
    EXPECT_EQ(AM.bank_info[3].drums, 1);
    // Entries became absolute ROM offsets; aliases kept their targets.
    EXPECT_EQ(nas_arc_entry(1, 0)->address, data.entries[1].address);
    EXPECT_EQ(__Link_BankNum(0, 78), 77);
    EXPECT_EQ(__Link_BankNum(1, 156), 155);
    EXPECT_EQ(__Link_BankNum(0, 77), 77);
}

TEST_F(SeqRom, AnAliasLoadsItsTargetsDataUnderTheTargetsState) {
    u8* got = static_cast<u8*>(__Load_Seq(78));
    ASSERT_NE(got, nullptr);
    const NasArcEntry* e = nas_arc_entry(0, 77);
    EXPECT_EQ(std::memcmp(got, rom_item(0, 77), e->size), 0);
    EXPECT_EQ(AM.seq_state[77], 2);
    EXPECT_EQ(AM.seq_state[78], 0);
    EXPECT_TRUE(Nas_CheckIDseq(78)) << "the alias checks its target's state";
    // Found in the cache the second time: no copy (the marker stays).
    got[0] = 0xEE;
    EXPECT_EQ(__Load_Seq(77), got);
    EXPECT_EQ(got[0], 0xEE);
    // A persistent sequence goes to the stay area, a permanent one to the
    // permanent area with state 5.
    EXPECT_EQ(__Load_Seq(347), AM.cache[0].stay[0].address);
    EXPECT_EQ(AM.seq_state[347], 2);
    EXPECT_EQ(__Load_Seq(346), AM.emem[0].buffer);
    EXPECT_EQ(AM.seq_state[346], 5);
}

TEST_F(SeqRom, StartingASequenceLoadsItsBanksInListOrder) {
    const struct {
        int seq;
        std::vector<int> banks;
        int group_bank;
    } cases[] = {{346, {141, 172, 171, 170}, 170}, {5, {}, 255}, {20, {20}, 20}};
    for (const auto& c : cases) {
        ASSERT_EQ(__Nas_StartSeq(1, c.seq), 1) << c.seq;
        const group_& g = AG.groups[1];
        EXPECT_EQ(g.seq_no, c.seq);
        EXPECT_EQ(g.bank, c.group_bank) << c.seq;
        EXPECT_EQ(g.flags & 3, 1);
        EXPECT_EQ(g.seq_cursor, g.seq_base);
        EXPECT_EQ(g.seq_base[4], c.seq & 0xFF);
        for (int b : c.banks) EXPECT_GE(AM.bank_state[b], 2) << b;
    }
    // The permanent banks entered the permanent area in list order.
    const int order[] = {141, 172, 171, 170};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(AM.emem[i].type, 1);
        EXPECT_EQ(AM.emem[i].index, order[i]);
    }
    EXPECT_EQ(AM.bank_state[141], 5);
    // Flushing leaves permanent banks loaded and drops the others.
    Nas_FlushBank(346);
    EXPECT_EQ(AM.bank_state[170], 5);
    Nas_FlushBank(20);
    EXPECT_EQ(AM.bank_state[20], 0);
    EXPECT_EQ(__Check_Cache(1, 20), nullptr);
}

TEST_F(SeqRom, LoadedBanksBecomeNativeRecords) {
    ASSERT_NE(__Load_Ctrl(3), nullptr);
    const NasInstrument* a = ProgToVp(3, 0);
    const NasInstrument* b = ProgToVp(3, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ProgToVp(3, 2), nullptr);
    EXPECT_EQ(a->release_rate, 200);
    EXPECT_EQ(a->high_limit, 127);
    EXPECT_EQ(a->normal.wave, b->normal.wave) << "one sample record, one native record";
    EXPECT_FLOAT_EQ(a->normal.tuning, 1.0f);
    const NasWaveInfo* w = a->normal.wave;
    EXPECT_EQ(nas_wave_size(w->word), 288u);
    EXPECT_TRUE(w->word & (1u << 24));
    EXPECT_EQ(nas_wave_medium(w->word), 2u) << "wave bank 3 is read from the ROM";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w->data), nas_arc_entry(2, 3)->address);
    // Loop and codebook in host order, swapped once although shared.
    s32 loop[4];
    std::memcpy(loop, w->loop, sizeof loop);
    EXPECT_EQ(loop[1], 512);
    EXPECT_EQ(loop[2], -1);
    // The image's big-endian values, read as such, are the host values now.
    const u8* image = rom_item(1, 3);
    auto be16 = [&](u32 at) { return static_cast<s16>(image[at] << 8 | image[at + 1]); };
    s16 state0;
    std::memcpy(&state0, static_cast<u8*>(w->loop) + 16, 2);
    EXPECT_EQ(state0, be16(0xF0));
    EXPECT_NE(state0, 0);
    s32 book[2];
    s16 coef[2];
    std::memcpy(book, w->book, 8);
    std::memcpy(coef, static_cast<u8*>(w->book) + 8, 4);
    EXPECT_EQ(book[0], 2);
    EXPECT_EQ(book[1], 2);
    EXPECT_EQ(coef[0], be16(0x138));
    EXPECT_EQ(coef[1], be16(0x13A));
    EXPECT_EQ(coef[0], -1229) << "the first predictor's first coefficient, -0.6 x 2048";
    const NasDrum* d = PercToPp(3, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->pan, 64);
    EXPECT_EQ(d->wave.wave->book, w->book);
    EXPECT_EQ(nas_wave_codec(d->wave.wave->word), 1u) << "eight-bit PCM";
    // The shared envelope: swapped once.
    ASSERT_EQ(a->envelope, d->envelope);
    EXPECT_EQ(a->envelope[0].delay, 2);
    EXPECT_EQ(a->envelope[0].level, 32700);
    EXPECT_EQ(a->envelope[2].delay, -1);
    // Bank 139 reads wave bank 0, too small for the drum's sample: absent.
    ASSERT_NE(__Load_Ctrl(139), nullptr);
    ASSERT_NE(PercToPp(139, 0), nullptr);
    EXPECT_EQ(PercToPp(139, 0)->wave.wave, nullptr);
    EXPECT_NE(ProgToVp(139, 0)->normal.wave, nullptr);
}

TEST_F(SeqRom, EntriesOutsideTheRomAreMissing) {
    // The bank section ends before bank 175 and a sequence points past it.
    std::vector<u8> saved = toc;
    auto* t_seq = reinterpret_cast<NasArcEntry*>(toc.data()) + 1;
    t_seq[10].address = rom.size();
    t_seq[12].size = 0;
    t_seq[12].address = 400;  // an alias to nothing
    t_seq[13].size = 0;
    t_seq[13].address = 12;  // an alias to an alias
    testing::internal::CaptureStdout();
    install();
    const std::string out = testing::internal::GetCapturedStdout();
    toc = saved;
    EXPECT_NE(out.find("do not fit the audio ROM"), std::string::npos) << out;
    for (int s : {10, 12, 13}) EXPECT_EQ(__Load_Seq(s), nullptr) << s;
    EXPECT_NE(__Load_Seq(11), nullptr);
    // A table of contents without sequences leaves the engine silent.
    seq.head.count = 0;
    testing::internal::CaptureStdout();
    nas_install_tables(&seq.head, &bank.head, &wave.head, &data.head, map, rom.size());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("stays silent"), std::string::npos);
    EXPECT_EQ(__Load_Seq(11), nullptr);
}

TEST_F(SeqRom, FailedAllocationLeavesTheStateAlone) {
    // Fill the bank auto area with two items being loaded.
    Nas_WriteIDbank(1, 1);
    Nas_WriteIDbank(2, 1);
    AM.cache[1].slot[0].id = 1;
    AM.cache[1].slot[1].id = 2;
    EXPECT_EQ(__Load_Ctrl(4), nullptr);
    EXPECT_EQ(AM.bank_state[4], 0);
    EXPECT_EQ(ProgToVp(4, 0), nullptr);
    s32 last = 0;
    Nas_PreLoadBank(4, &last);
    EXPECT_EQ(last, 4);
}

TEST_F(SeqRom, CopiesNeverWritePastTheirDestination) {
    const struct {
        u32 size;
        u64 offset;
    } cases[] = {{40, 0}, {1, 3}, {1025, 64}, {2048, 5}};
    for (const auto& c : cases) {
        std::vector<u8> dest(c.size + 64, 0xCD);
        Nas_FastCopy(c.offset, dest.data(), c.size, 2);
        EXPECT_EQ(std::memcmp(dest.data(), rom.data() + c.offset, c.size), 0) << c.size;
        for (size_t i = c.size; i < dest.size(); i++) ASSERT_EQ(dest[i], 0xCD) << c.size << " at " << i;
    }
    // Only the ROM media copy.
    u8 one = 0xCD;
    Nas_StartDma(0, 0, 0, 0, &one, 1, nullptr, 1);
    EXPECT_EQ(one, 0xCD);
}

TEST_F(SeqRom, AFreshSequenceCopyHasItsEnvelopesSwappedAgain) {
    u8* data = static_cast<u8*>(__Load_Seq(30));
    ASSERT_NE(data, nullptr);
    // An envelope inside the sequence: big-endian (2, 1000), (0, 0).
    const u8 env[8] = {0, 2, 0x03, 0xE8, 0, 0, 0, 0};
    std::memcpy(data + 32, env, 8);
    auto* points = reinterpret_cast<NasEnvPoint*>(data + 32);
    pc_swap_envdat_seq(points);
    pc_swap_envdat_seq(points);  // the same address: not again
    EXPECT_EQ(points[0].level, 1000);
    // Evicted and loaded again at the same place: a fresh big-endian copy.
    Nas_SzAutoClear(&AM.cache[0]);
    Nas_WriteIDseq(30, 0);
    ASSERT_EQ(__Load_Seq(30), data);
    std::memcpy(data + 32, env, 8);
    pc_swap_envdat_seq(points);
    EXPECT_EQ(points[0].delay, 2);
    EXPECT_EQ(points[0].level, 1000);
}

TEST_F(SeqRom, BackgroundCopiesGoOnePiecePerFrameAfterThreeFramesDelay) {
    ZOSMesgQueue q;
    u64 slots[4];
    Z_osCreateMesgQueue(&q, slots, 4);
    std::vector<u8> dest(10000 + 32, 0xCD);
    ASSERT_NE(Nas_BgCopyReq(0, dest.data(), 10000, 2, 0, &q, 0x12345678u), nullptr);
    auto copied = [&] {
        size_t n = 0;
        while (n < 10000 && dest[n] == rom[n]) n++;
        return n;
    };
    // Frames 1-2 wait, frame 3 copies the first piece, then one a frame,
    // and the reply comes the frame after the last.
    const size_t expect[] = {0, 0, 4096, 8192, 10000, 10000};
    for (int f = 0; f < 6; f++) {
        Nas_BgCopyMain(0);
        EXPECT_GE(copied(), expect[f]) << "frame " << f + 1;
        if (expect[f] < 10000) { EXPECT_LT(copied(), expect[f] + 4096) << "frame " << f + 1; }
        EXPECT_EQ(q.count, f == 5 ? 1 : 0) << "frame " << f + 1;
    }
    for (size_t i = 10000; i < dest.size(); i++) ASSERT_EQ(dest[i], 0xCD) << i;
    u64 word = 0;
    ASSERT_EQ(Z_osRecvMesg(&q, &word, Z_OS_MESG_NOBLOCK), 0);
    EXPECT_EQ(word, 0x12345678u);
}

TEST_F(SeqRom, BackgroundBankLoadsConvertAndReply) {
    ZOSMesgQueue q;
    u64 slots[16];
    Z_osCreateMesgQueue(&q, slots, 16);
    Nas_PreLoadBank_BG(9, 0, 7, &q);
    EXPECT_EQ(AM.bank_state[9], 1);
    EXPECT_EQ(__Load_Ctrl(9), nullptr) << "being loaded: no foreground load";
    for (int f = 0; f < 5 && q.count == 0; f++) Nas_BgCopyMain(0);
    u64 word = 0;
    ASSERT_EQ(Z_osRecvMesg(&q, &word, Z_OS_MESG_NOBLOCK), 0);
    EXPECT_EQ(word, (7u << 24) | (1u << 16) | (9u << 8) | 2u);
    EXPECT_EQ(AM.bank_state[9], 2);
    ASSERT_NE(ProgToVp(9, 0), nullptr);
    EXPECT_EQ(nas_wave_medium(ProgToVp(9, 0)->normal.wave->word), 2u);
    // Cached already: the reply is posted at once.
    Nas_PreLoadBank_BG(9, 0, 3, &q);
    ASSERT_EQ(Z_osRecvMesg(&q, &word, Z_OS_MESG_NOBLOCK), 0);
    EXPECT_EQ(word, 3u << 24);
    // Parts: 3 parts of 1,000 bytes are pieces of 512.
    std::vector<u8> dest(1024, 0);
    ASSERT_NE(Nas_BgCopyReq(0, dest.data(), 1000, 2, 3, &q, 1), nullptr);
    for (int f = 0; f < 3; f++) Nas_BgCopyMain(0);
    EXPECT_EQ(std::memcmp(dest.data(), rom.data(), 512), 0);
    EXPECT_NE(std::memcmp(dest.data() + 512, rom.data() + 512, 488), 0);
}

TEST_F(SeqRom, ABackgroundLoadWithEveryCopyBusyFailsAtOnce) {
    ZOSMesgQueue q;
    u64 slots[16];
    Z_osCreateMesgQueue(&q, slots, 16);
    std::vector<u8> dest(64);
    for (int i = 0; i < 16; i++) ASSERT_NE(Nas_BgCopyReq(0, dest.data(), 32, 2, 0, nullptr, 0), nullptr);
    testing::internal::CaptureStdout();
    Nas_PreLoadSeq_BG(40, 0, 5, &q);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(AM.seq_state[40], 0) << "not left as being loaded";
    u64 word = 0;
    ASSERT_EQ(Z_osRecvMesg(&q, &word, Z_OS_MESG_NOBLOCK), 0);
    EXPECT_EQ(word, 0xFFFFFFFFu);
    // The preload ring: a reply clears its done byte, a failure reply
    // (all bits set) clears none.
    for (int f = 0; f < 5; f++) Nas_BgCopyMain(0);
    u8 done[17];
    std::memset(done, 255, sizeof done);
    MK_load(0, 100, &done[0]);
    MK_load(0, 101, &done[1]);
    MK_load(0, 102, &done[2]);  // both sequence slots are being loaded: refused
    for (int f = 0; f < 10; f++) {
        Nas_BgCopyMain(0);
        MK_FrameWork();
    }
    EXPECT_EQ(done[0], 0);
    EXPECT_EQ(done[1], 0);
    EXPECT_EQ(done[2], 255);
    // Cached items reply at once; after 16 requests the numbers wrap to 0.
    for (int i = 3; i < 17; i++) MK_load(0, 101, &done[i]);
    for (int f = 0; f < 20; f++) MK_FrameWork();
    EXPECT_EQ(done[15], 0);
    EXPECT_EQ(done[16], 0) << "the 17th request took reply number 0 again";
}

TEST_F(SeqRom, ASpecChangeRendersTwelveFramesThenFiveSilentOnesAndRebuilds) {
    ASSERT_NE(__Load_Seq(347), nullptr);
    Nas_WriteIDbank(141, 5);
    ASSERT_EQ(AM.cache[0].stay_count, 1u);
    for (group_& g : AG.groups) g.flags = 0;
    AG.requested_spec = 0;
    AG.spec_state = 5;
    std::vector<int> rendered;
    for (int f = 0; f < 17; f++) rendered.push_back(Nas_SpecChange());
    const std::vector<int> expect = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(rendered, expect);
    EXPECT_EQ(AG.spec_state, 0);
    for (const group_& g : AG.groups) EXPECT_EQ(g.flags & 3, 2) << "every player released in the first frame";
    EXPECT_EQ(AM.cache[0].stay_count, 0u) << "memory rebuilt";
    EXPECT_EQ(AM.seq_state[347], 0);
    EXPECT_EQ(AM.bank_state[141], 5);
    // Another spec number is taken as 0.
    AG.requested_spec = 3;
    AG.spec_state = 5;
    testing::internal::CaptureStdout();
    while (AG.spec_state) Nas_SpecChange();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("spec 3 asked for"), std::string::npos);
    EXPECT_EQ(AM.samples_per_update, 200);
}

TEST_F(SeqRom, VoiceLoadsCopyOneSampleAndNeverTakeARunningSlot) {
    ASSERT_NE(__Load_Ctrl(3), nullptr);
    Nas_Init_Single(4096, 4096);
    NasWaveInfo* adpcm = ProgToVp(3, 0)->normal.wave;
    NasWaveInfo* pcm8 = PercToPp(3, 0)->wave.wave;
    const u64 adpcm_rom = reinterpret_cast<uintptr_t>(adpcm->data);
    u8 done[4];
    std::memset(done, 255, sizeof done);
    testing::internal::CaptureStdout();
    EXPECT_EQ(VoiceLoad(3, 0, &done[0]), 0);
    EXPECT_EQ(VoiceLoad(3, 128, &done[1]), 0);
    EXPECT_EQ(VoiceLoad(3, 1, &done[2]), -1) << "both slots are copying";
    EXPECT_EQ(done[2], 0);
    EXPECT_EQ(done[0], 255) << "loading";
    for (int f = 0; f < 3; f++) LpsDma(0);
    EXPECT_EQ(done[0], 1);
    EXPECT_EQ(done[1], 1);
    EXPECT_EQ(nas_wave_medium(adpcm->word), 0u);
    EXPECT_EQ(std::memcmp(adpcm->data, rom.data() + adpcm_rom, 288), 0);
    EXPECT_EQ(nas_wave_medium(pcm8->word), 0u);
    EXPECT_EQ(VoiceLoad(3, 1, &done[3]), 0);
    EXPECT_EQ(done[3], 2) << "shared sample, in memory already";
    EXPECT_EQ(VoiceLoad(3, 2, &done[3]), -1) << "no such instrument";
    EXPECT_EQ(done[3], 0);
    // With the spec's areas (none) there is no room.
    ASSERT_NE(__Load_Ctrl(4), nullptr);
    Nas_Init_Single(0, 0);
    EXPECT_EQ(VoiceLoad(4, 0, &done[0]), -1);
    EXPECT_EQ(done[0], 3);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[VoiceLoad] ALLOC FAIL: bank=4 inst=0"), std::string::npos) << out;
    // The port's immediate load copies into stay slots.
    ASSERT_NE(__Load_Ctrl(5), nullptr);
    Nas_Init_Single(4096, 0);
    EXPECT_EQ(Nas_LoadVoice(5, 0, 0), 0);
    EXPECT_EQ(nas_wave_medium(ProgToVp(5, 0)->normal.wave->word), 0u);
    EXPECT_EQ(Nas_LoadVoice(5, 127, 0), 0);
    EXPECT_EQ(nas_wave_medium(PercToPp(5, 0)->wave.wave->word), 0u);
    EXPECT_EQ(Nas_LoadVoice(5, 50, 0), -1);
    EXPECT_EQ(Nas_LoadVoice(5, 127, 3), -1);
    // A sequence into a caller's buffer of its exact size.
    std::vector<u8> seq_buf(nas_arc_entry(0, 77)->size + 16, 0xCD);
    u8 seq_done = 255;
    ASSERT_EQ(SeqLoad(78, seq_buf.data(), &seq_done), 0);
    for (int f = 0; f < 3; f++) LpsDma(0);
    EXPECT_EQ(seq_done, 1);
    EXPECT_EQ(std::memcmp(seq_buf.data(), rom_item(0, 77), nas_arc_entry(0, 77)->size), 0);
    EXPECT_EQ(seq_buf[nas_arc_entry(0, 77)->size], 0xCD);
}

TEST_F(SeqRom, BankSamplesStreamFromTheRomAndSoundAtTheirPitch) {
    // The instruments' ADPCM sine (period 32) streams from the ROM through
    // the wave DMA buffers; the drum's PCM8 sine (period 25) plays once.
    // At pitch 1.0 a period of P samples lasts 0.7 P output frames.
    ASSERT_NE(__Load_Ctrl(3), nullptr);
    AG.out_mode = 0;
    struct Case {
        NasWaveRef* sound;
        f64 period;
        s32 frames;        // audio frames heard
        s32 min_crossings;  // rising zero crossings at least
    } cases[] = {
        {&ProgToVp(3, 0)->normal, 32 * 0.7, 4, 60},
        {&PercToPp(3, 0)->wave, 25 * 0.7, 2, 6},
    };
    std::vector<NasCommand> list(PC_TASK_BUF_COMMANDS);
    for (const Case& c : cases) {
        nas_rsp_reset();
        nas_test::start_voice(0, c.sound, 0x8000, 4095, 4095);
        std::vector<s16> heard;
        for (s32 f = 0; f < c.frames; f++) {
            s16 out[DAC_SIZE];
            s32 count = 0;
            Nas_smzAudioFrame(list.data(), &count, out, ZAC_FRAMESAMPLES);
            RspStart(list.data(), count);
            Nas_WaveDmaFrameWork();
            nas_test::free_finished_voices();
            for (s32 i = 0; i < DAC_SIZE; i += 2) heard.push_back(out[i]);
        }
        AM.voice_array[0].drv.flags = 0;
        std::vector<f64> rising;
        s32 peak = 0;
        for (size_t i = 1; i < heard.size(); i++) {
            peak = std::max(peak, std::abs(static_cast<s32>(heard[i])));
            if (heard[i - 1] < 0 && heard[i] >= 0)
                rising.push_back(static_cast<f64>(i - 1) + heard[i - 1] / static_cast<f64>(heard[i - 1] - heard[i]));
        }
        ASSERT_GE(static_cast<s32>(rising.size()), c.min_crossings) << c.period;
        const f64 measured = (rising.back() - rising.front()) / static_cast<f64>(rising.size() - 1);
        EXPECT_NEAR(measured, c.period, c.period * 0.002);
        EXPECT_GT(peak, 10000);
    }
}

namespace {

// The synthetic ROM with the instruments' sample of one bank marked to load
// with its bank (bit 25 of its record's first word), written into ARAM.
class WithBankSamples : public SeqRom {
protected:
    void mark_loads_with_bank(int bank) {
        const u64 at = nas_arc_entry(1, bank)->address + 0xC0;  // the ADPCM sample record
        std::vector<u8> block(rom.begin() + static_cast<long>(at), rom.begin() + static_cast<long>(at) + 32);
        block[0] |= 0x02;
        ARStartDMA(0, reinterpret_cast<uintptr_t>(block.data()), GetVesmoRomTop() + static_cast<u32>(at), 32);
    }
    // Whether the sample is a main-memory copy of its ROM bytes.
    ::testing::AssertionResult in_memory(const NasWaveInfo* w, u64 rom_at) {
        if (nas_wave_medium(w->word) != 0) return ::testing::AssertionFailure() << "still medium " << nas_wave_medium(w->word);
        if (std::memcmp(w->data, rom.data() + rom_at, nas_wave_size(w->word)) != 0)
            return ::testing::AssertionFailure() << "bytes differ from the ROM";
        return ::testing::AssertionSuccess();
    }
    // Runs background frames until the bank's reply; the frames it took.
    int load_in_background(int bank) {
        Z_osCreateMesgQueue(&q, q_slots, 16);
        Nas_PreLoadBank_BG(bank, 0, 1, &q);
        int f = 0;
        while (q.count == 0 && f < 20) {
            Nas_BgDmaFrameWork(0);
            f++;
        }
        return f;
    }
    ZOSMesgQueue q;
    u64 q_slots[16];
};

}  // namespace

TEST_F(WithBankSamples, ALoadCopiesThemIntoStaySlotsAtOnce) {
    mark_loads_with_bank(10);
    Nas_Init_Single(4096, 4096);
    ASSERT_NE(__Load_Ctrl(10), nullptr);
    const NasWaveInfo* adpcm = ProgToVp(10, 0)->normal.wave;
    EXPECT_TRUE(in_memory(adpcm, nas_arc_entry(2, 3)->address));
    EXPECT_EQ(ProgToVp(10, 1)->normal.wave, adpcm) << "shared by both instruments, copied once";
    EXPECT_EQ(nas_wave_medium(PercToPp(10, 0)->wave.wave->word), 2u) << "the drum's sample stays in the ROM";
    // Without room the sample stays in the ROM and still plays from there.
    mark_loads_with_bank(11);
    Nas_Init_Single(0, 0);
    ASSERT_NE(__Load_Ctrl(11), nullptr);
    EXPECT_EQ(nas_wave_medium(ProgToVp(11, 0)->normal.wave->word), 2u);
}

TEST_F(WithBankSamples, ABackgroundLoadCopiesThemAfterTheBanksOwnCopy) {
    // Table: free copies, or the fifteen others busy with disc requests (the
    // sample's request, made while the bank's own is still in use, is
    // refused and asked for again a frame later).
    for (int busy : {0, 15}) {
        SCOPED_TRACE(busy);
        const int bank = busy ? 13 : 12;
        mark_loads_with_bank(bank);
        Nas_Init_Single(0, 4096);
        Nas_BgCopyInit();
        std::vector<u8> dummy(64);
        for (int i = 0; i < busy; i++) ASSERT_NE(Nas_BgCopyReq(0, dummy.data(), 32, 1, 0, nullptr, 0), nullptr);
        load_in_background(bank);
        ASSERT_EQ(q.count, 1);
        const NasWaveInfo* adpcm = ProgToVp(bank, 0)->normal.wave;
        ASSERT_EQ(AM.bg_reload_count, 1);
        EXPECT_EQ(nas_wave_medium(adpcm->word), 2u) << "plays from the ROM meanwhile";
        int f = 0;
        while (nas_wave_medium(adpcm->word) != 0 && f < 20) {
            Nas_BgDmaFrameWork(0);
            f++;
        }
        // Three frames' delay (the first counted in the frame of the bank's
        // reply), the one piece, its reply, the switch.
        EXPECT_EQ(f, busy ? 5 : 4);
        EXPECT_TRUE(in_memory(adpcm, nas_arc_entry(2, 3)->address));
        EXPECT_EQ(AM.bg_reload_count, 0);
    }
}

TEST_F(WithBankSamples, AnAutoSlotTakingTheRangeCancelsTheCopyIntoIt) {
    mark_loads_with_bank(14);
    Nas_Init_Single(0, 320);  // room for the one sample
    load_in_background(14);
    const NasWaveInfo* adpcm = ProgToVp(14, 0)->normal.wave;
    ASSERT_EQ(AM.bg_reload_count, 1);
    Nas_BgDmaFrameWork(0);
    // The copy is requested, its piece not yet moved; a new auto slot wraps
    // to the start of the area.
    u8* taken = Nas_Alloc_Single(64, 0, 0x40, 2, 0);
    ASSERT_NE(taken, nullptr);
    std::memset(taken, 0x5A, 64);
    for (int f = 0; f < 8; f++) Nas_BgDmaFrameWork(0);
    EXPECT_EQ(nas_wave_medium(adpcm->word), 2u);
    EXPECT_EQ(AM.bg_reload_count, 0);
    for (int i = 0; i < 64; i++) ASSERT_EQ(taken[i], 0x5A) << "the new owner's bytes are its own";
    // A rebuild abandons a pending list.
    mark_loads_with_bank(15);
    Nas_Init_Single(0, 4096);
    load_in_background(15);
    ASSERT_EQ(AM.bg_reload_count, 1);
    EXPECT_EQ(Nas_CheckBgWave(1), 1);
    EXPECT_EQ(AM.bg_reload_count, 0);
}

TEST_F(WithBankSamples, PermanentBanksGetTheirSamplesBackAfterTheSlotsAreRebuilt) {
    // Bank 170 is kept in the permanent area; its sample goes into a stay
    // slot, back to the ROM before the slots are rebuilt, and into a new one.
    mark_loads_with_bank(170);
    Nas_Init_Single(4096, 0);
    ASSERT_NE(__Load_Ctrl(170), nullptr);
    ASSERT_NE(EmemOnCheck(1, 170), nullptr);
    NasWaveInfo* adpcm = ProgToVp(170, 0)->normal.wave;
    const u64 rom_at = nas_arc_entry(2, 3)->address;
    ASSERT_TRUE(in_memory(adpcm, rom_at));
    u8* first = adpcm->data;
    Emem_KillSwMember();
    EXPECT_EQ(nas_wave_medium(adpcm->word), 2u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(adpcm->data), rom_at);
    Nas_Init_Single(4096, 0);  // a new area
    EmemReload();
    EXPECT_TRUE(in_memory(adpcm, rom_at));
    EXPECT_NE(adpcm->data, first);
    // A bank kept only in the cache is not brought back.
    mark_loads_with_bank(16);
    Nas_Init_Single(4096, 0);
    ASSERT_NE(__Load_Ctrl(16), nullptr);
    Emem_KillSwMember();
    Nas_Init_Single(4096, 0);
    EmemReload();
    EXPECT_EQ(nas_wave_medium(ProgToVp(16, 0)->normal.wave->word), 2u);
}

TEST_F(SeqRom, ASampleLoadedByItselfGoesBackToTheRomWhenItsSlotIsTaken) {
    // Banks 10 and 11 play from wave bank 3; a voice load tags its slot with
    // the bank's number. The auto area holds one sample: the second load
    // takes the first one's slot.
    ASSERT_NE(__Load_Ctrl(10), nullptr);
    ASSERT_NE(__Load_Ctrl(11), nullptr);
    Nas_Init_Single(0, 320);
    NasWaveInfo* first = ProgToVp(10, 0)->normal.wave;
    NasWaveInfo* second = ProgToVp(11, 0)->normal.wave;
    const u64 rom_at = reinterpret_cast<uintptr_t>(first->data);
    u8 done[2] = {255, 255};
    testing::internal::CaptureStdout();
    ASSERT_EQ(VoiceLoad(10, 0, &done[0]), 0);
    for (int f = 0; f < 3; f++) LpsDma(0);
    ASSERT_EQ(done[0], 1);
    ASSERT_EQ(nas_wave_medium(first->word), 0u);
    ASSERT_EQ(VoiceLoad(11, 0, &done[1]), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(nas_wave_medium(first->word), 2u) << "its slot belongs to another sample now";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first->data), rom_at);
    for (int f = 0; f < 3; f++) LpsDma(0);
    EXPECT_EQ(done[1], 1);
    EXPECT_EQ(nas_wave_medium(second->word), 0u);
    // Before memory is rebuilt it goes back too.
    Emem_KillSwMember();
    EXPECT_EQ(nas_wave_medium(second->word), 2u);
}
