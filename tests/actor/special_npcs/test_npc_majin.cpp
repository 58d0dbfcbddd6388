// Grumbolt's visits after an unsaved quit: who comes for which count, his
// spots, the short scolding from the wait to the exit, the guard visit's
// reasons, the typed apology's judging and loop, and the fake reset's black
// screen, line and fade.
#include "special_npc_scene.h"
#include "ko_module_fixture.h"
#include "pc_ko_mode_internal.h"
#include "pc_port_services.h"

#include "actor/special_npcs/ac_npc_majin.h"
#include "actor/special_npcs/ac_npc_marrowby.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "actor/structures/ac_reset_demo.h"
#include "actor/villagers/ac_npc.h"
#include "effect/ef_effect_control.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "message/m_string.h"
#include "pc_main.h"
#include "pi_test.h"
#include "player/m_player.h"
#include "sdk/os.h"
#include "sdk/vi.h"
#include "submenu/m_submenu.h"
#include "zaudio/sound.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace special_npc_test;

void pc_os_clock_start(void);

namespace {

// The effects made and killed.
struct Fx {
    struct Made {
        s32 kind;
        u16 requester;
        s16 a, b;
    };
    static inline std::vector<Made> made;
    static inline std::vector<s32> killed;
    static void make(s32 kind, xyz_t, s32, s16, Game*, u16 item, s16 a, s16 b) { made.push_back({kind, item, a, b}); }
    static void kill(s32 kind, u16) { killed.push_back(kind); }
    static Effect_clip made_clip() {
        Effect_clip c = {};
        c.effect_make_proc = make;
        c.effect_kill_proc = kill;
        return c;
    }
    static inline Effect_clip clip = made_clip();
};

Msg say(int n) { return {n, {text("m"), code("END")}}; }
// A message that reaches its typing point and waits there.
Msg typing_point(int n) { return {n, {text("t"), order(4, 9, 1), code("CONTINUE")}}; }

std::vector<Msg> majin_messages() {
    std::vector<Msg> m;
    for (int n : {6971, 14904, 14914, 14924, 15109, 9053, 9054, 9055, 9056, 9196, 9487, 9490}) m.push_back(say(n));
    for (int n : {9190, 9198, 9199}) m.push_back(typing_point(n));
    return m;
}

class Majin : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        player_class_size_ = sizeof(Player_actor);
        messages_ = majin_messages();
        SpecialNpcScene::SetUp();
        for (u16 id : {aMJN_NPC_ID, aMJN_NPC_ID_2, aMJN_NPC_ID_3, aMJN_NPC_ID_RACKET, aMJN_NPC_ID_5})
            add_special(aMJN_PROFILE_ID, id, actor_profile_108);
        add_special(aMJN2_PROFILE_ID, aMJN2_NPC_ID, actor_profile_112);
        add_special(aMJN3_PROFILE_ID, aMJN3_NPC_ID, actor_profile_30);
        add_special(aMJN4_PROFILE_ID, aMJN4_NPC_ID, actor_profile_105);
        Fx::made.clear();
        Fx::killed.clear();
        CLIP(CLIP_EFFECT) = &Fx::clip;
        demo_ = {};
        mDemo_clip_publish(&clip_, CLIP_DEMO2, &demo_.actor, aRSD_DEMO_KIND);
        common_data.reset_scold_flag = 1;
        common_data.reset_scold_reason = 0;
        common_data.map_owned = 0;
        Save_Get(house_arrange) = 0xE4;  // player n lives in house n
        play()->block_table.block_z = 3;
        mPlib_fake_main_index = 0;
        place_player(2180.0f, 1300.0f);
    }
    void TearDown() override {
        mDemo_clip_withdraw(&clip_, CLIP_DEMO2);
        CLIP(CLIP_EFFECT) = nullptr;
        common_data.reset_scold_flag = 0;
        common_data.reset_scold_reason = 0;
        common_data.player_no = 0;
        Save_Get(house_arrange) = 0;
        l_fade_alpha = 0;
        l_fake_reset_time = 0;
        SpecialNpcScene::TearDown();
    }
    Player_actor* player() { return reinterpret_cast<Player_actor*>(player_); }
    void place_player(f32 x, f32 z) {
        player_->world.position = {x, 0.0f, z};
        player_->world.angle.y = player_->shape_info.rot.y = 0;
    }
    template <typename T>
    T* visit(s16 row, u16 id) {
        Npc_actor* n = spawn(row, id, 0.0f, 0.0f);
        // The player lets him speak to him.
        mPlib_fake_force_speak_actor = &n->actor;
        return reinterpret_cast<T*>(n);
    }
    // Frames as the player lives them: he turns to a speaker, reads on at a
    // message's end, and each line editor is handed to `on_editor`.
    void drive(s32 limit, const std::function<bool()>& done, const std::function<void(u8*)>& on_editor = nullptr) {
        for (s32 f = 0; f < limit && !done(); f++) {
            if (mDemo_CheckDemo()) mDemo_Set_SpeakerAble();
            Submenu& sm = play()->submenu;
            if (sm.menu_kind != 0) {
                editors_.push_back(sm.menu_kind * 100 + sm.param1);
                if (on_editor) on_editor(static_cast<u8*>(sm.param_data));
                sm.menu_kind = 0;
                sm.open_flag = 0;
            }
            const s32 m = mMsg_Get_msg_num(w_);
            if (m != -1 && (shown_.empty() || shown_.back() != m)) shown_.push_back(m);
            frame(w_->ended && (f & 1) ? BUTTON_A : 0);
        }
    }
    Reset_Demo_actor demo_ = {};
    Demo_clip clip_ = {};
    std::vector<s32> shown_;
    std::vector<s32> editors_;
};

// ---- who comes ----------------------------------------------------------------------

// Every count to the visitor, his file, the row he starts talking at and
// the message of that row; counts past 11 cycle and are written back.
TEST_F(Majin, ResetCountToFileRowAndMessage) {
    struct Case {
        u8 count, stored;
        u16 id;
        s16 profile;
        s32 row, msg;  // -1: not a short scolding
    } cases[] = {
        {0, 0, 0xD07C, 108, 3, 14904},   {1, 1, 0xD07C, 108, 3, 14904},   {2, 2, 0xD07D, 108, 4, 14914},
        {3, 3, 0xD03E, 108, 2, 6971},    {4, 4, 0xD065, 112, -1, -1},     {5, 5, 0xD07E, 108, 5, 14924},
        {6, 6, 0xD068, 30, -1, -1},      {7, 7, 0xD069, 105, -1, -1},     {8, 8, 0xD080, 108, 6, 15109},
        {9, 9, 0xD068, 30, -1, -1},      {10, 10, 0xD069, 105, -1, -1},   {11, 11, 0xD03E, 108, 2, 6971},
        {12, 9, 0xD068, 30, -1, -1},     {13, 10, 0xD069, 105, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        u8 count = c.count;
        const s32 visit = aRSD_visit_number(&count);
        EXPECT_EQ(count, c.stored);
        const u16 id = aRSD_majin_name[visit - 1];
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(aNPC_profile_of(id), c.profile);
        if (c.row < 0) continue;
        const s32 row = aMJN_start_row(id);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(aMJN_msg_table[row - 2], c.msg);
    }
    // Any other id in the scolding file is handled as the fifth visitor.
    EXPECT_EQ(aMJN_start_row(0xD0FF), 5);
}

// The spot of each file by house, by the station row, and for a player
// without a house here (the station spot).
TEST_F(Majin, ArrivalSpots) {
    struct Case {
        s16 row;
        u16 id;
        u8 player_no, block_z;
        f32 x, z;
        s16 angle;
        s32 think;
    } cases[] = {
        {aMJN_PROFILE_ID, 0xD07C, 0, 3, 2180, 1460, -11235, 0},
        {aMJN_PROFILE_ID, 0xD07C, 3, 3, 2300, 1740, 11235, 0},
        {aMJN_PROFILE_ID, 0xD07C, 1, 1, 2220, 1020, 16384, 1},
        {aMJN_PROFILE_ID, 0xD07C, 4, 3, 2220, 1020, 16384, 1},
        {aMJN2_PROFILE_ID, aMJN2_NPC_ID, 1, 3, 2260, 1460, 9744, 0},
        {aMJN2_PROFILE_ID, aMJN2_NPC_ID, 2, 1, 2220, 1020, 16384, 1},
        {aMJN3_PROFILE_ID, aMJN3_NPC_ID, 2, 3, 2180, 1740, 0, 0},
        {aMJN3_PROFILE_ID, aMJN3_NPC_ID, 0, 1, 2300, 1020, -32768, 1},
        {aMJN4_PROFILE_ID, aMJN4_NPC_ID, 1, 3, 2300, 1460, 11235, 0},
        {aMJN4_PROFILE_ID, aMJN4_NPC_ID, 4, 3, 2260, 980, 16384, 1},
    };
    mPlib_fake_main_index = mPlayer_INDEX_DOOR;  // still coming out
    for (const Case& c : cases) {
        // Beside him, short of the station line.
        place_player(c.x, c.think == 1 ? 960.0f : c.z);
        SCOPED_TRACE(testing::Message() << c.row << " player " << (int)c.player_no << " block " << (int)c.block_z);
        common_data.player_no = c.player_no;
        play()->block_table.block_z = c.block_z;
        Npc_Majin_base* m = visit<Npc_Majin_base>(c.row, c.id);
        ASSERT_NE(m, nullptr);
        frame();
        frame();
        EXPECT_FLOAT_EQ(m->npc.actor.world.position.x, c.x);
        EXPECT_FLOAT_EQ(m->npc.actor.world.position.z, c.z);
        EXPECT_EQ(m->npc.actor.shape_info.rot.y, c.angle);
        EXPECT_EQ(m->think_idx, c.think);
        EXPECT_EQ(m->npc.actor.col_status.weight, 254);
        Actor_delete(&m->npc.actor);
        frame();
        mDemo_Init(play());
    }
}

// ---- the short scolding -----------------------------------------------------------------

// Waits for the player out of the door, pops out of a hole, speaks only
// after the pop-out, sinks back and ends the reset demo.
TEST_F(Majin, ShortScoldingFromWaitToExit) {
    mPlib_fake_main_index = mPlayer_INDEX_OUTDOOR;
    common_data.reset_scold_reason = 4;
    Npc_Majin* m = visit<Npc_Majin>(aMJN_PROFILE_ID, aMJN_NPC_ID_RACKET);
    ASSERT_NE(m, nullptr);
    demo_.npc = &m->base.npc.actor;
    demo_.lamp_wanted = 0;
    for (s32 i = 0; i < 5; i++) frame();
    EXPECT_EQ(m->base.think_idx, 0) << "the player is still in his door";
    EXPECT_EQ(common_data.reset_scold_reason, 0) << "cleared when the visit's think starts";
    EXPECT_TRUE(Fx::made.empty());
    mPlib_fake_main_index = 0;
    frame();
    EXPECT_EQ(m->base.think_idx, 5);
    ASSERT_EQ(Fx::made.size(), 1u);
    EXPECT_EQ(Fx::made[0].kind, aMJN_HOLE_EFFECT);
    EXPECT_EQ(Fx::made[0].requester, aMJN_HOLE_REQUESTER);
    EXPECT_EQ(Fx::made[0].a, 0);
    EXPECT_EQ(Fx::made[0].b, 1) << "the racket-drawn visitor's hole";
    EXPECT_EQ(demo_.lamp_wanted, 1);
    EXPECT_EQ(m->base.npc.hide_request, 0);
    // No word before the pop-out animation has played once.
    bool early = false;
    drive(300, [&] { return !alive(&m->base.npc.actor); });
    for (s32 n : shown_) early |= n != 14924;
    EXPECT_FALSE(early);
    EXPECT_EQ(shown_, std::vector<s32>({14924}));
    EXPECT_FALSE(alive(&m->base.npc.actor));
    EXPECT_EQ(demo_.npc, nullptr);
    EXPECT_EQ(demo_.lamp_wanted, 0);
    EXPECT_EQ(Fx::killed, std::vector<s32>({aMJN_HOLE_EFFECT}));
}

// The talk's camera codes: look into the camera on 1, back on 255; the
// zoom only toggles from the other state; each code is read once.
TEST_F(Majin, CameraCodes) {
    mPlib_fake_main_index = mPlayer_INDEX_DOOR;
    Npc_Majin* m = visit<Npc_Majin>(aMJN_PROFILE_ID, aMJN_NPC_ID);
    ASSERT_NE(m, nullptr);
    frame();
    Actor* a = &m->base.npc.actor;
    struct Step {
        u16 look, zoom;
        s32 look_camera, zoom_on;
    } steps[] = {
        {0, 255, 0, 0}, {1, 0, 1, 0}, {0, 1, 1, 1}, {0, 1, 1, 1}, {255, 255, 0, 0}, {0, 255, 0, 0}, {0, 1, 0, 1},
    };
    for (const Step& s : steps) {
        mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 3, s.look);
        mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 4, s.zoom);
        aMJN_chk_talk_demo_code(a, play());
        EXPECT_EQ(m->look_camera, s.look_camera);
        EXPECT_EQ(m->zoom_on, s.zoom_on);
        EXPECT_EQ(mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 3), 0);
        EXPECT_EQ(mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 4), 0);
    }
    a->player_angle_y = 0x1234;
    m->look_camera = 0;
    aMJN_chk_talk_demo_code(a, play());
    EXPECT_EQ(m->base.npc.target_angle, 0x1234);
    m->look_camera = 1;
    aMJN_chk_talk_demo_code(a, play());
    EXPECT_EQ(m->base.npc.target_angle, 0);
    EXPECT_EQ(m->base.npc.turn_step, 0x800);
}

// ---- the guard visit -----------------------------------------------------------------------

TEST_F(Majin, GuardReasons) {
    struct Case {
        const char* what;
        u16 buttons;
        u8 map_owned;
        s32 a_pressed;
        u16 forward_item;
        u16 facing;
        s32 want;
    } cases[] = {
        {"nothing", 0, 1, 0, 0, 0x8000, 0},
        {"START", BUTTON_START, 0, 0, 0, 0, 1},
        {"Y", BUTTON_Y, 0, 0, 0, 0, 1},
        {"X with the map", BUTTON_X, 1, 0, 0, 0, 1},
        {"X without", BUTTON_X, 0, 0, 0, 0, 0},
        {"notice board", 0, 0, 1, 7, 0x8000, 1},
        {"map board edge", 0, 0, 1, 13, 0x8000 + 0x1FFF, 1},
        {"past the edge", 0, 0, 1, 13, 0x8000 + 0x2000, 0},
        {"other edge", 0, 0, 1, 11, 0x8000 - 0x1FFF, 1},
        {"label 10", 0, 0, 1, 10, 0x8000, 0},
        {"label 14", 0, 0, 1, 14, 0x8000, 0},
        {"label 0x900", 0, 0, 1, 0x900, 0x8000, 1},
        {"label 0x920", 0, 0, 1, 0x920, 0x8000, 1},
        {"label 0x921", 0, 0, 1, 0x921, 0x8000, 0},
        {"A not pressed", 0, 0, 0, 7, 0x8000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play()->game.pads[0].pressed.button = c.buttons;
        common_data.map_owned = c.map_owned;
        player()->a_pressed = c.a_pressed;
        player()->forward_item = c.forward_item;
        player_->shape_info.rot.y = (s16)c.facing;
        EXPECT_EQ(aMJN2_check_submenu(play()), c.want);
    }
    const s32 rows[] = {0, 4, 4, 5, 5, 5, 0};
    for (s32 reason = 0; reason <= 6; reason++) EXPECT_EQ(aMJN2_row_of_reason(reason), rows[reason]) << reason;
}

// He speaks at once, scolds a menu attempt and a wade, and only the
// player's own talk ends the visit.
TEST_F(Majin, GuardVisit) {
    place_player(2220.0f, 1420.0f);
    Npc_Majin2* m = visit<Npc_Majin2>(aMJN2_PROFILE_ID, aMJN2_NPC_ID);
    ASSERT_NE(m, nullptr);
    Actor* a = &m->base.npc.actor;
    drive(300, [&] { return m->base.think_idx == 3 && !mDemo_CheckDemo(); });
    ASSERT_EQ(m->base.think_idx, 3);
    ASSERT_EQ(Fx::made.size(), 1u);
    EXPECT_EQ(Fx::made[0].a, 1) << "shown at full size at once";
    EXPECT_EQ(shown_, std::vector<s32>({9053}));
    // Nothing tried: he waits.
    for (s32 i = 0; i < 10; i++) frame();
    EXPECT_EQ(m->base.think_idx, 3);
    // Each forbidden try: the row of its reason, its message, back to waiting.
    struct Try {
        const char* what;
        std::function<void(bool)> set;
        s32 row, msg;
    } tries[] = {
        {"the inventory button", [&](bool on) { play()->game.pads[0].pressed.button = on ? BUTTON_START : 0; }, 5,
         9055},
        {"a refused wade", [&](bool on) { player()->cancel_wade = on ? 1 : 0; }, 4, 9054},
        {"the house door", [&](bool on) { common_data.reset_scold_reason = on ? 1 : 0; }, 4, 9054},
        {"a statue", [&](bool on) { common_data.reset_scold_reason = on ? 4 : 0; }, 5, 9055},
    };
    for (const Try& t : tries) {
        SCOPED_TRACE(t.what);
        bool moved = false;
        for (s32 i = 0; i < 10 && !moved; i++) {
            // A frame that keeps what the try set (buttons included).
            t.set(true);
            mDemo_frame(play());
            mDemo_stock_clear();
            Actor_info_call_actor(play(), info());
            mMsg_window_frame(w_, 0);
            moved = m->base.think_idx == t.row;
        }
        t.set(false);
        EXPECT_TRUE(moved);
        shown_.clear();
        drive(300, [&] { return m->base.think_idx == 3 && !mDemo_CheckDemo(); });
        EXPECT_EQ(shown_, std::vector<s32>({t.msg}));
        EXPECT_EQ(common_data.reset_scold_reason, 0);
    }
    EXPECT_EQ(m->base.think_idx, 3);
    // The player talks to him.
    ASSERT_TRUE(until([&] { return m->base.npc.talk_state != 0; }, 20, BUTTON_A));
    drive(400, [&] { return !alive(a); });
    EXPECT_FALSE(alive(a));
    EXPECT_EQ(shown_.back(), aMJN2_MSG_TALK);
}

// ---- the typed apology ------------------------------------------------------------------

class Apology : public Majin {
protected:
    void phrase(s32 i, u8 out[10]) { mString_Load_StringFromRom(out, 10, aMJN3_PHRASE_FIRST + i); }
    static void typed(u8 out[10], const char* s) {
        std::memset(out, ' ', 10);
        std::memcpy(out, s, std::strlen(s) < 10 ? std::strlen(s) : 10);
    }
};

// Rude words by length: 2 for words 0-5, 3 for 6-15, 4 for 16-24, 5 for
// 25-29, 6 for 30 and 7 for 31; found at every start that fits.
TEST_F(Apology, RudeWordTable) {
    const s32 lengths[][2] = {{0, 2}, {5, 2}, {6, 3}, {15, 3}, {16, 4}, {24, 4}, {25, 5}, {29, 5}, {30, 6}, {31, 7}};
    for (const auto& l : lengths) EXPECT_EQ(aMJN3_ng_length(l[0]), l[1]) << l[0];
    for (s32 w : {0, 5, 6, 15, 16, 24, 25, 29, 30, 31}) {
        u8 word[10];
        mString_Load_StringFromRom(word, 10, aMJN3_NG_FIRST + w);
        const s32 len = aMJN3_ng_length(w);
        for (s32 at = 0; at <= 10 - len + 1 && at < 10; at++) {
            u8 text[10];
            std::memset(text, '.', 10);
            std::memcpy(text + at, word, (size_t)(at + len <= 10 ? len : 10 - at));
            EXPECT_EQ(aMJN3_check_ng_word(text), at <= 10 - len ? 1 : 0) << "word " << w << " at " << at;
        }
        // One byte short of the word is no word.
        u8 cut[10];
        std::memset(cut, '.', 10);
        std::memcpy(cut + 2, word, (size_t)(len - 1));
        EXPECT_EQ(aMJN3_check_ng_word(cut), 0) << "word " << w << " cut";
    }
}

// The exact phrase first, then a rude word, else anything else.
TEST_F(Apology, JudgingTable) {
    u8 p3[10], p15[10];
    phrase(3, p3);
    phrase(15, p15);
    struct Case {
        const char* what;
        const u8* text;
        s32 phrase;
        s32 want;
    } ;
    u8 rude[10], other[10], near[10];
    typed(rude, "oh xG# no");
    typed(other, "sorry 04..");
    typed(near, "oh xG no");
    const Case cases[] = {
        {"the phrase", p3, 3, aMJN3_ANSWER_GOOD},
        {"the phrase holding a rude word", p15, 15, aMJN3_ANSWER_GOOD},
        {"that phrase for another", p15, 3, aMJN3_ANSWER_RUDE},
        {"a rude word", rude, 3, aMJN3_ANSWER_RUDE},
        {"another phrase", other, 3, aMJN3_ANSWER_OTHER},
        {"a word one byte short", near, 3, aMJN3_ANSWER_OTHER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        u8 t[10];
        std::memcpy(t, c.text, 10);
        EXPECT_EQ(aMJN3_check_word(t, c.phrase), c.want);
    }
    const f32 draws[][2] = {{0.0f, 0}, {0.0624f, 0}, {0.0625f, 1}, {0.5f, 8}, {0.99999f, 15}};
    for (const auto& d : draws) EXPECT_EQ(aMJN3_phrase_of(d[0]), (s32)d[1]) << d[0];
}

// In Korean mode what was typed is the line editor's Korean buffer, as the
// editor leaves it (the patch's length of spaces, 16 here, the buffer's last
// bytes untouched): the phrase spelled with spaces anywhere is right;
// otherwise the buffer's first 10 bytes are judged for a rude word.
TEST_F(Apology, InKoreanModeTheKoreanBufferIsJudged) {
    std::vector<u8> module =
        ko_module_fixture::module(8, 394496 + 64 * 8, ko_module_fixture::kS7, {}, ko_module_fixture::section7());
    ko_module_fixture::put_s5(module, 8, 394496 + 64 * 3 + 32, 16);
    pc_ko_mode_reset();
    pc_ko_init_module(module.data(), module.size());
    ASSERT_EQ(g_pc_ko_mode, 1);
    u8* ko = pc_ko_ledit_buf(3);
    ASSERT_NE(ko, nullptr);
    u8 p3[10];
    phrase(3, p3);
    std::string spaced = "  ";
    for (u8 c : p3) spaced += static_cast<char>(c);
    u8 rude[10], other[10];
    typed(rude, "oh xG# no");
    typed(other, "sorry 04..");
    struct Case {
        const char* what;
        std::string buffer;
        s32 want;
    } cases[] = {
        {"the phrase after two spaces", spaced, aMJN3_ANSWER_GOOD},
        {"the phrase", std::string(reinterpret_cast<const char*>(p3), 10), aMJN3_ANSWER_GOOD},
        {"a rude word", std::string(reinterpret_cast<const char*>(rude), 10), aMJN3_ANSWER_RUDE},
        {"another phrase", std::string(reinterpret_cast<const char*>(other), 10), aMJN3_ANSWER_OTHER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(ko, 0, 18);
        std::memset(ko, ' ', 16);
        std::memcpy(ko, c.buffer.data(), c.buffer.size() < 16 ? c.buffer.size() : 16);
        u8 t[10];
        std::memcpy(t, p3, 10);  // the game field holds the phrase: only the buffer counts
        EXPECT_EQ(aMJN3_check_word(t, 3), c.want);
        if (c.want != aMJN3_ANSWER_GOOD) { EXPECT_EQ(std::memcmp(t, ko, 10), 0); }
    }
    pc_ko_mode_reset();
}

// Pops out when the player walks 120 away; two wrong texts show 9198 and
// 9199 and open the editor three times; the phrase ends the talk.
TEST_F(Apology, TypingLoopUntilExact) {
    place_player(2180.0f, 1460.0f);
    Npc_Majin3* m = visit<Npc_Majin3>(aMJN3_PROFILE_ID, aMJN3_NPC_ID);
    ASSERT_NE(m, nullptr);
    Actor* a = &m->base.npc.actor;
    frame();
    place_player(2180.0f, 1460.0f + 119.0f);
    for (s32 i = 0; i < 5; i++) frame();
    EXPECT_EQ(m->base.think_idx, 0) << "still near";
    EXPECT_TRUE(Fx::made.empty());
    place_player(2180.0f, 1460.0f + 120.0f);
    frame();
    EXPECT_EQ(m->base.think_idx, 3);
    ASSERT_EQ(Fx::made.size(), 1u);
    s32 tries = 0;
    drive(2000, [&] { return !alive(a); }, [&](u8* text) {
        ASSERT_NE(text, nullptr);
        u8 right[10];
        phrase(m->phrase_idx, right);
        if (tries == 0) typed(text, "whatever");
        else if (tries == 1) typed(text, "xA");
        else std::memcpy(text, right, 10);
        tries++;
    });
    EXPECT_FALSE(alive(a));
    EXPECT_EQ(shown_, std::vector<s32>({9190, 9198, 9199, 9196}));
    EXPECT_EQ(editors_, std::vector<s32>({mSM_OVL_LEDIT * 100 + 3, mSM_OVL_LEDIT * 100 + 3, mSM_OVL_LEDIT * 100 + 3}));
    EXPECT_EQ(play()->submenu_refuse, 1) << "the menus stay shut for the rest of the visit";
}

// At the station spot he pops out when the player walks back north into
// the path's strip, or goes more than 120 away.
TEST_F(Apology, StationStrip) {
    struct Case {
        f32 x, z;
        bool pops;
    } cases[] = {
        {2300, 980, false}, {2280, 970, true}, {2359, 960, true}, {2360, 970, false}, {2279, 970, false},
        {2300, 1141, true},
    };
    play()->block_table.block_z = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        place_player(2300.0f, 1000.0f);
        Npc_Majin3* m = visit<Npc_Majin3>(aMJN3_PROFILE_ID, aMJN3_NPC_ID);
        ASSERT_NE(m, nullptr);
        frame();
        frame();
        ASSERT_EQ(m->base.think_idx, 2);
        place_player(c.x, c.z);
        frame();
        EXPECT_EQ(m->base.think_idx, c.pops ? 3 : 2);
        Actor_delete(&m->base.npc.actor);
        frame();
        mDemo_Init(play());
    }
}

// ---- the fake reset ------------------------------------------------------------------------

class FakeReset : public Majin {
protected:
    void SetUp() override {
        Majin::SetUp();
        deterministic_ = g_pc_deterministic;
        frame_counter_ = pc_frame_counter;
        g_pc_deterministic = 1;
        pc_os_clock_start();
    }
    void TearDown() override {
        // The clock as the tests after these find it.
        pc_frame_counter = frame_counter_;
        g_pc_deterministic = deterministic_;
        pc_os_clock_start();
        Majin::TearDown();
    }
    // The line's rectangle command in the overlay list from `from` on, or
    // none; its colour command just before it.
    const Gfx* line_in_overlay(const Gfx* from) {
        THA_GA* list = gfx_buf_overlay(play()->game.graph);
        for (const Gfx* g = from; g < THA_GA_getHeadPtr(list); g++)
            if ((g->w0 >> 24) == 0xF6 && ((g->w0 >> 12) & 0xFFF) == 1280) return g;
        return nullptr;
    }
    s32 deterministic_ = 0;
    u32 frame_counter_ = 0;
};

// The line against the single-precision model at its edges.
TEST_F(FakeReset, LineAgainstModel) {
    const s64 times[] = {0, 16666, 250000, 499999, 500000};
    std::ostringstream cmd;
    cmd << "'" << pi_test::python() << "' '" << pi_test::tools_dir() << "/fake_reset_oracle.py'";
    for (s64 t : times) cmd << " " << t;
    const pi_test::CommandResult r = pi_test::run_command(cmd.str());
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    l_fade_alpha = 255;
    for (s64 t : times) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        SCOPED_TRACE(line);
        const std::string rest = line.substr(line.find(':') + 2);
        THA_GA* list = gfx_buf_overlay(play()->game.graph);
        const Gfx* before = THA_GA_getHeadPtr(list);
        // The draw's read comes one read (64 ticks) later in this frame;
        // the ticks of t rounded up give t again in whole microseconds.
        const OSTime ticks = (OSTime)((t * 324 + 7) / 8);
        l_fake_reset_time = osGetTime() + 64 - ticks;
        aMJN4_prenmi_draw(play());
        const Gfx* rect = line_in_overlay(before);
        if (rest == "none") {
            EXPECT_EQ(rect, nullptr);
            continue;
        }
        unsigned bits = 0, alpha = 0, uly = 0, lry = 0;
        std::istringstream(rest) >> std::hex >> bits >> std::dec >> alpha >> uly >> lry;
        const f32 y = aMJN4_line_y(t);
        u32 ybits;
        std::memcpy(&ybits, &y, 4);
        EXPECT_EQ(ybits, bits);
        EXPECT_EQ(aMJN4_line_alpha(t), alpha);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->w0 & 0xFFF, lry);
        EXPECT_EQ(rect->w1 & 0xFFF, uly);
        EXPECT_EQ((u32)(rect[-1].w1 & 0xFF), alpha);
    }
}

// The whole fake reset: 9487, 181 frames black (the line for 30 of them,
// the sound scene after 8), 32 frames of fade, 9490, the exit.
TEST_F(FakeReset, BlackScreenAndFadeBack) {
    Npc_Majin4* m = visit<Npc_Majin4>(aMJN4_PROFILE_ID, aMJN4_NPC_ID);
    ASSERT_NE(m, nullptr);
    Actor* a = &m->base.npc.actor;
    drive(400, [&] { return m->base.think_idx == 3; });
    ASSERT_EQ(m->base.think_idx, 3);
    EXPECT_EQ(shown_, std::vector<s32>({9487}));
    EXPECT_EQ(l_fade_alpha, 255);
    EXPECT_EQ(play()->submenu.shutter_lock_label, aMJN4_NPC_ID);
    // The row again at the start of a frame, then one step and one draw a
    // frame, as the play frame orders them (moves before draws).
    pc_frame_counter++;
    aMJN4_setup_think_proc(a, play(), 3);
    s32 steps = 0, line_frames = 0, scene_at = -1;
    auto draw = [&] {
        THA_GA* list = gfx_buf_overlay(play()->game.graph);
        const Gfx* before = THA_GA_getHeadPtr(list);
        aMJN4_prenmi_draw(play());
        if (line_in_overlay(before) != nullptr) line_frames++;
    };
    draw();
    while (m->base.think_idx == 3 && steps < 400) {
        pc_frame_counter++;
        m->base.think_step(a, play());
        steps++;
        if (scene_at < 0 && sou_scene_mode == aMJN4_SCENE_MODE_RESET) scene_at = steps;
        draw();
    }
    EXPECT_EQ(steps, 181);
    EXPECT_EQ(line_frames, 30);
    EXPECT_EQ(scene_at, 8);
    EXPECT_EQ(m->sound_delay, -1);
    EXPECT_EQ(l_fake_reset_time, 0);
    EXPECT_EQ(sou_scene_mode, aMJN4_SCENE_MODE_BACK);
    s32 fade = 0;
    while (m->base.think_idx == 4 && fade < 100) {
        m->base.think_step(a, play());
        fade++;
    }
    EXPECT_EQ(fade, 32);
    EXPECT_EQ(l_fade_alpha, 0);
    EXPECT_EQ(play()->submenu.shutter_lock_label, 0);
    EXPECT_EQ(m->base.think_idx, 5);
    drive(600, [&] { return !alive(a); });
    EXPECT_FALSE(alive(a));
    EXPECT_EQ(shown_.back(), 9490);
}

// A fake reset left half-way (a scene change) does not darken the next one.
TEST_F(FakeReset, StaticsResetAtConstruction) {
    l_fade_alpha = 120;
    l_fake_reset_time = 12345;
    Npc_Majin4* m = visit<Npc_Majin4>(aMJN4_PROFILE_ID, aMJN4_NPC_ID);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(l_fade_alpha, 0);
    EXPECT_EQ(l_fake_reset_time, 0);
}

}  // namespace

// The stage cameo watches the show until the stage tells him it is over:
// in the frame the guest-left bit is set he clears it and is gone; the
// stage's other bits stay.
TEST_F(Majin, StageCameoLeavesWhenTheStageSaysTheShowIsOver) {
    add_special(aNMJ5_PROFILE_ID, aNMJ5_NPC_ID, actor_profile_177);
    struct Restore {
        ~Restore() { aNMB_show_flags = 0; }
    } restore;
    aNMB_show_flags = aNMB_SHOW_PAGE;
    Npc_actor* n = spawn(aNMJ5_PROFILE_ID, aNMJ5_NPC_ID, 120.0f, 200.0f);
    ASSERT_NE(n, nullptr);
    // He watches from 80 units left of his spot and 480 in front of it, and
    // stays there through the show.
    const xyz_t home = n->actor.home.position;
    for (s32 i = 0; i < 10; i++) frame();
    ASSERT_TRUE(alive(&n->actor)) << "he stays while the show goes on";
    EXPECT_FLOAT_EQ(n->actor.world.position.x, home.x - 80.0f);
    EXPECT_FLOAT_EQ(n->actor.world.position.z, home.z + 480.0f);
    EXPECT_EQ(n->actor.shape_info.rot.y, 31000);
    aNMB_show_flags |= aNMB_SHOW_GUEST_LEFT;
    frame();
    EXPECT_EQ(aNMB_show_flags, aNMB_SHOW_PAGE);
    EXPECT_EQ(n->actor.move, nullptr) << "deleted in that frame";
    EXPECT_EQ(n->actor.draw, nullptr);
    frame();
    EXPECT_FALSE(alive(&n->actor)) << "and gone from the list";

    // Told after his own move in a frame (the musician moved later), he
    // goes when he is drawn in that frame.
    aNMB_show_flags = aNMB_SHOW_PAGE;
    n = spawn(aNMJ5_PROFILE_ID, aNMJ5_NPC_ID, 0.0f, 0.0f);
    ASSERT_NE(n, nullptr);
    for (s32 i = 0; i < 3; i++) frame();
    ASSERT_NE(n->actor.draw, nullptr);
    aNMB_show_flags |= aNMB_SHOW_GUEST_LEFT;
    n->actor.draw(&n->actor, play());
    EXPECT_EQ(aNMB_show_flags, aNMB_SHOW_PAGE);
    EXPECT_EQ(n->actor.move, nullptr);
    frame();
    EXPECT_FALSE(alive(&n->actor));
}
