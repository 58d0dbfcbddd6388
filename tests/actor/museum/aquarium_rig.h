// The aquarium on the actor fixture's play scene: the room's actor made
// from its real profile, a player actor (position, facing, pockets through
// the current player's record), the museum's display record set per fish,
// fake skeletons (a chain of joints with a two-key animation), a recorder of
// the effects asked for through the effect clip, and the real generator
// seeded per test.
#pragma once
#include "actor_fixture.h"
#include "museum_rig.h"
#include "actor/museum/ac_museum_fish.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "player/m_player.h"
#include "player_records/m_private.h"
#include "libcq/qrand.h"

#include <cstring>
#include <vector>
#include "player_records/m_private_types.h"

namespace aquarium_rig {

using museum_rig::FakeSkeleton;
using museum_rig::frame_now;
using museum_rig::Made;
using museum_rig::made;
using museum_rig::record_effect;

class Aquarium : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        add_profile(actor_test::FAKE_PLAYER, ACTOR_PART_PLAYER, 0x26000035, sizeof(Player_actor));
        row = actor_profile_186;
        row.bank = 0;
        actor_dlftbls[MUSEUM_FISH_PROFILE].profile = &row;
        made.clear();
        frame_now = 0;
        std::memset(&effect_clip, 0, sizeof(effect_clip));
        effect_clip.effect_make_proc = record_effect;
        CLIP(CLIP_EFFECT) = &effect_clip;
        std::memcpy(saved_table, mfish_init_data, sizeof(saved_table));
        saved_display = Save_Get(museum_display);
        std::memset(&Save_Get(museum_display), 0, sizeof(Museum_display));
        std::memset(&priv, 0, sizeof(priv));
        common_data.now_private = &priv;
        player = make(actor_test::FAKE_PLAYER);
        place_player(320.0f, 700.0f, 0);  // outside every area
        sqrand(12345);
    }
    void TearDown() override {
        std::memcpy(mfish_init_data, saved_table, sizeof(saved_table));
        Save_Get(museum_display) = saved_display;
        common_data.now_private = nullptr;
        MF_Control_Actor = nullptr;
        PlayFixture::TearDown();
    }

    // Display state of a fish as the card keeps it (a nibble a fish).
    static void show(s32 fish, s32 state) {
        u8* b = Save_Get(museum_display).fish;
        const s32 shift = (fish & 1) * 4;
        b[fish >> 1] = static_cast<u8>((b[fish >> 1] & ~(15 << shift)) | ((state & 15) << shift));
    }
    void place_player(f32 x, f32 z, s16 facing) {
        player->world.position = {x, 40.0f, z};
        player->world.angle.y = facing;
        player->shape_info.rot.y = facing;
    }
    // Gives every fish of the table the skeleton.
    void skeletons(FakeSkeleton& s) {
        for (Museum_Fish_Init_data& d : mfish_init_data) {
            if (d.skeleton == nullptr) continue;
            d.skeleton = &s.skeleton;
            d.animation = &s.animation;
        }
    }
    Museum_Fish_actor* build() {
        Actor* a = make(MUSEUM_FISH_PROFILE);
        aq = reinterpret_cast<Museum_Fish_actor*>(a);
        return aq;
    }
    void frame() {
        frame_now++;
        play()->frame_counter++;
        Museum_Fish_Actor_move(&aq->actor, play());
    }
    void frames(s32 n) {
        for (s32 i = 0; i < n; i++) frame();
    }
    Museum_Fish_Prv_data* fish(s32 i) { return &aq->fish[i]; }
    // A shown fish record set up alone, outside the actor's construction.
    Museum_Fish_Prv_data* lone(s32 i) {
        Museum_Fish_Prv_data* f = &aq->fish[i];
        std::memset(f, 0, sizeof(*f));
        f->flags = MFISH_FLAG_SHOWN;
        Museum_Fish_Prv_data_init(f, play(), i, 0);
        return f;
    }

    Actor_profile row{};
    Effect_clip effect_clip{};
    Museum_Fish_Init_data saved_table[MFISH_NUM]{};
    Museum_display saved_display{};
    Private_info priv{};
    Actor* player = nullptr;
    Museum_Fish_actor* aq = nullptr;
};

}  // namespace aquarium_rig
