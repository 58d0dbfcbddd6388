// The boot loader and the game entry: module look-ups, the disc-version
// flags, and whole boots on synthetic disc images in a child process, with
// the frame hub's events and presentation replaced so that no window opens.
#include "frame/boot.h"
#include "frame/boot_neighbours.h"
#include "Kervane/ZKernel/ZFWDisplay.h"
#include "Kervane/ZKernel/ZFWSystem.h"
#include "Kervane/ZKernel/ZKRAramStream.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "frame/game.h"
#include "frame/game_entry.h"
#include "libvinery/dlemu/dlemu.h"
#include "frame/padmgr.h"
#include "pc_disc.h"
#include "pc_audio_engine.h"
#include "pc_main.h"
#include "pc_settings.h"
#include "pc_vi_internal.h"
#include "pi_test.h"
#include "sdk/dvd.h"
#include "sdk/os.h"
#include "sdk/vi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using pi_test::ScratchDir;

// The fault clients' waits, recorded instead of spent while a test asks
// (each is seconds of the processor spinning on the clock).
static std::vector<u32>* g_fault_waits = nullptr;
extern "C" void __real__Z14fault_WaitTimej(u32 milliseconds);
extern "C" void __wrap__Z14fault_WaitTimej(u32 milliseconds) {
    if (g_fault_waits) g_fault_waits->push_back(milliseconds);
    else __real__Z14fault_WaitTimej(milliseconds);
}

namespace {

TEST(BootModules, NoModuleIsListedSoAddressesComeBackUnchanged) {
    for (u32 address : {0u, 1u, 0x80003100u, 0x81234567u, 0xFFFFFFFFu}) {
        EXPECT_EQ(convert_partial_address(address), address);
        u32 id = 7;
        EXPECT_EQ(search_partial_address(address, &id, nullptr, nullptr, nullptr), -1);
        EXPECT_EQ(id, 7u);
    }
    EXPECT_EQ(Get_free_buff_p_for_moduleI_or_moduleO(), nullptr);
}

TEST(BootModules, ListedModuleSectionsAreFound) {
    ModuleSection sections[] = {
        {0x00000000, 0},           // empty: skipped
        {0x80100001, 0x1000},      // bit 0 is a flag, not part of the start
        {0x80200000, 0x20},
    };
    ModuleInfo module{0x55, nullptr, 3, sections};
    module_list_head = &module;
    struct Case {
        u32 address;
        s32 result;
        u32 section;
        u32 offset;
    };
    const Case cases[] = {
        {0x80100000, 0, 1, 0},        {0x80100FFF, 0, 1, 0xFFF}, {0x80101000, -1, 0, 0},
        {0x80200010, 0, 2, 0x10},     {0x80200020, -1, 0, 0},    {0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        u32 id = 0, section = 0, offset = 0, extra = 1;
        EXPECT_EQ(search_partial_address(c.address, &id, &section, &offset, &extra), c.result);
        if (c.result == 0) {
            EXPECT_EQ(id, 0x55u);
            EXPECT_EQ(section, c.section);
            EXPECT_EQ(offset, c.offset);
            EXPECT_EQ(convert_partial_address(c.address), c.section << 28 | c.offset);
        } else {
            EXPECT_EQ(convert_partial_address(c.address), c.address);
        }
    }
    module_list_head = nullptr;
}

TEST(BootFlags, DiscVersionSetsTheDebugDisplayFlag) {
    DVDDiskID* id = DVDGetCurrentDiskID();
    ASSERT_NE(id, nullptr);
    const u8 saved = id->gameVersion;
    const struct {
        u8 version;
        bool flag;
    } cases[] = {{0, false}, {0x8F, false}, {0x90, true}, {0x99, true}};
    for (const auto& c : cases) {
        osAppNMIBuffer[NMI_FLAGS_WORD] = BOOT_FLAG_DEVELOPMENT;
        id->gameVersion = c.version;
        sys_romcheck();
        EXPECT_EQ((osAppNMIBuffer[NMI_FLAGS_WORD] & BOOT_FLAG_DEBUG_DISPLAY) != 0, c.flag) << int(c.version);
        EXPECT_TRUE(osAppNMIBuffer[NMI_FLAGS_WORD] & BOOT_FLAG_DEVELOPMENT);
    }
    id->gameVersion = saved;
}

TEST(BootFlags, ResetIntoTheBootMenuEndsTheProgramAndReturnsTheFlags) {
    g_pc_running = 1;
    osAppNMIBuffer[NMI_FLAGS_WORD] = BOOT_FLAG_DEVELOPMENT | BOOT_FLAG_BOOTED;
    EXPECT_EQ(HotResetIplMenu(), static_cast<u32>(BOOT_FLAG_DEVELOPMENT | BOOT_FLAG_BOOTED));
    EXPECT_EQ(g_pc_running, 0);
    g_pc_running = 1;
}

// The first fault client waits a second, marks the abnormal state and,
// unless assertions or debug mode are on, explains the restart keys before it
// reads the pad. With no exception screen to read a pad from, every client
// returns; the one that shows the unlock waits two seconds.
TEST(FaultClients, FirstClientMarksTheStateAndExplainsOnlyOutsideDebugModes) {
    const struct {
        u32 flags;
        bool explains;
    } cases[] = {
        {0, true},
        {BOOT_FLAG_DEVELOPMENT, true},
        {BOOT_FLAG_ASSERT_SHOWN, false},
        {BOOT_FLAG_ZURUMODE, false},
    };
    std::vector<u32> waits;
    g_fault_waits = &waits;
    g_pc_running = 1;
    g_pc_verbose = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        osAppNMIBuffer[NMI_FLAGS_WORD] = c.flags;
        waits.clear();
        testing::internal::CaptureStdout();
        fault_callback_first(nullptr, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(waits, std::vector<u32>{1000});
        EXPECT_EQ(osAppNMIBuffer[NMI_FLAGS_WORD], c.flags | BOOT_FLAG_BOOTED);
        EXPECT_EQ(out.find("B+X+STARTでリスタートします\n") != std::string::npos, c.explains) << out;
        EXPECT_EQ(out.find("ずるモードになればコードがでます\n") != std::string::npos, c.explains) << out;
    }
    g_pc_verbose = 0;
    osAppNMIBuffer[NMI_FLAGS_WORD] = BOOT_FLAG_ZURUMODE;
    static char text[] = "KEYS";
    waits.clear();
    fault_callback_keyCheck(text, FAULT_KEYCHECK_HELD << 16 | FAULT_KEYCHECK_PRESS);
    fault_callback_vimode(nullptr, 0);
    EXPECT_TRUE(waits.empty());
    fault_callback_OK(nullptr, 0);
    EXPECT_EQ(waits, std::vector<u32>{2000});
    waits.clear();
    fault_callback_Setumei(nullptr, 0);
    fault_callback_scroll(nullptr, 0);
    EXPECT_TRUE(waits.empty());
    g_fault_waits = nullptr;
    osAppNMIBuffer[NMI_FLAGS_WORD] = 0;
}

// The fault screen's wait spends at least the time it is given, on the
// console clock.
TEST(FaultClients, WaitSpendsAtLeastItsTime) {
    for (u32 ms : {0u, 1u, 30u}) {
        SCOPED_TRACE(ms);
        const OSTime start = OSGetTime();
        fault_WaitTime(ms);
        EXPECT_GE(OSGetTime() - start, static_cast<OSTime>(OSMillisecondsToTicks(ms)));
    }
}

// The maker's logo as the trademark scene appends it: the commands in the
// earlier console's list format, written in place and nothing around them.
TEST(MakersLogo, AppendsItsNineCommandsAndMovesTheCursorPastThem) {
    auto at = [](const void* p) { return static_cast<u64>(reinterpret_cast<uintptr_t>(p)); };
    const Gfx expected[] = {
        {0xDB060020u, at(boot_initial_dl)},       // segment 8
        {0xDB060024u, at(mMsg_moji_setup_dl)},    // segment 9
        {0xDE000000u, 0x08000000u},               // call segment 8's list
        {0xDE000000u, 0x09000000u},               // call segment 9's list
        {0xDA380002u, at(halvorsk_logo_mtx)},     // load and push the 64-byte scale matrix
        {0xFCFF97FFu, 0xFF2DFEFFu},               // colour combiner
        {0xFA000000u, 0x0046FFC0u},               // primitive colour, the low 8 bits of the alpha
        {0xDE000000u, at(halvorsk_logo_model)},   // the logo model
        {0xD8380002u, 64u},                       // pop one matrix
    };
    Gfx list[12] = {};
    Gfx* cursor = list + 1;
    make_dl_halvorsk_logo(&cursor, 0x1C0);
    ASSERT_EQ(cursor, list + 10);
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[1 + i].w0, expected[i].w0) << std::hex << list[1 + i].w0;
        EXPECT_EQ(list[1 + i].w1, expected[i].w1) << std::hex << list[1 + i].w1;
    }
    for (const Gfx& g : {list[0], list[10], list[11]}) {
        EXPECT_EQ(g.w0, 0u);
        EXPECT_EQ(g.w1, 0u);
    }
    // Until the game data is in place the called lists only end.
    for (const Gfx* dl : {boot_initial_dl, mMsg_moji_setup_dl, halvorsk_logo_model}) {
        EXPECT_EQ(dl[0].w0, 0xDF000000u);
    }
}

// ---------------------------------------------------------------- whole boots

// Frame hub seams: events pass until `s_frames_left` runs out, then a quit;
// nothing is presented.
s32 s_frames_left = 0;
s32 fake_poll_events(void) { return s_frames_left-- > 0 ? 1 : 0; }
void fake_nothing(void) {}
s32 fake_script_frame(u32) { return 1; }
s32 fake_script_draws_next(void) { return 0; }
s32 fake_audio_fill(void) { return 0; }
// Each retrace renders one audio frame at once, so the game's waits on the
// sound engine end within a few hub calls however fast the hub runs.
void fake_audio_frame(void) {
    const BOOL level = OSDisableInterrupts();
    pc_audio_process_frame();
    OSRestoreInterrupts(level);
}

// What the boot left behind, written when the game entry exits the process.
void write_results(void) {
    FILE* f = fopen("results.txt", "w");
    if (!f) return;
    fprintf(f, "flags=0x%x\n", osAppNMIBuffer[NMI_FLAGS_WORD]);
    fprintf(f, "sound_aram=%u\n", ZW_soundAramSize);
    fprintf(f, "framework_sound_aram=%u\n", ZFWSystem::CSetUpParam::aramAudioBufSize);
    // The loaded files carry no terminator: only their known lengths are shown.
    fprintf(f, "copydate=%.10s\n", boot_copyDate ? static_cast<const char*>(boot_copyDate) : "(none)");
    fprintf(f, "string_table=%.7s\n", StringTable ? static_cast<const char*>(StringTable) : "(none)");
    fprintf(f, "modules=%d%d\n", moduleD != nullptr, moduleA != nullptr);
    fprintf(f, "hub_calls=%u\n", pc_frame_counter);
    fprintf(f, "screen=%dx%d\n", ScreenWidth, ScreenHeight);
    fprintf(f, "pad0_type=%u pad1_type=%u\n", padmgr_class.pad_type[0], padmgr_class.pad_type[1]);
    fprintf(f, "state=%d\n", game_class_p ? game_class_p->dlftbl_no : -1);
    // The framework the boot set up and the game's archives it mounted.
    fprintf(f, "system_heap=%d display=%d\n", ZC_ZFWSystem_getSystemHeap() != nullptr,
            ZC_ZFWDisplay_getManager() != nullptr);
    ZFWDisplay* display = ZFWDisplay::getManager();
    fprintf(f, "fader=%d clear=%08x\n", display != nullptr && display->getFader() != nullptr,
            display != nullptr ? static_cast<u32>(display->getClearColor()) : 0xFFFFFFFFu);
    fprintf(f, "render_mode=%d\n", ZFWSystem::CSetUpParam::renderMode == &customized_GXNtsc480IntDf);
    fprintf(f, "params=%u,%x,%x\n", ZFWSystem::CSetUpParam::maxStdHeaps, ZFWSystem::CSetUpParam::fifoBufSize,
            ZFWSystem::CSetUpParam::aramGraphBufSize);
    fprintf(f, "transfer=%x,%d\n", ZKRAramStream::transSize,
            ZKRAramStream::transHeap == static_cast<ZKRHeap*>(ZFWSystem::getSystemHeap()));
    fprintf(f, "pan=%d:%u,%u,%u,%u\n", video_pan_enable, video_pan_x, video_pan_y, video_pan_width,
            video_pan_height);
    fprintf(f, "res_size=%u,%u,%u,%u,%u\n", ZW_GetResSizeFileNo(1), ZW_GetResSizeFileNo(5), ZW_GetResSizeFileNo(68),
            ZW_GetResSizeFileNo(70), ZW_GetResSizeFileNo(2));
    alignas(32) static u8 text[32];
    if (ZW_GetAramAddress(68) != 0) _ZW_GetResourceAram(ZW_GetAramAddress(68), text, sizeof text);
    fprintf(f, "msg=%.7s\n", text[0] ? reinterpret_cast<const char*>(text) : "(none)");
    fprintf(f, "hby=%u,%u picture=%d\n", ZW_Get_HbyTarget_EditorLoader_size(), ZW_Get_HbyTarget_EditorProg_size(),
            ZW_Get_picture_copy_data_p() != nullptr);
    fclose(f);
}

void end_child(int status, void*) {
    fflush(stdout);
    fflush(stderr);
    _exit(status);
}

// Boots in this (child) process with the given number of hub calls before
// the window "closes"; standard output in out.txt, standard error in err.txt.
[[noreturn]] void run_boot(s32 frames) {
    alarm(60);
    on_exit(end_child, nullptr);
    if (!freopen("out.txt", "w", stdout)) _exit(90);
    if (!freopen("err.txt", "w", stderr)) _exit(91);
    g_pc_verbose = 1;
    g_pc_no_framelimit = 1;
    g_pc_running = 1;
    if (!pc_disc_init()) _exit(92);
    s_frames_left = frames;
    // The hub calls are counted from the program's start; tests before this
    // one in the parent process made some.
    pc_frame_counter = 0;
    PCViHooks hooks = {fake_poll_events, fake_audio_frame, fake_nothing,      fake_nothing,
                       fake_nothing,     fake_nothing, fake_nothing,      fake_script_frame,
                       fake_script_draws_next, fake_nothing, fake_audio_fill};
    pc_vi_set_hooks(&hooks);
    atexit(write_results);
    ac_entry();
    boot_main(0, nullptr);
    _exit(93);  // the game entry exits the process; the loop never ends here
}

class Boot : public testing::Test {
protected:
    void SetUp() override {
        testing::FLAGS_gtest_death_test_style = "fast";
        g_pc_settings.rom_dir[0] = '\0';
    }
    // A disc with the game's archives (a few resources in each), the handheld
    // and picture-copy archives and the boot files.
    void make_game_disc() { ASSERT_EQ(pi_test::run_tool_once("make_game_disc.py", {"game.iso"}), 0); }
    void make_disc(const std::vector<std::string>& files) {
        std::vector<std::string> args = {"game.iso"};
        for (const auto& f : files) {
            args.push_back("--file");
            args.push_back(f);
        }
        ASSERT_EQ(pi_test::run_tool("make_disc.py", args), 0);
    }
    std::string result(const std::string& key) {
        const std::string text = pi_test::read_text("results.txt");
        const size_t at = text.find(key + "=");
        if (at == std::string::npos) return "(missing)";
        const size_t end = text.find_first_of(" \n", at);
        return text.substr(at + key.size() + 1, end - at - key.size() - 1);
    }
    ScratchDir dir_;
};

// Positions of the texts in the output, in the order given; -1 for one that
// is missing or out of order.
std::vector<long> positions_in_order(const std::string& out, const std::vector<std::string>& texts) {
    std::vector<long> at;
    size_t from = 0;
    for (const auto& t : texts) {
        const size_t p = out.find(t, from);
        at.push_back(p == std::string::npos ? -1 : static_cast<long>(p));
        if (p != std::string::npos) from = p + t.size();
    }
    return at;
}

TEST_F(Boot, RunsItsStepsInOrderAndHandsOverToTheGameEntry) {
    // 100 bytes of audio ROM: sized as 128.
    make_game_disc();
    // Long enough for the trademark scene (186 frames) to hand over to the play state.
    EXPECT_EXIT(run_boot(420), testing::ExitedWithCode(0), "");

    const std::string out = pi_test::read_text("out.txt");
    const std::vector<std::string> steps = {
        "Pellavine main 開始\n",
        "システムパワーオン\n",
        "osAppNMIBuffer[15]=0x00000010\n",
        "Pellavineブートローダ起動\n",
        "ARENA ",
        "搭載メモリが 24MB 以下なので動かない事がありえます。\n",  // no colour codes into a file
        "soundAramSize=00016b20 graphAramSize=00b09960 totalAramSize=00b20480\n",
        // The framework set-up's system console echoes to the terminal.
        "ZC_ZUTConsole START\n",
        "Initial Arena = ",
        "    Fix Arena = 8029c000-817ffbc0\n",
        "FontEnc ",
        "DTVStatus ",
        "InitialStartTime=",
        "Loging COPYDATE\n",
        "DiskID VPKE 77 0 0x00(0)\n",  // the DVD layer's disc identity
        "[PC] ZW_Init2: mounting vinery_1st.arc...\n",
        "[PC] ZW_Init2: vinery_1st.arc mounted successfully!\n",
        "ホットスタート(",
        "[PC] ZW_Init3: mounting vinery_2nd.arc...\n",
        "[PC] ZW_Init3: vinery_2nd.arc mounted successfully!\n",
    };
    const std::vector<long> at = positions_in_order(out, steps);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_GE(at[i], 0) << "missing or out of order: " << steps[i] << "\n" << out;
    EXPECT_EQ(out.find("ZURUMODE2 ENABLE"), std::string::npos);
    EXPECT_EQ(out.find("Pellavineブートローダ終了"), std::string::npos) << "the game entry ends the process";

    EXPECT_EQ(result("flags"), "0x14");
    EXPECT_EQ(result("sound_aram"), std::to_string(128 + 0x66A0 + 66560));
    // The framework set-up gives the sound system the boot's figure.
    EXPECT_EQ(result("framework_sound_aram"), result("sound_aram"));
    EXPECT_EQ(result("copydate"), "2026-12-14");
    EXPECT_EQ(result("string_table"), "strings");
    EXPECT_EQ(result("modules"), "11");
    EXPECT_EQ(result("screen"), "320x240");
    // The window closed at the 181st hub call: the sound wait's 150 retraces,
    // the entry's two empty frames, then the game-state loop's frames.
    EXPECT_EQ(result("hub_calls"), "420");
    EXPECT_EQ(result("pad0_type"), "1");
    EXPECT_EQ(result("pad1_type"), "0");
    EXPECT_EQ(result("state"), std::to_string(GAME_DLF_PLAY)) << "the state table leads to the play state";
    EXPECT_EQ(pi_test::read_text("err.txt").find("Fatal DVD error"), std::string::npos);
    EXPECT_EQ(out.find("の読み込みに失敗しました"), std::string::npos) << "no archive of the boot is missing\n" << out;

    EXPECT_EQ(result("system_heap"), "1");
    EXPECT_EQ(result("display"), "1");
    // The game's framework set-up: its own render mode and parameters, a 4 KiB
    // ARAM transfer buffer from the system heap, a fader on the display,
    // transparent black clearing and the full-picture pan.
    EXPECT_EQ(result("fader"), "1");
    // Transparent clearing; the running play scene has since set the colour
    // to its sky.
    ASSERT_EQ(result("clear").size(), 8u);
    EXPECT_EQ(result("clear").substr(6), "00");
    EXPECT_EQ(result("render_mode"), "1");
    EXPECT_EQ(result("params"), "1,10001,b09960");
    EXPECT_EQ(result("transfer"), "1000,1");
    EXPECT_EQ(result("pan"), "1:20,6,598,464");
    // palette, 300 bytes, message data, 64 bytes; tex_boy.bin is not on the disc.
    EXPECT_EQ(result("res_size"), "7,300,12,64,0");
    EXPECT_EQ(result("msg"), "message");
    EXPECT_EQ(result("hby"), "60,200");
    EXPECT_EQ(result("picture"), "1");
}

TEST_F(Boot, MissingBootFilesAreReportedAndTheBootGoesOn) {
    make_disc({"other.bin=text:x"});
    EXPECT_EXIT(run_boot(10), testing::ExitedWithCode(0), "");

    const std::string out = pi_test::read_text("out.txt");
    const std::string err = pi_test::read_text("err.txt");
    size_t reports = 0;
    for (size_t p = err.find("Fatal DVD error"); p != std::string::npos; p = err.find("Fatal DVD error", p + 1)) {
        reports++;
    }
    EXPECT_EQ(reports, 4u) << "one each for COPYDATE, static.str, the script and the message archives\n" << err;
    // Each named, and the disc said once to be incomplete.
    for (const char* file : {"COPYDATE", "static.str", "vinery_1st_script.arc", "vinery_msg.arc"})
        EXPECT_NE(err.find(std::string("[PC/DVD] The disc image holds no ") + file + "\n"), std::string::npos) << file;
    size_t said = 0;
    for (size_t p = err.find("looks damaged or incomplete"); p != std::string::npos;
         p = err.find("looks damaged or incomplete", p + 1))
        said++;
    EXPECT_EQ(said, 1u) << err;
    EXPECT_NE(out.find("ホットスタート("), std::string::npos) << out;
    for (const char* text : {"[PC] ZW_Init2: vinery_1st.arc mount FAILED (continuing anyway)\n",
                             "[PC] ZW_Init3: vinery_2nd.arc mount FAILED (continuing anyway)\n",
                             "常駐ＨＢＹファイルの読み込みに失敗しました:hby_special.arc.szs\n",
                             "ＴＩＦＦの著作権表示用アーカイブファイルの読み込みに失敗しました:"
                             "picture_copy.arc.szs\n"}) {
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
    }
    EXPECT_EQ(result("res_size"), "0,0,0,0,0");
    EXPECT_EQ(result("hby"), "0,0");
    EXPECT_EQ(result("picture"), "0");
    EXPECT_EQ(result("copydate"), "(none)");
    EXPECT_EQ(result("string_table"), "(none)");
    // Without an audio ROM only the fixed sizes remain.
    EXPECT_EQ(result("sound_aram"), std::to_string(0x66A0 + 66560));
    EXPECT_EQ(result("framework_sound_aram"), result("sound_aram"));
    EXPECT_EQ(result("hub_calls"), "10");
}

// The window closed while the game entry was still starting: the entry
// finishes its start, the game-state loop builds its first state and ends
// before that state's first frame, and the process exits normally.
TEST_F(Boot, AQuitBeforeTheGameStateLoopEndsItBeforeAnyFrame) {
    make_game_disc();
    EXPECT_EXIT(run_boot(0), testing::ExitedWithCode(0), "");
    EXPECT_NE(pi_test::read_text("out.txt").find("ホットスタート("), std::string::npos);
    EXPECT_EQ(result("state"), "0") << "the first state of the table";
    EXPECT_EQ(result("pad0_type"), "0") << "no frame ran, so no pad was read";
}

// The boot's 2.5 s sound wait runs by retraces, so the window answers during
// it: closed there, the wait ends at once and the start runs to its end with
// no further frame.
TEST_F(Boot, ClosingTheWindowDuringTheSoundWaitEndsTheRunCleanly) {
    make_game_disc();
    EXPECT_EXIT(run_boot(5), testing::ExitedWithCode(0), "");
    EXPECT_EQ(result("hub_calls"), "5") << "one event poll per retrace of the wait";
    EXPECT_NE(pi_test::read_text("out.txt").find("ホットスタート("), std::string::npos);
    EXPECT_EQ(result("state"), "0");
    EXPECT_EQ(result("pad0_type"), "0") << "all five retraces were the wait's: no game frame read a pad";
}

TEST_F(Boot, ASecondEntryReturnsAtOnce) {
    // The first boot never returns, so the guard is seen through its flag.
    fakemain_check = 1;
    EXPECT_EQ(boot_main(0, nullptr), -1);
    fakemain_check = 0;
}

}  // namespace
