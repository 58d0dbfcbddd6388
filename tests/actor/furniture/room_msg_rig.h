// The room's dialogues on a fake talk: the demo system, the player's close
// action, the 8-bit game state, the memory card's game list and the 8-bit
// saves are scripted; the message and choice windows are the real records,
// whose states the tests set as the player would move them on.
#pragma once
#include "room_fixture.h"
#include "camera_events/m_demo.h"
#include "message/m_msg.h"
#include "player_records/m_private.h"

#include <string>
#include <vector>
#include "player_records/m_private_types.h"

namespace room_test {

struct FakeTalk {
    s32 running = 0;          // the room's talk kind now running, 0 none
    bool accept = true;       // the demo system takes talk requests
    s32 refused = 0;          // talk requests refused
    bool close_accept = true;  // the player takes the close request
    s32 close_calls = 0;
    bool other_demo = false;  // some other demo runs
    std::vector<s32> shown;   // the messages the talks opened with
    std::vector<s32> started;  // games handed to the 8-bit game state
    std::vector<std::string> titles;  // the memory card's games
    bool titles_fail = false;
    s32 titles_count = -1;  // the count the card reports, -1: the names' count
    s32 load_result = 0, check_result = 0, save_result = 0;
    s32 internal_saves = 0, external_saves = 0;
    void (*pending)(Actor*) = nullptr;
    Actor* pending_actor = nullptr;
    s32 pending_kind = 0;
    s32 pending_kind_seen = 0;  // the kind of the last talk started
};
inline FakeTalk& fake() {
    static FakeTalk f;
    return f;
}

inline s32 fake_request(s32 kind, Actor* actor, void (*setup)(Actor*)) {
    if (!fake().accept) {
        fake().refused++;
        return 0;
    }
    // The talk starts after the frame, as the demo system starts it.
    fake().pending = setup;
    fake().pending_actor = actor;
    fake().pending_kind = kind;
    return 1;
}
inline s32 fake_check(s32 kind, Actor*) { return fake().running == kind; }
inline s32 fake_check_demo(void) { return fake().running != 0 || fake().other_demo; }
inline s32 fake_close(Game_play*) {
    fake().close_calls++;
    return fake().close_accept ? 1 : 0;
}
inline s32 fake_goto(Game_play*, s16 game) {
    fake().started.push_back(game);
    return 1;
}
inline s32 fake_titles(s32* count, char* names, s32 capacity) {
    if (fake().titles_fail) return 0;
    const s32 n = fake().titles_count >= 0 ? fake().titles_count : (s32)fake().titles.size();
    *count = n;
    if (names != nullptr)
        for (s32 i = 0; i < (s32)fake().titles.size() && 10 * (i + 1) <= capacity; i++) {
            std::string t = fake().titles[i];
            t.resize(10, ' ');
            std::memcpy(names + 10 * i, t.data(), 10);
        }
    return 1;
}
inline s32 fake_load(void) { return fake().load_result; }
inline s32 fake_check_save(void) { return fake().check_result; }
inline s32 fake_internal_save(void) {
    fake().internal_saves++;
    return fake().save_result;
}
inline s32 fake_external_save(void) {
    fake().external_saves++;
    return fake().save_result;
}

// Window states as the message window numbers them.
enum { WIN_HIDDEN = 0, WIN_NORMAL = 2, WIN_DISAPPEAR = 4 };

class RoomMsgFixture : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        fake() = FakeTalk{};
        kept_svc_ = aMR_msg_svc;
        aMR_msg_svc = {fake_request, fake_check,    fake_check_demo,    fake_close,         fake_goto,
                       fake_titles,  fake_load,     fake_check_save,    fake_internal_save, fake_external_save};
        priv_ = Private_info{};
        common_data.now_private = &priv_;
        window(WIN_HIDDEN);
        chw()->chose_num = -1;
        chw()->state = 0;
    }
    void TearDown() override {
        aMR_msg_svc = kept_svc_;
        common_data.now_private = nullptr;
        win()->continue_msg_num = -1;
        chw()->chose_num = -1;
        // The window is the process's one: the states the cases put it in
        // would otherwise greet the next test.
        mMsg_ct(play());
        RoomFixture::TearDown();
    }
    // A fresh room for the next case of a table.
    void restart() {
        TearDown();
        SetUp();
    }
    static Msg_window* win() { return mMsg_Get_base_window_p(); }
    static mChoice* chw() { return mChoice_Get_base_window_p(); }
    static void window(s32 state, bool at_continue = false) {
        win()->main_index = state;
        win()->at_continue = at_continue ? 1 : 0;
    }
    // One frame of the machine.
    void step() {
        aMR_MessageControl(room_actor_, play());
        FakeTalk& f = fake();
        if (f.pending != nullptr) {
            f.running = f.pending_kind;
            f.pending_kind_seen = f.pending_kind;
            f.pending(f.pending_actor);
            f.shown.push_back(mDemo_Get_info()->msg_num);
            f.pending = nullptr;
        }
    }
    void answer(s32 c) {
        chw()->chose_num = c;
        step();
    }
    // The talk closes: the window disappears, then hides.
    void talk_ends() {
        window(WIN_DISAPPEAR);
        step();
        fake().running = 0;
        window(WIN_HIDDEN);
    }
    s16 now() const { return room_actor_->msg_now; }
    s16 next() const { return room_actor_->msg_next; }
    void fill_pockets(u16 item = 0x2101) {
        for (u16& p : priv_.pockets) p = item;
    }
    s32 pocket_count(u16 item) const {
        s32 n = 0;
        for (u16 p : priv_.pockets) n += p == item ? 1 : 0;
        return n;
    }

    Private_info priv_{};
    aMR_msg_services kept_svc_{};
};

}  // namespace room_test
