/*
 * Checks how engine memory is divided and reused: the plain heap's rounding and refusals, the
 * values derived from the configuration, and the caches that hold loaded sequences and banks. The
 * cache tests play the loader's part by writing load states between allocations, since those
 * states decide what may be evicted; their steps build on each other and can't be reordered. The
 * last test needs no engine memory and matches filter cutoffs to table rows.
 */
#include "zaudio/nas_engine.h"
#include "zaudio_fixture.h"

#include <cstring>
#include <vector>

namespace {

// Engine memory of the game's size, carved as the engine's start does.
class EngineMemory : public zaudio_test::EngineHeap {};

}  // namespace

TEST(NasHeap, RoundingMisalignedBaseAndExhaustion) {
    alignas(32) static u8 block[4096];
    NasHeap h;
    Nas_HeapInit(&h, block + 5, 1000);
    EXPECT_EQ(h.base, block + 32) << "the base rounds up to 32";
    EXPECT_EQ(h.size, 995) << "the misaligned bytes leave the size";
    u8* a = static_cast<u8*>(Nas_HeapAlloc(&h, 1));
    // Sizes round up to 32, so 33 bytes take 64 and the heap's current position ends 96 bytes past
    // its base.
    u8* b = static_cast<u8*>(Nas_HeapAlloc(&h, 33));
    EXPECT_EQ(a, block + 32);
    EXPECT_EQ(b, a + 32) << "one byte takes 32";
    EXPECT_EQ(h.current, b + 64);
    EXPECT_EQ(h.count, 2);
    EXPECT_EQ(h.last, b);
    // With 96 bytes already taken, a request as large as the whole heap can't fit.
    EXPECT_EQ(Nas_HeapAlloc(&h, 995), nullptr) << "past the end: none, nothing moves";
    EXPECT_EQ(h.count, 2);
    EXPECT_EQ(Nas_HeapAlloc(&h, -5), nullptr);
    // Static storage starts as zero, so it is dirtied first: the zeros below must come from the
    // clearing allocation. All 32 bytes of the rounded block are checked, not just the 10 asked
    // for.
    std::memset(block, 0xAA, sizeof block);
    u8* c = static_cast<u8*>(Nas_HeapAlloc_CL(&h, 10));
    for (int i = 0; i < 32; i++) ASSERT_EQ(c[i], 0) << i;

    NasHeap empty;
    testing::internal::CaptureStdout();
    // Capture starts before this call because the null base is reported here and the failed
    // allocation only afterwards.
    Nas_HeapInit(&empty, nullptr, 100);
    EXPECT_EQ(Nas_HeapAlloc(&empty, 4), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Warning: 0 base heap."), std::string::npos);
    EXPECT_NE(out.find("Warning: Not Allocated Heap"), std::string::npos);
}

TEST_F(EngineMemory, DerivedValuesOfTheConfiguration) {
    EXPECT_NE(printed.find("FixSIZE is 38400"), std::string::npos) << printed;
    EXPECT_NE(printed.find("SFS_NORMAL = 200"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("0 base heap"), std::string::npos) << "a part sized zero is empty, not a warning";
    // Four updates of 200 samples make 800. The limits lie 16 samples either side of that per
    // frame and 8 either side of 200 per update.
    EXPECT_EQ(AM.samples_per_frame, 800);
    EXPECT_EQ(AM.min_samples_per_frame, 784);
    EXPECT_EQ(AM.max_samples_per_frame, 816);
    EXPECT_EQ(AM.updates_per_frame, 4);
    EXPECT_EQ(AM.samples_per_update, 200);
    EXPECT_EQ(AM.min_samples_per_update, 192);
    EXPECT_EQ(AM.max_samples_per_update, 208);
    EXPECT_NEAR(AM.resample_factor, 0.69742f, 1e-5f);
    EXPECT_FLOAT_EQ(AM.release_step, 0.25f);
    EXPECT_FLOAT_EQ(AM.release_table_scale, 1.0f / 1024.0f);
    EXPECT_EQ(AM.tempo_conversion, 13726);
    EXPECT_NEAR(AM.tempo_factor, 3.6427e-7f, 1e-10f);
    EXPECT_EQ(AM.list_capacity, 2350);
    for (NasCommand* list : AM.lists) EXPECT_NE(list, nullptr);
    // The caches sit inside the reconfigurable heap with the spec's sizes.
    EXPECT_EQ(AM.cache[0].stay_heap.size, 1664);
    EXPECT_EQ(AM.cache[1].stay_heap.size, 17664);
    EXPECT_EQ(AM.cache[0].auto_heap.size, 30720);
    EXPECT_EQ(AM.cache[1].auto_heap.size, 8960);
    EXPECT_EQ(AM.cache[2].auto_heap.base, nullptr);
}

// Entry 15 lasts 480 frames, so its step is 1 / (4 * 480) = 1 / 1920. Entry 255 lasts a quarter
// frame, a step of 1.0, which reaches silence in one update. Entry 0 is 0 and never falls.
TEST_F(EngineMemory, ReleaseTableEntries) {
    // Step 1 / (4 t): full to 0 in t frames of four updates.
    const struct {
        int entry;
        float frames;
    } cases[] = {{1, 1320}, {15, 480}, {16, 508}, {127, 64}, {128, 123}, {250, 1},
                 {251, 0.75f}, {252, 0.66f}, {253, 0.5f}, {254, 0.33f}, {255, 0.25f}};
    ASSERT_NE(AM.release_table, nullptr);
    EXPECT_EQ(AM.release_table[0], 0.0f);
    for (const auto& c : cases) EXPECT_FLOAT_EQ(AM.release_table[c.entry], 1.0f / (4.0f * c.frames)) << c.entry;
}

TEST_F(EngineMemory, AutoSlotsAlternateAndSpareWhatIsLoading) {
    NasSzCache& c = AM.cache[0];
    // At a third of the area each, the two slots can't meet: of 30720 bytes slot 0 takes the first
    // 10240, and slot 1 starts at 20480.
    const u32 third = static_cast<u32>(c.auto_heap.size / 3);
    // The loader writes state 2 after each allocation.
    u8* a = static_cast<u8*>(Nas_SzHeapAlloc(0, third, 0, 10));
    Nas_WriteIDseq(10, 2);
    u8* b = static_cast<u8*>(Nas_SzHeapAlloc(0, third, 0, 11));
    Nas_WriteIDseq(11, 2);
    EXPECT_EQ(a, c.auto_heap.base) << "slot 0 at the bottom";
    // The start is rounded down to a multiple of 32, which keeps slot 1 aligned without running
    // past the area's end.
    EXPECT_EQ(b, c.auto_heap.base + ((c.auto_heap.size - third) & ~31)) << "slot 1 at the top";
    EXPECT_EQ(c.next, 0u);
    Nas_WriteIDseq(10, 3);
    Nas_WriteIDseq(11, 3);
    // Both evictable: the next pointer (slot 0) is replaced and forgets 10.
    EXPECT_EQ(Nas_SzHeapAlloc(0, third, 0, 12), a);
    // Eviction also resets the old sequence's state, so nothing goes on treating it as loaded
    // after its memory is reused.
    EXPECT_EQ(AM.seq_state[10], 0);
    EXPECT_EQ(Nas_SzCacheCheck(0, 0, 10), nullptr);
    EXPECT_EQ(c.next, 1u);
    // A hit on slot 0 makes slot 1 the next to go.
    c.next = 0;
    EXPECT_EQ(Nas_SzCacheCheck(0, 0, 12), a);
    EXPECT_EQ(c.next, 1u);
    // Slot 1 is being loaded: the pointer's choice moves to slot 0.
    Nas_WriteIDseq(12, 2);
    Nas_WriteIDseq(11, 1);
    // The hit above left the pointer at slot 1, whose sequence 11 is in state 1, so sequence 12 in
    // slot 0 gives way although it was used last.
    EXPECT_EQ(Nas_SzHeapAlloc(0, third, 0, 13), a);
    // Both being loaded: none.
    Nas_WriteIDseq(13, 1);
    EXPECT_EQ(Nas_SzHeapAlloc(0, third, 0, 14), nullptr);
    EXPECT_EQ(Nas_SzHeapAlloc(0, static_cast<u32>(c.auto_heap.size) + 1, 0, 15), nullptr) << "larger than the area";
}

TEST_F(EngineMemory, StayEntriesStackAndFallBack) {
    NasSzCache& c = AM.cache[0];
    u8* first = static_cast<u8*>(Nas_SzHeapAlloc(0, 1000, 1, 20));
    ASSERT_NE(first, nullptr);
    // The first 1000 bytes round up to 1024, leaving 640 of the 1664.
    EXPECT_EQ(Nas_SzHeapAlloc(0, 1000, 1, 21), nullptr) << "the sequences' stay heap holds 1,664 bytes";
    u8* spill = static_cast<u8*>(Nas_SzHeapAlloc(0, 1000, 2, 21));
    EXPECT_EQ(spill, c.auto_heap.base) << "mode 2 falls back to an auto slot";
    EXPECT_EQ(Nas_SzCacheCheck(0, 2, 21), spill);
    EXPECT_EQ(Nas_SzCacheCheck(0, 1, 20), first);
    // Gives the sequence a state other than 0, so the deletion can be seen to clear it.
    Nas_WriteIDseq(20, 2);
    Nas_SzStayDelete(0);
    EXPECT_EQ(c.stay_count, 0u);
    // Deleting takes the newest entry off the stack and hands its bytes back, so the next one
    // would start at the same address.
    EXPECT_EQ(c.stay_heap.current, first);
    EXPECT_EQ(AM.seq_state[20], 0);
    Nas_SzStayDelete(0);  // nothing left: nothing happens
    EXPECT_EQ(c.stay_count, 0u);
}

TEST_F(EngineMemory, PermanentStatesSurviveResets) {
    // State 5 marks a permanent bank: neither the table reset nor a later write of 0 to 4 changes
    // it, while bank 8 in state 2 is cleared.
    Nas_WriteIDbank(7, 5);
    Nas_WriteIDbank(8, 2);
    Nas_WriteIDseq(255, 2);  // ignored
    Nas_ResetIDtable();
    EXPECT_EQ(AM.bank_state[7], 5);
    EXPECT_EQ(AM.bank_state[8], 0);
    for (int s : {0, 1, 2, 3, 4}) {
        Nas_WriteIDbank(7, s);
        EXPECT_EQ(AM.bank_state[7], 5) << s;
    }
}

TEST(NasFilter, CutoffsChooseTheirRows) {
    // A lone low cutoff picks LSF_TABLE[low], a lone high one HSF_TABLE[high - 1]. With both set,
    // low below high uses EL_FILTER and the reverse BP_FILTER, with rows numbered over the pairs
    // (1,2), (1,3) and so on. Cutoff 1 has 14 pairs, so (2,3) is row 14; cutoff 2 has 13, so (3,4)
    // is row 27 and (3,5) row 28. The last pair, (14,15), is row 104.
    const struct {
        s32 low, high;
        const s16* row;
    } cases[] = {
        {0, 0, LSF_TABLE[0]},  {1, 0, LSF_TABLE[1]},  {15, 0, LSF_TABLE[15]},
        {0, 1, HSF_TABLE[0]},  {0, 15, HSF_TABLE[14]}, {3, 5, EL_FILTER[28]},
        {5, 3, BP_FILTER[28]}, {1, 2, EL_FILTER[0]},  {14, 15, EL_FILTER[104]},
        {2, 3, EL_FILTER[14]},
    };
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        s16 got[8] = {};
        Nas_SetBPFilter(got, c.low, c.high);
        EXPECT_EQ(std::memcmp(got, c.row, sizeof got), 0) << c.low << "," << c.high;
    }
    // Equal non-zero cutoffs and cutoffs out of range leave it unchanged.
    s16 kept[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Nas_SetBPFilter(kept, 4, 4);
    Nas_SetBPFilter(kept, 16, 2);
    Nas_SetBPFilter(kept, -1, 2);
    EXPECT_EQ(kept[0], 1);
    EXPECT_EQ(kept[7], 8);
    testing::internal::GetCapturedStdout();
    // The known rows, and the designed low-passes pass DC at full scale.
    const s16 delay[8] = {0, 0, 0, 32767, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(LSF_TABLE[0], delay, sizeof delay), 0);
    EXPECT_EQ(LSF_TABLE[1][3], 4469);
    EXPECT_EQ(HSF_TABLE[0][3], 30736);
    EXPECT_EQ(EL_FILTER[0][3], 28210);
    EXPECT_EQ(BP_FILTER[0][7], -2532);
    // The sum of the taps is the gain for a constant signal, and 32767 stands for 1.0. The
    // tolerance of 8 allows an error of one for each of the eight taps.
    for (int n = 2; n < 16; n++) {
        int sum = 0;
        for (int k = 0; k < 8; k++) sum += LSF_TABLE[n][k];
        EXPECT_NEAR(sum, 32767, 8) << n;
    }
}
