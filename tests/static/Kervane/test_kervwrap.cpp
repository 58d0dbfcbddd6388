// The game's wrappers on a synthetic game disc: the archives mounted in ARAM
// and their resources by number, the mount reports, the handheld and
// picture-copy archives, the video modes, the clear colour and the pad read's
// rate limit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Kervane/ZCWrap.h"
#include "Kervane/ZKernel/ZFWSystem.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRAramStream.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRFileLoader.h"
#include "Kervane/ZUtility/ZUTDbPrint.h"
#include "Kervane/ZUtility/ZUTGamePad.h"
#include "Kervane/ZUtility/ZUTVideo.h"
#include "Kervane/kervwrap.h"
#include "heap_arena.h"
#include "map_disc.h"
#include "pc_main.h"
#include "pc_os_internal.h"
#include "pc_vi_internal.h"
#include "pi_test.h"
#include "sdk/gx_frame.h"
#include "sdk/vi.h"

namespace {

using Bytes = std::vector<u8>;

// The values repeat every 251 bytes, which is no multiple of 32, so data read from a wrong 32-byte
// unit does not match: byte 256 is 5, not 0. The disc tool's "seq:N" arguments are expected to
// give these same bytes.
Bytes seq(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; i++) b[i] = static_cast<u8>(i % 251);
    return b;
}

// The terminating zero is left out, so text("face") is 4 bytes long, the size expected of a
// resource made with "text:face".
Bytes text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// The frame hub without a window: events pass, nothing is drawn or paced.
s32 hub_events(void) { return 1; }
void hub_nothing(void) {}
s32 hub_script_frame(u32) { return 1; }
s32 hub_script_draws_next(void) { return 0; }
s32 hub_audio_fill(void) { return 0; }
// The entries are positional and must keep the order of the fields in PCViHooks. The table has
// static lifetime, so the pointer handed to pc_vi_set_hooks stays valid for the whole run.
const PCViHooks kHubHooks = {hub_events,   hub_nothing,      hub_nothing,           hub_nothing,
                             hub_nothing,  hub_nothing,      hub_nothing,           hub_script_frame,
                             hub_script_draws_next, hub_nothing, hub_audio_fill};

// Fixture for the tests that need a disc, ARAM and a framework heap. TearDown runs before the
// members are destroyed, so the arena still exists while the framework objects are deleted.
// Outside onHeap no heap is current, which keeps the strings and vectors of the tests in host
// memory.
class Wrappers : public testing::Test {
protected:
    void SetUp() override {
        arena.root->becomeSystemHeap();
        ASSERT_NE(ZKRAram::create(0x100000, 0x200000, 8, 8, 8), nullptr);
        // This is static state that outlives a test, so it is reset to keep a volume of an earlier
        // test from being taken as the current one.
        ZKRFileLoader::sCurrentVolume = nullptr;
    }
    void TearDown() override {
        // The archives are mounted in ARAM, so they are unmounted before the ARAM object is
        // deleted below. Tests that have already cleaned up come through here a second time, so
        // the clean-up has to cope with nothing being mounted.
        onHeap([] { ZW_Cleanup(); });
        EXPECT_EQ(ZKRFileLoader::getVolumeList().getNumLinks(), 0u) << "every archive is unmounted";
        ZW_Unload_HBY_archive_special();
        ZW_Unload_picture_copy_archive();
        delete ZKRAram::sAramObject;
        delete ZKRAramStream::sAramStreamObject;
        delete ZKRDecomp::sDecompObject;
        // The pointer is static; cleared here, it cannot carry the address of the deleted object
        // into the next test.
        ZKRDecomp::sDecompObject = nullptr;
        map_disc::close_disc();
    }

    // The game disc from tools/make_game_disc.py with these arguments, open.
    void openDisc(const std::vector<std::string>& args) {
        // The old disc is reset before the tool builds a new game.iso, which lets one test call
        // this several times with different contents. A failed ASSERT in here returns from this
        // helper alone; the test body goes on, with the failure recorded.
        std::vector<std::string> all = {"game.iso"};
        all.insert(all.end(), args.begin(), args.end());
        map_disc::reset_disc();
        ASSERT_EQ(pi_test::run_tool("make_game_disc.py", all), 0);
        ASSERT_EQ(pc_disc_init(), 1);
    }

    // The framework allocates from the current heap; the test's own
    // allocations stay on the host.
    void onHeap(const std::function<void()>& f) {
        // Global new takes framework memory while sCurrentHeap is set. The end sets it to null
        // rather than to its former value, so calls must not be nested: after an inner call the
        // rest of the outer f would allocate from the host.
        ZKRHeap::sCurrentHeap = arena.root;
        f();
        ZKRHeap::sCurrentHeap = nullptr;
    }

    // Runs f on the framework heap and returns what it printed.
    std::string printed(const std::function<void()>& f, std::string* err = nullptr) {
        // Capturing starts before the heap becomes current and the texts are fetched after it is
        // withdrawn, so the strings live in host memory. Google Test allows one capture of a
        // stream at a time, so f must not capture output itself. Without err the text of standard
        // error is dropped, and a test that cares about disc errors has to pass it.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        onHeap(f);
        std::string e = testing::internal::GetCapturedStderr();
        if (err != nullptr) *err = e;
        return testing::internal::GetCapturedStdout();
    }

    pi_test::ScratchDir dir;
    heap_test::RootArena arena{0x800000};
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
    return n;
}

TEST_F(Wrappers, ResourcesByNumberComeFromTheirArchives) {
    openDisc({"--res", "fgdata.bin=seq:96", "--res", "face_boy.bin=text:face", "--res", "fgnpcdata.bin=seq:40",
              "--res", "animal_param.bin=seq:333", "--res", "msg_color.bmc=text:colours", "--res",
              "mail.bin=seq:70", "--res", "super.bin=text:last one"});
    std::string err;
    const std::string out = printed(
        [] {
            ZW_Init2();
            ZW_Init3();
            ZW_Init4();
        },
        &err);
    // The whole output is compared, so ZW_Init4 has to stay silent when its archives load; its
    // failures are looked for on standard error below.
    EXPECT_EQ(out,
              "[PC] ZW_Init2: mounting vinery_1st.arc...\n"
              "[PC] ZW_Init2: vinery_1st.arc mounted successfully!\n"
              "[PC] ZW_Init3: mounting vinery_2nd.arc...\n"
              "[PC] ZW_Init3: vinery_2nd.arc mounted successfully!\n");
    EXPECT_EQ(err.find("Fatal DVD error"), std::string::npos) << err;

    // Present numbers stand beside absent ones, so a lookup that is off by one gives a wrong size
    // or an address where none should be. 79 is the highest number with data here; 80, -1 and 1000
    // must give 0 rather than index past a table.
    const struct {
        s32 number;
        Bytes data;  // empty: absent
    } cases[] = {
        {0, seq(96)},   {3, text("face")},      {1, {}},   {4, seq(40)},   {67, seq(333)},
        {66, {}},       {69, text("colours")},  {68, {}},  {70, seq(70)},  {79, text("last one")},
        {78, {}},       {80, {}},               {-1, {}},  {1000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const u32 address = ZW_GetAramAddress(c.number);
        EXPECT_EQ(ZW_GetResSizeFileNo(c.number), c.data.size());
        // Absence is told by size 0 and address 0 together. The case ends here because there is no
        // address to read from.
        if (c.data.empty()) {
            EXPECT_EQ(address, 0u);
            continue;
        }
        ASSERT_NE(address, 0u);
        // Callers read whole 32-byte units into 32-byte aligned buffers.
        alignas(32) u8 buffer[352];
        // The filler makes bytes that the read did not write show up as a mismatch in the
        // comparison below.
        std::memset(buffer, 0xEE, sizeof buffer);
        // Rounds up to a multiple of 32: 333 + 31 = 364, and clearing the low five bits gives 352,
        // exactly the size of the buffer. A resource of 40 bytes is read as 64. The comparison
        // stops at the true size, as the bytes after it are not the resource's own.
        const u32 length = (static_cast<u32>(c.data.size()) + 31) & ~31u;
        ASSERT_LE(length, sizeof buffer);
        _ZW_GetResourceAram(address, buffer, length);
        EXPECT_EQ(Bytes(buffer, buffer + c.data.size()), c.data);
    }

    // Mounted archives are not mounted twice.
    EXPECT_EQ(printed([] {
                  ZW_Init2();
                  ZW_Init3();
                  ZW_Init4();
              }),
              "");
}

// Archives whose bytes on the disc are not what they should be (damaged
// sectors): the reports the game makes, each file named, and one line that
// names the image.
TEST_F(Wrappers, DamagedArchivesNameTheFilesAndTheImageOnce) {
    openDisc({});
    std::vector<std::pair<u32, u32>> spans;
    // The positions have to be looked up while the disc is open; they are then used on the raw
    // image once it is closed.
    for (const char* name : {"vinery_1st_script.arc", "vinery_msg.arc"}) {
        u32 offset = 0, size = 0;
        ASSERT_TRUE(pc_disc_find_file(name, &offset, &size)) << name;
        spans.emplace_back(offset, size);
    }
    pc_disc_shutdown();
    Bytes image = pi_test::read_file("game.iso");
    // XOR with a nonzero value changes every byte it touches, so the start of each archive is sure
    // to differ. The check against size keeps the damage of a file shorter than 64 bytes out of
    // its neighbour.
    for (const auto& [offset, size] : spans)
        for (u32 i = 0; i < size && i < 64; i++) image[offset + i] ^= 0x5A;
    pi_test::write_file("game.iso", image);
    // The disc was shut down before its image was rewritten, and it is opened anew here so that
    // the reads below see the changed bytes.
    ASSERT_EQ(pc_disc_init(), 1);
    std::string err;
    printed(
        [] {
            ZW_Init2();
            ZW_Init3();
            ZW_Init4();
        },
        &err);
    // Each of the two damaged files gives its own error report, while the line about the image
    // further down must come once for both.
    EXPECT_EQ(count(err, "Fatal DVD error"), 2u) << err;
    EXPECT_NE(err.find("[PC/DVD] Could not read vinery_1st_script.arc from the disc image\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[PC/DVD] Could not read vinery_msg.arc from the disc image\n"), std::string::npos) << err;
    EXPECT_EQ(count(err, "looks damaged or incomplete"), 1u) << err;
    EXPECT_NE(err.find("game.iso looks damaged or incomplete"), std::string::npos) << err;
    // Number 68 comes from vinery_msg.arc, one of the damaged files. Number 0 comes from
    // vinery_1st.arc, which was left alone, so one bad archive must not take the others with it.
    EXPECT_EQ(ZW_GetAramAddress(68), 0u);
    EXPECT_NE(ZW_GetAramAddress(0), 0u) << "the sound archives are served";
}

TEST_F(Wrappers, MissingArchivesAreReportedAndGiveNoResources) {
    // The first two archives report a failed mount on standard output and raise no disc error; the
    // other two do the reverse. Each row also names a number from an intact archive: without
    // vinery_1st_script.arc, 70 is gone and 68 is still served.
    const struct {
        const char* missing;
        const char* report;  // on standard output
        size_t fatal;        // disc-error reports
        s32 lost;            // a resource number that is then absent
        s32 kept;            // one that is still served
    } cases[] = {
        {"vinery_1st.arc", "[PC] ZW_Init2: vinery_1st.arc mount FAILED (continuing anyway)\n", 0, 0, 5},
        {"vinery_2nd.arc", "[PC] ZW_Init3: vinery_2nd.arc mount FAILED (continuing anyway)\n", 0, 5, 0},
        {"vinery_1st_script.arc", nullptr, 1, 70, 68},
        {"vinery_msg.arc", nullptr, 1, 68, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        openDisc({"--skip", c.missing});
        std::string err;
        const std::string out = printed(
            [] {
                ZW_Init2();
                ZW_Init3();
                ZW_Init4();
            },
            &err);
        if (c.report != nullptr) {
            EXPECT_NE(out.find(c.report), std::string::npos) << out;
        }
        EXPECT_EQ(count(out, "FAILED"), c.report != nullptr ? 1u : 0u) << out;
        EXPECT_EQ(count(err, "Fatal DVD error"), c.fatal) << err;
        // Standard error names the file, and says once what the disc is.
        EXPECT_NE(err.find(std::string("[PC/DVD] The disc image holds no ") + c.missing + "\n"), std::string::npos)
            << err;
        // The line is expected in every round of the loop, so it has to come once for each opened
        // disc, not once for the whole process.
        EXPECT_EQ(count(err, "looks damaged or incomplete"), 1u) << err;
        EXPECT_EQ(ZW_GetAramAddress(c.lost), 0u);
        EXPECT_EQ(ZW_GetResSizeFileNo(c.lost), 0u);
        EXPECT_NE(ZW_GetAramAddress(c.kept), 0u);
        EXPECT_NE(ZW_GetResSizeFileNo(c.kept), 0u);
        // Archives that are still mounted are not mounted again, so without this the next case
        // would be served from the disc of this one.
        onHeap([] { ZW_Cleanup(); });
    }
}

TEST_F(Wrappers, SecondSetUpGivesTheRestOfTheSystemHeapToTheGameMalloc) {
    openDisc({"--res", "fgdata.bin=seq:64"});
    ZKRExpHeap* system = nullptr;
    onHeap([&] { system = ZKRExpHeap::create(0x200000, arena.root, false); });
    ASSERT_NE(system, nullptr);
    ZFWSystem::systemHeap = system;
    // Group 2 sets whatever the heap hands out before the set-up apart from group 3, whose used
    // size is measured below.
    system->changeGroupID(2);
    const s32 free_before = system->getFreeSize();

    printed([] { ZW_Init2(); });
    EXPECT_EQ(system->mCurrentGroupId, 4) << "blocks after the second set-up belong to group 4";
    EXPECT_TRUE(MallocIsInitalized());
    // The game heap took all but 32 KiB, and was taken under group 3.
    const s32 game_heap = system->getUsedSize(3);
    // The expected size is the largest free block less 0x8000 bytes. The 0x400 bytes of play on
    // either side leave room for block headers and for what the archives themselves take under
    // group 3.
    EXPECT_GE(game_heap, free_before - 0x8000 - 0x400);
    EXPECT_LE(game_heap, free_before - 0x8000 + 0x400);
    EXPECT_GE(system->getFreeSize(), 0x8000 - 0x100);
    EXPECT_LE(system->getFreeSize(), 0x8000 + 0x100);

    // A second call keeps the one game heap.
    printed([] { ZW_Init2(); });
    // The match is exact, so a second game heap, or any block that a repeated call leaves behind
    // in group 3, would fail here.
    EXPECT_EQ(system->getUsedSize(3), game_heap);

    onHeap([] { ZW_Cleanup(); });
    EXPECT_FALSE(MallocIsInitalized());
    EXPECT_EQ(system->getUsedSize(3), 0) << "the game heap and the archives are given back";
    // The global pointer is cleared before the heap goes, so the clean-up in TearDown does not
    // meet a destroyed heap through it.
    ZFWSystem::systemHeap = nullptr;
    onHeap([&] { system->destroy(); });
}

// The reports are white on red on a terminal; what the tests capture is a
// file, which gets the plain line.
const char kRed[] = "";
const char kReset[] = "\n";

TEST_F(Wrappers, HandheldArchiveGivesItsTwoPrograms) {
    const Bytes garbage = text("not an archive at all");
    pi_test::write_file("garbage.bin", garbage);
    // A missing program is a partial success: the loader is still served and the program alone has
    // size 0. In the last row the real archive is skipped and a file of plain text takes its name,
    // so reading succeeds and mounting fails.
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* report;  // between the colour sequences; null: none
        u32 loader, program;
    } cases[] = {
        {"both files", {"--hby-file", "editor_ldr_JPN.bin=seq:48", "--hby-file", "editor_prg_JPN.bin=seq:520"},
         nullptr, 48, 520},
        {"no program", {"--hby-file", "editor_ldr_JPN.bin=seq:48"},
         "ＨＢＹデータに指定したファイルがありませんでした:/hby_special/editor_prg_JPN.bin", 48, 0},
        {"no archive", {"--skip", "hby_special.arc.szs"},
         "常駐ＨＢＹファイルの読み込みに失敗しました:hby_special.arc.szs", 0, 0},
        {"not an archive", {"--skip", "hby_special.arc.szs", "--file", "hby_special.arc.szs=garbage.bin"},
         "ＨＢＹデータのマウントに失敗しました:kervwrap 2211", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openDisc(c.args);
        // Taken after the disc is open and just before the load, so that the comparison in the
        // failing cases covers the load alone.
        const s32 free_before = arena.root->getTotalFreeSize();
        const std::string out = printed([] { ZW_Load_HBY_archive_special(); });
        if (c.report != nullptr) {
            EXPECT_EQ(out, std::string(kRed) + c.report + kReset);
        } else {
            EXPECT_EQ(out, "");
        }
        EXPECT_EQ(ZW_Get_HbyTarget_EditorLoader_size(), c.loader);
        EXPECT_EQ(ZW_Get_HbyTarget_EditorProg_size(), c.program);
        // The data pointers checked below are used after the unmount, so the archive's memory has
        // to outlive its volume. It is held until ZW_Unload_HBY_archive_special.
        EXPECT_EQ(ZKRFileLoader::getVolumeList().getNumLinks(), 0u) << "the archive is unmounted after the look-up";
        if (c.loader != 0) {
            ASSERT_NE(ZW_Get_HbyTarget_Special_archive_p(), nullptr);
            ASSERT_NE(ZW_Get_HbyTarget_EditorLoader_data_p(), nullptr);
            const u8* loader = static_cast<const u8*>(ZW_Get_HbyTarget_EditorLoader_data_p());
            EXPECT_EQ(Bytes(loader, loader + c.loader), seq(c.loader));
        } else {
            EXPECT_EQ(ZW_Get_HbyTarget_Special_archive_p(), nullptr);
            EXPECT_EQ(ZW_Get_HbyTarget_EditorLoader_data_p(), nullptr);
            EXPECT_EQ(arena.root->getTotalFreeSize(), free_before) << "a failed load keeps no memory";
        }
        if (c.program != 0) {
            const u8* program = static_cast<const u8*>(ZW_Get_HbyTarget_EditorProg_data_p());
            ASSERT_NE(program, nullptr);
            EXPECT_EQ(Bytes(program, program + c.program), seq(c.program));
        } else {
            EXPECT_EQ(ZW_Get_HbyTarget_EditorProg_data_p(), nullptr);
        }
        // This also runs after the failed loads, so unloading with nothing loaded must do no harm.
        // It leaves sizes and pointers cleared for the next case.
        ZW_Unload_HBY_archive_special();
        EXPECT_EQ(ZW_Get_HbyTarget_Special_archive_p(), nullptr);
        EXPECT_EQ(ZW_Get_HbyTarget_EditorLoader_size(), 0u);
        EXPECT_EQ(ZW_Get_HbyTarget_EditorProg_data_p(), nullptr);
    }
}

TEST_F(Wrappers, PictureCopyArchiveGivesItsPicture) {
    openDisc({"--picture", "seq:96"});
    EXPECT_EQ(printed([] { ZW_Load_picture_copy_archive(); }), "");
    ASSERT_NE(ZW_Get_picture_copy_archive_p(), nullptr);
    const u8* picture = static_cast<const u8*>(ZW_Get_picture_copy_data_p());
    ASSERT_NE(picture, nullptr);
    // The length 96 comes from the disc argument above, as nothing here asks the wrappers for the
    // size of the picture.
    EXPECT_EQ(Bytes(picture, picture + 96), seq(96));
    ZW_Unload_picture_copy_archive();
    EXPECT_EQ(ZW_Get_picture_copy_archive_p(), nullptr);
    EXPECT_EQ(ZW_Get_picture_copy_data_p(), nullptr);

    // The second disc lacks the archive. Since the first picture was unloaded and its pointers
    // checked for null, a pointer found after this failed load could not be a leftover.
    openDisc({"--skip", "picture_copy.arc.szs"});
    EXPECT_EQ(printed([] { ZW_Load_picture_copy_archive(); }),
              std::string(kRed) + "ＴＩＦＦの著作権表示用アーカイブファイルの読み込みに失敗しました:picture_copy.arc.szs" +
                  kReset);
    EXPECT_EQ(ZW_Get_picture_copy_archive_p(), nullptr);
    EXPECT_EQ(ZW_Get_picture_copy_data_p(), nullptr);
}

TEST(HandheldProgramType, OnlyTypesZeroToTwoAreRequested) {
    // In these rows each type outside 0 to 2 ends up stored as 1. The low byte of 0x100 is 0, so a
    // range check made after narrowing to a byte would store 0 and fail the last row.
    const struct {
        s32 type;
        s32 stored;
    } cases[] = {{2, 2}, {0, 0}, {1, 1}, {3, 1}, {-1, 1}, {0x100, 1}};
    for (const auto& c : cases) {
        ZW_Set_request_type_HbyProg(c.type);
        EXPECT_EQ(hby_targets.request_type, c.stored) << c.type;
    }
}

// Fixture for mode changes, which wait for a retrace and here must do so without a window. The
// video settings are globals that carry over between tests, so each one is given a known value.
class VideoModes : public testing::Test {
protected:
    void SetUp() override {
        pc_vi_set_hooks(&kHubHooks);
        g_pc_no_framelimit = 1;
        // The heap is current just for the creation, so the manager is allocated from the arena.
        // TearDown destroys it while the arena, a member of the fixture, is still there.
        ZKRHeap::sCurrentHeap = arena.root;
        ASSERT_NE(ZUTVideo::createManager(&GXNtsc480IntDf), nullptr);
        ZKRHeap::sCurrentHeap = nullptr;
        video_progressive = video_lowreso = video_ruvex = 0;
        video_pan_enable = 0;
        video_pan_x = video_pan_y = video_pan_width = video_pan_height = 0;
    }
    void TearDown() override {
        ZUTVideo::destroyManager();
        pc_vi_set_hooks(nullptr);
        g_pc_no_framelimit = 0;
    }
    // The tests compare the address returned here with that of a mode table, so a copy with equal
    // fields would not pass.
    const GXRenderModeObj* mode() const { return ZUTVideo::getManager()->getRenderMode(); }

    heap_test::RootArena arena{0x400000};
};

TEST_F(VideoModes, EightBitGameModeChoosesPanAndRenderMode) {
    // Progressive wins over low resolution, so both progressive rows expect the same pan and mode.
    // The plain low-resolution picture has half the lines, hence half the values: y 8 instead of
    // 16, height 232 instead of 464.
    const struct {
        u8 lowreso, progressive;
        u16 y, height;
        const GXRenderModeObj* mode;
    } cases[] = {
        {1, 0, 8, 232, &GXNtsc240Ds},
        {1, 1, 16, 464, &GXNtsc240Prog},
        {0, 0, 16, 464, &GXNtsc240IntDf},
        {0, 1, 16, 464, &GXNtsc240Prog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "low " << int(c.lowreso) << " progressive " << int(c.progressive));
        // Put back by hand in each round, because the call below acts on a change and the previous
        // round left the 8-bit mode on.
        video_ruvex = 0;
        video_lowreso = c.lowreso;
        video_progressive = c.progressive;
        const u32 frames = pc_frame_counter;
        // The setter returns the setting it replaces, 0 here. The later call with 5 returns 1: any
        // nonzero value found so far counts as on, so 5 is no change from 1.
        EXPECT_EQ(ZW_SetRuvexMode(1), 0);
        EXPECT_GT(pc_frame_counter, frames) << "the mode changes after a retrace";
        const u32 after = pc_frame_counter;
        EXPECT_EQ(video_pan_x, 32);
        EXPECT_EQ(video_pan_y, c.y);
        EXPECT_EQ(video_pan_width, 256);
        EXPECT_EQ(video_pan_height, c.height);
        EXPECT_EQ(mode(), c.mode);

        // Unchanged: nothing is redone.
        video_pan_x = 99;
        EXPECT_EQ(ZW_SetRuvexMode(5), 1);
        EXPECT_EQ(video_pan_x, 99);
        EXPECT_EQ(pc_frame_counter, after);
    }

    // Leaving the 8-bit mode returns to the full picture.
    for (u8 progressive : {0, 1}) {
        // Only the flag is set, not the matching render mode, so the call has to choose the mode
        // from the settings and not from what is showing.
        video_ruvex = 1;
        video_progressive = progressive;
        EXPECT_EQ(ZW_SetRuvexMode(0), 1);
        EXPECT_EQ(video_pan_x, 20);
        EXPECT_EQ(video_pan_y, 6);
        EXPECT_EQ(video_pan_width, 598);
        EXPECT_EQ(video_pan_height, 464);
        EXPECT_EQ(mode(), progressive ? &GXNtsc480Prog : &GXNtsc480IntDf);
    }
}

TEST_F(VideoModes, LowResolutionAndProgressiveSwitchTheMode) {
    // The 8-bit flag is set directly because the modes with 240 lines expected below belong to it;
    // without it the full-picture modes apply.
    video_ruvex = 1;
    EXPECT_EQ(ZW_SetLowResoMode(1), 0);
    EXPECT_EQ(mode(), &GXNtsc240Ds);
    EXPECT_EQ(video_pan_height, 232);
    // Low resolution stays recorded while progressive hides it, which is why turning progressive
    // off brings GXNtsc240Ds back and not GXNtsc240IntDf. Each setter returns its own former
    // value, hence 0, 0, 1, 1.
    EXPECT_EQ(ZW_SetProgressiveMode(1), 0);
    EXPECT_EQ(mode(), &GXNtsc240Prog);
    EXPECT_EQ(ZW_SetProgressiveMode(0), 1);
    EXPECT_EQ(mode(), &GXNtsc240Ds);
    EXPECT_EQ(video_pan_height, 232);
    EXPECT_EQ(ZW_SetLowResoMode(0), 1);
    EXPECT_EQ(mode(), &GXNtsc240IntDf);
}

TEST(VideoPan, OnlyADifferentPanEnablesPanning) {
    // The stored pan is seeded with the values of the first call, so that call must change
    // nothing. The second differs in the height alone, 462 against 464, and one differing value
    // has to be enough.
    video_pan_enable = 0;
    video_pan_x = 20;
    video_pan_y = 6;
    video_pan_width = 598;
    video_pan_height = 464;
    ZW_SetVideoPan(20, 6, 598, 464);
    EXPECT_EQ(video_pan_enable, 0);
    ZW_SetVideoPan(20, 6, 598, 462);
    EXPECT_EQ(video_pan_enable, 1);
    EXPECT_EQ(video_pan_height, 462);
}

TEST(ClearColor, OnlyANewColourIsSet) {
    // The stored colour starts as black, so the first row, also black, must return 0. The alpha
    // gets a value of its own to show that the setter, which takes no alpha, leaves it alone.
    clear_color[0] = clear_color[1] = clear_color[2] = clear_color[3] = 0;
    clear_color[3] = 0x40;
    // The fourth row differs from the third in blue by 1, so all the components have to be
    // compared, not just the first ones.
    const struct {
        u8 r, g, b;
        s32 result;
    } cases[] = {{0, 0, 0, 0}, {10, 20, 30, 1}, {10, 20, 30, 0}, {10, 20, 31, 1}, {0, 0, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZW_setClearColor(c.r, c.g, c.b), c.result) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(clear_color[0], c.r);
        EXPECT_EQ(clear_color[1], c.g);
        EXPECT_EQ(clear_color[2], c.b);
        EXPECT_EQ(clear_color[3], 0x40) << "the alpha is kept";
    }
}

// Pad reads counted at the pad layer.
u32 s_pad_reads = 0;
u32 count_read(PADStatus* status) {
    s_pad_reads++;
    // The status pointer leads to an array of four entries, one for each controller port, and all
    // of them are cleared so that no stale input is read.
    std::memset(status, 0, sizeof(PADStatus) * 4);
    return 0;
}
BOOL no_reset(u32) { return 1; }
void no_motor(s32, u32) {}

TEST(PadRead, AtMostOneReadIn16Milliseconds) {
    // The table is local and its address is registered, so it has to be withdrawn before the test
    // returns; the last line does that.
    const ZUTGamePad::PadIO io = {count_read, no_reset, no_motor};
    ZUTGamePad::setPadIO(&io);
    const s32 deterministic = g_pc_deterministic;
    // In this mode the clock follows pc_frame_counter, so the test moves time by counting a frame
    // instead of sleeping, and the two reads in one frame stay close together however slow the
    // machine is.
    g_pc_deterministic = 1;
    pc_os_clock_start();
    last_pad_read = 0;
    s_pad_reads = 0;

    ZW_ZUTGamePad_read();
    EXPECT_EQ(s_pad_reads, 1u);
    const OSTime first = last_pad_read;
    ZW_ZUTGamePad_read();  // a moment later, in the same frame
    EXPECT_EQ(s_pad_reads, 1u);
    EXPECT_EQ(last_pad_read, first) << "a skipped read is not recorded";

    // One frame is about 16.7 ms, just over the limit of 16 ms, so a pad read once a frame is not
    // held back.
    pc_frame_counter++;  // 1/60 s later: past 16 ms
    ZW_ZUTGamePad_read();
    EXPECT_EQ(s_pad_reads, 2u);
    EXPECT_GT(last_pad_read, first);

    // The time since the last read is now about -5 ms. A plain test for less than 16 ms would skip
    // the read and leave the pad dead until the clock caught up, so a negative time must lead to a
    // read.
    last_pad_read = OSGetTime() + OSMillisecondsToTicks(5);  // a recorded time in the future
    ZW_ZUTGamePad_read();
    EXPECT_EQ(s_pad_reads, 3u);

    g_pc_deterministic = deterministic;
    ZUTGamePad::setPadIO(nullptr);
}

TEST(Report, QueuedOnlyWhileTheDebugPrintIsVisible) {
    heap_test::RootArena arena{0x40000};
    ZUTDbPrint::sDebugPrint = nullptr;
    ZW_ZUTReport(1, 2, 3, "no debug print");  // nothing to queue on

    ZUTDbPrint* print = ZUTDbPrint::start(nullptr, arena.root);
    ASSERT_NE(print, nullptr);
    print->setVisible(false);
    ZW_ZUTReport(1, 2, 3, "hidden %d", 1);
    EXPECT_EQ(print->getFirst(), nullptr);

    // The hidden report must have been dropped, not kept for later: the first entry after this is
    // the one queued while visible.
    print->setVisible(true);
    ZW_ZUTReport(40, 50, 60, "shown %d", 2);
    ASSERT_NE(print->getFirst(), nullptr);
    EXPECT_STREQ(print->getFirst()->mText, "shown 2");
    EXPECT_EQ(print->getFirst()->mX, 40);
    EXPECT_EQ(print->getFirst()->mY, 50);
    EXPECT_EQ(print->getFirst()->mFramesLeft, 60);

    const std::string longer(400, 'x');
    ZW_ZUTReport(0, 0, 1, "%s", longer.c_str());
    // 400 characters are cut to 255. The first entry is now this text and not "shown 2", so the
    // newest report stands at the head of the queue.
    EXPECT_EQ(std::strlen(print->getFirst()->mText), 255u) << "at most 255 characters";
    // The print was started on the arena's heap, which ends with this test, so the static pointer
    // must not outlast it.
    ZUTDbPrint::sDebugPrint = nullptr;
}

}  // namespace
