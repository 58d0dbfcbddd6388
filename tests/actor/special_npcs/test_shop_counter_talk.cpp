// The clerk's counter services played through whole talks: the roof colour
// pages of an extension order at the door greeting, the statue question,
// making and checking item passwords from the question menu, and ordering a
// monument by row and column. Real engine, demo manager and message window
// with the talks' messages added to the synthetic archive; the player picks
// answers in the choice window and the menus' results are left as the
// menus would leave them.
#include "scripted_rand.h"
#include "shop_scene.h"

#include "actor/special_npcs/ac_shop_master.h"
#include "actor/structures/ac_shop_design.h"
#include "camera_events/m_demo.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_home.h"
#include "player_records/m_password.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "villagers/m_town_tune.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace special_npc_test;
using namespace shop_scene;

namespace {

const u8 kFriend[6] = {'J', 'o', ' ', ' ', ' ', ' '};

u16 no_item(s32, s32) { return 0; }
Shop_Design_clip design_clip = {nullptr, no_item, nullptr};

std::vector<MsgPart> parts(std::initializer_list<std::vector<MsgPart>> l) {
    std::vector<MsgPart> out;
    for (const auto& v : l) out.insert(out.end(), v.begin(), v.end());
    return out;
}
MsgPart set_continue(int n) { return code("SET_CONTINUE", {n >> 8, n & 0xFF}); }
// n choices (the archive's first four choice texts, repeated) whose answer
// goes to (row, column) of the order table.
std::vector<MsgPart> choices(int n, int row = 4, int col = 9) {
    std::vector<MsgPart> p;
    for (int i = 0; i < n; i++) p.push_back(code("CHOICE_ADD", {0, i % 4}));
    p.push_back(code("CHOICE", {row, col}));
    return p;
}
// A question whose answer (1-based) goes to (4, 9); an answer stands at a
// continue stop, so the message to continue with is set before the choice.
Msg question(int n, int answers, int then = -1) {
    std::vector<MsgPart> p = {text("q" + std::to_string(n))};
    if (then >= 0) p.push_back(set_continue(then));
    const std::vector<MsgPart> c = choices(answers);
    p.insert(p.end(), c.begin(), c.end());
    return {n, p};
}
// A question whose choices the clerk fills in.
Msg menu(int n, int then = -1) {
    std::vector<MsgPart> p = {text("m" + std::to_string(n))};
    if (then >= 0) p.push_back(set_continue(then));
    p.push_back(code("CHOICE", {4, 9}));
    return {n, p};
}
// The cue the clerk waits for before a menu opens.
Msg cue(int n) { return {n, {text("c" + std::to_string(n)), order(4, 9, 1), code("CONTINUE")}}; }
Msg plain(int n, int then = -1) {
    if (then < 0) return {n, {text("p" + std::to_string(n)), code("END")}};
    return {n, {text("p" + std::to_string(n)), set_continue(then), code("CONTINUE")}};
}

// Archive numbers of the talks (clerk numbers in the comments).
enum : int {
    kQuestion = 4242,   // 23, the question menu
    kColours = 4219,    // 0, extension: three colours and "more"
    kColourOrBasement = 4223,  // 4
    kStatue = 4227,     // 8
    kPwMenu = 4269,     // 50
    kPage1 = 4331,      // colour pages 1-4: they write their page to (4, 9)
    kStatue2 = 4336,    // the statue's second question
    kPickItem = 4337,   // the cue before the inventory
    kShowPw = 4338,     // the made password
    kRowQ = 4339,       // which row
    kThanks = 4340,
    kNameAgain = 4341,  // the cue to enter the island's name again
};

std::vector<Msg> counter_messages() {
    std::vector<Msg> m;
    m.push_back(question(kQuestion, 6));
    // Roof colours: the first page is the greeting's question; every page
    // has three colours and "more"; the fourth page is one too many and
    // leads back to the first.
    m.push_back(question(kColours, 4, kPage1));
    for (int page = 1; page <= 4; page++) {
        const int next = page < 4 ? kPage1 + page : kPage1;
        m.push_back({kPage1 + page - 1,
                     parts({{text("page" + std::to_string(page)), order(4, 9, page), set_continue(next)},
                            choices(4, 255, 0)})});
    }
    m.push_back(question(kColourOrBasement, 2, kColours));
    m.push_back(question(kStatue, 3, kStatue2));
    m.push_back(question(kStatue2, 2, kThanks));
    // The island's name.
    m.push_back(cue(11977));                       // 227 the island: name it
    m.push_back(question(11983, 2, kNameAgain));   // the name right?
    m.push_back(cue(kNameAgain));
    m.push_back(cue(11986));                       // another player's island has it
    // Passwords.
    m.push_back(question(kPwMenu, 3));
    m.push_back(cue(15871));                       // 301 whom to?
    m.push_back(cue(15872));                       // 302 not this town
    m.push_back(question(15873, 3, kPickItem));    // 303 the address right?
    m.push_back(cue(kPickItem));
    m.push_back(question(15875, 2, kPickItem));    // 305 nothing picked
    m.push_back(question(15876, 3, kShowPw));      // 306 make it?
    m.push_back({kShowPw, {text("pw "), code("ITEM_STR", {3}), code("ITEM_STR", {4}), code("END")}});
    m.push_back(plain(15878, kQuestion));          // 308 backed out
    m.push_back(plain(15870, kQuestion));          // 300 nothing to carry
    m.push_back(cue(15882));                       // 312 type it in
    m.push_back(question(15883, 2));               // 313 wrong, again?
    m.push_back(question(15894, 2));               // 324 someone else's, again?
    m.push_back(plain(15884, kQuestion));          // 314 not to the end
    m.push_back({15889, {text("yours"), order(4, 1, 2), code("CONTINUE")}});  // 319 the present
    m.push_back(plain(15892));                     // 322 magazine, lost
    m.push_back(plain(15893, kQuestion));          // 323 three done
    m.push_back(plain(15881, kQuestion));          // 311 pockets full
    // Monuments.
    m.push_back(question(2873, 3));                // 403 order or remove
    m.push_back(menu(2876, kRowQ));                // 406 which monument
    m.push_back(menu(kRowQ));
    m.push_back(menu(2877));                       // 407 which column
    m.push_back(plain(2878));                      // 408 not enough money
    m.push_back(question(2879, 2, kThanks));       // 409 a free plot: order?
    m.push_back(question(2880, 2, kThanks));       // 410 replaces a monument: order?
    m.push_back(plain(kThanks));
    return m;
}

class ShopCounterTalk : public ShopTalkScene {
protected:
    void SetUp() override {
        messages_ = counter_messages();
        ShopTalkScene::SetUp();
        if (HasFatalFailure()) return;
        // The clerk reads the player's own record.
        whole_player_at(200.0f, 300.0f);
        add_special(48, actor_profile_48.name, actor_profile_48);
        CLIP(CLIP_SHOP_DESIGN) = &design_clip;
        set_up_town();
        common_data.last_scene_no = 0;
        me().loan = 100;  // no house offer unless a test asks for one
    }
    void TearDown() override {
        CLIP(CLIP_SHOP_DESIGN) = nullptr;
        common_data.now_private = nullptr;
        common_data.door_data = {};
        clear_town();
        ShopTalkScene::TearDown();
    }
    Private_info& me() { return Save_Get(private_info)[0]; }
    Home_info& home() { return *aNSC_current_home(); }

    Shop_clerk_actor* clerk(f32 x, f32 z) {
        Npc_actor* n = spawn(48, actor_profile_48.name, x, z);
        // The test scene has no field block to keep him in.
        if (n != nullptr) n->range_kind = 0;
        return reinterpret_cast<Shop_clerk_actor*>(n);
    }
    // Shows msg, then answers n.
    void answer_at(s32 msg, s32 n) {
        ASSERT_TRUE(press([&] { return shows(msg) && mChoice_check_main_normal(mChoice_Get_base_window_p()); }, 300))
            << "shows " << mMsg_Get_msg_num(w_) << " not " << msg;
        answer(n);
    }
    // The menu the clerk opened is closed as the player left it.
    void close_menu(s32 kind, u16 item, u8 slot) {
        ASSERT_TRUE(run([&] { return play()->submenu.menu_kind == kind; }, 200)) << "menu " << kind;
        play()->submenu.menu_kind = 0;
        play()->submenu.open_flag = 0;
        play()->submenu.selected_count = item != 0 || slot != 0 ? 1 : 0;
        play()->submenu.selected_list[0] = {item, slot};
    }
    // The player talks to the clerk at the counter; he asks his question.
    Shop_clerk_actor* at_question_menu() {
        Shop_clerk_actor* k = clerk(200.0f, 340.0f);
        if (k == nullptr) return nullptr;
        frame();
        player_->world.position = {200.0f, 0.0f, 300.0f};
        player_->shape_info.rot.y = 0;
        if (!run([&] { return mDemo_Check(aNSC_DEMO_TALK, &k->npc.actor) != 0; }, 40, true)) return nullptr;
        if (!run([&] { return k->clerk_action == 22 && shows(kQuestion); }, 100)) return nullptr;
        return k;
    }
    // The player walks in through the door; the clerk greets him.
    Shop_clerk_actor* greeted() {
        common_data.door_data.door_actor = 0x1234;
        Shop_clerk_actor* k = clerk(200.0f, 200.0f);
        if (k != nullptr) mPlib_fake_force_speak_actor = &k->npc.actor;
        return k;
    }
    void end_talk(Shop_clerk_actor* k) {
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        mPlib_fake_force_speak_actor = nullptr;
        common_data.door_data.door_actor = 0xFFFF;
        Actor_info_delete(info(), &k->npc.actor, play());
        frame();
    }
};

// ---- extension and roof colour ----

// Three colours a page and "more": the page the message shows and the
// answer make the colour; a colour past the last orders nothing and the
// pages go round again; every order is written once.
TEST_F(ShopCounterTalk, RoofColourPagesOrderTheExtension) {
    struct Case {
        const char* what;
        std::vector<s32> answers;  // on the greeting's page, then the pages after it
        s32 colour;
    } cases[] = {
        {"first page, third colour", {2}, 2},
        {"second page, first colour", {3, 0}, 3},
        {"third page, second colour", {3, 3, 1}, 7},
        {"last page, third colour", {3, 3, 3, 2}, 11},
        {"past the last colour, then the second page's second", {3, 3, 3, 3, 0, 1}, 4},
        {"past the last colour twice", {3, 3, 3, 3, 2, 3, 3, 3, 1, 2}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        me().loan = 0;
        home().size_info = 0;
        home().order_roof_color = 0xFF;
        home().order_day = 0;
        Shop_clerk_actor* k = greeted();
        ASSERT_NE(k, nullptr);
        ASSERT_TRUE(run([&] { return k->clerk_action == 13; }, 60)) << k->clerk_action;
        for (size_t i = 0; i < c.answers.size(); i++) {
            const s32 msg = i == 0 ? kColours : kPage1 + static_cast<s32>((i - 1) % 4);
            answer_at(msg, c.answers[i]);
            if (i + 1 < c.answers.size()) {
                frame();
                ASSERT_EQ(k->clerk_action, 14) << "answer " << i;
                EXPECT_EQ((home().size_info >> 3) & 7, 0) << "nothing ordered yet, answer " << i;
            }
        }
        ASSERT_TRUE(run([&] { return k->clerk_action == 2; }, 10)) << k->clerk_action;
        for (s32 f = 0; f < 4; f++) frame();
        EXPECT_EQ(home().order_roof_color, c.colour);
        EXPECT_EQ((home().size_info >> 3) & 7, 1) << "the next size, once";
        EXPECT_EQ(home().size_info & 7, 0) << "built later";
        EXPECT_EQ(home().order_day, 17);
        EXPECT_EQ(home().order_month, 2);
        EXPECT_EQ(home().order_year, 2004);
        end_talk(k);
    }
}

// A house of size 1 without a basement: the basement, or the colour
// question and its extension.
TEST_F(ShopCounterTalk, ColourOrBasement) {
    struct Case {
        s32 answer, colour_answer;
        u8 order_flags, next_size;
    } cases[] = {{1, -1, 0x04, 1}, {0, 1, 0x00, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        me().loan = 0;
        home().size_info = 1 | 1 << 3;
        home().flags = 0;
        home().order_flags = 0;
        home().order_roof_color = 0xFF;
        Shop_clerk_actor* k = greeted();
        ASSERT_NE(k, nullptr);
        ASSERT_TRUE(run([&] { return k->clerk_action == 15; }, 60)) << k->clerk_action;
        answer_at(kColourOrBasement, c.answer);
        if (c.colour_answer >= 0) {
            ASSERT_TRUE(run([&] { return k->clerk_action == 13; }, 10));
            answer_at(kColours, c.colour_answer);
            EXPECT_EQ(home().order_roof_color, c.colour_answer);
        } else {
            EXPECT_EQ(home().order_roof_color, 0xFF);
        }
        ASSERT_TRUE(run([&] { return k->clerk_action == 2; }, 10)) << k->clerk_action;
        EXPECT_EQ(home().order_flags, c.order_flags);
        EXPECT_EQ((home().size_info >> 3) & 7, c.next_size);
        end_talk(k);
    }
}

// The statue: yes, or "tell me more" and then the second answer.
TEST_F(ShopCounterTalk, StatueQuestionAndItsSecondQuestion) {
    struct Case {
        const char* what;
        s32 first, second;
        bool ordered;
    } cases[] = {
        {"yes", 0, -1, true},
        {"more, then yes", 1, 0, true},
        {"more, then no", 1, 1, false},
        {"no", 2, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        me().loan = 0;
        me().state_flags = 0;
        home().size_info = 3 | 4 << 3;
        home().order_flags = 0;
        Save_Set(statue_order_count, 1);
        Shop_clerk_actor* k = greeted();
        ASSERT_NE(k, nullptr);
        ASSERT_TRUE(run([&] { return shows(kStatue); }, 60));
        // He walks out while he asks and stops at the shop's greeting line.
        k->npc.actor.world.position.z = 261.0f;
        ASSERT_TRUE(run([&] { return k->clerk_action == 11; }, 10)) << k->clerk_action;
        answer_at(kStatue, c.first);
        if (c.second >= 0) {
            frame();
            EXPECT_EQ(k->clerk_action, 12) << "the second question is asked";
            EXPECT_EQ(home().order_flags & 0x02, 0) << "not ordered before the second answer";
            answer_at(kStatue2, c.second);
        }
        ASSERT_TRUE(run([&] { return k->clerk_action == 2; }, 10)) << k->clerk_action;
        EXPECT_EQ((home().order_flags & 0x02) != 0, c.ordered);
        EXPECT_EQ(home().size_info >> 6, c.ordered ? 1 : 0) << "the town's second statue";
        EXPECT_EQ(Save_Get(statue_order_count), c.ordered ? 2 : 1);
        EXPECT_NE(me().state_flags & 0x200000, 0u) << "asked once, whatever the answer";
        end_talk(k);
    }
}

// ---- the island's name ----

// The island step names the island at the counter: a name another player's
// island carries is refused with his name and entered again; a free one is
// confirmed, or entered again on the second answer. An answer standing in
// the window from before the talk is no answer to the name's question.
TEST_F(ShopCounterTalk, IslandNameEnteredAtTheCounter) {
    const u8 palm[6] = {'P', 'a', 'l', 'm', ' ', ' '};
    const u8 reef[6] = {'R', 'e', 'e', 'f', ' ', ' '};
    const u8 sand[6] = {'S', 'a', 'n', 'd', ' ', ' '};
    // Player 2 and his island "Palm".
    Private_info& other = Save_Get(private_info)[2];
    std::memcpy(other.personal_id.player_name, "Olaf  ", 6);
    other.personal_id.land_id = 0x3001;
    other.personal_id.player_id = 0xF002;
    Home_info& theirs = Save_Get(homes)[mHS_get_arrange_idx(2)];
    theirs.island.island_flags = 0x01;
    std::memcpy(theirs.island.name, palm, 6);
    struct Entry {
        const u8* name;
        s32 answer;  // to the name's question; -1: refused
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        const u8* kept;
    } cases[] = {
        {"a free name", {{reef, 0}}, reef},
        {"another's island's name, then a free one", {{palm, -1}, {reef, 0}}, reef},
        {"entered again on the second answer", {{reef, 1}, {sand, 0}}, sand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        me().loan = 0;
        home().size_info = 3 | 3 << 3;
        home().order_flags = 0;
        home().island.island_flags = 0;
        std::memset(home().island.name, ' ', 6);
        mChoice_Get_base_window_p()->chose_num = 1;  // an answer of an earlier talk
        Shop_clerk_actor* k = greeted();
        ASSERT_NE(k, nullptr);
        ASSERT_TRUE(run([&] { return shows(11977); }, 60));
        EXPECT_EQ(me().loan, 998000u);
        EXPECT_EQ((home().size_info >> 3) & 7, 4);
        k->npc.actor.world.position.z = 261.0f;
        for (const Entry& e : c.entries) {
            ASSERT_TRUE(press([&] { return k->clerk_action == 7; }, 300)) << k->clerk_action;
            EXPECT_EQ(play()->submenu.menu_kind, 4) << "the line editor";
            std::memcpy(home().island.name, e.name, 6);
            play()->submenu.menu_kind = 0;
            play()->submenu.open_flag = 0;
            const s32 msg = e.answer < 0 ? 11986 : 11983;
            ASSERT_TRUE(run([&] { return shows(msg); }, 300)) << mMsg_Get_msg_num(w_);
            EXPECT_EQ(std::memcmp(w_->free_str[0].str, e.name, 6), 0) << "the name in the question";
            if (e.answer < 0) {
                EXPECT_EQ(std::memcmp(w_->free_str[1].str, "Olaf", 4), 0) << "whose island has it";
                EXPECT_EQ(k->clerk_action, 5);
                continue;
            }
            for (s32 f = 0; f < 6; f++) frame();
            EXPECT_EQ(k->clerk_action, 9) << "waits for the answer";
            answer_at(11983, e.answer);
            frame();
            EXPECT_EQ(k->clerk_action, e.answer == 1 ? 5 : 2);
        }
        EXPECT_EQ(std::memcmp(home().island.name, c.kept, 6), 0);
        EXPECT_EQ(home().island.island_flags, 0x01);
        end_talk(k);
    }
}

// ---- making a password ----

struct Decoded {
    bool ok;
    Mpswd_password pw;
};
Decoded decode(const u8* text) {
    Decoded d{};
    u8 code[1 + mMpswd_NEW_CODE_LEN] = {};
    if (mMpswd_new_decode_code(code + 1, text) != 1) return d;
    code[0] = mMpswd_FORMAT_NEW;
    mMpswd_password(&d.pw, code);
    d.ok = true;
    return d;
}

// The address (another town only), the item from its slot, the password:
// through the menu with each answer of the address and item questions.
TEST_F(ShopCounterTalk, MakingAPassword) {
    const u16 item = 0x2B0F;
    ASSERT_EQ(mMpswd_new_check_present_user(item), 1);
    enum Step { kAddrSame, kAddrOther, kAddrBack, kAddrOk, kAddrChange, kAddrQuit, kNoItem, kRetry, kPick,
                kMake, kChange, kQuit };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool made;
        s32 end_action;
    } cases[] = {
        {"made for a friend in another town", {kAddrOther, kAddrOk, kPick, kMake}, true, 23},
        {"this town's name first", {kAddrSame, kAddrOther, kAddrOk, kPick, kMake}, true, 23},
        {"the address changed, then made", {kAddrOther, kAddrChange, kAddrOther, kAddrOk, kPick, kMake}, true, 23},
        {"no item picked, then one", {kAddrOther, kAddrOk, kNoItem, kRetry, kPick, kMake}, true, 23},
        {"backed out of the address", {kAddrBack}, false, 22},
        {"quit at the address", {kAddrOther, kAddrQuit}, false, 22},
        {"the address changed at the item", {kAddrOther, kAddrOk, kPick, kChange}, false, 50},
        {"quit at the item", {kAddrOther, kAddrOk, kPick, kQuit}, false, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(me().pockets, 0, sizeof me().pockets);
        std::memset(me().pocket_cond, 0, sizeof me().pocket_cond);
        me().pockets[3] = item;
        me().pockets[5] = item;
        me().pocket_cond[5] = 1;  // wrapped: not offered
        Shop_clerk_actor* k = at_question_menu();
        ASSERT_NE(k, nullptr);
        answer(4);
        answer_at(kPwMenu, 0);
        EXPECT_EQ(k->clerk_action, 50);
        EXPECT_EQ(k->pw_item_bits, 1u << 3);
        for (Step s : c.steps) {
            switch (s) {
                case kAddrSame:
                case kAddrOther:
                case kAddrBack:
                    ASSERT_TRUE(press([&] { return k->clerk_action == 52; }, 300)) << k->clerk_action;
                    EXPECT_EQ(std::string(reinterpret_cast<const char*>(k->pw_town_name), 12), std::string(12, ' '))
                        << "the address starts blank";
                    std::memcpy(k->pw_town_name, s == kAddrSame ? kTown : kOther, 6);
                    std::memcpy(k->pw_player_name, kFriend, 6);
                    close_menu(29, 0, s == kAddrBack ? 0 : 1);
                    ASSERT_TRUE(run([&] { return k->clerk_action != 52 && k->clerk_action != 53; }, 300));
                    EXPECT_EQ(k->clerk_action, s == kAddrSame ? 50 : s == kAddrBack ? 22 : 54);
                    ASSERT_TRUE(run([&] { return shows(s == kAddrSame ? 15872 : s == kAddrBack ? 15878 : 15873); },
                                    100));
                    break;
                case kAddrOk: answer_at(15873, 0); break;
                case kAddrChange: answer_at(15873, 1); break;
                case kAddrQuit: answer_at(15873, 2); break;
                case kNoItem:
                case kPick:
                    ASSERT_TRUE(press([&] { return k->clerk_action == 57; }, 300)) << k->clerk_action;
                    EXPECT_EQ(play()->submenu.menu_kind, 1) << "the inventory";
                    close_menu(1, s == kPick ? item : 0, s == kPick ? 3 : 0);
                    ASSERT_TRUE(run([&] { return shows(s == kPick ? 15876 : 15875); }, 300));
                    break;
                case kRetry: answer_at(15875, 0); break;
                case kMake: answer_at(15876, 0); break;
                case kChange: answer_at(15876, 1); break;
                case kQuit: answer_at(15876, 2); break;
            }
        }
        ASSERT_TRUE(run([&] { return k->clerk_action == c.end_action; }, 10)) << k->clerk_action;
        EXPECT_EQ(me().pockets[3], c.made ? 0 : item) << "the item leaves its own slot";
        EXPECT_EQ(me().pockets[5], item);
        if (c.made) {
            const Decoded d = decode(k->pw_text);
            ASSERT_TRUE(d.ok);
            EXPECT_EQ(d.pw.type, mMpswd_TYPE_USER);
            EXPECT_EQ(d.pw.present, item);
            EXPECT_EQ(std::memcmp(d.pw.land_name, kOther, 6), 0);
            EXPECT_EQ(std::memcmp(d.pw.player_name, kFriend, 6), 0);
            EXPECT_EQ(std::memcmp(d.pw.extra_str, kMe, 6), 0) << "from the maker";
            // The talk goes on with the password: both 16-character lines
            // appear whole in the window.
            const std::string shown = "pw " + std::string(reinterpret_cast<const char*>(k->pw_text), 32);
            ASSERT_TRUE(run([&] { return shows(kShowPw) && w_->ended; }, 300)) << mMsg_Get_msg_num(w_);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(w_->page), w_->typed), shown);
        }
        end_talk(k);
    }
}

// ---- checking a password ----

struct Pw {
    u8 text[32];
};
Pw pw_of(s32 kind, s32 rate, const u8* town, const u8* player, u16 item) {
    Pw p;
    mMpswd_make_password(p.text, kind, rate, town, player, kOther, item, 0, 255);
    return p;
}

// Typed and checked: the right one hands its present over; a wrong one
// asks again, where the player types again or stops; only accepted ones
// count.
TEST_F(ShopCounterTalk, CheckingAPassword) {
    const u16 present = 0x2B0F;
    const Pw mine = pw_of(mMpswd_TYPE_USER, 4, kTown, kMe, present);
    const Pw others = pw_of(mMpswd_TYPE_USER, 4, kTown, kFriend, present);
    Pw garbled = mine;
    garbled.text[5] = garbled.text[5] == 'A' ? 'B' : 'A';
    Pw short_one = mine;
    short_one.text[31] = ' ';
    const Pw magazine = pw_of(mMpswd_TYPE_MAGAZINE, 3, kOther, kOther, present);
    struct Try {
        const Pw* pw;
        s32 msg;
        s32 retry;  // the answer to "again?" (-1: none asked)
    };
    struct Case {
        const char* what;
        std::vector<Try> tries;
        s32 end_action;
        s32 counted;
        bool present_given;
    } cases[] = {
        {"right", {{&mine, 15889, -1}}, 67, 1, true},
        {"someone else's, stop", {{&others, 15894, 1}}, 22, 0, false},
        {"wrong, again, right", {{&garbled, 15883, 0}, {&mine, 15889, -1}}, 67, 1, true},
        {"someone else's, again, wrong, stop", {{&others, 15894, 0}, {&garbled, 15883, 1}}, 22, 0, false},
        {"not typed to the end", {{&short_one, 15884, -1}}, 22, 0, false},
        {"magazine, lost", {{&magazine, 15892, -1}}, 23, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common_data.pw_check_count = 1;
        std::memset(me().pockets, 0, sizeof me().pockets);
        std::memset(me().pocket_cond, 0, sizeof me().pocket_cond);
        Shop_clerk_actor* k = at_question_menu();
        ASSERT_NE(k, nullptr);
        answer(4);
        answer_at(kPwMenu, 1);
        EXPECT_EQ(k->clerk_action, 61);
        for (size_t i = 0; i < c.tries.size(); i++) {
            const Try& t = c.tries[i];
            SCOPED_TRACE(i);
            ASSERT_TRUE(press([&] { return k->clerk_action == 63; }, 300)) << k->clerk_action;
            EXPECT_EQ(play()->submenu.menu_kind, 30) << "the password entry";
            std::memcpy(k->pw_text, t.pw->text, 32);
            close_menu(30, 0, 0);
            ASSERT_TRUE(run([&] { return shows(t.msg); }, 300)) << mMsg_Get_msg_num(w_);
            if (t.retry >= 0) {
                answer_at(t.msg, t.retry);
                if (t.retry == 0) {
                    frame();
                    EXPECT_EQ(k->clerk_action, 62) << "straight to the entry";
                } else {
                    ASSERT_TRUE(run([&] { return shows(15884); }, 100));
                }
            }
        }
        if (c.present_given) {
            ASSERT_TRUE(run([&] { return k->clerk_action == 67; }, 100)) << k->clerk_action;
        }
        ASSERT_TRUE(run([&] { return k->clerk_action == c.end_action; }, 10)) << k->clerk_action;
        EXPECT_EQ(common_data.pw_check_count, 1 + c.counted);
        EXPECT_EQ(me().pockets[0], c.present_given ? present : 0);
        if (c.present_given) {
            EXPECT_EQ(me().pocket_cond[0] & 0xF, 1) << "wrapped";
        }
        end_talk(k);
    }
}

// ---- monuments ----

// Order, which monument, which row (and column when the row holds more
// than one block), then the price: the money is taken and the order filed
// only at the confirmation.
TEST_F(ShopCounterTalk, MonumentOrderByRowAndColumn) {
    // Row 1: one plot in block (1, 1). Row 2: blocks (2, 2) and (4, 2).
    // Row 3: a monument in block (3, 3).
    auto lay_out = [] {
        std::memset(Save_Get(fg), 0, sizeof Save_Get(fg));
        put(1, 1, 4, 5, 0x5810);
        put(2, 2, 3, 3, 0x5811);
        put(2, 2, 9, 3, 0x5812);
        put(4, 2, 7, 7, 0x5813);
        put(3, 3, 6, 6, 0x5857);
    };
    const u16 second = mMM_get_monument_name(1);
    const u32 price2 = static_cast<u32>(mMM_get_monument_price(second));
    ASSERT_GT(price2, 0u);
    struct Case {
        const char* what;
        s32 monument, row, column;  // column -1: not asked
        f32 draw;
        u32 money;
        s32 place_msg, confirm;
        u8 bx, bz, ux, uz;
        bool ordered;
    } cases[] = {
        {"row with one plot", 1, 0, -1, 0.0f, 50000, 2879, 0, 1, 1, 4, 5, true},
        {"row of two blocks, the second column", 1, 1, 1, 0.0f, 50000, 2879, 0, 4, 2, 7, 7, true},
        {"first column, the second plot drawn", 1, 1, 0, 0.99f, 50000, 2879, 0, 2, 2, 3, 3, true},
        {"first column, the first plot drawn", 1, 1, 0, 0.0f, 50000, 2879, 0, 2, 2, 9, 3, true},
        {"the monument's row replaces it", 1, 2, -1, 0.0f, 50000, 2880, 0, 3, 3, 6, 6, true},
        {"declined at the price", 1, 0, -1, 0.0f, 50000, 2879, 1, 1, 1, 4, 5, false},
        {"too little money at the row", 1, 0, -1, 0.0f, price2 - 1, 2878, -1, 0, 0, 0, 0, false},
        {"too little money at the column", 1, 1, 1, 0.0f, price2 - 1, 2878, -1, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay_out();
        Save_Set(monument_num, 1);
        mMM_clear_order();
        me().money = c.money;
        const u32 sales = mSP_GetSalesSum();
        Shop_clerk_actor* k = at_question_menu();
        ASSERT_NE(k, nullptr);
        answer(3);
        answer_at(2873, 0);
        ASSERT_TRUE(run([&] { return k->clerk_action == 72; }, 10)) << k->clerk_action;
        answer_at(2876, c.monument);
        EXPECT_EQ(k->clerk_action, 73);
        EXPECT_EQ(k->item_price, static_cast<s32>(price2));
        {
            // Every draw of these frames gives the case's value.
            scripted_rand::Script draw(std::vector<f32>(2000, c.draw));
            answer_at(kRowQ, c.row);
            if (c.column >= 0) {
                ASSERT_TRUE(run([&] { return k->clerk_action == 74; }, 10)) << k->clerk_action;
                answer_at(2877, c.column);
            }
            ASSERT_TRUE(run([&] { return k->cur_msg_no == c.place_msg; }, 10)) << k->cur_msg_no;
        }
        if (c.confirm >= 0) {
            EXPECT_EQ(k->clerk_action, 75);
            EXPECT_EQ(me().money, c.money) << "taken only at the confirmation";
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(w_->free_str[10].str), 1), std::to_string(c.bz));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(w_->free_str[11].str), 1), std::to_string(c.bx));
            answer_at(c.place_msg, c.confirm);
        }
        ASSERT_TRUE(run([&] { return k->clerk_action == 23; }, 10)) << k->clerk_action;
        EXPECT_EQ(me().money, c.ordered ? c.money - price2 : c.money);
        EXPECT_EQ(mSP_GetSalesSum(), sales + (c.ordered ? price2 : 0));
        EXPECT_EQ(mMM_check_order(), c.ordered ? 0 : 1);
        if (c.ordered) {
            const mMM_place_c* o = reinterpret_cast<const mMM_place_c*>(Save_Get(monument_order).data);
            EXPECT_EQ(o->item, second);
            EXPECT_EQ(o->block_x, c.bx);
            EXPECT_EQ(o->block_z, c.bz);
            EXPECT_EQ(o->unit_x, c.ux);
            EXPECT_EQ(o->unit_z, c.uz);
            EXPECT_EQ(at(c.bx, c.bz, c.ux, c.uz), second + 15) << "the order's mark";
            EXPECT_EQ(Save_Get(monument_num), c.place_msg == 2880 ? 1 : 2) << "a replaced monument is not counted twice";
        } else {
            EXPECT_EQ(Save_Get(monument_num), 1);
        }
        end_talk(k);
    }
}

}  // namespace
