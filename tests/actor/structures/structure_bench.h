// The bench of the structure tests: a play scene with a 5 x 6-block town
// laid out in memory (item layer, ground, block kinds, field id), the
// structure manager's profile in its row, a small bench family of
// buildings that works through the shared building functions, and
// recorders for the sounds and the raised-ground records the buildings
// hand on. Families of later work put their own profile in their row and
// reuse the rest.
#pragma once
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/structures/ac_structure.h"
#include "actor/structures/ac_structure_base.h"
#include "frame/m_gfx_buf.h"
#include "pc_data_objects.h"
#include "sound/s_audio.h"

#include <memory>
#include <string>
#include <vector>

extern Actor_profile actor_profile_69;

namespace structure_bench {

constexpr s32 kBlocksX = 5;
constexpr s32 kBlocksZ = 6;

struct Sound {
    u16 num;
    xyz_t pos;
};
struct Offset {
    xyz_t pos;
    u64 value;
    std::string file;
};

struct Recorder {
    std::vector<Sound> sounds;
    std::vector<Offset> offsets;
    std::vector<std::string> trace;  // the bench family's hooks in call order
    bool offsets_reach_ground = false;
    void clear() {
        sounds.clear();
        offsets.clear();
        trace.clear();
        offsets_reach_ground = false;
    }
};
inline Recorder& rec() {
    static Recorder r;
    return r;
}
inline void rec_sound(u16 num, const xyz_t* pos) { rec().sounds.push_back({num, *pos}); }
inline void rec_offset(xyz_t pos, u64 value, const char* file, s32 line) {
    rec().offsets.push_back({pos, value, file != nullptr ? file : ""});
    rec().trace.push_back("offset");
    if (rec().offsets_reach_ground) mCoBG_SetPluss5PointOffset_file(pos, value, file, line);
}

// ---- the bench family ----------------------------------------------------------------
// Four joints: the root, the body, the window frame (2) and the window (3);
// a door animation of 16 frames whose channels are all constant.

inline Gfx bench_body_dl[1] = {{0xDF000000ull, 0}};
inline Gfx bench_frame_dl[1] = {{0xDF000000ull, 0}};
inline Gfx bench_window_dl[1] = {{0xDF000000ull, 0}};
inline Gfx bench_window_model[2][1] = {{{0xDF000000ull, 0}}, {{0xDF000000ull, 0}}};  // seasons 0-2, winter
inline cKF_Joint_R bench_joints[4] = {
    {nullptr, 1, 0, {0, 0, 0}},
    {bench_body_dl, 2, 0, {0, 0, 0}},
    {bench_frame_dl, 0, 0, {0, 100, 0}},
    {bench_window_dl, 0, 0, {0, 100, 40}},
};
// The bench's joints, lists and windows lie in registered objects, as the
// data's do.
inline const PCDataObjectRegistration bench_joints_registered(bench_joints, sizeof bench_joints, 0);
inline const PCDataObjectRegistration bench_body_registered(bench_body_dl, sizeof bench_body_dl, 0);
inline const PCDataObjectRegistration bench_frame_registered(bench_frame_dl, sizeof bench_frame_dl, 0);
inline const PCDataObjectRegistration bench_window_registered(bench_window_dl, sizeof bench_window_dl, 0);
inline const PCDataObjectRegistration bench_windows_registered(bench_window_model, sizeof bench_window_model, 0);
inline cKF_Skeleton_R bench_skeleton[2] = {{4, 3, bench_joints}, {4, 3, bench_joints}};
inline u8 bench_anime_flags[4] = {0, 0, 0, 0};
inline s16 bench_anime_const[3 + 4 * 3] = {};
// Registered too: the disc's own animations of the kinds are given them.
inline const PCDataObjectRegistration bench_flags_registered(bench_anime_flags, sizeof bench_anime_flags, 0);
inline const PCDataObjectRegistration bench_const_registered(bench_anime_const, sizeof bench_anime_const, 0);
inline cKF_Animation_R bench_anime[2] = {
    {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 16},
    {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 16},
};

inline Structure_family bench_family;
inline aSTR_door_row bench_doors[aSTR_ACTION_DOOR7_NUM];
inline Door_data bench_entry_door = {23, 4, 0, 0, {100, 0, 200}, 0xFFFF, 1};
// Night answers of the bench's light rule; the rule is the shared night test
// unless a test forces the windows.
inline s32 bench_force_light = -1;

inline void bench_process(Structure_actor* s, Game_play* play) {
    rec().trace.push_back("process " + std::to_string(s->action));
    switch (s->action) {
        case aSTR_ACTION_CLOSE_DOOR:
        case aSTR_ACTION_CLOSE_DOOR_SLOW:
            aSTR_door_moving(s, &bench_family, aSTR_ACTION_CLOSE_WAIT);
            break;
        case aSTR_ACTION_OPEN_DOOR:
        case aSTR_ACTION_OPEN_DOOR_SLOW:
            aSTR_door_moving(s, &bench_family, aSTR_ACTION_OPEN_WAIT);
            break;
        case aSTR_ACTION_INTO_WAIT:
            aSTR_into_wait(s, play, &bench_family);
            break;
        default:
            break;
    }
}
inline s32 bench_is_open(Structure_actor*, Game_play*) {
    rec().trace.push_back("is_open");
    return 0;
}
inline s32 bench_light(Structure_actor*, Game_play*) {
    rec().trace.push_back("light");
    return bench_force_light >= 0 ? bench_force_light : aSTR_is_night(common_data.time.now_sec);
}
inline void bench_door_start(Structure_actor*, Game_play*) { rec().trace.push_back("door_start"); }
inline void bench_door_run(Structure_actor*, Game_play*) { rec().trace.push_back("door_run"); }
inline void bench_door_end(Structure_actor*, Game_play*) { rec().trace.push_back("door_end"); }

// Three by three units around the home unit, the corners left out.
inline const struct mCoBG_unit_offset bench_ground_table[9] = {
    {100, {1, 1, 1, 1, 1}, 0}, {100, {2, 2, 2, 2, 2}, 0}, {100, {3, 3, 3, 3, 3}, 0},
    {100, {4, 4, 4, 4, 4}, 0}, {7, {5, 5, 5, 5, 5}, 1},   {100, {6, 6, 6, 6, 6}, 0},
    {100, {7, 7, 7, 7, 7}, 0}, {100, {8, 8, 8, 8, 8}, 0}, {100, {9, 9, 9, 9, 9}, 0},
};
inline const u8 bench_ground_skip[4] = {0, 2, 6, 8};

inline void bench_actor_move(Actor* a, Game_play* play) {
    aSTR_base_move(reinterpret_cast<Structure_actor*>(a), play, &bench_family);
}
inline void bench_actor_init(Actor* a, Game_play* play) {
    aSTR_base_init(reinterpret_cast<Structure_actor*>(a), play, &bench_family, bench_actor_move);
}
inline void bench_actor_ct(Actor* a, Game_play* play) {
    aSTR_base_ct(reinterpret_cast<Structure_actor*>(a), play, &bench_family);
}
inline void bench_actor_dt(Actor* a, Game_play* play) {
    aSTR_base_dt(reinterpret_cast<Structure_actor*>(a), play, &bench_family);
}
inline void bench_actor_draw(Actor* a, Game_play* play) {
    aSTR_base_draw(reinterpret_cast<Structure_actor*>(a), play, &bench_family);
}

inline void reset_bench_family() {
    const aSTR_PROCESS_PROC procs[aSTR_ACTION_DOOR7_NUM] = {bench_process, bench_process, bench_process,
                                                            bench_process, bench_process, bench_process,
                                                            bench_process};
    aSTR_door7_table(bench_doors, procs, 0.25f);
    Structure_family& f = bench_family;
    f = Structure_family{};
    f.skeleton[0] = &bench_skeleton[0];
    f.skeleton[1] = &bench_skeleton[1];
    f.door_anime[0] = &bench_anime[0];
    f.door_anime[1] = &bench_anime[1];
    f.door_table = bench_doors;
    f.door_num = aSTR_ACTION_DOOR7_NUM;
    f.ground.table[0] = bench_ground_table;
    f.ground.table[1] = bench_ground_table;
    f.ground.columns = 3;
    f.ground.rows = 3;
    f.ground.x0 = -40;
    f.ground.z0 = -40;
    f.ground.skip = bench_ground_skip;
    f.ground.skip_num = 4;
    f.ground.file = "src/actor/ac_bench_move";
    f.offset_x = -20.0f;
    f.offset_z = 20.0f;
    f.cull_width = 500.0f;
    f.cull_radius = 300.0f;
    f.talk_distance = 60.0f;
    f.is_open = bench_is_open;
    f.ctrl_light = bench_light;
    f.start_door_check = bench_door_start;
    f.run_door_check = bench_door_run;
    f.end_door_check = bench_door_end;
    f.door_item = 0xF10A;
    f.exit_x = 0.0f;
    f.exit_z = 60.0f;
    f.exit_direction = 6;
    f.exit_arg = 3;
    f.exit_music_wipe = 1;
    f.entry_door = &bench_entry_door;
    f.pal_no = 37;
    f.frame_joint = 2;
    f.frame_env = 1;
    f.frame_alpha = 0;
    f.light_rgb[0] = 255;
    f.light_rgb[1] = 255;
    f.light_rgb[2] = 150;
    f.window_joint = 3;
    f.window_model[0] = bench_window_model[0];
    f.window_model[1] = bench_window_model[1];
    f.window_xlu = 0;
    bench_force_light = -1;
}

// The row the bench family's profile takes: the player houses' row, which
// item numbers 0x5800-0x5803 name.
constexpr s16 kBenchRow = 43;
inline Actor_profile bench_profile = {
    kBenchRow, ACTOR_PART_ITEM, 0, 0x800, 0x5800, 3, {}, sizeof(Structure_actor),
    bench_actor_ct, bench_actor_dt, bench_actor_init, bench_actor_draw, nullptr,
};

// The unit centre of a field-wide unit.
inline xyz_t centre(s32 ux, s32 uz) { return {40.0f * ux + 20.0f, 0.0f, 40.0f * uz + 20.0f}; }

class StructureBench : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(kBlocksX, kBlocksZ);
        rec().clear();
        reset_bench_family();
        aSTR_sound_trg = rec_sound;
        aSTR_set_offset = rec_offset;
        actor_dlftbls[aSTR_PROFILE_ID].profile = &actor_profile_69;
        actor_dlftbls[kBenchRow].profile = &bench_profile;
        common_data.time.season = 0;
        common_data.time.now_sec = 12 * 3600;
        common_data.heli_se_flags = 0;
        common_data.door_data = Door_data{};
        common_data.structure_exit_door_data = Door_data{};
        play()->block_table.block_x = 2;
        play()->block_table.block_z = 3;
        play()->scene_no = 7;
    }
    void TearDown() override {
        PlayFixture::TearDown();
        field_.reset();
        aSTR_sound_trg = sAdo_OngenTrgStart;
        aSTR_set_offset = mCoBG_SetPluss5PointOffset_file;
        common_data.heli_se_flags = 0;
    }

    Structure_manager_actor* manager() {
        return reinterpret_cast<Structure_manager_actor*>(
            Actor_info_make_actor(info(), play(), aSTR_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1));
    }
    Structure_clip* str_clip() { return static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE)); }
    // Makes the structure of the item at a field-wide unit, as the birth
    // control does; none when the manager refuses.
    Structure_actor* build(u16 item, s32 ux, s32 uz) {
        field_->item(ux, uz, item);
        const xyz_t c = centre(ux, uz);
        return reinterpret_cast<Structure_actor*>(str_clip()->setupActor_proc(play(), item, -1, c.x, c.z));
    }
    u16 item_at(s32 ux, s32 uz) {
        return field_->block_info(ux / 16, uz / 16).fg_top[(uz % 16) * 16 + ux % 16];
    }

    std::unique_ptr<terrain_test::FieldBuilder> field_;
};

// The records of a display-list buffer from its start to its head.
inline std::vector<Gfx> records(const Gfx* start, THA_GA* buf) {
    std::vector<Gfx> out;
    for (const Gfx* g = start; g < THA_GA_getHeadPtr(buf); g++) out.push_back(*g);
    return out;
}

}  // namespace structure_bench
