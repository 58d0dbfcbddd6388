// A play scene for the effect tests: a zeroed Game_play with its matrix
// stack and display-list buffers, a settable season, weather, scene, time
// and camera, a test player, the effect control actor built by its own ct,
// and recorders for the requests that pass through entry 0 of the effect
// clip and for the sounds the effects start.
#pragma once
#include "effect/ef_effect_control.h"
#include "effect/ef_effect_lib.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "libcq/qrand.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "zaudio/sound.h"

#include "field_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace effect_test {

// One request as entry 0 of the clip saw it.
struct Request {
    s32 kind;
    xyz_t pos;
    s32 prio;
    s16 angle;
    u16 item_name;
    s16 arg_a;
    s16 arg_b;
};
std::vector<Request>& requests();

// One positional one-shot sound.
struct Sound {
    u16 num;
    xyz_t pos;
};
std::vector<Sound>& sounds();

// One call of a held (positional, kept-up) sound: its identity and number.
struct HeldSound {
    s32 id;
    u8 num;
};
std::vector<HeldSound>& held_sounds();

// A display-list command read back from a frame buffer.
struct Cmd {
    u32 w0;
    u64 w1;
    bool operator==(const Cmd& o) const { return w0 == o.w0 && w1 == o.w1; }
};

inline bool near(const xyz_t& a, const xyz_t& b, f32 eps = 1e-3f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

class EffectScene : public ::testing::Test {
protected:
    static constexpr u32 kStateArenaSize = 64u << 10;

    void SetUp() override;
    void TearDown() override;

    Game* game() { return &play_->game; }
    Game_play* play() { return play_.get(); }

    // The scene's settings.
    void season(s32 s) { common_data.time.season = s; }
    void term(s32 t) { common_data.time.term_idx = t; }
    void weather(s16 w) { common_data.weather = w; }
    void scene(s32 n) { common_data.save.save.scene_no = n; }
    void time_of_day(s32 sec) { common_data.time.now_sec = sec; }
    void camera(s16 heading, xyz_t centre, xyz_t eye);

    // The test player; null removes it.
    void place_player(xyz_t pos, s16 facing = 0);
    void remove_player();
    Actor* player() { return player_present_ ? &player_ : nullptr; }

    // Builds the effect control actor at pos through its ct (once per test
    // unless torn down with destroy()).
    Effect_Control* build(xyz_t pos = {0, 0, 0});
    void destroy();
    Effect_Control* control() { return control_.get(); }

    // Replaces entry 0 by the recorder, which forwards to what it replaced.
    void record_requests();

    // One frame: new buffers, the actor's move, then its draw.
    void frame();
    void move();
    void draw();
    void new_buffers();
    std::vector<Cmd> opaque() const;
    std::vector<Cmd> translucent() const;
    std::vector<Cmd> shadow() const;
    std::vector<Cmd> background() const;

    // Makes a slot directly through the manager (entry 10).
    eEC_Effect* make(s16 kind, xyz_t pos, s32 prio = 2, u16 item = 65535, s16 a = 0, s16 b = 0) {
        return eEC_MakeEffect(kind, pos, nullptr, game(), nullptr, item, prio, a, b);
    }
    s32 live_count() const {
        s32 n = 0;
        for (u8 s : eEC_ctrl_work.status) n += s != 0;
        return n;
    }
    s32 live_of(s32 kind) const {
        s32 n = 0;
        for (s32 i = 0; i < eEC_EFFECT_NUM; i++) n += eEC_ctrl_work.status[i] != 0 && eEC_ctrl_work.effects[i].name == kind;
        return n;
    }
    eEC_Effect* first_of(s32 kind) {
        for (s32 i = 0; i < eEC_EFFECT_NUM; i++)
            if (eEC_ctrl_work.status[i] != 0 && eEC_ctrl_work.effects[i].name == kind) return &eEC_ctrl_work.effects[i];
        return nullptr;
    }

    std::unique_ptr<Game_play> play_;
    std::vector<u8> state_arena_;
    std::unique_ptr<Effect_Control> control_;
    Actor player_{};
    bool player_present_ = false;
    TarnMtx billboard_{};
};

// The alpha of the first primitive colour a list sets (0 when none).
inline u8 prim_alpha(const std::vector<Cmd>& cmds) {
    for (const Cmd& c : cmds)
        if ((c.w0 & 0xFF000000u) == 0xFA000000u) return static_cast<u8>(c.w1 & 0xFF);
    return 0;
}

// A plain 7 x 10-block field with the player standing at (1300, 0, 1300),
// the effect actor built and entry 0 recording.
class PlainFieldScene : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        place_player({1300, 0, 1300});
        build();
        record_requests();
    }
    void TearDown() override {
        EffectScene::TearDown();
        field_.reset();
    }
    std::unique_ptr<terrain_test::FieldBuilder> field_;
};

}  // namespace effect_test
