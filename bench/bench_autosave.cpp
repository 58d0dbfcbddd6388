// The autosave's cost in one frame, against a 60 Hz frame of 16.7 ms: a
// timed save (snapshot, the town-file search, both copies written in one
// card transaction and committed), and the game's own first save of a town
// run to its end inside one frame, as the first save does. Beside them a
// plain write and fsync of the same bytes. Each runs in a folder on tmpfs
// (/dev/shm) and on disk (/var/tmp).
#include "card_fixture.h"
#include "autosave_quiet_world.h"
#include "frame/brevik.h"
#include "save/m_card.h"
#include "save/m_card_work.h"
#include "frame/m_common_data.h"
#include "save/m_flashrom.h"
#include "pc_autosave.h"
#include "pc_settings.h"
#include "sdk/card.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

alignas(32) u8 g_arena[2 * 1024 * 1024];
u32 g_now = 100000;
int g_game_tag;

PCAutosaveWorld make_world() {
    PCAutosaveWorld w = autosave_quiet_world();
    w.ticks = [] { return g_now; };
    w.play_of = [](void*) { return reinterpret_cast<Game_play*>(&g_game_tag); };
    w.player_no = []() -> s32 { return 0; };
    w.first_save_due = []() -> s32 { return 0; };
    w.snapshot = [](u8* image, Game_play*) -> s32 {
        mFRm_MakeLandImage(image);
        return 1;
    };
    w.notify = [](const char*) {};
    return w;
}

// A scratch folder under `root` as the working folder, with this town set up.
bool enter(const char* root) {
    const std::string dir = pi_bench::scratch_dir(root, "bench_autosave");
    if (dir.empty() || chdir(dir.c_str()) != 0) return false;
    card_fixture::fresh_town(g_arena, sizeof g_arena);
    return true;
}

double first_save_frame_ms() {
    std::remove("save/card_a/PellavineIvra_MURA");
    Save_Get(card_save_flag) = 0;
    CARDInit();
    s32 slot = 0, answer = 25;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000 && answer == 25; i++) answer = mCD_SaveHome_bg(1, &slot);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return answer == 0 ? ms : -1;
}

void BM_FirstSaveFrame(benchmark::State& state, const char* root) {
    if (!enter(root)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        const double ms = first_save_frame_ms();
        if (ms < 0) {
            state.SkipWithError("the save failed");
            return;
        }
        worst = ms > worst ? ms : worst;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["frame_budget_ms"] = 16.7;
}

void BM_TimedSave(benchmark::State& state, const char* root) {
    if (!enter(root) || first_save_frame_ms() < 0) {
        state.SkipWithError("no town file");
        return;
    }
    static PCAutosaveWorld world = make_world();
    pc_autosave_set_world(&world);
    pc_autosave_reset();
    g_pc_settings.autosave = 1;
    g_pc_settings.autosave_every = 1;
    pc_autosave_frame(&g_game_tag);  // the timer starts
    double worst = 0;
    for (auto _ : state) {
        g_now += 60000;
        const auto t0 = std::chrono::steady_clock::now();
        pc_autosave_frame(&g_game_tag);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = ms > worst ? ms : worst;
    }
    pc_autosave_set_world(nullptr);
    state.counters["worst_frame_ms"] = worst;
    state.counters["frame_budget_ms"] = 16.7;
}

// The same bytes (two 0x2E000-byte copies) written and synced plainly.
void BM_PlainWriteFsync(benchmark::State& state, const char* root) {
    std::string path = std::string(root) + "/bench_autosave_plain";
    std::vector<u8> bytes(2 * 0x2E000, 0x5A);
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0) {
            state.SkipWithError("write failed");
            if (fd >= 0) close(fd);
            return;
        }
        close(fd);
    }
    unlink(path.c_str());
}

}  // namespace

BENCHMARK_CAPTURE(BM_FirstSaveFrame, tmpfs, "/dev/shm")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstSaveFrame, disk, "/var/tmp")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_TimedSave, tmpfs, "/dev/shm")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_TimedSave, disk, "/var/tmp")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_PlainWriteFsync, tmpfs, "/dev/shm")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_PlainWriteFsync, disk, "/var/tmp")->Unit(benchmark::kMillisecond)->Iterations(10);
PI_BENCH_MAIN();
