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
    static inline std::vector<std::pair<s16, s16>> asked;
    static inline s32 stopped = 0, started = 0;
    static void change(Weather_actor*, s16 kind, s16 level) { asked.push_back({kind, level}); }
    static s32 stop() { return ++stopped; }
    static void start() { started++; }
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
    static void think_init(Actor*, Game_play*, s32 n) { inits.push_back(n); }
    static s32 section_chk(s32 n) { return section == n; }
    static s32 section_get() { return section; }
    static s32 search() { return next < draws.size() ? draws[next++] : 0; }
    static void check(s32 song) { owned.push_back(song); }
    static inline Mikanbox_clip clip = {nullptr, nullptr, think_init, nullptr, section_chk, section_get, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, search, check};
    static void reset(std::vector<s32> d = {}) {
        section = 0;
        draws = std::move(d);
        next = 0;
        inits.clear();
        owned.clear();
    }
};

std::vector<Msg> musician_messages() {
    std::vector<Msg> m;
    auto question = [](int number, int signal) {
        std::vector<MsgPart> parts = {text("q"), order(4, 9, signal)};
        for (const MsgPart& p : choice(2)) parts.push_back(p);
        parts.push_back(code("CONTINUE"));
        return Msg{number, parts};
    };
    m.push_back(question(7060, 1));
    m.push_back(question(7064, 2));
    for (int n : {7059, 7061, 7063, 7069, 7072, 7065, 7070}) m.push_back({n, {text("song"), code("END")}});
    // After the show: the recording at timing code 2.
    m.push_back({7071, {text("take "), order(4, 1, 2), text("it"), code("END")}});
    return m;
}

class Musician : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        messages_ = musician_messages();
        common_data.player_no = 0;
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.reset_scold_flag = 0;
        Private_info& p = Save_Get(private_info)[0];
        std::memset(p.pockets, 0, sizeof(p.pockets));
        p.state_flags = 0;
        SpecialNpcScene::SetUp();
        add_special(aNMB_PROFILE_ID, aNMB_NPC_ID, actor_profile_153);
        add_special(aNMB_PROFILE_ID, aNMB_BIRTHDAY_NPC_ID, actor_profile_153);
        Sky::reset();
        CLIP(CLIP_WEATHER) = &Sky::clip;
        Stage::reset();
    }
    void TearDown() override {
        CLIP(CLIP_WEATHER) = nullptr;
        CLIP(CLIP_MIKANBOX) = nullptr;
        common_data.reset_scold_flag = 0;
        SpecialNpcScene::TearDown();
    }
    Npc_Marrowby* make_musician(u16 id = aNMB_NPC_ID) {
        Npc_actor* n = spawn(aNMB_PROFILE_ID, id);
        return n != nullptr ? reinterpret_cast<Npc_Marrowby*>(n) : nullptr;
    }
    u8* area() { return mEv_get_save_area(aNMB_CONCERT_EVENT, aNMB_SAVE_AREA_ID); }
    u16 bits() {
        u16 v;
        std::memcpy(&v, area(), 2);
        return v;
    }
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
        for (s32 f = 0; f < 9000 && m->think_step != 9; f++) {
            Sky::asked.clear();
            if (section4_from > 0) Stage::section = m->show_frame + 1 >= section4_from ? 4 : 0;
            aNMB_think_proc(&m->npc.actor, play(), 1);
            std::ostringstream s;
            // The roll's own changes (the end row's restoring of the day's
            // weather is not one of them).
            const bool roll = !Sky::asked.empty() && m->think_step != 9;
            const s32 kind = roll ? Sky::asked[0].first : -1;
            const s32 level = roll ? Sky::asked[0].second : -1;
            s << f << " " << (int)m->think_step << " " << (int)m->text_page << " " << m->show_frame << " "
              << m->text_frame << " " << (int)area()[aNMB_AREA_ALPHA] << " " << kind << " " << level;
            lines.push_back(s.str());
        }
        return lines;
    }
};

}  // namespace

TEST(MusicianTables, CaptionFadesInAndOutOverEightyFrames) {
    struct Case {
        s32 frame;
        u8 alpha;
    } cases[] = {{0, 0},      {7279, 0},   {7280, 0},   {7281, 3},   {7320, 127}, {7359, 251},
                 {7360, 255}, {7480, 255}, {7481, 251}, {7559, 3},   {7560, 0},   {8000, 0}};
    for (const Case& c : cases) EXPECT_EQ(aNMB_caption_alpha(c.frame), c.alpha) << c.frame;
}

TEST(MusicianTables, WeatherChangesAtEightFramesOnly) {
    s16 kind = -1, level = -1;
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
    CLIP(CLIP_MIKANBOX) = &Stage::clip;
    for (const Case& c : cases) {
        Stage::reset(c.draws);
        EXPECT_EQ(aNMB_draw_song(c.last), c.song) << c.what;
        EXPECT_EQ(Stage::next, c.used) << c.what;
    }
    CLIP(CLIP_MIKANBOX) = nullptr;
    // Without a stage the draw is his own, 0-54 from the game's generator.
    {
        scripted_rand::Script s({0.0f, 0.999f});
        EXPECT_EQ(aNMB_draw_song(255), 0);
        EXPECT_EQ(aNMB_draw_song(255), 54);
    }
    {
        scripted_rand::Script s({0.1f, 0.1f, 0.1f, 0.5f});
        EXPECT_EQ(aNMB_draw_song(5), 27) << "5 three times, then 27";
        EXPECT_EQ(s.draws(), 4);
    }
}

TEST_F(Musician, TextRollFollowsTheModelFrameByFrame) {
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
        ASSERT_EQ(pi_test::run_tool("marrowby_show_oracle.py", args), 0);
        std::ifstream in(out);
        std::string line;
        size_t i = 0;
        for (; std::getline(in, line); i++) {
            ASSERT_LT(i, got.size()) << "the show ended early at " << line;
            ASSERT_EQ(got[i], line);
        }
        EXPECT_EQ(i, got.size());
        EXPECT_EQ(m->think_step, 9);
        EXPECT_EQ(aNMB_show_flags & aNMB_SHOW_OVER, aNMB_SHOW_OVER);
        EXPECT_EQ(aNMB_show_flags & aNMB_SHOW_PAGE, 0);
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
    while (m->think_step == 4 && frames < 1000) {
        aNMB_think_proc(&m->npc.actor, play(), 1);
        frames++;
    }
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
        aNMB_setup_think_proc(&m->npc.actor, play(), e.row == 0 ? 1 : 0);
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
    EXPECT_NE(bits() & aNMB_BIT_ASKED, 0) << "asked tonight";
    EXPECT_EQ(m->talk_proc_no, 2) << "his song or the player's title next";
    ASSERT_TRUE(talk_through());
    // Asking again tonight: the asked row.
    ASSERT_TRUE(until([&] { return m->think_step == 2; }, 20));
}

TEST_F(Musician, TheAfterShowCallHandsTheRecordingAtCodeTwo) {
    Npc_Marrowby* m = make_musician();
    ASSERT_NE(m, nullptr);
    frame();
    frame();
    m->song = 11;
    m->step_after_show = 14;
    aNMB_setup_think_proc(&m->npc.actor, play(), 9);
    ASSERT_TRUE(until([&] { return m->think_step == 14; }, 400));
    mPlib_standin_force_speak_actor = &m->npc.actor;
    ASSERT_TRUE(until([&] { return m->npc.talk_state != 0; }, 60));
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) == 7071; }, 200));
    ASSERT_TRUE(until([&] { return m->npc.handover_item_no != 0; }, 200, BUTTON_A));
    EXPECT_EQ(m->npc.handover_item_no, aNMB_MUSIC_ITEM + 11) << "row 5 carries the recording";
    ASSERT_TRUE(talk_through());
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
    ev.today_count = 0;
}
