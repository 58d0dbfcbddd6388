// The input script's game commands on a bare play scene with a town field:
// what each writes into the save data or the run-time state, and the line
// it logs.
#include "pc_input_script.h"
#include "pc_multiplayer.h"
#include "pc_net.h"
#include "pc_port_services.h"
#include "pc_script_game.h"
#include "pc_input_script_hooks.h"

#include "field_builder.h"
#include "play_scene.h"

#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player_records/m_private.h"
#include "sdk/os.h"
#include "submenu/m_cporiginal_ovl.h"
#include "submenu/m_needlework.h"
#include "villagers/m_npc_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// The multiplayer layer as the script sees it: a host that can be told to
// succeed, and what it was asked.
namespace {
// No fixture step resets this one object, so a test sets host_result before it hosts and reads
// back only what its own commands wrote. The counter left runs on for the whole program: another
// MPLEAVE before its check would change the expected 1.
struct FakeMp {
    s32 host_result = 0;
    PCMpHostOptions asked{};
    std::string joined, password, chat;
    // -1 is no slot, so a kick of slot 0 could be told from no kick at all.
    s32 kicked = -1, left = 0;
} g_mp;
}  // namespace
// It stands outside the unnamed namespace so that it is the type the header's functions take. It
// needs no members, because the stubs only hand out its address.
struct PCMpSession {};
namespace {
PCMpSession g_session;
}  // namespace
// The town name given here comes back in the host options as both the room name and the town name
// when MPHOST names no room.
void pc_mp_game_my_names(char name[32], char town[32]) {
    snprintf(name, 32, "Pia");
    snprintf(town, 32, "Ivra");
}
// The options are copied, so they can be checked after the command has returned. The result is
// whatever the test put into host_result: 0 is a refusal and 1 a success.
s32 pc_mp_game_host(const PCMpHostOptions* options) {
    g_mp.asked = *options;
    return g_mp.host_result;
}
// The session follows the same switch as the host call, so a refused host has no session and a
// successful one has a session to ask for its port and room code.
PCMpSession* pc_mp_game_session(void) {
    return g_mp.host_result ? &g_session : nullptr;
}
u16 pc_mp_port(const PCMpSession*) { return 47070; }
void pc_mp_room_code(const PCMpSession*, char code[32]) { snprintf(code, 32, "K7Q2"); }
// The fixed -3 turns up at the end of the join line, which shows that the command logs the result
// it got back.
s32 pc_mp_game_join_text(const char* text, const char* password) {
    g_mp.joined = text;
    g_mp.password = password;
    return -3;
}
void pc_mp_game_leave(void) { g_mp.left++; }
void pc_mp_game_kick(s32 slot) { g_mp.kicked = slot; }
void pc_mp_game_chat(const char* text) { g_mp.chat = text; }

namespace {

// The event is value-initialised, so the fields not passed here (world_x, world_z, count) are 0.
// Tests that need them set them afterwards; a count left at 0 gives a sound sweep its default
// length.
PCScriptEvent event(s32 kind, s32 a = 0, s32 b = 0, s32 c = 0) {
    PCScriptEvent ev{};
    ev.kind = kind;
    ev.a = a;
    ev.b = b;
    ev.c = c;
    return ev;
}

// Each test runs as player 1, owner of house 2, in an open play scene with a zeroed save, on
// Saturday 2026-03-14 at 10:30. SetUp copies the shared state it overwrites and TearDown writes it
// back; a test that changes other globals (the ball's place, the block kinds, event flags) has to
// put those back itself.
class ScriptCommands : public play_scene::PlaySceneTest {
protected:
    void SetUp() override {
        // The copy has to come before the memset below, which wipes the save in place.
        saved_save_ = std::make_unique<Save_t>(common_data.save);
        saved_private_ = common_data.now_private;
        saved_player_no_ = common_data.player_no;
        saved_time_ = common_data.time.now_time;
        saved_scold_ = common_data.reset_scold_flag;
        saved_door_ = common_data.door_data;
        std::memset(&common_data.save, 0, sizeof common_data.save);
        open_scene(1 << 20, 1 << 16);
        // This pointer is how the commands tell that the play scene is running. Tests set it to
        // null to stand outside the scene.
        play()->game.exec = play_main;
        // house_arrange holds two bits for each player. 2 << 2 = 8 puts house 2 into bits 2 and 3,
        // player 1's pair, and leaves house 0 for player 0.
        common_data.player_no = 1;
        // Player 1 lives in house 2.
        Save_Get(house_arrange) = static_cast<u8>(2 << 2);
        // The record lies inside the save just zeroed, so a test starts with empty pockets, no
        // money and no letters. The id set next is what the letters must carry as sender and
        // receiver.
        priv_ = &Save_Get(private_info)[1];
        priv_->personal_id.player_id = 0x1234;
        common_data.now_private = priv_;
        set_time(2026, 3, 14, 10, 30, 0, 6);
    }
    void TearDown() override {
        close_scene();
        // The save is written back into the same object, so a now_private pointer that pointed
        // into it before the test still points at the same record, with its old contents.
        common_data.save = *saved_save_;
        common_data.now_private = saved_private_;
        common_data.player_no = saved_player_no_;
        common_data.time.now_time = saved_time_;
        common_data.reset_scold_flag = saved_scold_;
        common_data.door_data = saved_door_;
    }
    // The braces follow the order of the clock structure (seconds first, year last), not that of
    // the parameters. The weekday is stored as given and not worked out from the date; 0 is Sunday
    // and 6 Saturday. Only the game's copy of the time changes, not the system clock.
    static void set_time(u16 y, u8 mo, u8 d, u8 h, u8 mi, u8 s, u8 weekday) {
        common_data.time.now_time = {s, mi, h, d, weekday, mo, y};
    }
    // The default frame is the 7 seen in the expected lines. Google Test allows one stdout capture
    // at a time, so this must not be called while a test has its own capture open.
    std::string run(const PCScriptEvent& ev, u32 frame = 7) {
        testing::internal::CaptureStdout();
        pc_script_debug_command(&ev, frame);
        return testing::internal::GetCapturedStdout();
    }
    // All the frames run under one capture, so the result shows which lines fell within the span
    // but not at which frame. Tests find the exact frame by cutting the span in two, such as 1 and
    // then 59. These lines carry frame 0, not the 7 of run().
    std::string sweep(s32 frames) {
        testing::internal::CaptureStdout();
        for (s32 i = 0; i < frames; i++) pc_script_sound_sweep_frame();
        return testing::internal::GetCapturedStdout();
    }
    // The index is fixed to match SetUp's arrangement and does not follow player_no, so tests that
    // switch to a visitor can still look at player 1's house.
    Home_info& house() { return Save_Get(homes)[2]; }

    Private_info* priv_ = nullptr;
    std::unique_ptr<Save_t> saved_save_;
    Private_info* saved_private_ = nullptr;
    u8 saved_player_no_ = 0;
    lbRTC_time saved_time_{};
    u8 saved_scold_ = 0;
    Door_data saved_door_{};
};

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa". An empty search text would count size + 1 times.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The kinds in the list must stop before they touch the record. Their argument 5 would otherwise
// show up as money or as an item in the first pocket, and both are checked after the loop.
TEST_F(ScriptCommands, OutsideThePlaySceneOnlyVoiceLogAndResetsAct) {
    play()->game.exec = nullptr;
    for (s32 kind : {PC_SCRIPT_GIVE, PC_SCRIPT_BELLS, PC_SCRIPT_WARP, PC_SCRIPT_SPEVENT, PC_SCRIPT_CLOCK,
                     PC_SCRIPT_SOUND, PC_SCRIPT_BGM, PC_SCRIPT_DESIGN, PC_SCRIPT_WEATHER, PC_SCRIPT_NAMES}) {
        EXPECT_EQ(run(event(kind, 5, 1)), "[INPUT] frame 7: not playing\n") << "kind " << kind;
    }
    EXPECT_EQ(priv_->money, 0u);
    EXPECT_EQ(priv_->pockets[0], 0);

    // Starting from 0 makes sure the 1 read below was written by the command.
    g_pc_ko_voice_log = 0;
    EXPECT_EQ(run(event(PC_SCRIPT_VOICELOG, 1)), "");
    EXPECT_EQ(g_pc_ko_voice_log, 1);
    EXPECT_EQ(run(event(PC_SCRIPT_VOICELOG, 0)), "");
    EXPECT_EQ(g_pc_ko_voice_log, 0);
    EXPECT_EQ(run(event(PC_SCRIPT_RESETS, 3)), "[INPUT] frame 7: reset count 3\n");
    EXPECT_EQ(priv_->reset_count, 3);
}

TEST_F(ScriptCommands, ResetsRaisesTheFlagUnlessCountAndFlagAlreadyStand) {
    struct Case {
        u8 count, flag;
        s32 asked;
        u8 want_count, want_flag;
    } cases[] = {
        {2, 0, 2, 2, 1},  // same count, no flag yet: raised
        {1, 1, 4, 4, 1},  // another count: written
        {4, 1, 4, 4, 1},  // both stand already
        {0, 0, 0, 0, 1},
    };
    // The line is the same whether or not anything had to be written, so the two fields are what
    // tells the rows apart. Both are set anew for each row, which keeps one row's result out of
    // the next.
    for (const Case& c : cases) {
        priv_->reset_count = c.count;
        common_data.reset_scold_flag = c.flag;
        EXPECT_EQ(run(event(PC_SCRIPT_RESETS, c.asked)), "[INPUT] frame 7: reset count " + std::to_string(c.asked) + "\n");
        EXPECT_EQ(priv_->reset_count, c.want_count);
        EXPECT_EQ(common_data.reset_scold_flag, c.want_flag);
    }
    // RESETS works outside the play scene but still needs a player record to write to. TearDown
    // puts the pointer back.
    common_data.now_private = nullptr;
    EXPECT_EQ(run(event(PC_SCRIPT_RESETS, 1)), "[INPUT] frame 7: no player\n");
}

// The reported number is the index of the pocket used. With 0 and 2 taken, the first item goes to
// 1 and the second skips 2 and lands in 3.
TEST_F(ScriptCommands, GiveFillsTheFirstEmptyPocketAndReportsFifteenWhenFull) {
    priv_->pockets[0] = 0x2201;
    priv_->pockets[2] = 0x2202;
    EXPECT_EQ(run(event(PC_SCRIPT_GIVE, 0x1800)), "[INPUT] frame 7: item 1800 in pocket 1\n");
    EXPECT_EQ(priv_->pockets[1], 0x1800);
    EXPECT_EQ(run(event(PC_SCRIPT_GIVE, 0x1801)), "[INPUT] frame 7: item 1801 in pocket 3\n");
    // Filling 4 to 13 leaves 14, the last of the fifteen, as the only empty one. After that item
    // the search finds nothing, and the line gives 15, one past the last index.
    for (s32 i = 4; i < 14; i++) priv_->pockets[i] = 0x2000;
    EXPECT_EQ(run(event(PC_SCRIPT_GIVE, 0x1802)), "[INPUT] frame 7: item 1802 in pocket 14\n");
    // The whole array is kept, because an item written to any pocket, and not just the last, would
    // be wrong here.
    u16 before[mPr_POCKETS_NUM];
    std::memcpy(before, priv_->pockets, sizeof before);
    EXPECT_EQ(run(event(PC_SCRIPT_GIVE, 0x1803)), "[INPUT] frame 7: item 1803 in pocket 15\n");
    EXPECT_EQ(std::memcmp(before, priv_->pockets, sizeof before), 0) << "full pockets stay as they were";
}

// Each row gives an event, the exact line it must log and a check of what it wrote. The rows run
// in order on one record, so later rows see what earlier ones left; the rows that are refused have
// an empty check.
TEST_F(ScriptCommands, RecordWritesAndTheirLines) {
    struct Case {
        PCScriptEvent ev;
        const char* line;
        std::function<void()> check;
    };
    const Case cases[] = {
        {event(PC_SCRIPT_BELLS, 99999), "[INPUT] frame 7: 99999 bells\n", [&] { EXPECT_EQ(priv_->money, 99999u); }},
        {event(PC_SCRIPT_EQUIP, 0x2201), "[INPUT] frame 7: 2201 in hand\n", [&] { EXPECT_EQ(priv_->equip, 0x2201); }},
        {event(PC_SCRIPT_HANIWA, 3, 0x1234, 800), "[INPUT] frame 7: the Wobblet sells 1234 for 800\n",
         [&] {
             // A slot takes 8 bytes, so slot 3 starts at 3 * 8 = 24: the item in bytes 0 and 1,
             // the state in 2 and 3, the price in 4 to 7. The parts are copied out because a byte
             // array promises no alignment for a u32. The next row reads only byte 0: the item
             // 0x1235 is stored low byte first, which gives 0x35.
             const u8* slot = house().wobblet_keep + 24;
             u16 item;
             s16 state;
             u32 price;
             std::memcpy(&item, slot, 2);
             std::memcpy(&state, slot + 2, 2);
             std::memcpy(&price, slot + 4, 4);
             EXPECT_EQ(item, 0x1234);
             EXPECT_EQ(state, 2);
             EXPECT_EQ(price, 800u);
             // Byte 16 is the start of slot 2, so a slot index one too low would show here.
             EXPECT_EQ(house().wobblet_keep[16], 0) << "the slot before is left alone";
             EXPECT_EQ(Save_Get(homes)[1].wobblet_keep[24], 0) << "another player's house is left alone";
         }},
        {event(PC_SCRIPT_HANIWA, 0, 0x1235, 10), "[INPUT] frame 7: the Wobblet sells 1235 for 10\n",
         [&] { EXPECT_EQ(house().wobblet_keep[0], 0x35); }},
        {event(PC_SCRIPT_HANIWA, -1, 0x1234, 800), "[INPUT] frame 7: no Wobblet slot -1\n", [] {}},
        {event(PC_SCRIPT_HANIWA, 4, 0x1234, 800), "[INPUT] frame 7: no Wobblet slot 4\n", [] {}},
        {event(PC_SCRIPT_DESIGN, 8, 1), "[INPUT] frame 7: no design 8\n", [] {}},
        {event(PC_SCRIPT_DESIGN, -1, 1), "[INPUT] frame 7: no design -1\n", [] {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.ev), c.line);
        c.check();
    }
    // A visitor has no house of its own.
    common_data.player_no = 4;
    // Slot 1 is within range, so the refusal comes from the player number. It logs the same line
    // as a slot that does not exist.
    EXPECT_EQ(run(event(PC_SCRIPT_HANIWA, 1, 0x1234, 800)), "[INPUT] frame 7: no Wobblet slot 1\n");
    common_data.now_private = nullptr;
    for (s32 kind : {PC_SCRIPT_GIVE, PC_SCRIPT_BELLS, PC_SCRIPT_EQUIP, PC_SCRIPT_LETTERS, PC_SCRIPT_DESIGN}) {
        EXPECT_EQ(run(event(kind, 1)), "[INPUT] frame 7: no player\n") << kind;
    }
}

// 0xFF becomes 0xFD, so bit 1 (0x02) is the saved mark and the other seven bits must come through
// unchanged.
TEST_F(ScriptCommands, UnsavedClearsOnlyTheHousesSavedMark) {
    house().flags = 0xFF;
    EXPECT_EQ(run(event(PC_SCRIPT_UNSAVED)), "[INPUT] frame 7: house 2 never saved (first job 0, friends 0)\n");
    EXPECT_EQ(house().flags, 0xFD);
    // The flags of one kind follow each other by player number, so + 1 is player 1's. The visitor
    // below reads first job 0 although this flag is on, and the same command reads 1 again once
    // player 1 is back.
    mEv_EventON(mEv_FLAG_FIRST_JOB + 1);
    common_data.player_no = 4;
    EXPECT_EQ(run(event(PC_SCRIPT_UNSAVED)), "[INPUT] frame 7: house -1 never saved (first job 0, friends 0)\n");
    common_data.player_no = 1;
    EXPECT_EQ(run(event(PC_SCRIPT_UNSAVED)), "[INPUT] frame 7: house 2 never saved (first job 1, friends 0)\n");
    mEv_EventOFF(mEv_FLAG_FIRST_JOB + 1);
}

// The two counts are limited separately: 12 becomes 10 and -2 becomes 0, and the line reports the
// limited numbers rather than those asked for.
TEST_F(ScriptCommands, LettersFillAtMostTenOfEachBoxNumberedInTurn) {
    struct Case {
        s32 box, pockets, want_box, want_pockets;
    } cases[] = {{12, 3, 10, 3}, {0, 10, 0, 10}, {-2, 11, 0, 10}, {1, 0, 1, 0}};
    for (const Case& c : cases) {
        // The type 0x7F marks a letter that nobody has written. Both boxes are marked again for
        // each row, or letters of the row before would pass for new ones.
        for (Mail& m : house().mailbox) m.type = 0x7F;
        for (Mail& m : priv_->mailbox) m.type = 0x7F;
        EXPECT_EQ(run(event(PC_SCRIPT_LETTERS, c.box, c.pockets)),
                  "[INPUT] frame 7: " + std::to_string(c.want_box) + " letters in the mailbox, " +
                      std::to_string(c.want_pockets) + " in the pockets\n");
        for (s32 i = 0; i < MAIL_BOX_NUM; i++) {
            const Mail& m = house().mailbox[i];
            if (i < c.want_box) {
                // The paper number tells the letters apart: 0 to 9 in the mailbox and 10 to 19 in
                // the pockets. The pockets start at 10 however few went into the mailbox, as the
                // row with 0 and 10 shows.
                EXPECT_EQ(m.paper, i);
                EXPECT_EQ(m.to.personal_id.player_id, 0x1234);
                EXPECT_EQ(m.from.personal_id.player_id, 0x1234);
                EXPECT_NE(m.type, 0x7F);
            } else {
                EXPECT_EQ(m.type, 0x7F) << "mailbox letter " << i << " untouched";
            }
            const Mail& p = priv_->mailbox[i];
            if (i < c.want_pockets) {
                EXPECT_EQ(p.paper, 10 + i);
                EXPECT_EQ(p.to.personal_id.player_id, 0x1234);
            } else {
                EXPECT_EQ(p.type, 0x7F) << "pocket letter " << i << " untouched";
            }
        }
    }
}

// In these rows the first colour is the pattern's low nibble and the second is 1 + high nibble %
// 15, so 0xF0 gives 0 and 1 + 15 % 15 = 1. An even pattern starts with the first colour and an odd
// one with the second. In 0xEF both are 15, so its bands cannot be told apart.
TEST_F(ScriptCommands, DesignDrawsBandsOfTwoColoursAndWearsIt) {
    struct Case {
        s32 pattern;
        u8 c0, c1;
        bool first_band_c0;
    } cases[] = {{0x35, 5, 4, false}, {0x24, 4, 3, true}, {0xF0, 0, 1, true}, {0xEF, 15, 15, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(run(event(PC_SCRIPT_DESIGN, 2, c.pattern)),
                  "[INPUT] frame 7: design 2 (pattern " + std::to_string(c.pattern) + ") worn\n");
        // The design is kept in the player record as plain bytes. The cast reads them through the
        // structure that has the palette and the texture.
        const Original_data* d = reinterpret_cast<const Original_data*>(priv_->design[2]);
        EXPECT_EQ(d->palette, c.pattern % 16);
        // Pixel (x, y) in 8 x 8 tiles of 4-bit pixels, four tiles a row.
        auto pixel = [&](s32 x, s32 y) {
            // A tile takes 32 bytes, 4 for each of its rows. For pixel (9, 13): tile 1 * 4 + 1 = 5
            // starts at 160, row 5 in it adds 20, and the first pair of pixels adds 0, so the byte
            // is 180.
            const u8 b = d->texture[((y / 8) * 4 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
            // Two pixels share a byte, the left one in the high four bits. x = 9 is odd and so
            // reads the low four.
            return x % 2 == 0 ? b >> 4 : b & 15;
        };
        // The rows lie on both sides of the band edges at 4 and 8, and of the tile edge at 8, and
        // go down to the last row. An edge that is one row off would show.
        for (s32 y : {0, 3, 4, 7, 8, 13, 16, 24, 25, 31}) {
            // Bands are four rows high, so y / 4 numbers them. Row 13 is in band 3, an odd one,
            // which has the colour the first band does not have: for 0x35, which starts with c1,
            // that is c0.
            const bool band_c0 = ((y / 4) % 2 == 0) == c.first_band_c0;
            for (s32 x : {0, 1, 9, 22, 31}) {
                EXPECT_EQ(pixel(x, y), band_c0 ? c.c0 : c.c1) << "pattern " << c.pattern << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(priv_->cloth, 0xFE23);
        EXPECT_EQ(priv_->cloth_idx, 258);
    }
    // The designs on either side of number 2 would take the damage if a write used a wrong index
    // or ran past the 544 bytes of a design.
    for (s32 other : {1, 3}) {
        for (s32 i = 0; i < 544; i++) {
            ASSERT_EQ(priv_->design[other][i], 0) << "design " << other << " byte " << i << " is left alone";
        }
    }
}

TEST_F(ScriptCommands, CardDesignsOfAFileNumberPastTheFiveAreEmptied) {
    // The card designs' buffer: a file the card cannot hold leaves no old
    // folder behind, only the empty record (blank names, blank designs).
    u8* card = static_cast<u8*>(mCO_get_card_data());
    // The buffer is filled with a byte that blank names and designs do not have, so anything the
    // load leaves untouched stands out.
    std::memset(card, 0xAB, mCD_DESIGN_RECORD_SIZE);
    EXPECT_EQ(run(event(PC_SCRIPT_CARDDESIGN, 5)), "[INPUT] frame 7: card design file 5 loaded, code 0\n");
    for (s32 i = mCO_NAMES_AT; i < mCO_NAMES_AT + mCO_FOLDER_NUM * mCO_FOLDER_NAME_LEN; i++) {
        ASSERT_EQ(card[i], ' ') << "name byte " << i;
    }
    // Index 95 is the last design in the record, so a clearing that stops early is caught here.
    const Original_data* last = reinterpret_cast<const Original_data*>(card + mCO_DESIGNS_AT) + 95;
    EXPECT_NE(last->texture[0], 0xAB);
}

// The villager sits in entry 4, so the command has to search the list for the name id. The bytes
// are logged in hex as they are stored, which is why 0x96, 0xF7 and 0x01 come through although
// they are not plain text.
TEST_F(ScriptCommands, CatchLogsTheSevenBytesOfAWordEnding) {
    Animal_info& a = Save_Get(animals)[4];
    a.id.npc_id = 0xE00B;
    const u8 bytes[7] = {0x61, 0x62, 0x63, 0x64, 0x96, 0xF7, 0x01};
    std::memcpy(reinterpret_cast<u8*>(&a) + offsetof(Animal_info, word_ending), bytes, sizeof bytes);
    EXPECT_EQ(run(event(PC_SCRIPT_CATCH, 0xE00B)), "[INPUT] frame 7: catchphrase of E00B: 61 62 63 64 96 F7 01\n");
    EXPECT_EQ(run(event(PC_SCRIPT_CATCH, 0xE00C)), "") << "no such villager";
}

// Item numbers are 16 bits wide and wrap, so the one after FFFF is 0000. A count above 4096 is cut
// to 4096, and a negative one lists nothing and logs no line.
TEST_F(ScriptCommands, NamesListsConsecutiveItemsAtMostFourThousandNinetySix) {
    const std::string two = run(event(PC_SCRIPT_NAMES, 0xFFFF, 2));
    EXPECT_EQ(two.find("[INPUT] frame 7: name FFFF"), 0u) << two;
    // The newline in the search text ties the second name to the start of a line of its own.
    EXPECT_NE(two.find("\n[INPUT] frame 7: name 0000"), std::string::npos) << two;
    EXPECT_EQ(count(two, "\n"), 2u);
    EXPECT_EQ(count(run(event(PC_SCRIPT_NAMES, 0x2200, 5000)), "\n"), 4096u);
    EXPECT_EQ(count(run(event(PC_SCRIPT_NAMES, 0x2200, 4096)), "\n"), 4096u);
    EXPECT_EQ(run(event(PC_SCRIPT_NAMES, 0x2200, -1)), "");
}

TEST_F(ScriptCommands, GameTextBecomesPrintableUtf8) {
    char out[8];
    const u8 text[] = {'P', 'i', 0x80, 'a', ' ', ' '};
    // 0x80 has no printable form here and becomes a question mark, and the two spaces at the end
    // are dropped: six bytes in, four characters out.
    pc_script_game_text_utf8(text, 6, out, sizeof out);
    EXPECT_STREQ(out, "Pi?a");
    // The size counts the terminator too, so 3 leaves room for two characters.
    pc_script_game_text_utf8(text, 6, out, 3);
    EXPECT_STREQ(out, "Pi");
    pc_script_game_text_utf8(text, 6, out, 1);
    EXPECT_STREQ(out, "") << "room for the terminator only";
    // The bytes on each side of the printable range: 0x20 and 0x7E pass, 0x1F and 0x7F become
    // question marks. The space stays because only spaces at the end are dropped.
    const u8 edges[] = {0x1F, 0x20, 0x7E, 0x7F, 'x'};
    pc_script_game_text_utf8(edges, 5, out, sizeof out);
    EXPECT_STREQ(out, "? ~?x");

    // 갈 (00 D2), then a lead byte whose pair is no character (96 F6), a
    // lead byte at the end.
    const u8 korean[] = {0x00, 0xD2, 'a', 0x96, 0xF6, 0x1E};
    // The Korean character takes three bytes in UTF-8 and the terminator one, so size 4 just holds
    // it. At size 3 the result is empty although the letter after it would fit: the conversion
    // stops at the first character without room instead of skipping it. In mode 0 the pair is not
    // joined, and each of its two bytes becomes a question mark.
    const struct {
        s32 mode;
        size_t size;
        const char* text;
    } cases[] = {
        {1, 16, "갈a???"},
        {1, 5, "갈a"},
        {1, 4, "갈"},
        {1, 3, ""},  // no room for the whole character
        {0, 16, "??a???"},
    };
    for (const auto& c : cases) {
        g_pc_ko_mode = c.mode;
        char wide[16];
        pc_script_game_text_utf8(korean, 6, wide, c.size);
        EXPECT_STREQ(wide, c.text) << c.mode << " " << c.size;
    }
    g_pc_ko_mode = 0;
}

// The argument is a time of day in seconds, and now is 10:30:00 = 37800. For 0 the step is 86400 -
// 37800 = 48600 s, to the coming midnight. The step is at least 1 and at most a full day, so the
// clock does not go back or stand still.
TEST_F(ScriptCommands, ClockMovesForwardToTheAskedTimeOfDay) {
    struct Case {
        s32 asked;
        long long add;
    } cases[] = {
        {10 * 3600 + 30 * 60, 86400},     // the time it is now: a whole day
        {10 * 3600 + 30 * 60 + 1, 1},     // a second later
        {10 * 3600 + 29 * 60 + 59, 86399},  // a second earlier: tomorrow
        {0, 86400 - (10 * 3600 + 30 * 60)},
    };
    for (const Case& c : cases) {
        // The system clock is what moves. The game's own copy stays at 10:30:00, as the repeated
        // log line shows, so each row starts from the same time of day.
        const OSTime before = OSGetTime();
        EXPECT_EQ(run(event(PC_SCRIPT_CLOCK, c.asked)),
                  "[INPUT] frame 7: clock 2026-03-14 10:30:00 + " + std::to_string(c.add) + " s\n");
        EXPECT_GE(OSGetTime() - before, OSSecondsToTicks(c.add));
        // The clock also runs on by itself while the test works, so the step is only bounded from
        // above, with a minute to spare.
        EXPECT_LT(OSGetTime() - before, OSSecondsToTicks(c.add + 60));
    }
}

TEST_F(ScriptCommands, NoJobAndJobDoneEndThePartTimeJob) {
    // All three stages are set for players 1 and 2, so the command can be seen to clear each stage
    // for the current player and none for the other.
    for (u32 base : {mEv_FLAG_FIRST_JOB, mEv_FLAG_JOB_STAGE2, mEv_FLAG_JOB_STAGE3}) {
        mEv_EventON(base + 1);
        mEv_EventON(base + 2);
    }
    EXPECT_EQ(run(event(PC_SCRIPT_NOJOB)), "[INPUT] frame 7: part-time job over\n");
    for (u32 base : {mEv_FLAG_FIRST_JOB, mEv_FLAG_JOB_STAGE2, mEv_FLAG_JOB_STAGE3}) {
        EXPECT_EQ(mEv_CheckEvent(base + 1), 0) << std::hex << base;
        EXPECT_EQ(mEv_CheckEvent(base + 2), 1) << "another player's job goes on";
        mEv_EventOFF(base + 2);
    }

    // The line shows the state after the command: the first job is off already, and the wait is 1
    // while the stage 2 flag stands. The second call, with that flag off, gives 0.
    mEv_EventON(mEv_FLAG_FIRST_JOB + 1);
    mEv_EventON(mEv_FLAG_JOB_STAGE2 + 1);
    EXPECT_EQ(run(event(PC_SCRIPT_JOBDONE)), "[INPUT] frame 7: part-time job finished (job 0, VTL wait 1)\n");
    EXPECT_EQ(mEv_CheckEvent(mEv_FLAG_FIRST_JOB_DONE + 1), 1);
    mEv_EventOFF(mEv_FLAG_JOB_STAGE2 + 1);
    mEv_EventOFF(mEv_FLAG_FIRST_JOB_DONE + 1);
    // The command logs its line even when there is no job to finish. The difference is the done
    // flag, which must not be raised then.
    EXPECT_EQ(run(event(PC_SCRIPT_JOBDONE)), "[INPUT] frame 7: part-time job finished (job 0, VTL wait 0)\n");
    EXPECT_EQ(mEv_CheckEvent(mEv_FLAG_FIRST_JOB_DONE + 1), 0) << "no job was running";

    // A visitor has no job flags: its number would name player 0's flags of
    // the next kind.
    common_data.player_no = 4;
    // Both flags are set for player 0, where an index worked out from the visitor's number 4 could
    // land. They must still stand after both commands.
    mEv_EventON(mEv_FLAG_JOB_STAGE3);
    mEv_EventON(mEv_FLAG_INTRO);
    EXPECT_EQ(run(event(PC_SCRIPT_JOBDONE)), "[INPUT] frame 7: part-time job finished (job 0, VTL wait 0)\n");
    EXPECT_EQ(run(event(PC_SCRIPT_NOJOB)), "[INPUT] frame 7: part-time job over\n");
    EXPECT_EQ(mEv_CheckEvent(mEv_FLAG_JOB_STAGE3), 1);
    EXPECT_EQ(mEv_CheckEvent(mEv_FLAG_INTRO), 1);
    mEv_EventOFF(mEv_FLAG_JOB_STAGE3);
    mEv_EventOFF(mEv_FLAG_INTRO);
}

TEST_F(ScriptCommands, SpecialEventsAreSetForToday) {
    // The command also lists the house plots of the town, so it needs a field. This one, 7 by 10
    // blocks, has none, which keeps the expected lines short.
    terrain_test::FieldBuilder field(7, 10);
    // Sunday 2026-05-31: the weekly visitor is set, but warned of.
    set_time(2026, 5, 31, 9, 0, 0, 0);
    std::string log = run(event(PC_SCRIPT_SPEVENT, 68));
    EXPECT_EQ(log,
              "[INPUT] frame 7: Brackett comes on weekdays only\n"
              "[INPUT] frame 7: special event 68 today\n");
    // This is a reference into the save, so the checks below read what the latest command wrote.
    const mEv_calendar_save& cal = Save_Get(event_save).calendar;
    EXPECT_EQ(cal.weekly_event, 68);
    // A date is packed as month * 256 + day: 31 May is 0x05 and 0x1F.
    EXPECT_EQ(cal.weekly_date, 0x051F);
    EXPECT_EQ(cal.weekly_state, 0);
    EXPECT_EQ(cal.event_year, 2026);
    // A weekday: no warning.
    set_time(2026, 6, 3, 9, 0, 0, 3);
    EXPECT_EQ(run(event(PC_SCRIPT_SPEVENT, 68)), "[INPUT] frame 7: special event 68 today\n");

    // The end date is the day after, carried over the end of a month, a year and February in leap
    // and common years. In the last row the 9th becomes 0x0A: the day is a plain binary number,
    // not decimal digits.
    struct Case {
        u16 y;
        u8 m, d;
        u16 today, tomorrow;
    } days[] = {{2026, 5, 31, 0x051F, 0x0601}, {2026, 12, 31, 0x0C1F, 0x0101}, {2028, 2, 28, 0x021C, 0x021D},
                {2027, 2, 28, 0x021C, 0x0301}, {2026, 4, 9, 0x0409, 0x040A}};
    for (const Case& c : days) {
        // The same weekday is passed for each date, whether it fits or not, because only the date
        // arithmetic is under test here.
        set_time(c.y, c.m, c.d, 9, 0, 0, 2);
        EXPECT_EQ(run(event(PC_SCRIPT_SPEVENT, 74)), "[INPUT] frame 7: special event 74 today\n");
        EXPECT_EQ(cal.special.type, 74);
        EXPECT_EQ(cal.special.flag, 1);
        EXPECT_EQ(cal.special.first_date, c.today);
        EXPECT_EQ(cal.special.current_date, c.today);
        EXPECT_EQ(cal.special.end_date, c.tomorrow) << c.m << "/" << c.d;
        EXPECT_EQ(cal.special.value, 6);
        // The year is that of the start, also when the event ends on 1 January of the next.
        EXPECT_EQ(cal.event_year, c.y);
    }
}

TEST_F(ScriptCommands, EventPutsATypeOnTodaysListForThatDayOnly) {
    terrain_test::FieldBuilder field(7, 10);
    // Only the first today_count entries are valid, so the search stops there and does not read
    // leftovers behind them.
    auto on_list = [](s32 type) {
        for (s32 i = 0; i < common_data.event.today_count; i++)
            if (common_data.event.today[i].type == type) return true;
        return false;
    };
    set_time(2026, 10, 31, 0, 30, 0, 6);
    EXPECT_EQ(run(event(PC_SCRIPT_EVENT, 114)), "[INPUT] frame 7: event 114 today\n");
    EXPECT_TRUE(on_list(114));
    // Asked twice: one entry.
    run(event(PC_SCRIPT_EVENT, 114));
    s32 entries = 0;
    // Each comparison adds 0 or 1, so the sum is the number of entries of this type.
    for (s32 i = 0; i < common_data.event.today_count; i++) entries += common_data.event.today[i].type == 114;
    EXPECT_EQ(entries, 1);
    // A rebuild the same day keeps it; the next day's drops it.
    mEv_init_force(&play()->event);
    EXPECT_TRUE(on_list(114));
    // The last day of October is followed by another month, so a rebuild has to see the whole date
    // change. The list is rebuilt by hand here, as no scene is running to do it.
    set_time(2026, 11, 1, 0, 30, 0, 0);
    mEv_init_force(&play()->event);
    EXPECT_FALSE(on_list(114));
    // A type the calendar does not have changes nothing.
    const s32 count = common_data.event.today_count;
    EXPECT_EQ(run(event(PC_SCRIPT_EVENT, 119)), "[INPUT] frame 7: event 119 is not on the calendar\n");
    EXPECT_EQ(common_data.event.today_count, count);
    EXPECT_EQ(mEv_set_today_extra(-1), 1);
}

TEST_F(ScriptCommands, SpecialEventListsHousePlotsAndPlacesAVisitor) {
    terrain_test::FieldBuilder field(7, 10);
    // Plots at the first and last plot items; one just outside the range and
    // one in block x 6, outside the town's plots.
    field.item(1 * 16 + 2, 1 * 16 + 3, 0x5810).item(5 * 16 + 15, 6 * 16 + 15, 0x5824);
    // 0x580F and 0x5825 lie one below and one above the plot items 0x5810 to 0x5824. The item
    // calls take units counted over the whole town, so 3 * 16 + 4 is unit 4 of block 3.
    field.item(3 * 16 + 4, 2 * 16 + 4, 0x5825).item(3 * 16 + 5, 2 * 16 + 4, 0x580F);
    // The item is a valid plot this time, but blocks 0 and 6 lie to the left and right of the
    // columns that are searched.
    field.item(6 * 16 + 1, 2 * 16 + 1, 0x5812).item(0 * 16 + 1, 2 * 16 + 1, 0x5812);
    const std::string plots =
        "[INPUT] frame 7: lot block 1,1 unit 2,3\n"
        "[INPUT] frame 7: lot block 5,6 unit 15,15\n";
    // The place is packed into one number, a byte each for block x, block z, unit x and unit z: 3,
    // 2, 8, 9 gives 0x03020809.
    EXPECT_EQ(run(event(PC_SCRIPT_SPEVENT, 75, 3 << 24 | 2 << 16 | 8 << 8 | 9)),
              "[INPUT] frame 7: special event 75 today\n" + plots);
    const mEv_place* place = mEv_get_common_place(75, 81);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->actor_name, 0x5826);
    EXPECT_EQ(place->block_x, 3);
    EXPECT_EQ(place->block_z, 2);
    EXPECT_EQ(place->unit_x, 8);
    EXPECT_EQ(place->unit_z, 9);
    // The event is still set and the plots are still listed. Only the placing is refused, because
    // this visitor has a place already.
    EXPECT_EQ(run(event(PC_SCRIPT_SPEVENT, 75, 1 << 24 | 1 << 16)),
              "[INPUT] frame 7: special event 75 today\n" + plots + "[INPUT] frame 7: visitor 75 is placed already\n");
    EXPECT_EQ(mEv_get_common_place(75, 81)->block_x, 3) << "the first place stays";
    EXPECT_EQ(run(event(PC_SCRIPT_SPEVENT, 74, 1 << 24 | 1 << 16)),
              "[INPUT] frame 7: special event 74 today\n" + plots + "[INPUT] frame 7: visitor 74 does not come to a lot\n");
    EXPECT_EQ(mEv_get_common_place(74, 81), nullptr);
    // The actor does not simply rise with the type: 75 has 0x5826, 76 has 0x5828 and 77 has
    // 0x5827.
    for (auto [type, actor] : {std::pair{76, 0x5828}, std::pair{77, 0x5827}}) {
        run(event(PC_SCRIPT_SPEVENT, type, 2 << 24 | 3 << 16 | 1 << 8 | 1));
        ASSERT_NE(mEv_get_common_place(type, 81), nullptr);
        EXPECT_EQ(mEv_get_common_place(type, 81)->actor_name, actor);
        mEv_clear_common_place(type, 81);
    }
    // A place left behind would make a later test that places visitor 75 get the "placed already"
    // line.
    mEv_clear_common_place(75, 81);
}

TEST_F(ScriptCommands, WarpChangesSceneOnlyOutdoors) {
    terrain_test::FieldBuilder field(7, 10);
    Save_Get(scene_no) = 6;
    Actor player{};
    // The warp needs a player in the scene's list. This one is a local variable, so it is taken
    // out again below before it goes out of scope.
    play()->actor_info.list[ACTOR_PART_PLAYER].head = &player;
    PCScriptEvent ev = event(PC_SCRIPT_WARP, 2);
    ev.world_x = 1300.0f;
    ev.world_z = 2020.0f;
    common_data.field_type = 1;
    // The door is emptied first, so the zeros checked after the refusal prove that nothing was
    // written.
    common_data.door_data = {};
    EXPECT_EQ(run(ev), "[INPUT] frame 7: warp: not outdoors (scene 6)\n");
    EXPECT_EQ(common_data.door_data.next_scene, 0);
    EXPECT_EQ(play()->next_scene_no, 0);

    common_data.field_type = 0;
    EXPECT_EQ(run(ev), "[INPUT] frame 7: warp to 1300,2020: 1\n");
    EXPECT_EQ(play()->next_scene_no, 6);
    // The scene is kept in two forms: the play scene takes the plain number 6 and the door record
    // one more, 7.
    EXPECT_EQ(common_data.door_data.next_scene, 7) << "kept plus one";
    EXPECT_EQ(common_data.door_data.direction, 2);
    EXPECT_EQ(common_data.door_data.pos[0], 1300);
    EXPECT_EQ(common_data.door_data.pos[2], 2020);
    EXPECT_EQ(common_data.door_data.door_actor, 0xFFFF);
    EXPECT_EQ(play()->wipe_type, 3);
    // A door holds 16-bit coordinates.
    ev.world_x = 1.0e6f;
    ev.world_z = -1.0e6f;
    EXPECT_EQ(run(ev), "[INPUT] frame 7: warp to 1000000,-1000000: 1\n");
    // The door gets the nearest value a 16-bit number can hold, 32767 or -32768, while the log
    // line keeps the place as asked for.
    EXPECT_EQ(common_data.door_data.pos[0], 32767);
    EXPECT_EQ(common_data.door_data.pos[2], -32768);
    play()->actor_info.list[ACTOR_PART_PLAYER].head = nullptr;
    // With the wipe state at 0, the refusal that follows can only be put down to the missing
    // player.
    play()->wipe_state = 0;
    EXPECT_EQ(run(ev), "[INPUT] frame 7: warp to 1000000,-1000000: 0\n") << "no player to move";
}

TEST_F(ScriptCommands, BallIsPutWhereAskedOrOnlyKeptOutsideTheTown) {
    terrain_test::FieldBuilder field(7, 10);
    // SetUp does not save the ball's place, so this test keeps it and puts it back itself.
    const xyz_t kept = common_data.ball_pos;
    PCScriptEvent ev = event(PC_SCRIPT_BALL);
    ev.world_x = 1300.0f;
    ev.world_z = 2020.0f;
    // Indoors only the kept place is written, for the town's next ball.
    common_data.field_type = 1;
    EXPECT_EQ(run(ev), "[INPUT] frame 7: ball at 1300,2020: kept\n");
    EXPECT_EQ(common_data.ball_pos.x, 1300.0f);
    EXPECT_EQ(common_data.ball_pos.z, 2020.0f);
    EXPECT_EQ(play()->actor_info.list[ACTOR_PART_BG].head, nullptr);

    // In the town the ball about is moved there and stopped.
    common_data.field_type = 0;
    // Two actors share the list, and the command has to pick the ball by its id. The other keeps
    // its zero position, which shows that it was passed over.
    Actor ball{};
    ball.id = 9;
    ball.speed = 3.0f;
    ball.velocity = {1.0f, 2.0f, 3.0f};
    Actor other{};
    other.id = 27;
    ball.next = &other;
    play()->actor_info.list[ACTOR_PART_BG].head = &ball;
    ev.world_x = 900.0f;
    ev.world_z = 700.0f;
    EXPECT_EQ(run(ev), "[INPUT] frame 7: ball at 900,700: moved\n");
    EXPECT_EQ(ball.world.position.x, 900.0f);
    EXPECT_EQ(ball.world.position.z, 700.0f);
    // Both the speed and the velocity must be cleared, or the ball would roll away from the place
    // it was put.
    EXPECT_EQ(ball.speed, 0.0f);
    EXPECT_EQ(ball.velocity.z, 0.0f);
    EXPECT_EQ(other.world.position.x, 0.0f) << "a snowball stays where it is";
    EXPECT_EQ(common_data.ball_pos.x, 900.0f);
    // The list must not keep pointing at the local actors once the test has returned.
    play()->actor_info.list[ACTOR_PART_BG].head = nullptr;
    common_data.ball_pos = kept;
}

TEST_F(ScriptCommands, ASoundSweepPlaysEachIdForItsFramesThenEnds) {
    EXPECT_EQ(run(event(PC_SCRIPT_BGM, 0x2A)), "[INPUT] frame 7: music 2A\n");
    PCScriptEvent ev = event(PC_SCRIPT_SOUND, 1, 0x10, 3);
    // The count is the number of frames for each sound; the last argument of the event, 3, is the
    // number of sounds. Together they last 3 * 60 = 180 frames.
    ev.count = 60;
    EXPECT_EQ(run(ev), "[INPUT] frame 7: sound sweep kind 1 from 10, 3 of them\n");
    std::string log = sweep(1);
    EXPECT_EQ(log, "[INPUT] frame 0: sound 1 10\n");
    log = sweep(59);
    EXPECT_EQ(log, "") << "the first id lasts its 60 frames";
    // Frames 61 to 180: the second sound starts on the first of them and the third on the 61st,
    // and the end is logged only on frame 181.
    log = sweep(120);
    EXPECT_EQ(log, "[INPUT] frame 0: sound 1 11\n[INPUT] frame 0: sound 1 12\n");
    // The second sound line must begin right behind the first newline, with nothing but the prefix
    // before it.
    EXPECT_EQ(log.find("sound 1 12"), log.find('\n') + 1 + std::string("[INPUT] frame 0: ").size());
    EXPECT_EQ(sweep(1), "[INPUT] frame 0: sound sweep done\n") << "after 180 frames";
    EXPECT_EQ(sweep(100), "") << "the sweep is over";

    // Without frames per sound each lasts 120; outside the play scene the
    // sweep waits.
    ev = event(PC_SCRIPT_SOUND, 0, 0x40, 1);
    run(ev);
    play()->game.exec = nullptr;
    // The ten frames spent outside the scene must not count: the sound still gets its full 120
    // frames afterwards, and the end comes on the one after that.
    EXPECT_EQ(sweep(10), "");
    play()->game.exec = play_main;
    EXPECT_EQ(sweep(120), "[INPUT] frame 0: sound 0 40\n");
    EXPECT_EQ(sweep(1), "[INPUT] frame 0: sound sweep done\n");
    // A sweep of none ends at once.
    run(event(PC_SCRIPT_SOUND, 2, 5, 0));
    EXPECT_EQ(sweep(1), "[INPUT] frame 0: sound sweep done\n");
}

TEST_F(ScriptCommands, MultiplayerCommandsLogTheirTextAndPassTheArgument) {
    struct Case {
        const char* text;
        s32 host_result;
        const char* log;
    } cases[] = {
        {"MPHOST private", 0, "[INPUT] frame 9: MPHOST private\n[MP] cannot host a room\n"},
        {"MPHOST", 1, "[INPUT] frame 9: MPHOST\n[MP] hosting on port 47070, code K7Q2\n"},
        {"MPJOIN 10.0.0.2:47071", 0, "[INPUT] frame 9: MPJOIN 10.0.0.2:47071\n[MP] join 10.0.0.2:47071: -3\n"},
        {"MPJOIN %s%n", 0, "[INPUT] frame 9: MPJOIN %s%n\n[MP] join %s%n: -3\n"},
        {"MPKICK 2", 0, "[INPUT] frame 9: MPKICK 2\n"},
        {"MPCHAT hello there", 0, "[INPUT] frame 9: MPCHAT hello there\n"},
        {"MPLEAVE", 0, "[INPUT] frame 9: MPLEAVE\n"},
    };
    // The row with %s%n has to come back just as typed. A log call that took the text as its
    // format would look for arguments that nobody passed.
    for (const Case& c : cases) {
        g_mp.host_result = c.host_result;
        testing::internal::CaptureStdout();
        pc_script_mp_command(c.text, 9);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
    }
    EXPECT_EQ(g_mp.joined, "%s%n");
    EXPECT_EQ(g_mp.kicked, 2);
    EXPECT_EQ(g_mp.chat, "hello there");
    EXPECT_EQ(g_mp.left, 1);
    // The stub keeps only the latest options, and the last host row is the bare MPHOST. So these
    // are the defaults: a listed room for four, named after the town, without a password.
    EXPECT_EQ(g_mp.asked.is_public, 1) << "the last host asked for a listed room";
    EXPECT_EQ(g_mp.asked.max_players, 4);
    EXPECT_STREQ(g_mp.asked.room_name, "Ivra");
    EXPECT_STREQ(g_mp.asked.town_name, "Ivra");
    EXPECT_STREQ(g_mp.asked.password, "");
    // This capture only keeps the command's lines out of the test output; they were compared in
    // the table above.
    testing::internal::CaptureStdout();
    pc_script_mp_command("MPHOST private", 9);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_mp.asked.is_public, 0);
}

// A join's password after its target; a host's size and password; the
// broadcast address rooms are looked for at.
TEST_F(ScriptCommands, MultiplayerCommandsTakeTheirOptions) {
    struct Case {
        const char* text;
        const char* log;
        const char* joined;
        const char* password;
    } joins[] = {
        {"MPJOIN 10.0.0.2:47071 pine", "[INPUT] frame 9: MPJOIN 10.0.0.2:47071 pine\n[MP] join 10.0.0.2:47071: -3\n",
         "10.0.0.2:47071", "pine"},
        {"MPJOIN 10.0.0.2:47071 two words", "[INPUT] frame 9: MPJOIN 10.0.0.2:47071 two words\n"
                                            "[MP] join 10.0.0.2:47071: -3\n", "10.0.0.2:47071", "two words"},
        {"MPJOIN 10.0.0.2:47071", "[INPUT] frame 9: MPJOIN 10.0.0.2:47071\n[MP] join 10.0.0.2:47071: -3\n",
         "10.0.0.2:47071", ""},
    };
    // The target ends at the first space and the rest of the line is the password, spaces
    // included. The last row has none and must overwrite "two words" from the row before with an
    // empty text.
    for (const Case& c : joins) {
        testing::internal::CaptureStdout();
        pc_script_mp_command(c.text, 9);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
        EXPECT_EQ(g_mp.joined, c.joined);
        EXPECT_EQ(g_mp.password, c.password);
    }
    g_mp.host_result = 0;
    testing::internal::CaptureStdout();
    // A host's password, unlike that of a join, ends at the next space, so the word private after
    // it is still read as an option.
    pc_script_mp_command("MPHOST max=2 password=pine private", 9);
    pc_script_mp_command("MPLAN 300.1.1.1", 9);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[INPUT] frame 9: MPHOST max=2 password=pine private\n[MP] cannot host a room\n"
              "[INPUT] frame 9: MPLAN 300.1.1.1\n[MP] not an address: 300.1.1.1\n");
    EXPECT_EQ(g_mp.asked.max_players, 2);
    EXPECT_STREQ(g_mp.asked.password, "pine");
    EXPECT_EQ(g_mp.asked.is_public, 0);
    EXPECT_EQ(g_pc_net_hooks.broadcast_addrs, nullptr) << "no address, no list of its own";
    testing::internal::CaptureStdout();
    pc_script_mp_command("MPLAN 127.255.255.255", 9);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(g_pc_net_hooks.broadcast_addrs, nullptr);
    // The hook fills a list of at most the given length and returns how many addresses it wrote.
    // The first part of the address is in the top byte: 127 is 0x7F.
    u32 list[4] = {};
    EXPECT_EQ(g_pc_net_hooks.broadcast_addrs(list, 4), 1);
    EXPECT_EQ(list[0], 0x7FFFFFFFu);
    // The hook is a global that outlives the fixture, so it is cleared here for the tests that
    // follow.
    g_pc_net_hooks.broadcast_addrs = nullptr;
}

// The town is 2 by 2 blocks, which makes 32 by 32 units of 40, or 1280 across. The dump covers
// three units on each side of the asked place, 7 by 7 in all, starting at 20 - 3 * 40 = -100.
TEST_F(ScriptCommands, ItemDumpMarksUnitsOutsideTheTown) {
    terrain_test::FieldBuilder field(2, 2);
    field.item(0, 0, 0x2201).item(31, 31, 0x2202);
    PCScriptEvent ev = event(PC_SCRIPT_FGDUMP);
    ev.world_x = 20.0f;
    ev.world_z = 20.0f;
    testing::internal::CaptureStdout();
    pc_script_fg_dump(&ev, 3);
    std::string log = testing::internal::GetCapturedStdout();
    // The first row lies at z -100, above the town, so all seven of its units are marked.
    EXPECT_EQ(log.substr(0, log.find('\n') + 1),
              "[INPUT] fg z -100: DEAD DEAD DEAD DEAD DEAD DEAD DEAD   (x from -100)\n");
    EXPECT_NE(log.find("[INPUT] fg z   20: DEAD DEAD DEAD 2201 0000 0000 0000   (x from -100)\n"), std::string::npos)
        << log;
    // The centre of the last unit is 31 * 40 + 20 = 1260. The row starts at 1260 - 120 = 1140, so
    // three units and the item lie inside and the last three outside.
    ev.world_x = 1260.0f;
    ev.world_z = 1260.0f;
    testing::internal::CaptureStdout();
    pc_script_fg_dump(&ev, 3);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[INPUT] fg z 1260: 0000 0000 0000 2202 DEAD DEAD DEAD   (x from 1140)\n"), std::string::npos)
        << log;
    EXPECT_EQ(count(log, "\n"), 7u);
}

TEST_F(ScriptCommands, PositionLogTellsTheTownsRecords) {
    terrain_test::FieldBuilder field(7, 10);
    // The map board is found by its item, at block 2,3 and unit 5,6. Its centre is x 2 * 640 + 5 *
    // 40 + 20 = 1500 and z 3 * 640 + 6 * 40 + 20 = 2180.
    field.item(2 * 16 + 5, 3 * 16 + 6, 12);
    // The block kinds are a global table that the fixture does not save. The copy is written back
    // once the log has been taken.
    const std::vector<u32> kinds(mFI_town_block_kind, mFI_town_block_kind + mFI_TOWN_BLOCKS);
    // One block may carry several kinds, a bit for each: this one gives both the shop line and the
    // shrine line. No block has the museum's bit, so the log must not name one.
    mFI_town_block_kind[3 * mFI_TOWN_BLOCKS_X + 2] = 0x2 | 0x4;
    mFI_town_block_kind[1 * mFI_TOWN_BLOCKS_X + 4] = 0x10;
    play()->block_table.block_x = 2;
    play()->block_table.block_z = 3;
    Animal_info& a = Save_Get(animals)[3];
    a.id.npc_id = 0xE011;
    a.id.looks = 4;
    // The home line uses the stored unit as it is: x 2 * 640 + 7 * 40 + 20 = 1580 and z 5 * 640 +
    // 9 * 40 + 20 = 3580.
    a.home_block_x = 2;
    a.home_block_z = 5;
    a.home_ut_x = 7;
    a.home_ut_z = 9;
    a.in_house = 1;
    // The size is in the low three bits and the next size in the three above: 2 + 3 * 8 = 26.
    house().size_info = 2 | 3 << 3;
    house().order_flags = 5;
    house().wobblet_proceeds = 1500;
    // Bytes 8 and 9 are the item of slot 1, low byte first, so the log shows 1234 as the second of
    // the four items.
    house().wobblet_keep[8] = 0x34;
    house().wobblet_keep[9] = 0x12;
    priv_->loan = 19800;
    priv_->money = 250;
    testing::internal::CaptureStdout();
    pc_script_log_positions(5);
    const std::string log = testing::internal::GetCapturedStdout();
    // Each line is looked for by itself, so further lines in the log do no harm. The order matters
    // only where it is checked below.
    for (const char* line : {
             "[POS] frame 5 home E011 block 2,5 x 1580 z 3580 at home 1 schedule -1 looks 4\n",
             "[POS] frame 5 scene 0\n",
             "[POS] frame 5 time 2026-03-14 10:30:00 weekday 6\n",
             "[POS] frame 5 special event 0 day 0000 state 0 weekly 0\n",
             "[POS] frame 5 Wobblet 2 bells 1500 items 0000 1234 0000 0000\n",
             "[POS] frame 5 Wobblet 3 bells 0 items 0000 0000 0000 0000\n",
             "[POS] frame 5 house size 2 next 3 renew 1 basement 1 island 0 loan 19800 bells 250\n",
             "[POS] frame 5 shop block 2,3\n",
             "[POS] frame 5 shrine block 2,3\n",
             "[POS] frame 5 post block 4,1\n",
             "[POS] frame 5 map board at 1500,2180\n",
         }) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\nin\n" << log;
    }
    std::copy(kinds.begin(), kinds.end(), mFI_town_block_kind);
    // SetUp zeroed the save, so the other entries have no name id and must be passed over.
    EXPECT_EQ(count(log, " home E"), 1u) << "only present villagers";
    EXPECT_EQ(log.find("museum"), std::string::npos);
    EXPECT_EQ(log.find("first job"), std::string::npos) << "no job running";
    EXPECT_LT(log.find(" home "), log.find(" scene ")) << "the villagers come first";
}

TEST_F(ScriptCommands, PositionLogTellsWhereTheSpecialEventsVisitorIs) {
    terrain_test::FieldBuilder field(7, 10);
    testing::internal::CaptureStdout();
    pc_script_log_positions(5);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("special event place"), std::string::npos) << "no special event today";
    // run() opens a capture of its own, so it has to stand between the two captures of this test.
    run(event(PC_SCRIPT_SPEVENT, 75, 3 << 24 | 2 << 16 | 8 << 8 | 9));
    mEv_set_status(75, mEv_STATUS_PLACE);
    testing::internal::CaptureStdout();
    pc_script_log_positions(5);
    log = testing::internal::GetCapturedStdout();
    mEv_clear_common_place(75, 81);
    // The day 030E is 14 March, the date SetUp chose: 0x03 and 0x0E.
    EXPECT_NE(log.find("[POS] frame 5 special event 75 day 030E state 3 weekly 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[POS] frame 5 special event place block 3,2 unit 8,9 actor 5826\n"), std::string::npos)
        << log;
}

TEST_F(ScriptCommands, PositionLogTellsTheFirstJobWhileItRuns) {
    // All the errands are filled alike, so the test does not depend on which of them the log
    // reads.
    for (Quest_errand& e : priv_->errand) {
        // The kind sits above the two low bits that hold the type, hence the shift by 2.
        e.info.type_kind = 3 << 2 | mQst_TYPE_ERRAND;
        mQst_set_progress(&e.info, 5);
        e.target.npc_id = 0xE011;
        e.item = 0x2201;
        mQst_set_errand_chain(&e, 2);
    }
    // The first job line depends on this flag as well as on the errand; without it the log leaves
    // the line out.
    mEv_EventON(mEv_FLAG_FIRST_JOB + 1);
    testing::internal::CaptureStdout();
    pc_script_log_positions(5);
    const std::string log = testing::internal::GetCapturedStdout();
    mEv_EventOFF(mEv_FLAG_FIRST_JOB + 1);
    EXPECT_NE(log.find("[POS] frame 5 first job 2 progress 5 to E011 item 2201 friends 0 of 0 haddoch 0\n"),
              std::string::npos)
        << log;
    EXPECT_LT(log.find(" pockets "), log.find(" first job ")) << "after the pockets";
}

}  // namespace
