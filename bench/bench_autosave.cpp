// The autosave's cost to the game's frames, against a 60 Hz frame of
// 16.7 ms, with the card's commits on their own thread as the program has
// them: a timed save (snapshot, the town-file search, both copies written in
// one card transaction and committed), and the first save of a new town
// (the game's own card save makes the file, then the autosave writes the
// town into it). Each save is driven frame by frame, the frames paced at
// 60 Hz, until it has ended; each frame's time on the game thread is
// measured. The benchmark's time is a save's whole time on the game thread
// (the sum of its frames); the counters give its worst frame and the frames
// it spans, the one that sees its end included. Beside
// them a plain write and fsync of the same bytes. Each runs in a folder on
// tmpfs (/dev/shm) and on disk (/var/tmp).
#include "card_fixture.h"
#include "autosave_quiet_world.h"
#include "frame/brevik.h"
#include "player_records/m_private.h"
#include "save/m_card.h"
#include "save/m_card_pc_hooks.h"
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
#include <thread>
#include <unistd.h>
#include <vector>
#include "player_records/m_home_info_types.h"

namespace {

alignas(32) u8 g_arena[2 * 1024 * 1024];
u32 g_now = 100000;
int g_game_tag;
bool g_first_notified;

// The town's first save is due until the card holds the town; the snapshot
// is refused until then, as the game refuses it.
PCAutosaveWorld make_world() {
    PCAutosaveWorld w = autosave_quiet_world();
    w.ticks = [] { return g_now; };
    w.play_of = [](void*) { return reinterpret_cast<Game_play*>(&g_game_tag); };
    w.player_no = []() -> s32 { return 0; };
    w.first_save_due = []() -> s32 { return Save_Get(card_save_flag) ? 0 : 1; };
    w.snapshot = [](u8* image, Game_play*) -> s32 {
        if (!Save_Get(card_save_flag)) return 0;
        mFRm_MakeLandImage(image);
        return 1;
    };
    w.notify = [](const char* text) {
        if (std::strstr(text, "first time")) g_first_notified = true;
    };
    return w;
}

// A scratch folder under `root` as the working folder, with this town and
// its first player, who owns the first house, set up.
bool enter(const char* root) {
    const std::string dir = pi_bench::scratch_dir(root, "bench_autosave");
    if (dir.empty() || chdir(dir.c_str()) != 0) return false;
    card_fixture::fresh_town(g_arena, sizeof g_arena);
    card_fixture::town_with_player(card_fixture::player(0, 0x3021, "AB    "));
    for (int i = 0; i < 4; i++) mPr_ClearPersonalID(&Save_Get(homes)[i].personal_id);
    Save_Get(homes)[0].personal_id = Save_Get(private_info)[0].personal_id;
    Save_Get(house_arrange) = 0xE4;  // player n lives in house n
    common_data.player_no = 0;
    l_keepSave_set = 0;
    return true;
}

struct Frames {
    double total = 0, worst = 0;
    int count = 0;
};

// One autosave frame, timed, then the rest of a 60 Hz frame.
void frame(Frames& f) {
    const auto t0 = std::chrono::steady_clock::now();
    pc_autosave_frame(&g_game_tag);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    f.total += ms;
    f.worst = ms > f.worst ? ms : f.worst;
    f.count++;
    g_now += 16;
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
}

// Frames after the one that started a save, while its commit runs, and the
// one that sees the commit's end (the autosave tells a save's end in the
// frame after its commit ended; where the save ended within its first
// frame, this one does nothing and costs microseconds).
void frames_to_the_commits_end(Frames& f) {
    while (pc_card_batch_poll() == CARD_RESULT_BUSY) frame(f);
    frame(f);
}

// A new town's first save, frame by frame; false when it failed.
bool first_save(Frames& f) {
    std::remove("save/card_a/PellavineIvra_MURA");
    Save_Get(card_save_flag) = 0;
    Save_Get(homes)[0].flags &= static_cast<u8>(~2);
    CARDInit();
    pc_autosave_reset();
    g_first_notified = false;
    for (int i = 0; i < 600 && !g_first_notified; i++) frame(f);
    frames_to_the_commits_end(f);
    return g_first_notified && Save_Get(card_save_flag);
}

void report(benchmark::State& state, const Frames& all, double worst) {
    state.counters["worst_frame_ms"] = worst;
    state.counters["frames"] = static_cast<double>(all.count) / static_cast<double>(state.iterations());
    state.counters["frame_budget_ms"] = 16.7;
}

struct Setup {
    Setup() {
        pc_card_set_background_commit(1);
        pc_autosave_set_world(&world);
        g_pc_settings.autosave = 1;
        g_pc_settings.autosave_every = 1;
    }
    ~Setup() {
        pc_autosave_set_world(nullptr);
        pc_card_set_background_commit(0);
    }
    PCAutosaveWorld world = make_world();
};

void BM_FirstSaveFrame(benchmark::State& state, const char* root) {
    if (!enter(root)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    Setup setup;
    Frames all;
    double worst = 0;
    for (auto _ : state) {
        Frames one;
        if (!first_save(one)) {
            state.SkipWithError("the save failed");
            return;
        }
        state.SetIterationTime(one.total / 1000.0);
        all.total += one.total;
        all.count += one.count;
        worst = one.worst > worst ? one.worst : worst;
    }
    report(state, all, worst);
}

void BM_TimedSave(benchmark::State& state, const char* root) {
    Frames made;
    if (!enter(root)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    Setup setup;
    if (!first_save(made)) {
        state.SkipWithError("no town file");
        return;
    }
    Frames all;
    double worst = 0;
    for (auto _ : state) {
        Frames one;
        g_now += 60000;
        frame(one);
        frames_to_the_commits_end(one);
        state.SetIterationTime(one.total / 1000.0);
        all.total += one.total;
        all.count += one.count;
        worst = one.worst > worst ? one.worst : worst;
    }
    report(state, all, worst);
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

BENCHMARK_CAPTURE(BM_FirstSaveFrame, tmpfs, "/dev/shm")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstSaveFrame, disk, "/var/tmp")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_TimedSave, tmpfs, "/dev/shm")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_TimedSave, disk, "/var/tmp")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_PlainWriteFsync, tmpfs, "/dev/shm")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_PlainWriteFsync, disk, "/var/tmp")->Unit(benchmark::kMillisecond)->Iterations(10);
PI_BENCH_MAIN();
