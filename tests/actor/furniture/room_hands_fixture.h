// The room with a player that presses against pieces: the stick and the A
// and B buttons as the first controller holds them each frame, and a fake
// player that takes or refuses the room's hold, sit and lie-down requests by
// their priorities and tells what it was asked.
#pragma once
#include "room_fixture.h"
#include "frame/m_play.h"

#include <cmath>
#include <vector>

namespace room_test {

struct Asked {
    char kind;  // 'h' hold, 's' sit, 'b' bed
    s32 a, b, c;
    xyz_t pos;
};

inline std::vector<Asked>& asked() {
    static std::vector<Asked> v;
    return v;
}
// The priority the fake player is busy at: requests below it are refused.
inline s32& busy_priority() {
    static s32 p = 0;
    return p;
}
inline s32 fake_hold(Game_play*, s32 slot, s32 direction, const xyz_t* pos) {
    if (busy_priority() > 9) return 0;
    asked().push_back({'h', slot, direction, 0, *pos});
    return 1;
}
inline void fake_sit(Game_play*, s32 direction, const xyz_t* pos, s32 index) {
    if (busy_priority() > 2) return;
    asked().push_back({'s', direction, index, 0, *pos});
}
inline void fake_bed(Game_play*, s32 level, const xyz_t* pos, s32 head, s32 index) {
    if (busy_priority() > 9) return;
    asked().push_back({'b', level, head, index, *pos});
}

class RoomHands : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        kept_req_ = aMR_player_req;
        aMR_player_req = {fake_hold, fake_sit, fake_bed};
        asked().clear();
        busy_priority() = 0;
        release();
    }
    void TearDown() override {
        aMR_player_req = kept_req_;
        release();
        RoomFixture::TearDown();
    }

    // The stick as the play keeps it: a heading in degrees (0 up, 90 right)
    // and a magnitude, or neutral.
    void stick(f32 x, f32 y) {
        mCon& m = play()->game.mcon;
        m.x = x;
        m.y = y;
        m.magnitude = std::sqrt(x * x + y * y);
        if (m.magnitude > 1.0f) m.magnitude = 1.0f;
        m.angle = (s16)(std::atan2(y, x) * 32768.0f / 3.14159265f);
    }
    void release() {
        stick(0.0f, 0.0f);
        a_held_ = false;
        set_pad(false, false);
    }
    void set_pad(bool now_a, bool new_a) {
        Pad_input& p = play()->game.pads[0];
        p.now.button = now_a ? 0x8000 : 0;
        p.pressed.button = new_a ? 0x8000 : 0;
    }
    // The A button for the next frame: pressed (held from now on) or released.
    void press_a() {
        set_pad(true, !a_held_);
        a_held_ = true;
    }
    void lift_a() {
        a_held_ = false;
        set_pad(false, false);
    }
    // One frame with every piece pressed by the player, as the collision
    // reports a body against a side; A stays as it was, newly pressed once.
    void hands_frame() {
        for (s32 i = 0; i < l_aMR_work.len; i++)
            if (used(i)) rec(i)->move_bg_work.side_count = 1;
        frame();
        if (a_held_) set_pad(true, false);
    }
    // Grabs the piece in front: A pressed, the player arrives at the spot.
    void grab(Actor* p) {
        press_a();
        hands_frame();
        ASSERT_FALSE(asked().empty());
        ASSERT_EQ(asked().back().kind, 'h');
        p->world.position.x = room_actor_->hold_pos.x;
        p->world.position.z = room_actor_->hold_pos.z;
        hands_frame();
        ASSERT_EQ(room_actor_->player_action, 6);
    }

    aMR_player_requests kept_req_{};
    bool a_held_ = false;
};

}  // namespace room_test
