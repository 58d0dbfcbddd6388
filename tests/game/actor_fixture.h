// A play scene for the actor tests: a zeroed Game_play with a game arena, a
// state arena with its matrix stack, the frame's display-list buffers, and
// a fake table of profiles whose five functions record their calls.
#pragma once
#include "brevik.h"
#include "game.h"
#include "graph.h"
#include "m_actor.h"
#include "m_clip.h"
#include "m_common_data.h"
#include "m_play.h"
#include "sys_matrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace actor_test {

// Sets up a small play scene in which fake actors can be made, and logs each call the actor code
// makes to them. SetUp saves the global profile table, builds the arenas and the graph state, then
// points eight rows at profiles whose functions append to one shared log. A test makes actors from
// those rows, runs the code under test and counts the entries for an actor. TearDown destroys the
// actors and puts the table back, since the table and the log outlive the single test.
struct Call {
    char what;  // c ct, d dt, m move, w draw, s save
    s16 id;
    Actor* actor;
};

// The static inside an inline function gives one log to all source files that include this header.
// It grows until SetUp clears it.
inline std::vector<Call>& calls() {
    static std::vector<Call> log;
    return log;
}

inline void rec_ct(Actor* a, Game_play*) { calls().push_back({'c', a->id, a}); }
inline void rec_dt(Actor* a, Game_play*) { calls().push_back({'d', a->id, a}); }
inline void rec_move(Actor* a, Game_play*) { calls().push_back({'m', a->id, a}); }
inline void rec_draw(Actor* a, Game_play*) { calls().push_back({'w', a->id, a}); }
inline void rec_save(Actor* a, Game_play*) { calls().push_back({'s', a->id, a}); }

// Actors are matched by address and not followed, so entries of a destroyed actor can still be
// counted. If its address is used again, both actors count as one.
inline int count_calls(char what, const Actor* actor) {
    int n = 0;
    for (const Call& c : calls()) n += (c.what == what && c.actor == actor) ? 1 : 0;
    return n;
}

// Fake kinds in rows the game leaves empty here.
enum : s16 {
    FAKE_FG = 1,       // part 0
    FAKE_ITEM = 2,     // part 1
    FAKE_PLAYER = 3,   // part 3
    FAKE_NPC = 4,      // part 4
    FAKE_BG = 5,       // part 5
    FAKE_BG_ALWAYS = 6,  // part 5, flag 0x10 | 0x20
    FAKE_CONTROL = 7,  // part 7
    FAKE_TA = 8,       // part 5, alpha edge 0x830
};

class PlayFixture : public ::testing::Test {
protected:
    static constexpr u32 kArenaSize = 4u << 20;
    static constexpr u32 kStateArenaSize = 64u << 10;

    void SetUp() override {
        calls().clear();
        // Copied before the first add_profile, which overwrites rows of the global table.
        saved_rows_.assign(actor_dlftbls, actor_dlftbls + ACTOR_DLFTBLS_NUM);
        play_ = std::make_unique<Game_play>();
        std::memset(play_.get(), 0, sizeof(Game_play));
        arena_.assign(kArenaSize, 0);
        // The game arena lives inside the vector's storage, so the vector must not be resized
        // until the arena is cleaned up.
        brevik_InitArena(arena_.data(), kArenaSize);
        state_arena_.assign(kStateArenaSize, 0);
        THA_ct(&play_->game.tha, state_arena_.data(), kStateArenaSize);
        play_->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        // Comes after THA_ct, because the matrix stack is taken from the state arena.
        new_Matrix(&play_->game);
        gamePT = &play_->game;
        clip_clear();
        common_data.profile_no_a = ACTOR_PROFILE_NONE;
        common_data.profile_no_b = ACTOR_PROFILE_NONE;
        common_data.bg_item_profile = 0;
        play_->object_exchange.keep_start = -1;
        MtxF_clear(&play_->projection_view_mtx);

        add_profile(FAKE_FG, ACTOR_PART_FG, 0);
        add_profile(FAKE_ITEM, ACTOR_PART_ITEM, 0);
        add_profile(FAKE_PLAYER, ACTOR_PART_PLAYER, 0x26000035);
        add_profile(FAKE_NPC, ACTOR_PART_NPC, 0);
        add_profile(FAKE_BG, ACTOR_PART_BG, 0);
        add_profile(FAKE_BG_ALWAYS, ACTOR_PART_BG, 0x30);
        add_profile(FAKE_CONTROL, ACTOR_PART_CONTROL, 0);
        add_profile(FAKE_TA, ACTOR_PART_BG, 0x830);
        // Runs once the fake rows are in place, so that the table is started with them.
        actor_dlftbls_init();
    }

    void TearDown() override {
        // Goes first, while the arena and the fake profiles with their dt functions are still
        // there. The test on the count skips this when the table is already shut down.
        if (actor_dlftbls_num != 0) Actor_info_dt(&play_->actor_info, play_.get());
        // The rows point into profiles_, which is freed with the fixture, so they must be restored
        // before that.
        std::copy(saved_rows_.begin(), saved_rows_.end(), actor_dlftbls);
        clip_clear();
        brevik_CleanupArena();
        gamePT = nullptr;
    }

    Actor_profile* add_profile(s16 row, u8 part, u32 flags, u64 class_size = 0x200) {
        // Each profile is allocated on its own, so the pointers stored in the table stay valid
        // when the vector grows.
        profiles_.push_back(std::make_unique<Actor_profile>());
        Actor_profile* p = profiles_.back().get();
        *p = Actor_profile{row, part, 0, flags, 0, 0, {}, class_size, rec_ct, rec_dt, rec_move, rec_draw, rec_save};
        actor_dlftbls[row].profile = p;
        return p;
    }

    Actor* make(s16 id, u16 fg_name = 0, s8 block_x = -1, s8 block_z = -1, f32 x = 0, f32 z = 0) {
        return Actor_info_make_actor(&play_->actor_info, play_.get(), id, x, 0, z, 0, 0, 0, block_x, block_z, -1,
                                     fg_name, 0, -1, -1);
    }

    Actor_info* info() { return &play_->actor_info; }
    Game_play* play() { return play_.get(); }

    std::unique_ptr<Game_play> play_;
    std::vector<u8> arena_;
    std::vector<u8> state_arena_;
    std::vector<Actor_dlftbl> saved_rows_;
    std::vector<std::unique_ptr<Actor_profile>> profiles_;
};

}  // namespace actor_test
