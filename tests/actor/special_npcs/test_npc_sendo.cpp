// The boatman: which islands he offers, the lines said once per player, the
// messages of a female player, his place on the boat, and whole trips both
// ways on a boat demo record whose states the test plays.
#include "special_npc_scene.h"

#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/event_ctrl/ac_boat_demo.h"
#include "actor/special_npcs/ac_npc_sendo.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "player_records/m_private.h"
#include "zaudio/zaudio.h"

#include <cmath>
#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"

using namespace special_npc_test;

namespace {

// Plays the April fool control with two switches a test can set and read. The members are static
// because the clip holds plain function pointers, so their values outlast a test and SetUp has to
// reset them.
struct Fool {
    static inline s32 due = 0;
    static inline s32 marked = 0;
    // The comparison and `due` are joined before the `?`, so 0 (a line is due) comes back just for
    // the boatman's id while `due` is set; any other combination gives 1.
    static s32 talk_chk(u16 id) { return id == aSEN_NPC_ID && due ? 0 : 1; }
    static void talk_set(u16) {}
    // The number is the same with or without `mark`. A nonzero `mark` is what counts the joke as
    // told, so a peek at the number leaves `marked` alone.
    static s32 get_msg(u16, s32 mark) {
        if (mark) marked++;
        return 15290;
    }
    static inline Aprilfool_Control_clip clip = {talk_chk, talk_set, get_msg};
};

// Builds the message table for the tests. The texts are dummies, but the choices, continues and
// ends are real control codes, because the talk flow depends on them.
std::vector<Msg> boatman_messages() {
    std::vector<Msg> m;
    // A two-answer question that goes on to message `then`. SET_CONTINUE takes the number as two
    // bytes, high first: 12406 is 0x3076, so the arguments are 0x30 and 0x76.
    auto ask = [](int n, int then) {
        std::vector<MsgPart> parts = {text("?")};
        for (const MsgPart& p : choice(2)) parts.push_back(p);
        parts.push_back(code("SET_CONTINUE", {then >> 8, then & 0xFF}));
        parts.push_back(code("CONTINUE"));
        return Msg{n, parts};
    };
    // The female set lies 210 above the male one, so 12403 has its twin at 12613. Numbers built
    // outside this loop need their female twin added by hand.
    for (int sex : {0, 210}) {
        m.push_back(ask(12403 + sex, 12406 + sex));
        m.push_back(ask(12405 + sex, 12406 + sex));
        m.push_back(ask(12416 + sex, 12417 + sex));
        m.push_back(ask(12475 + sex, 12428 + sex));
        // The island list: its answers are the names he sets.
        m.push_back({12408 + sex, {text("where?"), code("CHOICE", {4, 9}), code("CONTINUE")}});
        // Asked after an island was chosen; the text goes on with the list.
        for (int n : {12425, 12426}) {
            // The follow-up is set to the island list, 12408 or 12618, before the question is
            // shown. An answer that leaves this setting alone therefore leads back to the list.
            std::vector<MsgPart> parts = {code("SET_CONTINUE", {(12408 + sex) >> 8, (12408 + sex) & 0xFF}), text("?")};
            for (const MsgPart& p : choice(2)) parts.push_back(p);
            parts.push_back(code("CONTINUE"));
            m.push_back({n + sex, parts});
        }
        for (int n : {12404, 12406, 12407, 12409, 12410, 12411, 12417, 12419, 12420, 12421, 12427, 12428, 12473})
            m.push_back({n + sex, {text("."), code("END")}});
    }
    // Four blocks of five verses: 12433 to 12437 and 12643 to 12647 for the trip out, 12438 to
    // 12442 and 12648 to 12652 for the trip back. The male and female blocks of one direction
    // touch no other, so a verse one past its block belongs to a different one.
    for (int base : {12433, 12643, 12438, 12648})
        for (int i = 0; i < 5; i++) m.push_back({base + i, {text("la"), code("END")}});
    m.push_back({15290, {text("fool"), code("END")}});
    m.push_back({632, {text("gift"), code("END")}});
    return m;
}

// Scene with one boatman, a demo record and a boat. Neither the demo nor the boat runs as an actor
// here: a test writes `demo_.action` to move the trip on and reads `demo_.command` to see what he
// asked for.
class Boatman : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        messages_ = boatman_messages();
        common_data.player_no = 0;
        common_data.now_private = &Save_Get(private_info)[0];
        Private_info& p = Save_Get(private_info)[0];
        std::memset(p.pockets, 0, sizeof(p.pockets));
        // Both once-only lines count as already said, so by default he starts in a step chosen
        // from the islands. With these bits clear he would begin with the first meeting.
        p.state_flags = aSEN_MET_BIT | aSEN_ISLAND_TALK_BIT;
        p.sex = 0;
        // Names are fixed fields of six bytes padded with blanks, so exactly six bytes are copied
        // and no terminator is written.
        std::memcpy(p.personal_id.player_name, "pilot ", 6);
        std::memcpy(p.personal_id.land_name, "town  ", 6);
        p.personal_id.player_id = 0xF000;
        p.personal_id.land_id = 0x3000;
        // With both music values at 0 no present is due. Tests that want one set the same bit in
        // the offer and in the player's record.
        p.music_live_version = 0;
        Save_Get(music_live_offer) = 0;
        for (s32 h = 0; h < 4; h++) {
            Home_info& home = Save_Get(homes)[h];
            // Each house starts from the player's id and then gets its own first letter and player
            // id, which makes the owners differ: 'b', 'c' and 'd' for houses 1 to 3. House 0 is
            // given back to the player after the loop.
            home.personal_id = p.personal_id;
            home.personal_id.player_name[0] = (u8)('a' + h);
            home.personal_id.player_id = (u16)(0xF001 + h);
            *aSEN_island_flags(&home) = 0;
            home.size_info = 0;
            // The digit replaces the first of the two padding blanks, giving "isle0 " to "isle3 ".
            // One trailing blank is left, which the list test uses to check the trimming.
            std::memcpy(home.island.name, "isle  ", 6);
            home.island.name[4] = (u8)('0' + h);
        }
        Save_Get(homes)[0].personal_id = p.personal_id;
        common_data.island_home = nullptr;
        SpecialNpcScene::SetUp();
        add_special(aSEN_PROFILE_ID, aSEN_NPC_ID, actor_profile_196);
        std::memset(&demo_, 0, sizeof(demo_));
        std::memset(&boat_, 0, sizeof(boat_));
        // He sits at (-8, 20, -34) from the boat: in front of the player.
        boat_.world.position = {8.0f, 0.0f, 64.0f};
        demo_.boat = &boat_;
        Fool::due = 0;
        Fool::marked = 0;
    }
    // The clip slot and the island pointer are global and would otherwise carry one test's April
    // fool control or trip into the next.
    void TearDown() override {
        CLIP(CLIP_APRILFOOL) = nullptr;
        common_data.island_home = nullptr;
        SpecialNpcScene::TearDown();
    }
    // Spawns him for one direction, 0 to the island and 1 back from it. The spawn point (0, 30)
    // matches his seat: boat (8, 0, 64) plus (-8, 20, -34) is (0, 20, 30). The two links to the
    // demo are made before the first frame, since his step is chosen from the demo's state during
    // those frames. Returns null if the spawn fails. The cast needs `npc` to be the first member
    // of `Npc_Sendo`.
    Npc_Sendo* make_boatman(s32 return_flag) {
        demo_.return_flag = return_flag;
        demo_.action = 1;
        Npc_actor* n = spawn(aSEN_PROFILE_ID, aSEN_NPC_ID, 0.0f, 30.0f);
        if (n == nullptr) return nullptr;
        n->actor.parent = &demo_.actor;
        demo_.boatman = &n->actor;
        frame();
        frame();
        return reinterpret_cast<Npc_Sendo*>(n);
    }
    // Picks the answer with index `n`, counted from 0: one press down per index, then A. It waits
    // for choice state 2 first, so presses are not spent before the window takes them. False means
    // that no choice opened within 200 frames.
    bool answer(s32 n) {
        if (!until([&] { return w_->choice.state == 2; }, 200)) return false;
        for (s32 i = 0; i < n; i++) frame(BUTTON_DDOWN);
        frame(BUTTON_A);
        return true;
    }
    // Starts a talk with the A button and returns the number of the first message shown. -1 stands
    // for either wait running out; as it is no message number, comparing the result with the
    // expected message also catches a talk that did not start.
    s32 talk(Npc_Sendo* s) {
        if (!until([&] { return s->npc.talk_state != 0; }, 10, BUTTON_A)) return -1;
        mDemo_Set_SpeakerAble();
        if (!until([&] { return mMsg_Get_msg_num(w_) != -1; }, 120)) return -1;
        return mMsg_Get_msg_num(w_);
    }
    // Waits for his call (a speak demo) and returns its message.
    s32 call(Npc_Sendo* s) {
        // No button is passed to the waits here: the talk has to open through the forced speaker,
        // not through the player addressing him.
        mPlib_fake_force_speak_actor = &s->npc.actor;
        if (!until([&] { return s->npc.talk_state != 0; }, 60)) return -1;
        mDemo_Set_SpeakerAble();
        if (!until([&] { return mMsg_Get_msg_num(w_) != -1; }, 120)) return -1;
        return mMsg_Get_msg_num(w_);
    }
    Boat_demo_actor demo_;
    Actor boat_;
};

}  // namespace

TEST_F(Boatman, IslandsHeMayRowTo) {
    // Bit 1 of a flag byte says the house has an island, bit 2 that it is open to others. House 0
    // is the player's and needs bit 1 alone; the others need both. In the last row houses 0, 1 and
    // 3 qualify, so the count is 3 and the first entry is house 0.
    struct Case {
        const char* what;
        u8 flags[4];
        s32 count;
        s32 first;
    } cases[] = {
        {"none", {0, 0, 0, 0}, 0, -1},
        {"own island without passage", {1, 0, 0, 0}, 1, 0},
        {"another's closed island", {0, 1, 0, 0}, 0, -1},
        {"another's open island", {0, 3, 0, 0}, 1, 1},
        {"permission but no island", {2, 2, 2, 2}, 0, -1},
        {"own, open, another's closed, open", {1, 3, 1, 3}, 3, 0},
    };
    for (const Case& c : cases) {
        for (s32 h = 0; h < 4; h++) *aSEN_island_flags(&Save_Get(homes)[h]) = c.flags[h];
        // A zeroed record is enough, as the list is built from the save data without a spawned
        // actor. Each case gets a fresh one, so no entry is left from the case before.
        Npc_Sendo s = {};
        EXPECT_EQ(aSEN_make_home_list(&s), c.count) << c.what;
        if (c.first >= 0) {
            EXPECT_EQ(s.island_homes[0], &Save_Get(homes)[c.first]) << c.what;
        }
    }
}

TEST_F(Boatman, OnceLinesAndTheStepHeWaitsIn) {
    for (s32 h = 0; h < 4; h++) *aSEN_island_flags(&Save_Get(homes)[h]) = 3;
    Private_info& p = Save_Get(private_info)[0];
    // Undoes the fixture's default so that both once-only lines are still to come.
    p.state_flags = 0;
    // The player's number is turned into his house slot by the town's arrangement; the mask keeps
    // it within the four homes.
    const s32 house = mHS_get_arrange_idx(0) & 3;
    Save_Get(homes)[house].size_info = 4 << 3;  // his house grows past 3
    Npc_Sendo* s = make_boatman(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->think_step, 4) << "the first meeting";
    EXPECT_NE(p.state_flags & aSEN_MET_BIT, 0u) << "set as soon as the step is chosen";
    // Asking for the step changes state: each once-only line sets its bit when it is chosen. The
    // order of these calls therefore matters. Spawning used up step 4, the first call here uses up
    // 5, and the second falls through to the list of several islands, 3.
    EXPECT_EQ(aSEN_get_talk_start_wait_v_think_idx(&s->npc.actor), 5) << "then the island line, once";
    EXPECT_EQ(aSEN_get_talk_start_wait_v_think_idx(&s->npc.actor), 3);
    CLIP(CLIP_APRILFOOL) = &Fool::clip;
    Fool::due = 1;
    EXPECT_EQ(aSEN_get_talk_start_wait_v_think_idx(&s->npc.actor), 6);
    common_data.player_no = 4;
    EXPECT_EQ(aSEN_get_talk_start_wait_v_think_idx(&s->npc.actor), 3) << "a visitor hears none of them";
    common_data.player_no = 0;
}

TEST_F(Boatman, FemaleMessagesAndTheSongsVerse) {
    Npc_Sendo* s = make_boatman(0);
    ASSERT_NE(s, nullptr);
    Private_info& p = Save_Get(private_info)[0];
    // The demo's verse is used just when it lies in the block of five for the current sex and
    // direction. 12435 lies within 12433 to 12437 and is kept; 12438 is one past the end and falls
    // back to 12433. For a woman on the way back 12437 lies outside 12648 to 12652, so the base
    // 12648 is used.
    struct Case {
        s8 sex;
        s32 back;
        s32 song_msg;
        s32 msg, expect;
    } cases[] = {
        {0, 0, 0, 12409, 12409},     {1, 0, 0, 12409, 12619},     {0, 0, 12435, 12433, 12435},
        {0, 0, 12438, 12433, 12433}, {1, 0, 12647, 12433, 12647}, {1, 0, 12648, 12433, 12643},
        {0, 1, 12442, 12438, 12442}, {0, 1, 12443, 12438, 12438}, {1, 1, 12648, 12438, 12648},
        {1, 1, 12437, 12438, 12648},
    };
    for (const Case& c : cases) {
        p.sex = c.sex;
        demo_.return_flag = c.back;
        demo_.song_msg = c.song_msg;
        EXPECT_EQ(aSEN_get_msg_no(&s->npc.actor, c.msg), c.expect) << (int)c.sex << " " << c.song_msg;
    }
    p.sex = 0;
}

TEST_F(Boatman, SitsOnTheBoatAtItsOffset) {
    Npc_Sendo* s = make_boatman(0);
    ASSERT_NE(s, nullptr);
    boat_.world.position = {100.0f, 0.0f, 200.0f};
    // His offset turns with the boat. At yaw 0 it is (-8, -34) in x and z; a quarter turn, 0x4000,
    // makes it (-34, 8), because the new x is the old z and the new z is the old x negated.
    struct Case {
        s16 yaw;
        f32 x, z;
    } cases[] = {{0, 100.0f - 8.0f - 0.0f, 200.0f - 34.0f}, {0x4000, 100.0f - 34.0f, 200.0f + 8.0f}};
    for (const Case& c : cases) {
        boat_.shape_info.rot = {0, c.yaw, 0};
        aSEN_set_matrix(&s->npc.actor);
        EXPECT_NEAR(s->npc.actor.world.position.x, c.x, 0.01f) << c.yaw;
        EXPECT_NEAR(s->npc.actor.world.position.y, 20.0f, 0.01f);
        EXPECT_NEAR(s->npc.actor.world.position.z, c.z, 0.01f) << c.yaw;
        EXPECT_EQ(s->npc.base_angle.y, c.yaw);
    }
}

TEST_F(Boatman, TripToTheIslandAndBackForBothSexes) {
    const s32 house = mHS_get_arrange_idx(0) & 3;
    Save_Get(homes)[house].size_info = 4 << 3;
    Save_Get(homes)[house].personal_id = Save_Get(private_info)[0].personal_id;
    *aSEN_island_flags(&Save_Get(homes)[house]) = 1;
    // Both passes share the save data. The first starts with the island closed and ends with it
    // open; the second starts open and answers the other way, so both changes of the flag are
    // exercised.
    for (s8 sex : {0, 1}) {
        SCOPED_TRACE(sex);
        const s32 f = sex ? 210 : 0;
        Save_Get(private_info)[0].sex = sex;
        // To the island.
        Npc_Sendo* s = make_boatman(0);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->think_step, 1) << "his own island";
        EXPECT_EQ(talk(s), 12403 + f);
        ASSERT_TRUE(answer(0));
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return s->think_step == 8; }, 20));
        EXPECT_EQ(demo_.command, aSEN_CMD_RIDE_ON);
        EXPECT_EQ(common_data.island_home, &Save_Get(homes)[house]);
        EXPECT_EQ(play()->submenu.shutter_lock_label, (s32)aSEN_NPC_ID) << "no menus on the trip";
        demo_.action = 3;
        frame();
        EXPECT_EQ(s->think_step, 9);
        EXPECT_EQ(call(s), 12407 + f);
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return s->think_step == 11; }, 20));
        EXPECT_EQ(demo_.command, aSEN_CMD_SING);
        // Verse 3 of the block, 12436 or 12646, differs from the base, so the check shows that the
        // demo's number was used and not the fallback.
        demo_.song_msg = (sex ? 12643 : 12433) + 3;
        demo_.action = 6;
        frame();
        EXPECT_EQ(call(s), demo_.song_msg) << "the demo's verse";
        EXPECT_EQ(s->npc.anime_no, 126) << "singing";
        // The boat draws up while the song's message is still open. He cannot change step in the
        // middle of a talk, so the next one is kept in `resume_step` and taken when the talk ends,
        // passing over the wait in step 14.
        demo_.action = 10;
        frame();
        EXPECT_EQ(s->resume_step, 15);
        EXPECT_EQ(s->npc.anime_no, 127) << "the song stops as the boat draws up";
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return s->think_step == 15; }, 20)) << "the drawing up came during the song";
        demo_.action = 11;
        frame();
        EXPECT_EQ(s->think_step, 16);
        EXPECT_EQ(call(s), 12410 + f);
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return s->think_step == 19; }, 20));
        EXPECT_EQ(demo_.command, aSEN_CMD_RIDE_OFF);
        demo_.action = 13;
        frame();
        EXPECT_EQ(s->think_step, 20);
        EXPECT_EQ(play()->submenu.shutter_lock_label, 0) << "let go once the boat is anchored";
        // He is removed before the return trip so that `make_boatman` can spawn another.
        // `island_home` stays set across this, and the way back depends on it to know whose island
        // was visited.
        Actor_info_delete(info(), &s->npc.actor, play());
        EXPECT_EQ(demo_.boatman, nullptr) << "his destruction clears the demo's link";
        frame();

        // Back from the island: his own island asks about visitors.
        s = make_boatman(1);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->think_step, 7);
        EXPECT_EQ(talk(s), 12416 + f);
        ASSERT_TRUE(answer(0));
        // The question's own text continues with 12417, yet the first answer must show 12419, so
        // this also checks that his reply replaces the message's follow-up.
        ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == 12419 + f; }, 120));
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return s->think_step == 8; }, 20));
        demo_.action = 3;
        frame();
        EXPECT_EQ(s->think_step, 10);
        EXPECT_EQ(call(s), 12420 + f);
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return s->think_step == 11; }, 20));
        demo_.song_msg = 0;  // no verse of his own base: the base
        demo_.action = 6;
        frame();
        EXPECT_EQ(call(s), sex ? 12648 : 12438);
        ASSERT_TRUE(talk_through());
        // The other order from the trip out: the song ends before the boat draws up, so he waits
        // in step 14 until the demo moves on.
        ASSERT_TRUE(until([&] { return s->think_step == 14; }, 20));
        demo_.action = 10;
        frame();
        demo_.action = 11;
        ASSERT_TRUE(until([&] { return s->think_step == 17; }, 20));
        EXPECT_EQ(call(s), 12475 + f);
        ASSERT_TRUE(answer(sex ? 1 : 0));
        ASSERT_TRUE(talk_through());
        // The first answer opens the island and the second closes it, taking the flags from 1 to 3
        // in the first pass and from 3 back to 1 in the second.
        EXPECT_EQ(*aSEN_island_flags(&Save_Get(homes)[house]) & aSEN_ISLAND_OPEN, sex ? 0 : aSEN_ISLAND_OPEN);
        ASSERT_TRUE(until([&] { return s->think_step == 19; }, 20));
        EXPECT_EQ(play()->submenu.shutter_lock_label, (s32)aSEN_NPC_ID);
        demo_.action = 13;
        frame();
        EXPECT_EQ(s->think_step, 21);
        EXPECT_EQ(play()->submenu.shutter_lock_label, 0);
        EXPECT_EQ(common_data.island_home, nullptr);
        Actor_info_delete(info(), &s->npc.actor, play());
        frame();
    }
}

TEST_F(Boatman, ADuePresentReplacesTheAprilFoolLineWhichStaysDue) {
    // The same bit in the offer and in the player's record makes a present due. Present and joke
    // share step 6, so the message number is what tells them apart.
    Save_Get(music_live_offer) = 1 << 8;
    Save_Get(private_info)[0].music_live_version = 1 << 8;
    CLIP(CLIP_APRILFOOL) = &Fool::clip;
    Fool::due = 1;
    Npc_Sendo* s = make_boatman(0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->think_step, 6);
    EXPECT_NE(s->present_music, 0);
    EXPECT_EQ(talk(s), 632);
    EXPECT_EQ(Fool::marked, 0) << "the joke was not told";
    ASSERT_TRUE(talk_through());
}

TEST_F(Boatman, TheIslandListItsQuitAndTheWayBackToIt) {
    // His own island (house 0), two open islands of others, one closed.
    const u8 flags[4] = {1, 3, 3, 1};
    for (s32 h = 0; h < 4; h++) *aSEN_island_flags(&Save_Get(homes)[h]) = flags[h];
    // Byte 2 is the 'l' of "isle1", so the name must come out as "is e1" both in the list and in
    // the question.
    Save_Get(homes)[1].island.name[2] = 0x7F;  // a control byte in a stored name
    struct Case {
        const char* what;
        s8 sex;
        s32 pick;     // the list's answer (3: quit)
        s32 confirm;  // the answer to "this island?" (-1 none asked)
        s32 asked;    // the message of that question
        s32 home;     // the trip's house afterwards (-1 none)
        u8 step;      // the step he is in after the talk
    } cases[] = {
        {"quit", 0, 3, -1, 0, -1, 3},
        {"his own island, yes", 0, 0, 0, 12425, 0, 8},
        {"another's island, yes", 1, 2, 0, 12426, 2, 8},
        {"another's island, the second answer: the list again, then quit", 1, 1, 1, 12426, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const s32 f = c.sex ? 210 : 0;
        Save_Get(private_info)[0].sex = c.sex;
        play()->submenu.shutter_lock_label = 0;
        Npc_Sendo* s = make_boatman(0);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->island_count, 3);
        ASSERT_EQ(s->think_step, 3);
        EXPECT_EQ(talk(s), 12408 + f);
        // `talk` returns as soon as the message has a number, which is before its choice opens;
        // the entries are read once the window is ready.
        ASSERT_TRUE(until([&] { return w_->choice.state == 2; }, 200));
        ASSERT_EQ(w_->choice.count, 4) << "three islands and quit";
        EXPECT_EQ(std::memcmp(w_->choice.text[0], "isle0", 5), 0);
        EXPECT_EQ(std::memcmp(w_->choice.text[1], "is e1", 5), 0) << "the control byte blanked";
        EXPECT_EQ(std::memcmp(w_->choice.text[2], "isle2", 5), 0);
        EXPECT_EQ(std::memcmp(w_->choice.text[3], "Quit", 4), 0);
        EXPECT_EQ(w_->choice.len[0], 5) << "trailing blanks cut";
        EXPECT_EQ(w_->choice.len[3], 4);
        ASSERT_TRUE(answer(c.pick));
        if (c.confirm >= 0) {
            ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == c.asked + f; }, 120));
            const char* names[3] = {"isle0", "is e1", "isle2"};
            EXPECT_EQ(std::memcmp(w_->free_str[0].str, names[c.pick], 5), 0) << "the island's name";
            // House 0 belongs to the player, whose name starts with 'p'. The others carry the
            // letters from SetUp, so pick 2 gives 'c'.
            EXPECT_EQ(w_->free_str[1].str[0], c.pick == 0 ? 'p' : 'a' + c.pick) << "the owner's name";
            ASSERT_TRUE(answer(c.confirm));
            if (c.confirm == 1) {
                // The second answer leaves the question's own follow-up in force, so the list
                // returns within the same talk and needs an answer of its own before the talk can
                // end.
                ASSERT_TRUE(press_until([&] { return w_->choice.state == 2; }, 200));
                EXPECT_EQ(mMsg_Get_msg_num(w_), 12408 + f);
                EXPECT_EQ(w_->choice.count, 4) << "the list again";
                EXPECT_EQ(common_data.island_home, nullptr) << "the choice was taken back";
                ASSERT_TRUE(answer(3));
            }
        }
        if (c.home < 0) {
            EXPECT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == 12404 + f; }, 120));
        }
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return s->think_step == c.step; }, 20));
        EXPECT_EQ(common_data.island_home, c.home < 0 ? nullptr : &Save_Get(homes)[c.home]);
        EXPECT_EQ(demo_.command, c.home < 0 ? 0 : aSEN_CMD_RIDE_ON);
        EXPECT_EQ(play()->submenu.shutter_lock_label, c.home < 0 ? 0 : (s32)aSEN_NPC_ID) << "held for the trip";
        Actor_info_delete(info(), &s->npc.actor, play());
        frame();
        EXPECT_EQ(play()->submenu.shutter_lock_label, 0) << "let go when he goes";
        // `make_boatman` resets just the demo's direction and action. A command left from a ride
        // would fail the next case that expects 0.
        demo_.command = 0;
        common_data.island_home = nullptr;
    }
    Save_Get(private_info)[0].sex = 0;
}

TEST_F(Boatman, OneIslandAnsweredNoLeavesNoTripBehind) {
    *aSEN_island_flags(&Save_Get(homes)[1]) = 3;  // another's open island
    // The lock label holds the id of whoever took it, 0 meaning free. He takes it for a trip when
    // it is free, and on leaving gives back just his own: 0 returns to 0, while 0x1234 stays as it
    // was throughout.
    struct Case {
        const char* what;
        s32 lock;  // the submenu lock before the talk
        s32 answer;
        bool rides;
    } cases[] = {
        {"no", 0, 1, false},
        {"yes", 0, 0, true},
        {"yes while another holds the lock", 0x1234, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play()->submenu.shutter_lock_label = c.lock;
        // A stale trip is planted so that the null check after the talk begins proves he cleared
        // it, and not that it was empty all along.
        common_data.island_home = &Save_Get(homes)[3];  // left over from an earlier trip
        Npc_Sendo* s = make_boatman(0);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->think_step, 2) << "one island, not his";
        EXPECT_EQ(talk(s), 12405);
        EXPECT_EQ(common_data.island_home, nullptr) << "a new offer forgets the old trip";
        EXPECT_EQ(std::memcmp(w_->free_str[0].str, "isle1", 5), 0);
        EXPECT_EQ(w_->free_str[1].str[0], 'b') << "the owner's name";
        ASSERT_TRUE(answer(c.answer));
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return s->think_step == (c.rides ? 8 : 2); }, 20));
        EXPECT_EQ(common_data.island_home, c.rides ? &Save_Get(homes)[1] : nullptr);
        EXPECT_EQ(play()->submenu.shutter_lock_label, c.rides && c.lock == 0 ? (s32)aSEN_NPC_ID : c.lock);
        Actor_info_delete(info(), &s->npc.actor, play());
        frame();
        EXPECT_EQ(play()->submenu.shutter_lock_label, c.lock) << "another's lock is not his to let go";
        demo_.command = 0;
    }
    play()->submenu.shutter_lock_label = 0;
}

TEST_F(Boatman, TheAprilFoolLineIsMarkedOnlyWhenShown) {
    CLIP(CLIP_APRILFOOL) = &Fool::clip;
    Fool::due = 1;
    struct Case {
        const char* what;
        bool present;
        s32 msg;
        s32 marked;
    } cases[] = {{"the joke", false, 15290, 1}, {"a due present instead", true, 632, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fool::marked = 0;
        // Both values are written in each case, so the due present of one case cannot carry over
        // to another.
        Save_Get(music_live_offer) = c.present ? 1 << 8 : 0;
        Save_Get(private_info)[0].music_live_version = c.present ? 1 << 8 : 0;
        Npc_Sendo* s = make_boatman(0);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->think_step, 6);
        // He has to learn that the joke is due in order to choose step 6, but it must be used up
        // no earlier than when its message is shown. Otherwise a present taking its place would
        // lose the joke.
        EXPECT_EQ(Fool::marked, 0) << "choosing the step marks nothing";
        EXPECT_EQ(talk(s), c.msg);
        EXPECT_EQ(Fool::marked, c.marked);
        ASSERT_TRUE(talk_through());
        Actor_info_delete(info(), &s->npc.actor, play());
        frame();
    }
}

TEST_F(Boatman, BackFromAnIslandOnlyItsOwnerIsAskedAboutVisitors) {
    struct Case {
        const char* what;
        s32 home;  // the trip's house: 0 is the player's own
        u8 step;
        s32 msg;
    } cases[] = {{"his own island", 0, 17, 12475}, {"another's island", 2, 18, 12427}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *aSEN_island_flags(&Save_Get(homes)[c.home]) = 1 | (c.home != 0 ? 2 : 0);
        // The visited house is set directly, in place of a played trip out; it decides between the
        // question (step 17) and the plain farewell (step 18).
        common_data.island_home = &Save_Get(homes)[c.home];
        Npc_Sendo* s = make_boatman(1);
        ASSERT_NE(s, nullptr);
        // Jumps to the step in which he waits for the landing, leaving out the ride and the song.
        // Action 11 then makes him choose how to speak.
        aSEN_setup_think_proc(&s->npc.actor, play(), 15);
        demo_.action = 11;
        frame();
        ASSERT_EQ(s->think_step, c.step);
        EXPECT_EQ(call(s), c.msg);
        if (c.home == 0) {
            ASSERT_TRUE(answer(0));
        }
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return s->think_step == 19; }, 20));
        // Both cases end at 3 by different ways: the player's own island goes from 1 to 3 through
        // his answer, the other one starts at 3 and must stay untouched.
        EXPECT_EQ(*aSEN_island_flags(&Save_Get(homes)[c.home]), 3) << "open for visitors";
        Actor_info_delete(info(), &s->npc.actor, play());
        frame();
    }
}

TEST_F(Boatman, SingsInStepWithHisSong) {
    Npc_Sendo* s = make_boatman(0);
    ASSERT_NE(s, nullptr);
    // The music last started, in a group of the test's own.
    group_* kept = AG.groups_p[1];
    // The audio state is global, so the record and its pointer are both saved and put back at the
    // end. The checks in between are EXPECTs, which do not leave the test early, so the restoring
    // lines are reached even when one fails.
    const group_ kept_record = AG.groups[1];
    AG.groups_p[1] = &AG.groups[1];
    Na_SetKappaSeqHandle(1);
    AG.groups[1].flags |= 1;
    // A unit is 192 ticks: 192 * 3 + 48 is unit 3 and 48 / 192 = 0.25 of the next. Over the 64
    // frames from 1 to 65 that quarter lands on 1 + 0.25 * 64 = frame 17.
    AG.groups[1].tick_count = 192 * 3 + 48;  // a quarter into unit 3
    s->npc.keep_anime_speed = 1;
    cKF_FrameControl& fc = s->npc.body_skeleton.frame_ctrl;
    struct Case {
        f32 current;
        f32 speed;  // to frame 17 of 1-65 on the next step
    } cases[] = {{10.0f, 7.0f}, {20.0f, 61.0f}, {17.0f, 0.0f}};
    // The speed is the whole distance to frame 17 in one step, and it runs forward. From 10 that
    // is 7; from 20 the loop has to wrap, 45 frames to the end and 16 from the start, which makes
    // 61; on 17 itself it is 0.
    for (const Case& c : cases) {
        fc.start = 1.0f;
        fc.end = 65.0f;
        fc.current = c.current;
        aSEN_actor_move(&s->npc.actor, play());
        EXPECT_EQ(s->song_counter.bar, 3);
        EXPECT_FLOAT_EQ(s->npc.anime_speed, c.speed) << c.current;
    }
    // The speed is the body's own for the step the engine plays at the start
    // of this frame, not only the NPC's, which reaches it a frame late.
    fc.current = 10.0f;
    fc.speed = 0.5f;
    // The position is set by hand to the same quarter, because this call works from the stored
    // counter. From frame 10 the answer is again 7, and it must replace the 0.5 in the body's
    // frame control.
    s->song_counter = {3, 0.25f};
    aSEN_set_anime_current(&s->npc.actor);
    EXPECT_FLOAT_EQ(fc.speed, 7.0f);
    EXPECT_FLOAT_EQ(s->npc.anime_speed, 7.0f);
    // The song over: the last position stands.
    AG.groups[1].flags = 0;
    // With the group's flag cleared the counter keeps 3 and 0.25, so the target is still frame 17:
    // 32 frames from 33 to the end plus 16 from the start make 48.
    fc.current = 33.0f;
    aSEN_actor_move(&s->npc.actor, play());
    EXPECT_EQ(s->song_counter.bar, 3);
    EXPECT_FLOAT_EQ(s->npc.anime_speed, 48.0f);
    // Not singing: his speed is the engine's own.
    s->npc.keep_anime_speed = 0;
    AG.groups[1].flags |= 1;
    // Unit 5 would show in the counter if the music were read, so a bar still at 3 proves that it
    // was not.
    AG.groups[1].tick_count = 192 * 5;
    aSEN_actor_move(&s->npc.actor, play());
    EXPECT_EQ(s->song_counter.bar, 3) << "not asked";
    AG.groups[1] = kept_record;
    AG.groups_p[1] = kept;
}
