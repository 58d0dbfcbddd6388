// The channel engine's memory, voices and parameter blocks: page table and
// ARAM heaps, voice allocation with pairs, stealing and the wait ring, the
// numbers a channel writes into its DSP voice block, and the envelope and
// pitch curves.
#include "zchannel_fixture.h"

#include <cmath>

using zchannel_test::ChannelEngine;

namespace {

// ---------------------------------------------------------------- page table

class PageTable : public ::testing::Test {
protected:
    void SetUp() override {
        FAT_Init();
        // The pages are hooked in after FAT_Init has emptied the table, and ACTIVE_FATS then
        // limits allocation to these six.
        for (u32 i = 0; i < 6; i++) FAT[i].page = pages[i];
        ACTIVE_FATS = 6;
    }
    // The pages are members of the fixture and vanish with it, so the global table must not keep
    // pointing at them.
    void TearDown() override { FAT_Init(); }
    u8 pages[6][FAT_PAGE] = {};
};

TEST(PageTableEmpty, WithoutPagesEveryAllocationFails) {
    FAT_Init();
    // 0xFFFF is the handle for a failed allocation, and a size of 0 fails the same way.
    EXPECT_EQ(FAT_AllocateMemory(1), 0xFFFF);
    EXPECT_EQ(FAT_AllocateMemory(0), 0xFFFF);
    EXPECT_EQ(FAT_GetPointer(0, 0), nullptr);
    EXPECT_EQ(FAT_ReadByte(0, 0), 0);
}

TEST_F(PageTable, PagesPerSizeAndFreeingKeepsEntriesContiguous) {
    const u16 a = FAT_AllocateMemory(4096);
    EXPECT_EQ(FH_TO_FAT[a].count, 1);
    FAT_FreeMemory(a);
    // One byte over a page needs two: h1 takes entries 0 and 1, h2 takes 2 to 4 and h3 takes 5.
    const u16 h1 = FAT_AllocateMemory(4097);
    EXPECT_EQ(FH_TO_FAT[h1].count, 2);
    const u16 h2 = FAT_AllocateMemory(3 * 4096);
    const u16 h3 = FAT_AllocateMemory(1);
    u8* h3_page = FAT[FH_TO_FAT[h3].first].page;
    // Two pages hold offsets 0 to 8191, so 8192 is the first one past the end.
    EXPECT_EQ(FAT_GetPointer(h1, 8192), nullptr);
    // Closing the gap moves h3 from entry 5 to entry 2. A handle stays valid across a free, but an
    // entry index or FAT position kept from before does not.
    FAT_FreeMemory(h2);
    EXPECT_EQ(FH_TO_FAT[h3].first, 2);
    EXPECT_EQ(FAT[2].page, h3_page);  // the page stays; only its entry moved
    EXPECT_EQ(USEFAT_TAIL, 3u);
    for (u32 i = 3; i < 6; i++) EXPECT_EQ(FAT[i].owner, 0xFFFF);
    const u16 h4 = FAT_AllocateMemory(3 * 4096);
    EXPECT_EQ(FH_TO_FAT[h4].first, 3);
    // A block stored across pages reads back through the handle.
    std::vector<u8> data(5000);
    for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<u8>(i * 7);
    FAT_StoreBlock(data.data(), h4, 100, 5000);
    // The block starts at offset 100, so byte 3995 is the last of the first page (4095) and 3996
    // the first of the second.
    for (u32 i : {0u, 3995u, 3996u, 4999u}) EXPECT_EQ(FAT_ReadByte(h4, 100 + i), data[i]);
    EXPECT_EQ(FAT_AllocateMemory(1), 0xFFFF);  // all six pages in use
}

TEST(AramHeap, MotherHeapPlacesFirstAtTheMarkThenBestFit) {
    zaheap_ mother, a, b, c, d, e, f;
    Zac_InitMotherHeap(&mother, 0x10000, 1024, 7);
    // The heap headers are plain locals with undefined contents, so each is initialised before it
    // is placed.
    for (zaheap_* h : {&a, &b, &c, &d, &e, &f}) Zac_InitHeap(h);
    ASSERT_EQ(Zac_AllocHeap(&a, &mother, 100), 1);
    ASSERT_EQ(Zac_AllocHeap(&b, &mother, 200), 1);
    EXPECT_EQ(a.address - mother.address, 0u);
    // Sizes round up to a multiple of 32: 100 becomes 128 and 200 becomes 224, which puts the mark
    // at 352.
    EXPECT_EQ(a.size, 128u);
    EXPECT_EQ(b.address - mother.address, 128u);
    EXPECT_EQ(b.size, 224u);
    EXPECT_EQ(b.group_byte, 7);
    EXPECT_EQ(Zac_AllocHeap(&c, &mother, 700), 0);  // 672 left, no gap
    ASSERT_EQ(Zac_SelfAllocHeap(&d, &mother, 512, mother.address + 512), 1);
    // The mark is the end of the highest block, not a sum: the blocks hold 128 + 224 + 512 = 864
    // bytes, and the gap from 352 to 512 makes up the rest.
    EXPECT_EQ(mother.used, 1024u);
    // 200 rounds to 224 and does not fit the 160-byte gap, while 150 rounds to exactly 160 and
    // does.
    EXPECT_EQ(Zac_AllocHeap(&e, &mother, 200), 0);
    ASSERT_EQ(Zac_AllocHeap(&f, &mother, 150), 1);  // the 160-byte gap
    EXPECT_EQ(f.address - mother.address, 352u);
    // The list is kept in address order, so f is linked between b and d although it was placed
    // last.
    EXPECT_EQ(b.next, &f);
    EXPECT_EQ(f.next, &d);
    EXPECT_EQ(mother.count, 4);
    EXPECT_EQ(Zac_AllocHeap(&a, &mother, 32), 0);  // already placed
    EXPECT_EQ(Zac_SetGroupHeap(&f, &a), 1);
    // f already belongs to a's group, and a heap joins only one.
    EXPECT_EQ(Zac_SetGroupHeap(&f, &b), 0);
    EXPECT_EQ(a.group_next, &f);
}

// ---------------------------------------------------------------- parameter blocks

zcs_ g_group;

// Brings the shared CHANNEL[0] and g_group to a neutral state with unity volume and pitch, so that
// only the pan under test shapes the result. The values are written last, so the init calls cannot
// overwrite them.
zc_* test_channel(f32 pan, f32 powers0) {
    zc_* c = &CHANNEL[0];
    InitZcs(&g_group);
    Channel_FirstInit(c);
    c->group = &g_group;
    Channel_Init(c);
    c->applied_group = c->group;
    c->volume = 1.0f;
    c->pitch = 1.0f;
    c->volume_factor = c->pitch_factor = 1.0f;
    for (auto& axis : c->pan) axis[0] = axis[1] = 0.0f;
    c->pan[0][0] = c->pan[0][1] = pan;
    g_group.pan[0] = pan;
    c->pan_power[0] = powers0;
    // The three powers sum to 1, so powers0 = 1 leaves the other two without weight.
    c->pan_power[1] = c->pan_power[2] = (1.0f - powers0) / 2;
    return c;
}

TEST_F(ChannelEngine, PanAndVolumeBecomeBusVolumes) {
    struct Case {
        f32 pan;
        u16 left, right;
    } cases[] = {{0.5f, 8485, 8485}, {0.0f, 12000, 0}, {1.0f, 0, 12000}};
    for (const Case& k : cases) {
        zc_* c = test_channel(k.pan, 1.0f);
        UpdateEffecterParam(c);
        EXPECT_EQ(c->mixer[0], k.left) << k.pan;
        EXPECT_EQ(c->mixer[1], k.right) << k.pan;
        EXPECT_EQ(c->mixer[4], 0);
        EXPECT_EQ(c->dsp_pitch, 0x1000);
    }
    zc_* c = test_channel(0.5f, 1.0f);
    c->pitch = 8.5f;
    UpdateEffecterParam(c);
    // Pitch 1.0 is 0x1000, so 8.5 would be 0x8800 and is held at 0x7FFF.
    EXPECT_EQ(c->dsp_pitch, 0x7FFF);
    // Written into a voice block, with the bus codes the mixer hears.
    c->wave = nullptr;
    c->source_kind = 2;
    // dsp_pitch still holds 0x7FFF from the case above, so the 0x1000 found in the block shows
    // that PlayLogicalChannel computes the parameters again.
    c->pitch = 1.0f;
    c->dsp = AllocDSPchannel(0, c);
    ASSERT_NE(c->dsp, nullptr);
    ASSERT_EQ(PlayLogicalChannel(c), 1);
    const DSPVoiceBlock& b = *GetDspHandle(c->dsp->index);
    EXPECT_EQ(b.mixer[0].bus, 0xD00);
    EXPECT_EQ(b.mixer[1].bus, 0xD60);
    EXPECT_EQ(b.mixer[0].target_volume, 8485);
    // The current volume starts at its target, so a new voice does not fade in from 0.
    EXPECT_EQ(b.mixer[1].current_volume, 8485);
    EXPECT_EQ(b.pitch, 0x1000);
    EXPECT_EQ(b.playing, 1);
    EXPECT_EQ(b.restart, 1);
}

TEST_F(ChannelEngine, VoiceBlockWriters) {
    DSP_SetFilterMode(3, 0x3F);
    // With bit 0x20 set the low five bits are limited to 20, so 0x3F becomes 0x20 + 20 = 0x34.
    // Without that bit the limit is 24.
    EXPECT_EQ(GetDspHandle(3)->filter_mode, 0x34);
    DSP_SetFilterMode(3, 0x1F);
    EXPECT_EQ(GetDspHandle(3)->filter_mode, 24);
    DSP_SetPitch(3, 0x9000);
    EXPECT_EQ(GetDspHandle(3)->pitch, 0x7FFF);

    PCZWave w{};
    w.format = 4;
    w.sample_count = 500;
    w.loop = 1;
    DSP_SetWaveInfo(5, &w, 0x4000);
    const DSPVoiceBlock& b = *GetDspHandle(5);
    EXPECT_EQ(b.aram_addr, 0x4000u);
    EXPECT_EQ(b.samples_per_block, 1);
    EXPECT_EQ(b.format, 1);
    // For format 4 neither the length of 500 nor the loop flag is taken over, which leaves a block
    // that ends at once.
    EXPECT_EQ(b.end, 0u);
    EXPECT_EQ(b.loop, 0);

    w.format = 3;  // 16-bit PCM with a loop
    w.loop_start = 10;
    w.loop_end = 400;
    // A negative value shows that the sign survives the copy.
    w.loop_hist1 = -5;
    DSP_SetWaveInfo(6, &w, 0x4000);
    EXPECT_EQ(GetDspHandle(6)->format, 16);
    EXPECT_EQ(GetDspHandle(6)->loop_start, 10u);
    EXPECT_EQ(GetDspHandle(6)->loop_end, 400u);
    EXPECT_EQ(GetDspHandle(6)->loop_hist1, -5);

    // A voice being force-stopped keeps its volumes.
    DSP_SetMixerInitVolume(7, 0, 1000, 0);
    GetDspHandle(7)->stop_request = 1;
    DSP_SetMixerVolume(7, 0, 9000, 0);
    EXPECT_EQ(GetDspHandle(7)->mixer[0].target_volume, 1000);
}

// ---------------------------------------------------------------- DSP voices

u32 g_events[8];
// Counts the events that voices report. The counts outlive a test, so a test zeroes the slot it
// reads; the bound keeps larger event numbers out of the array.
u16 record_event(DSPchannel_*, u32 event) {
    if (event < 8) g_events[event]++;
    return 1;
}

TEST_F(ChannelEngine, PairsOnlyOnAFreeEvenOddPair) {
    ASSERT_NE(AllocDSPchannel(0, &CHANNEL[0]), nullptr);  // voice 0
    DSPchannel_* p = AllocDSPchannel(1, &CHANNEL[1]);
    ASSERT_NE(p, nullptr);
    // Voice 1 is free, but its partner 0 is taken, so the first usable pair is 2 and 3. The states
    // 2 and 3 mark its first and second half.
    EXPECT_EQ(p->index, 2);
    EXPECT_EQ(DSPCH[2].state, 2);
    EXPECT_EQ(DSPCH[3].state, 3);
    EXPECT_EQ(DeAllocDSPchannel(p, &CHANNEL[0]), -2);  // not the owner
    EXPECT_EQ(DeAllocDSPchannel(p, &CHANNEL[1]), 0);
    EXPECT_EQ(DSPCH[3].state, 0);  // freeing the first frees both
    // Voice 0 is still taken, and these 61 single voices fill 1 to 61. That leaves 62 and 63 as
    // the last pair, after which both kinds of request fail.
    for (s32 i = 1; i < 62; i++) AllocDSPchannel(0, &CHANNEL[1]);
    p = AllocDSPchannel(1, &CHANNEL[2]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->index, 62);
    EXPECT_EQ(AllocDSPchannel(1, &CHANNEL[2]), nullptr);
    EXPECT_EQ(AllocDSPchannel(0, &CHANNEL[2]), nullptr);
}

TEST_F(ChannelEngine, AFullHouseGivesTheOldestVoiceToEqualPriority) {
    for (s32 i = 0; i < DSP_VOICES; i++) {
        DSPchannel_* v = AllocDSPchannel(0, &CHANNEL[i]);
        v->prio = 3;
        v->callback = record_event;
        GetDspHandle(i)->playing = 1;
        GetDspHandle(i)->age = static_cast<u32>(10 + i);
    }
    // The other ages count up from 10 with the index, so this makes a voice in the middle the
    // oldest and rules out a choice by position.
    GetDspHandle(17)->age = 500;
    EXPECT_EQ(GetLowerDSPchannel()->index, 17);
    EXPECT_EQ(BreakLowerDSPchannel(2), 0);
    EXPECT_EQ(DSPCH[17].state, 1);
    g_events[3] = 0;
    // Priority 2 could not displace a voice of priority 3, but an equal one can. The voice is not
    // free yet: state 4 marks it as stopping, and its callback gets event 3.
    EXPECT_EQ(BreakLowerDSPchannel(3), 1);
    EXPECT_EQ(DSPCH[17].state, 4);
    EXPECT_EQ(GetDspHandle(17)->stop_request, 1);
    EXPECT_EQ(g_events[3], 1u);
    EXPECT_NE(GetLowerDSPchannel()->index, 17);  // a stopping voice is not taken twice
}

TEST_F(ChannelEngine, GenerationWrapsPastZero) {
    zc_ c{};
    Channel_FirstInit(&c);
    c.generation = 0xFFFE;
    Channel_Init(&c);
    EXPECT_EQ(c.generation, 0xFFFF);
    Channel_Init(&c);
    // Counting on from 0xFFFF would give 0 in 16 bits; that value is skipped.
    EXPECT_EQ(c.generation, 1);
}

u32 g_status6 = 0;
void count_status(zc_*, u32 status) {
    if (status == 6) g_status6++;
}

TEST_F(ChannelEngine, WaitRingHoldsThirtyTwoAndGivesUpAfterTheGate) {
    // Every voice is taken first, so the waiting channels find none free and the ring has to keep
    // them.
    for (s32 i = 0; i < DSP_VOICES; i++) {
        DSPchannel_* v = AllocDSPchannel(0, &CHANNEL[200]);
        v->prio = 1;
        v->callback = record_event;
        GetDspHandle(i)->playing = 1;
    }
    for (s32 i = 0; i < 32; i++) {
        zc_* c = &CHANNEL[i];
        c->prio[0] = 3;
        c->callback = count_status;
        // Only channel 0 has a limit, of 10 checks. The others get -1 and are still waiting after
        // those ten, as removing channel 5 shows.
        c->countdown = c->interval = i == 0 ? 10 : -1;
        ASSERT_EQ(Add_WaitDSPChannel(c), 1) << i;
    }
    CHANNEL[40].prio[0] = 3;
    EXPECT_EQ(Add_WaitDSPChannel(&CHANNEL[40]), 0);
    g_status6 = 0;
    // Nine checks bring the countdown from 10 to 1, so status 6 must come with the tenth and not
    // before.
    for (s32 i = 0; i < 9; i++) EntryCheck_WaitDSPChannel();
    EXPECT_EQ(g_status6, 0u);
    EntryCheck_WaitDSPChannel();
    EXPECT_EQ(g_status6, 1u);
    EXPECT_EQ(Del_WaitDSPChannel(&CHANNEL[0]), 0);  // already left the ring
    EXPECT_EQ(Del_WaitDSPChannel(&CHANNEL[5]), 1);
}

// ---------------------------------------------------------------- curves

TEST(ZacCurves, EnvelopeFallsOverItsTimeThenFinishes) {
    Zac_ConnectTableInit();
    // The table is read in triples of kind, time and target: reach 32767 at once, fall to 0 over
    // 20 units, then finish at kind 15.
    s16 table[9] = {0, 0, 32767, 0, 20, 0, 15, 0, 0};
    Osc_ d{0, {}, 1.0f, table, nullptr, 1.0f, 0.0f};
    Oscbuf_ s{};
    s.state = 1;
    EXPECT_NEAR(Bank_OscToOfs(&d, &s), 32767.0 / 32768, 1e-6);
    // The 20 units last about 13.35 updates, so thirteen full steps fit and the fourteenth update
    // ends the envelope.
    const f32 per_update = 32767.0f / 32768 / (20 * ZAC_DAC_RATE / 80 / 600);
    for (int n = 1; n <= 13; n++) EXPECT_NEAR(Bank_OscToOfs(&d, &s), 1.0f - per_update * n, 1e-4) << n;
    EXPECT_EQ(s.state, 2);
    Bank_OscToOfs(&d, &s);  // 14 updates: 0.35 left
    EXPECT_EQ(s.state, 0);

    // A release without table or override lasts 16 units.
    Oscbuf_ r{};
    r.state = 1;
    // Kind 14 holds the value reached, which shows as state 3.
    s16 hold[6] = {0, 0, 32767, 14, 0, 0};
    Osc_ h{0, {}, 1.0f, hold, nullptr, 1.0f, 0.0f};
    Bank_OscToOfs(&h, &r);
    EXPECT_EQ(r.state, 3);
    // State 4 starts the release by hand.
    r.state = 4;
    int updates = 0;
    // The bound of 100 keeps a release that never ends from hanging the test.
    while (r.state != 0 && updates < 100) {
        Bank_OscToOfs(&h, &r);
        updates++;
    }
    EXPECT_EQ(updates, 11);  // 16 units are 10.7 updates

    // An envelope from outside data that only jumps never takes time: it
    // holds instead of spinning the audio thread.
    s16 loop[3] = {13, 0, 0};
    Osc_ j{0, {}, 1.0f, loop, nullptr, 1.0f, 0.0f};
    Oscbuf_ js{};
    js.state = 1;
    // Kind 13 jumps to the entry given as its target, here 0, which is the jump itself.
    Bank_OscToOfs(&j, &js);
    EXPECT_EQ(js.state, 3);
}

TEST(ZacCurves, PitchAndSense) {
    Zac_ConnectTableInit();
    // A step of 0.25 is one semitone: 3 is twelve of them, an octave up, and -0.25 divides by the
    // twelfth root of 2.
    EXPECT_FLOAT_EQ(Zam_PitchToCent(3, 1), 2.0f);
    EXPECT_NEAR(Zam_PitchToCent(-0.25f, 1), 0.943875, 1e-5);
    EXPECT_NEAR(Zam_PitchToCent(0.25f / 64 * 30, 1), 1.02767, 1e-5);  // a fine step
    // Key 60 is the unity pitch: key 0 lies five octaves below, 1/32, and key 127 lies 67
    // semitones above.
    EXPECT_FLOAT_EQ(C5BASE_PITCHTABLE[0], 0.03125f);
    EXPECT_NEAR(C5BASE_PITCHTABLE[127], 47.9458, 1e-3);
    EXPECT_NEAR(KEY_TABLE[1], 1.00091, 1e-6);
    EXPECT_NEAR(KEY_TABLE[63], 1.05898, 1e-6);
    // The 64 fine steps divide one semitone, so they must rise steadily and stay below the next
    // one, about 1.0595.
    for (s32 i = 1; i < 64; i++) EXPECT_GT(KEY_TABLE[i], KEY_TABLE[i - 1]);

    PCZSense s{0, 1, 64, 0, {}};
    const f32 lo = 0.5f, hi = 2.0f;
    // The two ends of the curve are kept as raw float bits, hence the byte copies.
    std::memcpy(&s.value[0], &lo, 4);
    std::memcpy(&s.value[1], &hi, 4);
    struct Case {
        u8 centre, x;
        f32 want;
    } cases[] = {{64, 0, 0.5f}, {64, 64, 1.0f}, {64, 127, 2.0f}, {0, 0, 0.5f}, {0, 127, 2.0f}, {0, 50, 0.5f + 1.5f * 50 / 127}};
    for (const Case& k : cases) {
        s.centre = k.centre;
        EXPECT_NEAR(Bank_SenseToOfs(&s, k.x), k.want, 1e-5) << int(k.centre) << " " << int(k.x);
    }
    // Without a sense record the factor is neutral.
    EXPECT_FLOAT_EQ(Bank_SenseToOfs(nullptr, 3), 1.0f);
}

TEST(ZacCurves, FirstRegistrationOfAVirtualNumberWins) {
    Zac_ConnectTableInit();
    Zac_BnkConnectTableSet(3, 0);
    Zac_BnkConnectTableSet(3, 5);
    Zac_BnkConnectTableSet(0xFFFF, 5);
    EXPECT_EQ(Zac_BnkVirtualToPhysical(3), 0);
    EXPECT_EQ(Zac_BnkVirtualToPhysical(300), 0xFFFF);
    // Banks and wave systems have separate tables, so registering bank 3 leaves wave system 3
    // unknown, and unknown numbers give 0xFFFF.
    EXPECT_EQ(Zac_WsVirtualToPhysical(3), 0xFFFF);
}

}  // namespace
