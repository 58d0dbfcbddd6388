// A town for the fish: the actor fixture's play scene over a field of 4 x 4
// flat blocks whose block (1, 1) is river water (level 20, so a fish swims
// at 12), the fish-shadow manager, a float record on the actor lists
// (profile 111, driven by hand), a player, and the escaping shadow and
// released fish rows with their real routines. The player library's answers
// and the sounds come through the insect rig's fakes.
#pragma once
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/field_actors/ac_uki.h"
#include "actor/fish/ac_gyo_release.h"
#include "actor/fish/ac_gyoei.h"
#include "../insects/insect_rig.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "pc_settings.h"

#include <cstring>
#include <memory>
#include "player_records/m_private_types.h"

extern s32 mPlib_fake_main_index;

namespace fish_rig {

constexpr u32 kRiverWater = 12;
constexpr f32 kSwimY = 12.0f;

class FishTown : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        field = std::make_unique<terrain_test::FieldBuilder>(4, 4);
        field->fill(16, 16, 31, 31, terrain_test::flat(kRiverWater, 0));
        field->kind(1, 1, 0x80);
        insect_rig::player_fake = {};
        insect_rig::player_fake.active = true;
        insect_rig::sounds.clear();
        insect_rig::effects.clear();
        std::memset(&effect_clip, 0, sizeof(effect_clip));
        effect_clip.effect_make_proc = insect_rig::record_effect;
        CLIP(CLIP_EFFECT) = &effect_clip;
        seamless = g_pc_settings.seamless_blocks;
        g_pc_settings.seamless_blocks = 0;
        mPlib_fake_main_index = 0;
        common_data.player_warp_for_event = 0;
        kage_row = Gyo_Kage_Profile;
        kage_row.bank = 0;
        release_row = Gyo_Release_Profile;
        release_row.bank = 0;
        actor_dlftbls[GYO_KAGE_PROFILE].profile = &kage_row;
        actor_dlftbls[GYO_RELEASE_PROFILE].profile = &release_row;
        add_profile(UKI_PROFILE, ACTOR_PART_BG, 0x10, sizeof(Uki_actor));
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
        player = make(actor_test::FAKE_PLAYER);
        player->world.position = {1000.0f, 0.0f, 1000.0f};  // far from block (1, 1)'s fish
        uki = reinterpret_cast<Uki_actor*>(make(UKI_PROFILE));
        uki->actor.world.position = {-500.0f, 0.0f, -500.0f};
        uki->fish_kind = -1;
        std::memset(&priv, 0, sizeof(priv));
        common_data.now_private = &priv;
        pockets_full(false);
        manager = std::make_unique<Gyoei_ctrl_actor>();
        std::memset(manager.get(), 0, sizeof(Gyoei_ctrl_actor));
        Gyoei_Profile.ct(&manager->actor, play());
    }
    void TearDown() override {
        Gyoei_Profile.dt(&manager->actor, play());
        common_data.now_private = nullptr;
        common_data.player_warp_for_event = 0;
        g_pc_settings.seamless_blocks = seamless;
        mPlib_fake_main_index = 0;
        insect_rig::player_fake = {};
        field.reset();
        PlayFixture::TearDown();
    }

    void pockets_full(bool full) {
        for (auto& p : priv.pockets) p = full ? 0x2100 : 0;
    }
    void golden_rod(bool on) { priv.equip = on ? 0x223C : 0x2203; }

    Gyoei_actor* make_fish(s32 kind, xyz_t at) {
        Gyoei_make_data d{};
        d.type = kind;
        d.position = at;
        d.game = play();
        if (!aGYO_make_gyoei(&d)) return nullptr;
        for (Gyoei_actor& f : manager->fish) {
            if (f.exist && f.actor.home.position.x == at.x && f.actor.home.position.z == at.z) return &f;
        }
        return nullptr;
    }
    void frame() { Gyoei_Profile.move(&manager->actor, play()); }
    void frames(s32 n) {
        for (s32 i = 0; i < n; i++) frame();
    }
    // One frame of the listed actors (the shadows and released fish). An
    // actor makes its first move in the frame it is constructed. The draw
    // pass, not run here, is what lets a deleted actor go: as it does, a
    // deleted actor counts as not drawn.
    void actors_frame() {
        Actor_info_call_actor(play(), info());
        for (Actor_list& list : info()->list) {
            for (Actor* a = list.head; a != nullptr; a = a->next) {
                if (a->draw == nullptr) a->drawn = 0;
            }
        }
    }
    s32 live_fish() const {
        s32 n = 0;
        for (const Gyoei_actor& f : manager->fish) n += f.exist == 1 ? 1 : 0;
        return n;
    }
    s32 listed(s16 id) {
        s32 n = 0;
        for (Actor* a = info()->list[ACTOR_PART_BG].head; a != nullptr; a = a->next) n += a->id == id ? 1 : 0;
        return n;
    }
    Actor* first_listed(s16 id) { return Actor_info_name_search(info(), id, ACTOR_PART_BG); }
    s32 effects_of(s32 kind, s32 arg) const {
        s32 n = 0;
        for (const auto& e : insect_rig::effects) n += (e.kind == kind && e.arg0 == arg) ? 1 : 0;
        return n;
    }

    std::unique_ptr<terrain_test::FieldBuilder> field;
    std::unique_ptr<Gyoei_ctrl_actor> manager;
    Actor_profile kage_row{}, release_row{};
    Effect_clip effect_clip{};
    Private_info priv{};
    Actor* player = nullptr;
    Uki_actor* uki = nullptr;
    s32 seamless = 0;
};

}  // namespace fish_rig
