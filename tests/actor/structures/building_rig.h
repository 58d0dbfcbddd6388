// A player for the buildings' door tests on the structure bench: the
// player record with its door-walk request slot and its door-label query
// answered here, so that a test sets where the player stands, faces and
// walks and reads which door walk a building asked for.
#pragma once
#include "structure_bench.h"

#include "camera_events/m_demo.h"
#include "player/m_player.h"

#include <vector>

namespace building_rig {

struct DoorWalk {
    xyz_t pos;
    s16 angle;
    s32 type;
    void* label;
};

inline std::vector<DoorWalk>& door_walks() {
    static std::vector<DoorWalk> walks;
    return walks;
}
inline s32& door_walk_accept() {
    static s32 accept = 1;
    return accept;
}
inline void*& door_label() {
    static void* label = nullptr;
    return label;
}

inline s32 fake_door_request(Game_play*, const Player_request_pass* pass, s32) {
    door_walks().push_back({{pass->floats[0], pass->floats[1], pass->floats[2]},
                            (s16)pass->values[0],
                            pass->values[1],
                            nullptr});
    return door_walk_accept();
}
inline Door_data* fake_door_label(Game_play*) { return static_cast<Door_data*>(door_label()); }
inline Door_data* fake_none(Game_play*) { return nullptr; }

// The main index of an ordinary walk: not a door, intro or return action.
constexpr s32 kWalking = 2;

class BuildingBench : public structure_bench::StructureBench {
protected:
    void SetUp() override {
        StructureBench::SetUp();
        manager();
        mDemo_Init(play());
        door_walks().clear();
        door_walk_accept() = 1;
        door_label() = nullptr;
    }
    void TearDown() override {
        mDemo_Init(play());
        common_data.player_present = 0;
        door_label() = nullptr;
        StructureBench::TearDown();
    }
    // The player at a place, facing and walking a way.
    Player_actor* player(xyz_t at, s16 facing = 0, s16 heading = 0, f32 speed = 0.0f) {
        if (player_ == nullptr) {
            add_profile(0, ACTOR_PART_PLAYER, 0, sizeof(Player_actor));
            player_ = reinterpret_cast<Player_actor*>(make(0, 0, -1, -1, 0.0f, 0.0f));
            for (auto& e : player_->entry_table) e = reinterpret_cast<Player_entry>(fake_none);
            player_->entry_table[13] = reinterpret_cast<Player_entry>(fake_door_request);
            player_->entry_table[36] = reinterpret_cast<Player_entry>(fake_door_label);
        }
        common_data.player_present = 1;
        player_->main_index = kWalking;
        player_->actor.world.position = at;
        player_->actor.shape_info.rot.y = facing;
        player_->actor.world.angle.y = heading;
        player_->actor.speed = speed;
        return player_;
    }
    void move(Structure_actor* s) { s->actor.move(&s->actor, play()); }
    void frames(Structure_actor* s, s32 n) {
        for (s32 i = 0; i < n; i++) move(s);
    }
    // The message of the talk demo chosen from this frame's requests, or -1.
    s32 chosen_talk(Actor* owner) {
        mDemo_frame(play());
        const mDemo_Info* info = mDemo_Get_info();
        const s32 msg = (info->state != mDemo_STATE_NONE && info->owner == owner && info->kind == mDemo_TYPE_TALK)
                            ? info->msg_num
                            : -1;
        mDemo_Init(play());
        return msg;
    }
    Player_actor* player_ = nullptr;
};

}  // namespace building_rig
