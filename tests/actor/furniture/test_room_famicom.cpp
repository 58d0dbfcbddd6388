// The 8-bit console pieces and their dialogues: the start requests, the
// questions, the memory card's game list page by page, the handheld
// download without a handheld, the start itself and the save on return.
#include "room_msg_rig.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/brevik.h"
#include "frame/m_play.h"

#include <cstring>

using namespace room_test;

namespace {

class RoomConsole : public RoomMsgFixture {
protected:
    void SetUp() override {
        RoomMsgFixture::SetUp();
        set_row(890, 4, aMR_FLAG_CONSOLE);
        set_row(897, 4, aMR_FLAG_CONSOLE);
        set_row(909, 4, aMR_FLAG_DISK);
        aMR_BindFurnitureKinds();
        aMR_RefreshProfiles(-1);
    }
    void TearDown() override {
        std::memset(aMR_profile_part_table, 0, sizeof(aMR_profile_part_table));
        RoomMsgFixture::TearDown();
    }
    // The player presses A at the piece in slot 0: its switch flips and its
    // move asks for the start.
    void press() {
        Ftr_record* p = rec(0);
        p->switch_on ^= 1;
        p->switch_changed = 1;
        aMR_GetFurnitureProfile(p->name)->func->mv(p, room_actor_, play(), nullptr);
        p->switch_changed = 0;
    }
    void console(u16 index) {
        put(index, 4, 4);
        make_room();
    }
    std::string choice_text(s32 row) const {
        return std::string(reinterpret_cast<const char*>(chw()->text[row]), 10);
    }
    // The talk closes on the explanation; the start follows once no demo runs.
    void explanation_ends() {
        talk_ends();
        step();
    }
};

}  // namespace

TEST_F(RoomConsole, APressRequestsTheStartOnceAndOnlyWithTheWindowHidden) {
    console(897);
    window(WIN_NORMAL);
    press();
    EXPECT_EQ(room_actor_->emu_request, 0) << "another message is on screen";
    window(WIN_HIDDEN);
    press();
    EXPECT_EQ(room_actor_->emu_request, 1);
    EXPECT_EQ(room_actor_->emu_game, 8);
    EXPECT_EQ(room_actor_->emu_hby_program, 255);
    EXPECT_EQ(room_actor_->msg_next, 40);
    EXPECT_EQ(room_actor_->emu_ftr, 0);
    room_actor_->msg_next = 0;
    press();
    EXPECT_EQ(room_actor_->msg_next, 0) << "a second press while the first is pending requests nothing";
}

TEST_F(RoomConsole, TheMoveActsOnlyInTheFrameTheSwitchFlipped) {
    put(890, 4, 4);
    put(909, 6, 4);
    make_room();
    window(WIN_HIDDEN);
    ASSERT_EQ(rec(0)->name, 890);
    ASSERT_EQ(rec(1)->name, 909);
    // Switched on in an earlier frame: the pieces' moves run on and ask nothing.
    for (s32 slot : {0, 1}) {
        Ftr_record* p = rec(slot);
        ASSERT_NE(p, nullptr);
        p->switch_on = 1;
        p->switch_changed = 0;
        for (s32 f = 0; f < 3; f++) aMR_GetFurnitureProfile(p->name)->func->mv(p, room_actor_, play(), nullptr);
    }
    EXPECT_EQ(room_actor_->emu_request, 0);
    EXPECT_EQ(room_actor_->msg_next, 0);
    EXPECT_EQ(room_actor_->emu_msg_busy, 0) << "the disk piece asked nothing either";
    press();
    EXPECT_EQ(room_actor_->emu_request, 1) << "the flip's own frame asks";
}

TEST_F(RoomConsole, BuiltInGameStartsAndSavesToTheSharedSaveOnReturn) {
    console(890);
    press();
    step();
    EXPECT_EQ(now(), 40);
    EXPECT_EQ(fake().shown, std::vector<s32>{11122});
    answer(0);
    EXPECT_EQ(next(), 41);
    EXPECT_EQ(win()->continue_msg_num, 6069);
    EXPECT_EQ(common_data.emu_status & 4, 4) << "the alarm holds off";
    explanation_ends();
    EXPECT_EQ(room_actor_->emu_go, 1);
    room_actor_->msg_next = 40;
    step();
    EXPECT_EQ(now(), 41) << "frozen once the start is decided";
    EXPECT_EQ(fake().started, std::vector<s32>{1});
    EXPECT_EQ(common_data.emu_status & 8, 8);
    EXPECT_EQ(room_actor_->emu_request, 0);

    // The scene changes; the room built again runs the save.
    destroy_room();
    EXPECT_EQ(common_data.emu_status, 8);
    fake() = FakeTalk{};
    make_room();
    window(WIN_NORMAL, true);
    step();
    EXPECT_EQ(next(), 55);
    EXPECT_EQ(room_actor_->emu_msg_busy, 1);
    step();
    ASSERT_EQ(now(), 55);
    EXPECT_EQ(fake().shown, std::vector<s32>{11115});
    for (s32 i = 0; i < 129; i++) step();
    EXPECT_EQ(fake().internal_saves, 0) << "waits 130 frames";
    step();
    EXPECT_EQ(fake().internal_saves, 1);
    EXPECT_EQ(fake().external_saves, 0);
    EXPECT_EQ(room_actor_->emu_msg_busy, 0);
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(common_data.emu_status & (8 | 16), 0);
}

TEST_F(RoomConsole, SaveAnswersAndStartCheckAnswers) {
    const struct {
        s32 result;
        s32 msg;
    } saves[] = {{1, 11116}, {6, 11121}, {7, 15190}, {8, 12402}, {-1, 12402}};
    bool first = true;
    for (const auto& s : saves) {
        SCOPED_TRACE(s.result);
        if (!first) restart();
        first = false;
        common_data.emu_status = 16;
        fake().save_result = s.result;
        console(909);
        window(WIN_NORMAL, true);
        for (s32 i = 0; i < 140; i++) step();
        EXPECT_EQ(fake().external_saves, 1) << "a disk game keeps its own save";
        EXPECT_EQ(win()->continue_msg_num, s.msg);
        EXPECT_EQ(now(), 0);
    }
    const struct {
        s32 result;
        s32 msg;
        s32 state;
    } checks[] = {{0, 6069, 41}, {1, 15184, 41}, {6, 15189, 41}, {7, 12401, 56}, {-1, 12401, 56}};
    for (const auto& c : checks) {
        SCOPED_TRACE(c.result);
        restart();
        fake().load_result = c.result;
        console(890);
        press();
        step();
        answer(0);
        EXPECT_EQ(win()->continue_msg_num, c.msg);
        EXPECT_EQ(next(), c.state);
        EXPECT_EQ(common_data.emu_status & 4, c.state == 41 ? 4 : 0);
    }
}

TEST_F(RoomConsole, AGameThatCouldNotStartIsReportedAndNotSaved) {
    common_data.emu_status = 1 | 8;
    console(890);
    step();
    EXPECT_EQ(next(), 51);
    EXPECT_EQ(common_data.emu_status, 0);
    step();
    EXPECT_EQ(fake().shown, std::vector<s32>{12395});
    talk_ends();
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(room_actor_->emu_msg_busy, 0);
    for (s32 i = 0; i < 140; i++) step();
    EXPECT_EQ(fake().internal_saves + fake().external_saves, 0);
}

// When the returning player tells of the failure, the room says nothing of
// it, and still offers no save.
TEST_F(RoomConsole, AFailureThePlayerTellsOfIsNotReportedTwice) {
    common_data.emu_status = 1 | 8;
    common_data.fail_emu_demo_pending = 1;
    console(890);
    for (s32 i = 0; i < 140; i++) step();
    EXPECT_EQ(common_data.emu_status, 0);
    EXPECT_TRUE(fake().shown.empty());
    EXPECT_EQ(room_actor_->emu_msg_busy, 0);
    EXPECT_EQ(fake().internal_saves + fake().external_saves, 0);
    common_data.fail_emu_demo_pending = 0;
}

TEST_F(RoomConsole, HandheldDownloadWithoutAHandheld) {
    // No handheld version of this game.
    console(897);
    press();
    step();
    answer(1);
    EXPECT_EQ(win()->continue_msg_num, 15191);
    EXPECT_EQ(next(), 58);
    talk_ends();
    step();
    EXPECT_EQ(now(), 0);
    EXPECT_EQ(room_actor_->emu_request, 0);

    // A handheld version, but no handheld answers on the link.
    restart();
    console(890);
    press();
    step();
    answer(1);
    EXPECT_EQ(win()->continue_msg_num, 15822);
    step();
    ASSERT_EQ(now(), 57);
    win()->msg_num = 15822;
    window(WIN_NORMAL, true);
    s32 frames = 0;
    while (next() == 57 && frames < 200) {
        step();
        frames++;
    }
    EXPECT_EQ(frames, 122) << "the probe's start and 120 busy reads, then the failure";
    EXPECT_EQ(win()->continue_msg_num, 15823);
    EXPECT_EQ(next(), 58);
    talk_ends();
    step();
    EXPECT_EQ(now(), 0);

    // The download state without a program image fails at once.
    restart();
    console(890);
    room_actor_->emu_request = 1;
    room_actor_->emu_hby_program = 200;
    room_actor_->msg_next = 61;
    fake().running = 9;  // inside the download's talk
    step();
    EXPECT_EQ(room_actor_->hby_image, nullptr);
    EXPECT_EQ(win()->continue_msg_num, 15828);
    EXPECT_EQ(next(), 58);
}

TEST_F(RoomConsole, MemoryCardGamesPageByPage) {
    // 0 games, 1, 2, 5 names and a failing read: the first state and what
    // the first choices offer.
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool fail;
        s32 state;
        s32 msg;
    };
    const Case cases[] = {
        {"no game", {}, false, 50, 11113},
        {"a failing read", {"ALPHA", "BETA"}, true, 50, 11113},
        {"one game", {"ALPHA"}, false, 42, 11122},
        {"two games", {"ALPHA", "BETA"}, false, 44, 12392},
        {"five games", {"G0", "G1", "G2", "G3", "G4"}, false, 45, 12392},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) restart();
        first = false;
        fake().titles = c.names;
        fake().titles_fail = c.fail;
        console(909);
        press();
        EXPECT_EQ(next(), c.state);
        EXPECT_EQ(room_actor_->emu_request, c.state == 50 ? 0 : 1);
        EXPECT_EQ(room_actor_->emu_msg_busy, c.state == 50 ? 1 : 0);
        step();
        EXPECT_EQ(fake().shown, std::vector<s32>{c.msg});
        if (c.state == 42) { EXPECT_EQ(std::string((const char*)win()->free_str[1].str, 5), "ALPHA"); }
        if (c.state == 44) {
            EXPECT_EQ(chw()->count, 3);
            EXPECT_EQ(choice_text(1), "BETA      ");
        }
        if (c.state == 45) { EXPECT_EQ(chw()->count, 4) << "two names, more, cancel"; }
    }

    // Five games: more, more, more, more walks 2-3, 4, 0-1, 2-3 in the
    // twin states, and the name alone on its page starts game -5.
    restart();
    fake().titles = {"G0", "G1", "G2", "G3", "G4"};
    console(909);
    press();
    step();
    EXPECT_EQ(choice_text(0), "G0        ");
    const struct {
        s32 state;
        const char* first;
        s32 rows;
    } pages[] = {{48, "G2        ", 4}, {46, "G4        ", 3}, {48, "G0        ", 4}, {49, "G2        ", 4}};
    for (const auto& pg : pages) {
        answer(now() == 46 || now() == 47 ? 1 : 2);
        EXPECT_EQ(win()->continue_msg_num, 12393);
        step();
        EXPECT_EQ(now(), pg.state);
        EXPECT_EQ(choice_text(0), pg.first);
        EXPECT_EQ(chw()->count, pg.rows);
    }
    answer(2);
    step();
    ASSERT_EQ(now(), 46);
    answer(0);
    EXPECT_EQ(room_actor_->emu_game, -4);
    EXPECT_EQ(next(), 43);
    explanation_ends();
    step();
    EXPECT_EQ(fake().started, std::vector<s32>{-5});
    EXPECT_EQ(common_data.emu_status & 16, 16);
    
    // Two games, the second chosen: list position 1 is game -2; a visitor
    // checks the disk game's own save first.
    restart();
    fake().titles = {"ALPHA", "BETA"};
    common_data.player_no = 4;
    console(909);
    press();
    step();
    answer(1);
    EXPECT_EQ(next(), 41);
    explanation_ends();
    step();
    EXPECT_EQ(fake().started, std::vector<s32>{-2});
}

TEST_F(RoomConsole, CardGameNamesAreOutsideInput) {
    // Control bytes in a name are shown as spaces.
    fake().titles = {std::string("A\x01" "B\x7F" "C\x80" "D\n", 8)};
    console(909);
    press();
    EXPECT_EQ(std::string((const char*)aMR_GetNameString(room_actor_, 0), 10), "A B C D   ");
    EXPECT_EQ(std::string((const char*)aMR_GetNameString(room_actor_, 1), 3), "\x14\x0B\x60") << "no name: the dummy";

    // A count past the card's 127 files is not believed.
    restart();
    fake().titles = {"X"};
    fake().titles_count = 100000;
    console(909);
    press();
    EXPECT_EQ(room_actor_->card_game_count, 127);
    EXPECT_EQ(next(), 45);
    EXPECT_EQ(std::string((const char*)aMR_GetNameString(room_actor_, 126), 1), " ");

    restart();

    // No room in the arena for the names block: no game list, the no-data
    // message instead.
    fake().titles = {"ALPHA", "BETA", "GAMMA"};
    console(909);
    u64 largest = 0;
    brevik_GetFreeArena(&largest, nullptr, nullptr);
    void* hog = brevik_malloc((u32)(largest - 16));
    ASSERT_NE(hog, nullptr);
    press();
    brevik_free(hog);
    EXPECT_EQ(next(), 50);
    EXPECT_EQ(room_actor_->emu_request, 0);
    EXPECT_EQ(room_actor_->emu_msg_busy, 1);
    EXPECT_EQ(room_actor_->card_game_names, nullptr);
}
