// The trace the aquarium's oracle check compares (tools/aquarium_oracle.py,
// tests/actor/museum/test_aquarium_oracle.py): fish of the plain family and
// of the other families, each alone in its tank from a fixed generator
// state, frame by frame, its floats as bit patterns. Written only where
// PI_AQUARIUM_TRACE names a file.
#include "aquarium_rig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace aquarium_rig;

namespace {

struct Traced {
    s32 kind;
    u32 seed;
    // The player's tank and place, when the fish is to meet her (area -2:
    // the player stays outside as the fixture puts her).
    s16 area = -2;
    f32 x = 0.0f, z = 0.0f;
    // Frames to run: the eel needs several thousand for a lap.
    s32 frames = 2000;
};
// Four fish of the river tank (rest against the current, turns folded
// upstream, bottom pecks) and the piranha (its rock, its own friction).
constexpr Traced kTraced[] = {{12, 2718u}, {17, 31415u}, {18, 99u}, {19, 1618u}, {20, 577u}, {24, 4242u}, {24, 7u},
                              // The crucian carp: drifts, rests along a wall.
                              {0, 2024u}, {14, 8128u},
                              // The carp: tail beats, glides, its own wall steering.
                              {2, 1955u}, {2, 4u}, {3, 606u}, {11, 4711u},
                              // The arowana: glides on, steers along its walls.
                              {25, 3141u},
                              // The basses: agility 1, 0.5, 0 and 1; wide sways and darts.
                              {5, 1234u}, {6, 5678u}, {7, 9012u}, {8, 3456u},
                              // The fossil fish: end walls, its turn cap.
                              {31, 1859u},
                              // The sea fish (fish 43 the shallow +z wall) and the sea bream.
                              {22, 2201u}, {43, 2u}, {47, 2u}, {37, 3737u}, {38, 3838u},
                              // The catfish: rests, turns, a ground sweep head down.
                              {4, 1u, -2, 0.0f, 0.0f, 5000}, {9, 5u, -2, 0.0f, 0.0f, 5000},
                              // The eel on its rails: laps, crossings, backward travel.
                              {26, 2626u, -2, 0.0f, 0.0f, 8000}, {26, 61u, -2, 0.0f, 0.0f, 8000},
                              // The piranha pecking at the player before its tank's glass.
                              {24, 2424u, 3, 420.0f, 530.0f}, {24, 99u, 3, 440.0f, 525.0f}};

u32 bits(f32 v) {
    u32 b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The base processes by name; a family's own, which the program keeps to
// itself, as "process<N>" in the order the run first meets them (the check
// compares the two traces' processes up to their names).
std::string process_name(const Museum_Fish_Prv_data* f) {
    if (f->process == mfish_normal_process) return "normal";
    if (f->process == mfish_dummy_process) return "rest";
    if (f->process == mfish_turn_process) return "turn";
    if (f->process == mfish_peck_process) return "peck";
    if (f->process == mfish_ground_peck_process) return "ground_peck";
    static std::vector<mfish_proc> met;
    size_t i = 0;
    while (i < met.size() && met[i] != f->process) i++;
    if (i == met.size()) met.push_back(f->process);
    return "process" + std::to_string(i);
}

// Fish of one tank together, for the weed and fish-to-fish passes: the
// river tank's plain-family fish among its two weeds.
struct Room {
    u32 seed;
    s32 kinds[5];
};
constexpr Room kRooms[] = {{{2025u}, {12, 17, 18, 19, 20}}, {{77u}, {12, 17, 18, 19, 20}}};

void line(FILE* out, s32 frame, Museum_Fish_Prv_data* f, bool room = false) {
    if (room) {
        std::fprintf(out, "frame %d/%d %s", static_cast<int>(frame), static_cast<int>(f->kind), process_name(f).c_str());
    } else {
        std::fprintf(out, "frame %d %s", static_cast<int>(frame), process_name(f).c_str());
    }
    const s32 ints[] = {f->timer,      f->timer_max, f->count,        f->flags,    f->wall_angle, f->angle.y,
                        f->angle.x,    f->bend,      f->yaw_step,     f->target_yaw, f->target_pitch, f->sway_amp,
                        f->sway_phase, f->rest_yaw,  f->turn_step,    f->bob_phase, f->wind_phase0, f->wind_phase1};
    for (s32 v : ints) std::fprintf(out, " %d", static_cast<int>(v));
    const f32 floats[] = {f->position.x,  f->position.y,    f->position.z, f->speed,      f->target_speed,
                          f->height_offset, f->velocity.x,  f->velocity.y, f->velocity.z, f->flow.x,
                          f->flow.y,      f->flow.z,        f->draw_offset.y, f->wall_dist[0], f->wall_dist[1],
                          f->wall_dist[2], f->wall_dist[3], f->keyframe.skeleton_info.frame_ctrl.speed};
    for (f32 v : floats) std::fprintf(out, " %08X", static_cast<unsigned>(bits(v)));
    std::fprintf(out, "\n");
}

}  // namespace

TEST_F(Aquarium, TraceForTheOracle) {
    const char* path = std::getenv("PI_AQUARIUM_TRACE");
    if (path == nullptr) GTEST_SKIP() << "written for the oracle check only";
    FILE* out = std::fopen(path, "w");
    ASSERT_NE(out, nullptr) << path;
    build();
    for (const Traced& t : kTraced) {
        if (t.area != -2) {
            place_player(t.x, t.z, static_cast<s16>(0x8000));
            aq->player_area = t.area;
        }
        sqrand(t.seed);
        Museum_Fish_Prv_data* f = lone(t.kind);
        const xyz_t& p = player->world.position;
        std::fprintf(out, "fish %d seed %u flow %d area %d frame %u player %08X %08X %08X\n", static_cast<int>(t.kind),
                     static_cast<unsigned>(t.seed), static_cast<int>(aq->flow_angle[f->tank]),
                     static_cast<int>(aq->player_area), static_cast<unsigned>(play()->frame_counter),
                     static_cast<unsigned>(bits(p.x)), static_cast<unsigned>(bits(p.y)),
                     static_cast<unsigned>(bits(p.z)));
        line(out, 0, f);
        for (s32 n = 1; n <= t.frames; n++) {
            play()->frame_counter++;
            mfish_init_data[t.kind].mv(f, play());
            line(out, n, f);
        }
    }
    for (const Room& r : kRooms) {
        build();
        sqrand(r.seed);
        for (s32 k : r.kinds) lone(k);
        std::fprintf(out, "room %d seed %u flow %d area %d frame %u kinds", 0, static_cast<unsigned>(r.seed),
                     static_cast<int>(aq->flow_angle[2]), static_cast<int>(aq->player_area),
                     static_cast<unsigned>(play()->frame_counter));
        for (s32 k : r.kinds) std::fprintf(out, " %d", static_cast<int>(k));
        std::fprintf(out, "\n");
        for (s32 n = 0; n <= 2000; n++) {
            if (n > 0) {
                play()->frame_counter++;
                Museum_Fish_Kusa_Check(aq);
                Museum_Fish_Object_Check(aq, play());
                for (Museum_Fish_Prv_data& f : aq->fish) {
                    if ((f.flags & MFISH_FLAG_SHOWN) != 0) mfish_init_data[f.kind].mv(&f, play());
                }
            }
            for (Museum_Fish_Prv_data& f : aq->fish) {
                if ((f.flags & MFISH_FLAG_SHOWN) != 0) line(out, n, &f, true);
            }
        }
    }
    std::fclose(out);
}
