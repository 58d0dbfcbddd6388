/*
 * Checks how the sound library lays out ARAM, loads files into it through a task queue, and boots.
 * The load tests put a file in place, start the queue with zac_dvdproc_init, queue work and then
 * call pc_dvd_process_all_tasks, because a queued load has no result until its task runs. Results
 * come back through a status word and through on_finish, which appends to the shared g_finished,
 * so a test clears that list before it counts.
 */
#include "zaudio_fixture.h"

#include <cstring>

using zaudio_test::Library;
using zaudio_test::put_file;

namespace {

// Byte i is (i * 7 + 3) mod 256, so the data starts 3, 10, 17 and neighbouring bytes always
// differ.
std::vector<unsigned char> pattern(size_t n) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; i++) v[i] = static_cast<unsigned char>(i * 7 + 3);
    return v;
}

std::vector<u64> g_finished;
void on_finish(u64 v) { g_finished.push_back(v); }

}  // namespace

TEST_F(Library, AramLayoutFollowsTheRomAndTheSelectedSize) {
    const u32 base = ARGetBaseAddress();
    EXPECT_EQ(base, 0x4000u);
    put_file("assets/audiorom.img", pattern(100));  // rounds to 128
    // Flag 4 leaves room for the ROM ahead of the 0xC000 DMA area and flag 0 does not; a selected
    // size of 0 means 0x810000. The first row gives start 0x4000 + 0x80 + 0xC000 = 0x10080 and
    // size 0xF3F80. In the last row the subtraction would give -128, and the size must come out as
    // 0.
    struct Case {
        u32 selected;
        u32 flag;
        u32 start;
        s32 size;
    } cases[] = {
        {0x100000, 4, base + 128 + 0xC000, static_cast<s32>(0x100000 - 128 - 0xC000)},
        {0x100000, 0, base + 0xC000, static_cast<s32>(0x100000 - 0xC000)},
        {0, 4, base + 128 + 0xC000, static_cast<s32>(0x810000 - 128 - 0xC000)},
        // The ROM and the DMA area pass the selected size: an empty heap.
        {0xC000, 4, base + 128 + 0xC000, 0},
    };
    for (const Case& c : cases) {
        Zac_SetAudioARAMSize(c.selected);
        testing::internal::CaptureStdout();
        EXPECT_EQ(Zac_InitARAM(c.flag), c.start) << c.selected;
        const std::string log = testing::internal::GetCapturedStdout();
        // The heap's base holds an ARAM address, not a host pointer, so it is compared as a number
        // and must not be dereferenced.
        EXPECT_EQ(static_cast<u32>(reinterpret_cast<uintptr_t>(aram_hp.base)), c.start) << c.selected;
        EXPECT_EQ(aram_hp.size, c.size) << c.selected;
        EXPECT_EQ(log.find("[AUDIO] ARAM heap empty") != std::string::npos, c.size == 0) << c.selected;
        EXPECT_EQ(GetVesmoRomTop(), base);
    }
}

TEST_F(Library, LoadsReadWholeUnitsButStoreOnlyTheFilesBytes) {
    const auto file = pattern(0x8001);
    put_file("assets/big.bin", file);
    zac_dvdproc_init();
    u8* aram = pc_aram_get_base();
    // The fill reaches past the 0x8001 bytes of the file, so a copy of the whole rounded read
    // would show as a changed byte at 0x28001.
    memset(aram + 0x20000, 0xAA, 0x9000);
    s32 status = 99;
    g_finished.clear();
    DVDT_LoadtoARAM(5, "/big.bin", 0x20000, 0, 0, &status, on_finish);
    EXPECT_EQ(status, 0) << "queued";
    pc_dvd_process_all_tasks();
    EXPECT_EQ(status, 0x8001);
    ASSERT_EQ(g_finished, std::vector<u64>{5});
    EXPECT_EQ(memcmp(aram + 0x20000, file.data(), file.size()), 0);
    EXPECT_EQ(aram[0x20000 + 0x8001], 0xAA) << "the rounded read stops at the file's end";
}

TEST_F(Library, LoadWithOffsetAndNoLengthTakesTheRest) {
    const auto file = pattern(0x400);
    put_file("assets/part.bin", file);
    zac_dvdproc_init();
    s32 status = 0;
    // Offset 0x100 with length 0 copies the remaining 0x300 bytes, yet the status ends as 0x400,
    // the file's full size.
    DVDT_LoadtoARAM(0, "/part.bin", 0x30000, 0x100, 0, &status, nullptr);
    pc_dvd_process_all_tasks();
    EXPECT_EQ(status, 0x400);
    EXPECT_EQ(memcmp(pc_aram_get_base() + 0x30000, file.data() + 0x100, 0x300), 0);
    EXPECT_EQ(pc_aram_get_base()[0x30300], 0);
}

TEST_F(Library, MissingFileFailsTheTask) {
    zac_dvdproc_init();
    s32 status = 0;
    g_finished.clear();
    DVDT_LoadtoARAM(3, "/none.bin", 0x30000, 0, 0, &status, on_finish);
    pc_dvd_process_all_tasks();
    EXPECT_EQ(status, -1);
    // A failed task passes 0xFFFFFFFF to the callback in place of its owner, 3. The value is a
    // 32-bit -1 widened without sign, not a 64-bit -1.
    EXPECT_EQ(g_finished, std::vector<u64>{0xFFFFFFFFu});
}

TEST_F(Library, QueueOrderAndCapacity) {
    s32 early = 7;
    DVDT_CheckPass(1, &early, on_finish);
    EXPECT_EQ(pc_task_write, 0u) << "no task before the queue starts";
    zac_dvdproc_init();
    g_finished.clear();
    DVDTParam p{};
    p.callback = on_finish;
    const DVDTTaskFunc pass = [](DVDTParam* q) { q->callback(q->owner); };
    // One DVDTParam is reused with a new owner for each add. Getting 1, 2, 3 back shows that the
    // queue copies it when the task is added, and that a high task does not overtake earlier ones.
    p.owner = 1;
    EXPECT_EQ(DVDT_AddTask(pass, &p, sizeof p), 1);
    p.owner = 2;
    EXPECT_EQ(DVDT_AddTaskHigh(pass, &p, sizeof p), 1);
    p.owner = 3;
    EXPECT_EQ(DVDT_AddTaskHigh(pass, &p, sizeof p), 1);
    pc_dvd_process_all_tasks();
    EXPECT_EQ(g_finished, (std::vector<u64>{1, 2, 3}));

    g_finished.clear();
    // The vector has its full size before the loop because the queue keeps pointers into it until
    // the tasks run. A refusal calls back at once, hence one entry before processing and 1 + 128 =
    // 129 after it.
    std::vector<s32> status(129, 5);
    for (int i = 0; i < 129; i++) DVDT_CheckPass(100 + i, &status[i], on_finish);
    EXPECT_EQ(status[128], -1) << "the 129th pending task is refused";
    ASSERT_EQ(g_finished.size(), 1u);
    EXPECT_EQ(g_finished[0], 0xFFFFFFFFu);
    pc_dvd_process_all_tasks();
    EXPECT_EQ(g_finished.size(), 129u);
    EXPECT_EQ(status[0], 100);
    EXPECT_EQ(status[127], 227) << "the last one held keeps its own task";
}

TEST_F(Library, FastOpenTable) {
    const std::string long_name = "/" + std::string(63, 'a');
    ASSERT_EQ(long_name.size(), 64u);
    // A refused name takes no slot: all 32 names registered next still fit.
    EXPECT_EQ(Zac_RegisterFastOpen(long_name.c_str()), -1);
    for (int i = 0; i < 32; i++) {
        const std::string n = "/f" + std::to_string(i);
        EXPECT_GE(Zac_RegisterFastOpen(n.c_str()), 0) << n;
    }
    put_file("assets/late.bin", pattern(10));
    EXPECT_EQ(Zac_RegisterFastOpen("/late.bin"), -1) << "the table is full";
    EXPECT_EQ(DVDT_CheckFile("/late.bin"), 10u) << "still opened by name";
}

TEST_F(Library, BootPutsTheAudioRomAtTheAramBase) {
    const auto rom = pattern(3000);
    put_file("assets/audiorom.img", rom);
    start();
    ASSERT_EQ(Vesmo_CheckBoot(), 1);
    EXPECT_EQ(memcmp(pc_aram_get_base() + ARGetBaseAddress(), rom.data(), rom.size()), 0);
    EXPECT_EQ(AUDIO_SYSTEM_READY, 1);
}

TEST_F(Library, StreamMachineStaysIdle) {
    start();
    for (int i = 0; i < 5; i++) pc_audio_process_frame();
    EXPECT_EQ(Z_STREAM.state, 0);
    EXPECT_EQ(Z_STREAM.current, -1);
}

TEST_F(Library, SoundAramIsTheFrameworksAudioArea) {
    EXPECT_EQ(Na_GetAudioARAMSize(0, 0), 66560u);
    const u32 size = Na_GetAudioARAMSize(4096, 0x66A0);
    // The framework's ARAM manager takes its audio area first, from the base.
    ARInit(nullptr, 0);
    // The first allocation after ARInit gets the base address, so an area of this size ends at
    // base + size, where the heap must end too.
    EXPECT_EQ(ARAlloc(size), ARGetBaseAddress());
    Zac_SetAudioARAMSize(size);
    Zac_InitARAM(0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aram_hp.base) + static_cast<uintptr_t>(aram_hp.size),
              static_cast<uintptr_t>(ARGetBaseAddress() + size));
}

TEST_F(Library, BootOfTheSoundSystemEndsRunning) {
    static u8 sample[26272];
    Na_InitAudio(nullptr, sample, sizeof sample, Na_GetAudioARAMSize(0, sizeof sample));
    EXPECT_EQ(sou_VesmoBootCheck_ok, 1);
    EXPECT_EQ(Na_CheckVesmoBoot(), 0);
    Na_GameFrame();
    EXPECT_EQ(sou_VesmoBootCheck_ok, 3);
    EXPECT_EQ(Na_CheckVesmoBoot(), 1);
    // With a ROM and its tables in the started engine, its first commands
    // go with the next frame's batch and start the effect sequence.
    static zaudio_test::RomEngine rom;  // the engine reads its tables until the library stops
    rom.install();
    EXPECT_EQ(rom.playing(0), -1);
    // The game frame hands the commands over and the audio frames then carry them out, so this
    // order is needed before playing(0) can change from -1.
    Na_GameFrame();
    for (int i = 0; i < 4; i++) pc_audio_process_frame();
    EXPECT_EQ(rom.playing(0), 346);
}
