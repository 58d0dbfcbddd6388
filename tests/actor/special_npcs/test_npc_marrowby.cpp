// Marrowby the musician: the show's text roll frame by frame against an
// independent model (pages, weather changes, the closing caption), his song
// draws, the rows he waits in, a whole song request through the real engine
// and message window up to the show and the recording's hand-over, and his
// absence while a scolding is due.
#include "special_npc_scene.h"
#include "pi_test.h"
#include "scripted_rand.h"

#include "actor/insects/ac_weather.h"
#include "actor/special_npcs/ac_npc_marrowby.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "villagers/m_birthday.h"
#include "camera_events/m_event.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace special_npc_test;

namespace {

// The weather as its clip is asked.
struct Sky {
    // Grows by one (kind, level) pair for each change call, in call order, until reset() or a test
    // empties it. back() is therefore the latest change, and an empty list means that none came
    // since the last clearing.
    static inline std::vector<std::pair<s16, s16>> asked;
    static inline s32 stopped = 0, started = 0;
    static void change(Weather_actor*, s16 kind, s16 level) { asked.push_back({kind, level}); }
    // Answers with its own running count, so the first call after reset() returns 1 and no call
    // returns 0.
    static s32 stop() { return ++stopped; }
    static void start() { started++; }
    // The initialiser is positional: change, stop and start must stay in the Weather_clip slots
    // they fill here. The other entries are null, so a call through one of them has no function to
    // reach.
    static inline Weather_clip clip = {nullptr, change, nullptr, nullptr, nullptr, stop, start, nullptr};
    static void reset() {
        asked.clear();
        stopped = started = 0;
    }
};

// A stage whose music section and song draws the test sets.
struct Stage {
    static inline s32 section = 0;
    static inline std::vector<s32> draws;
    static inline size_t next = 0;
    static inline std::vector<s32> inits;
    static inline std::vector<s32> owned;
    static inline std::vector<s32> pages;
    static void think_init(Actor*, Game_play*, s32 n) { inits.push_back(n); }
    static void set_string(s32 page) { pages.push_back(page); }
    // Section 0 is the state in which the show rows treat the music as not yet sounding; the tests
    // write section directly between think calls.
    static s32 section_chk(s32 n) { return section == n; }
    static s32 section_get() { return section; }
    // Hands out the scripted draws in order. An exhausted list answers 0 without moving next on,
    // so next counts only the scripted draws really used.
    static s32 search() { return next < draws.size() ? draws[next++] : 0; }
    static void check(s32 song) { owned.push_back(song); }
    // Positional again: an entry added to Mikanbox_clip moves these functions to other slots, and
    // HearingStage's table below has to be changed with this one.
    static inline Mikanbox_clip clip = {set_string, nullptr, think_init, nullptr, section_chk, section_get, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, search, check};
    // With no argument the draw list is empty and search() answers song 0, which a test must not
    // mistake for a scripted draw.
    static void reset(std::vector<s32> d = {}) {
        section = 0;
        draws = std::move(d);
        next = 0;
        inits.clear();
        owned.clear();
        pages.clear();
    }
};

std::vector<Msg> musician_messages() {
    std::vector<Msg> m;
    // The signal stands in (4, 9); the answer goes to a cell of its own.
    auto question = [](int number, int signal) {
        // The order comes before the choice, so its signal is already set when the player picks.
        // The message ends in CONTINUE rather than END, so the talk stays open and the musician
        // can go on to the line the answer calls for.
        return Msg{number, {text("q"), order(4, 9, signal), code("CHOICE_ADD", {0, 0}), code("CHOICE_ADD", {0, 1}),
                            code("CHOICE", {6, 0}), code("CONTINUE")}};
    };
    m.push_back(question(7060, 1));
    m.push_back(question(7064, 2));
    m.push_back(question(7061, 1));
    m.push_back(question(7367, 0));
    // Plain lines that end at once. The tests tell them apart by number alone, so one shared text
    // is enough.
    for (int n : {7059, 7063, 7069, 7072, 7065, 7070, 7066, 7067, 7068, 7073, 7074, 7075, 7358, 7362, 7366,
                  7368, 7076})
        m.push_back({n, {text("song"), code("END")}});
    // After the show: the recording at timing code 2.
    m.push_back({7071, {text("take "), order(4, 1, 2), text("it"), code("END")}});
    return m;
}

class Musician : public SpecialNpcScene {
protected:
    // Runs its preparation before the base SetUp, so messages_ is complete and player 0 is the
    // current player, with empty pockets and no state flags, when the base starts. Tests that need
    // a player he has met set aNMB_MET_FLAG themselves.
    void SetUp() override {
        with_model_ = true;
        messages_ = musician_messages();
        // A virtual call that reaches the derived fixture's version, because the object is fully
        // built by the time SetUp runs; from a constructor it would stop at the empty one here.
        more_messages(messages_);
        common_data.player_no = 0;
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.reset_scold_flag = 0;
        Private_info& p = Save_Get(private_info)[0];
        std::memset(p.pockets, 0, sizeof(p.pockets));
        p.state_flags = 0;
        SpecialNpcScene::SetUp();
        // Both NPC ids share one actor profile; the id given to make_musician() decides whether
        // the concert musician or the birthday one is spawned.
        add_special(aNMB_PROFILE_ID, aNMB_NPC_ID, actor_profile_153);
        add_special(aNMB_PROFILE_ID, aNMB_BIRTHDAY_NPC_ID, actor_profile_153);
        Sky::reset();
        CLIP(CLIP_WEATHER) = &Sky::clip;
        Stage::reset();
    }
    // Messages a fixture adds after (and so in place of) the common ones.
    virtual void more_messages(std::vector<Msg>&) {}
    // Undoes the global state that outlives a fixture object.
    void TearDown() override {
        CLIP(CLIP_WEATHER) = nullptr;
        // Tests that install a stage also remove it on their last line, but a failing ASSERT
        // returns before that line. Clearing it here keeps one failed test from leaving its stage
        // to the next.
        CLIP(CLIP_MIKANBOX) = nullptr;
        common_data.reset_scold_flag = 0;
        SpecialNpcScene::TearDown();
    }
    // The cast relies on the Npc_actor being the first part of Npc_Marrowby. A failed spawn comes
    // back as null, which most tests assert against and the scolding test accepts.
    Npc_Marrowby* make_musician(u16 id = aNMB_NPC_ID) {
        Npc_actor* n = spawn(aNMB_PROFILE_ID, id);
        return n != nullptr ? reinterpret_cast<Npc_Marrowby*>(n) : nullptr;
    }
    // The concert event's save area: a 16-bit word of flags at the start, then, at their own
    // offsets, the caption's alpha and the typed title. It outlives the actor, so a musician
    // spawned later still reads what an earlier one stored.
    u8* area() { return mEv_get_save_area(aNMB_CONCERT_EVENT, aNMB_SAVE_AREA_ID); }
    u16 bits() {
        u16 v;
        // Copied rather than read through a u16 pointer, since the area is a byte buffer and such
        // a read could break alignment and aliasing rules. The word keeps the host's byte order.
        std::memcpy(&v, area(), 2);
        return v;
    }
    // Up to his first line, with the player standing in front of him.
    bool open_talk(Npc_Marrowby* m, u8 row, s32 msg) {
        // Each wait below has a frame limit and a timeout returns false, so the caller's
        // ASSERT_TRUE reports it instead of the test hanging.
        player_->world.position.z = 70.0f;
        player_->shape_info.rot.y = player_->world.angle.y = (s16)0x8000;  // facing him
        if (!until([&] { return m->think_step == row; }, 10)) return false;
        // Entering a new row sets talk_suppress, which skips one talk request; this extra frame
        // lets that pass before the A button is used.
        frame();
        if (!until([&] { return m->npc.talk_state != 0; }, 10, BUTTON_A)) return false;
        // The scene does not make the speaker ready by itself, so the helper does it once the talk
        // has begun and before it waits for the first message.
        mDemo_Set_SpeakerAble();
        return until([&] { return mMsg_Get_msg_num(w_) == msg; }, 120);
    }
    // Picks choice n counting from 0: n presses of down, one frame each, then A. It waits for
    // choice state 2 first, as presses sent before the window takes input would be lost, and
    // returns false if that state never comes.
    bool answer(s32 n) {
        if (!until([&] { return w_->choice.state == 2; }, 200)) return false;
        for (s32 i = 0; i < n; i++) frame(BUTTON_DDOWN);
        frame(BUTTON_A);
        return true;
    }
    // Walks the show's rows 6-8 one think frame at a time, as the text roll
    // runs, into lines in the oracle's format.
    std::vector<std::string> run_roll(Npc_Marrowby* m, s32 section4_from) {
        std::vector<std::string> lines;
        aNMB_setup_think_proc(&m->npc.actor, play(), 6);
        // The check comes before the call, so the frame that enters row 9 still gets its line and
        // is the last one. The 9000 limit only stops a roll that never ends.
        for (s32 f = 0; f < 9000 && m->think_step != 9; f++) {
            // Emptied for each frame, so a change shows up on the line of the frame that asked for
            // it and on no other.
            Sky::asked.clear();
            // The section has to be set before the think call, while show_frame still holds the
            // previous count; the + 1 looks at the frame about to be counted. With 7700 the music
            // reaches section 4 for the call made while show_frame is 7699.
            if (section4_from > 0) Stage::section = m->show_frame + 1 >= section4_from ? 4 : 0;
            aNMB_think_proc(&m->npc.actor, play(), 1);
            std::ostringstream s;
            // The roll's own changes (the end row's restoring of the day's
            // weather is not one of them).
            const bool roll = !Sky::asked.empty() && m->think_step != 9;
            // Only the first change of a frame is written; a frame without one gets -1 for both
            // kind and level.
            const s32 kind = roll ? Sky::asked[0].first : -1;
            const s32 level = roll ? Sky::asked[0].second : -1;
            // The byte-sized fields are cast to int because a stream would print them as
            // characters and the line would not match the oracle's text.
            s << f << " " << (int)m->think_step << " " << (int)m->text_page << " " << m->show_frame << " "
              << m->text_frame << " " << (int)area()[aNMB_AREA_ALPHA] << " " << kind << " " << level;
            lines.push_back(s.str());
        }
        return lines;
    }
};

// The offer to write a birthday message goes on to the letter at (9, 8) = 2.
class MusicianLetters : public Musician {
protected:
    // The second 7358 takes the place of the plain one. It ends in CONTINUE where the plain one
    // ends the talk, which leaves the talk open for the letter.
    void more_messages(std::vector<Msg>& m) override {
        m.push_back({7358, {text("write?"), order(9, 8, 2), code("CONTINUE")}});
    }
    // Players 0 and 1, player 1's birthday in two days, player 0's show given.
    void two_players() {
        // Noon on 10 May 2026. Player 1's birthday below is 12 May, two days ahead, while player
        // 0's, 1 May, is already past.
        common_data.time.now_time = {0, 0, 12, 10, 0, 5, 2026};
        for (s32 i = 0; i < 4; i++) {
            Private_info& pr = Save_Get(private_info)[i];
            if (i > 1) {
                // Cleared ids mark slots 2 and 3 as having no resident, so player 1 is the only
                // possible receiver.
                mPr_ClearPersonalID(&pr.personal_id);
                continue;
            }
            // Names are fixed six-byte fields padded with spaces and have no terminator. The digit
            // goes over index 4, giving "play0 " and "play1 ".
            std::memcpy(pr.personal_id.player_name, "play  ", 6);
            pr.personal_id.player_name[4] = (u8)('0' + i);
            std::memcpy(pr.personal_id.land_name, "town  ", 6);
            pr.personal_id.land_id = 0x3000;
            pr.personal_id.player_id = (u16)(0xF000 + i);
            pr.birthday = {0, 5, (u8)(i == 1 ? 12 : 1)};
            // Bit 0x8000 says that the birthday show has been given, so the talk goes to the
            // letter offer. Zero for player 1 leaves the message slots free, which makes the offer
            // a first one (7358) and not a rewrite (7362).
            pr.birthday_msg_flags = i == 0 ? 0x8000 : 0;
            pr.state_flags = aNMB_MET_FLAG;
        }
    }
};

}  // namespace

TEST(MusicianTables, CaptionFadesInAndOutOverEightyFrames) {
    // The values fit 255 * n / 80 rounded down, with n counted from 7280 going in and down to 7560
    // going out. Frame 7281 gives 255 / 80 = 3, frame 7320 gives 127, and frame 7481, with 79
    // frames left, gives 251. From 7360 to 7480 the caption is fully opaque.
    struct Case {
        s32 frame;
        u8 alpha;
    } cases[] = {{0, 0},      {7279, 0},   {7280, 0},   {7281, 3},   {7320, 127}, {7359, 251},
                 {7360, 255}, {7480, 255}, {7481, 251}, {7559, 3},   {7560, 0},   {8000, 0}};
    for (const Case& c : cases) EXPECT_EQ(aNMB_caption_alpha(c.frame), c.alpha) << c.frame;
}

TEST(MusicianTables, WeatherChangesAtEightFramesOnly) {
    // Starts at -1, which neither change below uses, so a call that returned 1 without filling
    // kind and level would be noticed.
    s16 kind = -1, level = -1;
    // The frames on both sides of 1310 must give 0: the match is on the exact frame, not on a
    // range.
    EXPECT_EQ(aNMB_roll_weather_at(1309, &kind, &level), 0);
    EXPECT_EQ(aNMB_roll_weather_at(1311, &kind, &level), 0);
    ASSERT_EQ(aNMB_roll_weather_at(1310, &kind, &level), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(level, 3);
    ASSERT_EQ(aNMB_roll_weather_at(6350, &kind, &level), 1);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(level, 0);
}

TEST(MusicianTables, ChosenSongsAvoidTheLastUpToThreeRedraws) {
    // used counts the draws taken: one, plus at most three redraws. In {5, 5, 5, 5, 30} with last
    // song 5 the fourth draw is kept although it repeats, and 30 is never reached.
    struct Case {
        const char* what;
        std::vector<s32> draws;
        u8 last;
        u8 song;
        size_t used;
    } cases[] = {
        {"a new song at once", {7}, 5, 7, 1},
        {"the last twice, then another", {5, 5, 9}, 5, 9, 3},
        {"three redraws, the last one new", {5, 5, 5, 12}, 5, 12, 4},
        {"four times the last: it stays", {5, 5, 5, 5, 30}, 5, 5, 4},
        {"no last song", {5}, 255, 5, 1},
    };
    // A plain TEST has no fixture to clean up after it, so the stage is removed by hand below. The
    // checks in between are EXPECTs, which do not return early, so that line is reached.
    CLIP(CLIP_MIKANBOX) = &Stage::clip;
    for (const Case& c : cases) {
        Stage::reset(c.draws);
        EXPECT_EQ(aNMB_draw_song(c.last), c.song) << c.what;
        EXPECT_EQ(Stage::next, c.used) << c.what;
    }
    CLIP(CLIP_MIKANBOX) = nullptr;
    // Without a stage the draw is his own, 0-54 from the game's generator.
    {
        // The generator's value is scaled by 55 and cut to a whole number: 0.0 gives 0, and 0.999
        // gives 54.9, so 54. Each script lives only to the end of its block.
        scripted_rand::Script s({0.0f, 0.999f});
        EXPECT_EQ(aNMB_draw_song(255), 0);
        EXPECT_EQ(aNMB_draw_song(255), 54);
    }
    {
        // 0.1 * 55 is 5.5, so song 5 three times, and 0.5 * 55 is 27.5, so 27: the first draw and
        // three redraws make four.
        scripted_rand::Script s({0.1f, 0.1f, 0.1f, 0.5f});
        EXPECT_EQ(aNMB_draw_song(5), 27) << "5 three times, then 27";
        EXPECT_EQ(s.draws(), 4);
    }
}

TEST_F(Musician, TextRollFollowsTheModelFrameByFrame) {
    // First without a stage, where the roll has only its own counts, then with a stage whose music
    // reaches section 4 at show frame 7700. The oracle is given the same number only in the second
    // case.
    for (s32 section4 : {0, 7700}) {
        SCOPED_TRACE(section4);
        if (section4) CLIP(CLIP_MIKANBOX) = &Stage::clip;
        Npc_Marrowby* m = make_musician();
        ASSERT_NE(m, nullptr);
        const std::vector<std::string> got = run_roll(m, section4);
        pi_test::ScratchDir dir;
        const std::string out = dir.file("show.txt");
        std::vector<std::string> args = {out};
        if (section4) args.push_back(std::to_string(section4));
        // The tool writes the expected lines to a scratch file, one per think frame, in the format
        // run_roll() builds.
        ASSERT_EQ(pi_test::run_tool("marrowby_show_oracle.py", args), 0);
        std::ifstream in(out);
        std::string line;
        size_t i = 0;
        for (; std::getline(in, line); i++) {
            // Checked before got[i] is read, so a roll shorter than the model fails here instead
            // of reading past the end of the vector.
            ASSERT_LT(i, got.size()) << "the show ended early at " << line;
            ASSERT_EQ(got[i], line);
        }
        // The loop stops at the model's last line; comparing the counts also catches a roll that
        // ran on longer than the model.
        EXPECT_EQ(i, got.size());
        EXPECT_EQ(m->think_step, 9);
        EXPECT_EQ(aNMB_show_flags & aNMB_SHOW_OVER, aNMB_SHOW_OVER);
        EXPECT_EQ(aNMB_show_flags & aNMB_SHOW_PAGE, 0);
        // The actor is removed and a frame is run, so the second pass starts with a newly spawned
        // musician rather than one already in row 9.
        Actor_info_delete(info(), &m->npc.actor, play());
        frame();
        CLIP(CLIP_MIKANBOX) = nullptr;
    }
}

TEST_F(Musician, WithoutAStageEveryShowRowEndsOnItsOwnCount) {
    Npc_Marrowby* m = make_musician();
    ASSERT_NE(m, nullptr);
    aNMB_setup_think_proc(&m->npc.actor, play(), 4);
    EXPECT_EQ(m->roll_timer, aNMB_ROLL_WAIT);
    s32 frames = 0;
    // Think calls are made directly, so one pass is one frame of the row; the upper limit keeps a
    // row that never ends from hanging the test.
    while (m->think_step == 4 && frames < 1000) {
        aNMB_think_proc(&m->npc.actor, play(), 1);
        frames++;
    }
    // One more than the timer's 180: the row is left on the call after the timer has run out.
    EXPECT_EQ(frames, aNMB_ROLL_WAIT + 1) << "180 dark frames";
    ASSERT_EQ(m->think_step, 5);
    frames = 0;
    while (m->think_step == 5 && frames < 2000) {
        aNMB_think_proc(&m->npc.actor, play(), 1);
        frames++;
    }
    // The stage's count runs from the lights going down: 181 dark frames,
    // then the music's start until the count passes 799.
    EXPECT_EQ(frames, 800 - (aNMB_ROLL_WAIT + 1));
    EXPECT_EQ(m->think_step, 6);
    // The end row brings the light back and goes to the after-show row.
    m->step_after_show = 15;
    aNMB_setup_think_proc(&m->npc.actor, play(), 9);
    frames = 0;
    while (m->think_step == 9 && frames < 1000) {
        aNMB_think_proc(&m->npc.actor, play(), 1);
        frames++;
    }
    EXPECT_EQ(m->think_step, 15);
    EXPECT_EQ(m->npc.condition_flags, 0u);
    EXPECT_FALSE(Sky::asked.empty()) << "the day's weather comes back";
    EXPECT_EQ(Sky::started, 1);
}

TEST_F(Musician, WaitsInTheRowThePlayerAndHisHistoryGive) {
    Npc_Marrowby* m = make_musician();
    ASSERT_NE(m, nullptr);
    frame();
    frame();
    struct Case {
        const char* what;
        f32 player_z;
        u32 flags;
        bool asked;
        u8 row;
    } cases[] = {
        {"behind him", -60.0f, aNMB_MET_FLAG, false, 0},
        {"in front, never met", 90.0f, 0, false, 3},
        {"in front, met", 90.0f, aNMB_MET_FLAG, false, 1},
        {"in front, asked tonight", 90.0f, aNMB_MET_FLAG, true, 2},
    };
    // The cases share one musician and run in order, each moving him from the row the last one
    // left; three frames are enough for him to see the new position, flags and save bits.
    for (const Case& c : cases) {
        player_->world.position.z = c.player_z;
        Save_Get(private_info)[0].state_flags = c.flags;
        std::memset(area(), 0, 2);
        if (c.asked) area()[0] = aNMB_BIT_ASKED;
        for (s32 i = 0; i < 3; i++) frame();
        EXPECT_EQ(m->think_step, c.row) << c.what;
    }
    // A row change skips the next talk request once; the same row does not.
    m->talk_suppress = 0;
    // The last case above leaves him in row 2, so this set-up is for the row he is already in. The
    // checks depend on that order of cases.
    aNMB_setup_think_proc(&m->npc.actor, play(), 2);
    EXPECT_EQ(m->talk_suppress, 0) << "same row";
    aNMB_setup_think_proc(&m->npc.actor, play(), 1);
    EXPECT_EQ(m->talk_suppress, 1);
    // The talk rows open only within 4,000 of his facing, both sides.
    Save_Get(private_info)[0].state_flags = aNMB_MET_FLAG;
    std::memset(area(), 0, 2);
    struct Edge {
        s16 angle;
        u8 row;
    } edges[] = {{4000, 1}, {4001, 0}, {-4000, 1}, {-4001, 0}, {0, 1}};
    for (const Edge& e : edges) {
        // Starts from the row that is not expected, so each result has to come from a real
        // decision and not from the row he already had.
        aNMB_setup_think_proc(&m->npc.actor, play(), e.row == 0 ? 1 : 0);
        // Written after the set-up and followed by a direct think call, so the row is decided on
        // this angle. A full turn is 65536, which makes 4000 about 22 degrees; 4000 itself still
        // opens the talk and 4001 does not.
        m->npc.actor.player_angle_y = e.angle;
        aNMB_think_proc(&m->npc.actor, play(), 1);
        EXPECT_EQ(m->think_step, e.row) << e.angle;
    }
}

TEST_F(Musician, ASongRequestIsAskedOncePerNight) {
    Npc_Marrowby* m = make_musician();
    ASSERT_NE(m, nullptr);
    std::memset(area(), 0, 2);
    Save_Get(private_info)[0].state_flags = aNMB_MET_FLAG;
    player_->world.position.z = 70.0f;
    player_->shape_info.rot.y = player_->world.angle.y = (s16)0x8000;  // facing him
    ASSERT_TRUE(until([&] { return m->think_step == 1; }, 10));
    frame();
    ASSERT_TRUE(until([&] { return m->npc.talk_state != 0; }, 10, BUTTON_A));
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) == 7060; }, 120));
    ASSERT_TRUE(answer(0));
    ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == 7064; }, 120));
    // The bit is already set when the second question appears, so the request counts as asked
    // before a song has been chosen.
    EXPECT_NE(bits() & aNMB_BIT_ASKED, 0) << "asked tonight";
    EXPECT_EQ(m->talk_proc_no, 2) << "his song or the player's title next";
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return m->think_step == 4; }, 20)) << "his song's show";
    EXPECT_NE(bits() & aNMB_BIT_RECEIVED, 0);
    Actor_info_delete(info(), &m->npc.actor, play());
    frame();
    // The show was cut short by deleting the actor, so the state it set, a title demo value, a
    // menu lock and the player's main index, is put back by hand. Otherwise the next talk would
    // start with the player still stopped.
    mEv_SetTitleDemo(0);
    play()->submenu.shutter_lock_label = 0;
    mPlib_fake_main_index = 0;
    // Asking again tonight, with the recording received: no second show.
    const u16 pocket = Save_Get(private_info)[0].pockets[0];
    m = make_musician();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(open_talk(m, 2, 7061));
    ASSERT_TRUE(answer(0));
    ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == 7063; }, 120));
    EXPECT_EQ(m->talk_proc_no, 0);
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return m->think_step == 2; }, 20)) << "the asked row";
    EXPECT_EQ(Save_Get(private_info)[0].pockets[0], pocket);
    EXPECT_EQ(Save_Get(private_info)[0].pockets[1], 0) << "no second recording";
}

TEST_F(Musician, TheAfterShowCallHandsTheRecordingAtCodeTwo) {
    Npc_Marrowby* m = make_musician();
    ASSERT_NE(m, nullptr);
    frame();
    frame();
    m->song = 11;
    m->step_after_show = 14;
    aNMB_setup_think_proc(&m->npc.actor, play(), 9);
    // The end row first brings the light back, so reaching the after-show row takes many frames.
    ASSERT_TRUE(until([&] { return m->think_step == 14; }, 400));
    // The after-show talk is started by the musician, not by the player: the fake player reports
    // him as the forced speaker, so the wait below needs no button.
    mPlib_fake_force_speak_actor = &m->npc.actor;
    ASSERT_TRUE(until([&] { return m->npc.talk_state != 0; }, 60));
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) == 7071; }, 200));
    ASSERT_TRUE(until([&] { return m->npc.handover_item_no != 0; }, 200, BUTTON_A));
    // Recordings are numbered from aNMB_MUSIC_ITEM by song, so song 11 is the base item + 11.
    EXPECT_EQ(m->npc.handover_item_no, aNMB_MUSIC_ITEM + 11) << "row 5 carries the recording";
    ASSERT_TRUE(talk_through());
    // Rows 0 to 3 are the waiting rows; which of them he takes depends on the player's place and
    // history, so any of them will do.
    ASSERT_TRUE(until([&] { return m->think_step <= 3; }, 20));
}

TEST_F(Musician, NotThereWhileAScoldingIsDue) {
    struct Case {
        u16 id;
        s32 event;
    } cases[] = {{aNMB_NPC_ID, aNMB_CONCERT_EVENT}, {aNMB_BIRTHDAY_NPC_ID, aNMB_BIRTHDAY_EVENT}};
    mEv_runtime& ev = common_data.event;
    for (const Case& c : cases) {
        common_data.reset_scold_flag = 1;
        // Both events are put in today's list in each pass, so the last check can tell that the
        // absent musician marked only his own event as gone.
        ev.today[0] = {aNMB_CONCERT_EVENT, 1, 0, -1};
        ev.today[1] = {aNMB_BIRTHDAY_EVENT, 1, 0, -1};
        ev.today_count = 2;
        Npc_Marrowby* m = make_musician(c.id);
        frame();
        EXPECT_TRUE(m == nullptr || !alive(&m->npc.actor)) << c.id;
        EXPECT_EQ(mEv_check_status(c.event, mEv_STATUS_GONE), 1) << c.id;
        const s32 other = c.event == aNMB_CONCERT_EVENT ? aNMB_BIRTHDAY_EVENT : aNMB_CONCERT_EVENT;
        EXPECT_EQ(mEv_check_status(other, mEv_STATUS_GONE), 0) << "only his own event hears it";
    }
    // The event list is global, so it is emptied for the tests that follow.
    ev.today_count = 0;
}

TEST_F(Musician, EachRowTellsTheStageItsSetUp) {
    CLIP(CLIP_MIKANBOX) = &Stage::clip;
    Npc_Marrowby* m = make_musician();
    ASSERT_NE(m, nullptr);
    struct Case {
        u8 row;
        s32 init;
        s32 page;  // the text page loaded, -1 none
    } cases[] = {
        {4, 1, -1}, {5, 2, -1},  {6, 3, 0},   {7, 4, 3},   {8, 0, -1},  {9, 5, -1},  {10, 1, -1}, {11, 7, -1},
        {12, 0, -1}, {13, 5, -1}, {14, 6, -1}, {15, 6, -1}, {16, 6, -1}, {17, 6, -1}, {18, 6, -1}, {0, 0, -1},
    };
    // No row follows itself in the table, since setting up the current row again would leave
    // talk_suppress at 0 and fail the last check of the loop.
    for (const Case& c : cases) {
        Stage::reset();
        // A page other than 0 tells two rows apart: row 6 starts over and loads page 0, while row
        // 7 loads the page it finds here, 3.
        m->text_page = 3;
        m->talk_suppress = 0;
        aNMB_setup_think_proc(&m->npc.actor, play(), c.row);
        EXPECT_EQ(m->think_step, c.row);
        EXPECT_EQ(Stage::inits, std::vector<s32>{c.init}) << (int)c.row;
        EXPECT_EQ(Stage::pages, c.page < 0 ? std::vector<s32>{} : std::vector<s32>{c.page}) << (int)c.row;
        EXPECT_EQ(m->talk_suppress, 1) << "a new row skips one talk request";
    }
    // The lights going down set the show's start.
    m->npc.condition_flags = 0;
    common_data.staffroll_light_radius = 0;
    // Two bits are set beforehand so that the check shows the over bit going and the birthday
    // round's bit surviving.
    aNMB_show_flags = aNMB_SHOW_OVER | aNMB_SHOW_BD_ROUND;
    aNMB_setup_think_proc(&m->npc.actor, play(), 4);
    EXPECT_EQ(m->roll_timer, aNMB_ROLL_WAIT);
    EXPECT_EQ(m->held_frame, 255);
    EXPECT_EQ(common_data.staffroll_light_radius, 120);
    EXPECT_EQ(m->npc.condition_flags, 0x100u);
    EXPECT_EQ(aNMB_show_flags, aNMB_SHOW_BD_ROUND) << "only the over bit is cleared";
    EXPECT_EQ(Sky::asked.back(), (std::pair<s16, s16>{0, 0})) << "no weather during the show";
    play()->camera.talk.kind = 0;
    aNMB_setup_think_proc(&m->npc.actor, play(), 5);
    // Row 5 adds 0x400 to the 0x100 that row 4 set, so the two set-ups have to run in this order.
    EXPECT_EQ(m->npc.condition_flags, 0x500u);
    EXPECT_EQ(play()->camera.talk.item, 5) << "the staff-roll camera";
    EXPECT_EQ(play()->camera.talk.kind, 11);
    EXPECT_EQ(play()->camera.talk.param, 0);
    CLIP(CLIP_MIKANBOX) = nullptr;
}

TEST_F(Musician, WithAStageTheTextWaitsForTheMusicsSecondSection) {
    CLIP(CLIP_MIKANBOX) = &Stage::clip;
    Npc_Marrowby* m = make_musician();
    ASSERT_NE(m, nullptr);
    struct Case {
        const char* what;
        s32 section;
        s16 stage_frame;
        s32 frames;
        u8 row;
    } cases[] = {
        {"no music yet: nothing counts", 0, 900, 3, 5},
        {"music sounding, section 1", 1, 0, 10, 5},
        {"the count passes 799", 1, 799, 1, 6},
        {"the count reaches 799", 1, 798, 1, 5},
        {"section 2", 2, 0, 1, 6},
    };
    for (const Case& c : cases) {
        Stage::reset();
        aNMB_setup_think_proc(&m->npc.actor, play(), 5);
        Stage::section = c.section;
        // Set after the row's set-up, so the case's value is the one the think calls start from.
        m->stage_frame = c.stage_frame;
        for (s32 i = 0; i < c.frames; i++) aNMB_think_proc(&m->npc.actor, play(), 1);
        EXPECT_EQ(m->think_step, c.row) << c.what;
        if (c.section == 0) {
            EXPECT_EQ(m->stage_frame, c.stage_frame) << c.what;
        }
        if (c.row == 6) {
            EXPECT_NE(aNMB_show_flags & aNMB_SHOW_PAGE, 0) << c.what;
            EXPECT_EQ(m->text_page, 0);
            EXPECT_EQ(m->show_frame, 0);
        }
    }
    CLIP(CLIP_MIKANBOX) = nullptr;
}

// A stage learns the music's section only in its sound step, as the real
// one does: the musician must run that step before he waits on the music.
struct HearingStage {
    // sequencer is what the music is really doing; heard is what the stage answers. Only sound()
    // copies one to the other, so a musician who skips that step sees section 0 and waits for
    // ever.
    static inline s32 sequencer = 0;
    static inline s32 heard = 0;
    static void sound(Actor*, Game_play*, s32) { heard = sequencer; }
    static s32 section_chk(s32 n) { return heard == n; }
    static s32 section_get() { return heard; }
    // The count belongs to the musician, so the stage reaches it through the actor pointer it is
    // handed.
    static void roll(Actor* a, Game_play*) { reinterpret_cast<Npc_Marrowby*>(a)->stage_frame++; }
    static inline Mikanbox_clip clip = {nullptr, nullptr, nullptr, sound,   section_chk, section_get, nullptr,
                                        roll,    nullptr, nullptr, nullptr, nullptr,     nullptr};
};

TEST_F(Musician, TheMusicIsHeardBeforeItIsWaitedFor) {
    CLIP(CLIP_MIKANBOX) = &HearingStage::clip;
    Npc_Marrowby* m = make_musician();
    ASSERT_NE(m, nullptr);
    struct Case {
        const char* what;
        s32 sequencer;
        u8 row;  // the song show's second row, then the birthday's
        u8 next;
    } cases[] = {
        {"the sequencer's end answer (4): the song show counts on", 4, 5, 6},
        {"section 2: the pages start at once", 2, 5, 6},
        {"the sequencer's end answer: the birthday round starts", 4, 11, 12},
    };
    for (const Case& c : cases) {
        HearingStage::sequencer = c.sequencer;
        // Forgets the last case's section, so a case can pass only if the sound step runs again.
        HearingStage::heard = 0;
        aNMB_setup_think_proc(&m->npc.actor, play(), c.row);
        m->stage_frame = 0;
        // 801 calls are enough for a count starting at 0 to pass 799; the loop ends as soon as the
        // row changes.
        for (s32 i = 0; i < 801 && m->think_step == c.row; i++) aNMB_think_proc(&m->npc.actor, play(), 1);
        EXPECT_EQ(m->think_step, c.next) << c.what;
    }
    HearingStage::sequencer = 0;
    HearingStage::heard = 0;
    aNMB_setup_think_proc(&m->npc.actor, play(), 5);
    for (s32 i = 0; i < 900; i++) aNMB_think_proc(&m->npc.actor, play(), 1);
    EXPECT_EQ(m->think_step, 5) << "no music yet: the show waits";
    CLIP(CLIP_MIKANBOX) = nullptr;
}

TEST_F(Musician, TheSongRequestAfterTheQuestionOfHowToChoose) {
    CLIP(CLIP_MIKANBOX) = &Stage::clip;
    const u16 none = 10892;
    // Items are 0x2A00 + song, so 0x2A3C is song 60. Songs from 58 each have a bit in unlocked,
    // starting at bit 0: song 60 needs bit 2, so 4 unlocks it and 3 does not, and song 69 needs
    // bit 11, just above 0x7FF. Songs 0-54, 55-57 and 58 up get different lines. after_show is 14
    // when the recording is given, 15 with full pockets, 16 for an unknown title and 18 for a
    // locked song.
    struct Case {
        const char* what;
        s32 how;       // 0 he chooses, 1 the player types a title
        u16 typed;     // the item the typed title names
        u16 unlocked;  // songs from 58 that are unlocked
        bool full;     // pockets full
        s32 msg;
        s32 song;      // -1: one of the show songs 70-72
        u8 after_show;
    } cases[] = {
        {"he chooses", 0, 0, 0, false, 7069, 7, 14},
        {"he chooses, pockets full", 0, 0, 0, true, 7069, 7, 15},
        {"no song has the title", 1, none, 0, false, 7065, -1, 16},
        {"song 0", 1, 0x2A00, 0, false, 7068, 0, 14},
        {"song 54", 1, 0x2A36, 0, false, 7068, 54, 14},
        {"song 55", 1, 0x2A37, 0, false, 7067, 55, 14},
        {"song 57", 1, 0x2A39, 0, false, 7067, 57, 14},
        {"song 58 unlocked", 1, 0x2A3A, 1, false, 7073, 58, 14},
        {"song 60 unlocked", 1, 0x2A3C, 4, false, 7073, 60, 14},
        {"song 60 locked", 1, 0x2A3C, 3, false, 7074, -1, 18},
        {"song 69 locked", 1, 0x2A45, 0x7FF, false, 7074, -1, 18},
        {"song 58 typed, pockets full", 1, 0x2A3A, 1, true, 7073, 58, 15},
    };
    Private_info& p = Save_Get(private_info)[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One draw, 7, for the cases where he chooses; titles typed by the player must not end up
        // as song 7.
        Stage::reset({7});
        aNMB_unlocked_songs = c.unlocked;
        // A filler item in each pocket leaves no room for a recording. It must also still be there
        // afterwards, which the pocket check below confirms.
        for (u16& pocket : p.pockets) pocket = c.full ? 0x2100 : 0;
        p.state_flags = aNMB_MET_FLAG;
        Npc_Marrowby* m = make_musician();
        ASSERT_NE(m, nullptr);
        // The save area outlives the musician of the last case, so its asked and received bits are
        // cleared for a new night.
        std::memset(area(), 0, 2);
        ASSERT_TRUE(open_talk(m, 1, 7060));
        ASSERT_TRUE(answer(0));
        ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == 7064; }, 120));
        ASSERT_TRUE(answer(c.how));
        if (c.how == 1) {
            ASSERT_TRUE(until([&] { return play()->submenu.menu_kind != 0; }, 200)) << "the line edit opens";
            EXPECT_EQ(play()->submenu.menu_kind, 4);
            EXPECT_EQ(play()->submenu.param_data, area() + aNMB_AREA_TITLE) << "typed into the event's buffer";
            // The literal is split because c and d are hex digits and would otherwise be read as
            // part of the \x7F escape. That control byte has to come out as a space, giving "Ab
            // cd".
            std::memcpy(area() + aNMB_AREA_TITLE, "Ab\x7F" "cd     ", aNMB_TITLE_LEN);
            // The test plays the menu's part: the title is in the buffer first, then the menu is
            // marked closed and the item found for the title is left as its result.
            play()->submenu.menu_kind = 0;
            play()->submenu.open_flag = 0;
            play()->submenu.result_item = c.typed;
        }
        ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == c.msg; }, 200));
        if (c.how == 1) {
            EXPECT_EQ(std::memcmp(w_->item_str[0].str, "Ab cd", 5), 0) << "the typed title, control bytes blanked";
        }
        if (c.song >= 0) {
            EXPECT_EQ(m->song, c.song);
        } else {
            // A title that gives no playable song still gets a show, with one of the three show
            // songs, so only the range can be checked.
            EXPECT_GE(m->song, 70);
            EXPECT_LE(m->song, 72);
        }
        EXPECT_EQ(m->step_after_show, c.after_show);
        const bool given = c.after_show == 14;
        // Three outcomes: the recording in the first pocket, the filler item untouched when the
        // pockets were full, or an empty pocket when there was nothing to give.
        EXPECT_EQ(p.pockets[0], given ? aNMB_MUSIC_ITEM + c.song : c.full ? 0x2100 : 0);
        EXPECT_EQ((bits() & aNMB_BIT_RECEIVED) != 0, given);
        // The stage is told of a song once, and only when the recording was really handed over.
        EXPECT_EQ(Stage::owned, given ? std::vector<s32>{c.song} : std::vector<s32>{});
        EXPECT_EQ(m->talk_proc_no, 3) << "the player is stopped for the show";
        EXPECT_EQ(mEv_CheckTitleDemo(), -9);
        EXPECT_EQ(play()->submenu.shutter_lock_label, 0x5D) << "no menus during the show";
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return m->think_step == 4; }, 20)) << "the show begins";
        Actor_info_delete(info(), &m->npc.actor, play());
        frame();
        mEv_SetTitleDemo(0);
        play()->submenu.shutter_lock_label = 0;
    }
    aNMB_unlocked_songs = 0;
    CLIP(CLIP_MIKANBOX) = nullptr;
}

TEST_F(Musician, TheAfterShowLineReleasesTheMenusAndGivesOnlyARecording) {
    struct Case {
        u8 row;
        s32 msg;
        bool gives;
    } cases[] = {{14, 7071, true}, {15, 7070, false}, {16, 7066, false}, {17, 7368, false}, {18, 7075, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        Npc_Marrowby* m = make_musician();
        ASSERT_NE(m, nullptr);
        frame();
        // These lines set up by hand what a finished show leaves behind, since the after-show row
        // is entered directly here.
        m->song = 11;
        // A marker value: it has to be gone during the after-show line and back once he is waiting
        // again.
        m->npc.voice_melody = 77;
        play()->submenu.shutter_lock_label = 0x5D;
        mEv_SetTitleDemo(-9);
        aNMB_setup_think_proc(&m->npc.actor, play(), c.row);
        mPlib_fake_force_speak_actor = &m->npc.actor;
        ASSERT_TRUE(until([&] { return m->npc.talk_state != 0; }, 60));
        mDemo_Set_SpeakerAble();
        ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) == c.msg; }, 200));
        // Only the line with the recording needs a further talk procedure to watch for the
        // hand-over order; the others have nothing left to do.
        EXPECT_EQ(m->talk_proc_no, c.gives ? 6 : 0);
        EXPECT_EQ(play()->submenu.shutter_lock_label, 0);
        EXPECT_EQ(mEv_CheckTitleDemo(), 0) << "the show state ends with the after-show talk";
        EXPECT_EQ(m->npc.voice_melody, 0) << "no voice melody for this line";
        ASSERT_TRUE(talk_through());
        EXPECT_EQ(m->npc.handover_item_no, c.gives ? aNMB_MUSIC_ITEM + 11 : 0);
        ASSERT_TRUE(until([&] { return m->think_step <= 3; }, 20));
        EXPECT_EQ(m->npc.voice_melody, 77) << "his voice back";
        Actor_info_delete(info(), &m->npc.actor, play());
        frame();
        mPlib_fake_force_speak_actor = nullptr;
    }
}

TEST_F(Musician, TheBirthdayMusicianShowsOnceThenOffersEachReceiverInTurn) {
    common_data.time.now_time = {0, 0, 12, 10, 0, 5, 2026};
    struct Player {
        // With today at 10 May, player 0 has his birthday, players 1 and 2 have theirs two and
        // five days ahead, and slot 3 is empty. The round should therefore go 1, 2, 1, passing
        // over the current player and the empty slot.
        u8 month, day;  // 0: not a resident
    } players[4] = {{5, 10}, {5, 12}, {5, 15}, {0, 0}};
    for (s32 i = 0; i < 4; i++) {
        Private_info& pr = Save_Get(private_info)[i];
        if (players[i].month == 0) {
            mPr_ClearPersonalID(&pr.personal_id);
            continue;
        }
        std::memcpy(pr.personal_id.player_name, "play  ", 6);
        pr.personal_id.player_name[4] = (u8)('0' + i);
        std::memcpy(pr.personal_id.land_name, "town  ", 6);
        pr.personal_id.land_id = 0x3000;
        pr.personal_id.player_id = (u16)(0xF000 + i);
        pr.birthday.month = players[i].month;
        pr.birthday.day = players[i].day;
        pr.birthday_msg_flags = 0;
    }
    Save_Get(private_info)[1].personal_id.player_name[1] = 0x80;  // a tag byte in a stored name
    Npc_Marrowby* m = make_musician(aNMB_BIRTHDAY_NPC_ID);
    ASSERT_NE(m, nullptr);
    Private_info& me = Save_Get(private_info)[0];
    // The birthday player's first talk: the show.
    ASSERT_TRUE(open_talk(m, 1, 7366));
    EXPECT_NE(me.birthday_msg_flags & 0x8000, 0);
    EXPECT_EQ(m->step_after_show, 17);
    EXPECT_EQ(m->song, 70);
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return m->think_step == 10; }, 20)) << "the birthday show";
    // Leaves the birthday show at once for the waiting row, since only the talks matter here. The
    // lines after it release what the show would have released at its end.
    aNMB_setup_think_proc(&m->npc.actor, play(), 1);
    mEv_SetTitleDemo(0);
    play()->submenu.shutter_lock_label = 0;
    mPlib_fake_main_index = 0;  // the show is over: the player walks again
    // Then each receiver in turn, round and round.
    // An offer keeps the receiver's slot for the current player: the second
    // time round he asks whether to write it again.
    struct Offer {
        s32 receiver, msg;
        u8 proc;
    } offers[] = {{1, 7358, 7}, {2, 7358, 7}, {1, 7362, 8}};
    for (const Offer& o : offers) {
        const s32 receiver = o.receiver;
        SCOPED_TRACE(receiver);
        ASSERT_TRUE(open_talk(m, 1, o.msg)) << mMsg_Get_msg_num(w_);
        EXPECT_EQ(m->bd_receiver, receiver);
        EXPECT_NE(aNMB_show_flags & aNMB_SHOW_BD_ROUND, 0);
        EXPECT_EQ(m->talk_proc_no, o.proc);
        const u8* slots = Save_Get(private_info)[receiver].birthday_msg[0];
        const u8* slot = reinterpret_cast<const u8*>(m->bd_slot);
        // Checks only that the pointer lies within this receiver's own message slots, not which of
        // them was picked.
        EXPECT_TRUE(slot >= slots && slot < slots + sizeof(Save_Get(private_info)[receiver].birthday_msg))
            << "the receiver's slot for the letter";
        if (receiver == 1) {
            EXPECT_EQ(std::memcmp(w_->free_str[0].str, "p ay1", 5), 0) << "the name, tag byte blanked";
        } else {
            EXPECT_EQ(std::memcmp(w_->free_str[0].str, "play2", 5), 0);
        }
        const mMsg_FreeStr& date = w_->free_str[1];
        // The date ends in the day's two digits, 12 or 15; the length is checked first so that the
        // indexes below cannot go under 0.
        ASSERT_GE(date.len, 2);
        EXPECT_EQ(date.str[date.len - 2], '1');
        EXPECT_EQ(date.str[date.len - 1], receiver == 1 ? '2' : '5');
        ASSERT_TRUE(talk_through());
    }
    // No one near a birthday: the show again, if wanted.
    for (s32 i : {1, 2}) Save_Get(private_info)[i].birthday.month = 9;
    ASSERT_TRUE(open_talk(m, 1, 7367));
    EXPECT_EQ(aNMB_show_flags & aNMB_SHOW_BD_ROUND, 0) << "the round ended";
    EXPECT_EQ(m->bd_receiver, -1);
    ASSERT_TRUE(answer(0));
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return m->think_step == 10; }, 20));
    mEv_SetTitleDemo(0);
    play()->submenu.shutter_lock_label = 0;
    // The save data is global, so the residents added here are taken out again for later tests.
    for (s32 i = 1; i < 4; i++) mPr_ClearPersonalID(&Save_Get(private_info)[i].personal_id);
}

TEST_F(Musician, TheBirthdayShowFollowsTheMusicsSections) {
    CLIP(CLIP_MIKANBOX) = &Stage::clip;
    // 0x5 has bits 0 and 2 set, so two messages are counted; 0x8000 is the mark of the given show
    // and must not count as a third.
    Save_Get(private_info)[0].birthday_msg_flags = 0x8000 | 0x5;  // two messages
    Npc_Marrowby* m = make_musician(aNMB_BIRTHDAY_NPC_ID);
    ASSERT_NE(m, nullptr);
    play()->camera.talk.kind = 0;
    aNMB_setup_think_proc(&m->npc.actor, play(), 11);
    EXPECT_EQ(m->bd_count, 2);
    EXPECT_EQ(play()->camera.talk.kind, 12) << "the staff-roll camera over the messages";
    EXPECT_EQ(play()->camera.talk.param, 2);
    EXPECT_EQ(m->bd_shown, 0);
    aNMB_show_flags = 0;
    const u16 H = aNMB_SHOW_BD_HEADER, B = aNMB_SHOW_BD_BODY, F = aNMB_SHOW_BD_FOOTER, O = aNMB_SHOW_OVER;
    // The steps build on each other: flags, fade and count carry over, so they cannot be
    // reordered. The fade rises to at most 40 and falls to at least 0. A new part starts again
    // from 0: after the header is left at 30, five frames of section 4 give 5. Section 7 adds one
    // to shown, not one per frame: its second step runs three frames and goes from 1 to 2.
    struct Step {
        s32 section, frames;
        u16 flags;
        s16 text_frame;
        u8 shown, row;
    } steps[] = {
        {0, 3, 0, 0, 0, 11},    // no music yet
        {1, 1, 0, 0, 0, 12},    // the loop count is set: the messages roll
        {2, 3, H, 3, 0, 12},    // the header fades in
        {2, 50, H, 40, 0, 12},  // up to 40
        {3, 10, H, 30, 0, 12},  // and out
        {4, 5, B, 5, 0, 12},    // the body
        {5, 2, B, 3, 0, 12},
        {6, 4, F, 4, 0, 12},    // the footer
        {7, 1, F, 3, 1, 12},    // the next message: still fading out
        {2, 2, H, 2, 1, 12},
        {7, 3, H, 2, 2, 12},    // the last one shown: it stays
        {8, 5, H, 0, 2, 12},
        {9, 1, O, 0, 2, 12},    // over
        {10, 1, O, 0, 2, 12},
        {11, 1, O, 0, 2, 13},   // the end row
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.section);
        Stage::section = s.section;
        for (s32 i = 0; i < s.frames; i++) aNMB_think_proc(&m->npc.actor, play(), 1);
        // Masked to the four bits of interest, so other show flags do not disturb the comparison.
        EXPECT_EQ(aNMB_show_flags & (H | B | F | O), s.flags);
        EXPECT_EQ(m->text_frame, s.text_frame);
        EXPECT_EQ(m->bd_shown, s.shown);
        EXPECT_EQ(m->think_step, s.row);
    }
    CLIP(CLIP_MIKANBOX) = nullptr;
}

TEST_F(MusicianLetters, ABirthdayMessageIsWrittenIntoTheReceiversSlot) {
    struct Case {
        u16 id;
        u8 proc_after;  // the talk procedure after the letter
    } cases[] = {{aNMB_BIRTHDAY_NPC_ID, 0}, {aNMB_NPC_ID, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Run again for each case, because the letter written in the first one would otherwise
        // turn the second offer into a rewrite.
        two_players();
        Npc_Marrowby* m = make_musician(c.id);
        ASSERT_NE(m, nullptr);
        if (c.id == aNMB_NPC_ID) std::memset(area(), 0, 2);
        ASSERT_TRUE(open_talk(m, 1, 7358));
        EXPECT_EQ(m->bd_receiver, 1);
        ASSERT_TRUE(until([&] { return play()->submenu.menu_kind != 0; }, 200)) << "the letter opens";
        EXPECT_EQ(play()->submenu.menu_kind, 12);
        EXPECT_EQ(play()->submenu.param_data, mBm_work_area_Mail());
        EXPECT_EQ(m->talk_proc_no, 10);
        Mail* mail = mBm_work_area_Mail();
        // The body is filled to its end and has no terminator after the text. Finding the x after
        // "Happy day" in the slot shows that the copy goes on past the words written.
        std::memset(mail->body, 'x', sizeof(mail->body));
        std::memcpy(mail->body, "Happy day", 9);
        play()->submenu.menu_kind = 0;
        play()->submenu.open_flag = 0;
        // Procedure 10 waits for the letter to close. The birthday musician then has no procedure
        // left, while the concert one goes on with procedure 1, the talk about tonight's song.
        ASSERT_TRUE(until([&] { return m->talk_proc_no != 10; }, 20));
        EXPECT_EQ(m->talk_proc_no, c.proc_after);
        ASSERT_NE(m->bd_slot, nullptr);
        EXPECT_EQ(std::memcmp(m->bd_slot->body, "Happy dayx", 10), 0) << "the letter into his slot";
        EXPECT_TRUE(mPr_CheckCmpPersonalID(&m->bd_slot->sender, &Save_Get(private_info)[0].personal_id));
        EXPECT_EQ(mBm_chk_send_birthday_msg(1), 1);
        if (c.id == aNMB_BIRTHDAY_NPC_ID) {
            EXPECT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == 7076; }, 200)) << mMsg_Get_msg_num(w_);
        }
        // The concert musician's talk is still open here, so the message window and the demo are
        // shut down before the actor is deleted, and the next case starts from a clean state.
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        Actor_info_delete(info(), &m->npc.actor, play());
        frame();
    }
    for (s32 i = 1; i < 4; i++) mPr_ClearPersonalID(&Save_Get(private_info)[i].personal_id);
}
