// What the museum's room rigs share: a recorder of the effects asked for
// through the effect clip, and fake skeletons (a chain of joints with a
// two-key animation).
#pragma once
#include "effect/ef_effect_control.h"
#include "disc_block.h"
#include "graphics/c_keyframe.h"

#include <vector>

namespace museum_rig {

struct Made {
    s32 kind;
    xyz_t pos;
    s32 priority;
    s16 angle;
    u16 requester;
    s16 arg0, arg1;
    u32 frame;
};
inline std::vector<Made> made;
inline u32 frame_now = 0;
inline void record_effect(s32 kind, xyz_t pos, s32 priority, s16 angle, Game*, u16 requester, s16 arg0, s16 arg1) {
    made.push_back({kind, pos, priority, angle, requester, arg0, arg1, frame_now});
}

// A chain of `joints` joints with a display list each and an animation of
// two keys on joint 1's y rotation, its last key at `last_frame`.
struct FakeSkeleton {
    explicit FakeSkeleton(u8 joints, s16 last_frame = 2) {
        list[0] = {static_cast<u64>(0xDF000000u), 0};
        for (u8 i = 0; i < joints && i < 16; i++) {
            table[i] = {list, static_cast<u8>(i + 1 < joints ? 1 : 0), 0, {0, 0, 100}};
        }
        skeleton = {joints, joints, table};
        flags[1] = 0x02;  // joint 1: its y rotation keyed
        keys[0] = 1;
        keys[1] = 0;
        keys[2] = 0;
        keys[3] = last_frame;
        keys[4] = 2000;
        keys[5] = 0;
        key_counts[0] = 2;
        animation = {flags, keys, key_counts, consts, 0, last_frame};
    }
    // The tables lie where the disc's would.
    pi_test::DiscArray<Gfx> list{1};
    pi_test::DiscArray<cKF_Joint_R> table{16};
    cKF_Skeleton_R skeleton{};
    pi_test::DiscArray<u8> flags{17};
    pi_test::DiscArray<s16> keys{6};
    pi_test::DiscArray<s16> key_counts{4};
    pi_test::DiscArray<s16> consts{64};
    cKF_Animation_R animation{};
};

}  // namespace museum_rig
