// The museum's small rooms on the actor fixture's play scene: a player actor
// placed and turned per case, the display record set per exhibit, the talk
// demo run through its queue, and the first two players' names.
#pragma once
#include "actor_fixture.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_private.h"

#include <cstring>
#include "player_records/m_private_types.h"

extern Actor* mPlib_fake_force_speak_actor;

namespace museum_rooms_rig {

class Room : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        add_profile(actor_test::FAKE_PLAYER, ACTOR_PART_PLAYER, 0x26000035, sizeof(Player_actor));
        saved_display = Save_Get(museum_display);
        saved_scene = Save_Get(scene_no);
        std::memset(&Save_Get(museum_display), 0, sizeof(Museum_display));
        std::memcpy(Save_Get(private_info)[0].personal_id.player_name, "Tomas ", 6);
        std::memcpy(Save_Get(private_info)[1].personal_id.player_name, "Mirela", 6);
        player = make(actor_test::FAKE_PLAYER);
        mDemo_Init(play());
    }
    void TearDown() override {
        mPlib_fake_force_speak_actor = nullptr;
        mDemo_Init(play());
        Save_Get(museum_display) = saved_display;
        Save_Get(scene_no) = saved_scene;
        PlayFixture::TearDown();
    }
    // One exhibit's nibble as the card keeps it.
    static void show(u8* part, s32 n, s32 state) {
        const s32 shift = (n & 1) * 4;
        part[n >> 1] = static_cast<u8>((part[n >> 1] & ~(15 << shift)) | ((state & 15) << shift));
    }
    void place_player(f32 x, f32 z, s16 facing) {
        player->world.position = {x, 40.0f, z};
        player->world.angle.y = facing;
        player->shape_info.rot.y = facing;
    }
    // A frame with the talk button newly pressed: the actor's move, then the
    // demo queue picks the request up. The message the talk set up, or -1.
    s32 press(Actor* room, void (*move)(Actor*, Game_play*)) {
        mPlib_fake_force_speak_actor = room;
        std::memset(win()->free_str[0].str, 'x', 6);
        std::memset(win()->item_str[0].str, 'x', 6);
        play()->game.pads[0].pressed.button = 0x8000;
        move(room, play());
        play()->game.pads[0].pressed.button = 0;
        mDemo_frame(play());
        if (!mDemo_Check(8, room)) return -1;
        return mDemo_Get_info()->msg_num;
    }
    void end_talk() { mDemo_Init(play()); }
    Msg_window* win() { return mMsg_Get_base_window_p(); }
    bool free_name(const char* six) { return std::memcmp(win()->free_str[0].str, six, 6) == 0; }
    bool item_untouched() { return std::memcmp(win()->item_str[0].str, "xxxxxx", 6) == 0; }

    Museum_display saved_display{};
    s32 saved_scene = 0;
    Actor* player = nullptr;
};

}  // namespace museum_rooms_rig
