// A play scene with a real player in it: a zeroed play record with a game
// arena, its matrix stack and display-list buffers, the player's seven object
// banks loaded, 26-joint boy and girl skeletons, 161 animations of known
// lengths, part and face tables, and a fake ARAM whose bytes say where they
// were read (area, record, offset). The player is made through the actor list
// from profile row 0, as a scene makes it.
#pragma once
#include "graphics/c_keyframe.h"
#include "pc_data_objects.h"
#include "camera_events/m_demo.h"
#include "play_scene.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace player_rig {

// The program has one hook for the positional sounds the player starts;
// a test that listens to them sets this, and the rig clears it after each test.
inline void (*fx_sound_listener)(u16 sound) = nullptr;

// ---- fake ARAM -----------------------------------------------------------------------
// Area n starts at n << 24; the byte at offset o of an area reads as
// (n << 5) ^ (o & 0xFF) ^ (o >> 8 & 0xFF) ^ (o >> 16), so a copy tells which
// area and offset it came from.
inline u8 aram_byte(u32 addr) {
    const u32 area = addr >> 24, o = addr & 0xFFFFFF;
    return static_cast<u8>((area << 5) ^ (o & 0xFF) ^ ((o >> 8) & 0xFF) ^ (o >> 16));
}
inline bool aram_mounted = true;
struct AramRead {
    u32 addr;
    u32 size;
};
inline std::vector<AramRead> aram_reads;

// ---- recorded rumble and the second stick ------------------------------------------------
struct Rumble {
    s32 strength, attack, sustain, release, attack_frames, sustain_frames, release_frames;
    f32 distance;
};
inline std::vector<Rumble> rumbles;
inline f32 sub_stick_value = 0.0f;
inline s16 sub_stick_angle = 0;

// ---- model data --------------------------------------------------------------------------
// Where the disc's tables would lie.
alignas(16) inline std::array<cKF_Joint_R, mPlayer_JOINT_NUM> joints{};
alignas(16) inline std::array<u8, 32> flag_table{};
alignas(16) inline std::array<s16, 6 * mPlayer_WORK_JOINT_NUM> const_values{};
inline const PCDataObjectRegistration joints_registration(joints.data(), sizeof joints, 0);
inline const PCDataObjectRegistration flag_table_registration(flag_table.data(), sizeof flag_table, 0);
inline const PCDataObjectRegistration const_values_registration(const_values.data(), sizeof const_values, 0);
// Frame counts of the rig's animations: 30 + n % 41 (30-70 frames).
inline s16 rig_frames(s32 n) { return static_cast<s16>(30 + n % 41); }

inline void build_model_data() {
    for (s32 i = 0; i < mPlayer_JOINT_NUM; i++) joints[i] = {nullptr, static_cast<u8>(i + 1 < mPlayer_JOINT_NUM), 0, {}};
    cKF_bs_r_boy_1 = {mPlayer_JOINT_NUM, 0, joints.data()};
    cKF_bs_r_grl_1 = {mPlayer_JOINT_NUM, 0, joints.data()};
    for (s32 n = 0; n < mPlayer_ANIME_NUM; n++) {
        cKF_Animation_R* a = mPlib_anime_table[n];
        *a = {flag_table.data(), nullptr, nullptr, const_values.data(), 0, rig_frames(n)};
    }
    std::memset(BOY_part_data, 0, sizeof(BOY_part_data));
    for (s32 t = 1; t < 5; t++) {
        for (s32 j = 14; j <= 21; j++) BOY_part_data[t][j] = 1;
    }
}

// ---- the scene ---------------------------------------------------------------------------
class Rig : public play_scene::PlaySceneTest {
protected:
    static constexpr u32 kArenaSize = 8u << 20;
    static constexpr u32 kStateArenaSize = 64u << 10;

    void SetUp() override {
        open_scene(kArenaSize, kStateArenaSize);
        common_data.player_present = 0;
        common_data.player_warp_for_event = 0;
        common_data.reset_scold_flag = 0;
        common_data.reset_visitor_state = 0;
        common_data.fail_emu_demo_pending = 0;
        common_data.player_bee_swell = 0;
        common_data.player_decoy_flag = 0;
        priv_ = std::make_unique<Private_info>();
        std::memset(priv_.get(), 0, sizeof(Private_info));
        common_data.now_private = priv_.get();
        Save_Set(scene_no, 0);
        mPlib_Clear_change_data_from_submenu();
        mPlib_Clear_controller_data_for_title_demo();
        mPlib_Object_Exchange_keep_Player_dt();
        mDemo_Init(play_.get());
        aram_reads.clear();
        rumbles.clear();
        build_model_data();
        actor_dlftbls_init();
        load_banks(true);
    }

    void TearDown() override {
        fx_sound_listener = nullptr;
        close_scene();
        common_data.now_private = nullptr;
        common_data.player_present = 0;
    }

    // The seven banks the scene reserves for the player, loaded or still loading.
    void load_banks(bool loaded) {
        static const s16 ids[7] = {14, 15, 14, 15, 52, 52, 52};
        for (s32 i = 0; i < 7; i++) {
            Object_Bank& b = play_->object_exchange.banks[i];
            b.id = loaded ? ids[i] : static_cast<s16>(-ids[i]);
            b.ram = bank_mem_.data() + kBankOffset[i];
            b.size = kBankSize[i];
        }
        play_->object_exchange.num = 7;
        Player_Tex_bank_ID[0] = 0;
        Player_Tex_bank_ID[1] = 2;
        Player_Pallet_bank_ID[0] = 1;
        Player_Pallet_bank_ID[1] = 3;
        Player_face_tex_bank_ID = 4;
        Player_face_pallet_bank_ID[0] = 5;
        Player_face_pallet_bank_ID[1] = 6;
    }

    // Makes the player as the scene does (profile row 0) with a creation parameter.
    Player_actor* make_player(s16 arg = 0, xyz_t pos = {100.0f, 0.0f, 100.0f}) {
        Actor* a = Actor_info_make_actor(&play_->actor_info, play_.get(), 0, pos.x, pos.y, pos.z, 0, 0, 0, -1, -1, -1,
                                         0, arg, -1, -1);
        return reinterpret_cast<Player_actor*>(a);
    }

    void frame(Player_actor* p) { Player_actor_move(p, play_.get()); }

    std::unique_ptr<Private_info> priv_;
    // The banks lie one after the other, as the scene places them.
    static constexpr u32 kBankSize[7] = {512, 32, 512, 32, 3584, 32, 32};
    static constexpr u32 kBankOffset[7] = {0, 512, 544, 1056, 1088, 4672, 4704};
    std::vector<u8> bank_mem_ = std::vector<u8>(4736);
};

}  // namespace player_rig
