// The room's storage and music-player dialogues, as transcripts: the states
// the machine walks, the messages it shows and continues with, the items in
// the pockets and in the piece afterwards.
#include "submenu/m_music_ovl.h"
#include "room_msg_rig.h"
#include "frame/m_play.h"

using namespace room_test;

namespace {

constexpr u16 SHELL = 0x2101;
constexpr u16 FRUIT = 0x2102;
constexpr u16 CAKE = 0x2103;
constexpr u16 SONG_A = 0x2A05;

class RoomMsg : public RoomMsgFixture {
protected:
    // An open storage piece in slot 0 with these items, its dialogue state
    // requested as the open demo does.
    Ftr_record* open_storage(std::vector<u16> items, s32 state, s32 layer = 0) {
        put(DRAWER, 3, 3);
        make_room();
        Ftr_record* p = rec(0);
        for (size_t i = 0; i < items.size(); i++) p->items[i] = items[i];
        p->layer = (s16)layer;
        p->demo_timer = 4;
        room_actor_->demo_flag = 1;
        room_actor_->demo_ftr = 0;
        room_actor_->msg_next = (s16)state;
        return p;
    }
    // The closing half every storage dialogue ends with: 17 waits for the
    // window, the player closes the piece, 16 waits for it to shut.
    void close_out(Ftr_record* p) {
        talk_ends();
        // A visitor's remark asks for 17 as its window disappears.
        if (now() != 17) step();
        ASSERT_EQ(now(), 17);
        ASSERT_EQ(next(), 16) << "the player took the close request";
        EXPECT_EQ(p->demo_timer, 5);
        step();
        ASSERT_EQ(now(), 16);
        step();
        EXPECT_EQ(next(), 16) << "waits while the piece is still open";
        p->demo_timer = 0;
        step();
        step();
        EXPECT_EQ(now(), 0);
        EXPECT_EQ(room_actor_->demo_flag, 0);
    }
};

struct TakeOutCase {
    const char* what;
    std::vector<u16> items;
    s32 state;
    std::vector<s32> answers;  // the player's answers in order
    bool full_pockets;
    s32 continued;             // the message the talk continues with, -1 none
    std::vector<u16> left;     // the piece's items afterwards
    u16 pocketed;              // the item now in the pockets (0 none)
};

}  // namespace

TEST_F(RoomMsg, OwnerTakesOutAndQuits) {
    const TakeOutCase cases[] = {
        {"one item taken out", {SHELL}, 3, {1}, false, -1, {0, 0, 0}, SHELL},
        {"one item, full pockets", {SHELL}, 3, {1}, true, 2574, {SHELL, 0, 0}, 0},
        {"one item, quit", {SHELL}, 3, {2}, false, -1, {SHELL, 0, 0}, 0},
        {"two items: the second taken", {SHELL, FRUIT}, 4, {1, 1}, false, 12062, {SHELL, 0, 0}, FRUIT},
        {"two items: quit at the names", {SHELL, FRUIT}, 4, {1, 2}, false, 12062, {SHELL, FRUIT, 0}, 0},
        {"two items, full pockets", {SHELL, FRUIT}, 4, {1}, true, 2574, {SHELL, FRUIT, 0}, 0},
        {"three items: the first taken, the rest tidied", {SHELL, FRUIT, CAKE}, 5, {0}, false, -1, {FRUIT, CAKE, 0},
         SHELL},
        {"three items: the last taken", {SHELL, FRUIT, CAKE}, 5, {2}, false, -1, {SHELL, FRUIT, 0}, CAKE},
        {"three items: quit", {SHELL, FRUIT, CAKE}, 5, {3}, false, -1, {SHELL, FRUIT, CAKE}, 0},
        {"three items, full pockets", {SHELL, FRUIT, CAKE}, 5, {1}, true, 2574, {SHELL, FRUIT, CAKE}, 0},
    };
    bool first = true;
    for (const TakeOutCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) restart();
        first = false;
        if (c.full_pockets) fill_pockets(0x2200);
        Ftr_record* p = open_storage(c.items, c.state);
        step();
        ASSERT_EQ(now(), c.state);
        const s32 msgs[6] = {0, 0, 0, 2571, 12058, 12059};
        EXPECT_EQ(fake().shown, std::vector<s32>{msgs[c.state]});
        win()->continue_msg_num = -1;
        for (size_t i = 0; i < c.answers.size(); i++) {
            if (next() == 8) {
                // The "which item?" message stands at its continue code.
                window(WIN_NORMAL, true);
                step();
                EXPECT_EQ(now(), 8);
                step();
                EXPECT_EQ(now(), 7);
                ASSERT_EQ(chw()->count, 3) << "two names and quit";
            }
            answer(c.answers[i]);
        }
        if (c.state == 5) { EXPECT_EQ(chw()->count, 4) << "three names and quit"; }
        EXPECT_EQ(win()->continue_msg_num, c.continued);
        close_out(p);
        EXPECT_EQ(std::vector<u16>(p->items, p->items + 3), c.left);
        if (c.pocketed != 0) {
            EXPECT_EQ(priv_.pockets[0], c.pocketed) << "into the first free slot";
        } else if (!c.full_pockets) {
            EXPECT_EQ(priv_.pockets[0], 0);
        }
    }
}

TEST_F(RoomMsg, PutInStoresTheReturnedItemOnceAndGivesBackWhatDoesNotFit) {
    struct Case {
        const char* what;
        std::vector<u16> items;
        s32 layer;
        s32 state;
        std::vector<u16> left;
        bool back_in_pockets;
    };
    const Case cases[] = {
        {"empty floor piece", {}, 0, 2, {CAKE, 0, 0}, false},
        {"one item", {SHELL}, 0, 3, {SHELL, CAKE, 0}, false},
        {"second-layer piece with one item", {SHELL}, 1, 3, {SHELL, CAKE, 0}, false},
        {"second-layer piece already keeping two", {SHELL, FRUIT}, 1, 4, {SHELL, FRUIT, 0}, true},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) restart();
        first = false;
        priv_.pockets[4] = CAKE;
        Ftr_record* p = open_storage(c.items, c.state, c.layer);
        step();
        answer(0);
        ASSERT_EQ(next(), c.state == 2 ? 14 : 21) << "something can be stored";
        EXPECT_EQ(win()->cancel_normal_continue, 1) << "the talk closes";
        talk_ends();
        fake().other_demo = true;
        step();
        EXPECT_EQ(play()->submenu.menu_kind, 0) << "the inventory waits for the demo";
        fake().other_demo = false;
        step();
        EXPECT_EQ(play()->submenu.menu_kind, 1);
        EXPECT_EQ(play()->submenu.param1, 9) << "store into furniture";
        // The inventory takes the cake from the pockets and returns it; the
        // player refuses to close twice.
        play()->submenu.open_flag = 1;
        step();
        priv_.pockets[4] = 0;
        play()->submenu.open_flag = 0;
        play()->submenu.selected_list[0].item = CAKE;
        fake().close_accept = false;
        step();
        step();
        step();
        EXPECT_GE(fake().close_calls, 2);
        fake().close_accept = true;
        step();
        EXPECT_EQ(next(), 16);
        EXPECT_EQ(std::vector<u16>(p->items, p->items + 3), c.left) << "stored once";
        EXPECT_EQ(pocket_count(CAKE), c.back_in_pockets ? 1 : 0);
    }
}

TEST_F(RoomMsg, NothingToStoreAndVisitorsAndVillagerHouses) {
    // Nothing in the pockets can be stored: 2576, then the piece closes.
    Ftr_record* p = open_storage({}, 2);
    step();
    answer(0);
    EXPECT_EQ(win()->continue_msg_num, 2576);
    EXPECT_EQ(next(), 17);
    close_out(p);
    EXPECT_EQ(p->items[0], 0);

    // A visitor is told what is inside and the piece closes.
    restart();
    common_data.field_type = 3;
    p = open_storage({SHELL, FRUIT}, 11);
    step();
    EXPECT_EQ(fake().shown, std::vector<s32>{12060});
    EXPECT_EQ(next(), 11);
    close_out(p);
    EXPECT_EQ(p->items[1], FRUIT) << "nothing moves for a visitor";

    // In a villager's house every piece has its one fixed remark.
    restart();
    put(ONE, 1, 1);
    put(ONE, 2, 1);
    put(DRAWER, 5, 5);
    common_data.save.save.scene_no = 6;
    make_room();
    room_actor_->demo_ftr = 2;
    const s32 expected = 10632 + ((2 + DRAWER) & 15);
    EXPECT_EQ(aMR_GetMessageNum(9, room_actor_), expected);
    EXPECT_EQ(aMR_GetMessageNum(9, room_actor_), expected);
    room_actor_->demo_ftr = 1;
    EXPECT_EQ(aMR_GetMessageNum(9, room_actor_), 10632 + ((1 + ONE) & 15));
    EXPECT_EQ(aMR_GetMessageNum(2, room_actor_), 2570);
    common_data.save.save.scene_no = 22;
    EXPECT_EQ(aMR_GetMessageNum(9, room_actor_), 2572);
}

TEST_F(RoomMsg, InitRunsOnlyOnAChangeAndRefusedTalksAreRetried) {
    Ftr_record* p = open_storage({SHELL}, 3);
    fake().accept = false;
    step();
    step();
    EXPECT_EQ(now(), 0) << "no talk, no state";
    EXPECT_EQ(fake().refused, 2) << "asked again every frame";
    fake().accept = true;
    step();
    EXPECT_EQ(now(), 3);
    EXPECT_EQ(fake().shown.size(), 1u);
    // The same state requested again changes nothing: no second talk.
    room_actor_->msg_next = 3;
    step();
    EXPECT_EQ(fake().shown.size(), 1u);
    // A state number from nowhere is dropped.
    room_actor_->msg_next = 99;
    step();
    EXPECT_EQ(now(), 0);
    (void)p;
}

TEST_F(RoomMsg, SongItemsGiveTheirMusic) {
    const struct {
        u16 song;
        s32 music;
    } table[] = {{0x2A00, 208}, {0x2A45, 277}, {0x2A46, 288}, {0x2A8B, 357}, {0x2A8C, -1}, {0x29FF, -1}};
    for (const auto& t : table) EXPECT_EQ(aMR_SongMusicNo(t.song), t.music) << std::hex << t.song;
}

TEST_F(RoomMsg, MusicPlayerDialogue) {
    for (s32 s = 0; s < 140; s++) mMU_md_rack_set_on(s);  // the room's music box holds every song
    put(MUSIC, 2, 2);
    put(MUSIC, 4, 2);
    make_room();
    Ftr_record* a = rec(0);
    Ftr_record* b = rec(1);
    a->items[0] = SONG_A;
    b->items[0] = 0x2A07;
    b->switch_on = 1;
    room_actor_->demo_flag = 1;
    room_actor_->demo_ftr = 0;
    a->demo_timer = 4;
    // The owner picks a song from the music box to listen to.
    room_actor_->msg_next = 26;
    step();
    EXPECT_EQ(fake().shown, std::vector<s32>{4280});
    answer(1);
    EXPECT_EQ(next(), 32);
    talk_ends();
    step();
    EXPECT_EQ(play()->submenu.menu_kind, 21);
    EXPECT_EQ(play()->submenu.param1, SONG_A - 0x2A00) << "the player's song is marked";
    play()->submenu.selected_list[0].item = 0x2A46;
    step();
    EXPECT_EQ(a->items[0], 0x2A46);
    EXPECT_EQ(a->switch_on, 1);
    EXPECT_EQ(b->switch_on, 0) << "one player sounds";
    EXPECT_EQ(room_actor_->bgm_now, 288);
    EXPECT_EQ(a->demo_timer, 5);
    step();
    a->demo_timer = 0;
    room_actor_->player_action = 6;
    step();
    step();
    EXPECT_EQ(now(), 0);
    EXPECT_EQ(room_actor_->player_action, 0);
}
