// A play scene with a 3 x 3-block town laid out in memory, a player actor,
// the real bg-item kinds in their rows and recorders for the sounds and
// effects the item layer asks for.
#pragma once
#include "actor_fixture.h"
#include "field_builder.h"
#include "bg_item/bg_item.h"
#include "effect/ef_effect_control.h"
#include "frame/m_gfx_buf.h"

#include "sound/s_audio.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

extern Actor_profile actor_profile_1;
extern Actor_profile actor_profile_78;
extern Actor_profile actor_profile_79;
extern Actor_profile actor_profile_80;
extern Actor_profile actor_profile_81;
extern Actor_profile actor_profile_82;

namespace bg_item_test {

struct Sound {
    u16 num;
    xyz_t pos;
};
struct Effect {
    s32 kind;
    xyz_t pos;
    s32 priority;
    u16 requester;
    s16 arg0, arg1;
};
struct Recorder {
    std::vector<Sound> sounds;
    std::vector<Sound> loops;
    std::vector<Effect> made;
    std::vector<std::pair<s32, u16>> killed;
    void clear() {
        sounds.clear();
        loops.clear();
        made.clear();
        killed.clear();
    }
};
// The recording hooks are plain function pointers with no context argument, so they reach their
// log through this one shared instance. It outlives a single test, which is why SetUp clears it.
inline Recorder& rec() {
    static Recorder r;
    return r;
}
// Copies the position, so the entry stays valid after the caller's vector is gone; pos must not be
// null.
inline void rec_sound(u16 num, const xyz_t* pos) { rec().sounds.push_back({num, *pos}); }
inline void rec_loop(s32, u8 num, const xyz_t* pos) { rec().loops.push_back({num, *pos}); }
// The fourth and fifth arguments are dropped, so a test cannot check them through the recorder.
inline void rec_make(s32 kind, xyz_t pos, s32 priority, s16, Game*, u16 requester, s16 a0, s16 a1) {
    rec().made.push_back({kind, pos, priority, requester, a0, a1});
}
inline void rec_kill(s32 kind, u16 requester) { rec().killed.push_back({kind, requester}); }

// The unit centre of a field-wide unit at ground 0.
inline xyz_t centre(s32 ux, s32 uz) { return {40.0f * ux + 20.0f, 0.0f, 40.0f * uz + 20.0f}; }

class BgItemFixture : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        actor_dlftbls[1].profile = &actor_profile_1;
        field_ = std::make_unique<terrain_test::FieldBuilder>(3, 3);
        for (auto& d : deposit_) d.fill(0);
        // Each block gets its own 16 rows of deposit bits, indexed bz * 3 + bx, the same formula
        // bury and buried use. The field holds raw pointers into deposit_.
        for (s32 bz = 0; bz < 3; bz++)
            for (s32 bx = 0; bx < 3; bx++) field_->block_info(bx, bz).deposit_top = deposit_[bz * 3 + bx].data();
        rec().clear();
        // Zeroing first leaves every member but the two hooks set below null.
        std::memset(&effect_clip_, 0, sizeof(effect_clip_));
        effect_clip_.effect_make_proc = rec_make;
        effect_clip_.effect_kill_proc = rec_kill;
        CLIP(CLIP_EFFECT) = &effect_clip_;
        bIT_sound_trg = rec_sound;
        bIT_sound_pos = rec_loop;
        mFI_pc_fg_hold = 0;
        mFI_pc_fx_visual = 0;
        common_data.new_bg_bit = 0;
    }
    void TearDown() override {
        // The base teardown runs while the field and the recording hooks are still in place; only
        // then are they released.
        PlayFixture::TearDown();
        field_.reset();
        // These pointers are globals that outlive the fixture, so they go back to the real sound
        // functions.
        bIT_sound_trg = sAdo_OngenTrgStart;
        bIT_sound_pos = sAdo_OngenPos;
        mFI_pc_fg_hold = 0;
        mFI_pc_fx_visual = 0;
    }

    // Marks blocks as loaded, in ground-slot order.
    void load(std::initializer_list<std::pair<s32, s32>> blocks) {
        // Resets every slot first, so a second call replaces the earlier set and an empty list
        // leaves nothing loaded. The list must not be longer than bg_disp, as s is not checked.
        for (auto& d : field_->info().bg_disp) d = {255, 255, 0};
        s32 s = 0;
        for (auto& b : blocks) field_->info().bg_disp[s++] = {b.first, b.second, 1};
    }
    Actor* player(f32 x, f32 z) {
        Actor* p = make(actor_test::FAKE_PLAYER, 0, -1, -1, x, z);
        return p;
    }
    Actor* make_bg(s16 id) {
        return Actor_info_make_actor(info(), play(), id, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
    }
    // Takes field-wide units from 0 to 47 and returns a reference, so tests can both read and
    // place items. item(20, 35) is block (1, 2), entry 3 * 16 + 4 = 52.
    u16& item(s32 ux, s32 uz) { return field_->block_info(ux / 16, uz / 16).fg_top[(uz % 16) * 16 + ux % 16]; }
    // One bit per unit, one u16 per row: bury(20, 35) sets bit 4 of row 3 in block 7. Bits are
    // only added here; SetUp clears them.
    void bury(s32 ux, s32 uz) { deposit_[(uz / 16) * 3 + ux / 16][uz % 16] |= (u16)(1 << (ux % 16)); }
    bool buried(s32 ux, s32 uz) { return (deposit_[(uz / 16) * 3 + ux / 16][uz % 16] >> (ux % 16)) & 1; }

    std::unique_ptr<terrain_test::FieldBuilder> field_;
    std::array<std::array<u16, 16>, 9> deposit_{};
    Effect_clip effect_clip_{};
};

// The records of a display-list buffer from its start to its head.
inline std::vector<Gfx> records(const Gfx* start, THA_GA* buf) {
    std::vector<Gfx> out;
    for (const Gfx* g = start; g < THA_GA_getHeadPtr(buf); g++) out.push_back(*g);
    return out;
}

}  // namespace bg_item_test
