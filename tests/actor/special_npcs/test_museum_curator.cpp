// The museum curator: his hours and idle actions by the clock, his opening
// messages, the reaction to every kind of item shown, the skeleton and
// collection checks, a whole donation talk through the real engine and
// message window, the music item he hands out and the greeting that lasts
// one museum visit.
#include "special_npc_scene.h"
#include "player_records/m_house_records_types.h"

#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actor/special_npcs/ac_museum_curator.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "player_records/m_museum.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "submenu/m_submenu.h"

#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

using namespace special_npc_test;

namespace {

// ---- the museum record --------------------------------------------------------------
enum { FOSSIL = 0, ART = 1, FISH = 2, INSECT = 3 };
// A collection number other than 0, 1 or 2 falls through to the insect array, so callers must pass
// one of the four enum values.
u8* part_of(s32 col) {
    Museum_display& d = Save_Get(museum_display);
    return col == FOSSIL ? d.fossil : col == ART ? d.art : col == FISH ? d.fish : d.insect;
}
// Two exhibits share a byte: even numbers use the low four bits, odd ones the high four. For n = 5
// and v = 3 the byte is p[2] and the shift 4, so the mask clears 0xF0 and 0x30 is put in, leaving
// exhibit 4 alone. The value is not masked, so v must stay within 0 to 15 or it spills out of its
// half; n is not checked against the collection's size either.
void set_info(s32 col, s32 n, s32 v) {
    u8* p = part_of(col);
    const s32 shift = (n & 1) * 4;
    p[n >> 1] = (u8)((p[n >> 1] & ~(15 << shift)) | (v << shift));
}
// Indexed by the collection enum, so the order must match it. The sizes add up to 25 + 15 + 48 +
// 48 = 136, the total a complete museum needs.
const s32 kSizes[4] = {25, 15, 48, 48};
void fill(s32 col, s32 v) {
    for (s32 n = 0; n < kSizes[col]; n++) set_info(col, n, v);
}
// Zero means "not displayed" for each exhibit. The record lives in the save shared by the tests,
// so a test that fills it has to clear it again or its exhibits show up in the next one.
void clear_museum() { std::memset(&Save_Get(museum_display), 0, sizeof(Museum_display)); }

// Numbers 0 to 3 are residents. A visitor (4) has no slot of his own among these records, so
// now_private falls back to slot 0: the pointer stays usable and player_no alone tells him from a
// resident.
void set_player(u8 player_no) {
    common_data.player_no = player_no;
    common_data.now_private = &Save_Get(private_info)[player_no < 4 ? player_no : 0];
}

// The sleeping time includes its first second and excludes its last: 6 * 3600 = 21600 already
// sleeps, while 18 * 3600 = 64800 is awake again. The cases sit on both sides of each edge.
TEST(MuseumCurator, SleepsFromSixToEighteen) {
    struct Case {
        s32 sec;
        s32 asleep;
    } cases[] = {{0, 0}, {21599, 0}, {21600, 1}, {43200, 1}, {64799, 1}, {64800, 0}, {86399, 0}};
    for (const Case& c : cases) {
        common_data.time.now_sec = c.sec;
        EXPECT_EQ(aCR_check_sleep_time(), c.asleep) << c.sec;
    }
}

// The time argument is his idle state: 0 asleep, 1 dozing, 2 awake. A complete museum overrides
// the difference between resident and visitor, and a first talk while dozing opens like one while
// awake, as the two rows with 12172 show.
TEST(MuseumCurator, OpeningMessageByTimeGreetingResidenceAndCompletion) {
    struct Case {
        s32 time, greeted, resident, all;
        s32 msg;
    } cases[] = {
        {0, 0, 0, 0, 12171}, {1, 0, 0, 0, 12172}, {2, 0, 0, 0, 12172}, {0, 1, 0, 0, 12173}, {1, 1, 0, 0, 12181},
        {2, 1, 0, 0, 12174}, {0, 0, 1, 0, 12110}, {1, 0, 1, 0, 12111}, {2, 1, 1, 0, 12114}, {1, 1, 1, 0, 12182},
        {0, 0, 0, 1, 12115}, {2, 0, 1, 1, 12116}, {0, 1, 1, 1, 12117}, {1, 1, 0, 1, 12180}, {2, 1, 0, 1, 12118},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aCR_opening_msg(c.time, c.greeted, c.resident, c.all), c.msg)
            << c.time << " " << c.greeted << " " << c.resident << " " << c.all;
}

// Each fossil covers four consecutive item numbers starting at 7980, so a three-part skeleton
// spans twelve: 7980 to 7991 are type 0 and 7992 starts type 1. From 8060 on the fossils are
// single pieces without a skeleton, hence -1, the same answer as for items that are no fossil at
// all.
TEST(MuseumCurator, SkeletonTypesAndTheirParts) {
    struct Type {
        u16 item;
        s32 type;
    } types[] = {{7979, -1}, {7980, 0}, {7991, 0}, {7992, 1}, {8003, 1}, {8004, 2}, {8016, 3}, {8028, 4},
                 {8040, 5},  {8051, 5}, {8052, 6}, {8059, 6}, {8060, -1}, {9489, -1}, {0, -1}};
    for (const Type& t : types) EXPECT_EQ(aCR_get_fossil_type(t.item), t.type) << t.item;

    // Fossil numbers of the parts: triceratops 0-2, mammoth 18 and 19.
    struct Parts {
        // States 1 to 5 count as displayed, so parts from different donors, even a former player,
        // complete one skeleton together. State 6 does not count. Types 7 and -1 lie outside the
        // skeleton types and must read as incomplete rather than as having no part missing.
        std::vector<std::pair<s32, s32>> shown;  // fossil number, display state
        s32 type;
        s32 complete;
    } parts[] = {
        {{{0, 1}, {1, 2}}, 0, 0},
        {{{0, 1}, {1, 2}, {2, 5}}, 0, 1},
        {{{0, 1}, {1, 2}, {2, 6}}, 0, 0},  // not a donor state
        {{{18, 3}}, 6, 0},
        {{{18, 3}, {19, 4}}, 6, 1},
        {{{19, 4}, {20, 1}}, 6, 0},
        {{{15, 1}, {16, 1}, {17, 1}}, 5, 1},
        {{{15, 1}, {16, 1}, {17, 1}}, 7, 0},
        {{}, -1, 0},
    };
    for (const Parts& p : parts) {
        // Each case needs an empty record, since parts left from the case before could complete a
        // skeleton by themselves.
        clear_museum();
        for (auto [n, v] : p.shown) set_info(FOSSIL, n, v);
        EXPECT_EQ(aCR_chk_fossil_parts_complete_sub(p.type), p.complete) << p.type << " " << p.shown.size();
    }
    clear_museum();
}

// An item is first matched to its exhibit, then that exhibit's donor state picks the row. States 1
// to 4 mean players 0 to 3, 5 means a former player and 0 not yet given. Fossils and paintings use
// four item numbers per exhibit, fish and insects one: 4839 gives (4839 - 4780) / 4 = painting 14,
// and 9007 - 8960 = fish 47.
TEST(MuseumCurator, ReactionToEveryKindOfItemAndDonor) {
    set_player(1);  // displays given by player 1 read 2
    struct Case {
        u16 item;
        // A collection of -1 marks an item with no exhibit, for which the loop leaves the record
        // empty.
        s32 col, index, state;  // the item's record entry and its donor state
        s32 row;
        // The giver is a player number, one less than the donor state, and is set only when
        // another resident gave the exhibit: state 4 gives 3. In the remaining cases it is -1.
        s32 giver;
    } cases[] = {
        {0, -1, 0, 0, aCR_DONATE_NONE, -1},
        {0x2100, -1, 0, 0, aCR_DONATE_NOT_COLLECTED, -1},
        {9489, -1, 0, 0, aCR_DONATE_UNKNOWN_FOSSIL, -1},
        {7979, -1, 0, 0, aCR_DONATE_NOT_COLLECTED, -1},
        {8080, -1, 0, 0, aCR_DONATE_NOT_COLLECTED, -1},
        // Donor states 0-5 of one fossil.
        {7984, FOSSIL, 1, 0, aCR_DONATE_NEW_FOSSIL, -1},
        {7985, FOSSIL, 1, 1, aCR_DONATE_OTHER + 0, 0},
        {7986, FOSSIL, 1, 2, aCR_DONATE_SELF + 0, -1},
        {7987, FOSSIL, 1, 3, aCR_DONATE_OTHER + 0, 2},
        {7984, FOSSIL, 1, 4, aCR_DONATE_OTHER + 0, 3},
        {7984, FOSSIL, 1, 5, aCR_DONATE_FORMER + 0, -1},
        // The other collections, self, other and former.
        {4780, ART, 0, 2, aCR_DONATE_SELF + 1, -1},
        {4839, ART, 14, 1, aCR_DONATE_OTHER + 1, 0},
        {4836, ART, 14, 5, aCR_DONATE_FORMER + 1, -1},
        {8960, FISH, 0, 2, aCR_DONATE_SELF + 2, -1},
        {9007, FISH, 47, 4, aCR_DONATE_OTHER + 2, 3},
        {9007, FISH, 47, 5, aCR_DONATE_FORMER + 2, -1},
        {11520, INSECT, 0, 2, aCR_DONATE_SELF + 3, -1},
        {11567, INSECT, 47, 3, aCR_DONATE_OTHER + 3, 2},
        {11567, INSECT, 47, 5, aCR_DONATE_FORMER + 3, -1},
        // New ones.
        {8060, FOSSIL, 20, 0, aCR_DONATE_NEW_FOSSIL_SINGLE + 0, -1},
        {8064, FOSSIL, 21, 0, aCR_DONATE_NEW_FOSSIL_SINGLE + 1, -1},
        {8068, FOSSIL, 22, 0, aCR_DONATE_NEW_FOSSIL_SINGLE + 2, -1},
        {8072, FOSSIL, 23, 0, aCR_DONATE_NEW_FOSSIL_SINGLE + 3, -1},
        {8076, FOSSIL, 24, 0, aCR_DONATE_NEW_FOSSIL_SINGLE + 4, -1},
        {8077, FOSSIL, 24, 0, aCR_DONATE_NEW_FOSSIL, -1},  // only these exact numbers
        {8059, FOSSIL, 19, 0, aCR_DONATE_NEW_FOSSIL, -1},
        {4800, ART, 5, 0, aCR_DONATE_NEW_PAINTING, -1},
        {11548, INSECT, 28, 0, aCR_DONATE_NEW_INSECT_SPECIAL, -1},
        {11547, INSECT, 27, 0, aCR_DONATE_NEW_INSECT, -1},
        {11549, INSECT, 29, 0, aCR_DONATE_NEW_INSECT, -1},
        {8990, FISH, 30, 0, aCR_DONATE_NEW_FISH, -1},
    };
    for (const Case& c : cases) {
        clear_museum();
        if (c.col >= 0) set_info(c.col, c.index, c.state);
        // Starting from 99, a value no case expects, proves that the function writes the giver
        // itself, also when the answer is -1.
        s32 giver = 99;
        EXPECT_EQ(aCR_get_donate_idx(c.item, &giver), c.row) << c.item << " state " << c.state;
        EXPECT_EQ(giver, c.giver) << c.item << " state " << c.state;
    }
    // A visitor never reads as the donor of a former player's gift.
    set_player(4);
    clear_museum();
    // The visitor is player 4, and 4 + 1 equals the former player's state 5. Comparing the state
    // with player_no + 1 alone would therefore call him the donor, so a former gift has to be told
    // apart first.
    set_info(FOSSIL, 1, 5);
    s32 giver = 0;
    EXPECT_EQ(aCR_get_donate_idx(7984, &giver), aCR_DONATE_FORMER + 0);
    set_info(FOSSIL, 1, 4);
    EXPECT_EQ(aCR_get_donate_idx(7984, &giver), aCR_DONATE_OTHER + 0);
    EXPECT_EQ(giver, 3);
    clear_museum();
    set_player(0);

    // The rows' messages and next states.
    struct Row {
        // A row number is what aCR_get_donate_idx returns and indexes aCR_donate_act directly.
        // Within the self, other and former groups the message rises with the collection, so 12139
        // for a fossil becomes 12142 for an insect. The single fossils' messages follow no such
        // order and need checking one by one.
        s32 row, msg, next;
    } rows[] = {
        {aCR_DONATE_NONE, 12131, 0},           {aCR_DONATE_NOT_COLLECTED, 12132, 11},
        {aCR_DONATE_UNKNOWN_FOSSIL, 12133, 11}, {aCR_DONATE_SELF + 0, 12139, 12},
        {aCR_DONATE_SELF + 3, 12142, 12},       {aCR_DONATE_OTHER + 0, 12135, 12},
        {aCR_DONATE_OTHER + 3, 12138, 12},      {aCR_DONATE_FORMER + 0, 12176, 12},
        {aCR_DONATE_FORMER + 3, 12179, 12},     {aCR_DONATE_NEW_FOSSIL_SINGLE + 0, 12163, 20},
        {aCR_DONATE_NEW_FOSSIL_SINGLE + 1, 12162, 20}, {aCR_DONATE_NEW_FOSSIL_SINGLE + 2, 12160, 20},
        {aCR_DONATE_NEW_FOSSIL_SINGLE + 3, 12161, 20}, {aCR_DONATE_NEW_FOSSIL_SINGLE + 4, 12159, 20},
        {aCR_DONATE_NEW_FOSSIL, 12175, 19},     {aCR_DONATE_NEW_PAINTING, 12144, 18},
        {aCR_DONATE_NEW_PAINTING + 1, 12145, 18}, {aCR_DONATE_NEW_PAINTING + 2, 12146, 18},
        {aCR_DONATE_NEW_INSECT_SPECIAL, 12167, 21}, {aCR_DONATE_NEW_INSECT, 12166, 22},
        {aCR_DONATE_NEW_FISH, 12169, 24},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(aCR_donate_act[r.row].msg_no, r.msg) << r.row;
        EXPECT_EQ(aCR_donate_act[r.row].next_state, r.next) << r.row;
    }
}

// The report depends on the number of exhibits over all collections. The lower limit is pinned
// exactly: 25 + 15 = 40 still gives 12121 and 41 gives 12122. The upper one is only bracketed,
// since 73 exhibits give 12122 and 96 give 12123.
TEST(MuseumCurator, MuseumReportByExhibitsDisplayed) {
    struct Case {
        s32 fossils, fish;
        s32 msg;
    } cases[] = {{0, 0, 12120}, {1, 0, 12121}, {25, 15, 12121}, {25, 16, 12122}, {25, 48, 12122}, {25, 48, 12123}};
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        clear_museum();
        for (s32 n = 0; n < c.fossils; n++) set_info(FOSSIL, n, 1);
        for (s32 n = 0; n < c.fish; n++) set_info(FISH, n, 1);
        // The last two cases share their numbers, so the index tells them apart. This one adds two
        // paintings and an insect to the 73, making 76, then twenty more insects for 96. The
        // insects carry state 5, which shows that former players' gifts are counted too.
        if (i == 5) {
            set_info(ART, 0, 1);  // 96 exhibits
            set_info(ART, 1, 1);
            set_info(INSECT, 0, 5);
            EXPECT_EQ(aCR_countDisplayed(), 76);
            for (s32 n = 1; n < 21; n++) set_info(INSECT, n, 5);
            EXPECT_EQ(aCR_countDisplayed(), 96);
        }
        EXPECT_EQ(aCR_get_msg_no_after_talk(), c.msg) << i;
    }
    clear_museum();
}

// ---- the curator in the museum ---------------------------------------------------------

// The hand-over item as its clip answers: the tests move it between hands.
struct Hand {
    // The clip's procedures are static functions without an object to work on, so the clip and the
    // log are static as well. Nothing resets them between tests except reset().
    static inline HandOverItem_clip clip;
    static inline std::vector<std::string> log;
    // Only one item can be out at a time: a birth is refused while somebody still holds one. The
    // call is logged before that check, so a refused birth would appear in the log too.
    static Actor* birth(u16 item, s32 kind, s32 value, Actor* holder) {
        log.push_back("birth " + std::to_string(item) + " " + std::to_string(kind) + " " + std::to_string(value));
        if (clip.holder != nullptr) return nullptr;
        clip.holder = holder;
        clip.item = item;
        clip.request_mode = 0;
        return clip.item_actor;
    }
    // The item changes hands only while it is held out, in mode 2 or 10; otherwise the holder
    // stays and the caller gets null. A test that plays the giving player must therefore set both
    // the holder and the mode before the curator can take the item.
    static Actor* change_holder(Actor* holder) {
        if (clip.request_mode != 2 && clip.request_mode != 10) return nullptr;
        clip.holder = holder;
        clip.request_mode = 3;
        return clip.item_actor;
    }
    // Only the current holder may change the mode. A call by anyone else returns 0 and leaves no
    // trace in the log, so each logged mode is a change that really happened.
    static s32 change_mode(Actor* actor, s32 mode) {
        if (actor != clip.holder) return 0;
        log.push_back("mode " + std::to_string(mode));
        clip.request_mode = (u8)mode;
        return 1;
    }
    // The clip is wiped first, which also drops the holder and lets the next birth succeed. The
    // procedures and the item actor have to be filled in after that, or the wipe would take them
    // away.
    static void reset(Actor* item_actor) {
        clip = {};
        clip.birth_proc = birth;
        clip.chg_master_proc = change_holder;
        clip.chg_request_mode_proc = change_mode;
        clip.item_actor = item_actor;
        log.clear();
    }
};

// The April-fool control as its clip answers.
struct Fool {
    // Set by the test and never cleared by the clip itself, because talk_set does nothing: a joke
    // stays due until the test says otherwise.
    static inline s32 due = 0;
    static inline std::vector<std::string> log;
    // The answer is inverted: 0 means a joke is due for this character, 1 means an ordinary talk.
    static s32 talk_chk(u16 id) { return id == aCR_NPC_ID && due ? 0 : 1; }
    static void talk_set(u16) {}
    static s32 get_msg(u16 id, s32 mark) {
        log.push_back(std::to_string(id) + " " + std::to_string(mark));
        return 15280;
    }
    // The initialiser goes by position, so the three functions must stand in the order of the
    // clip's members.
    static inline Aprilfool_Control_clip clip = {talk_chk, talk_set, get_msg};
};

std::vector<Msg> curator_messages() {
    std::vector<Msg> m;
    // Openings: a resident's first talk leads to the donation question.
    for (int n : {12113, 12114, 12115, 12116, 12117, 12118, 12171, 12172, 12173, 12174, 12180, 12181, 12182})
        m.push_back({n, {text("open"), code("END")}});
    // The next message number travels as two bytes, high one first: 12112 is 0x2F50, so the code
    // carries 0x2F and 0x50.
    for (int n : {12110, 12111})
        m.push_back({n, {text("welcome"), code("SET_CONTINUE", {12112 >> 8, 12112 & 0xFF}), code("CONTINUE")}});
    // The question is built in pieces because choice(3) yields several parts, which must come
    // after the text and before the closing CONTINUE.
    std::vector<MsgPart> question = {text("donate?")};
    for (const MsgPart& p : choice(3)) question.push_back(p);
    question.push_back(code("CONTINUE"));
    m.push_back({12112, question});
    // The new single fossil's message puts the item away (timing code 14).
    m.push_back({12163, {text("a fossil "), order(4, 1, 14), text("kept"), code("CONTINUE")}});
    for (int n : {12165, 12147}) m.push_back({n, {text("check"), code("CONTINUE")}});
    for (int n : {12150, 12151, 15280}) m.push_back({n, {text("bye"), code("END")}});
    // Another new fossil: put away too; the shown item that comes back.
    m.push_back({12175, {text("new "), order(4, 1, 14), text("kept"), code("CONTINUE")}});
    for (int n : {12131, 12140, 12135}) m.push_back({n, {text("react"), code("CONTINUE")}});
    for (int n : {12152, 12158, 12164}) m.push_back({n, {text("bones"), code("CONTINUE")}});
    // The music item: handed at timing code 2.
    m.push_back({633, {text("for you "), order(4, 1, 2), text("here"), code("END")}});
    return m;
}

class Curator : public SpecialNpcScene {
protected:
    // The default is a resident with empty pockets, an empty museum, no music due and the clock at
    // 20 * 3600 = 72000, when the curator is awake. A last scene of -1 makes him forget an earlier
    // greeting. The scene's settings and messages are in place before the base SetUp runs.
    void SetUp() override {
        house_ = true;
        with_model_ = true;
        messages_ = curator_messages();
        common_data.time.now_sec = 20 * 3600;
        common_data.last_scene_no = -1;
        set_player(0);
        clear_museum();
        Private_info& p = Save_Get(private_info)[0];
        std::memset(p.pockets, 0, sizeof(p.pockets));
        std::memset(p.pocket_cond, 0, sizeof(p.pocket_cond));
        p.music_live_version = 0;
        Save_Get(music_live_offer) = 0;
        SpecialNpcScene::SetUp();
        add_special(aCR_PROFILE_ID, aCR_NPC_ID, actor_profile_181);
        Fool::due = 0;
        Fool::log.clear();
    }
    // The April-fool pointer is removed here because it refers to a static clip that outlives the
    // test; left in place, it could put a joke into a later test's talk.
    void TearDown() override {
        CLIP(CLIP_APRILFOOL) = nullptr;
        clear_museum();
        set_player(0);
        SpecialNpcScene::TearDown();
    }
    // The cast relies on the Npc_actor standing at the very start of Npc_Curator. A failed spawn
    // comes back as null, so callers assert on the result before using it.
    Npc_Curator* make_curator() {
        Npc_actor* n = spawn(aCR_PROFILE_ID, aCR_NPC_ID);
        return n != nullptr ? reinterpret_cast<Npc_Curator*>(n) : nullptr;
    }
    // Frames with the button down until his talk has begun and its init ran.
    bool begin_talk(Npc_Curator* c) {
        // Three waits in a row, each with its own frame limit: the button starts the talk, the
        // talk action reaches step 2, and then a message number appears. Only after the last can a
        // test read which opening he chose. A wait that runs out returns false instead of hanging.
        if (!until([&] { return c->npc.talk_state != 0; }, 10, BUTTON_A)) return false;
        mDemo_Set_SpeakerAble();
        return until([&] { return c->npc.action == c->npc.talk_act && c->npc.action_step == 2; }, 80) &&
               until([&] { return mMsg_Get_msg_num(w_) != -1; }, 60);
    }
    // From the opening to the pockets, the item shown and taken, up to his
    // reaction (state 10 left); nothing chosen: item 0.
    bool show(Npc_Curator* c, u16 item, s32 pocket) {
        // This needs an opening that leads on to the question 12112, so it suits a resident's
        // first talk, not a visitor's or one in a complete museum.
        if (!begin_talk(c) || !press_until([&] { return mMsg_Get_msg_num(w_) == 12112; }, 40) || !answer(0))
            return false;
        if (!until([&] { return c->talk_step == 7; }, 100)) return false;
        // The helper closes the pockets in the player's place: it clears the menu kind and leaves
        // the choice in the list, with item 0 and slot 15 for nothing chosen. Both are set before
        // the next frame, in which the curator can read them.
        play()->submenu.menu_kind = 0;
        play()->submenu.selected_list[0] = {item, (u8)(item != 0 ? pocket : 15)};
        if (item != 0) {
            // Step 8 waits for the player to hold the item out. Making him the holder in mode 2 is
            // what Hand::change_holder requires before it passes the item on.
            if (!until([&] { return c->talk_step == 8; }, 5)) return false;
            Hand::clip.holder = player_;
            Hand::clip.request_mode = 2;
        }
        // Leaving steps 7 to 10 is not enough, since the window can still carry the question's
        // number; the second wait makes sure the reaction is the message being read.
        return until([&] { return c->talk_step != 7 && c->talk_step != 8 && c->talk_step != 9 && c->talk_step != 10; },
                      200) &&
               until([&] { return mMsg_Get_msg_num(w_) != 12112; }, 20);
    }
    // Answers the open choice with choice n.
    bool answer(s32 n) {
        // The buttons are pressed only once the choice is in state 2, so that they act on the open
        // choice. Choice n is reached by n presses down from the first entry.
        if (!until([&] { return w_->choice.state == 2; }, 200)) return false;
        for (s32 i = 0; i < n; i++) frame(BUTTON_DDOWN);
        frame(BUTTON_A);
        return true;
    }
};

}  // namespace

TEST_F(Curator, ConstructedAsTheProfileSays) {
    EXPECT_EQ(actor_profile_181.id, 181);
    EXPECT_EQ(actor_profile_181.part, ACTOR_PART_NPC);
    EXPECT_EQ(actor_profile_181.flags, 0u);
    EXPECT_EQ(actor_profile_181.name, aCR_NPC_ID);
    EXPECT_EQ(actor_profile_181.bank, 3);
    // The profile's size is pinned to a number, so a change to it has to be repeated here.
    EXPECT_EQ(actor_profile_181.class_size, 3496u);
    Npc_Curator* c = make_curator();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->npc.actor.world.position.x, 20.0f);
    EXPECT_EQ(c->npc.actor.col_status.weight, 255);
    EXPECT_EQ(c->setup_talk_action, aCR_setupTalkAction);
    EXPECT_EQ(c->npc.schedule_index, aNS_SPECIAL_SCHEDULE);
    EXPECT_EQ(c->music_item, 0) << "no music due";
    // The think and action numbers are looked at only after a frame has run; the values above are
    // checked straight after construction.
    frame();
    EXPECT_EQ(c->npc.think_idx, aNS_HOUSE_SPECIAL_THINK);
    EXPECT_EQ(c->npc.action, aNS_HOUSE_SPECIAL_ACT);
    EXPECT_EQ(c->npc.action_type, 2);
    EXPECT_EQ(c->npc.hide_request, 0);
}

// The four rows are the edges of the sleeping time, each with a new curator, so they test the idle
// action he starts with. The part after the loop keeps one curator and moves the clock under him,
// which tests the changes between actions.
TEST_F(Curator, IdleActionsFollowTheClock) {
    struct Case {
        s32 sec;
        s32 idle;
        u32 flags;
        u16 head_step;
    } cases[] = {
        {21599, aCR_IDLE_AWAKE, 0, 1024},
        {21600, aCR_IDLE_ASLEEP, 0x100, 256},
        {64799, aCR_IDLE_ASLEEP, 0x100, 256},
        {64800, aCR_IDLE_AWAKE, 0, 1024},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sec);
        common_data.time.now_sec = k.sec;
        Npc_Curator* c = make_curator();
        ASSERT_NE(c, nullptr);
        frame();
        frame();
        EXPECT_EQ(c->idle_action, k.idle);
        EXPECT_EQ(c->npc.condition_flags, k.flags);
        EXPECT_EQ(c->npc.head_step_y, k.head_step);
        EXPECT_EQ(c->npc.anime_no, k.idle == aCR_IDLE_ASLEEP ? 10 : 6);
        Actor_info_delete(info(), &c->npc.actor, play());
        frame();
    }
    // Asleep at night wakes; awake by day dozes 360 frames, then sleeps.
    common_data.time.now_sec = 30000;
    Npc_Curator* c = make_curator();
    ASSERT_NE(c, nullptr);
    frame();
    ASSERT_EQ(c->idle_action, aCR_IDLE_ASLEEP);
    common_data.time.now_sec = 64800;
    frame();
    EXPECT_EQ(c->idle_action, aCR_IDLE_AWAKE);
    // One second back puts the clock inside the sleeping time again. A curator who is already
    // awake does not fall asleep at once but dozes first, unlike one created at that hour.
    common_data.time.now_sec = 64799;
    frame();
    EXPECT_EQ(c->idle_action, aCR_IDLE_DOZING);
    // The timer is already counted down once in the frame that starts the doze, so 360 reads 359.
    // After 358 more frames it stands at 1 and he still dozes; the next frame brings it to 0 and
    // he sleeps. Only then is the flag 0x100 set.
    EXPECT_EQ(c->doze_timer, 359);
    EXPECT_EQ(c->npc.condition_flags, 0u);
    for (s32 i = 0; i < 358; i++) frame();
    EXPECT_EQ(c->idle_action, aCR_IDLE_DOZING);
    frame();
    EXPECT_EQ(c->idle_action, aCR_IDLE_ASLEEP);
    EXPECT_EQ(c->npc.condition_flags, 0x100u);
}

// The step shows where the talk goes on: 2 for a resident while the museum is incomplete, 1 for a
// visitor's first talk, and 0 for a greeted visitor or a complete museum.
TEST_F(Curator, OpeningsOfTalksAndTheGreetingOfAVisit) {
    struct Case {
        const char* what;
        u8 player;
        s32 sec;
        bool dozing;
        bool greeted;
        bool all;
        s32 msg;
        s32 step;
    } cases[] = {
        {"resident at night, first talk", 0, 70000, false, false, false, 12111, 2},
        {"resident asleep, first talk", 0, 21600, false, false, false, 12110, 2},
        {"resident asleep, greeted", 0, 30000, false, true, false, 12113, 2},
        {"resident dozing, greeted", 0, 30000, true, true, false, 12182, 2},
        {"visitor at night, first talk", 4, 70000, false, false, false, 12172, 1},
        {"visitor asleep, greeted", 4, 30000, false, true, false, 12173, 0},
        {"all complete, dozing, first talk", 0, 30000, true, false, true, 12116, 0},
        {"all complete, visitor at night, greeted", 4, 3000, false, true, true, 12118, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        set_player(k.player);
        common_data.time.now_sec = k.sec;
        clear_museum();
        if (k.all)
            for (s32 col : {FOSSIL, ART, FISH, INSECT}) fill(col, 1);
        Npc_Curator* c = make_curator();
        ASSERT_NE(c, nullptr);
        frame();
        frame();
        // The clock alone would have him asleep at 30000, as dozing only follows being awake. The
        // doze is therefore started by hand, after the frames in which he settles into his first
        // action.
        if (k.dozing) aCR_setupAction(&c->npc.actor, play(), aCR_IDLE_DOZING);
        // Bit 0 is the curator's greeting and 0x80 stands for other bits that must survive. The
        // flags are set after he is created, because his construction clears bit 0 when the last
        // scene is -1.
        common_data.npc_talk_flags = k.greeted ? 0x81 : 0x80;
        ASSERT_TRUE(begin_talk(c));
        EXPECT_EQ(mMsg_Get_msg_num(w_), k.msg);
        EXPECT_EQ(c->talk_step, k.step);
        // Talking wakes him from sleep or doze, and the faster head turn of 1024 comes back with
        // it. The opening still goes by the state he was in before.
        EXPECT_EQ(c->idle_action, aCR_IDLE_AWAKE);
        EXPECT_EQ(c->npc.head_step_y, 1024);
        EXPECT_EQ(common_data.npc_talk_flags, 0x81) << "greeted; other characters' bits kept";
        // The talk is cut off rather than played out, so the window and the demo are reset by hand
        // before he is deleted; otherwise the next case would start inside this talk.
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        Actor_info_delete(info(), &c->npc.actor, play());
        frame();
    }
}

// The greeting is kept or dropped during construction, with no frame needed, by the scene the
// player came from: 36 to 39 keep it, while their neighbours 35 and 40 do not. Starting from 0x03,
// dropping it must leave 0x02, so bit 1 is untouched.
TEST_F(Curator, TheGreetingLastsThroughTheExhibitionRooms) {
    struct Case {
        s32 from;
        u8 kept;
    } cases[] = {{-1, 0}, {35, 0}, {36, 1}, {37, 1}, {38, 1}, {39, 1}, {40, 0}};
    for (const Case& k : cases) {
        common_data.last_scene_no = k.from;
        common_data.npc_talk_flags = 0x03;
        Npc_Curator* c = make_curator();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(common_data.npc_talk_flags, k.kept ? 0x03 : 0x02) << k.from;
        Actor_info_delete(info(), &c->npc.actor, play());
        frame();
    }
}

TEST_F(Curator, AnAprilFoolJokeComesFirstWhileDue) {
    CLIP(CLIP_APRILFOOL) = &Fool::clip;
    // The second pass shows that nothing lingers: with no joke due he gives the resident's usual
    // opening 12111, and the joke's message is never asked for, so the log stays empty. While one
    // is due it replaces the opening altogether and the talk does not lead to the question.
    for (s32 due : {1, 0}) {
        SCOPED_TRACE(due);
        Fool::due = due;
        Fool::log.clear();
        Npc_Curator* c = make_curator();
        ASSERT_NE(c, nullptr);
        frame();
        frame();
        ASSERT_TRUE(begin_talk(c));
        EXPECT_EQ(mMsg_Get_msg_num(w_), due ? 15280 : 12111);
        EXPECT_EQ(c->talk_step, due ? 0 : 2);
        EXPECT_EQ(Fool::log, due ? std::vector<std::string>{"53357 1"} : std::vector<std::string>{});
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        Actor_info_delete(info(), &c->npc.actor, play());
        frame();
    }
}

TEST_F(Curator, TheMusicItemGoesIntoTheFirstFreePocketAtCodeTwo) {
    Actor* item = make(actor_test::FAKE_BG);
    Hand::reset(item);
    CLIP(CLIP_HAND_OVER_ITEM) = &Hand::clip;
    Private_info& p = Save_Get(private_info)[0];
    // The same bit must be set in the town's offer and in the player's record for him to have
    // music ready. Both are set before he is created, because he works out the item during
    // construction.
    Save_Get(music_live_offer) = 1 << 9;
    p.music_live_version = 1 << 9;
    // Only slots 3 and 7 are left free, so the item landing in 3 proves that the search runs from
    // the front.
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) p.pockets[i] = 0x2100;
    p.pockets[3] = 0;
    p.pockets[7] = 0;
    Npc_Curator* c = make_curator();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->music_item, 0x2A89);
    frame();
    frame();
    ASSERT_TRUE(begin_talk(c));
    EXPECT_EQ(mMsg_Get_msg_num(w_), 633);
    EXPECT_EQ(c->talk_step, 34);
    // The message reaches its code: he hands the item over himself.
    ASSERT_TRUE(until([&] { return c->talk_step == 35; }, 100));
    // The item is in the pocket and the player's bit is cleared as soon as the code is reached,
    // before the item is seen changing hands.
    EXPECT_EQ(p.pockets[3], 0x2A89);
    EXPECT_EQ(p.pockets[7], 0);
    EXPECT_EQ(p.music_live_version & (1 << 9), 0) << "marked given";
    // He has used up the timing code himself; the action check after the next frame confirms that
    // the engine did not start a hand-over of its own from it.
    EXPECT_EQ(aNS_timing_code(), 0);
    frame();
    EXPECT_EQ(c->npc.action, c->npc.talk_act) << "not the engine's hand-over";
    EXPECT_EQ(c->music_item, 0);
    EXPECT_EQ(c->npc.handover_item, item);
    ASSERT_TRUE(until([&] { return c->talk_step == 36; }, 60));
    // The birth entry holds the item 10889, which is 0x2A89, then kind 7 and value 0. The item is
    // born in his hand, brought into mode 1 and then held out in mode 2, the mode from which it
    // can be taken.
    EXPECT_EQ(Hand::log, (std::vector<std::string>{"birth 10889 7 0", "mode 1", "mode 2"}));
    frame();
    EXPECT_EQ(c->talk_step, 36) << "held out until taken";
    // The test takes the item in the player's place. Once the holder is no longer the curator, he
    // lets go of the actor and the talk returns to step 0.
    Hand::clip.holder = player_;
    frame();
    EXPECT_EQ(c->talk_step, 0);
    EXPECT_EQ(c->npc.handover_item, nullptr);
    Hand::clip.holder = nullptr;
    ASSERT_TRUE(talk_through());
    // With every pocket full the music waits for another talk.
    p.pockets[3] = 0x2100;
    p.pockets[7] = 0x2100;
    // The first talk emptied music_item, so it is put back by hand to give him something to hand
    // over. The opening 12114 that follows is the greeted one, so the talk with the music counted
    // as this visit's greeting.
    c->music_item = 0x2A89;
    ASSERT_TRUE(until([&] { return c->npc.talk_state == 0; }, 10));
    frame();
    ASSERT_TRUE(begin_talk(c));
    EXPECT_EQ(mMsg_Get_msg_num(w_), 12114) << "a resident's greeted opening at night";
    EXPECT_EQ(c->talk_step, 2);
}

// A whole donation: the question, the pockets, the item taken and examined,
// the reaction, the item put away and the checks that follow.
TEST_F(Curator, DonatingTheLastFossilCompletesTheCollection) {
    struct Case {
        const char* what;
        bool others_complete;
        s32 closing;
        s32 mail;
    } cases[] = {
        {"the last fossil only", false, 12150, 0},
        {"the last of all 136", true, 12151, 1},
    };
    Actor* item = make(actor_test::FAKE_BG);
    Private_info& p = Save_Get(private_info)[0];
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clear_museum();
        // Fossil 20 is the only gap, and the item 8060 fills it: (8060 - 7980) / 4 = 20. The
        // others carry other players' donor states, so the collection is completed by several
        // donors.
        for (s32 n = 0; n < 25; n++)
            if (n != 20) set_info(FOSSIL, n, 2);
        if (k.others_complete)
            for (s32 col : {ART, FISH, INSECT}) fill(col, 3);
        std::memset(p.personal_id.player_name, 'a', sizeof(p.personal_id.player_name));
        p.personal_id.player_id = 0xF000;
        p.personal_id.land_id = 0x3000;
        // Bit 0x40 is cleared in each player's record before a case and once more at the end, so
        // that the result for the completion mail does not depend on what ran before.
        for (Private_info& q : Save_Get(private_info)) q.state_flags &= ~0x40u;
        p.pockets[5] = 8060;
        Hand::reset(item);
        CLIP(CLIP_HAND_OVER_ITEM) = &Hand::clip;
        Npc_Curator* c = make_curator();
        ASSERT_NE(c, nullptr);
        frame();
        frame();
        ASSERT_TRUE(begin_talk(c));
        ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == 12112; }, 40));
        ASSERT_TRUE(answer(0));
        // The window closes and the pockets open.
        ASSERT_TRUE(until([&] { return c->talk_step == 7; }, 100));
        EXPECT_EQ(play()->submenu.menu_kind, 1);
        EXPECT_EQ(play()->submenu.param1, 15);
        frame();
        EXPECT_EQ(c->talk_step, 7) << "waits while the menu is open";
        play()->submenu.menu_kind = 0;
        play()->submenu.selected_list[0] = {8060, 5};
        frame();
        EXPECT_EQ(c->talk_step, 8);
        EXPECT_EQ(c->give_item, 8060);
        EXPECT_EQ(c->give_pocket, 5);
        // The player holds it out; he takes and examines it.
        Hand::clip.holder = player_;
        Hand::clip.request_mode = 2;
        ASSERT_TRUE(until([&] { return c->talk_step == 9; }, 5));
        EXPECT_EQ(Hand::clip.target_reaction, 8);
        ASSERT_TRUE(until([&] { return c->talk_step == 10; }, 80));
        // The curator could take the item only because the player held it in mode 2; had the
        // change been refused, the holder would still be the player.
        EXPECT_EQ(Hand::clip.holder, &c->npc.actor);
        EXPECT_EQ(c->npc.talk_anime, 32);
        // The window comes back with his reaction; the message puts it away.
        ASSERT_TRUE(until([&] { return c->talk_step == 27; }, 100));
        EXPECT_EQ(mMsg_Get_msg_num(w_), 12163);
        // The exhibit is recorded and the pocket emptied while he still has the item in hand.
        // State 1 stands for player 0, one more than his number.
        EXPECT_EQ(mMmd_FossilInfo(20), 1) << "displayed as the first player's";
        EXPECT_EQ(p.pockets[5], 0);
        frame(BUTTON_A);
        frame(BUTTON_A);
        EXPECT_EQ(mMsg_Get_msg_num(w_), 12163) << "held while he holds the item";
        // A null holder is how the test says that the item has been put away. Until then he holds
        // the message back, so the two button presses above change nothing.
        Hand::clip.holder = nullptr;
        frame();
        // A single fossil goes on to step 33, whereas a skeleton's part goes on to step 32 in the
        // next test.
        EXPECT_EQ(c->talk_step, 33);
        EXPECT_EQ(c->check_msg_no, 12165);
        EXPECT_EQ(c->npc.talk_anime, -1);
        ASSERT_TRUE(press_until([&] { return c->talk_step == 0; }, 100));
        EXPECT_EQ(mMsm_CheckSendCompMail(), k.mail);
        ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == k.closing; }, 40));
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return c->npc.talk_state == 0; }, 10));
        mDemo_Init(play());
        Actor_info_delete(info(), &c->npc.actor, play());
        frame();
    }
    for (Private_info& q : Save_Get(private_info)) q.state_flags &= ~0x40u;
}

TEST_F(Curator, ReactionsToWhatIsShownAndTheSkeletonCheck) {
    struct Case {
        const char* what;
        u16 item;
        std::vector<std::pair<s32, s32>> shown;  // fossil number, donor state
        s32 art0;                                // donor state of painting 0
        // For paintings the reaction is the group's first message plus the collection number 1:
        // 12139 + 1 for his own gift and 12135 + 1 for another player's.
        s32 msg;                                 // his reaction
        s32 state;
        s32 check_msg;  // after the item is put away (0: not put away)
        s32 check_state;
    } cases[] = {
        {"nothing chosen", 0, {}, 0, 12131, 0, 0, 0},
        {"a painting this player gave", 4780, {}, 1, 12140, 12, 0, 0},
        {"a painting another player gave", 4780, {}, 3, 12135 + 1, 12, 0, 0},
        {"the last triceratops part", 7988, {{0, 1}, {1, 4}}, 0, 12175, 19, 12152, 32},
        {"a triceratops part short of the rest", 7988, {{0, 1}}, 0, 12175, 19, 12164, 32},
        {"the mammoth's second part", 8056, {{18, 2}}, 0, 12175, 19, 12158, 32},
    };
    Actor* item = make(actor_test::FAKE_BG);
    Private_info& p = Save_Get(private_info)[0];
    // State 3 in the painting cases means player 2, so this is the record whose name must appear
    // in the message. The name is six bytes without a terminator, which is why the check further
    // down also compares exactly six.
    std::memcpy(Save_Get(private_info)[2].personal_id.player_name, "Ronja ", 6);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clear_museum();
        for (auto [n, v] : k.shown) set_info(FOSSIL, n, v);
        set_info(ART, 0, k.art0);
        p.pockets[2] = k.item;
        Hand::reset(item);
        CLIP(CLIP_HAND_OVER_ITEM) = &Hand::clip;
        Npc_Curator* c = make_curator();
        ASSERT_NE(c, nullptr);
        frame();
        frame();
        ASSERT_TRUE(show(c, k.item, 2));
        EXPECT_EQ(c->give_item, k.item);
        EXPECT_EQ(c->talk_step, k.state);
        EXPECT_EQ(mMsg_Get_msg_num(w_), k.msg);
        if (k.art0 == 3) { EXPECT_EQ(std::string((const char*)w_->free_str[0].str, 6), "Ronja "); }
        if (k.check_msg != 0) {
            // The part of a skeleton waits at step 26 for the item to be put away, where the
            // single fossil waits at 27. By then it is already recorded: 7988 is fossil (7988 -
            // 7980) / 4 = 2, the last of parts 0 to 2, so the check finds type 0 complete. With
            // part 1 missing, the same item leads to 12164.
            ASSERT_TRUE(until([&] { return c->talk_step == 26; }, 100));
            EXPECT_EQ(mMmd_FossilInfo((k.item - 7980) / 4), 1);
            Hand::clip.holder = nullptr;
            frame();
            EXPECT_EQ(c->talk_step, k.check_state);
            EXPECT_EQ(c->check_msg_no, k.check_msg);
            // The check's number is stored as soon as the item is gone, but the window moves on to
            // it only after the reaction has been read through, so the button is pressed until it
            // shows.
            ASSERT_TRUE(press_until([&] { return mMsg_Get_msg_num(w_) == k.check_msg; }, 40));
        }
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        Actor_info_delete(info(), &c->npc.actor, play());
        frame();
    }
    clear_museum();
}
