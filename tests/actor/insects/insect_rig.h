// A town for the insects' behaviour programs: a flat field of 4 x 4 blocks,
// a play scene with a stand-in player actor, and one insect record set up as
// the insect manager sets up a new insect. The player library's answers the
// programs ask for (the net, the shovel, the axe, the tree shake, the sting)
// come from `player_fake`, and the positional sounds they start are logged,
// through the wrappers in test_insect_player_hooks.cpp. Randomness comes from a
// strict script: a test says which draws a step makes, and the rig fails it
// on a missing or an extra draw.
#pragma once
#include "actor/insects/ac_insect.h"
#include "actor/insects/ac_insect_programs.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "play_scene.h"
#include "scripted_rand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

extern s32 mPlib_fake_main_index;

namespace insect_rig {

// What the player library answers while `active`.
struct PlayerFake {
    bool active = false;
    Actor* net_label = nullptr;
    bool net_stopped = false;
    xyz_t net_pos{};
    bool dug = false;
    xyz_t dig_pos{};
    bool shaken = false;  // the tree at any position is shaken
    bool axe_in_block = false;
    bool stung = false;
    s32 sting_requests = 0;
};
inline PlayerFake player_fake;

struct Sound {
    bool looping;  // sAdo_OngenPos; else a one-shot
    s32 key;
    u16 number;
};
inline std::vector<Sound> sounds;

struct EffectMade {
    s32 kind;
    xyz_t pos;
    s32 priority;
    s16 angle;
    s16 arg0, arg1;
};
inline std::vector<EffectMade> effects;
inline void record_effect(s32 kind, xyz_t pos, s32 priority, s16 angle, Game*, u16, s16 arg0, s16 arg1) {
    effects.push_back({kind, pos, priority, angle, arg0, arg1});
}

// The unit centre of a field-wide unit (flat ground at height 0).
inline xyz_t unit_centre(s32 ux, s32 uz) { return {ux * 40.0f + 20.0f, 0.0f, uz * 40.0f + 20.0f}; }

class Town : public play_scene::PlaySceneTest {
protected:
    static constexpr u32 kArenaSize = 1u << 20;
    static constexpr u32 kStateArenaSize = 64u << 10;

    void SetUp() override {
        open_scene(kArenaSize, kStateArenaSize);
        field = std::make_unique<terrain_test::FieldBuilder>(4, 4);
        player_fake = PlayerFake{};
        player_fake.active = true;
        sounds.clear();
        effects.clear();
        common_data.weather = 0;
        common_data.ball_pos = {-1000.0f, 0.0f, -1000.0f};
        mPlib_fake_main_index = 0;
        std::memset(&effect_clip, 0, sizeof(effect_clip));
        effect_clip.effect_make_proc = record_effect;
        CLIP(CLIP_EFFECT) = &effect_clip;
        std::memset(&player, 0, sizeof(player));
        player.id = 0;
        play()->actor_info.list[ACTOR_PART_PLAYER].head = &player;
        play()->actor_info.list[ACTOR_PART_PLAYER].count = 1;
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
        std::memset(&insect, 0, sizeof(insect));
    }
    void TearDown() override {
        play()->actor_info.list[ACTOR_PART_PLAYER].head = nullptr;
        play()->actor_info.list[ACTOR_PART_PLAYER].count = 0;
        player_fake = PlayerFake{};
        mPlib_fake_main_index = 0;
        common_data.weather = 0;
        common_data.ball_pos = {};
        field.reset();
        close_scene();
    }

    // A new insect as the manager makes it, in block (1, 1) unless the
    // position says otherwise, with the program's init as its move routine.
    Insect_actor& make(s32 kind, xyz_t pos, s16 arg = 0) {
        std::memset(&insect, 0, sizeof(insect));
        insect.exist = 1;
        insect.type = kind;
        insect.life_time = 216000;
        insect.alpha = 255;
        insect.insect_flags = aINS_FLAG_EDGE_WALL;
        insect.bg_range = 12.0f;
        insect.bg_ut_x = insect.bg_ut_z = -1;
        Actor& a = insect.actor;
        a.id = INSECT_PROFILE;
        a.flags = 0x30;
        a.arg = arg;
        a.block_x = (s8)(pos.x / 640.0f);
        a.block_z = (s8)(pos.z / 640.0f);
        a.home.position = pos;
        a.world.position = pos;
        a.last_world_pos = pos;
        a.scale = {0.01f, 0.01f, 0.01f};
        a.shape_info.shadow_on = 1;
        a.move = aINS_program_init(kind);
        return insect;
    }
    // One program step: the insect's present move routine.
    void step() { insect.actor.move(&insect.actor, play()); }
    void steps(s32 n) {
        for (s32 i = 0; i < n; i++) step();
    }
    static mActor_proc aINS_program_init(s32 kind) {
        switch (kind) {
        case 0: case 1: case 2: case 3: case 40: return aICH_actor_init;
        case 13: case 14: case 15: case 16: case 17: case 18: return aIBT_actor_init;
        case 9: case 10: case 11: case 12: return aITB_actor_init;
        case 24: case 25: case 26: case 32: return aITT_actor_init;
        case 4: case 5: case 6: case 7: case 8: return aISM_actor_init;
        case 19: case 20: case 21: case 22: case 23: case 29: case 30: case 31: case 43: return aIKB_actor_init;
        case 39: return aIKA_actor_init;
        case 27: return aIHT_actor_init;
        case 28: return aIGK_actor_init;
        case 48: return aIHD_actor_init;
        case 36: case 38: case 41: return aIDG_actor_init;
        case 35: case 37: return aIMN_actor_init;
        case 44: case 46: case 47: return aIKN_actor_init;
        default: return nullptr;
        }
    }

    void place_player(xyz_t pos, s16 facing = 0) {
        play()->actor_info.list[ACTOR_PART_PLAYER].head = &player;
        player.world.position = pos;
        player.shape_info.rot.y = facing;
    }
    void remove_player() { play()->actor_info.list[ACTOR_PART_PLAYER].head = nullptr; }
    void ball_at(xyz_t pos) { common_data.ball_pos = pos; }
    void net_stops_at(xyz_t pos) {
        player_fake.net_stopped = true;
        player_fake.net_pos = pos;
    }
    void dig_at(xyz_t pos) {
        player_fake.dug = true;
        player_fake.dig_pos = pos;
    }
    void net_holds(Insect_actor& i) { player_fake.net_label = &i.actor; }
    bool played(u16 number, bool looping) const {
        for (const Sound& s : sounds)
            if (s.number == number && s.looping == looping) return true;
        return false;
    }
    void set_ground(bool on) {
        if (on) insect.actor.bg_check.result |= mCoBG_RES_ON_GROUND;
        else insect.actor.bg_check.result &= ~mCoBG_RES_ON_GROUND;
    }

    std::unique_ptr<terrain_test::FieldBuilder> field;
    Actor player{};
    Insect_actor insect{};
    Effect_clip effect_clip{};
};

// A script of draws that must all be used, and no more.
class Draws {
public:
    Draws(std::initializer_list<f32> v = {}) : script_(v), size_((int)v.size()) {}
    explicit Draws(const std::vector<f32>& v) : script_(v), size_((int)v.size()) {}
    ~Draws() {
        EXPECT_FALSE(script_.overran()) << "a draw more than scripted";
        EXPECT_EQ(script_.draws(), size_) << "draws made";
    }

private:
    scripted_rand::Script script_;
    int size_;
};

}  // namespace insect_rig
