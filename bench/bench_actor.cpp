// One play frame's animation and collision work: 30 synthetic 20-joint
// skeletons played and drawn, beside the same joints' matrix work alone,
// and the object-collision pair pass over 50 pipes (1,225 pairs).
#include "graphics/c_keyframe.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "actors/m_actor.h"
#include "collision/m_collision_obj.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kJoints = 20;
constexpr int kSkeletons = 30;

// A 20-joint model: a spine of 10 joints with a 10-joint arm off its third;
// every joint has a list; the root translation and each joint's y rotation
// are keyed with three keys, the rest constant.
struct Model {
    Gfx list[1] = {{0xDF000000u, 0}};
    // The joints hold pointers to list, the skeleton points at joints, and the animation points at
    // flags and the vectors' storage, so a Model has to stay where it was built: a copy would
    // still point into the first one.
    cKF_Joint_R joints[kJoints];
    cKF_Skeleton_R skeleton;
    u8 flags[kJoints];
    std::vector<s16> keys;
    std::vector<s16> counts;
    std::vector<s16> consts;
    cKF_Animation_R animation;

    Model() {
        for (int i = 0; i < kJoints; i++) {
            // Joints are stored depth first, and the child counts alone give the tree. Joint 2 has
            // two, joints 9 and 19 end their chains with none, and the other 17 have one: 2 + 17 =
            // 19, one for each joint but the root.
            u8 children = (i == 2) ? 2 : (i == 9 || i == kJoints - 1) ? 0 : 1;
            joints[i] = {list, children, 0, {0, (s16)(i == 0 ? 0 : 12), (s16)(i % 3)}};
            flags[i] = 0x02;
        }
        // Joint 2 has two children: the spine continues at 3, the arm starts
        // after the spine's end (joint 10).
        flags[0] |= 0x38;
        skeleton = {kJoints, kJoints, joints};
        auto add_channel = [&](s16 a, s16 b) {
            // Three keys of three numbers, at frames 1, 15 and 30. The value goes from a to b and
            // back to a, so a repeating animation meets its own start without a jump; for a y
            // rotation that is -300, 300, -300.
            const s16 k[9] = {1, a, 0, 15, b, 30, 30, a, 0};
            keys.insert(keys.end(), k, k + 9);
            counts.push_back(3);
        };
        // The root's three channels go in before the joints' channels. With one y channel per
        // joint that makes 23 counts, as many as there are bits set in flags (four in joint 0's,
        // one in each of the other 19).
        for (int c = 0; c < 3; c++) add_channel(0, 40);
        for (int j = 0; j < kJoints; j++) {
            consts.push_back((s16)(j * 10));  // x
            add_channel(-300, 300);           // y
            consts.push_back(0);              // z
        }
        // The vectors' addresses are taken only now, after the last insert, since a growing vector
        // may move its storage.
        animation = {flags, keys.data(), counts.data(), consts.data(), -1, 30};
    }
};

struct Frame {
    std::unique_ptr<Game_play> play{new Game_play()};
    std::vector<u8> state_arena = std::vector<u8>(1 << 16);
    Frame() {
        // The whole play state is zeroed first; the calls below then fill in parts of it, so this
        // can't move after them.
        std::memset(play.get(), 0, sizeof(Game_play));
        THA_ct(&play->game.tha, state_arena.data(), state_arena.size());
        play->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        new_Matrix(&play->game);
        gamePT = &play->game;
    }
    // Called at the start of each skeleton frame, so that the draw commands of one iteration don't
    // pile up on those of the last.
    void reset_buffers() {
        THA_init(&graph_class.polygon_opaque_thaga.tha);
        THA_init(&graph_class.polygon_translucent_thaga.tha);
    }
};

struct Animated {
    cKF_SkeletonInfo_R info;
    // Three values for the root's translation and three for each joint's rotation: (20 + 1) * 3 =
    // 63.
    s16 joint_work[(kJoints + 1) * 3];
    s16 morph_work[(kJoints + 1) * 3];
    TarnMtx matrices[kJoints];
};

void BM_SkeletonFrame(benchmark::State& state) {
    Frame frame;
    Model model;
    // Sized once and never grown, because each info is given the addresses of its own element's
    // work arrays.
    std::vector<Animated> actors(kSkeletons);
    for (int i = 0; i < kSkeletons; i++) {
        Animated& a = actors[i];
        cKF_SkeletonInfo_R_ct(&a.info, &model.skeleton, &model.animation, a.joint_work, a.morph_work);
        cKF_SkeletonInfo_R_init_standard_repeat(&a.info, &model.animation, nullptr);
        // Start frames run from 1 to 30, one per skeleton, so the group covers the whole animation
        // instead of moving in step.
        a.info.frame_ctrl.current = 1.0f + (f32)i;
    }
    for (auto _ : state) {
        frame.reset_buffers();
        for (Animated& a : actors) {
            cKF_SkeletonInfo_R_play(&a.info);
            // Each skeleton starts from a fresh current matrix, not from what the one before it
            // left there.
            MtxF_clear(get_Matrix_now());
            cKF_Si3_draw_R_SV(&frame.play->game, &a.info, a.matrices, nullptr, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(actors[0].matrices[kJoints - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kSkeletons);
}
BENCHMARK(BM_SkeletonFrame);

// The same joints' matrix work without the animation and the command words.
void BM_SkeletonMatricesOnly(benchmark::State& state) {
    Frame frame;
    Model model;
    // One set of 20 matrices serves all the skeletons; each overwrites the last one's.
    std::vector<TarnMtx> matrices(kJoints);
    for (auto _ : state) {
        for (int s = 0; s < kSkeletons; s++) {
            MtxF_clear(get_Matrix_now());
            int depth = 0;
            for (int j = 0; j < kJoints; j++) {
                Matrix_push();
                depth++;
                xyz_t t = {(f32)model.joints[j].translation.x, (f32)model.joints[j].translation.y,
                           (f32)model.joints[j].translation.z};
                s_xyz r = {(s16)(j * 100), (s16)(s * 50), 0};
                Matrix_softcv3_mult(&t, &r);
                _Matrix_to_Mtx(&matrices[j]);
                // Unwinds the stack after joints 9 and 19, where depth reaches 10, giving two
                // chains of ten. The second starts from the cleared matrix, not from joint 2.
                if (depth >= 10) {
                    while (depth > 0) {
                        Matrix_pull();
                        depth--;
                    }
                }
            }
            // Has nothing left to pull with 20 joints; it keeps pushes and pulls balanced if
            // kJoints is not a multiple of 10.
            while (depth > 0) {
                Matrix_pull();
                depth--;
            }
        }
        benchmark::DoNotOptimize(matrices[kJoints - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kSkeletons);
}
BENCHMARK(BM_SkeletonMatricesOnly);

void BM_PipePairPass(benchmark::State& state) {
    Frame frame;
    constexpr int kPipes = 50;
    std::vector<Actor> owners(kPipes);
    std::vector<ClObjPipe> pipes(kPipes);
    for (int i = 0; i < kPipes; i++) {
        std::memset(&owners[i], 0, sizeof(Actor));
        owners[i].move = [](Actor*, Game_play*) {};
        CollisionCheck_Status_ct(&owners[i].col_status);
        // Weights run from 20 to 69, so no two owners weigh the same.
        owners[i].col_status.weight = (u8)(20 + i);
        ClObjPipe_ct(frame.play.get(), &pipes[i]);
        // Places the pipes on a grid of 10 by 5, 18 units apart: pipe 23 stands at x = 54, z = 36.
        ClObjPipeData data = {{0x39, 0x20, ClObj_TYPE_PIPE}, 1, {12, 30, 0, {(s16)((i % 10) * 18), 0, (s16)((i / 10) * 18)}}};
        ClObjPipe_set5(frame.play.get(), &pipes[i], &owners[i], &data);
    }
    CollisionCheck* check = &frame.play->collision_check;
    CollisionCheck_ct(frame.play.get(), check);
    for (auto _ : state) {
        // The pipes are registered anew in each iteration, so the time covers clearing and filling
        // the list as well as the pair pass.
        CollisionCheck_clear(frame.play.get(), check);
        for (ClObjPipe& p : pipes) CollisionCheck_setOC(frame.play.get(), check, &p.base);
        CollisionCheck_OC(frame.play.get(), check);
        benchmark::DoNotOptimize(owners[0].col_status.push);
        // Clears what the pass left in each status, so every iteration starts alike; owner 0's
        // push is read before this.
        for (Actor& a : owners) CollisionCheck_Status_Clear(&a.col_status);
    }
    // Multiplied out before the division, which is exact as 50 * 49 is even: 1,225 pairs an
    // iteration.
    state.SetItemsProcessed(state.iterations() * kPipes * (kPipes - 1) / 2);
}
BENCHMARK(BM_PipePairPass);

}  // namespace

PI_BENCH_MAIN();
