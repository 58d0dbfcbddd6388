// The 8-bit front end's controller words, the emulated-frame cadences, the
// pause and speed rules, the ROM list's selection and picker, and the host
// ROM folder of card games.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "pi_test.h"
#include "Ruvex/ruvex/ruvex_front.h"

namespace {

// Collects what one test's front end sends to its core. The callbacks in fe_.core are plain
// functions, so they find the current Recorder through g_rec, which SetUp sets and TearDown
// clears.
struct Recorder {
    std::vector<u8> inputs;
    s32 frames = 0, renders = 0, syncs = 0;
    std::vector<s32> sound_cycles;
};
Recorder* g_rec = nullptr;
// Only the address matters: rec_frame hands it out and rec_render checks that the same pointer
// comes back, so a frame drawn from another buffer fails the test.
u16 g_picture[256 * 240];
void rec_input(u8 b) { g_rec->inputs.push_back(b); }
u16* rec_frame() {
    g_rec->frames++;
    return g_picture;
}
void rec_render(const u16* p) {
    EXPECT_EQ(p, g_picture);
    g_rec->renders++;
}
void rec_sync(void*) { g_rec->syncs++; }
// Requests sent while the core stands still must carry chip 0 and value 0. The cycle is the one
// argument that varies, so it alone is kept.
void rec_sound(s32 chip, s32 value, s32 cycle) {
    EXPECT_EQ(chip, 0);
    EXPECT_EQ(value, 0);
    g_rec->sound_cycles.push_back(cycle);
}

class Front : public testing::Test {
protected:
    // turbo_counter is static and would carry its count from one test to the next, shifting the
    // cadences, so it starts at 0 here. A loaded index of 0 lets runFrames run the core; with -1
    // each frame would be a pause.
    void SetUp() override {
        g_rec = &rec_;
        fe_.core = {rec_input, rec_frame, rec_render, rec_sync, rec_sound};
        fe_.kestrorom_idx_loaded = 0;
        RuvexFront::turbo_counter = 0;
    }
    void TearDown() override { g_rec = nullptr; }
    // One game frame of input. samplePorts must come first, since keyConvert builds pad_word from
    // what it stored. Each call also moves the repeat and auto-fire counts on, so the number of
    // calls matters to the cadence tests. The status applies to the first port; the others read as
    // connected.
    void pads(u32 p1, u32 p2 = 0, u32 p3 = 0, u32 p4 = 0, s8 status = 0) {
        RuvexPortRead r[4] = {{status, p1, 0, 0}, {0, p2, 0, 0}, {0, p3, 0, 0}, {0, p4, 0, 0}};
        fe_.samplePorts(r);
        fe_.keyConvert();
    }
    Recorder rec_;
    RuvexFront fe_;
};

TEST_F(Front, ControllerWordsInPortOrder) {
    struct Case {
        u32 held;
        u32 word;
    } cases[] = {
        {RUVEX_PAD_A, 1u << 31},
        {RUVEX_PAD_B, 1u << 30},
        {RUVEX_PAD_X, 1u << 29},
        {RUVEX_PAD_Z, 1u << 29},
        {RUVEX_PAD_Y, 1u << 28},
        {RUVEX_PAD_START, 1u << 28},
        {RUVEX_PAD_UP | RUVEX_STICK_UP, 1u << 27},
        {RUVEX_STICK_DOWN, 1u << 26},
        {RUVEX_PAD_LEFT, 1u << 25},
        {RUVEX_PAD_RIGHT | RUVEX_STICK_RIGHT, 1u << 24},  // one Right bit
        {RUVEX_PAD_L | RUVEX_PAD_R, 0},
    };
    for (const Case& c : cases) {
        pads(c.held);
        EXPECT_EQ(fe_.pad_word[0], c.word) << std::hex << c.held;
    }
    // Ports 1, 2, 3, 4 land in words 0, 2, 1, 3.
    pads(RUVEX_PAD_A, RUVEX_PAD_B, RUVEX_PAD_START, RUVEX_PAD_UP);
    EXPECT_EQ(fe_.pad_word[0], 1u << 31);
    EXPECT_EQ(fe_.pad_word[2], 1u << 30);
    EXPECT_EQ(fe_.pad_word[1], 1u << 28);
    EXPECT_EQ(fe_.pad_word[3], 1u << 27);
    // The picker removes A and B.
    fe_.filer_mode = 1;
    // Up is held as well, to show that the picker masks A and B and leaves the directions in the
    // word.
    pads(RUVEX_PAD_A | RUVEX_PAD_B | RUVEX_PAD_UP);
    EXPECT_EQ(fe_.pad_word[0], 1u << 27);
}

TEST_F(Front, PortStatusAndAnalogTriggers) {
    RuvexPortRead r[4] = {{0, RUVEX_PAD_A, 1, 0}, {-1, RUVEX_PAD_A, 0, 0}, {-2, RUVEX_PAD_A, 0, 0}, {0, 0, 0, 9}};
    // The reset mask counts ports down from bit 31, so the second port, with status -1, gives
    // 0x80000000 >> 1 = 0x40000000. The third port's -2 adds no bit.
    EXPECT_EQ(fe_.samplePorts(r), 0x40000000u);  // only the empty port is reset
    // The last two fields of a port read are the analog triggers. A travel of 1 on the left
    // already counts as L, and 9 on the right of the fourth port as R.
    EXPECT_EQ(fe_.InputButton[0], RUVEX_PAD_A | RUVEX_PAD_L);
    EXPECT_EQ(fe_.InputValid[1], 0);
    EXPECT_EQ(fe_.InputButton[1], 0u);
    EXPECT_EQ(fe_.InputValid[2], 0);  // another error: ignored this frame
    EXPECT_EQ(fe_.InputButton[3], RUVEX_PAD_R);
    // The middle two ports cross over on their way to pad_word: the second fills word 2 and the
    // third word 1. Both had errors, so both words must be empty although A was reported.
    fe_.keyConvert();
    EXPECT_EQ(fe_.pad_word[2], 0u);
    EXPECT_EQ(fe_.pad_word[1], 0u);
}

TEST_F(Front, RepeatAfterFifteenFrames) {
    std::string seen;
    for (int f = 0; f < 20; f++) {
        pads(RUVEX_PAD_DOWN);
        seen += fe_.InputRepeat[0] ? 'r' : '.';
        if (f == 0) {
            EXPECT_EQ(fe_.InputTrigger[0], RUVEX_PAD_DOWN);
        }
        if (f == 1) {
            EXPECT_EQ(fe_.InputTrigger[0], 0u);
        }
    }
    // Frame 0 repeats together with the trigger, frames 1 to 15 are silent, and from frame 16 the
    // repeat comes on every frame while the button is held.
    EXPECT_EQ(seen, "r...............rrrr");
    pads(0);
    EXPECT_EQ(fe_.InputRepeat[0], 0u);
}

TEST_F(Front, RapidFireAndTurboCadences) {
    // Auto-fire drops A one frame in three (frames 2, 5, 8) and B on 3, 6, 9.
    fe_.rapid_mode_a = fe_.rapid_mode_b = 1;
    std::string a, b;
    for (int f = 0; f < 9; f++) {
        pads(RUVEX_PAD_A | RUVEX_PAD_B);
        a += (fe_.pad_word[0] >> 31) & 1 ? 'A' : '.';
        b += (fe_.pad_word[0] >> 30) & 1 ? 'B' : '.';
    }
    EXPECT_EQ(a, "A.AA.AA.A");
    EXPECT_EQ(b, "BB.BB.BB.");
    // X: Select held, and A two frames on, two off, by emulated frame.
    fe_.rapid_mode_a = fe_.rapid_mode_b = 0;
    pads(RUVEX_PAD_X);
    // The pads are sampled once and the core runs eight times, so the turbo rhythm below can come
    // only from the count of emulated frames.
    for (int f = 0; f < 8; f++) fe_.threadExec(0);
    ASSERT_EQ(rec_.inputs.size(), 8u);
    std::string turbo;
    for (u8 in : rec_.inputs) {
        EXPECT_TRUE(in & 4);  // Select
        turbo += (in & 1) ? 'A' : '.';
    }
    // The count goes up before the byte is built, so these are counts 1 to 8, and A is down where
    // bit 1 of the count is set: 2, 3, 6 and 7.
    EXPECT_EQ(turbo, ".AA..AA.");
    // The mirror is refreshed on even counts only (and only with a record).
    EXPECT_EQ(rec_.syncs, 0);
    u8 mirror[RUVEX_WRAM_SIZE];
    fe_.wram_mirror = mirror;
    for (int f = 0; f < 5; f++) fe_.threadExec(0);  // counts 9..13
    // Of the counts 9 to 13, only 10 and 12 are even.
    EXPECT_EQ(rec_.syncs, 2);
    // Y gives turbo B; the byte follows the console's read order.
    pads(RUVEX_PAD_Y | RUVEX_PAD_UP | RUVEX_PAD_RIGHT);
    // coreByte is called directly here, so the count is set by hand to one with bit 1 set, the
    // phase in which turbo B is down.
    RuvexFront::turbo_counter = 2;
    // B is 0x02, Start 0x08, Up 0x10 and Right 0x80. Start is there because Y also sets the Start
    // bit, just as X sets Select.
    EXPECT_EQ(fe_.coreByte(), 0x02 | 0x08 | 0x10 | 0x80);
}

TEST_F(Front, PausesAndSpeeds) {
    // Runs one game frame and returns how many emulated frames it made. The records are cleared on
    // each call, but the speed modes stay in fe_, so later checks depend on the calls before them.
    auto frame = [&](u32 held, bool dev, f32 s) {
        rec_.frames = 0;
        rec_.sound_cycles.clear();
        pads(held);
        fe_.runFrames(dev, s);
        return rec_.frames;
    };
    const u32 LR = RUVEX_PAD_L | RUVEX_PAD_R;
    EXPECT_EQ(frame(0, false, 0), 1);
    EXPECT_TRUE(rec_.sound_cycles.empty());
    // L+R+Start pauses; the pause sends 262 generate requests.
    EXPECT_EQ(frame(LR | RUVEX_PAD_START, false, 0), 0);
    ASSERT_EQ(rec_.sound_cycles.size(), 262u);
    EXPECT_EQ(rec_.sound_cycles[1], 114);
    // The requests lie 114 cycles apart, one for each of 262 steps, so the last one is at 261 *
    // 114 = 29754.
    EXPECT_EQ(rec_.sound_cycles[261], 261 * 114);
    EXPECT_EQ(frame(LR, false, 0), 1);  // L+R alone only in developer mode
    EXPECT_EQ(frame(LR, true, 0), 0);
    // Nothing loaded: every frame is a pause frame.
    fe_.kestrorom_idx_loaded = -1;
    EXPECT_EQ(frame(0, false, 0), 0);
    EXPECT_EQ(rec_.sound_cycles.size(), 262u);
    fe_.kestrorom_idx_loaded = 0;

    // Stick values and the modes they give while L is held. Fast and slow exclude each other, and
    // the cases run on one object, so 0.05 must also clear the 5 that 0.5 left behind.
    struct Speed {
        f32 s;
        int hispeed, slow;
    } speeds[] = {{1.0f, 10, 0}, {0.2f, 2, 0}, {0.5f, 5, 0}, {0.05f, 0, 0}, {-0.2f, 0, 2}, {-1.0f, 0, 5}, {-0.5f, 0, 3}};
    for (const Speed& c : speeds) {
        frame(RUVEX_PAD_L, true, c.s);
        EXPECT_EQ(fe_.hispeed_mode, c.hispeed) << c.s;
        EXPECT_EQ(fe_.slow_mode, c.slow) << c.s;
    }
    // Fast: ten emulated frames a game frame, kept when L is released.
    EXPECT_EQ(frame(RUVEX_PAD_L, true, 1.0f), 10);
    EXPECT_EQ(frame(0, true, 0), 10);
    EXPECT_EQ(frame(0, false, 0), 10);
    // Slow 3: the core runs on every third frame; the others send requests.
    frame(RUVEX_PAD_L, true, -0.5f);
    // Sets the phase, as the frame above may have moved the slow count. The core then runs on the
    // third and sixth frames.
    fe_.slow_mode_sub = 0;
    std::string runs;
    for (int f = 0; f < 6; f++) {
        int n = frame(0, false, 0);
        // A frame without emulation must send its full 262 requests; a '?' marks one that did
        // neither.
        runs += n ? 'x' : (rec_.sound_cycles.size() == 262 ? 's' : '?');
    }
    EXPECT_EQ(runs, "ssxssx");
}

TEST_F(Front, PickerDemoAndToggles) {
    const char* entries[] = {":GAME", "GAME/a", "GAME/b", "GAME/c"};
    fe_.setList(entries, 4);
    fe_.filer_mode_enable = 1;
    fe_.kestrorom_idx = 1;
    pads(RUVEX_PAD_R);
    fe_.pickerButtons();
    EXPECT_EQ(fe_.filer_mode, 1);
    pads(RUVEX_PAD_B);
    fe_.pickerCursor();
    EXPECT_EQ(fe_.filer_mode, 0);
    EXPECT_EQ(fe_.filer_demo_mode, 1);
    // The demo waits through 1,200 idle frames and moves to the next entry on the one after. The
    // loop stops at 1,300, so a demo that never moves leaves -1 instead of hanging.
    int moved_at = -1;
    for (int f = 1; f <= 1300 && moved_at < 0; f++) {
        pads(0);
        fe_.pickerButtons();
        if (fe_.kestrorom_idx != 1) moved_at = f;
    }
    EXPECT_EQ(moved_at, 1201);
    EXPECT_EQ(fe_.kestrorom_idx, 2);
    pads(RUVEX_PAD_A);  // a button ends the demo and opens the picker
    fe_.pickerButtons();
    EXPECT_EQ(fe_.filer_demo_mode, 0);
    EXPECT_EQ(fe_.filer_mode, 1);
    fe_.freeList();
}

TEST(RuvexList, SelectionSkipsMarkers) {
    RuvexFront fe;
    const char* entries[] = {":GAME", "GAME/a", ":GAME/x", "GAME/x/b", "GAME/c"};
    fe.setList(entries, 5);
    // game_no counts the entries without a colon from 1, and 0 gives the first one too. Game 2 is
    // therefore index 3, past the marker at 2, and game 4 runs off the end of three games.
    struct Case {
        u8 game;
        s32 idx;
        s32 result;
    } cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 3, 0}, {3, 4, 0}, {4, 0, -1}};
    for (const Case& c : cases) {
        fe.game_no = c.game;
        fe.kestrorom_idx_loaded = -1;
        EXPECT_EQ(fe.selectGame(), c.result) << (int)c.game;
        EXPECT_EQ(fe.kestrorom_idx, c.idx) << (int)c.game;
    }
    // With a ROM loaded before, the walk wraps to the first entries.
    fe.game_no = 4;
    // The three games are at 1, 3 and 4, so the fourth step comes round to 1 again.
    fe.kestrorom_idx_loaded = 1;
    EXPECT_EQ(fe.selectGame(), 0);
    EXPECT_EQ(fe.kestrorom_idx, 1);
    // Markers only: never loops, fails both ways.
    const char* markers[] = {":GAME", ":GAME/x"};
    fe.setList(markers, 2);
    fe.game_no = 1;
    EXPECT_EQ(fe.selectGame(), -1);
    fe.kestrorom_idx_loaded = 0;
    EXPECT_EQ(fe.selectGame(), -1);
    fe.kestrorom_idx = 1;
    EXPECT_EQ(fe.skipMarkers(), -1);
    fe.setList(markers, 0);
    EXPECT_EQ(fe.selectGame(), -1);
    fe.freeList();
}

TEST(RuvexList, PickerWindowAndCursor) {
    RuvexFront fe;
    std::vector<std::string> names;
    for (int i = 0; i < 30; i++) names.push_back(i % 10 == 0 ? ":D" + std::to_string(i) : "D/" + std::to_string(i));
    std::vector<const char*> ptrs;
    for (auto& n : names) ptrs.push_back(n.c_str());
    fe.setList(ptrs.data(), 30);
    // The first line is the cursor minus 9, held between 0 and 12: 20 gives 11, 9 gives 0, and 25
    // would give 16 but stops at 12, where the last 18 entries are in view.
    struct Case {
        s32 idx, first;
    } windows[] = {{25, 12}, {9, 0}, {10, 1}, {20, 11}, {29, 12}};
    for (const Case& c : windows) {
        fe.kestrorom_idx = c.idx;
        EXPECT_EQ(fe.pickerFirstLine(), c.first) << c.idx;
    }
    // Writes the trigger and repeat words directly, without sampling. Left and Right act on the
    // trigger, Up and Down on the repeat.
    auto press = [&](s32 from, u32 trig, u32 rep) {
        fe.kestrorom_idx = from;
        fe.InputTrigger[0] = trig;
        fe.InputRepeat[0] = rep;
        fe.pickerCursor();
        return fe.kestrorom_idx;
    };
    EXPECT_EQ(press(15, RUVEX_PAD_RIGHT, 0), 20);     // next marker
    EXPECT_EQ(press(25, RUVEX_STICK_RIGHT, 0), 0);    // wraps
    EXPECT_EQ(press(15, RUVEX_PAD_LEFT, 0), 10);      // back two, then to a marker
    // Two steps back from 11 pass the marker at 10 and land on 9, and the walk ends at 0. A single
    // step would have stopped at 10, the start of the same group.
    EXPECT_EQ(press(11, RUVEX_PAD_LEFT, 0), 0);
    EXPECT_EQ(press(11, 0, RUVEX_PAD_UP), 9);         // over the marker at 10
    EXPECT_EQ(press(1, 0, RUVEX_PAD_UP), 29);         // over 0, wrapping
    EXPECT_EQ(press(9, 0, RUVEX_PAD_DOWN), 10);       // markers not skipped
    EXPECT_EQ(press(29, 0, RUVEX_STICK_DOWN), 0);
    fe.freeList();
}

TEST(RuvexRomFolder, ListsTitlesAndLoads) {
    pi_test::ScratchDir dir;
    ASSERT_EQ(mkdir("kestro_roms", 0755), 0);
    pi_test::write_file("kestro_roms/b.kestro", std::vector<unsigned char>(17, 1));
    pi_test::write_file("kestro_roms/A.KESTRO", std::vector<unsigned char>(16, 2));
    pi_test::write_file("kestro_roms/.kestro", std::vector<unsigned char>(100, 3));
    pi_test::write_file("kestro_roms/abcdefghijklmn.Kestro", std::vector<unsigned char>(40, 4));
    pi_test::write_file("kestro_roms/notes.txt", std::vector<unsigned char>(40, 5));
    // The scan goes by name, so the FIFO and the link are listed, but loading must refuse both.
    // Opening a FIFO for reading can block when nothing writes to it.
    ASSERT_EQ(mkfifo("kestro_roms/pipe.kestro", 0644), 0);
    ASSERT_EQ(symlink("b.kestro", "kestro_roms/link.kestro"), 0);

    char** list;
    s32 n = pc_kestro_rom_scan(&list);
    std::vector<std::string> got(list, list + n);
    pc_kestro_rom_free(list, n);
    // The order matters below: the load cases use these positions as their indexes, so 2 is
    // b.kestro.
    EXPECT_EQ(got, (std::vector<std::string>{"A.KESTRO", "abcdefghijklmn.Kestro", "b.kestro", "link.kestro",
                                             "pipe.kestro"}));

    char titles[60];
    memset(titles, 0, sizeof(titles));
    s32 count = -1;
    EXPECT_EQ(memcard_game_list(&count, nullptr, 0), 0);
    EXPECT_EQ(count, 5);
    // Each title takes ten bytes, without its extension, padded with spaces or cut. 25 bytes hold
    // two whole titles, and no part of a third is written.
    EXPECT_EQ(memcard_game_list(&count, titles, 25), 0);  // room for two
    EXPECT_EQ(std::string(titles, 20), "A         abcdefghij");
    EXPECT_EQ(titles[20], 0);

    std::vector<u8> buf(32, 0);
    u32 size = 0;
    char name[32];
    struct Case {
        s32 index;
        s32 result;
        const char* why;
    } cases[] = {
        {0, -128, "16 bytes"},
        {1, -128, "larger than the buffer"},
        {2, 0, "17 bytes"},
        {3, -128, "a link"},
        {4, -128, "a FIFO"},
        {5, -128, "no such index"},
        {-1, -128, "negative index"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc_kestro_rom_load(buf.data(), (u32)buf.size(), c.index, &size, name, sizeof(name)), c.result)
            << c.why;
    }
    // Four refused loads ran after the good one at index 2, so these values also show that a
    // refusal leaves the size, name and data as they were.
    EXPECT_EQ(size, 17u);
    EXPECT_STREQ(name, "b.kestro");
    EXPECT_EQ(buf[16], 1);

    // The title fills exactly ten characters; the eleventh byte, zero from the start, ends the
    // string for the comparison.
    char title[11] = {};
    pc_kestro_rom_copy_title(title, "ab.kestro");
    EXPECT_STREQ(title, "ab        ");
}

TEST(RuvexRomFolder, NoFolderNoGames) {
    pi_test::ScratchDir dir;
    char** list = nullptr;
    EXPECT_EQ(pc_kestro_rom_scan(&list), 0);
    EXPECT_EQ(list, nullptr);
    // Starts at 7 so that the check shows a zero was really written.
    s32 count = 7;
    memcard_game_list(&count, nullptr, 0);
    EXPECT_EQ(count, 0);
}

}  // namespace
