// A bare play scene for the camera and demo tests: a zeroed play record that
// is the running game, with plain actors linked into its lists by hand.
#pragma once
#include "game.h"
#include "m_actor.h"
#include "m_camera2.h"
#include "m_common_data.h"
#include "m_play.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace camera_test {

struct Scene {
    Game_play* play = nullptr;
    std::vector<std::unique_ptr<Actor>> actors;

    Scene() {
        play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
        gamePT = &play->game;
    }
    ~Scene() {
        Camera2_cleanup(play);
        gamePT = nullptr;
        std::free(play);
    }
    // A plain actor at the position, facing angle, in the part's list.
    Actor* add(s32 part, xyz_t pos, s16 facing = 0) {
        actors.push_back(std::make_unique<Actor>());
        Actor* a = actors.back().get();
        std::memset(a, 0, sizeof(Actor));
        a->part = static_cast<u8>(part);
        a->world.position = pos;
        a->world.angle.y = facing;
        a->shape_info.rot.y = facing;
        a->talk_distance = 55.0f;
        a->next = play->actor_info.list[part].head;
        if (a->next != nullptr) a->next->prev = a;
        play->actor_info.list[part].head = a;
        play->actor_info.list[part].count++;
        return a;
    }
    // Takes the actor out of its list, as its deletion would.
    void remove(Actor* a) {
        Actor_list& l = play->actor_info.list[a->part];
        if (a->prev != nullptr) a->prev->next = a->next;
        if (a->next != nullptr) a->next->prev = a->prev;
        if (l.head == a) l.head = a->next;
        l.count--;
        a->prev = a->next = nullptr;
    }
};

}  // namespace camera_test
