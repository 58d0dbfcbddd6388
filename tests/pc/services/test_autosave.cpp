#include "pc_autosave.h"
#include "pc_gui.h"

#include "pc_main.h"
#include "pc_settings.h"
#include "sdk/card.h"

#include "pi_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

using pi_test::read_file;
using pi_test::ScratchDir;
using pi_test::write_file;

namespace {

constexpr u32 kImage = 0x2E000;
constexpr u32 kPart1 = 0x10000;
constexpr u32 kPart2 = 0x3E000;
constexpr u32 kFileSize = 0x72000;
const char* const kFile = "PellavineIvra_MURA";

// A play scene the fake world answers for; its fields are what the tests
// change between frames.
struct FakeGame {
    int tag;
};

struct Fake {
    u32 now = 1000;
    bool in_play = true;
    bool change = false;
    bool paused = false;
    bool message_hidden = true;
    bool submenu = false;
    s32 field_id = 0;
    bool island = false;
    s32 scene = 7;
    bool player_actor = true;
    s32 action = 8;
    s32 title_demo = 0;
    s32 last_scene = 7;
    s32 player_no = 0;
    u16 own_id = 0x3001;
    u8 own_name[6] = {'H', 'o', 'm', 'e', ' ', ' '};
    bool snapshot_ok = true;
    bool first_save_ok = false;
    int first_busy = 0;  // answers "still running" before its answer
    bool made_unlocks_snapshot = false;
    // The slot of the file the game's save makes (-1: none): the fake's
    // commit lets the autosave write into it first, as the game's does.
    s32 new_file_slot = -1;
    std::pair<int, int> game_commit{-1, -1};  // its markers once the fake's commit ended
    bool first_due = false;
    u16 town_id = 0x3001;
    u8 town_name[6] = {'O', 'a', 'k', ' ', ' ', ' '};
    u8 marker = 1;
    int storage_calls = 0;
    int first_save_calls = 0;
    std::vector<std::string> notes;
};
Fake* g = nullptr;
FakeGame g_game;

void put16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

std::vector<u8> town_image(u16 id, const u8* name, u8 marker) {
    std::vector<u8> img(kImage, 0);
    put16(&img[0x1C], id);
    memcpy(&img[0x14], name, 6);
    img[0x1000] = marker;
    return img;
}

std::string town_path(s32 slot) { return std::string(slot ? "save/card_b/" : "save/card_a/") + kFile; }
// Marker byte of part 1 and part 2 (-1 without a file).
std::pair<int, int> markers_of(s32 slot, u32 at = 0x1000) {
    std::vector<u8> f = read_file(town_path(slot));
    if (f.size() != kFileSize) return {-1, -1};
    return {f[kPart1 + at], f[kPart2 + at]};
}

const PCAutosaveWorld kFake = {
    [] { return g->now; },
    [](void*) { return g->in_play ? reinterpret_cast<Game_play*>(&g_game) : nullptr; },
    [](Game_play*) -> s32 { return g->change; },
    []() -> s32 { return g->paused; },
    []() -> s32 { return g->message_hidden; },
    [](Game_play*) -> s32 { return g->submenu; },
    [] { return g->field_id; },
    []() -> s32 { return g->island; },
    [] { return g->scene; },
    [](Game_play*) -> s32 { return g->player_actor; },
    [](Game_play*) { return g->action; },
    [] { return g->title_demo; },
    [] { return g->last_scene; },
    [] { return g->player_no; },
    [](u16* id, u8* name) {
        *id = g->own_id;
        memcpy(name, g->own_name, 6);
    },
    [](u8* image, Game_play*) -> s32 {
        if (!g->snapshot_ok) return 0;
        std::vector<u8> img = town_image(g->town_id, g->town_name, g->marker);
        memcpy(image, img.data(), kImage);
        return 1;
    },
    [](void (*into_new_file)(s32 slot)) -> s32 {
        g->first_save_calls++;
        if (g->first_busy > 0) {
            g->first_busy--;
            return 25;
        }
        if (g->first_save_ok && g->made_unlocks_snapshot) g->snapshot_ok = true;
        if (g->first_save_ok && g->new_file_slot >= 0) {
            pc_card_batch_begin();
            if (into_new_file) into_new_file(g->new_file_slot);
            pc_card_batch_end();
            g->game_commit = markers_of(g->new_file_slot);
        }
        return g->first_save_ok;
    },
    []() -> s32 { return g->first_due; },
    [](u8* image) -> s32 {
        image[0x2000] = 0x77;  // the traveller's record
        return 1;
    },
    [](u8* image, u32) {
        g->storage_calls++;
        image[0x3000] = 0x55;
    },
    [](const u8* name, char* out, size_t size) {
        // Each 'e' stands for a two-byte character (é), to test the cuts.
        std::string s;
        for (int i = 0; i < 6; i++) {
            if (name[i] == 'e') s += "\xC3\xA9";
            else if (name[i] != ' ') s += static_cast<char>(name[i]);
        }
        snprintf(out, size, "%s", s.c_str());
    },
    [](const char* text) { g->notes.push_back(text); },
};

class Autosave : public testing::Test {
protected:
    void SetUp() override {
        g = &fake_;
        saved_settings_ = g_pc_settings;
        g_pc_settings.ui_language = 2;  // the notes in English unless a test asks for Korean
        g_pc_settings.autosave = 1;
        g_pc_settings.autosave_every = 1;
        g_pc_deterministic = 0;
        g_pc_autosave_test = 0;
        pc_card_set_slot_b(nullptr);
        CARDInit();
        pc_autosave_set_world(&kFake);
        pc_autosave_reset();
    }
    void TearDown() override {
        pc_autosave_reset();
        pc_autosave_set_world(nullptr);
        pc_card_set_faults(nullptr);
        g_pc_settings = saved_settings_;
        g = nullptr;
    }
    // A town file in the slot whose both parts hold the given town.
    void make_file(s32 slot, u16 id, const u8* name, u8 marker = 0) {
        std::vector<u8> file(kFileSize, 0);
        std::vector<u8> img = town_image(id, name, marker);
        memcpy(&file[kPart1], img.data(), kImage);
        memcpy(&file[kPart2], img.data(), kImage);
        write_file(path(slot), file);
    }
    static std::string path(s32 slot) { return town_path(slot); }
    static std::pair<int, int> markers(s32 slot, u32 at = 0x1000) { return markers_of(slot, at); }
    void frame() { pc_autosave_frame(&g_game); }
    void by_hand() {
        pc_autosave_request_save();
        frame();
    }
    // The pause menu's quit popup, answered "Quit": the program is told to stop.
    void quit_from_the_popup() {
        const s32 running = g_pc_running;
        g_pc_running = 1;
        gui::OpenQuit();
        gui::QuitConfirm();
        EXPECT_EQ(g_pc_running, 0);
        g_pc_running = running;
    }
    std::string last_note() const { return fake_.notes.empty() ? "" : fake_.notes.back(); }

    ScratchDir dir_;
    Fake fake_;
    PCSettings saved_settings_{};
};

TEST_F(Autosave, ByHandTellsWhyItCannotSave) {
    make_file(0, fake_.town_id, fake_.town_name);
    struct Case {
        const char* what;
        void (*set)(Fake&);
        const char* text;
    };
    const Case cases[] = {
        {"title screen", [](Fake& f) { f.in_play = false; }, "You cannot save right now."},
        {"scene change", [](Fake& f) { f.change = true; }, "You cannot save right now."},
        {"pause menu", [](Fake& f) { f.paused = true; }, "You cannot save right now."},
        {"conversation", [](Fake& f) { f.message_hidden = false; }, "Close the conversation or menu first, then save."},
        {"submenu", [](Fake& f) { f.submenu = true; }, "Close the conversation or menu first, then save."},
        {"island", [](Fake& f) { f.island = true; }, "You cannot save on the island."},
        {"no player", [](Fake& f) { f.player_actor = false; }, "Finish what you are doing first, then save."},
        {"busy player", [](Fake& f) { f.action = 30; }, "Finish what you are doing first, then save."},
    };
    for (const Case& c : cases) {
        fake_ = Fake{};
        fake_.marker = 9;
        c.set(fake_);
        by_hand();
        EXPECT_EQ(last_note(), c.text) << c.what;
        EXPECT_EQ(markers(0).first, 0) << c.what << ": nothing written";
    }
    // Closed again: the save falls, indoors too.
    fake_ = Fake{};
    fake_.scene = 20;
    fake_.field_id = 0x4001;
    fake_.marker = 4;
    by_hand();
    EXPECT_EQ(last_note(), "Saved.");
    EXPECT_EQ(markers(0), std::make_pair(4, 4));
    EXPECT_EQ(fake_.storage_calls, 0);
}

TEST_F(Autosave, NotesSpeakKoreanWithTheMenus) {
    make_file(0, fake_.town_id, fake_.town_name);
    g_pc_settings.ui_language = 1;
    struct Case {
        const char* what;
        void (*set)(Fake&);
        const char* text;
    };
    const Case cases[] = {
        {"saved", [](Fake&) {}, "저장했습니다."},
        {"title screen", [](Fake& f) { f.in_play = false; }, "지금은 저장할 수 없습니다."},
        {"conversation", [](Fake& f) { f.message_hidden = false; }, "대화나 메뉴를 먼저 닫은 뒤 저장하세요."},
        {"island", [](Fake& f) { f.island = true; }, "섬에서는 저장할 수 없습니다."},
        {"busy player", [](Fake& f) { f.action = 30; }, "하던 일을 먼저 마친 뒤 저장하세요."},
    };
    for (const Case& c : cases) {
        fake_ = Fake{};
        fake_.marker = 9;
        c.set(fake_);
        by_hand();
        EXPECT_EQ(last_note(), c.text) << c.what;
    }
}

TEST_F(Autosave, ByHandInTheHouseWritesStorageBackWithAGoodChecksum) {
    make_file(1, fake_.town_id, fake_.town_name);
    fake_.field_id = 0x6003;
    fake_.marker = 3;
    by_hand();
    EXPECT_EQ(last_note(), "Saved.");
    EXPECT_EQ(fake_.storage_calls, 1);
    std::vector<u8> f = read_file(path(1));
    ASSERT_EQ(f.size(), kFileSize);
    EXPECT_EQ(f[kPart1 + 0x3000], 0x55);
    EXPECT_EQ(f[kPart2 + 0x3000], 0x55);
    u32 sum = 0;
    for (u32 i = 0; i < kImage; i += 2) sum += f[kPart1 + i] | (f[kPart1 + i + 1] << 8);
    EXPECT_EQ(sum & 0xFFFF, 0u);
    // The timer never saves in the house.
    fake_.marker = 8;
    fake_.now += 200000;
    frame();
    fake_.now += 4000;
    frame();
    EXPECT_EQ(markers(1).first, 3);
}

TEST_F(Autosave, TimerWaitsForThreeQuietSecondsOutdoors) {
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.marker = 2;
    frame();  // the timer starts
    fake_.now += 59999;
    frame();
    EXPECT_EQ(markers(0).first, 0) << "before the interval";
    fake_.now += 1;
    frame();
    EXPECT_EQ(markers(0).first, 2) << "the quiet run began long ago";

    // A busy action restarts the quiet run; an item into the ground too.
    fake_.marker = 5;
    fake_.now += 60000;
    fake_.action = 40;
    frame();
    fake_.action = 9;
    fake_.now += 2999;
    frame();
    EXPECT_EQ(markers(0).first, 2) << "2,999 ms quiet is not enough";
    pc_autosave_unit_written(0x2100, 0xFFFF);
    fake_.now += 2000;
    frame();
    EXPECT_EQ(markers(0).first, 2) << "an item just went into the ground";
    fake_.now += 1001;
    frame();
    EXPECT_EQ(markers(0).first, 5);

    // Indoors, in the house and on the island the timer waits.
    for (auto set : {+[](Fake& f) { f.scene = 20; }, +[](Fake& f) { f.field_id = 0x6000; },
                     +[](Fake& f) { f.island = true; }}) {
        Fake keep = fake_;
        set(fake_);
        fake_.marker = 6;
        fake_.now += 120000;
        frame();
        EXPECT_EQ(markers(0).first, 5);
        const u32 t = fake_.now;
        fake_ = keep;
        fake_.now = t;
        fake_.marker = 5;
    }
}

TEST_F(Autosave, AFailedTimedSaveIsTriedAgainThirtySecondsLater) {
    fake_.now = 5000;
    frame();
    fake_.now += 60000;
    frame();  // no file of this town: not saved
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.marker = 7;
    fake_.now += 29999;
    frame();
    EXPECT_EQ(markers(0).first, 0);
    fake_.now += 1;
    frame();
    EXPECT_EQ(markers(0).first, 7);
}

TEST_F(Autosave, SwitchedOffOnlyByHandSaves) {
    make_file(0, fake_.town_id, fake_.town_name);
    g_pc_settings.autosave = 0;
    fake_.marker = 3;
    frame();
    fake_.now += 600000;
    frame();
    fake_.last_scene = 7;
    pc_autosave_scene_end();
    frame();
    pc_autosave_quit();
    EXPECT_EQ(markers(0).first, 0);
    by_hand();
    EXPECT_EQ(markers(0).first, 3);
}

TEST_F(Autosave, DeterministicRunsSaveOnlyWithTheTestFlag) {
    make_file(0, fake_.town_id, fake_.town_name);
    g_pc_deterministic = 1;
    fake_.marker = 3;
    by_hand();
    EXPECT_EQ(last_note(), "Could not save.");
    EXPECT_EQ(markers(0).first, 0);
    g_pc_autosave_test = 1;
    by_hand();
    EXPECT_EQ(markers(0).first, 3);
    g_pc_deterministic = 0;
    g_pc_autosave_test = 0;
}

TEST_F(Autosave, BetweenScenesOnceInTwentySecondsAndNeverFromStartUpScenes) {
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.marker = 1;
    pc_autosave_scene_end();
    EXPECT_EQ(markers(0).first, 1);
    fake_.marker = 2;
    fake_.now += 19999;
    pc_autosave_scene_end();
    EXPECT_EQ(markers(0).first, 1);
    for (s32 scene : {15, 16, 49, 19, 27, 28, 34, 33}) {
        fake_.now += 60000;
        fake_.last_scene = scene;
        pc_autosave_scene_end();
        EXPECT_EQ(markers(0).first, 1) << scene;
    }
    fake_.last_scene = 7;
    fake_.title_demo = 1;
    pc_autosave_scene_end();
    EXPECT_EQ(markers(0).first, 1);
    fake_.title_demo = 0;
    pc_autosave_scene_end();
    EXPECT_EQ(markers(0).first, 2);
}

TEST_F(Autosave, QuitSavesOnlyFromAQuietPlayScene) {
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.now = 10000;
    fake_.marker = 4;
    pc_autosave_quit();
    EXPECT_EQ(markers(0).first, 0) << "no play scene seen yet";
    frame();
    pc_autosave_scene_end();  // within 20 s of the timer's start: no save
    pc_autosave_quit();
    EXPECT_EQ(markers(0).first, 0) << "a scene change under way";
    frame();
    fake_.message_hidden = false;
    pc_autosave_quit();
    EXPECT_EQ(markers(0).first, 0);
    fake_.message_hidden = true;
    pc_autosave_quit();
    EXPECT_EQ(markers(0).first, 4);
}

// Quitting from the pause menu saves a quiet town before the loop ends.
TEST_F(Autosave, TheQuitPopupSavesBeforeTheLoopEnds) {
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.now = 10000;
    fake_.marker = 6;
    frame();
    quit_from_the_popup();
    EXPECT_EQ(markers(0).first, 6);
}

// The quit popup is part of the pause menu, which is open while it is
// answered: the open menu must not count as a busy moment for the quit step,
// while a talk under the menu, or a save by hand, still does.
TEST_F(Autosave, QuittingWithThePauseMenuOpenSavesAQuietTown) {
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.now = 10000;
    frame();
    fake_.paused = true;
    fake_.marker = 3;
    by_hand();
    EXPECT_EQ(markers(0).first, 0) << "by hand under the menu";
    fake_.message_hidden = false;
    EXPECT_EQ(pc_autosave_quit_loses(), 1);
    pc_autosave_quit();
    EXPECT_EQ(markers(0).first, 0) << "a talk under the menu";
    fake_.message_hidden = true;
    fake_.marker = 7;
    EXPECT_EQ(pc_autosave_quit_loses(), 0);
    quit_from_the_popup();
    EXPECT_EQ(markers(0), std::make_pair(7, 7));
}

// The quit popup's line tells what the quit then does: the town saved where
// the quit saves it, the loss where it does not (autosave off, a talk under
// the menu, no town being played).
TEST_F(Autosave, TheQuitPopupSaysWhetherTheQuitSaves) {
    const std::string saved = "The town is saved before the game closes.";
    const std::string lost = "Progress since the last save is lost.";
    EXPECT_EQ(gui::QuitPopupLine(), lost) << "no town being played";
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.now = 10000;
    frame();
    fake_.paused = true;
    struct Case {
        const char* what;
        s32 autosave;
        bool message_hidden;
        const std::string& line;
    };
    const Case cases[] = {{"autosave on, a quiet town", 1, true, saved},
                          {"autosave off", 0, true, lost},
                          {"a talk under the menu", 1, false, lost}};
    s32 marker = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_pc_settings.autosave = c.autosave;
        fake_.message_hidden = c.message_hidden;
        fake_.marker = ++marker;
        const std::string line = gui::QuitPopupLine();
        EXPECT_EQ(line, c.line);
        const s32 before = markers(0).first;
        pc_autosave_quit();
        EXPECT_EQ(markers(0).first == marker, line == saved) << "saved " << before << " -> " << markers(0).first;
    }
    g_pc_settings.autosave = 1;
    fake_.message_hidden = true;
    g_pc_settings.ui_language = 1;
    EXPECT_EQ(std::string(gui::QuitPopupLine()), "게임을 닫기 전에 마을을 저장합니다.");
}

TEST_F(Autosave, BeforeTheFirstVillagerNothingIsWritten) {
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.snapshot_ok = false;
    by_hand();
    EXPECT_EQ(last_note(),
              "The game does not allow saving now. On the first day, saving starts once you have met a villager.");
    EXPECT_EQ(markers(0).first, 0);

    // Due: tried at a quiet moment, again 30 s after a failed attempt.
    fake_.now += 5000;
    fake_.first_due = true;
    frame();
    EXPECT_EQ(fake_.first_save_calls, 2);
    fake_.now += 29999;
    frame();
    EXPECT_EQ(fake_.first_save_calls, 2);
    fake_.now += 1;
    fake_.first_save_ok = true;  // the game's own save makes the file
    fake_.marker = 9;
    frame();
    EXPECT_EQ(fake_.first_save_calls, 3);
    EXPECT_EQ(last_note(), "Autosave: the town is saved for the first time; it now saves by itself.");
    fake_.first_due = false;
    fake_.snapshot_ok = true;
    frame();
    by_hand();
    EXPECT_EQ(markers(0).first, 9);
}

TEST_F(Autosave, SavesGoToTheCardOfTheSameTownAndNeverCreateAFile) {
    const u8 other[6] = {'E', 'l', 'm', ' ', ' ', ' '};
    make_file(0, fake_.town_id, other);
    make_file(1, fake_.town_id, fake_.town_name);
    fake_.marker = 3;
    by_hand();
    EXPECT_EQ(markers(0).first, 0);
    EXPECT_EQ(markers(1), std::make_pair(3, 3));
    remove(path(1).c_str());
    fake_.marker = 4;
    by_hand();
    EXPECT_EQ(last_note(), "Could not save.");
    EXPECT_EQ(markers(1).first, -1) << "no file made";
    EXPECT_EQ(markers(0).first, 0);
}

TEST_F(Autosave, ATravellerSavesIntoTheOwnTown) {
    make_file(0, fake_.town_id, fake_.town_name);
    make_file(1, fake_.own_id, fake_.own_name, 2);
    fake_.player_no = 4;
    by_hand();
    EXPECT_EQ(last_note(), "Saved.");
    EXPECT_EQ(markers(1, 0x2000), std::make_pair(0x77, 0x77));
    EXPECT_EQ(markers(1).first, 2) << "the rest of the home image stays";
    EXPECT_EQ(markers(0, 0x2000).first, 0) << "the visited town is not touched";
}

// Both copies change in one transaction: a write failing half way, or a
// card procedure holding the file, leaves the file as it was.
TEST_F(Autosave, AFailingOrBlockedWriteLeavesTheFileWhole) {
    make_file(0, fake_.town_id, fake_.town_name);
    const std::vector<u8> before = read_file(path(0));
    static int writes;
    writes = 0;
    PcCardFaults faults{};
    faults.before = [](const char* call, s32, const char*, void*) -> s32 {
        if (strcmp(call, "CARDWrite") == 0 && ++writes == 2) return CARD_RESULT_IOERROR;
        return 1;
    };
    pc_card_set_faults(&faults);
    fake_.marker = 5;
    by_hand();
    EXPECT_EQ(last_note(), "Could not save.");
    EXPECT_EQ(read_file(path(0)), before);
    pc_card_set_faults(nullptr);

    CARDFileInfo held{};
    ASSERT_EQ(CARDOpen(0, kFile, &held), CARD_RESULT_READY);
    by_hand();
    EXPECT_EQ(last_note(), "Could not save.");
    EXPECT_EQ(CARDClose(&held), CARD_RESULT_READY);
    EXPECT_EQ(read_file(path(0)), before);
    by_hand();
    EXPECT_EQ(markers(0), std::make_pair(5, 5));
}

// While a card procedure of the game holds a batch open (between its
// frames), a save is refused rather than folded into that batch, whose end
// would decide for it.
TEST_F(Autosave, NoSaveWhileTheGamesCardProcedureHoldsABatch) {
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.marker = 5;
    pc_card_batch_begin();
    by_hand();
    EXPECT_EQ(last_note(), "Could not save.");
    EXPECT_EQ(pc_card_batch_end(), CARD_RESULT_READY);
    EXPECT_EQ(markers(0).first, 0);
    by_hand();
    EXPECT_EQ(last_note(), "Saved.");
    EXPECT_EQ(markers(0), std::make_pair(5, 5));
}

// Writes made to fail while a test asks.
bool g_fail_writes = false;
s32 failing_writes(const char* call, s32, const char*, void*) {
    return g_fail_writes && std::strcmp(call, "CARDWrite") == 0 ? CARD_RESULT_IOERROR : 1;
}

// The game's first save lets the autosave write the town into the file it
// makes before its own commit: the first save is on the card, as the
// autosave writes it, with that one commit. Where a card before the new
// file holds the town, the town goes there the usual way after the game's
// commit; a refused snapshot or a failing write leaves the file as the game
// made it.
TEST_F(Autosave, TheFirstSaveWritesTheTownWithinTheGamesCommit) {
    const u8 other[6] = {'E', 'l', 'm', ' ', ' ', ' '};
    struct Case {
        const char* what;
        s32 new_slot;
        bool same_town_on_a;  // card A holds this town, the new file is on B
        bool snapshot_refused;
        bool writes_fail;
        bool by_hand_in_the_house;  // the items inside the furniture go in too
        std::pair<int, int> game_commit;  // the new file's markers once the game's commit ended
        std::pair<int, int> a, b;  // the markers on each card after the save
        const char* label;
        const char* card;  // the card the log names as saved, or none
    };
    const char* const kFirst = "after meeting the first villager";
    const Case cases[] = {
        {"the new file on card A", 0, false, false, false, false, {8, 8}, {8, 8}, {-1, -1}, kFirst, "(card A)"},
        {"the new file on card B", 1, false, false, false, false, {8, 8}, {1, 1}, {8, 8}, kFirst, "(card B)"},
        {"the town on card A already", 1, true, false, false, false, {0, 0}, {8, 8}, {0, 0}, kFirst, "(card A)"},
        {"the snapshot refused", 0, false, true, false, false, {0, 0}, {0, 0}, {-1, -1}, kFirst, nullptr},
        {"the writes fail", 0, false, false, true, false, {0, 0}, {0, 0}, {-1, -1}, kFirst, nullptr},
        {"by hand in the house", 0, false, false, false, true, {8, 8}, {8, 8}, {-1, -1}, "by hand", "(card A)"},
    };
    PcCardFaults faults{};
    faults.before = failing_writes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(path(0).c_str());
        std::remove(path(1).c_str());
        if (c.new_slot == 1) {
            if (c.same_town_on_a) make_file(0, fake_.town_id, fake_.town_name);
            else make_file(0, fake_.town_id, other, 1);
        }
        make_file(c.new_slot, fake_.town_id, fake_.town_name);  // as the game's steps leave it
        pc_autosave_reset();
        fake_.notes.clear();
        fake_.first_save_calls = 0;
        fake_.snapshot_ok = false;
        fake_.first_due = !c.by_hand_in_the_house;
        fake_.first_save_ok = true;
        fake_.made_unlocks_snapshot = !c.snapshot_refused;
        fake_.new_file_slot = c.new_slot;
        fake_.marker = 8;
        fake_.now += 5000;  // the player has stood still long enough
        fake_.field_id = c.by_hand_in_the_house ? 0x6000 : 0;
        fake_.storage_calls = 0;
        g_fail_writes = c.writes_fail;
        pc_card_set_faults(&faults);
        testing::internal::CaptureStdout();
        if (c.by_hand_in_the_house) pc_autosave_request_save();
        frame();
        const std::string log = testing::internal::GetCapturedStdout();
        pc_card_set_faults(nullptr);
        g_fail_writes = false;
        EXPECT_EQ(markers(0), c.a);
        EXPECT_EQ(markers(1), c.b);
        EXPECT_EQ(fake_.game_commit, c.game_commit);
        if (c.by_hand_in_the_house) {
            EXPECT_EQ(markers(0, 0x3000), std::make_pair(0x55, 0x55)) << "the furniture's items";
            EXPECT_EQ(fake_.storage_calls, 1);
        }
        EXPECT_EQ(fake_.first_save_calls, 1);
        ASSERT_EQ(fake_.notes.size(), c.by_hand_in_the_house ? 2u : 1u);
        EXPECT_EQ(fake_.notes[0], "Autosave: the town is saved for the first time; it now saves by itself.");
        if (c.by_hand_in_the_house) {
            EXPECT_EQ(fake_.notes[1], "Saved.");
        }
        EXPECT_NE(log.find(std::string(c.label) + ": the town's first save (a new town file)"), std::string::npos) << log;
        if (c.card) {
            EXPECT_NE(log.find(std::string("[AUTOSAVE] ") + c.label + " " + c.card), std::string::npos) << log;
            if (!c.by_hand_in_the_house) {
                EXPECT_NE(log.find("the first save, "), std::string::npos) << "ended in this frame: " << log;
            }
        }
    }
}

TEST_F(Autosave, DeletingStopsSavingOnlyOnceTheFileIsGone) {
    make_file(0, fake_.town_id, fake_.town_name);
    EXPECT_EQ(pc_autosave_delete_town(2), 0);
    EXPECT_EQ(pc_autosave_delete_town(1), 0) << "no file on card B";
    fake_.marker = 3;
    by_hand();
    EXPECT_EQ(markers(0).first, 3) << "a failed delete keeps saving";
    EXPECT_EQ(pc_autosave_delete_town(0), 1);
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.marker = 4;
    by_hand();
    fake_.now += 600000;
    frame();
    fake_.now += 4000;
    frame();
    EXPECT_EQ(markers(0).first, 0);
}

TEST_F(Autosave, TownInfoNamesThePlayersWithoutCuttingACharacter) {
    char name[16], players[64];
    EXPECT_EQ(pc_autosave_town_info(0, name, sizeof name, players, sizeof players), 0);
    EXPECT_STREQ(name, "");
    const u8 town[6] = {'e', 'e', 'e', 'x', ' ', ' '};
    make_file(0, 0x3001, town);
    std::vector<u8> f = read_file(path(0));
    auto put_player = [&](int i, const char* n) {
        u8* rec = &f[kPart1 + 0x1C0 + 0x26A0 * i];
        memcpy(rec, n, 6);
        memcpy(rec + 6, town, 6);
        put16(rec + 12, static_cast<u16>(0xF000 + i));
        put16(rec + 14, 0x3001);
    };
    for (int i = 0; i < 4; i++) {
        u8* rec = &f[kPart1 + 0x1C0 + 0x26A0 * i];
        memset(rec, ' ', 12);
        put16(rec + 12, 0xFFFF);
        put16(rec + 14, 0xFFFF);
    }
    put_player(0, "Ann   ");
    put_player(2, "Bee   ");
    write_file(path(0), f);
    ASSERT_EQ(pc_autosave_town_info(0, name, sizeof name, players, sizeof players), 1);
    EXPECT_STREQ(name, "\xC3\xA9\xC3\xA9\xC3\xA9x");
    EXPECT_STREQ(players, "Ann, B\xC3\xA9\xC3\xA9");
    // A name buffer of 6 bytes holds two whole characters, never half of one.
    char small[6], few[9];
    ASSERT_EQ(pc_autosave_town_info(0, small, sizeof small, few, sizeof few), 1);
    EXPECT_STREQ(small, "\xC3\xA9\xC3\xA9");
    EXPECT_STREQ(few, "Ann, B\xC3\xA9") << "stops at the buffer's size";
    EXPECT_EQ(pc_autosave_town_info(-1, name, sizeof name, players, sizeof players), 0);
}

// A save killed before any of its card calls that change the card leaves
// the town file whole: all old or all new.
TEST_F(Autosave, AKilledSaveLeavesTheOldOrTheNewFile) {
    make_file(0, fake_.town_id, fake_.town_name, 1);
    const std::vector<u8> old_file = read_file(path(0));
    static s32 kill_at, changes;
    PcCardFaults faults{};
    faults.before = [](const char* call, s32, const char*, void*) -> s32 {
        for (const char* c : {"CARDWrite", "CARDClose", "CARDCreate", "CARDRename", "CARDDelete"}) {
            if (strcmp(call, c) == 0 && ++changes == kill_at) raise(SIGKILL);
        }
        return 1;
    };
    bool finished = false;
    for (kill_at = 1; kill_at < 20 && !finished; kill_at++) {
        make_file(0, fake_.town_id, fake_.town_name, 1);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            changes = 0;
            pc_card_set_faults(&faults);
            fake_.marker = 2;
            by_hand();
            _exit(markers(0) == std::make_pair(2, 2) ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        finished = WIFEXITED(status);
        if (finished) EXPECT_EQ(WEXITSTATUS(status), 0);
        else EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        CARDInit();  // a restart: stale copies go
        const std::vector<u8> now = read_file(path(0));
        const auto m = markers(0);
        EXPECT_TRUE(now == old_file || m == std::make_pair(2, 2)) << "killed at change " << kill_at;
        EXPECT_EQ(now.size(), kFileSize);
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(kill_at, 3) << "the save took its writes and commit";
}

// The card's commit held on its thread until the test lets it go, then
// answering as the test says.
std::atomic<bool> g_commit_go{true};
std::atomic<s32> g_commit_answer{1};
s32 held_commit(const char*, void*) {
    while (!g_commit_go.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return g_commit_answer.load();
}

// Saves with the card's commits on their own thread, as the program runs
// them, the commit held until the test lets it go.
class AutosaveInTheBackground : public Autosave {
protected:
    void SetUp() override {
        Autosave::SetUp();
        faults_.commit = held_commit;
        g_commit_go = false;
        g_commit_answer = 1;
        pc_card_set_faults(&faults_);
        pc_card_set_background_commit(1);
    }
    void TearDown() override {
        g_commit_go = true;
        pc_card_set_background_commit(0);
        Autosave::TearDown();
    }
    // The held commit let go with `answer`, and its end awaited.
    static void commit_ends(s32 answer) {
        g_commit_answer = answer;
        g_commit_go = true;
        pc_card_batch_wait();
    }
    PcCardFaults faults_{};
};

// The frame does not wait for the commit: the save's answer comes in the
// frame that sees the commit's end, and a failed commit is told as a
// failure. A second save by hand asked meanwhile is made after the first,
// and the timer does not save while one runs.
TEST_F(AutosaveInTheBackground, ASaveIsToldInTheFrameThatSeesItsCommitEnd) {
    struct Case {
        const char* what;
        s32 commit;
        const char* note;
        int marker;  // part 1's marker after the commit
    };
    for (const Case c : {Case{"the commit succeeds", 1, "Saved.", 4}, Case{"the commit fails", CARD_RESULT_IOERROR,
                                                                        "Could not save.", 0}}) {
        SCOPED_TRACE(c.what);
        make_file(0, fake_.town_id, fake_.town_name);
        fake_.notes.clear();
        fake_.marker = 4;
        g_commit_go = false;
        by_hand();
        EXPECT_TRUE(fake_.notes.empty()) << "nothing told before the commit's end";
        EXPECT_EQ(markers(0).first, 0);
        pc_autosave_request_save();
        fake_.now += 120000;  // the timer is due as well
        frame();
        frame();
        EXPECT_TRUE(fake_.notes.empty());
        commit_ends(c.commit);
        EXPECT_TRUE(fake_.notes.empty()) << "told by a frame, not by the commit";
        g_commit_go = false;
        fake_.marker = 6;
        frame();  // told; the save asked meanwhile starts
        ASSERT_EQ(fake_.notes.size(), 1u);
        EXPECT_EQ(fake_.notes[0], c.note);
        EXPECT_EQ(markers(0), std::make_pair(c.marker, c.marker));
        commit_ends(1);
        frame();
        ASSERT_EQ(fake_.notes.size(), 2u);
        EXPECT_EQ(fake_.notes[1], "Saved.");
        EXPECT_EQ(markers(0), std::make_pair(6, 6));
        fake_.now += 4000;
        frame();
        EXPECT_EQ(fake_.notes.size(), 2u) << "the timer restarted with the save";
    }
}

// A failed timed save is still tried again 30 s after its failure is known.
TEST_F(AutosaveInTheBackground, AFailedTimedCommitIsTriedAgainThirtySecondsLater) {
    make_file(0, fake_.town_id, fake_.town_name);
    frame();  // the timer starts
    fake_.marker = 3;
    fake_.now += 60000;
    frame();
    commit_ends(CARD_RESULT_IOERROR);
    frame();
    EXPECT_EQ(markers(0).first, 0);
    g_commit_answer = 1;
    g_commit_go = true;
    fake_.now += 29999;
    frame();
    pc_card_batch_wait();
    frame();
    EXPECT_EQ(markers(0).first, 0);
    fake_.now += 1;
    frame();
    pc_card_batch_wait();
    frame();
    EXPECT_EQ(markers(0).first, 3);
}

// The game's first save answers busy while its commit runs: the frames go
// on and ask again; the rule's notes and the town's write come once it is
// made, the first save's own end once that write's commit has ended. A
// save by hand asked meanwhile is made after it.
TEST_F(AutosaveInTheBackground, TheFirstSaveEndsOnceTheGamesSaveAndItsWriteHaveEnded) {
    make_file(0, fake_.town_id, fake_.town_name);  // as the game's own save leaves it
    fake_.snapshot_ok = false;
    fake_.first_due = true;
    fake_.first_save_ok = true;
    fake_.made_unlocks_snapshot = true;
    fake_.first_busy = 3;
    fake_.marker = 8;
    fake_.now += 5000;  // the player has stood still long enough
    frame();
    EXPECT_EQ(fake_.first_save_calls, 1);
    pc_autosave_request_save();
    frame();
    frame();
    EXPECT_EQ(fake_.first_save_calls, 3);
    EXPECT_TRUE(fake_.notes.empty()) << "nothing told while the game's save runs";
    frame();  // made: the town's write starts
    EXPECT_EQ(fake_.first_save_calls, 4);
    ASSERT_EQ(fake_.notes.size(), 1u);
    EXPECT_EQ(fake_.notes[0], "Autosave: the town is saved for the first time; it now saves by itself.");
    EXPECT_EQ(markers(0).first, 0) << "its write not committed yet";
    fake_.first_due = false;
    frame();
    EXPECT_EQ(fake_.notes.size(), 1u);
    commit_ends(1);
    fake_.marker = 9;
    frame();  // the first save ends; the save by hand starts
    EXPECT_EQ(markers(0), std::make_pair(8, 8));
    EXPECT_EQ(fake_.first_save_calls, 4) << "asked no more once made";
    pc_card_batch_wait();
    frame();
    ASSERT_EQ(fake_.notes.size(), 2u);
    EXPECT_EQ(fake_.notes[1], "Saved.");
    EXPECT_EQ(markers(0), std::make_pair(9, 9));
}

// A game's first save that fails after running is told as the game's
// refusal, never as a save.
TEST_F(AutosaveInTheBackground, AFirstSaveFailingLateIsNeverToldAsSaved) {
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.snapshot_ok = false;
    fake_.first_busy = 2;
    fake_.first_save_ok = false;
    by_hand();
    frame();
    EXPECT_TRUE(fake_.notes.empty());
    frame();
    ASSERT_EQ(fake_.notes.size(), 1u);
    EXPECT_EQ(fake_.notes[0],
              "The game does not allow saving now. On the first day, saving starts once you have met a villager.");
    EXPECT_EQ(markers(0).first, 0);
}

// Quitting, a scene's end and a deletion wait for a save still under way:
// it is on the card, and told, before they go on.
TEST_F(AutosaveInTheBackground, QuitAndSceneEndFinishTheSaveUnderWay) {
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.marker = 5;
    by_hand();
    std::thread let_go([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g_commit_go = true;
    });
    pc_autosave_scene_end();
    let_go.join();
    ASSERT_EQ(fake_.notes.size(), 1u);
    EXPECT_EQ(fake_.notes[0], "Saved.");
    EXPECT_EQ(markers(0), std::make_pair(5, 5));

    g_commit_go = false;
    fake_.marker = 7;
    fake_.now += 60000;
    frame();
    std::thread let_go_again([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g_commit_go = true;
    });
    pc_autosave_quit();
    let_go_again.join();
    EXPECT_EQ(markers(0), std::make_pair(7, 7)) << "on the card when the quit returns";

    // A quit in a talk saves nothing of its own, and still waits for the
    // save under way.
    g_commit_go = false;
    fake_.marker = 8;
    fake_.now += 60000;
    frame();
    fake_.message_hidden = false;
    std::thread let_go_last([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g_commit_go = true;
    });
    pc_autosave_quit();
    EXPECT_EQ(markers(0), std::make_pair(8, 8)) << "on the card when the quit returns";
    let_go_last.join();
}

// The first save of a town already on the card (a new player's) is the
// autosave's own write: its note comes once that write's commit has ended,
// and the game's own save is not asked for.
TEST_F(AutosaveInTheBackground, AFirstSaveOfATownOnTheCardIsToldOnceItsWriteEnds) {
    make_file(0, fake_.town_id, fake_.town_name);
    fake_.first_due = true;
    fake_.marker = 4;
    fake_.now += 5000;  // the player has stood still long enough
    frame();
    EXPECT_TRUE(fake_.notes.empty()) << "nothing told while the write commits";
    EXPECT_EQ(markers(0).first, 0);
    commit_ends(1);
    frame();
    ASSERT_EQ(fake_.notes.size(), 1u);
    EXPECT_EQ(fake_.notes[0], "Autosave: saved for the first time; it now saves by itself.");
    EXPECT_EQ(markers(0), std::make_pair(4, 4));
    EXPECT_EQ(fake_.first_save_calls, 0);
}

TEST(AutosaveSettings, GrumboltFollowsItsSetting) {
    const s32 keep = g_pc_settings.disable_grumbolt;
    g_pc_settings.disable_grumbolt = 1;
    EXPECT_FALSE(pc_grumbolt_enabled());
    g_pc_settings.disable_grumbolt = 0;
    EXPECT_TRUE(pc_grumbolt_enabled());
    g_pc_settings.disable_grumbolt = keep;
}

}  // namespace
